/*
 * Fetches copies of an element's nodes and counts how many elements use each node, both by binary
 * search on the node number. The nodes must therefore be sorted by number before either is called.
 * Fetching throws on a missing node, while counting passes over it.
 */
#include "fem/model/kvsRecordLookup.h"

#include <initializer_list>

namespace {

// lower_bound stops at the first node not below n, which may be another node or the end, so both
// are tested. With nodes 1, 4 and 9, looking for 5 lands on 9 and counts nothing.
void count_nodes(std::vector<kyNd>& nodes, std::initializer_list<int> numbers)
{
    for (const int n : numbers) {
        const auto it = std::lower_bound(nodes.begin(), nodes.end(), n,
                                         [](const kyNd& r, int number) { return r.number < number; });
        if (it != nodes.end() && it->number == n)
            ++it->newNumber;
    }
}

} // namespace

void GatherElementNodes(kyNd (&out)[2], const std::vector<kyNd>& nodes, const kyBm& member)
{
    GetRecordById(out[0], nodes, member.node1);
    GetRecordById(out[1], nodes, member.node2);
}

void GatherElementNodes(kyNd (&out)[4], const std::vector<kyNd>& nodes, const kyShell4& shell)
{
    GetRecordById(out[0], nodes, shell.node1);
    GetRecordById(out[1], nodes, shell.node2);
    GetRecordById(out[2], nodes, shell.node3);
    GetRecordById(out[3], nodes, shell.node4);
}

void GatherElementNodes(kyNd (&out)[8], const std::vector<kyNd>& nodes, const kyBrick& brick)
{
    const int numbers[8] = {brick.node1, brick.node2, brick.node3, brick.node4,
                            brick.node5, brick.node6, brick.node7, brick.node8};
    for (int i = 0; i < 8; ++i)
        GetRecordById(out[i], nodes, numbers[i]);
}

// Counts add up over calls, so zeroing newNumber before each overload would lose those of the
// other element types.
void CountNodeReferences(std::vector<kyNd>& nodes, const std::vector<kyBm>& members)
{
    for (const kyBm& e : members)
        count_nodes(nodes, {e.node1, e.node2});
}

void CountNodeReferences(std::vector<kyNd>& nodes, const std::vector<kyShell3>& shells)
{
    for (const kyShell3& e : shells)
        count_nodes(nodes, {e.node1, e.node2, e.node3});
}

void CountNodeReferences(std::vector<kyNd>& nodes, const std::vector<kyShell4>& shells)
{
    for (const kyShell4& e : shells)
        count_nodes(nodes, {e.node1, e.node2, e.node3, e.node4});
}

void CountNodeReferences(std::vector<kyNd>& nodes, const std::vector<kyBrick>& bricks)
{
    for (const kyBrick& e : bricks)
        count_nodes(nodes, {e.node1, e.node2, e.node3, e.node4, e.node5, e.node6, e.node7, e.node8});
}
