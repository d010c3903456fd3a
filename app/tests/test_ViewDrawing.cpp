// Drawing by clicks in a model view: nodes hit or snapped to, the element made when its points are entered,
// the distance between two nodes, and the coordinates shown under the pointer.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/kvsCommandIds.h"
#include "app/tests/kyViewTesting.h"
#include "app/view/kyPicking.h"
#include "app/view/kyViewInput.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

// These tests drive a kyViewInput with commands, clicks, pointer moves and Escape, then check the
// document, the mode and the texts that result. InputWindow stands in for the real window: it
// records what the input reports and answers the dialogs from functions a test supplies. The
// fixture projects model coordinates to pixels with the view itself, so a click passes through the
// same picking as a real one. A command has to come before the clicks, because the shared mode
// decides what they do. Clicked points gather in the document's m_EnteredNodes until the mode has
// enough for its element.
struct InputWindow : kyViewInputWindow {
    std::vector<std::string> history, messages, coordinates;
    std::vector<int> posted;
    std::vector<std::pair<int, int>> queries; // code, entity
    // Stays -1 until a query is shown with doc set and a member present, so a test can tell "not
    // sampled" from status 0.
    int selectedDuringQuery = -1;             // the status of member 1 while the query is shown
    // Not owned. Left null, ShowQuery records the code and entity alone.
    const CMainDoc* doc = nullptr;
    CkvsCommandPane* Pane() override { return nullptr; }
    void AddHistoryLine(const std::string& line) override { history.push_back(line); }
    void SetMessageText(const std::string& text) override { messages.push_back(text); }
    void SetCoordinateText(const std::string& text) override { coordinates.push_back(text); }
    void PostCommand(int id) override { posted.push_back(id); }
    // The status is sampled inside this call because the selection has already been given back
    // when the click returns.
    void ShowQuery(int code, int entity) override
    {
        queries.push_back({code, entity});
        if (doc && !doc->m_Members.empty())
            selectedDuringQuery = doc->m_Members[0].status;
    }
    void Repaint() override {}
    // The dialogs, scripted; none: cancelled.
    std::function<bool(kyAreaload&, int&)> areaLoad;
    std::function<bool(bool&, int&)> diaphragm;
    // The function is tested before it is called: an empty std::function counts as false here,
    // while calling it would throw std::bad_function_call.
    bool AskAreaLoad(kyAreaload& load, int& loadCase) override { return areaLoad && areaLoad(load, loadCase); }
    bool AskDiaphragm(bool& picked, int& plane) override { return diaphragm && diaphragm(picked, plane); }
};

// A portal in the X-Y plane, 40 wide and 20 high, with no members yet, seen from the front.
class ViewDrawing : public testing::Test {
protected:
    // The order of these members matters. They are built from top to bottom and destroyed in
    // reverse, so the scoped host goes before the host it refers to, and the input goes before the
    // view, window and mode it works on.
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestView t;
    InputWindow window;
    // Shared with the input in both directions: tests read the mode a command has set, and some
    // assign it directly to start from a known one. The Escape test relies on this first value
    // behaving as the select mode.
    int mode = 5;
    kyViewInput input{*t.view, window, mode};

    void SetUp() override
    {
        t.doc->m_Nodes = {node(1, 0, 0), node(2, 0, 20), node(3, 40, 20), node(4, 40, 0)};
        // Taken after the nodes are placed, so that an undo has a state with the four nodes to
        // return to.
        t.doc->CheckPoint();
        t.view->InitViewSetting(nullptr);
        // Needed before any click, since at() asks the view to project points.
        t.view->SetupProjection();
    }
    // Rounding to whole pixels puts a click up to half a pixel off in each direction. Tests can
    // still expect exact coordinates because these come from the node or snap that is hit, not
    // from the pixel.
    CPoint at(double x, double y, double z = 0.0) const
    {
        const kyWinPoint w = t.view->Project(kyPoint(x, y, z));
        return CPoint(static_cast<int>(std::lround(w.x)), static_cast<int>(std::lround(w.y)));
    }
    void click(double x, double y)
    {
        const CPoint p = at(x, y);
        input.OnLButtonDown(p.x, p.y);
    }
    // Returns the latest text. The pointer move must have set one, as back() on an empty vector is
    // undefined; an empty string is a valid answer and means nothing was hit or snapped to.
    std::string readout(double x, double y)
    {
        const CPoint p = at(x, y);
        input.OnMouseMove(p.x, p.y);
        return window.coordinates.back();
    }
};

