/*
 * Drives the entry dialogs for loads, masses, supports, springs, releases and diaphragms without a
 * window. For OK, a test takes the form's own texts, changes some, applies them through a scripted
 * port and compares the refusal message or the values now held in the form. Reactions to a choice
 * or a click are called directly: they rewrite the map of texts in place, or set labels and
 * enabled states on the port. A test therefore has to put the new text into the map before it
 * calls such a handler.
 */
#include <gtest/gtest.h>

#include "dialogs/core/forms/kyBoundaryEntryForms.h"
#include "dialogs/core/forms/kyLoadEntryForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "tools/kyUnit.h"

namespace {

// The form's own texts with some changed, applied as OK does; the message shown, empty on success.
std::string Apply(kyFormModel& form, const kyFormTexts& changes)
{
    // Starting from the form's own texts means that every control not named in changes keeps the
    // form's current value, also when the same form is applied a second time.
    kyFormTexts texts = form.Texts();
    for (const auto& [id, text] : changes)
        texts[id] = text;
    kyScriptedDialogPort port;
    return form.Apply(texts, port) ? std::string() : port.LastMessage();
}

// A port whose window has every control of the form.
kyScriptedDialogPort PortOf(kyFormModel& form)
{
    kyScriptedDialogPort port;
    for (const kyFormField& f : form.Describe().fields) {
        port.itemTexts[f.controlId] = f.label;
        // A unitId of 0 means that the field has no unit label beside it.
        if (f.unitId)
            port.itemTexts[f.unitId] = f.unit;
    }
    // The OK button is not among the form's fields, so it is added by hand; the spring form
    // changes its text.
    port.itemTexts[kyIDC_OK] = "OK";
    return port;
}

} // namespace

