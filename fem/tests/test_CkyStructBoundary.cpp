// Supports, imposed displacements, constraints and springs on hand-assembled systems of a few equations, and
// the reactions, spring and constraint forces recovered from their solutions.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/system/SkylineSolve.h"
#include "fem/system/kySolutionData.h"
#include "fem/system/kySolverThreads.h"
#include "testsupport/fem/kySkylineTesting.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"

namespace {

using double128 = kvsDouble128NS::double128;
enum { UX = 0, UY = 1 };

// Nodes 1..count on the x axis with only ux free; codes[i] is the ux code of node i + 1 ('1' held by the
// penalty, '0' free). One load case "Default" and one combination of it with factor 1.
struct Chain {
    std::unique_ptr<CkyStruct> m = std::make_unique<CkyStruct>(kyNoFileInput);
    kySolutionData data;
    int n = 0;

    Chain(const std::string& codes, int solver = 0)
    {
        m->m_nSolver = solver;
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const int number = static_cast<int>(i) + 1;
            m->m_Nodes.push_back(node(number, 10.0 * static_cast<double>(i)));
            kySupt s(number);
            s.dofFlags = std::string(1, codes[i]) + "22222";
            m->m_Supports.push_back(s);
        }
        m->m_LoadCases = {kyLoadCase(1)};
        m->m_CaseLoads.resize(1);
        kyLoadComb c("C1");
        c.items = {kyLoadCombItem("Default", 1.0)};
        m->m_LoadCombs = {c};
    }
    // Numbers the equations (one per node) and gives every column a full profile.
    void number()
    {
        m->AutoRenumberNodesAndElements();
        m->ProcessElementConnectivity(data);
        n = m->m_nEquations;
        MakeFullSkyline(data, n);
        m->m_CombResults.assign(m->m_LoadCombs.size(), {});
        m->m_LoadVectors.assign(m->m_LoadCombs.size(), std::vector<double128>(n + 1));
    }
    void add(int r, int c, double v)
    {
        if (r > c)
            std::swap(r, c);
        data.stiffness[data.maxa[c] + c - r] += v;
        data.stiffness128[data.maxa[c] + c - r] += v;
    }
    // An axial bar of stiffness k between the ux of nodes i and j (equations i and j).
    void bar(int i, int j, double k)
    {
        add(i, i, k);
        add(j, j, k);
        add(i, j, -k);
    }
    double diagonal(int e) const
    {
        return m->m_nSolver == 0 ? data.stiffness[data.maxa[e]] : static_cast<double>(data.stiffness128[data.maxa[e]]);
    }
    void load(int nodeNumber, int dof, double value, int caseIndex = 0)
    {
        kyNdLoad l(nodeNumber);
        l.direction = dof;
        l.value = value;
        m->m_CaseLoads[caseIndex].ndLoads.push_back(l);
    }
    // The linear-phase sequence of a run: penalty, boundary, check, factorization, loads, solution, recovery.
    void solve(int comb = 0, double factor = 100000.0)
    {
        m->m_Penalty = double128(m->ComputeMaxStiffnessTerm(data)) * factor;
        m->ProcessBoundary(data, m->m_Penalty, -1);
        m->CheckDiagonalStiffnessTerm(data);
        double128* v = m->m_LoadVectors[comb].data();
        if (m->m_nSolver == 0) {
            SkylineSolve(nullptr, data.stiffness.data(), nullptr, data.maxa.data(), n, comb, 1, false);
            m->ProcessNdLoads(comb);
            m->ProcessForcedDisplacements(data, m->m_Penalty, comb);
            SkylineSolve(nullptr, data.stiffness.data(), v, data.maxa.data(), n, comb, 2, false);
        } else {
            SkylineSolve(nullptr, data.stiffness128.data(), nullptr, data.maxa.data(), n, comb, 1, false);
            m->ProcessNdLoads(comb);
            m->ProcessForcedDisplacements(data, m->m_Penalty, comb);
            SkylineSolve(nullptr, data.stiffness128.data(), v, data.maxa.data(), n, comb, 2, false);
        }
        m->AllDisplacement(comb);
        m->AllSuptReactions(comb, m->m_Penalty);
        if (!m->m_NodalSprings.empty())
            m->AllNodalSpringReactions(comb);
        if (!m->m_MultiDofConstraints.empty())
            m->AllMultiDofConstraintForces(comb, m->m_Penalty);
    }
    double u(int nodeNumber, int comb = 0) const
    {
        return m->m_CombResults[comb].displacements[nodeNumber - 1].values[UX];
    }
    // Sum of the ux reactions of supports and nodal springs.
    double reactionSum(int comb = 0) const
    {
        double sum = 0.0;
        for (const kyResult6Val& r : m->m_CombResults[comb].reactions)
            sum += r.values[UX];
        for (const kyResult6Val& r : m->m_CombResults[comb].nodalSpringReactions)
            sum += r.values[UX];
        return sum;
    }
};

