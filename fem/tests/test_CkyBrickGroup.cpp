// Eight-node bricks: the element alone, then through the static run on small meshes with closed-form answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fem/elements/CkyBrickGroup.h"
#include "fem/model/CkyStruct.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/fem/kyResultAgreement.h"
#include "testsupport/fem/kyRunHarness.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

// Reaches the element routines that the group keeps to itself.
struct CkyBrickGroupTesting {
    static void Stiffness(CkyBrickGroup& group, double K[24][24], double E, double nu, const kyPoint nodes[8])
    {
        double D[6][6];
        CkyBrickGroup::GetD(D, E, nu);
        group.ElemStiffness(K, D, nodes);
    }
    static void NodalForce(double f[8], double q, const kyPoint nodes[8])
    {
        CkyBrickGroup::GetConsistentNodalForce(f, q, nodes);
    }
};

namespace {

constexpr double E = 2.9e7, NU = 0.3, ALPHA = 6.5e-6;
enum { UX, UY, UZ };

using Model = std::unique_ptr<CkyStruct>;

// A brick far from a rectangle: every face warped, edges of different lengths.
const kyPoint kDistorted[8] = {{0.0, 0.0, 0.0},  {2.2, 0.1, -0.2}, {2.5, 1.9, 0.1}, {-0.3, 1.6, 0.2},
                               {0.2, -0.1, 1.4}, {2.0, 0.3, 1.8},  {2.4, 2.2, 1.5}, {0.1, 1.8, 2.1}};

double D_times(const double eps[6], int row)
{
    const double a = E / ((1.0 - 2.0 * NU) * (1.0 + NU));
    if (row < 3)
        return a * ((1.0 - NU) * eps[row] + NU * (eps[(row + 1) % 3] + eps[(row + 2) % 3]));
    return a * (0.5 - NU) * eps[row];
}

// One material, one case "L1" and its combination "C1"; bricks carry no rotations, so every node needs "222".
Model base(std::vector<kyNd> nodes, std::vector<kyBrick> bricks, std::vector<kySupt> supports, bool incompatible)
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_bInteractive = false;
    m->m_bIncompatibleModes = incompatible;
    kyMat mat(1);
    mat.E = E;
    mat.Poisson = NU;
    mat.Density = 0.0;
    mat.Alpha = ALPHA;
    m->m_Materials = {mat};
    m->m_Nodes = std::move(nodes);
    m->m_Bricks = std::move(bricks);
    m->m_Supports = std::move(supports);
    SetOneCase(*m);
    return m;
}

// A prism along X of n bricks, cross-section h (Y) by b (Z) centred on the X axis. Node 4k + j + 1 lies at
// x = k L / n and corner j of the section: (-, -), (+, -), (+, +), (-, +) in (y, z).
struct Prism {
    int n;
    double L, h, b;
    int id(int k, int j) const { return 4 * k + j + 1; }
};

Model prism(const Prism& p, std::vector<kySupt> supports, bool incompatible)
{
    const double ys[4] = {-p.h / 2, p.h / 2, p.h / 2, -p.h / 2};
    const double zs[4] = {-p.b / 2, -p.b / 2, p.b / 2, p.b / 2};
    std::vector<kyNd> nodes;
    for (int k = 0; k <= p.n; ++k)
        for (int j = 0; j < 4; ++j)
            nodes.push_back(node(p.id(k, j), k * p.L / p.n, ys[j], zs[j]));
    std::vector<kyBrick> bricks;
    for (int k = 0; k < p.n; ++k)
        bricks.push_back(brick(k + 1, {p.id(k, 0), p.id(k, 1), p.id(k, 2), p.id(k, 3), p.id(k + 1, 0), p.id(k + 1, 1),
                                       p.id(k + 1, 2), p.id(k + 1, 3)}));
    // Every free node gets "000222"; the caller's supports replace those of its nodes.
    std::vector<kySupt> all;
    for (const kyNd& nd : nodes) {
        const auto it =
            std::find_if(supports.begin(), supports.end(), [&](const kySupt& s) { return s.number == nd.number; });
        all.push_back(it != supports.end() ? *it : support(nd.number, "000222"));
    }
    return base(std::move(nodes), std::move(bricks), std::move(all), incompatible);
}

