// The report window in the program: it shows the report file, stays out of the recent files, closes with its
// model, and gives way to the desktop's browser when the profile asks for it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <wx/aui/aui.h>
#include <wx/checklst.h>
#include <wx/filehistory.h>
#include <wx/menu.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CReportDlg.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/CReportView.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/app/kyBatchModels.h"
#include "tools/kvsHost.h"

namespace {

// Drives report windows in the started program and checks what the document manager, the frame's
// menu bar and the browser page make of them. Each test writes a cantilever model and starts the
// program on it; those that need a report write small HTML files and open them against that
// model's document. Reports and models share one document list, so reports() and front() tell them
// apart by dynamic type. Opening, closing and switching windows finish in the event loop, which is
// why tests yield before they look at the menus or count the windows again.
struct ReportWindowWx : kyWxProgramTest {
    std::string model(const char* name)
    {
        const std::filesystem::path p = folder.path() / name;
        // EXPECT rather than ASSERT, because a fatal assertion can only stand in a function that
        // returns void.
        EXPECT_TRUE(batch_models::writeModel(*batch_models::cantilever(), p));
        return p.string();
    }
    std::string report(const char* name, const char* body)
    {
        const std::filesystem::path p = folder.path() / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement and
        // the file is complete before anyone opens its path.
        std::ofstream(p) << "<html><body><p>" << body << "</p></body></html>\n";
        return p.string();
    }
    // Follows the manager's list, where new documents go to the end, so reports()[1] is the report
    // opened second. The pointers die with their documents; call this again after a close instead
    // of keeping the result.
    std::vector<CReportDoc*> reports()
    {
        std::vector<CReportDoc*> found;
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* r = dynamic_cast<CReportDoc*>(d))
                found.push_back(r);
        return found;
    }
    // The first model in the manager's list, whichever window is active; null when no model is
    // open. It still finds the model while a report covers it.
    CMainDocWx* front()
    {
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                return m;
        return nullptr;
    }
    // File > Text Report, with `answer` done in the contents dialog once it is up; false when none came up.
    bool TextReport(std::function<void(CReportDlg&)> answer)
    {
        bool found = false;
        wxTimer guard;
        // The command below does not return while its modal dialog is up, so the answer has to
        // come from a timer that fires inside the dialog's own loop.
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* dlg = dynamic_cast<CReportDlg*>(w); dlg && dlg->IsModal()) {
                    if (!found) {
                        // Set before answer runs, so a tick that arrives during the answer cannot
                        // start it a second time.
                        found = true;
                        answer(*dlg);
                    }
                    if (dlg->IsModal())
                        dlg->EndModal(wxID_CANCEL); // never left waiting
                }
        });
        guard.Start(200);
        wxCommandEvent press(wxEVT_MENU, WxIdOf(kvsCmd::ID_report));
        app.Frame()->ProcessWindowEvent(press);
        return found;
    }
    // The page's source once the browser has loaded it, or empty after a while.
    static std::string PageSource(wxWebView* browser)
    {
        bool loaded = false;
        browser->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent& e) {
            // Only a file: address ends the wait; a load event for another page, such as a blank
            // one, leaves it going. Once true, the flag stays true through later events.
            loaded = loaded || e.GetURL().StartsWith("file:");
            e.Skip();
        });
        // At most 400 turns of 25 ms, so about ten seconds and more before giving up. The yield is
        // what delivers the load event that ends the loop early.
        for (int i = 0; i < 400 && !loaded; ++i) {
            wxYield();
            wxMilliSleep(25);
        }
        return loaded ? browser->GetPageSource().utf8_string() : std::string();
    }
};

} // namespace

