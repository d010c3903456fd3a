// Loads and masses put on the selection, and case loads copied with a factor: one record per selected
// entity, the selection cleared, every vector sorted by number afterwards.
#include <gtest/gtest.h>

#include "app/commands/kyLoadsOnSelection.h"
#include "fem/model/CkyStruct.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// Marks records by their number, not by their position, and sets only the lowest status bit, so
// other status bits and earlier selections stay.
template <typename R> void Select(std::vector<R>& records, std::initializer_list<int> numbers)
{
    for (R& r : records)
        for (int n : numbers)
            if (r.number == n)
                r.status |= 1;
}

// Two shells side by side of 1 x 5 in the X-Y plane, centred at Y = 2.5 and 7.5; three members.
struct Model : CkyStruct {
    // The shells share the edge between nodes 3 and 4. There is one load record per load case; the
    // commands take the case as an index from 0, although the cases themselves are numbered from
    // 1.
    Model()
    {
        m_Nodes = {node(1, 0, 0), node(2, 1, 0), node(3, 1, 5), node(4, 0, 5), node(5, 1, 10), node(6, 0, 10)};
        m_Shell4s = {shell4(1, 1, 2, 3, 4), shell4(2, 4, 3, 5, 6)};
        m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4)};
        m_LoadCases = {kyLoadCase(1), kyLoadCase(2), kyLoadCase(3)};
        m_CaseLoads.resize(3);
    }
};

} // namespace

TEST(LoadsOnSelection, ThreeDistancesGiveThreePointLoadsOnEachSelectedMember)
{
    Model m;
    // An existing load on member 2, which is not selected, has to end up between the new ones for
    // members 1 and 3.
    m.m_CaseLoads[1].ptLoads = {kyPtLoad(2)};
    Select(m.m_Members, {3, 1});
    ApplyPointLoads(m, 1, 1, 0, -4.0, {0.25, 0.5, 0.75});
    const std::vector<kyPtLoad>& loads = m.m_CaseLoads[1].ptLoads;
    // Two members with three distances each, plus the existing load, make seven. Loads of one
    // member keep the order in which the distances were given, so index 2 is the last of member 1
    // and index 4 the first of member 3.
    EXPECT_EQ(numbers(loads), (std::vector<int>{1, 1, 1, 2, 3, 3, 3}));
    EXPECT_DOUBLE_EQ(loads[2].distance, 0.75);
    EXPECT_DOUBLE_EQ(loads[4].distance, 0.25);
    EXPECT_EQ(loads[4].value, -4.0);
    // Applying a load also makes its case the current one.
    EXPECT_EQ(m.m_nCurrentLoadCase, 1);
    for (const kyBm& b : m.m_Members)
        EXPECT_EQ(b.status & 1, 0);
}

TEST(LoadsOnSelection, MassesGoIntoTheTickedDirectionsMassForXInertiaForOZ)
{
    Model m;
    Select(m.m_Nodes, {2, 5});
    // The flags stand for the six directions; only 0 and 5 are ticked. Direction 0 takes the mass
    // 3.0 and direction 5 the inertia 7.0.
    ApplyNodalMasses(m, {1, 0, 0, 0, 0, 1}, 3.0, 7.0);
    ASSERT_EQ(m.m_Masses.size(), 4u);
    // Two nodes with two directions each, sorted by node and then by direction: 2/0, 2/5, 5/0,
    // 5/5.
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(m.m_Masses[i].number, i < 2 ? 2 : 5);
        EXPECT_EQ(m.m_Masses[i].direction, i % 2 ? 5 : 0);
        EXPECT_EQ(m.m_Masses[i].value, i % 2 ? 7.0 : 3.0);
    }
}

// p = v1 + (v2 - v1)(c - c1)/(c2 - c1) on the mean Y of each shell's corners, extended past the end.
TEST(LoadsOnSelection, FluidPressureIsLinearInTheShellCentreAlongTheAxis)
{
    Model m;
    Select(m.m_Shell4s, {1, 2});
    // Axis 1 is Y. The pressure goes from 0 at Y = 0 to 10 at Y = 5, so p = 2Y: the centre at 2.5
    // gives 5, and the one at 7.5 gives 15, beyond the second value and not cut off at 10.
    ApplyFluidLoad(m, 2, 1, 0.0, 10.0, 0.0, 5.0);
    const std::vector<kyShellLoad>& loads = m.m_CaseLoads[2].shell4Loads;
    ASSERT_EQ(loads.size(), 2u);
    EXPECT_DOUBLE_EQ(loads[0].value, 5.0);
    EXPECT_DOUBLE_EQ(loads[1].value, 15.0);
    for (const kyShellLoad& l : loads) {
        EXPECT_EQ(l.coordinate_type, 0);
        EXPECT_EQ(l.direction, 2);
    }
    // At the first point the formula must give the first value: 2 + (8 - 2)(3 - 3) / (6 - 3) = 2.
    EXPECT_DOUBLE_EQ(FluidPressure(3.0, 2.0, 8.0, 3.0, 6.0), 2.0);
}

