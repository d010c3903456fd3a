// The auto-mesh region file: what is written, what reads back, the mesher's limits and its side files, and
// the mesher's output read as nodes and shell4s.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/files/kyRegionFile.h"
#include "fem/model/CkyStruct.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

// The map is keyed by the label built from the number, so adding a number twice replaces the
// earlier point. Curves refer to the point by its number, while the region file names it by this
// label.
void AddPoint(kyMesh& mesh, int n, double x, double y, double z = 0.0)
{
    kyMeshPoint p(n);
    p.label = kyFormat("P%d", n);
    p.x = x, p.y = y, p.z = z;
    mesh.points[p.label] = p;
}

// Adds a straight curve, type 1, from point a to point b, both given as point numbers. The points
// are not looked up here. The label is returned so that a call can stand directly inside a
// region's, hole's or tree's curve list.
std::string AddLine(kyMesh& mesh, int n, int a, int b, double step)
{
    kyMeshCurve c(n);
    c.label = kyFormat("QL%d", n);
    c.type = 1;
    c.points = {a, b};
    c.step = step;
    mesh.curves[c.label] = c;
    return c.label;
}

// An arc is type 2 and keeps three point numbers in the order given, which is also the order they
// are written in: start, a point on the arc, end. Its label begins with C instead of QL, and the
// reader tells the two kinds apart by that.
std::string AddArc(kyMesh& mesh, int n, int a, int b, int c3, double step)
{
    kyMeshCurve c(n);
    c.label = kyFormat("C%d", n);
    c.type = 2;
    c.points = {a, b, c3};
    c.step = step;
    mesh.curves[c.label] = c;
    return c.label;
}

// A slab of a millimetre model, 6 m by 4 m placed far from the origin: a hole, a tree of two lines and an
// internal point; a second region shares its right edge and closes with an arc.
kyMesh SlabMesh()
{
    kyMesh mesh;
    // Offsets with this many digits would lose their tail in a default six-digit print, so the
    // exact comparisons after a round trip show whether the coordinates are written in full.
    const double x0 = 123456.78901234567, y0 = 98765.432109876543;
    AddPoint(mesh, 1, x0, y0, 3500.1);
    AddPoint(mesh, 2, x0 + 6000.0, y0, 3500.1);
    AddPoint(mesh, 3, x0 + 6000.0, y0 + 4000.0, 3500.1);
    AddPoint(mesh, 4, x0, y0 + 4000.0, 3500.1);
    for (int i = 0; i < 4; ++i)
        AddPoint(mesh, 11 + i, x0 + 1000.0 + (i == 1 || i == 2) * 1000.0, y0 + 1000.0 + (i >= 2) * 1000.0, 3500.1);
    // Points 21 to 23 carry the tree. Its two lines share point 22, which makes it connected;
    // points 21 and 23 are free ends.
    AddPoint(mesh, 21, x0 + 4000.0, y0 + 1000.0, 3500.1);
    AddPoint(mesh, 22, x0 + 4000.0, y0 + 2000.0, 3500.1);
    AddPoint(mesh, 23, x0 + 4500.0, y0 + 2500.0, 3500.1);
    AddPoint(mesh, 31, x0 + 8000.0, y0 + 2000.0, 3500.1);
    kyMeshRegion r1(1), r2(2);
    r1.label = "Floor slab";
    r1.ref = 0.25;
    r1.curves = {AddLine(mesh, 1, 1, 2, 500.0), AddLine(mesh, 2, 2, 3, 500.0), AddLine(mesh, 3, 3, 4, 500.0),
                 AddLine(mesh, 4, 4, 1, 500.0)};
    kyMeshHole hole(1);
    hole.label = "Stair";
    hole.curves = {AddLine(mesh, 11, 11, 12, 250.0), AddLine(mesh, 12, 12, 13, 250.0), AddLine(mesh, 13, 13, 14, 250.0),
                   AddLine(mesh, 14, 14, 11, 250.0)};
    // The map key has to equal the hole's own number, because the file gives only the number, as
    // in H1, and the reader files the hole under it. The same goes for trees and regions.
    r1.holes[1] = hole;
    kyMeshTree tree(2);
    tree.label = "Wall line";
    tree.curves = {AddLine(mesh, 21, 21, 22, 125.0), AddLine(mesh, 22, 22, 23, 125.0)};
    r1.trees[2] = tree;
    // An internal point lives in its region's list and not in mesh.points, so the slab has 12
    // points in the map and this one besides.
    kyMeshInternalPoint column(7);
    column.label = "PINT7";
    column.x = x0 + 5000.0, column.y = y0 + 3000.0, column.z = 3500.1;
    // Has to name the region that holds the point: the file writes it as R1 on the point's line,
    // and the reader puts the point back by that number alone.
    column.region = 1;
    column.step = 100.0;
    column.radius = 600.0;
    r1.internalPoints = {column};
    r2.label = "Balcony";
    // QL2, the edge from point 2 to point 3, was already added for the first region and is only
    // named here. The arc returns from 3 over 31 to 2 and closes the outline. Point 31 lies 2000
    // from the edge's middle, as points 2 and 3 do, so the arc is a half circle.
    r2.curves = {"QL2", AddArc(mesh, 5, 3, 31, 2, 400.0)};
    mesh.regions = {{1, r1}, {2, r2}};
    return mesh;
}

