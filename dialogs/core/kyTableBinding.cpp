/*
 * Runs a table dialog over its grid from opening to OK, leaving the table's own content to virtual
 * methods. Open sets the captions and calls Refill, which builds the grid from the records; OK
 * checks the grid and hands it to Commit, which turns it back into records. ReadOnly() gates
 * adding rows, cutting rows and OK. The free functions at the end serve the tables' checks, status
 * columns and headers.
 */
#include "dialogs/core/kyTableBinding.h"

#include "dialogs/core/kvsStringTable.h"
#include "dialogs/core/kyDialogPort.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

void kyTableBinding::Open(kyDialogPort& port)
{
    // Comes before Describe and RecordCount, so that both can already rely on the working copies
    // made here.
    Prepare();
    const kyTableDesc desc = Describe();
    // Freezes nest by count: Refill raises it to 2 and back to 1, so drawing stays off until
    // Opened has returned.
    kyGridFreeze freeze(m_Grid);
    if (desc.captionStringId == 0 || !LoadDlgCaption(port, desc.captionStringId))
        port.SetCaption(desc.caption);
    if (desc.canAddRows)
        LoadDlgItemText(port, kyIDC_NEW_ROWS, kyIDS_NEW_ROWS);
    LoadDlgItemText(port, kyIDC_PRINT, kyIDS_PRINT);
    LoadDlgItemText(port, kyIDC_SAVE, kyIDS_SAVE);
    for (const auto& [id, text] : desc.texts)
        port.SetItemText(id, text);
    // Must be set before Refill, whose locking goes by it, directly and through ReadOnly().
    m_bListsAll = desc.listsAll;
    Refill(port);
    Opened(port);
}

void kyTableBinding::Refill(kyDialogPort& port)
{
    const kyTableDesc desc = Describe();
    kyGridFreeze freeze(m_Grid);
    // Remembered as the number of rows that stand for existing records, which OldRowCount() hands
    // to the checks.
    m_nOldRowCount = RecordCount();
    if (!desc.ownLocking)
        LockGridDialog(port, m_bShowSelectedOnly != 0 && !m_bListsAll, m_bModelLocked != 0);
    m_Grid.m_crEvenRows = m_crAltRowColor;
    m_Grid.SetColumns(desc.columns);
    // Without this, SetRowCount would keep the old rows with their texts, locks, colours and
    // lists.
    m_Grid.SetRowCount(0); // a refill starts from empty cells
    m_Grid.SetRowCount(m_nOldRowCount);
    m_Grid.ClearSelection();
    m_Grid.SetLockAll(ReadOnly());
    m_Grid.SetActiveCell(-1, -1);
    // Combo columns open on their first item.
    for (int col = 1; col <= m_Grid.Cols(); ++col)
        if (m_Grid.Column(col).kind == kyCellKind::Combo)
            for (int row = 1; row <= m_Grid.Rows(); ++row)
                m_Grid.SetChoiceIndex(row, col, 0);
    // Follows the combo defaults, so that a record's own choice replaces the first item.
    LoadRows();
    // Has to come after LoadRows: the mark goes to cells that hold text at this moment, and rows
    // added later stay unmarked.
    m_Grid.MarkHeldCells();
}

bool kyTableBinding::NewRows(kyDialogPort& port)
{
    if (ReadOnly())
        return false;
    // Gives the number of the first added row; zero or less means nothing was added, and RowsAdded
    // is then not called.
    const int first = AppendGridRows(m_Grid, port, m_nNewRows, Describe().numberNewRows);
    if (first > 0)
        RowsAdded(first);
    return first > 0;
}

void kyTableBinding::RightClick(kyDialogPort& port, int row, int col)
{
    // Show-selected blocks the fill even for a table that lists all its records, where ReadOnly()
    // alone would be false. Clicks on the header row do nothing.
    if (row >= 1)
        AutoFillColumn(m_Grid, port, Describe().fillable, row, col, ReadOnly() || m_bShowSelectedOnly != 0);
}

