#include "fem/system/kySparseSystem.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "fem/system/kyBlasSplit.h"
#include "fem/system/kyRunControl.h"
#include "fem/system/kySolutionData.h"
#include "fem/system/kySolverThreads.h"
#include "tools/kvsHost.h"
#include "tools/kvsParallel.h"
#include "tools/kvsText.h"
#include "tools/kyException.h"

namespace {

using double128 = kvsDouble128NS::double128;

const char* const kDofNames[6] = {"X", "Y", "Z", "OX", "OY", "OZ"};

// Digits a pivot may lose against its diagonal before it counts as zero: the 64-bit skyline stops there too.
constexpr int kZeroPivotDigits = 13;

// Every location vector of the run, one table per element kind.
std::vector<const kyIntTable*> location_tables(const kySolutionData& d)
{
    return {&d.memberLM, &d.linkLM, &d.constraintLM, &d.coupledSpringLM, &d.shell4LM, &d.brickLM};
}

template <typename F> void for_each_element(const kySolutionData& d, F f)
{
    for (const kyIntTable* t : location_tables(d)) {
        if (t->empty() || t->columns() <= 0)
            continue;
        const int* lv = t->data();
        for (int e = 0; e < t->rows(); ++e, lv += t->columns())
            f(lv, t->columns());
    }
}

// Columns of the pattern one thread builds at the least.
constexpr int kPatternColumns = 2000;

// The lower triangle's pattern: every pair of equations that share an element, and every diagonal. Each column
// is gathered from the elements of its equation, by the solver's threads a range of columns each.
void build_pattern(kyLowerCsc& A, const kySolutionData& d, int n)
{
    A.clear();
    A.n = n;
    struct Element {
        const int* lv;
        int size;
    };
    std::vector<Element> elements;
    for_each_element(d, [&elements](const int* lv, int size) { elements.push_back({lv, size}); });
    // The elements of each equation: those of equation j (0-based) at holders[first[j]..first[j + 1]).
    std::vector<std::int64_t> first(static_cast<std::size_t>(n) + 1, 0);
    for (const Element& e : elements)
        for (int i = 0; i < e.size; ++i)
            if (e.lv[i] > 0)
                ++first[static_cast<std::size_t>(e.lv[i])];
    for (int j = 0; j < n; ++j)
        first[static_cast<std::size_t>(j) + 1] += first[static_cast<std::size_t>(j)];
    std::vector<int> holders(static_cast<std::size_t>(first[static_cast<std::size_t>(n)]));
    {
        std::vector<std::int64_t> next(first.begin(), first.end() - 1);
        for (std::size_t k = 0; k < elements.size(); ++k)
            for (int i = 0; i < elements[k].size; ++i)
                if (elements[k].lv[i] > 0)
                    holders[static_cast<std::size_t>(next[static_cast<std::size_t>(elements[k].lv[i] - 1)]++)] =
                        static_cast<int>(k);
    }
    const int threads = std::max(SolverThreads(), 1);
    const int parts = std::max(1, std::min(threads, n / kPatternColumns));
    auto column_range = [n, parts](int part) {
        return std::pair<int, int>(static_cast<int>(static_cast<long long>(n) * part / parts),
                                   static_cast<int>(static_cast<long long>(n) * (part + 1) / parts));
    };
    // Each column's rows: its own, then those above it of every element of its equation, once each. Counted
    // first, then written in place and sorted.
    auto each_row = [&](int j, std::vector<int>& seen, auto&& take) {
        take(j);
        for (std::int64_t h = first[static_cast<std::size_t>(j)]; h < first[static_cast<std::size_t>(j) + 1]; ++h) {
            const Element& e = elements[static_cast<std::size_t>(holders[static_cast<std::size_t>(h)])];
            for (int i = 0; i < e.size; ++i) {
                const int r = e.lv[i] - 1;
                if (r > j && seen[static_cast<std::size_t>(r)] != j) {
                    seen[static_cast<std::size_t>(r)] = j;
                    take(r);
                }
            }
        }
    };
    A.columnPointers.assign(static_cast<std::size_t>(n) + 1, 0);
    kyBlasSplit::RunBlocks(threads, parts, [&](int part) {
        const auto [from, to] = column_range(part);
        std::vector<int> seen(static_cast<std::size_t>(n), -1); // the last column that took each row
        for (int j = from; j < to; ++j)
            each_row(j, seen, [&](int) { ++A.columnPointers[static_cast<std::size_t>(j) + 1]; });
    });
    for (int j = 0; j < n; ++j)
        A.columnPointers[static_cast<std::size_t>(j) + 1] += A.columnPointers[static_cast<std::size_t>(j)];
    // Every row and value is first written by the thread of its column.
    const auto terms = static_cast<std::size_t>(A.columnPointers[static_cast<std::size_t>(n)]);
    A.rowIndices.resize(terms);
    A.values.resize(terms);
    kyBlasSplit::RunBlocks(threads, parts, [&](int part) {
        const auto [from, to] = column_range(part);
        std::vector<int> seen(static_cast<std::size_t>(n), -1);
        for (int j = from; j < to; ++j) {
            const auto begin = A.rowIndices.begin() + A.columnPointers[static_cast<std::size_t>(j)];
            auto at = begin;
            each_row(j, seen, [&](int r) { *at++ = r; });
            std::sort(begin + 1, at); // the diagonal is the smallest row of its column
        }
        std::fill(A.values.begin() + A.columnPointers[static_cast<std::size_t>(from)],
                  A.values.begin() + A.columnPointers[static_cast<std::size_t>(to)], 0.0);
    });
}

// Equations whose lost digits one thread measures at the least.
constexpr std::size_t kPivotRows = std::size_t{1} << 15;

// Terms one thread zeroes at the least.
constexpr std::size_t kZeroTerms = std::size_t{1} << 18;

// Rows of the residual one thread takes at the least.
constexpr std::size_t kResidualRows = 1000;

// Terms of a solution's vectors one thread converts or adds at the least.
constexpr std::size_t kVectorTerms = std::size_t{1} << 14;

// The most a pass over the factor for several load vectors holds of them (their solutions and corrections).
constexpr std::size_t kTogetherBytes = std::size_t{128} << 20;

// y(first..last-1) -= (A x)(first..last-1), A symmetric and stored by its lower triangle's columns. Each term of
// y is reduced in the order a single pass over all columns gives it (the columns before it, then its own), so
// rows shared among threads give the same bits as one pass.
// `lastRow` holds the last row of each column: the columns before the range that reach none of its rows are passed
// over without a search.
void residual_rows(const kyLowerCsc& A, const std::int64_t* lastRow, const double* x, long double* y, std::size_t first,
                   std::size_t last)
{
    for (std::size_t j = 0; j < last; ++j) {
        if (j < first && lastRow[j] < static_cast<std::int64_t>(first))
            continue;
        const long double xj = x[j];
        std::int64_t p = A.columnPointers[j];
        const std::int64_t end = A.columnPointers[j + 1];
        if (j < first) {
            // Only the rows of this range: the column's rows ascend.
            const auto begin = A.rowIndices.begin();
            p = std::lower_bound(begin + p, begin + end, static_cast<std::int64_t>(first)) - begin;
            for (; p < end; ++p) {
                const std::size_t i = static_cast<std::size_t>(A.rowIndices[static_cast<std::size_t>(p)]);
                if (i >= last)
                    break;
                y[i] -= static_cast<long double>(A.values[static_cast<std::size_t>(p)]) * xj;
            }
            continue;
        }
        for (; p < end; ++p) {
            const std::size_t i = static_cast<std::size_t>(A.rowIndices[static_cast<std::size_t>(p)]);
            const long double a = A.values[static_cast<std::size_t>(p)];
            if (i < last)
                y[i] -= a * xj;
            if (i != j)
                y[j] -= a * static_cast<long double>(x[i]);
        }
    }
}

// The first equation of every node that has one, in order, then n: equations are numbered node by node, so each
// node's are consecutive. Equations beyond the nodes' stand alone. Empty when the table does not number them so.
std::vector<std::int64_t> node_groups(const kySystemSource& model, int n)
{
    std::vector<std::int64_t> starts;
    const kyIntTable& table = *model.equationNumbers;
    if (table.empty() || table.rows() != 6)
        return starts;
    int next = 1;
    for (int j = table.low(); j < table.low() + table.columns(); ++j) {
        int count = 0;
        for (int k = 1; k <= 6; ++k) {
            const int e = table[k][j];
            if (e == 0)
                continue;
            if (e != next + count)
                return {};
            ++count;
        }
        if (count > 0)
            starts.push_back(next - 1);
        next += count;
    }
    if (next - 1 > n)
        return {};
    for (int e = next; e <= n; ++e)
        starts.push_back(e - 1);
    starts.push_back(n);
    return starts;
}

int largest_equation(const kySolutionData& d)
{
    int n = 0;
    for_each_element(d, [&n](const int* lv, int size) {
        for (int i = 0; i < size; ++i)
            n = std::max(n, lv[i]);
    });
    return n;
}

// The graph of the column groups straight from the elements, before the pattern: group g meets every later group
// that shares an element with it, which is what the pattern's columns of g hold. Each element's groups are found
// once, then each group gathers those of its elements, by the solver's threads a range each; every large array is
// first written by the threads that fill it.
kyGroupGraph group_graph(const kySolutionData& d, const std::vector<std::int64_t>& starts, int n)
{
    const std::size_t groups = starts.size() - 1;
    const int threads = std::max(SolverThreads(), 1);
    auto parts_of = [threads](std::size_t count) {
        return static_cast<int>(std::clamp<std::size_t>(count / kPatternColumns, 1, static_cast<std::size_t>(threads)));
    };
    std::vector<int, kyUnwrittenAllocator<int>> groupOf(static_cast<std::size_t>(n));
    const int groupParts = parts_of(groups);
    kyBlasSplit::RunBlocks(threads, groupParts, [&](int part) {
        for (std::size_t g = groups * part / groupParts; g < groups * (part + 1) / groupParts; ++g)
            std::fill(groupOf.begin() + starts[g], groupOf.begin() + starts[g + 1], static_cast<int>(g));
    });
    struct Element {
        const int* lv;
        int size;
    };
    std::vector<Element> elements;
    for_each_element(d, [&elements](const int* lv, int size) { elements.push_back({lv, size}); });

    // Each element's own groups, ascending, in the list of its range of elements: a node's equations are
    // consecutive, so runs of one group are passed over first.
    const int elementParts = parts_of(elements.size());
    std::vector<std::vector<int>> partGroups(static_cast<std::size_t>(elementParts));
    std::vector<int> count(elements.size());
    kyBlasSplit::RunBlocks(threads, elementParts, [&](int part) {
        std::vector<int>& mine = partGroups[static_cast<std::size_t>(part)];
        const std::size_t from = elements.size() * part / elementParts,
                          to = elements.size() * (part + 1) / elementParts;
        mine.reserve((to - from) * 4);
        for (std::size_t e = from; e < to; ++e) {
            const std::size_t begin = mine.size();
            for (int i = 0; i < elements[e].size; ++i) {
                const int q = elements[e].lv[i];
                if (q <= 0)
                    continue;
                const int g = groupOf[static_cast<std::size_t>(q - 1)];
                if (mine.size() > begin && mine.back() == g)
                    continue;
                auto at = std::lower_bound(mine.begin() + static_cast<std::ptrdiff_t>(begin), mine.end(), g);
                if (at == mine.end() || *at != g)
                    mine.insert(at, g);
            }
            count[e] = static_cast<int>(mine.size() - begin);
        }
    });
    // The elements of each group: those of group g at holders[first[g] .. first[g + 1]).
    std::vector<std::int64_t> first(groups + 1, 0);
    for (const std::vector<int>& mine : partGroups)
        for (const int g : mine)
            ++first[static_cast<std::size_t>(g) + 1];
    for (std::size_t g = 0; g < groups; ++g)
        first[g + 1] += first[g];
    // Where each element's groups start in `all`, the part lists one after another.
    std::vector<std::int64_t> at(elements.size() + 1, 0);
    for (std::size_t e = 0; e < elements.size(); ++e)
        at[e + 1] = at[e] + count[e];
    std::vector<int> all;
    all.reserve(static_cast<std::size_t>(at.back()));
    for (const std::vector<int>& mine : partGroups)
        all.insert(all.end(), mine.begin(), mine.end());
    std::vector<int> holders(static_cast<std::size_t>(first.back()));
    {
        std::vector<std::int64_t> next(first.begin(), first.end() - 1);
        for (std::size_t e = 0; e < elements.size(); ++e)
            for (std::int64_t k = at[e]; k < at[e + 1]; ++k)
                holders[static_cast<std::size_t>(next[static_cast<std::size_t>(all[static_cast<std::size_t>(k)])]++)] =
                    static_cast<int>(e);
    }

    // Each group's row list: itself, then the later groups of its elements once each. Counted first, then
    // written in place and sorted.
    kyGroupGraph graph;
    graph.columnPointers.assign(groups + 1, 0);
    auto each_row = [&](std::size_t g, std::vector<int>& seen, auto&& take) {
        take(static_cast<std::int64_t>(g));
        for (std::int64_t h = first[g]; h < first[g + 1]; ++h) {
            const auto e = static_cast<std::size_t>(holders[static_cast<std::size_t>(h)]);
            for (std::int64_t k = at[e]; k < at[e + 1]; ++k) {
                const int other = all[static_cast<std::size_t>(k)];
                if (other > static_cast<int>(g) && seen[static_cast<std::size_t>(other)] != static_cast<int>(g)) {
                    seen[static_cast<std::size_t>(other)] = static_cast<int>(g);
                    take(other);
                }
            }
        }
    };
    kyBlasSplit::RunBlocks(threads, groupParts, [&](int part) {
        std::vector<int> seen(groups, -1); // the last group that took each
        for (std::size_t g = groups * part / groupParts; g < groups * (part + 1) / groupParts; ++g)
            each_row(g, seen, [&](std::int64_t) { ++graph.columnPointers[g + 1]; });
    });
    for (std::size_t g = 0; g < groups; ++g)
        graph.columnPointers[g + 1] += graph.columnPointers[g];
    graph.rowIndices.resize(static_cast<std::size_t>(graph.columnPointers.back()));
    kyBlasSplit::RunBlocks(threads, groupParts, [&](int part) {
        std::vector<int> seen(groups, -1);
        for (std::size_t g = groups * part / groupParts; g < groups * (part + 1) / groupParts; ++g) {
            const auto begin = graph.rowIndices.begin() + graph.columnPointers[g];
            auto put = begin;
            each_row(g, seen, [&](std::int64_t r) { *put++ = r; });
            std::sort(begin + 1, put);
        }
    });
    graph.groupStarts = starts;
    return graph;
}

} // namespace

