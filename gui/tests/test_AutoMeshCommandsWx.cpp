// Geometry > Auto-Mesh Shell4s in the program: the submenu in its order, Add Region from a selected triangle
// through its window (a refused name keeps it open), and a delete dialog whose check list follows the region.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/menu.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/forms/kyAutoMeshForms.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/kyModelFixtures.h"

namespace {

using namespace kvsCmd;

// Works the mesh commands through their real dialogs: a test fills the model directly, sends the
// command with RunCommand and reads and writes the controls inside the modal loop. IdOf finds a
// control by its label in a form object made just for its description, so no control id is written
// into the tests. The outcome is read from the model's mesh once the dialog has closed.
struct AutoMeshCommandsWx : kyWxProgramTest {
    // The first open model. StartUp must have run before; with no model open this throws instead
    // of returning a dangling reference.
    CMainDoc& model()
    {
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                return m->Model();
        throw std::runtime_error("no model");
    }
};

// Takes the first field with exactly this label and throws when there is none, so a reworded label
// stops the test instead of addressing another control.
int IdOf(kyFormModel& form, const std::string& label)
{
    for (const kyFormField& f : form.Describe().fields)
        if (f.label == label)
            return f.controlId;
    throw std::logic_error("no field " + label);
}

} // namespace

TEST_F(AutoMeshCommandsWx, TheSubmenuHoldsTheCommandsInOrderAndAddRegionMakesARegionFromTheSelection)
{
    ASSERT_TRUE(app.StartUp({}, false));
    wxMenuItem* add = app.Frame()->GetMenuBar()->FindItem(WxIdOf(ID_meshaddregion));
    ASSERT_NE(add, nullptr);
    std::vector<int> ids;
    for (const wxMenuItem* item : add->GetMenu()->GetMenuItems())
        if (!item->IsSeparator())
            ids.push_back(item->GetId());
    const std::vector<int> order = {
        ID_meshaddregion,    ID_meshaddhole,    ID_meshaddinternalpoints,    ID_meshaddtree,
        ID_mesheditregion,   ID_meshedithole,   ID_mesheditinternalpoints,   ID_meshedittree,
        ID_meshdeleteregion, ID_meshdeletehole, ID_meshdeleteinternalpoints, ID_meshdeletetree,
        ID_meshactivate,     ID_meshclear};
    // Further items may follow the fourteen; this also keeps the index below within ids.
    ASSERT_GE(ids.size(), order.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ(ids[i], WxIdOf(order[i])) << i;

    CMainDoc& m = model();
    m.m_Nodes = {node(1, 0, 0), node(2, 6, 0), node(3, 0, 6)};
    m.m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 1)};
    // Status 1 selects the member, and the three selected members close the triangle 1-2-3 that
    // becomes the region.
    for (kyBm& b : m.m_Members)
        b.status = 1;
    EXPECT_TRUE(RunCommand<CkvsFormDialog>(ID_meshaddregion, [this](CkvsFormDialog& dlg) {
        EXPECT_EQ(dlg.GetTitle(), "Add Mesh Region");
        kyMeshAddRegionForm shape;
        const int name = IdOf(shape, "Region Name:");
        EXPECT_EQ(dlg.ReadControls()[name], "REGION 1");
        dlg.WriteControls({{name, std::string(128, 'x')}});
        // The refusal leaves the dialog open, so the same dialog takes the second name below.
        EXPECT_FALSE(dlg.PressOK());
        ASSERT_FALSE(messages.empty());
        EXPECT_EQ(messages.back(), "Invalid region name length.");
        dlg.WriteControls({{name, "SLAB"}, {IdOf(shape, "Curve step:"), "0.5"}});
        EXPECT_TRUE(dlg.PressOK());
    }));
    ASSERT_EQ(m.m_Mesh.regions.size(), 1u);
    EXPECT_EQ(m.m_Mesh.regions.at(1).label, "SLAB");
    // The step typed as text has reached the region's curve as a number; 0.5 is exact in binary,
    // so plain equality holds.
    EXPECT_EQ(m.m_Mesh.curves.at("QL2").step, 0.5);
    EXPECT_TRUE(m.IsModified());
    EXPECT_TRUE(m.GetCommandUI(ID_mesheditregion).enabled);
}

TEST_F(AutoMeshCommandsWx, TheDeleteDialogsCheckListFollowsTheChosenRegion)
{
    ASSERT_TRUE(app.StartUp({}, false));
    CMainDoc& m = model();
    kyMeshRegion bare(1), holed(2);
    bare.label = "BARE", holed.label = "HOLED";
    // Numbers with a gap keep list rows and hole numbers apart: row 1 is hole 5.
    for (int n : {3, 5}) {
        kyMeshHole h(n);
        h.label = "H" + std::to_string(n);
        holed.holes[n] = h;
    }
    m.m_Mesh.regions = {{1, bare}, {2, holed}};
    EXPECT_TRUE(RunCommand<CkvsFormDialog>(ID_meshdeletehole, [](CkvsFormDialog& dlg) {
        kyMeshDeleteHoleForm shape;
        auto* region = dynamic_cast<wxChoice*>(dlg.Control(IdOf(shape, "Region:")));
        auto* list = dynamic_cast<wxCheckListBox*>(dlg.Control(IdOf(shape, "Holes:")));
        // ASSERT leaves only this lambda; the dialog then stays up until RunCommand's timer
        // cancels it.
        ASSERT_TRUE(region && list);
        EXPECT_EQ(list->GetCount(), 0u) << "BARE has no holes";
        region->SetSelection(1);
        // SetSelection sends no event of its own, so the choice event that refills the hole list
        // is sent by hand.
        wxCommandEvent chosen(wxEVT_CHOICE, region->GetId());
        chosen.SetEventObject(region);
        region->GetEventHandler()->ProcessEvent(chosen);
        ASSERT_EQ(list->GetCount(), 2u);
        EXPECT_EQ(list->GetString(1), "H5");
        list->Check(1);
        EXPECT_TRUE(dlg.PressOK());
    }));
    // Row 1, H5, was checked and deleted, which leaves hole 3.
    EXPECT_EQ(m.m_Mesh.regions.at(2).holes.size(), 1u);
    EXPECT_EQ(m.m_Mesh.regions.at(2).holes.count(3), 1u);
}