kySpring spring(int number, int dof, double k, char code = '0')
{
    kySpring s(number);
    s.K[dof] = k;
    s.dofFlags[static_cast<std::size_t>(dof)] = code;
    return s;
}

} // namespace

TEST(ProcessBoundary, PenaltyIsTheLargestDiagonalTimesTheFactor)
{
    for (int solver : {0, 1}) {
        SCOPED_TRACE(solver);
        Chain c("10", solver);
        c.number();
        c.add(1, 1, 2.0);
        c.add(2, 2, 5.0);
        EXPECT_EQ(c.m->ComputeMaxStiffnessTerm(c.data), 5.0);
        const double128 p = double128(c.m->ComputeMaxStiffnessTerm(c.data)) * 100000.0;
        c.m->ProcessBoundary(c.data, p, -1);
        EXPECT_EQ(c.diagonal(1), 2.0 + 5.0e5); // the held freedom only
        EXPECT_EQ(c.diagonal(2), 5.0);
    }
    // All terms negative: the search starts from 0.
    Chain neg("00");
    neg.number();
    neg.add(1, 1, -3.0);
    EXPECT_EQ(neg.m->ComputeMaxStiffnessTerm(neg.data), 0.0);
}

TEST(ProcessBoundary, NodalSpringCarriesTheLoad)
{
    for (int solver : {0, 1}) {
        SCOPED_TRACE(solver);
        Chain c("0", solver);
        c.m->m_NodalSprings = {spring(1, UX, 200.0)};
        c.load(1, UX, 10.0);
        c.number();
        c.solve();
        EXPECT_NEAR(c.u(1), 10.0 / 200.0, 1e-15);
        ASSERT_EQ(c.m->m_CombResults[0].nodalSpringReactions.size(), 1u);
        EXPECT_NEAR(c.m->m_CombResults[0].nodalSpringReactions[0].values[UX], -10.0, 1e-12);
        EXPECT_TRUE(c.m->m_CombResults[0].reactions.empty()); // code "022222" holds nothing
    }
}

