// Insert Nodes At Intersections: a node where selected members cross strictly inside both, none at joints
// or along parallels, one after the merge where several cross; the hash grid's buckets and its guarded cell
// size (members of no length, one member far longer than the rest).
#include <gtest/gtest.h>

#include <cmath>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyMemberIntersections.h"
#include "dialogs/core/tests/kyEditCommandTesting.h"
#include "testsupport/kyModelFixtures.h"

namespace {

using namespace kvsCmd;

// Follows the count notice when at least one node was inserted. The command adds nodes but leaves
// the members whole, so the user is pointed to the command that splits them.
const std::string kExplode =
    "You may want to explode members at nodes.\nTo do that, go to Edit | Explode Members at Nodes";

struct Segment {
    kyPoint a, b;
};

// SetUp registers the intersection command on top of the base fixture's commands. Its factory
// builds a ScriptedHost around the fixture's script, so what the command says can be read back
// from script.notices after Run.
class Intersections : public EditCommandTest {
protected:
    void SetUp() override
    {
        EditCommandTest::SetUp();
        AddIntersectionCommand(doc->Commands(), [this] { return std::make_unique<ScriptedHost>(script); });
    }
    // One selected member per segment, on nodes of its own.
    void Members(const std::vector<Segment>& segments)
    {
        // Clearing first lets one test call Members several times, with numbering restarting at 1.
        // Segment k, counted from 0, gets nodes 2k+1 and 2k+2 and member k+1. Ends are not shared
        // even when their coordinates coincide, so the model starts with exactly twice as many
        // nodes as segments.
        doc->m_Nodes.clear();
        doc->m_Members.clear();
        int n = 0;
        for (const Segment& s : segments) {
            doc->m_Nodes.push_back(node(n + 1, s.a.x, s.a.y, s.a.z));
            doc->m_Nodes.push_back(node(n + 2, s.b.x, s.b.y, s.b.z));
            doc->m_Members.push_back(member(static_cast<int>(doc->m_Members.size()) + 1, n + 1, n + 2));
            // Selects the member, because the command works on selected members and refuses fewer
            // than two.
            doc->m_Members.back().status = 1;
            n += 2;
        }
    }
};

} // namespace

// The second member runs along x = 4 and meets the first at (4, 0, 0), strictly inside both. Four
// end nodes plus the crossing give 5.
TEST_F(Intersections, AnXCrossingGivesOneNodeAndTheSuggestion)
{
    Members({{{0, 0, 0}, {10, 0, 0}}, {{4, -5, 0}, {4, 5, 0}}});
    Run(ID_intersection);
    ASSERT_EQ(doc->m_Nodes.size(), 5u);
    const kyNd& n = doc->m_Nodes.back();
    EXPECT_EQ(n.number, 5);
    EXPECT_NEAR(n.x, 4.0, 1e-12);
    EXPECT_NEAR(n.y, 0.0, 1e-12);
    EXPECT_EQ(doc->m_Members.size(), 2u) << "the members are not split";
    EXPECT_EQ(script.notices, (std::vector<std::string>{"1 new nodes are inserted at member intersections", kExplode}));
    EXPECT_EQ(frame.hints, (std::vector<int>{0x44FEE3}));
}

