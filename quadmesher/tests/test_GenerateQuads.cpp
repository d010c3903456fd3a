// Whole jobs through the loaded plug-in: a plate with a hole, a tree and an internal point, a circle in arcs,
// and what a failed job leaves behind.
#include "quadmesher/GmshQuadSurface.h"
#include "quadmesher/tests/QuadMesherTesting.h"

#include <algorithm>
#include <clocale>
#include <cmath>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

using namespace quadmesherTesting;

namespace {

// 10 x 6 plate, a 2 x 2 hole, an L-shaped tree of two lines and a refined internal point.
std::string plateFile(const std::string& tree = "T1 QL9 QL10 \n")
{
    // QL1 to QL4 enclose 10 x 6 = 60 and the hole H1 takes away 4, so a full mesh of R1 covers 56.
    // QL11 stands in CURVES but the default tree does not name it. `tree` must end with its own
    // newline, because END follows it directly.
    return "plate\n"
           "POINTS\n"
           "P1 0 0 0\nP2 10 0 0\nP3 10 6 0\nP4 0 6 0\n"
           "P5 6 2 0\nP6 8 2 0\nP7 8 4 0\nP8 6 4 0\n"
           "P9 1 1 0\nP10 3 1 0\nP11 3 4 0\nP12 1 5 0\nP13 2 5 0\n"
           "*** internal points in region R1\n"
           "PINT1 4.5 3 0 R1 STEP 0.2 RAD 0.5\n"
           "CURVES\n"
           "QL1 P1 P2 STEP 0.5\nQL2 P2 P3 STEP 0.5\nQL3 P3 P4 STEP 0.5\nQL4 P4 P1 STEP 0.5\n"
           "QL5 P5 P6 STEP 0.5\nQL6 P6 P7 STEP 0.5\nQL7 P7 P8 STEP 0.5\nQL8 P8 P5 STEP 0.5\n"
           "QL9 P9 P10 STEP 0.5\nQL10 P10 P11 STEP 0.5\nQL11 P12 P13 STEP 0.5\n"
           "SUBREGIONS\n"
           "*** region: R1\n"
           "R1 PLANE QL1 QL2 QL3 QL4  REF 0.1\n"
           "*** hole: H1\n"
           "H1 QL5 QL6 QL7 QL8 \n"
           "*** tree: T1\n" +
           tree + "END\n";
}

// Shoelace formula over x and y; z is ignored, so it fits meshes in the XY plane. The result is
// positive for counter-clockwise nodes and negative for clockwise ones. For (0,0), (1,0), (1,1),
// (0,1) the terms are 0, 1, 1, 0 and half their sum is 1. Node numbers start at 1, hence the - 1
// on each index.
double quadArea(const MeshFile& mesh, const MeshElement& e)
{
    double area = 0;
    for (int k = 0; k < 4; ++k) {
        const MeshNode& a = mesh.nodes[e.nodes[k] - 1];
        const MeshNode& b = mesh.nodes[e.nodes[(k + 1) % 4] - 1];
        area += a.x * b.y - b.x * a.y;
    }
    return 0.5 * area;
}

// Gives the one-based number of the first node within 1e-9 of (x, y). Numbers start at 1, so 0 is
// free to mean that there is no such node.
int nodeAt(const MeshFile& mesh, double x, double y)
{
    for (std::size_t i = 0; i < mesh.nodes.size(); ++i)
        if (std::hypot(mesh.nodes[i].x - x, mesh.nodes[i].y - y) < 1e-9)
            return static_cast<int>(i) + 1;
    return 0;
}

// Each edge is stored with its lower node number first, so the sides 7-3 and 3-7 of two
// neighbouring elements become the one entry (3, 7). A lookup has to order its pair the same way.
std::set<std::pair<int, int>> elementEdges(const MeshFile& mesh)
{
    std::set<std::pair<int, int>> edges;
    for (const MeshElement& e : mesh.elements)
        for (int k = 0; k < 4; ++k)
            edges.insert(std::minmax(e.nodes[k], e.nodes[(k + 1) % 4]));
    return edges;
}

// The nodes on the segment a-b, from a to b; each step between them must be an element edge.
void expectMeshedLine(const MeshFile& mesh, double ax, double ay, double bx, double by, double step)
{
    // Built once here, since collecting the edges walks through the whole mesh.
    const auto edges = elementEdges(mesh);
    std::vector<std::pair<double, int>> along;
    // The two ends must differ, because the projection below divides by the square of this length.
    const double length = std::hypot(bx - ax, by - ay);
    for (std::size_t i = 0; i < mesh.nodes.size(); ++i) {
        // Position of the node's projection on the line, 0 at a and 1 at b. From (1,1) to (3,1),
        // the node (2,1) gives 1 * 2 / 4 = 0.5.
        const double t = ((mesh.nodes[i].x - ax) * (bx - ax) + (mesh.nodes[i].y - ay) * (by - ay)) / (length * length);
        // Distance of the node from its own projection, which is zero for a node on the line.
        const double off = std::hypot(mesh.nodes[i].x - (ax + t * (bx - ax)), mesh.nodes[i].y - (ay + t * (by - ay)));
        // `off` is a length, while t is a fraction of the segment. The slack of 1e-12 keeps the
        // end nodes when rounding puts their t just outside 0 to 1.
        if (off < 1e-9 && t > -1e-12 && t < 1 + 1e-12)
            along.emplace_back(t, static_cast<int>(i) + 1);
    }
    // Pairs sort by t first, so neighbours in the list are neighbours along the segment, whatever
    // their node numbers.
    std::sort(along.begin(), along.end());
    // Guards front() and back() against an empty list. A failed ASSERT returns from this helper
    // only, and the calling test goes on.
    ASSERT_GE(along.size(), 2u);
    EXPECT_NEAR(along.front().first, 0.0, 1e-12);
    EXPECT_NEAR(along.back().first, 1.0, 1e-12);
    for (std::size_t i = 0; i + 1 < along.size(); ++i) {
        // The difference in t times the length is the spacing in model units. The step is an upper
        // bound with one percent of slack: 0.5 allows 0.505, and a finer division passes too.
        EXPECT_LE((along[i + 1].first - along[i].first) * length, step * 1.01);
        // Spacing alone would also accept nodes that merely lie on the line while elements cross
        // it, so each neighbouring pair must be the side of some element.
        EXPECT_TRUE(edges.count(std::minmax(along[i].second, along[i + 1].second)))
            << "nodes " << along[i].second << " and " << along[i + 1].second << " are no element edge";
    }
}

// Sweeps through the nodes by rising x. Two nodes are at least as far apart as their x values, so
// the inner loop can stop once that gap reaches 1e-6. Distance is taken in x and y, so the mesh
// must not have nodes that differ in z alone.
void expectNoCoincidentNodes(const MeshFile& mesh)
{
    // Indices are sorted instead of the nodes, so that a failure can still name the node numbers
    // of the file.
    std::vector<std::size_t> order(mesh.nodes.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return mesh.nodes[a].x < mesh.nodes[b].x; });
    for (std::size_t i = 0; i < order.size(); ++i)
        for (std::size_t j = i + 1; j < order.size() && mesh.nodes[order[j]].x - mesh.nodes[order[i]].x < 1e-6; ++j)
            EXPECT_GT(std::hypot(mesh.nodes[order[i]].x - mesh.nodes[order[j]].x,
                                 mesh.nodes[order[i]].y - mesh.nodes[order[j]].y),
                      1e-6)
                << "nodes " << order[i] + 1 << " and " << order[j] + 1;
}

