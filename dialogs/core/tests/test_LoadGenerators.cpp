// The pattern and moving load generators on small beams: which spans each pattern loads, where each step puts a
// load, the cases, loads and combinations they add, and the refusals that leave the model as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/loads/kyMovingLoadTable.h"
#include "dialogs/core/loads/kyPatternLoadTable.h"
#include "testsupport/kyModelFixtures.h"

namespace {

kyLoadCase loadCase(int n, const char* label, const char* type)
{
    kyLoadCase c(n);
    c.label = label;
    c.type = type;
    return c;
}

kyLoadComb comb(const char* label, std::vector<kyLoadCombItem> items)
{
    kyLoadComb c(label);
    c.items = std::move(items);
    return c;
}

// The load runs from `distance1`, left as the constructor sets it, to 1.0, the far end of the
// member. The end values v1 and v2 are separate, so a test can tell whether both of them were
// scaled.
kyLnLoad line(int member, double v1, double v2)
{
    kyLnLoad l(member);
    l.direction = 1;
    l.distance2 = 1.0;
    l.value1 = v1;
    l.value2 = v2;
    return l;
}

// `distance` is a fraction of the member's length when `distanceType` is 0 and a length from the
// member's start when it is 1: on a member of 10, (0.5, type 0) and (5.0, type 1) are the same
// place.
kyPtLoad point(int member, double distance, double value, int distanceType = 0)
{
    kyPtLoad p(member);
    p.direction = 1;
    p.distance = distance;
    p.distance_type = distanceType;
    p.value = value;
    return p;
}

// Members along X between nodes 1, 2, ...; each member i joins nodes i and i + 1, `span` long.
struct Beam {
    std::vector<kyNd> nodes;
    std::vector<kyBm> members;
    std::vector<kyLoadCase> cases;
    std::vector<kyCaseLoad> loads;
    std::vector<kyLoadComb> combs;

    // Makes one node more than there are spans: Beam(3, 10.0) gives nodes 1 to 4 at X = 0, 10, 20
    // and 30, and members 1 (1-2), 2 (2-3) and 3 (3-4). Ids start at 1, so member m is at index m
    // - 1. The cases, loads and combinations stay empty for the caller to fill.
    Beam(int spans, double span)
    {
        for (int n = 1; n <= spans + 1; ++n)
            nodes.push_back(node(n, (n - 1) * span));
        for (int m = 1; m <= spans; ++m)
            members.push_back(member(m, m, m + 1));
    }
};

// Types the ids into column 1 as the user's list of members, in place of the rows the grid had.
// Grid rows count from 1, hence the + 1. An empty string leaves an empty row in the list, and an
// empty `ids` leaves no rows. Call it after Open, which fills the grid itself.
void Chain(kyTableBinding& t, const std::vector<std::string>& ids)
{
    t.m_Grid.SetRowCount(static_cast<int>(ids.size()));
    for (std::size_t r = 0; r < ids.size(); ++r)
        t.m_Grid.SetText(static_cast<int>(r) + 1, 1, ids[r]);
}

// `from` skips the cases the model began with, so a test passes 2 to see just what the generator
// appended.
std::vector<std::string> Labels(const std::vector<kyLoadCase>& cases, std::size_t from)
{
    std::vector<std::string> v;
    for (std::size_t i = from; i < cases.size(); ++i)
        v.push_back(cases[i].label);
    return v;
}

// Keeps the order in which the loads are stored, so comparing with an expected list checks the
// order as well as the set of members.
std::vector<int> Members(const std::vector<kyLnLoad>& loads)
{
    std::vector<int> v;
    for (const kyLnLoad& l : loads)
        v.push_back(l.number);
    return v;
}

// Five spans of a continuous beam with a sixth member beside it; Dead and Live, three combinations of which the
// third, Comb, uses Live with a nonzero factor after one of 0.
struct PatternModel : Beam {
    // The table holds plain pointers to the vectors of this same object. Do not copy a
    // PatternModel: the pointers in the copy would still lead to the first one's data.
    kyPatternLoadTable t;
    kyScriptedDialogPort port;

