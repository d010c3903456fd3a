// The sparse solver on its own: a factorisation reports its progress up to 100 and stops when asked, and the
// solution solves the matrix. A large block's pages go back to the system by the threads inside the block alone.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fem/system/kySolverThreads.h"
#include "fem/system/kySparseSolver.h"
#include "testsupport/kyTestFolder.h"

namespace {

// The second-difference matrix of n equations (2 on the diagonal, -1 beside it), lower triangle.
kyLowerCsc second_difference(int n)
{
    kyLowerCsc A;
    A.n = n;
    A.columnPointers.push_back(0);
    for (int j = 0; j < n; ++j) {
        A.rowIndices.push_back(j);
        A.values.push_back(2.0);
        if (j + 1 < n) {
            A.rowIndices.push_back(j + 1);
            A.values.push_back(-1.0);
        }
        A.columnPointers.push_back(static_cast<std::int64_t>(A.rowIndices.size()));
    }
    return A;
}

// A block that starts and ends inside pages of a mapping, freed on 8 threads: the pages wholly inside it after its
// first read zero, released; its first page (the allocator's record) and every byte outside it keep theirs. On
// one thread free() alone gives them back.
TEST(SparseSolver, ALargeBlocksPagesGoBackOnTheThreadsWithoutTouchingItsFirstPageOrItsNeighbours)
{
    const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t pages = (std::size_t{40} << 20) / page;
    auto* map = static_cast<unsigned char*>(
        mmap(nullptr, pages * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(map, MAP_FAILED);
    const int kept = SolverThreads();
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        SetSolverThreads(threads);
        std::memset(map, 0x5a, pages * page);
        unsigned char* block = map + 100;
        const std::size_t bytes = (pages - 2) * page + 50; // ends 150 bytes into the mapping's next-to-last page
        ReleasePagesTogether(block, bytes);
        for (std::size_t k = 0; k < pages; ++k) {
            const bool released = threads > 1 && k >= 1 && k + 2 < pages;
            const unsigned char want = released ? 0 : 0x5a;
            ASSERT_EQ(map[k * page], want) << "page " << k;
            ASSERT_EQ(map[k * page + page - 1], want) << "page " << k;
        }
    }
    SetSolverThreads(kept);
    munmap(map, pages * page);
}

TEST(SparseSolver, FactorisationReportsProgressAndSolves)
{
    const int n = 400;
    const kyLowerCsc A = second_difference(n);
    auto solver = MakeSparseSolver();
    ASSERT_TRUE(solver->analyse(A));
    kySparseProgress progress;
    ASSERT_TRUE(solver->factorise(A, &progress));
    EXPECT_EQ(progress.percent.load(), 100);
    // x = 1, 2, ..., n gives 0 everywhere but the last load, n + 1.
    std::vector<double> b(n, 0.0);
    b[n - 1] = n + 1.0;
    ASSERT_TRUE(solver->solve(b.data(), 1));
    for (int i = 0; i < n; ++i)
        EXPECT_NEAR(b[i], i + 1.0, 1e-9 * n) << i;
}

TEST(SparseSolver, FactorisationAskedToStopEndsAsNotPositiveDefinite)
{
    const kyLowerCsc A = second_difference(50);
    auto solver = MakeSparseSolver();
    ASSERT_TRUE(solver->analyse(A));
    kySparseProgress progress;
    progress.stop.store(true);
    EXPECT_FALSE(solver->factorise(A, &progress));
    EXPECT_EQ(solver->error_code(), -4);
    EXPECT_LT(progress.percent.load(), 100);
    // The same solver factorises again when not stopped.
    kySparseProgress again;
    EXPECT_TRUE(solver->factorise(A, &again));
}

// A side x side grid of nodes with three equations each (or `dofs`), every node's block coupled to its four
// neighbours' and its own: the Laplacian of the grid times a positive definite block, plus a little of the
// identity, so positive definite. The nodes' equations are the matrix's groups.
kyLowerCsc block_grid(int side, int dofs = 3)
{
    const double three[3][3] = {{4.0, 1.0, 0.5}, {1.0, 3.0, 0.25}, {0.5, 0.25, 2.0}};
    // Beyond three, diagonally dominant: 4 against at most 2 (1/2 + 1/3 + ... + 1/dofs) < 4 off the diagonal.
    auto block = [&](int a, int b) { return dofs == 3 ? three[a][b] : a == b ? 4.0 : 0.5 / (1.0 + std::abs(a - b)); };
    kyLowerCsc A;
    A.n = dofs * side * side;
    A.columnPointers.push_back(0);
    for (int node = 0; node < side * side; ++node) {
        const int x = node % side, y = node / side;
        std::vector<int> later; // neighbours after this node
        if (x + 1 < side)
            later.push_back(node + 1);
        if (y + 1 < side)
            later.push_back(node + side);
        const double degree = (x > 0) + (x + 1 < side) + (y > 0) + (y + 1 < side);
        for (int a = 0; a < dofs; ++a) {
            for (int b = a; b < dofs; ++b) {
                A.rowIndices.push_back(dofs * node + b);
                A.values.push_back(degree * block(a, b) + (a == b ? 1e-2 : 0.0));
            }
            for (const int other : later)
                for (int b = 0; b < dofs; ++b) {
                    A.rowIndices.push_back(dofs * other + b);
                    A.values.push_back(-block(a, b));
                }
            A.columnPointers.push_back(static_cast<std::int64_t>(A.rowIndices.size()));
        }
        A.groupStarts.push_back(dofs * node);
    }
    A.groupStarts.push_back(A.n);
    return A;
}

// b = A x for the symmetric A stored by its lower triangle.
std::vector<double> times(const kyLowerCsc& A, const std::vector<double>& x)
{
    std::vector<double> b(x.size(), 0.0);
    for (std::size_t j = 0; j < x.size(); ++j)
        for (std::int64_t p = A.columnPointers[j]; p < A.columnPointers[j + 1]; ++p) {
            const std::size_t i = static_cast<std::size_t>(A.rowIndices[static_cast<std::size_t>(p)]);
            b[i] += A.values[static_cast<std::size_t>(p)] * x[j];
            if (i != j)
                b[j] += A.values[static_cast<std::size_t>(p)] * x[i];
        }
    return b;
}

// Solves A x = b with the factor held (x is the solution) and returns its largest distance from `expected`.
double solution_error(kySparseSolver& solver, const std::vector<double>& b, const std::vector<double>& expected,
                      std::vector<double>& x)
{
    x = b;
    if (!solver.solve(x.data(), 1))
        return std::numeric_limits<double>::infinity();
    double worst = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i)
        worst = std::max(worst, std::fabs(x[i] - expected[i]));
    return worst;
}

// Runs with the method and thread count given, then puts back the program's.
class kySolverMethodTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        SparseMethod() = kySparseMethod{};
        SetSolverThreads(m_nThreads > 0 ? m_nThreads : 1);
    }
    void use(bool groupOrdering, bool treeFactor, int threads, bool treeTasks = true)
    {
        SparseMethod() = kySparseMethod{groupOrdering, treeFactor, treeTasks};
        SetSolverThreads(threads);
    }

