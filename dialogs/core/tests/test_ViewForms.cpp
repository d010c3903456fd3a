// The model view's option dialogs: the vertical axis follows the model and the profile, the zoom object's
// type list shows the type asked for, the third point is read in its exchange order.
#include <gtest/gtest.h>

#include "dialogs/core/forms/kyViewForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "fem/model/CkyStruct.h"
#include "tools/kvsHost.h"

namespace {

// Starts from the form's own texts and lays the changes over them, so fields a test does not name
// keep their current entries, as an untouched control would.
bool Apply(kyFormModel& form, kyScriptedDialogPort& port, const kyFormTexts& changes)
{
    kyFormTexts texts = form.Texts();
    for (const auto& [id, text] : changes)
        texts[id] = text;
    return form.Apply(texts, port);
}

} // namespace

TEST(ViewForms, TheVerticalAxisFollowsTheModelAndIsKeptWhenAsked)
{
    kyRecordingHost host;
    CkyStruct model(kyNoFileInput);
    model.m_bZVertical = 1;
    kyVerticalAxisForm form;
    form.Load(model);
    EXPECT_EQ(form.Texts().at(1435), "1") << "opens with the Z choice";
    kyScriptedDialogPort port;
    // Apply reads the texts into the form, and Store then takes them to the model and, with 1437
    // ticked, to the profile.
    ASSERT_TRUE(Apply(form, port, {{1435, "0"}}));
    form.Store(model, host);
    EXPECT_EQ(model.m_bZVertical, 0);
    // -1 is the fallback given to the call, so getting it back means that no entry was written.
    EXPECT_EQ(host.GetProfileInt("Preferences", "bUseZAsVertical", -1), -1) << "not kept unless asked";
    ASSERT_TRUE(Apply(form, port, {{1435, "1"}, {1437, "1"}}));
    form.Store(model, host);
    EXPECT_EQ(model.m_bZVertical, 1);
    EXPECT_EQ(host.GetProfileInt("Preferences", "bUseZAsVertical", -1), 1);
}

TEST(ViewForms, ZoomObjectShowsTheTypeAskedForAndWantsAWholeNumber)
{
    kyZoomObjectForm form;
    form.m_nObjectType = 2;
    const kyFormDesc d = form.Describe();
    EXPECT_EQ(d.caption, "Zoom Object");
    ASSERT_EQ(d.fields[0].items, (std::vector<std::string>{"Node", "Member", "Shell", "Brick"}));
    // The list's text is an index into the items, so type 2 must point at the third one.
    EXPECT_EQ(d.fields[0].items[std::stoi(form.Texts().at(1269))], "Shell");
    kyScriptedDialogPort port;
    EXPECT_FALSE(Apply(form, port, {{1272, "twelve"}}));
    ASSERT_FALSE(port.focused.empty());
    EXPECT_EQ(port.focused.back(), 1272);
    EXPECT_FALSE(port.LastMessage().empty());
    ASSERT_TRUE(Apply(form, port, {{1269, "1"}, {1272, "12"}}));
    EXPECT_EQ(form.m_nObjectType, 1);
    EXPECT_EQ(form.m_nId, 12);
}

TEST(ViewForms, TheThirdPointIsReadYThenZThenXInTheModelsLengthUnit)
{
    kyUnit unit;
    unit.unitIndex[UC_LENGTH] = 1; // ft
    kyThreePointMemberOrientationForm form;
    form.m_pUnit = &unit;
    const kyFormDesc d = form.Describe();
    EXPECT_EQ(d.caption, "3-Point Member Orientation");
    EXPECT_EQ(d.okLabel, "Apply to Selected Members");
    // Counted so that the unit check cannot pass on a form without Real fields.
    int edits = 0;
    for (const kyFormField& f : d.fields) {
        if (f.kind == kyFieldKind::Real) {
            EXPECT_EQ(f.unit, "ft");
            ++edits;
        }
        if (f.kind == kyFieldKind::Button) {
            EXPECT_EQ(f.endCode, kyThreePointMemberOrientationForm::kPickPoint);
        }
    }
    EXPECT_EQ(edits, 3);
    // Two bad entries: the one read first (Y) is the one reported.
    kyScriptedDialogPort port;
    // X has the lower id, yet the focus goes to Y, so the order of reading decides and not the
    // order of ids.
    EXPECT_FALSE(Apply(form, port, {{3232, "x"}, {3233, "y"}}));
    EXPECT_EQ(port.focused.back(), 3233);
    ASSERT_TRUE(Apply(form, port, {{3232, "1.5"}, {3233, "-2"}, {3235, "30"}}));
    // Numbers are kept as typed in the unit shown: 1.5 ft is stored as 1.5.
    EXPECT_EQ(form.m_dX, 1.5);
    EXPECT_EQ(form.m_dY, -2.0);
    EXPECT_EQ(form.m_dZ, 30.0);
}
