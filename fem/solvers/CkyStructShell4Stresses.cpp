// Four-node shell resultants and surface stresses of a solved combination, element by element.
#include <exception>
#include <string>
#include <vector>

#include "fem/elements/CkyShell4Group.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "fem/solvers/kySolverThreads.h"
#include "tools/kvsHost.h"
#include "tools/kvsParallel.h"

void CkyStruct::AllShell4Stresses(CkyShell4Group& shells, int comb)
{
    std::vector<kyShellStress>& out = m_CombResults.at(static_cast<std::size_t>(comb)).shell4Stresses;
    const std::size_t n = m_Shell4s.size();
    out.assign(n, kyShellStress());
    // Each shell's stresses are its own: they are found on the threads, and what the run says comes after, in
    // the order of the shells, as from one thread.
    std::vector<std::exception_ptr> failures(n);
    ParallelRanges(n, ProfileSolverThreads(), [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const kyShell4& shell = m_Shell4s[i];
            kyShellStress& r = out[i];
            r = kyShellStress(shell.number);
            if (shell.inactive)
                continue;
            try {
                shells.ElemStresses(r.membrane, &r.membraneNodal[0][0], r.plate, &r.plateNodal[0][0], shell, comb);
                kyThick thick;
                GetRecordById(thick, m_Thicknesses, shell.thickness);
                r.GetStresses(thick.fThick);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        }
    });
    int shown = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const int p = static_cast<int>(100 * (i + 1) / n);
        if (p != shown) {
            shown = p;
            peek_msg();
            if (has_solver_wnds())
                GetHost().Progress(p);
        }
        if (failures[i]) {
            out.resize(i);
            std::rethrow_exception(failures[i]);
        }
    }
}
