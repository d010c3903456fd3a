/*
 * Finds a stirrup spacing by comparing the factored shear with the concrete's reduced strength,
 * then taking the tightest of the strength, minimum-area and maximum-spacing limits. The
 * calculation reads the stirrup, dimensions, gross area and forces stored by earlier setter calls,
 * and the bar database held in the base. The column tie and spiral rules are static and use just
 * their arguments.
 */
#include "rc/CRcShear.h"

#include <algorithm>
#include <cmath>

#include "rc/RcGeometry.h"

void CRcShear::SetStirrup(int size, int legs, double fys)
{
    m_nStirrupSize = size;
    m_nLegs = legs;
    m_dFys = fys;
}

void CRcShear::SetDimension(double bw, double d)
{
    m_dBw = bw;
    m_dD = d;
}

void CRcShear::SetForces(double V, double N)
{
    m_dVu = std::fabs(V);
    m_dNu = N;
}

double CRcShear::GetSqrtFc() const
{
    return std::sqrt(std::min(m_dFc, 10.0) * 1000);
}

double CRcShear::CalcStirrupSpacing(double& phiVc)
{
    const int bars = m_pBarDatabase ? static_cast<int>(m_pBarDatabase->bars.size()) : 0;
    // Without a database bars is 0, so every size is refused here and the pointer is not
    // dereferenced below.
    if (m_nStirrupSize < 0 || m_nStirrupSize > bars - 1) {
        m_nDesignFlag |= kRcInvalidStirrupSize;
        return -1.0;
    }
    // The cap is stored in the member, so GetFys reports at most 60 ksi afterwards.
    m_dFys = std::min(m_dFys, 60.0);
    const double N = m_nIgnoreCompression && m_dNu > 0 ? 0.0 : m_dNu;
    const double S = GetSqrtFc() * m_dBw * m_dD; // lb
    // phi Vc = 0.75 x 2 (1 + Nu / 500 Ag) or 2 (1 + Nu / 2000 Ag) times sqrt(f'c) bw d.
    const double phiVcLb =
        N < 0 ? std::max(0.0, 1.5 * (1 + N * 1000 / (500 * m_dAg)) * S) : 1.5 * (1 + N * 1000 / (2000 * m_dAg)) * S;
    phiVc = phiVcLb / 1000;
    const double V = m_dVu * 1000;
    const double phiVs = V - phiVcLb;
    if (phiVs > 6 * S) {
        m_nDesignFlag |= kRcShearSectionTooSmall;
        return -1.0;
    }
    if (0.5 * phiVcLb > V) {
        m_nDesignFlag |= kRcNoShearSteelNeeded;
        return 0.0;
    }
    const double Av = m_nLegs * m_pBarDatabase->bars[m_nStirrupSize].area;
    const double sAv =
        std::min(Av * m_dFys * 1000 / (0.75 * std::sqrt(m_dFc * 1000) * m_dBw), Av * m_dFys * 1000 / (50 * m_dBw));
    double sMax = phiVs <= 3 * S ? std::min(0.5 * m_dD, 24.0) : std::min(0.25 * m_dD, 12.0);
    sMax = std::min(sMax, sAv);
    // Av = 0.22 sq in, 60 ksi, d = 20 in and phiVs = 30,000 lb give 6.6 in. When V does not exceed
    // phi Vc the divisor is not positive, so only the limits apply.
    if (V > phiVcLb)
        return std::min(Av * 0.75 * m_dFys * 1000 * m_dD / phiVs, sMax);
    return sMax;
}

double CRcShear::GetColumnMinimumTieSpacing(double b, double h, double dbLong, double dbTie)
{
    return std::min({b, h, 16 * dbLong, 48 * dbTie});
}

double CRcShear::GetSprialSpacing(double dsp, double D, double cover, double fc, double fy)
{
    const double Dc = D - 2 * cover;
    double s = kRcPi * dsp * dsp * fy / ((D * D / (Dc * Dc) - 1) * 0.45 * Dc * fc);
    s = std::min(s, dsp + 3);
    // The negated test also refuses a pitch that came out as NaN.
    if (!(s >= dsp + 1))
        return -1.0;
    return s;
}
