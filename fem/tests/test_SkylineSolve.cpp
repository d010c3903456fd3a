// Skyline L D L^T in 64 and 128 bits against dense solutions, pivots that are not positive, and the
// measure of the digits the factorization lost.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/system/SkylineSolve.h"
#include "fem/system/kyMatrix.h"
#include "fem/system/kySolutionData.h"
#include "testsupport/fem/kySkylineTesting.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

using kvsDouble128NS::double128;

// A symmetric matrix in skyline form built from its dense terms (0-based, row-major) and column heights.
struct Skyline {
    int n = 0;
    // One-based: maxa[c] is the index in K of the diagonal of column c, and the terms above it
    // follow going upward, so term (k, c) sits at K[maxa[c] + c - k].
    std::vector<int> maxa;
    std::vector<double> K;

    Skyline(const std::vector<double>& dense, const std::vector<int>& heights) : n(static_cast<int>(heights.size()))
    {
        SkylineFromDense(dense, heights, maxa, K);
    }
    // Widening a double to 128 bits is exact, so both precisions factor the same matrix.
    std::vector<double128> K128() const { return std::vector<double128>(K.begin(), K.end()); }
};

std::vector<double128> load(const std::vector<double>& b)
{
    // Element 0 is a placeholder, since the solver's vectors are read from index 1: term i of b
    // lands at v[i + 1].
    std::vector<double128> v(1);
    for (double x : b)
        v.push_back(double128(x));
    return v;
}

std::vector<double> dense_solve(const std::vector<double>& A, const std::vector<double>& b)
{
    const int n = static_cast<int>(b.size());
    kyMatrix a = alloc_matrix(n, n, 1);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            a[i + 1][j + 1] = A[i * n + j];
    std::vector<int> indx(static_cast<std::size_t>(n) + 1);
    double d = 0;
    // The factorization replaces a with its factors and fills indx, and lu_solve needs both, so
    // the order is fixed. The solution then overwrites the right-hand side in x, whose unused
    // element 0 is dropped on return.
    ludcmp(a, n, indx.data(), d);
    std::vector<double> x(1);
    x.insert(x.end(), b.begin(), b.end());
    lu_solve(a, n, indx.data(), x.data());
    return std::vector<double>(x.begin() + 1, x.end());
}

// Random SPD matrix with a random profile: terms inside the profile in [-1, 1], diagonal dominant.
std::vector<double> random_spd(std::mt19937& rng, std::vector<int>& heights, int n)
{
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> A(static_cast<std::size_t>(n) * n, 0.0);
    heights.assign(static_cast<std::size_t>(n), 0);
    for (int c = 1; c < n; ++c) {
        // The height counts the terms above the diagonal, from 0 to c. With c = 3 and height 2,
        // rows 1 and 2 are filled and row 0 stays zero, outside the profile.
        heights[static_cast<std::size_t>(c)] = std::uniform_int_distribution<int>(0, c)(rng);
        for (int r = c - heights[static_cast<std::size_t>(c)]; r < c; ++r)
            A[r * n + c] = A[c * n + r] = value(rng);
    }
    for (int i = 0; i < n; ++i) {
        // Starting from 1 makes each diagonal exceed the sum of the absolute values beside it by
        // 1. A symmetric matrix with that property has no eigenvalue below 1, so no pivot can fail
        // whatever the random terms are.
        double sum = 1.0;
        for (int j = 0; j < n; ++j)
            sum += j == i ? 0.0 : std::abs(A[i * n + j]);
        A[i * n + i] = sum;
    }
    return A;
}