// A bar of stiffness k from a held node 1 to node 2, loaded by P at node 2, with a settlement d of node 1.
TEST(ProcessBoundary, ImposedDisplacementAndReactionsBalance)
{
    const double k = 1000.0;
    struct Case {
        const char* name;
        int solver;
        double d, P;
    };
    const Case cases[] = {
        {"settlement alone, 64-bit", 0, 0.01, 0.0},     {"settlement alone, 128-bit", 1, 0.01, 0.0},
        {"load and settlement, 64-bit", 0, -0.5, 10.0}, {"load and settlement, 128-bit", 1, -0.5, 10.0},
        {"load alone, 64-bit", 0, 0.0, 10.0},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Chain c("10", t.solver);
        c.m->m_Supports[0].displacement[UX] = t.d;
        c.load(2, UX, t.P);
        c.number();
        c.bar(1, 2, k);
        c.solve();
        const double p = static_cast<double>(c.m->m_Penalty);
        EXPECT_EQ(p, k * 100000.0);
        // The load vector held d x penalty at the held freedom before the solution.
        EXPECT_NEAR(c.u(1), t.d + t.P / p, 1e-6 * std::fabs(t.d) + 1e-12);
        EXPECT_NEAR(c.u(2), t.d + t.P / p + t.P / k, 1e-6 * std::fabs(t.d + t.P / k));
        const std::vector<kyResult6Val>& r = c.m->m_CombResults[0].reactions;
        ASSERT_EQ(r.size(), 1u); // node 2's support holds nothing
        EXPECT_EQ(r[0].number, 1);
        EXPECT_NEAR(r[0].values[UX], -t.P, 1e-9 * std::max(1.0, t.P));
        EXPECT_NEAR(c.reactionSum() + t.P, 0.0, 1e-9 * std::max(1.0, t.P));
    }
}

TEST(ProcessForcedDisplacements, OnlyHeldFreedomsOncePerCombination)
{
    Chain c("100", 1);
    c.m->m_Supports[0].displacement[UX] = 0.25;
    c.m->m_Supports[1].displacement[UX] = 7.0; // free: nothing to impose
    c.m->m_Supports[0].displacement[UY] = 3.0; // no equation
    c.m->m_LoadCombs.push_back(kyLoadComb("C2"));
    c.number();
    const double128 p(4.0e6);
    for (int comb : {0, 1})
        c.m->ProcessForcedDisplacements(c.data, p, comb);
    for (int comb : {0, 1}) {
        const std::vector<double128>& v = c.m->m_LoadVectors[comb];
        EXPECT_EQ(static_cast<double>(v[1]), 0.25 * 4.0e6);
        EXPECT_EQ(static_cast<double>(v[2]), 0.0);
        EXPECT_EQ(static_cast<double>(v[3]), 0.0);
    }
}

// Node 1 on a spring k1 and loaded by P, node 2 on a spring k2, tied by f1 u1 = f2 u2. With u2 = r u1
// (r = f1 / f2) the energy gives (k1 + r^2 k2) u1 = P.
TEST(ProcessBoundary, MultiDofConstraintTiesTheFreedoms)
{
    const double k1 = 300.0, k2 = 800.0, P = 12.0, base = 1.0e4;
    struct Case {
        const char* name;
        double f1, f2;
    };
    const Case cases[] = {{"u1 = u2", 1.0, 1.0}, {"u1 = 2 u2", 1.0, 2.0}, {"3 u1 = u2", 3.0, 1.0}};
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        Chain c("00", 1);
        c.m->m_NodalSprings = {spring(1, UX, k1), spring(2, UX, k2)};
        kyMultiDofConstraint mc(1);
        mc.node1 = 1;
        mc.node2 = 2;
        mc.dof1 = mc.dof2 = UX;
        mc.factor1 = t.f1;
        mc.factor2 = t.f2;
        c.m->m_MultiDofConstraints = {mc};
        c.load(1, UX, P);
        c.number();
        const double K1 = k1 + base;
        c.add(1, 1, base); // sets the penalty: 1e9, far above the springs
        c.solve();
        const double r = t.f1 / t.f2;
        const double u1 = P / (K1 + r * r * k2);
        EXPECT_NEAR(c.u(1), u1, 1e-4 * u1);
        EXPECT_NEAR(t.f1 * c.u(1), t.f2 * c.u(2), 1e-4 * std::fabs(t.f1 * c.u(1)));
        const kyMultiDofConstraintForce& f = c.m->m_CombResults[0].constraintForces.at(0);
        // Each node is in equilibrium with its spring, its load and its constraint force.
        EXPECT_NEAR(f.value1, K1 * c.u(1) - P, 1e-9 * P);
        EXPECT_NEAR(f.value2, k2 * c.u(2), 1e-9 * P);
        EXPECT_EQ(f.node1, 1);
        EXPECT_EQ(f.node2, 2);
    }
}

