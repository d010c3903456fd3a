/*
 * Cuts selected members into chains of shorter ones and carries over what is attached to them.
 * Each editing command hands SplitMembers a callback that decides, for one member and its length,
 * whether to cut it and into which lengths, optionally with existing nodes for the joints and
 * sections for the pieces. SplitMembers turns these plans into nodes and members, passes on
 * releases and line springs, and lets the split_ functions share out the loads. The first piece
 * keeps the member's number, so references to that number still find a member.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/model/RemoveEmptyReleases.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsHost.h"

namespace {

constexpr int kSelected = 1;
constexpr int kFrozen = 2;
// Multiplied by a member's length before use, so the tolerance grows with the member: 5e-6 for a
// length of 10.
constexpr double kRelTol = 5e-7;

bool splittable(const kyBm& m)
{
    return (m.status & kSelected) && !(m.status & kFrozen);
}

// Stable, so records with the same number, such as several loads on one member, keep their order.
template <typename T> void sort_by_number(std::vector<T>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) { return a.number < b.number; });
}

kyPoint point_of(const kyNd& n)
{
    return kyPoint(n.x, n.y, n.z);
}

void show(const std::string& text)
{
    GetHost().MessageBox(text, "", kyMB_OK, kyMB_ICONINFORMATION, kyIDOK);
}

// The range of one member's loads in a list sorted by member.
template <typename It> It end_of_member(It first, It last)
{
    // Reads the first element, so the range must not be empty; the callers loop only while first
    // differs from the end.
    const int member = first->number;
    return std::find_if(first, last, [member](const auto& l) { return l.number != member; });
}

} // namespace

// Moves each point load, in place, to the piece it falls on and measures its distance from that
// piece's start. With pieces of 4 and 6, a relative distance of 0.7 is 7 from the start; it lies
// past 4, so it goes to the second piece at 7 - 4 = 3, stored as 3 / 6 = 0.5. Loads of zero value,
// or beyond the last piece, keep their number and distance.
void CkyStruct::split_ptload(bool& moved, std::vector<kyPtLoad>::iterator first, std::vector<kyPtLoad>::iterator last,
                             double length, const std::vector<double>& lengths, const std::vector<kyBm>& pieces)
{
    moved = false;
    const double tol = length * kRelTol;
    for (auto it = first; it != last; ++it) {
        kyPtLoad& load = *it;
        if (load.value == 0.0)
            continue;
        const double d = load.distance_type == 0 ? load.distance * length : load.distance;
        double sum = 0.0;
        for (std::size_t i = 0; i < lengths.size() && i < pieces.size(); ++i) {
            sum += lengths[i];
            // The tolerance gives a load right at a joint to the end of the earlier piece, so it
            // is applied once and not to both neighbours.
            if (d < sum + tol) {
                const double local = d - (sum - lengths[i]);
                load.number = pieces[i].number;
                load.distance = load.distance_type == 0 ? local / lengths[i] : local;
                moved = moved || i > 0;
                break;
            }
        }
    }
}

// Cuts each line load at the joints and appends one load per piece it covers. Pieces of 4 and 6
// with a load from 2 to 8 rising from 0 to 12 give 2 to 4 with values 0 and 4, then 0 to 4 on the
// second piece with values 4 and 12. Loads with both values zero are not carried over.
void CkyStruct::split_lnload(std::vector<kyLnLoad>& out, std::vector<kyLnLoad>::const_iterator first,
                             std::vector<kyLnLoad>::const_iterator last, double length,
                             const std::vector<double>& lengths, const std::vector<kyBm>& pieces)
{
    const double tol = length * kRelTol;
    for (auto it = first; it != last; ++it) {
        const kyLnLoad& load = *it;
        if (load.value1 == 0.0 && load.value2 == 0.0)
            continue;
        const double scale = load.distance_type == 0 ? length : 1.0;
        double a = load.distance1 * scale, b = load.distance2 * scale;
        double wa = load.value1, wb = load.value2;
        // The walk below runs from the first node, so a load given backwards is turned round
        // together with its values.
        if (a > b) {
            std::swap(a, b);
            std::swap(wa, wb);
        }
        // The load's own line, so that every piece's end values lie on it.
        auto value_at = [&](double x) { return b > a ? wa + (wb - wa) * (x - a) / (b - a) : wa; };
        double sum = 0.0;
        for (std::size_t i = 0; i < lengths.size() && i < pieces.size(); ++i) {
            const double start = sum;
            sum += lengths[i];
            if (!(sum + tol > a))
                continue;
            const double from = std::max(a, start);
            // The last piece ends the walk even if the load runs past the member, and the minimum
            // then cuts the load off at the member's end.
            const bool endsHere = b < sum + tol || i + 1 == lengths.size();
            const double to = endsHere ? std::min(b, sum) : sum;
            // Drops slivers, such as the empty stretch on the first piece when a load starts
            // exactly at its far joint.
            if (to - from > tol) {
                kyLnLoad piece = load;
                piece.number = pieces[i].number;
                // A relative distance is a fraction of the piece it now belongs to, not of the old
                // member.
                const double pieceScale = load.distance_type == 0 ? lengths[i] : 1.0;
                piece.distance1 = (from - start) / pieceScale;
                piece.distance2 = (to - start) / pieceScale;
                piece.value1 = value_at(from);
                piece.value2 = value_at(to);
                out.push_back(piece);
            }
            if (endsHere)
                break;
        }
    }
}

// A temperature applies to the member as a whole, so each piece gets it undivided; zero
// temperatures are dropped.
void CkyStruct::split_memberthermalload(std::vector<kyThermalLoad>& out,
                                        std::vector<kyThermalLoad>::const_iterator first,
                                        std::vector<kyThermalLoad>::const_iterator last, double /*length*/,
                                        const std::vector<double>& lengths, const std::vector<kyBm>& pieces)
{
    for (auto it = first; it != last; ++it) {
        if (it->temperature == 0.0)
            continue;
        for (std::size_t i = 0; i < lengths.size() && i < pieces.size(); ++i) {
            kyThermalLoad piece = *it;
            piece.number = pieces[i].number;
            out.push_back(piece);
        }
    }
}

