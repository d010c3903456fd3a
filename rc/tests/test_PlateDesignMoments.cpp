#include <gtest/gtest.h>

#include <cmath>

#include "rc/PlateDesignMoments.h"

// Design moments worked by hand from the Wood-Armer rules.
TEST(PlateDesignMoments, HandCases)
{
    struct Case {
        double Mx, My, Mxy;
        double botX, botY, topX, topY;
    };
    const Case cases[] = {
        {10, 4, 2, 12, 6, 0, 0},
        {10, 4, -2, 12, 6, 0, 0},
        {10, -4, 2, 11, 0, 0, -4.4},
        {-4, 10, 2, 0, 11, -4.4, 0},
        {0, 0, 3, 3, 3, -3, -3},
        {5, -2, 0, 5, 0, 0, -2},
        {-10, -8, 2, 0, 0, -12, -10},
        // -1 + 2^2 / 10 is still negative: no bottom steel at all.
        {-10, -1, 2, 0, 0, -12, -3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "(" << c.Mx << ", " << c.My << ", " << c.Mxy << ")");
        double mx = NAN, my = NAN;
        CalcPlateBotMu1(mx, my, c.Mx, c.My, c.Mxy);
        EXPECT_NEAR(mx, c.botX, 1e-12);
        EXPECT_NEAR(my, c.botY, 1e-12);
        CalcPlateTopMu1(mx, my, c.Mx, c.My, c.Mxy);
        EXPECT_NEAR(mx, c.topX, 1e-12);
        EXPECT_NEAR(my, c.topY, 1e-12);
    }
}

// Whatever the moments, the reinforcement moments are never less than the applied ones in any direction:
// (mx - Mx)(my - My) >= Mxy^2 with mx >= Mx, my >= My at the bottom, and the mirror at the top.
TEST(PlateDesignMoments, NoDirectionIsUnderReinforced)
{
    const double values[] = {-12.0, -5.0, -1.0, -0.25, 0.0, 0.5, 2.0, 7.0, 15.0};
    for (const double Mx : values)
        for (const double My : values)
            for (const double Mxy : values) {
                SCOPED_TRACE(testing::Message() << "(" << Mx << ", " << My << ", " << Mxy << ")");
                const double tol = 1e-12 * (1.0 + Mxy * Mxy);
                double mx, my;
                CalcPlateBotMu1(mx, my, Mx, My, Mxy);
                EXPECT_GE(mx, 0.0);
                EXPECT_GE(my, 0.0);
                EXPECT_GE(mx, Mx);
                EXPECT_GE(my, My);
                EXPECT_GE((mx - Mx) * (my - My), Mxy * Mxy - tol);
                CalcPlateTopMu1(mx, my, Mx, My, Mxy);
                EXPECT_LE(mx, 0.0);
                EXPECT_LE(my, 0.0);
                EXPECT_LE(mx, Mx);
                EXPECT_LE(my, My);
                EXPECT_GE((Mx - mx) * (My - my), Mxy * Mxy - tol);
            }
}
