/*
 * Finds the points where selected members cross and adds a node at each. The members' end points
 * give boxes and lengths; BuildMemberGrid chooses a cell size from them and files each box in a
 * SpatialHashGrid, or lists it as oversized. InsertNodesAtIntersections then queries the grid for
 * each member's neighbours and runs the exact segment test on those pairs alone. Ascending member
 * indices hold the scheme together, since the searches and merges depend on that order. The menu
 * command runs all this through EditOnCopy and merges the model when nodes were added.
 */
#include "dialogs/core/commands/kyMemberIntersections.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyEditOnCopy.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsPolygon.h"
#include "tools/kvsText.h"

namespace {

// Serves as a distance between members, as a fraction of a member's length and as the sine of the
// angle between two members. As a fraction it scales: on a member of length 10 it keeps crossings
// 5e-6 away from the ends.
constexpr double kTol = 5e-7;
constexpr int kMemberHint = 0x44FEE3;

// Floor, not truncation, so cells keep their width across zero: with c = 2, v = -0.5 falls in cell
// -1 and v = 0.5 in cell 0. NaN goes to cell 0 and far values are clamped, because converting
// either to int would be undefined.
int CellOf(double v, double c)
{
    const double k = std::floor(v / c);
    if (std::isnan(k))
        return 0;
    return static_cast<int>(
        std::clamp(k, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Counted in double, since both the difference of two clamped cells and the product of three axes
// can exceed an int. A flat axis counts as one cell: with c = 2, a member along x from 0 to 10
// touches 6 * 1 * 1 = 6 cells.
double CellsOf(const kyBox& b, double c)
{
    return (double(CellOf(b.max.x, c)) - CellOf(b.min.x, c) + 1.0) *
           (double(CellOf(b.max.y, c)) - CellOf(b.min.y, c) + 1.0) *
           (double(CellOf(b.max.z, c)) - CellOf(b.min.z, c) + 1.0);
}

kyBox BoxOf(const kyNd& a, const kyNd& b)
{
    return {kyPoint(std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)),
            kyPoint(std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z))};
}

} // namespace

SpatialHashGrid::SpatialHashGrid(double cellSize) : m_dCell(cellSize), m_Buckets(kBuckets), m_Taken(kBuckets, 0) {}

int SpatialHashGrid::Cell(double v) const
{
    return CellOf(v, m_dCell);
}

int SpatialHashGrid::Bucket(int ix, int iy, int iz)
{
    // Signed 32-bit products that wrap, done unsigned where wrapping is defined.
    const std::uint32_t h = 0x8DA6B343u * static_cast<std::uint32_t>(ix) +
                            0xD8163841u * static_cast<std::uint32_t>(iy) + 0xCB1AB31Fu * static_cast<std::uint32_t>(iz);
    // The remainder takes the sign of the dividend, so it lies between -4242 and 4242; a negative
    // one is shifted up to give a valid index.
    const int r = static_cast<std::int32_t>(h) % kBuckets;
    return r < 0 ? r + kBuckets : r;
}

double SpatialHashGrid::CellCount(const kyBox& box) const
{
    return CellsOf(box, m_dCell);
}

// Both end cells are included. Cells that hash alike pass the same bucket to f more than once, so
// Insert and Query each guard against repeats.
template <typename F> void SpatialHashGrid::ForEachCell(const kyBox& box, F&& f) const
{
    // 64-bit counters: a box reaching the last cell must not wrap its loop.
    const std::int64_t x0 = Cell(box.min.x), x1 = Cell(box.max.x);
    const std::int64_t y0 = Cell(box.min.y), y1 = Cell(box.max.y);
    const std::int64_t z0 = Cell(box.min.z), z1 = Cell(box.max.z);
    for (std::int64_t ix = x0; ix <= x1; ++ix)
        for (std::int64_t iy = y0; iy <= y1; ++iy)
            for (std::int64_t iz = z0; iz <= z1; ++iz)
                f(Bucket(static_cast<int>(ix), static_cast<int>(iy), static_cast<int>(iz)));
}

void SpatialHashGrid::Insert(int member, const kyBox& box)
{
    // Counts cells walked, not entries stored, so cells sharing a bucket still count separately.
    m_dInserted += CellCount(box);
    ForEachCell(box, [&](int bucket) {
        std::vector<int>& b = m_Buckets[static_cast<std::size_t>(bucket)];
        // One member's entries in a bucket are consecutive.
        if (b.empty() || b.back() != member)
            b.push_back(member);
    });
}

// Each query has its own number, and a bucket stamped with it is skipped, which saves clearing
// m_Taken every time. The stamps are written even though the method is const, so two queries on
// one grid must not overlap.
std::vector<int> SpatialHashGrid::Query(const kyBox& box) const
{
    // Zero means a bucket no query has taken. When the counter wraps to it, old stamps could match
    // new queries, so they are cleared and counting restarts at 1.
    if (++m_nQuery == 0) {
        std::fill(m_Taken.begin(), m_Taken.end(), 0u);
        m_nQuery = 1;
    }
    std::vector<int> found;
    ForEachCell(box, [&](int bucket) {
        unsigned& taken = m_Taken[static_cast<std::size_t>(bucket)];
        if (taken == m_nQuery)
            return;
        taken = m_nQuery;
        const std::vector<int>& b = m_Buckets[static_cast<std::size_t>(bucket)];
        found.insert(found.end(), b.begin(), b.end());
    });
    // A member can sit in several of the buckets taken, so repeats remain here.
    // InsertNodesAtIntersections relies on the sorted result for its merge and its upper_bound.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// The two terms meet at 128 members: 100 members get 4096 cells, 200 get 6400.
double CellCap(std::size_t members)
{
    // Members of about the average length touch up to 8 cells each; four times that leaves room for the
    // longer ones before the cells are widened.
    return std::max(32.0 * static_cast<double>(members), 4096.0);
}

kyMemberGrid BuildMemberGrid(const std::vector<kyBox>& boxes, const std::vector<double>& lengths)
{
    // With c at zero every member counts; otherwise only those whose box touches at most limit
    // cells of size c. The result is 0 when none qualifies.
    const auto average = [&](double limit, double c) {
        double sum = 0.0;
        std::size_t n = 0;
        for (std::size_t i = 0; i < boxes.size(); ++i)
            if (c <= 0.0 || CellsOf(boxes[i], c) <= limit)
                sum += lengths[i], ++n;
        return n > 0 ? sum / static_cast<double>(n) : 0.0;
    };
    double c = 0.95 * average(0.0, 0.0);
    // The negated comparison also catches NaN, which would pass a plain c <= 0 test.
    if (!(c > 0.0) || !std::isfinite(c)) {
        // Every member has no length: any cell does, the size of the boxes' spread keeps them apart.
        double spread = 0.0;
        for (const kyBox& b : boxes)
            spread = std::max({spread, std::fabs(b.max.x), std::fabs(b.max.y), std::fabs(b.max.z), std::fabs(b.min.x),
                               std::fabs(b.min.y), std::fabs(b.min.z)});
        c = spread > 0.0 && std::isfinite(spread) ? spread : 1.0;
    }
    // A long member left out must not set the cells of the rest either.
    if (const double rest = 0.95 * average(kMaxMemberCells, c); rest > 0.0 && rest < c)
        c = rest;
    const double cap = CellCap(boxes.size());
    // Doubling the cells can bring a member back under kMaxMemberCells, so the sum is taken afresh
    // on each pass. The finiteness test ends the loop before c overflows.
    for (;;) {
        double cells = 0.0;
        for (const kyBox& b : boxes)
            if (const double n = CellsOf(b, c); n <= kMaxMemberCells)
                cells += n;
        if (cells <= cap || !std::isfinite(c * 2.0))
            break;
        c *= 2.0;
    }
    kyMemberGrid g{SpatialHashGrid(c), {}};
    // Uses the same limit and the final c, so exactly the members counted above enter the grid.
    // Walking i upwards is what leaves oversized sorted.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (CellsOf(boxes[i], c) > kMaxMemberCells)
            g.oversized.push_back(static_cast<int>(i));
        else
            g.grid.Insert(static_cast<int>(i), boxes[i]);
    }
    return g;
}

int InsertNodesAtIntersections(CkyStruct& model)
{
    // The selected members in vector order, which is ascending by number.
    std::vector<kyBox> boxes;
    std::vector<std::array<kyPoint, 2>> ends;
    std::vector<double> lengths;
    for (const kyBm& m : model.m_Members) {
        if (!(m.status & 1))
            continue;
        kyNd e[2];
        GatherElementNodes(e, model.m_Nodes, m);
        ends.push_back({kyPoint(e[0].x, e[0].y, e[0].z), kyPoint(e[1].x, e[1].y, e[1].z)});
        boxes.push_back(BoxOf(e[0], e[1]));
        lengths.push_back(calc_distance(ends.back()[0], ends.back()[1]));
    }
    // From here on a member is known by its index in these three parallel vectors, not by its
    // record number.
    const int count = static_cast<int>(boxes.size());
    if (count < 2)
        return 0;
    const kyMemberGrid g = BuildMemberGrid(boxes, lengths);
    const std::vector<int>& oversized = g.oversized;
    std::vector<int> everyone(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        everyone[static_cast<std::size_t>(i)] = i;

    int next = LastRecordNumber(model.m_Nodes) + 1;
    std::vector<kyNd> added;
    for (int i = 0; i < count; ++i) {
        // An oversized member is not in the grid and cannot be sized for a query, so it is
        // compared with every member.
        const bool wide = std::binary_search(oversized.begin(), oversized.end(), i);
        std::vector<int> candidates = wide ? everyone : g.grid.Query(boxes[static_cast<std::size_t>(i)]);
        // The grid cannot return oversized members, so they are merged in. Both lists are
        // ascending and have no member in common, which keeps the candidates sorted and free of
        // repeats.
        if (!wide && !oversized.empty()) {
            candidates.insert(candidates.end(), oversized.begin(), oversized.end());
            std::inplace_merge(candidates.begin(), candidates.end() - static_cast<std::ptrdiff_t>(oversized.size()),
                               candidates.end());
        }
        const auto& a = ends[static_cast<std::size_t>(i)];
        // Each pair is tested once, by its member that comes first; the member itself never crosses.
        for (auto it = std::upper_bound(candidates.begin(), candidates.end(), i); it != candidates.end(); ++it) {
            const auto& b = ends[static_cast<std::size_t>(*it)];
            double s = 0.0, t = 0.0;
            kyPoint c1, c2;
            const double d2 = closestPtSegmentSegment(a[0], a[1], b[0], b[1], s, t, c1, c2);
            // Parallel members never cross at a point; off the axes rounding would let the closest points of
            // a collinear overlap land anywhere inside both.
            const kyPoint da = a[1] - a[0], db = b[1] - b[0];
            kyPoint normal;
            cross(normal, da, db);
            // The squared cross product equals both squared lengths times the squared sine of the
            // angle, so this skips angles whose sine is at most kTol, whatever the lengths. A
            // member of zero length gives 0 <= 0 and is skipped too.
            if (dot(normal, normal) <= kTol * kTol * dot(da, da) * dot(db, db))
                continue;
            // Strictly inside both: a shared end or a T joint is already connected.
            if (std::sqrt(d2) < kTol && s > kTol && s < 1.0 - kTol && t > kTol && t < 1.0 - kTol) {
                // The point on the first member is used; the one on the second is less than kTol
                // away.
                kyNd n(next++);
                n.x = c1.x;
                n.y = c1.y;
                n.z = c1.z;
                added.push_back(n);
            }
        }
    }
    // Three members through one point make three pairs and so three coincident nodes, all included
    // in the returned count.
    model.m_Nodes.insert(model.m_Nodes.end(), added.begin(), added.end());
    return static_cast<int>(added.size());
}

namespace {

void InsertNodes(CMainDoc& doc, kySelectionCommandHost& host)
{
    const auto selected =
        std::count_if(doc.m_Members.begin(), doc.m_Members.end(), [](const kyBm& m) { return (m.status & 1) != 0; });
    if (selected < 2) {
        host.Message("At least two members need to be selected");
        return;
    }
    const kyEditOutcome outcome = EditOnCopy(
        doc, host,
        [&host](CkyStruct& model) {
            // The count is reported before the merge, so it includes coincident nodes. With none
            // added the edit returns false and the merge is skipped.
            const int count = InsertNodesAtIntersections(model);
            host.Message(kyFormat("%d new nodes are inserted at member intersections", count));
            if (count == 0)
                return false;
            model.Merge(0);
            return true;
        },
        kMemberHint);
    if (outcome == kyEditOutcome::Committed)
        host.Message("You may want to explode members at nodes.\nTo do that, go to Edit | Explode Members at Nodes");
}

} // namespace

void AddIntersectionCommand(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host)
{
    // A new host is made for each run and lives until InsertNodes returns.
    commands.Add(kvsCmd::ID_intersection, {[host](CMainDoc& doc) {
                                               const std::unique_ptr<kySelectionCommandHost> h = host();
                                               InsertNodes(doc, *h);
                                           },
                                           {}});
}
