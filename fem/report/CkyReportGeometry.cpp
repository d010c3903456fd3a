// The report's geometry: nodes, members, shells, bricks, supports and multi-DOF constraints as entered.
#include <cmath>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "fem/report/CkyReport.h"
#include "fem/report/kvsReportText.h"
#include "tools/kyLocalAxes.h"
#include "tools/kyUnit.h"

using namespace kvsReport;

namespace {

// Angles are held in radians and reported in degrees: 1.570796327 * kDegrees prints as 90.000. Pi
// is rounded to nine decimals, which does not show in the three decimals printed.
constexpr double kDegrees = 180.0 / 3.141592654;

// Lets node coordinates go into the vector routines, which take points: dot, ShellLocalAxes and
// calc_distance.
kyPoint at(const kyNd& n)
{
    return kyPoint(n.x, n.y, n.z);
}

// A nonzero flag counts as set, and the sense is turned: 0 means active.
const char* activation(int inactive)
{
    return inactive ? "Inactive" : "Active";
}

// The flag marks exclusion, so 0 reads Include.
const char* selfWeight(int excluded)
{
    return excluded ? "Exclude" : "Include";
}

// The area of the corners in the shell's own plane: a tilted or turned shell keeps its true area.
double shell_area(const kyNd (&c)[4], double angle)
{
    kyPoint axes[3];
    // axes[0] and axes[1] span the plane used below; the third axis is not needed for an area.
    ShellLocalAxes(axes, at(c[0]), at(c[1]), at(c[2]), at(c[3]), angle);
    double u[4], v[4];
    // The coordinates are measured from the global origin rather than from a corner: shifting all
    // four points by the same amount does not change the sum below.
    for (int i = 0; i < 4; ++i) {
        u[i] = dot(at(c[i]), axes[0]);
        v[i] = dot(at(c[i]), axes[1]);
    }
    // Shoelace formula over the closed outline; (i + 1) % 4 leads from the last corner back to the
    // first. For corners (0,0), (4,0), (4,3), (0,3) the terms are 0, 12, 12 and 0, so twice is 24
    // and the area 12. The corners must follow the outline in order, as crossed sides would cancel
    // part of the area.
    double twice = 0.0;
    for (int i = 0; i < 4; ++i)
        twice += u[i] * v[(i + 1) % 4] - u[(i + 1) % 4] * v[i];
    // Corners that run clockwise in the local axes give a negative sum; the area is reported
    // without its sign.
    return std::fabs(0.5 * twice);
}

// Start OZ, end OZ, start OY, end OY, start OX, end OX.
std::string release_text(const std::vector<kyRels>& releases, int member)
{
    kyRels r;
    FindRecordById(r, releases, member, false);
    // Flag strings shorter than six characters read as 0 at the missing places instead of being
    // indexed past their end.
    auto at6 = [](const std::string& f, std::size_t i) { return i < f.size() ? f[i] : '0'; };
    std::string out;
    // Indices 5, 4 and 3 are OZ, OY and OX, each taken at the start and then at the end. Flags
    // 000001 at the start and 000000 at the end give 100000.
    for (std::size_t i : {5u, 4u, 3u}) {
        out += at6(r.end1_Flag, i);
        out += at6(r.end2_Flag, i);
    }
    return out;
}

} // namespace

