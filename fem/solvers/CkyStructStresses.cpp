// Shell and brick stresses at the nodes (each element's own values or nodal averages) and the Wood-Armer
// design moments of the plates, enveloped over the concrete-design combinations.
#include <algorithm>
#include <array>
#include <cstddef>
#include <map>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "rc/PlateDesignMoments.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

// Values averaged at a shell corner: Nx, Ny, Nxy, Mx, My, Mxy, Qx, Qy.
constexpr int kShellValues = 8;
constexpr int kBrickValues = 6;

struct NodalShellStressAverage {
    int node = 0;
    kyPoint axes[3];
    int count = 0;
    double values[kShellValues] = {};
};

struct NodalBrickStressAverage {
    int node = 0;
    int count = 0;
    double values[kBrickValues] = {};
};

// Element progress "%d%%" after a keyboard poll, whenever the percentage changes.
struct Progress {
    CkyStruct& s;
    int shown = 0;
    void operator()(std::size_t k, std::size_t n)
    {
        const int p = static_cast<int>(100 * (k + 1) / n);
        if (p == shown)
            return;
        shown = p;
        s.peek_msg();
        if (s.has_solver_wnds())
            GetHost().Progress(p);
    }
};

kyCombResult& comb_result(CkyStruct& s, int comb)
{
    if (comb < 0 || comb >= static_cast<int>(s.m_CombResults.size()))
        throw kyException(kyFormat("Load combination %d has not been solved", comb + 1));
    return s.m_CombResults[static_cast<std::size_t>(comb)];
}

// Running mean, so that the average does not depend on how many elements are still to come.
template <std::size_t N> void add_to_average(double (&avg)[N], int& count, const double (&v)[N])
{
    const double w = count;
    for (std::size_t i = 0; i < N; ++i)
        avg[i] = (w * avg[i] + v[i]) / (w + 1.0);
    ++count;
}

bool same_axes(const kyPoint (&a)[3], const kyPoint (&b)[3])
{
    return a[0] == b[0] && a[1] == b[1] && a[2] == b[2];
}

void corner_values(double (&v)[kShellValues], const kyShellStress& s, int p)
{
    for (int i = 0; i < 3; ++i)
        v[i] = s.membrane[p][i];
    for (int i = 0; i < 5; ++i)
        v[3 + i] = s.plate[p][i];
}

void set_corner_values(kyShellStress& s, int p, const double (&v)[kShellValues])
{
    for (int i = 0; i < 3; ++i)
        s.membrane[p][i] = v[i];
    for (int i = 0; i < 5; ++i)
        s.plate[p][i] = v[3 + i];
}

std::array<int, 4> corner_nodes(const kyShell4& s)
{
    return {s.node1, s.node2, s.node3, s.node4};
}

std::array<int, 8> brick_nodes(const kyBrick& b)
{
    return {b.node1, b.node2, b.node3, b.node4, b.node5, b.node6, b.node7, b.node8};
}

// A shell's own record without its stresses: the number and the nodal forces, which stay the element's own.
kyShellStress with_nodal_forces(const kyShellStress& own)
{
    kyShellStress r(own.number);
    std::copy(&own.membraneNodal[0][0], &own.membraneNodal[0][0] + 8, &r.membraneNodal[0][0]);
    std::copy(&own.plateNodal[0][0], &own.plateNodal[0][0] + 12, &r.plateNodal[0][0]);
    return r;
}

} // namespace

void CkyStruct::ShellStressesAtNodes(int comb, kyShellAxesFn localAxes)
{
    if (m_nStressAveraging == 1 || m_nStressAveraging == 2) {
        AverageShellStresses(comb, localAxes);
        return;
    }
    std::vector<kyShellStress>& list = comb_result(*this, comb).shell4Stresses;
    std::vector<kyShellStress> out;
    out.reserve(m_Shell4s.size());
    for (const kyShell4& shell : m_Shell4s) {
        kyShellStress own(shell.number);
        if (!shell.inactive)
            GetRecordById(own, list, shell.number);
        out.push_back(own);
    }
    list = std::move(out);
}

