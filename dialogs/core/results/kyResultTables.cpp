/*
 * Builds the result tables for shells, bricks, member envelopes and concrete design as sparse
 * cells of ready text, with rows and columns counted from 1. A builder returns an unbuilt table
 * when its results are empty; otherwise it sets the headers, fixes t.rows by a count and writes
 * the cells row by row. Set does not change t.rows, so the count and the writing must apply the
 * same m_bShowSelected filter. Shell and brick points share point_rows, while the member tables
 * first gather the records they list. Results refer to elements by number, and a missing element
 * throws.
 */
#include "dialogs/core/results/kyResultTables.h"

#include <cmath>

#include "dialogs/core/results/kyResultFormat.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "fem/solvers/kvsPrincipalValues.h"
#include "tools/kvsConstants.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

void kyResultTable::Set(int row, int col, std::string text, int color)
{
    // Replaces a cell already set at this place. rows does not grow with it, so the builder has to
    // count its rows itself.
    cells[{row, col}] = Cell{std::move(text), color};
}

const std::string& kyResultTable::Text(int row, int col) const
{
    // The static string lets a missing cell be returned by reference. A caller must not keep the
    // reference beyond the table or a change to that cell.
    static const std::string empty;
    const auto it = cells.find({row, col});
    return it == cells.end() ? empty : it->second.text;
}

int kyResultTable::Color(int row, int col) const
{
    const auto it = cells.find({row, col});
    return it == cells.end() ? kDefaultColor : it->second.color;
}

namespace {

using Table = kyResultTable;

constexpr auto& unit_label = kyResultFormat::UnitLabel;
constexpr auto& with_unit = kyResultFormat::WithUnit;
constexpr auto& number = kyResultFormat::Number;
constexpr auto& integer = kyResultFormat::Integer;
constexpr auto& start = kyResultFormat::Start;
constexpr auto& selected = kyResultFormat::Selected;

// The points a shell (brick) lists under the stress location setting: the centre, the nodes, or both.
std::vector<int> points_listed(int location, int nodes)
{
    // Point 0 is the centre and 1 to `nodes` are the corners. For 4 nodes, location 1 gives 1 2 3
    // 4, location 2 gives 0 1 2 3 4, and other values give the centre alone.
    std::vector<int> points;
    if (location != 1)
        points.push_back(0);
    if (location == 1 || location == 2)
        for (int k = 1; k <= nodes; ++k)
            points.push_back(k);
    return points;
}

template <typename Element> int listed_count(const CkyStruct& m, const std::vector<Element>& elements)
{
    // Counts the model's elements, not the result records, so the row count fits when each listed
    // element has one record.
    if (!m.m_bShowSelected)
        return static_cast<int>(elements.size());
    int n = 0;
    for (const Element& e : elements)
        n += selected(e.status) ? 1 : 0;
    return n;
}

const kyCombResult* comb_result(const CkyStruct& m, int comb)
{
    // -1 stands for m_WorkResult. Other indexes outside the combinations give null, which the
    // builders turn into an unbuilt table. The pointer looks into the model, which keeps
    // ownership.
    if (comb == -1)
        return &m.m_WorkResult;
    if (comb < 0 || comb >= static_cast<int>(m.m_CombResults.size()))
        return nullptr;
    return &m.m_CombResults[static_cast<std::size_t>(comb)];
}

int corner_node(const kyShell4& s, int point)
{
    // The point counts from 1 and is not checked; the centre, 0, has no node and must be handled
    // by the caller.
    const int nodes[4] = {s.node1, s.node2, s.node3, s.node4};
    return nodes[point - 1];
}

int corner_node(const kyBrick& b, int point)
{
    const int nodes[8] = {b.node1, b.node2, b.node3, b.node4, b.node5, b.node6, b.node7, b.node8};
    return nodes[point - 1];
}

// Point rows: the element number on its first row, "Center" or the node in column 2, a blank row after each
// element. value(table, row, record, point) writes the value columns of one point.
template <typename Element, typename Record, typename Value>
void point_rows(Table& t, const CkyStruct& m, const std::vector<Element>& elements, const std::vector<Record>& records,
                int nodes, Value value, bool joinSingle = false)
{
    // The points are the same for each element, so the row count is a plain product. A shell with
    // centre and nodes takes 5 + 1 = 6 rows: 10 listed shells give 60, and the second one starts
    // at row 7.
    const std::vector<int> points = points_listed(m.m_nStressLocation, nodes);
    // A blank row parts the elements' groups of rows; where `joinSingle`, one row each needs no parting.
    const int gap = points.size() > 1 || !joinSingle ? 1 : 0;
    t.rows = static_cast<int>(points.size() + gap) * listed_count(m, elements);
    int row = 1;
    for (const Record& r : records) {
        // The lookup supplies the status for the filter and the nodes for column 2. A record whose
        // element is not in the model throws here, and no table is returned.
        Element e;
        FindRecordById(e, elements, r.number, true);
        // Skipped before `row` moves, so a hidden element leaves no gap and the rows agree with
        // listed_count.
        if (m.m_bShowSelected && !selected(e.status))
            continue;
        t.Set(row, 1, integer(r.number));
        for (int p : points) {
            t.Set(row, 2, p == 0 ? std::string("Center") : integer(corner_node(e, p)));
            // Columns 1 and 2 are done, so `value` writes from column 3 on. The point is also the
            // index into the record's arrays, with the centre at 0 and the nodes after it.
            value(t, row, r, p);
            ++row;
        }
        row += gap;
    }
}

// Asking has a side effect: when the answer is true the user has already been told in a message
// box, so it should be called once per table and only when the table would otherwise be built.
bool refuse_spectrum(const CkyStruct& m, int comb, const char* message)
{
    if (!m.IsResponseSpectrumLoadCombination(comb))
        return false;
    GetHost().MessageBox(message, "Ostrel", kyMB_OK, kyMB_ICONNONE, kyIDOK);
    return true;
}

const char* const kNoSpectrumPrincipalStresses =
    "Principal stresses are not available to load combination that contains response spectrum analysis results.";

// The combination's results behind a table of principal values, or null: none of that kind, or the
// combination holds spectrum results, whose principal values mean nothing (the user is told why).
template <typename Record>
const kyCombResult* principal_source(const CkyStruct& m, int comb, std::vector<Record> kyCombResult::*records,
                                     const char* refusal)
{
    // The tests run left to right, so the message comes up only when there are results to refuse;
    // a missing combination or an empty list returns quietly. The list is named by a member
    // pointer, which lets shell and brick tables share this check.
    const kyCombResult* r = comb_result(m, comb);
    if (!r || (r->*records).empty() || refuse_spectrum(m, comb, refusal))
        return nullptr;
    return r;
}

} // namespace

