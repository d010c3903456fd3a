// The line ended in the command pane, read by the model view in front, and the commands that set the
// prompts of typed node numbers.
#include "app/shell/CMainDoc.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kyTypedCommand.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/CkvsResizableDlgBar.h"
#include "gui/kvsWxCommandIds.h"

#include <wx/app.h>

namespace {

CMainFrame* main_frame()
{
    return wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
}

bool is_typed_input_command(int id)
{
    return id == kvsCmd::ID_qmember || id == kvsCmd::ID_qshell || id == kvsCmd::ID_qbrick ||
           id == kvsCmd::ID_DISTANCE_TWO_NODES;
}

} // namespace

bool CMainView::RunTypedInput(wxEvent& event)
{
    CMainFrame* frame = main_frame();
    CkvsResizableDlgBar* bar = frame ? frame->CommandBar() : nullptr;
    const int id = CommandIdOf(event.GetId());
    if (!bar || !m_pCore ||
        (id != kvsCmd::ID_COMMAND_LINE && id != kvsCmd::ID_REPEAT_LAST_COMMAND && !is_typed_input_command(id)))
        return false;
    CMainDoc& doc = m_pCore->Doc();
    if (id == kvsCmd::ID_REPEAT_LAST_COMMAND) {
        if (event.GetEventType() == wxEVT_UPDATE_UI) {
            static_cast<wxUpdateUIEvent&>(event).Enable(true);
            return true;
        }
        if (event.GetEventType() != wxEVT_MENU)
            return false;
        // One command posted, however often routing brings this here.
        if (frame->FirstRouting(event, "CMainView.repeat"))
            OnRepeatLastCommand();
        return true;
    }
    if (event.GetEventType() == wxEVT_UPDATE_UI) {
        // The quick drawings add elements; the distance reads the pane, so it needs the pane on screen.
        auto& ui = static_cast<wxUpdateUIEvent&>(event);
        ui.Enable(id == kvsCmd::ID_DISTANCE_TWO_NODES ? bar->IsShownOnScreen() : !doc.IsLocked());
        return true;
    }
    if (event.GetEventType() != wxEVT_MENU || !frame->FirstRouting(event, "CMainView.typed"))
        return event.GetEventType() == wxEVT_MENU;
    if (id != kvsCmd::ID_COMMAND_LINE) {
        if (id != kvsCmd::ID_DISTANCE_TWO_NODES && doc.IsLocked())
            return true;
        StartTypedInput(bar->Model(), doc, id);
        return true;
    }
    // A keyword's command comes after this line is done with, as if chosen from the menu.
    // A typed point goes where a click would: into the element of this view's mode.
    const kyTypedDrawing drawing{m_MouseMode, [this](const std::string& s) { SetMessageText(s); }};
    const int command = ProcessTypedCommand(bar->Model(), doc, bar->Edit()->GetValue().utf8_string(), &drawing);
    Repaint();
    if (command != 0)
        frame->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, WxIdOf(command)));
    return true;
}

void CMainView::OnRepeatLastCommand()
{
    CMainFrame* frame = main_frame();
    if (!frame || !frame->CommandBar() || !m_pCore)
        return;
    // Queued like a menu choice, so that the command is echoed and routed as one.
    if (const int wxId = WxIdOf(RepeatLastCommand(frame->CommandBar()->Model(), m_pCore->Doc())); wxId != 0)
        frame->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, wxId));
}

void CMainView::OnLineKey()
{
    CMainFrame* frame = main_frame();
    if (!frame)
        return;
    if (!frame->IsCommandBarVisible()) {
        OnRepeatLastCommand();
        return;
    }
    // Routing brings the line back to the view in front, which reads it before this returns.
    wxCommandEvent line(wxEVT_MENU, WxIdOf(kvsCmd::ID_COMMAND_LINE));
    frame->GetEventHandler()->ProcessEvent(line);
}
