// Nodes at member intersections on n crossing pairs of members (plus signs on a square field), through the
// spatial hash of the command and through the plain test of every pair, side by side; and the same field with
// one member a million times longer than the rest, which the hash must not let walk a cube of cells.
#include <benchmark/benchmark.h>

#include <cmath>

#include "dialogs/core/commands/kyMemberIntersections.h"
#include "fem/model/CkyStruct.h"
#include "tools/kvsPolygon.h"

namespace {

struct Members {
    std::vector<kyNd> m_Nodes;
    std::vector<kyBm> m_Members;
};

Members Field(int pairs, bool longMember)
{
    Members m;
    const int side = static_cast<int>(std::ceil(std::sqrt(pairs)));
    int node = 0, member = 0;
    auto add = [&](double x1, double y1, double z1, double x2, double y2, double z2) {
        kyNd a(++node), b(++node);
        a.x = x1, a.y = y1, a.z = z1;
        b.x = x2, b.y = y2, b.z = z2;
        m.m_Nodes.push_back(a);
        m.m_Nodes.push_back(b);
        kyBm bm(++member);
        bm.node1 = a.number, bm.node2 = b.number;
        bm.status = 1;
        m.m_Members.push_back(bm);
    };
    for (int k = 0; k < pairs; ++k) {
        const double x = 3.0 * (k % side), y = 3.0 * (k / side);
        add(x - 1, y, 0, x + 1, y, 0);
        add(x, y - 1, 0, x, y + 1, 0);
    }
    if (longMember) {
        const double h = 0.5e6 / std::sqrt(3.0);
        add(0.5 - h, -h, -h, 0.5 + h, h, h);
    }
    return m;
}

// Every pair once, the same tests as the command.
int AllPairs(const Members& m)
{
    int found = 0;
    const auto at = [&](int n) {
        const kyNd& d = m.m_Nodes[static_cast<std::size_t>(n - 1)];
        return kyPoint(d.x, d.y, d.z);
    };
    for (std::size_t i = 0; i < m.m_Members.size(); ++i)
        for (std::size_t j = i + 1; j < m.m_Members.size(); ++j) {
            double s = 0, t = 0;
            kyPoint c1, c2;
            const kyBm &a = m.m_Members[i], &b = m.m_Members[j];
            const double d2 = closestPtSegmentSegment(at(a.node1), at(a.node2), at(b.node1), at(b.node2), s, t, c1, c2);
            if (std::sqrt(d2) < 5e-7 && s > 5e-7 && s < 1 - 5e-7 && t > 5e-7 && t < 1 - 5e-7)
                ++found;
        }
    return found;
}

void BM_Hash(benchmark::State& state)
{
    const Members field = Field(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state) {
        state.PauseTiming();
        CkyStruct m{kyNoFileInput};
        m.m_Nodes = field.m_Nodes;
        m.m_Members = field.m_Members;
        state.ResumeTiming();
        benchmark::DoNotOptimize(InsertNodesAtIntersections(m));
    }
}

void BM_AllPairs(benchmark::State& state)
{
    const Members field = Field(static_cast<int>(state.range(0)), state.range(1) != 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(AllPairs(field));
}

} // namespace

BENCHMARK(BM_Hash)->ArgsProduct({{250, 1000, 4000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AllPairs)->ArgsProduct({{250, 1000, 4000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
