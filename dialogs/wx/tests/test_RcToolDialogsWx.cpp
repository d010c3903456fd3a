// The concrete tool dialogs on a display: a calculator shown twice keeps what the first showing computed, the
// sections list follows the focused item and closes without reading its fields after they are gone, and the
// rebar database dialog saves the database chosen in its list. OSTREL_SCREENSHOTS=<folder> takes pictures.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/textctrl.h>

#include "dialogs/wx/CRcToolDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"
#include "fem/model/CkyStruct.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kyUnit.h"

namespace {

using kyWxDialogTesting::Answers;
using kyWxDialogTesting::Click;
using kyWxDialogTesting::RunModal;
using kyWxDialogTesting::Screenshot;

// The cast gives null for a missing control as well as for one of another kind. Both yield "(no
// edit)", so a comparison fails with a readable text instead of a crash.
wxString EditText(wxWindow* w)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(w);
    return edit ? edit->GetValue() : wxString("(no edit)");
}

// Searches the direct children only and needs the exact label; null when there is none.
wxButton* ButtonLabelled(wxWindow* dialog, const wxString& label)
{
    for (wxWindow* child : dialog->GetChildren())
        if (auto* b = dynamic_cast<wxButton*>(child); b && b->GetLabel() == label)
            return b;
    return nullptr;
}

} // namespace

TEST(RcToolDialogsWx, TheKCalculatorKeepsItsResultForTheNextShowing)
{
    Answers answers;
    // Lives outside the loop and is passed to both dialogs, so it is the one thing that carries
    // the result from the first showing to the second.
    kyComputeKInput held; // the document's
    for (int pass = 0; pass < 2; ++pass) {
        CComputeKDlg dlg(nullptr, held);
        EXPECT_EQ(RunModal(dlg,
                           [&] {
                               if (pass == 0) {
                                   // Nothing has been computed yet, so OK is refused with a
                                   // message and the dialog stays open for the input that follows.
                                   EXPECT_FALSE(dlg.PressOK());
                                   EXPECT_EQ(answers.texts.back(), "Invalid Ks");
                                   dlg.WriteControls({{3432, "1"}, {3433, "1"}});
                                   Click(ButtonLabelled(&dlg, "Compute"));
                                   Screenshot("k-calculator");
                               }
                               // Runs in both passes. In the second nothing is typed or computed,
                               // so 0.77, 1.32 and the input 1 can come only from held.
                               EXPECT_EQ(EditText(dlg.Control(3428)), "0.77");
                               EXPECT_EQ(EditText(dlg.Control(3431)), "1.32");
                               EXPECT_EQ(EditText(dlg.Control(3432)), "1");
                               // Accepted in the second pass without Compute, because the kept
                               // results already count as valid.
                               EXPECT_TRUE(dlg.PressOK());
                           }),
                  kyIDOK);
    }
}

TEST(RcToolDialogsWx, TheRectangularCalculatorShowsItsAreasInTheModelsUnit)
{
    Answers answers;
    kyUnit unit;
    unit.SetEnglish();
    kyComputeRectAsInput held;
    CComputeRectAsDlg dlg(nullptr, held);
    // The unit is attached after construction and before the dialog is shown.
    dlg.m_pUnit = &unit;
    EXPECT_EQ(RunModal(dlg,
                       [&] {
                           // Pairs of control id and text, written as if typed. 3449 is the width,
                           // which turns up as held.b at the end.
                           dlg.WriteControls({{3449, "12"}, {3450, "22.5"}, {3435, "2.5"}, {3438, "100"}});
                           Click(ButtonLabelled(&dlg, "Compute"));
                           EXPECT_EQ(EditText(dlg.Control(3451)), "1.161");
                           EXPECT_EQ(EditText(dlg.Control(3452)), "0");
                           Screenshot("rect-as");
                           dlg.EndModal(wxID_CANCEL);
                       }),
              kyIDCANCEL);
    // The dialog was cancelled, yet 12 is in held: the form is kept regardless of how the dialog
    // ends.
    EXPECT_EQ(held.b, 12.0) << "the inputs stay with the document's form";
    EXPECT_TRUE(answers.texts.empty());
}

