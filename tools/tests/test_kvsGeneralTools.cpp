#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "testsupport/kyManualClock.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

// T of a member whose local axes are the rows of m: the same 3 x 3 block for forces and moments.
struct Transform {
    double T[6][6] = {};

    explicit Transform(const double m[3][3])
    {
        for (int b = 0; b < 6; b += 3) {
            for (int i = 0; i < 3; ++i) {
                for (int j = 0; j < 3; ++j) {
                    T[b + i][b + j] = m[i][j];
                }
            }
        }
    }
};

const double kIdentity[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
// local x = global Y, local y = -global X, local z = global Z
const double kQuarterTurn[3][3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};

kyPtLoad point_load(int member, int coordinateType, int direction, double value)
{
    kyPtLoad p(member);
    p.coordinate_type = coordinateType;
    p.distance_type = 1;
    p.direction = direction;
    p.value = value;
    p.distance = 2.5;
    return p;
}

kyLnLoad line_load(int member, int coordinateType, int direction, double value1, double value2)
{
    kyLnLoad l(member);
    l.coordinate_type = coordinateType;
    l.direction = direction;
    l.distance1 = 0.25;
    l.distance2 = 0.75;
    l.value1 = value1;
    l.value2 = value2;
    return l;
}

TEST(GeneralTools, LocalizeLoadsIdentityKeepsLoadsAndOrder)
{
    std::vector<kyPtLoad> points = {point_load(1, 0, 1, 4), point_load(2, 1, 2, -10), point_load(3, 2, 0, 7)};
    std::vector<kyLnLoad> lines = {line_load(4, 0, 2, 1, 2)};
    LocalizeLoads(points, lines, Transform(kIdentity).T);

    ASSERT_EQ(points.size(), 3u);
    EXPECT_EQ(points[0].number, 1);
    EXPECT_EQ(points[1].number, 2);
    EXPECT_EQ(points[1].coordinate_type, 1);
    EXPECT_EQ(points[1].direction, 2);
    EXPECT_EQ(points[1].value, -10);
    EXPECT_EQ(points[1].distance, 2.5);
    EXPECT_EQ(points[1].distance_type, 1);
    EXPECT_EQ(points[2].number, 3);
    EXPECT_EQ(points[2].coordinate_type, 2); // projected loads are not global loads
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].value2, 2);
}

TEST(GeneralTools, LocalizeLoadsRotatedMember)
{
    const double P = 12.0, M = 3.0;
    std::vector<kyPtLoad> points = {point_load(1, 1, 0, P), point_load(1, 1, 3, M)};
    std::vector<kyLnLoad> lines = {line_load(1, 1, 1, 2, 0)};
    LocalizeLoads(points, lines, Transform(kQuarterTurn).T);

    // Global X is local -y; a moment about global X is a moment about local -y.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].direction, 1);
    EXPECT_DOUBLE_EQ(points[0].value, -P);
    EXPECT_EQ(points[1].direction, 4);
    EXPECT_DOUBLE_EQ(points[1].value, -M);
    ASSERT_EQ(lines.size(), 1u); // the zero value2 does not drop the record
    EXPECT_EQ(lines[0].direction, 0);
    EXPECT_DOUBLE_EQ(lines[0].value1, 2);
    EXPECT_EQ(lines[0].value2, 0);
    EXPECT_EQ(lines[0].distance1, 0.25);
    EXPECT_EQ(lines[0].distance2, 0.75);
}

TEST(GeneralTools, LocalizeLoadsSplitsObliqueComponents)
{
    const double c = std::cos(std::numbers::pi / 4), s = std::sin(std::numbers::pi / 4);
    const double m[3][3] = {{c, s, 0}, {-s, c, 0}, {0, 0, 1}}; // member at 45 degrees in plan
    std::vector<kyPtLoad> points = {point_load(5, 1, 0, 10), point_load(5, 1, 1, 1e-7)};
    std::vector<kyLnLoad> lines = {line_load(5, 1, 0, 1e-7, 4), line_load(5, 1, 2, 1e-8, -1e-8)};
    LocalizeLoads(points, lines, Transform(m).T);

    // Global X resolves into +x and -y by the direction cosines; 1e-7 is below the load tolerance.
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].direction, 0);
    EXPECT_NEAR(points[0].value, 10 * c, 1e-12);
    EXPECT_EQ(points[1].direction, 1);
    EXPECT_NEAR(points[1].value, -10 * s, 1e-12);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].value1, 1e-7 * c, 1e-15);
    EXPECT_NEAR(lines[0].value2, 4 * c, 1e-12);
    EXPECT_NEAR(lines[1].value2, -4 * s, 1e-12);
}

