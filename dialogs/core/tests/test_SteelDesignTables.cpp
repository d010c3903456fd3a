// The steel design criteria and member input tables and the steel design forms, driven through a scripted
// port as the user would: cells typed, buttons pressed, OK.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/core/forms/kySteelDesignForms.h"
#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tables/kyShapeViewers.h"
#include "dialogs/core/tables/kySteelDesignTables.h"
#include "tools/kyUnit.h"

namespace {

// A scripted port with the grid's controls already present. The assign control is registered as
// well, so that a table can set its state and a test can read it back.
struct Opened {
    kyScriptedDialogPort port;
    Opened()
    {
        port.AddGridControls();
        port.itemTexts[kyIDC_STEEL_ASSIGN] = "";
    }
};

kySteelCrit Criteria(int n, const char* label)
{
    kySteelCrit c(n);
    c.label = label;
    return c;
}

// Columns of the criteria grid.
enum { kLabel = 2, kPrefix, kSwayX, kSwayY, kLb, kBraced, kCb, kLux, kLuy, kLuz, kKx, kKy, kKz, kRatio };

// The table holds plain pointers to the unit and the criteria, so these members are declared
// before it and outlive it.
class SteelCriteriaTable : public testing::Test {
protected:
    kyUnit m_Unit;
    std::vector<kySteelCrit> m_Criteria = {Criteria(1, "Default"), Criteria(2, "Beams")};
    kySteelCriteriaTable m_Table;
    Opened m_Opened;

    // Tests also call this directly to reload the grid. It does not reset m_Criteria, so records
    // that a test changed or applied earlier are what the grid shows next.
    void SetUp() override
    {
        // The units have to be set before Open, since the column headers carry them, as in "Lb
        // [ft]".
        m_Unit.SetEnglish();
        m_Table.m_pUnit = &m_Unit;
        m_Table.m_pCriteria = &m_Criteria;
        m_Table.m_nActiveCriteria = 1;
        m_Table.Open(m_Opened.port);
    }
    kyGridModel& grid() { return m_Table.m_Grid; }
};

} // namespace

TEST_F(SteelCriteriaTable, RowsAreCheckedBeforeAnythingChanges)
{
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> cells; // column and text in row 2
        std::string message;                            // empty: accepted
    };
    const std::string cb = "Invalid Cb for steel design 2.";
    const std::string ratio = "Invalid max unity check ratio for steel design 2.";
    const std::string lb = "Invalid Lb for steel design 2.";
    // Accepted cases write to m_Criteria and so carry over into the cases after them. The
    // continuously braced case leaves "Yes" behind, which is why the next one types "No" along
    // with its Lb of 5. The limits tested are Cb of 0 or from 1 to 3, and a ratio above 0 and up
    // to 1.
    const Case cases[] = {
        {"Cb 0", {{kCb, "0"}}, ""},
        {"Cb 1", {{kCb, "1"}}, ""},
        {"Cb 3", {{kCb, "3"}}, ""},
        {"Cb 0.5", {{kCb, "0.5"}}, cb},
        {"Cb 3.5", {{kCb, "3.5"}}, cb},
        {"ratio 1", {{kRatio, "1"}}, ""},
        {"ratio 0", {{kRatio, "0"}}, ratio},
        {"ratio 1.01", {{kRatio, "1.01"}}, ratio},
        {"Lb 5 continuously braced", {{kLb, "5"}, {kBraced, "Yes"}}, lb},
        {"Lb 0 continuously braced", {{kLb, "0"}, {kBraced, "Yes"}}, ""},
        {"Lb 5 not braced", {{kLb, "5"}, {kBraced, "No"}}, ""},
        {"Lb negative", {{kLb, "-1"}}, lb},
        // Once read as 0, which passes every rule.
        {"Lb not a number",
         {{kLb, "abc"}},
         "Invalid input for steel design criteria 2, Lb [ft]: \"abc\" is not a number."},
        {"Cb with text after the number", {{kCb, "1.5x"}}, "Invalid input for steel design criteria 2, Cb: "},
        {"Luy negative", {{kLuy, "-2"}}, "Invalid Luy for steel design 2.\nLuy must be greater than or equal to 0"},
        {"Kz 0", {{kKz, "0"}}, "Invalid Kz factor for steel design 2."},
        {"label with a blank", {{kLabel, "Roof beams"}}, "Steel design criteria label can only contain"},
        {"prefix with a semicolon", {{kPrefix, "W12;W14"}}, "Steel design criteria section prefix can only contain"},
        {"prefix of blanks", {{kPrefix, "  "}}, "Steel design criteria section prefix cannot be empty."},
        {"empty prefix", {{kPrefix, ""}}, "Invalid empty input for steel design criteria 2"},
        {"empty Kx", {{kKx, ""}}, "Invalid empty input for steel design criteria 2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Opens the table again so that text refused in the case before is gone from the grid.
        SetUp();
        // Taken after the reload but before any typing, so it holds the records that a refused OK
        // must leave alone.
        const std::vector<kySteelCrit> before = m_Criteria;
        for (const auto& [col, text] : c.cells)
            grid().SetText(2, col, text);
        const bool ok = m_Table.OK(m_Opened.port);
        if (c.message.empty()) {
            EXPECT_TRUE(ok) << m_Opened.port.LastMessage();
            continue;
        }
        EXPECT_FALSE(ok);
        // Compares only as many characters as the table lists, so a case may give just the start
        // of a longer message.
        EXPECT_EQ(m_Opened.port.LastMessage().substr(0, c.message.size()), c.message);
        // A refusal also moves the active cell to the offending row, which is row 2 in each case.
        EXPECT_EQ(grid().ActiveRow(), 2);
        EXPECT_EQ(m_Criteria[1].label, before[1].label);
        EXPECT_EQ(m_Criteria[1].Lb, before[1].Lb);
        EXPECT_EQ(m_Criteria[1].Cb, before[1].Cb);
    }
}

