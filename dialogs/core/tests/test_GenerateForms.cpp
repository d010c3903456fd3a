// The structure generators' dialogs as OK runs them: the cylindrical frame's list checks with the relative
// closing test, the ranges of the arc, circle, non-prismatic and by-nodes forms, the copied Node-1 delta and
// the frame form's grid mode.
#include <gtest/gtest.h>

#include <algorithm>

#include "dialogs/core/forms/kyGenerateForms.h"
#include "dialogs/core/kyDialogPort.h"

namespace {

// The form's own texts with some changed by label, applied as OK does; the message shown, empty on success.
std::string Apply(kyFormModel& form, const std::map<std::string, std::string>& changes)
{
    // Tests name fields by the start of their label, which is looked up here to get the control
    // id. The first match wins, so a label must be long enough to be unique.
    const kyFormDesc d = form.Describe();
    kyFormTexts texts = form.Texts();
    for (const auto& [label, text] : changes) {
        const auto it = std::find_if(d.fields.begin(), d.fields.end(),
                                     [&](const kyFormField& f) { return f.label.rfind(label, 0) == 0; });
        // Does not stop the test, so the lookup result is tested again before it is used. A
        // mistyped label is then reported and its text is not applied.
        EXPECT_NE(it, d.fields.end()) << label;
        if (it != d.fields.end())
            texts[it->controlId] = text;
    }
    kyScriptedDialogPort port;
    // An empty result means acceptance, so tests compare a single string for both outcomes.
    return form.Apply(texts, port) ? std::string() : port.LastMessage();
}

const std::string kClosing =
    "Closed cylindrical frame must have at least two angle increments (excluding 0 start angle)";
const std::string kTotal = "Total angle may not be greater than 360 degrees";

} // namespace

// Each row changes both lists at once; where both are bad, the message shows which rule is applied
// first.
TEST(GenerateForms, CylindricalFrameChecksItsListsInOrder)
{
    struct Case {
        const char* radial;
        const char* angles;
        std::string message;
    };
    // For 359.9997 the gap of 0.0003 is below 5e-7 x 719.9997 = 0.00036, so the frame counts as
    // closed and a single increment is too few. At 359.9996 the gap of 0.0004 is larger and the
    // frame stays open. The same margin above 360 separates a closed frame from one whose total is
    // too large.
    const Case cases[] = {
        {"20,10", "0, 4@90", ""},
        {"20,10", "0, 360", kClosing},
        {"20,10", "2@30", ""}, // as if 0, 2@30
        {"20,10", "0", "Invalid angle increment(s)"},
        {"20,10", "", "Invalid angle increment(s)"},
        {"20,10", "0, 0, 30", "Angle increment other than the first may not be 0"},
        {"20,10", "0, -30, 60", "Angle increment may not be negative"},
        {"20,10", "0, 200, 200", kTotal},
        // Relative closing test: 5e-7 of the two values' sum, about 0.00036 degrees.
        {"20,10", "0, 359.9997", kClosing},
        {"20,10", "0, 360.0003", kClosing},
        {"20,10", "0, 359.9996", ""},
        {"20,10", "0, 360.0004", kTotal},
        {"20,10", "0, 100, 259.9997", ""},
        {"", "0, 4@90", "Invalid radial distance list"},
        {"10, -5", "0, 4@90", "Radial distance may not be negative"},
        {"-1", "0, 0", "Radial distance may not be negative"}, // the radial rules come first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.radial) + " / " + c.angles);
        kyGenerateCylindricalFrameForm form;
        EXPECT_EQ(Apply(form, {{"Radial", c.radial}, {"Angle increment", c.angles}}), c.message);
        if (c.message.empty()) {
            // "2@30" is treated as if it began with 0, but that 0 must not appear in the stored
            // text.
            EXPECT_EQ(form.m_strAngleList, c.angles) << "kept as typed";
        }
    }
}

TEST(GenerateForms, CylindricalFrameDefaultsAndLeavesTheHeightsUnchecked)
{
    kyGenerateCylindricalFrameForm form;
    EXPECT_EQ(form.m_nAxis, 0) << "about Global X, unlike the other generators";
    EXPECT_EQ(form.m_bGenerateMembers, 1);
    // The text is neither a number nor positive and is still accepted here: this form does not
    // check the height list.
    EXPECT_EQ(Apply(form, {{"Y direction", "x@y, -3"}}), "");
    // The label depends on this member, so it has to be set before the description is requested.
    form.m_bZVertical = 1;
    const kyFormDesc d = form.Describe();
    EXPECT_TRUE(std::any_of(d.fields.begin(), d.fields.end(), [](const kyFormField& f) {
        return f.label.rfind("Z direction distance list", 0) == 0;
    })) << "the storeys run along the vertical axis and say so";
}

