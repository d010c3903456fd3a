#include <gtest/gtest.h>

#include <cmath>

#include "rc/CRcShear.h"
#include "rc/tests/RcTestBars.h"

namespace {

class Shear : public testing::Test {
protected:
    // 12 x 24 in, d = 20 in, f'c 4 ksi, two legs of #4 (0.2 sq in) at 60 ksi.
    CRcShear Section(double V, double N, double fc = 4.0)
    {
        CConcrete concrete(kAci318_14);
        concrete.SetBarDatabase(&m_db);
        concrete.SetFc(fc);
        CRcShear shear(concrete);
        shear.SetStirrup(kBar4, 2, 60.0);
        shear.SetDimension(12, 20);
        shear.SetAgross(288);
        shear.SetForces(V, N);
        return shear;
    }

    kyBarDatabase m_db = UsBars();
};

// phi Vc = 0.75 x 2 sqrt(f'c) bw d for no axial force.
double PhiVc(double fc, double factor = 1.0)
{
    return 0.75 * 2 * factor * std::sqrt(fc * 1000) * 12 * 20 / 1000;
}

} // namespace

TEST_F(Shear, StirrupSpacingAndItsLimits)
{
    struct Case {
        const char* what;
        double V, N;
        double spacing;
        double phiVc;
        int flag;
    };
    const double s = PhiVc(4.0) / 1.5; // sqrt(f'c) bw d, kips
    const Case cases[] = {
        // Required 0.4 x 0.75 x 60 x 20 / (40 - 22.77) = 20.9 in; d/2 = 10 in governs.
        {"d/2 governs", 40, 0, 10.0, 22.77, 0},
        {"under half of phi Vc", 10, 0, 0.0, 22.77, kRcNoShearSteelNeeded},
        {"beyond 8 sqrt(f'c) bw d", 120, 0, -1.0, 22.77, kRcShearSectionTooSmall},
        {"strength governs", 65, 0, 0.4 * 0.75 * 60 * 20 / (65 - PhiVc(4.0)), 22.77, 0},
        // Past phi 4 sqrt(f'c) bw d the limit halves to d/4 = 5 in, under the 7.4 in of strength.
        {"d/4 past 4 sqrt(f'c) bw d", PhiVc(4.0) + 3.2 * s, 0, 5.0, 22.77, 0},
        // Tension: Vc = 2 (1 + Nu / 500 Ag) sqrt(f'c) bw d.
        {"axial tension", 40, -20, 10.0, 19.61, 0},
        {"axial compression", 40, 100, 10.0, PhiVc(4.0, 1 + 100000.0 / (2000 * 288)), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CRcShear shear = Section(c.V, c.N);
        double phiVc = 0.0;
        EXPECT_NEAR(shear.CalcStirrupSpacing(phiVc), c.spacing, 1e-9);
        EXPECT_NEAR(phiVc, c.phiVc, 0.005);
        EXPECT_EQ(shear.GetDesignFlag(), c.flag);
    }
}

TEST_F(Shear, StrengthAndSizeRules)
{
    double a = 0, b = 0;
    CRcShear strong = Section(40, 0, 12.0);
    CRcShear capped = Section(40, 0, 10.0);
    strong.CalcStirrupSpacing(a);
    capped.CalcStirrupSpacing(b);
    EXPECT_NEAR(a, b, 1e-12); // sqrt(f'c) is not taken past 100 psi

    CRcShear ignored = Section(40, 100);
    ignored.SetIgnoreCompression(1);
    ignored.CalcStirrupSpacing(a);
    EXPECT_NEAR(a, PhiVc(4.0), 1e-9);

    CRcShear tension = Section(40, -400); // the concrete carries nothing in strong tension
    tension.CalcStirrupSpacing(a);
    EXPECT_EQ(a, 0.0);

    CRcShear strongBar = Section(40, 0);
    strongBar.SetStirrup(kBar4, 2, 75.0);
    strongBar.CalcStirrupSpacing(a);
    EXPECT_EQ(strongBar.GetFys(), 60.0);

    for (int size : {-1, 9}) {
        SCOPED_TRACE(size);
        CRcShear bad = Section(40, 0);
        bad.SetStirrup(size, 2, 60);
        EXPECT_EQ(bad.CalcStirrupSpacing(a), -1.0);
        EXPECT_EQ(bad.GetDesignFlag(), kRcInvalidStirrupSize);
    }
}

TEST(ColumnTies, TieAndSpiralSpacing)
{
    EXPECT_EQ(CRcShear::GetColumnMinimumTieSpacing(12, 16, 1.0, 0.375), 12.0);
    EXPECT_EQ(CRcShear::GetColumnMinimumTieSpacing(24, 24, 1.0, 0.375), 16.0);
    EXPECT_EQ(CRcShear::GetColumnMinimumTieSpacing(24, 24, 1.27, 0.375), 18.0);

    // rho_s = 0.45 (Ag / Ach - 1) f'c / fy = pi dsp^2 / (Dc s): a 20 in column, 17 in core, 3/8 in spiral.
    EXPECT_NEAR(CRcShear::GetSprialSpacing(0.375, 20, 1.5, 4, 60), 2.255, 0.0005);
    // A big core needs little spiral: the pitch stops at 3 in clear.
    EXPECT_NEAR(CRcShear::GetSprialSpacing(0.5, 48, 1.5, 4, 60), 3.5, 1e-12);
    // A small core of strong concrete would need turns closer than 1 in clear: no spiral of this bar will do.
    EXPECT_EQ(CRcShear::GetSprialSpacing(0.375, 12, 1.5, 8, 60), -1.0);
}
