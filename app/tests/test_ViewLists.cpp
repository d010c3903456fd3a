// The model view's display lists: which layers compile which lists, the displayed node positions, the
// geometry and boundary builders' rules (frozen, selected, background complement, shadows, rigid links),
// the recovery from a model that names a missing record, the paint pass and the status texts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsLabelTables.h"
#include "app/tests/kyViewTesting.h"
#include "testsupport/app/kyFakeFrame.h"
#include "tools/kvsHost.h"

namespace {

using S = DisplayListSlot;
namespace L = DisplayLayer;

int slot(S s)
{
    return static_cast<int>(s);
}

// A box frame on four columns: base nodes 1-4 at y = 0, top nodes 5-8 at y = 10; four columns, a shell on
// the top, one brick through the whole, supports at the base.
kyTestView frame()
{
    kyTestView t;
    CMainDoc& d = *t.doc;
    d.m_Nodes = {node(1, 0, 0, 0),  node(2, 10, 0, 0),  node(3, 10, 0, 10),  node(4, 0, 0, 10),
                 node(5, 0, 10, 0), node(6, 10, 10, 0), node(7, 10, 10, 10), node(8, 0, 10, 10)};
    d.m_Members = {member(1, 1, 5), member(2, 2, 6), member(3, 3, 7), member(4, 4, 8)};
    d.m_Shell4s = {shell4(1, 5, 6, 7, 8)};
    d.m_Bricks = {brick(1, {1, 2, 3, 4, 5, 6, 7, 8})};
    d.m_Supports = {support(1, "111111"), support(2, "111000"), support(3, "111000"), support(4, "111000")};
    return t;
}

kyRGB rgb(COLORREF c)
{
    return {(c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0};
}

bool same_color(const std::array<double, 4>& a, const kyRGB& b)
{
    return std::fabs(a[0] - b[0]) < 1e-6 && std::fabs(a[1] - b[1]) < 1e-6 && std::fabs(a[2] - b[2]) < 1e-6;
}

COLORREF color(const CMainDoc& d, const char* name)
{
    return d.m_Colors[CMainViewCore::ColorIndex(name)];
}

TEST(ViewLists, EachLayerCompilesItsLists)
{
    const std::set<int> labels = {17, 18, 20, 21, 25, 26, 31, 32, 38};
    // The highlight of the selection follows every change of the elements' lists.
    auto with_highlight = [](std::set<int> slots) {
        for (int s = slot(S::SelectedShellLines); s <= slot(S::SelectedBrickSolids); ++s)
            slots.insert(s);
        return slots;
    };
    struct Case {
        int mask;
        std::set<int> slots;
    };
    const Case cases[] = {
        {L::Nodes, with_highlight({slot(S::Nodes)})},
        {L::Members, with_highlight({slot(S::MemberLines), slot(S::MemberSolids)})},
        {L::Shell3s, {}},
        {L::Shells, with_highlight({slot(S::ShellLines), slot(S::ShellSolids)})},
        {L::Bricks, with_highlight({slot(S::BrickLines), slot(S::BrickSolids)})},
        {L::Selection | L::Shells, with_highlight({})},
        {L::NodalLoads, {slot(S::NodalLoads)}},
        {L::MemberPointLoads, {slot(S::MemberLoads)}},
        {L::MemberLineLoads, {slot(S::MemberLoads)}},
        // The thinned loads wait for the camera's first move.
        {L::SurfaceLoads, {slot(S::SurfaceLoads)}},
        {L::AreaLoads, {slot(S::AreaLoads)}},
        {L::ThermalLoads, {slot(S::ThermalLoads)}},
        {L::Supports, {slot(S::Supports)}},
        {L::Releases, {slot(S::Releases)}},
        {L::Springs, {slot(S::Springs)}},
        {L::Diaphragms, {slot(S::Diaphragms)}},
        {L::Constraints, {slot(S::Constraints)}},
        {L::DrawPath, {slot(S::DrawPath)}},
        {L::GridPoints, {slot(S::GridPoints)}},
        {L::Annotations, labels},
        {L::MemberDiagrams, {slot(S::MemberDiagrams)}},
        {L::Deflection, {slot(S::Deflection)}},
        {L::ResultContours, {slot(S::ResultContours)}},
        {L::UnityCheck, {slot(S::UnityCheck)}},
        // The concrete envelopes are compiled only while they are shown.
        {L::RcEnvelopes, {}},
        {L::RcPlateContours, {}},
        {L::RcColouring, {slot(S::RcColouring)}},
        {L::MeshModel, {slot(S::MeshCurves)}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.mask);
        kyTestView t = frame();
        t.view->BuildDisplayLists(c.mask);
        EXPECT_EQ(t.sink().CompiledSlots(), c.slots);
        EXPECT_EQ(t.window.comboFills, c.mask ? 1 : 0) << "the toolbar box is refilled after a build";
    }
    // Everything: every slot but the reserved ones and the envelopes not shown.
    kyTestView t = frame();
    t.view->BuildDisplayLists(L::All);
    std::set<int> all;
    for (int s = 0; s < kDisplayListCount; ++s)
        if (s != 4 && s != 14 && s != 19 && s != slot(S::RcEnvelopes) && s != slot(S::RcPlateContours) &&
            s != slot(S::SurfaceLoadsMoving))
            all.insert(s);
    EXPECT_EQ(t.sink().CompiledSlots(), all);
    // With the envelopes shown, they are compiled instead of the diagrams and contours.
    t.sink().Reset();
    t.view->m_ViewSetting.m_bRcEnvelopeShown = true;
    t.view->m_ViewSetting.m_bPlateEnvelopeShown = true;
    t.view->BuildDisplayLists(L::Results);
    EXPECT_EQ(t.sink().CompiledSlots(), (std::set<int>{slot(S::Deflection), slot(S::UnityCheck), slot(S::RcEnvelopes),
                                                       slot(S::RcPlateContours), slot(S::RcColouring)}));
}

TEST(ViewLists, AModelWithoutLoadCombinationsCompilesNothing)
{
    kyTestView t = frame();
    t.doc->m_LoadCombs.clear();
    t.view->BuildDisplayLists(L::All);
    EXPECT_TRUE(t.sink().CompiledSlots().empty());
    EXPECT_EQ(t.window.comboFills, 1) << "emptied, not left showing another model's combinations";
}

TEST(ViewLists, RenderingChoosesSolidOrLineListsByTheShrinkFraction)
{
    kyTestView t = frame();
    CViewSetting& v = t.view->m_ViewSetting;
    v.m_bRender = 1;
    v.m_dShellShrink = 0.9;
    v.m_dBrickShrink = 0.0;
    v.m_dMemberShrink = 0.0;
    t.view->BuildDisplayLists(L::Members | L::Shells | L::Bricks);
    EXPECT_EQ(t.sink().Segments(S::MemberLines).size(), 4u);
    EXPECT_TRUE(t.sink().List(S::MemberSolids).empty());
    EXPECT_EQ(t.sink().Calls(S::ShellSolids, kyDrawOp::Quad).size(), 1u);
    EXPECT_TRUE(t.sink().List(S::ShellLines).empty());
    EXPECT_EQ(t.sink().Segments(S::BrickLines).size(), 12u);
    EXPECT_TRUE(t.sink().List(S::BrickSolids).empty());
    // The brick's solid takes its top face first.
    v.m_dBrickShrink = 0.8;
    t.view->BuildDisplayLists(L::Bricks);
    const auto bricks = t.sink().Calls(S::BrickSolids, kyDrawOp::Brick);
    ASSERT_EQ(bricks.size(), 1u);
    EXPECT_EQ(bricks[0].points[0].y, 10.0);
    EXPECT_EQ(bricks[0].points[4].y, 0.0);
    EXPECT_EQ(bricks[0].values[0], 0.8);
}

TEST(ViewLists, FrozenItemsAreAbsentAndSelectedOnesComeLastInTheirColour)
{
    kyTestView t = frame();
    CMainDoc& d = *t.doc;
    d.m_Nodes[1].status = 3; // node 2 selected and frozen
    d.m_Nodes[4].status = 1; // node 5 selected
    d.m_Members[1].status = 2;
    d.m_Members[2].status = 1;
    d.m_Shell4s[0].status = 2;
    d.m_Bricks[0].status = 2;
    // Drawn in the model's lists, as the reference draws them.
    t.view->SetSelectionLayer(false);
    t.view->BuildDisplayLists(L::All);
    const auto nodes = t.sink().Points(S::Nodes);
    ASSERT_EQ(nodes.size(), 7u);
    for (const auto& p : nodes)
        EXPECT_FALSE(p.p.x == 10 && p.p.y == 0 && p.p.z == 0) << "the frozen node 2";
    EXPECT_EQ(nodes.back().p.y, 10.0) << "node 5, selected, last";
    EXPECT_TRUE(same_color(nodes.back().color, rgb(color(d, "Selected-Node"))));
    EXPECT_TRUE(same_color(nodes.front().color, rgb(color(d, "Node"))));
    const auto members = t.sink().Segments(S::MemberLines);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members.back().a.x, 10.0);
    EXPECT_EQ(members.back().a.z, 10.0) << "member 3, selected, last";
    EXPECT_TRUE(same_color(members.back().color, rgb(color(d, "Selected-Member"))));
    for (int s = slot(S::SelectedShellLines); s <= slot(S::SelectedBrickSolids); ++s)
        EXPECT_TRUE(t.sink().List(static_cast<S>(s)).empty()) << s;
    // With the selection a layer of its own: the model's lists in the unselected colours, and over them the
    // selected node 5 and member 3.
    t.view->SetSelectionLayer(true);
    t.view->BuildDisplayLists(L::All);
    const auto plain = t.sink().Points(S::Nodes);
    ASSERT_EQ(plain.size(), 7u);
    for (const auto& p : plain)
        EXPECT_TRUE(same_color(p.color, rgb(color(d, "Node"))));
    for (const auto& m : t.sink().Segments(S::MemberLines))
        EXPECT_TRUE(same_color(m.color, rgb(color(d, "Member"))));
    const auto high = t.sink().Points(S::SelectedNodes);
    ASSERT_EQ(high.size(), 1u);
    EXPECT_EQ(high[0].p.y, 10.0);
    EXPECT_TRUE(same_color(high[0].color, rgb(color(d, "Selected-Node"))));
    const auto over = t.sink().Segments(S::SelectedMemberLines);
    ASSERT_EQ(over.size(), 1u);
    EXPECT_EQ(over[0].a.x, 10.0);
    EXPECT_EQ(over[0].a.z, 10.0);
    EXPECT_TRUE(same_color(over[0].color, rgb(color(d, "Selected-Member"))));
    EXPECT_TRUE(t.sink().Segments(S::ShellLines).empty());
    EXPECT_TRUE(t.sink().Segments(S::BrickLines).empty());
    // The support of the frozen node is not drawn; its restraints stay in the model.
    EXPECT_EQ(t.sink().Calls(S::Supports, kyDrawOp::Support).size(), 3u);
    EXPECT_EQ(d.m_Supports.size(), 4u);
}

TEST(ViewLists, AColourEqualToTheBackgroundIsDrawnInItsComplement)
{
    kyTestView t = frame();
    CMainDoc& d = *t.doc;
    d.m_GridPoints = {node(1, 0, 0), node(2, 5, 0)};
    d.m_Colors[0] = 0x00204060;
    d.m_Colors[CMainViewCore::ColorIndex("Grid")] = 0x00204060;
    d.m_Colors[CMainViewCore::ColorIndex("Node")] = 0x00204060;
    t.view->BuildDisplayLists(L::GridPoints | L::Nodes);
    const kyRGB complement = {0x9F / 255.0, 0xBF / 255.0, 0xDF / 255.0};
    const auto grid = t.sink().Points(S::GridPoints);
    ASSERT_EQ(grid.size(), 2u);
    EXPECT_TRUE(same_color(grid[0].color, complement));
    EXPECT_TRUE(same_color(t.sink().Points(S::Nodes)[0].color, complement));
    // A grid switched off compiles an empty list.
    t.view->m_ViewSetting.m_bDrawingGrid = false;
    t.view->BuildDisplayLists(L::GridPoints);
    EXPECT_TRUE(t.sink().Points(S::GridPoints).empty());
}

TEST(ViewLists, DisplacedNodesFollowTheScaleAndTheUnits)
{
    kyTestView t = frame();
    CMainDoc& d = *t.doc;
    // Lengths in metres, displacements in millimetres: 2 mm shown ten times is 0.02 m.
    d.m_Unit.unitIndex[UC_LENGTH] = 4;
    d.m_Unit.unitIndex[UC_TRANSLATIONAL_DISPLACEMENT] = 2;
    d.m_CombResults.assign(1, kyCombResult{});
    for (const kyNd& n : d.m_Nodes) {
        kyResult6Val r(n.number);
        r.values[0] = 2.0;
        r.values[2] = -1.0;
        d.m_CombResults[0].displacements.push_back(r);
    }
    CViewSetting& v = t.view->m_ViewSetting;
    v.m_dDeflectionScale = 0.0;
    t.view->BuildDisplayLists(L::Nodes);
    for (std::size_t i = 0; i < d.m_Nodes.size(); ++i) {
        EXPECT_EQ(t.view->m_DeformedNodes[i].x, d.m_Nodes[i].x);
        EXPECT_EQ(t.view->m_DeformedNodes[i].z, d.m_Nodes[i].z);
    }
    EXPECT_TRUE(t.sink().Segments(S::MemberLines).empty());
    v.m_dDeflectionScale = 10.0;
    t.view->BuildDisplayLists(L::Nodes | L::Members | L::Shells | L::Diaphragms);
    for (std::size_t i = 0; i < d.m_Nodes.size(); ++i) {
        EXPECT_NEAR(t.view->m_DeformedNodes[i].x, d.m_Nodes[i].x + 0.02, 1e-12);
        EXPECT_NEAR(t.view->m_DeformedNodes[i].z, d.m_Nodes[i].z - 0.01, 1e-12);
    }
    // The shadow of the undeformed members first, then the members displaced.
    auto members = t.sink().Segments(S::MemberLines);
    ASSERT_EQ(members.size(), 8u);
    EXPECT_TRUE(same_color(members[0].color, rgb(color(d, "Shadow"))));
    EXPECT_EQ(members[0].a.x, 0.0);
    EXPECT_NEAR(members[4].a.x, 0.02, 1e-12);
    // Hiding the deformed shape leaves only the shadow of the members, while shells stay displaced.
    v.m_bHideDeformed = 1;
    t.view->BuildDisplayLists(L::Members | L::Shells);
    members = t.sink().Segments(S::MemberLines);
    ASSERT_EQ(members.size(), 4u);
    EXPECT_EQ(members[0].a.x, 0.0);
    const auto shells = t.sink().Segments(S::ShellLines);
    ASSERT_EQ(shells.size(), 8u);
    EXPECT_NEAR(shells[4].a.x, 0.02, 1e-12);
    // A mode shape takes its own scale and the mode's shape.
    v.m_bHideDeformed = 0;
    v.m_bModeShape = true;
    v.m_dModeShapeScale = 0.0;
    t.view->BuildDisplayLists(L::Nodes);
    EXPECT_EQ(t.view->m_DeformedNodes[0].x, 0.0);
}

TEST(ViewLists, RigidLinksTakeTheirOwnWidthWhateverTheCase)
{
    kyTestView t = frame();
    kySect link = t.doc->m_Sections[0];
    link.number = 2;
    link.label = "rigid_link";
    t.doc->m_Sections.push_back(link);
    t.doc->m_Members[3].sect = 2;
    t.view->m_ViewSetting.m_dRigidLinkWidth = 6.0;
    t.view->BuildDisplayLists(L::Members);
    const auto members = t.sink().Segments(S::MemberLines);
    ASSERT_EQ(members.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(members[i].lineWidth, 0.0) << "the paint pass's width";
    EXPECT_EQ(members[3].lineWidth, 6.0);
    EXPECT_EQ(members[3].a.z, 10.0);
}

TEST(ViewLists, AnEnteredPathIsTwoPolylines)
{
    kyTestView t = frame();
    for (int i = 1; i <= 8; ++i)
        t.doc->m_EnteredNodes.push_back(node(i, i, 0, 0));
    t.view->BuildDisplayLists(L::DrawPath);
    const auto segments = t.sink().Segments(S::DrawPath);
    std::vector<std::pair<double, double>> ends;
    for (const auto& s : segments)
        ends.emplace_back(s.a.x, s.b.x);
    EXPECT_EQ(ends, (std::vector<std::pair<double, double>>{{1, 2}, {2, 3}, {3, 4}, {5, 6}, {6, 7}, {7, 8}}));
}

TEST(ViewLists, AMissingRecordIsReportedAndMendedWithoutUndoingTheLastEdit)
{
    struct Case {
        const char* name;
        kyBm bad;
        const char* message;
        std::size_t membersAfter; // the repair drops a member whose section is missing, not one whose node is
        std::size_t segmentsAfter;
    };
    kyBm noSection = member(5, 9, 1);
    noSection.sect = 7;
    const Case cases[] = {
        {"missing section", noSection, "error finding section 7 of member 5", 4, 4},
        {"missing node", member(5, 9, 99), "error finding node 99 of member 5", 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyRecordingHost host;
        kyScopedHost scoped(host);
        kyTestView t = frame();
        CMainDoc& d = *t.doc;
        d.CheckPoint();
        d.SetModifiedFlag(false);
        // The user's last edit: a node and a member that names something that does not exist.
        d.m_Nodes.push_back(node(9, 20, 0, 0));
        d.m_Members.push_back(c.bad);
        t.view->BuildDisplayLists(L::All);
        ASSERT_EQ(host.messages.size(), 1u) << "said once, not again by the rebuild";
        EXPECT_EQ(host.messages[0].text, c.message);
        // Nothing of the edit was undone; the lists were built again from the mended model.
        ASSERT_EQ(d.m_Nodes.size(), 9u);
        EXPECT_EQ(d.m_Nodes.back().number, 9);
        EXPECT_EQ(d.m_Members.size(), c.membersAfter);
        EXPECT_EQ(t.sink().Segments(S::MemberLines).size(), c.segmentsAfter);
        EXPECT_EQ(t.sink().Points(S::Nodes).size(), 9u);
        EXPECT_EQ(t.sink().Calls(S::Supports, kyDrawOp::Support).size(), 4u) << "later lists built too";
    }
}

// The document's windows as the program has them: each update rebuilds the view's lists.
struct ViewFrame : kyFakeFrame {
    CMainViewCore* view = nullptr;
    void UpdateAllViews(int hint) override { view->BuildDisplayLists(hint); }
    const CViewSetting* FirstViewSetting() override { return &view->m_ViewSetting; }
};

TEST(ViewLists, UndoAndRedoStayOnADamagedStateAndOnlyReportIt)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    kyTestView t = frame();
    CMainDoc& d = *t.doc;
    ViewFrame windows;
    windows.view = t.view.get();
    d.SetFrame(&windows);
    // A model without sections; the edit adds a member on section 1, which the repair creates.
    d.m_Sections.clear();
    d.m_Members.clear();
    d.CheckPoint();
    d.m_Members = {member(1, 1, 5)};
    d.NotifyModelEdited(L::Members);
    const std::string said = "error finding section 1 of member 1";
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, said);
    ASSERT_EQ(d.m_Sections.size(), 1u) << "the edit's damage is mended as an edit of its own";
    EXPECT_EQ(t.sink().Segments(S::MemberLines).size(), 1u);

    struct Step {
        const char* name;
        bool undo;
        std::size_t members, sections;
        bool canRedo;
        std::size_t messages; // said once for each state that has the damage
    };
    const Step steps[] = {
        {"undo to the damage", true, 1, 0, true, 2},
        {"undo before it", true, 0, 0, true, 2},
        {"redo to the damage", false, 1, 0, true, 3},
        {"redo to the mend", false, 1, 1, false, 3},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.undo ? d.OnUndo() : d.OnRedo();
        // A redraw of the same state neither mends nor says it again.
        t.view->BuildDisplayLists(L::All);
        EXPECT_EQ(d.m_Members.size(), step.members);
        EXPECT_EQ(d.m_Sections.size(), step.sections);
        EXPECT_EQ(d.CanRedo() != 0, step.canRedo);
        ASSERT_EQ(host.messages.size(), step.messages);
        EXPECT_EQ(host.messages.back().text, said);
    }

    // A new edit on the damage is the user's: it is mended again, one undo step after the edit.
    d.OnUndo();
    ASSERT_TRUE(d.m_Sections.empty());
    const std::size_t undo = d.UndoCount();
    d.m_Nodes.push_back(node(9, 20, 0, 0));
    d.NotifyModelEdited(L::Nodes | L::Members);
    EXPECT_EQ(d.m_Sections.size(), 1u);
    EXPECT_EQ(d.UndoCount(), undo + 2);
    EXPECT_FALSE(d.CanRedo());
    d.OnUndo();
    EXPECT_EQ(d.m_Nodes.size(), 9u) << "the edit stays, only its mend is undone";
    EXPECT_TRUE(d.m_Sections.empty());
}

TEST(ViewLists, BoundaryListsDrawAtTheDisplayedNodes)
{
    kyTestView t = frame();
    CMainDoc& d = *t.doc;
    d.m_NodalSprings = {kySpring(5)};
    d.m_LineSprings = {kySpring(1)};
    d.m_Shell4Springs = {kySpring(1)};
    d.m_MultiDofConstraints = {kyMultiDofConstraint(1)};
    d.m_MultiDofConstraints[0].node1 = 5;
    d.m_MultiDofConstraints[0].node2 = 6;
    d.m_Releases = {release(2, "000011", "000000")};
    kyDiaphragm level(1), four(2);
    level.type = 1; // the floor through node 5, normal Y
    level.node1 = 5;
    four.type = 0;
    four.node1 = 1;
    four.node2 = 2;
    four.node3 = 3;
    four.node4 = 4;
    d.m_Diaphragms = {level, four};
    d.m_CombResults.assign(1, kyCombResult{});
    for (const kyNd& n : d.m_Nodes) {
        kyResult6Val r(n.number);
        r.values[0] = 1.0;
        d.m_CombResults[0].displacements.push_back(r);
    }
    CViewSetting& v = t.view->m_ViewSetting;
    v.m_dDeflectionScale = 1.0;
    v.m_dSupportSize = 2.0;
    t.view->BuildDisplayLists(L::All);
    const auto supports = t.sink().Calls(S::Supports, kyDrawOp::Support);
    ASSERT_EQ(supports.size(), 4u);
    EXPECT_EQ(supports[0].points[0].x, 1.0) << "at the displaced node 1";
    EXPECT_EQ(supports[0].text, "111111");
    const auto springs = t.sink().Calls(S::Springs, kyDrawOp::Spring);
    ASSERT_EQ(springs.size(), 3u);
    // Nodal at node 5, line at the middle of member 1, surface at the centre of the shell.
    EXPECT_EQ(springs[0].points[0].y, 10.0);
    EXPECT_EQ(springs[0].values[1], 0.25);
    EXPECT_EQ(springs[1].points[0].y, 5.0);
    EXPECT_NEAR(springs[1].values[1], 2.0 / 6, 1e-15);
    EXPECT_EQ(springs[2].points[0].x, 6.0);
    EXPECT_EQ(springs[2].points[0].z, 5.0);
    EXPECT_EQ(springs[2].values[1], 0.5);
    EXPECT_EQ(t.sink().Calls(S::Constraints, kyDrawOp::MultiDofConstraint).size(), 2u);
    const auto releases = t.sink().Calls(S::Releases, kyDrawOp::Release);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(releases[0].points[0].x, 11.0);
    // The level diaphragm stands at the undeformed floor, the four-node one follows its nodes.
    const auto quads = t.sink().Calls(S::Diaphragms, kyDrawOp::Quad);
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].points[0].x, 0.0);
    EXPECT_EQ(quads[0].points[2].x, 10.0);
    EXPECT_EQ(quads[0].points[2].y, 10.0);
    EXPECT_EQ(quads[0].points[2].z, 10.0);
    EXPECT_EQ(quads[1].points[0].x, 1.0);
    EXPECT_NEAR(quads[1].color[3], 0.5, 1e-7);
    // Hiding the deformed shape hides diaphragms and releases only while a deflection is shown.
    v.m_bHideDeformed = 1;
    t.view->BuildDisplayLists(L::Diaphragms | L::Releases);
    EXPECT_TRUE(t.sink().List(S::Diaphragms).empty());
    EXPECT_TRUE(t.sink().List(S::Releases).empty());
    v.m_dDeflectionScale = 0.0;
    t.view->BuildDisplayLists(L::Diaphragms | L::Releases);
    EXPECT_EQ(t.sink().Calls(S::Diaphragms, kyDrawOp::Quad).size(), 2u);
    EXPECT_EQ(t.sink().Calls(S::Releases, kyDrawOp::Release).size(), 1u);
}

