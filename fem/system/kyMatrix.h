// Dense matrices of the element routines: an index-bounded matrix that owns its block, and the transpose,
// product and LU inverse on plain row-major arrays. Sizes are highest zero-based indices unless noted.
#pragma once

#include <cstddef>
#include <new>
#include <stdexcept>
#include <vector>

// m[i][j] for lo <= i <= rowsHi, lo <= j <= colsHi, lo being 0 or 1. The values are one block, row after
// row, behind one spare leading value, so that &m[lo][lo] can be handed to the row-major routines.
template <typename T> class kyMatrixT {
public:
    kyMatrixT() = default;
    // All zero. Bounds below lo give an empty matrix; a block too large for memory throws std::bad_alloc.
    kyMatrixT(int rowsHi, int colsHi, int lo);

    kyMatrixT(kyMatrixT&&) noexcept = default;
    kyMatrixT& operator=(kyMatrixT&&) noexcept = default;
    // Row pointers point into the block, so a copy would need them rebuilt; none is wanted.
    kyMatrixT(const kyMatrixT&) = delete;
    kyMatrixT& operator=(const kyMatrixT&) = delete;

    bool empty() const { return m_Block.empty(); }
    int low() const { return m_nLow; }
    int rowsHi() const { return m_nRowsHi; }
    int colsHi() const { return m_nColsHi; }

    // No bounds checks: callers stay within the bounds they asked for.
    T* operator[](int i) { return m_Rows[static_cast<std::size_t>(i + 1 - m_nLow)]; }
    const T* operator[](int i) const { return m_Rows[static_cast<std::size_t>(i + 1 - m_nLow)]; }
    // The row-pointer view, addressed from lo like the matrix.
    T** rows() { return m_Rows.data() + (1 - m_nLow); }
    // m[lo][lo], the start of the row-major block.
    T* data() { return m_Block.data() + 1; }
    const T* data() const { return m_Block.data() + 1; }

private:
    std::vector<T> m_Block;
    std::vector<T*> m_Rows; // entry 0 spare, row i at i + 1 - lo
    int m_nLow = 0;
    int m_nRowsHi = -1;
    int m_nColsHi = -1;
};

template <typename T> kyMatrixT<T>::kyMatrixT(int rowsHi, int colsHi, int lo)
{
    if (lo != 0 && lo != 1)
        throw std::invalid_argument("kyMatrixT: the lower bound is 0 or 1");
    if (rowsHi < lo || colsHi < lo)
        return;
    const std::size_t nRows = static_cast<std::size_t>(rowsHi - lo) + 1;
    const std::size_t nCols = static_cast<std::size_t>(colsHi - lo) + 1;
    if (nRows > (m_Block.max_size() - 1) / nCols || nRows + 1 > m_Rows.max_size())
        throw std::bad_alloc();
    m_Block.assign(nRows * nCols + 1, T(0));
    m_Rows.assign(nRows + 1, nullptr);
    // Row i starts at block[1 + (i - lo) * nCols] and is indexed from lo.
    for (std::size_t r = 0; r < nRows; ++r)
        m_Rows[r + 1] = m_Block.data() + 1 + r * nCols - lo;
    m_nLow = lo;
    m_nRowsHi = rowsHi;
    m_nColsHi = colsHi;
}

using kyMatrix = kyMatrixT<double>;

// An all-zero matrix; empty when the memory cannot be had.
kyMatrix alloc_matrix(int rowsHi, int colsHi, int lo);

// out (colsHi + 1 rows) = transpose of in (rowsHi + 1 rows, colsHi + 1 columns). out must not overlap in.
void mat_transpose(double* out, const double* in, int colsHi, int rowsHi);
// out = A B: A is (rowsHi + 1) x (innerHi + 1), B (innerHi + 1) x (colsHi + 1). out must not overlap A or B.
void mat_multiply(double* out, const double* A, const double* B, int rowsHi, int innerHi, int colsHi);
// out = inverse of in, both n x n (n a count). in is left alone and may be out itself.
// Throws kyException "Singular matrix in routine ludcmp" for a singular or numerically singular matrix.
void mat_inverse(double* out, const double* in, int n);

// Crout LU factors of the one-based n x n matrix a in place, with implicit partial pivoting: indx[1..n]
// receives the row interchanges, d the parity (+1 or -1). A row of zeros, or a pivot that vanishes beside
// its row and column, throws kyException "Singular matrix in routine ludcmp".
void ludcmp(kyMatrix& a, int n, int* indx, double& d);
// Solves with the factors of ludcmp; b[1..n] holds the right-hand side on entry, the solution on return.
void lu_solve(const kyMatrix& a, int n, const int* indx, double* b);
