#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>
#include <unordered_set>
#include <utility>

#include "fem/model/CkyStruct.h"
#include "fem/model/FindCoincidentNodes.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsHost.h"

namespace {

// Replacement lists hold one record per removed record: number the removed one, newNumber the one that stays.
// Every target stays, so one pass of redirection suffices.
template <typename R> int redirected(const std::vector<R>& replacements, int number)
{
    const auto it = std::lower_bound(replacements.begin(), replacements.end(), number,
                                     [](const R& r, int n) { return r.number < n; });
    return it != replacements.end() && it->number == number ? it->newNumber : number;
}

template <typename R, typename... Refs> void redirect(const std::vector<R>& replacements, Refs&... refs)
{
    ((refs = redirected(replacements, refs)), ...);
}

template <typename T> void sort_by_number(std::vector<T>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) { return a.number < b.number; });
}

// For records keyed by the redirected number where several on one key add up (loads, masses).
template <typename T, typename R> void redirect_keys(std::vector<T>& list, const std::vector<R>& replacements)
{
    for (T& r : list)
        redirect(replacements, r.number);
    sort_by_number(list);
}

// For records of which one per key is allowed: a record already on the staying node or element wins over
// those moved onto it. onMove adapts a moved record to its new owner before its number changes.
template <typename T, typename R, typename OnMove>
void redirect_keep_first(std::vector<T>& list, const std::vector<R>& replacements, OnMove onMove)
{
    std::vector<T> kept, moved;
    kept.reserve(list.size());
    for (T& r : list) {
        const int to = redirected(replacements, r.number);
        if (to == r.number) {
            kept.push_back(std::move(r));
        } else {
            onMove(r);
            r.number = to;
            moved.push_back(std::move(r));
        }
    }
    kept.insert(kept.end(), std::make_move_iterator(moved.begin()), std::make_move_iterator(moved.end()));
    sort_by_number(kept);
    kept.erase(std::unique(kept.begin(), kept.end(), [](const T& a, const T& b) { return a.number == b.number; }),
               kept.end());
    list = std::move(kept);
}

template <typename T, typename R> void redirect_keep_first(std::vector<T>& list, const std::vector<R>& replacements)
{
    redirect_keep_first(list, replacements, [](T&) {});
}

// Lists of plain numbers (named selections, master-slave nodes): redirected, each number kept once.
template <typename R> void redirect_numbers(std::vector<int>& numbers, const std::vector<R>& replacements)
{
    std::unordered_set<int> seen;
    std::vector<int> out;
    out.reserve(numbers.size());
    for (const int n : numbers) {
        const int to = redirected(replacements, n);
        if (seen.insert(to).second)
            out.push_back(to);
    }
    numbers = std::move(out);
}

template <typename T> struct Duplicates {
    std::vector<T> replacements; // copies of the survivors, numbered as the elements they replace
    std::vector<T> dropped;      // the elements removed, in the same order
};

// Groups elements by key (equal keys: duplicates) and keeps of each group the element that comes last in the
// order of corners N..1 and then number; the element list becomes the survivors, sorted by number.
// An element numbered up to `older` (0: none) stays over a later one.
template <typename T, std::size_t N, typename Corners, typename Key>
Duplicates<T> remove_duplicates(std::vector<T>& elements, Corners corners, Key key, int older)
{
    Duplicates<T> found;
    if (elements.size() < 2)
        return found;
    sort_by_number(elements);

    auto stays_after = [&](const T& a, const T& b) { // a comes before b in the order that decides who stays
        if (const bool aOlder = a.number <= older, bOlder = b.number <= older; aOlder != bOlder)
            return bOlder;
        std::array<int, N> ca = corners(a), cb = corners(b);
        std::reverse(ca.begin(), ca.end());
        std::reverse(cb.begin(), cb.end());
        return ca != cb ? ca < cb : a.number < b.number;
    };
    std::vector<std::array<int, N>> keys;
    keys.reserve(elements.size());
    for (const T& e : elements)
        keys.push_back(key(corners(e)));
    std::vector<std::size_t> order(elements.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });

    std::vector<char> survives(elements.size(), 0);
    for (std::size_t first = 0; first < order.size();) {
        std::size_t last = first + 1;
        while (last < order.size() && keys[order[last]] == keys[order[first]])
            ++last;
        std::size_t keep = order[first];
        for (std::size_t g = first + 1; g < last; ++g)
            if (stays_after(elements[keep], elements[order[g]]))
                keep = order[g];
        survives[keep] = 1;
        for (std::size_t g = first; g < last; ++g) {
            if (order[g] == keep)
                continue;
            T replacement = elements[keep];
            replacement.newNumber = replacement.number;
            replacement.number = elements[order[g]].number;
            found.replacements.push_back(std::move(replacement));
            found.dropped.push_back(elements[order[g]]);
        }
        first = last;
    }
    if (found.replacements.empty())
        return found;

    std::vector<std::size_t> byNumber(found.replacements.size());
    std::iota(byNumber.begin(), byNumber.end(), std::size_t{0});
    std::sort(byNumber.begin(), byNumber.end(), [&](std::size_t a, std::size_t b) {
        return found.replacements[a].number < found.replacements[b].number;
    });
    Duplicates<T> sorted;
    for (const std::size_t i : byNumber) {
        sorted.replacements.push_back(std::move(found.replacements[i]));
        sorted.dropped.push_back(std::move(found.dropped[i]));
    }
    std::vector<T> survivors;
    survivors.reserve(elements.size() - sorted.replacements.size());
    for (std::size_t i = 0; i < elements.size(); ++i)
        if (survives[i])
            survivors.push_back(std::move(elements[i]));
    elements = std::move(survivors);
    return sorted;
}