void CkyStruct::BrickStressesAtNodes(int comb)
{
    if (m_nStressAveraging == 1 || m_nStressAveraging == 2) {
        AverageBrickStresses(comb);
        return;
    }
    std::vector<kyBrickStress>& list = comb_result(*this, comb).brickStresses;
    std::vector<kyBrickStress> out;
    out.reserve(m_Bricks.size());
    for (const kyBrick& brick : m_Bricks) {
        kyBrickStress own(brick.number);
        if (!brick.inactive)
            GetRecordById(own, list, brick.number);
        out.push_back(own);
    }
    list = std::move(out);
}

void CkyStruct::AverageShellStresses(int comb, kyShellAxesFn localAxes)
{
    std::vector<kyShellStress>& list = comb_result(*this, comb).shell4Stresses;
    const bool byLocalAxes = m_nStressAveraging == 2;
    if (byLocalAxes && localAxes == nullptr)
        throw kyException("Shell local axes are needed to average stresses by local coordinate systems");

    auto axes_of = [&](kyPoint(&axes)[3], const kyShell4& shell) {
        kyNd corners[4];
        GatherElementNodes(corners, m_Nodes, shell);
        if (byLocalAxes) {
            localAxes(axes, shell, corners);
        } else {
            axes[0] = kyPoint(1.0, 0.0, 0.0);
            axes[1] = kyPoint(0.0, 1.0, 0.0);
            axes[2] = kyPoint(0.0, 0.0, 1.0);
        }
    };

    // Per node, its averages in the order their axes first appeared; an index keeps the search short on
    // large meshes without changing which record a corner joins.
    std::vector<NodalShellStressAverage> averages;
    std::map<int, std::vector<std::size_t>> byNode;
    auto find_average = [&](int node, const kyPoint(&axes)[3]) -> NodalShellStressAverage* {
        const auto it = byNode.find(node);
        if (it != byNode.end())
            for (std::size_t k : it->second)
                if (same_axes(averages[k].axes, axes))
                    return &averages[k];
        return nullptr;
    };

    // An inactive shell is not part of the structure: its stresses would only blur its neighbours'.
    const std::size_t n = m_Shell4s.size();
    Progress progress{*this};
    for (std::size_t i = 0; i < n; ++i) {
        progress(i, n);
        const kyShell4& shell = m_Shell4s[i];
        if (shell.inactive)
            continue;
        kyPoint axes[3];
        axes_of(axes, shell);
        kyShellStress own;
        GetRecordById(own, list, shell.number);
        const std::array<int, 4> nodes = corner_nodes(shell);
        for (int j = 0; j < 4; ++j) {
            double v[kShellValues];
            corner_values(v, own, j + 1);
            if (NodalShellStressAverage* a = find_average(nodes[j], axes)) {
                add_to_average(a->values, a->count, v);
                continue;
            }
            NodalShellStressAverage a;
            a.node = nodes[j];
            std::copy(axes, axes + 3, a.axes);
            a.count = 1;
            std::copy(v, v + kShellValues, a.values);
            byNode[a.node].push_back(averages.size());
            averages.push_back(a);
        }
    }

    std::vector<kyShellStress> out;
    out.reserve(n);
    Progress progress2{*this};
    for (std::size_t i = 0; i < n; ++i) {
        progress2(i, n);
        const kyShell4& shell = m_Shell4s[i];
        if (shell.inactive) {
            out.emplace_back(shell.number);
            continue;
        }
        kyPoint axes[3];
        axes_of(axes, shell);
        kyThick thick;
        GetRecordById(thick, m_Thicknesses, shell.thickness);
        kyShellStress own;
        GetRecordById(own, list, shell.number);
        kyShellStress r = with_nodal_forces(own);
        const std::array<int, 4> nodes = corner_nodes(shell);
        double centre[kShellValues] = {};
        for (int j = 0; j < 4; ++j) {
            const NodalShellStressAverage* a = find_average(nodes[j], axes);
            if (a == nullptr) // pass 1 saw every active corner
                throw kyException(kyFormat("error finding node %ld", static_cast<long>(nodes[j])));
            set_corner_values(r, j + 1, a->values);
            for (int k = 0; k < kShellValues; ++k)
                centre[k] += 0.25 * a->values[k];
        }
        set_corner_values(r, 0, centre);
        r.GetStresses(thick.fThick);
        out.push_back(r);
    }
    list = std::move(out);
}

