/*
 * Gives nodes, members, shells and bricks the numbers waiting in their newNumber fields and
 * carries the change into the records that refer to them. The four methods share one order: refuse
 * duplicate new numbers, build an old-to-new map, rewrite the references through it, and overwrite
 * the records' own numbers last. The caller must have filled newNumber for each record of the kind
 * beforehand. For nodes that field is also the use counter of RemoveOrphanedNodes, so new numbers
 * have to be set after that call, not before.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "tools/kyException.h"

namespace {

// Old number to new number, sorted by the old one. Built before anything changes, so new numbers that
// meet current ones are still resolved through the old numbers.
class kyNumberMap {
public:
    template <typename R> explicit kyNumberMap(const std::vector<R>& records)
    {
        m_Pairs.reserve(records.size());
        for (const R& r : records)
            m_Pairs.emplace_back(r.number, r.newNumber);
        // Ordering by old number is what the binary search in operator() depends on. The pairs are
        // copies, so the map stays valid while the records are rewritten and re-sorted.
        std::sort(m_Pairs.begin(), m_Pairs.end());
    }

    // A number that names no record stays as it is.
    int operator()(int number) const
    {
        // With the pairs (1,2) and (2,1), 2 becomes 1 and 7 stays 7. A reference must pass through
        // the map once; a second pass would swap it back.
        const auto it = std::lower_bound(m_Pairs.begin(), m_Pairs.end(), number,
                                         [](const std::pair<int, int>& p, int n) { return p.first < n; });
        return it != m_Pairs.end() && it->first == number ? it->second : number;
    }

    template <typename... Refs> void apply(Refs&... refs) const { ((refs = (*this)(refs)), ...); }

private:
    std::vector<std::pair<int, int>> m_Pairs;
};

template <typename T> void sort_by_number(std::vector<T>& list)
{
    // Stable, because several loads may share one member or node number and must keep their
    // relative order.
    std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) { return a.number < b.number; });
}

// Records keyed by the renumbered number (loads, supports, springs, releases): rewritten and re-sorted.
template <typename T> void rekey(std::vector<T>& list, const kyNumberMap& map)
{
    for (T& r : list)
        r.number = map(r.number);
    // The mapping need not preserve order: keys 3 and 5 mapped to 9 and 4 would leave the list
    // descending.
    sort_by_number(list);
}

void renumber_list(std::vector<int>& numbers, const kyNumberMap& map)
{
    // Rewritten in place and not sorted, so the sequence of the list survives.
    for (int& n : numbers)
        n = map(n);
}

// Two records given one number would make every later lookup ambiguous; refused before anything changes.
template <typename R> void check_distinct(const std::vector<R>& records)
{
    std::vector<int> wanted;
    wanted.reserve(records.size());
    for (const R& r : records)
        wanted.push_back(r.newNumber);
    std::sort(wanted.begin(), wanted.end());
    // Sorting brings equal numbers together: 4, 7, 4 becomes 4, 4, 7 and 4 is reported. A new
    // number equal to another record's current number is allowed, which makes swaps possible.
    const auto twice = std::adjacent_find(wanted.begin(), wanted.end());
    if (twice != wanted.end())
        throw kyException(kyFormat("two %ss would be numbered %d", R::name(), *twice));
}

template <typename R> void take_new_numbers(std::vector<R>& records)
{
    for (R& r : records)
        r.number = r.newNumber;
    sort_by_number(records);
}

} // namespace

void CkyStruct::RenumberNodes()
{
    // Throws before the first change, so a refused renumbering leaves the model as it was.
    check_distinct(m_Nodes);
    sort_by_number(m_Nodes);
    const kyNumberMap map(m_Nodes);

    for (kyBm& m : m_Members)
        map.apply(m.node1, m.node2);
    for (kyShell3& s : m_Shell3s)
        map.apply(s.node1, s.node2, s.node3);
    for (kyShell4& s : m_Shell4s)
        map.apply(s.node1, s.node2, s.node3, s.node4);
    for (kyBrick& b : m_Bricks)
        map.apply(b.node1, b.node2, b.node3, b.node4, b.node5, b.node6, b.node7, b.node8);
    for (kyCaseLoad& c : m_CaseLoads) {
        rekey(c.ndLoads, map);
        for (kyAreaload& a : c.areaLoads)
            map.apply(a.node1, a.node2, a.node3, a.node4);
    }
    for (kyDiaphragm& d : m_Diaphragms)
        map.apply(d.node1, d.node2, d.node3, d.node4);
    for (kyMultiDofConstraint& c : m_MultiDofConstraints)
        map.apply(c.node1, c.node2);
    rekey(m_Masses, map);
    rekey(m_Supports, map);
    rekey(m_NodalSprings, map);
    rekey(m_CoupledSprings, map);
    // Node lists of the user's and of the diaphragm links: left on old numbers they would name other nodes.
    for (kyMasterSlave& ms : m_MasterSlaves)
        renumber_list(ms.nodes, map);
    for (kyNamedSelection& sel : m_NamedSelections)
        renumber_list(sel.nodes, map);
    for (kyLink& l : m_DiaphragmLinks)
        map.apply(l.node1, l.node2);

    take_new_numbers(m_Nodes);
}

void CkyStruct::RenumberBeams()
{
    check_distinct(m_Members);
    sort_by_number(m_Members);
    const kyNumberMap map(m_Members);

    for (kyCaseLoad& c : m_CaseLoads) {
        rekey(c.ptLoads, map);
        rekey(c.lnLoads, map);
        rekey(c.memberThermalLoads, map);
    }
    rekey(m_LineSprings, map);
    rekey(m_Releases, map);
    for (kyNamedSelection& sel : m_NamedSelections)
        renumber_list(sel.members, map);

    take_new_numbers(m_Members);
}

void CkyStruct::RenumberShells()
{
    // Both lists are checked before either is touched, so a duplicate among the quads also leaves
    // the triangles unchanged.
    check_distinct(m_Shell3s);
    check_distinct(m_Shell4s);
    sort_by_number(m_Shell3s);
    sort_by_number(m_Shell4s);
    // Triangles and quads are numbered independently: shell3 5 and shell4 5 can coexist, so each
    // reference must go through the map of its own kind.
    const kyNumberMap map3(m_Shell3s), map4(m_Shell4s);

    for (kyCaseLoad& c : m_CaseLoads) {
        rekey(c.shell3Loads, map3);
        rekey(c.shell4Loads, map4);
        rekey(c.shell4ThermalLoads, map4);
    }
    rekey(m_Shell3Springs, map3);
    rekey(m_Shell4Springs, map4);
    for (kyNamedSelection& sel : m_NamedSelections) {
        renumber_list(sel.shell3s, map3);
        renumber_list(sel.shell4s, map4);
    }

    take_new_numbers(m_Shell3s);
    take_new_numbers(m_Shell4s);
}

void CkyStruct::RenumberBricks()
{
    check_distinct(m_Bricks);
    sort_by_number(m_Bricks);
    const kyNumberMap map(m_Bricks);

    for (kyCaseLoad& c : m_CaseLoads)
        rekey(c.brickThermalLoads, map);
    for (kyNamedSelection& sel : m_NamedSelections)
        renumber_list(sel.bricks, map);

    take_new_numbers(m_Bricks);
}
