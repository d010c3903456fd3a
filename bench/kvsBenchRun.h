// How the solver benchmarks run their cases: each registered to run once and be timed by the time it sets
// itself, and the whole after a line naming the BLAS and the processors its figures were taken with.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "fem/model/CkyStruct.h"
#include "fem/system/kySolverThreads.h"

namespace kvsBenchFrames {

inline void print_blas_line()
{
    std::printf("BLAS: %s; %d logical processors\n", SolverBlasDescription().c_str(), CkyStruct::GetNumberOfCPUs());
}

// A case timed by the seconds it hands SetIterationTime, in milliseconds, over `iterations` runs.
template <typename Run> void register_timed(const std::string& name, Run run, int iterations = 1)
{
    benchmark::RegisterBenchmark(name.c_str(), run)
        ->Iterations(iterations)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

inline int run_registered(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace kvsBenchFrames
