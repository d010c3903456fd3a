/*
 * Copies, mirrors, arrays, extrudes and revolves the selected part of a model. Bit 0 of each
 * record's status is the state the steps share: the dependent records and element nodes are marked
 * first, the marked records are then copied with shifted numbers, and the copies are appended
 * last. Copying and mirroring differ only in the node placement and the axis given to CopyEngine,
 * and an array is a series of copies. The sweeps pass their nodes, elements and free numbers to
 * CkyStruct, then may delete what was swept. Nodes must stay in ascending number order throughout.
 */
#include "app/commands/kyCopyRecords.h"

#include <algorithm>
#include <array>
#include <functional>
#include <set>
#include <type_traits>
#include <utility>

#include "app/commands/kyDependentRecords.h"
#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

template <typename R> bool Marked(const R& r)
{
    return (r.status & 1) != 0;
}

template <typename R> int LastNumber(const std::vector<R>& records)
{
    // The last record is taken to have the highest number, so the vector must be in ascending
    // order. An empty vector gives 0, which makes 1 the first new number.
    return records.empty() ? 0 : records.back().number;
}

// The copies of a kind start right after its last number: last + 1 - the smallest selected number.
template <typename R> int NumberOffset(const std::vector<R>& records)
{
    // With last number 10 and records 4 and 7 selected, the offset is 10 + 1 - 4 = 7 and the
    // copies become 11 and 14: gaps between numbers are kept. With nothing selected, first stays 0
    // and the result is last + 1.
    int first = 0;
    bool any = false;
    for (const R& r : records)
        if (Marked(r) && (!any || r.number < first))
            first = r.number, any = true;
    return LastNumber(records) + 1 - first;
}

// The node numbers a record names, writable when the record is.
template <typename R> auto NodeFields(R& r)
{
    using T = std::remove_const_t<R>;
    using P = decltype(&r.node1);
    // The last branch takes whatever is not named above it as having four nodes, so a kind with
    // another count needs its own branch. For a const record P is a pointer to const int, which
    // lets the same function serve both searching and renumbering.
    if constexpr (std::is_same_v<T, kyBm> || std::is_same_v<T, kyMultiDofConstraint>)
        return std::array<P, 2>{&r.node1, &r.node2};
    else if constexpr (std::is_same_v<T, kyShell3>)
        return std::array<P, 3>{&r.node1, &r.node2, &r.node3};
    else if constexpr (std::is_same_v<T, kyBrick>)
        return std::array<P, 8>{&r.node1, &r.node2, &r.node3, &r.node4, &r.node5, &r.node6, &r.node7, &r.node8};
    else
        return std::array<P, 4>{&r.node1, &r.node2, &r.node3, &r.node4};
}

template <typename R> void SetNewNumber(R& r)
{
    // Kinds without a newNumber field compile to nothing here. Where the field exists it must be
    // set after the shift, or it would hold the source's number.
    if constexpr (requires { r.newNumber; })
        r.newNumber = r.number;
}

// ownOffset shifts the record's number, nodeOffset every node it names.
template <bool HasNodes, typename R>
void CopyMarked(std::vector<R>& to, const std::vector<R>& from, int ownOffset, int nodeOffset = 0)
{
    // The two vectors must be different objects, since push_back could reallocate the one being
    // iterated. The copy takes over the whole status, so it comes out marked like its source.
    for (const R& r : from) {
        if (!Marked(r))
            continue;
        R c = r;
        c.number += ownOffset;
        SetNewNumber(c);
        if constexpr (HasNodes)
            for (int* n : NodeFields(c))
                *n += nodeOffset;
        to.push_back(c);
    }
}

template <typename R> void SelectNodesOf(std::vector<kyNd>& nodes, const std::vector<R>& elements)
{
    for (const R& e : elements) {
        if (!Marked(e))
            continue;
        for (const int* n : NodeFields(e)) {
            // The binary search depends on ascending node numbers. A node that is not found is
            // passed over silently here; RequireNodesOf is what turns it into an error.
            const auto it = std::lower_bound(nodes.begin(), nodes.end(), *n,
                                             [](const kyNd& node, int number) { return node.number < number; });
            if (it != nodes.end() && it->number == *n)
                it->status |= 1;
        }
    }
}