// Sizes are compared first and then each name of a is looked up in b, which together prove that
// both hold the same names. A failed ASSERT leaves only this helper, so the calling test goes on
// after it.
void ExpectSameMesh(const kyMesh& a, const kyMesh& b)
{
    ASSERT_EQ(a.points.size(), b.points.size());
    for (const auto& [name, p] : a.points) {
        SCOPED_TRACE(name);
        ASSERT_EQ(b.points.count(name), 1u);
        const kyMeshPoint& q = b.points.at(name);
        // Every bit of every coordinate: the mesh must land on the model's own nodes.
        EXPECT_EQ(p.number, q.number);
        EXPECT_EQ(p.x, q.x);
        EXPECT_EQ(p.y, q.y);
        EXPECT_EQ(p.z, q.z);
    }
    ASSERT_EQ(a.curves.size(), b.curves.size());
    for (const auto& [name, c] : a.curves) {
        SCOPED_TRACE(name);
        ASSERT_EQ(b.curves.count(name), 1u);
        const kyMeshCurve& d = b.curves.at(name);
        EXPECT_EQ(c.number, d.number);
        EXPECT_EQ(c.type, d.type);
        EXPECT_EQ(c.points, d.points);
        // Steps are written with six significant digits, unlike coordinates. Exact equality holds
        // here because the slab's steps, such as 500 and 125, fit in six digits; a step like 1.0 /
        // 3.0 in the fixture would fail.
        EXPECT_EQ(c.step, d.step);
    }
    ASSERT_EQ(a.regions.size(), b.regions.size());
    for (const auto& [number, r] : a.regions) {
        SCOPED_TRACE(r.label);
        ASSERT_EQ(b.regions.count(number), 1u);
        const kyMeshRegion& s = b.regions.at(number);
        EXPECT_EQ(r.label, s.label);
        EXPECT_EQ(r.ref, s.ref);
        EXPECT_EQ(r.inactive, s.inactive);
        EXPECT_EQ(r.curves, s.curves);
        ASSERT_EQ(r.holes.size(), s.holes.size());
        // Holes, and trees below, are matched by number. With equal sizes a differing number makes
        // at() throw, which gtest reports as a failure of the test.
        for (const auto& [h, hole] : r.holes) {
            EXPECT_EQ(hole.label, s.holes.at(h).label);
            EXPECT_EQ(hole.curves, s.holes.at(h).curves);
        }
        ASSERT_EQ(r.trees.size(), s.trees.size());
        for (const auto& [t, tree] : r.trees) {
            EXPECT_EQ(tree.label, s.trees.at(t).label);
            EXPECT_EQ(tree.curves, s.trees.at(t).curves);
        }
        // Internal points are a list, so their order counts too. The size check must stay an
        // ASSERT, since the loop indexes both lists.
        ASSERT_EQ(r.internalPoints.size(), s.internalPoints.size());
        for (std::size_t i = 0; i < r.internalPoints.size(); ++i) {
            const kyMeshInternalPoint &p = r.internalPoints[i], &q = s.internalPoints[i];
            EXPECT_EQ(p.label, q.label);
            EXPECT_EQ(p.number, q.number);
            EXPECT_EQ(p.x, q.x);
            EXPECT_EQ(p.y, q.y);
            EXPECT_EQ(p.z, q.z);
            EXPECT_EQ(p.region, q.region);
            EXPECT_EQ(p.step, q.step);
            EXPECT_EQ(p.radius, q.radius);
        }
    }
}

