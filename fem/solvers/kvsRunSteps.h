// Steps the static and the frequency runs take alike, so that both log, refuse and factorize the same way.
#pragma once

#include <algorithm>
#include <string>

#include "fem/model/CkyStruct.h"
#include "fem/system/kySolutionData.h"
#include "tools/kvsClock.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace kvsRunSteps {

inline const char* const kDofNames[6] = {"X", "Y", "Z", "OX", "OY", "OZ"};

inline void log_line(CkyStruct& m, const std::string& text)
{
    if (m.m_Log.is_open())
        m.m_Log << text << std::endl;
}

inline void log_seconds(CkyStruct& m, const char* what)
{
    log_line(m, kyFormat("time spent on %s = %d seconds", what, static_cast<int>(timer(1))));
}

// Names the phase the run enters, for the benchmarks that time a run's phases.
inline void phase(const char* name)
{
    GetHost().RunPhase(name);
}

inline void show_error(CkyStruct& m, const std::string& text)
{
    if (m.m_bInteractive)
        GetHost().MessageBox(text, "", kyMB_OK, kyMB_ICONERROR, kyIDOK);
}

// The input check that opens both runs (analysisKind 1 for the frequency run); false, and said, when the
// model cannot be solved.
inline bool input_is_valid(CkyStruct& m, int analysisKind)
{
    m.list_msg("START CHECKING INPUT", "...");
    if (!m.CheckInputData(analysisKind, false)) {
        const char* text = "Invalid input, please check log file for details.";
        show_error(m, text);
        m.list_msg(text, "...");
        return false;
    }
    m.list_msg("FINISHED CHECKING INPUT", "OK");
    return true;
}

// Factorizes the run's global system. Returns 0 when a non-positive pivot was tolerated; one that is not
// tolerated is logged with its node and freedom and thrown as the instability message.
inline int factorize(CkyStruct& m, kySolutionData& d, int comb, bool tolerate)
{
    try {
        return GlobalSystem(m, d).Factorise(&m, comb, tolerate);
    } catch (int equation) {
        int node = 0, dof = 1;
        m.FindDof(node, dof, static_cast<int>(m.m_Nodes.size()), equation);
        log_line(m, std::string("\nInstability ") + kDofNames[std::clamp(dof, 1, 6) - 1] + " at Node " +
                        std::to_string(node) + " during solution");
        m.list_msg0("FACTORIZATION", "NOT OK");
        throw kyException("Structure is unstable, See log file for details.\nIf you believe the model is correct, "
                          "try the 128-bit floating point solver in Run | Analysis Options...");
    }
}

// Replaces the combination's load vector by its displacements.
inline void reduce_and_back_substitute(CkyStruct& m, kySolutionData& d, int comb)
{
    m.list_msg("REDUCTION AND BACK-SUBSTITUTION", "...");
    GlobalSystem(m, d).Solve(&m, m.m_LoadVectors[static_cast<std::size_t>(comb)].data(), comb);
    m.list_msg0("REDUCTION AND BACK-SUBSTITUTION", "OK");
    log_seconds(m, "reduction and back-substitution");
}

} // namespace kvsRunSteps
