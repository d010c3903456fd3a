// Pick-assign: the Assign commands through scripted dialogs, picks at window pixels, and what each assignment
// leaves in the model and sends to the views.
#include <gtest/gtest.h>

#include <functional>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/view/kyPicking.h"
#include "dialogs/core/commands/kyPickAssignCommands.h"
#include "dialogs/core/kyDialogPort.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

namespace M = ViewMouseMode;

using RecordingFrame = kyFakeFrame;

// Opens the form as the dialog does, lets the script type into it and presses OK (or Cancel).
struct ScriptedAssign : kyPickAssignHost {
    std::function<void(kyFormModel&, kyFormTexts&)> edit;
    kyFormTexts shown; // the controls as the last opening showed them
    kyScriptedDialogPort port;
    bool cancel = false;

    // Each call works on the form it is given. Init runs first because it adjusts the form to the
    // document, so the texts read after it are what a user would see. They are copied to shown
    // before the script edits them, so shown holds the opening state and not what was typed.
    // Cancel returns before Apply, so typed texts do not reach the form.
    int ShowAssignForm(int, kyFormModel& f) override
    {
        f.Init(port);
        kyFormTexts texts = f.Texts();
        shown = texts;
        if (edit)
            edit(f, texts);
        if (cancel)
            return kyIDCANCEL;
        // An entry the form refuses comes back as kyIDCANCEL, just like a cancelled dialog.
        // Command then fails its assertion instead of letting the test go on with values that were
        // not taken.
        return f.Apply(texts, port) ? kyIDOK : kyIDCANCEL;
    }
};

// A unit square 100 pixels a side: nodes 1 (100, 100), 2 (200, 100), 3 (200, 200), 4 (100, 200); the model's
// coordinates are its window pixels.
class PickAssign : public ::testing::Test {
protected:
    // Order matters among these members: scoped is built from host, and doc keeps a pointer to
    // frame, so host and frame are declared earlier and outlive their users.
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestFolder folder;
    RecordingFrame frame;
    std::unique_ptr<CMainDoc> doc;
    // Lives as long as the test, so values confirmed in one command are still there for later
    // picks and for the next opening. Tests that skip the dialog fill these forms directly and
    // call the Apply functions.
    kyAssignTemplates templates;
    ScriptedAssign dialogs;
    CViewSetting view;

    // The model has two load cases, so the valid case indices are 0 and 1. The modified flag is
    // cleared last; otherwise building the model could hide whether a command marked the document.
    void SetUp() override
    {
        host.userData = folder.path() / "user";
        doc = std::make_unique<CMainDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        doc->SetFrame(&frame);
        CMainDoc& d = *doc;
        d.m_Nodes = {node(1, 100, 100), node(2, 200, 100), node(3, 200, 200), node(4, 100, 200)};
        d.m_Members = {member(1, 1, 2), member(2, 2, 3)};
        d.m_Shell3s = {shell3(1, 1, 2, 3)};
        d.m_Shell4s = {shell4(1, 1, 2, 3, 4)};
        d.m_LoadCases.resize(2);
        d.m_CaseLoads.resize(2);
        d.SetModifiedFlag(false);
    }
    // Works on a copy, so the document keeps its own coordinates. With x and y left alone, a pick
    // at (200, 100) meets node 2 exactly; z is the same for each node.
    std::vector<kyNd> Projected() const
    {
        std::vector<kyNd> p = doc->m_Nodes;
        for (kyNd& n : p)
            n.z = 0.5;
        return p;
    }
    // The command with the script, then its mode entered.
    void Command(int id)
    {
        // The mode is stored after the command has succeeded. A failed ASSERT_TRUE in a helper
        // leaves just the helper, so the test would carry on with the earlier mode_, which is 0 if
        // no command ran before.
        const int mode = AssignModeOfCommand(id);
        ASSERT_TRUE(RunAssignCommand(mode, templates, *doc, view, dialogs));
        mode_ = mode;
    }
    // Clears the selection first, so what gets assigned comes from this pick alone. A click is
    // passed as a rectangle whose two corners coincide, with the drag argument false. The result
    // is the hint of the kinds picked, 0 when nothing was hit.
    int Click(int x, int y)
    {
        doc->SelectAll(0, 0);
        return DispatchPickAssign(mode_, templates, *doc, view, Projected(), false, {x, y, x, y});
    }
    // The same path as Click, but with a real rectangle from press point to release point and the
    // drag argument true.
    int Drag(int x1, int y1, int x2, int y2)
    {
        doc->SelectAll(0, 0);
        return DispatchPickAssign(mode_, templates, *doc, view, Projected(), true, {x1, y1, x2, y2});
    }
    // Sets the selection bit with an or, so other bits in status survive. A number that is not in
    // the list selects nothing and gives no error.
    void Select(std::vector<kyNd>& nodes, int n)
    {
        for (kyNd& r : nodes)
            if (r.number == n)
                r.status |= 1;
    }
    int mode_ = 0;
};

