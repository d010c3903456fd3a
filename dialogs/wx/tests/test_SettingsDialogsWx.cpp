// The units, colours and unit conversion dialogs on a display: the lists opening on the model's units, the
// preset and check buttons, the locked boxes, the colour lists with their chooser, and the converter's lists
// following its type. OSTREL_SCREENSHOTS=<folder> also takes pictures of them.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/textctrl.h>

#include "dialogs/wx/CSettingsDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"

namespace {

using kyWxDialogTesting::RunModal;
using kyWxDialogTesting::Screenshot;

// A selection made from code is silent, so the matching event is sent as well; the converter, for
// one, refills its unit lists in answer to it.
void Choose(wxChoice* choice, int index)
{
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetInt(index);
    event.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(event);
}

// Gives null both for a missing control and for one that is not a choice.
wxChoice* ChoiceOf(wxWindow* w)
{
    return dynamic_cast<wxChoice*>(w);
}

} // namespace

// Opens on a unit set with two marked differences, applies the metric preset, ticks every box, and
// checks after OK that lists, boxes and the save flag all reach the members.
TEST(SettingsDialogsWx, UnitsOpenOnTheModelsUnitsAndThePresetsRewriteTheLists)
{
    CUnitsDlg dlg;
    // The index counts through all units, while the list holds those for force alone: 18 is shown
    // as row 3. Going back, "N" is stored as 17, so rows and indices must be translated in both
    // directions.
    dlg.m_unit.unitIndex[UC_FORCE] = 18; // kN
    // One box starts unticked, so it can be seen that the preset leaves it alone and that Check
    // All ticks it.
    dlg.m_unit.convert[UC_STRESS] = 0;
    const int answer = RunModal(dlg, [&] {
        wxChoice* force = ChoiceOf(dlg.Control(UnitsRows[UC_FORCE].unitList));
        ASSERT_NE(force, nullptr);
        EXPECT_EQ(force->GetSelection(), 3);
        EXPECT_EQ(force->GetStringSelection(), "kN");
        EXPECT_EQ(ChoiceOf(dlg.Control(UnitsRows[UC_TEMPERATURE].unitList))->GetString(1), "Celsius");
        auto* stress = dynamic_cast<wxCheckBox*>(dlg.Control(UnitsRows[UC_STRESS].convertBox));
        EXPECT_FALSE(stress->GetValue());
        Screenshot("units");

        // The preset changes the unit lists alone: force goes from kN to N and length becomes m.
        dlg.PressButton(kyIDC_UNITS_CONSISTENT_METRIC);
        EXPECT_EQ(ChoiceOf(dlg.Control(UnitsRows[UC_LENGTH].unitList))->GetStringSelection(), "m");
        EXPECT_EQ(force->GetStringSelection(), "N");
        EXPECT_FALSE(stress->GetValue()); // the boxes stay
        dlg.PressButton(kyIDC_UNITS_CHECK_ALL);
        EXPECT_TRUE(stress->GetValue());
        // Row 7 of the format list is stored as precision 7.
        Choose(ChoiceOf(dlg.Control(UnitsRows[UC_MOMENT].formatList)), 7);
        dynamic_cast<wxCheckBox*>(dlg.Control(kyIDC_UNITS_SAVE))->SetValue(true);
        dlg.PressOK();
    });
    EXPECT_EQ(answer, kyIDOK);
    EXPECT_EQ(dlg.m_unit.unitIndex[UC_FORCE], 17);
    EXPECT_EQ(dlg.m_unit.unitIndex[UC_LENGTH], 4);
    EXPECT_EQ(dlg.m_unit.precision[UC_MOMENT], 7);
    EXPECT_EQ(dlg.m_unit.convert[UC_STRESS], 1);
    EXPECT_EQ(dlg.m_bSaveAsDefaults, 1);
}

// The lock covers the conversion boxes and the button that ticks them all, while the unit lists
// and the metric preset go on working.
TEST(SettingsDialogsWx, ALockedModelsConvertBoxesAreGreyedButItsUnitsChange)
{
    CUnitsDlg dlg;
    dlg.m_bLocked = 1;
    const int answer = RunModal(dlg, [&] {
        for (const kyUnitsRow& row : UnitsRows)
            EXPECT_FALSE(dlg.Control(row.convertBox)->IsEnabled()) << row.label;
        EXPECT_FALSE(dlg.Control(kyIDC_UNITS_CHECK_ALL)->IsEnabled());
        EXPECT_TRUE(dlg.Control(UnitsRows[UC_FORCE].unitList)->IsEnabled());
        dlg.PressButton(kyIDC_UNITS_CONSISTENT_METRIC);
        // PressButton runs the command even for a locked model, so this checks that the command
        // itself leaves the boxes alone and does not rely on the button being grey.
        dlg.PressButton(kyIDC_UNITS_CLEAR_ALL);
        EXPECT_TRUE(dynamic_cast<wxCheckBox*>(dlg.Control(UnitsRows[UC_FORCE].convertBox))->GetValue());
        dlg.PressOK();
    });
    EXPECT_EQ(answer, kyIDOK);
    EXPECT_TRUE(dlg.m_unit.IsConsistentMetric());
}