// Carries out the plans and returns how many members were added. The callback is asked about each
// member whose end nodes are both found, selected or not, so it has to do the filtering. It must
// refuse a member of zero length, because joint positions are divided by the length, and its
// lengths must add up to the length it was given.
int CkyStruct::SplitMembers(const kySplitPlanner& plan)
{
    if (m_Members.empty())
        return 0;
    // Once sorted, the last record holds the highest number, so counting up from it gives numbers
    // not yet in use.
    sort_by_number(m_Members);
    sort_by_number(m_Nodes);
    int nextNode = m_Nodes.empty() ? 1 : m_Nodes.back().number + 1;
    int nextMember = m_Members.back().number + 1;

    // Every member is planned and its pieces made before any list changes.
    struct Split {
        double length;
        std::vector<double> lengths;
        std::vector<kyBm> pieces;
    };
    // Keyed by the number the member had before the cut, which is the number its loads still carry
    // when they are divided.
    std::map<int, Split> splits;
    std::vector<kyBm> members;
    std::vector<kyNd> newNodes;
    std::vector<kyRels> newReleases;
    std::vector<kySpring> newLineSprings;
    members.reserve(m_Members.size());
    for (const kyBm& m : m_Members) {
        kyNd ends[2];
        kyMemberSplit split;
        if (!FindRecordById(ends[0], m_Nodes, m.node1, false) || !FindRecordById(ends[1], m_Nodes, m.node2, false) ||
            !plan(m, calc_distance(point_of(ends[0]), point_of(ends[1])), split) || split.lengths.empty()) {
            members.push_back(m);
            continue;
        }
        const double length = calc_distance(point_of(ends[0]), point_of(ends[1]));
        const std::size_t n = split.lengths.size();
        // Node numbers along the member, one more than there are pieces: piece k runs from
        // chain[k] to chain[k + 1].
        std::vector<int> chain = {m.node1};
        double sum = 0.0;
        for (std::size_t k = 0; k + 1 < n; ++k) {
            sum += split.lengths[k];
            // Joints take the plan's nodes first; a joint without one gets a new node at its share
            // of the length. Lengths 2, 3 and 5 put new nodes at 0.2 and 0.5.
            if (k < split.innerNodes.size()) {
                chain.push_back(split.innerNodes[k]);
                continue;
            }
            kyPoint at;
            pt_interpolate(at, point_of(ends[0]), point_of(ends[1]), sum / length);
            kyNd fresh(nextNode++);
            fresh.x = at.x;
            fresh.y = at.y;
            fresh.z = at.z;
            newNodes.push_back(fresh);
            chain.push_back(fresh.number);
        }
        chain.push_back(m.node2);

        Split s{length, split.lengths, {}};
        for (std::size_t k = 0; k < n; ++k) {
            kyBm piece = m;
            if (k > 0)
                piece.number = piece.newNumber = nextMember++;
            piece.node1 = chain[k];
            piece.node2 = chain[k + 1];
            // A missing or zero section leaves the piece with the section copied from the member.
            if (k < split.sections.size() && split.sections[k] > 0)
                piece.sect = split.sections[k];
            s.pieces.push_back(piece);
            members.push_back(piece);
        }
        if (n > 1) {
            // The first end's release stays on the first piece, the second end's goes to the last one, and the
            // joints between pieces are continuous.
            const auto rel = std::lower_bound(m_Releases.begin(), m_Releases.end(), m.number,
                                              [](const kyRels& r, int number) { return r.number < number; });
            if (rel != m_Releases.end() && rel->number == m.number) {
                // The copy has to be taken before the second end is cleared on the original, or
                // the last piece would lose that release. The binary search above relies on
                // m_Releases being in ascending order by number.
                kyRels last = *rel;
                last.number = s.pieces.back().number;
                last.end1_Flag = "000000";
                std::fill(std::begin(last.end1_coef), std::end(last.end1_coef), 0.0);
                rel->end2_Flag = "000000";
                std::fill(std::begin(rel->end2_coef), std::end(rel->end2_coef), 0.0);
                newReleases.push_back(last);
            }
            // A line spring acts along the whole member, so along every piece.
            const auto spring = std::lower_bound(m_LineSprings.begin(), m_LineSprings.end(), m.number,
                                                 [](const kySpring& r, int number) { return r.number < number; });
            if (spring != m_LineSprings.end() && spring->number == m.number) {
                // Starts at 1 because the existing record already serves the first piece, which
                // kept the number.
                for (std::size_t k = 1; k < n; ++k) {
                    kySpring copy = *spring;
                    copy.number = s.pieces[k].number;
                    newLineSprings.push_back(copy);
                }
            }
        }
        splits.emplace(m.number, std::move(s));
    }
    const int added = static_cast<int>(members.size() - m_Members.size());
    // Tests the plans and not the count: a plan with a single piece adds no member but may still
    // change its section.
    if (splits.empty())
        return 0;

    // Loads of split members are divided among the pieces; every other load stays as it is.
    for (kyCaseLoad& c : m_CaseLoads) {
        sort_by_number(c.ptLoads);
        sort_by_number(c.lnLoads);
        sort_by_number(c.memberThermalLoads);
        for (auto first = c.ptLoads.begin(); first != c.ptLoads.end();) {
            // The end of the run is found before the split, which changes the very numbers that
            // end_of_member compares.
            const auto last = end_of_member(first, c.ptLoads.end());
            if (const auto s = splits.find(first->number); s != splits.end()) {
                bool moved = false;
                split_ptload(moved, first, last, s->second.length, s->second.lengths, s->second.pieces);
            }
            first = last;
        }
        // One line or thermal load can become several, so these go into new lists; inserting into
        // the list being walked would invalidate its iterators.
        std::vector<kyLnLoad> lines;
        for (auto first = c.lnLoads.cbegin(); first != c.lnLoads.cend();) {
            const auto last = end_of_member(first, c.lnLoads.cend());
            if (const auto s = splits.find(first->number); s != splits.end())
                split_lnload(lines, first, last, s->second.length, s->second.lengths, s->second.pieces);
            else
                lines.insert(lines.end(), first, last);
            first = last;
        }
        std::vector<kyThermalLoad> thermal;
        for (auto first = c.memberThermalLoads.cbegin(); first != c.memberThermalLoads.cend();) {
            const auto last = end_of_member(first, c.memberThermalLoads.cend());
            if (const auto s = splits.find(first->number); s != splits.end())
                split_memberthermalload(thermal, first, last, s->second.length, s->second.lengths, s->second.pieces);
            else
                thermal.insert(thermal.end(), first, last);
            first = last;
        }
        // Moved loads now carry higher numbers in the middle of the list, so the order has to be
        // restored.
        sort_by_number(c.ptLoads);
        sort_by_number(lines);
        sort_by_number(thermal);
        c.lnLoads = std::move(lines);
        c.memberThermalLoads = std::move(thermal);
    }

    // New nodes are numbered upwards from above the highest, so appending keeps the list sorted.
    // Members need sorting: cutting 1 and 2 in two yields 1, 3, 2, 4.
    m_Nodes.insert(m_Nodes.end(), newNodes.begin(), newNodes.end());
    sort_by_number(members);
    m_Members = std::move(members);
    m_Releases.insert(m_Releases.end(), newReleases.begin(), newReleases.end());
    // Dividing a release can leave a record that frees nothing: one with only its first end
    // released gives a copy that is zero at both ends.
    RemoveEmptyReleases(m_Releases);
    m_LineSprings.insert(m_LineSprings.end(), newLineSprings.begin(), newLineSprings.end());
    sort_by_number(m_LineSprings);
    return added;
}

