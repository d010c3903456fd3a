/*
 * Builds the report from two constant tables, one of groups and one of sections, which say what
 * can be reported, under which condition and by which method. run_report drives it: it checks the
 * model, opens a temporary file, notes which kinds of results exist, writes the head, the linked
 * contents (HTML form) and the sections, then renames the file to its final name. The contents and
 * the body both ask chosen() about a section, so a link is written only for a section that
 * follows. The small writers share the open stream m_File and put text into it as given, so
 * callers pass text that is already escaped. A failed write shows up in the stream's state, tested
 * once at the end, while a failing section throws.
 */
#include "fem/report/CkyReport.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <system_error>

#include "fem/model/CkyStruct.h"
#include "fem/report/kvsReportText.h"
#include "tools/kvsConstants.h"
#include "tools/kvsHost.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"

namespace {

// Used for file trouble, which the user is told about at once; a failing check or section goes
// into m_strError instead and is left to the caller.
void say(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

} // namespace

CkyReport::CkyReport() = default;

// The suffix is appended, never exchanged for another: a path "work/frame" gives "work/frame.htm".
// Without a model the result is the bare ".htm".
std::string CkyReport::ReportFileName() const
{
    return m_pStruct ? m_pStruct->m_strPath + ".htm" : std::string(".htm");
}

bool CkyReport::open_file()
{
    // run_report ends by renaming over this name, so a name the model reports as a model file is
    // refused here, before anything is created or truncated.
    const std::string file = ReportFileName();
    if (m_pStruct && m_pStruct->CompanionIsModelFile(file))
        return false;
    // The temporary name lies in the same folder ("work/frame.htm.part"), so the final rename
    // stays within one directory and need not copy between file systems.
    m_strTempFile = file + ".part";
    // Both names are tested, because one is about to be truncated and the other replaced later.
    // The message names the report in either case, as that is the file the user knows.
    if (FileKindOf(file) == kyFileKind::Other || FileKindOf(m_strTempFile) == kyFileKind::Other) {
        say(kyFormat("Error opening file %s", file.c_str()) + kNotRegularFileNote);
        return false;
    }
    // Binary mode keeps each '\n' a single byte on every platform; trunc drops what an interrupted
    // run may have left under the temporary name.
    m_File.open(m_strTempFile, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!m_File.is_open()) {
        say(kyFormat("Error opening file %s", file.c_str()));
        return false;
    }
    return true;
}

// May be called repeatedly: run_report closes the file and its discard step closes it again. The
// test matters because closing a stream that is not open sets its fail bit, which run_report reads
// as a write error.
void CkyReport::close_file()
{
    if (m_File.is_open())
        m_File.close();
}

// Format indices run in blocks of six, each block giving 1 to 6 decimals: index 0 gives 1, index 5
// gives 6, and index 8, if the format table reaches that far, gives 8 % 6 + 1 = 3. A negative
// index is treated as 0.
int CkyReport::precision(int category) const
{
    const int k = std::clamp(m_pStruct->m_Unit.precision[category], 0, kNumberFormatCount - 1);
    return k % 6 + 1;
}

// Clamps exactly as precision() does, so both describe the same format: indices 0 to 5 are
// fixed-point, higher ones exponential. Change the two together.
char CkyReport::letter(int category) const
{
    const int k = std::clamp(m_pStruct->m_Unit.precision[category], 0, kNumberFormatCount - 1);
    return k < 6 ? 'f' : 'e';
}

// An index outside the table yields "?" and not the nearest label, since a neighbouring unit would
// make the printed numbers wrong without a sign. The label is escaped here, so callers can place
// it in markup directly.
std::string CkyReport::unit(int category) const
{
    const int u = m_pStruct->m_Unit.unitIndex[category];
    return kvsHtmlEscape(u >= 0 && u < kUnitCount ? UnitNames[u] : "?");
}

// A newline alone is not visible in HTML, so that form gets an empty paragraph as well.
void CkyReport::endline()
{
    if (html())
        m_File << "<p></p>";
    m_File << '\n';
}

void CkyReport::separator()
{
    endline();
}

// Writes the opening tag only; whoever calls it must write the closing one after the last row, as
// write_index does.
void CkyReport::set_table()
{
    m_File << "<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" style=\"border-collapse: collapse\" "
           << "bordercolor=\"#C0C0C0\" width=\"" << m_Report.nTableWidth << "\">" << '\n';
}

// The text is not escaped here, which lets callers pass markup but obliges them to escape model
// names first. A null or empty colour or alignment leaves the attribute out, so the style sheet
// decides. The width is ignored: column widths come from the heading cells of header_row.
void CkyReport::write_cell(std::string_view text, int /*width*/, const char* color, const char* align)
{
    m_File << "<td";
    if (align && *align)
        m_File << " align=\"" << align << "\"";
    if (color && *color)
        m_File << " bgcolor=\"" << color << "\"";
    m_File << ">" << text << "</td>" << '\n';
}

void CkyReport::write_row2(std::string_view text1, std::string_view text2, int width1, int width2, const char* color,
                           const char* align)
{
    m_File << "<tr>" << '\n';
    write_cell(text1, width1, color, align);
    write_cell(text2, width2, color, align);
    m_File << "</tr>" << '\n';
}

// The index links to "#" plus the anchor in kSections, so a section has to pass that same anchor
// here or its link leads nowhere.
void CkyReport::heading(const char* anchor, const char* text)
{
    m_File << "<h2> <a name=\"" << anchor << "\">" << text << "</a></h2>" << '\n';
}

// Widths are percentages of the table's width, and the browser applies them to the whole column;
// this is why data rows carry none.
void CkyReport::header_row(std::initializer_list<std::pair<const char*, int>> columns)
{
    m_File << "<tr>" << '\n';
    for (const auto& [text, width] : columns)
        m_File << "<th width=\"" << width << "%\" align=\"center\">" << text << "</th>" << '\n';
    m_File << "</tr>" << '\n';
}

// The 0 is the unused width. No alignment is given, so cells follow the row rule of the style
// sheet, which is right-aligned in the built-in one.
void CkyReport::data_row(std::initializer_list<std::string_view> cells, bool shaded)
{
    m_File << "<tr>" << '\n';
    for (std::string_view c : cells)
        write_cell(c, 0, shaded ? kvsReport::kShade : nullptr, nullptr);
    m_File << "</tr>" << '\n';
}

void CkyReport::pre_open()
{
    m_File << "<pre>" << '\n';
}

void CkyReport::pre_close()
{
    m_File << '\n' << '\n' << "</pre>" << '\n' << '\n';
}

// Needs m_pStruct, whose path decides where a style sheet is looked for. Leaves the body element
// open; run_report closes it after the sections.
void CkyReport::write_head()
{
    // The markup is HTML 4.01 Transitional (cell alignment and colour attributes), said so that a browser and
    // a checker read it by those rules.
    m_File << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
              "\"http://www.w3.org/TR/html4/loose.dtd\">"
           << '\n';
    m_File << "<html>" << '\n' << "<head>" << '\n';
    // The blank before the version depends on the version too, so an empty one does not leave two
    // blanks before "report".
    m_File << "<title> "
           << "Ostrel" << (m_strProgramVersion.empty() ? "" : " ") << m_strProgramVersion << " report"
           << "</title>" << '\n';
    // The stream writes bytes unconverted, so this declaration holds only as long as the texts put
    // into the report are UTF-8.
    m_File << "<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">" << '\n';
    // Only a folder named in the model path is searched; a bare name looks for no style sheet.
    const std::string& path = m_pStruct->m_strPath;
    // For "work/frame" the file tested is "work/report.css". The link written below is the bare
    // name, which the browser resolves against the report's own folder, and that is the same one.
    const std::size_t slash = path.find_last_of('/');
    const bool css = slash != std::string::npos && IsRegularFile(path.substr(0, slash) + "/report.css");
    if (css) {
        m_File << "<link rel=\"stylesheet\" type=\"text/css\" href=\""
               << "report.css"
               << "\" />" << '\n';
        // Written even beside an external sheet, because write_index relies on this class to start
        // the sections on a new page and a user's sheet need not define it.
        m_File << "<style type=\"text/css\">" << '\n'
               << "P.breakhere {page-break-before: always}" << '\n'
               << "</style>" << '\n';
    } else {
        for (const char* rule :
             {"<style type=\"text/css\">", "tr {font-size : 11}", "tr {text-align : right}", "p {font-size : 11}",
              "h1 {font-size : 16}", "h2 {font-size : 14}", "li {font-size : 11}", "pre {font-size : 11}",
              "P.breakhere {page-break-before: always}", "th {background-color : \"#66FFFF\"; text-align : right}",
              "a { text-decoration: none}", "a:link     {color:blue}", "a:visited  {color:purple}",
              "a:hover    {text-decoration: underline; color:black; background-color:yellow}",
              "a:active   {color:darkblue}", "</style>"})
            m_File << rule << '\n';
    }
    m_File << "</head>" << '\n' << "<body>" << '\n';
}

namespace {

// The groups of the contents index, each with the condition of its sections (results) and of its group line
// in the index.
struct kyGroupEntry {
    const char* text;
    // False puts the group under the input contents, true under the output contents.
    bool output;
    // Decides whether the group's sections may be written, while `indexed` decides whether its
    // line appears in the contents. They differ when results exist without elements: a solved
    // model with no bricks passes `results` but gets no empty "Bricks: " line.
    bool (*results)(const CkyReport&);
    bool (*indexed)(const CkyReport&);
};

bool always_r(const CkyReport&)
{
    return true;
}

bool static_results(const CkyReport& r)
{
    return r.m_bHasStaticResults;
}

// The spectrum sections have no flags of their own in kSections, so the one report option is
// tested here for the whole group.
bool spectrum_results(const CkyReport& r)
{
    return r.m_bHasSpectrumResults && r.m_Report.bResponseSpectrum;
}

// These values index kGroups, so both lists must keep the same order; a new group needs its entry
// at the same place in each.
enum { kGeneral, kGeometry, kLoads, kNodal, kMemberResults, kShellResults, kBrickResults, kEigen, kSpectrum };

const kyGroupEntry kGroups[] = {
    {"General: ", false, always_r, always_r},
    {"Geometry: ", false, always_r, always_r},
    {"Loads: ", false, always_r, always_r},
    {"Nodal: ", true, static_results,
     [](const CkyReport& r) { return r.m_bHasStaticResults && !r.m_pStruct->m_Nodes.empty(); }},
    {"Members: ", true, static_results,
     [](const CkyReport& r) { return r.m_bHasStaticResults && !r.m_pStruct->m_Members.empty(); }},
    {"Shells: ", true, static_results,
     [](const CkyReport& r) { return r.m_bHasStaticResults && !r.m_pStruct->m_Shell4s.empty(); }},
    {"Bricks: ", true, static_results,
     [](const CkyReport& r) { return r.m_bHasStaticResults && !r.m_pStruct->m_Bricks.empty(); }},
    {"Eigen Results: ", true, [](const CkyReport& r) { return r.m_bHasEigenResults; },
     [](const CkyReport& r) { return r.m_bHasEigenResults && (r.m_Report.bEigenvalues || r.m_Report.bEigenvectors); }},
    {"Response Spectrum Results: ", true, spectrum_results, spectrum_results},
};

// A section of the report: its group, its entry in the index (none for the second of two sections under
// one entry), its anchor, the flag that selects it (none: its group decides), the records it needs and what
// writes it.
struct kySectionEntry {
    int group;
    const char* indexText;
    const char* anchor;
    // A pointer to the member of kyReport holding the user's choice; nonzero selects the section.
    // Several entries may share one flag, as the three thermal load sections do.
    int kyReport::*flag;
    // Tested last in chosen(), so a section without records gets neither a heading nor a link even
    // when its flag is set.
    bool (*exists)(const CkyStruct&);
    // Each entry sets either this or writerAt. write_sections falls back to writerAt when this is
    // null, so an entry with neither would call through a null pointer.
    void (CkyReport::*writer)();
    void (CkyReport::*writerAt)(int) = nullptr;
    // Passed to writerAt only: the face for shell stresses, the direction for the spectrum tables.
    // One method thus serves several sections, each with its own anchor.
    int argument = 0;
};

bool always(const CkyStruct&)
{
    return true;
}

bool has_nodes(const CkyStruct& s)
{
    return !s.m_Nodes.empty();
}

bool has_members(const CkyStruct& s)
{
    return !s.m_Members.empty();
}

bool has_shells(const CkyStruct& s)
{
    return !s.m_Shell4s.empty();
}

bool has_bricks(const CkyStruct& s)
{
    return !s.m_Bricks.empty();
}

// The order of the rows is the order of the sections in the report and of the links within a
// group. A new section needs one row here to appear in both places; its anchor must be unique and
// equal to the one its writer passes on.
const kySectionEntry kSections[] = {
    {kGeneral, "General Info", "general_info", &kyReport::bGeneralInfo, always, &CkyReport::list_general_info},
    {kGeneral, "Units", "units", &kyReport::bUnits, always, &CkyReport::list_units},
    {kGeneral, "Materials", "materials", &kyReport::bMaterials, always, &CkyReport::list_materials},
    {kGeneral, "Sections", "sections", &kyReport::bSections, always, &CkyReport::list_sections},
    {kGeneral, "Shell Thicknesses", "thicknesses", &kyReport::bThicknesses, always, &CkyReport::list_thicknesses},
    {kGeneral, "Load Cases", "load_cases", &kyReport::bLoadCases, always, &CkyReport::list_load_cases},
    {kGeneral, "Load Combinations", "load_combinations", &kyReport::bLoadCombinations, always,
     &CkyReport::list_load_combinations},
    {kGeneral, "Miscellaneous", "miscellaneous", &kyReport::bMiscellaneous, always, &CkyReport::list_miscellaneous},
    {kGeometry, "Nodes", "nodes", &kyReport::bNodes, has_nodes, &CkyReport::list_nodes},
    {kGeometry, "Members", "beams", &kyReport::bMembers, has_members, &CkyReport::list_beams},
    {kGeometry, "Shells", "shell4s", &kyReport::bShells, has_shells, &CkyReport::list_shell4s},
    {kGeometry, "Bricks", "bricks", &kyReport::bBricks, has_bricks, &CkyReport::list_bricks},
    {kGeometry, "Supports", "supports", &kyReport::bSupports, [](const CkyStruct& s) { return !s.m_Supports.empty(); },
     &CkyReport::list_supports},
    {kGeometry, "Multi-DOF Constraints", "multi_dof_constraints", &kyReport::bMultiDofConstraints,
     [](const CkyStruct& s) { return !s.m_MultiDofConstraints.empty(); }, &CkyReport::list_multi_dof_constraints},
    {kGeometry, "Nodal Springs", "nodal_springs", &kyReport::bNodalSprings,
     [](const CkyStruct& s) { return !s.m_NodalSprings.empty(); }, &CkyReport::list_nodal_springs},
    {kGeometry, "Nodal Coupled Springs", "nodal_coupled_springs", &kyReport::bNodalCoupledSprings,
     [](const CkyStruct& s) { return !s.m_CoupledSprings.empty(); }, &CkyReport::list_nodal_coupled_springs},
    {kGeometry, "Line Springs", "beam_springs", &kyReport::bLineSprings,
     [](const CkyStruct& s) { return !s.m_LineSprings.empty(); }, &CkyReport::list_beam_springs},
    {kGeometry, "Shell4 Springs", "shell4_springs", &kyReport::bSurfaceSprings,
     [](const CkyStruct& s) { return !s.m_Shell4Springs.empty(); }, &CkyReport::list_shell4_springs},
    {kGeometry, "Moment Releases", "moment_releases", &kyReport::bMomentReleases,
     [](const CkyStruct& s) { return !s.m_Releases.empty(); }, &CkyReport::list_releases},
    {kGeometry, "Diaphragms", "diaphragms", &kyReport::bDiaphragms,
     [](const CkyStruct& s) { return !s.m_Diaphragms.empty(); }, &CkyReport::list_diaphragms},
    {kLoads, "Nodal Loads", "nodal_loads", &kyReport::bNodalLoads, has_nodes, &CkyReport::list_nodal_loads},
    {kLoads, "Point Loads", "beam_point_loads", &kyReport::bPointLoads, has_members, &CkyReport::list_beam_point_loads},
    {kLoads, "Line Loads", "beam_linear_loads", &kyReport::bLineLoads, has_members, &CkyReport::list_beam_linear_loads},
    {kLoads, "Member Thermal Loads", "beam_thermal_loads", &kyReport::bThermalLoads, has_members,
     &CkyReport::list_beam_thermal_loads},
    {kLoads, "Surface Loads", "shell4_surface_loads", &kyReport::bSurfaceLoads, has_shells,
     &CkyReport::list_shell4_surface_loads},
    {kLoads, "Shell4 Thermal Loads", "shell4_thermal_loads", &kyReport::bThermalLoads, has_shells,
     &CkyReport::list_shell4_thermal_loads},
    {kLoads, "Brick Thermal Loads", "brick_thermal_loads", &kyReport::bThermalLoads, has_bricks,
     &CkyReport::list_brick_thermal_loads},
    {kLoads, "Additional Nodal Masses", "additional_nodal_masses", &kyReport::bAdditionalMasses,
     [](const CkyStruct& s) { return !s.m_Masses.empty(); }, &CkyReport::list_additional_nodal_masses},
    {kLoads, "Area Loads", "area_loads", &kyReport::bAreaLoads, always, &CkyReport::list_area_loads},
    {kNodal, "Nodal Displacements", "nodal_displacements", &kyReport::bNodalDisplacements, has_nodes,
     &CkyReport::list_nodal_displacements},
    {kNodal, "Support Reactions", "support_reactions", &kyReport::bSupportReactions,
     [](const CkyStruct& s) { return !s.m_Supports.empty(); }, &CkyReport::list_support_reactions},
    {kNodal, "Multi-DOF Constraint Force/Moment Values", "multi_dof_constraint_forces",
     &kyReport::bMultiDofConstraintForces, [](const CkyStruct& s) { return !s.m_MultiDofConstraints.empty(); },
     &CkyReport::list_multi_dof_constraint_forces},
    {kNodal, "Nodal Spring Reactions", "nodal_spring_reactions", &kyReport::bNodalSpringReactions,
     [](const CkyStruct& s) { return !s.m_NodalSprings.empty(); }, &CkyReport::list_nodal_spring_reactions},
    {kNodal, "Nodal Coupled Spring Reactions", "nodal_coupled_spring_reactions",
     &kyReport::bNodalCoupledSpringReactions, [](const CkyStruct& s) { return !s.m_CoupledSprings.empty(); },
     &CkyReport::list_nodal_coupled_spring_reactions},
    {kMemberResults, "Member End Forces", "beam_end_forces_moments", &kyReport::bMemberEndForces, has_members,
     &CkyReport::list_beam_end_forces_moments},
    {kMemberResults, "Member Segmental Forces", "beam_segmental_forces_moments", &kyReport::bMemberSegmentalForces,
     has_members, &CkyReport::list_beam_segmental_forces_moments},
    {kMemberResults, "Member Segmental Deflections", "beam_segmental_deflections",
     &kyReport::bMemberSegmentalDeflections, has_members, &CkyReport::list_beam_segmental_deflections},
    {kMemberResults, "Line Spring Reactions", "beam_spring_reactions", &kyReport::bLineSpringReactions,
     [](const CkyStruct& s) { return !s.m_Members.empty() && !s.m_LineSprings.empty(); },
     &CkyReport::list_beam_spring_reactions},
    {kShellResults, "Shell Bending Forces and Moments", "shell4_bending_forces_moments", &kyReport::bShellBendingForces,
     has_shells, &CkyReport::list_shell4_bending_forces_moments},
    {kShellResults, "Shell Bending Principal Forces and Moments", "shell4_bending_principal_forces_moments",
     &kyReport::bShellBendingPrincipalForces, has_shells, &CkyReport::list_shell4_bending_principal_forces_moments},
    {kShellResults, "Shell Membrane Forces", "shell4_membrane_forces", &kyReport::bShellMembraneForces, has_shells,
     &CkyReport::list_shell4_membrane_forces},
    // Top and bottom faces under one entry, which leads to the top face; each face has an anchor of its own.
    {kShellResults, "Shell Stresses", "shell4_stresses", &kyReport::bShellStresses, has_shells, nullptr,
     &CkyReport::list_shell4_stresses, 0},
    {kShellResults, nullptr, "shell4_bottom_stresses", &kyReport::bShellStresses, has_shells, nullptr,
     &CkyReport::list_shell4_stresses, 1},
    {kShellResults, "Shell Principal Stresses", "shell4_principal_stresses", &kyReport::bShellPrincipalStresses,
     has_shells, &CkyReport::list_shell4_principal_stresses},
    {kShellResults, "Surface Spring Reactions", "shell4_spring_reactions", &kyReport::bSurfaceSpringReactions,
     [](const CkyStruct& s) { return !s.m_Shell4s.empty() && !s.m_Shell4Springs.empty(); },
     &CkyReport::list_shell4_spring_reactions},
    {kBrickResults, "Brick Stresses", "brick_stresses", &kyReport::bBrickStresses, has_bricks,
     &CkyReport::list_brick_stresses},
    {kBrickResults, "Brick Principal Stresses", "brick_principal_stresses", &kyReport::bBrickPrincipalStresses,
     has_bricks, &CkyReport::list_brick_principal_stresses},
    {kEigen, "Eigenvalues", "eigen_values", &kyReport::bEigenvalues, always, &CkyReport::list_eigen_values},
    {kEigen, "Eigenvectors", "eigen_vectors", &kyReport::bEigenvectors, always, &CkyReport::list_eigen_vectors},
    {kSpectrum, "Participation Factors", "participation_factors", nullptr, always,
     &CkyReport::list_participation_factors},
    {kSpectrum, "Modal Displacements (SX)", "modal_displacements_x", nullptr, always, nullptr,
     &CkyReport::list_modal_displacements, 0},
    {kSpectrum, "Modal Displacements (SY)", "modal_displacements_y", nullptr, always, nullptr,
     &CkyReport::list_modal_displacements, 1},
    {kSpectrum, "Modal Displacements (SZ)", "modal_displacements_z", nullptr, always, nullptr,
     &CkyReport::list_modal_displacements, 2},
    {kSpectrum, "Inertial Forces (SX)", "inertial_forces_x", nullptr, always, nullptr, &CkyReport::list_inertial_forces,
     0},
    {kSpectrum, "Inertial Forces (SY)", "inertial_forces_y", nullptr, always, nullptr, &CkyReport::list_inertial_forces,
     1},
    {kSpectrum, "Inertial Forces (SZ)", "inertial_forces_z", nullptr, always, nullptr, &CkyReport::list_inertial_forces,
     2},
};

// The single test behind both links and sections. The group is asked first, so result sections
// drop out before their flags are looked at when there is no solution. A null flag counts as
// selected: "Participation Factors" therefore depends on spectrum_results alone.
bool chosen(const CkyReport& r, const kySectionEntry& s)
{
    return kGroups[s.group].results(r) && (!s.flag || r.m_Report.*s.flag) && s.exists(*r.m_pStruct);
}

} // namespace

// Called for the HTML form only, after the result flags are set, since the group conditions read
// them.
void CkyReport::write_index()
{
    // The contents stand in the one cell of a framed table: a heading or list directly inside a table is no
    // HTML.
    set_table();
    m_File << "<tr><td align=\"left\">" << '\n';
    // Run once for the input groups and once for the output groups; each pass walks kGroups in
    // full and skips those of the other kind.
    auto groups = [this](bool output) {
        m_File << "<ul>";
        for (int g = 0; g < static_cast<int>(std::size(kGroups)); ++g) {
            if (kGroups[g].output != output || !kGroups[g].indexed(*this))
                continue;
            m_File << "<li>" << kGroups[g].text;
            // Rows are matched by group number, so a group's sections need not be adjacent in the
            // table. The null indexText test keeps the bottom face of the shell stresses out of
            // the list; the reader reaches it through the entry of the top face.
            for (const kySectionEntry& s : kSections)
                if (s.group == g && s.indexText && chosen(*this, s))
                    m_File << "[<a href=\"#" << s.anchor << "\">" << s.indexText << "</a>]" << '\n';
        }
        m_File << "</ul>"
               << "<p></p>" << '\n';
    };
    m_File << "<h1>"
           << "INPUT Contents"
           << "</h1>" << '\n';
    groups(false);
    // Without this test an unsolved model would show an output heading over an empty list.
    if (m_bHasStaticResults || m_bHasEigenResults) {
        m_File << "<h1>"
               << "OUTPUT Contents"
               << "</h1>" << '\n';
        groups(true);
    }
    // The paragraph carries the page-break class from write_head, so in print the first section
    // starts on a fresh page after the contents.
    m_File << "</td></tr>" << '\n' << "</table> " << '\n' << "<p class=\"breakhere\">" << '\n';
}

// Writers may throw; nothing is caught here, and run_report then drops the whole temporary file,
// so a partial report is not kept.
void CkyReport::write_sections()
{
    for (const kySectionEntry& s : kSections)
        if (chosen(*this, s)) {
            if (s.writer)
                (this->*s.writer)();
            else
                (this->*s.writerAt)(s.argument);
        }
}

// The order matters: the model is checked before a file is created, the result flags are set
// before the index or a section reads them, and the rename comes after the stream is closed and
// found good. Until that rename an earlier report stays in place.
bool CkyReport::run_report()
{
    // Both are cleared first so that LastError and DataDamaged speak of this run and not of the
    // previous one.
    m_strError.clear();
    m_bResultsUnreduced = false;
    if (!m_pStruct) {
        m_strError = "no model to report";
        return false;
    }
    // The check builds the diaphragm links, which refuse damaged diaphragm records by throwing.
    try {
        m_pStruct->CheckInputData(0, true);
    } catch (const std::exception& e) {
        m_strError = e.what();
        return false;
    }
    // m_strError stays empty on this path, so DataDamaged() is false and the caller does not take
    // a file problem for a damaged model.
    if (!open_file())
        return false;
    const std::string file = ReportFileName();
    // Closes before removing, because Windows does not delete a file that is still open. The
    // error_code form of remove does not throw, so a temporary file that cannot be deleted does
    // not hide the first failure.
    auto discard = [this] {
        close_file();
        std::error_code ec;
        std::filesystem::remove(m_strTempFile, ec);
    };
    m_bHasStaticResults = m_pStruct->HasStaticSolution();
    m_bHasEigenResults = m_pStruct->EigenSolution();
    m_bHasSpectrumResults = m_pStruct->ResponseSpectrumSolution();
    try {
        write_head();
        // The plain form has no contents, just an empty block in their place; it still stands
        // inside the same HTML head and body.
        if (html())
            write_index();
        else
            m_File << "<pre>"
                   << "</pre>";
        write_sections();
        m_File << "</body>" << '\n' << "</html>" << '\n';
    } catch (const std::exception& e) {
        m_strError = e.what();
        discard();
        return false;
    }
    // Pushes buffered text out so that the test below sees its errors. The fail bit stays set once
    // raised, so this one test covers every earlier write: a disk that filled up during the first
    // section is still noticed here.
    m_File.flush();
    const bool written = !m_File.fail();
    close_file();
    std::error_code ec;
    // Closing can fail as well, hence the second look at the stream. The rename replaces an
    // existing report in one step and reports trouble through ec instead of throwing.
    if (written && !m_File.fail())
        std::filesystem::rename(m_strTempFile, file, ec);
    // Covers a failed write, close or rename alike. The temporary file is removed and the user
    // told, with m_strError left empty because the model is not at fault.
    if (!written || m_File.fail() || ec) {
        discard();
        say(kyFormat("Error writing file %s", file.c_str()));
        return false;
    }
    return true;
}
