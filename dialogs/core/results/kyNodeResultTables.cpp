/*
 * Turns result records of a model into display tables for nodal values, support and spring
 * reactions, constraint forces, story drift and member diagrams. The builders share one course:
 * find the records, write the headings with Start, set the row count, then fill cells by row and
 * column counted from 1. Where the model shows selected entities only, the filter runs before the
 * rows are counted, so the count and the filling must use the same test. Without records the
 * result is an empty table with no headings.
 */
#include <algorithm>
#include <cmath>

#include "dialogs/core/results/kyFrameResultTables.h"
#include "dialogs/core/results/kyResultFormat.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsText.h"

namespace {

using namespace kyResultFormat;
using Table = kyResultTable;

// Returns a pointer into the model, not a copy, so it holds only while m_CombResults is not
// resized. Callers must test for null, which stands for an index outside the list.
const kyCombResult* comb_result(const CkyStruct& m, int comb)
{
    if (comb == -1)
        return &m.m_WorkResult;
    // With three combinations, indexes 0 to 2 pass, while 3 or -2 gives null; -1 has been handled
    // above and must stay ahead of this test.
    if (comb < 0 || comb >= static_cast<int>(m.m_CombResults.size()))
        return nullptr;
    return &m.m_CombResults[static_cast<std::size_t>(comb)];
}

// Records in node order test the node at the same index; a record past the nodes is never selected.
bool node_at_shown(const CkyStruct& m, std::size_t i)
{
    return !m.m_bShowSelected || (i < m.m_Nodes.size() && Selected(m.m_Nodes[i].status));
}

// Shared by displacements and forces: the caller supplies six names and two unit categories, the
// first for values 0 to 2 and the second for values 3 to 5.
Table six_values(const CkyStruct& m, const std::vector<kyResult6Val>& values, const char* const names[6], int force,
                 int moment)
{
    Table t;
    if (values.empty())
        return t;
    const kyUnit& u = m.m_Unit;
    std::vector<std::string> headers{"Node Id"};
    for (int k = 0; k < 6; ++k)
        headers.push_back(WithUnit(names[k], u, k < 3 ? force : moment));
    Start(t, headers, 13);
    // This first pass only counts. It must apply the same test as the filling loop below, or the
    // rows written would not match t.rows. With nothing selected the table keeps its headings and
    // has no rows.
    for (std::size_t i = 0; i < values.size(); ++i)
        t.rows += node_at_shown(m, i) ? 1 : 0;
    int row = 1;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (!node_at_shown(m, i))
            continue;
        t.Set(row, 1, Integer(values[i].number));
        for (int k = 0; k < 6; ++k)
            t.Set(row, 2 + k, Number(u, k < 3 ? force : moment, values[i].values[k]));
        // The row moves on only for a node that is shown, so the table has no gaps although i
        // skips hidden nodes.
        ++row;
    }
    return t;
}

} // namespace

kyResultTable Node_Displacements(const CkyStruct& m, const std::vector<kyResult6Val>& values)
{
    static const char* const names[6] = {"Dx", "Dy", "Dz", "Dox", "Doy", "Doz"};
    return six_values(m, values, names, UC_TRANSLATIONAL_DISPLACEMENT, UC_ROTATIONAL_DISPLACEMENT);
}

kyResultTable Node_Forces(const CkyStruct& m, const std::vector<kyResult6Val>& values)
{
    static const char* const names[6] = {"Fx", "Fy", "Fz", "Mx", "My", "Mz"};
    return six_values(m, values, names, UC_FORCE, UC_MOMENT);
}

