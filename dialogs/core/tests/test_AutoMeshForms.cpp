// The auto-mesh dialogs without a window: each OK check at its limits with its message, the lists that follow
// the chosen region, and what the dialogs hand back.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>

#include "dialogs/core/forms/kyAutoMeshForms.h"
#include "dialogs/core/kyDialogPort.h"

namespace {

// The control that a label names in the form's description.
int IdOf(kyFormModel& form, const std::string& label)
{
    for (const kyFormField& f : form.Describe().fields)
        if (f.label == label)
            return f.controlId;
    // An unknown label is a mistake in the test. Throwing stops it at once, where a default id
    // would put the text into the wrong control.
    throw std::logic_error("no field " + label);
}

// OK pressed over the form's own texts with some of them typed over: the message shown, empty when it passed.
std::string PressOK(kyFormModel& form, const std::map<std::string, std::string>& typed = {})
{
    // Fields that are not typed keep what the form holds, including what an earlier accepted press
    // stored in it, so the order of presses on one form can matter.
    kyFormTexts texts = form.Texts();
    for (const auto& [label, text] : typed)
        texts[IdOf(form, label)] = text;
    kyScriptedDialogPort port;
    // A new port for each press means that the message returned belongs to this press.
    return form.Apply(texts, port) ? std::string() : port.LastMessage();
}

// Runs a button of the form over its texts, as the dialog does.
kyFormTexts PressButton(kyFormModel& form, const std::string& label)
{
    kyFormTexts texts = form.Texts();
    kyScriptedDialogPort port;
    // A label can belong to a field without an action, so the action is tested before it is
    // called. With no match the texts come back unchanged.
    for (const kyFormField& f : form.Describe().fields)
        if (f.label == label && f.action)
            f.action(texts, port);
    return texts;
}

std::string Repeat(const std::string& text, int times)
{
    // Builds by whole strings, so a character of several bytes stays intact; a count of zero gives
    // an empty text.
    std::string all;
    while (times-- > 0)
        all += text;
    return all;
}

// Region 1 "EAST" with curves QL1 (step 2) and QL2, holes 1 "H-A" (on QL2, step 0.5) and 4 "H-B"; region 3
// "WEST", inactive, with trees 2 "T1" (on QL1) and internal points PINT7 and PINT9.
kyMesh TwoRegions()
{
    kyMesh mesh;
    // Curve n joins points n and n + 1, so QL1 and QL2 meet at point 2.
    for (auto [name, n, step] : {std::tuple{"QL1", 1, 2.0}, std::tuple{"QL2", 2, 0.5}}) {
        kyMeshCurve c(n);
        c.label = name, c.type = 1, c.step = step, c.points = {n, n + 1};
        mesh.curves[name] = c;
    }
    kyMeshRegion east(1);
    east.label = "EAST", east.ref = 0.2, east.curves = {"QL1", "QL2"};
    kyMeshHole a(1), b(4);
    a.label = "H-A", a.curves = {"QL2"};
    b.label = "H-B";
    // The numbers 1 and 4 leave a gap on purpose of the checks: place 1 in a list is hole 4, so a
    // mix-up of places and numbers shows. Regions 1 and 3 work the same way.
    east.holes = {{1, a}, {4, b}};
    kyMeshRegion west(3);
    west.label = "WEST", west.inactive = true;
    kyMeshTree t(2);
    t.label = "T1", t.curves = {"QL1"};
    west.trees = {{2, t}};
    for (int n : {7, 9}) {
        kyMeshInternalPoint p(n);
        // The point number sets both values: PINT7 gets step 0.7 and radius 7, PINT9 gets 0.9 and
        // 9.
        p.label = "PINT" + std::to_string(n), p.region = 3, p.step = n / 10.0, p.radius = n;
        west.internalPoints.push_back(p);
    }
    mesh.regions = {{1, east}, {3, west}};
    return mesh;
}

} // namespace

