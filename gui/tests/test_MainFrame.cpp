// The wx shell on a display of its own: the main frame's bars and panes, the model windows, the title, the
// autosave timer and the splash window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <wx/aui/aui.h>
#include <wx/choice.h>
#include <wx/iconbndl.h>
#include <wx/init.h>
#include <wx/statusbr.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "app/shell/kvsCommandTable.h"
#include "app/shell/kvsStartup.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/CSplashWnd.h"
#include "gui/CkvsResizableDlgBar.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/kyToolkitAssertions.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

// Caches and one-time allocations of the toolkit and the libraries under it live until the process ends;
// the leak check of the sanitizer builds leaves them alone. So is the toolkit's record of a program handed a
// document, kept until it sees that program end, which a test need not wait for.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libgtk-3\nleak:libgdk-3\nleak:libglib-2.0\nleak:libgobject-2.0\nleak:libgio-2.0\n"
           "leak:libfontconfig\nleak:libpango\nleak:libcairo\nleak:libharfbuzz\nleak:libX11\n"
           "leak:libxkbcommon\nleak:libatk\nleak:libdbus-1\nleak:swrast_dri\nleak:libGLX_mesa\nleak:libLLVM\n"
           "leak:libjavascriptcoregtk\nleak:libwebkit2gtk\nleak:wxExecute\n";
}

namespace {

// The toolkit starts once per test program, on the display that xvfb-run made.
class WxEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        wxApp::SetInstance(new CMainApp);
        static char name[] = "kvsOstrelGui_tests";
        static char* argv[] = {name, nullptr};
        int argc = 1;
        setenv("NO_AT_BRIDGE", "1", 1); // no accessibility bus on a test display
        // A failed check of the toolkit fails the test instead of waiting for a click on its dialog.
        wxSetAssertHandler(
            [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
                ADD_FAILURE() << "wx assertion " << cond.utf8_string() << " in " << func.utf8_string() << " at "
                              << file.utf8_string() << ":" << line << ": " << msg.utf8_string();
            });
        ASSERT_TRUE(wxEntryStart(argc, argv)) << "no display: run the tests under xvfb-run";
    }
    void TearDown() override { wxEntryCleanup(); }
};
const testing::Environment* const kWx = testing::AddGlobalTestEnvironment(new WxEnvironment);

struct MainFrame : testing::Test {
    kyTestFolder folder;
    CMainApp& app = wxGetApp();

    void SetUp() override
    {
        // The profile and the user's data folder are the test's own.
        setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
    }
    void TearDown() override { app.ShutDown(); }

    // The toolkit shows and paints the windows, and the idle time follows.
    static void settle()
    {
        for (int i = 0; i < 30; ++i) {
            wxYield();
            wxTheApp->ProcessIdle();
            wxMilliSleep(10);
        }
    }
    void writeProfile(const std::string& text) { folder.write("config/ostrel/ostrel.conf", text); }
    std::string model(const char* name)
    {
        const std::filesystem::path p = folder.path() / name;
        EXPECT_TRUE(batch_models::writeModel(*batch_models::cantilever(), p));
        return p.string();
    }
    std::vector<CMainDocWx*> documents()
    {
        std::vector<CMainDocWx*> docs;
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                docs.push_back(m);
        return docs;
    }
    static wxString childTitle(CMainDocWx* doc)
    {
        auto* child = dynamic_cast<wxAuiMDIChildFrame*>(doc->GetFirstView()->GetFrame());
        return child ? child->GetTitle() : wxString("(no child frame)");
    }
};

