// The structure generators' dialogs on a display: the cylindrical frame stays open on its closing rule, a
// Node-1 delta typed into the brick form reaches all eight fields, and the frame form's grid mode.
#include <gtest/gtest.h>

#include <wx/textctrl.h>

#include "dialogs/wx/CGenerateDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"

namespace {

using kyWxDialogTesting::Answers;
using kyWxDialogTesting::RunModal;

// The id of the field whose label starts with `label`.
int FieldId(kyFormModel& form, const std::string& label)
{
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test. The first match in the order of Describe() wins, so a prefix shared by two labels
    // gives the earlier field.
    for (const kyFormField& f : form.Describe().fields)
        if (f.label.rfind(label, 0) == 0)
            return f.controlId;
    // ADD_FAILURE marks the test as failed but does not stop it, so the caller goes on with the id
    // 0.
    ADD_FAILURE() << "no field " << label;
    return 0;
}

} // namespace

TEST(GenerateDialogsWx, CylindricalFrameStaysOpenUntilTheRingCanClose)
{
    Answers answers;
    CGenerateCylindricalFrameDlg dlg;
    // The form describes its fields without an open window, so the id can be looked up before the
    // modal run.
    const int angles = FieldId(dlg, "Angle increment");
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.GetTitle(), "Generate Cylindrical Frame");
        // Leaving out the start angle 0, this list has one increment, and closing the ring takes
        // at least two. The later "0, 4@90" repeats 90 four times, giving 90, 180, 270 and 360,
        // and is accepted.
        dlg.WriteControls({{angles, "0, 360"}});
        EXPECT_FALSE(dlg.PressOK());
        dlg.WriteControls({{angles, "0, 4@90"}});
        EXPECT_TRUE(dlg.PressOK());
    });
    EXPECT_EQ(result, kyIDOK);
    // The whole list is compared, so the accepted second press must not have added a message.
    EXPECT_EQ(answers.texts, (std::vector<std::string>{"Closed cylindrical frame must have at least two angle "
                                                       "increments (excluding 0 start angle)"}));
    // The member keeps the text as it was typed, with 4@90 not expanded.
    EXPECT_EQ(dlg.m_strAngleList, "0, 4@90");
}

TEST(GenerateDialogsWx, BrickDeltasFollowTheFirstAndQuantityZeroIsRefused)
{
    Answers answers;
    CGenerateBricksByNodesDlg dlg;
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.GetTitle(), "Generate Bricks by Nodes");
        auto* first = dynamic_cast<wxTextCtrl*>(dlg.Control(kyGenerateByNodesForm::DeltaControl(1)));
        ASSERT_NE(first, nullptr);
        first->SetValue("3"); // as typed: the control's own change event
        // Only the first delta was set; the other seven fields get their 3 from the dialog's
        // answer to that change.
        const kyFormTexts texts = dlg.ReadControls();
        for (int i = 1; i <= 8; ++i)
            EXPECT_EQ(texts.at(kyGenerateByNodesForm::DeltaControl(i)), "3") << i;
        // The map names one field, and the others keep their text: the deltas are still 3 when OK
        // accepts the form.
        dlg.WriteControls({{FieldId(dlg, "Quantities"), "0"}});
        EXPECT_FALSE(dlg.PressOK());
        dlg.WriteControls({{FieldId(dlg, "Quantities"), "2"}});
        EXPECT_TRUE(dlg.PressOK());
    });
    EXPECT_EQ(result, kyIDOK);
    EXPECT_EQ(answers.texts.size(), 1u);
    // DeltaControl counts nodes from 1 but the array counts from 0, so index 7 is the eighth node.
    EXPECT_EQ(dlg.m_nNodeDelta[7], 3);
    EXPECT_EQ(dlg.m_nQuantities, 2);
}

TEST(GenerateDialogsWx, FrameDialogInGridModeShowsNoSupports)
{
    CGenerateFrameDlg dlg;
    // The mode has to be set before the run, because the title and the set of controls depend on
    // it.
    dlg.m_bGenerateGrids = 1;
    dlg.m_strXList = "3@4";
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.GetTitle(), "Generate Grids");
        const kyFormTexts texts = dlg.ReadControls();
        EXPECT_EQ(texts.at(FieldId(dlg, "X Direction")), "3@4");
        for (const auto& [id, text] : texts)
            EXPECT_NE(dlg.Control(id), nullptr);
        // Describe() still lists the five fields that this mode leaves out of ReadControls(), so
        // the two must not be taken as the same set.
        EXPECT_EQ(texts.size(), dlg.Describe().fields.size() - 5) << "three lists, point, angle, axis: no supports";
        kyWxDialogTesting::Screenshot("generate-grids");
        EXPECT_TRUE(dlg.PressOK());
    });
    EXPECT_EQ(result, kyIDOK);
}
