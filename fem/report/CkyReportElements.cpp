// The report's shell forces and stresses and brick stresses, with their principal values, one table per
// reported load combination, at the points the stress location setting chooses.
#include <algorithm>
#include <string>
#include <type_traits>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "fem/report/CkyReport.h"
#include "fem/report/kvsReportText.h"
#include "fem/solvers/kvsPrincipalValues.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kyException.h"
#include "tools/kyUnit.h"

using namespace kvsReport;

namespace {

// Both overloads fill eight slots, so element_results can keep one array size and let the element
// type pick the version. A shell's last four slots are zero and are not read, because kCorners
// ends the location loop at 4.
void corner_nodes(const kyShell4& e, int (&n)[8])
{
    const int c[8] = {e.node1, e.node2, e.node3, e.node4, 0, 0, 0, 0};
    std::copy(c, c + 8, n);
}

void corner_nodes(const kyBrick& e, int (&n)[8])
{
    const int c[8] = {e.node1, e.node2, e.node3, e.node4, e.node5, e.node6, e.node7, e.node8};
    std::copy(c, c + 8, n);
}

// Upper bound of the location index: a shell has locations 0 to 4 and a brick 0 to 8, with 0 for
// the centre.
template <typename Element> constexpr int kCorners = std::is_same_v<Element, kyBrick> ? 8 : 4;

// An angle of -0 prints as 0.000.
std::string angle_text(double degrees)
{
    // In IEEE arithmetic with the usual rounding, -0.0 + 0.0 gives +0.0 while other values stay as
    // they are. Without the addition the format would print -0.000.
    return kyFormat("%.3f", degrees + 0.0);
}

} // namespace

// Drives the shell and brick result tables below. The list argument is a pointer to member that
// picks the result vector out of a combination, and cells turns one result and one location into
// texts for the value columns alone. The element and location cells are added here, so the layout
// must have two columns more than cells returns.
template <typename Stress, typename Element>
void CkyReport::element_results(const char* anchor, const char* title, const std::string& units, const char* banner,
                                const kyReportLayout& layout, std::vector<Stress> kyCombResult::*list,
                                const std::vector<Element>& elements,
                                const std::function<std::vector<std::string>(const Stress&, int)>& cells)
{
    // A stored setting outside 0 to 2 counts as 0. Setting 0 prints the centre, 1 the corners and
    // 2 both: for a shell the loop below runs over p = 0, p = 1 to 4, or p = 0 to 4.
    const int setting =
        m_pStruct->m_nStressLocation >= 0 && m_pStruct->m_nStressLocation <= 2 ? m_pStruct->m_nStressLocation : 0;
    const bool centre = setting != 1;
    const bool corners = setting == 1 || setting == 2;
    result_heading(anchor, title, units);
    if (banner) {
        if (html())
            m_File << "<p>" << '\n';
        m_File << banner << '\n';
    }
    comb_blocks(layout, false, [&](const kyCombResult& r, int& row) {
        for (const Stress& st : r.*list) {
            // The result refers to its element by number; the node numbers, the status and the
            // inactive flag come from the model's record.
            Element e;
            FindRecordById(e, elements, st.number, true);
            // Inactive elements are left out whatever the selection; the status counts only when
            // the report is limited to selected items.
            if (e.inactive != 0 || (m_Report.bSelectedOnly && !selected(e.status)))
                continue;
            int nodes[8];
            corner_nodes(e, nodes);
            // The element number goes on the first printed row, be it the centre or the first
            // corner; the element's other rows leave that cell empty.
            bool first = true;
            // Location 0 is the centre, 1 .. the corners in the element's order.
            for (int p = centre ? 0 : 1; p <= (corners ? kCorners<Element> : 0); ++p) {
                std::vector<std::string> values = cells(st, p);
                // The centre is tested first because nodes[p - 1] would index -1 for it. A brick
                // at p = 8 reads nodes[7], its last corner.
                std::vector<std::string> line{first ? kyFormat("%d", e.number) : std::string(),
                                              p == 0 ? std::string("Center") : kyFormat("Node %d", nodes[p - 1])};
                line.insert(line.end(), values.begin(), values.end());
                result_row(layout, line, row);
                first = false;
            }
            // The separator row is always grey and does not count for the shading.
            if (!html())
                m_File << '\n';
            else if (setting != 0)
                blank_row(layout, true);
        }
    });
    result_end(false);
}