// The seeded support fixes all six directions and carries a displacement of 0.5. Both must vanish,
// which shows that a pick replaces the whole record instead of merging into it.
TEST_F(PickAssign, NodePickedTwiceKeepsOneSupportTheTemplates)
{
    doc->m_Supports = {support(2, "111111", 1, 0.5)};
    dialogs.edit = [](kyFormModel&, kyFormTexts& t) {
        // With this box clear, OK stores the values in the templates and leaves the current
        // selection alone; the assigning is left to the picks that follow.
        t[kyIDC_ASSIGN_SELECTED] = "0";
        // X and Y are the first two of the six flags, so the record reads "110000". The Z
        // displacement typed below is stored at index 2 although Z itself is not fixed.
        t[kyIDC_FIX_X] = t[kyIDC_FIX_Y] = "1";
        t[kyIDC_K_Z] = "-0.25";
    };
    Command(kvsCmd::ID_asupport);
    // Confirmed with the box clear: the selection goes, nothing is assigned yet.
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(frame.hints.back(), -1);
    ASSERT_EQ(doc->m_Supports.size(), 1u);

    frame.hints.clear();
    EXPECT_EQ(Click(200, 100), PickHint::Nodes);
    EXPECT_EQ(Click(200, 100), PickHint::Nodes);
    ASSERT_EQ(doc->m_Supports.size(), 1u);
    EXPECT_EQ(doc->m_Supports[0].number, 2);
    EXPECT_EQ(doc->m_Supports[0].dofFlags, "110000");
    EXPECT_DOUBLE_EQ(doc->m_Supports[0].displacement[1], 0.0);
    EXPECT_DOUBLE_EQ(doc->m_Supports[0].displacement[2], -0.25);
    // Each pick sends its own notification, even the second one, which leaves the record as it
    // was.
    EXPECT_EQ(frame.hints, (std::vector<int>{0x801, 0x801}));
    // The pick selects the node in order to assign to it, and the assignment unselects it again.
    EXPECT_EQ(doc->m_Nodes[1].status & 1, 0);

    // A click on nothing picks nothing and edits nothing.
    frame.hints.clear();
    // The square ends at y = 200, so this point is 200 pixels below its lowest nodes.
    EXPECT_EQ(Click(150, 400), 0);
    EXPECT_TRUE(frame.hints.empty());
}

