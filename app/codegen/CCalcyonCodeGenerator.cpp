#include "app/codegen/CCalcyonCodeGenerator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <ostream>
#include <string_view>
#include <utility>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsReplaceFile.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

const char* const kUnitRefusal =
    "The current model unit system is not standard (default) english, standard (default) metric, consistent "
    "english or consistent metric.  You must convert the unit system to one of these four unit systems before "
    "generating code.";

// One line: its indentation in tabs, its text and CR LF; an empty text is an empty line without tabs.
void L(std::ostream& os, int level, const std::string& text)
{
    if (!text.empty())
        os << std::string(static_cast<std::size_t>(level), '\t') << text;
    os << "\r\n";
}
void L3(std::ostream& os, const std::string& text)
{
    L(os, 3, text);
}
void Empty(std::ostream& os)
{
    L(os, 0, "");
}

std::string Int(long long v)
{
    return std::to_string(v);
}

// "%.10g" in the C locale, whatever the desktop's; values C# has no literal for as its constants.
std::string Num(double v)
{
    if (std::isnan(v))
        return "double.NaN";
    if (std::isinf(v))
        return v > 0 ? "double.PositiveInfinity" : "double.NegativeInfinity";
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 10);
    return std::string(buffer, r.ptr);
}

const char* Bool(int v)
{
    return v != 0 ? "true" : "false";
}

std::string Quote(const std::string& text)
{
    return CSharpStringLiteral(text);
}

std::string Enum(const char* const* names, int count, int value, const char* unknown)
{
    return (value >= 0 && value < count) ? names[value] : unknown;
}

std::string Dof(int v)
{
    static const char* const names[] = {"kvsDofEnum.X",  "kvsDofEnum.Y",  "kvsDofEnum.Z",
                                        "kvsDofEnum.OX", "kvsDofEnum.OY", "kvsDofEnum.OZ"};
    return Enum(names, 6, v, "kvsDofEnum.Unknown");
}

std::string LoadSystem(int v)
{
    static const char* const names[] = {"kvsLoadSystemEnum.LOCAL", "kvsLoadSystemEnum.GLOBAL",
                                        "kvsLoadSystemEnum.PROJECTED"};
    return Enum(names, 3, v, "kvsLoadSystemEnum.Unknown");
}

std::string AreaDistribution(int v)
{
    static const char* const names[] = {
        "kvsAreaLoadDistributionMethodEnum.kTwoWay",       "kvsAreaLoadDistributionMethodEnum.kShortSides",
        "kvsAreaLoadDistributionMethodEnum.kLongSides",    "kvsAreaLoadDistributionMethodEnum.kAB_CD",
        "kvsAreaLoadDistributionMethodEnum.kBC_AD",        "kvsAreaLoadDistributionMethodEnum.kCentroid",
        "kvsAreaLoadDistributionMethodEnum.kCircumference"};
    return Enum(names, 7, v, "kvsAreaLoadDistributionMethodEnum.Unknown");
}

std::string ModelType(int v)
{
    static const char* const names[] = {"kvsModelEnum.kModel_Frame3D",      "kvsModelEnum.kModel_Frame2D",
                                        "kvsModelEnum.kModel_Truss3D",      "kvsModelEnum.kModel_Truss2D",
                                        "kvsModelEnum.kModel_PlateBending", "kvsModelEnum.kModel_PlaneStress",
                                        "kvsModelEnum.kModel_Brick",        "kvsModelEnum.kModel_Grillage"};
    return Enum(names, 8, v, "kvsModelEnum.Unknown");
}

std::string DiaphragmType(int v)
{
    static const char* const names[] = {"kvsDiaphragmTypeEnum.kDiaphragm_Generic", "kvsDiaphragmTypeEnum.kDiaphragm_XZ",
                                        "kvsDiaphragmTypeEnum.kDiaphragm_YZ", "kvsDiaphragmTypeEnum.kDiaphragm_XY"};
    return Enum(names, 4, v, "kvsDiaphragmTypeEnum.Unknown");
}

// The model's own mode, as the library takes it: by the enumeration's name for none, which is all the
// enumeration names, else by the number the model stores, with the option's text.
std::string StressAveraging(int v)
{
    if (v == 0)
        return "(int)kvsStressAveragingMethodEnum.kStressAveragingNone;";
    if (v == 1)
        return "1; // Stress averaging for all adjacent elements";
    if (v == 2)
        return "2; // Stress averaging based on local coordinate systems";
    return "(int)kvsStressAveragingMethodEnum.Unknown;";
}

std::string Solver(int v)
{
    static const char* const names[] = {"kvsSolverEnum.kSolver64", "kvsSolverEnum.kSolver128",
                                        "kvsSolverEnum.kSolverSparse64"};
    return Enum(names, 3, v, "kvsSolverEnum.Unknown");
}

std::string ModeCombination(int v)
{
    static const char* const names[] = {"kvsResponseSpectrumCombinationMethodEnum.kCombination_Cqc",
                                        "kvsResponseSpectrumCombinationMethodEnum.kCombination_Srss",
                                        "kvsResponseSpectrumCombinationMethodEnum.kCombination_AbsSum"};
    return Enum(names, 3, v, "kvsResponseSpectrumCombinationMethodEnum.Unknown");
}

// A double literal that keeps its decimal point, as the factors have always been written ("1.0", "0.0").
std::string DoubleLiteral(double v)
{
    std::string s = Num(v);
    if (s.find_first_of(".eE") == std::string::npos && s.find("double.") == std::string::npos)
        s += ".0";
    return s;
}

// Joins values by ", ".
template <typename... T> std::string Args(const T&... values)
{
    std::string out;
    ((out += (out.empty() ? "" : ", ") + std::string(values)), ...);
    return out;
}

// The three spring blocks differ only in these texts.
struct SpringBlock {
    const char* header;
    const char* dofHeader;
    const char* list;   // list variable
    const char* object; // object stem
    const char* setter;
};

void WriteSpringBlock(std::ostream& os, const SpringBlock& b, const std::vector<kySpring>& springs)
{
    const std::string list = b.list, obj = b.object;
    L3(os, b.header);
    L3(os, b.dofHeader);
    L3(os, "List<kvsSpringCli> " + list + " = new List<kvsSpringCli>();");
    for (const kySpring& s : springs) {
        const std::string v = obj + Int(s.number);
        L3(os, "kvsSpringCli " + v + " = new kvsSpringCli();");
        L3(os, v + ".setId(" + Int(s.number) + ");");
        L3(os,
           v + ".setDOFs(" +
               Args(Quote(s.dofFlags), Num(s.K[0]), Num(s.K[1]), Num(s.K[2]), Num(s.K[3]), Num(s.K[4]), Num(s.K[5])) +
               ");");
        L3(os, list + ".Add(" + v + ");");
    }
    L3(os, std::string("solver.") + b.setter + "(" + list + ");");
    Empty(os);
}

// The reaction listings share one shape: header, units, heading, then a loop over the combinations and their items.
struct ReactionListing {
    std::string header;
    std::vector<std::string> units; // StringBuilder declarations
    std::vector<std::string> gets;  // getUnit calls
    std::string heading, combLoop, count, itemLoop, item, print;
};

void WriteReactionListing(std::ostream& os, const ReactionListing& r)
{
    L3(os, r.header);
    for (const std::string& u : r.units)
        L3(os, u);
    for (const std::string& g : r.gets)
        L3(os, g);
    L3(os, r.heading);
    L3(os, r.combLoop);
    L3(os, "{");
    L(os, 4, "Console.WriteLine(\"Load combination {0}, {1}\", iComb + 1, listLoadComb[iComb].szLabel);");
    L(os, 4, r.count);
    L(os, 4, r.itemLoop);
    L(os, 4, "{");
    L(os, 5, r.item);
    L(os, 5, r.print);
    L(os, 4, "}");
    L(os, 4, "Console.WriteLine();");
    L3(os, "}");
    Empty(os);
}

// The print line of a listing of six components of a kvsResult6ValCli named v.
std::string SixValues(const std::string& v)
{
    return v + ".fVal[(int)kvsDofEnum.X], " + v + ".fVal[(int)kvsDofEnum.Y], " + v + ".fVal[(int)kvsDofEnum.Z], " + v +
           ".fVal[(int)kvsDofEnum.OX], " + v + ".fVal[(int)kvsDofEnum.OY], " + v + ".fVal[(int)kvsDofEnum.OZ]";
}
std::string ThreeValues(const std::string& v)
{
    return v + ".fVal[(int)kvsDofEnum.X], " + v + ".fVal[(int)kvsDofEnum.Y], " + v + ".fVal[(int)kvsDofEnum.Z]";
}