std::array<int, 2> member_corners(const kyBm& m)
{
    return {m.node1, m.node2};
}

std::array<int, 4> shell_corners(const kyShell4& s)
{
    return {s.node1, s.node2, s.node3, s.node4};
}

std::array<int, 8> brick_corners(const kyBrick& b)
{
    return {b.node1, b.node2, b.node3, b.node4, b.node5, b.node6, b.node7, b.node8};
}

// Either orientation of a member is the same member.
std::array<int, 2> member_key(std::array<int, 2> c)
{
    std::sort(c.begin(), c.end());
    return c;
}

// A shell is the same shell from any starting corner, but not in the reverse turning order.
std::array<int, 4> shell_key(const std::array<int, 4>& c)
{
    std::array<int, 4> best = c;
    for (std::size_t start = 1; start < 4; ++start) {
        const std::array<int, 4> turned = {c[start], c[(start + 1) % 4], c[(start + 2) % 4], c[(start + 3) % 4]};
        best = std::min(best, turned);
    }
    return best;
}

std::array<int, 8> brick_key(const std::array<int, 8>& c)
{
    return c;
}

// What changes for the loads and releases of a member that is turned end for end onto its duplicate: a
// position from the first node becomes one from the other end, and local x flips. With x flipped, local z
// flips for members off the global Y direction and local y for those along it (their z is global Z).
struct MemberTurn {
    bool reversed = false;
    double length = -1.0; // < 0: unknown (a node is missing), absolute positions cannot be mirrored
    std::array<bool, 6> flips{};

    double mirror(double distance, int distanceType) const
    {
        if (distanceType == 0)
            return 1.0 - distance;
        return length >= 0.0 ? length - distance : distance;
    }
};

MemberTurn member_turn(const kyBm& dropped, const kyBm& survivor, const std::vector<kyNd>& nodes)
{
    MemberTurn turn;
    turn.reversed = dropped.node1 != survivor.node1;
    if (!turn.reversed)
        return turn;
    kyNd n1, n2;
    if (!FindRecordById(n1, nodes, survivor.node1, false) || !FindRecordById(n2, nodes, survivor.node2, false)) {
        turn.flips = {true, false, false, true, false, false};
        return turn;
    }
    const double dx = n2.x - n1.x, dy = n2.y - n1.y, dz = n2.z - n1.z;
    turn.length = std::sqrt(dx * dx + dy * dy + dz * dz);
    const bool alongY = std::abs(dx) <= 5e-7 * turn.length && std::abs(dz) <= 5e-7 * turn.length;
    turn.flips = alongY ? std::array<bool, 6>{true, true, false, true, true, false}
                        : std::array<bool, 6>{true, false, true, true, false, true};
    return turn;
}

bool flips(const MemberTurn& turn, int coordinateType, int direction)
{
    return coordinateType == 0 && direction >= 0 && direction < 6 && turn.flips[static_cast<std::size_t>(direction)];
}