    PatternModel() : Beam(6, 10.0)
    {
        cases = {loadCase(1, "Dead", "DEAD"), loadCase(2, "Live", "Live-L")};
        // `loads` runs parallel to `cases`: loads[i] belongs to cases[i]. It gets its full size
        // before the reference `live` is taken, since a later resize could leave that reference
        // dangling.
        loads.resize(2);
        kyCaseLoad& live = loads[1];
        for (int m = 1; m <= 6; ++m)
            live.lnLoads.push_back(line(m, 2.0, 4.0));
        // Member 3 alone has a point load, so a generated case holds one exactly when its pattern
        // loads span 3.
        live.ptLoads = {point(3, 0.5, -8.0)};
        live.ndLoads = {nodal(4, 1, -1.0)};
        // C1 does not use Live and C2 has it at factor 0, so neither gets patterned copies. Comb
        // has two nonzero Live items, to show that just the first of them is replaced.
        combs = {comb("C1", {{"Dead", 1.2}}), comb("C2", {{"Dead", 1.0}, {"live", 0.0}}),
                 comb("Comb", {{"Dead", 1.2}, {"LIVE", 0.0}, {"Live", 1.6}, {"Live", 0.5}})};
        // The pointers must be in place before Open, which reads the cases to propose the live one
        // and the members to propose the selected ones.
        t.m_pMembers = &members;
        t.m_pLoadCases = &cases;
        t.m_pCaseLoads = &loads;
        t.m_pLoadCombs = &combs;
        port.AddGridControls();
        t.Open(port);
    }
};

} // namespace