kySparseSystem::kySparseSystem(const kySystemSource& model, kySolutionData& data, bool orderBeside) : m_Data(data)
{
    m_nEquations = std::max(*model.equations, largest_equation(data));
    std::vector<std::int64_t> groups = node_groups(model, m_nEquations);
    if (orderBeside && SolverThreads() >= 2 && SparseMethod().groupOrdering && groups.size() >= 2)
        start_ordering(groups);
    build_pattern(m_Data.sparseMatrix, data, m_nEquations);
    m_Data.sparseMatrix.groupStarts = std::move(groups);
}

kySparseSystem::~kySparseSystem() = default;

void kySparseSystem::start_ordering(const std::vector<std::int64_t>& groups)
{
    try {
        m_pSolver = MakeSparseSolver();
        m_pOrdering = std::make_unique<kyBesideTask>([this, graph = group_graph(m_Data, groups, m_nEquations)] {
            UseSolverThreadsOnThisThread();
            try {
                const int ordered = m_pSolver->analyse_groups(graph);
                m_bOrdered = ordered >= 0;
                m_bOrderedOk = ordered == 1;
            } catch (...) {
                m_bOrdered = true;
                m_bOrderedOk = false;
                m_OrderFailure = std::current_exception();
            }
        });
    } catch (...) {
        // The factorization orders, or says why it cannot, where it always has.
        m_pOrdering.reset();
    }
}