TEST_F(MainFrame, HasFiveStatusFieldsTheCommandPaneAndTheButtonPanes)
{
    // Unnamed models are numbered through the process, whatever tests ran before.
    const int unnamedBefore = CMainDoc::GetNewDocumentCount();
    ASSERT_TRUE(app.StartUp({}, false));
    CMainFrame* frame = app.Frame();
    ASSERT_NE(frame, nullptr);

    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetFieldsCount(), 5);
    EXPECT_EQ(status->GetStatusText(0), "Ready");

    const wxAuiPaneInfo& command = frame->Panes().GetPane("Command Window");
    ASSERT_TRUE(command.IsOk());
    EXPECT_TRUE(command.IsShown());
    EXPECT_EQ(command.caption, "Command Window");
    ASSERT_NE(frame->CommandBar(), nullptr);
    EXPECT_EQ(frame->CommandBar()->GetPrompt(), "Command: ");
    EXPECT_TRUE(frame->CommandBar()->IsShownOnScreen());

    EXPECT_TRUE(frame->Panes().GetPane("Input Bar").IsShown());
    EXPECT_FALSE(frame->Panes().GetPane("Output Bar").IsShown());
    for (const char* toolbar : {"Standard", "View", "Edit and Run"})
        EXPECT_TRUE(frame->Panes().GetPane(toolbar).IsShown()) << toolbar;
    // The program's icon in every size the build made.
    const std::vector<std::filesystem::path> icons = ProgramIconFiles(GetProgramFolder());
    EXPECT_EQ(frame->GetIcons().GetIconCount(), icons.size());
    if (!icons.empty()) {
        EXPECT_EQ(frame->GetIcons().GetIcon(wxSize(48, 48), wxIconBundle::FALLBACK_NONE).GetWidth(), 48);
    }

    // "ostrel" alone: one new, empty model.
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_TRUE(documents()[0]->IsUntouchedEmpty());
    EXPECT_EQ(childTitle(documents()[0]), "_Unnamed" + std::to_string(unnamedBefore + 1));
    app.ProcessIdle();
    EXPECT_EQ(frame->GetTitle().utf8_string(), "_Unnamed" + std::to_string(unnamedBefore + 1) + " - Ostrel");
}

TEST_F(MainFrame, TheTitleStatusBarAndCombinationBoxFollowTheModelInFrontAndClearWithTheLast)
{
    ASSERT_TRUE(app.StartUp({model("a.kxm")}, false));
    ASSERT_NE(app.DocManager()->CreateDocument(wxString::FromUTF8(model("b.kxm")), 0), nullptr);
    settle();
    CMainFrame* frame = app.Frame();
    EXPECT_EQ(frame->GetTitle().utf8_string(), "b.kxm - Ostrel");
    wxStatusBar& status = *frame->GetStatusBar();
    EXPECT_EQ(status.GetStatusText(4), "Not Solved");
    EXPECT_FALSE(status.GetStatusText(1).empty());
    EXPECT_FALSE(status.GetStatusText(3).empty());
    EXPECT_GT(frame->LoadCombinationCombo()->GetCount(), 0u);

    CMainDocWx* a = documents().at(0);
    a->GetFirstView()->GetFrame()->SetFocus();
    dynamic_cast<wxAuiMDIChildFrame*>(a->GetFirstView()->GetFrame())->Activate();
    settle();
    EXPECT_EQ(frame->GetTitle().utf8_string(), "a.kxm - Ostrel");
    a->Model().NotifyModelEdited(-1);
    app.ProcessIdle();
    EXPECT_EQ(frame->GetTitle().utf8_string(), "a.kxm * - Ostrel");

    // Closing one leaves the other in front; closing the last leaves nothing of it behind.
    a->Model().SetModifiedFlag(false);
    ASSERT_TRUE(app.DocManager()->CloseDocument(a));
    settle();
    EXPECT_EQ(frame->GetTitle().utf8_string(), "b.kxm - Ostrel");
    EXPECT_EQ(status.GetStatusText(4), "Not Solved");
    ASSERT_TRUE(app.DocManager()->CloseDocuments(false));
    settle();
    EXPECT_EQ(frame->GetTitle().utf8_string(), "Ostrel");
    for (int field = 1; field < CMainFrame::kStatusFields; ++field)
        EXPECT_EQ(status.GetStatusText(field).utf8_string(), "") << field;
    EXPECT_EQ(frame->LoadCombinationCombo()->GetCount(), 0u);
}

TEST_F(MainFrame, HidingTheCommandWindowIsRemembered)
{
    ASSERT_TRUE(app.StartUp({}, false));
    wxCommandEvent toggle(wxEVT_MENU, WxIdOf(ID_VIEW_COMMANDBAR));
    app.Frame()->GetEventHandler()->ProcessEvent(toggle);
    EXPECT_FALSE(app.Frame()->Panes().GetPane("Command Window").IsShown());
    app.ShutDown();

    ASSERT_TRUE(app.StartUp({}, false));
    EXPECT_FALSE(app.Frame()->Panes().GetPane("Command Window").IsShown());
}