TEST(AutoMeshForms, AddRegionRefusesNameStepAndRefOutsideTheirLimits)
{
    struct Case {
        const char* what;
        std::string name, step, ref, message;
    };
    const std::string refMessage = "REF value must be in the range of [0, 0.35]";
    // The name is measured in characters, so 127 two-byte ones pass although they take 254 bytes.
    // In the last case name, step and REF are all wrong, and the message shows that the name is
    // checked first.
    const Case cases[] = {
        {"127 characters", std::string(127, 'a'), "1", "0", ""},
        {"128 characters", std::string(128, 'a'), "1", "0", "Invalid region name length."},
        {"127 two-byte characters", Repeat("\xC3\xA9", 127), "1", "0", ""}, // a character is not a byte
        {"empty name", "", "1", "0", "Invalid region name length."},
        {"step 0", "R", "0", "0", "Invalid curve step."},
        {"negative step", "R", "-1", "0", "Invalid curve step."},
        {"REF 0.35", "R", "1", "0.35", ""},
        {"REF 0.36", "R", "1", "0.36", refMessage},
        {"REF -0.01", "R", "1", "-0.01", refMessage},
        {"name before step", "", "0", "0.36", "Invalid region name length."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kyMeshAddRegionForm form;
        // Labels are compared exactly, so the space after "REF value:" belongs to the key.
        EXPECT_EQ(PressOK(form, {{"Region Name:", c.name}, {"Curve step:", c.step}, {"REF value: ", c.ref}}),
                  c.message);
    }
}

TEST(AutoMeshForms, AddHoleAndTreeCheckRegionNameAndStepInOrderWithTheirOwnWords)
{
    struct Case {
        bool tree;
        std::map<std::string, std::string> typed;
        std::string message;
    };
    // Region comes before name and name before step: the first case breaks two rules and gets the
    // region's message. The two variants of the form also differ in their labels, "Curve step:"
    // for a hole and "Curve Step:" for a tree.
    const Case cases[] = {
        {false, {{"Region:", "-1"}, {"Hole Name:", ""}}, "Invalid region is selected"},
        {false, {{"Hole Name:", ""}}, "Invalid hole name length."},
        {false, {{"Hole Name:", std::string(128, 'h')}}, "Invalid hole name length."},
        {false, {{"Hole Name:", "H"}, {"Curve step:", "0"}}, "Invalid curve step."},
        {false, {{"Hole Name:", std::string(127, 'h')}, {"Curve step:", "0.1"}}, ""},
        {true, {{"Tree Name:", ""}}, "Invalid tree name length."},
        {true, {{"Tree Name:", "T"}, {"Curve Step:", "0"}}, "Invalid step value."},
        {true, {{"Tree Name:", "T"}}, ""},
    };
    for (const Case& c : cases) {
        kyMeshAddHoleForm form(c.tree);
        // With names in the list the form's initial region is a valid choice, so most cases need
        // not type one.
        form.m_arrRegionNames = {"EAST", "WEST"};
        EXPECT_EQ(PressOK(form, c.typed), c.message);
    }
    // The same form without region names refuses even a good hole name, because there is nothing
    // to choose from.
    kyMeshAddHoleForm noRegion;
    EXPECT_EQ(PressOK(noRegion, {{"Hole Name:", "H"}}), "Invalid region is selected");
}

TEST(AutoMeshForms, InternalPointsTakeZeroStepAndRadiusButNotNegative)
{
    const std::map<std::string, std::string> passes = {{"Step:", "0"}, {"Radius:", "0"}};
    kyMeshAddInternalPointsForm add;
    add.m_arrRegionNames = {"EAST"};
    EXPECT_EQ(PressOK(add, passes), "");
    EXPECT_EQ(PressOK(add, {{"Step:", "-0.1"}}), "Invalid step value.");
    EXPECT_EQ(PressOK(add, {{"Step:", "0"}, {"Radius:", "-1"}}), "Invalid radius value.");

    kyMeshEditInternalPointsForm edit;
    edit.m_mesh = TwoRegions();
    // Place 1 is region 3, "WEST", the one that has internal points.
    edit.m_nRegion = 1;
    edit.m_nPoint = -1;
    EXPECT_EQ(PressOK(edit, passes), "Invalid internal point to edit");
    // Applying to all points lifts the need to choose one, which the press before was refused for.
    EXPECT_EQ(PressOK(edit, {{"Step:", "0"}, {"Apply to all internal points", "1"}}), "");
    EXPECT_EQ(PressOK(edit, {{"Internal Point:", "1"}, {"Step:", "-1"}}), "Invalid internal point step.");
    EXPECT_EQ(PressOK(edit, {{"Internal Point:", "1"}, {"Step:", "0"}, {"Radius:", "-1"}}),
              "Invalid internal point radius.");
}

TEST(AutoMeshForms, EditRegionShowsTheChosenRegionsStepAndRefAndChecksThem)
{
    kyMeshEditRegionForm form;
    form.m_mesh = TwoRegions();
    kyScriptedDialogPort port;
    form.Init(port);
    kyFormTexts texts = form.Texts();
    const int region = IdOf(form, "Region:");
    texts[region] = "0";
    // Changed is what the dialog calls after a choice; it rewrites the step and REF texts to match
    // the region just set in them.
    form.Changed(region, texts, port);
    EXPECT_EQ(texts[IdOf(form, "Curve step:")], "2"); // its first curve's
    EXPECT_EQ(texts[IdOf(form, "REF value: ")], "0.2");
    texts[region] = "1";
    form.Changed(region, texts, port);
    EXPECT_EQ(texts[IdOf(form, "Curve step:")], "") << "a region without curves shows no step";
    EXPECT_EQ(texts[IdOf(form, "REF value: ")], "0");

    EXPECT_EQ(PressOK(form, {{"Curve step:", "0"}}), "Invalid curve step.");
    EXPECT_EQ(PressOK(form, {{"Curve step:", "1"}, {"REF value: ", "0.36"}}),
              "REF value must be in the range of [0, 0.35]");
    EXPECT_EQ(PressOK(form, {{"Curve step:", "1"}, {"REF value: ", "0.35"}}), "");
    // Without a mesh there is no region to edit, so OK refuses before it looks at step or REF.
    kyMeshEditRegionForm empty;
    EXPECT_EQ(PressOK(empty), "Invalid region is selected");
}

TEST(AutoMeshForms, EditHoleAndTreeRefillTheirListFromTheChosenRegion)
{
    kyMeshEditHoleForm hole;
    hole.m_mesh = TwoRegions();
    kyScriptedDialogPort port;
    hole.Init(port);
    kyFormTexts texts = hole.Texts();
    const int items = IdOf(hole, "Hole:"), step = IdOf(hole, "Curve step:");
    EXPECT_EQ(texts[items], "-1") << "nothing chosen at first";
    EXPECT_EQ(PressOK(hole), "Invalid hole to edit");
    texts[IdOf(hole, "Region:")] = "0";
    // Place 0 in EAST is H-A, whose curve QL2 has step 0.5, and that is the step the form must
    // show.
    texts[items] = "0";
    hole.Changed(items, texts, port);
    EXPECT_EQ(texts[step], "0.5");
    texts[IdOf(hole, "Region:")] = "1";
    // A new region refills the list of holes and resets the choice, so a place from the old region
    // cannot point at the wrong hole.
    hole.Changed(IdOf(hole, "Region:"), texts, port);
    EXPECT_TRUE(port.listItems[items].empty()) << "WEST has no holes";
    EXPECT_EQ(texts[items], "-1");
    texts[IdOf(hole, "Region:")] = "0";
    hole.Changed(IdOf(hole, "Region:"), texts, port);
    EXPECT_EQ(port.listItems[items], (std::vector<std::string>{"H-A", "H-B"}));
    EXPECT_EQ(texts[items], "0") << "the first hole is chosen";
    // Runs parallel to the labels: the command finds the hole's number here by the chosen place,
    // so "H-B" at place 1 is hole 4.
    EXPECT_EQ(hole.m_arrItemIds, (std::vector<int>{1, 4}));
    texts[step] = "0";
    EXPECT_FALSE(hole.Apply(texts, port));
    EXPECT_EQ(port.LastMessage(), "Invalid curve step.");

    kyMeshEditTreeForm tree;
    tree.m_mesh = TwoRegions();
    port.itemTexts[IdOf(tree, "Tree:")] = "";
    tree.Init(port);
    texts = tree.Texts();
    texts[IdOf(tree, "Apply to all trees")] = "1";
    tree.Changed(IdOf(tree, "Apply to all trees"), texts, port);
    // The list is locked while the step goes to all trees, but a tree must still be chosen for OK
    // to pass, as the last check shows.
    EXPECT_FALSE(port.IsEnabled(IdOf(tree, "Tree:")));
    EXPECT_EQ(PressOK(tree, {{"Region:", "1"}, {"Apply to all trees", "1"}}), "Invalid tree to edit")
        << "a tree is asked for even when the step goes to all";
}

TEST(AutoMeshForms, DeleteFormsListTheChosenRegionsObjectsAndReturnTheCheckedNumbers)
{
    kyMeshDeleteInternalPointsForm points;
    points.m_mesh = TwoRegions();
    kyScriptedDialogPort port;
    points.Init(port);
    kyFormTexts texts = points.Texts();
    const int list = IdOf(points, "Internal Points"), region = IdOf(points, "Region:");
    EXPECT_EQ(texts[list], "") << "EAST has no internal points";
    texts[region] = "1";
    points.Changed(region, texts, port);
    EXPECT_EQ(port.listItems[list], (std::vector<std::string>{"PINT7", "PINT9"}));
    // A checked list is a text with one digit for each row, 1 for checked. "01" picks the second
    // row, PINT9, and OK turns it into the point's number 9.
    texts[list] = "01";
    ASSERT_TRUE(points.Apply(texts, port));
    EXPECT_EQ(points.m_arrDeleteIds, std::vector<int>{9});

    kyMeshDeleteHoleForm holes;
    holes.m_mesh = TwoRegions();
    holes.Init(port);
    // EAST comes first and has two holes, so "Select All" gives two ones.
    EXPECT_EQ(PressButton(holes, "Select All")[IdOf(holes, "Holes:")], "11");
    EXPECT_EQ(PressOK(holes, {{"Holes:", "11"}}), "");
    EXPECT_EQ(holes.m_arrDeleteIds, (std::vector<int>{1, 4}));

    kyMeshDeleteHoleForm empty;
    // Nothing to delete is not an error here: OK passes and hands back an empty list.
    EXPECT_EQ(PressOK(empty), "");
    EXPECT_TRUE(empty.m_arrDeleteIds.empty());
}

TEST(AutoMeshForms, ActivateChecksTheActiveRegionsAndReturnsTheCheckedOnes)
{
    kyMeshActivateRegionsForm form;
    form.m_mesh = TwoRegions();
    const int list = IdOf(form, "Activated Regions:");
    EXPECT_EQ(form.Texts()[list], "10") << "WEST is inactive";
    // The second digit stands for the second region in the list, whose number is 3; the result
    // holds numbers and not places.
    EXPECT_EQ(PressOK(form, {{"Activated Regions:", "01"}}), "");
    EXPECT_EQ(form.m_setActiveIds, std::set<int>{3});
    EXPECT_EQ(PressButton(form, "Clear All")[list], "00");
    // Leaving no region active is a valid answer, so the empty set is returned without a message.
    EXPECT_EQ(PressOK(form, {{"Activated Regions:", "00"}}), "");
    EXPECT_TRUE(form.m_setActiveIds.empty());
}

TEST(AutoMeshForms, MeshGenerationLimitsPassAtTheirBoundsAndResetToTheDefaults)
{
    struct Case {
        const char* label;
        const char* value;
        std::string message;
    };
    const std::string curves = "Maximum curves per tree must be between [10, 10000]";
    const std::string points = "Maximum points per tree must be between [10, 10000]";
    const std::string nodes = "Maximum mesh nodes must be between [1000, 10000000]";
    // The limits themselves pass: 10 and 10000 curves are accepted, while 9 and 10001 are not. For
    // sub-regions a value as large as 100000 still goes through.
    const Case cases[] = {
        {"Maximum sub-regions:", "9", "Maximum sub-regions must be greater than 10"},
        {"Maximum sub-regions:", "10", ""},
        {"Maximum sub-regions:", "100000", ""},
        {"Maximum curves per tree:", "9", curves},
        {"Maximum curves per tree:", "10", ""},
        {"Maximum curves per tree:", "10000", ""},
        {"Maximum curves per tree:", "10001", curves},
        {"Maximum points per tree:", "9", points},
        {"Maximum points per tree:", "10001", points},
        {"Maximum mesh nodes:", "999", nodes},
        {"Maximum mesh nodes:", "1000", ""},
        {"Maximum mesh nodes:", "10000000", ""},
        {"Maximum mesh nodes:", "10000001", nodes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.label) + c.value);
        kyMeshGenerationForm form;
        // All four values start within their limits, so a message can come from the typed one
        // alone.
        form.m_nMaxSubRegions = 200, form.m_nMaxCurvesPerTree = 150, form.m_nMaxPointsPerTree = 150;
        form.m_nMaxMeshNodes = 1000000;
        EXPECT_EQ(PressOK(form, {{c.label, c.value}}), c.message);
    }
    kyMeshGenerationForm form;
    EXPECT_NE(PressOK(form), "") << "the constructor's zeros are no limits";
    // The button changes the texts and not the form's members; they take the defaults when Apply
    // runs on these texts below.
    const kyFormTexts reset = PressButton(form, "Reset to Default");
    EXPECT_EQ(reset.at(IdOf(form, "Maximum sub-regions:")), "200");
    EXPECT_EQ(reset.at(IdOf(form, "Maximum curves per tree:")), "150");
    EXPECT_EQ(reset.at(IdOf(form, "Maximum points per tree:")), "150");
    EXPECT_EQ(reset.at(IdOf(form, "Maximum mesh nodes:")), "1000000");
    kyScriptedDialogPort port;
    ASSERT_TRUE(form.Apply(reset, port));
    EXPECT_EQ(form.m_nMaxMeshNodes, 1000000);
    // Starts at 0, so a form without a "Generate Mesh" button fails the check for end code 4.
    int generateCode = 0;
    for (const kyFormField& f : form.Describe().fields)
        if (f.label == "Generate Mesh")
            generateCode = f.endCode;
    EXPECT_EQ(generateCode, 4);
}