kyResultTable Shell4_ForceMoments(const CkyStruct& m, int comb)
{
    Table t;
    const kyCombResult* r = comb_result(m, comb);
    if (!r || r->shell4Stresses.empty())
        return t;
    const kyUnit& u = m.m_Unit;
    start(t,
          {"Shell Id", "Node Id", with_unit("Fxx", u, UC_LINEAR_FORCE), with_unit("Fyy", u, UC_LINEAR_FORCE),
           with_unit("Fxy", u, UC_LINEAR_FORCE), with_unit("Mxx", u, UC_LINEAR_MOMENT),
           with_unit("Myy", u, UC_LINEAR_MOMENT), with_unit("Mxy", u, UC_LINEAR_MOMENT),
           with_unit("Vxx", u, UC_LINEAR_FORCE), with_unit("Vyy", u, UC_LINEAR_FORCE)},
          9);
    // Columns 3 to 5 take the membrane forces, 6 to 8 the moments in plate[p][0] to [2], and 9 and
    // 10 the shears in plate[p][3] and [4]. The header order above depends on this layout.
    point_rows(t, m, m.m_Shell4s, r->shell4Stresses, 4, [&u](Table& tb, int row, const kyShellStress& s, int p) {
        for (int i = 0; i < 3; ++i)
            tb.Set(row, 3 + i, number(u, UC_LINEAR_FORCE, s.membrane[p][i]));
        for (int i = 0; i < 3; ++i)
            tb.Set(row, 6 + i, number(u, UC_LINEAR_MOMENT, s.plate[p][i]));
        for (int i = 0; i < 2; ++i)
            tb.Set(row, 9 + i, number(u, UC_LINEAR_FORCE, s.plate[p][3 + i]));
    });
    return t;
}

