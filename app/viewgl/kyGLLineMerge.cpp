#include "app/viewgl/kyGLLineMerge.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>

namespace {

using Point = std::array<double, 3>;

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
    // The line ends grouped by their point (the same hash of their bits and equal coordinates), each group's
    // lines in the order of the ends: end e of line i is end 2i + e.
    std::vector<std::uint32_t> groupOf(2 * n);
    std::vector<std::size_t> first; // the first end of each group
    {
        struct Slot {
            std::uint64_t hash = 0;
            std::uint32_t group = 0; // 1 + the group; 0 for a free slot
        };
        std::size_t size = 64;
        while (size < 4 * n)
            size *= 2;
        std::vector<Slot> slots(size);
        const std::size_t mask = size - 1;
        for (std::size_t k = 0; k < 2 * n; ++k) {
            const Point p = end_of(xyz, k / 2, static_cast<int>(k % 2));
            const std::uint64_t hash = kyglHashCoordinates(p.data(), p.size());
            // Mixed, so that the low bits that index the slots take every bit of the hash.
            std::uint64_t m = (hash ^ (hash >> 33)) * 0xff51afd7ed558ccdull;
            m = (m ^ (m >> 33)) * 0xc4ceb9fe1a85ec53ull;
            std::size_t at = (m ^ (m >> 33)) & mask;
            for (;; at = (at + 1) & mask) {
                Slot& s = slots[at];
                if (s.group == 0) {
                    first.push_back(k);
                    s = {hash, static_cast<std::uint32_t>(first.size())};
                } else if (s.hash != hash || end_of(xyz, first[s.group - 1] / 2, first[s.group - 1] % 2) != p) {
                    continue;
                }
                groupOf[k] = s.group - 1;
                break;
            }
        }
    }
    std::vector<std::uint32_t> start(first.size() + 1, 0), lines(2 * n);
    for (std::size_t k = 0; k < 2 * n; ++k)
        ++start[groupOf[k] + 1];
    for (std::size_t g = 0; g < first.size(); ++g)
        start[g + 1] += start[g];
    {
        std::vector<std::uint32_t> filled(start.begin(), start.end() - 1);
        for (std::size_t k = 0; k < 2 * n; ++k)
            lines[filled[groupOf[k]]++] = static_cast<std::uint32_t>(k / 2);
    }
    std::vector<char> used(n, 0);
    // From the end p (of group g) of a chain going in direction d, the unused line that goes on from p, with
    // its far end and that end's group.
    auto next = [&](const Point& p, std::uint32_t g, const Point& d, Point& far, std::uint32_t& farGroup) {
        for (std::uint32_t k = start[g]; k < start[g + 1]; ++k) {
            const std::size_t j = lines[k];
            if (used[j])
                continue;
            const Point a = end_of(xyz, j, 0), b = end_of(xyz, j, 1);
            const bool fromA = a == p;
            const Point other = fromA ? b : a;
            if (continues(d, minus(other, p))) {
                used[j] = 1;
                far = other;
                farGroup = groupOf[2 * j + (fromA ? 1 : 0)];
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
        std::uint32_t ga = groupOf[2 * i], gb = groupOf[2 * i + 1];
        const Point d = minus(b, a);
        if (dot(d, d) > 0.0) {
            Point far;
            std::uint32_t g = 0;
            while (next(b, gb, d, far, g))
                b = far, gb = g;
            const Point back = {-d[0], -d[1], -d[2]};
            while (next(a, ga, back, far, g))
                a = far, ga = g;
        }
        out.insert(out.end(), {a[0], a[1], a[2], b[0], b[1], b[2]});
    }
    return out;
}
