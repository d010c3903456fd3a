/*
 * Writes the calculation report as HTML fragments. The design object's print methods go through
 * Write, which drops the text when IsPrinting is false, so calculation code can call them without
 * checking first. Methods that show an image also look for its file, and the first one not found
 * raises a single message box until ResetMissingImageReport is called. ProblemPrintArea stands
 * apart: it writes straight to its own stream, opening the enclosing block when constructed and
 * closing it when destroyed, so it has to live for as long as the problem is being printed.
 */
#include <cmath>
#include <filesystem>
#include <ostream>

#include "steel/CAiscDesign.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/sections/kvsSectionBinary.h"

namespace {

std::string g(double v)
{
    return kvsSectionBinary::format_g(v);
}

// The flag is a function-local static, so all design objects share it and one missing image
// silences the check for every one of them.
bool& missing_image_reported()
{
    static bool reported = false;
    return reported;
}

// The trailing slash is needed: the image tags and the message text join this folder and the file
// name without adding one.
const char* const kImages = "Images/";

} // namespace

void CAiscDesign::ResetMissingImageReport()
{
    // Clearing the flag lets the next missing image be reported again.
    missing_image_reported() = false;
}

void CAiscDesign::Write(const std::string& fragment) const
{
    // The stream pointer is used only after this test, so IsPrinting must be false whenever there
    // is no file to write to.
    if (!IsPrinting())
        return;
    *m_pPrintFile << fragment << '\n';
    // Flushing after each fragment leaves the report complete up to the last step if the
    // calculation stops midway, at the cost of one flush per line.
    m_pPrintFile->flush();
}

void CAiscDesign::CheckFileExist(const std::string& folder, const std::string& name) const
{
    // After the first miss the disk isn't touched again, which also spares a file lookup for each
    // later image.
    if (missing_image_reported())
        return;
    std::error_code ec;
    const std::filesystem::path path = GetHost().ProgramDataFolder() / folder / name;
    // The error_code overload doesn't throw, so a path that can't be queried counts as a missing
    // file.
    if (std::filesystem::is_regular_file(path, ec))
        return;
    // One box for the whole procedure: when the images are missing, they are all missing.
    missing_image_reported() = true;
    GetHost().MessageBox("cannot find file " + folder + name, "", kyMB_OK, kyMB_ICONNONE, kyIDOK);
}

void CAiscDesign::PrintTitle(const std::string& title) const
{
    Write("<div class=\"problem-title\">" + kvsHtmlEscape(title) + "using AISC 360-10 LRFD Method </div><br/>");
}

void CAiscDesign::PrintHeader(const std::string& text) const
{
    // The text goes in as it is, here and in the other line methods, so markup in it takes effect.
    // Callers have to run free text through kvsHtmlEscape themselves, as PrintSection does with
    // the section label.
    Write("<div class=\"header\">" + text + "</div><br/>");
}

void CAiscDesign::Print(const std::string& text) const
{
    Write(text);
}

void CAiscDesign::Print(const std::string& label, double value, const std::string& unit,
                        const std::string& separator) const
{
    Write(label + " = " + g(value) + " " + unit + separator);
}

void CAiscDesign::PrintLine(const std::string& text) const
{
    Write(text + "<br/>");
}

void CAiscDesign::PrintLine(const std::string& label, double value, const std::string& unit) const
{
    Write(label + " = " + g(value) + " " + unit + "<br/>");
}

void CAiscDesign::PrintResult(const std::string& label, double ratio) const
{
    // A ratio of exactly 1 passes. A NaN fails the comparison and is reported as NG.
    if (ratio <= 1.0)
        Write("<div class=\"success\">" + label + ": OK</div>");
    else
        Write("<div class=\"fail\">" + label + ": NG</div>");
}

void CAiscDesign::PrintError(const std::string& text) const
{
    Write("<div class=\"fail\">" + text + "</div>");
}

