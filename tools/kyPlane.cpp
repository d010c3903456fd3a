/*
 * Does the plane, arc and curve geometry on points in space. A plane is fixed by three points and
 * kept as unit axes plus an offset, which distance then uses. An arc finds its centre from three
 * points and samples both of its sides about it, falling back to straight segments when there is
 * no centre. The interpolation functions are independent of both: Catmull-Rom replaces the output
 * list, while Lagrange appends to it.
 */
#include "tools/kyPlane.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {
// Serves as a relative bound in the plane test, as radians in the arc and as a plain length in the
// Lagrange curve.
constexpr double kTol = 5e-7;
constexpr double kPi = std::numbers::pi;

double length(const kyPoint& v)
{
    return std::sqrt(dot(v, v));
}

// a x b vanishes against the lengths: the two directions are one line, or one of them is zero.
bool spans_no_plane(const kyPoint& a, const kyPoint& b, kyPoint& axb)
{
    cross(axb, a, b);
    // The comparison is negated so that a not-a-number product also counts as no plane, and so do
    // zero lengths, where 0 > 0 is false.
    return !(length(axb) > kTol * length(a) * length(b));
}

// Divisions of one side of the arc; at least two. Written so that no step and no n never reach the cast.
int side_divisions(double side, double step, int n)
{
    if (n <= 0 || !(step > 0.0))
        return 2;
    const double r = side / step;
    if (!(r >= 2.0))
        return 2;
    // Capping at n before the cast keeps a huge or infinite ratio out of the integer conversion;
    // otherwise the fraction is dropped, so 5.8 gives 5.
    return r >= n ? n : static_cast<int>(r);
}

// Each point is weighted by a product that is 1 at its own parameter and 0 at the others, so the
// curve passes through all points. The parameters must be distinct, or a divisor is zero.
kyPoint lagrange_point(const std::vector<kyPoint>& pts, const std::vector<double>& params, double t)
{
    kyPoint sum;
    for (size_t i = 0; i < pts.size(); ++i) {
        double w = 1.0;
        for (size_t j = 0; j < pts.size(); ++j)
            if (j != i)
                w *= (t - params[j]) / (params[i] - params[j]);
        sum = sum + w * pts[i];
    }
    return sum;
}
} // namespace

// The result of bInit is dropped here; distance later recognises a plane that was not set by its
// zero normal.
kyPlane::kyPlane(const kyPoint& p1, const kyPoint& p2, const kyPoint& p3, double angle)
    : d(0.0), xAxis(), yAxis(), zAxis()
{
    bInit(p1, p2, p3, angle);
}

// The members are assigned only after the plane test has passed, so a false return leaves an
// earlier plane intact.
bool kyPlane::bInit(const kyPoint& p1, const kyPoint& p2, const kyPoint& p3, double angle)
{
    kyPoint x = p2 - p1, z;
    if (spans_no_plane(x, p3 - p2, z))
        return false;
    kyPoint y;
    cross(y, z, x);
    if (angle != 0.0) {
        x = arbitrary_rotate(x, angle, z);
        y = arbitrary_rotate(y, angle, z);
    }
    normalize(x);
    normalize(y);
    normalize(z);
    xAxis = x;
    yAxis = y;
    zAxis = z;
    // The offset needs the unit normal, so it follows the normalizing. For p1 = (0, 0, 5) and a
    // normal along Z it is 5, and a point at height 7 is then 2 away.
    d = dot(p1, zAxis);
    return true;
}

void kyPlane::calc_cos(double m[3][3]) const
{
    const kyPoint axes[3] = {xAxis, yAxis, zAxis};
    ::calc_cos(m, axes);
}

double kyPlane::distance(const kyPoint& p) const
{
    // Without a normal the subtraction would yield a finite number that looks like a real
    // distance.
    if (dot(zAxis, zAxis) == 0.0)
        return std::numeric_limits<double>::infinity();
    return std::fabs(dot(p, zAxis) - d);
}

// Works in a flat frame with start at the origin and e1 towards middle. Points on one line give a
// not-a-number centre, which calculateArcPoints tests for.
kyPoint kyArc::calculateCenter() const
{
    const kyPoint u = middle - start, w = end - start;
    kyPoint nrm;
    if (spans_no_plane(w, u, nrm)) {
        const double nan = std::numeric_limits<double>::quiet_NaN();
        return kyPoint(nan, nan, nan);
    }
    normalize(nrm);
    const double bx = length(u);
    const kyPoint e1 = u / bx;
    kyPoint e2;
    cross(e2, nrm, e1);
    const double cx = dot(e1, w), cy = dot(e2, w), h = 0.5 * bx;
    // The centre lies on the perpendicular bisector of start-middle, at height yc. With start
    // (0,0), middle (2,0) and end (2,2), h is 1, cx 2 and cy -2, so yc is -1 along e2, which
    // points down, and the centre is (1,1). cy cannot be zero, as points on one line have already
    // returned.
    const double yc = ((cx - h) * (cx - h) + cy * cy - h * h) / (2.0 * cy);
    return start + h * e1 + yc * e2;
}

