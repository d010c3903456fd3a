#include "fem/system/kyTreeFactor.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <exception>
#include <limits>
#include <mutex>
#include <queue>
#include <stdexcept>
#include <thread>
#include <utility>

#include "tools/kvsParallel.h"

namespace {

using Index = std::int64_t;
// A row's place among a supernode's rows: within 32 bits, as every equation number is.
using Place = std::int32_t;

// One thread's scratch: where each row sits in the supernode being factorised, an update and its rows there.
struct kyScratch {
    std::vector<Place> place;
    std::vector<double> update;
    std::vector<Index> at;
};
thread_local kyScratch t_Scratch;

// From this many operations a diagonal block is factorised with its rows below in tiles shared among the
// threads, of kTile columns and rows.
constexpr double kTiledBlock = 1.0e9;
constexpr Index kTile = 256;
// Operations of one call dividing rows below a smaller diagonal block: thin enough for the threads to share
// and thick enough for the BLAS's rate. Its rows at the least and the multiple they come in.
constexpr double kDivideOperations = 4.0e7;
constexpr Index kDivideRows = 64;
constexpr Index kDivideAlign = 16;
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
    std::vector<Index> reach; // of each such supernode: its rows among the columns it reaches
    std::vector<double> cost; // operations of each supernode's own factorisation, its updates included

    explicit kyPlan(const kySupernodal& l) : L(l) {}

    Index columns(Index s) const { return L.super[s + 1] - L.super[s]; }
    Index rowCount(Index s) const { return L.pi[s + 1] - L.pi[s]; }

    // The supernode of each column only: enough for the tree.
    void build_tree()
    {
        supernodeOf.resize(static_cast<std::size_t>(L.n));
        for (Index s = 0; s < L.supernodes; ++s)
            std::fill(supernodeOf.begin() + L.super[s], supernodeOf.begin() + L.super[s + 1], s);
    }

    void build()
    {
        const Index ns = L.supernodes;
        build_tree();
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
        reach.resize(updater.size());
        std::vector<Index> next(firstUpdate.begin(), firstUpdate.end() - 1);
        cost.assign(static_cast<std::size_t>(ns), 0.0);
        for_each_reach([&](Index d, Index s, Index row) {
            const Index q = next[static_cast<std::size_t>(s)]++;
            updater[static_cast<std::size_t>(q)] = d;
            updaterRow[static_cast<std::size_t>(q)] = row;
            Index rows = 0;
            while (row + rows < rowCount(d) && L.rows[L.pi[d] + row + rows] < L.super[s + 1])
                ++rows;
            reach[static_cast<std::size_t>(q)] = rows;
            cost[static_cast<std::size_t>(s)] +=
                static_cast<double>(columns(d)) * static_cast<double>(rows) * static_cast<double>(rowCount(d) - row);
        });
        for (Index s = 0; s < ns; ++s) {
            const double c = static_cast<double>(columns(s)), below = static_cast<double>(rowCount(s)) - c;
            cost[static_cast<std::size_t>(s)] += c * c * c / 3.0 + c * c * below;
        }
    }
};

// The tree of the supernodes: a supernode's parent holds its first row below its own columns. Supernodes come in
// postorder, so a subtree is the range from its first descendant to its root. With several threads the heaviest
// subtree is split at its root until each is small enough for one thread: those are the pieces, the roots split
// off the top.
struct kyTreeShape {
    std::vector<Index> parent, firstBelow;
    std::vector<std::vector<Index>> children;
    std::vector<char> top;
    std::vector<Index> pieces; // heaviest first

