// Equation numbers, location vectors, column heights and skyline pointers of small models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/system/SkylineProfile.h"
#include "fem/system/kySolutionData.h"
#include "fem/system/kySolverThreads.h"
#include "fem/system/kySparseSolver.h"
#include "fem/system/kySparseSystem.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsHost.h"

namespace {

// The skyline of one small model as plain numbers, so that a case can be compared with values
// worked out by hand.
struct Profile {
    std::vector<int> heights; // equations 1..n
    // The count that ProcessElementConnectivity returns: the sum of the heights plus one diagonal
    // term per equation. Two joined nodes give heights 0 to 11, so 66 + 12 = 78.
    int terms = 0;
    // The largest height plus one for the diagonal, worked out in chain_profile rather than read
    // from the model.
    int halfBand = 0;
};

// Heights of a chain of nodes given in chain order by their numbers, all freedoms free.
Profile chain_profile(const std::vector<int>& numbersAlongChain)
{
    // The position in the chain only sets the coordinate. What shapes the profile is the node
    // number, because the nodes are sorted by it before the equations are numbered.
    CkyStruct m(kyNoFileInput);
    for (std::size_t i = 0; i < numbersAlongChain.size(); ++i)
        m.m_Nodes.push_back(node(numbersAlongChain[i], static_cast<double>(i)));
    std::sort(m.m_Nodes.begin(), m.m_Nodes.end(), [](const kyNd& a, const kyNd& b) { return a.number < b.number; });
    // Members name their ends by node number, not by position in m_Nodes, so the sort above does
    // not disturb them. Each joins two neighbours of the chain.
    for (std::size_t i = 0; i + 1 < numbersAlongChain.size(); ++i)
        m.m_Members.push_back(member(static_cast<int>(i) + 1, numbersAlongChain[i], numbersAlongChain[i + 1]));
    kySolutionData data;
    Profile p;
    p.terms = m.ProcessElementConnectivity(data);
    // columnHeights counts from 1 and its entry 0 belongs to no equation. It is dropped, so
    // p.heights[0] is the height of equation 1.
    p.heights.assign(data.columnHeights.begin() + 1, data.columnHeights.end());
    // Equation 1 has nothing above its diagonal, so starting from 0 covers it and the loop can
    // begin at 2.
    int highest = 0;
    for (int e = 2; e <= m.m_nEquations; ++e)
        highest = std::max(highest, data.columnHeights[static_cast<std::size_t>(e)]);
    p.halfBand = highest + 1;
    // The pointers agree with the heights: column e spans maxa[e] .. maxa[e + 1] - 1.
    for (int e = 1; e <= m.m_nEquations; ++e)
        EXPECT_EQ(data.maxa[static_cast<std::size_t>(e) + 1] - data.maxa[static_cast<std::size_t>(e)],
                  data.columnHeights[static_cast<std::size_t>(e)] + 1);
    // The pointers start at 1, so the one past the last column, less 1, is the total of the terms.
    EXPECT_EQ(data.maxa64[static_cast<std::size_t>(m.m_nEquations) + 1] - 1, p.terms);
    return p;
}

// Consecutive heights: ramp(6, 6) is 6, 7, 8, 9, 10, 11, the columns of a node whose lowest
// neighbour is the node numbered just before it.
std::vector<int> ramp(int from, int count)
{
    std::vector<int> v(static_cast<std::size_t>(count));
    std::iota(v.begin(), v.end(), from);
    return v;
}

// Puts the blocks of heights end to end, one block of six per node in the cases below.
std::vector<int> join(std::initializer_list<std::vector<int>> parts)
{
    std::vector<int> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

TEST(ProcessElementConnectivity, ColumnHeightsFollowTheNodeOrder)
{
    struct Case {
        const char* name;
        std::vector<int> chain;
        // In equation order, which is the order of the node numbers and not that of the chain.
        std::vector<int> heights;
        int terms, halfBand;
    };
    // Each node adds six columns. A node with no lower neighbour sums to 15 and one tied to the
    // node just before it to 51, so three nodes in order give 15 + 51 + 51 + 18 diagonals = 135.
    // With node 100 second in the chain, its equations are 19 to 24 and reach equation 1, heights
    // 18 to 23, giving 15 + 15 + 51 + 123 + 24 = 228.
    const Case cases[] = {
        // One member, twelve free freedoms: a full 12 x 12 triangle.
        {"two nodes", {1, 2}, ramp(0, 12), 78, 12},
        // Node 2 reaches back to node 1, node 3 only to node 2.
        {"three-node chain", {1, 2, 3}, join({ramp(0, 6), ramp(6, 6), ramp(6, 6)}), 135, 12},
        {"four-node chain", {1, 2, 3, 4}, join({ramp(0, 6), ramp(6, 6), ramp(6, 6), ramp(6, 6)}), 192, 12},
        // The second node of the chain numbered last: its equations come last and reach back to node 1.
        {"four-node chain, node numbered far",
         {1, 100, 2, 3},
         join({ramp(0, 6), ramp(0, 6), ramp(6, 6), ramp(18, 6)}),
         228,
         24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Profile p = chain_profile(c.chain);
        EXPECT_EQ(p.heights, c.heights);
        EXPECT_EQ(p.terms, c.terms);
        EXPECT_EQ(p.halfBand, c.halfBand);
    }
}

TEST(ProcessElementConnectivity, SupportsAndModelTypeRemoveEquations)
{
    CkyStruct m(kyNoFileInput);
    m.m_Nodes = {node(1, 0), node(2, 1), node(3, 2)};
    m.m_Members = {member(1, 1, 2), member(2, 2, 3)};
    kySupt pin(1);
    pin.dofFlags = "222000"; // no equations for the translations
    kySupt held(3);
    held.dofFlags = "111111"; // penalty supports keep their equations
    m.m_Supports = {pin, held};
    // Together with the pin this leaves three equations at each of nodes 2 and 3 and none at node
    // 1.
    m.m_nModelType = 2; // a space truss: rotations suppressed everywhere
    kyRecordingHost host;
    // Declared after the host it is given, so it is destroyed first and the host outlives it.
    kyScopedHost scoped(host);
    m.set_solver_wnds();
    kySolutionData data;
    const int terms = m.ProcessElementConnectivity(data);
    EXPECT_EQ(m.m_nEquations, 6);
    // Node 1 has none; nodes 2 and 3 have X Y Z in order.
    const int expected[6][3] = {{0, 1, 4}, {0, 2, 5}, {0, 3, 6}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    // The table counts from 1 with the freedom first and the node second, while the expected array
    // counts from 0. A 0 in it means that the freedom has no equation.
    for (int k = 1; k <= 6; ++k)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(m.m_ppEquationNumbers[k][j], expected[k - 1][j - 1]) << "dof " << k << " node " << j;
    // Member 2 couples all six equations, so the profile is a full triangle: 6 x 7 / 2 = 21, with
    // a half-band of 6.
    EXPECT_EQ(terms, 21);
    // The member rows hold those numbers end i then end j.
    const int lm1[12] = {0, 0, 0, 0, 0, 0, 1, 2, 3, 0, 0, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(data.memberLM[1][i + 1], lm1[i]);
    // Every equation maps back to its node and freedom.
    for (int eq = 1; eq <= 6; ++eq) {
        // Neither -1 can be a right answer, so a lookup that leaves them unset fails. Equation 5,
        // for example, must give node 3 and freedom (5 - 1) % 3 + 1 = 2.
        int n = -1, d = -1;
        m.FindDof(n, d, 3, eq);
        EXPECT_EQ(n, eq <= 3 ? 2 : 3);
        EXPECT_EQ(d, (eq - 1) % 3 + 1);
    }
    const std::vector<kyRecordingHost::Row> want = {
        {"3 nodes, 2 members, 0 shell4s, 0 bricks", "OK"},
        {"0 rigid links created for diaphragms", "OK"},
        {"Total number of equations", "6"},
        {"Process elements connectivity", "OK"},
        {"The number of terms in global stiffness matrix in compact form", "21"},
        {"Half-band width", "6"},
    };
    // Stops the test on a different count, since the loop below indexes both lists by the same i.
    ASSERT_EQ(host.rows.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(host.rows[i].message, want[i].message);
        EXPECT_EQ(host.rows[i].status, want[i].status);
    }
}

TEST(ProcessElementConnectivity, BrickAndShellRowsUseTheirFreedoms)
{
    CkyStruct m(kyNoFileInput);
    // The eight nodes take the eight different corners of a unit cube. The expected numbers depend
    // on the node numbers alone, six equations each.
    for (int i = 1; i <= 8; ++i)
        m.m_Nodes.push_back(node(i, i % 2, (i / 2) % 2, i > 4));
    m.m_Bricks = {brick(1, {1, 2, 3, 4, 5, 6, 7, 8})};
    m.m_Shell4s = {shell4(1, 5, 6, 7, 8)};
    kySolutionData data;
    m.ProcessElementConnectivity(data);
    // A brick row has three entries per node, but the nodes still own six equations each, so the
    // numbers step by 6. Node 2 gives 7, 8, 9 and its rotations 10 to 12 are passed over.
    for (int a = 0; a < 8; ++a)
        for (int d = 0; d < 3; ++d)
            EXPECT_EQ(data.brickLM[1][a * 3 + d + 1], 6 * a + d + 1);
    // A shell row has six entries per node. Its first node is 5, hence the offset of four nodes
    // and a first equation of 25.
    for (int a = 0; a < 4; ++a)
        for (int d = 0; d < 6; ++d)
            EXPECT_EQ(data.shell4LM[1][a * 6 + d + 1], 6 * (a + 4) + d + 1);
    // The brick spans equations 1..45 (node 8, Z); the shell's rotations reach back to node 5.
    EXPECT_EQ(data.columnHeights[45], 44);
    // Equation 48 is the last rotation of node 8, which the brick does not hold. Only the shell
    // reaches it, from equation 25, so the height is 23 and not 47.
    EXPECT_EQ(data.columnHeights[48], 48 - 25);
}

TEST(ProcessElementConnectivity, Failures)
{
    struct Case {
        const char* name;
        // Fills an empty model, so each case starts from a fresh one and no failure carries over
        // to the next.
        std::function<void(CkyStruct&)> build;
        std::string error;
    };
    const Case cases[] = {
        {"every freedom held without equation",
         [](CkyStruct& m) {
             m.m_Nodes = {node(1, 0), node(2, 1)};
             m.m_Members = {member(1, 1, 2)};
             kySupt a(1), b(2);
             a.dofFlags = b.dofFlags = "222222";
             m.m_Supports = {a, b};
         },
         "No degrees of freedom (DOFs) to analyze"},
        {"member to a missing node",
         [](CkyStruct& m) {
             m.m_Nodes = {node(1, 0), node(2, 1)};
             m.m_Members = {member(1, 1, 7)};
         },
         "error finding node 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CkyStruct m(kyNoFileInput);
        c.build(m);
        kySolutionData data;
        // thrown_by hands back the text of the exception, so both the refusal and its exact
        // wording are checked.
        EXPECT_EQ(thrown_by([&] { m.ProcessElementConnectivity(data); }), c.error);
    }
}

TEST(BuildSkylinePointers, SingleEquation)
{
    std::vector<int> maxa;
    std::vector<std::int64_t> maxa64;
    int terms = 0, halfBand = 0;
    std::int64_t terms64 = 0;
    // The heights count from 1, so {0, 0} is the unused entry and one column with only its
    // diagonal. The pointers are passed in empty and come back holding the start of column 1 and
    // the place just past it.
    BuildSkylinePointers(maxa, maxa64, {0, 0}, terms, terms64, halfBand, 1);
    EXPECT_EQ(maxa[1], 1);
    EXPECT_EQ(maxa[2], 2);
    EXPECT_EQ(terms, 1);
    EXPECT_EQ(halfBand, 1);
}

// Node 1 tied to every other node gives a full triangle: n (n + 1) / 2 terms. With n = 65535 that fits
// the int pointers; with n = 65536 it does not, and the run is refused before anything is allocated.
TEST(ProcessElementConnectivity, ProfilePastTheIntLimitIsRefused)
{
    struct Case {
        const char* name;
        int solver, skylineRequired, equations;
        bool refused;
    };
    // The largest count allowed is 2147483646. 65535 equations need 2147450880 terms and 65536
    // need 2147516416, so one equation decides. Under setting 2 the limit applies only when a
    // skyline is required.
    const Case cases[] = {
        {"64-bit skyline, fits", 0, 0, 65535, false},
        {"64-bit skyline, one equation more", 0, 0, 65536, true},
        {"frequency run under the sparse setting", 2, 1, 65536, true},
        {"sparse path keeps no skyline", 2, 0, 65536, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CkyStruct m(kyNoFileInput);
        m.m_nSolver = c.solver;
        // Rounded up to whole nodes: both 65535 and 65536 equations need 10923.
        const int nodes = (c.equations + 5) / 6;
        for (int i = 1; i <= nodes; ++i)
            m.m_Nodes.push_back(node(i, i));
        // Every member holds equation 1, so each column reaches the top and the triangle is full.
        for (int i = 2; i <= nodes; ++i)
            m.m_Members.push_back(member(i - 1, 1, i));
        kySupt last(nodes);
        // The last node keeps only what is left over. For 65535 that is 65535 - 6 x 10922 = 3,
        // giving the flags "000222", and for 65536 it is 4.
        const std::size_t free = static_cast<std::size_t>(c.equations - 6 * (nodes - 1));
        last.dofFlags = std::string(free, '0') + std::string(6 - free, '2');
        m.m_Supports = {last};
        kySolutionData data;
        data.bSkylineRequired = c.skylineRequired;
        const std::string error = thrown_by([&] { m.ProcessElementConnectivity(data); });
        // The equations are numbered even when the run is refused. A wrong count stops the test,
        // as it is used as an index below.
        ASSERT_EQ(m.m_nEquations, c.equations);
        // Widened before multiplying, because 65535 x 65536 is already past the range of int.
        const long long terms = static_cast<long long>(c.equations) * (c.equations + 1) / 2;
        // The 64-bit pointers hold the true total in the refused cases too, and the message quotes
        // it.
        EXPECT_EQ(data.maxa64[static_cast<std::size_t>(c.equations) + 1] - 1, terms);
        if (c.refused)
            EXPECT_EQ(error, "The number of terms in global stiffness matrix (" + std::to_string(terms) +
                                 ") is greater than its limit (2147483646). Please try to renumber the nodes to reduce "
                                 "stiffness band width or use the sparse solver.  Solution aborts!");
        else
            EXPECT_EQ(error, "");
        EXPECT_TRUE(data.stiffness.empty() && data.stiffness128.empty());
    }
}

TEST(AllocateStiffnessMemory, ArraysAndBannerOfEachSetting)
{
    struct Case {
        int solver, kind;
        bool wide;
        std::string banner;
    };
    // Setting 2 runs the eigen solver in 128 bits, as setting 1 does. Kinds 1 and 2 share a
    // banner, but only kind 1 fills the second matrix.
    const Case cases[] = {
        {0, 0, false, "RUNNING  64-BIT FLOATING POINT SKYLINE SOLVER *******************************"},
        {1, 0, true, "RUNNING 128-BIT FLOATING POINT SKYLINE SOLVER ******************************** "},
        {0, 1, false, "RUNNING  64-BIT FLOATING POINT EIGEN SOLVER *******************************"},
        {2, 1, true, "RUNNING 128-BIT FLOATING POINT EIGEN SOLVER ******************************** "},
        {0, 2, false, "RUNNING  64-BIT FLOATING POINT EIGEN SOLVER *******************************"},
        {1, 2, true, "RUNNING 128-BIT FLOATING POINT EIGEN SOLVER ******************************** "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        kyRecordingHost host;
        kyScopedHost scoped(host);
        CkyStruct m(kyNoFileInput);
        m.set_solver_wnds();
        m.m_nSolver = c.solver;
        // Set by hand, since no connectivity is processed in this test. Twelve equations with a
        // full triangle make the 78 terms passed below.
        m.m_nEquations = 12;
        kySolutionData data;
        m.AllocateStiffnessMemory(data, c.kind, 78);
        // Only the arrays of the precision in use are measured.
        const std::size_t terms = c.wide ? data.stiffness128.size() : data.stiffness.size();
        const std::size_t eigen = c.wide ? data.eigenStiffness128.size() : data.eigenStiffness.size();
        const std::size_t diagonal = c.wide ? data.diagonalCopy128.size() : data.diagonalCopy.size();
        // One place more than the 78 terms, as the skyline pointers start at 1. The copy of the
        // diagonal has two more than the 12 equations.
        EXPECT_EQ(terms, 79u);
        EXPECT_EQ(eigen, c.kind == 1 ? 79u : 0u);
        EXPECT_EQ(diagonal, 14u);
        // Needed before the subtractions below, which would wrap round in an unsigned type if
        // there were fewer rows.
        ASSERT_GE(host.rows.size(), 4u);
        const std::size_t last = host.rows.size() - 1;
        EXPECT_EQ(host.rows[last].message, std::string(101, '*'));
        EXPECT_EQ(host.rows[last - 1].message, c.banner);
        EXPECT_EQ(host.rows[last - 2].message, std::string(101, '*'));
        EXPECT_EQ(host.rows[last - 3].message, "");
    }
}

} // namespace

// A plate of 44 x 44 shells crossed by 44 long members across the numbering, two nodes held: 12,000 equations.
void plate_crossed_by_members(CkyStruct& m)
{
    m.m_nSolver = 2;
    const int n = 44;
    // Numbers the nodes row by row from 1, with 45 to a row: id(0, 0) is 1, id(44, 1) is 90 and
    // id(44, 44) is 2025.
    auto id = [n](int i, int j) { return j * (n + 1) + i + 1; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i)
            m.m_Nodes.push_back(node(id(i, j), i, j));
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            m.m_Shell4s.push_back(shell4(j * n + i + 1, id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)));
    // Each member runs from the diagonal to the mirrored place in the next row, so its ends always
    // differ. The first joins nodes 1 and 90, and equation 540 reaches equation 1, a height of
    // 539. A shell spans at most 46 node numbers, a height of 281.
    for (int k = 0; k < n; ++k)
        m.m_Members.push_back(member(k + 1, id(k, k), id(n - k, k + 1)));
    // A freedom flagged 1 keeps its equation, so the model has all 2025 x 6 = 12150.
    m.m_Supports.push_back(support(id(0, 0), "111111"));
    m.m_Supports.push_back(support(id(n, n), "001000"));
}

// Each column's height, taken by the threads from many elements at once, is the largest reach of its elements:
// the equation less the lowest of each element that holds it, counted element by element from the tables.
TEST(ProcessElementConnectivity, HeightsTakenOnTheThreadsAreTheLargestReachOfEachColumn)
{
    CkyStruct m(kyNoFileInput);
    plate_crossed_by_members(m);
    kySolutionData data;
    m.ProcessElementConnectivity(data);
    std::vector<int> want(static_cast<std::size_t>(m.m_nEquations) + 1, 0);
    // These two tables cover the whole model, which has no bricks.
    for (const kyIntTable* t : {&data.memberLM, &data.shell4LM})
        for (int e = 1; e <= t->rows(); ++e) {
            // Starts above every equation so that the first real one replaces it. Zeros mark
            // freedoms without an equation and must not count as the lowest.
            int low = m.m_nEquations + 1;
            for (int a = 1; a <= t->columns(); ++a)
                if ((*t)[e][a] > 0)
                    low = std::min(low, (*t)[e][a]);
            for (int a = 1; a <= t->columns(); ++a)
                if (const int q = (*t)[e][a]; q > 0)
                    want[static_cast<std::size_t>(q)] = std::max(want[static_cast<std::size_t>(q)], q - low);
        }
    // Entry 0 is compared as well, so the heights must have one entry more than the equations and
    // a 0 in front.
    EXPECT_TRUE(data.columnHeights == want);
}

// The sparse pattern holds every pair of equations that share an element and every diagonal, each column's rows
// ascending, once each, whatever the count of threads that gather the columns: a plate of shells crossed by
// members (12,000 equations, several ranges of columns), against the pairs counted one by one.
TEST(SparsePattern, EveryPairThatSharesAnElementOnceInOrder)
{
    CkyStruct m(kyNoFileInput);
    plate_crossed_by_members(m);
    kySolutionData data;
    m.ProcessElementConnectivity(data);
    const int equations = m.m_nEquations;
    ASSERT_GT(equations, 12000);
    std::vector<std::vector<std::int64_t>> want(static_cast<std::size_t>(equations));
    // The diagonal goes in first, so a column that shares no element with a later equation still
    // has one row.
    for (int c = 0; c < equations; ++c)
        want[static_cast<std::size_t>(c)].push_back(c);
    // Keeps the lower triangle only: the smaller equation of a pair is the column and the larger
    // the row, both moved to count from 0. Equal numbers are left out because the diagonal is
    // already there.
    auto pairs = [&](const kyIntTable& t) {
        for (int e = 1; e <= t.rows(); ++e)
            for (int a = 1; a <= t.columns(); ++a)
                for (int b = 1; b <= t.columns(); ++b)
                    if (t[e][a] > 0 && t[e][b] > t[e][a])
                        want[static_cast<std::size_t>(t[e][a] - 1)].push_back(t[e][b] - 1);
    };
    pairs(data.memberLM);
    pairs(data.shell4LM);
    // Neighbouring shells share an edge, so its pairs were counted twice. They must be sorted
    // first, since unique removes only repeats that stand side by side.
    for (auto& rows : want) {
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    }
    // The count of threads is a setting that outlives each system built below, so it is kept and
    // put back at the end.
    const int before = SolverThreads();
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        SetSolverThreads(threads);
        // Built anew for each count of threads from the same tables, so the pattern may not depend
        // on how the columns were shared out.
        const kySparseSystem system(m.SystemSource(), data);
        const kyLowerCsc& A = system.Matrix();
        ASSERT_EQ(A.columnPointers.size(), static_cast<std::size_t>(equations) + 1);
        // Ends the loop at the first wrong column, so one fault is not reported thousands of
        // times.
        bool same = true;
        for (int c = 0; c < equations && same; ++c) {
            const auto& rows = want[static_cast<std::size_t>(c)];
            // The lengths are compared first. Only when they agree are the rows read, from the
            // place where the column starts, so the comparison stays within that column.
            same = A.columnPointers[static_cast<std::size_t>(c) + 1] - A.columnPointers[static_cast<std::size_t>(c)] ==
                       static_cast<std::int64_t>(rows.size()) &&
                   std::equal(rows.begin(), rows.end(),
                              A.rowIndices.begin() + A.columnPointers[static_cast<std::size_t>(c)]);
            EXPECT_TRUE(same) << "column " << c;
        }
        EXPECT_EQ(A.values.size(), A.rowIndices.size());
        // The assembly adds into them.
        EXPECT_TRUE(std::all_of(A.values.begin(), A.values.end(), [](double v) { return v == 0.0; }));
    }
    SetSolverThreads(before);
}
