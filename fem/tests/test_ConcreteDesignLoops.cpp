// The member loops of the concrete run on one-member models held in the design units (in, kips, kip-ft,
// ksi): column candidates and their check, stirrup zones, slab layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyDesignModels.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsHost.h"

namespace {

constexpr double kPi2 = 9.869604403666765;

kySect rect(int n, double b, double h)
{
    kySect s(n);
    s.label = kyFormat("Rect%gx%g", b, h);
    s.A = b * h;
    s.Iz = b * h * h * h / 12.0;
    s.Iy = h * b * b * b / 12.0;
    s.b = b;
    s.d = h;
    return s;
}

kyMat concrete()
{
    kyMat m(1);
    m.E = 3600.0;
    m.fc = 4.0;
    m.fy = 60.0;
    m.fys = 60.0;
    m.Density = 0.0;
    return m;
}

kyVMD station(double x, double Fx, double Fy, double Mz)
{
    kyVMD v;
    v.position = x;
    v.Fx = Fx;
    v.Fy = Fy;
    v.Mz = Mz;
    return v;
}

// One member 1 from node 1 at the origin to node 2 at `length` up Y, of class rcClass, with the diagram given in
// one combination designed in concrete, and an envelope of the same stations.
std::unique_ptr<kyDesignModel> one_member(const char* rcClass, const kySect& sect, double length,
                                          const std::vector<kyVMD>& diagram)
{
    auto m = std::make_unique<kyDesignModel>();
    ClearLinksAndElements(*m);
    m->m_Materials = {concrete()};
    m->m_Sections = {sect};
    m->m_Nodes = {node(1, 0, 0, 0), node(2, 0, length, 0)};
    kyBm b = member(1, 1, 2);
    b.rcClass = rcClass;
    m->m_Members = {b};
    SetOneCase(*m);
    m->m_LoadCombs[0].concreteDesign = 1;
    m->m_BmRcCrits = {kyBmRcCrit(1)};
    m->m_ColRcCrits = {kyColRcCrit(1)};
    m->m_PlateRcCrits = {kyPlateRcCrit(1)};
    m->m_BarDatabases = {UsBars()};
    m->m_nBarDatabase = 0;
    kyBmVMD d(1);
    d.stations = diagram;
    m->m_CombResults[0].memberDiagrams = {d};
    kyMaxBmVMD e(1);
    for (const kyVMD& v : diagram) {
        kyMaxVMD s;
        s.position = v.position;
        const double f[6] = {v.Fx, v.Fy, v.Fz, v.Mx, v.My, v.Mz};
        std::copy(f, f + 6, s.max);
        std::copy(f, f + 6, s.min);
        e.stations.push_back(s);
    }
    m->m_RcEnvelopes = {e};
    return m;
}

// A 120 in column under compression P with equal end moments M about its major axis.
std::unique_ptr<kyDesignModel> column(double P, double M, int firstBar, int lastBar)
{
    auto m = one_member("C", rect(1, 12, 12), 120.0, {station(0, -P, 0, M), station(1, -P, 0, M)});
    m->m_ColRcCrits[0].colBarStartIndex = firstBar;
    m->m_ColRcCrits[0].colBarEndIndex = lastBar;
    m->GenerateAllColumnSections();
    m->ColumnConcreteDesign();
    return m;
}

TEST(ColumnConcreteDesign, CandidatesInNameOrderTheFirstThatPassesIsKept)
{
    // #4 to #10: ordinal order puts "#10" before "#4" at each bar count.
    auto m = column(20.0, 5.0, 1, 7);
    ASSERT_EQ(m->m_ColRcResults.size(), 1u);
    const kyColRcResult& r = m->m_ColRcResults[0];
    std::vector<std::string> names;
    for (const kyConcreteSection& s : m->m_ColumnSections)
        names.push_back(s.name);
    ASSERT_TRUE(std::is_sorted(names.begin(), names.end()));
    // Four #5 bars, with less steel, come later in name order.
    EXPECT_NE(std::find(names.begin(), names.end(), "Rect_BH12x12_fc4_fy60_Bars004#5_NX002_NY002_cc3.1875"),
              names.end());
    EXPECT_EQ(r.section, "Rect_BH12x12_fc4_fy60_Bars004#10_NX002_NY002_cc3.51");
    EXPECT_EQ(r.section, names.front());
    EXPECT_EQ(r.status, 0);
    EXPECT_GT(r.unityCheck, 0.0);
    EXPECT_LE(r.unityCheck, 1.0);
    EXPECT_DOUBLE_EQ(r.P, 20.0);
}

TEST(ColumnConcreteDesign, WhenEveryCandidateFailsTheLastIsReportedWithFlag1)
{
    auto m = column(20.0, 500.0, 1, 7);
    ASSERT_EQ(m->m_ColRcResults.size(), 1u);
    const kyColRcResult& r = m->m_ColRcResults[0];
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.section, m->m_ColumnSections.back().name);
    EXPECT_GT(r.unityCheck, 1.0);
}

