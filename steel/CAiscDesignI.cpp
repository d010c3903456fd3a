#include "CAiscDesignI.h"

#include <algorithm>
#include <cmath>

int CAiscDesignI::Calculate()
{
    const kySect_AISC& s = m_Section;
    const double A = s.A, d = s.d, bf = s.bf, tf = s.tf, tw = s.tw, h = tw * s.h_tw;
    const double E = m_E, Fy = m_Fy;

    PrintHeader("Section Input");
    PrintSection();
    PrintInput();
    PrintLine("");
    PrintHeader("Axial Capacity Calculation");

    double Mrx = m_Mux, Mry = m_Muy;
    if (m_Pu < 0) {
        PrintLine("Tensile Strength");
        PrintEquationValue("Eq.D2-1.png", Fy * A, m_strForceUnit);
        PrintImage("phi_t_0.90.png");
        m_PhiPn = 0.9 * Fy * A;
        PrintEquationValue("phi_t_Pn.png", m_PhiPn, m_strForceUnit);
    } else {
        const double b = GetFlange_b();
        const double Qs = GetQs_Unstiffened(b, tf, E, Fy);
        PrintLine("");
        const double Qa = GetQa_Stiffened(h, tw, E, Fy);
        PrintLine("");
        PrintLine("Compressive strength to account for Flexural Buckling");
        const double KLrx = m_Kx * m_Lx / s.rx, KLry = m_Ky * m_Ly / s.ry;
        PrintEquationValue("kx_lx_rx.png", KLrx, "");
        PrintEquationValue("ky_ly_ry.png", KLry, "");
        CheckKL_R(KLrx, KLry);
        const double KLr = std::max(KLrx, KLry);
        PrintEquationValue("KL_r_max.png", KLr, "");
        const double Fe = m_Pi * m_Pi * E / (KLr * KLr);
        PrintEquationValue("Eq.E3-4.png", Fe, m_strStressUnit);
        const bool slender = !(Qs == 1 && Qa == 1);
        double Q = 1, Fcr;
        if (!slender) {
            Fcr = GetColumnFcr(Fe, KLr);
        } else {
            Q = Qs * Qa;
            PrintLine("Q = Qs * Qa", Q, "");
            Fcr = GetColumnFcr_Slender(Fe, KLr, Q);
        }
        const double Pn1 = Fcr * A;
        PrintEquationValue("Eq.E3-1.png", Pn1, m_strForceUnit);
        double P2 = Fy * A;
        if (ConsiderFlexuralTorsionalBuckling()) {
            PrintLine(slender ? "Compressive strength to account for Flexural-Torsional Buckling"
                              : "Compressive strength to account Torsional and Flexural-Torsional Buckling");
            const double FeT = GetFe_FlexuralTorsionalBuckling();
            const double FcrT = slender ? GetColumnFcr_Slender(FeT, KLr, Q) : GetColumnFcr(FeT, KLr);
            P2 = FcrT * A;
            PrintEquationValue("Eq.E4-1.png", P2, m_strForceUnit);
        }
        const double Pn = GetPn(Pn1, P2);
        m_PhiPn = 0.9 * Pn;
        PrintEquationValue("phi_c_Pn.png", m_PhiPn, m_strForceUnit);
        ComputeMomentMagnification(Mrx, Mry, A, s.Ix, s.Iy);
    }

    PrintLine("");
    PrintLine("Mrx = Mux; Mry = Muy");
    PrintLine("");
    PrintHeader("Major Flexural Capacity Calculation");
    double lw, lpw, lrw, lf, lpf, lrf;
    GetWebCompactLimits(lw, lpw, lrw, tw, h, Fy);
    PrintLine("");
    GetFlangeCompactLimits(lf, lpf, lrf, bf, tf, Fy);
    PrintLine("");

    double Mnx;
    if (lw < lpw) {
        const double Mc = GetMn_Compact(lf, lpf, lrf, Fy, s.Zx, s.Sx);
        PrintLine("Mnx to account for Lateral-Torsional Buckling");
        PrintLine("");
        double Lp, Lr;
        GetLateralLimits(Lp, Lr, s.ry, Fy, s.J, s.Iy, s.Cw, s.h0, s.Sx, s.rts);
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
    const double FcrMinor = lf > lrf ? GetFcr_Minor(bf, tf) : Fy;
    const double Mny = GetMn_Compact_Minor(lf, lpf, lrf, Fy, s.Zy, s.Sy, FcrMinor);
    PrintLine("Therefore Mny", Mny, m_strMomentUnit);
    m_PhiMny = 0.9 * Mny;
    PrintEquationValue("Mcy.png", m_PhiMny, m_strMomentUnit);

    Interaction(Mrx, Mry);

    PrintLine("");
    PrintHeader("Major Shear Capacity Calculation");
    PrintImage("Aw_equal_d_tw.png");
    const double CvMajor = GetCv_Major(h, tw, Fy);
    const double VnMajor = 0.6 * Fy * (d * tw) * CvMajor;
    PrintEquationValue("Eq.G2-1.png", VnMajor, m_strForceUnit);
    m_PhiVnx = GetPhiv(h, tw, Fy) * VnMajor;
    PrintEquationValue("phi_v_Vn.png", m_PhiVnx, m_strForceUnit);
    m_VxRatio = std::fabs(m_Vux) / m_PhiVnx;
    PrintEquationValue("Vu_phi_v_Vn.png", m_VxRatio, "");
    PrintResult("Shear Strength (Major Axis)", m_VxRatio);

    PrintLine("");
    PrintHeader("Minor Shear Capacity Calculation");
    PrintImage("Aw_equal_2_bf_tf.png");
    const double CvMinor = GetCv_Minor(bf, tf, Fy);
    const double VnMinor = 0.6 * Fy * (2 * bf * tf) * CvMinor;
    PrintEquationValue("Eq.G2-1.png", VnMinor, m_strForceUnit);
    m_PhiVny = GetPhiv_Minor() * VnMinor;
    PrintEquationValue("phi_v_Vn.png", m_PhiVny, m_strForceUnit);
    m_VyRatio = std::fabs(m_Vuy) / m_PhiVny;
    PrintEquationValue("Vu_phi_v_Vn.png", m_VyRatio, "");
    PrintResult("Shear Strength (Minor Axis)", m_VyRatio);

    PrintDeflections();
    return 1;
}

double CAiscDesignI::GetFlange_b() const
{
    PrintLine("b = bf / 2");
    return m_Section.bf / 2;
}

void CAiscDesignI::GetFlangeCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double bf, double tf,
                                          double Fy) const
{
    PrintLine("Flange compactness:");
    lambda = bf / (2 * tf);
    PrintEquationValue("lamda_bf_2tf.png", lambda, "");
    lambdaP = 0.38 * std::sqrt(m_E) / std::sqrt(Fy);
    PrintEquationValue("TblB4.1b.10pf.png", lambdaP, "");
    lambdaR = 1.0 * std::sqrt(m_E) / std::sqrt(Fy);
    PrintEquationValue("TblB4.1b.10rf.png", lambdaR, "");
    PrintLine(lambda < lambdaP   ? "Flange is compact"
              : lambda > lambdaR ? "Flange is slender"
                                 : "Flange is non-compact");
}