// A copy on a node that is never added would point at whatever takes that number later.
template <typename R> void RequireNodesOf(const std::vector<R>& elements, const std::vector<kyNd>& nodes)
{
    kyNd found;
    for (const R& e : elements) {
        if (!Marked(e))
            continue;
        for (const int* n : NodeFields(e))
            if (!FindRecordById(found, nodes, *n, false))
                throw kyException(kyFormat("%s %d: error finding node %d", R::name(), e.number, *n));
    }
}

// Seen from the same side, a reflection runs the corners the other way; turning them back keeps the
// normal, the local-z loads and the volume the mirror image of the source's.
void Reverse(kyShell3& s)
{
    std::swap(s.node1, s.node2);
}
void Reverse(kyShell4& s)
{
    // Corners 1, 2, 3, 4 become 2, 1, 4, 3, which is the same outline walked the other way. Both
    // swaps are needed: one alone would make the sides cross.
    std::swap(s.node1, s.node2);
    std::swap(s.node3, s.node4);
}
// An area load's local axes come from its corners as a shell's do.
void Reverse(kyAreaload& a)
{
    std::swap(a.node1, a.node2);
    std::swap(a.node3, a.node4);
}
void Reverse(kyBrick& b)
{
    // The two four-node faces trade places as wholes, so corners 1 to 8 become 5, 6, 7, 8, 1, 2,
    // 3, 4. Each edge joining the faces, such as 1-5, still joins the same two nodes.
    std::swap(b.node1, b.node5);
    std::swap(b.node2, b.node6);
    std::swap(b.node3, b.node7);
    std::swap(b.node4, b.node8);
}

template <typename R> void Append(std::vector<R>& to, const std::vector<R>& copies)
{
    // Copies were numbered past the last record and built in source order, so appending nodes or
    // elements at the end keeps their numbers ascending, as LastNumber and the node search
    // require.
    to.insert(to.end(), copies.begin(), copies.end());
}

// Under a reflection in the plane normal to `axis` the translation along it and the rotations about the other
// two change sign; -1 for no reflection.
double MirrorSign(int axis, int dof)
{
    if (axis < 0)
        return 1.0;
    // Degrees of freedom count from 0: 0 to 2 are translations, 3 to 5 rotations. For axis 0 the
    // signs of 0, 4 and 5 change, while 1, 2 and 3 keep theirs.
    return (dof < 3 ? dof == axis : dof - 3 != axis) ? -1.0 : 1.0;
}