TEST(ColumnConcreteDesign, MomentsAreMagnifiedAndAnUnstableColumnFails)
{
    const double EI = 0.4 * 3600.0 * 1728.0; // no sustained load: beta d = 0
    const double Pc = kPi2 * EI / (120.0 * 120.0);
    {
        SCOPED_TRACE("stable: delta = Cm / (1 - Pu / 0.75 Pc), Cm 1 for equal end moments");
        auto m = column(50.0, 10.0, 5, 5);
        const kyColRcResult& r = m->m_ColRcResults.at(0);
        EXPECT_NEAR(r.MzFactor, 1.0 / (1.0 - 50.0 / (0.75 * Pc)), 1e-12);
        EXPECT_DOUBLE_EQ(r.Cmx, 1.0);
        EXPECT_DOUBLE_EQ(r.BetaD, 0.0);
        EXPECT_DOUBLE_EQ(r.Mz, 10.0); // before magnification
        EXPECT_EQ(r.status, 0);
    }
    {
        SCOPED_TRACE("beyond 0.75 Pc the magnifier turns negative: unstable");
        auto m = column(1.01 * 0.75 * Pc, 10.0, 5, 5);
        const kyColRcResult& r = m->m_ColRcResults.at(0);
        EXPECT_DOUBLE_EQ(r.unityCheck, 999.9);
        EXPECT_EQ(r.status, 1);
        EXPECT_DOUBLE_EQ(r.MzFactor, 1.0);
        EXPECT_NEAR(r.P, 1.01 * 0.75 * Pc, 1e-9);
    }
}

TEST(ColumnConcreteDesign, AColumnWithoutCandidatesFails)
{
    // Bars too big for a 6 x 6 section: nothing is generated, which the run says.
    auto m = one_member("C", rect(1, 6, 6), 120.0, {station(0, -5, 0, 1), station(1, -5, 0, 1)});
    m->m_ColRcCrits[0].colBarStartIndex = m->m_ColRcCrits[0].colBarEndIndex = 8;
    kyRecordingHost host;
    kyScopedHost scoped(host);
    m->set_solver_wnds();
    m->GenerateAllColumnSections();
    m->ColumnConcreteDesign();
    ASSERT_EQ(m->m_ColRcResults.size(), 1u);
    EXPECT_EQ(m->m_ColRcResults[0].status, 1);
    EXPECT_TRUE(m->m_ColRcResults[0].section.empty());
    ASSERT_FALSE(host.rows.empty());
    EXPECT_EQ(host.rows.back().message, "Error generating sections for member section: Rect6x6, criteria: Default");
    EXPECT_EQ(host.rows.back().status, "Error");
}

// Largest bar count among the candidates of one section and criteria.
int largest_count(kyDesignModel& m, const kySect& s, const kyColRcCrit& c, std::string* last = nullptr)
{
    std::map<std::string, kyConcreteSection> out;
    m.GenerateColumnSections(out, concrete(), s, c);
    int most = 0;
    for (const auto& [name, sect] : out) {
        const int n = sect.shape == kRcCircle ? sect.barCount[0] : 2 * (sect.barCount[0] + sect.barCount[2]) - 4;
        if (n >= most && last)
            *last = name;
        most = std::max(most, n);
    }
    return most;
}

TEST(GenerateColumnSections, BarCountsFollowTheSteelRatioAndTheClearSpacing)
{
    kyDesignModel m;
    m.m_BarDatabases = {UsBars()};
    m.m_nBarDatabase = 0;
    kyColRcCrit c(1);
    c.cover = 0.5; // #8 bars: cc = 0.5 + 0.375 + 0.5, room for five bars a face
    c.colBarStartIndex = c.colBarEndIndex = 5;
    c.barLayout = 0;
    struct Case {
        double maxRatio;
        int most;
    };
    // 144 x 0.08 / 0.79 = 14.6 bars at most, 144 x 0.075 / 0.79 = 13.7: an even count below each.
    for (const Case& k : {Case{0.08, 14}, Case{0.075, 12}}) {
        m.m_dColumnMaxRatio = k.maxRatio;
        EXPECT_EQ(largest_count(m, rect(1, 12, 12), c), k.most) << k.maxRatio;
    }

    // A round column: 12 bars of 1 in would leave (12 - 2 x 2.375) pi / 12 = 1.9 in centre to centre, less than
    // two diameters; 11 leave 2.07.
    m.m_dColumnMaxRatio = 0.2;
    c.cover = 1.5;
    kySect round(2);
    round.label = "Round12";
    round.b = round.d = 12.0;
    std::string last;
    EXPECT_EQ(largest_count(m, round, c, &last), 11);
    EXPECT_EQ(last, "Round_D12_fc4_fy60_Bars011#8_cc2.375_tied");
}

