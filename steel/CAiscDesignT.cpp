/*
 * Computes the strengths of a tee in compression, bending and shear, choosing formulas by the
 * slenderness of flange and stem and, in major bending, by whether the stem is in tension or
 * compression. Compression combines the two element factors and produces the required moments; the
 * sign of Mrx then steers Flexure. FlexureOfTee and Shears take dimensions as arguments so that a
 * derived shape can pass its own, but FlexureOfTee still reads the section moduli and inertias
 * from m_Section. Moments are worked in inches and returned divided by 12.
 */
#include "steel/CAiscDesignT.h"

#include <algorithm>
#include <cmath>

void CAiscDesignT::Compression(double& Mrx, double& Mry)
{
    const kySect_AISC& s = m_Section;
    const double Qsf = GetQs_Unstiffened(GetFlange_b(), s.tf, m_E, m_Fy);
    PrintLine("");
    const double Qss = GetQs_Unstiffened_Stem(s.d, s.tw, m_E, m_Fy);
    PrintLine("");
    // The comparison is exact, so a non-slender element has to yield 1.0 itself. One reduced
    // element is enough to send the whole section down the slender path with the product of both
    // factors.
    const bool slender = !(Qsf == 1.0 && Qss == 1.0);
    CompressiveStrength(slender, Qsf * Qss, "Q = Qs_flange * Qs_stem");
    ComputeMomentMagnification(Mrx, Mry, s.A, s.Ix, s.Iy);
}

void CAiscDesignT::Flexure(double Mrx, double)
{
    const kySect_AISC& s = m_Section;
    FlexureOfTee(Mrx, s.d, s.bf, s.tf, s.tw, s.J);
}

void CAiscDesignT::Shear()
{
    const kySect_AISC& s = m_Section;
    Shears("Aw_equal_d_tw.png", s.d, s.tw, s.d * s.tw, "Aw_equal_bf_tf.png", s.bf, s.tf, s.bf * s.tf);
}

// Without flexural-torsional buckling the base class decides. Otherwise a non-slender tee combines
// separate flexural and torsional critical stresses, while a slender one first combines the
// elastic stresses into one Fe and puts that through the column curve with Q. KLr matters only to
// the slender and base paths.
double CAiscDesignT::GetPn_Torsional(double KLr, bool slender, double Q) const
{
    if (!ConsiderFlexuralTorsionalBuckling())
        return CAiscDesign::GetPn_Torsional(KLr, slender, Q);
    double Fcr;
    if (!slender) {
        PrintLine("Compressive strength to account for Torsional and Flexural-Torsional Buckling");
        Fcr = GetFcr_FlexuralTorsionalBuckling();
    } else {
        PrintLine("Compressive strength to account for Flexural-Torsional Buckling");
        Fcr = GetColumnFcr_Slender(GetFe_FlexuralTorsionalBuckling(), KLr, Q);
    }
    return GetPn_FlexuralTorsionalBuckling(Fcr, m_Section.A);
}

// Only the sign of Mrx is used, never its size; zero counts as stem in tension. The major strength
// is the least of yielding, lateral-torsional buckling and local buckling of whichever element is
// compressed, and both axes get the factor 0.9.
void CAiscDesignT::FlexureOfTee(double Mrx, double h, double bf, double tf, double tw, double J)
{
    const kySect_AISC& s = m_Section;
    const double Fy = m_Fy;
    PrintHeader("Major Flexural Capacity Calculation");
    double lw, lpw, lrw, lf, lpf, lrf;
    GetWebCompactLimits(lw, lpw, lrw, tw, h, Fy);
    PrintLine("");
    GetFlangeCompactLimits(lf, lpf, lrf, bf, tf, Fy);
    PrintLine("");
    PrintLine("Mnx to account for Yielding");
    const double Mn1 = GetMn_Yielding(Mrx, Fy, s.Zx, s.Sx);
    // Starting from the yielding value keeps this limit out of the minimum when there is no
    // unbraced length, and the test below also avoids dividing by a zero Lb.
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
    // The test must match the slender branch of GetMn_Compact_Minor, the only one that reads Fcr;
    // in the other branches the Fy passed here has no effect.
    const double Fcr = lf > lrf ? GetFcr_Minor(bf, tf) : Fy;
    const double Mny = GetMn_Compact_Minor(lf, lpf, lrf, Fy, s.Zy, s.Sy, Fcr);
    m_PhiMny = 0.9 * Mny;
    PrintEquationValue("Mcy.png", m_PhiMny, m_strMomentUnit);
}

void CAiscDesignT::Shears(const char* majorImage, double hMajor, double twMajor, double AwMajor, const char* minorImage,
                          double bfMinor, double tfMinor, double AwMinor)
{
    const double Fy = m_Fy;
    // The callbacks capture this call's parameters by reference, so ShearG2 has to run them before
    // it returns and must not keep them.
    ShearG2(
        true, majorImage, AwMajor, [&] { return GetCv_Major(hMajor, twMajor, Fy); },
        [&] { return GetPhiv(hMajor, twMajor, Fy); });
    ShearG2(
        false, minorImage, AwMinor, [&] { return GetCv_Minor(bfMinor, tfMinor, Fy); }, [&] { return GetPhiv_Minor(); });
}

