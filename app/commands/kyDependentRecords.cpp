/*
 * Keeps records in step with the nodes and elements they refer to by number. A select gathers the
 * numbers a record names, looks them up in the referenced vector by binary search and sets bit 0
 * of the record's status; a remove then drops the records carrying that bit and leaves the vector
 * sorted. That bit is the only thing passed between the two phases, so elements marked from nodes
 * can in turn be the referenced vector for their own loads, springs and releases. The public
 * functions only bind record types to the shared templates.
 */
#include "app/commands/kyDependentRecords.h"

#include <algorithm>
#include <array>

namespace {

// Any needs one selected number, All fails on the first number that is unselected or not found.
enum class Rule { Any, All };

// A number that no record has gives false, just like an unselected record, so a dangling reference
// is not an error here.
template <typename R> bool IsSelected(const std::vector<R>& records, int number)
{
    const auto it =
        std::lower_bound(records.begin(), records.end(), number, [](const R& r, int n) { return r.number < n; });
    // The end check comes first because a number above the last one yields end(), which must not
    // be read. With records 2, 5, 9 a search for 4 lands on 5, and the equality test rejects it.
    // Where several records share a number, the first alone decides.
    return it != records.end() && it->number == number && (it->status & 1) != 0;
}

// `fields` gives the numbers a record names; a record with one number is "any" of one.
template <typename D, typename R, typename Fields>
void Mark(std::vector<D>& dependents, const std::vector<R>& referenced, Fields fields, Rule rule)
{
    // Marks are added and never cleared: a record that was already selected stays so, and several
    // selects on one vector add up.
    for (D& d : dependents) {
        const auto numbers = fields(d);
        const auto selected = [&](int n) { return IsSelected(referenced, n); };
        // For a record naming 4, 7, 7 and -1, with nodes 4 and 7 selected, Any stops at 4 and
        // marks it; All passes the first three and fails on -1. A repeated number is simply looked
        // up again.
        const bool marked = rule == Rule::Any ? std::any_of(numbers.begin(), numbers.end(), selected)
                                              : std::all_of(numbers.begin(), numbers.end(), selected);
        if (marked)
            d.status |= 1;
    }
}

// The record's number is that of its node or element, not an identity of its own, so several loads
// sharing one number are marked together.
template <typename D, typename R> void MarkByNumber(std::vector<D>& dependents, const std::vector<R>& referenced)
{
    Mark(
        dependents, referenced, [](const D& d) { return std::array<int, 1>{d.number}; }, Rule::Any);
}

template <typename D> std::array<int, 2> TwoNodes(const D& d)
{
    return {d.node1, d.node2};
}
template <typename D> std::array<int, 3> ThreeNodes(const D& d)
{
    return {d.node1, d.node2, d.node3};
}
template <typename D> std::array<int, 4> FourNodes(const D& d)
{
    return {d.node1, d.node2, d.node3, d.node4};
}
// The order of the eight numbers has no effect on the result, since the rules only ask whether any
// or all are selected.
std::array<int, 8> EightNodes(const kyBrick& b)
{
    return {b.node1, b.node2, b.node3, b.node4, b.node5, b.node6, b.node7, b.node8};
}

// Records 7, 3 (marked), 7, 2 come out as 2, 7, 7. The sort restores the order that IsSelected
// needs when the vector is the referenced one in a later select.
template <typename R> void RemoveMarked(std::vector<R>& records)
{
    std::vector<R> kept;
    kept.reserve(records.size());
    std::copy_if(records.begin(), records.end(), std::back_inserter(kept), [](const R& r) { return !(r.status & 1); });
    // Stable, so that several loads on one node or member keep their relative order.
    std::stable_sort(kept.begin(), kept.end(), [](const R& a, const R& b) { return a.number < b.number; });
    // The swap comes last, after everything that can run out of memory. The vector now owns a new
    // buffer, so pointers, references and iterators into the old one are dead once this returns.
    records.swap(kept);
}

} // namespace

