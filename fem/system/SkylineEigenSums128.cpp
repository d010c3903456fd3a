// The eigen solver's reduction, back-substitution and products in 128 bits, on unpacked cells.

#include "fem/system/SkylineKernelsCommon.h"

namespace kySkylineKernels {

namespace {

// ---- the eigen solver's 128-bit sums on unpacked cells: the terms and their order as in the loops above

// acc[c] + a x[c] for count terms, a split once.
KY_KERNEL void accumulate_cells(ex::Cell* acc, const double128* x, const double128& a, int count)
{
    const ex::Bits ab = ex::load(&a);
    const ex::Factor f = ex::factor(ab);
    for (int c = 0; c < count; ++c)
        ex::add_product(acc[c], f, ab, ex::load(x + c));
}

// Solves for count columns in place from the factors in A: the unit triangle's terms off each row,
// division by the pivots on the diagonal, then back-substitution. Rows and equations count from 1,
// columns from first.
KY_KERNEL void reduce_back_cells(const double128* A, double128** R, int first, int count, const int* MAXA, int NN)
{
    const std::size_t m = static_cast<std::size_t>(count);
    std::vector<ex::Cell> C(m);
    for (int n = 1; n <= NN; ++n) {
        const int KL = MAXA[n] + 1;
        const int KU = MAXA[n + 1] - 1;
        // A column holding only its diagonal has no terms to take off, so row n stays as it is.
        if (KU < KL)
            continue;
        std::fill(C.begin(), C.end(), ex::cell(ex::Bits{0, 0}));
        // K is lowered before use, so the term next to the diagonal meets row n - 1. With MAXA[5]
        // = 9 and MAXA[6] = 12, KK = 10 and 11 take rows 4 and 3.
        int K = n;
        for (int KK = KL; KK <= KU; ++KK) {
            --K;
            accumulate_cells(C.data(), R[K] + first, A[KK], count);
        }
        double128* rn = R[n] + first;
        // The products are summed first and come off the row in one subtraction; taking them off
        // one by one could round differently.
        for (std::size_t c = 0; c < m; ++c)
            rn[c] = ex::value(ex::sub(b(rn[c]), ex::bits(C[c])));
    }
    // The division needs a pass of its own: the reduction above takes the earlier rows undivided,
    // so dividing a row as soon as it is reduced would spoil the rows below it.
    for (int n = 1; n <= NN; ++n) {
        const double128 d = A[MAXA[n]];
        double128* rn = R[n] + first;
        for (std::size_t c = 0; c < m; ++c)
            rn[c] /= d;
    }
    // A single equation is solved once divided by its pivot.
    if (NN == 1)
        return;
    // The back-substitution changes every row many times: the rows stay unpacked through it.
    std::vector<ex::Cell> U(static_cast<std::size_t>(NN) * m);
    for (int k = 1; k <= NN; ++k)
        for (std::size_t c = 0; c < m; ++c)
            U[static_cast<std::size_t>(k - 1) * m + c] = ex::cell(b(R[k][first + static_cast<int>(c)]));
    std::vector<ex::Bits> y(m);
    // Downwards from the last row, because row n must have lost the terms of all later columns
    // before it is multiplied into the rows above. Row 1 has none above it, so n stops at 2.
    for (int n = NN; n >= 2; --n) {
        const int KL = MAXA[n] + 1;
        const int KU = MAXA[n + 1] - 1;
        if (KU < KL)
            continue;
        for (std::size_t c = 0; c < m; ++c)
            y[c] = ex::bits(U[static_cast<std::size_t>(n - 1) * m + c]);
        int K = n;
        for (int KK = KL; KK <= KU; ++KK) {
            --K;
            const ex::Bits ab = ex::load(A + KK);
            const ex::Factor f = ex::factor(ab);
            ex::Cell* u = U.data() + static_cast<std::size_t>(K - 1) * m;
            for (std::size_t c = 0; c < m; ++c)
                ex::sub_product(u[c], f, ab, y[c]);
        }
    }
    // R still holds the divided rows until this loop packs the solution into it.
    for (int k = 1; k <= NN; ++k)
        for (std::size_t c = 0; c < m; ++c)
            R[k][first + static_cast<int>(c)] = ex::value(ex::bits(U[static_cast<std::size_t>(k - 1) * m + c]));
}

// Row j of the packed upper triangle gets the sums over k of R[k][i] * Tm[k][j] for i = j..NC. The
// sums use the same packed index as P, though just the rows j0, j0 + step, ... are filled.
KY_KERNEL void project_cells(double128* const* R, double128* const* Tm, double128* P, int NN, int NC, int j0, int step)
{
    std::vector<ex::Cell> acc(static_cast<std::size_t>(packed_diagonal(NC, NC)) + 1);
    for (int j = j0; j <= NC; j += step)
        std::fill(acc.begin() + packed_diagonal(j, NC), acc.begin() + packed_diagonal(j, NC) + NC - j + 1,
                  ex::cell(ex::Bits{0, 0}));
    for (int k = 1; k <= NN; ++k) {
        const double128* r = R[k];
        const double128* t = Tm[k];
        for (int j = j0; j <= NC; j += step) {
            ex::Cell* a = acc.data() + packed_diagonal(j, NC);
            const ex::Bits tb = ex::load(t + j);
            const ex::Factor f = ex::factor(tb);
            for (int i = j; i <= NC; ++i)
                ex::add_product(a[i - j], ex::load(r + i), f, tb);
        }
    }
    // Only this call's own rows are written, so calls with different j0 and the same step can
    // share P.
    for (int j = j0; j <= NC; j += step)
        for (int i = packed_diagonal(j, NC); i <= packed_diagonal(j, NC) + NC - j; ++i)
            P[i] = ex::value(ex::bits(acc[static_cast<std::size_t>(i)]));
}

// Replaces each row of R by its product with VEC. The old row goes to work first, since every new
// entry needs all the old ones; work is indexed 1..NC, so calls running at once need separate
// ones.
KY_KERNEL void times_matrix_cells(double128** R, double128* const* VEC, double128* work, int i0, int i1, int NC)
{
    std::vector<ex::Cell> acc(static_cast<std::size_t>(NC));
    for (int i = i0; i < i1; ++i) {
        double128* r = R[i];
        std::copy(r + 1, r + 1 + NC, work + 1);
        std::fill(acc.begin(), acc.end(), ex::cell(ex::Bits{0, 0}));
        for (int l = 1; l <= NC; ++l)
            accumulate_cells(acc.data(), VEC[l] + 1, work[l], NC);
        for (int k = 1; k <= NC; ++k)
            r[k] = ex::value(ex::bits(acc[static_cast<std::size_t>(k - 1)]));
    }
}

KY_WORDS void reduce_back_words(const double128* A, double128** R, int first, int count, const int* MAXA, int NN)
{
    reduce_back_cells(A, R, first, count, MAXA, NN);
}
void reduce_back_plain(const double128* A, double128** R, int first, int count, const int* MAXA, int NN)
{
    reduce_back_cells(A, R, first, count, MAXA, NN);
}
KY_WORDS void project_words(double128* const* R, double128* const* Tm, double128* P, int NN, int NC, int j0, int step)
{
    project_cells(R, Tm, P, NN, NC, j0, step);
}
void project_plain(double128* const* R, double128* const* Tm, double128* P, int NN, int NC, int j0, int step)
{
    project_cells(R, Tm, P, NN, NC, j0, step);
}
KY_WORDS void times_matrix_words(double128** R, double128* const* VEC, double128* work, int i0, int i1, int NC)
{
    times_matrix_cells(R, VEC, work, i0, i1, NC);
}
void times_matrix_plain(double128** R, double128* const* VEC, double128* work, int i0, int i1, int NC)
{
    times_matrix_cells(R, VEC, work, i0, i1, NC);
}

} // namespace

// The right-hand columns don't depend on one another, so threads divide the columns here, and each
// part runs the whole solution on its share.
void ReduceBackMany(const double128* A, double128** R, int first, int count, const int* MAXA, int NN)
{
    if (reference())
        return reduce_back_reference(A, R, first, count, MAXA, NN);
    const bool words = use_bmi();
    auto reduce = [&](double128** rows, int from, int width) {
        if (words)
            reduce_back_words(A, rows, from, width, MAXA, NN);
        else
            reduce_back_plain(A, rows, from, width, MAXA, NN);
    };
    const int parts = threads_for(40.0 * (MAXA[NN + 1] - 1) * count, count);
    if (parts <= 1)
        return reduce(R, first, count);
    run_parts(parts, [&](int p) {
        // With count = 10 and parts = 4 the bounds are 0, 2, 5, 7 and 10: no column is missed or
        // taken twice.
        const int from = count * p / parts, to = count * (p + 1) / parts;
        if (to <= from)
            return;
        // The part's columns start at 0 in its own copy, hence the 0 passed to reduce; R gets the
        // result from put_back.
        OwnColumns<double128> own(R, NN, first + from, to - from, to - from);
        reduce(own.rows.data(), 0, to - from);
        own.put_back(R, NN, first + from, to - from);
    });
}

void ProjectMany(double128* const* R, double128* const* T, double128* P, int NN, int NC)
{
    if (reference())
        return kySkylineReference::Project(R, T, P, NN, NC);
    // The triangle has about NC * NC / 2 terms for each of the NN rows, so 20 here matches the 40
    // a term used for the reduction.
    const int parts = threads_for(20.0 * NN * NC * NC, NC);
    const bool words = use_bmi();
    const auto rows = words ? project_words : project_plain;
    // Rows of the triangle shorten as j grows, and dealing them out in turn evens the load. With
    // NC = 7 and 3 parts, rows 1, 4, 7 hold 12 entries, rows 2, 5 hold 9 and rows 3, 6 hold 7.
    run_parts(parts, [&](int p) { rows(R, T, P, NN, NC, 1 + p, parts); });
}

void TimesMatrix(double128** R, double128* const* VEC, double128* work, int NN, int NC)
{
    if (reference())
        return kySkylineReference::TimesMatrix(R, VEC, NN, NC);
    // The full square is formed here, NC products for each of NC entries in a row, so the weight
    // isn't halved.
    const int parts = threads_for(40.0 * NN * NC * NC, NN / 16);
    const bool words = use_bmi();
    times_matrix_shared(R, VEC, work, NN, NC, parts, words ? times_matrix_words : times_matrix_plain);
}

} // namespace kySkylineKernels
