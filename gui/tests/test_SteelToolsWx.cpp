// Steel Design > Design Result and the two Steel Tools calculators from the menus, on a display of their own.
#include <gtest/gtest.h>

#include <functional>

#include <wx/app.h>
#include <wx/grid.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CSteelToolDialogs.h"
#include "gui/CMainApp.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/fem/kyDesignModels.h"

namespace {

// Opens the steel result viewer and the two steel calculators by menu events, then checks what
// they show and what they leave in the document. A modal dialog holds up the menu event until it
// closes, so RunCommand queues the test's steps first and they run inside the dialog's own loop.
// The tests start the program before they ask model() for the document, and once a dialog has
// closed they compare the document's fields with what was entered in it.
struct SteelToolsWx : kyWxProgramTest {
    // Takes the first open document that is a CMainDocWx, so StartUp must have run. With none open
    // it throws, which ends the test there.
    CMainDoc& model()
    {
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                return m->Model();
        throw std::runtime_error("no model");
    }
    // The menu command; `drive` gets the dialog it opened, inside its modal loop.
    template <typename Dialog> bool RunCommand(int id, std::function<void(Dialog&)> drive)
    {
        bool reached = false;
        // Ends every modal dialog after 20 seconds, whatever its type, so a command that opens an
        // unexpected dialog fails the test instead of hanging it. The timer stops when it goes out
        // of scope.
        wxTimer guard;
        guard.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<wxDialog*>(w); d && d->IsModal())
                    d->EndModal(wxID_CANCEL);
        });
        guard.StartOnce(20000);
        app.Frame()->CallAfter([&] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* d = dynamic_cast<Dialog*>(w); d && d->IsModal()) {
                    reached = true;
                    drive(*d);
                    // The steps may have closed the dialog already, and EndModal is only valid on
                    // a modal one. A failed ASSERT in the steps returns early with the dialog
                    // still open, and this closes it.
                    if (d->IsModal())
                        d->EndModal(wxID_CANCEL);
                }
        });
        wxCommandEvent e(wxEVT_MENU, WxIdOf(id));
        app.Frame()->ProcessWindowEvent(e);
        return reached;
    }
    // The handlers run before this returns, so a test can read the outcome on its next line.
    static void Click(wxWindow* button)
    {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }
};

} // namespace

TEST_F(SteelToolsWx, TheResultViewerRefillsARowWithTheChosenCandidateAndUpdatesTheSection)
{
    ASSERT_TRUE(app.StartUp({}, false));
    CMainDoc& doc = model();
    doc.copy_input(*SteelBeam(-20.0, "W12"));
    doc.OnAddMoreLoadCombination();
    doc.RunStaticAnalysis(false);
    doc.RunSteelDesign();
    ASSERT_EQ(doc.m_SteelResults.size(), 1u);
    ASSERT_GE(doc.m_SteelResults[0].sections.size(), 2u);
    // Answers Yes to a yes/no question and OK to anything else, so the update is accepted.
    kyWxDialogPort::s_TestMessages = [this](const std::string& text, int buttons) {
        messages.push_back(text);
        return buttons == kyMB_YESNO ? int(kyIDYES) : int(kyIDOK);
    };
    // A copy, because the update empties m_SteelResults.
    const std::string chosen = doc.m_SteelResults[0].sections[1].section;
    const std::size_t sections = doc.m_Sections.size();
    messages.clear();

    EXPECT_TRUE(RunCommand<CSteelDesignResultDlg>(kvsCmd::ID_sresult, [&](CSteelDesignResultDlg& dlg) {
        wxGrid* grid = dlg.Grid();
        ASSERT_EQ(grid->GetNumberRows(), 1);
        EXPECT_EQ(grid->GetCellValue(0, 2), "W12X26");
        const wxString ratio = grid->GetCellValue(0, 4);
        // The user picks the second candidate in the cell's list.
        grid->SetGridCursor(0, 2);
        grid->GetTable()->SetValue(0, 2, wxString::FromUTF8(chosen));
        // Writing to the table raises no grid event, so the change is announced by hand; the
        // dialog refills row 0 in answer to it.
        wxGridEvent changed(grid->GetId(), wxEVT_GRID_CELL_CHANGED, grid, 0, 2);
        grid->ProcessWindowEvent(changed);
        EXPECT_EQ(grid->GetCellValue(0, 2), wxString::FromUTF8(chosen));
        EXPECT_NE(grid->GetCellValue(0, 4), ratio);
        EXPECT_EQ(grid->GetCellBackgroundColour(0, 10), wxColour(255, 255, 0));
        dlg.PressOK(); // Update Sections, after its question
    }));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back().rfind("Updating sections will invalidate", 0), 0u);
    ASSERT_EQ(doc.m_Sections.size(), sections + 1);
    EXPECT_EQ(doc.m_Sections.back().label, chosen);
    // The member refers to its section by number, not by its place in m_Sections.
    EXPECT_EQ(doc.m_Members[0].sect, doc.m_Sections.back().number);
    EXPECT_TRUE(doc.m_SteelResults.empty());
    EXPECT_TRUE(doc.m_CombResults.empty() || doc.m_CombResults[0].memberDiagrams.empty());
}