TEST(IsSpringFailed, OneSidedSpringsDropOnceInTheWrongSense)
{
    struct Case {
        char code;
        double u;
        bool check, failed, nonlinearFlag;
    };
    const Case cases[] = {
        {'1', 0.001, true, true, true},   {'1', 0.0, true, false, false},    {'1', -0.001, true, false, false},
        {'2', -0.001, true, true, true},  {'2', 0.001, true, false, false},  {'0', 5.0, true, false, false},
        {'1', 0.001, false, false, true}, {'0', 0.001, false, false, false},
    };
    kyTestFolder folder;
    for (const Case& t : cases) {
        SCOPED_TRACE(std::string(1, t.code) + " u=" + std::to_string(t.u) + (t.check ? " checked" : ""));
        CkyStruct m(kyNoFileInput);
        const auto log = folder.path() / "m.log";
        m.m_Log.open(log);
        kySpring s = spring(7, UY, 50.0, t.code);
        kyResult6Val u(7);
        u.values[UY] = t.u;
        EXPECT_EQ(m.IsSpringFailed(s, UY, u, t.check), t.failed);
        EXPECT_EQ(m.m_bNonlinearFailed != 0, t.nonlinearFlag);
        EXPECT_EQ(s.dofState[UY], t.failed ? 1 : 0);
        // Once dropped it stays out, whatever the displacement, and is logged only once.
        u.values[UY] = -t.u;
        if (t.failed) {
            EXPECT_TRUE(m.IsSpringFailed(s, UY, u, t.check));
        }
        m.m_Log.close();
        std::ifstream in(log);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text, t.failed ? " *** spring @ node 7 discarded for dof Y\n" : "");
    }
}

TEST(ProcessBoundary, CompressionOnlySpringOffInTensionLeavesItsNodeUnstable)
{
    kyTestFolder folder;
    Chain c("00");
    c.m->m_NodalSprings = {spring(1, UX, 100.0, '1'), spring(2, UX, 100.0, '1')};
    c.number();
    c.add(2, 2, 1.0);
    kyResult6Val up(1), down(2);
    up.values[UX] = 0.001;
    down.values[UX] = -0.001;
    c.m->m_CombResults[0].displacements = {up, down};
    const auto log = folder.path() / "m.log";
    c.m->m_Log.open(log);
    c.m->ProcessBoundary(c.data, double128(1.0e5), 0);
    EXPECT_EQ(c.diagonal(1), 0.0);   // in tension: dropped
    EXPECT_EQ(c.diagonal(2), 101.0); // in compression: kept
    EXPECT_EQ(thrown_by([&] { c.m->CheckDiagonalStiffnessTerm(c.data); }),
              "Structure is unstable, See log file for details.\nIf you believe the model is correct, try the "
              "128-bit floating point solver in Run | Analysis Options...");
    c.m->m_Log.close();
    std::ifstream in(log);
    const std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find(" *** spring @ node 1 discarded for dof X"), std::string::npos);
    EXPECT_NE(text.find("\nInstability X at Node 1"), std::string::npos);
    EXPECT_EQ(text.find("Node 2"), std::string::npos);
    // The dropped spring reports no reaction; the other one reports -k u.
    c.m->m_LoadVectors[0][1] = double128(0.002);
    c.m->m_LoadVectors[0][2] = double128(-0.003);
    c.m->AllNodalSpringReactions(0);
    const std::vector<kyResult6Val>& r = c.m->m_CombResults[0].nodalSpringReactions;
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].values[UX], 0.0);
    EXPECT_NEAR(r[1].values[UX], 0.3, 1e-15);
}

