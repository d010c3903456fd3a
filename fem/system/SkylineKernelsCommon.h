// The pieces the skyline kernels' files share: the thread choice, the vector lanes, the dot products of both
// factorizations and their column reductions, the shared elimination. Only those files include it; each
// compiles its own copies of the inline kernels.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include <immintrin.h>

#include "fem/system/SkylineKernels.h"
#include "fem/system/SkylineReference.h"
#include "fem/system/kyRunControl.h"
#include "qfloat128/double128Exact.h"
#include "qfloat128/double128Sum.h"
#include "tools/kvsParallel.h"

namespace kySkylineKernels {

// Independent pieces of work (columns of R, groups of load vectors) on threads of their own. Each piece's
// arithmetic is what it is on one thread, so the results do not depend on the count.
int& thread_limit(); // 0: every processor
// Tests fix the thread count of every shared kernel; 0 lets the sizes decide.
int& forced_threads();
// Benchmarks time the plain loops of SkylineReference.h through the same entry points.
bool& reference();
// The processor has BMI2 and LZCNT and the 64-bit kernels run in AVX2.
bool use_bmi();

namespace {

namespace ex = kvsDouble128NS::exact;
using std::ptrdiff_t;

inline int processors()
{
    const unsigned hw = std::thread::hardware_concurrency();
    const int all = static_cast<int>(hw ? hw : 1);
    return thread_limit() > 0 ? std::min(all, thread_limit()) : all;
}

inline int threads_for(double operations, int pieces, int most = 8)
{
    if (forced_threads() > 0)
        return std::max(1, std::min(pieces, forced_threads()));
    if (operations < 4e6 || pieces < 2)
        return 1;
    return std::max(1, std::min({pieces, processors(), most}));
}

// The parts on the program's threads at the same time, part 0 on this one.
template <typename F> void run_parts(int parts, const F& f)
{
    RunTogether(parts, [&f](int p) { f(p); });
}

// Splits [0, count) into `parts` ranges whose sizes are multiples of four but the last.
inline void part_range(int count, int parts, int p, int& from, int& to)
{
    const int groups = (count + 3) / 4;
    from = std::min(count, 4 * (groups * p / parts));
    to = std::min(count, 4 * (groups * (p + 1) / parts));
}

#define KY_KERNEL inline __attribute__((always_inline))

// The vector helpers are always inlined, so the calling convention of a 32-byte vector never applies.
#pragma GCC diagnostic ignored "-Wpsabi"

// Four doubles; each lane rounds as a scalar operation does, so lane k is the reference's partial sum k.
// The AVX2 kernels hold them in one register, the portable ones in two.
typedef double v4d __attribute__((vector_size(32)));
typedef double v2d __attribute__((vector_size(16)));
struct p4d {
    v2d lo, hi;
};

KY_KERNEL p4d operator*(p4d a, p4d b)
{
    return p4d{a.lo * b.lo, a.hi * b.hi};
}
KY_KERNEL p4d operator+(p4d a, p4d b)
{
    return p4d{a.lo + b.lo, a.hi + b.hi};
}
KY_KERNEL p4d operator-(p4d a, p4d b)
{
    return p4d{a.lo - b.lo, a.hi - b.hi};
}
KY_KERNEL p4d& operator+=(p4d& a, p4d b)
{
    a.lo += b.lo;
    a.hi += b.hi;
    return a;
}

template <typename W> KY_KERNEL W load4(const double* p)
{
    W v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename W> KY_KERNEL void store4(double* p, W v)
{
    std::memcpy(p, &v, sizeof v);
}
template <> KY_KERNEL p4d load4<p4d>(const double* p)
{
    v2d lo, hi;
    std::memcpy(&lo, p, sizeof lo);
    std::memcpy(&hi, p + 2, sizeof hi);
    return p4d{lo, hi};
}
template <> KY_KERNEL void store4<p4d>(double* p, p4d v)
{
    std::memcpy(p, &v.lo, sizeof v.lo);
    std::memcpy(p + 2, &v.hi, sizeof v.hi);
}

template <typename W> KY_KERNEL W splat4(double a)
{
    const double x[4] = {a, a, a, a};
    return load4<W>(x);
}
template <typename W> KY_KERNEL double lane(W v, int k)
{
    double x[4];
    store4(x, v);
    return x[k];
}

// ---- binary128 steps on double128 storage

KY_KERNEL ex::Bits b(const double128& x)
{
    return ex::bits(x);
}

KY_KERNEL void sub_in(double& x, double y)
{
    x -= y;
}
KY_KERNEL void sub_in(double128& x, const double128& y)
{
    x = ex::value(ex::sub(b(x), b(y)));
}

// ---- the static 64-bit dot product: four partial sums, the tail into the first, (s0 + s2) + (s1 + s3)

template <typename W> KY_KERNEL double finish4(W s, const double* a, const double* c, ptrdiff_t j, ptrdiff_t len)
{
    double s0 = lane(s, 0);
    for (; j < len; ++j)
        s0 += a[j] * c[j];
    return (s0 + lane(s, 2)) + (lane(s, 1) + lane(s, 3));
}

template <typename W> KY_KERNEL double static_dot(const double* a, const double* c, ptrdiff_t len)
{
    W s = splat4<W>(0.0);
    ptrdiff_t j = 0;
    for (; j + 4 <= len; j += 4)
        s += load4<W>(a + j) * load4<W>(c + j);
    return finish4(s, a, c, j, len);
}

// B columns against one earlier column a: the common stretch loads a once for all of them.
template <typename W, int B>
KY_KERNEL void static_dots(const double* a, const double* const* c, const ptrdiff_t* len, double* out)
{
    ptrdiff_t common = len[0];
    for (int k = 1; k < B; ++k)
        common = std::min(common, len[k]);
    common &= ~static_cast<ptrdiff_t>(3);
    W s[B];
    for (int k = 0; k < B; ++k)
        s[k] = splat4<W>(0.0);
    for (ptrdiff_t j = 0; j < common; j += 4) {
        const W x = load4<W>(a + j);
        for (int k = 0; k < B; ++k)
            s[k] += x * load4<W>(c[k] + j);
    }
    for (int k = 0; k < B; ++k) {
        W t = s[k];
        ptrdiff_t j = common;
        for (; j + 4 <= len[k]; j += 4)
            t += load4<W>(a + j) * load4<W>(c[k] + j);
        out[k] = finish4(t, a, c[k], j, len[k]);
    }
}

// ---- sequential dot products: the eigen solver's 64-bit one and every 128-bit one

KY_KERNEL double seq_dot(const double* a, const double* c, ptrdiff_t len)
{
    double s = 0.0;
    for (ptrdiff_t j = 0; j < len; ++j)
        s += a[j] * c[j];
    return s;
}

template <int B> KY_KERNEL void seq_dots(const double* a, const double* const* c, const ptrdiff_t* len, double* out)
{
    ptrdiff_t common = len[0];
    for (int k = 1; k < B; ++k)
        common = std::min(common, len[k]);
    double s[B];
    for (int k = 0; k < B; ++k)
        s[k] = 0.0;
    for (ptrdiff_t j = 0; j < common; ++j) {
        const double x = a[j];
        for (int k = 0; k < B; ++k)
            s[k] += x * c[k][j];
    }
    for (int k = 0; k < B; ++k) {
        double t = s[k];
        for (ptrdiff_t j = common; j < len[k]; ++j)
            t += a[j] * c[k][j];
        out[k] = t;
    }
}

// B sums of products of a with c[k], terms from..to-1, continued from s[k]. The unpacked sums take every term
// they can; a term they decline goes through the generic step, and while some sum is not one they take (zero
// at the start, say) every sum goes through the generic steps.
template <int B>
KY_KERNEL void seq_sums(ex::Bits* s, const double128* a, const double128* const* c, ptrdiff_t from, ptrdiff_t to)
{
    ptrdiff_t j = from;
    while (j < to) {
        ex::Sum f[B];
        bool fast = true;
        for (int k = 0; k < B; ++k)
            fast &= ex::to_sum(s[k], f[k]);
        if (!fast) {
            const ex::Bits x = b(a[j]);
            for (int k = 0; k < B; ++k)
                s[k] = ex::add_product(s[k], x, b(c[k][j]));
            ++j;
            continue;
        }
        unsigned generic = 0;
        for (; j < to && generic == 0; ++j) {
            const ex::Bits xb = ex::load(a + j);
            const ex::Factor x = ex::factor(xb);
            for (int k = 0; k < B; ++k) {
                const ex::Bits y = ex::load(c[k] + j);
                if (!ex::add_product(f[k], x, y) && !ex::add_product_generic(f[k], xb, y, s[k]))
                    generic |= 1u << k;
            }
        }
        for (int k = 0; k < B; ++k)
            if (!(generic & (1u << k)))
                s[k] = ex::from_sum(f[k]);
    }
}

KY_KERNEL double128 seq_dot(const double128* a, const double128* c, ptrdiff_t len)
{
    ex::Bits s{0, 0};
    seq_sums<1>(&s, a, &c, 0, len);
    return ex::value(s);
}

template <int B>
KY_KERNEL void seq_dots(const double128* a, const double128* const* c, const ptrdiff_t* len, double128* out)
{
    ptrdiff_t common = len[0];
    for (int k = 1; k < B; ++k)
        common = std::min(common, len[k]);
    ex::Bits s[B];
    for (int k = 0; k < B; ++k)
        s[k] = ex::Bits{0, 0};
    seq_sums<B>(s, a, c, 0, common);
    for (int k = 0; k < B; ++k) {
        seq_sums<1>(&s[k], a, &c[k], common, len[k]);
        out[k] = ex::value(s[k]);
    }
}

// The dot product of a factorization kind: the static one sums in four parts in 64 bits.
enum class Kind { statics, decomp };

template <Kind kind, typename W, typename T> KY_KERNEL T dot(const T* a, const T* c, ptrdiff_t len)
{
    if constexpr (kind == Kind::statics && sizeof(T) == sizeof(double))
        return static_dot<W>(a, c, len);
    else
        return seq_dot(a, c, len);
}

template <Kind kind, int B, typename W, typename T>
KY_KERNEL void dots(const T* a, const T* const* c, const ptrdiff_t* len, T* out)
{
    if constexpr (kind == Kind::statics && sizeof(T) == sizeof(double))
        static_dots<W, B>(a, c, len, out);
    else
        seq_dots<B>(a, c, len, out);
}

inline int top_of(const int* maxa, int c)
{
    return c - (maxa[c + 1] - maxa[c] - 1);
}

// The dot products of a with the cnt columns c[k], G columns to each pass over a while they last.
template <Kind kind, int G, typename W, typename T>
KY_KERNEL void dots_of(const T* a, const T* const* c, const ptrdiff_t* len, T* out, int cnt)
{
    int k = 0;
    for (; k + G <= cnt; k += G)
        dots<kind, G, W>(a, c + k, len + k, out + k);
    if constexpr (G > 4)
        if (k + 4 <= cnt) {
            dots<kind, 4, W>(a, c + k, len + k, out + k);
            k += 4;
        }
    for (; k < cnt; ++k)
        out[k] = dot<kind, W>(a, c[k], len[k]);
}

// The columns of top[] and col[] (nb of them) that row r, whose column starts at topr, reaches: where each one's
// dot product with the row starts and how long it is.
template <int B, typename T>
KY_KERNEL int columns_under_row(int r, int topr, int nb, const int* top, T* const* col, const T** c, ptrdiff_t* len,
                                int* which)
{
    int cnt = 0;
    for (int k = 0; k < nb; ++k) {
        if (r <= top[k])
            continue;
        const ptrdiff_t l = r - std::max(top[k], topr);
        if (l <= 0)
            continue;
        c[cnt] = col[k] - r + 1;
        len[cnt] = l;
        which[cnt] = k;
        ++cnt;
    }
    return cnt;
}

// The off-diagonal reduction of columns i0..i0+nb-1 (nb <= B) by the rows from rowBegin up to rowEnd (at most
// i0), which are final; the rows before rowBegin are done. Each column's rows still go in ascending order, so
// every term sees the values it sees column by column. The rows come from K and the columns are worked in C, each
// term O's own less its dot product: C and O are K itself, or C a copy of K's columns whose originals O keeps, so
// that a piece done twice writes the same values again.
template <Kind kind, int B, typename W, int G, typename T>
KY_KERNEL void reduce_rows_into(const T* K, T* C, const T* O, const int* maxa, int i0, int nb, int rowEnd, int rowBegin)
{
    int top[B];
    T* col[B];
    const T* own[B];
    int rmin = i0;
    for (int k = 0; k < nb; ++k) {
        const int i = i0 + k;
        top[k] = top_of(maxa, i);
        col[k] = C + maxa[i] + i;
        own[k] = O + maxa[i] + i;
        rmin = std::min(rmin, top[k]);
    }
    for (int r = std::max(rmin + 1, rowBegin); r < rowEnd; ++r) {
        const int topr = top_of(maxa, r);
        const T* a = K + maxa[r] + 1;
        const T* c[B];
        ptrdiff_t len[B];
        int which[B];
        const int cnt = columns_under_row<B>(r, topr, nb, top, col, c, len, which);
        T out[B];
        dots_of<kind, G, W>(a, c, len, out, cnt);
        for (int k = 0; k < cnt; ++k) {
            T term = own[which[k]][-r];
            sub_in(term, out[k]);
            col[which[k]][-r] = term;
        }
    }
}

template <Kind kind, int B, typename W, int G = B, typename T>
KY_KERNEL void reduce_by_final_rows(T* K, const int* maxa, int i0, int nb, int rowEnd, int rowBegin = 0)
{
    reduce_rows_into<kind, B, W, G>(K, K, K, maxa, i0, nb, rowEnd, rowBegin);
}

// Rows from `from` to i - 1 of column i, one by one.
template <Kind kind, typename W, typename T> KY_KERNEL void reduce_column(T* K, const int* maxa, int i, int from)
{
    const int top = top_of(maxa, i);
    T* col = K + maxa[i] + i;
    for (int r = std::max(from, top + 1); r <= i - 1; ++r) {
        const int topr = top_of(maxa, r);
        const ptrdiff_t len = r - std::max(top, topr);
        if (len > 0)
            sub_in(col[-r], dot<kind, W>(K + maxa[r] + 1, col - r + 1, len));
    }
}

inline void show_progress(kyRunControl* model, int percent)
{
    if (model)
        model->progress(percent);
}

// Escape polled before each of the columns from..to-1 of n, and the percentage shown when it changes.
inline void poll_columns(kyRunControl* model, int from, int to, int n, int& shown)
{
    if (!model)
        return;
    for (int i = from; i < to; ++i) {
        model->peek_msg();
        const int percent = static_cast<int>(100LL * i / n);
        if (percent != shown) {
            shown = percent;
            show_progress(model, percent);
        }
    }
}

// R = R VEC on rows i0..i1-1 of each range, work of NC + 1 terms: the caller's for the first range.
template <typename T, typename Rows>
void times_matrix_shared(T** R, T* const* VEC, T* work, int NN, int NC, int parts, const Rows& rows)
{
    run_parts(parts, [&](int p) {
        std::vector<T> own(static_cast<std::size_t>(NC) + 1);
        T* w = p == 0 ? work : own.data();
        const int i0 = 1 + NN * p / parts, i1 = 1 + NN * (p + 1) / parts;
        rows(R, VEC, w, i0, i1, NC);
    });
}

inline bool positive(double d)
{
    return d > 0.0;
}
inline bool positive(const double128& d)
{
    return d > 0;
}

// The 128-bit factorization's pieces, compiled for the processor's word instructions (BMI2's shifts and
// multiply by any register, LZCNT) and without them; the same arithmetic either way.
#define KY_WORDS __attribute__((target("bmi,bmi2,lzcnt")))

// A thread of a shared kernel waiting for `word` to change from `seen`: it pauses, then yields, and after half a
// millisecond sleeps until the word changes. On a machine busy with other work, threads that only yield keep the
// processors from the one they wait for; a short wait still costs no waking.
struct Waiting {
    int spins = 0;
    std::chrono::steady_clock::time_point since;
    template <typename T> void on(const std::atomic<T>& word, T seen)
    {
        if (spins < 2048) {
            ++spins;
            _mm_pause();
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (spins++ == 2048)
            since = now;
        if (now - since < std::chrono::microseconds(500))
            std::this_thread::yield();
        else
            word.wait(seen, std::memory_order_acquire);
    }
};

// One thread's pieces of the shared factorization: a block of columns reduced by the final rows from rowBegin
// to rowEnd, and one column by the rows from `from` on.
template <typename T> struct Steps {
    void (*block)(T* K, const int* maxa, int c0, int nb, int rowEnd, int rowBegin);
    void (*column)(T* K, const int* maxa, int i, int from);
};

// The elimination on `parts` threads, blocks of B columns from `first` on, each taken by the first thread free:
// a thread the system holds back then delays only the block it has, not every parts-th one. A thread
// reduces its block by each row as soon as that row is final, then by the block's own rows and takes the block's
// pivots one column after another as alone (finish), and makes the block final for the threads behind it: no
// thread waits for more than the rows its block needs. Each term is the dot product it is on one thread, so the
// factors are the same bits. Only the calling thread polls Escape and shows the percentage; an exception of a
// pivot or Escape stops every thread and is raised again by the caller, and the equation named is the first
// one in order: every block before the failing one is final, so no other thread fails at an earlier equation.
template <typename Block, typename Finish>
void eliminate_shared(kyRunControl* model, int n, int first, int parts, int B, const Block& block, const Finish& finish)
{
    std::atomic<int> final{first}; // the columns before it are final
    std::atomic<int> next{first};  // the first block no thread has taken
    std::atomic<bool> stop{false};
    std::atomic<unsigned> changes{0}; // counts the changes of `final` and `stop`, for the threads asleep
    auto changed = [&changes] {
        changes.fetch_add(1, std::memory_order_release);
        changes.notify_all();
    };
    std::mutex failing;
    std::exception_ptr failure;
    int shown = -1;
    run_parts(parts, [&](int p) {
        try {
            for (int c0 = next.fetch_add(B); c0 <= n && !stop.load(std::memory_order_relaxed); c0 = next.fetch_add(B)) {
                const int nb = std::min(B, n - c0 + 1);
                if (p == 0)
                    poll_columns(model, c0, c0 + 1, n, shown);
                Waiting waiting;
                for (int done = 0;;) {
                    const unsigned seen = changes.load(std::memory_order_acquire);
                    const int f = final.load(std::memory_order_acquire);
                    if (f > done) {
                        block(c0, nb, std::min(f, c0), done);
                        done = f;
                        waiting = Waiting();
                    }
                    if (done >= c0 || stop.load(std::memory_order_relaxed))
                        break;
                    waiting.on(changes, seen);
                }
                if (stop.load(std::memory_order_relaxed))
                    break;
                finish(c0, nb);
                final.store(c0 + nb, std::memory_order_release);
                changed();
            }
        } catch (...) {
            {
                const std::lock_guard lock(failing);
                if (!failure)
                    failure = std::current_exception();
            }
            stop.store(true);
            changed();
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}

constexpr int kChunk = 48; // rows a thread takes at a time in the shared back-substitution

// The back-substitution of a skyline factor's columns n..2 on `parts` threads, without barriers: apply(hi, lo,
// kfrom, kto) updates rows kfrom..kto by columns hi down to lo. Rows go in chunks of kChunk from the last, each
// to the first free thread in turn. A thread applies to its chunk every column above it once that column's
// value is final, in descending order, then the chunk's own columns one by one; after each, the row just below
// it is final and becomes the lowest final row, which the threads below wait for. Each row is written by its
// own thread only and still takes its columns in descending order.
template <typename Apply> void back_shared(int n, const int* maxa, int parts, const Apply& apply)
{
    if (n < 2)
        return;
    // reach[r]: the last column that reaches row r or a row above it.
    std::vector<int> reach(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 2; i <= n; ++i) {
        int& r = reach[static_cast<std::size_t>(top_of(maxa, i))];
        r = std::max(r, i);
    }
    for (int r = 2; r <= n; ++r)
        reach[static_cast<std::size_t>(r)] =
            std::max(reach[static_cast<std::size_t>(r)], reach[static_cast<std::size_t>(r) - 1]);
    std::atomic<int> lowest{n}; // rows lowest..n are final
    auto wait_for = [&lowest](int row) {
        for (Waiting waiting;;) {
            const int f = lowest.load(std::memory_order_acquire);
            if (f <= row)
                return;
            waiting.on(lowest, f);
        }
    };
    auto make_final = [&lowest](int row) {
        lowest.store(row, std::memory_order_release);
        lowest.notify_all();
    };
    const int chunks = (n - 1 + kChunk - 1) / kChunk; // rows 1..n-1
    std::atomic<int> next{0};                         // the first chunk no thread has taken
    run_parts(parts, [&](int) {
        for (int j = next.fetch_add(1); j < chunks; j = next.fetch_add(1)) {
            const int r1 = n - 1 - j * kChunk, r0 = std::max(1, r1 - kChunk + 1);
            // The columns above the chunk, in runs of those already final.
            for (int i = std::min(reach[static_cast<std::size_t>(r1)], n); i > r1;) {
                int f = lowest.load(std::memory_order_acquire);
                if (f > i) {
                    wait_for(i);
                    f = lowest.load(std::memory_order_acquire);
                }
                const int lo = std::max(f, r1 + 1);
                apply(i, lo, r0, r1);
                i = lo - 1;
            }
            // Rows above r1 + 1 final, and row r1 now too (a chunk no column above reaches waits here).
            wait_for(r1 + 1);
            make_final(r1);
            for (int c = r1; c > r0; --c) {
                apply(c, c, r0, c - 1);
                make_final(c - 1);
            }
        }
    });
}

// Threads for a factorization of this profile: the work is the sum of the squared column heights, weighted
// by the cost of one multiply-add.
inline int factor_parts(const int* maxa, int n, double weight)
{
    if (forced_threads() > 0)
        return forced_threads();
    double work = 0.0;
    for (int c = 1; c <= n; ++c)
        work += static_cast<double>(maxa[c + 1] - maxa[c] - 1) * (maxa[c + 1] - maxa[c] - 1);
    return threads_for(weight * work, n / 64, 8);
}

// Packed position of (j, j) in an upper triangle of order n stored row by row, one-based.
inline int packed_diagonal(int j, int n)
{
    return (j - 1) * n - (j - 1) * (j - 2) / 2 + 1;
}

// Columns first..first+count-1 of a row-major R (rows 1..NN) in a block of one thread's own: threads on
// neighbouring columns of R itself write the same cache lines at every row, and slow one another down more
// than their work gains.
template <typename T> struct OwnColumns {
    std::vector<T> values;
    std::vector<T*> rows;
    int width;
    // width: count, or more for rows of whole vectors (the extra columns zero, and their results dropped).
    OwnColumns(T* const* R, int NN, int first, int count, int wide)
        : values(static_cast<std::size_t>(NN + 1) * static_cast<std::size_t>(wide) + 8),
          rows(static_cast<std::size_t>(NN) + 1, nullptr), width(wide)
    {
        // Rows on 32-byte boundaries: no vector of a row then crosses a cache line.
        T* base = values.data();
        while (reinterpret_cast<std::uintptr_t>(base) % 32 != 0)
            ++base;
        for (int k = 1; k <= NN; ++k) {
            T* row = base + static_cast<std::size_t>(k) * static_cast<std::size_t>(wide);
            rows[static_cast<std::size_t>(k)] = row;
            std::copy(R[k] + first, R[k] + first + count, row);
        }
    }
    void put_back(T* const* R, int NN, int first, int count) const
    {
        for (int k = 1; k <= NN; ++k)
            std::copy(rows[static_cast<std::size_t>(k)], rows[static_cast<std::size_t>(k)] + count, R[k] + first);
    }
};

// The eigen solver's columns one at a time through the plain loop.
template <typename T> void reduce_back_reference(const T* A, T** R, int first, int count, const int* MAXA, int NN)
{
    std::vector<T> v(static_cast<std::size_t>(NN) + 1);
    for (int c = first; c < first + count; ++c) {
        for (int k = 1; k <= NN; ++k)
            v[static_cast<std::size_t>(k)] = R[k][c];
        kySkylineReference::ReduceBack(A, v.data(), MAXA, NN);
        for (int k = 1; k <= NN; ++k)
            R[k][c] = v[static_cast<std::size_t>(k)];
    }
}

} // namespace

} // namespace kySkylineKernels
