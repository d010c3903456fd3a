// Between numbering and factorization: element stiffness, load vectors, supports and constraints by the
// penalty, coupled springs and the nodal, line and surface springs with their tension/compression-only parts.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fem/elements/CkyBmGroup.h"
#include "fem/elements/CkyBrickGroup.h"
#include "fem/elements/CkyShell4Group.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "fem/solvers/CModalCombination.h"
#include "fem/system/SkylineProfile.h"
#include "fem/system/kySolutionData.h"
#include "fem/system/kySolverThreads.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsParallel.h"
#include "tools/kvsPolygon.h"
#include "tools/kyException.h"
#include "tools/kyPoint.h"

namespace {

using double128 = kvsDouble128NS::double128;

const char* const kDofNames[6] = {"X", "Y", "Z", "OX", "OY", "OZ"};

// A code character of a support or spring; a short code leaves the missing freedoms free (linear).
char code_at(const std::string& code, int dof)
{
    return dof < static_cast<int>(code.size()) ? code[static_cast<std::size_t>(dof)] : '0';
}

std::vector<double128>& load_vector(CkyStruct& s, int comb)
{
    if (comb < 0 || comb >= static_cast<int>(s.m_LoadVectors.size()) ||
        s.m_LoadVectors[static_cast<std::size_t>(comb)].size() != static_cast<std::size_t>(s.m_nEquations) + 1)
        throw kyException(kyFormat("The load vector of load combination %d has not been made", comb + 1));
    return s.m_LoadVectors[static_cast<std::size_t>(comb)];
}

// Previous displacements of a node, zeros when it has none.
kyResult6Val previous_of(const std::vector<kyResult6Val>& previous, int node)
{
    const auto it = std::lower_bound(previous.begin(), previous.end(), node,
                                     [](const kyResult6Val& r, int n) { return r.number < n; });
    if (it != previous.end() && it->number == node)
        return *it;
    return kyResult6Val(node);
}

// Nodal loads of a case from which they are taken on the threads.
constexpr std::size_t kParallelLoads = 8192;

// One element group of the run and its row in the solver window; a group without elements is passed over.
struct kyGroupRow {
    bool present;
    kyElementGroup* group;
    const char* row;
};

} // namespace

void CkyStruct::ProcessElementGroupStiffness(kySolutionData& data, CkyBmGroup& beams, int comb)
{
    auto ignored = [this] {
        return std::count_if(m_Members.begin(), m_Members.end(), [](const kyBm& m) { return m.memberFlag != 0; });
    };
    CkyShell4Group shells(this);
    CkyBrickGroup bricks(this);
    const kyGroupRow groups[] = {{!m_Members.empty(), &beams, "Calculating member elements stiffness"},
                                 {!m_Shell4s.empty(), &shells, "Calculating shell4 elements stiffness"},
                                 {!m_Bricks.empty(), &bricks, "Calculating brick elements stiffness"}};
    for (const kyGroupRow& g : groups) {
        if (!g.present)
            continue;
        const auto before = ignored();
        list_msg(g.row, "...");
        g.group->ProcessStiffness(data, comb);
        // A member dropped by the tension/compression test has a row of its own below ours: keep it.
        if (ignored() != before)
            list_msg(g.row, "OK");
        else
            list_msg0(g.row, "OK");
    }
    if (m_dDiaphragmFactor > 1e20 || m_dDiaphragmFactor < 0.0)
        m_dDiaphragmFactor = 10000.0;
    list_msg("Processing diaphragm stiffness", "...");
    ProcessDiaphragmStiffness(data);
    list_msg0("Processing diaphragm stiffness", "OK");
}

void CkyStruct::ProcessNodalAndElementLoads(int comb, CkyBmGroup& beams)
{
    list_msg("Processing nodal loads", "...");
    ProcessNdLoads(comb);
    list_msg0("Processing nodal loads", "OK");
    CkyShell4Group shells(this);
    CkyBrickGroup bricks(this);
    const kyGroupRow groups[] = {{!m_Members.empty(), &beams, "Processing member loads"},
                                 {!m_Shell4s.empty(), &shells, "Processing shell surface loads"},
                                 {!m_Bricks.empty(), &bricks, "Processing brick loads"}};
    for (const kyGroupRow& g : groups) {
        if (!g.present)
            continue;
        list_msg(g.row, "...");
        g.group->ProcessElemLoads(comb);
        list_msg0(g.row, "OK");
    }
}

