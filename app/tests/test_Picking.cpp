// Clicks, rectangles and lines in window pixels turned into selection flags. The model's nodes lie at the
// pixels they project to (x, y) with their window depth in z, so the projected copy is the node table.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/view/kvsDisplayLayer.h"
#include "app/view/kyPicking.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/app/kyFakeFrame.h"
#include "tools/kyException.h"

namespace {

using batch_models::Doc;

using HintFrame = kyFakeFrame;

// Fixture holding a document whose nodes, one member and one shell sit at known pixels, so each
// test can aim a gesture by plain arithmetic. Tests send gestures to the document, then read the
// status flags and the hints gathered by the fake frame. Bit 1 of a status means selected and bit
// 2 frozen.
class Picking : public testing::Test {
protected:
    Doc doc = batch_models::bare("picking");
    HintFrame frame;

    // The framework runs this before each test, and tests call it again to get fresh flags between
    // gestures. It replaces the node, member and shell tables but leaves the frame's recorded
    // hints alone, so a test that counts hints clears them itself.
    void SetUp() override
    {
        doc->SetFrame(&frame);
        // Node 3 lies on member 1, nearer the viewer; nodes 4 and 5 share a depth, 7 is nearer than 6;
        // shell 1 stands apart.
        doc->m_Nodes = {node(1, 10, 50, 0.5),   node(2, 110, 50, 0.5),   node(3, 60, 50, 0.2),   node(4, 200, 200, 0.5),
                        node(5, 203, 202, 0.5), node(6, 300, 300, 0.6),  node(7, 302, 301, 0.4), node(8, 400, 100, 0.5),
                        node(9, 500, 100, 0.5), node(10, 500, 200, 0.5), node(11, 400, 200, 0.5)};
        doc->m_Members = {member(1, 1, 2)};
        doc->m_Shell4s = {shell4(1, 8, 9, 10, 11)};
    }
    // Returns a copy taken at the moment of the call. Flags that a gesture sets later appear in
    // the document's table and not in this copy, which is why the checks read the document.
    std::vector<kyNd> projected() const { return doc->m_Nodes; }
    bool selected(const std::vector<kyNd>& v, int n) const
    {
        // Node n sits at index n - 1, which holds only while the table is numbered from 1 without
        // gaps. Masking with 1 ignores the frozen bit.
        return (v[static_cast<std::size_t>(n - 1)].status & 1) != 0;
    }
    int selectedNodes() const
    {
        int k = 0;
        for (const kyNd& n : doc->m_Nodes)
            k += n.status & 1;
        return k;
    }
};

TEST_F(Picking, AClickTakesTheNearestNodeFirstThenAMember)
{
    struct Case {
        const char* name;
        int x, y;
        int hint, node; // node -1: no node selected
        bool member;
    };
    // The click at (301, 300) is one pixel from node 6 but slightly farther from node 7; depth 0.4
    // against 0.6 decides for node 7, not screen distance. The click at (40, 50) lies on the
    // member, 20 pixels from node 3.
    const Case cases[] = {
        {"node in front of the member", 60, 50, PickHint::Nodes, 3, false},
        {"member where no node is", 40, 50, PickHint::Members, -1, true},
        {"equal depth: the earlier node", 201, 201, PickHint::Nodes, 4, false},
        {"the nearer node", 301, 300, PickHint::Nodes, 7, false},
        {"shell under the box centre", 450, 150, PickHint::Shell4s, -1, false},
        {"empty screen", 700, 500, 0, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // Hints pile up in the frame, so a leftover from the previous case would break the exact
        // comparison below.
        frame.hints.clear();
        EXPECT_EQ(SelectGesture(*doc, projected(), false, {c.x, c.y, c.x, c.y}, false), c.hint);
        // Nothing picked, nothing changed: no list is built again.
        EXPECT_EQ(frame.hints, c.hint ? std::vector<int>{c.hint} : std::vector<int>{});
        EXPECT_EQ(selectedNodes(), c.node < 0 ? 0 : 1);
        // The value -1 stands for no node and would give an index outside the table.
        if (c.node > 0) {
            EXPECT_TRUE(selected(doc->m_Nodes, c.node));
        }
        EXPECT_EQ(doc->m_Members[0].status & 1, c.member ? 1 : 0);
    }
}

TEST_F(Picking, ADragOfTenPixelsIsAClickAndElevenARectangle)
{
    // The click at the press point finds node 3; the rectangle from it, one pixel high, holds nothing.
    SelectGesture(*doc, projected(), true, {62, 52, 72, 62}, false);
    // The drag runs 10 pixels along both axes, about 14 in a straight line, and still counts as a
    // click. The limit therefore applies per axis, not to the diagonal.
    EXPECT_TRUE(selected(doc->m_Nodes, 3));
    SetUp();
    SelectGesture(*doc, projected(), true, {62, 52, 73, 52}, false);
    EXPECT_EQ(selectedNodes(), 0);
}

TEST_F(Picking, LeftToRightWindowsRightToLeftCrosses)
{
    struct Case {
        const char* name;
        // Corners are in press and release order, so the direction is kept: {100, 40, 5, 60}
        // starts at x 100 and ends at x 5, which makes it a crossing.
        kyPickRect rect;
        bool member, shell;
    };
    // Member 1 runs from x 10 to 110 at y 50. The window from 5 to 100 holds node 1 but not node
    // 2, so it misses; the same area dragged leftwards touches the member and selects it.
    const Case cases[] = {
        {"window around both ends", {0, 40, 120, 60}, true, false},
        {"window around one end", {5, 40, 100, 60}, false, false},
        {"crossing over one end", {100, 40, 5, 60}, true, false},
        {"crossing over a shell corner", {450, 150, 350, 250}, false, true},
        {"window over a shell corner", {350, 150, 450, 250}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SelectGesture(*doc, projected(), true, c.rect, false);
        EXPECT_EQ(doc->m_Members[0].status & 1, c.member ? 1 : 0);
        EXPECT_EQ(doc->m_Shell4s[0].status & 1, c.shell ? 1 : 0);
    }
}

TEST_F(Picking, ControlKeepsTheSelectionAndAClickAloneFlipsIt)
{
    doc->m_Nodes[2].status = 1;
    SelectGesture(*doc, projected(), false, {60, 50, 60, 50}, true);
    EXPECT_TRUE(selected(doc->m_Nodes, 3));
    // Node 3 is still selected from the control click, so this plain click turns it off.
    SelectGesture(*doc, projected(), false, {60, 50, 60, 50}, false);
    EXPECT_FALSE(selected(doc->m_Nodes, 3));
}

TEST_F(Picking, FrozenRecordsAreNeverHitButTheirElementsStillAre)
{
    doc->m_Members[0].status = 2;
    doc->m_Nodes[2].status = 2;
    SelectGesture(*doc, projected(), true, {0, 0, 600, 400}, false);
    // Comparing the whole status with 2 shows both that the selected bit stayed clear and that the
    // frozen bit survived.
    EXPECT_EQ(doc->m_Members[0].status, 2);
    EXPECT_EQ(doc->m_Nodes[2].status, 2);
    EXPECT_EQ(doc->m_Shell4s[0].status, 1);

    SetUp();
    doc->m_Nodes[0].status = 2;
    doc->m_Nodes[1].status = 2;
    // Both end nodes are frozen, yet the member between them can still be picked.
    SelectGesture(*doc, projected(), false, {40, 50, 40, 50}, false);
    EXPECT_EQ(doc->m_Members[0].status, 1);
}

TEST_F(Picking, ALineCrossesElementsOnlyAndAShortOneIsAClick)
{
    EXPECT_EQ(LineSelectGesture(*doc, projected(), true, CPoint(40, 30), CPoint(40, 70), false), PickHint::Members);
    EXPECT_EQ(doc->m_Members[0].status, 1);
    EXPECT_EQ(selectedNodes(), 0);
    // A line over node 3 along the member: nodes stay as they were.
    LineSelectGesture(*doc, projected(), true, CPoint(20, 50), CPoint(100, 50), true);
    EXPECT_EQ(selectedNodes(), 0);

    SetUp();
    // Five pixels long: the click at its start.
    LineSelectGesture(*doc, projected(), true, CPoint(60, 50), CPoint(63, 54), false);
    EXPECT_TRUE(selected(doc->m_Nodes, 3));
    // Node 3 lies on the member, and the click stops at the node.
    EXPECT_EQ(doc->m_Members[0].status, 0);
}

TEST_F(Picking, AGestureStoppedByADamagedRecordStillUpdatesTheViews)
{
    // Node 99 is not in the table, so the gesture throws when it reaches this member.
    doc->m_Members.push_back(member(2, 1, 99));
    frame.hints.clear();
    try {
        SelectGesture(*doc, projected(), true, {0, 0, 120, 120}, false);
        FAIL() << "no error for the missing node";
    } catch (const kyException& e) {
        EXPECT_STREQ(e.what(), "error finding node 99");
    }
    // The nodes were selected before the member stopped the gesture: every view is told.
    EXPECT_TRUE(selected(doc->m_Nodes, 1));
    // Stops the test here if the list is empty, since the next lines read its first entry. A
    // single update must carry all the bits.
    ASSERT_EQ(frame.hints.size(), 1u);
    EXPECT_EQ(frame.hints[0] & PickHint::Nodes, PickHint::Nodes);
    EXPECT_EQ(frame.hints[0] & PickHint::Members, PickHint::Members);
    EXPECT_EQ(frame.hints[0] & DisplayLayer::Selection, DisplayLayer::Selection);
}

TEST_F(Picking, BrickEdgesAndPicksFollowItsCorners)
{
    // A unit cube seen from the front: corners 0-3 in front (depth 0.2), 4-7 behind (0.4).
    doc->m_Nodes = {node(1, 100, 100, 0.2), node(2, 200, 100, 0.2), node(3, 200, 200, 0.2), node(4, 100, 200, 0.2),
                    node(5, 120, 80, 0.4),  node(6, 220, 80, 0.4),  node(7, 220, 180, 0.4), node(8, 120, 180, 0.4)};
    doc->m_Members.clear();
    // The shell refers to nodes 9 to 11, which the eight-node table no longer has.
    doc->m_Shell4s.clear();
    kyBrick b(1);
    b.node1 = 1, b.node2 = 2, b.node3 = 3, b.node4 = 4, b.node5 = 5, b.node6 = 6, b.node7 = 7, b.node8 = 8;
    doc->m_Bricks = {b};
    kyNd c[8];
    std::copy(doc->m_Nodes.begin(), doc->m_Nodes.end(), c);
    std::array<std::pair<kyNd, kyNd>, 12> edges;
    ASSERT_EQ(GetBrickEdges(c, edges), 12);
    // Edge 8 joins front corner 2 to back corner 6.
    EXPECT_EQ(edges[8].first.number, 2);
    EXPECT_EQ(edges[8].second.number, 6);
    // The result is the brick's number, as its index would be 0; a miss gives -1.
    EXPECT_EQ(PickNearestBrick(projected(), doc->m_Bricks, PickBox(150, 150), SelectOp::Select), 1);
    EXPECT_EQ(PickNearestBrick(projected(), doc->m_Bricks, PickBox(300, 300), SelectOp::Select), -1);
    // Right to left across the top edge only.
    doc->m_Bricks[0].status = 0;
    // The rectangle covers y 60 to 90, so it meets only the back edge from node 5 to node 6 at y
    // 80. No corner lies inside it.
    EXPECT_TRUE(SelectBricksInRect(projected(), doc->m_Bricks, {160, 60, 140, 90}, SelectOp::Select));
}

TEST(SelectionCounts, CountsNodesBeamsShellsAndBricksButNotShell3s)
{
    Doc doc = batch_models::bare("counts");
    EXPECT_EQ(SelectionCountsText(*doc), "No relevant objects are selected.");
    doc->m_Shell3s = {shell3(1, 1, 2, 3), shell3(2, 1, 2, 3)};
    doc->m_Shell3s[0].status = doc->m_Shell3s[1].status = 1;
    EXPECT_EQ(SelectionCountsText(*doc), "No relevant objects are selected.");
    doc->m_Nodes = {node(1, 0), node(2, 1), node(3, 2), node(4, 3)};
    for (int i = 0; i < 3; ++i)
        doc->m_Nodes[static_cast<std::size_t>(i)].status = 1;
    doc->m_Nodes[3].status = 2; // frozen, not selected
    EXPECT_EQ(SelectionCountsText(*doc), "3 nodes selected");
    doc->m_Members = {member(1, 1, 2)};
    // Selected and frozen together still counts as selected.
    doc->m_Members[0].status = 3;
    EXPECT_EQ(SelectionCountsText(*doc), "3 nodes selected; 1 beam selected");
    doc->m_Nodes[1].status = doc->m_Nodes[2].status = 0;
    doc->m_Shell4s = {shell4(1, 1, 2, 3, 4), shell4(2, 1, 2, 3, 4)};
    doc->m_Shell4s[0].status = doc->m_Shell4s[1].status = 1;
    EXPECT_EQ(SelectionCountsText(*doc), "1 node selected; 1 beam selected; 2 shells selected");
}

} // namespace
