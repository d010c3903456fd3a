// The solids and symbols as OpenGL receives them, under an off-screen context.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "shared/gl/kyglFont.h"
#include "shared/gl/kyglSolids.h"
#include "shared/gl/kyglSymbols.h"
#include "testsupport/gl/kyOffscreenGL.h"

namespace {

const kyglColor kColors[5] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 0, 1}, {0, 1, 1, 1}};
const kyPoint kGlobalAxes[3] = {kyPoint(1, 0, 0), kyPoint(0, 1, 0), kyPoint(0, 0, 1)};

struct Box {
    kyPoint lo{1e30, 1e30, 1e30}, hi{-1e30, -1e30, -1e30};
};

Box bounds(const std::vector<kyFeedbackPrimitive>& prims)
{
    Box b;
    for (const kyFeedbackPrimitive& p : prims) {
        for (const kyPoint& v : p.vertices) {
            b.lo = kyPoint(std::min(b.lo.x, v.x), std::min(b.lo.y, v.y), std::min(b.lo.z, v.z));
            b.hi = kyPoint(std::max(b.hi.x, v.x), std::max(b.hi.y, v.y), std::max(b.hi.z, v.z));
        }
    }
    return b;
}

int triangles(const std::vector<kyFeedbackPrimitive>& prims)
{
    return kyCountToken(prims, GL_POLYGON_TOKEN);
}

int lines(const std::vector<kyFeedbackPrimitive>& prims)
{
    return kyCountToken(prims, GL_LINE_TOKEN) + kyCountToken(prims, GL_LINE_RESET_TOKEN);
}

bool near(const kyPoint& a, const kyPoint& b, double tol = 2e-3)
{
    return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol && std::fabs(a.z - b.z) < tol;
}

} // namespace

struct GlSolids : testing::Test {
    kyOffscreenGL gl{64, 64};
    void SetUp() override { ASSERT_TRUE(gl.IsCurrent()); }
    void TearDown() override { EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)); }
};

TEST_F(GlSolids, QuadShrinksAboutItsCentreAndFacesItsCounterClockwiseSide)
{
    const auto prims = gl.Feedback(
        [] { kyglQuad(kyPoint(10, 10, 0), kyPoint(11, 10, 0), kyPoint(11, 11, 0), kyPoint(10, 11, 0), 0.5); });
    const std::vector<kyPoint> v = kyPolygonVertices(prims);
    ASSERT_EQ(v.size(), 4u);
    const kyPoint expected[4] = {kyPoint(10.25, 10.25, 0), kyPoint(10.75, 10.25, 0), kyPoint(10.75, 10.75, 0),
                                 kyPoint(10.25, 10.75, 0)};
    for (const kyPoint& e : expected)
        EXPECT_TRUE(std::any_of(v.begin(), v.end(), [&](const kyPoint& p) { return near(p, e); })) << e.x << " " << e.y;
    GLfloat n[3];
    glGetFloatv(GL_CURRENT_NORMAL, n);
    EXPECT_NEAR(n[0], 0, 1e-6);
    EXPECT_NEAR(n[1], 0, 1e-6);
    EXPECT_NEAR(n[2], 0.25, 1e-6);
}

TEST_F(GlSolids, RectBeamStartsOneFromEachEndAtEightyPercent)
{
    const auto prims = gl.Feedback(
        [] { kyglRectBeam(kyPoint(5, 30, 0), kyPoint(15, 30, 0), kGlobalAxes, 2, 4, 0.8, kColors, false); });
    const Box b = bounds(prims);
    EXPECT_NEAR(b.lo.x, 6, 2e-3);
    EXPECT_NEAR(b.hi.x, 14, 2e-3);
    EXPECT_NEAR(b.lo.y, 28, 2e-3); // b = 4 along local y
    EXPECT_NEAR(b.hi.z, 1, 2e-3);  // a = 2 along local z
    EXPECT_EQ(triangles(prims), 12);
}

TEST_F(GlSolids, BoxWithOpenEndsLeavesOutTwoFaces)
{
    kyPoint pts[8];
    BoxPts(pts, kyPoint(20, 20, 0), 2, 4, 6);
    EXPECT_TRUE(near(pts[0], kyPoint(21, 22, 3), 1e-12));
    EXPECT_TRUE(near(pts[6], kyPoint(19, 18, -3), 1e-12));
    EXPECT_EQ(triangles(gl.Feedback([&] { kyglBox(pts, kColors, true, 1.0); })), 8);
    EXPECT_EQ(triangles(gl.Feedback([&] { kyglBox(pts, kColors, false, 1.0); })), 12);
}

