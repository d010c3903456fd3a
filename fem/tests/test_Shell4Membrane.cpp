#include <gtest/gtest.h>

#include <cmath>

#include "fem/elements/Shell4Membrane.h"
#include "testsupport/fem/kyElementTesting.h"

namespace {

constexpr double E = 1000.0;
constexpr double nu = 0.3;
constexpr double t = 0.1;
const double D[3] = {E * t / (1 - nu * nu), nu* E* t / (1 - nu * nu), E* t / (2 * (1 + nu))};

// Plane-stress resultants of a strain.
void resultants(double N[3], const double e[3])
{
    N[0] = D[0] * e[0] + D[1] * e[1];
    N[1] = D[1] * e[0] + D[0] * e[1];
    N[2] = D[2] * e[2];
}

// Nodal forces of a constant resultant state on a straight-edged quadrilateral: each edge's traction N n L
// goes half to each of its ends.
void traction_forces(double f[8], const kyPoint c[4], const double N[3])
{
    for (int i = 0; i < 4; ++i) {
        const kyPoint& next = c[(i + 1) % 4];
        const kyPoint& prev = c[(i + 3) % 4];
        const double nx = 0.5 * (next.y - prev.y);
        const double ny = -0.5 * (next.x - prev.x);
        f[2 * i] = N[0] * nx + N[2] * ny;
        f[2 * i + 1] = N[2] * nx + N[1] * ny;
    }
}

// u = a0 + a1 x + a2 y, v = b0 + b1 x + b2 y.
struct LinearField {
    double a0, a1, a2, b0, b1, b2;
    double u(const kyPoint& p) const { return a0 + a1 * p.x + a2 * p.y; }
    double v(const kyPoint& p) const { return b0 + b1 * p.x + b2 * p.y; }
    void strain(double e[3]) const { e[0] = a1, e[1] = b2, e[2] = a2 + b1; }
};
const LinearField kField = {1e-3, 2e-3, -1e-3, -2e-3, 0.5e-3, 1.5e-3};

const kyPoint kDistorted[4] = {{0.0, 0.0, 0.0}, {4.0, 0.5, 0.0}, {3.2, 3.0, 0.0}, {-0.6, 2.2, 0.0}};
const kyPoint kRectangle[4] = {{0.0, 0.0, 0.0}, {3.0, 0.0, 0.0}, {3.0, 1.5, 0.0}, {0.0, 1.5, 0.0}};

} // namespace

// A distorted patch of four elements with its boundary nodes moved as a linear field: the free inside node must
// follow the field and every element show the field's constant resultants at all five points.
TEST(Shell4Membrane, DistortedPatchReproducesConstantStrain)
{
    const kyPoint nodes[9] = {{0.0, 0.0, 0.0}, {1.1, -0.2, 0.0}, {2.0, 0.0, 0.0}, {-0.1, 0.9, 0.0}, {0.7, 1.3, 0.0},
                              {2.2, 1.1, 0.0}, {0.0, 2.0, 0.0},  {0.9, 2.3, 0.0}, {2.1, 2.1, 0.0}};
    const int elements[4][4] = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}};
    double e[3], N[3];
    kField.strain(e);
    resultants(N, e);

    for (const bool bIncompatible : {false, true}) {
        SCOPED_TRACE(bIncompatible ? "incompatible" : "compatible");
        DensePatch patch(2, 9);
        for (const auto& el : elements) {
            const kyPoint c[4] = {nodes[el[0]], nodes[el[1]], nodes[el[2]], nodes[el[3]]};
            double K[8][8];
            ElemMembraneStiffness(K, D, c, bIncompatible);
            patch.add(&K[0][0], el);
        }
        for (int n = 0; n < 9; ++n)
            if (n != 4) {
                patch.fix(n, 0, kField.u(nodes[n]));
                patch.fix(n, 1, kField.v(nodes[n]));
            }
        patch.solve();
        EXPECT_NEAR(patch.at(4, 0), kField.u(nodes[4]), 1e-12);
        EXPECT_NEAR(patch.at(4, 1), kField.v(nodes[4]), 1e-12);

        for (const auto& el : elements) {
            const kyPoint c[4] = {nodes[el[0]], nodes[el[1]], nodes[el[2]], nodes[el[3]]};
            double d[8], S[5][3], f[8];
            for (int i = 0; i < 4; ++i) {
                d[2 * i] = kField.u(c[i]);
                d[2 * i + 1] = kField.v(c[i]);
            }
            ElemMembraneStresses(S, f, d, c, D, bIncompatible);
            for (int p = 0; p < 5; ++p)
                for (int i = 0; i < 3; ++i)
                    EXPECT_NEAR(S[p][i], N[i], 1e-10) << "point " << p << ", component " << i;
        }
    }
}