// Gives these tests their own suite name; the folder and the helpers come from the base fixture.
class GenerateQuads : public QuadMesherTest {};

TEST_F(GenerateQuads, PlateWithHoleTreeAndInternalPointGivesQuadsOverItsArea)
{
    ASSERT_EQ(run(write("plate.SUR", plateFile())), 0);
    EXPECT_TRUE(received(" *       Meshing successfully completed.             *\n"));
    const MeshFile mesh = readMeshFile(m_dir / "plate.m3d");
    ASSERT_TRUE(mesh.bComplete);
    ASSERT_FALSE(mesh.elements.empty());

    // A quad of the opposite orientation adds to `area` but subtracts from `signedArea`, so the
    // two sums differ in size as soon as orientations are mixed.
    double signedArea = 0, area = 0;
    for (const MeshElement& e : mesh.elements) {
        // A repeated node would shrink the set below four, which catches a triangle written as a
        // quad with a doubled corner.
        std::set<int> distinct(e.nodes, e.nodes + 4);
        EXPECT_EQ(distinct.size(), 4u);
        // This has to be an ASSERT, because quadArea below uses these numbers as indices without
        // checking them.
        for (int n : e.nodes)
            ASSERT_TRUE(n >= 1 && n <= static_cast<int>(mesh.nodes.size()));
        EXPECT_EQ(e.subregion, "R1");
        signedArea += quadArea(mesh, e);
        area += std::fabs(quadArea(mesh, e));
    }
    // 60 - 4 = 56, the plate without its hole. A mesh that filled the hole would give 60.
    const double expected = 10.0 * 6.0 - 2.0 * 2.0;
    EXPECT_NEAR(area, expected, 1e-6 * expected);
    // One orientation throughout: no element folded over another.
    EXPECT_NEAR(std::fabs(signedArea), expected, 1e-6 * expected);
    // The hole is narrowed by 1e-9 on each side, so nodes on its rim, such as those at x = 6, are
    // not counted as inside.
    for (const MeshNode& n : mesh.nodes)
        EXPECT_FALSE(n.x > 6 + 1e-9 && n.x < 8 - 1e-9 && n.y > 2 + 1e-9 && n.y < 4 - 1e-9) << "a node in the hole";

    // The tree's lines and the internal point are in the mesh, the point with its finer step around it.
    expectMeshedLine(mesh, 1, 1, 3, 1, 0.5);
    // Second leg of the L, which starts at P10, where the first leg ends.
    expectMeshedLine(mesh, 3, 1, 3, 4, 0.5);
    // One side of the outline and one side of the hole get the same check as the tree, so boundary
    // curves also have to keep their step.
    expectMeshedLine(mesh, 0, 0, 10, 0, 0.5);
    expectMeshedLine(mesh, 6, 2, 8, 2, 0.5);
    const int point = nodeAt(mesh, 4.5, 3);
    ASSERT_NE(point, 0);
    EXPECT_EQ(mesh.nodes[point - 1].owner, "PINT1");
    // Looks just at the elements that touch the point. Their sides must be below 0.35, which lies
    // between the point's step of 0.2 and the curves' 0.5, so a mesh that ignored the finer step
    // would fail here.
    for (const MeshElement& e : mesh.elements)
        if (std::count(e.nodes, e.nodes + 4, point)) {
            for (int k = 0; k < 4; ++k) {
                const MeshNode& a = mesh.nodes[e.nodes[k] - 1];
                const MeshNode& b = mesh.nodes[e.nodes[(k + 1) % 4] - 1];
                EXPECT_LT(std::hypot(a.x - b.x, a.y - b.y), 0.35);
            }
        }
    // P10 ends QL9 and starts QL10. The node there belongs to the point, not to either of the
    // curves that meet in it.
    EXPECT_EQ(mesh.nodes[nodeAt(mesh, 3, 1) - 1].owner, "P10");
    // A tree curve that no subregion names is not meshed.
    EXPECT_EQ(nodeAt(mesh, 1, 5), 0);
    expectNoCoincidentNodes(mesh);
    // The count is right-aligned in ten columns: 161 nodes would be written as seven blanks and
    // then 161.
    EXPECT_TRUE(
        received(" Number of nodes (QUAD4):    " + std::string(10 - std::to_string(mesh.nodes.size()).size(), ' ') +
                 std::to_string(mesh.nodes.size()) + "\n"));
    // One count of elements, the mesh's quadrilaterals.
    const std::regex otherCount("[0-9]+ nodes [0-9]+ elements");
    for (const std::string& m : messages())
        EXPECT_FALSE(std::regex_search(m, otherCount)) << m;
    EXPECT_TRUE(
        received(" Number of elements:         " + std::string(10 - std::to_string(mesh.elements.size()).size(), ' ') +
                 std::to_string(mesh.elements.size()) + "\n"));
}

