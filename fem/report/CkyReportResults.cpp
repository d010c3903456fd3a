// The report's static results at the nodes, springs and members, one table per reported load combination.
#include <string>
#include <utility>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "fem/report/CkyReport.h"
#include "fem/report/kvsReportText.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kyUnit.h"

using namespace kvsReport;

// The unit category decides both the notation and the number of decimals. A letter other than 'e'
// falls to fixed notation, and the precision travels through the ".*" of the format. With
// precision 3, 12.34567 becomes "12.346" in fixed and "1.235e+01" in exponent form.
std::string CkyReport::number(int category, double value) const
{
    return kyFormat(letter(category) == 'e' ? "%.*e" : "%.*f", precision(category), value);
}

// Passes the value through round_off with the model's m_dRoundOff before number() formats it.
// Tables that must show the raw result call number() directly instead.
std::string CkyReport::rounded(int category, double value) const
{
    return number(category, round_off(value, m_pStruct->m_dRoundOff));
}

// In text form this leaves a "pre" block open, so each call needs a matching result_end() once the
// tables are written. In HTML the units stand in a paragraph of their own and nothing stays open.
void CkyReport::result_heading(const char* anchor, const char* title, const std::string& units)
{
    heading(anchor, title);
    if (html())
        m_File << "<p>" << units << "</p>";
    else
        m_File << "<pre>" << '\n' << units << '\n' << '\n';
}

// Closes the "pre" block that result_heading() opened; HTML has no such block, hence the early
// return. The flag adds one more blank line in front of the closing tag and takes the same value
// the section gave to comb_blocks().
void CkyReport::result_end(bool lineAfterBlocks)
{
    if (html())
        return;
    if (lineAfterBlocks)
        m_File << '\n';
    m_File << "</pre>" << '\n' << '\n';
}

// HTML builds its header cells from the layout's columns, while text prints the layout's
// ready-made header and dash strings. A change to a column's width or gap therefore has to be made
// by hand in those strings too, or the text columns no longer stand under their titles.
void CkyReport::table_open(const kyReportLayout& layout)
{
    if (html()) {
        set_table();
        m_File << "<tr>" << '\n';
        for (const kyReportColumn& c : layout.columns)
            m_File << "<th width=\"" << c.percent << "%\" align=\"center\">" << c.heading << "</th>" << '\n';
        m_File << "</tr>" << '\n';
    } else {
        m_File << layout.header << '\n' << layout.dashes << '\n';
    }
}

// Only HTML has an element to close; a text table simply ends after its last row.
void CkyReport::table_close()
{
    if (html())
        m_File << "</table> " << '\n';
}

// Writes one record and advances the caller's row counter, which drives the shading: row 0 is
// plain, row 1 shaded, row 2 plain. lineEnd matters to text only, where false leaves the line open
// for the caller to finish.
void CkyReport::result_row(const kyReportLayout& layout, const std::vector<std::string>& cells, int& row, bool lineEnd)
{
    if (html()) {
        const char* shade = row % 2 == 1 ? kShade : nullptr;
        m_File << "<tr>" << '\n';
        // Runs over the columns and not the cells, so a record with too few cells still fills its
        // table row with empty ones.
        for (std::size_t i = 0; i < layout.columns.size(); ++i)
            write_cell(i < cells.size() ? std::string_view(cells[i]) : std::string_view(), 0, shade, nullptr);
        m_File << "</tr>" << '\n';
    } else {
        // Text stops at the shorter of cells and columns, so a short record leaves no trailing
        // blanks. The gap precedes each column but the first. Since pad() never cuts, a cell wider
        // than its column pushes the rest of the line to the right.
        for (std::size_t i = 0; i < cells.size() && i < layout.columns.size(); ++i) {
            const kyReportColumn& c = layout.columns[i];
            if (i > 0)
                m_File << std::string(static_cast<std::size_t>(c.gap), ' ');
            m_File << pad(cells[i], static_cast<std::size_t>(c.width), false);
        }
        if (lineEnd)
            m_File << '\n';
    }
    // Counted in both forms, so that callers may rely on the counter whatever the output.
    ++row;
}

// HTML only: the caller chooses the shade and must advance the row counter itself, because this
// method doesn't see it.
void CkyReport::blank_row(const kyReportLayout& layout, bool shaded)
{
    m_File << "<tr>" << '\n';
    for (std::size_t i = 0; i < layout.columns.size(); ++i)
        write_cell({}, 0, shaded ? kShade : nullptr, nullptr);
    m_File << "</tr>" << '\n';
}

