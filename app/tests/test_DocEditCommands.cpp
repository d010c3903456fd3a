// The lock, undo and clearing commands of the document, and the routing that enables and runs them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "app/commands/kvsDocCommandIds.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

struct Echo {
    std::string owner;
    int id, code;
    bool operator==(const Echo&) const = default;
};

struct RecordingFrame : kyFakeFrame {
    std::vector<Echo> echoes;
    int mouseResets = 0;

    void EchoCommand(const std::string& owner, int id, int code) override { echoes.push_back({owner, id, code}); }
    void ResetMouseModes() override { ++mouseResets; }
};

// The editing commands as the menus list them, typed here from the menu list, not from the code's table.
const std::vector<int> kEditingCommands = {
    32777, 32778, 32795, 32796, 32815, 32822, 32825, 32830, 32832, 32834, 32835, 32836, 32838, 32843, 32845, 32846,
    32847, 32848, 32849, 32850, 32851, 32852, 32853, 32854, 32855, 32856, 32857, 32864, 32865, 32866, 32870, 32871,
    32887, 32898, 32924, 32928, 32929, 32930, 32931, 32935, 32936, 32963, 32967, 33064, 33076, 33079, 33081, 33112,
    33115, 33128, 33140, 33202, 33203, 33204, 33226, 33230, 33232, 33234, 33235, 33239, 33240, 33241, 33243, 33244,
    33264, 33268, 33278, 33285, 33296, 33297, 33301, 33302, 33319, 33326, 33327, 33331, 33333, 33334, 33335, 33336,
    33337, 33338, 33339, 33341, 33342, 33344, 33345, 33346, 33347, 33349, 33354, 33355, 33356, 33360, 57632, 57634};

class DocEditCommands : public ::testing::Test {
protected:
    kyRecordingHost host;
    kyScopedHost scoped{host};
    kyTestFolder folder;
    RecordingFrame frame;
    std::unique_ptr<CMainDoc> doc;

    void SetUp() override
    {
        host.userData = folder.path() / "user";
        doc = std::make_unique<CMainDoc>();
        ASSERT_TRUE(doc->OnNewDocument());
        doc->SetFrame(&frame);
        host.messages.clear();
    }

    // One edit through the notification, as a data table's OK makes it.
    void AddNode(int n, double x)
    {
        doc->m_Nodes.push_back(node(n, x));
        doc->NotifyModelEdited(-1);
    }
    void GiveStaticResults(std::size_t comb = 0)
    {
        doc->m_CombResults.resize(std::max(doc->m_CombResults.size(), comb + 1));
        doc->m_CombResults[comb].displacements.emplace_back(1);
    }
    bool HasStaticResults() const
    {
        for (const kyCombResult& r : doc->m_CombResults)
            if (!r.displacements.empty())
                return true;
        return false;
    }
};

} // namespace

TEST_F(DocEditCommands, LockDisablesExactlyTheEditingCommands)
{
    EXPECT_EQ(kLockedCommandIds.size(), kEditingCommands.size());
    doc->m_bLocked = 1;
    for (int id : kEditingCommands) {
        EXPECT_FALSE(IsCommandEnabled(id, true)) << id;
        const kyCommandUI ui = doc->GetCommandUI(id);
        EXPECT_TRUE(ui.handled) << id;
        EXPECT_FALSE(ui.enabled) << id;
    }
    // Tables that open read-only, analysis, view, file and history commands are not editing commands.
    for (int id : {32776, 32952, 33063, 33085, 33207, 33210, 57600, 57603}) {
        EXPECT_TRUE(IsCommandEnabled(id, true)) << id;
        EXPECT_TRUE(doc->GetCommandUI(id).enabled) << id;
    }
    doc->m_bLocked = 0;
    for (int id : kEditingCommands)
        EXPECT_TRUE(doc->GetCommandUI(id).enabled) << id;
}

// Unlocked, the document claims only the editing commands it runs itself: one whose handler is not built yet
// is left to the frame, which greys it, instead of showing as enabled and doing nothing.
TEST_F(DocEditCommands, UnlockedEditsWithoutAHandlerAreNotClaimed)
{
    doc->m_bLocked = 0;
    for (int id : {kvsCmd::ID_loadcomb, kvsCmd::ID_selfweight})
        EXPECT_FALSE(doc->GetCommandUI(id).handled) << id;
    for (int id : {kvsCmd::ID_clear, kvsCmd::ID_clearresult, kvsCmd::ID_integrity}) {
        EXPECT_TRUE(doc->GetCommandUI(id).handled) << id;
        EXPECT_TRUE(doc->GetCommandUI(id).enabled) << id;
    }
}

