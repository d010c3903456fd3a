// A full-profile skyline for a few equations, and the dense matrices that the skyline and the sparse
// store hold, so that tests compare global matrices term by term.
#pragma once

#include <vector>

#include "fem/system/kySolutionData.h"

// Every column as high as the diagonal: maxa[p] is the address of the diagonal of column p.
inline void MakeFullSkyline(kySolutionData& data, int equations)
{
    data.maxa.assign(static_cast<std::size_t>(equations) + 2, 0);
    data.maxa[1] = 1;
    for (int p = 1; p <= equations; ++p)
        data.maxa[p + 1] = data.maxa[p] + p;
    data.stiffness.assign(static_cast<std::size_t>(data.maxa[equations + 1]), 0.0);
    data.stiffness128.assign(data.stiffness.size(), kvsDouble128NS::double128(0));
}

// The skyline of a dense symmetric matrix (0-based, n x n by rows): column c keeps heights[c - 1] terms above
// its diagonal, the rest of it is taken as zero.
inline void SkylineFromDense(const std::vector<double>& dense, const std::vector<int>& heights, std::vector<int>& maxa,
                             std::vector<double>& K)
{
    const int n = static_cast<int>(heights.size());
    maxa.assign(static_cast<std::size_t>(n) + 2, 0);
    maxa[1] = 1;
    for (int c = 1; c <= n; ++c)
        maxa[c + 1] = maxa[c] + heights[static_cast<std::size_t>(c - 1)] + 1;
    K.assign(static_cast<std::size_t>(maxa[n + 1]), 0.0);
    for (int c = 1; c <= n; ++c)
        for (int r = c - heights[static_cast<std::size_t>(c - 1)]; r <= c; ++r)
            K[static_cast<std::size_t>(maxa[c] + c - r)] = dense[(r - 1) * n + (c - 1)];
}

// The column heights of a dense symmetric matrix: from each diagonal up to the column's first nonzero term.
inline std::vector<int> ProfileHeights(const std::vector<double>& dense, int n)
{
    std::vector<int> heights(static_cast<std::size_t>(n), 0);
    for (int c = 1; c <= n; ++c)
        for (int r = 1; r < c; ++r)
            if (dense[(r - 1) * n + (c - 1)] != 0.0) {
                heights[static_cast<std::size_t>(c - 1)] = c - r;
                break;
            }
    return heights;
}

// Dense symmetric matrix (0-based, n x n by rows) of a skyline array; terms above a column's profile are 0.
template <typename T> std::vector<double> DenseFromSkyline(const std::vector<T>& K, const std::vector<int>& maxa, int n)
{
    std::vector<double> dense(static_cast<std::size_t>(n) * n, 0.0);
    for (int p = 1; p <= n; ++p)
        for (int q = 1; q <= p; ++q) {
            if (p - q >= maxa[p + 1] - maxa[p])
                continue;
            const double v = static_cast<double>(K[static_cast<std::size_t>(p + maxa[p] - q)]);
            dense[(q - 1) * n + (p - 1)] = v;
            dense[(p - 1) * n + (q - 1)] = v;
        }
    return dense;
}

inline std::vector<double> DenseFromSparse(const kySparseStore& store, int n)
{
    std::vector<double> dense(static_cast<std::size_t>(n) * n, 0.0);
    for (const auto& [row, columns] : store)
        for (const auto& [column, v] : columns) {
            dense[row * n + column] = v;
            dense[column * n + row] = v;
        }
    return dense;
}

// The dense matrix of any form of the global system, read term by term.
inline std::vector<double> DenseFromSystem(const kyGlobalSystem& system, int n)
{
    std::vector<double> dense(static_cast<std::size_t>(n) * n, 0.0);
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            dense[static_cast<std::size_t>(r - 1) * n + (c - 1)] = system.Term(r, c);
    return dense;
}