void SelectSupportsOfSelectedNodes(std::vector<kySupt>& supports, const std::vector<kyNd>& nodes)
{
    MarkByNumber(supports, nodes);
}
void SelectNodalSpringsOfSelectedNodes(std::vector<kySpring>& springs, const std::vector<kyNd>& nodes)
{
    MarkByNumber(springs, nodes);
}
void SelectCoupledSpringsOfSelectedNodes(std::vector<kyCoupledSpring>& springs, const std::vector<kyNd>& nodes)
{
    MarkByNumber(springs, nodes);
}
void SelectNodalLoadsOfSelectedNodes(std::vector<kyNdLoad>& loads, const std::vector<kyNd>& nodes)
{
    MarkByNumber(loads, nodes);
}
void SelectPointLoadsOfSelectedMembers(std::vector<kyPtLoad>& loads, const std::vector<kyBm>& members)
{
    MarkByNumber(loads, members);
}
void SelectLineLoadsOfSelectedMembers(std::vector<kyLnLoad>& loads, const std::vector<kyBm>& members)
{
    MarkByNumber(loads, members);
}
void SelectMemberThermalLoadsOfSelectedMembers(std::vector<kyThermalLoad>& loads, const std::vector<kyBm>& members)
{
    MarkByNumber(loads, members);
}
void SelectReleasesOfSelectedMembers(std::vector<kyRels>& releases, const std::vector<kyBm>& members)
{
    MarkByNumber(releases, members);
}
// kySpring serves nodes, members and shells alike, and nothing in these selects checks which kind
// a vector holds. The caller must pair each vector with the matching elements, or equal numbers of
// unrelated things will match.
void SelectLineSpringsOfSelectedMembers(std::vector<kySpring>& springs, const std::vector<kyBm>& members)
{
    MarkByNumber(springs, members);
}
void SelectShell3LoadsOfSelectedShell3s(std::vector<kyShellLoad>& loads, const std::vector<kyShell3>& shells)
{
    MarkByNumber(loads, shells);
}
void SelectShell4LoadsOfSelectedShell4s(std::vector<kyShellLoad>& loads, const std::vector<kyShell4>& shells)
{
    MarkByNumber(loads, shells);
}
void SelectShell4ThermalLoadsOfSelectedShell4s(std::vector<kyThermalLoad>& loads, const std::vector<kyShell4>& shells)
{
    MarkByNumber(loads, shells);
}
void SelectShell3SpringsOfSelectedShell3s(std::vector<kySpring>& springs, const std::vector<kyShell3>& shells)
{
    MarkByNumber(springs, shells);
}
void SelectShell4SpringsOfSelectedShell4s(std::vector<kySpring>& springs, const std::vector<kyShell4>& shells)
{
    MarkByNumber(springs, shells);
}
void SelectBrickThermalLoadsOfSelectedBricks(std::vector<kyThermalLoad>& loads, const std::vector<kyBrick>& bricks)
{
    MarkByNumber(loads, bricks);
}

// Whatever the Within variant marks, this one marks too; running both leaves the wider set, in
// either order.
void SelectDiaphragmsTouchingSelectedNodes(std::vector<kyDiaphragm>& diaphragms, const std::vector<kyNd>& nodes)
{
    Mark(diaphragms, nodes, FourNodes<kyDiaphragm>, Rule::Any);
}
void SelectDiaphragmsWithinSelectedNodes(std::vector<kyDiaphragm>& diaphragms, const std::vector<kyNd>& nodes)
{
    Mark(diaphragms, nodes, FourNodes<kyDiaphragm>, Rule::All);
}
void SelectConstraintsTouchingSelectedNodes(std::vector<kyMultiDofConstraint>& constraints,
                                            const std::vector<kyNd>& nodes)
{
    Mark(constraints, nodes, TwoNodes<kyMultiDofConstraint>, Rule::Any);
}
void SelectConstraintsWithinSelectedNodes(std::vector<kyMultiDofConstraint>& constraints,
                                          const std::vector<kyNd>& nodes)
{
    Mark(constraints, nodes, TwoNodes<kyMultiDofConstraint>, Rule::All);
}
// Area loads are matched through their four node fields; their own number plays no part.
void SelectAreaLoadsTouchingSelectedNodes(std::vector<kyAreaload>& loads, const std::vector<kyNd>& nodes)
{
    Mark(loads, nodes, FourNodes<kyAreaload>, Rule::Any);
}
void SelectAreaLoadsWithinSelectedNodes(std::vector<kyAreaload>& loads, const std::vector<kyNd>& nodes)
{
    Mark(loads, nodes, FourNodes<kyAreaload>, Rule::All);
}