TEST_F(SteelCriteriaTable, ApplyRenumbersRowsAndKeepsWhatHasNoColumn)
{
    // Numbers from an older file, and factors that no column shows.
    m_Criteria[0].number = 4, m_Criteria[1].number = 9;
    m_Criteria[0].Cm[0] = 0.85, m_Criteria[0].Cm[1] = 0.6;
    m_Criteria[1].Cm[0] = 0.4;
    // The fixture has already opened the table with the old records, so it is opened again to show
    // the changed ones.
    SetUp();
    // The row shows its position and not the stored number, which is 9 for this record.
    EXPECT_EQ(grid().Text(2, 1), "2");
    EXPECT_EQ(grid().Text(0, kLb), "Lb [ft]");
    EXPECT_TRUE(grid().IsLocked(1, kLabel)); // the first criteria keeps its label
    EXPECT_FALSE(grid().IsLocked(2, kLabel));

    grid().SetText(2, kPrefix, "W12, W14");
    grid().SetText(2, kLb, "12.5");
    grid().SetText(2, kSwayX, "Yes");
    // NewRows reads its count from this field, so it must be set before the call.
    m_Table.m_nNewRows = 1;
    ASSERT_TRUE(m_Table.NewRows(m_Opened.port));
    // A new row offers "No" for the lists, though a new record sways.
    EXPECT_EQ(grid().Text(3, kSwayX), "No");
    EXPECT_EQ(grid().Text(3, kBraced), "No");
    // Holds one text for each column from kLabel to kRatio, 14 in all, so column col takes entry
    // col - kLabel. A column added to the enum needs an entry at the same place here.
    const char* row3[] = {"Columns", "HSS", "No", "Yes", "0", "No", "0", "10", "10", "10", "1.2", "1", "1", "0.95"};
    for (int col = kLabel; col <= kRatio; ++col)
        grid().SetText(3, col, row3[col - kLabel]);
    ASSERT_TRUE(m_Table.OK(m_Opened.port)) << m_Opened.port.LastMessage();

    ASSERT_EQ(m_Criteria.size(), 3u);
    // Applying numbers the records by row, so 4 and 9 become 1 and 2 and the new one gets 3.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_Criteria[i].number, i + 1);
    // The blank typed after the comma is dropped when the prefix list is stored.
    EXPECT_EQ(m_Criteria[1].sectionPrefix, "W12,W14");
    EXPECT_EQ(m_Criteria[1].Lb, 12.5);
    EXPECT_EQ(m_Criteria[1].sway[0], 1);
    // Cm has no column, so the rows must be applied on top of the old records. Building new
    // records from the grid alone would lose 0.85, 0.6 and 0.4.
    EXPECT_EQ(m_Criteria[0].Cm[0], 0.85);
    EXPECT_EQ(m_Criteria[0].Cm[1], 0.6);
    EXPECT_EQ(m_Criteria[1].Cm[0], 0.4);
    const kySteelCrit& c = m_Criteria[2];
    EXPECT_EQ(c.label, "Columns");
    EXPECT_EQ(c.sway[0], 0);
    EXPECT_EQ(c.sway[1], 1);
    EXPECT_EQ(c.Lu[2], 10.0);
    EXPECT_EQ(c.K[0], 1.2);
    EXPECT_EQ(c.maxRatio, 0.95);
    EXPECT_EQ(c.Cm[0], 1.0); // a new record's own defaults
    EXPECT_EQ(c.Cm[1], 1.0);
}

