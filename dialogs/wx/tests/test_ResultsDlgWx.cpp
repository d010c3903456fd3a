// The results grid and the envelope dialog on a display: switching combinations, "Show selected only"
// through the document's command, red cells, and the envelope's refusal of an empty list.
// OSTREL_SCREENSHOTS=<folder> also takes a picture of the results grid.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/dcclient.h>
#include <wx/grid.h>
#include <wx/init.h>
#include <wx/timer.h>

#include "CEnvelopeDlg.h"
#include "CMainDoc.h"
#include "CResultsDlg.h"
#include "kvsCommandIds.h"
#include "kyModelFixtures.h"
#include "kyModels.h"

namespace {

void Settle()
{
    for (int i = 0; i < 5; ++i) {
        wxTheApp->Yield(true);
        wxMilliSleep(20);
    }
}

template <typename Dialog> int RunModal(Dialog& dialog, std::function<void()> body)
{
    wxTimer guard;
    guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        ADD_FAILURE() << "the dialog did not end: " << dialog.GetTitle().utf8_string();
        dialog.EndModal(-1);
    });
    guard.StartOnce(10000);
    dialog.CallAfter([body] {
        Settle();
        body();
    });
    return dialog.DoModal();
}

void Screenshot(const char* name)
{
    const char* folder = std::getenv("OSTREL_SCREENSHOTS");
    if (!folder)
        return;
    Settle();
    const std::string command = "import -window root '" + std::string(folder) + "/" + name + ".png'";
    EXPECT_EQ(std::system(command.c_str()), 0);
}

kyResult6Val six(int n, double x)
{
    kyResult6Val r(n);
    r.values[0] = x;
    r.values[1] = -x;
    return r;
}

// The document's side of the program: every results command opens the real dialog, and the test works it.
struct DialogFrame : CMainDocFrame {
    std::function<void(CResultsDlg&)> body;
    void SetTitle(const std::string&) override {}
    void UpdateAllViews(int) override {}
    const CViewSetting* FirstViewSetting() override { return nullptr; }
    void OnLoadCasesChanged() override {}
    void ShowResultsDialog(int code, CkyStruct& model, COLORREF altRowColor) override
    {
        CResultsDlg dlg;
        dlg.m_nResultType = code;
        dlg.m_pStruct = &model;
        dlg.m_crAltRowColor = altRowColor;
        EXPECT_EQ(RunModal(dlg,
                           [&] {
                               body(dlg);
                               dlg.EndModal(wxID_CANCEL);
                           }),
                  kyIDCANCEL);
    }
};

struct ResultsDlgWx : testing::Test {
    DialogFrame frame;
    CMainDoc doc;
    void SetUp() override
    {
        doc.SetFrame(&frame);
        int white = 0, cue = 0;
        CColorDataDlg::GetGeneralDefaults(white, cue, doc.m_Colors.data());
        doc.m_Unit = kyUnit();
        ClearLinksAndElements(doc);
        SetOneCase(doc);
        doc.m_Nodes = {node(1, 0), node(2, 10), node(3, 20)};
        doc.m_LoadCombs = {kyLoadComb("Dead"), kyLoadComb("Live")};
        doc.m_CombResults.assign(2, kyCombResult());
        doc.m_CombResults[0].displacements = {six(1, 1), six(2, 2), six(3, 3)};
        doc.m_CombResults[1].displacements = {six(1, 10), six(2, 20), six(3, 30)};
        doc.m_CombResults[0].reactions = {six(1, 1), six(3, 3)};
        doc.m_CombResults[1].reactions = {six(1, 10), six(3, 30)};
        doc.m_Nodes[2].status = 1;
        doc.SetModifiedFlag(false);
    }
};

} // namespace

TEST_F(ResultsDlgWx, SwitchesCombinationsAndViewingLeavesTheModelUnmodified)
{
    frame.body = [&](CResultsDlg& dlg) {
        EXPECT_EQ(dlg.GetTitle(), "Nodal Displacements - [Dead]");
        ASSERT_EQ(dlg.Grid()->GetNumberRows(), 3);
        EXPECT_EQ(dlg.Grid()->GetColLabelValue(1), "Dx [in]");
        EXPECT_EQ(dlg.Grid()->GetCellValue(1, 1), "2.000e+00");
        EXPECT_TRUE(dlg.Grid()->IsReadOnly(0, 1));
        EXPECT_EQ(dlg.Combination()->GetCount(), 2u);
        EXPECT_EQ(dlg.Combination()->GetString(1), "2: Live");
        Screenshot("results-grid");
        dlg.SelectCombination(1);
        EXPECT_EQ(dlg.GetTitle(), "Nodal Displacements - [Live]");
        EXPECT_EQ(dlg.Grid()->GetCellValue(1, 1), "2.000e+01");
    };
    doc.OnCmdMsg(kvsCmd::ID_nodaldisplacement);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.m_bShowSelected, 0);
}

