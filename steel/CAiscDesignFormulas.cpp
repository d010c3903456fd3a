/*
 * Supplies the strength formulas and report lines that the shape classes share. For compression,
 * CompressiveStrength takes KL/r and Fe from FlexuralBucklingFe, turns them into Fcr with or
 * without Q, and keeps the lower of the flexural and torsional strengths in m_PhiPn; Tension
 * writes the same field. For shear, GetCv gives the factor for GetVn, and ShearRatio turns Vn into
 * a capacity and a ratio. ComputeMomentMagnification raises the moments when m_bConsiderB1 is set.
 * Helpers that print do so while they calculate, so the order of calls is the order of the report
 * and a repeated call prints again.
 */
#include <algorithm>
#include <cmath>

#include "steel/CAiscDesign.h"

double CAiscDesign::GetPhiv(double, double, double) const
{
    PrintImage("phi-v-90.png");
    return 0.9;
}

double CAiscDesign::GetPhiv_Minor() const
{
    // The qualified call stays on the base 0.9 even when a shape overrides GetPhiv, so a 1.0
    // earned by a stocky web is not applied to the flanges. The zeros are ignored.
    return CAiscDesign::GetPhiv(0, 0, 0);
}

double CAiscDesign::CombineFlexuralTorsional(double Fy_, double Fz, double H)
{
    // A mode of zero length cannot buckle and leaves the other alone, where the closed form gives inf / inf.
    if (std::isinf(Fy_))
        return Fz;
    if (std::isinf(Fz))
        return Fy_;
    // This is the smaller root of the coupled-mode quadratic, so it lies below both separate
    // stresses when H is between 0 and 1. With Fy_ = 50, Fz = 100 and H = 0.8, sum / (2 * H) is
    // 93.75, the square root is 0.5375 and the result is about 43.4. H must not be zero.
    const double sum = Fy_ + Fz;
    return sum / (2 * H) * (1 - std::sqrt(1 - 4 * Fy_ * Fz * H / (sum * sum)));
}

void CAiscDesign::GetColumnFe(double& KLrx, double& KLry, double& Fe) const
{
    KLrx = m_Kx * m_Lx / m_Section.rx;
    PrintEquationValue("kx_lx_rx.png", KLrx, "");
    KLry = m_Ky * m_Ly / m_Section.ry;
    PrintEquationValue("ky_ly_ry.png", KLry, "");
    // A column that is too slender is reported, but the returned flag is not used here, so Fe and
    // the strength are still calculated.
    CheckKL_R(KLrx, KLry);
    const double KLr = std::max(KLrx, KLry);
    PrintEquationValue("KL_r_max.png", KLr, "");
    Fe = GetFe_Flexural(KLr, "Eq.E3-4.png");
}

double CAiscDesign::GetFe_Flexural(double KLr, const char* image) const
{
    // A zero KLr gives an infinite Fe; GetColumnFcr then raises 0.658 to the power zero and ends
    // at Q * Fy.
    const double Fe = m_Pi * m_Pi * m_E / (KLr * KLr);
    PrintEquationValue(image, Fe, m_strStressUnit);
    return Fe;
}

double CAiscDesign::GetR02(double x0, double y0) const
{
    const kySect_AISC& s = m_Section;
    // The squared offset of the shear centre plus (Ix + Iy) / A. GetH needs this value together
    // with the same x0 and y0, which keeps H above 0 and at most 1.
    const double r02 = x0 * x0 + y0 * y0 + (s.Ix + s.Iy) / s.A;
    PrintEquationValue("Eq.E4-11.png", r02, m_strAreaUnit);
    return r02;
}

double CAiscDesign::GetH(double x0, double y0, double r02) const
{
    const double H = 1 - (x0 * x0 + y0 * y0) / r02;
    PrintEquationValue("Eq.E4-10.png", H, "");
    return H;
}

double CAiscDesign::GetFcr_E4_2(double Fcry, double Fcrz, double H) const
{
    const double Fcr = CombineFlexuralTorsional(Fcry, Fcrz, H);
    PrintEquationValue("Eq.E4-2.png", Fcr, m_strStressUnit);
    return Fcr;
}