void CkyReport::list_nodes()
{
    const CkyStruct& s = *m_pStruct;
    heading("nodes", "Nodes");
    // The selection is applied before pairing, because two nodes share a row: filtering inside the
    // print loop would leave holes. The pointers refer to elements of m_Nodes, so that vector must
    // not change while the table is written.
    std::vector<const kyNd*> nodes;
    for (const kyNd& n : s.m_Nodes)
        if (!m_Report.bSelectedOnly || selected(n.status))
            nodes.push_back(&n);
    const std::string L = unit(UC_LENGTH);
    const int p = precision(UC_LENGTH);
    if (html()) {
        m_File << "<p>"
               << "Units: Coordinates X, Y, Z [" << L << "]</p>";
        set_table();
        header_row({{"No.", 12}, {"X", 12}, {"Y", 12}, {"Z", 12}, {"No.", 13}, {"X", 13}, {"Y", 13}, {"Z", 13}});
        int row = 0;
        // i steps through the filtered list by pairs while row counts table rows for the shading.
        // With three selected nodes, row 0 holds the first two and row 1, which is shaded, the
        // third.
        for (std::size_t i = 0; i < nodes.size(); i += 2, ++row) {
            const kyNd& a = *nodes[i];
            const bool shaded = row % 2 == 1;
            if (i + 1 < nodes.size()) {
                const kyNd& b = *nodes[i + 1];
                data_row({kyFormat("%d", a.number), kyFormat("%.*f", p, a.x), kyFormat("%.*f", p, a.y),
                          kyFormat("%.*f", p, a.z), kyFormat("%d", b.number), kyFormat("%.*f", p, b.x),
                          kyFormat("%.*f", p, b.y), kyFormat("%.*f", p, b.z)},
                         shaded);
            } else {
                // Four empty cells fill the right half, so the row keeps the eight columns of the
                // header.
                data_row({kyFormat("%d", a.number), kyFormat("%.*f", p, a.x), kyFormat("%.*f", p, a.y),
                          kyFormat("%.*f", p, a.z), "", "", "", ""},
                         shaded);
            }
        }
        m_File << "</table> " << '\n';
        return;
    }
    pre_open();
    m_File << "Units: Coordinates X, Y, Z [" << L << "]" << '\n' << '\n';
    m_File << "    Node            X            Y            Z       Node            X            Y            Z"
           << '\n'
           << "-------- ------------ ------------ ------------   -------- ------------ ------------ ------------"
           << '\n';
    const char l = letter(UC_LENGTH);
    // Each %c takes one conversion letter, six for two nodes and three for one. When the line is
    // printed, each .* also takes the precision p ahead of its coordinate. Three blanks divide the
    // halves, as in the heading.
    const std::string two =
        row_format("%%8d %%12.*%c %%12.*%c %%12.*%c   %%8d %%12.*%c %%12.*%c %%12.*%c", {l, l, l, l, l, l});
    const std::string one = row_format("%%8d %%12.*%c %%12.*%c %%12.*%c", {l, l, l});
    for (std::size_t i = 0; i < nodes.size(); i += 2) {
        const kyNd& a = *nodes[i];
        if (i + 1 < nodes.size()) {
            const kyNd& b = *nodes[i + 1];
            m_File << kyFormat(two.c_str(), a.number, p, a.x, p, a.y, p, a.z, b.number, p, b.x, p, b.y, p, b.z) << '\n';
        } else {
            m_File << kyFormat(one.c_str(), a.number, p, a.x, p, a.y, p, a.z) << '\n';
        }
    }
    pre_close();
}

