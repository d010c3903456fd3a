/*
 * Serves the selection and editing commands with one host class, and runs the named views dialog
 * for a view's camera. The host shows forms in the general dialog, gives the two selection models
 * their own dialogs, and passes a point pick on to the current model view. RunNamedViews stands
 * apart from the host: it works directly on the view it is given and reports whether the camera
 * was changed.
 */
#include "gui/CMainDocWxSelection.h"

#include <wx/docview.h>
#include <wx/utils.h>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/view/CMainViewCore.h"
#include "dialogs/core/commands/kyAutoMeshCommands.h"
#include "dialogs/core/commands/kyCodeGenCommand.h"
#include "dialogs/core/commands/kyCommentCommand.h"
#include "dialogs/core/commands/kyConstraintCommands.h"
#include "dialogs/core/commands/kyCopyCommands.h"
#include "dialogs/core/commands/kyEditCommands.h"
#include "dialogs/core/commands/kyGenerateCommands.h"
#include "dialogs/core/commands/kyMemberIntersections.h"
#include "dialogs/core/commands/kyMeshEditCommands.h"
#include "dialogs/core/commands/kySelectionCommands.h"
#include "dialogs/wx/CSelectionDialogs.h"
#include "gui/CMainView.h"
#include "gui/CMainViewEditing.h"
#include "gui/kvsWxCommandIds.h"

namespace {

using namespace kvsCmd;

class kyWxSelectionHost : public kySelectionCommandHost {
public:
    explicit kyWxSelectionHost(wxWindow* parent) : m_pParent(parent) {}

    int ShowForm(kyFormModel& form) override
    {
        CkvsFormDialog dialog(m_pParent, form);
        return dialog.DoModal();
    }

    // The dialog is itself a kySelectByPropertiesModel: the model is assigned into that part
    // before showing and assigned back after any answer, so the settings also survive a Cancel.
    int ShowProperties(kySelectByPropertiesModel& model) override
    {
        CSelectByPropertiesDlg dialog(m_pParent);
        static_cast<kySelectByPropertiesModel&>(dialog) = model;
        const int answer = dialog.DoModal();
        model = dialog;
        return answer;
    }

    // Here the model is assigned into the dialog but not back, so the caller's object keeps its
    // own members and learns the outcome from the answer.
    int ShowNamedSelections(kyNamedSelectionModel& model) override
    {
        CNamedSelectionDlg dialog(m_pParent);
        static_cast<kyNamedSelectionModel&>(dialog) = model;
        return dialog.DoModal();
    }

    void Beep() override { wxBell(); }

    bool StartPointPick() override
    {
        wxDocManager* manager = wxDocManager::GetDocumentManager();
        // The current view may be missing or of another kind, such as a report; false then tells
        // the caller that no pick has started.
        auto* view = manager ? dynamic_cast<CMainView*>(manager->GetCurrentView()) : nullptr;
        if (!view)
            return false;
        view->StartPointPick();
        return true;
    }

private:
    wxWindow* m_pParent;
};

} // namespace

void AddSelectionDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent)
{
    // The eleven groups share the host class but not a host: a factory call makes a new one with
    // the parent of that moment, so no state passes from one command to another through it.
    AddSelectionCommands(commands, [parent] { return std::make_unique<kyWxSelectionHost>(parent()); });
    AddEditCommands(commands, [parent] { return std::make_unique<kyWxSelectionHost>(parent()); });
    AddMeshEditCommands(commands, [parent] { return std::make_unique<kyWxSelectionHost>(parent()); });
    AddAutoMeshCommands(commands, [parent] { return std::make_unique<kyWxSelectionHost>(parent()); });
    AddCopyCommands(commands, [parent] { return std::make_unique<kyWxSelectionHost>(parent()); });
    AddCommentCommand(commands, [parent] { return std::make_unique<kyWxSelectionHost>(parent()); });
    AddGenerateCommands(commands, [parent] { return std::make_unique<kyWxSelectionHost>(parent()); });
    AddIntersectionCommand(commands, [parent] { return std::make_unique<kyWxSelectionHost>(parent()); });
    AddCodeGenCommand(commands, [parent] { return std::make_unique<kyWxSelectionHost>(parent()); });
    AddConstraintCommands(commands, [parent] { return std::make_unique<kyWxSelectionHost>(parent()); });
    AddLocalAxesCommands(commands, [parent] { return std::make_unique<kyWxSelectionHost>(parent()); });
}

bool RunNamedViews(CMainViewCore& view, wxWindow* parent)
{
    CViewSetting& v = view.m_ViewSetting;
    CNamedViewDlg dialog(parent);
    // The order is pan X, pan Y, rotation X, Y, Z, zoom. The lines that read it back rely on the
    // same places, for example index 2 for m_dRotX and 5 for m_dZoom, so change both together.
    dialog.m_dView = {v.m_dPanX, v.m_dPanY, v.m_dRotX, v.m_dRotY, v.m_dRotZ, v.m_dZoom};
    // Points at the document's own list, which is why edits to it outlast a Cancel.
    dialog.m_pNamedViews = &view.Doc().m_NamedViews;
    if (dialog.DoModal() != kyIDOK)
        return false;
    // Pushed before the camera is overwritten; afterwards the view to return to would be lost.
    view.PushPreviousView();
    v.m_dPanX = dialog.m_dView[0], v.m_dPanY = dialog.m_dView[1];
    v.m_dRotX = dialog.m_dView[2], v.m_dRotY = dialog.m_dView[3], v.m_dRotZ = dialog.m_dView[4];
    v.m_dZoom = dialog.m_dView[5];
    // Reached on a recall alone; leaving the dialog any other way sets no flag here.
    view.Doc().SetModifiedFlag(true);
    return true;
}
