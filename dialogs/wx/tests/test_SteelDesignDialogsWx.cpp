// The steel design input dialogs as the user gets them: each opens modally, refuses what it should with the
// window still open, and hands its values back on OK. OSTREL_SCREENSHOTS=<folder> takes pictures of them.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "dialogs/wx/CSteelDesignDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kyUnit.h"

namespace {

using kyWxDialogTesting::Answers;
using kyWxDialogTesting::RunModal;
using kyWxDialogTesting::Screenshot;

// scoped is built from a reference to host, so host has to be declared before it. Members are
// destroyed in reverse order, so scoped ends while host is still alive. GoogleTest builds a new
// fixture for each test, so folder, host and answers start fresh and one test's messages do not
// show up in another's count.
struct SteelDesignDialogsWx : ::testing::Test {
    kyTestFolder folder;
    kyRecordingHost host;
    kyScopedHost scoped{host};
    Answers answers;
    kyUnit feet;
    void SetUp() override
    {
        host.userData = folder.path() / "user";
        feet.SetEnglish();
    }
};

// Sends the button event straight to the control's handler chain. ProcessEvent returns only after
// the handlers have run, so the caller can check the effect on its next line. A failed ASSERT
// leaves only this helper; the calling test goes on.
void Click(wxWindow& dialog, int id)
{
    wxCommandEvent click(wxEVT_BUTTON, id);
    wxWindow* button = dialog.FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    button->GetEventHandler()->ProcessEvent(click);
}

} // namespace

TEST_F(SteelDesignDialogsWx, CriteriaTableRefusesATextInLbAndAppliesOnceMended)
{
    std::vector<kySteelCrit> criteria = {kySteelCrit(1), kySteelCrit(2)};
    criteria[1].label = "Beams";
    CSteelDesignCriteriaDlg dlg;
    dlg.m_pUnit = &feet;
    dlg.m_pCriteria = &criteria;
    // The active criteria counts from 1 and grid rows from 0: 2 opens the table on row 1, and
    // ending on row 0 hands back 1.
    dlg.m_nActiveCriteria = 2;
    // The lambda runs while the dialog is modal, and a failed ASSERT inside it leaves only the
    // lambda, so the checks after RunModal still run.
    const int result = RunModal(dlg, [&] {
        wxGrid* grid = dlg.Grid();
        EXPECT_EQ(grid->GetNumberCols(), 15);
        // The unit in the heading follows m_pUnit, and the refusal message further down repeats
        // this heading.
        EXPECT_EQ(grid->GetColLabelValue(5), "Lb [ft]");
        EXPECT_EQ(grid->GetGridCursorRow(), 1);
        ASSERT_NE(dlg.Port().Control(kyIDC_OK), nullptr);
        EXPECT_EQ(dlg.Port().Control(kyIDC_OK)->GetLabel(), "Apply");
        Screenshot("steel-criteria");
        grid->SetCellValue(1, 5, "abc");
        dlg.PressOK();
        EXPECT_TRUE(dlg.IsModal());
        // The size is asserted before texts[0] is read, and it also pins that one refusal gives
        // exactly one message.
        ASSERT_EQ(answers.texts.size(), 1u);
        EXPECT_EQ(answers.texts[0], "Invalid input for steel design criteria 2, Lb [ft]: \"abc\" is not a number.");
        // The refused text must not reach the data: Lb keeps its initial zero until an OK that
        // goes through.
        EXPECT_EQ(criteria[1].Lb, 0.0);
        grid->SetCellValue(1, 5, "8");
        // The blank after the comma is typed on purpose: the value handed back is expected without
        // it.
        grid->SetCellValue(1, 2, "W12, W14");
        auto* assign = dynamic_cast<wxCheckBox*>(dlg.FindWindow(kyIDC_STEEL_ASSIGN));
        ASSERT_NE(assign, nullptr);
        assign->SetValue(true);
        // The criteria to assign is the row the user ends on, not the one the table opened on.
        grid->SetGridCursor(0, 3);
        Click(dlg, wxID_OK);
    });
    EXPECT_EQ(result, kyIDOK);
    EXPECT_EQ(criteria[1].Lb, 8.0);
    EXPECT_EQ(criteria[1].sectionPrefix, "W12,W14");
    EXPECT_EQ(dlg.m_bAssignToSelected, 1);
    EXPECT_EQ(dlg.m_nActiveCriteria, 1);
}