void kySparseSystem::await_ordering(kyRunControl* model)
{
    if (!m_pOrdering)
        return;
    std::exception_ptr aborted;
    auto look = [&] {
        if (model && !aborted) {
            try {
                model->peek_msg();
            } catch (...) {
                aborted = std::current_exception();
            }
        }
    };
    // Once before the wait: an Escape pressed during the assembly is not lost when the ordering has already ended.
    look();
    while (!m_pOrdering->WaitFor(std::chrono::milliseconds(20)))
        look();
    m_pOrdering.reset();
    if (aborted) {
        Release();
        std::rethrow_exception(aborted);
    }
}

void kySparseSystem::UseOutOfCore(const std::filesystem::path& cacheFolder, int maxCoreMB)
{
    m_pOrdering.reset();
    m_pSolver = MakeOutOfCoreSolver(cacheFolder, maxCoreMB);
    m_bAnalysed = false;
    m_bOrdered = false;
    m_OrderFailure = nullptr;
}

const kyLowerCsc& kySparseSystem::Matrix() const
{
    return m_Data.sparseMatrix;
}

std::int64_t kySparseSystem::Terms() const
{
    return static_cast<std::int64_t>(Matrix().values.size());
}

void kySparseSystem::Zero()
{
    auto& values = m_Data.sparseMatrix.values;
    const int threads = std::max(SolverThreads(), 1);
    const int parts = static_cast<int>(std::clamp<std::size_t>(values.size() / kZeroTerms, 1, threads));
    kyBlasSplit::RunBlocks(threads, parts, [&](int part) {
        std::fill(values.begin() + static_cast<std::ptrdiff_t>(values.size() * part / parts),
                  values.begin() + static_cast<std::ptrdiff_t>(values.size() * (part + 1) / parts), 0.0);
    });
}