TEST_F(PickAssign, MemberPickedTwiceGetsTwoSetsOfPointLoads)
{
    dialogs.edit = [](kyFormModel&, kyFormTexts& t) {
        // The case is given as an index from 0, so "1" means the second case. Confirming also
        // makes it the document's current case, before any pick.
        t[kyIDC_ASSIGN_SELECTED] = "0";
        t[kyIDC_LOAD_CASE] = "1";
        t[kyIDC_LOAD_VALUE] = "-2";
        // Three spacings of 0.25 are added up to distances 0.25, 0.5 and 0.75, one load for each.
        t[kyIDC_POINT_DISTANCE] = "3@0.25";
    };
    Command(kvsCmd::ID_apointload);
    EXPECT_EQ(doc->m_nCurrentLoadCase, 1);
    frame.hints.clear();
    // The point is halfway between nodes 1 and 2, away from both, so the click finds member 1.
    // Point loads are appended, unlike supports: two picks of three loads leave six.
    EXPECT_EQ(Click(150, 100), PickHint::Members);
    EXPECT_EQ(Click(150, 100), PickHint::Members);
    const std::vector<kyPtLoad>& loads = doc->m_CaseLoads[1].ptLoads;
    ASSERT_EQ(loads.size(), 6u);
    double sum = 0.0;
    for (const kyPtLoad& l : loads) {
        EXPECT_EQ(l.number, 1);
        EXPECT_DOUBLE_EQ(l.value, -2.0);
        sum += l.distance;
    }
    // Twice the quarter points 0.25, 0.5, 0.75.
    EXPECT_DOUBLE_EQ(sum, 3.0);
    EXPECT_TRUE(doc->m_CaseLoads[0].ptLoads.empty());
    EXPECT_EQ(frame.hints, (std::vector<int>{0x42, 0x42}));
}

// The fixture has cases 0 and 1, so index 5 is out of range. The function gives up before it
// touches the selection: the node stays selected and the views hear nothing.
TEST_F(PickAssign, LoadOnANonexistentCaseDoesNothing)
{
    templates.nodalLoads.m_nLoadCase = 5;
    templates.nodalLoads.m_dValue = 1.0;
    doc->m_Nodes[0].status |= 1;
    ApplyNodalLoadsToSelection(templates.nodalLoads, *doc);
    EXPECT_TRUE(frame.hints.empty());
    EXPECT_EQ(doc->m_Nodes[0].status & 1, 1);
}

TEST_F(PickAssign, MassesTakeMassForTranslationsAndInertiaForRotations)
{
    kyAssignNodalMassForm& m = templates.masses;
    // Two ticked boxes give two records per node: direction 0 with the mass and direction 5 with
    // the inertia. Two selected nodes therefore make four records.
    m.m_bX = m.m_bOZ = 1;
    m.m_dMass = 3.0;
    m.m_dInertia = 7.0;
    // Node 4 is selected before node 1 on purpose: the records must follow the node numbers, 1, 1,
    // 4, 4, and not the order of selection.
    Select(doc->m_Nodes, 4);
    Select(doc->m_Nodes, 1);
    ApplyNodalMassesToSelection(m, *doc);
    ASSERT_EQ(doc->m_Masses.size(), 4u);
    const int nodes[4] = {1, 1, 4, 4};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(doc->m_Masses[i].number, nodes[i]);
        const bool mass = doc->m_Masses[i].direction == 0;
        // Either order of the two directions within a node is accepted; what is fixed is which
        // value goes with which direction.
        EXPECT_TRUE(mass || doc->m_Masses[i].direction == 5);
        EXPECT_DOUBLE_EQ(doc->m_Masses[i].value, mass ? 3.0 : 7.0);
    }
}

TEST_F(PickAssign, ReleasesReplaceTheOldRecordAndEmptyOnesGo)
{
    kyAssignMemberPropertiesForm& p = templates.members;
    // Member 1 starts with a torsion release at its start. After the major axis assignment it
    // holds "000001" at both ends, so the torsion flag is gone: the new record takes the place of
    // the old one. Member 2 is not selected and keeps its own.
    doc->m_Releases = {release(1, "000100", "000000"), release(2, "000010", "000010")};
    p.m_bUseMajorRelease = 1;
    // Choice 3 releases both ends.
    p.m_nMajorRelease = 3;
    doc->m_Members[0].status |= 1;
    ApplyMemberPropertiesToSelection(p, *doc);
    ASSERT_EQ(doc->m_Releases.size(), 2u);
    EXPECT_EQ(doc->m_Releases[0].number, 1);
    EXPECT_EQ(doc->m_Releases[0].end1_Flag, "000001");
    EXPECT_EQ(doc->m_Releases[0].end2_Flag, "000001");
    EXPECT_EQ(doc->m_Releases[1].end1_Flag, "000010");
    EXPECT_EQ(frame.hints.back(), 0x4434C3);
    EXPECT_EQ(doc->m_Members[0].status & 1, 0);

    // Only the minor axis "Use" with no release: member 2's release releases nothing and goes.
    p.m_bUseMajorRelease = 0;
    p.m_bUseMinorRelease = 1;
    p.m_nMinorRelease = 0;
    // The first call unselected member 1, so this one reaches member 2 alone and member 1's
    // release must survive.
    doc->m_Members[1].status |= 1;
    ApplyMemberPropertiesToSelection(p, *doc);
    ASSERT_EQ(doc->m_Releases.size(), 1u);
    EXPECT_EQ(doc->m_Releases[0].number, 1);
}