void CAiscDesign::PrintWarning(const std::string& text) const
{
    Write("<div class=\"warning\">" + text + "</div>");
}

void CAiscDesign::PrintImage(const std::string& image) const
{
    // Write tests this too, but CheckFileExist does not. Without the early return a silent
    // calculation could still open the message box.
    if (!IsPrinting())
        return;
    Write("<img src=\"" + std::string(kImages) + image + "\"><br/>");
    CheckFileExist(kImages, image);
}

void CAiscDesign::PrintEquationValue(const std::string& image, double value, const char* unit) const
{
    if (!IsPrinting())
        return;
    Write("<img src=\"" + std::string(kImages) + image + "\" align=\"middle\">");
    CheckFileExist(kImages, image);
    // A null unit leaves the unit out entirely, while an empty string still writes the space
    // before it.
    if (unit == nullptr)
        Write("<div class = \"equation-value\"> = " + g(value) + "</div><br/>");
    else
        Write("<div class = \"equation-value\"> = " + g(value) + " " + unit + "</div><br/>");
}

void CAiscDesign::PrintItem(const std::string& label, double value, const std::string& unit) const
{
    // The separator carries no line break, so successive items run on in one row until a PrintLine
    // ends it.
    Print(label, value, unit, "; &nbsp");
}

void CAiscDesign::PrintSection() const
{
    // Returning early saves formatting dozens of values that Write would drop.
    if (!IsPrinting())
        return;
    const kySect_AISC& s = m_Section;
    const std::string in = m_strLengthUnit;
    const std::string in2 = m_strAreaUnit, in3 = "in^3", in4 = "in^4", in6 = "in^6";
    PrintLine("Section " + kvsHtmlEscape(s.AISC_Manual_Label));
    PrintItem("A = Ag", s.A, in2);
    // Each family lists just the dimensions that apply to it. The properties common to all shapes
    // follow after the switch.
    switch (m_nShapeType) {
    case kyAISC_W:
    case kyAISC_M:
    case kyAISC_S:
    case kyAISC_HP:
        PrintItem("bf", s.bf, in);
        PrintItem("tf", s.tf, in);
        PrintItem("tw", s.tw, in);
        PrintItem("d", s.d, in);
        PrintItem("h / tw", s.h_tw, "");
        PrintItem("Cw", s.Cw, in6);
        PrintItem("h0", s.h0, in);
        PrintItem("rts", s.rts, in);
        break;
    case kyAISC_C:
    case kyAISC_MC:
        PrintItem("bf", s.bf, in);
        PrintItem("tf", s.tf, in);
        PrintItem("tw", s.tw, in);
        PrintItem("d", s.d, in);
        PrintItem("h / tw", s.h_tw, "");
        PrintItem("x", s.x, in);
        PrintItem("e0", s.e0, in);
        PrintItem("Cw", s.Cw, in6);
        PrintItem("h0", s.h0, in);
        PrintItem("rts", s.rts, in);
        break;
    case kyAISC_WT:
    case kyAISC_MT:
    case kyAISC_ST:
        PrintItem("bf", s.bf, in);
        PrintItem("tf", s.tf, in);
        PrintItem("tw", s.tw, in);
        PrintItem("d = h", s.d, in);
        PrintItem("y", s.y, in);
        PrintItem("Cw", s.Cw, in6);
        break;
    case kyAISC_HSS:
        PrintItem("b / t", s.b_tdes, "");
        PrintItem("h / t", s.h_tdes, "");
        PrintItem("tdes", s.tdes, in);
        PrintItem("b", s.b, in);
        PrintItem("h", s.h, in);
        PrintItem("B", s.B, in);
        PrintItem("Ht", s.Ht, in);
        break;
    case kyAISC_HSSP:
    case kyAISC_PIPE:
        PrintItem("D / t", s.D_t, "");
        PrintItem("tdes", s.tdes, in);
        PrintItem("OD", s.OD, in);
        break;
    case kyAISC_2L: {
        // Long legs back to back make the short leg the flange.
        const bool llbb = s.AISC_Manual_Label.find("LLBB") != std::string::npos;
        const double small = std::min(s.b, s.d), large = std::max(s.b, s.d);
        PrintItem("b", s.b, in);
        // With legs of 3 and 5, an LLBB label prints bf = 3 and h = 5, and any other label prints
        // bf = 5 and h = 3. Equal legs give the same result either way.
        PrintItem("bf", llbb ? small : large, in);
        PrintItem("h = d", llbb ? large : small, in);
        PrintItem("t = tf = tw", s.t, in);
        PrintItem("y", s.y, in);
        PrintItem("r0", s.r0, in);
        PrintItem("H", s.H, "");
        break;
    }
    case kyAISC_L:
        PrintItem("b", s.b, in);
        PrintItem("d", s.d, in);
        PrintItem("t = tf = tw", s.t, in);
        PrintItem("x", s.x, in);
        PrintItem("y", s.y, in);
        PrintItem("r0", s.r0, in);
        PrintItem("tan(a)", s.tan_alpha, "");
        PrintItem("Qs", s.Qs, "");
        PrintItem("Iw", s.Iw, in4);
        PrintItem("SwA", s.SwA, in3);
        // A zero SwB is left out, in line with GetMn_Yielding of the angle class, which skips
        // point B in the same case.
        if (s.SwB != 0)
            PrintItem("SwB", s.SwB, in3);
        PrintItem("SwC", s.SwC, in3);
        PrintItem("SzA", s.SzA, in3);
        PrintItem("SzB", s.SzB, in3);
        PrintItem("SzC", s.SzC, in3);
        PrintItem("Iz", s.Iz, in4);
        PrintItem("Sz", s.Sz, in3);
        PrintItem("rz", s.rz, in);
        PrintItem("Cw", s.Cw, in6);
        break;
    // An unlisted shape type still gets its label, area and the common properties below.
    default:
        break;
    }
    PrintLine("");
    PrintItem("Zx", s.Zx, in3);
    PrintItem("Sx", s.Sx, in3);
    PrintItem("Ix", s.Ix, in4);
    PrintItem("rx", s.rx, in);
    PrintItem("Zy", s.Zy, in3);
    PrintItem("Sy", s.Sy, in3);
    PrintItem("Iy", s.Iy, in4);
    PrintItem("ry", s.ry, in);
    PrintItem("J", s.J, in4);
}

