// The sparse direct solver behind a small adapter, so that the static analysis does not depend on one
// library and another solver can be added beside it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Lower triangle of a symmetric matrix in compressed columns, 0-based: the rows of column j are
// rowIndices[columnPointers[j] .. columnPointers[j + 1] - 1], ascending, the diagonal first.
struct kyLowerCsc {
    std::int64_t n = 0;
    std::vector<std::int64_t> columnPointers; // n + 1 entries when filled
    std::vector<std::int64_t> rowIndices;
    std::vector<double> values;

    bool empty() const { return columnPointers.empty(); }
    void clear()
    {
        n = 0;
        std::vector<std::int64_t>().swap(columnPointers);
        std::vector<std::int64_t>().swap(rowIndices);
        std::vector<double>().swap(values);
    }
};

// A factorisation held between the factorisation and the solutions of the load combinations.
// Every operation returns false on failure; error_text() then says why.
class kySparseSolver {
public:
    virtual ~kySparseSolver() = default;

    // Orders the matrix from its pattern only.
    virtual bool analyse(const kyLowerCsc& matrix) = 0;
    // Factorises the matrix analysed last (same pattern).
    virtual bool factorise(const kyLowerCsc& matrix) = 0;
    // Solves in place for nrhs right-hand sides of n terms each, stored one after another.
    virtual bool solve(double* rhs, int nrhs) = 0;
    // Frees the factor; analyse must be called again before the next factorisation.
    virtual void release() = 0;
    virtual std::string error_text() const = 0;
};