TEST_F(SteelToolsWx, TheCheckCalculatorComputesAndKeepsItsInputsForTheNextShowing)
{
    ASSERT_TRUE(app.StartUp({}, false));
    CMainDoc& doc = model();
    doc.SetModifiedFlag(false);
    EXPECT_TRUE(RunCommand<CSteelBeamColumnCheckDlg>(kvsCmd::ID_qtally, [](CSteelBeamColumnCheckDlg& dlg) {
        dlg.WriteControls({{kyIDC_SC_SECTION, "W14X99"}, {kyIDC_SC_FY, "50"}, {kyIDC_SC_MAGNIFY, "0"}});
        // Typing the length sets the unbraced lengths with it.
        dynamic_cast<wxTextCtrl*>(dlg.Control(kyIDC_SC_LENGTH))->SetValue("14");
        // SetValue raises the text event, as typing does, and that event carries the 14 over to
        // this field.
        EXPECT_EQ(dlg.ReadControls()[kyIDC_SC_LB], "14");
        wxGrid* grid = dlg.FormGrid(kyIDC_SC_LOADS);
        ASSERT_NE(grid, nullptr);
        const char* row[] = {"400", "250", "80", "0", "0", "1", "1"};
        for (int c = 0; c < 7; ++c)
            grid->GetTable()->SetValue(0, c, row[c]);
        Click(dlg.Control(kyIDC_SC_COMPUTE));
        EXPECT_NEAR(std::stod(grid->GetCellValue(0, 14).ToStdString()), 0.929, 0.002);
    }));
    // The steps never press OK, so RunCommand closed the dialog with Cancel; the inputs are kept
    // all the same.
    EXPECT_EQ(doc.m_SteelBeamColumnCheckDlg.section, "W14X99");
    EXPECT_EQ(doc.m_SteelBeamColumnCheckDlg.Lux, 14);
    ASSERT_EQ(doc.m_SteelBeamColumnCheckDlg.loads.size(), 1u);
    EXPECT_TRUE(doc.IsModified()); // the inputs go into the model file

    EXPECT_TRUE(RunCommand<CSteelBeamColumnCheckDlg>(kvsCmd::ID_qtally, [](CSteelBeamColumnCheckDlg& dlg) {
        EXPECT_EQ(dlg.ReadControls()[kyIDC_SC_SECTION], "W14X99");
        EXPECT_EQ(dlg.FormGrid(kyIDC_SC_LOADS)->GetCellValue(0, 1), "250");
        // Only the inputs come back; the computed column stays blank until the next Compute.
        EXPECT_TRUE(dlg.FormGrid(kyIDC_SC_LOADS)->GetCellValue(0, 14).empty());
        Click(dlg.Control(kyIDC_OK)); // Close
        EXPECT_FALSE(dlg.IsModal());
    }));
}

TEST_F(SteelToolsWx, TheDesignCalculatorListsCandidatesAndOpensTheirDetailCheck)
{
    ASSERT_TRUE(app.StartUp({}, false));
    bool detail = false;
    EXPECT_TRUE(RunCommand<CSteelBeamColumnDesignDlg>(kvsCmd::ID_sdesign, [&](CSteelBeamColumnDesignDlg& dlg) {
        dlg.WriteControls({{kyIDC_SC_PREFIXES, "W12"}, {kyIDC_SC_MAX_CANDIDATES, "3"}});
        Click(dlg.Control(kyIDC_SC_COMPUTE));
        wxGrid* results = dlg.FormGrid(kyIDC_SC_RESULTS);
        ASSERT_NE(results, nullptr);
        EXPECT_EQ(results->GetNumberRows(), 3);
        EXPECT_FALSE(results->GetCellValue(2, 0).empty());
        results->SetGridCursor(1, 0);
        const wxString name = results->GetCellValue(1, 0);
        // Queued before the click, because the detail check is a second modal dialog and Click
        // returns only when it has closed.
        dlg.CallAfter([&detail, name] {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* check = dynamic_cast<CSteelBeamColumnCheckDlg*>(w); check && check->IsModal()) {
                    detail = true;
                    EXPECT_EQ(check->ReadControls()[kyIDC_SC_SECTION], name.utf8_string());
                    check->EndModal(wxID_CANCEL);
                }
        });
        Click(dlg.Control(kyIDC_SC_DETAIL));
    }));
    EXPECT_TRUE(detail);
    EXPECT_EQ(model().m_SteelBeamColumnDesignDlg.maxCandidates, 3u);
}
