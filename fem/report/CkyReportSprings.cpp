// The report's elastic supports and connections: springs, coupled springs, releases and diaphragms.
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "fem/report/CkyReport.h"
#include "fem/report/kvsReportText.h"
#include "tools/kyUnit.h"

using namespace kvsReport;

namespace {

// A flag string may be shorter than the index asked for; a missing character counts as '0', so
// reading index 5 of "101" gives '0' and stays inside the string.
char flag_at(const std::string& flags, std::size_t i)
{
    return i < flags.size() ? flags[i] : '0';
}

// The type indexes the table directly, so the range test has to come first; a number outside 0 to
// 3 is shown as "Invalid".
const char* diaphragm_type(int type)
{
    static const char* const names[] = {"Generic", "XZ Plane", "YZ Plane", "XY Plane"};
    return type >= 0 && type < 4 ? names[type] : "Invalid";
}

} // namespace

// Lays out the 21 terms of the symmetric 6 by 6 stiffness in seven lines of three, each closed by
// its unit. The HTML and text forms differ only in the separator between the lines.
std::string CkyReport::get_coupled_string_values(const kyCoupledSpring& spring, bool htmlForm) const
{
    const std::string separator = htmlForm ? ";</br>" : ";\n";
    // Eleven blanks equal the width of the "%10d " that list_nodal_coupled_springs() prints in
    // front of the first line, so the later lines start under it.
    const std::string indent(11, ' ');
    // Terms that couple a translation with a rotation get a unit put together from force and
    // rotation; their decimals and notation come from the force category.
    const std::string coupling = unit(UC_FORCE) + "/" + unit(UC_ROTATIONAL_DISPLACEMENT);
    struct Line {
        const char* names[3];
        bool semicolon;
        int category;
        std::string unitText;
    };
    // Each entry gives the names, whether a semicolon precedes the unit, the category that sets
    // the number format, and the unit as printed. Its position has to match the row of the same
    // index in the table of terms below.
    const Line lines[7] = {
        {{"Kx_Kx", "Kx_Ky", "Kx_Kz"}, true, UC_NODAL_TRANSLATIONAL_SPRING, unit(UC_NODAL_TRANSLATIONAL_SPRING)},
        {{"Ky_Ky", "Ky_Kz", "Kz_Kz"}, false, UC_NODAL_TRANSLATIONAL_SPRING, unit(UC_NODAL_TRANSLATIONAL_SPRING)},
        {{"Kx_Kox", "Kx_Koy", "Kx_Koz"}, false, UC_FORCE, coupling},
        {{"Ky_Kox", "Ky_Koy", "Ky_Koz"}, false, UC_FORCE, coupling},
        {{"Kz_Kox", "Kz_Koy", "Kz_Koz"}, false, UC_FORCE, coupling},
        {{"Kox_Kox", "Kox_Koy", "Kox_Koz"}, true, UC_FORCE, unit(UC_NODAL_ROTATIONAL_SPRING)},
        {{"Koy_Koy", "Koy_Koz", "Koz_Koz"}, false, UC_FORCE, unit(UC_NODAL_ROTATIONAL_SPRING)},
    };
    // Where each line's three terms stand in the upper triangle, row by row.
    static const int terms[7][3] = {{0, 1, 2},    {6, 7, 11},   {3, 4, 5},   {8, 9, 10},
                                    {12, 13, 14}, {15, 16, 17}, {18, 19, 20}};
    std::string out;
    for (int i = 0; i < 7; ++i) {
        const Line& l = lines[i];
        // Builds a format in two steps: "%%" leaves a single "%", then precision and letter are
        // filled in. Precision 3 and letter 'f' give "%.3f", which the three terms of the line
        // share.
        const std::string conv = kyFormat("%%.%d%c", precision(l.category), letter(l.category));
        std::string text;
        for (int j = 0; j < 3; ++j) {
            text += j == 0 ? " " : "  ";
            text += std::string(l.names[j]) + " = " + kyFormat(conv.c_str(), spring.K[terms[i][j]]);
            if (j < 2)
                text += ";";
        }
        text += (l.semicolon ? "; (" : " (") + l.unitText + ")";
        // The separator and indent go in front of each line but the first, so the result neither
        // starts nor ends with a line break.
        out += i == 0 ? text : separator + indent + text;
    }
    return out;
}