std::size_t kySparseSystem::position(int r, int c) const
{
    const kyLowerCsc& A = Matrix();
    const auto first = A.rowIndices.begin() + A.columnPointers[static_cast<std::size_t>(r) - 1];
    const auto last = A.rowIndices.begin() + A.columnPointers[static_cast<std::size_t>(r)];
    const auto at = std::lower_bound(first, last, static_cast<std::int64_t>(c - 1));
    if (at == last || *at != c - 1)
        throw std::logic_error("stiffness term outside the sparse pattern");
    return static_cast<std::size_t>(at - A.rowIndices.begin());
}

template <typename S> void kySparseSystem::add(const int* lv, const S* ke, int count, int rowFrom, int rowTo)
{
    auto& values = m_Data.sparseMatrix.values;
    // The element's equations in ascending order, each with its place in the element: a column of the pattern
    // then takes its rows in one walk instead of a search each. Every term of an element lands on a place of
    // its own, so the order of the adds within an element leaves the sums as they were.
    constexpr int kMost = 64;
    std::pair<int, int> eq[kMost];
    int used = 0;
    bool repeated = count > kMost;
    for (int i = 1; i <= count && !repeated; ++i)
        if (lv[i] > 0 && lv[i] <= m_nEquations)
            eq[used++] = {lv[i], i - 1};
    if (!repeated) {
        std::sort(eq, eq + used);
        for (int k = 1; k < used; ++k)
            repeated = repeated || eq[k].first == eq[k - 1].first;
    }
    if (repeated) {
        // Two places on one equation add twice into one term: in the order of the element, as always.
        for (int i = 1; i <= count; ++i) {
            const int c = lv[i];
            if (c <= 0 || c > m_nEquations || c < rowFrom)
                continue;
            for (int j = 1; j <= count; ++j) {
                const int r = lv[j];
                if (r <= 0 || r > c || r < rowFrom || r >= rowTo)
                    continue;
                values[position(r, c)] += static_cast<double>(ke[(j - 1) * count + (i - 1)]);
            }
        }
        return;
    }
    const kyLowerCsc& A = Matrix();
    for (int a = 0; a < used; ++a) {
        const int r = eq[a].first;
        if (r < rowFrom || r >= rowTo)
            continue;
        const S* row = ke + static_cast<std::ptrdiff_t>(eq[a].second) * count;
        std::int64_t p = A.columnPointers[static_cast<std::size_t>(r) - 1];
        const std::int64_t end = A.columnPointers[static_cast<std::size_t>(r)];
        for (int b = a; b < used; ++b) {
            const std::int64_t want = eq[b].first - 1;
            while (p < end && A.rowIndices[static_cast<std::size_t>(p)] < want)
                ++p;
            if (p == end || A.rowIndices[static_cast<std::size_t>(p)] != want)
                throw std::logic_error("stiffness term outside the sparse pattern");
            values[static_cast<std::size_t>(p)] += static_cast<double>(row[eq[b].second]);
        }
    }
}

