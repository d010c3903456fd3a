// Extrusion along a direction and revolution about global Y.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// A model stripped of its links, elements, nodes and members, so that each test can compare
// complete number lists against what it put in and what the operation added.
struct Empty {
    CkyStruct s{kyNoFileInput};
    Empty()
    {
        ClearLinksAndElements(s);
        s.m_Nodes.clear();
        s.m_Members.clear();
    }
    // Returns the first node with the number, as a reference into m_Nodes that no longer holds
    // once the vector reallocates. An unknown number throws, so a node that was not created fails
    // the test.
    const kyNd& nodeOf(int number) const
    {
        for (const kyNd& n : s.m_Nodes)
            if (n.number == number)
                return n;
        throw kyException("no node");
    }
};

// Corners are compared in order, so a shell or brick with the right nodes but another winding
// fails too.
std::array<int, 4> corners(const kyShell4& s)
{
    return {s.node1, s.node2, s.node3, s.node4};
}

std::array<int, 8> corners(const kyBrick& b)
{
    return {b.node1, b.node2, b.node3, b.node4, b.node5, b.node6, b.node7, b.node8};
}

TEST(Extrude, NodesBecomeMembersLevelByLevel)
{
    Empty m;
    m.s.m_Nodes = {node(3, 1, 1, 1), node(8, 2, 2, 2)};
    // The distances are steps, not totals: node 3 starts at z = 1 and goes to 3, then to 6. Each
    // level adds 10 to the source number, giving 13 and 23. The source list is the model's own,
    // which grows during the call, yet only its two original nodes are extruded.
    m.s.ExtrudeNodes(m.s.m_Nodes, {2, 3}, kyPoint(0, 0, 1), 10, 50);

    EXPECT_EQ(numbers(m.s.m_Nodes), (std::vector<int>{3, 8, 13, 18, 23, 28}));
    EXPECT_EQ(m.nodeOf(13).z, 3.0);
    EXPECT_EQ(m.nodeOf(18).z, 4.0);
    EXPECT_EQ(m.nodeOf(23).z, 6.0);
    EXPECT_EQ(m.nodeOf(28).x, 2.0);
    ASSERT_EQ(numbers(m.s.m_Members), (std::vector<int>{50, 51, 52, 53}));
    // Each member joins a node to its copy one level up, and all members of a level are numbered
    // before the next level starts.
    const int ends[4][2] = {{3, 13}, {8, 18}, {13, 23}, {18, 28}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(m.s.m_Members[k].node1, ends[k][0]);
        EXPECT_EQ(m.s.m_Members[k].node2, ends[k][1]);
    }

    Empty none;
    none.s.m_Nodes = {node(1, 0)};
    // An empty list of distances leaves the model as it was.
    none.s.ExtrudeNodes(none.s.m_Nodes, {}, kyPoint(0, 0, 1), 10, 1);
    EXPECT_EQ(none.s.m_Nodes.size(), 1u);
    EXPECT_TRUE(none.s.m_Members.empty());
}

TEST(Extrude, MembersBecomeShellsAndShellsBricks)
{
    Empty m;
    m.s.m_Nodes = {node(3, 0), node(8, 5)};
    const std::vector<kyBm> members = {member(1, 3, 8)};
    m.s.m_Members = members;
    m.s.ExtrudeBeams(m.s.m_Nodes, members, {4}, kyPoint(0, 1, 0), 10, 7, 100);
    ASSERT_EQ(m.s.m_Shell4s.size(), 1u);
    EXPECT_EQ(m.s.m_Shell4s[0].number, 100);
    // The far edge runs backwards, 18 then 13, so the corners go round the shell instead of
    // crossing it.
    EXPECT_EQ(corners(m.s.m_Shell4s[0]), (std::array<int, 4>{3, 8, 18, 13}));
    EXPECT_EQ(m.nodeOf(18).y, 4.0);
    EXPECT_EQ(m.s.m_Members.size(), 1u); // no member added

    Empty b;
    b.s.m_Nodes = {node(1, 0), node(2, 1), node(3, 1, 1), node(4, 0, 1)};
    const std::vector<kyShell4> shells = {shell4(1, 1, 2, 3, 4)};
    b.s.ExtrudeShell4s(b.s.m_Nodes, shells, {1, 1}, kyPoint(0, 0, 1), 10, 1, 5);
    ASSERT_EQ(numbers(b.s.m_Bricks), (std::vector<int>{5, 6}));
    EXPECT_EQ(corners(b.s.m_Bricks[0]), (std::array<int, 8>{1, 2, 3, 4, 11, 12, 13, 14}));
    // The second brick starts on the nodes where the first one ends, so the layers share them.
    EXPECT_EQ(corners(b.s.m_Bricks[1]), (std::array<int, 8>{11, 12, 13, 14, 21, 22, 23, 24}));
    EXPECT_EQ(b.nodeOf(23).z, 2.0);
    EXPECT_TRUE(b.s.m_Shell4s.empty());
}

