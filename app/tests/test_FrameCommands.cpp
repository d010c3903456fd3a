// The frame's commands that need no window: help files through the desktop's opener, the refused web
// pages, the history as clipboard text, the acceleration switch and the load-combination list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/shell/kvsFrameCommands.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

// Each test gets its own temporary folder and a recording host, whose lists of opened paths,
// started programs, messages and profile values the assertions read back. Member order matters:
// scoped is initialised with host, so host has to be declared first and is destroyed last of the
// two.
struct FrameCommands : testing::Test {
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scoped{host};
    // The space and the semicolon are there so that a path split into arguments or pasted into a
    // command line would no longer equal the one string compared. Only the name is set here; a
    // file exists once a test writes it.
    void SetUp() override { host.programData = folder.path() / "program folder; x"; }
};

TEST_F(FrameCommands, HelpFilesOpenWithTheDesktopDefaultAsOnePath)
{
    const struct {
        int id;
        const char* file;
    } cases[] = {
        {kvsCmd::ID_manual, "OstrelManual.pdf"},
        {kvsCmd::ID_verification, "OstrelVerifications.pdf"},
        {kvsCmd::ID_commandlist, "cmds.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = (host.programData / c.file).string();
        // The file has to exist before the command runs, because a missing one is refused without
        // asking the opener.
        folder.write(std::string("program folder; x/") + c.file, "x");
        // Cleared so that the count of one belongs to this file alone. The programs and messages
        // are left to pile up, so their checks cover the earlier rounds too.
        host.defaultOpens.clear();
        EXPECT_TRUE(OpenHelpFile(host, c.id));
        ASSERT_EQ(host.defaultOpens.size(), 1u);
        EXPECT_EQ(host.defaultOpens[0], path);
        EXPECT_TRUE(host.programs.empty()); // no shell, no command line
    }
    EXPECT_TRUE(host.messages.empty());
    // A command that has no help file gives an empty name, not an error.
    EXPECT_EQ(HelpFileName(kvsCmd::ID_preference), "");
}

TEST_F(FrameCommands, AHelpFileThatCannotBeOpenedIsReportedWithItsPath)
{
    // Missing: the opener is not even asked.
    const std::string manual = (host.programData / "OstrelManual.pdf").string();
    // Nothing has been written yet, so this call fails on the missing file and leaves the first of
    // the three messages.
    EXPECT_FALSE(OpenHelpFile(host, kvsCmd::ID_manual));
    EXPECT_TRUE(host.defaultOpens.empty());
    // Present, but no application starts: the desktop has no program for the file's kind.
    folder.write("program folder; x/cmds.txt", "nd % node\n");
    folder.write("program folder; x/OstrelManual.pdf", "%PDF-1.4\n");
    // Both files now exist, so the two failures below come from the launch and not from the file
    // check.
    host.launchSucceeds = false;
    EXPECT_FALSE(OpenHelpFile(host, kvsCmd::ID_commandlist));
    EXPECT_FALSE(OpenHelpFile(host, kvsCmd::ID_manual));
    // One message per failed call, in call order: the missing manual, then the command list, then
    // the manual again. The last two name the kind of program lacking, text or PDF.
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].text, "Error opening the file " + manual + ".");
    EXPECT_EQ(host.messages[1].text,
              "Cannot open " + (host.programData / "cmds.txt").string() + ": no program to open text files was found.");
    EXPECT_EQ(host.messages[1].caption, "Ostrel");
    EXPECT_EQ(host.messages[2].text, "Cannot open " + manual + ": no program to open PDF files was found.");
}

TEST_F(FrameCommands, WebPagesAreRefusedWithoutStartingAnything)
{
    RefuseWebPage(host, "Technical Support");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Technical Support is not available in this version.");
    EXPECT_TRUE(host.defaultOpens.empty());
    EXPECT_TRUE(host.programs.empty());
}

TEST_F(FrameCommands, CommandHistoryTextEndsEveryLine)
{
    EXPECT_EQ(CommandHistoryText({}), "");
    // The newline ends an entry and does not just separate two: three entries give three newlines,
    // the blank one included, while an empty history gives no newline at all.
    EXPECT_EQ(CommandHistoryText({"node", "", "member 1 2"}), "node\n\nmember 1 2\n");
}

TEST_F(FrameCommands, AccelerationTogglesThePixelFormatAndTheSelectionRectangle)
{
    // Untouched profile: accelerated.
    EXPECT_TRUE(IsAccelerationOn(host));
    // The menu names what a click would do, so it reads as the opposite of the current state.
    EXPECT_EQ(AccelerationMenuText(host), "Disable Graphics Hardware Acceleration");

    ToggleAcceleration(host);
    // The fallback 0 differs from the expected 1, so a value that was never written fails here.
    // The checks after the second toggle choose their fallbacks the same way.
    EXPECT_EQ(host.GetProfileInt("Display", "PixelIndex", 0), 1);
    EXPECT_EQ(host.GetProfileInt("Preferences", "UseTraditionalSelectionRectangle", 0), 1);
    EXPECT_EQ(AccelerationMenuText(host), "Enable Graphics Hardware Acceleration");
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Graphics hardware acceleration is disabled.\nYou may experience some "
                                     "performance degradation.\nPlease close all graphics windows for the "
                                     "change to take effect.");

    // Toggling back has to write -1 explicitly, the one index that counts as accelerated, and adds
    // a second message to the first.
    ToggleAcceleration(host);
    EXPECT_EQ(host.GetProfileInt("Display", "PixelIndex", 0), -1);
    EXPECT_EQ(host.GetProfileInt("Preferences", "UseTraditionalSelectionRectangle", 1), 0);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text,
              "Graphics hardware acceleration is enabled.\nPlease close all graphics windows for the change to "
              "take effect.");

    // Any pixel index but -1 is the generic format.
    host.WriteProfileInt("Display", "PixelIndex", 7);
    EXPECT_FALSE(IsAccelerationOn(host));
}

TEST_F(FrameCommands, LoadCombinationItemsAndChoice)
{
    CMainDoc doc;
    // With no combinations even index 0 is out of range, and a refused choice must not mark the
    // document as modified.
    EXPECT_TRUE(LoadCombinationItems(doc.m_LoadCombs).empty());
    EXPECT_FALSE(ChooseLoadCombination(doc, 0));
    EXPECT_FALSE(doc.IsModified());

    for (const char* label : {"DL", "LL", "WL"}) {
        kyLoadComb comb;
        comb.label = label;
        doc.m_LoadCombs.push_back(comb);
    }
    // The labels count from 1 but the choice below is an index from 0, so choosing 1 means "LC 2:
    // LL".
    EXPECT_EQ(LoadCombinationItems(doc.m_LoadCombs), (std::vector<std::string>{"LC 1: DL", "LC 2: LL", "LC 3: WL"}));

    // The nearest values on either side of the valid 0 to 2. They run before the valid choice,
    // since after it the document is modified and the check would prove nothing.
    for (int outside : {-1, 3}) {
        EXPECT_FALSE(ChooseLoadCombination(doc, outside));
        EXPECT_EQ(doc.m_ViewSetting.m_nComb, 0);
        EXPECT_FALSE(doc.IsModified());
    }
    EXPECT_TRUE(ChooseLoadCombination(doc, 1));
    EXPECT_EQ(doc.m_ViewSetting.m_nComb, 1);
    EXPECT_TRUE(doc.IsModified());
}

} // namespace
