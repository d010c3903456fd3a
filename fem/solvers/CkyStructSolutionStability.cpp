// How many decimal digits the factorization lost: the worst ratio of a diagonal term to its pivot.
#include <cstdlib>
#include <string>

#include "fem/model/CkyStruct.h"
#include "fem/system/kyGlobalSystem.h"
#include "fem/system/kySolutionData.h"
#include "fem/system/kySparseSystem.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

void CkyStruct::CheckSolutionStability(kySolutionData& data)
{
    const kyGlobalSystem& system = GlobalSystem(*this, data);
    // Out of core the pivots stay on disk: the factorisation itself refuses one that lost the digits that stop
    // the run here, and no count is shown that was not measured.
    if (system.Form() == kySolverKind::Sparse) {
        const kySparseSolver* solver = static_cast<const kySparseSystem&>(system).Solver();
        if (solver && solver->out_of_core())
            return;
    }
    const int e = system.LostDigits();
    // The sparse form works in 64 bits.
    const kySolverKind solver = SolverKind(*this);
    const bool narrow = solver == kySolverKind::Skyline64 || system.Form() == kySolverKind::Sparse;
    const std::string text = kyFormat("%d DIGITS ARE LOST DURING FACTORIZATION", e);
    list_msg(text, "OK");
    if (m_Log.is_open())
        m_Log << text << std::endl;

    const int m = std::abs(e);
    const bool warn = (narrow && m >= 10) || (solver == kySolverKind::Skyline128 && m >= 15);
    if (warn) {
        list_msg0(text, "WARNING");
        if (m_Log.is_open())
            m_Log << text << std::endl;
    }
    const bool stop = (narrow && m >= 13) || (solver == kySolverKind::Skyline128 && m >= 25);
    if (!stop)
        return;
    const char* const tooMany = "Too many digits are lost during factorization.";
    list_msg(tooMany, "...");
    // A run without a user stops too: results past this point look valid and are not.
    const bool goOn =
        m_bInteractive &&
        GetHost().AskYesNo("Too many digits are lost during factorization.\nDo you want to continue?", false);
    if (!goOn)
        throw kyException("Too many digits are lost during factorization.\nSolution aborted!");
}