TEST_F(SteelCriteriaTable, ClearedLastRowsAreRemovedButAMiddleRowIsRefused)
{
    // The extra record is added after the fixture opened the table, so the reload is needed to
    // give it a row.
    m_Criteria.push_back(Criteria(3, "Braces"));
    SetUp();
    // The prefix and the lists do not count: a row with only them left is gone.
    for (int col : {kLabel, kLb, kCb, kLux, kLuy, kLuz, kKx, kKy, kKz, kRatio})
        grid().SetText(3, col, "");
    ASSERT_TRUE(m_Table.OK(m_Opened.port));
    EXPECT_EQ(m_Criteria.size(), 2u);

    SetUp();
    // One blank cell in a row that is otherwise filled is a missing value, not a removed row, and
    // the message names the row and the column.
    grid().SetText(1, kLb, "");
    EXPECT_FALSE(m_Table.OK(m_Opened.port));
    EXPECT_EQ(m_Opened.port.LastMessage(), "Invalid empty input for steel design criteria 1, Lb [ft]");
    EXPECT_EQ(m_Criteria.size(), 2u);
}

TEST_F(SteelCriteriaTable, TheActiveRowIsHandedBackAndAnAssignmentBeyondTheRecordsIsDropped)
{
    struct Case {
        int activeRow, assign;
        int handedBack;
        bool message;
    };
    // Row 3 is new and left blank, so OK removes it and two records remain. Asking to assign it
    // then gives -1 and a message, as in {3, 1, -1, true}. Without the assignment its number is
    // handed back quietly.
    const Case cases[] = {{2, 1, 2, false}, {2, 0, 2, false}, {3, 1, -1, true}, {3, 0, 3, false}};
    for (const Case& c : cases) {
        // Packs both values into one number for the trace: 31 means active row 3 with assignment
        // on.
        SCOPED_TRACE(c.activeRow * 10 + c.assign);
        SetUp();
        m_Table.m_nNewRows = 1;
        ASSERT_TRUE(m_Table.NewRows(m_Opened.port)); // an empty row 3
        grid().SetActiveCell(c.activeRow, 1);
        m_Table.m_bAssignToSelected = c.assign;
        // Clears what opening and adding the row may have reported, so that only messages from OK
        // are counted.
        m_Opened.port.messages.clear();
        // Dropping the assignment is no reason to refuse: the edits are still applied and OK
        // succeeds.
        EXPECT_TRUE(m_Table.OK(m_Opened.port));
        EXPECT_EQ(m_Table.m_nActiveCriteria, c.handedBack);
        EXPECT_EQ(m_Opened.port.messages.size(), c.message ? 1u : 0u);
    }
}

