/*
 * Turns elements and their node numbers into the layout of the skyline matrix. Each public fill
 * function hands its elements' node numbers to fill_rows, which finds the nodes, writes one row of
 * equation numbers per element and raises the column heights from those rows. BuildSkylinePointers
 * then sums the heights into diagonal addresses, so the elements that share a matrix must be
 * filled first. Heights only grow, so the element kinds may be filled in any order on the same
 * array.
 */
#include "fem/system/SkylineProfile.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>

#include "fem/system/kySolverThreads.h"
#include "tools/kvsParallel.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

// Binary search, so `nodes` must be sorted by ascending number. With numbers 10, 20, 30, a search
// for 20 returns 2; one for 25 stops at 30, which does not match, and throws.
int GetNodeIndex(const std::vector<kyNd>& nodes, int number)
{
    const auto it =
        std::lower_bound(nodes.begin(), nodes.end(), number, [](const kyNd& n, int v) { return n.number < v; });
    if (it == nodes.end() || it->number != number)
        throw kyException(kyFormat("error finding %s %ld", kyNd::name(), static_cast<long>(number)));
    return static_cast<int>(it - nodes.begin()) + 1;
}

// A column must reach up to the lowest equation that its element couples it with. For entries 0,
// 7, 3, 9 the lowest is 3, so column 7 gets a height of at least 4, column 9 of 6 and column 3 of
// 0. If no entry is positive, nothing changes.
void ApplyHeightRule(std::vector<int>& heights, const int* lv, int count)
{
    int low = std::numeric_limits<int>::max();
    for (int i = 0; i < count; ++i)
        if (lv[i] > 0)
            low = std::min(low, lv[i]);
    for (int i = 0; i < count; ++i)
        if (lv[i] > 0)
            heights[static_cast<std::size_t>(lv[i])] = std::max(heights[static_cast<std::size_t>(lv[i])], lv[i] - low);
}

namespace {

// Rows of `dofs` freedoms for each element node in turn; element nodes come from `nodesOf`. The rows are
// filled on the threads; the first element that fails is raised, else the heights are taken on the threads too:
// each is the largest of its elements', whatever the order.
template <typename T, typename NodesOf>
void fill_rows(kyIntTable& lm, std::vector<int>& heights, const kyIntTable& equations, const std::vector<T>& elements,
               const std::vector<kyNd>& nodes, int nodeCount, int dofs, NodesOf nodesOf)
{
    const int entries = nodeCount * dofs;
    lm = kyIntTable(static_cast<int>(elements.size()), entries, 1);
    // One slot per element: threads write without a lock, and the error raised does not depend on
    // how the ranges are split.
    std::vector<std::exception_ptr> failures(elements.size());
    ParallelRanges(elements.size(), ProfileSolverThreads(), [&](std::size_t from, std::size_t to) {
        // Eight is the largest node count passed in below, that of the bricks.
        int ends[8];
        for (std::size_t e = from; e < to; ++e)
            try {
                nodesOf(elements[e], ends);
                auto row = lm[static_cast<int>(e) + 1];
                for (int a = 0; a < nodeCount; ++a) {
                    const int index = GetNodeIndex(nodes, ends[a]);
                    // The equation table is indexed by freedom, then by node position. With 6
                    // freedoms, the third (d = 2) of the second node (a = 1) goes to entry 9.
                    for (int d = 0; d < dofs; ++d)
                        row[a * dofs + d + 1] = equations[d + 1][index];
                }
            } catch (...) {
                failures[e] = std::current_exception();
            }
    });
    // Raising before the second pass leaves the heights untouched when a node is missing, though
    // lm has already been replaced.
    for (const std::exception_ptr& failure : failures)
        if (failure)
            std::rethrow_exception(failure);
    ParallelRanges(elements.size(), ProfileSolverThreads(), [&](std::size_t from, std::size_t to) {
        for (std::size_t e = from; e < to; ++e) {
            const int* lv = lm.data() + e * static_cast<std::size_t>(entries);
            int low = std::numeric_limits<int>::max();
            for (int i = 0; i < entries; ++i)
                if (lv[i] > 0)
                    low = std::min(low, lv[i]);
            for (int i = 0; i < entries; ++i)
                if (lv[i] > 0) {
                    // Elements on different threads can share an equation, so the maximum is taken
                    // by compare and exchange: a failed exchange reloads `now`, and the loop ends
                    // once the stored height is large enough. The rule must stay the same as in
                    // ApplyHeightRule.
                    std::atomic_ref<int> height(heights[static_cast<std::size_t>(lv[i])]);
                    for (int now = height.load(std::memory_order_relaxed);
                         lv[i] - low > now &&
                         !height.compare_exchange_weak(now, lv[i] - low, std::memory_order_relaxed);)
                        ;
                }
        }
    });
}

} // namespace