TEST_F(ReportWindowWx, ShowsTheFileStaysOutOfTheRecentFilesAndClosesWithItsModel)
{
    ASSERT_TRUE(app.StartUp({model("one.kxm")}, false));
    app.ProcessIdle();
    CMainDocWx* doc = front();
    ASSERT_NE(doc, nullptr);
    // Counted after the model has opened, so only the two reports could still change the number.
    const size_t recent = app.DocManager()->GetFileHistory()->GetCount();

    ASSERT_TRUE(OpenReport(report("one.htm", "First report"), doc));
    // If scripts ran, this one would change the page title to "ran", which the title check further
    // down would notice.
    ASSERT_TRUE(OpenReport(report("two.htm", "Second report<script>document.title = 'ran';</script>"), doc));
    ASSERT_EQ(reports().size(), 2u);
    EXPECT_EQ(app.DocManager()->GetFileHistory()->GetCount(), recent);
    auto* view = dynamic_cast<CReportView*>(reports()[1]->GetFirstView());
    ASSERT_NE(view, nullptr);
    const std::string source = PageSource(view->Browser());
    EXPECT_NE(source.find("Second report"), std::string::npos) << source;
    EXPECT_TRUE(view->Browser()->GetCurrentURL().EndsWith("/two.htm")) << view->Browser()->GetCurrentURL();
    // The report's scripts never run.
    EXPECT_NE(view->Browser()->GetCurrentTitle(), "ran");
    // The report window brings its own menus, and the model's come back with the model.
    wxMenuBar* menus = app.Frame()->GetMenuBar();
    ASSERT_NE(menus, nullptr);
    // Item 32954 is in the report's menu bar and not in the model's, while ID_report is the
    // reverse. The pair tells which of the two bars is up.
    EXPECT_NE(menus->FindItem(WxIdOf(32954)), nullptr);
    EXPECT_EQ(menus->FindItem(WxIdOf(kvsCmd::ID_report)), nullptr);
    kyWxDialogTesting::Screenshot("report-window");
    EXPECT_TRUE(messages.empty());

    // Window > Close closes the report in front only.
    wxCommandEvent close(wxEVT_MENU, WxIdOf(kvsCmd::ID_windowclose));
    app.Frame()->ProcessWindowEvent(close);
    // The window may go only in a later turn of the event loop. Ten turns bound the wait, and the
    // loop stops as soon as one report is gone.
    for (int i = 0; i < 10 && reports().size() == 2; ++i) {
        wxYield();
        app.ProcessPendingEvents();
    }
    ASSERT_EQ(reports().size(), 1u);
    // two.htm was opened last and so was in front; finding one.htm left shows that the right one
    // closed.
    EXPECT_TRUE(reports()[0]->GetFilename().EndsWith("one.htm"));

    // With force set, the manager goes through with the close even if the document's own Close
    // refuses. Only the model is closed here, so the remaining report has to go by its tie to it.
    ASSERT_TRUE(app.DocManager()->CloseDocument(doc, true));
    for (int i = 0; i < 10 && !reports().empty(); ++i) {
        wxYield();
        app.ProcessPendingEvents();
    }
    EXPECT_TRUE(reports().empty());
}

TEST_F(ReportWindowWx, TheModelsMenusComeBackWhenItsWindowIsInFrontAgain)
{
    ASSERT_TRUE(app.StartUp({model("one.kxm")}, false));
    app.ProcessIdle();
    ASSERT_TRUE(OpenReport(report("one.htm", "First report"), front()));
    wxYield();
    ASSERT_NE(app.Frame()->GetMenuBar()->FindItem(WxIdOf(32954)), nullptr);
    // The report's own Save As and Print answer, not the document manager's.
    for (int id : {int(wxID_SAVEAS), int(wxID_PRINT), int(wxID_COPY)}) {
        // A fresh update event starts out disabled, so an enabled one shows that a handler on the
        // way from the frame answered for this id.
        wxUpdateUIEvent ui(id);
        app.Frame()->ProcessWindowEvent(ui);
        EXPECT_TRUE(ui.GetEnabled()) << id;
    }
    wxAuiMDIClientWindow* tabs = app.Frame()->GetClientWindow();
    // The page is looked up by the view's frame, so the test does not depend on the order of the
    // tabs.
    tabs->SetSelection(tabs->GetPageIndex(front()->GetFirstView()->GetFrame()));
    wxYield();
    EXPECT_NE(app.Frame()->GetMenuBar()->FindItem(WxIdOf(kvsCmd::ID_report)), nullptr);
    EXPECT_EQ(app.Frame()->GetMenuBar()->FindItem(WxIdOf(32954)), nullptr);
}