// For n spans there are n + 1 patterns: the odd spans, the even spans, and one for each pair of
// neighbours, in which both are loaded and every second span outward from them. With n = 5 the
// pair 3-4 also loads span 1, and the pair 2-3 also loads span 5. With n = 2 the one pair is the
// whole beam.
TEST(PatternLoads, SpansOfEachPattern)
{
    struct Case {
        int n;
        std::vector<std::vector<int>> spans;
    };
    const Case cases[] = {
        {2, {{1}, {2}, {1, 2}}},
        {5, {{1, 3, 5}, {2, 4}, {1, 2, 4}, {2, 3, 5}, {1, 3, 4}, {2, 4, 5}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(PatternSpans(c.n), c.spans);
    }
}

// Runs the whole generator once: five chained members give six patterns, so six cases, six load
// sets and six copies of the one combination that qualifies are appended behind the originals.
TEST(PatternLoads, FiveSpansGiveTheCasesLoadsAndCombinations)
{
    PatternModel m;
    EXPECT_EQ(m.t.m_nLoadCase, 1); // the live case is proposed
    EXPECT_EQ(m.t.m_Grid.Rows(), 0);
    // Member 6 is left out of the chain although it has a line load. Its load must turn up in
    // every pattern, and unscaled.
    Chain(m.t, {"1", "2", "3", "4", "5"});
    m.t.m_dPatternRatio = 0.75;
    ASSERT_TRUE(m.t.OK(m.port)) << m.port.LastMessage();
    EXPECT_TRUE(m.port.messages.empty());

    // The suffixes stand in the order of PatternSpans: odd, even, then the pairs from the start of
    // the chain. The expected labels, the loaded spans and the combinations below are all matched
    // by this index.
    const std::vector<std::string> suffixes = {"Odd", "Even", "S1", "S2", "S3", "S4"};
    std::vector<std::string> expected;
    for (const std::string& s : suffixes)
        expected.push_back("Pattern_Live_" + s);
    EXPECT_EQ(Labels(m.cases, 2), expected);
    ASSERT_EQ(m.loads.size(), m.cases.size());
    // A generated case takes over the type of the case it was made from.
    EXPECT_EQ(m.cases[2].type, "Live-L");

    // Each case carries the scaled line loads on its spans only, the member beside the chain unscaled, and the
    // nodal load as it was.
    const std::vector<std::vector<int>> loaded = {{1, 3, 5}, {2, 4}, {1, 2, 4}, {2, 3, 5}, {1, 3, 4}, {2, 4, 5}};
    for (std::size_t k = 0; k < loaded.size(); ++k) {
        SCOPED_TRACE(expected[k]);
        const kyCaseLoad& c = m.loads[2 + k];
        // The pattern case stores its line loads in member order and the generator keeps that
        // order, so member 6 comes last.
        std::vector<int> members = loaded[k];
        members.push_back(6);
        EXPECT_EQ(Members(c.lnLoads), members);
        for (const kyLnLoad& l : c.lnLoads) {
            // The ratio 0.75 turns the end values 2 and 4 into 1.5 and 3 on chained members, and
            // the point load of -8 on member 3 into -6.
            const double scale = l.number == 6 ? 1.0 : 0.75;
            EXPECT_DOUBLE_EQ(l.value1, 2.0 * scale);
            EXPECT_DOUBLE_EQ(l.value2, 4.0 * scale);
        }
        // True for Odd, S2 and S3. The other three patterns leave span 3 empty, so its point load
        // must be gone and not merely scaled to zero.
        const bool span3 = std::find(loaded[k].begin(), loaded[k].end(), 3) != loaded[k].end();
        ASSERT_EQ(c.ptLoads.size(), span3 ? 1u : 0u);
        if (span3) {
            EXPECT_DOUBLE_EQ(c.ptLoads[0].value, -6.0);
        }
        ASSERT_EQ(c.ndLoads.size(), 1u);
        EXPECT_EQ(c.ndLoads[0].value, -1.0);
    }
    EXPECT_EQ(m.loads[1].lnLoads.size(), 6u); // the pattern case stays
    EXPECT_DOUBLE_EQ(m.loads[1].lnLoads[0].value1, 2.0);

    // Only Comb is patterned, on its first nonzero Live item; its other items stay.
    ASSERT_EQ(m.combs.size(), 3u + 6u);
    for (std::size_t k = 0; k < suffixes.size(); ++k) {
        // The 3 in the label is the place of Comb in the list counted from 1, and the copies
        // follow the three originals.
        const kyLoadComb& c = m.combs[3 + k];
        EXPECT_EQ(c.label, "Pattern3_Comb_" + suffixes[k]);
        ASSERT_EQ(c.items.size(), 4u);
        // Item 1 has factor 0 and is passed over. Item 2 gets the label of the new case and keeps
        // its factor 1.6. Item 3 still names Live itself.
        EXPECT_EQ(c.items[1].caseLabel, "LIVE");
        EXPECT_EQ(c.items[2].caseLabel, expected[k]);
        EXPECT_EQ(c.items[2].factor, 1.6);
        EXPECT_EQ(c.items[3].caseLabel, "Live");
    }

    // A second run on the same case is refused and adds nothing.
    const std::size_t cases = m.cases.size(), combs = m.combs.size();
    EXPECT_FALSE(m.t.OK(m.port));
    EXPECT_EQ(m.port.LastMessage(), "Pattern load case prefix (Pattern_Live_) already exists");
    EXPECT_EQ(m.cases.size(), cases);
    EXPECT_EQ(m.loads.size(), cases);
    EXPECT_EQ(m.combs.size(), combs);
}

// Each chain is refused with a message and leaves the model as it was. An `activeRow` of -1 marks
// a message about the list as a whole, for which no active cell is checked.
TEST(PatternLoads, ChainsThatAreRefused)
{
    struct Case {
        const char* name;
        std::vector<std::string> chain;
        std::string message;
        int activeRow;
    };
    // Rows count from 1. In the chain 1, 2, 1 the second appearance is the one pointed at, row 3.
    // An empty cell between two ids is an error at its own row, and its message shows the missing
    // id as 0.
    const Case cases[] = {
        {"a member twice", {"1", "2", "1"}, "Duplicate member id 1 found", 3},
        {"no such member", {"1", "9"}, "Member id 9 not found", 2},
        {"a gap in the list", {"1", "", "2"}, "Invalid empty input for pattern load 0, Member Id", 2},
        {"one member", {"1"}, "Number of members must be greater than or equal to 2", -1},
        {"none", {}, "Number of members must be greater than or equal to 2", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PatternModel m;
        Chain(m.t, c.chain);
        EXPECT_FALSE(m.t.OK(m.port));
        EXPECT_EQ(m.port.LastMessage(), c.message);
        if (c.activeRow > 0) {
            EXPECT_EQ(m.t.m_Grid.ActiveRow(), c.activeRow);
        }
        EXPECT_EQ(m.cases.size(), 2u);
        EXPECT_EQ(m.combs.size(), 3u);
    }
}

// Members 1 (nodes 1-2) and 3 (nodes 3-4) share no node, so OK asks before it goes on. No makes OK
// return false with nothing added; Yes treats the two as a chain of two spans.
TEST(PatternLoads, AChainWithAGapAsksFirst)
{
    for (const int answer : {kyIDNO, kyIDYES}) {
        SCOPED_TRACE(answer);
        PatternModel m;
        Chain(m.t, {"1", "3"});
        m.port.answers = {answer};
        EXPECT_EQ(m.t.OK(m.port), answer == kyIDYES);
        ASSERT_EQ(m.port.messages.size(), 1u);
        EXPECT_EQ(m.port.messages[0].text, "The members you have selected are not connected in sequence, load "
                                           "patterns may not be appropriate.\nDo you want to continue?");
        // Two spans give three patterns, so Yes leads from 2 cases to 5.
        EXPECT_EQ(m.cases.size(), answer == kyIDYES ? 5u : 2u);
    }
}

TEST(PatternLoads, ASelectionProposesTheChain)
{
    Beam b(3, 5.0);
    // A nonzero `status` marks a member as selected. Members 1 and 3 are not connected, yet both
    // are proposed: Open takes the selection as it is, and the question about the gap belongs to
    // OK.
    b.members[0].status = b.members[2].status = 1;
    b.cases = {loadCase(1, "Dead", "DEAD")};
    kyPatternLoadTable t;
    t.m_pMembers = &b.members;
    t.m_pLoadCases = &b.cases;
    kyScriptedDialogPort port;
    t.Open(port);
    ASSERT_EQ(t.m_Grid.Rows(), 2);
    EXPECT_EQ(t.m_Grid.Text(1, 1), "1");
    EXPECT_EQ(t.m_Grid.Text(2, 1), "3");
    EXPECT_EQ(t.m_nLoadCase, 0); // no live case: the first
}

namespace {

// Two members of 10 along X; the Truck case holds a point load at 0.5 of the first and loads off the chain; C1
// combines (Truck 1.2) and (Dead 1.6).
struct MovingModel : Beam {
    // As in PatternModel, the table points into the vectors of this object, so do not copy it.
    kyMovingLoadTable t;
    kyScriptedDialogPort port;

    // `position` and `member` place the load that is to move. The chain is members 1 and 2, so
    // passing member 3 leaves the chain without any point load.
    explicit MovingModel(double position = 0.5, int member = 1) : Beam(3, 10.0)
    {
        cases = {loadCase(1, "Dead", "DEAD"), loadCase(2, "Truck", "LIVE")};
        loads.resize(2);
        // The second load is on member 3, outside the chain, and has to be copied into each step
        // unchanged.
        loads[1].ptLoads = {point(member, position, -10.0), point(3, 0.25, -2.0)};
        loads[1].ndLoads = {nodal(2, 1, -1.0)};
        combs = {comb("C1", {{"Truck", 1.2}, {"Dead", 1.6}}), comb("C2", {{"Dead", 1.0}})};
        t.m_pNodes = &nodes;
        t.m_pMembers = &members;
        t.m_pLoadCases = &cases;
        t.m_pCaseLoads = &loads;
        t.m_pLoadCombs = &combs;
        port.AddGridControls();
        t.Open(port);
        // The case and the chain are set after Open, as a user would choose them, so that what
        // Open fills in cannot replace them.
        t.m_nLoadCase = 1;
        Chain(t, {"1", "2"});
    }

    // Member and position of the load that moves, step by step, from case `first` on.
    std::vector<std::pair<int, double>> Steps(std::size_t first) const
    {
        // Leaves out member 3, whose load stands still. What remains is one pair for each step, in
        // the order of the cases.
        std::vector<std::pair<int, double>> v;
        for (std::size_t i = first; i < loads.size(); ++i)
            for (const kyPtLoad& p : loads[i].ptLoads)
                if (p.number != 3)
                    v.emplace_back(p.number, p.distance);
        return v;
    }
};

// The member must match exactly, the position within 1e-12, because it comes out of a division by
// the member's length, as in 9 / 10.
void ExpectSteps(const std::vector<std::pair<int, double>>& got, const std::vector<std::pair<int, double>>& expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].first, expected[i].first) << "step " << i + 1;
        EXPECT_NEAR(got[i].second, expected[i].second, 1e-12) << "step " << i + 1;
    }
}

} // namespace