namespace {

// The percentages of a table have to add up to 100 with the element and location columns included,
// as in 14 + 14 + 3 * 14 + 2 * 15. The values keep the order given, and the table's cells function
// must return its texts in that same order.
std::vector<kyReportColumn> with_location(const char* element, int elementPercent, int locationPercent,
                                          std::initializer_list<std::pair<const char*, int>> values,
                                          int valueWidth = 12)
{
    std::vector<kyReportColumn> c{{element, elementPercent, 8}, {"Location", locationPercent, 8}};
    for (const auto& [heading, percent] : values)
        c.push_back({heading, percent, valueWidth});
    return c;
}

// Each dash group is as wide as its text column, 8 or 12 characters: two groups for element and
// location, then five or six for the values. A width changed in with_location has to be changed
// here too.
const char* const kSevenDashes = "-------- -------- ------------ ------------ ------------ ------------ ------------";
const char* const kEightDashes =
    "-------- -------- ------------ ------------ ------------ ------------ ------------ ------------";

} // namespace

void CkyReport::list_shell4_bending_forces_moments()
{
    const int m = UC_LINEAR_MOMENT, f = UC_LINEAR_FORCE;
    const kyReportLayout layout{
        with_location("Shell", 14, 14, {{"Mxx", 14}, {"Myy", 14}, {"Mxy", 14}, {"Vxx", 15}, {"Vyy", 15}}),
        "   Shell Location          Mxx          Myy          Mxy          Vxx         Vyy", kSevenDashes};
    element_results<kyShellStress, kyShell4>(
        "shell4_bending_forces_moments", "Shell Bending Forces and Moments",
        "Units: Moment Mxx, Myy, Mxy [" + unit(m) + "]; " + "Shear Vxx, Vyy [" + unit(f) + "]", nullptr, layout,
        &kyCombResult::shell4Stresses, m_pStruct->m_Shell4s, [&](const kyShellStress& s, int p) {
            // The plate array holds the three moments first and then the two shears, so entries 0
            // to 2 take the moment unit and entries 3 and 4 the force unit.
            const double* v = s.plate[p];
            return std::vector<std::string>{number(m, v[0]), number(m, v[1]), number(m, v[2]), number(f, v[3]),
                                            number(f, v[4])};
        });
}

void CkyReport::list_shell4_bending_principal_forces_moments()
{
    const int m = UC_LINEAR_MOMENT, f = UC_LINEAR_FORCE;
    const kyReportLayout layout{
        with_location("Shell", 14, 14, {{"Mmax", 14}, {"Mmin", 14}, {"Angle-M", 14}, {"Vmax", 15}, {"Angle-V", 15}}),
        "   Shell Location         Mmax         Mmin      Angle-M         Vmax      Angle-V", kSevenDashes};
    const std::string angle = html() ? "; Angle [deg]" : "; Angle [degrees]";
    element_results<kyShellStress, kyShell4>(
        "shell4_bending_principal_forces_moments", "Shell Bending Principal Forces and Moments",
        "Units: Moment Mmax, Mmin [" + unit(m) + "]; " + "Shear Vmax [" + unit(f) + "]" + angle, nullptr, layout,
        &kyCombResult::shell4Stresses, m_pStruct->m_Shell4s, [&](const kyShellStress& s, int p) {
            const double* v = s.plate[p];
            double mmax = 0, mmin = 0, am = 0, vmax = 0, av = 0;
            // The moments can use the plane stress routine because a symmetric 2 by 2 tensor has
            // its principal values and angle whatever its unit. The shears are a pair, not a
            // tensor, and go to a different routine.
            Calc_Principal_Stress_2D(mmax, mmin, am, v[0], v[1], v[2]);
            Calc_Result_Stress_2D(vmax, av, v[3], v[4]);
            return std::vector<std::string>{number(m, mmax), number(m, mmin), angle_text(am), number(f, vmax),
                                            angle_text(av)};
        });
}

