// The document's design runs: the solver window and log of the analysis runs, the engine's design of the
// whole model, its failures, and a checkpoint whatever happened.
#include <exception>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/shell/kyRunLog.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

void show(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONNONE, kyIDOK);
}

} // namespace

// Both designs share this path: execute and clear are CkyStruct members called on this document,
// and abnormal is the text shown when what was thrown carries no message.
void CMainDoc::RunDesign(int (CkyStruct::*execute)(), void (CkyStruct::*clear)(), const char* abnormal)
{
    attach_solver_window(*this);
    if (!open_run_log(*this))
        return;
    // Begun only once the log is open, so the early return above leaves no run to end and no log
    // to close.
    BeginRun();
    try {
        (this->*execute)();
    } catch (const kyException& e) {
        show(e.message);
        (this->*clear)();
    } catch (const std::exception& e) {
        show(std::string("*ERROR*: ") + e.what());
        (this->*clear)();
    } catch (...) {
        show(abnormal);
        (this->*clear)();
    }
    // Each handler swallows its exception after clearing the results, so success and failure alike
    // reach these closing steps, and a batch goes on to its next document.
    close_run_log(*this);
    EndRun();
    CheckPoint();
    if (m_pFrame)
        m_pFrame->UpdateAllViews(-1);
}

void CMainDoc::RunConcreteDesign()
{
    RunDesign(&CkyStruct::ExecuteConcreteDesign, &CkyStruct::ClearConcreteResult,
              "RC Solver was terminated abnormally.");
}

void CMainDoc::RunSteelDesign()
{
    RunDesign(&CkyStruct::ExecuteSteelDesign, &CkyStruct::ClearSteelResult, "Steel Solver was terminated abnormally.");
}

// Runs the documents one after another in list order, skipping null entries; concrete picks the
// same design for the whole list.
void RunBatchDesign(const std::vector<CMainDoc*>& documents, bool concrete)
{
    for (CMainDoc* d : documents) {
        if (!d)
            continue;
        if (concrete)
            d->RunConcreteDesign();
        else
            d->RunSteelDesign();
        // RunDesign attaches the solver window but does not hide it, so the batch does so after
        // each document.
        GetHost().HideSolverWindow();
    }
}

void AddDesignRunCommands(kyCommandRegistry& commands)
{
    commands.Add(kvsCmd::ID_rcrun, DocCommand(&CMainDoc::RunConcreteDesign));
    commands.Add(kvsCmd::ID_srun, DocCommand(&CMainDoc::RunSteelDesign));
}
