// The geometry and choices behind the drawing routines, checked without a context.
#include <gtest/gtest.h>

#include <cmath>

#include "shared/gl/kyglContext.h"
#include "shared/gl/kyglFont.h"
#include "shared/gl/kyglGeometry.h"

namespace {

void expectPoint(const kyPoint& p, double x, double y, double z, double tol = 1e-9)
{
    EXPECT_NEAR(p.x, x, tol);
    EXPECT_NEAR(p.y, y, tol);
    EXPECT_NEAR(p.z, z, tol);
}

const kyPoint kGlobalAxes[3] = {kyPoint(1, 0, 0), kyPoint(0, 1, 0), kyPoint(0, 0, 1)};

} // namespace

TEST(GlGeometry, ShrinkKeepsTheFractionAboutTheCentroid)
{
    kyPoint sq[4] = {kyPoint(0, 0, 0), kyPoint(1, 0, 0), kyPoint(1, 1, 0), kyPoint(0, 1, 0)};
    kyglShrink(sq, 4, 0.5);
    expectPoint(sq[0], 0.25, 0.25, 0);
    expectPoint(sq[2], 0.75, 0.75, 0);
    // An uneven triangle shrinks about the plain average of its corners, (1, 1, 0).
    kyPoint tri[3] = {kyPoint(0, 0, 0), kyPoint(3, 0, 0), kyPoint(0, 3, 0)};
    kyglShrink(tri, 3, 0.0);
    for (const kyPoint& p : tri)
        expectPoint(p, 1, 1, 0);
    kyPoint same[2] = {kyPoint(0, 0, 0), kyPoint(5, 5, 5)};
    kyglShrink(same, 2, 1.0);
    expectPoint(same[1], 5, 5, 5);
}

TEST(GlGeometry, MemberSolidsCoverTheCentralFraction)
{
    // A rectangle 2 deep (local z) by 4 (local y) on a member of length 10 along x, drawn over 80 %.
    kyPoint pts[8];
    kyglRectBeamPts(pts, kyPoint(0, 0, 0), kyPoint(10, 0, 0), kGlobalAxes, 2, 4, 0.8);
    expectPoint(pts[0], 1, 2, 1);
    expectPoint(pts[2], 1, -2, -1);
    expectPoint(pts[4], 9, 2, 1);
    expectPoint(pts[6], 9, -2, -1);

    kyPoint wf[12];
    kyglWideFBeamPts(wf, kyPoint(0, 0, 0), kyPoint(0, 0, 6), kGlobalAxes, 2, 4, 1.0);
    // The web corners are the middles of the flange edges; the second end lies at the member's end.
    expectPoint(wf[4], 0, 2, 0);
    expectPoint(wf[5], 0, -2, 0);
    expectPoint(wf[10], 0, 2, 6);

    // A single angle: legs 3 along z and 2 along y with the heel at (-c, -d) = (-0.5, -0.25).
    kyPoint l[6];
    kyglLBeamPts(l, kyPoint(0, 0, 0), kyPoint(4, 0, 0), kGlobalAxes, 3, 2, 0.5, 0.25, 1.0);
    expectPoint(l[0], 0, -0.25, -0.5);
    expectPoint(l[1], 0, 1.75, -0.5);
    expectPoint(l[2], 0, -0.25, 2.5);
}

TEST(GlGeometry, RoundMemberIsASixteenSidedPrismOfItsRadius)
{
    kyPoint pts[32];
    kyglRoundBeamPts(pts, kyPoint(0, 0, 0), kyPoint(10, 0, 0), 0.5, 0.8);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(pts[i].x, 1.0, 1e-9);
        EXPECT_NEAR(pts[i + 16].x, 9.0, 1e-9);
        EXPECT_NEAR(std::hypot(pts[i].y, pts[i].z), 0.5, 1e-9);
        // Neighbours are 22.5 degrees apart: a chord of 2 r sin(11.25 deg).
        const kyPoint& next = pts[(i + 1) % 16];
        EXPECT_NEAR(calc_distance(pts[i], next), 2 * 0.5 * std::sin(3.141592654 / 16), 1e-6);
    }
}