TEST_F(MainFrame, AnOpenedModelReplacesTheUntouchedEmptyOne)
{
    // File > Open and the recent files open without a dialog of the framework's own.
    for (const long flags : {0L, long(wxDOC_SILENT)}) {
        SCOPED_TRACE(flags);
        ASSERT_TRUE(app.StartUp({}, false));
        const std::string path = model("frame.kxm");
        ASSERT_NE(app.DocManager()->CreateDocument(wxString::FromUTF8(path), flags), nullptr);
        const auto docs = documents();
        ASSERT_EQ(docs.size(), 1u);
        EXPECT_EQ(docs[0]->Model().GetPathName(), path);
        EXPECT_EQ(childTitle(docs[0]), "frame.kxm");
        app.ShutDown();
    }
}

TEST_F(MainFrame, AnEditedEmptyModelStaysWhenAnotherOpens)
{
    ASSERT_TRUE(app.StartUp({}, false));
    documents()[0]->Model().NotifyModelEdited(-1);
    ASSERT_NE(app.DocManager()->CreateDocument(wxString::FromUTF8(model("frame.kxm")), 0), nullptr);
    EXPECT_EQ(documents().size(), 2u);
}

TEST_F(MainFrame, TheModelOfTheCommandLineOpensAtStartUp)
{
    const std::string path = model("my frame.kxm");
    // A word in brackets is no file, as without batch mode "/[file]" names nothing.
    ASSERT_TRUE(app.StartUp({"/[file]", path}, false));
    const auto docs = documents();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_EQ(docs[0]->Model().GetPathName(), path);
    EXPECT_FALSE(docs[0]->IsModified());
}

TEST_F(MainFrame, AnEditAddsTheMarkToTheTitleAndASaveTakesItAway)
{
    ASSERT_TRUE(app.StartUp({model("frame.kxm")}, false));
    CMainDocWx* doc = documents().at(0);
    EXPECT_EQ(childTitle(doc), "frame.kxm");

    doc->Model().NotifyModelEdited(-1);
    EXPECT_EQ(childTitle(doc), "frame.kxm *");
    EXPECT_TRUE(doc->IsModified()); // the framework asks the model
    EXPECT_EQ(doc->GetUserReadableName(), "frame.kxm");

    ASSERT_TRUE(doc->Save());
    EXPECT_EQ(childTitle(doc), "frame.kxm");
    EXPECT_FALSE(doc->Model().IsModified());
}

TEST_F(MainFrame, AutoSaveOfFiveMinutesWritesTheBackupEvery300000Ms)
{
    writeProfile("[Preferences]\nAutoSave=5\n");
    const std::string path = model("frame.kxm");
    ASSERT_TRUE(app.StartUp({path}, false));
    const wxTimer& timer = app.Frame()->AutoSaveTimer();
    EXPECT_TRUE(timer.IsRunning());
    EXPECT_EQ(timer.GetInterval(), 300000);

    const std::filesystem::path backup = folder.path() / "frame.kxm.kxm";
    EXPECT_FALSE(std::filesystem::exists(backup));
    wxTimerEvent tick(const_cast<wxTimer&>(timer));
    app.Frame()->GetEventHandler()->ProcessEvent(tick);
    ASSERT_TRUE(std::filesystem::exists(backup));
    // The backup is the model itself.
    CMainDoc copy;
    EXPECT_TRUE(copy.OpenModelFile(backup.string()));
    EXPECT_EQ(copy.m_Nodes.size(), documents().at(0)->Model().m_Nodes.size());
}

TEST_F(MainFrame, NoAutoSaveWithoutMinutes)
{
    writeProfile("[Preferences]\nAutoSave=0\n");
    ASSERT_TRUE(app.StartUp({}, false));
    EXPECT_FALSE(app.Frame()->AutoSaveTimer().IsRunning());
}

TEST_F(MainFrame, TheFirstKeyOrClickClosesTheSplashAndGoesNoFurther)
{
    ASSERT_TRUE(app.StartUp({}, true));
    ASSERT_NE(g_pSplashWnd, nullptr);

    wxMouseEvent move(wxEVT_MOTION);
    EXPECT_EQ(app.FilterEvent(move), wxEventFilter::Event_Skip);
    wxKeyEvent up(wxEVT_KEY_UP);
    EXPECT_EQ(app.FilterEvent(up), wxEventFilter::Event_Skip);
    EXPECT_NE(g_pSplashWnd, nullptr);

    wxKeyEvent key(wxEVT_KEY_DOWN);
    EXPECT_EQ(app.FilterEvent(key), wxEventFilter::Event_Processed);
    app.ProcessIdle();
    EXPECT_EQ(g_pSplashWnd, nullptr);
    wxMouseEvent click(wxEVT_LEFT_DOWN);
    EXPECT_EQ(app.FilterEvent(click), wxEventFilter::Event_Skip);
}

