// Selection by rule and the freeze slabs on small models: id lists, the coordinate box, property and
// orientation lists, named selections, unity check ratios and freezing about a plane or a level.
#include <gtest/gtest.h>

#include "app/commands/kySelectionOps.h"
#include "fem/model/CkyStruct.h"
#include "testsupport/kyModelFixtures.h"

namespace {

std::vector<int> Selected(const std::vector<kyNd>& nodes)
{
    std::vector<int> out;
    for (const kyNd& n : nodes)
        if (n.status & 1)
            out.push_back(n.number);
    return out;
}

template <typename R> std::vector<int> StatusOf(const std::vector<R>& records)
{
    std::vector<int> out;
    for (const R& r : records)
        out.push_back(r.status);
    return out;
}

// Nodes 1..n on the X axis at x = number.
void LineOfNodes(CkyStruct& m, int n)
{
    for (int i = 1; i <= n; ++i)
        m.m_Nodes.push_back(node(i, i));
}

} // namespace

TEST(SelectionOps, IdListsRunFromFromByDeltaAndEndOnTo)
{
    struct Case {
        long from, to, delta;
        std::vector<int> ids;
    };
    const Case cases[] = {
        {1, 10, 4, {1, 5, 9, 10}},
        {5, 5, 0, {5}},
        {2, 8, 3, {2, 5, 8}},
        {3, 4, 0, {3, 4}}, // a Delta below 1 steps by 1
        {6, 2, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << " by " << c.delta);
        EXPECT_EQ(SelectionIdList(c.from, c.to, c.delta), c.ids);
    }

    CkyStruct m;
    LineOfNodes(m, 12);
    m.m_Nodes[4].status = 2; // node 5 frozen
    EXPECT_TRUE(SelectByIds(m, kySelectKind::Nodes, SelectionIdList(1, 10, 4), 0));
    EXPECT_EQ(Selected(m.m_Nodes), (std::vector<int>{1, 9, 10}));
    EXPECT_EQ(m.m_Nodes[4].status, 2) << "frozen records are untouched";
    EXPECT_FALSE(SelectByIds(m, kySelectKind::Nodes, {20, 30}, 0)) << "numbers no record bears";
}

TEST(SelectionOps, ReverseTwiceRestoresAndModesTouchOnlyMatches)
{
    CkyStruct m;
    LineOfNodes(m, 6);
    m.m_Nodes[1].status = 1;
    m.m_Nodes[5].status = 1;
    const std::vector<int> ids = {1, 2, 3};
    SelectByIds(m, kySelectKind::Nodes, ids, 2);
    EXPECT_EQ(Selected(m.m_Nodes), (std::vector<int>{1, 3, 6}));
    SelectByIds(m, kySelectKind::Nodes, ids, 2);
    EXPECT_EQ(Selected(m.m_Nodes), (std::vector<int>{2, 6}));
    SelectByIds(m, kySelectKind::Nodes, ids, 1);
    EXPECT_EQ(Selected(m.m_Nodes), (std::vector<int>{6}));
}

TEST(SelectionOps, BoxTakesFacesAndWholeElementsOnly)
{
    CkyStruct m;
    m.m_Nodes = {node(1, 0, 0, 0), node(2, 2, 0, 0), node(3, 4, 0, 0), node(4, 2, 2, 0)};
    m.m_Members = {member(1, 1, 2), member(2, 2, 3)};
    m.m_Shell3s = {shell3(1, 1, 2, 4)};
    kySelectBox box;
    box.lo = kyPoint(0, 0, 0);
    box.hi = kyPoint(2, 2, 0); // nodes 1, 2 and 4 lie on its faces
    const int hint = SelectByBox(m, box, 0);
    EXPECT_EQ(Selected(m.m_Nodes), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(StatusOf(m.m_Members), (std::vector<int>{1, 0})) << "member 2 has node 3 outside";
    EXPECT_EQ(m.m_Shell3s[0].status, 1);
    EXPECT_EQ(hint, kySelectHint::kNodes | kySelectHint::kMembers | kySelectHint::kShell3s);

    CkyStruct n;
    n.m_Nodes = {node(1, 0), node(2, 1)};
    box.nodes = false;
    box.shells = false;
    EXPECT_EQ(SelectByBox(n, box, 0), 0);

    // A member on a node the model lacks is named, and nothing is selected, the nodes included.
    CkyStruct d;
    d.m_Nodes = {node(1, 0), node(2, 1)};
    d.m_Members = {member(1, 1, 2), member(4, 2, 9)};
    box.nodes = true;
    box.lo = kyPoint(-5, -5, -5);
    box.hi = kyPoint(5, 5, 5);
    EXPECT_EQ(thrown_by([&] { SelectByBox(d, box, 0); }), "member 4: error finding node 9");
    EXPECT_TRUE(Selected(d.m_Nodes).empty());
    EXPECT_EQ(StatusOf(d.m_Members), (std::vector<int>{0, 0}));
    box.members = false;
    EXPECT_EQ(SelectByBox(d, box, 0), kySelectHint::kNodes) << "members not looked at";
}

TEST(SelectionOps, PropertyListsMatchNumbersAndExactDirections)
{
    CkyStruct m;
    m.m_Nodes = {node(1, 0, 0, 0), node(2, 3, 0, 0), node(3, 3, 4, 0), node(4, 3 + 1e-12, 4, 5), node(5, 3, 4, 5)};
    m.m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4), member(4, 3, 5)};
    m.m_Members[0].sect = 2;
    m.m_Members[1].rcClass = "b";
    m.m_Members[1].rcCriteria = 2;
    m.m_Members[2].rcCriteria = 2; // a column ("C")

    EXPECT_EQ(SelectByProperty(m, kyPropertyKind::Sections, {2}, 0), kySelectHint::kMembers);
    EXPECT_EQ(StatusOf(m.m_Members), (std::vector<int>{1, 0, 0, 0}));

    m.SelectAll(0, 0);
    SelectByProperty(m, kyPropertyKind::BeamCriteria, {2}, 0);
    EXPECT_EQ(StatusOf(m.m_Members), (std::vector<int>{0, 1, 0, 0})) << "class compared without case";

    // Member 3 leans by a rounding error in X and is along none; member 4 is along Z exactly.
    m.SelectAll(0, 0);
    SelectByProperty(m, kyPropertyKind::Orientations, {1, 3}, 0);
    EXPECT_EQ(StatusOf(m.m_Members), (std::vector<int>{1, 0, 0, 1}));
}

