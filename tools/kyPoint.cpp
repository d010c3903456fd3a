/*
 * Vector arithmetic, distances, angles, projections and rotations on 3-D points, written as free
 * functions that share no state beyond one tolerance. Differences, dot products and lengths are
 * the base; the distance, angle and direction tests build on them, and matrix_times_vector carries
 * the rotations about global axes. Zero-length input is tested before each division by a length,
 * and the result is then a fixed value or the input itself. Cosines are clamped before acos or a
 * square root.
 */
#include "tools/kyPoint.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double kTol = 5e-7;

// Relative to the sum, so NaN and opposite values never agree.
bool agree(double a, double b)
{
    // With <= two exact zeros agree, as 0 <= 0. 1000 and 1000.0005 also agree: they differ by
    // 5e-4, and the limit is about 1e-3.
    return std::fabs(a - b) <= kTol * std::fabs(a + b);
}

double length(const kyPoint& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

bool same_direction(kyPoint a, kyPoint b)
{
    const double la = length(a), lb = length(b);
    if (la == 0.0 || lb == 0.0)
        return false;
    // Dividing by the lengths leaves direction alone: (2, 0, 0) and (5, 0, 0) both become (1, 0,
    // 0).
    return a / la == b / lb;
}
} // namespace

bool operator==(const kyPoint& a, const kyPoint& b)
{
    return agree(a.x, b.x) && agree(a.y, b.y) && agree(a.z, b.z);
}

double calc_distance(kyPoint a, kyPoint b)
{
    return std::sqrt(square_distance(a, b));
}

double square_distance(kyPoint a, kyPoint b)
{
    const kyPoint d = b - a;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

double calc_distance(kyPoint p, kyPoint a, kyPoint b)
{
    const double dPb = calc_distance(p, b), dPa = calc_distance(p, a);
    // Besides giving the distance of an end point, this keeps dPa out of the divisor below.
    if (dPb == 0.0 || dPa == 0.0)
        return 0.0;
    const double dAb = calc_distance(a, b);
    if (dAb == 0.0)
        return dPb;
    // Clamped: rounding on collinear points can push the cosine just past 1.
    const double c = clamp((dAb * dAb + dPa * dPa - dPb * dPb) / (2.0 * dPa * dAb), -1.0, 1.0);
    // The law of cosines gives the cosine at a, and dPa times its sine is the height over the
    // line. For a = (0, 0, 0), b = (4, 0, 0), p = (0, 3, 0): c = (16 + 9 - 25) / 24 = 0, so the
    // distance is 3.
    return dPa * std::sqrt(1.0 - c * c);
}

double calc_distance2(kyPoint& foot, double& t, kyPoint a, kyPoint b, kyPoint p)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double q = dx * dx + dy * dy;
    // q leaves z out, so a line parallel to Z has q = 0 and its foot takes the x and y of a.
    t = q != 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / q : 0.0;
    foot.x = a.x + t * dx;
    foot.y = a.y + t * dy;
    return calc_distance(p, foot);
}

bool calc_distance3(double& d, kyPoint p, kyPoint a, kyPoint b)
{
    const kyPoint ab = b - a;
    const double q = dot(ab, ab);
    const double t = q != 0.0 ? dot(p - a, ab) / q : 0.0;
    // Written so that a NaN t is off the segment rather than a NaN distance reported as found.
    if (!(t >= 0.0 && t <= 1.0))
        return false;
    // d is written only after the range test, which is what keeps it unchanged on failure.
    d = calc_distance(a + t * ab, p);
    return true;
}

double calc_angle(kyPoint a, kyPoint b)
{
    const double l = length(a) * length(b);
    if (l == 0.0)
        return 0.0;
    return std::acos(clamp(dot(a, b) / l, -1.0, 1.0));
}

double CalcSignedAngle2D(const kyPoint& a, const kyPoint& b)
{
    const double la = std::sqrt(a.x * a.x + a.y * a.y), lb = std::sqrt(b.x * b.x + b.y * b.y);
    if (la == 0.0 || lb == 0.0)
        return 0.0;
    const double angle = std::acos(clamp((a.x * b.x + a.y * b.y) / (la * lb), -1.0, 1.0));
    // The z component of a x b gives the sign: (1, 0) to (0, -1) has -1, hence -pi/2. Opposite
    // vectors give 0 there and keep +pi.
    return a.x * b.y - a.y * b.x < 0.0 ? -angle : angle;
}

