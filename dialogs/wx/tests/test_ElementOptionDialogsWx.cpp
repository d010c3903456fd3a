// The element option dialogs on a display: their captions and OK buttons, the values handed back on OK and
// the range checks that keep them open. OSTREL_SCREENSHOTS=<folder> also takes a picture of each.
#include <gtest/gtest.h>

#include <wx/choice.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>

#include "dialogs/wx/CElementOptionDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"

namespace {

using kyWxDialogTesting::Answers;
using kyWxDialogTesting::RunModal;
using kyWxDialogTesting::Screenshot;

// SetValue replaces the whole text and, unlike ChangeValue, sends wxEVT_TEXT, so a dialog that
// listens to the field sees it as typing. The window has to be a text field: with a null or any
// other control the ASSERT leaves this helper only, and the calling test carries on with the text
// unchanged.
void Type(wxWindow* window, const char* text)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(window);
    ASSERT_NE(edit, nullptr);
    edit->SetValue(text);
}

} // namespace

// One modal run covers both outcomes of OK: 361 is refused with one message and the dialog stays
// open, then 90 is accepted and ends the run with kyIDOK.
TEST(ElementOptionDialogsWx, LocalAngleRefusesAnAngleOutsideAFullTurn)
{
    Answers answers;
    CLocalAngleDlg dialog;
    // Set before the run, so that the opened dialog has to show it: the shells box reads "0" below
    // and the member is still 0 after OK. m_bMembers is left alone and comes back as 1.
    dialog.m_bShells = 0;
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           Screenshot("local-angle");
                           EXPECT_EQ(dialog.GetTitle(), "Element Local Angle");
                           EXPECT_EQ(dialog.ReadControls().at(kyIDC_APPLY_SHELLS), "0");
                           Type(dialog.Control(kyIDC_LOCAL_ANGLE), "361");
                           EXPECT_FALSE(dialog.PressOK());
                           EXPECT_EQ(answers.texts.size(), 1u) << "the range message";
                           Type(dialog.Control(kyIDC_LOCAL_ANGLE), "90");
                           EXPECT_TRUE(dialog.PressOK());
                       }),
              kyIDOK);
    // 90 has an exact binary form, so comparing the doubles for equality is sound here.
    EXPECT_EQ(dialog.m_dAngle, 90.0);
    EXPECT_EQ(dialog.m_bMembers, 1);
    EXPECT_EQ(dialog.m_bShells, 0);
}

// Each dialog is a local object with its own modal run, so no choice made in one carries over to
// the next.
TEST(ElementOptionDialogsWx, ListsRadiosAndTheSourceShell)
{
    Answers answers;
    CElementActivationDlg activation;
    EXPECT_EQ(RunModal(activation,
                       [&] {
                           Screenshot("element-activation");
                           auto* list = dynamic_cast<wxChoice*>(activation.Control(kyIDC_ACTIVATION));
                           ASSERT_NE(list, nullptr);
                           EXPECT_EQ(list->GetString(1), "Inactive");
                           // SetSelection sends no event on a wxChoice, so the 1 can reach
                           // m_nActivation only because the selection is read from the control
                           // when OK is handled.
                           list->SetSelection(1);
                           EXPECT_TRUE(activation.PressOK());
                       }),
              kyIDOK);
    EXPECT_EQ(activation.m_nActivation, 1);

    CElementSelfWeightDlg weight;
    EXPECT_EQ(RunModal(weight,
                       [&] {
                           Screenshot("self-weight-exclusion");
                           EXPECT_EQ(weight.ReadControls().at(kyIDC_APPLY_BRICKS), "1");
                           EXPECT_TRUE(weight.PressOK());
                       }),
              kyIDOK);
    // No control was touched, so this is the value the dialog starts with, handed back unchanged
    // by OK.
    EXPECT_EQ(weight.m_nSelfWeight, 0);

    CTensionCompressionOnlyDlg nonlinearity;
    EXPECT_EQ(RunModal(nonlinearity,
                       [&] {
                           Screenshot("tension-compression-only");
                           // This dialog puts its own caption on the OK button, while the button
                           // keeps the id kyIDC_OK.
                           EXPECT_EQ(nonlinearity.Control(kyIDC_OK)->GetLabel(), "Apply");
                           auto* radio = dynamic_cast<wxRadioBox*>(nonlinearity.Control(kyIDC_NONLINEARITY));
                           ASSERT_NE(radio, nullptr);
                           radio->SetSelection(1);
                           EXPECT_TRUE(nonlinearity.PressOK());
                       }),
              kyIDOK);
    EXPECT_EQ(nonlinearity.m_nNonlinearity, 1);

    CMatchLocalZAxesForShells match;
    EXPECT_EQ(RunModal(match,
                       [&] {
                           Screenshot("match-local-z");
                           EXPECT_EQ(match.GetTitle(), "Match Local z-Axes For Selected Shells");
                           // The field has not been filled in yet, and OK must not hand back a
                           // missing shell. The dialog stays open, so the same run can type 12 and
                           // press again.
                           EXPECT_FALSE(match.PressOK()) << "no source shell yet";
                           Type(match.Control(kyIDC_SOURCE_SHELL), "12");
                           EXPECT_TRUE(match.PressOK());
                       }),
              kyIDOK);
    EXPECT_EQ(match.m_nSourceShell, 12u);

    CMatchLocalXAxesForShells matchX;
    EXPECT_EQ(RunModal(matchX,
                       [&] {
                           EXPECT_EQ(matchX.GetTitle(), "Match Local x-Axes For Selected Shells");
                           // EndModal ends the run without going through PressOK, so the rule that
                           // a source shell is needed does not apply and m_nSourceShell is still 0
                           // afterwards.
                           matchX.EndModal(kyIDCANCEL);
                       }),
              kyIDCANCEL);
    EXPECT_EQ(matchX.m_nSourceShell, 0u);
}
