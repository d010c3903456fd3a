// The report's loads, load case by load case, and the additional nodal masses.
#include <string>
#include <utility>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "fem/report/CkyReport.h"
#include "fem/report/kvsReportText.h"
#include "tools/kyUnit.h"

using namespace kvsReport;

namespace {

// T is deduced from the vector passed in, so one helper serves members, shells and bricks; T must
// be default constructible and have a status field. The lookup fills a local record, so the status
// returned is a copy and the model is not touched.
template <typename T> int status_of(const std::vector<T>& records, int number)
{
    T r;
    GetRecordById(r, records, number);
    return r.status;
}

} // namespace

// Each kyLoadRow carries the same load twice: cells for the HTML table and one ready-made plain
// line for the text report. Only one of the two is used per call, so a builder must keep both in
// step, with the cells in the order of t.columns. When t.paired is set, columns, header and dashes
// must already describe two records side by side.
void CkyReport::write_load_table(const kyLoadTable& t)
{
    const bool h = html();
    const std::size_t n = t.rows.size();
    if (h) {
        set_table();
        m_File << "<tr>" << '\n';
        for (const auto& [text, width] : t.columns)
            m_File << "<th width=\"" << width << "%\" align=\"center\">" << text << "</th>" << '\n';
        m_File << "</tr>" << '\n';
    } else {
        m_File << t.header << '\n' << t.dashes << '\n';
    }
    // A paired table consumes two records per printed line. Five records give three lines: 0 with
    // 1, 2 with 3, and 4 alone.
    const std::size_t step = t.paired ? 2 : 1;
    int row = 0;
    // row counts printed lines while i counts records. Shading has to follow row, because in a
    // paired table i is even on each line and would never alternate.
    for (std::size_t i = 0; i < n; i += step, ++row) {
        const kyLoadRow& a = t.rows[i];
        // b is null in an unpaired table and also for the last record of an odd count. The i + 1 <
        // n test keeps the address inside the vector.
        const kyLoadRow* b = t.paired && i + 1 < n ? &t.rows[i + 1] : nullptr;
        if (h) {
            const char* shade = row % 2 == 1 ? kShade : nullptr;
            m_File << "<tr>" << '\n';
            for (const std::string& c : a.cells)
                write_cell(c, 0, shade, nullptr);
            // The right half is written even when b is null, as empty cells, so that the last HTML
            // line has as many cells as the header. The loop is bounded by a.cells, so both
            // records of a pair need the same number of cells.
            if (t.paired)
                for (std::size_t k = 0; k < a.cells.size(); ++k)
                    write_cell(b ? b->cells[k] : std::string(), 0, shade, nullptr);
            m_File << "</tr>" << '\n';
        } else {
            m_File << a.plain;
            // The three spaces match the gap between the two halves in the header and dashes of
            // the paired tables. A missing partner is simply left off, since a text line needs no
            // filler.
            if (b)
                m_File << "   " << b->plain;
            m_File << '\n';
        }
    }
    // The empty line that ends a text table also separates one load case from the next; callers
    // add their own closing lines on top of it.
    if (h)
        m_File << "</table> " << '\n';
    else
        m_File << '\n';
}

// Common frame for the load lists: heading, units, then one table per load case. The caller
// supplies has, which tells whether a case holds loads of its kind, and table, which builds the
// rows. has sees the unfiltered loads, so a case whose loads are all dropped by the selection
// still gets its title and a table without rows. With closeUnits false the HTML units paragraph is
// left without its end tag.
void CkyReport::write_case_loads(const char* anchor, const char* title, const std::string& units, bool closeUnits,
                                 bool (*has)(const kyCaseLoad&),
                                 const std::function<kyLoadTable(const kyCaseLoad&)>& table)
{
    const CkyStruct& s = *m_pStruct;
    const bool h = html();
    heading(anchor, title);
    // The text report places its tables inside a pre block so that the space-aligned columns hold.
    // The block opened here is closed after the last load case, again only when html() is false.
    if (h)
        m_File << "<p>" << units << (closeUnits ? "</p>" : "");
    else
        m_File << "<pre>" << '\n' << units << '\n' << '\n';
    // Loads and load cases are matched by index: m_CaseLoads[i] belongs to m_LoadCases[i].
    // Stopping at the shorter vector keeps both accesses in range when the sizes differ.
    for (std::size_t i = 0; i < s.m_CaseLoads.size() && i < s.m_LoadCases.size(); ++i) {
        const kyLoadCase& lc = s.m_LoadCases[i];
        // Both tests come before the title is written, so a case left out of the report, or one
        // without loads of this kind, leaves no trace.
        if (!lc.inReport || !has(s.m_CaseLoads[i]))
            continue;
        const std::string sub = "*************** LOAD CASE - [ " + esc(lc.label) + " ]***************";
        if (h)
            m_File << "<p>" << '\n' << sub << '\n';
        else
            m_File << sub << '\n';
        write_load_table(table(s.m_CaseLoads[i]));
    }
    if (!h)
        m_File << '\n' << '\n' << "</pre>" << '\n' << '\n';
}

