// The delete list and the case-load dialogs on a display: a ticked head ticks its group through the list's
// own event, OK hands back the ticks, and the fluid and case-copy dialogs stay open on what they refuse.
#include <gtest/gtest.h>

#include <wx/checklst.h>
#include <wx/textctrl.h>

#include "dialogs/wx/CGeometryEditDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"

namespace {

using kyWxDialogTesting::Answers;
using kyWxDialogTesting::RunModal;

// The user clicks the box of a line.
void Tick(wxCheckListBox* list, unsigned line, bool tick)
{
    // Check changes the box but sends no event, so the group logic would not run by itself. The
    // event is therefore built by hand, with the line number as its int, and ProcessEvent handles
    // it before returning.
    list->Check(line, tick);
    wxCommandEvent event(wxEVT_CHECKLISTBOX, list->GetId());
    event.SetInt(static_cast<int>(line));
    event.SetEventObject(list);
    list->GetEventHandler()->ProcessEvent(event);
}

} // namespace

TEST(GeometryEditDialogsWx, DeleteListGroupsFollowTheClickedLines)
{
    CDeleteDlg dlg;
    const int result = RunModal(dlg, [&] {
        EXPECT_EQ(dlg.GetTitle(), "Delete Selected Items");
        wxCheckListBox* list = dlg.List();
        ASSERT_EQ(list->GetCount(), 21u);
        Tick(list, 5, true);
        for (unsigned i = 6; i <= 10; ++i)
            EXPECT_TRUE(list->IsChecked(i)) << i;
        EXPECT_FALSE(list->IsChecked(11));
        // Clearing one member takes the tick off the head but leaves the other members alone, so 6
        // to 9 stay ticked.
        Tick(list, 10, false);
        EXPECT_FALSE(list->IsChecked(5));
        EXPECT_TRUE(list->IsChecked(9));
        Tick(list, 19, true);
        dlg.PressOK();
    });
    EXPECT_EQ(result, kyIDOK);
    std::array<int, 21> expected{};
    for (int i : {6, 7, 8, 9, 19})
        expected[static_cast<std::size_t>(i)] = 1;
    EXPECT_EQ(dlg.m_bDelete, expected);
}

TEST(GeometryEditDialogsWx, CaseLoadDialogsStayOpenOnWhatTheyRefuse)
{
    Answers answers;
    // The dialogs hold only a pointer to this list, so it has to outlive both of them.
    const std::vector<kyLoadCase> cases = {kyLoadCase(1), kyLoadCase(2)};
    CCopyCaseLoadDlg copy;
    copy.m_pLoadCases = &cases;
    EXPECT_EQ(RunModal(copy,
                       [&] {
                           EXPECT_FALSE(copy.PressOK()); // both lists on the first case
                           // The written 1 is a position in the list, counted from 0: it selects
                           // the second case, whose number is 2, and m_nTo comes back as 1.
                           copy.WriteControls({{3214, "1"}});
                           EXPECT_FALSE(copy.PressOK()); // a factor of 0
                           copy.WriteControls({{3408, "0.5"}});
                           EXPECT_TRUE(copy.PressOK());
                       }),
              kyIDOK);
    // Two refusals give two messages in the order of the presses. The source case is checked
    // before the factor, since the factor was already 0 at the first press.
    EXPECT_EQ(answers.texts, (std::vector<std::string>{"Can not copy loads from the same load case.",
                                                       "Multiplication factor can not be 0."}));
    EXPECT_EQ(copy.m_nTo, 1);
    EXPECT_EQ(copy.m_dFactor, 0.5);

    // Without this the two messages of the copy dialog would still be in the list compared below.
    answers.texts.clear();
    CFluidLoadDlg fluid;
    fluid.m_pLoadCases = &cases;
    EXPECT_EQ(RunModal(fluid,
                       [&] {
                           EXPECT_EQ(fluid.GetTitle(), "Fluid Load");
                           // Only a load value is given, so the start and end coordinates are
                           // still equal and OK is refused. Writing 5 to one of them makes them
                           // differ.
                           fluid.WriteControls({{3071, "10"}});
                           EXPECT_FALSE(fluid.PressOK());
                           fluid.WriteControls({{1277, "5"}});
                           EXPECT_TRUE(fluid.PressOK());
                       }),
              kyIDOK);
    EXPECT_EQ(answers.texts,
              (std::vector<std::string>{"Start and end coordinates can not be the same for fluid load."}));
    EXPECT_EQ(fluid.m_dEndValue, 10.0);
    EXPECT_EQ(fluid.m_dEndCoordinate, 5.0);
}
