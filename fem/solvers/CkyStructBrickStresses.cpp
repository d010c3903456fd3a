// Each brick's own stresses of a solved combination; averaging at the nodes comes after.
#include <vector>

#include "fem/elements/CkyBrickGroup.h"
#include "fem/elements/kvsElementThreads.h"
#include "fem/model/CkyStruct.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

void CkyStruct::AllBrickStresses(CkyBrickGroup& bricks, int comb)
{
    if (comb < 0 || comb >= static_cast<int>(m_CombResults.size()))
        throw kyException(kyFormat("Load combination %d has not been solved", comb + 1));
    const std::size_t n = m_Bricks.size();
    std::vector<kyBrickStress> out(n);
    // Each brick's stresses are its own; a failure leaves the combination's stresses as they were.
    RecoverElementsOnThreads(
        *this, n, -1,
        [&](std::size_t k) {
            const kyBrick& brick = m_Bricks[k];
            out[k] = kyBrickStress(brick.number);
            if (!brick.inactive)
                bricks.GetBrickStresses(out[k].stress, brick, comb);
        },
        [](std::size_t) {});
    m_CombResults[static_cast<std::size_t>(comb)].brickStresses = std::move(out);
}