// normalAxis: the axis normal to the mirror plane, -1 for a translated copy.
void CopyEngine(CkyStruct& m, const std::function<void(kyNd&)>& place, int normalAxis, bool copyLoads)
{
    const bool mirror = normalAxis >= 0;
    // This runs before the elements' nodes are selected below, so a node picked up only as a
    // corner of an element does not bring its support, nodal spring or nodal load into the copy
    // through this call.
    MarkDependentRecords(m, copyLoads);
    SelectNodesOfSelectedMembers(m.m_Nodes, m.m_Members);
    SelectNodesOfSelectedShell3s(m.m_Nodes, m.m_Shell3s);
    SelectNodesOfSelectedShell4s(m.m_Nodes, m.m_Shell4s);
    SelectNodesOfSelectedBricks(m.m_Nodes, m.m_Bricks);
    // The checks come before the first append, so when one throws no copy has been added and only
    // marks have changed.
    RequireNodesOf(m.m_Members, m.m_Nodes);
    RequireNodesOf(m.m_Shell3s, m.m_Nodes);
    RequireNodesOf(m.m_Shell4s, m.m_Nodes);
    RequireNodesOf(m.m_Bricks, m.m_Nodes);

    // The offsets must follow the node selection above. Say the last node is 10, node 8 is
    // selected and a selected member runs from 3 to 8: with 3 included the offset is 8 and the
    // copies are 11 and 16. Taken earlier it would be 3, and the copy of node 3 would collide with
    // node 6.
    const int N = NumberOffset(m.m_Nodes), M = NumberOffset(m.m_Members), S3 = NumberOffset(m.m_Shell3s),
              S4 = NumberOffset(m.m_Shell4s), B = NumberOffset(m.m_Bricks);

    // Every copy is built from the vectors as they stand before any is appended, so none is copied twice.
    std::vector<kyNd> nodes;
    for (const kyNd& n : m.m_Nodes)
        if (Marked(n)) {
            kyNd c = n;
            c.number = c.newNumber = n.number + N;
            place(c);
            nodes.push_back(c);
        }
    kyCopiedRecords copies = CopyMarkedRecords(m, {N, M, S3, S4, B}, copyLoads);
    // Only the copies are turned, never the source elements. A translation keeps the orientation,
    // so it needs none of this.
    if (mirror) {
        std::for_each(copies.shell3s.begin(), copies.shell3s.end(), [](kyShell3& s) { Reverse(s); });
        std::for_each(copies.shell4s.begin(), copies.shell4s.end(), [](kyShell4& s) { Reverse(s); });
        std::for_each(copies.bricks.begin(), copies.bricks.end(), [](kyBrick& b) { Reverse(b); });
        for (kyCaseLoad& c : copies.loads)
            std::for_each(c.areaLoads.begin(), c.areaLoads.end(), [](kyAreaload& a) { Reverse(a); });
    }
    // The copy must allow the mirror image of what its source allows: an inclined roller leans the other way.
    for (kyMultiDofConstraint& k : copies.constraints) {
        // With the mirror normal to axis 0, factors 1 on degree 0 and -1 on degree 1 become -1 and
        // -1, which changes the slope of the tied direction. For a translated copy both signs are
        // 1 and the factors stay as they are.
        k.factor1 *= MirrorSign(normalAxis, k.dof1);
        k.factor2 *= MirrorSign(normalAxis, k.dof2);
    }
    // Nodes are appended separately because kyCopiedRecords does not carry the node copies built
    // above.
    Append(m.m_Nodes, nodes);
    AppendCopiedRecords(m, copies);
}

template <typename R> std::set<int> SelectedNumbers(const std::vector<R>& records)
{
    // Numbers are kept rather than marks because each copy carries its source's mark, so after one
    // pass the marks no longer tell sources from copies.
    std::set<int> numbers;
    for (const R& r : records)
        if (Marked(r))
            numbers.insert(r.number);
    return numbers;
}

template <typename R> void Reselect(std::vector<R>& records, const std::set<int>& numbers)
{
    for (R& r : records)
        if (numbers.count(r.number))
            r.status |= 1;
}

// The sweep's nodes: each end or corner of the selected elements once, in the order first met.
template <typename R> std::vector<kyNd> CornersOf(const std::vector<R>& elements, const std::vector<kyNd>& nodes)
{
    std::vector<kyNd> corners;
    std::set<int> seen;
    kyNd n;
    for (const R& e : elements)
        if (Marked(e))
            for (const int* number : NodeFields(e))
                if (seen.insert(*number).second) {
                    FindRecordById(n, nodes, *number, true);
                    corners.push_back(n);
                }
    return corners;
}

template <typename R> std::vector<R> SelectedOf(const std::vector<R>& records)
{
    std::vector<R> out;
    std::copy_if(records.begin(), records.end(), std::back_inserter(out), Marked<R>);
    return out;
}

// The smallest swept node number is taken from the sweep's nodes, so each level lies above the one before.
int NodeStep(const CkyStruct& m, const std::vector<kyNd>& swept)
{
    // The list must not be empty; both sweeps return before this call when it is. With last node
    // 20 and swept nodes 5, 2 and 9 the step is 20 - 2 + 1 = 19, and adding it gives 24, 21 and
    // 28. The step exceeds the spread of the swept numbers, so adding it repeatedly gives ranges
    // that do not overlap.
    int first = swept.front().number;
    for (const kyNd& n : swept)
        first = std::min(first, n.number);
    return LastNumber(m.m_Nodes) - first + 1;
}

// A sweep's elements take the properties of a new record of their kind; the model must have them, or the
// sweep would make elements that name a material, section or thickness that does not exist.
template <typename P>
void RequireProperty(const std::vector<P>& table, int number, const char* elements, const char* property,
                     const char* menu)
{
    if (std::none_of(table.begin(), table.end(), [number](const P& p) { return p.number == number; }))
        throw kyException(kyFormat("The new %s would take %s %d, which the model does not have.\n"
                                   "Add %s %d with Geometry > %s first.",
                                   elements, property, number, property, number, menu));
}

