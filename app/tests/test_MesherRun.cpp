// The program's side of a mesh run, over a stand-in for the mesher plug-in: loading it, its lines in the
// solver window, its output added after the model's numbers, and the path it is handed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/kyMesherRun.h"
#include "app/files/kyRegionFile.h"
#include "app/shell/CMainDoc.h"
#include "fem/model/kvsRecordLookup.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

std::string NodeLine(int n, double x, double y, double z)
{
    return kyFormat("Node : %6i %+22.15g  %+22.15g  %+22.15g    %s\n", n, x, y, z, "R1");
}

// One quad of the mesher on the unit square at height z, clockwise seen from above.
std::string UnitSquareOutput(double z = 0.0)
{
    return "titleNODES\n" + NodeLine(1, 0, 0, z) + NodeLine(2, 0, 1, z) + NodeLine(3, 1, 1, z) + NodeLine(4, 1, 0, z) +
           "END_OF_NODES\nELEMENTS\nElement :      1        1      2      3      4  R1\nEND_OF_ELEMENTS\nEND\n";
}

class MesherRun : public ::testing::Test {
protected:
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestFolder folder;
    std::unique_ptr<CMainDoc> doc = std::make_unique<CMainDoc>();
    std::string sur;

    void SetUp() override
    {
        SetQuadmesherLibraryPath(KY_FAKE_QUADMESHER);
        sur = folder.write("slab.SUR", "stand-in").string();
    }
    void TearDown() override
    {
        SetQuadmesherLibraryPath({});
        SetMesherMessageTarget(nullptr);
    }
    std::vector<std::string> Rows() const
    {
        std::vector<std::string> rows;
        for (const auto& r : host.rows)
            rows.push_back(r.message);
        return rows;
    }
};

TEST_F(MesherRun, OutputIsNumberedAfterTheModelAndKeptInTheNamedSelection)
{
    doc->m_Nodes = {node(120, 5, 5, 5)};
    doc->m_Shell4s = {shell4(40, 120, 120, 120, 120)};
    kyNamedSelection slab("SLAB");
    slab.members = {7};
    slab.nodes = {1};
    doc->m_NamedSelections = {slab};
    doc->m_strMeshSelectionName = "slab";
    folder.write("slab.fake.m3d", UnitSquareOutput());
    host.answers = {kyIDNO};
    RunMesher(*doc, sur, true);
    EXPECT_EQ(numbers(doc->m_Nodes), (std::vector<int>{120, 121, 122, 123, 124}));
    ASSERT_EQ(doc->m_Shell4s.size(), 2u);
    const kyShell4& s = doc->m_Shell4s[1];
    EXPECT_EQ(s.number, 41);
    // The only new shell is the last, the source of the normals: its corners stay as the mesher gave them.
    EXPECT_EQ((std::vector<int>{s.node1, s.node2, s.node3, s.node4}), (std::vector<int>{121, 122, 123, 124}));
    for (const kyShell4& e : doc->m_Shell4s)
        EXPECT_EQ(e.status & 1, 0);
    ASSERT_EQ(doc->m_NamedSelections.size(), 1u);
    const kyNamedSelection& named = doc->m_NamedSelections[0];
    EXPECT_EQ(named.label, "SLAB");
    EXPECT_EQ(named.nodes, (std::vector<int>{121, 122, 123, 124}));
    EXPECT_EQ(named.shell4s, (std::vector<int>{41}));
    EXPECT_EQ(named.members, (std::vector<int>{7}));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "It is highly recommended to merge nodes and elements after mesh "
                                     "generation\nDo you want to merge nodes and elements now?");
    // The mesher's own lines reach the solver window; its kit chatter does not.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Problem name: " + sur, " Number of elements:                  4"}));
}

// The mesher's square faces down (-Z). Beside a plate that faces up it is turned over to face up as well, so that a
// local pressure acts the same way on both; away from every plate it stays as the last shell, its own, faces.
TEST_F(MesherRun, TheNewShellsFaceAsThePlateTheyBorder)
{
    struct Case {
        const char* name;
        double x0; // the plate's square spans x0 .. x0 + 1, y 0 .. 1
        bool turned;
    };
    for (const Case& c : {Case{"bordering plate", -1.0, true}, Case{"plate far away", -5.0, false}}) {
        SCOPED_TRACE(c.name);
        doc = std::make_unique<CMainDoc>();
        doc->m_Nodes = {node(1, c.x0, 0), node(2, c.x0 + 1, 0), node(3, c.x0 + 1, 1), node(4, c.x0, 1)};
        doc->m_Shell4s = {shell4(1, 1, 2, 3, 4)}; // anticlockwise from above: +Z
        doc->m_strMeshSelectionName.clear();
        folder.write("slab.fake.m3d", UnitSquareOutput());
        host.answers = {kyIDNO};
        RunMesher(*doc, sur, false);
        ASSERT_EQ(doc->m_Shell4s.size(), 2u);
        const kyShell4& s = doc->m_Shell4s[1];
        // Corners 5 (0,0), 6 (0,1), 7 (1,1), 8 (1,0): turned over, the order runs the other way round.
        const std::vector<int> corners{s.node1, s.node2, s.node3, s.node4};
        auto z = [&](const kyShell4& e) {
            kyNd n[4];
            GatherElementNodes(n, doc->m_Nodes, e);
            return (n[1].x - n[0].x) * (n[2].y - n[0].y) - (n[1].y - n[0].y) * (n[2].x - n[0].x);
        };
        EXPECT_GT(z(doc->m_Shell4s[0]), 0.0);
        if (c.turned)
            EXPECT_GT(z(s), 0.0) << corners[0] << corners[1] << corners[2] << corners[3];
        else
            EXPECT_EQ(corners, (std::vector<int>{5, 6, 7, 8}));
    }
}

