#include "fem/model/FindCoincidentNodes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

double square_gap(const kyNd& a, const kyNd& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

double origin_distance(const kyNd& a)
{
    return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
}

bool by_number(const kyNd& a, const kyNd& b)
{
    return a.number < b.number;
}

// Two nodes closer than the tolerance differ by less than it in their distance from the origin, so only
// the neighbours in the distance order within that band need a look.
class NearNodes {
public:
    NearNodes(const std::vector<kyNd>& nodes, double tolerance)
        : m_Nodes(nodes), m_dTolerance(tolerance), m_dTol2(tolerance * tolerance)
    {
        m_Distance.reserve(nodes.size());
        for (const kyNd& nd : nodes)
            m_Distance.push_back(origin_distance(nd));
    }

    // Calls f(k) for every position k != i whose node lies strictly within the tolerance of node i; only
    // later positions when laterOnly is set.
    template <typename F> void for_each_near(std::size_t i, bool laterOnly, F&& f) const
    {
        // A little slack so that rounding in the distances never hides a neighbour.
        const double reach = m_dTolerance + 1e-12 * (m_Distance[i] + m_dTolerance);
        for (std::size_t k = i + 1; k < m_Nodes.size() && m_Distance[k] <= m_Distance[i] + reach; ++k)
            if (square_gap(m_Nodes[i], m_Nodes[k]) < m_dTol2)
                f(k);
        if (laterOnly)
            return;
        for (std::size_t k = i; k-- > 0 && m_Distance[k] >= m_Distance[i] - reach;)
            if (square_gap(m_Nodes[i], m_Nodes[k]) < m_dTol2)
                f(k);
    }

private:
    const std::vector<kyNd>& m_Nodes;
    double m_dTolerance;
    double m_dTol2;
    std::vector<double> m_Distance;
};

} // namespace

void FindCoincidentNodes(std::vector<kyNd>& pairs, std::vector<kyNd>& distinct, const std::vector<kyNd>& nodes,
                         double tolerance)
{
    const std::size_t n = nodes.size();
    if (n < 2)
        return;
    if (!(tolerance > 0.0)) {
        distinct.insert(distinct.end(), nodes.begin(), nodes.end());
        std::stable_sort(distinct.begin(), distinct.end(), by_number);
        return;
    }

    const NearNodes near(nodes, tolerance);
    enum Role : unsigned char { kReplaced, kDistinct, kPromoted };
    std::vector<Role> role(n, kReplaced);
    std::vector<int> target(n, 0);

    // Of a cluster, the node last in the distance order stays.
    for (std::size_t i = 0; i < n; ++i) {
        bool hasLaterNear = false;
        near.for_each_near(i, true, [&](std::size_t) { hasLaterNear = true; });
        if (!hasLaterNear)
            role[i] = kDistinct;
    }

    // The lowest-numbered staying node within the tolerance replaces a node.
    constexpr int kNone = std::numeric_limits<int>::max();
    auto lowest_near = [&](std::size_t i, Role wanted) {
        int best = kNone;
        near.for_each_near(i, false, [&](std::size_t k) {
            if (role[k] == wanted)
                best = std::min(best, nodes[k].number);
        });
        return best;
    };
    std::vector<std::size_t> unmatched;
    for (std::size_t i = 0; i < n; ++i) {
        if (role[i] != kReplaced)
            continue;
        target[i] = lowest_near(i, kDistinct);
        if (target[i] == kNone)
            unmatched.push_back(i);
    }

    // A node whose only near nodes are themselves replaced (a chain of near nodes) must not follow the chain
    // beyond the tolerance: it stays, and the farther ones of the rest may merge into it.
    for (auto it = unmatched.rbegin(); it != unmatched.rend(); ++it) {
        const std::size_t i = *it;
        target[i] = lowest_near(i, kPromoted);
        if (target[i] == kNone)
            role[i] = kPromoted;
    }

    for (std::size_t i = 0; i < n; ++i) {
        if (role[i] != kReplaced) {
            distinct.push_back(nodes[i]);
        } else {
            kyNd pair = nodes[i];
            pair.newNumber = target[i];
            pairs.push_back(pair);
        }
    }
    std::stable_sort(distinct.begin(), distinct.end(), by_number);
    std::stable_sort(pairs.begin(), pairs.end(), by_number);
}
