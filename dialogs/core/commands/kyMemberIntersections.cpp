#include "dialogs/core/commands/kyMemberIntersections.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <unordered_set>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyEditOnCopy.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsPolygon.h"
#include "tools/kvsText.h"

namespace {

constexpr double kTol = 5e-7;
constexpr int kMemberHint = 0x44FEE3;

int CellOf(double v, double c)
{
    const double k = std::floor(v / c);
    if (std::isnan(k))
        return 0;
    return static_cast<int>(
        std::clamp(k, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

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

SpatialHashGrid::SpatialHashGrid(double cellSize) : m_dCell(cellSize), m_Buckets(kBuckets) {}

int SpatialHashGrid::Cell(double v) const
{
    return CellOf(v, m_dCell);
}

int SpatialHashGrid::Bucket(int ix, int iy, int iz)
{
    // Signed 32-bit products that wrap, done unsigned where wrapping is defined.
    const std::uint32_t h = 0x8DA6B343u * static_cast<std::uint32_t>(ix) +
                            0xD8163841u * static_cast<std::uint32_t>(iy) + 0xCB1AB31Fu * static_cast<std::uint32_t>(iz);
    const int r = static_cast<std::int32_t>(h) % kBuckets;
    return r < 0 ? r + kBuckets : r;
}

double SpatialHashGrid::CellCount(const kyBox& box) const
{
    return CellsOf(box, m_dCell);
}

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
    ForEachCell(box, [&](int bucket) { m_Buckets[static_cast<std::size_t>(bucket)].push_back(member); });
}

std::vector<int> SpatialHashGrid::Query(const kyBox& box) const
{
    std::vector<int> found;
    ForEachCell(box, [&](int bucket) {
        const std::vector<int>& b = m_Buckets[static_cast<std::size_t>(bucket)];
        found.insert(found.end(), b.begin(), b.end());
    });
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

double CellCap(std::size_t members)
{
    // Members of about the average length touch up to 8 cells each; four times that leaves room for the
    // longer ones before the cells are widened.
    return std::max(32.0 * static_cast<double>(members), 4096.0);
}

double HashCellSize(const std::vector<kyBox>& boxes, double averageLength)
{
    double c = 0.95 * averageLength;
    if (!(c > 0.0) || !std::isfinite(c)) {
        // Every member has no length: any cell does, the size of the boxes' spread keeps them apart.
        double spread = 0.0;
        for (const kyBox& b : boxes)
            spread = std::max({spread, std::fabs(b.max.x), std::fabs(b.max.y), std::fabs(b.max.z), std::fabs(b.min.x),
                               std::fabs(b.min.y), std::fabs(b.min.z)});
        c = spread > 0.0 && std::isfinite(spread) ? spread : 1.0;
    }
    const double cap = CellCap(boxes.size());
    for (;;) {
        double cells = 0.0;
        for (const kyBox& b : boxes)
            cells += CellsOf(b, c);
        if (cells <= cap || !std::isfinite(c * 2.0))
            return c;
        c *= 2.0;
    }
}

int InsertNodesAtIntersections(CkyStruct& model)
{
    std::vector<int> selected;
    std::vector<kyBox> boxes;
    double total = 0.0;
    for (const kyBm& m : model.m_Members) {
        if (!(m.status & 1))
            continue;
        kyNd ends[2];
        GatherElementNodes(ends, model.m_Nodes, m);
        selected.push_back(m.number);
        boxes.push_back(BoxOf(ends[0], ends[1]));
        total += calc_distance(kyPoint(ends[0].x, ends[0].y, ends[0].z), kyPoint(ends[1].x, ends[1].y, ends[1].z));
    }
    if (selected.size() < 2)
        return 0;
    SpatialHashGrid grid(HashCellSize(boxes, total / static_cast<double>(selected.size())));
    for (std::size_t i = 0; i < selected.size(); ++i)
        grid.Insert(selected[i], boxes[i]);

    int next = LastRecordNumber(model.m_Nodes) + 1;
    std::vector<kyNd> added;
    std::unordered_set<int> finished;
    for (std::size_t i = 0; i < selected.size(); ++i) {
        kyBm a;
        GetRecordById(a, model.m_Members, selected[i]);
        kyNd ea[2];
        GatherElementNodes(ea, model.m_Nodes, a);
        const kyPoint p1(ea[0].x, ea[0].y, ea[0].z), q1(ea[1].x, ea[1].y, ea[1].z);
        for (int candidate : grid.Query(boxes[i])) {
            if (finished.count(candidate))
                continue;
            kyBm b;
            GetRecordById(b, model.m_Members, candidate);
            kyNd eb[2];
            GatherElementNodes(eb, model.m_Nodes, b);
            double s = 0.0, t = 0.0;
            kyPoint c1, c2;
            const double d2 = closestPtSegmentSegment(p1, q1, kyPoint(eb[0].x, eb[0].y, eb[0].z),
                                                      kyPoint(eb[1].x, eb[1].y, eb[1].z), s, t, c1, c2);
            // Strictly inside both: a shared end or a T joint is already connected.
            if (std::sqrt(d2) < kTol && s > kTol && s < 1.0 - kTol && t > kTol && t < 1.0 - kTol) {
                kyNd n(next++);
                n.x = c1.x;
                n.y = c1.y;
                n.z = c1.z;
                added.push_back(n);
            }
        }
        finished.insert(selected[i]);
    }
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
    commands.Add(kvsCmd::ID_intersection, {[host](CMainDoc& doc) {
                                               const std::unique_ptr<kySelectionCommandHost> h = host();
                                               InsertNodes(doc, *h);
                                           },
                                           {}});
}
