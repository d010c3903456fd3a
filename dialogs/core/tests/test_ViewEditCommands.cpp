// The view's load and delete commands and the case-load commands on a document through scripted dialogs:
// what reaches the model, the notice each sends, Cancel, and the refusals before a dialog opens.
#include <gtest/gtest.h>

#include <functional>

#include "app/commands/kyDeleteSelected.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/CViewSetting.h"
#include "app/shell/kvsCommandIds.h"
#include "dialogs/core/commands/kyPickAssignCommands.h"
#include "dialogs/core/commands/kyViewEditCommands.h"
#include "dialogs/core/forms/kyAssignForms.h"
#include "dialogs/core/forms/kyGeometryEditForms.h"
#include "dialogs/core/forms/kyLoadEntryForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsHost.h"

namespace {

using namespace kvsCmd;

using RecordingFrame = kyFakeFrame;

// Every dialog gets the texts of `texts` over its own and ends as OK does (or with `answer`).
struct ScriptedDialogs : kyViewEditHost {
    kyFormTexts texts;
    std::function<void(kyDeleteListModel&)> deleteList;
    int answer = kyIDOK;
    // Refusals from Apply and direct messages land in the same list, so back() is the latest of
    // either kind.
    std::vector<std::string> notices, shown;

    // The caption is noted even for a cancelled form, and a cancel returns before Apply, so the
    // form's fields keep what they were. A refused Apply ends as Cancel, since the script has no
    // second set of texts to try.
    int ShowForm(kyFormModel& form) override
    {
        shown.push_back(form.Describe().caption);
        if (answer != kyIDOK)
            return answer;
        kyFormTexts all = form.Texts();
        for (const auto& [id, text] : texts)
            all[id] = text;
        kyScriptedDialogPort port;
        if (!form.Apply(all, port)) {
            notices.push_back(port.LastMessage());
            return kyIDCANCEL;
        }
        return kyIDOK;
    }
    int ShowProperties(kySelectByPropertiesModel&) override { return kyIDCANCEL; }
    int ShowNamedSelections(kyNamedSelectionModel&) override { return kyIDCANCEL; }
    // The script ticks its items even when the answer is Cancel, so a command has to go by the
    // returned code and not by the ticks.
    int ShowDeleteList(kyDeleteListModel& model) override
    {
        shown.push_back(kyDeleteListModel::Caption());
        if (deleteList)
            deleteList(model);
        return answer;
    }
    void Message(const std::string& text) override { notices.push_back(text); }
};

// Members are destroyed in reverse order, so the document goes before the frame it points to and
// before the host.
class ViewEditCommands : public ::testing::Test {
protected:
    kyRecordingHost host;
    kyScopedHost scoped{host};
    RecordingFrame frame;
    std::unique_ptr<CMainDoc> doc = std::make_unique<CMainDoc>();
    CViewSetting view;
    ScriptedDialogs dialogs;

    // Three nodes in a line, members 1-2 and 2-3 and a support on node 1. m_LoadCases and
    // m_CaseLoads run in parallel, so both get two entries. The modified flag is cleared last, so
    // that IsModified() speaks for the command under test.
    void SetUp() override
    {
        ASSERT_TRUE(doc->OnNewDocument());
        doc->SetFrame(&frame);
        doc->m_Nodes = {node(1, 0), node(2, 10), node(3, 20)};
        doc->m_Members = {member(1, 1, 2), member(2, 2, 3)};
        doc->m_LoadCases = {kyLoadCase(1), kyLoadCase(2)};
        doc->m_CaseLoads.resize(2);
        doc->m_Supports = {support(1, "111111")};
        doc->SetModifiedFlag(false);
    }
    void Run(int id) { ASSERT_TRUE(RunViewEditCommand(*doc, view, id, dialogs)); }
};

} // namespace

