/*
 * Factorises symmetric skyline matrices, solves load vectors with the factors, and does the dense
 * products of a subspace iteration, in double and double128. The public overloads at the end
 * forward to templates, and small overloaded helpers supply what differs between the precisions.
 * Factorize goes with Substitute and Decomp with ReduceBack: the factors must be in place before a
 * vector is solved. The order of the operations is part of the result, since regrouping a sum
 * changes its rounding.
 */
#include "fem/system/SkylineReference.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "tools/kyException.h"

namespace kySkylineReference {

namespace {

// Four interleaved sums, joined in a fixed order, with the leftover terms going to s0. For len =
// 6, s0 takes terms 0, 4 and 5, s1 term 1, s2 term 2 and s3 term 3.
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

// L runs up its column while its address rises, so V is read backwards from the row above the
// diagonal. Each product is formed in 128 bits, then rounded to double before it is added; summing
// in 128 bits would give other bits.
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

// False for NaN as well, so a pivot that has lost its value counts as a failure.
inline bool positive(double d)
{
    return d > 0.0;
}
inline bool positive(const double128& d)
{
    return d > 0;
}

// Works column by column, using the final columns to the left. For the matrix 4, 2; 2, 3 the
// stored terms are K[1] = 4, K[2] = 3, K[3] = 2; column 2 gives t = 2 / 4 = 0.5 and the pivot 3 -
// 0.5 * 2 = 2.
template <typename T> int factorize(T* K, const int* maxa, int n, bool tolerate)
{
    int result = 1;
    if (n >= 1 && !positive(K[maxa[1]])) {
        if (!tolerate)
            throw 1;
        result = 0;
    }
    for (int i = 2; i <= n; ++i) {
        const std::ptrdiff_t di = maxa[i];
        // Topmost stored row of the column. With i = 5, maxa[5] = 8 and maxa[6] = 11 the height is
        // 2 and top is 3; col[-4] is then K[9] and col[-3] is K[10].
        const int top = i - (maxa[i + 1] - maxa[i] - 1);
        T* col = K + di + i;
        for (int r = top + 1; r <= i - 1; ++r) {
            const int topr = r - (maxa[r + 1] - maxa[r] - 1);
            // Only rows stored in both columns contribute to the product.
            const int from = top > topr ? top : topr;
            const std::ptrdiff_t len = r - from;
            if (len > 0)
                col[-r] -= dot(K + maxa[r] + 1, col - r + 1, len);
        }
        T d = K[di];
        // Dividing by the pivots has to wait until the whole column is reduced, because the dot
        // products above need its terms still multiplied by their pivots.
        for (int r = top; r <= i - 1; ++r) {
            const T g = col[-r];
            const T t = g / K[maxa[r]];
            d -= t * g;
            col[-r] = t;
        }
        // Stored before the test, so a tolerated pivot stays in K as computed.
        K[di] = d;
        if (!positive(d)) {
            if (!tolerate)
                throw i;
            result = 0;
        }
    }
    return result;
}

template <typename T> void substitute(const T* K, double128* V, const int* maxa, int n)
{
    for (int i = 2; i <= n; ++i) {
        const std::ptrdiff_t len = maxa[i + 1] - maxa[i] - 1;
        if (len > 0)
            V[i] -= reduce_sum(K + maxa[i] + 1, V + i - 1, len);
    }
    for (int i = 1; i <= n; ++i)
        V[i] /= double128(K[maxa[i]]);
    // Goes by columns: V[i] is final when its turn comes, and its share is then taken off every
    // row that column i reaches.
    for (int i = n; i >= 2; --i) {
        const std::ptrdiff_t len = maxa[i + 1] - maxa[i] - 1;
        const double128 vi = V[i];
        const T* L = K + maxa[i] + 1;
        for (std::ptrdiff_t j = 0; j < len; ++j)
            V[i - 1 - j] -= L[j] * vi;
    }
}

inline double magnitude(double a)
{
    return a < 0 ? -a : a;
}
inline double128 magnitude(const double128& a)
{
    return kvsDouble128NS::fabs(a);
}

// Gives the same kind of factors as factorize, but sums a column's pivot corrections in B, from
// the row above the diagonal upwards, and takes them off once. A non-zero ISH lets negative pivots
// through.
template <typename T> void decomp(T* A, const int* MAXA, int NN, int ISH)
{
    for (int n = 1; n <= NN; ++n) {
        const int KN = MAXA[n];
        const int KL = KN + 1;
        const int KU = MAXA[n + 1] - 1;
        // One less than the column height: the top row needs no reduction, so a height of 3 leaves
        // KH = 2 rows, starting at K = n - 2.
        const int KH = KU - KL;
        if (KH > 0) {
            int K = n - KH;
            int KLT = KU;
            for (int IC = 1; IC <= KH; ++IC, ++K) {
                --KLT;
                const int KI = MAXA[K];
                const int ND = MAXA[K + 1] - KI - 1;
                if (ND <= 0)
                    continue;
                // IC counts the rows of column n above row K and ND those of column K; the shorter
                // one limits the product.
                const int KK = std::min(IC, ND);
                T C = T(0);
                for (int l = 1; l <= KK; ++l)
                    C += A[KI + l] * A[KLT + l];
                A[KLT] -= C;
            }
        }
        if (KH >= 0) {
            int K = n;
            T B = T(0);
            for (int KK = KL; KK <= KU; ++KK) {
                --K;
                const T C = A[KK] / A[MAXA[K]];
                // Written as a negated comparison so that NaN is refused along with multipliers of
                // 1e7 or more.
                if (!(magnitude(C) < T(1e7)))
                    throw kyException("STURM SEQUENCE CHECK FAILED IN DECOMP");
                B += C * A[KK];
                A[KK] = C;
            }
            A[KN] -= B;
        }
        if (!(A[KN] > T(0))) {
            if (ISH == 0)
                throw kyException("STIFFNESS MATRIX NOT POSITIVE DEFINITE IN DECOMP");
            if (A[KN] != A[KN])
                throw kyException("STURM SEQUENCE CHECK FAILED IN DECOMP");
            // A zero pivot becomes a tiny negative one, since later columns divide by it.
            if (A[KN] == T(0))
                A[KN] = T(-1e-16);
        }
    }
}

// The 128-bit reduction sums each row's terms from the row above upwards and takes the sum off.
void reduce(const double128* A, double128* V, const int* MAXA, int NN)
{
    for (int n = 1; n <= NN; ++n) {
        const int KL = MAXA[n] + 1;
        const int KU = MAXA[n + 1] - 1;
        if (KU < KL)
            continue;
        int K = n;
        double128 C = double128(0);
        for (int KK = KL; KK <= KU; ++KK) {
            --K;
            C += A[KK] * V[K];
        }
        V[n] -= C;
    }
}

// The 64-bit one takes each term off in turn, from the top of the column down to the row above: the terms of
// rows already final can then be taken off while the rows between are still being reduced.
void reduce(const double* A, double* V, const int* MAXA, int NN)
{
    for (int n = 1; n <= NN; ++n) {
        // First stored row of the column, paired with its highest address.
        int K = n - (MAXA[n + 1] - MAXA[n] - 1);
        for (int KK = MAXA[n + 1] - 1; KK > MAXA[n]; --KK, ++K)
            V[n] -= A[KK] * V[K];
    }
}

template <typename T> void reduce_back(const T* A, T* V, const int* MAXA, int NN)
{
    // The overload chosen by T sets the order of the subtractions, so the two precisions differ
    // here.
    reduce(A, V, MAXA, NN);
    for (int n = 1; n <= NN; ++n)
        V[n] /= A[MAXA[n]];
    if (NN == 1)
        return;
    for (int n = NN; n >= 2; --n) {
        const int KL = MAXA[n] + 1;
        const int KU = MAXA[n + 1] - 1;
        int K = n;
        for (int KK = KL; KK <= KU; ++KK) {
            --K;
            V[K] -= A[KK] * V[n];
        }
    }
}

// P needs NC * (NC + 1) / 2 entries after the unused entry 0. For NC = 3, j = 1 fills P[1] to
// P[3], j = 2 fills P[4] and P[5], and j = 3 fills P[6].
template <typename T> void project(T* const* R, T* const* Tm, T* P, int NN, int NC)
{
    int ij = 0;
    for (int j = 1; j <= NC; ++j)
        for (int i = j; i <= NC; ++i) {
            T sum = T(0);
            for (int k = 1; k <= NN; ++k)
                sum += R[k][i] * Tm[k][j];
            P[++ij] = sum;
        }
}

template <typename T> void times_matrix(T** R, T* const* VEC, int NN, int NC)
{
    // Every new entry of a row needs all the old ones, so the row is gathered here and copied back
    // when complete.
    std::vector<T> row(static_cast<std::size_t>(NC) + 1);
    for (int i = 1; i <= NN; ++i) {
        for (int k = 1; k <= NC; ++k) {
            T sum = T(0);
            for (int l = 1; l <= NC; ++l)
                sum += R[i][l] * VEC[l][k];
            row[static_cast<std::size_t>(k)] = sum;
        }
        std::copy(row.begin() + 1, row.end(), R[i] + 1);
    }
}

} // namespace

int Factorize(double* K, const int* maxa, int n, bool tolerate)
{
    return factorize(K, maxa, n, tolerate);
}
int Factorize(double128* K, const int* maxa, int n, bool tolerate)
{
    return factorize(K, maxa, n, tolerate);
}
void Substitute(const double* K, double128* V, const int* maxa, int n)
{
    substitute(K, V, maxa, n);
}
void Substitute(const double128* K, double128* V, const int* maxa, int n)
{
    substitute(K, V, maxa, n);
}
void Decomp(double* A, const int* MAXA, int NN, int ISH)
{
    decomp(A, MAXA, NN, ISH);
}
void Decomp(double128* A, const int* MAXA, int NN, int ISH)
{
    decomp(A, MAXA, NN, ISH);
}
void ReduceBack(const double* A, double* V, const int* MAXA, int NN)
{
    reduce_back(A, V, MAXA, NN);
}
void ReduceBack(const double128* A, double128* V, const int* MAXA, int NN)
{
    reduce_back(A, V, MAXA, NN);
}

void Project(double* const* R, double* const* T, double* P, int NN, int NC)
{
    project(R, T, P, NN, NC);
}
void Project(double128* const* R, double128* const* T, double128* P, int NN, int NC)
{
    project(R, T, P, NN, NC);
}
void TimesMatrix(double** R, double* const* VEC, int NN, int NC)
{
    times_matrix(R, VEC, NN, NC);
}
void TimesMatrix(double128** R, double128* const* VEC, int NN, int NC)
{
    times_matrix(R, VEC, NN, NC);
}

} // namespace kySkylineReference
