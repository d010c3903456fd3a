// The eigen solver's factorization, and its 64-bit reduction, back-substitution and products of several columns.

#include "fem/system/SkylineKernelsCommon.h"

#include "tools/kyException.h"

namespace kySkylineKernels {

namespace {

// ---- the eigen solver's factorization

inline double magnitude(double a)
{
    return a < 0 ? -a : a;
}
inline double128 magnitude(const double128& a)
{
    return kvsDouble128NS::fabs(a);
}
inline bool is_nan(double a)
{
    return a != a;
}
inline bool is_nan(const double128& a)
{
    return a != a;
}

// Multipliers C = A(KK) / D(K), the multiplier-growth test, B = sum of C A(KK) from the row next to the
// diagonal upwards, D(n) -= B.
KY_KERNEL void decomp_pivot(double* A, const int* MAXA, int n)
{
    const int KN = MAXA[n], KL = KN + 1, KU = MAXA[n + 1] - 1;
    int K = n;
    double B = 0.0;
    for (int KK = KL; KK <= KU; ++KK) {
        --K;
        const double C = A[KK] / A[MAXA[K]];
        // A NaN multiplier fails too: the count of negative pivots would mean nothing after it.
        if (!(magnitude(C) < 1e7))
            throw kyException("STURM SEQUENCE CHECK FAILED IN DECOMP");
        B += C * A[KK];
        A[KK] = C;
    }
    A[KN] -= B;
}

KY_KERNEL void decomp_pivot(double128* A, const int* MAXA, int n)
{
    const int KN = MAXA[n], KL = KN + 1, KU = MAXA[n + 1] - 1;
    int K = n;
    ex::Bits B{0, 0};
    const double128 limit(1e7);
    for (int KK = KL; KK <= KU; ++KK) {
        --K;
        const double128 C = A[KK] / A[MAXA[K]];
        if (!(magnitude(C) < limit))
            throw kyException("STURM SEQUENCE CHECK FAILED IN DECOMP");
        B = ex::add_product(B, b(C), b(A[KK]));
        A[KK] = C;
    }
    A[KN] = ex::value(ex::sub(b(A[KN]), B));
}

// Column n's multipliers and pivot, and the pivot's test: a shifted matrix keeps its negative pivots.
template <typename T> KY_KERNEL void decomp_step(T* A, const int* MAXA, int n, int ISH)
{
    decomp_pivot(A, MAXA, n);
    T& KN = A[MAXA[n]];
    if (!(KN > T(0))) {
        if (ISH == 0)
            throw kyException("STIFFNESS MATRIX NOT POSITIVE DEFINITE IN DECOMP");
        if (is_nan(KN))
            throw kyException("STURM SEQUENCE CHECK FAILED IN DECOMP");
        if (KN == T(0))
            KN = T(-1e-16);
    }
}

template <int B, typename W, typename T>
KY_KERNEL void decomp_body(kyRunControl* model, T* A, const int* MAXA, int NN, int ISH)
{
    // A single equation needs no elimination, but a pivot not above zero is still a mechanism; left
    // untested it would come back as an infinite or NaN eigenvalue.
    const bool talk = NN > 1;
    if (talk && model)
        model->list_msg("FACTORIZATION OF STIFFNESS MATRIX", "...");
    int shown = 0;
    for (int n0 = 1; n0 <= NN; n0 += B) {
        const int nb = std::min(B, NN - n0 + 1);
        poll_columns(talk ? model : nullptr, n0, n0 + nb, NN, shown);
        reduce_by_final_rows<Kind::decomp, B, W>(A, MAXA, n0, nb, n0);
        for (int n = n0; n < n0 + nb; ++n) {
            reduce_column<Kind::decomp, W>(A, MAXA, n, n0);
            decomp_step(A, MAXA, n, ISH);
        }
    }
}

KY_WORDS void decomp_words(kyRunControl* model, double128* A, const int* MAXA, int NN, int ISH)
{
    decomp_body<4, p4d>(model, A, MAXA, NN, ISH);
}

// The pieces of the 128-bit eigen factorization on several threads, as above for the static one.
KY_WORDS void decomp_block_words(double128* A, const int* MAXA, int c0, int nb, int rowEnd, int rowBegin)
{
    reduce_by_final_rows<Kind::decomp, 4, p4d>(A, MAXA, c0, nb, rowEnd, rowBegin);
}
KY_WORDS void decomp_column_words(double128* A, const int* MAXA, int i, int from)
{
    reduce_column<Kind::decomp, p4d>(A, MAXA, i, from);
}
void decomp_block_plain(double128* A, const int* MAXA, int c0, int nb, int rowEnd, int rowBegin)
{
    reduce_by_final_rows<Kind::decomp, 4, p4d>(A, MAXA, c0, nb, rowEnd, rowBegin);
}
void decomp_column_plain(double128* A, const int* MAXA, int i, int from)
{
    reduce_column<Kind::decomp, p4d>(A, MAXA, i, from);
}

void decomp_shared(kyRunControl* model, double128* A, const int* MAXA, int NN, int ISH, int parts,
                   const Steps<double128>& steps)
{
    if (model)
        model->list_msg("FACTORIZATION OF STIFFNESS MATRIX", "...");
    auto block = [&](int c0, int nb, int rowEnd, int rowBegin) { steps.block(A, MAXA, c0, nb, rowEnd, rowBegin); };
    eliminate_shared(model, NN, 1, parts, 4, block, [&](int c0, int nb) {
        for (int n = c0; n < c0 + nb; ++n) {
            steps.column(A, MAXA, n, c0);
            decomp_step(A, MAXA, n, ISH);
        }
    });
}

// ---- the eigen factorization in 64 bits, kDecompBlock columns at a time in vector lanes

constexpr int kDecompBlock = 16;

// A block's columns i0..i0+nb-1 interleaved, kDecompBlock to a row: X[(row - base) * kDecompBlock + k] is row
// `row` of column i0 + k (zero where the column has no term), so that one pass down an earlier column's terms
// makes the dot products of every column of the block in the lanes, each lane's sum with seq_dot's terms in
// seq_dot's order. A thread keeps its block's copy from one call to the next: no other thread writes the
// block, and the block's own changes go to both.
struct DecompBlock {
    const double* K = nullptr;
    unsigned run = 0;
    int i0 = 0, nb = 0, base = 0, loaded = 0;
    int top[kDecompBlock] = {};
    std::vector<double> X;

