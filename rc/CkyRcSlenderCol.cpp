/*
 * Magnifies the end moments of slender columns for second-order effects and solves for effective
 * length factors k. CalcMagnificationMoment drives both column classes: it refreshes slenderness,
 * minimum moment and magnifier, each kept in a member for the getters to read afterwards. The
 * braced column gets its magnifier from Cm and the buckling load Pc; the sway column uses the sums
 * it was given and may pass its moments on to a local braced column. The setters must run first,
 * since r starts at zero and is a divisor.
 */
#include "rc/CkyRcSlenderCol.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "rc/RcGeometry.h"

namespace {

constexpr double kPi2 = 9.869604403666765;

// A magnifier whose denominator is not positive: the column buckles under its load.
double magnifier(double numerator, double denominator)
{
    // The negated test also catches a NaN denominator, so the magnifier stays finite.
    if (!(denominator > 0.0))
        return 100.0;
    // The floor of 1 keeps a Cm below 1 from reducing the moments.
    return std::max(numerator / denominator, 1.0);
}

// Bisection to 1e-4 from the end where f is negative; none when the bounds do not bracket a root.
std::optional<double> bisect(const std::function<double(double)>& f, double lower, double upper)
{
    const double f1 = f(lower), f2 = f(upper);
    // A root exactly on a bound gives a zero product and counts as not bracketed.
    if (!(f1 * f2 < 0.0))
        return std::nullopt;
    // x stays on the side where f <= 0, and dx is the signed step towards the other end, so the
    // root lies between x and x + dx.
    double x = f1 < 0.0 ? lower : upper;
    double dx = f1 < 0.0 ? upper - lower : lower - upper;
    for (int j = 0; j < 40; ++j) {
        dx *= 0.5;
        const double mid = x + dx;
        const double fm = f(mid);
        if (fm <= 0.0)
            x = mid;
        if (std::fabs(dx) < 1e-4 || fm == 0.0)
            return x;
    }
    return std::nullopt;
}

bool near(double value, double expected)
{
    // The tolerance is relative, 0.05%; the 1e-3 floor keeps it above zero when the expected value
    // is 0.
    return std::fabs(value - expected) <= 5e-4 * std::max(std::fabs(expected), 1e-3);
}

} // namespace

double CkyRcSlenderCol::EndMomentRatio(double a, double b)
{
    const double larger = std::fabs(a) >= std::fabs(b) ? a : b;
    const double smaller = std::fabs(a) >= std::fabs(b) ? b : a;
    return larger == 0.0 ? 1.0 : smaller / larger;
}

double CkyRcSlenderCol::CalcSlenderness()
{
    m_dSlenderness = m_dK * m_dLu / m_dR;
    return m_dSlenderness;
}

double CkyRcSlenderCol::CalcMmin()
{
    m_dMmin = m_bMmin ? (0.6 + 0.03 * m_dH) * m_dPu / 12 : 0.0;
    return m_dMmin;
}

double CkyRcSlenderCol::_CalcCm(double M1, double M2)
{
    // Moments of -10 and 60 give a ratio of -1/6 and Cm = 0.5333; the floor governs below a ratio
    // of -0.5.
    m_dCm = std::max(0.6 + 0.4 * EndMomentRatio(M1, M2), 0.4);
    return m_dCm;
}

double CkyRcSlenderCol::CalcCm()
{
    if (m_bHasTransverseLoad) {
        m_dCm = 1.0;
        return m_dCm;
    }
    return _CalcCm(m_dMns[0], m_dMns[1]);
}

double CkyRcSlenderCol::CalcEI()
{
    const double cracked = 0.4 * m_dEc * m_dIg;
    // Without steel every mode uses the cracked value, and modes other than 0 and 1 take the
    // larger.
    if (m_dIs == 0.0 || m_nEIMode == 1) {
        m_dEI = cracked;
    } else {
        const double withSteel = 0.2 * m_dEc * m_dIg + 29000 * m_dIs;
        m_dEI = m_nEIMode == 0 ? withSteel : std::max(withSteel, cracked);
    }
    m_dEI /= 1 + m_dBetaD;
    return m_dEI;
}

double CkyRcSlenderCol::CalcPc()
{
    // Pc reads m_dEI, so EI must be refreshed first.
    CalcEI();
    m_dPc = kPi2 * m_dEI / ((m_dK * m_dLu) * (m_dK * m_dLu));
    return m_dPc;
}

bool CkyRcNonswaySlenderCol::bIsSlender()
{
    CalcSlenderness();
    // End moments of opposite sign raise the limit: -10 and 60 give 34 + 2 = 36.
    const double limit = std::min(34 - 12 * EndMomentRatio(m_dMns[0], m_dMns[1]), 40.0);
    return m_dSlenderness >= limit;
}

double CkyRcNonswaySlenderCol::CalcMagnificationFactor()
{
    // With the flag set, the Cm already stored is used instead of one derived from Mns.
    if (!m_bCalledFromSwayCol)
        CalcCm();
    CalcPc();
    m_dDeltaNs = magnifier(m_dCm, 1 - m_dPu / (0.75 * m_dPc));
    return m_dDeltaNs;
}

void CkyRcNonswaySlenderCol::CalcMagnificationMoment(double out[2])
{
    CalcSlenderness();
    CalcMmin();
    CalcMagnificationFactor();
    const double d = m_dDeltaNs;
    // The result is an envelope and loses the order of the ends. With d = 1.0085, Mmin = 21.25 and
    // moments -10 and 60, it is 60.51 and -21.43.
    out[0] = std::max({d * m_dMmin, d * m_dMns[0], d * m_dMns[1]});
    out[1] = std::min({-d * m_dMmin, d * m_dMns[0], d * m_dMns[1]});
}