kyResultTable Shell4_Nodal_Resultants(const CkyStruct& m, int comb)
{
    Table t;
    const kyCombResult* r = comb_result(m, comb);
    if (!r || r->shell4Stresses.empty())
        return t;
    const kyUnit& u = m.m_Unit;
    start(t,
          {"Shell Id", "Node", with_unit("Fx", u, UC_FORCE), with_unit("Fy", u, UC_FORCE), with_unit("Fz", u, UC_FORCE),
           with_unit("Mx", u, UC_MOMENT), with_unit("My", u, UC_MOMENT)},
          13);
    // The resultants are listed at the four nodes whatever the stress location setting, so each
    // shell takes 4 rows and a blank one: the shell numbers stand on rows 1, 6, 11 and so on.
    t.rows = 5 * listed_count(m, m.m_Shell4s);
    int row = 1;
    for (const kyShellStress& s : r->shell4Stresses) {
        kyShell4 e;
        FindRecordById(e, m.m_Shell4s, s.number, true);
        if (m.m_bShowSelected && !selected(e.status))
            continue;
        t.Set(row, 1, integer(s.number));
        // k counts from 0 for the record's arrays, while corner_node wants 1 to 4. The loop moves
        // `row` itself, and the extra step after it leaves the blank row.
        for (int k = 0; k < 4; ++k, ++row) {
            t.Set(row, 2, integer(corner_node(e, k + 1)));
            // Fx and Fy come from the membrane part of the shell, Fz and the two moments from its
            // plate part.
            t.Set(row, 3, number(u, UC_FORCE, s.membraneNodal[k][0]));
            t.Set(row, 4, number(u, UC_FORCE, s.membraneNodal[k][1]));
            t.Set(row, 5, number(u, UC_FORCE, s.plateNodal[k][0]));
            t.Set(row, 6, number(u, UC_MOMENT, s.plateNodal[k][1]));
            t.Set(row, 7, number(u, UC_MOMENT, s.plateNodal[k][2]));
        }
        ++row;
    }
    return t;
}

kyResultTable Shell4_Principal_ForceMoments(const CkyStruct& m, int comb)
{
    Table t;
    const kyCombResult* r = principal_source(m, comb, &kyCombResult::shell4Stresses,
                                             "Principal forces and moments are not available to load combination "
                                             "that contains response spectrum analysis results.");
    if (!r)
        return t;
    const kyUnit& u = m.m_Unit;
    start(t,
          {"Shell Id", "Node Id", with_unit("Fmax", u, UC_LINEAR_FORCE), with_unit("Fmin", u, UC_LINEAR_FORCE),
           "F-Angle [deg]", with_unit("Mmax", u, UC_LINEAR_MOMENT), with_unit("Mmin", u, UC_LINEAR_MOMENT),
           "M-Angle [deg]", with_unit("Vmax", u, UC_LINEAR_FORCE), "V-Angle [deg]"},
          9);
    point_rows(t, m, m.m_Shell4s, r->shell4Stresses, 4, [&u](Table& tb, int row, const kyShellStress& s, int p) {
        // The three calculations below share mx and angle, so each result must be put in the table
        // before the next call overwrites it.
        double mx = 0, mn = 0, angle = 0;
        Calc_Principal_Stress_2D(mx, mn, angle, s.membrane[p][0], s.membrane[p][1], s.membrane[p][2]);
        tb.Set(row, 3, number(u, UC_LINEAR_FORCE, mx));
        tb.Set(row, 4, number(u, UC_LINEAR_FORCE, mn));
        tb.Set(row, 5, kyFormat("%.3f", angle));
        // The plane stress formula serves for the moments too, since Mxx, Myy and Mxy change with
        // rotation in the same way as Sxx, Syy and Sxy.
        Calc_Principal_Stress_2D(mx, mn, angle, s.plate[p][0], s.plate[p][1], s.plate[p][2]);
        tb.Set(row, 6, number(u, UC_LINEAR_MOMENT, mx));
        tb.Set(row, 7, number(u, UC_LINEAR_MOMENT, mn));
        tb.Set(row, 8, kyFormat("%.3f", angle));
        // The two shears are the components of one resultant, so there is a single value with its
        // angle and no minimum.
        Calc_Result_Stress_2D(mx, angle, s.plate[p][3], s.plate[p][4]);
        tb.Set(row, 9, number(u, UC_LINEAR_MOMENT, mx)); // the moment format, as the other plate values
        tb.Set(row, 10, kyFormat("%.3f", angle));
    });
    return t;
}