TEST_F(GlSolids, BrickShrinkMovesTheCallersPoints)
{
    kyPoint pts[8];
    BoxPts(pts, kyPoint(20, 20, 0), 10, 10, 10);
    gl.Feedback([&] { kyglBrick(pts, kColors, 0.9); });
    EXPECT_TRUE(near(pts[0], kyPoint(24.5, 24.5, 4.5), 1e-12));
    EXPECT_TRUE(near(pts[6], kyPoint(15.5, 15.5, -4.5), 1e-12));
}

TEST_F(GlSolids, CylinderOfThirtyTwoPointsHasSixteenSidesAndTwoFans)
{
    kyPoint pts[32];
    for (int i = 0; i < 16; ++i) {
        const double t = i * 2 * 3.141592654 / 16;
        pts[i] = kyPoint(30 + 10 * std::cos(t), 30 + 10 * std::sin(t), -5);
        pts[i + 16] = kyPoint(pts[i].x, pts[i].y, 5);
    }
    const auto prims = gl.Feedback([&] { kyglCylinder(pts, 32, kColors, false, 1.0); });
    // Side quads come as two triangles each; a fan of 18 vertices (centre, 16, the first again) as 16.
    int side = 0, capLow = 0, capHigh = 0;
    for (const kyFeedbackPrimitive& p : prims) {
        ASSERT_EQ(p.token, static_cast<GLenum>(GL_POLYGON_TOKEN));
        const bool centre = std::any_of(p.vertices.begin(), p.vertices.end(), [](const kyPoint& v) {
            return near(kyPoint(v.x, v.y, 0), kyPoint(30, 30, 0));
        });
        if (!centre)
            ++side;
        else if (p.vertices[0].z < 0)
            ++capLow;
        else
            ++capHigh;
    }
    EXPECT_EQ(side, 32);
    EXPECT_EQ(capLow, 16);
    EXPECT_EQ(capHigh, 16);
    EXPECT_EQ(triangles(gl.Feedback([&] { kyglCylinder(pts, 32, kColors, true, 1.0); })), 32);
}

TEST_F(GlSolids, ShellIsThickenedAlongItsNormal)
{
    kyPoint pts[8];
    Shell4Pts(pts, kyPoint(0, 0, 0), kyPoint(4, 0, 0), kyPoint(4, 4, 0), kyPoint(0, 4, 0), 0.0, 0.5, 0.5);
    // Corners pulled half way to the centre (2, 2), then 0.25 to either side of the plane.
    EXPECT_NEAR(std::fabs(pts[0].z - pts[4].z), 0.5, 1e-12);
    EXPECT_NEAR(pts[0].x, 1, 1e-12);
    EXPECT_NEAR(pts[2].y, 3, 1e-12);
}

struct GlSymbols : GlSolids {};

TEST_F(GlSymbols, FiveSupportChoices)
{
    const int space[6] = {0, 0, 0, 0, 0, 0};
    const kyPoint p(32, 32, 0);
    const double s = 12;
    auto draw = [&](const char* restraint) {
        return gl.Feedback([&] { kyglSupt(p, restraint, space, s, kColors, 1, 0, 1); });
    };
    // Fixed: the plate alone, its top face at the node.
    const auto fixed = draw("111111");
    EXPECT_EQ(triangles(fixed), 12);
    EXPECT_NEAR(bounds(fixed).hi.y, 32, 2e-3);
    EXPECT_NEAR(bounds(fixed).lo.y, 31, 2e-3);
    // Pin: four triangles down to a base s/2 below, and the plate under it.
    const auto pin = draw("111000");
    EXPECT_EQ(triangles(pin), 4 + 12);
    EXPECT_NEAR(bounds(pin).hi.y, 32, 2e-3);
    EXPECT_NEAR(bounds(pin).lo.y, 32 - 6 - 1, 2e-3);
    // Rollers add round shapes below the plate: they reach s/6 + s/12 lower.
    const auto cylinders = draw("011000");
    const auto balls = draw("010000");
    EXPECT_GT(triangles(cylinders), triangles(pin));
    EXPECT_GT(triangles(balls), triangles(pin));
    EXPECT_NEAR(bounds(cylinders).lo.y, 32 - 6 - 2 - 1, 0.05);
    EXPECT_NEAR(bounds(balls).lo.y, 32 - 6 - 2 - 1, 0.05);
    EXPECT_NEAR(bounds(cylinders).lo.z, -6, 2e-3); // rollers of length s along z
    EXPECT_NE(triangles(cylinders), triangles(balls));
    // Lines: for x only, a thin line P-E and its thick part; nothing drawn filled, lighting off.
    const auto line = draw("100000");
    EXPECT_EQ(triangles(line), 0);
    EXPECT_EQ(lines(line), 2);
    EXPECT_NEAR(bounds(line).lo.x, 32 - 12, 2e-3);
    EXPECT_NEAR(bounds(line).lo.y, 32, 2e-3);
    EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
    draw("111111");
    EXPECT_TRUE(glIsEnabled(GL_LIGHTING));
}

