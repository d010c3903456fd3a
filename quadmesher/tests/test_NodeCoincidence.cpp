// The check for coinciding nodes, on a handful of nodes and a recording sink.
#include "quadmesher/MeshOutput.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kvsQuadMesher;

namespace {

// The callback receives nothing but the line, so the lines have to be collected in a global. It
// must be cleared before each check whose lines are counted.
std::vector<std::string> g_lines;
void record(const char* line)
{
    g_lines.emplace_back(line);
}

// Compares whole lines and adds each match as 1, so a pair reported twice would count as two.
int reportedPairs()
{
    int pairs = 0;
    for (const std::string& line : g_lines)
        pairs += line == "A pair of possibly coinciding nodes identified:\n";
    return pairs;
}

TEST(NodeCoincidence, BothChecksFindThePairsWithinTheTolerance)
{
    struct Case {
        const char* name;
        kyQsNode a, b;
        bool bCoincide;
    };
    // In the first case the offset is at right angles to (3,4), since 3 * 0.8 - 4 * 0.6 = 0, so
    // both nodes are 5 from the origin. The tolerance grows with that distance: 0.01 still
    // coincides near 2e5, while 1e-5 at 0.5 does not.
    const Case cases[] = {
        {"1e-7 apart at one distance from the origin", {"R1", 3, 4, 0}, {"R1", 3 + 0.8e-7, 4 - 0.6e-7, 0}, true},
        {"1.2e-6 apart along a ray from the origin", {"R1", 1, 0, 0}, {"R1", 1 + 1.2e-6, 0, 0}, true},
        {"a node at the origin", {"P1", 0, 0, 0}, {"R1", 1e-7, 0, 0}, true},
        {"two nodes at the origin", {"P1", 0, 0, 0}, {"P2", 0, 0, 0}, true},
        {"millimetres far from the origin", {"QL1", 1e5, 2e5, 0}, {"QL2", 1e5 + 0.01, 2e5, 0}, true},
        {"a step apart", {"R1", 1, 0, 0}, {"R1", 1.5, 0, 0}, false},
        {"1e-5 apart near the origin", {"R1", 0.5, 0, 0}, {"R1", 0.5 + 1e-5, 0, 0}, false},
        {"a millimetre apart far from the origin", {"R1", 1e5, 0, 0}, {"R1", 1e5 + 1, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuadSurfaceJob job({}, &record);
        // A node far from both, so that the pair is not alone in the order.
        job.nodes = {c.a, {"R1", 50, 50, 50}, c.b};
        g_lines.clear();
        checkNodeCoincidence(job);
        EXPECT_EQ(reportedPairs(), c.bCoincide ? 1 : 0);
        EXPECT_EQ(g_lines.back(), "... over.\n");
        // Both checks write to the same list, so the second one must start from an empty list.
        g_lines.clear();
        checkAllNodePairs(job);
        EXPECT_EQ(reportedPairs(), c.bCoincide ? 1 : 0);
        EXPECT_EQ(g_lines.back(), " ... complete.\n");
    }
}

TEST(NodeCoincidence, ReportNamesBothNodesAndTheirOwners)
{
    QuadSurfaceJob job({}, &record);
    // The last two nodes differ by 1e-7 in y. The report numbers them 2 and 3, counting from 1.
    job.nodes = {{"P1", 0, 0, 0}, {"QL3", 1, 0, 0}, {"R1", 1, 1e-7, 0}};
    g_lines.clear();
    checkNodeCoincidence(job);
    const std::string expected = "*** node[      2]=( 1.0000000e+00, 0.0000000e+00, 0.0000000e+00) belongs to QL3\n"
                                 "    node[      3]=( 1.0000000e+00, 1.0000000e-07, 0.0000000e+00) belongs to R1\n"
                                 "    coincide; dist= 1.0000000e-07\n";
    EXPECT_NE(std::find(g_lines.begin(), g_lines.end(), expected), g_lines.end());
    EXPECT_EQ(g_lines.front(), "... checking stage          0  (node          1)...   (total=         3)\n");
}

TEST(MemoryFigures, AreComputedWithoutOverflow)
{
    // 5011 * 192 = 962112 bytes is less than 2^20, so the shift gives 0.
    EXPECT_EQ(nodeMemoryMegabytes(5000), 0);
    EXPECT_EQ(nodeMemoryMegabytes(1000000), (1000011LL * 192) >> 20);
    // The limit is the largest int, so adding 11 already needs 64 bits.
    EXPECT_EQ(nodeMemoryMegabytes(2147483647), (2147483658LL * 192) >> 20);
    // 4178605 * 202 = 844078210 bytes, which is cut down to 804.
    EXPECT_EQ(patchMemoryMegabytes(200, 150, 150), ((25915LL * 150 + 568 * 150 + 27619 + 178536) * 202) >> 20);
    EXPECT_EQ(patchMemoryMegabytes(100000, 10000, 10000),
              ((25915LL * 10000 + 568 * 10000 + 27619 + 178536) * 100002) >> 20);
}

} // namespace