// Lists the reactions of one combination and closes with their totals. When the selection hides
// every support, the Sum row still appears, with zeros.
kyResultTable Support_Reactions(const CkyStruct& m, int comb)
{
    Table t;
    const kyCombResult* r = comb_result(m, comb);
    if (!r || r->reactions.empty())
        return t;
    const kyUnit& u = m.m_Unit;
    Start(t,
          {"Node Id", WithUnit("Rx", u, UC_FORCE), WithUnit("Ry", u, UC_FORCE), WithUnit("Rz", u, UC_FORCE),
           WithUnit("Rox", u, UC_MOMENT), WithUnit("Roy", u, UC_MOMENT), WithUnit("Roz", u, UC_MOMENT)},
          13);
    // Points into r->reactions, which stays unchanged while the table is built. Collecting first
    // gives the row count before any cell is written.
    std::vector<const kyResult6Val*> shown;
    for (const kyResult6Val& v : r->reactions) {
        kyNd nd;
        // A reaction's place in the list is not used as a node index; the node is looked up by its
        // number, unlike in node_at_shown.
        FindRecordById(nd, m.m_Nodes, v.number, true);
        if (!m.m_bShowSelected || Selected(nd.status))
            shown.push_back(&v);
    }
    // One row more than the supports shown: with four supports, rows 1 to 4 hold them and row 5
    // the sum, which is why the Sum cells below are written at t.rows.
    t.rows = static_cast<int>(shown.size()) + 1;
    double sums[6] = {};
    int row = 1;
    for (const kyResult6Val* v : shown) {
        t.Set(row, 1, Integer(v->number));
        for (int k = 0; k < 6; ++k) {
            t.Set(row, 2 + k, Number(u, k < 3 ? UC_FORCE : UC_MOMENT, v->values[k]));
            // Adds the stored values, not the printed text, so rounding in the cells does not
            // build up in the sum. The moment columns add the reaction moments alone, with no
            // share from forces times their distances.
            sums[k] += v->values[k];
        }
        ++row;
    }
    t.Set(t.rows, 1, "Sum", Table::kRed);
    for (int k = 0; k < 6; ++k)
        t.Set(t.rows, 2 + k, Number(u, k < 3 ? UC_FORCE : UC_MOMENT, sums[k]));
    return t;
}

// The code picks three things that must agree: the result list, the unit of the first three
// values, and the entity list in which the selection is looked up. An unlisted code gives an empty
// table.
kyResultTable Spring_Reactions(const CkyStruct& m, int comb, int code)
{
    Table t;
    const kyCombResult* r = comb_result(m, comb);
    if (!r)
        return t;
    enum Kind { Nodal, Coupled, Line, Surface3, Surface } kind;
    switch (code) {
    case 2:
    case 43:
        kind = Nodal;
        break;
    case 53:
    case 54:
        kind = Coupled;
        break;
    case 3:
    case 44:
        kind = Line;
        break;
    // Code 4 selects the springs of three-node shells, and codes 5 and 46 those of four-node
    // shells; the two have separate result lists and separate entity lists.
    case 4:
        kind = Surface3;
        break;
    case 5:
    case 46:
        kind = Surface;
        break;
    default:
        return t;
    }
    const std::vector<kyResult6Val>& values = kind == Nodal      ? r->nodalSpringReactions
                                              : kind == Coupled  ? r->coupledSpringReactions
                                              : kind == Line     ? r->lineSpringReactions
                                              : kind == Surface3 ? r->shell3SpringReactions
                                                                 : r->shell4SpringReactions;
    if (values.empty())
        return t;
    const kyUnit& u = m.m_Unit;
    static const char* const names[6] = {"SRx", "SRy", "SRz", "SRox", "SRoy", "SRoz"};
    const bool six = kind == Nodal || kind == Coupled;
    const bool surface = kind == Surface || kind == Surface3;
    // Line springs give force per length and surface springs pressure, while nodal and coupled
    // springs give plain forces. The last three values, where shown, are moments.
    const int translation = kind == Line ? UC_LINEAR_FORCE : surface ? UC_SURFACE_PRESSURE : UC_FORCE;
    auto category = [&](int k) { return k < 3 ? translation : UC_MOMENT; };
    std::vector<std::string> headers{kind == Line       ? "Member Id"
                                     : kind == Surface3 ? "Shell3 Id"
                                     : kind == Surface  ? "Shell4 Id"
                                                        : "Node Id"};
    for (int k = 0; k < (six ? 6 : 3); ++k)
        headers.push_back(WithUnit(names[k], u, category(k)));
    const int columns = static_cast<int>(headers.size());
    // Shares a total of 95 among the columns: seven columns get 13 as in the other nodal tables,
    // four columns get 23.
    Start(t, headers, 95 / columns);

    // The number in a record names a member, a shell or a node depending on the kind, so the
    // status must come from the matching list. With the filter off no lookup is made.
    auto shown = [&](int number) {
        if (!m.m_bShowSelected)
            return true;
        if (kind == Line) {
            kyBm b;
            FindRecordById(b, m.m_Members, number, true);
            return Selected(b.status);
        }
        if (kind == Surface3) {
            kyShell3 s;
            FindRecordById(s, m.m_Shell3s, number, true);
            return Selected(s.status);
        }
        if (kind == Surface) {
            kyShell4 s;
            FindRecordById(s, m.m_Shell4s, number, true);
            return Selected(s.status);
        }
        kyNd nd;
        FindRecordById(nd, m.m_Nodes, number, true);
        return Selected(nd.status);
    };
    std::vector<const kyResult6Val*> listed;
    for (const kyResult6Val& v : values)
        if (shown(v.number))
            listed.push_back(&v);
    t.rows = static_cast<int>(listed.size());
    int row = 1;
    for (const kyResult6Val* v : listed) {
        t.Set(row, 1, Integer(v->number));
        // The count of value columns follows the headings, six or three, so for line and surface
        // springs the last three values of the record are not printed.
        for (int k = 0; k < columns - 1; ++k)
            t.Set(row, 2 + k, Number(u, category(k), v->values[k]));
        ++row;
    }
    return t;
}

