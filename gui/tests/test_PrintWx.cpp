// Printing from the model view: the interaction pages of a designed column model printed to a PostScript
// file, one page per solved section; the preview of the current view opening and closing; the concrete
// design report with the choices the document keeps; and the refusals when there is nothing to print.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <wx/checkbox.h>
#include <wx/dcps.h>
#include <wx/print.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CConcreteDialogs.h"
#include "dialogs/wx/kyWxDialogPort.h"
#include "gui/CMainViewPrint.h"
#include "gui/tests/kyModelWindowTest.h"
#include "testsupport/fem/kyDesignModels.h"

namespace {

struct PrintWx : kyModelWindowTest {
    void press(int command)
    {
        wxCommandEvent e(wxEVT_MENU, WxIdOf(command));
        app.Frame()->ProcessWindowEvent(e);
    }
    static wxPreviewFrame* preview()
    {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* f = dynamic_cast<wxPreviewFrame*>(w); f && !f->IsBeingDeleted())
                return f;
        return nullptr;
    }
    // The document becomes the concrete portal, analysed and designed.
    static void DesignConcretePortal(CMainDoc& doc)
    {
        const auto model = ConcretePortal();
        doc.copy_input(*model);
        doc.m_BarDatabases = model->m_BarDatabases;
        doc.m_bInteractive = false;
        doc.OnAddMoreLoadCombination();
        doc.RunStaticAnalysis(false);
        doc.RunConcreteDesign();
    }
    static int pages(wxPreviewFrame& f)
    {
        for (wxWindow* w : f.GetChildren())
            if (auto* bar = dynamic_cast<wxPreviewControlBar*>(w))
                return bar->GetPrintPreview()->GetMaxPage();
        return -1;
    }
};