void kySparseSystem::AddElementMatrix(const int* lv, const double* ke, int count)
{
    add(lv, ke, count);
}

void kySparseSystem::AddElementMatrix(const int* lv, const double128* ke, int count)
{
    add(lv, ke, count);
}

void kySparseSystem::AddElementMatrixRows(const int* lv, const double* ke, int count, int rowFrom, int rowTo)
{
    add(lv, ke, count, rowFrom, rowTo);
}

void kySparseSystem::AddDiagonal(int e, const double128& value)
{
    m_Data.sparseMatrix.values[static_cast<std::size_t>(Matrix().columnPointers[static_cast<std::size_t>(e) - 1])] +=
        static_cast<double>(value);
}

kyGlobalSystem::double128 kySparseSystem::Diagonal(int e) const
{
    return double128(
        Matrix().values[static_cast<std::size_t>(Matrix().columnPointers[static_cast<std::size_t>(e) - 1])]);
}

double kySparseSystem::Term(int r, int c) const
{
    if (r > c)
        std::swap(r, c);
    if (r < 1 || c > m_nEquations)
        return 0.0;
    const kyLowerCsc& A = Matrix();
    const auto first = A.rowIndices.begin() + A.columnPointers[static_cast<std::size_t>(r) - 1];
    const auto last = A.rowIndices.begin() + A.columnPointers[static_cast<std::size_t>(r)];
    const auto at = std::lower_bound(first, last, static_cast<std::int64_t>(c - 1));
    if (at == last || *at != c - 1)
        return 0.0;
    return A.values[static_cast<std::size_t>(at - A.rowIndices.begin())];
}

