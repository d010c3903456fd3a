// The plot-scale slider's factor and the deflected curve of a member: the shares of the member result
// drawing that the load lists and the member solids also use.
#include <gtest/gtest.h>

#include <cmath>

#include "app/view/kyMemberDiagram.h"

namespace {

kyVMD station(double position, double dy, double dz)
{
    kyVMD s;
    s.position = position;
    s.Dy = dy;
    s.Dz = dz;
    return s;
}

// A member along global X from the origin, 10 long, drawn where it stands: local y is global +Y and local
// z global +Z (z = x cross global Y, y = z cross x).
kyDeflectedCurveInput along_x(int kind, double scale)
{
    kyDeflectedCurveInput in;
    in.undeformed[0] = in.displayed[0] = kyPoint(0, 0, 0);
    in.undeformed[1] = in.displayed[1] = kyPoint(10, 0, 0);
    in.kind = kind;
    in.scale = scale;
    return in;
}

void expect_point(const kyPoint& a, const kyPoint& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-12);
    EXPECT_NEAR(a.y, b.y, 1e-12);
    EXPECT_NEAR(a.z, b.z, 1e-12);
}

TEST(MemberDiagram, PlotScaleFactorOfTheSlider)
{
    struct Case {
        int slider;
        double factor;
    };
    // The left half rises 0.0198 a step from 0.1, the middle is exactly 1, the right half rises 0.18 a
    // step to 10; outside the slider the nearer end.
    const Case cases[] = {{0, 0.1}, {49, 1.0702}, {50, 1.0}, {51, 1.18}, {100, 10.0}, {-5, 0.1}, {250, 10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slider);
        EXPECT_NEAR(PlotScaleFactor(c.slider), c.factor, 1e-12);
    }
    EXPECT_EQ(PlotScaleFactor(50), 1.0);
}

TEST(MemberDiagram, EachKindOffsetsTheStationAlongItsLocalAxis)
{
    struct Case {
        int kind;
        kyPoint at;     // the station point for Dy = 3, Dz = 4, scale 2, at mid-length
        double largest; // the value reported
    };
    const Case cases[] = {
        {1, kyPoint(5, 6, 8), 5.0}, // the resultant: 5 x scale off the chord
        {2, kyPoint(5, 6, 0), 3.0}, // Dy along local y
        {3, kyPoint(5, 0, 8), 4.0}, // Dz along local z
        {0, kyPoint(5, 6, 8), 5.0}, // any other kind is the resultant
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::vector<kyVMD> st = {station(0, 0, 0), station(0.5, 3, 4), station(1, 0, 0)};
        const kyDeflectedCurve d = ComputeDeflectedMemberCurve(along_x(c.kind, 2.0), st);
        ASSERT_EQ(d.points.size(), 5u);
        expect_point(d.points[0], kyPoint(0, 0, 0));
        expect_point(d.points[2], c.at);
        expect_point(d.points[4], kyPoint(10, 0, 0));
        EXPECT_EQ(d.positions, (std::vector<double>{0, 0, 0.5, 1, 1}));
        EXPECT_EQ(d.maxIndex, 2);
        EXPECT_NEAR(d.maxValue, c.largest, 1e-12);
        EXPECT_NEAR(calc_distance(d.points[2], d.points[0], d.points[4]), 2.0 * c.largest, 1e-12);
    }
}

TEST(MemberDiagram, TheCurveStartsAtTheDisplayedEndsWithAxesOfTheUndeformedMember)
{
    // A vertical member (local z is then global Z by the rule for members along Y) drawn shifted by a
    // sway of 1 in X: the offsets are along the undeformed local y (global -X), from the displayed chord.
    kyDeflectedCurveInput in;
    in.undeformed[0] = kyPoint(0, 0, 0);
    in.undeformed[1] = kyPoint(0, 10, 0);
    in.displayed[0] = kyPoint(0, 0, 0);
    in.displayed[1] = kyPoint(1, 10, 0);
    in.kind = 2;
    in.scale = 1.0;
    const kyDeflectedCurve d = ComputeDeflectedMemberCurve(in, {station(0.5, 2, 0)});
    expect_point(d.direction, kyPoint(-1, 0, 0));
    expect_point(d.points[1], kyPoint(0.5 - 2, 5, 0));
}

TEST(MemberDiagram, TheLargestDeflectionKeepsTheFirstOfEqualMagnitudesAndItsSign)
{
    const std::vector<kyVMD> st = {station(0, 0, 0), station(0.25, 0, -2), station(0.5, 0, 2), station(1, 0, 0)};
    const kyDeflectedCurve z = ComputeDeflectedMemberCurve(along_x(3, 1.0), st);
    EXPECT_EQ(z.maxIndex, 2);
    EXPECT_EQ(z.maxValue, -2.0);
    // No station beyond the first: the first end's slot.
    const kyDeflectedCurve flat = ComputeDeflectedMemberCurve(along_x(1, 1.0), {station(0, 0, 0), station(1, 0, 0)});
    EXPECT_EQ(flat.maxIndex, 0);
    EXPECT_EQ(flat.maxValue, 0.0);
    // A member without stations is its chord.
    const kyDeflectedCurve bare = ComputeDeflectedMemberCurve(along_x(1, 1.0), {});
    ASSERT_EQ(bare.points.size(), 2u);
    EXPECT_EQ(bare.firstShrink, 0);
    EXPECT_EQ(bare.lastShrink, 1);
}

TEST(MemberDiagram, ShrinkIndexesKeepTheCentralPartOfTheCurve)
{
    std::vector<kyVMD> st;
    for (int i = 0; i <= 10; ++i)
        st.push_back(station(i / 10.0, 0, 0));
    // Positions 0, 0, 0.1, ..., 1, 1 (indexes 0..12).
    struct Case {
        double shrink;
        int first, last;
    };
    const Case cases[] = {
        {1.0, 0, 12}, // nothing cut
        {0.8, 1, 11}, // below 0.1: indexes 0 and 1; above 0.9: indexes 11 and 12 (the first of those)
        {0.5, 3, 9},  // below 0.25: up to 0.2 (index 3); above 0.75: from 0.8 (index 9)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shrink);
        kyDeflectedCurveInput in = along_x(1, 1.0);
        in.shrink = c.shrink;
        const kyDeflectedCurve d = ComputeDeflectedMemberCurve(in, st);
        EXPECT_EQ(d.firstShrink, c.first);
        EXPECT_EQ(d.lastShrink, c.last);
    }
}

} // namespace