// The job on a PostScript file, as the toolkit's printer would run it; returns the file's text.
std::string PrintToFile(wxPrintout& printout, const std::filesystem::path& path)
{
    wxPrintData data;
    data.SetFilename(path.string());
    data.SetPrintMode(wxPRINT_MODE_FILE);
    data.SetPaperId(wxPAPER_A4);
    data.SetOrientation(wxLANDSCAPE);
    wxPostScriptDC dc(data);
    EXPECT_TRUE(dc.IsOk());
    printout.SetDC(&dc);
    const int ppi = dc.GetResolution();
    printout.SetPPIPrinter(ppi, ppi);
    printout.SetPPIScreen(ppi, ppi);
    const wxSize size = dc.GetSize();
    printout.SetPageSizePixels(size.x, size.y);
    printout.SetPaperRectPixels(wxRect(0, 0, size.x, size.y));
    printout.OnPreparePrinting();
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    printout.GetPageInfo(&minPage, &maxPage, &from, &to);
    printout.OnBeginPrinting();
    EXPECT_TRUE(printout.OnBeginDocument(from, to));
    for (int p = from; p <= to && printout.HasPage(p); ++p) {
        dc.StartPage();
        EXPECT_TRUE(printout.OnPrintPage(p));
        dc.EndPage();
    }
    printout.OnEndDocument();
    printout.OnEndPrinting();
    printout.SetDC(nullptr);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST_F(PrintWx, InteractionPagesOfADesignedColumnModelPrintOnePagePerSolvedSection)
{
    CMainView* view = OpenExample("portal-frame.kxm");
    ASSERT_NE(view, nullptr);
    CMainDoc& doc = view->Core()->Doc();
    press(kvsCmd::ID_interactiondiagram);
    EXPECT_EQ(messages, std::vector<std::string>{"No concrete column sections have been solved"});
    EXPECT_EQ(preview(), nullptr);

    DesignConcretePortal(doc);
    const std::size_t sections = doc.m_ColumnSections.size();
    ASSERT_GT(sections, 0u);

    kyViewPrintState state;
    state.m_nPrintJob = kPrintInteraction;
    CMainViewPrintout printout(doc, state);
    const std::string ps = PrintToFile(printout, folder.path() / "diagrams.ps");
    EXPECT_EQ(ps.rfind("%!PS", 0), 0u);
    std::size_t shown = 0;
    for (std::size_t at = ps.find("\nshowpage"); at != std::string::npos; at = ps.find("\nshowpage", at + 1))
        ++shown;
    EXPECT_EQ(shown, sections);
    for (std::size_t i = 1; i <= sections; ++i)
        EXPECT_NE(ps.find("(Page " + std::to_string(i) + ")"), std::string::npos) << i;
    for (const char* text : {"Pu-Mux and Pu-Muy Interaction Diagram", "Control Points", "Ostrel V18.0"})
        EXPECT_NE(ps.find(text), std::string::npos) << text;

    // From the menu the pages open in the preview.
    messages.clear();
    press(kvsCmd::ID_interactiondiagram);
    EXPECT_TRUE(messages.empty());
    settle(); // the preview asks for its page count when it first paints
    wxPreviewFrame* frame = preview();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(pages(*frame), static_cast<int>(sections));
    frame->Close(true);
    settle();
    EXPECT_EQ(preview(), nullptr);
}

TEST_F(PrintWx, PrintCurrentViewOpensThePreviewOfTheViewsPictureAndItCloses)
{
    CMainView* view = OpenExample("portal-frame.kxm");
    ASSERT_NE(view, nullptr);
    press(kvsCmd::ID_printcapture);
    EXPECT_EQ(messages, std::vector<std::string>{"No images are captured for printing"});
    messages.clear();

    press(kvsCmd::ID_printview);
    settle();
    EXPECT_TRUE(messages.empty()) << messages.front();
    wxPreviewFrame* frame = preview();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(pages(*frame), 1);
    frame->Close(true);
    settle();
    EXPECT_EQ(preview(), nullptr);
    // The view still answers.
    press(kvsCmd::ID_zoomextent);
    EXPECT_TRUE(messages.empty());
}

TEST_F(PrintWx, TheConcreteReportTakesTheDocumentsChoicesKeepsThemAndPrintsItsPages)
{
    CMainView* view = OpenExample("portal-frame.kxm");
    ASSERT_NE(view, nullptr);
    CMainDoc& doc = view->Core()->Doc();
    press(kvsCmd::ID_rcreport);
    EXPECT_EQ(messages, std::vector<std::string>{"No concrete design results for beams and columns"});
    messages.clear();

    DesignConcretePortal(doc);
    ASSERT_FALSE(doc.m_BmRcResults.empty());
    ASSERT_FALSE(doc.m_ColRcResults.empty());
    for (kyBm& b : doc.m_Members)
        b.status &= ~1;

    // Selected elements only, with nothing selected: the report says so and opens nothing.
    doc.m_Report.bRcBeamFlexure = 1;
    doc.m_Report.bRcColumnAxialFlexure = doc.m_Report.bRcShear = 0;
    doc.m_Report.bRcSelectedOnly = 1;
    const auto checked = [](CRcReportDlg& dlg, int id) {
        return static_cast<wxCheckBox*>(dlg.Control(id))->GetValue();
    };
    EXPECT_TRUE(RunCommand<CRcReportDlg>(kvsCmd::ID_rcreport, [&](CRcReportDlg& dlg) {
        EXPECT_TRUE(checked(dlg, 3466));
        EXPECT_FALSE(checked(dlg, 3467));
        EXPECT_FALSE(checked(dlg, 3468));
        EXPECT_TRUE(checked(dlg, 3424));
        EXPECT_TRUE(dlg.PressOK());
    }));
    EXPECT_EQ(messages, std::vector<std::string>{"No concrete beams and columns selected for report"});
    EXPECT_EQ(preview(), nullptr);
    messages.clear();

    // Beams and columns of the whole model: one page per beam flexure and per column result.
    EXPECT_TRUE(RunCommand<CRcReportDlg>(kvsCmd::ID_rcreport, [&](CRcReportDlg& dlg) {
        static_cast<wxCheckBox*>(dlg.Control(3424))->SetValue(false);
        static_cast<wxCheckBox*>(dlg.Control(3467))->SetValue(true);
        EXPECT_TRUE(dlg.PressOK());
    }));
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(doc.m_Report.bRcColumnAxialFlexure, 1);
    EXPECT_EQ(doc.m_Report.bRcSelectedOnly, 0);
    EXPECT_EQ(doc.m_Report.bRcShear, 0);
    settle();
    wxPreviewFrame* frame = preview();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(pages(*frame), static_cast<int>(doc.m_BmRcResults.size() + doc.m_ColRcResults.size()));
    frame->Close(true);
    settle();
    EXPECT_EQ(preview(), nullptr);

    // Cancel keeps what the document had.
    EXPECT_TRUE(RunCommand<CRcReportDlg>(kvsCmd::ID_rcreport, [&](CRcReportDlg& dlg) {
        static_cast<wxCheckBox*>(dlg.Control(3466))->SetValue(false);
        dlg.EndModal(wxID_CANCEL);
    }));
    EXPECT_EQ(doc.m_Report.bRcBeamFlexure, 1);
    EXPECT_EQ(preview(), nullptr);

    // Every page of the full report on paper, and a page whose member is gone says which.
    kyViewPrintState state;
    state.m_nPrintJob = kPrintRcReport;
    state.m_PrintPages = BuildRcReportPages(doc, {});
    const std::size_t n = state.m_PrintPages.size();
    state.m_PrintPages[static_cast<int>(n)] = ReportPageEntry{0, 99};
    CMainViewPrintout printout(doc, state);
    const std::string ps = PrintToFile(printout, folder.path() / "report.ps");
    EXPECT_EQ(ps.rfind("%!PS", 0), 0u);
    std::size_t shown = 0;
    for (std::size_t at = ps.find("\nshowpage"); at != std::string::npos; at = ps.find("\nshowpage", at + 1))
        ++shown;
    EXPECT_EQ(shown, n + 1);
    for (const char* text : {"Concrete Design Moment Envelope", "Required Flexural Reinforcement",
                             "Concrete Column Mux-Muy Interaction Diagram", "Concrete Design Shear Envelope",
                             "Required Tie Spacing", "Required Stirrup Spacing", "Unit Check: "})
        EXPECT_NE(ps.find(text), std::string::npos) << text;
    EXPECT_EQ(messages, std::vector<std::string>{"error finding member 99"});
}

TEST_F(PrintWx, TheAnalysisMenuOpensTheEnvelopeReportAndTheConcreteMenuTheConcreteReport)
{
    ASSERT_NE(OpenExample("portal-frame.kxm"), nullptr);
    wxMenuBar* bar = app.Frame()->GetMenuBar();
    ASSERT_NE(bar, nullptr);
    // In the File menu as "Envelope Report...", in the Analysis menu as "&Envelope Report...".
    std::vector<std::string> found;
    for (std::size_t i = 0; i < bar->GetMenuCount(); ++i)
        for (const wxMenuItem* item : bar->GetMenu(i)->GetMenuItems())
            if (item->GetId() == WxIdOf(kvsCmd::ID_envelopereport))
                found.push_back((bar->GetMenuLabelText(i) + ": " + item->GetItemLabel()).ToStdString());
    EXPECT_EQ(found, (std::vector<std::string>{"File: Envelope Report...", "Analysis: &Envelope Report..."}));
    wxMenuItem* report = bar->FindItem(WxIdOf(kvsCmd::ID_rcreport));
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->GetItemLabel(), "RC R&eport...");
}

// "Print to File" offers the model's folder, not the program's; a file printed to before is kept.
TEST(PrintToFile, TheFolderOfferedIsTheOneGiven)
{
    wxPrintData data;
    SetPrintToFileFolder(data, "/tmp/a model folder");
    EXPECT_EQ(PrintToFileFolder(data), "/tmp/a model folder");
    wxPrintData untouched;
    SetPrintToFileFolder(untouched, "");
    EXPECT_EQ(PrintToFileFolder(untouched), "");
}