double CAiscDesign::GetFe_E4_5(double Fey, double Fez, double H) const
{
    const double Fe = CombineFlexuralTorsional(Fey, Fez, H);
    PrintEquationValue("Eq.E4-5.png", Fe, m_strStressUnit);
    return Fe;
}

bool CAiscDesign::CheckKL_R(double KLrx, double KLry) const
{
    if (KLrx > m_KLrLimit || KLry > m_KLrLimit) {
        PrintWarning("Warning: Column too slender");
        // The code is assigned, not accumulated, so a later failure such as the 4 of GetB1
        // replaces this 2.
        m_nErrorCode = 2;
        return false;
    }
    return true;
}

double CAiscDesign::GetColumnFcr(double Fe, double KLr) const
{
    static const ColumnCurve e3 = {"4.71_sqrt_E_Fy.png", "KL_r_less_than_4.71_sqrt_E_Fy.png",
                                   "KL_r_greater_than_4.71_sqrt_E_Fy.png", "Eq.E3-2.png", "Eq.E3-3.png"};
    // Q = 1 reduces the shared curve to the one for sections without slender elements.
    return GetColumnFcr(Fe, KLr, 1, e3);
}

double CAiscDesign::GetColumnFcr_Slender(double Fe, double KLr, double Q) const
{
    static const ColumnCurve e7 = {"4.71_sqrt_E_QFy.png", "KL_r_less_than_4.71_sqrt_E_QFy.png",
                                   "KL_r_greater_than_4.71_sqrt_E_QFy.png", "Eq.E7-2.png", "Eq.E7-3.png"};
    return GetColumnFcr(Fe, KLr, Q, e7);
}

double CAiscDesign::GetColumnFcr(double Fe, double KLr, double Q, const ColumnCurve& pictures) const
{
    // A Q below 1 raises the limit, because slender elements lower the effective yield level to Q
    // * Fy. With E = 29000, Fy = 50 and Q = 1 the limit is about 113.4: KLr = 60 gives Fe = 79.5
    // and Fcr = 38.4 on the first branch, KLr = 150 gives Fe = 12.7 and Fcr = 11.2 on the second.
    const double limit = 4.71 * std::sqrt(m_E / (Q * m_Fy));
    PrintEquationValue(pictures.limit, limit, "");
    double Fcr;
    if (KLr <= limit) {
        PrintImage(pictures.below);
        Fcr = Q * std::pow(0.658, Q * m_Fy / Fe) * m_Fy;
        PrintEquationValue(pictures.inelastic, Fcr, m_strStressUnit);
    } else {
        PrintImage(pictures.above);
        // Elastic buckling does not depend on the yield stress, so Q acts here only through the
        // limit above.
        Fcr = 0.877 * Fe;
        PrintEquationValue(pictures.elastic, Fcr, m_strStressUnit);
    }
    return Fcr;
}

double CAiscDesign::GetPn_FlexuralBuckling(double Fcr, double Ag) const
{
    const double Pn = Fcr * Ag;
    PrintEquationValue("Eq.E3-1.png", Pn, m_strForceUnit);
    return Pn;
}

double CAiscDesign::GetPn_FlexuralTorsionalBuckling(double Fcr, double Ag) const
{
    const double Pn = Fcr * Ag;
    PrintEquationValue("Eq.E4-1.png", Pn, m_strForceUnit);
    return Pn;
}

double CAiscDesign::GetPn_Tension(double Fy, double Ag) const
{
    const double Pn = Fy * Ag;
    PrintEquationValue("Eq.D2-1.png", Pn, m_strForceUnit);
    return Pn;
}

double CAiscDesign::GetPn(double PnF, double PnFT) const
{
    // A tie counts as flexural. The default GetPn_Torsional returns Fy * A, which PnF can equal at
    // zero length, and the report then still names flexural buckling.
    if (PnFT >= PnF) {
        PrintLine("Flexural Buckling Controls:  Pn", PnF, m_strForceUnit);
        return PnF;
    }
    PrintLine("Flexural-Torsonal Buckling Controls:  Pn", PnFT, m_strForceUnit);
    return PnFT;
}

