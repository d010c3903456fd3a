#include "gui/CMainDocWxSelection.h"

#include <wx/docview.h>
#include <wx/menu.h>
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

    int ShowProperties(kySelectByPropertiesModel& model) override
    {
        CSelectByPropertiesDlg dialog(m_pParent);
        static_cast<kySelectByPropertiesModel&>(dialog) = model;
        const int answer = dialog.DoModal();
        model = dialog;
        return answer;
    }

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
    dialog.m_dView = {v.m_dPanX, v.m_dPanY, v.m_dRotX, v.m_dRotY, v.m_dRotZ, v.m_dZoom};
    dialog.m_pNamedViews = &view.Doc().m_NamedViews;
    if (dialog.DoModal() != kyIDOK)
        return false;
    view.PushPreviousView();
    v.m_dPanX = dialog.m_dView[0], v.m_dPanY = dialog.m_dView[1];
    v.m_dRotX = dialog.m_dView[2], v.m_dRotY = dialog.m_dView[3], v.m_dRotZ = dialog.m_dView[4];
    v.m_dZoom = dialog.m_dView[5];
    view.Doc().SetModifiedFlag(true);
    return true;
}

void AppendEditMenus(wxMenu& edit)
{
    edit.AppendSeparator();
    edit.Append(WxIdOf(ID_duplicate), "&Duplicate...\tCtrl+C");
    edit.Append(WxIdOf(ID_array), "&Array...");
    edit.Append(WxIdOf(ID_mirror), "M&irror...");
    auto* extrude = new wxMenu;
    extrude->Append(WxIdOf(ID_extrudenode), "Extrude &Nodes to Members...");
    extrude->Append(WxIdOf(ID_extrudemember), "Extrude &Members to Shell4s...");
    extrude->Append(WxIdOf(ID_extrudeshell), "Extrude &Shell4s to Bricks...");
    edit.AppendSubMenu(extrude, "E&xtrude");
    auto* revolve = new wxMenu;
    revolve->Append(WxIdOf(ID_revolvemember), "Revolve &Members to Shell4s...");
    revolve->Append(WxIdOf(ID_revolveshell), "Revolve &Shell4s to Bricks...");
    edit.AppendSubMenu(revolve, "Re&volve");
    edit.AppendSeparator();
    edit.Append(WxIdOf(ID_move), "&Move...");
    edit.Append(WxIdOf(ID_rotate), "R&otate...");
    edit.Append(WxIdOf(ID_scale), "&Scale...");
    edit.Append(WxIdOf(ID_switch), "S&witch Coordinates...");
    edit.AppendSeparator();
    edit.Append(WxIdOf(ID_split), "Spli&t Members...");
    edit.Append(WxIdOf(ID_submesh), "Sub-Mes&h Shell4s...");
    edit.Append(WxIdOf(ID_explode), "E&xplode Selected Members at Nodes");
    edit.Append(WxIdOf(ID_intersection), "Insert Nodes At Intersections of Selected Memb&ers");
    edit.Append(WxIdOf(ID_merge), "Mer&ge All Nodes && Elements");
    edit.Append(WxIdOf(ID_removeorphan), "Remove All Or&phaned Nodes");
    edit.Append(WxIdOf(ID_reversenode), "Re&verse Node Order for Selected Elements");
    auto* numbers = new wxMenu;
    numbers->Append(WxIdOf(ID_autonumbernode), "&Auto Number All Nodes...");
    numbers->Append(WxIdOf(ID_renumbernode), "Re-Number Selected &Nodes...");
    numbers->Append(WxIdOf(ID_renumbermember), "Re-Number Selected &Members...");
    numbers->Append(WxIdOf(ID_renumbershell), "Re-Number Selected &Shell4s...");
    numbers->Append(WxIdOf(ID_renumberbrick), "Re-Number Selected &Bricks...");
    edit.AppendSubMenu(numbers, "Re-&Number");
}

