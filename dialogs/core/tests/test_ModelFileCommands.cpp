// Append File, Import from DXF and Export to DXF through the document: their dialogs and choosers, one edit
// with one notice that undoes, the messages, and a failure part way that leaves the model as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "app/files/kyDxfFile.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyModelFileCommands.h"
#include "dialogs/core/forms/kyFileForms.h"
#include "dialogs/core/tests/kyEditCommandTesting.h"
#include "dialogs/core/tests/kyFileCommandTesting.h"
#include "fem/model/kvsRecordLookup.h"
#include "testsupport/kyModelFixtures.h"

namespace {

using namespace kvsCmd;

// Fails the first message box holding `failOn`, as a box that cannot be shown would.
struct FailingHost : kyRecordingHost {
    // Empty lets every box through. A box that fails throws before the base class sees it, so it
    // does not show up in Boxes().
    std::string failOn;
    int MessageBox(const std::string& text, const std::string& caption, int buttons, int icon,
                   int nonInteractive) override
    {
        // The empty test is needed because find("") succeeds at position 0 of any text, which
        // would make every box fail.
        if (!failOn.empty() && text.find(failOn) != std::string::npos)
            throw std::runtime_error("no box");
        return kyRecordingHost::MessageBox(text, caption, buttons, icon, nonInteractive);
    }
};

// Tests set doc's fields directly, call Settle to make that the starting point, queue files and
// form steps, then Run. Boxes() gives the message box texts and script.notices the notices, which
// are separate channels.
class ModelFileCommands : public EditCommandTest {
protected:
    FailingHost failing;
    // Takes failing by name, so it must be declared after it: members are built in this order and
    // destroyed in reverse.
    kyScopedHost failingScope{failing};
    // Replies for the file chooser; an empty optional stands for a chooser that was cancelled.
    std::deque<std::optional<std::string>> files;
    std::vector<kyFileRequest> requests;

    void SetUp() override
    {
        // Set ahead of the base SetUp, so that whatever it starts already finds the user folder
        // inside the test's own folder.
        failing.userData = folder.path() / "user";
        EditCommandTest::SetUp();
        AddModelFileCommands(doc->Commands(), [this] { return std::make_unique<FileHost>(script, files, requests); });
    }
    // The whole model as file text. Comparing two of these catches a change in anything the model
    // file carries, not just in the lists a test thinks to look at.
    std::string ModelText()
    {
        std::ostringstream os;
        doc->WriteModelFile(os);
        return os.str();
    }
    // Makes the current state the one Undo goes back to, and drops the flag, hints and boxes left
    // from building it. Call it after the last direct change to doc and before Run.
    void Settle()
    {
        doc->CheckPoint();
        doc->SetModifiedFlag(false);
        frame.hints.clear();
        failing.messages.clear();
    }
    // A model file of two members on three nodes with a support and a load case with its combination.
    std::string WriteInputFile(const char* name)
    {
        // A separate document builds the input, so the one under test is not touched.
        CMainDoc input;
        EXPECT_TRUE(input.OnNewDocument());
        // With the same units on both sides the coordinates go in unconverted, and the tests can
        // compare plain numbers.
        input.m_Unit = doc->m_Unit;
        // The numbers have gaps on purpose, so that a test can tell shifting them from numbering
        // afresh.
        input.m_Nodes = {node(5, 0), node(7, 10), node(20, 10, 5)};
        input.m_Members = {member(1, 5, 7), member(2, 7, 20)};
        input.m_Supports = {support(5, "111111")};
        input.m_LoadCases[0].label = "Live";
        input.m_CaseLoads.resize(1);
        input.m_CaseLoads[0].lnLoads = {uniform(2, -3)};
        input.m_LoadCombs = {kyLoadComb("Service")};
        input.m_LoadCombs[0].items.emplace_back("Live", 1.0);
        // The stream is a local and closes on return, so the caller gets the path of a finished
        // file.
        const std::string path = (folder.path() / name).string();
        std::ofstream os(path, std::ios::binary);
        EXPECT_EQ(input.WriteModelFile(os), 1);
        return path;
    }
    std::vector<std::string> Boxes() const
    {
        std::vector<std::string> texts;
        for (const auto& m : failing.messages)
            texts.push_back(m.text);
        return texts;
    }
};

} // namespace

