#include <algorithm>
#include <initializer_list>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"

namespace {

// Numbers ascending, for binary search.
using kyNumberSet = std::vector<int>;

bool contains(const kyNumberSet& numbers, int n)
{
    return std::binary_search(numbers.begin(), numbers.end(), n);
}

// Erases the records keyed by a number in the set; the others keep their order and are then sorted by key.
template <typename T> void erase_keyed(std::vector<T>& records, const kyNumberSet& numbers)
{
    if (numbers.empty())
        return;
    std::erase_if(records, [&](const T& r) { return contains(numbers, r.number); });
    std::stable_sort(records.begin(), records.end(), [](const T& a, const T& b) { return a.number < b.number; });
}

// Moves the elements for which bInvalid holds out of the list and returns their numbers.
template <typename T, typename Pred> kyNumberSet take_invalid(std::vector<T>& elements, Pred bInvalid)
{
    kyNumberSet numbers;
    for (const T& e : elements)
        if (bInvalid(e))
            numbers.push_back(e.number);
    std::erase_if(elements, bInvalid);
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

bool has_repeated_node(std::initializer_list<int> nodes)
{
    for (auto a = nodes.begin(); a != nodes.end(); ++a)
        for (auto b = a + 1; b != nodes.end(); ++b)
            if (*a == *b)
                return true;
    return false;
}

// Adds one use to the node when it exists.
void count_use(std::vector<kyNd>& nodes, int n)
{
    const auto it =
        std::lower_bound(nodes.begin(), nodes.end(), n, [](const kyNd& r, int number) { return r.number < number; });
    if (it != nodes.end() && it->number == n)
        ++it->newNumber;
}

void count_uses(std::vector<kyNd>& nodes, std::initializer_list<int> numbers)
{
    for (const int n : numbers)
        count_use(nodes, n);
}

} // namespace

void CkyStruct::RemoveInvalidElements(int& nMembers, int& nShell4s, int& nBricks)
{
    const kyNumberSet members = take_invalid(m_Members, [](const kyBm& m) { return m.node1 == m.node2; });
    for (kyCaseLoad& c : m_CaseLoads) {
        erase_keyed(c.ptLoads, members);
        erase_keyed(c.lnLoads, members);
        erase_keyed(c.memberThermalLoads, members);
    }
    erase_keyed(m_LineSprings, members);
    erase_keyed(m_Releases, members);
    nMembers = static_cast<int>(members.size());

    // A collapsed quadrilateral is removed, not turned into a triangle: its loads and springs were per quad.
    const kyNumberSet shells = take_invalid(m_Shell4s, [](const kyShell4& s) {
        return has_repeated_node({s.node1, s.node2, s.node3, s.node4});
    });
    for (kyCaseLoad& c : m_CaseLoads) {
        erase_keyed(c.shell4Loads, shells);
        erase_keyed(c.shell4ThermalLoads, shells);
    }
    erase_keyed(m_Shell4Springs, shells);
    nShell4s = static_cast<int>(shells.size());

    const kyNumberSet bricks = take_invalid(m_Bricks, [](const kyBrick& b) {
        return has_repeated_node({b.node1, b.node2, b.node3, b.node4, b.node5, b.node6, b.node7, b.node8});
    });
    for (kyCaseLoad& c : m_CaseLoads)
        erase_keyed(c.brickThermalLoads, bricks);
    nBricks = static_cast<int>(bricks.size());
}

int CkyStruct::RemoveOrphanedNodes()
{
    SelectAll(0, 0);

    for (kyNd& n : m_Nodes)
        n.newNumber = 0;
    CountNodeReferences(m_Nodes, m_Members);
    CountNodeReferences(m_Nodes, m_Shell3s);
    CountNodeReferences(m_Nodes, m_Shell4s);
    CountNodeReferences(m_Nodes, m_Bricks);
    for (const kyDiaphragm& d : m_Diaphragms)
        count_uses(m_Nodes, {d.node1, d.node2, d.node3, d.node4});
    for (const kyMultiDofConstraint& m : m_MultiDofConstraints)
        count_uses(m_Nodes, {m.node1, m.node2});
    // Removing a node of an equal constraint would leave the constraint tying a node that is gone.
    for (const kyMasterSlave& e : m_MasterSlaves)
        for (const int n : e.nodes)
            count_use(m_Nodes, n);
    // An area load is defined by its corner nodes; removing one would leave the load pointing at nothing.
    for (const kyCaseLoad& c : m_CaseLoads)
        for (const kyAreaload& a : c.areaLoads)
            count_uses(m_Nodes, {a.node1, a.node2, a.node3, a.node4});

    // The removal goes by the count, not by a selection mark: a frozen record keeps its selected bit through
    // SelectAll and must not be taken for an orphan's.
    kyNumberSet orphans;
    for (const kyNd& n : m_Nodes)
        if (n.newNumber == 0)
            orphans.push_back(n.number);
    std::sort(orphans.begin(), orphans.end());

    erase_keyed(m_Supports, orphans);
    erase_keyed(m_NodalSprings, orphans);
    erase_keyed(m_CoupledSprings, orphans);
    for (kyCaseLoad& c : m_CaseLoads)
        erase_keyed(c.ndLoads, orphans);
    erase_keyed(m_Masses, orphans);
    erase_keyed(m_Nodes, orphans);
    return static_cast<int>(orphans.size());
}
