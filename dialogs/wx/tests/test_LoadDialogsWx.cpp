// The load case, combination and code-combination dialogs, the constraint tables and the load and boundary
// entry dialogs on a display, each driven inside its own modal loop. OSTREL_SCREENSHOTS=<folder> also takes
// a picture of each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>

#include <wx/app.h>
#include <wx/checkbox.h>
#include <wx/checklst.h>
#include <wx/choice.h>
#include <wx/grid.h>
#include <wx/listctrl.h>
#include <wx/radiobox.h>
#include <wx/textctrl.h>
#include <wx/timer.h>
#include <wx/uiaction.h>

#include "dialogs/wx/CConstraintTableDialogs.h"
#include "dialogs/wx/CEntryDialogs.h"
#include "dialogs/wx/CLoadDialogs.h"
#include "dialogs/wx/tests/kyWxDialogTesting.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kyUnit.h"

namespace {

using kyWxDialogTesting::Answers;
using kyWxDialogTesting::Click;
using kyWxDialogTesting::RunModal;
using kyWxDialogTesting::Screenshot;
using kyWxDialogTesting::Settle;

// A radio choice as the user makes it: the selection, then the event.
void Choose(wxWindow* window, int item)
{
    auto* radio = dynamic_cast<wxRadioBox*>(window);
    ASSERT_NE(radio, nullptr);
    // SetSelection on a radio box sends no event, so anything the dialog does on a choice, such as
    // enabling fields or changing a unit label, would not happen without the event that follows.
    radio->SetSelection(item);
    wxCommandEvent chosen(wxEVT_RADIOBOX, radio->GetId());
    chosen.SetEventObject(radio);
    chosen.SetInt(item);
    radio->GetEventHandler()->ProcessEvent(chosen);
}

void Tick(wxWindow* window, bool ticked)
{
    auto* box = dynamic_cast<wxCheckBox*>(window);
    ASSERT_NE(box, nullptr);
    // SetValue is silent too. The event carries 1 or 0 to match the box, so a handler gets the
    // same answer from the event as from the control.
    box->SetValue(ticked);
    wxCommandEvent clicked(wxEVT_CHECKBOX, box->GetId());
    clicked.SetEventObject(box);
    clicked.SetInt(ticked ? 1 : 0);
    box->GetEventHandler()->ProcessEvent(clicked);
}

wxTextCtrl* Edit(wxWindow* window)
{
    // Gives null for a control that is not a text field. The callers use the result at once, so
    // pass only ids of text fields.
    return dynamic_cast<wxTextCtrl*>(window);
}

// Four cases in a fixed order, on which the tests rely by position: Dead 0, Live 1, Roof 2, Wind
// 3.
std::vector<kyLoadCase> TypedCases()
{
    std::vector<kyLoadCase> cases;
    const std::pair<const char*, const char*> named[] = {
        {"Dead", "D"}, {"Live", "Live-L"}, {"Roof", "Lr"}, {"Wind", "W"}};
    for (const auto& [label, type] : named) {
        // The size is taken before the case is added, so the numbers run from 1 to 4 while the
        // positions run from 0 to 3.
        kyLoadCase c(static_cast<int>(cases.size()) + 1);
        c.label = label, c.type = type;
        cases.push_back(c);
    }
    return cases;
}

} // namespace