double kySparseSystem::MaxDiagonal() const
{
    // Each diagonal term lies apart in memory: the threads take a range each. The largest is the same in any
    // order, a NaN being passed over wherever it stands.
    const kyLowerCsc& A = Matrix();
    const int threads = std::max(1, ProfileSolverThreads());
    std::vector<double> part(static_cast<std::size_t>(threads), 0.0);
    ParallelRanges(static_cast<std::size_t>(threads), threads, [&](std::size_t from, std::size_t to) {
        for (std::size_t t = from; t < to; ++t) {
            const std::size_t first = static_cast<std::size_t>(m_nEquations) * t / threads;
            const std::size_t last = static_cast<std::size_t>(m_nEquations) * (t + 1) / threads;
            double largest = 0.0;
            for (std::size_t j = first; j < last; ++j)
                largest = std::max(largest, A.values[static_cast<std::size_t>(A.columnPointers[j])]);
            part[t] = largest;
        }
    });
    double largest = 0.0;
    for (const double p : part)
        largest = std::max(largest, p);
    return largest;
}

void kySparseSystem::OrderWhile(kyRunControl* model, const std::function<void()>& beside)
{
    if (m_pOrdering) {
        beside();
        GetHost().RunPhase("ordering");
        await_ordering(model);
        return;
    }
    if (m_bAnalysed || m_bOrdered || SolverThreads() < 2 || (m_pSolver && m_pSolver->out_of_core())) {
        beside();
        return;
    }
    if (!m_pSolver) {
        try {
            m_pSolver = MakeSparseSolver();
        } catch (...) {
            // The factorization says why, where it always has.
            beside();
            return;
        }
    }
    std::mutex mutex;
    std::condition_variable wake;
    bool ordered = false;
    std::exception_ptr aborted;
    RunTogether(2, [&](int part) {
        if (part == 1) {
            UseSolverThreadsOnThisThread();
            try {
                m_bOrderedOk = m_pSolver->analyse(Matrix());
            } catch (...) {
                m_bOrderedOk = false;
                m_OrderFailure = std::current_exception();
            }
            m_bOrdered = true;
            const std::lock_guard<std::mutex> lock(mutex);
            ordered = true;
            wake.notify_one();
            return;
        }
        beside();
        GetHost().RunPhase("ordering");
        std::unique_lock<std::mutex> lock(mutex);
        while (!wake.wait_for(lock, std::chrono::milliseconds(20), [&] { return ordered; }))
            if (model && !aborted) {
                lock.unlock();
                try {
                    model->peek_msg();
                } catch (...) {
                    aborted = std::current_exception();
                }
                lock.lock();
            }
    });
    if (aborted) {
        Release();
        std::rethrow_exception(aborted);
    }
}

