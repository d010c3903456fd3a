/*
 * Backs two small grids of the same shape, shell thicknesses and levels: id, label and one number
 * per row. They share the filling of a row and the label checks, and both rebuild their whole list
 * from the grid in Commit, numbering records by row. The thickness table also requires a positive
 * value and hands back the active row for an assignment to shells. Commit relies on Validate
 * having passed and on the list pointer being set.
 */
#include "dialogs/core/tables/kyThicknessTables.h"

#include "dialogs/core/kvsStringTable.h"
#include "dialogs/core/kyDialogPort.h"
#include "tools/kvsLabelRules.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

// The text for the caption id that the thickness table's Describe uses.
static const kyStringTableEntries s_Strings{{1183, "Thicknesses"}};

namespace {

const char* const kLockedText = "The Model is locked.\nYou can not modify data in the spreadsheet.";

// Rows 1 to n of a labelled table: empty cells, duplicate labels, then each label.
std::optional<kyTableFailure> CheckLabels(const kyGridModel& grid, int n, const char* word)
{
    // Columns 2 and 3 are the label and the number, so a row that has one of them must have the
    // other.
    if (auto f = FindEmptyCell(grid, n, 2, 3, word))
        return f;
    if (auto f = FindDuplicateLabel(grid, n))
        return f;
    for (int row = 1; row <= n; ++row) {
        const std::string reason = IsValidLabel(grid.Text(row, 2));
        // The failure points at the id cell in column 1, not at the label itself.
        if (!reason.empty())
            return kyTableFailure{row, 1, LabelRefusal(word, reason)};
    }
    return std::nullopt;
}

// The id shown is the row number, not a number taken from the record. It is locked because Commit
// numbers by row as well.
void FillLabelRow(kyGridModel& grid, int row, const std::string& label, double value)
{
    grid.SetInt(row, 1, row);
    grid.SetLocked(row, 1, true);
    grid.SetText(row, 2, label);
    grid.SetNumber(row, 3, value);
}

} // namespace

kyTableDesc kyThicknessTable::Describe() const
{
    kyTableDesc d;
    d.captionStringId = 1183;
    d.caption = "Thicknesses";
    d.columns = {IntColumn("Thickness Id", 10), TextColumn("Label", 20),
                 RealColumn(UnitHeader("Thickness", m_pUnit, UC_DIMENSION), 10)};
    d.entityWord = "Thickness";
    // The number alone can be filled; copying a label down would make duplicates, which
    // CheckLabels refuses.
    d.fillable = {3};
    d.printTitle = "Shell Thickness Table";
    d.ownLocking = true;
    // The check box entry keeps a writable pointer to m_bAssign, so the cast is needed in this
    // const method and the table must outlive the description.
    auto* self = const_cast<kyThicknessTable*>(this);
    d.checks = {{8018, "Assign active thickness to currently selected shells", &self->m_bAssign}};
    return d;
}

int kyThicknessTable::RecordCount() const
{
    return m_pThicknesses ? static_cast<int>(m_pThicknesses->size()) : 0;
}

void kyThicknessTable::LoadRows()
{
    if (!m_pThicknesses)
        return;
    int row = 0;
    for (const kyThick& t : *m_pThicknesses)
        FillLabelRow(m_Grid, ++row, t.label, t.fThick);
    // The label of the first thickness cannot be edited.
    m_Grid.SetLocked(1, 2, true);
    m_Grid.SetActiveCell(m_nActiveRow, 1);
}

void kyThicknessTable::Opened(kyDialogPort& port)
{
    port.SetItemText(kyIDC_OK, "Apply");
    if (!m_bModelLocked)
        return;
    // The casts give the braced list a single element type, int, which the loop needs to deduce
    // it. The last id is the assign check box from Describe.
    for (int id : {int(kyIDC_OK), int(kyIDC_ROW_COUNT), int(kyIDC_NEW_ROWS), 8018})
        port.EnableItem(id, false);
    port.SetItemText(kyIDC_CANCEL, "Close");
    port.Message(kLockedText, kyMB_OK, kyMB_ICONINFORMATION);
}

