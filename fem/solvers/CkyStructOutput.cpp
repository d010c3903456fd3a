// From the solved vector of a load combination to its stored results: displacements, reactions, constraint
// and spring forces, member end forces and member diagrams.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "fem/elements/CkyBmGroup.h"
#include "fem/elements/CkyBrickGroup.h"
#include "fem/elements/CkyShell4Group.h"
#include "fem/elements/MemberDiagram.h"
#include "fem/elements/kyFrameTransformation.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "fem/system/SkylineProfile.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"
#include "tools/kyPoint.h"

namespace {

using double128 = kvsDouble128NS::double128;

// Positions past the end of a short code read as '0', so "11" behaves like "110000": freedoms 0
// and 1 are held and the rest carry no flag.
char code_at(const std::string& code, int dof)
{
    return dof < static_cast<int>(code.size()) ? code[static_cast<std::size_t>(dof)] : '0';
}

// Equations are numbered from 1, so a solved vector has m_nEquations + 1 entries and entry 0
// belongs to no equation. The check also covers the result slot of the combination, which is why
// writers below call this even when they drop the returned vector: it must come before they index
// m_CombResults with comb.
const std::vector<double128>& solved_vector(const CkyStruct& s, int comb)
{
    if (comb < 0 || comb >= static_cast<int>(s.m_LoadVectors.size()) ||
        s.m_LoadVectors[static_cast<std::size_t>(comb)].size() != static_cast<std::size_t>(s.m_nEquations) + 1 ||
        comb >= static_cast<int>(s.m_CombResults.size()))
        throw kyException(kyFormat("Load combination %d has not been solved", comb + 1));
    return s.m_LoadVectors[static_cast<std::size_t>(comb)];
}

// The value of a node freedom (sequence index j, dof 0..5): the solution at its equation, 0 without one.
double128 dof_value(const CkyStruct& s, const std::vector<double128>& v, int j, int dof)
{
    // The table has rows 1 to 6 for freedoms 0 to 5, hence dof + 1, while j is already a 1-based
    // column. GetIds stores 0 for a freedom taken out of the system, and that reads here as zero
    // displacement.
    const int e = s.m_ppEquationNumbers[dof + 1][j];
    return e > 0 ? v[static_cast<std::size_t>(e)] : double128();
}

// Member progress "%d%%" after a keyboard poll, whenever the percentage changes.
struct Progress {
    CkyStruct& s;
    // Starts below the lowest possible percentage, so the first call always reports.
    int shown = -1;
    void operator()(std::size_t k, std::size_t n)
    {
        // The +1 makes the last item give 100. With n = 3 the calls give 33, 66 and 100; with n =
        // 1000 ten calls in a row share one value, and the comparison below keeps them from
        // polling and redrawing.
        const int p = static_cast<int>(100 * (k + 1) / n);
        if (p == shown)
            return;
        shown = p;
        s.peek_msg();
        if (s.has_solver_wnds())
            GetHost().Progress(p);
    }
};

// Finds the run of loads for one member by binary search, so the list must be sorted by number.
// For numbers 2, 5, 5, 7 and member 5 it returns positions 1 up to but not including 3; for member
// 6 both iterators stop at the 7 and the range is empty.
template <typename T>
std::pair<typename std::vector<T>::const_iterator, typename std::vector<T>::const_iterator>
member_range(const std::vector<T>& loads, int number)
{
    const auto lo =
        std::lower_bound(loads.begin(), loads.end(), number, [](const T& a, int n) { return a.number < n; });
    auto hi = lo;
    while (hi != loads.end() && hi->number == number)
        ++hi;
    return {lo, hi};
}

// Compares exactly with zero: a stiffness however small still counts as a spring and gets a result
// record.
bool all_zero(const double (&k)[6])
{
    return std::all_of(std::begin(k), std::end(k), [](double v) { return v == 0.0; });
}

} // namespace