// Walks results and load combinations in step, paired by index, and stops at the shorter list. For
// each reported combination it writes the title, opens the table, lets the callback write the rows
// and closes the table. The callback runs before this method returns, so it may capture the
// caller's locals by reference.
void CkyReport::comb_blocks(const kyReportLayout& layout, bool lineAfterBlocks,
                            const std::function<void(const kyCombResult&, int&)>& rows)
{
    const CkyStruct& s = *m_pStruct;
    for (std::size_t i = 0; i < s.m_CombResults.size() && i < s.m_LoadCombs.size(); ++i) {
        if (!s.m_LoadCombs[i].inReport)
            continue;
        // Numbered by position among all combinations, so the skipped ones leave gaps.
        const std::string title =
            kyFormat("Load Combination %d: ", static_cast<int>(i + 1)) + esc(s.m_LoadCombs[i].label);
        if (html())
            m_File << "<p>" << '\n';
        m_File << title << '\n';
        table_open(layout);
        // Starts again at zero for each combination, so every table begins with an unshaded row.
        int row = 0;
        rows(s.m_CombResults[i], row);
        table_close();
        // In text a blank line parts one block from the next; callers whose rows already end with
        // a blank line pass false.
        if (!html() && lineAfterBlocks)
            m_File << '\n';
    }
}

// Formats records of six values, of which the first three belong to unit category c1 and the last
// three to c2, for instance forces and then moments. The node is looked up only for its selection
// status; the printed number comes from the record.
void CkyReport::six_value_rows(const kyReportLayout& layout, const std::vector<kyResult6Val>& records, int c1, int c2,
                               bool round, int& row)
{
    const CkyStruct& s = *m_pStruct;
    for (const kyResult6Val& r : records) {
        kyNd nd;
        FindRecordById(nd, s.m_Nodes, r.number, true);
        if (m_Report.bSelectedOnly && !selected(nd.status))
            continue;
        std::vector<std::string> cells{kyFormat("%d", r.number)};
        for (int k = 0; k < 6; ++k) {
            const int c = k < 3 ? c1 : c2;
            // With round set, the value goes through the model's round-off before it is formatted.
            cells.push_back(round ? rounded(c, r.values[k]) : number(c, r.values[k]));
        }
        result_row(layout, cells, row);
    }
}

// The seven widths add up to 100 percent (five of 14 and two of 15). The text widths, 8 for the
// node and 12 for each value, match the dash string, and the caller's header has to follow the
// same grid.
kyReportLayout CkyReport::six_value_layout(const char* const (&names)[7], const char* header)
{
    return {{{names[0], 14, 8},
             {names[1], 14, 12},
             {names[2], 14, 12},
             {names[3], 14, 12},
             {names[4], 14, 12},
             {names[5], 15, 12},
             {names[6], 15, 12}},
            header,
            "-------- ------------ ------------ ------------ ------------ ------------ ------------"};
}

// The common body of the nodal sections. The pointer to member picks which list of a kyCombResult
// is printed, so a new section of six values per node needs only its titles, units and list.
void CkyReport::nodal_result_section(const char* anchor, const char* title, const std::string& units,
                                     std::vector<kyResult6Val> kyCombResult::*list, const char* const (&names)[7],
                                     const char* header, int c1, int c2, bool round)
{
    result_heading(anchor, title, units);
    const kyReportLayout layout = six_value_layout(names, header);
    comb_blocks(layout, true,
                [&](const kyCombResult& r, int& row) { six_value_rows(layout, r.*list, c1, c2, round, row); });
    result_end(true);
}

// The one nodal section here that asks for rounding; the reaction sections pass false and show the
// values as calculated.
void CkyReport::list_nodal_displacements()
{
    nodal_result_section("nodal_displacements", "Nodal Displacements",
                         "Units: Displacements Dx, Dy, Dz [" + unit(UC_TRANSLATIONAL_DISPLACEMENT) + "]; " +
                             "Dox, Doy, Doz [" + unit(UC_ROTATIONAL_DISPLACEMENT) + "]",
                         &kyCombResult::displacements, kDisplacementNames, kDisplacementHeader,
                         UC_TRANSLATIONAL_DISPLACEMENT, UC_ROTATIONAL_DISPLACEMENT, true);
}

