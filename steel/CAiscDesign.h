// One strength check of one steel member to AISC 360-10 LRFD for one set of factored forces, with the
// formulas that several shape families share and the writer of the HTML calculation procedure. The check
// itself is written once per shape family in the subclasses; objects are made and freed by the shape table
// manager. Units are fixed: kip, kip-ft, ksi and inches; callers convert.
#pragma once

#include <iosfwd>
#include <string>

#include "tools/sections/kySect_AISC.h"

// An unstiffened element's Qs of E7.1: the limits on b / t as multiples of sqrt(E / Fy), Qs = a - b (b / t)
// sqrt(Fy / E) between them and Qs = c E / (Fy (b / t)^2) past the upper one, with the lines of its procedure.
struct kvsUnstiffenedQs {
    const char* label;
    double low, high;
    double a, b, c;
    const char* lowImage;
    const char* highImage; // null: the upper limit is not written
    const char* branchImages[3];
    const char* equations[3];
};

extern const kvsUnstiffenedQs kvsQsFlangeOfI;   // E7-4 to E7-6, flanges of I shapes and channels
extern const kvsUnstiffenedQs kvsQsFlangeOfTee; // E7-4 to E7-6
extern const kvsUnstiffenedQs kvsQsStemOfTee;   // E7-13 to E7-15
extern const kvsUnstiffenedQs kvsQsLegOfAngle;  // E7-10 to E7-12, single angles and the legs of pairs

// The compactness limits of an element in flexure (Table B4.1b): lambda_p and lambda_r as multiples of
// sqrt(E / Fy), with the lines of its procedure. A null ratio label has the caller's picture of b / t written.
struct kvsCompactness {
    const char* heading;
    const char* ratioLabel;
    double p, r;
    const char* pImage;
    const char* rImage;
    const char* element; // "Flange", "Web", "Leg": what the verdict names
};

extern const kvsCompactness kvsFlangeOutstand; // case 10, flanges of I shapes, channels and tees
extern const kvsCompactness kvsWebOfI;         // case 15
extern const kvsCompactness kvsStemOfTee;      // case 14
extern const kvsCompactness kvsLegOfAngle;     // case 12

class CAiscDesign {
public:
    CAiscDesign() = default;
    CAiscDesign(const CAiscDesign&) = default;
    CAiscDesign& operator=(const CAiscDesign&) = default;
    virtual ~CAiscDesign() = default;

    // Runs the whole check in the order of every shape family: axial strength, flexure about both axes, the
    // interaction, shear along both axes and the deflections; 1 when it ran.
    int Calculate();
    virtual double GetPhiv(double h, double tw, double Fy) const;
    virtual double GetPhiv_Minor() const;
    virtual bool ConsiderFlexuralTorsionalBuckling() const { return true; }
    virtual double GetFe_FlexuralTorsionalBuckling() const { return 0.0; }
    // B1 about both axes; the outputs come in holding the moments to magnify.
    virtual void ComputeMomentMagnification(double& MxOut, double& MyOut, double A, double Ix, double Iy);

    // Inputs.
    void SetGeneralParameters(bool directDesignMethod, bool considerB1);
    void SetDoubleAngleConnnectorDistance(double distance) { m_ConnectorDistance = distance; }
    void SetLoads(double Pu, double Mux, double Muy, double Cmx, double Cmy, double Vux, double Vuy);
    void SetMaterial(double Fy) { m_Fy = Fy; }
    void SetLateralTorsionalProperty(double Cb, double Lb);
    void SetColumnSlenderness(double Kx, double Ky, double Lx, double Ly);
    void SetColumnSlenderness_Torsional(double Kz, double Lz);
    void SetDeflectionParameters(double totalDenominator, double liveDenominator, double totalDy, double liveDy,
                                 double spanLength);
    void SetDeflectionAdjustmentRatio(double ratio, const std::string& analysisSection, double analysisSectionIx);
    // The stream of the calculation procedure (not owned), or null.
    void SetPrintFile(std::ostream* stream) { m_pPrintFile = stream; }
    void SetPrint(bool print) { m_bPrint = print; }
    // Reads the shape from the table file; its shape type, or -1 when the name is not in the table.
    int SetSection(const std::string& name);
    // Reads a shape as SetSection does, without changing the object.
    int GetSection(kySect_AISC& section, const std::string& name) const;
    // The record of a section the caller already has (a shape outside the table, or one in other hands).
    void SetSectionRecord(const kySect_AISC& section, int shapeType);

