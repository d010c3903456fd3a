/*
 * Checks isClosed and isConnected, which judge a list of members by the nodes at their ends,
 * whatever the order of the list or the direction of each member. Small hand-made layouts fix the
 * answers for loops, lines, branches and separate pieces. Long shuffled loops then show that
 * neither answer depends on the number of members.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <random>
#include <vector>

#include "tools/kvsMemberChain.h"

namespace {
struct Ends {
    int number, node1, node2;
};

std::vector<kyBm> members(std::initializer_list<Ends> list)
{
    std::vector<kyBm> out;
    for (const Ends& e : list) {
        kyBm m(e.number);
        m.node1 = e.node1;
        m.node2 = e.node2;
        out.push_back(m);
    }
    return out;
}

// A loop of count members through nodes 1 .. count, every third one reversed, listed in a shuffled order.
std::vector<kyBm> loop(int count, unsigned seed = 7)
{
    std::vector<kyBm> out;
    for (int i = 0; i < count; ++i) {
        kyBm m(100 + i);
        m.node1 = 1 + i;
        // The remainder brings the last member back to node 1: a count of 3 gives the pairs 1-2,
        // 2-3 and 3-1.
        m.node2 = 1 + (i + 1) % count;
        if (i % 3 == 0)
            std::swap(m.node1, m.node2);
        out.push_back(m);
    }
    std::shuffle(out.begin(), out.end(), std::mt19937(seed));
    return out;
}
} // namespace

TEST(kvsMemberChain, LoopsLinesAndBranches)
{
    struct Case {
        const char* name;
        std::vector<kyBm> members;
        bool closed, connected;
    };
    // Closed means one single loop. Two triangles sharing node 3 bring four ends together there,
    // so they are connected but not closed. In two separate triangles each node joins just two
    // ends, so counting ends alone would take them for a loop.
    const Case cases[] = {
        {"triangle", members({{1, 1, 2}, {2, 2, 3}, {3, 3, 1}}), true, true},
        {"triangle in another order and orientation", members({{3, 1, 3}, {1, 2, 1}, {2, 3, 2}}), true, true},
        {"open line", members({{1, 1, 2}, {2, 2, 3}, {3, 3, 4}}), false, true},
        {"open line listed out of order", members({{3, 4, 3}, {1, 1, 2}, {2, 3, 2}}), false, true},
        {"branch", members({{1, 1, 2}, {2, 2, 3}, {3, 2, 4}}), false, true},
        {"triangle with a tail", members({{1, 1, 2}, {2, 2, 3}, {3, 3, 1}, {4, 3, 5}}), false, true},
        {"two triangles sharing a node", members({{1, 1, 2}, {2, 2, 3}, {3, 3, 1}, {4, 3, 4}, {5, 4, 5}, {6, 5, 3}}),
         false, true},
        {"two separate triangles", members({{1, 1, 2}, {2, 2, 3}, {3, 3, 1}, {4, 4, 5}, {5, 5, 6}, {6, 6, 4}}), false,
         false},
        {"two separate lines", members({{1, 1, 2}, {2, 3, 4}}), false, false},
        {"two members on the same two nodes", members({{1, 1, 2}, {2, 2, 1}}), true, true},
        {"one member with both ends at one node", members({{1, 5, 5}}), true, true},
        {"a loop with a member numbered twice", members({{1, 1, 2}, {2, 2, 3}, {2, 3, 1}}), false, true},
        {"no members", {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isClosed(c.members), c.closed);
        EXPECT_EQ(isConnected(c.members), c.connected);
    }
}

TEST(kvsMemberChain, LongLoopsHaveNoLengthLimit)
{
    for (int count : {10001, 10002, 25000}) {
        SCOPED_TRACE(count);
        const std::vector<kyBm> ring = loop(count);
        EXPECT_TRUE(isClosed(ring));
        EXPECT_TRUE(isConnected(ring));
    }

    // Two loops of 10001 each: every node still joins two ends, but the walk covers only half.
    std::vector<kyBm> two = loop(10001);
    for (kyBm m : loop(10001, 11)) {
        // Both loops number their members from 100, and a repeated number is enough to make a loop
        // not closed, so the numbers must be shifted along with the nodes.
        m.number += 20000;
        m.node1 += 20000;
        m.node2 += 20000;
        two.push_back(m);
    }
    EXPECT_FALSE(isClosed(two));
    EXPECT_FALSE(isConnected(two));

    // Cut once, the long loop is a line.
    std::vector<kyBm> cut = loop(12000);
    // The list is shuffled, so this removes an arbitrary member; whichever it is, a ring less one
    // member is a line.
    cut.erase(cut.begin() + 500);
    EXPECT_FALSE(isClosed(cut));
    EXPECT_TRUE(isConnected(cut));
}
