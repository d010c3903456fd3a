/*
 * Checks how results of separate load combinations are folded into envelopes: the largest and
 * smallest value of each component, with the zero-based index of the combination that gave it.
 * Each test fills m_CombResults by hand on a model built without file input, calls one Calc method
 * with a selection of combinations and reads the records that come back. No run takes place, so
 * the expected numbers can be traced from the small tables set up by three_displacements and
 * three_diagrams. Both helpers assign whole lists, so a test may call them again on a model it has
 * altered.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// The using declarations make the envelope methods public members here, so a test can call each
// one on hand-made results.
class kyEnvelopeModel : public CkyStruct {
public:
    kyEnvelopeModel() : CkyStruct(kyNoFileInput) {}
    using CkyStruct::CalcBeamEnvelopVMD;
    using CkyStruct::CalcMaxBeamVMD;
    using CkyStruct::CalcNodalDisplacementEnvelope;
    using CkyStruct::CalcRcBeamEnvelop;
    using CkyStruct::CalcSupportReactionEnvelope;
};

// The array always has six entries, so a shorter brace list would leave the remaining components
// at 0.
kyResult6Val values(int number, std::array<double, 6> v)
{
    kyResult6Val r(number);
    for (int k = 0; k < 6; ++k)
        r.values[k] = v[k];
    return r;
}

// Three combinations of one node; component by component they tie, cross and stay apart.
void three_displacements(CkyStruct& m)
{
    m.m_CombResults.resize(3);
    // Component 0 reads 1, 4, -3 over the combinations, so its maximum is 4 from index 1 and its
    // minimum -3 from index 2. Component 2 reads 3, 3, 0 and tests a tied maximum; component 3
    // reads 0, -7, 0 and ties across a lower value.
    m.m_CombResults[0].displacements = {values(1, {1, -2, 3, 0, 5, 5})};
    m.m_CombResults[1].displacements = {values(1, {4, -1, 3, -7, 5, 2})};
    m.m_CombResults[2].displacements = {values(1, {-3, 6, 0, 0, 1, 9})};
}

TEST(CalcNodalDisplacementEnvelope, ExtremesAndTheirCombinations)
{
    struct Case {
        const char* name;
        std::vector<bool> selection;
        std::array<double, 6> max, min;
        std::array<int, 6> maxComb, minComb;
        // The default of -1 lets the other cases leave this out; any value from 0 up is an index
        // into m_CombResults.
        int unsolved = -1; // a combination the run gave up on, cleared
    };
    // The expected indices are places in m_CombResults, not counts within the selection: "last
    // one" expects 2, not 0. In "first one unsolved" the minimum of component 1 moves from -2 to
    // -1, and the tied 3 of component 2 now comes from combination 1.
    const Case cases[] = {
        // Ties keep the earlier combination.
        {"all three",
         {true, true, true},
         {4, 6, 3, 0, 5, 9},
         {-3, -2, 0, -7, 1, 2},
         {1, 2, 0, 0, 0, 2},
         {2, 0, 2, 1, 2, 1}},
        {"first two",
         {true, true, false},
         {4, -1, 3, 0, 5, 5},
         {1, -2, 3, -7, 5, 2},
         {1, 1, 0, 0, 0, 0},
         {0, 0, 0, 1, 0, 1}},
        {"last one",
         {false, false, true},
         {-3, 6, 0, 0, 1, 9},
         {-3, 6, 0, 0, 1, 9},
         {2, 2, 2, 2, 2, 2},
         {2, 2, 2, 2, 2, 2}},
        // Bits missing from a short selection count as not set.
        {"short selection",
         {false, true},
         {4, -1, 3, -7, 5, 2},
         {4, -1, 3, -7, 5, 2},
         {1, 1, 1, 1, 1, 1},
         {1, 1, 1, 1, 1, 1}},
        {"first one unsolved",
         {true, true, true},
         {4, 6, 3, 0, 5, 9},
         {-3, -1, 0, -7, 1, 2},
         {1, 2, 1, 2, 1, 2},
         {2, 1, 2, 1, 2, 1},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyEnvelopeModel m;
        three_displacements(m);
        // The flag is set after clear(), so it holds whatever clear() does to it. The selection
        // still has this combination's bit set, so the envelope itself has to leave it out.
        if (c.unsolved >= 0) {
            m.m_CombResults[c.unsolved].clear();
            m.m_CombResults[c.unsolved].unsolved = true;
        }
        std::vector<kyEnvelopeValue6> env;
        m.CalcNodalDisplacementEnvelope(env, c.selection);
        // The assertion leaves the test when it fails, which keeps env[0] below from being read on
        // an empty vector.
        ASSERT_EQ(env.size(), 1u);
        EXPECT_EQ(env[0].number, 1);
        // Exact comparison works because an envelope only picks among the whole numbers stored
        // above and computes nothing new.
        for (int k = 0; k < 6; ++k) {
            EXPECT_EQ(env[0].max[k], c.max[k]) << k;
            EXPECT_EQ(env[0].min[k], c.min[k]) << k;
            EXPECT_EQ(env[0].maxComb[k], c.maxComb[k]) << k;
            EXPECT_EQ(env[0].minComb[k], c.minComb[k]) << k;
        }
    }
}

TEST(CalcNodalDisplacementEnvelope, NothingToEnvelopGivesNoRecords)
{
    // Records holding the starting values (+-DBL_MAX) would read as results.
    kyEnvelopeModel m;
    // The vector starts with two records, so finding it empty shows that the call discards old
    // content as well as adding none.
    std::vector<kyEnvelopeValue6> env(2);
    m.CalcNodalDisplacementEnvelope(env, {true});
    EXPECT_TRUE(env.empty()) << "no combination solved";

    three_displacements(m);
    env.resize(2);
    m.CalcNodalDisplacementEnvelope(env, {false, false, false});
    EXPECT_TRUE(env.empty()) << "no combination selected";
    m.CalcNodalDisplacementEnvelope(env, {});
    EXPECT_TRUE(env.empty()) << "empty selection";

    // The combinations are solved and selected but hold displacements only. Empty reaction lists
    // in all of them give an empty result, not an exception.
    std::vector<kyEnvelopeValue6> reactions(1);
    m.CalcSupportReactionEnvelope(reactions, {true, true, true});
    EXPECT_TRUE(reactions.empty()) << "no reactions";
}

TEST(CalcSupportReactionEnvelope, RecordsAreMatchedByNode)
{
    // Only supports with a penalty code carry reactions, so the lists need not follow the support table;
    // a combination lacking a record is refused rather than read out of place.
    kyEnvelopeModel m;
    m.m_CombResults.resize(2);
    // Node 5 has 3 and 8 in component 1, so its maximum is 8 from index 1; node 2 has 1 and -1 in
    // component 0, so its minimum is -1.
    m.m_CombResults[0].reactions = {values(2, {1, 0, 0, 0, 0, 0}), values(5, {0, 3, 0, 0, 0, 0})};
    m.m_CombResults[1].reactions = {values(2, {-1, 0, 0, 0, 0, 0}), values(5, {0, 8, 0, 0, 0, 0})};
    std::vector<kyEnvelopeValue6> env;
    m.CalcSupportReactionEnvelope(env, {true, true});
    ASSERT_EQ(env.size(), 2u);
    EXPECT_EQ(env[1].number, 5);
    EXPECT_EQ(env[1].max[1], 8.0);
    EXPECT_EQ(env[1].maxComb[1], 1);
    EXPECT_EQ(env[0].min[0], -1.0);

    // This drops node 5 from the second combination only. The message counts combinations from 1,
    // while maxComb and minComb count from 0, so index 1 is reported as combination 2.
    m.m_CombResults[1].reactions.pop_back();
    EXPECT_EQ(thrown_by([&] {
                  m.CalcSupportReactionEnvelope(env, {true, true});
              }),
              "Load combination 2 has no result for support at node 5");
}

// In the envelope arrays Fx is read at index 0 and Mz at index 5.
kyVMD at(double x, double N, double Mz)
{
    kyVMD v;
    v.position = x;
    v.Fx = N;
    v.Mz = Mz;
    return v;
}

// Member 1 in three combinations with their own stations; member 2 is inactive.
void three_diagrams(CkyStruct& m)
{
    m.m_Members = {member(1, 1, 2), member(2, 2, 3)};
    m.m_Members[1].inactive = 1;
    m.m_CombResults.resize(3);
    m.m_CombResults[0].memberDiagrams = {kyBmVMD(1), kyBmVMD(2)};
    m.m_CombResults[1].memberDiagrams = {kyBmVMD(1), kyBmVMD(2)};
    m.m_CombResults[2].memberDiagrams = {kyBmVMD(1), kyBmVMD(2)};
    // The stations 0, 0.5, 1 and 0, 0.25, 1 differ on purpose, so an envelope over all three needs
    // values between stations. Fx is constant within each combination, so interpolating it returns
    // the same number and can be compared exactly.
    m.m_CombResults[0].memberDiagrams[0].stations = {at(0.0, 2, 0), at(0.5, 2, 10), at(1.0, 2, 0)};
    m.m_CombResults[1].memberDiagrams[0].stations = {at(0.0, -1, 0), at(0.25, -1, 8), at(1.0, -1, 2)};
    m.m_CombResults[2].memberDiagrams[0].stations = {at(0.0, 5, 0), at(0.5, 5, 4), at(1.0, 5, 6)};
    for (kyCombResult& r : m.m_CombResults)
        r.memberDiagrams[1].stations = {kyVMD{}, at(1.0, 0, 0)};
}

TEST(CalcBeamEnvelopVMD, UnionOfStationsWithEachCombinationInterpolated)
{
    kyEnvelopeModel m;
    three_diagrams(m);
    std::vector<kyEnvelopeBmVMD> env;
    m.CalcBeamEnvelopVMD(env, {true, true, true});
    ASSERT_EQ(env.size(), 2u);
    const std::vector<kyEnvelopeVMD>& s = env[0].stations;
    ASSERT_EQ(s.size(), 4u);
    // Mz of the three combinations at x = 0.25: 5 (between 0 and 10), 8, 2; at 0.5: 10, 8 - 6/3 = 6, 4;
    // at 1: 0, 2, 6.
    struct Expect {
        double x, max, min;
        int maxComb, minComb;
    };
    // At x = 0 all three moments are 0, so the tie gives index 0 for both the maximum and the
    // minimum.
    const Expect mz[] = {{0.0, 0, 0, 0, 0}, {0.25, 8, 2, 1, 2}, {0.5, 10, 4, 0, 2}, {1.0, 6, 0, 2, 0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i].position, mz[i].x);
        EXPECT_NEAR(s[i].max[5], mz[i].max, 1e-12);
        EXPECT_NEAR(s[i].min[5], mz[i].min, 1e-12);
        EXPECT_EQ(s[i].maxComb[5], mz[i].maxComb);
        EXPECT_EQ(s[i].minComb[5], mz[i].minComb);
        // Axial force: its own extremes, independent of the moment's.
        EXPECT_EQ(s[i].max[0], 5.0);
        EXPECT_EQ(s[i].maxComb[0], 2);
        EXPECT_EQ(s[i].min[0], -1.0);
        EXPECT_EQ(s[i].minComb[0], 1);
    }
    // The inactive member keeps its stations, untouched.
    ASSERT_EQ(env[1].stations.size(), 2u);
    // The starting value of a maximum is still there, so whoever reads these records has to tell
    // inactive members apart first.
    EXPECT_EQ(env[1].stations[1].max[5], -DBL_MAX);

    // env still holds two members from the call above; with nothing selected they are removed.
    m.CalcBeamEnvelopVMD(env, {false, false, false});
    EXPECT_TRUE(env.empty());
}

TEST(CalcMaxBeamVMD, ExtremesStartAtZero)
{
    // Over combinations 0 and 2 every moment is positive: the smallest is 0 from no combination, where the
    // true envelope reports the smallest positive value.
    kyEnvelopeModel m;
    three_diagrams(m);
    std::vector<kyMaxBmVMD> capped;
    std::vector<kyEnvelopeBmVMD> full;
    m.CalcMaxBeamVMD(capped, {true, false, true});
    m.CalcBeamEnvelopVMD(full, {true, false, true});
    ASSERT_EQ(capped.size(), 2u);
    // Combinations 0 and 2 share the stations 0, 0.5 and 1. The station at 0.25 belongs to
    // combination 1 alone, which is not selected, so it does not appear.
    ASSERT_EQ(capped[0].stations.size(), 3u);
    const kyMaxVMD& mid = capped[0].stations[1];
    EXPECT_EQ(mid.position, 0.5);
    EXPECT_EQ(mid.max[5], 10.0);
    EXPECT_EQ(mid.maxComb[5], 0);
    EXPECT_EQ(mid.min[5], 0.0);
    // Index 0 is the starting index here: neither 10 nor 4 lies below the starting 0. A stored 0
    // therefore does not prove that the first combination governs.
    EXPECT_EQ(mid.minComb[5], 0);
    EXPECT_EQ(full[0].stations[1].min[5], 4.0);
    EXPECT_EQ(full[0].stations[1].minComb[5], 2);
    EXPECT_EQ(capped[0].stations[2].max[5], 6.0);
    EXPECT_EQ(capped[0].stations[2].maxComb[5], 2);
}

TEST(CalcRcBeamEnvelop, TakesTheConcreteDesignCombinations)
{
    kyEnvelopeModel m;
    three_diagrams(m);
    m.m_LoadCombs = {kyLoadComb("A"), kyLoadComb("B"), kyLoadComb("C")};
    // The method takes no selection; the flag on the load combination at the same index as the
    // result decides. With only index 1 flagged, the stations are that combination's own 0, 0.25
    // and 1.
    m.m_LoadCombs[1].concreteDesign = 1;
    m.CalcRcBeamEnvelop();
    ASSERT_EQ(m.m_RcEnvelopes.size(), 2u);
    ASSERT_EQ(m.m_RcEnvelopes[0].stations.size(), 3u);
    EXPECT_EQ(m.m_RcEnvelopes[0].stations[1].position, 0.25);
    EXPECT_EQ(m.m_RcEnvelopes[0].stations[1].max[5], 8.0);
    EXPECT_EQ(m.m_RcEnvelopes[0].stations[1].maxComb[5], 1);
    EXPECT_EQ(m.m_RcEnvelopes[0].stations[0].min[0], -1.0);

    // With no flag left, the envelopes stored by the previous call must go, or they would pass for
    // current results.
    m.m_LoadCombs[1].concreteDesign = 0;
    m.CalcRcBeamEnvelop();
    EXPECT_TRUE(m.m_RcEnvelopes.empty());
}

TEST(CalcBeamEnvelopVMD, MismatchedDiagramsAreRefused)
{
    kyEnvelopeModel m;
    three_diagrams(m);
    std::vector<kyEnvelopeBmVMD> env;
    // A diagram that stops short cannot be read at the other combinations' stations.
    m.m_CombResults[1].memberDiagrams[0].stations.pop_back();
    // Combination 1 now ends at 0.25, while combination 0 brings in stations at 0.5 and 1.0.
    EXPECT_EQ(thrown_by([&] { m.CalcBeamEnvelopVMD(env, {true, true, false}); }), "Invalid distance in GetVMD_At()");
    // A combination without the member's diagram.
    three_diagrams(m);
    // Member 2's diagram moves to the front of the list. Reading by position would take it for
    // member 1's, so the lookup has to go by member number.
    m.m_CombResults[2].memberDiagrams.erase(m.m_CombResults[2].memberDiagrams.begin());
    EXPECT_EQ(thrown_by([&] {
                  m.CalcBeamEnvelopVMD(env, {true, false, true});
              }),
              "Load combination 3 has no result for member 1");
}

} // namespace