void CkyReport::list_shell4_membrane_forces()
{
    const int f = UC_LINEAR_FORCE;
    const kyReportLayout layout{
        with_location("Shell", 12, 12,
                      {{"Fxx", 12}, {"Fyy", 12}, {"Fxy", 13}, {"Fmax", 13}, {"Fmin", 13}, {"Angle", 13}}),
        "   Shell Location          Fxx          Fyy          Fxy        Fmax         Fmin        Angle", kEightDashes};
    element_results<kyShellStress, kyShell4>(
        "shell4_membrane_forces", "Shell Membrane Forces",
        "Units: Force Fxx, Fyy, Fxy Fmax, Fmin [" + unit(f) + "]; " + "Angle [deg]", nullptr, layout,
        &kyCombResult::shell4Stresses, m_pStruct->m_Shell4s, [&](const kyShellStress& s, int p) {
            const double* v = s.membrane[p];
            double fmax = 0, fmin = 0, a = 0;
            Calc_Principal_Stress_2D(fmax, fmin, a, v[0], v[1], v[2]);
            return std::vector<std::string>{number(f, v[0]), number(f, v[1]), number(f, v[2]),
                                            number(f, fmax), number(f, fmin), angle_text(a)};
        });
}

// The parameter is a reference to an array of exactly six, so an array of another length does not
// compile. One unit category serves all six values.
std::vector<std::string> CkyReport::numbers(int category, const double (&values)[6]) const
{
    std::vector<std::string> out;
    for (double v : values)
        out.push_back(number(category, v));
    return out;
}

namespace {

// This is also the order of the entries in a stress array: index 3 is Sxy, which is why the shell
// principal stresses read v[0], v[1] and v[3].
const char* const kStressHeadings[6] = {"Sxx", "Syy", "Szz", "Sxy", "Syz", "Sxz"};

std::vector<kyReportColumn> six_stresses(const char* element, const char* const (&names)[6])
{
    return with_location(
        element, 12, 12,
        {{names[0], 12}, {names[1], 12}, {names[2], 13}, {names[3], 13}, {names[4], 13}, {names[5], 13}});
}

} // namespace

void CkyReport::list_shell4_stresses(int face)
{
    const int c = UC_STRESS;
    // Only 1 selects the bottom face; other values fall back to the top. The result indexes
    // stress[f], with 0 for top and 1 for bottom.
    const int f = face == 1 ? 1 : 0;
    const kyReportLayout layout{
        six_stresses("Shell", kStressHeadings),
        "   Shell Location          Sxx          Syy          Szz         Sxy          Syz           Sxz",
        kEightDashes};
    // The anchors differ by face, so both tables can stand in one document and be linked
    // separately. The title is the same for both, and the banner names the face.
    element_results<kyShellStress, kyShell4>(
        f == 0 ? "shell4_stresses" : "shell4_bottom_stresses", "Shell Stresses",
        "Units: Stresses Sxx, Syy, Szz, Sxy , Syz, Sxz [" + unit(c) + "]",
        f == 0 ? "**************************************** TOP STRESSES *****************************************"
               : "************************************** BOTTOM STRESSES ****************************************",
        layout, &kyCombResult::shell4Stresses, m_pStruct->m_Shell4s,
        [&](const kyShellStress& s, int p) { return numbers(c, s.stress[f][p]); });
}

