/*
 * Turns the loads on one member into twelve end forces and moments acting on its two nodes. The
 * two public loops over point and line loads convert each position to a length, check and clamp
 * it, then pick a routine by direction: axial or torsional, transverse force, or moment. A bending
 * load first gets unit end terms for the release case and is then placed with the signs of its
 * bending plane. Line loads have no formulas of their own; they are sampled as concentrated loads
 * and go through the point routines. Nothing here clears the result array, so the caller must
 * initialise it, and after an exception it still holds what was added before.
 */
#include "fem/elements/MemberFixedEndForces.h"

#include <cmath>
#include <utility>

#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

// Local DOF positions within one end.
enum { kN = 0, kVy = 1, kVz = 2, kT = 3, kMy = 4, kMz = 5 };

// End shears and moments of a unit concentrated force or moment.
struct EndTerms {
    // The zero defaults carry meaning: the release cases below leave the moment of a released end
    // unset, so it contributes nothing there.
    double Ri = 0.0, Rj = 0.0, Mi = 0.0, Mj = 0.0;
};

// A code holds one character per local freedom, indexed by the enum above. A code too short to
// reach the freedom, including an empty one, counts as not released.
bool released(const std::string& code, int dof)
{
    return dof < static_cast<int>(code.size()) && code[dof] == '1';
}

// The rotation that bends under a force along y (or a moment about z) is rz; along z it is ry.
int bending_release_dof(int direction)
{
    return (direction == 1 || direction == 5) ? kMz : kMy;
}

// The four cases are the closed-form reactions of a beam that is fixed, pinned or propped. In
// each, Ri + Rj = 1 and Rj * L + Mi + Mj = a, which is a quick check after an edit. With L = 4, a
// = 1 and both ends fixed: Ri = 0.84375, Rj = 0.15625, Mi = 0.5625, Mj = -0.1875, and 0.625 +
// 0.5625 - 0.1875 = 1.
EndTerms force_terms(double a, double L, bool ri, bool rj)
{
    const double b = L - a;
    const double L2 = L * L;
    const double L3 = L2 * L;
    EndTerms t;
    if (!ri && !rj) {
        t.Ri = b * b * (L + 2 * a) / L3;
        t.Rj = a * a * (L + 2 * b) / L3;
        t.Mi = a * b * b / L2;
        t.Mj = -a * a * b / L2;
    } else if (ri && rj) {
        t.Ri = b / L;
        t.Rj = a / L;
    } else if (ri) {
        t.Ri = b * b * (3 * L - b) / (2 * L3);
        t.Rj = a * (3 * L2 - a * a) / (2 * L3);
        t.Mj = -a * b * (L + a) / (2 * L2);
    } else {
        t.Ri = b * (3 * L2 - b * b) / (2 * L3);
        t.Rj = a * a * (3 * L - a) / (2 * L3);
        t.Mi = a * b * (L + b) / (2 * L2);
    }
    return t;
}

// Ri, Rj are the end shears Vi, Vj here.
EndTerms moment_terms(double a, double L, bool ri, bool rj)
{
    const double b = L - a;
    const double L2 = L * L;
    const double L3 = L2 * L;
    EndTerms t;
    if (!ri && !rj) {
        t.Ri = -6 * a * b / L3;
        t.Rj = -t.Ri;
        t.Mi = b * (3 * b - 2 * L) / L2;
        t.Mj = a * (3 * a - 2 * L) / L2;
    } else if (ri && rj) {
        // With both ends free to rotate, the shears alone balance the moment, so the position a
        // drops out.
        t.Ri = -1.0 / L;
        t.Rj = 1.0 / L;
    } else if (ri) {
        t.Ri = -3 * (L2 - a * a) / (2 * L3);
        t.Rj = -t.Ri;
        t.Mj = -(L2 - 3 * a * a) / (2 * L2);
    } else {
        // Mirror image of the case above: b takes the place of a, the shears change sign and the
        // moment keeps its sign.
        t.Rj = 3 * (L2 - b * b) / (2 * L3);
        t.Ri = -t.Rj;
        t.Mi = -(L2 - 3 * b * b) / (2 * L2);
    }
    return t;
}