// Only the heading, the row output and the closing depend on h; the loop is common, so the
// selection and the derived values are the same in both forms.
void CkyReport::list_beams()
{
    const CkyStruct& s = *m_pStruct;
    heading("beams", "Members");
    const std::string L = unit(UC_LENGTH);
    const int p = precision(UC_LENGTH);
    const char* release = "Release flag: 1=released, 0=not released; [Start-OZ][End-OZ][Start-OY][End-OY]";
    const char* nonlinear = "Nonlinear flag: 0=linear, 1=tension only, 2=compression only";
    const bool h = html();
    if (h) {
        m_File << "<p>"
               << "Units: Angle  [deg]; Length [" << L << "]</p>";
        m_File << "<p>" << release << "</p>" << '\n';
        m_File << "<p>" << nonlinear << "</p>" << '\n';
        set_table();
        header_row({{"No.", 8},
                    {"Node-1", 8},
                    {"Node-2", 8},
                    {"Section", 8},
                    {"Material", 8},
                    {"Local Angle (deg)", 9},
                    {"Cracking", 9},
                    {"Length", 8},
                    {"Release", 8},
                    {"Nonlinear", 8},
                    {"Activation", 9},
                    {"Self Weight", 9}});
    } else {
        pre_open();
        m_File << "Units: Angle  [deg]; Length [" << L << "]" << '\n' << '\n';
        m_File << release << '\n' << '\n' << nonlinear << '\n' << '\n';
        m_File << "  Member   Node-1   Node-2  Section Material      Angle   Cracking       Length  Release Nonlinear "
                  "Activation  Self-Weight"
               << '\n'
               << "-------- -------- -------- -------- -------- ---------- ---------- ------------ -------- --------- "
                  "---------- ------------"
               << '\n';
    }
    // Length alone follows the unit settings for letter and precision; angle and cracking have
    // three fixed decimals. The format does not depend on the member, so it is built once ahead of
    // the loop.
    const std::string fmt =
        row_format("%%8d %%8d %%8d %%8d %%8d %%10.3f %%10.3f %%12.*%c %%8s %%9s %%10s %%12s", {letter(UC_LENGTH)});
    // Raised only when an HTML row is written, so skipped members do not upset the alternation of
    // the shading.
    int row = 0;
    for (const kyBm& m : s.m_Members) {
        // The test precedes the gathering of nodes and releases, so members left out cost no
        // lookups.
        if (m_Report.bSelectedOnly && !selected(m.status))
            continue;
        // The length is worked out from the coordinates of the two end nodes, so it follows the
        // nodes as they stand when the report is written.
        kyNd ends[2];
        GatherElementNodes(ends, s.m_Nodes, m);
        const double length = calc_distance(at(ends[0]), at(ends[1]));
        // Releases sit in a list of their own and are found by member number.
        const std::string rel = release_text(s.m_Releases, m.number);
        const double angle = m.angle * kDegrees;
        if (h)
            data_row({kyFormat("%d", m.number), kyFormat("%d", m.node1), kyFormat("%d", m.node2),
                      kyFormat("%d", m.sect), kyFormat("%d", m.mat), kyFormat("%.3f", angle),
                      kyFormat("%.3f", m.cracking), kyFormat("%.*f", p, length), rel, kyFormat("%d", m.nonlinear),
                      activation(m.inactive), selfWeight(m.selfWeightExcluded)},
                     row++ % 2 == 1);
        else
            m_File << kyFormat(fmt.c_str(), m.number, m.node1, m.node2, m.sect, m.mat, angle, m.cracking, p, length,
                               rel.c_str(), kyFormat("%d", m.nonlinear).c_str(), activation(m.inactive),
                               selfWeight(m.selfWeightExcluded))
                   << '\n';
    }
    // The closing has to match the opening made under the same h: set_table for HTML, pre_open for
    // text.
    if (h)
        m_File << "</table> " << '\n';
    else
        pre_close();
}

// Follows the pattern of list_beams, with an area in place of the length.
void CkyReport::list_shell4s()
{
    const CkyStruct& s = *m_pStruct;
    heading("shell4s", "Shells");
    const std::string L = unit(UC_LENGTH);
    const int p = precision(UC_LENGTH);
    const bool h = html();
    if (h) {
        m_File << "<p>"
               << "Units: Angle  [deg]; Area [" << L << "^2]</p>";
        set_table();
        header_row({{"No.", 8},
                    {"Node-1", 8},
                    {"Node-2", 8},
                    {"Node-3", 8},
                    {"Node-4", 8},
                    {"Material", 8},
                    {"Thickness", 8},
                    {"Angle", 8},
                    {"Cracking", 9},
                    {"Area", 9},
                    {"Activation", 9},
                    {"Self Weight", 9}});
    } else {
        pre_open();
        m_File << "Units: Angle  [deg]; Area [" << L << "^2]" << '\n' << '\n';
        m_File << "  Shell4   Node-1   Node-2   Node-3   Node-4 Material    Thick      Angle   Cracking         Area "
                  "Activation  Self-Weight"
               << '\n'
               << "-------- -------- -------- -------- -------- -------- -------- ---------- ---------- ------------ "
                  "---------- ------------"
               << '\n';
    }
    // The single letter is for the area. Thickness is an integer field here, printed with %d; the
    // measured values are printed by list_thicknesses.
    const std::string fmt =
        row_format("%%8d %%8d %%8d %%8d %%8d %%8d %%8d %%10.3f %%10.2f %%12.*%c %%10s %%12s", {letter(UC_LENGTH)});
    int row = 0;
    for (const kyShell4& e : s.m_Shell4s) {
        if (m_Report.bSelectedOnly && !selected(e.status))
            continue;
        // The shell holds node numbers, while shell_area needs coordinates. It gets the angle in
        // radians as stored; only the printed copy is turned into degrees.
        kyNd corners[4];
        GatherElementNodes(corners, s.m_Nodes, e);
        const double area = shell_area(corners, e.angle);
        const double angle = e.angle * kDegrees;
        if (h)
            data_row({kyFormat("%d", e.number), kyFormat("%d", e.node1), kyFormat("%d", e.node2),
                      kyFormat("%d", e.node3), kyFormat("%d", e.node4), kyFormat("%d", e.mat),
                      kyFormat("%d", e.thickness), kyFormat("%.3f", angle), kyFormat("%.3f", e.cracking),
                      kyFormat("%.*f", p, area), activation(e.inactive), selfWeight(e.selfWeightExcluded)},
                     row++ % 2 == 1);
        else
            m_File << kyFormat(fmt.c_str(), e.number, e.node1, e.node2, e.node3, e.node4, e.mat, e.thickness, angle,
                               e.cracking, p, area, activation(e.inactive), selfWeight(e.selfWeightExcluded))
                   << '\n';
    }
    if (h)
        m_File << "</table> " << '\n';
    else
        pre_close();
}