// Gives the region file as a string, without touching the disk. A curve label the mesh does not
// hold makes the collecting step throw before any text is written.
std::string Written(const kyMesh& mesh, const std::string& title = "/m/slab")
{
    std::ostringstream os;
    WriteRegionFileText(os, title, mesh, CollectRegionFileEntities(mesh));
    return os.str();
}

TEST(RegionFile, WrittenModelReadsBackTheSame)
{
    const kyMesh mesh = SlabMesh();
    std::istringstream in(Written(mesh));
    kyMesh read;
    // An empty string means success; otherwise the reader returns its error text. The target
    // starts empty, so all that is compared afterwards came from the file, including labels such
    // as "Floor slab", which the text carries only in its *** lines.
    ASSERT_EQ(ReadRegionFile(in, read), "");
    ExpectSameMesh(mesh, read);
}

TEST(RegionFile, TextFollowsTheMesherGrammar)
{
    kyMesh mesh;
    AddPoint(mesh, 1, 0, 0);
    AddPoint(mesh, 2, 10, 0);
    // One third shows the coordinate format: 17 significant digits, enough for a double to read
    // back bit for bit.
    AddPoint(mesh, 3, 10, 1.0 / 3.0);
    AddPoint(mesh, 9, 5, 5); // on no curve
    kyMeshRegion r(3);
    r.label = "REGION 3";
    r.ref = 0.1;
    // The steps cover the short number format: 2.5 stays as it is, 1e-7 becomes 1e-07 and
    // 0.333333333 is cut to 0.333333. The arc is added last but printed first, because CURVES is
    // ordered by label and C4 sorts before QL1. The region line keeps the order of this list.
    r.curves = {AddLine(mesh, 1, 1, 2, 2.5), AddLine(mesh, 2, 2, 3, 1e-7), AddArc(mesh, 4, 3, 2, 1, 0.333333333)};
    kyMeshHole h(2);
    h.label = "H2";
    // The hole reuses an outline curve to show that a curve named twice appears once under CURVES.
    h.curves = {"QL1"};
    r.holes[2] = h;
    kyMeshInternalPoint p(5);
    p.label = "PINT5";
    p.x = 1, p.y = 2, p.z = 0;
    p.region = 3;
    p.step = 0.5;
    p.radius = 2;
    r.internalPoints = {p};
    mesh.regions[3] = r;
    EXPECT_EQ(Written(mesh), "/m/slab\n"
                             "POINTS\n"
                             "P1 0 0 0\n"
                             "P2 10 0 0\n"
                             "P3 10 0.33333333333333331 0\n"
                             "*** internal points in region REGION 3\n"
                             "PINT5 1 2 0 R3 STEP 0.5 RAD 2\n"
                             "CURVES\n"
                             "C4 P3 P2 P1 STEP 0.333333\n"
                             "QL1 P1 P2 STEP 2.5\n"
                             "QL2 P2 P3 STEP 1e-07\n"
                             "SUBREGIONS\n"
                             "*** region: REGION 3\n"
                             "R3 PLANE QL1 QL2 C4  REF 0.1\n"
                             "*** hole: H2\n"
                             "H2 QL1 \n"
                             "END\n");
}

TEST(RegionFile, InactiveRegionsKeepTheirPointsButNotTheirCurves)
{
    kyMesh mesh = SlabMesh();
    for (auto& [n, r] : mesh.regions)
        r.inactive = true;
    const std::vector<std::string> lines = lines_of(Written(mesh));
    // Gives the index of a line, or the number of lines if it is absent. The count below is of the
    // lines between the two keywords: 12 points, one *** heading and the PINT7 line make 14. The
    // second region has no internal points and so adds no heading.
    const auto at = [&lines](const std::string& s) { return std::find(lines.begin(), lines.end(), s) - lines.begin(); };
    // Every point of every curve, and the internal point of the inactive region with its region number.
    EXPECT_EQ(at("CURVES") - at("POINTS") - 1, 12 + 2);
    // The spaces round R1 keep a longer number such as R10 from matching.
    EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("PINT7 ", 0) == 0 && l.find(" R1 ") != l.npos; }),
              lines.end());
    // Keywords on neighbouring lines prove that both sections are empty: no curve is written for
    // an inactive region, nor the region itself.
    EXPECT_EQ(at("SUBREGIONS"), at("CURVES") + 1);
    EXPECT_EQ(lines.back(), "END");
    EXPECT_EQ(at("END"), at("SUBREGIONS") + 1);
}

