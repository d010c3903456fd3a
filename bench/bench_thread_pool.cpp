// The program's one thread pool against the two ways it could have been otherwise, side by side in one run:
// threads started for each call and joined at its end (what the element passes, the skyline kernels and the
// text results did before), and TBB's parallel_for with a static partitioner (when its headers are installed:
// libtbb-dev). Each call shares `parts` equal pieces of a fixed amount of arithmetic among 8 threads; the
// figure is the time of one call, so the pieces' own work (the same in the three) and the cost of handing
// them out show apart: at zero work only the handing out is left. The pieces run the same arithmetic whoever
// takes them, and each piece's result is checked against the one of a single thread.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tools/kvsParallel.h"

#ifdef OSTREL_BENCH_TBB
#include <oneapi/tbb/global_control.h>
#include <oneapi/tbb/parallel_for.h>
#include <oneapi/tbb/partitioner.h>
#endif

namespace {

constexpr int kThreads = 8;

// About `work` multiply-adds of piece p, into out[p].
void piece(int p, long work, double* out)
{
    double s = 1.0 + p;
    for (long i = 0; i < work; ++i)
        s = s * 0.999999 + 1e-9 * static_cast<double>(i & 15);
    out[p] = s;
}

void per_call_threads(int parts, const std::function<void(int)>& f)
{
    std::vector<std::thread> pool;
    for (int p = 1; p < parts; ++p)
        pool.emplace_back([&f, p] { f(p); });
    f(0);
    for (std::thread& t : pool)
        t.join();
}

enum class Way { threads_per_call, program_pool, tbb_static };

const char* name(Way w)
{
    switch (w) {
    case Way::threads_per_call:
        return "threads per call";
    case Way::program_pool:
        return "program pool";
    case Way::tbb_static:
        return "TBB static";
    }
    return "";
}

void call(Way way, int parts, const std::function<void(int)>& f)
{
    switch (way) {
    case Way::threads_per_call:
        per_call_threads(parts, f);
        return;
    case Way::program_pool:
        RunTogether(parts, f);
        return;
    case Way::tbb_static:
#ifdef OSTREL_BENCH_TBB
        oneapi::tbb::parallel_for(
            0, parts, [&f](int p) { f(p); }, oneapi::tbb::static_partitioner());
#endif
        return;
    }
}

void run(benchmark::State& state, Way way, long work)
{
    std::vector<double> out(kThreads), want(kThreads);
    for (int p = 0; p < kThreads; ++p)
        piece(p, work, want.data());
    bool same = true;
    for (auto _ : state) {
        call(way, kThreads, [&](int p) { piece(p, work, out.data()); });
        same = same && std::memcmp(out.data(), want.data(), sizeof(double) * out.size()) == 0;
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["threads_made"] = way == Way::program_pool ? PoolThreads() : 0;
    if (!same)
        state.SkipWithError("pieces differ from one thread's");
    state.SetLabel(name(way));
}

} // namespace

int main(int argc, char** argv)
{
#ifdef OSTREL_BENCH_TBB
    const oneapi::tbb::global_control limit(oneapi::tbb::global_control::max_allowed_parallelism, kThreads);
    const Way ways[] = {Way::threads_per_call, Way::program_pool, Way::tbb_static};
#else
    std::printf("TBB not found: the pool against threads per call only\n");
    const Way ways[] = {Way::threads_per_call, Way::program_pool};
#endif
    // Multiply-adds a piece: none (the handing out alone), about 10 us, about 100 us, about 1 ms.
    for (long work : {0L, 2500L, 25000L, 250000L})
        for (Way w : ways)
            benchmark::RegisterBenchmark(("pool/" + std::to_string(work) + "/" + std::string(name(w))).c_str(),
                                         [w, work](benchmark::State& st) { run(st, w, work); })
                ->Unit(benchmark::kMicrosecond)
                ->MinTime(0.2);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
