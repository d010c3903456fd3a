/*
 * Grows a mesh by sweeping source nodes and elements along a direction or round the global Y axis:
 * nodes become members, members become 4-node shells, and shells become 8-node bricks. A sweep
 * first builds the node copies in a list of their own, then makes the elements by number
 * arithmetic alone (source number plus level times node step), and last appends the copies to the
 * model. Elements and copies meet because both use the same step, which must exceed the spread of
 * the source numbers: with nodes 1 to 10 and a step of 5, the copy of node 1 would take number 6.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "fem/model/CkyStruct.h"

namespace {

constexpr double kDegToRad = 0.017453293;

template <typename T> void sort_by_number(std::vector<T>& list)
{
    // Stable, so where a new record shares its number with one already in the list, the older one
    // stays in front.
    std::stable_sort(list.begin(), list.end(), [](const T& a, const T& b) { return a.number < b.number; });
}

// Level k of the sweep: a copy of every source node numbered n + k * step, at the running sum of the distances
// along the direction.
std::vector<kyNd> extruded_levels(const std::vector<kyNd>& nodes, const std::vector<double>& distances,
                                  const kyPoint& direction, int step)
{
    std::vector<kyNd> copies;
    copies.reserve(nodes.size() * distances.size());
    double sum = 0.0;
    for (std::size_t k = 1; k <= distances.size(); ++k) {
        // The distances are increments, not positions: 3, 3 and 4 put the levels at 3, 6 and 10.
        // The direction is not normalised, so they are true lengths only for a unit vector.
        sum += distances[k - 1];
        for (const kyNd& n : nodes) {
            kyNd c = n;
            c.number = c.newNumber = n.number + static_cast<int>(k) * step;
            c.x += sum * direction.x;
            c.y += sum * direction.y;
            c.z += sum * direction.z;
            copies.push_back(c);
        }
    }
    return copies;
}

// Ring i of a revolution about global Y; on a full circle the last ring keeps the source coordinates exactly,
// so that merging closes it onto the source.
std::vector<kyNd> revolved_rings(const std::vector<kyNd>& nodes, double start, double end, int steps, int step)
{
    std::vector<kyNd> copies;
    const bool full = std::fabs(360.0 - (end - start)) < 0.001;
    for (int i = 1; i <= steps; ++i) {
        const double t = (start + i * (end - start) / steps) * kDegToRad;
        for (const kyNd& n : nodes) {
            kyNd c = n;
            c.number = c.newNumber = n.number + i * step;
            if (!(full && i == steps)) {
                // Ring angles are absolute: 0 to 90 degrees in 3 steps gives 30, 60 and 90. A node
                // brings in its radius but not its own angle, so the source nodes, which serve as
                // ring 0, should lie at the start angle. A node at (5, 0, 0) goes to (0, 0, -5) at
                // 90 degrees.
                const double r = std::sqrt(n.x * n.x + n.z * n.z);
                c.x = r * std::cos(t);
                c.z = -r * std::sin(t);
            }
            copies.push_back(c);
        }
    }
    return copies;
}

// Corners 1 to 4 on the level `below` steps up, 5 to 8 on the level `above`.
kyBrick brick_between(int number, const kyShell4& s, int below, int above)
{
    kyBrick b(number);
    b.node1 = s.node1 + below;
    b.node2 = s.node2 + below;
    b.node3 = s.node3 + below;
    b.node4 = s.node4 + below;
    b.node5 = s.node1 + above;
    b.node6 = s.node2 + above;
    b.node7 = s.node3 + above;
    b.node8 = s.node4 + above;
    return b;
}

// Copies go in after the new elements are made, the node list back in number order.
void add_nodes(std::vector<kyNd>& nodes, const std::vector<kyNd>& copies)
{
    nodes.insert(nodes.end(), copies.begin(), copies.end());
    sort_by_number(nodes);
}

} // namespace

void CkyStruct::ExtrudeNodes(const std::vector<kyNd>& nodes, const std::vector<double>& distances, kyPoint direction,
                             int nodeStep, int firstMember)
{
    const std::vector<kyNd> copies = extruded_levels(nodes, distances, direction, nodeStep);
    int next = firstMember;
    for (std::size_t k = 1; k <= distances.size(); ++k) {
        for (const kyNd& n : nodes) {
            kyBm m(next++);
            // Members are numbered level by level: two nodes and three distances give six, from
            // firstMember to firstMember + 5.
            m.node1 = n.number + static_cast<int>(k - 1) * nodeStep;
            m.node2 = n.number + static_cast<int>(k) * nodeStep;
            m_Members.push_back(m);
        }
    }
    sort_by_number(m_Members);
    // The source nodes are read to the end before m_Nodes changes, so `nodes` may be m_Nodes
    // itself.
    add_nodes(m_Nodes, copies);
}

void CkyStruct::ExtrudeBeams(const std::vector<kyNd>& nodes, const std::vector<kyBm>& members,
                             const std::vector<double>& distances, kyPoint direction, int nodeStep, int /*memberStep*/,
                             int firstShell)
{
    const std::vector<kyNd> copies = extruded_levels(nodes, distances, direction, nodeStep);
    int next = firstShell;
    for (int k = 1; k <= static_cast<int>(distances.size()); ++k) {
        const int below = (k - 1) * nodeStep, above = k * nodeStep;
        for (const kyBm& m : members) {
            kyShell4 s(next++);
            // The upper two corners run backwards so that the outline does not cross itself:
            // member 1-2 with a step of 100 gives shell 1, 2, 102, 101.
            s.node1 = m.node1 + below;
            s.node2 = m.node2 + below;
            s.node3 = m.node2 + above;
            s.node4 = m.node1 + above;
            m_Shell4s.push_back(s);
        }
    }
    sort_by_number(m_Shell4s);
    add_nodes(m_Nodes, copies);
}

