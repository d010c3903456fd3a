#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "fem/elements/MemberDiagram.h"
#include "fem/model/CkyStruct.h"
#include "testsupport/kyModelFixtures.h"

namespace {

constexpr double L = 240.0;
constexpr double EI = 29000.0 * 510.0;

kyPtLoad pt(int direction, double value, double distance, int distanceType = 1, int number = 1)
{
    kyPtLoad p(number);
    p.direction = direction;
    p.value = value;
    p.distance = distance;
    p.distance_type = distanceType;
    return p;
}

kyLnLoad ln(int direction, double x1, double x2, double w1, double w2, int distanceType = 1)
{
    kyLnLoad q(1);
    q.direction = direction;
    q.distance1 = x1;
    q.distance2 = x2;
    q.value1 = w1;
    q.value2 = w2;
    q.distance_type = distanceType;
    return q;
}

// End moments and the axial force of end j enter the diagram as point loads at relative distances 0 and 1.
std::vector<kyPtLoad> end_moments(double MzI, double MzJ)
{
    return {pt(5, MzI, 0.0, 0), pt(5, MzJ, 1.0, 0)};
}

const kyVMD& station_at(const std::vector<kyVMD>& diagram, double s)
{
    for (const kyVMD& v : diagram)
        if (std::fabs(v.position * L - s) < 1e-9 * L)
            return v;
    ADD_FAILURE() << "no station at " << s;
    return diagram.front();
}

std::vector<double> stations_of(std::span<const kyPtLoad> p, std::span<const kyLnLoad> q, int n)
{
    std::vector<double> s;
    BREAK_POINTS(s, p, q, L, n, nullptr);
    return s;
}

TEST(BREAK_POINTS, SegmentsAndLoadPositions)
{
    const double e = L * 1e-6;
    std::vector<double> quarters = {0.0, L / 4, L / 2, 3 * L / 4, L};
    std::vector<double> midLoad = {0.0, L / 4, L / 2, L / 2 + e, 3 * L / 4, L};
    std::vector<double> startEnd = {0.0, e, L / 4, L / 2, 3 * L / 4, L - e, L};
    std::vector<double> partial = {0.0, 30.0, L / 4, 75.0, L / 2, 3 * L / 4, L};

    struct Case {
        const char* name;
        std::vector<kyPtLoad> p;
        std::vector<kyLnLoad> q;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"no loads", {}, {}, quarters},
        {"force at mid-span", {pt(1, 5.0, 0.5, 0)}, {}, midLoad},
        {"end forces of a member", {pt(5, 5.0, 0.0, 0), pt(5, 5.0, 1.0, 0)}, {}, startEnd},
        {"loads of record 0 at the ends", {pt(5, 5.0, 0.0, 0, 0), pt(5, 5.0, 1.0, 0, 0)}, {}, quarters},
        {"uniform load over the span", {}, {ln(1, 0.0, 1.0, 1.0, 1.0, 0)}, quarters},
        {"partial line load", {}, {ln(1, 30.0, 120.0, 1.0, 2.0)}, partial},
        {"loads beyond the member add nothing", {pt(1, 5.0, 1.5, 0)}, {ln(1, -10.0, L + 10.0, 1.0, 1.0)}, quarters},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<double> s = stations_of(c.p, c.q, 4);
        ASSERT_EQ(s.size(), c.expected.size());
        for (size_t i = 0; i < s.size(); ++i)
            EXPECT_NEAR(s[i], c.expected[i], 1e-9 * L) << i;
    }

    const std::vector<double> twenty = stations_of({}, {}, 20);
    ASSERT_EQ(twenty.size(), 21u);
    for (int i = 0; i <= 20; ++i)
        EXPECT_NEAR(twenty[i], L * i / 20, 1e-9 * L);
}

