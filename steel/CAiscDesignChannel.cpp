/*
 * Adapts the I-shape checks to channels by overriding the steps that differ, so the inherited
 * compression, flexure and shear routines reach these versions through virtual calls.
 */
#include "steel/CAiscDesignChannel.h"

#include <cmath>

double CAiscDesignChannel::GetPhiv(double h, double tw, double Fy) const
{
    // Naming the base class skips the I-shape rule, which would give 1.0 for a stocky web.
    return CAiscDesign::GetPhiv(h, tw, Fy);
}

double CAiscDesignChannel::GetFe_FlexuralTorsionalBuckling() const
{
    const kySect_AISC& s = m_Section;
    // x is the axis of symmetry, so y0 is zero and torsion couples with buckling about x; that is
    // why Fey takes KLrx.
    const double x0 = s.e0 + s.x, y0 = 0;
    PrintLine("x0 = e0 + x", x0, m_strLengthUnit);
    PrintLine("y0", y0, m_strLengthUnit);
    const double KLrx = m_Kx * m_Lx / s.rx;
    const double Fey = GetFe_Flexural(KLrx, "Fey_pi_pi_E_kl_rx2.png");
    const double r02 = GetR02(x0, y0);
    const double KLz = m_Kz * m_Lz;
    // With a nonzero Cw, a zero KLz makes Fez infinite, and CombineFlexuralTorsional then returns
    // Fey.
    const double Fez = (m_Pi * m_Pi * m_E * s.Cw / (KLz * KLz) + m_G * s.J) / (s.A * r02);
    PrintEquationValue("Eq.E4-9.png", Fez, m_strStressUnit);
    return GetFe_E4_5(Fey, Fez, GetH(x0, y0, r02));
}

void CAiscDesignChannel::GetFlangeCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double bf, double tf,
                                                double Fy) const
{
    GetCompactLimits(kvsFlangeOutstand, lambda, lambdaP, lambdaR, "lamda_bf_tf.png", bf / tf, Fy);
}

double CAiscDesignChannel::GetFcr_Minor(double b, double t) const
{
    return GetFcr_SlenderFlange(b / t);
}

double CAiscDesignChannel::GetCv_Minor(double bf, double tf, double Fy) const
{
    return GetCv_Element(1.2, "h_tw_equal_b_tf.png", bf / tf, Fy);
}

double CAiscDesignChannel::GetFlange_b() const
{
    PrintLine("b = bf");
    return m_Section.bf;
}

double CAiscDesignChannel::GetC() const
{
    const double c = m_Section.h0 / 2 * std::sqrt(m_Section.Iy / m_Section.Cw);
    PrintEquationValue("Eq.F2-8b.png", c, "");
    return c;
}
