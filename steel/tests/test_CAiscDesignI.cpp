#include <cmath>
#include <limits>

#include "steel/CAiscDesignI.h"
#include "steel/tests/kySteelTesting.h"

using SteelI = SteelTest;

// AISC Manual (14th ed.) Table 3-2 and design examples F.1-1A to F.1-3A: W18x50, Fy = 50 ksi.
TEST_F(SteelI, W18x50FlexureAndShearAgainstTheManual)
{
    auto d = make("W18X50");
    ASSERT_TRUE(d);
    auto* i = dynamic_cast<CAiscDesignI*>(d.get());
    ASSERT_NE(i, nullptr);
    const kySect_AISC& s = d->GetSectionRecord();
    double Lp = 0, Lr = 0;
    i->GetLateralLimits(Lp, Lr, s.ry, 50, s.J, s.Iy, s.Cw, s.h0, s.Sx, s.rts);
    EXPECT_TRUE(Near3(Lp / 12, 5.83));
    EXPECT_TRUE(Near3(Lr / 12, 16.9));

    struct Case {
        const char* name;
        double Lb, Cb, phiMn;
    };
    const Case cases[] = {
        {"continuously braced: plastic moment", 0, 1.0, 379},
        {"braced at third points of 35 ft", 35.0 / 3 * 12, 1.01, 305},
        {"braced at mid-span of 35 ft: elastic buckling", 17.5 * 12, 1.30, 288},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d->SetLoads(0, 200, 0, 1, 1, 50, 0);
        d->SetLateralTorsionalProperty(c.Cb, c.Lb);
        EXPECT_EQ(d->Calculate(), 1);
        EXPECT_TRUE(Near3(d->GetPhiMnx(), c.phiMn));
        EXPECT_TRUE(Near3(d->GetPhiVnx(), 192));
        EXPECT_NEAR(d->GetVxRatio(), 50 / d->GetPhiVnx(), 1e-12);
        EXPECT_NEAR(d->GetInteractionRatio(), 200 / d->GetPhiMnx(), 1e-12); // no axial force: H1-1b
    }
}

// Manual Table 4-1: W14x132, Fy = 50 ksi, KL = 30 ft.
TEST_F(SteelI, W14x132ColumnAgainstTheManual)
{
    auto d = make("W14X132");
    ASSERT_TRUE(d);
    d->SetColumnSlenderness(1, 1, 360, 360);
    d->SetLoads(500, 0, 0, 1, 1, 0, 0);
    d->Calculate();
    EXPECT_TRUE(Near3(d->GetPhiPn(), 893));
    EXPECT_EQ(d->GetErrorCode(), 0);
}

// Design example H.1A: W14x99, Fy = 50 ksi, KL = Lb = 14 ft, second-order forces given.
TEST_F(SteelI, W14x99BeamColumnAgainstDesignExampleH1A)
{
    auto d = make("w14x99");
    ASSERT_TRUE(d);
    d->SetGeneralParameters(true, false);
    d->SetColumnSlenderness(1, 1, 168, 168);
    d->SetLateralTorsionalProperty(1.0, 168);
    d->SetLoads(400, 250, 80, 1, 1, 0, 0);
    d->Calculate();
    EXPECT_TRUE(Near3(d->GetPhiPn(), 1130));
    EXPECT_TRUE(Near3(d->GetPhiMnx(), 642));
    EXPECT_TRUE(Near3(d->GetPhiMny(), 311));
    EXPECT_NEAR(d->GetInteractionRatio(), 0.929, 0.002);
    EXPECT_EQ(d->GetB1x(), 1.0);

    // In tension the same forces meet the yield strength with the moments as given (H1-1a, 0.9 Fy Ag).
    d->SetLoads(-400, 250, 80, 1, 1, 0, 0);
    d->Calculate();
    const double phiPn = 0.9 * 50 * d->GetSectionRecord().A;
    EXPECT_DOUBLE_EQ(d->GetPhiPn(), phiPn);
    EXPECT_NEAR(d->GetInteractionRatio(), 400 / phiPn + 8.0 / 9 * (250 / d->GetPhiMnx() + 80 / d->GetPhiMny()), 1e-9);
}

