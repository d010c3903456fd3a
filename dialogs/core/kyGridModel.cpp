/*
 * Keeps a table's cells in memory and decides how each one reads: as free text, a whole number or
 * an item of a choice list. Single-cell reads and writes go through CellAt, so a position outside
 * the grid gives a default or is ignored. The choice list that applies to a cell settles its kind
 * and type, and these settle how Reads judges its text. SetNumber stores a full double beside the
 * rounded text, and that double counts until SetText puts a different text in the cell.
 */
#include "dialogs/core/kyGridModel.h"

#include <cmath>

#include "tools/kvsText.h"
#include "tools/kvsWholeNumber.h"

kyChoiceList MakeChoiceList(std::vector<std::string> items)
{
    return std::make_shared<const std::vector<std::string>>(std::move(items));
}

// Splits at each tab: in "Normal\tSelected\tFrozen" the tabs at 6 and 15 end the first two items,
// and the search from 16 finds none, so the rest becomes the last item. Two tabs in a row give an
// empty item.
kyChoiceList MakeChoiceList(const std::string& tabSeparated)
{
    std::vector<std::string> items;
    std::size_t start = 0;
    for (;;) {
        const std::size_t tab = tabSeparated.find('\t', start);
        items.push_back(tabSeparated.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            break;
        start = tab + 1;
    }
    return MakeChoiceList(std::move(items));
}

void kyGridModel::SetColumns(std::vector<kyGridColumn> columns)
{
    m_Columns = std::move(columns);
    // Existing rows are resized too, because CellAt checks a column against Cols() and then
    // indexes the row directly.
    for (auto& row : m_Cells)
        row.resize(m_Columns.size());
    ++m_nShapeVersion;
}

void kyGridModel::SetRowCount(int rows)
{
    // A negative count empties the grid. Rows that remain keep their text, locks, colours and
    // lists; only added rows start blank.
    m_Cells.resize(rows > 0 ? static_cast<std::size_t>(rows) : 0, std::vector<Cell>(m_Columns.size()));
    ++m_nShapeVersion;
}

// The bounds check behind the other methods; row 0 is no cell here, so headers need their own
// branch. The pointer is good only until the rows or columns are next resized.
kyGridModel::Cell* kyGridModel::CellAt(int row, int col)
{
    if (row < 1 || row > Rows() || col < 1 || col > Cols())
        return nullptr;
    return &m_Cells[row - 1][col - 1];
}

const kyGridModel::Cell* kyGridModel::CellAt(int row, int col) const
{
    // Casting const away is harmless here, since the other overload only looks the cell up.
    return const_cast<kyGridModel*>(this)->CellAt(row, col);
}

const std::string& kyGridModel::Text(int row, int col) const
{
    // Static, so that the reference returned for a position outside the grid stays valid after the
    // call.
    static const std::string empty;
    if (row == 0 && col >= 1 && col <= Cols())
        return m_Columns[col - 1].header;
    const Cell* c = CellAt(row, col);
    return c ? c->text : empty;
}

void kyGridModel::SetText(int row, int col, const std::string& text)
{
    if (row == 0 && col >= 1 && col <= Cols()) {
        m_Columns[col - 1].header = text;
        return;
    }
    Cell* c = CellAt(row, col);
    // Writing back the same text must leave hasExact alone: a cell set to 1234.56789 shows
    // "1234.57", and an edit that ends with "1234.57" still yields 1234.56789.
    if (!c || c->text == text)
        return;
    c->text = text;
    c->hasExact = false;
}

void kyGridModel::SetNumber(int row, int col, double value)
{
    Cell* c = CellAt(row, col);
    if (!c)
        return;
    c->text = kyFormat("%g", value);
    c->hasExact = true;
    c->exact = value;
}

void kyGridModel::SetInt(int row, int col, long value)
{
    SetText(row, col, kyFormat("%ld", value));
}

long kyGridModel::IntValue(int row, int col) const
{
    return GridTextToInt(Text(row, col));
}

double kyGridModel::RealValue(int row, int col) const
{
    const Cell* c = CellAt(row, col);
    if (!c)
        return 0.0;
    const double value = c->hasExact ? c->exact : GridTextToReal(c->text);
    return value == 0.0 ? 0.0 : value; // no record keeps the sign of a zero
}

void kyGridModel::MarkHeldCells()
{
    for (auto& row : m_Cells)
        for (Cell& c : row)
            c.held = !c.text.empty();
}

// The cell's own list wins over the column's. The result is null for headers, for positions
// outside the grid and for cells without a list; otherwise it points into the shared list, which
// must stay attached while the pointer is used.
const std::vector<std::string>* kyGridModel::Choices(int row, int col) const
{
    const Cell* c = CellAt(row, col);
    if (!c)
        return nullptr;
    if (c->items)
        return c->items.get();
    const kyGridColumn& column = m_Columns[col - 1];
    return column.kind == kyCellKind::Combo && column.items ? column.items.get() : nullptr;
}

kyCellType kyGridModel::Type(int row, int col) const
{
    if (Choices(row, col))
        return kyCellType::Choice;
    return col >= 1 && col <= Cols() ? m_Columns[col - 1].type : kyCellType::Text;
}

bool kyGridModel::Reads(int row, int col) const
{
    // A position outside the grid passes as an empty cell does.
    const Cell* c = CellAt(row, col);
    if (!c || c->text.empty())
        return true;
    // The text is skipped here because the stored double, not its six-digit form, is what
    // RealValue returns. Infinities are refused along with NaN.
    if (c->hasExact)
        return std::isfinite(c->exact); // a record's NaN shows as "nan" and is refused like a typed one
    switch (Type(row, col)) {
    case kyCellType::Real:
        return read_whole_real(c->text).has_value();
    case kyCellType::Int:
        return read_whole_int(c->text).has_value();
    case kyCellType::Choice:
        return ChoiceIndex(row, col) >= 0;
    default:
        return true;
    }
}

kyCellKind kyGridModel::Kind(int row, int col) const
{
    return Choices(row, col) ? kyCellKind::Combo : kyCellKind::Edit;
}

// Matches the text exactly, case included; when an item occurs twice, the first position is
// returned.
int kyGridModel::ChoiceIndex(int row, int col) const
{
    const auto* items = Choices(row, col);
    if (!items)
        return -1;
    const std::string& text = Text(row, col);
    for (std::size_t i = 0; i < items->size(); ++i)
        if ((*items)[i] == text)
            return static_cast<int>(i);
    return -1;
}

void kyGridModel::SetChoiceIndex(int row, int col, int index)
{
    const auto* items = Choices(row, col);
    if (!items)
        return;
    // A record's index outside the list shows as no item, so that OK refuses it instead of taking the first.
    SetText(row, col, index >= 0 && index < static_cast<int>(items->size()) ? (*items)[index] : kNoChoice);
}

// A null list returns the cell to its column's choices. The text is not touched, so it may no
// longer be an item of the new list.
void kyGridModel::SetCellChoices(int row, int col, kyChoiceList items)
{
    if (Cell* c = CellAt(row, col))
        c->items = std::move(items);
}

bool kyGridModel::IsLocked(int row, int col) const
{
    if (m_bLockAll)
        return true;
    const Cell* c = CellAt(row, col);
    return c && c->locked;
}

void kyGridModel::SetLocked(int row, int col, bool locked)
{
    if (Cell* c = CellAt(row, col))
        c->locked = locked;
}

void kyGridModel::SetColors(int row, int col, kyColor background, kyColor foreground)
{
    if (Cell* c = CellAt(row, col)) {
        c->background = background;
        c->foreground = foreground;
    }
}

// The corners of a block may come in either order: row1 5 with row2 2 covers rows 2 to 5. A -1 in
// row1 or col1 alone opens that whole direction, whatever the second corner holds.
bool kyGridModel::IsCellSelected(int row, int col) const
{
    for (const Block& b : m_Selection) {
        const bool rowIn = b.row1 == -1 || (row >= std::min(b.row1, b.row2) && row <= std::max(b.row1, b.row2));
        const bool colIn = b.col1 == -1 || (col >= std::min(b.col1, b.col2) && col <= std::max(b.col1, b.col2));
        if (rowIn && colIn)
            return true;
    }
    return false;
}

void kyGridModel::SetActiveCell(int row, int col)
{
    m_nActiveRow = row;
    m_nActiveCol = col;
}

void kyGridModel::ShowCell(int row, int position)
{
    (void)position; // the view scrolls the row into sight either way
    m_nShownRow = row;
}

long GridTextToInt(const std::string& text)
{
    return read_whole_int(text).value_or(0);
}

double GridTextToReal(const std::string& text)
{
    // An unreadable text and a typed 0 both come out as 0 here; only Reads tells them apart.
    const double value = read_whole_real(text).value_or(0.0);
    return value == 0.0 ? 0.0 : value;
}