void turn_load(kyPtLoad& load, const MemberTurn& turn)
{
    load.distance = turn.mirror(load.distance, load.distance_type);
    if (flips(turn, load.coordinate_type, load.direction))
        load.value = -load.value;
}

void turn_load(kyLnLoad& load, const MemberTurn& turn)
{
    const double d1 = turn.mirror(load.distance2, load.distance_type);
    const double d2 = turn.mirror(load.distance1, load.distance_type);
    load.distance1 = d1;
    load.distance2 = d2;
    std::swap(load.value1, load.value2);
    if (flips(turn, load.coordinate_type, load.direction)) {
        load.value1 = -load.value1;
        load.value2 = -load.value2;
    }
}

void turn_release(kyRels& release)
{
    std::swap(release.end1_Flag, release.end2_Flag);
    std::swap(release.end1_coef, release.end2_coef);
}

// Drops the records of copies that an older element replaces: it keeps its own loads.
template <typename T, typename R>
void drop_superseded(std::vector<T>& list, const std::vector<R>& replacements, int older)
{
    if (older <= 0)
        return;
    std::erase_if(list, [&](const T& r) { return r.number > older && redirected(replacements, r.number) <= older; });
}

} // namespace

void CkyStruct::Merge(int report, const kyMergeOlder& older)
{
    const int nodes = MergeNodes();
    const int members = MergeBeams(older.members);
    const int shells = MergeShell4s(older.shell4s);
    const int bricks = MergeBricks(older.bricks);
    if (report == 1 || (report == 0 && (nodes != 0 || members != 0 || shells != 0 || bricks != 0)))
        GetHost().MessageBox(kyFormat("%d nodes merged. \n%d members merged. \n%d shell4 merged. \n%d bricks merged. ",
                                      nodes, members, shells, bricks),
                             "", kyMB_OK, kyMB_ICONINFORMATION, kyIDOK);

    int deletedMembers = 0, deletedShells = 0, deletedBricks = 0;
    RemoveInvalidElements(deletedMembers, deletedShells, deletedBricks);
    if (report == 1 || (report == 0 && (deletedMembers != 0 || deletedShells != 0 || deletedBricks != 0)))
        GetHost().MessageBox(kyFormat("\n%d members deleted. \n%d shell4 deleted. \n%d bricks deleted. ",
                                      deletedMembers, deletedShells, deletedBricks),
                             "", kyMB_OK, kyMB_ICONINFORMATION, kyIDOK);
}

int CkyStruct::MergeNodes()
{
    if (m_Nodes.size() < 2)
        return 0;

    // Of exactly coincident nodes the lower number comes last in this order and so stays. A coordinate that
    // is not a number sorts last rather than breaking the order.
    auto radius2 = [](const kyNd& n) {
        const double r2 = n.x * n.x + n.y * n.y + n.z * n.z;
        return std::isnan(r2) ? std::numeric_limits<double>::infinity() : r2;
    };
    std::sort(m_Nodes.begin(), m_Nodes.end(), [&](const kyNd& a, const kyNd& b) {
        const double ra = radius2(a), rb = radius2(b);
        return ra != rb ? ra < rb : a.number > b.number;
    });
    std::vector<kyNd> pairs, distinct;
    FindCoincidentNodes(pairs, distinct, m_Nodes, m_dTolerance);

    if (!pairs.empty()) {
        for (kyBm& m : m_Members)
            redirect(pairs, m.node1, m.node2);
        for (kyShell3& s : m_Shell3s)
            redirect(pairs, s.node1, s.node2, s.node3);
        for (kyShell4& s : m_Shell4s)
            redirect(pairs, s.node1, s.node2, s.node3, s.node4);
        for (kyBrick& b : m_Bricks)
            redirect(pairs, b.node1, b.node2, b.node3, b.node4, b.node5, b.node6, b.node7, b.node8);
        for (kyCaseLoad& loads : m_CaseLoads) {
            redirect_keys(loads.ndLoads, pairs);
            for (kyAreaload& a : loads.areaLoads)
                redirect(pairs, a.node1, a.node2, a.node3, a.node4);
        }
        for (kyDiaphragm& d : m_Diaphragms)
            redirect(pairs, d.node1, d.node2, d.node3, d.node4);
        for (kyMultiDofConstraint& c : m_MultiDofConstraints)
            redirect(pairs, c.node1, c.node2);
        redirect_keys(m_Masses, pairs);
        redirect_keep_first(m_Supports, pairs);
        redirect_keep_first(m_NodalSprings, pairs);
        redirect_keep_first(m_CoupledSprings, pairs);
        // Left on a removed number, these would name nothing, or a node made later under that number.
        for (kyLink& l : m_DiaphragmLinks)
            redirect(pairs, l.node1, l.node2);
        for (kyMasterSlave& ms : m_MasterSlaves)
            redirect_numbers(ms.nodes, pairs);
        for (kyNamedSelection& sel : m_NamedSelections)
            redirect_numbers(sel.nodes, pairs);
        m_Nodes = std::move(distinct);
    }
    sort_by_number(m_Nodes);
    return static_cast<int>(pairs.size());
}

