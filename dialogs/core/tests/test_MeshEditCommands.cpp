// Split, Sub-Mesh, Explode, Merge All, Remove Orphans and Reverse Node Order through the document: what
// they make and number, what they notify, and a failure part way that leaves the model as it was.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <tuple>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyEditOnCopy.h"
#include "dialogs/core/forms/kyMeshEditForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tests/kyEditCommandTesting.h"
#include "testsupport/kyModelFixtures.h"

namespace {

using namespace kvsCmd;

using Corners = std::array<int, 4>;

Corners CornersOf(const kyShell4& s)
{
    return {s.node1, s.node2, s.node3, s.node4};
}

// Leaves z out, which is enough for the flat plate, and gives a tuple so that whole node lists can
// be compared at once.
std::tuple<int, double, double> Where(const kyNd& n)
{
    return {n.number, n.x, n.y};
}

// The builders set up a small model and the tests drive it by command id. A form's answers are
// queued in script.steps before Run, then results are read from doc, message boxes from
// host.messages, notices from script.notices and view updates from frame.hints.
class MeshEdits : public EditCommandTest {
protected:
    // Shell 1 on nodes 1 (0, 0), 2 (4, 0), 3 (4, 2), 4 (0, 2), selected, with a surface load of 2 in the
    // first case and a surface spring.
    void OneShell()
    {
        doc->m_Nodes = {node(1, 0, 0), node(2, 4, 0), node(3, 4, 2), node(4, 0, 2)};
        doc->m_Shell4s = {shell4(1, 1, 2, 3, 4)};
        doc->m_Shell4s[0].status = 1;
        // Grows the list to at least one load case without dropping cases that are already there.
        // The loads of the first case are then replaced, so a repeated call does not add them up.
        doc->m_CaseLoads.resize(std::max<std::size_t>(doc->m_CaseLoads.size(), 1));
        kyShellLoad load(1);
        load.direction = 2;
        load.value = 2.0;
        doc->m_CaseLoads[0].shell4Loads = {load};
        kySpring spring(1);
        spring.K[2] = 10.0;
        doc->m_Shell4Springs = {spring};
        // Building the model is not an edit under test. With the flag cleared here, IsModified
        // afterwards tells whether the command changed the document.
        doc->SetModifiedFlag(false);
    }
    void SubMesh(unsigned m, unsigned n, int merge)
    {
        // The step must be queued before Run, since the command asks for its form while it runs.
        // The values are captured by copy because the step is called later.
        script.steps.push_back(Fill<kySubmeshShell4Form>([=](kySubmeshShell4Form& f) {
            f.m_nSegments12 = m, f.m_nSegments23 = n;
            f.m_bMerge = merge;
        }));
        Run(ID_submesh);
    }
    // Members along X from x = 0 to `length` on nodes 1 and 2, selected.
    void OneMember(double length)
    {
        doc->m_Nodes = {node(1, 0), node(2, length)};
        doc->m_Members = {member(1, 1, 2)};
        doc->m_Members[0].status = 1;
        doc->SetModifiedFlag(false);
    }
    std::vector<std::string> Shown() const
    {
        std::vector<std::string> texts;
        for (const auto& m : host.messages)
            texts.push_back(m.text);
        return texts;
    }
};

} // namespace

