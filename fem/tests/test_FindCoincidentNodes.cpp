/*
 * Checks the merging of nodes that lie closer together than a tolerance, and the dropping of
 * member releases that free nothing. Hand-made cases and random clusters go through
 * FindCoincidentNodes, which fills one list with the replaced nodes and one with the nodes that
 * stay. CountCoincidentNodes must give the same number of replaced nodes on several thread counts.
 * Node lists have to be in order of distance from the origin before either call, so the generated
 * ones pass through by_origin_distance first. The release test stands apart and shares no data
 * with the others.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "fem/model/FindCoincidentNodes.h"
#include "fem/model/RemoveEmptyReleases.h"
#include "testsupport/kyModelFixtures.h"

namespace {

double gap(const kyNd& a, const kyNd& b)
{
    return std::sqrt(std::pow(a.x - b.x, 2) + std::pow(a.y - b.y, 2) + std::pow(a.z - b.z, 2));
}

// Squared distances give the same order as distances, so no root is taken. The sort is stable:
// lattice nodes at (3, 4, 0.5) and (4, 3, 0.5) both give 25.25 and keep their input order.
std::vector<kyNd> by_origin_distance(std::vector<kyNd> nodes)
{
    std::stable_sort(nodes.begin(), nodes.end(), [](const kyNd& a, const kyNd& b) {
        return a.x * a.x + a.y * a.y + a.z * a.z < b.x * b.x + b.y * b.y + b.z * b.z;
    });
    return nodes;
}

// (removed node, replacing node) of every pair.
std::vector<std::pair<int, int>> replacements(const std::vector<kyNd>& pairs)
{
    std::vector<std::pair<int, int>> out;
    for (const kyNd& p : pairs)
        out.emplace_back(p.number, p.newNumber);
    return out;
}

TEST(FindCoincidentNodes, PairsAndDistinctNodes)
{
    using Pairs = std::vector<std::pair<int, int>>;
    struct Case {
        const char* name;
        std::vector<kyNd> nodes; // in distance order
        // The limit is exclusive, which is why zero and negative values merge nothing. The case at
        // exactly the tolerance starts at 0.0 so that the difference is 0.01 itself, without
        // rounding.
        double tolerance;
        std::vector<int> distinct;
        Pairs pairs;
    };
    // The expected lists fit a decision taken from the farthest node inwards. In the chain of
    // five, 5 stays and takes 4 (0.006 away); 3 is 0.012 from 5, so it stays and takes 2; 1 is
    // 0.012 from 3 and stays. Distinct nodes are listed by number and pairs by removed number,
    // whatever the input order.
    const Case cases[] = {
        {"0.005 apart: the farther one stays", {node(1, 2.0), node(2, 2.005)}, 0.01, {2}, {{1, 2}}},
        {"0.0099 apart merge", {node(7, 0.0), node(3, 0.0099)}, 0.01, {3}, {{7, 3}}},
        {"exactly the tolerance apart stay", {node(1, 0.0), node(2, 0.01)}, 0.01, {1, 2}, {}},
        {"no coincident nodes: all distinct, by number",
         {node(9, 1.0), node(4, 2.0), node(6, 3.0)},
         0.01,
         {4, 6, 9},
         {}},
        {"three coincident onto the last",
         {node(5, 0, 3), node(2, 0, 3.001), node(8, 0.002, 3.001), node(1, 9)},
         0.01,
         {1, 8},
         {{2, 8}, {5, 8}}},
        // The first lies 0.016 from the third: it may not follow the chain onto it.
        {"chain 10.000, 10.008, 10.016", {node(1, 10.0), node(2, 10.008), node(3, 10.016)}, 0.01, {1, 3}, {{2, 3}}},
        {"chain of five, 0.006 apart",
         {node(1, 5.0), node(2, 5.006), node(3, 5.012), node(4, 5.018), node(5, 5.024)},
         0.01,
         {1, 3, 5},
         {{2, 3}, {4, 5}}},
        {"zero tolerance: nothing coincides", {node(1, 1.0), node(2, 1.0)}, 0.0, {1, 2}, {}},
        {"negative tolerance: nothing coincides", {node(1, 1.0), node(2, 1.0)}, -0.01, {1, 2}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<kyNd> pairs, distinct;
        FindCoincidentNodes(pairs, distinct, c.nodes, c.tolerance);
        EXPECT_EQ(numbers(distinct), c.distinct);
        EXPECT_EQ(replacements(pairs), c.pairs);
        for (const kyNd& p : pairs) { // a pair is a copy of the node it replaces
            const auto it =
                std::find_if(c.nodes.begin(), c.nodes.end(), [&](const kyNd& n) { return n.number == p.number; });
            // Stops the test here if the number is unknown, because the next check dereferences
            // the iterator.
            ASSERT_NE(it, c.nodes.end());
            EXPECT_EQ(p.x, it->x);
        }
    }
}

TEST(FindCoincidentNodes, LowestNumberedNearNodeWinsATie)
{
    // The first node lies 0.0072 from each of two distinct nodes that are 0.012 apart.
    for (const auto& [upper, lower] : {std::pair{9, 4}, std::pair{4, 9}}) {
        SCOPED_TRACE(upper);
        // The two candidates are equally far from the origin, so either order is a valid input.
        // Swapping their numbers shows that the number settles the tie, not the place in the list.
        const std::vector<kyNd> nodes = {node(1, 10.0), node(upper, 10.004, 0.006), node(lower, 10.004, -0.006)};
        std::vector<kyNd> pairs, distinct;
        FindCoincidentNodes(pairs, distinct, nodes, 0.01);
        EXPECT_EQ(numbers(distinct), (std::vector<int>{4, 9}));
        EXPECT_EQ(replacements(pairs), (std::vector<std::pair<int, int>>{{1, 4}}));
    }
}

TEST(FindCoincidentNodes, FewerThanTwoNodesDoNothing)
{
    for (const std::vector<kyNd>& nodes : {std::vector<kyNd>{}, std::vector<kyNd>{node(1, 1.0)}}) {
        std::vector<kyNd> pairs, distinct;
        FindCoincidentNodes(pairs, distinct, nodes, 0.01);
        EXPECT_TRUE(pairs.empty());
        // A single node is not reported as distinct either, so an empty list here does not mean
        // that the model has no nodes.
        EXPECT_TRUE(distinct.empty());
    }
}

// Clustered random points: every node either stays or is replaced by a staying node strictly within the
// tolerance, and no two staying nodes are that close. Checked against all pairs.
TEST(FindCoincidentNodes, ReplacementsNeverReachBeyondTheTolerance)
{
    // The seed fixes the generator's sequence, but the standard leaves the distribution's
    // algorithm open, so the points may differ between standard libraries. The checks therefore
    // test properties, not fixed numbers.
    std::mt19937 rng(12345);
    // Two nodes of a cluster can differ by up to 0.024 on an axis, more than twice the tolerance,
    // so a cluster can hold both near pairs and chains too long to merge whole.
    std::uniform_real_distribution<double> centre(-1.0, 1.0), jitter(-0.012, 0.012);
    const double tol = 0.01;
    std::vector<kyNd> nodes;
    int number = 1;
    for (int cluster = 0; cluster < 40; ++cluster) {
        const double cx = centre(rng), cy = centre(rng), cz = centre(rng);
        for (int k = 0; k < 6; ++k)
            nodes.push_back(node(number++, cx + jitter(rng), cy + jitter(rng), cz + jitter(rng)));
    }
    nodes = by_origin_distance(nodes);
    std::vector<kyNd> pairs, distinct;
    FindCoincidentNodes(pairs, distinct, nodes, tol);

    ASSERT_EQ(pairs.size() + distinct.size(), nodes.size());
    // Without any pair the replacement checks below would pass without testing anything.
    ASSERT_FALSE(pairs.empty());
    for (std::size_t i = 0; i < distinct.size(); ++i)
        for (std::size_t k = i + 1; k < distinct.size(); ++k)
            EXPECT_GE(gap(distinct[i], distinct[k]), tol) << distinct[i].number << " " << distinct[k].number;
    for (const kyNd& p : pairs) {
        // The binary search relies on distinct being in ascending order of number.
        const auto it = std::lower_bound(distinct.begin(), distinct.end(), p.newNumber,
                                         [](const kyNd& d, int n) { return d.number < n; });
        ASSERT_TRUE(it != distinct.end() && it->number == p.newNumber) << p.number;
        EXPECT_LT(gap(p, *it), tol) << p.number << " -> " << p.newNumber;
    }
    EXPECT_TRUE(std::is_sorted(pairs.begin(), pairs.end()));
}

// The count of the nodes replaced, found on the threads: on a lattice of nodes a unit apart, each planted
// cluster of s nodes within a thousandth of one another keeps one of them, on every thread count; the
// clustered random points of the test above give as many as the pairs.
TEST(FindCoincidentNodes, TheCountOfReplacedNodesIsTheSameOnAnyThreadCount)
{
    std::vector<kyNd> lattice;
    int number = 1;
    for (int i = 0; i < 100; ++i)
        for (int j = 0; j < 60; ++j)
            lattice.push_back(node(number++, i, j, 0.5));
    std::size_t planted = 0;
    for (int c = 0; c < 50; ++c) {
        const kyNd& at = lattice[static_cast<std::size_t>(c * 113)];
        const int extra = 1 + c % 3;
        for (int k = 1; k <= extra; ++k)
            lattice.push_back(node(number++, at.x + 0.0003 * k, at.y, at.z + 0.0002 * k));
        // Each extra node counts as one replaced, since one node per cluster stays. Over 50
        // clusters the extras run 1, 2, 3, 1, ...: 17 * 1 + 17 * 2 + 16 * 3 = 99.
        planted += static_cast<std::size_t>(extra);
    }
    lattice = by_origin_distance(lattice);

    std::mt19937 rng(7);
    std::uniform_real_distribution<double> centre(-1.0, 1.0), jitter(-0.012, 0.012);
    std::vector<kyNd> random;
    for (int cluster = 0, n = 1; cluster < 400; ++cluster) {
        const double cx = centre(rng), cy = centre(rng), cz = centre(rng);
        for (int k = 0; k < 6; ++k)
            random.push_back(node(n++, cx + jitter(rng), cy + jitter(rng), cz + jitter(rng)));
    }
    random = by_origin_distance(random);
    std::vector<kyNd> pairs, distinct;
    // No count is known in advance for random points, so the pairs found here serve as the
    // reference; the lattice has its planted count.
    FindCoincidentNodes(pairs, distinct, random, 0.01);
    ASSERT_FALSE(pairs.empty());

    for (const int threads : {1, 3, 8, 15}) {
        SCOPED_TRACE(threads);
        EXPECT_EQ(CountCoincidentNodes(lattice, 0.01, threads), planted);
        EXPECT_EQ(CountCoincidentNodes(random, 0.01, threads), pairs.size());
        EXPECT_EQ(CountCoincidentNodes(lattice, 0.0, threads), 0u);
    }
}

TEST(RemoveEmptyReleases, KeepsReleasesWithAOneSortedByMember)
{
    struct Case {
        int member;
        const char* end1;
        const char* end2;
        bool kept;
    };
    const Case cases[] = {
        {7, "000000", "000000", false}, {5, "000000", "000001", true},   {3, "222222", "000000", false},
        {9, "100000", "000000", true},  {2, "0000001", "000000", false}, // only the first six count
        {1, "000010", "010000", true},
    };
    std::vector<kyRels> releases;
    std::vector<int> expected;
    for (const Case& c : cases) {
        kyRels r(c.member);
        r.end1_Flag = c.end1;
        r.end2_Flag = c.end2;
        releases.push_back(r);
        if (c.kept)
            expected.push_back(c.member);
    }
    // The survivors are collected as 5, 9, 1, while the call must leave them sorted as 1, 5, 9.
    std::sort(expected.begin(), expected.end());
    RemoveEmptyReleases(releases);
    std::vector<int> kept;
    for (const kyRels& r : releases)
        kept.push_back(r.number);
    EXPECT_EQ(kept, expected);
    // Member 1 was added last and now comes first, so its flag shows that whole records moved, not
    // just the numbers.
    EXPECT_EQ(releases[0].end1_Flag, "000010"); // records keep their codes
}

} // namespace
