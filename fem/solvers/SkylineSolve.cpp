/*
 * Solves a symmetric system held as a skyline by LDL^T factorization in place, then by reduction
 * of one load vector. The two public overloads differ only in the precision of K and meet in one
 * template, where the mode picks either step. A solve reads the factors that an earlier factorize
 * call left in K, so the calls must come in that order with the same maxa. Indices are 1-based,
 * and maxa[n + 1] must exist because column heights come from differences of neighbouring entries.
 */
#include "SkylineSolve.h"

#include <cstddef>
#include <stdexcept>

#include "CkyStruct.h"
#include "kvsHost.h"

using kvsDouble128NS::double128;

namespace {

// The profile loop of the factorization spends nearly all its time here: contiguous data, four partial sums.
inline double dot(const double* __restrict a, const double* __restrict b, std::ptrdiff_t len)
{
    double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
    std::ptrdiff_t j = 0;
    for (; j + 4 <= len; j += 4) {
        s0 += a[j] * b[j];
        s1 += a[j + 1] * b[j + 1];
        s2 += a[j + 2] * b[j + 2];
        s3 += a[j + 3] * b[j + 3];
    }
    for (; j < len; ++j)
        s0 += a[j] * b[j];
    return (s0 + s2) + (s1 + s3);
}

inline double128 dot(const double128* a, const double128* b, std::ptrdiff_t len)
{
    double128 s;
    for (std::ptrdiff_t j = 0; j < len; ++j)
        s += a[j] * b[j];
    return s;
}

// Forward-reduction sum of one column. The 64-bit path forms each product in 128 bits and sums in double.
inline double128 reduce_sum(const double* L, const double128* V, std::ptrdiff_t len)
{
    double s = 0.0;
    for (std::ptrdiff_t j = 0; j < len; ++j)
        s += static_cast<double>(L[j] * V[-j]);
    return double128(s);
}

inline double128 reduce_sum(const double128* L, const double128* V, std::ptrdiff_t len)
{
    double128 s;
    for (std::ptrdiff_t j = 0; j < len; ++j)
        s += L[j] * V[-j];
    return s;
}

inline bool positive(double d)
{
    return d > 0.0;
}
inline bool positive(const double128& d)
{
    return d > 0;
}

void show_progress(CkyStruct* model, int percent)
{
    if (model && model->has_solver_wnds())
        GetHost().Progress(percent);
}

template <typename T> int factorize(CkyStruct* model, T* K, const int* maxa, int n, bool tolerate)
{
    int result = 1;
    // A zero or negative first pivot is a mechanism as much as any later one.
    if (n >= 1 && !positive(K[maxa[1]])) {
        if (!tolerate)
            throw 1;
        result = 0;
    }
    int shown = -1;
    for (int i = 2; i <= n; ++i) {
        if (model) {
            model->peek_msg();
            // The long long product keeps 100 * i from overflowing int once i passes about 21
            // million; the host hears only of changed percentages.
            const int p = static_cast<int>(100LL * i / n);
            if (p != shown) {
                shown = p;
                show_progress(model, p);
            }
        }
        const std::ptrdiff_t di = maxa[i];
        // A column is stored from its diagonal upwards. With i = 5, maxa[5] = 9 and maxa[6] = 12
        // there are two terms above the diagonal, so top is 3 and col[-3] is K[11].
        const int top = i - (maxa[i + 1] - maxa[i] - 1);
        T* col = K + di + i; // col[-r] is K(r, i)
        for (int r = top + 1; r <= i - 1; ++r) {
            const int topr = r - (maxa[r + 1] - maxa[r] - 1);
            // Terms above either column's top are zero and not stored, so the product starts at
            // the lower of the two tops.
            const int from = top > topr ? top : topr;
            const std::ptrdiff_t len = r - from;
            if (len > 0)
                col[-r] -= dot(K + maxa[r] + 1, col - r + 1, len);
        }
        T d = K[di];
        // Until here the column holds L times D. Dividing by each pivot leaves L, while t * g
        // takes the same term off the diagonal; both need the undivided g.
        for (int r = top; r <= i - 1; ++r) {
            const T g = col[-r];
            const T t = g / K[maxa[r]];
            d -= t * g;
            col[-r] = t;
        }
        K[di] = d;
        // Not above zero, NaN included: a mechanism or a loss of every digit.
        if (!positive(d)) {
            // The thrown int is the equation number, and K is then left partly factorized.
            if (!tolerate)
                throw i;
            result = 0;
        }
    }
    return result;
}

template <typename T> void substitute(CkyStruct* model, const T* K, double128* V, const int* maxa, int n)
{
    if (model)
        model->status_msg("reducing load vector");
    for (int i = 2; i <= n; ++i) {
        const std::ptrdiff_t len = maxa[i + 1] - maxa[i] - 1;
        if (len > 0)
            V[i] -= reduce_sum(K + maxa[i] + 1, V + i - 1, len);
    }
    for (int i = 1; i <= n; ++i)
        V[i] /= double128(K[maxa[i]]);
    // Going backwards, V[i] is final when its column is reached, so its share can be taken from
    // the rows above.
    for (int i = n; i >= 2; --i) {
        const std::ptrdiff_t len = maxa[i + 1] - maxa[i] - 1;
        const double128 vi = V[i];
        const T* L = K + maxa[i] + 1;
        for (std::ptrdiff_t j = 0; j < len; ++j)
            V[i - 1 - j] -= L[j] * vi;
    }
}

template <typename T>
int skyline_solve(CkyStruct* model, T* K, double128* V, const int* maxa, int n, int mode, bool tolerate)
{
    if (mode == kSkylineFactorize)
        return factorize(model, K, maxa, n, tolerate);
    if (mode == kSkylineSolve) {
        if (!V)
            throw std::invalid_argument("SkylineSolve: no load vector to solve");
        substitute(model, K, V, maxa, n);
    }
    return 1;
}

} // namespace

int SkylineSolve(CkyStruct* model, double* K, double128* V, const int* maxa, int n, int, int mode, bool tolerate)
{
    return skyline_solve(model, K, V, maxa, n, mode, tolerate);
}

int SkylineSolve(CkyStruct* model, double128* K, double128* V, const int* maxa, int n, int, int mode, bool tolerate)
{
    return skyline_solve(model, K, V, maxa, n, mode, tolerate);
}
