// Principal values of plane and solid stress states against their closed forms.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fem/model/kyCombResult.h"
#include "fem/solvers/kvsPrincipalValues.h"
#include "tools/kvsGeneralTools.h"

namespace {

TEST(PrincipalValues, PlaneStates)
{
    struct Case {
        double sx, sy, sxy, s1, s2, angle;
    };
    const Case cases[] = {
        {0, 0, 5, 5, -5, 45.0},     // shear alone
        {0, 0, -5, 5, -5, -45.0},   // of the other sign
        {4, 1, 0, 4, 1, 0.0},       // sx > sy
        {1, 4, 0, 4, 1, 90.0},      // sx < sy
        {3, 3, 0, 3, 3, 0.0},       // equal
        {10, 2, 3, 11, 1, 18.4349}, // centre 6, radius 5, atan2(6, 8) / 2
    };
    for (const Case& c : cases) {
        double s1 = 0, s2 = 0, angle = 0;
        Calc_Principal_Stress_2D(s1, s2, angle, c.sx, c.sy, c.sxy);
        EXPECT_NEAR(s1, c.s1, 1e-12) << c.sx << " " << c.sy << " " << c.sxy;
        EXPECT_NEAR(s2, c.s2, 1e-12);
        EXPECT_NEAR(angle, c.angle, 1e-4);
    }
    EXPECT_DOUBLE_EQ(VonMises2D(3, 3), 3.0);
    EXPECT_NEAR(VonMises2D(5, -5), 5.0 * std::sqrt(3.0), 1e-12); // pure shear: tau sqrt 3
}

TEST(PrincipalValues, SolidStatesSortedWithTheirDirections)
{
    struct Case {
        const char* name;
        double s[6]; // Sx Sy Sz Sxy Syz Sxz
        double S[3];
        double v1[3], v3[3];
        double vonMises;
    };
    const double t = 2.0;
    const double r = 1.0 / std::sqrt(2.0);
    const Case cases[] = {
        {"normal stresses only", {1, 3, 2, 0, 0, 0}, {3, 2, 1}, {0, 1, 0}, {1, 0, 0}, std::sqrt(3.0)},
        // All equal: the later of equal values comes first.
        {"hydrostatic", {4, 4, 4, 0, 0, 0}, {4, 4, 4}, {0, 0, 1}, {0, 1, 0}, 0.0},
        {"pure shear", {0, 0, 0, t, 0, 0}, {t, 0, -t}, {r, r, 0}, {r, -r, 0}, t * std::sqrt(3.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kyPrincipalStress3D p = PrincipalStresses3D(c.s[0], c.s[1], c.s[2], c.s[3], c.s[4], c.s[5]);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(p.s[i], c.S[i], 1e-12);
            EXPECT_NEAR(p.v1[i], c.v1[i], 1e-12);
            EXPECT_NEAR(p.v3[i], c.v3[i], 1e-12);
        }
        EXPECT_NEAR(p.vonMises, c.vonMises, 1e-12);
    }
}

TEST(PrincipalValues, JacobiDiagonalisesAGeneralState)
{
    const double A[3][3] = {{5, 2, -1}, {2, -3, 4}, {-1, 4, 1}};
    double a[3][3], d[3], v[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            a[i][j] = A[i][j];
    jacobi(a, d, v);
    eigsrt(d, v);
    EXPECT_GE(d[0], d[1]);
    EXPECT_GE(d[1], d[2]);
    EXPECT_NEAR(d[0] + d[1] + d[2], 3.0, 1e-12); // the trace
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 3; ++i) {
            double Av = 0;
            for (int j = 0; j < 3; ++j)
                Av += A[i][j] * v[j][k];
            EXPECT_NEAR(Av, d[k] * v[i][k], 1e-12) << "vector " << k << " row " << i;
        }
}

} // namespace

// A state so large that its von Mises stress overflows has no principal values to show: its element is named,
// an ordinary one is not.
TEST(ElementsWithoutPrincipalValues, NamesTheShellsAndBricksWhoseValuesAreNoNumbers)
{
    kyCombResult r;
    r.shell4Stresses = {kyShellStress(3), kyShellStress(5), kyShellStress(8)};
    r.shell4Stresses[0].stress[1][2][0] = 1e200; // bottom face, a corner
    r.shell4Stresses[0].stress[1][2][1] = -1e200;
    r.shell4Stresses[1].stress[0][0][0] = 40.0;
    r.shell4Stresses[2].plate[4][0] = 1e200; // moments at the centre
    r.brickStresses = {kyBrickStress(7), kyBrickStress(9)};
    r.brickStresses[0].stress[8][0] = -20.0;
    r.brickStresses[1].stress[4][0] = 1e200;
    r.brickStresses[1].stress[4][2] = -1e200;
    const kyElementsWithoutPrincipalValues e = ElementsWithoutPrincipalValues(r);
    EXPECT_EQ(e.shells, (std::vector<int>{3, 8}));
    EXPECT_EQ(e.bricks, (std::vector<int>{9}));
}