TEST(EntryForms, PointLoadDistancesAreIncrementsAlongTheMember)
{
    struct Case {
        const char* distance;
        std::string message;
        std::vector<double> positions;
    };
    const Case cases[] = {
        {"1.2", "Distance must be between 0 and 1.", {}},
        {"-0.1", "Distance must be between 0 and 1.", {}},
        {"0.4", "", {0.4}},
        {"0.6, 0.6", "", {0.6}},
        {"5@0.25", "", {0.25, 0.5, 0.75, 1.0}},
        {"10@0.1", "", {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0}}, // the last sum is 0.9999999999999999
        {"0.2, 0.3", "", {0.2, 0.5}},
        {"1.5, 0.1", "Invalid distance list.", {}},
        {"", "Invalid distance specified.", {}},
        {"abc", "Invalid distance or distance list.", {}},
        {"3@", "Invalid distance or distance list.", {}},
        {"0.5x", "Invalid distance or distance list.", {}},
        {"x@0.25", "Invalid distance or distance list.", {}},
        {" 2@0.25 , 0.25", "", {0.25, 0.5, 0.75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        kyPointLoadForm form;
        // An accepted list must replace this position, not add to it, which the size check below
        // shows.
        form.m_vPositions = {0.9}; // from an earlier OK
        EXPECT_EQ(Apply(form, {{kyIDC_LOAD_VALUE, "-2"}, {kyIDC_POINT_DISTANCE, c.distance}}), c.message);
        if (!c.message.empty())
            continue;
        ASSERT_EQ(form.m_vPositions.size(), c.positions.size());
        for (std::size_t i = 0; i < c.positions.size(); ++i)
            EXPECT_NEAR(form.m_vPositions[i], c.positions[i], 1e-12);
        // The positions are compared with a tolerance, so this separately holds the last one to
        // the end of the member, where a rounded sum could step over it.
        EXPECT_LE(form.m_vPositions.back(), 1.0);
    }
    kyPointLoadForm zero;
    // The load value was left at 0, so the form is refused although the distance is fine.
    EXPECT_EQ(Apply(zero, {{kyIDC_POINT_DISTANCE, "0.5"}}), "Load value must be nonzero.");
}

TEST(EntryForms, LoadValueChecks)
{
    kyLineLoadForm line;
    EXPECT_EQ(Apply(line, {}), "Either start or end load value must be nonzero.");
    // Equal distances are refused too: a line load needs some length.
    EXPECT_EQ(
        Apply(line,
              {{kyIDC_LINE_END_VALUE, "2"}, {kyIDC_LINE_START_DISTANCE, "0.5"}, {kyIDC_LINE_END_DISTANCE, "0.5"}}),
        "End distance must be greater than start distance.");
    kyLineLoadForm outside;
    EXPECT_EQ(Apply(outside, {{kyIDC_LINE_END_VALUE, "2"}, {kyIDC_LINE_START_DISTANCE, "1.5"}}),
              "Please enter a number between 0 and 1.");
    // A fresh form brings the distances back to their defaults. A load that starts at 0 and ends
    // at 2 is accepted, since one nonzero end is enough.
    line = kyLineLoadForm();
    EXPECT_EQ(Apply(line, {{kyIDC_LINE_END_VALUE, "2"}}), "");
    EXPECT_EQ(line.m_dStartValue, 0.0);
    EXPECT_EQ(line.m_dEndValue, 2.0);

    kyFormTexts typed = {{kyIDC_LINE_START_VALUE, "-1.5"}};
    // Typing the start value copies it to the end value, so a uniform load needs one entry only.
    kyLineLoadForm::StartValueEdited(typed);
    EXPECT_EQ(typed[kyIDC_LINE_END_VALUE], "-1.5");

    kyNodalLoadForm nodal;
    kySurfaceLoadForm surface;
    kyAreaLoadForm area;
    for (kyFormModel* f : std::initializer_list<kyFormModel*>{&nodal, &surface, &area})
        EXPECT_EQ(Apply(*f, {}), "Load value must be nonzero.");
    kyThermalLoadForm thermal;
    // This message has no full stop, unlike the others, and the comparison is exact.
    EXPECT_EQ(Apply(thermal, {}), "Temperature increase must be nonzero");
    EXPECT_EQ(Apply(thermal, {{kyIDC_TEMPERATURE, "30"}}), "");
}

TEST(EntryForms, NodalMassNeedsADirectionForWhatIsGiven)
{
    struct Case {
        const char* name;
        kyFormTexts texts;
        std::string message;
    };
    // Mass needs a tick among X, Y and Z, inertia one among OX, OY and OZ, and a tick of one group
    // does not serve the other. With both values 0 the form is refused whatever is ticked.
    const Case cases[] = {
        {"mass without a direction",
         {{kyIDC_MASS, "2"}, {kyIDC_MASS_OY, "1"}},
         "No direction is selected to apply mass."},
        {"nothing", {{kyIDC_MASS_X, "1"}}, "Mass or mass moment of inertia must be nonzero."},
        {"inertia without a direction",
         {{kyIDC_INERTIA, "3"}, {kyIDC_MASS_X, "1"}},
         "No direction is selected to apply mass moment of inertia."},
        {"inertia about OY only", {{kyIDC_INERTIA, "3"}, {kyIDC_MASS_OY, "1"}}, ""},
        {"negative mass", {{kyIDC_MASS, "-1"}, {kyIDC_MASS_X, "1"}}, "Please enter a number between 0 and 1e+20."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyNodalMassForm form;
        EXPECT_EQ(Apply(form, c.texts), c.message);
    }
    kyUnit unit;
    unit.SetMetric();
    kyNodalMassForm form;
    form.m_pUnit = &unit;
    // Mass is force over acceleration, hence force-sec^2/length. Inertia is mass times length
    // squared, which leaves force-sec^2-length.
    EXPECT_EQ(form.MassUnit(), UnitLabel(&unit, UC_FORCE) + "-sec^2/" + UnitLabel(&unit, UC_LENGTH));
    EXPECT_EQ(form.InertiaUnit(), UnitLabel(&unit, UC_FORCE) + "-sec^2-" + UnitLabel(&unit, UC_LENGTH));
}

TEST(EntryForms, CaseListAndUnitLabelFollowTheDirection)
{
    const std::vector<kyLoadCase> cases = {kyLoadCase(1), kyLoadCase(2)};
    std::vector<kyLoadCase> named = cases;
    named[1].label = "Wind";
    kyUnit unit;
    unit.SetMetric();
    kyNodalLoadForm nodal;
    nodal.m_pUnit = &unit;
    // The form is given only the addresses of the list and of the unit, so both must outlive it.
    nodal.m_pLoadCases = &named;
    const kyFormDesc d = nodal.Describe();
    EXPECT_EQ(d.fields[0].items, (std::vector<std::string>{"1: Default", "2: Wind"}));
    kyScriptedDialogPort port;
    port.itemTexts[kyIDC_LOAD_UNIT] = "";
    // Direction 4 is a rotation, so Init alone must already show the moment unit; choosing
    // direction 1 then changes it to force.
    nodal.m_nDirection = 4;
    nodal.Init(port);
    EXPECT_EQ(port.itemTexts[kyIDC_LOAD_UNIT], UnitLabel(&unit, UC_MOMENT));
    nodal.DirectionChosen(port, 1);
    EXPECT_EQ(port.itemTexts[kyIDC_LOAD_UNIT], UnitLabel(&unit, UC_FORCE));

    kyLineLoadForm line;
    line.m_pUnit = &unit;
    line.DirectionChosen(port, 5);
    EXPECT_EQ(port.itemTexts[kyIDC_LOAD_UNIT], UnitLabel(&unit, UC_LINEAR_MOMENT));
}

TEST(EntryForms, AreaLoadInLocalAxesActsAlongZOnly)
{
    // In system 0, the local axes, any direction is turned into 2, which is Z. System 1 leaves the
    // choice alone, and DirectionAllowed below states the same rule.
    kyFormTexts texts = {{kyIDC_DIRECTION, "0"}};
    kyAreaLoadForm::SystemChosen(texts, 0);
    EXPECT_EQ(texts[kyIDC_DIRECTION], "2");
    texts[kyIDC_DIRECTION] = "1";
    kyAreaLoadForm::SystemChosen(texts, 1);
    EXPECT_EQ(texts[kyIDC_DIRECTION], "1");
    EXPECT_FALSE(kyAreaLoadForm::DirectionAllowed(0, 0));
    EXPECT_TRUE(kyAreaLoadForm::DirectionAllowed(0, 2));
    EXPECT_TRUE(kyAreaLoadForm::DirectionAllowed(1, 0));
}

TEST(EntryForms, SupportPresets)
{
    struct Case {
        int preset;
        const char* flags; // X Y Z OX OY OZ
    };
    // In the order of the flags string, so the joined texts can be compared with it directly.
    const int ids[6] = {kyIDC_FIX_X, kyIDC_FIX_Y, kyIDC_FIX_Z, kyIDC_FIX_OX, kyIDC_FIX_OY, kyIDC_FIX_OZ};
    for (const Case& c : {Case{0, "111000"}, Case{1, "111111"}, Case{2, "011000"}}) {
        SCOPED_TRACE(c.preset);
        kySupportForm form;
        kyFormTexts texts = form.Texts();
        // Ticked beforehand to show that a preset also clears ticks: presets 0 and 2 must turn
        // this one off.
        texts[kyIDC_FIX_OZ] = "1";
        texts[kyIDC_K_Y] = "-0.5"; // a settlement typed under Others
        kyScriptedDialogPort port = PortOf(form);
        kySupportForm::FixityChosen(texts, port, c.preset);
        std::string flags;
        for (int id : ids)
            flags += texts[id];
        EXPECT_EQ(flags, c.flags);
        EXPECT_FALSE(port.IsEnabled(kyIDC_FIX_Y));
        EXPECT_FALSE(port.IsEnabled(kyIDC_K_OZ));
        // Others unlocks the twelve inputs and keeps the ticks.
        kySupportForm::FixityChosen(texts, port, 3);
        EXPECT_TRUE(port.IsEnabled(kyIDC_FIX_Y));
        EXPECT_TRUE(port.IsEnabled(kyIDC_K_OZ));
        EXPECT_EQ(texts[kyIDC_FIX_Z], "1");
        ASSERT_EQ(form.Apply(texts, port), true);
        // All three presets hold Y, so 1 is right each time; X differs and is read from the flags.
        EXPECT_EQ(form.m_bY, 1);
        EXPECT_EQ(form.m_bX, c.flags[0] == '1' ? 1 : 0);
        // The -0.5 typed earlier must not survive the preset as a settlement of the support.
        EXPECT_EQ(form.m_dDispY, 0.0);
    }
    kySupportForm none;
    // A value without any tick holds nothing, so it does not make a support.
    EXPECT_EQ(Apply(none, {{kyIDC_K_X, "0.5"}}), "Invalid support is specified");
}

TEST(EntryForms, SpringKindsAndLinearity)
{
    kyUnit unit;
    kySpringForm form;
    form.m_pUnit = &unit;
    kyFormTexts texts = form.Texts();
    // Typed while nodes are the target. Springs along members have no rotational part, so
    // switching to members must set it to 0.
    texts[kyIDC_K_OX] = "7";
    kyScriptedDialogPort port = PortOf(form);
    form.KindChosen(texts, port, kySPRING_KIND_MEMBERS);
    EXPECT_EQ(port.itemTexts[kyIDC_OK], "Apply to Selected Members");
    EXPECT_EQ(port.itemTexts[kyIDC_UNIT_X], UnitLabel(&unit, UC_LINE_TRANSLATIONAL_SPRING));
    EXPECT_EQ(texts[kyIDC_K_OX], "0");
    EXPECT_FALSE(port.IsEnabled(kyIDC_K_OY));
    EXPECT_FALSE(port.IsEnabled(kyIDC_TYPE_OZ));
    form.KindChosen(texts, port, kySPRING_KIND_NODES);
    EXPECT_TRUE(port.IsEnabled(kyIDC_K_OY));
    // Going back to nodes unlocks the rotational inputs but does not bring the 7 back.
    EXPECT_EQ(texts[kyIDC_K_OX], "0");
    EXPECT_EQ(port.itemTexts[kyIDC_UNIT_OX], UnitLabel(&unit, UC_NODAL_ROTATIONAL_SPRING));
    form.KindChosen(texts, port, kySPRING_KIND_SHELLS);
    EXPECT_EQ(port.itemTexts[kyIDC_UNIT_X], UnitLabel(&unit, UC_SURFACE_TRANSLATIONAL_SPRING));

    texts[kyIDC_TYPE_X] = "2";
    // The type chosen for X is copied to the other five lists.
    kySpringForm::XTypeChosen(texts);
    for (int id : {kyIDC_TYPE_Y, kyIDC_TYPE_Z, kyIDC_TYPE_OX, kyIDC_TYPE_OY, kyIDC_TYPE_OZ})
        EXPECT_EQ(texts[id], "2");
    texts[kyIDC_TYPE_Y] = "1"; // another list changes only itself
    texts[kyIDC_SPRING_KIND] = "2";
    ASSERT_TRUE(form.Apply(texts, port));
    EXPECT_EQ(form.m_nTypeX, 2);
    EXPECT_EQ(form.m_nTypeY, 1);
    EXPECT_EQ(form.m_nTypeOZ, 2);
    EXPECT_EQ(form.m_nSpringKind, kySPRING_KIND_SHELLS);
}

TEST(EntryForms, CoupledSpringUpperTriangle)
{
    // The 21 edits on and above the diagonal, in the order of the values.
    std::vector<int> upper;
    for (int r = 0; r < 6; ++r)
        for (int c = r; c < 6; ++c) {
            // The upper triangle is packed row by row: row 0 takes 0 to 5, row 1 takes 6 to 10,
            // and the last term (5, 5) is 20.
            EXPECT_EQ(kyCoupledSpringForm::TermIndex(r, c), static_cast<int>(upper.size()));
            upper.push_back(kyCoupledSpringForm::EditId(r, c));
        }
    // Written out in full, so that EditId is checked against fixed ids and not against its own
    // arithmetic.
    const std::vector<int> expected = {1433, 1434, 1435, 1436, 1437, 1438, 1476, 1477, 1478, 1479, 1480,
                                       1483, 1484, 1485, 1486, 1490, 1491, 1492, 1497, 1498, 1504};
    EXPECT_EQ(upper, expected);

    kyCoupledSpringForm form;
    kyFormTexts texts = form.Texts();
    texts[kyCoupledSpringForm::EditId(0, 1)] = "5"; // Kx_Ky
    // The matrix is symmetric, so an edit above the diagonal is mirrored below it.
    kyCoupledSpringForm::Edited(texts, kyCoupledSpringForm::EditId(0, 1));
    EXPECT_EQ(texts[kyCoupledSpringForm::EditId(1, 0)], "5"); // Ky_Kx
    const kyFormTexts before = texts;
    texts[kyCoupledSpringForm::EditId(1, 0)] = "9"; // typing below the diagonal changes nothing else
    kyCoupledSpringForm::Edited(texts, kyCoupledSpringForm::EditId(1, 0));
    // The typed cell itself differs, so it is taken out of both maps before all the others are
    // compared.
    texts.erase(kyCoupledSpringForm::EditId(1, 0));
    kyFormTexts unchanged = before;
    unchanged.erase(kyCoupledSpringForm::EditId(1, 0));
    EXPECT_EQ(texts, unchanged);
    kyScriptedDialogPort port;
    texts[kyCoupledSpringForm::EditId(1, 0)] = "9";
    ASSERT_TRUE(form.Apply(texts, port));
    // Term (0, 1) has index 1 in the packed values.
    EXPECT_EQ(form.m_dK[1], 5.0);
    double sum = 0.0;
    for (double k : form.m_dK)
        sum += k;
    EXPECT_EQ(sum, 5.0); // the 9 below the diagonal is not read

    kyCoupledSpringForm zeros;
    EXPECT_EQ(Apply(zeros, {}), "You must enter at least one non-zero field.");
    // The first 46 characters reach just to the word Unit; the unit that follows is not compared.
    EXPECT_EQ(form.UnitLegend().substr(0, 46), "Kx_Kx, Kx_Ky, Kx_Kz, Ky_Ky, Ky_Kz, Kz_Kz  Unit");
}

TEST(EntryForms, OnlyOneTorsionEndIsReleased)
{
    kyMomentReleasesForm form;
    kyFormTexts texts = form.Texts();
    kyScriptedDialogPort port = PortOf(form);
    texts[kyIDC_TORSION_END] = "1";
    // Both ends are ticked, as when the start is clicked while the end is on. The end clicked last
    // wins: the other is cleared and locked. A member released in torsion at both ends could spin
    // freely about its own axis.
    texts[kyIDC_TORSION_START] = "1";
    kyMomentReleasesForm::TorsionClicked(texts, port, kyIDC_TORSION_START);
    EXPECT_EQ(texts[kyIDC_TORSION_END], "0");
    EXPECT_FALSE(port.IsEnabled(kyIDC_TORSION_END));
    texts[kyIDC_TORSION_START] = "0";
    kyMomentReleasesForm::TorsionClicked(texts, port, kyIDC_TORSION_START);
    EXPECT_TRUE(port.IsEnabled(kyIDC_TORSION_END));
    EXPECT_EQ(Apply(form, {}), ""); // nothing released is accepted
}

TEST(EntryForms, DiaphragmDialogStartsOnXZ)
{
    kyDiaphragmForm form;
    // Plane 2 is set so that Init has something to reset: the dialog goes back to plane 0 whatever
    // the form held.
    form.m_nPlane = 2;
    form.m_bGeneric = 1;
    kyScriptedDialogPort port = PortOf(form);
    form.Init(port);
    EXPECT_EQ(form.m_nPlane, 0);
    // A generic diaphragm has no plane to choose, so Init locks the list; choosing kind 0 unlocks
    // it.
    EXPECT_FALSE(port.IsEnabled(kyIDC_DIAPHRAGM_PLANE));
    kyDiaphragmForm::KindChosen(port, 0);
    EXPECT_TRUE(port.IsEnabled(kyIDC_DIAPHRAGM_PLANE));
}
