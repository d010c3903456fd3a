// Save and Load Mesh Model, Generate Mesh From File and Circular Shell4s through the document, over a
// stand-in for the mesher plug-in that hands back the output the test wrote.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "app/commands/kyMesherRun.h"
#include "app/files/kyRegionFile.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyMeshRunCommands.h"
#include "dialogs/core/forms/kyGenerateForms.h"
#include "dialogs/core/tests/kyFileCommandTesting.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsText.h"

namespace {

using namespace kvsCmd;

// Drives the save, load, generate-from-file and circular-shell commands through a document. A test
// queues its chooser paths, box answers and form steps before calling Run, then compares the
// document, the notices and the view hints with what it expects. Mesher results are built as text
// by the two line helpers and written under the job's base name with the ending .fake.m3d, where
// the fake library looks for them. That file has to be in place before Run, and a run without it
// is the failure case.
std::string NodeLine(int n, double x, double y, double z)
{
    return kyFormat("Node : %6i %+22.15g  %+22.15g  %+22.15g    %s\n", n, x, y, z, "R1");
}

// The four corner numbers keep the order given, which matters to the disc test: there the winding
// of the corners is what the command has to turn.
std::string ElementLine(int n, int a, int b, int c, int d)
{
    return kyFormat("Element : %6i   %6i %6i %6i %6i  %s\n", n, a, b, c, d, "R1");
}

class MeshRunCommands : public EditCommandTest {
protected:
    std::deque<std::optional<std::string>> files;
    // Grows over all runs of a test, so an empty list proves that no chooser was opened, and later
    // checks look at the last entry.
    std::vector<kyFileRequest> requests;

    void SetUp() override
    {
        EditCommandTest::SetUp();
        // The base SetUp has to come first because it provides doc. The lambda captures the
        // fixture and builds a new FileHost at each call, so a test can refill files between runs.
        AddMeshRunCommands(doc->Commands(), [this] { return std::make_unique<FileHost>(script, files, requests); });
        SetQuadmesherLibraryPath(KY_FAKE_QUADMESHER);
    }
    void TearDown() override
    {
        // The library path and the message target are set through free functions and would outlast
        // the fixture, so both are put back for the next test.
        SetQuadmesherLibraryPath({});
        SetMesherMessageTarget(nullptr);
    }
    // A triangle region of three lines.
    void AddTriangle()
    {
        kyMesh& m = doc->m_Mesh;
        for (int i = 1; i <= 3; ++i) {
            kyMeshPoint p(i);
            p.label = kyFormat("P%d", i);
            // Gives P1 (0, 0), P2 (10, 0) and P3 (0, 10).
            p.x = i == 2 ? 10.0 : 0.0;
            p.y = i == 3 ? 10.0 : 0.0;
            m.points[p.label] = p;
            kyMeshCurve c(i);
            c.label = kyFormat("QL%d", i);
            c.type = 1;
            // The remainder closes the loop: the lines run 1-2, 2-3 and, for i = 3, 3 % 3 + 1 = 1,
            // so 3-1. Curves name their points by number, while the point map is keyed by label.
            c.points = {i, i % 3 + 1};
            c.step = 1.0;
            m.curves[c.label] = c;
        }
        kyMeshRegion r(1);
        r.label = "REGION 1";
        r.curves = {"QL1", "QL2", "QL3"};
        m.regions[1] = r;
    }
};

TEST_F(MeshRunCommands, SaveWritesTheChosenFileAndLeavesTheModelAlone)
{
    EXPECT_FALSE(doc->GetCommandUI(ID_meshsavefile).enabled);
    AddTriangle();
    EXPECT_TRUE(doc->GetCommandUI(ID_meshsavefile).enabled);
    // Starts from an unmodified document, so that the check after the run can only fail through
    // the save itself.
    doc->SetModifiedFlag(false);
    const std::string chosen = (folder.path() / "model.mesh.SUR").string();
    files = {chosen};
    Run(ID_meshsavefile);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Save Mesh Model to File");
    EXPECT_TRUE(requests[0].save);
    EXPECT_EQ(requests[0].initialName, "*.SUR");
    // Only the part after the last "." is replaced: the title line is the path without it.
    EXPECT_EQ(lines_of(kyTestFolder::read(chosen)).front(), (folder.path() / "model.mesh").string());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_TRUE(frame.hints.empty());
}

TEST_F(MeshRunCommands, LoadAsksFirstAndPutsTheModelBackWhenTheFileFails)
{
    AddTriangle();
    const kyMesh before = doc->m_Mesh;
    // This file opens but fails inside its CURVES section, whereas missing.SUR below cannot be
    // opened at all; the two get different notices.
    const std::string bad = folder.write("bad.SUR", "t\nCURVES\nQ5 P1 P2 STEP 1\nEND\n").string();
    // Answering No must end the command before the chooser, which is why no path is queued and
    // requests has to stay empty.
    host.answers = {kyIDNO};
    Run(ID_meshloadfile);
    EXPECT_TRUE(requests.empty());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "The current mesh would be overridden by the content of the mesh file.\nDo you want to continue?");