TEST_F(ViewDrawing, FourClicksMakeThreeMembersSharingTheirNodesAndUndoTakesOneBack)
{
    ASSERT_TRUE(input.RunCommand(kvsCmd::ID_member));
    EXPECT_EQ(mode, ViewMouseMode::DrawMember);
    click(0, 0);
    click(0, 20);
    click(0, 20); // the same node again: nothing
    click(40, 20);
    click(40, 0);
    const std::vector<kyBm>& m = t.doc->m_Members;
    // An ASSERT, since the loop below indexes three members and must not run with fewer.
    ASSERT_EQ(m.size(), 3u);
    const int ends[3][2] = {{1, 2}, {2, 3}, {3, 4}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(m[static_cast<std::size_t>(i)].number, i + 1);
        EXPECT_EQ(m[static_cast<std::size_t>(i)].node1, ends[i][0]);
        EXPECT_EQ(m[static_cast<std::size_t>(i)].node2, ends[i][1]);
    }
    // The clicks landed on existing nodes, so members 1-2, 2-3 and 3-4 share them and no node was
    // added.
    EXPECT_EQ(t.doc->m_Nodes.size(), 4u);
    EXPECT_EQ(t.doc->m_strLastCommand, "member");
    EXPECT_EQ(window.history.front(), "Nodal Coordinates: 0, 0, 0");
    // Drawing goes on from the last node until the right button ends it.
    ASSERT_EQ(t.doc->m_EnteredNodes.size(), 1u);
    // Right clicks step back one level at a time: the first drops the pending node but keeps the
    // mode, the second leaves the mode, and the third returns true.
    EXPECT_FALSE(input.OnRButtonDown());
    EXPECT_TRUE(t.doc->m_EnteredNodes.empty());
    EXPECT_EQ(mode, ViewMouseMode::DrawMember);
    EXPECT_FALSE(input.OnRButtonDown());
    EXPECT_EQ(mode, ViewMouseMode::Select);
    EXPECT_TRUE(input.OnRButtonDown()); // the context menu in the select mode

    // Each member is an undo step of its own, so one undo leaves two of the three.
    t.doc->OnUndo();
    EXPECT_EQ(t.doc->m_Members.size(), 2u);
}

TEST_F(ViewDrawing, AFractionSnapMakesANodeWithoutSplittingTheMember)
{
    t.doc->m_Members = {member(1, 4, 3)}; // (40, 0) to (40, 20)
    input.RunCommand(kvsCmd::ID_snap3);
    input.RunCommand(kvsCmd::ID_node);
    EXPECT_EQ(readout(40, 20.0 / 3.0), "40, 6.67, 0 in [1/3-Pt]");
    EXPECT_EQ(readout(40, 10), ""); // the midpoint is no snap of thirds
    click(40, 20.0 / 3.0);
    ASSERT_EQ(t.doc->m_Nodes.size(), 5u);
    const kyNd& made = t.doc->m_Nodes.back();
    EXPECT_EQ(made.number, 5);
    // The readout shows 6.67, but the node holds 20/3 to within 1e-12: it is made from the snapped
    // point, not from the rounded text or the pixel.
    EXPECT_NEAR(made.y, 20.0 / 3.0, 1e-12);
    ASSERT_EQ(t.doc->m_Members.size(), 1u);
    EXPECT_EQ(t.doc->m_Members[0].node1, 4);
    EXPECT_EQ(t.doc->m_Members[0].node2, 3);
    // The node mode has nothing to continue.
    EXPECT_TRUE(t.doc->m_EnteredNodes.empty());
}