void CAiscDesignI::GetWebCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double tw, double h,
                                       double Fy) const
{
    PrintLine("Web compactness:");
    lambda = h / tw;
    PrintEquationValue("lamda_hc_tw.png", lambda, "");
    lambdaP = 3.76 * std::sqrt(m_E) / std::sqrt(Fy);
    PrintEquationValue("TblB4.1b.15pw.png", lambdaP, "");
    lambdaR = 5.70 * std::sqrt(m_E) / std::sqrt(Fy);
    PrintEquationValue("TblB4.1b.15rw.png", lambdaR, "");
    PrintLine(lambda < lambdaP ? "Web is compact" : lambda > lambdaR ? "Web is slender" : "Web is non-compact");
}

double CAiscDesignI::GetQs_Unstiffened(double b, double tf, double E, double Fy) const
{
    const double lambda = b / tf;
    PrintLine("Unstiffened b / tf", lambda, "");
    const double low = 0.56 * std::sqrt(E / Fy), high = 1.03 * std::sqrt(E / Fy);
    PrintEquationValue("0.56_sqrt_E_Fy.png", low, "");
    double Qs;
    if (lambda <= low) {
        PrintImage("b_t_less_than_0.56_sqrt_E_Fy.png");
        Qs = 1;
        PrintEquationValue("Eq.E7-4.png", Qs, "");
    } else if (lambda < high) {
        PrintImage("0.56_sqrt_E_Fy_less_than_b_t_less_than_1.03_sqrt_E_Fy.png");
        Qs = 1.415 - 0.74 * lambda * std::sqrt(Fy / E);
        PrintEquationValue("Eq.E7-5.png", Qs, "");
    } else {
        PrintImage("b_t_greater_than_1.03_sqrt_E_Fy.png");
        Qs = 0.69 * E / (Fy * lambda * lambda);
        PrintEquationValue("Eq.E7-6.png", Qs, "");
    }
    return Qs;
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
    const double f = GetColumnFcr(Fe, std::max(KLrx, KLry));
    const double root = std::sqrt(E / f);
    const double be = std::min(h, 1.92 * tw * root * (1 - (0.34 / lambda) * root));
    PrintEquationValue("Eq.E7-17.png", be, m_strLengthUnit);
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
    if (h / tw <= limit) {
        PrintImage("h_tw_less_than_2.24_sqrt_E_Fy.png");
        PrintImage("Eq.G2-2.png");
        return 1.0;
    }
    return GetCv(h / tw, 5.0, Fy);
}

double CAiscDesignI::GetCv_Minor(double bf, double tf, double Fy) const
{
    PrintImage("kv_equal_1.2.png");
    PrintEquationValue("h_tw_equal_b_tf.png", bf / (2 * tf), "");
    return GetCv(bf / (2 * tf), 1.2, Fy);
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

double CAiscDesignI::GetVn(double Fy, double Aw, double Cv) const
{
    const double Vn = 0.6 * Fy * Aw * Cv;
    PrintEquationValue("Eq.G2-1.png", Vn, m_strForceUnit);
    return Vn;
}

void CAiscDesignI::TestPlateGirder()
{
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
    m_Section.rx = std::sqrt(1100 / 19.8), m_Section.Cw = 5470, m_Section.J = 5.41, m_Section.h0 = 16;
}