void FillMemberLocationVectors(kyIntTable& lm, std::vector<int>& heights, const kyIntTable& equations,
                               const std::vector<kyBm>& members, const std::vector<kyNd>& nodes)
{
    fill_rows(lm, heights, equations, members, nodes, 2, 6, [](const kyBm& m, int* n) {
        n[0] = m.node1;
        n[1] = m.node2;
    });
}

void FillLinkLocationVectors(kyIntTable& lm, std::vector<int>& heights, const kyIntTable& equations,
                             const std::vector<kyLink>& links, const std::vector<kyNd>& nodes)
{
    fill_rows(lm, heights, equations, links, nodes, 2, 6, [](const kyLink& l, int* n) {
        n[0] = l.node1;
        n[1] = l.node2;
    });
}

// The spring's own number is looked up as the number of its single node.
void FillCoupledSpringLocationVectors(kyIntTable& lm, std::vector<int>& heights, const kyIntTable& equations,
                                      const std::vector<kyCoupledSpring>& springs, const std::vector<kyNd>& nodes)
{
    fill_rows(lm, heights, equations, springs, nodes, 1, 6, [](const kyCoupledSpring& s, int* n) { n[0] = s.number; });
}

void FillShell4LocationVectors(kyIntTable& lm, std::vector<int>& heights, const kyIntTable& equations,
                               const std::vector<kyShell4>& shells, const std::vector<kyNd>& nodes)
{
    fill_rows(lm, heights, equations, shells, nodes, 4, 6, [](const kyShell4& s, int* n) {
        n[0] = s.node1;
        n[1] = s.node2;
        n[2] = s.node3;
        n[3] = s.node4;
    });
}

void FillBrickLocationVectors(kyIntTable& lm, std::vector<int>& heights, const kyIntTable& equations,
                              const std::vector<kyBrick>& bricks, const std::vector<kyNd>& nodes)
{
    // With three freedoms per node only the first three rows of the equation table are read,
    // giving 24 entries.
    fill_rows(lm, heights, equations, bricks, nodes, 8, 3, [](const kyBrick& b, int* n) {
        const int c[8] = {b.node1, b.node2, b.node3, b.node4, b.node5, b.node6, b.node7, b.node8};
        std::copy(c, c + 8, n);
    });
}

void BuildSkylinePointers(std::vector<int>& maxa, std::vector<std::int64_t>& maxa64, const std::vector<int>& heights,
                          int& terms, std::int64_t& terms64, int& halfBand, int n)
{
    maxa.assign(static_cast<std::size_t>(n) + 2, 0);
    maxa64.assign(static_cast<std::size_t>(n) + 2, 0);
    terms = 0;
    terms64 = 0;
    halfBand = 1;
    // Without equations the pointers stay zero, with no terms and a half band of 1.
    if (n < 1)
        return;
    maxa64[1] = 1;
    maxa64[2] = 2;
    int highest = 0;
    // Column 1 has nothing above its diagonal, so heights[1] is not read. Heights 0, 1, 2 give the
    // pointers 1, 2, 4, 7, hence 6 terms and a half band of 3.
    for (int e = 2; e <= n; ++e) {
        const int h = heights[static_cast<std::size_t>(e)];
        maxa64[static_cast<std::size_t>(e) + 1] = maxa64[static_cast<std::size_t>(e)] + h + 1;
        highest = std::max(highest, h);
    }
    // The int pointers are the 64-bit ones modulo 2^32; a profile past the limit is refused by the caller.
    for (int e = 1; e <= n + 1; ++e)
        maxa[static_cast<std::size_t>(e)] = static_cast<int>(maxa64[static_cast<std::size_t>(e)]);
    terms64 = maxa64[static_cast<std::size_t>(n) + 1] - maxa64[1];
    terms = static_cast<int>(terms64);
    halfBand = highest + 1;
}

std::vector<kvsDouble128NS::double128> alloc_double128_vector(int m)
{
    return std::vector<kvsDouble128NS::double128>(static_cast<std::size_t>(m) + 1);
}
