#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tools/kyPlane.h"

namespace {
constexpr double kPi = std::numbers::pi;
const double kR2 = std::sqrt(2.0), kR3 = std::sqrt(3.0), kR6 = std::sqrt(6.0);

void expect_near(const kyPoint& actual, const kyPoint& expected, double tol = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

double length(const kyPoint& v)
{
    return std::sqrt(dot(v, v));
}

// A circle of radius 5 about (1, 2, 3) in a plane tilted against all three global planes.
const kyPoint kC(1, 2, 3);
const double kRadius = 5.0;
const kyPoint kE1 = kyPoint(1, 1, 0) / kR2, kE2 = kyPoint(-1, 1, 2) / kR6;

kyPoint on_circle(double degrees)
{
    const double t = degrees * kPi / 180.0;
    return kC + kRadius * std::cos(t) * kE1 + kRadius * std::sin(t) * kE2;
}

double degrees_on_circle(const kyPoint& p)
{
    return std::atan2(dot(p - kC, kE2), dot(p - kC, kE1)) * 180.0 / kPi;
}
} // namespace

TEST(kyPlane, LocalAxesOfThreePoints)
{
    struct Case {
        const char* name;
        kyPoint p1, p2, p3;
        double angle;
        kyPoint x, y, z;
        double d;
    };
    const Case cases[] = {
        {"global X-Y, counter-clockwise", {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, 0.0, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 0.0},
        {"clockwise seen from +Z", {0, 0, 0}, {0, 1, 0}, {1, 1, 0}, 0.0, {0, 1, 0}, {1, 0, 0}, {0, 0, -1}, 0.0},
        {"raised X-Y, turned a quarter",
         {0, 0, 4},
         {3, 0, 4},
         {3, 2, 4},
         kPi / 2,
         {0, 1, 0},
         {-1, 0, 0},
         {0, 0, 1},
         4.0},
        {"through the three unit points",
         {1, 0, 0},
         {0, 1, 0},
         {0, 0, 1},
         0.0,
         kyPoint(-1, 1, 0) / kR2,
         kyPoint(-1, -1, 2) / kR6,
         kyPoint(1, 1, 1) / kR3,
         1 / kR3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kyPlane plane(c.p1, c.p2, c.p3, c.angle);
        expect_near(plane.xAxis, c.x);
        expect_near(plane.yAxis, c.y);
        expect_near(plane.zAxis, c.z);
        EXPECT_NEAR(plane.d, c.d, 1e-12);
        for (const kyPoint& p : {c.p1, c.p2, c.p3})
            EXPECT_NEAR(plane.distance(p), 0.0, 1e-12);
        // Unsigned on both sides.
        EXPECT_NEAR(plane.distance(c.p2 + 2.0 * c.z), 2.0, 1e-12);
        EXPECT_NEAR(plane.distance(c.p2 - 2.0 * c.z), 2.0, 1e-12);

        // The direction cosines take a vector into plane coordinates: in-plane vectors have no local z.
        double m[3][3];
        plane.calc_cos(m);
        kyPoint v = c.p3 - c.p1;
        transform_point(&v, m);
        EXPECT_NEAR(v.z, 0.0, 1e-12);
        EXPECT_NEAR(length(v), calc_distance(c.p1, c.p3), 1e-12);
    }

    const kyPlane xy;
    EXPECT_EQ(xy.distance({5, 5, -2}), 2.0);
    EXPECT_EQ(xy.zAxis, kyPoint(0, 0, 1));
}

TEST(kyPlane, PointsThatDefineNoPlane)
{
    struct Case {
        const char* name;
        kyPoint p1, p2, p3;
    };
    const Case cases[] = {
        {"collinear", {0, 0, 0}, {1, 1, 1}, {3, 3, 3}},
        {"first two coincide", {1, 2, 3}, {1, 2, 3}, {0, 0, 0}},
        {"last two coincide", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}},
        {"collinear up to rounding", {0.1, 0.2, 0.3}, {0.4, 0.8, 1.2}, {0.7, 1.4, 2.1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kyPlane plane({0, 0, 2}, {1, 0, 2}, {0, 1, 2}, 0.0);
        EXPECT_FALSE(plane.bInit(c.p1, c.p2, c.p3, 0.0));
        EXPECT_EQ(plane.zAxis, kyPoint(0, 0, 1)); // left as it was
        EXPECT_NEAR(plane.d, 2.0, 1e-15);

        // No point lies in a plane that was never defined.
        const kyPlane none(c.p1, c.p2, c.p3, 0.0);
        EXPECT_TRUE(std::isinf(none.distance(c.p1)));
    }
}

TEST(kyArc, CentreAndPolylineOfThreePoints)
{
    struct Case {
        const char* name;
        double start, middle, end;
        int n;
        int na, nb;
    };
    const Case cases[] = {
        {"quarter and quarter", 0, 90, 180, 4, 2, 2},
        // Chords 2R sin 45 and 2R sin 75: 12 of their sum split 5.07 to 6.93.
        {"uneven sides", 10, 100, 250, 12, 5, 6},
        {"running clockwise", 30, -40, -100, 6, 3, 2},
        // A side past half a turn: chords 2R sin 100 and 2R sin 35 split 8 as 5.06 and 2.94.
        {"first side past half a turn", 0, 200, 270, 8, 5, 2},
        {"first side exactly half a turn", 0, 180, 270, 6, 3, 2},
        {"no divisions asked", 0, 90, 180, 0, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kyArc arc(on_circle(c.start), on_circle(c.middle), on_circle(c.end));
        expect_near(arc.calculateCenter(), kC, 1e-11);

        std::vector<kyPoint> pts(3); // replaced, not appended to
        arc.calculateArcPoints(pts, c.n);
        ASSERT_EQ(pts.size(), static_cast<size_t>(c.na + c.nb + 1));
        EXPECT_EQ(pts.front(), arc.start);
        EXPECT_EQ(pts[c.na], arc.middle);
        EXPECT_EQ(pts.back(), arc.end);

        // Every point on the circle, each further along the sweep than the one before, none past the end.
        const double sweep = std::fabs(c.end - c.start), dir = c.end > c.start ? 1.0 : -1.0;
        double before = -1.0;
        for (const kyPoint& p : pts) {
            EXPECT_NEAR(calc_distance(p, kC), kRadius, 1e-11);
            EXPECT_NEAR(dot(p - kC, kyPoint(1, -1, 1) / kR3), 0.0, 1e-11); // the circle's normal
            double along = std::fmod(dir * (degrees_on_circle(p) - c.start) + 720.0, 360.0);
            if (along > 360.0 - 1e-6)
                along -= 360.0; // the start, a rounding short of a full turn
            EXPECT_GT(along, before);
            EXPECT_LE(along, sweep + 1e-9);
            before = along;
        }
        EXPECT_NEAR(before, sweep, 1e-9);
    }
}

TEST(kyArc, ChordPointsPushedOutAndAnglesPastHalfATurn)
{
    std::vector<kyPoint> pts;
    kyArc({10, 0, 0}, {0, 10, 0}, {-10, 0, 0}).calculateArcPoints(pts, 4);
    ASSERT_EQ(pts.size(), 5u);
    expect_near(pts[1], kyPoint(10 / kR2, 10 / kR2, 0));
    expect_near(pts[3], kyPoint(-10 / kR2, 10 / kR2, 0));
    expect_near(kyArc({10, 0, 0}, {0, 10, 0}, {-10, 0, 0}).calculateCenter(), kyPoint(0, 0, 0));

    // Chord points a third of the way along a 60-degree side lie at atan(tan(30) / 3) from the chord's middle.
    kyArc({5, 0, 0}, {2.5, 2.5 * kR3, 0}, {-2.5, 2.5 * kR3, 0}).calculateArcPoints(pts, 7);
    ASSERT_EQ(pts.size(), 7u);
    const double offset = std::atan(std::tan(kPi / 6) / 3);
    expect_near(pts[1], kyPoint(5 * std::cos(kPi / 6 - offset), 5 * std::sin(kPi / 6 - offset), 0));

    // Past half a turn the side is divided evenly in angle: 200 degrees in five.
    kyArc(on_circle(0), on_circle(200), on_circle(270)).calculateArcPoints(pts, 8);
    ASSERT_EQ(pts.size(), 8u);
    for (int i = 1; i < 5; ++i)
        expect_near(pts[i], on_circle(40.0 * i), 1e-11);
    // Half a turn exactly, where the chord's middle is the centre.
    kyArc(on_circle(0), on_circle(180), on_circle(270)).calculateArcPoints(pts, 6);
    ASSERT_EQ(pts.size(), 6u);
    expect_near(pts[1], on_circle(60), 1e-11);
    expect_near(pts[2], on_circle(120), 1e-11);
}

TEST(kyArc, PointsOnNoCircle)
{
    struct Case {
        const char* name;
        kyPoint start, middle, end;
    };
    const Case cases[] = {
        {"collinear", {0, 0, 0}, {1, 1, 1}, {3, 3, 3}},
        {"middle beyond the end", {0, 0, 0}, {3, 0, 0}, {1, 0, 0}},
        {"start and middle coincide", {1, 1, 0}, {1, 1, 0}, {4, 5, 0}},
        {"ends coincide", {1, 1, 0}, {4, 5, 0}, {1, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const kyArc arc(c.start, c.middle, c.end);
        const kyPoint centre = arc.calculateCenter();
        EXPECT_TRUE(std::isnan(centre.x) && std::isnan(centre.y) && std::isnan(centre.z));

        std::vector<kyPoint> pts;
        arc.calculateArcPoints(pts, 6);
        ASSERT_GE(pts.size(), 5u);
        for (const kyPoint& p : pts)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_EQ(pts.front(), c.start);
        EXPECT_EQ(pts.back(), c.end);
    }

    // Two straight chords: sides of root 3 and 2 root 3 in about four divisions get two each.
    std::vector<kyPoint> pts;
    kyArc({0, 0, 0}, {1, 1, 1}, {3, 3, 3}).calculateArcPoints(pts, 4);
    ASSERT_EQ(pts.size(), 5u);
    expect_near(pts[1], {0.5, 0.5, 0.5});
    expect_near(pts[2], {1, 1, 1});
    expect_near(pts[3], {2, 2, 2});
}

TEST(CurveInterpolation, CatmullRom)
{
    std::vector<kyPoint> out{{9, 9, 9}};
    catmull_rom_interpolate(out, {{0, 0, 0}, {1, 2, 3}}, 10);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1], kyPoint(1, 2, 3));

    // Three points, 4 asked: two in each segment, at t = 1/3 and 2/3.
    const std::vector<kyPoint> in = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    catmull_rom_interpolate(out, in, 4);
    ASSERT_EQ(out.size(), 7u);
    EXPECT_EQ(out[0], in[0]);
    EXPECT_EQ(out[3], in[1]);
    EXPECT_EQ(out[6], in[2]);
    // First segment with its start repeated: x(t) = (t + 2 t^2 - t^3) / 2, so x(1/3) = 7/27 and x(2/3) = 17/27.
    EXPECT_NEAR(out[1].x, 7.0 / 27, 1e-14);
    EXPECT_NEAR(out[2].x, 17.0 / 27, 1e-14);

    // An inner segment of evenly spaced points stays on the line at even steps; the output may be the input.
    std::vector<kyPoint> line = {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}, {3, 3, 0}};
    catmull_rom_interpolate(line, line, 3);
    ASSERT_EQ(line.size(), 7u);
    expect_near(line[3], {1.5, 1.5, 0});
    EXPECT_EQ(line[6], kyPoint(3, 3, 0));

    // Fewer than one point per segment, or none asked, leaves the input.
    for (int n : {0, 1, -5}) {
        smooth_interpolate(out, in, n);
        ASSERT_EQ(out.size(), 3u);
        EXPECT_EQ(out[1], in[1]);
    }
}

TEST(CurveInterpolation, Lagrange)
{
    // Chord lengths 5 and 5: x(t) = 0.6 t, y(t) = 4 t (10 - t) / 25.
    const std::vector<kyPoint> in = {{0, 0, 0}, {3, 4, 0}, {6, 0, 0}};
    std::vector<kyPoint> out{{-1, -1, -1}};
    lagrange_interpolate(out, in, 4);
    ASSERT_EQ(out.size(), 6u); // appended to what was there
    EXPECT_EQ(out[0], kyPoint(-1, -1, -1));
    for (int k = 0; k <= 4; ++k) {
        const double t = 2.5 * k;
        expect_near(out[1 + k], {0.6 * t, 4 * t * (10 - t) / 25, 0});
    }

    struct Case {
        const char* name;
        std::vector<kyPoint> in;
        int n;
        std::vector<kyPoint> expected;
    };
    const Case cases[] = {
        {"two points, four steps", {{0, 0, 0}, {4, 8, 0}}, 4, {{0, 0, 0}, {1, 2, 0}, {2, 4, 0}, {3, 6, 0}, {4, 8, 0}}},
        {"input points alone", in, -1, in},
        {"no steps asked samples the input points", in, 0, in},
        {"one point", {{2, 3, 4}}, 5, {{2, 3, 4}}},
        {"no points", {}, 3, {{0, 0, 0}}},
        {"a repeated point is passed over",
         {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {4, 0, 0}},
         2,
         {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}}},
        // The step at 1 and the input parameter 1.0000002 are one sample: the first of the run stays.
        {"samples close to an input point",
         {{0, 0, 0}, {1.0000002, 0, 0}, {3, 0, 0}},
         6,
         {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1.5, 0, 0}, {2, 0, 0}, {2.5, 0, 0}, {3, 0, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<kyPoint> got;
        lagrange_interpolate(got, c.in, c.n);
        ASSERT_EQ(got.size(), c.expected.size());
        for (size_t i = 0; i < got.size(); ++i)
            expect_near(got[i], c.expected[i], 1e-9);
    }

    // The output may be the input: the curve is taken from the points as they were.
    std::vector<kyPoint> self = {{0, 0, 0}, {4, 8, 0}};
    lagrange_interpolate(self, self, 2);
    ASSERT_EQ(self.size(), 5u);
    expect_near(self[3], {2, 4, 0});
}