void place_force(const EndTerms& t, double P, int direction, double fem[12])
{
    if (direction == 1) {
        fem[kVy] += P * t.Ri;
        fem[6 + kVy] += P * t.Rj;
        fem[kMz] += P * t.Mi;
        fem[6 + kMz] += P * t.Mj;
    } else {
        fem[kVz] += P * t.Ri;
        fem[6 + kVz] += P * t.Rj;
        // In a right-handed frame a force along +z at a positive x turns about -y, so the end
        // moments change sign while the shears do not.
        fem[kMy] -= P * t.Mi;
        fem[6 + kMy] -= P * t.Mj;
    }
}

void place_moment(const EndTerms& t, double M, int direction, double fem[12])
{
    if (direction == 5) {
        fem[kVy] += M * t.Ri;
        fem[6 + kVy] += M * t.Rj;
        fem[kMz] += M * t.Mi;
        fem[6 + kMz] += M * t.Mj;
    } else {
        // Here the shears change sign instead, because the load itself is already a moment about
        // y.
        fem[kVz] -= M * t.Ri;
        fem[6 + kVz] -= M * t.Rj;
        fem[kMy] += M * t.Mi;
        fem[6 + kMy] += M * t.Mj;
    }
}

[[noreturn]] void throw_unstable()
{
    throw kyException("unstable axial or torsional direction");
}

// Every end term is a polynomial of degree 3 at most in the load position, so three Gauss points over a
// linearly varying intensity integrate it exactly.
template <typename F> void integrate_line(double w1, double w2, const double x[2], F&& add_point)
{
    static const double kPoint[3] = {-0.774596669241483377, 0.0, 0.774596669241483377};
    static const double kWeight[3] = {5.0 / 9.0, 8.0 / 9.0, 5.0 / 9.0};
    // The weights add up to 2, so the factor half makes the shares add up to the whole load. A
    // uniform intensity of 2 from 0 to 4 gives half = 2 and shares 20/9, 32/9 and 20/9, which
    // total 8.
    const double half = 0.5 * (x[1] - x[0]);
    const double mid = 0.5 * (x[0] + x[1]);
    for (int g = 0; g < 3; ++g) {
        const double s = kPoint[g];
        const double w = w1 + (w2 - w1) * 0.5 * (1.0 + s);
        add_point(w * kWeight[g] * half, mid + half * s);
    }
}

// A load beyond the member's ends would be extrapolated through formulas that only hold on the span.
void check_position(double a, double L)
{
    // The slack scales with L, so round-off from turning a fraction into a length is not rejected.
    // The negated test also catches a NaN position, for which both comparisons are false.
    const double slack = 1e-9 * L;
    if (!(a >= -slack && a <= L + slack))
        throw kyException(kyFormat("member load at %g lies outside the member length %g", a, L));
}

double clamp_to_span(double a, double L)
{
    return a < 0.0 ? 0.0 : (a > L ? L : a);
}

} // namespace

// Only the release about the bending axis matters: a force along y looks at the Mz flag of each
// end and ignores My.
void _FEM_POINT1(double P, double a, double L, int direction, const std::string& rel1, const std::string& rel2,
                 double fem[12])
{
    const int r = bending_release_dof(direction);
    place_force(force_terms(a, L, released(rel1, r), released(rel2, r)), P, direction, fem);
}

void _FEM_POINT2(double M, double a, double L, int direction, const std::string& rel1, const std::string& rel2,
                 double fem[12])
{
    const int r = bending_release_dof(direction);
    place_moment(moment_terms(a, L, released(rel1, r), released(rel2, r)), M, direction, fem);
}

void _FEM_POINT3(double P, double a, double L, int direction, const std::string& rel1, const std::string& rel2,
                 double fem[12])
{
    const int dof = direction == 0 ? kN : kT;
    const bool ri = released(rel1, dof);
    const bool rj = released(rel2, dof);
    // With both ends released nothing can carry the load. With one released, the other end takes
    // all of it; otherwise the split is linear, so a = 1 on L = 4 gives 0.75 to end i and 0.25 to
    // end j.
    if (ri && rj)
        throw_unstable();
    if (ri) {
        fem[6 + dof] += P;
    } else if (rj) {
        fem[dof] += P;
    } else {
        fem[dof] += P * (1.0 - a / L);
        fem[6 + dof] += P * a / L;
    }
}

