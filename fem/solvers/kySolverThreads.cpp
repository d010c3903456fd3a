/*
 * Sets and reports the BLAS thread count through functions looked up by name at run time, so the
 * program links and runs with a BLAS that lacks them.
 */
#include "kySolverThreads.h"

#include <dlfcn.h>

#include <algorithm>

#include "kvsText.h"

namespace {

template <typename F> F find(const char* name)
{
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

// 16 requested on 8 processors gives 8; a request or processor count of 0 gives 1.
int SolverThreadCount(int requested, int cpus)
{
    return std::clamp(requested, 1, std::max(cpus, 1));
}

int SetSolverThreads(int threads)
{
    if (const auto set = find<set_threads_t>("openblas_set_num_threads"))
        set(threads);
    if (const auto set = find<set_threads_t>("omp_set_num_threads"))
        set(threads);
    // The count OpenBLAS reports, which may differ from the request.
    return blas_threads();
}

std::string SolverBlasDescription()
{
    const auto config = find<get_config_t>("openblas_get_config");
    if (!config)
        return "a BLAS without thread control (1 thread)";
    return kyFormat("%s, %d threads", config(), blas_threads());
}
