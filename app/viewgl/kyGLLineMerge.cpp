#include "app/viewgl/kyGLLineMerge.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <unordered_map>

namespace {

using Point = std::array<double, 3>;

struct PointHash {
    std::size_t operator()(const Point& p) const { return kyglHashCoordinates(p.data(), p.size()); }
};

Point end_of(const std::vector<double>& xyz, std::size_t line, int end)
{
    const double* p = &xyz[6 * line + 3 * static_cast<std::size_t>(end)];
    return {p[0], p[1], p[2]};
}

Point minus(const Point& a, const Point& b)
{
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

double dot(const Point& a, const Point& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Whether b goes on in the direction of a: parallel to far below a pixel over any length the view shows.
bool continues(const Point& a, const Point& b)
{
    const Point c = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double aa = dot(a, a), bb = dot(b, b);
    return aa > 0.0 && bb > 0.0 && dot(a, b) > 0.0 && dot(c, c) <= 1e-24 * aa * bb;
}

} // namespace

std::size_t kyglHashCoordinates(const double* v, std::size_t n)
{
    std::size_t h = 0;
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v[i], sizeof bits);
        h = (h ^ std::hash<std::uint64_t>()(bits)) * 0x100000001b3ull;
    }
    return h;
}

std::vector<double> kyglMergeCollinearLines(const std::vector<double>& xyz)
{
    const std::size_t n = xyz.size() / 6;
    std::unordered_map<Point, std::vector<std::size_t>, PointHash> at;
    at.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i)
        for (int e = 0; e < 2; ++e)
            at[end_of(xyz, i, e)].push_back(i);
    std::vector<char> used(n, 0);
    // From the end p of a chain going in direction d, the unused line that goes on from p, with its far end.
    auto next = [&](const Point& p, const Point& d, Point& far) {
        for (const std::size_t j : at[p]) {
            if (used[j])
                continue;
            const Point a = end_of(xyz, j, 0), b = end_of(xyz, j, 1);
            const Point other = a == p ? b : a;
            if (continues(d, minus(other, p))) {
                used[j] = 1;
                far = other;
                return true;
            }
        }
        return false;
    };
    std::vector<double> out;
    out.reserve(xyz.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (used[i])
            continue;
        used[i] = 1;
        Point a = end_of(xyz, i, 0), b = end_of(xyz, i, 1);
        const Point d = minus(b, a);
        if (dot(d, d) > 0.0) {
            Point far;
            while (next(b, d, far))
                b = far;
            const Point back = {-d[0], -d[1], -d[2]};
            while (next(a, back, far))
                a = far;
        }
        out.insert(out.end(), {a[0], a[1], a[2], b[0], b[1], b[2]});
    }
    return out;
}