TEST(SkylineSolve, MatchesDenseSolveIn64And128Bits)
{
    std::mt19937 rng(7);
    for (int n : {1, 2, 5, 12, 30}) {
        SCOPED_TRACE(n);
        std::vector<int> heights;
        const std::vector<double> A = random_spd(rng, heights, n);
        std::vector<double> b(static_cast<std::size_t>(n));
        for (double& x : b)
            x = std::uniform_real_distribution<double>(-10.0, 10.0)(rng);
        const std::vector<double> expected = dense_solve(A, b);

        Skyline s(A, heights);
        std::vector<double> K = s.K;
        std::vector<double128> K128 = s.K128();
        std::vector<double128> v = load(b);
        std::vector<double128> v128 = load(b);
        // Mode 1 overwrites K with its factors and mode 2 solves with them in place in v, so the
        // two calls must keep this order and share the same K. The right-hand side is in 128 bits
        // even when the matrix is in 64.
        ASSERT_EQ(SkylineSolve(nullptr, K.data(), nullptr, s.maxa.data(), n, -1, 1, false), 1);
        SkylineSolve(nullptr, K.data(), v.data(), s.maxa.data(), n, -1, 2, false);
        ASSERT_EQ(SkylineSolve(nullptr, K128.data(), nullptr, s.maxa.data(), n, -1, 1, false), 1);
        SkylineSolve(nullptr, K128.data(), v128.data(), s.maxa.data(), n, -1, 2, false);
        for (int i = 0; i < n; ++i) {
            // The tolerance is relative for large terms and absolute near zero. The reference
            // solution is itself in 64 bits, so the 128-bit result is held to the same tolerance.
            EXPECT_NEAR(static_cast<double>(v[i + 1]), expected[i], 1e-12 * (1 + std::abs(expected[i])));
            EXPECT_NEAR(static_cast<double>(v128[i + 1]), expected[i], 1e-12 * (1 + std::abs(expected[i])));
        }

        // The factors rebuild the matrix inside the profile: sum_k L(k,r) D(k) L(k,c) = A(r,c).
        auto L = [&](int k, int c) { return k == c ? 1.0 : (c - k <= heights[c - 1] ? K[s.maxa[c] + c - k] : 0.0); };
        for (int c = 1; c <= n; ++c)
            for (int r = c - heights[static_cast<std::size_t>(c - 1)]; r <= c; ++r) {
                // The sum stops at k = r because L(k, r) is zero below the diagonal. Terms above a
                // column's height count as zero too, as they have no place in K.
                double sum = 0.0;
                for (int k = 1; k <= r; ++k)
                    sum += L(k, r) * K[static_cast<std::size_t>(s.maxa[k])] * L(k, c);
                EXPECT_NEAR(sum, A[(r - 1) * n + (c - 1)], 1e-12 * A[(c - 1) * n + (c - 1)]) << r << "," << c;
            }
    }
}

TEST(SkylineSolve, TwoByTwoFactorsAndSolution)
{
    // [4 2; 2 3] = L D L^T with D = (4, 2), L(1,2) = 1/2; the solution of (2, 3) is (0, 1).
    const Skyline s({4, 2, 2, 3}, {0, 1});
    std::vector<double> K = s.K;
    std::vector<double128> K128 = s.K128();
    SkylineSolve(nullptr, K.data(), nullptr, s.maxa.data(), 2, -1, 1, false);
    SkylineSolve(nullptr, K128.data(), nullptr, s.maxa.data(), 2, -1, 1, false);
    // The pivots replace the diagonals and L replaces the terms above: D(2) = 3 - 2 * 2 / 4 = 2 at
    // K[2], and L(1,2) = 2 / 4 at K[3]. Each value is exact in binary, which allows tests for
    // equality.
    EXPECT_EQ(K[1], 4.0);
    EXPECT_EQ(K[2], 2.0);
    EXPECT_EQ(K[3], 0.5);
    EXPECT_TRUE(K128[2] == 2 && K128[3] == 0.5);
    // Forward reduction gives (2, 3 - 0.5 * 2) = (2, 2), division by D gives (0.5, 1), and back
    // substitution gives x1 = 0.5 - 0.5 * 1 = 0.
    std::vector<double128> v = load({2, 3});
    SkylineSolve(nullptr, K.data(), v.data(), s.maxa.data(), 2, -1, 2, false);
    EXPECT_EQ(static_cast<double>(v[1]), 0.0);
    EXPECT_EQ(static_cast<double>(v[2]), 1.0);
}