// The root face held in X everywhere and against the other rigid motions only where a uniform lateral
// strain (Poisson contraction, thermal expansion) leaves the nodes in place.
std::vector<kySupt> rootSupports(const Prism& p)
{
    return {support(p.id(0, 0), "111222"), support(p.id(0, 1), "101222"), support(p.id(0, 2), "100222"),
            support(p.id(0, 3), "110222")};
}

// The same for pure bending of a square section: the anticlastic w = nu k y z is equal at opposite corners.
std::vector<kySupt> bendingSupports(const Prism& p)
{
    return {support(p.id(0, 0), "111222"), support(p.id(0, 1), "100222"), support(p.id(0, 2), "101222"),
            support(p.id(0, 3), "100222")};
}

const kyResult6Val& result(const std::vector<kyResult6Val>& list, int number)
{
    const auto it = std::find_if(list.begin(), list.end(), [&](const kyResult6Val& r) { return r.number == number; });
    if (it == list.end())
        throw kyException("no result for node " + std::to_string(number));
    return *it;
}

class BrickRun : public kyRunTest {
protected:
    std::string m_LogText;
    // Runs the model with its log open; a kyException of the run is passed on after the log is read.
    int run(CkyStruct& m)
    {
        return runLogged(
            m, [](CkyStruct& s) { return s.ExecuteStatic(); }, &m_LogText, false);
    }
};

TEST(CkyBrickGroup, RigidBodyMotionsStoreNoEnergyWithAndWithoutBubbleModes)
{
    for (const bool incompatible : {false, true}) {
        SCOPED_TRACE(incompatible ? "incompatible" : "compatible");
        CkyStruct m(kyNoFileInput);
        m.m_bIncompatibleModes = incompatible;
        CkyBrickGroup group(&m);
        double K[24][24];
        CkyBrickGroupTesting::Stiffness(group, K, E, NU, kDistorted);
        double largest = 0.0;
        for (int i = 0; i < 24; ++i)
            largest = std::max(largest, std::fabs(K[i][i]));
        // Three translations and three small rotations u = w x r about the origin.
        for (int mode = 0; mode < 6; ++mode) {
            double u[24];
            for (int a = 0; a < 8; ++a) {
                const double r[3] = {kDistorted[a].x, kDistorted[a].y, kDistorted[a].z};
                for (int d = 0; d < 3; ++d)
                    u[3 * a + d] = mode < 3 ? (d == mode ? 1.0 : 0.0)
                                            : (d == (mode + 1) % 3   ? r[(mode + 2) % 3]
                                               : d == (mode + 2) % 3 ? -r[(mode + 1) % 3]
                                                                     : 0.0);
            }
            for (int i = 0; i < 24; ++i) {
                double f = 0.0;
                for (int j = 0; j < 24; ++j)
                    f += K[i][j] * u[j];
                EXPECT_NEAR(f, 0.0, 1e-10 * largest * 3.0) << "mode " << mode << " row " << i;
            }
        }
        // Symmetric, and stiff against a stretch: not merely zero.
        for (int i = 0; i < 24; ++i)
            for (int j = 0; j < 24; ++j)
                EXPECT_NEAR(K[i][j], K[j][i], 1e-12 * largest);
        EXPECT_GT(K[0][0], 0.0);
    }
}

TEST(CkyBrickGroup, ConsistentBodyForceSharesTheVolumeAmongTheNodes)
{
    const kyPoint cube[8] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    double f[8];
    CkyBrickGroupTesting::NodalForce(f, -8.0, cube);
    for (double v : f)
        EXPECT_NEAR(v, -1.0, 1e-14);
}