kyResultTable Shell4_Stresses(const CkyStruct& m, int comb, int face)
{
    Table t;
    const kyCombResult* r = comb_result(m, comb);
    // The face indexes the stress array directly, so a value other than 0 or 1 is turned away with
    // an unbuilt table.
    if (!r || r->shell4Stresses.empty() || face < 0 || face > 1)
        return t;
    const kyUnit& u = m.m_Unit;
    start(t,
          {"Shell Id", "Node Id", with_unit("Sxx", u, UC_STRESS), with_unit("Syy", u, UC_STRESS),
           with_unit("Szz", u, UC_STRESS), with_unit("Sxy", u, UC_STRESS), with_unit("Sxz", u, UC_STRESS),
           with_unit("Syz", u, UC_STRESS)},
          11);
    point_rows(t, m, m.m_Shell4s, r->shell4Stresses, 4, [&u, face](Table& tb, int row, const kyShellStress& s, int p) {
        // Copied by index, so the headers must follow the record's order: Sxy, Sxz, Syz here,
        // while the brick table has Sxy, Syz, Sxz.
        for (int i = 0; i < 6; ++i)
            tb.Set(row, 3 + i, number(u, UC_STRESS, s.stress[face][p][i]));
    });
    return t;
}

kyResultTable Shell4_Principal_Stresses(const CkyStruct& m, int comb)
{
    Table t;
    const kyCombResult* r = principal_source(m, comb, &kyCombResult::shell4Stresses, kNoSpectrumPrincipalStresses);
    if (!r)
        return t;
    const kyUnit& u = m.m_Unit;
    start(t,
          {"Shell Id", "Node Id", with_unit("Top-S1", u, UC_STRESS), with_unit("Top-S2", u, UC_STRESS),
           with_unit("Top-Von Mises", u, UC_STRESS), with_unit("Bot-S1", u, UC_STRESS),
           with_unit("Bot-S2", u, UC_STRESS), with_unit("Bot-Von Mises", u, UC_STRESS)},
          11);
    point_rows(t, m, m.m_Shell4s, r->shell4Stresses, 4, [&u](Table& tb, int row, const kyShellStress& s, int p) {
        for (int face = 0; face < 2; ++face) {
            const double* st = s.stress[face][p];
            double s1 = 0, s2 = 0, angle = 0;
            // Takes Sxx, Syy and Sxy; index 2 is Szz, which the plane calculation does not use.
            // The angle is an output of the call without a column here.
            Calc_Principal_Stress_2D(s1, s2, angle, st[0], st[1], st[3]);
            // The top face fills columns 3 to 5 and the bottom 6 to 8: for face 1, S1 goes to 3 +
            // 3 * 1 = 6.
            tb.Set(row, 3 + 3 * face, number(u, UC_STRESS, s1));
            tb.Set(row, 4 + 3 * face, number(u, UC_STRESS, s2));
            tb.Set(row, 5 + 3 * face, number(u, UC_STRESS, VonMises2D(s1, s2)));
        }
    });
    return t;
}

kyResultTable Shell4_WoodArmerMoments(const CkyStruct& m)
{
    Table t;
    if (m.m_WoodArmerMoments.empty())
        return t;
    const kyUnit& u = m.m_Unit;
    start(t,
          {"Shell Id", "Node Id", with_unit("Bot-Mux", u, UC_LINEAR_MOMENT), with_unit("Bot-Muy", u, UC_LINEAR_MOMENT),
           with_unit("Top-Mux", u, UC_LINEAR_MOMENT), with_unit("Top-Muy", u, UC_LINEAR_MOMENT), "Bot-Mux Comb#",
           "Bot-Muy Comb#", "Top-Mux Comb#", "Top-Muy Comb#"},
          9);
    point_rows(t, m, m.m_Shell4s, m.m_WoodArmerMoments, 4, [&u](Table& tb, int row, const kyWoodArmerMoment& w, int p) {
        // The four values run Bot-Mux, Bot-Muy, Top-Mux, Top-Muy, and column 7 + i names the
        // combination behind the moment in column 3 + i. Stored indexes count from 0 and shown
        // numbers from 1, as in the combination list.
        for (int i = 0; i < 4; ++i) {
            tb.Set(row, 3 + i, number(u, UC_LINEAR_MOMENT, w.moment[p][i]));
            tb.Set(row, 7 + i, integer(w.comb[p][i] + 1));
        }
    });
    return t;
}

kyResultTable Brick_Stresses(const CkyStruct& m, int comb)
{
    Table t;
    const kyCombResult* r = comb_result(m, comb);
    if (!r || r->brickStresses.empty())
        return t;
    const kyUnit& u = m.m_Unit;
    start(t,
          {"Brick Id", "Node Id", with_unit("Sx", u, UC_STRESS), with_unit("Sy", u, UC_STRESS),
           with_unit("Sz", u, UC_STRESS), with_unit("Sxy", u, UC_STRESS), with_unit("Syz", u, UC_STRESS),
           with_unit("Sxz", u, UC_STRESS)},
          11);
    // With 8 nodes, a brick listed with its centre and nodes takes 9 + 1 = 10 rows.
    point_rows(t, m, m.m_Bricks, r->brickStresses, 8, [&u](Table& tb, int row, const kyBrickStress& s, int p) {
        for (int i = 0; i < 6; ++i)
            tb.Set(row, 3 + i, number(u, UC_STRESS, s.stress[p][i]));
    });
    return t;
}

