// The small concrete dialogs: ranges, the Use boxes that follow an edit, and the refusals of OK.
#include <gtest/gtest.h>

#include "dialogs/core/forms/kyConcreteForms.h"

namespace {

// The texts the dialog shows after Init, changed by `edit`, then pressed OK.
template <typename Form, typename Edit> bool Press(Form& form, kyScriptedDialogPort& port, Edit edit)
{
    // Init comes first, so that the texts are those of a dialog already on screen. The edits go
    // into a copy, and Apply checks it and writes the form's fields.
    form.Init(port);
    kyFormTexts texts = form.Texts();
    edit(texts);
    return form.Apply(texts, port);
}

// The result points into the description, so the caller must keep that object alive while using
// it. It is null when no field has the id.
const kyFormField* FieldOf(const kyFormDesc& d, int id)
{
    for (const kyFormField& f : d.fields)
        if (f.controlId == id)
            return &f;
    return nullptr;
}

} // namespace

TEST(ConcreteForms, DesignOptionsRangesAndChecks)
{
    const std::vector<kyLoadComb> one(1);
    struct Case {
        const char* name;
        int id;
        const char* text;
        const std::vector<kyLoadComb>* combs;
        const char* refusal; // empty: accepted
    };
    // Angle steps must lie between 4 and 1600 and divide by 4: 6 is in range but no multiple, and
    // 1604 is a multiple but out of range. The minimum ratio is typed in percent, so 8 equals the
    // stored maximum of 0.08 and is refused, since it must be less.
    const Case cases[] = {
        {"angle steps 4", 3195, "4", &one, ""},
        {"angle steps 1600", 3195, "1600", &one, ""},
        {"angle steps 6", 3195, "6", &one, "Angle steps must be multiple of 4"},
        {"angle steps 1604", 3195, "1604", &one, "Please enter an integer between 4 and 1600."},
        {"neutral axis steps 10", 3193, "10", &one, ""},
        {"min ratio above max", 3189, "8", &one, "The minimum reinforcement ratio must be less than the maximum."},
        {"no combinations", 3195, "16", nullptr, "Invalid sustained load combination"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyScriptedDialogPort port;
        kyConcreteDesignOptionsForm f;
        f.m_pLoadCombinations = c.combs;
        // Without combinations there is no valid position, hence -1, and OK refuses whatever else
        // was entered.
        f.m_nSustainedComb = c.combs ? 0 : -1;
        f.m_dMinRatio = 0.01, f.m_dMaxRatio = 0.08;
        f.m_nNeutralAxisSteps = 50, f.m_nAngleSteps = 16, f.m_nAxialSteps = 20;
        const bool accepted = Press(f, port, [&](kyFormTexts& t) { t[c.id] = c.text; });
        EXPECT_EQ(accepted, *c.refusal == 0);
        if (*c.refusal)
            EXPECT_EQ(port.LastMessage().rfind(c.refusal, 0), 0u) << port.LastMessage();
        else
            EXPECT_DOUBLE_EQ(f.m_dMaxRatio, 0.08);
    }
}

TEST(ConcreteForms, AssignPlateNeedsAUseBoxAndEditsTickTheirs)
{
    kyScriptedDialogPort port;
    kyAssignConcretePlateForm f;
    const kyFormDesc d = f.Describe();
    kyFormTexts texts = f.Texts();
    // Calls the field's action directly, as the dialog does after an edit. It ticks the matching
    // Use box in the texts, and the criteria box stays off because nothing touched its field.
    FieldOf(d, kyIDC_RC_CRACKING)->action(texts, port);
    FieldOf(d, kyIDC_RC_EXCLUSION_LIST)->action(texts, port);
    EXPECT_EQ(texts[kyIDC_RC_USE_CRACKING], "1");
    EXPECT_EQ(texts[kyIDC_RC_USE_EXCLUSION], "1");
    EXPECT_EQ(texts[kyIDC_RC_USE_CRITERIA], "0");

    // Press starts from the form's own texts, so the ticks set above, made in a separate copy, are
    // gone and no box is on.
    EXPECT_FALSE(Press(f, port, [](kyFormTexts&) {}));
    EXPECT_EQ(port.LastMessage(), "You must check at least one \"Use\" checkbox for property assignment.");
    // Any factor above 0 up to and including 1 passes, however small. The text is captured by a
    // named copy because a structured binding cannot be captured directly before C++20.
    for (auto [text, accepted] : {std::pair{"0", false}, {"1e-6", true}, {"1", true}})
        EXPECT_EQ(Press(f, port,
                        [text = text](kyFormTexts& t) {
                            t[kyIDC_RC_USE_CRACKING] = "1";
                            t[kyIDC_RC_CRACKING] = text;
                        }),
                  accepted)
            << text;

    kyAssignConcreteBeamForm beam;
    EXPECT_TRUE(beam.CheckSetUses()) << "a beam always takes its criteria";
}

TEST(ConcreteForms, AReportNeedsSomethingToReport)
{
    kyScriptedDialogPort port;
    kyRcReportForm f;
    // The form starts with nothing chosen, so a plain OK is refused; ticking a single option
    // afterwards is enough.
    EXPECT_FALSE(Press(f, port, [](kyFormTexts&) {}));
    EXPECT_EQ(port.LastMessage(), "Invalid concrete report options selected");
    EXPECT_TRUE(Press(f, port, [](kyFormTexts& t) { t[3468] = "1"; }));
}