TEST_F(ModelFileCommands, AppendOffersNumbersAfterTheModelsAndCancelChangesNothing)
{
    // Highest node 9 and highest member 4 give first free numbers 10 and 5; with no shells or
    // bricks in the model theirs are 1.
    doc->m_Nodes = {node(1, 0), node(9, 1)};
    doc->m_Members = {member(4, 1, 9)};
    Settle();
    const std::string before = ModelText();
    script.steps.push_back(Fill<kyAppendFileForm>(
        [](kyAppendFileForm& f) {
            EXPECT_EQ(f.m_nStartNodeId, 10);
            EXPECT_EQ(f.m_nMinNodeId, 10);
            EXPECT_EQ(f.m_nStartMemberId, 5);
            EXPECT_EQ(f.m_nMinMemberId, 5);
            EXPECT_EQ(f.m_nStartShellId, 1);
            EXPECT_EQ(f.m_nStartBrickId, 1);
            EXPECT_EQ(f.m_bCopyLoads, 1);
            EXPECT_EQ(f.m_bMerge, 1);
            EXPECT_NE(f.m_pUnit, nullptr);
        },
        kyIDCANCEL));
    Run(ID_append);
    // The checks on the form run only if it is shown, so this count makes sure they were made.
    EXPECT_EQ(script.forms, 1);
    EXPECT_EQ(ModelText(), before);
    EXPECT_TRUE(frame.hints.empty());
}

TEST_F(ModelFileCommands, AppendIsOneEditThatUndoesAndTwiceWithoutMergingGivesTwoCopies)
{
    const std::string path = WriteInputFile("frame.kxm");
    Settle();
    const std::size_t cases = doc->m_LoadCases.size();
    // One step for each of the two runs. Merging is turned off because the second copy lies
    // exactly on the first and would otherwise be joined to it.
    for (int i = 0; i < 2; ++i)
        script.steps.push_back(Fill<kyAppendFileForm>([&](kyAppendFileForm& f) {
            f.m_strFileName = path;
            f.m_bMerge = 0;
        }));
    Run(ID_append);
    // Numbers are shifted and not closed up: the model is empty, so 5 becomes 1, and the same
    // shift of -4 takes 7 to 3 and 20 to 16.
    EXPECT_EQ(numbers(doc->m_Nodes), (std::vector<int>{1, 3, 16}));
    EXPECT_EQ(frame.hints, std::vector<int>{-1});
    EXPECT_TRUE(doc->IsModified());
    ASSERT_EQ(doc->m_LoadCases.size(), cases + 1);
    EXPECT_EQ(doc->m_LoadCaseColors.size(), doc->m_LoadCases.size()) << "the new case has its colour";
    Run(ID_append);
    ASSERT_EQ(doc->m_Nodes.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(doc->m_Nodes[i].x, doc->m_Nodes[i + 3].x);
        EXPECT_EQ(doc->m_Nodes[i].y, doc->m_Nodes[i + 3].y);
    }
    EXPECT_EQ(doc->m_LoadCases.size(), cases + 1) << "Live matched the first append's case";
    // Both copies' member loads end up in the one shared case.
    EXPECT_EQ(doc->m_CaseLoads.back().lnLoads.size(), 2u);
    doc->Undo();
    // One Undo takes back the second append alone, from six nodes to three.
    EXPECT_EQ(doc->m_Nodes.size(), 3u);
}

TEST_F(ModelFileCommands, AnAppendThatFailsPartWayLeavesTheModelByteIdentical)
{
    const std::string path = WriteInputFile("frame.kxm");
    // Node 1 at (10, 0) is where the file's node 7 lies, so the merge finds a pair and has a box
    // to show; that box is the one made to fail.
    doc->m_Nodes = {node(1, 10), node(2, 20)};
    doc->m_Members = {member(1, 1, 2)};
    // Differs from the file's "Service" only in case, and still counts as the same combination.
    doc->m_LoadCombs = {kyLoadComb("service")};
    doc->m_LoadCombs[0].items.emplace_back(doc->m_LoadCases[0].label, 1.0);
    Settle();
    const std::string before = ModelText();
    // The last box of the edit, after the nodes, cases, elements and loads have all gone in.
    failing.failOn = "nodes merged";
    // Merging keeps its default of on; without it the failing box would not come up.
    script.steps.push_back(Fill<kyAppendFileForm>([&](kyAppendFileForm& f) { f.m_strFileName = path; }));
    Run(ID_append);
    EXPECT_EQ(ModelText(), before);
    EXPECT_TRUE(frame.hints.empty());
    EXPECT_FALSE(doc->IsModified());
    ASSERT_EQ(script.notices.size(), 1u);
    EXPECT_NE(script.notices[0].find("The model is left as it was."), std::string::npos);
    // Only the warning about combinations is recorded: it was shown earlier in the edit, while the
    // merge box threw before it could be noted.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"The following load combinations already exists in the current "
                                                "model:\n   Service\n"});

    // A file that cannot be opened is named, and nothing changes either.
    failing.failOn.clear();
    failing.messages.clear();
    const std::string missing = (folder.path() / "missing.kxm").string();
    script.steps.push_back(Fill<kyAppendFileForm>([&](kyAppendFileForm& f) { f.m_strFileName = missing; }));
    Run(ID_append);
    EXPECT_EQ(ModelText(), before);
    // A file that cannot be opened is reported in a message box here, while the DXF import below
    // reports it as a notice.
    EXPECT_EQ(Boxes(), std::vector<std::string>{"Error opening file " + missing});
}

