// Four-node shell resultants and surface stresses of a solved combination, element by element.
#include <string>
#include <vector>

#include "fem/elements/CkyShell4Group.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsHost.h"

void CkyStruct::AllShell4Stresses(CkyShell4Group& shells, int comb)
{
    std::vector<kyShellStress>& out = m_CombResults.at(static_cast<std::size_t>(comb)).shell4Stresses;
    out.clear();
    out.reserve(m_Shell4s.size());
    const std::size_t n = m_Shell4s.size();
    int shown = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int p = static_cast<int>(100 * (i + 1) / n);
        if (p != shown) {
            shown = p;
            peek_msg();
            if (has_solver_wnds())
                GetHost().Progress(p);
        }
        const kyShell4& shell = m_Shell4s[i];
        kyShellStress r(shell.number);
        if (!shell.inactive) {
            shells.ElemStresses(r.membrane, &r.membraneNodal[0][0], r.plate, &r.plateNodal[0][0], shell, comb);
            kyThick thick;
            GetRecordById(thick, m_Thicknesses, shell.thickness);
            r.GetStresses(thick.fThick);
        }
        out.push_back(r);
    }
}