TEST(SelectionOps, NamedSelectionsSelectTheirListedNumbers)
{
    CkyStruct m;
    LineOfNodes(m, 4);
    m.m_Members = {member(1, 1, 2), member(2, 2, 3)};
    kyNamedSelection a("A"), b("B");
    a.nodes = {3, 1};
    b.members = {2};
    b.nodes = {99};
    m.m_NamedSelections = {a, b};
    const int hint = SelectByProperty(m, kyPropertyKind::NamedSelections, {1, 2}, 0);
    EXPECT_EQ(Selected(m.m_Nodes), (std::vector<int>{1, 3}));
    EXPECT_EQ(StatusOf(m.m_Members), (std::vector<int>{0, 1}));
    EXPECT_EQ(hint, kySelectHint::kNodes | kySelectHint::kMembers);
}

TEST(SelectionOps, UnityRatiosTakeTheGoverningRatioAndZeroWithout)
{
    CkyStruct m;
    LineOfNodes(m, 4);
    m.m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4)};
    // Nothing designed: nothing changes, whatever the range.
    EXPECT_FALSE(SelectByUnityRatio(m, 0.0, 0.5, 0));

    kySteelResult steel;
    steel.number = 1;
    steel.sections.resize(1);
    steel.sections[0].criticalRatio = 0.8;
    m.m_SteelResults = {steel};
    // Member 2: a concrete beam whose design was impossible (flag bit 0).
    m.m_Members[1].rcClass = "B";
    kyBmRcResult beam(2);
    beam.status = 1;
    m.m_BmRcResults = {beam};
    m.m_RcShearResults = {kyRcShearResult(2)};

    EXPECT_TRUE(SelectByUnityRatio(m, 0.0, 0.5, 0));
    EXPECT_EQ(StatusOf(m.m_Members), (std::vector<int>{0, 0, 1})) << "member 3 has no result: ratio 0";
    m.SelectAll(0, 0);
    SelectByUnityRatio(m, 0.7, 1.0, 0);
    EXPECT_EQ(StatusOf(m.m_Members), (std::vector<int>{1, 0, 0}));
    m.SelectAll(0, 0);
    SelectByUnityRatio(m, 1.0, 999.9, 0);
    EXPECT_EQ(StatusOf(m.m_Members), (std::vector<int>{0, 1, 0}));
}

TEST(SelectionOps, FreezeKeepsTheSlabEditableAndNothingSelected)
{
    CkyStruct m;
    const double tol = m.m_dTolerance;
    m.m_Nodes = {node(1, 0, 3.0, 0), node(2, 5, 3.0 + 0.5 * tol, 0), node(3, 0, 3.0 + 2 * tol, 0)};
    m.m_Members = {member(1, 1, 2), member(2, 2, 3)};
    m.m_Nodes[2].status = 1;
    FreezeAllExcept(m, PlaneSlab(0, 3.0, tol));
    EXPECT_EQ(StatusOf(m.m_Nodes), (std::vector<int>{0, 0, 2}));
    EXPECT_EQ(StatusOf(m.m_Members), (std::vector<int>{0, 2}));

    // Freezing again about another plane thaws what the first froze.
    FreezeAllExcept(m, PlaneSlab(1, 0.0, tol));
    EXPECT_EQ(StatusOf(m.m_Nodes), (std::vector<int>{0, 2, 0}));
}

TEST(SelectionOps, LevelSlabFollowsTheModelsVerticalAxis)
{
    // A storey at elevation 3 of a model standing on Z: the floor node is at z = 3, not y = 3.
    for (const int zVertical : {0, 1}) {
        SCOPED_TRACE(zVertical ? "Z vertical" : "Y vertical");
        CkyStruct m;
        m.m_bZVertical = zVertical;
        m.m_Nodes = {node(1, 1, zVertical ? 7 : 3, zVertical ? 3 : 7),
                     node(2, 1, zVertical ? 3 : 0, zVertical ? 0 : 3)};
        FreezeAllExcept(m, LevelSlab(m, 3.0));
        EXPECT_EQ(StatusOf(m.m_Nodes), (std::vector<int>{0, 2}));
    }
}

TEST(SelectionOps, FlagCommandsSelectAndConnectedIgnoresFrozen)
{
    CkyStruct m;
    LineOfNodes(m, 3);
    m.m_Members = {member(1, 1, 2), member(2, 2, 3)};
    m.m_Members[0].nonlinear = 1;
    m.m_Members[1].nonlinear = 1;
    m.m_Members[1].status = 2;
    SelectNonlinearMembers(m, 1);
    EXPECT_EQ(StatusOf(m.m_Members), (std::vector<int>{1, 2}));

    m.SelectAll(0, 0);
    m.m_Nodes[2].status = 1;
    SelectElementsOfSelectedNodes(m, true, true, true);
    EXPECT_EQ(StatusOf(m.m_Members), (std::vector<int>{0, 3})) << "the frozen member of a selected node";
}