TEST(LoadsOnSelection, OneRecordPerSelectedEntityOfEachKind)
{
    Model m;
    // The model has six nodes, so two are repeated to fill the brick's eight corners. Its number 4
    // differs from its index 0, which shows that records take the number.
    m.m_Bricks = {brick(4, {1, 2, 3, 4, 5, 6, 1, 2})};
    m.m_CaseLoads[0].ndLoads = {nodal(3, 0, 1.0)};
    Select(m.m_Nodes, {6, 1});
    ApplyNodalLoad(m, 0, 4, 2.5);
    EXPECT_EQ(numbers(m.m_CaseLoads[0].ndLoads), (std::vector<int>{1, 3, 6}));
    // Index 2 is node 6 after sorting; the older load on node 3 sits between the two new ones.
    EXPECT_EQ(m.m_CaseLoads[0].ndLoads[2].direction, 4);

    Select(m.m_Members, {2});
    ApplyLineLoad(m, 0, 1, 1, -1.0, -2.0, 0.1, 0.9);
    ASSERT_EQ(m.m_CaseLoads[0].lnLoads.size(), 1u);
    const kyLnLoad& w = m.m_CaseLoads[0].lnLoads[0];
    EXPECT_EQ(w.number, 2);
    EXPECT_EQ(w.coordinate_type, 1);
    EXPECT_EQ(w.value2, -2.0);
    EXPECT_EQ(w.distance1, 0.1);

    // Thermal loads only on the kinds asked for; the others keep their selection.
    Select(m.m_Members, {1});
    Select(m.m_Shell4s, {2});
    Select(m.m_Bricks, {4});
    // The three flags stand for members, shells and bricks in that order, so the selected shell is
    // passed over.
    ApplyThermalLoad(m, 0, 30.0, true, false, true);
    EXPECT_EQ(numbers(m.m_CaseLoads[0].memberThermalLoads), (std::vector<int>{1}));
    EXPECT_TRUE(m.m_CaseLoads[0].shell4ThermalLoads.empty());
    EXPECT_EQ(numbers(m.m_CaseLoads[0].brickThermalLoads), (std::vector<int>{4}));
    EXPECT_EQ(m.m_Shell4s[1].status & 1, 1);

    // No new selection is made here: shell 2 is still selected because the thermal load skipped
    // it.
    ApplySurfaceLoad(m, 0, 1, 2, -0.5);
    EXPECT_EQ(numbers(m.m_CaseLoads[0].shell4Loads), (std::vector<int>{2}));
    EXPECT_EQ(m.m_CaseLoads[0].shell4Loads[0].coordinate_type, 1);
}

TEST(LoadsOnSelection, ACaseOutsideTheModelChangesNothing)
{
    Model m;
    Select(m.m_Nodes, {1});
    // The three cases have indices 0 to 2, so 3 and -1 are the nearest values outside.
    EXPECT_THROW(ApplyNodalLoad(m, 3, 0, 1.0), kyException);
    EXPECT_THROW(ApplyNodalLoad(m, -1, 0, 1.0), kyException);
    // The case has to be checked before any change, so that a refused command leaves the selection
    // and the current case as they were.
    EXPECT_EQ(m.m_Nodes[0].status & 1, 1);
    EXPECT_EQ(m.m_nCurrentLoadCase, 0);
}

TEST(LoadsOnSelection, CopiedCaseLoadsAreScaledAndSortedAfterTheTargetsOwn)
{
    Model m;
    // Both references point into m_CaseLoads and hold only as long as that vector is not resized.
    kyCaseLoad& from = m.m_CaseLoads[0];
    from.ndLoads = {nodal(1, 1, -10.0), nodal(4, 1, -20.0)};
    from.lnLoads = {uniform(2, -3.0)};
    kyThermalLoad hot(1);
    hot.temperature = 40.0;
    from.memberThermalLoads = {hot};
    kyCaseLoad& to = m.m_CaseLoads[2];
    to.ndLoads = {nodal(2, 1, -1.0), nodal(5, 1, -1.0)};

    // With false the copies join the target's own loads, and the result is sorted by number. The
    // factor applies to both ends of a line load and to temperatures: -3 becomes -4.5 and 40
    // becomes 60. The target's own loads are not scaled.
    CopyCaseLoads(m, 0, 2, 1.5, false);
    EXPECT_EQ(numbers(to.ndLoads), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(to.ndLoads[0].value, -15.0);
    EXPECT_EQ(to.ndLoads[2].value, -30.0);
    ASSERT_EQ(to.lnLoads.size(), 1u);
    EXPECT_EQ(to.lnLoads[0].value1, -4.5);
    EXPECT_EQ(to.lnLoads[0].value2, -4.5);
    EXPECT_EQ(to.memberThermalLoads[0].temperature, 60.0);
    EXPECT_EQ(from.ndLoads[0].value, -10.0);

    // With true the target's loads are dropped first, so nodes 2 and 5 vanish along with the
    // earlier copies. The value is the source's -20 times -1, not the earlier -30 scaled again.
    CopyCaseLoads(m, 0, 2, -1.0, true);
    EXPECT_EQ(numbers(to.ndLoads), (std::vector<int>{1, 4}));
    EXPECT_EQ(to.ndLoads[1].value, 20.0);
    EXPECT_THROW(CopyCaseLoads(m, 0, 3, 1.0, false), kyException);
}