// Members (kind 0), shell4s (1) or bricks (2).
void RequireNewElementProperties(const CkyStruct& m, int kind)
{
    // kind is that of the elements to be made, not of those swept. A default-constructed record
    // supplies the property numbers to look for, so a change to those defaults changes this check
    // as well.
    if (kind == 0) {
        const kyBm made;
        RequireProperty(m.m_Materials, made.mat, "members", "material", "Materials");
        RequireProperty(m.m_Sections, made.sect, "members", "section", "Sections");
    } else if (kind == 1) {
        const kyShell4 made;
        RequireProperty(m.m_Materials, made.mat, "shell4s", "material", "Materials");
        RequireProperty(m.m_Thicknesses, made.thickness, "shell4s", "thickness", "Thicknesses");
    } else {
        const kyBrick made;
        RequireProperty(m.m_Materials, made.mat, "bricks", "material", "Materials");
    }
}

void RemoveSweptMembers(CkyStruct& m)
{
    // The selection of nodes must not take the members' own records: only what hangs on the members.
    SelectReleasesOfSelectedMembers(m.m_Releases, m.m_Members);
    SelectLineSpringsOfSelectedMembers(m.m_LineSprings, m.m_Members);
    RemoveSelectedReleases(m.m_Releases);
    RemoveSelectedSprings(m.m_LineSprings);
    for (kyCaseLoad& c : m.m_CaseLoads) {
        SelectPointLoadsOfSelectedMembers(c.ptLoads, m.m_Members);
        SelectLineLoadsOfSelectedMembers(c.lnLoads, m.m_Members);
        SelectMemberThermalLoadsOfSelectedMembers(c.memberThermalLoads, m.m_Members);
        RemoveSelectedPointLoads(c.ptLoads);
        RemoveSelectedLineLoads(c.lnLoads);
        RemoveSelectedThermalLoads(c.memberThermalLoads);
    }
    // The members go last, because the Select calls above find the dependent releases, springs and
    // loads through the members' marks. Nodes are left in place.
    RemoveSelectedMembers(m.m_Members);
}

void RemoveSweptShell4s(CkyStruct& m)
{
    // The same order as for members: springs and loads are found while the marked shells still
    // exist, and the shells are removed at the end. Area loads name nodes, not shells, and are not
    // touched.
    SelectShell4SpringsOfSelectedShell4s(m.m_Shell4Springs, m.m_Shell4s);
    RemoveSelectedSprings(m.m_Shell4Springs);
    for (kyCaseLoad& c : m.m_CaseLoads) {
        SelectShell4LoadsOfSelectedShell4s(c.shell4Loads, m.m_Shell4s);
        SelectShell4ThermalLoadsOfSelectedShell4s(c.shell4ThermalLoads, m.m_Shell4s);
        RemoveSelectedNodalLoads(c.shell4Loads);
        RemoveSelectedThermalLoads(c.shell4ThermalLoads);
    }
    RemoveSelectedShell4s(m.m_Shell4s);
}

} // namespace

