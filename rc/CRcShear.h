// Stirrup spacing of a concrete section for a factored shear and axial force (ACI 318, phi = 0.75 in the
// constants), and the tie and spiral rules of columns.
#pragma once

#include "rc/CConcrete.h"

class CRcShear : public CConcrete {
public:
    explicit CRcShear(const CConcrete& concrete) : CConcrete(concrete) {}

    void SetStirrup(int size, int legs, double fys);
    void SetDimension(double bw, double d);
    void SetAgross(double Ag) { m_dAg = Ag; }
    // Shear (its size is what counts) and axial force, compression positive, in kips.
    void SetForces(double V, double N);
    void SetIgnoreCompression(int ignore) { m_nIgnoreCompression = ignore; }
    double GetFys() const { return m_dFys; }

    // Stirrup spacing (in): -1 when no design is possible, 0 when no stirrups are needed. phiVc in kips.
    double CalcStirrupSpacing(double& phiVc);

    // Largest tie spacing: the least dimension, 16 longitudinal bar diameters, 48 tie diameters.
    static double GetColumnMinimumTieSpacing(double b, double h, double dbLong, double dbTie);
    // Spiral pitch for the spiral ratio 0.45 (Ag/Ach - 1) f'c/fy, at most 3 in clear; -1 when the ratio needs
    // less than 1 in clear between turns, which no spiral of this bar can give.
    static double GetSprialSpacing(double dsp, double D, double cover, double fc, double fy);

private:
    // sqrt(f'c) in psi, f'c above 10 ksi taken as 10.
    double GetSqrtFc() const;

    int m_nStirrupSize = 0;
    int m_nLegs = 0;
    double m_dFys = 0.0;
    double m_dVu = 0.0;
    double m_dNu = 0.0;
    double m_dBw = 0.0;
    double m_dD = 0.0;
    double m_dAg = 0.0;
    int m_nIgnoreCompression = 0;
};
