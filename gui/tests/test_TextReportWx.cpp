// File > Text Report on an example model in the program: the contents chosen in the dialog are written beside
// the model and shown in a report window; a second report makes a second window and neither report enters
// the recent files.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <wx/aui/aui.h>
#include <wx/checklst.h>
#include <wx/filehistory.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/webview.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CReportDlg.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/CReportView.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWxProgramTest.h"

namespace {

struct TextReportWx : kyWxProgramTest {
    std::vector<CReportDoc*> reports()
    {
        std::vector<CReportDoc*> found;
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* r = dynamic_cast<CReportDoc*>(d))
                found.push_back(r);
        return found;
    }
    // File > Text Report, answered in the contents dialog by `answer`; false when no dialog came up.
    bool TextReport(std::function<void(CReportDlg&)> answer)
    {
        bool found = false;
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* dlg = dynamic_cast<CReportDlg*>(w); dlg && dlg->IsModal()) {
                    if (!found) {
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
    static std::string LoadedSource(wxWebView* browser)
    {
        bool loaded = false;
        browser->Bind(wxEVT_WEBVIEW_LOADED, [&](wxWebViewEvent& e) {
            loaded = loaded || e.GetURL().StartsWith("file:");
            e.Skip();
        });
        for (int i = 0; i < 400 && !loaded; ++i) {
            wxYield();
            wxMilliSleep(25);
        }
        return loaded ? browser->GetPageSource().utf8_string() : std::string();
    }
};

} // namespace

TEST_F(TextReportWx, ExampleReportOpensInAWindowAndStaysOutOfTheRecentFiles)
{
    const std::filesystem::path model = folder.path() / "portal-frame.kxm";
    std::filesystem::copy_file(kyExampleModel("portal-frame.kxm"), model);
    ASSERT_TRUE(app.StartUp({model.string()}, false));
    app.ProcessIdle();
    const size_t recent = app.DocManager()->GetFileHistory()->GetCount();

    const auto generalInfoOnly = [](CReportDlg& dlg) {
        dlg.SelectAll(false);
        dlg.List(kyReportChoice::kGeneral)->Check(0, true);
        dlg.PressOK();
    };
    ASSERT_TRUE(TextReport(generalInfoOnly));
    ASSERT_EQ(reports().size(), 1u);
    const std::filesystem::path written = folder.path() / "portal-frame.htm";
    EXPECT_TRUE(std::filesystem::exists(written));
    EXPECT_EQ(reports()[0]->GetFilename().utf8_string(), written.string());
    auto* view = dynamic_cast<CReportView*>(reports()[0]->GetFirstView());
    ASSERT_NE(view, nullptr);
    EXPECT_NE(LoadedSource(view->Browser()).find("<table"), std::string::npos);

    // Back to the model's window, whose menus have Text Report.
    wxAuiMDIClientWindow* tabs = app.Frame()->GetClientWindow();
    tabs->SetSelection(0);
    wxYield();
    ASSERT_TRUE(TextReport(generalInfoOnly));
    EXPECT_EQ(reports().size(), 2u);
    EXPECT_EQ(app.DocManager()->GetFileHistory()->GetCount(), recent);
    for (size_t i = 0; i < app.DocManager()->GetFileHistory()->GetCount(); ++i)
        EXPECT_FALSE(app.DocManager()->GetFileHistory()->GetHistoryFile(i).EndsWith(".htm"));
}