int kySparseSystem::Factorise(kyRunControl* model, int, bool)
{
    await_ordering(model);
    const kyLowerCsc& A = Matrix();
    m_Diagonal.resize(static_cast<std::size_t>(m_nEquations));
    m_nLostDigits = -1;
    ParallelRanges(m_Diagonal.size(), std::max(SolverThreads(), 1), [&](std::size_t from, std::size_t to) {
        for (std::size_t j = from; j < to; ++j)
            m_Diagonal[j] = A.values[static_cast<std::size_t>(A.columnPointers[j])];
    });

    kyHost& host = GetHost();
    host.FactorizationStarted();
    if (!m_pSolver)
        m_pSolver = MakeSparseSolver();
    auto fail = [this](int code) {
        m_Error = SparseErrorText(code);
        throw kyException(m_Error);
    };

    // The ordering and the factorisation run on another thread while this one reports their progress
    // and takes Escape: the solver cannot be interrupted, but it stops at its next supernode when asked.
    // An ordering done beside the assembly is taken as it came out.
    kySparseProgress progress;
    const bool order = !m_bAnalysed && !m_bOrdered;
    bool orderedOk = !m_bOrdered || m_bOrderedOk;
    const std::exception_ptr orderFailure = m_bOrdered ? m_OrderFailure : nullptr;
    const bool orderedBefore = m_bOrdered;
    m_bOrdered = false;
    m_OrderFailure = nullptr;
    if (orderFailure)
        std::rethrow_exception(orderFailure);
    std::mutex mutex;
    std::condition_variable wake;
    bool ordered = false, finished = false;
    bool factorisedOk = false;
    auto work = [&] {
        UseSolverThreadsOnThisThread();
        // Whatever ends the work, the reporting thread is told it has ended.
        struct Finish {
            std::mutex& mutex;
            std::condition_variable& wake;
            bool& finished;
            ~Finish()
            {
                std::lock_guard<std::mutex> lock(mutex);
                finished = true;
                wake.notify_one();
            }
        } finish{mutex, wake, finished};
        if (order) {
            orderedOk = m_pSolver->analyse(A);
            std::lock_guard<std::mutex> lock(mutex);
            ordered = true;
            wake.notify_one();
        }
        if (orderedOk)
            factorisedOk = m_pSolver->factorise(A, &progress);
    };
    // The ordering is the first 5 %.
    int shown = 0;
    bool orderShown = !order;
    auto report = [&](int percent) {
        if (percent > shown) {
            shown = percent;
            host.FactorizationProgress(percent);
        }
    };
    if (orderedBefore && orderedOk)
        report(5);
    std::exception_ptr aborted;
    auto watch = [&] {
        for (bool done = false; !done;) {
            {
                std::unique_lock<std::mutex> lock(mutex);
                wake.wait_for(lock, std::chrono::milliseconds(20),
                              [&] { return finished || (ordered && !orderShown); });
                done = finished;
                orderShown = orderShown || ordered;
            }
            if (orderShown)
                report(5 + progress.percent.load() * 94 / 100);
            if (!done && model && !aborted) {
                try {
                    model->peek_msg();
                } catch (...) {
                    aborted = std::current_exception();
                    progress.stop.store(true);
                }
            }
        }
    };
    RunTogether(2, [&](int p) {
        if (p == 0)
            watch();
        else
            work();
    });
    if (aborted) {
        Release();
        std::rethrow_exception(aborted);
    }
    if (!orderedOk)
        fail(m_pSolver->error_code());
    m_bAnalysed = true;

    std::int64_t bad = -1;
    if (!factorisedOk) {
        bad = m_pSolver->failed_equation();
        // A pivot that is not positive passes only where the solver could name its equation.
        if (m_pSolver->error_code() != -4 || bad < 0)
            fail(m_pSolver->error_code());
    } else {
        // The pivots are measured once, here, for the check of the lost digits after the factorization too.
        host.RunPhase("pivot check");
        int equation = 0;
        if (LostDigits(&equation) >= kZeroPivotDigits)
            bad = equation - 1;
        host.RunPhase("factorization");
    }
    if (bad >= 0) {
        int node = 0, dof = 1;
        if (model)
            model->find_equation(node, dof, static_cast<int>(bad) + 1);
        const char* name = kDofNames[std::clamp(dof, 1, 6) - 1];
        if (model)
            model->log_row(kyFormat("\nInstability %s at Node %d during solution", name, node));
        if (model)
            model->list_msg0("FACTORIZATION", "NOT OK");
        m_Error = kyFormat("Error was encountered during sparse matrix numerical factorization.\nThe structure may not "
                           "be stable: the stiffness is not positive definite at Node %d, freedom %s.\nTry to run "
                           "skyline solver and check the log file for more details.",
                           node, name);
        throw kyException(m_Error);
    }
    report(100);
    return 1;
}

int kySparseSystem::LostDigits(int* equation) const
{
    if (m_nLostDigits < 0) {
        std::vector<double> pivots;
        if (m_pSolver)
            m_pSolver->pivots(pivots);
        // Each range keeps its first equation of the most digits, and the ranges are taken in order: the
        // equation one pass in order names.
        const std::size_t count = std::min(pivots.size(), m_Diagonal.size());
        const int threads = std::max(SolverThreads(), 1);
        const int parts = static_cast<int>(std::clamp<std::size_t>(count / kPivotRows, 1, threads));
        std::vector<std::pair<int, int>> best(static_cast<std::size_t>(parts), {0, 0});
        kyBlasSplit::RunBlocks(threads, parts, [&](int part) {
            int most = 0, at = 0;
            for (std::size_t j = count * part / parts; j < count * (part + 1) / parts; ++j) {
                const double ratio = m_Diagonal[j] / pivots[j];
                if (!(pivots[j] > 0.0) || !(ratio > 0.0))
                    continue;
                // A pivot that rounded to nothing against its diagonal lost every digit.
                const int digits = std::isfinite(ratio) ? static_cast<int>(std::log10(ratio)) : 308;
                if (digits > most) {
                    most = digits;
                    at = static_cast<int>(j) + 1;
                }
            }
            best[static_cast<std::size_t>(part)] = {most, at};
        });
        m_nLostDigits = m_nLostAt = 0;
        for (const auto& [most, at] : best)
            if (most > m_nLostDigits) {
                m_nLostDigits = most;
                m_nLostAt = at;
            }
    }
    if (equation)
        *equation = m_nLostAt;
    return m_nLostDigits;
}

void kySparseSystem::Solve(kyRunControl* model, double128* v, int)
{
    solve_together(model, &v, 1);
}