// The force and moment unit variables s<stem>ForceUnit and s<stem>MomentUnit and their getUnit calls.
void ForceAndMomentUnits(ReactionListing& r, const std::string& stem)
{
    const std::string force = "s" + stem + "ForceUnit", moment = "s" + stem + "MomentUnit";
    r.units = {"StringBuilder " + force + " = new StringBuilder();",
               "StringBuilder " + moment + " = new StringBuilder();"};
    r.gets = {"solver.getUnit(ref " + force + ", (int)kvsUnitEnum.FORCE);",
              "solver.getUnit(ref " + moment + ", (int)kvsUnitEnum.MOMENT);"};
}

} // namespace

bool IsCSharpIdentifier(const std::string& name)
{
    // The reserved keywords, sorted; a class or namespace named one of them does not compile.
    static constexpr std::string_view keywords[] = {
        "abstract", "as",      "base",    "bool",       "break",    "byte",     "case",      "catch",     "char",
        "checked",  "class",   "const",   "continue",   "decimal",  "default",  "delegate",  "do",        "double",
        "else",     "enum",    "event",   "explicit",   "extern",   "false",    "finally",   "fixed",     "float",
        "for",      "foreach", "goto",    "if",         "implicit", "in",       "int",       "interface", "internal",
        "is",       "lock",    "long",    "namespace",  "new",      "null",     "object",    "operator",  "out",
        "override", "params",  "private", "protected",  "public",   "readonly", "ref",       "return",    "sbyte",
        "sealed",   "short",   "sizeof",  "stackalloc", "static",   "string",   "struct",    "switch",    "this",
        "throw",    "true",    "try",     "typeof",     "uint",     "ulong",    "unchecked", "unsafe",    "ushort",
        "using",    "virtual", "void",    "volatile",   "while"};
    auto alpha = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (name.empty() || !alpha(name[0]))
        return false;
    for (char c : name)
        if (!alpha(c) && !(c >= '0' && c <= '9'))
            return false;
    return !std::binary_search(std::begin(keywords), std::end(keywords), std::string_view(name));
}

bool IsDottedCSharpIdentifier(const std::string& name)
{
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = name.find('.', start);
        if (!IsCSharpIdentifier(name.substr(start, dot == std::string::npos ? std::string::npos : dot - start)))
            return false;
        if (dot == std::string::npos)
            return true;
        start = dot + 1;
    }
}

std::string CSharpStringLiteral(const std::string& text)
{
    std::string out = "\"";
    auto hex = [&out](unsigned long code, int digits) {
        static const char* const h = "0123456789ABCDEF";
        out += digits == 4 ? "\\u" : "\\U";
        for (int i = digits - 1; i >= 0; --i)
            out += h[(code >> (4 * i)) & 0xF];
    };
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            ++i;
            switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7F)
                    hex(c, 4);
                else
                    out += static_cast<char>(c);
            }
            continue;
        }
        // A UTF-8 sequence: its length from the lead byte, then continuation bytes, shortest form only.
        const int length = (c >= 0xC2 && c <= 0xDF)   ? 2
                           : (c >= 0xE0 && c <= 0xEF) ? 3
                           : (c >= 0xF0 && c <= 0xF4) ? 4
                                                      : 0;
        unsigned long code = length == 2 ? (c & 0x1F) : length == 3 ? (c & 0x0F) : (c & 0x07);
        bool good = length != 0 && i + static_cast<std::size_t>(length) <= n;
        for (int k = 1; good && k < length; ++k) {
            const unsigned char t = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            good = (t & 0xC0) == 0x80;
            code = (code << 6) | (t & 0x3F);
        }
        if (good && ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
                     (length == 4 && (code < 0x10000 || code > 0x10FFFF))))
            good = false;
        if (!good) {
            out += '?';
            ++i;
            continue;
        }
        hex(code, code > 0xFFFF ? 8 : 4);
        i += static_cast<std::size_t>(length);
    }
    return out + "\"";
}

CCalcyonCodeGenerator::CCalcyonCodeGenerator(CMainDoc* doc, int bStatic, int bFrequency, int bSpectrum, int bReport,
                                             std::string strNamespace, std::string strClassName)
    : m_pDoc(doc), m_bIncludeStatic(bStatic), m_bIncludeFrequency(bFrequency), m_bIncludeResponseSpectrum(bSpectrum),
      m_bIncludeReport(bReport), m_strNamespace(std::move(strNamespace)), m_strClassName(std::move(strClassName))
{
}

std::string CCalcyonCodeGenerator::OutputPath() const
{
    return m_pDoc->m_strPath + ".cs";
}

std::string CCalcyonCodeGenerator::Refusal() const
{
    const kyUnit& u = m_pDoc->m_Unit;
    if (!u.IsEnglish() && !u.IsMetric() && !u.IsConsistentEnglish() && !u.IsConsistentMetric())
        return kUnitRefusal;
    // The names become code: anything but an identifier could end the declaration and add statements.
    if (!IsDottedCSharpIdentifier(m_strNamespace))
        return "Invalid namespace name";
    if (!IsCSharpIdentifier(m_strClassName))
        return "Invalid class name";
    return std::string();
}