// Displacements and nodal forces come straight from the solved vector, so they need nothing but
// that vector. Element results come last, in two stages per element type. The member group is
// supplied by the caller, while the shell and brick groups are built here for this one pass.
void CkyStruct::Output_All(int comb, CkyBmGroup& beams)
{
    // The "OK" row is written after the work returns, so a step that throws leaves its "..." row
    // standing as the last sign of where the run stopped.
    auto step = [this](const char* text, auto&& f) {
        list_msg(text, "...");
        f();
        list_msg0(text, "OK");
    };
    step("Outputting displacements", [&] { AllDisplacement(comb); });
    if (!m_Supports.empty())
        step("Outputting support reactions", [&] { AllSuptReactions(comb, m_Penalty); });
    if (!m_MultiDofConstraints.empty())
        step("Outputting Multi-DOF constraint forces", [&] { AllMultiDofConstraintForces(comb, m_Penalty); });
    if (!m_NodalSprings.empty())
        step("Outputting nodal spring reactions", [&] { AllNodalSpringReactions(comb); });
    if (!m_CoupledSprings.empty())
        step("Outputting nodal coupled spring reactions", [&] { AllNodalCoupledSpringReactions(comb); });
    if (!m_LineSprings.empty())
        step("Outputting line spring reactions", [&] { AllBeamSpringReactions(comb); });
    if (!m_Shell4Springs.empty())
        step("Outputting shell4 spring reactions", [&] { AllShell4SpringReactions(comb); });
    // Each group's own element results, then what is made of them along the members and at the nodes.
    CkyShell4Group shells(this);
    CkyBrickGroup bricks(this);
    // Chooses the wording of the progress row and nothing else here; the shell calls below are the
    // same in both cases.
    const bool average = m_nStressAveraging == 1 || m_nStressAveraging == 2;
    const struct {
        bool present;
        kyElementGroup* group;
        const char* row;
        std::function<void()> then;
    } groups[] = {
        {!m_Members.empty(), &beams, "Outputting member segmental forces", [&] { AllBeamSegmental(comb); }},
        {!m_Shell4s.empty(), &shells, average ? "Outputting shell average stresses" : "Outputting shell stresses",
         [&] {
             // Supplies the rule for a shell's local axes, taken from its four corner points and
             // its own angle, so that the nodal stress routine needs no knowledge of the shell
             // group.
             ShellStressesAtNodes(comb, [](kyPoint(&axes)[3], const kyShell4& shell, const kyNd(&c)[4]) {
                 CkyShell4Group::GetLocalAxis(axes, kyPoint(c[0].x, c[0].y, c[0].z), kyPoint(c[1].x, c[1].y, c[1].z),
                                              kyPoint(c[2].x, c[2].y, c[2].z), kyPoint(c[3].x, c[3].y, c[3].z),
                                              shell.angle);
             });
         }},
        {!m_Bricks.empty(), &bricks, "Outputting brick Stresses", [&] { BrickStressesAtNodes(comb); }}};
    // ProcessStresses has to run before the follow-up. For members, the follow-up reaches
    // GetBeamLoads, which reads the stored end forces and silently leaves them out of the diagram
    // when there is no record.
    for (const auto& g : groups)
        if (g.present)
            step(g.row, [&] {
                g.group->ProcessStresses(comb);
                g.then();
            });
}

void CkyStruct::AllDisplacement(int comb)
{
    const std::vector<double128>& v = solved_vector(*this, comb);
    std::vector<kyResult6Val>& out = m_CombResults[static_cast<std::size_t>(comb)].displacements;
    out.clear();
    out.reserve(m_Nodes.size());
    // Records follow the order of m_Nodes and there is one per node, suppressed freedoms included
    // as 0. The column in the equation table is i + 1.
    for (std::size_t i = 0; i < m_Nodes.size(); ++i) {
        kyResult6Val r(m_Nodes[i].number);
        for (int k = 0; k < 6; ++k)
            r.values[k] = static_cast<double>(dof_value(*this, v, static_cast<int>(i) + 1, k));
        out.push_back(r);
    }
}