// Lists the constraint records in stored order. The selection filter is not applied here, since a
// record ties two nodes and the table shows them all.
kyResultTable Multi_DOF_Constraint_Forces(const CkyStruct& m, int comb)
{
    Table t;
    const kyCombResult* r = comb_result(m, comb);
    if (!r || r->constraintForces.empty())
        return t;
    const kyUnit& u = m.m_Unit;
    // One column can hold forces in some rows and moments in others, so its heading names both
    // units. The cell is formatted by its own freedom: 1 as a force, 4 as a moment.
    const std::string units = std::string(" [") + UnitLabel(u, UC_FORCE) + " or " + UnitLabel(u, UC_MOMENT) + "]";
    Start(t, {"Constraint Id", "Node-1", "DOF-1", "Value-1" + units, "Node-2", "DOF-2", "Value-2" + units}, 13);
    // Rotational freedoms carry moments.
    auto value = [&u](int dof, double v) { return Number(u, dof > 2 ? UC_MOMENT : UC_FORCE, v); };
    t.rows = static_cast<int>(r->constraintForces.size());
    int row = 1;
    for (const kyMultiDofConstraintForce& f : r->constraintForces) {
        t.Set(row, 1, Integer(f.number));
        t.Set(row, 2, Integer(f.node1));
        t.Set(row, 3, DofName(f.dof1));
        t.Set(row, 4, value(f.dof1, f.value1));
        t.Set(row, 5, Integer(f.node2));
        t.Set(row, 6, DofName(f.dof2));
        t.Set(row, 7, value(f.dof2, f.value2));
        ++row;
    }
    return t;
}