void CCalcyonCodeGenerator::Generate()
{
    kyHost& host = GetHost();
    const std::string refusal = Refusal();
    if (!refusal.empty()) {
        host.MessageBox(refusal, "", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
        return;
    }
    const std::string path = OutputPath();
    const kyReplaceResult result = ReplaceFile(path, false, [this](std::ostream& os) {
        Write(os);
        return os ? kyReplaceBody::Keep : kyReplaceBody::Failed;
    });
    switch (result) {
    case kyReplaceResult::Replaced:
        host.MessageBox("Generated code is saved in " + path, "", kyMB_OK, kyMB_ICONINFORMATION, kyIDOK);
        break;
    case kyReplaceResult::WriteFailed:
        host.MessageBox(kyFormat("Error writing file %s.  The file is left as it was.", path.c_str()), "", kyMB_OK,
                        kyMB_ICONERROR, kyIDOK);
        break;
    default:
        host.MessageBox(kyFormat("Error opening file %s.", path.c_str()), "", kyMB_OK, kyMB_ICONERROR, kyIDOK);
        break;
    }
}

void CCalcyonCodeGenerator::Write(std::ostream& os) const
{
    const CMainDoc& d = *m_pDoc;
    WriteHead(os);
    WriteUnits(os);
    WriteMaterials(os);
    WriteSections(os);
    WriteThicknesses(os);
    WriteNodes(os);
    if (!d.m_Members.empty())
        WriteBeams(os);
    if (!d.m_Shell4s.empty())
        WriteShell4s(os);
    if (!d.m_Bricks.empty())
        WriteBricks(os);
    if (!d.m_Supports.empty())
        WriteSupports(os);
    if (!d.m_MultiDofConstraints.empty())
        WriteMultiDofConstraints(os);
    if (!d.m_NodalSprings.empty())
        WriteNodalSprings(os);
    if (!d.m_CoupledSprings.empty())
        WriteCoupledSprings(os);
    if (!d.m_LineSprings.empty())
        WriteLineSprings(os);
    if (!d.m_Shell4Springs.empty())
        WriteSurfaceSprings(os);
    if (!d.m_Releases.empty())
        WriteMomentReleases(os);
    if (!d.m_Diaphragms.empty())
        WriteDiaphragms(os);
    WriteLoadCases(os);
    WriteLoadCombinations(os);
    WriteCaseLoads(os);
    if (!d.m_Masses.empty())
        WriteNodalMasses(os);
    WriteGravity(os);

    L3(os, "// set report options");
    L3(os, "kvsReportOptionsCli reportOptions = new kvsReportOptionsCli();");
    L3(os, "reportOptions.selectAll();");
    L3(os, "reportOptions.bHTML = false;");
    L3(os, "solver.setReportOptions(reportOptions);");
    Empty(os);

    const bool frequency = m_bIncludeFrequency || m_bIncludeResponseSpectrum;
    if (m_bIncludeStatic || frequency)
        WriteAnalysisOptions(os);
    if (frequency)
        WriteFrequencyOptions(os);
    if (m_bIncludeResponseSpectrum)
        WriteResponseSpectrumOptions(os);

    L3(os, "// save the data to a file for possible later use");
    L3(os, "solver.saveDocument(sInputFileName);");
    Empty(os);

    WriteRunCalls(os);

    if (m_bIncludeStatic) {
        L3(os, "// extract static results");
        L3(os, "List<kvsCombResultCli> listCombResult = new List<kvsCombResultCli>();");
        L3(os, "solver.getStaticResults(ref listCombResult);");
        Empty(os);
        WriteDisplacementListing(os);
        WriteSupportReactionListing(os);
        WriteMultiDofConstraintReactionListing(os);
        if (!d.m_NodalSprings.empty())
            WriteNodalSpringReactionListing(os);
        if (!d.m_CoupledSprings.empty())
            WriteCoupledSpringReactionListing(os);
        if (!d.m_LineSprings.empty())
            WriteLineSpringReactionListing(os);
        if (!d.m_Shell4Springs.empty())
            WriteSurfaceSpringReactionListing(os);
        if (!d.m_Members.empty())
            WriteBeamEndForceListing(os);
        if (!d.m_Shell4s.empty())
            WriteShellForceListing(os);
        if (!d.m_Bricks.empty())
            WriteBrickStressListing(os);
    }
    if (frequency)
        WriteEigenResultListing(os);
    if (m_bIncludeResponseSpectrum)
        WriteResponseSpectrumResultListing(os);

    L(os, 2, "}");
    Empty(os);
    L(os, 1, "}");
    L(os, 0, "}");
}

void CCalcyonCodeGenerator::WriteHead(std::ostream& os) const
{
    const std::string slashes(76, '/');
    const std::string rule = "Console.WriteLine(\"" + std::string(85, '-') + "\");";
    L(os, 0, slashes);
    L(os, 0, "////   The following Calcyon code is generated by Ostrel   ////");
    L(os, 0, slashes);
    Empty(os);
    Empty(os);
    L(os, 0, "using System;");
    L(os, 0, "using System.Collections.Generic;");
    L(os, 0, "using System.IO;");
    L(os, 0, "using System.Text;");
    L(os, 0, "using kvsCalcyonCli;");
    Empty(os);
    Empty(os);
    L(os, 0, "namespace " + m_strNamespace);
    L(os, 0, "{");
    L(os, 1, "public class " + m_strClassName);
    L(os, 1, "{");
    L(os, 2, "static void Callback(string s0, string s)");
    L(os, 2, "{");
    L(os, 3, "Console.WriteLine(\"{0}, {1}\", s0, s);");
    L(os, 2, "}");
    Empty(os);
    L(os, 2, "static void StatusCallback(string s)");
    L(os, 2, "{");
    L(os, 3, "Console.WriteLine(\"{0}\", s);");
    L(os, 2, "}");
    Empty(os);
    L(os, 2, "static public void verify()");
    L(os, 2, "{");
    L(os, 3, "RunModel();");
    L(os, 2, "}");
    Empty(os);
    L(os, 2, "static public void RunModel()");
    L(os, 2, "{");
    L3(os, "kvsCalcyonClass solver = new kvsCalcyonClass();");
    L3(os, "solver.createStructure();");
    L3(os, "StringBuilder sb = new StringBuilder();");
    L3(os, "solver.getDefaultTestPath(ref sb);");
    // The platform's own separator: a backslash would be part of the file's name on Linux.
    L3(os, "string sInputFileName = Path.Combine(sb.ToString(), \"" + m_strClassName + ".kxm\");");
    L3(os, rule);
    L3(os, "Console.WriteLine(sInputFileName);");
    L3(os, rule);
    Empty(os);
    L3(os, "kvsCalcyonClass.ListMessageDelegate listMsg = new kvsCalcyonClass.ListMessageDelegate(Callback);");
    L3(os, "kvsCalcyonClass.StatusMessageDelegate statusMsg = new "
           "kvsCalcyonClass.StatusMessageDelegate(StatusCallback);");
    L3(os, "solver.setListMessageFunction(listMsg);");
    L3(os, "solver.setStatusMessageFunction(statusMsg);");
    Empty(os);
    L3(os, "int modelType = (int)" + ModelType(m_pDoc->m_nModelType) + ";");
    L3(os, "solver.setModelType(modelType);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteUnits(std::ostream& os) const
{
    const kyUnit& u = m_pDoc->m_Unit;
    if (u.IsEnglish()) {
        L3(os, "// LENGTH=ft;\tDIMENSION=in; FORCE=kip; FORCE_LINE=kip/ft; MOMENT=kip-ft; FORCE_SURFACE=lb/ft^2;");
        L3(os, "// DISPLACEMENT_TRANS=in; DISPLACEMENT_ROTATE=rad; MODULUS=kip/in^2; WEIGHT_DENSITY=lb/ft^3; "
               "STRESS=lb/in^2");
        L3(os, "// SPRING_TRANS_1D=lb/in; SPRING_ROTATE_1D=lb-in/rad; SPRING_TRANS_2D=kip/in^2; "
               "SPRING_TRANS_3D=kip/in^3");
        L3(os, "// TEMPERATURE=Fahrenheit");
        L3(os, "solver.setStandardEnglishUnits();");
    } else if (u.IsMetric()) {
        L3(os, "// LENGTH=m;\tDIMENSION=mm; FORCE=kN; FORCE_LINE=kN/m; MOMENT=kN-m; FORCE_SURFACE=kN/m^2;");
        L3(os, "// DISPLACEMENT_TRANS=mm; DISPLACEMENT_ROTATE=rad; MODULUS=kN/mm^2; WEIGHT_DENSITY=kN/m^3; "
               "STRESS=N/mm^2");
        L3(os, "// SPRING_TRANS_1D=N/mm; SPRING_ROTATE_1D=N-mm/rad; SPRING_TRANS_2D=N/mm^2; SPRING_TRANS_3D=N/bb^3");
        L3(os, "// TEMPERATURE=Celsius");
        L3(os, "solver.setStandardMetricUnits();");
    } else if (u.IsConsistentEnglish()) {
        L3(os, "// lb; in; rad, fahrenheit");
        L3(os, "solver.setConsistentEnglishUnits();");
    } else {
        L3(os, "// N; m; rad, celsius");
        L3(os, "solver.setConsistentMetricUnits();");
    }
    Empty(os);
}

void CCalcyonCodeGenerator::WriteMaterials(std::ostream& os) const
{
    L3(os, "// define materials");
    L3(os, "List<kvsMaterialCli> listMat = new List<kvsMaterialCli>();");
    for (const kyMat& m : m_pDoc->m_Materials) {
        const std::string v = "mat" + Int(m.number);
        L3(os, "kvsMaterialCli " + v + " = new kvsMaterialCli();");
        L3(os, v + ".setId(" + Int(m.number) + ");");
        L3(os, v + ".setProperties(" + Args(Quote(m.label), Num(m.E), Num(m.Poisson), Num(m.Density)) + ");");
        L3(os, v + ".setTemperatureCoefficient(" + Num(m.Alpha) + ");");
        L3(os, "listMat.Add(" + v + ");");
    }
    L3(os, "solver.setMaterials(listMat);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteSections(std::ostream& os) const
{
    L3(os, "// define sections");
    L3(os, "List<kvsSectionCli> listSect = new List<kvsSectionCli>();");
    for (const kySect& s : m_pDoc->m_Sections) {
        const std::string v = "sect" + Int(s.number);
        L3(os, "kvsSectionCli " + v + " = new kvsSectionCli();");
        L3(os, v + ".setId(" + Int(s.number) + ");");
        L3(os, v + ".setProperties(" +
                   Args(Quote(s.label), Num(s.A), Num(s.Ay), Num(s.Az), Num(s.Iz), Num(s.Iy), Num(s.J)) + ");");
        L3(os, "listSect.Add(" + v + ");");
    }
    L3(os, "solver.setSections(listSect);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteThicknesses(std::ostream& os) const
{
    L3(os, "// define thickness");
    L3(os, "List<kvsThicknessCli> listThick = new List<kvsThicknessCli>();");
    for (const kyThick& t : m_pDoc->m_Thicknesses) {
        const std::string v = "thick" + Int(t.number);
        L3(os, "kvsThicknessCli " + v + " = new kvsThicknessCli();");
        L3(os, v + ".setId(" + Int(t.number) + ");");
        L3(os, v + ".setProperties(" + Args(Quote(t.label), Num(t.fThick)) + ");");
        L3(os, "listThick.Add(" + v + ");");
    }
    L3(os, "solver.setThicknesses(listThick);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteNodes(std::ostream& os) const
{
    L3(os, "// define nodes");
    L3(os, "List<kvsNodeCli> listNode = new List<kvsNodeCli>();");
    for (const kyNd& n : m_pDoc->m_Nodes) {
        const std::string v = "node" + Int(n.number);
        L3(os, "kvsNodeCli " + v + " = new kvsNodeCli();");
        L3(os, v + ".setId(" + Int(n.number) + ");");
        L3(os, v + ".setCoordinates(" + Args(Num(n.x), Num(n.y), Num(n.z)) + ");");
        L3(os, "listNode.Add(" + v + ");");
    }
    L3(os, "solver.setNodes(listNode);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteBeams(std::ostream& os) const
{
    L3(os, "// define beams");
    L3(os, "List<kvsBeamCli> listBeam = new List<kvsBeamCli>();");
    for (const kyBm& b : m_pDoc->m_Members) {
        const std::string v = "beam" + Int(b.number);
        L3(os, "kvsBeamCli " + v + " = new kvsBeamCli();");
        L3(os, v + ".setId(" + Int(b.number) + ");");
        L3(os, v + ".setNodes(" + Args(Int(b.node1), Int(b.node2)) + ");");
        L3(os, v + ".setProperties(" + Args(Int(b.mat), Int(b.sect), Num(b.angle)) + ");");
        if (b.nonlinear != 0)
            L3(os, v + ".setNonlinear(" + Int(b.nonlinear) + ");");
        if (b.inactive)
            L3(os, v + ".setInactive(true);");
        if (b.selfWeightExcluded)
            L3(os, v + ".setExcludeGravity(true);");
        L3(os, "listBeam.Add(" + v + ");");
    }
    L3(os, "solver.setBeams(listBeam);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteShell4s(std::ostream& os) const
{
    L3(os, "// define shells");
    L3(os, "List<kvsShell4Cli> listShell = new List<kvsShell4Cli>();");
    for (const kyShell4& s : m_pDoc->m_Shell4s) {
        const std::string v = "shell" + Int(s.number);
        L3(os, "kvsShell4Cli " + v + " = new kvsShell4Cli();");
        L3(os, v + ".setId(" + Int(s.number) + ");");
        L3(os, v + ".setNodes(" + Args(Int(s.node1), Int(s.node2), Int(s.node3), Int(s.node4)) + ");");
        L3(os, v + ".setProperties(" + Args(Int(s.mat), Int(s.thickness), Num(s.angle)) + ");");
        if (s.inactive)
            L3(os, v + ".setInactive(true);");
        if (s.selfWeightExcluded)
            L3(os, v + ".setExcludeGravity(true);");
        L3(os, "listShell.Add(" + v + ");");
    }
    L3(os, "solver.setShell4s(listShell);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteBricks(std::ostream& os) const
{
    L3(os, "// define bricks");
    L3(os, "List<kvsBrickCli> listBrick = new List<kvsBrickCli>();");
    for (const kyBrick& b : m_pDoc->m_Bricks) {
        const std::string v = "brick" + Int(b.number);
        L3(os, "kvsBrickCli " + v + " = new kvsBrickCli();");
        L3(os, v + ".setId(" + Int(b.number) + ");");
        L3(os, v + ".setNodes(" +
                   Args(Int(b.node1), Int(b.node2), Int(b.node3), Int(b.node4), Int(b.node5), Int(b.node6),
                        Int(b.node7), Int(b.node8)) +
                   ");");
        L3(os, v + ".setProperties(" + Int(b.mat) + ");");
        if (b.inactive)
            L3(os, v + ".setInactive(true);");
        if (b.selfWeightExcluded)
            L3(os, v + ".setExcludeGravity(true);");
        L3(os, "listBrick.Add(" + v + ");");
    }
    L3(os, "solver.setBricks(listBrick);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteSupports(std::ostream& os) const
{
    L3(os, "// define supports");
    L3(os, "// six DOFs, 1 for supported, 0 for free; forced settlements and rotations");
    L3(os, "List<kvsSupportCli> listSupport = new List<kvsSupportCli>();");
    for (const kySupt& s : m_pDoc->m_Supports) {
        const std::string v = "support" + Int(s.number);
        const double* d = s.displacement;
        L3(os, "kvsSupportCli " + v + " = new kvsSupportCli();");
        L3(os, v + ".setId(" + Int(s.number) + ");");
        L3(os, v + ".setSupportDOFs(" +
                   Args(Quote(s.dofFlags), Num(d[0]), Num(d[1]), Num(d[2]), Num(d[3]), Num(d[4]), Num(d[5])) + ");");
        L3(os, "listSupport.Add(" + v + ");");
    }
    L3(os, "solver.setSupports(listSupport);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteMultiDofConstraints(std::ostream& os) const
{
    L3(os, "// define multi-dof constraints");
    L3(os, "List<kvsMultiDofConstraintCli> listMultiDofConstraint = new List<kvsMultiDofConstraintCli>();");
    for (const kyMultiDofConstraint& c : m_pDoc->m_MultiDofConstraints) {
        const std::string v = "multiDofConstraint" + Int(c.number);
        L3(os, "kvsMultiDofConstraintCli " + v + " = new kvsMultiDofConstraintCli();");
        L3(os, v + ".setId(" + Int(c.number) + ");");
        L3(os, v + ".setProperties(" +
                   Args(Int(c.node1), Int(c.node2), "(int)" + Dof(c.dof1), "(int)" + Dof(c.dof2), Num(c.factor1),
                        Num(c.factor2)) +
                   ");");
        L3(os, "listMultiDofConstraint.Add(" + v + ");");
    }
    L3(os, "solver.setMultiDofConstraints(listMultiDofConstraint);");
    Empty(os);
}

bool CCalcyonCodeGenerator::SpringNamesByKind() const
{
    const CMainDoc& d = *m_pDoc;
    return (!d.m_NodalSprings.empty()) + (!d.m_LineSprings.empty()) + (!d.m_Shell4Springs.empty()) > 1;
}

void CCalcyonCodeGenerator::WriteNodalSprings(std::ostream& os) const
{
    const bool own = SpringNamesByKind();
    WriteSpringBlock(os,
                     {"// define nodal springs",
                      "// six DOFs flag: 0 for linear, 1 for compression only and 2 for tension only;  Kx, Ky, Kz, "
                      "Kox, Koy and Koz factors",
                      own ? "listNodalSpring" : "listSpring", own ? "nodalSpring" : "spring", "setNodalSprings"},
                     m_pDoc->m_NodalSprings);
}

namespace {
const char* const kLineSpringDofs = "// six DOFs flag: 0 for linear, 1 for compression only and 2 for tension only; "
                                    "Kx, Ky, Kz, Kox=0, Koy=0 and Koz=0 factors";
}

void CCalcyonCodeGenerator::WriteLineSprings(std::ostream& os) const
{
    const bool own = SpringNamesByKind();
    WriteSpringBlock(os,
                     {"// define line springs", kLineSpringDofs, own ? "listLineSpring" : "listSpring",
                      own ? "lineSpring" : "spring", "setLineSprings"},
                     m_pDoc->m_LineSprings);
}

void CCalcyonCodeGenerator::WriteSurfaceSprings(std::ostream& os) const
{
    const bool own = SpringNamesByKind();
    WriteSpringBlock(os,
                     {"// define surface springs", kLineSpringDofs, own ? "listSurfaceSpring" : "listSpring",
                      own ? "surfaceSpring" : "spring", "setSurfaceSprings"},
                     m_pDoc->m_Shell4Springs);
}

void CCalcyonCodeGenerator::WriteCoupledSprings(std::ostream& os) const
{
    L3(os, "// define coupled springs");
    L3(os, "// define coupled spring stiffness matrix (21 terms)");
    L3(os, "List<kvsCoupledSpringCli> listCoupledSpring = new List<kvsCoupledSpringCli>();");
    for (const kyCoupledSpring& s : m_pDoc->m_CoupledSprings) {
        const std::string n = Int(s.number), v = "coupled_spring" + n, k = "listK" + n;
        L3(os, "kvsCoupledSpringCli " + v + " = new kvsCoupledSpringCli();");
        L3(os, v + ".setId(" + n + ");");
        L3(os, "List<double> " + k + " = new List<double>();");
        for (double term : s.K)
            L3(os, k + ".Add(" + Num(term) + ");");
        L3(os, v + ".setStiffnessTerms(" + k + ");");
        L3(os, "listCoupledSpring.Add(" + v + ");");
    }
    L3(os, "solver.setCoupledSprings(listCoupledSpring);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteMomentReleases(std::ostream& os) const
{
    L3(os, "// define moment releases");
    L3(os, "// release flags at start and end of members. for example \"000001\" releases local z DOF");
    L3(os, "List<kvsReleaseCli> listRelease = new List<kvsReleaseCli>();");
    for (const kyRels& r : m_pDoc->m_Releases) {
        const std::string v = "release" + Int(r.number);
        L3(os, "kvsReleaseCli " + v + " = new kvsReleaseCli();");
        L3(os, v + ".setId(" + Int(r.number) + ");");
        L3(os, v + ".setReleaseDOFs(" + Args(Quote(r.end1_Flag), Quote(r.end2_Flag)) + ");");
        L3(os, "listRelease.Add(" + v + ");");
    }
    L3(os, "solver.setMomentReleases(listRelease);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteDiaphragms(std::ostream& os) const
{
    L3(os, "// define rigid diaphragms");
    L3(os, "double diaphgramStiffnessFactor = " + Num(m_pDoc->m_dDiaphragmFactor) + ";");
    L3(os,
       std::string("solver.setDiaphragmOptions(diaphgramStiffnessFactor, ") + Bool(m_pDoc->m_bRigidDiaphragms) + ");");
    Empty(os);
    L3(os, "List<kvsDiaphragmCli> listDiaphragm = new List<kvsDiaphragmCli>();");
    int i = 0;
    for (const kyDiaphragm& dg : m_pDoc->m_Diaphragms) {
        const std::string v = "diaphragm" + Int(++i);
        L3(os, "kvsDiaphragmCli " + v + " = new kvsDiaphragmCli();");
        L3(os, v + ".setId(" + Int(dg.number) + ");");
        L3(os, v + ".setProperties(" +
                   Args("(int)" + DiaphragmType(dg.type), Int(dg.node1), Int(dg.node2), Int(dg.node3), Int(dg.node4)) +
                   ");");
        L3(os, "listDiaphragm.Add(" + v + ");");
    }
    L3(os, "solver.setDiaphragms(listDiaphragm);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteLoadCases(std::ostream& os) const
{
    L3(os, "// define load cases");
    L3(os, "List<kvsLoadCaseCli> listLoadCase = new List<kvsLoadCaseCli>();");
    for (const kyLoadCase& c : m_pDoc->m_LoadCases) {
        const std::string v = "loadcase" + Int(c.number);
        L3(os, "kvsLoadCaseCli " + v + " = new kvsLoadCaseCli();");
        L3(os, v + ".setId(" + Int(c.number) + ");");
        L3(os, v + ".setLoadCase(" + Args(Quote(c.label), Quote(c.type), Bool(c.inReport)) + ");");
        L3(os, "listLoadCase.Add(" + v + ");");
    }
    L3(os, "solver.setLoadCases(listLoadCase);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteLoadCombinations(std::ostream& os) const
{
    L3(os, "// define load combinations");
    L3(os, "List<kvsLoadCombCli> listLoadComb = new List<kvsLoadCombCli>();");
    int i = 0;
    for (const kyLoadComb& c : m_pDoc->m_LoadCombs) {
        const std::string v = "loadcomb" + Int(++i);
        L3(os, "kvsLoadCombCli " + v + " = new kvsLoadCombCli();");
        L3(os, v + ".clearLoadCombItem();");
        L3(os, v + ".setLoadComb(" + Args(Quote(c.label), Bool(c.pDelta), Bool(c.inReport)) + ");");
        for (const kyLoadCombItem& item : c.items)
            L3(os, v + ".addLoadCombItem(" + Args(Quote(item.caseLabel), Num(item.factor)) + ");");
        L3(os, "listLoadComb.Add(" + v + ");");
    }
    L3(os, "solver.setLoadCombinations(listLoadComb);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteCaseLoads(std::ostream& os) const
{
    L3(os, "// define loads");
    L3(os, "// each case load represents all loads in each load case");
    L3(os, "// each case load includes nodal loads, point loads, line loads etc in this load case");
    L3(os, "List<kvsCaseLoadCli> listCaseLoad = new List<kvsCaseLoadCli>();");
    // One counter per kind over the whole method, so every variable name is declared once.
    int nodal = 0, point = 0, line = 0, memberThermal = 0, shellThermal = 0, brickThermal = 0, shell = 0, area = 0;
    int j = 0;
    for (const kyCaseLoad& cl : m_pDoc->m_CaseLoads) {
        const std::string c = "caseload" + Int(++j);
        Empty(os);
        L3(os, "kvsCaseLoadCli " + c + " = new kvsCaseLoadCli();");
        auto header = [&os, &c](bool any, const char* what) {
            if (!any)
                return;
            Empty(os);
            L3(os, std::string("// ") + what + " in " + c);
        };
        header(!cl.ndLoads.empty(), "nodal loads");
        for (const kyNdLoad& l : cl.ndLoads) {
            const std::string v = "nodalLoad" + Int(++nodal);
            L3(os, "kvsNodalLoadCli " + v + " = new kvsNodalLoadCli();");
            L3(os, v + ".setLoad(" + Args(Int(l.number), Num(l.value), "(int)" + Dof(l.direction)) + ");");
            L3(os, c + ".addNodalLoad(" + v + ");");
        }
        header(!cl.ptLoads.empty(), "point loads");
        for (const kyPtLoad& l : cl.ptLoads) {
            const std::string v = "pointLoad" + Int(++point);
            L3(os, "kvsPointLoadCli " + v + " = new kvsPointLoadCli();");
            L3(os, v + ".setLoad(" +
                       Args(Int(l.number), "(int)" + LoadSystem(l.coordinate_type), Num(l.value), Num(l.distance),
                            "(int)" + Dof(l.direction)) +
                       ");");
            L3(os, c + ".addPointLoad(" + v + ");");
        }
        header(!cl.lnLoads.empty(), "line loads");
        for (const kyLnLoad& l : cl.lnLoads) {
            const std::string v = "lineLoad" + Int(++line);
            L3(os, "kvsLineLoadCli " + v + " = new kvsLineLoadCli();");
            L3(os, v + ".setLoad(" +
                       Args(Int(l.number), "(int)" + LoadSystem(l.coordinate_type), Num(l.value1), Num(l.value2),
                            Num(l.distance1), Num(l.distance2), "(int)" + Dof(l.direction)) +
                       ");");
            L3(os, c + ".addLineLoad(" + v + ");");
        }
        struct Thermal {
            const std::vector<kyThermalLoad>& loads;
            const char* what;
            const char* stem;
            const char* adder;
            int& counter;
        };
        const Thermal thermals[] = {
            {cl.memberThermalLoads, "member thermal loads", "memberThermalLoad", "addMemberThermalLoad", memberThermal},
            {cl.shell4ThermalLoads, "shell4 thermal loads", "shellThermalLoad", "addShellThermalLoad", shellThermal},
            {cl.brickThermalLoads, "Brick thermal loads", "brickThermalLoad", "addBrickThermalLoad", brickThermal},
        };
        for (const Thermal& t : thermals) {
            header(!t.loads.empty(), t.what);
            for (const kyThermalLoad& l : t.loads) {
                const std::string v = t.stem + Int(++t.counter);
                L3(os, "kvsThermalLoadCli " + v + " = new kvsThermalLoadCli();");
                L3(os, v + ".setLoad(" + Args(Int(l.number), Num(l.temperature)) + ");");
                L3(os, c + "." + t.adder + "(" + v + ");");
            }
        }
        header(!cl.shell4Loads.empty(), "shell loads");
        for (const kyShellLoad& l : cl.shell4Loads) {
            const std::string v = "shellLoad" + Int(++shell);
            L3(os, "kvsShellLoadCli " + v + " = new kvsShellLoadCli();");
            L3(os, v + ".setLoad(" +
                       Args(Int(l.number), "(int)" + LoadSystem(l.coordinate_type), Num(l.value),
                            "(int)" + Dof(l.direction)) +
                       ");");
            L3(os, c + ".addShellLoad(" + v + ");");
        }
        header(!cl.areaLoads.empty(), "area loads");
        for (const kyAreaload& l : cl.areaLoads) {
            const std::string v = "areaLoad" + Int(++area);
            L3(os, "kvsAreaLoadCli " + v + " = new kvsAreaLoadCli();");
            L3(os, v + ".setNodes(" + Args(Int(l.node1), Int(l.node2), Int(l.node3), Int(l.node4)) + ");");
            L3(os, v + ".setLoad(" +
                       Args("(int)" + LoadSystem(l.coordinate_type), Num(l.value), "(int)" + Dof(l.direction),
                            "(int)" + AreaDistribution(l.distribution)) +
                       ");");
            L3(os, c + ".addAreaLoad(" + v + ");");
        }
        Empty(os);
        L3(os, "listCaseLoad.Add(" + c + ");");
    }
    Empty(os);
    L3(os, "solver.setCaseLoads(listCaseLoad);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteNodalMasses(std::ostream& os) const
{
    L3(os, "// define nodal masses");
    L3(os, "List<kvsNodalLoadCli> listMass = new List<kvsNodalLoadCli>();");
    int i = 0;
    for (const kyNdLoad& m : m_pDoc->m_Masses) {
        const std::string v = "nodalMass" + Int(++i);
        L3(os, "kvsNodalLoadCli " + v + " = new kvsNodalLoadCli();");
        L3(os, v + ".setLoad(" + Args(Int(m.number), Num(m.value), "(int)" + Dof(m.direction)) + ");");
        L3(os, "listMass.Add(" + v + ");");
    }
    L3(os, "solver.setNodalMasses(listMass);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteGravity(std::ostream& os) const
{
    const CMainDoc& d = *m_pDoc;
    if (d.m_bZVertical)
        L3(os, "solver.setUseZAsVerticalAxis(true);");
    if (d.m_dSelfWeightFactor == 0.0)
        return;
    L3(os, "// set gravity direction and scale");
    L3(os, "int gravityDirection = (int)" + Dof(d.m_nGravityAxis) + ";");
    L3(os, "solver.setGravityDirection(gravityDirection);");
    L3(os, "int gravityLoadCase = (int)" + Int(d.m_nSelfWeightCase) + ";");
    L3(os, "solver.setGravityLoadCase(gravityLoadCase);");
    L3(os, "double gravityFactor = " + Num(d.m_dSelfWeightFactor) + ";");
    L3(os, "solver.setGravityFactor(gravityFactor);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteAnalysisOptions(std::ostream& os) const
{
    const CMainDoc& d = *m_pDoc;
    L3(os, "// set analysis options");
    L3(os, std::string("bool bConsiderBeamShearDeformation = ") + Bool(d.m_bShearDeformation) + ";");
    L3(os, "int nMaximumPDeltaIterations = " + Int(d.m_nMaxIterations) + ";");
    L3(os, "double fPDeltaToleranceInPercentage = " + Num(d.m_dAxialTolerance) + ";");
    L3(os, "int nNumberOfSegmentsForBeamOutput = " + Int(d.m_nMemberSegments) + ";");
    L3(os, std::string("bool bUseThinPlate = ") + Bool(d.m_bKirchhoffPlate) + ";");
    L3(os, std::string("bool bUseCompatibleModes = ") + Bool(d.m_bIncompatibleModes) + ";");
    L3(os, "int nUseAverageStressMode = " + StressAveraging(d.m_nStressAveraging));
    Empty(os);
    L3(os, "solver.setAnalysisOptions(bConsiderBeamShearDeformation, nMaximumPDeltaIterations, "
           "fPDeltaToleranceInPercentage, nNumberOfSegmentsForBeamOutput, bUseThinPlate, bUseCompatibleModes, "
           "nUseAverageStressMode);");
    L3(os, "int solverType = (int)" + Solver(d.m_nSolver) + ";");
    L3(os, "solver.setSolver(solverType);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteFrequencyOptions(std::ostream& os) const
{
    const CMainDoc& d = *m_pDoc;
    L3(os, "// set frequency analysis options");
    L3(os, "int nEigenNumber = " + Int(d.m_nModes) + ";");
    L3(os, "double fEigenVlaueTolerance = " + Num(d.m_dEigenTolerance) + ";");
    L3(os, "int nMaximumSubspaceIterations = " + Int(d.m_nMaxSubspaceIterations) + ";");
    L3(os, "int nIterationVectors = " + Int(d.m_nIterationVectors) + ";");
    L3(os, std::string("bool bConvertLoadToMass = ") + Bool(d.m_bLoadsToMasses) + ";");
    L3(os, "int nGravityDirection = (int)" + Dof(d.m_nGravityAxis) + ";");
    L3(os, "int nLoadCombinationForMass = " + Int(d.m_nFrequencyComb) + ";");
    L3(os, "solver.setFrequencyAnalysisOptions(nEigenNumber, fEigenVlaueTolerance, nMaximumSubspaceIterations, "
           "nIterationVectors, bConvertLoadToMass, nGravityDirection, nLoadCombinationForMass);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteResponseSpectrumOptions(std::ostream& os) const
{
    const CMainDoc& d = *m_pDoc;
    L3(os, "// set response spectrum analysis options");
    L3(os, "List<kvsSpectrumCli> spectrumsXYZ = new List<kvsSpectrumCli>();");
    const char* const letters[] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k) {
        const kySpectrum& s = d.m_Spectra[static_cast<std::size_t>(k)];
        const std::string v = std::string("spectrum") + letters[k];
        L3(os, "kvsSpectrumCli " + v + " = new kvsSpectrumCli();");
        L3(os, v + ".bBuiltIn = " + Bool(s.generated) + ";");
        L3(os, v + ".szName = " + Quote(s.label) + ";");
        for (const kySpectrumDataPoint& p : s.points)
            L3(os, v + ".vData.Add(new kvsSpectrumDataPointCli(" + Args(Num(p.period), Num(p.acceleration)) + "));");
        L3(os, "spectrumsXYZ.Add(" + v + ");");
    }
    L3(os, "double fDampingRatio = " + Num(d.m_dDamping) + ";");
    L3(os, "int combinationMethod = (int)" + ModeCombination(d.m_nModalCombination) + ";");
    L3(os, "List<double> fSpectrumDirectionalFactorXYZ = new List<double>();");
    // The model's own factors: a spectrum run in Y or Z, or in several directions at once, is the one the
    // engineer set up.
    const auto& f = d.m_dDirectionFactor;
    const bool xOnly = f[1] == 0.0 && f[2] == 0.0;
    L3(os, "fSpectrumDirectionalFactorXYZ.Add(" + DoubleLiteral(f[0]) + ");" + (xOnly ? "// X direction only" : ""));
    L3(os, "fSpectrumDirectionalFactorXYZ.Add(" + DoubleLiteral(f[1]) + ");");
    L3(os, "fSpectrumDirectionalFactorXYZ.Add(" + DoubleLiteral(f[2]) + ");");
    L3(os, std::string("bool bUseDominantModeForSignage = ") + Bool(d.m_bDominantModeSign) + ";");
    L3(os, "solver.setResponseSpectrumAnalysisOptions(spectrumsXYZ, fDampingRatio, combinationMethod, "
           "fSpectrumDirectionalFactorXYZ, bUseDominantModeForSignage);");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteRunCalls(std::ostream& os) const
{
    auto group = [&os](const char* comment, const std::string& flag, const std::string& call, const char* what) {
        L3(os, comment);
        L3(os, "bool " + flag + " = solver." + call + ";");
        L3(os, "if (!" + flag + ")");
        L3(os, "{");
        L(os, 4, std::string("Console.WriteLine(\"Error running ") + what + "... \" + sInputFileName);");
        L(os, 4, "return;");
        L3(os, "}");
        Empty(os);
    };
    if (m_bIncludeStatic)
        group("// run static analysis", "bRunAnalysis", "runStaticAnalysis()", "static analysis");
    if (m_bIncludeFrequency || m_bIncludeResponseSpectrum)
        group("// run frequency analysis", "bRunFrequencyAnalysis", "runFrequencyAnalysis(false)",
              "frequency analysis");
    if (m_bIncludeResponseSpectrum) {
        group("// run spectrum analysis analysis", "bRunSpectrumAnalysis", "runResponseSpectrumAnalysis()",
              "spectrum analysis analysis");
        L3(os, "// new load combinations may be generated by response spectrum analysis");
        L3(os, "solver.getLoadCombinations(ref listLoadComb);");
        Empty(os);
    }
    if (m_bIncludeReport)
        group("// run report", "bRunReport", "runReport()", "report");
}

void CCalcyonCodeGenerator::WriteDisplacementListing(std::ostream& os) const
{
    ReactionListing r;
    r.header = "// list displacements for all load combinations";
    r.units = {"StringBuilder sTranslationalDisplacementUnit = new StringBuilder();",
               "StringBuilder sRotationalDisplacementUnit = new StringBuilder();"};
    r.gets = {"solver.getUnit(ref sTranslationalDisplacementUnit, (int)kvsUnitEnum.DISPLACEMENT_TRANS);",
              "solver.getUnit(ref sRotationalDisplacementUnit, (int)kvsUnitEnum.DISPLACEMENT_ROTATE);"};
    r.heading = "Console.WriteLine(\"Nodal Displacements.  Units: {0}, {1}\", sTranslationalDisplacementUnit, "
                "sRotationalDisplacementUnit);";
    r.combLoop = "for(int iComb = 0; iComb < listCombResult.Count; iComb++)";
    r.count = "int nDisps = listCombResult[iComb].m_listNdDisp.Count;";
    r.itemLoop = "for(int i = 0; i < nDisps; i++)";
    r.item = "kvsResult6ValCli disp = listCombResult[iComb].m_listNdDisp[i];";
    r.print = "Console.WriteLine(\"Node- {0}: \\t{1:f3}\\t{2:f3}\\t{3:f3}\\t{4:f3}\\t{5:f3}\\t{6:f3}\", "
              "disp.iId, " +
              SixValues("disp") + ");";
    WriteReactionListing(os, r);
}

void CCalcyonCodeGenerator::WriteSupportReactionListing(std::ostream& os) const
{
    ReactionListing r;
    r.header = "// list support reactions";
    ForceAndMomentUnits(r, "Support");
    r.heading = "Console.WriteLine(\"Support reactions. Units: {0}, {1}\", sSupportForceUnit, sSupportMomentUnit);";
    r.combLoop = "for (int iComb = 0; iComb < listCombResult.Count; iComb++)";
    r.count = "int nSupports = listCombResult[iComb].m_listSuptReact.Count;";
    r.itemLoop = "for (int i = 0; i < nSupports; i++)";
    r.item = "kvsResult6ValCli supportReaction = listCombResult[iComb].m_listSuptReact[i];";
    r.print = "Console.WriteLine(\"Support {0}: {1:f3}\\t{2:f3}\\t{3:f3}\\t{4:f3}\\t{5:f3}\\t{6:f3}\", "
              "supportReaction.iId, " +
              SixValues("supportReaction") + ");";
    WriteReactionListing(os, r);
}

void CCalcyonCodeGenerator::WriteMultiDofConstraintReactionListing(std::ostream& os) const
{
    ReactionListing r;
    r.header = "// list multi-dof constraint reactions";
    ForceAndMomentUnits(r, "MultiDofConstraint");
    r.heading = "Console.WriteLine(\"MultiDofConstraint reactions. Units: {0}, {1}\", sMultiDofConstraintForceUnit, "
                "sMultiDofConstraintMomentUnit);";
    r.combLoop = "for (int iComb = 0; iComb < listCombResult.Count; iComb++)";
    r.count = "int nMultiDofConstraints = listCombResult[iComb].m_listMultiDofConstraintForce.Count;";
    r.itemLoop = "for (int i = 0; i < nMultiDofConstraints; i++)";
    r.item = "kvsMultiDofConstraintForceCli multiDofConstraintReaction = "
             "listCombResult[iComb].m_listMultiDofConstraintForce[i];";
    r.print = "Console.WriteLine(\"MultiDofConstraint {0}: {1:f3}\\t{2:f3}\\t{3}\\t{4}\\t{5:f3}\\t{6:f3}\", "
              "multiDofConstraintReaction.iId, multiDofConstraintReaction.iNode1, multiDofConstraintReaction.iNode2, "
              "((kvsDofEnum)multiDofConstraintReaction.iDof1).ToString(), "
              "((kvsDofEnum)multiDofConstraintReaction.iDof2).ToString(), multiDofConstraintReaction.fVal1, "
              "multiDofConstraintReaction.fVal2);";
    WriteReactionListing(os, r);
}

namespace {

// A spring reaction listing: `word` prints, `var` names its unit variables, `list` is its result member.
void WriteSpringReactionListing(std::ostream& os, const std::string& word, const std::string& var,
                                const std::string& list, bool sixValues)
{
    const std::string force = "s" + var + "ForceUnit", moment = "s" + var + "MomentUnit";
    ReactionListing r;
    if (sixValues) {
        ForceAndMomentUnits(r, var);
    } else {
        r.units = {"StringBuilder " + force + " = new StringBuilder();"};
        r.gets = {"solver.getUnit(ref " + force + ", (int)kvsUnitEnum." +
                  (word == "Line" ? "FORCE_LINE" : "FORCE_SURFACE") + ");"};
    }
    std::string lower = word;
    lower[0] = static_cast<char>(lower[0] - 'A' + 'a');
    r.header = "// list " + lower + " spring reactions";
    r.heading = sixValues ? "Console.WriteLine(\"" + word + " Spring reactions. Units: {0}, {1}\", " + force + ", " +
                                moment + ");"
                          : "Console.WriteLine(\"" + word + " Spring reactions. Units: {0}\", " + force + ");";
    r.combLoop = "for (int iComb = 0; iComb < listCombResult.Count; iComb++)";
    r.count = "int nSprings = listCombResult[iComb]." + list + ".Count;";
    r.itemLoop = "for (int i = 0; i < nSprings; i++)";
    r.item = "kvsResult6ValCli springReaction = listCombResult[iComb]." + list + "[i];";
    r.print = sixValues
                  ? "Console.WriteLine(\"" + word +
                        " Spring {0}: {1:f3}\\t{2:f3}\\t{3:f3}\\t{4:f3}\\t{5:f3}\\t{6:f3}\", springReaction.iId, " +
                        SixValues("springReaction") + ");"
                  : "Console.WriteLine(\"" + word + " Spring {0}: {1:f3}\\t{2:f3}\\t{3:f3}\", springReaction.iId, " +
                        ThreeValues("springReaction") + ");";
    WriteReactionListing(os, r);
}

} // namespace

void CCalcyonCodeGenerator::WriteNodalSpringReactionListing(std::ostream& os) const
{
    WriteSpringReactionListing(os, "Nodal", "NodalSpring", "m_listSpringReact_Node", true);
}

void CCalcyonCodeGenerator::WriteCoupledSpringReactionListing(std::ostream& os) const
{
    WriteSpringReactionListing(os, "Coupled", "CoupledSpring", "m_listSpringReact_Coupled", true);
}

void CCalcyonCodeGenerator::WriteLineSpringReactionListing(std::ostream& os) const
{
    WriteSpringReactionListing(os, "Line", "LineSpring", "m_listSpringReact_Beam", false);
}

void CCalcyonCodeGenerator::WriteSurfaceSpringReactionListing(std::ostream& os) const
{
    WriteSpringReactionListing(os, "Surface", "SurfaceSpring", "m_listSpringReact_Shell4", false);
}

void CCalcyonCodeGenerator::WriteBeamEndForceListing(std::ostream& os) const
{
    L3(os, "// list internal forces and moments at beam ends for all load combinations");
    L3(os, "StringBuilder sForceUnit = new StringBuilder();");
    L3(os, "StringBuilder sMomentUnit = new StringBuilder();");
    L3(os, "solver.getUnit(ref sForceUnit, (int)kvsUnitEnum.FORCE);");
    L3(os, "solver.getUnit(ref sMomentUnit, (int)kvsUnitEnum.MOMENT);");
    L3(os, "Console.WriteLine(\"Beam End Forces and Moments. Units: {0}, {1}\", sForceUnit, sMomentUnit);");
    L3(os, "for (int iComb = 0; iComb < listCombResult.Count; iComb++)");
    L3(os, "{");
    L(os, 4, "Console.WriteLine(\"Load combination {0}, {1}\", iComb + 1, listLoadComb[iComb].szLabel);");
    L(os, 4, "int nBeams = listCombResult[iComb].m_listBmVMD.Count;");
    L(os, 4, "for(int i = 0; i < nBeams; i++)");
    L(os, 4, "{");
    L(os, 5, "kvsBeamVMDCli bmVMD = listCombResult[iComb].m_listBmVMD[i];");
    L(os, 5, "int[] iSeg = new int[2] { 0, (int)bmVMD.vmd.Count - 1 };");
    L(os, 5, "for(int k = 0; k < 2; k++)");
    L(os, 5, "{");
    L(os, 6, "kvsVMDCli vmd = bmVMD.vmd[iSeg[k]];");
    L(os, 6, "string sEnd = (k==0)? \"Start\" : \"End\";");
    L(os, 6,
      "Console.WriteLine(\"Beam {0}: {1}, \\t{2:f3}\\t{3:f3}\\t{4:f3}\\t{5:f3}\\t{6:f3}\\t{7:f3}\", bmVMD.iId, sEnd, "
      "vmd.fVMD[(int)kvsDofEnum.X], vmd.fVMD[(int)kvsDofEnum.Y], vmd.fVMD[(int)kvsDofEnum.Z], "
      "vmd.fVMD[(int)kvsDofEnum.OX], vmd.fVMD[(int)kvsDofEnum.OY], vmd.fVMD[(int)kvsDofEnum.OZ]);");
    L(os, 5, "}");
    L(os, 5, "Console.WriteLine();");
    L(os, 4, "}");
    L(os, 4, "Console.WriteLine();");
    L3(os, "}");
    Empty(os);
}

namespace {

// The body of the shell and brick listings after the element is fetched: centre, then each node.
void WriteElementPoints(std::ostream& os, const std::string& element, int nodes, const std::string& loop,
                        const std::string& line)
{
    L(os, 5, loop);
    L(os, 5, "{");
    L(os, 6, "string szNode = \"\";");
    L(os, 6, "if(k == 0)");
    L(os, 6, "{");
    L(os, 7, "szNode = \"Center\";");
    L(os, 6, "}");
    L(os, 6, "else");
    L(os, 6, "{");
    L(os, 7, "int iNode = " + element + ".iNode1;");
    for (int k = 2; k <= nodes; ++k) {
        L(os, 7, std::string(k == 2 ? "if" : "else if") + "(k == " + Int(k) + ")");
        L(os, 7, "{");
        L(os, 8, "iNode = " + element + ".iNode" + Int(k) + ";");
        L(os, 7, "}");
    }
    L(os, 7, "szNode = String.Format(\"Node-{0}\", iNode);");
    L(os, 6, "}");
    L(os, 6, line);
    L(os, 6, "Console.WriteLine(szLine);");
    L(os, 5, "}");
    L(os, 5, "Console.WriteLine();");
    L(os, 4, "}");
    L(os, 4, "Console.WriteLine();");
    L3(os, "}");
    Empty(os);
}

} // namespace

void CCalcyonCodeGenerator::WriteShellForceListing(std::ostream& os) const
{
    L3(os, "// list shell internal forces and moments for all load combinations");
    L3(os, "StringBuilder sLineForceUnit = new StringBuilder();");
    L3(os, "StringBuilder sLineMomentUnit = new StringBuilder();");
    L3(os, "solver.getUnit(ref sLineForceUnit, (int)kvsUnitEnum.FORCE_LINE);");
    L3(os, "solver.getUnit(ref sLineMomentUnit, (int)kvsUnitEnum.MOMENT_LINE);");
    L3(os, "Console.WriteLine(\"Plate Internal Moments Mxx, Myy, Mxy and Shears Vxx, Vyy, Membrane Forces Fxx, Fyy "
           "and Fxy. Units: {0}, {1}\", sLineForceUnit, sLineMomentUnit);");
    L3(os, "for(int iComb = 0; iComb < listCombResult.Count; iComb++)");
    L3(os, "{");
    L(os, 4, "Console.WriteLine(\"Load combination {0}, {1}\", iComb + 1, listLoadComb[iComb].szLabel);");
    L(os, 4, "int nShell4s = listCombResult[iComb].m_listShell4Stress.Count;");
    L(os, 4, "for(int i = 0; i < nShell4s; i++)");
    L(os, 4, "{");
    L(os, 5, "kvsShellStressCli stress = listCombResult[iComb].m_listShell4Stress[i];");
    L(os, 5, "kvsShell4Cli _shell4 = new kvsShell4Cli();");
    L(os, 5, "solver.getSingleShell4(ref _shell4, stress.iId);");
    WriteElementPoints(os, "_shell4", 4, "for(int k = 0; k < 5; k++)",
                       "string szLine = String.Format(\"Plate-{0}, {1}, {2:e3}, {3:e3}, {4:e3}, {5:e3}, {6:e3}, "
                       "{7:e3}, {8:e3}, {9:e3}\", _shell4.iId, szNode, stress.fStress_b[k][0], stress.fStress_b[k][1], "
                       "stress.fStress_b[k][2],stress.fStress_b[k][3], stress.fStress_b[k][4], stress.fStress_m[k][0], "
                       "stress.fStress_m[k][1], stress.fStress_m[k][2]);");
}

void CCalcyonCodeGenerator::WriteBrickStressListing(std::ostream& os) const
{
    L3(os, "// list brick stresses for all load combinations");
    L3(os, "StringBuilder sStressUnit = new StringBuilder();");
    L3(os, "solver.getUnit(ref sStressUnit, (int)kvsUnitEnum.STRESS);");
    L3(os, "Console.WriteLine(\"Brick Stresses Sx, Sy, Sz, Sxy, Syz, Sxz. Units: {0}\", sStressUnit);");
    L3(os, "for (int iComb = 0; iComb < listCombResult.Count; iComb++)");
    L3(os, "{");
    L(os, 4, "Console.WriteLine(\"Load combination {0}, {1}\", iComb + 1, listLoadComb[iComb].szLabel);");
    L(os, 4, "int nBricks = listCombResult[iComb].m_listBrickStress.Count;");
    L(os, 4, "for (int i = 0; i < nBricks; i++)");
    L(os, 4, "{");
    L(os, 5, "kvsBrickStressCli stress = listCombResult[iComb].m_listBrickStress[i];");
    L(os, 5, "kvsBrickCli _brick = new kvsBrickCli();");
    L(os, 5, "solver.getSingleBrick(ref _brick, stress.iId);");
    WriteElementPoints(os, "_brick", 8, "for (int k = 0; k < 9; k++)",
                       "string szLine = String.Format(\"Brick-{0}, {1}, {2:e3}, {3:e3}, {4:e3}, {5:e3}, {6:e3}, "
                       "{7:e3}\", _brick.iId, szNode, stress.fStress[k][0], stress.fStress[k][1], "
                       "stress.fStress[k][2], stress.fStress[k][3], stress.fStress[k][4], stress.fStress[k][5]);");
}

void CCalcyonCodeGenerator::WriteEigenResultListing(std::ostream& os) const
{
    L3(os, "// extract eigen results");
    L3(os, "List<kvsEigenResultCli> listEigenResult = new List<kvsEigenResultCli>();");
    L3(os, "solver.getEigenResults(ref listEigenResult);");
    L3(os, "Console.WriteLine(\"Units: Period [sec]; Frequency [cycle/sec]; Eigenvalue [(rad/sec)^2], Error "
           "Measure\");");
    L3(os, "for(int iMode = 0; iMode < listEigenResult.Count; iMode++)");
    L3(os, "{");
    L(os, 4, "kvsEigenResultCli eigen_result = listEigenResult[iMode];");
    L(os, 4, "string szLine = \"\";");
    L(os, 4, "const double gPi = 3.141592654;");
    L(os, 4,
      "szLine = String.Format(\"Mode- {0}, {1:e3}, {2:e3}, {3:e3}, {4:e3}\", iMode + 1, 2.0 * gPi / "
      "Math.Sqrt(eigen_result.m_fEigen), Math.Sqrt(eigen_result.m_fEigen) / (2.0 * gPi), eigen_result.m_fEigen, "
      "eigen_result.m_fErrorMeasure);");
    L(os, 4, "Console.WriteLine(szLine);");
    L3(os, "}");
    L3(os, "Console.WriteLine();");
    Empty(os);
}

void CCalcyonCodeGenerator::WriteResponseSpectrumResultListing(std::ostream& os) const
{
    L3(os, "// extract response spectrum results");
    L3(os, "List<kvsResponseSpectrumResultCli> listResponseSpectrumResult = new "
           "List<kvsResponseSpectrumResultCli>();");
    L3(os, "solver.getResponseSpectrumResults(ref listResponseSpectrumResult);");
    Empty(os);
    L3(os, "StringBuilder sModalTranslationalDisplacementUnit = new StringBuilder();");
    L3(os, "StringBuilder sModalRotationalDisplacementUnit = new StringBuilder();");
    L3(os, "solver.getUnit(ref sModalTranslationalDisplacementUnit, (int)kvsUnitEnum.DISPLACEMENT_TRANS);");
    L3(os, "solver.getUnit(ref sModalRotationalDisplacementUnit, (int)kvsUnitEnum.DISPLACEMENT_ROTATE);");
    L3(os, "StringBuilder sModalForceUnit = new StringBuilder();");
    L3(os, "StringBuilder sModalMomentUnit = new StringBuilder();");
    L3(os, "solver.getUnit(ref sModalForceUnit, (int)kvsUnitEnum.FORCE);");
    L3(os, "solver.getUnit(ref sModalMomentUnit, (int)kvsUnitEnum.MOMENT);");
    L3(os, "Console.WriteLine(\"Modal displacement units: {0}, {1}\", sModalTranslationalDisplacementUnit, "
           "sModalRotationalDisplacementUnit);");
    L3(os, "Console.WriteLine(\"Modal forces units: {0}, {1}\", sModalForceUnit, sModalMomentUnit);");
    L3(os, "Console.WriteLine(\"Units: Eigenvalue [(rad/sec)^2], Direction = 0 for X, 1 for Y and 2 for Z\");");
    L3(os, "Console.WriteLine();");
    L3(os, "for (int iMode = 0; iMode < listResponseSpectrumResult.Count; iMode++)");
    L3(os, "{");
    L(os, 4, "kvsResponseSpectrumResultCli response_result = listResponseSpectrumResult[iMode];");
    L(os, 4, "Console.WriteLine(\"mode \" + (iMode + 1) + \" Eigenvalue = \" + response_result.m_fEigen);");
    L(os, 4, "for(int iDof = 0; iDof < 3; iDof++)");
    L(os, 4, "{");
    L(os, 5, "string modalDirection = \"X\";");
    L(os, 5, "if (iDof == 1)");
    L(os, 5, "{");
    L(os, 6, "modalDirection = \"Y\";");
    L(os, 5, "}");
    L(os, 5, "else if (iDof == 2)");
    L(os, 5, "{");
    L(os, 6, "modalDirection = \"Z\";");
    L(os, 5, "}");
    L(os, 5,
      "Console.WriteLine(\"Participation in mode \" + (iMode + 1) + \", direction \" + modalDirection + \" = \" + "
      "response_result.m_fParticipation[iDof]);");
    L(os, 5, "Console.WriteLine(\"Modal displacements in direction - \" + modalDirection);");
    L(os, 5, "for(int j = 0; j < response_result.m_vModalDisplacement[iDof].Count; j++)");
    L(os, 5, "{");
    L(os, 6, "string szLine = \"\";");
    L(os, 6, "kvsResult6ValCli modalDisplacement6 = response_result.m_vModalDisplacement[iDof][j];");
    L(os, 6,
      "szLine = String.Format(\"node {0}, {1:e3}, {2:e3}, {3:e3}, {4:e3}, {5:e3}, {6:e3}\", modalDisplacement6.iId, "
      "modalDisplacement6.fVal[0], modalDisplacement6.fVal[1], modalDisplacement6.fVal[2], "
      "modalDisplacement6.fVal[3], modalDisplacement6.fVal[4], modalDisplacement6.fVal[5]);");
    L(os, 6, "Console.WriteLine(szLine);");
    L(os, 5, "}");
    Empty(os);
    L(os, 5, "Console.WriteLine(\"Inertia forces in direction - \" + modalDirection);");
    L(os, 5, "for (int j = 0; j < response_result.m_vInertialForce[iDof].Count; j++)");
    L(os, 5, "{");
    L(os, 6, "string szLine = \"\";");
    L(os, 6, "kvsResult6ValCli modalForce6 = response_result.m_vInertialForce[iDof][j];");
    L(os, 6,
      "szLine = String.Format(\"node {0}, {1:e3}, {2:e3}, {3:e3}, {4:e3}, {5:e3}, {6:e3}\", modalForce6.iId, "
      "modalForce6.fVal[0], modalForce6.fVal[1], modalForce6.fVal[2], modalForce6.fVal[3], modalForce6.fVal[4], "
      "modalForce6.fVal[5]);");
    L(os, 6, "Console.WriteLine(szLine);");
    L(os, 5, "}");
    L(os, 5, "Console.WriteLine();");
    L(os, 4, "}");
    L(os, 4, "Console.WriteLine();");
    L3(os, "}");
    Empty(os);
}
