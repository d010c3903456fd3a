// Slender concrete columns by the moment magnifier method (Cm = 0.6 + 0.4 M1/M2, EI from Ec Ig and Es Ise),
// and the effective length factor of braced and unbraced columns from the alignment-chart equations.
#pragma once

#include <array>

class CkyRcSlenderCol {
public:
    CkyRcSlenderCol() = default;
    CkyRcSlenderCol(const CkyRcSlenderCol&) = default;
    CkyRcSlenderCol& operator=(const CkyRcSlenderCol&) = default;
    virtual ~CkyRcSlenderCol() = default;

    void setLu(double Lu) { m_dLu = Lu; }
    void setPu(double Pu) { m_dPu = Pu; }
    void setMns(const std::array<double, 2>& M) { m_dMns = M; }
    void setMs(const std::array<double, 2>& M) { m_dMs = M; }
    void setK(double k) { m_dK = k; }
    void setR(double r) { m_dR = r; }
    void setH(double h) { m_dH = h; }
    void setbMmin(bool b) { m_bMmin = b; }
    void setHasTransverseLoad(bool b) { m_bHasTransverseLoad = b; }
    // 0: 0.2 Ec Ig + Es Ise; 1: 0.4 Ec Ig; 2: the larger of the two.
    void setEI_Mode(int mode) { m_nEIMode = mode; }
    void setIg(double Ig) { m_dIg = Ig; }
    void setIs(double Is) { m_dIs = Is; }
    void setEc(double Ec) { m_dEc = Ec; }
    void setBetaD(double betaD) { m_dBetaD = betaD; }
    void setAg(double Ag) { m_dAg = Ag; }
    void setFc(double fc) { m_dFc = fc; }

    double getSlenderness() const { return m_dSlenderness; }
    double getCm() const { return m_dCm; }
    double getMmin() const { return m_dMmin; }
    double getEI() const { return m_dEI; }
    double getPc() const { return m_dPc; }

    virtual bool bIsSlender() = 0;
    // (0.6 + 0.03 h) Pu / 12 kip-ft, or 0 without the minimum moment.
    virtual double CalcMmin();
    // Cm of two end moments: the smaller over the larger, signed; at least 0.4.
    double _CalcCm(double M1, double M2);

protected:
    virtual double CalcCm();
    virtual double CalcEI();
    virtual double CalcPc();
    double CalcSlenderness();
    // Smaller over larger end moment, signed; 1 when the larger is 0.
    static double EndMomentRatio(double a, double b);

    double m_dLu = 0.0;
    double m_dPu = 0.0;
    std::array<double, 2> m_dMns{};
    std::array<double, 2> m_dMs{};
    double m_dK = 1.0;
    double m_dR = 0.0;
    double m_dH = 0.0;
    bool m_bMmin = true;
    bool m_bHasTransverseLoad = false;
    int m_nEIMode = 2;
    double m_dIg = 0.0;
    double m_dIs = 0.0;
    double m_dEc = 0.0;
    double m_dBetaD = 0.0;
    double m_dAg = 0.0;
    double m_dFc = 0.0;
    double m_dSlenderness = 0.0;
    double m_dCm = 1.0;
    double m_dMmin = 0.0;
    double m_dEI = 0.0;
    double m_dPc = 0.0;
};

class CkyRcNonswaySlenderCol : public CkyRcSlenderCol {
public:
    void setCalledFromSwayCol(bool b) { m_bCalledFromSwayCol = b; }
    double getMagnificationFactor() const { return m_dDeltaNs; }

    // Slender when k Lu / r reaches 34 - 12 M1/M2, a limit never above 40.
    bool bIsSlender() override;
    double CalcMagnificationFactor();
    // The magnified design moments: out[0] the largest, out[1] the smallest, the minimum moment included.
    void CalcMagnificationMoment(double out[2]);

private:
    double m_dDeltaNs = 1.0;
    bool m_bCalledFromSwayCol = false;
};

class CkyRcSwaySlenderCol : public CkyRcSlenderCol {
public:
    void setSumPu(double sumPu) { m_dSumPu = sumPu; }
    void setSumPc(double sumPc) { m_dSumPc = sumPc; }
    void setK_Nonsway(double k) { m_dKNonsway = k; }
    double getMagnificationFactor() const { return m_dDeltaS; }
    double getNonswayMagnificationFactor() const { return m_dDeltaNs; }

    // Slender from k Lu / r = 22.
    bool bIsSlender() override;
    double CalcMagnificationFactor();
    // End moments Mns + delta_s Ms; a column slender past 35 / sqrt(Pu / (f'c Ag)) is magnified again braced.
    void CalcMagnificationMoment(double out[2]);

private:
    double m_dSumPu = 0.0;
    double m_dSumPc = 0.0;
    double m_dKNonsway = 1.0;
    double m_dDeltaS = 1.0;
    double m_dDeltaNs = 1.0;
};

// Effective length factor from the joint stiffness ratios; the closed-form approximations when the chart
// equation has no root between its bounds (GA = GB = 0, say).
double calc_braced_k(double GA, double GB);
double calc_unbraced_k(double GA, double GB);

// The magnifier method on a braced and a sway column of fixed data; true when the worked results come out.
bool test_slender_braced();
bool test_slender_unbraced();
