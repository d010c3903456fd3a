/*
 * Treats the members as edges between their end nodes and answers two independent questions from
 * tables built afresh on each call: whether the edges form one ring, by counting ends and then
 * walking round, and whether the nodes hang together, by a breadth-first search.
 */
#include "tools/kvsMemberChain.h"

#include <map>
#include <queue>
#include <set>
#include <unordered_map>
#include <unordered_set>

bool isClosed(const std::vector<kyBm>& members)
{
    if (members.empty())
        return false;

    std::set<int> numbers;
    std::map<int, std::vector<size_t>> atNode; // member indices per end node; a member with both ends here twice
    for (size_t i = 0; i < members.size(); ++i) {
        numbers.insert(members[i].number);
        atNode[members[i].node1].push_back(i);
        atNode[members[i].node2].push_back(i);
    }
    // A ring has as many nodes as members; the open chain 1-2, 2-3 has 3 nodes for 2 members and
    // is refused here.
    if (numbers.size() != members.size() || atNode.size() != members.size())
        return false;
    for (const auto& [node, list] : atNode)
        if (list.size() != 2)
            return false;

    // Every node joins two ends, so the members are disjoint loops and the walk returns to its start within one
    // lap; the bound only guards that reasoning.
    const int startNode = members[0].node1;
    int node = members[0].node2;
    size_t current = 0;
    std::set<int> visited{members[0].number};
    for (size_t steps = 0; steps < members.size(); ++steps) {
        const std::vector<size_t>& list = atNode.at(node);
        // Leaves the node by the member it did not arrive on; comparing numbers works because
        // duplicates were refused above.
        const size_t next = members[list[0]].number != members[current].number ? list[0] : list[1];
        const int nextNode = members[next].node1 != node ? members[next].node1 : members[next].node2;
        current = next;
        visited.insert(members[next].number);
        node = nextNode;
        if (node == startNode)
            break;
    }
    // Two separate triangles pass the counts, but the walk marks 3 of 6 members, so the result is
    // false.
    return visited.size() == members.size();
}

bool isConnected(const std::vector<kyBm>& members)
{
    std::unordered_map<int, std::vector<int>> neighbours;
    for (const kyBm& m : members) {
        neighbours[m.node1].push_back(m.node2);
        neighbours[m.node2].push_back(m.node1);
    }
    if (members.empty())
        return false;

    std::unordered_set<int> marked{members[0].node1};
    std::queue<int> queue;
    queue.push(members[0].node1);
    size_t collected = 0;
    while (!queue.empty()) {
        const int node = queue.front();
        queue.pop();
        ++collected;
        // Both directions were stored, so each neighbour already has an entry and this lookup adds
        // none; neighbours.size() stays the node count compared below.
        for (const int next : neighbours[node])
            if (marked.insert(next).second)
                queue.push(next);
    }
    return collected == neighbours.size();
}
