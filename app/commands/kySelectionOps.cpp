/*
 * Changes the selected and frozen bits in the status of nodes and elements. The selection rules,
 * except SelectElementsOfSelectedNodes, reduce to a predicate given to ApplyWhere, which passes
 * over frozen records and changes the rest through ApplySelectMode. Nodes, design results and id
 * lists are searched by bisection, so they must be in ascending order. Freezing goes through the
 * selection: records are selected first, then FreezeSelection turns the selected bit into the
 * frozen one.
 */
#include "app/commands/kySelectionOps.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>

#include "app/commands/kyDependentRecords.h"
#include "fem/model/CkyStruct.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

bool Frozen(int status)
{
    return (status & 2) != 0;
}

// The list must be ascending, or the bisection can miss numbers that are in it.
bool InList(const std::vector<int>& sorted, int n)
{
    return std::binary_search(sorted.begin(), sorted.end(), n);
}

// The mode on every unfrozen record that `match` accepts; true when one did.
template <typename R, typename Match> bool ApplyWhere(std::vector<R>& records, int mode, Match match)
{
    // The result reports a match, not a change: selecting a record that is already selected still
    // gives true.
    bool any = false;
    for (R& r : records)
        if (!Frozen(r.status) && match(r)) {
            ApplySelectMode(r.status, mode);
            any = true;
        }
    return any;
}

template <typename R> bool ApplyToIds(std::vector<R>& records, const std::vector<int>& sorted, int mode)
{
    return ApplyWhere(records, mode, [&](const R& r) { return InList(sorted, r.number); });
}

// The bisection stops at the first number not below the one wanted, hence the equality test: among
// nodes 1, 3 and 5 a search for 4 stops at 5 and gives null. The pointer refers into the vector
// and lasts only until the vector is resized or reordered.
const kyNd* FindNode(const std::vector<kyNd>& nodes, int number)
{
    const auto it =
        std::lower_bound(nodes.begin(), nodes.end(), number, [](const kyNd& n, int k) { return n.number < k; });
    return it != nodes.end() && it->number == number ? &*it : nullptr;
}

// Each lo must not exceed its hi, otherwise nothing is inside.
bool Inside(const kySelectBox& box, const kyNd& n)
{
    return box.lo.x <= n.x && n.x <= box.hi.x && box.lo.y <= n.y && n.y <= box.hi.y && box.lo.z <= n.z &&
           n.z <= box.hi.z;
}

template <std::size_t N>
bool AllInside(const kySelectBox& box, const std::vector<kyNd>& nodes, const std::array<int, N>& numbers)
{
    // A node that cannot be found counts as outside, so an element naming one is never inside.
    return std::all_of(numbers.begin(), numbers.end(), [&](int k) {
        const kyNd* n = FindNode(nodes, k);
        return n && Inside(box, *n);
    });
}

// These overloads give each element type its node numbers as a fixed array, so that the box test
// and the node check can be written once as templates.
std::array<int, 2> NodesOf(const kyBm& e)
{
    return {e.node1, e.node2};
}
std::array<int, 3> NodesOf(const kyShell3& e)
{
    return {e.node1, e.node2, e.node3};
}
std::array<int, 4> NodesOf(const kyShell4& e)
{
    return {e.node1, e.node2, e.node3, e.node4};
}
std::array<int, 8> NodesOf(const kyBrick& e)
{
    return {e.node1, e.node2, e.node3, e.node4, e.node5, e.node6, e.node7, e.node8};
}

template <typename E> bool ElementInside(const kySelectBox& box, const std::vector<kyNd>& nodes, const E& e)
{
    return AllInside(box, nodes, NodesOf(e));
}