void MarkDependentRecords(CkyStruct& m, bool copyLoads)
{
    // Each call reads the marks on nodes or elements and passes them on to the records that refer
    // to them, so the selection must be complete before this function is called.
    SelectSupportsOfSelectedNodes(m.m_Supports, m.m_Nodes);
    SelectDiaphragmsWithinSelectedNodes(m.m_Diaphragms, m.m_Nodes);
    SelectConstraintsWithinSelectedNodes(m.m_MultiDofConstraints, m.m_Nodes);
    SelectNodalSpringsOfSelectedNodes(m.m_NodalSprings, m.m_Nodes);
    SelectCoupledSpringsOfSelectedNodes(m.m_CoupledSprings, m.m_Nodes);
    SelectLineSpringsOfSelectedMembers(m.m_LineSprings, m.m_Members);
    SelectReleasesOfSelectedMembers(m.m_Releases, m.m_Members);
    SelectShell3SpringsOfSelectedShell3s(m.m_Shell3Springs, m.m_Shell3s);
    SelectShell4SpringsOfSelectedShell4s(m.m_Shell4Springs, m.m_Shell4s);
    // The masses lie outside the load cases but count as loads here: this return skips them too,
    // as the matching one in CopyMarkedRecords does.
    if (!copyLoads)
        return;
    for (kyCaseLoad& c : m.m_CaseLoads) {
        SelectNodalLoadsOfSelectedNodes(c.ndLoads, m.m_Nodes);
        SelectPointLoadsOfSelectedMembers(c.ptLoads, m.m_Members);
        SelectLineLoadsOfSelectedMembers(c.lnLoads, m.m_Members);
        SelectMemberThermalLoadsOfSelectedMembers(c.memberThermalLoads, m.m_Members);
        SelectShell3LoadsOfSelectedShell3s(c.shell3Loads, m.m_Shell3s);
        SelectShell4LoadsOfSelectedShell4s(c.shell4Loads, m.m_Shell4s);
        SelectShell4ThermalLoadsOfSelectedShell4s(c.shell4ThermalLoads, m.m_Shell4s);
        SelectBrickThermalLoadsOfSelectedBricks(c.brickThermalLoads, m.m_Bricks);
        SelectAreaLoadsWithinSelectedNodes(c.areaLoads, m.m_Nodes);
    }
    SelectNodalLoadsOfSelectedNodes(m.m_Masses, m.m_Nodes);
}

kyCopiedRecords CopyMarkedRecords(const CkyStruct& m, const kyCopyOffsets& o, bool copyLoads)
{
    kyCopiedRecords c;
    // Nodes are not copied here; the caller must add them with the same node offset or the copies
    // would name the wrong nodes. A record tied to an entity is shifted by that entity's offset:
    // supports by the node's, releases and line springs by the member's.
    CopySelectedMembers(c.members, m.m_Members, o.member, o.node);
    CopySelectedShell3s(c.shell3s, m.m_Shell3s, o.shell3, o.node);
    CopySelectedShell4s(c.shell4s, m.m_Shell4s, o.shell4, o.node);
    CopySelectedBricks(c.bricks, m.m_Bricks, o.brick, o.node);
    CopyMarkedSupports(c.supports, m.m_Supports, o.node);
    CopyMarkedDiaphragms(c.diaphragms, m.m_Diaphragms, o.node);
    CopyMarkedConstraints(c.constraints, m.m_MultiDofConstraints, o.node);
    CopyMarkedSprings(c.nodalSprings, m.m_NodalSprings, o.node);
    CopyMarkedCoupledSprings(c.coupled, m.m_CoupledSprings, o.node);
    CopyMarkedSprings(c.lineSprings, m.m_LineSprings, o.member);
    CopyMarkedReleases(c.releases, m.m_Releases, o.member);
    CopyMarkedSprings(c.shell3Springs, m.m_Shell3Springs, o.shell3);
    CopyMarkedSprings(c.shell4Springs, m.m_Shell4Springs, o.shell4);
    if (!copyLoads)
        return c;
    // Entry i holds the copies for case i, even when it is empty, so the position alone identifies
    // the case. With five load sets but three load cases only the first three are copied.
    c.loads.resize(std::min(m.m_CaseLoads.size(), m.m_LoadCases.size()));
    for (std::size_t i = 0; i < c.loads.size(); ++i) {
        const kyCaseLoad& from = m.m_CaseLoads[i];
        kyCaseLoad& out = c.loads[i];
        CopyMarkedNodalLoads(out.ndLoads, from.ndLoads, o.node);
        CopyMarkedPointLoads(out.ptLoads, from.ptLoads, o.member);
        CopyMarkedLineLoads(out.lnLoads, from.lnLoads, o.member);
        CopyMarkedThermalLoads(out.memberThermalLoads, from.memberThermalLoads, o.member);
        CopyMarkedNodalLoads(out.shell3Loads, from.shell3Loads, o.shell3);
        CopyMarkedNodalLoads(out.shell4Loads, from.shell4Loads, o.shell4);
        CopyMarkedThermalLoads(out.shell4ThermalLoads, from.shell4ThermalLoads, o.shell4);
        CopyMarkedThermalLoads(out.brickThermalLoads, from.brickThermalLoads, o.brick);
        CopyMarkedAreaLoads(out.areaLoads, from.areaLoads, o.node);
    }
    CopyMarkedNodalLoads(c.masses, m.m_Masses, o.node);
    return c;
}