private:
    int m_nThreads = SolverThreads();
};

// The nodes' graph ordered and the factor's subtrees on several threads solve the system as the equations'
// graph and one supernode at a time do, on every thread count, and the factor is no larger than 5 % beyond it.
TEST_F(kySolverMethodTest, NodeOrderingAndSubtreesOnThreadsSolveAsBefore)
{
    // Large enough that the top supernodes' updates are shared among the threads.
    const kyLowerCsc A = block_grid(100);
    const std::size_t n = static_cast<std::size_t>(A.n);
    std::vector<double> expected(n);
    for (std::size_t i = 0; i < n; ++i)
        expected[i] = std::sin(0.37 * static_cast<double>(i)) + 0.5;
    const std::vector<double> b = times(A, expected);
    double equationTerms = 0.0;
    const struct {
        bool nodes, tree;
        int threads;
    } cases[] = {{false, false, 1}, {true, false, 1}, {true, true, 1},
                 {true, true, 2},   {true, true, 3},  {true, true, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nodes << c.tree << " on " << c.threads);
        use(c.nodes, c.tree, c.threads);
        auto solver = MakeSparseSolver();
        ASSERT_TRUE(solver->analyse(A));
        const std::string ordering = solver->ordering();
        if (c.nodes)
            EXPECT_TRUE(ordering == "METIS on the nodes" || ordering == "AMD on the nodes") << ordering;
        else
            EXPECT_EQ(ordering, "METIS on the equations");
        if (!c.nodes)
            equationTerms = solver->factor_terms();
        EXPECT_LE(solver->factor_terms(), 1.05 * equationTerms);
        kySparseProgress progress;
        ASSERT_TRUE(solver->factorise(A, &progress));
        EXPECT_EQ(progress.percent.load(), 100);
        std::vector<double> x;
        EXPECT_LT(solution_error(*solver, b, expected, x), 1e-12);
        // The pivots are those of the matrix's own equations: their product is the determinant whatever the
        // order, and each is positive.
        std::vector<double> pivots;
        solver->pivots(pivots);
        ASSERT_EQ(pivots.size(), n);
        EXPECT_GT(*std::min_element(pivots.begin(), pivots.end()), 0.0);
    }
}

