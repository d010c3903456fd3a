// The whole batch run of four-node-shell plates, phase by phase, on 1 and 8 threads: reading the model file, the input
// checks, numbering and sparse pattern, assembly, ordering, factorization, solution, recovery and the text results. On
// more than one thread the ordering runs while the stiffness is assembled: its phase is the wait for it after the
// boundary conditions, and the factorization's own ordering is then nil. Beside the reading, the same file's records
// through the stream reading it replaced; beside the text results of the program, the same results through the stream
// formatting they replaced, in the same process, with the two texts compared byte for byte. Every phase the run names
// is timed, and whatever time falls outside them is shown. With BENCH_PHASE_DUMP set, each phase's start is printed on
// the monotonic clock, so that a profile recorded on that clock (perf record -k CLOCK_MONOTONIC) can be cut phase by
// phase.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <locale>
#include <memory>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "bench/kvsBenchFrames.h"
#include "bench/kvsBenchHost.h"
#include "bench/kvsBenchRun.h"
#include "fem/system/kySolverThreads.h"
#include "fem/system/kySparseSolver.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"
#include "tools/kyElementRecords.h"
#include "tools/kyLoadRecords.h"

namespace {

using Clock = std::chrono::steady_clock;
using kvsBenchFrames::kyTimingHost;

double since(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// The text results as the stream formatting wrote them before: the reference of the writer.
void reference_values(std::ostream& os, std::span<const double> values)
{
    for (std::size_t k = 0; k < values.size(); ++k) {
        if (k)
            os << ',';
        os << values[k];
    }
    os << '\n';
}

void reference_six_list(std::ostream& os, const std::vector<kyResult6Val>& list, const char* what, std::size_t comb)
{
    os << list.size() << ", [" << what << " under load combination " << comb << "]\n";
    for (const kyResult6Val& r : list) {
        os << r.number << ',';
        reference_values(os, r.values);
    }
}

void reference_static_text(const CMainDoc& doc, std::ostream& os)
{
    os << std::scientific;
    os.precision(6);
    os << doc.m_CombResults.size() << ", [Number of load combinations]\n\n";
    for (std::size_t i = 0; i < doc.m_CombResults.size(); ++i) {
        const kyCombResult& r = doc.m_CombResults[i];
        reference_six_list(os, r.displacements, "number of nodes for nodal displacements", i);
        reference_six_list(os, r.reactions, "number of nodes for support reactions", i);
        os << r.constraintForces.size() << ", [number of multi-dof constraint forces under load combination " << i
           << "]\n";
        for (const kyMultiDofConstraintForce& f : r.constraintForces)
            os << f.number << ',' << f.node1 << ',' << f.dof1 << ',' << f.value1 << ',' << f.node2 << ',' << f.dof2
               << ',' << f.value2 << '\n';
        reference_six_list(os, r.nodalSpringReactions, "number of nodes for nodal spring reactions", i);
        reference_six_list(os, r.coupledSpringReactions, "number of nodes for nodal coupled spring reactions", i);
        reference_six_list(os, r.lineSpringReactions, "number of members for member spring reactions", i);
        reference_six_list(os, r.shell4SpringReactions, "number of shells for shell spring reactions", i);
        os << r.shell4Stresses.size() << ", [number of shells for shell stress under load combination " << i << "]\n";
        for (const kyShellStress& s : r.shell4Stresses) {
            os << s.number << ",[shell id]\n";
            for (const auto& row : s.membrane)
                reference_values(os, row);
            for (const auto& row : s.plate)
                reference_values(os, row);
            for (const auto& surface : s.stress)
                for (const auto& row : surface)
                    reference_values(os, row);
            for (int node = 0; node < 4; ++node) {
                const double corner[5] = {s.membraneNodal[node][0], s.membraneNodal[node][1], s.plateNodal[node][0],
                                          s.plateNodal[node][1], s.plateNodal[node][2]};
                reference_values(os, corner);
            }
        }
        os << r.brickStresses.size() << ", [number of bricks for brick stress under load combination " << i << "]\n";
        for (const kyBrickStress& b : r.brickStresses) {
            os << b.number << ",[brick id]\n";
            for (const auto& row : b.stress)
                reference_values(os, row);
        }
        os << r.memberDiagrams.size()
           << ",[number of members for member segmental forces, moments and local deflection under load "
              "combination "
           << i << "]\n";
        for (const kyBmVMD& d : r.memberDiagrams) {
            os << d.number << ',' << d.stations.size() << ", [member id, number of segmental points]\n";
            for (const kyVMD& p : d.stations)
                os << p.position << ", " << p.Fx << ',' << p.Fy << ',' << p.Fz << ',' << p.Mx << ',' << p.My << ','
                   << p.Mz << ',' << p.Dy << ',' << p.Dz << '\n';
        }
        os << '\n';
    }
}

// The model's record lines as the stream reading took them before: each line into a stream of its own and from
// there into its record. The reference of the reader, for the three blocks that make up a plate's file.
double reference_read(const std::filesystem::path& p, std::size_t& records)
{
    const Clock::time_point t = Clock::now();
    std::ifstream in(p, std::ios::binary);
    std::string line;
    std::vector<kyNd> nodes;
    std::vector<kyShell4> shells;
    std::vector<kyNdLoad> loads;
    int block = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '/')
            continue;
        if (line[0] == '[' || line.rfind("End", 0) == 0) {
            block = line == "[Node Block]" ? 1 : line == "[Shell4 Block]" ? 2 : line == "[Nodal Load Block]" ? 3 : 0;
            continue;
        }
        std::istringstream s(line);
        s.imbue(std::locale::classic());
        if (block == 1 && s >> nodes.emplace_back())
            continue;
        if (block == 2 && s >> shells.emplace_back())
            continue;
        if (block == 3)
            s >> loads.emplace_back();
    }
    records = nodes.size() + shells.size() + loads.size();
    return since(t);
}

