// The report contents dialog on a display: a refused width keeps it open, Cancel leaves the record and the
// model's flags, "Clear All" clears every list but not the selected-only box, and OK stores what is ticked.
// OSTREL_SCREENSHOTS=<folder> also takes a picture of it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "dialogs/wx/CReportDlg.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"

namespace {

using kyWxDialogTesting::Answers;
using kyWxDialogTesting::RunModal;
using kyWxDialogTesting::Screenshot;

// The flags are mixed on purpose: Dead and DL+LL are ticked, Live and DL are not. A list that
// shows or stores the wrong row therefore shows up in either direction.
struct ReportDlgWx : ::testing::Test {
    std::vector<kyLoadCase> cases = std::vector<kyLoadCase>(2);
    std::vector<kyLoadComb> combs{kyLoadComb("DL"), kyLoadComb("DL+LL")};
    kyReport record;
    void SetUp() override
    {
        cases[0].label = "Dead";
        cases[0].inReport = 1;
        cases[1].label = "Live";
        combs[1].inReport = 1;
        record.bGeneralInfo = 1;
        record.bSelectedOnly = 1;
        record.nTableWidth = 800;
    }
    // The record is copied into the dialog, but the cases and combinations are reached by pointer.
    // Results for the record are thus read from dlg.m_Report, and those for the load lists from
    // the fixture's own vectors.
    void Attach(CReportDlg& dlg)
    {
        dlg.m_Report = record;
        dlg.m_pLoadCases = &cases;
        dlg.m_pLoadCombs = &combs;
    }
};

} // namespace

TEST_F(ReportDlgWx, RefusedWidthsKeepTheDialogOpenAndOkStoresTheTicks)
{
    Answers answers;
    CReportDlg dlg;
    Attach(dlg);
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.GetTitle(), "Report");
        EXPECT_TRUE(dlg.List(kyReportChoice::kGeneral)->IsChecked(0));
        EXPECT_TRUE(dlg.List(kyReportChoice::kLoadCases)->IsChecked(0));
        EXPECT_FALSE(dlg.List(kyReportChoice::kLoadCases)->IsChecked(1));
        EXPECT_EQ(dlg.List(kyReportChoice::kLoadCombs)->GetString(1), "DL+LL");
        EXPECT_EQ(dlg.TableWidth()->GetValue(), "800");
        EXPECT_TRUE(dlg.HtmlText()->GetValue());
        Screenshot("report-contents");
        // The nearest values outside the accepted range of 300 to 3000, one on each side.
        for (const char* refused : {"299", "3001"}) {
            dlg.TableWidth()->SetValue(refused);
            dlg.PressOK();
            EXPECT_TRUE(dlg.IsModal()) << refused;
        }
        // The upper limit itself is accepted, so the count of messages stays at two.
        dlg.TableWidth()->SetValue("3000");
        dlg.List(kyReportChoice::kLoadCases)->Check(1, true);
        // Row 19 of the output list stands for bNodalCoupledSpringReactions, checked after OK.
        // Reordering that list would break this pair.
        dlg.List(kyReportChoice::kOutput)->Check(19, true);
        dlg.PlainText()->SetValue(true);
        dlg.PressOK();
    });
    EXPECT_EQ(result, kyIDOK);
    EXPECT_EQ(answers.texts, (std::vector<std::string>(2, "Please enter an integer between 300 and 3000.")));
    EXPECT_EQ(dlg.m_Report.nTableWidth, 3000);
    EXPECT_EQ(dlg.m_Report.bHtml, 0);
    EXPECT_EQ(dlg.m_Report.bGeneralInfo, 1);
    EXPECT_EQ(dlg.m_Report.bNodalCoupledSpringReactions, 1);
    EXPECT_EQ(cases[1].inReport, 1);
}

TEST_F(ReportDlgWx, ClearAllThenCancelChangesNothingAndLeavesSelectedOnly)
{
    CReportDlg dlg;
    Attach(dlg);
    const int result = RunModal(dlg, [&] {
        // Changes only the controls. The record and the model's flags are written on OK, which
        // this test never presses.
        dlg.SelectAll(false);
        // Goes through every list by its number, so a list added to kyReportChoice is covered as
        // well; an empty list simply has nothing to check.
        for (int l = 0; l < kyReportChoice::kListCount; ++l)
            for (unsigned i = 0; i < dlg.List(kyReportChoice::List(l))->GetCount(); ++i)
                EXPECT_FALSE(dlg.List(kyReportChoice::List(l))->IsChecked(i)) << l << " " << i;
        EXPECT_TRUE(dlg.SelectedOnly()->GetValue());
        EXPECT_EQ(dlg.TableWidth()->GetValue(), "800");
        dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(result, kyIDCANCEL);
    EXPECT_EQ(dlg.m_Report.bGeneralInfo, 1);
    EXPECT_EQ(cases[0].inReport, 1);
    EXPECT_EQ(combs[1].inReport, 1);
}

// The dialog is never shown here: the batch selection works directly on the record and, through
// the pointers, on the flags of the cases and combinations.
TEST_F(ReportDlgWx, BatchSelectionIsPlainTextSevenHundredWideWithEverything)
{
    CReportDlg dlg;
    Attach(dlg);
    dlg.SelectAllForBatchProcess();
    // flagFields holds pointers to the record's flag members and flagTexts their texts at the same
    // index, so a failure names the flag that was missed.
    for (int k = 0; k < kyReport::kFlagCount; ++k)
        EXPECT_EQ(dlg.m_Report.*kyReport::flagFields[k], 1) << kyReport::flagTexts[k];
    // The fixture sets this to 1 and the width to 800, so both checks prove that the batch
    // selection overrides what was there before.
    EXPECT_EQ(dlg.m_Report.bSelectedOnly, 0);
    EXPECT_EQ(dlg.m_Report.nTableWidth, 700);
    EXPECT_EQ(dlg.m_Report.bHtml, 0);
    // Live and DL are the two that the fixture leaves unticked.
    EXPECT_EQ(cases[1].inReport, 1);
    EXPECT_EQ(combs[0].inReport, 1);
}
