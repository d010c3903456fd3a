// Members of rectangular and square HSS: tension, compression with the effective width of slender walls
// (E7.2, f = Fy), flexure about both axes (F7), shear along both wall pairs (G5) and the H1 interaction.
#pragma once

#include "steel/CAiscDesign.h"

class CAiscDesignRectHss : public CAiscDesign {
public:
    double GetQa_Stiffened(double E, double Fy) const;
    void GetFlangeCompactLimits(double& lambdaP, double& lambdaR) const;
    void GetWebCompactLimits(double& lambdaP, double& lambdaR) const;
    double GetMn_Yielding(double Fy, double Z, bool major) const;
    double GetMn_LocalBuckling_Flange(double I, double Z, double S, double lambda, double Bf, double H, double t,
                                      double lambdaP, double lambdaR, bool major) const;
    double GetMn_LocalBuckling_Web(double Z, double S, double lambda, double lambdaP, double lambdaR, bool major) const;
    double GetCv(double h, double t, double Fy) const;

protected:
    void Compression(double& Mrx, double& Mry) override;
    void Flexure(double Mrx, double Mry) override;
    void Shear() override;
    // The axial step of both hollow sections, with the reduction factor of the wall; required moments out.
    void AxialStrength(double Qa, double& Mrx, double& Mry);
};
