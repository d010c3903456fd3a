#include "fem/system/SkylineKernels.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include <cpuid.h>
#include <immintrin.h>

#include "fem/system/SkylineReference.h"
#include "fem/system/kyRunControl.h"
#include "qfloat128/double128Exact.h"
#include "qfloat128/double128Lanes.h"
#include "qfloat128/double128Sum.h"
#include "qfloat128/double128Unpacked.h"
#include "tools/kvsHost.h"
#include "tools/kvsParallel.h"
#include "tools/kyException.h"

namespace kySkylineKernels {

namespace {

namespace ex = kvsDouble128NS::exact;
using std::ptrdiff_t;

// Independent pieces of work (columns of R, groups of load vectors) on threads of their own. Each piece's
// arithmetic is what it is on one thread, so the results do not depend on the count.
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

int processors()
{
    const unsigned hw = std::thread::hardware_concurrency();
    const int all = static_cast<int>(hw ? hw : 1);
    return thread_limit() > 0 ? std::min(all, thread_limit()) : all;
}

int threads_for(double operations, int pieces, int most = 8)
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

// The off-diagonal reduction of columns i0..i0+nb-1 (nb <= B) by the rows from rowBegin up to rowEnd (at most
// i0), which are final; the rows before rowBegin are done. Each column's rows still go in ascending order, so
// every term sees the values it sees column by column.
template <Kind kind, int B, typename W, typename T>
KY_KERNEL void reduce_by_final_rows(T* K, const int* maxa, int i0, int nb, int rowEnd, int rowBegin = 0)
{
    int top[B];
    T* col[B];
    int rmin = i0;
    for (int k = 0; k < nb; ++k) {
        const int i = i0 + k;
        top[k] = top_of(maxa, i);
        col[k] = K + maxa[i] + i;
        rmin = std::min(rmin, top[k]);
    }
    for (int r = std::max(rmin + 1, rowBegin); r < rowEnd; ++r) {
        const int topr = top_of(maxa, r);
        const T* a = K + maxa[r] + 1;
        const T* c[B];
        ptrdiff_t len[B];
        int which[B];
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
        if (cnt == B) {
            T out[B];
            dots<kind, B, W>(a, c, len, out);
            for (int k = 0; k < B; ++k)
                sub_in(col[which[k]][-r], out[k]);
        } else {
            for (int k = 0; k < cnt; ++k)
                sub_in(col[which[k]][-r], dot<kind, W>(a, c[k], len[k]));
        }
    }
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

void show_progress(kyRunControl* model, int percent)
{
    if (model)
        model->progress(percent);
}

inline bool positive(double d)
{
    return d > 0.0;
}
inline bool positive(const double128& d)
{
    return d > 0;
}

// The static factorization's diagonal step: t = K(r, i) / D(r), D(i) -= t K(r, i), K(r, i) = t.
KY_KERNEL double static_pivot(double* K, const int* maxa, int i)
{
    const int top = top_of(maxa, i);
    double* col = K + maxa[i] + i;
    double d = K[maxa[i]];
    for (int r = top; r <= i - 1; ++r) {
        const double g = col[-r];
        const double t = g / K[maxa[r]];
        d -= t * g;
        col[-r] = t;
    }
    return K[maxa[i]] = d;
}

KY_KERNEL double128 static_pivot(double128* K, const int* maxa, int i)
{
    const int top = top_of(maxa, i);
    double128* col = K + maxa[i] + i;
    ex::Cell d = ex::cell(b(K[maxa[i]]));
    for (int r = top; r <= i - 1; ++r) {
        const double128 g = col[-r];
        const double128 t = g / K[maxa[r]];
        const ex::Bits tb = b(t);
        ex::sub_product(d, ex::factor(tb), tb, b(g));
        col[-r] = t;
    }
    return K[maxa[i]] = ex::value(ex::bits(d));
}

template <int B, typename W, typename T>
KY_KERNEL int factorize_body(kyRunControl* model, T* K, const int* maxa, int n, bool tolerate)
{
    int result = 1;
    // A zero or negative first pivot is a mechanism as much as any later one.
    if (n >= 1 && !positive(K[maxa[1]])) {
        if (!tolerate)
            throw 1;
        result = 0;
    }
    int shown = -1;
    for (int i0 = 2; i0 <= n; i0 += B) {
        const int nb = std::min(B, n - i0 + 1);
        if (model)
            for (int i = i0; i < i0 + nb; ++i) {
                model->peek_msg();
                const int p = static_cast<int>(100LL * i / n);
                if (p != shown) {
                    shown = p;
                    show_progress(model, p);
                }
            }
        reduce_by_final_rows<Kind::statics, B, W>(K, maxa, i0, nb, i0);
        for (int i = i0; i < i0 + nb; ++i) {
            reduce_column<Kind::statics, W>(K, maxa, i, i0);
            // Not above zero, NaN included: a mechanism or a loss of every digit.
            if (!positive(static_pivot(K, maxa, i))) {
                if (!tolerate)
                    throw i;
                result = 0;
            }
        }
    }
    return result;
}

__attribute__((target("avx2"))) int factorize_avx2(kyRunControl* model, double* K, const int* maxa, int n,
                                                   bool tolerate)
{
    return factorize_body<8, v4d>(model, K, maxa, n, tolerate);
}

int factorize_portable(kyRunControl* model, double* K, const int* maxa, int n, bool tolerate)
{
    return factorize_body<4, p4d>(model, K, maxa, n, tolerate);
}

// The 128-bit factorization's pieces, compiled for the processor's word instructions (BMI2's shifts and
// multiply by any register, LZCNT) and without them; the same arithmetic either way.
#define KY_WORDS __attribute__((target("bmi,bmi2,lzcnt")))

bool use_bmi();

KY_WORDS int factorize_words(kyRunControl* model, double128* K, const int* maxa, int n, bool tolerate)
{
    return factorize_body<4, p4d>(model, K, maxa, n, tolerate);
}

// One thread's pieces of the shared factorization: a block of columns reduced by the final rows from rowBegin
// to rowEnd, and one column by the rows from `from` on.
template <typename T> struct Steps {
    void (*block)(T* K, const int* maxa, int c0, int nb, int rowEnd, int rowBegin);
    void (*column)(T* K, const int* maxa, int i, int from);
};

KY_WORDS void block_words(double128* K, const int* maxa, int c0, int nb, int rowEnd, int rowBegin)
{
    reduce_by_final_rows<Kind::statics, 4, p4d>(K, maxa, c0, nb, rowEnd, rowBegin);
}
KY_WORDS void column_words(double128* K, const int* maxa, int i, int from)
{
    reduce_column<Kind::statics, p4d>(K, maxa, i, from);
}
void block_plain(double128* K, const int* maxa, int c0, int nb, int rowEnd, int rowBegin)
{
    reduce_by_final_rows<Kind::statics, 4, p4d>(K, maxa, c0, nb, rowEnd, rowBegin);
}
void column_plain(double128* K, const int* maxa, int i, int from)
{
    reduce_column<Kind::statics, p4d>(K, maxa, i, from);
}
__attribute__((target("avx2"))) void block_avx2(double* K, const int* maxa, int c0, int nb, int rowEnd, int rowBegin)
{
    reduce_by_final_rows<Kind::statics, 8, v4d>(K, maxa, c0, nb, rowEnd, rowBegin);
}
__attribute__((target("avx2"))) void column_avx2(double* K, const int* maxa, int i, int from)
{
    reduce_column<Kind::statics, v4d>(K, maxa, i, from);
}
void block_portable(double* K, const int* maxa, int c0, int nb, int rowEnd, int rowBegin)
{
    reduce_by_final_rows<Kind::statics, 4, p4d>(K, maxa, c0, nb, rowEnd, rowBegin);
}
void column_portable(double* K, const int* maxa, int i, int from)
{
    reduce_column<Kind::statics, p4d>(K, maxa, i, from);
}

// The elimination on `parts` threads, blocks of B columns from `first` on dealt to the threads in turn. A thread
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
    std::atomic<bool> stop{false};
    std::mutex failing;
    std::exception_ptr failure;
    int shown = -1;
    run_parts(parts, [&](int p) {
        try {
            for (int c0 = first + B * p; c0 <= n && !stop.load(std::memory_order_relaxed); c0 += B * parts) {
                const int nb = std::min(B, n - c0 + 1);
                if (p == 0 && model) {
                    model->peek_msg();
                    const int percent = static_cast<int>(100LL * c0 / n);
                    if (percent != shown) {
                        shown = percent;
                        show_progress(model, percent);
                    }
                }
                for (int done = 0;;) {
                    const int f = final.load(std::memory_order_acquire);
                    if (f > done) {
                        block(c0, nb, std::min(f, c0), done);
                        done = f;
                    }
                    if (done >= c0 || stop.load(std::memory_order_relaxed))
                        break;
                    std::this_thread::yield();
                }
                if (stop.load(std::memory_order_relaxed))
                    break;
                finish(c0, nb);
                final.store(c0 + nb, std::memory_order_release);
            }
        } catch (...) {
            const std::lock_guard lock(failing);
            if (!failure)
                failure = std::current_exception();
            stop.store(true);
        }
    });
    if (failure)
        std::rethrow_exception(failure);
}

template <typename T>
int factorize_shared(kyRunControl* model, T* K, const int* maxa, int n, bool tolerate, int parts, int B,
                     const Steps<T>& steps)
{
    int result = 1;
    if (n >= 1 && !positive(K[maxa[1]])) {
        if (!tolerate)
            throw 1;
        result = 0;
    }
    std::atomic<bool> tolerated{false};
    auto block = [&](int c0, int nb, int rowEnd, int rowBegin) { steps.block(K, maxa, c0, nb, rowEnd, rowBegin); };
    eliminate_shared(model, n, 2, parts, B, block, [&](int c0, int nb) {
        for (int i = c0; i < c0 + nb; ++i) {
            steps.column(K, maxa, i, c0);
            if (!positive(static_pivot(K, maxa, i))) {
                if (!tolerate)
                    throw i;
                tolerated.store(true, std::memory_order_relaxed);
            }
        }
    });
    return tolerated.load() ? 0 : result;
}

// Threads for a factorization of this profile: the work is the sum of the squared column heights, weighted
// by the cost of one multiply-add.
int factor_parts(const int* maxa, int n, double weight)
{
    if (forced_threads() > 0)
        return forced_threads();
    double work = 0.0;
    for (int c = 1; c <= n; ++c)
        work += static_cast<double>(maxa[c + 1] - maxa[c] - 1) * (maxa[c + 1] - maxa[c] - 1);
    return threads_for(weight * work, n / 64, 8);
}

// ---- solution with the static factors

constexpr int kGroup = 4; // right-hand sides per pass

// The 64-bit forward product: L V rounded to binary128, then to double.
KY_KERNEL double reduce_product(double l, const double128& v)
{
    return ex::to_double(ex::mul(l, b(v)));
}

KY_KERNEL ex::Bits reduce_product(const double128& l, const double128& v)
{
    return ex::mul(b(l), b(v));
}

template <int G> KY_KERNEL void forward(const double* K, double128* const* V, const int* maxa, int n)
{
    for (int i = 2; i <= n; ++i) {
        const ptrdiff_t len = maxa[i + 1] - maxa[i] - 1;
        if (len <= 0)
            continue;
        const double* L = K + maxa[i] + 1;
        double s[G];
        const double128* v[G];
        for (int q = 0; q < G; ++q) {
            s[q] = 0.0;
            v[q] = V[q] + i - 1;
        }
        for (ptrdiff_t j = 0; j < len; ++j) {
            const double l = L[j];
            for (int q = 0; q < G; ++q)
                s[q] += reduce_product(l, v[q][-j]);
        }
        for (int q = 0; q < G; ++q)
            V[q][i] = ex::value(ex::sub(b(V[q][i]), ex::widen(s[q])));
    }
}

template <int G> KY_KERNEL void forward(const double128* K, double128* const* V, const int* maxa, int n)
{
    for (int i = 2; i <= n; ++i) {
        const ptrdiff_t len = maxa[i + 1] - maxa[i] - 1;
        if (len <= 0)
            continue;
        const double128* L = K + maxa[i] + 1;
        ex::Bits s[G];
        const double128* v[G];
        for (int q = 0; q < G; ++q) {
            s[q] = ex::Bits{0, 0};
            v[q] = V[q] + i - 1;
        }
        for (ptrdiff_t j = 0; j < len; ++j) {
            const ex::Bits l = b(L[j]);
            for (int q = 0; q < G; ++q)
                s[q] = ex::add(s[q], ex::mul(l, b(v[q][-j])));
        }
        for (int q = 0; q < G; ++q)
            V[q][i] = ex::value(ex::sub(b(V[q][i]), s[q]));
    }
}

KY_KERNEL ex::Bits back_step(ex::Bits v, double l, ex::Bits vi)
{
    return ex::sub_product(v, l, vi);
}
KY_KERNEL ex::Bits back_step(ex::Bits v, const double128& l, ex::Bits vi)
{
    return ex::sub_product(v, b(l), vi);
}

// ---- the 64-bit forward product by error-free transformations on FMA

// A reduced entry as hi + lo + a rest below 2^-106 of it; hi is NaN for a value outside the range in which
// the products below stay normal doubles, and those take the integer path.
struct Split {
    double hi, lo;
};

KY_KERNEL Split split_of(const double128& v)
{
    const ex::Bits x = b(v);
    const int e = ex::exponent(x) - 16383;
    if (e < -900 || e > 900) {
        if (ex::is_zero(x))
            return Split{(x.hi & ex::kSign) ? -0.0 : 0.0, 0.0};
        return Split{__builtin_nan(""), 0.0};
    }
    const double hi = ex::to_double(x);
    return Split{hi, ex::to_double(ex::sub(x, ex::widen(hi)))};
}

KY_KERNEL double power_of_two_part(double a, std::uint64_t& fraction)
{
    std::uint64_t r;
    std::memcpy(&r, &a, 8);
    fraction = r & ((1ULL << 52) - 1);
    r &= 0x7ffULL << 52;
    double p;
    std::memcpy(&p, &r, 8);
    return p;
}

// L V rounded to binary128 and then to double, as the reference forms it. The product is formed to about
// 2^-104 of itself in doubles; unless that leaves it within reach of a midpoint between two doubles (or at a
// power of two, where the midpoints are uneven, or out of range) its double is the one of the exact product,
// which is also the one of the binary128 product. The rest go the exact way.
KY_KERNEL double eft_product(double l, const Split& sp, const double128& v)
{
    if (l == 0.0 || sp.hi == 0.0) {
        if (sp.hi == sp.hi)
            return l * sp.hi; // a zero with the sign of the product
        return reduce_product(l, v);
    }
    const double ph = l * sp.hi;
    const double e1 = __builtin_fma(l, sp.hi, -ph);
    const double t = __builtin_fma(l, sp.lo, e1);
    const double r = ph + t;
    const double e2 = (ph - r) + t;
    std::uint64_t fraction;
    const double p2 = power_of_two_part(r, fraction);
    const bool ok = p2 >= 0x1p-900 && p2 <= 0x1p1000 && fraction != 0 && std::fabs(e2) < p2 * 0x1p-53 - p2 * 0x1p-101;
    if (ok) [[likely]]
        return r;
    return reduce_product(l, v);
}

// Four terms of eft_product at once: L(j..j+3) against the splits at sp[0], sp[-1], sp[-2], sp[-3]. False
// when any of them needs more than the common case, which eft_product then takes term by term.
__attribute__((target("avx2,fma"), always_inline)) inline bool eft_products4(__m256d l, const Split* sp, double* out)
{
    static_assert(sizeof(Split) == 2 * sizeof(double), "splits are packed pairs");
    const __m256d a = _mm256_loadu_pd(&sp[-3].hi), c = _mm256_loadu_pd(&sp[-1].hi);
    // [h3 h1 h2 h0] and [l3 l1 l2 l0] into term order.
    const __m256d hi = _mm256_permute4x64_pd(_mm256_unpacklo_pd(a, c), 0x27);
    const __m256d lo = _mm256_permute4x64_pd(_mm256_unpackhi_pd(a, c), 0x27);
    const __m256d ph = _mm256_mul_pd(l, hi);
    const __m256d e1 = _mm256_fmsub_pd(l, hi, ph);
    const __m256d t = _mm256_fmadd_pd(l, lo, e1);
    const __m256d r = _mm256_add_pd(ph, t);
    const __m256d e2 = _mm256_add_pd(_mm256_sub_pd(ph, r), t);
    const __m256i ri = _mm256_castpd_si256(r);
    const __m256d p2 = _mm256_castsi256_pd(_mm256_and_si256(ri, _mm256_set1_epi64x(0x7ffLL << 52)));
    const __m256i fraction = _mm256_and_si256(ri, _mm256_set1_epi64x((1LL << 52) - 1));
    const __m256d bound =
        _mm256_sub_pd(_mm256_mul_pd(p2, _mm256_set1_pd(0x1p-53)), _mm256_mul_pd(p2, _mm256_set1_pd(0x1p-101)));
    const __m256d ae2 = _mm256_andnot_pd(_mm256_set1_pd(-0.0), e2);
    __m256d ok = _mm256_and_pd(_mm256_cmp_pd(p2, _mm256_set1_pd(0x1p-900), _CMP_GE_OQ),
                               _mm256_cmp_pd(p2, _mm256_set1_pd(0x1p1000), _CMP_LE_OQ));
    ok = _mm256_and_pd(ok, _mm256_cmp_pd(ae2, bound, _CMP_LT_OQ));
    ok = _mm256_andnot_pd(_mm256_castsi256_pd(_mm256_cmpeq_epi64(fraction, _mm256_setzero_si256())), ok);
    // A zero factor gives the product's signed zero, unless the split stands for a value out of range.
    const __m256d zero = _mm256_setzero_pd();
    const __m256d z = _mm256_or_pd(_mm256_cmp_pd(l, zero, _CMP_EQ_OQ), _mm256_cmp_pd(hi, zero, _CMP_EQ_OQ));
    const __m256d good = _mm256_or_pd(ok, _mm256_and_pd(z, _mm256_cmp_pd(hi, hi, _CMP_ORD_Q)));
    if (_mm256_movemask_pd(good) != 0xf)
        return false;
    _mm256_storeu_pd(out, _mm256_blendv_pd(r, ph, z));
    return true;
}

// s plus the products L(t) V(-t) for t = 0..count-1 in that order, one by one: the terms of a run of four that
// need more than the common case, and the tails. Out of line, so that the common loop keeps its registers.
[[gnu::noinline]] __attribute__((target("avx2,fma"))) double eft_terms(double s, const double* L, const Split* sp,
                                                                       const double128* v, int count)
{
    for (int t = 0; t < count; ++t)
        s += eft_product(L[t], sp[-t], v[-t]);
    return s;
}

template <int G>
__attribute__((target("avx2,fma"), always_inline)) inline void forward_eft(const double* K, double128* const* V,
                                                                           Split* const* S, const int* maxa, int n)
{
    for (int q = 0; q < G; ++q)
        S[q][1] = split_of(V[q][1]);
    for (int i = 2; i <= n; ++i) {
        const ptrdiff_t len = maxa[i + 1] - maxa[i] - 1;
        const double* L = K + maxa[i] + 1;
        double s[G];
        const double128* v[G];
        const Split* sp[G];
        for (int q = 0; q < G; ++q) {
            s[q] = 0.0;
            v[q] = V[q] + i - 1;
            sp[q] = S[q] + i - 1;
        }
        ptrdiff_t j = 0;
        for (; j + 4 <= len; j += 4) {
            const __m256d l4 = _mm256_loadu_pd(L + j);
            for (int q = 0; q < G; ++q) {
                double r[4];
                if (eft_products4(l4, sp[q] - j, r))
                    s[q] = (((s[q] + r[0]) + r[1]) + r[2]) + r[3];
                else
                    s[q] = eft_terms(s[q], L + j, sp[q] - j, v[q] - j, 4);
            }
        }
        if (j < len)
            for (int q = 0; q < G; ++q)
                s[q] = eft_terms(s[q], L + j, sp[q] - j, v[q] - j, static_cast<int>(len - j));
        for (int q = 0; q < G; ++q) {
            if (len > 0)
                V[q][i] = ex::value(ex::sub(b(V[q][i]), ex::widen(s[q])));
            S[q][i] = split_of(V[q][i]);
        }
    }
}

template <int G, typename T> KY_KERNEL void diagonal(const T* K, double128* const* V, const int* maxa, int from, int to)
{
    for (int i = from; i <= to; ++i) {
        const double128 d(K[maxa[i]]);
        for (int q = 0; q < G; ++q)
            V[q][i] /= d;
    }
}

// The back-substitution's updates of rows kfrom..kto by columns hi down to lo. Each row takes its columns in
// descending order, as the column-by-column loop gives them, so any split of the rows gives the same bits.
template <int G, typename T>
KY_KERNEL void back_rows(const T* K, double128* const* V, const int* maxa, int hi, int lo, int kfrom, int kto)
{
    for (int i = hi; i >= lo; --i) {
        const int k0 = std::max(top_of(maxa, i), kfrom), k1 = std::min(i - 1, kto);
        if (k1 < k0)
            continue;
        const T* L = K + maxa[i] + i; // L[-k] is row k
        ex::Bits vi[G];
        double128* v[G];
        for (int q = 0; q < G; ++q) {
            vi[q] = b(V[q][i]);
            v[q] = V[q];
        }
        for (int k = k1; k >= k0; --k) {
            const T l = L[-k];
            for (int q = 0; q < G; ++q)
                v[q][k] = ex::value(back_step(b(v[q][k]), l, vi[q]));
        }
    }
}

// The 64-bit factors' back-substitution on unpacked accumulators (same roundings).
template <int G>
KY_KERNEL void back_rows(const double* K, ex::Unpacked* const* U, const int* maxa, int hi, int lo, int kfrom, int kto)
{
    for (int i = hi; i >= lo; --i) {
        const int k0 = std::max(top_of(maxa, i), kfrom), k1 = std::min(i - 1, kto);
        if (k1 < k0)
            continue;
        const double* L = K + maxa[i] + i; // L[-k] is row k
        ex::Multiplier m[G];
        ex::Unpacked* u[G];
        for (int q = 0; q < G; ++q) {
            m[q] = ex::multiplier(U[q][i]);
            u[q] = U[q];
        }
        for (int k = k1; k >= k0; --k) {
            const double l = L[-k];
            for (int q = 0; q < G; ++q)
                ex::sub_product(u[q][k], l, m[q]);
        }
    }
}

// Load vectors unpacked for the back-substitution, and packed again after it.
class Unpacked {
public:
    Unpacked(double128* const* V, int count, int n)
        : m_V(V), m_count(count), m_n(n), m_store(static_cast<std::size_t>(count) * (static_cast<std::size_t>(n) + 1)),
          m_rows(count)
    {
        for (int q = 0; q < count; ++q) {
            ex::Unpacked* u = m_store.data() + static_cast<std::size_t>(q) * (static_cast<std::size_t>(n) + 1);
            m_rows[static_cast<std::size_t>(q)] = u;
            for (int k = 1; k <= n; ++k)
                u[k] = ex::unpack(b(V[q][k]));
        }
    }
    ex::Unpacked* const* rows() const { return m_rows.data(); }
    void pack() const
    {
        for (int q = 0; q < m_count; ++q)
            for (int k = 1; k <= m_n; ++k)
                m_V[q][k] = ex::value(ex::pack(m_rows[static_cast<std::size_t>(q)][k]));
    }

private:
    double128* const* m_V;
    int m_count, m_n;
    std::vector<ex::Unpacked> m_store;
    std::vector<ex::Unpacked*> m_rows;
};

template <typename T, typename S>
KY_KERNEL void back_rows_in_groups(const T* K, S* const* V, int count, const int* maxa, int hi, int lo, int kfrom,
                                   int kto)
{
    int q = 0;
    for (; q + kGroup <= count; q += kGroup)
        back_rows<kGroup>(K, V + q, maxa, hi, lo, kfrom, kto);
    switch (count - q) {
    case 3:
        back_rows<3>(K, V + q, maxa, hi, lo, kfrom, kto);
        break;
    case 2:
        back_rows<2>(K, V + q, maxa, hi, lo, kfrom, kto);
        break;
    case 1:
        back_rows<1>(K, V + q, maxa, hi, lo, kfrom, kto);
        break;
    default:
        break;
    }
}

template <typename T>
void back_rows_of(const T* K, double128* const* V, int count, const int* maxa, int hi, int lo, int kfrom, int kto)
{
    back_rows_in_groups(K, V, count, maxa, hi, lo, kfrom, kto);
}

// The unpacked steps are shifts, counts of leading zeros and wide products: with BMI2 and LZCNT they take
// fewer instructions and registers.
__attribute__((target("avx2,fma,bmi,bmi2,lzcnt"))) void
back_rows_bmi(const double* K, ex::Unpacked* const* U, int count, const int* maxa, int hi, int lo, int kfrom, int kto)
{
    back_rows_in_groups(K, U, count, maxa, hi, lo, kfrom, kto);
}

void back_rows_plain(const double* K, ex::Unpacked* const* U, int count, const int* maxa, int hi, int lo, int kfrom,
                     int kto)
{
    back_rows_in_groups(K, U, count, maxa, hi, lo, kfrom, kto);
}

// Bit 5 of ECX in the extended leaf 0x80000001 (AMD's ABM), which is what GCC's "lzcnt" tests: clang 14 has no
// such name for __builtin_cpu_supports.
bool has_lzcnt()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    return __get_cpuid(0x80000001u, &a, &b, &c, &d) != 0 && (c & bit_LZCNT) != 0;
}

bool use_bmi()
{
    static const bool has =
        (__builtin_cpu_init(), __builtin_cpu_supports("bmi") && __builtin_cpu_supports("bmi2") && has_lzcnt());
    return has && ActiveIsa() == Isa::avx2;
}

void back_rows_of(const double* K, ex::Unpacked* const* U, int count, const int* maxa, int hi, int lo, int kfrom,
                  int kto)
{
    if (use_bmi())
        back_rows_bmi(K, U, count, maxa, hi, lo, kfrom, kto);
    else
        back_rows_plain(K, U, count, maxa, hi, lo, kfrom, kto);
}

// The 64-bit factors' back-substitution four vectors at a time, one in each AVX2 lane (same roundings).
__attribute__((target("avx2,bmi,bmi2,lzcnt"))) void back_lanes(const double* K, ex::Lanes4* const* U, int groups,
                                                               const int* maxa, int hi, int lo, int kfrom, int kto)
{
    for (int i = hi; i >= lo; --i) {
        const int k0 = std::max(top_of(maxa, i), kfrom), k1 = std::min(i - 1, kto);
        if (k1 < k0)
            continue;
        const double* L = K + maxa[i] + i; // L[-k] is row k
        for (int g = 0; g < groups; ++g) {
            const ex::Multiplier4 m = ex::multiplier4(U[g][i]);
            ex::Lanes4* u = U[g];
            for (int k = k1; k >= k0; --k)
                ex::sub_product4(u[k], L[-k], m);
        }
    }
}

void back_rows_of(const double* K, ex::Lanes4* const* U, int groups, const int* maxa, int hi, int lo, int kfrom,
                  int kto)
{
    back_lanes(K, U, groups, maxa, hi, lo, kfrom, kto);
}

// Load vectors unpacked four to a row of lanes for the back-substitution, and packed again after it. A last
// group of fewer than four fills its spare lanes with its first vector, whose copies are then dropped.
class LaneGroups {
public:
    LaneGroups(double128* const* V, int count, int n)
        : m_V(V), m_count(count), m_n(n), m_groups((count + 3) / 4),
          m_store(static_cast<std::size_t>(m_groups) * (static_cast<std::size_t>(n) + 1)), m_rows(m_groups)
    {
        for (int g = 0; g < m_groups; ++g)
            m_rows[static_cast<std::size_t>(g)] =
                m_store.data() + static_cast<std::size_t>(g) * (static_cast<std::size_t>(n) + 1);
        run_parts(std::min(m_groups, 8), [&](int p) {
            for (int g = p; g < m_groups; g += std::min(m_groups, 8))
                for (int j = 0; j < 4; ++j) {
                    const double128* v = V[4 * g + j < count ? 4 * g + j : 4 * g];
                    ex::Lanes4* u = m_rows[static_cast<std::size_t>(g)];
                    for (int k = 1; k <= n; ++k)
                        ex::set_lane(u[k], j, ex::unpack(b(v[k])));
                }
        });
    }
    int groups() const { return m_groups; }
    ex::Lanes4* const* rows() const { return m_rows.data(); }
    void pack() const
    {
        run_parts(std::min(m_groups, 8), [&](int p) {
            for (int g = p; g < m_groups; g += std::min(m_groups, 8))
                for (int j = 0; j < 4 && 4 * g + j < m_count; ++j) {
                    double128* v = m_V[4 * g + j];
                    const ex::Lanes4* u = m_rows[static_cast<std::size_t>(g)];
                    for (int k = 1; k <= m_n; ++k)
                        v[k] = ex::value(ex::pack(ex::lane(u[k], j)));
                }
        });
    }

private:
    double128* const* m_V;
    int m_count, m_n, m_groups;
    std::vector<ex::Lanes4> m_store;
    std::vector<ex::Lanes4*> m_rows;
};

template <int G> void solve_group(const double128* K, double128* const* V, const int* maxa, int n)
{
    forward<G>(K, V, maxa, n);
    diagonal<G>(K, V, maxa, 1, n);
    back_rows<G>(K, V, maxa, n, 2, 1, n);
}

template <int G> void back_unpacked(const double* K, double128* const* V, const int* maxa, int n)
{
    const Unpacked u(V, G, n);
    back_rows_of(K, u.rows(), G, maxa, n, 2, 1, n);
    u.pack();
}

template <int G>
__attribute__((target("avx2,fma"))) void forward_fma(const double* K, double128* const* V, const int* maxa, int n)
{
    std::vector<std::vector<Split>> splits(G, std::vector<Split>(static_cast<std::size_t>(n) + 1));
    Split* S[G];
    for (int q = 0; q < G; ++q)
        S[q] = splits[static_cast<std::size_t>(q)].data();
    forward_eft<G>(K, V, S, maxa, n);
}

__attribute__((target("avx2,fma"))) double reduction_product_fma(double l, const double128& v)
{
    return eft_product(l, split_of(v), v);
}

bool use_fma_products()
{
    static const bool has = (__builtin_cpu_init(), __builtin_cpu_supports("fma"));
    return has && ActiveIsa() == Isa::avx2;
}

template <int G> void solve_group_of(const double* K, double128* const* V, const int* maxa, int n)
{
    if (use_fma_products())
        forward_fma<G>(K, V, maxa, n);
    else
        forward<G>(K, V, maxa, n);
    diagonal<G>(K, V, maxa, 1, n);
    back_unpacked<G>(K, V, maxa, n);
}

template <int G> void solve_group_of(const double128* K, double128* const* V, const int* maxa, int n)
{
    solve_group<G>(K, V, maxa, n);
}

template <typename T> void solve_vectors(const T* K, double128* const* V, int count, const int* maxa, int n)
{
    int q = 0;
    for (; q + kGroup <= count; q += kGroup)
        solve_group_of<kGroup>(K, V + q, maxa, n);
    switch (count - q) {
    case 3:
        solve_group_of<3>(K, V + q, maxa, n);
        break;
    case 2:
        solve_group_of<2>(K, V + q, maxa, n);
        break;
    case 1:
        solve_group_of<1>(K, V + q, maxa, n);
        break;
    default:
        break;
    }
}

template <int G> void forward_group_of(const double* K, double128* const* V, const int* maxa, int n)
{
    if (use_fma_products())
        forward_fma<G>(K, V, maxa, n);
    else
        forward<G>(K, V, maxa, n);
    diagonal<G>(K, V, maxa, 1, n);
}

template <int G> void forward_group_of(const double128* K, double128* const* V, const int* maxa, int n)
{
    forward<G>(K, V, maxa, n);
    diagonal<G>(K, V, maxa, 1, n);
}

// The reductions and diagonal scaling of `count` vectors, several at a time.
template <typename T> void forward_vectors(const T* K, double128* const* V, int count, const int* maxa, int n)
{
    int q = 0;
    for (; q + kGroup <= count; q += kGroup)
        forward_group_of<kGroup>(K, V + q, maxa, n);
    switch (count - q) {
    case 3:
        forward_group_of<3>(K, V + q, maxa, n);
        break;
    case 2:
        forward_group_of<2>(K, V + q, maxa, n);
        break;
    case 1:
        forward_group_of<1>(K, V + q, maxa, n);
        break;
    default:
        break;
    }
}

constexpr int kChunk = 48; // rows a thread takes at a time in the shared back-substitution

// The back-substitution of all vectors on `parts` threads, without barriers. Rows go in chunks of kChunk from
// the last, chunk j to thread j mod parts. A thread applies to its chunk every column above it once that
// column's value is final, in descending order, then the chunk's own columns one by one; after each, the
// row just below it is final and becomes the lowest final row, which the threads below wait for. Each row
// is written by its own thread only and still takes its columns in descending order.
template <typename T, typename S>
void back_shared(const T* K, S* const* V, int count, const int* maxa, int n, int parts)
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
        for (int spins = 0; lowest.load(std::memory_order_acquire) > row; ++spins) {
            if (spins < 256)
                _mm_pause();
            else
                std::this_thread::yield();
        }
    };
    const int chunks = (n - 1 + kChunk - 1) / kChunk; // rows 1..n-1
    run_parts(parts, [&](int p) {
        for (int j = p; j < chunks; j += parts) {
            const int r1 = n - 1 - j * kChunk, r0 = std::max(1, r1 - kChunk + 1);
            // The columns above the chunk, in runs of those already final.
            for (int i = std::min(reach[static_cast<std::size_t>(r1)], n); i > r1;) {
                int f = lowest.load(std::memory_order_acquire);
                if (f > i) {
                    wait_for(i);
                    f = lowest.load(std::memory_order_acquire);
                }
                const int lo = std::max(f, r1 + 1);
                back_rows_of(K, V, count, maxa, i, lo, r0, r1);
                i = lo - 1;
            }
            // Rows above r1 + 1 final, and row r1 now too (a chunk no column above reaches waits here).
            wait_for(r1 + 1);
            lowest.store(r1, std::memory_order_release);
            for (int c = r1; c > r0; --c) {
                back_rows_of(K, V, count, maxa, c, c, r0, c - 1);
                lowest.store(c - 1, std::memory_order_release);
            }
        }
    });
}

