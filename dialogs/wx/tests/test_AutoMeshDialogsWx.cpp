// The auto-mesh dialogs in their windows: "Generate Mesh" ends with 4 only past the limit checks, and the
// "Apply to all" box of the tree form turns its list off and on.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include <wx/checkbox.h>

#include "dialogs/wx/CAutoMeshDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"

using namespace kyWxDialogTesting;

namespace {

// Opens the mesh generation and tree editing dialogs and works their controls from inside the
// modal loop. The tests look up control ids by the label in the form's description, so they depend
// on the label texts and not on id constants. The first field with the label wins, and an unknown
// label throws. The ids are found before the loop starts, so a changed label stops the test before
// any dialog is shown.
int IdOf(kyFormModel& form, const std::string& label)
{
    for (const kyFormField& f : form.Describe().fields)
        if (f.label == label)
            return f.controlId;
    throw std::logic_error("no field " + label);
}

} // namespace

TEST(AutoMeshDialogsWx, GenerateMeshEndsWith4OnlyWithinTheLimits)
{
    Answers answers;
    CMeshGenerationDlg dlg;
    dlg.m_nMaxSubRegions = 200, dlg.m_nMaxCurvesPerTree = 150, dlg.m_nMaxPointsPerTree = 150;
    // One below the lower limit of 1000, so the first press is refused. The 1000 written later is
    // accepted, which shows that the limit itself is allowed.
    dlg.m_nMaxMeshNodes = 999;
    const int nodes = IdOf(dlg, "Maximum mesh nodes:"), generate = IdOf(dlg, "Generate Mesh");
    const int result = RunModal(dlg, [&] {
        Screenshot("mesh-generation");
        EXPECT_EQ(dlg.ReadControls()[nodes], "999");
        Click(dlg.Control(generate));
        ASSERT_FALSE(answers.texts.empty());
        EXPECT_EQ(answers.texts.back(), "Maximum mesh nodes must be between [1000, 10000000]");
        EXPECT_TRUE(dlg.IsModal());
        dlg.WriteControls({{nodes, "1000"}});
        Click(dlg.Control(generate));
    });
    EXPECT_EQ(result, 4);
    EXPECT_EQ(dlg.m_nMaxMeshNodes, 1000);
}

TEST(AutoMeshDialogsWx, ApplyToAllTreesTurnsTheTreeListOff)
{
    CMeshEditTreeDlg dlg;
    kyMeshRegion region(1);
    region.label = "R";
    kyMeshTree tree(1);
    tree.label = "T1";
    region.trees[1] = tree;
    dlg.m_mesh.regions[1] = region;
    const int list = IdOf(dlg, "Tree:"), all = IdOf(dlg, "Apply to all trees");
    const int result = RunModal(dlg, [&] {
        auto* box = dynamic_cast<wxCheckBox*>(dlg.Control(all));
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(dlg.Control(list)->IsEnabled());
        box->SetValue(true);
        // SetValue on a check box sends no event, so the click's event is sent by hand. The dialog
        // needs it to grey the tree list.
        wxCommandEvent e(wxEVT_CHECKBOX, box->GetId());
        e.SetEventObject(box);
        box->GetEventHandler()->ProcessEvent(e);
        EXPECT_FALSE(dlg.Control(list)->IsEnabled());
        dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(result, kyIDCANCEL);
}