    kyTreeShape(const kyPlan& plan, const std::vector<double>& cost, int threads)
    {
        const kySupernodal& L = plan.L;
        const Index ns = L.supernodes;
        parent.assign(static_cast<std::size_t>(ns), -1);
        firstBelow.resize(static_cast<std::size_t>(ns));
        children.resize(static_cast<std::size_t>(ns));
        std::vector<double> subtree(cost);
        std::vector<Index> roots;
        double total = 0.0;
        for (Index s = 0; s < ns; ++s) {
            total += cost[static_cast<std::size_t>(s)];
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
        top.assign(static_cast<std::size_t>(ns), 0);
        if (threads <= 1) {
            std::fill(top.begin(), top.end(), 1);
            return;
        }
        const double limit = kSubtreeShare * total / threads;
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
void update_columns(const kyPlan& plan, Index s, double* x, const kyTreeBlas& blas, const Place* place, Index c0,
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

// Where each row of supernode s sits among its rows.
void place_rows(const kyPlan& plan, Index s, std::vector<Place>& place)
{
    const kySupernodal& L = plan.L;
    if (place.size() < static_cast<std::size_t>(L.n))
        place.resize(static_cast<std::size_t>(L.n));
    for (Index r = 0; r < plan.rowCount(s); ++r)
        place[static_cast<std::size_t>(L.rows[L.pi[s] + r])] = static_cast<Place>(r);
}

// A large supernode's columns in parts of about equal terms (the first columns are the longest), each part
// taking every update of its own columns. The parts do not depend on the thread count, so neither do the sums.
std::vector<Index> update_parts(const kyPlan& plan, Index s)
{
    const Index nscol = plan.columns(s), nsrow = plan.rowCount(s);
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
    return edge;
}

bool large_diagonal(const kyPlan& plan, Index s)
{
    const double c = static_cast<double>(plan.columns(s));
    return c * c * c / 3.0 >= kTiledBlock;
}

// Whether supernode s is factorised in tiles: its diagonal block of at least kTiledBlock operations.
bool tiled(const kyPlan& plan, Index s)
{
    return !SparseMethod().threadCountBlocks && large_diagonal(plan, s);
}

// Whether the diagonal block of supernode s goes to the BLAS's own threads instead.
bool threaded_diagonal(const kyPlan& plan, Index s, const kyTreeBlas& blas, int threads)
{
    return SparseMethod().threadCountBlocks && threads > 1 && blas.set_threads && large_diagonal(plan, s);
}

// The diagonal block of supernode s and its rows below in tiles of kTile columns and rows, right-looking: a
// tile takes the updates of the tiles left of it one column after another, then is factorised (on the
// diagonal) or divided by the diagonal tile above it. Each step is a one-thread call of the BLAS on fixed
// tiles and every tile's steps come in the same order, so the sums are the same whichever thread takes a step
// and however many threads take part; they may join at any time.
class kyTiles {
public:
    kyTiles(const kyPlan& plan, Index s, double* x, const kyTreeBlas& blas)
        : m_Blas(blas), m_Ls(x + plan.L.px[s]), m_nRowCount(plan.rowCount(s))
    {
        const Index nscol = plan.columns(s);
        for (Index r = 0; r < nscol; r += kTile)
            m_Edge.push_back(r);
        m_nColumns = static_cast<Index>(m_Edge.size());
        for (Index r = nscol; r < m_nRowCount; r += kTile)
            m_Edge.push_back(r);
        m_Edge.push_back(m_nRowCount);
        m_nRows = static_cast<Index>(m_Edge.size()) - 1;
        for (Index i = 0; i < m_nRows; ++i)
            m_nLeft += std::min(i, m_nColumns - 1) + 1;
        m_Step.assign(static_cast<std::size_t>(m_nRows * m_nColumns), 0);
        m_State.assign(m_Step.size(), Waiting);
        // Room for every tile beforehand, so that no thread fails while the others wait.
        std::vector<Tile> room;
        room.reserve(static_cast<std::size_t>(m_nLeft));
        m_Queue = Queue(std::greater<Tile>(), std::move(room));
        m_State[at(0, 0)] = Queued;
        m_Queue.push({0, 0});
    }

    // Takes steps until every tile is final or one failed.
    void work()
    {
        for (;;) {
            Tile next;
            Index k = 0;
            {
                std::unique_lock lock(m_Mutex);
                m_Wake.wait(lock, [&] { return ended() || !m_Queue.empty(); });
                if (ended())
                    return;
                next = m_Queue.top();
                m_Queue.pop();
                k = m_Step[at(next.second, next.first)];
            }
            const Index j = next.first, i = next.second;
            int info = 0;
            try {
                info = take(i, j, k);
            } catch (...) {
                const std::lock_guard lock(m_Mutex);
                m_Failure = std::current_exception();
                m_Wake.notify_all();
                return;
            }
            const std::lock_guard lock(m_Mutex);
            if (info) {
                m_nFailed = info;
                m_Wake.notify_all();
                return;
            }
            took(i, j, k);
            if (m_nLeft == 0) {
                m_Wake.notify_all();
                return;
            }
        }
    }

    bool done()
    {
        const std::lock_guard lock(m_Mutex);
        return ended();
    }
    // Once done: 0, or the column (1-based) whose pivot is not positive; a failure of a step is raised.
    int result() const
    {
        if (m_Failure)
            std::rethrow_exception(m_Failure);
        return m_nFailed;
    }

private:
    enum State : char { Waiting, Queued, Final };
    using Tile = std::pair<Index, Index>; // column, row: the leftmost columns first, on the longest path
    using Queue = std::priority_queue<Tile, std::vector<Tile>, std::greater<Tile>>;

    const kyTreeBlas& m_Blas;
    double* m_Ls;
    Index m_nRowCount;
    std::vector<Index> m_Edge; // of the rows; the first m_nColumns of the columns too
    Index m_nColumns = 0, m_nRows = 0;
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    Index m_nLeft = 0;         // tiles not final
    std::vector<Index> m_Step; // of tile (i, j): the updates of columns 0 .. step - 1 taken; j + 1 once final
    std::vector<char> m_State;
    Queue m_Queue;
    int m_nFailed = 0;
    std::exception_ptr m_Failure;

    std::size_t at(Index i, Index j) const { return static_cast<std::size_t>(i * m_nColumns + j); }
    bool ended() const { return m_nLeft == 0 || m_nFailed || m_Failure; }
    bool final(Index i, Index j) const { return m_State[at(i, j)] == Final; }
    bool ready(Index i, Index j) const
    {
        const Index k = m_Step[at(i, j)];
        return k < j ? final(i, k) && final(j, k) : i == j || final(j, j);
    }
    void offer(Index i, Index j)
    {
        if (m_State[at(i, j)] == Waiting && ready(i, j)) {
            m_State[at(i, j)] = Queued;
            m_Queue.push({j, i});
            m_Wake.notify_one();
        }
    }
    double* tile(Index i, Index j) const
    {
        return m_Ls + m_Edge[static_cast<std::size_t>(i)] + m_Edge[static_cast<std::size_t>(j)] * m_nRowCount;
    }
    int size(Index i) const
    {
        return static_cast<int>(m_Edge[static_cast<std::size_t>(i) + 1] - m_Edge[static_cast<std::size_t>(i)]);
    }

    // Step k of tile (i, j): 0, or the column of the block whose pivot is not positive.
    int take(Index i, Index j, Index k) const
    {
        const int ld = static_cast<int>(m_nRowCount), h = size(i), w = size(j);
        const double one = 1.0, minusOne = -1.0;
        double* t = tile(i, j);
        int info = 0;
        if (k < j) {
            const int depth = size(k);
            if (i == j)
                m_Blas.syrk("L", "N", &w, &depth, &minusOne, tile(j, k), &ld, &one, t, &ld);
            else
                m_Blas.gemm("N", "T", &h, &w, &depth, &minusOne, tile(i, k), &ld, tile(j, k), &ld, &one, t, &ld);
        } else if (i == j) {
            m_Blas.potrf("L", &w, t, &ld, &info);
            if (info)
                return info > 0 ? static_cast<int>(m_Edge[static_cast<std::size_t>(j)]) + info : 1;
        } else {
            m_Blas.trsm("R", "L", "T", "N", &h, &w, &one, tile(j, j), &ld, t, &ld);
        }
        return 0;
    }

    // Step k of tile (i, j) taken: the tiles it makes ready are queued.
    void took(Index i, Index j, Index k)
    {
        ++m_Step[at(i, j)];
        if (k < j) {
            m_State[at(i, j)] = Waiting;
            offer(i, j);
            return;
        }
        m_State[at(i, j)] = Final;
        --m_nLeft;
        if (i == j) {
            for (Index r = j + 1; r < m_nRows; ++r)
                offer(r, j);
            return;
        }
        // The tiles of row i right of it and, on the diagonal's rows, those of column i take its update.
        for (Index c = j + 1; c <= std::min(i, m_nColumns - 1); ++c)
            offer(i, c);
        if (i < m_nColumns)
            for (Index r = i; r < m_nRows; ++r)
                offer(r, i);
    }
};

// Supernode s in tiles on `threads` threads: 0, or the column (1-based) whose pivot is not positive.
int factor_tiled(const kyPlan& plan, Index s, double* x, const kyTreeBlas& blas, int threads)
{
    kyTiles tiles(plan, s, x, blas);
    if (threads > 1)
        RunTogether(threads, [&](int) { tiles.work(); });
    else
        tiles.work();
    return tiles.result();
}

// The edges of the row blocks below the diagonal block of supernode s, each divided by one call: blocks of
// about kDivideOperations, whatever the thread count, so that the sums are too.
std::vector<int> divide_blocks(const kyPlan& plan, Index s, int threads)
{
    const Index nscol = plan.columns(s), below = plan.rowCount(s) - nscol;
    const double c = static_cast<double>(nscol);
    std::vector<int> edges{0};
    if (below <= 0)
        return edges;
    if (SparseMethod().threadCountBlocks) {
        const std::vector<int> blocks =
            kyBlasSplit::TrsmRowBlocks(static_cast<int>(below), static_cast<int>(nscol), threads);
        return blocks.empty() ? std::vector<int>{0, static_cast<int>(below)} : blocks;
    }
    Index size = below;
    if (c * c * static_cast<double>(below) >= 2.0 * kDivideOperations) {
        const Index byWork = static_cast<Index>(std::ceil(kDivideOperations / (c * c) / kDivideAlign)) * kDivideAlign;
        size = std::max<Index>(byWork, kDivideRows);
    }
    for (Index r = size; r < below; r += size)
        edges.push_back(static_cast<int>(r));
    edges.push_back(static_cast<int>(below));
    return edges;
}

// Factorises the diagonal block of supernode s, its updates done: 0, or the potrf's column (1-based) that is
// not positive.
int factor_diagonal(const kyPlan& plan, Index s, double* x, const kyTreeBlas& blas, int threads)
{
    int info = 0;
    const int nc = static_cast<int>(plan.columns(s)), ld = static_cast<int>(plan.rowCount(s));
    if (threaded_diagonal(plan, s, blas, threads)) {
        blas.set_threads(threads);
        blas.potrf("L", &nc, x + plan.L.px[s], &ld, &info);
        blas.set_threads(1);
    } else {
        blas.potrf("L", &nc, x + plan.L.px[s], &ld, &info);
    }
    return info == 0 ? 0 : info > 0 ? info : 1;
}

// Rows first .. first + count - 1 below the diagonal block of supernode s divided by it.
void divide_rows(const kyPlan& plan, Index s, double* x, const kyTreeBlas& blas, int first, int count)
{
    const int nc = static_cast<int>(plan.columns(s)), ld = static_cast<int>(plan.rowCount(s));
    const double one = 1.0;
    double* Ls = x + plan.L.px[s];
    blas.trsm("R", "L", "T", "N", &count, &nc, &one, Ls, &ld, Ls + nc + first, &ld);
}

// Factorises supernode s from the final supernodes below it; 0, or the potrf's column (1-based) that is not
// positive. With `threads` above 1 its columns are shared among them, each thread taking every update of its
// own columns, and its diagonal block and rows below by tiles or row blocks.
int factor_supernode(const kyPlan& plan, Index s, double* x, const kyTreeBlas& blas, int threads)
{
    kyScratch& w = t_Scratch;
    place_rows(plan, s, w.place);
    const Place* place = w.place.data();
    const std::vector<Index> edge = update_parts(plan, s);
    kyBlasSplit::RunBlocks(threads, static_cast<int>(edge.size()) - 1, [&](int part) {
        update_columns(plan, s, x, blas, place, edge[static_cast<std::size_t>(part)],
                       edge[static_cast<std::size_t>(part) + 1]);
    });
    if (tiled(plan, s))
        return factor_tiled(plan, s, x, blas, threads);
    if (const int info = factor_diagonal(plan, s, x, blas, threads))
        return info;
    const std::vector<int> blocks = divide_blocks(plan, s, threads);
    kyBlasSplit::RunBlocks(threads, static_cast<int>(blocks.size()) - 1, [&](int part) {
        const int first = blocks[static_cast<std::size_t>(part)];
        divide_rows(plan, s, x, blas, first, blocks[static_cast<std::size_t>(part) + 1] - first);
    });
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

// The supernodes above the subtrees, each broken into tasks (its updates by parts of its columns, its diagonal
// block, its rows below by blocks), and the subtrees, run by `threads` threads that each take the next task
// ready: a supernode's updates are ready once all its children are final, so the top of the tree starts while
// subtrees elsewhere are still being factorised, and small supernodes of the top run side by side. Every
// supernode's arithmetic is that of factor_supernode on any thread count: the same calls on the same parts.
class kyTreeSchedule {
public:
    kyTreeSchedule(const kyPlan& plan, double* x, const kyTreeBlas& blas, int threads, kyShared& shared,
                   const std::vector<Index>& parent, const std::vector<Index>& firstBelow,
                   const std::vector<std::vector<Index>>& children, const std::vector<char>& top,
                   const std::vector<Index>& pieces)
        : m_Plan(plan), m_x(x), m_Blas(blas), m_nThreads(threads), m_Shared(shared), m_Parent(parent),
          m_FirstBelow(firstBelow), m_Pieces(pieces)
    {
        const std::size_t ns = static_cast<std::size_t>(plan.L.supernodes);
        m_Waiting.assign(ns, 0);
        m_Left.assign(ns, 0);
        m_Edges.resize(ns);
        m_Place.assign(ns, -1);
        for (std::size_t s = 0; s < ns; ++s)
            if (top[s]) {
                m_Waiting[s] = static_cast<int>(children[s].size());
                ++m_nLeft;
            }
        m_nLeft += static_cast<Index>(pieces.size());
    }

    void run()
    {
        RunTogether(m_nThreads, [this](int) { work(); });
        if (m_Failure)
            std::rethrow_exception(m_Failure);
    }

private:
    enum class Kind { Piece, Update, Divide };
    struct Task {
        Kind kind;
        Index s;
        int part;
    };

    const kyPlan& m_Plan;
    double* m_x;
    const kyTreeBlas& m_Blas;
    int m_nThreads;
    kyShared& m_Shared;
    const std::vector<Index>& m_Parent;
    const std::vector<Index>& m_FirstBelow;
    const std::vector<Index>& m_Pieces;

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::deque<Task> m_Ready;     // tasks of the top, taken before the subtrees: they lie on the longest path
    std::size_t m_nNextPiece = 0; // the subtrees are taken heaviest first
    int m_nRunning = 0;           // tasks being run
    bool m_bAlone = false;        // a task waits to run alone, or runs alone
    kyTiles* m_pTiles = nullptr;  // the tiles being factorised, which threads without a task join
    int m_nJoined = 0;            // threads in them beside their own
    std::exception_ptr m_Failure; // of the first task that failed
    Index m_nLeft = 0;            // supernodes of the top and subtrees not yet final
    std::vector<int> m_Waiting;   // of each supernode of the top: its children not yet final
    std::vector<int> m_Left;      // its tasks of the current step not yet done
    std::vector<std::vector<Index>> m_Edges;    // its update parts' columns, then its row blocks
    std::vector<int> m_Place;                   // which of the row maps it uses
    std::deque<std::vector<Place>> m_PlaceMaps; // a deque: a map stays where it is while others are added
    std::vector<int> m_FreeMaps;

    bool ended() const { return m_Shared.stopped.load(std::memory_order_relaxed); }

    void work()
    {
        for (;;) {
            Task task{};
            kyTiles* join = nullptr;
            {
                std::unique_lock lock(m_Mutex);
                m_Wake.wait(lock, [&] {
                    return m_nLeft == 0 || m_Failure || (m_pTiles && !m_pTiles->done()) ||
                           (!m_bAlone && (!m_Ready.empty() || m_nNextPiece < m_Pieces.size()));
                });
                if (m_Failure)
                    return;
                if (m_pTiles && !m_pTiles->done()) {
                    join = m_pTiles;
                    ++m_nJoined;
                } else if (!m_Ready.empty()) {
                    task = m_Ready.front();
                    m_Ready.pop_front();
                } else if (m_nNextPiece < m_Pieces.size()) {
                    task = {Kind::Piece, m_Pieces[m_nNextPiece++], 0};
                } else {
                    return;
                }
                if (!join)
                    ++m_nRunning;
            }
            if (join) {
                join->work();
                const std::lock_guard lock(m_Mutex);
                if (--m_nJoined == 0)
                    m_Wake.notify_all();
                continue;
            }
            try {
                switch (task.kind) {
                case Kind::Piece:
                    factor_range(m_Plan, m_FirstBelow[static_cast<std::size_t>(task.s)], task.s, m_x, m_Blas, 1,
                                 m_Shared);
                    final(task.s, false);
                    break;
                case Kind::Update:
                    update(task.s, task.part);
                    break;
                case Kind::Divide:
                    divide(task.s, task.part);
                    break;
                }
            } catch (...) {
                // A task that failed (out of memory) leaves its supernode never final: every thread ends, and
                // the failure is raised again once they have.
                {
                    const std::lock_guard lock(m_Mutex);
                    if (!m_Failure)
                        m_Failure = std::current_exception();
                    --m_nRunning;
                }
                m_Shared.stopped.store(true);
                m_Wake.notify_all();
                return;
            }
            bool waited = false;
            {
                const std::lock_guard lock(m_Mutex);
                waited = --m_nRunning == 0 && m_bAlone;
            }
            if (waited)
                m_Wake.notify_all();
        }
    }

    // Supernode s is final (or left out): its parent may be ready.
    void final(Index s, bool done)
    {
        if (done)
            m_Shared.add_done(m_Plan.cost[static_cast<std::size_t>(s)]);
        const Index p = m_Parent[static_cast<std::size_t>(s)];
        bool ready = false;
        {
            const std::lock_guard lock(m_Mutex);
            const int map = m_Place[static_cast<std::size_t>(s)];
            if (map >= 0)
                m_FreeMaps.push_back(map);
            --m_nLeft;
            ready = p >= 0 && --m_Waiting[static_cast<std::size_t>(p)] == 0;
            if (m_nLeft == 0)
                m_Wake.notify_all();
        }
        if (ready)
            start(p);
    }

    // All children of s are final: its updates become tasks.
    void start(Index s)
    {
        if (m_Shared.progress && m_Shared.progress->stop.load(std::memory_order_relaxed))
            m_Shared.stopped.store(true);
        // Past a column found not positive nothing counts: only an earlier one could still be reported.
        if (ended() || m_Plan.L.super[s] > m_Shared.failed.load()) {
            final(s, false);
            return;
        }
        std::vector<Index>& edges = m_Edges[static_cast<std::size_t>(s)];
        edges = update_parts(m_Plan, s);
        int map = -1;
        {
            const std::lock_guard lock(m_Mutex);
            if (m_FreeMaps.empty()) {
                m_PlaceMaps.emplace_back();
                map = static_cast<int>(m_PlaceMaps.size()) - 1;
            } else {
                map = m_FreeMaps.back();
                m_FreeMaps.pop_back();
            }
            m_Place[static_cast<std::size_t>(s)] = map;
        }
        // The map is this supernode's alone until it is final.
        std::vector<Place>* place = nullptr;
        {
            const std::lock_guard lock(m_Mutex);
            place = &m_PlaceMaps[static_cast<std::size_t>(map)];
        }
        place_rows(m_Plan, s, *place);
        const int parts = static_cast<int>(edges.size()) - 1;
        {
            const std::lock_guard lock(m_Mutex);
            m_Left[static_cast<std::size_t>(s)] = parts;
            for (int part = 0; part < parts; ++part)
                m_Ready.push_back({Kind::Update, s, part});
        }
        if (parts > 1)
            m_Wake.notify_all();
        else
            m_Wake.notify_one();
    }

    // True for the thread that ended the last task of s's current step.
    bool last_of_step(Index s)
    {
        const std::lock_guard lock(m_Mutex);
        return --m_Left[static_cast<std::size_t>(s)] == 0;
    }

    void update(Index s, int part)
    {
        const std::vector<Index>& edges = m_Edges[static_cast<std::size_t>(s)];
        const Place* place = nullptr;
        {
            const std::lock_guard lock(m_Mutex);
            place = m_PlaceMaps[static_cast<std::size_t>(m_Place[static_cast<std::size_t>(s)])].data();
        }
        if (!ended())
            update_columns(m_Plan, s, m_x, m_Blas, place, edges[static_cast<std::size_t>(part)],
                           edges[static_cast<std::size_t>(part) + 1]);
        if (last_of_step(s))
            diagonal(s);
    }

    // The updates of s are done: its diagonal block, then its rows below by blocks.
    void diagonal(Index s)
    {
        if (ended()) {
            final(s, false);
            return;
        }
        int info = 0;
        if (m_nThreads > 1 && tiled(m_Plan, s))
            info = tiles(s);
        // A block on the BLAS's threads waits until no other task runs, and none starts until it is done.
        const bool alone = threaded_diagonal(m_Plan, s, m_Blas, m_nThreads);
        if (alone) {
            std::unique_lock lock(m_Mutex);
            --m_nRunning; // not running while it waits its turn
            m_Wake.wait(lock, [&] { return !m_bAlone; });
            m_bAlone = true;
            m_Wake.wait(lock, [&] { return m_nRunning == 0; });
            ++m_nRunning;
        }
        if (!tiled(m_Plan, s) || m_nThreads <= 1) {
            try {
                info = tiled(m_Plan, s) ? factor_tiled(m_Plan, s, m_x, m_Blas, 1)
                                        : factor_diagonal(m_Plan, s, m_x, m_Blas, m_nThreads);
            } catch (...) {
                if (alone) {
                    const std::lock_guard lock(m_Mutex);
                    m_bAlone = false;
                }
                throw;
            }
        }
        if (alone) {
            {
                const std::lock_guard lock(m_Mutex);
                m_bAlone = false;
            }
            m_Wake.notify_all();
        }
        if (info) {
            m_Shared.lower_failed(m_Plan.L.super[s] + info - 1);
            final(s, false);
            return;
        }
        const std::vector<int> blocks = tiled(m_Plan, s) ? std::vector<int>{0} : divide_blocks(m_Plan, s, m_nThreads);
        if (blocks.size() <= 2) {
            if (blocks.size() == 2)
                divide_rows(m_Plan, s, m_x, m_Blas, 0, blocks[1]);
            final(s, true);
            return;
        }
        std::vector<Index>& edges = m_Edges[static_cast<std::size_t>(s)];
        edges.assign(blocks.begin(), blocks.end());
        const int parts = static_cast<int>(blocks.size()) - 1;
        {
            const std::lock_guard lock(m_Mutex);
            m_Left[static_cast<std::size_t>(s)] = parts;
            for (int part = 0; part < parts; ++part)
                m_Ready.push_front({Kind::Divide, s, part});
        }
        m_Wake.notify_all();
    }

    // Supernode s in tiles: no other task starts meanwhile, and each thread that ends its task joins them.
    int tiles(Index s)
    {
        kyTiles tiles(m_Plan, s, m_x, m_Blas);
        {
            std::unique_lock lock(m_Mutex);
            --m_nRunning; // not running while it waits its turn
            m_Wake.wait(lock, [&] { return !m_bAlone; });
            ++m_nRunning;
            m_bAlone = true;
            m_pTiles = &tiles;
        }
        m_Wake.notify_all();
        tiles.work();
        {
            std::unique_lock lock(m_Mutex);
            m_pTiles = nullptr;
            m_Wake.wait(lock, [&] { return m_nJoined == 0; });
            m_bAlone = false;
        }
        m_Wake.notify_all();
        return tiles.result();
    }

    void divide(Index s, int part)
    {
        const std::vector<Index>& edges = m_Edges[static_cast<std::size_t>(s)];
        const Index first = edges[static_cast<std::size_t>(part)], last = edges[static_cast<std::size_t>(part) + 1];
        if (last > first && !ended())
            divide_rows(m_Plan, s, m_x, m_Blas, static_cast<int>(first), static_cast<int>(last - first));
        if (last_of_step(s))
            final(s, !ended());
    }
};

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

    kyShared shared;
    shared.progress = progress;
    for (const double c : plan.cost)
        shared.total += c;
    const kyTreeShape shape(plan, plan.cost, threads);
    const std::vector<Index>& parent = shape.parent;
    const std::vector<Index>& firstBelow = shape.firstBelow;
    const std::vector<std::vector<Index>>& children = shape.children;
    const std::vector<char>& top = shape.top;
    const std::vector<Index>& pieces = shape.pieces;

    if (blas.set_threads)
        blas.set_threads(1);
    if (threads > 1 && SparseMethod().treeTasks) {
        kyTreeSchedule(plan, x, blas, threads, shared, parent, firstBelow, children, top, pieces).run();
    } else {
        kyBlasSplit::RunBlocks(threads, static_cast<int>(pieces.size()), [&](int i) {
            const Index r = pieces[static_cast<std::size_t>(i)];
            factor_range(plan, firstBelow[static_cast<std::size_t>(r)], r, x, blas, 1, shared);
        });
        for (Index s = 0; s < ns; ++s)
            if (top[static_cast<std::size_t>(s)] && !factor_range(plan, s, s, x, blas, threads, shared))
                break;
    }
    if (blas.set_threads)
        blas.set_threads(threads);

    kyTreeResult result;
    result.stopped = shared.stopped.load();
    const Index failed = shared.failed.load();
    if (!result.stopped && failed != std::numeric_limits<Index>::max())
        result.failed = failed;
    return result;
}

namespace {

// Terms of each supernode: what a solution reads of it.
std::vector<double> terms_of(const kyPlan& plan)
{
    std::vector<double> terms(static_cast<std::size_t>(plan.L.supernodes));
    for (Index s = 0; s < plan.L.supernodes; ++s)
        terms[static_cast<std::size_t>(s)] =
            static_cast<double>(plan.columns(s)) * static_cast<double>(plan.rowCount(s));
    return terms;
}

thread_local std::vector<double> t_Gathered;

// Rows a product's blocks start on in the solutions: the shared calls' multiple.
constexpr Index kRowBlock = 8;

// Groups of rows above the subtrees a thread at the least, so that no group is long beside the others.
constexpr double kGroupsPerThread = 4.0;

// Terms of a solution's vector one thread permutes at the least.
constexpr std::size_t kPermutedTerms = std::size_t{1} << 14;

// Between a solving thread's passes over the work: a thread that failed ends the others, and a pass that moved
// nothing gives the processor up after a while.
void after_pass(const std::atomic<bool>& abandoned, bool moved, int& idle)
{
    if (abandoned.load(std::memory_order_relaxed))
        throw std::runtime_error("a thread of the solution failed");
    if (moved)
        idle = 0;
    else if (++idle > 64)
        std::this_thread::yield();
}

} // namespace

// The solutions take the steps of the library's supernodal solution, the same calls on the same terms: up the
// tree each supernode divides its part of y by its diagonal block, then subtracts its rows below times that from
// y there; down the tree it first subtracts its rows below times y there, then divides. A subtree's rows are
// reached only from inside it, so the subtrees go up the tree at the same time, each keeping to itself what it
// gives the rows above it; those products are taken again afterwards, one supernode after another in the order
// of the supernodes, over the same rows from a row on a multiple of 8 (the products' blocks give the whole
// call's terms there, as the shared calls rely on).
struct kyTreeSolve::Plan {
    kySupernodal L;
    kyPlan plan;
    int threads;
    std::unique_ptr<kyTreeShape> shape;
    std::vector<Index> outside; // of each supernode in a subtree: its first row below outside the subtree
    // The up pass above the subtrees by groups of rows, each a range of one top supernode's rows: a group takes
    // the products of the supernodes below in the order of the supernodes, so that each row takes the terms of
    // one pass, a step as soon as its supernode is final (its subtree up, or its own rows divided). The group
    // that ends last divides its supernode. The groups are taken by whichever thread is free.
    struct Step {
        Index s;
        Index first, last; // the positions among the rows below of s that the group takes
    };
    struct Group {
        Index top;               // the supernode whose rows these are
        std::vector<Step> steps; // ascending
    };
    std::vector<Group> groups;
    std::vector<int> groupsOf; // of each supernode: the groups of its rows (top ones only)
    std::vector<int> pieceOf;  // of each supernode in a subtree: the index of its piece, else -1

    Plan(const kySupernodal& l, int t) : L(l), plan(L), threads(std::max(t, 1))
    {
        // Kept for every solution: the tree, not the updates of the factorisation.
        plan.build_tree();
        shape = std::make_unique<kyTreeShape>(plan, terms_of(plan), threads);
        std::vector<Index>().swap(plan.supernodeOf);
        outside.assign(static_cast<std::size_t>(L.supernodes), -1);
        for (const Index r : shape->pieces) {
            const Index end = L.super[r + 1];
            for (Index s = shape->firstBelow[static_cast<std::size_t>(r)]; s <= r; ++s) {
                const Index* rows = L.rows + L.pi[s];
                outside[static_cast<std::size_t>(s)] =
                    std::lower_bound(rows + plan.columns(s), rows + plan.rowCount(s), end) - rows;
            }
        }
        if (threads > 1)
            share_rows();
    }

    // The first of the rows below of s the up pass after the subtrees gives products to (below when none).
    Index first_outside(Index s) const
    {
        return shape->top[static_cast<std::size_t>(s)] ? 0 : outside[static_cast<std::size_t>(s)] - plan.columns(s);
    }

    // The rows of each top supernode in groups of about the same work, and their steps.
    void share_rows()
    {
        const Index ns = L.supernodes;
        std::vector<double> work(static_cast<std::size_t>(L.n), 0.0);
        double total = 0.0;
        for (Index s = 0; s < ns; ++s) {
            const Index* rows = L.rows + L.pi[s] + plan.columns(s);
            for (Index i = first_outside(s); i < plan.rowCount(s) - plan.columns(s); ++i) {
                work[static_cast<std::size_t>(rows[i])] += static_cast<double>(plan.columns(s));
                total += static_cast<double>(plan.columns(s));
            }
        }
        const double most = std::max(1.0, total / (kGroupsPerThread * threads));
        std::vector<Index> groupFirst; // of each group, ascending
        groupsOf.assign(static_cast<std::size_t>(ns), 0);
        for (Index t = 0; t < ns; ++t) {
            if (!shape->top[static_cast<std::size_t>(t)])
                continue;
            double sum = 0.0;
            for (Index r = L.super[t]; r < L.super[t + 1]; ++r) {
                if (r == L.super[t] || sum >= most) {
                    groups.push_back({t, {}});
                    groupFirst.push_back(r);
                    ++groupsOf[static_cast<std::size_t>(t)];
                    sum = 0.0;
                }
                sum += work[static_cast<std::size_t>(r)];
            }
        }
        for (Index s = 0; s < ns; ++s) {
            const Index below = plan.rowCount(s) - plan.columns(s);
            const Index* rows = L.rows + L.pi[s] + plan.columns(s);
            for (Index first = first_outside(s); first < below;) {
                const std::size_t g = static_cast<std::size_t>(
                    std::upper_bound(groupFirst.begin(), groupFirst.end(), rows[first]) - groupFirst.begin() - 1);
                const Index end = g + 1 < groupFirst.size() ? groupFirst[g + 1] : L.n;
                const Index last = std::lower_bound(rows + first, rows + below, end) - rows;
                groups[g].steps.push_back({s, first, last});
                first = last;
            }
        }
        pieceOf.assign(static_cast<std::size_t>(ns), -1);
        for (std::size_t j = 0; j < shape->pieces.size(); ++j) {
            const Index r = shape->pieces[j];
            for (Index s = shape->firstBelow[static_cast<std::size_t>(r)]; s <= r; ++s)
                pieceOf[static_cast<std::size_t>(s)] = static_cast<int>(j);
        }
    }

    // Up the tree at supernode s, the products of its rows below first..last-1 only, in blocks from a row on a
    // multiple of 8 that give those rows the terms of the whole call; the rows around them take zeros.
    void forward_share(Index s, Index first, Index last, const double* x, double* y, int count,
                       const kyTreeBlas& blas) const
    {
        for (int v = 0; v < count; ++v)
            forward_share_one(s, first, last, x, y + static_cast<std::size_t>(v) * static_cast<std::size_t>(L.n), blas);
    }

    void forward_share_one(Index s, Index first, Index last, const double* x, double* y, const kyTreeBlas& blas) const
    {
        const Index nscol = plan.columns(s), below = plan.rowCount(s) - nscol;
        const Index from = first / kRowBlock * kRowBlock;
        const Index to = std::min(below, (last + kRowBlock - 1) / kRowBlock * kRowBlock);
        const Index* rows = L.rows + L.pi[s] + nscol;
        std::vector<double>& e = t_Gathered;
        if (e.size() < static_cast<std::size_t>(to - from))
            e.resize(static_cast<std::size_t>(to - from));
        for (Index i = from; i < to; ++i)
            e[static_cast<std::size_t>(i - from)] = i >= first && i < last ? y[rows[i]] : 0.0;
        const int m = static_cast<int>(to - from), nc = static_cast<int>(nscol),
                  ld = static_cast<int>(plan.rowCount(s));
        const int one = 1;
        const double minusOne = -1.0, plusOne = 1.0;
        blas.gemv("N", &m, &nc, &minusOne, x + L.px[s] + nscol + from, &ld, y + L.super[s], &one, &plusOne, e.data(),
                  &one);
        for (Index i = first; i < last; ++i)
            y[rows[i]] = e[static_cast<std::size_t>(i - from)];
    }

    // Up the subtrees, then the groups, on the threads; a group's step waits for nothing but its supernode.
    void forward_shared(const double* x, double* y, int count, const kyTreeBlas& blas) const
    {
        const Index ns = L.supernodes;
        const std::size_t pieces = shape->pieces.size(), groupCount = groups.size();
        constexpr std::size_t kEnded = std::numeric_limits<std::size_t>::max();
        std::unique_ptr<std::atomic<char>[]> up(new std::atomic<char>[pieces + 1]());
        std::unique_ptr<std::atomic<char>[]> divided(new std::atomic<char>[static_cast<std::size_t>(ns)]());
        std::unique_ptr<std::atomic<int>[]> open(new std::atomic<int>[static_cast<std::size_t>(ns)]);
        for (Index t = 0; t < ns; ++t)
            open[static_cast<std::size_t>(t)].store(groupsOf[static_cast<std::size_t>(t)], std::memory_order_relaxed);
        // Of each group: its next step (kEnded once ended), and whether a thread holds it.
        std::unique_ptr<std::atomic<std::size_t>[]> next(new std::atomic<std::size_t>[groupCount + 1]());
        std::unique_ptr<std::atomic<char>[]> held(new std::atomic<char>[groupCount + 1]());
        std::atomic<std::size_t> nextPiece{0}, ended{0};
        std::atomic<bool> abandoned{false};
        auto ready = [&](const Step& step) {
            const int piece = pieceOf[static_cast<std::size_t>(step.s)];
            return piece >= 0 ? up[static_cast<std::size_t>(piece)].load(std::memory_order_acquire) != 0
                              : divided[static_cast<std::size_t>(step.s)].load(std::memory_order_acquire) != 0;
        };
        // Group g from its next step while its steps are ready; whether it moved.
        auto run = [&](std::size_t g) {
            const std::vector<Step>& steps = groups[g].steps;
            const std::size_t from = next[g].load(std::memory_order_relaxed);
            std::size_t i = from;
            for (; i < steps.size() && ready(steps[i]); ++i)
                forward_share(steps[i].s, steps[i].first, steps[i].last, x, y, count, blas);
            if (i < steps.size()) {
                next[g].store(i, std::memory_order_relaxed);
                return i != from;
            }
            next[g].store(kEnded, std::memory_order_relaxed);
            const Index t = groups[g].top;
            if (open[static_cast<std::size_t>(t)].fetch_sub(1, std::memory_order_acq_rel) == 1) {
                const int nc = static_cast<int>(plan.columns(t)), ld = static_cast<int>(plan.rowCount(t)), one = 1;
                for (int v = 0; v < count; ++v)
                    blas.trsv("L", "N", "N", &nc, x + L.px[t], &ld,
                              y + static_cast<std::size_t>(v) * static_cast<std::size_t>(L.n) + L.super[t], &one);
                divided[static_cast<std::size_t>(t)].store(1, std::memory_order_release);
            }
            ended.fetch_add(1, std::memory_order_acq_rel);
            return true;
        };
        RunTogether(threads, [&](int) {
            try {
                for (std::size_t j = nextPiece.fetch_add(1); j < pieces; j = nextPiece.fetch_add(1)) {
                    const Index r = shape->pieces[j];
                    for (Index s = shape->firstBelow[static_cast<std::size_t>(r)]; s <= r; ++s)
                        forward_inside(s, x, y, count, blas);
                    up[j].store(1, std::memory_order_release);
                }
                for (int idle = 0; ended.load(std::memory_order_acquire) < groupCount;) {
                    bool moved = false;
                    for (std::size_t g = 0; g < groupCount; ++g) {
                        if (held[g].load(std::memory_order_relaxed) || held[g].exchange(1, std::memory_order_acquire))
                            continue;
                        if (next[g].load(std::memory_order_relaxed) != kEnded)
                            moved = run(g) || moved;
                        held[g].store(0, std::memory_order_release);
                    }
                    after_pass(abandoned, moved, idle);
                }
            } catch (...) {
                abandoned.store(true);
                throw;
            }
        });
    }

    // Up the tree at supernode s: the products of its rows below from..to-1 (0 the first below), of which
    // keep..last-1 are written back.
    void forward(Index s, Index from, Index to, Index keep, Index last, const double* x, double* y, int count,
                 const kyTreeBlas& blas, bool divide, int share) const
    {
        for (int v = 0; v < count; ++v)
            forward_one(s, from, to, keep, last, x, y + static_cast<std::size_t>(v) * static_cast<std::size_t>(L.n),
                        blas, divide, share);
    }

    void forward_one(Index s, Index from, Index to, Index keep, Index last, const double* x, double* y,
                     const kyTreeBlas& blas, bool divide, int share) const
    {
        const Index nscol = plan.columns(s), nsrow = plan.rowCount(s);
        const Index* rows = L.rows + L.pi[s] + nscol;
        const int nc = static_cast<int>(nscol), ld = static_cast<int>(nsrow), one = 1;
        const double* Ls = x + L.px[s];
        if (divide)
            blas.trsv("L", "N", "N", &nc, Ls, &ld, y + L.super[s], &one);
        const Index below = to - from;
        if (below <= 0)
            return;
        std::vector<double>& e = t_Gathered;
        if (e.size() < static_cast<std::size_t>(below))
            e.resize(static_cast<std::size_t>(below));
        for (Index i = 0; i < below; ++i)
            e[static_cast<std::size_t>(i)] = y[rows[from + i]];
        const int m = static_cast<int>(below);
        const double minusOne = -1.0, plusOne = 1.0;
        const double* A = Ls + nscol + from;
        if (share < 2 || !kyBlasSplit::Gemv(blas.gemv, share, "N", &m, &nc, &minusOne, A, &ld, y + L.super[s], &one,
                                            &plusOne, e.data(), &one))
            blas.gemv("N", &m, &nc, &minusOne, A, &ld, y + L.super[s], &one, &plusOne, e.data(), &one);
        for (Index i = keep; i < last; ++i)
            y[rows[i]] = e[static_cast<std::size_t>(i - from)];
    }

    // Down the tree at supernode s.
    void backward(Index s, const double* x, double* y, int count, const kyTreeBlas& blas, int share) const
    {
        for (int v = 0; v < count; ++v)
            backward_one(s, x, y + static_cast<std::size_t>(v) * static_cast<std::size_t>(L.n), blas, share);
    }

    void backward_one(Index s, const double* x, double* y, const kyTreeBlas& blas, int share) const
    {
        const Index nscol = plan.columns(s), nsrow = plan.rowCount(s), below = nsrow - nscol;
        const int nc = static_cast<int>(nscol), ld = static_cast<int>(nsrow), one = 1;
        const double* Ls = x + L.px[s];
        if (below > 0) {
            std::vector<double>& e = t_Gathered;
            if (e.size() < static_cast<std::size_t>(below))
                e.resize(static_cast<std::size_t>(below));
            const Index* rows = L.rows + L.pi[s] + nscol;
            for (Index i = 0; i < below; ++i)
                e[static_cast<std::size_t>(i)] = y[rows[i]];
            const int m = static_cast<int>(below);
            const double minusOne = -1.0, plusOne = 1.0;
            if (share < 2 || !kyBlasSplit::Gemv(blas.gemv, share, "T", &m, &nc, &minusOne, Ls + nscol, &ld, e.data(),
                                                &one, &plusOne, y + L.super[s], &one))
                blas.gemv("T", &m, &nc, &minusOne, Ls + nscol, &ld, e.data(), &one, &plusOne, y + L.super[s], &one);
        }
        blas.trsv("L", "T", "N", &nc, Ls, &ld, y + L.super[s], &one);
    }

    // The pieces, each on one thread, heaviest first.
    template <typename F> void each_piece(F&& f) const
    {
        const std::vector<Index>& pieces = shape->pieces;
        if (pieces.empty())
            return;
        std::atomic<std::size_t> next{0};
        RunTogether(std::min<int>(threads, static_cast<int>(pieces.size())), [&](int) {
            for (std::size_t i = next.fetch_add(1); i < pieces.size(); i = next.fetch_add(1))
                f(pieces[i]);
        });
    }

    // Up a subtree at supernode s: its rows inside the subtree only.
    void forward_inside(Index s, const double* x, double* y, int count, const kyTreeBlas& blas) const
    {
        const Index below = plan.rowCount(s) - plan.columns(s);
        const Index inside = outside[static_cast<std::size_t>(s)] - plan.columns(s);
        const Index to = std::min(below, (inside + kRowBlock - 1) / kRowBlock * kRowBlock);
        forward(s, 0, to, 0, inside, x, y, count, blas, true, 1);
    }

    void solve(const double* x, double* y, int count, const kyTreeBlas& blas) const
    {
        const Index ns = L.supernodes;
        // Up: the subtrees keep their rows above to themselves, then every supernode in order either takes its
        // step (the top) or gives those rows their products again.
        if (threads > 1 && SparseMethod().shareRowsUp) {
            forward_shared(x, y, count, blas);
        } else {
            each_piece([&](Index r) {
                for (Index s = shape->firstBelow[static_cast<std::size_t>(r)]; s <= r; ++s)
                    forward_inside(s, x, y, count, blas);
            });
            for (Index s = 0; s < ns; ++s) {
                const Index below = plan.rowCount(s) - plan.columns(s);
                if (shape->top[static_cast<std::size_t>(s)]) {
                    forward(s, 0, below, 0, below, x, y, count, blas, true, threads);
                    continue;
                }
                const Index inside = outside[static_cast<std::size_t>(s)] - plan.columns(s);
                if (inside < below)
                    forward(s, inside / kRowBlock * kRowBlock, below, inside, below, x, y, count, blas, false, 1);
            }
        }
        if (threads > 1 && SparseMethod().shareRowsUp) {
            backward_shared(x, y, count, blas);
            return;
        }
        for (Index s = ns - 1; s >= 0; --s)
            if (shape->top[static_cast<std::size_t>(s)])
                backward(s, x, y, count, blas, threads);
        each_piece([&](Index r) {
            for (Index s = r; s >= shape->firstBelow[static_cast<std::size_t>(r)]; --s)
                backward(s, x, y, count, blas, 1);
        });
    }

    // Down the tree on the threads: a top supernode or a subtree reads only the rows of the supernodes above it,
    // so it goes down as soon as its parent has; the few supernodes near the root share their products among
    // the threads that have nothing else yet.
    void backward_shared(const double* x, double* y, int count, const kyTreeBlas& blas) const
    {
        const Index ns = L.supernodes;
        std::vector<Index> tasks; // top supernodes from the root down, then the subtrees by their roots
        for (Index s = ns - 1; s >= 0; --s)
            if (shape->top[static_cast<std::size_t>(s)])
                tasks.push_back(s);
        const std::size_t tops = tasks.size();
        tasks.insert(tasks.end(), shape->pieces.begin(), shape->pieces.end());
        // Of each top supernode: how many threads share its products, halved at each step down from the root.
        std::vector<int> share(static_cast<std::size_t>(ns), 1);
        for (std::size_t i = 0; i < tops; ++i) {
            const Index t = tasks[i], p = shape->parent[static_cast<std::size_t>(t)];
            share[static_cast<std::size_t>(t)] = p < 0 ? threads : std::max(1, share[static_cast<std::size_t>(p)] / 2);
        }
        std::unique_ptr<std::atomic<char>[]> down(new std::atomic<char>[static_cast<std::size_t>(ns)]());
        std::unique_ptr<std::atomic<char>[]> taken(new std::atomic<char>[tasks.size() + 1]());
        std::atomic<std::size_t> ended{0};
        std::atomic<bool> abandoned{false};
        RunTogether(threads, [&](int) {
            try {
                for (int idle = 0; ended.load(std::memory_order_acquire) < tasks.size();) {
                    bool moved = false;
                    for (std::size_t i = 0; i < tasks.size(); ++i) {
                        const Index r = tasks[i], p = shape->parent[static_cast<std::size_t>(r)];
                        if (taken[i].load(std::memory_order_relaxed) ||
                            (p >= 0 && !down[static_cast<std::size_t>(p)].load(std::memory_order_acquire)) ||
                            taken[i].exchange(1, std::memory_order_acquire))
                            continue;
                        if (i < tops) {
                            backward(r, x, y, count, blas, share[static_cast<std::size_t>(r)]);
                        } else {
                            for (Index s = r; s >= shape->firstBelow[static_cast<std::size_t>(r)]; --s)
                                backward(s, x, y, count, blas, 1);
                        }
                        down[static_cast<std::size_t>(r)].store(1, std::memory_order_release);
                        ended.fetch_add(1, std::memory_order_acq_rel);
                        moved = true;
                    }
                    after_pass(abandoned, moved, idle);
                }
            } catch (...) {
                abandoned.store(true);
                throw;
            }
        });
    }
};
kyTreeSolve::kyTreeSolve(const kySupernodal& L, int threads) : m_pPlan(std::make_unique<Plan>(L, threads)) {}

kyTreeSolve::~kyTreeSolve() = default;

void kyTreeSolve::solve(const double* x, double* b, int count, const kyTreeBlas& blas) const
{
    const kySupernodal& L = m_pPlan->L;
    const std::size_t n = static_cast<std::size_t>(L.n), all = n * static_cast<std::size_t>(count);
    const std::unique_ptr<double[]> y(new double[all]);
    // Into the factor's numbering and back, in ranges on the threads.
    const int parts = static_cast<int>(
        std::clamp<std::size_t>(all / kPermutedTerms, 1, 4 * static_cast<std::size_t>(m_pPlan->threads)));
    auto each = [&](auto&& f) {
        kyBlasSplit::RunBlocks(m_pPlan->threads, parts, [&](int part) {
            for (std::size_t j = all * static_cast<std::size_t>(part) / static_cast<std::size_t>(parts);
                 j < all * static_cast<std::size_t>(part + 1) / static_cast<std::size_t>(parts); ++j) {
                const std::size_t k = j % n, first = j - k;
                f(j, first + (L.perm ? static_cast<std::size_t>(L.perm[k]) : k));
            }
        });
    };
    each([&](std::size_t k, std::size_t i) { y[k] = b[i]; });
    m_pPlan->solve(x, y.get(), count, blas);
    each([&](std::size_t k, std::size_t i) { b[i] = y[k]; });
}