void CkyStruct::AverageBrickStresses(int comb)
{
    std::vector<kyBrickStress>& list = comb_result(*this, comb).brickStresses;

    std::vector<NodalBrickStressAverage> averages;
    std::map<int, std::size_t> byNode;
    const std::size_t n = m_Bricks.size();
    Progress progress{*this};
    for (std::size_t i = 0; i < n; ++i) {
        progress(i, n);
        const kyBrick& brick = m_Bricks[i];
        if (brick.inactive)
            continue;
        kyBrickStress own;
        GetRecordById(own, list, brick.number);
        const std::array<int, 8> nodes = brick_nodes(brick);
        for (int j = 0; j < 8; ++j) {
            const auto it = byNode.find(nodes[j]);
            if (it != byNode.end()) {
                NodalBrickStressAverage& a = averages[it->second];
                add_to_average(a.values, a.count, own.stress[j + 1]);
                continue;
            }
            NodalBrickStressAverage a;
            a.node = nodes[j];
            a.count = 1;
            std::copy(own.stress[j + 1], own.stress[j + 1] + kBrickValues, a.values);
            byNode.emplace(a.node, averages.size());
            averages.push_back(a);
        }
    }

    std::vector<kyBrickStress> out;
    out.reserve(n);
    for (const kyBrick& brick : m_Bricks) {
        kyBrickStress r(brick.number);
        if (!brick.inactive) {
            const std::array<int, 8> nodes = brick_nodes(brick);
            for (int j = 0; j < 8; ++j) {
                const NodalBrickStressAverage& a = averages[byNode.at(nodes[j])];
                for (int k = 0; k < kBrickValues; ++k) {
                    r.stress[j + 1][k] = a.values[k];
                    r.stress[0][k] += 0.125 * a.values[k];
                }
            }
        }
        out.push_back(r);
    }
    list = std::move(out);
}

void CkyStruct::CalcRcWoodArmerMoment()
{
    m_WoodArmerMoments.clear();
    if (m_CombResults.empty())
        return;

    // A combination the run gave up on has nothing to compare; one past the results is still looked up.
    std::vector<std::size_t> design;
    for (std::size_t j = 0; j < m_LoadCombs.size(); ++j)
        if (m_LoadCombs[j].concreteDesign && !(j < m_CombResults.size() && m_CombResults[j].unsolved))
            design.push_back(j);
    // Records of zeros would read as plates that need no reinforcement; with no design combination there
    // is no envelope at all.
    if (design.empty())
        return;
    if (design.front() < m_CombResults.size() && m_CombResults[design.front()].shell4Stresses.empty())
        return;

    static const std::vector<kyShellStress> kNone;
    m_WoodArmerMoments.reserve(m_Shell4s.size());
    for (const kyShell4& shell : m_Shell4s) {
        kyWoodArmerMoment w(shell.number);
        if (!shell.inactive)
            for (std::size_t j : design) {
                // A design combination without shell results must not drop out of the envelope unnoticed.
                const std::vector<kyShellStress>& list =
                    j < m_CombResults.size() ? m_CombResults[j].shell4Stresses : kNone;
                kyShellStress s;
                GetRecordById(s, list, shell.number);
                for (int k = 0; k < 5; ++k) {
                    const double Mx = s.plate[k][0], My = s.plate[k][1], Mxy = s.plate[k][2];
                    double mu[4];
                    CalcPlateBotMu1(mu[0], mu[1], Mx, My, Mxy);
                    CalcPlateTopMu1(mu[2], mu[3], Mx, My, Mxy);
                    // Strict comparisons: a tie keeps the earlier combination.
                    for (int c = 0; c < 4; ++c) {
                        if (c < 2 ? mu[c] > w.moment[k][c] : mu[c] < w.moment[k][c]) {
                            w.moment[k][c] = mu[c];
                            w.comb[k][c] = static_cast<int>(j);
                        }
                    }
                }
            }
        m_WoodArmerMoments.push_back(w);
    }
}