void CAiscDesign::PrintInput() const
{
    if (!IsPrinting())
        return;
    std::string method = m_bDirectDesignMethod ? "Using Direct Design Method; " : "Using Effective Length Method; ";
    method += m_bConsiderB1 ? "Consider Multiplier B1 for P-&delta; Effect"
                            : "Do Not Consider Multiplier B1 for P-&delta; Effect";
    PrintLine("");
    PrintLine(method);
    PrintItem("Pu = Pr", m_Pu, m_strForceUnit);
    PrintItem("Mux = Mxr", m_Mux, m_strMomentUnit);
    PrintItem("Muy = Myr", m_Muy, m_strMomentUnit);
    PrintItem("Cmx", m_Cmx, "");
    PrintItem("Cmy", m_Cmy, "");
    PrintItem("Vux", m_Vux, m_strForceUnit);
    PrintItem("Vuy", m_Vuy, m_strForceUnit);
    PrintLine("");
    PrintItem("Fy", m_Fy, m_strStressUnit);
    PrintItem("Cb", m_Cb, "");
    // Lengths are held in inches and shown in feet, so with 12 inches per foot an Lb of 120 prints
    // as 10.
    PrintItem("Lb", m_Lb / m_InchesPerFoot, m_strFeetUnit);
    PrintItem("Kx", m_Kx, "");
    PrintItem("Ky", m_Ky, "");
    PrintItem("Kz", m_Kz, "");
    PrintItem("Lx", m_Lx / m_InchesPerFoot, m_strFeetUnit);
    PrintItem("Ly", m_Ly / m_InchesPerFoot, m_strFeetUnit);
    PrintItem("Lz", m_Lz / m_InchesPerFoot, m_strFeetUnit);
    // Both denominators must be set for the deflection data to appear. PrintDeflections uses the
    // same condition, so the inputs and the checks are shown or left out together.
    if (m_TotalDeflectionDenominator != 0 && m_LiveDeflectionDenominator != 0) {
        PrintItem("Total Dy", m_TotalDy, m_strLengthUnit);
        PrintItem("Live Dy", m_LiveDy, m_strLengthUnit);
        PrintItem("L", m_SpanLength / m_InchesPerFoot, m_strFeetUnit);
        PrintItem("Total Deflection Denominator", m_TotalDeflectionDenominator, "");
        PrintItem("Live Deflection Denominator", m_LiveDeflectionDenominator, "");
        Print("Deflection Adjustment Ratio " + g(m_DeflectionAdjustmentRatio) + " (Analysis Section " +
              kvsHtmlEscape(m_strAnalysisSection) + ", Ix = " + g(m_AnalysisSectionIx) + " in^4)");
    }
    PrintLine("");
}

