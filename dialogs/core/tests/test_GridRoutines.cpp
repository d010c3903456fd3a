/*
 * Checks the free functions that the spreadsheet dialogs share: adding, counting, checking,
 * deleting and filling rows, fitting column widths, locking a dialog and loading its texts. They
 * work on a grid model and a dialog port, so no window is needed: answers are queued on the port
 * beforehand, and messages, control states and debug lines are read from it afterwards. Rows and
 * columns count from 1. Where a check refuses the input, the tests look at the message and often
 * at the active cell, which shows the user the row at fault.
 */
#include <gtest/gtest.h>

#include "dialogs/core/kvsGridRoutines.h"
#include "dialogs/core/kvsStringTable.h"
#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/kyGridModel.h"

namespace {

// The cells start empty and unlocked. The headings C1, C2 and so on matter, because messages quote
// them.
kyGridModel Grid(int rows, int cols)
{
    kyGridModel g;
    std::vector<kyGridColumn> columns;
    for (int c = 1; c <= cols; ++c)
        columns.push_back(TextColumn("C" + std::to_string(c), 1));
    g.SetColumns(columns);
    g.SetRowCount(rows);
    return g;
}

} // namespace

TEST(GridRoutines, AppendGridRowsNumbersAfterTheLastRow)
{
    struct Case {
        const char* name;
        int rows;
        const char* lastNumber; // column 1 of the last row
        int expectedFirst;
    };
    // Numbering goes on from column 1 of the last row. With "25" in row 25, rows 26 and 27 get 26
    // and 27. A last row with "" or "abc" gives nothing to go on from, so rows 4 and 5 get 1 and
    // 2.
    const Case cases[] = {
        {"empty grid", 0, nullptr, 1},
        {"after node 25", 25, "25", 26},
        {"last row without a number", 3, "", 1},
        {"last row not a number", 3, "abc", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyGridModel g = Grid(c.rows, 3);
        // The empty grid has no last row; writing to row 0 would address the headings.
        if (c.lastNumber)
            g.SetText(c.rows, 1, c.lastNumber);
        kyScriptedDialogPort port;
        // The result is the first new row, counted from 1, which leaves 0 free to mean a refusal.
        EXPECT_EQ(AppendGridRows(g, port, 2, true), c.rows + 1);
        ASSERT_EQ(g.Rows(), c.rows + 2);
        EXPECT_EQ(g.IntValue(c.rows + 1, 1), c.expectedFirst);
        EXPECT_EQ(g.IntValue(c.rows + 2, 1), c.expectedFirst + 1);
        // Only the number cells are locked; the rest of a new row must stay open for input.
        EXPECT_TRUE(g.IsLocked(c.rows + 1, 1));
        EXPECT_TRUE(g.IsLocked(c.rows + 2, 1));
        EXPECT_FALSE(g.IsLocked(c.rows + 1, 2));
        EXPECT_EQ(g.ActiveRow(), c.rows + 1);
        EXPECT_EQ(g.ActiveCol(), 1);
        // A grid left frozen would not show the new rows.
        EXPECT_FALSE(g.DrawingFrozen());
    }
}

TEST(GridRoutines, AppendGridRowsWithoutNumberingLeavesRowsEmpty)
{
    kyGridModel g = Grid(1, 2);
    g.SetText(1, 1, "7");
    kyScriptedDialogPort port;
    EXPECT_EQ(AppendGridRows(g, port, 3, false), 2);
    EXPECT_EQ(g.Rows(), 4);
    EXPECT_EQ(g.Text(4, 1), "");
    EXPECT_FALSE(g.IsLocked(4, 1));
}

// The count reaches the routine unchecked from some callers; it is refused there, not allocated.
TEST(GridRoutines, AppendGridRowsRefusesACountOutsideItsRange)
{
    // 0 and 100001 lie just outside the range; the grid must keep its two rows and not grow before
    // the check.
    for (long count : {0L, -5L, 100001L}) {
        SCOPED_TRACE(count);
        kyGridModel g = Grid(2, 2);
        kyScriptedDialogPort port;
        EXPECT_EQ(AppendGridRows(g, port, count, true), 0);
        EXPECT_EQ(g.Rows(), 2);
        EXPECT_EQ(port.LastMessage(), "Please enter an integer between 1 and 100000.");
    }
    kyGridModel g = Grid(0, 1);
    kyScriptedDialogPort port;
    EXPECT_EQ(AppendGridRows(g, port, 100000, true), 1);
    EXPECT_EQ(g.Rows(), 100000);
    EXPECT_EQ(g.IntValue(100000, 1), 100000);
}

TEST(GridRoutines, CountDataRowsFindsTheLastRowAcrossGaps)
{
    kyGridModel g = Grid(8, 4);
    EXPECT_EQ(CountDataRows(g, 2, 4), 0);
    // Row 2 has data, rows 3 to 5 have none, and the blank in row 6 still counts, so the answer is
    // 6. Stopping at the first empty row would give 2 and lose row 6.
    g.SetText(2, 3, "1");
    g.SetText(6, 4, " "); // a blank is text
    g.SetText(8, 1, "8"); // outside the range
    EXPECT_EQ(CountDataRows(g, 2, 4), 6);
    EXPECT_EQ(CountDataRows(g, 1, 1), 8);

    // The empty cells of the gap rows are the first problem.
    kyScriptedDialogPort port;
    // Row 1 is filled so that the check gets past it. Row 2 then has only C3, and its column 1
    // gives the "12" that the message uses to name the row.
    g.SetText(1, 1, "1"), g.SetText(1, 2, "0"), g.SetText(1, 3, "0"), g.SetText(1, 4, "0");
    g.SetText(2, 1, "12");
    EXPECT_FALSE(CheckEmptyCells(g, port, CountDataRows(g, 2, 4), 2, 4, "Node"));
    EXPECT_EQ(port.LastMessage(), "Invalid empty input for Node 12, C2");
    EXPECT_EQ(g.ActiveRow(), 2);
    // The message names C2, but the active cell goes to column 1 of that row.
    EXPECT_EQ(g.ActiveCol(), 1);
}

TEST(GridRoutines, CheckDuplicateLabelsIgnoresCaseAndNamesTheLaterRow)
{
    // Labels are read from column 2. Rows 1 and 3 differ only in case; the message quotes row 3 as
    // typed, and the cursor goes there.
    kyGridModel g = Grid(3, 2);
    g.SetText(1, 2, "Steel");
    g.SetText(2, 2, "Concrete");
    g.SetText(3, 2, "STEEL");
    kyScriptedDialogPort port;
    EXPECT_FALSE(CheckDuplicateLabels(g, port, 3));
    EXPECT_EQ(port.LastMessage(), "Duplicate label [STEEL] can not be used.");
    EXPECT_EQ(g.ActiveRow(), 3);
    g.SetText(3, 2, "Timber");
    EXPECT_TRUE(CheckDuplicateLabels(g, port, 3));
}

TEST(GridRoutines, DeleteSelectedRowsNeedsWholeRows)
{
    kyGridModel g = Grid(4, 3);
    // Each text holds its first position, so "31" read in row 1 later proves that row 3 moved up.
    for (int r = 1; r <= 4; ++r)
        for (int c = 1; c <= 3; ++c)
            g.SetText(r, c, std::to_string(10 * r + c));
    g.SetLocked(1, 1, true);
    kyScriptedDialogPort port;

    // The order is first column, first row, last column, last row: columns 1 to 2 of rows 2 to 3.
    g.AddSelection({1, 2, 2, 3}); // two of three cells of rows 2 and 3
    DeleteSelectedRows(g, port);
    EXPECT_EQ(port.LastMessage(), "No rows are selected.\nYou must select all cells in a row or rows to be deleted.");
    EXPECT_EQ(g.Rows(), 4);

    g.ClearSelection();
    // -1 for both columns stands for all columns, which is what makes these rows whole.
    g.AddSelection({-1, 1, -1, 2}); // whole rows 1 and 2
    DeleteSelectedRows(g, port);
    ASSERT_EQ(g.Rows(), 2);
    EXPECT_EQ(g.Text(1, 1), "31");
    EXPECT_EQ(g.Text(2, 3), "43");
    // A selection that survived would now cover rows with other data, and a second delete would
    // remove them.
    EXPECT_TRUE(g.Selection().empty());
    EXPECT_TRUE(g.IsLocked(1, 1)) << "locks belong to positions";
}

TEST(GridRoutines, FitColumnWidthsSharesTheTargetAndItsRemainder)
{
    struct Case {
        std::vector<int> widths;
        int target;
        std::vector<int> expected;
    };
    // Widths share the target in proportion, rounded down, and the columns from the left take what
    // is left over, one each. For 52 over five equal widths each gets 10 and the first two get 1
    // more. For {1, 3} and 10 the shares 2.5 and 7.5 become 2 and 7, and the missing 1 goes to the
    // first. The second case already adds up to 112 and stays.
    const Case cases[] = {
        {{1, 1, 1, 1, 1}, 52, {11, 11, 10, 10, 10}},
        {{8, 8, 8, 16, 16, 10, 16, 10, 10, 10}, 112, {8, 8, 8, 16, 16, 10, 16, 10, 10, 10}},
        {{1, 3}, 10, {3, 7}},
    };
    for (const Case& c : cases) {
        std::vector<int> w = c.widths;
        FitColumnWidths(w, c.target);
        EXPECT_EQ(w, c.expected);
        int sum = 0;
        for (int x : w)
            sum += x;
        EXPECT_EQ(sum, c.target);
    }
}

TEST(GridRoutines, AutoFillColumnFillsTheColumnOrItsSelection)
{
    const std::set<int> fillable = {2, 3};
    struct Case {
        const char* name;
        int col;
        bool readOnly;
        bool selectRows2To3;
        int answer;
        std::vector<std::string> expectedColumn; // rows 1 to 4 of col
        bool asked;
    };
    // The clicked cell is in row 1. Filling the whole column rewrites that cell too, as "5"
    // without its blanks; filling rows 2 to 3 leaves it as " 5 ". In the last two cases the queued
    // Yes must not matter, since the refusal comes before the question.
    const Case cases[] = {
        {"whole column", 2, false, false, kyIDYES, {"5", "5", "5", "5"}, true},
        {"selected cells only", 2, false, true, kyIDYES, {" 5 ", "5", "5", ""}, true},
        {"answered no", 2, false, false, kyIDNO, {" 5 ", "", "", ""}, true},
        {"column not fill-able", 1, false, false, kyIDYES, {"1", "", "", ""}, false},
        {"read-only table", 2, true, false, kyIDYES, {" 5 ", "", "", ""}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyGridModel g = Grid(4, 3);
        g.SetText(1, 1, "1");
        g.SetText(1, 2, " 5 ");
        g.SetLocked(3, 2, true); // locked cells are filled too
        if (c.selectRows2To3)
            g.AddSelection({2, 2, 2, 3});
        kyScriptedDialogPort port;
        port.answers.push_back(c.answer);
        AutoFillColumn(g, port, fillable, 1, c.col, c.readOnly);
        ASSERT_EQ(port.messages.size(), c.asked ? 1u : 0u);
        if (c.asked) {
            const std::string which = c.selectRows2To3 ? "all selected cells" : "all cells";
            EXPECT_EQ(port.messages[0].text, "By right clicking on a cell, you are about to auto fill " + which +
                                                 " in the clicked column with the value of the clicked cell "
                                                 "(\"5\").\nDo you want to continue?");
            EXPECT_EQ(port.messages[0].buttons, kyMB_YESNO);
        }
        for (int r = 1; r <= 4; ++r)
            EXPECT_EQ(g.Text(r, c.col), c.expectedColumn[r - 1]) << "row " << r;
    }
}

TEST(GridRoutines, LockGridDialogDisablesEditingAndSaysWhy)
{
    const std::string locked = "The Model is locked.\nYou can not modify data in the spreadsheet.\nTo enable "
                               "editting, unlock the model from Edit->Unlock Model";
    const std::string selected = "Only selected items will be displayed.\nYou can not modify data in the "
                                 "spreadsheet.\nTo enable editting, turn off 'show only selected entities in "
                                 "spreadsheet' from Settings->Data Options.";
    {
        kyScriptedDialogPort port;
        port.AddGridControls();
        LockGridDialog(port, false, false);
        EXPECT_TRUE(port.messages.empty());
        EXPECT_TRUE(port.IsEnabled(kyIDC_OK));
    }
    kyScriptedDialogPort port;
    port.AddGridControls();
    // With both reasons two messages come: the first tells of the lock alone, the second of the
    // lock and the selection together.
    LockGridDialog(port, true, true);
    ASSERT_EQ(port.messages.size(), 2u);
    EXPECT_EQ(port.messages[0].text, locked);
    EXPECT_EQ(port.messages[1].text, locked + "\n\n" + selected);
    for (int id : {kyIDC_OK, kyIDC_NEW_ROWS, kyIDC_ROW_COUNT})
        EXPECT_FALSE(port.IsEnabled(id)) << id;
    EXPECT_TRUE(port.IsEnabled(kyIDC_PRINT));
    // Cancel stays as the way out, renamed because OK can no longer save anything.
    EXPECT_EQ(port.itemTexts[kyIDC_CANCEL], "Close");
}

TEST(GridRoutines, StringTableFailuresGoToTheDebuggerOnly)
{
    kyScriptedDialogPort port;
    port.caption = "Template";
    // The entry in itemTexts is what makes this control exist on the port; 4242 has none and so
    // cannot be found.
    port.itemTexts[kyIDC_NEW_ROWS] = "";
    EXPECT_FALSE(LoadDlgCaption(port, 999999));
    EXPECT_EQ(port.caption, "Template");
    EXPECT_TRUE(LoadDlgItemText(port, kyIDC_NEW_ROWS, kyIDS_NEW_ROWS));
    EXPECT_EQ(port.itemTexts[kyIDC_NEW_ROWS], "New Rows");
    EXPECT_FALSE(LoadDlgItemText(port, 4242, kyIDS_NEW_ROWS));
    EXPECT_FALSE(LoadDlgItemText(port, kyIDC_NEW_ROWS, 999999));
    // Three of the four loads fail and leave one line each. The lines quote the caption, so the
    // failed caption load must have left "Template" in place.
    ASSERT_EQ(port.debug.size(), 3u);
    EXPECT_EQ(port.debug[0], "Error loading string in dialog [Template]: stringID = 999999");
    EXPECT_EQ(port.debug[1], "Error finding control in dialog [Template]: ctrlID = 4242, stringID = 28006");
    EXPECT_EQ(port.debug[2], "Error loading string in dialog [Template]: ctrlID = 8006, stringID = 999999");
    EXPECT_TRUE(port.messages.empty());
}