TEST_F(ResultsDlgWx, ShowSelectedOnlyMarksTheDocumentModifiedAndKeepsTheRedSum)
{
    frame.body = [&](CResultsDlg& dlg) {
        ASSERT_EQ(dlg.Grid()->GetNumberRows(), 3);
        EXPECT_EQ(dlg.Grid()->GetCellValue(2, 0), "Sum");
        EXPECT_EQ(dlg.Grid()->GetCellTextColour(2, 0), wxColour(255, 0, 0));
        EXPECT_EQ(dlg.Grid()->GetCellValue(2, 1), "4.000");
        dlg.ToggleShowSelected(true);
        EXPECT_TRUE(dlg.ShowSelectedBox()->GetValue());
        ASSERT_EQ(dlg.Grid()->GetNumberRows(), 2);
        EXPECT_EQ(dlg.Grid()->GetCellValue(0, 0), "3");
        EXPECT_EQ(dlg.Grid()->GetCellValue(1, 1), "3.000");
        Screenshot("results-grid-selected");
    };
    doc.OnCmdMsg(kvsCmd::ID_supportreaction);
    EXPECT_EQ(doc.m_bShowSelected, 1);
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(ResultsDlgWx, MissingRecordIsSaidAndTheWindowCloses)
{
    doc.m_CombResults[0].reactions.push_back(six(9, 1));
    std::vector<std::string> shown;
    kyWxDialogPort::s_TestMessages = [&](const std::string& text, int) {
        shown.push_back(text);
        return int(kyIDOK);
    };
    CResultsDlg dlg;
    dlg.m_nResultType = 1;
    dlg.m_pStruct = &doc;
    EXPECT_EQ(dlg.DoModal(), kyIDCANCEL);
    kyWxDialogPort::s_TestMessages = nullptr;
    EXPECT_EQ(shown, std::vector<std::string>{"error finding node 9"});
}

TEST_F(ResultsDlgWx, EnvelopeDialogRefusesAnEmptyListAndStoresTheTicked)
{
    std::vector<std::string> shown;
    kyWxDialogPort::s_TestMessages = [&](const std::string& text, int) {
        shown.push_back(text);
        return int(kyIDOK);
    };
    CEnvelopeDlg dlg;
    dlg.m_EnvelopeReport.combinations = {"LIVE"};
    dlg.m_pLoadCombs = &doc.m_LoadCombs;
    const int result = RunModal(dlg, [&] {
        ASSERT_EQ(dlg.List()->GetCount(), 2u);
        EXPECT_FALSE(dlg.List()->IsChecked(0));
        EXPECT_TRUE(dlg.List()->IsChecked(1));
        dlg.SelectAll(false);
        dlg.PressOK();
        EXPECT_TRUE(dlg.IsModal());
        dlg.List()->Check(0, true);
        dlg.PressOK();
    });
    kyWxDialogPort::s_TestMessages = nullptr;
    EXPECT_EQ(result, kyIDOK);
    EXPECT_EQ(shown, std::vector<std::string>{"Envelope must include at least one load combination."});
    EXPECT_EQ(dlg.m_EnvelopeReport.combinations, std::vector<std::string>{"Dead"});
}

TEST_F(ResultsDlgWx, InformationOpensNarrowWithoutTheCombinationControls)
{
    CResultsDlg wide;
    wide.m_nResultType = 0;
    wide.m_pStruct = &doc;
    wide.Build();
    CResultsDlg dlg;
    dlg.m_nResultType = 29;
    dlg.m_nEntityId = 2;
    dlg.m_pStruct = &doc;
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.GetTitle(), "Nodal Info");
        EXPECT_FALSE(dlg.Combination()->IsShown());
        EXPECT_FALSE(dlg.ShowSelectedBox()->IsShown());
        EXPECT_EQ(dlg.Grid()->GetColLabelValue(0), "Node 2 Information");
        EXPECT_EQ(dlg.Grid()->GetCellValue(0, 0), "**COORDINATES");
        EXPECT_LT(dlg.GetSize().x, wide.GetSize().x);
        EXPECT_GT(dlg.GetSize().y, wide.GetSize().y);
        // The buttons stand above the grid.
        EXPECT_LT(dlg.FindWindow(wxID_CANCEL)->GetPosition().y, dlg.Grid()->GetPosition().y);
        Screenshot("results-info");
        dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(result, kyIDCANCEL);
}

TEST_F(ResultsDlgWx, SegmentalResultsShowEveryHeaderAndKeepProportionsOnResize)
{
    doc.m_Members = {member(1, 1, 2)};
    kyBmVMD d(1);
    for (double x : {0.0, 0.5, 1.0}) {
        kyVMD p;
        p.position = x;
        d.stations.push_back(p);
    }
    doc.m_CombResults[0].memberDiagrams = {d};
    CResultsDlg dlg;
    dlg.m_nResultType = 7;
    dlg.m_pStruct = &doc;
    const int result = RunModal(dlg, [&] {
        wxGrid& g = *dlg.Grid();
        ASSERT_EQ(g.GetNumberCols(), 10);
        EXPECT_EQ(g.GetNumberRows(), 4);
        wxClientDC dc(&g);
        dc.SetFont(g.GetLabelFont());
        for (int c = 0; c < g.GetNumberCols(); ++c)
            EXPECT_GE(g.GetColSize(c), dc.GetTextExtent(g.GetColLabelValue(c)).x) << c;
        Screenshot("results-segmental");
        // Twice as wide: the columns follow.
        const int before = g.GetColSize(2);
        dlg.SetSize(wxSize(dlg.GetSize().x * 2 - 100, dlg.GetSize().y));
        Settle();
        EXPECT_GT(g.GetColSize(2), before * 3 / 2);
        dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(result, kyIDCANCEL);
}