TEST(ProcessBoundary, LineAndSurfaceSpringsShareTheirStiffnessAmongTheirNodes)
{
    // Member 1 from node 1 to node 2, 10 long; a 2 x 3 shell on nodes 3..6.
    Chain c("000000");
    c.m->m_Nodes[2] = node(3, 0.0, 0.0, 0.0);
    c.m->m_Nodes[3] = node(4, 2.0, 0.0, 0.0);
    c.m->m_Nodes[4] = node(5, 2.0, 3.0, 0.0);
    c.m->m_Nodes[5] = node(6, 0.0, 3.0, 0.0);
    c.m->m_Members = {member(1, 1, 2)};
    c.m->m_Shell4s = {shell4(1, 3, 4, 5, 6)};
    c.m->m_LineSprings = {spring(1, UX, 4.0)};
    c.m->m_Shell4Springs = {spring(1, UX, 4.0)};
    c.number();
    c.m->ProcessBoundary(c.data, double128(1.0), -1);
    for (int e : {1, 2})
        EXPECT_DOUBLE_EQ(c.diagonal(e), 4.0 * 10.0 / 2.0);
    for (int e : {3, 4, 5, 6})
        EXPECT_DOUBLE_EQ(c.diagonal(e), 1.5 * 4.0);

    // Reactions: -k times the mean displacement, an intensity.
    c.m->m_LoadVectors[0][1] = double128(1.0);
    c.m->m_LoadVectors[0][2] = double128(3.0);
    c.m->AllBeamSpringReactions(0);
    EXPECT_DOUBLE_EQ(c.m->m_CombResults[0].lineSpringReactions.at(0).values[UX], -2.0 * 4.0);
    // An inactive member takes its spring with it: no stiffness and a zero reaction.
    c.m->m_Members[0].inactive = 1;
    std::fill(c.data.stiffness.begin(), c.data.stiffness.end(), 0.0);
    c.m->ProcessBoundary(c.data, double128(1.0), -1);
    EXPECT_EQ(c.diagonal(1), 0.0);
    c.m->AllBeamSpringReactions(0);
    EXPECT_EQ(c.m->m_CombResults[0].lineSpringReactions.at(0).values[UX], 0.0);
}

TEST(GetCoupledSpringStiffness, FillsBothTriangles)
{
    kyCoupledSpring s(1);
    for (int t = 0; t < 21; ++t)
        s.K[t] = t + 1.0;
    double k[36];
    CkyStruct::GetCoupledSpringStiffness(k, s);
    EXPECT_EQ(k[0 * 6 + 0], 1.0); // k11
    EXPECT_EQ(k[0 * 6 + 5], 6.0); // k16
    EXPECT_EQ(k[5 * 6 + 0], 6.0);
    EXPECT_EQ(k[1 * 6 + 1], 7.0);  // k22
    EXPECT_EQ(k[2 * 6 + 4], 14.0); // k35
    EXPECT_EQ(k[4 * 6 + 2], 14.0);
    EXPECT_EQ(k[5 * 6 + 5], 21.0); // k66
}

