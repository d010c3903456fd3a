/*
 * Turns the moments about the member's x and y axes into moments about w and z and finds the
 * angle's strengths about those axes. Compression rotates the moments and then magnifies them,
 * while TensionMoments only rotates. Flexure takes the results, uses their signs to choose the
 * section modulus, and leaves the w strength in m_PhiMnx and the z strength in m_PhiMny. Strengths
 * are computed in inch units and divided by 12 on return, but My and Sc are handed between the
 * methods undivided.
 */
#include "steel/CAiscDesignL.h"

#include <algorithm>
#include <cmath>

namespace {

// Compares leg sizes with a tolerance relative to their sum, about one part in a million of the
// size, so 3.5 and 3.500003 match. Two zeros also match, as the test is <=.
bool same(double a, double b)
{
    return std::fabs(a - b) <= 5e-7 * std::fabs(a + b);
}

} // namespace

void CAiscDesignL::Compression(double& Muw, double& Muz)
{
    const kySect_AISC& s = m_Section;
    const double Qs = GetQs_Unstiffened(s.b, s.t, m_E, m_Fy);
    PrintLine("");
    // The first argument tells CompressiveStrength whether a reduction applies. It rests on an
    // exact comparison, so a Qs that differs from 1 by any amount counts as slender.
    CompressiveStrength(Qs != 1, Qs, "Q = Qs");
    // Rotation has to come before magnification, because B1 is computed from Iw and Iz and belongs
    // to the principal-axis moments.
    RotateToPrincipalAxes(Muw, Muz, m_Mux, m_Muy);
    ComputeMomentMagnification(Muw, Muz, s.A, s.Iw, s.Iz);
}

void CAiscDesignL::TensionMoments(double& Muw, double& Muz) const
{
    RotateToPrincipalAxes(Muw, Muz, m_Mux, m_Muy);
}

void CAiscDesignL::Flexure(double Muw, double Muz)
{
    const kySect_AISC& s = m_Section;
    const double b = s.b, d = s.d, t = s.t, Fy = m_Fy;
    PrintHeader("Principal w-w Axis Flexural Capacity Calculation");
    double lambda, lambdaP, lambdaR;
    GetCompactLimits(lambda, lambdaP, lambdaR, t, b, Fy);
    PrintLine("");
    PrintLine("Mnw to account for Yielding");
    double My, Sc;
    // This call must come first: it fills My, which the lateral-torsional check needs, and Sc,
    // which the leg buckling check needs. MnyW also serves as the result for a compact leg.
    const double MnyW = GetMn_Yielding(My, Sc, Fy, Muw);
    // A continuously restrained angle has no lateral-torsional buckling (F10.2).
    double Mnl = MnyW;
    // The length is a divisor in GetMn_LateralTorsional, so zero must not reach it.
    if (m_Lb > 0) {
        PrintLine("Mnw to account for Lateral-Torsional Buckling");
        Mnl = GetMn_LateralTorsional(b, d, t, m_Cb, m_Lb, My);
    }
    PrintLine("Mnw to account for Leg Local Buckling");
    const double MnbW = GetMn_Compact(lambda, lambdaP, lambdaR, Fy, Sc, b, t, MnyW);
    const double Mnw = std::min({MnyW, Mnl, MnbW});
    PrintLine("Mnw", Mnw, m_strMomentUnit);
    m_PhiMnx = 0.9 * Mnw;
    PrintEquationValue("Mcbw_equal_phi_b_Mnw.png", m_PhiMnx, m_strMomentUnit);

    PrintLine("");
    PrintHeader("Principal z-z Axis Flexural Capacity Calculation");
    PrintLine("Mnz to account for Yielding");
    // My and Sc are overwritten with z-axis values here, so nothing for the w axis may use them
    // after this call. The compactness limits are the same for both axes and are kept.
    const double MnyZ = GetMn_Yielding_Minor(My, Sc, Fy, Muz);
    PrintLine("Mnz to account for Leg Local Buckling");
    const double MnbZ = GetMn_Compact(lambda, lambdaP, lambdaR, Fy, Sc, b, t, MnyZ);
    // Only yielding and leg buckling compete about z; there is no lateral-torsional term for the
    // minor axis.
    const double Mnz = std::min(MnyZ, MnbZ);
    PrintLine("Mnz", Mnz, m_strMomentUnit);
    m_PhiMny = 0.9 * Mnz;
    PrintEquationValue("Mcbz_equal_phi_b_Mnz.png", m_PhiMny, m_strMomentUnit);
}