bool CkyRcSwaySlenderCol::bIsSlender()
{
    CalcSlenderness();
    return m_dSlenderness >= 22;
}

double CkyRcSwaySlenderCol::CalcMagnificationFactor()
{
    m_dDeltaS = magnifier(1.0, 1 - m_dSumPu / (0.75 * m_dSumPc));
    return m_dDeltaS;
}

void CkyRcSwaySlenderCol::CalcMagnificationMoment(double out[2])
{
    CalcSlenderness();
    CalcMmin();
    CalcMagnificationFactor();
    // Only the sway part is magnified: 50.4 + 1.49665 * 22.42 = 83.955. The minimum moment does
    // not enter here.
    out[0] = m_dMns[0] + m_dDeltaS * m_dMs[0];
    out[1] = m_dMns[1] + m_dDeltaS * m_dMs[1];
    if (m_dLu / m_dR > 35 / std::sqrt(m_dPu / (m_dAg * m_dFc))) {
        CkyRcNonswaySlenderCol braced;
        braced.setK(m_dKNonsway);
        braced.setLu(m_dLu);
        braced.setPu(m_dPu);
        braced.setR(m_dR);
        braced.setH(m_dH);
        braced.setHasTransverseLoad(m_bHasTransverseLoad);
        braced.setEI_Mode(m_nEIMode);
        braced.setIg(m_dIg);
        braced.setIs(m_dIs);
        braced.setEc(m_dEc);
        braced.setBetaD(m_dBetaD);
        braced.setAg(m_dAg);
        braced.setFc(m_dFc);
        // The sway-magnified moments go in as non-sway ones with Ms zero, so the sway part is not
        // magnified by delta_s twice.
        braced.setMns({out[0], out[1]});
        braced.setMs({0.0, 0.0});
        // The minimum moment applies in this pass even when it is switched off for the sway
        // column.
        braced.setbMmin(true);
        braced.setCalledFromSwayCol(false);
        braced.CalcMagnificationMoment(out);
        // The getters then describe the braced pass, while the slenderness stays that of the sway
        // column.
        m_dCm = braced.getCm();
        m_dMmin = braced.getMmin();
        m_dEI = braced.getEI();
        m_dPc = braced.getPc();
        m_dDeltaNs = braced.getMagnificationFactor();
    }
}

double calc_braced_k(double GA, double GB)
{
    auto f = [GA, GB](double K) {
        const double u = kRcPi / K;
        return GA * GB * u * u / 4 + (GA + GB) / 2 * (1 - u / std::tan(u)) + 2 * std::tan(u / 2) / u - 1;
    };
    // The bounds stay inside 0.5 and 1, where tan(u) is zero and the equation breaks down.
    if (const std::optional<double> k = bisect(f, 0.51, 0.99))
        return *k;
    return (3 * GA * GB + 1.4 * (GA + GB) + 0.64) / (3 * GA * GB + 2 * (GA + GB) + 1.28);
}

double calc_unbraced_k(double GA, double GB)
{
    auto f = [GA, GB](double K) {
        const double u = kRcPi / K;
        return (GA * GB * u * u - 36) / (6 * (GA + GB)) - u / std::tan(u);
    };
    // GA = GB = 0 makes f infinite with the same sign at both bounds, so the closed form answers
    // with k = 1.
    if (const std::optional<double> k = bisect(f, 1.01, 20.0))
        return *k;
    return std::sqrt((1.6 * GA * GB + 4 * (GA + GB) + 7.5) / (GA + GB + 7.5));
}

bool test_slender_braced()
{
    CkyRcNonswaySlenderCol col;
    col.setLu(192);
    col.setPu(250);
    col.setMns({-10, 60});
    col.setMs({0, 0});
    col.setK(0.9);
    col.setR(4.2);
    col.setH(14);
    col.setbMmin(true);
    col.setHasTransverseLoad(false);
    col.setEI_Mode(1);
    col.setIg(2744);
    col.setIs(0);
    col.setEc(3120);
    col.setBetaD(0.6);
    double out[2];
    col.CalcMagnificationMoment(out);
    return near(col.getCm(), 0.5333) && near(col.getEI(), 2.1403e6) && near(col.getPc(), 707.44) &&
           near(col.getMagnificationFactor(), 1.0085) && near(col.getMmin(), 21.25) &&
           near(col.getSlenderness(), 41.14);
}

// Lu / r = 39 is below the limit of about 106, so this covers the path without the braced pass.
bool test_slender_unbraced()
{
    CkyRcSwaySlenderCol col;
    col.setLu(117);
    col.setPu(36.43);
    col.setMns({0, 50.4});
    col.setMs({0, 22.42});
    col.setK(2.2);
    col.setR(3.0);
    col.setH(126);
    col.setbMmin(false);
    col.setHasTransverseLoad(false);
    col.setEI_Mode(1);
    col.setIg(1000);
    col.setIs(0);
    col.setEc(3000);
    col.setBetaD(0);
    col.setAg(120);
    col.setFc(2.8);
    col.setSumPu(168);
    col.setSumPc(675.02);
    col.setK_Nonsway(1.0);
    double out[2];
    col.CalcMagnificationMoment(out);
    return near(col.getMagnificationFactor(), 1.49665) && out[0] == 0.0 && near(out[1], 83.955);
}
