// The frequency run end to end on generated 3-D frames: n x n bays, m storeys, fixed base, a gravity weight
// on every floor node that becomes its lumped mass. Prints equations, subspace iterations, the run time with
// the fast kernels and with the reference loops in the same process, and peak memory (the process high-water
// mark, so a run after a larger one shows the larger). The 10 x 10 bay, 20-storey frame runs on one thread, on
// eight and on three ("SolverCPUs"), the fast kernels on each beside one another.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/kvsBenchFrames.h"
#include "bench/kvsBenchRun.h"
#include "fem/model/CkyStruct.h"
#include "fem/system/SkylineKernels.h"
#include "tools/kvsHost.h"

namespace {

void build_frame(CkyStruct& m, int bays, int storeys)
{
    m.m_bInteractive = false;
    kyMat mat(1);
    mat.E = 2.9e7;
    mat.Density = 0.0;
    kySect s(1);
    s.A = 20.0;
    s.Ay = s.Az = 10.0;
    s.Iz = s.Iy = 800.0;
    s.J = 50.0;
    m.m_Materials = {mat};
    m.m_Sections = {s};

    kvsBenchFrames::add_frame(m, bays, storeys);

    const int side = bays + 1;
    auto id = [&](int i, int j, int k) { return kvsBenchFrames::frame_node(bays, i, j, k); };
    kyLoadCase lc(1);
    lc.label = "L1";
    m.m_LoadCases = {lc};
    m.OnAddMoreLoadCase();
    for (int k = 1; k <= storeys; ++k)
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) {
                kyNdLoad l(id(i, j, k));
                l.direction = 1;
                l.value = -10000.0;
                m.m_CaseLoads[0].ndLoads.push_back(l);
            }
    kyLoadComb c("C1");
    c.items = {kyLoadCombItem("L1", 1.0)};
    m.m_LoadCombs = {c};
    m.OnAddMoreLoadCombination();
    m.m_nGravityAxis = 1;
    m.m_nFrequencyComb = 0;
}

// The subspace iteration reports each iteration's number on the status line.
int iterations(const kyRecordingHost& host)
{
    int n = 0;
    for (const std::string& s : host.statuses)
        if (s.rfind("ITERATION ", 0) == 0)
            n = std::max(n, std::atoi(s.c_str() + 10));
    return n;
}

struct Outcome {
    double seconds = 0.0;
    int equations = 0, iterations = 0;
    bool ok = false, converged = false;
    std::vector<double> eigenvalues;
    std::vector<double> modes; // every mode's eigenvalue, error measure and shape
};

bool same_bits(const std::vector<double>& a, const std::vector<double>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

Outcome frequency_run(int solver, int bays, int storeys, int modes, bool reference, int threads = 0)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    if (threads > 0)
        host.WriteProfileInt("Preferences", "SolverCPUs", threads);
    CkyStruct m(kyNoFileInput);
    build_frame(m, bays, storeys);
    m.m_nSolver = solver;
    m.m_nModes = modes;
    m.set_solver_wnds();
    kySkylineKernels::UseReference(reference);
    const auto t = std::chrono::steady_clock::now();
    Outcome o;
    o.ok = m.ExecuteFrequency(false) == 1;
    o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
    kySkylineKernels::UseReference(false);
    o.equations = m.m_nEquations;
    o.iterations = iterations(host);
    o.converged = std::none_of(host.rows.begin(), host.rows.end(), [](const kyRecordingHost::Row& r) {
        return r.message == "NO CONVERGENCE IN MAXIMUM NUMBER OF ITERATION PERMITTED";
    });
    for (const auto& e : m.m_EigenResults) {
        o.eigenvalues.push_back(e.eigenvalue);
        o.modes.push_back(e.eigenvalue);
        o.modes.push_back(e.errorMeasure);
        for (const kyResult6Val& v : e.shape)
            o.modes.insert(o.modes.end(), v.values, v.values + 6);
    }
    return o;
}