void CAiscDesignT::GetFlangeCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double bf, double tf,
                                          double Fy) const
{
    GetCompactLimits(kvsFlangeOutstand, lambda, lambdaP, lambdaR, "lamda_bf_2tf.png", bf / (2 * tf), Fy);
}

// Has to use the same bf / (2 tf) as GetFlangeCompactLimits, since that ratio decides whether this
// stress is needed. A derived class that changes one should change both.
double CAiscDesignT::GetFcr_Minor(double bf, double tf) const
{
    return GetFcr_SlenderFlange(bf / (2 * tf));
}

double CAiscDesignT::GetCv_Minor(double bf, double tf, double Fy) const
{
    return GetCv_Element(1.2, "h_tw_equal_b_tf.png", (bf / 2) / tf, Fy);
}

double CAiscDesignT::GetFlange_b() const
{
    PrintLine("b = bf / 2");
    return m_Section.bf / 2;
}

double CAiscDesignT::GetFey_AboutStem(double& y0, double& KLry) const
{
    const kySect_AISC& s = m_Section;
    // The shear centre lies at mid-thickness of the flange and y is measured from the flange's
    // outer face, so y = 1.7 with tf = 0.4 gives y0 = 1.5. x0 is zero by symmetry about the stem.
    y0 = s.y - s.tf / 2;
    PrintLine("x0", 0, m_strLengthUnit);
    PrintLine("y0", y0, m_strLengthUnit);
    KLry = m_Ky * m_Ly / s.ry;
    return GetFe_Flexural(KLry, "Eq.E4-8.png");
}

double CAiscDesignT::GetFcr_FlexuralTorsionalBuckling() const
{
    const kySect_AISC& s = m_Section;
    double y0, KLry;
    const double Fey = GetFey_AboutStem(y0, KLry);
    const double Fcry = GetColumnFcr(Fey, KLry);
    PrintLine("Fcry", Fcry, m_strStressUnit);
    const double r02 = GetR02(0, y0);
    const double Fcrz = m_G * s.J / (s.A * r02);
    PrintEquationValue("Eq.E4-3.png", Fcrz, m_strStressUnit);
    return GetFcr_E4_2(Fcry, Fcrz, GetH(0, y0, r02));
}

double CAiscDesignT::GetFe_FlexuralTorsionalBuckling() const
{
    const kySect_AISC& s = m_Section;
    double y0, KLry;
    const double Fey = GetFey_AboutStem(y0, KLry);
    const double r02 = GetR02(0, y0);
    PrintLine("Omit term with Cw per User Note at end of AISC Specification Section E4.");
    const double Fez = m_G * s.J / (s.A * r02);
    PrintEquationValue("Eq.E4-9.png", Fez, m_strStressUnit);
    return GetFe_E4_5(Fey, Fez, GetH(0, y0, r02));
}

double CAiscDesignT::GetQs_Unstiffened(double b, double t, double E, double Fy) const
{
    return GetQs(kvsQsFlangeOfTee, b / t, E, Fy);
}

double CAiscDesignT::GetQs_Unstiffened_Stem(double d, double tw, double E, double Fy) const
{
    return GetQs(kvsQsStemOfTee, d / tw, E, Fy);
}

// Thickness comes before depth here, the reverse of GetCv_Major; swapped arguments would still
// compile and invert the ratio.
void CAiscDesignT::GetWebCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double tw, double d,
                                       double Fy) const
{
    GetCompactLimits(kvsStemOfTee, lambda, lambdaP, lambdaR, nullptr, d / tw, Fy);
}

// With the stem in tension the limit is 1.6 My, otherwise My, and Mp caps both. For My = 40 and Mp
// = 70 that gives 64 in tension and 40 in compression.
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

// The sign of B carries the effect of the stem. For d = 8, Lb = 120, Iy = 25 and J = 1, B is
// 0.767, so the last factor is 2.03 with the stem in tension and 0.49 in compression. It stays
// positive because the root exceeds |B|. Lb and J must be above zero.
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
        // Runs in a straight line from Mp at lambdaP down to 0.7 Fy Sxc at lambdaR, then is capped
        // at 1.6 Fy Sx. A ratio equal to either limit lands here, and the limits must differ.
        Mn = std::min(Mp - (Mp - 0.7 * Fy * Sxc) * (lambda - lambdaP) / (lambdaR - lambdaP), 1.6 * Fy * Sx);
        PrintEquationValue("Eq.F9-6.png", Mn / 12, m_strMomentUnit);
    }
    return std::min(Mp, Mn) / 12;
}

// The limits only select the branch; the stress comes from lambda itself. In the middle branch, E
// = 29000, Fy = 50 and lambda = 22 give a factor of 0.869 and Fcr = 43.5. That line can slightly
// exceed Fy at its lower end, where the yielding limit in FlexureOfTee governs instead.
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
    // The 1.6 cap governs once Zy / Sy exceeds 1.6. This capped Mp is also the starting point of
    // the sloping branch: with Mp = 100 and 0.7 Fy Sy = 40, a ratio midway between the limits
    // gives 70.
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
    return GetCv_Element(1.2, "h_tw.png", h / tw, Fy);
}