// A unit cube of 2 x 2 x 2 bricks whose inner and mid-side nodes are pushed off the grid. Every boundary node
// follows the linear field u = G x; the one inner node is free. Every brick must then carry D eps exactly.
TEST_F(BrickRun, DistortedPatchUnderLinearDisplacementsHasConstantStress)
{
    const double G[3][3] = {{1.0e-3, 2.0e-4, -3.0e-4}, {-1.0e-4, -5.0e-4, 4.0e-4}, {6.0e-4, 1.0e-4, 8.0e-4}};
    const double eps[6] = {G[0][0], G[1][1], G[2][2], G[0][1] + G[1][0], G[1][2] + G[2][1], G[2][0] + G[0][2]};
    auto id = [](int i, int j, int k) { return 9 * k + 3 * j + i + 1; };
    for (const bool incompatible : {true, false}) {
        SCOPED_TRACE(incompatible ? "incompatible" : "compatible");
        std::vector<kyNd> nodes;
        std::vector<kySupt> supports;
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i) {
                    const int n = id(i, j, k);
                    const bool corner = i != 1 && j != 1 && k != 1;
                    // Deterministic offsets up to 0.08 on every node that is not a corner of the cube.
                    const double s = corner ? 0.0 : 0.08;
                    const double x = 0.5 * i + s * std::sin(1.3 * n), y = 0.5 * j + s * std::sin(2.1 * n + 1.0),
                                 z = 0.5 * k + s * std::cos(0.7 * n);
                    nodes.push_back(node(n, x, y, z));
                    kySupt sup(n);
                    if (n == id(1, 1, 1)) {
                        sup.dofFlags = "000222";
                    } else {
                        sup.dofFlags = "111222";
                        const double r[3] = {x, y, z};
                        for (int d = 0; d < 3; ++d)
                            sup.displacement[d] = G[d][0] * r[0] + G[d][1] * r[1] + G[d][2] * r[2];
                    }
                    supports.push_back(sup);
                }
        std::vector<kyBrick> bricks;
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 2; ++j)
                for (int i = 0; i < 2; ++i)
                    bricks.push_back(
                        brick(static_cast<int>(bricks.size()) + 1,
                              {id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k), id(i, j, k + 1),
                               id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)}));
        Model m = base(nodes, bricks, supports, incompatible);
        m->m_nStressAveraging = 0;
        ASSERT_EQ(run(*m), 1);

        double scale = 0.0;
        for (int r = 0; r < 6; ++r)
            scale = std::max(scale, std::fabs(D_times(eps, r)));
        const kyResult6Val& inner = result(m->m_CombResults[0].displacements, id(1, 1, 1));
        const kyNd& c = nodes[static_cast<std::size_t>(id(1, 1, 1) - 1)];
        for (int d = 0; d < 3; ++d)
            EXPECT_NEAR(inner.values[d], G[d][0] * c.x + G[d][1] * c.y + G[d][2] * c.z, 1e-5 * 1e-3);
        const auto& stresses = m->m_CombResults[0].brickStresses;
        ASSERT_EQ(stresses.size(), 8u);
        for (const kyBrickStress& s : stresses)
            for (int p = 0; p < 9; ++p)
                for (int r = 0; r < 6; ++r)
                    EXPECT_NEAR(s.stress[p][r], D_times(eps, r), 1e-5 * scale)
                        << "brick " << s.number << " point " << p << " component " << r;
    }
}