double CAiscDesign::GetCv(double h_tw, double kv, double Fy) const
{
    const double lim1 = 1.10 * std::sqrt(kv * m_E / Fy);
    PrintEquationValue("1.10_sqrt_kv_E_Fy.png", lim1, "");
    const double lim2 = 1.37 * std::sqrt(kv * m_E / Fy);
    PrintEquationValue("1.37_sqrt_kv_E_Fy.png", lim2, "");
    double Cv;
    // With kv = 5, E = 29000 and Fy = 50 the limits are about 59.2 and 73.8, so h_tw = 65 gives Cv
    // = 59.2 / 65 = 0.91. The branches nearly meet at the upper limit: 1.10 / 1.37 = 0.803 against
    // 1.51 / 1.37^2 = 0.805.
    if (h_tw <= lim1) {
        PrintImage("h_tw_less_than_1.10_sqrt_kvE_Fy.png");
        Cv = 1.0;
        PrintEquationValue("Eq.G2-3.png", Cv, "");
    } else if (h_tw > lim2) {
        PrintImage("h_tw_greater_than_1.37_sqrt_kvE_Fy.png");
        Cv = 1.51 * kv * m_E / (h_tw * h_tw * Fy);
        PrintEquationValue("Eq.G2-5.png", Cv, "");
    } else {
        PrintImage("1.10_sqrt_kvE_Fy_less_than_h_tw_less_than_1.37_sqrt_kvE_Fy.png");
        Cv = lim1 / h_tw;
        PrintEquationValue("Eq.G2-4.png", Cv, "");
    }
    return Cv;
}

double CAiscDesign::GetTau_b(double A, double Fy) const
{
    // GetB1 reads tau_b only under the direct design method, so 1.0 has no effect otherwise.
    if (!m_bDirectDesignMethod)
        return 1.0;
    PrintLine("Stiffness reduction parameter");
    PrintImage("alpha_equal_1.0_LRFD.png");
    const double r = m_Pu / (Fy * A);
    PrintLine("Pr / Py = Pr / (Fy * A)", r, "");
    double tau_b;
    if (r < 0.5) {
        PrintImage("alpha_Pr_Py_less_than_0.5.png");
        tau_b = 1.0;
        PrintEquationValue("Eq.C2-2a.png", tau_b, "");
    } else {
        PrintImage("alpha_Pr_Py_greater_than_0.5.png");
        // The parabola joins the first branch at r = 0.5, where it gives 1; r = 0.75 gives 0.75
        // and r = 1 gives 0. At 0 GetB1 has no stiffness left, so Pe1 is 0 and it takes its error
        // path.
        tau_b = 4 * r * (1 - r);
        PrintEquationValue("Eq.C2-2b.png", tau_b, "");
        if (tau_b < 0) {
            PrintWarning("Warning: Negative stiffness reduction parameter encountered.  Use 1.0 instead.");
            tau_b = 1.0;
        }
    }
    return tau_b;
}

double CAiscDesign::GetB1(double Cm, double Pr, double E, double I, double K, double L, double tau_b) const
{
    double EI = E * I;
    if (m_bDirectDesignMethod) {
        EI = 0.8 * tau_b * E * I;
        PrintEquationValue("EI_0.8_taub_EI.png", EI, "kip-in^2");
    }
    // I, K and L must belong to the same axis. A zero K * L makes Pe1 infinite, so Pr / Pe1
    // vanishes and B1 becomes the larger of 1 and Cm.
    const double Pe1 = m_Pi * m_Pi * EI / ((K * L) * (K * L));
    PrintEquationValue("Eq.A-8-5.png", Pe1, m_strForceUnit);
    // At Pr = Pe1 the magnifier is unbounded: the member is at its Euler load, as above it.
    if (Pr >= Pe1) {
        PrintError("Error: Compressive stress exceeds Euler limit.  Moment magnification not considered.");
        PrintLine("B1 = 1.0");
        m_nErrorCode = 4;
        return 1.0;
    }
    // The floor of 1 keeps a small Cm from reducing the moment: with Cm = 0.85, Pr / Pe1 = 0.1
    // gives 0.94 and is raised to 1, while 0.2 gives 1.06.
    const double B1 = std::max(1.0, Cm / (1 - Pr / Pe1));
    PrintEquationValue("Eq.A-8-3.png", B1, "");
    return B1;
}

