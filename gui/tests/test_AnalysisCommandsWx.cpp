// The analysis commands in the program: while a run holds a model its commands are greyed and a press reaches
// nothing, and File > Batch Run analyses every open model and leaves no solver window behind.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/toplevel.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CAnalysisDialogs.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/CkvsResizableDlgBar.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/kyWxHost.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/kyTestFolder.h"

namespace {

// Starts the whole program on small models written to the test's own folder and drives it by
// sending menu and update events straight to the frame. SetUp redirects the settings and data and
// installs the message answer before a test calls StartUp; TearDown takes the hooks out and then
// shuts the program down. Outcomes are read from the open documents and from shown, the texts the
// host would have put up.
struct AnalysisCommandsWx : testing::Test {
    kyTestFolder folder;
    CMainApp& app = wxGetApp();
    std::vector<std::string> shown;

    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
        // A yes/no question is answered No and anything else OK. The hook is static and captures
        // this, so it must not outlive the fixture.
        kyWxHost::s_TestMessages = [this](const std::string& text, int buttons) {
            shown.push_back(text);
            return buttons == kyMB_YESNO ? kyIDNO : kyIDOK;
        };
    }
    void TearDown() override
    {
        // Cleared before ShutDown: a poll hook set by a test refers to that test's locals, which
        // are gone by now.
        kyWxHost::s_TestMessages = nullptr;
        kyWxHost::s_TestPoll = nullptr;
        app.ShutDown();
    }

    kyWxHost& host() { return dynamic_cast<kyWxHost&>(GetHost()); }
    // Returns the full path, ready for StartUp or CreateDocument. A failed write is reported with
    // EXPECT because ASSERT cannot be used in a function that returns a value.
    std::string model(const char* name, batch_models::Doc d)
    {
        const std::filesystem::path p = folder.path() / name;
        EXPECT_TRUE(batch_models::writeModel(*d, p));
        return p.string();
    }
    std::vector<CMainDoc*> models() { return app.Frame()->OpenModelDocuments(); }
    void press(int command)
    {
        wxCommandEvent e(wxEVT_MENU, WxIdOf(command));
        app.Frame()->ProcessWindowEvent(e);
    }
    // A new update event starts as disabled, so a command that no handler enables reads as greyed
    // here.
    bool enabled(int command)
    {
        wxUpdateUIEvent e(WxIdOf(command));
        app.Frame()->ProcessWindowEvent(e);
        return e.GetEnabled();
    }
};

} // namespace

TEST_F(AnalysisCommandsWx, AModelNamedRelativeToTheStartingFolderOpens)
{
    model("beam.kxm", batch_models::cantilever());
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const bool opened = app.StartUp({"beam.kxm"}, false);
    // Restored before the assertion, because ASSERT_TRUE leaves the test at once and later tests
    // in the process would inherit the folder.
    std::filesystem::current_path(before);
    ASSERT_TRUE(opened);
    app.ProcessIdle();
    ASSERT_EQ(models().size(), 1u);
    EXPECT_EQ(std::filesystem::path(models().at(0)->GetPathName()), folder.path() / "beam.kxm");
    EXPECT_TRUE(shown.empty()) << shown.front();
}