TEST(LoadDialogsWx, CaseTableShowsTypesAndKeepsRowOne)
{
    std::vector<kyLoadCase> cases = TypedCases();
    // This type has no entry of its own in the table, which shows it as "Other". OK then writes
    // "Other" back into the case, although only the label of that row was edited.
    cases[3].type = "TEMP";
    CLoadCaseDlg dlg;
    dlg.m_pLoadCases = &cases;
    const int result = RunModal(dlg, [&] {
        Screenshot("load-cases");
        EXPECT_EQ(dlg.Grid()->GetCellValue(1, 2), "Live-L");
        EXPECT_EQ(dlg.Grid()->GetCellValue(3, 2), "Other");
        // Column 1 holds the label and column 2 the type. The label of the first row is locked,
        // while row 3 takes the new label below.
        EXPECT_TRUE(dlg.Grid()->IsReadOnly(0, 1));
        dlg.Grid()->SetCellValue(3, 1, "Gust");
        dlg.PressOK();
    });
    EXPECT_EQ(result, kyIDOK);
    EXPECT_EQ(cases[3].label, "Gust");
    EXPECT_EQ(cases[3].type, "Other");
}

// The list dialog opens its two sub-dialogs through callbacks. Here each callback runs a real
// dialog in a nested modal loop and passes its result back, so one test covers the list, the
// editor and the picker.
TEST(LoadDialogsWx, CombinationListAddsCopiesGeneratesAndCancelRestores)
{
    Answers answers;
    const std::vector<kyLoadCase> cases = TypedCases();
    std::vector<kyLoadComb> combs;
    CLoadComboDlg dlg;
    dlg.m_pLoadCases = &cases;
    dlg.m_pLoadCombs = &combs;
    std::string proposed;
    // Called from within OnAdd. The editor's state is copied into the dialog before it is shown,
    // and copied back only on OK, so a cancelled edit would leave the caller's editor unchanged.
    dlg.m_RunEditor = [&](kyLoadComboEditor& editor) {
        CLoadComboItemDlg item(&dlg);
        // The cast picks the editor base of the dialog, so the assignment replaces the combination
        // data and leaves the window part alone.
        static_cast<kyLoadComboEditor&>(item) = editor;
        const int r = RunModal(item, [&] {
            Screenshot("load-combination");
            proposed = Edit(item.Port().Control(kyIDC_COMB_LABEL))->GetValue().utf8_string();
            // There is one row for each load case, and the rows used below depend on it.
            ASSERT_EQ(item.Grid()->GetNumberRows(), 4);
            // Column 1 holds the factors. Rows 0 and 2 are filled while 1 and 3 are left as they
            // were, so the finished combination has two items, Dead and Roof.
            item.Grid()->SetCellValue(0, 1, "1.4");
            item.Grid()->SetCellValue(2, 1, "abc");
            EXPECT_FALSE(item.PressOK());
            // back() on an empty list is undefined, so the test has to leave here if no message
            // came.
            ASSERT_FALSE(answers.texts.empty());
            // The message counts rows from 1, so grid row 2 is reported as row 3.
            EXPECT_EQ(answers.texts.back(), "Invalid load factor [abc] for load case Roof (row 3).");
            item.Grid()->SetCellValue(2, 1, "0.5");
            EXPECT_TRUE(item.PressOK());
        });
        if (r == kyIDOK)
            editor = static_cast<kyLoadComboEditor&>(item);
        return r;
    };
    std::vector<std::string> lines;
    dlg.m_RunPicker = [&](kyStdComboPicker& picker) {
        CStdLoadCombinationDlg pick(&dlg);
        const int r = RunModal(pick, [&] {
            Screenshot("standard-combinations");
            EXPECT_EQ(pick.List()->GetCount(), 36u);
            // The part before the colon becomes the label of the generated combination, as the
            // last line of the list shows later.
            EXPECT_EQ(pick.List()->GetString(13).utf8_string(), "IBC-2015_Eq16-3g:  1.2D + 1.6Lr - 0.5W");
            // Changing the code refills the list, from 36 lines to 24. The test goes back to code
            // 0 before ticking, because position 13 means the combination checked above only in
            // the first list.
            pick.OnSelchangeComboCode(1);
            EXPECT_EQ(pick.List()->GetCount(), 24u);
            pick.OnSelchangeComboCode(0);
            pick.List()->Check(13);
            EXPECT_TRUE(pick.PressOK());
        });
        if (r == kyIDOK)
            picker = static_cast<kyStdComboPicker&>(pick);
        return r;
    };
    const int result = RunModal(dlg, [&] {
        Screenshot("load-combinations");
        // The caller's list was empty, so the dialog itself has put in the "Default" combination
        // shown here.
        ASSERT_EQ(dlg.List()->GetItemCount(), 1);
        EXPECT_EQ(dlg.List()->GetItemText(0, 0), "Default");
        EXPECT_EQ(dlg.List()->GetItemText(0, 1), "No");
        dlg.OnAdd();
        EXPECT_EQ(proposed, "Combination_1");
        // Additions go straight into the caller's list while the dialog is still open: "Default"
        // and the new one make two. This is why Cancel has to restore the list rather than just
        // drop its own data.
        ASSERT_EQ(combs.size(), 2u);
        ASSERT_EQ(combs[1].items.size(), 2u);
        EXPECT_EQ(combs[1].items[1].caseLabel, "Roof");
        // Copy works on the current line, and after an addition that is the new combination.
        dlg.OnCopy();
        EXPECT_EQ(dlg.List()->GetItemText(2, 0), "Combination_1_Copy");
        // Moves focus and selection back from the copy to the original. Copying it again would
        // give "Combination_1_Copy" a second time, so the dialog refuses and adds no line.
        dlg.List()->SetItemState(1, wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED,
                                 wxLIST_STATE_FOCUSED | wxLIST_STATE_SELECTED);
        dlg.OnCopy();
        EXPECT_EQ(answers.texts.back(), "Load combination label already used.");
        // Running this twice must add the four unit combinations only once: 3 lines before and 4
        // new ones make 7, not 11.
        dlg.OnUnitCases();
        dlg.OnUnitCases();
        EXPECT_EQ(dlg.List()->GetItemCount(), 3 + 4);
        dlg.OnGenerateStandard();
        // The one ticked standard combination follows the 7 lines, so it stands at position 7.
        ASSERT_EQ(dlg.List()->GetItemCount(), 8);
        EXPECT_EQ(dlg.List()->GetItemText(7, 0), "IBC-2015_Eq16-3g");
        Click(dlg.FindWindow(wxID_CANCEL));
    });
    EXPECT_EQ(result, kyIDCANCEL);
    // Cancel leaves nothing of what was done, not even the default combination.
    EXPECT_TRUE(combs.empty());
}