void CAiscDesign::ComputeMomentMagnification(double& MxOut, double& MyOut, double A, double Ix, double Iy)
{
    // The outputs stay untouched on this path, so the caller must already have put the unmagnified
    // moments in MxOut and MyOut; m_B1x and m_B1y keep their old values too.
    if (!m_bConsiderB1)
        return;
    PrintLine("");
    PrintHeader("Moment Magnification Calculation");
    const double tau_b = GetTau_b(A, m_Fy);
    PrintLine("Moment magnifier B1 for P-delta effects in local x direction");
    const double B1x = GetB1(m_Cmx, m_Pu, m_E, Ix, m_Kx, m_Lx, tau_b);
    MxOut = B1x * m_Mux;
    PrintLine("Magnified Mux = Mux * B1", MxOut, m_strMomentUnit);
    PrintLine("");
    PrintLine("Moment magnifier B1 for P-delta effects in local y direction");
    const double B1y = GetB1(m_Cmy, m_Pu, m_E, Iy, m_Ky, m_Ly, tau_b);
    MyOut = B1y * m_Muy;
    PrintLine("Magnified Muy = Muy * B1", MyOut, m_strMomentUnit);
    m_B1x = B1x;
    m_B1y = B1y;
}

// The five numbers are low, high, a, b and c of GetQs. They are matched so that Qs is almost
// continuous: 1.415 - 0.74 * 0.56 = 1.001 at low, and 1.415 - 0.74 * 1.03 = 0.653 against 0.69 /
// 1.03^2 = 0.650 at high. Change them as a set.
const kvsUnstiffenedQs kvsQsFlangeOfI = {"Unstiffened b / tf",
                                         0.56,
                                         1.03,
                                         1.415,
                                         0.74,
                                         0.69,
                                         "0.56_sqrt_E_Fy.png",
                                         nullptr,
                                         {"b_t_less_than_0.56_sqrt_E_Fy.png",
                                          "0.56_sqrt_E_Fy_less_than_b_t_less_than_1.03_sqrt_E_Fy.png",
                                          "b_t_greater_than_1.03_sqrt_E_Fy.png"},
                                         {"Eq.E7-4.png", "Eq.E7-5.png", "Eq.E7-6.png"}};

const kvsUnstiffenedQs kvsQsFlangeOfTee = {"Unstiffened Flange b / tf",
                                           0.56,
                                           1.03,
                                           1.415,
                                           0.74,
                                           0.69,
                                           "0.56_sqrt_E_Fy.png",
                                           "1.03_sqrt_E_Fy.png",
                                           {"b_t_less_than_0.56_sqrt_E_Fy.png",
                                            "0.56_sqrt_E_Fy_less_than_b_t_less_than_1.03_sqrt_E_Fy.png",
                                            "b_t_greater_than_1.03_sqrt_E_Fy.png"},
                                           {"Eq.E7-4.png", "Eq.E7-5.png", "Eq.E7-6.png"}};

// The stem keeps Qs = 1 up to 0.75 instead of 0.56, then falls with the steeper slope 1.22, so it
// also arrives at about 0.65 at the common 1.03 limit.
const kvsUnstiffenedQs kvsQsStemOfTee = {"Unstiffened Stem b / t = d / tw",
                                         0.75,
                                         1.03,
                                         1.908,
                                         1.22,
                                         0.69,
                                         "0.75_sqrt_E_Fy.png",
                                         "1.03_sqrt_E_Fy.png",
                                         {"d_t_less_than_0.75_sqrt_E_Fy.png",
                                          "0.75_sqrt_E_Fy_less_than_d_t_1.03_sqrt_E_Fy.png",
                                          "b_t_greater_than_1.03_sqrt_E_Fy.png"},
                                         {"Eq.E7-13.png", "Eq.E7-14.png", "Eq.E7-15.png"}};

