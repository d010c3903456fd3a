/*
 * Works out the nominal bending strengths of I-shapes for yielding, flange local buckling and
 * lateral-torsional buckling, with a second group of methods for members with slender webs. The
 * limits come first: GetLateralLimits or GetLateralLimits_SlenderWeb fills Lp and Lr, and the
 * GetMn methods then pick a yielding, inelastic or elastic branch from them. Section values are in
 * inches, so Mn is formed in inch units and divided by m_InchesPerFoot on return. Each step is
 * also printed as an equation image with its value, so the order of the calls is the order of the
 * report.
 */
#include <algorithm>
#include <cmath>

#include "steel/CAiscDesignI.h"

double CAiscDesignI::GetKc() const
{
    // The clamp holds kc between 0.35 and 0.76: h_tw of 100 gives 4 / 10 = 0.4, while h_tw of 25
    // gives 0.8 and is cut to 0.76. h_tw must be above zero.
    const double kc = std::clamp(4 / std::sqrt(m_Section.h_tw), 0.35, 0.76);
    PrintEquationValue("kc_with_notes.png", kc, "");
    return kc;
}

double CAiscDesignI::GetMn_Compact(double lambda, double lambdaP, double lambdaR, double Fy, double Zx, double Sx) const
{
    PrintLine("Mnx to account for Yielding");
    const double Mp = Fy * Zx;
    PrintEquationValue("Eq.F2-1.png", Mp / m_InchesPerFoot, m_strMomentUnit);
    PrintLine("");
    PrintLine("Mnx to account for Flange Local Buckling");
    double Mn;
    const char* image;
    // A lambda exactly equal to either limit falls through to the interpolation, which gives Mp at
    // lambdaP and 0.7 * Fy * Sx at lambdaR, so the yielding and inelastic ranges join without a
    // jump.
    if (lambda < lambdaP) {
        PrintImage("lamda_less_than_lamda_pf.png");
        Mn = Mp;
        image = "Mn_equal_Mp.png";
    } else if (lambda > lambdaR) {
        PrintImage("lamda_greater_than_lamda_rf.png");
        const double kc = GetKc();
        Mn = 0.9 * m_E * kc * Sx / (lambda * lambda);
        image = "Eq.F3-2.png";
    } else {
        PrintImage("lamda_pf_less_than_lamda_less_than_lamda_rf.png");
        // Straight line between the two limits: with Mp = 5000, 0.7 * Fy * Sx = 3000 and lambda
        // halfway between them, Mn is 4000.
        Mn = Mp - (Mp - 0.7 * Fy * Sx) * (lambda - lambdaP) / (lambdaR - lambdaP);
        image = "Eq.F3-1.png";
    }
    PrintEquationValue(image, Mn / m_InchesPerFoot, m_strMomentUnit);
    return std::min(Mn, Mp) / m_InchesPerFoot;
}

double CAiscDesignI::GetC() const
{
    PrintLine("For I section, c", 1, "");
    return 1;
}

double CAiscDesignI::LateralC() const
{
    // GetC prints a line on each call, so printing is silenced around it here. The former value of
    // m_bSilent is put back, not a plain false, so a caller that was already silent stays silent.
    const bool silent = m_bSilent;
    m_bSilent = true;
    const double c = GetC();
    m_bSilent = silent;
    return c;
}

void CAiscDesignI::GetLateralLimits(double& Lp, double& Lr, double ry, double Fy, double J, double Iy, double Cw,
                                    double h0, double Sx, double rts) const
{
    Lp = 1.76 * ry * std::sqrt(m_E) / std::sqrt(Fy);
    PrintEquationValue("Eq.F2-5.png", Lp / m_InchesPerFoot, m_strFeetUnit);
    const double c = GetC();
    // A zero rts means no tabulated value, so it is derived from Iy, Cw and Sx. The parameter is a
    // copy, so the caller's rts stays zero and GetFcr has to repeat the same step.
    if (rts == 0) {
        rts = std::sqrt(std::sqrt(Iy * Cw) / Sx);
        PrintEquationValue("Eq.F2-7.png", rts, m_strLengthUnit);
    }
    const double Jc = J * c / (Sx * h0);
    // J is a divisor here, so a section with J = 0 can't go through this method.
    const double k = 0.7 * Fy * Sx * h0 / (m_E * J * c);
    Lr = 1.95 * rts * (m_E / (0.7 * Fy)) * std::sqrt(Jc) * std::sqrt(1 + std::sqrt(1 + 6.76 * k * k));
    PrintEquationValue("Eq.F2-6.png", Lr / m_InchesPerFoot, m_strFeetUnit);
}

