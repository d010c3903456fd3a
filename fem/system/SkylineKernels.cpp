#include "fem/system/SkylineKernels.h"

#include <algorithm>
#include <functional>

#include <cpuid.h>

#include "fem/system/SkylineKernelsCommon.h"

namespace kySkylineKernels {

int& thread_limit()
{
    static int threads = 0; // 0: every processor
    return threads;
}

// Tests fix the thread count of every shared kernel; 0 lets the sizes decide.
int& forced_threads()
{
    static int threads = 0;
    return threads;
}

bool& reference()
{
    static bool on = false;
    return on;
}

namespace {

// Bit 5 of ECX in the extended leaf 0x80000001 (AMD's ABM), which is what GCC's "lzcnt" tests: clang 14 has no
// such name for __builtin_cpu_supports.
bool has_lzcnt()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(0x80000001u, &a, &b, &c, &d) != 0 && (c & bit_LZCNT) != 0;
}

Isa& forced()
{
    static Isa isa = DetectedIsa();
    return isa;
}

} // namespace

bool use_bmi()
{
    static const bool has =
        (__builtin_cpu_init(), __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") && has_lzcnt());
    return has && ActiveIsa() == Isa::avx2;
}

Isa DetectedIsa()
{
    // Safe even before the runtime's own constructors have looked at the processor.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? Isa::avx2 : Isa::portable;
}

void ForceIsa(Isa isa)
{
    forced() = (isa == Isa::avx2 && DetectedIsa() != Isa::avx2) ? Isa::portable : isa;
}

Isa ActiveIsa()
{
    return forced();
}

void UseReference(bool on)
{
    reference() = on;
}

void ForceThreads(int threads)
{
    forced_threads() = threads;
}

int ForcedThreads()
{
    return forced_threads();
}

void LimitThreads(int threads)
{
    thread_limit() = std::max(threads, 0);
}

void ShareRanges(int count, double operations, const std::function<void(int, int)>& work)
{
    const int parts = threads_for(operations, count);
    run_parts(parts, [&](int p) {
        const int from = static_cast<int>(static_cast<long long>(count) * p / parts);
        const int to = static_cast<int>(static_cast<long long>(count) * (p + 1) / parts);
        if (to > from)
            work(from, to);
    });
}

} // namespace kySkylineKernels