TEST(GeneralTools, LocalizeLoadsRefusesBadDirectionAndLeavesLoads)
{
    struct Case {
        const char* name;
        std::vector<kyPtLoad> points;
        std::vector<kyLnLoad> lines;
    };
    const Case cases[] = {
        {"point load", {point_load(1, 1, 0, 1), point_load(8, 1, 6, 1)}, {line_load(1, 1, 0, 1, 1)}},
        {"line load", {point_load(1, 1, 0, 1)}, {line_load(9, 1, -1, 1, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<kyPtLoad> points = c.points;
        std::vector<kyLnLoad> lines = c.lines;
        try {
            LocalizeLoads(points, lines, Transform(kQuarterTurn).T);
            ADD_FAILURE() << "accepted";
        } catch (const kyException& e) {
            EXPECT_NE(e.message.find(c.points.size() == 2 ? "member 8" : "member 9"), std::string::npos) << e.message;
        }
        ASSERT_EQ(points.size(), c.points.size());
        EXPECT_EQ(points[0].direction, 0); // untouched, not half rewritten
        EXPECT_EQ(lines.size(), c.lines.size());
    }

    // A local load's direction is not used as an index.
    std::vector<kyPtLoad> points = {point_load(1, 0, 9, 1)};
    std::vector<kyLnLoad> lines;
    LocalizeLoads(points, lines, Transform(kIdentity).T);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].direction, 9);
}

TEST(GeneralTools, FindByLabelIgnoresCase)
{
    std::vector<kyLoadCase> cases(3);
    cases[0].label = "DEAD";
    cases[1].label = "Live";
    cases[2].label = "dead";
    EXPECT_EQ(FindCaseIndex(cases, "dead"), 0);
    EXPECT_EQ(FindCaseIndex(cases, "LIVE"), 1);
    EXPECT_EQ(FindCaseIndex(cases, "Wind"), -1);
    EXPECT_EQ(FindCaseIndex({}, "dead"), -1);

    const std::vector<kyLoadComb> combs = {kyLoadComb("1.2D+1.6L"), kyLoadComb("Service")};
    EXPECT_EQ(FindCombIndex(combs, "SERVICE"), 1);
    EXPECT_EQ(FindCombIndex(combs, "1.2d+1.6l"), 0);
    EXPECT_EQ(FindCombIndex(combs, "1.4D"), -1);
}

// Saint-Venant's series for the torsion constant of a solid rectangle, a the longer side.
double series_J(double a, double b)
{
    double sum = 0;
    for (int n = 1; n < 200; n += 2) {
        sum += std::tanh(n * std::numbers::pi * a / (2 * b)) / std::pow(n, 5);
    }
    return (1.0 / 3 - 64 / std::pow(std::numbers::pi, 5) * (b / a) * sum) * a * b * b * b;
}

TEST(GeneralTools, RectangleTorsionConstant)
{
    EXPECT_NEAR(calc_rect_J(1, 1), 1.0 / 3 - 0.21 * 11 / 12, 1e-15);
    struct Case {
        double a, b;
    };
    const Case cases[] = {{1, 1}, {1.5, 1}, {2, 1}, {20, 5}, {10, 1}, {300, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " x " << c.b);
        const double exact = series_J(c.a, c.b);
        EXPECT_NEAR(calc_rect_J(c.a, c.b), exact, 2e-3 * exact);
        EXPECT_DOUBLE_EQ(calc_rect_J(c.b, c.a), calc_rect_J(c.a, c.b));
    }
    EXPECT_EQ(calc_rect_J(0, 2), 0);
    EXPECT_EQ(calc_rect_J(2, 0), 0);
    EXPECT_EQ(calc_rect_J(0, 0), 0);
}

TEST(GeneralTools, PrincipalStresses)
{
    struct Case {
        double sx, sy, sxy, s1, s2, angle;
    };
    const Case cases[] = {
        {10, 0, 0, 10, 0, 0},
        {0, 0, 5, 5, -5, 44.9999999976}, // the degree factor is a little below 180/pi
        {50, -10, 40, 70, -30, 26.5650511756},
        {0, 10, 0, 10, 0, 89.9999999952},
        {-4, -4, 0, -4, -4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sx << ", " << c.sy << ", " << c.sxy);
        double s1, s2, angle;
        Calc_Principal_Stress_2D(s1, s2, angle, c.sx, c.sy, c.sxy);
        EXPECT_NEAR(s1, c.s1, 1e-12);
        EXPECT_NEAR(s2, c.s2, 1e-12);
        EXPECT_NEAR(angle, c.angle, 1e-9);
        // Mohr: the normal stress on the plane at the angle is s1, with no shear.
        const double t = 2 * angle * std::numbers::pi / 180;
        const double mean = (c.sx + c.sy) / 2, half = (c.sx - c.sy) / 2;
        EXPECT_NEAR(mean + half * std::cos(t) + c.sxy * std::sin(t), s1, 1e-6);
        EXPECT_NEAR(-half * std::sin(t) + c.sxy * std::cos(t), 0, 1e-6);
    }

    double r, angle;
    Calc_Result_Stress_2D(r, angle, 3, -4);
    EXPECT_DOUBLE_EQ(r, 5);
    EXPECT_NEAR(angle, -53.1301023513, 1e-8);
}

TEST(GeneralTools, NiceBound)
{
    struct Case {
        double minValue, maxValue, step;
        int below, above;
    };
    const Case cases[] = {
        {0, 37, 5, 0, 8},
        {-3, 3, 0.5, 6, 6},
        {5, 5, 1, 0, 6}, // an empty range is widened to 5 ... 6
        {0, 1000, 100, 0, 10},
        {-250, 100, 50, 5, 2},
        {0, 1500, 500, 0, 3},
        {-45, 0, 5, 9, 0},
        {0, 55, 10, 0, 6},
        {0, 95, 10, 0, 10},
        {0, 10, 1, 0, 10},
        {-70, 20, 10, 7, 2},
        // ranges that cannot be scaled: one unit step
        {0, std::numeric_limits<double>::infinity(), 1, 0, 1},
        {std::numeric_limits<double>::quiet_NaN(), 1, 1, 0, 1},
        {0, std::numeric_limits<double>::denorm_min(), 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minValue << " ... " << c.maxValue);
        double step = 0;
        int below = -1, above = -1;
        GetNiceBound(step, below, above, c.minValue, c.maxValue);
        EXPECT_NEAR(step, c.step, 1e-12 * c.step);
        EXPECT_EQ(below, c.below);
        EXPECT_EQ(above, c.above);
    }
}

TEST(GeneralTools, RoundOff)
{
    struct Case {
        double value, tol, expected;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {1e-8, 1e-3, 0},                                           // the tolerance is limited to 1e-6
        {1e-8, 1e-9, 1e-8},  {-5e-7, 1e-6, 0}, {1e-6, 1e-6, 1e-6}, // equal to the tolerance is kept
        {1e-310, 0, 0},                                            // the tolerance is at least 1e-300
        {2e-300, 0, 2e-300}, {1e-7, nan, 0},   {0.5, nan, 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " tol " << c.tol);
        EXPECT_EQ(round_off(c.value, c.tol), c.expected);
    }
}

TEST(GeneralTools, FormatNumber)
{
    struct Case {
        double value;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {12.5, 2, "12.50"},
        {1234.5678, 2, "1.23e+03"},
        {0.001, 2, "1.00e-03"},
        {0, 3, "0.000e+00"},
        {100, 2, "100.00"},
        {-0.01, 2, "-0.01"},
        {-100.5, 2, "-1.00e+02"}, // printf rounds the binary value, which is exact here: half to even
        {0.5, 0, "5e-01"},
        {1, 0, "1"},
        {5, -3, "5.000000e+00"}, // printf takes a negative precision as the default 6; 5 > 10^-3
        {0.25, 40, "0.2500000000000000000000000000000000000000"},
        {1e300, 30, "1.000000000000000052504760255204e+300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " precision " << c.precision);
        EXPECT_EQ(format_number(c.value, c.precision), c.text);
    }
}

TEST(GeneralTools, FormatNumberIgnoresTheGlobalLocale)
{
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && !std::setlocale(LC_NUMERIC, "fr_FR.UTF-8")) {
        GTEST_SKIP() << "no locale with a decimal comma installed";
    }
    const std::string fixed = format_number(12.5, 2), scientific = format_number(1234.5, 1);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_EQ(fixed, "12.50");
    EXPECT_EQ(scientific, "1.2e+03");
}

TEST(GeneralTools, TimerMeasuresTheEngineClock)
{
    kyInstalledClock c;
    timer(1);
    c.clock.advance(std::chrono::milliseconds(60));
    const double running = timer(0);
    c.clock.advanceSeconds(2.5);
    const double atReset = timer(1);
    const double afterReset = timer(0);
    c.clock.advanceSeconds(1.0);
    EXPECT_DOUBLE_EQ(running, 0.06);
    EXPECT_DOUBLE_EQ(atReset, 2.56);
    EXPECT_EQ(afterReset, 0.0);
    EXPECT_DOUBLE_EQ(timer(0), 1.0);
}

TEST(GeneralTools, ProgramFolderAndSpectrumFile)
{
    const std::string folder = GetExecutablePath();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '/');
    EXPECT_TRUE(std::filesystem::exists(folder + "kvsTools_tests"));

    const kyTestFolder data;
    const std::filesystem::path& root = data.path();
    std::filesystem::create_directories(root / "user");
    std::filesystem::create_directories(root / "program");
    kyRecordingHost host;
    host.userData = root / "user";
    host.programData = root / "program";
    kyScopedHost scoped(host);

    EXPECT_EQ(GetSpectrumFileName(), (root / "program" / "spectra.dat").string());
    std::ofstream(root / "user" / "spectra.dat") << "\n";
    EXPECT_EQ(GetSpectrumFileName(), (root / "user" / "spectra.dat").string());
}

} // namespace
