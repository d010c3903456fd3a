#include "fem/system/kyTreeFactor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <queue>
#include <utility>

namespace {

using Index = std::int64_t;

// One thread's scratch: where each row sits in the supernode being factorised, an update and its rows there.
struct kyScratch {
    std::vector<Index> place;
    std::vector<double> update;
    std::vector<Index> at;
};
thread_local kyScratch t_Scratch;

// Below this many operations a diagonal block is factorised on one thread: threaded, small ones ran slower.
constexpr double kThreadedBlock = 1.0e9;
// Operations of a supernode at which its columns are updated in parts, and how many.
constexpr double kSharedUpdate = 2.0e7;
constexpr Index kUpdateParts = 32;
// Columns a part takes at the least: thinner, its products ran well below the BLAS's rate.
constexpr Index kPartColumns = 96;
// A subtree is given to one thread when its work is at most this share of a thread's part of the whole.
constexpr double kSubtreeShare = 0.25;

struct kyPlan {
    const kySupernodal& L;
    std::vector<Index> supernodeOf; // of each column of the factor
    // The supernodes below each supernode whose rows reach its columns, ascending, with the first such row.
    std::vector<Index> firstUpdate, updater, updaterRow;
    std::vector<double> cost; // operations of each supernode's own factorisation, its updates included

    explicit kyPlan(const kySupernodal& l) : L(l) {}

    Index columns(Index s) const { return L.super[s + 1] - L.super[s]; }
    Index rowCount(Index s) const { return L.pi[s + 1] - L.pi[s]; }

    void build()
    {
        const Index ns = L.supernodes;
        supernodeOf.resize(static_cast<std::size_t>(L.n));
        for (Index s = 0; s < ns; ++s)
            std::fill(supernodeOf.begin() + L.super[s], supernodeOf.begin() + L.super[s + 1], s);
        firstUpdate.assign(static_cast<std::size_t>(ns) + 1, 0);
        auto for_each_reach = [&](auto&& f) {
            for (Index d = 0; d < ns; ++d) {
                Index last = -1;
                for (Index r = L.pi[d] + columns(d); r < L.pi[d + 1]; ++r) {
                    const Index s = supernodeOf[static_cast<std::size_t>(L.rows[r])];
                    if (s != last)
                        f(d, s, r - L.pi[d]);
                    last = s;
                }
            }
        };
        for_each_reach([&](Index, Index s, Index) { ++firstUpdate[static_cast<std::size_t>(s) + 1]; });
        for (Index s = 0; s < ns; ++s)
            firstUpdate[static_cast<std::size_t>(s) + 1] += firstUpdate[static_cast<std::size_t>(s)];
        updater.resize(static_cast<std::size_t>(firstUpdate.back()));
        updaterRow.resize(updater.size());
        std::vector<Index> next(firstUpdate.begin(), firstUpdate.end() - 1);
        cost.assign(static_cast<std::size_t>(ns), 0.0);
        for_each_reach([&](Index d, Index s, Index row) {
            const Index q = next[static_cast<std::size_t>(s)]++;
            updater[static_cast<std::size_t>(q)] = d;
            updaterRow[static_cast<std::size_t>(q)] = row;
            Index reach = 0;
            while (row + reach < rowCount(d) && L.rows[L.pi[d] + row + reach] < L.super[s + 1])
                ++reach;
            cost[static_cast<std::size_t>(s)] +=
                static_cast<double>(columns(d)) * static_cast<double>(reach) * static_cast<double>(rowCount(d) - row);
        });
        for (Index s = 0; s < ns; ++s) {
            const double c = static_cast<double>(columns(s)), below = static_cast<double>(rowCount(s)) - c;
            cost[static_cast<std::size_t>(s)] += c * c * c / 3.0 + c * c * below;
        }
    }
};

// The work shared by the threads of one factorisation.
struct kyShared {
    std::atomic<Index> failed{std::numeric_limits<Index>::max()}; // the first column found not positive
    std::atomic<bool> stopped{false};
    std::atomic<double> done{0.0};
    double total = 0.0;
    kySparseProgress* progress = nullptr;

