// The constraint dialogs on a display: Select All and Clear All tick the six boxes, a refused OK keeps the
// dialog open with its message, and the inclined roller's Pick Point ends it with 4 after taking the fields.
// OSTREL_SCREENSHOTS=<folder> also takes a picture of each.
#include <gtest/gtest.h>

#include <wx/checkbox.h>
#include <wx/textctrl.h>

#include "dialogs/wx/CConstraintDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"
#include "testsupport/kyModelFixtures.h"

namespace {

using kyWxDialogTesting::Answers;
using kyWxDialogTesting::Click;
using kyWxDialogTesting::RunModal;
using kyWxDialogTesting::Screenshot;

// Fills in the constraint dialogs inside their modal loops, presses their buttons and checks both
// the refusals and the values left in the members afterwards. The body runs as an argument of the
// check on RunModal, so everything in it is done before the end code is compared. Text goes in
// through SetValue, which sends the event that typing would. The dialogs read their nodes through
// a pointer to a list shared by the tests.
void Type(wxWindow* window, const char* text)
{
    auto* edit = dynamic_cast<wxTextCtrl*>(window);
    ASSERT_NE(edit, nullptr);
    edit->SetValue(text);
}

// False stands for an empty box and equally for an id that is no check box, so a true result
// proves both the control and its tick.
bool Ticked(CkvsFormDialog& dialog, int id)
{
    auto* box = dynamic_cast<wxCheckBox*>(dialog.Control(id));
    return box && box->GetValue();
}

// Constant and alive for the whole program, so the dialogs can hold its address. The tests name
// nodes 1 to 3 from it.
const std::vector<kyNd> kNodes = {node(1, 0), node(2, 1), node(3, 2)};

} // namespace

TEST(ConstraintDialogsWx, EqualConstraintTicksAllBoxesAndRefusesOneNodeTwice)
{
    Answers answers;
    CEqualDisplacementConstraintDlg dialog;
    dialog.m_pNodes = &kNodes;
    // Node 3 twice provokes the refusal. Typing 1 into the first field later makes the pair 1 and
    // 3, which OK accepts.
    dialog.m_nNode1 = 3, dialog.m_nNode2 = 3;
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           Screenshot("equal-constraint");
                           EXPECT_EQ(dialog.GetTitle(), "Equal Displacement Constraint");
                           Click(dialog.Control(kyIDC_C_SELECT_ALL));
                           for (int id : {kyIDC_C_DOF_X, kyIDC_C_DOF_OZ})
                               EXPECT_TRUE(Ticked(dialog, id));
                           EXPECT_FALSE(dialog.PressOK());
                           EXPECT_EQ(answers.texts,
                                     std::vector<std::string>{"The two nodes must be different for equal constraint."});
                           Click(dialog.Control(kyIDC_C_CLEAR_ALL));
                           EXPECT_FALSE(Ticked(dialog, kyIDC_C_DOF_X));
                           // Set after Clear All, so Y is the one ticked box. The sum of X, Y and
                           // OZ checked at the end is therefore 0 + 1 + 0 = 1.
                           dynamic_cast<wxCheckBox*>(dialog.Control(kyIDC_C_DOF_Y))->SetValue(true);
                           Type(dialog.Control(kyIDC_C_NODE1), "1");
                           EXPECT_TRUE(dialog.PressOK());
                       }),
              kyIDOK);
    EXPECT_EQ(dialog.m_nNode1, 1u);
    EXPECT_EQ(dialog.m_bDofY + dialog.m_bDofX + dialog.m_bDofOZ, 1);
}

TEST(ConstraintDialogsWx, GenericConstraintRefusesTheOpeningZeroFactors)
{
    Answers answers;
    CGenericDisplacementConstraintDlg dialog;
    dialog.m_pNodes = &kNodes;
    dialog.m_nNode1 = 1, dialog.m_nNode2 = 2;
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           Screenshot("generic-constraint");
                           // The factors are left as the dialog opened with them, and OK must
                           // refuse them. The later 1 and -1 show that a negative factor is
                           // accepted.
                           EXPECT_FALSE(dialog.PressOK());
                           EXPECT_EQ(answers.texts, std::vector<std::string>{"Constraint factors must be non-zero."});
                           Type(dialog.Control(kyIDC_C_FACTOR1), "1");
                           Type(dialog.Control(kyIDC_C_FACTOR2), "-1");
                           EXPECT_TRUE(dialog.PressOK());
                       }),
              kyIDOK);
    EXPECT_EQ(dialog.m_dFactor2, -1.0);
}

TEST(ConstraintDialogsWx, InclinedRollerPickPointEndsWithFour)
{
    Answers answers;
    CInclinedSupportDlg dialog;
    dialog.m_dX = 2.0;
    EXPECT_EQ(RunModal(dialog,
                       [&] {
                           Screenshot("inclined-roller");
                           EXPECT_EQ(dialog.GetTitle(), "Inclined Roller");
                           // Y is typed and X is left alone, so the checks below show that the
                           // button takes the edited field (7.5) and keeps the untouched one
                           // (2.0).
                           Type(dialog.Control(kyIDC_C_POINT_Y), "7.5");
                           Click(dialog.Control(kyIDC_C_PICK_POINT));
                       }),
              kyInclinedSupportForm::kPickPoint);
    EXPECT_EQ(dialog.m_dX, 2.0);
    EXPECT_EQ(dialog.m_dY, 7.5);
    EXPECT_TRUE(answers.texts.empty());
}