double CAiscDesignI::GetFcr(double Cb, double Lb, double, double J, double Iy, double Cw, double h0, double Sx,
                            double rts) const
{
    // An unbraced length of zero would make the slenderness zero and the elastic stress a division
    // by zero, so the yield stress is returned before that.
    if (Lb == 0) {
        PrintLine("Fcr", m_Fy, m_strStressUnit);
        return m_Fy;
    }
    if (rts == 0) {
        rts = std::sqrt(std::sqrt(Iy * Cw) / Sx);
        PrintEquationValue("Eq.F2-7.png", rts, m_strLengthUnit);
    }
    const double c = LateralC();
    const double slenderness = Lb / rts;
    // The square root adds the torsional stiffness to the basic buckling stress. The result isn't
    // capped at yield here; GetMn_Lateral limits the moment instead.
    const double Fcr = Cb * m_Pi * m_Pi * m_E / (slenderness * slenderness) *
                       std::sqrt(1 + 0.078 * (J * c / (Sx * h0)) * slenderness * slenderness);
    PrintEquationValue("Eq.F2-4.png", Fcr, m_strStressUnit);
    return Fcr;
}

double CAiscDesignI::GetMn_Lateral(double Cb, double Lb, double Lp, double Lr, double Fy, double Zx, double Sx,
                                   double Fcr) const
{
    const double Mp = Fy * Zx;
    PrintEquationValue("Eq.F2-1.png", Mp / m_InchesPerFoot, m_strMomentUnit);
    double Mn;
    const char* image;
    if (Lb < Lp) {
        PrintLine("Lb < Lp");
        Mn = Mp;
        image = "Mn_equal_Mp.png";
    } else if (Lb > Lr) {
        // Fcr is used in this branch only, so for shorter lengths the value passed in has no
        // effect on the result.
        Mn = Fcr * Sx;
        image = "Eq.F2-3.png";
    } else {
        PrintLine("Lp < Lb < Lr");
        // Cb scales the whole interpolated moment and can lift it over Mp. With Mp = 5000, an
        // interpolated 4000 and Cb = 1.3, Mn is 5200; that value is printed, and the return line
        // then cuts it to 5000.
        Mn = Cb * (Mp - (Mp - 0.7 * Fy * Sx) * (Lb - Lp) / (Lr - Lp));
        image = "Eq.F2-2.png";
    }
    PrintEquationValue(image, Mn / m_InchesPerFoot, m_strMomentUnit);
    return std::min(Mn, Mp) / m_InchesPerFoot;
}

double CAiscDesignI::GetMn_Compact_Minor(double lambda, double lambdaP, double lambdaR, double Fy, double Zy, double Sy,
                                         double Fcr) const
{
    PrintLine("Mny to account for Yielding");
    // The second term limits the plastic moment of sections with a large shape factor: Zy = 1.5 *
    // Sy leaves Fy * Zy in force, while any Zy above 1.6 * Sy is cut back.
    const double Mp = std::min(Fy * Zy, 1.6 * Fy * Sy);
    PrintEquationValue("Eq.F6-1.png", Mp / m_InchesPerFoot, m_strMomentUnit);
    double Mn;
    const char* image;
    if (lambda < lambdaP) {
        PrintImage("lamda_less_than_lamda_pf.png");
        Mn = Mp;
        image = "Mn_equal_Mp.png";
    } else if (lambda > lambdaR) {
        PrintImage("lamda_greater_than_lamda_rf.png");
        Mn = std::min(Fcr * Sy, Mp);
        image = "Eq.F6-3.png";
    } else {
        PrintImage("lamda_pf_less_than_lamda_less_than_lamda_rf.png");
        Mn = Mp - (Mp - 0.7 * Fy * Sy) * (lambda - lambdaP) / (lambdaR - lambdaP);
        image = "Eq.F6-2.png";
    }
    PrintEquationValue(image, Mn / m_InchesPerFoot, m_strMomentUnit);
    return std::min(Mn, Mp) / m_InchesPerFoot;
}

double CAiscDesignI::GetFcr_Minor(double bf, double tf) const
{
    // Half the flange width counts, since each flange outstands on both sides of the web.
    return GetFcr_SlenderFlange(bf / (2 * tf));
}

