/*
 * Sizes flexural steel by starting from the largest moment a tension-controlled stress block can
 * carry. Below that capacity a closed formula gives the tension steel; above it, compression steel
 * makes up the difference if the caller permits it. The tee runs the rectangle on its full flange
 * width first and repeats on the web only when the block comes out deeper than the flange.
 * Materials, edition and design flag pass between the two through the shared base, and dimensions
 * must be set before calculating.
 */
#include "rc/CConcRectBeam.h"

#include <algorithm>
#include <cmath>

namespace {

bool edition_designs_beams(int code)
{
    return code >= kAci318_02 && code <= kAci318_14;
}

} // namespace

void CConcRectBeam::SetDim(double b, double d, double dPrime)
{
    m_dB = b;
    m_dD = d;
    m_dDPrime = dPrime;
}

bool CConcRectBeam::CalcAs(double& As, double& AsPrime, double& a, double Mu, double bMin, bool singlyOnly)
{
    if (!m_bCalcMinAs && Mu == 0.0)
        return false;
    double beta1 = 1.05 - 0.05 * m_dFc;
    if (beta1 >= 0.85)
        beta1 = 0.85;
    else if (beta1 <= 0.65)
        beta1 = 0.65;
    As = AsPrime = 0.0;
    if (!edition_designs_beams(m_nCode)) {
        As = AsPrime = -1.0;
        return false;
    }
    auto fail = [&]() {
        m_nDesignFlag |= kRcNoDesign;
        As = AsPrime = -1.0;
        return false;
    };
    const double b = m_dB, d = m_dD, fc = m_dFc, fy = m_dFy;
    // Tension-controlled limit: c = 0.375 d puts the tension steel at a strain of 0.005.
    const double c = 0.375 * d;
    const double aMax = beta1 * c;
    // With b = 12 in, d = 20 in and f'c = 4 ksi, aMax is 6.375 in, C is 260,100 lb and Mmax is
    // about 328 kip-ft.
    const double C = 0.85 * fc * 1000 * b * aMax; // lb
    const double Mmax = 0.9 * C * (d - aMax / 2) / 12 / 1000;
    if (singlyOnly && Mu > Mmax)
        return fail();

    if (Mu < Mmax) {
        // Root of the moment equation, a/d = 1 - sqrt(t). The same section at 100 kip-ft has t =
        // 0.837 and, with fy = 60 ksi, needs about 1.16 sq in.
        const double t = 1 - 2 * (Mu * 12 * 1000 / 0.9) / (b * d * d) / (0.85 * fc * 1000);
        if (t < 0)
            return fail();
        // A negative moment wants no steel on this face: the formula would give a negative area.
        As = std::max((1 - std::sqrt(t)) * (0.85 * fc / fy) * b * d, 0.0);
        m_dRhoMin = std::max(3 * std::sqrt(fc * 1000) / (fy * 1000), 200 / (fy * 1000));
        const double AsMin = m_dRhoMin * (bMin > 0 ? bMin : b) * d;
        if (AsMin > As && m_bCalcMinAs) {
            m_nDesignFlag |= kRcMinimumSteel;
            As = AsMin;
        }
        a = As * fy / (0.85 * fc * b);
        return true;
    }

    // Compression steel carries what the tension-controlled block cannot.
    if (m_dDPrime >= c)
        return fail();
    const double fsPrime = std::min(fy, (1 - m_dDPrime / c) * 0.003 * m_dEs);
    const double As1 = C / (fy * 1000);
    AsPrime = (Mu - Mmax) * 12 * 1000 / ((d - m_dDPrime) * fsPrime * 1000) / 0.9;
    if (AsPrime > 0.5 * As1)
        return fail();
    As = AsPrime * fsPrime / fy + As1;
    a = aMax;
    return true;
}

void CConcTeeBeam::SetDim(double bf, double hf, double bw, double d, double dPrime)
{
    m_dBf = bf;
    m_dHf = hf;
    m_dBw = bw;
    m_dD = d;
    m_dDPrime = dPrime;
}

bool CConcTeeBeam::CalcAs(double& As, double& a, double Mu)
{
    if (!edition_designs_beams(m_nCode)) {
        As = -1.0;
        return false;
    }
    CConcRectBeam rect(static_cast<const CConcrete&>(*this));
    rect.SetCalcMinAs(m_bCalcMinAs);
    rect.SetDim(m_dBf, m_dD, m_dDPrime);
    double scratch = 0.0;
    if (!rect.CalcAs(As, scratch, a, Mu, m_dBw, true)) {
        m_nDesignFlag = rect.m_nDesignFlag;
        As = -1.0;
        return false;
    }
    if (m_dHf >= a) {
        m_nDesignFlag = rect.m_nDesignFlag;
        return true;
    }
    // The block leaves the flange: the overhangs carry a fixed force, the web the rest of the moment.
    const double Cf = 0.85 * m_dFc * (m_dBf - m_dBw) * m_dHf;
    const double Mf = 0.9 * Cf * (m_dD - m_dHf / 2) / 12;
    rect.m_dB = m_dBw;
    // The flange-width pass may have flagged minimum steel for an area that is now discarded, so
    // the web pass starts from a clear flag.
    rect.m_nDesignFlag = 0;
    const bool ok = rect.CalcAs(As, scratch, a, Mu - Mf, m_dBw, true);
    m_nDesignFlag = rect.m_nDesignFlag;
    if (!ok) {
        As = -1.0;
        return false;
    }
    // Adds the steel that balances the overhangs: bf = 36, bw = 12, hf = 3 in and f'c = 4 ksi give
    // Cf = 244.8 kips, or 4.08 sq in at 60 ksi.
    As += Cf / m_dFy;
    return true;
}
