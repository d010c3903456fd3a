// Each brick's own stresses of a solved combination; averaging at the nodes comes after.
#include <vector>

#include "fem/elements/CkyBrickGroup.h"
#include "fem/model/CkyStruct.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

void CkyStruct::AllBrickStresses(CkyBrickGroup& bricks, int comb)
{
    if (comb < 0 || comb >= static_cast<int>(m_CombResults.size()))
        throw kyException(kyFormat("Load combination %d has not been solved", comb + 1));
    std::vector<kyBrickStress> out;
    out.reserve(m_Bricks.size());
    const std::size_t n = m_Bricks.size();
    int shown = -1;
    for (std::size_t k = 0; k < n; ++k) {
        const int p = static_cast<int>(100 * (k + 1) / n);
        if (p != shown) {
            shown = p;
            peek_msg();
            if (has_solver_wnds())
                GetHost().Progress(p);
        }
        const kyBrick& brick = m_Bricks[k];
        kyBrickStress record(brick.number);
        if (!brick.inactive)
            bricks.GetBrickStresses(record.stress, brick, comb);
        out.push_back(record);
    }
    m_CombResults[static_cast<std::size_t>(comb)].brickStresses = std::move(out);
}
