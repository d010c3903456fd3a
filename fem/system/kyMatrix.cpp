#include "fem/system/kyMatrix.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <utility>

#include "tools/kyException.h"

namespace {

// A pivot this small beside both its row and its column is rounding noise of a singular matrix: dividing
// by it would only spread numbers of 1e14 and more through the factors.
constexpr double kPivotTolerance = 64 * DBL_EPSILON;

// Work arrays of the element-sized matrices stay on the stack.
constexpr int kStackTerms = 64;

[[noreturn]] void throw_singular()
{
    throw kyException("Singular matrix in routine ludcmp");
}

} // namespace

kyMatrix alloc_matrix(int rowsHi, int colsHi, int lo)
{
    try {
        return kyMatrix(rowsHi, colsHi, lo);
    } catch (const std::bad_alloc&) {
        return kyMatrix();
    }
}

void mat_transpose(double* out, const double* in, int colsHi, int rowsHi)
{
    const int nRows = rowsHi + 1;
    const int nCols = colsHi + 1;
    for (int i = 0; i < nRows; ++i)
        for (int j = 0; j < nCols; ++j)
            out[j * nRows + i] = in[i * nCols + j];
}

void mat_multiply(double* out, const double* A, const double* B, int rowsHi, int innerHi, int colsHi)
{
    const int nInner = innerHi + 1;
    const int nCols = colsHi + 1;
    for (int i = 0; i <= rowsHi; ++i) {
        for (int j = 0; j < nCols; ++j) {
            double sum = 0.0;
            for (int k = 0; k < nInner; ++k)
                sum += A[i * nInner + k] * B[k * nCols + j];
            out[i * nCols + j] = sum;
        }
    }
}

void ludcmp(kyMatrix& a, int n, int* indx, double& d)
{
    double stackWork[2 * (kStackTerms + 1)];
    std::vector<double> heapWork;
    double* work = stackWork;
    if (n > kStackTerms) {
        heapWork.resize(2 * (static_cast<std::size_t>(n) + 1));
        work = heapWork.data();
    }
    double* scale = work;               // 1 / largest magnitude of the row now at i
    double* columnMax = work + (n + 1); // largest magnitude of column j as given

    std::fill(columnMax, columnMax + n + 1, 0.0);
    for (int i = 1; i <= n; ++i) {
        double big = 0.0;
        for (int j = 1; j <= n; ++j) {
            const double v = std::fabs(a[i][j]);
            big = std::max(big, v);
            columnMax[j] = std::max(columnMax[j], v);
        }
        if (big == 0.0)
            throw_singular();
        scale[i] = 1.0 / big;
    }

    d = 1.0;
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            double sum = a[i][j];
            for (int k = 1; k < i; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
        }
        double big = 0.0;
        int pivotRow = j;
        for (int i = j; i <= n; ++i) {
            double sum = a[i][j];
            for (int k = 1; k < j; ++k)
                sum -= a[i][k] * a[k][j];
            a[i][j] = sum;
            const double merit = scale[i] * std::fabs(sum);
            if (merit >= big) { // ties go to the later row
                big = merit;
                pivotRow = i;
            }
        }
        if (pivotRow != j) {
            for (int k = 1; k <= n; ++k)
                std::swap(a[pivotRow][k], a[j][k]);
            d = -d;
            std::swap(scale[pivotRow], scale[j]);
        }
        indx[j] = pivotRow;
        // Compared with its own row and column, so that neither a small row nor a small unit of one degree
        // of freedom is mistaken for singularity.
        const double reference = std::min(1.0 / scale[j], columnMax[j]);
        if (!(std::fabs(a[j][j]) > kPivotTolerance * reference))
            throw_singular();
        if (j != n) {
            const double reciprocal = 1.0 / a[j][j];
            for (int i = j + 1; i <= n; ++i)
                a[i][j] *= reciprocal;
        }
    }
}

void lu_solve(const kyMatrix& a, int n, const int* indx, double* b)
{
    int first = 0; // first row whose right-hand side is not zero
    for (int i = 1; i <= n; ++i) {
        const int p = indx[i];
        double sum = b[p];
        b[p] = b[i];
        if (first) {
            for (int j = first; j < i; ++j)
                sum -= a[i][j] * b[j];
        } else if (sum != 0.0) {
            first = i;
        }
        b[i] = sum;
    }
    for (int i = n; i >= 1; --i) {
        double sum = b[i];
        for (int j = i + 1; j <= n; ++j)
            sum -= a[i][j] * b[j];
        b[i] = sum / a[i][i];
    }
}

void mat_inverse(double* out, const double* in, int n)
{
    if (n < 1)
        return;
    kyMatrix a(n, n, 1);
    std::copy(in, in + static_cast<std::size_t>(n) * n, a.data());
    std::vector<int> indx(static_cast<std::size_t>(n) + 1);
    double d = 0.0;
    ludcmp(a, n, indx.data(), d);

    kyMatrix inverse(n, n, 1);
    std::vector<double> column(static_cast<std::size_t>(n) + 1);
    for (int j = 1; j <= n; ++j) {
        std::fill(column.begin(), column.end(), 0.0);
        column[j] = 1.0;
        lu_solve(a, n, indx.data(), column.data());
        for (int i = 1; i <= n; ++i)
            inverse[i][j] = column[i];
    }
    std::copy(inverse.data(), inverse.data() + static_cast<std::size_t>(n) * n, out);
}
