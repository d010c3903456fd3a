// The solver and progress windows on a display: a run fills the solver window and the next one starts it
// empty, Escape in the window answered Yes aborts and leaves the model as the user had it, and the sparse
// progress window follows percentages reported from another thread.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <wx/app.h>
#include <wx/gauge.h>
#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "app/shell/kvsCommandIds.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/kyWxHost.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/kyTestFolder.h"

namespace {

struct SolverWindow : testing::Test {
    kyTestFolder folder;
    CMainApp& app = wxGetApp();
    std::vector<std::string> shown; // every message box's text

    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
        kyWxHost::s_TestMessages = [this](const std::string& text, int) {
            shown.push_back(text);
            return text == "Do you want to abort the solution?" ? kyIDYES : kyIDOK;
        };
    }
    void TearDown() override
    {
        kyWxHost::s_TestMessages = nullptr;
        kyWxHost::s_TestPoll = nullptr;
        app.ShutDown();
    }

    kyWxHost& host() { return dynamic_cast<kyWxHost&>(GetHost()); }
    CMainDoc& open(const char* example)
    {
        const std::filesystem::path copy = folder.path() / example;
        std::filesystem::copy_file(kyExampleModel(example), copy);
        EXPECT_TRUE(app.StartUp({copy.string()}, false));
        app.ProcessIdle();
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                return m->Model();
        throw std::runtime_error("no model opened");
    }
    void press(int command)
    {
        wxCommandEvent run(wxEVT_MENU, WxIdOf(command));
        app.Frame()->ProcessWindowEvent(run);
    }
    static std::vector<std::string> rows(wxListCtrl* list)
    {
        std::vector<std::string> v;
        for (int i = 0; i < list->GetItemCount(); ++i)
            v.push_back(list->GetItemText(i).utf8_string());
        return v;
    }
    // With OSTREL_SCREENSHOTS set, the screen goes to that folder as a PNG once the windows have painted.
    static void screenshot(wxWindow* w, const char* name)
    {
        const char* dir = std::getenv("OSTREL_SCREENSHOTS");
        if (!dir || !w)
            return;
        for (int i = 0; i < 5; ++i) {
            wxTheApp->ProcessIdle();
            wxTheApp->Yield(true);
            wxMilliSleep(20);
        }
        const std::string command = "import -window root '" + std::string(dir) + "/" + name + ".png'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
};

} // namespace

TEST_F(SolverWindow, F10FillsTheWindowAndTheNextRunStartsItEmpty)
{
    CMainDoc& doc = open("three-storey-frame.kxm");
    press(kvsCmd::ID_run);
    CSolverDlg* dlg = host().SolverWindow();
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(dlg->IsShown());
    EXPECT_TRUE(doc.HasStaticSolution()) << (shown.empty() ? "" : shown.front());
    const std::vector<std::string> first = rows(dlg->List());
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(dlg->MessageLine()->GetLabel().utf8_string(), first.back());
    // The run is over: no step of it is under way any more.
    EXPECT_EQ(dlg->StatusLine()->GetLabel().utf8_string(), "Completed");
    EXPECT_EQ(dlg->List()->GetColumnCount(), 2);
    screenshot(dlg, "solver-window");

    // Close hides it; the next run shows it again with only its own rows.
    wxCommandEvent close(wxEVT_BUTTON, wxID_OK);
    dlg->ProcessWindowEvent(close);
    EXPECT_FALSE(dlg->IsShown());
    press(kvsCmd::ID_run);
    EXPECT_EQ(host().SolverWindow(), dlg);
    EXPECT_TRUE(dlg->IsShown());
    EXPECT_EQ(rows(dlg->List()), first);
}

