/*
 * Checks the arguments of the skyline solver, reports progress and passes the work to
 * kySkylineKernels. Solving expects K to hold the factors already, so the factorising mode has to
 * be run on the same K and maxa first.
 */
#include "fem/system/SkylineSolve.h"

#include <cstddef>
#include <stdexcept>

#include "fem/system/SkylineKernels.h"
#include "fem/system/kyRunControl.h"

using kvsDouble128NS::double128;

namespace {

// A mode other than the two known ones does nothing and returns 1, as a solve does.
template <typename T>
int skyline_solve(kyRunControl* model, T* K, double128* V, const int* maxa, int n, int mode, bool tolerate)
{
    if (mode == kSkylineFactorize)
        return kySkylineKernels::Factorize(model, K, maxa, n, tolerate);
    if (mode == kSkylineSolve) {
        if (!V)
            throw std::invalid_argument("SkylineSolve: no load vector to solve");
        if (model)
            model->status_msg("reducing load vector");
        // A single vector is passed as an array of one.
        kySkylineKernels::Substitute(K, &V, 1, maxa, n);
    }
    return 1;
}

template <typename T>
void skyline_solve_many(kyRunControl* model, const T* K, double128* const* V, int count, const int* maxa, int n)
{
    // All vectors are checked before the first is changed, so a null one leaves the others as they
    // were.
    for (int q = 0; q < count; ++q)
        if (!V[q])
            throw std::invalid_argument("SkylineSolveMany: no load vector to solve");
    if (model && count > 0)
        model->status_msg("reducing load vector");
    kySkylineKernels::Substitute(K, V, count, maxa, n);
}

} // namespace

// The unnamed argument, `comb` in the header, is ignored.
int SkylineSolve(kyRunControl* model, double* K, double128* V, const int* maxa, int n, int, int mode, bool tolerate)
{
    return skyline_solve(model, K, V, maxa, n, mode, tolerate);
}

int SkylineSolve(kyRunControl* model, double128* K, double128* V, const int* maxa, int n, int, int mode, bool tolerate)
{
    return skyline_solve(model, K, V, maxa, n, mode, tolerate);
}

void SkylineSolveMany(kyRunControl* model, const double* K, double128* const* V, int count, const int* maxa, int n)
{
    skyline_solve_many(model, K, V, count, maxa, n);
}

void SkylineSolveMany(kyRunControl* model, const double128* K, double128* const* V, int count, const int* maxa, int n)
{
    skyline_solve_many(model, K, V, count, maxa, n);
}
