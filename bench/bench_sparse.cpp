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
#include "fem/model/CkyStruct.h"
#include "fem/solvers/kySolverThreads.h"
#include "tools/kvsHost.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times the rows of the run; the figures the sparse solver lists.
class kyTimingHost : public kyRecordingHost {
public:
    struct Mark {
        std::string message, status;
        Clock::time_point at;
        int progress = -1;
    };
    std::vector<Mark> marks;

    void ListMessage(const std::string& message, const std::string& status) override
    {
        marks.push_back({message, status, Clock::now()});
        kyRecordingHost::ListMessage(message, status);
    }
    void ListMessage0(const std::string& message, const std::string& status) override
    {
        marks.push_back({message, status, Clock::now()});
        kyRecordingHost::ListMessage0(message, status);
    }
    void FactorizationProgress(int percent) override
    {
        marks.push_back({"", "", Clock::now(), percent});
        kyRecordingHost::FactorizationProgress(percent);
    }

    // Seconds from the first mark of `from` to the first later mark of `to`, summed over every occurrence.
    double between(const std::string& from, const std::string& fromStatus, const std::string& to,
                   const std::string& toStatus) const
    {
        double total = 0.0;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            if (marks[i].message != from || marks[i].status != fromStatus)
                continue;
            for (std::size_t j = i + 1; j < marks.size(); ++j)
                if (marks[j].message == to && marks[j].status == toStatus) {
                    total += std::chrono::duration<double>(marks[j].at - marks[i].at).count();
                    break;
                }
        }
        return total;
    }
    // The sparse solver's ordering ends where it reports 5 %.
    double ordering() const
    {
        for (std::size_t i = 0; i < marks.size(); ++i)
            if (marks[i].message == "FACTORIZATION" && marks[i].status == "...")
                for (std::size_t j = i + 1; j < marks.size(); ++j)
                    if (marks[j].progress >= 5)
                        return std::chrono::duration<double>(marks[j].at - marks[i].at).count();
        return 0.0;
    }
    // Percentages shown between the start and the end of the factorisations.
    int percentages() const
    {
        int count = 0;
        for (const Mark& m : marks)
            count += m.progress > 5 && m.progress < 100;
        return count;
    }
    std::string status(const std::string& message) const
    {
        for (const Row& r : rows)
            if (r.message == message)
                return r.status;
        return "";
    }
};

void materials(CkyStruct& m)
{
    m.m_bInteractive = false;
    kyMat mat(1);
    mat.E = 2.9e7;
    mat.Poisson = 0.3;
    mat.Density = 0.0;
    m.m_Materials = {mat};
    kySect s(1);
    s.A = 20.0;
    s.Ay = s.Az = 10.0;
    s.Iz = s.Iy = 800.0;
    s.J = 50.0;
    m.m_Sections = {s};
    kyThick t(1);
    t.fThick = 8.0;
    m.m_Thicknesses = {t};
    kyLoadCase lc(1);
    lc.label = "L1";
    m.m_LoadCases = {lc};
    kyLoadComb c("C1");
    c.items = {kyLoadCombItem{"L1", 1.0}};
    m.m_LoadCombs = {c};
    m.m_CaseLoads.assign(1, kyCaseLoad());
}

void frame(CkyStruct& m, int bays, int storeys)
{
    materials(m);
    kvsBenchFrames::add_frame(m, bays, storeys);
    const int side = bays + 1;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            kyNdLoad l(kvsBenchFrames::frame_node(bays, i, j, storeys));
            l.direction = 0;
            l.value = 1000.0;
            m.m_CaseLoads[0].ndLoads.push_back(l);
        }
}

// n x n shells, 48 apart, clamped along one edge, under a load out of the plane at every free node.
void plate(CkyStruct& m, int n)
{
    materials(m);
    auto id = [n](int i, int j) { return j * (n + 1) + i + 1; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            kyNd node(id(i, j));
            node.x = 48.0 * i;
            node.y = 48.0 * j;
            m.m_Nodes.push_back(node);
            if (i == 0) {
                kySupt s(id(i, j));
                s.dofFlags = "111111";
                m.m_Supports.push_back(s);
            } else {
                kyNdLoad l(id(i, j));
                l.direction = 2;
                l.value = -100.0;
                m.m_CaseLoads[0].ndLoads.push_back(l);
            }
        }
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            kyShell4 s(j * n + i + 1);
            s.node1 = id(i, j);
            s.node2 = id(i + 1, j);
            s.node3 = id(i + 1, j + 1);
            s.node4 = id(i, j + 1);
            s.thickness = 1;
            s.mat = 1;
            m.m_Shell4s.push_back(s);
        }
}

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
            plate(m, c.a);
        else
            frame(m, c.a, c.b);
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
        // The linear combinations are solved together before their rows are listed: the solution ends at the
        // first combination row after the factorization, and recovery runs from there to the end.
        double solve = 0.0, recovery = 0.0;
        for (std::size_t i = 0; i < host.marks.size(); ++i)
            if (host.marks[i].message.rfind("LOAD COMBINATION", 0) == 0 && i > 0) {
                solve = std::chrono::duration<double>(host.marks[i].at - host.marks[i - 1].at).count();
                for (std::size_t j = i; j < host.marks.size(); ++j)
                    if (host.marks[j].message.rfind("total time spent", 0) == 0)
                        recovery = std::chrono::duration<double>(host.marks[j].at - host.marks[i].at).count();
                break;
            }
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