// Several vectors on the 64-bit factors: each reduction (a sequence of sums) on a thread of its own, then the
// back-substitution four vectors to a group of lanes, the groups split among teams of threads that share
// their rows. At most four vectors a thread at a time, which bounds the unpacked copies.
void substitute_in_lanes(const double* K, double128* const* V, int count, const int* maxa, int n, int parts, int share)
{
    for (int first = 0; first < count; first += 4 * parts) {
        double128* const* W = V + first;
        const int batch = std::min(count - first, 4 * parts);
        const int split = batch <= 2 * parts ? batch : parts;
        run_parts(split, [&](int p) {
            const int from = batch * p / split, to = batch * (p + 1) / split;
            forward_vectors(K, W + from, to - from, maxa, n);
        });
        const LaneGroups u(W, batch, n);
        const int groups = u.groups(), teams = std::min(groups, parts);
        const int team = std::clamp(parts / teams, 1, share);
        run_parts(teams, [&](int t) {
            const int from = groups * t / teams, to = groups * (t + 1) / teams;
            back_shared(K, u.rows() + from, to - from, maxa, n, team);
        });
        u.pack();
    }
}

// Load vectors are independent of one another: with enough of them, each thread takes its own. With fewer
// vectors than threads, each vector's reduction (a sequence of sums) runs on a thread of its own and the
// threads share the back-substitution's rows.
template <typename T> void substitute(const T* K, double128* const* V, int count, const int* maxa, int n)
{
    const double terms = maxa[n + 1] - 1;
    const int forced = forced_threads();
    const int parts = forced > 0 ? forced : threads_for(40.0 * terms * count, std::max(count, n / kChunk), 16);
    // Threads sharing rows wait for one another, and on a busy machine a thread that loses its core stalls the
    // rest: at most eight share them.
    const int shared = forced > 0 ? forced : std::min(parts, 8);
    const bool short_columns = forced == 0 && terms < 64.0 * n;
    if constexpr (sizeof(T) == sizeof(double)) {
        if (count >= 2 && use_bmi()) {
            substitute_in_lanes(K, V, count, maxa, n, parts, short_columns ? 1 : shared);
            return;
        }
    }
    // With a vector for every thread, each takes whole vectors and none waits for another; so where short
    // columns leave too little work per chunk of rows.
    if (count >= shared || short_columns) {
        // Up to twice as many vectors as threads get a thread each: the system shares the cores among threads
        // that never wait, where two vectors on some threads would leave the others idle half the time.
        const int split =
            (forced == 0 && parts > 1 && count <= 2 * parts) ? std::min(count, processors()) : std::min(parts, count);
        run_parts(split, [&](int p) {
            const int from = count * p / split, to = count * (p + 1) / split;
            solve_vectors(K, V + from, to - from, maxa, n);
        });
        return;
    }
    // Each vector's reduction is one sequence of sums, on a thread of its own; then all threads share the
    // back-substitution's rows.
    run_parts(count, [&](int q) { forward_vectors(K, V + q, 1, maxa, n); });
    if constexpr (sizeof(T) == sizeof(double)) {
        const Unpacked u(V, count, n);
        back_shared(K, u.rows(), count, maxa, n, shared);
        u.pack();
    } else {
        back_shared(K, V, count, maxa, n, shared);
    }
}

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
        if (talk && model)
            for (int n = n0; n < n0 + nb; ++n) {
                model->peek_msg();
                const int p = static_cast<int>(100LL * n / NN);
                if (p != shown) {
                    shown = p;
                    show_progress(model, p);
                }
            }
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
        if (NN > 1 && model)
            for (int n = n0; n < n0 + nb; ++n) {
                model->peek_msg();
                const int p = static_cast<int>(100LL * n / NN);
                if (p != shown) {
                    shown = p;
                    show_progress(model, p);
                }
            }
        block(n0, nb, n0, 0);
        finish(n0, nb);
    }
}

