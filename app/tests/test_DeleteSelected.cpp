// Deleting the selection with its dependants by the items of the delete list, what the view shows deciding
// which load cases lose their loads; a failed deletion; and the orphaned-node selection.
#include <gtest/gtest.h>

#include <stdexcept>

#include "app/commands/kyDeleteSelected.h"
#include "app/commands/kySelectionOps.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/CViewSetting.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsHost.h"

namespace {

using HintFrame = kyFakeFrame;

kyDeleteItems All()
{
    kyDeleteItems items;
    items.fill(1);
    return items;
}

kyDeleteItems Only(std::initializer_list<int> ticked)
{
    kyDeleteItems items{};
    for (int i : ticked)
        items[static_cast<std::size_t>(i)] = 1;
    return items;
}

kyPtLoad Point(int memberNumber)
{
    kyPtLoad l(memberNumber);
    l.value = 1.0;
    l.distance = 0.5;
    return l;
}

template <typename R> void Select(std::vector<R>& records, std::initializer_list<int> numbers)
{
    for (R& r : records)
        for (int n : numbers)
            if (r.number == n)
                r.status |= 1;
}

// Nodes 1-4 along X, members 1-2, 2-3, 3-4 and a shell on all four; two load cases with the same loads in
// each; node 2 supported, on a spring and on a constraint to node 4; releases at both ends of the frame.
class DeleteSelected : public ::testing::Test {
protected:
    kyRecordingHost host;
    kyScopedHost scoped{host};
    HintFrame frame;
    std::unique_ptr<CMainDoc> doc = std::make_unique<CMainDoc>();
    CViewSetting view;

    void SetUp() override
    {
        ASSERT_TRUE(doc->OnNewDocument());
        doc->SetFrame(&frame);
        CMainDoc& m = *doc;
        m.m_Nodes = {node(1, 0), node(2, 1), node(3, 2), node(4, 3)};
        m.m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4)};
        m.m_Shell4s = {shell4(1, 1, 2, 3, 4)};
        m.m_Supports = {support(1, "111111"), support(2, "111000")};
        kySpring spring(2);
        m.m_NodalSprings = {spring};
        kyMultiDofConstraint tie(1);
        tie.node1 = 2, tie.node2 = 4;
        m.m_MultiDofConstraints = {tie};
        m.m_Releases = {release(1, "000001", "000000"), release(3, "000000", "000001")};
        m.m_Masses = {nodal(2, 0, 5.0), nodal(3, 0, 5.0)};
        m.m_LoadCases = {kyLoadCase(1), kyLoadCase(2)};
        kyCaseLoad c;
        c.ndLoads = {nodal(2, 1, -10.0), nodal(3, 1, -10.0)};
        c.ptLoads = {Point(1), Point(2), Point(3)};
        c.shell4Loads = {kyShellLoad(1)};
        m.m_CaseLoads = {c, c};
        view.m_vLoadCaseShown = {1, 0};
    }

    void Delete(const kyDeleteItems& items)
    {
        RunDeletion(*doc, [&] { DeleteSelectedItems(*doc, items, view); });
    }
};

} // namespace

TEST_F(DeleteSelected, AllItemsOnOneNodeTakeEverythingOnItInEveryCase)
{
    view.m_bLoadTypeShown.fill(0); // what is shown plays no part once the nodes go
    Select(doc->m_Nodes, {2});
    const std::size_t undo = doc->UndoCount();
    Delete(All());

    EXPECT_EQ(numbers(doc->m_Nodes), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(numbers(doc->m_Members), (std::vector<int>{3}));
    EXPECT_TRUE(doc->m_Shell4s.empty());
    EXPECT_EQ(numbers(doc->m_Supports), (std::vector<int>{1}));
    EXPECT_TRUE(doc->m_NodalSprings.empty());
    EXPECT_TRUE(doc->m_MultiDofConstraints.empty());
    EXPECT_EQ(numbers(doc->m_Releases), (std::vector<int>{3}));
    EXPECT_EQ(numbers(doc->m_Masses), (std::vector<int>{3}));
    for (const kyCaseLoad& c : doc->m_CaseLoads) {
        EXPECT_EQ(numbers(c.ndLoads), (std::vector<int>{3}));
        EXPECT_EQ(numbers(c.ptLoads), (std::vector<int>{3}));
        EXPECT_TRUE(c.shell4Loads.empty());
    }
    for (const kyNd& n : doc->m_Nodes)
        EXPECT_EQ(n.status & 1, 0);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->UndoCount(), undo + 1);
    EXPECT_EQ(frame.hints, (std::vector<int>{-1}));
}

