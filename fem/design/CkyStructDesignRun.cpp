// The two whole-model design runs: their refusals, the copy in the design units they work on, the input
// check and the solver-window rows around the member loops.
#include <algorithm>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsCheckTools.h"
#include "fem/model/kyRunCopy.h"
#include "tools/kvsClock.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

void show(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONNONE, kyIDOK);
}

bool solved(const kyCombResult& r)
{
    return !r.unsolved && !r.displacements.empty();
}

// The combinations flagged for a design, each with whether it has a solution to design for.
std::vector<std::pair<std::size_t, bool>> flagged(const CkyStruct& m, int kyLoadComb::*flag)
{
    std::vector<std::pair<std::size_t, bool>> out;
    for (std::size_t w = 0; w < m.m_LoadCombs.size(); ++w)
        if (m.m_LoadCombs[w].*flag)
            out.emplace_back(w, w < m.m_CombResults.size() && solved(m.m_CombResults[w]));
    return out;
}

} // namespace

kyUnit CkyStruct::GetDesignUnit()
{
    kyUnit u;
    u.unitIndex[UC_FORCE] = 16;         // kip
    u.unitIndex[UC_MOMENT] = 24;        // kip-ft
    u.unitIndex[UC_LINEAR_MOMENT] = 56; // kip-ft/ft
    u.unitIndex[UC_MODULUS] = 71;       // kip/in^2
    return u;
}

int CkyStruct::ExecuteConcreteDesign()
{
    // Without a flagged combination the envelopes are empty too, and "no results" would send the user to
    // an analysis that has been run.
    if (std::any_of(m_CombResults.begin(), m_CombResults.end(), solved) &&
        flagged(*this, &kyLoadComb::concreteDesign).empty()) {
        show("No load combination is selected for concrete design.");
        return 0;
    }
    if (m_RcEnvelopes.empty() && m_WoodArmerMoments.empty()) {
        show("There are no static analysis results to perform concrete design!");
        return 0;
    }
    const kyClock::time_point start = GetClock().Now();

    // A failed check or a throw only drops the copy: nothing reaches the model before the hand-back, and the
    // model's results never go through the design units and back.
    kyRunCopy run(*this, kyRunKind::ConcreteDesign, GetDesignUnit());
    run.ToInternalUnits();
    CkyStruct& copy = run.Model();
    copy.GetNodeBeamsMap();
    list_msg("START CHECKING RC INPUT", "...");
    if (!copy.CheckRcDesignInputData()) {
        show("Invalid input, please check log file for details.");
        return 0;
    }
    list_msg("FINISHED CHECKING RC INPUT", "OK");
    m_Log << "\nSolving...\n" << std::endl;

    copy.BeamConcreteDesign();
    copy.GenerateAllColumnSections();
    copy.ColumnConcreteDesign();
    copy.ConcreteShearDesign();
    copy.PlateConcreteDesign();
    run.HandBack();

    list_msg(kyFormat("total time spent on RC design %d seconds", SecondsSince(start)), "Completed");
    return 1;
}

int CkyStruct::ExecuteSteelDesign()
{
    if (m_CombResults.empty() || m_CombResults.front().displacements.empty()) {
        show("There are no static analysis results to perform steel design!");
        return 0;
    }
    // A member checked in no combination would get ratios of 0, which read as passes.
    const std::vector<std::pair<std::size_t, bool>> combs = flagged(*this, &kyLoadComb::steelDesign);
    if (combs.empty()) {
        show("No load combination is selected for steel design.");
        return 0;
    }
    if (std::none_of(combs.begin(), combs.end(), [](const auto& c) { return c.second; })) {
        show("There are no static analysis results to perform steel design!");
        return 0;
    }
    const kyClock::time_point start = GetClock().Now();

    kyRunCopy run(*this, kyRunKind::SteelDesign, GetDesignUnit());
    run.ToInternalUnits();
    CkyStruct& copy = run.Model();
    list_msg("START CHECKING STEEL INPUT", "...");
    for (const auto& [w, hasSolution] : combs)
        if (!hasSolution) {
            const std::string text =
                kyFormat("LOAD COMBINATION %d: %s has no solution and is left out of the steel design",
                         static_cast<int>(w + 1), m_LoadCombs[w].label.c_str());
            log_line(m_Log, text);
            list_msg(text, "WARNING");
        }
    if (!copy.CheckSteelDesignInputData()) {
        show("Invalid input, please check log file for details.");
        return 0;
    }
    list_msg("FINISHED CHECKING STEEL INPUT", "OK");
    m_Log << "\nSolving...\n" << std::endl;

    copy.MemberSteelDesign();
    run.HandBack();

    list_msg(kyFormat("total time spent on steel design %d seconds", SecondsSince(start)), "Completed");
    return 1;
}