TEST_F(BrickRun, AxialBarOfBricksStretchesByPLOverEA)
{
    const Prism p{4, 120.0, 6.0, 4.0};
    const double P = 12000.0;
    for (const int solver : {0, 1}) {
        SCOPED_TRACE(solver);
        Model m = prism(p, rootSupports(p), true);
        m->m_nSolver = solver;
        for (int j = 0; j < 4; ++j)
            m->m_CaseLoads[0].ndLoads.push_back(nodal(p.id(p.n, j), UX, P / 4));
        ASSERT_EQ(run(*m), 1);
        const double A = p.h * p.b;
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(result(m->m_CombResults[0].displacements, p.id(p.n, j)).values[UX], P * p.L / (E * A),
                        1e-6 * P * p.L / (E * A));
        // Free lateral contraction: the section narrows by nu times the axial strain.
        EXPECT_NEAR(result(m->m_CombResults[0].displacements, p.id(p.n, 1)).values[UY] -
                        result(m->m_CombResults[0].displacements, p.id(p.n, 0)).values[UY],
                    -NU * P / (E * A) * p.h, 1e-6 * P / (E * A) * p.h);
        for (const kyBrickStress& s : m->m_CombResults[0].brickStresses)
            for (int q = 0; q < 9; ++q) {
                EXPECT_NEAR(s.stress[q][0], P / A, 1e-6 * P / A);
                for (int r = 1; r < 6; ++r)
                    EXPECT_NEAR(s.stress[q][r], 0.0, 1e-6 * P / A);
            }
    }
}

// Four bricks through a square cantilever, a couple of M at the tip: with the bubble modes the mesh holds the
// exact linear stress and the beam's tip deflection M L^2 / (2 E I); without them it locks.
TEST_F(BrickRun, CoarseCantileverInPureBendingMatchesBeamTheory)
{
    const Prism p{4, 100.0, 10.0, 10.0};
    const double M = 50000.0, I = p.b * std::pow(p.h, 3) / 12.0;
    const double tip = M * p.L * p.L / (2.0 * E * I), sigma = M * (p.h / 2) / I;
    double lockedTip = 0.0;
    for (const bool incompatible : {true, false}) {
        SCOPED_TRACE(incompatible ? "incompatible" : "compatible");
        Model m = prism(p, bendingSupports(p), incompatible);
        m->m_nStressAveraging = 0;
        // Consistent nodal forces of sigma_x = M y / I on the tip face: +-M / (2h) on each node.
        for (int j = 0; j < 4; ++j) {
            const double y = j == 1 || j == 2 ? p.h / 2 : -p.h / 2;
            m->m_CaseLoads[0].ndLoads.push_back(nodal(p.id(p.n, j), UX, -M / (2 * p.h) * (y > 0 ? 1 : -1)));
        }
        ASSERT_EQ(run(*m), 1);
        const auto& u = m->m_CombResults[0].displacements;
        if (!incompatible) {
            lockedTip = result(u, p.id(p.n, 0)).values[UY];
            continue;
        }
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(result(u, p.id(p.n, j)).values[UY], tip, 1e-6 * tip) << "tip node " << j;
        for (const kyBrickStress& s : m->m_CombResults[0].brickStresses) {
            for (int q = 0; q < 9; ++q) {
                // Point 0 is the centre; nodes 2 and 3 (and 6, 7) are the top fibre.
                const int a = (q - 1) % 4;
                const double expected = q == 0 ? 0.0 : (a == 1 || a == 2 ? -sigma : sigma);
                EXPECT_NEAR(s.stress[q][0], expected, 1e-6 * sigma) << "brick " << s.number << " point " << q;
                for (int r = 1; r < 6; ++r)
                    EXPECT_NEAR(s.stress[q][r], 0.0, 1e-6 * sigma) << "brick " << s.number << " point " << q;
            }
        }
    }
    EXPECT_GT(lockedTip, 0.0);
    EXPECT_LT(lockedTip, 0.8 * tip);
}