void CkyStruct::ExtrudeShell4s(const std::vector<kyNd>& nodes, const std::vector<kyShell4>& shells,
                               const std::vector<double>& distances, kyPoint direction, int nodeStep, int /*shellStep*/,
                               int firstBrick)
{
    const std::vector<kyNd> copies = extruded_levels(nodes, distances, direction, nodeStep);
    int next = firstBrick;
    for (int k = 1; k <= static_cast<int>(distances.size()); ++k)
        for (const kyShell4& s : shells)
            m_Bricks.push_back(brick_between(next++, s, (k - 1) * nodeStep, k * nodeStep));
    sort_by_number(m_Bricks);
    add_nodes(m_Nodes, copies);
}

void CkyStruct::RevolveBeams(const std::vector<kyNd>& nodes, const std::vector<kyBm>& members, double startAngle,
                             double endAngle, int steps, int nodeStep, int /*memberStep*/, int firstShell)
{
    if (steps < 1)
        return;
    const std::vector<kyNd> copies = revolved_rings(nodes, startAngle, endAngle, steps, nodeStep);
    int next = firstShell;
    for (int i = 0; i < steps; ++i) {
        for (const kyBm& m : members) {
            kyShell4 s(next++);
            s.node1 = m.node1 + i * nodeStep;
            s.node2 = m.node2 + i * nodeStep;
            // On a full circle the last ring lies on the source nodes but has numbers of its own,
            // so the surface stays unjoined there until the nodes are merged.
            s.node3 = m.node2 + (i + 1) * nodeStep;
            s.node4 = m.node1 + (i + 1) * nodeStep;
            m_Shell4s.push_back(s);
        }
    }
    sort_by_number(m_Shell4s);
    add_nodes(m_Nodes, copies);
}

void CkyStruct::RevolveShell4s(const std::vector<kyNd>& nodes, const std::vector<kyShell4>& shells, double startAngle,
                               double endAngle, int steps, int nodeStep, int /*shellStep*/, int firstBrick)
{
    if (steps < 1)
        return;
    const std::vector<kyNd> copies = revolved_rings(nodes, startAngle, endAngle, steps, nodeStep);
    int next = firstBrick;
    for (int i = 0; i < steps; ++i)
        for (const kyShell4& s : shells)
            m_Bricks.push_back(brick_between(next++, s, i * nodeStep, (i + 1) * nodeStep));
    sort_by_number(m_Bricks);
    add_nodes(m_Nodes, copies);
}