void CAiscDesignL::Shear()
{
    const double b = m_Section.b, d = m_Section.d, t = m_Section.t, Fy = m_Fy;
    // Leg b is checked as the major direction and leg d as the minor one, each with its own area.
    // The lambdas capture local variables by reference, so they must be run before Shear returns.
    ShearG2(
        true, "Aw_b_t.png", b * t, [&] { return GetCv_Major(b, t, Fy); }, [&] { return GetPhiv(b, t, Fy); });
    ShearG2(
        false, "Aw_equal_d_t.png", d * t, [&] { return GetCv_Minor(d, t, Fy); }, [&] { return GetPhiv_Minor(); });
}

void CAiscDesignL::RotateToPrincipalAxes(double& Muw, double& Muz, double Mux, double Muy) const
{
    // A rotation of the moment vector by the principal angle (determinant +1), never a reflection.
    const double alpha = std::atan(m_Section.tan_alpha);
    // With tan_alpha = 1 the angle is 45 degrees, and Mux = 10 with Muy = 0 gives Muw = 7.07 and
    // Muz = -7.07. The signs matter later, because the yielding methods choose Sc by them.
    Muw = Mux * std::cos(alpha) + Muy * std::sin(alpha);
    PrintEquationValue("Muw_equal_Mux_cosa_Muy_sina.png", Muw, m_strMomentUnit);
    Muz = -Mux * std::sin(alpha) + Muy * std::cos(alpha);
    PrintEquationValue("Muz_equal_Mux_sina_Muy_cosa.png", Muz, m_strMomentUnit);
}

void CAiscDesignL::ComputeMomentMagnification(double& Muw, double& Muz, double A, double Iw, double Iz)
{
    // Without B1 the moments stay as rotated, and m_B1x and m_B1y aren't written.
    if (!m_bConsiderB1)
        return;
    PrintLine("");
    PrintHeader("Moment Magnification Calculation");
    const double tau_b = GetTau_b(A, m_Fy);
    PrintLine("Moment magnifier B1 for P-delta effects in w-w direction");
    PrintLine("Iw", Iw, "in^4");
    // The w direction takes the x-axis factors Cmx, Kx and Lx, and the z direction the y-axis
    // ones. tau_b is computed once and shared by both.
    const double B1w = GetB1(m_Cmx, m_Pu, m_E, Iw, m_Kx, m_Lx, tau_b);
    Muw *= B1w;
    PrintLine("Magnified Muw = Muw * B1", Muw, m_strMomentUnit);
    PrintLine("");
    PrintLine("Moment magnifier B1 for P-delta effects in z-z direction");
    PrintLine("Iz", Iz, "in^4");
    const double B1z = GetB1(m_Cmy, m_Pu, m_E, Iz, m_Ky, m_Ly, tau_b);
    Muz *= B1z;
    PrintLine("Magnified Muz = Muz * B1", Muz, m_strMomentUnit);
    m_B1x = B1w;
    m_B1y = B1z;
}

double CAiscDesignL::GetQs_Unstiffened(double b, double t, double E, double Fy) const
{
    PrintLine("let b = full width of longest leg", b, m_strLengthUnit);
    return GetQs(kvsQsLegOfAngle, b / t, E, Fy);
}

void CAiscDesignL::FlexuralBucklingFe(double& KLr, double& Fe) const
{
    GetColumnFe(KLr, Fe);
}

void CAiscDesignL::GetColumnFe(double& KLr, double& Fe) const
{
    KLr = m_Kx * m_Lx / m_Section.rz;
    PrintEquationValue("KL_r_z.png", KLr, "");
    CheckKL_R(KLr, KLr);
    Fe = GetFe_Flexural(KLr, "Eq.E3-4.png");
}

void CAiscDesignL::GetCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double t, double b,
                                    double Fy) const
{
    // The qualified name is required: this class declares its own GetCompactLimits, which hides
    // the base method with its different parameter list.
    CAiscDesign::GetCompactLimits(kvsLegOfAngle, lambda, lambdaP, lambdaR, nullptr, b / t, Fy);
}