TEST_F(DocEditCommands, LockedModelRefusesATypedEditingCommandWithoutEchoingIt)
{
    AddNode(1, 0.0);
    doc->m_bLocked = 1;
    frame.echoes.clear();
    EXPECT_TRUE(doc->OnCmdMsg(kvsCmd::ID_clear)); // handled: nothing else may run it
    EXPECT_EQ(doc->m_Nodes.size(), 1u);
    EXPECT_TRUE(doc->OnCmdMsg(32838)); // a drawing command of the view, refused here for a locked model
    EXPECT_TRUE(frame.echoes.empty());

    doc->m_bLocked = 0;
    EXPECT_FALSE(doc->OnCmdMsg(32838)); // unlocked: left to the view, but echoed
    EXPECT_TRUE(doc->OnCmdMsg(kvsCmd::ID_clear));
    EXPECT_TRUE(doc->m_Nodes.empty());
    EXPECT_EQ(frame.echoes, (std::vector<Echo>{{"CMainDoc", 32838, 0}, {"CMainDoc", kvsCmd::ID_clear, 0}}));
}

TEST_F(DocEditCommands, UnlockAsksOnlyWhenStaticResultsExist)
{
    // results in combination (-1: none), answer, locked afterwards
    const std::vector<std::tuple<int, int, bool>> cases = {
        {-1, kyIDNO, false}, {0, kyIDYES, false}, {0, kyIDNO, true}, {1, kyIDNO, true}};
    for (const auto& [comb, answer, lockedAfter] : cases) {
        SCOPED_TRACE(testing::Message() << "results in " << comb << ", answer " << answer);
        doc->ClearResult();
        if (comb >= 0)
            GiveStaticResults(static_cast<std::size_t>(comb));
        doc->m_bLocked = 1;
        doc->SetModifiedFlag(false);
        const std::size_t undo = doc->UndoCount();
        host.messages.clear();
        host.answers = {answer};
        doc->OnLockModel();
        ASSERT_EQ(host.messages.size(), comb >= 0 ? 1u : 0u);
        if (comb >= 0) {
            EXPECT_EQ(host.messages[0].text,
                      "By running this command, results will no longer be protected.\nDo you want to continue?");
            EXPECT_EQ(host.messages[0].buttons, kyMB_YESNO);
        }
        EXPECT_EQ(doc->IsLocked(), lockedAfter);
        EXPECT_EQ(doc->GetCommandUI(kvsCmd::ID_lock).text, lockedAfter ? "Unlock Model" : "Lock Model");
        EXPECT_EQ(doc->GetCommandUI(kvsCmd::ID_clear).enabled, !lockedAfter);
        // The flag alone: no modified flag, no undo step, results kept.
        EXPECT_FALSE(doc->IsModified());
        EXPECT_EQ(doc->UndoCount(), undo);
        EXPECT_EQ(HasStaticResults(), comb >= 0);
    }
    // Locking never asks, results or not.
    host.messages.clear();
    GiveStaticResults();
    doc->m_bLocked = 0;
    doc->OnLockModel();
    EXPECT_TRUE(doc->IsLocked());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(DocEditCommands, UndoIsDisabledWhileLockedAndRestartsTheNodeChain)
{
    AddNode(1, 0.0);
    AddNode(2, 1.0);
    ASSERT_TRUE(doc->CanUndo());
    doc->m_bLocked = 1;
    EXPECT_FALSE(doc->GetCommandUI(kvsCmd::ID_undo).enabled);
    doc->OnCmdMsg(kvsCmd::ID_undo);
    EXPECT_EQ(doc->m_Nodes.size(), 2u);
    doc->m_bLocked = 0;

    ASSERT_TRUE(doc->GetCommandUI(kvsCmd::ID_undo).enabled);
    doc->m_EnteredNodes = {node(1, 0.0)};
    GiveStaticResults();
    doc->SetModifiedFlag(false);
    frame.hints.clear();
    doc->OnCmdMsg(kvsCmd::ID_undo);
    EXPECT_EQ(numbers(doc->m_Nodes), std::vector<int>{1});
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(HasStaticResults());
    EXPECT_TRUE(doc->m_EnteredNodes.empty());
    EXPECT_EQ(frame.mouseResets, 1);
    EXPECT_EQ(frame.hints, std::vector<int>{-1});

    // Redo keeps the chain and the mouse modes.
    ASSERT_TRUE(doc->GetCommandUI(kvsCmd::ID_redo).enabled);
    doc->m_EnteredNodes = {node(1, 0.0)};
    doc->OnCmdMsg(kvsCmd::ID_redo);
    EXPECT_EQ(numbers(doc->m_Nodes), (std::vector<int>{1, 2}));
    EXPECT_EQ(doc->m_EnteredNodes.size(), 1u);
    EXPECT_EQ(frame.mouseResets, 1);
    EXPECT_FALSE(doc->GetCommandUI(kvsCmd::ID_redo).enabled);
}

TEST_F(DocEditCommands, ClearUndoAndRedoLeavesUndoDisabledUntilTheNextEdit)
{
    AddNode(1, 0.0);
    AddNode(2, 1.0);
    doc->OnUndo();
    ASSERT_TRUE(doc->CanUndo());
    ASSERT_TRUE(doc->CanRedo());
    doc->OnCmdMsg(kvsCmd::ID_clearundo);
    EXPECT_FALSE(doc->GetCommandUI(kvsCmd::ID_undo).enabled);
    EXPECT_FALSE(doc->GetCommandUI(kvsCmd::ID_redo).enabled);
    EXPECT_EQ(doc->GetUndoLevels(), doc->m_nUndoLevels);
    AddNode(3, 2.0);
    ASSERT_TRUE(doc->CanUndo());
    doc->OnUndo();
    // The state the history was cleared at, not the earlier one.
    EXPECT_EQ(numbers(doc->m_Nodes), std::vector<int>{1});
}

TEST_F(DocEditCommands, ModelIntegrityMarksAndCheckpointsOnlyARepairThatChangedSomething)
{
    doc->m_Nodes = {node(1, 0.0), node(2, 1.0)};
    doc->m_Members = {member(1, 1, 2)};
    doc->NotifyModelEdited(-1);

    // Nothing to mend: the results go, the model and its history stay.
    doc->SetModifiedFlag(false);
    GiveStaticResults();
    const std::size_t undo = doc->UndoCount();
    frame.hints.clear();
    doc->OnCmdMsg(kvsCmd::ID_integrity);
    EXPECT_FALSE(HasStaticResults());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->UndoCount(), undo);
    EXPECT_EQ(frame.hints, std::vector<int>{-1});

    // A support on a node that is gone: dropped, and the drop is an undoable, unsaved edit.
    kySupt dangling(7);
    dangling.dofFlags = "111111";
    doc->m_Supports = {dangling};
    doc->OnCmdMsg(kvsCmd::ID_integrity);
    EXPECT_TRUE(doc->m_Supports.empty());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->UndoCount(), undo + 1);
    // The checkpoint holds the repaired model: the next edit's undo comes back to it, not to the damage.
    AddNode(3, 2.0);
    doc->OnUndo();
    EXPECT_TRUE(doc->m_Supports.empty());
    EXPECT_EQ(numbers(doc->m_Nodes), (std::vector<int>{1, 2}));
}

