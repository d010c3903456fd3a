#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rc/CConcrete.h"
#include "rc/CkyRcManager.h"
#include "rc/tests/RcTestBars.h"
#include "tools/kvsHost.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Four curves at 0, 90, 180 and 270 degrees, each from -100 kips through 0 to 200 kips, with the moment R
// at P = 0 in the curve's direction: the contour at P is a square standing on a corner, |Mx| + |My| = r(P).
std::vector<P_M_Int> Diamond(double R)
{
    std::vector<P_M_Int> surface(4);
    for (int k = 0; k < 4; ++k) {
        P_M_Int& curve = surface[k];
        curve.angle = k * kPi / 2;
        P_M tension, middle, top;
        tension.P = -100;
        top.P = 200;
        top.c = 2;
        middle.c = 1;
        middle.Mx = std::round(R * std::cos(curve.angle));
        middle.My = std::round(R * std::sin(curve.angle));
        curve.points = {tension, middle, top};
        curve.keyPoints[kPM_MaxAxial] = middle;
    }
    return surface;
}

// The contour's size at P, from the diamond's piecewise linear curves.
double DiamondRadius(double R, double P)
{
    return P >= 0 ? R * (1 - P / 200) : R * (1 + P / 100);
}

} // namespace

TEST(CheckCapacity, RatioAlongEveryDirection)
{
    const double R = 100.0;
    const std::vector<P_M_Int> surface = Diamond(R);
    std::vector<double> angles;
    for (int j = -36; j < 36; ++j)
        angles.push_back(j * kPi / 36);
    angles.push_back(-0.9 * 3.141592654); // a direction where an angle wrap at -0.9 pi could lose the edge
    angles.push_back(-0.9 * kPi);
    for (double P : {0.0, 100.0, -40.0})
        for (double scale : {0.4, 1.3})
            for (double t : angles) {
                SCOPED_TRACE(testing::Message() << "P " << P << " scale " << scale << " angle " << t);
                const double r = DiamondRadius(R, P);
                kySectionLoad load(1);
                load.P = P;
                load.Mx = scale * r * std::cos(t);
                load.My = scale * r * std::sin(t);
                const double expected = scale * (std::fabs(std::cos(t)) + std::fabs(std::sin(t)));
                const double rp = P > 0 ? P / 200 : P / -100;
                double ratio = 1.0;
                const bool ok = CkyRcManager::CheckCapacity(ratio, surface, load);
                EXPECT_NEAR(ratio, std::max(expected, rp), 1e-9);
                EXPECT_EQ(ok, ratio < 1.0);
                EXPECT_EQ(load.withinCapacity, ok);
            }
}

