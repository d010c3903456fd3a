// The four-node shell group: local axes, zero-energy modes, a membrane patch and plates against the classical
// series, end to end through the static run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "fem/elements/CkyShell4Group.h"
#include "fem/model/CkyStruct.h"
#include "fem/system/kyMatrix.h"
#include "testsupport/fem/kyElementTesting.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"
#include "tools/kyPoint.h"

namespace {

using Model = std::unique_ptr<CkyStruct>;

constexpr double E = 1.0e7, NU = 0.3;

void expect_point(const kyPoint& p, const kyPoint& q, const char* what)
{
    SCOPED_TRACE(what);
    EXPECT_NEAR(p.x, q.x, 1e-12);
    EXPECT_NEAR(p.y, q.y, 1e-12);
    EXPECT_NEAR(p.z, q.z, 1e-12);
}

// One material, thickness, load case "L1" and combination "C1"; no members.
Model shell_model(double t)
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_bInteractive = false;
    kyMat mat(1);
    mat.E = E;
    mat.Poisson = NU;
    mat.Density = 0.0;
    m->m_Materials = {mat};
    kyThick th(1);
    th.fThick = t;
    m->m_Thicknesses = {th};
    SetOneCase(*m);
    return m;
}

int run(CkyStruct& m)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    return m.ExecuteStatic();
}

} // namespace

