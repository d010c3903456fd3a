// An int matrix addressed t[i][j] with both indices starting at a lower bound, held in one block:
// the equation-number table of the model and the element location vectors of a solution.
#pragma once

#include <cstddef>
#include <vector>

class kyIntTable {
public:
    template <typename T> class RowRef {
    public:
        RowRef(T* first, int low) : m_pFirst(first), m_nLow(low) {}
        T& operator[](int j) const { return m_pFirst[j - m_nLow]; }

    private:
        T* m_pFirst;
        int m_nLow;
    };

    kyIntTable() = default;
    // Rows low..rowHigh, columns low..colHigh, all 0. A high bound below low gives no rows (or columns).
    // Throws std::length_error when the block would not fit in memory's address range.
    kyIntTable(int rowHigh, int colHigh, int low);

    // Frees the block; the table is then empty (the "null" table).
    void clear();
    bool empty() const { return m_Data.empty(); }

    int low() const { return m_nLow; }
    int rows() const { return m_nRows; }
    int columns() const { return m_nColumns; }

    // No bounds checks: callers index within the bounds they asked for.
    RowRef<int> operator[](int i) { return {m_Data.data() + offset(i), m_nLow}; }
    RowRef<const int> operator[](int i) const { return {m_Data.data() + offset(i), m_nLow}; }

    int* data() { return m_Data.data(); }
    const int* data() const { return m_Data.data(); }

private:
    std::size_t offset(int i) const
    {
        return static_cast<std::size_t>(i - m_nLow) * static_cast<std::size_t>(m_nColumns);
    }

    std::vector<int> m_Data;
    int m_nRows = 0;
    int m_nColumns = 0;
    int m_nLow = 0;
};
