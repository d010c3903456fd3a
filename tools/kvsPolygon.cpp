/*
 * Plane geometry on polygons, segments and boxes. Area and centroid sum a fan of signed triangles
 * from the first vertex, so triangles lying outside a concave outline cancel against those that
 * cover them. The box tests over nodes apply the single-point test to one node after another and
 * stop at the first outside. No state is kept between calls, and the input arrays are only read.
 */
#include "tools/kvsPolygon.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Scaled by the data in polygon_centroid, is_rectangle and colinear_segments.
// closestPtSegmentSegment compares it unscaled with squared lengths and line_intersect2d with
// cross products, so there the unit of the coordinates matters.
constexpr double kTol = 5e-7;

double fan_term(const kyPoint& p0, const kyPoint& a, const kyPoint& b)
{
    return (a.x - p0.x) * (b.y - p0.y) - (b.x - p0.x) * (a.y - p0.y);
}

// Returns the doubled signed area; out gets x and y only.
double polygon_centroid(kyPoint& out, const kyPoint* pts, int n)
{
    double a2 = 0.0, magnitude = 0.0, sx = 0.0, sy = 0.0;
    for (int i = 1; i + 1 < n; ++i) {
        const double w = fan_term(pts[0], pts[i], pts[i + 1]);
        a2 += w;
        // The sum without signs is the scale a2 is judged against, which makes the collinearity
        // test independent of the polygon's size.
        magnitude += std::fabs(w);
        // Three times the triangle's centroid, weighted by its doubled area; the division by 3 *
        // a2 undoes both. The unit square from (0, 0) has two terms of w = 1 adding 2 and 1 to sx,
        // so x = 3 / 6 = 0.5.
        sx += (pts[0].x + pts[i].x + pts[i + 1].x) * w;
        sy += (pts[0].y + pts[i].y + pts[i + 1].y) * w;
    }
    // Collinear vertices leave only rounding in a2; dividing by it would place the centroid anywhere.
    if (n < 3 || !(std::fabs(a2) > kTol * magnitude)) {
        // The negated comparison also brings a NaN sum here, and coinciding points, where a2 and
        // magnitude are both 0.
        double mx = 0.0, my = 0.0;
        for (int i = 0; i < n; ++i) {
            mx += pts[i].x;
            my += pts[i].y;
        }
        out.x = n > 0 ? mx / n : 0.0;
        out.y = n > 0 ? my / n : 0.0;
        return 0.0;
    }
    out.x = sx / (3.0 * a2);
    out.y = sy / (3.0 * a2);
    return a2;
}
} // namespace

