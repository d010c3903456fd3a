/*
 * Plane geometry for concrete sections: areas and centroids, point location, inertia, rotation,
 * clipping and the layout of bars. A polygon is a point list whose last point joins the first, so
 * the closing point need not be repeated. The area routines build on one another, and the inertia
 * routine combines the net centroid with the point test over a grid. No state is kept between
 * calls.
 */
#include "rc/RcGeometry.h"

#include <algorithm>
#include <cmath>

// Sums a fan of triangles from the first point, which also holds for concave outlines because the
// signed parts cancel. The area is positive for counter-clockwise points and negative for
// clockwise ones.
double rc_polygon_area(const kyRcPoint* pts, int n, kyRcPoint& centroid)
{
    centroid = kyRcPoint();
    if (n < 3)
        return 0.0;
    double sum = 0.0, sx = 0.0, sy = 0.0;
    const kyRcPoint p0 = pts[0];
    for (int k = 1; k + 1 < n; ++k) {
        const kyRcPoint& a = pts[k];
        const kyRcPoint& b = pts[k + 1];
        const double w = (a.x - p0.x) * (b.y - p0.y) - (b.x - p0.x) * (a.y - p0.y);
        sum += w;
        // The three x values add up to three times the triangle's centroid, hence the 3 in the
        // final division. A unit square at the origin gives sum = 2 and sx = 3, so x = 3 / 6 =
        // 0.5.
        sx += w * (p0.x + a.x + b.x);
        sy += w * (p0.y + a.y + b.y);
    }
    if (sum == 0.0)
        return 0.0;
    centroid = kyRcPoint(sx / (3.0 * sum), sy / (3.0 * sum));
    return sum / 2.0;
}

double rc_polygon_area(const std::vector<kyRcPoint>& pts, kyRcPoint& centroid)
{
    return rc_polygon_area(pts.data(), static_cast<int>(pts.size()), centroid);
}

// Openings are subtracted with their signed areas, so they must run in the same direction as the
// outline; an opposite one would add its area.
double rc_section_area(const std::vector<kyRcPoint>& outline,
                       const std::array<std::vector<kyRcPoint>, kRcOpeningCount>& openings, kyRcPoint& centroid)
{
    kyRcPoint c;
    double area = rc_polygon_area(outline, c);
    double mx = area * c.x, my = area * c.y;
    for (const auto& opening : openings) {
        if (opening.size() < 3)
            continue;
        const double a = rc_polygon_area(opening, c);
        area -= a;
        mx -= a * c.x;
        my -= a * c.y;
    }
    centroid = area != 0.0 ? kyRcPoint(mx / area, my / area) : kyRcPoint();
    return area;
}

void rc_polygon_bounds(const kyRcPoint* pts, int n, double& minX, double& minY, double& maxX, double& maxY)
{
    minX = minY = maxX = maxY = 0.0;
    for (int i = 0; i < n; ++i) {
        // The first point seeds all four bounds; an empty list leaves them at zero.
        if (i == 0 || pts[i].x < minX)
            minX = pts[i].x;
        if (i == 0 || pts[i].x > maxX)
            maxX = pts[i].x;
        if (i == 0 || pts[i].y < minY)
            minY = pts[i].y;
        if (i == 0 || pts[i].y > maxY)
            maxY = pts[i].y;
    }
}

