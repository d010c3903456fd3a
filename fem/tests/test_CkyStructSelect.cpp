/*
 * Checks which status bits CkyStruct::SelectAll changes for the four ways of combining its two int
 * arguments. SelectModel fills a model with records whose status words mix the selection bit, the
 * frozen bit and an unrelated bit; geometry() and attached() copy those words out as two lists.
 * The table test snapshots both lists, calls SelectAll and compares the new lists with the
 * snapshots passed through expected_status. The two groups are kept apart because select 1 acts on
 * geometry alone, while select 0 acts on both. Frozen records must come through each call
 * unchanged.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fem/model/CkyStruct.h"

namespace {

constexpr int SEL = 1;
constexpr int FROZEN = 2;
constexpr int OTHER = 4; // a bit no selection may touch

template <typename T> T with_status(int number, int status)
{
    T r(number);
    r.status = status;
    return r;
}

// Looks at the SEL bit alone, so a record that is both frozen and selected counts too; the totals
// in SelectionCounts depend on this.
template <typename T> int count_selected(const std::vector<T>& records)
{
    int n = 0;
    for (const T& r : records)
        n += (r.status & SEL) ? 1 : 0;
    return n;
}

// One record of each kind the selection covers, plus a selected and a frozen node.
struct SelectModel {
    CkyStruct s{kyNoFileInput};

    SelectModel()
    {
        // The four node words are 0, 5, 2 and 3: plain, selected with a foreign bit, frozen, and
        // frozen while selected.
        s.m_Nodes = {with_status<kyNd>(1, 0), with_status<kyNd>(2, SEL | OTHER), with_status<kyNd>(3, FROZEN),
                     with_status<kyNd>(4, FROZEN | SEL)};
        s.m_Members = {with_status<kyBm>(1, 0)};
        s.m_Shell3s = {with_status<kyShell3>(1, 0)};
        s.m_Shell4s = {with_status<kyShell4>(1, SEL)};
        s.m_Bricks = {with_status<kyBrick>(1, 0)};
        s.m_Supports = {with_status<kySupt>(1, SEL | OTHER)};
        s.m_NodalSprings = {with_status<kySpring>(1, 0)};
        s.m_CoupledSprings = {with_status<kyCoupledSpring>(1, SEL)};
        s.m_Releases = {with_status<kyRels>(1, 0)};
        s.m_LineSprings = {with_status<kySpring>(1, SEL)};
        s.m_Shell3Springs = {with_status<kySpring>(1, 0)};
        s.m_Shell4Springs = {with_status<kySpring>(1, FROZEN | SEL)};
        s.m_LoadCases = {kyLoadCase(1), kyLoadCase(2)};
        // Case 0 stays empty and the loads go into case 1, so a selection that handled just the
        // first case would fail. The resize comes before the reference c is taken, since growing
        // the vector afterwards could leave c dangling.
        s.m_CaseLoads.resize(2);
        kyCaseLoad& c = s.m_CaseLoads[1];
        c.ndLoads = {with_status<kyNdLoad>(1, SEL), with_status<kyNdLoad>(2, 0)};
        c.ptLoads = {with_status<kyPtLoad>(1, 0)};
        c.lnLoads = {with_status<kyLnLoad>(1, SEL)};
        c.memberThermalLoads = {with_status<kyThermalLoad>(1, 0)};
        c.shell3Loads = {with_status<kyShellLoad>(1, 0)};
        c.shell4Loads = {with_status<kyShellLoad>(1, SEL)};
        c.areaLoads = {with_status<kyAreaload>(1, 0)};
        c.shell4ThermalLoads = {with_status<kyThermalLoad>(1, SEL)};
        c.brickThermalLoads = {with_status<kyThermalLoad>(1, 0)};
        s.m_Diaphragms = {with_status<kyDiaphragm>(1, SEL)};
        s.m_MultiDofConstraints = {with_status<kyMultiDofConstraint>(1, 0)};
        s.m_Masses = {with_status<kyNdLoad>(1, SEL)};
    }

    // Status words of every record, geometry first, in a fixed order.
    std::vector<int> geometry() const
    {
        std::vector<int> v;
        for (const kyNd& n : s.m_Nodes)
            v.push_back(n.status);
        v.push_back(s.m_Members[0].status);
        v.push_back(s.m_Shell3s[0].status);
        v.push_back(s.m_Shell4s[0].status);
        v.push_back(s.m_Bricks[0].status);
        return v;
    }
    // The records that hang on the geometry, from supports to masses. Their order is fixed, so a
    // snapshot taken before a call lines up index by index with one taken after.
    std::vector<int> attached() const
    {
        const kyCaseLoad& c = s.m_CaseLoads[1];
        return {s.m_Supports[0].status,
                s.m_NodalSprings[0].status,
                s.m_CoupledSprings[0].status,
                s.m_Releases[0].status,
                s.m_LineSprings[0].status,
                s.m_Shell3Springs[0].status,
                s.m_Shell4Springs[0].status,
                c.ndLoads[0].status,
                c.ndLoads[1].status,
                c.ptLoads[0].status,
                c.lnLoads[0].status,
                c.memberThermalLoads[0].status,
                c.shell3Loads[0].status,
                c.shell4Loads[0].status,
                c.areaLoads[0].status,
                c.shell4ThermalLoads[0].status,
                c.brickThermalLoads[0].status,
                s.m_Diaphragms[0].status,
                s.m_MultiDofConstraints[0].status,
                s.m_Masses[0].status};
    }
};

// The expected word of a record that started with `before`, for each way of calling.
enum class Effect { Select, Reverse, Clear, Keep };

int expected_status(int before, Effect e)
{
    // The frozen bit is tested before the effect, so 3 stays 3 even under Clear.
    if (before & FROZEN)
        return before;
    switch (e) {
    case Effect::Select:
        return before | SEL;
    case Effect::Reverse:
        // XOR flips the selection bit alone: 5 becomes 4, and a second pass gives 5 again.
        return before ^ SEL;
    case Effect::Clear:
        return before & ~SEL;
    case Effect::Keep:
        break;
    }
    return before;
}

std::vector<int> expected_all(const std::vector<int>& before, Effect e)
{
    std::vector<int> v;
    for (const int b : before)
        v.push_back(expected_status(b, e));
    return v;
}

TEST(SelectAll, EachArgumentPairActsOnItsRecordKinds)
{
    struct Case {
        const char* name;
        int select;
        int toggle;
        Effect geometry;
        Effect attached;
    };
    // With select 1 the toggle decides between setting and flipping geometry; with select 0 it
    // decides between clearing and flipping both groups. The node words 0, 5, 2, 3 become 1, 5, 2,
    // 3 on select, 1, 4, 2, 3 on reverse and 0, 4, 2, 3 on clear.
    const Case cases[] = {
        {"select", 1, 0, Effect::Select, Effect::Keep},
        {"reverse geometry", 1, 1, Effect::Reverse, Effect::Keep},
        {"clear", 0, 0, Effect::Clear, Effect::Clear},
        {"reverse everything", 0, 1, Effect::Reverse, Effect::Reverse},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SelectModel m;
        const std::vector<int> geometry = m.geometry();
        const std::vector<int> attached = m.attached();
        m.s.SelectAll(c.select, c.toggle);
        EXPECT_EQ(m.geometry(), expected_all(geometry, c.geometry));
        EXPECT_EQ(m.attached(), expected_all(attached, c.attached));
        // The frozen nodes keep their words outright.
        EXPECT_EQ(m.s.m_Nodes[2].status, FROZEN);
        EXPECT_EQ(m.s.m_Nodes[3].status, FROZEN | SEL);
    }
}

TEST(SelectAll, ReversingTwiceRestoresEverySelection)
{
    SelectModel m;
    const std::vector<int> geometry = m.geometry();
    const std::vector<int> attached = m.attached();
    m.s.SelectAll(0, 1);
    // Without this check a SelectAll that did nothing would pass the comparisons below.
    ASSERT_NE(m.geometry(), geometry);
    m.s.SelectAll(0, 1);
    EXPECT_EQ(m.geometry(), geometry);
    EXPECT_EQ(m.attached(), attached);
}

TEST(SelectAll, SelectionCounts)
{
    SelectModel m;
    m.s.SelectAll(1, 0);
    EXPECT_EQ(count_selected(m.s.m_Nodes), 3); // all but the unselected frozen one
    EXPECT_EQ(count_selected(m.s.m_CaseLoads[1].ndLoads), 1);

    m.s.SelectAll(0, 0);
    EXPECT_EQ(count_selected(m.s.m_Nodes), 1); // the selected frozen one
    EXPECT_EQ(count_selected(m.s.m_Members) + count_selected(m.s.m_Shell4s) + count_selected(m.s.m_Masses) +
                  count_selected(m.s.m_CaseLoads[1].shell4ThermalLoads),
              0);
    EXPECT_EQ(count_selected(m.s.m_Shell4Springs), 1); // frozen

    // Starts from the cleared state: nodes 1 and 2 flip on and the frozen node 4 is still
    // selected, which makes 3; both nodal loads flip on together.
    m.s.SelectAll(0, 1);
    EXPECT_EQ(count_selected(m.s.m_Nodes), 3);
    EXPECT_EQ(count_selected(m.s.m_CaseLoads[1].ndLoads), 2);
    EXPECT_EQ(count_selected(m.s.m_CaseLoads[0].ndLoads), 0); // an empty case stays empty
    EXPECT_EQ(m.s.m_Nodes.size(), 4u);                        // nothing added or removed
}

} // namespace
