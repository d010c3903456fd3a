/*
 * Builds small finite element models in memory, merges them and compares what is left, number by
 * number, with results worked out by hand. Two tests go through Merge and also check the message
 * boxes it raises, which a recording host collects; the others call MergeNodes, MergeBeams and
 * their siblings directly and check the returned counts. Much of the checking concerns records
 * that refer to a node or element by number, since a merge has to move them to the number that
 * stays. The load cases are listed before OnAddMoreLoadCase is called, and the per-case loads are
 * indexed after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsHost.h"

namespace {

// Keeps the stored start and end of each member instead of sorting the pair, so a comparison also
// shows which orientation survived: member(5, 3, 8) gives {3, 8}, not {8, 3}.
std::vector<std::array<int, 2>> ends(const std::vector<kyBm>& members)
{
    std::vector<std::array<int, 2>> out;
    for (const kyBm& m : members)
        out.push_back({m.node1, m.node2});
    return out;
}

// The expected text has to match to the character, including the blank before each line break and
// the one at the very end.
std::string merged(int n, int m, int s, int b)
{
    return kyFormat("%d nodes merged. \n%d members merged. \n%d shell4 merged. \n%d bricks merged. ", n, m, s, b);
}

// Begins with a line break, unlike the merge report, and has no node count: the three numbers are
// for members, 4-node shells and bricks.
std::string deleted(int m, int s, int b)
{
    return kyFormat("\n%d members deleted. \n%d shell4 deleted. \n%d bricks deleted. ", m, s, b);
}

class CkyStructMerge : public testing::Test {
protected:
    CkyStructMerge()
    {
        // Two load cases, so that a merge which updated the loads of just the first one would be
        // caught.
        m_Model.m_LoadCases = {kyLoadCase(1), kyLoadCase(2)};
        m_Model.OnAddMoreLoadCase();
    }

    // Checks the buttons and icon of each recorded box on the way, so a test that compares the
    // texts covers those too. An empty result means that no box was raised since the messages were
    // last cleared.
    std::vector<std::string> shown() const
    {
        std::vector<std::string> out;
        for (const auto& m : m_Host.messages) {
            EXPECT_EQ(m.buttons, kyMB_OK);
            EXPECT_EQ(m.icon, kyMB_ICONINFORMATION);
            out.push_back(m.text);
        }
        return out;
    }

    // The declaration order matters: m_Scoped is built from m_Host, so the host has to exist first
    // and, as members are destroyed in reverse order, it also outlives m_Scoped.
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
    CkyStruct m_Model{kyNoFileInput};
};

TEST_F(CkyStructMerge, MergeCasesWithTheirReports)
{
    // build fills a fresh model, reports lists the expected boxes in the order they appear, and
    // check looks at the model after the merge.
    struct Case {
        const char* name;
        std::function<void(CkyStruct&)> build;
        std::vector<std::string> reports;
        std::function<void(const CkyStruct&)> check;
    };
    const Case cases[] = {
        {"chain A-B-C: B joins C, A stays where it is",
         [](CkyStruct& s) {
             // Neighbours are 0.006 apart, but nodes 1 and 3 are 0.012 apart. Node 2 joins node 3
             // without drawing node 1 along, so one node merges, not two. Member 11 then runs from
             // 3 to 4 like member 12 and becomes its duplicate, which shows that nodes are merged
             // before members are compared.
             s.m_Nodes = {node(1, 1.000), node(2, 1.006), node(3, 1.012), node(4, 0.0, 5.0)};
             s.m_Members = {member(10, 1, 4), member(11, 2, 4), member(12, 3, 4)};
         },
         {merged(1, 1, 0, 0), deleted(0, 0, 0)},
         [](const CkyStruct& s) {
             EXPECT_EQ(numbers(s.m_Nodes), (std::vector<int>{1, 3, 4}));
             EXPECT_EQ(s.m_Nodes[0].x, 1.000);
             EXPECT_EQ(numbers(s.m_Members), (std::vector<int>{10, 12})); // same orientation: the higher stays
             EXPECT_EQ(ends(s.m_Members), (std::vector<std::array<int, 2>>{{1, 4}, {3, 4}}));
         }},
        {"reversed duplicate members: the one from the lower node stays",
         [](CkyStruct& s) {
             // Member 9 runs from 8 to 3 and member 5 from 3 to 8. The start at the lower node
             // outweighs the higher number, so 5 stays and the thermal load in the second load
             // case changes from 9 to 5.
             s.m_Nodes = {node(3, 0.0), node(8, 4.0)};
             s.m_Members = {member(5, 3, 8), member(9, 8, 3)};
             s.m_CaseLoads[1].memberThermalLoads = {kyThermalLoad(9)};
         },
         {merged(0, 1, 0, 0), deleted(0, 0, 0)},
         [](const CkyStruct& s) {
             EXPECT_EQ(ends(s.m_Members), (std::vector<std::array<int, 2>>{{3, 8}}));
             EXPECT_EQ(s.m_Members[0].number, 5);
             EXPECT_EQ(numbers(s.m_CaseLoads[1].memberThermalLoads), (std::vector<int>{5}));
         }},
        {"duplicate members in one orientation: the higher number stays",
         [](CkyStruct& s) {
             // Three members on one pair of nodes leave one. Member 7 is reversed and drops out,
             // and of 5 and 9, which both start at node 3, the higher number stays. The springs of
             // 5 and 7 would both land on member 9, so they are reduced to one.
             s.m_Nodes = {node(3, 0.0), node(8, 4.0)};
             s.m_Members = {member(5, 3, 8), member(9, 3, 8), member(7, 8, 3)};
             s.m_LineSprings = {kySpring(5), kySpring(7)};
         },
         {merged(0, 2, 0, 0), deleted(0, 0, 0)},
         [](const CkyStruct& s) {
             EXPECT_EQ(numbers(s.m_Members), (std::vector<int>{9}));
             EXPECT_EQ(numbers(s.m_LineSprings), (std::vector<int>{9})); // one spring per member
         }},
        {"shells: a rotated start is a duplicate, the reverse turning order is not",
         [](CkyStruct& s) {
             // Shell 21 is shell 20 started two corners later, 3-4-1-2, so it goes and its load
             // and spring move to 20. Shell 22 goes round the same corners as 4-3-2-1, which no
             // rotation of 1-2-3-4 gives, and stays.
             s.m_Nodes = {node(1, 0, 0), node(2, 1, 0), node(3, 1, 1), node(4, 0, 1)};
             s.m_Shell4s = {shell4(20, 1, 2, 3, 4), shell4(21, 3, 4, 1, 2), shell4(22, 4, 3, 2, 1)};
             kyShellLoad load(21);
             load.value = 2.5;
             s.m_CaseLoads[0].shell4Loads = {load};
             s.m_Shell4Springs = {kySpring(21)};
         },
         {merged(0, 0, 1, 0), deleted(0, 0, 0)},
         [](const CkyStruct& s) {
             EXPECT_EQ(numbers(s.m_Shell4s), (std::vector<int>{20, 22}));
             ASSERT_EQ(s.m_CaseLoads[0].shell4Loads.size(), 1u);
             EXPECT_EQ(s.m_CaseLoads[0].shell4Loads[0].number, 20);
             EXPECT_EQ(s.m_CaseLoads[0].shell4Loads[0].value, 2.5);
             EXPECT_EQ(numbers(s.m_Shell4Springs), (std::vector<int>{20}));
         }},
        {"bricks: only the same corners in the same order",
         [](CkyStruct& s) {
             // Integer arithmetic puts the nodes on the corners of a unit cube: node 1 is at (1,
             // 0, 0), node 2 at (0, 0, 0), node 8 at (0, 1, 1). All eight points differ, so no
             // node merges and the result depends on the bricks alone.
             for (int n = 1; n <= 8; ++n)
                 s.m_Nodes.push_back(node(n, n % 2, (n - 1) / 2 % 2, (n - 1) / 4));
             // Brick 7 has the corners of the others with its two halves swapped, which is enough
             // to keep it. Of the identical bricks 3 and 6 the higher number stays and takes over
             // the thermal load.
             s.m_Bricks = {brick(3, {1, 2, 3, 4, 5, 6, 7, 8}), brick(6, {1, 2, 3, 4, 5, 6, 7, 8}),
                           brick(7, {5, 6, 7, 8, 1, 2, 3, 4})};
             s.m_CaseLoads[0].brickThermalLoads = {kyThermalLoad(3)};
         },
         {merged(0, 0, 0, 1), deleted(0, 0, 0)},
         [](const CkyStruct& s) {
             EXPECT_EQ(numbers(s.m_Bricks), (std::vector<int>{6, 7}));
             EXPECT_EQ(numbers(s.m_CaseLoads[0].brickThermalLoads), (std::vector<int>{6}));
         }},
        {"supports thinned, nodal loads and masses kept",
         [](CkyStruct& s) {
             // Nodes 1 and 2 are 0.005 apart and node 2 stays. Two supports on one node are
             // reduced to one, while loads and masses have to keep their totals: -10 - 4 = -14 in
             // direction 1 and a mass of 2 + 3 = 5.
             s.m_Nodes = {node(1, 0.0), node(2, 0.005), node(3, 5.0)};
             s.m_Members = {member(1, 1, 3), member(2, 2, 3)};
             s.m_Supports = {support(1, "111111"), support(2, "111000")};
             s.m_CaseLoads[0].ndLoads = {nodal(1, 1, -10.0), nodal(2, 1, -4.0), nodal(3, 0, 1.0)};
             s.m_Masses = {nodal(1, 0, 2.0), nodal(2, 0, 3.0)};
         },
         {merged(1, 1, 0, 0), deleted(0, 0, 0)},
         [](const CkyStruct& s) {
             EXPECT_EQ(numbers(s.m_Nodes), (std::vector<int>{2, 3}));
             ASSERT_EQ(s.m_Supports.size(), 1u);
             EXPECT_EQ(s.m_Supports[0].number, 2);
             EXPECT_EQ(s.m_Supports[0].dofFlags, "111000"); // the staying node keeps its own
             EXPECT_EQ(numbers(s.m_CaseLoads[0].ndLoads), (std::vector<int>{2, 2, 3}));
             double fy = 0.0, mass = 0.0;
             for (const kyNdLoad& l : s.m_CaseLoads[0].ndLoads)
                 fy += l.direction == 1 ? l.value : 0.0;
             for (const kyNdLoad& m : s.m_Masses)
                 mass += m.number == 2 ? m.value : 0.0;
             EXPECT_EQ(fy, -14.0);
             EXPECT_EQ(mass, 5.0);
         }},
        {"a member whose ends merge is deleted",
         [](CkyStruct& s) {
             // Nodes 1 and 2 are 0.004 apart, so member 1 would run from node 2 to node 2. It is
             // counted in the second report as deleted, not in the first as merged.
             s.m_Nodes = {node(1, 0.0), node(2, 0.004), node(3, 3.0)};
             s.m_Members = {member(1, 1, 2), member(2, 2, 3)};
         },
         {merged(1, 0, 0, 0), deleted(1, 0, 0)},
         [](const CkyStruct& s) {
             EXPECT_EQ(ends(s.m_Members), (std::vector<std::array<int, 2>>{{2, 3}}));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new model for each case keeps leftovers of the previous one out; the recording host,
        // however, is shared by all cases.
        CkyStruct model(kyNoFileInput);
        model.m_LoadCases = {kyLoadCase(1), kyLoadCase(2)};
        model.OnAddMoreLoadCase();
        c.build(model);
        // Drops the boxes of the previous case, so that shown() returns just those of the Merge
        // call below.
        m_Host.messages.clear();
        model.Merge(1);
        EXPECT_EQ(shown(), c.reports);
        c.check(model);
    }
}

TEST_F(CkyStructMerge, ReportModes)
{
    struct Case {
        const char* name;
        bool withDuplicateNode;
        int mode;
        std::vector<std::string> reports;
    };
    // Mode 1 reports even when all counts are zero, mode 0 speaks up when something was merged,
    // and mode 2 stays silent although the merge itself still takes place.
    const Case cases[] = {
        {"clean, mode 0", false, 0, {}},
        {"clean, mode 1", false, 1, {merged(0, 0, 0, 0), deleted(0, 0, 0)}},
        {"clean, mode 2", false, 2, {}},
        {"merged, mode 0: only the summary with counts", true, 0, {merged(1, 0, 0, 0)}},
        {"merged, mode 2", true, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CkyStruct model(kyNoFileInput);
        model.m_Nodes = {node(1, 0.0), node(2, 5.0)};
        // Node 3 lies 0.001 from node 2, so one of them goes. Both kinds of model therefore end
        // with two nodes, which shows that the mode affects the messages and not the merging.
        if (c.withDuplicateNode)
            model.m_Nodes.push_back(node(3, 5.0, 0.001));
        m_Host.messages.clear();
        model.Merge(c.mode);
        EXPECT_EQ(shown(), c.reports);
        EXPECT_EQ(model.m_Nodes.size(), 2u);
    }
}

TEST_F(CkyStructMerge, EveryNodeReferenceFollowsTheStayingNode)
{
    // Nodes 1 and 7 coincide; 1 stays (exactly coincident: the lower number).
    m_Model.m_Nodes = {node(1, 2, 2, 2), node(2, 0), node(3, 4), node(4, 0, 4), node(5, 4, 4), node(7, 2, 2, 2)};
    // Further corners for the brick below, one unit apart so that none of them merges.
    for (int n = 8; n <= 13; ++n)
        m_Model.m_Nodes.push_back(node(n, n, 9, 9));
    m_Model.m_Members = {member(1, 7, 2)};
    kyShell3 s3(1);
    s3.node1 = 2, s3.node2 = 3, s3.node3 = 7;
    m_Model.m_Shell3s = {s3};
    m_Model.m_Shell4s = {shell4(1, 2, 3, 7, 4)};
    m_Model.m_Bricks = {brick(1, {8, 9, 10, 11, 12, 13, 7, 2})};
    // Both load cases get the same records, so a reference left at node 7 in either one fails the
    // checks below.
    for (kyCaseLoad& loads : m_Model.m_CaseLoads) {
        loads.ndLoads = {nodal(2, 0, 1.0), nodal(7, 1, 2.0)};
        kyAreaload area(1);
        area.node1 = 2, area.node2 = 3, area.node3 = 5, area.node4 = 7;
        loads.areaLoads = {area};
    }
    kyDiaphragm d(1);
    d.node1 = 2, d.node2 = 7, d.node3 = 3, d.node4 = 4;
    m_Model.m_Diaphragms = {d};
    kyMultiDofConstraint c(1);
    c.node1 = 7, c.node2 = 3;
    m_Model.m_MultiDofConstraints = {c};
    m_Model.m_Masses = {nodal(7, 0, 1.0)};
    m_Model.m_Supports = {support(7, "111111")};
    m_Model.m_NodalSprings = {kySpring(7)};
    m_Model.m_CoupledSprings = {kyCoupledSpring(7)};
    kyLink link(1);
    link.node1 = 7, link.node2 = 3;
    m_Model.m_DiaphragmLinks = {link};
    // The list holds both the node that stays and the one that goes. Renumbering alone would give
    // 1, 3, 1, so the repeated 1 has to be dropped.
    m_Model.m_MasterSlaves = {kyMasterSlave{"111000", {1, 3, 7}}};
    kyNamedSelection sel("Top");
    sel.nodes = {7, 3};
    m_Model.m_NamedSelections = {sel};

    EXPECT_EQ(m_Model.MergeNodes(), 1);

    // Node 7 is gone and the other nodes keep their numbers: merging leaves the gap and does not
    // renumber.
    EXPECT_EQ(numbers(m_Model.m_Nodes), (std::vector<int>{1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13}));
    EXPECT_EQ(m_Model.m_Members[0].node1, 1);
    EXPECT_EQ(m_Model.m_Shell3s[0].node3, 1);
    EXPECT_EQ(m_Model.m_Shell4s[0].node3, 1);
    EXPECT_EQ(m_Model.m_Bricks[0].node7, 1);
    for (const kyCaseLoad& loads : m_Model.m_CaseLoads) {
        EXPECT_EQ(numbers(loads.ndLoads), (std::vector<int>{1, 2})); // re-sorted by node
        EXPECT_EQ(loads.ndLoads[0].value, 2.0);
        EXPECT_EQ(loads.areaLoads[0].node4, 1);
    }
    EXPECT_EQ(m_Model.m_Diaphragms[0].node2, 1);
    EXPECT_EQ(m_Model.m_MultiDofConstraints[0].node1, 1);
    EXPECT_EQ(numbers(m_Model.m_Masses), (std::vector<int>{1}));
    EXPECT_EQ(numbers(m_Model.m_Supports), (std::vector<int>{1}));
    EXPECT_EQ(numbers(m_Model.m_NodalSprings), (std::vector<int>{1}));
    EXPECT_EQ(numbers(m_Model.m_CoupledSprings), (std::vector<int>{1}));
    EXPECT_EQ(m_Model.m_DiaphragmLinks[0].node1, 1);
    EXPECT_EQ(m_Model.m_MasterSlaves[0].nodes, (std::vector<int>{1, 3})); // each node once
    EXPECT_EQ(m_Model.m_NamedSelections[0].nodes, (std::vector<int>{1, 3}));
}

TEST_F(CkyStructMerge, NothingToMergeLeavesNodesSortedByNumber)
{
    // The numbers, the x positions and the order in the list all disagree here, so the expected 2,
    // 4, 9 can come only from sorting by number, even though nothing was merged.
    m_Model.m_Nodes = {node(4, 1.0), node(2, 3.0), node(9, 2.0)};
    EXPECT_EQ(m_Model.MergeNodes(), 0);
    EXPECT_EQ(numbers(m_Model.m_Nodes), (std::vector<int>{2, 4, 9}));

    // A single node and empty element lists have no pair to compare, and each call has to return
    // zero.
    m_Model.m_Nodes = {node(4, 1.0)};
    EXPECT_EQ(m_Model.MergeNodes(), 0);
    EXPECT_EQ(m_Model.MergeBeams(), 0);
    EXPECT_EQ(m_Model.MergeShell4s(), 0);
    EXPECT_EQ(m_Model.MergeBricks(), 0);
}

TEST_F(CkyStructMerge, MemberReferencesMoveToTheSurvivor)
{
    m_Model.m_Nodes = {node(3, 0.0), node(8, 4.0)};
    // Same orientation, so member 5 stays as the higher number and whatever names member 2 has to
    // name 5 afterwards.
    m_Model.m_Members = {member(2, 3, 8), member(5, 3, 8)};
    for (kyCaseLoad& loads : m_Model.m_CaseLoads) {
        // Point loads are not thinned: the loads of both members stay, and number 5 appears twice.
        loads.ptLoads = {kyPtLoad(2), kyPtLoad(5)};
        loads.lnLoads = {kyLnLoad(2)};
        loads.memberThermalLoads = {kyThermalLoad(2)};
    }
    m_Model.m_LineSprings = {kySpring(2)};
    // Both members have a release, but a member can keep just one. That of member 2 is dropped,
    // not combined with the other, so end 1 gains nothing from its \"000001\".
    m_Model.m_Releases = {release(2, "000001", "000000"), release(5, "000000", "000011")};
    kyNamedSelection sel("Beams");
    // Both members are in the selection, so after the change to 5 the double entry has to
    // collapse.
    sel.members = {2, 5};
    m_Model.m_NamedSelections = {sel};

    EXPECT_EQ(m_Model.MergeBeams(), 1);
    EXPECT_EQ(numbers(m_Model.m_Members), (std::vector<int>{5}));
    for (const kyCaseLoad& loads : m_Model.m_CaseLoads) {
        EXPECT_EQ(numbers(loads.ptLoads), (std::vector<int>{5, 5}));
        EXPECT_EQ(numbers(loads.lnLoads), (std::vector<int>{5}));
        EXPECT_EQ(numbers(loads.memberThermalLoads), (std::vector<int>{5}));
    }
    EXPECT_EQ(numbers(m_Model.m_LineSprings), (std::vector<int>{5}));
    ASSERT_EQ(m_Model.m_Releases.size(), 1u);
    EXPECT_EQ(m_Model.m_Releases[0].end2_Flag, "000011"); // the survivor's own release
    EXPECT_EQ(m_Model.m_NamedSelections[0].members, (std::vector<int>{5}));
}

// A reversed duplicate's loads and releases are turned with it, so they act where and as they did: positions
// are measured from the other end, and the local axes that flip with local x flip their components.
TEST_F(CkyStructMerge, LoadsOfAReversedDuplicateKeepTheirPlaceAndSense)
{
    struct Case {
        const char* name;
        kyNd far;         // node 8; node 3 is at the origin
        int flippedLocal; // the local direction besides x that reverses
        int keptLocal;
    };
    // Both members are 4.0 long. Reversing local x in a right-handed set of axes makes exactly one
    // of the other two reverse as well, and which one depends on how the member lies; hence one
    // case for each.
    const Case cases[] = {
        {"horizontal member: local z flips", node(8, 4.0), 2, 1},
        {"member along global Y: local y flips", node(8, 0.0, 4.0), 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CkyStruct model(kyNoFileInput);
        model.m_LoadCases = {kyLoadCase(1)};
        model.OnAddMoreLoadCase();
        model.m_Nodes = {node(3, 0.0), c.far};
        model.m_Members = {member(5, 3, 8), member(9, 8, 3)};
        // The loads sit on member 9, the one that goes. Distance type 0 is a fraction of the
        // member length and 1 a length; coordinate type 0 is local and 1 global.
        auto point = [](int direction, int distanceType, double distance, int coordinates) {
            kyPtLoad p(9);
            p.direction = direction;
            p.distance_type = distanceType;
            p.distance = distance;
            p.coordinate_type = coordinates;
            p.value = 10.0;
            return p;
        };
        model.m_CaseLoads[0].ptLoads = {point(0, 0, 0.25, 0), point(c.flippedLocal, 0, 0.25, 0),
                                        point(c.keptLocal, 1, 1.0, 0), point(1, 1, 1.0, 1)};
        kyLnLoad line(9);
        line.direction = 1;
        line.coordinate_type = 1;
        // An uneven load over the first half, seen from node 8. Seen from node 3 it covers 0.5 to
        // 1.0 and its larger value comes first, so both the distances and the values have to
        // change places.
        line.distance1 = 0.0, line.distance2 = 0.5, line.value1 = 1.0, line.value2 = 3.0;
        model.m_CaseLoads[0].lnLoads = {line};
        // End 1 of member 9 is at node 8, which is end 2 of member 5, so the two flags have to be
        // exchanged.
        model.m_Releases = {release(9, "000001", "000000")};

        EXPECT_EQ(model.MergeBeams(), 1);
        const auto& pts = model.m_CaseLoads[0].ptLoads;
        ASSERT_EQ(pts.size(), 4u);
        EXPECT_EQ(numbers(pts), (std::vector<int>{5, 5, 5, 5}));
        // 1 - 0.25 = 0.75 of the length from node 3, the same point as before.
        EXPECT_DOUBLE_EQ(pts[0].distance, 0.75);
        EXPECT_EQ(pts[0].value, -10.0); // axial
        EXPECT_DOUBLE_EQ(pts[1].distance, 0.75);
        EXPECT_EQ(pts[1].value, -10.0);
        EXPECT_DOUBLE_EQ(pts[2].distance, 3.0); // 1.0 from node 8 of a 4.0 member
        EXPECT_EQ(pts[2].value, 10.0);
        EXPECT_DOUBLE_EQ(pts[3].distance, 3.0);
        EXPECT_EQ(pts[3].value, 10.0); // global direction: unchanged
        const kyLnLoad& moved = model.m_CaseLoads[0].lnLoads.at(0);
        EXPECT_EQ(moved.number, 5);
        EXPECT_DOUBLE_EQ(moved.distance1, 0.5);
        EXPECT_DOUBLE_EQ(moved.distance2, 1.0);
        EXPECT_EQ(moved.value1, 3.0);
        EXPECT_EQ(moved.value2, 1.0);
        ASSERT_EQ(model.m_Releases.size(), 1u);
        EXPECT_EQ(model.m_Releases[0].number, 5);
        EXPECT_EQ(model.m_Releases[0].end1_Flag, "000000");
        EXPECT_EQ(model.m_Releases[0].end2_Flag, "000001"); // still at node 8
    }
}

} // namespace
