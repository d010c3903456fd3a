// The sparse form of the global system on a chain of 2 x 2 blocks, large enough that its passes are shared
// among threads: an ordering done beside the assembly gives the factor of one done by the factorization, a
// failure beside it comes out after it, and the lost digits name the first equation of the most, as one pass
// in order does. On a grid of six-freedom nodes joined by elements of every kind: an ordering started with the
// system, before its pattern, sees every element, and a failure or an abort beside it comes out as itself.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fem/system/kyIntTable.h"
#include "fem/system/kyRunControl.h"
#include "fem/system/kySolutionData.h"
#include "fem/system/kySolverThreads.h"
#include "fem/system/kySparseSystem.h"
#include "tools/kyException.h"

namespace {

// Blocks of equations 2k + 1 and 2k + 2, each [[2, 1], [1, 2]] but at `nearlySingular`, [[1, 1], [1, 1 + 1e-6]]:
// its second pivot in either order is about 1e-6 of its diagonal, six digits lost.
struct BlockChain {
    int blocks;
    std::vector<int> nearlySingular;
    int equations = 2 * blocks;
    kyIntTable numbers; // none: the equations' own graph is ordered

    BlockChain(int count, std::vector<int> planted) : blocks(count), nearlySingular(std::move(planted)) {}
    // The blocks' location vectors, for a system to take its pattern from.
    void locate(kySolutionData& data) const
    {
        data.constraintLM = kyIntTable(blocks, 2, 1);
        for (int k = 0; k < blocks; ++k) {
            auto row = data.constraintLM[k + 1];
            row[1] = 2 * k + 1;
            row[2] = 2 * k + 2;
        }
    }
    kySystemSource source() const { return {&equations, &numbers, 2}; }

    void assemble(kySparseSystem& system) const
    {
        system.Zero();
        for (int k = 0; k < blocks; ++k) {
            const int lv[3] = {0, 2 * k + 1, 2 * k + 2};
            bool planted = false;
            for (int p : nearlySingular)
                planted = planted || p == k;
            const double ke[4] = {planted ? 1.0 : 2.0, 1.0, 1.0, planted ? 1.0 + 1e-6 : 2.0};
            system.AddElementMatrix(lv, ke, 2);
        }
    }

    // The solution under loads 1, 2, 3, ... from the system as it stands, factorised.
    std::vector<double> solve(kySparseSystem& system) const
    {
        std::vector<kyGlobalSystem::double128> v(static_cast<std::size_t>(equations) + 1);
        for (int e = 1; e <= equations; ++e)
            v[static_cast<std::size_t>(e)] = kyGlobalSystem::double128(static_cast<double>(e));
        system.Solve(nullptr, v.data(), 0);
        std::vector<double> x;
        for (int e = 1; e <= equations; ++e)
            x.push_back(static_cast<double>(v[static_cast<std::size_t>(e)]));
        return x;
    }
};

// A side x side grid of nodes, six freedoms each but the first node's (held) and the second's (three held): every
// equation of a node consecutive, so that the nodes are the matrix's column groups. Shells join the left half,
// members and links the right half along and across; bricks, multi-freedom constraints and coupled springs join
// nodes far apart. Each element adds count on its diagonal and -1 elsewhere: the sum is diagonally dominant,
// so positive definite, and a coupled spring at every node gives every equation its diagonal.
struct ElementGrid {
    int side;
    int equations = 0;
    kyIntTable numbers;

    explicit ElementGrid(int nodesAcross) : side(nodesAcross), numbers(6, nodesAcross * nodesAcross, 1)
    {
        for (int j = 1; j <= side * side; ++j)
            for (int k = 1; k <= 6; ++k)
                if (j != 1 && !(j == 2 && k <= 3))
                    numbers[k][j] = ++equations;
    }
    kySystemSource source() const { return {&equations, &numbers, 2}; }
    int node(int i, int j) const { return j * side + i + 1; }
    int equation(int nodeNumber, int dof) const { return numbers[dof][nodeNumber]; }