void kyArc::calculateArcPoints(std::vector<kyPoint>& pts, int n) const
{
    pts.clear();
    pts.push_back(start);
    const double l1 = calc_distance(start, middle), l2 = calc_distance(middle, end);
    const double step = n > 0 ? (l1 + l2) / n : 0.0;
    // The sides share n by chord length: chords 3 and 1 with n = 8 give a step of 0.5, hence 6 and
    // 2 divisions and 9 points. With n of 0 or less each side gets two divisions, 5 points in all.
    const int na = side_divisions(l1, step, n), nb = side_divisions(l2, step, n);

    const kyPoint c = calculateCenter();
    if (std::isnan(c.x)) {
        for (int i = 1; i < na; ++i)
            pts.push_back(start + (middle - start) * (double(i) / na));
        pts.push_back(middle);
        for (int i = 1; i < nb; ++i)
            pts.push_back(middle + (end - middle) * (double(i) / nb));
        pts.push_back(end);
        return;
    }

    const double r = calc_distance(c, start);
    // Angles about the centre, counted from start the way the arc runs (start, middle, end turn about u x w).
    kyPoint axis, e1 = (start - c) / r, e2;
    cross(axis, middle - start, end - start);
    normalize(axis);
    cross(e2, axis, e1);
    auto angle_of = [&](const kyPoint& p) {
        const double a = std::atan2(dot(p - c, e2), dot(p - c, e1));
        // atan2 gives negative angles past a half turn; adding a full turn keeps start, middle and
        // end in rising order, so -90 degrees becomes 270.
        return a < 0.0 ? a + 2.0 * kPi : a;
    };
    const double aMiddle = angle_of(middle), aEnd = angle_of(end);

    // A chord point pushed out from the centre lands on the shorter arc over that chord, which is the wrong one
    // past a half turn and has no direction at exactly half a turn.
    auto side = [&](const kyPoint& a, const kyPoint& b, double from, double to, int divisions) {
        // Each side chooses for itself, so an arc may have one side placed by chord and the other
        // by angle.
        const bool byChord = to - from < kPi - kTol;
        for (int i = 1; i < divisions; ++i) {
            const double f = double(i) / divisions;
            if (byChord) {
                const kyPoint q = a + (b - a) * f;
                pts.push_back(c + (q - c) * (r / calc_distance(q, c)));
            } else {
                const double t = from + (to - from) * f;
                pts.push_back(c + r * std::cos(t) * e1 + r * std::sin(t) * e2);
            }
        }
    };
    side(start, middle, 0.0, aMiddle, na);
    pts.push_back(middle);
    side(middle, end, aMiddle, aEnd, nb);
    pts.push_back(end);
}

void catmull_rom_interpolate(std::vector<kyPoint>& out, const std::vector<kyPoint>& in, int n)
{
    // The two lists may be the same object, and then the points are already in place. With fewer
    // than three points, or too small an n, they are returned unchanged.
    if (&out != &in)
        out = in;
    const size_t m = out.size();
    if (m < 3)
        return;
    // n is the total of added points, shared equally with the remainder dropped: n = 10 over 4
    // points gives 3 per segment, so 13 points come out.
    const long per = n / static_cast<long>(m - 1);
    if (per <= 0)
        return;
    const std::vector<kyPoint> p = std::move(out);
    out.clear();
    out.reserve(m + (m - 1) * static_cast<size_t>(per));
    for (size_t i = 0; i + 1 < m; ++i) {
        // The first and last segments have no outer neighbour, so the end point itself stands in
        // for it.
        const kyPoint& p0 = p[i > 0 ? i - 1 : 0];
        const kyPoint& p1 = p[i];
        const kyPoint& p2 = p[i + 1];
        const kyPoint& p3 = p[std::min(i + 2, m - 1)];
        out.push_back(p1);
        for (long k = 1; k <= per; ++k) {
            // Dividing by per + 1 keeps t strictly between 0 and 1, so no segment end is repeated;
            // per = 3 gives 0.25, 0.5 and 0.75.
            const double t = double(k) / double(per + 1);
            out.push_back(0.5 * (2.0 * p1 + (p2 - p0) * t + (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3) * (t * t) +
                                 (-p0 + 3.0 * p1 - 3.0 * p2 + p3) * (t * t * t)));
        }
    }
    out.push_back(p[m - 1]);
}

void smooth_interpolate(std::vector<kyPoint>& out, const std::vector<kyPoint>& in, int n)
{
    catmull_rom_interpolate(out, in, n);
}

void lagrange_interpolate(std::vector<kyPoint>& out, const std::vector<kyPoint>& in, int n)
{
    std::vector<kyPoint> pts;
    std::vector<double> params;
    for (const kyPoint& p : in) {
        if (pts.empty()) {
            pts.push_back(p);
            params.push_back(0.0);
            continue;
        }
        const double chord = calc_distance(pts.back(), p);
        // Points closer than the tolerance to the last one kept are dropped, since equal
        // parameters would divide by zero in lagrange_point.
        if (chord > kTol) {
            pts.push_back(p);
            params.push_back(params.back() + chord);
        }
    }
    const double total = params.empty() ? 0.0 : params.back();

    // The input parameters are sampled along with the even steps so that the given points stay on
    // the result. Chords 1 and 3 with n = 2 give 0, 1, 4 and 0, 2, 4, which merge to 0, 1, 2, 4.
    std::vector<double> samples = params;
    if (n >= 1)
        for (int k = 0; k <= n; ++k)
            samples.push_back(k * total / n);
    // A not-a-number coordinate would break the ordering that the sort needs.
    std::erase_if(samples, [](double t) { return !std::isfinite(t); });
    std::sort(samples.begin(), samples.end());

    std::vector<kyPoint> curve;
    double kept = 0.0;
    for (const double t : samples) {
        if (!curve.empty() && t - kept <= kTol)
            continue;
        kept = t;
        curve.push_back(lagrange_point(pts, params, t));
    }
    out.insert(out.end(), curve.begin(), curve.end());
}