TEST_F(ViewDrawing, SmallerDenominatorsComeFirstAndTheFootNeedsAFirstPoint)
{
    t.doc->m_Members = {member(1, 4, 3)};
    input.RunCommand(kvsCmd::ID_snap2);
    input.RunCommand(kvsCmd::ID_snap4);
    // The midpoint is both 1/2 and 2/4 of the member, and the label shows that the half wins. At y
    // = 5 only the quarter fits, 5/20.
    EXPECT_EQ(readout(40, 10), "40, 10, 0 in [1/2-Pt]");
    EXPECT_EQ(readout(40, 5), "40, 5, 0 in [1/4-Pt]");
    input.RunCommand(kvsCmd::ID_clearsnap);
    input.RunCommand(kvsCmd::ID_perpendicular);
    // Node 5 lies at the height of the expected foot: the perpendicular from (0, 8) meets the
    // member on x = 40 at (40, 8). That is 0.4 of its length, so no half or quarter snap could be
    // mistaken for it.
    t.doc->m_Nodes.push_back(node(5, 0, 8));
    input.RunCommand(kvsCmd::ID_node);
    click(0, 0);
    EXPECT_EQ(readout(40, 8), ""); // never in the node mode
    input.RunCommand(kvsCmd::ID_member);
    // The member mode is on, but no first point has been entered, so there is nothing to drop a
    // perpendicular from.
    EXPECT_EQ(readout(40, 8), "");
    click(0, 8);
    EXPECT_EQ(readout(40, 8), "40, 8, 0 in [Perp]");
    click(40, 8);
    ASSERT_EQ(t.doc->m_Nodes.size(), 6u);
    EXPECT_NEAR(t.doc->m_Nodes.back().y, 8.0, 1e-12);
    // Two members, not three: the foot became node 6 without splitting member 1.
    ASSERT_EQ(t.doc->m_Members.size(), 2u);
    EXPECT_EQ(t.doc->m_Members[1].node1, 5);
    EXPECT_EQ(t.doc->m_Members[1].node2, 6);
}

TEST_F(ViewDrawing, AClickOnANodeInTheNodeModeChangesNothing)
{
    input.RunCommand(kvsCmd::ID_node);
    // Compared with the value before the click rather than with false, so the test does not depend
    // on how the setup leaves the flag.
    const bool modified = t.doc->IsModified();
    click(0, 0);
    EXPECT_EQ(t.doc->m_Nodes.size(), 4u);
    EXPECT_EQ(t.doc->IsModified(), modified);
    EXPECT_FALSE(t.doc->CanRedo());
}

TEST_F(ViewDrawing, EscapeClearsTheSelectionInTheSelectModeAndEndsAnyOther)
{
    input.OnEscape();
    // Escape in the select mode posts the unselect command to the window.
    EXPECT_EQ(window.posted, std::vector<int>{kvsCmd::ID_unselectall});
    input.RunCommand(kvsCmd::ID_shell);
    click(0, 0);
    click(0, 20);
    input.OnEscape();
    EXPECT_EQ(mode, ViewMouseMode::Select);
    EXPECT_TRUE(t.doc->m_EnteredNodes.empty());
    // Still the one command from the first Escape; ending the shell mode posted no other.
    EXPECT_EQ(window.posted.size(), 1u);
}

TEST_F(ViewDrawing, FourCornersMakeAShellAndARepeatedFirstCornerIsDropped)
{
    input.RunCommand(kvsCmd::ID_shell);
    click(0, 0);
    click(40, 0);
    click(40, 20);
    // Nodes 1, 4 and 3 are entered, and this click offers node 1 again. It is dropped, so three
    // points stay pending and the next click on node 2 completes the shell.
    click(0, 0);
    EXPECT_TRUE(t.doc->m_Shell4s.empty());
    EXPECT_EQ(t.doc->m_EnteredNodes.size(), 3u);
    click(0, 20);
    ASSERT_EQ(t.doc->m_Shell4s.size(), 1u);
    EXPECT_EQ(t.doc->m_Shell4s[0].node4, 2);
}