TEST(CkyShell4Group, LocalAxes)
{
    const double pi = std::numbers::pi;
    struct Case {
        const char* name;
        kyPoint p[4];
        double angle;
        kyPoint x, z;
    };
    const Case cases[] = {
        {"rectangle in X-Z: x along side 1-2, z by the numbering",
         {{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {0, 0, 1}},
         0.0,
         {1, 0, 0},
         {0, -1, 0}},
        {"horizontal trapezoid: x is global X",
         {{0, 0, 0}, {0, 0, 3}, {2, 0, 2}, {2, 0, 1}},
         0.0,
         {1, 0, 0},
         {0, 1, 0}},
        {"vertical trapezoid facing +Z", {{0, 0, 0}, {4, 0, 0}, {3, 2, 0}, {1, 2, 0}}, 0.0, {1, 0, 0}, {0, 0, 1}},
        {"vertical trapezoid facing -Z", {{0, 0, 0}, {1, 2, 0}, {3, 2, 0}, {4, 0, 0}}, 0.0, {-1, 0, 0}, {0, 0, -1}},
        {"a quarter turn puts x on the former y",
         {{0, 0, 0}, {2, 0, 0}, {2, 0, 1}, {0, 0, 1}},
         pi / 2,
         {0, 0, 1},
         {0, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyPoint axes[3];
        CkyShell4Group::GetLocalAxis(axes, c.p[0], c.p[1], c.p[2], c.p[3], c.angle);
        expect_point(axes[0], c.x, "x");
        expect_point(axes[2], c.z, "z");
        kyPoint y;
        cross(y, axes[2], axes[0]);
        expect_point(axes[1], y, "y = z x x");
    }
}

// A shell in a tilted plane, distorted (MITC4) or rectangular with the thin-plate option (Kirchhoff rectangle):
// exactly six zero-energy modes, the rigid motions; the drilling springs are small but not zero.
TEST(CkyShell4Group, ElementHasSixRigidBodyModes)
{
    struct Case {
        const char* name;
        kyPoint local[4];
        int kirchhoff;
    };
    const Case cases[] = {
        {"distorted MITC4", {{0, 0, 0}, {4, 0.5, 0}, {3.2, 3, 0}, {-0.6, 2.2, 0}}, 0},
        {"Kirchhoff rectangle", {{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 2, 0}}, 1},
    };
    // The plane: rotated 30 degrees about X, then 20 about Z, and moved away from the origin.
    const double a = 30.0 * std::numbers::pi / 180.0, b = 20.0 * std::numbers::pi / 180.0;
    auto place = [&](const kyPoint& p) {
        const kyPoint q(p.x, p.y * std::cos(a), p.y * std::sin(a));
        return kyPoint(q.x * std::cos(b) - q.y * std::sin(b) + 5.0, q.x * std::sin(b) + q.y * std::cos(b) - 1.0,
                       q.z + 2.0);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m = shell_model(0.5);
        m->m_bKirchhoffPlate = c.kirchhoff;
        for (int i = 0; i < 4; ++i) {
            const kyPoint g = place(c.local[i]);
            m->m_Nodes.push_back(node(i + 1, g.x, g.y, g.z));
        }
        const kyShell4 shell = shell4(1, 1, 2, 3, 4);
        m->m_Shell4s = {shell};
        CkyShell4Group group(m.get());
        double K[24][24];
        group.ShellStiffness(K, shell);

        const std::vector<double> lambda = symmetric_eigenvalues(K);
        ASSERT_GT(lambda[6], 0.0);
        for (int i = 0; i < 6; ++i)
            EXPECT_LT(std::fabs(lambda[static_cast<std::size_t>(i)]), 1e-6 * lambda[6]) << i;

        // Translations and rotations about the in-plane axes carry no drilling and so no energy at all.
        kyPoint axes[3];
        CkyShell4Group::GetLocalAxis(axes, place(c.local[0]), place(c.local[1]), place(c.local[2]), place(c.local[3]),
                                     0.0);
        std::vector<std::array<double, 6>> motions; // translation, rotation
        motions.push_back({1, 0, 0, 0, 0, 0});
        motions.push_back({0, 1, 0, 0, 0, 0});
        motions.push_back({0, 0, 1, 0, 0, 0});
        for (int k = 0; k < 2; ++k)
            motions.push_back({0, 0, 0, axes[k].x, axes[k].y, axes[k].z});
        for (const auto& r : motions) {
            double u[24];
            for (int n = 0; n < 4; ++n) {
                const kyNd& p = m->m_Nodes[static_cast<std::size_t>(n)];
                const kyPoint w(r[3], r[4], r[5]);
                kyPoint wxr;
                cross(wxr, w, kyPoint(p.x, p.y, p.z));
                const double v[6] = {r[0] + wxr.x, r[1] + wxr.y, r[2] + wxr.z, r[3], r[4], r[5]};
                for (int d = 0; d < 6; ++d)
                    u[6 * n + d] = v[d];
            }
            double largest = 0.0;
            for (int i = 0; i < 24; ++i)
                for (int j = 0; j < 24; ++j)
                    largest = std::max(largest, std::fabs(K[i][j]));
            for (int i = 0; i < 24; ++i) {
                double f = 0.0;
                for (int j = 0; j < 24; ++j)
                    f += K[i][j] * u[j];
                EXPECT_LT(std::fabs(f), 1e-9 * largest) << i;
            }
        }
    }
}

// The rotation to global axes takes only the terms of T's blocks, yet must keep the bits of the general
// product R^T (K R) and R g that the results were always made with: signed terms of every size, zeros among
// them, and a T with zero and negative entries.
TEST(CkyShell4Group, RotationKeepsTheBitsOfTheGeneralProduct)
{
    const double a = 0.7, b = -1.9;
    const double T[3][3] = {{std::cos(a), std::sin(a), 0.0},
                            {-std::sin(a) * std::cos(b), std::cos(a) * std::cos(b), std::sin(b)},
                            {std::sin(a) * std::sin(b), -std::cos(a) * std::sin(b), std::cos(b)}};
    double K[24][24], g[24];
    unsigned state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        const double v = static_cast<double>(state >> 8) / (1 << 24) - 0.5;
        return state % 11 == 0 ? 0.0 : v * std::pow(10.0, static_cast<int>(state % 13) - 6);
    };
    for (int i = 0; i < 24; ++i) {
        g[i] = next();
        for (int j = 0; j < 24; ++j)
            K[i][j] = next();
    }
    double R[24][24], Rt[24][24], KR[24][24], want[24][24], wantU[24];
    cos_matrix(&R[0][0], T, 24);
    mat_transpose(&Rt[0][0], &R[0][0], 23, 23);
    mat_multiply(&KR[0][0], &K[0][0], &R[0][0], 23, 23, 23);
    mat_multiply(&want[0][0], &Rt[0][0], &KR[0][0], 23, 23, 23);
    matrix_times_vector(wantU, &R[0][0], g, 23, 23);

    double u[24];
    CkyShell4Group::RotateVector(u, g, T);
    CkyShell4Group::RotateToGlobal(K, T);
    EXPECT_EQ(std::memcmp(K, want, sizeof K), 0);
    EXPECT_EQ(std::memcmp(u, wantU, sizeof u), 0);
}

// A distorted patch of four shells in a tilted plane, loaded on its boundary by the nodal forces of a constant
// resultant state and held only against rigid motion: every shell shows that state at all five points.
TEST(CkyShell4Group, DistortedPatchUnderConstantMembraneStress)
{
    const kyPoint local[9] = {{0.0, 0.0, 0.0}, {1.1, -0.2, 0.0}, {2.0, 0.0, 0.0}, {-0.1, 0.9, 0.0}, {0.7, 1.3, 0.0},
                              {2.2, 1.1, 0.0}, {0.0, 2.0, 0.0},  {0.9, 2.3, 0.0}, {2.1, 2.1, 0.0}};
    const int elements[4][4] = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}};
    const double N[3] = {120.0, -45.0, 30.0}; // Nx, Ny, Nxy
    const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
    // The tilted plane has local x = global X and local y = (0, c, s), so the local coordinates are the ones above.
    auto global_of = [&](double fx, double fy) { return kyPoint(fx, fy * c, fy * s); };

    for (int incompatible = 0; incompatible <= 1; ++incompatible) {
        SCOPED_TRACE(incompatible ? "incompatible modes" : "compatible");
        Model m = shell_model(0.2);
        m->m_bIncompatibleModes = incompatible;
        for (int i = 0; i < 9; ++i)
            m->m_Nodes.push_back(node(i + 1, local[i].x, local[i].y * c, local[i].y * s));
        for (int e = 0; e < 4; ++e)
            m->m_Shell4s.push_back(
                shell4(e + 1, elements[e][0] + 1, elements[e][1] + 1, elements[e][2] + 1, elements[e][3] + 1));
        // Each boundary edge carries N n L, half to either end.
        double f[9][2] = {};
        const int boundary[8] = {0, 1, 2, 5, 8, 7, 6, 3}; // counter-clockwise
        for (int k = 0; k < 8; ++k) {
            const kyPoint& p = local[boundary[k]];
            const kyPoint& q = local[boundary[(k + 1) % 8]];
            const double nx = q.y - p.y, ny = -(q.x - p.x); // outward normal times the length
            const double tx = N[0] * nx + N[2] * ny, ty = N[2] * nx + N[1] * ny;
            for (int end : {boundary[k], boundary[(k + 1) % 8]}) {
                f[end][0] += 0.5 * tx;
                f[end][1] += 0.5 * ty;
            }
        }
        for (int i = 0; i < 9; ++i) {
            const kyPoint g = global_of(f[i][0], f[i][1]);
            const double v[3] = {g.x, g.y, g.z};
            for (int d = 0; d < 3; ++d) {
                kyNdLoad l(i + 1);
                l.direction = d;
                l.value = v[d];
                m->m_CaseLoads[0].ndLoads.push_back(l);
            }
        }
        // Rotations held everywhere; node 1 in all three directions, node 3 across the x axis.
        for (int i = 0; i < 9; ++i)
            m->m_Supports.push_back(support(i + 1, i == 0 ? "111111" : i == 2 ? "011111" : "000111"));

        ASSERT_EQ(run(*m), 1);
        const auto& stresses = m->m_CombResults[0].shell4Stresses;
        ASSERT_EQ(stresses.size(), 4u);
        for (const kyShellStress& r : stresses)
            for (int p = 0; p < 5; ++p)
                for (int k = 0; k < 3; ++k)
                    EXPECT_NEAR(r.membrane[p][k], N[k], 1e-6 * 120.0) << r.number << " point " << p;
    }
}

