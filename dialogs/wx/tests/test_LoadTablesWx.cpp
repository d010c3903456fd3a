// The load tables as the user gets them: the case selector above the grid, its refusal of a bad row, the
// conversion buttons of the area loads and the Delete key. OSTREL_SCREENSHOTS=<folder> takes pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "dialogs/wx/CLoadTableDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kyUnit.h"

namespace {

using kyWxDialogTesting::Answers;
using kyWxDialogTesting::RunModal;
using kyWxDialogTesting::Screenshot;
using kyWxDialogTesting::Settle;

// Sends the button event straight to the button's own handler, so the click is handled before
// Press returns and needs neither mouse nor focus. A missing button fails the assertion and ends
// only Press itself; the calling test goes on.
void Press(wxWindow& dialog, int id)
{
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

// Cases and loads run in parallel: the loads of cases[i] are loads[i], while the number shown to
// the user is i + 1, so index 1 reads "2: Live". The nodes are numbered 1 to 6, which makes 99 an
// unknown node and 5 or 6 a valid correction in the tests below.
struct LoadModel {
    std::vector<kyNd> nodes;
    std::vector<kyLoadCase> cases;
    std::vector<kyCaseLoad> loads;
    kyUnit unit;
    LoadModel()
    {
        for (int n = 1; n <= 6; ++n)
            nodes.push_back(node(n, n));
        const char* labels[] = {"Dead", "Live", "Wind"};
        for (int i = 0; i < 3; ++i) {
            kyLoadCase c(i + 1);
            c.label = labels[i];
            cases.push_back(c);
        }
        // One entry per case, in the same order. Wind gets no loads, so switching to it must show
        // an empty grid.
        loads.resize(3);
        loads[0].ndLoads = {nodal(2, 1, -10.0), nodal(3, 1, -10.0)};
        loads[1].ndLoads = {nodal(4, 0, 2.5)};
    }
};

} // namespace

TEST(LoadTablesWx, CaseSelectorSwitchesCasesAndRefusesABadRow)
{
    Answers answers;
    LoadModel m;
    // A copy taken before the dialog runs, since the dialog works on m.loads through a pointer and
    // Cancel is checked against the earlier state.
    const std::vector<kyCaseLoad> before = m.loads;
    CNodalLoadDataDlg dlg;
    dlg.m_pUnit = &m.unit;
    dlg.m_pNodes = &m.nodes;
    dlg.m_pLoadCases = &m.cases;
    dlg.m_pCaseLoads = &m.loads;
    dlg.m_nLoadCase = 0;
    const int result = RunModal(dlg, [&] {
        wxChoice* cases = dlg.Selector();
        ASSERT_NE(cases, nullptr);
        EXPECT_EQ(dlg.GetTitle(), "Nodal Load Data");
        EXPECT_EQ(cases->GetCount(), 3u);
        EXPECT_EQ(cases->GetString(1), "2: Live");
        EXPECT_EQ(cases->GetSelection(), 0);
        EXPECT_EQ(static_cast<wxStaticText*>(dlg.FindWindow(kyIDC_LOAD_CASE_TEXT))->GetLabel(), "Load Case:");
        EXPECT_EQ(dlg.Grid()->GetNumberRows(), 2);
        EXPECT_EQ(dlg.Grid()->GetColLabelValue(2), "Value [force: lb;  moment: lb-in]");
        Screenshot("nodal-load-table");

        // A bad row keeps Dead selected, with the message and the cursor on its row.
        dlg.Grid()->GetTable()->SetValue(1, 0, "99");
        // Leaving a case checks its rows first. Node 99 does not exist, so the switch is refused
        // and the selector goes back to index 0.
        dlg.ChooseSelector(1);
        EXPECT_EQ(cases->GetSelection(), 0);
        ASSERT_EQ(answers.texts.size(), 1u);
        EXPECT_EQ(answers.texts[0], "Error finding node 99.");
        EXPECT_EQ(dlg.Grid()->GetGridCursorRow(), 1);

        // Corrected: Live is shown with its one row.
        dlg.Grid()->GetTable()->SetValue(1, 0, "5");
        // Node 5 exists, so the same switch now goes through and the edited Dead rows are kept by
        // the dialog, not yet by the model.
        dlg.ChooseSelector(1);
        EXPECT_EQ(cases->GetSelection(), 1);
        EXPECT_EQ(dlg.Grid()->GetNumberRows(), 1);
        EXPECT_EQ(dlg.Grid()->GetCellValue(0, 0), "4");
        dlg.ChooseSelector(2);
        EXPECT_EQ(dlg.Grid()->GetNumberRows(), 0);
        Screenshot("nodal-load-table-wind");
        Press(dlg, wxID_CANCEL);
    });
    EXPECT_EQ(result, kyIDCANCEL);
    ASSERT_EQ(m.loads[0].ndLoads.size(), before[0].ndLoads.size()); // two switches, then Cancel: no change
    // The grid had changed this node from 3 to 5 and the switch had accepted it. Finding 3 here
    // shows that accepted edits stay inside the dialog until OK.
    EXPECT_EQ(m.loads[0].ndLoads[1].number, 3);
}

// Edits Live, switches to Dead, edits that too and presses OK once. Both cases must arrive in the
// model, not just the one on show at the end.
TEST(LoadTablesWx, OKWritesTheCasesKeptOnTheWay)
{
    Answers answers;
    LoadModel m;
    CNodalLoadDataDlg dlg;
    dlg.m_pNodes = &m.nodes;
    dlg.m_pLoadCases = &m.cases;
    dlg.m_pCaseLoads = &m.loads;
    dlg.m_nLoadCase = 1;
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.Selector()->GetSelection(), 1);
        dlg.Grid()->GetTable()->SetValue(0, 2, "7.25");
        dlg.ChooseSelector(0);
        // Node 2 becomes 6, so the rows now read 6, 3. OK stores them sorted as 3, 6, which is why
        // the edited load is later found at index 1.
        dlg.Grid()->GetTable()->SetValue(0, 0, "6");
        dlg.PressOK();
    });
    EXPECT_EQ(result, kyIDOK);
    // The dialog opened on case 1 and hands back the index of the case last shown.
    EXPECT_EQ(dlg.m_nLoadCase, 0);
    EXPECT_EQ(m.loads[1].ndLoads[0].value, 7.25);
    ASSERT_EQ(m.loads[0].ndLoads.size(), 2u);
    EXPECT_EQ(m.loads[0].ndLoads[0].number, 3); // sorted by node
    EXPECT_EQ(m.loads[0].ndLoads[1].number, 6);
    EXPECT_TRUE(answers.texts.empty());
}