// Calls the filter directly, without a job or a folder. The last line has a number followed by the
// word "elements" and must still pass, so the filter cannot go by that word alone.
TEST(GmshLog, ProgressLinesAndTheKitsElementCountStayOutOfTheWindow)
{
    EXPECT_FALSE(kvsQuadMesher::ForwardsGmshLine("Progress: Meshing curve 3"));
    EXPECT_FALSE(kvsQuadMesher::ForwardsGmshLine("Info: 161 nodes 186 elements"));
    EXPECT_TRUE(kvsQuadMesher::ForwardsGmshLine("Info: Meshing 2D..."));
    EXPECT_TRUE(kvsQuadMesher::ForwardsGmshLine("Warning: 3 elements remain invalid in surface 1"));
}

TEST_F(GenerateQuads, TreeInPiecesFailsWithItsMessageWhenGuarded)
{
    // QL9 runs from (1,1) to (3,1) and QL11 from (1,5) to (2,5). They have no point in common, so
    // this tree falls into two pieces.
    const std::string pieces = "T1 QL9 QL11 \n";
    ASSERT_EQ(run(write("plate.SUR", plateFile(pieces)), true), 1);
    EXPECT_TRUE(receivedInOrder("Error processing tree T1. Make sure the tree are connected.",
                                " Unsuccessful return from Quad_Surface().\n"));
    // The closing line reaches the callback without a newline, unlike the line that is checked
    // before it.
    EXPECT_EQ(messages().back(), "Fatal error occurred");
    EXPECT_FALSE(std::filesystem::exists(m_dir / "plate.m3d"));

    // Without the guard the pieces are meshed as they are.
    messages().clear();
    // Text and file name are the same as before and just the guard differs, so the result shows
    // that the connection check depends on that flag.
    ASSERT_EQ(run(write("plate.SUR", plateFile(pieces)), false), 0);
    const MeshFile mesh = readMeshFile(m_dir / "plate.m3d");
    expectMeshedLine(mesh, 1, 1, 3, 1, 0.5);
    expectMeshedLine(mesh, 1, 5, 2, 5, 0.5);
}

