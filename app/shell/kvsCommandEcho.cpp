/*
 * Decides whether a routed command is to be echoed and, if so, updates the command pane, the
 * document's views and its last command. EchoCommand works from its own copy of the row that
 * FindEchoedCommand returns. EnsureDocument has to run before SetPrompt, since the prompt goes to
 * whichever document is bound.
 */
#include "app/shell/kvsCommandEcho.h"

#include "app/shell/CMainDoc.h"

bool IsInteractiveMouseMode(int mode)
{
    // Both ends are included: 8 and 31 are interactive, while 7, 12, 15 and 32 are not.
    return mode >= 8 && mode <= 31 && mode != 12 && mode != 15;
}

const CommandEntry* FindEchoedCommand(const CkvsCommandPane& pane, const std::string& owner, int id, int code,
                                      bool handlerProbe)
{
    if (code != 0 || handlerProbe)
        return nullptr;
    // The first row with the identifier settles the answer; a different owner gives null instead
    // of a further search.
    for (const auto& [name, row] : pane.GetCommandMap()) {
        if (row.m_nID != id)
            continue;
        // Exit is never echoed: the history goes with the program.
        if (row.m_strOwner != owner || id == kvsCmd::ID_exit)
            return nullptr;
        return &row;
    }
    return nullptr;
}

bool EchoCommand(CkvsCommandPane& pane, kyEchoWindows& windows, const std::string& owner, int id, int code,
                 bool handlerProbe)
{
    const CommandEntry* found = FindEchoedCommand(pane, owner, id, code, handlerProbe);
    if (!found)
        return false;
    // The views handle what they are sent inside this call.
    const CommandEntry row = *found;
    pane.AddHistoryLine(id == kvsCmd::ID_command ? std::string() : row.m_strName);
    CMainDoc* doc = pane.EnsureDocument(windows.OpenModelDocuments());
    if (row.m_bResetPrompt) {
        pane.SetPrompt(kCommandPrompt);
        if (doc) {
            for (kyEchoView* view : windows.ModelViewsOf(*doc)) {
                if (!IsInteractiveMouseMode(view->GetMouseMode()))
                    continue;
                if (row.m_nKind == CommandKind::Run)
                    view->SendCommand(kvsCmd::ID_command);
                else
                    view->PostCommand(kvsCmd::ID_command);
            }
        }
    }
    // "select" leaves the previous last command in place.
    if (doc && row.m_strName != "select")
        doc->m_strLastCommand = row.m_strName;
    return true;
}