// Cuts each selected member into count equal pieces if lengths is empty, otherwise by the list,
// fitted to each member on its own.
void CkyStruct::ExplodeBeam(std::vector<double>& lengths, int count)
{
    if (m_Members.empty())
        return;
    double total = 0.0;
    for (const double l : lengths)
        total += l;
    const bool equal = lengths.empty();
    if (equal && count < 1)
        return;
    // Written as a negated comparison so that NaN is rejected along with zero and negative
    // lengths.
    if (std::any_of(lengths.begin(), lengths.end(), [](double l) { return !(l > 0.0); }))
        return;

    const int added = SplitMembers([&](const kyBm& m, double L, kyMemberSplit& split) {
        if (!splittable(m) || !(L > 0.0))
            return false;
        if (equal) {
            split.lengths.assign(static_cast<std::size_t>(count), L / count);
            return true;
        }
        const double tol = L * kRelTol;
        if (std::fabs(total - L) <= tol) {
            split.lengths = lengths;
            return true;
        }
        // Fitted to this member: the list stops where it reaches the end, or gets one more piece up to it.
        double sum = 0.0;
        for (const double l : lengths) {
            // For a member of 10, the list 4, 4, 4 gives 4, 4, 2, while 3, 3 runs out early and
            // gets a closing piece of 4 after the loop. The tolerance keeps that closing piece
            // from being almost nothing.
            if (sum + l >= L - tol) {
                split.lengths.push_back(L - sum);
                return true;
            }
            split.lengths.push_back(l);
            sum += l;
        }
        split.lengths.push_back(L - sum);
        return true;
    });
    if (added > 0)
        show(kyFormat("%d new members are generated from splitting the selected members", added));
}