// Uses the force category for the first three values and the moment category for the last three,
// in the order of the names.
void CkyReport::list_support_reactions()
{
    static const char* const names[7] = {"Node", "Rx", "Ry", "Rz", "Rox", "Roy", "Roz"};
    nodal_result_section("support_reactions", "Support Reactions",
                         "Units: Force Reactions Rx, Ry, Rz [" + unit(UC_FORCE) + "]; " +
                             "Moment Reactions Rox, Roy, Roz [" + unit(UC_MOMENT) + "]",
                         &kyCombResult::reactions, names,
                         "    Node           Rx           Ry           Rz          Rox          Roy          Roz",
                         UC_FORCE, UC_MOMENT, false);
}

namespace {

// Shared by the plain and the coupled spring reactions, so a change of titles shows in both
// sections. The header string repeats these names for text output and must be kept equal to them.
const char* const kSpringNames[7] = {"Node", "SRx", "SRy", "SRz", "SRox", "SRoy", "SRoz"};
const char* const kSpringHeader =
    "    Node          SRx          SRy          SRz         SRox         SRoy         SRoz";

} // namespace

void CkyReport::list_nodal_spring_reactions()
{
    nodal_result_section("nodal_spring_reactions", "Nodal Spring Reactions",
                         "Units: Spring Force Reactions SRx, SRy, SRz [" + unit(UC_FORCE) + "]; " +
                             "Spring Moment SRox, SRoy, SRoz [" + unit(UC_MOMENT) + "]",
                         &kyCombResult::nodalSpringReactions, kSpringNames, kSpringHeader, UC_FORCE, UC_MOMENT, false);
}

void CkyReport::list_nodal_coupled_spring_reactions()
{
    nodal_result_section("nodal_coupled_spring_reactions", "Nodal Coupled Spring Reactions",
                         "Units: Spring Force Reactions SRx, SRy, SRz [" + unit(UC_FORCE) + "]; " +
                             "Spring Moment SRox, SRoy, SRoz [" + unit(UC_MOMENT) + "]",
                         &kyCombResult::coupledSpringReactions, kSpringNames, kSpringHeader, UC_FORCE, UC_MOMENT,
                         false);
}

// Has a layout of its own because each record ties two degrees of freedom, each with its own node,
// name and value.
void CkyReport::list_multi_dof_constraint_forces()
{
    const CkyStruct& s = *m_pStruct;
    result_heading("multi_dof_constraint_forces", "Multi-DOF Constraint Force/Moment Values",
                   "Units: Constraint Forces [" + unit(UC_FORCE) + "]; " + "Constraint Moments [" + unit(UC_MOMENT) +
                       "]");
    const kyReportLayout layout{
        {{"Id", 13, 10},
         {"Node-1", 14, 12},
         {"DOF-1", 14, 12},
         {"Value-1", 14, 12},
         {"Node-2", 14, 12},
         {"DOF-2", 14, 12},
         {"Value-2", 14, 12}},
        "        Id       Node-1        DOF-1      Value-1       Node-2        DOF-2      Value-2",
        "---------- ------------ ------------ ------------ ------------ ------------ ------------"};
    comb_blocks(layout, true, [&](const kyCombResult& r, int& row) {
        for (const kyMultiDofConstraintForce& f : r.constraintForces) {
            kyNd n1, n2;
            FindRecordById(n1, s.m_Nodes, f.node1, true);
            FindRecordById(n2, s.m_Nodes, f.node2, true);
            // Under "selected only" one selected end is enough: the record is dropped only if
            // neither of its nodes is selected.
            if (m_Report.bSelectedOnly && !selected(n1.status) && !selected(n2.status))
                continue;
            // The two values are printed with four significant digits and not with a unit
            // category's precision: 1234.56 shows as "1235" and 12345.6 as "1.235e+04".
            result_row(layout,
                       {kyFormat("%d", f.number), kyFormat("%d", f.node1), dof_name(f.dof1), kyFormat("%.4g", f.value1),
                        kyFormat("%d", f.node2), dof_name(f.dof2), kyFormat("%.4g", f.value2)},
                       row);
        }
    });
    result_end(true);
}

