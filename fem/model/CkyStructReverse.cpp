#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "fem/model/CkyStruct.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kyLocalAxes.h"

namespace {

constexpr int kSelected = 1;

// A reversed member, its length for mirroring the positions of its loads, the angle that keeps its section in
// place and, per local axis x, y, z, whether the new axis is the old one (+1) or its opposite (-1).
struct kyReversedMember {
    int number;
    double length;
    double angle;
    double sign[3];
};

const kyReversedMember* find_reversed(const std::vector<kyReversedMember>& reversed, int member)
{
    const auto it = std::lower_bound(reversed.begin(), reversed.end(), member,
                                     [](const kyReversedMember& r, int n) { return r.number < n; });
    return it != reversed.end() && it->number == member ? &*it : nullptr;
}

// A relative position is a fraction of the length; any other is a length from the first node.
double mirrored(double distance, int distance_type, double length)
{
    return (distance_type == 0 ? 1.0 : length) - distance;
}

// Reversal flips x; the new angle keeps the section's y where it was, so z flips too. The unturned y stays
// for a member off the vertical (the angle then changes sign) and flips for a vertical one (pi - angle).
kyReversedMember reversal(const kyBm& m, kyPoint p1, kyPoint p2)
{
    kyPoint base1[3], base2[3];
    MemberLocalAxes(base1, p1, p2, 0.0);
    MemberLocalAxes(base2, p2, p1, 0.0);
    double angle = dot(base1[1], base2[1]) > 0.0 ? 0.0 - m.angle : std::numbers::pi - m.angle;
    if (angle > std::numbers::pi)
        angle -= 2.0 * std::numbers::pi;

    kyReversedMember r{m.number, calc_distance(p1, p2), angle, {}};
    kyPoint before[3], after[3];
    MemberLocalAxes(before, p1, p2, m.angle);
    MemberLocalAxes(after, p2, p1, angle);
    for (int i = 0; i < 3; ++i) {
        const double c = dot(before[i], after[i]);
        if (std::fabs(std::fabs(c) - 1.0) > 1e-9)
            throw kyException(
                kyFormat("cannot keep the local loads of member %d in place when reversing it", m.number));
        r.sign[i] = c > 0.0 ? 1.0 : -1.0;
    }
    return r;
}

// The sign of a load given along or about a local axis; loads in global or projected directions keep theirs.
double local_sign(const kyReversedMember& m, int coordinate_type, int direction)
{
    return coordinate_type == 0 && direction >= 0 && direction < 6 ? m.sign[direction % 3] : 1.0;
}

} // namespace

void CkyStruct::ReverseNodeOrder()
{
    // Every member is worked out before any is changed, so a failure leaves the model as it was.
    std::vector<kyReversedMember> reversed;
    for (const kyBm& m : m_Members) {
        if (!(m.status & kSelected))
            continue;
        // Without both end nodes the length and axes are unknown and the loads could not be kept in place; a
        // member from a node to itself has no direction to reverse.
        if (m.node1 == m.node2)
            continue;
        kyNd n1, n2;
        if (!FindRecordById(n1, m_Nodes, m.node1, false) || !FindRecordById(n2, m_Nodes, m.node2, false))
            continue;
        reversed.push_back(reversal(m, kyPoint(n1.x, n1.y, n1.z), kyPoint(n2.x, n2.y, n2.z)));
    }
    std::sort(reversed.begin(), reversed.end(),
              [](const kyReversedMember& a, const kyReversedMember& b) { return a.number < b.number; });
    for (kyBm& m : m_Members) {
        if (const kyReversedMember* r = find_reversed(reversed, m.number)) {
            std::swap(m.node1, m.node2);
            m.angle = r->angle;
        }
    }

    // Releases and loads belong to the ends and positions, not to the node order: they turn with the member.
    if (!reversed.empty()) {
        for (kyRels& r : m_Releases) {
            if (!find_reversed(reversed, r.number))
                continue;
            std::swap(r.end1_Flag, r.end2_Flag);
            std::swap_ranges(std::begin(r.end1_coef), std::end(r.end1_coef), std::begin(r.end2_coef));
        }
        for (kyCaseLoad& c : m_CaseLoads) {
            for (kyPtLoad& p : c.ptLoads) {
                if (const kyReversedMember* m = find_reversed(reversed, p.number)) {
                    p.distance = mirrored(p.distance, p.distance_type, m->length);
                    p.value *= local_sign(*m, p.coordinate_type, p.direction);
                }
            }
            for (kyLnLoad& l : c.lnLoads) {
                if (const kyReversedMember* m = find_reversed(reversed, l.number)) {
                    const double d1 = mirrored(l.distance2, l.distance_type, m->length);
                    const double d2 = mirrored(l.distance1, l.distance_type, m->length);
                    const double sign = local_sign(*m, l.coordinate_type, l.direction);
                    l.distance1 = d1;
                    l.distance2 = d2;
                    std::swap(l.value1, l.value2);
                    l.value1 *= sign;
                    l.value2 *= sign;
                }
            }
        }
    }

    for (kyShell3& s : m_Shell3s)
        if (s.status & kSelected)
            std::swap(s.node1, s.node2);
    for (kyShell4& s : m_Shell4s) {
        if (s.status & kSelected) {
            std::swap(s.node1, s.node2);
            std::swap(s.node3, s.node4);
        }
    }
    for (kyBrick& b : m_Bricks) {
        if (b.status & kSelected) {
            std::swap(b.node1, b.node5);
            std::swap(b.node2, b.node6);
            std::swap(b.node3, b.node7);
            std::swap(b.node4, b.node8);
        }
    }

    SelectAll(0, 0);
}
