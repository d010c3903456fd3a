// The document's part of command routing: which of its commands are enabled, checked or renamed, and which
// handler a command id runs.
#include <algorithm>

#include "CMainDoc.h"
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

kyCommandUI CMainDoc::GetCommandUI(int id) const
{
    kyCommandUI ui;
    ui.handled = true;
    switch (id) {
    case kvsDocCmd::LockModel:
        ui.text = IsLocked() ? "Unlock Model" : "Lock Model";
        return ui;
    case kvsDocCmd::Undo:
        ui.enabled = !IsLocked() && CanUndo();
        return ui;
    case kvsDocCmd::Redo:
        ui.enabled = !IsLocked() && CanRedo();
        return ui;
    case kvsDocCmd::ToggleShowSelected:
        ui.checked = m_bShowSelected != 0 ? 1 : 0;
        return ui;
    case kvsDocCmd::OpenContainingFolder:
        ui.enabled = !m_strPath.empty() && IsRegularFile(ModelFilePath());
        return ui;
    case kvsDocCmd::ClearUndoRedo:
    case kvsDocCmd::TextReport:
    case kvsDocCmd::ViewLogFile:
    case kvsDocCmd::DeleteAllImages:
        return ui;
    default:
        if (IsDisabledWhileLocked(id)) {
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
    switch (id) {
    case kvsDocCmd::LockModel:
        OnLockModel();
        return true;
    case kvsDocCmd::Undo:
        OnUndo();
        return true;
    case kvsDocCmd::Redo:
        OnRedo();
        return true;
    case kvsDocCmd::ClearUndoRedo:
        OnClearUndoRedo();
        return true;
    case kvsDocCmd::ClearResults:
        OnClearResults();
        return true;
    case kvsDocCmd::ClearEverything:
        OnClearEverything();
        return true;
    case kvsDocCmd::ModelIntegrity:
        OnModelIntegrity();
        return true;
    case kvsDocCmd::ToggleShowSelected:
        OnToggleShowSelected();
        return true;
    case kvsDocCmd::TextReport:
        RunReport(true);
        return true;
    case kvsDocCmd::ViewLogFile:
        OnViewLogFile();
        return true;
    case kvsDocCmd::DeleteAllImages:
        OnDeleteAllImages();
        return true;
    case kvsDocCmd::OpenContainingFolder:
        OnOpenContainingFolder();
        return true;
    default:
        return false;
    }
}