void _FEM_LINE1(double w1, double w2, const double x[2], double L, int direction, const std::string& rel1,
                const std::string& rel2, double fem[12])
{
    integrate_line(w1, w2, x, [&](double P, double a) { _FEM_POINT1(P, a, L, direction, rel1, rel2, fem); });
}

void _FEM_LINE2(double w1, double w2, const double x[2], double L, int direction, const std::string& rel1,
                const std::string& rel2, double fem[12])
{
    integrate_line(w1, w2, x, [&](double M, double a) { _FEM_POINT2(M, a, L, direction, rel1, rel2, fem); });
}

void _FEM_LINE3(double w1, double w2, const double x[2], double L, int direction, const std::string& rel1,
                const std::string& rel2, double fem[12])
{
    integrate_line(w1, w2, x, [&](double P, double a) { _FEM_POINT3(P, a, L, direction, rel1, rel2, fem); });
}

void FEM_POINT(kyPtLoadIter first, kyPtLoadIter last, double L, const std::string& rel1, const std::string& rel2,
               double fem[12])
{
    for (auto it = first; it != last; ++it) {
        // Zero loads are skipped before any check, so they cannot throw, whatever their position
        // or the releases.
        if (it->value == 0.0)
            continue;
        double a = it->distance_type == 0 ? it->distance * L : it->distance;
        // The check must come before the clamp, which would otherwise pull a misplaced load
        // silently onto the nearest end.
        check_position(a, L);
        a = clamp_to_span(a, L);
        switch (it->direction) {
        case 0:
        case 3:
            _FEM_POINT3(it->value, a, L, it->direction, rel1, rel2, fem);
            break;
        case 1:
        case 2:
            _FEM_POINT1(it->value, a, L, it->direction, rel1, rel2, fem);
            break;
        case 4:
        case 5:
            _FEM_POINT2(it->value, a, L, it->direction, rel1, rel2, fem);
            break;
        // Other direction codes add nothing and raise no error, though their position has already
        // been checked.
        default:
            break;
        }
    }
}

void FEM_LINE(kyLnLoadIter first, kyLnLoadIter last, double L, const std::string& rel1, const std::string& rel2,
              double fem[12])
{
    for (auto it = first; it != last; ++it) {
        // Both ends must be zero to skip; a triangular load has one zero end and still counts.
        if (std::fabs(it->value1) == 0.0 && std::fabs(it->value2) == 0.0)
            continue;
        double x[2] = {it->distance1, it->distance2};
        double w1 = it->value1;
        double w2 = it->value2;
        if (it->distance_type == 0) {
            x[0] *= L;
            x[1] *= L;
        }
        for (double& xi : x) {
            check_position(xi, L);
            xi = clamp_to_span(xi, L);
        }
        // A reversed range would make the half length negative in the integration and flip the
        // sign of the load. The intensities swap along with the positions: 5 at 3 and 2 at 1
        // becomes 2 at 1 and 5 at 3.
        if (x[0] > x[1]) {
            std::swap(x[0], x[1]);
            std::swap(w1, w2);
        }
        switch (it->direction) {
        case 0:
        case 3:
            _FEM_LINE3(w1, w2, x, L, it->direction, rel1, rel2, fem);
            break;
        case 1:
        case 2:
            _FEM_LINE1(w1, w2, x, L, it->direction, rel1, rel2, fem);
            break;
        case 4:
        case 5:
            _FEM_LINE2(w1, w2, x, L, it->direction, rel1, rel2, fem);
            break;
        default:
            break;
        }
    }
}

void FEM_THERMAL(kyThermalLoadIter first, kyThermalLoadIter last, double A, const kyMat& mat, double fem[12])
{
    for (auto it = first; it != last; ++it) {
        if (it->temperature == 0.0)
            continue;
        const double m = A * mat.E * mat.Alpha * it->temperature;
        // A temperature rise pushes the nodes apart, so end i gets a negative force and end j an
        // equal positive one; a drop reverses both.
        fem[kN] -= m;
        fem[6 + kN] += m;
    }
}