TEST_F(SteelCriteriaTable, ALockedModelOnlyShowsTheCriteria)
{
    m_Table.m_bModelLocked = 1;
    m_Opened.port.messages.clear();
    // The lock is read while the table opens, so it takes a second Open after the flag is set to
    // disable the buttons.
    m_Table.Open(m_Opened.port);
    EXPECT_FALSE(m_Opened.port.IsEnabled(kyIDC_OK));
    EXPECT_FALSE(m_Opened.port.IsEnabled(kyIDC_NEW_ROWS));
    EXPECT_FALSE(m_Opened.port.IsEnabled(kyIDC_STEEL_ASSIGN));
    EXPECT_EQ(m_Opened.port.itemTexts[kyIDC_CANCEL], "Close");
    EXPECT_EQ(m_Opened.port.LastMessage(), "The Model is locked.\nYou can not modify data in the spreadsheet.");
    // Writing to the model directly gets past the disabled controls. OK has to refuse by itself,
    // which leaves Cb at 1.0.
    grid().SetText(2, kCb, "2");
    EXPECT_FALSE(m_Table.OK(m_Opened.port));
    EXPECT_EQ(m_Criteria[1].Cb, 1.0);
}

namespace {

// Three members that start on criteria 1, with the criteria list and the members held here and
// reached by the table through pointers.
class SteelMemberTable : public testing::Test {
protected:
    std::vector<kySteelCrit> m_Criteria = {Criteria(1, "Default"), Criteria(2, "Beams"), Criteria(3, "Columns")};
    std::vector<kyBm> m_Members;
    kySteelMemberTable m_Table;
    Opened m_Opened;

    void SetUp() override
    {
        // Rebuilds the members on each call, so changes from an accepted case do not reach the
        // next one. The criteria list is not rebuilt.
        m_Members.clear();
        for (int n : {10, 20, 30}) {
            kyBm m(n);
            m.steelCriteria = 1;
            // Status 1 marks a member as selected, so only member 20 appears when the table is
            // limited to the selection.
            m.status = n == 20 ? 1 : 0;
            m_Members.push_back(m);
        }
        m_Table.m_pCriteria = &m_Criteria;
        m_Table.m_pMembers = &m_Members;
        m_Table.Open(m_Opened.port);
    }
    kyGridModel& grid() { return m_Table.m_Grid; }
};

} // namespace