TEST(GenerateForms, RangesOfTheArcCircleAndNonPrismaticForms)
{
    struct Case {
        const char* name;
        // The rows need forms of different types, so each holds a function that makes one and
        // returns it as the common base.
        std::function<std::unique_ptr<kyFormModel>()> make;
        const char* label;
        const char* text;
        bool accepted;
    };
    const auto arc = [] { return std::make_unique<kyGenerateCircularBeamsForm>(); };
    const auto circle = [] { return std::make_unique<kyGenerateShellCircularForm>(); };
    const auto taper = [] { return std::make_unique<kyGenerateNonPrismaticForm>(); };
    // The limits are tested from both sides: 1 and 1000 segments pass for an arc, 0 and 1001 do
    // not. A circle needs at least 4. Length ratios may be 0 or 1 themselves, while a radius or
    // width of 0 is refused.
    const Case cases[] = {
        {"arc segments 0", arc, "Segments", "0", false},
        {"arc segments 1", arc, "Segments", "1", true},
        {"arc segments 1000", arc, "Segments", "1000", true},
        {"arc segments 1001", arc, "Segments", "1001", false},
        {"arc radius 0", arc, "Radius", "0", false},
        {"circle segments 3", circle, "Segments", "3", false},
        {"circle segments 4", circle, "Segments", "4", true},
        {"circle radius 0", circle, "Radius", "0", false},
        {"ratio 0", taper, "Left length ratio", "0", true},
        {"ratio 1", taper, "Right length ratio", "1", true},
        {"ratio 1.01", taper, "Left length ratio", "1.01", false},
        {"width 0", taper, "Width", "0", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto form = c.make();
        // Only acceptance is compared, not the wording of the message.
        EXPECT_EQ(Apply(*form, {{c.label, c.text}}).empty(), c.accepted);
    }
}

TEST(GenerateForms, ByNodesCopiesTheFirstDeltaAndNeedsAQuantity)
{
    struct Case {
        int nodes;
        const char* caption;
    };
    // The number of nodes alone decides the caption and how many deltas the form has.
    for (const Case c : {Case{2, "Generate Members by Nodes"}, Case{4, "Generate Shells by Nodes"},
                         Case{8, "Generate Bricks by Nodes"}}) {
        SCOPED_TRACE(c.caption);
        kyGenerateByNodesForm form(c.nodes);
        EXPECT_EQ(form.Describe().caption, c.caption);
        kyFormTexts texts = form.Texts();
        kyScriptedDialogPort port;
        // The text is changed first and Changed called after it, as when a user types: the form
        // reads the new value from the texts it is given.
        texts[kyGenerateByNodesForm::DeltaControl(1)] = "3";
        form.Changed(kyGenerateByNodesForm::DeltaControl(1), texts, port);
        for (int i = 2; i <= c.nodes; ++i)
            EXPECT_EQ(texts[kyGenerateByNodesForm::DeltaControl(i)], "3") << i;
        // count() looks without inserting; the index operator would create the entry whose absence
        // is tested.
        EXPECT_EQ(texts.count(kyGenerateByNodesForm::DeltaControl(c.nodes + 1)), 0u) << "no more deltas than nodes";
        // Another delta changed afterwards stays as typed.
        texts[kyGenerateByNodesForm::DeltaControl(2)] = "7";
        // Only the first delta is copied to the others. A change to the second must leave the
        // first at 3.
        form.Changed(kyGenerateByNodesForm::DeltaControl(2), texts, port);
        EXPECT_EQ(texts[kyGenerateByNodesForm::DeltaControl(1)], "3");
        ASSERT_TRUE(form.Apply(texts, port));
        // Controls are counted from 1 but the stored deltas from 0, so control 1 fills element 0.
        EXPECT_EQ(form.m_nNodeDelta[0], 3);
        EXPECT_EQ(form.m_nNodeDelta[1], 7);
    }
    kyGenerateByNodesForm bricks(8);
    // The refused 0 leaves the form usable, and the same form then accepts 1, the smallest
    // quantity.
    EXPECT_NE(Apply(bricks, {{"Quantities", "0"}}), "");
    EXPECT_EQ(Apply(bricks, {{"Quantities", "1"}}), "");
}

TEST(GenerateForms, FrameFormInGridModeHasNoSupports)
{
    kyGenerateFrameForm form;
    // The label has to match in full here, unlike the lookup by its beginning used in Apply.
    const auto hasSupports = [](const kyFormDesc& d) {
        return std::any_of(d.fields.begin(), d.fields.end(),
                           [](const kyFormField& f) { return f.label == "Supports at bottom:"; });
    };
    kyFormDesc d = form.Describe();
    EXPECT_EQ(d.caption, "Generate Rectangular Frame");
    EXPECT_TRUE(hasSupports(d));
    EXPECT_EQ(form.m_nAxis, 2);
    EXPECT_EQ(Apply(form, {{"X Direction", ""}, {"Z Direction", ""}}), "") << "blank lists are valid";
    form.m_bGenerateGrids = 1;
    // A description is a snapshot, so it must be requested again after the mode changes; the old
    // one would still list the supports.
    d = form.Describe();
    EXPECT_EQ(d.caption, "Generate Grids");
    EXPECT_FALSE(hasSupports(d));
}
