// Writes the C# program that rebuilds the open model through the Calcyon solver library's .NET interface, runs
// the chosen analyses and prints their results: the model's base path + ".cs", lines ended by CR LF, indented by
// tabs, numbers as "%.10g" prints them. The model is only read.
#pragma once

#include <iosfwd>
#include <string>

class CMainDoc;

// [A-Za-z_][A-Za-z0-9_]* and no reserved keyword of C#; the dotted form is such names joined by single dots.
bool IsCSharpIdentifier(const std::string& name);
bool IsDottedCSharpIdentifier(const std::string& name);
// A C# regular string literal, quotes included, holding the UTF-8 text: quotes, backslashes and control
// characters escaped, everything outside ASCII as \u escapes (invalid bytes as "?"), so the file stays ASCII
// and no model text can end the literal.
std::string CSharpStringLiteral(const std::string& text);

class CCalcyonCodeGenerator {
public:
    CCalcyonCodeGenerator(CMainDoc* doc, int bStatic, int bFrequency, int bSpectrum, int bReport,
                          std::string strNamespace, std::string strClassName);

    // Writes the file and says so, or says why nothing was written: a unit system other than the four
    // standard ones, a name that is no C# identifier, a file that cannot be opened or written. The file is
    // replaced only by a complete, closed new one.
    void Generate();
    // The text of the file, without any check.
    void Write(std::ostream& os) const;
    std::string OutputPath() const;
    // Why Generate would refuse before writing; empty when it would not.
    std::string Refusal() const;

    CMainDoc* m_pDoc;
    int m_bIncludeStatic, m_bIncludeFrequency, m_bIncludeResponseSpectrum, m_bIncludeReport;
    std::string m_strNamespace;
    std::string m_strClassName;

private:
    void WriteHead(std::ostream& os) const;
    void WriteUnits(std::ostream& os) const;
    void WriteMaterials(std::ostream& os) const;
    void WriteSections(std::ostream& os) const;
    void WriteThicknesses(std::ostream& os) const;
    void WriteNodes(std::ostream& os) const;
    void WriteBeams(std::ostream& os) const;
    void WriteShell4s(std::ostream& os) const;
    void WriteBricks(std::ostream& os) const;
    void WriteSupports(std::ostream& os) const;
    void WriteMultiDofConstraints(std::ostream& os) const;
    void WriteNodalSprings(std::ostream& os) const;
    void WriteCoupledSprings(std::ostream& os) const;
    void WriteLineSprings(std::ostream& os) const;
    void WriteSurfaceSprings(std::ostream& os) const;
    void WriteMomentReleases(std::ostream& os) const;
    void WriteDiaphragms(std::ostream& os) const;
    void WriteLoadCases(std::ostream& os) const;
    void WriteLoadCombinations(std::ostream& os) const;
    void WriteCaseLoads(std::ostream& os) const;
    void WriteNodalMasses(std::ostream& os) const;
    void WriteGravity(std::ostream& os) const;
    void WriteAnalysisOptions(std::ostream& os) const;
    void WriteFrequencyOptions(std::ostream& os) const;
    void WriteResponseSpectrumOptions(std::ostream& os) const;
    void WriteRunCalls(std::ostream& os) const;
    void WriteDisplacementListing(std::ostream& os) const;
    void WriteSupportReactionListing(std::ostream& os) const;
    void WriteMultiDofConstraintReactionListing(std::ostream& os) const;
    void WriteNodalSpringReactionListing(std::ostream& os) const;
    void WriteCoupledSpringReactionListing(std::ostream& os) const;
    void WriteLineSpringReactionListing(std::ostream& os) const;
    void WriteSurfaceSpringReactionListing(std::ostream& os) const;
    void WriteBeamEndForceListing(std::ostream& os) const;
    void WriteShellForceListing(std::ostream& os) const;
    void WriteBrickStressListing(std::ostream& os) const;
    void WriteEigenResultListing(std::ostream& os) const;
    void WriteResponseSpectrumResultListing(std::ostream& os) const;
    // More than one of the nodal, line and surface spring kinds: each block then names its list and objects
    // after its kind, so no name is declared twice.
    bool SpringNamesByKind() const;
};