TEST(ViewLists, TheMeshModelDrawsCurvesArcsAndInactiveRegions)
{
    kyTestView t = frame();
    kyMesh& m = t.doc->m_Mesh;
    m.points.clear();
    m.curves.clear();
    m.regions.clear();
    auto point = [&](int n, double x, double y) {
        kyMeshPoint p;
        p.label = "P" + std::to_string(n);
        p.number = n;
        p.x = x;
        p.y = y;
        m.points[p.label] = p;
    };
    point(1, 0, 0);
    point(2, 10, 0);
    point(3, 5, 5); // on the half circle of radius 5 about (5, 0)
    kyMeshCurve line, arc;
    line.label = "C1";
    line.type = 1;
    line.points = {1, 2};
    arc.label = "C2";
    arc.type = 2;
    arc.points = {1, 3, 2};
    m.curves = {{"C1", line}, {"C2", arc}};
    kyMeshRegion active, inactive;
    active.curves = {"C1", "C2", "C9"}; // C9 is not defined: nothing
    inactive.inactive = true;
    inactive.curves = {"C1"};
    kyMeshInternalPoint ip;
    ip.x = 3;
    inactive.internalPoints = {ip};
    m.regions = {{1, active}, {2, inactive}};
    t.view->BuildDisplayLists(L::MeshModel);
    const auto segments = t.sink().Segments(S::MeshCurves);
    ASSERT_GT(segments.size(), 3u);
    EXPECT_EQ(segments[0].a.x, 0.0);
    EXPECT_EQ(segments[0].b.x, 10.0);
    for (std::size_t i = 1; i + 1 < segments.size(); ++i)
        EXPECT_NEAR(std::hypot(segments[i].b.x - 5, segments[i].b.y), 5.0, 1e-9) << "arc point " << i;
    EXPECT_TRUE(same_color(segments.back().color, rgb(color(*t.doc, "Inactive Mesh"))));
    EXPECT_TRUE(same_color(segments[0].color, rgb(color(*t.doc, "Mesh"))));
    const auto points = t.sink().Points(S::MeshCurves);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_TRUE(same_color(points[0].color, rgb(color(*t.doc, "Inactive Mesh"))));
    t.view->m_ViewSetting.m_bMeshModel = 0;
    t.view->BuildDisplayLists(L::MeshModel);
    EXPECT_TRUE(t.sink().List(S::MeshCurves).empty());
}