namespace {

// Direction 0 to 2 forces (or masses), 3 to 5 moments (or mass moments of inertia).
int force_or_moment(int direction)
{
    // Any value outside 3 to 5, negative ones included, falls back to force. Direction 4 gives
    // UC_MOMENT, while 2 and 6 give UC_FORCE.
    return direction >= 3 && direction <= 5 ? UC_MOMENT : UC_FORCE;
}

// Legend for the lists whose loads can also be moments. The line, surface and area lists spell out
// a shorter one, as they name only X, Y and Z.
const char* kAllDirections = "Direction: 0=X, 1=Y, 2=Z, 3=OX, 4=OY, 5=OZ";

} // namespace

// Builds both forms of one nodal record, for nodal loads and for additional masses alike. The unit
// category follows from the direction, so neighbouring rows can differ in precision and number
// format.
kyLoadRow CkyReport::nodal_row(int node, int direction, double value) const
{
    const int c = force_or_moment(direction);
    const int p = precision(c);
    // The format is made in two passes. Here %% turns into % and %c into the category's letter;
    // with the letter f the result is "%8d %9d %12.*f". The star survives the first pass and takes
    // p in the second, so p = 3 prints 1.5 as 1.500, right-aligned in 12 characters. The HTML cell
    // does not use the letter and is written in fixed notation.
    const std::string fmt = row_format("%%8d %%9d %%12.*%c", {letter(c)});
    return {{kyFormat("%d", node), kyFormat("%d", direction), kyFormat("%.*f", p, value)},
            kyFormat(fmt.c_str(), node, direction, p, value)};
}

// Rows follow the order of the loads in the case. The selection is judged by the node that carries
// the load, and filtering happens before pairing, so skipped loads leave no gaps in the two-column
// table.
void CkyReport::list_nodal_loads()
{
    const std::string units =
        "Units: Force " + unit(UC_FORCE) + ";  Moment " + unit(UC_MOMENT) + ";  " + kAllDirections;
    write_case_loads(
        "nodal_loads", "Nodal Loads", units, true, [](const kyCaseLoad& c) { return !c.ndLoads.empty(); },
        [this](const kyCaseLoad& c) {
            kyLoadTable t = nodal_table();
            for (const kyNdLoad& l : c.ndLoads) {
                // The node is looked up only when the selection matters; a full report needs no
                // node record at all.
                if (m_Report.bSelectedOnly) {
                    kyNd nd;
                    FindRecordById(nd, m_pStruct->m_Nodes, l.number, true);
                    if (!selected(nd.status))
                        continue;
                }
                t.rows.push_back(nodal_row(l.number, l.direction, l.value));
            }
            return t;
        });
}

// Empty table shared by nodal loads and additional masses. The three columns appear twice because
// the table is paired, and the six widths add up to 100 percent. The dashes are 8, 9 and 12 wide
// like the fields in nodal_row, so a change to one must be made in the other.
kyLoadTable CkyReport::nodal_table() const
{
    kyLoadTable t;
    t.columns = {{"Node", 16}, {"Direction", 16}, {"Value", 17}, {"Node", 17}, {"Direction", 17}, {"Value", 17}};
    t.header = "    Node Direction        Value       Node Direction        Value";
    t.dashes = "-------- --------- ------------   -------- --------- ------------";
    t.paired = true;
    return t;
}

