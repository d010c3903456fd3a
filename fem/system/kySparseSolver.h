// The sparse direct solver behind a small adapter, so that the static analysis does not depend on one
// library and another solver can be added beside it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

// Gives the pages of a large block about to be freed back to the system by the solver's threads together, a range
// each; its first page, the allocator's record, stays. Nothing for a small block or on one thread.
void ReleasePagesTogether(void* p, std::size_t bytes) noexcept;

// Leaves the terms a vector grows by unwritten, so that the threads that fill a large block, not one thread
// zeroing it first, take its pages' first faults; a large block's pages go back by the threads together too.
template <typename T> struct kyUnwrittenAllocator {
    using value_type = T;
    kyUnwrittenAllocator() = default;
    template <typename U> kyUnwrittenAllocator(const kyUnwrittenAllocator<U>&) noexcept {}
    T* allocate(std::size_t count) { return std::allocator<T>().allocate(count); }
    void deallocate(T* p, std::size_t count) noexcept
    {
        ReleasePagesTogether(p, count * sizeof(T));
        std::allocator<T>().deallocate(p, count);
    }
    template <typename U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <typename U, typename... Args> void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const kyUnwrittenAllocator&, const kyUnwrittenAllocator&) noexcept { return true; }
};

// Lower triangle of a symmetric matrix in compressed columns, 0-based: the rows of column j are
// rowIndices[columnPointers[j] .. columnPointers[j + 1] - 1], ascending, the diagonal first. resize() leaves the
// new rows and values unwritten.
struct kyLowerCsc {
    std::int64_t n = 0;
    std::vector<std::int64_t> columnPointers; // n + 1 entries when filled
    std::vector<std::int64_t, kyUnwrittenAllocator<std::int64_t>> rowIndices;
    std::vector<double, kyUnwrittenAllocator<double>> values;
    // Columns that stand or fall together, a node's equations: group g is columns groupStarts[g] ..
    // groupStarts[g + 1] - 1. Empty when the matrix has no such groups.
    std::vector<std::int64_t> groupStarts;

    bool empty() const { return columnPointers.empty(); }
    void clear()
    {
        n = 0;
        std::vector<std::int64_t>().swap(columnPointers);
        decltype(rowIndices)().swap(rowIndices);
        decltype(values)().swap(values);
        std::vector<std::int64_t>().swap(groupStarts);
    }
};

// The graph of a matrix's column groups (kyLowerCsc::groupStarts) in compressed columns: column g holds g, then
// every later group that shares a matrix term with it, ascending. It is all the ordering of the groups reads.
struct kyGroupGraph {
    std::vector<std::int64_t> columnPointers; // groups + 1 entries
    std::vector<std::int64_t, kyUnwrittenAllocator<std::int64_t>> rowIndices;
    std::vector<std::int64_t> groupStarts; // those of the matrix
};

// How the in-core solver orders and factorises. The program keeps the defaults; benchmarks and tests set the
// older ways beside them.
struct kySparseMethod {
    bool groupOrdering = true; // order the graph of the column groups, else the graph of the equations
    bool treeFactor = true;    // independent subtrees of the elimination tree factorised at the same time
    bool treeTasks = true;     // the top of the tree in tasks taken as they become ready, beside the subtrees
    bool treeSolve = true;     // the solutions of a tree factor by subtrees at the same time
    bool touchInOrder = true;  // the factor's pages first written in order on one thread too
    // A tree factor's largest diagonal blocks on the BLAS's own threads and the rows below each diagonal block in
    // row blocks by the thread count, instead of tiles and row blocks of fixed size: the factor's bits then follow
    // the thread count.
    bool threadCountBlocks = false;
    // A tree factor's solution above the subtrees on the threads, up by groups of rows and down by supernodes, each
    // as soon as what it reads is final; else one supernode after another, each product shared.
    bool shareRowsUp = true;
    // The solutions call the routines behind the BLAS's gemv and trsv, each thread with its own work area.
    bool directBlas = true;
    // A large graph of the column groups ordered by a nested dissection whose pieces METIS orders on the threads,
    // else by one METIS call.
    bool dissect = true;
};
kySparseMethod& SparseMethod();

// What a factorisation running on one thread shows to the thread that waits for it.
struct kySparseProgress {
    std::atomic<int> percent{0};   // of the numerical factorisation, only growing, 0 to 100
    std::atomic<bool> stop{false}; // set by the waiting thread: end as soon as possible, the factor is lost
};

// The text of a sparse solver's failure code (negative; -4 is a pivot that is not positive).
std::string SparseErrorText(int code);

// A factorisation held between the factorisation and the solutions of the load combinations.
// Every operation returns false on failure; error_code() and error_text() then say why, in the codes of
// SparseErrorText.
class kySparseSolver {
public:
    virtual ~kySparseSolver() = default;

    // Orders the matrix from its pattern only.
    virtual bool analyse(const kyLowerCsc& matrix) = 0;
    // Orders it from the graph of its column groups alone, as analyse would, before the matrix has a pattern:
    // 1 when ordered, 0 when the ordering failed (error_code says why), -1 when analyse must order the matrix.
    virtual int analyse_groups(const kyGroupGraph&) { return -1; }
    // Factorises the matrix analysed last (same pattern), reporting to `progress` when it is not null.
    virtual bool factorise(const kyLowerCsc& matrix, kySparseProgress* progress = nullptr) = 0;
    // Solves in place for nrhs right-hand sides of n terms each, stored one after another.
    virtual bool solve(double* rhs, int nrhs) = 0;
    // Whether a solution of several right-hand sides gives each the bits of its solution alone (otherwise their
    // products may be taken together, in another order).
    virtual bool solves_each_alone() const { return false; }
    // Frees the factor; analyse must be called again before the next factorisation.
    virtual void release() = 0;
    virtual int error_code() const = 0;
    std::string error_text() const { return SparseErrorText(error_code()); }

    // After a factorisation that failed on a pivot that is not positive: its 0-based equation, else -1.
    virtual std::int64_t failed_equation() const = 0;
    // After a factorisation: the pivot of every equation (0-based, in the matrix's own order).
    virtual void pivots(std::vector<double>& out) const = 0;
    // Terms of the factor and floating-point operations of one factorisation, once analysed.
    virtual double factor_terms() const = 0;
    virtual double factor_flops() const = 0;
    // The most memory the solver has held at once.
    virtual double peak_bytes() const = 0;
    // Which ordering the last analysis kept, for the solver's report; empty when it has none to say.
    virtual std::string ordering() const { return {}; }
    // Whether the factor is kept on disk rather than in memory.
    virtual bool out_of_core() const { return false; }
};

// The solver of this build: CHOLMOD, supernodal, METIS ordering, 64-bit indices. Throws kyException when its
// library cannot be loaded.
std::unique_ptr<kySparseSolver> MakeSparseSolver();
// The solver that keeps its factor on disk, in a private folder made under `cacheFolder` and removed with the
// solver, its memory bounded by `maxCoreMB` megabytes: MUMPS, out of core. Throws kyException when its library
// cannot be loaded or the folder cannot be made.
std::unique_ptr<kySparseSolver> MakeOutOfCoreSolver(const std::filesystem::path& cacheFolder, int maxCoreMB);
// Loads the solver's library and its BLAS once; false, with the reason, when they cannot be loaded.
bool LoadSparseSolverLibrary(std::string* error = nullptr);
