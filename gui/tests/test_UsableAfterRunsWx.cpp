// The program after a run: whichever run it was and however the solver window was closed, the frame, its
// menus, toolbars, panes and command line answer again, every command that was enabled before is enabled, and
// a menu command, a toolbar button, an Input Bar button and a typed command each do what they do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/menu.h>
#include <wx/timer.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CAnalysisDialogs.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/CkvsResizableDlgBar.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWxProgramTest.h"

namespace {

using namespace kvsCmd;

struct UsableAfterRunsWx : kyWxProgramTest {
    CMainFrame& frame() { return *app.Frame(); }
    wxMenuBar& menus() { return *frame().GetMenuBar(); }
    CkvsResizableDlgBar& commandBar() { return *frame().CommandBar(); }
    CMainDoc& doc() { return *frame().OpenModelDocuments().at(0); }
    CMainView& view()
    {
        return *dynamic_cast<CMainView*>(app.DocManager()->GetDocumentsVector().front()->GetFirstView());
    }
    wxAuiToolBar& toolbar(const char* name)
    {
        return *dynamic_cast<wxAuiToolBar*>(frame().Panes().GetPane(name).window);
    }
    wxButton& inputButton(int command) { return *dynamic_cast<wxButton*>(frame().FindWindow(WxIdOf(command))); }

    CMainDoc& open(const char* example)
    {
        const std::filesystem::path copy = folder.path() / example;
        std::filesystem::copy_file(kyExampleModel(example), copy);
        EXPECT_TRUE(app.StartUp({copy.string()}, false));
        settle();
        return doc();
    }
    void press(int command)
    {
        wxCommandEvent e(wxEVT_MENU, WxIdOf(command));
        frame().ProcessWindowEvent(e);
    }
    // What the program does when it next waits for the user: idle updates of the windows, menus and tools.
    void settle()
    {
        for (int i = 0; i < 2; ++i) {
            app.ProcessPendingEvents();
            app.ProcessIdle();
        }
        frame().UpdateWindowUI(wxUPDATE_UI_RECURSE);
    }

    // Every menu item, toolbar button and pane button by its id, enabled or not, as the user sees it.
    std::map<int, bool> commandStates()
    {
        std::map<int, bool> states;
        const std::function<void(wxMenu&)> walk = [&](wxMenu& menu) {
            for (wxMenuItem* item : menu.GetMenuItems()) {
                if (item->GetSubMenu())
                    walk(*item->GetSubMenu());
                else if (!item->IsSeparator())
                    states[item->GetId()] = item->IsEnabled();
            }
        };
        for (std::size_t i = 0; i < menus().GetMenuCount(); ++i)
            walk(*menus().GetMenu(i));
        for (const char* name : {"Standard", "View", "Edit and Run"}) {
            wxAuiToolBar& bar = toolbar(name);
            for (std::size_t i = 0; i < bar.GetToolCount(); ++i)
                if (const wxAuiToolBarItem* tool = bar.FindToolByIndex(static_cast<int>(i)); tool->GetId() > 0)
                    states[tool->GetId()] = bar.GetToolEnabled(tool->GetId());
        }
        for (wxWindow* w : frame().Panes().GetPane("Input Bar").window->GetChildren())
            if (dynamic_cast<wxButton*>(w))
                states[w->GetId()] = w->IsEnabled();
        return states;
    }

    void closeSolverWindow(bool escape)
    {
        CSolverDlg* dlg = dynamic_cast<kyWxHost&>(GetHost()).SolverWindow();
        ASSERT_NE(dlg, nullptr);
        ASSERT_TRUE(dlg->IsShown());
        if (escape) {
            wxKeyEvent esc(wxEVT_CHAR_HOOK);
            esc.m_keyCode = WXK_ESCAPE;
            dlg->ProcessWindowEvent(esc);
        } else {
            wxCommandEvent close(wxEVT_BUTTON, wxID_OK);
            dlg->ProcessWindowEvent(close);
        }
        EXPECT_FALSE(dlg->IsShown());
    }

    // The title of the modal dialog that `act` opens, which is then cancelled; empty when none opens.
    std::string dialogOpenedBy(const std::function<void()>& act)
    {
        std::string title;
        wxTimer guard; // a dialog that something else keeps open must not hang the test
        guard.Bind(wxEVT_TIMER, [](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                    d->EndModal(wxID_CANCEL);
        });
        guard.StartOnce(10000);
        frame().CallAfter([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal()) {
                    title = d->GetTitle().utf8_string();
                    d->EndModal(wxID_CANCEL);
                }
        });
        act();
        return title;
    }

