// The sparse solver on its own: a factorisation reports its progress up to 100 and stops when asked, and the
// solution solves the matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fem/solvers/kySparseSolver.h"

namespace {

// The second-difference matrix of n equations (2 on the diagonal, -1 beside it), lower triangle.
kyLowerCsc second_difference(int n)
{
    kyLowerCsc A;
    A.n = n;
    A.columnPointers.push_back(0);
    for (int j = 0; j < n; ++j) {
        A.rowIndices.push_back(j);
        A.values.push_back(2.0);
        if (j + 1 < n) {
            A.rowIndices.push_back(j + 1);
            A.values.push_back(-1.0);
        }
        A.columnPointers.push_back(static_cast<std::int64_t>(A.rowIndices.size()));
    }
    return A;
}

TEST(SparseSolver, FactorisationReportsProgressAndSolves)
{
    const int n = 400;
    const kyLowerCsc A = second_difference(n);
    auto solver = MakeSparseSolver();
    ASSERT_TRUE(solver->analyse(A));
    kySparseProgress progress;
    ASSERT_TRUE(solver->factorise(A, &progress));
    EXPECT_EQ(progress.percent.load(), 100);
    // x = 1, 2, ..., n gives 0 everywhere but the last load, n + 1.
    std::vector<double> b(n, 0.0);
    b[n - 1] = n + 1.0;
    ASSERT_TRUE(solver->solve(b.data(), 1));
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(b[i], i + 1.0, 1e-9 * n) << i;
}

TEST(SparseSolver, FactorisationAskedToStopEndsAsNotPositiveDefinite)
{
    const kyLowerCsc A = second_difference(50);
    auto solver = MakeSparseSolver();
    ASSERT_TRUE(solver->analyse(A));
    kySparseProgress progress;
    progress.stop.store(true);
    EXPECT_FALSE(solver->factorise(A, &progress));
    EXPECT_EQ(solver->error_code(), -4);
    EXPECT_LT(progress.percent.load(), 100);
    // The same solver factorises again when not stopped.
    kySparseProgress again;
    EXPECT_TRUE(solver->factorise(A, &again));
}

} // namespace