TEST_F(ModelFileCommands, ImportDxfAsksForTheFileThenTheUnitsAndSaysWhenThereIsNothing)
{
    const std::string empty = folder.write("empty.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n").string();
    // The bad value is the eighth line of the text, the number its notice has to give.
    const std::string bad = folder.write("bad.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nx\n").string();
    const std::string missing = (folder.path() / "missing.dxf").string();
    struct Case {
        const char* name;
        std::optional<std::string> file;
        int answer;
        int forms;
        std::vector<std::string> notices;
    };
    // The forms column fixes the order of the steps: a missing file is found before the units
    // dialog opens, but a bad coordinate only after it is accepted. Cancelling the dialog gives no
    // notice even for an empty drawing.
    const Case cases[] = {
        {"chooser cancelled", std::nullopt, kyIDOK, 0, {}},
        {"file missing", missing, kyIDOK, 0, {"Error opening file " + missing + "."}},
        {"dialog cancelled", empty, kyIDCANCEL, 1, {}},
        {"nothing to import", empty, kyIDOK, 1, {"The dxf contains nothing that can be imported."}},
        {"a bad coordinate",
         bad,
         kyIDOK,
         1,
         {"Line 8 of the DXF file: \"x\" is not a coordinate.\nNothing was imported."}},
    };
    Settle();
    const std::string before = ModelText();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cases that end before the dialog leave their form step unused; a new script keeps it
        // from reaching the next case.
        script = Script();
        requests.clear();
        files = {c.file};
        script.steps.push_back(Fill<kyImportDXFForm>([](kyImportDXFForm&) {}, c.answer));
        Run(ID_importdxf);
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].title, "Import from DXF");
        EXPECT_FALSE(requests[0].save);
        EXPECT_EQ(script.forms, c.forms);
        EXPECT_EQ(script.notices, c.notices);
        EXPECT_EQ(ModelText(), before);
        EXPECT_TRUE(frame.hints.empty());
    }
}