TEST_F(SteelDesignDialogsWx, MemberInputAppliesTheListedCriteriaToTheSelectedCells)
{
    std::vector<kySteelCrit> criteria = {kySteelCrit(1), kySteelCrit(2), kySteelCrit(3)};
    std::vector<kyBm> members = {kyBm(1), kyBm(2), kyBm(3)};
    CSteelMemberDataDlg dlg;
    dlg.m_pCriteria = &criteria;
    dlg.m_pMembers = &members;
    const int result = RunModal(dlg, [&] {
        ASSERT_NE(dlg.Selector(), nullptr);
        EXPECT_EQ(dlg.Selector()->GetCount(), 3u);
        EXPECT_EQ(dlg.Selector()->GetSelection(), 0);
        dlg.ChooseSelector(2);
        wxGrid* grid = dlg.Grid();
        // The block is top row, left column, bottom row, right column: rows 0 and 1 over columns 1
        // and 2. Row 2 lies outside it and must keep criteria 1, which shows that the button
        // writes to the selection only.
        grid->SelectBlock(0, 1, 1, 2);
        Click(dlg, kyIDC_STEEL_APPLY_CRITERIA);
        // Selector entry 2 is the third criteria, so the cells show its number 3 and not the list
        // index.
        EXPECT_EQ(grid->GetCellValue(0, 1), "3");
        EXPECT_EQ(grid->GetCellValue(1, 1), "3");
        EXPECT_EQ(grid->GetCellValue(2, 1), "1");
        Screenshot("steel-member-input");
        dlg.PressOK();
    });
    EXPECT_EQ(result, kyIDOK);
    EXPECT_EQ(members[0].steelCriteria, 3);
    EXPECT_EQ(members[1].steelCriteria, 3);
    EXPECT_EQ(members[2].steelCriteria, 1);
}

TEST_F(SteelDesignDialogsWx, OptionsPoolAndExclusionHandBackWhatWasChosen)
{
    CSteelDesignOptionsDlg options;
    options.m_pUnit = &feet;
    options.m_nMaxCandidates = 10;
    options.m_dTotalDeflectionDenominator = 240;
    options.m_dLiveDeflectionDenominator = 360;
    int end = RunModal(options, [&] {
        auto* live = dynamic_cast<wxTextCtrl*>(options.Control(kyIDC_STEEL_LIVE_DEFLECTION));
        ASSERT_NE(live, nullptr);
        // Zero cannot serve as a denominator, so OK has to be refused and the same window must
        // then accept 480.
        live->SetValue("0");
        EXPECT_FALSE(options.PressOK());
        EXPECT_EQ(answers.texts.back(), "Invalid live load deflection denominator.");
        live->SetValue("480");
        Screenshot("steel-options");
        EXPECT_TRUE(options.PressOK());
    });
    EXPECT_EQ(end, kyIDOK);
    EXPECT_EQ(options.m_dLiveDeflectionDenominator, 480.0);

    CSteelSectionPoolDlg pool;
    pool.m_strPool = "W12X26\r\nW14X22\r\n";
    end = RunModal(pool, [&] {
        auto* text = dynamic_cast<wxTextCtrl*>(pool.Control(kyIDC_POOL_TEXT));
        ASSERT_NE(text, nullptr);
        // The pool text ends in a line break, so the control counts an empty third line, and the
        // appended section lands there instead of joining the second entry.
        EXPECT_EQ(text->GetNumberOfLines(), 3);
        text->AppendText("W8X10");
        Screenshot("steel-pool");
        EXPECT_TRUE(pool.PressOK());
    });
    EXPECT_EQ(end, kyIDOK);
    // Only the presence of the new entry is checked; the kind of line break handed back is left
    // open.
    EXPECT_NE(pool.m_strPool.find("W8X10"), std::string::npos);

    CElementExcludeSteelDesignDlg exclude;
    end = RunModal(exclude, [&] {
        auto* radio = dynamic_cast<wxRadioBox*>(exclude.Control(kyIDC_EXCLUDE_CHOICE));
        ASSERT_NE(radio, nullptr);
        EXPECT_EQ(radio->GetSelection(), 1); // opens on "Exclude"
        radio->SetSelection(0);
        EXPECT_TRUE(exclude.PressOK());
    });
    EXPECT_EQ(end, kyIDOK);
    EXPECT_EQ(exclude.m_nExclusion, 0);
}