// The Delete key would empty the cell under the cursor; in the nodal load table it does nothing.
TEST(LoadTablesWx, DeleteKeyLeavesTheCell)
{
    Answers answers;
    LoadModel m;
    CNodalLoadDataDlg dlg;
    dlg.m_pNodes = &m.nodes;
    dlg.m_pLoadCases = &m.cases;
    dlg.m_pCaseLoads = &m.loads;
    dlg.m_nLoadCase = 0;
    RunModal(dlg, [&] {
        // The simulated key goes to whichever window has the focus, so the grid must have it, and
        // the cursor must be on the value cell, before the key is sent.
        dlg.Grid()->SetFocus();
        dlg.Grid()->SetGridCursor(0, 2);
        Settle();
        wxUIActionSimulator sim;
        sim.Char(WXK_DELETE);
        // The key arrives through the event queue. Without this wait the cell would be read before
        // the key had been handled, and the check would pass for the wrong reason.
        Settle();
        EXPECT_EQ(dlg.Grid()->GetCellValue(0, 2), "-10");
        Press(dlg, wxID_CANCEL);
    });
}

TEST(LoadTablesWx, AreaConversionButtonEndsTheDialogAsOK)
{
    Answers answers;
    LoadModel m;
    CAreaLoadDataDlg dlg;
    dlg.m_pNodes = &m.nodes;
    dlg.m_pLoadCases = &m.cases;
    dlg.m_pCaseLoads = &m.loads;
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.GetTitle(), "Area Load Data (for Members)");
        Press(dlg, kyIDC_NEW_ROWS);
        wxGridTableBase* t = dlg.Grid()->GetTable();
        // One complete row: four corner nodes, then the coordinate system, direction, distribution
        // and value. Local together with Y is the combination that the conversion refuses.
        const char* row[] = {"1", "2", "3", "4", "Local", "Y", "Centroid-based", "-1"};
        for (int c = 0; c < 8; ++c)
            t->SetValue(0, c, row[c]);
        Press(dlg, kyIDC_CONVERT_ALL);
        ASSERT_EQ(answers.texts.size(), 1u);
        EXPECT_EQ(answers.texts[0], "Local area load can only be in Z direction");
        // The refused conversion has to leave the dialog running, so that the row can be corrected
        // in place.
        EXPECT_TRUE(dlg.IsModal());
        t->SetValue(0, 5, "Z");
        Screenshot("area-load-table");
        // With Z in column 5 the same button passes the check, stores the rows and ends the modal
        // loop, with no separate press of OK.
        Press(dlg, kyIDC_CONVERT_ALL);
    });
    EXPECT_EQ(result, kyIDOK);
    EXPECT_TRUE(dlg.m_bConvertAllCases);
    ASSERT_EQ(m.loads[0].areaLoads.size(), 1u);
    // The text "Z" from the grid is stored as direction 2.
    EXPECT_EQ(m.loads[0].areaLoads[0].direction, 2);
}