TEST(RcToolDialogsWx, TheSectionsListFollowsTheFocusAndDeletes)
{
    Answers answers;
    kyUnit unit;
    unit.SetEnglish();
    // A section's barSize is a position in this list and not the bar's number: barSize 0 picks the
    // first entry, whose number 8 is shown as "#8".
    kyBarDatabase bars{"US", {{8, 1.0, 0.79}}};
    std::vector<kyConcreteSection> sections(2);
    // One result per section, in the same order. Deleting a section must remove its result too, or
    // the later ones would belong to the wrong section.
    std::vector<P_M_Sect> results(2);
    sections[0].name = "R12", sections[0].width = 12, sections[0].height = 12, sections[0].barSize = 0;
    sections[1].name = "D16", sections[1].shape = kRcCircle, sections[1].width = 16, sections[1].barSize = 0;
    {
        CRcSectionsDlg dlg(nullptr);
        dlg.m_pUnit = &unit;
        dlg.m_pBarDatabase = &bars;
        dlg.m_pSections = &sections;
        dlg.m_pPMSections = &results;
        // Opens on D16, the round one, so its width of 16 is in the fields before any item is
        // clicked.
        dlg.m_nSelected = 1;
        EXPECT_EQ(RunModal(dlg,
                           [&] {
                               EXPECT_EQ(dlg.FieldText(3221), "16");
                               EXPECT_FALSE(dlg.FieldShown(8102)) << "a round section has no height";
                               // Focus and selection are set together: the fields follow the
                               // focus, while the deletion below goes by the selection.
                               dlg.List()->SetItemState(0, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED,
                                                        wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
                               // Lets the pending list events run before the fields are read.
                               kyWxDialogTesting::Settle();
                               EXPECT_EQ(dlg.FieldText(3221), "12");
                               EXPECT_TRUE(dlg.FieldShown(8102));
                               EXPECT_EQ(dlg.FieldText(8116), "#8");
                               Screenshot("rc-sections");
                               // D16 was selected when the dialog opened. Its selection is cleared
                               // here so that only R12 is deleted.
                               dlg.List()->SetItemState(1, 0, wxLIST_STATE_SELECTED);
                               EXPECT_TRUE(dlg.DeleteSelected());
                               EXPECT_EQ(dlg.List()->GetItemCount(), 1);
                               dlg.EndModal(wxID_CANCEL);
                           }),
                  kyIDCANCEL);
        // The deletion acts on the model at once and Cancel does not bring the section back; this
        // flag tells the caller that something changed in spite of the cancel result.
        EXPECT_TRUE(dlg.m_bDeleted);
    } // the window goes with its list's items
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0].name, "D16");
    EXPECT_EQ(results.size(), 1u);
}

TEST(RcToolDialogsWx, TheRebarDatabaseDialogSavesTheDatabaseChosenInItsList)
{
    Answers answers;
    kyTestFolder folder;
    kyUnit unit;
    unit.SetMetric();
    int current = 0;
    CRebarDatabaseDlg dlg(nullptr);
    dlg.m_pUnit = &unit;
    dlg.m_pCurrentDatabase = &current;
    // The bar sizes are held in inches for both databases, even the one named Metric; only the
    // display follows the unit.
    dlg.m_databases = {{"US", {{4, 0.5, 0.2}}}, {"Metric", {{10, 0.445, 0.155}, {15, 0.63, 0.31}}}};
    dlg.m_strPath = (folder.path() / "RcSections.ini").string();
    EXPECT_EQ(RunModal(dlg,
                       [&] {
                           // The 0.5 of the first bar shown in millimetres: 0.5 times 25.4 is
                           // 12.7.
                           EXPECT_EQ(dlg.Grid()->GetCellValue(0, 1), "12.7");
                           dlg.ChooseSelector(1);
                           EXPECT_EQ(dlg.Grid()->GetNumberRows(), 2);
                           Screenshot("rebar-database");
                           dlg.PressOK();
                       }),
              kyIDOK);
    // The choice is written back through the pointer on OK. It started at 0, so 1 shows that the
    // list's selection was taken over.
    EXPECT_EQ(current, 1);
    std::ifstream in(folder.path() / "RcSections.ini");
    std::string first, second;
    // The first line is read only to get past it; the index of the current database is on the
    // second.
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(second, "1 // current database index (0-based)");
    EXPECT_TRUE(answers.texts.empty());
}
