#include "CAiscDesignT.h"

#include <algorithm>
#include <cmath>

void CAiscDesignT::Tension()
{
    PrintLine("Tensile Strength");
    PrintEquationValue("Eq.D2-1.png", m_Fy * m_Section.A, m_strForceUnit);
    PrintImage("phi_t_0.90.png");
    m_PhiPn = 0.9 * m_Fy * m_Section.A;
    PrintEquationValue("phi_t_Pn.png", m_PhiPn, m_strForceUnit);
}

int CAiscDesignT::Calculate()
{
    const kySect_AISC& s = m_Section;
    const double A = s.A, d = s.d, bf = s.bf, tf = s.tf, tw = s.tw, E = m_E, Fy = m_Fy;

    PrintHeader("Section Input");
    PrintSection();
    PrintInput();
    PrintLine("");
    PrintHeader("Axial Capacity Calculation");

    double Mrx = m_Mux, Mry = m_Muy;
    if (m_Pu < 0) {
        Tension();
    } else {
        const double b = GetFlange_b();
        const double Qsf = GetQs_Unstiffened(b, tf, E, Fy);
        PrintLine("");
        const double Qss = GetQs_Unstiffened_Stem(d, tw, E, Fy);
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
        double Pn1, Pn2 = Fy * A;
        if (Qsf == 1.0 && Qss == 1.0) {
            Pn1 = GetColumnFcr(Fe, KLr) * A;
            PrintEquationValue("Eq.E3-1.png", Pn1, m_strForceUnit);
            if (ConsiderFlexuralTorsionalBuckling()) {
                PrintLine("Compressive strength to account for Torsional and Flexural-Torsional Buckling");
                Pn2 = GetFcr_FlexuralTorsionalBuckling() * A;
                PrintEquationValue("Eq.E4-1.png", Pn2, m_strForceUnit);
            }
        } else {
            const double Q = Qsf * Qss;
            PrintLine("Q = Qs_flange * Qs_stem", Q, "");
            Pn1 = GetColumnFcr_Slender(Fe, KLr, Q) * A;
            PrintEquationValue("Eq.E3-1.png", Pn1, m_strForceUnit);
            if (ConsiderFlexuralTorsionalBuckling()) {
                PrintLine("Compressive strength to account for Flexural-Torsional Buckling");
                const double Fe2 = GetFe_FlexuralTorsionalBuckling();
                Pn2 = GetColumnFcr_Slender(Fe2, KLr, Q) * A;
                PrintEquationValue("Eq.E4-1.png", Pn2, m_strForceUnit);
            }
        }
        m_PhiPn = 0.9 * GetPn(Pn1, Pn2);
        PrintEquationValue("phi_c_Pn.png", m_PhiPn, m_strForceUnit);
        ComputeMomentMagnification(Mrx, Mry, A, s.Ix, s.Iy);
    }
    FlexureAndInteraction(Mrx, Mry, d, bf, tf, tw, s.J);
    Shears("Aw_equal_d_tw.png", d, tw, d * tw, "Aw_equal_bf_tf.png", bf, tf, bf * tf);
    PrintDeflections();
    return 1;
}

