// The dissected order of a large graph: a permutation, the same on every thread count and from calls made at the
// same time, with no more fill than METIS's order of the whole graph in one call.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "fem/system/kyNestedDissection.h"
#include "fem/system/kySparseSolver.h"

namespace {

struct Graph {
    std::int64_t n = 0;
    std::vector<std::int32_t> start{0}, adjacency;
};

// Vertices of a box of nx × ny × nz, each joined to those within `reach` steps in every direction (1 in
// one direction only when `faces`): a 9-point plate, a 7-point or 27-point solid. `copies` boxes side by side
// without an edge between them.
Graph box(int nx, int ny, int nz, bool faces, int copies = 1)
{
    Graph g;
    const int one = nx * ny * nz;
    g.n = static_cast<std::int64_t>(one) * copies;
    for (int c = 0; c < copies; ++c)
        for (int x = 0; x < nx; ++x)
            for (int y = 0; y < ny; ++y)
                for (int z = 0; z < nz; ++z) {
                    for (int a = -1; a <= 1; ++a)
                        for (int b = -1; b <= 1; ++b)
                            for (int d = -1; d <= 1; ++d) {
                                const int steps = std::abs(a) + std::abs(b) + std::abs(d);
                                if (steps == 0 || (faces && steps != 1))
                                    continue;
                                const int u = x + a, v = y + b, w = z + d;
                                if (u < 0 || v < 0 || w < 0 || u >= nx || v >= ny || w >= nz)
                                    continue;
                                g.adjacency.push_back(c * one + (u * ny + v) * nz + w);
                            }
                    g.start.push_back(static_cast<std::int32_t>(g.adjacency.size()));
                }
    return g;
}

// Every vertex joined to every other: no separator splits it.
Graph clique(int n)
{
    Graph g;
    g.n = n;
    for (int v = 0; v < n; ++v) {
        for (int w = 0; w < n; ++w)
            if (w != v)
                g.adjacency.push_back(w);
        g.start.push_back(static_cast<std::int32_t>(g.adjacency.size()));
    }
    return g;
}

// Terms of the Cholesky factor (the diagonal among them) under `order`, from the elimination tree: row i of the
// factor holds the vertices met going up the tree from each earlier neighbour of i until i.
std::int64_t factor_terms(const Graph& g, const std::vector<std::int64_t>& order)
{
    const auto n = static_cast<std::size_t>(g.n);
    std::vector<std::int64_t> at(n);
    for (std::size_t k = 0; k < n; ++k)
        at[static_cast<std::size_t>(order[k])] = static_cast<std::int64_t>(k);
    std::vector<std::int64_t> parent(n, -1), ancestor(n, -1), mark(n, -1);
    std::int64_t terms = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const auto v = static_cast<std::size_t>(order[i]);
        const auto row = static_cast<std::int64_t>(i);
        for (std::int32_t e = g.start[v]; e < g.start[v + 1]; ++e) {
            std::int64_t j = at[static_cast<std::size_t>(g.adjacency[static_cast<std::size_t>(e)])];
            if (j >= row)
                continue;
            while (ancestor[static_cast<std::size_t>(j)] != -1 && ancestor[static_cast<std::size_t>(j)] != row) {
                const std::int64_t up = ancestor[static_cast<std::size_t>(j)];
                ancestor[static_cast<std::size_t>(j)] = row;
                j = up;
            }
            if (ancestor[static_cast<std::size_t>(j)] == -1) {
                ancestor[static_cast<std::size_t>(j)] = row;
                parent[static_cast<std::size_t>(j)] = row;
            }
        }
        mark[i] = row;
        ++terms;
        for (std::int32_t e = g.start[v]; e < g.start[v + 1]; ++e) {
            std::int64_t j = at[static_cast<std::size_t>(g.adjacency[static_cast<std::size_t>(e)])];
            for (; j < row && mark[static_cast<std::size_t>(j)] != row; j = parent[static_cast<std::size_t>(j)]) {
                mark[static_cast<std::size_t>(j)] = row;
                ++terms;
            }
        }
    }
    return terms;
}

bool is_permutation(const std::vector<std::int64_t>& order, std::int64_t n)
{
    std::vector<char> seen(static_cast<std::size_t>(n), 0);
    for (std::int64_t v : order) {
        if (v < 0 || v >= n || seen[static_cast<std::size_t>(v)])
            return false;
        seen[static_cast<std::size_t>(v)] = 1;
    }
    return static_cast<std::int64_t>(order.size()) == n;
}

constexpr std::int64_t kSmallPiece = 1500;

class NestedDissection : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string why;
        ASSERT_TRUE(LoadSparseSolverLibrary(&why)) << why;
        ASSERT_TRUE(DissectionAvailable());
        // Debian's METIS: without this the dissection keeps to one thread and the tests below prove nothing.
        ASSERT_TRUE(DissectionOnThreads());
    }
};

TEST(FactorTerms, CountTheFillOfAPathAndOfAStarByHand)
{
    // A path 0-1-2-3 in its own order has no fill: 4 diagonal terms and 3 below it. A star with its centre first
    // fills completely (10 terms), with its centre last not at all (7).
    Graph path;
    path.n = 4;
    path.adjacency = {1, 0, 2, 1, 3, 2};
    path.start = {0, 1, 3, 5, 6};
    EXPECT_EQ(factor_terms(path, {0, 1, 2, 3}), 7);
    Graph star;
    star.n = 4;
    star.adjacency = {1, 2, 3, 0, 0, 0};
    star.start = {0, 3, 4, 5, 6};
    EXPECT_EQ(factor_terms(star, {0, 1, 2, 3}), 10);
    EXPECT_EQ(factor_terms(star, {1, 2, 3, 0}), 7);
}