// A point load can be a force or a moment, so unit category, precision and row format are chosen
// load by load from its direction.
void CkyReport::list_beam_point_loads()
{
    const std::string units = "Units: Force " + unit(UC_FORCE) + "; Moment " + unit(UC_MOMENT) +
                              ";  Coord-Sys: Local=0, Global=1;<br>" + kAllDirections;
    write_case_loads(
        "beam_point_loads", "Point Loads", units, true, [](const kyCaseLoad& c) { return !c.ptLoads.empty(); },
        [this](const kyCaseLoad& c) {
            kyLoadTable t;
            t.columns = {{"Member", 20}, {"Coord-Sys", 20}, {"Direction", 20}, {"Value", 20}, {"Distance", 20}};
            t.header = "  Member Coord-Sys Direction        Value     Distance";
            t.dashes = "-------- --------- --------- ------------ ------------";
            for (const kyPtLoad& l : c.ptLoads) {
                const int status = status_of(m_pStruct->m_Members, l.number);
                if (m_Report.bSelectedOnly && !selected(status))
                    continue;
                const int cat = force_or_moment(l.direction);
                const int p = precision(cat);
                // Built inside the loop because the letter depends on this load's category. The
                // distance has no category here: a value of 2.5 shows as 2.5 in the HTML cell
                // through %g and as 2.500 in the text line.
                const std::string fmt = row_format("%%8d %%9d %%9d %%12.*%c %%12.3f", {letter(cat)});
                t.rows.push_back(
                    {{kyFormat("%d", l.number), kyFormat("%d", l.coordinate_type), kyFormat("%d", l.direction),
                      kyFormat("%.*f", p, l.value), kyFormat("%g", l.distance)},
                     kyFormat(fmt.c_str(), l.number, l.coordinate_type, l.direction, p, l.value, l.distance)});
            }
            return t;
        });
}

// The values of a line load share one category, UC_LINEAR_FORCE, so precision and format are
// worked out once per table instead of once per load.
void CkyReport::list_beam_linear_loads()
{
    const std::string units =
        "Units: Force " + unit(UC_LINEAR_FORCE) + ";  Coord-Sys: Local=0, Global=1; Direction: 0=X, 1=Y, 2=Z";
    write_case_loads(
        "beam_linear_loads", "Line Loads", units, true, [](const kyCaseLoad& c) { return !c.lnLoads.empty(); },
        [this](const kyCaseLoad& c) {
            kyLoadTable t;
            t.columns = {{"Member", 14}, {"Coord-Sys", 14}, {"Direction", 14}, {"Value1", 14},
                         {"Value2", 14}, {"Distance1", 15}, {"Distance2", 15}};
            t.header = "  Member Coord-Sys Direction       Value1       Value2    Distance1    Distance2";
            t.dashes = "-------- --------- --------- ------------ ------------ ------------ ------------";
            const int p = precision(UC_LINEAR_FORCE);
            const char l = letter(UC_LINEAR_FORCE);
            // Two %c placeholders need two letters, one per value. Each star also takes its own
            // argument, which is why p is passed twice below, before value1 and before value2.
            const std::string fmt = row_format("%%8d %%9d %%9d %%12.*%c %%12.*%c %%12.3f %%12.3f", {l, l});
            for (const kyLnLoad& q : c.lnLoads) {
                const int status = status_of(m_pStruct->m_Members, q.number);
                if (m_Report.bSelectedOnly && !selected(status))
                    continue;
                t.rows.push_back(
                    {{kyFormat("%d", q.number), kyFormat("%d", q.coordinate_type), kyFormat("%d", q.direction),
                      kyFormat("%.*f", p, q.value1), kyFormat("%.*f", p, q.value2), kyFormat("%g", q.distance1),
                      kyFormat("%g", q.distance2)},
                     kyFormat(fmt.c_str(), q.number, q.coordinate_type, q.direction, p, q.value1, p, q.value2,
                              q.distance1, q.distance2)});
            }
            return t;
        });
}