TEST_F(SteelMemberTable, ACriteriaNumberMustNameARecord)
{
    struct Case {
        std::string typed;
        std::string message; // empty: accepted
    };
    // The typed number is looked up among the records, so 0 and 4 fail with records 1 to 3. Text
    // that is not a whole number is refused earlier, while it is being read, with a different
    // message.
    const Case cases[] = {
        {"3", ""},
        {"4", "Invalid steel design criteria for bm 20.\nerror finding steelCrit 4"},
        {"0", "Invalid steel design criteria for bm 20.\nerror finding steelCrit 0"},
        {"abc", "Invalid input for Member 20, Design Criteria: \"abc\" is not an integer"},
        {"2.5", "Invalid input for Member 20, Design Criteria: \"2.5\" is not an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        SetUp();
        grid().SetText(2, 2, c.typed);
        // A valid edit in the same row as the bad one. When the criteria is refused, this must not
        // be stored either, which the last check of the loop confirms.
        grid().SetText(2, 3, "Excluded");
        const bool ok = m_Table.OK(m_Opened.port);
        if (c.message.empty()) {
            ASSERT_TRUE(ok) << m_Opened.port.LastMessage();
            EXPECT_EQ(m_Members[1].steelCriteria, 3);
            EXPECT_EQ(m_Members[1].steelExcluded, 1);
            // Only the edited row may change, so the member above it keeps its exclusion flag.
            EXPECT_EQ(m_Members[0].steelExcluded, 0);
            continue;
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(m_Opened.port.LastMessage().substr(0, c.message.size()), c.message);
        EXPECT_EQ(grid().ActiveRow(), 2);
        EXPECT_EQ(m_Members[1].steelCriteria, 1);
        EXPECT_EQ(m_Members[1].steelExcluded, 0);
    }
}

TEST_F(SteelMemberTable, ApplyToSelectedRowsWritesTheListedCriteriaIntoTheSelectedCriteriaCells)
{
    const kyTableDesc d = m_Table.Describe();
    ASSERT_TRUE(d.selector);
    EXPECT_EQ(d.selector->items, (std::vector<std::string>{"1: Default", "2: Beams", "3: Columns"}));
    // The choice is an index from 0, while the cells take the criteria number: index 2 is "3:
    // Columns" and writes "3".
    d.selector->choose(m_Opened.port, 2);
    // Rows 1 and 2 across both columns, and the active cell in row 3 of the exclusion column.
    grid().AddSelection({2, 1, 3, 2});
    // The active cell lies outside the selected block and in the other column, so row 3 must keep
    // its criteria "1".
    grid().SetActiveCell(3, 3);
    m_Table.ApplyCriteria(m_Opened.port);
    EXPECT_EQ(grid().Text(1, 2), "3");
    EXPECT_EQ(grid().Text(2, 2), "3");
    EXPECT_EQ(grid().Text(3, 2), "1");
    // The block also covers the exclusion column, which must stay as it was; a criteria number has
    // no meaning there.
    EXPECT_EQ(grid().Text(1, 3), "Included");
    // The active cell alone, in the criteria column.
    grid().ClearSelection();
    d.selector->choose(m_Opened.port, 1);
    grid().SetActiveCell(3, 2);
    m_Table.ApplyCriteria(m_Opened.port);
    EXPECT_EQ(grid().Text(3, 2), "2");
    EXPECT_TRUE(m_Opened.port.messages.empty());

    // With no records the selector has nothing to offer, so applying must report that instead of
    // writing a number.
    m_Criteria.clear();
    SetUp();
    m_Table.ApplyCriteria(m_Opened.port);
    EXPECT_EQ(m_Opened.port.LastMessage(), "Please select a valid steel design criteria first");
}

TEST_F(SteelMemberTable, OnlySelectedMembersListReadOnly)
{
    m_Table.m_bShowSelectedOnly = 1;
    // Registers the button before the table opens, so that its disabled state can be recorded and
    // read below.
    m_Opened.port.itemTexts[kyIDC_STEEL_APPLY_CRITERIA] = "";
    m_Table.Open(m_Opened.port);
    ASSERT_EQ(grid().Rows(), 1);
    EXPECT_EQ(grid().Text(1, 1), "20");
    EXPECT_FALSE(m_Opened.port.IsEnabled(kyIDC_OK));
    EXPECT_FALSE(m_Opened.port.IsEnabled(kyIDC_STEEL_APPLY_CRITERIA));
    // The list leaves out members that are not selected, so OK is refused here as well as
    // disabled.
    EXPECT_FALSE(m_Table.OK(m_Opened.port));
}

// The forms.

TEST(SteelDesignForms, OptionsAreRefusedFieldByField)
{
    struct Case {
        int control;
        std::string text;
        std::string message; // empty: accepted
    };
    const Case cases[] = {
        {kyIDC_STEEL_CONNECTOR, "-0.1", "Invalid connector distance for double angles."},
        {kyIDC_STEEL_CONNECTOR, "0", ""},
        {kyIDC_STEEL_TOTAL_DEFLECTION, "0", "Invalid total load deflection denominator."},
        {kyIDC_STEEL_LIVE_DEFLECTION, "-360", "Invalid live load deflection denominator."},
        {kyIDC_STEEL_CANDIDATES, "0", "Please enter an integer between 1 and 100."},
        {kyIDC_STEEL_CANDIDATES, "101", "Please enter an integer between 1 and 100."},
        {kyIDC_STEEL_CANDIDATES, "100", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case gets its own form and port, so neither a stored value nor a message can come
        // from the case before.
        kySteelDesignOptionsForm form;
        // Starts from values that pass, so that only the one field replaced below can cause a
        // refusal.
        form.m_nMaxCandidates = 10;
        form.m_dTotalDeflectionDenominator = 240;
        form.m_dLiveDeflectionDenominator = 360;
        kyScriptedDialogPort port;
        form.Describe();
        kyFormTexts texts = form.Texts();
        texts[c.control] = c.text;
        EXPECT_EQ(form.Apply(texts, port), c.message.empty());
        // An accepted form must leave no message at all, so the empty text is compared as well.
        EXPECT_EQ(port.LastMessage(), c.message);
    }
}

TEST(SteelDesignForms, PickedShapesGoOnLinesOfTheirOwn)
{
    const std::vector<std::string> picked = {"W12X26", "W14X22"};
    // Lines are parted by CR LF, with none added after the last name.
    EXPECT_EQ(AppendPoolNames("", picked), "W12X26\r\nW14X22");
    EXPECT_EQ(AppendPoolNames("W8X10\r\n", picked), "W8X10\r\nW12X26\r\nW14X22");
    // A lone line feed already ends the line, so it is kept as it is and no second break is added.
    EXPECT_EQ(AppendPoolNames("W8X10\n", picked), "W8X10\nW12X26\r\nW14X22");
    EXPECT_EQ(AppendPoolNames("W8X10", picked), "W8X10\r\nW12X26\r\nW14X22");
    // Without a break the text would run together as "WW8X10" and name no shape the user picked.
    EXPECT_EQ(AppendPoolNames("W", {"W8X10"}), "W\r\nW8X10");

    kySteelSectionPoolForm form;
    // Takes the place of the shape viewer. The form must ask for picking several shapes at once,
    // and reads the names only after the viewer returns OK.
    form.m_runAiscViewer = [&](kyAiscShapeViewer& v) {
        EXPECT_TRUE(v.m_bMultiPick);
        v.m_selectedNames = picked;
        return kyIDOK;
    };
    kyScriptedDialogPort port;
    kyFormTexts texts{{kyIDC_POOL_TEXT, ""}};
    form.AddFromAisc(texts, port);
    EXPECT_EQ(texts[kyIDC_POOL_TEXT], "W12X26\r\nW14X22");
    // Cancelling must leave the text as the first call made it.
    form.m_runAiscViewer = [](kyAiscShapeViewer&) { return kyIDCANCEL; };
    form.AddFromAisc(texts, port);
    EXPECT_EQ(texts[kyIDC_POOL_TEXT], "W12X26\r\nW14X22");
}

TEST(SteelDesignForms, AssignNeedsAUseBoxAndFallsBackToTheFirstCriteria)
{
    const std::vector<kySteelCrit> criteria = {Criteria(1, "Default"), Criteria(2, "Beams")};
    kyAssignSteelDesignForm form;
    form.m_pCriteria = &criteria;
    // The index counts from 0, so with two criteria only 0 and 1 are valid. Describe() replaces
    // the 4 with 0 before the list is shown.
    form.m_nCriteria = 4; // a criteria deleted since the last use
    const kyFormDesc d = form.Describe();
    EXPECT_EQ(form.m_nCriteria, 0);
    kyScriptedDialogPort port;
    kyFormTexts texts = form.Texts();
    // No "Use" box is ticked at first, so there would be nothing to assign.
    EXPECT_FALSE(form.Apply(texts, port));
    EXPECT_EQ(port.LastMessage(), "You must check at least one \"Use\" checkbox for property assignment.");
    // Choosing an exclusion ticks its "Use" box.
    for (const kyFormField& f : d.fields)
        if (f.controlId == kyIDC_ASSIGN_EXCLUSION)
            f.action(texts, port);
    EXPECT_EQ(texts[kyIDC_ASSIGN_USE_EXCLUSION], "1");
    EXPECT_EQ(texts[kyIDC_ASSIGN_USE_CRITERIA], "0");
    texts[kyIDC_ASSIGN_EXCLUSION] = "1";
    EXPECT_TRUE(form.Apply(texts, port));
    EXPECT_EQ(form.m_bUseExclusion, 1);
    EXPECT_EQ(form.m_nExclusion, 1);
    // Unticks the "Use" boxes again. The chosen exclusion stays in the texts, but without its box
    // it does not count and the form is refused as at the start.
    kyAssignSteelDesignForm::SetUses(texts, 0);
    EXPECT_FALSE(form.Apply(texts, port));
}