// K times a linear field gives the edge tractions of its constant resultants; a uniform temperature change
// gives those of the restrained free expansion.
TEST(Shell4Membrane, ConstantStressNodalForces)
{
    double e[3], N[3], expected[8];
    kField.strain(e);
    resultants(N, e);
    traction_forces(expected, kDistorted, N);
    double d[8];
    for (int i = 0; i < 4; ++i) {
        d[2 * i] = kField.u(kDistorted[i]);
        d[2 * i + 1] = kField.v(kDistorted[i]);
    }
    for (const bool bIncompatible : {false, true}) {
        SCOPED_TRACE(bIncompatible ? "incompatible" : "compatible");
        double S[5][3], f[8];
        ElemMembraneStresses(S, f, d, kDistorted, D, bIncompatible);
        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR(f[i], expected[i], 1e-12) << "force " << i;
    }

    const double alpha = 6.5e-6, dT = 40.0;
    const double eT[3] = {alpha * dT, alpha * dT, 0.0};
    resultants(N, eT);
    traction_forces(expected, kDistorted, N);
    double f[8];
    GetMembraneThermalForces(f, kDistorted, D, alpha, dT);
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(f[i], expected[i], 1e-13) << "thermal force " << i;
}

// Two translations and the in-plane rotation, and no spurious mechanism.
TEST(Shell4Membrane, ThreeRigidBodyModes)
{
    struct Case {
        const char* name;
        const kyPoint* corners;
        bool bIncompatible;
    };
    const Case cases[] = {
        {"rectangle, compatible", kRectangle, false},
        {"rectangle, incompatible", kRectangle, true},
        {"distorted, compatible", kDistorted, false},
        {"distorted, incompatible", kDistorted, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double K[8][8];
        ElemMembraneStiffness(K, D, c.corners, c.bIncompatible);
        const auto lambda = symmetric_eigenvalues(K);
        const double top = lambda.back();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(lambda[static_cast<std::size_t>(i)], 0.0, 1e-12 * top);
        EXPECT_GT(lambda[3], 1e-3 * top);
    }
}

// Pure bending of a rectangle: u = -k x y, v = k (x^2 + nu (y^2 - h^2 / 4)) / 2 is the exact plane-stress field.
// The bubble modes carry it exactly; the bilinear element shears, gxy = k (L/2 - x).
TEST(Shell4Membrane, PureInPlaneBending)
{
    const double L = 10.0, h = 2.0, I = t * h * h * h / 12.0;
    const kyPoint c[4] = {{0.0, -h / 2, 0.0}, {L, -h / 2, 0.0}, {L, h / 2, 0.0}, {0.0, h / 2, 0.0}};
    const double M = 5.0, kappa = M / (E * I);

    // One-element cantilever under a tip couple of nodal forces.
    double K[8][8];
    ElemMembraneStiffness(K, D, c, true);
    DensePatch beam(2, 4);
    beam.add(&K[0][0], {0, 1, 2, 3});
    for (const int n : {0, 3}) {
        beam.fix(n, 0);
        beam.fix(n, 1);
    }
    beam.load(1, 0) = M / h;
    beam.load(2, 0) = -M / h;
    beam.solve();
    const double tip = M * L * L / (2 * E * I);
    EXPECT_NEAR(beam.at(1, 1), tip, 1e-10 * tip);
    EXPECT_NEAR(beam.at(2, 1), tip, 1e-10 * tip);
    EXPECT_NEAR(beam.at(1, 0), kappa * L * h / 2, 1e-10 * tip);
    EXPECT_NEAR(beam.at(2, 0), -kappa * L * h / 2, 1e-10 * tip);

    // Resultants of the exact field imposed at the nodes.
    double d[8];
    for (int i = 0; i < 4; ++i) {
        d[2 * i] = -kappa * c[i].x * c[i].y;
        d[2 * i + 1] = kappa * (c[i].x * c[i].x + nu * (c[i].y * c[i].y - h * h / 4)) / 2;
    }
    struct Case {
        const char* name;
        bool bIncompatible;
        double nxyCorner1;
    };
    const Case cases[] = {{"incompatible", true, 0.0}, {"compatible", false, D[2] * kappa * L / 2}};
    const double ys[5] = {0.0, -h / 2, -h / 2, h / 2, h / 2};
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        double S[5][3], f[8];
        ElemMembraneStresses(S, f, d, c, D, cs.bIncompatible);
        EXPECT_NEAR(S[1][2], cs.nxyCorner1, 1e-12);
        if (cs.bIncompatible)
            for (int p = 0; p < 5; ++p) {
                EXPECT_NEAR(S[p][0], -E * t * kappa * ys[p], 1e-12) << "point " << p;
                EXPECT_NEAR(S[p][1], 0.0, 1e-12) << "point " << p;
                EXPECT_NEAR(S[p][2], 0.0, 1e-12) << "point " << p;
            }
    }
}
