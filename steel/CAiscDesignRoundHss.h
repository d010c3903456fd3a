// Members of round HSS and pipes: tension, compression with the slender-wall reduction (E7-19), flexure
// (F8), shear (G6) and the H1 interaction.
#pragma once

#include "steel/CAiscDesignRectHss.h"

class CAiscDesignRoundHss : public CAiscDesignRectHss {
public:
    double GetQa_Stiffened(double E, double Fy) const;
    void GetFlangeCompactLimits(double& lambdaP, double& lambdaR) const;
    double GetMn_LocalBuckling_Flange(double I, double Z, double S, double D_t, double lambdaP, double lambdaR,
                                      bool major) const;
    double GetFcr_Shear(double D_t) const;
    double GetVn(double Fcr, double A) const;

protected:
    void Compression(double& Mrx, double& Mry) override;
    void Flexure(double Mrx, double Mry) override;
    void Shear() override;
};
