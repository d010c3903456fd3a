/*
 * Checks that a cell's text becomes a value only if the whole text reads as its column's type, and
 * is otherwise refused with a message naming the row, the column and the text. A small table runs
 * the full path: Open loads its records into the grid, a test types over one cell, and OK either
 * commits the rows or leaves the records untouched. The other tests call the grid model and the
 * shared checking functions directly, to pin down how rows are named, which rows are read and how
 * written numbers keep their value.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/core/kvsGridRoutines.h"
#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/kyTableBinding.h"

namespace {

// The smallest table with one column of each cell type, over records of its own.
struct ProbeRecord {
    int number;
    double length;
    int count;
    int kind;
    std::string note;
};

// Supplies just the parts the binding needs: the columns, loading, a check for empty cells and the
// commit. Nothing here tests whether a text is readable, so those refusals must come from the base
// class before the records are replaced.
class kyProbeTable : public kyTableBinding {
public:
    std::vector<ProbeRecord> records = {{1, 2.5, 3, 0, "first"}, {2, 4.0, 5, 1, "second"}};

    kyTableDesc Describe() const override
    {
        kyTableDesc d;
        d.caption = "Probes";
        d.columns = {IntColumn("Probe Id", 1), RealColumn("Length [ft]", 1), IntColumn("Count", 1),
                     ComboColumn("Kind", 1, MakeChoiceList("Alpha\tBeta")), TextColumn("Note", 1)};
        // This word opens the row's name in refusals, as in "Invalid input for Probe 2, Count".
        d.entityWord = "Probe";
        return d;
    }
    int RecordCount() const override { return static_cast<int>(records.size()); }
    void LoadRows() override
    {
        for (int row = 1; row <= RecordCount(); ++row) {
            const ProbeRecord& r = records[row - 1];
            m_Grid.SetInt(row, 1, r.number);
            m_Grid.SetLocked(row, 1, true);
            m_Grid.SetNumber(row, 2, r.length);
            m_Grid.SetInt(row, 3, r.count);
            m_Grid.SetChoiceIndex(row, 4, r.kind);
            m_Grid.SetText(row, 5, r.note);
        }
    }
    // Covers only the length and count columns; the note may be empty, and an emptied choice is
    // refused without help from this check.
    std::optional<kyTableFailure> Validate() override { return FindEmptyCell(m_Grid, m_Grid.Rows(), 2, 3, "Probe"); }
    void Commit() override
    {
        // The new rows are built in a separate vector and moved over the records at the end, so
        // the records change in one step.
        std::vector<ProbeRecord> rows;
        for (int row = 1; row <= m_Grid.Rows(); ++row)
            rows.push_back({static_cast<int>(m_Grid.IntValue(row, 1)), m_Grid.RealValue(row, 2),
                            static_cast<int>(m_Grid.IntValue(row, 3)), std::max(0, m_Grid.ChoiceIndex(row, 4)),
                            m_Grid.Text(row, 5)});
        records = std::move(rows);
    }

    std::string Snapshot() const
    {
        std::ostringstream os;
        // Seventeen significant digits are enough to tell any two doubles apart, so even a change
        // in the last bit of a length would alter the snapshot.
        os.precision(17);
        for (const ProbeRecord& r : records)
            os << r.number << ' ' << r.length << ' ' << r.count << ' ' << r.kind << ' ' << r.note << '\n';
        return os.str();
    }
};

// Grid columns count from 1 and must match the order in Describe; the headers array in the test
// below is indexed by the same numbers.
constexpr int kLength = 2, kCount = 3, kKind = 4, kNote = 5;

} // namespace

// Each text typed into row 2 of each column type: what the record gets, or the exact refusal, after which the
// records are as they were and the refused cell is the active one.
TEST(CellReading, EveryCellIsReadWholeOrRefused)
{
    using Real = std::optional<double>;
    using Int = std::optional<int>;
    using Choice = std::optional<int>;
    // An empty optional means the column refuses the text. There is no field for the note, which
    // takes every text unchanged.
    struct Case {
        const char* text;
        Real length;
        Int count;
        Choice kind;
    };
    // The limits are tested from both sides. 1e309 is above the largest double, about 1.8e308.
    // 2147483647 is the largest 32-bit int, so 2147483648 is refused as a count but fine as a
    // length. 4294967297 is 2^32 + 1 and would become 1 if it were cut to 32 bits. Surrounding
    // blanks are allowed, so " 12 " reads as 12, but blanks alone are not a number.
    const Case cases[] = {
        {"abc", {}, {}, {}},
        {"1e309", {}, {}, {}},
        {"-1e309", {}, {}, {}},
        {"0x10", {}, {}, {}},
        {"12abc", {}, {}, {}},
        {"1,5", {}, {}, {}},
        {"nan", {}, {}, {}},
        {"inf", {}, {}, {}},
        {"-inf", {}, {}, {}},
        {"   ", {}, {}, {}},
        {" 12 ", 12.0, 12, {}},
        {"-7.25e2", -725.0, {}, {}},
        {"2147483647", 2147483647.0, 2147483647, {}},
        {"2147483648", 2147483648.0, {}, {}},
        {"4294967297", 4294967297.0, {}, {}},
        {"Gamma", {}, {}, {}},
        {"Beta", {}, {}, 1},
        {"", {}, {}, {}}, // a record's number or choice emptied is refused; a text may be emptied
    };
    struct Column {
        int col;
        const char* reason;
    };
    // The note's reason can be null because that column is always accepted, so the message that
    // uses the reason is never built for it.
    const Column columns[] = {{kLength, "is not a number"},
                              {kCount, "is not an integer from -2147483648 to 2147483647"},
                              {kKind, "is not an item of its list"},
                              {kNote, nullptr}};
    const char* headers[] = {"", "Probe Id", "Length [ft]", "Count", "Kind", "Note"};
    for (const Case& c : cases)
        for (const Column& column : columns) {
            SCOPED_TRACE(std::string("\"") + c.text + "\" in " + headers[column.col]);
            // A fresh table for each text and column keeps an accepted value from leaking into the
            // next snapshot.
            kyProbeTable t;
            kyScriptedDialogPort port;
            t.Open(port);
            const std::string before = t.Snapshot();
            t.m_Grid.SetText(2, column.col, c.text);
            // The required columns may not be empty (the table's own refusal), nor may a record's choice.
            if (std::string(c.text).empty() && column.col != kNote) {
                EXPECT_FALSE(t.OK(port));
                EXPECT_EQ(port.LastMessage(), std::string("Invalid empty input for Probe 2, ") + headers[column.col]);
                EXPECT_EQ(t.Snapshot(), before);
                continue;
            }
            const bool accepted = column.col == kLength  ? c.length.has_value()
                                  : column.col == kCount ? c.count.has_value()
                                  : column.col == kKind  ? c.kind.has_value()
                                                         : true;
            ASSERT_EQ(t.OK(port), accepted) << port.LastMessage();
            if (!accepted) {
                EXPECT_EQ(port.LastMessage(), std::string("Invalid input for Probe 2, ") + headers[column.col] +
                                                  ": \"" + c.text + "\" " + column.reason + ".");
                EXPECT_EQ(t.Snapshot(), before);
                EXPECT_EQ(t.m_Grid.ActiveRow(), 2);
                EXPECT_EQ(t.m_Grid.ActiveCol(), column.col);
                continue;
            }
            // The text was typed into grid row 2, which commits as the second record, index 1.
            const ProbeRecord& r = t.records[1];
            if (column.col == kLength)
                EXPECT_EQ(r.length, *c.length);
            else if (column.col == kCount)
                EXPECT_EQ(r.count, *c.count);
            else if (column.col == kKind)
                EXPECT_EQ(r.kind, *c.kind);
            else
                EXPECT_EQ(r.note, c.text);
        }
}

// A row is named by its number in column 1; by its position when column 1 holds no readable number or the
// table numbers its rows by position. A long text is cut in the message.
TEST(CellReading, RefusalNamesTheRowAndCutsLongTexts)
{
    kyGridModel g;
    g.SetColumns({IntColumn("Node Id", 1), RealColumn("X", 1)});
    g.SetRowCount(3);
    g.SetText(1, 1, "7"), g.SetText(1, 2, "1");
    g.SetText(2, 1, "12abc"), g.SetText(2, 2, "2");
    // The text has 51 characters. The final x makes it unreadable, yet it lies beyond the 40
    // characters the message keeps, so the quoted part looks like a plain number followed by dots.
    g.SetText(3, 1, "9"), g.SetText(3, 2, std::string(50, '4') + "x");

    auto f = FindUnreadableCell(g, 3, "support", false);
    ASSERT_TRUE(f);
    EXPECT_EQ(
        f->message,
        "Invalid input for support in row 2, Node Id: \"12abc\" is not an integer from -2147483648 to 2147483647.");
    EXPECT_EQ(f->row, 2);
    EXPECT_EQ(f->col, 1);

    // With row 2 readable the search moves on to row 3, whose id 9 now names it. Passing true for
    // the last argument names the same row by position, as "in row 3", although its id can be
    // read.
    g.SetText(2, 1, "8");
    f = FindUnreadableCell(g, 3, "support", false);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->message, "Invalid input for support 9, X: \"" + std::string(40, '4') + "...\" is not a number.");
    f = FindUnreadableCell(g, 3, "Comment", true);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->message,
              "Invalid input for Comment in row 3, X: \"" + std::string(40, '4') + "...\" is not a number.");
    EXPECT_FALSE(FindUnreadableCell(g, 2, "support", false)) << "rows past the last one asked for are not read";
}

// A number the table wrote keeps its full value until the cell is typed over; a record's NaN is refused like a
// typed one.
TEST(CellReading, WrittenNumbersKeepTheirValueAndNaNIsRefused)
{
    kyGridModel g;
    g.SetColumns({RealColumn("X", 1)});
    g.SetRowCount(2);
    g.SetNumber(1, 1, 1.0 / 3.0);
    g.SetNumber(2, 1, std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(g.Reads(1, 1));
    // Exact equality is intended: a value parsed back from a shortened text such as 0.333 would
    // not match.
    EXPECT_EQ(g.RealValue(1, 1), 1.0 / 3.0);
    EXPECT_FALSE(g.Reads(2, 1));
    // Typing replaces the stored number. The cell no longer reads, and its value is 0.0 rather
    // than 0.5 or the earlier third.
    g.SetText(1, 1, "0.5x");
    EXPECT_FALSE(g.Reads(1, 1));
    EXPECT_EQ(g.RealValue(1, 1), 0.0) << "never the number's leading digits";
}

// The shown checks that grids outside the table bindings use refuse a number cell that does not read too.
TEST(CellReading, ShownChecksOfOtherGridsReadTheCellsWhole)
{
    kyGridModel g;
    std::vector<kyGridColumn> columns = {IntColumn("Id", 1)};
    for (int c = 2; c <= 7; ++c)
        columns.push_back(RealColumn("V" + std::to_string(c), 1));
    g.SetColumns(columns);
    g.SetRowCount(2);
    // Each cell holds its own row number, so all of them are readable and column 1 gives the ids 1
    // and 2.
    for (int row = 1; row <= 2; ++row)
        for (int col = 1; col <= 7; ++col)
            g.SetText(row, col, std::to_string(row));
    g.SetText(2, 5, "1e309");
    kyScriptedDialogPort port;
    // Both checks stop at the same cell but name it differently: the load check by position, "in
    // row 2", the other by the id in column 1, "Member 2". Rows 1 to 2 and columns 2 to 7 are
    // covered.
    EXPECT_FALSE(CheckEmptyLoadCells(g, port, 2));
    EXPECT_EQ(port.LastMessage(), "Invalid input for Loads in row 2, V5: \"1e309\" is not a number.");
    EXPECT_FALSE(CheckEmptyCells(g, port, 2, 2, 7, "Member"));
    EXPECT_EQ(port.LastMessage(), "Invalid input for Member 2, V5: \"1e309\" is not a number.");
    EXPECT_EQ(g.ActiveCol(), 5);
    g.SetText(2, 5, "-0.5");
    EXPECT_TRUE(CheckEmptyLoadCells(g, port, 2));
    EXPECT_TRUE(CheckEmptyCells(g, port, 2, 2, 7, "Member"));
}
