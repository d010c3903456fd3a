// Members of tee shape (WT, MT, ST): tension, compression with flexural-torsional buckling and slender flange
// or stem, flexure about the flange axis (F9) and the axis of symmetry (F6), shear and interaction. The
// double-angle check reuses the flexure and shear routines with the pair as a tee.
#pragma once

#include "steel/CAiscDesign.h"

class CAiscDesignT : public CAiscDesign {
public:
    double GetFe_FlexuralTorsionalBuckling() const override;

    // As the I-shape check's.
    virtual void GetFlangeCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double bf, double tf,
                                        double Fy) const;
    virtual double GetFcr_Minor(double bf, double tf) const;
    virtual double GetCv_Minor(double bf, double tf, double Fy) const;
    virtual double GetFlange_b() const;
    virtual double GetFcr_FlexuralTorsionalBuckling() const;

    double GetQs_Unstiffened(double b, double t, double E, double Fy) const;
    double GetQs_Unstiffened_Stem(double d, double tw, double E, double Fy) const;
    void GetWebCompactLimits(double& lambda, double& lambdaP, double& lambdaR, double tw, double d, double Fy) const;
    double GetMn_Yielding(double Mu, double Fy, double Zx, double Sx) const;
    double GetMn_LateralTorsional(double Mu, double d, double Lb, double Iy, double J, double E, double G) const;
    double GetMn_Compact_Flange(double lambda, double lambdaP, double lambdaR, double Fy, double Zx, double Sx,
                                double Sxc) const;
    double GetMn_Compact_Web(double lambda, double lambdaP, double lambdaR, double Fy, double Sx) const;
    double GetMn_Compact_Minor(double lambda, double lambdaP, double lambdaR, double Fy, double Zy, double Sy,
                               double Fcr) const;
    double GetCv_Major(double h, double tw, double Fy) const;

protected:
    void Compression(double& Mrx, double& Mry) override;
    void Flexure(double Mrx, double Mry) override;
    void Shear() override;
    // The steps shared with the double angle: major-axis flexure (stem depth h, flange width bf, thickness of
    // flange and stem) under the required Mrx, whose sign puts the stem in tension or compression, minor-axis
    // flexure and the two shears.
    void FlexureOfTee(double Mrx, double h, double bf, double tf, double tw, double J);
    void Shears(const char* majorImage, double hMajor, double twMajor, double AwMajor, const char* minorImage,
                double bfMinor, double tfMinor, double AwMinor);
    double GetPn_Torsional(double KLr, bool slender, double Q) const override;

private:
    // Writes x0 and y0 of the shear centre at the flange and gives Fey about the axis of symmetry.
    double GetFey_AboutStem(double& y0, double& KLry) const;
};
