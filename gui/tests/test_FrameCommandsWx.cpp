// The frame's help, clipboard and acceleration commands and the load-combination box of the Standard
// toolbar, on a display of their own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include <wx/choice.h>
#include <wx/clipbrd.h>

#include "app/shell/kvsCommandIds.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/CkvsResizableDlgBar.h"
#include "gui/kvsWxCommandIds.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

// Sends menu, update and choice events straight to the program's windows and checks what comes
// out: recorded messages and opened files, clipboard text, menu wording, and the combination box
// against the model. Most tests put the recording host in force with a kyScopedHost after StartUp,
// so that a command's effects can be read from its lists; the test of the help documents leaves
// the program's own host in place. SetUp must run before StartUp because it points the settings
// and data folders into the test's own folder.
struct FrameCommandsWx : testing::Test {
    kyTestFolder folder;
    CMainApp& app = wxGetApp();
    kyRecordingHost host;

    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
        host.programData = folder.path() / "program";
    }
    void TearDown() override { app.ShutDown(); }

    void command(int id)
    {
        // The event is handled before ProcessWindowEvent returns, so a test can check the outcome
        // on its next line.
        wxCommandEvent e(wxEVT_MENU, WxIdOf(id));
        app.Frame()->ProcessWindowEvent(e);
    }
    bool enabled(int id)
    {
        // Asks the frame's update handler for the state that a menu or toolbar item would be
        // given.
        wxUpdateUIEvent e(WxIdOf(id));
        app.Frame()->ProcessWindowEvent(e);
        return e.GetEnabled();
    }
    CMainDocWx* firstModel()
    {
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                return m;
        return nullptr;
    }
};

TEST_F(FrameCommandsWx, HelpFilesOpenThroughTheHostAndWebPagesAreRefused)
{
    ASSERT_TRUE(app.StartUp({}, false));
    kyScopedHost scope(host);
    for (int id : {kvsCmd::ID_manual, kvsCmd::ID_verification, kvsCmd::ID_commandlist, 33084, 33461,
                   kvsCmd::ID_commandhistory, kvsCmd::ID_acceleration})
        EXPECT_TRUE(enabled(id)) << id;

    // This lands in host.programData, which SetUp set to the folder's "program" directory. It is
    // the only help file there, so the list opens while the manual below ends in an error message.
    folder.write("program/cmds.txt", "nd % node\n");
    command(kvsCmd::ID_commandlist);
    EXPECT_EQ(host.defaultOpens, (std::vector<std::string>{(host.programData / "cmds.txt").string()}));
    EXPECT_TRUE(host.messages.empty());

    command(kvsCmd::ID_manual); // not installed
    command(33084);
    command(33461);
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].text,
              "Error opening the file " + (host.programData / "OstrelManual.pdf").string() + ".");
    EXPECT_EQ(host.messages[1].text, "Technical Support is not available in this version.");
    EXPECT_EQ(host.messages[2].text, "Check For Update is not available in this version.");
    // Still the one entry from the command list: none of the three refused commands opened
    // anything.
    EXPECT_EQ(host.defaultOpens.size(), 1u);
    EXPECT_TRUE(host.programs.empty());
}