// A 2 x 2 split needs a 3 x 3 grid of nodes. The four corners keep their numbers and the five new
// ones are numbered from side 1-2 upward: 5 at y = 0, then 6, 7 and 8 at y = 1, then 9 at y = 2.
// Cell 4 is therefore {7, 8, 3, 9}, ending on the old corner 3.
TEST_F(MeshEdits, SubMeshTwoByTwoNumbersNodesAndCellsRowByRowAndCopiesLoadsAndSprings)
{
    OneShell();
    SubMesh(2, 2, 0);
    std::vector<std::tuple<int, double, double>> nodes;
    for (const kyNd& n : doc->m_Nodes)
        nodes.push_back(Where(n));
    EXPECT_EQ(nodes,
              (std::vector<std::tuple<int, double, double>>{
                  {1, 0, 0}, {2, 4, 0}, {3, 4, 2}, {4, 0, 2}, {5, 2, 0}, {6, 0, 1}, {7, 2, 1}, {8, 4, 1}, {9, 2, 2}}));
    ASSERT_EQ(doc->m_Shell4s.size(), 4u);
    const std::vector<Corners> expected = {{1, 5, 7, 6}, {5, 2, 8, 7}, {6, 7, 9, 4}, {7, 8, 3, 9}};
    for (int k = 0; k < 4; ++k) {
        // The first cell takes over the original shell's number, so whatever refers to shell 1
        // still finds one.
        EXPECT_EQ(doc->m_Shell4s[k].number, k + 1);
        EXPECT_EQ(CornersOf(doc->m_Shell4s[k]), expected[k]) << "shell " << k + 1;
    }
    // Bit 0 of status is the selection. The first cell inherits it from the divided shell, while
    // the added cells start with no status bits.
    EXPECT_EQ(doc->m_Shell4s[0].status & 1, 1) << "the selection stays";
    EXPECT_EQ(doc->m_Shell4s[1].status, 0);

    // The pressure stays per area on each quarter, so the total stays 2 x 8.
    const auto& loads = doc->m_CaseLoads[0].shell4Loads;
    ASSERT_EQ(loads.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(loads[k].number, k + 1);
        EXPECT_EQ(loads[k].value, 2.0);
        EXPECT_EQ(loads[k].direction, 2);
    }
    ASSERT_EQ(doc->m_Shell4Springs.size(), 4u);
    EXPECT_EQ(doc->m_Shell4Springs[3].number, 4);
    // The stiffness is copied whole to the last quarter, not divided by four.
    EXPECT_EQ(doc->m_Shell4Springs[3].K[2], 10.0);
    EXPECT_TRUE(host.messages.empty()) << "no merge asked";
    EXPECT_EQ(frame.hints, (std::vector<int>{0x4250D}));
    EXPECT_TRUE(doc->IsModified());
}