double dot(kyPoint a, kyPoint b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

void cross(kyPoint& out, kyPoint a, kyPoint b)
{
    // a and b are copies, so out may be one of the operands.
    out = kyPoint(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

void normal(kyPoint& out, kyPoint a, kyPoint b, kyPoint c)
{
    // Points running counter-clockwise in the X-Y plane give +Z: (1, 0, 0), (1, 1, 0), (0, 1, 0)
    // yield (0, 0, 1).
    cross(out, c - b, a - b);
}

void normalize(kyPoint& v)
{
    const double l = length(v);
    if (l != 0.0)
        v = v / l;
}

kyPoint add(kyPoint a, kyPoint b)
{
    return a + b;
}
kyPoint subtract(kyPoint a, kyPoint b)
{
    return a - b;
}

void subtract_points(kyPoint* pts, int n, kyPoint origin)
{
    // origin is passed by value, so it may be one of pts and still stay fixed while the array
    // changes.
    for (int i = 0; i < n; ++i)
        pts[i] = pts[i] - origin;
}

kyPoint scalePoint(const kyPoint& p, double s)
{
    return s * p;
}

void pt_interpolate(kyPoint& out, const kyPoint& a, const kyPoint& b, double t)
{
    out = a + t * (b - a);
}

void extend_point(kyPoint* out, kyPoint base, kyPoint d, double t)
{
    *out = base + t * d;
}

void extend_point(kyPoint* out, kyPoint base, kyPoint d1, kyPoint d2, double t1, double t2)
{
    *out = base + t1 * d1 + t2 * d2;
}

bool is_parallel(kyPoint a, kyPoint b)
{
    return same_direction(a, b);
}

bool is_parallel_two_ways(kyPoint a, kyPoint b)
{
    return same_direction(a, b) || same_direction(a, -b);
}

double clamp(double x, double lo, double hi)
{
    if (lo > x)
        return lo;
    if (x > hi)
        return hi;
    // A NaN x fails both comparisons and comes back as NaN.
    return x;
}

void transform_point(kyPoint* p, const double m[3][3])
{
    // The copy is needed because the y and z rows still use the x that is overwritten first.
    const kyPoint v = *p;
    p->x = m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z;
    p->y = m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z;
    p->z = m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z;
}

void calc_cos(double m[3][3], const kyPoint axes[3])
{
    for (int i = 0; i < 3; ++i) {
        m[i][0] = axes[i].x;
        m[i][1] = axes[i].y;
        m[i][2] = axes[i].z;
    }
}

void cos_matrix(double* T, const double m[3][3], int n)
{
    if (n < 1)
        return;
    // For n = 7 filled is 6: row 4, column 5 takes m[1][2], while row and column 6 stay 0.
    const int filled = n / 3 * 3; // rows and columns past the last whole block stay 0
    for (int r = 0; r < n; ++r)
        for (int k = 0; k < n; ++k)
            T[r * n + k] = (r < filled && k < filled && r / 3 == k / 3) ? m[r % 3][k % 3] : 0.0;
}

void matrix_times_vector(double* out, const double* A, const double* v, int lastRow, int lastColumn)
{
    const int columns = lastColumn + 1;
    for (int i = 0; i <= lastRow; ++i) {
        // Each sum starts by clearing its output, so an out that shared storage with v would lose
        // input still to be read.
        out[i] = 0.0;
        for (int j = 0; j < columns; ++j)
            out[i] += A[i * columns + j] * v[j];
    }
}

void rotate(kyPoint* pts, int n, double angle, int axis)
{
    if (angle == 0.0)
        return;
    double c = std::cos(angle), s = std::sin(angle);
    // Quarter turns land exactly on the axes.
    if (std::fabs(c) < kTol)
        c = 0.0;
    if (std::fabs(s) < kTol)
        s = 0.0;
    double R[9];
    if (axis == 0) {
        const double r[9] = {1, 0, 0, 0, c, -s, 0, s, c};
        std::copy(r, r + 9, R);
    } else if (axis == 1) {
        // The sine signs are mirrored against the other two axes because a positive turn about Y
        // takes Z towards X: a quarter turn sends (0, 0, 1) to (1, 0, 0).
        const double r[9] = {c, 0, s, 0, 1, 0, -s, 0, c};
        std::copy(r, r + 9, R);
    } else {
        const double r[9] = {c, -s, 0, s, c, 0, 0, 0, 1};
        std::copy(r, r + 9, R);
    }
    for (int i = 0; i < n; ++i) {
        const double v[3] = {pts[i].x, pts[i].y, pts[i].z};
        double out[3];
        matrix_times_vector(out, R, v, 2, 2);
        pts[i] = kyPoint(out[0], out[1], out[2]);
    }
}

kyPoint arbitrary_rotate(kyPoint p, double angle, kyPoint axis)
{
    const double l = length(axis);
    if (angle == 0.0 || l == 0.0)
        return p;
    // The matrix below holds only for a unit axis. With axis (0, 0, 2) and a quarter turn, (1, 0,
    // 0) goes to (0, 1, 0) up to rounding, since sine and cosine are not snapped here.
    const kyPoint u = axis / l;
    const double c = std::cos(angle), s = std::sin(angle), k = 1.0 - c;
    return kyPoint((k * u.x * u.x + c) * p.x + (k * u.x * u.y - u.z * s) * p.y + (k * u.x * u.z + u.y * s) * p.z,
                   (k * u.x * u.y + u.z * s) * p.x + (k * u.y * u.y + c) * p.y + (k * u.y * u.z - u.x * s) * p.z,
                   (k * u.x * u.z - u.y * s) * p.x + (k * u.y * u.z + u.x * s) * p.y + (k * u.z * u.z + c) * p.z);
}
