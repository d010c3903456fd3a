// The sparse form of the global system on a chain of 2 x 2 blocks, large enough that its passes are shared
// among threads: an ordering done beside the assembly gives the factor of one done by the factorization, a
// failure beside it comes out after it, and the lost digits name the first equation of the most, as one pass
// in order does.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "fem/system/kyIntTable.h"
#include "fem/system/kySolutionData.h"
#include "fem/system/kySolverThreads.h"
#include "fem/system/kySparseSystem.h"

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
