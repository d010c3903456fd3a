/*
 * Checks a double angle by feeding its legs into formulas shared with other shapes. GetLegs
 * decides which leg acts as the web and which as the flange, and both flexure and shear build on
 * that choice. For flexural-torsional buckling, ModifiedSlenderness supplies the slenderness and J
 * to two routes, one giving Fcr and the other Fe.
 */
#include "steel/CAiscDesign2L.h"

#include <algorithm>
#include <cmath>

// The label decides, not the order of d and b in the record. Legs of 4 and 3 give h = 4 and bf = 3
// with LLBB in the label, otherwise h = 3 and bf = 4; equal legs come out the same either way.
void CAiscDesign2L::GetLegs(double& h, double& bf) const
{
    const kySect_AISC& s = m_Section;
    if (s.AISC_Manual_Label.find("LLBB") != std::string::npos) {
        h = std::max(s.d, s.b);
        bf = std::min(s.d, s.b);
    } else {
        h = std::min(s.d, s.b);
        bf = std::max(s.d, s.b);
    }
}

void CAiscDesign2L::Compression(double& Mrx, double& Mry)
{
    const kySect_AISC& s = m_Section;
    const double Qs = GetQs_Unstiffened(s.b, s.t, m_E, m_Fy);
    PrintLine("");
    // Any Qs other than 1 sends the section down the slender path.
    CompressiveStrength(Qs != 1.0, Qs, "Q = Qs");
    ComputeMomentMagnification(Mrx, Mry, s.A, s.Ix, s.Iy);
}

void CAiscDesign2L::Flexure(double Mrx, double)
{
    double h, bf;
    GetLegs(h, bf);
    // The thickness is passed twice because one value serves for both the stem and the flange.
    FlexureOfTee(Mrx, h, bf, m_Section.t, m_Section.t, m_Section.J);
}

void CAiscDesign2L::Shear()
{
    const double t = m_Section.t;
    double h, bf;
    GetLegs(h, bf);
    // Both angles carry the shear, hence the factor 2: h = 4 and t = 0.5 give an area of 4 in^2.
    Shears("Aw_equal_2_h_t.png", h, t, 2 * h * t, "Aw_equal_2_bf_tf.png", bf, t, 2 * bf * t);
}

int CAiscDesign2L::GetSingleAngleFromDoubleAngle(kySect_AISC& single) const
{
    return GetSection(single, get_single_angle_from_double_angle(m_Section.AISC_Manual_Label));
}

double CAiscDesign2L::GetQs_Unstiffened(double b, double t, double E, double Fy) const
{
    PrintLine("let b = full width of longest leg", b, m_strLengthUnit);
    return GetQs(kvsQsLegOfAngle, b / t, E, Fy);
}

// Returns the slenderness adjusted for the connector spacing and hands J back through the
// argument. With a / ri = 50 and KLro = 60 the result is sqrt(3600 + 25 * 25) = 65; up to a / ri =
// 40 KLro is returned unchanged.
double CAiscDesign2L::ModifiedSlenderness(double& J) const
{
    const kySect_AISC& s = m_Section;
    PrintLine("x0", 0, m_strLengthUnit);
    PrintLine("y0", s.y - s.t / 2, m_strLengthUnit);
    // Fallback values: if the single angle is not found, the pair's own J is kept and a_ri stays
    // 0, so no adjustment is made.
    J = s.J;
    double a_ri = 0;
    kySect_AISC single;
    if (GetSingleAngleFromDoubleAngle(single) == kyAISC_L) {
        const double ri = single.rz;
        PrintLine("ri = rz", ri, m_strLengthUnit);
        PrintLine("a", m_ConnectorDistance, m_strLengthUnit);
        a_ri = m_ConnectorDistance / ri;
        PrintLine("a / ri", a_ri, "");
        J = 2 * single.J;
    }
    const double KLro = m_Ky * m_Ly / s.ry;
    double KLrm = KLro;
    const char* image = "Eq.E6-2a.png";
    if (a_ri > 40) {
        KLrm = std::sqrt(KLro * KLro + (0.5 * a_ri) * (0.5 * a_ri));
        image = "Eq.E6-2b.png";
    }
    PrintEquationValue(image, KLrm, "");
    return KLrm;
}

double CAiscDesign2L::GetFcr_FlexuralTorsionalBuckling() const
{
    const kySect_AISC& s = m_Section;
    double J;
    const double KLrm = ModifiedSlenderness(J);
    const double Fey = GetFe_Flexural(KLrm, "Eq.E4-8.png");
    // The column curve is applied to the flexural stress before it is combined with the torsional
    // one.
    const double Fcry = GetColumnFcr(Fey, KLrm);
    PrintLine("Fcry", Fcry, m_strStressUnit);
    // With J = 0.5, A = 5 and r0 = 2 this is 11200 * 0.5 / 20 = 280 ksi.
    const double Fcrz = m_G * J / (s.A * s.r0 * s.r0);
    PrintEquationValue("Eq.E4-3.png", Fcrz, m_strStressUnit);
    return GetFcr_E4_2(Fcry, Fcrz, s.H);
}

double CAiscDesign2L::GetFe_FlexuralTorsionalBuckling() const
{
    const kySect_AISC& s = m_Section;
    double J;
    const double KLrm = ModifiedSlenderness(J);
    const double Fey = GetFe_Flexural(KLrm, "Eq.E4-8.png");
    PrintLine("Omit term with Cw per User Note at end of AISC Specification Section E4.");
    const double Fez = m_G * J / (s.A * s.r0 * s.r0);
    PrintEquationValue("Eq.E4-9.png", Fez, m_strStressUnit);
    // Combines the two elastic stresses directly; this method applies no column curve.
    return GetFe_E4_5(Fey, Fez, s.H);
}

void CAiscDesign2L::GetFlangeCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double bf, double t,
                                           double Fy) const
{
    // The whole leg is the outstand, so bf is not halved: 4 by 0.5 gives a ratio of 8.
    GetCompactLimits(kvsFlangeOutstand, lambda, lambdaP, lambdaR, "lamda_bf_tf.png", bf / t, Fy);
}

double CAiscDesign2L::GetFcr_Minor(double b, double t) const
{
    return GetFcr_SlenderFlange(b / t);
}

double CAiscDesign2L::GetCv_Minor(double bf, double t, double Fy) const
{
    // The leg's bf / t stands in for h / tw here.
    return GetCv_Element(1.2, "h_tw_equal_bf_tf.png", bf / t, Fy);
}