void AppendGenerateMenu(wxMenu& geometry)
{
    auto* generate = new wxMenu;
    generate->Append(WxIdOf(ID_genframe), "&Rectangular Frames...");
    generate->Append(WxIdOf(ID_gencframe), "&Cylindrical Frames...");
    generate->Append(WxIdOf(ID_genarcmember), "&Arc Members...");
    generate->Append(WxIdOf(ID_genrectshell), "Rectangular &Shell4s...");
    generate->Append(WxIdOf(ID_gencirshell), "C&ircular Shell4s...");
    generate->Append(WxIdOf(ID_gennonprismatic), "&Non-Prismatic Members...");
    generate->AppendSeparator();
    generate->Append(WxIdOf(ID_gennodesfromgrid), "Nodes from &Grid");
    generate->Append(WxIdOf(ID_genmembersbynodes), "&Members by Nodes...");
    generate->Append(WxIdOf(ID_genshellsbynodes), "Shell&4s by Nodes...");
    generate->Append(WxIdOf(ID_genbricksbynodes), "&Bricks by Nodes...");
    geometry.AppendSeparator();
    // Every letter of the word is taken by the other Geometry items.
    geometry.AppendSubMenu(generate, "Generate");
}

void AppendSelectionMenus(wxMenu& view)
{
    view.AppendSeparator();
    auto* ids = new wxMenu;
    ids->Append(WxIdOf(ID_selectnode), "&Nodes...");
    ids->Append(WxIdOf(ID_selectmember), "&Members...");
    ids->Append(WxIdOf(ID_selectshell), "&Shell4s...");
    ids->Append(WxIdOf(ID_selectbrick), "&Bricks...");
    view.AppendSubMenu(ids, "Select by &IDs");
    auto* properties = new wxMenu;
    properties->Append(WxIdOf(ID_selectcoordinate), "&Coordinates..");
    properties->Append(WxIdOf(ID_selectsection), "Member &Sections...");
    properties->Append(WxIdOf(ID_selectmaterial), "&Materials...");
    properties->Append(WxIdOf(ID_selectthickness), "Shell &Thicknesses...");
    properties->Append(WxIdOf(ID_selectorient), "Member &Orientations...");
    properties->AppendSeparator();
    properties->Append(WxIdOf(ID_selectrcbeam), "Concrete &Beam Criteria...");
    properties->Append(WxIdOf(ID_selectrccolumn), "Concrete Co&lumn Criteria...");
    properties->Append(WxIdOf(ID_selectrcplate), "Concrete &Plate Criteria...");
    properties->Append(WxIdOf(ID_selectsteelcriteria), "St&eel Design Criteria...");
    properties->AppendSeparator();
    properties->Append(WxIdOf(ID_selectname), "Selection &Names...");
    properties->AppendSeparator();
    properties->Append(WxIdOf(ID_selecttension), "Tension Only Mem&bers");
    properties->Append(WxIdOf(ID_selectcompression), "Compression Only Memb&ers");
    properties->Append(WxIdOf(ID_selectexcludeself), "Elements with Self &Weight Excluded");
    properties->Append(WxIdOf(ID_selectinactive), "&Inactive Elements");
    properties->Append(WxIdOf(ID_selectbyunitcheckratios), "&Unity Check Ratios...");
    properties->Append(WxIdOf(ID_selectconnectedelements), "Elements Connected to Selected No&des...");
    AppendOrphanedNodesItem(*properties);
    view.AppendSubMenu(properties, "Select by &Properties");
    view.Append(WxIdOf(ID_namedselection), "Named Se&lections...");
    view.Append(WxIdOf(ID_namedview), "Named &Views...");
    auto* freeze = new wxMenu;
    freeze->Append(WxIdOf(ID_freezeexcept), "Freeze All Except &Plane...");
    freeze->Append(WxIdOf(ID_freezeexceptlevel), "Freeze All Except &Level...");
    view.AppendSubMenu(freeze, "&Freeze");
}
