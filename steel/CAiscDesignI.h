// Members of doubly symmetric I shape (W, M, S, HP): tension, compression with slender elements, major-axis
// flexure (F2, F3, and F5 for every web that is not compact), minor-axis flexure (F6), web and flange shear
// and the H1 interaction. The parts that differ for channels and tees are virtual.
#pragma once

#include "steel/CAiscDesign.h"

class CAiscDesignI : public CAiscDesign {
public:
    double GetPhiv(double h, double tw, double Fy) const override;
    bool ConsiderFlexuralTorsionalBuckling() const override { return false; }

    virtual void GetFlangeCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double bf, double tf,
                                        double Fy) const;
    virtual double GetFcr_Minor(double bf, double tf) const;
    virtual double GetCv_Minor(double bf, double tf, double Fy) const;
    virtual double GetFlange_b() const;
    virtual double GetC() const;

    // Fixed example sections of the published plate girder and built-up column examples.
    void TestPlateGirder();
    void TestPlateGirder2();
    void TestBuildupColumn();

    // The pieces of the check, for the shape families that reuse them.
    void GetWebCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double tw, double h, double Fy) const;
    double GetQs_Unstiffened(double b, double tf, double E, double Fy) const;
    double GetQa_Stiffened(double h, double tw, double E, double Fy) const;
    double GetCv_Major(double h, double tw, double Fy) const;

    // Flexural limit states; moments in kip-ft, lengths in inches.
    double GetMn_Compact(double lambda, double lambdaP, double lambdaR, double Fy, double Zx, double Sx) const;
    void GetLateralLimits(double& Lp, double& Lr, double ry, double Fy, double J, double Iy, double Cw, double h0,
                          double Sx, double rts) const;
    double GetFcr(double Cb, double Lb, double Fy, double J, double Iy, double Cw, double h0, double Sx,
                  double rts) const;
    double GetMn_Lateral(double Cb, double Lb, double Lp, double Lr, double Fy, double Zx, double Sx, double Fcr) const;
    double GetKc() const;
    double GetMn_Compact_Minor(double lambda, double lambdaP, double lambdaR, double Fy, double Zy, double Sy,
                               double Fcr) const;
    double GetBendingStrengthReductionFactor_SlenderWeb(double h, double tw, double bf, double tf, double Fy) const;
    double GetRt_SlenderWeb(double h, double tw, double bf, double tf, double h0, double d) const;
    void GetLateralLimits_SlenderWeb(double& Lp, double& Lr, double rt, double Fy) const;
    double GetMn_Lateral_SlenderWeb(double Cb, double Lb, double Lp, double Lr, double Fy, double Sx, double rt,
                                    double Rpg) const;
    double GetMn_Compact_SlenderWeb(double lambda, double lambdaP, double lambdaR, double Fy, double Sx,
                                    double Rpg) const;

protected:
    void Compression(double& Mrx, double& Mry) override;
    void Flexure(double Mrx, double Mry) override;
    void Shear() override;
    double GetPn_Torsional(double KLr, bool slender, double Q) const override;
    // The value of c of F2-8 that GetLateralLimits wrote, for GetFcr.
    double LateralC() const;
};