kyResultTable Brick_Principal_Stresses(const CkyStruct& m, int comb)
{
    Table t;
    const kyCombResult* r = principal_source(m, comb, &kyCombResult::brickStresses, kNoSpectrumPrincipalStresses);
    if (!r)
        return t;
    const kyUnit& u = m.m_Unit;
    start(t,
          {"Brick Id", "Node Id", with_unit("S1", u, UC_STRESS), with_unit("S2", u, UC_STRESS),
           with_unit("S3", u, UC_STRESS), with_unit("Von Mises", u, UC_STRESS), "v1x", "v1y", "v1z", "v3x", "v3y",
           "v3z"},
          7);
    point_rows(t, m, m.m_Bricks, r->brickStresses, 8, [&u](Table& tb, int row, const kyBrickStress& s, int p) {
        const double* st = s.stress[p];
        // The components go in as the record stores them: Sx, Sy, Sz, Sxy, Syz, Sxz.
        const kyPrincipalStress3D ps = PrincipalStresses3D(st[0], st[1], st[2], st[3], st[4], st[5]);
        for (int i = 0; i < 3; ++i)
            tb.Set(row, 3 + i, number(u, UC_STRESS, ps.s[i]));
        tb.Set(row, 6, number(u, UC_STRESS, ps.vonMises));
        // Only the first and third principal directions are listed; the second is perpendicular to
        // both and can be derived from them.
        for (int i = 0; i < 3; ++i) {
            tb.Set(row, 7 + i, kyFormat("%.3f", ps.v1[i]));
            tb.Set(row, 10 + i, kyFormat("%.3f", ps.v3[i]));
        }
    });
    return t;
}

kyResultTable Beam_Envelop(const CkyStruct& m)
{
    Table t;
    if (m.m_RcEnvelopes.empty())
        return t;
    const kyUnit& u = m.m_Unit;
    start(t,
          {"Member Id", "Distance (%L)", with_unit("max Mz (Major Moment)", u, UC_MOMENT),
           with_unit("min Mz (Major Moment)", u, UC_MOMENT), with_unit("abs Fy (Major Shear)", u, UC_FORCE),
           "max Mz Comb#", "min Mz Comb#", "abs Fy Comb#"},
          11);
    // Pointers suffice, because the model is const here and the envelopes are not moved before the
    // second loop reads them.
    std::vector<const kyMaxBmVMD*> listed;
    for (const kyMaxBmVMD& e : m.m_RcEnvelopes) {
        kyBm b;
        FindRecordById(b, m.m_Members, e.number, true);
        if (!m.m_bShowSelected || selected(b.status)) {
            listed.push_back(&e);
            // One row per station and a blank one: 11 stations take 12 rows. Members may differ in
            // their stations, so the total is summed, not multiplied.
            t.rows += static_cast<int>(e.stations.size()) + 1;
        }
    }
    int row = 1;
    for (const kyMaxBmVMD* e : listed) {
        t.Set(row, 1, integer(e->number));
        for (const kyMaxVMD& s : e->stations) {
            t.Set(row, 2, kyFormat("%.3f", s.position));
            // Of the stored components, 5 is Mz and 1 is Fy, as the headers name them.
            t.Set(row, 3, number(u, UC_MOMENT, s.max[5]));
            t.Set(row, 4, number(u, UC_MOMENT, s.min[5]));
            // The extreme of larger magnitude supplies the shear: max 12 and min -20 pick the min
            // side, and so does a tie. The same flag picks the combination in column 8, which
            // keeps value and combination together.
            const bool useMax = std::fabs(s.max[1]) > std::fabs(s.min[1]);
            t.Set(row, 5, number(u, UC_FORCE, useMax ? s.max[1] : s.min[1]));
            t.Set(row, 6, integer(s.maxComb[5] + 1));
            t.Set(row, 7, integer(s.minComb[5] + 1));
            t.Set(row, 8, integer((useMax ? s.maxComb[1] : s.minComb[1]) + 1));
            ++row;
        }
        ++row;
    }
    return t;
}

