// Members of channel shape (C, MC): the I-shape procedure with the whole flange width as the flange element,
// flexural-torsional buckling of E4 for a section symmetric about x, c of F2-8b and 0.90 for web shear.
#pragma once

#include "steel/CAiscDesignI.h"

class CAiscDesignChannel : public CAiscDesignI {
public:
    double GetPhiv(double h, double tw, double Fy) const override;
    bool ConsiderFlexuralTorsionalBuckling() const override { return true; }
    double GetFe_FlexuralTorsionalBuckling() const override;
    void GetFlangeCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double bf, double tf,
                                double Fy) const override;
    double GetFcr_Minor(double b, double t) const override;
    double GetCv_Minor(double bf, double tf, double Fy) const override;
    double GetFlange_b() const override;
    double GetC() const override;
};