// A plate, a solid of each stencil, two plates without an edge between them (an empty separator) and a clique
// (no separator: it stays one piece), cut into small pieces: the same order on 1, 2, 3 and 8 threads, every
// vertex once, and within 3 % of the fill of one METIS call on the whole graph.
TEST_F(NestedDissection, TheOrderIsTheSameOnEveryThreadCountAndFillsNoMoreThanOneCallOnTheWholeGraph)
{
    struct Case {
        const char* name;
        Graph graph;
        std::int64_t piece;
        bool cut;
    } cases[] = {{"plate 110 x 110", box(110, 110, 1, false), kSmallPiece, true},
                 {"solid 22 x 22 x 22, faces", box(22, 22, 22, true), kSmallPiece, true},
                 {"solid 18 x 18 x 18, every neighbour", box(18, 18, 18, false), kSmallPiece, true},
                 {"two plates 80 x 80", box(80, 80, 1, false, 2), kSmallPiece, true},
                 {"clique of 300", clique(300), 50, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Graph& g = c.graph;
        std::vector<std::int64_t> whole;
        ASSERT_TRUE(DissectionOrder(g.n, g.start, g.adjacency, 1, whole, g.n));
        ASSERT_TRUE(is_permutation(whole, g.n));
        std::vector<std::int64_t> first;
        for (const int threads : {1, 2, 3, 8}) {
            SCOPED_TRACE(threads);
            std::vector<std::int64_t> order;
            ASSERT_TRUE(DissectionOrder(g.n, g.start, g.adjacency, threads, order, c.piece));
            if (first.empty()) {
                ASSERT_TRUE(is_permutation(order, g.n));
                ASSERT_EQ(order != whole, c.cut);
                first = order;
            }
            ASSERT_EQ(order, first);
        }
        const std::int64_t cut = factor_terms(g, first), alone = factor_terms(g, whole);
        EXPECT_LE(static_cast<double>(cut), 1.03 * static_cast<double>(alone)) << cut << " against " << alone;
        if (!c.cut)
            continue;
        // A sanity bound on the counter: far below the natural order's band.
        std::vector<std::int64_t> natural(static_cast<std::size_t>(g.n));
        for (std::int64_t v = 0; v < g.n; ++v)
            natural[static_cast<std::size_t>(v)] = v;
        EXPECT_LT(cut, factor_terms(g, natural));
    }
}

// A graph whose vertex starts do not match its size, or of no vertices at all, gives no order.
TEST_F(NestedDissection, AMalformedGraphIsRefused)
{
    const Graph g = box(4, 4, 1, false);
    std::vector<std::int64_t> order{7};
    std::vector<std::int32_t> shortStarts(g.start.begin(), g.start.end() - 1);
    EXPECT_FALSE(DissectionOrder(g.n, shortStarts, g.adjacency, 2, order));
    EXPECT_TRUE(order.empty());
    EXPECT_FALSE(DissectionOrder(-1, {0}, {}, 2, order));
    EXPECT_TRUE(DissectionOrder(0, {0}, {}, 2, order));
    EXPECT_TRUE(order.empty());
}

// Four dissections at the same time, each on threads of its own, each give the order of one alone: METIS's
// random numbers are its calling thread's. Its traps for SIGABRT and SIGTERM are gone afterwards.
TEST_F(NestedDissection, CallsAtTheSameTimeEachGetTheOrderOfACallAlone)
{
    const Graph g = box(90, 90, 1, false);
    std::vector<std::int64_t> alone;
    ASSERT_TRUE(DissectionOrder(g.n, g.start, g.adjacency, 2, alone, kSmallPiece));
    struct sigaction abortBefore {
    }, termBefore{};
    sigaction(SIGABRT, nullptr, &abortBefore);
    sigaction(SIGTERM, nullptr, &termBefore);
    for (int round = 0; round < 3; ++round) {
        std::vector<std::vector<std::int64_t>> orders(4);
        std::vector<char> ok(4, 0);
        std::vector<std::thread> callers;
        for (std::size_t k = 0; k < orders.size(); ++k)
            callers.emplace_back(
                [&, k] { ok[k] = DissectionOrder(g.n, g.start, g.adjacency, 2, orders[k], kSmallPiece); });
        for (std::thread& t : callers)
            t.join();
        for (std::size_t k = 0; k < orders.size(); ++k) {
            ASSERT_TRUE(ok[k]) << "call " << k;
            ASSERT_EQ(orders[k], alone) << "round " << round << ", call " << k;
        }
    }
    struct sigaction abortAfter {
    }, termAfter{};
    sigaction(SIGABRT, nullptr, &abortAfter);
    sigaction(SIGTERM, nullptr, &termAfter);
    EXPECT_EQ(abortAfter.sa_handler, abortBefore.sa_handler);
    EXPECT_EQ(termAfter.sa_handler, termBefore.sa_handler);
}

} // namespace