TEST_F(BrickRun, FreeThermalExpansionIsStressFree)
{
    const Prism p{3, 90.0, 6.0, 4.0};
    const double dT = 80.0, e = ALPHA * dT;
    for (const bool incompatible : {true, false}) {
        SCOPED_TRACE(incompatible ? "incompatible" : "compatible");
        Model m = prism(p, rootSupports(p), incompatible);
        m->m_LoadCombs[0].items = {kyLoadCombItem("L1", 0.5)};
        for (int k = 1; k <= p.n; ++k) {
            kyThermalLoad t(k);
            t.temperature = 2.0 * dT;
            m->m_CaseLoads[0].brickThermalLoads.push_back(t);
        }
        ASSERT_EQ(run(*m), 1);
        const auto& u = m->m_CombResults[0].displacements;
        for (int j = 0; j < 4; ++j) {
            const kyNd& tipNode = m->m_Nodes[static_cast<std::size_t>(p.id(p.n, j) - 1)];
            const kyResult6Val& r = result(u, tipNode.number);
            EXPECT_NEAR(r.values[UX], e * p.L, 1e-6 * e * p.L);
            // Node 1 of the section is held in Y and Z at the root: the rest grows away from it.
            EXPECT_NEAR(r.values[UY], e * (tipNode.y + p.h / 2), 1e-6 * e * p.L);
            EXPECT_NEAR(r.values[UZ], e * (tipNode.z + p.b / 2), 1e-6 * e * p.L);
        }
        for (const kyResult6Val& r : m->m_CombResults[0].reactions)
            for (int d = 0; d < 3; ++d)
                EXPECT_NEAR(r.values[d], 0.0, 1e-6 * E * e * p.h * p.b);
        for (const kyBrickStress& s : m->m_CombResults[0].brickStresses)
            for (int q = 0; q < 9; ++q)
                for (int r = 0; r < 6; ++r)
                    EXPECT_NEAR(s.stress[q][r], 0.0, 1e-6 * E * e);
    }
}

// Self weight of the whole prism (its exact volume) and tip loads in all three directions, on a cantilever
// clamped at its root face.
TEST_F(BrickRun, ReactionsBalanceSelfWeightAndNodalLoads)
{
    const Prism p{3, 60.0, 8.0, 5.0};
    const double gamma = 0.283, factor = -1.5, loadFactor = 1.2;
    std::vector<kySupt> clamped;
    for (int j = 0; j < 4; ++j)
        clamped.push_back(support(p.id(0, j), "111222"));
    for (const int axis : {1, 2}) {
        SCOPED_TRACE(axis);
        Model m = prism(p, clamped, true);
        m->m_Materials[0].Density = gamma;
        m->m_dSelfWeightFactor = factor;
        m->m_nSelfWeightCase = 0;
        m->m_nGravityAxis = axis;
        m->m_LoadCombs[0].items = {kyLoadCombItem("L1", loadFactor)};
        m->m_CaseLoads[0].ndLoads = {nodal(p.id(p.n, 2), UX, 300.0), nodal(p.id(p.n, 1), UY, -700.0),
                                     nodal(p.id(p.n, 3), UZ, 450.0)};
        ASSERT_EQ(run(*m), 1);
        double applied[3] = {300.0 * loadFactor, -700.0 * loadFactor, 450.0 * loadFactor};
        applied[axis] += gamma * factor * loadFactor * p.L * p.h * p.b;
        double sum[3] = {};
        for (const kyResult6Val& r : m->m_CombResults[0].reactions)
            for (int d = 0; d < 3; ++d)
                sum[d] += r.values[d];
        for (int d = 0; d < 3; ++d)
            EXPECT_NEAR(sum[d], -applied[d], 1e-9 * 1000.0) << "direction " << d;
    }
}