TEST(RegionFile, CurveMissingFromTheModelIsRefused)
{
    kyMesh mesh = SlabMesh();
    // The unknown label sits in a hole, so the check must reach beyond the outline curves. It is
    // the collecting step that throws, before any output exists.
    mesh.regions[1].holes[1].curves.push_back("QL99");
    EXPECT_EQ(thrown_by([&] { CollectRegionFileEntities(mesh); }), "invalid curve id");
}

// One limit to try: fill must leave the model with exactly the number of items it is given, and
// message is the text expected when that number is one above the limit.
struct LimitCase {
    const char* name;
    std::size_t limit;
    std::function<void(CkyStruct&, std::size_t)> fill;
    std::string message;
};

// Starts from an empty mesh each time, so a fill can run twice on one model without adding to its
// earlier items. It leaves region 1 with three points and three lines, 1-2-3-1, which is why the
// fills count on from 4. The reference stays good while other regions are added.
kyMeshRegion& Square(CkyStruct& m)
{
    m.m_Mesh = kyMesh();
    AddPoint(m.m_Mesh, 1, 0, 0);
    AddPoint(m.m_Mesh, 2, 1, 0);
    AddPoint(m.m_Mesh, 3, 1, 1);
    kyMeshRegion& r = m.m_Mesh.regions[1];
    r.number = 1;
    r.label = "R1";
    r.curves = {AddLine(m.m_Mesh, 1, 1, 2, 1), AddLine(m.m_Mesh, 2, 2, 3, 1), AddLine(m.m_Mesh, 3, 3, 1, 1)};
    return r;
}

TEST(RegionFile, LimitsPassAtTheirValueAndFailOneAbove)
{
    const LimitCase cases[] = {
        {"regions", 200,
         [](CkyStruct& m, std::size_t n) {
             // Region 1 is copied under the keys 2 to n, giving n regions. The copies share its
             // three curves, so the limit on curves stays out of play.
             Square(m);
             for (std::size_t i = 2; i <= n; ++i)
                 m.m_Mesh.regions[static_cast<int>(i)] = m.m_Mesh.regions[1];
         },
         "The number of regions (201) in the mesh model is greater than the maximum sub-regions allowed (200)"},
        {"points", 13000,
         [](CkyStruct& m, std::size_t n) {
             Square(m);
             // Points 1 to 3 exist already, so the loop ends at n in total. The added points lie
             // on no curve and count all the same.
             for (std::size_t i = 4; i <= n; ++i)
                 AddPoint(m.m_Mesh, static_cast<int>(i), double(i), 0);
         },
         "Total number of control points in the mesh model must be less than 13000"},
        {"curves", 5000,
         [](CkyStruct& m, std::size_t n) {
             Square(m);
             // All the added lines join points 1 and 2. Only the labels differ, and that is enough
             // for each to count as a curve.
             for (std::size_t i = 4; i <= n; ++i)
                 AddLine(m.m_Mesh, static_cast<int>(i), 1, 2, 1);
         },
         "Total number of curves in the mesh model must be less than 5000"},
        {"internal points", 9999,
         [](CkyStruct& m, std::size_t n) {
             // The total is split over two regions: at the limit 9998 + 1 = 9999 passes, and 9999
             // + 1 = 10000 fails although neither region alone is above the limit.
             Square(m).internalPoints.resize(n - 1);
             m.m_Mesh.regions[2].internalPoints.resize(1); // counted over all regions
         },
         "Total number of internal points cannnot exceed 9999"},
        {"trees", 70,
         [](CkyStruct& m, std::size_t n) {
             kyMeshRegion& r = Square(m);
             // Each tree is the single line QL1, which is connected by itself, so only the number
             // of trees can cause a refusal.
             for (std::size_t i = 1; i <= n; ++i) {
                 kyMeshTree t(static_cast<int>(i));
                 t.curves = {"QL1"};
                 r.trees[t.number] = t;
             }
         },
         "Region R1 contains too many trees (70)"},
        {"holes", 30,
         [](CkyStruct& m, std::size_t n) {
             kyMeshRegion& r = Square(m);
             // The holes have no curves. Thirty of them pass, so an empty hole is not refused by
             // this check.
             for (std::size_t i = 1; i <= n; ++i)
                 r.holes[static_cast<int>(i)] = kyMeshHole(static_cast<int>(i));
         },
         "Region R1 contains too many holes (30)"},
        {"curves of a hole", 200,
         [](CkyStruct& m, std::size_t n) {
             kyMeshHole h(4);
             h.label = "H4";
             // One label repeated n times is enough, because the limit counts entries in the list
             // and not different curves.
             h.curves.assign(n, "QL1");
             Square(m).holes[4] = h;
         },
         "Hole H4 in region R1 contains more curves than allowed (200)"},
        {"curves of a tree", 150,
         [](CkyStruct& m, std::size_t n) {
             kyMeshTree t(1);
             t.label = "T1";
             t.curves.assign(n, "QL1");
             Square(m).trees[1] = t;
         },
         "Tree T1 in region R1 contains more curves than allowed (150)"},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        CkyStruct model;
        c.fill(model, c.limit);
        EXPECT_EQ(MeshModelLimitFailure(model), "");
        // The same model is filled again, which works because every fill goes through Square and
        // so drops the first mesh.
        c.fill(model, c.limit + 1);
        EXPECT_EQ(MeshModelLimitFailure(model), c.message);
    }
}

