#include "fem/model/FindCoincidentNodes.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

#include "tools/kvsParallel.h"

namespace {

// Nodes a thread takes at a time.
constexpr std::size_t kNodesAPart = 4096;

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
    NearNodes(const std::vector<kyNd>& nodes, double tolerance, int threads)
        : m_Nodes(nodes), m_dTolerance(tolerance), m_dTol2(tolerance * tolerance), m_Distance(nodes.size())
    {
        ParallelChunks(nodes.size(), kNodesAPart, threads, [&](std::size_t from, std::size_t to) {
            for (std::size_t i = from; i < to; ++i)
                m_Distance[i] = origin_distance(nodes[i]);
        });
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

enum Role : unsigned char { kReplaced, kDistinct, kPromoted };

// What each node becomes, and for a replaced one the number of the node that replaces it. Each node's role
// and then its replacement are found on the threads, each from the roles found before, so the answer is the
// same on any count of threads.
void classify(std::vector<Role>& role, std::vector<int>& target, const std::vector<kyNd>& nodes, double tolerance,
              int threads)
{
    const std::size_t n = nodes.size();
    const NearNodes near(nodes, tolerance, threads);
    role.assign(n, kReplaced);
    target.assign(n, 0);

    // Of a cluster, the node last in the distance order stays.
    ParallelChunks(n, kNodesAPart, threads, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            bool hasLaterNear = false;
            near.for_each_near(i, true, [&](std::size_t) { hasLaterNear = true; });
            if (!hasLaterNear)
                role[i] = kDistinct;
        }
    });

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
    ParallelChunks(n, kNodesAPart, threads, [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i)
            if (role[i] == kReplaced)
                target[i] = lowest_near(i, kDistinct);
    });
    std::vector<std::size_t> unmatched;
    for (std::size_t i = 0; i < n; ++i)
        if (role[i] == kReplaced && target[i] == kNone)
            unmatched.push_back(i);

    // A node whose only near nodes are themselves replaced (a chain of near nodes) must not follow the chain
    // beyond the tolerance: it stays, and the farther ones of the rest may merge into it.
    for (auto it = unmatched.rbegin(); it != unmatched.rend(); ++it) {
        const std::size_t i = *it;
        target[i] = lowest_near(i, kPromoted);
        if (target[i] == kNone)
            role[i] = kPromoted;
    }
}

} // namespace

std::size_t CountCoincidentNodes(const std::vector<kyNd>& nodes, double tolerance, int threads)
{
    if (nodes.size() < 2 || !(tolerance > 0.0))
        return 0;
    std::vector<Role> role;
    std::vector<int> target;
    classify(role, target, nodes, tolerance, threads);
    return static_cast<std::size_t>(std::count(role.begin(), role.end(), kReplaced));
}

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

    std::vector<Role> role;
    std::vector<int> target;
    classify(role, target, nodes, tolerance, 1);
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
