/*
 * Checks the axial force and moment interaction surfaces of the column classes against statics
 * worked separately in the test. Most cases build the same 12 x 12 in column through one fixture
 * and let GetGenericPM make one curve per neutral axis direction; where design strengths matter,
 * the surface then goes through ApplyPhi, in one case after ProcessPM. Points are read by their
 * place in a curve, from pure tension at the front to pure compression at the back, or by key
 * point index. A round column is compared with a fine polygon instead, and the last case drives
 * the message and abort path through a recording host.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "rc/CConcCol.h"
#include "rc/RcGeometry.h"
#include "rc/tests/RcTestBars.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

constexpr double kEs = 29000.0;
constexpr double kAs = 4 * 0.79;

class SquareColumn : public testing::Test {
protected:
    // SetDim comes first because the outline and the bar rows are derived from the dimensions. The
    // two rows of two #8 bars end up 2.5 and 9.5 in from the compressed face, the depths
    // SquareByHand relies on. `angles` is the number of curves in the surface.
    CConcRectCol Column(int code, int angles = 16)
    {
        CConcRectCol col(code);
        col.SetDim(12, 12, 2.5);
        std::vector<kyRcPoint> pts;
        col.GetRectPts(pts);
        col.SetPts(pts);
        std::vector<kyLineBar> rows;
        col.GetRectBars(rows, kBar8, 2, 2, 0, 0);
        std::vector<kySingleBar> bars;
        rc_expand_line_bars(rows, 0.5, bars);
        col.SetBars(bars);
        col.SetBarDatabase(&m_db);
        col.SetFc(4.0);
        col.SetFy(60.0);
        col.SetSteps(angles, 50, 20);
        return col;
    }

    // Columns hold the address of this set, so it has to outlive them; as a fixture member it
    // lasts for the whole test.
    kyBarDatabase m_db = UsBars();
    kyRecordingHost m_host;
    // Declared after m_host because it is built from it, and so is also destroyed before it.
    kyScopedHost m_scoped{m_host};
};

// A rectangular column by statics: a stress block of 0.85 f'c over 0.85 c, bars at 2.5 and 9.5 in from the
// compressed face, the concrete the compressed bars displace taken off.
struct HandPoint {
    double P, Mx;
};
// Moments are taken about mid-depth, 6 in from either face, and divided by 12 to give kip-ft. At c
// = 5.622: a = 4.779 and the block carries 195.0 kips; the near row adds 1.58 (48.3 - 3.4) = 71.0,
// the far row yields at -94.8, so P = 171.15 kips and M = 107.01 kip-ft.
HandPoint SquareByHand(double c)
{
    const double a = std::min(0.85 * c, 12.0);
    const double cc = 0.85 * 4 * 12 * a;
    double p = cc, m = cc * (6 - a / 2);
    for (double depth : {2.5, 9.5}) {
        const double es = 0.003 * (c - depth) / c;
        double fs = std::clamp(es * kEs, -60.0, 60.0);
        // A bar between a and c is compressed but lies outside the stress block, so it displaces
        // no counted concrete and nothing is taken off.
        if (es > 0 && depth < a)
            fs -= 0.85 * 4;
        p += fs * 1.58;
        m += fs * 1.58 * (6 - depth);
    }
    return {p, m / 12};
}

} // namespace

TEST_F(SquareColumn, KeyPointsFollowStrainCompatibility)
{
    CConcRectCol col = Column(kAci318_14);
    std::vector<P_M_Int> surface;
    col.GetGenericPM(surface);
    ASSERT_EQ(surface.size(), 16u);
    const P_M_Int& curve = surface[0];

    // P0 = 0.85 f'c (Ag - Ast) + fy Ast.
    const double p0 = 0.85 * 4 * (144 - kAs) + 60 * kAs;
    EXPECT_NEAR(p0, 668.456, 1e-9);
    EXPECT_NEAR(curve.points.back().P, p0, 1e-9);
    // At so great a depth the strain is practically uniform at 0.003, so both rows yield in
    // compression.
    EXPECT_NEAR(curve.points.back().c, 120000.0, 1e-9);
    EXPECT_NEAR(curve.points.front().P, -60 * kAs, 1e-9);
    EXPECT_NEAR(col.GetAg(), 144.0, 1e-12);
    EXPECT_NEAR(col.GetAs(), kAs, 1e-12);

    const double d = 9.5, ey = 60 / kEs;
    struct Key {
        int index;
        double c;
        double et;
    };
    // Each depth follows from similar triangles, c = d 0.003 / (0.003 + et), with the far row at
    // strain et. For et = 0.005 that is 9.5 x 0.003 / 0.008 = 3.5625 in.
    const Key keys[] = {
        {kPM_Balanced, d * 0.003 / (0.003 + ey), ey},
        {kPM_HalfYield, d * 0.003 / (0.003 + ey / 2), ey / 2},
        {kPM_EffectiveDepth, d, 0.0},
        {kPM_TensionControl, d * 0.003 / 0.008, 0.005},
    };
    for (const Key& k : keys) {
        SCOPED_TRACE(k.index);
        const P_M& p = curve.keyPoints[k.index];
        const HandPoint hand = SquareByHand(k.c);
        EXPECT_NEAR(p.c, k.c, 1e-12);
        EXPECT_NEAR(p.et, k.et, 1e-12);
        EXPECT_NEAR(p.P, hand.P, 1e-9);
        EXPECT_NEAR(p.Mx, hand.Mx, 1e-9);
        EXPECT_NEAR(p.My, 0.0, 1e-9);
    }
    // The balanced point in numbers: c = 5.622 in, Pb = 171.15 kips, Mb = 107.01 kip-ft.
    EXPECT_NEAR(curve.keyPoints[kPM_Balanced].c, 5.6224, 1e-4);
    EXPECT_NEAR(curve.keyPoints[kPM_Balanced].P, 171.15, 0.01);
    EXPECT_NEAR(curve.keyPoints[kPM_Balanced].Mx, 107.01, 0.01);
    // This point and the next are defined by an axial force, not a depth, and are held only to
    // 1e-5 of P0, about 0.007 kips.
    EXPECT_NEAR(curve.keyPoints[kPM_PureBending].P, 0.0, p0 * 1e-5);
    EXPECT_NEAR(curve.keyPoints[kPM_MaxAxial].P, 0.8 * p0, p0 * 1e-5);
}

TEST_F(SquareColumn, CurvesTurnWithTheNeutralAxisAndMirror)
{
    CConcRectCol col = Column(kAci318_14);
    std::vector<P_M_Int> surface;
    col.GetGenericPM(surface);
    col.ProcessPM(surface, 50, true);
    const std::size_t n = surface.size();
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(surface[i].angle, 2 * kRcPi * i / n, 1e-12);
        // Equal point counts are what allow the curves to be compared index by index below.
        ASSERT_EQ(surface[i].points.size(), surface[0].points.size());
    }
    // At 90 degrees the compressed side faces +x: the same strength about y as at 0 degrees about x.
    const P_M& b0 = surface[0].keyPoints[kPM_Balanced];
    // Curve 4 is at 90 degrees only because the fixture's default is 16 curves, 22.5 degrees
    // apart.
    const P_M& b4 = surface[4].keyPoints[kPM_Balanced];
    // (The angles come from pi to ten digits, so a quarter turn is a quarter turn to about 1e-10.)
    EXPECT_NEAR(b4.P, b0.P, 1e-6);
    EXPECT_NEAR(b4.My, b0.Mx, 1e-6);
    EXPECT_NEAR(b4.Mx, 0.0, 1e-6);
    // A symmetric section: curve i + n/2 is curve i with both moments reversed, level by level.
    for (std::size_t i = 0; i < n / 2; ++i)
        for (std::size_t k = 0; k < surface[i].points.size(); ++k) {
            const P_M& a = surface[i].points[k];
            const P_M& b = surface[i + n / 2].points[k];
            ASSERT_NEAR(a.P, b.P, 1e-9) << i << " " << k;
            ASSERT_NEAR(a.Mx, -b.Mx, 1e-6) << i << " " << k;
            ASSERT_NEAR(a.My, -b.My, 1e-6) << i << " " << k;
        }
}

TEST_F(SquareColumn, PhiOfEachEdition)
{
    const double p0 = 0.85 * 4 * (144 - kAs) + 60 * kAs;
    // phi of compression-controlled sections (318-99 9.3.2.2 with its own load factors, 318-02 to -08 9.3.2.2,
    // 318-11 9.3.2.2, 318-14 21.2.2) and the cap on the nominal axial load (0.80 tied, 0.85 spiral).
    struct Case {
        int code;
        int tied;
        double phic;
        double cap;
    };
    const Case cases[] = {
        {kAci318_99, 1, 0.70, 0.80}, {kAci318_99, 0, 0.75, 0.85}, {kAci318_02, 1, 0.65, 0.80},
        {kAci318_02, 0, 0.70, 0.85}, {kAci318_05, 1, 0.65, 0.80}, {kAci318_05, 0, 0.70, 0.85},
        {kAci318_08, 1, 0.65, 0.80}, {kAci318_08, 0, 0.70, 0.85}, {kAci318_11, 1, 0.65, 0.80},
        {kAci318_11, 0, 0.75, 0.85}, {kAci318_14, 1, 0.65, 0.80}, {kAci318_14, 0, 0.75, 0.85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "edition " << c.code << (c.tied ? " tied" : " spiral"));
        CConcRectCol col = Column(c.code);
        col.SetConfinement(c.tied);
        EXPECT_DOUBLE_EQ(col.GetPhiCompression(), c.phic);
        std::vector<P_M_Int> surface;
        col.GetGenericPM(surface);
        col.ProcessPM(surface, 50, true);
        col.ApplyPhi(surface);
        // The cap applies to the nominal load and phi comes on top: for 318-14 tied, 0.65 x 0.80 x
        // 668.456 = 347.60 kips.
        const double maxAxial = c.phic * c.cap * p0;
        EXPECT_NEAR(surface[0].points.back().P, maxAxial, 1e-9);
        EXPECT_NEAR(surface[0].keyPoints[kPM_MaxAxial].P, maxAxial, p0 * 1e-5);
        // Pure tension takes 0.9 in every edition and for both confinements: -0.9 x 189.6 =
        // -170.64 kips.
        EXPECT_NEAR(surface[0].points.front().P, -0.9 * 60 * kAs, 1e-9);
        EXPECT_EQ(surface[0].points.front().phi, 0.9);
        for (const P_M& p : surface[0].points)
            ASSERT_LE(p.P, maxAxial + 1e-9);
    }
}

TEST_F(SquareColumn, PhiRisesFromCompressionToTensionControl)
{
    const double ey = 60 / kEs;
    CConcRectCol col = Column(kAci318_14);
    std::vector<P_M_Int> surface;
    col.GetGenericPM(surface); // the areas that cap the axial force
    P_M balanced;
    balanced.et = ey;
    struct Case {
        double et;
        double phi;
    };
    // phi is linear in et between yield and 0.005, so the strain halfway gives (0.65 + 0.9) / 2 =
    // 0.775. The 100 kips used stay far below the axial cap, so P shows the effect of phi alone.
    const Case cases[] = {
        {0.0, 0.65}, {ey / 2, 0.65}, {ey, 0.65}, {(ey + 0.005) / 2, 0.775}, {0.005, 0.9}, {0.02, 0.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.et);
        P_M p;
        p.et = c.et;
        p.P = 100.0;
        p.Mx = 40.0;
        col.ApplyPhi_ACI_2002_2005_2008_2011(p, balanced);
        EXPECT_NEAR(p.phi, c.phi, 1e-12);
        EXPECT_NEAR(p.Mx, 40.0 * c.phi, 1e-12);
        EXPECT_NEAR(p.P, 100.0 * c.phi, 1e-12);
    }
    // On the surface: the balanced point keeps 0.65, the point at 0.005 gets 0.9.
    col.ApplyPhi(surface);
    EXPECT_NEAR(surface[0].keyPoints[kPM_Balanced].phi, 0.65, 1e-12);
    EXPECT_NEAR(surface[0].keyPoints[kPM_TensionControl].phi, 0.9, 1e-12);

    // 318-99: 0.7 down to 0.1 f'c Ag / 0.7 (below the balanced load here), 0.9 at no axial force.
    CConcRectCol col99 = Column(kAci318_99);
    col99.GetGenericPM(surface);
    // The nominal load at which 0.7 P equals 0.1 f'c Ag: 57.6 / 0.7 = 82.3 kips. Half of it gives
    // 0.9 - 0.2 / 2 = 0.80, and tension does not raise phi above 0.9.
    const double limit = 0.1 * 4 * 144 / 0.7;
    for (const Case& c : {Case{limit, 0.70}, Case{limit / 2, 0.80}, Case{0.0, 0.9}, Case{-50.0, 0.9}}) {
        SCOPED_TRACE(c.et);
        P_M p;
        p.P = c.et; // the axial force of this table
        col99.ApplyPhi_ACI_1999(p, limit);
        EXPECT_NEAR(p.phi, c.phi, 1e-12);
    }
}

// The closed-form circle against the same section as a 720-sided polygon.
TEST(RoundColumn, AgreesWithAFinePolygon)
{
    kyBarDatabase db = UsBars();
    CConcRoundCol round(kAci318_14);
    round.SetDim(10.0, 2.5, 0.0);
    std::vector<kyLineBar> rows;
    round.GetRoundBars(rows, kBar8, 8);
    std::vector<kySingleBar> bars;
    rc_expand_line_bars(rows, 0.5, bars);
    ASSERT_EQ(bars.size(), 8u);

    CConcCol polygon(kAci318_14);
    std::vector<kyRcPoint> pts;
    // Half-degree steps on a 10 in radius. The inscribed polygon has about 1.3e-5 less area than
    // the circle, well within the 2e-4 allowed below.
    for (int k = 0; k < 720; ++k)
        pts.emplace_back(10 * std::cos(k * kRcPi / 360), 10 * std::sin(k * kRcPi / 360));
    polygon.SetPts(pts);
    // The cast gives both list entries one pointer type, without which the list's type could not
    // be deduced. Both columns get identical bars and materials, so differences come from the
    // concrete outline alone.
    for (CConcCol* col : {static_cast<CConcCol*>(&round), &polygon}) {
        col->SetBars(bars);
        col->SetBarDatabase(&db);
        col->SetFc(5.0);
        col->SetFy(60.0);
        col->SetSteps(8, 40, 20);
        col->SetConfinement(0);
    }
    std::vector<P_M_Int> a, b;
    round.GetRoundPM(a);
    polygon.GetGenericPM(b);
    ASSERT_EQ(a.size(), 8u);
    ASSERT_EQ(b.size(), 8u);
    EXPECT_NEAR(a[0].points.back().P, 0.85 * 5 * (100 * kRcPi - 8 * 0.79) + 60 * 8 * 0.79, 1e-9);
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < kPM_PureBending; ++k) {
            SCOPED_TRACE(testing::Message() << "curve " << i << " key " << k);
            const P_M& p = a[i].keyPoints[k];
            const P_M& q = b[i].keyPoints[k];
            EXPECT_NEAR(p.c, q.c, 1e-9);
            EXPECT_NEAR(p.P, q.P, 2e-4 * std::fabs(q.P) + 0.01);
            // The tolerance scales with the resultant moment because one component can be near
            // zero while the other is large; the 0.01 covers values close to zero.
            EXPECT_NEAR(p.Mx, q.Mx, 2e-4 * std::hypot(q.Mx, q.My) + 0.01);
            EXPECT_NEAR(p.My, q.My, 2e-4 * std::hypot(q.Mx, q.My) + 0.01);
        }
    // Spiral: 0.85 of P0 is the largest allowed nominal load.
    EXPECT_NEAR(a[0].keyPoints[kPM_MaxAxial].P, 0.85 * a[0].points.back().P, a[0].points.back().P * 1e-5);
}

TEST_F(SquareColumn, ExcludeDisplacedOffCountsTheGrossConcrete)
{
    CConcRectCol col = Column(kAci318_14);
    col.SetExclude(0);
    std::vector<P_M_Int> surface;
    col.GetGenericPM(surface);
    // With the deduction off, P0 rises by 3.4 x 3.16 = 10.74 kips, from 668.46 to 679.20.
    EXPECT_NEAR(surface[0].points.back().P, 0.85 * 4 * 144 + 60 * kAs, 1e-9);
}

TEST_F(SquareColumn, MessagesAndAbortGoThroughTheHost)
{
    CConcCol empty(kAci318_14);
    // Two placeholder curves show that a column without an outline reports a message and leaves
    // the caller's surface as it was.
    std::vector<P_M_Int> surface(2);
    empty.GetGenericPM(surface);
    EXPECT_EQ(surface.size(), 2u);
    ASSERT_EQ(m_host.messages.size(), 1u);
    EXPECT_EQ(m_host.messages[0].text, "pts not set.");

    // Escape answered no goes on; answered yes ends the surface with the curves made so far.
    CConcRectCol col = Column(kAci318_14, 8);
    m_host.escapePresses = 1;
    m_host.answers = {kyIDNO};
    col.GetGenericPM(surface);
    EXPECT_EQ(surface.size(), 8u);
    // The press and the answer are set again for the second run.
    m_host.escapePresses = 1;
    m_host.answers = {kyIDYES};
    try {
        col.GetGenericPM(surface);
        FAIL() << "no abort";
    } catch (const kyException& e) {
        EXPECT_STREQ(e.what(), "RC solution aborted");
    }
    // The eight curves of the previous run are gone as well, since the abort came before any new
    // curve was kept.
    EXPECT_TRUE(surface.empty());
    EXPECT_EQ(m_host.messages.back().text, "Do you want to abort the RC solution?");
}