    double* row(int r) { return X.data() + static_cast<std::size_t>(r - base) * kDecompBlock; }
};

std::atomic<unsigned> s_DecompRuns{0};

DecompBlock& decomp_block(const double* K, const int* maxa, int i0, int nb, unsigned run)
{
    thread_local DecompBlock blk;
    if (blk.K != K || blk.run != run || blk.i0 != i0) {
        blk.K = K;
        blk.run = run;
        blk.i0 = i0;
        blk.nb = nb;
        int rmin = i0;
        for (int k = 0; k < nb; ++k) {
            blk.top[k] = top_of(maxa, i0 + k);
            rmin = std::min(rmin, blk.top[k]);
        }
        blk.base = rmin;
        blk.loaded = rmin;
        blk.X.assign(static_cast<std::size_t>(i0 + nb - rmin) * kDecompBlock, 0.0);
    }
    return blk;
}

// The rows of the block's copy up to `upTo`, from the matrix.
void decomp_load(DecompBlock& blk, const double* K, const int* maxa, int upTo)
{
    for (int r = blk.loaded; r < upTo; ++r) {
        double* x = blk.row(r);
        for (int k = 0; k < blk.nb; ++k) {
            const int i = blk.i0 + k;
            x[k] = r >= blk.top[k] && r <= i ? K[maxa[i] + i - r] : 0.0;
        }
    }
    blk.loaded = std::max(blk.loaded, upTo);
}

// Rows rowBegin .. rowEnd-1, which are final, applied to the block's columns beyond each of them, row after row:
// each column still takes its rows in ascending order, every term as reduce_column and reduce_by_final_rows
// take it.
template <typename W> KY_KERNEL void decomp_rows(DecompBlock& blk, double* K, const int* maxa, int rowBegin, int rowEnd)
{
    const int i0 = blk.i0, nb = blk.nb;
    for (int r = std::max(blk.base + 1, rowBegin); r < rowEnd; ++r) {
        const int topr = top_of(maxa, r);
        const double* a = K + maxa[r] + 1;
        ptrdiff_t len[kDecompBlock];
        ptrdiff_t common = PTRDIFF_MAX;
        int cnt = 0;
        const int kfirst = r >= i0 ? r - i0 + 1 : 0;
        for (int k = kfirst; k < nb; ++k) {
            len[k] = 0;
            if (r <= blk.top[k])
                continue;
            const ptrdiff_t l = r - std::max(blk.top[k], topr);
            if (l <= 0)
                continue;
            len[k] = l;
            common = std::min(common, l);
            ++cnt;
        }
        if (cnt == 0)
            continue;
        W s0 = splat4<W>(0.0), s1 = s0, s2 = s0, s3 = s0;
        const double* above = blk.row(r - 1);
        for (ptrdiff_t j = 0; j < common; ++j) {
            const W x = splat4<W>(a[j]);
            const double* xr = above - j * kDecompBlock;
            s0 += x * load4<W>(xr);
            s1 += x * load4<W>(xr + 4);
            s2 += x * load4<W>(xr + 8);
            s3 += x * load4<W>(xr + 12);
        }
        const W sums[4] = {s0, s1, s2, s3};
        double* xr = blk.row(r);
        for (int k = kfirst; k < nb; ++k) {
            if (len[k] == 0)
                continue;
            double t = lane(sums[k / 4], k % 4);
            for (ptrdiff_t j = common; j < len[k]; ++j)
                t += a[j] * above[k - j * kDecompBlock];
            const int i = i0 + k;
            double& g = K[maxa[i] + i - r];
            g -= t;
            xr[k] = g;
        }
    }
}

// The block by the final rows before it, from rowBegin on.
template <typename W>
KY_KERNEL void decomp_lanes_block(double* K, const int* maxa, int i0, int nb, int rowEnd, int rowBegin, unsigned run)
{
    DecompBlock& blk = decomp_block(K, maxa, i0, nb, run);
    decomp_load(blk, K, maxa, rowEnd);
    decomp_rows<W>(blk, K, maxa, rowBegin, rowEnd);
}

// The block by its own rows, each column's pivot as soon as its rows are in.
template <typename W>
KY_KERNEL void decomp_lanes_finish(double* K, const int* maxa, int i0, int nb, int ISH, unsigned run)
{
    DecompBlock& blk = decomp_block(K, maxa, i0, nb, run);
    decomp_load(blk, K, maxa, i0 + nb);
    for (int n = i0; n < i0 + nb; ++n) {
        decomp_step(K, maxa, n, ISH);
        decomp_rows<W>(blk, K, maxa, n, n + 1);
    }
}

__attribute__((target("avx2"))) void decomp_block_avx2(double* K, const int* maxa, int i0, int nb, int rowEnd,
                                                       int rowBegin, unsigned run)
{
    decomp_lanes_block<v4d>(K, maxa, i0, nb, rowEnd, rowBegin, run);
}
__attribute__((target("avx2"))) void decomp_finish_avx2(double* K, const int* maxa, int i0, int nb, int ISH,
                                                        unsigned run)
{
    decomp_lanes_finish<v4d>(K, maxa, i0, nb, ISH, run);
}
void decomp_block_portable(double* K, const int* maxa, int i0, int nb, int rowEnd, int rowBegin, unsigned run)
{
    decomp_lanes_block<p4d>(K, maxa, i0, nb, rowEnd, rowBegin, run);
}
void decomp_finish_portable(double* K, const int* maxa, int i0, int nb, int ISH, unsigned run)
{
    decomp_lanes_finish<p4d>(K, maxa, i0, nb, ISH, run);
}

// On `parts` threads (1: on this one alone, as DECOMP takes the columns, with its messages and progress).
void decomp_lanes(kyRunControl* model, double* A, const int* MAXA, int NN, int ISH, int parts, bool avx2)
{
    const unsigned run = s_DecompRuns.fetch_add(1) + 1;
    auto block = [&](int c0, int nb, int rowEnd, int rowBegin) {
        if (avx2)
            decomp_block_avx2(A, MAXA, c0, nb, rowEnd, rowBegin, run);
        else
            decomp_block_portable(A, MAXA, c0, nb, rowEnd, rowBegin, run);
    };
    auto finish = [&](int c0, int nb) {
        if (avx2)
            decomp_finish_avx2(A, MAXA, c0, nb, ISH, run);
        else
            decomp_finish_portable(A, MAXA, c0, nb, ISH, run);
    };
    if (NN > 1 && model)
        model->list_msg("FACTORIZATION OF STIFFNESS MATRIX", "...");
    if (parts > 1)
        return eliminate_shared(model, NN, 1, parts, kDecompBlock, block, finish);
    int shown = 0;
    for (int n0 = 1; n0 <= NN; n0 += kDecompBlock) {
        const int nb = std::min(kDecompBlock, NN - n0 + 1);
        poll_columns(NN > 1 ? model : nullptr, n0, n0 + nb, NN, shown);
        block(n0, nb, n0, 0);
        finish(n0, nb);
    }
}

// ---- the eigen solver's reduction and back-substitution of several columns of a row-major matrix

constexpr int kReduceRows = 32; // rows a thread takes at a time in the shared reduction

template <typename W> KY_KERNEL void accumulate(double* acc, const double* x, double a, int count)
{
    int c = 0;
    const W av = splat4<W>(a);
    for (; c + 4 <= count; c += 4)
        store4(acc + c, load4<W>(acc + c) + av * load4<W>(x + c));
    for (; c < count; ++c)
        acc[c] += a * x[c];
}

template <typename W> KY_KERNEL void subtract_product(double* y, const double* x, double a, int count)
{
    int c = 0;
    const W av = splat4<W>(a);
    for (; c + 4 <= count; c += 4)
        store4(y + c, load4<W>(y + c) - av * load4<W>(x + c));
    for (; c < count; ++c)
        y[c] -= a * x[c];
}

// y - a x - b z, term by term in that order.
template <typename W>
KY_KERNEL void subtract_products(double* y, const double* x, double a, const double* z, double b, int count)
{
    int c = 0;
    const W av = splat4<W>(a), bv = splat4<W>(b);
    for (; c + 4 <= count; c += 4)
        store4(y + c, (load4<W>(y + c) - av * load4<W>(x + c)) - bv * load4<W>(z + c));
    for (; c < count; ++c) {
        y[c] -= a * x[c];
        y[c] -= b * z[c];
    }
}

template <typename W> KY_KERNEL void accumulate(double128* acc, const double128* x, const double128& a, int count)
{
    const ex::Bits ab = b(a);
    for (int c = 0; c < count; ++c)
        acc[c] = ex::value(ex::add_product(b(acc[c]), ab, b(x[c])));
}

template <typename W> KY_KERNEL void subtract_product(double128* y, const double128* x, const double128& a, int count)
{
    const ex::Bits ab = b(a);
    for (int c = 0; c < count; ++c)
        y[c] = ex::value(ex::sub_product(b(y[c]), ab, b(x[c])));
}

// Row n of columns c .. c + 4V - 1 by the final rows K0..K1 - 1 from the top of its column, held in registers:
// each lane takes its column's terms off one after the other, in ascending rows.
template <typename W, int V>
KY_KERNEL void take_off(const double* a, double* const* R, double* rn, int K0, int K1, int c)
{
    // Named, not an array: the compiler keeps an array's values in memory, and every term then waits for a store.
    W s0 = load4<W>(rn), s1 = s0, s2 = s0, s3 = s0, s4 = s0;
    if constexpr (V > 1)
        s1 = load4<W>(rn + 4);
    if constexpr (V > 2)
        s2 = load4<W>(rn + 8);
    if constexpr (V > 3)
        s3 = load4<W>(rn + 12);
    if constexpr (V > 4)
        s4 = load4<W>(rn + 16);
    for (int K = K0; K < K1; ++K) {
        const W l = splat4<W>(a[-K]);
        const double* x = R[K] + c;
        s0 = s0 - l * load4<W>(x);
        if constexpr (V > 1)
            s1 = s1 - l * load4<W>(x + 4);
        if constexpr (V > 2)
            s2 = s2 - l * load4<W>(x + 8);
        if constexpr (V > 3)
            s3 = s3 - l * load4<W>(x + 12);
        if constexpr (V > 4)
            s4 = s4 - l * load4<W>(x + 16);
    }
    store4(rn, s0);
    if constexpr (V > 1)
        store4(rn + 4, s1);
    if constexpr (V > 2)
        store4(rn + 8, s2);
    if constexpr (V > 3)
        store4(rn + 12, s3);
    if constexpr (V > 4)
        store4(rn + 16, s4);
}

// Rows n0..n1 - 1 of the reduction, each by the rows K0..K1 - 1 above it: rows of the range among those are
// reduced first, in order.
template <typename W>
KY_KERNEL void reduce_rows(const double* A, double* const* R, int first, int count, const int* MAXA, int n0, int n1,
                           int K0, int K1)
{
    for (int n = n0; n < n1; ++n) {
        const int from = std::max(K0, top_of(MAXA, n)), to = std::min(K1, n);
        if (to <= from)
            continue;
        const double* a = A + MAXA[n] + n;
        double* rn = R[n] + first;
        int c = 0;
        // Five vectors of sums keep both multiply and subtract units busy while each waits for its last term.
        for (; c + 20 <= count; c += 20)
            take_off<W, 5>(a, R, rn + c, from, to, first + c);
        if (count - c >= 16)
            take_off<W, 4>(a, R, rn + c, from, to, first + c), c += 16;
        else if (count - c >= 12)
            take_off<W, 3>(a, R, rn + c, from, to, first + c), c += 12;
        else if (count - c >= 8)
            take_off<W, 2>(a, R, rn + c, from, to, first + c), c += 8;
        else if (count - c >= 4)
            take_off<W, 1>(a, R, rn + c, from, to, first + c), c += 4;
        for (; c < count; ++c) {
            double v = rn[c];
            for (int K = from; K < to; ++K)
                v -= a[-K] * R[K][first + c];
            rn[c] = v;
        }
    }
}

// The back-substitution's columns hi down to lo on rows kfrom..kto. Two columns n and n - 1 at a time: row n - 1
// takes column n's term first, and then each row above takes both in one pass, column n's term first, as one
// column after the other gives them.
template <typename W, typename T>
KY_KERNEL void back_body(const T* A, T* const* R, int first, int count, const int* MAXA, int hi, int lo, int kfrom,
                         int kto)
{
    // A chunk's rows of each column are a few cache lines far from the last ones, which the processor does not
    // fetch ahead by itself: the columns a few steps on are asked for while these are worked.
    const bool strip = kto - kfrom < 128;
    auto fetch = [&](int c) {
        if (c <= lo || c < 2)
            return;
        const int top = c - (MAXA[c + 1] - MAXA[c] - 1);
        const int r0 = std::max(top, kfrom), r1 = std::min(c - 1, kto);
        if (r1 < r0)
            return;
        const char* p0 = reinterpret_cast<const char*>(A + MAXA[c] + c - r1);
        const char* p1 = reinterpret_cast<const char*>(A + MAXA[c] + c - r0);
        for (const char* q = p0; q <= p1 + 63; q += 64)
            _mm_prefetch(q, _MM_HINT_T0);
    };
    int n = hi;
    for (; n > lo; n -= 2) {
        const int m = n - 1;
        if (strip) {
            fetch(n - 4);
            fetch(n - 5);
        }
        const int KLn = MAXA[n] + 1, lon = n - (MAXA[n + 1] - KLn);
        const int KLm = MAXA[m] + 1, lom = m - (MAXA[m + 1] - KLm);
        const T* rn = R[n] + first;
        const T* rm = R[m] + first;
        if (lon <= m && m >= kfrom && m <= kto)
            subtract_product<W>(R[m] + first, rn, A[KLn], count);
        const int both = std::max({lon, lom, kfrom}), upper = std::min(m - 1, kto);
        for (int K = upper; K >= both; --K)
            subtract_products<W>(R[K] + first, rn, A[KLn + (m - K)], rm, A[KLm + (m - 1 - K)], count);
        for (int K = std::min(both - 1, upper); K >= std::max(lon, kfrom); --K)
            subtract_product<W>(R[K] + first, rn, A[KLn + (m - K)], count);
        for (int K = std::min(both - 1, upper); K >= std::max(lom, kfrom); --K)
            subtract_product<W>(R[K] + first, rm, A[KLm + (m - 1 - K)], count);
    }
    if (n == lo && n >= 2) {
        const int KL = MAXA[n] + 1, top = n - (MAXA[n + 1] - KL);
        for (int K = std::min(n - 1, kto); K >= std::max(top, kfrom); --K)
            subtract_product<W>(R[K] + first, R[n] + first, A[KL + (n - 1 - K)], count);
    }
}

__attribute__((target("avx2"))) void reduce_rows_avx2(const double* A, double* const* R, int first, int count,
                                                      const int* MAXA, int n0, int n1, int K0, int K1)
{
    reduce_rows<v4d>(A, R, first, count, MAXA, n0, n1, K0, K1);
}

void reduce_rows_portable(const double* A, double* const* R, int first, int count, const int* MAXA, int n0, int n1,
                          int K0, int K1)
{
    reduce_rows<p4d>(A, R, first, count, MAXA, n0, n1, K0, K1);
}

__attribute__((target("avx2"))) void back_avx2(const double* A, double* const* R, int first, int count, const int* MAXA,
                                               int hi, int lo, int kfrom, int kto)
{
    back_body<v4d>(A, R, first, count, MAXA, hi, lo, kfrom, kto);
}

void back_portable(const double* A, double* const* R, int first, int count, const int* MAXA, int hi, int lo, int kfrom,
                   int kto)
{
    back_body<p4d>(A, R, first, count, MAXA, hi, lo, kfrom, kto);
}

// Rows j = j0, j0 + step, ... of the packed triangle. With other threads on the rows between, the sums go to
// a copy of the thread's own: rows of P next to one another share cache lines, and every term would pass the
// line from one thread to the other.
template <typename W, typename T>
KY_KERNEL void project_body(T* const* R, T* const* Tm, T* P, int NN, int NC, int j0, int step)
{
    std::vector<T> own(step > 1 ? static_cast<std::size_t>(NC) * (NC + 1) / 2 + 1 : 0);
    T* sums = step > 1 ? own.data() : P;
    for (int j = j0; j <= NC; j += step)
        std::fill(sums + packed_diagonal(j, NC), sums + packed_diagonal(j, NC) + NC - j + 1, T(0));
    for (int k = 1; k <= NN; ++k) {
        const T* r = R[k];
        const T* t = Tm[k];
        for (int j = j0; j <= NC; j += step)
            accumulate<W>(sums + packed_diagonal(j, NC), r + j, t[j], NC - j + 1);
    }
    if (step > 1)
        for (int j = j0; j <= NC; j += step)
            std::copy(sums + packed_diagonal(j, NC), sums + packed_diagonal(j, NC) + NC - j + 1,
                      P + packed_diagonal(j, NC));
}

// Rows i0..i1 - 1.
template <typename W, typename T>
KY_KERNEL void times_matrix_body(T** R, T* const* VEC, T* work, int i0, int i1, int NC)
{
    for (int i = i0; i < i1; ++i) {
        T* r = R[i];
        std::copy(r + 1, r + 1 + NC, work + 1);
        std::fill(r + 1, r + 1 + NC, T(0));
        for (int l = 1; l <= NC; ++l)
            accumulate<W>(r + 1, VEC[l] + 1, work[l], NC);
    }
}

__attribute__((target("avx2"))) void project_avx2(double* const* R, double* const* Tm, double* P, int NN, int NC,
                                                  int j0, int step)
{
    project_body<v4d>(R, Tm, P, NN, NC, j0, step);
}
void project_portable(double* const* R, double* const* Tm, double* P, int NN, int NC, int j0, int step)
{
    project_body<p4d>(R, Tm, P, NN, NC, j0, step);
}
__attribute__((target("avx2"))) void times_matrix_avx2(double** R, double* const* VEC, double* work, int i0, int i1,
                                                       int NC)
{
    times_matrix_body<v4d>(R, VEC, work, i0, i1, NC);
}
void times_matrix_portable(double** R, double* const* VEC, double* work, int i0, int i1, int NC)
{
    times_matrix_body<p4d>(R, VEC, work, i0, i1, NC);
}

template <typename T> void decomp_reference(kyRunControl* model, T* A, const int* MAXA, int NN, int ISH)
{
    if (NN > 1 && model)
        model->list_msg("FACTORIZATION OF STIFFNESS MATRIX", "...");
    kySkylineReference::Decomp(A, MAXA, NN, ISH);
}

} // namespace

void Decomp(kyRunControl* model, double* A, const int* MAXA, int NN, int ISH)
{
    if (reference())
        return decomp_reference(model, A, MAXA, NN, ISH);
    decomp_lanes(model, A, MAXA, NN, ISH, NN > 1 ? factor_parts(MAXA, NN, 1.0) : 1, ActiveIsa() == Isa::avx2);
}

void Decomp(kyRunControl* model, double128* A, const int* MAXA, int NN, int ISH)
{
    if (reference())
        return decomp_reference(model, A, MAXA, NN, ISH);
    if (const int parts = NN > 1 ? factor_parts(MAXA, NN, 40.0) : 1; parts > 1)
        return decomp_shared(model, A, MAXA, NN, ISH, parts,
                             use_bmi() ? Steps<double128>{decomp_block_words, decomp_column_words}
                                       : Steps<double128>{decomp_block_plain, decomp_column_plain});
    if (use_bmi())
        decomp_words(model, A, MAXA, NN, ISH);
    else
        decomp_body<4, p4d>(model, A, MAXA, NN, ISH);
}

void ReduceBackMany(const double* A, double** R, int first, int count, const int* MAXA, int NN)
{
    if (reference())
        return reduce_back_reference(A, R, first, count, MAXA, NN);
    const bool avx2 = ActiveIsa() == Isa::avx2;
    const auto rows = avx2 ? reduce_rows_avx2 : reduce_rows_portable;
    const double terms = MAXA[NN + 1] - 1;
    // Each row takes its terms off in ascending rows whichever thread reduces it, so a block of rows is reduced by
    // the rows already final while the rows between are still being reduced elsewhere, with the same bits.
    const int reducing = NN > 1 ? threads_for(terms * count, NN / kReduceRows) : 1;
    if (reducing <= 1)
        rows(A, R, first, count, MAXA, 1, NN + 1, 1, NN + 1);
    else
        eliminate_shared(
            nullptr, NN, 1, reducing, kReduceRows,
            [&](int c0, int nb, int rowEnd, int rowBegin) {
                rows(A, R, first, count, MAXA, c0, c0 + nb, rowBegin, rowEnd);
            },
            [&](int c0, int nb) { rows(A, R, first, count, MAXA, c0, c0 + nb, c0, c0 + nb); });
    run_parts(reducing, [&](int p) {
        for (int n = 1 + NN * p / reducing; n < 1 + NN * (p + 1) / reducing; ++n) {
            const double d = A[MAXA[n]];
            double* rn = R[n] + first;
            for (int c = 0; c < count; ++c)
                rn[c] /= d;
        }
    });
    if (NN < 2)
        return;
    // The back-substitution's updates of a row are free of the other rows, and all threads share its rows.
    const int sharing = threads_for(terms * count, NN / kChunk);
    const auto back = avx2 ? back_avx2 : back_portable;
    if (sharing <= 1)
        back(A, R, first, count, MAXA, NN, 2, 1, NN);
    else
        back_shared(NN, MAXA, sharing,
                    [&](int hi, int lo, int kfrom, int kto) { back(A, R, first, count, MAXA, hi, lo, kfrom, kto); });
}

void ProjectMany(double* const* R, double* const* T, double* P, int NN, int NC)
{
    if (reference())
        return kySkylineReference::Project(R, T, P, NN, NC);
    const bool avx2 = ActiveIsa() == Isa::avx2;
    // NC^2 / 2 terms a row, each a multiply and an add as the reduction counts them.
    const int parts = threads_for(1.0 * NN * NC * NC, NC / 4);
    const auto rows = avx2 ? project_avx2 : project_portable;
    run_parts(parts, [&](int p) { rows(R, T, P, NN, NC, 1 + p, parts); });
}

void TimesMatrix(double** R, double* const* VEC, double* work, int NN, int NC)
{
    if (reference())
        return kySkylineReference::TimesMatrix(R, VEC, NN, NC);
    const bool avx2 = ActiveIsa() == Isa::avx2;
    const int parts = threads_for(1.0 * NN * NC * NC, NN / 64);
    times_matrix_shared(R, VEC, work, NN, NC, parts, avx2 ? times_matrix_avx2 : times_matrix_portable);
}

} // namespace kySkylineKernels