double CAiscDesignL::GetMn_Yielding(double& My, double& Sc, double Fy, double Muw) const
{
    const kySect_AISC& s = m_Section;
    const double MyA = Fy * s.SwA;
    PrintEquationValue("MywA_equal_Fy_SwA.png", MyA / 12, m_strMomentUnit);
    PrintEquationValue("MnwA_equal_1.5MywA.png", 1.5 * MyA / 12, m_strMomentUnit);
    My = MyA;
    // A zero SwB means there is no modulus for point B. Taking it into the minimum would make My,
    // and with it the whole strength, zero.
    if (s.SwB != 0) {
        const double MyB = Fy * s.SwB;
        PrintEquationValue("MywB_equal_Fy_SwB.png", MyB / 12, m_strMomentUnit);
        PrintEquationValue("MnwB_equal_1.5MywB.png", 1.5 * MyB / 12, m_strMomentUnit);
        My = std::min(My, MyB);
    }
    const double MyC = Fy * s.SwC;
    PrintEquationValue("MywC_equal_Fy_SwC.png", MyC / 12, m_strMomentUnit);
    PrintEquationValue("MnwC_equal_1.5MywC.png", 1.5 * MyC / 12, m_strMomentUnit);
    My = std::min(My, MyC);
    // The sign of the moment picks the modulus for leg buckling: SwA for a positive Muw, SwC for a
    // negative or zero one.
    Sc = Muw > 0 ? s.SwA : s.SwC;
    // My stays in inch units for the caller while the return value is divided by 12. With Fy = 36
    // and a smallest modulus of 2, My is 72, Mn is 108 and 9 is returned.
    const double Mn = 1.5 * My;
    PrintLine("For the limit state of yielding about the w-w axis");
    PrintEquationValue("Mnw.png", Mn / 12, m_strMomentUnit);
    return Mn / 12;
}

double CAiscDesignL::GetMn_Yielding_Minor(double& My, double& Sc, double Fy, double Muz) const
{
    const kySect_AISC& s = m_Section;
    const double MyA = Fy * s.SzA, MyB = Fy * s.SzB, MyC = Fy * s.SzC;
    PrintEquationValue("MyzA_equal_Fy_SzA.png", MyA / 12, m_strMomentUnit);
    PrintEquationValue("MnzA_equal_1.5MyzA.png", 1.5 * MyA / 12, m_strMomentUnit);
    PrintEquationValue("MyzB_equal_Fy_SzB.png", MyB / 12, m_strMomentUnit);
    PrintEquationValue("MnzB_equal_1.5MyzB.png", 1.5 * MyB / 12, m_strMomentUnit);
    PrintEquationValue("MyzC_equal_Fy_SzC.png", MyC / 12, m_strMomentUnit);
    PrintEquationValue("MnzC_equal_1.5MyzC.png", 1.5 * MyC / 12, m_strMomentUnit);
    My = std::min({MyA, MyB, MyC});
    // A positive Muz takes the smaller modulus of points A and C, and a negative or zero one takes
    // point B. My above is the minimum of all three whatever the sign.
    Sc = Muz > 0 ? std::min(s.SzA, s.SzC) : s.SzB;
    const double Mn = 1.5 * My;
    PrintLine("For the limit state of yielding about the z-z axis");
    PrintEquationValue("Mnz.png", Mn / 12, m_strMomentUnit);
    return Mn / 12;
}

// Looks up beta_w by leg sizes, longer leg first, so 8 by 6 is found but 6 by 8 is not. A size
// outside the table returns 0, which removes the asymmetry term from the buckling equation.
double CAiscDesignL::GetBetaw(double b, double d)
{
    static const double table[][3] = {
        {8, 6, 3.31},     {8, 4, 5.48},   {7, 4, 4.37},   {6, 4, 3.14},   {6, 3.5, 3.69},
        {5, 3.5, 2.40},   {5, 3, 2.99},   {4, 3.5, 0.87}, {4, 3, 1.65},   {3.5, 3, 0.87},
        {3.5, 2.5, 1.62}, {3, 2.5, 0.86}, {3, 2, 1.56},   {2.5, 2, 0.85}, {2.5, 1.5, 1.49},
    };
    for (const auto& row : table)
        if (same(b, row[0]) && same(d, row[1]))
            return row[2];
    return 0;
}

