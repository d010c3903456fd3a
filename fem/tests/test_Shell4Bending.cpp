/*
 * Checks two four-corner plate bending elements, a thin-plate rectangle and MITC4, through their
 * stiffness matrices and the moments and shears recovered from corner displacements. The stiffness
 * and stresses wrappers choose the element routine, so one test body can serve both. Single
 * elements are tested for rigid modes, exact polynomial fields and turning; assembled ones are
 * loaded or displaced through DensePatch, then solved and compared with exact or series values.
 * Throughout, each corner has the freedoms w, thx = dw/dy and thy = -dw/dx, and a mistake in that
 * order or sign spoils every comparison.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "fem/elements/Shell4Bending.h"
#include "testsupport/fem/kyElementTesting.h"

namespace {

constexpr double E = 1000.0;
constexpr double pi = 3.14159265358979323846;

// Db holds the bending stiffnesses D, nu D and (1 - nu) D / 2, for direct, cross and twisting
// curvature; k is the transverse shear stiffness, which the thin-plate routines do not take.
struct Plate {
    double Db[3];
    double k;
};

// Isotropic plate of thickness t. For t = 0.1 and nu = 0 this gives D = 0.0833, Db = {0.0833, 0,
// 0.0417} and k = 41.7. D grows with t cubed but k with t, so thinner plates are ever stiffer in
// shear relative to bending.
Plate plate(double t, double nu)
{
    const double D = E * t * t * t / (12 * (1 - nu * nu));
    // 5/6 is the usual shear correction of a rectangular section, applied to G t with G = E / (2
    // (1 + nu)).
    return {{D, nu * D, (1 - nu) * D / 2}, 5.0 / 6.0 * E * t / (2 * (1 + nu))};
}

enum class Element { Kirchhoff, Mitc4 };

// Corners run counterclockwise in all the tests. The thin-plate branch needs a rectangle with
// corner 1 at the origin; MITC4 takes any of the quadrilaterals used here.
void stiffness(double K[12][12], Element el, const Plate& p, const kyPoint c[4])
{
    if (el == Element::Kirchhoff)
        ElemBendingStiffness(K, p.Db, c);
    else
        MIT4BendingStiffness(K, p.Db, p.k, c);
}

// Rows of S are the centre and then the four corners; columns are Mx, My, Mxy, Qx, Qy. Moments are
// plus Db times curvature, and the shears follow from that sign, so a deflection that rises along
// x without rotation gives a negative Qx.
void stresses(double S[5][5], Element el, const Plate& p, const kyPoint c[4], const double d[12])
{
    if (el == Element::Kirchhoff)
        KirchoffBendingStresses(S, d, c, p.Db);
    else
        MIT4BendingStresses(S, d, c, p.Db, p.k);
}

// w = w0 + wx x + wy y + (kx x^2 + ky y^2 + kxy x y) / 2, with kxy the engineering twist.
struct QuadraticField {
    // The factor 1/2 on the x y term makes kxy equal to twice the mixed derivative: kxy = 2e-3
    // means d2w/dxdy = 1e-3, and Mxy is Db[2] * 2e-3.
    double w0, wx, wy, kx, ky, kxy;
    double w(const kyPoint& p) const
    {
        return w0 + wx * p.x + wy * p.y + (kx * p.x * p.x + ky * p.y * p.y + kxy * p.x * p.y) / 2;
    }
    double dwdx(const kyPoint& p) const { return wx + kx * p.x + kxy * p.y / 2; }
    double dwdy(const kyPoint& p) const { return wy + ky * p.y + kxy * p.x / 2; }
    // w, thx = dw/dy, thy = -dw/dx of a corner at p.
    void corner(double* d, const kyPoint& p) const
    {
        d[0] = w(p);
        d[1] = dwdy(p);
        // A positive turn about y lowers the points at larger x, hence the minus sign.
        d[2] = -dwdx(p);
    }
};

// Counterclockwise turn about the origin, within the plane z = 0.
kyPoint rotated(const kyPoint& p, double angle)
{
    return {p.x * std::cos(angle) - p.y * std::sin(angle), p.x * std::sin(angle) + p.y * std::cos(angle), 0.0};
}

// No two opposite sides are parallel, so the mapping from the unit square is not affine and a
// formula that holds for parallelograms alone would show up.
const kyPoint kTrapezoid[4] = {{0.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {1.6, 1.2, 0.0}, {0.2, 0.9, 0.0}};

} // namespace

// Three zero-energy modes (w and the two rotations) and no mechanism.
TEST(Shell4Bending, ThreeRigidBodyModes)
{
    const Plate p = plate(0.3, 0.3);
    const kyPoint rectangle[4] = {{0.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {2.0, 1.2, 0.0}, {0.0, 1.2, 0.0}};
    struct Case {
        const char* name;
        Element el;
        const kyPoint* corners;
    };
    const Case cases[] = {
        {"thin-plate rectangle", Element::Kirchhoff, rectangle},
        {"MITC4 rectangle", Element::Mitc4, rectangle},
        {"MITC4 trapezoid", Element::Mitc4, kTrapezoid},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        double K[12][12];
        stiffness(K, c.el, p, c.corners);
        // The checks below need the eigenvalues in ascending order: the first three are the rigid
        // modes and the last sets the scale for both limits.
        const auto lambda = symmetric_eigenvalues(K);
        const double top = lambda.back();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(lambda[static_cast<std::size_t>(i)], 0.0, 1e-12 * top);
        // A fourth value near zero would be a deformation without energy, which an assembled mesh
        // could follow freely.
        EXPECT_GT(lambda[3], 1e-6 * top);
    }
}

// Patches of four elements (unequal rectangles for the thin-plate element, distorted quadrilaterals for MITC4)
// with their boundary nodes moved as a quadratic deflection: the inside node follows it, and every element shows
// the constant moments Db k and no shear at all five points.
TEST(Shell4Bending, ConstantCurvaturePatch)
{
    // Thin enough for shear locking to show: an element that ties shear strain to bending would
    // miss the inside node or report false shears.
    const Plate p = plate(0.05, 0.3);
    // Curvature along x alone, along y alone, twist alone, then all three together. The linear
    // terms add rigid motion, which must leave no trace in the moments.
    const QuadraticField fields[] = {
        {0.01, 0.02, -0.01, 1e-3, 0.0, 0.0},
        {-0.02, 0.0, 0.03, 0.0, 1e-3, 0.0},
        {0.0, -0.01, 0.0, 0.0, 0.0, 2e-3},
        {0.01, 0.01, 0.01, 1e-3, -2e-3, 0.5e-3},
    };
    // Nodes are numbered row by row from the bottom, so node 4 is the single inside node and
    // belongs to all four elements.
    const kyPoint grid[9] = {{0.0, 0.0, 0.0}, {1.2, 0.0, 0.0}, {3.0, 0.0, 0.0}, {0.0, 0.8, 0.0}, {1.2, 0.8, 0.0},
                             {3.0, 0.8, 0.0}, {0.0, 2.0, 0.0}, {1.2, 2.0, 0.0}, {3.0, 2.0, 0.0}};
    const kyPoint distorted[9] = {{0.0, 0.0, 0.0}, {1.1, -0.2, 0.0}, {2.0, 0.0, 0.0}, {-0.1, 0.9, 0.0}, {0.7, 1.3, 0.0},
                                  {2.2, 1.1, 0.0}, {0.0, 2.0, 0.0},  {0.9, 2.3, 0.0}, {2.1, 2.1, 0.0}};
    const int elements[4][4] = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}};
    struct Case {
        const char* name;
        Element el;
        const kyPoint* nodes;
    };
    const Case cases[] = {{"thin-plate rectangles", Element::Kirchhoff, grid}, {"MITC4", Element::Mitc4, distorted}};

    for (const auto& c : cases)
        for (const auto& field : fields) {
            SCOPED_TRACE(testing::Message()
                         << c.name << ", curvature (" << field.kx << ", " << field.ky << ", " << field.kxy << ")");
            // The thin-plate element works from its own corner 1; the field is the same in those coordinates
            // once its values are taken at the global positions.
            auto local = [&](const int(&el)[4], kyPoint out[4]) {
                // For the last thin-plate element, corner (1.2, 0.8) becomes (0, 0) and (3, 2)
                // becomes (1.8, 1.2). Displacements need no such shift, as they are values at the
                // nodes.
                for (int i = 0; i < 4; ++i)
                    out[i] = c.nodes[el[i]] - (c.el == Element::Kirchhoff ? c.nodes[el[0]] : kyPoint());
            };
            // Three freedoms at nine nodes make 27 unknowns; 24 are prescribed below, which leaves
            // the three of node 4 to the solution.
            DensePatch patch(3, 9);
            for (const auto& el : elements) {
                kyPoint corners[4];
                local(el, corners);
                double K[12][12];
                stiffness(K, c.el, p, corners);
                patch.add(&K[0][0], el);
            }
            for (int n = 0; n < 9; ++n) {
                // Fixing this node as well would leave nothing to solve and make the comparison
                // empty.
                if (n == 4)
                    continue;
                double d[3];
                field.corner(d, c.nodes[n]);
                for (int i = 0; i < 3; ++i)
                    patch.fix(n, i, d[i]);
            }
            // No load is applied, so node 4 settles where the forces of its four elements balance;
            // that is the quadratic field only if each element represents it exactly.
            patch.solve();
            double inside[3];
            field.corner(inside, c.nodes[4]);
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(patch.at(4, i), inside[i], 1e-10) << "inside freedom " << i;

            // In the last field kx = 1e-3 and ky = -2e-3, so with nu = 0.3 Mx is 0.4e-3 D and My
            // is -1.7e-3 D. Shears vanish because the moments are constant.
            const double expected[5] = {p.Db[0] * field.kx + p.Db[1] * field.ky,
                                        p.Db[1] * field.kx + p.Db[0] * field.ky, p.Db[2] * field.kxy, 0.0, 0.0};
            for (const auto& el : elements) {
                kyPoint corners[4];
                local(el, corners);
                double d[12], S[5][5];
                // Taken from the exact field, not from the solved patch, so a fault in the stress
                // recovery shows apart from one in the stiffness.
                for (int i = 0; i < 4; ++i)
                    field.corner(d + 3 * i, c.nodes[el[i]]);
                stresses(S, c.el, p, corners, d);
                for (int pt = 0; pt < 5; ++pt)
                    for (int i = 0; i < 5; ++i)
                        EXPECT_NEAR(S[pt][i], expected[i], 1e-12) << "point " << pt << ", resultant " << i;
            }
        }
}

// Cubic and quartic deflections lie in the thin-plate rectangle's polynomial, so its resultants are exact: moments
// Db k and shears Qx = dMx/dx + dMxy/dy, Qy = dMy/dy + dMxy/dx worked out by hand for each field.
TEST(Shell4Bending, ThinPlateShearsBalanceMoments)
{
    const Plate p = plate(0.1, 0.3);
    // For an isotropic plate D2 + 2 D3 equals D1; the cases keep the two apart so that each shear
    // shows which moments it comes from.
    const double D1 = p.Db[0], D2 = p.Db[1], D3 = p.Db[2];
    using Fn = std::function<double(double, double)>;
    // For x^2 y / 2: kx = y, ky = 0 and kxy = 2x, so My = D2 y and Mxy = 2 D3 x. Then Qy = D2 + 2
    // D3, while Qx is zero because Mx and Mxy do not vary along x and y respectively.
    struct Case {
        const char* name;
        Fn w, wx, wy;   // deflection and slopes
        Fn kx, ky, kxy; // curvatures
        Fn qx, qy;
    };
    const auto zero = [](double, double) { return 0.0; };
    const Case cases[] = {
        {"x^3/6", [](double x, double) { return x * x * x / 6; }, [](double x, double) { return x * x / 2; }, zero,
         [](double x, double) { return x; }, zero, zero, [=](double, double) { return D1; }, zero},
        {"y^3/6", [](double, double y) { return y * y * y / 6; }, zero, [](double, double y) { return y * y / 2; },
         zero, [](double, double y) { return y; }, zero, zero, [=](double, double) { return D1; }},
        {"x^2 y/2", [](double x, double y) { return x * x * y / 2; }, [](double x, double y) { return x * y; },
         [](double x, double) { return x * x / 2; }, [](double, double y) { return y; }, zero,
         [](double x, double) { return 2 * x; }, zero, [=](double, double) { return D2 + 2 * D3; }},
        {"x y^2/2", [](double x, double y) { return x * y * y / 2; }, [](double, double y) { return y * y / 2; },
         [](double x, double y) { return x * y; }, zero, [](double x, double) { return x; },
         [](double, double y) { return 2 * y; }, [=](double, double) { return D2 + 2 * D3; }, zero},
        {"x^3 y/6", [](double x, double y) { return x * x * x * y / 6; },
         [](double x, double y) { return x * x * y / 2; }, [](double x, double) { return x * x * x / 6; },
         [](double x, double y) { return x * y; }, zero, [](double x, double) { return x * x; },
         [=](double, double y) { return D1 * y; }, [=](double x, double) { return (D2 + 2 * D3) * x; }},
        {"x y^3/6", [](double x, double y) { return x * y * y * y / 6; },
         [](double, double y) { return y * y * y / 6; }, [](double x, double y) { return x * y * y / 2; }, zero,
         [](double x, double y) { return x * y; }, [](double, double y) { return y * y; },
         [=](double, double y) { return (D2 + 2 * D3) * y; }, [=](double x, double) { return D1 * x; }},
    };
    const kyPoint c[4] = {{0.0, 0.0, 0.0}, {2.0, 0.0, 0.0}, {2.0, 1.5, 0.0}, {0.0, 1.5, 0.0}};
    // Must follow the order of the rows of S, with the centre first.
    const kyPoint points[5] = {{1.0, 0.75, 0.0}, c[0], c[1], c[2], c[3]};
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        double d[12], S[5][5];
        for (int i = 0; i < 4; ++i) {
            d[3 * i] = cs.w(c[i].x, c[i].y);
            // The slope along y comes before the one along x, and the latter changes sign, as in
            // QuadraticField::corner.
            d[3 * i + 1] = cs.wy(c[i].x, c[i].y);
            d[3 * i + 2] = -cs.wx(c[i].x, c[i].y);
        }
        KirchoffBendingStresses(S, d, c, p.Db);
        for (int pt = 0; pt < 5; ++pt) {
            const double x = points[pt].x, y = points[pt].y;
            const double kx = cs.kx(x, y), ky = cs.ky(x, y);
            const double expected[5] = {D1 * kx + D2 * ky, D2 * kx + D1 * ky, D3 * cs.kxy(x, y), cs.qx(x, y),
                                        cs.qy(x, y)};
            for (int i = 0; i < 5; ++i)
                EXPECT_NEAR(S[pt][i], expected[i], 1e-12) << "point " << pt << ", resultant " << i;
        }
    }
}

// A one-element cantilever strip (nu = 0, so it bends as a beam of stiffness D b), clamped along x = 0.
TEST(Shell4Bending, CantileverStrip)
{
    const Plate p = plate(0.1, 0.0);
    // With nu = 0 the strip does not curve across its width, so beam formulas hold for it. Here EI
    // = 0.0833.
    const double L = 4.0, b = 1.0, EI = p.Db[0] * b;
    const kyPoint c[4] = {{0.0, 0.0, 0.0}, {L, 0.0, 0.0}, {L, b, 0.0}, {0.0, b, 0.0}};
    enum { W = 0, THX = 1, THY = 2 };

    struct Case {
        const char* name;
        Element el;
        // Adds the tip load once the clamped edge is fixed and before the solution; corners 1 and
        // 2 are the tip.
        std::function<void(DensePatch&)> load;
        double w, thy, mxCentre; // NaN when a one-element strip cannot be exact
        double qx;               // at all five points
    };
    const double P = 2.0, M = 3.0, nan = std::nan("");
    // A tip moment gives constant curvature, which both elements hold exactly: w = 3 * 16 / (2 *
    // 0.0833) = 288 and thy = -144. It is applied as negative thy so that the tip rises. A tip
    // force needs curvature varying along x, beyond one MITC4 element, but its shear is still -P /
    // b = -2.
    const Case cases[] = {
        {"thin-plate, tip moment", Element::Kirchhoff, [&](DensePatch& s) { s.load(1, THY) = s.load(2, THY) = -M / 2; },
         M * L * L / (2 * EI), -M * L / EI, M / b, 0.0},
        {"MITC4, tip moment", Element::Mitc4, [&](DensePatch& s) { s.load(1, THY) = s.load(2, THY) = -M / 2; },
         M * L * L / (2 * EI), -M * L / EI, M / b, 0.0},
        // Equilibrium alone fixes the shear of a strip under an end force.
        {"MITC4, tip force", Element::Mitc4, [&](DensePatch& s) { s.load(1, W) = s.load(2, W) = P / 2; }, nan, nan, nan,
         -P / b},
    };
    for (const auto& cs : cases) {
        SCOPED_TRACE(cs.name);
        double K[12][12];
        stiffness(K, cs.el, p, c);
        DensePatch strip(3, 4);
        strip.add(&K[0][0], {0, 1, 2, 3});
        // Corners 0 and 3 lie on x = 0; with all three freedoms held there the rigid modes are
        // gone and the system can be solved.
        for (const int n : {0, 3})
            for (int i = 0; i < 3; ++i)
                strip.fix(n, i);
        cs.load(strip);
        strip.solve();
        double d[12], S[5][5];
        // Element corners and strip nodes have the same numbers, so the solution is the element's
        // displacement vector as it stands.
        for (int i = 0; i < 12; ++i)
            d[i] = strip.u[static_cast<std::size_t>(i)];
        stresses(S, cs.el, p, c, d);
        // A comparison with NaN fails in EXPECT_NEAR, so the cases without exact deflections must
        // skip this block.
        if (!std::isnan(cs.w)) {
            for (const int n : {1, 2}) {
                EXPECT_NEAR(strip.at(n, W), cs.w, 1e-9 * std::fabs(cs.w));
                // The expected value is zero, so the limit is scaled by the other rotation
                // instead.
                EXPECT_NEAR(strip.at(n, THX), 0.0, 1e-9 * std::fabs(cs.thy));
                EXPECT_NEAR(strip.at(n, THY), cs.thy, 1e-9 * std::fabs(cs.thy));
            }
            EXPECT_NEAR(S[0][0], cs.mxCentre, 1e-9 * std::fabs(cs.mxCentre));
        }
        for (int pt = 0; pt < 5; ++pt) {
            EXPECT_NEAR(S[pt][3], cs.qx, 1e-9) << "point " << pt;
            EXPECT_NEAR(S[pt][4], 0.0, 1e-9) << "point " << pt;
        }
    }
}

// Simply supported thin square plate under uniform load, 8 x 8 elements: the series solution gives
// w = 0.00406235 q a^4 / D at the centre.
TEST(Shell4Bending, SimplySupportedSquarePlate)
{
    const double a = 10.0, q = 0.01;
    // The side is 100 times the thickness, so shear deformation is negligible and MITC4 can be
    // held to the same thin-plate series.
    const Plate p = plate(0.1, 0.3);
    const int n = 8, side = n + 1;
    const double h = a / n;
    const kyPoint square[4] = {{0.0, 0.0, 0.0}, {h, 0.0, 0.0}, {h, h, 0.0}, {0.0, h, 0.0}};
    enum { W = 0, THX = 1, THY = 2 };

    for (const Element el : {Element::Kirchhoff, Element::Mitc4}) {
        SCOPED_TRACE(el == Element::Kirchhoff ? "thin-plate rectangle" : "MITC4");
        double K[12][12];
        // All 64 elements are equal squares, so one matrix serves them all, computed with corner 1
        // at the origin as the thin-plate element needs.
        stiffness(K, el, p, square);
        DensePatch model(3, side * side);
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int n1 = j * side + i;
                // Counterclockwise from the lower left: the first element has nodes 0, 1, 10, 9.
                const int nodes[4] = {n1, n1 + 1, n1 + side + 1, n1 + side};
                model.add(&K[0][0], nodes);
                // Each corner takes a quarter of the element's load, 0.0039, and the shares must
                // add up: an inside node gathers four of them, and the whole plate q a^2 = 1.
                for (const int node : nodes)
                    model.load(node, W) += q * h * h / 4;
            }
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i) {
                const int node = j * side + i;
                // On these edges w is zero all along y, so dw/dy is zero too, while the rotation
                // across the edge stays free. The other pair holds thy for the same reason, and
                // the plate's corners get both.
                if (i == 0 || i == n) {
                    model.fix(node, W);
                    model.fix(node, THX); // the slope along the edge
                }
                if (j == 0 || j == n) {
                    model.fix(node, W);
                    model.fix(node, THY);
                }
            }
        model.solve();
        const double expected = 0.00406235 * q * a * a * a * a / p.Db[0];
        // The expected value is about 4.44. The limit of 1 percent leaves room for the error of
        // the mesh, unlike the exact checks above. Node 40 is the centre, which exists because n
        // is even.
        EXPECT_NEAR(model.at((n / 2) * side + n / 2, W), expected, 0.01 * expected);
    }
}

// A constant transverse shear (w linear, no rotation) is held exactly by MITC4 in any quadrilateral and any
// orientation in its plane, and the stiffness does not change when the element is turned.
TEST(Shell4Bending, Mitc4ConstantShearInAnyOrientation)
{
    const Plate p = plate(0.2, 0.3);
    double K0[12][12];
    MIT4BendingStiffness(K0, p.Db, p.k, kTrapezoid);
    // Turning mixes thx and thy and so changes the matrix entries, but that change is orthogonal
    // and keeps the eigenvalues, which is why these are compared.
    const auto lambda0 = symmetric_eigenvalues(K0);
    const double gx = 2e-3, gy = -1e-3;

    // The first side points into each of the four quadrants in turn, so an angle or a sign that is
    // right in one quadrant alone would fail in another.
    for (const double degrees : {0.0, 30.0, 100.0, 150.0, 200.0, 300.0}) {
        SCOPED_TRACE(testing::Message() << "turned " << degrees << " degrees");
        kyPoint c[4];
        for (int i = 0; i < 4; ++i)
            c[i] = rotated(kTrapezoid[i], degrees * pi / 180);

        double K[12][12];
        MIT4BendingStiffness(K, p.Db, p.k, c);
        const auto lambda = symmetric_eigenvalues(K);
        for (std::size_t i = 0; i < lambda.size(); ++i)
            EXPECT_NEAR(lambda[i], lambda0[i], 1e-10 * lambda0.back()) << "eigenvalue " << i;

        double d[12];
        for (int i = 0; i < 4; ++i) {
            // The slopes gx and gy stay in the fixed axes while the element turns, so the expected
            // shears are the same at every angle.
            d[3 * i] = gx * c[i].x + gy * c[i].y;
            d[3 * i + 1] = d[3 * i + 2] = 0.0;
        }
        double S[5][5];
        MIT4BendingStresses(S, d, c, p.Db, p.k);
        for (int pt = 0; pt < 5; ++pt) {
            // With all rotations zero there is no curvature, whatever w does.
            for (int i = 0; i < 3; ++i)
                EXPECT_NEAR(S[pt][i], 0.0, 1e-14) << "point " << pt << ", moment " << i;
            // With k = 64.1 the shears are about -0.128 along x and 0.064 along y, opposite in
            // sign to the slopes, as the sign of the moments requires.
            EXPECT_NEAR(S[pt][3], -p.k * gx, 1e-12) << "point " << pt;
            EXPECT_NEAR(S[pt][4], -p.k * gy, 1e-12) << "point " << pt;
        }
    }
}