// A graph of nodes large enough to be dissected on the threads (17,161 nodes of one equation each): the same
// solution bits on 1, 2 and 8 threads, and no more than 3 % more factor terms than METIS's order of the same
// graph as the equations' in one call.
TEST_F(kySolverMethodTest, ADissectedNodeGraphSolvesAlikeOnEveryThreadCount)
{
    const kyLowerCsc A = block_grid(131, 1);
    const std::size_t n = static_cast<std::size_t>(A.n);
    std::vector<double> expected(n);
    for (std::size_t i = 0; i < n; ++i)
        expected[i] = std::cos(0.11 * static_cast<double>(i)) - 0.25;
    const std::vector<double> b = times(A, expected);
    double equationTerms = 0.0;
    std::vector<double> first;
    const struct {
        bool nodes;
        int threads;
    } cases[] = {{false, 1}, {true, 1}, {true, 2}, {true, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nodes << " on " << c.threads);
        use(c.nodes, true, c.threads);
        auto solver = MakeSparseSolver();
        ASSERT_TRUE(solver->analyse(A));
        if (!c.nodes) {
            equationTerms = solver->factor_terms();
            continue;
        }
        EXPECT_EQ(solver->ordering(), "METIS on the nodes");
        EXPECT_LE(solver->factor_terms(), 1.03 * equationTerms);
        ASSERT_TRUE(solver->factorise(A));
        std::vector<double> x;
        EXPECT_LT(solution_error(*solver, b, expected, x), 1e-9);
        if (first.empty())
            first = x;
        EXPECT_EQ(x, first);
    }
}

// A matrix that is not positive definite at two nodes far apart, which land in different subtrees, or at the
// middle node, on the separator factorised last with all the threads: on any thread count the factorisation
// names the equation that one supernode after another meets first.
TEST_F(kySolverMethodTest, FirstPivotThatIsNotPositiveIsTheOneOfOneThread)
{
    const int side = 100, wide = 330; // the wide grid's top supernode is factorised in tiles
    const struct {
        const char* name;
        int side;
        std::vector<std::int64_t> bad;
    } cases[] = {{"two corners", side, {3 * (side + 1) + 1, 3 * (side * side - side - 2) + 2}},
                 {"middle", side, {3 * (side * side / 2 + side / 2)}},
                 {"shifted wide grid", wide, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kyLowerCsc A = block_grid(c.side);
        for (const std::int64_t e : c.bad)
            A.values[static_cast<std::size_t>(A.columnPointers[static_cast<std::size_t>(e)])] = -5.0;
        // Without bad terms, the grid less a little more than its smallest eigenvalue (the 1e-2 added to its
        // diagonal, with the constant of the grid): each part of the grid stays positive definite, so only the
        // top supernode, where the whole grid meets, finds a pivot that is not positive.
        if (c.bad.empty())
            for (std::int64_t e = 0; e < A.n; ++e)
                A.values[static_cast<std::size_t>(A.columnPointers[static_cast<std::size_t>(e)])] -= 1e-2 + 5e-6;
        std::int64_t sequential = -1;
        for (const int threads : {1, 1, 2, 3, 8}) {
            SCOPED_TRACE(threads);
            use(true, sequential >= 0, threads);
            auto solver = MakeSparseSolver();
            ASSERT_TRUE(solver->analyse(A));
            EXPECT_FALSE(solver->factorise(A));
            EXPECT_EQ(solver->error_code(), -4);
            if (sequential < 0) {
                sequential = solver->failed_equation();
                EXPECT_TRUE(c.bad.empty() ? sequential >= 0
                                          : std::find(c.bad.begin(), c.bad.end(), sequential) != c.bad.end())
                    << sequential;
            } else {
                EXPECT_EQ(solver->failed_equation(), sequential);
            }
            // The same analysis factorises the matrix made positive again.
            EXPECT_TRUE(solver->factorise(block_grid(c.side)));
        }
    }
}

} // namespace