TEST(SkylineSolve, NonPositivePivotIsThrownAsItsEquation)
{
    // A free spring [k -k; -k k] (a rigid-body motion) fails at equation 2; a zero stiffness at equation 1.
    struct Case {
        const char* name;
        std::vector<double> dense;
        std::vector<int> heights;
        int equation;
    };
    // The second pivots are 3 - 9 / 3 = 0 for the spring and 1 - 4 / 1 = -3 for the indefinite
    // matrix, so both a zero and a negative pivot are covered.
    const Case cases[] = {
        {"free spring", {3, -3, -3, 3}, {0, 1}, 2},
        {"no stiffness at all", {0, 0, 0, 2}, {0, 0}, 1},
        {"indefinite", {1, 2, 2, 1}, {0, 1}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Skyline s(c.dense, c.heights);
        std::vector<double> K = s.K;
        try {
            SkylineSolve(nullptr, K.data(), nullptr, s.maxa.data(), 2, -1, 1, false);
            // Reached only when nothing was thrown; without it a factorization that accepted the
            // matrix would pass unnoticed.
            ADD_FAILURE() << "no pivot reported";
        } catch (int e) {
            EXPECT_EQ(e, c.equation);
        }
        std::vector<double128> K128 = s.K128();
        try {
            SkylineSolve(nullptr, K128.data(), nullptr, s.maxa.data(), 2, -1, 1, false);
            ADD_FAILURE() << "no pivot reported";
        } catch (int e) {
            EXPECT_EQ(e, c.equation);
        }
        // The failed factorization worked in place, so K is restored first. With the last argument
        // true, the bad pivot is reported by a return value of 0 instead of a throw.
        K = s.K;
        EXPECT_EQ(SkylineSolve(nullptr, K.data(), nullptr, s.maxa.data(), 2, -1, 1, true), 0);
    }
}

TEST(SkylineSolve, MechanismNamesItsNodeAndFreedom)
{
    // Nodes 10 and 20 tied by an X spring only; node 10 held in all but X: the pair slides along X, and
    // the pivot of node 20's X freedom vanishes.
    CkyStruct m(kyNoFileInput);
    m.m_Nodes = {kyNd(10), kyNd(20)};
    kySupt s(10);
    s.dofFlags = "022222";
    kySupt t(20);
    t.dofFlags = "022222";
    m.m_Supports = {s, t};
    m.GetIds();
    // Of the 12 freedoms of two nodes, the 10 flagged 2 get no equation. The two X freedoms left
    // match the order of the matrix below.
    ASSERT_EQ(m.m_nEquations, 2);
    const Skyline sky({5, -5, -5, 5}, {0, 1});
    std::vector<double> K = sky.K;
    int equation = 0;
    try {
        SkylineSolve(&m, K.data(), nullptr, sky.maxa.data(), 2, -1, 1, false);
    } catch (int e) {
        equation = e;
    }
    int node = 0, dof = 0;
    // Equation 2 has to map back to the second node's X freedom, numbered from 1, which ties the
    // thrown number to the numbering made by GetIds.
    m.FindDof(node, dof, 2, equation);
    EXPECT_EQ(node, 20);
    EXPECT_EQ(dof, 1);
}

// A two-spring chain: ground -ks- u1 -kb- u2. Its second pivot is kb ks / (ks + kb), so the factorization
// loses log10((ks + kb) / ks) digits there.
struct StabilityRun {
    std::vector<kyRecordingHost::Row> rows;
    std::string error;
};

StabilityRun run_stability(int solver, double stiffRatio, bool interactive, std::deque<int> answers = {})
{
    kyRecordingHost host;
    host.answers = std::move(answers);
    // Declared before the model, so the recording host is still in place when the model is
    // destroyed.
    kyScopedHost scoped(host);
    CkyStruct m(kyNoFileInput);
    m.set_solver_wnds();
    m.m_nSolver = solver;
    m.m_bInteractive = interactive;
    m.m_nEquations = 2;
    const double ks = 1.0, kb = stiffRatio;
    // The sum is formed in 64 bits for both solvers. Even at a ratio of 3e15 it stays below 2^53,
    // about 9e15, so the ground spring's 1 is not rounded away.
    const Skyline s({ks + kb, -kb, -kb, kb}, {0, 1});
    kySolutionData data;
    data.maxa = s.maxa;
    if (solver == 0) {
        data.stiffness = s.K;
        // The factorization overwrites the diagonals with pivots, so the original ones are kept
        // here, from index 1, to measure the loss against. At equation 2 the ratio is kb / (kb ks
        // / (ks + kb)) = ks + kb.
        data.diagonalCopy = {0, ks + kb, kb, 0};
        SkylineSolve(&m, data.stiffness.data(), nullptr, data.maxa.data(), 2, -1, 1, false);
    } else {
        data.stiffness128 = s.K128();
        data.diagonalCopy128 = {0, ks + kb, kb, 0};
        SkylineSolve(&m, data.stiffness128.data(), nullptr, data.maxa.data(), 2, -1, 1, false);
    }
    StabilityRun out;
    // Only the stability check is guarded: its exception becomes a string the tests can compare,
    // while a pivot thrown as an int by the factorization above would still fail the test.
    try {
        m.CheckSolutionStability(data);
    } catch (const kyException& e) {
        out.error = e.message;
    }
    out.rows = host.rows;
    return out;
}

TEST(CheckSolutionStability, DigitsLostOnWellAndIllConditionedChains)
{
    struct Case {
        const char* name;
        int solver;
        double ratio;
        std::string row, status;
    };
    // Ratios of 3 times a power of ten put the loss near the middle between whole digits,
    // log10(3e11) = 11.48, so small rounding in the pivot cannot change the reported count. The
    // same 11 digits warn in 64 bits but not in 128.
    const Case cases[] = {
        {"well conditioned, 64-bit", 0, 30.0, "1 DIGITS ARE LOST DURING FACTORIZATION", "OK"},
        {"ill conditioned, 64-bit", 0, 3e11, "11 DIGITS ARE LOST DURING FACTORIZATION", "WARNING"},
        {"ill conditioned, 128-bit", 1, 3e11, "11 DIGITS ARE LOST DURING FACTORIZATION", "OK"},
        {"very ill conditioned, 128-bit", 1, 3e15, "15 DIGITS ARE LOST DURING FACTORIZATION", "WARNING"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StabilityRun r = run_stability(c.solver, c.ratio, false);
        EXPECT_EQ(r.error, "");
        // An assertion rather than an expectation, since rows[0] is read next.
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0].message, c.row);
        EXPECT_EQ(r.rows[0].status, c.status);
    }
}