void CAiscDesign::PrintDeflections() const
{
    if (!IsPrinting() || m_TotalDeflectionDenominator == 0 || m_LiveDeflectionDenominator == 0)
        return;
    // Holds the texts and numbers of one check, so that the total and live load checks run through
    // the same loop and can't drift apart in layout.
    struct Check {
        const char *header, *limitText, *ratioText, *verdict;
        double denominator, dy;
    };
    const Check checks[] = {
        {"Total Load Deflection Check", "Total Deflection Limit = L / (Total Deflection Denominator) ",
         "Total Deflection Ratio = (Total Dy * Deflection Adjustment Ratio) / (Total Deflection Limit) ",
         "Total Load Deflection", m_TotalDeflectionDenominator, m_TotalDy},
        {"Live Load Deflection Check", "Live Deflection Limit = L / (Live Deflection Denominator) ",
         "Live Deflection Ratio = (Live Dy  * Deflection Adjustment Ratio) / (Live Deflection Limit) ",
         "Live Load Deflection", m_LiveDeflectionDenominator, m_LiveDy},
    };
    for (const Check& c : checks) {
        PrintLine("");
        PrintHeader(c.header);
        // The denominator can't be zero here because of the test at the top. A span of 240 with a
        // denominator of 360 gives a limit of 0.667.
        const double limit = m_SpanLength / c.denominator;
        PrintLine(c.limitText, limit, m_strLengthUnit);
        // The absolute value makes the direction of the deflection irrelevant. A dy of -0.5 with
        // an adjustment ratio of 1.2 against a limit of 0.667 gives 0.9, which passes. A zero span
        // makes the ratio infinite or NaN, and both print as NG.
        const double ratio = std::fabs(c.dy * m_DeflectionAdjustmentRatio / limit);
        PrintLine(c.ratioText, ratio, "");
        PrintLine("");
        PrintResult(c.verdict, ratio);
    }
    PrintLine("");
}

// The stream is kept as a plain pointer and written to at once, so it must not be null and must
// outlive this object, whose destructor writes to it again.
ProblemPrintArea::ProblemPrintArea(std::ostream* output, const std::string& title) : m_pOutput(output)
{
    *m_pOutput << "<div class=\"clear\"></div>\n<hr/>\n<div class=\"problem-title\">" << kvsHtmlEscape(title)
               << " - using AISC 360-10 LRFD Method</div>\n<hr/>\n<div class=\"problemArea\">\n";
    m_pOutput->flush();
}

// The first closing tag ends the problemArea block opened in the constructor; anything printed
// after this point falls outside it.
ProblemPrintArea::~ProblemPrintArea()
{
    *m_pOutput << "</div>\n<div class=\"page-break\"></div>\n";
    m_pOutput->flush();
}