// One body for line and surface springs; the flag chooses the unit category, the titles, the
// result list and the kind of element looked up for the selection. Only the first three values of
// each record are printed.
void CkyReport::element_spring_reactions(bool lineSprings)
{
    // Line springs react with a force per length, surface springs with a force per area, so the
    // two need different unit categories.
    const int c = lineSprings ? UC_LINEAR_FORCE : UC_SURFACE_PRESSURE;
    const char* element = lineSprings ? "Member" : "Shell";
    if (lineSprings)
        result_heading("beam_spring_reactions", "Line Spring Reactions",
                       "Units: Spring Force Reactions SRx, SRy, SRz [" + unit(c) + "]");
    else
        result_heading("shell4_spring_reactions", "Surface Spring Reactions",
                       "Units: Spring Force Reactions SRx, SRy, SRz [" + unit(c) + "]");
    // Two records a row.
    const kyReportLayout layout{
        {{element, 12, 8},
         {"SRx", 12, 12},
         {"SRy", 12, 12},
         {"SRz", 12, 12},
         {element, 13, 8, 3},
         {"SRx", 13, 12},
         {"SRy", 13, 12},
         {"SRz", 13, 12}},
        lineSprings
            ? "  Member          SRx          SRy          SRz      Beam          SRx          SRy          SRz"
            : "   Shell          SRx          SRy          SRz      Shell          SRx          SRy          SRz",
        lineSprings
            ? "-------- ------------ ------------ ------------  -------- ------------ ------------ ------------"
            : "-------- ------------ ------------ ------------   -------- ------------ ------------ ------------"};
    comb_blocks(layout, true, [&](const kyCombResult& r, int& row) {
        std::vector<kyResult6Val> records;
        const std::vector<kyResult6Val>& all = lineSprings ? r.lineSpringReactions : r.shell4SpringReactions;
        // The records are filtered before they are paired, so that an unselected element leaves no
        // hole in the middle of a row.
        if (!m_Report.bSelectedOnly) {
            records = all;
        } else {
            for (const kyResult6Val& v : all)
                if (selected(spring_element_status(lineSprings, v.number)))
                    records.push_back(v);
        }
        // Appends four cells, the number and three values, so that two calls fill the eight
        // columns of the layout.
        auto cells_of = [&](const kyResult6Val& v, std::vector<std::string>& cells) {
            cells.push_back(kyFormat("%d", v.number));
            for (int k = 0; k < 3; ++k)
                cells.push_back(number(c, v.values[k]));
        };
        // Five records give three rows: records 0 and 1, 2 and 3, then 4 alone with only four
        // cells. In HTML result_row() fills the empty half of that last row.
        for (std::size_t k = 0; k < records.size(); k += 2) {
            std::vector<std::string> cells;
            cells_of(records[k], cells);
            // Also decides the line end in text. This depends on comb_blocks() being called with
            // true above: without its line end, the next title would run on behind the last odd
            // record.
            const bool pair = k + 1 < records.size();
            if (pair)
                cells_of(records[k + 1], cells);
            // The last record of an odd count ends its line with the block's line end.
            result_row(layout, cells, row, pair);
        }
    });
    result_end(true);
}

void CkyReport::list_beam_spring_reactions()
{
    element_spring_reactions(true);
}

void CkyReport::list_shell4_spring_reactions()
{
    element_spring_reactions(false);
}

namespace {

// The members of a combination's diagrams that are reported: active, and selected under "selected only".
template <typename F> void for_reported_members(const CkyStruct& s, bool selectedOnly, const kyCombResult& r, F&& f)
{
    for (const kyBmVMD& d : r.memberDiagrams) {
        kyBm m;
        GetRecordById(m, s.m_Members, d.number);
        // The test for stations also protects the callbacks, one of which takes front() and back()
        // of the list without asking.
        if (m.inactive != 0 || (selectedOnly && !selected(m.status)) || d.stations.empty())
            continue;
        f(m, d);
    }
}

// Member and end node or station, then the six forces.
kyReportLayout member_force_layout(const char* second, const char* header)
{
    // Four columns of 12 and four of 13 percent make 100. The second column is the only one that
    // differs between the callers: a node for end forces, a distance for stations.
    return {{{"Member", 12, 8},
             {second, 12, 8},
             {"Fx (Axial)", 12, 12},
             {"Fy (Major Shear)", 12, 12},
             {"Fz (Minor Shear)", 13, 12},
             {"Mx (Torsion)", 13, 12},
             {"My (Minor Moment)", 13, 12},
             {"Mz (Major Moment)", 13, 12}},
            header,
            "-------- -------- ------------ ------------ ------------ ------------ ------------ ------------"};
}

} // namespace

// The cells stand in the column order of member_force_layout(), so the two must change together.
// The strings are taken by value and moved on, which saves a copy when the caller passes
// temporaries.
std::vector<std::string> CkyReport::member_forces(std::string member, std::string where, const kyVMD& v) const
{
    return {std::move(member),       std::move(where),         rounded(UC_FORCE, v.Fx),  rounded(UC_FORCE, v.Fy),
            rounded(UC_FORCE, v.Fz), rounded(UC_MOMENT, v.Mx), rounded(UC_MOMENT, v.My), rounded(UC_MOMENT, v.Mz)};
}