// Square plates, side a, on an n x n mesh under uniform pressure q, against the classical series (nu = 0.3):
// simply supported centre deflection 0.00406 q a^4 / D and moment 0.0479 q a^2; clamped 0.00126 q a^4 / D.
// The reactions must carry the whole pressure. The thin-plate rectangle converges on the clamped plate from
// above and is still 3.5 % high at 8 x 8 (0.001304, the figure published for this element), so
// that case takes 16 x 16.
TEST(CkyShell4Group, SquarePlatesAgainstClassicalSeries)
{
    struct Case {
        const char* name;
        bool clamped;
        int kirchhoff;
        int solver;
        int n;
        double w, M; // coefficients; M 0 when not checked
    };
    const Case cases[] = {
        {"simply supported, MITC4", false, 0, 0, 8, 0.00406, 0.0479},
        {"simply supported, Kirchhoff", false, 1, 0, 8, 0.00406, 0.0479},
        {"clamped, MITC4", true, 0, 0, 8, 0.00126, 0.0},
        {"clamped, Kirchhoff, 128-bit", true, 1, 1, 16, 0.00126, 0.0},
    };
    const double a = 100.0, t = 1.0, q = 2.0;
    const double D = E * t * t * t / (12.0 * (1.0 - NU * NU));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int n = c.n;
        auto id = [n](int i, int j) { return j * (n + 1) + i + 1; };
        Model m = shell_model(t);
        m->m_bKirchhoffPlate = c.kirchhoff;
        m->m_nSolver = c.solver;
        m->m_nStressAveraging = 0;
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                m->m_Nodes.push_back(node(id(i, j), a * i / n, a * j / n, 0.0));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int e = j * n + i + 1;
                m->m_Shell4s.push_back(shell4(e, id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)));
                kyShellLoad l(e);
                l.coordinate_type = 1;
                l.direction = 2;
                l.value = -q;
                m->m_CaseLoads[0].shell4Loads.push_back(l);
            }
        // Plate freedoms only; edges hold w and, simply supported, the rotation along the edge too.
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                const bool xEdge = i == 0 || i == n, yEdge = j == 0 || j == n;
                std::string code = "220002";
                if (xEdge || yEdge) {
                    code[2] = '1';
                    if (c.clamped || xEdge)
                        code[3] = '2';
                    if (c.clamped || yEdge)
                        code[4] = '2';
                }
                m->m_Supports.push_back(support(id(i, j), code.c_str()));
            }

        ASSERT_EQ(run(*m), 1);
        const kyCombResult& r = m->m_CombResults[0];
        const int centre = id(n / 2, n / 2);
        double w = 0.0;
        for (const kyResult6Val& d : r.displacements)
            if (d.number == centre)
                w = d.values[2];
        const double wExpected = -c.w * q * a * a * a * a / D;
        EXPECT_NEAR(w, wExpected, 0.03 * std::fabs(wExpected));

        if (c.M != 0.0) {
            // The four shells meeting at the centre, each at its corner there.
            double Mx = 0.0, My = 0.0;
            const int corner[4] = {3, 4, 2, 1}; // of the shells below-left, below-right, above-left, above-right
            const int shells[4] = {(n / 2 - 1) * n + n / 2, (n / 2 - 1) * n + n / 2 + 1, (n / 2) * n + n / 2,
                                   (n / 2) * n + n / 2 + 1};
            for (int k = 0; k < 4; ++k) {
                const kyShellStress& s = r.shell4Stresses[static_cast<std::size_t>(shells[k] - 1)];
                ASSERT_EQ(s.number, shells[k]);
                Mx += s.plate[corner[k]][0] / 4.0;
                My += s.plate[corner[k]][1] / 4.0;
            }
            const double MExpected = c.M * q * a * a;
            EXPECT_NEAR(std::fabs(Mx), MExpected, 0.03 * MExpected);
            EXPECT_NEAR(std::fabs(My), MExpected, 0.03 * MExpected);
        }

        double Fz = 0.0;
        for (const kyResult6Val& s : r.reactions)
            Fz += s.values[2];
        EXPECT_NEAR(Fz, q * a * a, 1e-9 * q * a * a);
    }
}