// Goes through both colour lists: reset, a change of several rows at once, and a double click on a
// single row. The colours reach the members after OK.
TEST(SettingsDialogsWx, ColorsShowTheirRowsResetAndTakeTheChoosersColour)
{
    CColorSettingsDlg dlg;
    std::vector<kyLoadCase> cases(2);
    cases[0].label = "Dead";
    cases[1].label = "Live";
    dlg.m_pLoadCases = &cases;
    // Forty colours that Reset must replace, for a model with two load cases. The list has a row
    // for each colour, and rows beyond the cases have an empty name.
    dlg.m_vCaseColors.assign(40, 0x010101);
    std::vector<std::uint32_t> opened;
    // Stands in for the colour chooser: it notes the colour the chooser was opened with and always
    // answers red. It captures a local by reference, so it is cleared after the dialog closes.
    kyWxDialogPort::s_TestColors = [&](std::uint32_t initial) {
        opened.push_back(initial);
        return std::optional<std::uint32_t>(0x0000FF);
    };
    const int answer = RunModal(dlg, [&] {
        wxGrid* general = dlg.Grid(kyIDC_COLORS_GENERAL);
        wxGrid* caseGrid = dlg.Grid(kyIDC_COLORS_CASES);
        EXPECT_EQ(caseGrid->GetNumberRows(), 40);
        EXPECT_EQ(caseGrid->GetCellValue(1, 0), "Live");
        EXPECT_EQ(caseGrid->GetCellValue(2, 0), "");
        dlg.PressButton(kyIDC_COLORS_RESET);
        EXPECT_EQ(general->GetNumberRows(), 54);
        EXPECT_EQ(general->GetCellValue(0, 0), "Background");
        EXPECT_EQ(general->GetCellBackgroundColour(0, 1), wxColour(33, 40, 48));
        // Rows thirty apart have the same default colour, so a list longer than the palette starts
        // over and does not run past its end.
        EXPECT_EQ(caseGrid->GetCellBackgroundColour(30, 1), caseGrid->GetCellBackgroundColour(0, 1));
        EXPECT_EQ(caseGrid->GetCellBackgroundColour(39, 1), caseGrid->GetCellBackgroundColour(9, 1));
        EXPECT_TRUE(dynamic_cast<wxCheckBox*>(dlg.Control(kyIDC_COLORS_WHITE_BACKGROUND))->GetValue());
        Screenshot("colors");

        // Rows 3 to 5 selected while the cursor is on row 10.
        general->SetGridCursor(9, 0);
        // The cursor and the selection are kept apart on purpose. The cursor's row gives the
        // chooser its starting colour, while the selected rows take the answer. The true argument
        // adds a row to the selection; without it the previous rows would be dropped.
        general->SelectRow(2);
        general->SelectRow(3, true);
        general->SelectRow(4, true);
        dlg.PressButton(kyIDC_COLORS_MODIFY_GENERAL);
        // The chooser's 0x0000FF has red in its low byte, so the cell is painted (255, 0, 0).
        EXPECT_EQ(general->GetCellBackgroundColour(3, 1), wxColour(255, 0, 0));
        // Rows are counted from 1 here: 2 means the grid's row 1, the case "Live".
        dlg.DoubleClick(kyIDC_COLORS_CASES, 2);
        EXPECT_EQ(caseGrid->GetCellBackgroundColour(1, 1), wxColour(255, 0, 0));
        dynamic_cast<wxCheckBox*>(dlg.Control(kyIDC_COLORS_MATERIAL_CUE))->SetValue(false);
        dlg.PressOK();
    });
    kyWxDialogPort::s_TestColors = nullptr;
    EXPECT_EQ(answer, kyIDOK);
    // Three rows were changed with one opening of the chooser, and the double click made the
    // second.
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[0], 0x8B0000u); // row 10's colour, the active row
    for (int i : {2, 3, 4})
        EXPECT_EQ(dlg.m_crColors[i], 0x0000FFu);
    // The active row was not part of the selection, so it keeps its colour although the chooser
    // opened on it.
    EXPECT_EQ(dlg.m_crColors[9], 0x8B0000u);
    EXPECT_EQ(dlg.m_vCaseColors[1], 0x0000FFu);
    EXPECT_EQ(dlg.m_bMaterialColorCue, 0);
    EXPECT_EQ(dlg.m_bWhiteBackground, 1);
}

// Switches the converter to angles and turns radians into degrees, checking that the result
// follows each change without a button being pressed.
TEST(SettingsDialogsWx, TheConverterFollowsItsTypeAndItsValue)
{
    CUnitConversionDlg dlg;
    const int answer = RunModal(dlg, [&] {
        auto* result = dynamic_cast<wxTextCtrl*>(dlg.Control(3211));
        EXPECT_EQ(result->GetValue(), "1");
        EXPECT_FALSE(result->IsEditable());
        // Choosing another type refills the unit lists, so the "from" list is counted after this
        // and not before.
        Choose(ChoiceOf(dlg.Control(3410)), 9);
        wxChoice* from = ChoiceOf(dlg.Control(3409));
        ASSERT_EQ(from->GetCount(), 2u);
        EXPECT_EQ(from->GetString(1), "deg");
        Choose(ChoiceOf(dlg.Control(3214)), 1);
        // Setting the value of a text control sends its change event, unlike a choice, so the
        // result is recalculated without further help.
        dynamic_cast<wxTextCtrl*>(dlg.Control(3210))->SetValue("3.14159265");
        // The typed value comes to about 179.9999998 degrees; the result is rounded for display
        // and reads 180.
        EXPECT_EQ(result->GetValue(), "180");
        Screenshot("unit_conversion");
        EXPECT_TRUE(dlg.PressOK()); // Close
    });
    // The dialog has nothing to store, so its one button ends it with the cancel code even though
    // PressOK succeeds.
    EXPECT_EQ(answer, kyIDCANCEL);
}
