// The selection dialogs on a display: the named list's buttons and refusals, the property check list, the
// mirror plane relabelling its coordinate, the renumber choice enabling its edits, and Recall with no view.
// OSTREL_SCREENSHOTS=<folder> also takes pictures of them.
#include <gtest/gtest.h>

#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "dialogs/wx/CSelectionDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"

namespace {

using kyWxDialogTesting::Answers;
using kyWxDialogTesting::RunModal;
using kyWxDialogTesting::Screenshot;

// The control a form dialog shows for the field with that label.
wxWindow* ControlOf(CkvsFormDialog& dialog, kyFormModel& form, const std::string& label)
{
    // Takes the first field with that label, so an empty label finds the first unlabelled one. The
    // callers pass the same object twice, once as the window and once as the description of its
    // fields.
    for (const kyFormField& f : form.Describe().fields)
        if (f.label == label)
            return dialog.Control(f.controlId);
    // The callers assert on the result before using it, so a renamed label fails the test and does
    // not crash it.
    return nullptr;
}

// Setting the selection from code sends no event, so the one a user's choice would cause is built
// and sent by hand. Without it the dialog would not update the controls that depend on the choice.
void Choose(wxChoice* choice, int index)
{
    choice->SetSelection(index);
    wxCommandEvent event(wxEVT_CHOICE, choice->GetId());
    event.SetInt(index);
    event.SetEventObject(choice);
    choice->GetEventHandler()->ProcessEvent(event);
}

} // namespace

// Walks one list through its whole life: a second name is added, a duplicate is refused twice, the
// line is renamed and then removed. The dialog works on the caller's vector through its pointer,
// so the final check reads `named` itself.
TEST(SelectionDialogsWx, NamedSelectionsAddRefuseRenameAndRemove)
{
    Answers answers;
    std::vector<kyNd> nodes = {kyNd(1), kyNd(2)};
    // Node 2 is marked as selected, so there is something for Add to record.
    nodes[1].status = 1;
    std::vector<kyNamedSelection> named = {kyNamedSelection("Base")};
    CNamedSelectionDlg dlg;
    dlg.m_pNodes = &nodes;
    dlg.m_pNamedSelections = &named;
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.GetTitle(), "Named Selections");
        ASSERT_EQ(dlg.List()->GetItemCount(), 1);
        EXPECT_EQ(dlg.FocusedLine(), 0);
        dlg.Name()->SetValue("Roof");
        dlg.PressAdd();
        EXPECT_EQ(dlg.List()->GetItemCount(), 2);
        // The added line takes the focus from "Base". The later Modify and Remove depend on this,
        // since they act on the focused line.
        EXPECT_EQ(dlg.FocusedLine(), 1);
        Screenshot("named-selections");
        // Differs from the existing "Base" in case alone and is still refused, so names are
        // compared without regard to case.
        dlg.Name()->SetValue("BASE");
        dlg.PressAdd();
        EXPECT_EQ(dlg.List()->GetItemCount(), 2);
        EXPECT_EQ(dlg.Name()->GetValue(), "BASE") << "the field keeps what was typed";
        dlg.PressModify(); // line 1 ("Roof") may not take another's name
        dlg.Name()->SetValue("Roof2");
        dlg.PressModify();
        EXPECT_EQ(dlg.List()->GetItemText(1), "Roof2");
        dlg.PressRemove(); // the renamed line, still selected
        EXPECT_EQ(dlg.List()->GetItemCount(), 1);
        dlg.EndModal(wxID_OK);
    });
    EXPECT_EQ(result, kyIDOK);
    // Two identical messages: one from adding "BASE", one from trying to rename "Roof" to it.
    EXPECT_EQ(answers.texts, (std::vector<std::string>(2, "Selection Name is already used.")));
    ASSERT_EQ(named.size(), 1u);
    EXPECT_EQ(named[0].label, "Base");
}