    // Results.
    double GetPhiPn() const { return m_PhiPn; }
    double GetPhiMnx() const { return m_PhiMnx; }
    double GetPhiMny() const { return m_PhiMny; }
    double GetPhiVnx() const { return m_PhiVnx; }
    double GetPhiVny() const { return m_PhiVny; }
    double GetInteractionRatio() const { return m_InteractionRatio; }
    double GetVxRatio() const { return m_VxRatio; }
    double GetVyRatio() const { return m_VyRatio; }
    double GetB1x() const { return m_B1x; }
    double GetB1y() const { return m_B1y; }
    int GetErrorCode() const { return m_nErrorCode; }
    int GetShapeType() const { return m_nShapeType; }
    const kySect_AISC& GetSectionRecord() const { return m_Section; }
    // The unity ratio of the check: the largest of the interaction and the two shear ratios.
    double GetCriticalRatio() const;
    void ResetResult();

    // Shared formulas.
    void GetColumnFe(double& KLrx, double& KLry, double& Fe) const;
    bool CheckKL_R(double KLrx, double KLry) const;
    double GetColumnFcr(double Fe, double KLr) const;
    double GetColumnFcr_Slender(double Fe, double KLr, double Q) const;
    double GetPn_FlexuralBuckling(double Fcr, double Ag) const;
    double GetPn_FlexuralTorsionalBuckling(double Fcr, double Ag) const;
    double GetPn_Tension(double Fy, double Ag) const;
    // Qs of an unstiffened element of slenderness lambda = b / t.
    double GetQs(const kvsUnstiffenedQs& element, double lambda, double E, double Fy) const;
    // The effective width of a stiffened element under the stress f (E7-17, E7-18, F7-4): c is 0.34 or 0.38.
    double GetEffectiveWidth(double b, double t, double lambda, double E, double f, double c) const;
    double GetVn(double Fy, double Aw, double Cv) const;
    // Cv of G2 for an element of h / tw (or its stand-in, written with its picture) and kv of 5 or 1.2.
    double GetCv_Element(double kv, const char* ratioImage, double ratio, double Fy) const;
    // lambda (the element's ratio), lambda_p and lambda_r of the element, with the verdict.
    void GetCompactLimits(const kvsCompactness& element, double& lambda, double& lambdaP, double& lambdaR,
                          const char* ratioImage, double ratio, double Fy) const;
    // Fcr of F6-4 for the slender flange outstand of slenderness lambda.
    double GetFcr_SlenderFlange(double lambda) const;
    double GetPn(double PnF, double PnFT) const;
    double GetCv(double h_tw, double kv, double Fy) const;
    double GetTau_b(double A, double Fy) const;
    double GetB1(double Cm, double Pr, double E, double I, double K, double L, double tau_b) const;

    // Writing of the calculation procedure; each writes nothing unless printing is on and a stream is set.
    bool IsPrinting() const { return m_bPrint && m_pPrintFile != nullptr && !m_bSilent; }
    void PrintTitle(const std::string& title) const;
    void PrintHeader(const std::string& text) const;
    void Print(const std::string& text) const;
    void Print(const std::string& label, double value, const std::string& unit, const std::string& separator) const;
    void PrintLine(const std::string& text) const;
    void PrintLine(const std::string& label, double value, const std::string& unit) const;
    void PrintResult(const std::string& label, double ratio) const;
    void PrintError(const std::string& text) const;
    void PrintWarning(const std::string& text) const;
    void PrintImage(const std::string& image) const;
    // The image, then " = value unit"; a null unit writes no unit at all, an empty one a blank.
    void PrintEquationValue(const std::string& image, double value, const char* unit) const;
    void PrintEquationValue(const std::string& image, double value, const std::string& unit) const
    {
        PrintEquationValue(image, value, unit.c_str());
    }
    void PrintSection() const;
    void PrintInput() const;
    void PrintDeflections() const;

