// Shell and brick stresses at the nodes (each element's own values or nodal averages) and the Wood-Armer
// design moments of the plates, enveloped over the concrete-design combinations.
#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <map>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "fem/system/SkylineProfile.h"
#include "fem/system/kySolverThreads.h"
#include "rc/PlateDesignMoments.h"
#include "tools/kvsHost.h"
#include "tools/kvsParallel.h"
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

// Where the record of a number stands in a list in element order: at the element's own place when it is
// there, else found by its number; "error finding ..." when there is none.
template <typename T> std::size_t record_index(const std::vector<T>& list, int number, std::size_t place)
{
    if (place < list.size() && list[place].number == number)
        return place;
    T found;
    GetRecordById(found, list, number);
    return static_cast<std::size_t>(
        std::lower_bound(list.begin(), list.end(), number, [](const T& r, int v) { return r.number < v; }) -
        list.begin());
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
    for (std::size_t i = 0; i < m_Shell4s.size(); ++i) {
        const kyShell4& shell = m_Shell4s[i];
        if (shell.inactive)
            out.emplace_back(shell.number);
        else
            out.push_back(list[record_index(list, shell.number, i)]);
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

    // Each active shell's axes, corner nodes, own record and thickness, on the threads. A shell that fails
    // fails as the first of its kind would have failed on one thread: corners and records before thicknesses.
    struct ShellCorners {
        kyPoint axes[3];
        int node[4] = {};    // sequence index from 0
        std::size_t own = 0; // in list
        double thickness = 0.0;
    };
    const std::size_t n = m_Shell4s.size();
    const int threads = ProfileSolverThreads();
    std::vector<ShellCorners> shells(n);
    std::vector<std::exception_ptr> failures(n), thicknessFailures(n);
    ParallelRanges(n, threads, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const kyShell4& shell = m_Shell4s[i];
            if (shell.inactive)
                continue;
            ShellCorners& c = shells[i];
            try {
                kyNd corners[4];
                GatherElementNodes(corners, m_Nodes, shell);
                if (byLocalAxes) {
                    localAxes(c.axes, shell, corners);
                } else {
                    c.axes[0] = kyPoint(1.0, 0.0, 0.0);
                    c.axes[1] = kyPoint(0.0, 1.0, 0.0);
                    c.axes[2] = kyPoint(0.0, 0.0, 1.0);
                }
                c.own = record_index(list, shell.number, i);
                const std::array<int, 4> nodes = corner_nodes(shell);
                for (std::size_t j = 0; j < 4; ++j)
                    c.node[j] = GetNodeIndex(m_Nodes, nodes[j]) - 1;
            } catch (...) {
                failures[i] = std::current_exception();
                continue;
            }
            try {
                kyThick thick;
                GetRecordById(thick, m_Thicknesses, shell.thickness);
                c.thickness = thick.fThick;
            } catch (...) {
                thicknessFailures[i] = std::current_exception();
            }
        }
    });
    // What the run says comes after, as from the two passes of one thread.
    Progress progress{*this}, progress2{*this};
    for (std::size_t i = 0; i < n; ++i)
        progress(i, n);
    for (const std::vector<std::exception_ptr>* kind : {&failures, &thicknessFailures})
        for (const std::exception_ptr& f : *kind)
            if (f)
                std::rethrow_exception(f);

    // The records in the order of the shells, so that each shell's is rewritten in its own place.
    bool inPlace = list.size() == n;
    for (std::size_t i = 0; i < n && inPlace; ++i)
        inPlace = m_Shell4s[i].inactive || shells[i].own == i;
    if (!inPlace) {
        std::vector<kyShellStress> ordered(n);
        for (std::size_t i = 0; i < n; ++i)
            ordered[i] = m_Shell4s[i].inactive ? kyShellStress(m_Shell4s[i].number) : list[shells[i].own];
        list = std::move(ordered);
    }

    // The corners at each node in the order of the shells, then of their corners: each node's averages
    // are the running means of one thread, in the order one pass over the shells gives them.
    std::vector<std::size_t> start(m_Nodes.size() + 1, 0);
    for (std::size_t i = 0; i < n; ++i)
        if (!m_Shell4s[i].inactive)
            for (int j = 0; j < 4; ++j)
                ++start[static_cast<std::size_t>(shells[i].node[j]) + 1];
    for (std::size_t v = 0; v < m_Nodes.size(); ++v)
        start[v + 1] += start[v];
    std::vector<std::size_t> corners(start.back());
    {
        std::vector<std::size_t> next(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < n; ++i)
            if (!m_Shell4s[i].inactive)
                for (std::size_t j = 0; j < 4; ++j)
                    corners[next[static_cast<std::size_t>(shells[i].node[j])]++] = 4 * i + j;
    }
    // A corner belongs to one node: its thread reads the node's corners, then writes their averages back.
    ParallelRanges(m_Nodes.size(), threads, [&](std::size_t from, std::size_t to) {
        std::vector<NodalShellStressAverage> averages;
        std::vector<std::size_t> joined;
        for (std::size_t v = from; v < to; ++v) {
            averages.clear();
            joined.clear();
            for (std::size_t p = start[v]; p < start[v + 1]; ++p) {
                const std::size_t i = corners[p] / 4;
                double values[kShellValues];
                corner_values(values, list[i], static_cast<int>(corners[p] % 4) + 1);
                std::size_t k = 0;
                while (k < averages.size() && !same_axes(averages[k].axes, shells[i].axes))
                    ++k;
                if (k < averages.size()) {
                    add_to_average(averages[k].values, averages[k].count, values);
                } else {
                    NodalShellStressAverage a;
                    std::copy(shells[i].axes, shells[i].axes + 3, a.axes);
                    a.count = 1;
                    std::copy(values, values + kShellValues, a.values);
                    averages.push_back(a);
                }
                joined.push_back(k);
            }
            for (std::size_t p = start[v]; p < start[v + 1]; ++p)
                set_corner_values(list[corners[p] / 4], static_cast<int>(corners[p] % 4) + 1,
                                  averages[joined[p - start[v]]].values);
        }
    });

    // Centres as the mean of the corners; the surface stresses follow with each shell's thickness.
    ParallelRanges(n, threads, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            const kyShell4& shell = m_Shell4s[i];
            kyShellStress& r = list[i];
            if (shell.inactive) {
                r = kyShellStress(shell.number);
                continue;
            }
            double centre[kShellValues] = {};
            for (int j = 1; j <= 4; ++j) {
                double values[kShellValues];
                corner_values(values, r, j);
                for (int k = 0; k < kShellValues; ++k)
                    centre[k] += 0.25 * values[k];
            }
            set_corner_values(r, 0, centre);
            std::fill(&r.stress[0][0][0], &r.stress[0][0][0] + 60, 0.0);
            r.GetStresses(shells[i].thickness);
        }
    });
    for (std::size_t i = 0; i < n; ++i)
        progress2(i, n);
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