double CAiscDesignL::GetMn_LateralTorsional(double b, double d, double t, double Cb, double Lb, double My) const
{
    double Me;
    const char* image;
    if (same(b, d)) {
        PrintLine("Elastic lateral-torsonal buckling moment for equal-leg angles");
        Me = 0.46 * m_E * b * b * t * t * Cb / Lb;
        image = "Eq.F10-4.png";
    } else {
        PrintLine("Elastic lateral-torsonal buckling moment for unequal-leg angles");
        // The negative sign selects the lower buckling moment whatever the direction of bending.
        // If beta_w is -3 and 0.052 * k * k is 16, the bracket is 5 - 3 = 2; a positive beta_w
        // would give 8.
        const double betaw = -GetBetaw(b, d);
        PrintEquationValue("beta_w.png", betaw, m_strLengthUnit);
        const double k = Lb * t / m_Section.rz;
        Me = (4.9 * m_E * m_Section.Iz * Cb / (Lb * Lb)) * (std::sqrt(betaw * betaw + 0.052 * k * k) + betaw);
        image = "Eq.F10-5.png";
    }
    PrintEquationValue(image, Me / 12, m_strMomentUnit);
    PrintEquationValue("My.png", My / 12, m_strMomentUnit);
    double Mn;
    // Both formulas give 0.75 * My at Me = My, so the strength has no jump there. In the other
    // branch the cap of 1.5 * My takes over once Me is about 7.8 times My.
    if (Me <= My) {
        PrintImage("Me_less_than_My.png");
        Mn = (0.92 - 0.17 * Me / My) * Me;
        image = "Eq.F10-2.png";
    } else {
        PrintImage("Me_greater_than_My.png");
        Mn = std::min(1.5 * My, (1.92 - 1.17 * std::sqrt(My / Me)) * My);
        image = "Eq.F10-3.png";
    }
    PrintEquationValue(image, Mn / 12, m_strMomentUnit);
    return Mn / 12;
}

double CAiscDesignL::GetMn_Compact(double lambda, double lambdaP, double lambdaR, double Fy, double Sc, double b,
                                   double t, double Mny) const
{
    // Mny is already divided by 12, so it is returned as it came. The other branches work in inch
    // units and divide at the end.
    if (lambda < lambdaP) {
        PrintImage("lamda_less_than_lamda_pf.png");
        return Mny;
    }
    double Mn;
    const char* image;
    if (lambda > lambdaR) {
        PrintImage("lamda_greater_than_lamda_rf.png");
        PrintEquationValue("Sc.png", Sc, "in^3");
        const double Fcr = 0.71 * m_E / (lambda * lambda);
        PrintEquationValue("Eq.F10-9.png", Fcr, m_strStressUnit);
        Mn = Fcr * Sc;
        image = "Eq.F10-8.png";
    } else {
        PrintImage("lamda_pf_less_than_lamda_less_than_lamda_rf.png");
        PrintEquationValue("Sc.png", Sc, "in^3");
        // With b / t = 16, Fy = 36 and E = 29000 the bracket is 2.43 - 0.97 = 1.46. The result
        // isn't capped here; Flexure takes the minimum with the yielding strength.
        Mn = Fy * Sc * (2.43 - 1.72 * (b / t) * std::sqrt(Fy / m_E));
        image = "Eq.F10-7.png";
    }
    PrintEquationValue(image, Mn / 12, m_strMomentUnit);
    return Mn / 12;
}

double CAiscDesignL::GetFcr_Minor(double b, double t) const
{
    // The full leg width counts, unlike the half flange of an I-shape, because a leg is supported
    // along one edge only.
    return GetFcr_SlenderFlange(b / t);
}

double CAiscDesignL::GetCv_Major(double b, double t, double Fy) const
{
    return GetCv_Element(1.2, "h_tw_equal_b_t.png", b / t, Fy);
}

double CAiscDesignL::GetCv_Minor(double d, double t, double Fy) const
{
    return GetCv_Element(1.2, "h_t_equal_d_t.png", d / t, Fy);
}