void AppendCopiedRecords(CkyStruct& m, const kyCopiedRecords& c, const std::function<std::size_t(std::size_t)>& caseOf)
{
    Append(m.m_Members, c.members);
    Append(m.m_Shell3s, c.shell3s);
    Append(m.m_Shell4s, c.shell4s);
    Append(m.m_Bricks, c.bricks);
    Append(m.m_Supports, c.supports);
    Append(m.m_Diaphragms, c.diaphragms);
    Append(m.m_MultiDofConstraints, c.constraints);
    Append(m.m_NodalSprings, c.nodalSprings);
    Append(m.m_CoupledSprings, c.coupled);
    Append(m.m_LineSprings, c.lineSprings);
    Append(m.m_Releases, c.releases);
    Append(m.m_Shell3Springs, c.shell3Springs);
    Append(m.m_Shell4Springs, c.shell4Springs);
    for (std::size_t i = 0; i < c.loads.size(); ++i) {
        // An empty caseOf keeps each case at its own index; otherwise it turns a source index into
        // a target index, and two sources sent to one target both add their loads there. An index
        // past the end makes at() throw when the elements, supports and springs are already
        // appended.
        kyCaseLoad& to = m.m_CaseLoads.at(caseOf ? caseOf(i) : i);
        const kyCaseLoad& from = c.loads[i];
        Append(to.ndLoads, from.ndLoads);
        Append(to.ptLoads, from.ptLoads);
        Append(to.lnLoads, from.lnLoads);
        Append(to.memberThermalLoads, from.memberThermalLoads);
        Append(to.shell3Loads, from.shell3Loads);
        Append(to.shell4Loads, from.shell4Loads);
        Append(to.shell4ThermalLoads, from.shell4ThermalLoads);
        Append(to.brickThermalLoads, from.brickThermalLoads);
        Append(to.areaLoads, from.areaLoads);
    }
    Append(m.m_Masses, c.masses);
}

void SelectNodesOfSelectedMembers(std::vector<kyNd>& nodes, const std::vector<kyBm>& members)
{
    // These named functions give the file-local templates a fixed signature for each kind, so the
    // templates themselves can stay in this file.
    SelectNodesOf(nodes, members);
}
void SelectNodesOfSelectedShell3s(std::vector<kyNd>& nodes, const std::vector<kyShell3>& shells)
{
    SelectNodesOf(nodes, shells);
}
void SelectNodesOfSelectedShell4s(std::vector<kyNd>& nodes, const std::vector<kyShell4>& shells)
{
    SelectNodesOf(nodes, shells);
}
void SelectNodesOfSelectedBricks(std::vector<kyNd>& nodes, const std::vector<kyBrick>& bricks)
{
    SelectNodesOf(nodes, bricks);
}

