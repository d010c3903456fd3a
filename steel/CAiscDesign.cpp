/*
 * Runs the part of a steel member check that is common to the shape families. Setters store the
 * loads, lengths and section; Calculate then takes axial strength, flexure, interaction and shear
 * in a fixed order, with Compression, Flexure and Shear supplied by the subclass. The steps pass
 * results on through the object's members, so the interaction can only follow the axial and
 * flexural strengths it divides by. The required moments travel separately, as references that the
 * axial step may change.
 */
#include "steel/CAiscDesign.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>

#include "tools/kvsHost.h"

void CAiscDesign::SetGeneralParameters(bool directDesignMethod, bool considerB1)
{
    m_bDirectDesignMethod = directDesignMethod;
    m_bConsiderB1 = considerB1;
}

void CAiscDesign::SetLoads(double Pu, double Mux, double Muy, double Cmx, double Cmy, double Vux, double Vuy)
{
    m_Pu = Pu;
    m_Mux = Mux;
    m_Muy = Muy;
    m_Cmx = Cmx;
    m_Cmy = Cmy;
    m_Vux = Vux;
    m_Vuy = Vuy;
}

void CAiscDesign::SetLateralTorsionalProperty(double Cb, double Lb)
{
    m_Cb = Cb;
    m_Lb = Lb;
}

void CAiscDesign::SetColumnSlenderness(double Kx, double Ky, double Lx, double Ly)
{
    m_Kx = Kx;
    m_Ky = Ky;
    m_Lx = Lx;
    m_Ly = Ly;
}

void CAiscDesign::SetColumnSlenderness_Torsional(double Kz, double Lz)
{
    m_Kz = Kz;
    m_Lz = Lz;
}

void CAiscDesign::SetDeflectionParameters(double totalDenominator, double liveDenominator, double totalDy,
                                          double liveDy, double spanLength)
{
    m_TotalDeflectionDenominator = totalDenominator;
    m_LiveDeflectionDenominator = liveDenominator;
    m_TotalDy = totalDy;
    m_LiveDy = liveDy;
    m_SpanLength = spanLength;
}

void CAiscDesign::SetDeflectionAdjustmentRatio(double ratio, const std::string& analysisSection,
                                               double analysisSectionIx)
{
    m_DeflectionAdjustmentRatio = ratio;
    m_strAnalysisSection = analysisSection;
    m_AnalysisSectionIx = analysisSectionIx;
}

int CAiscDesign::GetSection(kySect_AISC& section, const std::string& name) const
{
    // The table is opened afresh on each call, and a table that cannot be opened gives the same -1
    // as an unknown name.
    std::ifstream table(GetAiscTablePath(), std::ios::binary);
    if (!table.is_open())
        return -1;
    return get_aisc_section(section, table, name);
}

int CAiscDesign::SetSection(const std::string& name)
{
    // A name that is not in the table leaves the type at -1; the caller reports the section itself.
    m_nShapeType = GetSection(m_Section, name);
    return m_nShapeType;
}

void CAiscDesign::SetSectionRecord(const kySect_AISC& section, int shapeType)
{
    m_Section = section;
    m_nShapeType = shapeType;
}

// The explicit test is needed because comparisons with NaN are false: std::max over 0.4, NaN and
// 0.2 would return 0.4.
double CAiscDesign::GetCriticalRatio() const
{
    // A ratio that could not be worked out must never read as a pass, nor drop out of the largest.
    for (double r : {m_InteractionRatio, m_VxRatio, m_VyRatio})
        if (std::isnan(r))
            return std::numeric_limits<double>::infinity();
    return std::max({m_InteractionRatio, m_VxRatio, m_VyRatio});
}

void CAiscDesign::ResetResult()
{
    m_PhiMnx = m_PhiMny = m_PhiPn = m_PhiVnx = m_PhiVny = 0;
    m_InteractionRatio = m_VxRatio = m_VyRatio = 0;
    // B1 multiplies moments, so its neutral value is 1.0 where the strengths and ratios go back to
    // 0.
    m_B1x = m_B1y = 1.0;
}

int CAiscDesign::Calculate()
{
    PrintHeader("Section Input");
    PrintSection();
    PrintInput();
    PrintLine("");
    PrintHeader("Axial Capacity Calculation");
    // Local copies, so magnifying or turning the moments leaves the loads as the caller set them.
    double Mrx = m_Mux, Mry = m_Muy;
    // Negative Pu means tension; zero takes the compression branch.
    if (m_Pu < 0) {
        Tension();
        TensionMoments(Mrx, Mry);
    } else {
        Compression(Mrx, Mry);
    }
    PrintLine("");
    PrintLine(RequiredMomentsLine());
    PrintLine("");
    Flexure(Mrx, Mry);
    Interaction(Mrx, Mry);
    Shear();
    PrintDeflections();
    return 1;
}

// By default the moments stay as they came in; a family that needs them turned overrides this.
void CAiscDesign::TensionMoments(double&, double&) const {}

void CAiscDesign::Interaction(double Mrx, double Mry)
{
    PrintLine("");
    PrintHeader("Flexural and Axial Interaction Calculation");
    const double r = std::fabs(m_Pu) / m_PhiPn;
    PrintEquationValue(m_Pu < 0 ? "Pr_Pc_tension.png" : "Pr_Pc.png", r, "");
    const char* image;
    if (r > 0.2) {
        PrintImage("Pr_Pc_greater_than_0.2.png");
        // For example, r = 0.5 with moment ratios 0.3 and 0 gives 0.5 + 0.8889 * 0.3 = 0.767.
        m_InteractionRatio = r + 0.8888888888888888 * (std::fabs(Mrx) / m_PhiMnx + std::fabs(Mry) / m_PhiMny);
        image = "Eq.H1-1a.png";
    } else {
        PrintImage("Pr_Pc_less_than_0.2.png");
        // Here the axial part counts half: r = 0.1 with moment ratios 0.3 and 0 gives 0.05 + 0.3 =
        // 0.35.
        m_InteractionRatio = std::fabs(m_Pu) / (2 * m_PhiPn) + std::fabs(Mrx) / m_PhiMnx + std::fabs(Mry) / m_PhiMny;
        image = "Eq.H1-1b.png";
    }
    PrintEquationValue(image, m_InteractionRatio, "");
    PrintResult("Axial-Flexural Strength", m_InteractionRatio);
}