// First step of a cascade: the bits set here make the members usable as the referenced vector for
// their loads, releases and springs.
void SelectMembersOfSelectedNodes(std::vector<kyBm>& members, const std::vector<kyNd>& nodes)
{
    Mark(members, nodes, TwoNodes<kyBm>, Rule::Any);
}
void SelectShell3sOfSelectedNodes(std::vector<kyShell3>& shells, const std::vector<kyNd>& nodes)
{
    Mark(shells, nodes, ThreeNodes<kyShell3>, Rule::Any);
}
void SelectShell4sOfSelectedNodes(std::vector<kyShell4>& shells, const std::vector<kyNd>& nodes)
{
    Mark(shells, nodes, FourNodes<kyShell4>, Rule::Any);
}
void SelectBricksOfSelectedNodes(std::vector<kyBrick>& bricks, const std::vector<kyNd>& nodes)
{
    Mark(bricks, nodes, EightNodes, Rule::Any);
}

// A remove looks at the status bit alone, so records selected by other means go along with those a
// select marked.
void RemoveSelectedSupports(std::vector<kySupt>& records)
{
    RemoveMarked(records);
}
void RemoveSelectedDiaphragms(std::vector<kyDiaphragm>& records)
{
    RemoveMarked(records);
}
void RemoveSelectedConstraints(std::vector<kyMultiDofConstraint>& records)
{
    RemoveMarked(records);
}
void RemoveSelectedSprings(std::vector<kySpring>& records)
{
    RemoveMarked(records);
}
void RemoveSelectedCoupledSprings(std::vector<kyCoupledSpring>& records)
{
    RemoveMarked(records);
}
void RemoveSelectedNodalLoads(std::vector<kyNdLoad>& records)
{
    RemoveMarked(records);
}
// Shares its name with the nodal load version; the element type of the vector picks the overload.
void RemoveSelectedNodalLoads(std::vector<kyShellLoad>& records)
{
    RemoveMarked(records);
}
void RemoveSelectedAreaLoads(std::vector<kyAreaload>& records)
{
    RemoveMarked(records);
}
void RemoveSelectedPointLoads(std::vector<kyPtLoad>& records)
{
    RemoveMarked(records);
}
void RemoveSelectedLineLoads(std::vector<kyLnLoad>& records)
{
    RemoveMarked(records);
}
void RemoveSelectedThermalLoads(std::vector<kyThermalLoad>& records)
{
    RemoveMarked(records);
}
void RemoveSelectedReleases(std::vector<kyRels>& records)
{
    RemoveMarked(records);
}
// Nothing cascades from here: loads, releases and springs of a removed member stay unless they
// were marked and removed themselves.
void RemoveSelectedMembers(std::vector<kyBm>& records)
{
    RemoveMarked(records);
}
void RemoveSelectedShell3s(std::vector<kyShell3>& records)
{
    RemoveMarked(records);
}
void RemoveSelectedShell4s(std::vector<kyShell4>& records)
{
    RemoveMarked(records);
}
void RemoveSelectedBricks(std::vector<kyBrick>& records)
{
    RemoveMarked(records);
}
void RemoveSelectedNodes(std::vector<kyNd>& records)
{
    RemoveMarked(records);
}