TEST(RegionFile, LimitsFollowTheModelsSettingsAndTreesMustConnect)
{
    CkyStruct model;
    model.m_nMaxSubregions = 1;
    kyMeshRegion& r = Square(model);
    // The copy brings the label R1 with it; it gets its own label further down, since the messages
    // name a region by label and not by key.
    model.m_Mesh.regions[2] = r;
    EXPECT_EQ(MeshModelLimitFailure(model),
              "The number of regions (2) in the mesh model is greater than the maximum sub-regions allowed (1)");
    model.m_nMaxSubregions = 200;
    kyMeshTree t(1);
    t.label = "T1";
    AddPoint(model.m_Mesh, 8, 5, 5);
    AddPoint(model.m_Mesh, 9, 6, 5);
    // QL1 joins points 1 and 2, QL8 joins 8 and 9. They share no point, so the tree falls into two
    // pieces.
    t.curves = {"QL1", AddLine(model.m_Mesh, 8, 8, 9, 1)};
    // An inactive region's tree is checked too.
    model.m_Mesh.regions[2].inactive = true;
    model.m_Mesh.regions[2].label = "R2";
    model.m_Mesh.regions[2].trees[1] = t;
    EXPECT_EQ(MeshModelLimitFailure(model), "Unconnected tree are encountered in region R2");
    // This arc starts at point 2, an end of QL1, so the tree would be connected. It is refused for
    // its type, and by an exception instead of a returned message.
    model.m_Mesh.regions[2].trees[1].curves = {"QL1", AddArc(model.m_Mesh, 9, 2, 8, 9, 1)};
    EXPECT_EQ(thrown_by([&] { MeshModelLimitFailure(model); }), "invalid mesh curve type");
}

// A small valid file that later tests alter by replacing text. It holds a second P1 line, a word
// xx that names no curve, and a region without a *** label line.
const char* const kSmallFile = "title\n"
                               "POINTS\n"
                               "P1 0 0 0\n"
                               "P2 10 0 0\n"
                               "P3 10 10 0\n"
                               "P1 1 1 1\n"
                               "CURVES\n"
                               "QL1 P1 P2 STEP 1\n"
                               "QL2 P2 P3 STEP 1\n"
                               "C3 P3 P2 P1 STEP 2\n"
                               "SUBREGIONS\n"
                               "R2 PLANE QL1 xx C3 REF 0.1\n"
                               "END\n";