// ---- the eigen solver's reduction and back-substitution of several columns of a row-major matrix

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

// The reduction's sums of row n for columns c .. c + 4V - 1, held in registers down the column of terms: each
// lane's sum is one column's, term after term as accumulate forms it.
template <typename W, int V>
KY_KERNEL void reduce_sums(const double* A, double* const* R, int n, int KL, int KU, int c, double* out)
{
    // Named, not an array: the compiler keeps an array's sums in memory, and every term then waits for a store.
    W s0 = splat4<W>(0.0), s1 = s0, s2 = s0, s3 = s0;
    int K = n;
    for (int KK = KL; KK <= KU; ++KK) {
        --K;
        const W a = splat4<W>(A[KK]);
        const double* x = R[K] + c;
        s0 += a * load4<W>(x);
        if constexpr (V > 1)
            s1 += a * load4<W>(x + 4);
        if constexpr (V > 2)
            s2 += a * load4<W>(x + 8);
        if constexpr (V > 3)
            s3 += a * load4<W>(x + 12);
    }
    store4(out, s0);
    if constexpr (V > 1)
        store4(out + 4, s1);
    if constexpr (V > 2)
        store4(out + 8, s2);
    if constexpr (V > 3)
        store4(out + 12, s3);
}

template <typename W, typename T>
KY_KERNEL void reduce_back_body(const T* A, T** R, int first, int count, const int* MAXA, int NN, T* C)
{
    for (int n = 1; n <= NN; ++n) {
        const int KL = MAXA[n] + 1;
        const int KU = MAXA[n + 1] - 1;
        if (KU < KL)
            continue;
        int c = 0;
        for (; c + 16 <= count; c += 16)
            reduce_sums<W, 4>(A, R, n, KL, KU, first + c, C + c);
        if (count - c >= 12)
            reduce_sums<W, 3>(A, R, n, KL, KU, first + c, C + c), c += 12;
        else if (count - c >= 8)
            reduce_sums<W, 2>(A, R, n, KL, KU, first + c, C + c), c += 8;
        else if (count - c >= 4)
            reduce_sums<W, 1>(A, R, n, KL, KU, first + c, C + c), c += 4;
        if (c < count) {
            std::fill(C + c, C + count, T(0));
            int K = n;
            for (int KK = KL; KK <= KU; ++KK) {
                --K;
                for (int j = c; j < count; ++j)
                    C[j] += A[KK] * R[K][first + j];
            }
        }
        T* rn = R[n] + first;
        for (int j = 0; j < count; ++j)
            sub_in(rn[j], C[j]);
    }
    for (int n = 1; n <= NN; ++n) {
        const T d = A[MAXA[n]];
        T* rn = R[n] + first;
        for (int c = 0; c < count; ++c)
            rn[c] /= d;
    }
    if (NN == 1)
        return;
    // Two columns n and n - 1 at a time: row n - 1 takes column n's term first, and then each row above takes
    // both in one pass, column n's term first, as one column after the other gives them.
    int n = NN;
    for (; n >= 3; n -= 2) {
        const int m = n - 1;
        const int KLn = MAXA[n] + 1, lon = n - (MAXA[n + 1] - KLn);
        const int KLm = MAXA[m] + 1, lom = m - (MAXA[m + 1] - KLm);
        const T* rn = R[n] + first;
        const T* rm = R[m] + first;
        if (lon <= m)
            subtract_product<W>(R[m] + first, rn, A[KLn], count);
        const int both = std::max(lon, lom);
        for (int K = m - 1; K >= both; --K)
            subtract_products<W>(R[K] + first, rn, A[KLn + (m - K)], rm, A[KLm + (m - 1 - K)], count);
        for (int K = std::min(both - 1, m - 1); K >= lon; --K)
            subtract_product<W>(R[K] + first, rn, A[KLn + (m - K)], count);
        for (int K = std::min(both - 1, m - 1); K >= lom; --K)
            subtract_product<W>(R[K] + first, rm, A[KLm + (m - 1 - K)], count);
    }
    if (n == 2 && MAXA[3] - MAXA[2] > 1)
        subtract_product<W>(R[1] + first, R[2] + first, A[MAXA[2] + 1], count);
}