TEST_F(SteelI, MomentMagnifierAndStiffnessReduction)
{
    auto d = make("W14X99");
    ASSERT_TRUE(d);
    const double A = d->GetSectionRecord().A, Py = 50 * A;
    const std::pair<double, double> taus[] = {{0.75, 0.75}, {0.5, 1.0}, {0.2, 1.0}, {-0.3, 1.0}, {1.2, 1.0}};
    for (const auto& [r, tau] : taus) {
        d->SetLoads(r * Py, 0, 0, 1, 1, 0, 0);
        EXPECT_DOUBLE_EQ(d->GetTau_b(A, 50), tau) << r;
    }
    d->SetGeneralParameters(false, true);
    d->SetLoads(0.75 * Py, 0, 0, 1, 1, 0, 0);
    EXPECT_EQ(d->GetTau_b(A, 50), 1.0);

    // B1 = Cm / (1 - Pr / Pe1) with Pe1 = pi^2 E I / L^2 (effective length method).
    const double I = d->GetSectionRecord().Ix, L = 14 * 12.0;
    const double Pe1 = 3.14159265 * 3.14159265 * 29000 * I / (L * L);
    EXPECT_NEAR(d->GetB1(0.85, 0.5 * Pe1, 29000, I, 1, L, 1), 1.7, 1e-12);
    EXPECT_EQ(d->GetB1(0.6, 0.1 * Pe1, 29000, I, 1, L, 1), 1.0) << "never below 1";
    EXPECT_EQ(d->GetB1(0.6, -Pe1, 29000, I, 1, L, 1), 1.0) << "tension";
    EXPECT_EQ(d->GetErrorCode(), 0);
    EXPECT_EQ(d->GetB1(1, 1.0001 * Pe1, 29000, I, 1, L, 1), 1.0);
    EXPECT_EQ(d->GetErrorCode(), 4);
    // The direct analysis method takes 0.8 tau_b EI.
    d->SetGeneralParameters(true, true);
    EXPECT_NEAR(d->GetB1(1, 0.4 * Pe1, 29000, I, 1, L, 1), 1 / (1 - 0.4 / 0.8), 1e-12);
}

TEST_F(SteelI, SharedFormulaBoundaries)
{
    auto d = make("W14X99");
    ASSERT_TRUE(d);
    // K L / r of exactly 200 passes; above it warns and sets code 2.
    EXPECT_TRUE(d->CheckKL_R(200, 10));
    EXPECT_EQ(d->GetErrorCode(), 0);
    EXPECT_FALSE(d->CheckKL_R(10, 200.0001));
    EXPECT_EQ(d->GetErrorCode(), 2);

    // At 4.71 sqrt(E/Fy) the inelastic E3-2 applies: Fcr = 0.658^(Fy/Fe) Fy, with Fe = pi^2 E / KLr^2.
    const double limit = 4.71 * std::sqrt(29000 / 50.0), Fe = 3.14159265 * 3.14159265 * 29000 / (limit * limit);
    EXPECT_DOUBLE_EQ(d->GetColumnFcr(Fe, limit), std::pow(0.658, 50 / Fe) * 50);
    EXPECT_DOUBLE_EQ(d->GetColumnFcr(Fe, limit * 1.000001), 0.877 * Fe);

    // Cv: 1.0 up to 1.10 sqrt(kv E/Fy), G2-4 up to and at 1.37 sqrt(kv E/Fy), G2-5 above.
    const double lim1 = 1.10 * std::sqrt(5 * 29000 / 50.0), lim2 = 1.37 * std::sqrt(5 * 29000 / 50.0);
    EXPECT_EQ(d->GetCv(lim1, 5, 50), 1.0);
    EXPECT_DOUBLE_EQ(d->GetCv(lim2, 5, 50), lim1 / lim2);
    EXPECT_DOUBLE_EQ(d->GetCv(2 * lim2, 5, 50), 1.51 * 5 * 29000 / (4 * lim2 * lim2 * 50));

    // A tie of the two buckling strengths goes to flexural buckling.
    std::ostringstream out;
    d->SetPrint(true);
    d->SetPrintFile(&out);
    EXPECT_EQ(d->GetPn(100, 100), 100);
    EXPECT_EQ(out.str(), "Flexural Buckling Controls:  Pn = 100 kips<br/>\n");

    CAiscDesignI i;
    i.SetMaterial(50);
    i.SetPrint(false);
    EXPECT_EQ(i.GetCriticalRatio(), 0);
    i.m_InteractionRatio = 0.8, i.m_VxRatio = 0.95, i.m_VyRatio = 0.2;
    EXPECT_EQ(i.GetCriticalRatio(), 0.95);
    i.m_InteractionRatio = std::nan(""); // no check that failed to give a number passes
    EXPECT_EQ(i.GetCriticalRatio(), std::numeric_limits<double>::infinity());
}

