// The spreadsheet behind every table dialog, without any window: cells as UTF-8 text with a lock, a choice
// list and colours, the selection and the active cell. The wx grid shows it and writes edits back into it.
// Rows and columns count from 1; row 0 holds the headers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class kyCellKind { Edit, Combo };
// What an edit cell holds, and so how its text is read: as it stands, or whole as a real or an int number.
// A combo cell holds one item of its list.
enum class kyCellType { Text, Real, Int, Choice };

// The text of a combo cell whose record holds an index outside the list: no item, so it does not read.
inline const std::string kNoChoice = "(none)";

// A choice list shared by the cells of a column (or of a few cells).
using kyChoiceList = std::shared_ptr<const std::vector<std::string>>;
kyChoiceList MakeChoiceList(std::vector<std::string> items);
// "Normal\tSelected\tFrozen" style lists of the table descriptions.
kyChoiceList MakeChoiceList(const std::string& tabSeparated);

// 0x00BBGGRR, as the document's colours ("Spreadsheet Alternate BackColor"); kNoColor keeps the grid's own.
using kyColor = std::uint32_t;
inline constexpr kyColor kNoColor = 0xFF000000u;

struct kyGridColumn {
    std::string header;
    int width = 1; // relative width, then fitted width in column units
    kyCellKind kind = kyCellKind::Edit;
    kyChoiceList items; // the choices of a combo column
    kyCellType type = kyCellType::Text;
};

// Every column says what it holds, so that the shared check reads each number cell whole.
inline kyGridColumn TextColumn(std::string header, int width)
{
    return kyGridColumn{std::move(header), width, kyCellKind::Edit, nullptr, kyCellType::Text};
}
inline kyGridColumn RealColumn(std::string header, int width)
{
    return kyGridColumn{std::move(header), width, kyCellKind::Edit, nullptr, kyCellType::Real};
}
inline kyGridColumn IntColumn(std::string header, int width)
{
    return kyGridColumn{std::move(header), width, kyCellKind::Edit, nullptr, kyCellType::Int};
}
inline kyGridColumn ComboColumn(std::string header, int width, kyChoiceList items)
{
    return kyGridColumn{std::move(header), width, kyCellKind::Combo, std::move(items), kyCellType::Choice};
}

class kyGridModel {
public:
    struct Cell {
        std::string text;
        bool locked = false;
        kyChoiceList items; // non-null: a combo cell with its own list instead of the column's
        kyColor background = kNoColor;
        kyColor foreground = kNoColor;
        // A number written with SetNumber keeps its full value while its text stays as written, so that
        // opening a table and pressing OK never rounds the model to the cell's six digits.
        bool hasExact = false;
        double exact = 0.0;
        // The cell held a value of the record its row shows: emptied, it is a value the user took away, not
        // a cell of a new row left to its default.
        bool held = false;
    };

    // Columns (their headers and kinds) and rows; new rows are empty, fewer drop the last ones.
    void SetColumns(std::vector<kyGridColumn> columns);
    void SetRowCount(int rows);
    int Rows() const { return static_cast<int>(m_Cells.size()); }
    int Cols() const { return static_cast<int>(m_Columns.size()); }
    const kyGridColumn& Column(int col) const { return m_Columns.at(col - 1); }
    kyGridColumn& Column(int col) { return m_Columns.at(col - 1); }

    // Text of a cell; out-of-range cells read as empty and ignore writes. A combo cell reads its item text.
    const std::string& Text(int row, int col) const;
    void SetText(int row, int col, const std::string& text);
    // "%g" text that remembers the full value (see Cell::hasExact).
    void SetNumber(int row, int col, double value);
    void SetInt(int row, int col, long value);
    // The int that the whole text is (0 when it is none: check with Reads first).
    long IntValue(int row, int col) const;
    // The remembered value when the text is unchanged, else the real that the whole text is (0 when none); a
    // negative zero reads as 0.
    double RealValue(int row, int col) const;
    // What the cell holds: its own list makes it a choice, else its column says.
    kyCellType Type(int row, int col) const;
    // Whether the text is what the cell holds: a whole number of its type, an item of its list, any text.
    // An empty cell reads (as 0, or as the first item); the tables' empty-cell checks refuse it where needed.
    bool Reads(int row, int col) const;

    // Combo cells: the item index of the text (-1 when the text is no item), and the text of item index.
    kyCellKind Kind(int row, int col) const;
    const std::vector<std::string>* Choices(int row, int col) const;
    int ChoiceIndex(int row, int col) const;
    // An index outside the list writes kNoChoice.
    void SetChoiceIndex(int row, int col, int index);
    void SetCellChoices(int row, int col, kyChoiceList items);

    bool IsLocked(int row, int col) const;
    void SetLocked(int row, int col, bool locked);
    // Every cell read-only (a locked model or only selected entities shown).
    void SetLockAll(bool lockAll) { m_bLockAll = lockAll; }
    bool LockAll() const { return m_bLockAll; }

    void SetColors(int row, int col, kyColor background, kyColor foreground);
    // Every cell that holds a text now holds a record's value (see Cell::held).
    void MarkHeldCells();
    Cell* CellAt(int row, int col);
    const Cell* CellAt(int row, int col) const;

    // The selection: blocks of cells; a column of -1 selects whole rows, a row of -1 whole columns.
    struct Block {
        int col1, row1, col2, row2;
    };
    void ClearSelection() { m_Selection.clear(); }
    void AddSelection(Block block) { m_Selection.push_back(block); }
    const std::vector<Block>& Selection() const { return m_Selection; }
    bool IsCellSelected(int row, int col) const;

    void SetActiveCell(int row, int col);
    int ActiveRow() const { return m_nActiveRow; }
    int ActiveCol() const { return m_nActiveCol; }
    // The row the view should scroll to next, with the position the caller asked for (0 top, 3 bottom).
    void ShowCell(int row, int position);
    int ShownRow() const { return m_nShownRow; }

    // Even-row background (odd rows are white) and whether row numbers are shown.
    kyColor m_crEvenRows = 0xFFFFFF;
    bool m_bShowRowHeaders = true;

    // Drawing switched off during bulk changes; the view repaints when the count returns to 0.
    void FreezeDrawing() { ++m_nFrozen; }
    void ThawDrawing()
    {
        if (m_nFrozen > 0)
            --m_nFrozen;
    }
    bool DrawingFrozen() const { return m_nFrozen > 0; }
    // Bumped by every change of the shape (rows, columns) so that a view knows to rebuild.
    unsigned ShapeVersion() const { return m_nShapeVersion; }

private:
    std::vector<kyGridColumn> m_Columns;
    std::vector<std::vector<Cell>> m_Cells; // [row - 1][col - 1]
    std::vector<Block> m_Selection;
    bool m_bLockAll = false;
    int m_nActiveRow = -1, m_nActiveCol = -1;
    int m_nShownRow = 0;
    int m_nFrozen = 0;
    unsigned m_nShapeVersion = 0;
};

// Switches drawing off for a scope, also when an exception leaves it.
class kyGridFreeze {
public:
    explicit kyGridFreeze(kyGridModel& grid) : m_Grid(grid) { m_Grid.FreezeDrawing(); }
    ~kyGridFreeze() { m_Grid.ThawDrawing(); }
    kyGridFreeze(const kyGridFreeze&) = delete;
    kyGridFreeze& operator=(const kyGridFreeze&) = delete;

private:
    kyGridModel& m_Grid;
};

// Numbers of cell texts read whole (blanks around them allowed), 0 when the text is no such number; "-0" is 0.
long GridTextToInt(const std::string& text);
double GridTextToReal(const std::string& text);
