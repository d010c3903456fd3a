// The sparse factorisation's BLAS calls shared among threads by blocks give what the whole calls give, and a
// factorisation whose every call is shared solves as one that shares none.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "fem/system/kyBlasSplit.h"
#include "fem/system/kySolverThreads.h"
#include "fem/system/kySparseSolver.h"

extern "C" {
// Fortran BLAS takes every argument by address, even sizes and option letters, which is why the
// tests keep them in named variables. Matrices are stored by columns, with the leading dimension
// as the step from one column to the next.
void dgemm_(const char* ta, const char* tb, const int* m, const int* n, const int* k, const double* alpha,
            const double* a, const int* lda, const double* b, const int* ldb, const double* beta, double* c,
            const int* ldc);
void dsyrk_(const char* uplo, const char* t, const int* n, const int* k, const double* alpha, const double* a,
            const int* lda, const double* beta, double* c, const int* ldc);
void dgemv_(const char* t, const int* m, const int* n, const double* alpha, const double* a, const int* lda,
            const double* x, const int* incx, const double* beta, double* y, const int* incy);
void dtrsm_(const char* side, const char* uplo, const char* t, const char* diag, const int* m, const int* n,
            const double* alpha, const double* a, const int* lda, double* b, const int* ldb);
}

namespace {

// The fixed seed makes a failure repeatable, and a different seed for each operand keeps them from
// being copies of one another.
std::vector<double> random_values(std::size_t count, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> v(count);
    for (double& x : v)
        x = value(random);
    return v;
}

// The blocks may round differently from the whole call, so terms are compared within a tolerance:
// absolute near zero, relative for large values. A term of 50 may differ by 5.1e-11. A failed
// ASSERT here leaves only this helper, and the calling test goes on.
void expect_close(const std::vector<double>& whole, const std::vector<double>& shared, const char* what)
{
    ASSERT_EQ(whole.size(), shared.size());
    for (std::size_t i = 0; i < whole.size(); ++i)
        ASSERT_NEAR(shared[i], whole[i], 1e-12 * (1.0 + std::fabs(whole[i]))) << what << " term " << i;
}

class BlasSplit : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(LoadSparseSolverLibrary()); }
    // The forced count outlives a test, so it is cleared here, where it is reached even when an
    // assertion ends the test early.
    void TearDown() override { kyBlasSplit::ForceParts(0); }
};

// Shapes of the factorisation's calls: the split runs along the longer side of the result, so both sides
// are covered, with edges that do not fall on whole blocks.
TEST_F(BlasSplit, ProductsInBlocksAreTheWholeProduct)
{
    struct Case {
        char ta, tb;
        int m, n, k;
    };
    // The results of 203 x 61 and 97 x 33 are longer in rows, those of 45 x 190 and 17 x 131 in
    // columns.
    const Case cases[] = {
        {'N', 'T', 203, 61, 37}, {'N', 'C', 45, 190, 12}, {'T', 'N', 97, 33, 50}, {'N', 'N', 17, 131, 9}};
    for (const Case& c : cases) {
        // A transposed operand is stored with its sides swapped. In the first case a is 203 x 37
        // with lda 206, and b is stored as 61 x 37 with ldb 62. The extra rows make each leading
        // dimension differ from the matrix size, so a block offset computed from the wrong one
        // gives wrong terms.
        const int lda = (c.ta == 'N' ? c.m : c.k) + 3, ldb = (c.tb == 'N' ? c.k : c.n) + 1, ldc = c.m + 5;
        const std::vector<double> a = random_values(static_cast<std::size_t>(lda) * (c.ta == 'N' ? c.k : c.m), 1);
        const std::vector<double> b = random_values(static_cast<std::size_t>(ldb) * (c.tb == 'N' ? c.n : c.k), 2);
        const std::vector<double> c0 = random_values(static_cast<std::size_t>(ldc) * c.n, 3);
        const double alpha = -1.0, beta = 0.5;
        std::vector<double> whole = c0, shared = c0;
        dgemm_(&c.ta, &c.tb, &c.m, &c.n, &c.k, &alpha, a.data(), &lda, b.data(), &ldb, &beta, whole.data(), &ldc);
        for (int parts : {2, 3, 7}) {
            kyBlasSplit::ForceParts(parts);
            // With beta = 0.5 the product reads C as well as writing it, so each part count must
            // start again from c0.
            shared = c0;
            ASSERT_TRUE(kyBlasSplit::Gemm(dgemm_, 4, &c.ta, &c.tb, &c.m, &c.n, &c.k, &alpha, a.data(), &lda, b.data(),
                                          &ldb, &beta, shared.data(), &ldc));
            // The whole buffer is compared, including the five spare rows under each column of C,
            // so a block that writes past its last row is caught too.
            expect_close(whole, shared, "gemm");
        }
    }
}