// Fills the six reactions of one support. A freedom flagged '1' keeps its equation and is held by
// a stiff spring, so its reaction is recovered from the small remaining movement. A freedom
// flagged '2' has no equation and therefore reports 0.
void CkyStruct::_SuptReactions(double r[6], const kySupt& support, const double128& penalty, int comb) const
{
    const std::vector<double128>& v = solved_vector(*this, comb);
    const int j = GetNodeIndex(m_Nodes, support.number);
    for (int k = 0; k < 6; ++k) {
        r[k] = 0.0;
        if (code_at(support.dofFlags, k) != '1' || m_ppEquationNumbers[k + 1][j] <= 0)
            continue;
        // The penalty spring holds the node at the imposed displacement: its force is what the support gives.
        const double128 u = dof_value(*this, v, j, k);
        // The difference is formed in 128 bits because u lies very close to the imposed value, and
        // subtracting rounded doubles would lose the digits that carry the force. With penalty
        // 1e10, imposed 0 and u = -2e-6, the reaction is +20000. The penalty must be the one used
        // in the solution.
        r[k] = static_cast<double>(-((u - double128(support.displacement[k])) * penalty));
    }
}

void CkyStruct::AllSuptReactions(int comb, const double128& penalty)
{
    solved_vector(*this, comb);
    std::vector<kyResult6Val>& out = m_CombResults[static_cast<std::size_t>(comb)].reactions;
    out.clear();
    for (const kySupt& s : m_Supports) {
        bool held = false;
        for (int k = 0; k < 6; ++k)
            held = held || code_at(s.dofFlags, k) == '1';
        // A support without a '1' flag gets no record, so the reactions list can be shorter than
        // m_Supports and must be matched by number, not by position.
        if (!held)
            continue;
        kyResult6Val r(s.number);
        _SuptReactions(r.values, s, penalty, comb);
        out.push_back(r);
    }
}

// Treats the constraint as a stiff spring on the gap d = f1*u1 - f2*u2 and returns the force on
// both freedoms. With f1 = 1, f2 = 2, u1 = 0.5 and u2 = 0.2, d is 0.1, so value1 is -0.1 and
// value2 +0.2 times the penalty. As with supports, d stays in 128 bits until the product is taken.
void CkyStruct::_MultiDofConstraintForces(kyMultiDofConstraintForce& out, const kyMultiDofConstraint& c,
                                          const double128& penalty, int comb) const
{
    const std::vector<double128>& v = solved_vector(*this, comb);
    // The freedoms index the rows of the equation table below, so they are checked before the
    // lookup.
    if (c.dof1 < 0 || c.dof1 > 5 || c.dof2 < 0 || c.dof2 > 5)
        throw kyException(kyFormat("Invalid degree of freedom in multi-DOF constraint %d", c.number));
    out = kyMultiDofConstraintForce(c.number);
    out.dof1 = c.dof1;
    out.dof2 = c.dof2;
    out.node1 = c.node1;
    out.node2 = c.node2;
    const double128 u1 = dof_value(*this, v, GetNodeIndex(m_Nodes, c.node1), c.dof1);
    const double128 u2 = dof_value(*this, v, GetNodeIndex(m_Nodes, c.node2), c.dof2);
    const double128 f1(c.factor1), f2(c.factor2);
    const double128 d = f1 * u1 - f2 * u2;
    out.value1 = static_cast<double>(-(penalty * f1 * d));
    out.value2 = static_cast<double>(penalty * f2 * d);
}

void CkyStruct::AllMultiDofConstraintForces(int comb, const double128& penalty)
{
    solved_vector(*this, comb);
    std::vector<kyMultiDofConstraintForce>& out = m_CombResults[static_cast<std::size_t>(comb)].constraintForces;
    out.clear();
    for (const kyMultiDofConstraint& c : m_MultiDofConstraints) {
        kyMultiDofConstraintForce f;
        _MultiDofConstraintForces(f, c, penalty, comb);
        out.push_back(f);
    }
}

// Shares the stiffness equally among the element's nodes and sums their forces, which gives minus
// K times the mean displacement. With K = 100 and two nodes moving 0.01 and 0.03, the result is
// -(0.5 + 1.5) = -2. The entries in nodes are sequence indices, not node numbers.
void CkyStruct::_SpringReactions(double r[6], const int* nodes, int count, const kySpring& spring, int comb) const
{
    const std::vector<double128>& v = solved_vector(*this, comb);
    std::fill(r, r + 6, 0.0);
    for (int n = 0; n < count; ++n)
        for (int k = 0; k < 6; ++k) {
            const double s = spring.K[k];
            // A nonzero dofState takes that direction out of this sum. A node without an equation
            // adds nothing but still counts in the divisor, so its share of the stiffness is not
            // passed to the others.
            if (s == 0.0 || spring.dofState[k] != 0 || m_ppEquationNumbers[k + 1][nodes[n]] <= 0)
                continue;
            r[k] -= s * static_cast<double>(dof_value(*this, v, nodes[n], k)) / count;
        }
}