void CkyStruct::ProcessNdLoads(int comb)
{
    std::vector<double128>& v = load_vector(*this, comb);
    const kyLoadComb& combination = m_LoadCombs.at(static_cast<std::size_t>(comb));
    std::vector<int> equations;
    std::vector<double128> terms;
    for (const kyLoadCombItem& item : combination.items) {
        const int index = FindCaseIndex(m_LoadCases, item.caseLabel);
        // A term naming no case would drop its loads without a word.
        if (index < 0 || index >= static_cast<int>(m_CaseLoads.size()))
            throw kyException(kyFormat("Load case \"%s\" of load combination \"%s\" not found", item.caseLabel.c_str(),
                                       combination.label.c_str()));
        // Each load's equation and term on the threads, a range of loads each (the first failing load is the
        // one raised); then each range of equations takes its terms in the loads' order, the sums of one pass.
        const std::vector<kyNdLoad>& loads = m_CaseLoads[static_cast<std::size_t>(index)].ndLoads;
        const int threads = loads.size() < kParallelLoads ? 1 : std::max(SolverThreads(), 1);
        equations.resize(loads.size());
        terms.resize(loads.size());
        ParallelRanges(loads.size(), threads, [&](std::size_t from, std::size_t to) {
            for (std::size_t k = from; k < to; ++k) {
                const kyNdLoad& load = loads[k];
                if (load.direction < 0 || load.direction > 5)
                    throw kyException(kyFormat("Invalid direction %d of the nodal load at node %d in load case \"%s\"",
                                               load.direction, load.number, item.caseLabel.c_str()));
                equations[k] = m_ppEquationNumbers[load.direction + 1][GetNodeIndex(m_Nodes, load.number)];
                terms[k] = double128(item.factor) * double128(load.value);
            }
        });
        ParallelRanges(v.size(), threads, [&](std::size_t from, std::size_t to) {
            for (std::size_t k = 0; k < loads.size(); ++k) {
                const auto e = static_cast<std::size_t>(std::max(equations[k], 0));
                if (e > 0 && e >= from && e < to)
                    v[e] += terms[k];
            }
        });
    }
}

void CkyStruct::ProcessForcedDisplacements(kySolutionData&, const double128& penalty, int comb)
{
    // An inertia combination is one mode's response to its inertia forces alone; a settlement in it would be
    // combined over the modes and added to every spectrum combination as if it were seismic.
    if (comb >= 0 && comb < static_cast<int>(m_LoadCombs.size()) &&
        CModalCombination::IsInertiaCombLabel(m_LoadCombs[static_cast<std::size_t>(comb)].label))
        return;
    std::vector<double128>& v = load_vector(*this, comb);
    for (const kySupt& s : m_Supports) {
        const int j = GetNodeIndex(m_Nodes, s.number);
        for (int k = 0; k < 6; ++k) {
            if (code_at(s.dofFlags, k) != '1' || s.displacement[k] == 0.0)
                continue;
            const int e = m_ppEquationNumbers[k + 1][j];
            if (e > 0)
                v[static_cast<std::size_t>(e)] += double128(s.displacement[k]) * penalty;
        }
    }
}

double CkyStruct::ComputeMaxStiffnessTerm(const kySolutionData& data) const
{
    return GlobalSystem(*this, const_cast<kySolutionData&>(data)).MaxDiagonal();
}

