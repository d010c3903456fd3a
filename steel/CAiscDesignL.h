// Members of single-angle shape: tension, compression about the minor principal axis with the single-angle
// Qs, flexure about the principal axes w and z (F10), shear in each leg and the H1 interaction. The moments
// about the member's x and y axes are always turned to the principal axes before they meet the
// principal-axis strengths.
#pragma once

#include "steel/CAiscDesign.h"

class CAiscDesignL : public CAiscDesign {
public:
    // The outputs come in holding the principal-axis moments and leave magnified by B1 about w and z.
    void ComputeMomentMagnification(double& Muw, double& Muz, double A, double Iw, double Iz) override;

    virtual double GetFcr_Minor(double b, double t) const;
    virtual double GetCv_Minor(double d, double t, double Fy) const;

    // Mux and Muy (about the geometric axes) turned by the principal angle into Muw and Muz.
    void RotateToPrincipalAxes(double& Muw, double& Muz, double Mux, double Muy) const;
    double GetQs_Unstiffened(double b, double t, double E, double Fy) const;
    void GetColumnFe(double& KLr, double& Fe) const;
    void GetCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double t, double b, double Fy) const;
    double GetMn_Yielding(double& My, double& Sc, double Fy, double Muw) const;
    double GetMn_Yielding_Minor(double& My, double& Sc, double Fy, double Muz) const;
    double GetMn_LateralTorsional(double b, double d, double t, double Cb, double Lb, double My) const;
    static double GetBetaw(double b, double d);
    double GetMn_Compact(double lambda, double lambdaP, double lambdaR, double Fy, double Sc, double b, double t,
                         double Mny) const;
    double GetCv_Major(double b, double t, double Fy) const;

protected:
    // Muw and Muz, the moments turned to the principal axes, stand for Mrx and Mry.
    void Compression(double& Muw, double& Muz) override;
    void TensionMoments(double& Muw, double& Muz) const override;
    const char* RequiredMomentsLine() const override { return "Mrx = Muw; Mry = Muz"; }
    void Flexure(double Muw, double Muz) override;
    void Shear() override;
    // Angles buckle about the minor principal axis z.
    void FlexuralBucklingFe(double& KLr, double& Fe) const override;
};
