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

void say(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

} // namespace

CkyReport::CkyReport() = default;

std::string CkyReport::ReportFileName() const
{
    return m_pStruct ? m_pStruct->m_strPath + ".htm" : std::string(".htm");
}

bool CkyReport::open_file()
{
    const std::string file = ReportFileName();
    if (m_pStruct && m_pStruct->CompanionIsModelFile(file))
        return false;
    m_strTempFile = file + ".part";
    if (FileKindOf(file) == kyFileKind::Other || FileKindOf(m_strTempFile) == kyFileKind::Other) {
        say(kyFormat("Error opening file %s", file.c_str()) + kNotRegularFileNote);
        return false;
    }
    m_File.open(m_strTempFile, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!m_File.is_open()) {
        say(kyFormat("Error opening file %s", file.c_str()));
        return false;
    }
    return true;
}

void CkyReport::close_file()
{
    if (m_File.is_open())
        m_File.close();
}

int CkyReport::precision(int category) const
{
    const int k = std::clamp(m_pStruct->m_Unit.precision[category], 0, kNumberFormatCount - 1);
    return k % 6 + 1;
}

char CkyReport::letter(int category) const
{
    const int k = std::clamp(m_pStruct->m_Unit.precision[category], 0, kNumberFormatCount - 1);
    return k < 6 ? 'f' : 'e';
}

std::string CkyReport::unit(int category) const
{
    const int u = m_pStruct->m_Unit.unitIndex[category];
    return kvsHtmlEscape(u >= 0 && u < kUnitCount ? UnitNames[u] : "?");
}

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

void CkyReport::set_table()
{
    m_File << "<table border=\"1\" cellpadding=\"0\" cellspacing=\"0\" style=\"border-collapse: collapse\" "
           << "bordercolor=\"#C0C0C0\" width=\"" << m_Report.nTableWidth << "\">" << '\n';
}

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

void CkyReport::heading(const char* anchor, const char* text)
{
    m_File << "<h2> <a name=\"" << anchor << "\">" << text << "</a></h2>" << '\n';
}

void CkyReport::header_row(std::initializer_list<std::pair<const char*, int>> columns)
{
    m_File << "<tr>" << '\n';
    for (const auto& [text, width] : columns)
        m_File << "<th width=\"" << width << "%\" align=\"center\">" << text << "</th>" << '\n';
    m_File << "</tr>" << '\n';
}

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