// Flexural limit states at their slenderness boundaries (W14x99 has Zx = 173, Sx = 157 in^3).
TEST_F(SteelI, FlexuralLimitStatesSwitchAtTheirBoundaries)
{
    CAiscDesignI i;
    i.SetPrint(false);
    i.SetMaterial(50);
    const double Zx = 173, Sx = 157, Mp = 50 * Zx / 12, Mr = 0.7 * 50 * Sx / 12;
    const double lp = 0.38 * std::sqrt(29000 / 50.0), lr = std::sqrt(29000 / 50.0);
    EXPECT_DOUBLE_EQ(i.GetMn_Compact(lp, lp, lr, 50, Zx, Sx), Mp);
    EXPECT_NEAR(i.GetMn_Compact(lr, lp, lr, 50, Zx, Sx), Mr, 1e-9) << "F3-1 at lambda_r";
    i.m_Section.h_tw = 25; // kc = 4 / sqrt(25) = 0.8, held to 0.76
    EXPECT_NEAR(i.GetMn_Compact(lr * 1.01, lp, lr, 50, Zx, Sx), 0.9 * 29000 * 0.76 * Sx / std::pow(lr * 1.01, 2) / 12,
                1e-9);
    i.m_Section.h_tw = 140;
    EXPECT_DOUBLE_EQ(i.GetKc(), 0.35);

    // Lateral-torsional buckling: Lb = Lp gives Cb Mp held to Mp; Lb = Lr gives Cb 0.7 Fy Sx.
    EXPECT_DOUBLE_EQ(i.GetMn_Lateral(1.3, 100, 100, 300, 50, Zx, Sx, 50), Mp);
    EXPECT_NEAR(i.GetMn_Lateral(1.0, 300, 100, 300, 50, Zx, Sx, 50), Mr, 1e-9);
    EXPECT_DOUBLE_EQ(i.GetMn_Lateral(1.0, 301, 100, 300, 50, Zx, Sx, 30), 30 * Sx / 12) << "F2-3";
}

// A built-up girder with a slender web (h = 100 in, tw = 0.375 in, flanges 22 x 1.25 in), Fy = 50 ksi:
// with the flange braced and compact, F5 gives Rpg Fy Sx.
TEST_F(SteelI, SlenderWebGirder)
{
    CAiscDesignI i;
    i.SetPrint(false);
    i.SetMaterial(50);
    i.TestPlateGirder();
    const kySect_AISC& s = i.GetSectionRecord();
    const double h = 100, tw = 0.375, aw = h * tw / (22 * 1.25);
    const double Rpg = 1 - aw / (1200 + 300 * aw) * (h / tw - 5.7 * std::sqrt(29000 / 50.0));
    EXPECT_NEAR(i.GetBendingStrengthReductionFactor_SlenderWeb(h, tw, s.bf, s.tf, 50), Rpg, 1e-12);
    const double rt = i.GetRt_SlenderWeb(h, tw, s.bf, s.tf, s.h0, s.d);
    EXPECT_NEAR(rt, 22 / std::sqrt(12 * (101.25 / 102.5 + aw * h * h / (6 * 101.25 * 102.5))), 1e-12);
    double Lp = 0, Lr = 0;
    i.GetLateralLimits_SlenderWeb(Lp, Lr, rt, 50);
    EXPECT_NEAR(i.GetMn_Lateral_SlenderWeb(1, Lp, Lp, Lr, 50, s.Sx, rt, Rpg), Rpg * 50 * 3360 / 12, 1e-9);
    const double lp = 0.38 * std::sqrt(29000 / 50.0), lr = std::sqrt(29000 / 50.0);
    EXPECT_NEAR(i.GetMn_Compact_SlenderWeb(lp, lp, lr, 50, s.Sx, Rpg), Rpg * 50 * 3360 / 12, 1e-9);
    EXPECT_NEAR(i.GetMn_Compact_SlenderWeb(lr, lp, lr, 50, s.Sx, Rpg), Rpg * 0.7 * 50 * 3360 / 12, 1e-9);
}
