/*
 * Proposes free numbers for the parts of a mesh and looks up regions and internal points by label.
 * The number searches share one upward scan and differ in the test for a taken number. Nothing is
 * reserved by a proposal, so the caller must store the new part before asking again, or it gets
 * the same number.
 */
#include "tools/kyMesh.h"

#include <set>

#include "tools/kvsText.h"

namespace {

template <typename Taken> int first_free(int first, int last, Taken taken)
{
    for (int n = first; n <= last; ++n)
        if (!taken(n))
            return n;
    return -1;
}

// The start is kept when it is free and in range; otherwise the lowest free number of the search range wins.
template <typename Taken> int next_id(int start, int startBound, int searchLast, Taken taken)
{
    // The two bounds differ by one in the callers: a free point start of 13000 is returned, but a
    // taken one leads to a search that ends at 12999.
    if (start >= 1 && start <= startBound && !taken(start))
        return start;
    return first_free(1, searchLast, taken);
}

} // namespace

int kyMeshRegion::getNextHoleId() const
{
    return first_free(1, 9999, [this](int n) { return holes.count(n) != 0; });
}

int kyMeshRegion::getNextTreeId() const
{
    return first_free(1, 9999, [this](int n) { return trees.count(n) != 0; });
}

int kyMesh::getNextPointId(int start) const
{
    // The key is looked up in exact case, so a point stored as "p5" does not block number 5.
    return next_id(start, 13000, 12999, [this](int n) { return points.count(kyFormat("P%d", n)) != 0; });
}

int kyMesh::getNextInternalPointId(int start) const
{
    // One pass over the regions instead of one per candidate number.
    std::set<std::string, CStringCompareNoCase> taken;
    // The set ignores case, so a label "pint5" does block number 5.
    for (const auto& [id, region] : regions)
        for (const auto& point : region.internalPoints)
            taken.insert(point.label);
    return next_id(start, 9999, 9998, [&taken](int n) { return taken.count(kyFormat("PINT%d", n)) != 0; });
}

int kyMesh::getNextCurveId(int start) const
{
    // The three name forms share one numbering: "QL4" alone is enough to make 4 taken.
    return next_id(start, 5000, 4999, [this](int n) {
        return curves.count(kyFormat("Q%d", n)) != 0 || curves.count(kyFormat("QL%d", n)) != 0 ||
               curves.count(kyFormat("C%d", n)) != 0;
    });
}

int kyMesh::getNextRegionId() const
{
    return first_free(1, 9999, [this](int n) { return regions.count(n) != 0; });
}

int kyMesh::findRegionId(const std::string& regionName) const
{
    // The result is the map key, not the region's own number field.
    for (const auto& [id, region] : regions)
        if (EqualNoCase(region.label, regionName))
            return id;
    return -1;
}

bool kyMesh::isExistingInternalPoint(const std::string& pointName) const
{
    for (const auto& [id, region] : regions)
        for (const auto& point : region.internalPoints)
            if (EqualNoCase(point.label, pointName))
                return true;
    return false;
}