    static void fill(kyIntTable& table, const std::vector<std::vector<int>>& rows)
    {
        if (rows.empty())
            return;
        table = kyIntTable(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()), 1);
        for (std::size_t e = 0; e < rows.size(); ++e)
            for (std::size_t i = 0; i < rows[e].size(); ++i)
                table[static_cast<int>(e) + 1][static_cast<int>(i) + 1] = rows[e][i];
    }
    // Every freedom of `nodes` (the first `dofs` of each), in order.
    std::vector<int> freedoms(const std::vector<int>& nodes, int dofs) const
    {
        std::vector<int> lv;
        for (int n : nodes)
            for (int k = 1; k <= dofs; ++k)
                lv.push_back(equation(n, k));
        return lv;
    }
    void locate(kySolutionData& data) const
    {
        std::vector<std::vector<int>> shells, members, links, bricks, constraints, springs;
        const int half = side / 2;
        for (int j = 0; j + 1 < side; ++j)
            for (int i = 0; i + 1 < side; ++i) {
                if (i < half)
                    shells.push_back(freedoms({node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)}, 6));
                else {
                    members.push_back(freedoms({node(i, j), node(i + 1, j)}, 6));
                    links.push_back(freedoms({node(i, j), node(i, j + 1)}, 6));
                }
            }
        for (int b = 0; b + 8 <= side; b += 8) {
            std::vector<int> corners;
            for (int c = 0; c < 8; ++c)
                corners.push_back(node((b + c * 3) % side, (b * 5 + c * 7) % side));
            bricks.push_back(freedoms(corners, 3));
        }
        for (int k = 0; k < side; ++k)
            constraints.push_back({equation(node(k, 0), 1 + k % 6), equation(node(side - 1 - k, side - 1), 6 - k % 6)});
        for (int n = 1; n <= side * side; ++n)
            springs.push_back(freedoms({n}, 6));
        fill(data.shell4LM, shells);
        fill(data.memberLM, members);
        fill(data.linkLM, links);
        fill(data.brickLM, bricks);
        fill(data.constraintLM, constraints);
        fill(data.coupledSpringLM, springs);
    }
    void assemble(kySparseSystem& system, const kySolutionData& data) const
    {
        system.Zero();
        for (const kyIntTable* t :
             {&data.shell4LM, &data.memberLM, &data.linkLM, &data.brickLM, &data.constraintLM, &data.coupledSpringLM}) {
            const int count = t->columns();
            std::vector<int> lv(static_cast<std::size_t>(count) + 1, 0);
            std::vector<double> ke(static_cast<std::size_t>(count) * count);
            for (int e = 1; e <= t->rows(); ++e) {
                int used = 0;
                for (int i = 1; i <= count; ++i) {
                    lv[static_cast<std::size_t>(i)] = (*t)[e][i];
                    used += lv[static_cast<std::size_t>(i)] > 0;
                }
                for (int r = 0; r < count; ++r)
                    for (int c = 0; c < count; ++c)
                        ke[static_cast<std::size_t>(r * count + c)] = r == c ? used : -1.0;
                system.AddElementMatrix(lv.data(), ke.data(), count);
            }
        }
    }
    // The solution under loads 1, 2, 3, ... from the system as it stands, factorised.
    std::vector<double> solve(kySparseSystem& system) const
    {
        std::vector<kyGlobalSystem::double128> v(static_cast<std::size_t>(equations) + 1);
        for (int e = 1; e <= equations; ++e)
            v[static_cast<std::size_t>(e)] = kyGlobalSystem::double128(static_cast<double>(e % 97));
        system.Solve(nullptr, v.data(), 0);
        std::vector<double> x;
        for (int e = 1; e <= equations; ++e)
            x.push_back(static_cast<double>(v[static_cast<std::size_t>(e)]));
        return x;
    }
};

// The user's Escape, seen at the first look.
class AbortingRun final : public kyRunControl {
public:
    int looks = 0;
    void list_msg(const std::string&, const std::string&) override {}
    void list_msg0(const std::string&, const std::string&) override {}
    void status_msg(const std::string&) override {}
    void list_msg_and_log(const std::string&, const std::string&) override {}
    void peek_msg() override
    {
        ++looks;
        throw kyException("SOLUTION ABORTED!");
    }
    void progress(int) override {}
    void log_row(const std::string&) override {}
    void find_equation(int&, int&, int) const override {}
};

class SparseSystem : public ::testing::Test {
protected:
    void SetUp() override { m_nThreads = SolverThreads(); }
    void TearDown() override { SetSolverThreads(m_nThreads); }

private:
    int m_nThreads = 0;
};

TEST_F(SparseSystem, OrderingBesideTheAssemblyGivesTheBitsOfTheFactorizationsOwn)
{
    const BlockChain chain(20000, {});
    SetSolverThreads(4);
    kySolutionData own;
    chain.locate(own);
    kySparseSystem inside(chain.source(), own);
    chain.assemble(inside);
    ASSERT_EQ(inside.Factorise(nullptr, 0, false), 1);
    const std::vector<double> want = chain.solve(inside);
    // The exact solution of a block: (2 b1 - b2) / 3, (2 b2 - b1) / 3.
    EXPECT_NEAR(want[0], 0.0, 1e-15);
    EXPECT_NEAR(want[1], 1.0, 1e-15);

    kySolutionData data;
    chain.locate(data);
    kySparseSystem beside(chain.source(), data);
    bool assembled = false;
    beside.OrderWhile(nullptr, [&] {
        chain.assemble(beside);
        assembled = true;
    });
    ASSERT_TRUE(assembled);
    ASSERT_EQ(beside.Factorise(nullptr, 0, false), 1);
    EXPECT_TRUE(chain.solve(beside) == want);
}