// Parallel to global X (1), Y (2) or Z (3) by exact coordinates; 0 otherwise.
int MemberAxis(const std::vector<kyNd>& nodes, const kyBm& m)
{
    const kyNd* a = FindNode(nodes, m.node1);
    const kyNd* b = FindNode(nodes, m.node2);
    if (!a || !b)
        return 0;
    // A member of zero length meets this first test and counts as parallel to X. The 0 returned
    // for an inclined member matches none of the 1-based dialog lines.
    if (a->y == b->y && a->z == b->z)
        return 1;
    if (a->x == b->x && a->z == b->z)
        return 2;
    if (a->x == b->x && a->y == b->y)
        return 3;
    return 0;
}

// Same bisection as FindNode, so each result list must be ascending by number.
template <typename R> const R* FindResult(const std::vector<R>& results, int number)
{
    const auto it =
        std::lower_bound(results.begin(), results.end(), number, [](const R& r, int k) { return r.number < k; });
    return it != results.end() && it->number == number ? &*it : nullptr;
}

// Concrete ratio of each designed member, by number.
std::map<int, double> ConcreteRatios(const CkyStruct& model)
{
    std::map<int, double> ratios;
    for (const kyBm& m : model.m_Members) {
        if (m.inactive || Frozen(m.status) || m.rcExcluded)
            continue;
        // Any class other than B, in either case, is looked up among the column results.
        const bool beam = EqualNoCase(m.rcClass, "B");
        const kyBmRcResult* beamResult = beam ? FindResult(model.m_BmRcResults, m.number) : nullptr;
        const kyColRcResult* columnResult = beam ? nullptr : FindResult(model.m_ColRcResults, m.number);
        if (!beamResult && !columnResult)
            continue;
        // A member needs both a beam or column result and a shear result to get a ratio; with only
        // one of them it stays out of the map.
        const kyRcShearResult* shear = FindResult(model.m_RcShearResults, m.number);
        if (!shear)
            continue;
        // Either of the two beam bits, or the shear bit, forces 999.9, so such a member matches
        // only a range that reaches that high. Without them a column gives its unityCheck and a
        // beam gives 0.
        const bool impossible = (beamResult && (beamResult->status & 0x5)) || (shear->status & 0x10000);
        ratios[m.number] = impossible ? 999.9 : (columnResult ? columnResult->unityCheck : 0.0);
    }
    return ratios;
}

// Only the first section of a result is read, and a negative ratio is raised to 0. Inactive
// members are not filtered here; SelectByUnityRatio does that.
std::map<int, double> SteelRatios(const CkyStruct& model)
{
    std::map<int, double> ratios;
    for (const kySteelResult& r : model.m_SteelResults)
        if (!r.sections.empty())
            ratios[r.number] = std::max(r.sections.front().criticalRatio, 0.0);
    return ratios;
}

template <typename R> void ClearFrozen(std::vector<R>& records)
{
    for (R& r : records)
        r.status &= ~2;
}

template <typename R> void FreezeSelected(std::vector<R>& records)
{
    // Other status bits survive the swap: 5 (selected plus bit 2) becomes 6 (frozen plus bit 2).
    for (R& r : records)
        if (r.status & 1)
            r.status = (r.status & ~1) | 2;
}

// Elements with even one node outside the box keep their selected bit, which FreezeAllExcept
// relies on.
template <typename E>
void UnselectInside(std::vector<E>& elements, const std::vector<kyNd>& nodes, const kySelectBox& box)
{
    for (E& e : elements)
        if (ElementInside(box, nodes, e))
            e.status &= ~1;
}

} // namespace

// A mode other than 0, 1 or 2 leaves the status as it is.
void ApplySelectMode(int& status, int mode)
{
    if (mode == 0)
        status |= 1;
    else if (mode == 1)
        status &= ~1;
    else if (mode == 2)
        status ^= 1;
}