TEST(RegionFile, ReaderTakesWhatTheFileNamesAndKeepsTheRest)
{
    kyMesh mesh;
    AddPoint(mesh, 7, 7, 7);
    std::istringstream in(kSmallFile);
    ASSERT_EQ(ReadRegionFile(in, mesh), "");
    // A repeated point's last line wins; the model's own point stays.
    EXPECT_EQ(mesh.points.at("P1").x, 1.0);
    EXPECT_EQ(mesh.points.count("P7"), 1u);
    const kyMeshRegion& r = mesh.regions.at(2);
    // The word xx is passed over without an error, and QL2, though read as a curve, is not added
    // because the region does not name it.
    EXPECT_EQ(r.curves, (std::vector<std::string>{"QL1", "C3"}));
    EXPECT_EQ(r.ref, 0.1);
    // Without a *** line the label is made from the region's number.
    EXPECT_EQ(r.label, "R2");
    EXPECT_EQ(mesh.curves.at("C3").points, (std::vector<int>{3, 2, 1}));
}

TEST(RegionFile, BadSectionLeavesTheModelAsItWas)
{
    // Replaces the first occurrence of a text in the small file. The text must occur there: if it
    // does not, find returns npos and replace throws std::out_of_range.
    const auto with = [](const std::string& from, const std::string& to) {
        std::string s = kSmallFile;
        s.replace(s.find(from), from.size(), to);
        return s;
    };
    // Every case spoils one place, and the message tells only the section. QL9 and C1 are curve
    // names found neither in the file nor in the slab, and unlike the word xx they are errors.
    const struct {
        const char* name;
        std::string file;
        const char* message;
    } cases[] = {
        {"point of three items", with("P2 10 0 0", "P2 10 0"), "Error reading POINTS section in the file"},
        {"internal point without its step", with("P3 10 10 0", "PINT3 1 1 0 R2 STEP 1 RAD"),
         "Error reading POINTS section in the file"},
        {"curve Q5", with("QL2 P2 P3 STEP 1", "Q5 P2 P3 STEP 1"), "Error reading CURVES section in the file"},
        {"arc of two points", with("C3 P3 P2 P1 STEP 2", "C3 P3 P2 STEP 2"),
         "Error reading CURVES section in the file"},
        {"cylinder", with("PLANE", "CYLINDER"), "Error reading Regions section in the file"},
        {"missing curve", with("QL1 xx", "QL9 xx"), "Error reading Regions section in the file"},
        {"line named as arc", with("QL1 xx", "C1 xx"), "Error reading Regions section in the file"},
        {"hole before any region", with("R2 PLANE", "H1 QL1 QL2\nR2 PLANE"),
         "Error reading Regions section in the file"},
        {"line too long", with("P2 10 0 0", "P2 10 0 0 " + std::string(2560, 'x')),
         "Error reading POINTS section in the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kyMesh mesh = SlabMesh();
        std::istringstream in(c.file);
        EXPECT_EQ(ReadRegionFile(in, mesh), c.message);
        // The cases that fail under CURVES or SUBREGIONS come after good points were read, among
        // them a P1 that differs from the slab's. The comparison therefore shows that nothing is
        // stored until the whole file has been accepted.
        ExpectSameMesh(mesh, SlabMesh());
    }
}

TEST(RegionFile, InternalPointsReplaceTheirRegionsList)
{
    kyMesh mesh = SlabMesh();
    // Keywords and the region letter are in lower case here, and the reader must take them like
    // the capitals.
    std::istringstream in("t\npoints\n*** internal points in region 9\nPINT3 1 2 3 r9 STEP 0.5 RAD 4\n"
                          "PINT4 1 2 3 R1 STEP 1 RAD 1\nend\n");
    ASSERT_EQ(ReadRegionFile(in, mesh), "");
    // The slab's own PINT7 is gone: the points read for a region take the place of its list and
    // are not added to it.
    ASSERT_EQ(mesh.regions.at(1).internalPoints.size(), 1u);
    EXPECT_EQ(mesh.regions.at(1).internalPoints[0].label, "PINT4");
    // The file's region 9 does not exist: it is made to hold its points.
    const kyMeshRegion& made = mesh.regions.at(9);
    ASSERT_EQ(made.internalPoints.size(), 1u);
    EXPECT_EQ(made.internalPoints[0].step, 0.5);
    EXPECT_EQ(made.internalPoints[0].radius, 4.0);
    EXPECT_TRUE(made.curves.empty());
    // Nothing else of the slab changed (it has no CURVES or SUBREGIONS in this file).
    EXPECT_EQ(mesh.regions.at(1).curves.size(), 4u);
}

TEST(RegionFile, CircleTemplateGivesTheRimStep)
{
    std::ostringstream os;
    // Radius 12 with 8 divisions of the rim: the step is 2 x pi x 12 / 8 = 9.42478, the value
    // expected on all three arcs.
    WriteCircleRegionFile(os, "/m/disc", 12.0, 8);
    const std::vector<std::string> lines = lines_of(os.str());
    // Title, POINTS, six rim points, the centre PINT0, CURVES, three arcs, SUBREGIONS, R1 and END
    // make 16. The fixed indices below rest on this order.
    ASSERT_EQ(lines.size(), 16u);
    EXPECT_EQ(lines[0], "/m/disc");
    EXPECT_EQ(lines[2], "P1 12 0 0");
    EXPECT_EQ(lines[8], "PINT0 0 0 0");
    EXPECT_EQ(lines[10], "C1 P1 P6 P5 STEP 9.42478");
    EXPECT_EQ(lines[11], "C2 P5 P4 P3 STEP 9.42478");
    EXPECT_EQ(lines[12], "C3 P3 P2 P1 STEP 9.42478");
    EXPECT_EQ(lines[14], "R1 PLANE C1 C2 C3 REF 0");
    // P4 at 90 degrees: on the circle to every written digit.
    std::istringstream p4(lines[5]);
    std::string name;
    double x = 0, y = 0;
    p4 >> name >> x >> y;
    EXPECT_EQ(name, "P4");
    EXPECT_NEAR(std::hypot(x, y), 12.0, 1e-12);
    EXPECT_NEAR(x, 0.0, 1e-8);
}

TEST(RegionFile, SideFilesOfTheMesherOnlyAreDeleted)
{
    kyTestFolder folder;
    // The base is the path without an extension; the function adds the endings itself.
    const std::string base = (folder.path() / "model").string();
    // Names that differ only in case must be separate files, as .LOG and .log here, so this test
    // needs a file system that tells case apart.
    for (const char* e : {".LOG", ".m3d", ".log", ".SUR", ".kxm", ".M3D"})
        folder.write(std::string("model") + e, "x");
    // A folder with the exact name of a side file of the base "model2"; the second call below must
    // leave it in place.
    std::filesystem::create_directory(base + "2.m3d");
    DeleteMeshSideFiles(base);
    DeleteMeshSideFiles(base + "2");
    for (const char* e : {".LOG", ".m3d"})
        EXPECT_FALSE(std::filesystem::exists(base + e)) << e;
    // The analysis log, the model, another case of the name and a folder are not the mesher's.
    for (const char* e : {".log", ".SUR", ".kxm", ".M3D", "2.m3d"})
        EXPECT_TRUE(std::filesystem::exists(base + e)) << e;
}

TEST(RegionFile, WriterSaysWhyNoFileWasWritten)
{
    // Collects the messages in the order they are shown. The three refused calls below must give
    // exactly one each, which is what the indices 0 to 2 rely on.
    kyRecordingHost host;
    kyScopedHost scoped(host);
    kyTestFolder folder;
    const std::string base = (folder.path() / "slab").string();
    CkyStruct model;
    EXPECT_FALSE(WriteRegionFile(model, base));
    model.m_Mesh = SlabMesh();
    model.m_nMaxSubregions = 1;
    // Stands for the output of an earlier mesher run, to show when the writer removes it.
    folder.write("slab.m3d", "old output");
    EXPECT_FALSE(WriteRegionFile(model, base));
    // A limit refused: nothing written, nothing deleted.
    EXPECT_TRUE(std::filesystem::exists(base + ".m3d"));
    model.m_nMaxSubregions = 200;
    // The folder "no" is never made, so opening the file fails even though the model is within its
    // limits again.
    EXPECT_FALSE(WriteRegionFile(model, (folder.path() / "no" / "slab").string()));
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].text, "There is no mesh region defined.");
    EXPECT_EQ(host.messages[1].text,
              "The number of regions (2) in the mesh model is greater than the maximum sub-regions allowed (1)");
    EXPECT_EQ(host.messages[2].text, "Error open file " + (folder.path() / "no" / "slab.SUR").string());
    EXPECT_FALSE(std::filesystem::exists(base + ".SUR"));

    // Only a successful write removes the old .m3d, so output of the previous mesh cannot be taken
    // for that of the new region file.
    ASSERT_TRUE(WriteRegionFile(model, base));
    EXPECT_FALSE(std::filesystem::exists(base + ".m3d"));
    std::ifstream in(base + ".SUR");
    kyMesh read;
    ASSERT_EQ(ReadRegionFile(in, read), "");
    ExpectSameMesh(model.m_Mesh, read);
}