// One body for three element kinds: 0 member, 1 shell4, 2 brick. kind indexes the arrays below
// directly and must stay within 0 to 2; the arrays and the two conditional chains in the lambda
// have to keep the same order.
void CkyReport::list_thermal_loads(int kind)
{
    static const char* const anchors[] = {"beam_thermal_loads", "shell4_thermal_loads", "brick_thermal_loads"};
    static const char* const titles[] = {"Member Thermal Loads", "Shell4 Thermal Loads", "Brick Thermal Loads"};
    static const char* const names[] = {"Member", "Shell4", "Brick"};
    static const char* const headers[] = {"  Member   Temperature Increase", "  Shell4   Temperature Increase",
                                          "   Brick   Temperature Increase"};
    // Lambdas without captures convert to plain function pointers, which is the type
    // write_case_loads takes for has. A capture here would no longer compile.
    static bool (*const has[])(const kyCaseLoad&) = {[](const kyCaseLoad& c) { return !c.memberThermalLoads.empty(); },
                                                     [](const kyCaseLoad& c) { return !c.shell4ThermalLoads.empty(); },
                                                     [](const kyCaseLoad& c) { return !c.brickThermalLoads.empty(); }};
    // Passing false leaves the units paragraph open in HTML; the p tag that starts the next load
    // case ends it implicitly.
    write_case_loads(anchors[kind], titles[kind], "Units: Temperature " + unit(UC_TEMPERATURE), false, has[kind],
                     [this, kind](const kyCaseLoad& c) {
                         kyLoadTable t;
                         t.columns = {{names[kind], 30}, {"Temperature Increase", 70}};
                         t.header = headers[kind];
                         t.dashes = "--------   --------------------";
                         const std::vector<kyThermalLoad>& loads = kind == 0   ? c.memberThermalLoads
                                                                   : kind == 1 ? c.shell4ThermalLoads
                                                                               : c.brickThermalLoads;
                         const CkyStruct& s = *m_pStruct;
                         // The temperature cell follows the Linear Force format, as the report always has.
                         const int p = precision(UC_LINEAR_FORCE);
                         for (const kyThermalLoad& l : loads) {
                             // An element number is meaningful only within its own kind, so the
                             // lookup must search the container that matches kind.
                             const int status = kind == 0   ? status_of(s.m_Members, l.number)
                                                : kind == 1 ? status_of(s.m_Shell4s, l.number)
                                                            : status_of(s.m_Bricks, l.number);
                             if (m_Report.bSelectedOnly && !selected(status))
                                 continue;
                             // The text line does not use p: it has a fixed three decimals, so
                             // 25.5 prints as 25.500. Its width of 8 + 1 + 22 = 31 equals the 8 +
                             // 3 + 20 of the dashes, which keeps the right edges aligned.
                             t.rows.push_back({{kyFormat("%d", l.number), kyFormat("%.*f", p, l.temperature)},
                                               kyFormat("%8d %22.3f", l.number, l.temperature)});
                         }
                         return t;
                     });
}

void CkyReport::list_beam_thermal_loads()
{
    list_thermal_loads(0);
}

void CkyReport::list_shell4_thermal_loads()
{
    list_thermal_loads(1);
}

void CkyReport::list_brick_thermal_loads()
{
    list_thermal_loads(2);
}

// Paired like the nodal table, but with four columns per record. Each half is 41 characters wide
// in text: fields of 8, 9, 9 and 12 plus three single spaces.
void CkyReport::list_shell4_surface_loads()
{
    const std::string units =
        "Units: Force " + unit(UC_SURFACE_PRESSURE) + ";  Coord-Sys: Local=0, Global=1; Direction: 0=X, 1=Y, 2=Z";
    write_case_loads(
        "shell4_surface_loads", "Surface Loads", units, true,
        [](const kyCaseLoad& c) { return !c.shell4Loads.empty(); },
        [this](const kyCaseLoad& c) {
            kyLoadTable t;
            t.columns = {{"Shell", 12}, {"Coord-Sys", 12}, {"Direction", 12}, {"Value", 12},
                         {"Shell", 13}, {"Coord-Sys", 13}, {"Direction", 13}, {"Value", 13}};
            t.header = "   Shell Coord-Sys Direction        Value      Shell Coord-Sys Direction        Value";
            t.dashes = "-------- --------- --------- ------------   -------- --------- --------- ------------";
            t.paired = true;
            const int p = precision(UC_SURFACE_PRESSURE);
            const std::string fmt = row_format("%%8d %%9d %%9d %%12.*%c", {letter(UC_SURFACE_PRESSURE)});
            for (const kyShellLoad& l : c.shell4Loads) {
                // The selection is that of the loaded shell, which is fetched only when the report
                // is limited to selected items.
                if (m_Report.bSelectedOnly) {
                    kyShell4 e;
                    FindRecordById(e, m_pStruct->m_Shell4s, l.number, true);
                    if (!selected(e.status))
                        continue;
                }
                t.rows.push_back({{kyFormat("%d", l.number), kyFormat("%d", l.coordinate_type),
                                   kyFormat("%d", l.direction), kyFormat("%.*f", p, l.value)},
                                  kyFormat(fmt.c_str(), l.number, l.coordinate_type, l.direction, p, l.value)});
            }
            return t;
        });
}