TEST_F(ViewDrawing, APointPickGivesANodesPositionOnceAndLeavesItsSelection)
{
    int calls = 0;
    t.doc->RequestPointPick([&] { ++calls; });
    mode = ViewMouseMode::PointPick;
    // Node 3 starts out selected, so a pick that changed the selection like an ordinary click
    // would show in its status.
    t.doc->m_Nodes[2].status = 1;
    click(40, 20);
    EXPECT_EQ(t.doc->m_ptBasePoint, (std::array<double, 3>{40, 20, 0}));
    EXPECT_EQ(t.doc->m_Nodes[2].status, 1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(mode, ViewMouseMode::Select);
    // The callback is released after its single use, which is why the second click cannot raise
    // the count.
    EXPECT_FALSE(t.doc->m_fnPointPicked);
    // A second click is a select click again.
    click(40, 20);
    EXPECT_EQ(calls, 1);
}

TEST_F(ViewDrawing, AQueryShowsTheEntityAndGivesItsSelectionBack)
{
    window.doc = t.doc.get();
    kyFakeFrame frame;
    t.doc->SetFrame(&frame);
    t.doc->m_Members = {member(1, 1, 2)};
    input.RunCommand(kvsCmd::ID_query);
    EXPECT_EQ(mode, ViewMouseMode::Query);
    click(0, 10);
    // The click falls halfway along member 1, which runs from (0, 0) to (0, 20). The pair holds a
    // code for the kind of entity and then its number: {30, 1} for this member, {29, 3} for node 3
    // below.
    ASSERT_EQ(window.queries, (std::vector<std::pair<int, int>>{{30, 1}}));
    EXPECT_EQ(window.selectedDuringQuery, 1); // shown selected while the dialog is up
    EXPECT_EQ(t.doc->m_Members[0].status, 0);
    // Shown and given back as changes of the selection alone: the views draw only the highlight.
    EXPECT_EQ(frame.hints, (std::vector<int>{PickHint::Members, PickHint::Members}));
    // The frame is local to this test while the document belongs to the fixture and outlives it,
    // so the pointer is taken back before the frame is gone.
    t.doc->SetFrame(nullptr);
    click(40, 20);
    EXPECT_EQ(window.queries.back(), (std::pair<int, int>{29, 3}));
    EXPECT_EQ(t.doc->m_Nodes[2].status, 0);
    // The same command run in the query mode switches it off again.
    input.RunCommand(kvsCmd::ID_query);
    EXPECT_EQ(mode, ViewMouseMode::Select);
}

TEST_F(ViewDrawing, FourClickedCornersMakeTheDialogsAreaLoadAndTheRunCarriesItAll)
{
    // The 40 x 20 panel framed by four members and fixed at its corners, loaded downwards along Z.
    const double q = -0.05;
    t.doc->m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4), member(4, 4, 1)};
    t.doc->m_Supports = {support(1, "111111"), support(2, "111111"), support(3, "111111"), support(4, "111111")};
    window.areaLoad = [&](kyAreaload& load, int& loadCase) {
        load.coordinate_type = 1;
        load.direction = 2;
        load.distribution = 5;
        load.value = q;
        // The case is a zero-based index: 0 puts the load into m_CaseLoads[0].
        loadCase = 0;
        return true;
    };
    ASSERT_TRUE(input.RunCommand(kvsCmd::ID_areaload));
    EXPECT_EQ(mode, ViewMouseMode::DrawAreaLoad);
    EXPECT_EQ(t.doc->m_strPrompt, kPointPrompt);
    click(0, 0);
    click(0, 20);
    click(40, 20);
    // Three corners are not enough; the load appears with the fourth.
    EXPECT_TRUE(t.doc->m_CaseLoads[0].areaLoads.empty());
    click(40, 0);
    const std::vector<kyAreaload>& loads = t.doc->m_CaseLoads[0].areaLoads;
    ASSERT_EQ(loads.size(), 1u);
    const kyAreaload& a = loads[0];
    EXPECT_EQ((std::array<int, 4>{a.node1, a.node2, a.node3, a.node4}), (std::array<int, 4>{1, 2, 3, 4}));
    EXPECT_EQ(a.coordinate_type, 1);
    EXPECT_EQ(a.direction, 2);
    EXPECT_EQ(a.distribution, 5);
    EXPECT_EQ(a.value, q);
    // The mode stays for the next area.
    EXPECT_EQ(mode, ViewMouseMode::DrawAreaLoad);
    EXPECT_TRUE(t.doc->m_EnteredNodes.empty());
    EXPECT_EQ(t.doc->m_strLastCommand, "areaload");
    EXPECT_TRUE(t.doc->IsModified());

    kyTestFolder folder;
    t.doc->m_strPath = (folder.path() / "panel").string(); // the run's log goes there
    t.doc->RunStaticAnalysis(true);
    ASSERT_TRUE(t.doc->HasStaticSolution()) << (host.messages.empty() ? "" : host.messages.front().text);
    double sum = 0.0;
    for (const kyResult6Val& r : t.doc->m_CombResults[0].reactions)
        sum += r.values[2];
    // The reactions along Z must balance the whole load: 0.05 * 40 * 20 = 40, to within one part
    // in a million. A load that was lost or carried twice would miss this.
    EXPECT_NEAR(sum, -q * 40.0 * 20.0, 1e-6 * 40.0);
}