void CAiscDesignT::FlexureAndInteraction(double Mrx, double Mry, double h, double bf, double tf, double tw, double J)
{
    const kySect_AISC& s = m_Section;
    const double Fy = m_Fy;
    PrintLine("");
    PrintLine("Mrx = Mux; Mry = Muy");
    PrintLine("");
    PrintHeader("Major Flexural Capacity Calculation");
    double lw, lpw, lrw, lf, lpf, lrf;
    GetWebCompactLimits(lw, lpw, lrw, tw, h, Fy);
    PrintLine("");
    GetFlangeCompactLimits(lf, lpf, lrf, bf, tf, Fy);
    PrintLine("");
    PrintLine("Mnx to account for Yielding");
    const double Mn1 = GetMn_Yielding(Mrx, Fy, s.Zx, s.Sx);
    double Mn2 = Mn1;
    if (m_Lb > 0) {
        PrintLine("Mnx to account for Lateral-Torsional Buckling");
        Mn2 = GetMn_LateralTorsional(Mrx, h, m_Lb, s.Iy, J, m_E, m_G);
    }
    double Mn3;
    if (Mrx >= 0) {
        PrintLine("Mnx to account for Flange Local Buckling (stem in tension)");
        const double Sxc = s.Ix / s.y;
        PrintEquationValue("Sxc_equal_Ix_y.png", Sxc, "in^3");
        Mn3 = GetMn_Compact_Flange(lf, lpf, lrf, Fy, s.Zx, s.Sx, Sxc);
    } else {
        PrintLine("Mnx to account for Tee Stem Local Buckling (stem in compression)");
        Mn3 = GetMn_Compact_Web(lw, lpw, lrw, Fy, s.Sx);
    }
    const double Mnx = std::min({Mn1, Mn2, Mn3});
    PrintLine("Mnx", Mnx, m_strMomentUnit);
    m_PhiMnx = 0.9 * Mnx;
    PrintEquationValue("Mcx.png", m_PhiMnx, m_strMomentUnit);

    PrintLine("");
    PrintHeader("Minor Flexural Capacity Calculation");
    const double Fcr = lf > lrf ? GetFcr_Minor(bf, tf) : Fy;
    const double Mny = GetMn_Compact_Minor(lf, lpf, lrf, Fy, s.Zy, s.Sy, Fcr);
    m_PhiMny = 0.9 * Mny;
    PrintEquationValue("Mcy.png", m_PhiMny, m_strMomentUnit);

    Interaction(Mrx, Mry);
}

void CAiscDesignT::Shears(const char* majorImage, double hMajor, double twMajor, double AwMajor, const char* minorImage,
                          double bfMinor, double tfMinor, double AwMinor)
{
    const double Fy = m_Fy;
    PrintLine("");
    PrintHeader("Major Shear Capacity Calculation");
    PrintImage(majorImage);
    const double CvMajor = GetCv_Major(hMajor, twMajor, Fy);
    const double VnMajor = 0.6 * Fy * AwMajor * CvMajor;
    PrintEquationValue("Eq.G2-1.png", VnMajor, m_strForceUnit);
    m_PhiVnx = GetPhiv(hMajor, twMajor, Fy) * VnMajor;
    PrintEquationValue("phi_v_Vn.png", m_PhiVnx, m_strForceUnit);
    m_VxRatio = std::fabs(m_Vux) / m_PhiVnx;
    PrintEquationValue("Vu_phi_v_Vn.png", m_VxRatio, "");
    PrintResult("Shear Strength (Major Axis)", m_VxRatio);

    PrintLine("");
    PrintHeader("Minor Shear Capacity Calculation");
    PrintImage(minorImage);
    const double CvMinor = GetCv_Minor(bfMinor, tfMinor, Fy);
    const double VnMinor = 0.6 * Fy * AwMinor * CvMinor;
    PrintEquationValue("Eq.G2-1.png", VnMinor, m_strForceUnit);
    m_PhiVny = GetPhiv_Minor() * VnMinor;
    PrintEquationValue("phi_v_Vn.png", m_PhiVny, m_strForceUnit);
    m_VyRatio = std::fabs(m_Vuy) / m_PhiVny;
    PrintEquationValue("Vu_phi_v_Vn.png", m_VyRatio, "");
    PrintResult("Shear Strength (Minor Axis)", m_VyRatio);
}

void CAiscDesignT::GetFlangeCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double bf, double tf,
                                          double Fy) const
{
    PrintLine("Flange compactness:");
    lambda = bf / (2 * tf);
    PrintEquationValue("lamda_bf_2tf.png", lambda, "");
    lambdaP = 0.38 * std::sqrt(m_E) / std::sqrt(Fy);
    PrintEquationValue("TblB4.1b.10pf.png", lambdaP, "");
    lambdaR = std::sqrt(m_E) / std::sqrt(Fy);
    PrintEquationValue("TblB4.1b.10rf.png", lambdaR, "");
    PrintLine(lambda < lambdaP   ? "Flange is compact"
              : lambda > lambdaR ? "Flange is slender"
                                 : "Flange is non-compact");
}