TEST_F(BrickRun, InvalidBricksAreLoggedAndRefusedAfterAssembly)
{
    const Prism p{2, 20.0, 4.0, 4.0};
    struct Case {
        const char* name;
        void (*edit)(CkyStruct&);
        const char* message;
        const char* logLine;
    };
    const Case cases[] = {
        {"faces swapped",
         [](CkyStruct& m) {
             kyBrick& b = m.m_Bricks[0];
             std::swap(b.node1, b.node5);
             std::swap(b.node2, b.node6);
             std::swap(b.node3, b.node7);
             std::swap(b.node4, b.node8);
         },
         "Negative diagonal terms in brick stiffness.\nTry to correct this by reversing element node ordering.\n"
         "See log file for details.",
         "Brick 1 has negative diagonal stiffness"},
        {"one corner pushed through the opposite face", [](CkyStruct& m) { m.m_Nodes[4].x = 30.0; },
         "Distorted brick elements: the Jacobian determinant is not positive inside them.\nCheck the node ordering "
         "and shape of the bricks.\nSee log file for details.",
         "Brick 2 has a Jacobian determinant that is not positive"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m = prism(p, rootSupports(p), true);
        c.edit(*m);
        m->m_CaseLoads[0].ndLoads = {nodal(p.id(p.n, 0), UX, 1.0)};
        EXPECT_EQ(thrown_by([&] { run(*m); }), c.message);
        EXPECT_NE(m_LogText.find(c.logLine), std::string::npos) << m_LogText;
    }
}

// The tip brick of a clamped prism inactive, with its weight and a temperature: the supports carry the other
// two bricks' weight alone (the tip face is held, as only the inactive brick reaches it).
TEST_F(BrickRun, InactiveBrickCarriesNeitherItsWeightNorItsTemperature)
{
    const Prism p{3, 60.0, 8.0, 5.0};
    const double gamma = 0.283, weight = gamma * (2.0 / 3.0) * p.L * p.h * p.b;
    std::vector<kySupt> held;
    for (int k : {0, p.n})
        for (int j = 0; j < 4; ++j)
            held.push_back(support(p.id(k, j), "111222"));
    Model m = prism(p, held, true);
    m->m_Materials[0].Density = gamma;
    m->m_dSelfWeightFactor = -1.0;
    m->m_nSelfWeightCase = 0;
    m->m_nGravityAxis = 1;
    m->m_Bricks[2].inactive = 1;
    kyThermalLoad t(3);
    t.temperature = 50.0;
    m->m_CaseLoads[0].brickThermalLoads = {t};
    ASSERT_EQ(run(*m), 1);
    double sum[3] = {};
    for (const kyResult6Val& r : m->m_CombResults[0].reactions)
        for (int d = 0; d < 3; ++d)
            sum[d] += r.values[d];
    EXPECT_NEAR(sum[0], 0.0, 1e-9 * weight);
    EXPECT_NEAR(sum[1], weight, 1e-9 * weight);
    EXPECT_NEAR(sum[2], 0.0, 1e-9 * weight);
    const kyBrickStress& s = m->m_CombResults[0].brickStresses.at(2);
    for (const auto& point : s.stress)
        for (double v : point)
            EXPECT_EQ(v, 0.0);
    EXPECT_NE(m_LogText.find("Loads on inactive brick 3 in load case L1 are ignored"), std::string::npos) << m_LogText;
}

} // namespace

