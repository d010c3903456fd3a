// The view's assign dialogs as the user meets them: a click in the deletion list ticks its group, and the
// spring dialog opens laid out for the kind it kept.
#include <gtest/gtest.h>

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>

#include "dialogs/core/forms/kyAssignForms.h"
#include "dialogs/core/forms/kyCopyForms.h"
#include "dialogs/core/forms/kyEditForms.h"
#include "dialogs/wx/CkvsFormDialog.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"

using namespace kyWxDialogTesting;

TEST(AssignDialogsWx, TickingTheMembersHeadingTicksItsGroupButNotTheThermalLoads)
{
    Answers answers;
    kyAssignDeleteForm held;
    held.m_bDelete[20] = 1; // kept from an earlier opening
    CkvsFormDialog dlg(nullptr, held);
    const int result = RunModal(dlg, [&] {
        auto* list = dynamic_cast<wxCheckListBox*>(dlg.Control(kyIDC_DELETE_LIST));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->GetCount(), 21u);
        EXPECT_TRUE(list->IsChecked(20));
        list->Check(5, true); // as the click does, then its event
        wxCommandEvent click(wxEVT_CHECKLISTBOX, list->GetId());
        click.SetEventObject(list);
        click.SetInt(5);
        list->GetEventHandler()->ProcessEvent(click);
        for (unsigned line : {6u, 7u, 9u, 10u})
            EXPECT_TRUE(list->IsChecked(line)) << line;
        EXPECT_FALSE(list->IsChecked(8));
        Screenshot("assign-deletion");
        dlg.PressOK();
    });
    EXPECT_EQ(result, kyIDOK);
    EXPECT_EQ(held.m_bDelete[5], 1);
    EXPECT_EQ(held.m_bDelete[8], 0);
    EXPECT_EQ(held.m_bDelete[20], 1);
    EXPECT_TRUE(answers.texts.empty());
}

TEST(AssignDialogsWx, SpringsOpenForTheKindTheyKept)
{
    Answers answers;
    kyAssignSpringForm held;
    held.m_nSpringKind = kySPRING_KIND_MEMBERS;
    CkvsFormDialog dlg(nullptr, held);
    RunModal(dlg, [&] {
        auto* box = dynamic_cast<wxCheckBox*>(dlg.Control(kyIDC_ASSIGN_SELECTED));
        auto* ok = dynamic_cast<wxButton*>(dlg.Control(kyIDC_OK));
        ASSERT_TRUE(box && ok);
        EXPECT_EQ(box->GetLabel(), "Assign entries to currently selected members");
        EXPECT_EQ(ok->GetLabel(), "Assign");
        EXPECT_FALSE(dlg.Control(kyIDC_K_OX)->IsEnabled());
        dlg.EndModal(wxID_CANCEL);
    });
}

// Narrow dialogs with long titles: the window is wide enough for the whole title in the window manager's bar.
TEST(AssignDialogsWx, NarrowDialogsAreWideEnoughForTheirTitles)
{
    kyCopyForm duplicate;
    kyAutoRenumberNodeForm renumber;
    for (kyFormModel* form : {static_cast<kyFormModel*>(&duplicate), static_cast<kyFormModel*>(&renumber)}) {
        CkvsFormDialog dlg(nullptr, *form);
        dlg.Build();
        SCOPED_TRACE(dlg.GetTitle().utf8_string());
        EXPECT_GE(dlg.GetSize().x, dlg.TitleWidth());
    }
}
