// The document's part of command routing: which of its commands are enabled, checked or renamed, and which
// handler a command id runs.
#include <algorithm>

#include "CMainDoc.h"
#include "kvsCommandIds.h"
#include "kvsDocCommandIds.h"
#include "kvsPlainFile.h"

bool IsDisabledWhileLocked(int id)
{
    return std::binary_search(kLockedCommandIds.begin(), kLockedCommandIds.end(), id);
}

bool IsCommandEnabled(int id, bool locked)
{
    return !(locked && IsDisabledWhileLocked(id));
}

namespace {

// The commands OnCmdMsg runs itself, beside those GetCommandUI names case by case.
bool HandledHere(int id)
{
    switch (id) {
    case kvsCmd::ID_clearresult:
    case kvsCmd::ID_clear:
    case kvsCmd::ID_integrity:
    case ID_ToggleShowSelected:
    case kvsCmd::ID_runoption:
    case kvsCmd::ID_spectra:
        return true;
    default:
        return false;
    }
}

} // namespace

kyCommandUI CMainDoc::GetCommandUI(int id) const
{
    kyCommandUI ui;
    ui.handled = true;
    if (IsResultCommand(id))
        return ui;
    switch (id) {
    case kvsCmd::ID_lock:
        ui.text = IsLocked() ? "Unlock Model" : "Lock Model";
        return ui;
    case kvsCmd::ID_undo:
        ui.enabled = !IsLocked() && CanUndo();
        return ui;
    case kvsCmd::ID_redo:
        ui.enabled = !IsLocked() && CanRedo();
        return ui;
    case ID_ToggleShowSelected:
        ui.checked = m_bShowSelected != 0 ? 1 : 0;
        return ui;
    case kvsCmd::ID_openfolder:
        ui.enabled = !m_strPath.empty() && IsRegularFile(ModelFilePath());
        return ui;
    case kvsCmd::ID_clearundo:
    case kvsCmd::ID_rcrun:
    case kvsCmd::ID_srun:
    case kvsCmd::ID_report:
    case kvsCmd::ID_viewlog:
    case kvsCmd::ID_deletecapture:
    case kvsCmd::ID_spectrumanalysis:
    case kvsCmd::ID_imports2k:
        return ui;
    default:
        // The lock disables the edits wherever they are handled; an unlocked edit is left to whoever handles it,
        // so that one without a handler yet does not show as enabled.
        if (IsDisabledWhileLocked(id) && (IsLocked() || HandledHere(id))) {
            ui.enabled = !IsLocked();
            return ui;
        }
        return kyCommandUI{};
    }
}

bool CMainDoc::OnCmdMsg(int id, int code)
{
    if (code == 0 && !GetCommandUI(id).enabled)
        return true;
    if (m_pFrame)
        m_pFrame->EchoCommand("CMainDoc", id, code);
    if (code != 0)
        return GetCommandUI(id).handled;
    if (IsResultCommand(id)) {
        OnResultCommand(id);
        return true;
    }
    switch (id) {
    case kvsCmd::ID_lock:
        OnLockModel();
        return true;
    case kvsCmd::ID_undo:
        OnUndo();
        return true;
    case kvsCmd::ID_redo:
        OnRedo();
        return true;
    case kvsCmd::ID_clearundo:
        OnClearUndoRedo();
        return true;
    case kvsCmd::ID_clearresult:
        OnClearResults();
        return true;
    case kvsCmd::ID_clear:
        OnClearEverything();
        return true;
    case kvsCmd::ID_integrity:
        OnModelIntegrity();
        return true;
    case ID_ToggleShowSelected:
        OnToggleShowSelected();
        return true;
    case kvsCmd::ID_report:
        RunReport(true);
        return true;
    case kvsCmd::ID_rcrun:
        RunConcreteDesign();
        return true;
    case kvsCmd::ID_srun:
        RunSteelDesign();
        return true;
    case kvsCmd::ID_viewlog:
        OnViewLogFile();
        return true;
    case kvsCmd::ID_deletecapture:
        OnDeleteAllImages();
        return true;
    case kvsCmd::ID_openfolder:
        OnOpenContainingFolder();
        return true;
    case kvsCmd::ID_runoption:
        OnAnalysisOptions();
        return true;
    case kvsCmd::ID_spectra:
        OnSpectraLibrary();
        return true;
    case kvsCmd::ID_spectrumanalysis:
        OnResponseSpectrumAnalysis();
        return true;
    case kvsCmd::ID_imports2k:
        OnFileImportS2k();
        return true;
    default:
        return false;
    }
}
