/*
 * Checks point arithmetic, angles, distances, projections, parallelism, rotations and coordinate
 * transforms against values worked out by hand. The table-driven tests loop over named cases, and
 * SCOPED_TRACE puts the case name into a failure message. Points are compared through two helpers:
 * expect_exact where no rounding may show, expect_near where some is unavoidable. No test depends
 * on another, and several outputs are seeded with marker values such as -99 or -7 so that an
 * untouched result can be told from a written one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "tools/kyPoint.h"

namespace {
constexpr double kPi = std::numbers::pi;
// Compares false with everything, itself included, so a case using it shows which way a function's
// conditions fall when nothing can be ordered.
const double kNaN = std::numeric_limits<double>::quiet_NaN();

void expect_near(const kyPoint& actual, const kyPoint& expected, double tol = 1e-12)
{
    EXPECT_NEAR(actual.x, expected.x, tol);
    EXPECT_NEAR(actual.y, expected.y, tol);
    EXPECT_NEAR(actual.z, expected.z, tol);
}

// Compares doubles directly because kyPoint's own == is relative and would let a small rounding
// error through. 0.0 and -0.0 still count as equal here.
void expect_exact(const kyPoint& actual, const kyPoint& expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
}
} // namespace

// The allowed difference grows with the sum of the two components. 1 and 1.0000004 differ by 4e-7
// against a bound of about 1e-6, while 1.000002 differs by 2e-6 and fails. At 1e9 the bound is
// about 1000, so 500 passes. There is no absolute floor: zero equals zero but not 1e-20.
TEST(kyPoint, EqualityIsRelativePerComponent)
{
    struct Case {
        const char* name;
        kyPoint a, b;
        bool equal;
    };
    const Case cases[] = {
        {"two zeros", {0, 0, 0}, {0, 0, 0}, true},
        {"zero and a tiny value", {0, 0, 0}, {1e-20, 0, 0}, false},
        {"within 5e-7 of the sum", {1, 1, 1}, {1.0000004, 1, 1}, true},
        {"beyond it", {1, 1, 1}, {1.000002, 1, 1}, false},
        {"large values scale the bound", {1e9, 0, 0}, {1e9 + 500, 0, 0}, true},
        {"last component decides", {1, 2, 3}, {1, 2, 3.01}, false},
        {"opposite values", {1e-9, 0, 0}, {-1e-9, 0, 0}, false},
        {"not a number", {kNaN, 0, 0}, {kNaN, 0, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a == c.b, c.equal);
        // The comparison must be symmetric, and != must be the exact negation of == even for NaN,
        // where == is false.
        EXPECT_EQ(c.b == c.a, c.equal);
        EXPECT_EQ(c.a != c.b, !c.equal);
    }
}

TEST(kyPoint, Arithmetic)
{
    // Halves and small integers are exact in binary, as are the results below, so these checks
    // need no tolerance.
    const kyPoint a(1, -2, 3), b(0.5, 4, -1);
    expect_exact(+a, a);
    expect_exact(-a, kyPoint(-1, 2, -3));
    expect_exact(a + b, kyPoint(1.5, 2, 2));
    expect_exact(a - b, kyPoint(0.5, -6, 4));
    expect_exact(2.0 * a, kyPoint(2, -4, 6));
    expect_exact(a * 2.0, kyPoint(2, -4, 6));
    expect_exact(a / 2.0, kyPoint(0.5, -1, 1.5));
    expect_exact(add(a, b), a + b);
    expect_exact(subtract(a, b), a - b);
    expect_exact(scalePoint(a, -3), kyPoint(-3, 6, -9));
    EXPECT_EQ(dot(a, b), 0.5 - 8 - 3);

    kyPoint out;
    // The result is a + t (b - a): for t = 2, x = 1 + 2 * -0.5 = 0, y = -2 + 2 * 6 = 10 and z = 3
    // + 2 * -4 = -5.
    pt_interpolate(out, a, b, 2.0); // extrapolation is allowed
    expect_exact(out, kyPoint(0, 10, -5));
    pt_interpolate(out, a, b, -1.0);
    expect_exact(out, kyPoint(1.5, -8, 7));
    // Here b is a direction, not a target point: the result is a + 2 b, so x = 1 + 2 * 0.5 = 2.
    // The longer overload adds two scaled directions.
    extend_point(&out, a, b, 2.0);
    expect_exact(out, kyPoint(2, 6, 1));
    extend_point(&out, a, kyPoint(1, 0, 0), kyPoint(0, 0, 1), 3.0, -4.0);
    expect_exact(out, kyPoint(4, -2, -1));

    kyPoint pts[2] = {{1, 1, 1}, {2, 3, 4}};
    subtract_points(pts, 2, kyPoint(1, 1, 1));
    expect_exact(pts[0], kyPoint(0, 0, 0));
    expect_exact(pts[1], kyPoint(1, 2, 3));
    // A count of zero or less must leave the array alone.
    subtract_points(pts, 0, kyPoint(5, 5, 5));
    subtract_points(pts, -3, kyPoint(5, 5, 5));
    expect_exact(pts[1], kyPoint(1, 2, 3));

    EXPECT_EQ(clamp(-1, 0, 2), 0);
    EXPECT_EQ(clamp(3, 0, 2), 2);
    EXPECT_EQ(clamp(1.5, 0, 2), 1.5);
}

TEST(kyPoint, CrossNormalNormalize)
{
    kyPoint out;
    cross(out, kyPoint(1, 0, 0), kyPoint(0, 1, 0));
    expect_exact(out, kyPoint(0, 0, 1));
    cross(out, kyPoint(1, 2, 3), kyPoint(4, 5, 6));
    expect_exact(out, kyPoint(-3, 6, -3));
    // The product is (p3 - p2) x (p1 - p2), so the order of the points fixes the sign: (0, 1, 0) x
    // (1, 0, 0) points to -Z.
    normal(out, kyPoint(1, 0, 0), kyPoint(0, 0, 0), kyPoint(0, 1, 0));
    expect_exact(out, kyPoint(0, 0, -1));
    normal(out, kyPoint(3, 1, 1), kyPoint(1, 1, 1), kyPoint(1, 1, 4)); // not scaled: |(0,0,3) x (2,0,0)|
    expect_exact(out, kyPoint(0, 6, 0));

    kyPoint v(3, 0, -4);
    normalize(v);
    expect_near(v, kyPoint(0.6, 0, -0.8), 1e-15);
    // A zero vector has no direction. It must stay zero, since dividing by its length would give
    // NaN.
    kyPoint zero;
    normalize(zero);
    expect_exact(zero, kyPoint(0, 0, 0));
}

// calc_angle works in 3-D and has no sign, from 0 to pi. CalcSignedAngle2D drops z and is positive
// counter-clockwise from a to b, with opposite vectors giving +pi. A vector of zero length gives 0
// in both, and for the 2-D angle that includes one with only a z component.
TEST(kyPoint, Angles)
{
    struct Case {
        const char* name;
        kyPoint a, b;
        double angle, signed2d;
    };
    const Case cases[] = {
        {"quarter turn", {1, 0, 0}, {0, 1, 0}, kPi / 2, kPi / 2},
        {"clockwise quarter turn", {0, 1, 0}, {1, 0, 0}, kPi / 2, -kPi / 2},
        {"opposite", {1, 0, 0}, {-1, 0, 0}, kPi, kPi},
        {"eighth turn", {2, 2, 0}, {3, 0, 0}, kPi / 4, -kPi / 4},
        {"z ignored in the plane", {1, 0, 5}, {0, 1, -3}, std::acos(-15.0 / std::sqrt(26.0 * 10.0)), kPi / 2},
        {"zero vector", {0, 0, 0}, {1, 2, 3}, 0, 0},
        {"zero in the plane only", {0, 0, 1}, {1, 0, 0}, kPi / 2, 0},
        {"parallel with rounding", {0.1, 0.2, 0.3}, {0.3, 0.6, 0.9}, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // acos of a cosine a few units in the last place from 1 is already ~2e-8.
        EXPECT_NEAR(calc_angle(c.a, c.b), c.angle, 5e-8);
        EXPECT_NEAR(CalcSignedAngle2D(c.a, c.b), c.signed2d, 5e-8);
    }
}

// With three points the distance is to the infinite line through a and b, or to the point itself
// when they coincide. For the slanted case p has squared length 1 and its part along (1, 1, 1) has
// squared length 1/3, which leaves 2/3.
TEST(kyPoint, Distances)
{
    EXPECT_EQ(calc_distance(kyPoint(1, 2, 3), kyPoint(4, 6, 3)), 5.0);
    EXPECT_EQ(square_distance(kyPoint(1, 2, 3), kyPoint(4, 6, 15)), 169.0);

    struct Case {
        const char* name;
        kyPoint p, a, b;
        double distance;
    };
    const Case cases[] = {
        {"beside the segment", {2, 3, 0}, {0, 0, 0}, {4, 0, 0}, 3},
        {"beyond the segment, infinite line", {10, 0, 2}, {0, 0, 0}, {4, 0, 0}, 2},
        {"slanted line in 3-D", {0, 0, 1}, {0, 0, 0}, {1, 1, 1}, std::sqrt(2.0 / 3.0)},
        {"p on a", {1, 1, 1}, {1, 1, 1}, {5, 0, 0}, 0},
        {"p on b", {5, 0, 0}, {1, 1, 1}, {5, 0, 0}, 0},
        {"line is a point", {3, 4, 0}, {0, 0, 0}, {0, 0, 0}, 5},
        // Rounding puts the cosine at a just past 1 and -1 here.
        {"collinear, p beyond b", {0.5, 1.0, 1.5}, {0.1, 0.2, 0.3}, {0.2, 0.4, 0.6}, 0},
        {"collinear, p before a", {-0.2, -0.4, -0.6}, {0.1, 0.2, 0.3}, {0.2, 0.4, 0.6}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double d = calc_distance(c.p, c.a, c.b);
        EXPECT_FALSE(std::isnan(d));
        // The bound is loose because a cosine one rounding step from 1 already stands for an angle
        // near 2e-8, which is then scaled by the distance from a to p.
        EXPECT_NEAR(d, c.distance, 1e-7);
    }
}

// The parameter t is the x-y projection of p - a on b - a divided by the squared length, as in 1 *
// 4 / 16 = 0.25 for the first case. It is not limited to 0..1. The distance does include p.z -
// foot.z: offsets of 3 in y and 4 in z give 5.
TEST(kyPoint, ProjectionInThePlane)
{
    struct Case {
        const char* name;
        kyPoint a, b, p;
        double footZ, t;
        kyPoint foot;
        double distance;
    };
    const Case cases[] = {
        {"inside", {0, 0, 0}, {4, 0, 0}, {1, 3, 0}, 0, 0.25, {1, 0, 0}, 3},
        {"beyond b, t not limited", {0, 0, 0}, {2, 2, 0}, {4, 4, 0}, 0, 2, {4, 4, 0}, 0},
        {"before a", {1, 1, 0}, {2, 1, 0}, {-1, 5, 0}, 0, -2, {-1, 1, 0}, 4},
        {"z of a and b ignored, p.z and foot.z counted", {0, 0, 7}, {4, 0, -7}, {2, 3, 4}, 0, 0.5, {2, 0, 0}, 5},
        {"caller's foot.z kept", {0, 0, 0}, {4, 0, 0}, {2, 0, 1}, 1, 0.5, {2, 0, 1}, 0},
        {"a and b coincide in the plane", {1, 1, 0}, {1, 1, 9}, {4, 5, 0}, 0, 0, {1, 1, 0}, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // foot.z is an input that must survive the call. The x, y and t markers must be
        // overwritten, also when a and b coincide.
        kyPoint foot(-99, -99, c.footZ);
        double t = -99;
        const double d = calc_distance2(foot, t, c.a, c.b, c.p);
        EXPECT_NEAR(t, c.t, 1e-15);
        expect_near(foot, c.foot, 1e-15);
        EXPECT_NEAR(d, c.distance, 1e-14);
    }
}

// Unlike the infinite-line distance, this one succeeds only if the foot falls between a and b,
// both ends included. A segment of zero length counts as a hit and gives the distance to that
// point.
TEST(kyPoint, DistanceFromSegment)
{
    struct Case {
        const char* name;
        kyPoint p, a, b;
        bool on;
        double d;
    };
    const Case cases[] = {
        {"middle", {1, 2, 2}, {0, 0, 0}, {2, 0, 0}, true, std::sqrt(8.0)},
        {"foot at a", {0, 5, 0}, {0, 0, 0}, {2, 0, 0}, true, 5},
        {"foot at b", {2, 0, -1}, {0, 0, 0}, {2, 0, 0}, true, 1},
        {"before a", {-0.1, 1, 0}, {0, 0, 0}, {2, 0, 0}, false, 0},
        {"beyond b", {2.5, 1, 0}, {0, 0, 0}, {2, 0, 0}, false, 0},
        {"segment of zero length", {3, 4, 1}, {0, 0, 1}, {0, 0, 1}, true, 5},
        {"not a number", {kNaN, 0, 0}, {0, 0, 0}, {2, 0, 0}, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double d = -7;
        EXPECT_EQ(calc_distance3(d, c.p, c.a, c.b), c.on);
        // On failure the output must keep the caller's value, here -7.
        EXPECT_NEAR(d, c.on ? c.d : -7.0, 1e-15);
    }
}

// This is not an angular tolerance: a component of 1e-15 against a zero is enough to fail. A zero
// vector is parallel to nothing, not even to another zero vector.
TEST(kyPoint, Parallel)
{
    struct Case {
        const char* name;
        kyPoint a, b;
        bool same, eitherWay;
    };
    const Case cases[] = {
        {"same way", {1, 0, 0}, {2, 0, 0}, true, true},
        {"opposite", {1, 0, 0}, {-2, 0, 0}, false, true},
        {"slanted", {1, 2, 3}, {0.5, 1, 1.5}, true, true},
        {"slanted opposite", {1, 2, 3}, {-3, -6, -9}, false, true},
        {"tiny component", {1, 0, 0}, {1, 1e-15, 0}, false, false},
        {"crossing", {1, 0, 0}, {0, 1, 0}, false, false},
        {"zero vector", {0, 0, 0}, {1, 0, 0}, false, false},
        {"both zero", {0, 0, 0}, {0, 0, 0}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_parallel(c.a, c.b), c.same);
        EXPECT_EQ(is_parallel_two_ways(c.a, c.b), c.eitherWay);
    }
}

// Quarter and half turns must come out exact. std::cos(kPi / 2) is about 6e-17 rather than 0, so
// using it unchanged would leave a residue that expect_exact reports.
TEST(kyPoint, RotationsAboutGlobalAxes)
{
    const double c30 = std::sqrt(3.0) / 2;
    struct Case {
        const char* name;
        int axis;
        double angle;
        kyPoint p, expected;
        bool exact;
    };
    const Case cases[] = {
        {"x to y about Z", 2, kPi / 2, {1, 0, 0}, {0, 1, 0}, true},
        {"y to z about X", 0, kPi / 2, {0, 1, 0}, {0, 0, 1}, true},
        {"z to x about Y", 1, kPi / 2, {0, 0, 1}, {1, 0, 0}, true},
        {"half turn about Z", 2, kPi, {1, 2, 3}, {-1, -2, 3}, true},
        {"any other axis is Z", 7, -kPi / 2, {1, 0, 0}, {0, -1, 0}, true},
        {"30 degrees about Z", 2, kPi / 6, {2, 0, 5}, {2 * c30, 1, 5}, false},
        {"30 degrees about X", 0, kPi / 6, {7, 0, 2}, {7, -1, 2 * c30}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two equal points show that the whole array is turned and that the first result does not
        // feed into the second.
        kyPoint pts[2] = {c.p, c.p};
        rotate(pts, 2, c.angle, c.axis);
        if (c.exact)
            expect_exact(pts[1], c.expected);
        else
            expect_near(pts[1], c.expected, 1e-15);
        expect_exact(pts[0], pts[1]);
    }

    kyPoint p(0.1, 0.2, 0.3);
    rotate(&p, 1, 0.0, 2);
    const kyPoint before(0.1, 0.2, 0.3);
    // A zero angle must leave every bit as it was, which is stricter than comparing values.
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
    rotate(&p, 0, 1.0, 2);
    expect_exact(p, kyPoint(0.1, 0.2, 0.3));
}

TEST(kyPoint, RotationAboutAnyAxis)
{
    // A third of a turn about (1, 1, 1) cycles the axes: x -> y -> z.
    expect_near(arbitrary_rotate(kyPoint(1, 0, 0), 2 * kPi / 3, kyPoint(1, 1, 1)), kyPoint(0, 1, 0), 1e-15);
    // The axis need not have unit length: (3, 3, 3) turns like (1, 1, 1).
    expect_near(arbitrary_rotate(kyPoint(0, 0, 2), 2 * kPi / 3, kyPoint(3, 3, 3)), kyPoint(2, 0, 0), 1e-15);
    // Agrees with the global rotations, right-handed.
    kyPoint q(1, 2, 3);
    rotate(&q, 1, 0.7, 1);
    expect_near(arbitrary_rotate(kyPoint(1, 2, 3), 0.7, kyPoint(0, 5, 0)), q, 1e-15);
    // The component along the axis stays.
    const kyPoint r = arbitrary_rotate(kyPoint(4, -1, 2), 1.3, kyPoint(1, 2, 2));
    EXPECT_NEAR(dot(r, kyPoint(1, 2, 2)), 6.0, 1e-14);
    EXPECT_NEAR(std::sqrt(dot(r, r)), std::sqrt(21.0), 1e-14);

    // A zero angle or an axis without direction returns the point unchanged, without rounding.
    expect_exact(arbitrary_rotate(kyPoint(1, 2, 3), 0.0, kyPoint(1, 0, 0)), kyPoint(1, 2, 3));
    expect_exact(arbitrary_rotate(kyPoint(1, 2, 3), 1.0, kyPoint(0, 0, 0)), kyPoint(1, 2, 3));
}

TEST(kyPoint, DirectionCosines)
{
    // A member along global Y: local x = Y, local y = -X, local z = Z.
    const kyPoint axes[3] = {{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}};
    double m[3][3];
    // The local axes become the rows of m, so each new component is the dot product of v with one
    // axis: (2, 5, 7) gives 5, -2, 7. A transposed matrix would give -5, 2, 7 instead.
    calc_cos(m, axes);
    EXPECT_EQ(m[1][0], -1.0);
    EXPECT_EQ(m[0][1], 1.0);
    kyPoint v(2, 5, 7);
    transform_point(&v, m);
    expect_exact(v, kyPoint(5, -2, 7));

    const double r[3][3] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    for (int n : {6, 7}) {
        SCOPED_TRACE(n);
        // Room for 7 x 7 entries plus one guard element behind them.
        double T[50];
        std::fill(std::begin(T), std::end(T), -1.0);
        cos_matrix(T, r, n);
        for (int i = 0; i < n; ++i)
            for (int k = 0; k < n; ++k) {
                // r is repeated in two 3 x 3 blocks on the diagonal, and the rest is zero,
                // including a seventh row and column. For n = 6, T[3 * 6 + 4] is r[0][1] = 2.
                const bool inBlock = i < 6 && k < 6 && i / 3 == k / 3;
                EXPECT_EQ(T[i * n + k], inBlock ? r[i % 3][k % 3] : 0.0) << i << "," << k;
            }
        EXPECT_EQ(T[n * n], -1.0); // nothing past n x n
    }
    double untouched = -1.0;
    // One double is enough here because n = 0 must write nothing.
    cos_matrix(&untouched, r, 0);
    EXPECT_EQ(untouched, -1.0);
}

TEST(kyPoint, MatrixTimesVector)
{
    // Bounds are last indexes: a 2 x 3 matrix is (1, 2).
    const double A[6] = {1, 2, 3, 4, 5, 6};
    const double v[3] = {1, -1, 2};
    double out[3] = {-9, -9, -9};
    // Row 0 gives 1 - 2 + 6 = 5 and row 1 gives 4 - 5 + 12 = 11. The third output lies past the
    // last row and keeps its marker.
    matrix_times_vector(out, A, v, 1, 2);
    EXPECT_EQ(out[0], 5.0);
    EXPECT_EQ(out[1], 11.0);
    EXPECT_EQ(out[2], -9.0);
    // A last row index of -1 means no rows, so the earlier results stay.
    matrix_times_vector(out, A, v, -1, 2);
    EXPECT_EQ(out[0], 5.0);
}
