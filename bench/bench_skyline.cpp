// Skyline factorization and solution of generated 3-D frames (n x n bays, m storeys, six freedoms a node, fixed
// base) and shell plates (n x n, clamped along one edge). The profile comes from the engine's own numbering; each
// member adds a coupled 12 x 12 block ([S -S; -S S], S symmetric positive definite), each shell its 24 x 24 one
// alike, so that the matrix is positive definite with the model's profile. Prints equations, terms, the factorization's
// time and GFLOP/s (flops = sum of squared column heights) and the solve times of one and of 20 right-hand sides, for
// the reference loops and the fast kernels (on one thread and on their own choice of threads, the shared factorization
// also with each thread holding its blocks, the earlier way) side by side in one run, and whether the fast results are
// the reference's bits. --threads=N fixes the kernels' thread count.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/kvsBenchFrames.h"
#include "fem/model/CkyStruct.h"
#include "fem/system/SkylineKernels.h"
#include "fem/system/SkylineReference.h"
#include "fem/system/SkylineSolve.h"
#include "fem/system/kySolutionData.h"

namespace {

using kvsDouble128NS::double128;

// Each element's nodes are coupled as a graph's Laplacian is, in a 6 x 6 block S: (k - 1) S on the diagonal of an
// element of k nodes, -S off it. Fixed supports make the matrix positive definite with the model's profile.
template <typename T> void add_blocks(std::vector<T>& K, const kySolutionData& data, const kyIntTable& lm, int nodes)
{
    double S[6][6];
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b)
            S[a][b] = a == b ? 4.0 + a : 0.25;
    const int size = 6 * nodes;
    for (int e = 1; e <= lm.rows(); ++e) {
        const auto lv = lm[e];
        for (int i = 1; i <= size; ++i) {
            const int c = lv[i];
            if (c <= 0)
                continue;
            for (int j = 1; j <= size; ++j) {
                const int r = lv[j];
                if (r <= 0 || r > c)
                    continue;
                const double s = S[(i - 1) % 6][(j - 1) % 6];
                K[static_cast<std::size_t>(data.maxa[c] + c - r)] +=
                    ((i - 1) / 6 == (j - 1) / 6) ? (nodes - 1) * s : -s;
            }
        }
    }
}

template <typename T> void assemble(std::vector<T>& K, const kySolutionData& data)
{
    add_blocks(K, data, data.memberLM, 2);
    add_blocks(K, data, data.shell4LM, 4);
}