void kyTableBinding::Print(kyDialogPort& port)
{
    PrintSpreadSelection(m_Grid, port, Describe().printTitle);
}

void kyTableBinding::Save(kyDialogPort& port, bool appendSave)
{
    ExportSpreadData(m_Grid, port, appendSave);
}

void kyTableBinding::CutRows(kyDialogPort& port)
{
    if (!ReadOnly())
        DeleteSelectedRows(m_Grid, port);
}

bool kyTableBinding::OK(kyDialogPort& port)
{
    if (ReadOnly() || !ConfirmOK(port))
        return false;
    // Goes first because Validate may call IntValue or RealValue, which turn an unreadable text
    // into 0.
    auto failure = FindUnreadableRow();
    if (!failure)
        failure = Validate();
    if (!failure)
        failure = FindClearedRecordCell();
    if (failure) {
        ShowTableFailure(m_Grid, port, *failure);
        return false;
    }
    // Reached only when all three checks found nothing, so a refused OK leaves the records as they
    // were.
    Commit();
    Committed(port);
    return true;
}

std::optional<kyTableFailure> kyTableBinding::FindUnreadableRow() const
{
    const kyTableDesc desc = Describe();
    // Unread is passed along so that a table can exempt cells from the check.
    return FindUnreadableCell(m_Grid, m_Grid.Rows(), desc.entityWord.empty() ? desc.caption : desc.entityWord,
                              desc.rowsByPosition, [this](int row, int col) { return Unread(row, col); });
}

std::optional<kyTableFailure> kyTableBinding::FindClearedRecordCell() const
{
    const kyTableDesc desc = Describe();
    return FindClearedCell(m_Grid, desc.entityWord.empty() ? desc.caption : desc.entityWord, desc.rowsByPosition,
                           [this](int row, int col) { return Unread(row, col); });
}

// With 5 old rows and 3 data rows, the message names the column 1 texts of rows 4 and 5, and the
// failure points at row 4. `sentence` is used as a format string and must take exactly two
// strings.
std::optional<kyTableFailure> FindExistingRowsFailure(const kyGridModel& grid, int dataRows, int oldRows,
                                                      const char* sentence, const std::string& plural)
{
    if (dataRows >= oldRows)
        return std::nullopt;
    std::string message = kyFormat(sentence, grid.Text(dataRows + 1, 1).c_str(), grid.Text(oldRows, 1).c_str());
    message += kyFormat("\nIf you intend to delete these %s, cancel this dialog box.", plural.c_str());
    message += kyFormat("\nThen select these %s and go to menu Edit | Delete...", plural.c_str());
    return kyTableFailure{dataRows + 1, 1, message};
}

// Tests bit 2 first, so a status of 3, with both bits set, shows as index 2. The indexes follow
// the item order of StatusChoices.
int StatusIndex(int status)
{
    if (status & 2)
        return 2;
    return (status & 1) ? 1 : 0;
}

// Returns flags, not an index, though the values agree; a text that is neither word counts as 0.
int StatusFromText(const std::string& text)
{
    if (EqualNoCase(text, "Frozen"))
        return 2;
    return EqualNoCase(text, "Selected") ? 1 : 0;
}

kyChoiceList StatusChoices()
{
    return MakeChoiceList("Normal\tSelected\tFrozen");
}

// "X [ft]": a header with the label of a unit category of the table's unit system.
std::string UnitHeader(const char* header, const kyUnit* unit, int category)
{
    if (!unit)
        return header;
    // `category` is used as an index unchecked, so callers must pass a valid one. A unit index
    // outside the name table leaves the header without a unit.
    const int index = unit->unitIndex[category];
    if (index < 0 || index >= kUnitCount)
        return header;
    return kyFormat("%s [%s]", header, UnitNames[index]);
}