// Whether the top of the tree runs after the subtrees one supernode at a time or in tasks beside them, every
// supernode is factorised by the same calls on the same parts; and the solutions up and down the tree by
// subtrees take the library's steps, whether the rows above the subtrees are shared among the threads or take
// each product in turn, through the routines behind the BLAS's calls or the calls: on each thread count, the
// pivots and the solution are the same bits as the library's solution of the factor of the subtrees then the top.
TEST_F(kySolverMethodTest, TasksAndTheTreesSolutionsGiveTheSameBits)
{
    const kyLowerCsc A = block_grid(100);
    const std::size_t n = static_cast<std::size_t>(A.n);
    std::vector<double> b(n);
    for (std::size_t i = 0; i < n; ++i)
        b[i] = std::cos(0.11 * static_cast<double>(i));
    auto factor = [&](bool tasks, bool treeSolve, bool shared, int threads, std::vector<double>& pivots,
                      std::vector<double>& x) {
        SparseMethod() = kySparseMethod{true, true, tasks, treeSolve};
        SparseMethod().shareRowsUp = SparseMethod().directBlas = shared;
        SetSolverThreads(threads);
        auto solver = MakeSparseSolver();
        ASSERT_TRUE(solver->analyse(A));
        ASSERT_TRUE(solver->factorise(A));
        solver->pivots(pivots);
        x = b;
        ASSERT_TRUE(solver->solve(x.data(), 1));
    };
    for (const int threads : {1, 2, 3, 8, 15}) {
        std::vector<double> pivotsBefore, xBefore;
        factor(false, false, false, threads, pivotsBefore, xBefore);
        const struct {
            bool tasks, treeSolve, shared;
        } cases[] = {{true, false, true}, {false, true, true}, {true, true, true}, {true, true, false}};
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << (c.tasks ? "tasks" : "subtrees then top") << ", "
                         << (c.treeSolve ? "solved on the tree" : "solved by the library")
                         << (c.shared ? ", rows shared" : ", one product at a time") << ", on " << threads);
            std::vector<double> pivots, x;
            factor(c.tasks, c.treeSolve, c.shared, threads, pivots, x);
            ASSERT_EQ(pivots.size(), n);
            EXPECT_EQ(std::memcmp(pivots.data(), pivotsBefore.data(), n * sizeof(double)), 0);
            EXPECT_EQ(std::memcmp(x.data(), xBefore.data(), n * sizeof(double)), 0);
        }
    }
}

// The smallest grids whose factor followed the thread count: a top supernode whose diagonal block the BLAS's own
// threads factorised, and six equations a node, whose rows below the diagonal blocks the BLAS divided in row
// blocks with other bits than whole; out of core, the large products the solver's threads share. Each thread
// count gives the pivots and the solution of one thread.
TEST_F(kySolverMethodTest, EveryThreadCountGivesTheBitsOfOneThread)
{
    const kyTestFolder folder;
    const struct {
        int side, dofs;
        bool outOfCore;
    } grids[] = {{330, 3, false}, {130, 6, false}, {330, 3, true}};
    for (const auto& g : grids) {
        SCOPED_TRACE(testing::Message() << g.side << " x " << g.side << ", " << g.dofs << " a node"
                                        << (g.outOfCore ? ", out of core" : ""));
        const kyLowerCsc A = block_grid(g.side, g.dofs);
        const std::size_t n = static_cast<std::size_t>(A.n);
        std::vector<double> b(n);
        for (std::size_t i = 0; i < n; ++i)
            b[i] = std::cos(0.11 * static_cast<double>(i));
        std::vector<double> pivotsOfOne, xOfOne;
        const std::vector<int> counts = g.outOfCore ? std::vector<int>{1, 8} : std::vector<int>{1, 2, 3, 8, 15};
        for (const int threads : counts) {
            SCOPED_TRACE(threads);
            SetSolverThreads(threads);
            auto solver = g.outOfCore ? MakeOutOfCoreSolver(folder.path(), 2000) : MakeSparseSolver();
            ASSERT_TRUE(solver->analyse(A));
            ASSERT_TRUE(solver->factorise(A));
            std::vector<double> pivots, x = b;
            solver->pivots(pivots);
            ASSERT_EQ(pivots.size(), g.outOfCore ? 0 : n);
            ASSERT_TRUE(solver->solve(x.data(), 1));
            if (threads == 1) {
                pivotsOfOne = pivots;
                xOfOne = x;
                // Solved at all: A x = b to rounding.
                const std::vector<double> ax = times(A, x);
                double worst = 0.0;
                for (std::size_t i = 0; i < n; ++i)
                    worst = std::max(worst, std::fabs(ax[i] - b[i]));
                EXPECT_LT(worst, 1e-9);
                continue;
            }
            if (!pivots.empty()) {
                EXPECT_EQ(std::memcmp(pivots.data(), pivotsOfOne.data(), n * sizeof(double)), 0);
            }
            EXPECT_EQ(std::memcmp(x.data(), xOfOne.data(), n * sizeof(double)), 0);
        }
    }
}
