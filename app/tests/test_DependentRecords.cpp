// The dependent-record rules: which records a selection marks (each, any, all), and what removal keeps.
#include <gtest/gtest.h>

#include "app/commands/kyDependentRecords.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// Nodes 1-4; `selected` and `frozen` give their status bits.
std::vector<kyNd> Nodes(std::initializer_list<int> selected, std::initializer_list<int> frozen = {})
{
    std::vector<kyNd> nodes;
    // Node n sits at index n - 1, which is what lets the loops below index by number. A number
    // outside 1 to 4 would reach past the vector.
    for (int n = 1; n <= 4; ++n)
        nodes.push_back(node(n, n));
    for (int n : selected)
        nodes[n - 1].status |= 1;
    // The bits are OR-ed in, so a node in both lists ends with status 3: bit 1 selected, bit 2
    // frozen.
    for (int n : frozen)
        nodes[n - 1].status |= 2;
    return nodes;
}

kyDiaphragm Diaphragm(int n, int a, int b, int c, int d)
{
    kyDiaphragm r(n);
    r.node1 = a, r.node2 = b, r.node3 = c, r.node4 = d;
    return r;
}

kyMultiDofConstraint Constraint(int n, int a, int b)
{
    kyMultiDofConstraint r(n);
    r.node1 = a, r.node2 = b;
    return r;
}

} // namespace

