// The .s2k importer on generated files: n load patterns, each with its unit combination, and n joints on a line
// joined by n - 1 frames. Both should grow in proportion to n.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/kvsBenchFrames.h"
#include "fem/import/CSap2000Importer.h"
#include "fem/model/CkyStruct.h"

namespace {

// The file is written on the first call for a given n; later calls and later runs return the path
// of the one on disk.
std::string patterns_file(int n)
{
    const std::filesystem::path p = kvsBenchFrames::bench_folder() / ("patterns" + std::to_string(n) + ".s2k");
    // Only the name is checked, so after a change to the text written below, files left from
    // earlier runs must be deleted or they are imported unchanged.
    if (!std::filesystem::exists(p)) {
        std::ofstream out(p);
        out << "TABLE:  \"LOAD PATTERN DEFINITIONS\"\n";
        for (int i = 1; i <= n; ++i)
            out << "   LoadPat=P" << i << "   DesignType=Dead   SelfWtMult=0\n";
    }
    return p.string();
}

std::string frames_file(int n)
{
    const std::filesystem::path p = kvsBenchFrames::bench_folder() / ("frames" + std::to_string(n) + ".s2k");
    if (!std::filesystem::exists(p)) {
        std::ofstream out(p);
        out << "TABLE:  \"LOAD PATTERN DEFINITIONS\"\n   LoadPat=DEAD\n\nTABLE:  \"JOINT COORDINATES\"\n";
        for (int i = 1; i <= n; ++i)
            out << "   Joint=" << i << "   GlobalX=" << i << "   GlobalY=0   GlobalZ=0\n";
        out << "\nTABLE:  \"CONNECTIVITY - FRAME\"\n";
        // One frame fewer than joints: n = 1000 gives frames 1 to 999, the last from joint 999 to
        // 1000, so both ends name a joint listed above.
        for (int i = 1; i < n; ++i)
            out << "   Frame=" << i << "   JointI=" << i << "   JointJ=" << i + 1 << "   IsCurved=No\n";
    }
    return p.string();
}

void import(benchmark::State& state, const std::string& path)
{
    for (auto _ : state) {
        // A fresh model each time keeps one import's results out of the next; building and
        // destroying it is part of the measured time.
        CkyStruct m{kyNoFileInput};
        m.m_bInteractive = false;
        m.m_Materials = {kyMat(1)};
        m.m_Sections = {kySect(1)};
        m.m_Thicknesses = {kyThick(1)};
        m.m_LoadCases = {kyLoadCase(1)};
        m.OnAddMoreLoadCase();
        CSap2000Importer importer(path, &m);
        if (!importer.Process())
            state.SkipWithError("the file did not open");
        benchmark::DoNotOptimize(m.m_LoadCombs.data());
    }
    state.SetComplexityN(state.range(0));
}

// The file is made while the argument is evaluated, before the timed loop starts.
void BM_LoadPatterns(benchmark::State& state)
{
    import(state, patterns_file(static_cast<int>(state.range(0))));
}

void BM_JointsAndFrames(benchmark::State& state)
{
    import(state, frames_file(static_cast<int>(state.range(0))));
}

} // namespace

// The sizes are 1000, 10000 and 100000; Complexity() fits the growth curve from the n that
// import() reports.
BENCHMARK(BM_LoadPatterns)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_JointsAndFrames)->RangeMultiplier(10)->Range(1000, 100000)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