// Merging is asked for here, yet no merge counts appear: a 1 x 1 division ends before any edit, so
// there is no view update and the document stays unmodified.
TEST_F(MeshEdits, SubMeshOneByOneChangesNothingAndSaysNothing)
{
    OneShell();
    SubMesh(1, 1, 1);
    EXPECT_EQ(doc->m_Nodes.size(), 4u);
    EXPECT_EQ(doc->m_Shell4s.size(), 1u);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_TRUE(frame.hints.empty());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(MeshEdits, AdjacentShellsShareTheirSideNodesOnlyWhenMerged)
{
    for (int merge : {0, 1}) {
        SCOPED_TRACE(merge ? "merged" : "not merged");
        // Rebuilds the plate on each pass, because the previous pass left it divided. The second
        // shell shares nodes 2 and 3, the side at x = 4.
        OneShell();
        doc->m_Nodes.push_back(node(5, 8, 0));
        doc->m_Nodes.push_back(node(6, 8, 2));
        doc->m_Shell4s.push_back(shell4(2, 2, 5, 6, 3));
        doc->m_Shell4s[1].status = 1;
        host.messages.clear();
        // Each shell makes its own midpoint at (4, 1), so 6 + 5 + 5 = 16 nodes. The merge joins
        // that one coincident pair, leaving 15.
        SubMesh(2, 2, merge);
        // 6 corners, 5 new nodes in each shell; with merging the middle of the common side x = 4 is one.
        EXPECT_EQ(doc->m_Nodes.size(), merge ? 15u : 16u);
        EXPECT_EQ(doc->m_Shell4s.size(), 8u);
        if (merge) {
            ASSERT_EQ(host.messages.size(), 2u) << "both merge counts";
            EXPECT_EQ(host.messages[0].text.rfind("1 nodes merged.", 0), 0u) << host.messages[0].text;
        }
    }
}

// Shell 1 is valid and comes first in the list, so the failure on shell 2 must also take back
// whatever was done for shell 1. The checks cover its nodes, corners and load, and the one notice
// names the missing node.
TEST_F(MeshEdits, SubMeshFailingAtTheSecondShellLeavesTheModelAsItWas)
{
    OneShell();
    doc->m_Shell4s.push_back(shell4(2, 2, 99, 3, 4)); // node 99 does not exist
    doc->m_Shell4s[1].status = 1;
    SubMesh(2, 2, 1);
    EXPECT_EQ(script.notices, (std::vector<std::string>{"error finding node 99\nThe model is left as it was."}));
    EXPECT_EQ(doc->m_Nodes.size(), 4u) << "no node of the first shell's grid stays";
    ASSERT_EQ(doc->m_Shell4s.size(), 2u);
    EXPECT_EQ(CornersOf(doc->m_Shell4s[0]), (Corners{1, 2, 3, 4})) << "shell 1 names only nodes that exist";
    EXPECT_EQ(doc->m_CaseLoads[0].shell4Loads.size(), 1u);
    EXPECT_TRUE(frame.hints.empty());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(MeshEdits, SplitByCountOrByListCutsTheSelectedMembers)
{
    struct Case {
        const char* name;
        int method;
        unsigned segments;
        const char* list;
        // Each piece gives two entries, so an inner cut appears twice: cuts at 3 and 6 of a member
        // 9 long give 0, 3, 3, 6, 6, 9.
        std::vector<double> stations; // x of the piece ends, in member order
    };
    // In a list, 2@3 stands for two lengths of 3, which reach 6 and leave a last piece from 6 to
    // 9. The list 4, 5 adds up to exactly 9, so no extra piece of zero length may follow.
    const Case cases[] = {
        {"3 equal pieces of 9", 0, 3, "", {0, 3, 3, 6, 6, 9}},
        {"list 2@3: a third piece to the end", 1, 2, "2@3", {0, 3, 3, 6, 6, 9}},
        {"list 4, 5", 1, 2, "4, 5", {0, 4, 4, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneMember(9.0);
        host.messages.clear();
        frame.hints.clear();
        // Capturing c by reference is fine because Run uses the step within the same pass of the
        // loop. Merging is off, so the split message is the only one to appear.
        script.steps.push_back(Fill<kyExplodeBmForm>([&c](kyExplodeBmForm& f) {
            f.m_nMethod = c.method;
            f.m_nSegments = c.segments;
            f.m_strDistanceList = c.list;
            f.m_bMerge = 0;
        }));
        Run(ID_split);
        // Turns each piece's end nodes into x values by looking up their numbers. An end that
        // names no existing node adds nothing, which makes the list too short and fails the
        // comparison.
        std::vector<double> stations;
        for (const kyBm& m : doc->m_Members)
            for (int end : {m.node1, m.node2})
                for (const kyNd& n : doc->m_Nodes)
                    if (n.number == end)
                        stations.push_back(n.x);
        EXPECT_EQ(stations, c.stations);
        EXPECT_EQ(doc->m_Members[0].number, 1) << "the first piece keeps the number";
        EXPECT_EQ(doc->m_Members[0].node1, 1);
        // Half the entries is the number of pieces, and one of them is the original member: 6 / 2
        // - 1 = 2 new members, or 4 / 2 - 1 = 1 for the last case.
        const std::size_t added = c.stations.size() / 2 - 1;
        EXPECT_EQ(Shown(), (std::vector<std::string>{kyFormat(
                               "%d new members are generated from splitting the selected members", int(added))}));
        for (const kyBm& m : doc->m_Members)
            EXPECT_EQ(m.status & 1, 0) << "the selection is cleared";
        EXPECT_EQ(frame.hints, (std::vector<int>{0x4434C3}));
    }
}

TEST_F(MeshEdits, ExplodeSplitsAtTheNodeOnTheMemberAndMergeAlwaysCounts)
{
    OneMember(10.0);
    // The node lies 1e-9 off the line and belongs to no member. Explode has to take it as a cut,
    // giving pieces 1-3 and 3-2 that use node 3 itself instead of a new node.
    doc->m_Nodes.push_back(node(3, 5.0, 1e-9)); // within the tolerance of the member's line
    Run(ID_explode);
    ASSERT_EQ(doc->m_Members.size(), 2u);
    EXPECT_EQ(std::make_pair(doc->m_Members[0].node1, doc->m_Members[0].node2), std::make_pair(1, 3));
    EXPECT_EQ(std::make_pair(doc->m_Members[1].node1, doc->m_Members[1].node2), std::make_pair(3, 2));
    EXPECT_EQ(Shown(), (std::vector<std::string>{"1 new members are generated from exploding the selected members"}));
    EXPECT_EQ(frame.hints, (std::vector<int>{0x4434C3}));

    // Nothing to merge: both counts still appear.
    host.messages.clear();
    Run(ID_merge);
    EXPECT_EQ(Shown(),
              (std::vector<std::string>{"0 nodes merged. \n0 members merged. \n0 shell4 merged. \n0 bricks merged. ",
                                        "\n0 members deleted. \n0 shell4 deleted. \n0 bricks deleted. "}));
    // The hint from the explode run is still in the list, so only the last entry belongs to the
    // merge.
    EXPECT_EQ(frame.hints.back(), -1);
}

// Node 3 carries a support but belongs to no element, so a support does not save a node from being
// an orphan. Its support has to go with it, or it would name a node that no longer exists.
TEST_F(MeshEdits, RemoveOrphansTakesTheirSupportsAndAlwaysReports)
{
    OneMember(4.0);
    doc->m_Nodes.push_back(node(3, 8.0));
    doc->m_Supports = {support(1, "111111"), support(3, "111111")};
    // The second pass finds nothing left to remove and must still report a count of 0.
    for (int pass = 0; pass < 2; ++pass)
        Run(ID_removeorphan);
    EXPECT_EQ(script.notices,
              (std::vector<std::string>{"1 orphaned nodes are removed.", "0 orphaned nodes are removed."}));
    EXPECT_EQ(doc->m_Nodes.size(), 2u);
    ASSERT_EQ(doc->m_Supports.size(), 1u);
    EXPECT_EQ(doc->m_Supports[0].number, 1);
    EXPECT_EQ(frame.hints, (std::vector<int>{0x4EA21, 0x4EA21})) << "notified without orphans too";
}

TEST_F(MeshEdits, ReverseNodeOrderAsksFirstAndLeavesTheShellsLoads)
{
    OneShell();
    // The answers are used in order: the first run is declined and must change nothing, the second
    // is accepted.
    host.answers = {kyIDNO, kyIDYES};
    Run(ID_reversenode);
    EXPECT_EQ(CornersOf(doc->m_Shell4s[0]), (Corners{1, 2, 3, 4}));
    EXPECT_TRUE(frame.hints.empty());
    Run(ID_reversenode);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(
        host.messages[1].text,
        "Element dependents such as loads are not reversed or changed by this command.\nDo you want to continue?");
    // Corners are swapped in pairs, 1 with 2 and 3 with 4. Going round 2, 1, 4, 3 is the same loop
    // as 1, 4, 3, 2, so the shell's direction is reversed.
    EXPECT_EQ(CornersOf(doc->m_Shell4s[0]), (Corners{2, 1, 4, 3}));
    EXPECT_EQ(doc->m_Shell4s[0].status & 1, 0);
    EXPECT_EQ(doc->m_CaseLoads[0].shell4Loads[0].value, 2.0);
    EXPECT_EQ(frame.hints, (std::vector<int>{-1}));
}

// The refusal has to come before any form is opened or any question asked. No form answers are
// queued for these runs, and script.forms must stay at 0.
TEST_F(MeshEdits, LockedModelRefusesTheMeshEdits)
{
    OneShell();
    doc->m_bLocked = 1;
    for (int id : {ID_split, ID_submesh, ID_explode, ID_merge, ID_removeorphan, ID_reversenode})
        Run(id);
    EXPECT_EQ(script.forms, 0);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(doc->m_Shell4s.size(), 1u);
}

TEST_F(MeshEdits, AnEditThatThrowsPartWayLeavesTheDocumentAsItWas)
{
    OneShell();
    struct Case {
        const char* name;
        std::function<void()> fail;
        const char* text;
    };
    // There is one case for each kind of exception. The text of a kyException is shown as it is,
    // another standard exception gets the *ERROR* prefix, and a thrown value of any other type has
    // no text to show, so a fixed one is used.
    const Case cases[] = {
        {"model error", [] { throw kyException("error finding node 7"); }, "error finding node 7"},
        {"other failure", [] { throw std::runtime_error("out of memory"); }, "*ERROR*: out of memory"},
        {"anything", [] { throw 3; }, "*ERROR*: unknown failure"},
    };
    ScriptedHost scripted(script);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        script.notices.clear();
        // The callback receives a working model, not the document. It damages that model before
        // throwing, so the checks on doc would fail if the changes had reached it.
        const kyEditOutcome outcome = EditOnCopy(
            *doc, scripted,
            [&c](CkyStruct& model) {
                model.m_Nodes.clear();
                model.m_Shell4s[0].node1 = 42;
                c.fail();
                // Not reached in these cases, but it gives the lambda its bool return type.
                return true;
            },
            -1);
        EXPECT_EQ(outcome, kyEditOutcome::Failed);
        EXPECT_EQ(script.notices, (std::vector<std::string>{std::string(c.text) + "\nThe model is left as it was."}));
        EXPECT_EQ(doc->m_Nodes.size(), 4u);
        EXPECT_EQ(doc->m_Shell4s[0].node1, 1);
    }
    EXPECT_TRUE(frame.hints.empty());
    EXPECT_FALSE(doc->IsModified());
}

TEST(MeshEditForms, SplitDistanceListDisablesTheCountAndKeepsItInRange)
{
    kyExplodeBmForm form;
    const kyFormDesc d = form.Describe();
    EXPECT_EQ(d.caption, "Split Selected Members");
    const kyFormField& method = d.fields[0];
    // The fields are found by their position in the description, so reordering them in Describe
    // would make this test read the wrong controls.
    const int segments = d.fields[1].controlId, list = d.fields[3].controlId;
    kyScriptedDialogPort port;
    port.itemTexts[segments] = port.itemTexts[list] = "";
    form.Init(port);
    EXPECT_TRUE(port.IsEnabled(segments));
    EXPECT_FALSE(port.IsEnabled(list)) << "the list starts disabled";

    kyFormTexts texts = form.Texts();
    // A count of 7 shows that switching to the list really resets it. The disabled count is still
    // present when Apply runs, so it must hold an acceptable value: 2 passes here, while 1 is
    // refused at the end of the test.
    texts[segments] = "7";
    texts[method.controlId] = "1";
    method.action(texts, port);
    EXPECT_EQ(texts[segments], "2");
    EXPECT_FALSE(port.IsEnabled(segments));
    EXPECT_TRUE(port.IsEnabled(list));
    texts[list] = "12, 3@20";
    ASSERT_TRUE(form.Apply(texts, port));
    EXPECT_EQ(form.m_nMethod, 1);
    EXPECT_EQ(form.m_strDistanceList, "12, 3@20");

    // Back in count mode the same field is the user's own input, and a single segment would split
    // nothing.
    texts[segments] = "1";
    texts[method.controlId] = "0";
    EXPECT_FALSE(form.Apply(texts, port)) << "fewer than 2 segments";
}

TEST_F(MeshEdits, ASubMeshedPlateCarriesTheWholePressureToItsSupports)
{
    // Fixed at its corners, the 4 x 2 plate under a pressure gives vertical reactions summing to the pressure
    // times the area, whatever the mesh; a load left on the first quarter only would give a quarter of it.
    OneShell();
    // Without self weight, the pressure is the only load the supports have to carry.
    doc->m_dSelfWeightFactor = 0.0;
    doc->SetPathName((folder.path() / "plate.kxm").string());
    for (int n = 1; n <= 4; ++n)
        doc->m_Supports.push_back(support(n, "111111"));
    // A surface spring would take part of the pressure without appearing in the corner reactions,
    // and the sum would then depend on how the plate bends.
    doc->m_Shell4Springs.clear();
    // Runs a fresh analysis on each call, then adds up component 2, the vertical one, over the
    // reactions of the first combination. It is called once before and once after the division.
    auto verticalReaction = [this] {
        doc->RunStaticAnalysis(false);
        EXPECT_TRUE(doc->HasStaticSolution());
        double sum = 0.0;
        for (const kyResult6Val& r : doc->m_CombResults.at(0).reactions)
            sum += r.values[2];
        return sum;
    };
    const double whole = verticalReaction();
    // Guards the comparison at the end: if no load were applied, both sums would be 0 and would
    // agree without proving anything.
    ASSERT_NE(whole, 0.0);
    // The corner nodes keep their numbers through the division, so the four supports stay attached
    // to the finer mesh.
    SubMesh(2, 2, 1);
    ASSERT_EQ(doc->m_Shell4s.size(), 4u);
    EXPECT_FALSE(doc->HasStaticSolution()) << "the edit clears the results";
    EXPECT_NEAR(verticalReaction(), whole, 1e-9 * std::fabs(whole));
}