void CkyStruct::AllNodalSpringReactions(int comb)
{
    solved_vector(*this, comb);
    std::vector<kyResult6Val>& out = m_CombResults[static_cast<std::size_t>(comb)].nodalSpringReactions;
    out.clear();
    for (const kySpring& s : m_NodalSprings) {
        if (all_zero(s.K))
            continue;
        kyResult6Val r(s.number);
        const int j = GetNodeIndex(m_Nodes, s.number);
        _SpringReactions(r.values, &j, 1, s, comb);
        out.push_back(r);
    }
}

// Multiplies the full 6 by 6 stiffness by the node's displacements, because a movement in one
// direction can cause a force in another. The matrix is stored row by row, so row 1, column 2 is
// k[8]. Unlike the plain springs, records with no stiffness are kept.
void CkyStruct::AllNodalCoupledSpringReactions(int comb)
{
    const std::vector<double128>& v = solved_vector(*this, comb);
    std::vector<kyResult6Val>& out = m_CombResults[static_cast<std::size_t>(comb)].coupledSpringReactions;
    out.clear();
    for (const kyCoupledSpring& s : m_CoupledSprings) {
        double k[36];
        GetCoupledSpringStiffness(k, s);
        const int j = GetNodeIndex(m_Nodes, s.number);
        double u[6];
        for (int d = 0; d < 6; ++d)
            u[d] = static_cast<double>(dof_value(*this, v, j, d));
        kyResult6Val r(s.number);
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 6; ++b)
                r.values[a] -= k[a * 6 + b] * u[b];
        out.push_back(r);
    }
}

void CkyStruct::AllBeamSpringReactions(int comb)
{
    solved_vector(*this, comb);
    std::vector<kyResult6Val>& out = m_CombResults[static_cast<std::size_t>(comb)].lineSpringReactions;
    out.clear();
    for (const kySpring& s : m_LineSprings) {
        if (all_zero(s.K))
            continue;
        kyResult6Val r(s.number);
        kyBm member;
        GetRecordById(member, m_Members, s.number);
        // The spring of an inactive member still gets its record, with no force added, so the list
        // shows that it was considered.
        if (!member.inactive) {
            const int nodes[2] = {GetNodeIndex(m_Nodes, member.node1), GetNodeIndex(m_Nodes, member.node2)};
            _SpringReactions(r.values, nodes, 2, s, comb);
        }
        out.push_back(r);
    }
}

void CkyStruct::AllShell4SpringReactions(int comb)
{
    solved_vector(*this, comb);
    std::vector<kyResult6Val>& out = m_CombResults[static_cast<std::size_t>(comb)].shell4SpringReactions;
    out.clear();
    for (const kySpring& s : m_Shell4Springs) {
        if (all_zero(s.K))
            continue;
        kyResult6Val r(s.number);
        kyShell4 shell;
        GetRecordById(shell, m_Shell4s, s.number);
        if (!shell.inactive) {
            // Four corners are passed with a count of 4, so each takes a quarter of the spring
            // stiffness.
            const int nodes[4] = {GetNodeIndex(m_Nodes, shell.node1), GetNodeIndex(m_Nodes, shell.node2),
                                  GetNodeIndex(m_Nodes, shell.node3), GetNodeIndex(m_Nodes, shell.node4)};
            _SpringReactions(r.values, nodes, 4, s, comb);
        }
        out.push_back(r);
    }
}