double CAiscDesignI::GetBendingStrengthReductionFactor_SlenderWeb(double h, double tw, double bf, double tf,
                                                                  double Fy) const
{
    const double aw = std::min(10.0, h * tw / (bf * tf));
    PrintEquationValue("Eq.F4-12.png", aw, "");
    // The min keeps a web below the 5.7 * sqrt(E / Fy) limit from raising the strength. With aw =
    // 2, h / tw = 200, E = 29000 and Fy = 50 the limit is 137.3 and Rpg is 1 - 2 / 1800 * 62.7 =
    // 0.93.
    const double Rpg = std::min(1.0, 1 - aw / (1200 + 300 * aw) * (h / tw - 5.7 * std::sqrt(m_E / Fy)));
    PrintEquationValue("Eq.F5-6.png", Rpg, "");
    return Rpg;
}

double CAiscDesignI::GetRt_SlenderWeb(double h, double tw, double bf, double tf, double h0, double d) const
{
    const double aw = std::min(10.0, h * tw / (bf * tf));
    PrintEquationValue("Eq.F4-12.png", aw, "");
    const double rt = bf / std::sqrt(12 * (h0 / d + aw * h * h / (6 * h0 * d)));
    PrintEquationValue("Eq.F4-11.png", rt, m_strLengthUnit);
    return rt;
}

void CAiscDesignI::GetLateralLimits_SlenderWeb(double& Lp, double& Lr, double rt, double Fy) const
{
    Lp = 1.1 * rt * std::sqrt(m_E / Fy);
    PrintEquationValue("Eq.F4-7.png", Lp / m_InchesPerFoot, m_strFeetUnit);
    // Lr is about 3.41 times Lp whatever the steel, so the difference Lr - Lp that divides in
    // GetMn_Lateral_SlenderWeb is above zero for any positive rt.
    Lr = m_Pi * rt * std::sqrt(m_E / (0.7 * Fy));
    PrintEquationValue("Eq.F5-5.png", Lr / m_InchesPerFoot, m_strFeetUnit);
}

double CAiscDesignI::GetMn_Lateral_SlenderWeb(double Cb, double Lb, double Lp, double Lr, double Fy, double Sx,
                                              double rt, double Rpg) const
{
    double Fcr;
    if (Lb > Lp && Lb <= Lr) {
        PrintLine("Lp < Lb < Lr");
        Fcr = Cb * (Fy - 0.3 * Fy * (Lb - Lp) / (Lr - Lp));
        PrintEquationValue("Eq.F5-3.png", Fcr, m_strStressUnit);
    } else if (Lb > Lr) {
        PrintLine("Lb > Lr");
        Fcr = Cb * m_Pi * m_Pi * m_E / ((Lb / rt) * (Lb / rt));
        PrintEquationValue("Eq.F5-4.png", Fcr, m_strStressUnit);
    } else {
        PrintLine("Lb < Lp");
        Fcr = Fy;
    }
    // Cb above 1 can raise the buckling stress past yield, so the cap has to come before Rpg is
    // applied. Rpg then reduces the yielding case as well.
    Fcr = std::min(Fcr, Fy);
    PrintLine("Therefore Fcr", Fcr, m_strStressUnit);
    const double Mn = Rpg * Fcr * Sx;
    PrintEquationValue("Eq.F5-2.png", Mn / m_InchesPerFoot, m_strMomentUnit);
    return Mn / m_InchesPerFoot;
}

double CAiscDesignI::GetMn_Compact_SlenderWeb(double lambda, double lambdaP, double lambdaR, double Fy, double Sx,
                                              double Rpg) const
{
    double Fcr;
    if (lambda > lambdaP && lambda <= lambdaR) {
        PrintImage("lamda_pf_less_than_lamda_less_than_lamda_rf.png");
        // The stress falls linearly from Fy to 0.7 * Fy: with Fy = 50 and lambda halfway between
        // the limits it is 42.5.
        Fcr = Fy - 0.3 * Fy * (lambda - lambdaP) / (lambdaR - lambdaP);
        PrintEquationValue("Eq.F5-8.png", Fcr, m_strStressUnit);
    } else if (lambda > lambdaR) {
        PrintImage("lamda_greater_than_lamda_rf.png");
        const double kc = GetKc();
        Fcr = 0.9 * m_E * kc / (lambda * lambda);
        PrintEquationValue("Eq.F5-9.png", Fcr, m_strStressUnit);
    } else {
        PrintImage("lamda_less_than_lamda_pf.png");
        Fcr = Fy;
    }
    Fcr = std::min(Fcr, Fy);
    PrintLine("Therefore Fcr", Fcr, m_strStressUnit);
    const double Mn = Rpg * Fcr * Sx;
    PrintEquationValue("Eq.F5-7.png", Mn / m_InchesPerFoot, m_strMomentUnit);
    return Mn / m_InchesPerFoot;
}