// The lower triangle in column blocks of equal area; what lies above the diagonal is left as it was.
TEST_F(BlasSplit, SymmetricProductInBlocksIsTheWholeProduct)
{
    const char lower = 'L', notrans = 'N';
    const int n = 157, k = 29, lda = n + 2, ldc = n + 4;
    const std::vector<double> a = random_values(static_cast<std::size_t>(lda) * k, 4);
    const std::vector<double> c0 = random_values(static_cast<std::size_t>(ldc) * n, 5);
    const double alpha = -1.0, beta = 1.0;
    std::vector<double> whole = c0;
    dsyrk_(&lower, &notrans, &n, &k, &alpha, a.data(), &lda, &beta, whole.data(), &ldc);
    // Columns of the lower triangle get shorter to the right, so equal areas mean unequal widths:
    // of 157 columns, the first 46 hold about as many terms as the other 111.
    for (int parts : {2, 5, 8}) {
        kyBlasSplit::ForceParts(parts);
        std::vector<double> shared = c0;
        // Below the diagonal square of a column block lies a rectangle, which is a general
        // product, hence dgemm_ beside dsyrk_.
        ASSERT_TRUE(kyBlasSplit::Syrk(dsyrk_, dgemm_, 4, &lower, &notrans, &n, &k, &alpha, a.data(), &lda, &beta,
                                      shared.data(), &ldc));
        expect_close(whole, shared, "syrk");
    }
    // The upper triangle is not shared: the caller runs it whole.
    const char upper = 'U';
    std::vector<double> untouched = c0;
    EXPECT_FALSE(kyBlasSplit::Syrk(dsyrk_, dgemm_, 4, &upper, &notrans, &n, &k, &alpha, a.data(), &lda, &beta,
                                   untouched.data(), &ldc));
    // After a false return the caller makes the whole call itself, so C must be exactly as it was;
    // with beta = 1 a partial update would be added twice.
    EXPECT_EQ(untouched, c0);
}

// From the right the rows of B are solved apart, from the left its columns.
TEST_F(BlasSplit, TriangularSolutionsInBlocksAreTheWholeSolution)
{
    const int m = 131, n = 47;
    for (const char side : {'R', 'L'}) {
        // The triangle multiplies B's columns from the right and its rows from the left, so its
        // order is 47 or 131.
        const int order = side == 'R' ? n : m, lda = order + 1, ldb = m + 3;
        std::vector<double> a = random_values(static_cast<std::size_t>(lda) * order, 6);
        // The other terms are at most 1 in size. For order 47 a row has at most 46 of them against
        // 48 on the diagonal, so the solution does not magnify rounding beyond the tolerance.
        for (int j = 0; j < order; ++j)
            a[static_cast<std::size_t>(j) * lda + j] = order + 1.0; // well conditioned
        const std::vector<double> b0 = random_values(static_cast<std::size_t>(ldb) * n, 7);
        // The 'N' in unit means the diagonal is not assumed to be ones, so the values set above
        // take part in the solution.
        const char lower = 'L', trans = 'C', unit = 'N';
        const double alpha = 1.0;
        std::vector<double> whole = b0;
        dtrsm_(&side, &lower, &trans, &unit, &m, &n, &alpha, a.data(), &lda, whole.data(), &ldb);
        kyBlasSplit::ForceParts(3);
        std::vector<double> shared = b0;
        ASSERT_TRUE(kyBlasSplit::Trsm(dtrsm_, 4, &side, &lower, &trans, &unit, &m, &n, &alpha, a.data(), &lda,
                                      shared.data(), &ldb));
        expect_close(whole, shared, side == 'R' ? "trsm right" : "trsm left");
    }
}

TEST_F(BlasSplit, MatrixVectorProductsInBlocksAreTheWholeProduct)
{
    const int m = 173, n = 59, lda = m + 2, inc = 1;
    const std::vector<double> a = random_values(static_cast<std::size_t>(lda) * n, 9);
    // One x serves both products: 'N' reads its first 59 terms, 'T' all 173. The result has the
    // other length.
    const std::vector<double> x = random_values(static_cast<std::size_t>(m), 10);
    const double alpha = -1.0, beta = 1.0;
    for (const char t : {'N', 'T'}) {
        const std::vector<double> y0 = random_values(static_cast<std::size_t>(t == 'N' ? m : n), 11);
        std::vector<double> whole = y0;
        dgemv_(&t, &m, &n, &alpha, a.data(), &lda, x.data(), &inc, &beta, whole.data(), &inc);
        kyBlasSplit::ForceParts(4);
        std::vector<double> shared = y0;
        ASSERT_TRUE(kyBlasSplit::Gemv(dgemv_, 4, &t, &m, &n, &alpha, a.data(), &lda, x.data(), &inc, &beta,
                                      shared.data(), &inc));
        expect_close(whole, shared, t == 'N' ? "gemv" : "gemv transposed");
        kyBlasSplit::ForceParts(0);
    }
}