// The program's own host hands the built help documents, by their full paths, to the desktop's opener, which
// here is a stand-in on the PATH that writes down what it was asked to open.
TEST_F(FrameCommandsWx, OnlineManualAndVerificationsOpenTheDocumentsBesideTheProgram)
{
    ASSERT_TRUE(app.StartUp({}, false));
    const std::filesystem::path programData = kyHeadlessHost().ProgramDataFolder();
    const std::filesystem::path asked = folder.path() / "asked.txt";
    // The script appends each argument as a line of its own, so a path split at a blank or a
    // document opened twice would show up as extra lines.
    folder.write("bin/xdg-open",
                 "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + asked.string() + "'; done\n");
    std::filesystem::permissions(folder.path() / "bin/xdg-open", std::filesystem::perms::owner_all);
    // Kept for restoring at the end. A null from getenv must not reach the std::string
    // constructor.
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    // The test's folder goes in front, so its xdg-open is found before an installed one.
    setenv("PATH", ((folder.path() / "bin").string() + ":" + path).c_str(), 1);

    struct Case {
        int id;
        const char* file;
    };
    for (const Case& c :
         {Case{kvsCmd::ID_manual, "OstrelManual.pdf"}, Case{kvsCmd::ID_verification, "OstrelVerifications.pdf"}}) {
        SCOPED_TRACE(c.file);
        const std::filesystem::path document = programData / c.file;
        if (!std::filesystem::is_regular_file(document)) {
            // A build without pandoc and weasyprint has no documents: Help says so (the host's test covers it).
            std::cout << "no " << document << " in this build (pandoc and weasyprint make it): not checked\n";
            continue;
        }
        // The script only appends, so the previous document's line has to go; the wait below also
        // relies on the file being absent.
        std::filesystem::remove(asked);
        command(c.id);
        // The opener runs on its own; give it a moment to write.
        for (int i = 0; i < 200 && !std::filesystem::exists(asked); ++i)
            wxMilliSleep(10);
        // The shell creates the file before printf writes to it, so its existence alone does not
        // mean the line is complete.
        wxMilliSleep(50);
        std::ifstream in(asked);
        std::string line, all;
        while (std::getline(in, line))
            all += line + "\n";
        EXPECT_EQ(all, document.string() + "\n");
    }
    // The environment belongs to the whole process, so later tests would otherwise search this
    // test's folder too.
    setenv("PATH", path.c_str(), 1);
}

TEST_F(FrameCommandsWx, CopyCommandHistoryPutsTheLinesOnTheClipboard)
{
    ASSERT_TRUE(app.StartUp({}, false));
    app.ProcessIdle();
    kyScopedHost scope(host);
    command(kvsCmd::ID_acceleration); // names what it would do, without a dialog
    command(kvsCmd::ID_commandhistory);

    // The clipboard must be open for GetData; the locker opens it and closes it again at the end
    // of the test.
    wxClipboardLocker lock;
    ASSERT_TRUE(!!lock);
    wxTextDataObject text;
    ASSERT_TRUE(wxTheClipboard->GetData(text));
    // The copy command is itself in the history by the time the text is made, hence the second
    // line.
    EXPECT_EQ(text.GetText(), "acceleration\ncommandhistory\n");
}

TEST_F(FrameCommandsWx, TheAccelerationSwitchNamesWhatItWouldDo)
{
    ASSERT_TRUE(app.StartUp({}, false));
    kyScopedHost scope(host);
    const auto menuText = [this] {
        wxUpdateUIEvent e(WxIdOf(kvsCmd::ID_acceleration));
        app.Frame()->ProcessWindowEvent(e);
        return e.GetText();
    };
    EXPECT_EQ(menuText(), "Disable Graphics Hardware Acceleration");
    command(kvsCmd::ID_acceleration);
    // The default of -1 tells a missing entry from a stored one.
    EXPECT_EQ(host.GetProfileInt("Display", "PixelIndex", -1), 1);
    EXPECT_EQ(menuText(), "Enable Graphics Hardware Acceleration");
    ASSERT_EQ(host.messages.size(), 1u);
}

TEST_F(FrameCommandsWx, TheLoadCombinationBoxShowsAndChoosesTheModelsCombinations)
{
    ASSERT_TRUE(app.StartUp({}, false));
    app.ProcessIdle();
    wxChoice* box = app.Frame()->LoadCombinationCombo();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetId(), WxIdOf(33464));
    EXPECT_TRUE(enabled(33464));

    CMainDocWx* doc = firstModel();
    ASSERT_NE(doc, nullptr);
    // The new model's own combinations are in the box from the start.
    EXPECT_EQ(box->GetCount(), doc->Model().m_LoadCombs.size());
    doc->Model().m_LoadCombs.clear();
    // The box is refilled when the views are updated, not when m_LoadCombs changes, so each change
    // to the model here is followed by this call.
    doc->UpdateAllViews(-1);
    EXPECT_EQ(box->GetCount(), 0u);
    for (const char* label : {"DL", "LL", "WL"}) {
        kyLoadComb comb;
        comb.label = label;
        doc->Model().m_LoadCombs.push_back(comb);
    }
    auto* view = dynamic_cast<CMainView*>(doc->GetFirstView());
    ASSERT_NE(view, nullptr);
    // The index counts from zero while the labels count from one: 2 selects "LC 3: WL".
    view->Core()->m_ViewSetting.m_nComb = 2;
    doc->UpdateAllViews(-1);
    ASSERT_EQ(box->GetCount(), 3u);
    EXPECT_EQ(box->GetString(0), "LC 1: DL");
    EXPECT_EQ(box->GetString(1), "LC 2: LL");
    EXPECT_EQ(box->GetString(2), "LC 3: WL");
    EXPECT_EQ(box->GetSelection(), 2);
    // Refilling the box and setting its selection from the view must not count as a user's change.
    EXPECT_FALSE(doc->IsModified());

    // The user picks the second: the view setting follows and the model is modified.
    box->SetSelection(1);
    // SetSelection sends no event in wxWidgets, so the one a real pick would cause is built and
    // sent by hand.
    wxCommandEvent chosen(wxEVT_CHOICE, box->GetId());
    chosen.SetEventObject(box);
    chosen.SetInt(1);
    box->GetEventHandler()->ProcessEvent(chosen);
    EXPECT_EQ(doc->Model().m_ViewSetting.m_nComb, 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(box->GetSelection(), 1);
}

} // namespace
