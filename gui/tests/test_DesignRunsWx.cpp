// The design runs from the menus on a display: Perform Design fills the solver window and takes a checkpoint,
// the engine's refusal comes as a box while every command waits, and Batch Run designs every open model in
// turn and hides the solver window after each.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <wx/listctrl.h>
#include <wx/menu.h>

#include "app/shell/kvsCommandIds.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/CkvsResizableDlgBar.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/kyWxHost.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/fem/kyDesignModels.h"
#include "testsupport/kyTestFolder.h"

namespace {

std::unique_ptr<kyDesignModel> W12Beam()
{
    return SteelBeam(-50.0, "W12");
}

struct DesignRunsWx : testing::Test {
    kyTestFolder folder;
    CMainApp& app = wxGetApp();
    std::vector<std::string> shown; // every message box's text
    std::function<void()> onMessage;

    void SetUp() override
    {
        setenv("XDG_CONFIG_HOME", (folder.path() / "config").c_str(), 1);
        setenv("XDG_DATA_HOME", (folder.path() / "data").c_str(), 1);
        kyWxHost::s_TestMessages = [this](const std::string& text, int) {
            shown.push_back(text);
            // Once: a box the hook brings up itself is only counted.
            if (auto hook = std::exchange(onMessage, nullptr))
                hook();
            return text == "Do you want to abort the solution?" ? int(kyIDYES) : int(kyIDOK);
        };
    }
    void TearDown() override
    {
        close();
        kyWxHost::s_TestMessages = nullptr;
        kyWxHost::s_TestPoll = nullptr;
    }
    // The models go without being offered for saving.
    void close()
    {
        if (app.Frame())
            for (CMainDoc* d : app.Frame()->OpenModelDocuments())
                d->SetModifiedFlag(false);
        app.ShutDown();
        shown.clear();
    }

