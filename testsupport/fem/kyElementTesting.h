// Helpers of the element tests: eigenvalues of a small symmetric matrix and a dense assembly of a few elements
// solved with some freedoms prescribed.
#pragma once

#include <vector>

// Eigenvalues of the symmetric n x n row-major matrix, ascending (cyclic Jacobi).
std::vector<double> symmetric_eigenvalues(std::vector<double> a, int n);

template <int N> std::vector<double> symmetric_eigenvalues(const double (&K)[N][N])
{
    return symmetric_eigenvalues(std::vector<double>(&K[0][0], &K[0][0] + N * N), N);
}

// Global stiffness of a few elements with nDof freedoms per node; prescribed freedoms keep their values.
struct DensePatch {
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

    void solve();
};
