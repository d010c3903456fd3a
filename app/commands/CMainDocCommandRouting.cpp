// The document's part of command routing: the lock rule, and the look-up of a command's handler and of what
// its item shows.
#include <algorithm>

#include "app/commands/kvsDocCommandIds.h"
#include "app/commands/kyToolPrograms.h"
#include "app/shell/CMainDoc.h"

bool IsDisabledWhileLocked(int id)
{
    return std::binary_search(kLockedCommandIds.begin(), kLockedCommandIds.end(), id);
}

bool IsCommandEnabled(int id, bool locked)
{
    return !(locked && IsDisabledWhileLocked(id));
}

void AddDocumentCommands(kyCommandRegistry& commands)
{
    AddLockUndoCommands(commands);
    AddFileCommands(commands);
    AddImportCommands(commands);
    AddResultCommands(commands);
    AddRunCommands(commands);
    AddDesignRunCommands(commands);
    AddSelectionToggleCommands(commands);
    AddSteelDesignCommands(commands);
    AddSteelToolCommands(commands);
    AddToolProgramCommands(commands);
}

kyCommandUI CMainDoc::GetCommandUI(int id) const
{
    kyCommandUI ui;
    const kyDocCommand* command = m_Commands.Find(id);
    if (!command) {
        // The lock disables the edits wherever they are handled; an unlocked edit is left to whoever handles it,
        // so that one without a handler yet does not show as enabled.
        if (IsLocked() && IsDisabledWhileLocked(id)) {
            ui.handled = true;
            ui.enabled = false;
        }
        return ui;
    }
    if (command->ui)
        ui = command->ui(*this);
    else
        ui.enabled = IsCommandEnabled(id, IsLocked());
    ui.handled = true;
    return ui;
}

bool CMainDoc::OnCmdMsg(int id, int code)
{
    if (code == 0 && !GetCommandUI(id).enabled)
        return true;
    if (m_pFrame)
        m_pFrame->EchoCommand("CMainDoc", id, code);
    if (code != 0)
        return GetCommandUI(id).handled;
    const kyDocCommand* command = m_Commands.Find(id);
    if (!command)
        return false;
    command->run(*this);
    return true;
}