TEST(DependentRecords, SeveralNodeRecordsFollowTheAnyAndAllRules)
{
    // `touching` is the expected outcome of the any rule and `within` that of the all rule, both
    // for the same diaphragm and selection.
    struct Case {
        const char* name;
        std::vector<int> selected;
        kyDiaphragm diaphragm;
        bool touching, within;
    };
    // The last two rows separate the rules: with nodes 1 to 4 all selected, a fourth corner of -1
    // or 9 matches no node. The any rule is still met by nodes 1, 2 and 3, while the all rule
    // fails, so an unused corner is not skipped.
    const Case cases[] = {
        {"one of four selected", {2}, Diaphragm(1, 1, 2, 3, 4), true, false},
        {"all four selected", {1, 2, 3, 4}, Diaphragm(1, 1, 2, 3, 4), true, true},
        {"none selected", {}, Diaphragm(1, 1, 2, 3, 4), false, false},
        {"three real nodes and -1, all selected", {1, 2, 3, 4}, Diaphragm(1, 1, 2, 3, -1), true, false},
        {"a node that does not exist", {1, 2, 3, 4}, Diaphragm(1, 1, 2, 3, 9), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<kyNd> nodes = Nodes({});
        for (int n : c.selected)
            nodes[n - 1].status |= 1;
        // Each rule gets its own copy of the record, because marks are only added and the first
        // call's mark would otherwise show in the second result.
        std::vector<kyDiaphragm> touching = {c.diaphragm}, within = {c.diaphragm};
        SelectDiaphragmsTouchingSelectedNodes(touching, nodes);
        SelectDiaphragmsWithinSelectedNodes(within, nodes);
        EXPECT_EQ(touching[0].status & 1, c.touching ? 1 : 0);
        EXPECT_EQ(within[0].status & 1, c.within ? 1 : 0);
    }

    // A constraint between a selected and an unselected node touches but is not within.
    const std::vector<kyNd> nodes = Nodes({1});
    // `within` is copied from `touching` before either call, so both start unmarked.
    std::vector<kyMultiDofConstraint> touching = {Constraint(1, 1, 2)}, within = touching;
    SelectConstraintsTouchingSelectedNodes(touching, nodes);
    SelectConstraintsWithinSelectedNodes(within, nodes);
    EXPECT_EQ(touching[0].status, 1);
    EXPECT_EQ(within[0].status, 0);

    // Area loads treat a corner of -1 as diaphragms do: it keeps the load from being within the
    // selection even with every real node selected.
    kyAreaload area(1);
    area.node1 = 1, area.node2 = 2, area.node3 = 3, area.node4 = -1;
    std::vector<kyAreaload> anyArea = {area}, allArea = {area};
    SelectAreaLoadsTouchingSelectedNodes(anyArea, Nodes({1, 2, 3, 4}));
    SelectAreaLoadsWithinSelectedNodes(allArea, Nodes({1, 2, 3, 4}));
    EXPECT_EQ(anyArea[0].status, 1);
    EXPECT_EQ(allArea[0].status, 0);
}

TEST(DependentRecords, OneNodeRecordsFollowTheirNodeFrozenOrNot)
{
    // Supports on 1 (frozen, selected), 2 (unselected, marked before), 3 (unselected) and on a missing node 7.
    std::vector<kySupt> supports = {support(1, "111111"), support(2, "111111"), support(3, "111111"),
                                    support(7, "111111")};
    // Support 2 is marked beforehand although its node is not selected, to show that the call only
    // adds marks.
    supports[1].status = 1;
    // Node 1 gets status 3 here, so the selected bit has to be tested by itself; a comparison of
    // the whole status with 1 would miss it.
    SelectSupportsOfSelectedNodes(supports, Nodes({1}, {1}));
    EXPECT_EQ(supports[0].status, 1);
    EXPECT_EQ(supports[1].status, 1) << "a mark is never cleared";
    EXPECT_EQ(supports[2].status, 0);
    EXPECT_EQ(supports[3].status, 0);

    // Loads of one member among two; an empty referenced vector marks nothing.
    std::vector<kyBm> members = {member(1, 1, 2), member(2, 2, 3)};
    members[1].status = 1;
    // Two loads share member 2, and both must be marked: the match is by member number, not one
    // load per member.
    std::vector<kyLnLoad> loads = {uniform(1, 5.0), uniform(2, 5.0), uniform(2, 7.0)};
    SelectLineLoadsOfSelectedMembers(loads, members);
    EXPECT_EQ(loads[0].status, 0);
    EXPECT_EQ(loads[1].status, 1);
    EXPECT_EQ(loads[2].status, 1);
    std::vector<kyLnLoad> untouched = {uniform(1, 5.0)};
    SelectLineLoadsOfSelectedMembers(untouched, {});
    EXPECT_EQ(untouched[0].status, 0);
}

TEST(DependentRecords, ElementsOfSelectedNodesNeedOneSelectedNode)
{
    // Member 3 runs from node 4 to a node 9 that does not exist. Its selected end is enough, and
    // the missing one does no harm.
    std::vector<kyBm> members = {member(1, 1, 2), member(2, 3, 4), member(3, 4, 9)};
    members[1].status = 2; // frozen: still marked
    SelectMembersOfSelectedNodes(members, Nodes({2, 4}));
    EXPECT_EQ(members[0].status, 1);
    // Hidden bit 2 plus the new mark 1 gives 3, so marking keeps the bits already there.
    EXPECT_EQ(members[1].status, 3);
    EXPECT_EQ(members[2].status, 1);

    std::vector<kyShell4> shells = {shell4(1, 1, 2, 3, 4)};
    SelectShell4sOfSelectedNodes(shells, Nodes({}));
    EXPECT_EQ(shells[0].status, 0);
}

TEST(DependentRecords, RemovalKeepsTheUnmarkedSortedByNumber)
{
    // The order 5, 2, 9, 1 is deliberately unsorted. With 9 and 5 marked, 2 and 1 remain and must
    // come back as 1, 2.
    std::vector<kyNd> nodes = {node(5, 0), node(2, 1), node(9, 2), node(1, 3)};
    nodes[2].status = 1;
    nodes[0].status = 3; // frozen and marked: removed all the same
    RemoveSelectedNodes(nodes);
    EXPECT_EQ(numbers(nodes), (std::vector<int>{1, 2}));

    // No load is marked, so nothing is removed, yet the records are still put in number order.
    std::vector<kyNdLoad> loads = {nodal(4, 0, 1.0), nodal(2, 1, 2.0), nodal(3, 2, 3.0)};
    RemoveSelectedNodalLoads(loads);
    EXPECT_EQ(numbers(loads), (std::vector<int>{2, 3, 4}));

    // Removing the nodes leaves the members that name them: callers mark and remove those first.
    std::vector<kyBm> members = {member(1, 1, 2)};
    std::vector<kyNd> all = {node(1, 0), node(2, 1)};
    all[0].status = 1;
    // The members must be marked while node 1 is still in the list, since its selected bit is what
    // marks them. With the nodes removed first, member 1 would stay behind naming a node that is
    // gone.
    SelectMembersOfSelectedNodes(members, all);
    RemoveSelectedMembers(members);
    RemoveSelectedNodes(all);
    EXPECT_TRUE(members.empty());
    EXPECT_EQ(numbers(all), (std::vector<int>{2}));
}
