/*
 * Checks the functions that build model geometry (rectangular frames, shell grids, arcs, circular
 * frames and submeshed quads) by comparing node positions, numbers and member ends with values
 * worked out by hand. The tests share a fixture that owns the output vectors and a recording host,
 * so a test can also check the totals message a generator shows. Records must come out in a fixed
 * order, because the expected lists are compared element by element. A test that runs a generator
 * again after it has produced output clears the vectors and messages first, so that the second
 * result stands alone.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "fem/model/kvsGenerators.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsHost.h"

namespace {

using Ends = std::vector<std::pair<int, int>>;

// Keeps both the order of the members and the direction of each one, so comparing with a literal
// list also fails when a member is reversed or made in another sequence.
template <typename R> Ends MemberEnds(const std::vector<R>& members)
{
    Ends ends;
    for (const R& m : members)
        ends.emplace_back(m.node1, m.node2);
    return ends;
}

template <typename R> std::vector<int> Numbers(const std::vector<R>& records)
{
    std::vector<int> numbers;
    for (const R& r : records)
        numbers.push_back(r.number);
    return numbers;
}

std::vector<int> Sequence(int first, int count)
{
    std::vector<int> v;
    for (int i = 0; i < count; ++i)
        v.push_back(first + i);
    return v;
}

// The trace adds the node number to a failure, since the failing line is the same for every node
// checked here. The default tolerance suits coordinates that are plain sums; arc positions need a
// wider one.
void ExpectAt(const kyNd& n, double x, double y, double z, double tol = 1e-12)
{
    SCOPED_TRACE(n.number);
    EXPECT_NEAR(n.x, x, tol);
    EXPECT_NEAR(n.y, y, tol);
    EXPECT_NEAR(n.z, z, tol);
}

// Looks up by position, so it holds only while the vector contains nodes numbered 1, 2, 3 and so
// on in order. A number of 0 wraps to a huge index and at() throws, as it does for a number past
// the end.
const kyNd& Node(const std::vector<kyNd>& nodes, int number)
{
    return nodes.at(static_cast<std::size_t>(number - 1));
}

class Generators : public testing::Test {
protected:
    kyRecordingHost host;
    // Built from host, so host has to be declared first. Members are destroyed in reverse order,
    // which ends the scope while the host still exists.
    kyScopedHost scope{host};

    void ExpectTotals(const char* text)
    {
        // Stops before messages[0] is read when nothing was shown. The assertion leaves only this
        // helper, and the calling test carries on. Exactly one message is required, so a second
        // generator run in the same test needs the messages cleared beforehand.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, text);
        EXPECT_EQ(host.messages[0].buttons, kyMB_OK);
        EXPECT_EQ(host.messages[0].icon, kyMB_ICONINFORMATION);
    }

    std::vector<kyNd> nodes;
    std::vector<kySupt> supports;
    std::vector<kyBm> members;
};

TEST_F(Generators, FramePlaneBay)
{
    // The lists are spacings, not coordinates: {5, 5} gives x = 0, 5, 10 and {3} gives y = 0, 3,
    // while the empty z list leaves one plane. That makes 3 x 2 = 6 nodes and 2 x 2 + 3 x 1 = 7
    // members.
    GenerateFrame(nodes, supports, members, {5, 5}, {3}, {}, true, true);
    ASSERT_EQ(nodes.size(), 6u);
    EXPECT_EQ(Numbers(nodes), Sequence(1, 6));
    const double at[6][2] = {{0, 0}, {5, 0}, {10, 0}, {0, 3}, {5, 3}, {10, 3}};
    for (int i = 0; i < 6; ++i)
        ExpectAt(nodes[i], at[i][0], at[i][1], 0);
    // Only the nodes at y = 0 are supported, here the first row of three.
    EXPECT_EQ(Numbers(supports), Sequence(1, 3));
    for (const kySupt& s : supports)
        EXPECT_EQ(s.dofFlags, "111111");
    EXPECT_EQ(Numbers(members), Sequence(1, 7));
    EXPECT_EQ(MemberEnds(members), (Ends{{1, 2}, {2, 3}, {4, 5}, {5, 6}, {1, 4}, {2, 5}, {3, 6}}));
    for (const kyBm& m : members) {
        EXPECT_EQ(m.mat, 1);
        EXPECT_EQ(m.sect, 1);
    }
    ExpectTotals("Total nodes generated = 6\nTotal members generated = 7");
}

TEST_F(Generators, FrameBoxOrdersMembersXThenZThenY)
{
    GenerateFrame(nodes, supports, members, {4}, {3}, {2}, true, true);
    ASSERT_EQ(nodes.size(), 8u);
    // Numbers run fastest along x, then y, then z: 1 + i + 2 j + 4 k for this box, so (1, 1, 1) is
    // 1 + 1 + 2 + 4 = 8.
    ExpectAt(Node(nodes, 8), 4, 3, 2); // (i, j, k) = (1, 1, 1)
    ExpectAt(Node(nodes, 5), 0, 0, 2);
    EXPECT_EQ(Numbers(supports), (std::vector<int>{1, 2, 5, 6}));
    // Members are listed level by level along z. The last level has no z members because there is
    // no further level to join, which leaves 8 members for level 0 and 4 for level 1.
    EXPECT_EQ(MemberEnds(members), (Ends{{1, 2},
                                         {3, 4},
                                         {1, 5},
                                         {2, 6},
                                         {3, 7},
                                         {4, 8},
                                         {1, 3},
                                         {2, 4}, // level 0
                                         {5, 6},
                                         {7, 8},
                                         {5, 7},
                                         {6, 8}})); // level 1
}

TEST_F(Generators, FrameGridJoinsEveryNeighbourOnce)
{
    const std::vector<double> dx{1, 1, 1}, dy{2, 2}, dz{3};
    // The first flag asks for members and the second for supports; here the supports are turned
    // off.
    GenerateFrame(nodes, supports, members, dx, dy, dz, true, false);
    EXPECT_EQ(nodes.size(), 4u * 3u * 2u);
    EXPECT_TRUE(supports.empty());
    // nx (ny + 1)(nz + 1) + (nx + 1) ny (nz + 1) + (nx + 1)(ny + 1) nz
    EXPECT_EQ(members.size(), 3u * 3 * 2 + 4u * 2 * 2 + 4u * 3 * 1);
    // Ends are stored smaller number first, so a member made twice in opposite directions also
    // counts as a duplicate.
    std::set<std::pair<int, int>> seen;
    for (const kyBm& m : members) {
        SCOPED_TRACE(m.number);
        EXPECT_TRUE(seen.insert({std::min(m.node1, m.node2), std::max(m.node1, m.node2)}).second);
        const kyNd &a = Node(nodes, m.node1), &b = Node(nodes, m.node2);
        // The spacings differ by axis (1, 2, 3) and are small whole numbers, so the differences
        // are exact and can be compared without a tolerance.
        const double d[3] = {b.x - a.x, b.y - a.y, b.z - a.z};
        // One axis, positive direction, one spacing long.
        const int axes = (d[0] != 0) + (d[1] != 0) + (d[2] != 0);
        EXPECT_EQ(axes, 1);
        EXPECT_TRUE(d[0] == 1 || d[1] == 2 || d[2] == 3);
    }
}

TEST_F(Generators, FrameFlagsAndEmptyLists)
{
    // Three empty lists give nothing at all, not even a node at the origin, whereas one non-empty
    // list is enough to make a row of nodes, as the next call shows.
    GenerateFrame(nodes, supports, members, {}, {}, {}, true, true);
    EXPECT_TRUE(nodes.empty() && supports.empty() && members.empty());
    EXPECT_TRUE(host.messages.empty());

    GenerateFrame(nodes, supports, members, {5}, {}, {}, false, true);
    EXPECT_EQ(nodes.size(), 2u);
    EXPECT_EQ(supports.size(), 2u);
    EXPECT_TRUE(members.empty());
    EXPECT_TRUE(host.messages.empty()); // no members, no totals
}

TEST_F(Generators, ShellGridOfQuadsAndTriangles)
{
    std::vector<kyShell3> s3;
    std::vector<kyShell4> s4;
    // The last argument is the number of corners per shell and decides which of the two vectors is
    // filled.
    GenerateShell(nodes, s3, s4, {1, 1}, {1}, 4);
    ASSERT_EQ(nodes.size(), 6u);
    ExpectAt(nodes[4], 1, 1, 0);
    EXPECT_TRUE(s3.empty());
    EXPECT_EQ(Numbers(s4), Sequence(1, 2));
    ASSERT_EQ(s4.size(), 2u);
    EXPECT_EQ((std::array{s4[0].node1, s4[0].node2, s4[0].node3, s4[0].node4}), (std::array{1, 2, 5, 4}));
    EXPECT_EQ((std::array{s4[1].node1, s4[1].node2, s4[1].node3, s4[1].node4}), (std::array{2, 3, 6, 5}));
    ExpectTotals("Total nodes generated = 6\nTotal shells generated = 2");

    // The quads must be cleared too, or the check that the triangle run adds none would see those
    // of the first run.
    host.messages.clear();
    nodes.clear();
    s4.clear();
    GenerateShell(nodes, s3, s4, {1, 1}, {1}, 3);
    EXPECT_TRUE(s4.empty());
    EXPECT_EQ(Numbers(s3), Sequence(1, 4));
    std::vector<std::array<int, 3>> tri;
    for (const kyShell3& s : s3)
        tri.push_back({s.node1, s.node2, s.node3});
    // Each quad is cut along the diagonal from its first to its third corner: 1, 2, 5, 4 becomes
    // 1, 2, 5 and 1, 5, 4, both keeping the turning direction of the quad.
    EXPECT_EQ(tri, (std::vector<std::array<int, 3>>{{1, 2, 5}, {1, 5, 4}, {2, 3, 6}, {2, 6, 5}}));
    ExpectTotals("Total nodes generated = 6\nTotal shells generated = 4");
}

TEST_F(Generators, ShellCornersAreTheNodesOfThisCall)
{
    // A node and a shell already present must stay in front. The new shell still refers to nodes 1
    // to 4, and the totals count only what this call adds: 4 nodes and 1 shell, not 5 and 2.
    nodes.push_back(node(99, 7, 7, 7));
    std::vector<kyShell3> s3;
    std::vector<kyShell4> s4{shell4(40, 99, 99, 99, 99)};
    GenerateShell(nodes, s3, s4, {2}, {3}, 4);
    ASSERT_EQ(nodes.size(), 5u);
    ASSERT_EQ(s4.size(), 2u);
    EXPECT_EQ((std::array{s4[1].node1, s4[1].node2, s4[1].node3, s4[1].node4}), (std::array{1, 2, 4, 3}));
    ExpectTotals("Total nodes generated = 4\nTotal shells generated = 1");
}

TEST_F(Generators, ArcOpenAndClosed)
{
    const double r = 10.0, tol = 1e-6 * r; // the rounded degree factor is off by under 2e-7 radians per turn
    // A full turn puts the end on the start, so 4 segments need only 4 nodes and the last member
    // returns to node 1. The open 90 degree arc below needs 5 nodes for its 4 segments.
    GenerateArcBeam(nodes, members, 0, 360, r, 4);
    ASSERT_EQ(nodes.size(), 4u);
    const double ring[4][2] = {{r, 0}, {0, r}, {-r, 0}, {0, -r}};
    for (int i = 0; i < 4; ++i)
        ExpectAt(nodes[i], ring[i][0], ring[i][1], 0, tol);
    EXPECT_EQ(Numbers(members), Sequence(1, 4));
    EXPECT_EQ(MemberEnds(members), (Ends{{1, 2}, {2, 3}, {3, 4}, {4, 1}}));
    ExpectTotals("Total nodes generated = 4\nTotal members generated = 4");

    host.messages.clear();
    nodes.clear();
    members.clear();
    GenerateArcBeam(nodes, members, 0, 90, r, 4);
    ASSERT_EQ(nodes.size(), 5u);
    ExpectAt(nodes[4], 0, r, 0, tol);
    // Node 3 is two steps of 22.5 degrees along, at 45 degrees, where both coordinates are r times
    // the root of one half.
    ExpectAt(nodes[2], r * std::sqrt(0.5), r * std::sqrt(0.5), 0, tol);
    EXPECT_EQ(MemberEnds(members), (Ends{{1, 2}, {2, 3}, {3, 4}, {4, 5}}));
    ExpectTotals("Total nodes generated = 5\nTotal members generated = 4");
}

TEST_F(Generators, ArcWithoutARealMemberMakesNothing)
{
    struct Case {
        const char* name;
        double start, end;
        int segments;
    };
    // A single segment over 360 degrees would start and end on the same node, so it is refused
    // like a count of zero or less.
    const Case cases[] = {{"no segment", 0, 90, 0}, {"negative count", 0, 90, -3}, {"closed on one node", 0, 360, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GenerateArcBeam(nodes, members, c.start, c.end, 5.0, c.segments);
        EXPECT_TRUE(nodes.empty());
        EXPECT_TRUE(members.empty());
        EXPECT_TRUE(host.messages.empty());
    }
}

TEST_F(Generators, SubmeshOneByOneRewritesOnlyTheShell)
{
    const kyNd corners[4] = {node(11, 0, 0), node(12, 4, 0), node(13, 4, 2), node(14, 0, 2)};
    kyShell4 s = shell4(7, 11, 12, 13, 14);
    std::vector<kyShell4> shells;
    // The last two arguments are the first numbers for new nodes and new shells. With one cell
    // neither is used, and the shell passed in keeps its number and corners.
    submesh_shell4(nodes, shells, corners, s, 1, 1, 100, 50);
    EXPECT_TRUE(nodes.empty());
    EXPECT_TRUE(shells.empty());
    EXPECT_EQ((std::array{s.number, s.node1, s.node2, s.node3, s.node4}), (std::array{7, 11, 12, 13, 14}));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(Generators, SubmeshHalvesKeepTheShellNextToNode1)
{
    const kyNd corners[4] = {node(11, 0, 0), node(12, 4, 0), node(13, 4, 2), node(14, 0, 2)};
    kyShell4 s = shell4(7, 11, 12, 13, 14);
    s.mat = 3;
    s.thickness = 2;
    s.status = 1;
    std::vector<kyShell4> shells;
    submesh_shell4(nodes, shells, corners, s, 2, 1, 100, 50);
    ASSERT_EQ(nodes.size(), 2u);
    EXPECT_EQ(Numbers(nodes), (std::vector<int>{100, 101}));
    ExpectAt(nodes[0], 2, 0, 0);
    ExpectAt(nodes[1], 2, 2, 0);
    // The original shell shrinks to the cell at node 1 and keeps number 7 and its status. The
    // other half is a new record that takes over material and thickness but has status 0.
    EXPECT_EQ((std::array{s.number, s.status, s.node1, s.node2, s.node3, s.node4}),
              (std::array{7, 1, 11, 100, 101, 14}));
    ASSERT_EQ(shells.size(), 1u);
    const kyShell4& t = shells[0];
    EXPECT_EQ((std::array{t.number, t.status, t.mat, t.thickness}), (std::array{50, 0, 3, 2}));
    EXPECT_EQ((std::array{t.node1, t.node2, t.node3, t.node4}), (std::array{100, 12, 13, 101}));
}

TEST_F(Generators, SubmeshParallelogramNodesLieOnTheAffineGrid)
{
    // On a parallelogram the bilinear map is affine: P = P1 + (i/m)(P2 - P1) + (j/n)(P4 - P1).
    const kyNd corners[4] = {node(1, 0, 0, 0), node(2, 3, 0, 0), node(3, 4, 2, 1), node(4, 1, 2, 1)};
    kyShell4 s = shell4(1, 1, 2, 3, 4);
    std::vector<kyShell4> shells;
    const int m = 3, n = 2;
    submesh_shell4(nodes, shells, corners, s, m, n, 5, 2);
    // The 4 x 3 grid has 12 points, and the four corners reuse existing nodes, which leaves 8 new
    // ones numbered 5 to 12. One of the 6 cells is the original shell, so 5 are new.
    ASSERT_EQ(nodes.size(), static_cast<std::size_t>((m + 1) * (n + 1) - 4));
    EXPECT_EQ(Numbers(nodes), Sequence(5, 8));
    EXPECT_EQ(Numbers(shells), Sequence(2, m * n - 1));
    std::size_t k = 0;
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= m; ++i) {
            // Corners have no entry in the new nodes, so k must not advance for them.
            if ((i == 0 || i == m) && (j == 0 || j == n))
                continue;
            // With P2 - P1 = (3, 0, 0) over 3 cells and P4 - P1 = (1, 2, 1) over 2, grid point (1,
            // 1) lies at (1.5, 1, 0.5); it is the fourth new node, number 8.
            ExpectAt(nodes.at(k++), i + 0.5 * j, j, 0.5 * j);
        }
    // Cell (1, 0) runs from grid (1, 0) = node 5 to (2, 0) = 6, (2, 1) = 9, (1, 1) = 8.
    EXPECT_EQ((std::array{shells[0].node1, shells[0].node2, shells[0].node3, shells[0].node4}),
              (std::array{5, 6, 9, 8}));
    // The last cell (2, 1) ends at the shell's own node 3.
    EXPECT_EQ(shells.back().node3, 3);
}

TEST_F(Generators, CircularFrameClosedRing)
{
    // The first angle is the start and the rest are increments, giving 0, 90, 180, 270 and 360
    // degrees. The last position falls on the first, so it gets no node and the ring closes with 4
    // to 1. Positive angles turn from +X towards -Z.
    GenerateCircularFrame(nodes, supports, members, {10}, {0, 90, 90, 90, 90}, {}, true, true);
    ASSERT_EQ(nodes.size(), 4u);
    const double tol = 1e-5; // radius 10, see ArcOpenAndClosed
    ExpectAt(nodes[0], 10, 0, 0, tol);
    ExpectAt(nodes[1], 0, 0, -10, tol);
    ExpectAt(nodes[2], -10, 0, 0, tol);
    ExpectAt(nodes[3], 0, 0, 10, tol);
    EXPECT_EQ(Numbers(supports), Sequence(1, 4));
    EXPECT_EQ(MemberEnds(members), (Ends{{1, 2}, {2, 3}, {3, 4}, {4, 1}}));
    ExpectTotals("Total nodes generated = 4\nTotal members generated = 4");
}

TEST_F(Generators, CircularFrameTwoRingsTwoLevels)
{
    // Radii 5 and 10 at 0 and 90 degrees, levels y = 0 and 3; node (g, p, l) = 4 g + 2 p + l + 1.
    GenerateCircularFrame(nodes, supports, members, {5, 5}, {0, 90}, {3}, true, true);
    ASSERT_EQ(nodes.size(), 8u);
    // Radii add up from the centre, which gets no node itself: 5, then 5 + 5 = 10. Node 8 is (1,
    // 1, 1), 4 + 2 + 1 + 1, on the outer ring at 90 degrees and y = 3.
    ExpectAt(nodes[1], 10, 0, 0, 1e-5);
    ExpectAt(nodes[2], 0, 0, -5, 1e-5);
    ExpectAt(nodes[7], 0, 3, -10, 1e-5);
    EXPECT_EQ(Numbers(supports), Sequence(1, 4));
    EXPECT_EQ(MemberEnds(members), (Ends{{1, 2},
                                         {3, 4},
                                         {1, 3},
                                         {2, 4},
                                         {1, 5},
                                         {2, 6},
                                         {3, 7},
                                         {4, 8}, // level 0: radial, ring, vertical
                                         {5, 6},
                                         {7, 8},
                                         {5, 7},
                                         {6, 8}})); // level 1: radial, ring
    ExpectTotals("Total nodes generated = 8\nTotal members generated = 12");
}

TEST_F(Generators, CircularFrameEdgeLists)
{
    struct Case {
        const char* name;
        std::vector<double> radial, angles;
        std::size_t nodes, members;
    };
    // The third case runs from 90 to 360 degrees, so its 4 positions are distinct and joined by 3
    // members. In the last, 0 and 360 are one position with radii 10 and 15, leaving a single
    // radial member.
    const Case cases[] = {
        {"one angle increment", {10}, {90}, 0, 0},
        {"no ring", {}, {0, 90}, 0, 0},
        {"full turn not starting at 0 stays open", {10}, {90, 90, 90, 90}, 4, 3},
        {"closed on one position has no ring member", {10, 5}, {0, 360}, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nodes.clear();
        members.clear();
        supports.clear();
        GenerateCircularFrame(nodes, supports, members, c.radial, c.angles, {}, true, false);
        EXPECT_EQ(nodes.size(), c.nodes);
        EXPECT_EQ(members.size(), c.members);
        EXPECT_TRUE(supports.empty());
        // Guards against a ring member that closes on its own starting node.
        for (const kyBm& m : members)
            EXPECT_NE(m.node1, m.node2);
    }
}

} // namespace
