// Four-node shell resultants and surface stresses of a solved combination, element by element.
#include <string>
#include <vector>

#include "fem/elements/CkyShell4Group.h"
#include "fem/elements/kvsElementThreads.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"

void CkyStruct::AllShell4Stresses(CkyShell4Group& shells, int comb)
{
    std::vector<kyShellStress>& out = m_CombResults.at(static_cast<std::size_t>(comb)).shell4Stresses;
    const std::size_t n = m_Shell4s.size();
    out.assign(n, kyShellStress());
    // Each shell's stresses are its own: they are found on the threads, and what the run says comes after, in
    // the order of the shells, as from one thread.
    RecoverElementsOnThreads(
        *this, n, 0,
        [&](std::size_t i) {
            const kyShell4& shell = m_Shell4s[i];
            kyShellStress& r = out[i];
            r = kyShellStress(shell.number);
            if (shell.inactive)
                return;
            shells.ElemStresses(r.membrane, &r.membraneNodal[0][0], r.plate, &r.plateNodal[0][0], shell, comb);
            kyThick thick;
            GetRecordById(thick, m_Thicknesses, shell.thickness);
            r.GetStresses(thick.fThick);
        },
        [&](std::size_t i) { out.resize(i); });
}
