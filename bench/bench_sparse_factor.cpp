// The sparse solver's ordering and factorisation, the older ways beside the program's in one run: METIS on the
// equations' graph against the ordering of the nodes' graph, CHOLMOD's own factorisation (one supernode after
// another, its large products shared) against the one that factorises independent subtrees at the same time.
// Each case is a whole static analysis of a generated plate or frame; printed are the ordering kept, its time
// and the terms of its factor, the factorisation's time and rate, and how far the displacements and reactions
// lie from those of the older ways (relative to the largest of each list).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/kvsBenchFrames.h"
#include "bench/kvsBenchHost.h"
#include "bench/kvsBenchRun.h"
#include "fem/model/CkyStruct.h"
#include "fem/system/kySolverThreads.h"
#include "fem/system/kySparseSolver.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

using kvsBenchFrames::kyTimingHost;

struct Case {
    std::string name;
    bool shells;
    int a, b;
};

struct Way {
    const char* name;
    kySparseMethod method;
};
// "nodes+tree" is the program's way before the top of the tree was run in tasks beside the subtrees; "bythreads"
// its way before the largest diagonal blocks were tiled and the rows below each diagonal block divided in blocks of
// fixed size, whose bits followed the thread count; "tasks" the program's way now.
const Way kWays[] = {{"old", {false, false}},
                     {"nodes", {true, false}},
                     {"nodes+tree", {true, true, false, false, false}},
                     {"bythreads", {true, true, true, true, true, true}},
                     {"tasks", {true, true, true, true, true}}};

// The results of the older ways of each case and thread count, to measure the others against.
std::map<std::string, kyCombResult>& references()
{
    static std::map<std::string, kyCombResult> r;
    return r;
}

// The largest difference of two result lists, relative to their largest value: a component that is zero by
// statics is rounding noise against the others.
double largest_difference(const std::vector<kyResult6Val>& a, const std::vector<kyResult6Val>& b)
{
    if (a.size() != b.size())
        return INFINITY;
    double scale = 0.0, most = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i)
        for (int k = 0; k < 6; ++k) {
            scale = std::max({scale, std::fabs(a[i].values[k]), std::fabs(b[i].values[k])});
            most = std::max(most, std::fabs(a[i].values[k] - b[i].values[k]));
        }
    return scale > 0.0 ? most / scale : most;
}

void run(benchmark::State& state, const Case& c, const Way& way, int threads)
{
    for (auto _ : state) {
        kyTimingHost host;
        kyScopedHost scoped(host);
        host.WriteProfileInt("Preferences", "SolverCPUs", threads);
        const kySparseMethod kept = SparseMethod();
        SparseMethod() = way.method;
        CkyStruct m(kyNoFileInput);
        if (c.shells)
            kvsBenchFrames::plate(m, c.a);
        else
            kvsBenchFrames::frame(m, c.a, c.b);
        m.m_nSolver = 2;
        m.set_solver_wnds();
        const int ok = m.ExecuteStatic();
        SparseMethod() = kept;
        const double ordering = host.ordering();
        const double factor = host.factorization();
        state.SetIterationTime(factor + ordering);
        const double terms = std::atof(host.status("Terms in the factor").c_str());
        const std::string key = c.name; // the old way on the first thread count run
        double apart = 0.0, reactionsApart = 0.0, tiledApart = -1.0;
        if (ok == 1 && !m.m_CombResults.empty()) {
            const kyCombResult& mine = m.m_CombResults.front();
            auto& refs = references();
            if (std::string(way.name) == "old" && !refs.count(key))
                refs[key] = mine;
            if (refs.count(key)) {
                apart = largest_difference(mine.displacements, refs[key].displacements);
                reactionsApart = largest_difference(mine.reactions, refs[key].reactions);
            }
            // The tiles against the blocks by the thread count, on the same thread count.
            const std::string byThreads = key + "/" + std::to_string(threads) + "/by threads";
            if (std::string(way.name) == "bythreads")
                refs[byThreads] = mine;
            else if (std::string(way.name) == "tasks" && refs.count(byThreads))
                tiledApart = largest_difference(mine.displacements, refs[byThreads].displacements);
        }
        state.counters["order_s"] = ordering;
        state.counters["factor_s"] = factor;
        std::printf("%-9s t=%d %-10s %s: %7d equations, %-22s ordering %.2f s, factor terms %.4e, factor %.2f s "
                    "(%.1f GFLOP/s); displacements %.1e, reactions %.1e from the old%s\n",
                    c.name.c_str(), threads, way.name, ok == 1 ? "ok" : "FAILED", m.m_nEquations,
                    host.status("Ordering").c_str(), ordering, terms, factor, host.gflops(factor), apart,
                    reactionsApart,
                    tiledApart >= 0.0 ? kyFormat("; displacements %.1e from bythreads", tiledApart).c_str() : "");
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    kvsBenchFrames::print_blas_line();
    const Case cases[] = {
        {"frame20", false, 20, 40}, {"plate100", true, 100, 0}, {"plate200", true, 200, 0}, {"plate300", true, 300, 0}};
    for (const Case& c : cases)
        for (int threads : {1, 8})
            for (const Way& way : kWays)
                kvsBenchFrames::register_timed(c.name + "/t" + std::to_string(threads) + "/" + way.name,
                                               [c, &way, threads](benchmark::State& st) { run(st, c, way, threads); });
    return kvsBenchFrames::run_registered(argc, argv);
}
