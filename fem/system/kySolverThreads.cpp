/*
 * Keeps one process-wide thread count and hands it to the BLAS and to OpenMP. SetSolverThreads
 * stores it and applies it on the calling thread; any other thread that factorises must then call
 * UseSolverThreadsOnThisThread itself. A control function that is not found is skipped.
 */
#include "fem/system/kySolverThreads.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "fem/system/kySparseSolver.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

std::atomic<int> s_Threads{0}; // 0: never set

template <typename F> F find(const char* name)
{
    // Loaded first, since dlsym searches only libraries already in the process; a name not found
    // gives null, which every caller tests.
    LoadSparseSolverLibrary();
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

using set_threads_t = void (*)(int);
using get_threads_t = int (*)();
using get_config_t = char* (*)();

int blas_threads()
{
    const auto get = find<get_threads_t>("openblas_get_num_threads");
    return get ? get() : 1;
}

} // namespace

int SolverThreadCount(int requested, int cpus)
{
    // The inner max keeps the upper bound at 1 or more, as std::clamp requires: 12 requested of 8
    // gives 8, 0 gives 1.
    return std::clamp(requested, 1, std::max(cpus, 1));
}

int ProfileSolverThreads(int cpus)
{
    return SolverThreadCount(GetHost().GetProfileInt("Preferences", "SolverCPUs", cpus), cpus);
}

int ProfileSolverThreads()
{
    const unsigned cpus = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown.
    return ProfileSolverThreads(cpus ? static_cast<int>(cpus) : 1);
}

int SetSolverThreads(int threads)
{
    // Stored before the call below, which reads it back.
    s_Threads.store(threads);
    if (const auto set = find<set_threads_t>("openblas_set_num_threads"))
        set(threads);
    UseSolverThreadsOnThisThread();
    return blas_threads();
}

int SolverThreads()
{
    return s_Threads.load();
}

void UseSolverThreadsOnThisThread()
{
    // The OpenMP build of OpenBLAS takes its count from OpenMP's on the calling thread, whose default on a new
    // thread is every processor.
    const int threads = s_Threads.load();
    if (threads <= 0)
        return;
    if (const auto set = find<set_threads_t>("omp_set_num_threads"))
        set(threads);
}

std::string SolverBlasDescription()
{
    const auto config = find<get_config_t>("openblas_get_config");
    if (!config)
        return "a BLAS without thread control (1 thread)";
    return kyFormat("%s, %d threads", config(), blas_threads());
}