TEST(BREAK_POINTS, DiagramAddsMomentZeroAndPeak)
{
    // M3 = w s (L - s) / 2 - w L^2 / 12 (fixed ends): zero at s = L (1 -+ 1/sqrt 3) / 2, peak at mid-span.
    const double w = 0.1;
    std::vector<kyVMD> diagram;
    for (int i = 0; i <= 8; ++i) {
        kyVMD v;
        v.position = i / 8.0;
        const double s = L * v.position;
        v.Mz = w * s * (L - s) / 2 - w * L * L / 12;
        v.Fy = w * (L / 2 - s);
        diagram.push_back(v);
    }
    std::vector<double> s;
    BREAK_POINTS(s, {}, {}, L, 3, &diagram); // thirds: mid-span comes from the peak only
    auto has = [&](double x, double tol) {
        for (double v : s)
            if (std::fabs(v - x) <= tol)
                return true;
        return false;
    };
    // The crossing is interpolated linearly between the two stations around it.
    const double zero = L * (1 - 1 / std::sqrt(3.0)) / 2;
    EXPECT_TRUE(has(zero, L / 8 * 0.1));
    EXPECT_TRUE(has(L - zero, L / 8 * 0.1));
    EXPECT_TRUE(has(L / 2, 1e-9));
    for (size_t i = 1; i < s.size(); ++i)
        EXPECT_LT(s[i - 1], s[i]);
}