TEST(ProcessBoundary, CoupledSpringReactionBalancesTheLoad)
{
    // Node 1 with ux and uy free on a coupled spring [[4, 1], [1, 2]], loaded by (5, 0).
    CkyStruct m(kyNoFileInput);
    m.m_Nodes = {node(1, 0.0)};
    kySupt s(1);
    s.dofFlags = "002222";
    m.m_Supports = {s};
    kyCoupledSpring cs(1);
    cs.K[0] = 4.0; // k11
    cs.K[1] = 1.0; // k12
    cs.K[6] = 2.0; // k22
    m.m_CoupledSprings = {cs};
    m.m_LoadCases = {kyLoadCase(1)};
    m.m_CaseLoads.resize(1);
    kyNdLoad l(1);
    l.direction = UX;
    l.value = 5.0;
    m.m_CaseLoads[0].ndLoads = {l};
    kyLoadComb c("C1");
    c.items = {kyLoadCombItem("Default", 1.0)};
    m.m_LoadCombs = {c};
    kySolutionData data;
    m.AutoRenumberNodesAndElements();
    m.AllocateStiffnessMemory(data, 0, m.ProcessElementConnectivity(data));
    m.m_CombResults.resize(1);
    m.m_LoadVectors = {std::vector<double128>(3)};
    m.ProcessBoundary(data, double128(0.0), -1);
    m.CheckDiagonalStiffnessTerm(data);
    SkylineSolve(nullptr, data.stiffness.data(), nullptr, data.maxa.data(), 2, 0, 1, false);
    m.ProcessNdLoads(0);
    SkylineSolve(nullptr, data.stiffness.data(), m.m_LoadVectors[0].data(), data.maxa.data(), 2, 0, 2, false);
    m.AllDisplacement(0);
    m.AllNodalCoupledSpringReactions(0);
    // [4 1; 1 2] u = (5, 0): u = (10/7, -5/7).
    EXPECT_NEAR(m.m_CombResults[0].displacements[0].values[UX], 10.0 / 7.0, 1e-14);
    EXPECT_NEAR(m.m_CombResults[0].displacements[0].values[UY], -5.0 / 7.0, 1e-14);
    const kyResult6Val& r = m.m_CombResults[0].coupledSpringReactions.at(0);
    EXPECT_NEAR(r.values[UX], -5.0, 1e-13);
    EXPECT_NEAR(r.values[UY], 0.0, 1e-13);
}

TEST(AllSuptReactions, OnlyPenaltyCodesGiveRecordsAndComponents)
{
    CkyStruct m(kyNoFileInput);
    m.m_Nodes = {node(1, 0.0), node(2, 1.0)};
    kySupt a(1), b(2);
    a.dofFlags = "220000";
    b.dofFlags = "120000";
    m.m_Supports = {a, b};
    m.m_LoadCombs = {kyLoadComb("C1")};
    kySolutionData data;
    m.AutoRenumberNodesAndElements();
    m.ProcessElementConnectivity(data);
    m.m_CombResults.resize(1);
    m.m_LoadVectors = {std::vector<double128>(m.m_nEquations + 1, double128(2.0e-6))};
    m.AllSuptReactions(0, double128(1.0e6));
    const std::vector<kyResult6Val>& r = m.m_CombResults[0].reactions;
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].number, 2);
    EXPECT_DOUBLE_EQ(r[0].values[UX], -2.0);
    for (int k = 1; k < 6; ++k)
        EXPECT_EQ(r[0].values[k], 0.0);
    // A node without equations still has its displacement record.
    m.AllDisplacement(0);
    ASSERT_EQ(m.m_CombResults[0].displacements.size(), 2u);
    EXPECT_EQ(m.m_CombResults[0].displacements[0].values[UX], 0.0);
}