// Each step is measured along the whole chain and then turned back into a member and a position on
// it. Dir1 runs toward the chain's end and Dir2 toward its start.
TEST(MovingLoads, StepsAlongTheChainInEitherDirection)
{
    struct Case {
        const char* name;
        double position;
        int member;
        double step;
        int bidirectional;
        std::vector<std::string> labels;
        std::vector<std::pair<int, double>> steps;
    };
    const std::string d1 = "Moving_Dir1_Truck_Step", d2 = "Moving_Dir2_Truck_Step";
    // Forward, the load starts at 5 and goes to 9, 13 and 17, which is 0.9 of member 1, then 0.3
    // and 0.7 of member 2. Backward from 15 it goes to 11, 7 and 3. In steps of 5 it reaches the
    // joint at 10 and is kept at the end of member 1, not the start of member 2. Both ways, the
    // step's sign does not matter: Dir1 comes first with three steps, then Dir2 with the single
    // step to 1.
    const Case cases[] = {
        // 20 long in steps of 4: the fourth step would take the load 16 from its start, past the chain's end.
        {"forward", 0.5, 1, 4.0, 0, {d1 + "1", d1 + "2", d1 + "3"}, {{1, 0.9}, {2, 0.3}, {2, 0.7}}},
        {"backward", 0.5, 2, -4.0, 0, {d2 + "1", d2 + "2", d2 + "3"}, {{2, 0.1}, {1, 0.7}, {1, 0.3}}},
        // Steps that end on the chain's end leave the load there.
        {"onto the end", 0.5, 1, 5.0, 0, {d1 + "1", d1 + "2", d1 + "3"}, {{1, 1.0}, {2, 0.5}, {2, 1.0}}},
        {"both ways",
         0.5,
         1,
         -4.0,
         1,
         {d1 + "1", d1 + "2", d1 + "3", d2 + "1"},
         {{1, 0.9}, {2, 0.3}, {2, 0.7}, {1, 0.1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovingModel m(c.position, c.member);
        m.t.m_dStep = c.step;
        m.t.m_bBidirectional = c.bidirectional;
        ASSERT_TRUE(m.t.OK(m.port)) << m.port.LastMessage();
        EXPECT_TRUE(m.port.messages.empty());
        EXPECT_EQ(Labels(m.cases, 2), c.labels);
        ASSERT_EQ(m.loads.size(), m.cases.size());
        ExpectSteps(m.Steps(2), c.steps);
        for (std::size_t i = 2; i < m.loads.size(); ++i) {
            // What does not move comes along unchanged.
            ASSERT_EQ(m.loads[i].ptLoads.size(), 2u);
            EXPECT_EQ(m.loads[i].ptLoads.back().number, 3);
            EXPECT_EQ(m.loads[i].ptLoads.back().distance, 0.25);
            EXPECT_EQ(m.loads[i].ptLoads[0].value, -10.0);
            ASSERT_EQ(m.loads[i].ndLoads.size(), 1u);
        }
        EXPECT_EQ(m.loads[1].ptLoads[0].number, c.member); // the Truck stays
        EXPECT_EQ(m.loads[1].ptLoads[0].distance, c.position);
    }
}

// C1 uses Truck, so each of the three steps gets a copy of it in which the Truck item alone is
// relabelled. C2 does not use Truck and gets no copy.
TEST(MovingLoads, EveryStepGetsACopyOfTheCombinationsOfTheMovingCase)
{
    MovingModel m;
    m.t.m_dStep = 4.0;
    ASSERT_TRUE(m.t.OK(m.port));
    ASSERT_EQ(m.combs.size(), 2u + 3u);
    for (int s = 1; s <= 3; ++s) {
        const kyLoadComb& c = m.combs[1 + s];
        EXPECT_EQ(c.label, "Moving1_C1_Dir1_Step" + std::to_string(s));
        ASSERT_EQ(c.items.size(), 2u);
        EXPECT_EQ(c.items[0].caseLabel, "Moving_Dir1_Truck_Step" + std::to_string(s));
        EXPECT_EQ(c.items[0].factor, 1.2);
        EXPECT_EQ(c.items[1].caseLabel, "Dead");
        EXPECT_EQ(c.items[1].factor, 1.6);
    }

    // The same case and direction again is refused; the other direction is not.
    EXPECT_FALSE(m.t.OK(m.port));
    EXPECT_EQ(m.port.LastMessage(), "Moving load case prefix (Moving_Dir1_Truck_) already exists");
    EXPECT_EQ(m.cases.size(), 5u);
    // From 5 a step of -4 reaches 1 and the next would be at -3, off the chain, so Dir2 adds one
    // case to the five.
    m.t.m_dStep = -4.0;
    EXPECT_TRUE(m.t.OK(m.port));
    EXPECT_EQ(m.cases.size(), 6u);
}

// A load placed by its length from the start moves by lengths and stays one.
TEST(MovingLoads, ALoadAtALengthMovesByLength)
{
    // The load starts 5 from the start of member 1 and goes to 9, 13 and 17 along the chain; less
    // the 10 of member 1, the last two are 3 and 7 on member 2.
    MovingModel m;
    m.loads[1].ptLoads[0] = point(1, 5.0, -10.0, 1);
    m.t.m_dStep = 4.0;
    ASSERT_TRUE(m.t.OK(m.port));
    ExpectSteps(m.Steps(2), {{1, 9.0}, {2, 3.0}, {2, 7.0}});
    // loads[3] is the second step, the first on another member, so the distance type has survived
    // the crossing.
    EXPECT_EQ(m.loads[3].ptLoads[0].distance_type, 1);
}

// A series that would make no step says so, adds nothing and keeps the dialog open.
TEST(MovingLoads, NoStepIsSaidAndNothingAdded)
{
    struct Case {
        const char* name;
        int member;
        double position, step;
    };
    // In the first case both point loads are on member 3. In the second the load is at 19 of 20,
    // and a step of 4 would take it to 23.
    const Case cases[] = {
        {"no load on the chain", 3, 0.5, 4.0},
        {"the first step leaves the chain", 2, 0.9, 4.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovingModel m(c.position, c.member);
        m.t.m_dStep = c.step;
        EXPECT_FALSE(m.t.OK(m.port));
        ASSERT_EQ(m.port.messages.size(), 1u);
        EXPECT_EQ(m.port.LastMessage(), "No moving load step was generated (Dir1): the moving load case has no point "
                                        "load on these members that stays on them after a step of 4.");
        EXPECT_EQ(m.cases.size(), 2u);
        EXPECT_EQ(m.loads.size(), 2u);
        EXPECT_EQ(m.combs.size(), 2u);
    }
}

TEST(MovingLoads, RefusalsBeforeAnythingIsAdded)
{
    struct Case {
        const char* name;
        double step;
        std::vector<std::string> chain;
        std::string message;
    };
    // The last case divides 20 by 1/8192, which gives 163840 steps, and one more is counted.
    // 1/8192 is a power of two, so the division is exact and the number in the message is stable.
    // One member is enough for a moving load, whereas a pattern needs two.
    const Case cases[] = {
        {"zero step", 0.0, {"1", "2"}, "Moving step may be positive or negative, but not zero"},
        {"a member twice", 4.0, {"1", "2", "1"}, "Duplicate member id 1 found"},
        {"no such member", 4.0, {"7"}, "Member id 7 not found"},
        {"no members", 4.0, {}, "Number of members must be greater than 0"},
        {"too many steps",
         1.0 / 8192,
         {"1", "2"},
         "A moving step of 0.00012207 on members 20 long gives 163841 steps; at most 100000 are allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MovingModel m;
        Chain(m.t, c.chain);
        m.t.m_dStep = c.step;
        EXPECT_FALSE(m.t.OK(m.port));
        EXPECT_EQ(m.port.LastMessage(), c.message);
        EXPECT_EQ(m.cases.size(), 2u);
        EXPECT_EQ(m.combs.size(), 2u);
    }
}

TEST(MovingLoads, AMemberOnAMissingNodeEndsTheDialogWithTheError)
{
    MovingModel m;
    m.members[1].node2 = 9;
    m.t.m_dStep = 4.0;
    // True here means that the dialog ends, not that steps were made. The caller has to look at
    // `m_strModelError` to tell the two apart.
    EXPECT_TRUE(m.t.OK(m.port));
    EXPECT_EQ(m.t.m_strModelError, "error finding node 9");
    EXPECT_EQ(m.cases.size(), 2u);
}