TEST(LoadDialogsWx, ConstraintTableIgnoresTheDeleteKey)
{
    // The table gets its nodes and constraints by pointer, so both lists must outlive the dialog.
    std::vector<kyNd> nodes = {node(4, 0, 0, 0), node(9, 1, 0, 0)};
    kyMultiDofConstraint c(1);
    c.node1 = 4, c.dof1 = 3, c.node2 = 9, c.dof2 = 5;
    std::vector<kyMultiDofConstraint> constraints = {c};
    CMultiDofConstraintDataDlg dlg;
    dlg.m_pNodes = &nodes;
    dlg.m_pConstraints = &constraints;
    const int result = RunModal(dlg, [&] {
        Screenshot("multi-dof-constraints");
        // A simulated key goes to the window that has the focus, so the grid must have it, and the
        // cursor must be on the cell that is checked afterwards.
        dlg.Grid()->SetFocus();
        dlg.Grid()->SetGridCursor(0, 0);
        wxUIActionSimulator().Char(WXK_DELETE);
        // The key travels through the platform's input queue and need not have arrived when Char
        // returns. Read too early, an unchanged cell would prove nothing.
        Settle();
        EXPECT_EQ(dlg.Grid()->GetCellValue(0, 0), "4");
        // A key press can also open a cell's editor, which would leave the value in place for now,
        // so the value alone is not enough.
        EXPECT_FALSE(dlg.Grid()->IsCellEditControlEnabled());
        dlg.PressOK();
    });
    EXPECT_EQ(result, kyIDOK);
    ASSERT_EQ(constraints.size(), 1u);
    EXPECT_EQ(constraints[0].dof1, 3);
}