    kyWxHost& host() { return dynamic_cast<kyWxHost&>(GetHost()); }
    // Models opened from files named `names`, each then given the input of `make` (the portal or the beam);
    // `analysed` runs their static analysis first.
    template <typename Make> std::vector<CMainDoc*> open(std::vector<std::string> names, Make make, bool analysed)
    {
        std::vector<std::string> paths;
        for (const std::string& n : names) {
            paths.push_back((folder.path() / (n + ".kxm")).string());
            EXPECT_TRUE(batch_models::writeModel(*batch_models::cantilever(), paths.back()));
        }
        EXPECT_TRUE(app.StartUp({paths.front()}, false));
        for (std::size_t i = 1; i < paths.size(); ++i)
            EXPECT_NE(app.DocManager()->CreateDocument(wxString::FromUTF8(paths[i]), wxDOC_SILENT), nullptr);
        app.ProcessIdle();
        std::vector<CMainDoc*> docs = app.Frame()->OpenModelDocuments();
        for (CMainDoc* d : docs) {
            const auto model = make();
            d->copy_input(*model);
            d->m_BarDatabases = model->m_BarDatabases;
            d->OnAddMoreLoadCombination();
            if (analysed)
                d->RunStaticAnalysis(false);
        }
        shown.clear();
        return docs;
    }
    void press(int command)
    {
        wxCommandEvent run(wxEVT_MENU, WxIdOf(command));
        app.Frame()->ProcessWindowEvent(run);
    }
    bool enabled(int wxId)
    {
        wxUpdateUIEvent update(wxId);
        app.Frame()->ProcessWindowEvent(update);
        return update.GetEnabled();
    }
    std::vector<std::string> history() { return app.Frame()->CommandBar()->Model().GetHistoryList(); }
};

TEST_F(DesignRunsWx, PerformDesignFromItsMenuRunsInTheSolverWindowAndTakesACheckpoint)
{
    struct Case {
        const char* name;
        const char* menu;
        int command;
        const char* keyword;
    };
    const Case cases[] = {
        {"concrete", "Concrete Design", kvsCmd::ID_rcrun, "rcrun"},
        {"steel", "Steel Design", kvsCmd::ID_srun, "srun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool concrete = c.command == kvsCmd::ID_rcrun;
        CMainDoc& doc = *(concrete ? open({"portal"}, ConcretePortal, true) : open({"beam"}, W12Beam, true)).front();
        // The item is where the user looks for it, and enabled.
        wxMenuBar* bar = app.Frame()->GetMenuBar();
        EXPECT_EQ(bar->FindMenuItem(c.menu, "Perform Design"), WxIdOf(c.command));
        EXPECT_TRUE(enabled(WxIdOf(c.command)));
        const std::size_t undo = doc.UndoCount();
        const std::string input = InputText(doc);

        press(c.command);

        EXPECT_TRUE(shown.empty()) << shown.front();
        if (concrete) {
            EXPECT_EQ(doc.m_BmRcResults.size(), 1u);
            EXPECT_EQ(doc.m_ColRcResults.size(), 2u);
        } else {
            EXPECT_EQ(doc.m_SteelResults.size(), 1u);
        }
        CSolverDlg* dlg = host().SolverWindow();
        ASSERT_NE(dlg, nullptr);
        EXPECT_TRUE(dlg->IsShown());
        EXPECT_GT(dlg->List()->GetItemCount(), 0);
        EXPECT_EQ(doc.UndoCount(), undo + 1);
        EXPECT_EQ(InputText(doc), input); // the user's units, to the last bit
        EXPECT_FALSE(doc.IsRunning());
        EXPECT_EQ(history(), std::vector<std::string>{c.keyword});
        EXPECT_NE(kyTestFolder::read(doc.m_strPath + ".log").find("Solving..."), std::string::npos);
        close();
    }
}

TEST_F(DesignRunsWx, WithoutStaticResultsTheRefusalComesAsABoxWhileEveryCommandWaits)
{
    CMainDoc& doc = *open({"portal"}, ConcretePortal, false).front();
    const std::size_t undo = doc.UndoCount();
    const std::string input = InputText(doc);
    // While the box is up the run holds the model: nothing may start another run or open a model.
    std::vector<bool> whileShown;
    onMessage = [&] {
        whileShown = {doc.IsRunning(), enabled(WxIdOf(kvsCmd::ID_srun)), enabled(WxIdOf(kvsCmd::ID_bsrun)),
                      enabled(wxID_OPEN)};
        press(kvsCmd::ID_srun);
    };

    press(kvsCmd::ID_rcrun);

    EXPECT_EQ(shown, std::vector<std::string>{"There are no static analysis results to perform concrete design!"});
    EXPECT_EQ(whileShown, (std::vector<bool>{true, false, false, false}));
    EXPECT_TRUE(doc.m_BmRcResults.empty());
    EXPECT_EQ(InputText(doc), input);
    EXPECT_EQ(doc.UndoCount(), undo + 1); // a checkpoint all the same
    EXPECT_TRUE(host().SolverWindow()->IsShown());
    // Afterwards the commands are back.
    EXPECT_TRUE(enabled(WxIdOf(kvsCmd::ID_srun)));
    EXPECT_TRUE(enabled(WxIdOf(kvsCmd::ID_bsrun)));
}

TEST_F(DesignRunsWx, EscapeInTheSolverWindowAbortsTheSteelRunAndLeavesTheUsersInput)
{
    CMainDoc& doc = *open({"beam"}, W12Beam, true).front();
    press(kvsCmd::ID_srun);
    ASSERT_EQ(doc.m_SteelResults.size(), 1u); // the results that the aborted run must take away
    const std::string input = InputText(doc);
    const std::size_t undo = doc.UndoCount();
    // Escape reaches the solver window at the run's first poll, once.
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

    press(kvsCmd::ID_srun);

    EXPECT_EQ(shown, (std::vector<std::string>{"Do you want to abort the solution?", "SOLUTION ABORTED!"}));
    EXPECT_TRUE(doc.m_SteelResults.empty());
    EXPECT_FALSE(doc.m_bInternalUnits);
    EXPECT_EQ(InputText(doc), input);
    EXPECT_EQ(doc.UndoCount(), undo + 1);
    EXPECT_TRUE(host().SolverWindow()->IsShown()); // Escape in a run aborts, it does not hide
}

TEST_F(DesignRunsWx, BatchRunDesignsEveryOpenModelAndHidesTheSolverWindow)
{
    struct Case {
        const char* name;
        int command;
        const char* keyword;
    };
    const Case cases[] = {
        {"concrete", kvsCmd::ID_brcrun, "brcrun"},
        {"steel", kvsCmd::ID_bsrun, "bsrun"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool concrete = c.command == kvsCmd::ID_brcrun;
        const std::vector<CMainDoc*> docs =
            concrete ? open({"a", "b"}, ConcretePortal, true) : open({"a", "b"}, W12Beam, true);
        ASSERT_EQ(docs.size(), 2u);
        wxMenuBar* bar = app.Frame()->GetMenuBar();
        EXPECT_EQ(bar->FindMenuItem("File", concrete ? "Batch Concrete Design" : "Batch Steel Design"),
                  WxIdOf(c.command));
        EXPECT_TRUE(enabled(WxIdOf(c.command)));
        std::vector<std::size_t> undo;
        for (CMainDoc* d : docs)
            undo.push_back(d->UndoCount());

        press(c.command);

        EXPECT_TRUE(shown.empty()) << shown.front();
        for (std::size_t i = 0; i < docs.size(); ++i) {
            EXPECT_EQ(concrete ? docs[i]->m_BmRcResults.size() : docs[i]->m_SteelResults.size(), 1u);
            EXPECT_EQ(docs[i]->UndoCount(), undo[i] + 1);
            EXPECT_TRUE(std::filesystem::exists(docs[i]->m_strPath + ".log"));
        }
        ASSERT_NE(host().SolverWindow(), nullptr);
        EXPECT_FALSE(host().SolverWindow()->IsShown());
        EXPECT_EQ(history(), std::vector<std::string>{c.keyword});
        close();
    }
}

} // namespace