__attribute__((target("avx2"))) void reduce_back_avx2(const double* A, double** R, int first, int count,
                                                      const int* MAXA, int NN, double* C)
{
    reduce_back_body<v4d>(A, R, first, count, MAXA, NN, C);
}

void reduce_back_portable(const double* A, double** R, int first, int count, const int* MAXA, int NN, double* C)
{
    reduce_back_body<p4d>(A, R, first, count, MAXA, NN, C);
}

// Packed position of (j, j) in an upper triangle of order n stored row by row, one-based.
inline int packed_diagonal(int j, int n)
{
    return (j - 1) * n - (j - 1) * (j - 2) / 2 + 1;
}

// Rows j = j0, j0 + step, ... of the packed triangle.
template <typename W, typename T>
KY_KERNEL void project_body(T* const* R, T* const* Tm, T* P, int NN, int NC, int j0, int step)
{
    for (int j = j0; j <= NC; j += step)
        std::fill(P + packed_diagonal(j, NC), P + packed_diagonal(j, NC) + NC - j + 1, T(0));
    for (int k = 1; k <= NN; ++k) {
        const T* r = R[k];
        const T* t = Tm[k];
        for (int j = j0; j <= NC; j += step)
            accumulate<W>(P + packed_diagonal(j, NC), r + j, t[j], NC - j + 1);
    }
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

// ---- the eigen solver's 128-bit sums on unpacked cells: the terms and their order as in the loops above

// acc[c] + a x[c] for count terms, a split once.
KY_KERNEL void accumulate_cells(ex::Cell* acc, const double128* x, const double128& a, int count)
{
    const ex::Bits ab = ex::load(&a);
    const ex::Factor f = ex::factor(ab);
    for (int c = 0; c < count; ++c)
        ex::add_product(acc[c], f, ab, ex::load(x + c));
}

KY_KERNEL void reduce_back_cells(const double128* A, double128** R, int first, int count, const int* MAXA, int NN)
{
    const std::size_t m = static_cast<std::size_t>(count);
    std::vector<ex::Cell> C(m);
    for (int n = 1; n <= NN; ++n) {
        const int KL = MAXA[n] + 1;
        const int KU = MAXA[n + 1] - 1;
        if (KU < KL)
            continue;
        std::fill(C.begin(), C.end(), ex::cell(ex::Bits{0, 0}));
        int K = n;
        for (int KK = KL; KK <= KU; ++KK) {
            --K;
            accumulate_cells(C.data(), R[K] + first, A[KK], count);
        }
        double128* rn = R[n] + first;
        for (std::size_t c = 0; c < m; ++c)
            rn[c] = ex::value(ex::sub(b(rn[c]), ex::bits(C[c])));
    }
    for (int n = 1; n <= NN; ++n) {
        const double128 d = A[MAXA[n]];
        double128* rn = R[n] + first;
        for (std::size_t c = 0; c < m; ++c)
            rn[c] /= d;
    }
    if (NN == 1)
        return;
    // The back-substitution changes every row many times: the rows stay unpacked through it.
    std::vector<ex::Cell> U(static_cast<std::size_t>(NN) * m);
    for (int k = 1; k <= NN; ++k)
        for (std::size_t c = 0; c < m; ++c)
            U[static_cast<std::size_t>(k - 1) * m + c] = ex::cell(b(R[k][first + static_cast<int>(c)]));
    std::vector<ex::Bits> y(m);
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
    for (int k = 1; k <= NN; ++k)
        for (std::size_t c = 0; c < m; ++c)
            R[k][first + static_cast<int>(c)] = ex::value(ex::bits(U[static_cast<std::size_t>(k - 1) * m + c]));
}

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
    for (int j = j0; j <= NC; j += step)
        for (int i = packed_diagonal(j, NC); i <= packed_diagonal(j, NC) + NC - j; ++i)
            P[i] = ex::value(ex::bits(acc[static_cast<std::size_t>(i)]));
}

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