void CkyStruct::ProcessBoundary(kySolutionData& data, const double128& penalty, int comb)
{
    const kyIntTable& eqs = m_ppEquationNumbers;
    kyGlobalSystem& system = GlobalSystem(*this, data);
    auto diagonal = [&](int e, const double128& value) {
        if (e > 0)
            system.AddDiagonal(e, value);
    };

    for (const kySupt& s : m_Supports) {
        const int j = GetNodeIndex(m_Nodes, s.number);
        for (int k = 0; k < 6; ++k)
            if (code_at(s.dofFlags, k) == '1')
                diagonal(eqs[k + 1][j], penalty);
    }

    for (std::size_t c = 0; c < m_MultiDofConstraints.size(); ++c) {
        const kyMultiDofConstraint& r = m_MultiDofConstraints[c];
        if (r.dof1 < 0 || r.dof1 > 5 || r.dof2 < 0 || r.dof2 > 5)
            throw kyException(kyFormat("Invalid degree of freedom in multi-DOF constraint %d", r.number));
        const double128 f1(r.factor1), f2(r.factor2);
        const double128 k[4] = {penalty * f1 * f1, -(penalty * f1 * f2), -(penalty * f1 * f2), penalty * f2 * f2};
        const int lv[3] = {0, data.constraintLM[static_cast<int>(c) + 1][1],
                           data.constraintLM[static_cast<int>(c) + 1][2]};
        system.AddElementMatrix(lv, k, 2);
    }

    for (std::size_t c = 0; c < m_CoupledSprings.size(); ++c) {
        double k6[36];
        GetCoupledSpringStiffness(k6, m_CoupledSprings[c]);
        double128 k[36];
        for (int i = 0; i < 36; ++i)
            k[i] = double128(k6[i]);
        int lv[7] = {};
        for (int i = 1; i <= 6; ++i)
            lv[i] = data.coupledSpringLM[static_cast<int>(c) + 1][i];
        system.AddElementMatrix(lv, k, 6);
    }

    std::vector<kyResult6Val> previous;
    if (comb != -1 && comb >= 0 && comb < static_cast<int>(m_CombResults.size()))
        previous = m_CombResults[static_cast<std::size_t>(comb)].displacements;
    const bool check = !previous.empty();

    // One node of a spring: each component that is still in, has stiffness and has an equation.
    auto add_spring = [&](kySpring& s, const kyNd& node, double scale) {
        const int j = GetNodeIndex(m_Nodes, node.number);
        const kyResult6Val u = previous_of(previous, node.number);
        for (int k = 0; k < 6; ++k) {
            if (IsSpringFailed(s, k, u, check) || s.K[k] == 0.0)
                continue;
            diagonal(eqs[k + 1][j], double128(s.K[k] * scale));
        }
    };

    for (kySpring& s : m_NodalSprings) {
        kyNd node;
        GetRecordById(node, m_Nodes, s.number);
        add_spring(s, node, 1.0);
    }

    for (kySpring& s : m_LineSprings) {
        kyBm member;
        GetRecordById(member, m_Members, s.number);
        // An inactive member carries nothing, its spring included (its reaction is reported as zero).
        if (member.inactive)
            continue;
        kyNd ends[2];
        GatherElementNodes(ends, m_Nodes, member);
        const double L =
            calc_distance(kyPoint(ends[0].x, ends[0].y, ends[0].z), kyPoint(ends[1].x, ends[1].y, ends[1].z));
        for (const kyNd& n : ends)
            add_spring(s, n, L * 0.5);
    }

    for (kySpring& s : m_Shell4Springs) {
        kyShell4 shell;
        GetRecordById(shell, m_Shell4s, s.number);
        if (shell.inactive)
            continue;
        kyNd corners[4];
        GatherElementNodes(corners, m_Nodes, shell);
        // The area in the shell's own plane, as its surface loads take it.
        kyPoint p[4];
        for (int i = 0; i < 4; ++i)
            p[i] = kyPoint(corners[i].x, corners[i].y, corners[i].z);
        kyPoint axes[3];
        CkyShell4Group::GetLocalAxis(axes, p[0], p[1], p[2], p[3], shell.angle);
        double T[3][3];
        calc_cos(T, axes);
        for (kyPoint& q : p)
            transform_point(&q, T);
        const double A = std::fabs(area(p, 4));
        for (const kyNd& c : corners)
            add_spring(s, c, A * 0.25);
    }
}

bool CkyStruct::IsSpringFailed(kySpring& spring, int dof, const kyResult6Val& previous, bool check)
{
    if (spring.dofState[dof] == 1)
        return true;
    const char code = code_at(spring.dofFlags, dof);
    if (!check) {
        if (code == '1' || code == '2')
            m_bNonlinearFailed = 1;
        return false;
    }
    const double u = previous.values[dof];
    const bool failed = (code == '1' && u > 0.0) || (code == '2' && u < 0.0);
    if (!failed)
        return false;
    spring.dofState[dof] = 1;
    m_bNonlinearFailed = 1;
    if (m_Log.is_open())
        m_Log << " *** spring @ node " << spring.number << " discarded for dof " << kDofNames[dof] << std::endl;
    return true;
}

void CkyStruct::GetCoupledSpringStiffness(double k[36], const kyCoupledSpring& spring)
{
    std::fill(k, k + 36, 0.0);
    int t = 0;
    for (int i = 0; i < 6; ++i)
        for (int j = i; j < 6; ++j) {
            k[i * 6 + j] = spring.K[t];
            k[j * 6 + i] = spring.K[t];
            ++t;
        }
}

void CkyStruct::CheckDiagonalStiffnessTerm(kySolutionData& data)
{
    const int n = m_nEquations;
    kyGlobalSystem& system = GlobalSystem(*this, data);
    system.KeepDiagonal();
    // Looked at on the threads, each term apart in memory; named in order.
    std::vector<char> bad(static_cast<std::size_t>(std::max(n, 0)) + 1, 0);
    ParallelRanges(static_cast<std::size_t>(std::max(n, 0)), ProfileSolverThreads(),
                   [&](std::size_t from, std::size_t to) {
                       for (std::size_t e = from + 1; e <= to; ++e)
                           // A NaN term is not positive either.
                           bad[e] = !(system.Diagonal(static_cast<int>(e)) > 0);
                   });
    bool unstable = false;
    for (int e = 1; e <= n; ++e) {
        if (bad[static_cast<std::size_t>(e)]) {
            unstable = true;
            int node = 0, dof = 1;
            FindDof(node, dof, static_cast<int>(m_Nodes.size()), e);
            if (m_Log.is_open())
                m_Log << "\nInstability " << kDofNames[std::clamp(dof, 1, 6) - 1] << " at Node " << node << std::endl;
        }
    }
    if (unstable) {
        list_msg("Processing boundary conditions", "NOT OK");
        throw kyException("Structure is unstable, See log file for details.\nIf you believe the model is correct, "
                          "try the 128-bit floating point solver in Run | Analysis Options...");
    }
    list_msg0("Processing boundary conditions", "OK");
}