// The bricks' stiffness and stresses are found on the threads of "SolverCPUs": a block of skewed bricks, each a
// different hexahedron, solves to the same bits on any count, and faulty bricks are logged and refused as on
// one thread, in the order of the bricks.
TEST_F(BrickRun, ThreadsGiveTheBitsOfOneThread)
{
    // 1,200 bricks, two runs of them on 8 threads; 147 in 128 bits.
    auto make = [](int solver) {
        const int nx = solver == 1 ? 7 : 12, ny = solver == 1 ? 7 : 10, nz = solver == 1 ? 3 : 10;
        auto id = [&](int i, int j, int k) { return (k * (ny + 1) + j) * (nx + 1) + i + 1; };
        std::vector<kyNd> nodes;
        std::vector<kySupt> supports;
        for (int k = 0; k <= nz; ++k)
            for (int j = 0; j <= ny; ++j)
                for (int i = 0; i <= nx; ++i) {
                    nodes.push_back(node(id(i, j, k), 2.0 * i + 0.3 * j + 0.05 * ((i * j + k) % 5),
                                         2.0 * j + 0.2 * k + 0.04 * ((i + 2 * k) % 3), 1.5 * k + 0.1 * i));
                    supports.push_back(support(id(i, j, k), k == 0 ? "111222" : "000222"));
                }
        std::vector<kyBrick> bricks;
        for (int k = 0; k < nz; ++k)
            for (int j = 0; j < ny; ++j)
                for (int i = 0; i < nx; ++i)
                    bricks.push_back(
                        brick(static_cast<int>(bricks.size()) + 1,
                              {id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k), id(i, j, k + 1),
                               id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)}));
        Model m = base(std::move(nodes), std::move(bricks), std::move(supports), true);
        m->m_nSolver = solver;
        for (int j = 0; j <= ny; ++j)
            m->m_CaseLoads[0].ndLoads.push_back(nodal(id(nx, j, nz), UZ, -10.0 - j));
        m->m_CaseLoads[0].ndLoads.push_back(nodal(id(nx, ny, nz), UX, 25.0));
        return m;
    };
    auto solve = [&](Model m, int threads) {
        m_Host.WriteProfileInt("Preferences", "SolverCPUs", threads);
        m_LogText.clear();
        std::string failure;
        try {
            run(*m);
        } catch (const kyException& e) {
            failure = e.message;
        }
        return std::pair(std::move(m), failure);
    };
    for (int solver : {0, 1, 2}) {
        SCOPED_TRACE(solver);
        const auto [one, none] = solve(make(solver), 1);
        ASSERT_EQ(none, "");
        ASSERT_EQ(one->m_CombResults.size(), 1u);
        for (int threads : {2, 3, 8}) {
            SCOPED_TRACE(threads);
            const auto [many, failure] = solve(make(solver), threads);
            ASSERT_EQ(failure, "");
            EXPECT_EQ(kyResultAgreement::Disagreements(one->m_CombResults[0], many->m_CombResults[0], 0.0), 0);
            EXPECT_EQ(many->m_CombResults[0].brickStresses.size(), many->m_Bricks.size());
        }
    }

    // Two faults of one kind far apart: both logged, in order, and the run refused; a missing material
    // reported for the first brick that has one.
    struct Fault {
        const char* name;
        void (*edit)(CkyStruct&, kyBrick&);
        const char* message;
    };
    const Fault faults[] = {
        {"turned inside out",
         [](CkyStruct&, kyBrick& b) {
             std::swap(b.node1, b.node5);
             std::swap(b.node2, b.node6);
             std::swap(b.node3, b.node7);
             std::swap(b.node4, b.node8);
         },
         "Negative diagonal terms"},
        {"folded", [](CkyStruct&, kyBrick& b) { std::swap(b.node1, b.node3); }, "Distorted brick elements"},
        {"no material", [](CkyStruct&, kyBrick& b) { b.mat = b.number < 500 ? 7 : 8; }, "error finding"},
    };
    for (const Fault& f : faults) {
        SCOPED_TRACE(f.name);
        std::string logs[2], messages[2];
        for (int t = 0; t < 2; ++t) {
            Model m = make(0);
            f.edit(*m, m->m_Bricks[140]);
            f.edit(*m, m->m_Bricks[1100]);
            const auto [done, failure] = solve(std::move(m), t == 0 ? 1 : 8);
            // From the stiffness step on: the lines before name the thread count.
            const std::size_t from = m_LogText.find("PROCESS LINEAR");
            logs[t] = m_LogText.substr(from, m_LogText.find("time spent") - from);
            messages[t] = failure;
            EXPECT_EQ(failure.rfind(f.message, 0), 0u) << failure;
        }
        EXPECT_EQ(logs[1], logs[0]);
        EXPECT_EQ(messages[1], messages[0]);
        if (f.message[0] == 'e') {
            EXPECT_NE(messages[0].find(" 7"), std::string::npos) << messages[0];
        } else {
            const std::size_t first = logs[0].find("Brick 141 "), second = logs[0].find("Brick 1101 ");
            EXPECT_NE(second, std::string::npos) << logs[0];
            EXPECT_LT(first, second) << logs[0];
        }
    }
}