// An area load is defined by four node numbers and not by an element, and its rows are written
// without consulting bSelectedOnly. Each row stands alone, as eight columns leave no room for
// pairing.
void CkyReport::list_area_loads()
{
    const std::string units =
        "Units: Force " + unit(UC_SURFACE_PRESSURE) + ";  Coord-Sys: Local=0, Global=1; Direction: 0=X, 1=Y, 2=Z";
    write_case_loads(
        "area_loads", "Area Loads", units, true, [](const kyCaseLoad& c) { return !c.areaLoads.empty(); },
        [this](const kyCaseLoad& c) {
            kyLoadTable t;
            t.columns = {{"Node-1", 12},    {"Node-2", 12},    {"Node-3", 12},       {"Node-4", 12},
                         {"Coord-Sys", 13}, {"Direction", 13}, {"Distribution", 13}, {"Value", 13}};
            t.header = "  Node-1   Node-2   Node-3   Node-4 Coord-Sys Direction     Dist.        Value";
            t.dashes = "-------- -------- -------- -------- --------- --------- --------- ------------";
            const int p = precision(UC_SURFACE_PRESSURE);
            const std::string fmt =
                row_format("%%8d %%8d %%8d %%8d %%9d %%9d %%9d %%12.*%c", {letter(UC_SURFACE_PRESSURE)});
            for (const kyAreaload& a : c.areaLoads)
                t.rows.push_back(
                    {{kyFormat("%d", a.node1), kyFormat("%d", a.node2), kyFormat("%d", a.node3),
                      kyFormat("%d", a.node4), kyFormat("%d", a.coordinate_type), kyFormat("%d", a.direction),
                      kyFormat("%d", a.distribution), kyFormat("%.*f", p, a.value)},
                     kyFormat(fmt.c_str(), a.node1, a.node2, a.node3, a.node4, a.coordinate_type, a.direction,
                              a.distribution, p, a.value)});
            return t;
        });
}

// Masses belong to the model and not to a load case, so this writes its own frame in place of
// write_case_loads, with a single table. Heading and column titles appear even when no mass is
// listed.
void CkyReport::list_additional_nodal_masses()
{
    const CkyStruct& s = *m_pStruct;
    const std::string F = unit(UC_FORCE), L = unit(UC_LENGTH);
    // Mass is expressed as force over acceleration, and its moment of inertia as mass times length
    // squared. With kip and ft as units this reads [kip-sec^2/ft] and [kip-sec^2-ft].
    const std::string units = "Units: Masses [" + F + "-sec^2/" + L + "];  Mass Moments of Inertia [" + F + "-sec^2-" +
                              L + "];  " + kAllDirections;
    heading("additional_nodal_masses", "Additional Nodal Masses");
    if (html())
        m_File << "<p>" << units << "</p>";
    else
        m_File << "<pre>" << '\n' << units << '\n' << '\n';
    kyLoadTable t = nodal_table();
    for (const kyNdLoad& m : s.m_Masses) {
        if (m_Report.bSelectedOnly) {
            kyNd nd;
            FindRecordById(nd, s.m_Nodes, m.number, true);
            if (!selected(nd.status))
                continue;
        }
        // Masses reuse the load row, so directions 0 to 2 take the force precision and 3 to 5 the
        // moment precision, although the units line names mass units.
        t.rows.push_back(nodal_row(m.number, m.direction, m.value));
    }
    write_load_table(t);
    // The table's own empty line, then the frame's two.
    if (!html())
        m_File << '\n' << "</pre>" << '\n' << '\n';
}
