#include <gtest/gtest.h>

#include <cmath>

#include "rc/CConcRectBeam.h"

namespace {

// phi Mn in kip-ft of a singly reinforced block: the steel force at its arm to the block's centre.
double SinglyMoment(double As, double fy, double d, double a)
{
    return 0.9 * As * fy * (d - a / 2) / 12;
}

CConcRectBeam Beam(double b, double d, double dPrime, int code = kAci318_14)
{
    CConcRectBeam beam(code);
    beam.SetFc(4.0);
    beam.SetFy(60.0);
    beam.SetDim(b, d, dPrime);
    return beam;
}

} // namespace

TEST(RectBeam, SinglyReinforcedMeetsTheMoment)
{
    struct Case {
        const char* what;
        double b, d, Mu;
        double As; // published or worked by hand
    };
    const Case cases[] = {
        {"12 x 20 in, 100 kip-ft", 12, 20, 100, 1.160},
        // Notes on ACI 318-11, example 7.1: 10 in wide, d = 13.5 in.
        {"10 in, d 13.5 in, 123 kip-ft", 10, 13.5, 123, 2.41},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CConcRectBeam beam = Beam(c.b, c.d, 2.5);
        double As = 0, AsPrime = 0, a = 0;
        ASSERT_TRUE(beam.CalcAs(As, AsPrime, a, c.Mu, 0.0, false));
        EXPECT_NEAR(As, c.As, 0.015);
        EXPECT_EQ(AsPrime, 0.0);
        // Equilibrium of the block and the steel, and the moment it gives.
        EXPECT_NEAR(a, As * 60 / (0.85 * 4 * c.b), 1e-12);
        EXPECT_NEAR(SinglyMoment(As, 60, c.d, a), c.Mu, 1e-9);
        EXPECT_EQ(beam.GetDesignFlag(), 0);
    }
    CConcRectBeam beam = Beam(12, 20, 2.5);
    double As = 0, AsPrime = 0, a = 0;
    beam.CalcAs(As, AsPrime, a, 100, 0, false);
    EXPECT_NEAR(a, 1.71, 0.005);
    EXPECT_NEAR(beam.GetRhoMin(), 200.0 / 60000, 1e-15);
}