TEST(ViewPaint, RepairsStoredSettingsAndDrawsSolidsFilledThenOutlined)
{
    kyTestView t = frame();
    CViewSetting& v = t.view->m_ViewSetting;
    v.m_dMemberWidth = 0.0;
    v.m_nContourColors = 12;
    v.m_nComb = 7;
    v.m_bRender = 1;
    v.m_dShellShrink = 0.5;
    t.view->Paint(t.sink());
    EXPECT_EQ(v.m_dMemberWidth, 1.0);
    EXPECT_EQ(v.m_nContourColors, 16);
    EXPECT_EQ(v.m_nComb, 0);
    const std::vector<int> called = t.sink().CalledLists();
    auto count = [&](S s) { return std::count(called.begin(), called.end(), slot(s)); };
    EXPECT_EQ(count(S::ShellSolids), 2);
    EXPECT_EQ(count(S::ShellLines), 0);
    EXPECT_EQ(count(S::BrickLines), 1);
    EXPECT_EQ(count(S::MemberLines), 1);
    // Texts and symbols come last, over everything but the highlight of the selection, which ends with the
    // selected shells' solids filled and outlined.
    const auto labels = std::find(called.begin(), called.end(), slot(S::MeshLabels));
    ASSERT_NE(labels, called.end());
    EXPECT_EQ(
        std::vector<int>(labels + 1, called.end()),
        (std::vector<int>{slot(S::SelectedShellLines), slot(S::SelectedBrickLines), slot(S::SelectedNodes),
                          slot(S::SelectedMemberLines), slot(S::SelectedShellSolids), slot(S::SelectedShellSolids),
                          slot(S::AreaLoads), slot(S::Diaphragms), slot(S::MeshCurves)}));
    // The axis triad: 12 pixels at 60 from the lower left, in a transform of its own before the camera's.
    const auto& paint = t.sink().m_Paint;
    const auto cube =
        std::find_if(paint.begin(), paint.end(), [](const kyDrawOp& op) { return op.kind == kyDrawOp::AxisCube; });
    ASSERT_NE(cube, paint.end());
    EXPECT_DOUBLE_EQ(cube->values[0], 12.0 / 600);
}

