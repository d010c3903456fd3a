#include "steel/CAiscDesignI.h"

#include <algorithm>
#include <cmath>

void CAiscDesignI::Compression(double& Mrx, double& Mry)
{
    const kySect_AISC& s = m_Section;
    // The table holds the ratio h / tw, so the clear web height is recovered by multiplying back.
    const double tw = s.tw, h = tw * s.h_tw;
    const double Qs = GetQs_Unstiffened(GetFlange_b(), s.tf, m_E, m_Fy);
    PrintLine("");
    const double Qa = GetQa_Stiffened(h, tw, m_E, m_Fy);
    PrintLine("");
    // The exact comparison works because GetQs and GetQa_Stiffened return a literal 1 when nothing
    // is slender.
    const bool slender = !(Qs == 1 && Qa == 1);
    CompressiveStrength(slender, slender ? Qs * Qa : 1, "Q = Qs * Qa");
    ComputeMomentMagnification(Mrx, Mry, s.A, s.Ix, s.Iy);
}

void CAiscDesignI::Flexure(double, double)
{
    const kySect_AISC& s = m_Section;
    const double d = s.d, bf = s.bf, tf = s.tf, tw = s.tw, h = tw * s.h_tw, Fy = m_Fy;
    PrintHeader("Major Flexural Capacity Calculation");
    double lw, lpw, lrw, lf, lpf, lrf;
    GetWebCompactLimits(lw, lpw, lrw, tw, h, Fy);
    PrintLine("");
    GetFlangeCompactLimits(lf, lpf, lrf, bf, tf, Fy);
    PrintLine("");

    double Mnx;
    // A web exactly at its compact limit already takes the slender-web path, matching the strict
    // test in GetCompactLimits.
    if (lw < lpw) {
        const double Mc = GetMn_Compact(lf, lpf, lrf, Fy, s.Zx, s.Sx);
        PrintLine("Mnx to account for Lateral-Torsional Buckling");
        PrintLine("");
        double Lp, Lr;
        GetLateralLimits(Lp, Lr, s.ry, Fy, s.J, s.Iy, s.Cw, s.h0, s.Sx, s.rts);
        // Fcr is calculated only past Lr; Fy fills the argument for shorter unbraced lengths.
        // GetLateralLimits must come first, since GetFcr uses the c it wrote.
        double Fcr = Fy;
        if (m_Lb > Lr) {
            PrintLine("Lb > Lr");
            Fcr = GetFcr(m_Cb, m_Lb, Fy, s.J, s.Iy, s.Cw, s.h0, s.Sx, s.rts);
        }
        const double Ml = GetMn_Lateral(m_Cb, m_Lb, Lp, Lr, Fy, s.Zx, s.Sx, Fcr);
        Mnx = std::min(Ml, Mc);
    } else {
        const double Rpg = GetBendingStrengthReductionFactor_SlenderWeb(h, tw, bf, tf, Fy);
        const double rt = GetRt_SlenderWeb(h, tw, bf, tf, s.h0, d);
        PrintLine("");
        PrintLine("Mnx to account for Lateral-Torsional Buckling");
        double Lp, Lr;
        GetLateralLimits_SlenderWeb(Lp, Lr, rt, Fy);
        const double Ml = GetMn_Lateral_SlenderWeb(m_Cb, m_Lb, Lp, Lr, Fy, s.Sx, rt, Rpg);
        PrintLine("");
        PrintLine("Mnx to account for Flange Local Buckling");
        const double Mf = GetMn_Compact_SlenderWeb(lf, lpf, lrf, Fy, s.Sx, Rpg);
        Mnx = std::min(Ml, Mf);
    }
    PrintLine("Therefore Mnx", Mnx, m_strMomentUnit);
    m_PhiMnx = 0.9 * Mnx;
    PrintEquationValue("Mcx.png", m_PhiMnx, m_strMomentUnit);

    PrintLine("");
    PrintHeader("Minor Flexural Capacity Calculation");
    // The flange limits from the major-axis part are reused. GetFcr_Minor is called for slender
    // flanges only; Fy is the placeholder otherwise.
    const double FcrMinor = lf > lrf ? GetFcr_Minor(bf, tf) : Fy;
    const double Mny = GetMn_Compact_Minor(lf, lpf, lrf, Fy, s.Zy, s.Sy, FcrMinor);
    PrintLine("Therefore Mny", Mny, m_strMomentUnit);
    m_PhiMny = 0.9 * Mny;
    PrintEquationValue("Mcy.png", m_PhiMny, m_strMomentUnit);
}

void CAiscDesignI::Shear()
{
    const kySect_AISC& s = m_Section;
    const double d = s.d, bf = s.bf, tf = s.tf, tw = s.tw, h = tw * s.h_tw, Fy = m_Fy;
    // The lambdas let ShearG2 decide when Cv and phi are worked out and printed. They capture
    // locals by reference, so they must not outlive this call.
    ShearG2(
        true, "Aw_equal_d_tw.png", d * tw, [&] { return GetCv_Major(h, tw, Fy); }, [&] { return GetPhiv(h, tw, Fy); });
    ShearG2(
        false, "Aw_equal_2_bf_tf.png", 2 * bf * tf, [&] { return GetCv_Minor(bf, tf, Fy); },
        [&] { return GetPhiv_Minor(); });
}

double CAiscDesignI::GetFlange_b() const
{
    // Half the width, because each flange overhangs on both sides of the web; channels override
    // this with the full width.
    PrintLine("b = bf / 2");
    return m_Section.bf / 2;
}

void CAiscDesignI::GetFlangeCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double bf, double tf,
                                          double Fy) const
{
    GetCompactLimits(kvsFlangeOutstand, lambda, lambdaP, lambdaR, "lamda_bf_2tf.png", bf / (2 * tf), Fy);
}