void CopySelectedMembers(std::vector<kyBm>& to, const std::vector<kyBm>& from, int memberOffset, int nodeOffset)
{
    CopyMarked<true>(to, from, memberOffset, nodeOffset);
}
void CopySelectedShell3s(std::vector<kyShell3>& to, const std::vector<kyShell3>& from, int shellOffset, int nodeOffset)
{
    CopyMarked<true>(to, from, shellOffset, nodeOffset);
}
void CopySelectedShell4s(std::vector<kyShell4>& to, const std::vector<kyShell4>& from, int shellOffset, int nodeOffset)
{
    CopyMarked<true>(to, from, shellOffset, nodeOffset);
}
void CopySelectedBricks(std::vector<kyBrick>& to, const std::vector<kyBrick>& from, int brickOffset, int nodeOffset)
{
    CopyMarked<true>(to, from, brickOffset, nodeOffset);
}
void CopyMarkedDiaphragms(std::vector<kyDiaphragm>& to, const std::vector<kyDiaphragm>& from, int nodeOffset)
{
    // The own offset is 0, so the diaphragm's number is unchanged and only the nodes it names are
    // shifted. Constraints and area loads are handled the same way.
    CopyMarked<true>(to, from, 0, nodeOffset);
}
void CopyMarkedConstraints(std::vector<kyMultiDofConstraint>& to, const std::vector<kyMultiDofConstraint>& from,
                           int nodeOffset)
{
    CopyMarked<true>(to, from, 0, nodeOffset);
}
void CopyMarkedAreaLoads(std::vector<kyAreaload>& to, const std::vector<kyAreaload>& from, int nodeOffset)
{
    CopyMarked<true>(to, from, 0, nodeOffset);
}
void CopyMarkedCoupledSprings(std::vector<kyCoupledSpring>& to, const std::vector<kyCoupledSpring>& from,
                              int nodeOffset)
{
    // A coupled spring's number is the number of its node, so the node offset is passed as the
    // record's own offset and there are no further node fields to shift.
    CopyMarked<false>(to, from, nodeOffset);
}
void CopyMarkedReleases(std::vector<kyRels>& to, const std::vector<kyRels>& from, int memberOffset)
{
    CopyMarked<false>(to, from, memberOffset);
}
void CopyMarkedNodalLoads(std::vector<kyNdLoad>& to, const std::vector<kyNdLoad>& from, int offset)
{
    // This serves both the nodal loads of a case and the model's masses. The overload below takes
    // shell loads, for which the offset is that of the shells.
    CopyMarked<false>(to, from, offset);
}
void CopyMarkedNodalLoads(std::vector<kyShellLoad>& to, const std::vector<kyShellLoad>& from, int offset)
{
    CopyMarked<false>(to, from, offset);
}
void CopyMarkedPointLoads(std::vector<kyPtLoad>& to, const std::vector<kyPtLoad>& from, int memberOffset)
{
    CopyMarked<false>(to, from, memberOffset);
}
void CopyMarkedLineLoads(std::vector<kyLnLoad>& to, const std::vector<kyLnLoad>& from, int memberOffset)
{
    CopyMarked<false>(to, from, memberOffset);
}
void CopyMarkedThermalLoads(std::vector<kyThermalLoad>& to, const std::vector<kyThermalLoad>& from, int offset)
{
    CopyMarked<false>(to, from, offset);
}
void CopyMarkedSupports(std::vector<kySupt>& to, const std::vector<kySupt>& from, int nodeOffset)
{
    CopyMarked<false>(to, from, nodeOffset);
}
void CopyMarkedSprings(std::vector<kySpring>& to, const std::vector<kySpring>& from, int offset)
{
    // What the offset means depends on the list: nodal springs need the node offset, line springs
    // the member offset and shell springs the offset of their own shell kind.
    CopyMarked<false>(to, from, offset);
}

void CopySelectedEntities(CkyStruct& model, kyPoint d, bool copyLoads)
{
    // The axis -1 means no reflection, so corners and constraint factors keep their order and
    // sign. Nodes that land on existing ones are not merged here.
    CopyEngine(
        model, [d](kyNd& n) { n.x += d.x, n.y += d.y, n.z += d.z; }, -1, copyLoads);
}

void MirrorSelectedEntities(CkyStruct& model, int plane, double c, bool copyLoads)
{
    CopyEngine(
        model,
        [plane, c](kyNd& n) {
            // Plane 0 reflects z, 1 reflects x and any other value y. The axis passed after this
            // lambda must pick the same coordinate, or corners and constraint signs would be
            // mirrored for a different plane than the nodes.
            double& v = plane == 0 ? n.z : plane == 1 ? n.x : n.y;
            // With the plane at c = 5 a coordinate of 2 goes to 8, and one of 5 stays where it is.
            v = 2.0 * c - v;
        },
        plane == 0   ? 2
        : plane == 1 ? 0
                     : 1,
        copyLoads);
}

