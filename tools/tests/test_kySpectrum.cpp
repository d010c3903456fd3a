/*
 * Checks that spectrum points order by period and that a spectrum copies deeply and moves its
 * contents out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "tools/kySpectrum.h"

TEST(SpectrumRecords, PointsSortByPeriod)
{
    // The periods start out of order, and each has a distinct acceleration, so a sort that
    // separated the pairs would show.
    std::vector<kySpectrumDataPoint> points{{1.0, 0.3}, {0.2, 1.0}, {0.5, 0.8}};
    std::sort(points.begin(), points.end());
    EXPECT_EQ(points[0].period, 0.2);
    EXPECT_EQ(points[1].period, 0.5);
    EXPECT_EQ(points[2].period, 1.0);
    EXPECT_EQ(points[0].acceleration, 1.0); // pairs stay together
    EXPECT_EQ(points[2].acceleration, 0.3);
}

TEST(SpectrumRecords, DefaultCopyAndMove)
{
    kySpectrum s;
    EXPECT_TRUE(s.label.empty());
    EXPECT_EQ(s.generated, 0);
    EXPECT_TRUE(s.points.empty());

    s.label = "Site class D";
    s.generated = 1;
    s.points = {{0.0, 0.4}, {0.2, 1.0}};
    kySpectrum copy = s;
    // Editing the copy must not reach the source, whose point keeps 1.0.
    copy.points[1].acceleration = 0.9;
    EXPECT_EQ(s.points[1].acceleration, 1.0);
    EXPECT_EQ(copy.generated, 1);

    kySpectrum target;
    target = std::move(s);
    EXPECT_EQ(target.label, "Site class D");
    EXPECT_EQ(target.points.size(), 2u);
    // The point storage went to the target, leaving none behind.
    EXPECT_TRUE(s.points.empty());
}
