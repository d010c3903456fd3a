/*
 * Checks the two cleaning tools of CkyStruct: one removes elements that name the same node twice,
 * the other removes nodes that nothing uses. Both also have to take away the records hanging on
 * what they remove and leave the rest in order. The helpers therefore attach loads, springs,
 * releases or masses to chosen elements or nodes, keyed by number, before the tool runs.
 * Afterwards the numbers left in each list are compared with those of the elements or nodes that
 * should survive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// The corners are given as node numbers; a test below passes -1 for a fourth corner that is not
// there.
kyAreaload area_load(int n, int a, int b, int c, int d)
{
    kyAreaload r(n);
    r.node1 = a;
    r.node2 = b;
    r.node3 = c;
    r.node4 = d;
    return r;
}

// Nodes 1..count on a line and two load cases.
void add_nodes_and_cases(CkyStruct& s, int count)
{
    // Nodes are 10 apart, so no two coincide unless a case adds such a node itself.
    for (int i = 1; i <= count; ++i) {
        kyNd n(i);
        n.x = 10.0 * i;
        s.m_Nodes.push_back(n);
    }
    s.m_LoadCases = {kyLoadCase(1), kyLoadCase(2)};
    // One set of loads for each load case, made here by hand so that the tests can fill both.
    s.m_CaseLoads.resize(2);
}

// Gives every element one record of each kind that hangs on it, keyed by the element, so what survives can be
// compared with the elements that survive.
void attach_to_every_element(CkyStruct& s)
{
    // Both load cases get the records, so a tool that cleans just one of them fails.
    for (kyCaseLoad& c : s.m_CaseLoads) {
        for (const kyBm& m : s.m_Members) {
            c.ptLoads.push_back(kyPtLoad(m.number));
            c.lnLoads.push_back(kyLnLoad(m.number));
            c.memberThermalLoads.push_back(kyThermalLoad(m.number));
        }
        for (const kyShell4& e : s.m_Shell4s) {
            c.shell4Loads.push_back(kyShellLoad(e.number));
            c.shell4ThermalLoads.push_back(kyThermalLoad(e.number));
        }
        for (const kyBrick& b : s.m_Bricks)
            c.brickThermalLoads.push_back(kyThermalLoad(b.number));
    }
    // Springs and releases belong to the model and not to a load case, so there is one of each per
    // member.
    for (const kyBm& m : s.m_Members) {
        s.m_LineSprings.push_back(kySpring(m.number));
        kyRels r(m.number);
        r.end2_Flag = "000011";
        s.m_Releases.push_back(r);
    }
    for (const kyShell4& e : s.m_Shell4s)
        s.m_Shell4Springs.push_back(kySpring(e.number));
}

TEST(RemoveInvalidElements, RemovesCollapsedElementsWithEverythingOnThem)
{
    // Numbers of the elements expected to survive; the records attached to them must show the same
    // numbers in the same order.
    struct Kept {
        std::vector<int> members, shells, bricks;
    };
    struct Case {
        const char* name;
        std::function<void(CkyStruct&)> build;
        std::array<int, 3> removed; // members, 4-node shells, bricks
        Kept kept;
    };
    const Case cases[] = {
        {"member from node 4 to node 4",
         [](CkyStruct& s) {
             // Member 2 starts and ends at node 4 and is the one to go. It lies between two good
             // members, so a gap left in the list or a changed order would show.
             s.m_Members = {member(1, 1, 2), member(2, 4, 4), member(3, 2, 3)};
         },
         {1, 0, 0},
         {{1, 3}, {}, {}}},
        {"shells (1,2,2,3) and (1,2,3,1) go, not turned into triangles",
         [](CkyStruct& s) {
             // Shell 2 repeats a node at two consecutive corners, shell 3 at its first and last.
             // Comparing each corner just with the next one in the list would miss shell 3.
             s.m_Shell4s = {shell4(1, 1, 2, 3, 4), shell4(2, 1, 2, 2, 3), shell4(3, 1, 2, 3, 1)};
         },
         {0, 2, 0},
         {{}, {1}, {}}},
        {"brick with two equal corners",
         [](CkyStruct& s) {
             // The equal corners of brick 2 are the first and the eighth, the two that are
             // farthest apart in the list.
             s.m_Bricks = {brick(1, {1, 2, 3, 4, 5, 6, 7, 8}), brick(2, {1, 2, 3, 4, 5, 6, 7, 1})};
         },
         {0, 0, 1},
         {{}, {}, {1}}},
        {"coincident but distinct nodes, missing nodes and 3-node shells are not examined",
         [](CkyStruct& s) {
             kyNd twin(9); // where node 1 is: only equal numbers count
             twin.x = s.m_Nodes[0].x;
             s.m_Nodes.push_back(twin);
             // Member 1 has no length, as nodes 1 and 9 are at the same place, and member 2 names
             // a node 99 that does not exist. Both stay, because their two numbers differ.
             s.m_Members = {member(1, 1, 9), member(2, 5, 99)};
             // Names node 1 twice and still stays: unlike 4-node shells, these are left alone.
             s.m_Shell3s = {shell3(1, 1, 1, 2)};
         },
         {0, 0, 0},
         {{1, 2}, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CkyStruct s(kyNoFileInput);
        add_nodes_and_cases(s, 8);
        c.build(s);
        // Has to follow build, since it goes through the elements that exist at that moment.
        attach_to_every_element(s);
        // Taken before the call, as some cases add a node or a 3-node shell of their own.
        const std::size_t shell3s = s.m_Shell3s.size();
        const std::size_t nodes = s.m_Nodes.size();

        // The start value 7 differs from every expected count, so an output left untouched or
        // merely increased is noticed.
        int nMembers = 7, nShells = 7, nBricks = 7; // assigned, not added to
        s.RemoveInvalidElements(nMembers, nShells, nBricks);

        EXPECT_EQ((std::array<int, 3>{nMembers, nShells, nBricks}), c.removed);
        EXPECT_EQ(numbers(s.m_Members), c.kept.members);
        EXPECT_EQ(numbers(s.m_Shell4s), c.kept.shells);
        EXPECT_EQ(numbers(s.m_Bricks), c.kept.bricks);
        EXPECT_EQ(s.m_Shell3s.size(), shell3s);
        for (const kyCaseLoad& l : s.m_CaseLoads) {
            EXPECT_EQ(numbers(l.ptLoads), c.kept.members);
            EXPECT_EQ(numbers(l.lnLoads), c.kept.members);
            EXPECT_EQ(numbers(l.memberThermalLoads), c.kept.members);
            EXPECT_EQ(numbers(l.shell4Loads), c.kept.shells);
            EXPECT_EQ(numbers(l.shell4ThermalLoads), c.kept.shells);
            EXPECT_EQ(numbers(l.brickThermalLoads), c.kept.bricks);
        }
        EXPECT_EQ(numbers(s.m_LineSprings), c.kept.members);
        EXPECT_EQ(numbers(s.m_Releases), c.kept.members);
        EXPECT_EQ(numbers(s.m_Shell4Springs), c.kept.shells);
        EXPECT_EQ(s.m_Nodes.size(), nodes); // nodes are not this tool's business
    }
}

// Puts on each of the nodes listed a support, a nodal load in every case, two masses, a nodal spring and a
// coupled spring: none of them is a use.
void attach_to_nodes(CkyStruct& s, const std::vector<int>& nodes)
{
    // The masses come in pairs to show that all the records of a node are treated alike, not just
    // the first one found.
    for (const int n : nodes) {
        s.m_Supports.push_back(kySupt(n));
        for (kyCaseLoad& c : s.m_CaseLoads)
            c.ndLoads.push_back(kyNdLoad(n));
        s.m_Masses.push_back(kyNdLoad(n));
        s.m_Masses.push_back(kyNdLoad(n));
        s.m_NodalSprings.push_back(kySpring(n));
        s.m_CoupledSprings.push_back(kyCoupledSpring(n));
    }
}

TEST(RemoveOrphanedNodes, RemovesUnusedNodesWithWhatIsOnThem)
{
    struct Case {
        const char* name;
        std::function<void(CkyStruct&)> build; // on nodes 1..4 and a member from 1 to 2
        int removed;
        std::vector<int> kept;
    };
    // With nothing added, nodes 1 and 2 are used by the member and nodes 3 and 4 are orphans. Each
    // further case shows whether one more kind of record counts as a use.
    const Case cases[] = {
        {"nodes nothing refers to", [](CkyStruct&) {}, 2, {1, 2}},
        {"node with only a support, nodal loads, masses and springs",
         [](CkyStruct& s) {
             // Node 1 is held by the member and node 3 by nothing, so the same kinds of record
             // must stay on one and go with the other.
             attach_to_nodes(s, {1, 3});
         },
         2,
         {1, 2}},
        {"nodes that are corners of an area load stay",
         [](CkyStruct& s) {
             attach_to_nodes(s, {3});
             // Placed in the second load case, while the next case uses the first: the corners
             // have to be looked up in both.
             s.m_CaseLoads[1].areaLoads = {area_load(1, 1, 2, 3, 4)};
         },
         0,
         {1, 2, 3, 4}},
        {"a corner of an area load of the first case only stays",
         [](CkyStruct& s) { s.m_CaseLoads[0].areaLoads = {area_load(1, 1, 2, 4, -1)}; },
         1,
         {1, 2, 4}},
        {"node of a rigid diaphragm stays",
         [](CkyStruct& s) {
             kyDiaphragm d(1);
             // Node 3 is held by the diaphragm and node 4 by nothing, so one node goes.
             d.node1 = 3;
             s.m_Diaphragms = {d};
         },
         1,
         {1, 2, 3}},
        {"node of a multi-DOF constraint stays",
         [](CkyStruct& s) {
             kyMultiDofConstraint m(1);
             m.node1 = 1;
             m.node2 = 4;
             s.m_MultiDofConstraints = {m};
         },
         1,
         {1, 2, 4}},
        {"nodes of an equal constraint stay",
         [](CkyStruct& s) {
             // Number 99 belongs to no node and has to be passed over without changing the count.
             s.m_MasterSlaves = {kyMasterSlave{"111000", {4, 3, 99}}};
         },
         0,
         {1, 2, 3, 4}},
        {"corners of shells and bricks are uses",
         [](CkyStruct& s) {
             s.m_Shell3s = {shell3(1, 1, 2, 3)};
             // Node 4 is held by the brick alone and node 3 by the shell alone. The brick repeats
             // its corners, but here that does not matter: it still counts as a use.
             s.m_Bricks = {brick(1, {1, 2, 4, 1, 2, 4, 1, 2})};
         },
         0,
         {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CkyStruct s(kyNoFileInput);
        add_nodes_and_cases(s, 4);
        s.m_Members = {member(1, 1, 2)};
        c.build(s);
        // A copy taken before the call, to show afterwards that area loads are neither removed nor
        // given other corners.
        const std::vector<kyAreaload> areaLoads = s.m_CaseLoads[1].areaLoads;

        EXPECT_EQ(s.RemoveOrphanedNodes(), c.removed);

        EXPECT_EQ(numbers(s.m_Nodes), c.kept);
        // Whatever was on a removed node went with it; what was on a kept one stayed.
        for (const auto& list : {numbers(s.m_Supports), numbers(s.m_NodalSprings), numbers(s.m_CoupledSprings),
                                 numbers(s.m_CaseLoads[0].ndLoads), numbers(s.m_CaseLoads[1].ndLoads)})
            for (const int n : list)
                EXPECT_NE(std::find(c.kept.begin(), c.kept.end(), n), c.kept.end()) << "on node " << n;
        for (const kyNdLoad& m : s.m_Masses)
            EXPECT_NE(std::find(c.kept.begin(), c.kept.end(), m.number), c.kept.end()) << "mass on " << m.number;
        ASSERT_EQ(s.m_CaseLoads[1].areaLoads.size(), areaLoads.size());
        for (std::size_t i = 0; i < areaLoads.size(); ++i)
            EXPECT_EQ(s.m_CaseLoads[1].areaLoads[i].node3, areaLoads[i].node3);
    }
}

TEST(RemoveOrphanedNodes, AttachedRecordsOfKeptNodesStayInOrder)
{
    CkyStruct s(kyNoFileInput);
    add_nodes_and_cases(s, 3);
    s.m_Members = {member(1, 1, 3)};
    attach_to_nodes(s, {1, 2, 3});
    // The masses were added two to a node, so indices 4 and 5 belong to node 3. Once the pair of
    // node 2 is gone they move to 2 and 3, and the different values reveal an exchange.
    s.m_Masses[4].value = 5.0; // node 3's two masses keep their order
    s.m_Masses[5].value = 6.0;

    EXPECT_EQ(s.RemoveOrphanedNodes(), 1);

    const std::vector<int> kept = {1, 3};
    EXPECT_EQ(numbers(s.m_Supports), kept);
    EXPECT_EQ(numbers(s.m_NodalSprings), kept);
    EXPECT_EQ(numbers(s.m_CoupledSprings), kept);
    EXPECT_EQ(numbers(s.m_CaseLoads[0].ndLoads), kept);
    EXPECT_EQ(numbers(s.m_CaseLoads[1].ndLoads), kept);
    EXPECT_EQ(numbers(s.m_Masses), (std::vector<int>{1, 1, 3, 3}));
    EXPECT_EQ(s.m_Masses[2].value, 5.0);
    EXPECT_EQ(s.m_Masses[3].value, 6.0);
}

TEST(RemoveOrphanedNodes, KeptNodesHoldTheirUseCountsAndNothingIsLeftSelected)
{
    // All four nodes are in use, so nothing is removed and the side effects of the search can be
    // looked at alone.
    CkyStruct s(kyNoFileInput);
    add_nodes_and_cases(s, 4);
    s.m_Members = {member(1, 1, 2), member(2, 2, 3)};
    s.m_Shell3s = {shell3(1, 1, 2, 3)};
    kyDiaphragm d(1);
    d.node1 = 4;
    d.node2 = 3;
    s.m_Diaphragms = {d};
    s.m_CaseLoads[0].areaLoads = {area_load(1, 1, 2, 3, 4)};
    // Status 1 is the selected bit. The call clears it on nodes and members alike, so a selection
    // made beforehand does not survive.
    s.m_Nodes[2].status = 1;
    s.m_Members[0].status = 1;

    EXPECT_EQ(s.RemoveOrphanedNodes(), 0);

    // node 1: member 1 and the shell; node 2: both members and the shell; node 3: member 2, shell, diaphragm;
    // node 4: diaphragm. Every node is also an area load corner.
    const int counts[] = {3, 4, 4, 2};
    // newNumber ends up holding the number of uses, added over all kinds of record: node 2 has two
    // members, a shell and an area load, which makes 4.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(s.m_Nodes[i].newNumber, counts[i]) << "node " << i + 1;
    EXPECT_EQ(s.m_Nodes[2].status, 0);
    EXPECT_EQ(s.m_Members[0].status, 0);
}

TEST(RemoveOrphanedNodes, FrozenSelectedRecordsOfUsedNodesAreNotTakenForOrphans)
{
    // A frozen record keeps its selected bit through the clearing of the selection.
    CkyStruct s(kyNoFileInput);
    add_nodes_and_cases(s, 3);
    s.m_Members = {member(1, 1, 2)};
    attach_to_nodes(s, {1, 3});
    // 3 is the selected bit 1 together with the frozen bit 2. Node 1 is used by the member, so a
    // selected bit that cannot be cleared must not lead to its removal.
    s.m_Nodes[0].status = 3;
    s.m_Supports[0].status = 3;
    // Index 0 is the record of node 1 in both lists, as attach_to_nodes started with that node.
    s.m_CaseLoads[0].ndLoads[0].status = 3;

    EXPECT_EQ(s.RemoveOrphanedNodes(), 1);

    // Node 3 is the real orphan. It goes with its support and load, while the frozen records of
    // node 1 stay and keep status 3.
    EXPECT_EQ(numbers(s.m_Nodes), (std::vector<int>{1, 2}));
    EXPECT_EQ(s.m_Nodes[0].status, 3);
    EXPECT_EQ(numbers(s.m_Supports), std::vector<int>{1});
    EXPECT_EQ(s.m_Supports[0].status, 3);
    EXPECT_EQ(numbers(s.m_CaseLoads[0].ndLoads), std::vector<int>{1});
}

} // namespace
