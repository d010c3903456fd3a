/*
 * Sizes, zeroes and frees the single block behind a matrix whose two indices share one lower
 * bound.
 */
#include "fem/system/kyIntTable.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <stdexcept>

kyIntTable::kyIntTable(int rowHigh, int colHigh, int low) : m_nLow(low)
{
    // In 64 bits so that bounds near the int limits cannot wrap.
    const std::int64_t rows = std::max<std::int64_t>(0, std::int64_t(rowHigh) - low + 1);
    const std::int64_t cols = std::max<std::int64_t>(0, std::int64_t(colHigh) - low + 1);
    if (rows > std::numeric_limits<int>::max() || cols > std::numeric_limits<int>::max())
        throw std::length_error("kyIntTable: too many rows or columns");
    // Dividing avoids overflow in rows * cols, and the cols test avoids dividing by zero.
    if (cols != 0 && static_cast<std::uint64_t>(rows) > m_Data.max_size() / static_cast<std::uint64_t>(cols))
        throw std::length_error("kyIntTable: too large");
    m_nRows = static_cast<int>(rows);
    m_nColumns = static_cast<int>(cols);
    m_Data.assign(static_cast<std::size_t>(rows * cols), 0);
}

void kyIntTable::clear()
{
    // Swapping with an empty vector releases the memory, which vector::clear would keep as
    // capacity.
    std::vector<int>().swap(m_Data);
    m_nRows = 0;
    m_nColumns = 0;
}