TEST_F(MainFrame, ViewLogHandsAPathWithBlanksAndSemicolonsToTheEditorAsOneArgument)
{
    // A stand-in editor that writes down what it was given, then moves the note into place whole.
    const std::filesystem::path note = folder.path() / "args.txt";
    const std::filesystem::path editor =
        folder.write("editor.sh", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > '" + note.string() + ".part' && mv '" +
                                      note.string() + ".part' '" + note.string() + "'\n");
    std::filesystem::permissions(editor, std::filesystem::perms::owner_all);
    writeProfile("[Preferences]\nTextEditorPath=" + editor.string() + "\n");
    std::filesystem::create_directories(folder.path() / "my models; v2");
    const std::string path = (folder.path() / "my models; v2" / "frame $1.kxm").string();
    ASSERT_TRUE(batch_models::writeModel(*batch_models::cantilever(), path));
    ASSERT_TRUE(app.StartUp({path}, false));

    wxCommandEvent viewLog(wxEVT_MENU, WxIdOf(kvsCmd::ID_viewlog));
    app.Frame()->ProcessWindowEvent(viewLog);
    for (int i = 0; i < 500 && !std::filesystem::exists(note); ++i)
        wxMilliSleep(10);

    const std::string log = (folder.path() / "my models; v2" / "frame $1.log").string();
    EXPECT_EQ(kyTestFolder::read(note), "1\n" + log + "\n");
}

TEST_F(MainFrame, StaticAnalysisRunsTheModelAndCommandsWaitWhileARunHoldsIt)
{
    ASSERT_TRUE(app.StartUp({model("frame.kxm")}, false));
    app.ProcessIdle();
    CMainDoc& doc = documents().at(0)->Model();

    doc.BeginRun();
    wxUpdateUIEvent open(wxID_OPEN);
    app.Frame()->ProcessWindowEvent(open);
    EXPECT_FALSE(open.GetEnabled());
    wxCommandEvent lock(wxEVT_MENU, WxIdOf(kvsCmd::ID_lock));
    app.Frame()->ProcessWindowEvent(lock);
    EXPECT_FALSE(doc.IsLocked()); // the command never reached the model
    doc.EndRun();
    wxUpdateUIEvent openAfter(wxID_OPEN);
    app.Frame()->ProcessWindowEvent(openAfter);
    EXPECT_TRUE(openAfter.GetEnabled());

    wxCommandEvent run(wxEVT_MENU, WxIdOf(kvsCmd::ID_run));
    app.Frame()->ProcessWindowEvent(run);
    EXPECT_EQ(app.Frame()->CommandBar()->Model().GetHistoryList(), (std::vector<std::string>{"run"}));
    ASSERT_FALSE(doc.m_CombResults.empty());
    EXPECT_FALSE(doc.m_CombResults.front().displacements.empty());
    EXPECT_FALSE(doc.IsRunning());
}

TEST(WxIdOf, EveryCommandHasAWindowIdOfItsOwnAndBack)
{
    std::set<int> seen;
    for (const CommandEntry& row : CommandTable()) {
        const int wx = WxIdOf(row.m_nID);
        EXPECT_GT(wx, 0) << row.m_strName;
        EXPECT_LT(wx, 32767) << row.m_strName; // the toolkit's menus take no more
        EXPECT_EQ(CommandIdOf(wx), row.m_nID) << row.m_strName;
        EXPECT_TRUE(seen.insert(wx).second) << row.m_strName;
    }
}

TEST_F(MainFrame, ACommandIsEchoedOnceByItsOwnerAndExitNever)
{
    ASSERT_TRUE(app.StartUp({}, false));
    app.ProcessIdle();    // the pane binds to the model
    kyRecordingHost host; // the acceleration switch names what it would do
    kyScopedHost scope(host);
    const auto history = [this] { return app.Frame()->CommandBar()->Model().GetHistoryList(); };

    wxCommandEvent acceleration(wxEVT_MENU, WxIdOf(kvsCmd::ID_acceleration));
    app.Frame()->ProcessWindowEvent(acceleration);
    EXPECT_EQ(history(), (std::vector<std::string>{"acceleration"}));
    EXPECT_EQ(app.Frame()->CommandBar()->History()->GetCount(), 1u);
    ASSERT_EQ(host.messages.size(), 1u);

    // A document command: the model echoes it through the frame, and the lock shows in the menu text.
    wxCommandEvent lock(wxEVT_MENU, WxIdOf(kvsCmd::ID_lock));
    app.Frame()->ProcessWindowEvent(lock);
    EXPECT_EQ(history(), (std::vector<std::string>{"acceleration", "lock"}));
    EXPECT_TRUE(documents().at(0)->Model().IsLocked());
    wxUpdateUIEvent undo(wxID_UNDO);
    app.Frame()->ProcessWindowEvent(undo);
    EXPECT_FALSE(undo.GetEnabled()); // locked

    // A command that nothing handles yet (Geometry > Auto-Mesh Shell4s > Clear) is disabled.
    wxUpdateUIEvent meshClear(WxIdOf(33497));
    app.Frame()->ProcessWindowEvent(meshClear);
    EXPECT_FALSE(meshClear.GetEnabled());
}

