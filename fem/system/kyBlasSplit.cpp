#include "fem/system/kyBlasSplit.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <mutex>
#include <vector>

#include "tools/kvsParallel.h"

namespace kyBlasSplit {

namespace {

// Operations of one block at the least: about 0.1 ms on one core, against a few microseconds to hand it over.
constexpr double kBlockOperations = 4.0e6;
// Rows or columns of one block at the least, and the multiple its edges fall on.
constexpr int kBlockEdge = 16;
constexpr int kAlign = 8;
// Terms of the matrix one block of a matrix-vector product reads at the least (about 0.1 ms).
constexpr double kBlockTerms = 2.0e5;

// Blocks per thread at the most: a thread that the system stops for a while holds up its call by one small
// block only, and the others take the rest.
constexpr int kBlocksPerThread = 3;
// Blocks of a factorisation's call at the most, on any thread count: the BLAS's sums follow the blocks, so the
// blocks follow the call alone.
constexpr int kFactorBlocks = 24;

std::atomic<int> s_ForcedParts{0};
std::atomic<long> s_SharedCalls{0};

// The blocks of one call at a time on the program's threads, each thread taking the next block when done with
// one: a thread that the system stops for a while holds up its call by one small block only. A call made while
// another is shared runs whole, as the threaded BLAS runs it.
std::mutex s_Busy;

bool run_shared(int threads, int parts, const std::function<void(int)>& f)
{
    const std::unique_lock busy(s_Busy, std::try_to_lock);
    if (!busy.owns_lock())
        return false;
    std::atomic<int> next{0};
    RunTogether(std::min(threads, parts), [&](int) {
        for (int i = next.fetch_add(1, std::memory_order_relaxed); i < parts;
             i = next.fetch_add(1, std::memory_order_relaxed))
            f(i);
    });
    return true;
}

// Blocks for a call of `operations` whose split dimension is `extent`, at most `most`: 1 means run it whole.
// None outside a factorisation (no threads); as many as the tests force.
int parts_within(double operations, int extent, int threads, int most)
{
    if (threads <= 0)
        return 1;
    const int forced = s_ForcedParts.load(std::memory_order_relaxed);
    if (forced > 0)
        return std::clamp(extent / kAlign, 1, forced);
    const double byWork = std::floor(operations / kBlockOperations);
    return static_cast<int>(
        std::clamp(std::min(byWork, static_cast<double>(extent / kBlockEdge)), 1.0, static_cast<double>(most)));
}

// A few blocks per thread.
int parts_for(double operations, int extent, int threads)
{
    return threads < 2 && s_ForcedParts.load(std::memory_order_relaxed) <= 0
               ? 1
               : parts_within(operations, extent, threads, kBlocksPerThread * threads);
}

// The blocks of a factorisation's call: from the call alone, on any thread count.
int factor_parts_for(double operations, int extent, int threads)
{
    return parts_within(operations, extent, threads, kFactorBlocks);
}

// The edges of `parts` blocks of [0, extent), on multiples of kAlign.
std::vector<int> even_edges(int extent, int parts)
{
    std::vector<int> edges(static_cast<std::size_t>(parts) + 1, extent);
    edges[0] = 0;
    for (int i = 1; i < parts; ++i)
        edges[static_cast<std::size_t>(i)] =
            std::clamp(static_cast<int>(static_cast<long long>(extent) * i / parts) / kAlign * kAlign,
                       edges[static_cast<std::size_t>(i) - 1], extent);
    return edges;
}

bool is(const char* flag, char c)
{
    return *flag == c || *flag == c + ('a' - 'A');
}

// The blocks on the threads, or one after another on this one when another call holds them: the blocks all the
// same, whose sums the whole call would not give.
bool share(int threads, int parts, const std::function<void(int)>& f)
{
    const int forced = s_ForcedParts.load(std::memory_order_relaxed);
    if (threads < 2 || !run_shared(forced > 0 ? std::max(threads, 2) : threads, parts, f))
        for (int i = 0; i < parts; ++i)
            f(i);
    s_SharedCalls.fetch_add(1, std::memory_order_relaxed);
    return true;
}

// Runs block(first, size) for every block between consecutive edges, shared among the threads.
bool share_blocks(int threads, const std::vector<int>& edges, const std::function<void(int, int)>& block)
{
    return share(threads, static_cast<int>(edges.size()) - 1, [&](int i) {
        const int first = edges[static_cast<std::size_t>(i)];
        const int size = edges[static_cast<std::size_t>(i) + 1] - first;
        if (size > 0)
            block(first, size);
    });
}

// The edges of the blocks of a call of `operations` split along `extent`; empty when it runs whole.
std::vector<int> blocks_for(double operations, int extent, int threads)
{
    const int parts = parts_for(operations, extent, threads);
    return parts < 2 ? std::vector<int>() : even_edges(extent, parts);
}
std::vector<int> factor_blocks_for(double operations, int extent, int threads)
{
    const int parts = factor_parts_for(operations, extent, threads);
    return parts < 2 ? std::vector<int>() : even_edges(extent, parts);
}

} // namespace

bool Gemm(gemm_t gemm, int threads, const char* ta, const char* tb, const int* m, const int* n, const int* k,
          const double* alpha, const double* a, const int* lda, const double* b, const int* ldb, const double* beta,
          double* c, const int* ldc)
{
    const bool byRows = *m >= *n;
    const int extent = byRows ? *m : *n;
    const std::vector<int> edges = factor_blocks_for(2.0 * *m * *n * *k, extent, threads);
    if (edges.empty())
        return false;
    return share_blocks(threads, edges, [&](int first, int size) {
        if (byRows) {
            const double* ai = is(ta, 'N') ? a + first : a + static_cast<std::ptrdiff_t>(first) * *lda;
            gemm(ta, tb, &size, n, k, alpha, ai, lda, b, ldb, beta, c + first, ldc);
        } else {
            const double* bj = is(tb, 'N') ? b + static_cast<std::ptrdiff_t>(first) * *ldb : b + first;
            gemm(ta, tb, m, &size, k, alpha, a, lda, bj, ldb, beta, c + static_cast<std::ptrdiff_t>(first) * *ldc, ldc);
        }
    });
}

bool Syrk(syrk_t syrk, gemm_t gemm, int threads, const char* uplo, const char* t, const int* n, const int* k,
          const double* alpha, const double* a, const int* lda, const double* beta, double* c, const int* ldc)
{
    if (!is(uplo, 'L') || !is(t, 'N'))
        return false;
    const int parts = factor_parts_for(1.0 * *n * *n * *k, *n, threads);
    if (parts < 2)
        return false;
    // Column blocks of equal area of the lower triangle: the first ones are tall, the last ones wide.
    std::vector<int> edges(static_cast<std::size_t>(parts) + 1, *n);
    edges[0] = 0;
    const double nn = static_cast<double>(*n);
    for (int i = 1; i < parts; ++i) {
        const double area = nn * nn / 2.0 * i / parts;
        const int j = static_cast<int>(nn - std::sqrt(std::max(nn * nn - 2.0 * area, 0.0)));
        edges[static_cast<std::size_t>(i)] =
            std::clamp(j / kAlign * kAlign, edges[static_cast<std::size_t>(i) - 1], *n);
    }
    const char notrans = 'N', trans = 'T';
    return share_blocks(threads, edges, [&](int first, int width) {
        const int last = first + width;
        double* diagonal = c + first + static_cast<std::ptrdiff_t>(first) * *ldc;
        syrk(uplo, t, &width, k, alpha, a + first, lda, beta, diagonal, ldc);
        const int below = *n - last;
        if (below > 0)
            gemm(&notrans, &trans, &below, &width, k, alpha, a + last, lda, a + first, lda, beta,
                 c + last + static_cast<std::ptrdiff_t>(first) * *ldc, ldc);
    });
}

bool Trsm(trsm_t trsm, int threads, const char* side, const char* uplo, const char* t, const char* diag, const int* m,
          const int* n, const double* alpha, const double* a, const int* lda, double* b, const int* ldb)
{
    // From the right the rows of B are solved apart, from the left its columns.
    const bool right = is(side, 'R');
    const int extent = right ? *m : *n;
    const double order = right ? *n : *m;
    const std::vector<int> edges = factor_blocks_for(order * *m * *n, extent, threads);
    if (edges.empty())
        return false;
    return share_blocks(threads, edges, [&](int first, int size) {
        if (right)
            trsm(side, uplo, t, diag, &size, n, alpha, a, lda, b + first, ldb);
        else
            trsm(side, uplo, t, diag, m, &size, alpha, a, lda, b + static_cast<std::ptrdiff_t>(first) * *ldb, ldb);
    });
}

std::vector<int> TrsmRowBlocks(int m, int n, int threads)
{
    return blocks_for(1.0 * n * m * n, m, threads);
}

bool Gemv(gemv_t gemv, int threads, const char* t, const int* m, const int* n, const double* alpha, const double* a,
          const int* lda, const double* x, const int* incx, const double* beta, double* y, const int* incy)
{
    if (*incy <= 0)
        return false;
    // y has m terms without transposition, n with.
    const bool byRows = is(t, 'N');
    const int extent = byRows ? *m : *n;
    const std::vector<int> edges = blocks_for(kBlockOperations / kBlockTerms * *m * *n, extent, threads);
    if (edges.empty())
        return false;
    return share_blocks(threads, edges, [&](int first, int size) {
        double* yi = y + static_cast<std::ptrdiff_t>(first) * *incy;
        if (byRows)
            gemv(t, &size, n, alpha, a + first, lda, x, incx, beta, yi, incy);
        else
            gemv(t, m, &size, alpha, a + static_cast<std::ptrdiff_t>(first) * *lda, lda, x, incx, beta, yi, incy);
    });
}

void RunBlocks(int threads, int parts, const std::function<void(int)>& f)
{
    if (parts >= 2 && threads >= 2 && run_shared(threads, parts, f))
        return;
    for (int i = 0; i < parts; ++i)
        f(i);
}

long SharedCalls()
{
    return s_SharedCalls.load(std::memory_order_relaxed);
}

void ForceParts(int parts)
{
    s_ForcedParts.store(parts, std::memory_order_relaxed);
}

} // namespace kyBlasSplit