    // The windows answer and each way of giving a command reaches the model; `before` holds what was enabled
    // before the run.
    void expectUsable(const std::map<int, bool>& before)
    {
        settle();
        EXPECT_TRUE(frame().IsEnabled());
        EXPECT_TRUE(menus().IsEnabled());
        for (std::size_t i = 0; i < menus().GetMenuCount(); ++i)
            EXPECT_TRUE(menus().IsEnabledTop(i)) << menus().GetMenuLabelText(i);
        for (const char* name : {"Standard", "View", "Edit and Run", "Input Bar"})
            EXPECT_TRUE(frame().Panes().GetPane(name).window->IsEnabled()) << name;
        EXPECT_TRUE(frame().LoadCombinationCombo()->IsEnabled());
        EXPECT_TRUE(commandBar().Edit()->IsEnabled());
        const std::map<int, bool> after = commandStates();
        for (const auto& [id, enabled] : before) {
            EXPECT_TRUE(!enabled || after.at(id)) << "command " << CommandIdOf(id) << " (" << id << ") stays greyed";
        }

        // Analysis > Analysis Options..., chosen from its menu: the model's options open.
        wxMenu* analysis = menus().GetMenu(static_cast<std::size_t>(menus().FindMenu("Analysis")));
        const int options = WxIdOf(ID_runoption);
        ASSERT_NE(analysis->FindItem(options), nullptr);
        ASSERT_TRUE(analysis->IsEnabled(options));
        EXPECT_NE(dialogOpenedBy([&] { analysis->SendEvent(options); }), "");

        // The View toolbar's Zoom Window: the view waits for the window's corners.
        wxAuiToolBar& viewBar = toolbar("View");
        ASSERT_TRUE(viewBar.GetToolEnabled(WxIdOf(ID_zoom)));
        wxCommandEvent tool(wxEVT_TOOL, WxIdOf(ID_zoom));
        tool.SetEventObject(&viewBar);
        viewBar.GetEventHandler()->ProcessEvent(tool);
        EXPECT_EQ(view().m_MouseMode, 0);
        view().m_MouseMode = 5;

        // The Input Bar's Load Cases: the load case table opens.
        wxButton& cases = inputButton(ID_loadcase);
        ASSERT_TRUE(cases.IsEnabled());
        EXPECT_NE(dialogOpenedBy([&] {
                      wxCommandEvent click(wxEVT_BUTTON, cases.GetId());
                      click.SetEventObject(&cases);
                      cases.GetEventHandler()->ProcessEvent(click);
                  }),
                  "");

        // "outputbar" typed in the command line shows the Output Bar, and hides it again.
        ASSERT_TRUE(commandBar().Edit()->IsEditable());
        const bool shown = frame().Panes().GetPane("Output Bar").IsShown();
        for (bool expected : {!shown, shown}) {
            commandBar().Edit()->ChangeValue(wxString::FromUTF8(commandBar().GetPrompt() + "outputbar"));
            commandBar().OnLineEnded();
            app.ProcessPendingEvents();
            EXPECT_EQ(frame().Panes().GetPane("Output Bar").IsShown(), expected);
        }
        const std::vector<std::string> history = commandBar().Model().GetHistoryList();
        ASSERT_GE(history.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(history.end() - 5, history.end()),
                  (std::vector<std::string>{"runoption", "zoom", "loadcase", "outputtoolbar", "outputtoolbar"}));
    }
};

// Each kind of run on one model, each followed by what a user does next; the solver window is closed with
// Close and with Escape in turn.
TEST_F(UsableAfterRunsWx, EveryRunLeavesEveryCommandAsItWas)
{
    open("portal-frame.kxm");
    struct Run {
        const char* name;
        std::function<void()> start;
        std::function<bool()> done;
    };
    bool found = false;
    const auto inDialog = [&](auto pressRun, int command) {
        return [this, &found, pressRun, command] {
            found = false;
            pressRun(kyIDC_RUN, found);
            press(command);
            EXPECT_TRUE(found);
        };
    };
    const Run runs[] = {
        {"static analysis", [this] { press(ID_run); }, [this] { return doc().HasStaticSolution(); }},
        {"frequency analysis", inDialog(PressInDialog<CDynamicDlg>, ID_frequency),
         [this] { return doc().EigenSolution(); }},
        {"response spectrum analysis", inDialog(PressInDialog<CResponseSpectrumAnalysisDlg>, ID_spectrumanalysis),
         [this] { return doc().ResponseSpectrumSolution(); }},
        {"steel design", [this] { press(ID_srun); }, [this] { return !doc().m_SteelResults.empty(); }},
        {"concrete design", [this] { press(ID_rcrun); }, [] { return true; }},
    };
    bool escape = false;
    for (const Run& r : runs) {
        SCOPED_TRACE(r.name);
        const std::map<int, bool> before = commandStates();
        messages.clear();
        r.start();
        EXPECT_TRUE(r.done()) << (messages.empty() ? "" : messages.front());
        EXPECT_FALSE(doc().IsRunning());
        closeSolverWindow(escape);
        escape = !escape;
        expectUsable(before);
    }
}

// While a run lasts its commands are greyed, but no window is disabled: nothing would enable it again.
TEST_F(UsableAfterRunsWx, ARunGreysTheCommandsAndNotTheWindows)
{
    open("portal-frame.kxm");
    ASSERT_TRUE(toolbar("Edit and Run").GetToolEnabled(WxIdOf(ID_run)));
    ASSERT_TRUE(inputButton(ID_loadcase).IsEnabled());
    std::vector<bool> during;
    kyWxHost::s_TestPoll = [&] {
        if (!during.empty())
            return;
        during = {toolbar("Edit and Run").GetToolEnabled(WxIdOf(ID_run)),
                  inputButton(ID_loadcase).IsThisEnabled(),
                  frame().LoadCombinationCombo()->IsThisEnabled(),
                  frame().IsEnabled(),
                  menus().IsEnabled(),
                  toolbar("Edit and Run").IsEnabled(),
                  commandBar().Edit()->IsEnabled()};
    };
    press(ID_run);
    kyWxHost::s_TestPoll = nullptr;
    EXPECT_EQ(during, (std::vector<bool>{false, false, false, true, true, true, true}));
    EXPECT_TRUE(doc().HasStaticSolution());
}

// A run that stops at a message box while it holds the model: the box is answered, and everything answers.
TEST_F(UsableAfterRunsWx, ARunThatShowedAMessageLeavesEveryCommandAsItWas)
{
    open("portal-frame.kxm");
    const std::map<int, bool> before = commandStates();
    press(ID_rcrun);
    EXPECT_EQ(messages, std::vector<std::string>{"There are no static analysis results to perform concrete design!"});
    closeSolverWindow(true);
    expectUsable(before);
}

} // namespace