// The end forces are read from the first and last stations of the member's diagram, not from a
// separate list of end results. Each member gives two rows, and only the first carries its number.
void CkyReport::list_beam_end_forces_moments()
{
    result_heading("beam_end_forces_moments", "Member End Forces and Moments",
                   "Units: Force Fx, Fy, Fz [" + unit(UC_FORCE) + "]; " + "Moment Mx, My, Mz [" + unit(UC_MOMENT) +
                       "]");
    const kyReportLayout layout = member_force_layout(
        "Node", "  Member     Node    Fx(Axial)   Fy (Major)   Fz (Minor) Mx (Torsion)   My (Minor)   Mz (Major)");
    comb_blocks(layout, true, [&](const kyCombResult& r, int& row) {
        for_reported_members(*m_pStruct, m_Report.bSelectedOnly, r, [&](const kyBm& m, const kyBmVMD& d) {
            // With a single station both pointers meet on the same record, and the two rows then
            // show equal forces at different nodes.
            const kyVMD* ends[2] = {&d.stations.front(), &d.stations.back()};
            for (int e = 0; e < 2; ++e) {
                const kyVMD& v = *ends[e];
                result_row(layout,
                           member_forces(e == 0 ? kyFormat("%d", m.number) : std::string(),
                                         kyFormat("%d", e == 0 ? m.node1 : m.node2), v),
                           row);
            }
            // The blank line sets the members apart in text; the HTML table has no separating row
            // here.
            if (!html())
                m_File << '\n';
        });
    });
    result_end(true);
}

// Writes one row per station of each reported member. The callback turns the member text, the
// position and the station into cells, so it must return them in the order of the given layout.
// The member text is empty after the first station.
void CkyReport::station_tables(
    const kyReportLayout& layout,
    const std::function<std::vector<std::string>(std::string, std::string, const kyVMD&)>& cells)
{
    comb_blocks(layout, false, [&](const kyCombResult& r, int& row) {
        for_reported_members(*m_pStruct, m_Report.bSelectedOnly, r, [&](const kyBm& m, const kyBmVMD& d) {
            for (std::size_t k = 0; k < d.stations.size(); ++k)
                result_row(layout,
                           cells(k == 0 ? kyFormat("%d", m.number) : std::string(),
                                 kyFormat("%.3f", d.stations[k].position), d.stations[k]),
                           row);
            // The separating row counts for the shading like any other.
            if (html())
                blank_row(layout, row++ % 2 == 1);
            else
                m_File << '\n';
        });
    });
    // False here as in comb_blocks() above, since each member has already ended with its own blank
    // line.
    result_end(false);
}

void CkyReport::list_beam_segmental_forces_moments()
{
    result_heading("beam_segmental_forces_moments", "Member Segmental Forces and Moments",
                   "Units: Distance (%); Force Fx, Fy, Fz [" + unit(UC_FORCE) + "]; " + "Moment Mx, My, Mz [" +
                       unit(UC_MOMENT) + "]");
    const kyReportLayout layout = member_force_layout(
        "Distance", "  Member Distance    Fx(Axial)   Fy (Major)   Fz (Minor) Mx (Torsion)   My (Minor)   Mz (Major)");
    // The lambda only binds member_forces() to this report. It is used before station_tables()
    // returns, so capturing the pointer is enough.
    station_tables(layout, [this](std::string member, std::string where, const kyVMD& v) {
        return member_forces(std::move(member), std::move(where), v);
    });
}

// Prints the deflections through number(), without the round-off that the member forces get. The
// lambda's four cells must follow the four columns of the layout.
void CkyReport::list_beam_segmental_deflections()
{
    const int c = UC_TRANSLATIONAL_DISPLACEMENT;
    result_heading("beam_segmental_deflections", "Member Segmental Deflections",
                   "Units: Distance (%); Deflection Dy, Dz [" + unit(c) + "]");
    const kyReportLayout layout{
        {{"Member", 25, 8}, {"Distance", 25, 8}, {"Dy (Major Deflection)", 25, 12}, {"Dz (Minor Deflection)", 25, 12}},
        "  Member Distance   Dy (Major)   Dz (Minor)",
        "-------- -------- ------------ ------------"};
    station_tables(layout, [this, c](std::string member, std::string where, const kyVMD& v) {
        return std::vector<std::string>{std::move(member), std::move(where), number(c, v.Dy), number(c, v.Dz)};
    });
}
