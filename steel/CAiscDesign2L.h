// Members of two angles back to back, checked as a tee: the back-to-back legs are the stem and the
// outstanding legs the flange; the single angle of the pair gives ri and J for the built-up member rules.
#pragma once

#include "steel/CAiscDesignT.h"

class CAiscDesign2L : public CAiscDesignT {
public:
    double GetFe_FlexuralTorsionalBuckling() const override;
    void GetFlangeCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double bf, double t,
                                double Fy) const override;
    double GetFcr_Minor(double b, double t) const override;
    double GetCv_Minor(double bf, double t, double Fy) const override;
    double GetFcr_FlexuralTorsionalBuckling() const override;

    // The record of one angle of the pair: its shape type, or -1 when the table has no such angle.
    int GetSingleAngleFromDoubleAngle(kySect_AISC& single) const;
    // Qs of single angles, E7-10 to E7-12.
    double GetQs_Unstiffened(double b, double t, double E, double Fy) const;
    // The stem leg h and the outstanding leg bf: long legs back to back ("LLBB") make the long leg the stem.
    void GetLegs(double& h, double& bf) const;

protected:
    void Compression(double& Mrx, double& Mry) override;
    void Flexure(double Mrx, double Mry) override;
    void Shear() override;

private:
    // The modified slenderness of E6 and the J of the pair; writes their lines.
    double ModifiedSlenderness(double& J) const;
};