TEST_F(PickAssign, MemberPropertiesTakeOnlyWhatIsUsed)
{
    doc->m_Materials = {kyMat(4), kyMat(9)};
    doc->m_Sections = {kySect(3)};
    kyAssignMemberPropertiesForm& p = templates.members;
    p.m_bUseMaterial = 1;
    // The form holds a position in the material list, not a material number. Position 1 is the
    // second entry, so the member receives number 9.
    p.m_nMaterial = 1;
    p.m_nSection = 0; // not used
    p.m_bUseAngle = 1;
    p.m_dAngle = 90.0;
    p.m_bUseActivation = 1;
    p.m_nActivation = 1;
    doc->m_Members[1].status |= 1;
    // Section position 0 would have written number 3. Keeping the earlier value shows that a
    // choice without its "Use" box is ignored.
    const int section = doc->m_Members[1].sect;
    ApplyMemberPropertiesToSelection(p, *doc);
    const kyBm& b = doc->m_Members[1];
    EXPECT_EQ(b.mat, 9);
    EXPECT_EQ(b.sect, section);
    // The factor is a rounded pi/180 and has to be repeated here: 90 degrees gives 1.57079637,
    // which EXPECT_DOUBLE_EQ tells apart from an exact pi/2.
    EXPECT_DOUBLE_EQ(b.angle, 90.0 * 0.017453293);
    EXPECT_EQ(b.inactive, 1);
    EXPECT_EQ(doc->m_Members[0].mat, 1);
}

TEST_F(PickAssign, RectangleInDeleteModeNeverTakesShell3s)
{
    // The deletion mode's mask decides which kinds a pick may select. PickForAssign just marks the
    // selection and returns the hint; nothing is deleted here.
    const int mask = PickAssignMask(M::AssignDeletion);
    // The rectangle encloses the whole square, so the shell3 lies inside it as well and is left
    // out because of its kind, not its place.
    const int hint = PickForAssign(*doc, Projected(), true, {50, 50, 250, 250}, mask);
    EXPECT_EQ(hint, PickHint::Nodes | PickHint::Members | PickHint::Shell4s);
    EXPECT_EQ(doc->m_Shell3s[0].status & 1, 0);
    EXPECT_EQ(doc->m_Shell4s[0].status & 1, 1);
    // A small drag is a click: the node at the press point only.
    doc->SelectAll(0, 0);
    // The drag covers 10 pixels each way. Member 1 also starts at the press point, yet the node is
    // taken and the member is not.
    EXPECT_EQ(PickForAssign(*doc, Projected(), true, {100, 100, 110, 110}, mask), PickHint::Nodes);
    EXPECT_EQ(doc->m_Members[0].status & 1, 0);
}

TEST_F(PickAssign, SpringsOnShellsGoToBothShellKinds)
{
    kyAssignSpringForm& s = templates.springs;
    s.m_nSpringKind = kySPRING_KIND_SHELLS;
    // Type 1 in Z writes a 1 as the third flag, and the stiffness goes to K[2]. The value given
    // for KOX must not reach K[3] of a shell spring.
    s.m_dKZ = 50.0;
    s.m_dKOX = 9.0; // line and surface springs have none
    s.m_nTypeZ = 1;
    doc->m_Shell3s[0].status |= 1;
    doc->m_Shell4s[0].status |= 1;
    ApplySpringsToSelection(s, *doc);
    ASSERT_EQ(doc->m_Shell3Springs.size(), 1u);
    ASSERT_EQ(doc->m_Shell4Springs.size(), 1u);
    EXPECT_EQ(doc->m_Shell4Springs[0].dofFlags, "001000");
    EXPECT_DOUBLE_EQ(doc->m_Shell4Springs[0].K[2], 50.0);
    EXPECT_DOUBLE_EQ(doc->m_Shell4Springs[0].K[3], 0.0);
    EXPECT_TRUE(doc->m_NodalSprings.empty());
    EXPECT_EQ(frame.hints.back(), 0x200F);
    // A pick in this mode looks for shell4s only. The shell3 above got its spring because it was
    // already selected when the template was applied.
    EXPECT_EQ(PickAssignMask(M::AssignSprings, kySPRING_KIND_SHELLS), PickMask::Shell4s);
}