void CAiscDesignI::GetWebCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double tw, double h,
                                       double Fy) const
{
    GetCompactLimits(kvsWebOfI, lambda, lambdaP, lambdaR, "lamda_hc_tw.png", h / tw, Fy);
}

double CAiscDesignI::GetQs_Unstiffened(double b, double tf, double E, double Fy) const
{
    return GetQs(kvsQsFlangeOfI, b / tf, E, Fy);
}

double CAiscDesignI::GetQa_Stiffened(double h, double tw, double E, double Fy) const
{
    const double lambda = h / tw;
    PrintLine("Stiffened b / t = h / tw", lambda, "");
    const double limit = 1.49 * std::sqrt(E / Fy);
    PrintEquationValue("TblB4.1a.5.png", limit, "");
    if (lambda <= limit) {
        PrintLine("The section has non-slender stiffened element");
        PrintLine("Qa", 1, "");
        return 1;
    }
    PrintLine("Web is slender");
    PrintLine("");
    PrintLine("Calculating f = Fcr, assuming Q = 1.0");
    double KLrx, KLry, Fe;
    GetColumnFe(KLrx, KLry, Fe);
    // Qa depends on f and Fcr depends on Qa; taking f at Q = 1 breaks the circle without
    // iteration. The column lines are therefore printed here and again in CompressiveStrength.
    const double f = GetColumnFcr(Fe, std::max(KLrx, KLry));
    const double be = GetEffectiveWidth(h, tw, lambda, E, f, 0.34);
    PrintEquationValue("Eq.E7-17.png", be, m_strLengthUnit);
    // The flanges count in full and the web with its effective height. With bf = 8, tf = 1, tw =
    // 0.25 and be = 10.95, Ae is 16 + 2.74 = 18.74, and A = 19.8 gives Qa = 0.946.
    const double Ae = 2 * m_Section.bf * m_Section.tf + be * tw;
    PrintEquationValue("Ae_I_section.png", Ae, m_strAreaUnit);
    const double Qa = Ae / m_Section.A;
    PrintEquationValue("Eq.E7-16.png", Qa, "");
    return Qa;
}

double CAiscDesignI::GetCv_Major(double h, double tw, double Fy) const
{
    PrintImage("kv_equal_5.png");
    PrintEquationValue("h_tw.png", h / tw, "");
    const double limit = 2.24 * std::sqrt(m_E) / std::sqrt(Fy);
    PrintEquationValue("2.24_sqrt_E_Fy.png", limit, "");
    // GetPhiv repeats this 2.24 limit, 53.9 for E = 29000 and Fy = 50, so change both together.
    if (h / tw <= limit) {
        PrintImage("h_tw_less_than_2.24_sqrt_E_Fy.png");
        PrintImage("Eq.G2-2.png");
        return 1.0;
    }
    return GetCv(h / tw, 5.0, Fy);
}

double CAiscDesignI::GetCv_Minor(double bf, double tf, double Fy) const
{
    return GetCv_Element(1.2, "h_tw_equal_b_tf.png", bf / (2 * tf), Fy);
}

double CAiscDesignI::GetPn_Torsional(double KLr, bool slender, double Q) const
{
    // Without a torsional check the base returns the yield load, which leaves flexural buckling in
    // control.
    if (!ConsiderFlexuralTorsionalBuckling())
        return CAiscDesign::GetPn_Torsional(KLr, slender, Q);
    PrintLine(slender ? "Compressive strength to account for Flexural-Torsional Buckling"
                      : "Compressive strength to account Torsional and Flexural-Torsional Buckling");
    const double Fe = GetFe_FlexuralTorsionalBuckling();
    const double Fcr = slender ? GetColumnFcr_Slender(Fe, KLr, Q) : GetColumnFcr(Fe, KLr);
    return GetPn_FlexuralTorsionalBuckling(Fcr, m_Section.A);
}

double CAiscDesignI::GetPhiv(double h, double tw, double Fy) const
{
    if (h / tw <= 2.24 * std::sqrt(m_E) / std::sqrt(Fy)) {
        PrintImage("h_tw_less_than_2.24_sqrt_E_Fy.png");
        PrintImage("phi-v-100.png");
        return 1.0;
    }
    PrintImage("h_tw_greater_than_2.24_sqrt_E_Fy.png");
    PrintImage("phi-v-90.png");
    return 0.9;
}

void CAiscDesignI::TestPlateGirder()
{
    // Only the listed fields change; the others keep their earlier values. The depths agree: h =
    // 100, d = 100 + 2 * 1.25 and h0 = 100 + 1.25.
    m_Section.bf = 22, m_Section.tf = 1.25, m_Section.tw = 0.375, m_Section.h_tw = 100 / 0.375;
    m_Section.d = 102.5, m_Section.Sx = 3360, m_Section.h0 = 101.25;
}

void CAiscDesignI::TestPlateGirder2()
{
    m_Section.bf = 24, m_Section.tf = 1.125, m_Section.tw = 0.3125, m_Section.h_tw = 320;
    m_Section.d = 102.25, m_Section.Sx = 3210, m_Section.h0 = 101.125;
}

void CAiscDesignI::TestBuildupColumn()
{
    m_Section.bf = 8, m_Section.tf = 1, m_Section.tw = 0.25, m_Section.h_tw = 60, m_Section.d = 17;
    m_Section.A = 19.8, m_Section.Iy = 85.4, m_Section.ry = 2.08, m_Section.Ix = 1100;
    // rx follows from the Ix and A set above, about 7.45.
    m_Section.rx = std::sqrt(1100 / 19.8), m_Section.Cw = 5470, m_Section.J = 5.41, m_Section.h0 = 16;
}