// Collects what acts on one member in a combination: factored case loads, self weight, and then
// the member's end forces expressed as point loads. AllBeamSegmental turns the lists into local
// axes and integrates them. The load lists and memberEndForces must be sorted by member number,
// since both are searched by bisection.
void CkyStruct::GetBeamLoads(std::vector<kyPtLoad>& points, std::vector<kyLnLoad>& lines, int number, int comb) const
{
    points.clear();
    lines.clear();
    kyBm m;
    GetRecordById(m, m_Members, number);
    const kyLoadComb& combination = m_LoadCombs.at(static_cast<std::size_t>(comb));
    for (const kyLoadCombItem& item : combination.items) {
        // A case label that is not found, or that has no load table, adds nothing to the member
        // and the loop moves on.
        const int index = FindCaseIndex(m_LoadCases, item.caseLabel);
        if (index < 0 || index >= static_cast<int>(m_CaseLoads.size()))
            continue;
        const kyCaseLoad& loads = m_CaseLoads[static_cast<std::size_t>(index)];
        const auto [p0, p1] = member_range(loads.ptLoads, number);
        for (auto it = p0; it != p1; ++it) {
            // A direction out of range would leave the load out of the diagram without a word.
            if (it->direction < 0 || it->direction > 5)
                throw kyException(kyFormat("Invalid direction %d of a point load on member %d in load case \"%s\"",
                                           it->direction, number, item.caseLabel.c_str()));
            // The factor is applied to a copy, so the stored case load stays unfactored for the
            // next combination.
            kyPtLoad q = *it;
            q.value *= item.factor;
            points.push_back(q);
        }
        const auto [l0, l1] = member_range(loads.lnLoads, number);
        for (auto it = l0; it != l1; ++it) {
            if (it->direction < 0 || it->direction > 5)
                throw kyException(kyFormat("Invalid direction %d of a line load on member %d in load case \"%s\"",
                                           it->direction, number, item.caseLabel.c_str()));
            kyLnLoad q = *it;
            q.value1 *= item.factor;
            q.value2 *= item.factor;
            lines.push_back(q);
        }
        // Self weight becomes a uniform line load from 0 to 1 of the length along the gravity
        // axis. Density 77, area 0.01, self weight factor -1 and case factor 1.2 give -0.924 per
        // unit length. Excluded members and rigid links get the same line with value 0.
        if (index == m_nSelfWeightCase) {
            kySect section;
            GetRecordById(section, m_Sections, m.sect);
            kyMat material;
            GetRecordById(material, m_Materials, m.mat);
            kyLnLoad w(number);
            w.coordinate_type = 1;
            w.distance_type = 0;
            w.direction = m_nGravityAxis;
            w.distance1 = 0.0;
            w.distance2 = 1.0;
            const bool none = m.selfWeightExcluded || EqualNoCase(section.label, "RIGID_LINK");
            w.value1 = w.value2 = none ? 0.0 : material.Density * section.A * m_dSelfWeightFactor * item.factor;
            lines.push_back(w);
        }
    }

    // A projected line load is given per length of the member projected normal to its direction; the beam
    // group converts it the same way before it makes the fixed-end forces.
    kyNd ends[2];
    GatherElementNodes(ends, m_Nodes, m);
    kyPoint axis(ends[1].x - ends[0].x, ends[1].y - ends[0].y, ends[1].z - ends[0].z);
    const double L = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
    // A member of zero length gets zero direction cosines instead of a division by zero, and its
    // projection factor is then 1.
    const double c[3] = {L > 0.0 ? axis.x / L : 0.0, L > 0.0 ? axis.y / L : 0.0, L > 0.0 ? axis.z / L : 0.0};
    for (kyLnLoad& l : lines)
        if (l.coordinate_type == 2) {
            const double cd = c[((l.direction % 3) + 3) % 3];
            // This is the sine of the angle between member and load direction. For an axis of
            // (0.6, 0, 0.8) loaded in direction 2, cd is 0.8 and the factor 0.6. The max keeps
            // rounding from putting a tiny negative number under the root when the two are
            // parallel.
            const double factor = std::sqrt(std::max(0.0, 1.0 - cd * cd));
            l.value1 *= factor;
            l.value2 *= factor;
            l.coordinate_type = 1;
        }
    // A point load has no length to project, so its type changes while its value stays.
    for (kyPtLoad& p : points)
        if (p.coordinate_type == 2)
            p.coordinate_type = 1;

    // With no result slot or no end force record, the applied loads are returned alone and no
    // error is raised.
    if (comb >= static_cast<int>(m_CombResults.size()))
        return;
    const std::vector<kyBmEndVMD>& forces = m_CombResults[static_cast<std::size_t>(comb)].memberEndForces;
    const auto it =
        std::lower_bound(forces.begin(), forces.end(), number, [](const kyBmEndVMD& r, int n) { return r.number < n; });
    if (it == forces.end() || it->number != number)
        return;
    auto end_load = [&](double value, int direction, double distance) {
        if (std::fabs(value) <= 1e-100)
            return;
        kyPtLoad p(number);
        p.coordinate_type = 0;
        p.distance_type = 0;
        p.direction = direction;
        p.value = value;
        p.distance = distance;
        points.push_back(p);
    };
    // Six of the twelve end forces are passed on. The start Fx, Fy, Fz and Mx and the end Fy and
    // Fz are left out, because equilibrium of the span fixes them once the loads and these six are
    // known; adding them too would count them twice.
    end_load(it->startForces.My, 4, 0.0);
    end_load(it->startForces.Mz, 5, 0.0);
    end_load(it->endForces.Fx, 0, 1.0);
    end_load(it->endForces.Mx, 3, 1.0);
    end_load(it->endForces.My, 4, 1.0);
    end_load(it->endForces.Mz, 5, 1.0);
}