TEST(LoadDialogsWx, DiaphragmAndDriftTablesOpen)
{
    std::vector<kyNd> nodes = {node(4, 0, 0, 0), node(9, 1, 0, 0)};
    // A nodeTag of 1 makes this node a drift node: the drift table below lists node 9 and not node
    // 4.
    nodes[1].nodeTag = 1;
    kyDiaphragm d(-1);
    // All four corners name the same existing node. Type 3 is the one that the table shows as "XY
    // Plane".
    d.type = 3, d.node1 = d.node2 = d.node3 = d.node4 = 4;
    std::vector<kyDiaphragm> diaphragms = {d};
    CDiaphragmDataDlg table;
    table.m_pNodes = &nodes;
    table.m_pDiaphragms = &diaphragms;
    EXPECT_EQ(RunModal(table,
                       [&] {
                           Screenshot("diaphragms");
                           EXPECT_EQ(table.Grid()->GetCellValue(0, 0), "XY Plane");
                           table.PressOK();
                       }),
              kyIDOK);
    CDriftNodeDataDlg drift;
    drift.m_pNodes = &nodes;
    EXPECT_EQ(RunModal(drift,
                       [&] {
                           Screenshot("drift-nodes");
                           EXPECT_EQ(drift.Grid()->GetCellValue(0, 0), "9");
                           // Replacing the 9 with 4 moves the mark: on OK node 4 gets the tag 1
                           // and node 9 goes back to 0, so nodes no longer in the table lose it.
                           drift.Grid()->SetCellValue(0, 0, "4");
                           drift.PressOK();
                       }),
              kyIDOK);
    EXPECT_EQ(nodes[0].nodeTag, 1);
    EXPECT_EQ(nodes[1].nodeTag, 0);
}

