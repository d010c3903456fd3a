/*
 * Works out the compression, bending and shear strengths of a round hollow section from its wall
 * ratio D/t, printing the steps as it goes. Compression passes a wall reduction factor to the
 * inherited axial step, Flexure takes the smaller of yielding and local buckling on each axis, and
 * Shear finds one strength and reports it for both axes. The section, E and Fy are read from
 * members, so they must be set before any of these run.
 */
#include "steel/CAiscDesignRoundHss.h"

#include <algorithm>
#include <cmath>

void CAiscDesignRoundHss::Compression(double& Mrx, double& Mry)
{
    AxialStrength(GetQa_Stiffened(m_E, m_Fy), Mrx, Mry);
}

// Both required moments are ignored, because the limits here depend only on the section and not on
// the sign of bending. The compactness limits are fetched once and serve both axes.
void CAiscDesignRoundHss::Flexure(double, double)
{
    const kySect_AISC& s = m_Section;
    const double Fy = m_Fy;
    PrintHeader("Major Flexural Capacity Calculation");
    PrintLine("The section compactness");
    double lp, lr;
    GetFlangeCompactLimits(lp, lr);
    PrintLine("Mnx to account for Yielding");
    const double MpX = GetMn_Yielding(Fy, s.Zx, true);
    PrintLine("Mnx to account for Local Buckling");
    const double MlX = GetMn_LocalBuckling_Flange(s.Ix, s.Zx, s.Sx, s.D_t, lp, lr, true);
    const double Mnx = std::min(MpX, MlX);
    PrintLine("Therefore Mnx", Mnx, m_strMomentUnit);
    m_PhiMnx = 0.9 * Mnx;
    PrintEquationValue("Mcx.png", m_PhiMnx, m_strMomentUnit);

    PrintLine("");
    PrintHeader("Minor Flexural Capacity Calculation");
    PrintLine("Mny to account for Yielding");
    const double MpY = GetMn_Yielding(Fy, s.Zy, false);
    PrintLine("Mny to account for Local Buckling");
    const double MlY = GetMn_LocalBuckling_Flange(s.Iy, s.Zy, s.Sy, s.D_t, lp, lr, false);
    const double Mny = std::min(MpY, MlY);
    PrintLine("Therefore Mny", Mny, m_strMomentUnit);
    m_PhiMny = 0.9 * Mny;
    PrintEquationValue("Mcy.png", m_PhiMny, m_strMomentUnit);
}

void CAiscDesignRoundHss::Shear()
{
    const kySect_AISC& s = m_Section;
    ShearHeader(true);
    const double Vn = GetVn(GetFcr_Shear(s.D_t), s.A);
    ShearRatio(true, Vn, GetPhiv(0, s.tdes, m_Fy));
    // The same section and strength on the other axis.
    ShearHeader(false);
    PrintEquationValue("Eq.G6-1.png", Vn, m_strForceUnit);
    ShearRatio(false, Vn, GetPhiv_Minor());
}

// Gives exactly 1 up to 0.11 E/Fy and a reduced factor above it. With E = 29000 and Fy = 46 the
// limit is 69.3, so D/t = 100 gives 0.038 * 29000 / (46 * 100) + 0.667 = 0.906.
double CAiscDesignRoundHss::GetQa_Stiffened(double E, double Fy) const
{
    const double D_t = m_Section.D_t, lambdaR = 0.11 * E / Fy, upper = 0.45 * E / Fy;
    PrintLine("Stiffened D / t", D_t, "");
    PrintEquationValue("TblB4.1a.9.png", lambdaR, "");
    if (D_t <= lambdaR) {
        PrintImage("D_t_less_than_0.11_E_Fy.png");
        PrintLine("The section has non-slender stiffened element");
        PrintLine("Qa", 1, "");
        return 1;
    }
    // Beyond the upper limit the error code and warning are the only signal: a factor is still
    // computed and returned, so callers must look at m_nErrorCode.
    if (D_t > upper) {
        m_nErrorCode = 3;
        PrintEquationValue("0.45_E_Fy.png", upper, "");
        PrintImage("D_t_greater_than_0.45_E_Fy.png");
        PrintWarning("Warning: Section too slender");
    } else {
        PrintImage("0.11_E_Fy_less_than_D_t_less_than_0.45_E_Fy.png");
        PrintLine("The section is slender");
    }
    PrintLine("");
    const double Qa = 0.038 * E / (Fy * D_t) + 0.6666666666666666;
    PrintEquationValue("Eq.E7-19.png", Qa, "");
    return Qa;
}

void CAiscDesignRoundHss::GetFlangeCompactLimits(double& lambdaP, double& lambdaR) const
{
    lambdaP = 0.07 * m_E / m_Fy;
    PrintEquationValue("TblB4.1b.20pw.png", lambdaP, "");
    lambdaR = 0.31 * m_E / m_Fy;
    PrintEquationValue("TblB4.1b.20rw.png", lambdaR, "");
}

// The non-compact formula is not capped here and can pass Mp: at D/t = 0.07 E/Fy it gives 1.3 Fy
// S, while Z/S of a thin tube is about 1.27. The minimum taken in Flexure supplies the cap.
// Dividing by 12 turns inches into feet.
double CAiscDesignRoundHss::GetMn_LocalBuckling_Flange(double, double Z, double S, double D_t, double lambdaP,
                                                       double lambdaR, bool major) const
{
    PrintLine("D / t", D_t, "");
    PrintLine(major ? "S = Sx" : "S = Sy", S, "in^3");
    const double Fy = m_Fy, Mp = Fy * Z;
    double Mn;
    const char* image;
    if (D_t <= lambdaP) {
        PrintImage("D_t_less_than_lambda_p.png");
        PrintLine("The section is compact");
        Mn = Mp;
        image = "Mn_equal_Mp.png";
    } else if (D_t <= lambdaR) {
        PrintImage("lambda_p_less_than_D_t_less_than_lambda_r.png");
        PrintLine("The section is non-compact");
        Mn = (0.021 * m_E / D_t + Fy) * S;
        image = "Eq.F8-2.png";
    } else {
        PrintImage("D_t_greater_than_lambda_r.png");
        PrintLine("The section is slender");
        const double Fcr = 0.33 * m_E / D_t;
        PrintEquationValue("Eq.F8-4.png", Fcr, m_strStressUnit);
        Mn = Fcr * S;
        image = "Eq.F8-3.png";
    }
    PrintEquationValue(image, Mn / 12, m_strMomentUnit);
    return Mn / 12;
}

// Shear yielding caps the buckling stress. For E = 29000 and Fy = 46, D/t = 64 gives 44.2, cut to
// 27.6, while D/t = 100 gives 22.6 and buckling governs.
double CAiscDesignRoundHss::GetFcr_Shear(double D_t) const
{
    const double Fcr = std::min(0.6 * m_Fy, 0.78 * m_E / std::pow(D_t, 1.5));
    PrintEquationValue("Eq.G6-2b.png", Fcr, m_strStressUnit);
    return Fcr;
}

double CAiscDesignRoundHss::GetVn(double Fcr, double A) const
{
    const double Vn = Fcr * A * 0.5;
    PrintEquationValue("Eq.G6-1.png", Vn, m_strForceUnit);
    return Vn;
}
