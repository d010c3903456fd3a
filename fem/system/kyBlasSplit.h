// Large level-3 BLAS calls of the sparse factorisation shared among threads by blocks of their result, each
// block one call of the BLAS on its own thread. The threaded BLAS shares such calls badly when they are thin
// (a few hundred rows against thousands), which is most of a supernodal factorisation's large calls: split
// this way the large ones ran two to four times faster on eight threads. Every block is computed by the same routine
// over the same inner dimension, so the blocks give what the whole call gives, to rounding.
#pragma once

#include <functional>
#include <vector>

namespace kyBlasSplit {

using gemm_t = void (*)(const char* ta, const char* tb, const int* m, const int* n, const int* k, const double* alpha,
                        const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
                        const int* ldc);
using syrk_t = void (*)(const char* uplo, const char* t, const int* n, const int* k, const double* alpha,
                        const double* a, const int* lda, const double* beta, double* c, const int* ldc);
using gemv_t = void (*)(const char* t, const int* m, const int* n, const double* alpha, const double* a, const int* lda,
                        const double* x, const int* incx, const double* beta, double* y, const int* incy);
using trsm_t = void (*)(const char* side, const char* uplo, const char* t, const char* diag, const int* m, const int* n,
                        const double* alpha, const double* a, const int* lda, double* b, const int* ldb);

// Each runs the call in blocks on up to `threads` threads, this one among them, and returns true; false when
// the call is too small to share or `threads` is 0 (outside a factorisation), and the caller runs it whole.
// The blocks follow the call alone, never the thread count, so neither do the sums: on one thread, or while
// another thread's call holds the threads, they run one after another on this one.
// The routines given must be safe to call from several threads at once and use one thread each.
bool Gemm(gemm_t gemm, int threads, const char* ta, const char* tb, const int* m, const int* n, const int* k,
          const double* alpha, const double* a, const int* lda, const double* b, const int* ldb, const double* beta,
          double* c, const int* ldc);
// Lower triangle, no transpose (C = alpha A A^T + beta C) only: the blocks below the diagonal are products.
bool Syrk(syrk_t syrk, gemm_t gemm, int threads, const char* uplo, const char* t, const int* n, const int* k,
          const double* alpha, const double* a, const int* lda, const double* beta, double* c, const int* ldc);
bool Trsm(trsm_t trsm, int threads, const char* side, const char* uplo, const char* t, const char* diag, const int* m,
          const int* n, const double* alpha, const double* a, const int* lda, double* b, const int* ldb);

// Row blocks (their edges) of a triangular solution from the right of m rows and n columns by the thread count,
// a few for each thread, as the sparse factor's older way shares it; empty when it runs whole.
std::vector<int> TrsmRowBlocks(int m, int n, int threads);

// A solution's matrix-vector products, which read the factor once: shared by blocks of y, they read it with
// several threads' memory bandwidth. Its blocks follow the thread count: each term of y is one block's, with the
// whole call's sums.
bool Gemv(gemv_t gemv, int threads, const char* t, const int* m, const int* n, const double* alpha, const double* a,
          const int* lda, const double* x, const int* incx, const double* beta, double* y, const int* incy);

// Runs f(0) .. f(parts - 1) on up to `threads` threads, this one among them, or all on this thread when the
// threads are held by another thread's work or fewer than two.
void RunBlocks(int threads, int parts, const std::function<void(int)>& f);

// Calls shared so far, for tests.
long SharedCalls();

// Tests: share every call, whatever its size, in this many blocks; 0 restores the automatic choice.
void ForceParts(int parts);

} // namespace kyBlasSplit