// Item 3 alone: only where the case and nodal loads are shown; a case beyond the view's flags is not shown.
TEST_F(DeleteSelected, DisplayedNodalLoadsGoOnlyFromShownCases)
{
    struct Case {
        const char* name;
        std::vector<int> shown;
        int typeShown;
        std::vector<int> left0, left1;
    };
    const Case cases[] = {
        {"first case shown", {1, 0}, 1, {3}, {2, 3}},
        {"both shown", {1, 1}, 1, {3}, {3}},
        {"nodal loads hidden", {1, 1}, 0, {2, 3}, {2, 3}},
        {"second case has no flag", {0}, 1, {2, 3}, {2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        view.m_vLoadCaseShown = c.shown;
        view.m_bLoadTypeShown[0] = c.typeShown;
        Select(doc->m_Nodes, {2});
        Delete(Only({kyDelNodalLoads}));
        EXPECT_EQ(numbers(doc->m_CaseLoads[0].ndLoads), c.left0);
        EXPECT_EQ(numbers(doc->m_CaseLoads[1].ndLoads), c.left1);
        EXPECT_EQ(doc->m_Nodes.size(), 4u);
        EXPECT_EQ(doc->m_Masses.size(), 2u);
    }
}

// With the nodes ticked and the members not, a selected member goes only when it is hidden or on a
// selected node.
TEST_F(DeleteSelected, NodesWithoutMembersTakeHiddenAndAttachedSelectedMembers)
{
    doc->m_Nodes.push_back(node(5, 4));
    doc->m_Nodes.push_back(node(6, 5));
    doc->m_Members.push_back(member(4, 5, 6));
    doc->m_Members.push_back(member(5, 5, 6));
    doc->m_Members[4].status = 2; // hidden
    doc->m_Shell4s.clear();
    Select(doc->m_Nodes, {1});
    Select(doc->m_Members, {3, 4, 5});
    Delete(Only({kyDelNodes}));
    // Member 1 uses node 1; 5 was hidden and selected; 3 and 4 were visible and stay.
    EXPECT_EQ(numbers(doc->m_Members), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(numbers(doc->m_Nodes), (std::vector<int>{2, 3, 4, 5, 6}));
    for (const kyCaseLoad& c : doc->m_CaseLoads)
        EXPECT_EQ(numbers(c.ptLoads), (std::vector<int>{2, 3}));
    for (const kyBm& b : doc->m_Members)
        EXPECT_EQ(b.status & 1, 0) << b.number;
}

TEST_F(DeleteSelected, SeveralNodeRecordsGoByTheirNodesAndTheView)
{
    kyDiaphragm floor(1);
    floor.node1 = 1, floor.node2 = 2, floor.node3 = 3, floor.node4 = 4;
    kyAreaload area(1);
    area.node1 = 1, area.node2 = 2, area.node3 = 3, area.node4 = 4;
    kyAreaload other(2);
    other.node1 = 2, other.node2 = 3, other.node3 = 4, other.node4 = 4;
    struct Case {
        const char* name;
        std::vector<int> selected;
        kyDeleteItems items;
        int diaphragmsDrawn;
        std::size_t diaphragms, constraints, area0, area1;
    };
    const Case cases[] = {
        {"constraint with one end selected stays", {2}, Only({kyDelConstraints}), 1, 1, 1, 2, 2},
        {"constraint with both ends selected goes", {2, 4}, Only({kyDelConstraints}), 1, 1, 0, 2, 2},
        {"diaphragm within goes while drawn", {1, 2, 3, 4}, Only({kyDelDiaphragms}), 1, 0, 1, 2, 2},
        {"diaphragm not drawn stays", {1, 2, 3, 4}, Only({kyDelDiaphragms}), 0, 1, 1, 2, 2},
        {"area loads within go in the shown case", {2, 3, 4}, Only({kyDelAreaLoads}), 1, 1, 1, 1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        doc->m_Diaphragms = {floor};
        for (kyCaseLoad& cl : doc->m_CaseLoads)
            cl.areaLoads = {area, other};
        view.m_bDiaphragmRender = c.diaphragmsDrawn;
        for (int n : c.selected)
            Select(doc->m_Nodes, {n});
        Delete(c.items);
        EXPECT_EQ(doc->m_Diaphragms.size(), c.diaphragms);
        EXPECT_EQ(doc->m_MultiDofConstraints.size(), c.constraints);
        EXPECT_EQ(doc->m_CaseLoads[0].areaLoads.size(), c.area0);
        EXPECT_EQ(doc->m_CaseLoads[1].areaLoads.size(), c.area1);
        EXPECT_EQ(doc->m_Nodes.size(), 4u);
    }
}

TEST_F(DeleteSelected, MembersTickedTakeTheirLoadsInEveryCase)
{
    Select(doc->m_Members, {2});
    Delete(Only({kyDelMembers, kyDelPointLoads, kyDelReleases}));
    EXPECT_EQ(numbers(doc->m_Members), (std::vector<int>{1, 3}));
    for (const kyCaseLoad& c : doc->m_CaseLoads)
        EXPECT_EQ(numbers(c.ptLoads), (std::vector<int>{1, 3}));
    EXPECT_EQ(doc->m_Nodes.size(), 4u);
}

// A deletion that fails part way leaves a model that changed: it is repaired, said, and recorded as an edit.
TEST_F(DeleteSelected, AFailedDeletionIsRepairedShownAndRecorded)
{
    Select(doc->m_Nodes, {2});
    const std::size_t undo = doc->UndoCount();
    RunDeletion(*doc, [&] {
        doc->m_Supports.clear();
        throw kyException("error finding node 7");
    });
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "error finding node 7");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->UndoCount(), undo + 1);
    ASSERT_FALSE(frame.hints.empty());
    EXPECT_EQ(frame.hints.back(), -1);
    EXPECT_TRUE(doc->m_Supports.empty());
}

// Delete with nothing selected removes nothing: the results, the mark and the undo steps stay as they were.
TEST_F(DeleteSelected, NothingSelectedLeavesTheResultsAndTheModelAlone)
{
    doc->SelectAll(0, 0);
    doc->m_EigenResults.resize(1);
    doc->SetModifiedFlag(false);
    const std::size_t undo = doc->UndoCount();
    kyDeleteItems all;
    all.fill(1);
    Delete(all);
    EXPECT_EQ(doc->m_EigenResults.size(), 1u);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->UndoCount(), undo);
    EXPECT_TRUE(host.messages.empty());
    // Something selected that goes: an edit, whose results are cleared.
    Select(doc->m_Nodes, {2});
    Delete(all);
    EXPECT_TRUE(doc->m_EigenResults.empty());
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DeleteSelected, OrphanedNodesAreThoseNoElementUses)
{
    doc->m_Shell4s.clear();
    doc->m_Members = {member(1, 1, 2), member(2, 2, 3)};
    doc->m_Members[1].status = 2; // a hidden member still uses its nodes
    Select(doc->m_Nodes, {1});
    Select(doc->m_Members, {1});
    doc->SetModifiedFlag(false);
    EXPECT_EQ(SelectOrphanedNodes(*doc), 1);
    for (const kyNd& n : doc->m_Nodes)
        EXPECT_EQ(n.status & 1, n.number == 4 ? 1 : 0) << n.number;
    EXPECT_EQ(doc->m_Members[0].status & 1, 0);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(frame.hints, (std::vector<int>{kySelectHint::kWholeSelection})) << "only the selection changed";

    doc->m_Members.push_back(member(3, 3, 4));
    EXPECT_EQ(SelectOrphanedNodes(*doc), 0);
    for (const kyNd& n : doc->m_Nodes)
        EXPECT_EQ(n.status & 1, 0) << n.number;
}

// An element deleted with its loads' items left clear (the list leaves the thermal loads clear when the
// members are ticked) must not leave records on its number: the next element drawn takes the last number + 1
// and would carry them.
TEST_F(DeleteSelected, DeletedElementsLeaveNothingOnTheirNumbers)
{
    const kyDeleteItems lists[] = {
        Only({kyDelMembers, kyDelShells, kyDelBricks}),
        Only(
            {kyDelMembers, kyDelPointLoads, kyDelLineLoads, kyDelReleases, kyDelLineSprings, kyDelShells, kyDelBricks}),
    };
    for (const kyDeleteItems& items : lists) {
        doc = std::make_unique<CMainDoc>();
        SetUp();
        doc->m_Bricks = {brick(1, {1, 2, 3, 4, 1, 2, 3, 4})};
        doc->m_LineSprings = {kySpring(3)};
        doc->m_Shell4Springs = {kySpring(1)};
        for (kyCaseLoad& c : doc->m_CaseLoads) {
            c.memberThermalLoads = {kyThermalLoad(3)};
            c.lnLoads = {kyLnLoad(3)};
            c.shell4ThermalLoads = {kyThermalLoad(1)};
            c.brickThermalLoads = {kyThermalLoad(1)};
        }
        Select(doc->m_Members, {3});
        Select(doc->m_Shell4s, {1});
        Select(doc->m_Bricks, {1});
        Delete(items);
        ASSERT_EQ(numbers(doc->m_Members), (std::vector<int>{1, 2}));
        ASSERT_TRUE(doc->m_Shell4s.empty());
        ASSERT_TRUE(doc->m_Bricks.empty());
        EXPECT_EQ(numbers(doc->m_Releases), (std::vector<int>{1}));
        EXPECT_TRUE(doc->m_LineSprings.empty());
        EXPECT_TRUE(doc->m_Shell4Springs.empty());
        for (const kyCaseLoad& c : doc->m_CaseLoads) {
            EXPECT_EQ(numbers(c.ptLoads), (std::vector<int>{1, 2}));
            EXPECT_TRUE(c.lnLoads.empty());
            EXPECT_TRUE(c.memberThermalLoads.empty());
            EXPECT_TRUE(c.shell4Loads.empty());
            EXPECT_TRUE(c.shell4ThermalLoads.empty());
            EXPECT_TRUE(c.brickThermalLoads.empty());
        }
    }
}
