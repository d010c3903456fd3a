// The Geometry > Generate commands on a document: numbering after the model's last numbers, placement,
// supports at the base of the vertical axis, the non-prismatic sections, the copies by nodes and the grid's
// nodes; and a generated frame that carries its load to its supports.
#include <gtest/gtest.h>

#include <cmath>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyGenerateCommands.h"
#include "dialogs/core/forms/kyGenerateForms.h"
#include "dialogs/core/tests/kyEditCommandTesting.h"
#include "testsupport/kyModelFixtures.h"

namespace {

using namespace kvsCmd;

// Each command run gets a new host that plays the shared script: queued steps fill the dialogs,
// and notices collect what the host tells the user. A step must be queued before its command runs.
class GenerateCommands : public EditCommandTest {
protected:
    void SetUp() override
    {
        // The base class has to go first, since the document used below comes from it.
        EditCommandTest::SetUp();
        AddGenerateCommands(doc->Commands(), [this] { return std::make_unique<ScriptedHost>(script); });
        // With the lists empty, numbering starts at 1 and the tests can state exact numbers and
        // counts. Sections are not cleared, so tests on them compare with the count before the
        // command.
        doc->m_Nodes.clear();
        doc->m_Members.clear();
        doc->m_Supports.clear();
    }
    void Frame(const char* x, const char* y, const char* z, int supports, double angle = 0.0, int axis = 2,
               kyPoint at = kyPoint(0, 0, 0))
    {
        // The values are captured by copy. The lists are copied only as pointers, which is enough
        // for literals and for a step used by the Run just below.
        script.steps.push_back(Fill<kyGenerateFrameForm>([=](kyGenerateFrameForm& f) {
            f.m_strXList = x, f.m_strYList = y, f.m_strZList = z;
            f.m_nSupports = supports;
            f.m_dAngle = angle, f.m_nAxis = axis;
            f.m_dX = at.x, f.m_dY = at.y, f.m_dZ = at.z;
        }));
        Run(ID_genframe);
    }
    // Looks a node up by its number, not its position. ASSERT cannot be used in a function that
    // returns a value, so a missing number is recorded as a failure and the first node is
    // returned; the list must therefore not be empty.
    const kyNd& Node(int number)
    {
        for (const kyNd& n : doc->m_Nodes)
            if (n.number == number)
                return n;
        ADD_FAILURE() << "no node " << number;
        return doc->m_Nodes.front();
    }
    std::vector<int> SupportedNodes()
    {
        std::vector<int> nodes;
        for (const kySupt& s : doc->m_Supports)
            nodes.push_back(s.number);
        return nodes;
    }
};

} // namespace