void CkyReport::write_head()
{
    m_File << "<html>" << '\n' << "<head>" << '\n';
    m_File << "<title> "
           << "Ostrel"
           << " (Build "
           << "1800.0"
           << ")"
           << " report"
           << "</title>" << '\n';
    m_File << "<meta http-equiv=Content-Type content=\"text/html; charset=utf-8\">" << '\n';
    // Only a folder named in the model path is searched; a bare name looks for no style sheet.
    const std::string& path = m_pStruct->m_strPath;
    const std::size_t slash = path.find_last_of('/');
    const bool css = slash != std::string::npos && IsRegularFile(path.substr(0, slash) + "/report.css");
    if (css) {
        m_File << "<link rel=\"stylesheet\" type=\"text/css\" href=\""
               << "report.css"
               << "\" />" << '\n';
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

// A section of the report: where it stands in the index, its anchor and heading, when it is written and
// what writes it. Sections this version does not write yet have no writer.
struct kySectionEntry {
    int group; // 0 General, 1 Geometry, 2 Loads
    const char* indexText;
    const char* anchor;
    int kyReport::*flag;
    bool (*exists)(const CkyStruct&);
    void (CkyReport::*writer)();
};

bool always(const CkyStruct&)
{
    return true;
}

const kySectionEntry kInputSections[] = {
    {0, "General Info", "general_info", &kyReport::bGeneralInfo, always, &CkyReport::list_general_info},
    {0, "Units", "units", &kyReport::bUnits, always, &CkyReport::list_units},
    {0, "Materials", "materials", &kyReport::bMaterials, always, &CkyReport::list_materials},
    {0, "Sections", "sections", &kyReport::bSections, always, &CkyReport::list_sections},
    {0, "Shell Thicknesses", "thicknesses", &kyReport::bThicknesses, always, &CkyReport::list_thicknesses},
    {0, "Load Cases", "load_cases", &kyReport::bLoadCases, always, &CkyReport::list_load_cases},
    {0, "Load Combinations", "load_combinations", &kyReport::bLoadCombinations, always,
     &CkyReport::list_load_combinations},
    {0, "Miscellaneous", "miscellaneous", &kyReport::bMiscellaneous, always, &CkyReport::list_miscellaneous},
    {1, "Nodes", "nodes", &kyReport::bNodes, [](const CkyStruct& s) { return !s.m_Nodes.empty(); },
     &CkyReport::list_nodes},
    {1, "Members", "beams", &kyReport::bMembers, [](const CkyStruct& s) { return !s.m_Members.empty(); },
     &CkyReport::list_beams},
    {1, "Shells", "shell4s", &kyReport::bShells, [](const CkyStruct& s) { return !s.m_Shell4s.empty(); },
     &CkyReport::list_shell4s},
    {1, "Bricks", "bricks", &kyReport::bBricks, [](const CkyStruct& s) { return !s.m_Bricks.empty(); },
     &CkyReport::list_bricks},
    {1, "Supports", "supports", &kyReport::bSupports, [](const CkyStruct& s) { return !s.m_Supports.empty(); },
     &CkyReport::list_supports},
    {1, "Multi-DOF Constraints", "multi_dof_constraints", &kyReport::bMultiDofConstraints,
     [](const CkyStruct& s) { return !s.m_MultiDofConstraints.empty(); }, &CkyReport::list_multi_dof_constraints},
    {1, "Nodal Springs", "nodal_springs", &kyReport::bNodalSprings,
     [](const CkyStruct& s) { return !s.m_NodalSprings.empty(); }, &CkyReport::list_nodal_springs},
    {1, "Nodal Coupled Springs", "nodal_coupled_springs", &kyReport::bNodalCoupledSprings,
     [](const CkyStruct& s) { return !s.m_CoupledSprings.empty(); }, &CkyReport::list_nodal_coupled_springs},
    {1, "Line Springs", "beam_springs", &kyReport::bLineSprings,
     [](const CkyStruct& s) { return !s.m_LineSprings.empty(); }, &CkyReport::list_beam_springs},
    {1, "Shell4 Springs", "shell4_springs", &kyReport::bSurfaceSprings,
     [](const CkyStruct& s) { return !s.m_Shell4Springs.empty(); }, &CkyReport::list_shell4_springs},
    {1, "Moment Releases", "moment_releases", &kyReport::bMomentReleases,
     [](const CkyStruct& s) { return !s.m_Releases.empty(); }, &CkyReport::list_releases},
    {1, "Diaphragms", "diaphragms", &kyReport::bDiaphragms, [](const CkyStruct& s) { return !s.m_Diaphragms.empty(); },
     &CkyReport::list_diaphragms},
    {2, "Nodal Loads", "nodal_loads", &kyReport::bNodalLoads, [](const CkyStruct& s) { return !s.m_Nodes.empty(); },
     &CkyReport::list_nodal_loads},
    {2, "Point Loads", "beam_point_loads", &kyReport::bPointLoads,
     [](const CkyStruct& s) { return !s.m_Members.empty(); }, &CkyReport::list_beam_point_loads},
    {2, "Line Loads", "beam_linear_loads", &kyReport::bLineLoads,
     [](const CkyStruct& s) { return !s.m_Members.empty(); }, &CkyReport::list_beam_linear_loads},
    {2, "Member Thermal Loads", "beam_thermal_loads", &kyReport::bThermalLoads,
     [](const CkyStruct& s) { return !s.m_Members.empty(); }, &CkyReport::list_beam_thermal_loads},
    {2, "Surface Loads", "shell4_surface_loads", &kyReport::bSurfaceLoads,
     [](const CkyStruct& s) { return !s.m_Shell4s.empty(); }, &CkyReport::list_shell4_surface_loads},
    {2, "Shell4 Thermal Loads", "shell4_thermal_loads", &kyReport::bThermalLoads,
     [](const CkyStruct& s) { return !s.m_Shell4s.empty(); }, &CkyReport::list_shell4_thermal_loads},
    {2, "Brick Thermal Loads", "brick_thermal_loads", &kyReport::bThermalLoads,
     [](const CkyStruct& s) { return !s.m_Bricks.empty(); }, &CkyReport::list_brick_thermal_loads},
    {2, "Additional Nodal Masses", "additional_nodal_masses", &kyReport::bAdditionalMasses,
     [](const CkyStruct& s) { return !s.m_Masses.empty(); }, &CkyReport::list_additional_nodal_masses},
    {2, "Area Loads", "area_loads", &kyReport::bAreaLoads, always, &CkyReport::list_area_loads},
};

} // namespace

std::vector<std::string> CkyReport::UnwrittenSections() const
{
    std::vector<std::string> out;
    if (!m_pStruct)
        return out;
    const CkyStruct& st = *m_pStruct;
    const bool results = st.HasStaticSolution() || st.EigenSolution() || st.ResponseSpectrumSolution();
    if (results) {
        bool any = false;
        // The flags from "Nodal Displacements" on select result sections.
        for (int i = 27; i < kyReport::kFlagCount; ++i)
            any = any || m_Report.*kyReport::flagFields[i];
        if (any)
            out.push_back("analysis results");
    }
    return out;
}

void CkyReport::write_index()
{
    set_table();
    m_File << "<h1>"
           << "INPUT Contents"
           << "</h1>" << '\n'
           << "<ul>";
    const char* groups[] = {"General: ", "Geometry: ", "Loads: "};
    for (int g = 0; g < 3; ++g) {
        m_File << "<li>" << groups[g];
        for (const kySectionEntry& s : kInputSections)
            if (s.group == g && m_Report.*s.flag && s.exists(*m_pStruct))
                m_File << "[<a href=\"#" << s.anchor << "\">" << s.indexText << "</a>]" << '\n';
    }
    m_File << "</ul>"
           << "<p></p>" << '\n';
    m_File << "</table> " << '\n' << "<p class=\"breakhere\">" << '\n';
}

void CkyReport::write_sections()
{
    for (const kySectionEntry& s : kInputSections)
        if (m_Report.*s.flag && s.exists(*m_pStruct))
            (this->*s.writer)();
}

bool CkyReport::run_report()
{
    m_strError.clear();
    if (!m_pStruct) {
        m_strError = "no model to report";
        return false;
    }
    m_pStruct->CheckInputData(0, true);
    if (!open_file())
        return false;
    const std::string file = ReportFileName();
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
        if (html())
            write_index();
        else
            m_File << "<pre>"
                   << "</pre>";
        write_sections();
        m_File << "</font>" << '\n' << "</body>" << '\n' << "</html>" << '\n';
    } catch (const std::exception& e) {
        m_strError = e.what();
        discard();
        return false;
    }
    m_File.flush();
    const bool written = !m_File.fail();
    close_file();
    std::error_code ec;
    if (written && !m_File.fail())
        std::filesystem::rename(m_strTempFile, file, ec);
    if (!written || m_File.fail() || ec) {
        discard();
        say(kyFormat("Error writing file %s", file.c_str()));
        return false;
    }
    return true;
}