// Compares each listed node with the one just before it in height order, so the drift is between
// neighbours in the list and not from the base. For heights 0, 3, 3 and 6, rows 2 and 4 get
// drifts, and row 4 is measured from the node in row 3.
kyResultTable Story_Drift(const CkyStruct& m, const std::vector<kyResult6Val>& displacements)
{
    Table t;
    std::vector<kyNd> listed;
    // Only nodes with the lowest bit of nodeTag set take part; other bits may be set as well.
    for (const kyNd& nd : m.m_Nodes)
        if ((nd.nodeTag & 1) != 0 && (!m.m_bShowSelected || Selected(nd.status)))
            listed.push_back(nd);
    if (listed.empty() || displacements.empty())
        return t;
    // The vertical axis gives the heights; the two others the drifts (X and Z, or X and Y in a Z-up model).
    const bool zUp = m.m_bZVertical != 0;
    auto height = [zUp](const kyNd& nd) { return zUp ? nd.z : nd.y; };
    // Index into the six displacement values of the second horizontal direction: 1 is Dy in a Z-up
    // model, 2 is Dz otherwise. The headings below follow the same choice.
    const int second = zUp ? 1 : 2;
    // The stable sort keeps nodes of equal height in model order, so the node that serves as the
    // reference for the next story does not vary.
    std::stable_sort(listed.begin(), listed.end(), [&](const kyNd& a, const kyNd& b) { return height(a) < height(b); });
    const kyUnit& u = m.m_Unit;
    const char* axis = zUp ? "Y" : "Z";
    const std::string d2 = std::string("D") + (zUp ? "y" : "z");
    Start(t,
          {"Node Id", WithUnit("Story Height", u, UC_LENGTH), WithUnit("Dx", u, UC_TRANSLATIONAL_DISPLACEMENT),
           WithUnit("X Drift", u, UC_TRANSLATIONAL_DISPLACEMENT), "X Drift Ratio",
           WithUnit(d2.c_str(), u, UC_TRANSLATIONAL_DISPLACEMENT),
           WithUnit((std::string(axis) + " Drift").c_str(), u, UC_TRANSLATIONAL_DISPLACEMENT),
           std::string(axis) + " Drift Ratio"},
          11);
    t.rows = static_cast<int>(listed.size());
    double factors[kUnitCategoryCount];
    GetConversionFactors(factors, u, kyUnit());
    // Length and displacement may have different units, so both are brought to a common one before
    // dividing. With 0.6 in of drift over 10 ft, fL is 12 times fD and the ratio is 0.6 / 120,
    // printed as 0.500 %.
    const double fL = factors[UC_LENGTH], fD = factors[UC_TRANSLATIONAL_DISPLACEMENT];
    // The displacement vector is sorted by node number; a node without a record has not moved.
    auto horizontal = [&](const kyNd& nd, double& a, double& b) {
        a = b = 0.0;
        // The search stops at the first record with this number or a higher one, so the equality
        // test below is needed to tell a hit from a gap.
        const auto it = std::lower_bound(displacements.begin(), displacements.end(), nd.number,
                                         [](const kyResult6Val& r, int n) { return r.number < n; });
        if (it != displacements.end() && it->number == nd.number) {
            a = it->values[0];
            b = it->values[second];
        }
    };
    for (std::size_t i = 0; i < listed.size(); ++i) {
        const int row = static_cast<int>(i) + 1;
        double dx = 0, dz = 0;
        horizontal(listed[i], dx, dz);
        t.Set(row, 1, Integer(listed[i].number));
        t.Set(row, 3, Number(u, UC_TRANSLATIONAL_DISPLACEMENT, dx));
        t.Set(row, 6, Number(u, UC_TRANSLATIONAL_DISPLACEMENT, dz));
        // The lowest node has no story beneath it: its displacements are shown, its height and
        // drift cells stay blank.
        if (i == 0)
            continue;
        double px = 0, pz = 0;
        horizontal(listed[i - 1], px, pz);
        const double H = std::fabs(height(listed[i]) - height(listed[i - 1]));
        // Nodes at the same height form no story, and the ratio would divide by zero. The row
        // keeps its displacements only.
        if (H == 0.0)
            continue;
        // Drifts are sizes without direction: displacements of 0.4 and -0.1 give 0.5.
        const double xd = std::fabs(dx - px), zd = std::fabs(dz - pz);
        t.Set(row, 2, kyFormat("%.3f", H));
        t.Set(row, 4, Number(u, UC_TRANSLATIONAL_DISPLACEMENT, xd));
        t.Set(row, 5, kyFormat("%.3f %%", fD * xd / (fL * H) * 100.0));
        t.Set(row, 7, Number(u, UC_TRANSLATIONAL_DISPLACEMENT, zd));
        t.Set(row, 8, kyFormat("%.3f %%", fD * zd / (fL * H) * 100.0));
    }
    return t;
}

