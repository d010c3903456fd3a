// The numerical supernodal L L^T factorisation on the threads of the solver. A supernode is final once every
// supernode below it in the elimination tree is, and it reads only those: the independent subtrees low in the
// tree are factorised at the same time, one thread and a one-thread BLAS each, then the few large supernodes at
// the top one after another, each with its products shared among all the threads. Left-looking: a supernode
// gathers the updates of the supernodes below it that reach its columns, then factorises its diagonal block
// and divides the rows below by it, the largest in tiles. In the program's way every call of the BLAS works on
// parts of a fixed size, so the factor's bits do not depend on the thread count.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "fem/system/kyBlasSplit.h"
#include "fem/system/kySparseSolver.h"

// The symbolic factor, in the layout of CHOLMOD's supernodal factor (all arrays 0-based).
struct kySupernodal {
    std::int64_t n = 0;
    std::int64_t supernodes = 0;
    const std::int64_t* super = nullptr; // supernodes + 1: first column of each supernode
    const std::int64_t* pi = nullptr;    // supernodes + 1: where each supernode's rows start in rows
    const std::int64_t* px = nullptr;    // supernodes + 1: where each supernode's values start in x
    const std::int64_t* rows = nullptr;  // each supernode's rows ascending, its own columns first
    const std::int64_t* perm = nullptr;  // column k of the factor is column perm[k] of the matrix
    std::int64_t xsize = 0;              // values of the factor
};

struct kyTreeBlas {
    using potrf_t = void (*)(const char* uplo, const int* n, double* a, const int* lda, int* info);
    potrf_t potrf = nullptr;
    kyBlasSplit::gemm_t gemm = nullptr;
    kyBlasSplit::syrk_t syrk = nullptr;
    kyBlasSplit::trsm_t trsm = nullptr;
    void (*set_threads)(int) = nullptr; // the BLAS's own threads; null when it has none
    // For the solutions only.
    kyBlasSplit::gemv_t gemv = nullptr;
    using trsv_t = void (*)(const char* uplo, const char* t, const char* diag, const int* n, const double* a,
                            const int* lda, double* x, const int* incx);
    trsv_t trsv = nullptr;
};

struct kyTreeResult {
    std::int64_t failed = -1; // the factor's first column with a pivot that is not positive, else -1
    bool stopped = false;     // asked to stop: the factor is lost
};

// Factorises A (lower triangle, the matrix's own numbering) into x, each supernode's columns one after another
// with its rows as leading dimension; `zeroed` when x holds zeros already. On `threads` threads; a column with a pivot
// that is not positive ends it at the first such column in the order of the supernodes, the one a factorisation on one
// thread meets.
kyTreeResult TreeFactorise(const kySupernodal& L, const kyLowerCsc& A, double* x, bool zeroed, const kyTreeBlas& blas,
                           int threads, kySparseProgress* progress);

// The solutions with a factor of TreeFactorise on the threads of the solver: up the tree from the subtrees at
// the same time, then down it. Each supernode gathers what the supernodes below it give its rows, one product
// each, and subtracts them in the order of those supernodes; its own products are cut in blocks of a fixed
// size. The sums therefore never depend on the threads or on which subtrees were taken apart.
class kyTreeSolve {
public:
    // `L` must outlive this; made once for every solution with its factor.
    kyTreeSolve(const kySupernodal& L, int threads);
    ~kyTreeSolve();
    kyTreeSolve(const kyTreeSolve&) = delete;
    kyTreeSolve& operator=(const kyTreeSolve&) = delete;

    // Solves L L^T y = b in place for `count` right-hand sides of n terms one after another, b in the matrix's own
    // numbering; the BLAS on one thread each. Each gets the bits of its solution alone.
    void solve(const double* x, double* b, int count, const kyTreeBlas& blas) const;

private:
    struct Plan;
    std::unique_ptr<Plan> m_pPlan;
};