    host.answers = {kyIDYES};
    files = {bad};
    Run(ID_meshloadfile);
    EXPECT_EQ(script.notices, (std::vector<std::string>{"Error reading CURVES section in the file"}));
    EXPECT_EQ(doc->m_Mesh.curves.size(), before.curves.size());
    EXPECT_TRUE(frame.hints.empty());

    host.answers = {kyIDYES};
    files = {(folder.path() / "missing.SUR").string()};
    Run(ID_meshloadfile);
    EXPECT_EQ(script.notices.back(), "Error loading file");

    std::ostringstream os;
    kyMesh other;
    other.points = before.points;
    other.curves = before.curves;
    // The same triangle goes under key 5, so the region count tells adding from replacing: two
    // regions if the file is added, one if it took the model's place.
    other.regions[5] = before.regions.at(1);
    WriteRegionFileText(os, "t", other, CollectRegionFileEntities(other));
    host.answers = {kyIDYES};
    files = {folder.write("good.SUR", os.str()).string()};
    Run(ID_meshloadfile);
    // Loading adds to the model: region 1 stays beside the file's region 5.
    EXPECT_EQ(doc->m_Mesh.regions.size(), 2u);
    EXPECT_EQ(doc->m_Mesh.regions.at(5).curves, before.regions.at(1).curves);
    // The single hint belongs to the last run; the declined load and the two failed ones sent
    // none.
    EXPECT_EQ(frame.hints, (std::vector<int>{-1}));
}

TEST_F(MeshRunCommands, GenerateFromFileTakesOnlyRegionFiles)
{
    // This file is never written, so the notice shows that the extension is judged before anything
    // is opened.
    files = {(folder.path() / "slab.txt").string()};
    Run(ID_meshgeneratefromfile);
    EXPECT_EQ(script.notices, (std::vector<std::string>{"File extension must be SUR"}));
    EXPECT_TRUE(frame.hints.empty());

    // A lower-case extension is accepted too. The content is no region text; the mesh comes from
    // slab.fake.m3d, found by the shared base name.
    const std::string sur = folder.write("slab.sur", "stand-in").string();
    folder.write("slab.fake.m3d", NodeLine(1, 0, 0, 0) + NodeLine(2, 1, 0, 0) + NodeLine(3, 1, 1, 0) +
                                      NodeLine(4, 0, 1, 0) + ElementLine(1, 1, 2, 3, 4));
    files = {sur};
    host.answers = {kyIDNO};
    Run(ID_meshgeneratefromfile);
    EXPECT_EQ(requests.back().title, "Open Mesh File");
    EXPECT_EQ(doc->m_Nodes.size(), 4u);
    EXPECT_EQ(doc->m_Shell4s.size(), 1u);
    // The run was asked with the tree-loop guard on.
    EXPECT_EQ(lines_of(kyTestFolder::read(folder.path() / "slab.job"))[1].substr(0, 2), "1 ");
    EXPECT_EQ(frame.hints, (std::vector<int>{-1}));
}

// A disc of radius 12 as the mesher might give it about the origin: the centre, four rim nodes and four
// quads whose corners run clockwise; two extra nodes just off the rim.
std::string DiscOutput()
{
    // Nodes 6 to 9 at (±6, ±6) lie about 8.49 from the centre, well inside the rim. Nodes 10 and
    // 11 stand off it by 5e-7 and 2e-6 of the radius, one on each side of the rim tolerance, and
    // 15 digits in NodeLine keep that difference.
    const double r = 12.0, m = 6.0;
    return NodeLine(1, 0, 0, 0) + NodeLine(2, r, 0, 0) + NodeLine(3, 0, r, 0) + NodeLine(4, -r, 0, 0) +
           NodeLine(5, 0, -r, 0) + NodeLine(6, m, m, 0) + NodeLine(7, -m, m, 0) + NodeLine(8, -m, -m, 0) +
           NodeLine(9, m, -m, 0) + NodeLine(10, r * (1 + 5e-7), 0, 0) + NodeLine(11, r * (1 + 2e-6), 0, 0) +
           ElementLine(1, 1, 3, 6, 2) + ElementLine(2, 1, 4, 7, 3) + ElementLine(3, 1, 5, 8, 4) +
           ElementLine(4, 1, 2, 9, 5);
}