// Casts a ray towards +x and flips the state at each edge it meets; an odd number of crossings
// means inside.
bool rc_in_polygon(const kyRcPoint* poly, int n, kyRcPoint p)
{
    bool inside = false;
    for (int i = 0; i < n; ++i) {
        const kyRcPoint& a = poly[i];
        const kyRcPoint& b = poly[(i + 1) % n];
        // A horizontal edge would divide by zero below, and its neighbours already settle the
        // count.
        if (a.y == b.y)
            continue;
        // The y range excludes the lower end and includes the upper, so a ray through a vertex
        // between a rising and a following edge counts it once. On a rectangle this puts the top
        // and right sides inside, the bottom and left sides outside.
        if (p.y <= std::min(a.y, b.y) || p.y > std::max(a.y, b.y) || p.x > std::max(a.x, b.x))
            continue;
        if (a.x == b.x || p.x <= (p.y - a.y) * (b.x - a.x) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

bool rc_in_polygon(const std::vector<kyRcPoint>& poly, kyRcPoint p)
{
    return rc_in_polygon(poly.data(), static_cast<int>(poly.size()), p);
}

bool rc_on_polygon_edge(const std::vector<kyRcPoint>& poly, kyRcPoint p)
{
    const std::size_t n = poly.size();
    for (std::size_t i = 0; i < n; ++i) {
        const kyRcPoint& a = poly[i];
        const kyRcPoint& b = poly[(i + 1) % n];
        const double ex = b.x - a.x, ey = b.y - a.y;
        const double len2 = ex * ex + ey * ey;
        // Repeated points form an edge without length, which cannot be projected on and is
        // compared as a point.
        if (len2 == 0.0) {
            if (p.x == a.x && p.y == a.y)
                return true;
            continue;
        }
        const double t = ((p.x - a.x) * ex + (p.y - a.y) * ey) / len2;
        if (t < 0.0 || t > 1.0)
            continue;
        // The test is exact, with no tolerance: p must coincide with its projection on the edge.
        if (std::hypot(a.x + t * ex - p.x, a.y + t * ey - p.y) == 0.0)
            return true;
    }
    return false;
}

// Returns the inertia about the x axis, about the y axis and the product of inertia, all through
// the net centroid. Each cell of a 100 by 100 grid over the bounds counts whole or not at all, by
// its centre.
std::array<double, 3> rc_grid_inertia(const std::vector<kyRcPoint>& outline,
                                      const std::array<std::vector<kyRcPoint>, kRcOpeningCount>& openings)
{
    std::array<double, 3> result{};
    if (outline.size() < 3)
        return result;
    double minX, minY, maxX, maxY;
    rc_polygon_bounds(outline.data(), static_cast<int>(outline.size()), minX, minY, maxX, maxY);
    constexpr int kCells = 100;
    const double dx = (maxX - minX) / kCells, dy = (maxY - minY) / kCells, dA = dx * dy;
    kyRcPoint c;
    rc_section_area(outline, openings, c);
    for (int i = 0; i < kCells; ++i) {
        for (int j = 0; j < kCells; ++j) {
            const kyRcPoint p(minX + dx / 2 + i * dx, minY + dy / 2 + j * dy);
            if (!rc_in_polygon(outline, p))
                continue;
            bool inOpening = false;
            for (const auto& opening : openings)
                if (opening.size() >= 3 && rc_in_polygon(opening, p))
                    inOpening = true;
            if (inOpening)
                continue;
            // A cell's own inertia keeps the sum exact for cells that the outline covers whole.
            result[0] += dA * (p.y - c.y) * (p.y - c.y) + dA * dy * dy / 12.0;
            result[1] += dA * (p.x - c.x) * (p.x - c.x) + dA * dx * dx / 12.0;
            // A cell's own product of inertia is zero by symmetry, so no extra term is needed.
            result[2] += dA * (p.x - c.x) * (p.y - c.y);
        }
    }
    return result;
}

void rc_rotate_points(std::vector<kyRcPoint>& pts, double t)
{
    if (t == 0.0)
        return;
    // The cosine of a floating-point quarter turn is about 6e-17, not 0, which would tilt level
    // faces slightly.
    double c = std::cos(t), s = std::sin(t);
    // Quarter turns stay exact, so a rectangle turned by 90 degrees keeps its faces level.
    if (std::fabs(c) < 5e-7)
        c = 0.0;
    if (std::fabs(s) < 5e-7)
        s = 0.0;
    for (kyRcPoint& p : pts)
        p = kyRcPoint(p.x * c - p.y * s, p.x * s + p.y * c);
}

std::vector<kyRcPoint> rc_clip_above(const std::vector<kyRcPoint>& poly, double level)
{
    std::vector<kyRcPoint> out;
    const std::size_t n = poly.size();
    out.reserve(n + 4);
    for (std::size_t i = 0; i < n; ++i) {
        const kyRcPoint& a = poly[i];
        const kyRcPoint& b = poly[(i + 1) % n];
        if (a.y >= level)
            out.push_back(a);
        if (a.y == b.y)
            continue;
        const double t = (level - a.y) / (b.y - a.y);
        // A vertex exactly on the level can come out more than once; the repeats add no area.
        if (t >= 0.0 && t <= 1.0)
            out.emplace_back(a.x + t * (b.x - a.x), level);
    }
    return out;
}

int rc_expand_line_bars(const std::vector<kyLineBar>& rows, double mergeDistance, std::vector<kySingleBar>& bars)
{
    bars.clear();
    for (const kyLineBar& row : rows) {
        if (row.count <= 0)
            continue;
        // A single bar sits at the middle of its row, as the division by count - 1 below needs two
        // or more.
        if (row.count == 1) {
            bars.push_back({(row.x1 + row.x2) / 2, (row.y1 + row.y2) / 2, row.barSize});
            continue;
        }
        for (int j = 0; j < row.count; ++j) {
            const double f = static_cast<double>(j) / (row.count - 1);
            bars.push_back({row.x1 + (row.x2 - row.x1) * f, row.y1 + (row.y2 - row.y1) * f, row.barSize});
        }
    }
    if (bars.size() < 2)
        return 0;
    std::vector<kySingleBar> kept;
    int dropped = 0, coincident = 0;
    // A bar is dropped when any later bar is too close, even one that is dropped itself. Bars at
    // 0, 1 and 2 with a merge distance of 1.5 leave only the one at 2.
    for (std::size_t i = 0; i < bars.size(); ++i) {
        bool close = false, same = false;
        for (std::size_t k = i + 1; k < bars.size(); ++k) {
            const double dist = std::hypot(bars[k].x - bars[i].x, bars[k].y - bars[i].y);
            close = close || dist < mergeDistance;
            same = same || dist < 5e-7;
        }
        if (close) {
            ++dropped;
            coincident += same ? 1 : 0;
        } else {
            kept.push_back(bars[i]);
        }
    }
    bars = std::move(kept);
    // Bars lying on a later one, as where two rows share a corner, are dropped but not reported;
    // the count covers only those that were apart.
    return std::max(dropped - coincident, 0);
}

double rc_clear_spacing(const std::vector<kySingleBar>& bars, const kyBarDatabase& database)
{
    if (bars.size() < 2)
        return 0.0;
    auto diameter = [&database](const kySingleBar& b) {
        // barSize is an index into the database; one out of range counts as zero diameter, so the
        // distance then runs to the bar's centre.
        return b.barSize >= 0 && b.barSize < static_cast<int>(database.bars.size()) ? database.bars[b.barSize].diameter
                                                                                    : 0.0;
    };
    auto clear = [&](const kySingleBar& a, const kySingleBar& b) {
        return std::hypot(b.x - a.x, b.y - a.y) - diameter(a) / 2 - diameter(b) / 2;
    };
    double result = clear(bars.front(), bars.back());
    for (std::size_t i = 0; i < bars.size(); ++i)
        for (std::size_t k = i + 1; k < bars.size(); ++k)
            result = std::min(result, clear(bars[i], bars[k]));
    // Overlapping bars give a negative distance, reported as 0, the same as for fewer than two
    // bars.
    return std::max(result, 0.0);
}
