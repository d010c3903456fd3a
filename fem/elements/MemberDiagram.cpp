#include "fem/elements/MemberDiagram.h"

#include <algorithm>
#include <cmath>

namespace {

// Indices into the six forces.
enum { N_ = 0, V2_ = 1, V3_ = 2, T_ = 3, M2_ = 4, M3_ = 5 };

double as_length(int distanceType, double distance, double L)
{
    return distanceType == 0 ? distance * L : distance;
}

// Far above the round-off of sums of end forces and loads, far below any force an engineer reads.
constexpr double kRoundOff = 1e-9;

bool opposite_signs(double a, double b)
{
    return (a < 0.0 && b > 0.0) || (a > 0.0 && b < 0.0);
}

} // namespace

void _VMD_POINT1(double P, double d, double s, double L, double& V, double& M)
{
    if (d == 0.0 && s == 0.0) {
        V -= P;
    } else if (d == L && s == L) {
        V += P;
    } else if (d >= s) {
        V -= P * (L - d) / L;
        M -= P * (L - d) * s / L;
    } else {
        V += P * d / L;
        M -= P * d * (1.0 - s / L);
    }
}

void _VMD_POINT2(double C, double d, double s, double L, double k, double& V, double& M)
{
    V += k * C / L;
    if (d == 0.0 && s == 0.0)
        M -= k * C;
    else if (d == L && s == L)
        M += k * C;
    else if (d >= s)
        M += k * C * s / L;
    else
        M -= k * C * (1.0 - s / L);
}

void _VMD_POINT3(double P, double d, double s, double /*L*/, double& F)
{
    if (d >= s)
        F += P;
}

void _VMD_LINE1(double w1, double w2, double x1, double x2, double s, double L, double& V, double& M)
{
    const double D = x2 - x1;
    if (w1 != 0.0) {
        const double W = w1 * D;
        const double xc = x1 + D / 2.0;
        if (s <= x1) {
            M -= W * (L - xc) * s / L;
            V -= W * (L - xc) / L;
        } else if (s <= x2) {
            M -= W * ((L - xc) * s / L - (s - x1) * (s - x1) / (2.0 * D));
            V -= W * ((L - xc) / L - (s - x1) / D);
        } else {
            M -= W * xc * (1.0 - s / L);
            V += W * xc / L;
        }
    }
    if (w2 != w1) {
        const double B = (w2 - w1) * D; // twice the resultant
        const double xc = x1 + 2.0 * D / 3.0;
        if (s <= x1) {
            M -= B * (L - xc) * s / (2.0 * L);
            V -= B * (L - xc) / (2.0 * L);
        } else if (s <= x2) {
            const double u = s - x1;
            M -= B / 2.0 * ((L - xc) * s / L - u * u * u / (3.0 * D * D));
            V -= B / 2.0 * ((L - xc) / L - u * u / (D * D));
        } else {
            M -= B / 2.0 * xc * (1.0 - s / L);
            V += B * xc / (2.0 * L);
        }
    }
}

void _VMD_LINE2(double w1, double w2, double x1, double x2, double s, double L, double k, double& V, double& M)
{
    const double D = x2 - x1;
    if (w1 != 0.0) {
        V += k * D * w1 / L;
        if (s <= x1)
            M += k * D * w1 * s / L;
        else if (s <= x2)
            M += k * (D * s / L - (s - x1)) * w1;
        else
            M -= k * D * w1 * (1.0 - s / L);
    }
    if (w2 != w1) {
        const double l = (w2 - w1) * D; // twice the resultant
        V += k * l / (2.0 * L);
        if (s <= x1) {
            M += k * l * s / (2.0 * L);
        } else if (s <= x2) {
            // The loaded part before s carries (s - x1)^2 / D of the ramp, not (s - x1).
            const double u = s - x1;
            M += k * (w2 - w1) / 2.0 * (D * s / L - u * u / D);
        } else {
            M -= k * l / 2.0 * (1.0 - s / L);
        }
    }
}

void _VMD_LINE3(double w1, double w2, double x1, double x2, double s, double /*L*/, double& F)
{
    const double D = x2 - x1;
    if (s <= x1)
        F += (w1 + w2) / 2.0 * D;
    else if (s <= x2)
        F += ((s - x1) * (w2 - w1) / D + w1 + w2) / 2.0 * (x2 - s);
}

void VMD_POINT(std::span<const kyPtLoad> ptLoads, double L, double s, double values[6])
{
    for (const kyPtLoad& p : ptLoads) {
        const double P = p.value;
        if (P == 0.0)
            continue;
        const double d = as_length(p.distance_type, p.distance, L);
        switch (p.direction) {
        case 0:
            _VMD_POINT3(P, d, s, L, values[N_]);
            break;
        case 3:
            _VMD_POINT3(P, d, s, L, values[T_]);
            break;
        case 1:
            _VMD_POINT1(P, d, s, L, values[V2_], values[M3_]);
            break;
        case 2:
            _VMD_POINT1(P, d, s, L, values[V3_], values[M2_]);
            break;
        case 4:
            _VMD_POINT2(P, d, s, L, -1.0, values[V3_], values[M2_]);
            break;
        case 5:
            _VMD_POINT2(P, d, s, L, 1.0, values[V2_], values[M3_]);
            break;
        default:
            break;
        }
    }
}