std::vector<int> SelectionIdList(long from, long to, long delta)
{
    std::vector<int> ids;
    if (from > to)
        return ids;
    // A step of 0 or less would keep the loop from ever passing the end.
    const long step = std::max(delta, 1L);
    for (long v = from; v <= to; v += step)
        ids.push_back(static_cast<int>(v));
    // The end is added when the steps miss it: 1 to 10 by 4 gives 1, 5, 9 and then 10. The list
    // cannot be empty here, since from itself is always in it.
    if (ids.back() != to)
        ids.push_back(static_cast<int>(to));
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Shell3s have no kind of their own here, so they cannot be selected by number.
bool SelectByIds(CkyStruct& model, kySelectKind kind, const std::vector<int>& sortedIds, int mode)
{
    switch (kind) {
    case kySelectKind::Nodes:
        return ApplyToIds(model.m_Nodes, sortedIds, mode);
    case kySelectKind::Members:
        return ApplyToIds(model.m_Members, sortedIds, mode);
    case kySelectKind::Shell4s:
        return ApplyToIds(model.m_Shell4s, sortedIds, mode);
    case kySelectKind::Bricks:
        return ApplyToIds(model.m_Bricks, sortedIds, mode);
    }
    return false;
}

namespace {

// An element naming a node the model lacks lies nowhere: the box cannot say whether it is inside, so the
// selection is refused, naming the element, before anything changes.
template <typename E> void RequireNodes(const std::vector<E>& elements, const std::vector<kyNd>& nodes)
{
    for (const E& e : elements)
        for (int k : NodesOf(e))
            if (!FindNode(nodes, k))
                throw kyException(kyFormat("%s %d: error finding node %d", E::name(), e.number, k));
}

} // namespace

int SelectByBox(CkyStruct& model, const kySelectBox& box, int mode)
{
    const std::vector<kyNd>& nodes = model.m_Nodes;
    if (box.members)
        RequireNodes(model.m_Members, nodes);
    if (box.shells) {
        RequireNodes(model.m_Shell3s, nodes);
        RequireNodes(model.m_Shell4s, nodes);
    }
    if (box.bricks)
        RequireNodes(model.m_Bricks, nodes);
    int hint = 0;
    // The node pass changes only bit 0, so the elements still find every node where it was.
    if (box.nodes && ApplyWhere(model.m_Nodes, mode, [&](const kyNd& n) { return Inside(box, n); }))
        hint |= kySelectHint::kNodes;
    // The generic lambda serves all the element types, with NodesOf picking the node list for
    // each.
    const auto inside = [&](const auto& e) { return ElementInside(box, nodes, e); };
    if (box.members && ApplyWhere(model.m_Members, mode, inside))
        hint |= kySelectHint::kMembers;
    if (box.shells) {
        if (ApplyWhere(model.m_Shell3s, mode, inside))
            hint |= kySelectHint::kShell3s;
        if (ApplyWhere(model.m_Shell4s, mode, inside))
            hint |= kySelectHint::kShell4s;
    }
    if (box.bricks && ApplyWhere(model.m_Bricks, mode, inside))
        hint |= kySelectHint::kBricks;
    return hint;
}

// The index stored in a record is compared directly with the checked lines. As those start at 1, a
// record whose index is 0 matches nothing.
int SelectByProperty(CkyStruct& model, kyPropertyKind kind, const std::vector<int>& positions, int mode)
{
    using namespace kySelectHint;
    const auto in = [&](int n) { return InList(positions, n); };
    int hint = 0;
    // ApplyWhere runs while the argument is evaluated, so the records are already changed when
    // mark notes the hint bit.
    const auto mark = [&](bool matched, int bit) {
        if (matched)
            hint |= bit;
    };
    switch (kind) {
    case kyPropertyKind::Sections:
        mark(ApplyWhere(model.m_Members, mode, [&](const kyBm& m) { return in(m.sect); }), kMembers);
        break;
    case kyPropertyKind::Thicknesses:
        mark(ApplyWhere(model.m_Shell3s, mode, [&](const kyShell3& s) { return in(s.thickness); }), kShell3s);
        mark(ApplyWhere(model.m_Shell4s, mode, [&](const kyShell4& s) { return in(s.thickness); }), kShell4s);
        break;
    case kyPropertyKind::Materials:
        mark(ApplyWhere(model.m_Members, mode, [&](const kyBm& e) { return in(e.mat); }), kMembers);
        mark(ApplyWhere(model.m_Shell3s, mode, [&](const kyShell3& e) { return in(e.mat); }), kShell3s);
        mark(ApplyWhere(model.m_Shell4s, mode, [&](const kyShell4& e) { return in(e.mat); }), kShell4s);
        mark(ApplyWhere(model.m_Bricks, mode, [&](const kyBrick& e) { return in(e.mat); }), kBricks);
        break;
    case kyPropertyKind::Orientations: {
        const std::vector<kyNd>& nodes = model.m_Nodes;
        mark(ApplyWhere(model.m_Members, mode, [&](const kyBm& m) { return in(MemberAxis(nodes, m)); }), kMembers);
        break;
    }
    case kyPropertyKind::NamedSelections: {
        std::vector<int> lists[4];
        for (int p : positions) {
            // Positions past the end of the named selections are skipped; position 1 reads index
            // 0.
            if (p < 1 || p > static_cast<int>(model.m_NamedSelections.size()))
                continue;
            const kyNamedSelection& s = model.m_NamedSelections[p - 1];
            lists[0].insert(lists[0].end(), s.nodes.begin(), s.nodes.end());
            lists[1].insert(lists[1].end(), s.members.begin(), s.members.end());
            lists[2].insert(lists[2].end(), s.shell4s.begin(), s.shell4s.end());
            lists[3].insert(lists[3].end(), s.bricks.begin(), s.bricks.end());
        }
        // Joining several selections breaks the order that the search needs. A number found in two
        // of them does no harm in reverse mode: the records are walked, not the list, so each is
        // flipped once.
        for (auto& l : lists)
            std::sort(l.begin(), l.end());
        mark(ApplyToIds(model.m_Nodes, lists[0], mode), kNodes);
        mark(ApplyToIds(model.m_Members, lists[1], mode), kMembers);
        mark(ApplyToIds(model.m_Shell4s, lists[2], mode), kShell4s);
        mark(ApplyToIds(model.m_Bricks, lists[3], mode), kBricks);
        break;
    }
    case kyPropertyKind::BeamCriteria:
    case kyPropertyKind::ColumnCriteria: {
        const char* cls = kind == kyPropertyKind::BeamCriteria ? "B" : "C";
        // The class must match along with the index, because a beam and a column may carry the
        // same criteria number.
        mark(ApplyWhere(model.m_Members, mode,
                        [&](const kyBm& m) { return EqualNoCase(m.rcClass, cls) && in(m.rcCriteria); }),
             kMembers);
        break;
    }
    case kyPropertyKind::PlateCriteria:
        mark(ApplyWhere(model.m_Shell4s, mode, [&](const kyShell4& s) { return in(s.rcCriteria); }), kShell4s);
        break;
    case kyPropertyKind::SteelCriteria:
        mark(ApplyWhere(model.m_Members, mode, [&](const kyBm& m) { return in(m.steelCriteria); }), kMembers);
        break;
    }
    return hint;
}

void SelectNonlinearMembers(CkyStruct& model, int nonlinearKind)
{
    // Mode 0 adds to the current selection and clears nothing, here and in the two functions that
    // follow.
    ApplyWhere(model.m_Members, 0, [&](const kyBm& m) { return m.nonlinear == nonlinearKind; });
}

void SelectSelfWeightExcluded(CkyStruct& model)
{
    const auto excluded = [](const auto& e) { return e.selfWeightExcluded != 0; };
    ApplyWhere(model.m_Members, 0, excluded);
    ApplyWhere(model.m_Shell4s, 0, excluded);
    ApplyWhere(model.m_Bricks, 0, excluded);
}

void SelectInactive(CkyStruct& model)
{
    const auto inactive = [](const auto& e) { return e.inactive != 0; };
    ApplyWhere(model.m_Members, 0, inactive);
    ApplyWhere(model.m_Shell4s, 0, inactive);
    ApplyWhere(model.m_Bricks, 0, inactive);
}

void SelectElementsOfSelectedNodes(CkyStruct& model, bool members, bool shells, bool bricks)
{
    if (members)
        SelectMembersOfSelectedNodes(model.m_Members, model.m_Nodes);
    if (shells)
        SelectShell4sOfSelectedNodes(model.m_Shell4s, model.m_Nodes);
    if (bricks)
        SelectBricksOfSelectedNodes(model.m_Bricks, model.m_Nodes);
}

bool SelectByUnityRatio(CkyStruct& model, double min, double max, int mode)
{
    const std::map<int, double> steel = SteelRatios(model);
    const std::map<int, double> concrete = ConcreteRatios(model);
    // Without any ratio each member would count as 0, and a range that includes 0 would select
    // them all.
    if (steel.empty() && concrete.empty())
        return false;
    // A steel ratio of 0.8 and a concrete one of 0.95 give 0.95. Once some member has a ratio,
    // those without one count as 0, so a minimum of 0 also picks active members that were never
    // designed.
    const auto ratio = [&](int n) {
        double r = 0.0;
        if (const auto it = steel.find(n); it != steel.end())
            r = it->second;
        if (const auto it = concrete.find(n); it != concrete.end())
            r = std::max(r, it->second);
        return r;
    };
    return ApplyWhere(model.m_Members, mode, [&](const kyBm& m) {
        const double r = ratio(m.number);
        return !m.inactive && min <= r && r <= max;
    });
}

kySelectBox PlaneSlab(int plane, double c, double tolerance)
{
    constexpr double big = std::numeric_limits<double>::max();
    kySelectBox box;
    box.lo = kyPoint(-big, -big, -big);
    box.hi = kyPoint(big, big, big);
    // Only the axis normal to the plane is narrowed: plane 2 at 3 with tolerance 0.01 spans Z from
    // 2.99 to 3.01, while X and Y keep the widest finite range. Any plane other than 0 or 1 is
    // taken as 2.
    double* lo = plane == 0 ? &box.lo.y : plane == 1 ? &box.lo.x : &box.lo.z;
    double* hi = plane == 0 ? &box.hi.y : plane == 1 ? &box.hi.x : &box.hi.z;
    *lo = c - tolerance;
    *hi = c + tolerance;
    return box;
}

kySelectBox LevelSlab(const CkyStruct& model, double elevation)
{
    // A level is a height: along Z in a model that stands on Z, along Y otherwise.
    return PlaneSlab(model.m_bZVertical ? 2 : 0, elevation, model.m_dTolerance);
}

void FreezeAllExcept(CkyStruct& model, const kySelectBox& box)
{
    // Thawing has to come first: the steps after it only set the frozen bit, so a record frozen
    // earlier would stay frozen even inside the box.
    ThawAll(model);
    model.SelectAll(1, 0);
    for (kyNd& n : model.m_Nodes)
        if (Inside(box, n))
            n.status &= ~1;
    // An element that crosses the box boundary ends up frozen, although its nodes inside the box
    // stay editable.
    UnselectInside(model.m_Members, model.m_Nodes, box);
    UnselectInside(model.m_Shell3s, model.m_Nodes, box);
    UnselectInside(model.m_Shell4s, model.m_Nodes, box);
    UnselectInside(model.m_Bricks, model.m_Nodes, box);
    FreezeSelection(model);
}

// Records frozen earlier keep their bit, so successive calls add to what is frozen.
void FreezeSelection(CkyStruct& model)
{
    FreezeSelected(model.m_Nodes);
    FreezeSelected(model.m_Members);
    FreezeSelected(model.m_Shell3s);
    FreezeSelected(model.m_Shell4s);
    FreezeSelected(model.m_Bricks);
}

// Only bit 1 is cleared, for the same five kinds that FreezeSelection handles.
void ThawAll(CkyStruct& model)
{
    ClearFrozen(model.m_Nodes);
    ClearFrozen(model.m_Members);
    ClearFrozen(model.m_Shell3s);
    ClearFrozen(model.m_Shell4s);
    ClearFrozen(model.m_Bricks);
}