int CkyStruct::MergeBeams(int older)
{
    const Duplicates<kyBm> found = remove_duplicates<kyBm, 2>(m_Members, member_corners, member_key, older);
    const std::vector<kyBm>& repl = found.replacements;
    if (repl.empty())
        return 0;
    for (kyCaseLoad& loads : m_CaseLoads) {
        drop_superseded(loads.ptLoads, repl, older);
        drop_superseded(loads.lnLoads, repl, older);
        drop_superseded(loads.memberThermalLoads, repl, older);
    }

    std::vector<MemberTurn> turns;
    turns.reserve(repl.size());
    for (std::size_t i = 0; i < repl.size(); ++i)
        turns.push_back(member_turn(found.dropped[i], repl[i], m_Nodes));
    auto turn_of = [&](int removedMember) -> const MemberTurn& {
        const auto it = std::lower_bound(repl.begin(), repl.end(), removedMember,
                                         [](const kyBm& r, int n) { return r.number < n; });
        return turns[static_cast<std::size_t>(it - repl.begin())];
    };
    auto move_loads = [&](auto& list) {
        for (auto& load : list) {
            const int to = redirected(repl, load.number);
            if (to == load.number)
                continue;
            if (const MemberTurn& turn = turn_of(load.number); turn.reversed)
                turn_load(load, turn);
            load.number = to;
        }
        sort_by_number(list);
    };

    for (kyCaseLoad& loads : m_CaseLoads) {
        move_loads(loads.ptLoads);
        move_loads(loads.lnLoads);
        redirect_keys(loads.memberThermalLoads, repl);
    }
    drop_superseded(m_LineSprings, repl, older);
    drop_superseded(m_Releases, repl, older);
    redirect_keep_first(m_LineSprings, repl);
    redirect_keep_first(m_Releases, repl, [&](kyRels& r) {
        if (turn_of(r.number).reversed)
            turn_release(r);
    });
    for (kyNamedSelection& sel : m_NamedSelections)
        redirect_numbers(sel.members, repl);
    return static_cast<int>(repl.size());
}

int CkyStruct::MergeShell4s(int older)
{
    const Duplicates<kyShell4> found = remove_duplicates<kyShell4, 4>(m_Shell4s, shell_corners, shell_key, older);
    const std::vector<kyShell4>& repl = found.replacements;
    if (repl.empty())
        return 0;
    for (kyCaseLoad& loads : m_CaseLoads) {
        drop_superseded(loads.shell4Loads, repl, older);
        drop_superseded(loads.shell4ThermalLoads, repl, older);
        redirect_keys(loads.shell4Loads, repl);
        redirect_keys(loads.shell4ThermalLoads, repl);
    }
    drop_superseded(m_Shell4Springs, repl, older);
    redirect_keep_first(m_Shell4Springs, repl);
    for (kyNamedSelection& sel : m_NamedSelections)
        redirect_numbers(sel.shell4s, repl);
    return static_cast<int>(repl.size());
}

int CkyStruct::MergeBricks(int older)
{
    const Duplicates<kyBrick> found = remove_duplicates<kyBrick, 8>(m_Bricks, brick_corners, brick_key, older);
    const std::vector<kyBrick>& repl = found.replacements;
    if (repl.empty())
        return 0;
    for (kyCaseLoad& loads : m_CaseLoads) {
        drop_superseded(loads.brickThermalLoads, repl, older);
        redirect_keys(loads.brickThermalLoads, repl);
    }
    for (kyNamedSelection& sel : m_NamedSelections)
        redirect_numbers(sel.bricks, repl);
    return static_cast<int>(repl.size());
}