bool& reference()
{
    static bool on = false;
    return on;
}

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

template <typename T> void decomp_reference(kyRunControl* model, T* A, const int* MAXA, int NN, int ISH)
{
    if (NN > 1 && model)
        model->list_msg("FACTORIZATION OF STIFFNESS MATRIX", "...");
    kySkylineReference::Decomp(A, MAXA, NN, ISH);
}

Isa& forced()
{
    static Isa isa = DetectedIsa();
    return isa;
}

} // namespace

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

int Factorize(kyRunControl* model, double* K, const int* maxa, int n, bool tolerate)
{
    if (reference())
        return kySkylineReference::Factorize(K, maxa, n, tolerate);
    const bool avx2 = ActiveIsa() == Isa::avx2;
    if (const int parts = factor_parts(maxa, n, 1.0); parts > 1)
        return avx2
                   ? factorize_shared<double>(model, K, maxa, n, tolerate, parts, 8, {block_avx2, column_avx2})
                   : factorize_shared<double>(model, K, maxa, n, tolerate, parts, 4, {block_portable, column_portable});
    return avx2 ? factorize_avx2(model, K, maxa, n, tolerate) : factorize_portable(model, K, maxa, n, tolerate);
}

int Factorize(kyRunControl* model, double128* K, const int* maxa, int n, bool tolerate)
{
    if (reference())
        return kySkylineReference::Factorize(K, maxa, n, tolerate);
    if (const int parts = factor_parts(maxa, n, 40.0); parts > 1)
        return factorize_shared<double128>(model, K, maxa, n, tolerate, parts, 4,
                                           use_bmi() ? Steps<double128>{block_words, column_words}
                                                     : Steps<double128>{block_plain, column_plain});
    if (use_bmi())
        return factorize_words(model, K, maxa, n, tolerate);
    return factorize_body<4, p4d>(model, K, maxa, n, tolerate);
}