    // The first missing equation image of the process is reported to the user, later ones are not.
    static void ResetMissingImageReport();

protected:
    // The shape family's parts of the check; Mrx and Mry come in as Mux and Muy and leave as required.
    virtual void Compression(double& Mrx, double& Mry) = 0;
    // The required moments of a member in tension, where the family turns them.
    virtual void TensionMoments(double& Mrx, double& Mry) const;
    virtual const char* RequiredMomentsLine() const { return "Mrx = Mux; Mry = Muy"; }
    virtual void Flexure(double Mrx, double Mry) = 0;
    virtual void Shear() = 0;
    // Yielding of the gross section (D2-1) as the axial strength.
    void Tension();
    // KL / r and Fe of the flexural buckling that governs; the axis is the shape family's.
    virtual void FlexuralBucklingFe(double& KLr, double& Fe) const;
    // The torsional or flexural-torsional Pn at KL / r; Fy Ag, unwritten, where the family has none.
    virtual double GetPn_Torsional(double KLr, bool slender, double Q) const;
    // phi_c Pn in compression from Q, which a slender section writes on qLine.
    void CompressiveStrength(bool slender, double Q, const std::string& qLine);
    // One axis's shear block of G2: the area's picture, Aw, and Cv and phi_v written when they are reached.
    template <class Cv, class Phiv> void ShearG2(bool major, const char* awImage, double Aw, Cv cv, Phiv phiv)
    {
        ShearHeader(major);
        PrintImage(awImage);
        const double Vn = GetVn(m_Fy, Aw, cv());
        ShearRatio(major, Vn, phiv());
    }
    void ShearHeader(bool major) const;
    // phi_v Vn and the ratio of the axis's shear, with their lines.
    void ShearRatio(bool major, double Vn, double phiv);
    // The elastic buckling stress pi^2 E / (KL / r)^2, written with the picture of its axis.
    double GetFe_Flexural(double KLr, const char* image) const;
    // r0^2 (E4-11) and H (E4-10) of a shear centre at x0, y0 from the centroid.
    double GetR02(double x0, double y0) const;
    double GetH(double x0, double y0, double r02) const;
    // Fcr of E4-2 from Fcry and Fcrz, and Fe of E4-5 from Fey and Fez.
    double GetFcr_E4_2(double Fcry, double Fcrz, double H) const;
    double GetFe_E4_5(double Fey, double Fez, double H) const;
    // E3-2 and E3-3 are E7-2 and E7-3 with Q = 1: one formula, written with either set of pictures.
    struct ColumnCurve {
        const char *limit, *below, *above, *inelastic, *elastic;
    };
    double GetColumnFcr(double Fe, double KLr, double Q, const ColumnCurve& pictures) const;
    // The flexural-torsional stress E4-2 or E4-5 from Fey, Fez and H.
    static double CombineFlexuralTorsional(double Fy_, double Fz, double H);
    // The H1 interaction of the required moments with the stored axial and flexural strengths, with its
    // procedure block.
    void Interaction(double Mrx, double Mry);
    void CheckFileExist(const std::string& folder, const std::string& name) const;
    void Write(const std::string& fragment) const;
    // An item of the section and input blocks: "label = value unit; &nbsp".
    void PrintItem(const std::string& label, double value, const std::string& unit) const;

public:
    bool m_bDirectDesignMethod = true;
    bool m_bConsiderB1 = true;
    mutable int m_nErrorCode = 0;
    kySect_AISC m_Section;
    int m_nShapeType = -1;
    std::ostream* m_pPrintFile = nullptr;
    bool m_bPrint = true;
    double m_Pu = 0, m_Mux = 0, m_Muy = 0, m_Vux = 0, m_Vuy = 0;
    double m_Cmx = 1.0, m_Cmy = 1.0;
    double m_Fy = 0;
    double m_Cb = 1.0, m_Lb = 0;
    double m_Lx = 0, m_Ly = 0, m_Lz = 0;
    double m_Kx = 1.0, m_Ky = 1.0, m_Kz = 1.0;
    double m_ConnectorDistance = 0;
    double m_PhiMnx = 0, m_PhiMny = 0, m_PhiPn = 0, m_PhiVnx = 0, m_PhiVny = 0;
    double m_InteractionRatio = 0, m_VxRatio = 0, m_VyRatio = 0;
    double m_B1x = 1.0, m_B1y = 1.0;
    double m_KLrLimit = 200.0;
    double m_E = 29000.0;
    double m_G = 11200.0;
    double m_Pi = 3.14159265; // the value every buckling formula uses
    double m_InchesPerFoot = 12.0;
    std::string m_strMomentUnit = "kip-ft";
    std::string m_strForceUnit = "kips";
    std::string m_strStressUnit = "ksi";
    std::string m_strLengthUnit = "in";
    std::string m_strFeetUnit = "ft";
    std::string m_strAreaUnit = "in^2";
    double m_TotalDeflectionDenominator = 0, m_LiveDeflectionDenominator = 0;
    double m_TotalDy = 0, m_LiveDy = 0, m_SpanLength = 0;
    double m_DeflectionAdjustmentRatio = 1.0;
    std::string m_strAnalysisSection;
    double m_AnalysisSectionIx = 0;

protected:
    // Set while a value that was written already is taken again.
    mutable bool m_bSilent = false;
};

// One problem block of the calculation procedure, closed when the area goes out of scope.
class ProblemPrintArea {
public:
    ProblemPrintArea(std::ostream* output, const std::string& title);
    ~ProblemPrintArea();
    ProblemPrintArea(const ProblemPrintArea&) = delete;
    ProblemPrintArea& operator=(const ProblemPrintArea&) = delete;

private:
    std::ostream* m_pOutput;
};
