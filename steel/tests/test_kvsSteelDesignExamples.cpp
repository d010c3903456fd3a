// The shape families other than the I shape against the AISC Design Examples (v14.0, to AISC 360-10), with the
// shapes as the program's own table gives them, and the tables of element coefficients that the families share.
// Each published value is quoted with its example's number.
#include <cmath>

#include "steel/CAiscDesignT.h"
#include "steel/tests/kySteelTesting.h"

using SteelExamples = SteelTest;

namespace {

struct Member {
    double Fy, Pu, Mux, Muy, Vux, Vuy; // ksi, kips, kip-ft
    double KL, Lb, a;                  // in
};

void run(CAiscDesign& d, const Member& m)
{
    d.SetMaterial(m.Fy);
    d.SetGeneralParameters(true, false);
    d.SetColumnSlenderness(1, 1, m.KL, m.KL);
    d.SetColumnSlenderness_Torsional(1, m.KL);
    d.SetLateralTorsionalProperty(1.0, m.Lb);
    d.SetDoubleAngleConnnectorDistance(m.a);
    d.SetLoads(m.Pu, m.Mux, m.Muy, 1, 1, m.Vux, m.Vuy);
    ASSERT_EQ(d.Calculate(), 1);
}

} // namespace

TEST_F(SteelExamples, PublishedStrengths)
{
    enum Result { PhiPn, PhiMnx, PhiVnx, PhiVny };
    struct Case {
        const char* example;
        const char* shape;
        Member member;
        Result result;
        double published;
        double rel = 0.005; // three figures
    };
    const Case cases[] = {
        // D.2: L4x4x1/2, ASTM A36, tensile yielding: phi_t Pn = 122 kips.
        {"D.2", "L4X4X1/2", {36, -80, 0, 0, 0, 0, 0, 0, 0}, PhiPn, 122},
        // E.5: 2L4x3-1/2x3/8 LLBB with 3/8-in. separation, ASTM A36, 8 ft, pinned: phi_c Pn = 128 kips, from
        // Manual Table 4-9, x-axis flexural buckling. The table's rx = 1.25 in. (three figures) gives 127.3 kips
        // by E3-2, as a hand calculation from the printed properties does: hence 1%.
        {"E.5", "2L4X3-1/2X3/8X3/8LLBB", {36, 80, 0, 0, 0, 0, 96, 0, 32}, PhiPn, 128, 0.01},
        // E.9: HSS12x10x3/8, ASTM A500 Gr. B (Fy = 46 ksi), KL = 0.8 (20 ft) = 16 ft: phi_c Pn = 518 kips.
        {"E.9", "HSS12X10X3/8", {46, 510, 0, 0, 0, 0, 192, 0, 0}, PhiPn, 518},
        // F.10: WT5x6, ASTM A992, continuously braced, stem in tension, non-compact flange: phi_b Mn = 7.32 kip-ft.
        {"F.10", "WT5X6", {50, 0, 6, 0, 0, 0, 0, 0, 0}, PhiMnx, 7.32},
        // G.2A: C15x33.9, ASTM A36, strong-axis shear: phi_v Vn = 117 kips.
        {"G.2A", "C15X33.9", {36, 0, 0, 0, 90, 0, 0, 0, 0}, PhiVnx, 117},
        // G.3: L5x3x1/4, ASTM A36, shear along the long leg: phi_v Vn = 24.3 kips.
        {"G.3", "L5X3X1/4", {36, 0, 0, 0, 10, 0, 0, 0, 0}, PhiVnx, 24.3},
        // G.4: HSS6x4x3/8, ASTM A500 Gr. B (Fy = 46 ksi), shear along the 6-in. walls: phi_v Vn = 86.0 kips.
        {"G.4", "HSS6X4X3/8", {46, 0, 0, 0, 30, 0, 0, 0, 0}, PhiVnx, 86.0},
        // G.5: HSS16.000x0.375, ASTM A500 Gr. B (Fy = 42 ksi): phi_v Vn = 195 kips.
        {"G.5", "HSS16X0.375", {42, 0, 0, 0, 100, 0, 0, 0, 0}, PhiVnx, 195},
        // G.7: C9x20, ASTM A36, weak-axis shear over both flanges: phi_v Vn = 42.5 kips.
        {"G.7", "C9X20", {36, 0, 0, 0, 0, 10, 0, 0, 0}, PhiVny, 42.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Design example " << c.example << ", " << c.shape);
        auto d = make(c.shape);
        ASSERT_TRUE(d);
        run(*d, c.member);
        const double got[] = {d->GetPhiPn(), d->GetPhiMnx(), d->GetPhiVnx(), d->GetPhiVny()};
        EXPECT_TRUE(Near3(got[c.result], c.published, c.rel));
        EXPECT_EQ(d->GetErrorCode(), 0);
    }
}

// The element limits in flexure against the values the design examples print: F.10 (tee flange, Fy = 50 ksi,
// lambda_p = 9.15, lambda_r = 24.1) and F.11A (angle leg, Fy = 36 ksi, lambda_p = 15.3, lambda_r = 25.8); the
// web of an I shape and the stem of a tee at Fy = 50 ksi from Table B4.1b (3.76, 5.70; 0.84, 1.03 sqrt(E/Fy)).
TEST_F(SteelExamples, CompactnessLimitsOfTheElements)
{
    CAiscDesignT d;
    d.SetPrint(false);
    struct Case {
        const kvsCompactness& element;
        double Fy, lambdaP, lambdaR;
    };
    const Case cases[] = {
        {kvsFlangeOutstand, 50, 9.15, 24.1},
        {kvsLegOfAngle, 36, 15.3, 25.8},
        {kvsWebOfI, 50, 90.6, 137},
        {kvsStemOfTee, 50, 20.2, 24.8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element.pImage);
        double lambda, lp, lr;
        d.GetCompactLimits(c.element, lambda, lp, lr, "", 10, c.Fy);
        EXPECT_TRUE(Near3(lp, c.lambdaP));
        EXPECT_TRUE(Near3(lr, c.lambdaR));
    }
}

// E7's Qs of each unstiffened element is close to continuous: the linear branch starts near 1 at the lower limit
// and meets the elastic branch at the upper one. A wrong coefficient in any element's table breaks one of them.
TEST_F(SteelExamples, UnstiffenedElementReductionsMeetAtTheirLimits)
{
    CAiscDesignT d;
    d.SetPrint(false);
    const double E = 29000, Fy = 50, root = std::sqrt(E / Fy);
    for (const kvsUnstiffenedQs* k : {&kvsQsFlangeOfI, &kvsQsFlangeOfTee, &kvsQsStemOfTee, &kvsQsLegOfAngle}) {
        SCOPED_TRACE(k->equations[1]);
        EXPECT_EQ(d.GetQs(*k, k->low * root, E, Fy), 1.0);
        EXPECT_NEAR(d.GetQs(*k, k->low * root * 1.000001, E, Fy), 1.0, 0.01);
        const double high = k->high * root;
        EXPECT_NEAR(d.GetQs(*k, high * 0.999999, E, Fy), d.GetQs(*k, high, E, Fy), 0.01);
    }
}
