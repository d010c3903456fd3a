/*
 * Checks the equivalent end forces that a member with loads along its span hands to its two nodes,
 * against closed forms and statics. Small builders make line and point loads; fem_of passes them
 * with two release strings through FEM_LINE and then FEM_POINT into one zeroed array of 12 terms,
 * and the tests compare that array. The terms carry the sign of the load, so an upward load gives
 * positive shears, not the opposite reactions. Thermal load goes to FEM_THERMAL directly, without
 * fem_of.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "fem/elements/MemberFixedEndForces.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// Span of the members loaded through fem_of; the closed forms below use it too, so changing it
// moves both sides of each comparison.
constexpr double L = 12.0;
// Places in the 12-term array: six for end i, then the same six for end j. The release strings
// follow the same order within an end, so "000001" frees Mz and "000100" frees the torque T.
enum { Ni = 0, Vyi = 1, Vzi = 2, Ti = 3, Myi = 4, Mzi = 5, Nj = 6, Vyj = 7, Vzj = 8, Tj = 9, Myj = 10, Mzj = 11 };

// Distance type 0 reads x1 and x2 as fractions of the span, 1 as lengths. The default is 0 here
// but 1 in point(), so a bare line(1, 0, 1, w, w) covers the whole member.
kyLnLoad line(int direction, double x1, double x2, double w1, double w2, int distanceType = 0)
{
    kyLnLoad l(1);
    l.direction = direction;
    l.distance_type = distanceType;
    l.distance1 = x1;
    l.distance2 = x2;
    l.value1 = w1;
    l.value2 = w2;
    return l;
}

// The directions used in this file are 0 axial, 1 along y, 2 along z, 3 torque and 5 moment about
// z. The distance is a length unless type 0 is passed.
kyPtLoad point(int direction, double a, double value, int distanceType = 1)
{
    kyPtLoad p(1);
    p.direction = direction;
    p.distance_type = distanceType;
    p.distance = a;
    p.value = value;
    return p;
}

// Both routines run even when one list is empty, so an empty list must leave alone what the other
// has written. In a release string '1' frees that component and '0' holds it.
std::vector<double> fem_of(const std::vector<kyLnLoad>& lines, const std::vector<kyPtLoad>& points,
                           const std::string& r1 = "000000", const std::string& r2 = "000000")
{
    std::vector<double> f(12, 0.0);
    FEM_LINE(lines.cbegin(), lines.cend(), L, r1, r2, f.data());
    FEM_POINT(points.cbegin(), points.cend(), L, r1, r2, f.data());
    return f;
}

// The tolerance is absolute near zero and relative for large terms: an expected 0 allows 1e-10, an
// expected 30 allows 3.1e-9.
void expect_terms(const std::vector<double>& f, const double (&expected)[12])
{
    for (int i = 0; i < 12; ++i)
        EXPECT_NEAR(f[i], expected[i], 1e-10 * (1.0 + std::fabs(expected[i]))) << "term " << i;
}

// Integrals of the fixed-fixed influence lines over a uniform load from a to b (Euler-Bernoulli tables).
double fixed_Mi(double w, double a, double b)
{
    // Antiderivative of x (L - x)^2, the influence line of the moment at i times L^2. Over the
    // full span it gives L^4 / 12, hence w L^2 / 12, which is 30 for w = 2.5.
    auto F = [](double x) { return L * L * x * x / 2 - 2 * L * x * x * x / 3 + x * x * x * x / 4; };
    return w * (F(b) - F(a)) / (L * L);
}
double fixed_Mj(double w, double a, double b)
{
    // Antiderivative of x^2 (L - x), the same for end j. The moment there turns the other way,
    // hence the minus sign in the result.
    auto F = [](double x) { return L * x * x * x / 3 - x * x * x * x / 4; };
    return -w * (F(b) - F(a)) / (L * L);
}

TEST(MemberFixedEndForces, TransverseLoadsMatchClosedForms)
{
    const double w = 2.5;
    const double P = 7.0;
    const double a = 4.0;
    const double b = L - a;
    // Partial uniform load from 3 to 8: shears from statics of the closed-form end moments.
    const double pa = 3.0, pb = 8.0;
    // With w = 2.5 these come to about 18.82 and -16.25; the larger one is at i because the load's
    // centre, 5.5, lies nearer to that end.
    const double pMi = fixed_Mi(w, pa, pb), pMj = fixed_Mj(w, pa, pb);
    // Moments about i: Mi + Mj + Rj L equals the integral of w x. Here (68.75 - 2.56) / 12 gives
    // Rj of about 5.52, which leaves 6.98 of the total 12.5 for i.
    const double pRj = (w * (pb * pb - pa * pa) / 2 - pMi - pMj) / L;
    const double pRi = w * (pb - pa) - pRj;
    struct Case {
        const char* name;
        std::vector<kyLnLoad> lines;
        std::vector<kyPtLoad> points;
        std::string r1, r2;
        double expected[12];
    };
    // Loads along z repeat the y results with the end moments reversed, since a positive force
    // along z turns negatively about y. The trapezoidal row adds a uniform load of 1 to a triangle
    // rising to 2: shears 6 + 3.6 and 6 + 8.4, together 24, the mean 2 times the span.
    const Case cases[] = {
        {"uniform, fixed",
         {line(1, 0, 1, w, w)},
         {},
         "000000",
         "000000",
         {0, w * L / 2, 0, 0, 0, w * L * L / 12, 0, w * L / 2, 0, 0, 0, -w * L * L / 12}},
        {"uniform, end i pinned",
         {line(1, 0, 1, w, w)},
         {},
         "000001",
         "000000",
         {0, 3 * w * L / 8, 0, 0, 0, 0, 0, 5 * w * L / 8, 0, 0, 0, -w * L * L / 8}},
        {"uniform, both pinned",
         {line(1, 0, 1, w, w)},
         {},
         "000001",
         "000001",
         {0, w * L / 2, 0, 0, 0, 0, 0, w * L / 2, 0, 0, 0, 0}},
        {"triangular rising to j",
         {line(1, 0, 1, 0, w)},
         {},
         "000000",
         "000000",
         {0, 3 * w * L / 20, 0, 0, 0, w * L * L / 30, 0, 7 * w * L / 20, 0, 0, 0, -w * L * L / 20}},
        {"trapezoidal 1 to 3",
         {line(1, 0, 1, 1.0, 3.0)},
         {},
         "000000",
         "000000",
         {0, L / 2 + 2 * 3 * L / 20, 0, 0, 0, L * L / 12 + 2 * L * L / 30, 0, L / 2 + 2 * 7 * L / 20, 0, 0, 0,
          -L * L / 12 - 2 * L * L / 20}},
        {"partial uniform, absolute",
         {line(1, pa, pb, w, w, 1)},
         {},
         "000000",
         "000000",
         {0, pRi, 0, 0, 0, pMi, 0, pRj, 0, 0, 0, pMj}},
        {"uniform along z",
         {line(2, 0, 1, w, w)},
         {},
         "000000",
         "000000",
         {0, 0, w * L / 2, 0, -w * L * L / 12, 0, 0, 0, w * L / 2, 0, w * L * L / 12, 0}},
        {"point at a",
         {},
         {point(1, a, P)},
         "000000",
         "000000",
         {0, P * b * b * (L + 2 * a) / (L * L * L), 0, 0, 0, P * a * b * b / (L * L), 0,
          P * a * a * (L + 2 * b) / (L * L * L), 0, 0, 0, -P * a * a * b / (L * L)}},
        {"point at mid-span along z, relative",
         {},
         {point(2, 0.5, P, 0)},
         "000000",
         "000000",
         {0, 0, P / 2, 0, -P * L / 8, 0, 0, 0, P / 2, 0, P * L / 8, 0}},
        {"point at end i", {}, {point(1, 0.0, P)}, "000000", "000000", {0, P, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Propped cantilever, pinned at j: Mi = P a b (L + b) / (2 L^2).
        {"point, end j pinned",
         {},
         {point(1, a, P)},
         "000000",
         "000001",
         {0, P * b * (3 * L * L - b * b) / (2 * L * L * L), 0, 0, 0, P * a * b * (L + b) / (2 * L * L), 0,
          P * a * a * (3 * L - a) / (2 * L * L * L), 0, 0, 0, 0}},
        // A couple at mid-span of a fixed beam: end moments M/4 against it, shears 3M/(2L).
        {"moment at mid-span",
         {},
         {point(5, L / 2, P)},
         "000000",
         "000000",
         {0, -1.5 * P / L, 0, 0, 0, -P / 4, 0, 1.5 * P / L, 0, 0, 0, -P / 4}},
        {"uniform moment, both pinned",
         {line(5, 0, 1, w, w)},
         {},
         "000001",
         "000001",
         {0, -w, 0, 0, 0, 0, 0, w, 0, 0, 0, 0}},
        {"axial point, fixed",
         {},
         {point(0, a, P)},
         "000000",
         "000000",
         {P * b / L, 0, 0, 0, 0, 0, P * a / L, 0, 0, 0, 0, 0}},
        {"torque, end i released", {}, {point(3, a, P)}, "000100", "000000", {0, 0, 0, 0, 0, 0, 0, 0, 0, P, 0, 0}},
        {"uniform axial",
         {line(0, 0, 1, w, w)},
         {},
         "000000",
         "000000",
         {w * L / 2, 0, 0, 0, 0, 0, w * L / 2, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_terms(fem_of(c.lines, c.points, c.r1, c.r2), c.expected);
    }
}

TEST(MemberFixedEndForces, EveryEndConditionKeepsEquilibrium)
{
    // Forces sum to the resultant and moments about end i to the load's moment, whatever the releases.
    const double w1 = 1.5, w2 = -4.0, x1 = 2.0, x2 = 9.0;
    // Mean intensity times loaded length: -1.25 * 7 = -8.75. The load changes sign within its
    // length, so its resultant alone says little about its moment.
    const double total = (w1 + w2) / 2 * (x2 - x1);
    const double c1 = (w2 - w1) / (x2 - x1);
    // Antiderivative of x w(x), where w(x) = w1 + c1 (x - x1). Between 2 and 9 it gives about
    // -70.58.
    auto moment = [&](double x) { return (w1 - c1 * x1) * x * x / 2 + c1 * x * x * x / 3; };
    const double arm = moment(x2) - moment(x1);
    for (const char* r1 : {"000000", "000001", "000010", "000011"})
        for (const char* r2 : {"000000", "000001", "000010", "000011"}) {
            SCOPED_TRACE(std::string(r1) + " " + r2);
            const auto fy = fem_of({line(1, x1, x2, w1, w2, 1)}, {}, r1, r2);
            EXPECT_NEAR(fy[Vyi] + fy[Vyj], total, 1e-10);
            EXPECT_NEAR(fy[Mzi] + fy[Mzj] + fy[Vyj] * L, arm, 1e-9);
            if (r1[5] == '1') {
                // A released moment has to be exactly zero, not merely small, hence no tolerance.
                EXPECT_EQ(fy[Mzi], 0.0);
            }
            if (r2[5] == '1') {
                EXPECT_EQ(fy[Mzj], 0.0);
            }
            const auto fz = fem_of({line(2, x1, x2, w1, w2, 1)}, {}, r1, r2);
            EXPECT_NEAR(fz[Vzi] + fz[Vzj], total, 1e-10);
            // Along z the moment terms have the opposite sense to those about z, so both the
            // shear's lever term and the expected moment change sign.
            EXPECT_NEAR(fz[Myi] + fz[Myj] - fz[Vzj] * L, -arm, 1e-9);
        }
}

TEST(MemberFixedEndForces, RelativeAndAbsoluteDistances)
{
    // The same numbers load the whole span as fractions and only the first unit of length as lengths.
    const auto relative = fem_of({line(1, 0, 1, 1.0, 1.0, 0)}, {});
    // An intensity of 1 over the full 12 units sums to 12; read as lengths, the same call below
    // sums to 1.
    EXPECT_NEAR(relative[Vyi] + relative[Vyj], L, 1e-12);
    const auto absolute = fem_of({line(1, 0, 1, 1.0, 1.0, 1)}, {});
    EXPECT_NEAR(absolute[Vyi] + absolute[Vyj], 1.0, 1e-12);
    EXPECT_NEAR(absolute[Mzi], fixed_Mi(1.0, 0, 1), 1e-12);
}

TEST(MemberFixedEndForces, UnstableAndOutOfSpanLoadsThrow)
{
    // Freeing the same axial or torsional component at both ends leaves nothing to carry the load,
    // so point and line loads must both be refused with this text.
    const char* unstable = "unstable axial or torsional direction";
    EXPECT_EQ(thrown_by([] { fem_of({}, {point(3, 4.0, 1.0)}, "000100", "000100"); }), unstable);
    EXPECT_EQ(thrown_by([] { fem_of({}, {point(0, 4.0, 1.0)}, "100000", "100000"); }), unstable);
    EXPECT_EQ(thrown_by([] { fem_of({line(0, 0, 1, 1, 1)}, {}, "100000", "100000"); }), unstable);
    EXPECT_EQ(thrown_by([] { fem_of({line(3, 0, 1, 1, 1)}, {}, "000100", "000100"); }), unstable);
    // A position beyond the member would be extrapolated through the span formulas.
    EXPECT_NE(thrown_by([] { fem_of({}, {point(1, L + 1.0, 1.0)}); }), "");
    // As a fraction, 1.5 lies beyond the end at 1, so the range check must follow the distance
    // type and not compare with the length alone.
    EXPECT_NE(thrown_by([] { fem_of({line(1, 0, 1.5, 1, 1, 0)}, {}); }), "");
    // The position is the one refused above; with no value it must not stop the run.
    EXPECT_EQ(thrown_by([] { fem_of({}, {point(1, L + 1.0, 0.0)}); }), ""); // a zero load is skipped
}

TEST(MemberFixedEndForces, ThermalLoadIsTheRestrainedAxialForce)
{
    kyMat mat(1);
    mat.E = 29000.0;
    mat.Alpha = 6.5e-6;
    const std::vector<kyThermalLoad> loads = {kyThermalLoad(1), kyThermalLoad(1)};
    // The second load keeps its constructed temperature and must add nothing, so the expected
    // force comes from the first alone.
    std::vector<kyThermalLoad> heated = loads;
    heated[0].temperature = 50.0;
    double f[12] = {};
    FEM_THERMAL(heated.cbegin(), heated.cend(), 10.0, mat, f);
    // Area times E times Alpha times temperature: 10 * 0.1885 * 50 = 94.25. The member's length
    // plays no part in it.
    const double m = 10.0 * 29000.0 * 6.5e-6 * 50.0;
    // Heating pushes the two ends apart, so the force is negative at i and positive at j.
    EXPECT_DOUBLE_EQ(f[Ni], -m);
    EXPECT_DOUBLE_EQ(f[Nj], m);
    for (int i : {1, 2, 3, 4, 5, 7, 8, 9, 10, 11})
        EXPECT_EQ(f[i], 0.0);
}

} // namespace