// Cuts each selected member at the nodes that lie on it within the model's tolerance. These nodes
// become the joints, so no new ones are made.
void CkyStruct::ExplodeBeamAtNodes()
{
    if (m_Nodes.size() < 2 || m_Members.empty())
        return;
    sort_by_number(m_Nodes);
    const std::vector<kyNd> nodes = m_Nodes;
    const double tolerance = m_dTolerance;
    const int added = SplitMembers([&](const kyBm& m, double L, kyMemberSplit& split) {
        if (!splittable(m) || !(L > 0.0))
            return false;
        kyNd ends[2];
        GatherElementNodes(ends, nodes, m);
        const kyPoint a = point_of(ends[0]), b = point_of(ends[1]);
        // The box around the member rules out most distant nodes cheaply. It is widened by the
        // tolerance because a member parallel to an axis would otherwise have a box of no
        // thickness.
        const double lo[3] = {std::min(a.x, b.x) - tolerance, std::min(a.y, b.y) - tolerance,
                              std::min(a.z, b.z) - tolerance};
        const double hi[3] = {std::max(a.x, b.x) + tolerance, std::max(a.y, b.y) + tolerance,
                              std::max(a.z, b.z) + tolerance};
        std::vector<std::pair<double, int>> found; // station from the first node, node
        for (const kyNd& n : nodes) {
            if (n.number == m.node1 || n.number == m.node2)
                continue;
            if (n.x < lo[0] || n.x > hi[0] || n.y < lo[1] || n.y > hi[1] || n.z < lo[2] || n.z > hi[2])
                continue;
            double d = 0.0;
            if (!calc_distance3(d, point_of(n), a, b) || !(d < tolerance))
                continue;
            // By Pythagoras: a node 4 along and 0.003 off the line gives sqrt(16.000009 -
            // 0.000009) = 4. Rounding could make the difference slightly negative, and the maximum
            // keeps the root from becoming NaN.
            const double station = std::sqrt(std::max(0.0, square_distance(point_of(n), a) - d * d));
            found.emplace_back(station, n.number);
        }
        if (found.empty())
            return false;
        // Orders by station, then by node number, so of two nodes at the same station the lower
        // number becomes the joint and the other is skipped.
        std::sort(found.begin(), found.end());
        // A node over an end node or over another split node would make a piece of no length.
        const double tol = L * kRelTol;
        double previous = 0.0;
        for (const auto& [station, number] : found) {
            if (station - previous <= tol || L - station <= tol)
                continue;
            // Nodes at 3 and 7 on a member of 10 give lengths 3, 4 and, after the loop, 3. There
            // is one length more than there are inner nodes, which gives each joint its node.
            split.lengths.push_back(station - previous);
            split.innerNodes.push_back(number);
            previous = station;
        }
        if (split.innerNodes.empty())
            return false;
        split.lengths.push_back(L - previous);
        return true;
    });
    if (added > 0)
        show(kyFormat("%d new members are generated from exploding the selected members", added));
}