double _area(kyPoint a, kyPoint b, kyPoint c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

double area(const kyPoint* pts, int n)
{
    double sum = 0.0;
    for (int i = 1; i + 1 < n; ++i)
        sum += fan_term(pts[0], pts[i], pts[i + 1]);
    return 0.5 * sum;
}

void _centroid(kyPoint& out, kyPoint a, kyPoint b, kyPoint c)
{
    out.x = a.x + b.x + c.x;
    out.y = a.y + b.y + c.y;
}

double centroid(kyPoint& out, const kyPoint* pts, int n)
{
    return 0.5 * polygon_centroid(out, pts, n);
}

double centroid(kyPoint& out, const std::vector<kyPoint>& pts)
{
    // Capping the size before the cast keeps n from turning negative.
    const int n = static_cast<int>(std::min<size_t>(pts.size(), std::numeric_limits<int>::max()));
    return std::fabs(0.5 * polygon_centroid(out, pts.data(), n));
}

int inpolygon(const kyPoint* poly, int n, kyPoint p)
{
    if (n < 1)
        return 0;
    int count = 0;
    kyPoint e1 = poly[0];
    // i runs to n so that the edge from the last vertex back to the first is counted too.
    for (int i = 1; i <= n; ++i) {
        const kyPoint e2 = poly[i % n];
        // Counts edges met by the ray from p towards larger x. The lower end of an edge is left
        // out and the upper one kept, so a ray through a vertex where the outline goes on upwards
        // counts once, not twice. Level edges are skipped, which also keeps e2.y - e1.y from being
        // 0 in the division below.
        if (p.y > std::min(e1.y, e2.y) && p.y <= std::max(e1.y, e2.y) && p.x <= std::max(e1.x, e2.x) && e1.y != e2.y) {
            if (e1.x == e2.x)
                ++count;
            else if (p.x <= (p.y - e1.y) * (e2.x - e1.x) / (e2.y - e1.y) + e1.x)
                ++count;
        }
        e1 = e2;
    }
    return count % 2;
}

int onpolygon(const kyPoint* poly, int n, kyPoint p, double tol)
{
    for (int i = 0; i < n; ++i) {
        const kyPoint& a = poly[i];
        const kyPoint& b = poly[(i + 1) % n]; // the closing edge last
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double q = dx * dx + dy * dy;
        // An edge of zero length, which n = 1 also gives, takes its vertex as the foot.
        const double t = q != 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / q : 0.0;
        const kyPoint foot(a.x + t * dx, a.y + t * dy, 0.0);
        if (t >= 0.0 && t <= 1.0 && calc_distance(p, foot) <= tol)
            return 1;
    }
    return 0;
}

int test_convex(const kyPoint* poly, int n)
{
    if (n < 3)
        return 0;
    bool right = false, left = false;
    for (int i = 0; i < n; ++i) {
        const kyPoint& a = poly[i];
        const kyPoint& b = poly[(i + 1) % n];
        const kyPoint& c = poly[(i + 2) % n];
        // The z part of the cross product of two successive edges: its sign is the turn at b.
        // Straight vertices give 0 and decide nothing; one left and one right turn together end
        // the search.
        const double z = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (z < 0.0)
            right = true;
        else if (z > 0.0)
            left = true;
        if (right && left)
            return -1;
    }
    return right || left ? 1 : 0;
}

bool is_rectangle(kyPoint a, kyPoint b, kyPoint c, kyPoint d)
{
    // Pythagoras at the four corners, on squared lengths, so no roots are taken. Sides 3 and 4
    // give 9 + 16 - 25 = 0 at b. With a and b equal, bound is 0 and the sums must match exactly.
    const double ab = square_distance(a, b), bc = square_distance(b, c), cd = square_distance(c, d);
    const double ad = square_distance(a, d), ac = square_distance(a, c), bd = square_distance(b, d);
    const double bound = kTol * ab;
    return std::fabs(ab + bc - ac) <= bound && std::fabs(bc + cd - bd) <= bound && std::fabs(ad + cd - ac) <= bound &&
           std::fabs(ab + ad - bd) <= bound;
}

bool inward(kyPoint a, kyPoint b, kyPoint c, kyPoint p)
{
    kyPoint n;
    cross(n, b - a, c - b);
    return dot(n, p - b) < 0.0;
}

bool inbox(const kyPoint box[8], kyPoint p)
{
    // The order of the corners makes the normal of each of the six faces point out of the box;
    // swapping two corners of a call would turn its test round.
    return inward(box[0], box[1], box[3], p) && inward(box[1], box[5], box[7], p) &&
           inward(box[5], box[4], box[6], p) && inward(box[4], box[0], box[2], p) &&
           inward(box[0], box[4], box[5], p) && inward(box[6], box[2], box[3], p);
}

bool inbox(const kyPoint box[8], const kyNd* nodes, int n)
{
    for (int i = 0; i < n; ++i)
        if (!inbox(box, kyPoint(nodes[i].x, nodes[i].y, nodes[i].z)))
            return false;
    return true;
}

bool incube(kyPoint lo, kyPoint hi, kyPoint p)
{
    return lo.x <= p.x && p.x <= hi.x && lo.y <= p.y && p.y <= hi.y && lo.z <= p.z && p.z <= hi.z;
}

bool incube(kyPoint lo, kyPoint hi, const kyNd* nodes, int n)
{
    for (int i = 0; i < n; ++i)
        if (!incube(lo, hi, kyPoint(nodes[i].x, nodes[i].y, nodes[i].z)))
            return false;
    return true;
}

bool colinear_segments(const kyPoint& a, const kyPoint& b, const kyPoint& c)
{
    const double lab = calc_distance(a, b), lbc = calc_distance(b, c), lac = calc_distance(a, c);
    if (lab == 0.0 || lbc == 0.0 || lac == 0.0)
        return true;
    // The way over b is longer than a-c unless b lies between them. Lengths 3, 4 and 7 leave 0,
    // below 3 * 5e-7; lengths 3, 4 and 5 leave 2, so b is off the segment.
    return std::min({lab, lbc, lac}) * kTol > std::fabs(lab + lbc - lac);
}

bool perperdicularPtPointSegment(const kyPoint& p, const kyPoint& a, const kyPoint& b, double& t, kyPoint& foot)
{
    const kyPoint ab = b - a;
    const double q = dot(ab, ab);
    t = q != 0.0 ? dot(p - a, ab) / q : 0.0;
    foot = a + t * ab;
    return t >= 0.0 && t <= 1.0;
}

double closestPtSegmentSegment(const kyPoint& p1, const kyPoint& q1, const kyPoint& p2, const kyPoint& q2, double& s,
                               double& t, kyPoint& c1, kyPoint& c2)
{
    const kyPoint d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const double a = dot(d1, d1), e = dot(d2, d2), f = dot(d2, r);
    // a and e are squared lengths; a segment at or below the bound is treated as a point, which
    // keeps the divisions by a and e below from blowing up.
    if (a <= kTol && e <= kTol) {
        s = t = 0.0;
        c1 = p1;
        c2 = p2;
        return square_distance(c1, c2);
    }
    if (a <= kTol) {
        s = 0.0;
        t = clamp(f / e, 0.0, 1.0);
    } else {
        const double c = dot(d1, r);
        if (e <= kTol) {
            t = 0.0;
            s = clamp(-c / a, 0.0, 1.0);
        } else {
            const double b = dot(d1, d2);
            const double den = a * e - b * b;
            // Closest point of the two infinite lines, clamped to the first segment. Parallel
            // lines have den = 0 and no single answer, so s starts at 0 and t follows from it.
            s = den != 0.0 ? clamp((b * f - c * e) / den, 0.0, 1.0) : 0.0;
            t = (b * s + f) / e;
            // Once t is clamped, s no longer belongs to it and is found again for that end. For
            // (0,0)-(2,0) and (3,1)-(3,3), t = -0.5 becomes 0, s = 6 / 4 is clamped to 1, and the
            // result is 1 + 1 = 2.
            if (t < 0.0) {
                t = 0.0;
                s = clamp(-c / a, 0.0, 1.0);
            } else if (t > 1.0) {
                t = 1.0;
                s = clamp((b - c) / a, 0.0, 1.0);
            }
        }
    }
    c1 = p1 + s * d1;
    c2 = p2 + t * d2;
    return square_distance(c1, c2);
}

int line_intersect2d(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4, double* x,
                     double* y)
{
    const double den = (y4 - y3) * (x2 - x1) - (x4 - x3) * (y2 - y1);
    const double na = (x4 - x3) * (y1 - y3) - (y4 - y3) * (x1 - x3);
    const double nb = (x2 - x1) * (y1 - y3) - (y2 - y1) * (x1 - x3);
    if (std::fabs(na) < kTol && std::fabs(nb) < kTol && std::fabs(den) < kTol) {
        *x = 0.5 * (x1 + x2);
        *y = 0.5 * (y1 + y2);
        return 1;
    }
    if (std::fabs(den) >= kTol) {
        // Positions along the first and second segment; both must be in [0, 1]. For (0,0)-(2,2)
        // and (0,2)-(2,0), den = -8 and na = nb = -4, so both are 0.5 and the point is (1, 1).
        const double ua = na / den, ub = nb / den;
        if (ua >= 0.0 && ua <= 1.0 && ub >= 0.0 && ub <= 1.0) {
            *x = x1 + ua * (x2 - x1);
            *y = y1 + ua * (y2 - y1);
            return 1;
        }
    }
    *x = *y = 0.0;
    return 0;
}

bool clipLine(CPoint lo, CPoint hi, kyPoint a, kyPoint b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {a.x - lo.x, hi.x - a.x, a.y - lo.y, hi.y - a.y};
    double t0 = 0.0, t1 = 1.0;
    // Each pass cuts the range t0..t1 of the segment by one border: a negative p enters there and
    // raises t0, a positive one leaves and lowers t1. An empty range means no part is inside. For
    // the box (0,0)-(10,10) and (-5,5)-(5,5), the left border gives -5 / -10 = 0.5 and the right
    // one 1.5, so 0.5..1 remains.
    for (int i = 0; i < 4; ++i) {
        if (p[i] < 0.0) {
            const double r = q[i] / p[i];
            if (r > t1)
                return false;
            if (r > t0)
                t0 = r;
        } else if (p[i] > 0.0) {
            const double r = q[i] / p[i];
            if (r < t0)
                return false;
            if (r < t1)
                t1 = r;
        } else if (q[i] < 0.0) {
            // Parallel to this border and beyond it; no t can bring the segment in.
            return false;
        }
    }
    return true;
}
