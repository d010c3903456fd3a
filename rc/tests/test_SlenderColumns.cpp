#include <gtest/gtest.h>

#include <cmath>

#include "rc/CkyRcSlenderCol.h"

// Alignment chart readings (the Jackson and Moreland charts of the ACI commentary) for equal joint ratios.
TEST(EffectiveLength, AlignmentChart)
{
    struct Case {
        double G;
        double braced, sway;
    };
    const Case cases[] = {
        {1.0, 0.77, 1.32},
        {10.0, 0.96, 3.01},
        {0.0, 0.50, 1.00}, // fixed ends: no root between the bounds, the closed forms give the exact values
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.G);
        EXPECT_NEAR(calc_braced_k(c.G, c.G), c.braced, 0.005);
        EXPECT_NEAR(calc_unbraced_k(c.G, c.G), c.sway, 0.005);
    }
    // The chart equations to the bisection's tolerance.
    EXPECT_NEAR(calc_braced_k(1, 1), 0.7743, 2e-4);
    EXPECT_NEAR(calc_unbraced_k(1, 1), 1.3173, 2e-4);
    EXPECT_NEAR(calc_unbraced_k(10, 10), 3.0105, 2e-4);
    // Unequal ends lie between the equal ones.
    const double k = calc_unbraced_k(1, 10);
    EXPECT_GT(k, 1.32);
    EXPECT_LT(k, 3.01);
}

TEST(SlenderColumn, BracedMagnifier)
{
    // 14 in square, Lu 16 ft, k 0.9, r 4.2 in, Pu 250 kips, end moments -10 and 60 kip-ft, EI = 0.4 Ec Ig / (1 + beta
    // d).
    CkyRcNonswaySlenderCol col;
    col.setLu(192);
    col.setPu(250);
    col.setMns({-10, 60});
    col.setK(0.9);
    col.setR(4.2);
    col.setH(14);
    col.setEI_Mode(1);
    col.setIg(2744);
    col.setEc(3120);
    col.setBetaD(0.6);
    double out[2];
    col.CalcMagnificationMoment(out);
    const double EI = 0.4 * 3120 * 2744 / 1.6;
    const double Pc = M_PI * M_PI * EI / std::pow(0.9 * 192, 2);
    const double Cm = 0.6 + 0.4 * (-10.0 / 60);
    const double delta = Cm / (1 - 250 / (0.75 * Pc));
    EXPECT_NEAR(col.getEI(), EI, 1e-6);
    EXPECT_NEAR(col.getPc(), Pc, 1e-6);
    EXPECT_NEAR(col.getCm(), Cm, 1e-12);
    EXPECT_NEAR(col.getMagnificationFactor(), delta, 1e-8);
    EXPECT_NEAR(col.getMmin(), (0.6 + 0.03 * 14) * 250 / 12, 1e-12);
    // (pi^2 is taken as 9.869604403666765.)
    EXPECT_NEAR(out[0], delta * 60, 1e-7);
    EXPECT_NEAR(out[1], -delta * col.getMmin(), 1e-7);
    EXPECT_NEAR(col.getSlenderness(), 41.14, 0.005);
    EXPECT_TRUE(test_slender_braced());

    // Pu past 0.75 Pc: the magnifier stands at 100.
    col.setPu(0.8 * Pc);
    EXPECT_EQ(col.CalcMagnificationFactor(), 100.0);
}

TEST(SlenderColumn, NonswayLimit)
{
    struct Case {
        const char* what;
        double M1, M2;
        double limit;
    };
    const Case cases[] = {
        {"no end moments", 0, 0, 22},
        {"single curvature", 60, 60, 22},
        {"one end free of moment", 0, 60, 34},
        {"double curvature, capped", -60, 60, 40},
        {"double curvature at the cap", -30, 60, 40},
        {"double curvature below the cap", -15, 60, 37},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CkyRcNonswaySlenderCol col;
        col.setMns({c.M1, c.M2});
        col.setR(1.0);
        col.setLu(c.limit - 0.01);
        EXPECT_FALSE(col.bIsSlender());
        col.setLu(c.limit);
        EXPECT_TRUE(col.bIsSlender());
    }
    CkyRcSwaySlenderCol sway;
    sway.setR(1.0);
    sway.setLu(21.99);
    EXPECT_FALSE(sway.bIsSlender());
    sway.setLu(22);
    EXPECT_TRUE(sway.bIsSlender());
}

TEST(SlenderColumn, SwayMagnifier)
{
    EXPECT_TRUE(test_slender_unbraced());
    CkyRcSwaySlenderCol col;
    col.setLu(117);
    col.setPu(36.43);
    col.setMns({0, 50.4});
    col.setMs({0, 22.42});
    col.setK(2.2);
    col.setR(3.0);
    col.setbMmin(false);
    col.setEI_Mode(1);
    col.setIg(1000);
    col.setEc(3000);
    col.setAg(120);
    col.setFc(2.8);
    col.setSumPu(168);
    col.setSumPc(675.02);
    double out[2];
    col.CalcMagnificationMoment(out);
    const double delta = 1 / (1 - 168 / (0.75 * 675.02));
    EXPECT_NEAR(col.getMagnificationFactor(), delta, 1e-12);
    EXPECT_NEAR(out[1], 50.4 + delta * 22.42, 1e-9);

    // A column slender past 35 / sqrt(Pu / (f'c Ag)) = 35 / sqrt(0.5) = 49.5 is magnified again as braced.
    col.setPu(168);
    col.setLu(3.0 * 60);
    col.setK_Nonsway(1.0);
    col.setbMmin(true);
    col.setH(12);
    col.CalcMagnificationMoment(out);
    const double EI = 0.4 * 3000 * 1000;
    const double Pc = M_PI * M_PI * EI / (180.0 * 180.0);
    const double M2 = 50.4 + col.getMagnificationFactor() * 22.42;
    const double deltaNs = std::max(0.6 / (1 - 168 / (0.75 * Pc)), 1.0); // Cm = 0.6: M1 = 0
    EXPECT_NEAR(col.getPc(), Pc, 1e-6);
    EXPECT_NEAR(col.getNonswayMagnificationFactor(), deltaNs, 1e-8);
    EXPECT_NEAR(out[0], deltaNs * M2, 1e-6);
}