TEST(CheckCapacity, AxialOnlyAndOutsideTheAxialRange)
{
    const std::vector<P_M_Int> surface = Diamond(100.0);
    struct Case {
        const char* what;
        double P, Mx, My;
        double ratio;
    };
    const Case cases[] = {
        {"nothing", 0, 0, 0, 0.0},
        {"half the compression", 100, 0, 0, 0.5},
        {"tension rates against the tension capacity", -50, 0, 0, 0.5},
        {"beyond compression, axial ratio", 220, 0, 0, 1.1},
        {"beyond compression, moment ratio over the top moment", 220, 150, 0, 1.5},
        {"beyond tension", -110, 0, 0, 1.1},
        {"far beyond", 260, 0, 0, 99.9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kySectionLoad load(3);
        load.P = c.P;
        load.Mx = c.Mx;
        load.My = c.My;
        double ratio = 1.0;
        EXPECT_EQ(CkyRcManager::CheckCapacity(ratio, surface, load), c.ratio < 1.0);
        EXPECT_NEAR(ratio, c.ratio, 1e-12);
    }
    double untouched = 7.0;
    kySectionLoad load(1);
    EXPECT_FALSE(CkyRcManager::CheckCapacity(untouched, {}, load));
    EXPECT_EQ(untouched, 7.0);
}

TEST(GetMxMy, CutsEveryCurveAtOneLevel)
{
    const std::vector<P_M_Int> surface = Diamond(100.0);
    std::vector<P_M> contour;
    ASSERT_TRUE(CkyRcManager::GetMxMy(contour, surface, 0.0));
    ASSERT_EQ(contour.size(), 4u);
    EXPECT_EQ(contour[1].My, 100.0);
    EXPECT_EQ(contour[1].phi, 1.0);
    ASSERT_TRUE(CkyRcManager::GetMxMy(contour, surface, 50.0));
    EXPECT_NEAR(contour[2].Mx, -75.0, 1e-12);
    EXPECT_NEAR(contour[2].c, 1.25, 1e-12);
    EXPECT_FALSE(CkyRcManager::GetMxMy(contour, surface, 201.0));
    EXPECT_TRUE(contour.empty());
    EXPECT_FALSE(CkyRcManager::GetMxMy(contour, {}, 0.0));
}

// The 12 x 12 in column through the manager: loads at half and one and a half times its contour.
TEST(ColumnDesign, RatesLoadsAgainstTheDesignSurface)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    CkyRcManager probe;
    probe.SetCode(kAci318_14);
    probe.SetCurrentBarDatabase(0, {UsBars()});
    probe.AddSection(Square12());
    ASSERT_EQ(probe.Execute(), 1);
    const std::vector<P_M_Int>& design = probe.GetPM_Sect()[0].surfaces[kPM_FineWithKey];
    ASSERT_EQ(design.size(), 16u);
    EXPECT_NEAR(design[0].points.back().P, 347.60, 0.005);
    for (const auto& surface : probe.GetPM_Sect()[0].surfaces)
        for (const P_M_Int& curve : surface)
            ASSERT_EQ(curve.points.size(), surface[0].points.size());
    EXPECT_TRUE(host.rows.empty()); // no window attached

    std::vector<P_M> contour;
    ASSERT_TRUE(CkyRcManager::GetMxMy(contour, design, 50.0));
    CkyRcManager manager;
    manager.SetMsgWnds(true);
    manager.SetCode(kAci318_14);
    manager.SetCurrentBarDatabase(0, {UsBars()});
    manager.AddSection(Square12());
    const double scales[] = {0.5, 1.5, 0.5};
    for (int j = 0; j < 3; ++j) {
        // Loads 0 and 1 towards a contour point, load 2 towards the middle of an edge.
        const P_M& a = contour[3];
        const P_M& b = contour[j == 2 ? 4 : 3];
        kySectionLoad load(j);
        load.P = 50.0;
        load.Mx = scales[j] * (a.Mx + b.Mx) / 2;
        load.My = scales[j] * (a.My + b.My) / 2;
        double ratio = 0.0;
        EXPECT_EQ(CkyRcManager::CheckCapacity(ratio, design, load), j != 1);
        EXPECT_NEAR(ratio, scales[j], 1e-9);
        manager.AddLoad(load);
    }
    // Through every contour point, at scales that do not round exactly: a ray through a vertex meets its two
    // edges at their ends, and rounding must not lose both.
    for (std::size_t k = 0; k < contour.size(); ++k)
        for (double scale : {0.3, 0.7, 0.9, 1.1}) {
            SCOPED_TRACE(testing::Message() << "point " << k << " scale " << scale);
            kySectionLoad load(9);
            load.P = 50.0;
            load.Mx = scale * contour[k].Mx;
            load.My = scale * contour[k].My;
            double ratio = 0.0;
            CkyRcManager::CheckCapacity(ratio, design, load);
            EXPECT_NEAR(ratio, scale, 1e-9);
        }
    ASSERT_EQ(manager.Execute(), 1);
    EXPECT_NEAR(manager.GetSect()[0].ratio, 1.5, 1e-9);
    EXPECT_EQ(manager.GetSect()[0].governingLoad, 1);
    const std::string stars(111, '*');
    const std::string expected[] = {
        "CHECKING INPUT",     "FINISHED INPUT CHECKS",         stars, "START SOLVING SECTIONS ...", stars,
        "Section 1 of 1: C1", "CHECKING UNITY CHECK RATIOS..."};
    ASSERT_EQ(host.rows.size(), std::size(expected));
    for (std::size_t i = 0; i < host.rows.size(); ++i)
        EXPECT_EQ(host.rows[i].message, expected[i]);
    EXPECT_EQ(host.rows[1].status, "OK");

    // Sections rated outside [low, high] go with their surfaces.
    manager.FilterDeleteSections(0.0, 1.0);
    EXPECT_TRUE(manager.GetSect().empty());
    EXPECT_TRUE(manager.GetPM_Sect().empty());
}