TEST_F(ModelFileCommands, ImportDxfScalesMergesAndCountsTheTrianglesItCouldNotKeep)
{
    doc->m_Unit.SetMetric();
    // Far away from the drawing, so this node takes no part in the merge and keeps number 1.
    doc->m_Nodes = {node(1, 50, 50, 50)};
    Settle();
    // Two lines meeting at (1000, 0, 0) mm, a square face and a triangle written with its third corner twice.
    const std::string drawing = "0\nSECTION\n2\nENTITIES\n"
                                "0\nLINE\n10\n0\n20\n0\n30\n0\n11\n1000\n21\n0\n31\n0\n"
                                "0\nLINE\n10\n1000\n20\n0\n30\n0\n11\n1000\n21\n2000\n31\n0\n"
                                "0\n3DFACE\n10\n0\n20\n0\n30\n0\n11\n1000\n21\n0\n31\n0\n"
                                "12\n1000\n22\n1000\n32\n0\n13\n0\n23\n1000\n33\n0\n"
                                "0\n3DFACE\n10\n0\n20\n0\n30\n500\n11\n1000\n21\n0\n31\n500\n"
                                "12\n1000\n22\n1000\n32\n500\n13\n1000\n23\n1000\n33\n500\n"
                                "0\nENDSEC\n0\nEOF\n";
    files = {folder.write("plan.dxf", drawing).string()};
    script.steps.push_back(Fill<kyImportDXFForm>([](kyImportDXFForm& f) {
        EXPECT_EQ(f.m_nLengthUnit, 4) << "a drawing naming no unit opens on the model's";
        // Overrides the offered unit: read in millimetres, the drawing's 1000 becomes 1 in this
        // metric model.
        f.m_nLengthUnit = 2; // mm
        f.m_dZ = 1.0;
    }));
    Run(ID_importdxf);

    // 1 + 2 * 2 + 4 * 2 nodes made; the lines share one end and the square two corners with them; the
    // triangle's repeated corner is one node, and the triangle goes with its shell4.
    EXPECT_EQ(doc->m_Members.size(), 2u);
    ASSERT_EQ(doc->m_Shell4s.size(), 1u);
    // The model's own node, three ends of the lines, two further square corners and three of the
    // triangle: 9, which is the 13 made less the 4 merged.
    EXPECT_EQ(doc->m_Nodes.size(), 1u + 3u + 2u + 3u);
    double top = 0.0;
    // Node 1 is passed over because its y of 50 would hide the drawing's largest, 2000 mm or 2 m.
    for (const kyNd& n : doc->m_Nodes)
        if (n.number > 1)
            top = std::max(top, n.y);
    EXPECT_DOUBLE_EQ(top, 2.0) << "millimetres into metres";
    // The merge reports first, then the removal of what it collapsed. The four nodes are one
    // shared line end, two square corners and the triangle's repeated corner.
    EXPECT_EQ(Boxes(), (std::vector<std::string>{"4 nodes merged. \n0 members merged. \n0 shell4 merged. \n0 bricks "
                                                 "merged. ",
                                                 "\n0 members deleted. \n1 shell4 deleted. \n0 bricks deleted. "}));
    EXPECT_EQ(script.notices,
              std::vector<std::string>{"1 3DFACE entities with fewer than four distinct corners (triangles) were not "
                                       "imported: the model takes only four-node shells from a drawing, and the merge "
                                       "removed theirs."});
    EXPECT_EQ(frame.hints, std::vector<int>{-1});
    // The import, its merge and the removal of the triangle are one edit, so a single Undo brings
    // back the lone node.
    doc->Undo();
    EXPECT_EQ(doc->m_Nodes.size(), 1u);
}

TEST_F(ModelFileCommands, ImportDxfOverTheModelsOwnElementsKeepsThemWithTheirProperties)
{
    doc->m_Unit.SetMetric();
    doc->m_Nodes = {node(1, 0), node(2, 1), node(3, 1, 1), node(4, 0, 1)};
    doc->m_Members = {member(1, 1, 2)};
    // Section 2 here and thickness 2 below mark the model's own elements; the drawing has no such
    // values, so a replaced element would show.
    doc->m_Members[0].sect = 2;
    doc->m_Shell4s = {shell4(1, 1, 2, 3, 4)};
    doc->m_Shell4s[0].thickness = 2;
    Settle();
    // The member and the shell as the model has them, which the merge alone would replace by the drawing's
    // copies, and one new line up from node 1.
    const std::string drawing = "0\nSECTION\n2\nENTITIES\n"
                                "0\nLINE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
                                "0\n3DFACE\n10\n0\n20\n0\n30\n0\n11\n1\n21\n0\n31\n0\n"
                                "12\n1\n22\n1\n32\n0\n13\n0\n23\n1\n33\n0\n"
                                "0\nLINE\n10\n0\n20\n0\n30\n0\n11\n0\n21\n0\n31\n1\n"
                                "0\nENDSEC\n0\nEOF\n";
    files = {folder.write("over.dxf", drawing).string()};
    // Unit 4 is the model's own, so coordinates come in as written and fall exactly on the model's
    // nodes.
    script.steps.push_back(Fill<kyImportDXFForm>([](kyImportDXFForm& f) { f.m_nLengthUnit = 4; }));
    Run(ID_importdxf);

    ASSERT_EQ(doc->m_Members.size(), 2u);
    EXPECT_EQ(doc->m_Members[0].number, 1);
    EXPECT_EQ(doc->m_Members[0].sect, 2);
    EXPECT_EQ(doc->m_Members[1].node1, 1) << "the new line still joins the model";
    ASSERT_EQ(doc->m_Shell4s.size(), 1u);
    EXPECT_EQ(doc->m_Shell4s[0].number, 1);
    EXPECT_EQ(doc->m_Shell4s[0].thickness, 2);
    // The four corners and the top of the new line at (0, 0, 1); its lower end joined node 1.
    EXPECT_EQ(doc->m_Nodes.size(), 5u);
    EXPECT_EQ(script.notices, std::vector<std::string>{"1 LINE and 1 3DFACE entities were not imported: they repeat "
                                                       "members and shell4s the model has, which keep their own "
                                                       "properties."});
}