TEST_F(SparseSystem, AFailureBesideTheOrderingComesOutOfItAndTheSystemStillSolves)
{
    const BlockChain chain(20000, {});
    SetSolverThreads(4);
    kySolutionData data;
    chain.locate(data);
    kySparseSystem system(chain.source(), data);
    EXPECT_THROW(system.OrderWhile(nullptr, [] { throw std::runtime_error("assembly failed"); }), std::runtime_error);
    chain.assemble(system);
    ASSERT_EQ(system.Factorise(nullptr, 0, false), 1);
    EXPECT_NEAR(chain.solve(system)[1], 1.0, 1e-15);
}

// Each element kind adds edges no other kind has: an ordering that left one out would miss its fill, and the factor
// would not be the one ordered from the pattern. The ordering started with the system is waited for beside the
// assembly, or by the factorization itself.
TEST_F(SparseSystem, AnOrderingStartedWithTheSystemSeesEveryElementAndGivesTheBitsOfTheFactorizationsOwn)
{
    const ElementGrid grid(48);
    SetSolverThreads(4);
    kySolutionData own;
    grid.locate(own);
    kySparseSystem inside(grid.source(), own);
    grid.assemble(inside, own);
    ASSERT_EQ(inside.Factorise(nullptr, 0, false), 1);
    const std::vector<double> want = grid.solve(inside);

    for (const bool besideTheAssembly : {true, false}) {
        SCOPED_TRACE(besideTheAssembly);
        kySolutionData data;
        grid.locate(data);
        kySparseSystem early(grid.source(), data, true);
        if (besideTheAssembly)
            early.OrderWhile(nullptr, [&] { grid.assemble(early, data); });
        else
            grid.assemble(early, data);
        ASSERT_EQ(early.Factorise(nullptr, 0, false), 1);
        EXPECT_EQ(early.Solver()->factor_terms(), inside.Solver()->factor_terms());
        EXPECT_TRUE(grid.solve(early) == want);
    }
}

// The assembly's error comes out as it was thrown while the ordering goes on, and the system then factorises on
// that ordering; an abort while the ordering runs comes out once it has ended, and the next factorization orders
// again.
TEST_F(SparseSystem, AFailureOrAnAbortBesideAnOrderingStartedWithTheSystemComesOutAsItself)
{
    const ElementGrid grid(150);
    SetSolverThreads(4);
    kySolutionData data;
    grid.locate(data);
    kySparseSystem system(grid.source(), data, true);
    try {
        system.OrderWhile(nullptr, [] { throw kyException("Invalid thickness of shell 12"); });
        FAIL() << "no exception";
    } catch (const kyException& e) {
        EXPECT_EQ(e.message, "Invalid thickness of shell 12");
    }
    grid.assemble(system, data);
    ASSERT_EQ(system.Factorise(nullptr, 0, false), 1);
    const std::vector<double> want = grid.solve(system);

    kySolutionData again;
    grid.locate(again);
    kySparseSystem aborted(grid.source(), again, true);
    AbortingRun run;
    try {
        aborted.OrderWhile(&run, [] {});
        FAIL() << "no abort";
    } catch (const kyException& e) {
        EXPECT_EQ(e.message, "SOLUTION ABORTED!");
    }
    EXPECT_EQ(run.looks, 1);
    grid.assemble(aborted, again);
    ASSERT_EQ(aborted.Factorise(nullptr, 0, false), 1);
    EXPECT_TRUE(grid.solve(aborted) == want);
}

// Two blocks losing six digits each, one in the first range of equations the threads take and one in the last:
// the first is named on every thread count.
TEST_F(SparseSystem, LostDigitsNameTheFirstEquationOfTheMostOnEveryThreadCount)
{
    const BlockChain chain(40000, {10, 39990});
    for (int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        SetSolverThreads(threads);
        kySolutionData data;
        chain.locate(data);
        kySparseSystem system(chain.source(), data);
        chain.assemble(system);
        ASSERT_EQ(system.Factorise(nullptr, 0, false), 1);
        int equation = 0;
        EXPECT_EQ(system.LostDigits(&equation), 6); // log10 of (1 + 1e-6) / 1e-6
        EXPECT_TRUE(equation == 21 || equation == 22) << equation;
        EXPECT_EQ(system.LostDigits(), 6);
        system.Release();
        EXPECT_EQ(system.LostDigits(&equation), 0);
        EXPECT_EQ(equation, 0);
    }
}

} // namespace