TEST(ViewStatus, ModelTypeCombinationAndSolvedState)
{
    kyTestView t = frame();
    t.doc->m_nModelType = 1;
    kyViewStatus s = t.view->StatusTexts();
    EXPECT_EQ(s.modelType, "2D Frame (X, Y, OZ)");
    EXPECT_EQ(s.combination, "C1");
    EXPECT_EQ(s.solved, "Not Solved");
    t.doc->m_CombResults.assign(1, kyCombResult{});
    t.doc->m_CombResults[0].displacements = {kyResult6Val(1)};
    t.view->m_ViewSetting.m_nDiagramMode = 0;
    t.view->m_ViewSetting.m_nDiagramItem = 5;
    s = t.view->StatusTexts();
    EXPECT_EQ(s.combination, "Mz - C1");
    EXPECT_EQ(s.solved, "Solved");
}

TEST(ViewLists, AFrameWhileTheCameraMovesLeavesOutLabelsAndSmoothingAndThenDrawsWhole)
{
    kyTestView t = frame();
    auto paint = [&](bool moving) {
        t.sink().Reset();
        t.view->SetCameraMoving(moving);
        t.view->Paint(t.sink());
        return t.sink().m_Paint;
    };
    const std::vector<kyDrawOp> resting = paint(false);
    const std::vector<int> restingLists = t.sink().CalledLists();
    const std::vector<kyDrawOp> moving = paint(true);
    const std::vector<int> movingLists = t.sink().CalledLists();
    // The label lists go; the thinned loads stand in for the surface loads, in their place; nothing else moves.
    std::vector<int> expected;
    for (int s : restingLists)
        if (s == slot(S::SurfaceLoads))
            expected.push_back(slot(S::SurfaceLoadsMoving));
        else if (CMainViewCore::DrawnWhileMoving(static_cast<S>(s)))
            expected.push_back(s);
    EXPECT_EQ(movingLists, expected);
    for (S label : {S::NodeLabels, S::MemberLabels, S::ShellLabels, S::BrickLabels, S::MembraneResultantLabels,
                    S::BendingResultantLabels, S::ReactionLabels, S::Comments, S::MeshLabels})
        EXPECT_FALSE(CMainViewCore::DrawnWhileMoving(label)) << slot(label);
    EXPECT_TRUE(CMainViewCore::DrawnWhileMoving(S::Nodes));
    EXPECT_TRUE(CMainViewCore::DrawnWhileMoving(S::Supports));
    // Unsmoothed from the fixed state on, smoothed again at the end, so that nothing else is drawn quick.
    ASSERT_GE(moving.size(), 3u);
    EXPECT_EQ(moving[0].kind, kyDrawOp::SetupState);
    EXPECT_EQ(moving[1].kind, kyDrawOp::QuickFrame);
    EXPECT_TRUE(moving[1].flag);
    EXPECT_EQ(moving.back().kind, kyDrawOp::QuickFrame);
    EXPECT_FALSE(moving.back().flag);
    // At rest again, the camera turned: the same paint pass as before the camera moved, call for call.
    t.view->m_ViewSetting.m_dRotY += 5.0;
    const std::vector<kyDrawOp> rested = paint(false);
    ASSERT_EQ(rested.size(), resting.size());
    for (std::size_t i = 0; i < rested.size(); ++i) {
        EXPECT_EQ(rested[i].kind, resting[i].kind) << i;
        EXPECT_EQ(rested[i].slot, resting[i].slot) << i;
    }
    EXPECT_EQ(t.sink().CalledLists(), restingLists);
}

} // namespace

