/*
 * Finds the compression, bending and shear strengths of rectangular hollow sections. For
 * compression, slender walls are reduced to effective widths and the ratio of effective to gross
 * area becomes Qa, which passes through AxialStrength into the axial strength. For bending, the
 * same helpers serve both axes: the caller swaps the wall dimensions, and the lowest of yielding,
 * flange buckling and web buckling governs. Moments are formed in inch units and returned divided
 * by 12.
 */
#include "steel/CAiscDesignRectHss.h"

#include <algorithm>
#include <cmath>

#include "tools/sections/kvsSectionBinary.h"

namespace {

std::string g(double v)
{
    return kvsSectionBinary::format_g(v);
}

} // namespace

void CAiscDesignRectHss::AxialStrength(double Qa, double& Mrx, double& Mry)
{
    const kySect_AISC& s = m_Section;
    PrintLine("");
    // The exact comparison works because GetQa_Stiffened returns a literal 1 when neither wall is
    // slender.
    CompressiveStrength(Qa != 1, Qa, "Q = Qa");
    // The moments are magnified in place about the geometric axes, which are the principal axes of
    // this symmetric shape, so no rotation comes first.
    ComputeMomentMagnification(Mrx, Mry, s.A, s.Ix, s.Iy);
}

void CAiscDesignRectHss::Compression(double& Mrx, double& Mry)
{
    AxialStrength(GetQa_Stiffened(m_E, m_Fy), Mrx, Mry);
}

// The parameters are unnamed because the strengths of this doubly symmetric section don't depend
// on the size or sign of the moments.
void CAiscDesignRectHss::Flexure(double, double)
{
    const kySect_AISC& s = m_Section;
    const double Fy = m_Fy, t = s.tdes;
    PrintHeader("Major Flexural Capacity Calculation");
    PrintLine("Flange compactness");
    double lpf, lrf, lpw, lrw;
    // The limits depend on E and Fy alone, so one pair for flanges and one for webs serve both
    // bending axes.
    GetFlangeCompactLimits(lpf, lrf);
    PrintLine("Web compactness");
    GetWebCompactLimits(lpw, lrw);
    PrintLine("Mnx to account for Yielding");
    const double MpX = GetMn_Yielding(Fy, s.Zx, true);
    PrintLine("Mnx to account for Flange Local Buckling");
    const double MfX = GetMn_LocalBuckling_Flange(s.Ix, s.Zx, s.Sx, s.b_tdes, s.B, s.Ht, t, lpf, lrf, true);
    PrintLine("");
    PrintLine("Mnx to account for Web Local Buckling");
    const double MwX = GetMn_LocalBuckling_Web(s.Zx, s.Sx, s.h_tdes, lpw, lrw, true);
    const double Mnx = std::min({MpX, MfX, MwX});
    PrintLine("Therefore Mnx", Mnx, m_strMomentUnit);
    m_PhiMnx = 0.9 * Mnx;
    PrintEquationValue("Mcx.png", m_PhiMnx, m_strMomentUnit);

    PrintLine("");
    PrintHeader("Minor Flexural Capacity Calculation");
    PrintLine("Mny to account for Yielding");
    const double MpY = GetMn_Yielding(Fy, s.Zy, false);
    PrintLine("Mny to account for Flange Local Buckling");
    // For minor bending the walls change roles: the Ht wall becomes the flange with slenderness
    // h_tdes, and B becomes the depth. Below, the B wall is likewise checked as the web.
    const double MfY = GetMn_LocalBuckling_Flange(s.Iy, s.Zy, s.Sy, s.h_tdes, s.Ht, s.B, t, lpf, lrf, false);
    PrintLine("Mny to account for Web Local Buckling");
    const double MwY = GetMn_LocalBuckling_Web(s.Zy, s.Sy, s.b_tdes, lpw, lrw, false);
    const double Mny = std::min({MpY, MfY, MwY});
    PrintLine("Therefore Mny", Mny, m_strMomentUnit);
    m_PhiMny = 0.9 * Mny;
    PrintEquationValue("Mcy.png", m_PhiMny, m_strMomentUnit);
}

void CAiscDesignRectHss::Shear()
{
    const kySect_AISC& s = m_Section;
    const double Fy = m_Fy, t = s.tdes;
    for (const bool major : {true, false}) {
        // The flat part of the wall is the outside dimension less three wall thicknesses: Ht = 8
        // with t = 0.25 gives 7.25.
        const double h = (major ? s.Ht : s.B) - 3 * t;
        // Two parallel walls carry the shear, hence the factor 2 in the area. The lambdas refer to
        // h and major of this pass of the loop, so they must be run before the pass ends.
        ShearG2(
            major, "Aw_equal_2_h_t.png", 2 * h * t,
            [&] {
                PrintLine(major ? "h = Ht - 3 * tdes" : "h = B - 3 * tdes", h, m_strLengthUnit);
                return GetCv(h, t, Fy);
            },
            [&] { return major ? GetPhiv(h, t, Fy) : GetPhiv_Minor(); });
    }
}