    void lower_failed(Index column)
    {
        Index now = failed.load();
        while (column < now && !failed.compare_exchange_weak(now, column)) {
        }
    }
    void add_done(double work)
    {
        if (!progress || total <= 0.0)
            return;
        const double all = done.fetch_add(work) + work;
        const int percent = std::min(100, static_cast<int>(100.0 * all / total));
        int shown = progress->percent.load(std::memory_order_relaxed);
        while (percent > shown && !progress->percent.compare_exchange_weak(shown, percent)) {
        }
    }
};

// Subtracts from columns c0..c1-1 of supernode s (its own numbering) the updates of every supernode below it
// that reaches them, `place` giving the position of each row among s's. One thread, a one-thread BLAS.
void update_columns(const kyPlan& plan, Index s, double* x, const kyTreeBlas& blas, const Index* place, Index c0,
                    Index c1)
{
    const kySupernodal& L = plan.L;
    const Index k1 = L.super[s], k2 = L.super[s + 1], nsrow = plan.rowCount(s);
    double* Ls = x + L.px[s];
    kyScratch& w = t_Scratch;
    const double one = 1.0, zero = 0.0;
    for (Index q = plan.firstUpdate[static_cast<std::size_t>(s)]; q < plan.firstUpdate[static_cast<std::size_t>(s) + 1];
         ++q) {
        const Index d = plan.updater[static_cast<std::size_t>(q)];
        const Index* Rd = L.rows + L.pi[d] + plan.updaterRow[static_cast<std::size_t>(q)];
        const Index below = plan.rowCount(d) - plan.updaterRow[static_cast<std::size_t>(q)];
        const Index reach = std::lower_bound(Rd, Rd + below, k2) - Rd;
        // Only the rows of d that are columns c0..c1-1 of s, and those below them.
        const Index j0 = std::lower_bound(Rd, Rd + reach, k1 + c0) - Rd;
        const Index j1 = std::lower_bound(Rd + j0, Rd + reach, k1 + c1) - Rd;
        if (j0 == j1)
            continue;
        const Index rows = below - j0, cols = j1 - j0;
        const double* Ld = x + L.px[d] + plan.updaterRow[static_cast<std::size_t>(q)] + j0;
        if (w.update.size() < static_cast<std::size_t>(rows * cols))
            w.update.resize(static_cast<std::size_t>(rows * cols));
        double* C = w.update.data();
        const int m1 = static_cast<int>(cols), m2 = static_cast<int>(rows - cols),
                  k = static_cast<int>(plan.columns(d));
        const int ldd = static_cast<int>(plan.rowCount(d)), ldc = static_cast<int>(rows);
        blas.syrk("L", "N", &m1, &k, &one, Ld, &ldd, &zero, C, &ldc);
        if (m2 > 0)
            blas.gemm("N", "T", &m2, &m1, &k, &one, Ld + cols, &ldd, Ld, &ldd, &zero, C + cols, &ldc);
        if (w.at.size() < static_cast<std::size_t>(rows))
            w.at.resize(static_cast<std::size_t>(rows));
        Index* at = w.at.data();
        for (Index i = 0; i < rows; ++i)
            at[i] = place[Rd[j0 + i]];
        // Row j of the reach is column at[j] of s: its own columns are its first rows.
        for (Index j = 0; j < cols; ++j) {
            double* column = Ls + at[j] * nsrow;
            const double* c = C + j * rows;
            for (Index i = j; i < rows; ++i)
                column[at[i]] -= c[i];
        }
    }
}

// Factorises supernode s from the final supernodes below it; 0, or the potrf's column (1-based) that is not
// positive. With `threads` above 1 its columns are shared among them, each thread taking every update of its
// own columns, and its large products are shared by blocks.
int factor_supernode(const kyPlan& plan, Index s, double* x, const kyTreeBlas& blas, int threads)
{
    const kySupernodal& L = plan.L;
    const Index nscol = plan.columns(s), nsrow = plan.rowCount(s);
    double* Ls = x + L.px[s];
    kyScratch& w = t_Scratch;
    if (w.place.size() < static_cast<std::size_t>(L.n))
        w.place.resize(static_cast<std::size_t>(L.n));
    for (Index r = 0; r < nsrow; ++r)
        w.place[static_cast<std::size_t>(L.rows[L.pi[s] + r])] = r;
    const Index* place = w.place.data();
    const double one = 1.0;
    // A large supernode's columns in parts of about equal terms (the first columns are the longest), each part
    // taking every update of its own columns: shared among the threads when there are several. The parts do not
    // depend on the thread count, so neither do the sums.
    const int parts = plan.cost[static_cast<std::size_t>(s)] >= kSharedUpdate
                          ? static_cast<int>(std::clamp<Index>(nscol / kPartColumns, 1, kUpdateParts))
                          : 1;
    std::vector<Index> edge(static_cast<std::size_t>(parts) + 1, nscol);
    edge[0] = 0;
    const double total = static_cast<double>(nscol) * (static_cast<double>(nsrow) - 0.5 * static_cast<double>(nscol));
    double sum = 0.0;
    int next = 1;
    for (Index j = 0; j < nscol && next < parts; ++j) {
        sum += static_cast<double>(nsrow - j);
        if (sum >= total * next / parts)
            edge[static_cast<std::size_t>(next++)] = j + 1;
    }
    kyBlasSplit::RunBlocks(threads, parts, [&](int part) {
        update_columns(plan, s, x, blas, place, edge[static_cast<std::size_t>(part)],
                       edge[static_cast<std::size_t>(part) + 1]);
    });
    int info = 0;
    const int nc = static_cast<int>(nscol), ld = static_cast<int>(nsrow);
    const double c = static_cast<double>(nscol);
    if (threads > 1 && blas.set_threads && c * c * c / 3.0 >= kThreadedBlock) {
        blas.set_threads(threads);
        blas.potrf("L", &nc, Ls, &ld, &info);
        blas.set_threads(1);
    } else {
        blas.potrf("L", &nc, Ls, &ld, &info);
    }
    if (info != 0)
        return info > 0 ? info : 1;
    if (nsrow > nscol) {
        const int m = static_cast<int>(nsrow - nscol);
        if (!kyBlasSplit::Trsm(blas.trsm, threads, "R", "L", "T", "N", &m, &nc, &one, Ls, &ld, Ls + nscol, &ld))
            blas.trsm("R", "L", "T", "N", &m, &nc, &one, Ls, &ld, Ls + nscol, &ld);
    }
    return 0;
}

// Runs supernodes from..to in order on this thread; false when the factorisation is to end.
bool factor_range(const kyPlan& plan, Index from, Index to, double* x, const kyTreeBlas& blas, int threads,
                  kyShared& shared)
{
    for (Index s = from; s <= to; ++s) {
        if (shared.progress && shared.progress->stop.load(std::memory_order_relaxed))
            shared.stopped.store(true);
        // Past a column found not positive nothing counts: only an earlier one could still be reported.
        if (shared.stopped.load(std::memory_order_relaxed) || plan.L.super[s] > shared.failed.load())
            return false;
        const int info = factor_supernode(plan, s, x, blas, threads);
        if (info > 0) {
            shared.lower_failed(plan.L.super[s] + info - 1);
            return false;
        }
        shared.add_done(plan.cost[static_cast<std::size_t>(s)]);
    }
    return true;
}

// The matrix's terms into their places in the factor, all zero first.
void scatter_matrix(const kySupernodal& L, const kyPlan& plan, const kyLowerCsc& A, double* x, bool zeroed, int threads)
{
    std::vector<Index> inverse(static_cast<std::size_t>(L.n));
    for (Index k = 0; k < L.n; ++k)
        inverse[static_cast<std::size_t>(L.perm ? L.perm[k] : k)] = k;
    const int parts = std::max(1, 4 * threads);
    if (!zeroed)
        kyBlasSplit::RunBlocks(threads, parts, [&](int part) {
            const Index first = L.xsize * part / parts, last = L.xsize * (part + 1) / parts;
            std::memset(x + first, 0, static_cast<std::size_t>(last - first) * sizeof(double));
        });
    kyBlasSplit::RunBlocks(threads, parts, [&](int part) {
        const Index first = A.n * part / parts, last = A.n * (part + 1) / parts;
        for (Index j = first; j < last; ++j) {
            const Index pj = inverse[static_cast<std::size_t>(j)];
            for (Index q = A.columnPointers[static_cast<std::size_t>(j)];
                 q < A.columnPointers[static_cast<std::size_t>(j) + 1]; ++q) {
                const Index pi = inverse[static_cast<std::size_t>(A.rowIndices[static_cast<std::size_t>(q)])];
                const Index column = std::min(pi, pj), row = std::max(pi, pj);
                const Index s = plan.supernodeOf[static_cast<std::size_t>(column)];
                const Index* rows = L.rows + L.pi[s];
                const Index nsrow = plan.rowCount(s);
                const Index at = std::lower_bound(rows, rows + nsrow, row) - rows;
                x[L.px[s] + (column - L.super[s]) * nsrow + at] += A.values[static_cast<std::size_t>(q)];
            }
        }
    });
}

} // namespace