TEST_F(MeshRunCommands, CircularShellsAreNumberedSupportedTurnedAndPlaced)
{
    // Fifty nodes and ten shells already in the model make the numbering visible: mesher node n
    // must become 50 + n and mesher element n must become 10 + n.
    for (int i = 1; i <= 50; ++i)
        doc->m_Nodes.push_back(node(i, 100.0 + i, 0, 0));
    for (int i = 1; i <= 10; ++i)
        doc->m_Shell4s.push_back(shell4(i, 1, 2, 3, 4));
    // Marks one old shell as selected, so the check at the end shows that the command clears the
    // old selection as well.
    doc->m_Shell4s[3].status = 1;
    std::ofstream(doc->m_strPath + ".fake.m3d") << DiscOutput();
    // The step first checks the values the form opens with, then sets the turn and the shift;
    // radius, segments and support kind stay at their defaults.
    script.steps.push_back(Fill<kyGenerateShellCircularForm>([](kyGenerateShellCircularForm& f) {
        EXPECT_EQ(f.m_dRadius, 12.0);
        EXPECT_EQ(f.m_nSegments, 8u);
        EXPECT_EQ(f.m_nSupports, 1);
        f.m_nAxis = 0;
        f.m_dAngle = 90.0;
        f.m_dX = 1, f.m_dY = 2, f.m_dZ = 3;
    }));
    Run(ID_gencirshell);
    // The step is the rim length over the segments: 2 * pi * 12 / 8 = 9.42478.
    EXPECT_EQ(lines_of(kyTestFolder::read(doc->m_strPath + ".SUR"))[10], "C1 P1 P6 P5 STEP 9.42478");
    ASSERT_EQ(doc->m_Nodes.size(), 61u);
    EXPECT_EQ(doc->m_Nodes[50].number, 51);
    ASSERT_EQ(doc->m_Shell4s.size(), 14u);
    EXPECT_EQ(doc->m_Shell4s[10].number, 11);
    // Rim nodes by their distance before the disc is turned; the node 2e-6 R off the rim is not one.
    std::vector<int> supported;
    for (const kySupt& s : doc->m_Supports) {
        EXPECT_EQ(s.dofFlags, "111001");
        supported.push_back(s.number);
    }
    // Mesher nodes 2 to 5 and 10. The centre 51, the inner nodes 56 to 59 and node 61 are left
    // free.
    EXPECT_EQ(supported, (std::vector<int>{52, 53, 54, 55, 60}));
    // Turned about X into the XZ plane: (0, 12, 0) goes to (0, 0, 12), then moved by (1, 2, 3).
    const kyNd& top = doc->m_Nodes[52];
    EXPECT_NEAR(top.x, 1.0, 1e-12);
    EXPECT_NEAR(top.y, 2.0, 1e-6);
    EXPECT_NEAR(top.z, 15.0, 1e-6);
    // Corners turned to run anticlockwise about the disc's axis, now global -Y after the turn; nothing selected.
    const kyShell4& first = doc->m_Shell4s[10];
    // The mesher gave 1 3 6 2, which is 51 53 56 52 after renumbering; the expected order walks
    // the same loop the other way round.
    EXPECT_EQ((std::vector<int>{first.node1, first.node2, first.node3, first.node4}),
              (std::vector<int>{53, 51, 52, 56}));
    for (const kyShell4& s : doc->m_Shell4s)
        EXPECT_EQ(s.status & 1, 0);
    EXPECT_EQ(frame.hints, (std::vector<int>{-1}));
}

TEST_F(MeshRunCommands, CircularShellSupportKindsAndAFailedJob)
{
    // Five fixed supports are the four rim nodes and node 10, which lies within the tolerance.
    const struct {
        const char* name;
        int supports;
        std::size_t count;
        const char* flags;
    } cases[] = {{"fixed", 2, 5, "111111"}, {"none", 0, 0, ""}};
    std::ofstream(doc->m_strPath + ".fake.m3d") << DiscOutput();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied for each case, so the counts below belong to one run alone.
        doc->m_Nodes.clear(), doc->m_Shell4s.clear(), doc->m_Supports.clear();
        script.steps.push_back(
            Fill<kyGenerateShellCircularForm>([&c](kyGenerateShellCircularForm& f) { f.m_nSupports = c.supports; }));
        Run(ID_gencirshell);
        EXPECT_EQ(doc->m_Shell4s.size(), 4u);
        ASSERT_EQ(doc->m_Supports.size(), c.count);
        for (const kySupt& s : doc->m_Supports)
            EXPECT_EQ(s.dofFlags, c.flags);
    }
    // Without output the stand-in fails as the mesher does: the reasons are said, nothing is added.
    std::filesystem::remove(doc->m_strPath + ".fake.m3d");
    doc->m_Nodes.clear(), doc->m_Shell4s.clear();
    // Drops the hints of the two runs above, so that the last check sees the failed run only.
    frame.hints.clear();
    script.steps.push_back(Fill<kyGenerateShellCircularForm>([](kyGenerateShellCircularForm&) {}));
    Run(ID_gencirshell);
    EXPECT_TRUE(doc->m_Nodes.empty());
    EXPECT_EQ(script.notices.back(), "The circle could not be meshed:\nProblem name: " + doc->m_strPath +
                                         ".SUR\n Unsuccessful return from Quad_Surface().\nFatal error occurred");
    // The failed run still sends one hint, although it added no node.
    EXPECT_EQ(frame.hints, (std::vector<int>{-1}));
}

} // namespace