void CkyStruct::AllBeamSegmental(int comb)
{
    solved_vector(*this, comb);
    std::vector<kyBmVMD>& out = m_CombResults[static_cast<std::size_t>(comb)].memberDiagrams;
    out.clear();
    out.reserve(m_Members.size());
    // The cap is applied while the value is still unsigned, so neither the cast nor the doubling
    // on the next line can overflow an int. Up to 10 segments use 20 points, and 11 use 22.
    const int segments = static_cast<int>(std::min(m_nMemberSegments, 100000u));
    const int points = segments <= 10 ? 20 : 2 * segments;
    std::vector<kyPtLoad> pts;
    std::vector<kyLnLoad> lns;
    std::vector<kyVMD> full;
    std::vector<double> stations;
    Progress progress{*this};
    for (std::size_t k = 0; k < m_Members.size(); ++k) {
        progress(k, m_Members.size());
        const kyBm& m = m_Members[k];
        kyBmVMD record(m.number);
        // Such a member gets two default stations, the last at position 1.0, so memberDiagrams
        // still has one record per member.
        if (m.inactive || m.memberFlag) {
            kyVMD first, last;
            last.position = 1.0;
            record.stations = {first, last};
            out.push_back(std::move(record));
            continue;
        }
        const double cf = m_bCrackedSections ? m.cracking : 1.0;
        kyBmEx ex;
        CkyBmGroup::GetBeamEx(ex, m, *this, 1);
        GetBeamLoads(pts, lns, m.number, comb);
        double block[6][6];
        kyFrameTransformation(ex.localAxes).Rotation6(block);
        // Loads must be turned into the member's axes before VMD, since the section stiffnesses
        // used below are about those axes.
        LocalizeLoads(pts, lns, block);

        const double L = ex.length;
        full.clear();
        VMD(full, pts, lns, L, points);
        const double E = ex.material.E;
        // Shear modulus of an isotropic material: E = 200 and a Poisson ratio of 0.25 give 80.
        const double G = E / (2.0 * (1.0 + ex.material.Poisson));
        const bool shear = m_bShearDeformation != 0;
        // The deflection works on the forces VMD has just put into full, so the order is fixed.
        // The cracking factor reduces both bending stiffnesses but not the shear ones, which are
        // passed as 0 when shear deformation is off.
        deflection(full, L, E * ex.section.Iz * cf, E * ex.section.Iy * cf, shear ? G * ex.section.Ay : 0.0,
                   shear ? G * ex.section.Az : 0.0, 0);

        // Takes the finished diagram as well as the loads, so it comes after VMD and deflection.
        // Its stations are lengths, while GetVMD_At expects a fraction: x = 1.5 on L = 6 samples
        // at 0.25.
        BREAK_POINTS(stations, pts, lns, L, segments, &full);
        record.stations.reserve(stations.size());
        for (double x : stations)
            record.stations.push_back(GetVMD_At(full, x / L));
        out.push_back(std::move(record));
    }
}
