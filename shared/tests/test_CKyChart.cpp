// The x-y chart drawn on a recording canvas: its divisions against the nice bounds of its data, the device
// points of series, marks and annotations worked out by hand from the rectangle, and its texts.
#include <gtest/gtest.h>

#include "shared/CKyChart.h"

namespace {

using Op = kyRecordingChartCanvas::Op;

const kyChartRect kRect{100, 50, 600, 450}; // 500 x 400
// The tests tell grid, series and marks apart by the address of the pen a recorded item carries,
// so each role needs its own pen object. The chart is handed pointers, so the pens and the font
// must outlive every chart.
const kyChartPen kGrid{0x808080, 1, false};
const kyChartPen kSeries{0xFF0000, 2, false};
const kyChartPen kMark{0x00FF00, 1, false};
const kyChartFont kFont{"Sans", 12, false, 0};

// Builds a chart with one series and stops short of Calculate, so that a test can still add marks,
// annotations or flags. Each test then calls Calculate before Draw, or before reading divisions
// and origins.
CKyChart chart(std::vector<kyPoint> points)
{
    CKyChart c(kRect);
    c.m_pGridPen = &kGrid;
    c.m_pLabelFont = c.m_pXTitleFont = c.m_pYTitleFont = &kFont;
    c.AddChannel(&kSeries, std::move(points));
    return c;
}

TEST(Chart, DivisionsAreBalancedBetweenTheAxes)
{
    // 0..25 gives 0 and 5 divisions of 5, -2..10 gives 2 and 10 of 1; 0..7 gives 0 and 7 of 1, -10..10 10 and 10.
    struct Case {
        const char* name;
        double x1, y0, y1;
        int xNeg, xPos;
        double xLow, xHigh;
        int yNeg, yPos;
    };
    // In the first case x has 5 divisions against 12 on y, so x doubles to 10 divisions of 2.5 and
    // keeps its range 0..25. In the second, halving leaves n / 2 + 1 on each side: 0 and 14 become
    // 1 and 8, 10 and 10 become 6 and 6. The extra division is why x then starts at -1.
    const Case cases[] = {
        {"0/5 beside 2/10 doubles", 25, -2, 10, 0, 10, 0, 25, 2, 10},
        {"0/7 beside 10/10 doubles to 14, then halves to 1/8; y, at 20, halves too", 7, -10, 10, 1, 8, -1, 8, 6, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CKyChart ch = chart({{0, c.y0, 0}, {c.x1, c.y1, 0}});
        ch.Calculate();
        EXPECT_EQ(ch.m_nXNegDivs, c.xNeg);
        EXPECT_EQ(ch.m_nXPosDivs, c.xPos);
        EXPECT_DOUBLE_EQ(ch.m_ptMin.x, c.xLow);
        EXPECT_DOUBLE_EQ(ch.m_ptMax.x, c.xHigh);
        EXPECT_EQ(ch.m_nYNegDivs, c.yNeg);
        EXPECT_EQ(ch.m_nYPosDivs, c.yPos);
        EXPECT_DOUBLE_EQ(ch.m_dXScale, 500.0 / (c.xHigh - c.xLow));
        // The origin counts whole-pixel divisions while the scale stays fractional. The second
        // case gives 100 + 1 * 55 = 155, although a division is 55.56 pixels wide.
        EXPECT_EQ(ch.m_nOriginX, 100 + c.xNeg * static_cast<int>(500.0 / (c.xNeg + c.xPos)));
    }
}

TEST(Chart, SeriesMarksAndAnnotationsShareTheirDevicePoints)
{
    CKyChart ch = chart({{0, -2, 0}, {10, 5, 0}, {25, 10, 0}});
    ch.AddMarkPoint(10, 5, &kMark);
    ch.AddAnno(10, 5, "A", kyTA_CENTER, 0x0000FF);
    ch.Calculate();
    // x: 20 pixels a unit from column 100; y: 400 / 12 a unit, 10 divisions of 33 pixels above zero.
    ASSERT_EQ(ch.m_nYDivPixels, 33);
    ASSERT_EQ(ch.m_nOriginY, 50 + 10 * 33);
    const int col = 100 + 10 * 20;
    // 380 - 166.67 truncates to row 213. Stepping by the 33 pixel divisions would give 215
    // instead, so points must use the exact scale.
    const int row = static_cast<int>(380 - 5 * 400.0 / 12);
    kyRecordingChartCanvas dc(12);
    ch.Draw(dc);

    const auto segments = dc.LinesWith(&kSeries);
    ASSERT_EQ(segments.size(), 2u);
    EXPECT_EQ(segments[0].x1, col);
    EXPECT_EQ(segments[0].y1, row);
    const kyRecordingChartCanvas::Item* circle = nullptr;
    for (const auto& i : dc.items)
        if (i.op == Op::Ellipse)
            circle = &i;
    ASSERT_NE(circle, nullptr);
    EXPECT_EQ(circle->pen, &kMark);
    EXPECT_EQ((circle->x0 + circle->x1) / 2, col);
    EXPECT_EQ((circle->y0 + circle->y1) / 2, row);
    const auto* anno = dc.FindText("A");
    ASSERT_NE(anno, nullptr);
    EXPECT_EQ(anno->x0, col);
    EXPECT_EQ(anno->y0, row + 6); // half a text line below the point
    EXPECT_EQ(anno->colour, 0x0000FFu);
    EXPECT_EQ(dc.colour, 0u); // restored
    EXPECT_EQ(dc.pen, nullptr);
    EXPECT_EQ(dc.font, nullptr);
}

TEST(Chart, PointsWithoutValueDrawTheirSegmentsToTheTop)
{
    const double no = kChartNoValue;
    CKyChart ch = chart({{0, 1, 0}, {5, no, 0}, {10, 2, 0}, {15, no, 0}, {20, no, 0}, {25, 3, 0}});
    ch.AddChannel(&kMark, {{3, 1, 0}}); // one point: nothing
    ch.Calculate();
    kyRecordingChartCanvas dc;
    ch.Draw(dc);
    const auto segments = dc.LinesWith(&kSeries);
    // Six points make five pairs. Only the pair 15 to 20 lacks a value at both ends and is
    // dropped, so segment 3 starts at x = 20.
    ASSERT_EQ(segments.size(), 4u); // none between the two points without value
    const int top = ch.Row(ch.m_ptMax.y);
    EXPECT_EQ(segments[0].x1, ch.Column(5));
    EXPECT_EQ(segments[0].y1, top);
    EXPECT_EQ(segments[1].y0, top);
    EXPECT_EQ(segments[2].y1, top);
    EXPECT_EQ(segments[3].y0, top);
    EXPECT_EQ(segments[3].x0, ch.Column(20));
    EXPECT_TRUE(dc.LinesWith(&kMark).empty());
    // The extremes come from the points that have a value, not from the rounded axis bounds or the
    // placeholder.
    EXPECT_STREQ(dc.FindText("max = ")->text.c_str(), "max = 3.000");
    EXPECT_STREQ(dc.FindText("min = ")->text.c_str(), "min = 1.000");

    CKyChart empty = chart({{0, no, 0}, {5, no, 0}});
    empty.Calculate();
    EXPECT_EQ(empty.m_nYNegDivs, 0);
    kyRecordingChartCanvas dc2;
    empty.Draw(dc2);
    EXPECT_TRUE(dc2.LinesWith(&kSeries).empty());
    // With no value at all the minimum falls back to zero, which is written in exponent form.
    EXPECT_STREQ(dc2.FindText("min = ")->text.c_str(), "min = 0.000e+00");
}

TEST(Chart, NegatedLabelsShowTheOppositeSign)
{
    CKyChart ch = chart({{0, -2, 0}, {10, 5, 0}, {25, 10, 0}});
    ch.m_bNegateYLabels = 1;
    ch.Calculate();
    kyRecordingChartCanvas dc(12);
    ch.Draw(dc);
    // The top line is y = 10, labelled at its left, half a line lower.
    const kyRecordingChartCanvas::Item* top = nullptr;
    for (const auto& i : dc.items)
        if (i.op == Op::Text && i.x0 == 100 - 4 && i.y0 == 50 + 6)
            top = &i;
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->text, "-10");
    EXPECT_EQ(top->align, kyTA_BOTTOM | kyTA_RIGHT);
    // Negation also swaps the extremes: data -2..10 reads as -10..2. Only the texts change, since
    // the line for y = 10 stays at the top.
    EXPECT_EQ(dc.FindText("min = ")->text, "min = -10.000");
    EXPECT_EQ(dc.FindText("max = ")->text, "max = 2.000");
}

TEST(Chart, NormalizedAnnotationSitsAtItsFractionOfTheRectangle)
{
    CKyChart ch = chart({{-300, 7, 0}, {1e4, -40, 0}});
    ch.AddAnnoNormalized(0.5, 0.5, "centre", kyTA_CENTER | kyTA_BOTTOM, 0x0000FF);
    ch.Calculate();
    kyRecordingChartCanvas dc;
    ch.Draw(dc);
    const auto* a = dc.FindText("centre");
    ASSERT_NE(a, nullptr);
    // 100 + 0.5 * 500 and 50 + 0.5 * 400; the lopsided data range has no influence.
    EXPECT_EQ(a->x0, 350);
    EXPECT_EQ(a->y0, 250);
    EXPECT_EQ(a->align, kyTA_CENTER | kyTA_BOTTOM);
    EXPECT_EQ(a->colour, 0x0000FFu);
}

TEST(Chart, TicksOnlyAtMidDivisionWithoutMinorTicks)
{
    for (const bool minor : {true, false}) {
        SCOPED_TRACE(minor);
        CKyChart ch = chart({{0, -2, 0}, {25, 10, 0}});
        ch.m_bShowMinMax = 0;
        ch.m_bMinorTicks = minor;
        ch.Calculate();
        kyRecordingChartCanvas dc;
        ch.Draw(dc);
        const int divisions = ch.m_nXNegDivs + ch.m_nXPosDivs + ch.m_nYNegDivs + ch.m_nYPosDivs;
        // An axis with n divisions on one side has n + 1 lines. With both sides in use the zero
        // line is counted once for each, hence the 2. Here 0/10 and 2/10 divisions give 22 + 1 + 2
        // = 25 lines.
        const int gridLines = divisions + (ch.m_nXNegDivs ? 2 : 1) + (ch.m_nYNegDivs ? 2 : 1);
        // Ticks are drawn with the grid pen too, so they are what remains after the grid lines are
        // taken off.
        const int ticks = static_cast<int>(dc.LinesWith(&kGrid).size()) - gridLines;
        // Each division has ticks along two edges: 22 * 2 * 10 = 440 with minor ticks, 44 without.
        EXPECT_EQ(ticks, divisions * 2 * (minor ? 10 : 1));
    }
}

} // namespace