// Cuts a piece of length start off the first end and one of length end off the second, and gives
// both the passed section. Either may be zero, which leaves that end uncut.
void CkyStruct::CreateBeamRigidOffset(double start, double end, int section)
{
    if (m_Members.empty() || !(start > 0.0 || end > 0.0) || start < 0.0 || end < 0.0)
        return;
    int incompatible = 0;
    const int added = SplitMembers([&](const kyBm& m, double L, kyMemberSplit& split) {
        // Something must remain between the offsets: 0.5 at both ends does not fit a member of 1.
        // This comes before the frozen test, so frozen selected members that are too short are
        // counted too.
        if ((m.status & kSelected) && !(L > start + end + L * kRelTol)) {
            ++incompatible;
            return false;
        }
        if (!splittable(m))
            return false;
        // Lengths and sections are matched by index, so they have to be pushed in pairs.
        if (start > 0.0) {
            split.lengths.push_back(start);
            split.sections.push_back(section);
        }
        split.lengths.push_back(L - start - end);
        split.sections.push_back(0); // the member's own
        if (end > 0.0) {
            split.lengths.push_back(end);
            split.sections.push_back(section);
        }
        return true;
    });
    if (incompatible > 0)
        show(kyFormat("%d selected members are not split due to incompatible length", incompatible));
    if (added > 0)
        show(kyFormat("%d new members are generated from splitting the selected members", added));
}

// Cuts each selected member into the given lengths, piece k taking the number of sections[k].
// Unlike in ExplodeBeam, the list is not fitted freely: a member whose length does not match is
// counted and left whole.
void CkyStruct::NonPrismaticBeam(std::vector<double>& lengths, const std::vector<kySect>& sections)
{
    if (m_Members.empty() || lengths.empty() || sections.size() < lengths.size())
        return;
    if (std::any_of(lengths.begin(), lengths.end(), [](double l) { return !(l > 0.0); }))
        return;
    double total = 0.0;
    for (const double l : lengths)
        total += l;
    const double shortest = *std::min_element(lengths.begin(), lengths.end());
    int incompatible = 0;
    SplitMembers([&](const kyBm& m, double L, kyMemberSplit& split) {
        if (!(m.status & kSelected))
            return false;
        split.lengths = lengths;
        if (std::fabs(total - L) > L * kRelTol) {
            // A short fall of less than half the shortest piece goes to the last piece; anything else does not fit.
            if (!(total < L && L - total < shortest / 2.0)) {
                ++incompatible;
                return false;
            }
            // With lengths 3, 3 and 4, a member of 11 is 1 longer, less than 1.5, so its last
            // piece becomes 5. A member of 12 is refused, and so is one of 9.
            split.lengths.back() += L - total;
        }
        if (!splittable(m))
            return false;
        for (std::size_t k = 0; k < lengths.size(); ++k)
            split.sections.push_back(sections[k].number);
        return true;
    });
    if (incompatible > 0)
        show(kyFormat("%d selected members are not split due to incompatible length", incompatible));
}