void Substitute(const double* K, double128* const* V, int count, const int* maxa, int n)
{
    if (reference()) {
        for (int q = 0; q < count; ++q)
            kySkylineReference::Substitute(K, V[q], maxa, n);
        return;
    }
    substitute(K, V, count, maxa, n);
}

void Substitute(const double128* K, double128* const* V, int count, const int* maxa, int n)
{
    if (reference()) {
        for (int q = 0; q < count; ++q)
            kySkylineReference::Substitute(K, V[q], maxa, n);
        return;
    }
    substitute(K, V, count, maxa, n);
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
    auto reduce = [&](double** rows, int from, int width) {
        std::vector<double> C(static_cast<std::size_t>(width) + 1);
        if (avx2)
            reduce_back_avx2(A, rows, from, width, MAXA, NN, C.data());
        else
            reduce_back_portable(A, rows, from, width, MAXA, NN, C.data());
    };
    // Groups of four columns, each thread's in rows of its own on vector boundaries.
    const int parts = threads_for(2.0 * (MAXA[NN + 1] - 1) * count, (count + 3) / 4);
    if (parts <= 1 && count < 4)
        return reduce(R, first, count);
    run_parts(parts, [&](int p) {
        int from, to;
        part_range(count, parts, p, from, to);
        if (to <= from)
            return;
        OwnColumns<double> own(R, NN, first + from, to - from, (to - from + 3) / 4 * 4);
        reduce(own.rows.data(), 0, own.width);
        own.put_back(R, NN, first + from, to - from);
    });
}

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
        const int from = count * p / parts, to = count * (p + 1) / parts;
        if (to <= from)
            return;
        OwnColumns<double128> own(R, NN, first + from, to - from, to - from);
        reduce(own.rows.data(), 0, to - from);
        own.put_back(R, NN, first + from, to - from);
    });
}

