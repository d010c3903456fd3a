/*
 * Tests how a mesh hands out free numbers for its parts, how it finds a region by label, and that
 * copying it copies the nested contents. Small builders fill the mesh's maps directly, and the
 * lookups work out their answers from those contents. Functions that take a start value keep it
 * when it is free and within its bound; otherwise they look for the lowest free number from 1. A
 * result of -1 means that the range is full or that no region matched.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tools/kyMesh.h"

namespace {

kyMesh mesh_with_points(std::initializer_list<const char*> names)
{
    kyMesh mesh(-1);
    // Key and label get the same name, so the result does not depend on which of them a lookup
    // reads.
    for (const char* n : names) {
        kyMeshPoint p;
        p.label = n;
        mesh.points[n] = p;
    }
    return mesh;
}

kyMesh mesh_with_curves(std::initializer_list<const char*> names)
{
    kyMesh mesh(-1);
    for (const char* n : names) {
        kyMeshCurve c;
        c.label = n;
        mesh.curves[n] = c;
    }
    return mesh;
}

// The region is returned loose; the tests store it in mesh.regions under the same number.
kyMeshRegion region(int number, const char* label, std::initializer_list<const char*> internalPoints = {})
{
    kyMeshRegion r(number);
    r.label = label;
    for (const char* n : internalPoints) {
        kyMeshInternalPoint p;
        p.label = n;
        r.internalPoints.push_back(p);
    }
    return r;
}

} // namespace

TEST(MeshIds, NextPointId)
{
    struct Case {
        const char* name;
        kyMesh mesh;
        int start;
        int expected;
    };
    // A start from 1 to 13000 is kept if no point has exactly the name P plus that number, even
    // when lower numbers are free. Otherwise the search begins at 1: with P1 and P2 present, 13001
    // gives 3. Case and padding count, so P02 leaves 2 free.
    const Case cases[] = {
        {"empty mesh keeps the start", mesh_with_points({}), 5, 5},
        {"start at its bound is kept", mesh_with_points({}), 13000, 13000},
        {"taken start searches from 1", mesh_with_points({"P1", "P2"}), 1, 3},
        {"start beyond the bound searches from 1", mesh_with_points({"P1", "P2"}), 13001, 3},
        {"free start kept though lower numbers are free", mesh_with_points({"P2"}), 7, 7},
        {"lower-case name does not take the number", mesh_with_points({"P1", "P2", "p3"}), 3, 3},
        {"zero-padded name does not take the number", mesh_with_points({"P1", "P02"}), 2, 2},
        {"name with trailing text does not take the number", mesh_with_points({"P1x"}), 1, 1},
        {"negative start is not returned", mesh_with_points({"P1"}), -1, 2},
        {"zero start is not returned", mesh_with_points({}), 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mesh.getNextPointId(c.start), c.expected);
    }
}

TEST(MeshIds, NextCurveIdChecksAllThreePrefixes)
{
    struct Case {
        const char* name;
        kyMesh mesh;
        int start;
        int expected;
    };
    // A number is taken once C, Q or QL exists with it, so Q1, QL2 and C3 together block 1 to 3
    // and the answer is 4. With QL4 alone, a start of 4 falls back to 1 and does not move on to 5.
    const Case cases[] = {
        {"empty mesh keeps the start", mesh_with_curves({}), 7, 7},
        {"taken through its QL name", mesh_with_curves({"QL4"}), 4, 1},
        {"taken through its Q name", mesh_with_curves({"Q1"}), 1, 2},
        {"taken through its C name", mesh_with_curves({"Q1", "QL2", "C3"}), 3, 4},
        {"start at its bound is kept", mesh_with_curves({}), 5000, 5000},
        {"start beyond the bound searches from 1", mesh_with_curves({"C1"}), 5001, 2},
        {"lower-case name does not take the number", mesh_with_curves({"ql1"}), 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.mesh.getNextCurveId(c.start), c.expected);
    }
}

TEST(MeshIds, NextInternalPointIdIgnoresCaseAcrossRegions)
{
    kyMesh mesh(-1);
    EXPECT_EQ(mesh.getNextInternalPointId(4), 4);

    // Names count across regions and in either case: from a start of 2, pint2 blocks 2 and PINT1
    // blocks 1, which leaves 3. For points and curves case matters.
    mesh.regions[1] = region(1, "A", {"PINT1"});
    mesh.regions[5] = region(5, "B", {"pint2"});
    EXPECT_TRUE(mesh.isExistingInternalPoint("PINT2"));
    EXPECT_TRUE(mesh.isExistingInternalPoint("Pint1"));
    EXPECT_FALSE(mesh.isExistingInternalPoint("PINT3"));
    EXPECT_EQ(mesh.getNextInternalPointId(2), 3);
    EXPECT_EQ(mesh.getNextInternalPointId(9999), 9999);
    // One above the start bound of 9999, so the start is dropped and the search begins at 1.
    EXPECT_EQ(mesh.getNextInternalPointId(10000), 3);
}

TEST(MeshIds, ExhaustedRangesGiveMinusOne)
{
    kyMesh points(-1);
    for (int n = 1; n <= 12999; ++n)
        points.points["P" + std::to_string(n)] = kyMeshPoint(n);
    EXPECT_EQ(points.getNextPointId(1), -1);
    EXPECT_EQ(points.getNextPointId(13000), 13000); // the start bound is one above the search range

    kyMesh curves(-1);
    // The curve search ends at 4999, again one below its start bound of 5000.
    for (int n = 1; n <= 4999; ++n)
        curves.curves["C" + std::to_string(n)] = kyMeshCurve(n);
    EXPECT_EQ(curves.getNextCurveId(1), -1);

    kyMesh internal(-1);
    kyMeshRegion r(1);
    // 9998 names fill the search range for internal points, while 9999 can still be had as a start
    // value.
    for (int n = 1; n <= 9998; ++n) {
        kyMeshInternalPoint p(n);
        p.label = "PINT" + std::to_string(n);
        r.internalPoints.push_back(p);
    }
    internal.regions[1] = r;
    EXPECT_EQ(internal.getNextInternalPointId(1), -1);
    EXPECT_EQ(internal.getNextInternalPointId(9999), 9999);

    kyMesh regions(-1);
    kyMeshRegion full(1);
    // Regions, holes and trees take no start value, and with 1 to 9999 in use there is no number
    // left to give.
    for (int n = 1; n <= 9999; ++n) {
        regions.regions[n] = kyMeshRegion(n);
        full.holes[n] = kyMeshHole(n);
        full.trees[n] = kyMeshTree(n);
    }
    EXPECT_EQ(regions.getNextRegionId(), -1);
    EXPECT_EQ(full.getNextHoleId(), -1);
    EXPECT_EQ(full.getNextTreeId(), -1);
}

TEST(MeshIds, RegionHoleAndTreeNumbersFillGaps)
{
    kyMeshRegion r(1);
    EXPECT_EQ(r.getNextHoleId(), 1);
    EXPECT_EQ(r.getNextTreeId(), 1);
    // Holes 1, 2 and 4 leave 3 as the lowest gap. Trees are numbered apart from holes, so tree 2
    // alone leaves 1 free.
    for (int n : {1, 2, 4})
        r.holes[n] = kyMeshHole(n);
    r.trees[2] = kyMeshTree(2);
    EXPECT_EQ(r.getNextHoleId(), 3);
    EXPECT_EQ(r.getNextTreeId(), 1);

    kyMesh mesh(-1);
    EXPECT_EQ(mesh.getNextRegionId(), 1);
    mesh.regions[1] = region(1, "A");
    mesh.regions[3] = region(3, "B");
    EXPECT_EQ(mesh.getNextRegionId(), 2);
}

TEST(MeshLookup, FindRegionIdIgnoresCaseAndPrefersLowestNumber)
{
    kyMesh mesh(-1);
    EXPECT_EQ(mesh.findRegionId("roof"), -1);
    mesh.regions[9] = region(9, "ROOF");
    mesh.regions[2] = region(2, "Floor");
    EXPECT_EQ(mesh.findRegionId("roof"), 9);
    // Region 9 was stored first and matches too, so the lower number decides and not the order of
    // insertion.
    mesh.regions[4] = region(4, "Roof");
    EXPECT_EQ(mesh.findRegionId("roof"), 4);
    EXPECT_EQ(mesh.findRegionId("FLOOR"), 2);
    // Part of a label is no match, and an empty text finds nothing although the mesh has regions.
    EXPECT_EQ(mesh.findRegionId("roo"), -1);
    EXPECT_EQ(mesh.findRegionId(""), -1);
}

TEST(MeshRecords, DefaultsAndDeepCopy)
{
    const kyMeshInternalPoint ip(3);
    EXPECT_EQ(ip.number, 3);
    EXPECT_EQ(ip.region, -1);
    EXPECT_EQ(kyMeshInternalPoint().number, -1);
    EXPECT_FALSE(kyMeshRegion(1).inactive);
    EXPECT_TRUE(kyMeshCurve(2) == kyMeshCurve(2));
    EXPECT_TRUE(kyMeshHole(1) < kyMeshHole(2));

    kyMesh source(-1);
    source.regions[1] = region(1, "A", {"PINT1"});
    // The subscript creates hole 1 on first use.
    source.regions[1].holes[1].curves = {"QL1", "QL2"};
    source.curves["QL1"].points = {1, 2};

    // The edits below reach a curve list inside a hole inside a region, so a copy that shared
    // storage at one of these levels would change the source.
    kyMesh copy = source;
    copy.regions[1].holes[1].curves.push_back("QL3");
    copy.regions[1].internalPoints.clear();
    copy.curves["QL1"].points[0] = 7;
    EXPECT_EQ(source.regions[1].holes[1].curves.size(), 2u);
    EXPECT_EQ(source.regions[1].internalPoints.size(), 1u);
    EXPECT_EQ(source.curves["QL1"].points[0], 1);
}