// A brick row has no lengths or angles, so it needs no unit line, precision or conversion letter,
// and its format is a plain literal.
void CkyReport::list_bricks()
{
    const CkyStruct& s = *m_pStruct;
    heading("bricks", "Bricks");
    const bool h = html();
    if (h) {
        set_table();
        header_row({{"No.", 8},
                    {"Node-1", 8},
                    {"Node-2", 8},
                    {"Node-3", 8},
                    {"Node-4", 8},
                    {"Node-5", 8},
                    {"Node-6", 8},
                    {"Node-7", 8},
                    {"Node-8", 9},
                    {"Material", 9},
                    {"Activation", 9},
                    {"Self Weight", 9}});
    } else {
        pre_open();
        m_File << "   Brick   Node-1   Node-2   Node-3   Node-4   Node-1   Node-2   Node-3   Node-4 Material "
                  "Activation  Self-Weight"
               << '\n'
               << "-------- -------- -------- -------- -------- -------- -------- -------- -------- -------- "
                  "---------- ------------"
               << '\n'
               << '\n';
    }
    int row = 0;
    // Inactive bricks are listed too and marked in the Activation column, as with members and
    // shells; the selection alone filters here. The result tables, in contrast, leave inactive
    // elements out.
    for (const kyBrick& b : s.m_Bricks) {
        if (m_Report.bSelectedOnly && !selected(b.status))
            continue;
        if (h)
            data_row({kyFormat("%d", b.number), kyFormat("%d", b.node1), kyFormat("%d", b.node2),
                      kyFormat("%d", b.node3), kyFormat("%d", b.node4), kyFormat("%d", b.node5),
                      kyFormat("%d", b.node6), kyFormat("%d", b.node7), kyFormat("%d", b.node8), kyFormat("%d", b.mat),
                      activation(b.inactive), selfWeight(b.selfWeightExcluded)},
                     row++ % 2 == 1);
        else
            m_File << kyFormat("%8d %8d %8d %8d %8d %8d %8d %8d %8d %8d %10s %12s", b.number, b.node1, b.node2, b.node3,
                               b.node4, b.node5, b.node6, b.node7, b.node8, b.mat, activation(b.inactive),
                               selfWeight(b.selfWeightExcluded))
                   << '\n';
    }
    if (h)
        m_File << "</table> " << '\n';
    else
        pre_close();
}