TEST(RectBeam, MinimumSteelAndMomentsWithoutSteel)
{
    // rho min = max(3 sqrt(f'c) / fy, 200 / fy) = 0.00333: 0.80 sq in on 12 x 20 in.
    struct Case {
        const char* what;
        double Mu;
        bool minimum;
        bool ok;
        double As;
        int flag;
    };
    const Case cases[] = {
        {"no moment", 0, true, true, 0.80, kRcMinimumSteel},
        {"small moment", 20, true, true, 0.80, kRcMinimumSteel},
        {"negative moment", -50, true, true, 0.80, kRcMinimumSteel},
        {"negative moment, no minimum", -50, false, true, 0.0, 0},
        {"small moment, no minimum", 20, false, true, -1.0 /* not checked */, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CConcRectBeam beam = Beam(12, 20, 2.5);
        beam.SetCalcMinAs(c.minimum);
        double As = 7, AsPrime = 7, a = 7;
        EXPECT_EQ(beam.CalcAs(As, AsPrime, a, c.Mu, 0.0, false), c.ok);
        if (c.As >= 0) {
            EXPECT_NEAR(As, c.As, 1e-12);
            EXPECT_NEAR(a, As * 60 / (0.85 * 4 * 12), 1e-12);
        } else {
            EXPECT_LT(As, 0.80);
            EXPECT_GT(As, 0.0);
        }
        EXPECT_EQ(AsPrime, 0.0);
        EXPECT_EQ(beam.GetDesignFlag(), c.flag);
    }
    // The minimum measured on a narrower web.
    CConcRectBeam beam = Beam(48, 20, 2.5);
    double As = 0, AsPrime = 0, a = 0;
    ASSERT_TRUE(beam.CalcAs(As, AsPrime, a, 0, 12, false));
    EXPECT_NEAR(As, 0.80, 1e-12);

    // No moment and no minimum: nothing to design, nothing written.
    CConcRectBeam none = Beam(12, 20, 2.5);
    none.SetCalcMinAs(false);
    As = AsPrime = a = 7;
    EXPECT_FALSE(none.CalcAs(As, AsPrime, a, 0.0, 0.0, false));
    EXPECT_EQ(As, 7.0);
    EXPECT_EQ(a, 7.0);
}

TEST(RectBeam, CompressionSteelPastTheTensionControlledLimit)
{
    // 12 x 20 in, d' = 2.5 in, 400 kip-ft: at c = 0.375 d = 7.5 in the block is 6.375 in deep and the
    // compression steel is at (1 - 2.5 / 7.5) 0.003 Es = 58 ksi.
    CConcRectBeam beam = Beam(12, 20, 2.5);
    double As = 0, AsPrime = 0, a = 0;
    ASSERT_TRUE(beam.CalcAs(As, AsPrime, a, 400, 0, false));
    const double c = 7.5, block = 0.85 * c, fsPrime = 58.0;
    EXPECT_NEAR(a, block, 1e-12);
    const double Cc = 0.85 * 4 * 12 * block;
    // Equilibrium: As fy = Cc + As' f's; the moment about the tension steel gives phi Mn = Mu.
    EXPECT_NEAR(As * 60, Cc + AsPrime * fsPrime, 1e-9);
    EXPECT_NEAR(0.9 * (Cc * (20 - block / 2) + AsPrime * fsPrime * (20 - 2.5)) / 12, 400, 1e-9);
    EXPECT_NEAR(AsPrime, 0.946, 0.001);
    EXPECT_NEAR(As, 5.250, 0.001);

    struct Fail {
        const char* what;
        double dPrime, Mu;
        bool singly;
    };
    const Fail fails[] = {
        {"compression steel at 0.4 d", 8.0, 400, false},
        {"singly reinforced only", 2.5, 400, true},
        {"more compression steel than half the tension steel", 2.5, 700, false},
    };
    for (const Fail& f : fails) {
        SCOPED_TRACE(f.what);
        CConcRectBeam failing = Beam(12, 20, f.dPrime);
        EXPECT_FALSE(failing.CalcAs(As, AsPrime, a, f.Mu, 0, f.singly));
        EXPECT_EQ(As, -1.0);
        EXPECT_EQ(AsPrime, -1.0);
        EXPECT_EQ(failing.GetDesignFlag(), kRcNoDesign);
    }
    for (int code : {int(kAci318_99), 6}) {
        SCOPED_TRACE(code);
        CConcRectBeam old = Beam(12, 20, 2.5, code);
        EXPECT_FALSE(old.CalcAs(As, AsPrime, a, 100, 0, false));
        EXPECT_EQ(As, -1.0);
        EXPECT_EQ(AsPrime, -1.0);
        EXPECT_EQ(old.GetDesignFlag(), 0);
    }
}

TEST(TeeBeam, FlangeAndWebShareTheCompression)
{
    auto tee = [](double bf, double hf) {
        CConcTeeBeam beam(kAci318_14);
        beam.SetFc(4.0);
        beam.SetFy(60.0);
        beam.SetDim(bf, hf, 12, 20, 2.5);
        return beam;
    };
    // A block within the flange: the rectangle of the flange width, minimum steel on the web.
    CConcTeeBeam wide = tee(48, 4);
    double As = 0, a = 0;
    ASSERT_TRUE(wide.CalcAs(As, a, 400));
    EXPECT_LE(a, 4.0);
    EXPECT_NEAR(a, As * 60 / (0.85 * 4 * 48), 1e-12);
    EXPECT_NEAR(SinglyMoment(As, 60, 20, a), 400, 1e-9);
    ASSERT_TRUE(wide.CalcAs(As, a, 0));
    EXPECT_NEAR(As, 0.80, 1e-12);
    EXPECT_EQ(wide.GetDesignFlag(), kRcMinimumSteel);

    // 30 in flange 3 in thick, 550 kip-ft: the block goes 5.6 in into the web.
    CConcTeeBeam deep = tee(30, 3);
    ASSERT_TRUE(deep.CalcAs(As, a, 550));
    EXPECT_GT(a, 3.0);
    const double Cf = 0.85 * 4 * (30 - 12) * 3, Cw = 0.85 * 4 * 12 * a;
    EXPECT_NEAR(As * 60, Cf + Cw, 1e-9);
    EXPECT_NEAR(0.9 * (Cf * (20 - 1.5) + Cw * (20 - a / 2)) / 12, 550, 1e-9);
    EXPECT_NEAR(As, 6.876, 0.001);

    // Too much for the web singly reinforced; and no moment without the minimum rule.
    CConcTeeBeam over = tee(30, 3);
    EXPECT_FALSE(over.CalcAs(As, a, 700));
    EXPECT_EQ(As, -1.0);
    EXPECT_EQ(over.GetDesignFlag(), kRcNoDesign);
    CConcTeeBeam none = tee(30, 3);
    none.SetCalcMinAs(false);
    EXPECT_FALSE(none.CalcAs(As, a, 0));
    EXPECT_EQ(As, -1.0);
    ASSERT_TRUE(none.CalcAs(As, a, -80));
    EXPECT_EQ(As, 0.0);
}
