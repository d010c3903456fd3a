// Lines that continue one another become one line from the first end to the last; anything else stays apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "app/viewgl/kyGLLineMerge.h"

namespace {

using Line = std::array<double, 6>;

// Six numbers a line, first end then second, which is the layout kyglMergeCollinearLines takes.
std::vector<double> flat(const std::vector<Line>& lines)
{
    std::vector<double> out;
    for (const Line& l : lines)
        out.insert(out.end(), l.begin(), l.end());
    return out;
}

// Each line with its lesser end first, the lines in order, so that results compare whatever their direction.
std::vector<Line> canonical(const std::vector<double>& xyz)
{
    std::vector<Line> out;
    for (std::size_t i = 0; i + 6 <= xyz.size(); i += 6) {
        Line l;
        std::copy(xyz.begin() + static_cast<long>(i), xyz.begin() + static_cast<long>(i) + 6, l.begin());
        // Ends compare by x, then y, then z, so {2,0,0, 1,0,0} becomes {1,0,0, 2,0,0}.
        if (std::array<double, 3>{l[3], l[4], l[5]} < std::array<double, 3>{l[0], l[1], l[2]})
            l = {l[3], l[4], l[5], l[0], l[1], l[2]};
        out.push_back(l);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The results are compared exactly, so a merged line must end on input coordinates, not on
// recomputed ones. Two cases bound the straightness test from either side: a sideways step of
// 0.001 over a length of 1 must stay a bend, while the slanted row must merge although its
// decimals, once rounded to doubles, are not exactly in proportion.
TEST(GLLineMerge, OnlyLinesContinuingEndToEndBecomeOne)
{
    struct Case {
        const char* name;
        std::vector<Line> lines, merged;
    };
    const Case cases[] = {
        {"a row, one line drawn the other way",
         {{0, 0, 0, 1, 0, 0}, {2, 0, 0, 1, 0, 0}, {2, 0, 0, 3, 0, 0}},
         {{0, 0, 0, 3, 0, 0}}},
        {"two rows crossing at a node",
         {{0, 0, 0, 1, 0, 0}, {1, 0, 0, 2, 0, 0}, {1, -1, 0, 1, 0, 0}, {1, 0, 0, 1, 1, 0}},
         {{0, 0, 0, 2, 0, 0}, {1, -1, 0, 1, 1, 0}}},
        {"a bend stays two lines",
         {{0, 0, 0, 1, 0, 0}, {1, 0, 0, 2, 0.001, 0}},
         {{0, 0, 0, 1, 0, 0}, {1, 0, 0, 2, 0.001, 0}}},
        {"collinear with a gap", {{0, 0, 0, 1, 0, 0}, {2, 0, 0, 3, 0, 0}}, {{0, 0, 0, 1, 0, 0}, {2, 0, 0, 3, 0, 0}}},
        {"turning back over itself",
         {{0, 0, 0, 2, 0, 0}, {2, 0, 0, 1, 0, 0}},
         {{0, 0, 0, 2, 0, 0}, {1, 0, 0, 2, 0, 0}}},
        {"a slanted row in 3-D",
         {{0, 0, 0, 0.1, 0.2, 0.3}, {0.1, 0.2, 0.3, 0.3, 0.6, 0.9}},
         {{0, 0, 0, 0.3, 0.6, 0.9}}},
        {"a point-like line is kept", {{1, 1, 1, 1, 1, 1}}, {{1, 1, 1, 1, 1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The expected lines are sorted but not turned round, so each line in merged has to be
        // written with its lesser end first.
        std::vector<Line> expected = c.merged;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(canonical(kyglMergeCollinearLines(flat(c.lines))), expected);
    }
}

} // namespace