double CAiscDesignRectHss::GetQa_Stiffened(double E, double Fy) const
{
    const kySect_AISC& s = m_Section;
    const double root = std::sqrt(E / Fy), lambdaR = 1.40 * root, t = s.tdes;
    PrintLine("Stiffened b / t", s.b_tdes, "");
    PrintLine("Stiffened h / t", s.h_tdes, "");
    PrintEquationValue("TblB4.1a.6.png", lambdaR, "");
    // Both walls have to meet the limit. One slender wall is enough to send the section through
    // the effective area calculation.
    if (s.b_tdes <= lambdaR && s.h_tdes <= lambdaR) {
        PrintLine("The section has non-slender stiffened element");
        PrintLine("Qa", 1, "");
        return 1;
    }
    PrintLine("The section is slender");
    PrintLine("");
    PrintLine("Note that for determining the width-to-thickness ratio, b is taken as the outside dimension minus "
              "three times the design wall thickness per AISC Specification Section B4.1b(d).");
    double b = s.B - 3 * t;
    // When the outside dimension is missing or too small for the subtraction, the flat width is
    // rebuilt from the tabulated ratio times the thickness.
    if (b <= 0)
        b = s.b_tdes * t;
    PrintLine("b = B - 3 * tdes = " + g(s.B) + " - 3 * " + g(t), b, m_strLengthUnit);
    double h = s.Ht - 3 * t;
    if (h <= 0)
        h = s.h_tdes * t;
    PrintLine("h = Ht - 3 * tdes = " + g(s.Ht) + " - 3 * " + g(t), h, m_strLengthUnit);
    PrintLine("");
    PrintLine("Conservatively taking f = Fy as permittted by the User Note in Specification Section E7.2");
    PrintLine("Reduced effective width for " + g(s.B) + "-in walls");
    // Starting from the full width means a wall within the limit adds nothing to the area deducted
    // below, so each pair of walls is reduced independently.
    double be = b;
    if (s.b_tdes > lambdaR) {
        be = GetEffectiveWidth(b, t, s.b_tdes, E, Fy, 0.38);
        PrintEquationValue("Eq.E7-18.png", be, m_strLengthUnit);
    }
    PrintLine("Reduced effective width for " + g(s.Ht) + "-in walls (here b / t = h / t)");
    double he = h;
    if (s.h_tdes > lambdaR) {
        he = GetEffectiveWidth(h, t, s.h_tdes, E, Fy, 0.38);
        PrintEquationValue("Eq.E7-18.png", he, m_strLengthUnit);
    }
    // Each deduction counts twice because opposite walls are alike. If b - be is 1, t is 0.25 and
    // the h walls are fully effective, 0.5 is removed; a gross area of 8 becomes 7.5 and Qa is
    // 0.9375.
    const double Ae = s.A - 2 * (b - be) * t - 2 * (h - he) * t;
    PrintEquationValue("Ae_hss_section.png", Ae, m_strAreaUnit);
    const double Qa = Ae / s.A;
    PrintEquationValue("Eq.E7-16.png", Qa, "");
    return Qa;
}

void CAiscDesignRectHss::GetFlangeCompactLimits(double& lambdaP, double& lambdaR) const
{
    // With E = 29000 and Fy = 46 the flange limits are about 28.1 and 35.2.
    lambdaP = 1.12 * std::sqrt(m_E) / std::sqrt(m_Fy);
    PrintEquationValue("TblB4.1b.17pw.png", lambdaP, "");
    lambdaR = 1.40 * std::sqrt(m_E) / std::sqrt(m_Fy);
    PrintEquationValue("TblB4.1b.17rw.png", lambdaR, "");
}

void CAiscDesignRectHss::GetWebCompactLimits(double& lambdaP, double& lambdaR) const
{
    // Webs are allowed far more than flanges: for the same steel the limits are about 60.8 and
    // 143.
    lambdaP = 2.42 * std::sqrt(m_E) / std::sqrt(m_Fy);
    PrintEquationValue("TblB4.1b.19pw.png", lambdaP, "");
    lambdaR = 5.70 * std::sqrt(m_E) / std::sqrt(m_Fy);
    PrintEquationValue("TblB4.1b.19rw.png", lambdaR, "");
}