// Both limits are tighter than for a flange: with E = 29000 and Fy = 50 a leg starts to lose
// strength at b / t = 10.8, a flange at 13.5.
const kvsUnstiffenedQs kvsQsLegOfAngle = {"Unstiffened b / t",
                                          0.45,
                                          0.91,
                                          1.34,
                                          0.76,
                                          0.53,
                                          "0.45_sqrt_E_Fy.png",
                                          "0.91_sqrt_E_Fy.png",
                                          {"b_t_less_than_0.45_sqrt_E_Fy.png",
                                           "0.45_sqrt_E_Fy_less_than_b_t_less_than_0.91_sqrt_E_Fy.png",
                                           "b_t_greater_than_0.91_sqrt_E_Fy.png"},
                                          {"Eq.E7-10.png", "Eq.E7-11.png", "Eq.E7-12.png"}};

double CAiscDesign::GetQs(const kvsUnstiffenedQs& k, double lambda, double E, double Fy) const
{
    PrintLine(k.label, lambda, "");
    const double root = std::sqrt(E / Fy), low = k.low * root, high = k.high * root;
    PrintEquationValue(k.lowImage, low, "");
    if (k.highImage != nullptr)
        PrintEquationValue(k.highImage, high, "");
    double Qs;
    int branch;
    if (lambda <= low) {
        branch = 0;
        // This must be exactly 1, since CAiscDesignI::Compression compares Qs with 1 to decide
        // whether the section is slender.
        Qs = 1;
    } else if (lambda < high) {
        branch = 1;
        // With E = 29000 and Fy = 50, lambda = 18 lies between 13.5 and 24.8 and gives Qs = 1.415
        // - 0.74 * 18 / 24.08 = 0.86.
        Qs = k.a - k.b * lambda * std::sqrt(Fy / E);
    } else {
        branch = 2;
        Qs = k.c * E / (Fy * lambda * lambda);
    }
    PrintImage(k.branchImages[branch]);
    PrintEquationValue(k.equations[branch], Qs, "");
    return Qs;
}

double CAiscDesign::GetEffectiveWidth(double b, double t, double lambda, double E, double f, double c) const
{
    const double root = std::sqrt(E / f);
    // The formula can exceed the real width when the stress f is low, hence the cap at b. With b =
    // 15, t = 0.25, lambda = 60, E = 29000, f = 40 and c = 0.34, root is 26.93 and the width is
    // 12.92 * 0.847 = 10.95.
    return std::min(b, 1.92 * t * root * (1 - (c / lambda) * root));
}

void CAiscDesign::Tension()
{
    PrintLine("Tensile Strength");
    // Called for its report line; the returned Pn is dropped and the same product is formed again
    // below.
    GetPn_Tension(m_Fy, m_Section.A);
    PrintImage("phi_t_0.90.png");
    m_PhiPn = 0.9 * m_Fy * m_Section.A;
    PrintEquationValue("phi_t_Pn.png", m_PhiPn, m_strForceUnit);
}

void CAiscDesign::FlexuralBucklingFe(double& KLr, double& Fe) const
{
    double KLrx, KLry;
    GetColumnFe(KLrx, KLry, Fe);
    KLr = std::max(KLrx, KLry);
}

double CAiscDesign::GetPn_Torsional(double, bool, double) const
{
    // The full yield load stands for "no torsional limit": with Q at most 1, flexural buckling
    // gives no more than this, so GetPn picks the flexural value.
    return m_Fy * m_Section.A;
}

void CAiscDesign::CompressiveStrength(bool slender, double Q, const std::string& qLine)
{
    PrintLine("Compressive strength to account for Flexural Buckling");
    double KLr, Fe;
    FlexuralBucklingFe(KLr, Fe);
    double Fcr;
    if (!slender) {
        Fcr = GetColumnFcr(Fe, KLr);
    } else {
        PrintLine(qLine, Q, "");
        Fcr = GetColumnFcr_Slender(Fe, KLr, Q);
    }
    const double Pn = GetPn_FlexuralBuckling(Fcr, m_Section.A);
    // The factor 0.9 is applied after GetPn has chosen, so both strengths must be passed to it as
    // nominal values.
    m_PhiPn = 0.9 * GetPn(Pn, GetPn_Torsional(KLr, slender, Q));
    PrintEquationValue("phi_c_Pn.png", m_PhiPn, m_strForceUnit);
}

