/*
 * Finds eigenvalues by repeated plane rotations, and solves a dense patch by reducing it to its
 * free equations. The two routines share no state. A patch needs its add, load and fix calls
 * before solve, which only reads K and f and writes only the free entries of u.
 */
#include "testsupport/fem/kyElementTesting.h"

#include <algorithm>
#include <cmath>

#include "fem/system/kyMatrix.h"

std::vector<double> symmetric_eigenvalues(std::vector<double> a, int n)
{
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0.0;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q)
                off += a[p * n + q] * a[p * n + q];
        // The sum of squares above the diagonal is compared with an absolute limit; the sweep
        // count bounds the loop when rounding keeps the sum above it.
        if (off < 1e-30)
            break;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q) {
                const double apq = a[p * n + q];
                if (apq == 0.0)
                    continue;
                const double theta = (a[q * n + q] - a[p * n + p]) / (2.0 * apq);
                // The smaller root of t*t + 2*theta*t - 1 = 0 keeps the rotation within 45
                // degrees. For the rows 2 1 and 1 2, theta is 0 and t is 1, which leaves 1 and 3
                // on the diagonal.
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                for (int k = 0; k < n; ++k) {
                    const double akp = a[k * n + p];
                    const double akq = a[k * n + q];
                    a[k * n + p] = c * akp - s * akq;
                    a[k * n + q] = s * akp + c * akq;
                }
                for (int k = 0; k < n; ++k) {
                    const double apk = a[p * n + k];
                    const double aqk = a[q * n + k];
                    a[p * n + k] = c * apk - s * aqk;
                    a[q * n + k] = s * apk + c * aqk;
                }
            }
    }
    std::vector<double> values(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        values[static_cast<std::size_t>(i)] = a[i * n + i];
    std::sort(values.begin(), values.end());
    return values;
}

void DensePatch::solve()
{
    std::vector<int> freeDofs;
    for (int i = 0; i < size(); ++i)
        if (!bFixed[static_cast<std::size_t>(i)])
            freeDofs.push_back(i);
    const int m = static_cast<int>(freeDofs.size());
    kyMatrix a(m, m, 1);
    // Slot 0 stays unused because the solver's arrays count from 1.
    std::vector<double> b(static_cast<std::size_t>(m) + 1, 0.0);
    for (int r = 0; r < m; ++r) {
        const int i = freeDofs[static_cast<std::size_t>(r)];
        double rhs = f[static_cast<std::size_t>(i)];
        // Known displacements move to the right-hand side: with K = 5 between a free freedom and
        // one fixed at 2, the load drops by 10.
        for (int j = 0; j < size(); ++j)
            if (bFixed[static_cast<std::size_t>(j)])
                rhs -= K[static_cast<std::size_t>(i * size() + j)] * u[static_cast<std::size_t>(j)];
        b[static_cast<std::size_t>(r) + 1] = rhs;
        for (int c = 0; c < m; ++c)
            a[r + 1][c + 1] = K[static_cast<std::size_t>(i * size() + freeDofs[static_cast<std::size_t>(c)])];
    }
    std::vector<int> indx(static_cast<std::size_t>(m) + 1);
    double parity;
    ludcmp(a, m, indx.data(), parity);
    lu_solve(a, m, indx.data(), b.data());
    for (int r = 0; r < m; ++r)
        u[static_cast<std::size_t>(freeDofs[static_cast<std::size_t>(r)])] = b[static_cast<std::size_t>(r) + 1];
}