TEST(LoadDialogsWx, LoadEntryDialogs)
{
    Answers answers;
    // One unit object serves all the dialogs here by pointer, and it is declared first so that it
    // outlives them.
    kyUnit unit;
    const std::vector<kyLoadCase> cases = TypedCases();

    CNodalLoadDlg nodal;
    nodal.m_pUnit = &unit, nodal.m_pLoadCases = &cases, nodal.m_nLoadCase = 1;
    EXPECT_EQ(RunModal(nodal,
                       [&] {
                           Screenshot("nodal-load");
                           // Kept as a copy, since the label is about to change: direction 4 is a
                           // moment, and the unit shown must follow it. The change comes from the
                           // radio event, so setting the selection alone would not do.
                           const wxString force = nodal.Control(kyIDC_LOAD_UNIT)->GetLabel();
                           Choose(nodal.Control(kyIDC_DIRECTION), 4);
                           EXPECT_EQ(nodal.Control(kyIDC_LOAD_UNIT)->GetLabel().utf8_string(),
                                     UnitLabel(&unit, UC_MOMENT));
                           EXPECT_NE(force, nodal.Control(kyIDC_LOAD_UNIT)->GetLabel());
                           nodal.WriteControls({{kyIDC_LOAD_VALUE, "5"}});
                           EXPECT_TRUE(nodal.PressOK());
                       }),
              kyIDOK);
    EXPECT_EQ(nodal.m_nDirection, 4);
    EXPECT_EQ(nodal.m_nLoadCase, 1);

    CPtLoadDlg point;
    point.m_pUnit = &unit, point.m_pLoadCases = &cases;
    EXPECT_EQ(RunModal(point,
                       [&] {
                           Screenshot("point-load");
                           // Distances are fractions of the length, so 1.2 is refused for being
                           // above 1.
                           point.WriteControls({{kyIDC_LOAD_VALUE, "5"}, {kyIDC_POINT_DISTANCE, "1.2"}});
                           EXPECT_FALSE(point.PressOK());
                           EXPECT_EQ(answers.texts.back(), "Distance must be between 0 and 1.");
                           point.WriteControls({{kyIDC_POINT_DISTANCE, "3@0.25"}});
                           EXPECT_TRUE(point.PressOK());
                       }),
              kyIDOK);
    EXPECT_EQ(point.m_vPositions, (std::vector<double>{0.25, 0.5, 0.75}));

    CLnLoadDlg line;
    line.m_pUnit = &unit, line.m_pLoadCases = &cases;
    EXPECT_EQ(RunModal(line,
                       [&] {
                           Screenshot("line-load");
                           // The text event of the start value copies it to the end value, so an
                           // even load needs to be typed once. The end value handed back by OK is
                           // this copy.
                           Edit(line.Control(kyIDC_LINE_START_VALUE))->SetValue("-2.5");
                           EXPECT_EQ(Edit(line.Control(kyIDC_LINE_END_VALUE))->GetValue(), "-2.5");
                           // Equal distances are refused as well, since the end must lie beyond
                           // the start. The end alone is then moved to 0.75.
                           line.WriteControls({{kyIDC_LINE_START_DISTANCE, "0.5"}, {kyIDC_LINE_END_DISTANCE, "0.5"}});
                           EXPECT_FALSE(line.PressOK());
                           EXPECT_EQ(answers.texts.back(), "End distance must be greater than start distance.");
                           line.WriteControls({{kyIDC_LINE_END_DISTANCE, "0.75"}});
                           EXPECT_TRUE(line.PressOK());
                       }),
              kyIDOK);
    EXPECT_EQ(line.m_dEndValue, -2.5);

    // The first pass fills in the form and closes it with OK; the second builds a new dialog on
    // the same form and must find those values.
    for (int pass = 0; pass < 2; ++pass) {
        // The document's form: the second opening shows what the first left.
        static kyAreaLoadForm held;
        // The form is static but unit and cases belong to this run of the test, so the pointers
        // are set again before each dialog is built. Left over from an earlier run in the same
        // process, they would point at dead objects.
        held.m_pUnit = &unit, held.m_pLoadCases = &cases;
        CAreaLoadDlg area(nullptr, held);
        EXPECT_EQ(RunModal(area,
                           [&] {
                               auto* direction = dynamic_cast<wxRadioBox*>(area.Control(kyIDC_DIRECTION));
                               ASSERT_NE(direction, nullptr);
                               if (pass == 0) {
                                   Screenshot("area-load");
                                   EXPECT_FALSE(direction->IsItemEnabled(0));
                                   // System 1 has to come first, because direction 1, written
                                   // next, cannot be chosen under system 0.
                                   Choose(area.Control(kyIDC_SYSTEM), 1);
                                   EXPECT_TRUE(direction->IsItemEnabled(0));
                                   area.WriteControls({{kyIDC_AREA_DISTRIBUTION, "5"},
                                                       {kyIDC_LOAD_VALUE, "-0.05"},
                                                       {kyIDC_DIRECTION, "1"}});
                               } else {
                                   const kyFormTexts shown = area.ReadControls();
                                   EXPECT_EQ(shown.at(kyIDC_AREA_DISTRIBUTION), "5");
                                   EXPECT_EQ(shown.at(kyIDC_LOAD_VALUE), "-0.05");
                                   EXPECT_EQ(shown.at(kyIDC_SYSTEM), "1");
                                   EXPECT_EQ(shown.at(kyIDC_DIRECTION), "1");
                                   // Back in system 0 the held direction 1 is no longer allowed,
                                   // so the dialog moves the selection to 2 by itself and disables
                                   // item 1.
                                   Choose(area.Control(kyIDC_SYSTEM), 0);
                                   EXPECT_EQ(direction->GetSelection(), 2);
                                   EXPECT_FALSE(direction->IsItemEnabled(1));
                               }
                               EXPECT_TRUE(area.PressOK());
                           }),
                  kyIDOK);
    }

    CSurfaceLoadDlg surface;
    surface.m_pUnit = &unit, surface.m_pLoadCases = &cases;
    CThermalLoadDlg thermal;
    thermal.m_pUnit = &unit, thermal.m_pLoadCases = &cases;
    CNodalMassDlg mass;
    mass.m_pUnit = &unit;
    // These three are only opened and cancelled, so one loop drives them through their common
    // base. The dialogs are declared outside it because the table holds just their addresses.
    const std::pair<CkvsFormDialog*, const char*> plain[] = {
        {&surface, "surface-load"}, {&thermal, "thermal-load"}, {&mass, "nodal-mass"}};
    for (const auto& [dialog, name] : plain)
        EXPECT_EQ(RunModal(*dialog,
                           [&] {
                               Screenshot(name);
                               Click(dialog->FindWindow(wxID_CANCEL));
                           }),
                  kyIDCANCEL);
}