TEST(GlGeometry, SupportChoice)
{
    const int space[6] = {0, 0, 0, 0, 0, 0};
    const int plane[6] = {0, 0, 1, 1, 1, 0}; // a frame in the X-Y plane
    struct Case {
        const char* restraint;
        const int* suppressed;
        kyglSupportKind kind;
    };
    const Case cases[] = {
        {"111111", space, kyglSupportKind::Fixed},
        {"111000", space, kyglSupportKind::Pin},
        {"011000", space, kyglSupportKind::RollerCylinders},
        {"010000", space, kyglSupportKind::RollerBalls},
        {"100000", space, kyglSupportKind::Lines},
        {"110000", plane, kyglSupportKind::Pin},
        {"110110", plane, kyglSupportKind::Pin},
        {"010000", plane, kyglSupportKind::RollerCylinders},
        {"110001", plane, kyglSupportKind::Lines}, // a held rotation about z is no pin
        {"111100", space, kyglSupportKind::Lines},
        {"111111", plane, kyglSupportKind::Fixed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.restraint);
        EXPECT_EQ(kyglChooseSupport(c.restraint, c.suppressed), c.kind);
    }
}

TEST(GlGeometry, SpringAndReleaseSymbols)
{
    const std::vector<kyPoint> helix = kyglHelixPts(6.0, 0.5);
    ASSERT_EQ(helix.size(), 60u);
    expectPoint(helix[0], 0.5, 0, 0);
    // 5.9 turns, ending at 59/60 of the length.
    EXPECT_NEAR(helix[59].z, 59 * 6.0 / 60, 1e-6);
    EXPECT_NEAR(std::hypot(helix[59].x, helix[59].y), 0.5, 1e-9);
    const std::vector<kyPoint> spiral = kyglSpiralPts(2.0);
    EXPECT_NEAR(std::hypot(spiral[59].x, spiral[59].y), 59 * 2.0 / 120, 1e-9);

    struct Case {
        double length, m1;
    };
    for (const Case c : {Case{10, 1.0}, Case{3, 0.3}, Case{4, 0.4}}) {
        SCOPED_TRACE(c.length);
        kyPoint m1, m2;
        kyglReleaseMarks(m1, m2, kyPoint(0, 0, 0), kyPoint(c.length, 0, 0), 1.0);
        expectPoint(m1, c.m1, 0, 0);
        expectPoint(m2, c.length - c.m1, 0, 0);
    }
}

TEST(GlGeometry, MomentArrowRunsHalfAroundItsAxis)
{
    kyPoint q[16];
    kyglMomentPts(q, kyPoint(1, 2, 3), kyPoint(1, 0, 0), 2.0);
    for (int i = 0; i < 16; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(q[i].x, 1.0, 1e-9); // in the plane normal to the axis
        EXPECT_NEAR(calc_distance(q[i], kyPoint(1, 2, 3)), 2.0, 1e-7);
    }
    // The start direction is -z local (+x global axis: local z is global z), so 180 degrees lands on +z.
    expectPoint(q[15], 1, 2, 5, 1e-6);
}

TEST(GlGeometry, ContourTexelsAndCoordinates)
{
    const std::vector<unsigned char> sixteen = kyglContourTexels(12, false);
    ASSERT_EQ(sixteen.size(), 48u);
    EXPECT_EQ(sixteen[0], 0);
    EXPECT_EQ(sixteen[2], 160);
    EXPECT_EQ(sixteen[45], 160); // entry 15 is (160, 0, 0)
    const std::vector<unsigned char> eight = kyglContourTexels(8, false);
    ASSERT_EQ(eight.size(), 24u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(eight[3 * i + k], sixteen[6 * i + k]);
    }
    const std::vector<unsigned char> grey = kyglContourTexels(16, true);
    EXPECT_EQ(grey[0], 226);
    EXPECT_EQ(grey[47], 16);

    EXPECT_DOUBLE_EQ(kyglContourCoord(10, 10, 0), 0.99);
    EXPECT_DOUBLE_EQ(kyglContourCoord(0, 10, 0), 0.0);
    EXPECT_DOUBLE_EQ(kyglContourCoord(2.5, 10, 0), 0.25);
    EXPECT_DOUBLE_EQ(kyglContourCoord(9.81, 10, 0), 0.99); // within 1 % of the top
    EXPECT_DOUBLE_EQ(kyglContourCoord(9.7, 10, 0), 0.97);
    EXPECT_DOUBLE_EQ(kyglContourCoord(3, 3, 3), 0.0); // a flat field, no division by zero
}