TEST_F(AnalysisCommandsWx, ARunGreysTheCommandsAndAPressReachesNothing)
{
    ASSERT_TRUE(app.StartUp({model("beam.kxm", batch_models::cantilever())}, false));
    app.ProcessIdle();
    CMainDoc& doc = *models().at(0);
    const int commands[] = {kvsCmd::ID_run,     kvsCmd::ID_frequency, kvsCmd::ID_spectrumanalysis, kvsCmd::ID_runoption,
                            kvsCmd::ID_spectra, kvsCmd::ID_brun,      kvsCmd::ID_bfrequency};
    for (int c : commands)
        EXPECT_TRUE(enabled(c)) << c;

    int polls = 0;
    bool greyed = true;
    kyWxHost::s_TestPoll = [&] {
        // Only the first poll does the checks. The counter goes up before the presses, so a poll
        // from a nested run would return here instead of recursing.
        if (polls++ > 0)
            return;
        for (int c : commands) {
            // One command found enabled makes this false for good; it is checked once the run is
            // over.
            greyed = greyed && !enabled(c);
            press(c); // a press here would start a run inside the run
        }
    };
    press(kvsCmd::ID_run);

    // Without a poll greyed would keep its initial true and prove nothing.
    EXPECT_GT(polls, 0);
    EXPECT_TRUE(greyed);
    EXPECT_TRUE(shown.empty()) << shown.front();
    EXPECT_TRUE(doc.HasStaticSolution());
    // The frequency command was pressed during the run, so modes here would mean that the press
    // got through. The history below shows the same for all the presses: it holds the one run.
    EXPECT_FALSE(doc.EigenSolution());
    EXPECT_EQ(app.Frame()->CommandBar()->Model().GetHistoryList(), (std::vector<std::string>{"run"}));
    for (int c : commands)
        EXPECT_TRUE(enabled(c)) << c;
}

TEST_F(AnalysisCommandsWx, BatchRunsAnalyseEveryOpenModelAndHideTheSolverWindow)
{
    ASSERT_TRUE(app.StartUp({model("beam.kxm", batch_models::cantilever())}, false));
    ASSERT_NE(
        app.DocManager()->CreateDocument(wxString::FromUTF8(model("modes.kxm", batch_models::modalCantilever())), 0),
        nullptr);
    app.ProcessIdle();
    ASSERT_EQ(models().size(), 2u);

    press(kvsCmd::ID_brun);
    for (CMainDoc* d : models())
        EXPECT_TRUE(d->HasStaticSolution()) << d->m_strPath;
    // The window must exist first, so that the next check means hidden and not merely never made.
    ASSERT_NE(host().SolverWindow(), nullptr);
    EXPECT_FALSE(host().SolverWindow()->IsShown());

    press(kvsCmd::ID_bfrequency);
    EXPECT_TRUE(shown.empty()) << shown.front();
    // The modal model was opened second, hence index 1.
    EXPECT_TRUE(models().at(1)->EigenSolution());
    EXPECT_FALSE(host().SolverWindow()->IsShown());
}

// The Analysis menu's dialogs end with their run buttons: the options run the static analysis, the
// frequency dialog the modes, and the spectrum dialog the spectrum analysis on the shipped library.
TEST_F(AnalysisCommandsWx, TheRunButtonsOfTheAnalysisDialogsRun)
{
    ASSERT_TRUE(app.StartUp({model("modes.kxm", batch_models::modalCantilever())}, false));
    app.ProcessIdle();
    CMainDoc& doc = *models().at(0);

    bool found = false;
    // Queued before the command is sent, since press returns only when the dialog has closed; the
    // queued call runs inside the modal loop.
    PressInDialog<CRunOptionDlg>(kyIDC_RUN, found);
    press(kvsCmd::ID_runoption);
    EXPECT_TRUE(found);
    EXPECT_TRUE(doc.HasStaticSolution()) << (shown.empty() ? "" : shown.front());

    found = false;
    PressInDialog<CDynamicDlg>(kyIDC_RUN, found);
    press(kvsCmd::ID_frequency);
    EXPECT_TRUE(found);
    ASSERT_TRUE(doc.EigenSolution()) << (shown.empty() ? "" : shown.front());
    EXPECT_EQ(doc.m_EigenResults.size(), 3u);

    found = false;
    // Emptied so that a message printed on failure belongs to the spectrum run and not to the two
    // before it.
    shown.clear();
    PressInDialog<CResponseSpectrumAnalysisDlg>(kyIDC_RUN, found);
    press(kvsCmd::ID_spectrumanalysis);
    EXPECT_TRUE(found);
    EXPECT_TRUE(doc.ResponseSpectrumSolution()) << (shown.empty() ? "" : shown.back());
    EXPECT_FALSE(doc.IsRunning());
}
