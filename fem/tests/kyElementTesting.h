// Helpers of the element tests: eigenvalues of a small symmetric matrix and a dense assembly of a few elements
// solved with some freedoms prescribed.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "kyMatrix.h"

// Eigenvalues of the symmetric n x n row-major matrix, ascending (cyclic Jacobi).
inline std::vector<double> symmetric_eigenvalues(std::vector<double> a, int n)
{
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0.0;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q)
                off += a[p * n + q] * a[p * n + q];
        // The sum of squares above the diagonal is held against an absolute bound, not one scaled
        // to the matrix. When large entries keep rounding noise above it, the sweep count ends the
        // loop instead.
        if (off < 1e-30)
            break;
        for (int p = 0; p < n; ++p)
            for (int q = p + 1; q < n; ++q) {
                const double apq = a[p * n + q];
                // A zero entry needs no rotation, and theta below would divide by it.
                if (apq == 0.0)
                    continue;
                const double theta = (a[q * n + q] - a[p * n + p]) / (2.0 * apq);
                // The smaller root of t^2 + 2 theta t - 1 = 0, so the rotation stays within 45
                // degrees. For {2, 1; 1, 2} theta is 0, t is 1 and the diagonal becomes 1 and 3;
                // the sign at theta = 0 must therefore not be 0.
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0);
                const double s = t * c;
                for (int k = 0; k < n; ++k) {
                    const double akp = a[k * n + p];
                    const double akq = a[k * n + q];
                    a[k * n + p] = c * akp - s * akq;
                    a[k * n + q] = s * akp + c * akq;
                }
                // The rows are rotated after all the columns, since this loop reads what the one
                // above wrote; merging the two would mix old and new entries.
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
    // The rotations leave the diagonal in no particular order.
    std::sort(values.begin(), values.end());
    return values;
}

template <int N> std::vector<double> symmetric_eigenvalues(const double (&K)[N][N])
{
    return symmetric_eigenvalues(std::vector<double>(&K[0][0], &K[0][0] + N * N), N);
}

// Global stiffness of a few elements with nDof freedoms per node; prescribed freedoms keep their values.
struct DensePatch {
    // Both counts stand before the arrays because members are initialised in this order and the
    // arrays' sizes come from size().
    int nDof;
    int nNodes;
    std::vector<double> K; // n x n
    std::vector<double> f; // loads
    std::vector<double> u; // prescribed values, then the solution
    std::vector<bool> bFixed;

    DensePatch(int dofsPerNode, int nodes)
        : nDof(dofsPerNode), nNodes(nodes), K(static_cast<std::size_t>(size() * size()), 0.0),
          f(static_cast<std::size_t>(size()), 0.0), u(f), bFixed(f.size(), false)
    {
    }
    int size() const { return nDof * nNodes; }

    // Ke has 4 nDof rows, nodes in the element's order.
    void add(const double* Ke, const int (&nodes)[4])
    {
        const int ne = 4 * nDof;
        for (int i = 0; i < ne; ++i)
            for (int j = 0; j < ne; ++j) {
                // With 2 freedoms per node, row 5 of the element is freedom 1 of its node 2; if
                // that is node 7 of the patch, the global row is 15. All are 0-based.
                const int gi = nodes[i / nDof] * nDof + i % nDof;
                const int gj = nodes[j / nDof] * nDof + j % nDof;
                K[static_cast<std::size_t>(gi * size() + gj)] += Ke[i * ne + j];
            }
    }
    void fix(int node, int dof, double value = 0.0)
    {
        const auto i = static_cast<std::size_t>(node * nDof + dof);
        bFixed[i] = true;
        u[i] = value;
    }
    double& load(int node, int dof) { return f[static_cast<std::size_t>(node * nDof + dof)]; }
    double at(int node, int dof) const { return u[static_cast<std::size_t>(node * nDof + dof)]; }

    // Solves for the free freedoms alone. K and f stay as they are, so it can run again after a
    // change of loads or prescribed values.
    void solve()
    {
        std::vector<int> freeDofs;
        for (int i = 0; i < size(); ++i)
            if (!bFixed[static_cast<std::size_t>(i)])
                freeDofs.push_back(i);
        const int m = static_cast<int>(freeDofs.size());
        kyMatrix a(m, m, 1);
        std::vector<double> b(static_cast<std::size_t>(m) + 1, 0.0);
        for (int r = 0; r < m; ++r) {
            const int i = freeDofs[static_cast<std::size_t>(r)];
            double rhs = f[static_cast<std::size_t>(i)];
            // Prescribed values move to the right-hand side. A spring of 5 with its far end fixed
            // at 0.1 and no load gives 0 - (-5)(0.1) = 0.5, hence 0.1 at the free end.
            for (int j = 0; j < size(); ++j)
                if (bFixed[static_cast<std::size_t>(j)])
                    rhs -= K[static_cast<std::size_t>(i * size() + j)] * u[static_cast<std::size_t>(j)];
            // The matrix and vector handed to the LU routines count from 1, so b has one unused
            // term in front.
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
};