TEST_F(PickAssign, ConcreteAssignmentsIgnoreBadCrackingFactorsAndMissingCriteria)
{
    doc->m_BmRcCrits = {kyBmRcCrit(1), kyBmRcCrit(2)};
    kyAssignConcreteBeamForm& b = templates.beam;
    // A position in the criteria list again: 1 is the second entry, number 2.
    b.m_nCriteria = 1;
    b.m_bUseCrackingFactor = 1;
    struct Case {
        double factor;
        double expected;
        int hint;
    };
    // The valid factor comes last because the member is not reset between passes: had 0.35 been
    // stored first, the later cases could not expect 1.0. A factor of 0 or 1.5 is dropped, but the
    // class and the criteria are still assigned.
    const Case cases[] = {{0.0, 1.0, 0x2040002}, {1.5, 1.0, 0x2040002}, {0.35, 0.35, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        doc->m_Members[0].status |= 1;
        b.m_dCrackingFactor = c.factor;
        ApplyConcreteBeamDesignToSelection(b, *doc);
        EXPECT_EQ(doc->m_Members[0].rcClass, "B");
        EXPECT_EQ(doc->m_Members[0].rcCriteria, 2);
        EXPECT_DOUBLE_EQ(doc->m_Members[0].cracking, c.expected);
        EXPECT_EQ(frame.hints.back(), c.hint);
    }
    // No beam criteria: nothing at all.
    doc->m_BmRcCrits.clear();
    frame.hints.clear();
    doc->m_Members[1].status |= 1;
    // Without criteria the function returns before doing anything, so the member keeps class "C"
    // even though it is selected and the template is filled in.
    ApplyConcreteBeamDesignToSelection(b, *doc);
    EXPECT_EQ(doc->m_Members[1].rcClass, "C");
    EXPECT_TRUE(frame.hints.empty());
}

TEST_F(PickAssign, ReopeningShowsTheLastValuesAndAClampedMaterial)
{
    doc->m_Materials = {kyMat(1), kyMat(2), kyMat(3)};
    dialogs.edit = [](kyFormModel&, kyFormTexts& t) {
        t[kyIDC_AS_MATERIAL] = "2";
        t[kyIDC_USE_MATERIAL] = "1";
        t[kyIDC_AS_ANGLE] = "30";
        t[kyIDC_ASSIGN_SELECTED_PROPERTIES] = "0";
    };
    Command(kvsCmd::ID_amember);
    // From here on the dialog is opened and cancelled untouched. What it shows must come from the
    // values confirmed by the command before.
    dialogs.edit = nullptr;
    dialogs.cancel = true;
    EXPECT_FALSE(RunAssignCommand(M::AssignMemberProperties, templates, *doc, view, dialogs));
    EXPECT_EQ(dialogs.shown[kyIDC_AS_MATERIAL], "2");
    EXPECT_EQ(dialogs.shown[kyIDC_USE_MATERIAL], "1");
    EXPECT_EQ(dialogs.shown[kyIDC_AS_ANGLE], "30");
    EXPECT_EQ(dialogs.shown[kyIDC_ASSIGN_SELECTED_PROPERTIES], "0");
    // Materials deleted since: the first one.
    doc->m_Materials.resize(1);
    // The stored position 2 now points past a list of one, and Init brings it back to 0 before the
    // controls are read. The dialog is still cancelled, so the result is not checked.
    RunAssignCommand(M::AssignMemberProperties, templates, *doc, view, dialogs);
    EXPECT_EQ(dialogs.shown[kyIDC_AS_MATERIAL], "0");
}

TEST_F(PickAssign, MemberPropertiesRefuseNoUseAndBadOffsets)
{
    struct Case {
        const char* name;
        kyFormTexts typed;
        const char* message; // null: accepted
    };
    // A ticked offset has to be greater than zero, so 0 is refused as well as -1. With just the
    // angle ticked, the offset texts are not held against the form.
    const Case cases[] = {
        {"no use box", {}, "You must check at least one \"Use\" checkbox for property assignment."},
        {"start offset 0",
         {{kyIDC_USE_START_OFFSET, "1"}, {kyIDC_AS_START_OFFSET, "0"}},
         "Invalid start offset length is specified."},
        {"end offset -1",
         {{kyIDC_USE_END_OFFSET, "1"}, {kyIDC_AS_END_OFFSET, "-1"}},
         "Invalid end offset length is specified."},
        {"angle only", {{kyIDC_USE_ANGLE, "1"}}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new form for each case, so a box ticked in one does not count as a "Use" box in the
        // next.
        kyAssignMemberPropertiesForm f;
        kyScriptedDialogPort port;
        kyFormTexts texts = f.Texts();
        for (const auto& [id, text] : c.typed)
            texts[id] = text;
        const bool ok = f.Apply(texts, port);
        EXPECT_EQ(ok, c.message == nullptr);
        if (c.message) {
            ASSERT_FALSE(port.messages.empty());
            EXPECT_EQ(port.messages.back().text, c.message);
        }
    }
}

TEST_F(PickAssign, RigidOffsetsSplitTheMemberOnTheRigidLinkSection)
{
    doc->m_Sections = {kySect(1)};
    kyAssignMemberPropertiesForm& p = templates.members;
    p.m_bUseStartOffset = 1;
    p.m_dStartOffset = 20.0;
    doc->m_Members[0].status |= 1; // 100 long, 1 to 2
    ApplyMemberPropertiesToSelection(p, *doc);
    ASSERT_EQ(doc->m_Sections.size(), 2u);
    // The rigid link section is appended to the list, so the last entry gives its number.
    const int link = doc->m_Sections.back().number;
    // The offset of 20 cuts one rigid piece from member 1. The remaining 80 and the untouched
    // member 2 make up the other two.
    int onLink = 0, rest = 0;
    for (const kyBm& b : doc->m_Members)
        if (b.sect == link)
            ++onLink;
        else
            ++rest;
    EXPECT_EQ(onLink, 1);
    EXPECT_EQ(rest, 2);
    // The new node lies a fifth of the way from node 1 to node 2.
    ASSERT_EQ(doc->m_Nodes.size(), 5u);
    EXPECT_DOUBLE_EQ(doc->m_Nodes.back().x, 120.0);
    EXPECT_DOUBLE_EQ(doc->m_Nodes.back().y, 100.0);
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages[0].text.find("'RIGID_LINK'"), std::string::npos);
}

TEST_F(PickAssign, ShellPropertiesReachSelectedShell3sButActivationOnlyShell4s)
{
    doc->m_Materials = {kyMat(1), kyMat(6)};
    doc->m_Thicknesses = {kyThick(1), kyThick(8)};
    kyAssignShellPropertiesForm& p = templates.shells;
    p.m_bUseMaterial = p.m_bUseThickness = p.m_bUseActivation = 1;
    // Position 1 in both lists: material number 6 and thickness number 8.
    p.m_nMaterial = p.m_nThickness = 1;
    p.m_nActivation = 1;
    doc->m_Shell3s[0].status |= 1;
    doc->m_Shell4s[0].status |= 1;
    ApplyShellPropertiesToSelection(p, *doc);
    EXPECT_EQ(doc->m_Shell3s[0].mat, 6);
    EXPECT_EQ(doc->m_Shell3s[0].thickness, 8);
    EXPECT_EQ(doc->m_Shell4s[0].thickness, 8);
    EXPECT_EQ(doc->m_Shell4s[0].inactive, 1);
    EXPECT_EQ(doc->m_Shell4s[0].status & 1, 0);
    EXPECT_EQ(frame.hints.back(), 0x4250C);
}

TEST_F(PickAssign, SteelDesignTakesCriteriaAndExclusionUnderTheirUseBoxes)
{
    doc->m_SteelCrits = {kySteelCrit(1), kySteelCrit(4)};
    kyAssignSteelDesignForm& s = templates.steel;
    // Position 1 gives criteria number 4. The exclusion is set without its own box and must stay 0
    // on the member.
    s.m_nCriteria = 1;
    s.m_bUseCriteria = 1;
    s.m_nExclusion = 1; // not used
    doc->m_Members[1].status |= 1;
    ApplySteelDesignToSelection(s, *doc);
    EXPECT_EQ(doc->m_Members[1].steelCriteria, 4);
    EXPECT_EQ(doc->m_Members[1].steelExcluded, 0);
    EXPECT_EQ(doc->m_Members[0].steelCriteria, 1);
    EXPECT_EQ(doc->m_Members[1].status & 1, 0);
}

TEST(AssignDeleteList, HeadingsTickTheirGroups)
{
    struct Case {
        const char* before;
        int line;
        const char* after;
    };
    // The click has already toggled `line` in `before`.
    const Case cases[] = {
        {"000001000000000000000", 5, "000001110110000000000"}, // 8 untouched
        {"000001111110000000000", 8, "000001111110000000000"}, // 8 ticked: nothing else
        {"000001111010000000000", 8, "000001111010000000000"}, // 8 cleared: 5 stays
        {"000001101110000000000", 7, "000000101110000000000"}, // a member cleared: the heading goes
        {"100000000000000000000", 0, "111110000000000000000"},  {"111010000000000000000", 3, "011010000000000000000"},
        {"000000000001000000000", 11, "000000000001101000000"}, // 13 untouched
        {"011110000000000000000", 0, "011110000000000000000"},  // a heading cleared leaves its group
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        std::string checks = c.before;
        kyAssignDeleteForm::LineClicked(checks, c.line);
        EXPECT_EQ(checks, c.after);
    }
}

TEST(AssignDeleteList, AClickInTheListFollowsTheRuleAndOkKeepsTheChecks)
{
    kyAssignDeleteForm f;
    kyScriptedDialogPort port;
    f.Init(port);
    kyFormTexts texts = f.Texts();
    // Stands in for the list control, which flips the clicked line before Changed is called.
    // Changed then fills in the group in the same text, and Apply copies each character to the
    // m_bDelete entry of the same index.
    texts[kyIDC_DELETE_LIST][5] = '1';
    f.Changed(kyIDC_DELETE_LIST, texts, port);
    EXPECT_EQ(texts[kyIDC_DELETE_LIST], "000001110110000000000");
    ASSERT_TRUE(f.Apply(texts, port));
    EXPECT_EQ(f.m_bDelete[8], 0);
    EXPECT_EQ(f.m_bDelete[9], 1);
}

} // namespace

// The view stays in its pick mode while the model is locked (by the lock command or after a run), so a pick
// there must not edit.
TEST_F(PickAssign, LockedModelTakesNoPickedAssignment)
{
    dialogs.edit = [](kyFormModel&, kyFormTexts& t) {
        t[kyIDC_ASSIGN_SELECTED] = "0";
        t[kyIDC_FIX_X] = "1";
    };
    Command(kvsCmd::ID_asupport);
    // Locked after the command, so the pick mode is already entered. The modified flag and the
    // hints left by the command are cleared too, so the checks below see the picks alone.
    doc->m_bLocked = 1;
    doc->SetModifiedFlag(false);
    frame.hints.clear();
    // Both ways of picking are tried on targets that would be hit in an unlocked model: node 2,
    // then all four nodes.
    Click(200, 100);
    Drag(50, 50, 250, 250);
    EXPECT_TRUE(doc->m_Supports.empty());
    EXPECT_TRUE(frame.hints.empty());
    EXPECT_FALSE(doc->IsModified());
}