TEST(CheckSolutionStability, TooManyDigitsLostStopsUnlessTheUserGoesOn)
{
    const std::string aborted = "Too many digits are lost during factorization.\nSolution aborted!";
    struct Case {
        const char* name;
        int solver;
        bool interactive;
        std::deque<int> answers;
        std::string error;
    };
    // All four cases lose 13 digits. An empty error means the run went on, which takes either a
    // yes from an interactive user or the 128-bit solver.
    const Case cases[] = {
        {"batch run stops", 0, false, {}, aborted},
        {"user declines", 0, true, {kyIDNO}, aborted},
        {"user goes on", 0, true, {kyIDYES}, ""},
        {"same chain in 128 bits goes on", 1, false, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StabilityRun r = run_stability(c.solver, 3e13, c.interactive, c.answers);
        EXPECT_EQ(r.error, c.error);
        if (c.solver == 0) {
            // The second row is expected even when the user goes on, so the record shows the loss
            // whatever the answer was.
            ASSERT_EQ(r.rows.size(), 2u);
            EXPECT_EQ(r.rows[0].message, "13 DIGITS ARE LOST DURING FACTORIZATION");
            EXPECT_EQ(r.rows[0].status, "WARNING");
            EXPECT_EQ(r.rows[1].message, "Too many digits are lost during factorization.");
        }
    }
}

} // namespace