void CkyReport::list_supports()
{
    const CkyStruct& s = *m_pStruct;
    heading("supports", "Supports");
    const std::string units = "Units: Forced Displacements Dx, Dy, Dz [" + unit(UC_TRANSLATIONAL_DISPLACEMENT) +
                              "]; Dox, Doy, Doz [" + unit(UC_ROTATIONAL_DISPLACEMENT) + "]";
    // Translations and rotations have separate unit categories, so caption, precision and letter
    // each come in pairs: entries 0 to 2 of the displacement array use the first and entries 3 to
    // 5 the second.
    const int pt = precision(UC_TRANSLATIONAL_DISPLACEMENT), pr = precision(UC_ROTATIONAL_DISPLACEMENT);
    const bool h = html();
    if (h) {
        m_File << "<p>" << units << "</p>";
        set_table();
        header_row(
            {{"Node", 12}, {"Flag", 12}, {"Dx", 12}, {"Dy", 12}, {"Dz", 13}, {"Dox", 13}, {"Doy", 13}, {"Doz", 13}});
    } else {
        pre_open();
        m_File << units << '\n' << '\n';
        m_File << "    Node         Flag           Dx           Dy           Dz          Dox          Doy          Doz"
               << '\n'
               << "-------- ------------ ------------ ------------ ------------ ------------ ------------ ------------"
               << '\n';
    }
    const char t = letter(UC_TRANSLATIONAL_DISPLACEMENT), r = letter(UC_ROTATIONAL_DISPLACEMENT);
    // The letters t, t, t, r, r, r must stay in step with the columns Dx to Doz and with the
    // precisions passed in the loop.
    const std::string fmt =
        row_format("%%8d %%12s %%12.*%c %%12.*%c %%12.*%c %%12.*%c %%12.*%c %%12.*%c", {t, t, t, r, r, r});
    int row = 0;
    for (const kySupt& sp : s.m_Supports) {
        // A support is identified by the number of its node, and the filter looks at the status of
        // that node, so the node is fetched before the test.
        kyNd nd;
        FindRecordById(nd, s.m_Nodes, sp.number, true);
        if (m_Report.bSelectedOnly && !selected(nd.status))
            continue;
        const double* d = sp.displacement;
        if (h)
            data_row({kyFormat("%d", sp.number), esc(sp.dofFlags), kyFormat("%.*f", pt, d[0]),
                      kyFormat("%.*f", pt, d[1]), kyFormat("%.*f", pt, d[2]), kyFormat("%.*f", pr, d[3]),
                      kyFormat("%.*f", pr, d[4]), kyFormat("%.*f", pr, d[5])},
                     row++ % 2 == 1);
        else
            m_File << kyFormat(fmt.c_str(), sp.number, field(sp.dofFlags, 12).c_str(), pt, d[0], pt, d[1], pt, d[2], pr,
                               d[3], pr, d[4], pr, d[5])
                   << '\n';
    }
    if (h)
        m_File << "</table> " << '\n';
    else
        pre_close();
}

void CkyReport::list_multi_dof_constraints()
{
    const CkyStruct& s = *m_pStruct;
    heading("multi_dof_constraints", "Multi-DOF Constraints");
    const bool h = html();
    if (h) {
        set_table();
        header_row({{"Id", 13},
                    {"Node-1", 14},
                    {"DOF-1", 14},
                    {"Factor-1", 14},
                    {"Node-2", 14},
                    {"DOF-2", 14},
                    {"Factor-2", 14}});
    } else {
        pre_open();
        m_File << '\n';
        m_File << "        Id       Node-1        DOF-1     Factor-1       Node-2        DOF-2     Factor-2" << '\n'
               << "---------- ------------ ------------ ------------ ------------ ------------ ------------" << '\n';
    }
    int row = 0;
    for (const kyMultiDofConstraint& c : s.m_MultiDofConstraints) {
        // Both nodes are fetched for their status alone; the row prints the node numbers held by
        // the constraint.
        kyNd n1, n2;
        FindRecordById(n1, s.m_Nodes, c.node1, true);
        FindRecordById(n2, s.m_Nodes, c.node2, true);
        // A constraint is dropped only when neither of its nodes is selected. One selected node is
        // enough to list it, because the constraint acts on that node as well.
        if (m_Report.bSelectedOnly && !selected(n1.status) && !selected(n2.status))
            continue;
        // The factors have no unit category and keep four significant digits in both forms, so
        // 0.333333 prints as 0.3333 and -1 as -1.
        if (h)
            data_row({kyFormat("%d", c.number), kyFormat("%d", c.node1), dof_name(c.dof1), kyFormat("%.4g", c.factor1),
                      kyFormat("%d", c.node2), dof_name(c.dof2), kyFormat("%.4g", c.factor2)},
                     row++ % 2 == 1);
        else
            m_File << kyFormat("%10d %12d %12s %12.4g %12d %12s %12.4g", c.number, c.node1, dof_name(c.dof1), c.factor1,
                               c.node2, dof_name(c.dof2), c.factor2)
                   << '\n';
    }
    if (h)
        m_File << "</table> " << '\n';
    else
        pre_close();
}