namespace {

// The "Member Id" block of the beam and shear tables: the number alone, then the section label on the first
// station row, a blank row after the last station.
int station_block_rows(std::size_t stations)
{
    // The number row, the stations and the blank row: 5 stations take 7 rows, so a member that
    // starts on row 1 is followed by one on row 8.
    return static_cast<int>(stations) + 2;
}

} // namespace

kyResultTable Beam_Concrete_Design(const CkyStruct& m)
{
    Table t;
    if (m.m_BmRcResults.empty())
        return t;
    const kyUnit& u = m.m_Unit;
    // Steel areas take the Dimension label squared: with the label "in" the header begins "Bot-As
    // [in^2]". The values below use the Dimension number format as well.
    const std::string area = std::string(" [") + unit_label(u, UC_DIMENSION) + "^2] (-1.0 means section too small)";
    start(t,
          {"Member Id", "Distance (%L)", with_unit("fc", u, UC_MODULUS), with_unit("fy", u, UC_MODULUS),
           with_unit("Bot-Mu", u, UC_MOMENT), "Bot-As" + area, with_unit("Top-Mu", u, UC_MOMENT), "Top-As" + area},
          11);
    struct Listed {
        // The result stays in the model and is only pointed to, while the material and section are
        // held by value, since FindRecordById fills a record that the caller supplies.
        const kyBmRcResult* result;
        kyMat mat;
        kySect sect;
    };
    std::vector<Listed> listed;
    for (const kyBmRcResult& r : m.m_BmRcResults) {
        Listed l{&r, kyMat(), kySect()};
        kyBm b;
        FindRecordById(b, m.m_Members, r.number, true);
        if (m.m_bShowSelected && !selected(b.status))
            continue;
        FindRecordById(l.mat, m.m_Materials, b.mat, true);
        FindRecordById(l.sect, m.m_Sections, b.sect, true);
        kyBmRcCrit crit;
        FindRecordById(crit, m.m_BmRcCrits, b.rcCriteria, true);
        listed.push_back(l);
        // Counted after the filter, so that t.rows covers the same members as `listed`.
        t.rows += station_block_rows(r.stations.size());
    }
    int row = 1;
    for (const Listed& l : listed) {
        t.Set(row++, 1, integer(l.result->number));
        t.Set(row, 1, l.sect.label);
        for (const kyBmReinf& s : l.result->stations) {
            // One negative area turns the whole station row red, moments and strengths included,
            // so a section that is too small stands out whichever side fails.
            const int color = s.topAs < 0.0 || s.bottomAs < 0.0 ? Table::kRed : Table::kBlack;
            t.Set(row, 2, kyFormat("%.3f", s.position), color);
            // The strengths have one fixed decimal whatever precision the units are set to; only
            // their header follows the unit settings.
            t.Set(row, 3, kyFormat("%.1f", l.mat.fc), color);
            t.Set(row, 4, kyFormat("%.1f", l.mat.fy), color);
            t.Set(row, 5, number(u, UC_MOMENT, s.bottomMoment), color);
            t.Set(row, 6, number(u, UC_DIMENSION, s.bottomAs), color);
            t.Set(row, 7, number(u, UC_MOMENT, s.topMoment), color);
            t.Set(row, 8, number(u, UC_DIMENSION, s.topAs), color);
            ++row;
        }
        if (!l.result->stations.empty())
            ++row;
    }
    return t;
}

