// The sparse run of a shell plate in core and out of core within "OocMaxCore" megabytes, side by side, each in a
// child process of its own so that each peak resident memory is its own. Prints both peaks, the size of the
// factor and the bound, the run times, and how far the out-of-core centre deflection and reactions are from the
// in-core ones.
//
//   bench_out_of_core                      both, side by side (plate of 200 x 200 shells, bound 200 MB)
//   bench_out_of_core --only=in_core       one run in this process, for /usr/bin/time -v
//   bench_out_of_core --only=out_of_core
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/kvsBenchFrames.h"
#include "bench/kvsBenchHost.h"
#include "fem/model/CkyStruct.h"
#include "tools/kvsHost.h"

namespace {

constexpr int kShells = 200;  // a side
constexpr int kBoundMB = 200; // "OocMaxCore"

struct Outcome {
    double seconds = 0.0;
    double centre = 0.0;                                        // deflection of the plate's centre node
    double reaction = 0.0;                                      // sum of the vertical reactions
    double terms = 0.0;                                         // of the factor
    long long listedKB = 0;                                     // "Peak memory usage" as listed
    double ordering = 0.0, factorisation = 0.0, solution = 0.0; // seconds
    int ok = 0;
};

Outcome analyse(bool outOfCore)
{
    kvsBenchFrames::kyTimingHost host;
    kyScopedHost scoped(host);
    host.WriteProfileInt("Preferences", "OocMaxCore", kBoundMB);
    host.userCache = kvsBenchFrames::bench_folder() / "cache";
    CkyStruct m(kyNoFileInput);
    kvsBenchFrames::plate(m, kShells);
    m.m_nSolver = 2;
    m.m_bOutOfCore = outOfCore ? 1 : 0;
    m.set_solver_wnds();
    Outcome o;
    const auto start = std::chrono::steady_clock::now();
    o.ok = m.ExecuteStatic();
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int centre = (kShells / 2) * (kShells + 1) + kShells / 2 + 1;
    for (const kyResult6Val& d : m.m_CombResults.at(0).displacements)
        if (d.number == centre)
            o.centre = d.values[2];
    for (const kyResult6Val& r : m.m_CombResults.at(0).reactions)
        o.reaction += r.values[2];
    o.terms = std::atof(host.status("Terms in the factor").c_str());
    o.listedKB = std::atoll(host.status("Peak memory usage").c_str());
    o.ordering = host.ordering();
    o.factorisation = host.between("FACTORIZATION", "...", "FACTORIZATION", "OK") - o.ordering;
    double recovery = 0.0;
    host.solve_and_recovery(o.solution, recovery);
    return o;
}

// The run in a child process: its outcome, and its peak resident memory in MB.
Outcome analyse_apart(bool outOfCore, double& peakMB)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        std::abort();
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        const Outcome o = analyse(outOfCore);
        const ssize_t written = write(pipeEnds[1], &o, sizeof o);
        _exit(written == static_cast<ssize_t>(sizeof o) ? 0 : 1);
    }
    close(pipeEnds[1]);
    Outcome o;
    const ssize_t got = read(pipeEnds[0], &o, sizeof o);
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (got != static_cast<ssize_t>(sizeof o) || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        o.ok = 0;
    peakMB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return o;
}

double relative(double a, double b)
{
    return std::fabs(a - b) / std::max(std::fabs(b), 1e-300);
}

void BM_PlateInAndOutOfCore(benchmark::State& state)
{
    for (auto _ : state) {
        double inPeak = 0.0, outPeak = 0.0;
        const Outcome in = analyse_apart(false, inPeak);
        const Outcome out = analyse_apart(true, outPeak);
        if (!in.ok || !out.ok) {
            state.SkipWithError("a run failed");
            return;
        }
        state.SetIterationTime(in.seconds + out.seconds);
        state.counters["in_core_peak_MB"] = inPeak;
        state.counters["out_of_core_peak_MB"] = outPeak;
        state.counters["saved_MB"] = inPeak - outPeak;
        state.counters["factor_MB"] = 8.0 * out.terms / 1.0e6;
        state.counters["bound_MB"] = kBoundMB;
        state.counters["listed_out_of_core_KB"] = static_cast<double>(out.listedKB);
        state.counters["in_core_s"] = in.seconds;
        state.counters["out_of_core_s"] = out.seconds;
        state.counters["in_core_factor_s"] = in.factorisation;
        state.counters["out_of_core_factor_s"] = out.factorisation;
        state.counters["out_of_core_solve_s"] = out.solution;
        state.counters["centre_rel_diff"] = relative(out.centre, in.centre);
        state.counters["reaction_rel_diff"] = relative(out.reaction, in.reaction);
    }
}
BENCHMARK(BM_PlateInAndOutOfCore)
    ->Name("sparse/plate200/in_and_out_of_core")
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const bool in = std::strcmp(argv[i], "--only=in_core") == 0;
        if (in || std::strcmp(argv[i], "--only=out_of_core") == 0) {
            const Outcome o = analyse(!in);
            std::printf("%s: ordering %.1f s, factorisation %.1f s, solution %.1f s\n", in ? "in core" : "out of core",
                        o.ordering, o.factorisation, o.solution);
            std::printf(
                "%s: %s, %.1f s, centre deflection %.15g, vertical reactions %.15g, factor %.0f MB, listed %lld "
                "KB\n",
                in ? "in core" : "out of core", o.ok ? "solved" : "failed", o.seconds, o.centre, o.reaction,
                8.0 * o.terms / 1.0e6, o.listedKB);
            return o.ok ? 0 : 1;
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