TEST_F(ModelFileCommands, AnExportedModelComesBackInItsOwnUnitAtItsOwnPlaces)
{
    struct Case {
        const char* name;
        int unit;
    };
    // Both units use the same frame, 30 by 15 in whichever unit is set, so the expected lengths
    // need no conversion.
    for (const Case& c : {Case{"ft", 1}, Case{"mm", 2}}) {
        SCOPED_TRACE(c.name);
        doc->m_Unit.unitIndex[UC_LENGTH] = c.unit;
        // A portal frame; the model's nodes have numbers the drawing does not carry.
        doc->m_Nodes = {node(1, 0), node(2, 0, 15), node(3, 30, 15), node(4, 30)};
        doc->m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 4, 3)};
        doc->m_Members[1].sect = 2;
        Settle();
        const std::string path = (folder.path() / (std::string("frame-") + c.name + ".dxf")).string();
        files = {path};
        Run(ID_exportdxf);
        // Taken back into an empty model of the same unit with the dialog as it opens.
        const std::vector<kyNd> nodes = doc->m_Nodes;
        // Empties the model, so everything checked below can only have come from the file.
        doc->m_Nodes.clear();
        doc->m_Members.clear();
        Settle();
        files = {path};
        // Stays at -1 if the dialog never opens, which the check on the offered unit would then
        // show.
        int offered = -1;
        script.steps.push_back(Fill<kyImportDXFForm>([&](kyImportDXFForm& f) { offered = f.m_nLengthUnit; }));
        Run(ID_importdxf);
        EXPECT_EQ(offered, c.unit);
        ASSERT_EQ(doc->m_Nodes.size(), nodes.size());
        ASSERT_EQ(doc->m_Members.size(), 3u);
        // Ends are looked up through each member's node numbers because the drawing does not keep
        // the old ones. Member 2 is the beam of 30 and the others are the columns of 15, so the
        // members must also come back in their order.
        for (const kyBm& m : doc->m_Members) {
            kyNd ends[2];
            GatherElementNodes(ends, doc->m_Nodes, m);
            const double length = std::hypot(ends[1].x - ends[0].x, ends[1].y - ends[0].y);
            EXPECT_DOUBLE_EQ(length, m.number == 2 ? 30.0 : 15.0) << "member " << m.number;
        }
        // Lengths alone would not notice a frame that had been shifted; the largest x fixes where
        // it stands.
        double right = 0.0;
        for (const kyNd& n : doc->m_Nodes)
            right = std::max(right, n.x);
        EXPECT_DOUBLE_EQ(right, 30.0);
        script = Script();
    }
}

TEST_F(ModelFileCommands, ExportDxfWritesTheChosenFileAndKeepsTheOldOneOnAFailure)
{
    doc->m_Nodes = {node(1, 0), node(2, 10)};
    doc->m_Members = {member(1, 1, 2)};
    Settle();
    const std::string before = ModelText();
    // Given without an extension; the export adds .dxf, as the read below relies on.
    const std::string chosen = (folder.path() / "frame").string();
    files = {chosen};
    Run(ID_exportdxf);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].title, "Export to DXF");
    EXPECT_TRUE(requests[0].save);
    std::ostringstream expected;
    // The writer called directly gives the expected bytes, so this test is about where the command
    // puts them and not about the DXF format.
    WriteDxfFile(expected, *doc);
    EXPECT_EQ(kyTestFolder::read(chosen + ".dxf"), expected.str());
    EXPECT_TRUE(script.notices.empty());
    EXPECT_EQ(ModelText(), before);
    EXPECT_TRUE(frame.hints.empty()) << "the model is not changed";

    // Node 7 does not exist, so writing fails at this member.
    doc->m_Members.push_back(member(2, 2, 7));
    // Aims at the file just written, this time with its extension, so that a failure has an older
    // file to spoil.
    files = {chosen + ".dxf"};
    Run(ID_exportdxf);
    // Still the bytes of the first export: a failed one must not leave the target truncated or
    // half written.
    EXPECT_EQ(kyTestFolder::read(chosen + ".dxf"), expected.str());
    EXPECT_EQ(script.notices, std::vector<std::string>{"member 2: error finding node 7\nNothing was written."});
}
