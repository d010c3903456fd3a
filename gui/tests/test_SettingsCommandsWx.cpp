// The Settings menu's units, colours, data options and command history on the program, on a display of its
// own: each reached from the menu, answering in its dialog, and leaving the model as the engineer expects.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>

#include "app/shell/kvsCommandIds.h"
#include "dialogs/wx/CFormDialogs.h"
#include "dialogs/wx/CGenerateDialogs.h"
#include "dialogs/wx/CSettingsDialogs.h"
#include "gui/CkvsResizableDlgBar.h"
#include "gui/tests/kyWxProgramTest.h"
#include "testsupport/kyModelFixtures.h"

namespace {

// Runs settings commands from the menu and checks how they change the model, above all whether
// existing results survive. Tests put in data of their own, change values inside the dialog's
// lambda, press OK and then read the model. GiveResults() and HasResults() form a pair around the
// first combination's displacements, so a token entry stands for a solved model.
struct SettingsCommandsWx : kyWxProgramTest {
    CMainDoc& model()
    {
        for (wxDocument* d : app.DocManager()->GetDocumentsVector())
            if (auto* m = dynamic_cast<CMainDocWx*>(d))
                return m->Model();
        throw std::runtime_error("no model");
    }
    void GiveResults()
    {
        model().m_CombResults.resize(1);
        model().m_CombResults[0].displacements.emplace_back(1);
    }
    // Results count as cleared whether the combinations are gone or only their displacements are
    // empty. The first test also keeps index 0 from being read in an empty list.
    bool HasResults() { return !model().m_CombResults.empty() && !model().m_CombResults[0].displacements.empty(); }
};

} // namespace

TEST_F(SettingsCommandsWx, KipToKNWithoutConversionKeepsTheNumbersAndClearsTheResults)
{
    ASSERT_TRUE(app.StartUp({}, false));
    CMainDoc& doc = model();
    doc.m_Nodes = {node(1, 0), node(2, 10)};
    doc.m_CaseLoads[0].ndLoads = {nodal(2, 1, -10.0)};
    doc.m_Unit.unitIndex[UC_FORCE] = 16; // kip
    GiveResults();
    EXPECT_TRUE(RunCommand<CUnitsDlg>(kvsCmd::ID_unit, [](CUnitsDlg& dlg) {
        auto* force = dynamic_cast<wxChoice*>(dlg.Control(UnitsRows[UC_FORCE].unitList));
        EXPECT_EQ(force->GetStringSelection(), "kip");
        // This is a row of the list, not a unit index: row 3 ends up as index 18 in the model.
        force->SetSelection(3);
        // With the box off, the load stays -10.0 and merely changes its unit; converting 10 kip
        // would have made it about 44.48 kN.
        dynamic_cast<wxCheckBox*>(dlg.Control(UnitsRows[UC_FORCE].convertBox))->SetValue(false);
        dlg.PressOK();
    }));
    EXPECT_EQ(doc.m_Unit.unitIndex[UC_FORCE], 18);
    EXPECT_EQ(doc.m_CaseLoads[0].ndLoads[0].value, -10.0);
    EXPECT_FALSE(HasResults());
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(messages.empty());
}

TEST_F(SettingsCommandsWx, DataOptionsKeepTheResultsForAToleranceAndClearThemForTheDiaphragmFactor)
{
    ASSERT_TRUE(app.StartUp({}, false));
    GiveResults();
    EXPECT_TRUE(RunCommand<CDataSettingsDlg>(kvsCmd::ID_dataoption, [](CDataSettingsDlg& dlg) {
        dlg.m_dDistanceTolerance = 0.25;
        // Puts the changed member into the controls as text, where a user would have typed it,
        // before OK.
        dlg.WriteControls(dlg.Texts());
        EXPECT_TRUE(dlg.PressOK());
    }));
    EXPECT_EQ(model().m_dTolerance, 0.25);
    EXPECT_TRUE(HasResults());

    EXPECT_TRUE(RunCommand<CDataSettingsDlg>(kvsCmd::ID_dataoption, [](CDataSettingsDlg& dlg) {
        // Scaling the current factor gives a different value without the test having to know the
        // default. The results are still those given at the start, since the tolerance change kept
        // them.
        dlg.m_dDiaphragmFactor *= 10.0;
        dlg.WriteControls(dlg.Texts());
        EXPECT_TRUE(dlg.PressOK());
    }));
    EXPECT_FALSE(HasResults());
}

TEST_F(SettingsCommandsWx, ColorsResetToTheDefaultsOnApply)
{
    ASSERT_TRUE(app.StartUp({}, false));
    CMainDoc& doc = model();
    // Differs from the default 0x302821 expected below, so the reset has something to undo.
    doc.m_Colors[0] = 0xFFFFFF;
    EXPECT_TRUE(RunCommand<CColorSettingsDlg>(kvsCmd::ID_color, [](CColorSettingsDlg& dlg) {
        dlg.PressButton(kyIDC_COLORS_RESET);
        dlg.PressOK();
    }));
    EXPECT_EQ(doc.m_Colors[0], 0x302821u);
    EXPECT_EQ(doc.m_LoadCaseColors.size(), doc.m_LoadCases.size());
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(SettingsCommandsWx, ClearCommandHistoryEmptiesThePane)
{
    ASSERT_TRUE(app.StartUp({}, false));
    // Run is used only to get a line into the history; without one, the emptiness checked later
    // would prove nothing.
    wxCommandEvent run(wxEVT_MENU, WxIdOf(kvsCmd::ID_run));
    app.Frame()->ProcessWindowEvent(run);
    ASSERT_FALSE(app.Frame()->CommandBar()->Model().GetHistoryList().empty());
    wxCommandEvent clear(wxEVT_MENU, WxIdOf(kvsCmd::ID_clearcommandhistory));
    app.Frame()->ProcessWindowEvent(clear);
    // The command's own echo comes before it runs.
    EXPECT_TRUE(app.Frame()->CommandBar()->Model().GetHistoryList().empty());
    EXPECT_TRUE(model().m_CommandHistory.empty());
    // The run on this new model may have raised messages, which are no concern of this test.
    messages.clear();
}

TEST_F(SettingsCommandsWx, DrawingGridOpensTheFrameFormInItsGridModeAndRebuildsThePoints)
{
    ASSERT_TRUE(app.StartUp({}, false));
    EXPECT_TRUE(RunCommand<CGenerateFrameDlg>(kvsCmd::ID_grid, [](CGenerateFrameDlg& dlg) {
        EXPECT_EQ(dlg.GetTitle(), "Generate Grids");
        EXPECT_EQ(dlg.m_bGenerateGrids, 1);
        // Three spans of 4 make four points along X. With Y and Z empty there is a single position
        // on each, so 4 x 1 x 1 = 4 grid points.
        dlg.m_strXList = "3@4";
        dlg.m_strYList = "";
        dlg.m_strZList = "";
        dlg.WriteControls(dlg.Texts());
        EXPECT_TRUE(dlg.PressOK());
    }));
    EXPECT_EQ(model().m_strGridSpan[0], "3@4");
    EXPECT_EQ(model().m_GridPoints.size(), 4u);
    EXPECT_TRUE(model().IsModified());
}