double CAiscDesign::GetVn(double Fy, double Aw, double Cv) const
{
    const double Vn = 0.6 * Fy * Aw * Cv;
    PrintEquationValue("Eq.G2-1.png", Vn, m_strForceUnit);
    return Vn;
}

void CAiscDesign::ShearHeader(bool major) const
{
    PrintLine("");
    PrintHeader(major ? "Major Shear Capacity Calculation" : "Minor Shear Capacity Calculation");
}

void CAiscDesign::ShearRatio(bool major, double Vn, double phiv)
{
    // The references pick the fields of one axis, so the assignments below write straight into the
    // members.
    double& phiVn = major ? m_PhiVnx : m_PhiVny;
    double& ratio = major ? m_VxRatio : m_VyRatio;
    phiVn = phiv * Vn;
    PrintEquationValue("phi_v_Vn.png", phiVn, m_strForceUnit);
    // The sign of the shear has no meaning for strength, so its magnitude is used. phiVn must not
    // be zero.
    ratio = std::fabs(major ? m_Vux : m_Vuy) / phiVn;
    PrintEquationValue("Vu_phi_v_Vn.png", ratio, "");
    PrintResult(major ? "Shear Strength (Major Axis)" : "Shear Strength (Minor Axis)", ratio);
}

double CAiscDesign::GetCv_Element(double kv, const char* ratioImage, double ratio, double Fy) const
{
    // The comparison selects the picture alone; GetCv works with whatever kv was passed, so a new
    // value would need its own picture.
    PrintImage(kv == 5 ? "kv_equal_5.png" : "kv_equal_1.2.png");
    PrintEquationValue(ratioImage, ratio, "");
    return GetCv(ratio, kv, Fy);
}

const kvsCompactness kvsFlangeOutstand = {"Flange compactness:", nullptr, 0.38, 1.0, "TblB4.1b.10pf.png",
                                          "TblB4.1b.10rf.png",   "Flange"};
const kvsCompactness kvsWebOfI = {"Web compactness:",  nullptr, 3.76, 5.70, "TblB4.1b.15pw.png",
                                  "TblB4.1b.15rw.png", "Web"};
const kvsCompactness kvsStemOfTee = {"Web compactness:",  "d / tw", 0.84, 1.03, "TblB4.1b.14pf.png",
                                     "TblB4.1b.14rf.png", "Web"};
const kvsCompactness kvsLegOfAngle = {"Long leg local compactness:", "b / t", 0.54, 0.91, "TblB4.1b.12pf.png",
                                      "TblB4.1b.12rf.png",           "Leg"};

void CAiscDesign::GetCompactLimits(const kvsCompactness& k, double& lambda, double& lambdaP, double& lambdaR,
                                   const char* ratioImage, double ratio, double Fy) const
{
    PrintLine(k.heading);
    lambda = ratio;
    // ratioImage is read only when the record has no label, so for labelled records it does not
    // affect the output.
    if (k.ratioLabel != nullptr)
        PrintLine(k.ratioLabel, lambda, "");
    else
        PrintEquationValue(ratioImage, lambda, "");
    // For a flange with p = 0.38 and r = 1.0, E = 29000 and Fy = 50 give the limits 9.15 and 24.1.
    lambdaP = k.p * std::sqrt(m_E) / std::sqrt(Fy);
    PrintEquationValue(k.pImage, lambdaP, "");
    lambdaR = k.r * std::sqrt(m_E) / std::sqrt(Fy);
    PrintEquationValue(k.rImage, lambdaR, "");
    // Both comparisons are strict, so a ratio equal to either limit reads as non-compact.
    const char* verdict = lambda < lambdaP ? " is compact" : lambda > lambdaR ? " is slender" : " is non-compact";
    PrintLine(k.element + std::string(verdict));
}

double CAiscDesign::GetFcr_SlenderFlange(double lambda) const
{
    // Meant for ratios beyond the slender limit. At that limit, sqrt(E / Fy) for a flange, the
    // result is 0.69 * Fy, or 34.5 for Fy = 50, and it falls with the square of lambda.
    const double Fcr = 0.69 * m_E / (lambda * lambda);
    PrintEquationValue("Eq.F6-4.png", Fcr, m_strStressUnit);
    return Fcr;
}