// One distorted shell in the X-Y plane under a factored temperature change or its own weight: free expansion
// leaves no resultants and no nodal forces, full in-plane restraint gives -E t alpha dT / (1 - nu) both ways, and
// the weight reaches the supports whole.
TEST(CkyShell4Group, TemperatureAndSelfWeight)
{
    const kyPoint p[4] = {{0, 0, 0}, {4, 0, 0}, {3.2, 3, 0}, {-0.6, 2.2, 0}};
    const double t = 0.25, dT = 40.0, F = 1.5, gamma = 0.1, alpha = 6.5e-6;
    double A = 0.0;
    for (int i = 0; i < 4; ++i)
        A += 0.5 * (p[i].x * p[(i + 1) % 4].y - p[(i + 1) % 4].x * p[i].y);
    struct Case {
        const char* name;
        const char* codes[4];
        bool thermal;
        double N; // expected Nx = Ny, Nxy 0
    };
    const Case cases[] = {
        {"free expansion", {"111111", "011111", "001111", "001111"}, true, 0.0},
        {"restrained", {"111111", "111111", "111111", "111111"}, true, -E * t * alpha * dT * F / (1.0 - NU)},
        {"self weight", {"111111", "011111", "001111", "001111"}, false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m = shell_model(t);
        m->m_Materials[0].Alpha = alpha;
        m->m_Materials[0].Density = gamma;
        m->m_LoadCombs[0].items[0].factor = F;
        for (int i = 0; i < 4; ++i) {
            m->m_Nodes.push_back(node(i + 1, p[i].x, p[i].y, p[i].z));
            m->m_Supports.push_back(support(i + 1, c.codes[i]));
        }
        m->m_Shell4s = {shell4(1, 1, 2, 3, 4)};
        if (c.thermal) {
            kyThermalLoad l(1);
            l.temperature = dT;
            m->m_CaseLoads[0].shell4ThermalLoads = {l};
            // Something for the load vector besides the temperature of the free case.
            kyNdLoad n(3);
            n.direction = 2;
            n.value = 0.0;
            m->m_CaseLoads[0].ndLoads = {n};
        } else {
            m->m_nSelfWeightCase = 0;
            m->m_dSelfWeightFactor = -1.0;
            m->m_nGravityAxis = 2;
        }
        ASSERT_EQ(run(*m), 1);
        const kyCombResult& r = m->m_CombResults[0];
        ASSERT_EQ(r.shell4Stresses.size(), 1u);
        const kyShellStress& s = r.shell4Stresses[0];
        // The penalty supports give way by about 1e-5 of the restrained strain.
        const double scale = E * t * alpha * dT, tol = 1e-4 * scale;
        for (int k = 0; k < 5; ++k) {
            EXPECT_NEAR(s.membrane[k][0], c.N, tol) << k;
            EXPECT_NEAR(s.membrane[k][1], c.N, tol) << k;
            EXPECT_NEAR(s.membrane[k][2], 0.0, tol) << k;
        }
        if (c.N == 0.0) {
            for (int k = 0; k < 4; ++k)
                for (int d = 0; d < 2; ++d)
                    EXPECT_NEAR(s.membraneNodal[k][d], 0.0, tol) << k;
        }
        double Fz = 0.0;
        for (const kyResult6Val& q : r.reactions)
            Fz += q.values[2];
        EXPECT_NEAR(Fz, c.thermal ? 0.0 : gamma * t * A * F, 1e-9 * gamma * t * A);
    }
}

// The thin-plate option takes the Kirchhoff rectangle only for an unrotated rectangle: a local angle, or a
// trapezoid, falls back to MITC4. Compared on the plate block (uz, rx, ry) of a shell in the X-Y plane, where
// neither the membrane nor the drilling terms reach.
TEST(CkyShell4Group, ThinPlateOptionSelectsTheBendingElement)
{
    struct Case {
        const char* name;
        kyPoint p[4];
        int kirchhoff;
        double angle;
        bool expectKirchhoff;
    };
    const kyPoint rect[4] = {{0, 0, 0}, {3, 0, 0}, {3, 2, 0}, {0, 2, 0}};
    const kyPoint trap[4] = {{0, 0, 0}, {3, 0, 0}, {2.5, 2, 0}, {0.5, 2, 0}};
    const Case cases[] = {
        {"rectangle, option on", {rect[0], rect[1], rect[2], rect[3]}, 1, 0.0, true},
        {"rectangle with an angle", {rect[0], rect[1], rect[2], rect[3]}, 1, 0.3, false},
        {"trapezoid", {trap[0], trap[1], trap[2], trap[3]}, 1, 0.0, false},
    };
    auto plate_block = [](const kyPoint(&p)[4], int kirchhoff, double angle) {
        Model m = shell_model(0.2);
        m->m_bKirchhoffPlate = kirchhoff;
        for (int i = 0; i < 4; ++i)
            m->m_Nodes.push_back(node(i + 1, p[i].x, p[i].y, p[i].z));
        kyShell4 shell = shell4(1, 1, 2, 3, 4);
        shell.angle = angle;
        CkyShell4Group group(m.get());
        double K[24][24];
        group.ShellStiffness(K, shell);
        std::vector<double> b;
        for (int i = 0; i < 24; ++i)
            for (int j = 0; j < 24; ++j)
                if (i % 6 >= 2 && i % 6 <= 4 && j % 6 >= 2 && j % 6 <= 4)
                    b.push_back(K[i][j]);
        return b;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> got = plate_block(c.p, c.kirchhoff, c.angle);
        const std::vector<double> mitc = plate_block(c.p, 0, 0.0);
        double largest = 0.0, diff = 0.0;
        for (std::size_t k = 0; k < got.size(); ++k) {
            largest = std::max(largest, std::fabs(mitc[k]));
            diff = std::max(diff, std::fabs(got[k] - mitc[k]));
        }
        if (c.expectKirchhoff)
            EXPECT_GT(diff, 1e-3 * largest);
        else
            EXPECT_LT(diff, 1e-9 * largest);
    }
}

// Surface loads in local and in global axes on a held shell in a tilted plane: each corner takes a quarter of
// the resultant, so the reactions sum to minus the pressure times the area, along the normal for a local load.
TEST(CkyShell4Group, SurfaceLoadsInLocalAndGlobalAxes)
{
    const double c = std::cos(std::numbers::pi / 6), s = std::sin(std::numbers::pi / 6);
    const double a = 3.0, b = 2.0, q = 5.0, F = 2.0;
    struct Case {
        const char* name;
        int coordinate;
        int direction;
        kyPoint expected; // the summed reaction
    };
    const Case cases[] = {
        {"local z", 0, 2, -(q * a * b * F) * kyPoint(0, -s, c)},
        {"local y", 0, 1, -(q * a * b * F) * kyPoint(0, c, s)},
        {"global X", 1, 0, -(q * a * b * F) * kyPoint(1, 0, 0)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Model m = shell_model(0.2);
        m->m_LoadCombs[0].items[0].factor = F;
        const double xy[4][2] = {{0, 0}, {a, 0}, {a, b}, {0, b}};
        for (int i = 0; i < 4; ++i) {
            m->m_Nodes.push_back(node(i + 1, xy[i][0], xy[i][1] * c, xy[i][1] * s));
            m->m_Supports.push_back(support(i + 1, "111111"));
        }
        m->m_Shell4s = {shell4(1, 1, 2, 3, 4)};
        kyShellLoad l(1);
        l.coordinate_type = k.coordinate;
        l.direction = k.direction;
        l.value = q;
        m->m_CaseLoads[0].shell4Loads = {l};
        ASSERT_EQ(run(*m), 1);
        kyPoint sum;
        for (const kyResult6Val& r : m->m_CombResults[0].reactions) {
            sum = sum + kyPoint(r.values[0], r.values[1], r.values[2]);
            // A quarter at every corner.
            const double corner = std::hypot(r.values[0], r.values[1], r.values[2]);
            EXPECT_NEAR(corner, q * a * b * F / 4.0, 1e-9 * q * a * b);
        }
        expect_point(sum, k.expected, "sum of the reactions");
    }
}

// Two shells side by side, the right one inactive with its own weight, a surface load and a temperature: the
// left one's weight alone reaches the supports, and the right one reports zeros.
TEST(CkyShell4Group, InactiveShellCarriesNeitherItsWeightNorItsLoads)
{
    const double t = 0.25, gamma = 0.1, A = 2.0 * 2.0;
    Model m = shell_model(t);
    m->m_Materials[0].Density = gamma;
    m->m_Materials[0].Alpha = 6.5e-6;
    m->m_nSelfWeightCase = 0;
    m->m_dSelfWeightFactor = -1.0;
    m->m_nGravityAxis = 2;
    const char* codes[6] = {"111111", "110001", "111111", "111111", "110001", "111111"};
    for (int i = 0; i < 6; ++i) {
        m->m_Nodes.push_back(node(i + 1, 2.0 * (i % 3), 2.0 * (i / 3)));
        m->m_Supports.push_back(support(i + 1, codes[i]));
    }
    m->m_Shell4s = {shell4(1, 1, 2, 5, 4), shell4(2, 2, 3, 6, 5)};
    m->m_Shell4s[1].inactive = 1;
    kyShellLoad q(2);
    q.coordinate_type = 1;
    q.direction = 2;
    q.value = -5.0;
    m->m_CaseLoads[0].shell4Loads = {q};
    kyThermalLoad h(2);
    h.temperature = 40.0;
    m->m_CaseLoads[0].shell4ThermalLoads = {h};

    kyRecordingHost host;
    kyScopedHost scoped(host);
    m->set_solver_wnds();
    ASSERT_EQ(m->ExecuteStatic(), 1);
    const kyCombResult& r = m->m_CombResults[0];
    double sum[3] = {};
    for (const kyResult6Val& v : r.reactions)
        for (int d = 0; d < 3; ++d)
            sum[d] += v.values[d];
    const double weight = gamma * t * A;
    EXPECT_NEAR(sum[0], 0.0, 1e-9 * weight);
    EXPECT_NEAR(sum[1], 0.0, 1e-9 * weight);
    EXPECT_NEAR(sum[2], weight, 1e-9 * weight);
    ASSERT_EQ(r.shell4Stresses.size(), 2u);
    for (int k = 0; k < 5; ++k)
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(r.shell4Stresses[1].membrane[k][c], 0.0);
    EXPECT_TRUE(std::any_of(host.rows.begin(), host.rows.end(), [](const kyRecordingHost::Row& row) {
        return row.status == "WARNING" && row.message.find("inactive") != std::string::npos;
    }));
}

// The shells' stiffness and stresses are found on the threads of "SolverCPUs": a skewed plate, each shell a
// different quadrilateral, solves to the same bits on any count, and a damaged shell is reported as on one
// thread, the first one in order.
TEST(CkyShell4Group, ThreadsGiveTheBitsOfOneThread)
{
    // 1,600 shells, 400 in 128 bits: several runs of them on every count below
    auto make = [](int solver) {
        const int n = solver == 1 ? 20 : 40;
        Model m = shell_model(0.5);
        m->m_nSolver = solver;
        auto id = [n](int i, int j) { return j * (n + 1) + i + 1; };
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i)
                m->m_Nodes.push_back(node(id(i, j), 10.0 * i + 1.5 * j + 0.01 * (i * j % 7), 10.0 * j, 0.1 * i));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int e = j * n + i + 1;
                m->m_Shell4s.push_back(shell4(e, id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)));
                kyShellLoad l(e);
                l.coordinate_type = 1;
                l.direction = 2;
                l.value = -1.0 - 0.001 * e;
                m->m_CaseLoads[0].shell4Loads.push_back(l);
            }
        for (int j = 0; j <= n; ++j)
            m->m_Supports.push_back(support(id(0, j), "111111"));
        return m;
    };
    auto solve = [&](int solver, int threads, int averaging = 1) {
        Model m = make(solver);
        m->m_nStressAveraging = averaging;
        kyRecordingHost host;
        kyScopedHost scoped(host);
        host.WriteProfileInt("Preferences", "SolverCPUs", threads);
        EXPECT_EQ(m->ExecuteStatic(), 1);
        return m;
    };
    // Number by number and bit by bit; the records' padding is no part of them.
    auto same = [](const auto& a, const auto& b, auto values) {
        if (a.size() != b.size())
            return false;
        for (std::size_t k = 0; k < a.size(); ++k) {
            const auto [pa, na] = values(a[k]);
            const auto [pb, nb] = values(b[k]);
            if (a[k].number != b[k].number || std::memcmp(pa, pb, na) != 0)
                return false;
        }
        return true;
    };
    auto six = [](const kyResult6Val& r) { return std::pair(r.values, sizeof r.values); };
    auto shell = [](const kyShellStress& r) {
        return std::pair(&r.membrane[0][0], sizeof r - offsetof(kyShellStress, membrane));
    };
    for (int solver : {0, 1, 2}) {
        SCOPED_TRACE(solver);
        const Model one = solve(solver, 1);
        ASSERT_FALSE(one->m_CombResults.empty());
        const kyCombResult& want = one->m_CombResults[0];
        for (int threads : {2, 3, 8}) {
            SCOPED_TRACE(threads);
            const Model many = solve(solver, threads);
            const kyCombResult& got = many->m_CombResults[0];
            EXPECT_TRUE(same(got.displacements, want.displacements, six));
            EXPECT_TRUE(same(got.reactions, want.reactions, six));
            EXPECT_TRUE(same(got.shell4Stresses, want.shell4Stresses, shell));
        }
    }
    // Averaged by local axes too, which part at the nodes of the skewed shells.
    {
        const Model one = solve(0, 1, 2);
        for (int threads : {3, 8}) {
            SCOPED_TRACE(threads);
            const Model many = solve(0, threads, 2);
            EXPECT_TRUE(same(many->m_CombResults[0].shell4Stresses, one->m_CombResults[0].shell4Stresses, shell));
        }
    }

    for (int threads : {1, 8}) {
        SCOPED_TRACE(threads);
        Model m = make(0);
        m->m_Shell4s[300].mat = 7; // no such material; neither has a later shell
        m->m_Shell4s[1200].mat = 8;
        kyRecordingHost host;
        kyScopedHost scoped(host);
        host.WriteProfileInt("Preferences", "SolverCPUs", threads);
        std::string text;
        try {
            m->ExecuteStatic();
        } catch (const kyException& e) {
            text = e.message;
        }
        for (const auto& msg : host.messages)
            text += msg.text;
        EXPECT_NE(text.find(" 7"), std::string::npos) << text;
        EXPECT_EQ(text.find(" 8"), std::string::npos) << text;
    }
}