TEST_F(ViewDrawing, TheAreaLoadDialogChoosesTheCaseAndAnAreaWithoutACaseIsDropped)
{
    t.doc->m_LoadCases.push_back(kyLoadCase(2));
    // Keeps one entry of loads for each load case, as both lists are addressed by the same index.
    t.doc->m_CaseLoads.resize(2);
    struct Case {
        const char* name;
        bool ok;
        int chosen;
        int expectedMode;
        std::size_t inCase1, inCase2;
    };
    const Case cases[] = {
        {"cancelled", false, 1, ViewMouseMode::Select, 0, 0},
        {"second case", true, 1, ViewMouseMode::DrawAreaLoad, 0, 1},
        {"no such case", true, 5, ViewMouseMode::DrawAreaLoad, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mode = ViewMouseMode::Select;
        // The document is shared by all passes, so the current case and the loads of the previous
        // pass are cleared first.
        t.doc->m_nCurrentLoadCase = 0;
        for (kyCaseLoad& l : t.doc->m_CaseLoads)
            l.areaLoads.clear();
        // The answer is filled in even when the dialog is cancelled. The "cancelled" row therefore
        // proves that its choice of 1 is ignored and the current case stays 0.
        window.areaLoad = [&](kyAreaload& load, int& loadCase) {
            load.value = 1.0;
            loadCase = c.chosen;
            return c.ok;
        };
        input.RunCommand(kvsCmd::ID_areaload);
        EXPECT_EQ(mode, c.expectedMode);
        // An index without a case is still taken over: 5 becomes current though there are only two
        // cases. The area is dropped later, when its fourth corner is clicked.
        EXPECT_EQ(t.doc->m_nCurrentLoadCase, c.ok ? c.chosen : 0);
        click(0, 0);
        click(0, 20);
        click(40, 20);
        click(40, 0);
        EXPECT_EQ(t.doc->m_CaseLoads[0].areaLoads.size(), c.inCase1);
        EXPECT_EQ(t.doc->m_CaseLoads[1].areaLoads.size(), c.inCase2);
        // The points are used up either way.
        EXPECT_TRUE(t.doc->m_EnteredNodes.empty());
    }
}

TEST_F(ViewDrawing, AModelLockedWhileADrawingModeIsOnTakesNoClickedPoint)
{
    t.doc->m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4), member(4, 4, 1)};
    window.areaLoad = [](kyAreaload& load, int& loadCase) {
        load.value = -1.0;
        loadCase = 0;
        return true;
    };
    ASSERT_TRUE(input.RunCommand(kvsCmd::ID_areaload));
    // Locked only after the command has run, so the drawing mode is already on and the clicks
    // themselves must be refused.
    t.doc->OnLockModel();
    ASSERT_TRUE(t.doc->IsLocked());
    // Cleared after locking, so that the last check sees only what the clicks did.
    t.doc->SetModifiedFlag(false);
    click(0, 0);
    click(0, 20);
    click(40, 20);
    click(40, 0);
    click(20, 10); // off every node: a grid point would make one
    EXPECT_TRUE(t.doc->m_CaseLoads[0].areaLoads.empty());
    EXPECT_EQ(t.doc->m_Nodes.size(), 4u);
    EXPECT_FALSE(t.doc->IsModified());
}