// Writes one block of rows for each member shown, with a blank row after it. The block size is
// worked out twice, in the count and after filling, and both must stay the same.
kyResultTable Beam_VMD(const CkyStruct& m, int comb, bool allPoints)
{
    Table t;
    const kyCombResult* r = comb_result(m, comb);
    if (!r || r->memberDiagrams.empty())
        return t;
    const kyUnit& u = m.m_Unit;
    std::vector<std::string> headers{"Member Id",
                                     "Distance (%L)",
                                     WithUnit("Fx (Axial)", u, UC_FORCE),
                                     WithUnit("Fy (Major Shear)", u, UC_FORCE),
                                     WithUnit("Fz (Minor Shear)", u, UC_FORCE),
                                     WithUnit("Mx (Torsion)", u, UC_MOMENT),
                                     WithUnit("My (Minor Moment)", u, UC_MOMENT),
                                     WithUnit("Mz (Major Moment)", u, UC_MOMENT)};
    // Columns 9 and 10 exist only in this mode, so the lambda that writes a point tests allPoints
    // again before filling them.
    if (allPoints) {
        headers.push_back(WithUnit("Dy (Major Deflection)", u, UC_TRANSLATIONAL_DISPLACEMENT));
        headers.push_back(WithUnit("Dz (Minor Deflection)", u, UC_TRANSLATIONAL_DISPLACEMENT));
    }
    const int columns = static_cast<int>(headers.size());
    Start(t, headers, 95 / columns);
    auto shown = [&m](int number) {
        kyBm b;
        FindRecordById(b, m.m_Members, number, true);
        return !m.m_bShowSelected || Selected(b.status);
    };
    std::vector<const kyBmVMD*> listed;
    for (const kyBmVMD& d : r->memberDiagrams)
        if (shown(d.number)) {
            listed.push_back(&d);
            // All stations plus a blank row, or two ends plus a blank row.
            t.rows += allPoints ? static_cast<int>(d.stations.size()) + 1 : 3;
        }
    int row = 1;
    // Writes one station at the current row and advances it; the member number is left to the
    // caller, so it appears only on the first row of a block.
    auto point = [&](const kyVMD& p) {
        t.Set(row, 2, kyFormat("%.3f", p.position));
        const double forces[6] = {p.Fx, p.Fy, p.Fz, p.Mx, p.My, p.Mz};
        for (int k = 0; k < 6; ++k)
            t.Set(row, 3 + k, Number(u, k < 3 ? UC_FORCE : UC_MOMENT, forces[k]));
        if (allPoints) {
            t.Set(row, 9, Number(u, UC_TRANSLATIONAL_DISPLACEMENT, p.Dy));
            t.Set(row, 10, Number(u, UC_TRANSLATIONAL_DISPLACEMENT, p.Dz));
        }
        ++row;
    };
    for (const kyBmVMD* d : listed) {
        const int first = row;
        t.Set(row, 1, Integer(d->number));
        if (allPoints) {
            for (const kyVMD& p : d->stations)
                point(p);
        } else if (!d->stations.empty()) {
            // A diagram with a single station is written once, not as both ends.
            point(d->stations.front());
            if (d->stations.size() > 1)
                point(d->stations.back());
        }
        // Steps over the blank row, and over unused rows of a short diagram. Five stations
        // starting at row 1 put the next member at row 7; with end points only it starts at row 4.
        row = first + (allPoints ? static_cast<int>(d->stations.size()) + 1 : 3);
    }
    return t;
}