double CAiscDesignRectHss::GetMn_Yielding(double Fy, double Z, bool major) const
{
    PrintLine(major ? "Z = Zx" : "Z = Zy");
    const double Mp = Fy * Z / 12;
    PrintEquationValue("Eq.F7-1.png", Mp, m_strMomentUnit);
    return Mp;
}

// I, Z and S must belong to the bending axis, Bf is the outside width of the wall in compression
// and H the depth at right angles to it. Mixing values of the two axes gives a wrong strength
// without any error.
double CAiscDesignRectHss::GetMn_LocalBuckling_Flange(double I, double Z, double S, double lambda, double Bf, double H,
                                                      double t, double lambdaP, double lambdaR, bool major) const
{
    const double b = Bf - 3 * t, Fy = m_Fy;
    PrintLine(major ? "S = Sx" : "S = Sy", S, "in^3");
    PrintLine(major ? "b / tf = b / tdes" : "b / tf = Ht / tdes", lambda, "");
    PrintLine((major ? "b = B - 3 * tdes = " : "b = Ht - 3 * tdes = ") + g(Bf) + " - 3 * " + g(t), b, m_strLengthUnit);
    PrintLine(major ? "H = Ht" : "H = B", H, m_strLengthUnit);
    PrintLine("t = tf = tdes", t, m_strLengthUnit);
    const double Mp = Fy * Z;
    double Mn;
    const char* image;
    if (lambda <= lambdaP) {
        PrintLine("Flange is compact");
        Mn = Mp;
        image = "Mn_equal_Mp.png";
    } else if (lambda <= lambdaR) {
        PrintLine("Flange is non-compact");
        // The factor runs from about 0 at lambdaP to about 1 at lambdaR, taking Mn from Mp down to
        // Fy * S. Just above lambdaP it is slightly negative, since 3.57 * 1.12 is 3.998, and the
        // min stops Mn from exceeding Mp.
        Mn = std::min(Mp, Mp - (Mp - Fy * S) * (3.57 * lambda * std::sqrt(Fy / m_E) - 4.0));
        image = "Eq.F7-2.png";
    } else {
        PrintLine("Flange is slender");
        const double be = GetEffectiveWidth(b, t, lambda, m_E, Fy, 0.38);
        PrintEquationValue("Eq.F7-4.png", be, m_strLengthUnit);
        const double bi = b - be;
        PrintLine("The ineffective width bi = b - be", bi, "");
        const double arm = H / 2 - t / 2;
        const double Ieff = I - 2 * (bi * t * arm * arm + bi * t * t * t / 12);
        PrintEquationValue("Ieff.png", Ieff, "in^4");
        // Dividing by half the depth is right only because the symmetric deduction leaves the
        // neutral axis at mid-height.
        const double Se = Ieff / (H / 2);
        PrintEquationValue("Se_equal_Ieff_d_2.png", Se, "in^3");
        Mn = Fy * Se;
        image = "Eq.F7-3.png";
    }
    PrintEquationValue(image, Mn / 12, m_strMomentUnit);
    return Mn / 12;
}

double CAiscDesignRectHss::GetMn_LocalBuckling_Web(double Z, double S, double lambda, double lambdaP, double lambdaR,
                                                   bool major) const
{
    PrintLine(major ? "S = Sx" : "S = Sy", S, "in^3");
    PrintLine(major ? "h / tw = Ht / t" : "h / tw = b / t", lambda, "");
    const double Fy = m_Fy, Mp = Fy * Z;
    double Mn;
    const char* image;
    // There are just two strength branches: a web above lambdaR uses the non-compact formula too,
    // and only the printed line differs, carrying a warning.
    if (lambda <= lambdaP) {
        PrintLine("Web is compact");
        Mn = Mp;
        image = "Mn_equal_Mp.png";
    } else {
        PrintLine(lambda <= lambdaR ? "Web is non-compact"
                                    : "Web is slender (Warning: treating the section as non-compact)");
        // The factor is about 0 at lambdaP and 1 at lambdaR. A factor of 0.5 puts Mn halfway
        // between Mp and Fy * S, and beyond lambdaR it keeps falling below Fy * S.
        Mn = std::min(Mp, Mp - (Mp - Fy * S) * (0.305 * lambda * std::sqrt(Fy / m_E) - 0.738));
        image = "Eq.F7-5.png";
    }
    PrintEquationValue(image, Mn / 12, m_strMomentUnit);
    return Mn / 12;
}

double CAiscDesignRectHss::GetCv(double h, double t, double Fy) const
{
    // h has to be the flat height worked out in Shear, not the outside dimension, or the
    // slenderness would come out too high.
    return GetCv_Element(5, "h_tw.png", h / t, Fy);
}
