/*
 * Checks the geometry helpers: area and centroid of polygons, points in and on them, convexity,
 * boxes, and distances and crossings of segments. Most tests run a table of named cases, and a few
 * shared outlines serve several of them. Outlines are also run in reverse, which must flip the
 * sign of the area but leave the answer for a point inside unchanged. Much of what is fixed here
 * is convention that callers can come to rely on: which boundaries count as inside, and what comes
 * back for empty or degenerate input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/kvsPolygon.h"

namespace {
using Poly = std::vector<kyPoint>;

// Works on a copy, so the shared outlines keep their order.
Poly reversed(Poly p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

// 4 x 1 foot with a 1 x 2 leg on its left end: area 6, centroid (1.5, 1) by composite areas.
const Poly kL = {{0, 0, 0}, {4, 0, 0}, {4, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
// The same outline listed from its reflex corner, so that the fan has triangles of both signs.
const Poly kLFromReflex = {{1, 1, 0}, {1, 3, 0}, {0, 3, 0}, {0, 0, 0}, {4, 0, 0}, {4, 1, 0}};
// A 3 x 3 block with a 1 x 2 notch cut down from the middle of its top.
const Poly kU = {{0, 0, 0}, {3, 0, 0}, {3, 3, 0}, {2, 3, 0}, {2, 1, 0}, {1, 1, 0}, {1, 3, 0}, {0, 3, 0}};
// An arrowhead pointing to +x with its notch at the left: the edges are slanted.
const Poly kArrow = {{0, 0, 0}, {4, 2, 0}, {0, 4, 0}, {2, 2, 0}};
const Poly kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
} // namespace

TEST(kvsPolygon, AreaAndCentroidAgainstCompositeAreas)
{
    struct Case {
        const char* name;
        Poly poly;
        double signedArea, cx, cy;
    };
    // The L is a 4 x 1 foot centred at (2, 0.5) and a leg of area 2 centred at (0.5, 2): x = (4 *
    // 2 + 2 * 0.5) / 6 = 1.5 and y = (4 * 0.5 + 2 * 2) / 6 = 1. Counter-clockwise outlines have a
    // positive area, clockwise ones a negative area.
    const Case cases[] = {
        {"unit square counter-clockwise", kSquare, 1.0, 0.5, 0.5},
        {"unit square clockwise", reversed(kSquare), -1.0, 0.5, 0.5},
        {"right triangle 6 x 3", {{0, 0, 0}, {6, 0, 0}, {0, 3, 0}}, 9.0, 2.0, 1.0},
        {"triangle clockwise, away from the origin", {{10, 10, 5}, {10, 13, 5}, {16, 10, 5}}, -9.0, 12.0, 11.0},
        {"L-shape", kL, 6.0, 1.5, 1.0},
        {"L-shape clockwise", reversed(kL), -6.0, 1.5, 1.0},
        {"L-shape fanned from its reflex corner", kLFromReflex, 6.0, 1.5, 1.0},
        // 9 less the 1 x 2 notch centred at (1.5, 2): x by symmetry, y = (9 * 1.5 - 2 * 2) / 7.
        {"U-shape", kU, 7.0, 1.5, 9.5 / 7.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = static_cast<int>(c.poly.size());
        EXPECT_NEAR(area(c.poly.data(), n), c.signedArea, 1e-12);

        // The 7 is a marker: this version writes only x and y and must leave z alone.
        kyPoint out(0, 0, 7);
        EXPECT_NEAR(centroid(out, c.poly.data(), n), c.signedArea, 1e-12);
        EXPECT_NEAR(out.x, c.cx, 1e-12);
        EXPECT_NEAR(out.y, c.cy, 1e-12);
        EXPECT_EQ(out.z, 7.0);

        kyPoint fromVector;
        // The vector version returns the area without its sign, unlike the pointer version above,
        // so the direction of an outline can't be read from it.
        EXPECT_NEAR(centroid(fromVector, c.poly), std::fabs(c.signedArea), 1e-12);
        EXPECT_NEAR(fromVector.x, c.cx, 1e-12);
        EXPECT_NEAR(fromVector.y, c.cy, 1e-12);
    }
}

TEST(kvsPolygon, TriangleHelpers)
{
    const kyPoint a(1, 1, 0), b(4, 1, 0), c(1, 3, 0);
    // Twice the area of the triangle: the legs are 3 and 2, the area is 3 and the result is 6.
    EXPECT_DOUBLE_EQ(_area(a, b, c), 6.0);
    EXPECT_DOUBLE_EQ(_area(a, c, b), -6.0);
    kyPoint three(0, 0, -1);
    // Gives the sum of the corners, not their mean: x = 1 + 4 + 1 and y = 1 + 1 + 3. The division
    // by three is left to the caller.
    _centroid(three, a, b, c);
    EXPECT_DOUBLE_EQ(three.x, 6.0);
    EXPECT_DOUBLE_EQ(three.y, 5.0);
    EXPECT_EQ(three.z, -1.0);
}

TEST(kvsPolygon, CentroidWithoutAreaIsTheVertexMean)
{
    struct Case {
        const char* name;
        Poly poly;
        double cx, cy;
    };
    // The square traced there and back has fan triangles of 0.5 and -0.5 that cancel, so its four
    // vertices are averaged, the repeated one twice: x = 3 / 4 and y = 1 / 4. In the collinear
    // case rounding may leave a tiny area, and dividing by that would throw the centroid far off.
    const Case cases[] = {
        {"no points", {}, 0.0, 0.0},
        {"one point", {{2, 3, 0}}, 2.0, 3.0},
        {"two points", {{0, 0, 0}, {2, 4, 0}}, 1.0, 2.0},
        {"collinear, with rounding in the fan", {{0.1, 0.1, 0}, {0.7, 0.7, 0}, {0.3, 0.3, 0}}, 1.1 / 3, 1.1 / 3},
        {"a square traced there and back", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {1, 0, 0}}, 0.75, 0.25},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kyPoint out(9, 9, 9);
        // The area must come back as exactly zero, not merely small, so that a caller can
        // recognise the fallback.
        EXPECT_EQ(centroid(out, c.poly.data(), static_cast<int>(c.poly.size())), 0.0);
        EXPECT_NEAR(out.x, c.cx, 1e-12);
        EXPECT_NEAR(out.y, c.cy, 1e-12);
        EXPECT_EQ(centroid(out, c.poly), 0.0);
        EXPECT_NEAR(out.x, c.cx, 1e-12);
    }
}

TEST(kvsPolygon, PointInConcavePolygons)
{
    struct Case {
        const char* name;
        const Poly* poly;
        kyPoint p;
        int inside;
    };
    // Bottom and left edges are outside, top and right edges inside. Two squares side by side
    // therefore never both claim a point on their common edge. In the U the same rule puts the
    // wall at x = 1 inside, as the right edge of the left arm, and the wall at x = 2 outside, as
    // the left edge of the right arm.
    const Case cases[] = {
        {"square centre", &kSquare, {0.5, 0.5, 0}, 1},
        {"beside the square", &kSquare, {1.5, 0.5, 0}, 0},
        {"square bottom edge is outside", &kSquare, {0.5, 0.0, 0}, 0},
        {"square left edge is outside", &kSquare, {0.0, 0.5, 0}, 0},
        {"square top edge is inside", &kSquare, {0.5, 1.0, 0}, 1},
        {"square right edge is inside", &kSquare, {1.0, 0.5, 0}, 1},
        {"z plays no part", &kSquare, {0.5, 0.5, 100}, 1},
        {"U notch", &kU, {1.5, 2.0, 0}, 0},
        {"U notch mouth, level with two vertices", &kU, {1.5, 3.0, 0}, 0},
        {"U left arm", &kU, {0.5, 2.0, 0}, 1},
        {"U right arm", &kU, {2.5, 2.0, 0}, 1},
        {"U base", &kU, {1.5, 0.5, 0}, 1},
        {"U base level with the notch floor's vertices", &kU, {0.5, 1.0, 0}, 1},
        {"notch floor, a top edge of the base", &kU, {1.5, 1.0, 0}, 1},
        {"notch wall that is a right edge of the left arm", &kU, {1.0, 2.0, 0}, 1},
        {"notch wall that is a left edge of the right arm", &kU, {2.0, 2.0, 0}, 0},
        {"right of the U", &kU, {3.5, 1.0, 0}, 0},
        {"arrow notch", &kArrow, {1.0, 2.0, 0}, 0},
        {"arrow tip", &kArrow, {3.0, 2.0, 0}, 1},
        {"arrow lower barb", &kArrow, {1.5, 1.0, 0}, 1},
        {"below the arrow", &kArrow, {2.0, 0.5, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inpolygon(c.poly->data(), static_cast<int>(c.poly->size()), c.p), c.inside);
        // The edge rule depends on where an edge lies and not on the direction it is traced in, so
        // the boundary cases must hold for the reversed outline too.
        const Poly cw = reversed(*c.poly);
        EXPECT_EQ(inpolygon(cw.data(), static_cast<int>(cw.size()), c.p), c.inside);
    }
    EXPECT_EQ(inpolygon(kSquare.data(), 0, kyPoint(0.5, 0.5, 0)), 0);
}

TEST(kvsPolygon, PointOnBoundary)
{
    struct Case {
        const char* name;
        Poly poly;
        kyPoint p;
        int on;
    };
    // With a tolerance of 0.01, a point counts only if its foot falls within an edge. (1.006,
    // -0.006) is just 0.0085 from the corner but lies past the ends of both edges there, so it is
    // not on the outline. (1.005, 0) has its foot at the very end of the right edge and is. A
    // single vertex has no edge, and the plain distance decides: 0.0085 is near enough, 0.0141 is
    // not.
    const Case cases[] = {
        {"just above the bottom edge", kSquare, {0.5, 0.005, 0}, 1},
        {"height above the plane counts", kSquare, {0.5, 0.005, 1}, 0},
        {"on the closing edge", kSquare, {0.0, 0.5, 0}, 1},
        {"in the middle", kSquare, {0.5, 0.5, 0}, 0},
        {"near a corner but past the ends of both its edges", kSquare, {1.006, -0.006, 0}, 0},
        {"beside the end of an edge", kSquare, {1.005, 0.0, 0}, 1},
        {"notch floor of the U", kU, {1.5, 1.009, 0}, 1},
        {"single vertex: distance to it", {{2, 2, 0}}, {2.006, 2.006, 0}, 1},
        {"single vertex: too far", {{2, 2, 0}}, {2.01, 2.01, 0}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(onpolygon(c.poly.data(), static_cast<int>(c.poly.size()), c.p, 0.01), c.on);
    }
    EXPECT_EQ(onpolygon(nullptr, 0, kyPoint(), 1.0), 0); // nothing read before the array
}

TEST(kvsPolygon, ConvexityAndRectangles)
{
    struct ConvexCase {
        const char* name;
        Poly poly;
        int expected;
    };
    // The answer is 1 for convex, -1 for concave and 0 where there is no turn at all, as with
    // collinear points or fewer than three. A collinear vertex among real turns does not spoil
    // convexity.
    const ConvexCase convex[] = {
        {"L-shape", kL, -1},
        {"triangle", {{0, 0, 0}, {6, 0, 0}, {0, 3, 0}}, 1},
        {"clockwise square", reversed(kSquare), 1},
        {"square with a collinear midpoint", {{0, 0, 0}, {0.5, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 1},
        {"arrowhead", kArrow, -1},
        {"three collinear points", {{0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, 0},
        {"two points", {{0, 0, 0}, {1, 0, 0}}, 0},
    };
    for (const auto& c : convex) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(test_convex(c.poly.data(), static_cast<int>(c.poly.size())), c.expected);
    }

    struct RectCase {
        const char* name;
        kyPoint a, b, c, d;
        bool expected;
    };
    // Moves of 2 * s in both x and z make a side of length sqrt(2 + 2) = 2, tilted by 45 degrees.
    const double s = std::sqrt(0.5);
    // The corners must be given in order round the outline. The rhombus has four equal sides but
    // no right angle, and the trapezium has right angles at two corners only, so neither test
    // alone would be enough.
    const RectCase rects[] = {
        {"2 x 1", {0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {0, 1, 0}, true},
        {"2 x 1 tilted in space", {0, 0, 0}, {2 * s, 0, 2 * s}, {2 * s, 1, 2 * s}, {0, 1, 0}, true},
        {"rhombus", {0, 0, 0}, {2, 0, 0}, {3, 1.732, 0}, {1, 1.732, 0}, false},
        {"rectangle corners out of order", {0, 0, 0}, {2, 1, 0}, {2, 0, 0}, {0, 1, 0}, false},
        {"trapezium with two right angles", {0, 0, 0}, {2, 0, 0}, {1, 1, 0}, {0, 1, 0}, false},
    };
    for (const auto& c : rects) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(is_rectangle(c.a, c.b, c.c, c.d), c.expected);
    }
}

TEST(kvsPolygon, BoxesOpenAndClosed)
{
    // Near face 0 lower-left, 1 lower-right, 2 upper-left, 3 upper-right as seen from +z; far face 4 to 7 behind.
    const kyPoint box[8] = {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}, {0, 0, -3}, {2, 0, -3}, {0, 1, -3}, {2, 1, -3}};
    // The smallest and largest corner of the same box, so that one table serves both functions.
    const kyPoint lo(0, 0, -3), hi(2, 1, 0);
    struct Case {
        const char* name;
        kyPoint p;
        bool inBox, inCube;
    };
    const Case cases[] = {
        {"centre", {1, 0.5, -1.5}, true, true},          {"on the near face", {1, 0.5, 0}, false, true},
        {"on the far face", {1, 0.5, -3}, false, true},  {"on a side face", {2, 0.5, -1}, false, true},
        {"on the bottom face", {1, 0, -1}, false, true}, {"at a corner", {0, 1, -3}, false, true},
        {"beyond the top", {1, 1.1, -1}, false, false},  {"in front", {1, 0.5, 0.1}, false, false},
        {"left of it", {-0.1, 0.5, -1}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // inbox leaves out the faces and incube counts them in; the cases on a face or corner are
        // where the two differ.
        EXPECT_EQ(inbox(box, c.p), c.inBox);
        EXPECT_EQ(incube(lo, hi, c.p), c.inCube);
    }

    kyNd nodes[3];
    nodes[0].x = 1, nodes[0].y = 0.5, nodes[0].z = -1;
    nodes[1].x = 0.5, nodes[1].y = 0.2, nodes[1].z = -2;
    nodes[2].x = 2, nodes[2].y = 0.5, nodes[2].z = -1; // on a face
    // The count keeps the third node, which lies on a face, out of the check. With it included,
    // that one node makes the whole answer false.
    EXPECT_TRUE(inbox(box, nodes, 2));
    EXPECT_FALSE(inbox(box, nodes, 3));
    EXPECT_TRUE(incube(lo, hi, nodes, 3));
    nodes[1].z = 1;
    EXPECT_FALSE(incube(lo, hi, nodes, 3));
    // A count of zero or less gives true because no node fails. A caller that needs at least one
    // node inside has to check the count itself.
    EXPECT_TRUE(inbox(box, nodes, 0));
    EXPECT_TRUE(incube(lo, hi, nodes, -1));
}

TEST(kvsPolygon, CollinearMiddlePointAndPerpendicularFoot)
{
    struct Case {
        const char* name;
        kyPoint a, b, c;
        bool onSegment;
    };
    // The tested point is the middle argument, between the two ends. If the ends coincide the
    // answer is true even for a point well away from them, so a caller that minds must rule out
    // segments without length first.
    const Case cases[] = {
        {"midpoint", {0, 0, 0}, {1, 1, 1}, {2, 2, 2}, true},
        {"beyond the end", {0, 0, 0}, {3, 3, 3}, {2, 2, 2}, false},
        {"off the line", {0, 0, 0}, {1, 1.01, 1}, {2, 2, 2}, false},
        {"coincident ends", {1, 1, 0}, {5, 5, 5}, {1, 1, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(colinear_segments(c.a, c.b, c.c), c.onSegment);
    }

    double t = -1;
    kyPoint foot;
    EXPECT_TRUE(perperdicularPtPointSegment({1, 5, 3}, {0, 0, 0}, {4, 0, 0}, t, foot));
    EXPECT_DOUBLE_EQ(t, 0.25);
    EXPECT_EQ(foot, kyPoint(1, 0, 0));
    // False means that the foot lies outside the segment, but t and the foot are still set, for
    // the endless line: 6 / 4 = 1.5, not cut back to 1.
    EXPECT_FALSE(perperdicularPtPointSegment({6, 1, 0}, {0, 0, 0}, {4, 0, 0}, t, foot));
    EXPECT_DOUBLE_EQ(t, 1.5);
    EXPECT_EQ(foot, kyPoint(6, 0, 0));
    // A segment without length has its foot at its point rather than a not-a-number.
    EXPECT_TRUE(perperdicularPtPointSegment({6, 1, 0}, {2, 2, 2}, {2, 2, 2}, t, foot));
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(foot, kyPoint(2, 2, 2));
}

TEST(kvsPolygon, ClosestPointsOfTwoSegments)
{
    // s and t are the fractions along the first and second segment at which the closest points c1
    // and c2 lie.
    struct Case {
        const char* name;
        kyPoint p1, q1, p2, q2;
        double s, t, dist2;
        kyPoint c1, c2;
    };
    // The fractions stay between 0 and 1, so beyond an end the end itself is the closest point. In
    // the parallel case that pairs (2, 0) with (3, 1), and the squared distance is 1 + 1 = 2. A
    // segment that is only a point gets the fraction 0.
    const Case cases[] = {
        {"crossing perpendicular", {0, 0, 0}, {2, 0, 0}, {1, -1, 0}, {1, 1, 0}, 0.5, 0.5, 0.0, {1, 0, 0}, {1, 0, 0}},
        {"skew, one above the other",
         {0, 0, 0},
         {4, 0, 0},
         {1, -2, 2},
         {1, 2, 2},
         0.25,
         0.5,
         4.0,
         {1, 0, 0},
         {1, 0, 2}},
        {"second beyond the end of the first",
         {0, 0, 0},
         {1, 0, 0},
         {3, -1, 0},
         {3, 1, 0},
         1.0,
         0.5,
         4.0,
         {1, 0, 0},
         {3, 0, 0}},
        {"first a point", {1, 1, 0}, {1, 1, 0}, {0, 0, 0}, {2, 0, 0}, 0.0, 0.5, 1.0, {1, 1, 0}, {1, 0, 0}},
        {"second a point", {0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {3, 1, 0}, 1.0, 0.0, 2.0, {2, 0, 0}, {3, 1, 0}},
        {"both points", {0, 0, 0}, {0, 0, 0}, {0, 3, 4}, {0, 3, 4}, 0.0, 0.0, 25.0, {0, 0, 0}, {0, 3, 4}},
        {"parallel, offset", {0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {5, 1, 0}, 1.0, 0.0, 2.0, {2, 0, 0}, {3, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double s = -1, t = -1;
        kyPoint c1, c2;
        // The return value is the squared distance: the skew segments are 2 apart and give 4.
        EXPECT_NEAR(closestPtSegmentSegment(c.p1, c.q1, c.p2, c.q2, s, t, c1, c2), c.dist2, 1e-12);
        EXPECT_NEAR(s, c.s, 1e-12);
        EXPECT_NEAR(t, c.t, 1e-12);
        EXPECT_NEAR(calc_distance(c1, c.c1), 0.0, 1e-12);
        EXPECT_NEAR(calc_distance(c2, c.c2), 0.0, 1e-12);
    }
}

TEST(kvsPolygon, PlaneSegmentIntersection)
{
    struct Case {
        const char* name;
        // The x and y of the four ends in turn, the first segment's two ends before the second's.
        double s[8];
        int meets;
        double x, y;
    };
    // Segments on one line count as meeting even when they are apart, as 0 to 2 and 5 to 7 are
    // here, and the point given is then the middle of the first, (1, 0).
    const Case cases[] = {
        {"crossing diagonals", {0, 0, 2, 2, 0, 2, 2, 0}, 1, 1, 1},
        {"meeting at an end", {0, 0, 2, 0, 2, 0, 2, 5}, 1, 2, 0},
        {"parallel", {0, 0, 2, 0, 0, 1, 2, 1}, 0, 0, 0},
        {"collinear apart: midpoint of the first", {0, 0, 2, 0, 5, 0, 7, 0}, 1, 1, 0},
        {"lines cross beyond the second segment", {0, 0, 4, 0, 1, 1, 1, 3}, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The starting values differ from each expected result, so the cases that don't meet also
        // show that x and y are set to 0 rather than left alone.
        double x = -9, y = -9;
        const double* s = c.s;
        EXPECT_EQ(line_intersect2d(s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], &x, &y), c.meets);
        EXPECT_NEAR(x, c.x, 1e-12);
        EXPECT_NEAR(y, c.y, 1e-12);
    }
}

TEST(kvsPolygon, SegmentAgainstRectangle)
{
    const CPoint lo(0, 0), hi(10, 10);
    struct Case {
        const char* name;
        kyPoint a, b;
        bool hits;
    };
    // The diagonal runs along x + y = 21 and the rectangle reaches no further than 20, at its
    // corner (10, 10). Its x and y ranges overlap the rectangle's, so comparing ranges alone would
    // wrongly report a hit. Touching a corner does count as one.
    const Case cases[] = {
        {"straight through", {-5, 5, 0}, {15, 5, 0}, true},
        {"passing beside a corner", {-5, -5, 0}, {-1, 20, 0}, false},
        {"touching a corner", {10, 0, 0}, {20, 0, 0}, true},
        {"wholly inside", {2, 2, 0}, {3, 8, 0}, true},
        {"diagonal across the corner cut", {8, 13, 0}, {13, 8, 0}, false},
        {"vertical, left of it", {-1, -5, 0}, {-1, 15, 0}, false},
        {"a point inside", {4, 4, 0}, {4, 4, 0}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(clipLine(lo, hi, c.a, c.b), c.hits);
        // Swapping the ends must not change the answer, whichever end is clipped first.
        EXPECT_EQ(clipLine(lo, hi, c.b, c.a), c.hits);
    }
}
