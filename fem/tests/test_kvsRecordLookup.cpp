/*
 * Checks how records are found by number in a vector, how an element's end nodes are copied out
 * through that lookup, and how elements add up references to nodes. Small hand-made models supply
 * the data, and the expected numbers and error texts are written out in full. The last test covers
 * a two-index integer table and how its terms lie in one block.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fem/model/kvsRecordLookup.h"
#include "fem/system/kyIntTable.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kyPropertyRecords.h"

namespace {

TEST(FindRecordById, FindsOnlyNumbersPresent)
{
    const std::vector<kyNd> nodes = {node(2, 20.0), node(5, 50.0), node(9, 90.0)};
    struct Case {
        const char* name;
        int number;
        bool found;
        double x;
    };
    // The three misses fall before, between and after the stored numbers 2, 5 and 9, so each place
    // where a search can end without a match is tried.
    const Case cases[] = {
        {"first", 2, true, 20.0},     {"middle", 5, true, 50.0}, {"last", 9, true, 90.0},
        {"below first", 1, false, 0}, {"between", 6, false, 0},  {"above last", 10, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither -7 nor -1.0 belongs to a record, so a miss shows as the number replaced and x
        // still at -1.0.
        kyNd out = node(-7, -1.0);
        EXPECT_EQ(FindRecordById(out, nodes, c.number, false), c.found);
        EXPECT_EQ(out.number, c.number); // the number sought, found or not
        EXPECT_EQ(out.x, c.found ? c.x : -1.0);
        if (!c.found) {
            EXPECT_EQ(thrown_by([&] { FindRecordById(out, nodes, c.number, true); }),
                      "error finding node " + std::to_string(c.number));
        }
    }
}

TEST(GetRecordById, MissingRecordThrowsWithTheTypeName)
{
    kyBm m;
    const std::vector<kyBm> none;
    EXPECT_FALSE(FindRecordById(m, none, 7, false));
    EXPECT_EQ(thrown_by([&] { GetRecordById(m, none, 7); }), "error finding member 7");

    kySect s;
    const std::vector<kySect> sections = {kySect(1), kySect(2)};
    EXPECT_TRUE(GetRecordById(s, sections, 2));
    // A negative number is reported like any other missing one, sign included.
    EXPECT_EQ(thrown_by([&] { GetRecordById(s, sections, -3); }), "error finding section -3");
}

// Two members meeting at node 2, and a one-element plate on nodes 1, 2, 4, 3.
class TwoMemberFrame : public testing::Test {
protected:
    std::vector<kyNd> m_Nodes = {node(1, 0.0), node(2, 120.0), node(3, 240.0), node(4, 360.0)};
    std::vector<kyBm> m_Members = {member(1, 1, 2), member(2, 2, 3)};
};

TEST_F(TwoMemberFrame, GatherCopiesTheEndNodesInOrder)
{
    kyNd ends[2];
    GatherElementNodes(ends, m_Nodes, m_Members[1]);
    EXPECT_EQ(ends[0].number, 2);
    EXPECT_EQ(ends[0].x, 120.0);
    EXPECT_EQ(ends[1].number, 3);
    EXPECT_EQ(ends[1].x, 240.0);

    kyShell4 plate(1);
    // The corners are deliberately out of numeric order: 3, 1, 4, 2 must give x = 240, 0, 360,
    // 120, not a sorted list.
    plate.node1 = 3;
    plate.node2 = 1;
    plate.node3 = 4;
    plate.node4 = 2;
    kyNd corners[4];
    GatherElementNodes(corners, m_Nodes, plate);
    EXPECT_EQ(corners[0].x, 240.0);
    EXPECT_EQ(corners[1].x, 0.0);
    EXPECT_EQ(corners[2].x, 360.0);
    EXPECT_EQ(corners[3].x, 120.0);
}

TEST_F(TwoMemberFrame, GatherStopsAtAMissingNodeAfterWritingTheOnesBefore)
{
    kyNd ends[2] = {node(-1, -1.0), node(-1, -1.0)};
    // Node 3 is already copied when the lookup of node 8 throws, so a caller that catches the
    // error holds a partly filled array.
    EXPECT_EQ(thrown_by([&] { GatherElementNodes(ends, m_Nodes, member(3, 3, 8)); }), "error finding node 8");
    EXPECT_EQ(ends[0].number, 3);
    EXPECT_EQ(ends[0].x, 240.0);
}

TEST_F(TwoMemberFrame, CountNodeReferencesCountsEveryElementNode)
{
    // newNumber serves as the counter and the calls below add to it, so it must start from zero.
    for (kyNd& n : m_Nodes)
        n.newNumber = 0;
    m_Members.push_back(member(3, 3, 99)); // 99 does not exist: skipped
    kyShell4 plate(1);
    plate.node1 = 1;
    plate.node2 = 2;
    plate.node3 = 4;
    plate.node4 = 4; // degenerate: node 4 counted twice
    kyShell3 tri(1);
    tri.node1 = 1;
    tri.node2 = 3;
    tri.node3 = 4;
    kyBrick brick(1);
    brick.node1 = brick.node2 = brick.node3 = brick.node4 = 1;
    brick.node5 = brick.node6 = brick.node7 = brick.node8 = 2;

    CountNodeReferences(m_Nodes, m_Members);
    CountNodeReferences(m_Nodes, std::vector<kyShell3>{tri});
    CountNodeReferences(m_Nodes, std::vector<kyShell4>{plate});
    CountNodeReferences(m_Nodes, std::vector<kyBrick>{brick});

    // node: members + triangle + plate + brick
    const int expected[] = {1 + 1 + 1 + 4, 2 + 0 + 1 + 4, 2 + 1 + 0 + 0, 0 + 1 + 2 + 0};
    // The sums come to 7, 7, 3 and 3, which holds only if each call adds to the counts left by the
    // one before.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(m_Nodes[i].newNumber, expected[i]) << "node " << m_Nodes[i].number;
}

TEST(kyIntTable, LowerBoundAddressesTheWholeBlock)
{
    // The equation-number shape: dofs 1..6 by nodes 1..3.
    kyIntTable t(6, 3, 1);
    ASSERT_EQ(t.rows(), 6);
    ASSERT_EQ(t.columns(), 3);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 3; ++j) {
            EXPECT_EQ(t[i][j], 0);
            t[i][j] = 10 * i + j;
        }
    // Row i, column j lies at (i - 1) * 3 + (j - 1), so t[6][3] is term 5 * 3 + 2 = 17, the last
    // of 18.
    EXPECT_EQ(t.data()[0], 11);
    EXPECT_EQ(t.data()[2], 13);
    EXPECT_EQ(t.data()[3], 21);
    EXPECT_EQ(t.data()[17], 63);
    t.clear();
    EXPECT_TRUE(t.empty());
    EXPECT_TRUE(kyIntTable(0, 5, 1).empty());
    // The product is 4e18 terms, far beyond an int, and must end in an exception rather than a
    // wrapped, smaller block.
    EXPECT_THROW(kyIntTable(2000000000, 2000000000, 0), std::length_error);
}

} // namespace
