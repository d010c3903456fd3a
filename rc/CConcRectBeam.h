// Flexural steel of a beam section for one factored moment (ACI 318-02 to 318-14): a rectangle, with
// compression steel past the tension-controlled capacity, and a tee with its flange in compression.
#pragma once

#include "rc/CConcrete.h"

class CConcRectBeam : public CConcrete {
public:
    explicit CConcRectBeam(int code = kAci318_02) : CConcrete(code) {}
    explicit CConcRectBeam(const CConcrete& concrete) : CConcrete(concrete) {}

    void SetDim(double b, double d, double dPrime);
    void SetCalcMinAs(bool calcMinAs) { m_bCalcMinAs = calcMinAs; }
    double GetRhoMin() const { return m_dRhoMin; }

    // Tension steel As, compression steel AsPrime (sq in) and the stress-block depth a (in) for Mu (kip-ft).
    // bMin is the width of the minimum-steel rule (0 or less: b); singlyOnly forbids compression steel.
    // False, with both areas -1 and flag 1, when no design is possible; false with -1 and no flag for 318-99.
    // A moment of 0 with the minimum rule off returns false without writing the outputs; a negative one gives
    // no steel.
    bool CalcAs(double& As, double& AsPrime, double& a, double Mu, double bMin, bool singlyOnly);

private:
    friend class CConcTeeBeam;

    double m_dB = 0.0;
    double m_dD = 0.0;
    double m_dDPrime = 0.0;
    bool m_bCalcMinAs = true;
    double m_dRhoMin = 0.0;
};

class CConcTeeBeam : public CConcrete {
public:
    explicit CConcTeeBeam(int code = kAci318_02) : CConcrete(code) {}
    explicit CConcTeeBeam(const CConcrete& concrete) : CConcrete(concrete) {}

    void SetDim(double bf, double hf, double bw, double d, double dPrime);
    void SetCalcMinAs(bool calcMinAs) { m_bCalcMinAs = calcMinAs; }

    // Tension steel As (sq in) and the depth a of the block (in the web when it leaves the flange), singly
    // reinforced, the minimum steel measured on the web. False with As -1 when no design is possible.
    bool CalcAs(double& As, double& a, double Mu);

private:
    double m_dBf = 0.0;
    double m_dHf = 0.0;
    double m_dBw = 0.0;
    double m_dD = 0.0;
    double m_dDPrime = 0.0;
    bool m_bCalcMinAs = true;
};