// A column bent about its local y only, as a solver leaves it: its major moment and shear are round-off of either
// sign. Their sign changes add no station; a small but real crossing still does.
TEST(BREAK_POINTS, RoundOffAddsNoCrossing)
{
    struct Case {
        const char* name;
        double Mz0, Mz1, Fy; // major moment at the ends (linear between) and major shear
        bool crossing;
    };
    const Case cases[] = {
        {"round-off moment crossing zero", 2.27e-13, -6.54e-13, -7.3e-14, false},
        {"round-off shear crossing zero", 0.0, 0.0, 0.0, false},
        {"small real moment crossing zero", 1e-3, -2e-3, -1.25e-5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<kyVMD> diagram;
        for (int i = 0; i <= 40; ++i) {
            kyVMD v;
            v.position = i / 40.0;
            v.Fx = -82.4 + 1.5 * v.position;
            v.Fz = 2.2;
            v.My = -8.73 + 26.6 * v.position;
            v.Mz = c.Mz0 + (c.Mz1 - c.Mz0) * v.position;
            // Shear of alternating round-off sign where the case has none of its own.
            v.Fy = c.Fy != 0.0 ? c.Fy : (i % 2 ? 3e-14 : -3e-14);
            if (c.Fy == 0.0)
                v.Mz = 4.0;
            v.Dz = -0.015 * std::sin(M_PI * v.position);
            diagram.push_back(v);
        }
        std::vector<double> s;
        BREAK_POINTS(s, {}, {}, L, 20, &diagram);
        std::vector<double> expected;
        for (int i = 0; i <= 20; ++i)
            expected.push_back(L * i / 20);
        if (c.crossing) {
            expected.push_back(L * c.Mz0 / (c.Mz0 - c.Mz1));
            std::sort(expected.begin(), expected.end());
        }
        EXPECT_EQ(s.size(), expected.size());
        for (std::size_t i = 0; i < std::min(s.size(), expected.size()); ++i)
            EXPECT_NEAR(s[i], expected[i], 1e-9 * L) << i;
    }
}

// A linearly varying force q along +y from x1 to x2 on a simply supported member. With M'' = q and EI D'' = M
// (M = D'' = 0 at both ends), EI D = Q(s) + c3 s^3 / 6 + c1 s, where Q, the fourfold integral of q from 0, is
// f(s - x1) - g(s - x2): f(u) = w1 u^4 / 24 + k u^5 / 120 for the load carried on past x2, g(u) = w2 u^4 / 24 +
// k u^5 / 120 for that extension, k = (w2 - w1) / (x2 - x1).
struct PinnedTrapezoid {
    double x1, x2, w1, w2;
    double k() const { return (w2 - w1) / (x2 - x1); }
    // The n-th derivative of Q (n = 0, 2, 3).
    double Q(double s, int n) const
    {
        auto part = [&](double w, double u) {
            if (u <= 0.0)
                return 0.0;
            if (n == 0)
                return w * std::pow(u, 4) / 24 + k() * std::pow(u, 5) / 120;
            if (n == 2)
                return w * u * u / 2 + k() * std::pow(u, 3) / 6;
            return w * u + k() * u * u / 2;
        };
        return part(w1, s - x1) - part(w2, s - x2);
    }
    double c3() const { return -Q(L, 2) / L; }
    double c1() const { return -(Q(L, 0) + c3() * L * L * L / 6) / L; }
    double M(double s) const { return Q(s, 2) + c3() * s; }
    double V(double s) const { return Q(s, 3) + c3(); }
    double D(double s) const { return (Q(s, 0) + c3() * s * s * s / 6 + c1() * s) / EI; }
};

// Closed forms of a single member; the diagram is built as the result recovery builds it: VMD for 40
// segments, then deflection.
struct BeamCase {
    const char* name;
    std::vector<kyPtLoad> p;
    std::vector<kyLnLoad> q;
    int type;
    std::function<double(double)> M3; // of s
    std::function<double(double)> V2;
    std::function<double(double)> D2;
};

TEST(VMD, ClosedFormBeams)
{
    const double w = 0.05; // per unit length, downward (-y)
    const double P = 12.0; // downward
    const double C = 400.0, mu = 3.0, x1 = 70.0, x2 = 150.0;
    auto cube = [](double u) { return u > 0.0 ? u * u * u : 0.0; };
    const double a = 90.0, b = L - a;
    std::vector<kyPtLoad> fixedEnds = end_moments(-(w * L * L / 12), w * L * L / 12);
    const PinnedTrapezoid trapezoid{50.0, 185.0, -0.02, -0.09};
    const BeamCase cases[] = {
        {"simply supported, uniform load",
         {},
         {ln(1, 0.0, 1.0, -w, -w, 0)},
         0,
         [&](double s) { return w * s * (L - s) / 2; },
         [&](double s) { return w * (L / 2 - s); },
         [&](double s) { return -w * s * (L * L * L - 2 * L * s * s + s * s * s) / (24 * EI); }},
        // P a^2 b^2 / (3 EI L) under the load.
        {"simply supported, force at a",
         {pt(1, -P, a)},
         {},
         0,
         [&](double s) { return s <= a ? P * b * s / L : P * a * (L - s) / L; },
         // The station at the load shows the shear before it, the one just past it the shear after it.
         [&](double s) { return s <= a + 1e-7 * L ? P * b / L : -P * a / L; },
         [&](double s) {
             const double t = s <= a ? s : L - s, c = s <= a ? b : a;
             return -P * c * t * (L * L - c * c - t * t) / (6 * EI * L);
         }},
        // M jumps by C at a; EI D = C s^3 / (6 L) - C (s - a)^2 / 2 past a + C (3 b^2 - L^2) s / (6 L).
        {"simply supported, couple at a",
         {pt(5, C, a)},
         {},
         0,
         [&](double s) { return s <= a ? C * s / L : C * (s - L) / L; },
         [&](double) { return C / L; },
         [&](double s) {
             const double past = s > a ? C * (s - a) * (s - a) / 2 : 0.0;
             return (C * s * s * s / (6 * L) - past + C * (3 * b * b - L * L) * s / (6 * L)) / EI;
         }},
        // A distributed couple mu about z on [x1, x2]: M = mu D s / L - mu (s - x1) clipped to D, D = x2 - x1.
        {"simply supported, partial distributed couple",
         {},
         {ln(5, x1, x2, mu, mu)},
         0,
         [&](double s) { return mu * (x2 - x1) * s / L - mu * std::clamp(s - x1, 0.0, x2 - x1); },
         [&](double) { return mu * (x2 - x1) / L; },
         [&](double s) {
             auto F = [&](double t) { return (cube(t - x1) - cube(t - x2)) / 6; };
             const double c1 = -(mu * (x2 - x1) * L * L / 6 - mu * F(L)) / L;
             return (mu * (x2 - x1) * s * s * s / (6 * L) - mu * F(s) + c1 * s) / EI;
         }},
        {"simply supported, partial trapezoid",
         {},
         {ln(1, trapezoid.x1, trapezoid.x2, trapezoid.w1, trapezoid.w2)},
         0,
         [&](double s) { return trapezoid.M(s); },
         [&](double s) { return trapezoid.V(s); },
         [&](double s) { return trapezoid.D(s); }},
        // Fixed at end i, P along +y at the tip: end moment Mz(i) = -P L acting on the member. P L^3 / (3 EI).
        {"cantilever, tip load",
         end_moments(-P * L, 0.0),
         {},
         2,
         [&](double s) { return P * (L - s); },
         [&](double) { return -P; },
         [&](double s) { return P * s * s * (3 * L - s) / (6 * EI); }},
        // Fixed at end j, P along +y at end i: Mz(j) = +P L.
        {"cantilever fixed at end j",
         end_moments(0.0, P * L),
         {},
         1,
         [&](double s) { return P * s; },
         [&](double) { return P; },
         [&](double s) { return P * (L - s) * (L - s) * (2 * L + s) / (6 * EI); }},
        // Both ends fixed, uniform load w along +y: end moments -wL^2/12 at i and +wL^2/12 at j. w L^4 / (384 EI).
        {"fixed ends, uniform load",
         fixedEnds,
         {ln(1, 0.0, L, w, w)},
         0,
         [&](double s) { return w * L * L / 12 - w * s * (L - s) / 2; },
         [&](double s) { return -w * (L / 2 - s); },
         [&](double s) { return w * s * s * (L - s) * (L - s) / (24 * EI); }},
    };
    for (const BeamCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<kyVMD> diagram;
        VMD(diagram, c.p, c.q, L, 40);
        deflection(diagram, L, EI, EI, 0.0, 0.0, c.type);
        ASSERT_GE(diagram.size(), 41u);
        double peak = 0.0;
        for (const kyVMD& v : diagram)
            peak = std::max(peak, std::fabs(c.D2(v.position * L)));
        for (const kyVMD& v : diagram) {
            const double s = v.position * L;
            EXPECT_NEAR(v.Mz, c.M3(s), 1e-9 * P * L) << "s = " << s;
            EXPECT_NEAR(v.Fy, c.V2(s), 1e-9 * P) << "s = " << s;
            EXPECT_NEAR(v.Dy, c.D2(s), 1e-6 * peak) << "s = " << s;
            EXPECT_EQ(v.Dz, 0.0);
        }
    }
}

TEST(VMD, PointLoadPeakSitsOnAStation)
{
    // a = 100 is not a multiple of L / 20; the diagram still reports P a b / L there.
    const double P = 10.0, a = 100.0;
    std::vector<kyVMD> diagram;
    const std::vector<kyPtLoad> p = {pt(1, -P, a)};
    VMD(diagram, p, {}, L, 20);
    double peak = 0.0, where = -1.0;
    for (const kyVMD& v : diagram)
        if (v.Mz > peak) {
            peak = v.Mz;
            where = v.position * L;
        }
    EXPECT_NEAR(peak, P * a * (L - a) / L, 1e-9 * P * L);
    EXPECT_NEAR(where, a, 1e-9);
    // Shear on either side of the load.
    EXPECT_NEAR(station_at(diagram, a).Fy, P * (L - a) / L, 1e-9);
    EXPECT_NEAR(station_at(diagram, a + L * 1e-6).Fy, -P * a / L, 1e-9);
}

TEST(deflection, ShearDeformationAddsMomentOverShearStiffness)
{
    // Simply supported: the shear strain V / GA integrates to M / GA, so shear adds -M / GA at every station
    // (w L^2 / (8 GA) at mid-span under a uniform load).
    const double w = 0.05, GA = 11200.0 * 5.0;
    const PinnedTrapezoid trapezoid{50.0, 185.0, -0.02, -0.09};
    struct Case {
        const char* name;
        kyLnLoad q;
        std::function<double(double)> M3;
    };
    const Case cases[] = {
        {"uniform", ln(1, 0.0, 1.0, -w, -w, 0), [&](double s) { return w * s * (L - s) / 2; }},
        {"partial trapezoid", ln(1, trapezoid.x1, trapezoid.x2, trapezoid.w1, trapezoid.w2),
         [&](double s) { return trapezoid.M(s); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<kyVMD> bending, both;
        const std::vector<kyLnLoad> q = {c.q};
        VMD(bending, {}, q, L, 40);
        both = bending;
        deflection(bending, L, EI, EI, 0.0, 0.0, 0);
        deflection(both, L, EI, EI, GA, GA, 0);
        const double scale = std::fabs(c.M3(L / 2)) / GA;
        for (size_t i = 0; i < both.size(); ++i) {
            const double s = both[i].position * L;
            EXPECT_NEAR(both[i].Dy - bending[i].Dy, -c.M3(s) / GA, 1e-6 * scale) << "s = " << s;
        }
        EXPECT_EQ(both.front().Dy, 0.0);
        EXPECT_NEAR(both.back().Dy, 0.0, 1e-12 * scale);
    }
}

TEST(deflection, LoadsAlongZBendAboutY)
{
    // Same beam bent about local y: D3 from M2 and c = EIy; b plays no part.
    const double w = 0.05, EIy = EI / 4;
    std::vector<kyVMD> diagram;
    const std::vector<kyLnLoad> q = {ln(2, 0.0, 1.0, -w, -w, 0)};
    VMD(diagram, {}, q, L, 40);
    deflection(diagram, L, EI, EIy, 0.0, 0.0, 0);
    const kyVMD& mid = station_at(diagram, L / 2);
    EXPECT_NEAR(mid.My, w * L * L / 8, 1e-9);
    const double delta = 5 * w * std::pow(L, 4) / (384 * EIy);
    EXPECT_NEAR(mid.Dz, -delta, 1e-6 * delta);
    EXPECT_EQ(mid.Dy, 0.0);
}

// Free-body references of a member simply supported for bending and held at end i axially and in torsion,
// integrated numerically (Simpson on pieces split at x1, x2 and s, exact for these polynomials).
double integrate(const std::function<double(double)>& f, double a, double b)
{
    if (b <= a)
        return 0.0;
    const int n = 64;
    const double h = (b - a) / n;
    double sum = f(a) + f(b);
    for (int i = 1; i < n; ++i)
        sum += f(a + i * h) * (i % 2 ? 4 : 2);
    return sum * h / 3;
}

struct Reference {
    double V, M;
};

// A transverse load q(t): reaction at i along the load's axis R = -int q (L - t) / L; V = R + int_0^s q,
// M = R s + int_0^s q (s - t).
Reference transverse_reference(const kyLnLoad& q, double s)
{
    const double x1 = q.distance1, x2 = q.distance2;
    auto w = [&](double t) { return q.value1 + (q.value2 - q.value1) * (t - x1) / (x2 - x1); };
    const double R = -integrate([&](double t) { return w(t) * (L - t) / L; }, x1, x2);
    const double upTo = std::min(s, x2);
    return {R + integrate(w, x1, upTo), R * s + integrate([&](double t) { return w(t) * (s - t); }, x1, upTo)};
}

// A distributed moment m(t) about z: R = int m / L; V = R, M = R s - int_0^s m.
Reference moment_reference(const kyLnLoad& q, double s)
{
    const double x1 = q.distance1, x2 = q.distance2;
    auto m = [&](double t) { return q.value1 + (q.value2 - q.value1) * (t - x1) / (x2 - x1); };
    const double R = integrate(m, x1, x2) / L;
    return {R, R * s - integrate(m, x1, std::min(s, x2))};
}

// An axial load or torque: what lies beyond s.
double axial_reference(const kyLnLoad& q, double s)
{
    const double x1 = q.distance1, x2 = q.distance2;
    auto w = [&](double t) { return q.value1 + (q.value2 - q.value1) * (t - x1) / (x2 - x1); };
    return integrate(w, std::max(s, x1), x2);
}

TEST(VMD, LineLoadsMatchTheirIntegrals)
{
    struct Shape {
        const char* name;
        double x1, x2, w1, w2;
    };
    const Shape shapes[] = {
        {"uniform, whole span", 0.0, L, 0.3, 0.3},
        {"triangle rising", 0.0, L, 0.0, 0.4},
        {"trapezoid, partial", 40.0, 170.0, 0.5, -0.2},
        {"triangle falling, partial", 60.0, 200.0, 0.6, 0.0},
    };
    for (const Shape& sh : shapes) {
        SCOPED_TRACE(sh.name);
        for (int dir = 0; dir < 6; ++dir) {
            SCOPED_TRACE(dir);
            const kyLnLoad q = ln(dir, sh.x1, sh.x2, sh.w1, sh.w2);
            const std::vector<kyLnLoad> loads = {q};
            for (int i = 0; i <= 48; ++i) {
                const double s = L * i / 48;
                double f[6];
                VMD_X(f, {}, loads, L, s);
                const double tol = 1e-9 * 0.6 * L * L;
                double N = 0, V2 = 0, V3 = 0, T = 0, M2 = 0, M3 = 0;
                if (dir == 0)
                    N = axial_reference(q, s);
                if (dir == 3)
                    T = axial_reference(q, s);
                if (dir == 1 || dir == 2) {
                    const Reference r = transverse_reference(q, s);
                    (dir == 1 ? V2 : V3) = r.V;
                    (dir == 1 ? M3 : M2) = r.M;
                }
                // A moment about y acts on (V3, M2) with the opposite sign of one about z on (V2, M3).
                if (dir == 4 || dir == 5) {
                    const Reference r = moment_reference(q, s);
                    const double k = dir == 5 ? 1.0 : -1.0;
                    (dir == 5 ? V2 : V3) = k * r.V;
                    (dir == 5 ? M3 : M2) = k * r.M;
                }
                EXPECT_NEAR(f[0], N, tol) << "N at " << s;
                EXPECT_NEAR(f[1], V2, tol) << "V2 at " << s;
                EXPECT_NEAR(f[2], V3, tol) << "V3 at " << s;
                EXPECT_NEAR(f[3], T, tol) << "T at " << s;
                EXPECT_NEAR(f[4], M2, tol) << "M2 at " << s;
                EXPECT_NEAR(f[5], M3, tol) << "M3 at " << s;
            }
        }
    }
}

TEST(VMD, PointMomentsAndAxialForces)
{
    const double C = 50.0, P = 7.0, a = 80.0;
    struct Case {
        const char* name;
        kyPtLoad load;
        double s;
        double expected[6]; // N V2 V3 T M2 M3
    };
    const Case cases[] = {
        {"moment about z, before", pt(5, C, a), 40.0, {0, C / L, 0, 0, 0, C * 40.0 / L}},
        {"moment about z, after", pt(5, C, a), 200.0, {0, C / L, 0, 0, 0, -C * (1 - 200.0 / L)}},
        {"moment about y, before", pt(4, C, a), 40.0, {0, 0, -C / L, 0, -C * 40.0 / L, 0}},
        {"axial force, before", pt(0, P, a), 40.0, {P, 0, 0, 0, 0, 0}},
        {"axial force, after", pt(0, P, a), 200.0, {0, 0, 0, 0, 0, 0}},
        {"torque, before", pt(3, P, a), 40.0, {0, 0, 0, P, 0, 0}},
        {"axial force of end j", pt(0, P, 1.0, 0), L, {P, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double f[6];
        const std::vector<kyPtLoad> loads = {c.load};
        VMD_X(f, loads, {}, L, c.s);
        for (int k = 0; k < 6; ++k)
            EXPECT_NEAR(f[k], c.expected[k], 1e-12) << k;
    }
}

class kyDiagramModel : public CkyStruct {
public:
    kyDiagramModel() : CkyStruct(kyNoFileInput) {}
    using CkyStruct::GetMaxVMD_At;
    using CkyStruct::GetVMD_At;
};

kyVMD station(double x, double base)
{
    kyVMD v;
    v.position = x;
    v.Fx = base;
    v.Fy = base + 1;
    v.Fz = base + 2;
    v.Mx = base + 3;
    v.My = base + 4;
    v.Mz = base + 5;
    v.Dy = base + 6;
    v.Dz = base + 7;
    return v;
}

TEST(GetVMD_At, InterpolatesBetweenStations)
{
    const kyDiagramModel m;
    const std::vector<kyVMD> d = {station(0.0, 0.0), station(0.5, 10.0), station(1.0, -10.0)};
    const kyVMD at = m.GetVMD_At(d, 0.125);
    EXPECT_EQ(at.position, 0.125);
    const double got[8] = {at.Fx, at.Fy, at.Fz, at.Mx, at.My, at.Mz, at.Dy, at.Dz};
    for (int k = 0; k < 8; ++k)
        EXPECT_NEAR(got[k], k + 0.25 * 10.0, 1e-12) << k;
    EXPECT_EQ(m.GetVMD_At(d, 0.75).Mz, 0.5 * 15.0 + 0.5 * -5.0);
    EXPECT_EQ(m.GetVMD_At(d, 0.5).Dz, 17.0);
    EXPECT_EQ(m.GetVMD_At(d, 1.0).Fx, -10.0);
    // A quadratic moment read between the stations of a real diagram is the chord of its neighbours.
    std::vector<kyVMD> udl;
    const std::vector<kyLnLoad> q = {ln(1, 0.0, 1.0, -1.0, -1.0, 0)};
    VMD(udl, {}, q, L, 4);
    EXPECT_NEAR(m.GetVMD_At(udl, 0.375).Mz, (L * L * 3 / 32 + L * L / 8) / 2, 1e-9);
}

TEST(GetVMD_At, PositionsOutsideTheDiagramThrow)
{
    const kyDiagramModel m;
    const std::vector<kyVMD> d = {station(0.0, 0.0), station(1.0, 1.0)};
    EXPECT_EQ(thrown_by([&] { m.GetVMD_At(d, 1.0 + 1e-12); }), "Invalid distance in GetVMD_At()");
    EXPECT_EQ(thrown_by([&] { m.GetVMD_At(d, -1e-12); }), "Invalid distance in GetVMD_At()");
    EXPECT_EQ(thrown_by([&] { m.GetVMD_At({}, 0.0); }), "Invalid distance in GetVMD_At()");
    EXPECT_EQ(thrown_by([&] { m.GetVMD_At(d, std::nan("")); }), "Invalid distance in GetVMD_At()");
}

TEST(GetMaxVMD_At, InterpolatesExtremesAndKeepsTheLastStation)
{
    const kyDiagramModel m;
    std::vector<kyMaxVMD> d(3);
    for (int i = 0; i < 3; ++i) {
        d[i].position = i * 0.5;
        for (int k = 0; k < 6; ++k) {
            d[i].max[k] = 10.0 * i + k;
            d[i].min[k] = -10.0 * i - k;
            d[i].maxComb[k] = i + 1;
        }
    }
    const kyMaxVMD at = m.GetMaxVMD_At(d, 0.75);
    EXPECT_EQ(at.position, 0.75);
    for (int k = 0; k < 6; ++k) {
        EXPECT_NEAR(at.max[k], 15.0 + k, 1e-12);
        EXPECT_NEAR(at.min[k], -15.0 - k, 1e-12);
        EXPECT_EQ(at.maxComb[k], 0);
    }
    EXPECT_EQ(m.GetMaxVMD_At(d, 1.0).maxComb[2], 3);
    EXPECT_EQ(thrown_by([&] { m.GetMaxVMD_At(d, 1.5); }), "Invalid distance in GetMaxVMD_At()");
    EXPECT_EQ(thrown_by([&] { m.GetMaxVMD_At(d, -0.1); }), "Invalid distance in GetMaxVMD_At()");
}

} // namespace