TEST(ConcreteShearDesign, StirrupZonesStepWhereTheNeedStartsAndStops)
{
    // phi Vc = 0.75 x 2 sqrt(4000) x 12 x 17.5 = 19.9 kips: 5 kips needs nothing, 40 kips at the ends does.
    auto m = one_member("B", rect(1, 12, 20), 240.0,
                        {station(0, 0, 40, 0), station(0.25, 0, 5, 0), station(0.5, 0, 0, 0), station(0.75, 0, -5, 0),
                         station(1, 0, -40, 0)});
    m->GetNodeBeamsMap();
    m->ConcreteShearDesign();
    ASSERT_EQ(m->m_RcShearResults.size(), 1u);
    const kyRcShearResult& r = m->m_RcShearResults[0];
    const double positions[] = {0, 0.25, 0.25, 0.5, 0.75, 0.75, 1};
    const bool needs[] = {true, true, false, false, false, true, true};
    ASSERT_EQ(r.stations.size(), 7u);
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_DOUBLE_EQ(r.stations[i].position, positions[i]);
        EXPECT_EQ(r.stations[i].spacing > 0.0, needs[i]);
        EXPECT_EQ(r.stations[i].spacing == 0.0, !needs[i]);
    }
    EXPECT_NE(r.status & 0x20000, 0);
}

TEST(ConcreteShearDesign, ATieSpacingEqualToTheLengthIsNotReadAsNone)
{
    // A 12 in stub of a 12 x 12 column: the least dimension, 12 in, limits the ties, as long as the member.
    auto m = one_member("C", rect(1, 12, 12), 12.0, {station(0, -10, 1, 0), station(1, -10, 1, 0)});
    m->GetNodeBeamsMap();
    m->ConcreteShearDesign();
    ASSERT_EQ(m->m_RcShearResults.size(), 1u);
    for (const kyShearReinf& z : m->m_RcShearResults[0].stations)
        EXPECT_DOUBLE_EQ(z.spacing, 12.0);
}

TEST(PlateConcreteDesign, EachLayerStartsFromNoSteelAndAFailureStaysAFailure)
{
    auto m = std::make_unique<kyDesignModel>();
    ClearLinksAndElements(*m);
    m->m_Materials = {concrete()};
    kyThick t(1);
    t.fThick = 6.0;
    m->m_Thicknesses = {t};
    m->m_Nodes = {node(1, 0, 0, 0), node(2, 12, 0, 0), node(3, 12, 0, 12), node(4, 0, 0, 12)};
    m->m_Shell4s = {shell4(1, 1, 2, 3, 4)};
    m->m_PlateRcCrits = {kyPlateRcCrit(1)};
    m->m_BarDatabases = {UsBars()};
    m->m_nBarDatabase = 0;
    m->m_dSlabBottomMinRatio = 0.18;
    m->m_dSlabTopMinRatio = 0.0;
    kyWoodArmerMoment w(1);
    w.moment[0][0] = 3.0;    // x bottom: real steel
    w.moment[0][1] = 0.0;    // y bottom: the minimum, not the x bottom steel
    w.moment[0][2] = -100.0; // x top: more than a 6 in slab can carry
    w.moment[0][3] = 0.0;    // y top: no minimum on top, no steel
    m->m_WoodArmerMoments = {w};
    m->PlateConcreteDesign();
    ASSERT_EQ(m->m_PlateRcResults.size(), 1u);
    const kyPlateRcResult& r = m->m_PlateRcResults[0];
    // 3 kip-ft on a 12 in strip with d = 3.5 in: As = Mu / (phi fy (d - a/2)) to a fixed point, per inch.
    double As = 0.0;
    for (int i = 0; i < 50; ++i)
        As = 3.0 * 12.0 / (0.9 * 60.0 * (3.5 - As * 60.0 / (0.85 * 4.0 * 12.0) / 2.0));
    EXPECT_NEAR(r.As[0][0], As / 12.0, 1e-6);
    EXPECT_DOUBLE_EQ(r.As[0][1], 0.0018 * 6.0);
    EXPECT_DOUBLE_EQ(r.As[0][2], -1.0);
    EXPECT_NE(r.status[0][2] & 1, 0);
    EXPECT_DOUBLE_EQ(r.As[0][3], 0.0);
}

} // namespace