TEST_F(BlasSplit, SmallCallsAndCallsOutsideAFactorisationAreNotShared)
{
    const char nt = 'N';
    const int m = 4, n = 4, k = 4;
    const double one = 1.0;
    std::vector<double> a(16, 1.0), c(16, 0.0);
    // No part count is forced here, so the size of the call decides, and a 4 x 4 product is
    // refused even though 8 is passed.
    EXPECT_FALSE(
        kyBlasSplit::Gemm(dgemm_, 8, &nt, &nt, &m, &n, &k, &one, a.data(), &m, a.data(), &m, &one, c.data(), &m));
    kyBlasSplit::ForceParts(4);
    const int big = 64;
    std::vector<double> a2(64 * 64, 1.0), c2(64 * 64, 0.0);
    // The opposite case: four parts are forced and the matrices are larger, but the 0 passed where
    // other calls give 4 or 8 still refuses the call.
    EXPECT_FALSE(kyBlasSplit::Gemm(dgemm_, 0, &nt, &nt, &big, &big, &big, &one, a2.data(), &big, a2.data(), &big, &one,
                                   c2.data(), &big));
    // A product of ones would have put 64 in every term, so zeros show that nothing was computed.
    EXPECT_EQ(c2, std::vector<double>(64 * 64, 0.0));
}

// A 2-D grid's Laplacian: supernodes of tens of columns, so that every product, symmetric product and
// triangular solution of the factorisation is shared when forced.
kyLowerCsc grid_laplacian(int side)
{
    kyLowerCsc A;
    A.n = static_cast<std::int64_t>(side) * side;
    // The leading zero gives n + 1 pointers, so column j always runs from pointer j up to pointer
    // j + 1.
    A.columnPointers.push_back(0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const int j = y * side + x;
            A.rowIndices.push_back(j);
            // A point has at most four neighbours at -1 each, so the small excess over 4 makes the
            // matrix strictly diagonally dominant and hence positive definite.
            A.values.push_back(4.0 + 1e-3);
            // Only neighbours with a higher number are stored, which gives the lower triangle with
            // rows ascending in each column. For side 3, column 0 holds rows 0, 1 and 3. At the
            // end of a grid line j + 1 is the start of the next line, not a neighbour, so it is
            // left out.
            if (x + 1 < side) {
                A.rowIndices.push_back(j + 1);
                A.values.push_back(-1.0);
            }
            if (y + 1 < side) {
                A.rowIndices.push_back(j + side);
                A.values.push_back(-1.0);
            }
            A.columnPointers.push_back(static_cast<std::int64_t>(A.rowIndices.size()));
        }
    return A;
}

TEST_F(BlasSplit, FactorisationSharedInBlocksSolvesAsTheWholeOne)
{
    const kyLowerCsc A = grid_laplacian(60);
    const std::size_t n = static_cast<std::size_t>(A.n);
    const std::vector<double> b = random_values(n, 8);
    // Each run takes a new solver through analyse, factorise and solve in that order, and solve
    // overwrites the copy of b with the solution. The checks are EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    auto solve = [&](int parts) {
        kyBlasSplit::ForceParts(parts);
        auto solver = MakeSparseSolver();
        EXPECT_TRUE(solver->analyse(A));
        EXPECT_TRUE(solver->factorise(A));
        std::vector<double> x = b;
        EXPECT_TRUE(solver->solve(x.data(), 1));
        return x;
    };
    // The solution through the library's own calls, as when its direct routines are not found, so that its
    // products go through the split too.
    const kySparseMethod kept = SparseMethod();
    SparseMethod().directBlas = SparseMethod().shareRowsUp = false;
    const int threads = SolverThreads();
    SetSolverThreads(4);
    const std::vector<double> whole = solve(0);
    // Read between the two runs, so that calls shared by the first are not credited to the forced
    // one.
    const long before = kyBlasSplit::SharedCalls();
    const std::vector<double> shared = solve(3);
    // The thread count and method settings outlast this test, so both are put back before a failed
    // assertion can end it.
    SetSolverThreads(threads > 0 ? threads : 1);
    SparseMethod() = kept;
    // Without this, two runs that shared nothing would agree and the comparison would prove
    // nothing.
    EXPECT_GT(kyBlasSplit::SharedCalls(), before + 10);
    expect_close(whole, shared, "solution");
    // And it is the solution: A x = b.
    std::vector<double> r = b;
    // Only the lower triangle is stored, so a term at (i, j) also stands for (j, i) and is
    // subtracted in both rows. The diagonal is its own mirror and must count once.
    for (std::size_t j = 0; j < n; ++j)
        for (std::int64_t p = A.columnPointers[j]; p < A.columnPointers[j + 1]; ++p) {
            const std::size_t i = static_cast<std::size_t>(A.rowIndices[static_cast<std::size_t>(p)]);
            r[i] -= A.values[static_cast<std::size_t>(p)] * shared[j];
            if (i != j)
                r[j] -= A.values[static_cast<std::size_t>(p)] * shared[i];
        }
    for (std::size_t i = 0; i < n; ++i)
        ASSERT_NEAR(r[i], 0.0, 1e-10) << i;
}

} // namespace
