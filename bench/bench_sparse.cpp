// The whole static analysis of generated frames and four-node-shell plates from 10^4 to about 10^6 equations,
// on the sparse solver with 1, 4 and 8 threads and, where it can finish, the 64-bit skyline beside it. Prints
// equations, factor terms and flops, the times of assembly, ordering, factorization, solution and recovery, and
// peak memory. The phases are timed at the solver window's rows. Peak memory is the process high-water mark:
// for the figure of one case alone, run it alone (--benchmark_filter=^sparse/plate300/t8$).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/kvsBenchFrames.h"
#include "bench/kvsBenchHost.h"
#include "fem/model/CkyStruct.h"
#include "fem/system/kySolverThreads.h"
#include "tools/kvsHost.h"

namespace {

using Clock = std::chrono::steady_clock;
using kvsBenchFrames::kyTimingHost;

struct Case {
    std::string name;
    bool shells;
    int a, b; // bays and storeys, or shells a side
};

void run(benchmark::State& state, const Case& c, int solver, int threads)
{
    for (auto _ : state) {
        kyTimingHost host;
        kyScopedHost scoped(host);
        host.WriteProfileInt("Preferences", "SolverCPUs", threads);
        CkyStruct m(kyNoFileInput);
        if (c.shells)
            kvsBenchFrames::plate(m, c.a);
        else
            kvsBenchFrames::frame(m, c.a, c.b);
        m.m_nSolver = solver;
        m.set_solver_wnds();
        const Clock::time_point start = Clock::now();
        const int ok = m.ExecuteStatic();
        const double total = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(total);

        const std::string stiffness =
            c.shells ? "Calculating shell4 elements stiffness" : "Calculating member elements stiffness";
        const double assembly = host.between(stiffness, "...", stiffness, "OK");
        const double ordering = host.ordering();
        const double factor = host.between("FACTORIZATION", "...", "FACTORIZATION", "OK") - ordering;
        double solve = 0.0, recovery = 0.0;
        host.solve_and_recovery(solve, recovery);
        const double flops = std::atof(host.status("Floating-point operations of the factorization").c_str());
        const double terms = std::atof(host.status("Terms in the factor").c_str());
        const double peak = kvsBenchFrames::peak_mb();
        state.counters["equations"] = m.m_nEquations;
        state.counters["factor_s"] = factor;
        state.counters["peak_MB"] = peak;
        std::printf("%-10s %-9s t=%d %s: %8d equations, factor terms %.3e, flops %.3e; assembly %.2f s, ordering %.2f "
                    "s, factor %.2f s (%.1f GFLOP/s), solve %.2f s, recovery %.2f s, total %.2f s, peak %.0f MB; %d "
                    "percentages shown\n",
                    c.name.c_str(), solver == 2 ? "sparse" : "skyline64", threads, ok == 1 ? "ok" : "FAILED",
                    m.m_nEquations, terms, flops, assembly, ordering, factor,
                    factor > 0 && flops > 0 ? flops / factor * 1e-9 : 0.0, solve, recovery, total, peak,
                    host.percentages());
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    std::printf("BLAS: %s; %d logical processors\n", SolverBlasDescription().c_str(), CkyStruct::GetNumberOfCPUs());
    const Case cases[] = {{"frame10", false, 10, 16},  {"plate40", true, 40, 0},   {"frame20", false, 20, 40},
                          {"plate130", true, 130, 0},  {"plate200", true, 200, 0}, {"plate300", true, 300, 0},
                          {"frame40", false, 40, 100}, {"plate408", true, 408, 0}};
    for (const Case& c : cases) {
        // The skyline beside the sparse solver where it ends in reasonable time.
        if (c.name == "frame10" || c.name == "plate40" || c.name == "plate130" || c.name == "plate200")
            benchmark::RegisterBenchmark(("skyline64/" + c.name).c_str(),
                                         [c](benchmark::State& st) { run(st, c, 0, 1); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        for (int threads : {1, 4, 8})
            benchmark::RegisterBenchmark(("sparse/" + c.name + "/t" + std::to_string(threads)).c_str(),
                                         [c, threads](benchmark::State& st) { run(st, c, 2, threads); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("BLAS after the runs: %s\n", SolverBlasDescription().c_str());
    return 0;
}
