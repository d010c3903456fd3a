// Skyline factorization and solution of generated 3-D frames: n x n bays, m storeys, six freedoms a node,
// fixed base. The profile comes from the engine's own numbering; each member adds a coupled 12 x 12 block
// ([S -S; -S S], S symmetric positive definite) so that the matrix is positive definite with the frame's
// profile. Prints equations, terms, factor and solve times, peak memory and the factorization's GFLOP/s
// (flops = sum of squared column heights).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "CkyStruct.h"
#include "SkylineSolve.h"
#include "kvsBenchFrames.h"
#include "kySolutionData.h"

namespace {

using kvsDouble128NS::double128;

template <typename T> void assemble(std::vector<T>& K, const kySolutionData& data)
{
    double S[6][6];
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b)
            S[a][b] = a == b ? 4.0 + a : 0.25;
    for (int e = 1; e <= data.memberLM.rows(); ++e) {
        const auto lv = data.memberLM[e];
        for (int i = 1; i <= 12; ++i) {
            const int c = lv[i];
            if (c <= 0)
                continue;
            for (int j = 1; j <= 12; ++j) {
                const int r = lv[j];
                if (r <= 0 || r > c)
                    continue;
                const double s = S[(i - 1) % 6][(j - 1) % 6];
                K[static_cast<std::size_t>(data.maxa[c] + c - r)] += ((i - 1) / 6 == (j - 1) / 6) ? s : -s;
            }
        }
    }
}

double seconds_since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

template <typename T> void run(benchmark::State& state, int bays, int storeys)
{
    for (auto _ : state) {
        CkyStruct m(kyNoFileInput);
        m.m_nSolver = sizeof(T) == sizeof(double) ? 0 : 1;
        kvsBenchFrames::add_frame(m, bays, storeys);
        m.AutoRenumberNodesAndElements();
        kySolutionData data;
        const int terms = m.ProcessElementConnectivity(data);
        const int n = m.m_nEquations;
        std::vector<T> K(static_cast<std::size_t>(terms) + 1);
        assemble(K, data);
        double flops = 0.0;
        for (int e = 1; e <= n; ++e)
            flops += static_cast<double>(data.columnHeights[static_cast<std::size_t>(e)]) *
                     data.columnHeights[static_cast<std::size_t>(e)];

        auto t = std::chrono::steady_clock::now();
        SkylineSolve(nullptr, K.data(), nullptr, data.maxa.data(), n, -1, 1, false);
        const double factor = seconds_since(t);
        std::vector<double128> v(static_cast<std::size_t>(n) + 1, double128(1.0));
        t = std::chrono::steady_clock::now();
        SkylineSolve(nullptr, K.data(), v.data(), data.maxa.data(), n, 0, 2, false);
        const double solve = seconds_since(t);
        state.SetIterationTime(factor + solve);

        const double peak = kvsBenchFrames::peak_mb();
        state.counters["equations"] = n;
        state.counters["terms"] = terms;
        state.counters["factor_s"] = factor;
        state.counters["solve_s"] = solve;
        state.counters["peak_MB"] = peak;
        state.counters["GFLOP/s"] = flops / factor * 1e-9;
        std::printf("%-8s %3dx%-3d bays x %3d storeys: %7d equations, %11d terms, factor %8.3f s, solve %7.3f s, "
                    "peak %8.1f MB, %6.3f GFLOP/s\n",
                    sizeof(T) == sizeof(double) ? "64-bit" : "128-bit", bays, bays, storeys, n, terms, factor, solve,
                    peak, flops / factor * 1e-9);
        std::fflush(stdout);
    }
}

struct Size {
    int bays, storeys;
};

} // namespace

int main(int argc, char** argv)
{
    // Growing to about 1e5 equations in 64 bits; the 128-bit arithmetic is done in software, so smaller sizes.
    const Size sizes64[] = {{2, 4}, {4, 8}, {6, 16}, {8, 30}, {10, 30}, {10, 70}, {10, 138}};
    const Size sizes128[] = {{2, 4}, {4, 8}, {6, 10}};
    for (const Size& s : sizes64)
        benchmark::RegisterBenchmark(("skyline64/" + std::to_string(s.bays) + "x" + std::to_string(s.storeys)).c_str(),
                                     [s](benchmark::State& st) { run<double>(st, s.bays, s.storeys); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (const Size& s : sizes128)
        benchmark::RegisterBenchmark(("skyline128/" + std::to_string(s.bays) + "x" + std::to_string(s.storeys)).c_str(),
                                     [s](benchmark::State& st) { run<double128>(st, s.bays, s.storeys); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