TEST_F(SolverWindow, EscapeAnsweredYesAbortsAndTheModelStaysAsEntered)
{
    CMainDoc& doc = open("portal-frame.kxm");
    const std::vector<kyNd> nodes = doc.m_Nodes;
    const std::vector<kyRels> releases = doc.m_Releases;
    const std::size_t loads = doc.m_CaseLoads.at(0).ndLoads.size() + doc.m_CaseLoads.at(0).lnLoads.size();
    const kyUnit units = doc.m_Unit;
    // Escape reaches the solver window while the run polls for it, once.
    bool pressed = false;
    kyWxHost::s_TestPoll = [this, &pressed] {
        CSolverDlg* dlg = host().SolverWindow();
        if (pressed || !dlg)
            return;
        pressed = true;
        wxKeyEvent esc(wxEVT_CHAR_HOOK);
        esc.m_keyCode = WXK_ESCAPE;
        dlg->SetRunning(true);
        dlg->ProcessWindowEvent(esc);
    };

    press(kvsCmd::ID_run);

    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Do you want to abort the solution?");
    EXPECT_EQ(shown[1], "SOLUTION ABORTED!");
    CSolverDlg* dlg = host().SolverWindow();
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(rows(dlg->List()).back(), "SOLUTION ABORTED!");
    EXPECT_TRUE(dlg->IsShown()); // Escape in a run aborts, it does not hide
    EXPECT_EQ(dlg->StatusLine()->GetLabel().utf8_string(), "SOLUTION ABORTED!");
    EXPECT_FALSE(doc.HasStaticSolution());
    EXPECT_FALSE(doc.m_bInternalUnits);
    ASSERT_EQ(doc.m_Nodes.size(), nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(doc.m_Nodes[i].x, nodes[i].x);
        EXPECT_EQ(doc.m_Nodes[i].y, nodes[i].y);
    }
    EXPECT_EQ(doc.m_Releases.size(), releases.size());
    EXPECT_EQ(doc.m_CaseLoads.at(0).ndLoads.size() + doc.m_CaseLoads.at(0).lnLoads.size(), loads);
    EXPECT_EQ(doc.m_Unit.unitIndex[UC_LENGTH], units.unitIndex[UC_LENGTH]);
    screenshot(dlg, "solver-window-aborted");

    // The next run starts empty and is not aborted by the last one's Escape.
    shown.clear();
    press(kvsCmd::ID_run);
    EXPECT_TRUE(doc.HasStaticSolution()) << (shown.empty() ? "" : shown.front());
    for (const std::string& row : rows(dlg->List()))
        EXPECT_NE(row, "SOLUTION ABORTED!");
}

TEST_F(SolverWindow, ProgressWindowFollowsGrowingPercentagesFromAWorkerAndCloses)
{
    ASSERT_TRUE(app.StartUp({}, false));
    kyWxHost& h = host();
    h.OpenProgressWindow();
    CProgressDlg* dlg = h.ProgressWindow();
    ASSERT_NE(dlg, nullptr);
    EXPECT_FALSE(dlg->IsShown());

    // On the UI thread each report shows at once: 8 after 10 never does.
    h.FactorizationStarted();
    EXPECT_TRUE(dlg->IsShown());
    std::vector<int> seen;
    for (int p : {10, 8, 12}) {
        h.FactorizationProgress(p);
        seen.push_back(dlg->Gauge()->GetValue());
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 10, 12}));
    EXPECT_EQ(dlg->GetTitle(), "Sparse Matrix Factorization (12%)");
    screenshot(dlg, "progress-window");

    // From a worker the values arrive as queued calls.
    std::thread worker([&h] {
        for (int p : {20, 15, 60, 150})
            h.FactorizationProgress(p);
    });
    worker.join();
    EXPECT_EQ(dlg->Gauge()->GetValue(), 12);
    app.ProcessPendingEvents();
    EXPECT_EQ(dlg->Gauge()->GetValue(), 100);
    EXPECT_EQ(dlg->GetTitle(), "Sparse Matrix Factorization (100%)");

    h.CloseProgressWindow();
    EXPECT_EQ(h.ProgressWindow(), nullptr);
    // A report that comes after the close finds no window.
    std::thread late([&h] { h.FactorizationProgress(100); });
    late.join();
    app.ProcessPendingEvents();
}

TEST_F(SolverWindow, SparseRunClosesTheProgressWindowAfterIt)
{
    CMainDoc& doc = open("portal-frame.kxm");
    doc.m_nSolver = 2;
    press(kvsCmd::ID_run);
    // Whatever the sparse path answers, the window is gone with the run.
    EXPECT_EQ(host().ProgressWindow(), nullptr);
    EXPECT_FALSE(doc.IsRunning());
}
