#include <cmath>
#include <typeinfo>

#include "steel/CAiscDesign2L.h"
#include "steel/CAiscDesignChannel.h"
#include "steel/CAiscDesignI.h"
#include "steel/CAiscDesignL.h"
#include "steel/CAiscDesignRoundHss.h"
#include "steel/CAiscDesignT.h"
#include "steel/tests/kySteelTesting.h"

using SteelFamilies = SteelTest;

namespace {

bool divs_balance(const std::string& html)
{
    int depth = 0;
    for (std::size_t p = 0; (p = html.find('<', p)) != std::string::npos; ++p) {
        if (html.compare(p, 4, "<div") == 0)
            ++depth;
        else if (html.compare(p, 6, "</div>") == 0 && --depth < 0)
            return false;
    }
    return depth == 0;
}

bool finite_positive(double v)
{
    return std::isfinite(v) && v > 0;
}

} // namespace

TEST_F(SteelFamilies, EveryFamilyYieldsItsCheckAndChecksAMemberEndToEnd)
{
    struct Case {
        const char* name;
        const std::type_info& type;
        int family;
    };
    const Case cases[] = {
        {"W18X50", typeid(CAiscDesignI), kyAISC_W},
        {"M12X11.8", typeid(CAiscDesignI), kyAISC_M},
        {"S12X35", typeid(CAiscDesignI), kyAISC_S},
        {"HP12X53", typeid(CAiscDesignI), kyAISC_HP},
        {"C10X20", typeid(CAiscDesignChannel), kyAISC_C},
        {"mc10x22", typeid(CAiscDesignChannel), kyAISC_MC},
        {"L4X3X1/2", typeid(CAiscDesignL), kyAISC_L},
        {"WT9X35.5", typeid(CAiscDesignT), kyAISC_WT},
        {"MT6X5.9", typeid(CAiscDesignT), kyAISC_MT},
        {"ST6X20.4", typeid(CAiscDesignT), kyAISC_ST},
        {"2L4X3X1/2LLBB", typeid(CAiscDesign2L), kyAISC_2L},
        {"HSS8X6X3/8", typeid(CAiscDesignRectHss), kyAISC_HSS},
        {"HSS6.625X0.280", typeid(CAiscDesignRoundHss), kyAISC_HSSP},
        {"Pipe4STD", typeid(CAiscDesignRoundHss), kyAISC_PIPE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = make(c.name);
        ASSERT_TRUE(d);
        EXPECT_EQ(typeid(*d), c.type);
        EXPECT_EQ(d->GetShapeType(), c.family);
        std::ostringstream html;
        d->SetPrint(true);
        d->SetPrintFile(&html);
        d->SetColumnSlenderness(1, 1, 120, 120);
        d->SetColumnSlenderness_Torsional(1, 120);
        d->SetLateralTorsionalProperty(1.0, 120);
        d->SetDoubleAngleConnnectorDistance(24);
        for (double Pu : {20.0, -20.0}) {
            html.str("");
            d->SetLoads(Pu, 5, 1, 1, 1, 4, 2);
            EXPECT_EQ(d->Calculate(), 1);
            for (double v : {d->GetPhiPn(), d->GetPhiMnx(), d->GetPhiMny(), d->GetPhiVnx(), d->GetPhiVny(),
                             d->GetInteractionRatio(), d->GetVxRatio(), d->GetVyRatio()})
                EXPECT_TRUE(finite_positive(v)) << v << " at Pu = " << Pu;
            const std::string text = html.str();
            EXPECT_TRUE(divs_balance(text));
            EXPECT_NE(text.find(d->GetInteractionRatio() <= 1 ? "Axial-Flexural Strength: OK"
                                                              : "Axial-Flexural Strength: NG"),
                      std::string::npos);
            EXPECT_NE(text.find("Shear Strength (Minor Axis)"), std::string::npos);
        }
    }
    EXPECT_TRUE(host.messages.empty()) << messages(); // every picture named exists
    EXPECT_EQ(CSteelDesignManager::Instance()->CreateAiscDesign("TS4X4X1/4"), nullptr);
}

// Every shape of the table in compression with bending and shear gives finite strengths.
TEST_F(SteelFamilies, EveryShapeOfTheTableChecks)
{
    std::ifstream table(GetAiscTablePath(), std::ios::binary);
    std::vector<kySect_AISC> all;
    for (int f = 0; f < kAiscFamilyCount; ++f)
        get_aisc_section(all, table, f);
    ASSERT_EQ(all.size(), 1995u);
    int bad = 0;
    for (const kySect_AISC& s : all) {
        auto d = make(s.AISC_Manual_Label);
        ASSERT_TRUE(d) << s.AISC_Manual_Label;
        d->SetColumnSlenderness(1, 1, 96, 96);
        d->SetColumnSlenderness_Torsional(1, 96);
        d->SetLateralTorsionalProperty(1.0, 96);
        d->SetLoads(10, 2, 1, 1, 1, 1, 1);
        d->Calculate();
        for (double v : {d->GetPhiPn(), d->GetPhiMnx(), d->GetPhiMny(), d->GetPhiVnx(), d->GetPhiVny()})
            if (!finite_positive(v) && ++bad < 10)
                ADD_FAILURE() << s.AISC_Manual_Label << " gives " << v;
    }
    EXPECT_EQ(bad, 0);
}

// The moments about the geometric axes meet the principal-axis strengths only after a rotation by alpha:
// an equal-leg angle (alpha = 45 deg) with Mux = Muy = M bends about w alone, by sqrt(2) M.
TEST_F(SteelFamilies, SingleAngleMomentsAreTurnedToThePrincipalAxes)
{
    auto d = make("L4X4X1/2");
    ASSERT_TRUE(d);
    auto* angle = dynamic_cast<CAiscDesignL*>(d.get());
    ASSERT_NE(angle, nullptr);
    ASSERT_DOUBLE_EQ(d->GetSectionRecord().tan_alpha, 1.0);
    double w = 0, z = 0;
    angle->RotateToPrincipalAxes(w, z, 3, 3);
    EXPECT_NEAR(w, 3 * std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(z, 0, 1e-12);
    angle->RotateToPrincipalAxes(w, z, 0, 3); // a rotation keeps the sense: (0, M) goes to (M sin, M cos)
    EXPECT_NEAR(w, 3 / std::sqrt(2.0), 1e-12);
    EXPECT_NEAR(z, 3 / std::sqrt(2.0), 1e-12);

    struct Case {
        const char* name;
        double Pu;
        bool B1;
    };
    const Case cases[] = {{"tension", -10, true}, {"compression, B1 off", 10, false}, {"compression, B1 on", 10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        d->SetGeneralParameters(true, c.B1);
        d->SetColumnSlenderness(1, 1, 48, 48);
        d->SetLateralTorsionalProperty(1.0, 48);
        d->SetLoads(c.Pu, 1.5, 1.5, 1, 1, 0, 0);
        d->Calculate();
        const double B1w = c.Pu > 0 && c.B1 ? d->GetB1x() : 1.0;
        const double r = std::fabs(c.Pu) / d->GetPhiPn();
        ASSERT_LE(r, 0.2);
        EXPECT_NEAR(d->GetInteractionRatio(), r / 2 + 1.5 * std::sqrt(2.0) * B1w / d->GetPhiMnx(), 1e-12);
    }
    EXPECT_GT(d->GetB1x(), 1.0);
}

TEST_F(SteelFamilies, SingleAngleLateralTorsionalBuckling)
{
    // The beta_w of unequal legs, 0 for equal legs and for pairs outside the table.
    const std::tuple<double, double, double> betas[] = {{8, 6, 3.31},     {6, 3.5, 3.69}, {4, 3, 1.65},
                                                        {2.5, 1.5, 1.49}, {4, 4, 0},      {9, 4, 0}};
    for (const auto& [b, d, beta] : betas)
        EXPECT_EQ(CAiscDesignL::GetBetaw(b, d), beta) << b << " x " << d;

    CAiscDesignL angle;
    angle.SetPrint(false);
    angle.SetMaterial(36);
    kySect_AISC s;
    s.Iz = 1.3, s.rz = 0.633;
    angle.SetSectionRecord(s, kyAISC_L);
    // Equal legs, F10-4: Me = 0.46 E b^2 t^2 Cb / L.
    const double My = 100, MeEq = 0.46 * 29000 * 16 * 0.25 * 1.0 / 120;
    EXPECT_NEAR(angle.GetMn_LateralTorsional(4, 4, 0.5, 1.0, 120, My),
                std::min(1.5 * My, (1.92 - 1.17 * std::sqrt(My / MeEq)) * My) / 12, 1e-9);
    // Unequal legs, F10-5 with beta_w negative (long leg in compression); Me <= My takes F10-2.
    const double beta = -1.65, k = 600 * 0.5 / 0.633;
    const double Me = 4.9 * 29000 * 1.3 / (600.0 * 600) * (std::sqrt(beta * beta + 0.052 * k * k) + beta);
    ASSERT_LT(Me, 400);
    EXPECT_NEAR(angle.GetMn_LateralTorsional(4, 3, 0.5, 1.0, 600, 400), (0.92 - 0.17 * Me / 400) * Me / 12, 1e-9);
}

TEST_F(SteelFamilies, RoundHssWallAndShearAgainstTheirFormulas)
{
    CAiscDesignRoundHss d;
    d.SetPrint(false);
    d.SetMaterial(46);
    kySect_AISC s;
    s.D_t = 100;
    d.SetSectionRecord(s, kyAISC_HSSP);
    EXPECT_NEAR(d.GetQa_Stiffened(29000, 46), 0.9062, 5e-5);
    EXPECT_NEAR(d.GetFcr_Shear(100), 22.62, 5e-3);
    EXPECT_DOUBLE_EQ(d.GetFcr_Shear(30), 0.6 * 46);
    EXPECT_EQ(d.GetErrorCode(), 0);

    // The wall limits: 0.11 E/Fy is still non-slender; above 0.45 E/Fy is flagged with code 3.
    s.D_t = 0.11 * 29000 / 46;
    d.SetSectionRecord(s, kyAISC_HSSP);
    EXPECT_EQ(d.GetQa_Stiffened(29000, 46), 1.0);
    s.D_t = 0.45 * 29000 / 46;
    d.SetSectionRecord(s, kyAISC_HSSP);
    d.GetQa_Stiffened(29000, 46);
    EXPECT_EQ(d.GetErrorCode(), 0);
    s.D_t *= 1.0001;
    d.SetSectionRecord(s, kyAISC_HSSP);
    d.GetQa_Stiffened(29000, 46);
    EXPECT_EQ(d.GetErrorCode(), 3);

    // Local buckling: compact up to lambda_p, F8-2 up to lambda_r, F8-3 above.
    double lp = 0, lr = 0;
    d.GetFlangeCompactLimits(lp, lr);
    EXPECT_NEAR(lp, 44.13, 0.005);
    EXPECT_NEAR(lr, 195.4, 0.05);
    const double Z = 10, S = 8;
    EXPECT_DOUBLE_EQ(d.GetMn_LocalBuckling_Flange(0, Z, S, lp, lp, lr, true), 46 * Z / 12);
    EXPECT_DOUBLE_EQ(d.GetMn_LocalBuckling_Flange(0, Z, S, lr, lp, lr, true), (0.021 * 29000 / lr + 46) * S / 12);
    EXPECT_DOUBLE_EQ(d.GetMn_LocalBuckling_Flange(0, Z, S, lr * 1.001, lp, lr, true),
                     0.33 * 29000 / (lr * 1.001) * S / 12);
}

TEST_F(SteelFamilies, RectangularHssFlexure)
{
    // A compact tube with Zx = 12 in^3 and Fy = 50 ksi: Mp = 50 kip-ft, phi Mn = 45 kip-ft.
    CAiscDesignRectHss d;
    d.SetPrint(false);
    d.SetMaterial(50);
    kySect_AISC s;
    s.AISC_Manual_Label = "HSS6X4X3/8";
    s.A = 6.18, s.Ht = 6, s.B = 4, s.tdes = 0.349, s.b_tdes = 8.46, s.h_tdes = 14.2;
    s.Ix = 28.3, s.Zx = 12, s.Sx = 9.43, s.rx = 2.14, s.Iy = 14.9, s.Zy = 8.5, s.Sy = 7.47, s.ry = 1.55;
    d.SetSectionRecord(s, kyAISC_HSS);
    d.SetLoads(0, 10, 0, 1, 1, 5, 5);
    d.Calculate();
    EXPECT_DOUBLE_EQ(d.GetPhiMnx(), 45);
    EXPECT_DOUBLE_EQ(d.GetPhiMny(), 0.9 * 50 * 8.5 / 12);

    // The flange limits switch at lambda_p (still compact) and lambda_r (still F7-2).
    double lp = 0, lr = 0;
    d.GetFlangeCompactLimits(lp, lr);
    const double Mp = 50 * 12.0, My = 50 * 9.43, root = std::sqrt(50 / 29000.0);
    EXPECT_DOUBLE_EQ(d.GetMn_LocalBuckling_Flange(28.3, 12, 9.43, lp, 4, 6, 0.349, lp, lr, true), Mp / 12);
    EXPECT_NEAR(d.GetMn_LocalBuckling_Flange(28.3, 12, 9.43, lr, 4, 6, 0.349, lp, lr, true),
                (Mp - (Mp - My) * (3.57 * lr * root - 4.0)) / 12, 1e-9);
    const double above = lr * 1.2, b = 4 - 3 * 0.349;
    const double be = std::min(b, 1.92 * 0.349 / root * (1 - 0.38 / above / root));
    const double Ieff = 28.3 - 2 * ((b - be) * 0.349 * std::pow(3 - 0.349 / 2, 2) + (b - be) * std::pow(0.349, 3) / 12);
    EXPECT_NEAR(d.GetMn_LocalBuckling_Flange(28.3, 12, 9.43, above, 4, 6, 0.349, lp, lr, true), 50 * Ieff / 3 / 12,
                1e-9);
    // The web: compact at lambda_p, F7-5 at and above lambda_r, never above Mp.
    d.GetWebCompactLimits(lp, lr);
    EXPECT_DOUBLE_EQ(d.GetMn_LocalBuckling_Web(12, 9.43, lp, lp, lr, true), Mp / 12);
    EXPECT_NEAR(d.GetMn_LocalBuckling_Web(12, 9.43, lr, lp, lr, true),
                (Mp - (Mp - My) * (0.305 * lr * root - 0.738)) / 12, 1e-9);
}

TEST_F(SteelFamilies, TeeFlexureFollowsTheStemSign)
{
    auto d = make("WT9X35.5");
    ASSERT_TRUE(d);
    auto* tee = dynamic_cast<CAiscDesignT*>(d.get());
    const kySect_AISC& s = d->GetSectionRecord();
    const double My = 50 * s.Sx, Mp = 50 * s.Zx;
    // Stem in tension: F9-2 (at most 1.6 My); in compression: F9-3 (My).
    EXPECT_DOUBLE_EQ(tee->GetMn_Yielding(1, 50, s.Zx, s.Sx), std::min(Mp, 1.6 * My) / 12);
    EXPECT_DOUBLE_EQ(tee->GetMn_Yielding(-1, 50, s.Zx, s.Sx), std::min(My, Mp) / 12);
    EXPECT_DOUBLE_EQ(tee->GetMn_Yielding(0, 50, s.Zx, s.Sx), std::min(Mp, 1.6 * My) / 12) << "zero: stem in tension";
    // F9-4: B changes sign with the stem in compression, which lowers Mcr.
    const double L = 120, B = 2.3 * (s.d / L) * std::sqrt(s.Iy / s.J);
    const double k = 3.14159265 * std::sqrt(s.Iy * 29000 * 11200 * s.J) / L;
    EXPECT_NEAR(tee->GetMn_LateralTorsional(1, s.d, L, s.Iy, s.J, 29000, 11200), k * (B + std::sqrt(1 + B * B)) / 12,
                1e-9);
    EXPECT_NEAR(tee->GetMn_LateralTorsional(-1, s.d, L, s.Iy, s.J, 29000, 11200), k * (-B + std::sqrt(1 + B * B)) / 12,
                1e-9);
    // The stem's local buckling at its two limits: F9-10 at lambda_p and at lambda_r, F9-11 above.
    double l, lp, lr;
    tee->GetWebCompactLimits(l, lp, lr, 1, 1, 50);
    const double root = std::sqrt(50 / 29000.0);
    EXPECT_NEAR(tee->GetMn_Compact_Web(lp, lp, lr, 50, 10), (2.55 - 1.84 * 0.84) * 50 * 10 / 12, 1e-9);
    EXPECT_NEAR(tee->GetMn_Compact_Web(lr, lp, lr, 50, 10), (2.55 - 1.84 * lr * root) * 50 * 10 / 12, 1e-9);
    EXPECT_NEAR(tee->GetMn_Compact_Web(lr * 1.01, lp, lr, 50, 10), 0.69 * 29000 / std::pow(lr * 1.01, 2) * 10 / 12,
                1e-9);
    // The stem's Qs at exactly 0.75 and 1.03 sqrt(E/Fy): E7-13 gives 1, E7-15 takes over at the upper limit.
    const double r = std::sqrt(29000 / 50.0);
    EXPECT_EQ(tee->GetQs_Unstiffened_Stem(0.75 * r, 1, 29000, 50), 1.0);
    EXPECT_DOUBLE_EQ(tee->GetQs_Unstiffened_Stem(1.03 * r, 1, 29000, 50), 0.69 * 29000 / (50 * 1.03 * r * 1.03 * r));
}

TEST_F(SteelFamilies, DoubleAngleLegsAndBuiltUpSlenderness)
{
    auto llbb = make("2L4X3X1/2LLBB");
    auto slbb = make("2L4X3X1/2SLBB");
    ASSERT_TRUE(llbb && slbb);
    double h, bf;
    dynamic_cast<CAiscDesign2L*>(llbb.get())->GetLegs(h, bf);
    EXPECT_EQ(h, 4);
    EXPECT_EQ(bf, 3);
    dynamic_cast<CAiscDesign2L*>(slbb.get())->GetLegs(h, bf);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(bf, 4);

    // E6: with a / ri above 40 the slenderness of flexural-torsional buckling grows, so Pn can only fall.
    auto* pair = dynamic_cast<CAiscDesign2L*>(llbb.get());
    kySect_AISC single;
    ASSERT_EQ(pair->GetSingleAngleFromDoubleAngle(single), kyAISC_L);
    pair->SetColumnSlenderness(1, 1, 96, 96);
    pair->SetDoubleAngleConnnectorDistance(40 * single.rz);
    const double close = pair->GetFcr_FlexuralTorsionalBuckling();
    pair->SetDoubleAngleConnnectorDistance(80 * single.rz);
    const double far = pair->GetFcr_FlexuralTorsionalBuckling();
    EXPECT_LT(far, close);
    const double KLro = 96 / pair->GetSectionRecord().ry,
                 KLrm = std::sqrt(KLro * KLro + 40.0 * 40.0); // Ki a / ri = 0.5 * 80
    CAiscDesignT plain;
    plain.SetPrint(false);
    plain.SetMaterial(50);
    const double Fey = 3.14159265 * 3.14159265 * 29000 / (KLrm * KLrm);
    const double Fcry = plain.GetColumnFcr(Fey, KLrm);
    const kySect_AISC& s = pair->GetSectionRecord();
    const double Fcrz = 11200 * 2 * single.J / (s.A * s.r0 * s.r0);
    const double sum = Fcry + Fcrz;
    EXPECT_NEAR(far, sum / (2 * s.H) * (1 - std::sqrt(1 - 4 * Fcry * Fcrz * s.H / (sum * sum))), 1e-9);
}

// Design examples F.2-1A (flexure, continuously braced) and G.4 (strong-axis shear): C15x33.9, Fy = 36 ksi.
// The same web as an I shape would get phi_v = 1.0; a channel always takes 0.90.
TEST_F(SteelFamilies, ChannelAgainstDesignExamples)
{
    auto d = make("C15X33.9", 36);
    ASSERT_TRUE(d);
    d->SetLateralTorsionalProperty(1.0, 0);
    d->SetLoads(0, 100, 0, 1, 1, 90, 0);
    d->Calculate();
    EXPECT_TRUE(Near3(d->GetPhiMnx(), 137));
    EXPECT_TRUE(Near3(d->GetPhiVnx(), 117));

    CAiscDesignI i;
    i.SetPrint(false);
    i.SetMaterial(36);
    i.SetSectionRecord(d->GetSectionRecord(), kyAISC_C);
    i.SetLoads(0, 100, 0, 1, 1, 90, 0);
    i.Calculate();
    EXPECT_DOUBLE_EQ(i.GetPhiVnx(), d->GetPhiVnx() / 0.9);

    // A channel flange is rated by bf/tf: one at 0.5 sqrt(E/Fy) is non-compact for a channel and compact for
    // an I shape of the same plates.
    auto* channel = dynamic_cast<CAiscDesignChannel*>(d.get());
    double l, lp, lr;
    const double tf = 1, bf = 0.5 * std::sqrt(29000 / 36.0);
    channel->GetFlangeCompactLimits(l, lp, lr, bf, tf, 36);
    EXPECT_TRUE(l >= lp && l <= lr);
    i.GetFlangeCompactLimits(l, lp, lr, bf, tf, 36);
    EXPECT_LT(l, lp);
}

// With every length zero nothing buckles over a length: compact sections reach their yield strengths, tees and
// double angles the torsional buckling of E4(a) that has no length in it, and no strength or ratio is NaN or
// infinite. Hand numbers from the published table values (three figures), Fy = 50 ksi.
TEST_F(SteelFamilies, ZeroLengthsGiveTheStrengthsWithoutBuckling)
{
    const double Fy = 50, G = 11200;
    const auto e4_2 = [](double Fcry, double Fcrz, double H) {
        const double sum = Fcry + Fcrz;
        return sum / (2 * H) * (1 - std::sqrt(1 - 4 * Fcry * Fcrz * H / (sum * sum)));
    };
    // E7-2 of a slender section whose Fe is the torsional one alone, the flexural Fe being infinite.
    const auto e7_2 = [Fy](double Q, double Fe) { return Q * std::pow(0.658, Q * Fy / Fe) * Fy; };
    const double root = std::sqrt(Fy / 29000);
    const double wt6 = 0.9 * 11.6 * e4_2(Fy, G * 1.91 / (11.6 * 3.47 * 3.47), 0.960);
    const double wt9 = 0.9 * 10.4 * e7_2(1.908 - 1.22 * 18.7 * root, G * 1.74 / (10.4 * 3.72 * 3.72)); // E7-14
    const double ll = 0.9 * 6.50 * e4_2(Fy, G * 2 * 0.281 / (6.50 * 2.02 * 2.02), 0.721); // 2 x J of L4X3X1/2
    const double thin = 0.9 * 3.86 * e7_2(1.34 - 0.76 * 16.0 * root, G * 2 * 0.0438 / (3.86 * 2.28 * 2.28)); // E7-11
    struct Case {
        const char* name;
        double Mux;
        double phiPn, phiMnx; // kips, kip-ft
    };
    const Case cases[] = {
        {"W10X49", 5, 0.9 * Fy * 14.4, 0.9 * Fy * 60.4 / 12},
        {"C10X20", 5, 0.9 * Fy * 5.87, 0.9 * Fy * 19.4 / 12},
        {"WT6X39.5", 5, wt6, 0.9 * 1.6 * Fy * 5.03 / 12},             // stem in tension: 1.6 My
        {"WT6X39.5", -5, wt6, 0.9 * Fy * 5.03 / 12},                  // stem in compression: My
        {"WT9X35.5", 5, wt9, 0.9 * 1.6 * Fy * 11.2 / 12},             // slender stem
        {"L4X4X1/2", 5, 0.9 * Fy * 3.75, 0.9 * 1.5 * Fy * 3.31 / 12}, // 1.5 My with the least Sw
        {"L4X3X1/2", 5, 0.9 * Fy * 3.25, 0.9 * 1.5 * Fy * 2.33 / 12},
        {"2L4X3X1/2LLBB", 5, ll, 0.9 * 1.6 * Fy * 3.74 / 12},
        {"2L4X4X1/4", 5, thin, 0.9 * 1.6 * Fy * 2.06 / 12}, // slender legs
        {"HSS8X6X3/8", 5, 0.9 * Fy * 8.97, 0.9 * Fy * 24.1 / 12},
        {"HSS6.625X0.280", 5, 0.9 * Fy * 5.20, 0.9 * Fy * 10.5 / 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " Mux " << c.Mux);
        auto d = make(c.name, Fy);
        ASSERT_TRUE(d);
        std::ostringstream html;
        d->SetPrint(true);
        d->SetPrintFile(&html);
        d->SetColumnSlenderness(1, 1, 0, 0);
        d->SetColumnSlenderness_Torsional(1, 0);
        d->SetLateralTorsionalProperty(1.0, 0);
        d->SetDoubleAngleConnnectorDistance(0);
        d->SetLoads(10, c.Mux, 1, 1, 1, 4, 2);
        EXPECT_EQ(d->Calculate(), 1);
        for (double v : {d->GetPhiPn(), d->GetPhiMnx(), d->GetPhiMny(), d->GetPhiVnx(), d->GetPhiVny(),
                         d->GetInteractionRatio(), d->GetVxRatio(), d->GetVyRatio()})
            EXPECT_TRUE(finite_positive(v)) << v;
        EXPECT_TRUE(Near3(d->GetPhiPn(), c.phiPn));
        EXPECT_TRUE(Near3(d->GetPhiMnx(), c.phiMnx));
        EXPECT_EQ(html.str().find("nan"), std::string::npos);
    }
}