namespace {

// The lists a change of the shells' selection builds, as the view's settings make them follow the selection.
TEST(ViewSelection, ASelectionChangeBuildsTheHighlightAndWhatFollowsTheSelectionOnly)
{
    std::set<int> highlight;
    for (int s = slot(S::SelectedShellLines); s <= slot(S::SelectedBrickSolids); ++s)
        highlight.insert(s);
    const std::set<int> labels = {17, 18, 20, 21, 25, 26, 31, 32, 38};
    auto with = [&](std::set<int> a, const std::set<int>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    struct Case {
        const char* name;
        void (*settings)(CViewSetting&);
        bool layer;
        std::set<int> slots;
    };
    const Case cases[] = {
        {"nothing follows the selection", nullptr, true, highlight},
        {"labels of the selected only", [](CViewSetting& v) { v.m_nAnnotateScope = 1; }, true, with(highlight, labels)},
        {"contours of the selected only", [](CViewSetting& v) { v.m_bContourSelectedOnly = 1; }, true,
         with(highlight, {slot(S::ResultContours)})},
        {"diagrams of the selected only", [](CViewSetting& v) { v.m_nDiagramMode = 1; }, true,
         with(highlight, {slot(S::MemberDiagrams)})},
        // The reference builds the shells' lists, every label and every result layer, as the view did before.
        {"in the model's lists", nullptr, false,
         with(with(highlight, labels),
              {slot(S::ShellLines), slot(S::ShellSolids), slot(S::MemberDiagrams), slot(S::Deflection),
               slot(S::ResultContours), slot(S::UnityCheck), slot(S::RcColouring)})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyTestView t = frame();
        t.view->SetSelectionLayer(c.layer);
        if (c.settings)
            c.settings(t.view->m_ViewSetting);
        t.view->BuildDisplayLists(L::All);
        t.sink().Reset();
        t.doc->m_Shell4s[0].status ^= 1;
        t.view->BuildDisplayLists(L::Selection | L::Shells);
        EXPECT_EQ(t.sink().CompiledSlots(), c.slots);
    }
}

// The paint after a change of the selection alone puts the picture kept back and draws the highlight over it;
// anything else that changes the picture draws it whole again.
TEST(ViewSelection, OnlyTheSelectionChangedDrawsTheHighlightOverThePictureKept)
{
    kyTestView t = frame();
    t.view->BuildDisplayLists(L::All);
    auto paint = [&] {
        t.sink().Reset();
        t.view->Paint(t.sink());
        const auto& ops = t.sink().m_Paint;
        const bool restored =
            std::any_of(ops.begin(), ops.end(), [](const kyDrawOp& op) { return op.kind == kyDrawOp::RestoreFrame; });
        const bool kept =
            std::any_of(ops.begin(), ops.end(), [](const kyDrawOp& op) { return op.kind == kyDrawOp::SaveFrame; });
        for (int s : t.sink().CalledLists())
            if (restored && s < slot(S::SelectedShellLines) && s != slot(S::AreaLoads) && s != slot(S::Diaphragms) &&
                s != slot(S::MeshCurves))
                ADD_FAILURE() << "list " << s << " drawn over the picture kept";
        return restored ? 1 : kept ? 0 : -1; // 1 highlight only, 0 whole and kept, -1 whole, not kept
    };
    EXPECT_EQ(paint(), 0);
    t.doc->m_Members[0].status |= 1;
    t.view->BuildDisplayLists(L::Selection | L::Members);
    EXPECT_EQ(paint(), 1);
    EXPECT_EQ(paint(), 1) << "an expose of the same picture";
    struct Change {
        const char* name;
        void (*change)(kyTestView&);
    };
    const Change changes[] = {
        {"a camera turn", [](kyTestView& v) { v.view->m_ViewSetting.m_dRotY += 5.0; }},
        {"a window of another size", [](kyTestView& v) { v.view->SetClientSize(700, 600); }},
        {"a list built again", [](kyTestView& v) { v.view->BuildDisplayLists(L::Supports); }},
        {"a setting drawn by the paint pass", [](kyTestView& v) { v.view->m_ViewSetting.m_dNodeSize += 1.0; }},
        {"a colour", [](kyTestView& v) { v.doc->m_Colors[CMainViewCore::ColorIndex("Node")] ^= 0xFF; }},
        {"a selection followed by the labels",
         [](kyTestView& v) {
             v.view->m_ViewSetting.m_nAnnotateScope = 1;
             v.view->BuildDisplayLists(L::Selection | L::Nodes);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.change(t);
        EXPECT_EQ(paint(), 0);
        t.doc->m_Members[0].status ^= 1;
        t.view->BuildDisplayLists(L::Selection | L::Members);
        EXPECT_EQ(paint(), c.name == std::string("a selection followed by the labels") ? 0 : 1);
    }
    // While the camera moves nothing is kept, and the picture of the rest before is not used.
    t.view->SetCameraMoving(true);
    EXPECT_EQ(paint(), -1);
    t.view->SetCameraMoving(false);
    EXPECT_EQ(paint(), 1);
    // The reference draws every picture whole.
    t.view->SetSelectionLayer(false);
    t.view->BuildDisplayLists(L::Selection | L::Members);
    EXPECT_EQ(paint(), -1);
}

} // namespace