TEST_F(MesherRun, MergeJoinsTheMeshToTheModelsNodesAndMembers)
{
    // A member along the square's edge from (0,0) to (0,1), split by the merge at the mesh's nodes.
    doc->m_Nodes = {node(1, 0, 0), node(2, 0, 1)};
    doc->m_Members = {member(1, 1, 2)};
    doc->m_strMeshSelectionName.clear();
    folder.write("slab.fake.m3d", UnitSquareOutput());
    host.answers = {kyIDYES};
    RunMesher(*doc, sur, false);
    EXPECT_EQ(doc->m_Nodes.size(), 4u);
    ASSERT_EQ(doc->m_Shell4s.size(), 1u);
    const kyShell4& s = doc->m_Shell4s[0];
    EXPECT_EQ(s.node1, 1);
    EXPECT_EQ(s.node2, 2);
    EXPECT_TRUE(doc->m_NamedSelections.empty());
    for (const kyNd& n : doc->m_Nodes)
        EXPECT_EQ(n.status & 1, 0);
}

TEST_F(MesherRun, ParametersAndTheExactPathReachTheMesher)
{
    doc->m_nMaxSubregions = 12;
    doc->m_nMaxCurvesPerTree = 34;
    doc->m_nMaxPointsPerTree = 56;
    doc->m_nMaxMeshNodes = 7890;
    // UTF-8 as it stands, and the longest path the mesher's buffer holds.
    std::string path = (folder.path() / "Decke über EG").string();
    while (path.size() < 505)
        path +=
            505 - path.size() >= 2 ? "/" + std::string(std::min<std::size_t>(100, 505 - path.size() - 1), 'x') : "x";
    std::filesystem::create_directories(path);
    path += "/a.SUR";
    ASSERT_EQ(path.size(), 511u);
    std::ofstream(path) << "stand-in";
    RunMesher(*doc, path, true);
    const std::string stem = path.substr(0, path.size() - 4);
    EXPECT_EQ(kyTestFolder::read(stem + ".job"), path + "\n1 12 34 56 7890\n");
    // The stand-in found no output for it: the job failed and nothing was added or asked.
    EXPECT_TRUE(doc->m_Nodes.empty());
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(Rows().back(), "Fatal error occurred");

    path.insert(path.size() - 6, "x");
    RunMesher(*doc, path, true);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text.find("The path of the mesh file is 512 bytes long; the mesher takes at most 511"),
              0u);
}

TEST_F(MesherRun, LibraryThatWillNotDoIsSaidAndChangesNothing)
{
    folder.write("slab.fake.m3d", UnitSquareOutput());
    const struct {
        const char* name;
        std::string library;
        std::string message;
    } cases[] = {
        {"missing", (folder.path() / "none.so").string(), "Error loading " + (folder.path() / "none.so").string()},
        {"without GenerateQuads", KY_FAKE_QUADMESHER_PARTIAL,
         std::string(KY_FAKE_QUADMESHER_PARTIAL) + " is not the mesher"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host.messages.clear();
        SetQuadmesherLibraryPath(c.library);
        RunMesher(*doc, sur, false);
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text.find(c.message), 0u) << host.messages[0].text;
        EXPECT_TRUE(doc->m_Nodes.empty());
        EXPECT_FALSE(std::filesystem::exists(folder.path() / "slab.m3d"));
    }
}

TEST_F(MesherRun, DamagedOutputAddsNothing)
{
    doc->m_Nodes = {node(1, 0, 0)};
    folder.write("slab.fake.m3d", "Node :      1 +0 +0\n");
    RunMesher(*doc, sur, false);
    EXPECT_EQ(doc->m_Nodes.size(), 1u);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Error reading mesh output file, line = 1\nNothing was added to the model.");
}

TEST_F(MesherRun, LinesStopReachingADocumentOnceItCloses)
{
    doc->m_nMaxMeshNodes = 1000;
    RunMesher(*doc, sur, false);
    EXPECT_EQ(MesherMessageTarget(), doc.get());
    const std::size_t rows = host.rows.size();
    MesherMessageCallback("another job's line");
    EXPECT_EQ(host.rows.size(), rows + 1);
    doc.reset();
    EXPECT_EQ(MesherMessageTarget(), nullptr);
    MesherMessageCallback("after the model closed");
    EXPECT_EQ(host.rows.size(), rows + 1);
}

TEST(MesherMessages, CollectorTakesTheLinesWhileItLives)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    CMainDoc doc;
    SetMesherMessageTarget(&doc);
    doc.set_solver_wnds();
    {
        kyMesherLineCollector collector;
        MesherMessageCallback("\n Reading input data: SUBREGIONS section ...\n");
        MesherMessageCallback("QUADSURF.C (Ongoing)");
        EXPECT_EQ(collector.lines, (std::vector<std::string>{" Reading input data: SUBREGIONS section ..."}));
    }
    MesherMessageCallback("Fatal error occurred");
    ASSERT_EQ(host.rows.size(), 1u);
    EXPECT_EQ(host.rows[0].message, "Fatal error occurred");
    SetMesherMessageTarget(nullptr);
}

TEST(MesherMessages, StemIsCutOnlyInTheFileName)
{
    EXPECT_EQ(MeshStemOf("/m/a.b/model.SUR"), "/m/a.b/model");
    EXPECT_EQ(MeshStemOf("/m/a.b/model"), "/m/a.b/model");
    EXPECT_EQ(MeshStemOf("/m/x/model.mesh.sur"), "/m/x/model.mesh");
}

} // namespace