double CAiscDesignT::GetFcr_Minor(double bf, double tf) const
{
    const double ratio = bf / (2 * tf);
    const double Fcr = 0.69 * m_E / (ratio * ratio);
    PrintEquationValue("Eq.F6-4.png", Fcr, m_strStressUnit);
    return Fcr;
}

double CAiscDesignT::GetCv_Minor(double bf, double tf, double Fy) const
{
    PrintImage("kv_equal_1.2.png");
    const double ratio = (bf / 2) / tf;
    PrintEquationValue("h_tw_equal_b_tf.png", ratio, "");
    return GetCv(ratio, 1.2, Fy);
}

double CAiscDesignT::GetFlange_b() const
{
    PrintLine("b = bf / 2");
    return m_Section.bf / 2;
}

double CAiscDesignT::GetFcr_FlexuralTorsionalBuckling() const
{
    const kySect_AISC& s = m_Section;
    const double x0 = 0, y0 = s.y - s.tf / 2;
    PrintLine("x0", x0, m_strLengthUnit);
    PrintLine("y0", y0, m_strLengthUnit);
    const double KLry = m_Ky * m_Ly / s.ry;
    const double Fey = m_Pi * m_Pi * m_E / (KLry * KLry);
    PrintEquationValue("Eq.E4-8.png", Fey, m_strStressUnit);
    const double Fcry = GetColumnFcr(Fey, KLry);
    PrintLine("Fcry", Fcry, m_strStressUnit);
    const double r02 = x0 * x0 + y0 * y0 + (s.Ix + s.Iy) / s.A;
    PrintEquationValue("Eq.E4-11.png", r02, m_strAreaUnit);
    const double Fcrz = m_G * s.J / (s.A * r02);
    PrintEquationValue("Eq.E4-3.png", Fcrz, m_strStressUnit);
    const double H = 1 - (x0 * x0 + y0 * y0) / r02;
    PrintEquationValue("Eq.E4-10.png", H, "");
    const double Fcr = CombineFlexuralTorsional(Fcry, Fcrz, H);
    PrintEquationValue("Eq.E4-2.png", Fcr, m_strStressUnit);
    return Fcr;
}

double CAiscDesignT::GetFe_FlexuralTorsionalBuckling() const
{
    const kySect_AISC& s = m_Section;
    const double x0 = 0, y0 = s.y - s.tf / 2;
    PrintLine("x0", x0, m_strLengthUnit);
    PrintLine("y0", y0, m_strLengthUnit);
    const double KLry = m_Ky * m_Ly / s.ry;
    const double Fey = m_Pi * m_Pi * m_E / (KLry * KLry);
    PrintEquationValue("Eq.E4-8.png", Fey, m_strStressUnit);
    const double r02 = x0 * x0 + y0 * y0 + (s.Ix + s.Iy) / s.A;
    PrintEquationValue("Eq.E4-11.png", r02, m_strAreaUnit);
    PrintLine("Omit term with Cw per User Note at end of AISC Specification Section E4.");
    const double Fez = m_G * s.J / (s.A * r02);
    PrintEquationValue("Eq.E4-9.png", Fez, m_strStressUnit);
    const double H = 1 - (x0 * x0 + y0 * y0) / r02;
    PrintEquationValue("Eq.E4-10.png", H, "");
    const double Fe = CombineFlexuralTorsional(Fey, Fez, H);
    PrintEquationValue("Eq.E4-5.png", Fe, m_strStressUnit);
    return Fe;
}