// Every dialog here has controls that set or lock others. The choices are therefore made with
// their events, and the members are read only after OK.
TEST(LoadDialogsWx, BoundaryEntryDialogs)
{
    Answers answers;
    kyUnit unit;

    CSuptDlg support;
    support.m_pUnit = &unit;
    EXPECT_EQ(RunModal(support,
                       [&] {
                           Screenshot("support");
                           // The preset fills in all six fixity boxes: joined in the order X, Y,
                           // Z, OX, OY, OZ they read "011000", so only Y and Z are held. The boxes
                           // and the X stiffness are locked while the preset is in force.
                           Choose(support.Control(kyIDC_FIXITIES), 2); // Roller
                           const kyFormTexts t = support.ReadControls();
                           EXPECT_EQ(t.at(kyIDC_FIX_X) + t.at(kyIDC_FIX_Y) + t.at(kyIDC_FIX_Z) + t.at(kyIDC_FIX_OX) +
                                         t.at(kyIDC_FIX_OY) + t.at(kyIDC_FIX_OZ),
                                     "011000");
                           EXPECT_FALSE(support.Control(kyIDC_FIX_Y)->IsEnabled());
                           EXPECT_FALSE(support.Control(kyIDC_K_X)->IsEnabled());
                           // Choice 3 opens the stiffness field for input but does not clear the
                           // ticks of the roller, so Y and Z are still set after OK.
                           Choose(support.Control(kyIDC_FIXITIES), 3);
                           EXPECT_TRUE(support.Control(kyIDC_K_X)->IsEnabled());
                           EXPECT_TRUE(support.PressOK());
                       }),
              kyIDOK);
    // The flags are 0 or 1, so a sum of 2 means that both are set, and the sum of 0 on the next
    // line means that none of those four is.
    EXPECT_EQ(support.m_bY + support.m_bZ, 2);
    EXPECT_EQ(support.m_bX + support.m_bOX + support.m_bOY + support.m_bOZ, 0);

    CSpringDlg spring;
    spring.m_pUnit = &unit;
    EXPECT_EQ(RunModal(spring,
                       [&] {
                           Screenshot("springs");
                           // Kind 1 turns the dialog to members: the OK button gets another
                           // caption and the stiffness about Z is locked.
                           Choose(spring.Control(kyIDC_SPRING_KIND), 1);
                           EXPECT_EQ(spring.Control(kyIDC_OK)->GetLabel(), "Apply to Selected Members");
                           EXPECT_FALSE(spring.Control(kyIDC_K_OZ)->IsEnabled());
                           auto* x = dynamic_cast<wxChoice*>(spring.Control(kyIDC_TYPE_X));
                           ASSERT_NE(x, nullptr);
                           // The selection alone is silent, so the choice event is sent by hand.
                           // Its handler carries type 2 from X over to the other directions, seen
                           // here in the Z list and after OK in m_nTypeY.
                           x->SetSelection(2);
                           wxCommandEvent chosen(wxEVT_CHOICE, x->GetId());
                           chosen.SetEventObject(x);
                           chosen.SetInt(2);
                           x->GetEventHandler()->ProcessEvent(chosen);
                           EXPECT_EQ(dynamic_cast<wxChoice*>(spring.Control(kyIDC_TYPE_Z))->GetSelection(), 2);
                           EXPECT_TRUE(spring.PressOK());
                       }),
              kyIDOK);
    EXPECT_EQ(spring.m_nSpringKind, 1);
    EXPECT_EQ(spring.m_nTypeY, 2);

    CCoupledSpringDlg coupled;
    coupled.m_pUnit = &unit;
    EXPECT_EQ(RunModal(coupled,
                       [&] {
                           Screenshot("coupled-springs");
                           // All the fields are still zero, and a coupled spring without a single
                           // stiffness is refused.
                           EXPECT_FALSE(coupled.PressOK());
                           EXPECT_EQ(answers.texts.back(), "You must enter at least one non-zero field.");
                           coupled.Edit(0, 1)->SetValue("5"); // Kx_Ky
                           EXPECT_EQ(coupled.Edit(1, 0)->GetValue(), "5");
                           // The copying goes one way. Typing 5 at row 0, column 1 also fills row
                           // 1, column 0, but typing 7 in the latter leaves the former at 5, and
                           // that 5 is the value stored in m_dK[1].
                           coupled.Edit(1, 0)->SetValue("7");
                           EXPECT_EQ(coupled.Edit(0, 1)->GetValue(), "5");
                           EXPECT_TRUE(coupled.PressOK());
                       }),
              kyIDOK);
    EXPECT_EQ(coupled.m_dK[1], 5.0);

    CMomentReleasesDlg releases;
    EXPECT_EQ(RunModal(releases,
                       [&] {
                           Screenshot("moment-releases");
                           // Torsion may be released at one end only, so a tick at either end
                           // locks the other box and clearing it unlocks that box again. The start
                           // is left ticked here, and the two members add up to 1 after OK.
                           Tick(releases.Control(kyIDC_TORSION_END), true);
                           EXPECT_FALSE(releases.Control(kyIDC_TORSION_START)->IsEnabled());
                           Tick(releases.Control(kyIDC_TORSION_END), false);
                           EXPECT_TRUE(releases.Control(kyIDC_TORSION_START)->IsEnabled());
                           Tick(releases.Control(kyIDC_TORSION_START), true);
                           EXPECT_FALSE(releases.Control(kyIDC_TORSION_END)->IsEnabled());
                           EXPECT_TRUE(releases.PressOK());
                       }),
              kyIDOK);
    EXPECT_EQ(releases.m_bTorsionStart + releases.m_bTorsionEnd, 1);

    CDiaphragmDlg diaphragm;
    // The plane number is not a position in the list: with 2 set before opening, the list stands
    // on item 0.
    diaphragm.m_nPlane = 2;
    EXPECT_EQ(RunModal(diaphragm,
                       [&] {
                           Screenshot("diaphragm");
                           EXPECT_EQ(dynamic_cast<wxChoice*>(diaphragm.Control(kyIDC_DIAPHRAGM_PLANE))->GetSelection(),
                                     0);
                           // The generic kind has no plane to choose, so the list is locked, and
                           // OK hands the kind back as m_bGeneric.
                           Choose(diaphragm.Control(kyIDC_DIAPHRAGM_KIND), 1);
                           EXPECT_FALSE(diaphragm.Control(kyIDC_DIAPHRAGM_PLANE)->IsEnabled());
                           EXPECT_TRUE(diaphragm.PressOK());
                       }),
              kyIDOK);
    EXPECT_EQ(diaphragm.m_bGeneric, 1);
}
