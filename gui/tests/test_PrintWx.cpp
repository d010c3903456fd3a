// Printing from the model view: the interaction pages of a designed column model printed to a PostScript
// file, one page per solved section; the preview of the current view opening and closing; and the refusals
// when there is nothing to print.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <wx/dcps.h>
#include <wx/print.h>

#include "app/shell/kvsCommandIds.h"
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

    const auto model = ConcretePortal();
    doc.copy_input(*model);
    doc.m_BarDatabases = model->m_BarDatabases;
    doc.m_bInteractive = false;
    doc.OnAddMoreLoadCombination();
    doc.RunStaticAnalysis(false);
    doc.RunConcreteDesign();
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