TEST(GlGeometry, ContourQuadDiagonal)
{
    struct Case {
        double v[4];
        bool bd;
    };
    const Case cases[] = {
        {{1, 5, 2, 3}, true},  {{5, 1, 5, 1}, false}, {{-7, 1, 2, 7}, false},
        {{1, 2, 3, -4}, true}, {{0, 0, 0, 0}, false}, {{1, 2, 9, 3}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.v[0] << " " << c.v[1] << " " << c.v[2] << " " << c.v[3]);
        EXPECT_EQ(kyglContourSplitsBD(c.v), c.bd);
    }
}

TEST(GlGeometry, LabelPlacement)
{
    struct Case {
        int flags, dx, dy;
    };
    // h = 16, w = 50.
    const Case cases[] = {
        {9, 4, -16},      {18, -25, 4},      {2, -25, -8},      {4, -50, -8},      {0x22, -25, 20},
        {0x42, -25, -20}, {0x102, -25, -36}, {0x202, -25, -52}, {0x402, -25, -68}, {0x18, -25, -16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        int dx = 0, dy = 0;
        kyglLabelShift(c.flags, 16, 50, dx, dy);
        EXPECT_EQ(dx, c.dx);
        EXPECT_EQ(dy, c.dy);
    }
    // Divisions truncate toward zero: h = 15 gives 3 and -18.
    int dx = 0, dy = 0;
    kyglLabelShift(0x41, 15, 7, dx, dy);
    EXPECT_EQ(dx, 3);
    EXPECT_EQ(dy, -18);
}

TEST(GlGeometry, ReadBackBytesBecomeBGRAWithTheBackgroundWhite)
{
    // Pixels as read: RGBA.
    unsigned char px[3][4] = {{0, 128, 255, 7}, {1, 128, 255, 9}, {10, 20, 30, 40}};
    kyglSwapToBGRA(&px[0][0], 3, true, 0x00FF8000); // blue 255, green 128, red 0
    const unsigned char expected[3][4] = {{255, 255, 255, 7}, {255, 128, 1, 9}, {30, 20, 10, 40}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(px[i][k], expected[i][k]);
    }
}

TEST(GlGeometry, DriverAndPixelFormat)
{
    EXPECT_EQ(kyglDriverText("llvmpipe (LLVM 15.0.6, 256 bits)", 3), "Generic (GEN).  Pixel Format = 3.");
    EXPECT_EQ(kyglDriverText("softpipe", 1), "Generic (GEN).  Pixel Format = 1.");
    EXPECT_EQ(kyglDriverText("AMD Radeon RX 6600 (radeonsi)", 7),
              "Installable Client Driver (ICD).  Pixel Format = 7.");

    EXPECT_FALSE(kyglWantedPixelFormat(-1).bSoftware);
    for (const int index : {0, 1, 5}) {
        SCOPED_TRACE(index);
        const kyglPixelFormat f = kyglWantedPixelFormat(index);
        EXPECT_TRUE(f.bSoftware);
        EXPECT_TRUE(f.bDoubleBuffer);
        EXPECT_EQ(f.depthBits, 16);
    }
    EXPECT_STREQ(kyglErrorText(GL_OUT_OF_MEMORY), "Out of memory!");
    EXPECT_EQ(kyglErrorText(GL_NO_ERROR), nullptr);
    EXPECT_EQ(kyglErrorText(0x506), nullptr);
}

TEST(GlGeometry, FontTextHelpers)
{
    EXPECT_TRUE(kyglIsSymbolFace("Symbol"));
    EXPECT_TRUE(kyglIsSymbolFace("sYMBOL"));
    EXPECT_FALSE(kyglIsSymbolFace("Symbols"));
    EXPECT_EQ(kyglDecodeUtf8("A\xC3\xA9\xE2\x82\xAC"), std::u32string(U"A\u00E9\u20AC"));
    // A stray byte stands for itself rather than ending the text.
    EXPECT_EQ(kyglDecodeUtf8("a\xE9z"), std::u32string(U"a\u00E9z"));
    EXPECT_EQ(kyglDecodeUtf8(nullptr), std::u32string());
}