kyResultTable Column_Concrete_Design(const CkyStruct& m)
{
    Table t;
    if (m.m_ColRcResults.empty())
        return t;
    const kyUnit& u = m.m_Unit;
    start(t,
          {"Member Id", "Section", "Unity Check", "Comb#", "Distance (%L)", with_unit("P", u, UC_FORCE),
           with_unit("Mz", u, UC_MOMENT), with_unit("My", u, UC_MOMENT), "Mz-Factor", "My-Factor", "Beta-d", "Cmx",
           "Cmy"},
          7);
    std::vector<const kyColRcResult*> listed;
    for (const kyColRcResult& r : m.m_ColRcResults) {
        kyBm b;
        FindRecordById(b, m.m_Members, r.number, true);
        if (m.m_bShowSelected && !selected(b.status))
            continue;
        kyMat mat;
        kySect sect;
        kyColRcCrit crit;
        // These lookups serve as a check: a missing material, section or criteria record throws
        // before the member is listed. The section text shown further down comes from the result
        // itself.
        FindRecordById(mat, m.m_Materials, b.mat, true);
        FindRecordById(sect, m.m_Sections, b.sect, true);
        FindRecordById(crit, m.m_ColRcCrits, b.rcCriteria, true);
        listed.push_back(&r);
    }
    // Each member has one row and no blank row follows, so the size of the list is the row count.
    t.rows = static_cast<int>(listed.size());
    int row = 1;
    for (const kyColRcResult* r : listed) {
        t.Set(row, 1, integer(r->number));
        t.Set(row, 2, r->section);
        // Only this cell changes colour, and only above the limit: 1.0 exactly stays black. The
        // text is rounded but the test is not, so 1.0004 shows as a red 1.000.
        t.Set(row, 3, kyFormat("%.3f", r->unityCheck), r->unityCheck > 1.0 ? Table::kRed : Table::kBlack);
        t.Set(row, 4, integer(r->combination + 1));
        t.Set(row, 5, kyFormat("%.2f", r->position));
        t.Set(row, 6, number(u, UC_FORCE, r->P));
        t.Set(row, 7, number(u, UC_MOMENT, r->Mz));
        t.Set(row, 8, number(u, UC_MOMENT, r->My));
        const double factors[5] = {r->MzFactor, r->MyFactor, r->BetaD, r->Cmx, r->Cmy};
        for (int i = 0; i < 5; ++i)
            t.Set(row, 9 + i, kyFormat("%.3f", factors[i]));
        ++row;
    }
    return t;
}

kyResultTable Concrete_Shear_Design(const CkyStruct& m)
{
    Table t;
    if (m.m_RcShearResults.empty())
        return t;
    const kyUnit& u = m.m_Unit;
    start(t,
          {"Member Id", "Distance (%L)", with_unit("fc", u, UC_MODULUS), with_unit("fys", u, UC_MODULUS),
           "Stirrup/tie-size", "Stirrup/tie-legs", with_unit("Shear", u, UC_FORCE), with_unit("Axial", u, UC_FORCE),
           std::string("Stirrup/tie-spacing [") + unit_label(u, UC_DIMENSION) +
               "] (blank means stirrup not needed, -1.0 means section too small)",
           with_unit("phi-Vc", u, UC_FORCE), "Comb#"},
          8);
    // Null when the model's rebar set index is out of range; the bar sizes then stay blank and the
    // rest of the table is still built.
    const kyBarDatabase* bars = m.m_nBarDatabase >= 0 && m.m_nBarDatabase < static_cast<int>(m.m_BarDatabases.size())
                                    ? &m.m_BarDatabases[static_cast<std::size_t>(m.m_nBarDatabase)]
                                    : nullptr;
    struct Listed {
        const kyRcShearResult* result;
        kyMat mat;
        kySect sect;
        // Size and legs are settled in the first loop, while the member and its criteria are at
        // hand.
        std::string size;
        int legs;
    };
    std::vector<Listed> listed;
    for (const kyRcShearResult& r : m.m_RcShearResults) {
        kyBm b;
        FindRecordById(b, m.m_Members, r.number, true);
        if (m.m_bShowSelected && !selected(b.status))
            continue;
        Listed l{&r, kyMat(), kySect(), std::string(), 0};
        FindRecordById(l.mat, m.m_Materials, b.mat, true);
        FindRecordById(l.sect, m.m_Sections, b.sect, true);
        int barIndex = -1;
        // The class decides which list the member's criteria number belongs to: "B" in either case
        // means the beam criteria, and any other class is looked up among the column criteria. The
        // same number in the other list would be a different record.
        if (EqualNoCase(b.rcClass, "B")) {
            kyBmRcCrit crit;
            FindRecordById(crit, m.m_BmRcCrits, b.rcCriteria, true);
            barIndex = crit.stirrupBarIndex;
            l.legs = crit.stirrupLegs;
        } else {
            kyColRcCrit crit;
            FindRecordById(crit, m.m_ColRcCrits, b.rcCriteria, true);
            barIndex = crit.stirrupBarIndex;
            l.legs = crit.stirruplegs;
        }
        // A size outside the current rebar set (another set made current since the design) is left blank.
        if (bars && barIndex >= 0 && barIndex < static_cast<int>(bars->bars.size()))
            l.size = kyFormat("#%d", bars->bars[static_cast<std::size_t>(barIndex)].number);
        listed.push_back(l);
        t.rows += station_block_rows(r.stations.size());
    }
    int row = 1;
    for (const Listed& l : listed) {
        t.Set(row++, 1, integer(l.result->number));
        t.Set(row, 1, l.sect.label);
        for (const kyShearReinf& s : l.result->stations) {
            // A negative spacing marks a section that is too small and turns the whole row red.
            // Zero means that no stirrup is needed: the row stays black and its spacing cell is
            // blank.
            const int color = s.spacing < 0.0 ? Table::kRed : Table::kBlack;
            t.Set(row, 2, kyFormat("%.3f", s.position), color);
            t.Set(row, 3, kyFormat("%.1f", l.mat.fc), color);
            t.Set(row, 4, kyFormat("%.1f", l.mat.fys), color);
            t.Set(row, 5, l.size, color);
            t.Set(row, 6, integer(l.legs), color);
            t.Set(row, 7, number(u, UC_FORCE, s.shear), color);
            t.Set(row, 8, number(u, UC_FORCE, s.axial), color);
            t.Set(row, 9, s.spacing == 0.0 ? std::string() : number(u, UC_DIMENSION, s.spacing), color);
            t.Set(row, 10, number(u, UC_FORCE, s.phiVc), color);
            // -1 is shown as a dash, as adding 1 would print 0, a number that no entry of the
            // combination list has.
            const int comb = static_cast<int>(s.combination);
            t.Set(row, 11, comb == -1 ? std::string("-") : integer(comb + 1), color);
            ++row;
        }
        if (!l.result->stations.empty())
            ++row;
    }
    return t;
}

