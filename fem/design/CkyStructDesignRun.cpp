// The two whole-model design runs: their refusals, the design units held for the length of the run, the
// input check and the solver-window rows around the member loops.
#include <string>

#include "CkyStruct.h"
#include "kvsClock.h"
#include "kvsHost.h"
#include "kvsText.h"
#include "kyInternalUnitsScope.h"

namespace {

void show(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONNONE, kyIDOK);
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
    if (m_RcEnvelopes.empty() && m_WoodArmerMoments.empty()) {
        show("There are no static analysis results to perform concrete design!");
        return 0;
    }
    const kyClock::time_point start = GetClock().Now();
    GetNodeBeamsMap();

    // The scope puts the saved input back on every way out, so a failed check or a throw never leaves
    // the model in design units or with its input rounded by two conversions.
    kyInternalUnitsScope units(*this, GetDesignUnit());
    list_msg("START CHECKING RC INPUT", "...");
    if (!CheckRcDesignInputData()) {
        show("Invalid input, please check log file for details.");
        return 0;
    }
    list_msg("FINISHED CHECKING RC INPUT", "OK");
    m_Log << "\nSolving...\n" << std::endl;

    ClearConcreteResult();
    BeamConcreteDesign();
    GenerateAllColumnSections();
    ColumnConcreteDesign();
    ConcreteShearDesign();
    PlateConcreteDesign();
    units.Restore();

    list_msg(kyFormat("total time spent on RC design %d seconds", SecondsSince(start)), "Completed");
    return 1;
}

int CkyStruct::ExecuteSteelDesign()
{
    if (m_CombResults.empty() || m_CombResults.front().displacements.empty()) {
        show("There are no static analysis results to perform steel design!");
        return 0;
    }
    const kyClock::time_point start = GetClock().Now();

    kyInternalUnitsScope units(*this, GetDesignUnit());
    list_msg("START CHECKING STEEL INPUT", "...");
    if (!CheckSteelDesignInputData()) {
        show("Invalid input, please check log file for details.");
        return 0;
    }
    list_msg("FINISHED CHECKING STEEL INPUT", "OK");
    m_Log << "\nSolving...\n" << std::endl;

    ClearSteelResult();
    MemberSteelDesign();
    units.Restore();

    list_msg(kyFormat("total time spent on steel design %d seconds", SecondsSince(start)), "Completed");
    return 1;
}