// Lines as the mesher prints them.
std::string NodeLine(int n, double x, double y, double z)
{
    // Coordinates carry 15 significant digits here, two fewer than in the region file. A test that
    // compares them exactly must use values that fit, as 123456.789012345 does.
    return kyFormat("Node : %6i %+22.15g  %+22.15g  %+22.15g    %s\n", n, x, y, z, "R1");
}

std::string ElementLine(int n, int a, int b, int c, int d)
{
    return kyFormat("Element : %6i   %6i %6i %6i %6i  %s\n", n, a, b, c, d, "R1");
}

TEST(MeshOutput, NumbersFollowTheModelsLast)
{
    // The title line contains "Node : " and ends in NODES on purpose: a reader that searched for
    // these words anywhere in a line would take it for a node or a section.
    const std::string file = "/m/Node : x/slabNODES\n" + NodeLine(1, 123456.789012345, -2.5, 0) + NodeLine(2, 1, 0, 0) +
                             NodeLine(3, 1, 1, 0) + NodeLine(4, 0, 1, 0) + "END_OF_NODES\nELEMENTS\n" +
                             ElementLine(1, 1, 2, 3, 4) + "END_OF_ELEMENTS\nEND\n";
    std::istringstream in(file);
    // The last node and shell numbers of the model, 120 and 40, are added to the file's own: node
    // 1 becomes 121 and element 1 becomes 41. The element's corners move by the node offset, so 1
    // 2 3 4 become 121 to 124.
    const kyMeshOutput out = ReadMeshOutput(in, 120, 40);
    EXPECT_EQ(numbers(out.nodes), (std::vector<int>{121, 122, 123, 124}));
    EXPECT_EQ(out.nodes[0].x, 123456.789012345);
    EXPECT_EQ(out.nodes[0].y, -2.5);
    ASSERT_EQ(out.shells.size(), 1u);
    const kyShell4& s = out.shells[0];
    EXPECT_EQ(s.number, 41);
    EXPECT_EQ(s.newNumber, 41);
    EXPECT_EQ((std::vector<int>{s.node1, s.node2, s.node3, s.node4}), (std::vector<int>{121, 122, 123, 124}));
    // Only the lowest bit of the status is checked; the others may hold anything.
    EXPECT_EQ(s.status & 1, 1);
}