void VMD_LINE(std::span<const kyLnLoad> lnLoads, double L, double s, double values[6])
{
    for (const kyLnLoad& q : lnLoads) {
        const double w1 = q.value1;
        const double w2 = q.value2;
        if (w1 == 0.0 && w2 == 0.0)
            continue;
        const double x1 = as_length(q.distance_type, q.distance1, L);
        const double x2 = as_length(q.distance_type, q.distance2, L);
        switch (q.direction) {
        case 0:
            _VMD_LINE3(w1, w2, x1, x2, s, L, values[N_]);
            break;
        case 3:
            _VMD_LINE3(w1, w2, x1, x2, s, L, values[T_]);
            break;
        case 1:
            _VMD_LINE1(w1, w2, x1, x2, s, L, values[V2_], values[M3_]);
            break;
        case 2:
            _VMD_LINE1(w1, w2, x1, x2, s, L, values[V3_], values[M2_]);
            break;
        case 4:
            _VMD_LINE2(w1, w2, x1, x2, s, L, -1.0, values[V3_], values[M2_]);
            break;
        case 5:
            _VMD_LINE2(w1, w2, x1, x2, s, L, 1.0, values[V2_], values[M3_]);
            break;
        default:
            break;
        }
    }
}

void VMD_X(double values[6], std::span<const kyPtLoad> ptLoads, std::span<const kyLnLoad> lnLoads, double L, double s)
{
    std::fill(values, values + 6, 0.0);
    VMD_POINT(ptLoads, L, s, values);
    VMD_LINE(lnLoads, L, s, values);
}

int BREAK_POINTS(std::vector<double>& stations, std::span<const kyPtLoad> ptLoads, std::span<const kyLnLoad> lnLoads,
                 double L, int n, const std::vector<kyVMD>* diagram)
{
    stations.clear();
    const int m = n < 256 ? n : 255;
    for (int i = 0; m > 0 && i <= m; ++i) {
        const double d = L / m * i;
        if (d < L)
            stations.push_back(d);
    }
    stations.push_back(L);

    const double e = L * 1e-6;
    for (const kyPtLoad& p : ptLoads) {
        const double d = as_length(p.distance_type, p.distance, L);
        stations.push_back(d);
        // A load at an end stands for an end force: the station just inside shows the span value.
        if (p.distance_type == 0 && p.distance == 0.0 && p.number > 0 && d + e < L)
            stations.push_back(d + e);
        if (p.distance_type == 0 && p.distance == 1.0 && p.number > 0 && d - e > 0.0)
            stations.push_back(d - e);
        if (d != 0.0 && d + e < L) {
            if (stations.size() > 255)
                break;
            stations.push_back(d + e);
        }
    }

    for (const kyLnLoad& q : lnLoads) {
        const double x1 = as_length(q.distance_type, q.distance1, L);
        const double x2 = as_length(q.distance_type, q.distance2, L);
        if (stations.size() > 253)
            break;
        stations.push_back(x1);
        stations.push_back((x1 + x2) / 2.0);
        stations.push_back(x2);
    }

    if (diagram) {
        const std::vector<kyVMD>& v = *diagram;
        double g = 0.0;
        double f = 0.0;
        if (v.size() >= 2) {
            // A moment at round-off of the member's largest force or moment counts as zero, and a shear at
            // round-off crosses nothing, so that no station follows a random sign that a change of summation
            // order would move.
            double forces = 0.0, moments = 0.0;
            for (const kyVMD& s : v) {
                forces = std::max({forces, std::fabs(s.Fx), std::fabs(s.Fy), std::fabs(s.Fz)});
                moments = std::max({moments, std::fabs(s.Mx), std::fabs(s.My), std::fabs(s.Mz)});
            }
            const double forceZero = kRoundOff * std::max(forces, L > 0.0 ? moments / L : 0.0);
            const double momentZero = kRoundOff * std::max(moments, forces * L);
            auto sign = [](double x, double zero) { return std::fabs(x) <= zero ? 0.0 : x; };
            double maxM3 = 0.0;
            double maxD2 = 0.0;
            for (size_t i = 0; i + 1 < v.size(); ++i) {
                const double si = L * v[i].position;
                if (i == 0 || v[i].Mz > maxM3) {
                    maxM3 = v[i].Mz;
                    g = si;
                }
                if (i == 0 || std::fabs(v[i].Dy) > maxD2) {
                    maxD2 = std::fabs(v[i].Dy);
                    f = si;
                }
                const kyVMD& a = v[i];
                const kyVMD& b = v[i + 1];
                const double aM = sign(a.Mz, momentZero), bM = sign(b.Mz, momentZero);
                const double aV = sign(a.Fy, forceZero), bV = sign(b.Fy, forceZero);
                if (aM != 0.0) {
                    if (opposite_signs(aM, bM)) {
                        stations.push_back(L * (a.position + (b.position - a.position) * -a.Mz / (b.Mz - a.Mz)));
                    } else if (a.Fy == 0.0) {
                        stations.push_back(si);
                    } else if (opposite_signs(aV, bV)) {
                        stations.push_back(L * (a.position + (b.position - a.position) * -a.Fy / (b.Fy - a.Fy)));
                    }
                } else if (bM != 0.0) {
                    stations.push_back(si);
                }
            }
        }
        stations.push_back(g);
        stations.push_back(f);
    }

    // A diagram reports the member only: loads placed beyond its ends add no station.
    std::erase_if(stations, [L](double s) { return !(s >= 0.0 && s <= L); });
    std::sort(stations.begin(), stations.end());
    stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
    return static_cast<int>(stations.size());
}