void ArraySelectedEntities(CkyStruct& model, int steps, kyPoint step, bool copyLoads)
{
    const std::set<int> nodes = SelectedNumbers(model.m_Nodes), members = SelectedNumbers(model.m_Members),
                        shells = SelectedNumbers(model.m_Shell4s), bricks = SelectedNumbers(model.m_Bricks);
    for (int i = 1; i <= steps; ++i) {
        // Every pass starts again from the stored numbers. Otherwise the copies of the pass
        // before, which are still marked, would be copied as well.
        model.SelectAll(0, 0);
        Reselect(model.m_Nodes, nodes);
        Reselect(model.m_Members, members);
        Reselect(model.m_Shell4s, shells);
        Reselect(model.m_Bricks, bricks);
        // The displacement is measured from the original, not from the previous copy: with step.x
        // = 2 and three steps the copies stand at 2, 4 and 6. Numbers follow on by themselves,
        // since the offsets are worked out anew in each pass.
        const double k = static_cast<double>(i);
        CopySelectedEntities(model, kyPoint(k * step.x, k * step.y, k * step.z), copyLoads);
    }
    model.SelectAll(0, 0);
}

bool ExtrudeSelected(CkyStruct& m, int kind, const std::vector<double>& distances, kyPoint direction,
                     bool deleteSelected)
{
    std::vector<kyNd> swept;
    if (kind == 0)
        swept = SelectedOf(m.m_Nodes);
    else if (kind == 1)
        swept = CornersOf(m.m_Members, m.m_Nodes);
    else
        swept = CornersOf(m.m_Shell4s, m.m_Nodes);
    // A list that goes nowhere sweeps nothing, and then the selection may not be deleted either.
    if (swept.empty() || std::none_of(distances.begin(), distances.end(), [](double d) { return d != 0.0; }))
        return false;
    // This must come before the sweep so that a missing property throws while the model is still
    // unchanged.
    RequireNewElementProperties(m, kind);
    const int step = NodeStep(m, swept);
    if (kind == 0) {
        m.ExtrudeNodes(swept, distances, direction, step, LastNumber(m.m_Members) + 1);
    } else if (kind == 1) {
        // The swept nodes and elements are handed over as separate vectors, so the sweep can add
        // to the model's own lists without disturbing its input. The offset and the first shell4
        // number are worked out before the call changes those lists.
        m.ExtrudeBeams(swept, SelectedOf(m.m_Members), distances, direction, step, NumberOffset(m.m_Members),
                       LastNumber(m.m_Shell4s) + 1);
    } else {
        m.ExtrudeShell4s(swept, SelectedOf(m.m_Shell4s), distances, direction, step, NumberOffset(m.m_Shell4s),
                         LastNumber(m.m_Bricks) + 1);
    }
    // For kind 0 the delete request has no effect: the swept nodes stay in the model.
    if (deleteSelected && kind == 1)
        RemoveSweptMembers(m);
    else if (deleteSelected && kind == 2)
        RemoveSweptShell4s(m);
    return true;
}

bool RevolveSelected(CkyStruct& m, int kind, double startAngle, double endAngle, int segments, bool deleteSelected)
{
    // Here kind 0 means members and any other value shell4s, one less than in ExtrudeSelected,
    // where 0 stands for nodes.
    const std::vector<kyNd> swept = kind == 0 ? CornersOf(m.m_Members, m.m_Nodes) : CornersOf(m.m_Shell4s, m.m_Nodes);
    // No turn at all would leave flat elements on the swept ones, and those deleted.
    if (swept.empty() || startAngle == endAngle)
        return false;
    // Adding 1 turns the swept kind into the kind being made: members (0) make shell4s (1), and
    // shell4s (1) make bricks (2).
    RequireNewElementProperties(m, kind + 1);
    const int step = NodeStep(m, swept);
    if (kind == 0)
        m.RevolveBeams(swept, SelectedOf(m.m_Members), startAngle, endAngle, segments, step, NumberOffset(m.m_Members),
                       LastNumber(m.m_Shell4s) + 1);
    else
        m.RevolveShell4s(swept, SelectedOf(m.m_Shell4s), startAngle, endAngle, segments, step,
                         NumberOffset(m.m_Shell4s), LastNumber(m.m_Bricks) + 1);
    // Removal waits until the sweep has returned, and relies on the swept elements still being
    // marked in the model.
    if (deleteSelected)
        kind == 0 ? RemoveSweptMembers(m) : RemoveSweptShell4s(m);
    return true;
}