TEST_F(ViewDrawing, DiaphragmsArePickedFourNodesAtATimeOrMadeOnTheSelectedNodes)
{
    window.diaphragm = [](bool& picked, int&) {
        picked = true;
        return true;
    };
    input.RunCommand(kvsCmd::ID_diaphragm);
    EXPECT_EQ(mode, ViewMouseMode::DrawDiaphragm);
    click(0, 0);
    click(40, 0);
    click(40, 20);
    click(0, 20);
    ASSERT_EQ(t.doc->m_Diaphragms.size(), 1u);
    const kyDiaphragm& d = t.doc->m_Diaphragms[0];
    EXPECT_EQ(d.type, 0);
    // The corners keep the order of the clicks: (0, 0), (40, 0), (40, 20), (0, 20) are nodes 1, 4,
    // 3, 2.
    EXPECT_EQ((std::array<int, 4>{d.node1, d.node2, d.node3, d.node4}), (std::array<int, 4>{1, 4, 3, 2}));

    // The XY plane (list index 2) on nodes 2 and 3: level diaphragms of type 3, the nodes let go.
    mode = ViewMouseMode::Select;
    t.doc->SetModifiedFlag(false);
    window.diaphragm = [](bool& picked, int& plane) {
        picked = false;
        plane = 2;
        return true;
    };
    input.RunCommand(kvsCmd::ID_diaphragm);
    EXPECT_EQ(t.doc->m_Diaphragms.size(), 1u);
    EXPECT_FALSE(t.doc->IsModified()); // nothing selected: nothing made, nothing cleared
    t.doc->m_Nodes[1].status = 1;
    t.doc->m_Nodes[2].status = 1;
    input.RunCommand(kvsCmd::ID_diaphragm);
    EXPECT_EQ(mode, ViewMouseMode::Select);
    ASSERT_EQ(t.doc->m_Diaphragms.size(), 3u);
    for (std::size_t i = 0; i < 2; ++i) {
        // Index 0 is the diaphragm picked earlier. For i = 0 this reads diaphragm 1, made on node
        // 2, whose record is m_Nodes[1]; for i = 1 it is diaphragm 2 on node 3. All four corners
        // name the same node.
        const kyDiaphragm& r = t.doc->m_Diaphragms[i + 1];
        const int n = static_cast<int>(i) + 2;
        EXPECT_EQ(r.number, -1);
        EXPECT_EQ(r.type, 3);
        EXPECT_EQ((std::array<int, 4>{r.node1, r.node2, r.node3, r.node4}), (std::array<int, 4>{n, n, n, n}));
        EXPECT_EQ(t.doc->m_Nodes[i + 1].status, 0);
    }
    EXPECT_TRUE(t.doc->IsModified());
    // Both diaphragms came from one command and go with one undo, from three back to one.
    t.doc->OnUndo();
    EXPECT_EQ(t.doc->m_Diaphragms.size(), 1u);
}

TEST(DrawStep, DistanceBetweenTwoNodesGivesLengthAndAngles)
{
    kyTestView t;
    // The two points are entered directly, so the step is tested without picking or a view input.
    // The result goes to the callback as text, and the model stays unmodified.
    t.doc->m_EnteredNodes = {node(1, 0, 0, 0), node(2, 3, 4, 0)};
    std::string text;
    CompleteDrawStep(*t.doc, ViewMouseMode::Distance, false, [&](const std::string& s) { text = s; });
    // 3-4-5 triangle: atan(4/3) = 53.1301 degrees.
    EXPECT_EQ(text, "Dist: 5, Angle in XY Plane: 53.1301, Angle from XY Plane: 0; DX: 3, DY: 4, DZ: 0");
    EXPECT_TRUE(t.doc->m_EnteredNodes.empty());
    EXPECT_FALSE(t.doc->IsModified());
}

TEST_F(ViewDrawing, ClearSnapPointsKeepsThePerpendicularSnap)
{
    input.RunCommand(kvsCmd::ID_perpendicular);
    // Counts through the snap commands from halves to ninths, which relies on their ids being
    // consecutive.
    for (int id = kvsCmd::ID_snap2; id <= kvsCmd::ID_snap9; ++id)
        input.RunCommand(id);
    for (int id = kvsCmd::ID_snap2; id <= kvsCmd::ID_snap9; ++id)
        EXPECT_EQ(input.CheckOf(id), 1) << id;
    // Cleared here so that the check below covers the clear command alone.
    t.doc->SetModifiedFlag(false);
    input.RunCommand(kvsCmd::ID_clearsnap);
    for (int id = kvsCmd::ID_snap2; id <= kvsCmd::ID_snap9; ++id)
        EXPECT_EQ(input.CheckOf(id), 0) << id;
    EXPECT_EQ(input.CheckOf(kvsCmd::ID_perpendicular), 1);
    EXPECT_FALSE(t.doc->IsModified()); // a snap is no edit of the model
    // A snap command is a toggle: the first run switches thirds on, the second switches them off.
    input.RunCommand(kvsCmd::ID_snap3);
    EXPECT_EQ(input.CheckOf(kvsCmd::ID_snap3), 1);
    input.RunCommand(kvsCmd::ID_snap3);
    EXPECT_EQ(input.CheckOf(kvsCmd::ID_snap3), 0);
}

} // namespace