int s_Repeats = 1;

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double seconds_since(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

template <typename T> double factor_time(std::vector<T>& K, const kySolutionData& data, int n, bool reference)
{
    const auto t = std::chrono::steady_clock::now();
    if (reference)
        kySkylineReference::Factorize(K.data(), data.maxa.data(), n, false);
    else
        SkylineSolve(nullptr, K.data(), nullptr, data.maxa.data(), n, -1, 1, false);
    return seconds_since(t);
}

std::vector<double128> load_vector(int n, int q)
{
    std::vector<double128> v(static_cast<std::size_t>(n) + 1);
    for (int i = 1; i <= n; ++i)
        v[static_cast<std::size_t>(i)] = double128(1.0 + 0.001 * ((i * 7 + q * 13) % 101)) / double128(3.0);
    return v;
}

// Factor and solve with the reference loops and with the fast kernels in the same process, so that the
// figures share the machine's state; the fast results are checked against the reference bits.
// bays x bays x storeys is a frame; storeys 0 a plate of bays x bays shells.
template <typename T> void run(benchmark::State& state, int bays, int storeys, int rhs)
{
    for (auto _ : state) {
        CkyStruct m(kyNoFileInput);
        m.m_nSolver = sizeof(T) == sizeof(double) ? 0 : 1;
        if (storeys > 0)
            kvsBenchFrames::add_frame(m, bays, storeys);
        else {
            kvsBenchFrames::plate(m, bays);
            // The clamped edge's freedoms leave the equations: the matrix here takes no support stiffness, and
            // the plate's would otherwise be singular.
            for (kySupt& s : m.m_Supports)
                s.dofFlags = "222222";
        }
        m.AutoRenumberNodesAndElements();
        kySolutionData data;
        const int terms = m.ProcessElementConnectivity(data);
        const int n = m.m_nEquations;
        std::vector<T> K0(static_cast<std::size_t>(terms) + 1);
        assemble(K0, data);
        double flops = 0.0;
        for (int e = 1; e <= n; ++e)
            flops += static_cast<double>(data.columnHeights[static_cast<std::size_t>(e)]) *
                     data.columnHeights[static_cast<std::size_t>(e)];

        std::vector<T> Kref = K0;
        const double factorRef = factor_time(Kref, data, n, true);
        double factorPortable = 0.0;
        if (kySkylineKernels::DetectedIsa() != kySkylineKernels::Isa::portable && sizeof(T) == sizeof(double)) {
            kySkylineKernels::ForceIsa(kySkylineKernels::Isa::portable);
            std::vector<T> Kp = K0;
            factorPortable = factor_time(Kp, data, n, false);
            kySkylineKernels::ForceIsa(kySkylineKernels::DetectedIsa());
        }
        // One thread beside the kernels' own choice (or --threads), in turn, the medians of --repeat pairs.
        const int forced = kySkylineKernels::ForcedThreads();
        // The shared one also the earlier way, each thread holding its blocks until they are final.
        std::vector<double> ones, shared, held;
        bool sameFactor = true;
        std::vector<T> K;
        for (int rep = 0; rep < s_Repeats; ++rep) {
            kySkylineKernels::ForceThreads(1);
            std::vector<T> K1 = K0;
            ones.push_back(factor_time(K1, data, n, false));
            kySkylineKernels::ForceThreads(forced);
            kySkylineKernels::UseHeldBlocks(true);
            std::vector<T> Kh = K0;
            held.push_back(factor_time(Kh, data, n, false));
            kySkylineKernels::UseHeldBlocks(false);
            K = K0;
            shared.push_back(factor_time(K, data, n, false));
            sameFactor = sameFactor && std::memcmp(K.data(), Kref.data(), K.size() * sizeof(T)) == 0 &&
                         std::memcmp(K1.data(), Kref.data(), K.size() * sizeof(T)) == 0 &&
                         std::memcmp(Kh.data(), Kref.data(), K.size() * sizeof(T)) == 0;
        }
        const double factorOne = median(ones), factor = median(shared), factorHeld = median(held);

        std::vector<double128> vref = load_vector(n, 0);
        auto t = std::chrono::steady_clock::now();
        kySkylineReference::Substitute(Kref.data(), vref.data(), data.maxa.data(), n);
        const double solveRef = seconds_since(t);

        std::vector<double128> v1 = load_vector(n, 0);
        t = std::chrono::steady_clock::now();
        SkylineSolve(nullptr, K.data(), v1.data(), data.maxa.data(), n, 0, 2, false);
        const double solve1 = seconds_since(t);
        bool sameSolve = std::memcmp(v1.data(), vref.data(), v1.size() * sizeof(double128)) == 0;

        std::vector<std::vector<double128>> vs;
        std::vector<double128*> ptrs;
        for (int q = 0; q < rhs; ++q)
            vs.push_back(load_vector(n, q));
        for (auto& v : vs)
            ptrs.push_back(v.data());
        t = std::chrono::steady_clock::now();
        SkylineSolveMany(nullptr, K.data(), ptrs.data(), rhs, data.maxa.data(), n);
        const double solveMany = seconds_since(t);
        sameSolve = sameSolve && std::memcmp(vs[0].data(), vref.data(), v1.size() * sizeof(double128)) == 0;
        state.SetIterationTime(factor + solve1);

        const double peak = kvsBenchFrames::peak_mb();
        state.counters["equations"] = n;
        state.counters["terms"] = terms;
        state.counters["factor_s"] = factor;
        state.counters["solve_s"] = solve1;
        state.counters["GFLOP/s"] = flops / factor * 1e-9;
        if (storeys > 0)
            std::printf("%-7s %2dx%-3d x %3d", sizeof(T) == sizeof(double) ? "64-bit" : "128-bit", bays, bays, storeys);
        else
            std::printf("%-7s plate %3dx%-3d", sizeof(T) == sizeof(double) ? "64-bit" : "128-bit", bays, bays);
        std::printf(": %6d eq, %9d terms | factor ref %7.3f s (%5.2f GFLOP/s)", n, terms, factorRef,
                    flops / factorRef * 1e-9);
        if (factorPortable > 0.0)
            std::printf(", portable %7.3f s (%5.2f)", factorPortable, flops / factorPortable * 1e-9);
        std::printf(", fast 1 thread %7.3f s (%5.2f), held blocks %7.3f s (%.2f x one thread), fast %7.3f s (%5.2f "
                    "GFLOP/s, %.2f x one thread) | solve 1 rhs ref %7.3f s, fast %7.3f s (%.3f of factor);"
                    " %d rhs in one pass %7.3f s (%.2f x one, %.3f s each) | peak %.0f MB%s\n",
                    factorOne, flops / factorOne * 1e-9, factorHeld, factorOne / factorHeld, factor,
                    flops / factor * 1e-9, factorOne / factor, solveRef, solve1, solve1 / factor, rhs, solveMany,
                    solveMany / solve1, solveMany / rhs, peak,
                    sameFactor && sameSolve ? "" : "  RESULTS DIFFER FROM THE REFERENCE");
        std::fflush(stdout);
    }
}

struct Size {
    int bays, storeys;
};

} // namespace

int main(int argc, char** argv)
{
    // --threads=N shares the factorizations and the solves among N threads whatever their size (1: one
    // core); without it the kernels choose.
    // --repeat=R times each factorization R times, one thread and shared in turn, and prints the medians.
    for (int a = 1; a < argc; ++a)
        if (std::strncmp(argv[a], "--threads=", 10) == 0 || std::strncmp(argv[a], "--repeat=", 9) == 0) {
            if (argv[a][2] == 't')
                kySkylineKernels::ForceThreads(std::atoi(argv[a] + 10));
            else
                s_Repeats = std::max(1, std::atoi(argv[a] + 9));
            for (int b = a; b + 1 < argc; ++b)
                argv[b] = argv[b + 1];
            --argc;
            --a;
        }
    // Growing to about 1e5 equations in 64 bits; the 128-bit arithmetic is done in software, so smaller sizes.
    // Storeys 0: a plate of shells, clamped along one edge.
    const Size sizes64[] = {{2, 4}, {4, 8}, {6, 16}, {8, 30}, {10, 30}, {10, 70}, {10, 138}, {50, 0}, {100, 0}};
    const Size sizes128[] = {{2, 4}, {4, 8}, {6, 10}};
    for (const Size& s : sizes64)
        benchmark::RegisterBenchmark((s.storeys > 0
                                          ? "skyline64/" + std::to_string(s.bays) + "x" + std::to_string(s.storeys)
                                          : "skyline64/plate" + std::to_string(s.bays))
                                         .c_str(),
                                     [s](benchmark::State& st) { run<double>(st, s.bays, s.storeys, 20); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    for (const Size& s : sizes128)
        benchmark::RegisterBenchmark(("skyline128/" + std::to_string(s.bays) + "x" + std::to_string(s.storeys)).c_str(),
                                     [s](benchmark::State& st) { run<double128>(st, s.bays, s.storeys, 20); })
            ->Iterations(1)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