std::optional<kyTableFailure> kyThicknessTable::Validate()
{
    const int n = CountDataRows(m_Grid, 2, 3);
    if (auto f = CheckLabels(m_Grid, n, "Thickness"))
        return f;
    // Runs after the label checks, so the cells read here are known to be filled. Zero is refused
    // as well as negative values.
    for (int row = 1; row <= n; ++row)
        if (m_Grid.RealValue(row, 3) <= 0.0)
            return CellRangeFailure(m_Grid, row, 3,
                                    kyFormat("Invalid input for thickness %ld.", m_Grid.IntValue(row, 1)),
                                    "greater than 0");
    return std::nullopt;
}

void kyThicknessTable::Commit()
{
    const int n = CountDataRows(m_Grid, 2, 3);
    std::vector<kyThick> records;
    for (int j = 1; j <= n; ++j) {
        kyThick t(j);
        t.label = cut_text(m_Grid.Text(j, 2), kLabelChars);
        t.fThick = m_Grid.RealValue(j, 3);
        records.push_back(t);
    }
    *m_pThicknesses = std::move(records);
    m_nActiveRow = m_Grid.ActiveRow();
    // With 3 data rows and the active cell in row 5, a requested assignment is invalid and the row
    // becomes -1. Without a request, 5 is kept.
    m_bInvalidActive = m_bAssign && (m_nActiveRow < 1 || m_nActiveRow > n);
    if (m_bInvalidActive)
        m_nActiveRow = -1;
}

// Must follow Commit, which sets the flag. The thicknesses are already stored when this warning
// appears.
void kyThicknessTable::Committed(kyDialogPort& port)
{
    if (m_bInvalidActive)
        port.Message("The current thickness is not valid.\nNo thickness assignment takes place.", kyMB_OK,
                     kyMB_ICONWARNING);
}

kyTableDesc kyLevelTable::Describe() const
{
    kyTableDesc d;
    d.caption = "Levels";
    d.columns = {IntColumn("Level Id", 10), TextColumn("Label", 20),
                 RealColumn(UnitHeader("Elevation", m_pUnit, UC_LENGTH), 10)};
    d.entityWord = "Level";
    d.printTitle = "Level Table";
    // Commit numbers levels by grid row, so a level that moves up takes a new number.
    d.canCutRows = true;
    d.ownLocking = true;
    return d;
}

int kyLevelTable::RecordCount() const
{
    return m_pLevels ? static_cast<int>(m_pLevels->size()) : 0;
}

void kyLevelTable::LoadRows()
{
    if (!m_pLevels)
        return;
    int row = 0;
    for (const kyLevel& l : *m_pLevels)
        FillLabelRow(m_Grid, ++row, l.label, l.fElevation);
    m_Grid.SetLocked(1, 2, true);
}

void kyLevelTable::Opened(kyDialogPort& port)
{
    if (!m_bModelLocked)
        return;
    for (int id : {int(kyIDC_OK), int(kyIDC_ROW_COUNT), int(kyIDC_NEW_ROWS)})
        port.EnableItem(id, false);
    port.SetItemText(kyIDC_CANCEL, "Close");
    port.Message(kLockedText, kyMB_OK, kyMB_ICONINFORMATION);
}

std::optional<kyTableFailure> kyLevelTable::Validate()
{
    // The elevation has to be filled in, but its value is not limited: zero, negative and unsorted
    // elevations pass.
    return CheckLabels(m_Grid, CountDataRows(m_Grid, 2, 3), "Level");
}

// The new list holds the rows up to the last one with data, in grid order; elevations are not
// sorted.
void kyLevelTable::Commit()
{
    const int n = CountDataRows(m_Grid, 2, 3);
    std::vector<kyLevel> records;
    for (int j = 1; j <= n; ++j) {
        kyLevel l(j);
        l.label = cut_text(m_Grid.Text(j, 2), kLabelChars);
        l.fElevation = m_Grid.RealValue(j, 3);
        records.push_back(l);
    }
    *m_pLevels = std::move(records);
}