// Lists each spring under the number of its node, with the translational and rotational
// stiffnesses formatted by their own unit categories.
void CkyReport::list_nodal_springs()
{
    const CkyStruct& s = *m_pStruct;
    heading("nodal_springs", "Nodal Springs");
    const std::string units = "Units: Kx, Ky, Kz [" + unit(UC_NODAL_TRANSLATIONAL_SPRING) + "]; Kox, Koy, Koz [" +
                              unit(UC_NODAL_ROTATIONAL_SPRING) + "]";
    const int pt = precision(UC_NODAL_TRANSLATIONAL_SPRING), pr = precision(UC_NODAL_ROTATIONAL_SPRING);
    const bool h = html();
    if (h) {
        m_File << "<p>" << units << "</p>";
        set_table();
        header_row(
            {{"Node", 12}, {"Flag", 12}, {"Kx", 12}, {"Ky", 12}, {"Kz", 13}, {"Kox", 13}, {"Koy", 13}, {"Koz", 13}});
    } else {
        pre_open();
        m_File << units << '\n' << '\n';
        m_File << "    Node     Flag           Kx           Ky           Kz          Kox          Koy          Koz"
               << '\n'
               << "-------- -------- ------------ ------------ ------------ ------------ ------------ ------------"
               << '\n';
    }
    const char t = letter(UC_NODAL_TRANSLATIONAL_SPRING), r = letter(UC_NODAL_ROTATIONAL_SPRING);
    // row_format() resolves the template once for the whole table: with the letter 'f', "%%12.*%c"
    // becomes "%12.*f". The star remains, so the precision still has to be passed in front of each
    // value. The letters must be given in column order.
    const std::string fmt =
        row_format("%%8d %%8s %%12.*%c %%12.*%c %%12.*%c %%12.*%c %%12.*%c %%12.*%c", {t, t, t, r, r, r});
    int row = 0;
    for (const kySpring& sp : s.m_NodalSprings) {
        kyNd nd;
        FindRecordById(nd, s.m_Nodes, sp.number, true);
        // A spring has no selection of its own here; it follows the status of the node it stands
        // on.
        if (m_Report.bSelectedOnly && !selected(nd.status))
            continue;
        // K[0] to K[2] are the translational terms and K[3] to K[5] the rotational ones, the same
        // split as the letters of the format and the precisions pt and pr.
        const double* K = sp.K;
        if (h)
            data_row({kyFormat("%d", sp.number), esc(sp.dofFlags), kyFormat("%.*f", pt, K[0]),
                      kyFormat("%.*f", pt, K[1]), kyFormat("%.*f", pt, K[2]), kyFormat("%.*f", pr, K[3]),
                      kyFormat("%.*f", pr, K[4]), kyFormat("%.*f", pr, K[5])},
                     row++ % 2 == 1);
        else
            m_File << kyFormat(fmt.c_str(), sp.number, field(sp.dofFlags, 8).c_str(), pt, K[0], pt, K[1], pt, K[2], pr,
                               K[3], pr, K[4], pr, K[5])
                   << '\n';
    }
    if (h)
        m_File << "</table> " << '\n';
    else
        pre_close();
}

// Each node takes one table row, whose second cell holds the whole block of seven lines. In text
// the block follows the node number, and its later lines carry their own indent.
void CkyReport::list_nodal_coupled_springs()
{
    const CkyStruct& s = *m_pStruct;
    heading("nodal_coupled_springs", "Nodal Coupled Springs");
    const bool h = html();
    if (h) {
        set_table();
        header_row({{"Node", 10}, {"Values", 90}});
    } else {
        pre_open();
        m_File << "      Node                                                                             Values"
               << '\n'
               << "----------- ---------------------------------------------------------------------------------"
               << '\n';
    }
    int row = 0;
    for (const kyCoupledSpring& sp : s.m_CoupledSprings) {
        kyNd nd;
        FindRecordById(nd, s.m_Nodes, sp.number, true);
        if (m_Report.bSelectedOnly && !selected(nd.status))
            continue;
        // The block is passed on without escaping because its HTML form contains line-break markup
        // that must reach the file unchanged.
        if (h)
            data_row({kyFormat("%d", sp.number), get_coupled_string_values(sp, true)}, row++ % 2 == 1);
        else
            m_File << kyFormat("%10d ", sp.number) << get_coupled_string_values(sp, false) << '\n';
    }
    if (h)
        m_File << "</table> " << '\n';
    else
        pre_close();
}

// A spring record carries the number of its member or shell, so the flag decides in which list
// that number is looked up. The spring tables and the spring reaction tables both use this for
// "selected only", and thus agree on which elements they show.
int CkyReport::spring_element_status(bool lineSprings, int number) const
{
    const CkyStruct& s = *m_pStruct;
    if (lineSprings) {
        kyBm m;
        GetRecordById(m, s.m_Members, number);
        return m.status;
    }
    kyShell4 e;
    FindRecordById(e, s.m_Shell4s, number, true);
    return e.status;
}