TEST_F(GenerateQuads, TreeOutsideItsRegionOrPointOutsideFails)
{
    // Moves P13 from (2,5) to (2,7), above the plate's upper side at y = 6, so QL11 leaves the
    // region on its way from P12. The position is found in one copy of the text and used in
    // another, which works because both copies are equal.
    const std::string outside = plateFile().replace(plateFile().find("P13 2 5 0"), 9, "P13 2 7 0");
    // Makes QL11 the whole tree. The trailing blanks pad the new text to the 11 characters it
    // replaces. The guard is off here, so the failure does not come from the connection check.
    ASSERT_EQ(run(write("plate.SUR", std::string(outside).replace(outside.find("T1 QL9 QL10"), 11, "T1 QL11    "))), 1);
    EXPECT_TRUE(received(" Subregion R1: curve QL11 of tree T1 does not lie inside the subregion.\n"));
    messages().clear();
    std::string point = plateFile();
    // (7,3) is the middle of the hole: within the plate's outline, yet outside the region.
    point.replace(point.find("PINT1 4.5 3 0"), 13, "PINT1 7.0 3 0");
    ASSERT_EQ(run(write("plate.SUR", point)), 1);
    EXPECT_TRUE(received(" Internal point PINT1 lies outside subregion R1.\n"));
    EXPECT_EQ(messages().back(), "Fatal error occurred");
}