void VMD(std::vector<kyVMD>& diagram, std::span<const kyPtLoad> ptLoads, std::span<const kyLnLoad> lnLoads, double L,
         int n)
{
    // Kept between calls so that a run of members builds its stations without reallocating.
    thread_local std::vector<double> stations = [] {
        std::vector<double> v;
        v.reserve(256);
        return v;
    }();
    BREAK_POINTS(stations, ptLoads, lnLoads, L, n, nullptr);
    diagram.reserve(diagram.size() + stations.size());
    for (double s : stations) {
        double values[6];
        VMD_X(values, ptLoads, lnLoads, L, s);
        kyVMD v;
        v.position = s / L;
        v.Fx = values[N_];
        v.Fy = values[V2_];
        v.Fz = values[V3_];
        v.Mx = values[T_];
        v.My = values[M2_];
        v.Mz = values[M3_];
        diagram.push_back(v);
    }
}

namespace {

// Integrates D'' = M / EI and the shear strain V / GA from zero at the first station. Between stations M is the
// cubic with the end values M and end slopes V (dM/ds = V): exact for point forces and linearly varying line
// forces. Where V does not change there is no line force and M is straight, which keeps concentrated and distributed
// moments (whose V is not the slope of M) exact. A very short segment is the one-sided station just past a point
// load, where M may jump: there the right station's value and slope hold. A distributed moment on a segment that
// also carries a line force breaks dM/ds = V; there the rule is only second order.
void integrate_plane(std::vector<kyVMD>& diagram, double L, double r, double EI, double GA, int type,
                     double kyVMD::*moment, double kyVMD::*shearForce, double kyVMD::*out)
{
    const size_t n = diagram.size();
    double theta = 0.0;
    double w = 0.0; // bending less shear-strain deflection, both from zero at the first station
    std::vector<double> raw(n);
    for (size_t j = 0; j + 1 < n; ++j) {
        const kyVMD& p = diagram[j];
        const kyVMD& q = diagram[j + 1];
        const double h = L * (q.position - p.position);
        const double M1 = q.*moment;
        double m0 = p.*moment, v0 = p.*shearForce, v1 = q.*shearForce;
        double shear = h * (v0 + v1) / 2.0;
        if (h <= 1e-5 * r) {
            m0 = M1 - h * v1;
            v0 = v1;
            shear = h * v1;
        } else if (v0 == v1) {
            v0 = v1 = (M1 - m0) / h;
        } else {
            shear = M1 - m0;
        }
        // Hermite integrals of M over the segment, and of M times the distance to its end.
        const double area = h * ((m0 + M1) / 2.0 + h * (v0 - v1) / 12.0);
        const double lever = h * h * (7.0 * m0 + 3.0 * M1 + h * (v0 - 2.0 / 3.0 * v1)) / 20.0;
        w += theta * h + lever / EI;
        if (GA != 0.0)
            w -= shear / GA;
        theta += area / EI;
        raw[j + 1] = w;
    }
    // The supports: type 0 pins both ends, type 1 fixes the last station, type 2 the first.
    for (size_t i = 0; i < n; ++i) {
        const double g = L * diagram[i].position;
        double D = raw[i];
        if (type == 1)
            D += -raw[n - 1] - theta * (g - r);
        else if (type != 2)
            D -= g / r * raw[n - 1];
        diagram[i].*out = D;
    }
}

} // namespace

void deflection(std::vector<kyVMD>& diagram, double L, double b, double c, double d, double e, int type)
{
    if (diagram.size() < 2)
        return;
    const double r = L * diagram.back().position;
    integrate_plane(diagram, L, r, b, d, type, &kyVMD::Mz, &kyVMD::Fy, &kyVMD::Dy);
    integrate_plane(diagram, L, r, c, e, type, &kyVMD::My, &kyVMD::Fz, &kyVMD::Dz);
}