TEST_F(GenerateCommands, FrameIsNumberedAfterTheLastNodeAndMember)
{
    // Numbers 1 to 6 are free; the new records still go after 7 and 12.
    doc->m_Nodes = {node(7, -1, 0, 0)};
    // Both ends are on node 7: only the member's number matters here.
    doc->m_Members = {member(12, 7, 7)};
    // Records the hand-made model, so that the Undo at the end has it to return to.
    doc->CheckPoint();
    Frame("2@5", "2@3", "", 1);
    // "2@5" gives x = 0, 5, 10 and "2@3" gives y = 0, 3, 6, so 9 nodes join the old one. Three
    // rows of 2 beams and 3 columns of 2 pieces make the 12 new members.
    ASSERT_EQ(doc->m_Nodes.size(), 10u);
    EXPECT_EQ(doc->m_Nodes[1].number, 8);
    EXPECT_EQ(doc->m_Nodes.back().number, 16);
    ASSERT_EQ(doc->m_Members.size(), 13u);
    EXPECT_EQ(doc->m_Members[1].number, 13);
    // Member ends must be shifted along with the node numbers; an end below 8 would tie the frame
    // to the old node.
    for (std::size_t i = 1; i < doc->m_Members.size(); ++i) {
        EXPECT_GE(doc->m_Members[i].node1, 8);
        EXPECT_GE(doc->m_Members[i].node2, 8);
    }
    EXPECT_EQ(SupportedNodes(), (std::vector<int>{8, 9, 10})) << "the first row, at y = 0";
    // Support choice 1 holds the first three flags only; choice 2, used in the next test, sets all
    // six.
    EXPECT_EQ(doc->m_Supports[0].dofFlags, "111000");
    EXPECT_EQ(frame.hints, (std::vector<int>{0x44FEE3}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Total nodes generated = 9\nTotal members generated = 12");
    // One Undo takes back the nodes, members and supports together, leaving node 7.
    doc->Undo();
    EXPECT_EQ(doc->m_Nodes.size(), 1u);
}

TEST_F(GenerateCommands, SupportsGoAtTheBaseOfTheVerticalAxis)
{
    // The third row has 2 x 2 positions on two levels: nodes 1 to 4 lie at z = 0 and 5 to 8 at z =
    // 3. Taking y as the height would support 1, 2, 5 and 6 instead.
    struct Case {
        const char* name;
        int zVertical;
        const char *y, *z;
        std::vector<int> supported;
    };
    // Nodes run X fastest, then Y, then Z: with a blank Y list every node lies at y = 0.
    const Case cases[] = {
        {"Y up", 0, "2@3", "", {1, 2}},
        {"Z up", 1, "", "2@3", {1, 2}},
        {"Z up, a plan grid with storeys", 1, "4", "3", {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The document is shared by the rows, so leftovers would shift the numbers that the next
        // row expects.
        doc->m_Nodes.clear(), doc->m_Members.clear(), doc->m_Supports.clear();
        doc->m_bZVertical = c.zVertical;
        Frame("6", c.y, c.z, 2);
        EXPECT_EQ(SupportedNodes(), c.supported);
        for (const kySupt& s : doc->m_Supports)
            EXPECT_EQ(s.dofFlags, "111111");
    }
}

TEST_F(GenerateCommands, FrameIsTurnedThenMoved)
{
    // Node 2 at (5, 0, 0) turned a quarter about Z lands on (0, 5, 0), then moves by (10, 0, 1).
    Frame("5", "", "", 0, 90.0, 2, kyPoint(10, 0, 1));
    // Moving before turning would give (0, 15, 1), so these values fix the order. A tolerance is
    // needed because the cosine of a quarter turn is not exactly 0 in floating point.
    EXPECT_NEAR(Node(2).x, 10.0, 1e-12);
    EXPECT_NEAR(Node(2).y, 5.0, 1e-12);
    EXPECT_NEAR(Node(2).z, 1.0, 1e-12);
    EXPECT_TRUE(doc->m_Supports.empty());
    // With angle 0 the axis does nothing.
    Frame("5", "", "", 0, 0.0, 0, kyPoint(0, 2, 0));
    // The first frame is still there with nodes 1 and 2, so the second has 3 and 4. Exact
    // comparison is possible because no rotation is calculated.
    EXPECT_EQ(Node(4).x, 5.0);
    EXPECT_EQ(Node(4).y, 2.0);
    EXPECT_EQ(Node(4).z, 0.0);
}

// The same input is built for both vertical directions; heights must follow the vertical axis and
// the ring must lie in the plane across it.
TEST_F(GenerateCommands, CylindricalFrameStandsOnTheVerticalAxis)
{
    for (int zUp : {0, 1}) {
        SCOPED_TRACE(zUp ? "Z up" : "Y up");
        doc->m_Nodes.clear(), doc->m_Members.clear(), doc->m_Supports.clear();
        doc->m_bZVertical = zUp;
        script.steps.push_back(Fill<kyGenerateCylindricalFrameForm>([](kyGenerateCylindricalFrameForm& f) {
            f.m_strRadialList = "10";
            f.m_strAngleList = "2@30"; // 0, 30, 30
            f.m_strYList = "4";
            f.m_nSupports = 1;
            f.m_nAxis = 2; // no turn at angle 0
        }));
        Run(ID_gencframe);
        // One radius at 0, 30 and 60 degrees, on the heights 0 and 4.
        ASSERT_EQ(doc->m_Nodes.size(), 6u) << "three positions on two levels";
        EXPECT_EQ(SupportedNodes(), (std::vector<int>{1, 2, 3}));
        // Nodes go round one level before the next begins: 1 to 3 are at the base and 4 to 6 on
        // top, so the second of the upper ones is 5.
        const kyNd& top = Node(5); // the upper level at 30 degrees
        EXPECT_NEAR(zUp ? top.z : top.y, 4.0, 1e-12);
        // The rounded degree factor is part of the expected result: a full-precision one would
        // shift x by about 7e-8, more than the 1e-9 allowed.
        EXPECT_NEAR(top.x, 10.0 * std::cos(30 * 0.017453293), 1e-9);
        // Only the distance is tested, not the side to which the angle runs. The looser tolerance
        // covers the rounded degree factor, worth about 1.2e-7 here.
        EXPECT_NEAR(std::fabs(zUp ? top.y : top.z), 5.0, 1e-6);
        for (int n : {1, 2, 3})
            EXPECT_EQ(zUp ? Node(n).z : Node(n).y, 0.0);
    }
}

TEST_F(GenerateCommands, ArcAndShellFieldsAreNumberedAfterTheirKind)
{
    doc->m_Nodes = {node(3, 0, 0)};
    // The existing shell has number 20 while the only node has 3, so the two number series cannot
    // be mixed up unnoticed.
    doc->m_Shell4s = {shell4(20, 3, 3, 3, 3)};
    script.steps.push_back(Fill<kyGenerateShellRectangleForm>([](kyGenerateShellRectangleForm& f) {
        f.m_strXList = "2@1";
        f.m_strYList = "1";
    }));
    Run(ID_genrectshell);
    ASSERT_EQ(doc->m_Shell4s.size(), 3u);
    const kyShell4& first = doc->m_Shell4s[1];
    EXPECT_EQ(first.number, 21);
    // The new nodes are 4, 5, 6 at y = 0 and 7, 8, 9 at y = 1. The corners go round the field,
    // hence 8 before 7; row order would cross the shell. The extra parentheses keep the macro from
    // splitting at the commas in the braces.
    EXPECT_EQ((std::array<int, 4>{first.node1, first.node2, first.node3, first.node4}),
              (std::array<int, 4>{4, 5, 8, 7}));
    EXPECT_EQ(frame.hints.back(), 0x4EF2D);

    script.steps.push_back(Fill<kyGenerateCircularBeamsForm>([](kyGenerateCircularBeamsForm& f) {
        // A full circle of 4 segments needs only 4 nodes, 10 to 13; an open arc would need 5.
        f.m_dStartAngle = 0, f.m_dEndAngle = 360, f.m_nSegments = 4, f.m_dRadius = 2;
    }));
    Run(ID_genarcmember);
    ASSERT_EQ(doc->m_Members.size(), 4u);
    EXPECT_EQ(doc->m_Members.back().node2, 10) << "the closed arc ends on its first node, 10";
    EXPECT_EQ(doc->m_Nodes.back().number, 13);
}

TEST_F(GenerateCommands, NonPrismaticSectionsFollowTheHaunches)
{
    // Ten equal pieces over a unit length, with midpoints at 0.05, 0.15 and so on up to 0.95.
    const std::vector<double> tenths(10, 0.1);
    // Type 2 keeps a constant depth in each haunch, type 0 changes it linearly and type 1 with the
    // square of x. The first piece thus has depth 16, 15.25 or 14.59375. A count of 0 at left and
    // right is not tested for the sloping types.
    struct Case {
        int type;
        double first, last;
        int left, middle, right;
    };
    // Midpoint of the first piece t = 0.05 of 0.4: x = 0.875; of the last piece t = 0.95 of 0.3: x = 5/6.
    const Case cases[] = {
        {2, 16.0, 20.0, 4, 3, 3},
        {0, 10.0 + 6.0 * 0.875, 10.0 + 10.0 * 5.0 / 6.0, 0, 3, 0},
        {1, 10.0 + 6.0 * 0.875 * 0.875, 10.0 + 10.0 * 25.0 / 36.0, 0, 3, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // The depths are 16 at the start, 10 in the middle and 20 at the end. The haunches take
        // the first 0.4 and last 0.3 of the length, and the last argument is the number of the
        // first section.
        const std::vector<kySect> s = NonPrismaticSections(tenths, c.type, 16, 10, 20, 0.4, 0.3, 10, 5);
        ASSERT_EQ(s.size(), 10u);
        EXPECT_EQ(s[0].number, 5);
        EXPECT_EQ(s[0].label, "NonPrismatic5");
        EXPECT_NEAR(s[0].d, c.first, 1e-12);
        EXPECT_NEAR(s[9].d, c.last, 1e-12);
        // Exact comparison of doubles is right here, because only depths taken over unchanged are
        // counted.
        const auto count = [&](double depth) {
            return std::count_if(s.begin(), s.end(), [&](const kySect& x) { return x.d == depth; });
        };
        if (c.type == 2) {
            EXPECT_EQ(count(16), c.left);
            EXPECT_EQ(count(20), c.right);
        }
        // Pieces with midpoints 0.45, 0.55 and 0.65 lie between the haunches, so three have the
        // middle depth for every type.
        EXPECT_EQ(count(10), c.middle);
    }
    // Ratios of 0 leave no haunch and divide by nothing.
    for (const kySect& s : NonPrismaticSections(tenths, 0, 16, 10, 20, 0.0, 0.0, 10, 1))
        EXPECT_EQ(s.d, 10.0);
}

TEST_F(GenerateCommands, SolidRectangleSectionProperties)
{
    const kySect s = SolidRectangleSection(1, 10.0, 16.0);
    EXPECT_DOUBLE_EQ(s.A, 160.0);
    // The shear area is the full area divided by 1.2, the usual factor for a solid rectangle, here
    // about 133.3.
    EXPECT_DOUBLE_EQ(s.Ay, 160.0 / 1.2);
    // The depth is cubed for Iz and the width for Iy; exchanging them would give 1333.3 in place
    // of 3413.3.
    EXPECT_DOUBLE_EQ(s.Iz, 10.0 * 4096.0 / 12.0);
    EXPECT_DOUBLE_EQ(s.Iy, 16.0 * 1000.0 / 12.0);
    EXPECT_EQ(s.b, 10.0);
    EXPECT_EQ(s.d, 16.0);
    // Saint-Venant's series: a square gives 0.1406 a^4, a 2:1 rectangle 0.229 a b^3 (Timoshenko's table).
    EXPECT_NEAR(SolidRectangleSection(1, 2.0, 2.0).J, 0.1406 * 16.0, 0.005 * 0.1406 * 16.0);
    // The tabulated factors are rounded, so half a percent of difference is allowed.
    EXPECT_NEAR(SolidRectangleSection(1, 1.0, 2.0).J, 0.229 * 2.0, 0.005 * 0.229 * 2.0);
}

TEST_F(GenerateCommands, NonPrismaticSplitsMembersOfTheListsLength)
{
    // Node 1 to node 2 measures 1, node 3 to node 4 measures 3; both members are selected, but the
    // list adds up to 1.
    doc->m_Nodes = {node(1, 0), node(2, 1), node(3, 0, 2), node(4, 3, 2)};
    doc->m_Members = {member(1, 1, 2), member(2, 3, 4)};
    doc->m_Members[0].status = doc->m_Members[1].status = 1;
    // The document may already hold sections, so the new ones are counted from here.
    const std::size_t sections = doc->m_Sections.size();
    script.steps.push_back(Fill<kyGenerateNonPrismaticForm>([](kyGenerateNonPrismaticForm& f) {
        f.m_strDistanceList = "10@0.1";
        f.m_nType = 2;
    }));
    Run(ID_gennonprismatic);
    // One of the two members is replaced by ten pieces: 2 - 1 + 10 = 11.
    EXPECT_EQ(doc->m_Members.size(), 11u) << "only the member of length 1 is split";
    // Each piece gets its own section, even where neighbours have the same depth.
    ASSERT_EQ(doc->m_Sections.size(), sections + 10);
    EXPECT_EQ(doc->m_Sections.back().d, 20.0);
    for (const kyBm& m : doc->m_Members)
        EXPECT_EQ(m.status & 1, 0) << "the selection is cleared";

    // A list whose length no member has: nothing split, no section kept, nothing notified.
    frame.hints.clear();
    // The first run cleared the selection, so a member has to be selected again for the second one
    // to reach the length test.
    doc->m_Members[0].status = 1;
    script.steps.push_back(
        Fill<kyGenerateNonPrismaticForm>([](kyGenerateNonPrismaticForm& f) { f.m_strDistanceList = "2@7"; }));
    Run(ID_gennonprismatic);
    EXPECT_EQ(doc->m_Members.size(), 11u);
    EXPECT_EQ(doc->m_Sections.size(), sections + 10);
    EXPECT_TRUE(frame.hints.empty());
}

TEST_F(GenerateCommands, MembersByNodesSkipsRepetitionsWithAMissingNode)
{
    doc->m_Nodes = {node(5, 0), node(6, 1), node(7, 2), node(9, 4)};
    doc->m_Members = {member(3, 5, 6)};
    doc->m_Members[0].status = 1;
    doc->m_Members[0].sect = 4;
    // Each repetition adds the deltas once more to the end nodes 5 and 6, giving 6-7, 7-8 and 8-9.
    // A member uses only the first two of the eight deltas.
    script.steps.push_back(Fill<kyGenerateByNodesForm>([](kyGenerateByNodesForm& f) {
        f.m_nNodeDelta = {1, 1, 1, 1, 1, 1, 1, 1};
        f.m_nQuantities = 3;
    }));
    Run(ID_genmembersbynodes);
    ASSERT_EQ(doc->m_Members.size(), 2u) << "7-8 and 8-9 are skipped: there is no node 8";
    const kyBm& copy = doc->m_Members[1];
    EXPECT_EQ(copy.number, 4);
    EXPECT_EQ(copy.newNumber, 4);
    EXPECT_EQ(std::make_pair(copy.node1, copy.node2), std::make_pair(6, 7));
    // The copy takes over the original's section, while number, nodes and selection are set anew.
    EXPECT_EQ(copy.sect, 4);
    EXPECT_EQ(copy.status & 1, 0);
    EXPECT_EQ(frame.hints, (std::vector<int>{0x2}));
}

TEST_F(GenerateCommands, ByNodesTakesTheLargestQuantityWithoutRunningAwayOrFillingMemory)
{
    // The largest quantity the form allows: deltas that leave the model's numbers stop there, zero deltas
    // that would stack two billion copies on one place are refused.
    struct Case {
        int delta;
        std::size_t members;
        std::pair<int, int> last;
        bool refused;
    };
    // With delta 1 the member 5-6 gives 6-7, then runs past node 9; with -1 the member 6-7 gives
    // 5-6, then runs below node 5. With delta 0 every copy would fit, so nothing but a refusal
    // limits the count.
    const Case cases[] = {{1, 2, {6, 7}, false}, {-1, 2, {5, 6}, false}, {0, 1, {6, 7}, true}};
    for (const Case& c : cases) {
        // The model is rebuilt for each row, as the copies of the row before would be counted too.
        doc->m_Nodes = {node(5, 0), node(6, 1), node(7, 2), node(9, 4)};
        doc->m_Members = {member(3, 6, 7)};
        doc->m_Members[0].status = 1;
        if (c.delta > 0)
            doc->m_Members[0].node1 = 5, doc->m_Members[0].node2 = 6;
        // Cleared at the start of each row, so after the loop the list holds the notice of the
        // last row, the refused one.
        script.notices.clear();
        frame.hints.clear();
        script.steps.push_back(Fill<kyGenerateByNodesForm>([c](kyGenerateByNodesForm& f) {
            f.m_nNodeDelta = {c.delta, c.delta, c.delta, c.delta, c.delta, c.delta, c.delta, c.delta};
            // The largest int: looping over it or adding it to a node number without care would
            // hang or overflow.
            f.m_nQuantities = 2147483647;
        }));
        Run(ID_genmembersbynodes);
        ASSERT_EQ(doc->m_Members.size(), c.members) << "delta " << c.delta;
        EXPECT_EQ(std::make_pair(doc->m_Members.back().node1, doc->m_Members.back().node2), c.last);
        EXPECT_EQ(script.notices.size(), c.refused ? 1u : 0u) << "delta " << c.delta;
        EXPECT_EQ(frame.hints.empty(), c.refused) << "delta " << c.delta;
    }
    EXPECT_NE(script.notices.at(0).find("can be generated at once"), std::string::npos) << script.notices[0];
}

TEST_F(GenerateCommands, ByNodesCopiesEveryKindAndRefusesWithoutASelection)
{
    // Sixteen nodes set the limit. Shells move by 4 to 5-8, 9-12 and 13-16, so all three copies
    // fit; bricks reach 5-12 and 9-16 only.
    doc->m_Nodes.clear();
    for (int n = 1; n <= 16; ++n)
        doc->m_Nodes.push_back(node(n, n));
    doc->m_Shell4s = {shell4(1, 1, 2, 3, 4)};
    doc->m_Bricks = {brick(1, {1, 2, 3, 4, 5, 6, 7, 8})};
    doc->m_Shell4s[0].status = doc->m_Bricks[0].status = 3; // selected and frozen still counts
    struct Case {
        int id;
        int deltas;
        std::size_t shells, bricks;
        int hint;
    };
    const Case cases[] = {{ID_genshellsbynodes, 4, 4, 1, 0x8}, {ID_genbricksbynodes, 8, 4, 3, 0x10}};
    for (const Case& c : cases) {
        script.steps.push_back(Fill<kyGenerateByNodesForm>([c](kyGenerateByNodesForm& f) {
            // The check runs while the dialog is being filled, which shows that the command opened
            // the form for the right number of nodes.
            EXPECT_EQ(f.Nodes(), c.deltas);
            f.m_nNodeDelta = {4, 4, 4, 4, 4, 4, 4, 4};
            f.m_nQuantities = 3; // the bricks' third copy would need nodes 17 to 20
        }));
        Run(c.id);
        EXPECT_EQ(doc->m_Shell4s.size(), c.shells);
        EXPECT_EQ(doc->m_Bricks.size(), c.bricks);
        EXPECT_EQ(frame.hints.back(), c.hint);
    }
    EXPECT_EQ(doc->m_Shell4s.back().node4, 16);
    EXPECT_EQ(doc->m_Bricks.back().node8, 16);

    script.notices.clear();
    frame.hints.clear();
    // No members exist and the only original shell is deselected. The copies are not selected
    // either, or the shell command would find something to work on.
    doc->m_Members.clear();
    doc->m_Shell4s[0].status = 0;
    for (int id : {ID_genmembersbynodes, ID_genshellsbynodes})
        Run(id);
    EXPECT_EQ(script.notices, (std::vector<std::string>{"No beams are selected", "No shells are selected"}));
    EXPECT_TRUE(frame.hints.empty());
}

TEST_F(GenerateCommands, NodesFromGridCopyEveryGridPoint)
{
    doc->m_strGridSpan[0] = "2@1";
    doc->m_strGridSpan[1] = "3";
    doc->m_strGridSpan[2] = "";
    // The spans are only texts until this call turns them into points: x = 0, 1, 2 with y = 0, 3
    // gives 6.
    doc->GenerateGridPoints();
    ASSERT_EQ(doc->m_GridPoints.size(), 6u);
    Run(ID_gennodesfromgrid);
    ASSERT_EQ(doc->m_Nodes.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(doc->m_Nodes[i].number, static_cast<int>(i) + 1);
        EXPECT_EQ(doc->m_Nodes[i].x, doc->m_GridPoints[i].x);
        EXPECT_EQ(doc->m_Nodes[i].y, doc->m_GridPoints[i].y);
    }
    // A second run appends six more at the same places, numbered 7 to 12.
    Run(ID_gennodesfromgrid);
    EXPECT_EQ(doc->m_Nodes.size(), 12u) << "existing nodes at the points do not stop new ones";
    EXPECT_EQ(doc->m_Nodes.back().number, 12);
    EXPECT_EQ(frame.hints, (std::vector<int>{0x4EA21, 0x4EA21}));
}

TEST_F(GenerateCommands, ABadListChangesNothingAndSaysWhy)
{
    doc->m_Nodes = {node(1, 0)};
    // 1e400 is beyond the range of a double, so the list has no usable distance. The node added
    // before shows that the model is left alone.
    Frame("3@1e400", "", "", 0);
    EXPECT_EQ(doc->m_Nodes.size(), 1u);
    ASSERT_EQ(script.notices.size(), 1u);
    EXPECT_NE(script.notices[0].find("not a finite number"), std::string::npos) << script.notices[0];
    script.notices.clear();
    // 2001 positions on each axis would be about 8 billion nodes, so the size has to be judged
    // before they are created.
    Frame("2000@1", "2000@1", "2000@1", 0);
    EXPECT_EQ(doc->m_Nodes.size(), 1u);
    ASSERT_EQ(script.notices.size(), 1u);
    EXPECT_NE(script.notices[0].find("can be generated at once"), std::string::npos) << script.notices[0];
    EXPECT_TRUE(frame.hints.empty());
}

// Equilibrium checks the whole path from generator to solver: if members missed their nodes or
// supports were at the wrong level, the reactions would not balance the load.
TEST_F(GenerateCommands, AGeneratedThreeStoreyFrameCarriesItsLoadToItsSupports)
{
    // Two bays of 6, three storeys of 3.5, fixed at the base; 10 down at every floor node.
    doc->SetPathName((folder.path() / "frame.kxm").string());
    // Without self-weight the applied load is the only one, and the expected sum is a plain
    // number.
    doc->m_dSelfWeightFactor = 0.0;
    for (int zUp : {0, 1}) {
        SCOPED_TRACE(zUp ? "Z up" : "Y up");
        doc->m_Nodes.clear(), doc->m_Members.clear(), doc->m_Supports.clear();
        doc->m_bZVertical = zUp;
        doc->m_nGravityAxis = zUp ? 2 : 1;
        // The storeys go into the list of the vertical axis and the other list stays blank, so
        // both passes build the same plane frame.
        Frame("2@6", zUp ? "" : "3@3.5", zUp ? "3@3.5" : "", 2);
        ASSERT_EQ(doc->m_Supports.size(), 3u);
        doc->m_CaseLoads.resize(std::max<std::size_t>(doc->m_CaseLoads.size(), 1));
        // The reference is taken after the resize, which may move the elements and would leave an
        // earlier one dangling.
        auto& loads = doc->m_CaseLoads[0].ndLoads;
        loads.clear();
        for (const kyNd& n : doc->m_Nodes)
            if ((zUp ? n.z : n.y) > 0.0)
                loads.push_back(nodal(n.number, zUp ? 2 : 1, -10.0));
        // Four levels of three nodes less the three supported ones: 9 loads of 10, 90 in all.
        ASSERT_EQ(loads.size(), 9u);
        doc->RunStaticAnalysis(false);
        ASSERT_TRUE(doc->HasStaticSolution());
        double vertical = 0.0, horizontal = 0.0;
        for (const kyResult6Val& r : doc->m_CombResults.at(0).reactions) {
            // The reactions act against the load, so they add up to +90 along the vertical axis.
            vertical += r.values[zUp ? 2 : 1];
            horizontal += r.values[0];
        }
        EXPECT_NEAR(vertical, 90.0, 1e-6);
        EXPECT_NEAR(horizontal, 0.0, 1e-6);
    }
}