TEST_F(GlSymbols, OnlyTheUYSpringDrawsOneHelixBelowTheNode)
{
    kySpring spring(1);
    spring.K[1] = 500;
    const auto prims = gl.Feedback([&] { kyglSpring(spring, kyPoint(32, 32, 0), 10, 2); });
    EXPECT_EQ(lines(prims), 59);
    const Box b = bounds(prims);
    EXPECT_NEAR(b.hi.y, 32, 2e-3);
    EXPECT_NEAR(b.lo.y, 32 - 59 * 10.0 / 60, 2e-3);
    // A NaN stiffness is drawn too.
    spring.K[1] = 0;
    spring.K[5] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(lines(gl.Feedback([&] { kyglSpring(spring, kyPoint(32, 32, 0), 10, 2); })), 59);
}

TEST_F(GlSymbols, ReleaseDrawsABallAndTheReleasedRotationsBars)
{
    kyRels rel(1);
    rel.end1_Flag = "000011";
    const auto prims = gl.Feedback([&] { kyglRelease(rel, kyPoint(10, 30, 0), kyPoint(20, 30, 0), kGlobalAxes, 4); });
    // Member of length 10, size 4: 4 s > L, so the mark sits at a tenth, x = 11.
    EXPECT_EQ(lines(prims), 2);
    EXPECT_GT(triangles(prims), 0);
    const Box b = bounds(prims);
    EXPECT_NEAR((b.lo.x + b.hi.x) / 2, 11, 0.05);
    EXPECT_NEAR(b.hi.y, 32, 0.05); // the local y bar, s/2 above the mark
}

TEST_F(GlSymbols, LineForceOfFourDrawsFiveArrows)
{
    kyPoint t1, t2;
    const auto prims = gl.Feedback(
        [&] { kyglLnForce(t1, t2, kyPoint(10, 20, 0), kyPoint(50, 20, 0), kyPoint(0, -1, 0), 8, 16, 4, false); });
    EXPECT_EQ(lines(prims), 5 + 1);
    EXPECT_TRUE(near(t1, kyPoint(10, 28, 0), 1e-12));
    EXPECT_TRUE(near(t2, kyPoint(50, 36, 0), 1e-12));
    // With heads, each arrow adds four segments; a negative count draws only the tail line.
    EXPECT_EQ(lines(gl.Feedback([&] {
                  kyglLnForce(t1, t2, kyPoint(10, 20, 0), kyPoint(50, 20, 0), kyPoint(0, -1, 0), 8, 16, 4, true);
              })),
              5 * 5 + 1);
    EXPECT_EQ(lines(gl.Feedback([&] {
                  kyglLnForce(t1, t2, kyPoint(10, 20, 0), kyPoint(50, 20, 0), kyPoint(0, -1, 0), 8, 16, -1, true);
              })),
              1);
}

TEST_F(GlSymbols, AreaForceAndAxisCube)
{
    kyPoint tails[4];
    const auto area = gl.Feedback([&] {
        kyglAreaForce(tails, kyPoint(10, 10, 0), kyPoint(20, 10, 0), kyPoint(20, 20, 0), kyPoint(10, 20, 0),
                      kyPoint(0, 0, -1), 5, false);
    });
    EXPECT_EQ(lines(area), 4 + 4); // one arrow per corner and the loop through the tails
    EXPECT_TRUE(near(tails[2], kyPoint(20, 20, 5), 1e-12));

    kyFont2d* font = Font2dCreate("DejaVu Sans", 12, 0, 0);
    ASSERT_NE(font, nullptr);
    glPushMatrix();
    glTranslated(32, 32, 0);
    const auto cube = gl.Feedback([&] { kyglAxisCube(4, font); });
    glPopMatrix();
    EXPECT_EQ(lines(cube), 3);
    EXPECT_EQ(triangles(cube), 12);
    // Each axis name is a move and one character, placed at four half sizes along its axis.
    int bitmaps = 0;
    for (const kyFeedbackPrimitive& p : cube) {
        if (p.token == GL_BITMAP_TOKEN && bitmaps++ == 0) {
            EXPECT_TRUE(near(p.vertices[0], kyPoint(32 + 16, 32 - 4, -4), 1e-2));
        }
    }
    EXPECT_EQ(bitmaps, 6);
    Font2dDelete(font);
}