// Serves line and surface springs alike. Only three translational stiffnesses are listed, all in
// one unit category, so a single precision and letter do for the whole row.
void CkyReport::list_element_springs(bool lineSprings)
{
    const CkyStruct& s = *m_pStruct;
    const int category = lineSprings ? UC_LINE_TRANSLATIONAL_SPRING : UC_SURFACE_TRANSLATIONAL_SPRING;
    if (lineSprings)
        heading("beam_springs", "Line Springs");
    else
        heading("shell4_springs", "Surface Springs");
    const std::string units = "Units: Kx, Ky, Kz [" + unit(category) + "]";
    const int p = precision(category);
    const bool h = html();
    if (h) {
        m_File << "<p>" << units << "</p>";
        set_table();
        header_row({{lineSprings ? "Member" : "Shell", 20}, {"Flag", 20}, {"Kx", 20}, {"Ky", 20}, {"Kz", 20}});
    } else {
        pre_open();
        m_File << units << '\n' << '\n';
        m_File << (lineSprings ? "  Member" : "   Shell") << "     Flag           Kx           Ky           Kz" << '\n'
               << "-------- -------- ------------ ------------ ------------" << '\n';
    }
    const char l = letter(category);
    // With the letter 'e' each value field becomes "%12.*e", and the precision p is passed before
    // each value.
    const std::string fmt = row_format("%%8d %%8s %%12.*%c %%12.*%c %%12.*%c", {l, l, l});
    int row = 0;
    for (const kySpring& sp : lineSprings ? s.m_LineSprings : s.m_Shell4Springs) {
        if (m_Report.bSelectedOnly && !selected(spring_element_status(lineSprings, sp.number)))
            continue;
        if (h)
            data_row({kyFormat("%d", sp.number), esc(sp.dofFlags), kyFormat("%.*f", p, sp.K[0]),
                      kyFormat("%.*f", p, sp.K[1]), kyFormat("%.*f", p, sp.K[2])},
                     row++ % 2 == 1);
        else
            m_File << kyFormat(fmt.c_str(), sp.number, field(sp.dofFlags, 8).c_str(), p, sp.K[0], p, sp.K[1], p,
                               sp.K[2])
                   << '\n';
    }
    if (h)
        m_File << "</table> " << '\n';
    else
        pre_close();
}

void CkyReport::list_beam_springs()
{
    list_element_springs(true);
}

void CkyReport::list_shell4_springs()
{
    list_element_springs(false);
}

// Shows the rotational releases at both ends of each member, the columns running from oz back to
// ox. The indices 5, 4 and 3 are the places of oz, oy and ox in the flag strings: "000011" at the
// start gives 1 for oz, 1 for oy and 0 for ox.
void CkyReport::list_releases()
{
    const CkyStruct& s = *m_pStruct;
    heading("moment_releases", "Moment Releases");
    const bool h = html();
    if (h) {
        set_table();
        header_row({{"Member ID", 16},
                    {"Begin oz", 14},
                    {"End oz", 14},
                    {"Begin oy", 14},
                    {"End oy", 14},
                    {"Begin ox", 14},
                    {"End ox", 14}});
    } else {
        pre_open();
        m_File << "  Member     Start oz      End oz      Start oy       End oy     Start ox       End ox" << '\n'
               << "-------- ------------ ------------ ------------ ------------ ------------ ------------" << '\n';
    }
    int row = 0;
    for (const kyRels& r : s.m_Releases) {
        kyBm m;
        GetRecordById(m, s.m_Members, r.number);
        // A release is shown or left out with its member, whose status is looked up by the
        // release's number.
        if (m_Report.bSelectedOnly && !selected(m.status))
            continue;
        // Only the record's own release characters reach the file, and only as "0" or "1" would be read.
        auto c = [&r](bool start, std::size_t i) {
            // A string that is too short yields '0' through flag_at(), whereas a character other
            // than '0' or '1' is shown as '?'.
            const char ch = flag_at(start ? r.end1_Flag : r.end2_Flag, i);
            return ch == '1' ? '1' : ch == '0' ? '0' : '?';
        };
        if (h)
            data_row({kyFormat("%d", r.number), std::string(1, c(true, 5)), std::string(1, c(false, 5)),
                      std::string(1, c(true, 4)), std::string(1, c(false, 4)), std::string(1, c(true, 3)),
                      std::string(1, c(false, 3))},
                     row++ % 2 == 1);
        else
            m_File << kyFormat("%8d %12c %12c %12c %12c %12c %12c", r.number, c(true, 5), c(false, 5), c(true, 4),
                               c(false, 4), c(true, 3), c(false, 3))
                   << '\n';
    }
    if (h)
        m_File << "</table> " << '\n';
    else
        pre_close();
}

// Lists every diaphragm of the model: unlike the other tables of this group, it doesn't consult
// the "selected only" option. The four node numbers are printed as stored, without a lookup.
void CkyReport::list_diaphragms()
{
    const CkyStruct& s = *m_pStruct;
    heading("diaphragms", "Diaphragms");
    const bool h = html();
    if (h) {
        set_table();
        header_row({{"Type", 20}, {"Node-1", 20}, {"Node-2", 20}, {"Node-3", 20}, {"Node-4", 20}});
    } else {
        pre_open();
        m_File << "        Type       Node-1       Node-2       Node-3       Node-4" << '\n'
               << "------------ ------------ ------------ ------------ ------------" << '\n';
    }
    int row = 0;
    for (const kyDiaphragm& d : s.m_Diaphragms) {
        if (h)
            data_row({diaphragm_type(d.type), kyFormat("%d", d.node1), kyFormat("%d", d.node2), kyFormat("%d", d.node3),
                      kyFormat("%d", d.node4)},
                     row++ % 2 == 1);
        else
            m_File << kyFormat("%12s %12d %12d %12d %12d", diaphragm_type(d.type), d.node1, d.node2, d.node3, d.node4)
                   << '\n';
    }
    if (h)
        m_File << "</table> " << '\n';
    else
        pre_close();
}