// With no views there is nothing to recall, so OK gives a message and the dialog stays modal. It
// then has to be ended explicitly.
TEST(SelectionDialogsWx, RecallWithoutAViewStaysOpen)
{
    Answers answers;
    std::vector<kyNamedView> views;
    CNamedViewDlg dlg;
    dlg.m_pNamedViews = &views;
    const int result = RunModal(dlg, [&] {
        kyWxDialogTesting::Click(dlg.FindWindow(wxID_OK));
        EXPECT_TRUE(dlg.IsModal());
        dlg.EndModal(wxID_CANCEL);
    });
    EXPECT_EQ(result, kyIDCANCEL);
    EXPECT_EQ(answers.texts, (std::vector<std::string>{"Invalid named view to recall"}));
}

// Type 2 makes this the materials list, filled from m_pMaterials.
TEST(SelectionDialogsWx, PropertyListSelectAllReturnsEveryLine)
{
    std::vector<kyMat> materials(2);
    materials[0].number = 1, materials[0].label = "Steel";
    materials[1].number = 2, materials[1].label = "Concrete";
    CSelectByPropertiesDlg dlg;
    dlg.m_nType = 2;
    dlg.m_pMaterials = &materials;
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.GetTitle(), "Select Elements by Materials");
        ASSERT_EQ(dlg.List()->GetCount(), 2u);
        EXPECT_EQ(dlg.List()->GetString(1), "2: Concrete");
        dlg.SelectAll(true);
        Screenshot("select-by-materials");
        dlg.PressOK();
    });
    EXPECT_EQ(result, kyIDOK);
    // These are the numbers of the materials and not the rows of the list, which would be 0 and 1.
    EXPECT_EQ(dlg.m_arrChecked, (std::vector<int>{1, 2}));
}

// Two dialogs in which one control governs others: the mirror plane rewrites the text of a label,
// and the renumber mode decides which edits can be used.
TEST(SelectionDialogsWx, ChoicesRelabelAndEnableTheirFields)
{
    CMirrorDlg mirror;
    // Set to a plane other than the first to show that the dialog ignores it on opening and starts
    // at index 0. The 2 found after OK therefore comes from the choice made in the body.
    mirror.m_nMirrorPlane = 2;
    const int mirrored = RunModal(mirror, [&] {
        auto* plane = dynamic_cast<wxChoice*>(ControlOf(mirror, mirror, "Plane:"));
        ASSERT_NE(plane, nullptr);
        EXPECT_EQ(plane->GetSelection(), 0) << "every opening starts on XY";
        // The label is fetched by its control id because its text is the very thing that changes.
        auto* label = dynamic_cast<wxStaticText*>(mirror.Control(1392));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetLabel(), "Mirror Plane Z = ");
        // XY is set by its Z coordinate and the plane at index 2 by its Y, so the label has to
        // follow the choice.
        Choose(plane, 2);
        EXPECT_EQ(label->GetLabel(), "Mirror Plane Y = ");
        Screenshot("mirror");
        mirror.PressOK();
    });
    EXPECT_EQ(mirrored, kyIDOK);
    EXPECT_EQ(mirror.m_nMirrorPlane, 2);

    CRenumberDlg renumber;
    // Entity 1 stands for members, as the title confirms.
    renumber.m_nEntity = 1;
    RunModal(renumber, [&] {
        EXPECT_EQ(renumber.GetTitle(), "Renumber Members");
        wxWindow* start = ControlOf(renumber, renumber, "Start from:");
        wxWindow* by = ControlOf(renumber, renumber, "By:");
        ASSERT_TRUE(start && by);
        EXPECT_FALSE(start->IsEnabled());
        // The mode box has no label of its own, so the empty text finds it.
        auto* mode = dynamic_cast<wxRadioBox*>(ControlOf(renumber, renumber, ""));
        ASSERT_NE(mode, nullptr);
        mode->SetSelection(1);
        // Selecting a radio button from code is silent too, so the event is sent by hand to make
        // the dialog enable its edits.
        wxCommandEvent event(wxEVT_RADIOBOX, mode->GetId());
        event.SetInt(1);
        event.SetEventObject(mode);
        mode->GetEventHandler()->ProcessEvent(event);
        // Mode 1 uses a starting number but no increment, so one edit opens and the other stays
        // disabled.
        EXPECT_TRUE(start->IsEnabled());
        EXPECT_FALSE(by->IsEnabled());
        renumber.EndModal(wxID_CANCEL);
    });
}