TEST(ProcessNdLoads, FactorsTermsAndRefusesBadRecords)
{
    Chain c("00");
    c.m->m_LoadCases.push_back(kyLoadCase(2));
    c.m->m_LoadCases[1].label = "Live";
    c.m->m_CaseLoads.resize(2);
    c.load(2, UX, 10.0, 0);
    c.load(2, UX, 4.0, 1);
    c.load(1, UY, 99.0, 1); // uy has no equation
    c.m->m_LoadCombs[0].items = {kyLoadCombItem("Default", 1.2), kyLoadCombItem("live", 1.6)};
    c.number();
    c.m->ProcessNdLoads(0);
    EXPECT_DOUBLE_EQ(static_cast<double>(c.m->m_LoadVectors[0][2]), 1.2 * 10.0 + 1.6 * 4.0);
    EXPECT_EQ(static_cast<double>(c.m->m_LoadVectors[0][1]), 0.0);

    struct Bad {
        const char* name;
        std::function<void(CkyStruct&)> spoil;
        std::string message;
    };
    const Bad bad[] = {
        {"direction 6", [](CkyStruct& m) { m.m_CaseLoads[1].ndLoads[0].direction = 6; },
         "Invalid direction 6 of the nodal load at node 2 in load case \"live\""},
        {"direction -1", [](CkyStruct& m) { m.m_CaseLoads[0].ndLoads[0].direction = -1; },
         "Invalid direction -1 of the nodal load at node 2 in load case \"Default\""},
        {"missing node", [](CkyStruct& m) { m.m_CaseLoads[0].ndLoads[0].number = 9; }, "error finding node 9"},
        {"missing case", [](CkyStruct& m) { m.m_LoadCombs[0].items[1].caseLabel = "Wind"; },
         "Load case \"Wind\" of load combination \"C1\" not found"},
    };
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        Chain d("00");
        d.m->m_LoadCases.push_back(kyLoadCase(2));
        d.m->m_LoadCases[1].label = "Live";
        d.m->m_CaseLoads.resize(2);
        d.load(2, UX, 10.0, 0);
        d.load(2, UX, 4.0, 1);
        d.m->m_LoadCombs[0].items = {kyLoadCombItem("Default", 1.0), kyLoadCombItem("live", 1.0)};
        d.number();
        b.spoil(*d.m);
        EXPECT_EQ(thrown_by([&] { d.m->ProcessNdLoads(0); }), b.message);
    }
}

// Loads enough to be taken on the threads: each equation still sums its loads in their order, and of two bad
// records the first is named.
TEST(ProcessNdLoads, ManyLoadsOnTheThreadsSumInTheirOrderAndTheFirstBadOneIsNamed)
{
    const int kept = SolverThreads();
    SetSolverThreads(8);
    auto build = [](Chain& c) {
        // 1e40, 1, -1e40 on node 2 again and again: every 1 is lost against 1e40, so in order each three sum to
        // 0 exactly, and in any other order to some multiple of 1. Node 3 takes 1 between them.
        for (int k = 0; k < 10000; ++k)
            for (double v : {1e40, 1.0, -1e40}) {
                c.load(2, UX, v);
                c.load(3, UX, 1.0);
            }
        c.number();
    };
    Chain c("000");
    build(c);
    c.m->ProcessNdLoads(0);
    EXPECT_EQ(static_cast<double>(c.m->m_LoadVectors[0][2]), 0.0);
    EXPECT_EQ(static_cast<double>(c.m->m_LoadVectors[0][3]), 30000.0);
    EXPECT_EQ(static_cast<double>(c.m->m_LoadVectors[0][1]), 0.0);

    Chain d("000");
    build(d);
    d.m->m_CaseLoads[0].ndLoads[5001].direction = 7;  // node 3
    d.m->m_CaseLoads[0].ndLoads[50000].direction = 9; // node 2
    EXPECT_EQ(thrown_by([&] { d.m->ProcessNdLoads(0); }),
              "Invalid direction 7 of the nodal load at node 3 in load case \"Default\"");
    SetSolverThreads(kept);
}

TEST(ProcessBoundary, ConstraintFreedomOutOfRangeIsRefused)
{
    Chain c("00");
    kyMultiDofConstraint mc(4);
    mc.node1 = 1;
    mc.node2 = 2;
    c.m->m_MultiDofConstraints = {mc};
    c.number();
    c.m->m_MultiDofConstraints[0].dof2 = 6;
    EXPECT_EQ(thrown_by([&] { c.m->ProcessBoundary(c.data, double128(1.0), -1); }),
              "Invalid degree of freedom in multi-DOF constraint 4");
    kyMultiDofConstraintForce f;
    EXPECT_EQ(thrown_by([&] { c.m->_MultiDofConstraintForces(f, c.m->m_MultiDofConstraints[0], double128(1.0), 0); }),
              "Invalid degree of freedom in multi-DOF constraint 4");
}