// Adds unsigned areas in space, so elements folded over each other raise the sum above the true
// area instead of cancelling out.
double meshArea(const MeshFile& mesh)
{
    double area = 0;
    for (const MeshElement& e : mesh.elements) {
        const MeshNode& a = mesh.nodes[e.nodes[0] - 1];
        const MeshNode& b = mesh.nodes[e.nodes[1] - 1];
        const MeshNode& c = mesh.nodes[e.nodes[2] - 1];
        const MeshNode& d = mesh.nodes[e.nodes[3] - 1];
        // Half the cross product of the diagonals: the area of a plane quad, whatever its plane.
        const double p[3] = {c.x - a.x, c.y - a.y, c.z - a.z}, q[3] = {d.x - b.x, d.y - b.y, d.z - b.z};
        // For a unit square the diagonals are (1,1,0) and (-1,1,0). Their cross product has length
        // 1 + 1 = 2, and half of it is the area 1.
        area += 0.5 * std::sqrt(std::pow(p[1] * q[2] - p[2] * q[1], 2) + std::pow(p[2] * q[0] - p[0] * q[2], 2) +
                                std::pow(p[0] * q[1] - p[1] * q[0], 2));
    }
    return area;
}

TEST_F(GenerateQuads, PlanesOutOfTheXYPlaneAndFilledPatchesKeepTheirArea)
{
    // The four curves are the same for all cases, so each case has to name its corners P1 to P4 in
    // order around the outline. In the tilted case z equals x: one side is sqrt(2) long and the
    // other 1, which gives the area sqrt(2).
    const struct {
        const char* name;
        std::string corners;
        double step;
        std::string region;
        double area;
    } cases[] = {
        {"a plane tilted by 45 degrees with an internal point",
         "P1 0 0 0\nP2 1 0 1\nP3 1 1 1\nP4 0 1 0\nPINT1 0.5 0.5 0.5 R1 STEP 0.05 RAD 0.1\n", 0.2,
         "R1 PLANE QL1 QL2 QL3 QL4 REF 0.35\n", std::sqrt(2.0)},
        {"a bilinear patch of four edges", "P1 0 0 0\nP2 1 0 0\nP3 1 1 0\nP4 0 1 0\n", 0.2,
         "R1 BILINEAR EDGE QL1 EDGE QL2 EDGE QL3 EDGE QL4 REF 0\n", 1.0},
        {"a slab in millimetres far from the origin",
         "P1 100000 200000 3000\nP2 106000 200000 3000\nP3 106000 204000 3000\nP4 100000 204000 3000\n", 500,
         "R1 PLANE QL1 QL2 QL3 QL4 REF 0\n", 6000.0 * 4000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages().clear();
        std::string curves = "CURVES\n";
        for (const char* line : {"QL1 P1 P2", "QL2 P2 P3", "QL3 P3 P4", "QL4 P4 P1"})
            curves += std::string(line) + " STEP " + std::to_string(c.step) + "\n";
        ASSERT_EQ(run(write("patch.SUR", "patch\nPOINTS\n" + c.corners + curves + "SUBREGIONS\n" + c.region + "END\n")),
                  0);
        const MeshFile mesh = readMeshFile(m_dir / "patch.m3d");
        // The tolerance is relative, so it suits all the sizes: for the slab of 24,000,000 it
        // allows 0.024.
        EXPECT_NEAR(meshArea(mesh), c.area, 1e-9 * c.area);
        expectNoCoincidentNodes(mesh);
        // The corners come back exactly as given, where the model's own nodes are.
        std::istringstream corners(c.corners);
        std::string name;
        double x, y, z;
        // Stops after four corners, so the PINT1 line that follows them in the first case is not
        // read as a corner.
        for (int i = 0; i < 4 && corners >> name >> x >> y >> z; ++i) {
            // The comparison uses == on purpose of exactness: a corner has to survive writing and
            // reading without any change, and its owner must be the point, not a curve that ends
            // there.
            bool bFound = false;
            for (const MeshNode& n : mesh.nodes)
                bFound = bFound || (n.x == x && n.y == y && n.z == z && n.owner == name);
            EXPECT_TRUE(bFound) << name;
        }
    }
}

TEST_F(GenerateQuads, RegionsThatShareACurveShareItsNodes)
{
    // Two unit squares side by side with QL2 at x = 1 in common. R1 follows QL2 from P2 to P3,
    // while R2's outline comes back from P3 to P2, against the curve's direction. R2's other sides
    // have a step of 0.25, the shared one 0.1.
    const std::string text = "two\nPOINTS\nP1 0 0 0\nP2 1 0 0\nP3 1 1 0\nP4 0 1 0\nP5 2 0 0\nP6 2 1 0\nCURVES\n"
                             "QL1 P1 P2 STEP 0.1\nQL2 P2 P3 STEP 0.1\nQL3 P3 P4 STEP 0.1\nQL4 P4 P1 STEP 0.1\n"
                             "QL5 P2 P5 STEP 0.25\nQL6 P5 P6 STEP 0.25\nQL7 P6 P3 STEP 0.25\nSUBREGIONS\n"
                             "R1 PLANE QL1 QL2 QL3 QL4  REF 0\nR2 PLANE QL5 QL6 QL7 QL2  REF 0\nEND\n";
    ASSERT_EQ(run(write("two.SUR", text)), 0);
    const MeshFile mesh = readMeshFile(m_dir / "two.m3d");
    EXPECT_NEAR(meshArea(mesh), 2.0, 1e-9);
    // If each region made its own nodes on QL2, they would show up here as coinciding pairs.
    expectNoCoincidentNodes(mesh);
    // Every node on the shared side belongs to elements of both regions.
    int shared = 0;
    for (std::size_t i = 0; i < mesh.nodes.size(); ++i) {
        if (std::fabs(mesh.nodes[i].x - 1) > 1e-12)
            continue;
        // Collects the subregions of the elements that use this node; one name alone would mean
        // that the regions are not joined there.
        std::set<std::string> regions;
        for (const MeshElement& e : mesh.elements)
            if (std::count(e.nodes, e.nodes + 4, static_cast<int>(i) + 1))
                regions.insert(e.subregion);
        EXPECT_EQ(regions, (std::set<std::string>{"R1", "R2"})) << "node " << i + 1;
        ++shared;
    }
    // A side of length 1 with a step of 0.1 needs at least ten segments, and so eleven nodes.
    EXPECT_GE(shared, 11);
    expectMeshedLine(mesh, 1, 0, 1, 1, 0.1);
}

// One job at a time, whatever the callers' threads: Gmsh has one model for the whole process.
TEST_F(GenerateQuads, JobsFromTwoThreadsBothSucceed)
{
    Plugin& plugin = Plugin::instance();
    // Parameters and callback are set once, before the threads start, so the threads do nothing
    // but run jobs.
    plugin.setMeshParameters(false, 200, 150, 150, 1000000);
    // Drops the lines, so that two threads do not share the recording list.
    plugin.setMessageCallback([](const char*) {});
    // Both files are called plate.SUR; separate folders keep their outputs apart.
    std::filesystem::create_directories(m_dir / "a");
    std::filesystem::create_directories(m_dir / "b");
    // The jobs get pointers into these strings, so the array has to outlive the threads, which are
    // joined below.
    std::string paths[2] = {write("a/plate.SUR", plateFile()).string(), write("b/plate.SUR", plateFile()).string()};
    // Starts at -1, so a thread that stored nothing would fail the check for 0. Each thread writes
    // its own element, which needs no lock.
    int results[2] = {-1, -1};
    std::vector<std::thread> threads;
    // `t` is captured by value, because the loop changes it while the thread is already running.
    for (int t = 0; t < 2; ++t)
        threads.emplace_back([&, t] {
            // Up to three jobs per thread make an overlap more likely. A result of 1 ends the
            // loop, so a later success cannot hide it.
            for (int repeat = 0; repeat < 3 && results[t] != 1; ++repeat) {
                char* argv[] = {nullptr, paths[t].data(), nullptr};
                results[t] = plugin.generateQuads(2, argv);
            }
        });
    // The results may be read only after both threads have ended.
    for (std::thread& t : threads)
        t.join();
    for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(results[t], 0);
        EXPECT_NEAR(meshArea(readMeshFile(std::filesystem::path(paths[t]).replace_extension(".m3d"))), 56.0, 56e-6);
    }
}