// The run with the fast kernels, then with the reference loops in the same process; the eigenvalues must be
// the same bits.
void run(benchmark::State& state, int solver, int bays, int storeys, int modes)
{
    for (auto _ : state) {
        const Outcome fast = frequency_run(solver, bays, storeys, modes, false);
        if (!fast.ok)
            state.SkipWithError("frequency run failed");
        state.SetIterationTime(fast.seconds);
        const Outcome plain = frequency_run(solver, bays, storeys, modes, true);
        const bool same = fast.eigenvalues.size() == plain.eigenvalues.size() &&
                          std::memcmp(fast.eigenvalues.data(), plain.eigenvalues.data(),
                                      fast.eigenvalues.size() * sizeof(double)) == 0;

        const double peak = kvsBenchFrames::peak_mb();
        state.counters["equations"] = fast.equations;
        state.counters["iterations"] = fast.iterations;
        state.counters["peak_MB"] = peak;
        state.counters["reference_s"] = plain.seconds;
        const double T1 = fast.eigenvalues.empty() ? 0.0 : 6.283185308 / std::sqrt(fast.eigenvalues[0]);
        std::printf("%-7s %2dx%-2d bays x %3d storeys, %2d modes: %7d equations, %2d iterations%s, fast %8.2f s, "
                    "reference %8.2f s (%.2f x), peak %8.1f MB, T1 %.4f s%s\n",
                    solver == 0 ? "64-bit" : "128-bit", bays, bays, storeys, modes, fast.equations, fast.iterations,
                    fast.converged ? "" : " (limit)", fast.seconds, plain.seconds, plain.seconds / fast.seconds, peak,
                    T1, same ? "" : "  EIGENVALUES DIFFER FROM THE REFERENCE");
        std::fflush(stdout);
    }
}

// The same run on one thread, on three and on `threads`, side by side in each iteration; the modes (eigenvalues,
// error measures and shapes) must be the same bits on each.
void threads_run(benchmark::State& state, int bays, int storeys, int modes, int threads)
{
    for (auto _ : state) {
        const Outcome one = frequency_run(0, bays, storeys, modes, false, 1);
        const Outcome many = frequency_run(0, bays, storeys, modes, false, threads);
        const Outcome three = frequency_run(0, bays, storeys, modes, false, 3);
        state.SetIterationTime(many.seconds);
        const bool same = same_bits(one.modes, many.modes) && same_bits(one.modes, three.modes);
        state.counters["equations"] = many.equations;
        state.counters["one_thread_s"] = one.seconds;
        std::printf("64-bit  %2dx%-2d bays x %3d storeys, %2d modes: %7d equations, %2d iterations, 1 thread %6.2f s, "
                    "%d threads %6.2f s (%.2f x), 3 threads %6.2f s%s\n",
                    bays, bays, storeys, modes, many.equations, many.iterations, one.seconds, threads, many.seconds,
                    one.seconds / many.seconds, three.seconds, same ? "" : "  MODES DIFFER BETWEEN THREAD COUNTS");
        std::fflush(stdout);
    }
}

struct Size {
    int bays, storeys;
};

} // namespace

int main(int argc, char** argv)
{
    // Each size kept under about a minute; 50 modes cost about six times 12.
    const std::vector<Size> sizes12 = {{3, 10}, {5, 20}, {8, 30}, {10, 20}, {10, 50}};
    kvsBenchFrames::register_timed(
        "frequency64/10x20/12/threads", [](benchmark::State& st) { threads_run(st, 10, 20, 12, 8); }, 3);
    const std::vector<Size> sizes50 = {{3, 10}, {5, 20}, {8, 30}};
    for (const int modes : {12, 50})
        for (const Size& s : modes == 12 ? sizes12 : sizes50)
            kvsBenchFrames::register_timed("frequency64/" + std::to_string(s.bays) + "x" + std::to_string(s.storeys) +
                                               "/" + std::to_string(modes),
                                           [s, modes](benchmark::State& st) { run(st, 0, s.bays, s.storeys, modes); });
    for (const int modes : {12, 50})
        kvsBenchFrames::register_timed("frequency128/3x10/" + std::to_string(modes),
                                       [modes](benchmark::State& st) { run(st, 1, 3, 10, modes); });
    return kvsBenchFrames::run_registered(argc, argv);
}