TEST_F(ViewEditCommands, PointLoadsGoOnTheSelectedMembersOfTheChosenCase)
{
    doc->m_Members[1].status = 1;
    dialogs.texts = {{kyIDC_LOAD_CASE, "1"}, {kyIDC_LOAD_VALUE, "-3"}, {kyIDC_POINT_DISTANCE, "3@0.25"}};
    Run(ID_pointload);
    const std::vector<kyPtLoad>& loads = doc->m_CaseLoads[1].ptLoads;
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_DOUBLE_EQ(loads[0].distance, 0.25);
    EXPECT_DOUBLE_EQ(loads[2].distance, 0.75);
    EXPECT_EQ(doc->m_nCurrentLoadCase, 1);
    EXPECT_EQ(frame.hints, (std::vector<int>{0x42}));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(ViewEditCommands, CancelChangesNothingAndAnEmptySelectionStillNotifies)
{
    dialogs.answer = kyIDCANCEL;
    Run(ID_nodalload);
    Run(ID_delete);
    EXPECT_TRUE(frame.hints.empty());
    EXPECT_FALSE(doc->IsModified());

    // No node is selected, so no load is made. The command still moves the current case to index
    // 1, and the view is told.
    dialogs.answer = kyIDOK;
    dialogs.texts = {{kyIDC_LOAD_CASE, "1"}, {kyIDC_LOAD_VALUE, "5"}};
    Run(ID_nodalload);
    EXPECT_TRUE(doc->m_CaseLoads[1].ndLoads.empty());
    EXPECT_EQ(doc->m_nCurrentLoadCase, 1);
    EXPECT_EQ(frame.hints, (std::vector<int>{0x21}));
}

TEST_F(ViewEditCommands, DeleteTakesOnlyTheTickedKindsAndDeleteAllTakesEverything)
{
    doc->m_Nodes[0].status = 1;
    // Tick 1 stands for the supports. Node 1 is selected but nodes are not ticked, so its support
    // goes and the node stays.
    dialogs.deleteList = [](kyDeleteListModel& m) { m.m_bDelete[1] = 1; };
    Run(ID_delete);
    EXPECT_TRUE(doc->m_Supports.empty());
    EXPECT_EQ(doc->m_Nodes.size(), 3u);
    EXPECT_EQ(doc->m_Nodes[0].status & 1, 0); // the selection goes after a deletion
    EXPECT_EQ(frame.hints, (std::vector<int>{-1}));

    // The first deletion cleared the selection, so node 1 is selected again. Member 1 joins nodes
    // 1 and 2 and goes with its node, although it was not selected itself.
    doc->m_Nodes[0].status = 1;
    Run(ID_DeleteAllSelected);
    EXPECT_EQ(numbers(doc->m_Nodes), (std::vector<int>{2, 3}));
    EXPECT_EQ(numbers(doc->m_Members), (std::vector<int>{2}));
    EXPECT_EQ(dialogs.shown.size(), 1u); // Delete All Selected asks nothing
}

TEST_F(ViewEditCommands, FluidPressureFromTheDialogOnTheSelectedShells)
{
    doc->m_Nodes = {node(1, 0, 0), node(2, 1, 0), node(3, 1, 5), node(4, 0, 5), node(5, 1, 10), node(6, 0, 10)};
    doc->m_Shell4s = {shell4(1, 1, 2, 3, 4), shell4(2, 4, 3, 5, 6)};
    doc->m_Shell4s[0].status = doc->m_Shell4s[1].status = 1;
    // The expected loads fit a straight line that is 0 at Y = 0 and 10 at Y = 5, taken at the
    // middle of each shell: 2 * 2.5 = 5 for the lower one and 2 * 7.5 = 15 for the upper one,
    // where the line runs on past its second point.
    dialogs.texts = {{3069, "0"}, {3079, "0"}, {3071, "10"}, {1276, "0"}, {1277, "5"}, {3091, "1"}};
    Run(ID_fluidload);
    ASSERT_EQ(doc->m_CaseLoads[0].shell4Loads.size(), 2u);
    EXPECT_DOUBLE_EQ(doc->m_CaseLoads[0].shell4Loads[0].value, 5.0);
    EXPECT_DOUBLE_EQ(doc->m_CaseLoads[0].shell4Loads[1].value, 15.0);
    EXPECT_EQ(frame.hints, (std::vector<int>{0x108}));
}

TEST_F(ViewEditCommands, AShellOnAMissingNodeIsReportedAndTheModelRepaired)
{
    // Nodes 1 to 3 exist, so node 9 stops the command. No load is stored, yet the view still gets
    // the command's notice.
    doc->m_Shell4s = {shell4(1, 1, 2, 3, 9)};
    doc->m_Shell4s[0].status = 1;
    dialogs.texts = {{3079, "1"}, {1277, "5"}};
    Run(ID_fluidload);
    ASSERT_EQ(dialogs.notices.size(), 1u);
    EXPECT_EQ(dialogs.notices[0], "error finding node 9");
    EXPECT_TRUE(doc->m_CaseLoads[0].shell4Loads.empty());
    EXPECT_EQ(frame.hints.back(), 0x108);
}

TEST_F(ViewEditCommands, CaseCopyNeedsTwoCasesAndSortsTheCopies)
{
    doc->m_CaseLoads[0].ndLoads = {nodal(1, 1, -2.0), nodal(3, 1, -2.0)};
    doc->m_CaseLoads[1].ndLoads = {nodal(2, 1, -1.0)};
    // Copies from index 0 to index 1 with factor 2, so -2.0 becomes -4.0. The target already holds
    // load 2, and the copies 1 and 3 end up around it in number order.
    dialogs.texts = {{3409, "0"}, {3214, "1"}, {3408, "2"}};
    ASSERT_TRUE(RunDocumentEditCommand(*doc, ID_casecopy, dialogs));
    EXPECT_EQ(numbers(doc->m_CaseLoads[1].ndLoads), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(doc->m_CaseLoads[1].ndLoads[0].value, -4.0);
    EXPECT_EQ(frame.hints, (std::vector<int>{0x7E0}));

    // The same case twice is refused in the dialog, which then stays open (here: gives up).
    dialogs.texts = {{3409, "1"}, {3214, "1"}, {3408, "2"}};
    // The result is true for a refused copy as well: it tells that the id was handled, not that
    // loads were copied.
    ASSERT_TRUE(RunDocumentEditCommand(*doc, ID_casecopy, dialogs));
    EXPECT_EQ(dialogs.notices.back(), "Can not copy loads from the same load case.");
    EXPECT_EQ(doc->m_CaseLoads[1].ndLoads.size(), 3u);

    doc->m_LoadCases.resize(1);
    dialogs.shown.clear();
    ASSERT_TRUE(RunDocumentEditCommand(*doc, ID_casecopy, dialogs));
    EXPECT_EQ(dialogs.notices.back(), "You must have at least two load cases to run this command.");
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(ViewEditCommands, ASelfWeightCasePastTheLastIsResetBeforeTheDialog)
{
    // Cases count from 0, so with two cases index 2 is one past the last. The reset comes before
    // the dialog opens, which is why Cancel does not bring the old values back. The axis is not
    // part of the reset.
    doc->m_nSelfWeightCase = 2;
    doc->m_dSelfWeightFactor = 1.0;
    doc->m_nGravityAxis = 2;
    dialogs.answer = kyIDCANCEL;
    ASSERT_TRUE(RunDocumentEditCommand(*doc, ID_selfweight, dialogs));
    EXPECT_EQ(dialogs.notices,
              (std::vector<std::string>{"Load case for self weight is invalid.\nDefault values are reset."}));
    EXPECT_EQ(doc->m_nSelfWeightCase, 0);
    EXPECT_EQ(doc->m_dSelfWeightFactor, 0.0);
    EXPECT_EQ(doc->m_nGravityAxis, 2);

    dialogs.answer = kyIDOK;
    dialogs.texts = {{3069, "1"}, {3065, "-1"}, {3070, "1"}};
    ASSERT_TRUE(RunDocumentEditCommand(*doc, ID_selfweight, dialogs));
    EXPECT_EQ(doc->m_nSelfWeightCase, 1);
    EXPECT_EQ(doc->m_dSelfWeightFactor, -1.0);
    EXPECT_EQ(doc->m_nGravityAxis, 1);
    EXPECT_EQ(frame.hints.back(), 0x3F80000);
}

// The assign-delete mode runs the same deletion with the items its own list ticks.
TEST_F(ViewEditCommands, AssignDeletionTakesWhatItsListTicks)
{
    // The support sits on node 1, which is not selected, so it stays although supports are ticked.
    // Node 3 is selected but nodes are not ticked, so it stays and loses its selection.
    doc->m_Nodes[2].status = 1;
    doc->m_Members[0].status = 1;
    kyAssignDeleteForm form;
    form.m_bDelete[kyDelSupports] = 1;
    form.m_bDelete[kyDelMembers] = 1;
    ApplyDeletionToSelection(form, *doc, view);
    EXPECT_EQ(numbers(doc->m_Members), (std::vector<int>{2}));
    EXPECT_EQ(doc->m_Nodes.size(), 3u);
    EXPECT_EQ(numbers(doc->m_Supports), (std::vector<int>{1}));
    EXPECT_EQ(doc->m_Nodes[2].status & 1, 0);
    EXPECT_EQ(frame.hints, (std::vector<int>{-1}));
}

// The model centre of (0, 0, 0) and (10, 4, -2) as the new origin: every node and auto-mesh point moves by it,
// the drawing grid stays.
TEST_F(ViewEditCommands, NewOriginAtTheModelCentreMovesNodesAndMeshPoints)
{
    doc->m_Nodes = {node(1, 0, 0, 0), node(2, 10, 4, -2)};
    kyMeshPoint p(1);
    p.x = 1, p.y = 1, p.z = 1;
    doc->m_Mesh.points["P1"] = p;
    kyMeshInternalPoint inside(1);
    inside.x = 5;
    doc->m_Mesh.regions[1].internalPoints = {inside};
    doc->m_GridOrigin = kyPoint(3, 3, 3);
    // The centre is typed in: (0 + 10) / 2 = 5, (0 + 4) / 2 = 2 and (0 - 2) / 2 = -1. It is
    // subtracted from each point, so node 1 goes to (-5, -2, 1) and Y of P1 from 1 to -1.
    dialogs.texts = {{3173, "5"}, {3174, "2"}, {3175, "-1"}};
    ASSERT_TRUE(RunDocumentEditCommand(*doc, ID_neworigin, dialogs));
    EXPECT_EQ(doc->m_Nodes[0].x, -5.0);
    EXPECT_EQ(doc->m_Nodes[0].y, -2.0);
    EXPECT_EQ(doc->m_Nodes[0].z, 1.0);
    EXPECT_EQ(doc->m_Nodes[1].x, 5.0);
    EXPECT_EQ(doc->m_Nodes[1].z, -1.0);
    EXPECT_EQ(doc->m_Mesh.points["P1"].y, -1.0);
    EXPECT_EQ(doc->m_Mesh.regions[1].internalPoints[0].x, 0.0);
    EXPECT_EQ(doc->m_GridOrigin.x, 3.0);
    EXPECT_EQ(frame.hints, (std::vector<int>{-1}));
}