TEST(Revolve, MemberSweepsAQuarterInTwoSteps)
{
    Empty m;
    m.s.m_Nodes = {node(1, 4, 0, 0), node(2, 4, 3, 0)};
    const std::vector<kyBm> members = {member(1, 1, 2)};
    m.s.RevolveBeams(m.s.m_Nodes, members, 0, 90, 2, 10, 1, 100);

    // The factor is the rounded one the expected values depend on: an exact pi / 180 would shift
    // the results by about 6e-8, far beyond the 1e-12 allowed below. Positive angles turn from +X
    // towards -Z.
    const double c = 4 * std::cos(45 * 0.017453293), s = 4 * std::sin(45 * 0.017453293);
    EXPECT_NEAR(m.nodeOf(11).x, c, 1e-12);
    EXPECT_NEAR(m.nodeOf(11).z, -s, 1e-12);
    EXPECT_EQ(m.nodeOf(12).y, 3.0);
    // At 90 degrees the rounded factor leaves x near -1.7e-7 instead of 0, hence the wider
    // tolerance; z is barely affected there.
    EXPECT_NEAR(m.nodeOf(21).x, 0.0, 1e-6);
    EXPECT_NEAR(m.nodeOf(22).z, -4.0, 1e-12);
    ASSERT_EQ(numbers(m.s.m_Shell4s), (std::vector<int>{100, 101}));
    EXPECT_EQ(corners(m.s.m_Shell4s[0]), (std::array<int, 4>{1, 2, 12, 11}));
    EXPECT_EQ(corners(m.s.m_Shell4s[1]), (std::array<int, 4>{11, 12, 22, 21}));
}

TEST(Revolve, FullCircleClosesByMerging)
{
    struct CircleCase {
        const char* name;
        double start, end;
        // True when the span is a full 360 degrees, wherever it starts.
        bool lastRingOnSource;
    };
    const CircleCase cases[] = {
        {"0 to 360", 0, 360, true}, {"30 to 390", 30, 390, true}, {"0 to 359.9", 0, 359.9, false}};
    for (const CircleCase& c : cases) {
        SCOPED_TRACE(c.name);
        Empty m;
        m.s.m_Nodes = {node(1, 4, 0, 0), node(2, 4, 3, 0)};
        const std::vector<kyBm> members = {member(1, 1, 2)};
        m.s.RevolveBeams(m.s.m_Nodes, members, c.start, c.end, 4, 10, 1, 1);
        // Node 41 is node 1 on the fourth ring. Equality is exact on purpose: a position computed
        // with the rounded factor would miss the source by about 7e-7. At 359.9 degrees the gap is
        // about 0.007.
        EXPECT_EQ(m.nodeOf(41).x == 4.0 && m.nodeOf(41).z == 0.0, c.lastRingOnSource);
        if (!c.lastRingOnSource)
            continue;
        m.s.m_dTolerance = 0.01;
        // Nodes 41 and 42 are joined to 1 and 2 and the lower numbers stay, so the last shell
        // changes from 31, 32, 42, 41 to 31, 32, 2, 1.
        m.s.Merge(2);
        // Four rings of one node pair: the fourth strip ends on the source nodes.
        EXPECT_EQ(numbers(m.s.m_Nodes), (std::vector<int>{1, 2, 11, 12, 21, 22, 31, 32}));
        ASSERT_EQ(m.s.m_Shell4s.size(), 4u);
        EXPECT_EQ(corners(m.s.m_Shell4s[3]), (std::array<int, 4>{31, 32, 2, 1}));
    }
}

TEST(Revolve, NodeOnTheAxisGivesTrianglesThatMergingRemoves)
{
    Empty m;
    m.s.m_Nodes = {node(1, 0, 0, 0), node(2, 4, 0, 0)};
    const std::vector<kyShell4> none;
    const std::vector<kyBm> members = {member(1, 1, 2)};
    m.s.RevolveBeams(m.s.m_Nodes, members, 0, 90, 3, 10, 1, 1);
    for (int ring = 1; ring <= 3; ++ring) {
        EXPECT_EQ(m.nodeOf(1 + 10 * ring).x, 0.0);
        // Negative and positive zero compare equal, so the sign is not tested.
        EXPECT_EQ(m.nodeOf(1 + 10 * ring).z, -0.0);
    }
    m.s.m_dTolerance = 0.01;
    // Nodes 11, 21 and 31 lie on node 1, so the first shell turns from 1, 2, 12, 11 into 1, 2, 12,
    // 1.
    m.s.Merge(2);
    // Each shell now has two equal corners: no shell survives.
    EXPECT_TRUE(m.s.m_Shell4s.empty());

    Empty off;
    off.s.m_Nodes = {node(1, 3, 0, 4), node(2, 3, 1, 4)}; // radius 5, off the start half-plane
    // Nodes are swept even when no shell is given.
    off.s.RevolveShell4s(off.s.m_Nodes, none, 0, 90, 1, 10, 1, 1);
    // The angle counts from the X axis and only the radius comes from the node. Turning the node
    // from its own position would give x = 4 and z = -3 instead.
    EXPECT_NEAR(off.nodeOf(11).x, 5 * std::cos(90 * 0.017453293), 1e-12);
    EXPECT_NEAR(off.nodeOf(11).z, -5.0, 1e-9);
}

TEST(Revolve, ShellSweepsIntoBricks)
{
    Empty m;
    m.s.m_Nodes = {node(1, 1, 0, 0), node(2, 2, 0, 0), node(3, 2, 1, 0), node(4, 1, 1, 0)};
    const std::vector<kyShell4> shells = {shell4(1, 1, 2, 3, 4)};
    m.s.RevolveShell4s(m.s.m_Nodes, shells, 0, 90, 2, 10, 1, 7);
    ASSERT_EQ(numbers(m.s.m_Bricks), (std::vector<int>{7, 8}));
    // Ring 1 forms the first four corners and ring 2 the last four, each in the shell's own order.
    EXPECT_EQ(corners(m.s.m_Bricks[1]), (std::array<int, 8>{11, 12, 13, 14, 21, 22, 23, 24}));
    EXPECT_NEAR(m.nodeOf(22).z, -2.0, 1e-12);

    Empty zero;
    zero.s.m_Nodes = m.s.m_Nodes;
    // Zero steps are accepted and produce no bricks.
    zero.s.RevolveShell4s(zero.s.m_Nodes, shells, 0, 90, 0, 10, 1, 7);
    EXPECT_TRUE(zero.s.m_Bricks.empty());
}

} // namespace