void ProjectMany(double* const* R, double* const* T, double* P, int NN, int NC)
{
    if (reference())
        return kySkylineReference::Project(R, T, P, NN, NC);
    const bool avx2 = ActiveIsa() == Isa::avx2;
    const int parts = threads_for(0.5 * NN * NC * NC, NC / 4);
    run_parts(parts, [&](int p) {
        if (avx2)
            project_avx2(R, T, P, NN, NC, 1 + p, parts);
        else
            project_portable(R, T, P, NN, NC, 1 + p, parts);
    });
}

void ProjectMany(double128* const* R, double128* const* T, double128* P, int NN, int NC)
{
    if (reference())
        return kySkylineReference::Project(R, T, P, NN, NC);
    const int parts = threads_for(20.0 * NN * NC * NC, NC);
    const bool words = use_bmi();
    run_parts(parts, [&](int p) {
        if (words)
            project_words(R, T, P, NN, NC, 1 + p, parts);
        else
            project_plain(R, T, P, NN, NC, 1 + p, parts);
    });
}

void TimesMatrix(double** R, double* const* VEC, double* work, int NN, int NC)
{
    if (reference())
        return kySkylineReference::TimesMatrix(R, VEC, NN, NC);
    const bool avx2 = ActiveIsa() == Isa::avx2;
    const int parts = threads_for(1.0 * NN * NC * NC, NN / 64);
    run_parts(parts, [&](int p) {
        std::vector<double> own(static_cast<std::size_t>(NC) + 1);
        double* w = p == 0 ? work : own.data();
        const int i0 = 1 + NN * p / parts, i1 = 1 + NN * (p + 1) / parts;
        if (avx2)
            times_matrix_avx2(R, VEC, w, i0, i1, NC);
        else
            times_matrix_portable(R, VEC, w, i0, i1, NC);
    });
}

void TimesMatrix(double128** R, double128* const* VEC, double128* work, int NN, int NC)
{
    if (reference())
        return kySkylineReference::TimesMatrix(R, VEC, NN, NC);
    const int parts = threads_for(40.0 * NN * NC * NC, NN / 16);
    const bool words = use_bmi();
    run_parts(parts, [&](int p) {
        std::vector<double128> own(static_cast<std::size_t>(NC) + 1);
        double128* w = p == 0 ? work : own.data();
        const int i0 = 1 + NN * p / parts, i1 = 1 + NN * (p + 1) / parts;
        if (words)
            times_matrix_words(R, VEC, w, i0, i1, NC);
        else
            times_matrix_plain(R, VEC, w, i0, i1, NC);
    });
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

double ReductionProduct(double l, const double128& v)
{
    if (!use_fma_products())
        return reduce_product(l, v);
    return reduction_product_fma(l, v);
}

} // namespace kySkylineKernels