TEST_F(MainFrame, WithNoModelOpenTheKeysTypedGoAfterThePrompt)
{
    ASSERT_TRUE(app.StartUp({}, false));
    settle();
    ASSERT_TRUE(app.DocManager()->CloseDocuments(false));
    settle();
    CkvsResizableDlgBar* bar = app.Frame()->CommandBar();
    ASSERT_EQ(wxWindow::FindFocus(), bar->Edit());
    wxUIActionSimulator keys;
    keys.Text("new");
    settle();
    EXPECT_EQ(bar->Edit()->GetValue().utf8_string(), "Command: new");
    keys.Char(WXK_RETURN);
    settle();
    EXPECT_EQ(documents().size(), 1u);
}

TEST_F(MainFrame, TypedNewOpensAnotherModel)
{
    ASSERT_TRUE(app.StartUp({}, false));
    app.ProcessIdle();
    CkvsResizableDlgBar* bar = app.Frame()->CommandBar();
    EXPECT_EQ(bar->Edit()->GetValue(), "Command: ");
    bar->Edit()->ChangeValue("Command: new");
    bar->OnLineEnded();
    app.ProcessPendingEvents();
    app.ProcessIdle();
    EXPECT_EQ(documents().size(), 2u);
    EXPECT_EQ(bar->Edit()->GetValue(), "Command: ");
}

} // namespace

// The shipped program's handler of the toolkit's failed checks: a planted one is said on stderr and in the log of
// the model in front, and the program goes on; this test program's own handler, which fails a test, comes back.
TEST_F(MainFrame, AToolkitAssertionIsLoggedAndTheProgramGoesOn)
{
    const std::string path = model("frame.kxm");
    ASSERT_TRUE(app.StartUp({path}, false));
    settle();
    ASSERT_EQ(documents().size(), 1u);
    const std::string log = documents()[0]->Model().m_strPath + ".log";
    std::filesystem::remove(log);

    InstallProgramAssertHandler();
    testing::internal::CaptureStderr();
    bool wentOn = false;
    wxFAIL_MSG("planted by the test");
    wentOn = true;
    // One that fails in a loop is said 20 times, not for ever.
    for (int i = 0; i < 30; ++i)
        wxFAIL_MSG("planted in a loop");
    const std::string said = testing::internal::GetCapturedStderr();
    // The test program's handler again.
    wxSetAssertHandler(
        [](const wxString& file, int line, const wxString& func, const wxString& cond, const wxString& msg) {
            ADD_FAILURE() << "wx assertion " << cond.utf8_string() << " in " << func.utf8_string() << " at "
                          << file.utf8_string() << ":" << line << ": " << msg.utf8_string();
        });

    EXPECT_TRUE(wentOn);
    EXPECT_NE(said.find("Ostrel: wx assertion"), std::string::npos) << said;
    EXPECT_NE(said.find("planted by the test"), std::string::npos) << said;
    std::size_t looped = 0;
    for (std::size_t at = said.find("planted in a loop"); at != std::string::npos;
         at = said.find("planted in a loop", at + 1))
        ++looped;
    EXPECT_EQ(looped, 20u);
    EXPECT_NE(said.find("said 20 times, it is not written again"), std::string::npos) << said;
    std::ifstream in(log);
    const std::string logged((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(logged.find("planted by the test"), std::string::npos) << logged;
    EXPECT_NE(logged.find("test_MainFrame.cpp"), std::string::npos) << logged;
    // The program still answers: its model is there and can be closed.
    ASSERT_EQ(documents().size(), 1u);
    documents()[0]->Model().SetModifiedFlag(false);
    EXPECT_TRUE(app.DocManager()->CloseDocuments(false));
}