std::string read_all(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The model file of an n x n plate, written once per size.
std::filesystem::path plate_file(int n)
{
    const std::filesystem::path path = kvsBenchFrames::bench_folder() / ("plate" + std::to_string(n) + ".kxm");
    if (!std::filesystem::exists(path)) {
        CMainDoc doc;
        kvsBenchFrames::plate(doc, n);
        doc.m_nSolver = 2;
        std::ofstream os(path, std::ios::binary);
        os.imbue(std::locale::classic());
        if (doc.WriteModelFile(os) != 1 || (os.close(), os.fail()))
            std::abort();
    }
    return path;
}

// The sparse solver's ways: "before" runs the top of the tree after its subtrees and solves through the library,
// "now" is the program's, "solve1" is the program's with the solutions above the subtrees one product after
// another through the library's own gemv and trsv, and "order1" the program's with the groups' graph ordered by
// one METIS call.
struct Way {
    const char* name;
    kySparseMethod method;
};
kySparseMethod solutions_one_product_at_a_time()
{
    kySparseMethod m;
    m.shareRowsUp = false;
    m.directBlas = false;
    return m;
}
kySparseMethod ordering_in_one_call()
{
    kySparseMethod m;
    m.dissect = false;
    return m;
}
const Way kWays[] = {{"before", {true, true, false, false, false}},
                     {"solve1", solutions_one_product_at_a_time()},
                     {"order1", ordering_in_one_call()},
                     {"now", {}}};

void run(benchmark::State& state, int n, int threads, const Way& way)
{
    const std::filesystem::path model = plate_file(n);
    for (auto _ : state) {
        const kySparseMethod kept = SparseMethod();
        SparseMethod() = way.method;
        kyTimingHost host;
        kyScopedHost scoped(host);
        host.WriteProfileInt("Preferences", "SolverCPUs", threads);

        // The stream reading of the same file first, outside the run's time.
        std::size_t records = 0;
        const double readOld = reference_read(model, records);

        const Clock::time_point start = Clock::now();
        host.RunPhase("reading");
        auto doc = std::make_unique<CMainDoc>();
        doc->m_bBatchMode = 1;
        if (!doc->OpenModelFile(model.string()))
            std::abort();
        host.RunPhase("run set-up");
        doc->ClearResult();
        doc->RunStaticAnalysis(false);
        const std::string output = model.string() + ".txt";
        host.RunPhase("text results");
        const bool written = doc->WriteStaticResultsText(output);
        host.RunPhase("");
        const double total = since(start);
        state.SetIterationTime(total);
        SparseMethod() = kept;

        // The stream formatting on the same results, into a file beside it, and the two texts compared.
        const std::filesystem::path old = model.string() + ".old.txt";
        const Clock::time_point t = Clock::now();
        {
            std::ofstream os(old, std::ios::binary);
            os.imbue(std::locale::classic());
            reference_static_text(*doc, os);
        }
        const double writeOld = since(t);
        const std::string a = read_all(output), b = read_all(old);
        const bool same = written && a == b;
        std::filesystem::remove(old);
        std::filesystem::remove(output);

        if (std::getenv("BENCH_PHASE_DUMP"))
            for (const auto& phase : host.phases)
                std::printf("PHASE %s %.6f\n", phase.name.c_str(),
                            std::chrono::duration<double>(phase.at.time_since_epoch()).count());
        const double ordering = host.ordering();
        const double flops = std::atof(host.status("Floating-point operations of the factorization").c_str());
        state.counters["equations"] = doc->m_nEquations;
        std::string phases;
        double named = 0.0;
        for (const auto& [name, seconds] : host.phase_times()) {
            named += seconds;
            phases += kyFormat("; %s %.3f s", name.c_str(), seconds);
            if (name == "reading")
                phases += kyFormat(" (stream reading %.2f s, %zu records)", readOld, records);
            else if (name == "factorization")
                phases += kyFormat(" (ordering %.2f s, factor %.2f s, %.1f GFLOP/s)", ordering, seconds - ordering,
                                   seconds > ordering ? flops / (seconds - ordering) * 1e-9 : 0.0);
            else if (name == "text results")
                phases += kyFormat(" (stream formatting %.2f s, %.1fx, %s, %.0f MB)", writeOld,
                                   seconds > 0 ? writeOld / seconds : 0.0, same ? "same bytes" : "TEXTS DIFFER",
                                   a.size() / 1e6);
        }
        std::printf("plate%-4d t=%d %-6s: %7d equations; whole run %.2f s, peak %.0f MB%s; outside the phases %.3f s\n",
                    n, threads, way.name, doc->m_nEquations, total, kvsBenchFrames::peak_mb(), phases.c_str(),
                    total - named);
        std::fflush(stdout);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // --write=N PATH: only writes the model file of the n x n plate to PATH, for runs of the program itself.
    if (argc == 3 && std::strncmp(argv[1], "--write=", 8) == 0) {
        const std::filesystem::path model = plate_file(std::atoi(argv[1] + 8));
        std::filesystem::copy_file(model, argv[2], std::filesystem::copy_options::overwrite_existing);
        return 0;
    }
    kvsBenchFrames::print_blas_line();
    for (int n : {100, 200, 300})
        for (int threads : {1, 8})
            for (const Way& way : kWays)
                kvsBenchFrames::register_timed("batch/plate" + std::to_string(n) + "/t" + std::to_string(threads) +
                                                   "/" + way.name,
                                               [n, threads, &way](benchmark::State& st) { run(st, n, threads, way); });
    return kvsBenchFrames::run_registered(argc, argv);
}