void kySparseSystem::SolveMany(kyRunControl* model, double128* const* v, int count)
{
    if (!m_pSolver)
        throw std::logic_error("sparse solution before factorization");
    const std::size_t n = std::max<std::size_t>(static_cast<std::size_t>(m_nEquations), 1);
    const int most = m_pSolver->solves_each_alone()
                         ? static_cast<int>(std::max<std::size_t>(kTogetherBytes / (2 * sizeof(double) * n), 1))
                         : 1;
    for (int first = 0; first < count; first += most)
        solve_together(model, v + first, std::min(most, count - first));
}

// Each vector in turn is converted, its residual measured and corrected as a solution alone would; only the
// solver's passes take them together.
void kySparseSystem::solve_together(kyRunControl* model, double128* const* v, int count)
{
    if (!m_pSolver)
        throw std::logic_error("sparse solution before factorization");
    const std::size_t n = static_cast<std::size_t>(m_nEquations);
    const kyLowerCsc& A = Matrix();
    // Each term on its own: the terms go to the threads in ranges, and the first touch of the vectors' pages with
    // them.
    const int threads = std::max(SolverThreads(), 1);
    const int ranges =
        static_cast<int>(std::clamp<std::size_t>(n / kVectorTerms, 1, 4 * static_cast<std::size_t>(threads)));
    auto each = [&](auto&& f) {
        kyBlasSplit::RunBlocks(threads, ranges, [&](int part) {
            const std::size_t first = n * static_cast<std::size_t>(part) / static_cast<std::size_t>(ranges);
            const std::size_t last = n * static_cast<std::size_t>(part + 1) / static_cast<std::size_t>(ranges);
            for (std::size_t i = first; i < last; ++i)
                f(i);
        });
    };
    const std::size_t all = n * static_cast<std::size_t>(count);
    const std::unique_ptr<double[]> x(new double[all]), r(new double[all]);
    const std::unique_ptr<long double[]> y(new long double[n]);
    const std::unique_ptr<std::int64_t[]> lastRow(new std::int64_t[n]);
    auto vector = [n](const std::unique_ptr<double[]>& w, int k) { return w.get() + n * static_cast<std::size_t>(k); };
    for (int k = 0; k < count; ++k) {
        double* xk = vector(x, k);
        const double128* vk = v[k];
        each([&](std::size_t i) { xk[i] = static_cast<double>(vk[i + 1]); });
    }
    auto solve = [&](double* b) {
        if (!m_pSolver->solve(b, count)) {
            m_Error = kyFormat("ERROR [%d] during sparse matrix substitution", m_pSolver->error_code());
            throw kyException(m_Error);
        }
    };
    solve(x.get());
    // The residual in extended precision against the 128-bit loads, then its correction.
    each([&](std::size_t j) { lastRow[j] = A.rowIndices[static_cast<std::size_t>(A.columnPointers[j + 1]) - 1]; });
    const int parts = static_cast<int>(
        std::min<std::size_t>(4 * static_cast<std::size_t>(threads), std::max<std::size_t>(n / kResidualRows, 1)));
    for (int step = 0; step < kRefinementSteps; ++step) {
        if (model)
            model->peek_msg();
        for (int k = 0; k < count; ++k) {
            const double* xk = vector(x, k);
            double* rk = vector(r, k);
            const double128* vk = v[k];
            each([&](std::size_t i) { y[i] = static_cast<long double>(static_cast<double>(vk[i + 1])); });
            kyBlasSplit::RunBlocks(threads, parts, [&](int part) {
                residual_rows(A, lastRow.get(), xk, y.get(),
                              n * static_cast<std::size_t>(part) / static_cast<std::size_t>(parts),
                              n * static_cast<std::size_t>(part + 1) / static_cast<std::size_t>(parts));
            });
            each([&](std::size_t i) { rk[i] = static_cast<double>(y[i]); });
        }
        solve(r.get());
        for (int k = 0; k < count; ++k) {
            double* xk = vector(x, k);
            const double* rk = vector(r, k);
            each([&](std::size_t i) { xk[i] += rk[i]; });
        }
    }
    for (int k = 0; k < count; ++k) {
        const double* xk = vector(x, k);
        double128* vk = v[k];
        each([&](std::size_t i) { vk[i + 1] = double128(xk[i]); });
    }
}

void kySparseSystem::Release()
{
    m_pOrdering.reset();
    if (m_pSolver)
        m_pSolver->release();
    m_bAnalysed = false;
    m_bOrdered = false;
    m_OrderFailure = nullptr;
    m_nLostDigits = -1;
}

std::string kySparseSystem::ErrorText() const
{
    return m_Error;
}