TEST_F(ReportWindowWx, AModelOpenedOrMadeWhileAReportIsInFrontComesWithItsMenus)
{
    ASSERT_TRUE(app.StartUp({model("one.kxm")}, false));
    app.ProcessIdle();
    ASSERT_TRUE(OpenReport(report("one.htm", "First report"), front()));
    wxYield();
    wxAuiMDIClientWindow* tabs = app.Frame()->GetClientWindow();
    wxWindow* reportPage = reports()[0]->GetFirstView()->GetFrame();
    // Both rounds begin by selecting the report's tab again, because the first round leaves the
    // newly opened model in front. The report stays open throughout, so reportPage remains valid.
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "File > Open" : "File > New");
        tabs->SetSelection(tabs->GetPageIndex(reportPage));
        wxYield();
        ASSERT_NE(app.Frame()->GetMenuBar()->FindItem(WxIdOf(32954)), nullptr);
        if (opened)
            ASSERT_NE(app.DocManager()->CreateDocument(wxString::FromUTF8(model("two.kxm")), wxDOC_SILENT), nullptr);
        else
            ASSERT_NE(app.DocManager()->CreateNewDocument(), nullptr);
        wxYield();
        wxMenuBar* menus = app.Frame()->GetMenuBar();
        EXPECT_NE(menus->FindItem(WxIdOf(kvsCmd::ID_report)), nullptr);
        EXPECT_EQ(menus->FindItem(WxIdOf(32954)), nullptr);
        // F10 is an accelerator of the model's menus.
        EXPECT_NE(menus->FindItem(WxIdOf(kvsCmd::ID_run)), nullptr);
    }
}

TEST_F(ReportWindowWx, ExternalViewerGetsTheFileUrlAndNoWindowIsMade)
{
    ASSERT_TRUE(app.StartUp({model("one.kxm")}, false));
    app.ProcessIdle();
    GetHost().WriteProfileInt("Preferences", "ExternalViewer", 1);
    std::string seen;
    // Takes the place of starting a browser: it keeps the URL and reports success. It holds a
    // reference to a local, so it must be reset before the test returns.
    g_TestExternalViewer = [&](const std::string& url) {
        seen = url;
        return true;
    };
    // A name a shell would read as two commands is only ever a file name in a URL.
    const std::string path = report("a b;touch x.htm", "External");
    EXPECT_TRUE(OpenReport(path, front()));
    g_TestExternalViewer = nullptr;
    // The profile setting is put back so that the window is used again by whatever runs next.
    GetHost().WriteProfileInt("Preferences", "ExternalViewer", 0);
    EXPECT_EQ(seen.rfind("file://", 0), 0u) << seen;
    // A space becomes %20 and a semicolon %3B. Lower-casing first accepts the escape's hex digits
    // in either case.
    EXPECT_NE(wxString::FromUTF8(seen).Lower().find("/a%20b%3btouch%20x.htm"), wxString::npos) << seen;
    EXPECT_TRUE(reports().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "x.htm"));
}

TEST_F(ReportWindowWx, TextReportAsksForTheContentsAndCancelKeepsThem)
{
    ASSERT_TRUE(app.StartUp({model("one.kxm")}, false));
    app.ProcessIdle();
    CMainDoc& doc = front()->Model();
    // Gives the dialog one ticked row to show, while the load case below is left unticked so that
    // Select All has something to change.
    doc.m_Report.bNodes = 1;
    ASSERT_FALSE(doc.m_LoadCases.empty());
    doc.m_LoadCases[0].inReport = 0;
    const bool asked = TextReport([](CReportDlg& dlg) {
        EXPECT_TRUE(dlg.List(kyReportChoice::kGeometry)->IsChecked(0));
        dlg.SelectAll(true);
        dlg.TableWidth()->SetValue("1200");
        dlg.EndModal(wxID_CANCEL);
    });
    // Without this check the expectations below would also hold if no dialog had come up at all.
    EXPECT_TRUE(asked);
    EXPECT_EQ(doc.m_Report.bMembers, 0);
    // The dialog's 1200 was dropped on Cancel, as were the ticks that Select All had set.
    EXPECT_EQ(doc.m_Report.nTableWidth, 700);
    EXPECT_EQ(doc.m_LoadCases[0].inReport, 0);
    EXPECT_TRUE(reports().empty());
    EXPECT_TRUE(messages.empty());
}