double CAiscDesignT::GetQs_Unstiffened(double b, double t, double E, double Fy) const
{
    const double lambda = b / t, root = std::sqrt(E / Fy), l1 = 0.56 * root, l2 = 1.03 * root;
    PrintLine("Unstiffened Flange b / tf", lambda, "");
    PrintEquationValue("0.56_sqrt_E_Fy.png", l1, "");
    PrintEquationValue("1.03_sqrt_E_Fy.png", l2, "");
    double Qs;
    if (lambda <= l1) {
        PrintImage("b_t_less_than_0.56_sqrt_E_Fy.png");
        Qs = 1.0;
        PrintEquationValue("Eq.E7-4.png", Qs, "");
    } else if (lambda < l2) {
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

double CAiscDesignT::GetQs_Unstiffened_Stem(double d, double tw, double E, double Fy) const
{
    const double lambda = d / tw, root = std::sqrt(E / Fy), l1 = 0.75 * root, l2 = 1.03 * root;
    PrintLine("Unstiffened Stem b / t = d / tw", lambda, "");
    PrintEquationValue("0.75_sqrt_E_Fy.png", l1, "");
    PrintEquationValue("1.03_sqrt_E_Fy.png", l2, "");
    double Qs;
    if (lambda <= l1) {
        PrintImage("d_t_less_than_0.75_sqrt_E_Fy.png");
        Qs = 1.0;
        PrintEquationValue("Eq.E7-13.png", Qs, "");
    } else if (lambda < l2) {
        PrintImage("0.75_sqrt_E_Fy_less_than_d_t_1.03_sqrt_E_Fy.png");
        Qs = 1.908 - 1.22 * lambda * std::sqrt(Fy / E);
        PrintEquationValue("Eq.E7-14.png", Qs, "");
    } else {
        PrintImage("b_t_greater_than_1.03_sqrt_E_Fy.png");
        Qs = 0.69 * E / (Fy * lambda * lambda);
        PrintEquationValue("Eq.E7-15.png", Qs, "");
    }
    return Qs;
}

void CAiscDesignT::GetWebCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double tw, double d,
                                       double Fy) const
{
    PrintLine("Web compactness:");
    lambda = d / tw;
    PrintLine("d / tw", lambda, "");
    lambdaP = 0.84 * std::sqrt(m_E) / std::sqrt(Fy);
    PrintEquationValue("TblB4.1b.14pf.png", lambdaP, "");
    lambdaR = 1.03 * std::sqrt(m_E) / std::sqrt(Fy);
    PrintEquationValue("TblB4.1b.14rf.png", lambdaR, "");
    PrintLine(lambda < lambdaP ? "Web is compact" : lambda > lambdaR ? "Web is slender" : "Web is non-compact");
}

double CAiscDesignT::GetMn_Yielding(double Mu, double Fy, double Zx, double Sx) const
{
    const double My = Fy * Sx, Mp = Fy * Zx;
    PrintEquationValue("My_equal_Fy_Sx.png", My / 12, m_strMomentUnit);
    double Mn;
    const char* image;
    if (Mu >= 0) {
        PrintLine("Stem in tension");
        Mn = std::min(Mp, 1.6 * My);
        image = "Eq.F9-2.png";
    } else {
        PrintLine("Stem in compression");
        Mn = std::min(My, Mp);
        image = "Eq.F9-3.png";
    }
    PrintEquationValue(image, Mn / 12, m_strMomentUnit);
    PrintEquationValue("Eq.F9-1.png", Mn / 12, m_strMomentUnit);
    return Mn / 12;
}

double CAiscDesignT::GetMn_LateralTorsional(double Mu, double d, double Lb, double Iy, double J, double E,
                                            double G) const
{
    double B = 2.3 * (d / Lb) * std::sqrt(Iy / J);
    if (Mu < 0)
        B = -B;
    PrintEquationValue("Eq.F9-5.png", B, "");
    const double Mcr = m_Pi * std::sqrt(Iy * E * G * J) / Lb * (B + std::sqrt(1 + B * B));
    PrintEquationValue("Eq.F9-4.png", Mcr / 12, m_strMomentUnit);
    return Mcr / 12;
}

double CAiscDesignT::GetMn_Compact_Flange(double lambda, double lambdaP, double lambdaR, double Fy, double Zx,
                                          double Sx, double Sxc) const
{
    const double Mp = Fy * Zx;
    PrintEquationValue("Mp_equal_Fy_Zx.png", Mp / 12, m_strMomentUnit);
    double Mn;
    if (lambda < lambdaP) {
        PrintImage("lamda_less_than_lamda_pf.png");
        Mn = Mp;
    } else if (lambda > lambdaR) {
        PrintImage("lamda_greater_than_lamda_rf.png");
        Mn = 0.7 * m_E * Sxc / (lambda * lambda);
        PrintEquationValue("Eq.F9-7.png", Mn / 12, m_strMomentUnit);
    } else {
        PrintImage("lamda_pf_less_than_lamda_less_than_lamda_rf.png");
        Mn = std::min(Mp - (Mp - 0.7 * Fy * Sxc) * (lambda - lambdaP) / (lambdaR - lambdaP), 1.6 * Fy * Sx);
        PrintEquationValue("Eq.F9-6.png", Mn / 12, m_strMomentUnit);
    }
    return std::min(Mp, Mn) / 12;
}

double CAiscDesignT::GetMn_Compact_Web(double lambda, double lambdaP, double lambdaR, double Fy, double Sx) const
{
    double Fcr;
    const char* image;
    if (lambda < lambdaP) {
        PrintImage("d_tw_less_than_0.84_sqrt_E_Fy.png");
        Fcr = Fy;
        image = "Eq.F9-9.png";
    } else if (lambda > lambdaR) {
        PrintImage("d_tw_greater_than_1.03_sqrt_E_Fy.png");
        Fcr = 0.69 * m_E / (lambda * lambda);
        image = "Eq.F9-11.png";
    } else {
        PrintImage("0.84_sqrt_E_Fy_less_than_d_tw_less_than_E_Fy.png");
        Fcr = (2.55 - 1.84 * lambda * std::sqrt(Fy / m_E)) * Fy;
        image = "Eq.F9-10.png";
    }
    PrintEquationValue(image, Fcr, m_strStressUnit);
    const double Mn = Fcr * Sx;
    PrintEquationValue("Eq.F9-8.png", Mn / 12, m_strMomentUnit);
    return Mn / 12;
}

double CAiscDesignT::GetMn_Compact_Minor(double lambda, double lambdaP, double lambdaR, double Fy, double Zy, double Sy,
                                         double Fcr) const
{
    const double Mp = std::min(Fy * Zy, 1.6 * Fy * Sy);
    PrintEquationValue("Eq.F6-1.png", Mp / 12, m_strMomentUnit);
    double Mn;
    if (lambda < lambdaP) {
        PrintImage("lamda_less_than_lamda_pf.png");
        Mn = Mp;
    } else if (lambda > lambdaR) {
        PrintImage("lamda_greater_than_lamda_rf.png");
        Mn = std::min(Fcr * Sy, Mp);
        PrintEquationValue("Eq.F6-3.png", Mn / 12, m_strMomentUnit);
    } else {
        PrintImage("lamda_pf_less_than_lamda_less_than_lamda_rf.png");
        Mn = Mp - (Mp - 0.7 * Fy * Sy) * (lambda - lambdaP) / (lambdaR - lambdaP);
        PrintEquationValue("Eq.F6-2.png", Mn / 12, m_strMomentUnit);
    }
    return std::min(Mp, Mn) / 12;
}

double CAiscDesignT::GetCv_Major(double h, double tw, double Fy) const
{
    PrintImage("kv_equal_1.2.png");
    PrintEquationValue("h_tw.png", h / tw, "");
    return GetCv(h / tw, 1.2, Fy);
}

double CAiscDesignT::GetVn(double Fy, double Aw, double Cv) const
{
    const double Vn = 0.6 * Fy * Aw * Cv;
    PrintEquationValue("Eq.G2-1.png", Vn, m_strForceUnit);
    return Vn;
}