TEST_F(GenerateQuads, WithoutACallbackTheLinesGoToTheLog)
{
    Plugin& plugin = Plugin::instance();
    plugin.setMeshParameters(false, 200, 150, 150, 1000000);
    plugin.setMessageCallback(nullptr);
    // QL99 is not among the curves, so the job has an error to report.
    std::string path = write("plate.sur", plateFile("T1 QL99 \n")).string();
    char* argv[] = {nullptr, path.data(), nullptr};
    EXPECT_EQ(plugin.generateQuads(2, argv), 1);
    EXPECT_TRUE(messages().empty());
    std::ifstream log(m_dir / "plate.LOG");
    const std::string text((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // rfind with position 0 looks at the start of the text alone, which makes this a test for the
    // prefix.
    EXPECT_EQ(text.rfind("QUAD-SURFACE:  log file. \n\nProblem name: ", 0), 0u);
    EXPECT_NE(
        text.find("Input data error:\n  curve QL99 not found in CURVES section.\nReading input data unsuccessful.\n"),
        std::string::npos);
    // 21 is the length of the closing line with its newline, which the log has and the callback's
    // line does not.
    EXPECT_EQ(text.substr(text.size() - 21), "Fatal error occurred\n");
}

// The template of circular shells: three arcs of 240, 60 and 60 degrees and a centre point without parameters.
std::string circleFile(double radius, int segments)
{
    // The stream writes six significant digits: 12 * cos(30 degrees) = 10.392305 becomes 10.3923.
    // The points are therefore slightly off the circle, and a check of the rim has to allow for
    // that.
    std::ostringstream out;
    out << "circle\nPOINTS\n";
    for (int i = 1; i <= 6; ++i) {
        // Puts P1 to P6 at 0, 30, 60, 90, 120 and 150 degrees. C1 goes from 0 through 150 to 120
        // degrees, which is the long way round of 240 degrees; C2 and C3 cover the remaining 120
        // to 60 and 60 to 0.
        const double a = (i - 1) * 3.141592654 / 6;
        out << "P" << i << " " << radius * std::cos(a) << " " << radius * std::sin(a) << " 0\n";
    }
    // Circumference over segments: for radius 12 this is about 9.42 with 8 segments and 1.18 with
    // 64.
    const double step = radius * 6.283185308 / segments;
    out << "PINT0 0 0 0\nCURVES\nC1 P1 P6 P5 STEP " << step << "\nC2 P5 P4 P3 STEP " << step << "\nC3 P3 P2 P1 STEP "
        << step << "\nSUBREGIONS\nR1 PLANE C1 C2 C3 REF 0\nEND\n";
    return out.str();
}

TEST_F(GenerateQuads, CircleOfArcsIsMeshedOnItsRim)
{
    const double radius = 12;
    for (int segments : {8, 64}) {
        SCOPED_TRACE(segments);
        messages().clear();
        ASSERT_EQ(run(write("circle.SUR", circleFile(radius, segments))), 0);
        const MeshFile mesh = readMeshFile(m_dir / "circle.m3d");
        // Angle first, so that sorting puts the nodes in counter-clockwise order. The pointers
        // stay valid as long as mesh.nodes is not changed.
        std::vector<std::pair<double, const MeshNode*>> rim;
        for (const MeshNode& n : mesh.nodes) {
            const double r = std::hypot(n.x, n.y);
            EXPECT_LE(r, radius * (1 + 1e-6));
            if (std::fabs(r - radius) < radius * 1e-6)
                rim.emplace_back(std::atan2(n.y, n.x), &n);
        }
        // More nodes than `segments` are allowed, because the step limits the spacing on each arc:
        // with 8 segments a 60 degree arc is 12.57 long, and a step of 9.42 divides it in two.
        EXPECT_GE(static_cast<int>(rim.size()), segments);
        std::sort(rim.begin(), rim.end());
        double polygon = 0;
        // The modulo joins the last rim node to the first and closes the polygon.
        for (std::size_t i = 0; i < rim.size(); ++i) {
            const MeshNode& a = *rim[i].second;
            const MeshNode& b = *rim[(i + 1) % rim.size()].second;
            polygon += 0.5 * (a.x * b.y - b.x * a.y);
        }
        double area = 0;
        for (const MeshElement& e : mesh.elements)
            area += std::fabs(quadArea(mesh, e));
        // Elements have straight sides, so the mesh fills the polygon through its rim nodes, not
        // the circle. Comparing with the polygon allows a tight tolerance even on the coarse rim.
        EXPECT_NEAR(area, polygon, 1e-9 * polygon);
        // A regular polygon of 64 sides is about 0.16 percent smaller than its circle and fits the
        // 0.2 percent. One of 8 sides is 10 percent smaller and would not.
        if (segments == 64) {
            EXPECT_NEAR(area, M_PI * radius * radius, 0.002 * M_PI * radius * radius);
        }
        const int centre = nodeAt(mesh, 0, 0);
        ASSERT_NE(centre, 0);
        EXPECT_EQ(mesh.nodes[centre - 1].owner, "PINT0");
        expectNoCoincidentNodes(mesh);
    }
}

TEST_F(GenerateQuads, LimitsAreReportedIn64BitsAndNothingIsReservedFromThem)
{
    // A limit as high as an int goes: 2147483658 x 192 bytes would be 384 GB if it were reserved.
    ASSERT_EQ(run(write("plate.SUR", plateFile()), false, 2147483647), 0);
    // 2147483658 * 192 bytes divided by 2^20 is 393216, rounded down.
    EXPECT_TRUE(received("* Memory required for mesh nodes and elements 393216 MB"));
    messages().clear();
    ASSERT_EQ(run(write("plate.SUR", plateFile()), false, 5000), 0);
    // A low limit brings a warning, but the job still succeeds.
    EXPECT_TRUE(received("Warning : MAX_NODEL_3D=5000 - can be too low !\n"));
    EXPECT_TRUE(received("* Memory required for mesh nodes and elements 0 MB"));
    EXPECT_TRUE(received("* Memory required for patches 804 MB"));
    // A mesh above the limit fails rather than overruns it.
    messages().clear();
    // The outline is 32 long and has a step of 0.5, so it needs 64 nodes by itself, more than the
    // limit of 50.
    EXPECT_EQ(run(write("plate.SUR", plateFile()), false, 50), 1);
    EXPECT_EQ(messages().back(), "Fatal error occurred");
}

TEST_F(GenerateQuads, FailedJobLeavesTheEarlierOutputAndTheCallersLocale)
{
    const std::filesystem::path file = write("plate.SUR", plateFile());
    // Returns null where this locale is not installed; the test then goes on in the current one.
    const char* comma = std::setlocale(LC_ALL, "de_DE.UTF-8");
    // A null argument only asks for the current locale. The answer is copied into a string,
    // because a later setlocale call may overwrite the buffer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ASSERT_EQ(run(file), 0);
    EXPECT_EQ(std::setlocale(LC_ALL, nullptr), before);
    std::ifstream in(m_dir / "plate.m3d");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Numbers in the "C" locale, whatever the caller's.
    EXPECT_NE(text.find("Node :      1 "), std::string::npos);
    // A decimal comma of the German locale would show up here, as the file contains no other
    // commas.
    EXPECT_EQ(text.find(','), std::string::npos);
    if (comma)
        std::setlocale(LC_ALL, "C");

    // Same file name, so this job would write to the same plate.m3d if it got that far.
    write("plate.SUR", plateFile("T1 QL99 \n"));
    EXPECT_EQ(run(file), 1);
    std::ifstream again(m_dir / "plate.m3d");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), text);
    // The job's log holds only its header when a callback takes the lines.
    std::ifstream log(m_dir / "plate.LOG");
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>()),
              "QUAD-SURFACE:  log file. \n");
    // Nothing but the files of the job is left in the folder.
    std::set<std::string> names;
    // Compares the complete list of names, so a leftover temporary file of either job would fail
    // the test.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
        names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"plate.SUR", "plate.LOG", "plate.m3d"}));
}

} // namespace
