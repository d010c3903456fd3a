/*
 * Routes display commands from menu events to the shared command code. Update events are answered
 * with the check mark, and menu events run the command through a short-lived CMainViewDisplayHost,
 * which lends it dialogs and a repaint.
 */
#include "gui/CMainViewDisplay.h"

#include <wx/app.h>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyDisplayCommands.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/kvsWxCommandIds.h"

int CMainViewDisplayHost::ShowForm(kyFormModel& form)
{
    CkvsFormDialog dlg(m_View.GetFrame(), form);
    return dlg.DoModal();
}

void CMainViewDisplayHost::Repaint()
{
    // The box is refilled just for the active view, so a repaint of a view behind leaves it alone.
    if (m_View.IsActiveView())
        m_View.FillLoadCombinationBox();
    m_View.Repaint();
}

bool CMainView::RunDisplayCommand(wxEvent& event)
{
    const int id = CommandIdOf(event.GetId());
    if (!IsDisplayCommand(id) || !m_pCore)
        return false;
    if (event.GetEventType() == wxEVT_UPDATE_UI) {
        auto& ui = static_cast<wxUpdateUIEvent&>(event);
        ui.Enable(true);
        // A negative check means the command has no mark; 0 clears the mark and a positive value
        // sets it.
        if (const int check = DisplayCommandCheck(id, *m_pCore); check >= 0 && ui.IsCheckable())
            ui.Check(check != 0);
        return true;
    }
    if (event.GetEventType() != wxEVT_MENU)
        return false;
    auto* frame = wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
    if (frame && !frame->FirstRouting(event, "CMainView.display"))
        return true;
    CMainViewDisplayHost host(*this);
    ::RunDisplayCommand(id, *m_pCore, host);
    return true;
}