kyResultTable Plate_Concrete_Design(const CkyStruct& m)
{
    Table t;
    if (m.m_PlateRcResults.empty())
        return t;
    const kyUnit& u = m.m_Unit;
    const std::string area = std::string(" [") + unit_label(u, UC_DIMENSION) + "^2]/" + unit_label(u, UC_LENGTH);
    start(t,
          {"Shell Id", "Node Id", with_unit("Design-H", u, UC_DIMENSION), with_unit("fc", u, UC_MODULUS),
           with_unit("fy", u, UC_MODULUS), with_unit("Bot-Mux", u, UC_LINEAR_MOMENT),
           with_unit("Bot-Muy", u, UC_LINEAR_MOMENT), with_unit("Top-Mux", u, UC_LINEAR_MOMENT),
           with_unit("Top-Muy", u, UC_LINEAR_MOMENT), "Bot-Asx" + area, "Bot-Asy" + area, "Top-Asx" + area,
           "Top-Asy" + area},
          7);
    // The closing `true` is joinSingle: with the centre alone, shells follow each other on single
    // rows, while with several points per shell the blank row stays.
    point_rows(
        t, m, m.m_Shell4s, m.m_PlateRcResults, 4,
        [&u, &m](Table& tb, int row, const kyPlateRcResult& r, int p) {
            // The callback is given only the record and the point, so these lookups run again for
            // each point, five times per shell when centre and nodes are listed. A designed shell
            // must still have its Wood-Armer moments, or the last lookup throws.
            kyShell4 shell;
            kyMat mat;
            kyThick thick;
            kyPlateRcCrit crit;
            kyWoodArmerMoment w;
            FindRecordById(shell, m.m_Shell4s, r.number, true);
            FindRecordById(mat, m.m_Materials, shell.mat, true);
            FindRecordById(thick, m.m_Thicknesses, shell.thickness, true);
            FindRecordById(crit, m.m_PlateRcCrits, shell.rcCriteria, true);
            FindRecordById(w, m.m_WoodArmerMoments, r.number, true);
            // The design height is the shell's thickness plus the extra thickness kept with the
            // result: 8 and 0.5 show as 8.50.
            tb.Set(row, 3, kyFormat("%.2f", thick.fThick + r.extraThickness));
            tb.Set(row, 4, kyFormat("%.1f", mat.fc));
            tb.Set(row, 5, kyFormat("%.1f", mat.fy));
            for (int i = 0; i < 4; ++i)
                tb.Set(row, 6 + i, number(u, UC_LINEAR_MOMENT, w.moment[p][i]));
            for (int i = 0; i < 4; ++i) {
                // Either bit 0 or bit 2 counts as a failure: status 4 shows "Error", while status
                // 2 shows the area. The test is made for each value, so one failed face or
                // direction leaves the other three readable.
                const bool failed = (r.status[p][i] & 0x5) != 0;
                if (failed)
                    tb.Set(row, 10 + i, "Error", Table::kRed);
                else
                    tb.Set(row, 10 + i, number(u, UC_LINEAR_MOMENT, r.As[p][i]), Table::kBlack);
            }
        },
        true);
    return t;
}
