/*
 * Checks the dense matrix routines against results worked by hand: allocation with a chosen lower
 * index, products and transposes of flat row-major arrays, inversion, and LU factorisation with
 * its solution step. The flat routines count from zero, while the LU pair is used here with
 * matrices and vectors that count from one. Singular input must end in an exception, whose text is
 * compared.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fem/system/kyMatrix.h"
#include "tools/kyException.h"

namespace {

// Returns the message of the exception that the inversion throws; the inverse itself is dropped.
std::string inverse_error(std::vector<double> m, int n)
{
    std::vector<double> out(m.size());
    try {
        mat_inverse(out.data(), m.data(), n);
    } catch (const kyException& e) {
        return e.message;
    }
    return "";
}

TEST(alloc_matrix, BoundsAddressOneContiguousZeroedBlock)
{
    for (int lo : {0, 1}) {
        SCOPED_TRACE(lo);
        kyMatrix m = alloc_matrix(lo + 2, lo + 3, lo); // 3 x 4
        ASSERT_FALSE(m.empty());
        EXPECT_EQ(m.rows()[lo], m[lo]);
        for (int i = lo; i <= lo + 2; ++i)
            for (int j = lo; j <= lo + 3; ++j) {
                EXPECT_EQ(m[i][j], 0.0);
                EXPECT_EQ(&m[i][j], m.data() + (i - lo) * 4 + (j - lo)); // row-major from m[lo][lo]
            }
        // A moved matrix keeps its rows pointing into its own block.
        kyMatrix moved = std::move(m);
        // The last term is at offset 2 * 4 + 3 = 11 whichever lower index is used.
        moved[lo + 2][lo + 3] = 7.0;
        EXPECT_EQ(moved.data()[11], 7.0);
    }
    // An upper bound below the lower one means no rows, and the result is an empty matrix, not an
    // error.
    EXPECT_TRUE(alloc_matrix(0, 5, 1).empty());
    EXPECT_TRUE(alloc_matrix(1 << 30, 1 << 30, 0).empty()); // more than memory holds: no matrix, no abort
}

TEST(mat_multiply, MatrixTimesMatrixAndVectorAndTranspose)
{
    const double A[6] = {1, 2, 3, 4, 5, 6};    // 2 x 3
    const double B[6] = {7, 8, 9, 10, 11, 12}; // 3 x 2
    double AB[4];
    // The sizes are last indices, not counts: 1, 2, 1 stands for 2 x 3 times 3 x 2. The first term
    // is 1*7 + 2*9 + 3*11 = 58.
    mat_multiply(AB, A, B, 1, 2, 1);
    const double expectedAB[4] = {58, 64, 139, 154};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(AB[i], expectedAB[i]);

    const double v[3] = {1, -1, 2};
    double Av[2];
    mat_multiply(Av, A, v, 1, 2, 0);
    EXPECT_EQ(Av[0], 5.0);
    EXPECT_EQ(Av[1], 11.0);

    double At[6];
    // The bounds 2 and 1 are those of the 3 x 2 result, not of A.
    mat_transpose(At, A, 2, 1);
    const double expectedAt[6] = {1, 4, 2, 5, 3, 6};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(At[i], expectedAt[i]);
}

TEST(mat_inverse, MatchesHandInverses)
{
    struct Case {
        const char* name;
        std::vector<double> m;
        std::vector<double> inverse;
    };
    const Case cases[] = {
        // Second difference matrix: inverse (1/4) [3 2 1; 2 4 2; 1 2 3].
        {"tridiagonal", {2, -1, 0, -1, 2, -1, 0, -1, 2}, {0.75, 0.5, 0.25, 0.5, 1, 0.5, 0.25, 0.5, 0.75}},
        // A zero leading term needs a row interchange.
        {"pivoting", {0, 1, 2, 1, 0, 3, 4, -3, 8}, {-4.5, 7, -1.5, -2, 4, -1, 1.5, -2, 0.5}},
        // Rows and columns of very different size are not singular.
        {"small row", {1e-15, 1e-15, 0, 1, 2, 0, 0, 0, 1}, {2e15, -1, 0, -1e15, 1, 0, 0, 0, 1}},
        {"small column", {1, 1e-20, 0, 1, 2e-20, 0, 0, 0, 3}, {2, -1, 0, -1e20, 1e20, 0, 0, 0, 1.0 / 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<double> in = c.m;
        std::vector<double> out(9);
        // Unlike the products above, this takes the order itself, 3, not the last index.
        mat_inverse(out.data(), in.data(), 3);
        EXPECT_EQ(in, c.m); // input untouched
        // Terms reach 1e20, so the tolerance is mostly relative; the 1e-14 is for terms that
        // should be zero.
        for (int i = 0; i < 9; ++i)
            EXPECT_NEAR(out[i], c.inverse[i], 1e-12 * std::fabs(c.inverse[i]) + 1e-14);
    }
    // In place.
    std::vector<double> m = cases[0].m;
    mat_inverse(m.data(), m.data(), 3);
    EXPECT_NEAR(m[4], 1.0, 1e-14);
}

TEST(mat_inverse, SingularMatricesAreReportedNotDividedThrough)
{
    struct Case {
        const char* name;
        std::vector<double> m;
        int n;
    };
    // In the 1 to 9 matrix the third row is twice the second less the first, yet rounding can
    // leave a pivot that is not exactly zero. A test against zero would miss it, while a fixed
    // threshold could reject the 1e-15 row that must invert above.
    const Case cases[] = {
        {"zero diagonal term", {1, 0, 0, 0, 0, 0, 0, 0, 3}, 3},
        {"dependent rows", {1, 2, 2, 4}, 2},
        {"rounding leaves a tiny pivot", {1, 2, 3, 4, 5, 6, 7, 8, 9}, 3},
        {"two rows alike", {1, 0.1, 0.3, 0.2, 0.7, 0.9, 1, 0.1, 0.3}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inverse_error(c.m, c.n), "Singular matrix in routine ludcmp");
    }
}

TEST(ludcmp, FactorsSolveAndParity)
{
    // A x = b with x = (1, -2, 3).
    kyMatrix a = alloc_matrix(3, 3, 1);
    // The zero leading term forces a row interchange, so indx and the parity are really used.
    const double m[3][3] = {{0, 1, 2}, {1, 0, 3}, {4, -3, 8}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i + 1][j + 1] = m[i][j];
    // Terms are numbered 1 to 3, so indx and b have four places and place 0 is unused.
    int indx[4];
    double d = 0;
    // The factors replace a, and lu_solve needs them together with indx; it then replaces b with
    // the solution.
    ludcmp(a, 3, indx, d);
    double b[4] = {0, 4, 10, 34};
    lu_solve(a, 3, indx, b);
    EXPECT_NEAR(b[1], 1.0, 1e-13);
    EXPECT_NEAR(b[2], -2.0, 1e-13);
    EXPECT_NEAR(b[3], 3.0, 1e-13);
    // det A = -2: the product of the pivots times the parity.
    EXPECT_NEAR(d * a[1][1] * a[2][2] * a[3][3], -2.0, 1e-13);
}

} // namespace