void CkyReport::list_shell4_principal_stresses()
{
    const int c = UC_STRESS;
    static const char* const names[6] = {"Top-S1", "Top-S2", "Top-Von Mises", "Bot-S1", "Bot-S2", "Bot-Von Mises"};
    const kyReportLayout layout{
        six_stresses("Shell", names),
        "   Shell Location      Top- S1       Top-S2   Top-Von M.      Bot- S1       Bot-S2   Bot-Von M.",
        kEightDashes};
    element_results<kyShellStress, kyShell4>(
        "shell4_principal_stresses", "Shell Principal Stresses", "Units: Stresses S1, S2, Von Mises [" + unit(c) + "]",
        "************************************* PRINCIPAL STRESSES **************************************", layout,
        &kyCombResult::shell4Stresses, m_pStruct->m_Shell4s, [&](const kyShellStress& s, int p) {
            std::vector<std::string> out;
            for (int face = 0; face < 2; ++face) {
                const double* v = s.stress[face][p];
                double s1 = 0, s2 = 0, a = 0;
                // Only the in-plane components enter; v[2], v[4] and v[5] are left out. VonMises2D
                // takes the two principal values, so it has to follow this call.
                Calc_Principal_Stress_2D(s1, s2, a, v[0], v[1], v[3]);
                out.push_back(number(c, s1));
                out.push_back(number(c, s2));
                out.push_back(number(c, VonMises2D(s1, s2)));
            }
            return out;
        });
}

void CkyReport::list_brick_stresses()
{
    const int c = UC_STRESS;
    const kyReportLayout layout{
        six_stresses("Brick", kStressHeadings),
        "   Brick Location          Sxx          Syy          Szz         Sxy          Syz           Sxz",
        kEightDashes};
    // A brick result has no face index, so stress[p] gives the six components directly.
    element_results<kyBrickStress, kyBrick>("brick_stresses", "Brick Stresses",
                                            "Units: Stresses Sxx, Syy, Szz, Sxy , Syz, Sxz [" + unit(c) + "]", nullptr,
                                            layout, &kyCombResult::brickStresses, m_pStruct->m_Bricks,
                                            [&](const kyBrickStress& s, int p) { return numbers(c, s.stress[p]); });
}

void CkyReport::list_brick_principal_stresses()
{
    const int c = UC_STRESS;
    // A direction component between -1 and 1 with three decimals, such as -0.577, needs at most
    // six characters, so the columns added below are 6 wide instead of 12. The percentages give 10
    // + 12 + 3 * 12 + 6 * 7 = 100.
    std::vector<kyReportColumn> columns = with_location("Brick", 10, 12, {{"S1", 12}, {"S3", 12}, {"Von Mises", 12}});
    for (const char* v : {"v1x", "v1y", "v1z", "v3x", "v3y", "v3z"})
        columns.push_back({v, 7, 6});
    const kyReportLayout layout{
        columns, "   Brick Location           S1           S3    Von Mises   v1-x   v1-y   v1-z   v3-x   v3-y   v3-z",
        "-------- -------- ------------ ------------ ------------ ------ ------ ------ ------ ------ ------"};
    element_results<kyBrickStress, kyBrick>(
        "brick_principal_stresses", "Brick Principal Stresses", "Units: Stresses S1, S3, VON Mises [" + unit(c) + "]",
        nullptr, layout, &kyCombResult::brickStresses, m_pStruct->m_Bricks, [&](const kyBrickStress& s, int p) {
            const double* v = s.stress[p];
            const kyPrincipalStress3D ps = PrincipalStresses3D(v[0], v[1], v[2], v[3], v[4], v[5]);
            // Unconverged values are no answer: the report stops rather than print them.
            if (!ps.converged) {
                // The flag must be set before the throw, which leaves the method at once. Rows
                // written so far have already gone to m_File, and result_end is not reached.
                m_bResultsUnreduced = true;
                throw kyException(kJacobiNotConverged);
            }
            std::vector<std::string> out{number(c, ps.s[0]), number(c, ps.s[2]), number(c, ps.vonMises)};
            for (const double* dir : {ps.v1, ps.v3})
                for (int k = 0; k < 3; ++k)
                    out.push_back(kyFormat("%.3f", dir[k]));
            return out;
        });
}
