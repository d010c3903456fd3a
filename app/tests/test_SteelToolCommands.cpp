// Design Result and the Steel Tools calculators over scripted dialogs: what Update Sections writes into the
// model, and that the calculators' inputs stay in the document and mark it modified only when they changed.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/commands/kySteelToolDialogs.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/shell/kyCommandRegistry.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

// As with the steel input dialogs, a script edits the handed-over data in place and returns the
// closing button, and a dialog without a script counts as cancelled.
struct ScriptedToolDialogs : kySteelToolDialogs {
    std::function<int(kySteelResultHandBack&)> result;
    std::function<int(kySteelBeamColumnCheckInput&)> check;
    int ShowDesignResult(CMainDoc&, kySteelResultHandBack& h) override { return result ? result(h) : kyIDCANCEL; }
    int ShowSectionCheck(const CMainDoc&, kySteelBeamColumnCheckInput& i) override
    {
        return check ? check(i) : kyIDCANCEL;
    }
};

// The document comes last and so is destroyed first, while the host and the test folder it works
// with still exist.
struct SteelToolCommands : testing::Test {
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scoped{host};
    std::shared_ptr<ScriptedToolDialogs> dialogs = std::make_shared<ScriptedToolDialogs>();
    CMainDoc doc;

    void SetUp() override
    {
        host.userData = folder.path() / "user"; // the program's own shape table
        ASSERT_TRUE(doc.OnNewDocument());
        AddSteelToolCommands(doc.Commands(), dialogs);
        kySect s(1);
        s.label = "W12X26";
        doc.m_Sections = {s};
        doc.m_Members = {kyBm(1), kyBm(2)};
        // The design result offers two shapes: the present W12X26 and the lighter W12X22 that the
        // tests switch to.
        kySteelResult r(1);
        kySteelSectionResult own, lighter;
        own.section = "W12X26";
        lighter.section = "W12X22";
        r.sections = {own, lighter};
        doc.m_SteelResults = {r};
        // This comes last because the tests read the flag to see whether the command itself
        // changed the model.
        doc.SetModifiedFlag(false);
    }
};

} // namespace

TEST_F(SteelToolCommands, UpdateSectionsPutsTheMembersOnTheChosenShapeAndClearsTheResults)
{
    dialogs->result = [](kySteelResultHandBack& h) {
        h.m_mapUpdatedSections = {{1, "W12X22"}, {2, "W12X22"}};
        h.m_bAddToSectionPool = 1;
        return int(kyIDOK);
    };
    ASSERT_TRUE(doc.OnCmdMsg(kvsCmd::ID_sresult));
    // The first member adds W12X22 as a second section and the other one reuses it. The members'
    // sect counts from 1, so the value 2 below means the entry at index 1.
    ASSERT_EQ(doc.m_Sections.size(), 2u); // two members on one new shape: one section
    EXPECT_EQ(doc.m_Sections[1].label, "W12X22");
    EXPECT_EQ(doc.m_Members[0].sect, 2);
    EXPECT_EQ(doc.m_Members[1].sect, 2);
    EXPECT_TRUE(doc.m_SteelResults.empty());
    EXPECT_EQ(doc.m_SectionPool.size(), 2u);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(SteelToolCommands, ClosingTheResultViewerChangesNothing)
{
    dialogs->result = [](kySteelResultHandBack& h) {
        // The map is filled although the dialog is then cancelled, which proves that the returned
        // button decides and that the handed-back data is ignored.
        h.m_mapUpdatedSections = {{1, "W12X22"}};
        return int(kyIDCANCEL);
    };
    ASSERT_TRUE(doc.OnCmdMsg(kvsCmd::ID_sresult));
    EXPECT_EQ(doc.m_Sections.size(), 1u);
    EXPECT_EQ(doc.m_SteelResults.size(), 1u);
    EXPECT_FALSE(doc.IsModified());
}

// Unlike the result viewer, the calculator keeps its edits even on kyIDCANCEL. The document is
// marked modified when the inputs differ after the dialog, so the second use, which alters
// nothing, leaves the flag down.
TEST_F(SteelToolCommands, TheCheckCalculatorKeepsItsInputsAndLeavesTheResults)
{
    dialogs->check = [](kySteelBeamColumnCheckInput& in) {
        EXPECT_TRUE(in.section.empty());
        in.section = "W14X99";
        in.loads.resize(1);
        return int(kyIDCANCEL); // Close: what was computed stays
    };
    ASSERT_TRUE(doc.OnCmdMsg(kvsCmd::ID_qtally));
    EXPECT_EQ(doc.m_SteelBeamColumnCheckDlg.section, "W14X99");
    EXPECT_TRUE(doc.IsModified());
    EXPECT_EQ(doc.m_SteelResults.size(), 1u);

    // The flag is lowered so that the second use is judged by itself.
    doc.SetModifiedFlag(false);
    dialogs->check = [](kySteelBeamColumnCheckInput& in) {
        EXPECT_EQ(in.section, "W14X99"); // the last use's inputs
        return int(kyIDCANCEL);
    };
    ASSERT_TRUE(doc.OnCmdMsg(kvsCmd::ID_qtally));
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(SteelToolCommands, AResultOfAMissingMemberIsSaidAndChangesNothing)
{
    // The explicit return type is needed: a body that only throws would be deduced as void, which
    // a std::function returning int does not accept.
    dialogs->result = [](kySteelResultHandBack&) -> int { throw kyException("error finding member 7"); };
    // The exception must not escape from OnCmdMsg. It is caught on the way, its text goes to the
    // host as one message, and the command counts as handled.
    ASSERT_TRUE(doc.OnCmdMsg(kvsCmd::ID_sresult));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "error finding member 7");
    EXPECT_EQ(doc.m_SteelResults.size(), 1u);
    EXPECT_FALSE(doc.IsModified());
}