TEST_F(DocEditCommands, ClearingCommandsAndTheShowSelectedToggle)
{
    AddNode(1, 0.0);
    GiveStaticResults();
    frame.hints.clear();
    doc->OnCmdMsg(kvsCmd::ID_clearresult);
    EXPECT_FALSE(HasStaticResults());
    EXPECT_EQ(doc->m_Nodes.size(), 1u);
    EXPECT_EQ(frame.hints, std::vector<int>{-1}); // results were on show: every layer rebuilds
    doc->OnCmdMsg(kvsCmd::ID_clearresult);
    EXPECT_EQ(frame.hints.back(), 0x3F80000);

    // Clear Everything is one undo step.
    doc->OnCmdMsg(kvsCmd::ID_clear);
    EXPECT_TRUE(doc->m_Nodes.empty());
    EXPECT_EQ(doc->m_LoadCombs.size(), 1u);
    doc->OnUndo();
    EXPECT_EQ(doc->m_Nodes.size(), 1u);

    doc->SetModifiedFlag(false);
    frame.hints.clear();
    EXPECT_EQ(doc->GetCommandUI(ID_ToggleShowSelected).checked, 0);
    doc->OnCmdMsg(ID_ToggleShowSelected);
    EXPECT_EQ(doc->GetCommandUI(ID_ToggleShowSelected).checked, 1);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text,
              "By turning on 'show only selected entities in spreadsheet', you will not be able to modify data in "
              "some spreadsheets.  You can turn it off from Settings->Data Options.");
    EXPECT_TRUE(doc->IsModified());
    doc->OnCmdMsg(ID_ToggleShowSelected); // off again: nothing said
    EXPECT_EQ(doc->m_bShowSelected, 0);
    EXPECT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(frame.hints, (std::vector<int>{0x3F80000, 0x3F80000}));
}