kyTreeResult TreeFactorise(const kySupernodal& L, const kyLowerCsc& A, double* x, bool zeroed, const kyTreeBlas& blas,
                           int threads, kySparseProgress* progress)
{
    threads = std::max(threads, 1);
    kyPlan plan(L);
    plan.build();
    scatter_matrix(L, plan, A, x, zeroed, threads);
    const Index ns = L.supernodes;

    // The tree of the supernodes: a supernode's parent holds its first row below its own columns. Supernodes
    // come in postorder, so a subtree is the range from its first descendant to its root.
    std::vector<Index> parent(static_cast<std::size_t>(ns), -1), firstBelow(static_cast<std::size_t>(ns));
    std::vector<double> subtree(plan.cost);
    std::vector<std::vector<Index>> children(static_cast<std::size_t>(ns));
    std::vector<Index> roots;
    for (Index s = 0; s < ns; ++s) {
        firstBelow[static_cast<std::size_t>(s)] = s;
        if (plan.rowCount(s) > plan.columns(s)) {
            const Index p = plan.supernodeOf[static_cast<std::size_t>(L.rows[L.pi[s] + plan.columns(s)])];
            parent[static_cast<std::size_t>(s)] = p;
            children[static_cast<std::size_t>(p)].push_back(s);
            subtree[static_cast<std::size_t>(p)] += subtree[static_cast<std::size_t>(s)];
        } else {
            roots.push_back(s);
        }
    }
    for (Index s = 0; s < ns; ++s)
        if (parent[static_cast<std::size_t>(s)] >= 0) {
            Index& f = firstBelow[static_cast<std::size_t>(parent[static_cast<std::size_t>(s)])];
            f = std::min(f, firstBelow[static_cast<std::size_t>(s)]);
        }

    kyShared shared;
    shared.progress = progress;
    for (const double c : plan.cost)
        shared.total += c;

    // Split the heaviest subtree at its root until each is small enough for one thread; the roots split off
    // are the top, factorised after the subtrees with all the threads.
    std::vector<char> top(static_cast<std::size_t>(ns), 0);
    std::vector<Index> pieces;
    if (threads > 1) {
        const double limit = kSubtreeShare * shared.total / threads;
        auto lighter = [&](Index a, Index b) {
            return subtree[static_cast<std::size_t>(a)] < subtree[static_cast<std::size_t>(b)];
        };
        std::priority_queue<Index, std::vector<Index>, decltype(lighter)> heap(lighter, roots);
        while (!heap.empty()) {
            const Index r = heap.top();
            if (subtree[static_cast<std::size_t>(r)] <= limit)
                break;
            heap.pop();
            if (children[static_cast<std::size_t>(r)].empty()) {
                pieces.push_back(r);
                continue;
            }
            top[static_cast<std::size_t>(r)] = 1;
            for (const Index c : children[static_cast<std::size_t>(r)])
                heap.push(c);
        }
        for (; !heap.empty(); heap.pop())
            pieces.push_back(heap.top());
        std::sort(pieces.begin(), pieces.end(), [&](Index a, Index b) {
            return subtree[static_cast<std::size_t>(a)] > subtree[static_cast<std::size_t>(b)];
        });
    } else {
        std::fill(top.begin(), top.end(), 1);
    }

    if (blas.set_threads)
        blas.set_threads(1);
    kyBlasSplit::RunBlocks(threads, static_cast<int>(pieces.size()), [&](int i) {
        const Index r = pieces[static_cast<std::size_t>(i)];
        factor_range(plan, firstBelow[static_cast<std::size_t>(r)], r, x, blas, 1, shared);
    });
    for (Index s = 0; s < ns; ++s)
        if (top[static_cast<std::size_t>(s)] && !factor_range(plan, s, s, x, blas, threads, shared))
            break;
    if (blas.set_threads)
        blas.set_threads(threads);

    kyTreeResult result;
    result.stopped = shared.stopped.load();
    const Index failed = shared.failed.load();
    if (!result.stopped && failed != std::numeric_limits<Index>::max())
        result.failed = failed;
    return result;
}