// A node count of 4 also shows that no merge runs when nothing is inserted: in the shared end case
// two nodes lie at (10, 0, 0) and both remain.
TEST_F(Intersections, JointsParallelsAndNearMissesGiveNoNode)
{
    struct Case {
        const char* name;
        std::vector<Segment> members;
    };
    // In the T joint, (5, 0, 0) is inside the first member but is an end of the second, so it does
    // not count. The skew overlap runs from 0.3 to 1.7 of the first member's length along the same
    // line. The 1e-6 case keeps the crossing tolerance below that gap.
    const Case cases[] = {
        {"T joint", {{{0, 0, 0}, {10, 0, 0}}, {{5, 0, 0}, {5, 5, 0}}}},
        {"shared end", {{{0, 0, 0}, {10, 0, 0}}, {{10, 0, 0}, {10, 5, 0}}}},
        {"parallel", {{{0, 0, 0}, {10, 0, 0}}, {{0, 1, 0}, {10, 1, 0}}}},
        {"collinear overlap", {{{0, 0, 0}, {10, 0, 0}}, {{5, 0, 0}, {15, 0, 0}}}},
        // Off the axes the parallel test of the closest points is left to rounding.
        {"collinear overlap, skew",
         {{{0.1, 0.2, 0.3}, {0.1 + 0.7, 0.2 + 2 * 1.3, 0.3 + 7 * 0.9}},
          {{0.1 + 0.3 * 0.7, 0.2 + 0.3 * (2 * 1.3), 0.3 + 0.3 * (7 * 0.9)},
           {0.1 + 1.7 * 0.7, 0.2 + 1.7 * (2 * 1.3), 0.3 + 1.7 * (7 * 0.9)}}}},
        {"1e-6 apart", {{{0, 0, 0}, {10, 0, 0}}, {{5, -5, 1e-6}, {5, 5, 1e-6}}}},
        {"skew, apart", {{{0, 0, 0}, {10, 0, 0}}, {{5, -5, 1}, {5, 5, 1}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Members(c.members);
        // Notices and hints pile up across runs, and the checks below compare whole lists, so each
        // case has to start empty.
        script.notices.clear();
        frame.hints.clear();
        Run(ID_intersection);
        EXPECT_EQ(doc->m_Nodes.size(), 4u);
        EXPECT_EQ(script.notices, (std::vector<std::string>{"0 new nodes are inserted at member intersections"}));
        EXPECT_TRUE(frame.hints.empty());
    }
}

// Each of the three pairs crosses at the origin, so three nodes are inserted there. The merge
// keeps one of them: 6 + 3 - 2 = 7. The notice reports the count before the merge, hence 3 and not
// 1.
TEST_F(Intersections, ThreeConcurrentMembersGiveOneNodeAfterTheMerge)
{
    Members({{{-5, 0, 0}, {5, 0, 0}}, {{0, -5, 0}, {0, 5, 0}}, {{-5, -5, 0}, {5, 5, 0}}});
    Run(ID_intersection);
    ASSERT_EQ(doc->m_Nodes.size(), 7u);
    EXPECT_EQ(script.notices.front(), "3 new nodes are inserted at member intersections");
    ASSERT_FALSE(host.messages.empty());
    EXPECT_EQ(host.messages[0].text.rfind("2 nodes merged.", 0), 0u) << host.messages[0].text;
}

TEST_F(Intersections, OneMemberIsRefused)
{
    Members({{{0, 0, 0}, {10, 0, 0}}, {{4, -5, 0}, {4, 5, 0}}});
    // The geometry is the crossing pair of the first test, so deselecting one member is the sole
    // reason that no node appears.
    doc->m_Members[1].status = 0;
    Run(ID_intersection);
    EXPECT_EQ(script.notices, (std::vector<std::string>{"At least two members need to be selected"}));
    EXPECT_EQ(doc->m_Nodes.size(), 4u);
}

TEST_F(Intersections, MembersOfNoLengthAreSafe)
{
    // A zero-length member beside crossing ones, then members that all have no length.
    Members({{{0, 0, 0}, {10, 0, 0}}, {{4, -5, 0}, {4, 5, 0}}, {{20, 20, 0}, {20, 20, 0}}});
    // Six end nodes plus one crossing make 7. The merge that follows an insertion then joins the
    // two ends at (20, 20, 0), leaving 6.
    Run(ID_intersection);
    EXPECT_EQ(script.notices.front(), "1 new nodes are inserted at member intersections");
    EXPECT_EQ(doc->m_Nodes.size(), 6u) << "one crossing node; the merge joins the two ends of no length";
    Members({{{1, 1, 1}, {1, 1, 1}}, {{1, 1, 1}, {1, 1, 1}}});
    script.notices.clear();
    Run(ID_intersection);
    EXPECT_EQ(doc->m_Nodes.size(), 4u);
    EXPECT_EQ(script.notices, (std::vector<std::string>{"0 new nodes are inserted at member intersections"}));
    // Both lengths are 0, so a cell size proportional to their average would be 0 as well. The
    // grid must still get a positive, finite size.
    const kyMemberGrid g = BuildMemberGrid({kyBox{{1, 1, 1}, {1, 1, 1}}, kyBox{{1, 1, 1}, {1, 1, 1}}}, {0.0, 0.0});
    EXPECT_TRUE(g.grid.CellSize() > 0.0 && std::isfinite(g.grid.CellSize())) << g.grid.CellSize();
}

TEST_F(Intersections, OneVeryLongMemberKeepsTheCellsWithinTheCap)
{
    // 2000 unit members on a line of cubes, and a diagonal a million times longer crossing one of them.
    std::vector<Segment> members;
    for (int i = 0; i < 2000; ++i)
        members.push_back({{3.0 * i, 0, 0}, {3.0 * i + 1, 0, 0}});
    // The half diagonal is L times the square root of 3, or 0.5e6, so the whole member is 1e6
    // long. It is centred on (0.5, 0, 0), the middle of the first unit member, and meets the x
    // axis nowhere else.
    const double L = 0.5e6 / std::sqrt(3.0);
    members.push_back({{0.5 - L, -L, -L}, {0.5 + L, L, L}});
    Members(members);

    std::vector<kyBox> boxes;
    std::vector<double> lengths;
    for (const Segment& s : members) {
        boxes.push_back({{std::min(s.a.x, s.b.x), std::min(s.a.y, s.b.y), std::min(s.a.z, s.b.z)},
                         {std::max(s.a.x, s.b.x), std::max(s.a.y, s.b.y), std::max(s.a.z, s.b.z)}});
        lengths.push_back(calc_distance(s.a, s.b));
    }
    double average = 0.0;
    for (double l : lengths)
        average += l / static_cast<double>(lengths.size());
    // The average is (2000 + 1e6) / 2001, about 501, which gives cells of about 476. The
    // diagonal's box is about 577350 on each side, or some 1214 cells per axis and 1.8e9 in all.
    const SpatialHashGrid unguarded(0.95 * average);
    EXPECT_GT(unguarded.CellCount(boxes.back()), 1e8) << "the fault: the long member alone walks this many cells";
    const kyMemberGrid g = BuildMemberGrid(boxes, lengths);
    EXPECT_LE(g.grid.CellsInserted(), CellCap(boxes.size()));
    // Indices count from 0, so 2000 is the diagonal, added last. Leaving it out of the grid must
    // not lose its crossing, which the Run below checks.
    EXPECT_EQ(g.oversized, std::vector<int>{2000}) << "tested against every member instead";
    EXPECT_LT(g.grid.CellSize(), 2.0) << "the short members keep cells of their own size";

    Run(ID_intersection);
    ASSERT_EQ(doc->m_Nodes.size(), 2 * members.size() + 1);
    EXPECT_NEAR(doc->m_Nodes.back().x, 0.5, 1e-9);
}

TEST(SpatialHashGrid, BucketsWrapAsSigned32BitProducts)
{
    // n = -1918454973 ix - 669632447 iy - 887442657 iz, wrapped to 32 bits, then its truncated remainder.
    EXPECT_EQ(SpatialHashGrid::Bucket(1, 0, 0), 505);
    EXPECT_EQ(SpatialHashGrid::Bucket(0, 1, 0), 2056);
    EXPECT_EQ(SpatialHashGrid::Bucket(0, 0, 1), 2008);
    EXPECT_EQ(SpatialHashGrid::Bucket(-1, 0, 0), 3738);
    // The sum is -10829807017. Adding 2^32 three times wraps it to 2055094871, whose remainder by
    // 4243 is 2064.
    EXPECT_EQ(SpatialHashGrid::Bucket(3, -7, 11), 2064);

    SpatialHashGrid grid(1.0);
    // Rounds down, not toward zero, otherwise the cells on both sides of the origin would fall
    // together.
    EXPECT_EQ(grid.Cell(-0.5), -1);
    EXPECT_EQ(grid.Cell(1e300), 2147483647) << "held within 32 bits";
    grid.Insert(7, {{0.5, 0.5, 0.5}, {1.5, 0.5, 0.5}}); // cells (0,0,0) and (1,0,0)
    grid.Insert(3, {{0.2, 0.2, 0.2}, {0.3, 0.3, 0.3}});
    // The query covers cells (0,0,0) and (1,0,0), so it meets 7 twice and 3 once. Item 7 is
    // returned although its box, at y = 0.5, does not touch the query's: the grid yields
    // candidates by shared cell, and exact tests are left to the caller.
    EXPECT_EQ(grid.Query({{0.1, 0.1, 0.1}, {1.9, 0.1, 0.1}}), (std::vector<int>{3, 7})) << "ascending, once each";
    EXPECT_EQ(grid.Query({{5.1, 5.1, 5.1}, {5.2, 5.2, 5.2}}), std::vector<int>{});
}