TEST(MeshOutput, DamagedFileGivesNothing)
{
    const std::string nodes = NodeLine(1, 0, 0, 0) + NodeLine(2, 1, 0, 0) + NodeLine(3, 1, 1, 0);
    const struct {
        const char* name;
        std::string file;
        const char* message;
    } cases[] = {
        {"corner the file lacks", nodes + ElementLine(1, 1, 2, 3, 4),
         "Error reading mesh output file: element 1 uses node 4, which the file does not give"},
        {"coordinate cut short", nodes + "Node : 4 1.0 2.0\n", "Error reading mesh output file, line = 4"},
        {"coordinate not a number", "Node : 1 1.0 2.0 nan R1\n", "Error reading mesh output file, line = 1"},
        {"node given twice", nodes + NodeLine(2, 5, 5, 5), "Error reading mesh output file, line = 4"},
        {"node number 0", NodeLine(0, 0, 0, 0), "Error reading mesh output file, line = 1"},
        {"element given twice", nodes + NodeLine(4, 0, 1, 0) + ElementLine(1, 1, 2, 3, 4) + ElementLine(1, 1, 2, 3, 4),
         "Error reading mesh output file: an element number is given twice"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::istringstream in(c.file);
        // Unlike the region file reader, this one reports errors by throwing, so no partly filled
        // result can reach the caller. With both offsets 0 the numbers are those of the file.
        EXPECT_EQ(thrown_by([&] { ReadMeshOutput(in, 0, 0); }), c.message);
    }
}

} // namespace
