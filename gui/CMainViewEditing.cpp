/*
 * Connects the shared editing commands to wx dialogs. RunEditCommand serves the view's events and
 * AddDocumentEditDialogs the command registry; both hand the command code a kyWxViewEditHost,
 * whose Show methods stand between the command and the dialogs. Typed forms pass through ShowAs,
 * which copies them into the dialog and back.
 */
#include "gui/CMainViewEditing.h"

#include <memory>

#include <wx/app.h>

#include "app/commands/kvsDocCommandIds.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyViewEditCommands.h"
#include "dialogs/wx/CEntryDialogs.h"
#include "dialogs/wx/CGeometryEditDialogs.h"
#include "gui/CMainDocWxLoadGeneration.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/kvsWxCommandIds.h"

using namespace kvsCmd;

namespace {

// The wx dialog of a form type, with the form copied in and back.
template <typename Dialog, typename Form> int ShowAs(wxWindow* parent, Form& form)
{
    Dialog dialog(parent);
    // Dialog derives from Form, so the cast assigns just the form part and leaves the window part
    // alone.
    static_cast<Form&>(dialog) = form;
    const int answer = dialog.DoModal();
    // Copied back whatever the answer, so a caller has to go by the returned value to tell a
    // cancelled form from an accepted one.
    form = dialog;
    return answer;
}

class kyWxViewEditHost : public kyViewEditHost {
public:
    explicit kyWxViewEditHost(wxWindow* parent) : m_pParent(parent) {}

    int ShowForm(kyFormModel& form) override
    {
        CkvsFormDialog dialog(m_pParent, form);
        return dialog.DoModal();
    }
    int ShowNodalLoad(kyNodalLoadForm& form) override { return ShowAs<CNodalLoadDlg>(m_pParent, form); }
    int ShowPointLoad(kyPointLoadForm& form) override { return ShowAs<CPtLoadDlg>(m_pParent, form); }
    int ShowLineLoad(kyLineLoadForm& form) override { return ShowAs<CLnLoadDlg>(m_pParent, form); }
    int ShowDeleteList(kyDeleteListModel& model) override { return ShowAs<CDeleteDlg>(m_pParent, model); }
    int ShowProperties(kySelectByPropertiesModel&) override { return kyIDCANCEL; }
    int ShowNamedSelections(kyNamedSelectionModel&) override { return kyIDCANCEL; }

private:
    wxWindow* m_pParent;
};

wxWindow* top_window()
{
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

} // namespace

bool CMainView::RunEditCommand(wxEvent& event)
{
    const int id = CommandIdOf(event.GetId());
    if (!m_pCore || !IsViewEditCommand(id))
        return false;
    CMainDoc& doc = m_pCore->Doc();
    // Delete All Selected and Thermal Loads have no row of the lock list, but they edit like Delete.
    const bool enabled =
        IsCommandEnabled(id == ID_DeleteAllSelected || id == ID_thermal ? ID_delete : id, doc.IsLocked());
    if (event.GetEventType() == wxEVT_UPDATE_UI) {
        static_cast<wxUpdateUIEvent&>(event).Enable(enabled);
        return true;
    }
    if (event.GetEventType() != wxEVT_MENU)
        return false;
    // A false FirstRouting stops the command here but still reports the event as handled.
    if (CMainFrame* frame = dynamic_cast<CMainFrame*>(top_window());
        frame && !frame->FirstRouting(event, "CMainView.edit"))
        return true;
    // Tested again because a command can arrive without its menu item having been updated first.
    if (!enabled)
        return true;
    kyWxViewEditHost host(top_window());
    RunViewEditCommand(doc, m_pCore->m_ViewSetting, id, host);
    return true;
}

void AddDocumentEditDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent)
{
    // parent is called when a host is made, not at registration, so the window need not exist yet
    // when the commands are added.
    AddDocumentEditCommands(commands, [parent] { return std::make_unique<kyWxViewEditHost>(parent()); });
}
