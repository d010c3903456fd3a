/*
 * Edits the concrete design criteria for beams, columns and plates, one row per record with the
 * row number as the record number. The base class supplies the shared description, the handling of
 * a locked model and the choice of the active criteria; each table adds its columns, checks and
 * commit. Drop-downs of new rows are filled by RowsAdded and therefore left out when data rows are
 * counted. Commit needs a passed Validate and a set m_pCriteria, replaces the list, then calls
 * FinishCommit, whose result Committed reports.
 */
#include "dialogs/core/tables/kyConcreteCriteriaTables.h"

#include <algorithm>

#include "dialogs/core/kvsStringTable.h"
#include "dialogs/core/kyDialogPort.h"
#include "tools/kvsLabelRules.h"
#include "tools/kvsText.h"
#include "tools/kyUnit.h"

static const kyStringTableEntries s_Strings{{1141, "Concrete Beam Design Criteria"},
                                            {1151, "Concrete Column Design Criteria"},
                                            {1171, "Concrete Plate Design Criteria"}};

namespace {

// The records store a bar as its position in this list, not as a size, so they hold only for the
// database the list was made from.
kyChoiceList BarChoices(const kyBarDatabase* database)
{
    return MakeChoiceList(database ? FormatRebarSizeList(database->bars) : std::string());
}

// A default bar position that the database has: its last bar when it has fewer.
int BarDefault(const kyBarDatabase* database, int position)
{
    // Position 4 stays 4 with eleven bars and becomes 2 with three. Without bars, min(4, -1) is -1
    // and the outer max lifts it to 0.
    const int bars = database ? static_cast<int>(database->bars.size()) : 0;
    return std::max(0, std::min(position, bars - 1));
}

// Takes the largest count over several column spans, so a caller can skip the drop-down columns
// between them. Counts of 2 and 4 give 4.
int MaxDataRows(const kyGridModel& grid, std::initializer_list<std::pair<int, int>> spans)
{
    int n = 0;
    for (const auto& [first, last] : spans)
        n = std::max(n, CountDataRows(grid, first, last));
    return n;
}

// Serves the messages only; the commits number records by row.
int Id(const kyGridModel& grid, int row)
{
    return static_cast<int>(grid.IntValue(row, 1));
}

// The record a row rebuilds: the one that row showed, so that fields without a column keep their values.
template <typename T> T RowRecord(const std::vector<T>& old, int row)
{
    // Row 2 starts from old[1]; a row past the old list starts from T(-1), a new record. The match
    // is by position, so row k has to be the one LoadRows filled from record k - 1. The number is
    // then set to the row in either case.
    T r = row <= static_cast<int>(old.size()) ? old[row - 1] : T(-1);
    r.number = row;
    return r;
}

template <typename T> int Count(const std::vector<T>* records)
{
    return records ? static_cast<int>(records->size()) : 0;
}

} // namespace

kyTableDesc kyConcreteCriteriaTable::Common(int captionId, const char* caption, const char* printTitle,
                                            const char* entity, const char* assignText) const
{
    kyTableDesc d;
    d.captionStringId = captionId;
    d.caption = caption;
    d.printTitle = printTitle;
    d.entityWord = entity;
    // Goes with Opened, which disables the controls of a locked model itself.
    d.ownLocking = true;
    // Describe is const, yet the check box needs a writable pointer to the member it is bound to.
    // The description therefore must not outlive the table.
    auto* self = const_cast<kyConcreteCriteriaTable*>(this);
    d.checks = {{kyIDC_RC_ASSIGN, assignText, &self->m_bAssignToSelected}};
    return d;
}

void kyConcreteCriteriaTable::Opened(kyDialogPort& port)
{
    port.SetItemText(kyIDC_OK, "Apply");
    m_Grid.SetLocked(1, 2, true); // the first criteria keeps its label
    m_Grid.SetActiveCell(m_nActiveCriteria, 1);
    // The label lock and the active cell above apply to every model; what follows is for a locked
    // one, where OK, the row controls and the assignment are switched off.
    if (!m_bModelLocked)
        return;
    for (int id : {int(kyIDC_OK), int(kyIDC_ROW_COUNT), int(kyIDC_NEW_ROWS), int(kyIDC_RC_ASSIGN)})
        port.EnableItem(id, false);
    port.SetItemText(kyIDC_CANCEL, "Close");
    port.Message("The Model is locked.\nYou can not modify data in the spreadsheet.", kyMB_OK, kyMB_ICONINFORMATION);
}

// Runs after the new list is in place, with rows as its length. An active row outside 1 to rows
// matters only when assignment is asked for: active row 5 with 3 rows gives -1 and the warning,
// but without the check box 5 is kept.
void kyConcreteCriteriaTable::FinishCommit(int rows)
{
    m_nActiveCriteria = m_Grid.ActiveRow();
    m_bInvalidActive = m_bAssignToSelected && (m_nActiveCriteria < 1 || m_nActiveCriteria > rows);
    if (m_bInvalidActive)
        m_nActiveCriteria = -1;
}

// The text comes from the derived table, so one warning path serves all three.
void kyConcreteCriteriaTable::Committed(kyDialogPort& port)
{
    if (m_bInvalidActive)
        port.Message(NotValidMessage(), kyMB_OK, kyMB_ICONWARNING);
}

// Beams.

kyTableDesc kyBeamRcCriteriaTable::Describe() const
{
    kyTableDesc d = Common(1141, "Concrete Beam Design Criteria", "RC Beam Design Criteria Table",
                           "beam RC design criteria", "Assign active criteria to selected members");
    d.columns = {IntColumn("Beam RC Id", 8),
                 TextColumn("Label", 18),
                 IntColumn("Stirrup Legs", 8),
                 ComboColumn("Stirrup Size", 8, BarChoices(m_pBarDatabase)),
                 RealColumn(UnitHeader("Bottom Cover", m_pUnit, UC_DIMENSION), 10),
                 RealColumn(UnitHeader("Top Cover", m_pUnit, UC_DIMENSION), 10)};
    d.fillable = {3, 4, 5, 6};
    return d;
}

int kyBeamRcCriteriaTable::RecordCount() const
{
    return Count(m_pCriteria);
}

void kyBeamRcCriteriaTable::LoadRows()
{
    if (!m_pCriteria)
        return;
    int row = 0;
    for (const kyBmRcCrit& c : *m_pCriteria) {
        ++row;
        // The id shown is the position in the list, not c.number, and is locked, as Commit numbers
        // the records the same way.
        m_Grid.SetInt(row, 1, row);
        m_Grid.SetLocked(row, 1, true);
        m_Grid.SetText(row, 2, c.label);
        m_Grid.SetInt(row, 3, c.stirrupLegs);
        m_Grid.SetChoiceIndex(row, 4, c.stirrupBarIndex);
        m_Grid.SetNumber(row, 5, c.bottomCover);
        m_Grid.SetNumber(row, 6, c.topCover);
    }
}

// Only the stirrup size is set here; Validate asks for the other cells once the row counts as
// data.
void kyBeamRcCriteriaTable::RowsAdded(int first)
{
    for (int row = first; row <= m_Grid.Rows(); ++row)
        m_Grid.SetChoiceIndex(row, 4, BarDefault(m_pBarDatabase, 0));
}

int kyBeamRcCriteriaTable::DataRows() const
{
    // Column 4 is skipped because RowsAdded fills it: counting it would turn untouched new rows
    // into data that fails for its empty cells.
    return MaxDataRows(m_Grid, {{2, 3}, {5, 6}});
}

std::optional<kyTableFailure> kyBeamRcCriteriaTable::Validate()
{
    const int n = DataRows();
    // This comes before the value checks so that an empty cell is reported as empty and not as a
    // bad number.
    if (auto f = FindEmptyCell(m_Grid, n, 2, 6, "beam RC design criteria"))
        return f;
    for (int row = 1; row <= n; ++row) {
        const int id = Id(m_Grid, row);
        const std::string reason = IsValidLabel(m_Grid.Text(row, 2));
        if (!reason.empty())
            return kyTableFailure{row, 1, LabelRefusal("Beam RC design criteria", reason)};
        if (m_Grid.IntValue(row, 3) < 1)
            return kyTableFailure{row, 1, kyFormat("Invalid stirrup legs input for beam RC design %d.", id)};
        if (m_Grid.ChoiceIndex(row, 4) < 0)
            return kyTableFailure{row, 1, kyFormat("Invalid stirrup rebar designation for beam RC design %d.", id)};
        if (m_Grid.RealValue(row, 5) <= 0.0 || m_Grid.RealValue(row, 6) <= 0.0)
            return kyTableFailure{row, 1, kyFormat("Invalid concrete cover(s) for beam RC design %d.", id)};
    }
    return std::nullopt;
}

void kyBeamRcCriteriaTable::Commit()
{
    const int n = DataRows();
    std::vector<kyBmRcCrit> criteria;
    for (int row = 1; row <= n; ++row) {
        kyBmRcCrit c = RowRecord(*m_pCriteria, row);
        c.label = cut_text(m_Grid.Text(row, 2), kLabelChars);
        c.stirrupLegs = static_cast<int>(m_Grid.IntValue(row, 3));
        c.stirrupBarIndex = m_Grid.ChoiceIndex(row, 4);
        c.bottomCover = m_Grid.RealValue(row, 5);
        c.topCover = m_Grid.RealValue(row, 6);
        criteria.push_back(c);
    }
    *m_pCriteria = std::move(criteria);
    FinishCommit(n);
}

const char* kyBeamRcCriteriaTable::NotValidMessage() const
{
    return "The current beam RC design criteria is not valid.\nNo design criteria assignment takes place.";
}

// Columns.

kyTableDesc kyColumnRcCriteriaTable::Describe() const
{
    kyTableDesc d = Common(1151, "Concrete Column Design Criteria", "RC Column Design Criteria Table",
                           "column RC design criteria", "Assign active criteria to selected members");
    // One list serves tie, start bar and end bar, so an index means the same bar in all three.
    const kyChoiceList bars = BarChoices(m_pBarDatabase);
    // The order gives the stored sway values: 0 for No, 1 for Yes.
    const kyChoiceList noYes = MakeChoiceList("No\tYes");
    d.columns = {IntColumn("Column RC Id", 6),
                 TextColumn("Label", 12),
                 ComboColumn("X-Sway?", 6, noYes),
                 ComboColumn("Y-Sway?", 6, noYes),
                 RealColumn(UnitHeader("Lux", m_pUnit, UC_LENGTH), 6),
                 RealColumn(UnitHeader("Luy", m_pUnit, UC_LENGTH), 6),
                 RealColumn("Kx", 4),
                 RealColumn("Ky", 4),
                 IntColumn("Tie Legs", 6),
                 ComboColumn("Tie Size", 6, bars),
                 RealColumn(UnitHeader("Cover to Tie", m_pUnit, UC_DIMENSION), 6),
                 ComboColumn("Start Bar Size", 6, bars),
                 ComboColumn("End Bar Size", 6, bars),
                 ComboColumn("Bar Layout", 7, MakeChoiceList("All Sides\tMajor Sides\tMinor Sides\tEqual Sides")),
                 ComboColumn("Confinement", 7, MakeChoiceList("Tied\tSpiral"))};
    d.fillable = {3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    d.texts = {{kyIDC_RC_NOTE, "Note: Enter 0 for Lux or Luy if you want the program to use the member lengths as "
                               "the unbraced length."}};
    return d;
}

int kyColumnRcCriteriaTable::RecordCount() const
{
    return Count(m_pCriteria);
}

void kyColumnRcCriteriaTable::LoadRows()
{
    if (!m_pCriteria)
        return;
    int row = 0;
    for (const kyColRcCrit& c : *m_pCriteria) {
        ++row;
        m_Grid.SetInt(row, 1, row);
        m_Grid.SetLocked(row, 1, true);
        m_Grid.SetText(row, 2, c.label);
        // sway, Lu and K hold x at index 0 and y at index 1, in line with the paired columns.
        m_Grid.SetChoiceIndex(row, 3, c.sway[0]);
        m_Grid.SetChoiceIndex(row, 4, c.sway[1]);
        m_Grid.SetNumber(row, 5, c.Lu[0]);
        m_Grid.SetNumber(row, 6, c.Lu[1]);
        m_Grid.SetNumber(row, 7, c.K[0]);
        m_Grid.SetNumber(row, 8, c.K[1]);
        m_Grid.SetInt(row, 9, c.stirruplegs);
        m_Grid.SetChoiceIndex(row, 10, c.stirrupBarIndex);
        m_Grid.SetNumber(row, 11, c.cover);
        m_Grid.SetChoiceIndex(row, 12, c.colBarStartIndex);
        m_Grid.SetChoiceIndex(row, 13, c.colBarEndIndex);
        m_Grid.SetChoiceIndex(row, 14, c.barLayout);
        m_Grid.SetChoiceIndex(row, 15, c.confinement);
    }
}

// Sets the seven drop-down columns 3, 4, 10 and 12 to 15, which DataRows skips; a new drop-down
// has to be taken into account in both.
void kyColumnRcCriteriaTable::RowsAdded(int first)
{
    for (int row = first; row <= m_Grid.Rows(); ++row) {
        m_Grid.SetChoiceIndex(row, 3, 0);
        m_Grid.SetChoiceIndex(row, 4, 0);
        m_Grid.SetChoiceIndex(row, 10, BarDefault(m_pBarDatabase, 0));
        // The start and end bars begin at the fifth size, or at the last one in a shorter
        // database, while ties begin at the first.
        m_Grid.SetChoiceIndex(row, 12, BarDefault(m_pBarDatabase, 4));
        m_Grid.SetChoiceIndex(row, 13, BarDefault(m_pBarDatabase, 4));
        m_Grid.SetChoiceIndex(row, 14, 0);
        m_Grid.SetChoiceIndex(row, 15, 0); // tied, as a new record is
    }
}

int kyColumnRcCriteriaTable::DataRows() const
{
    return MaxDataRows(m_Grid, {{2, 2}, {5, 9}, {11, 11}});
}

// Rows are checked top down and columns left to right, and the first failure is returned. The
// drop-down tests catch a negative index, which Commit would otherwise store as a bar or layout
// position.
std::optional<kyTableFailure> kyColumnRcCriteriaTable::Validate()
{
    const int n = DataRows();
    if (auto f = FindEmptyCell(m_Grid, n, 2, 15, "column RC design criteria"))
        return f;
    for (int row = 1; row <= n; ++row) {
        const int id = Id(m_Grid, row);
        // format must hold exactly one %d, for the id.
        const auto refuse = [&](const char* format) { return kyTableFailure{row, 1, kyFormat(format, id)}; };
        const std::string reason = IsValidLabel(m_Grid.Text(row, 2));
        if (!reason.empty())
            return kyTableFailure{row, 1, LabelRefusal("Column RC design criteria", reason)};
        if (m_Grid.ChoiceIndex(row, 3) < 0)
            return refuse("Invalid X-Sway condition for column RC design %d.");
        if (m_Grid.ChoiceIndex(row, 4) < 0)
            return refuse("Invalid Y-Sway condition for column RC design %d.");
        // Zero is allowed here, as it asks for the member length; the K factors below multiply
        // that length and must be above 0.
        if (m_Grid.RealValue(row, 5) < 0.0 || m_Grid.RealValue(row, 6) < 0.0)
            return refuse("Invalid unbraced length for column RC design %d.");
        if (m_Grid.RealValue(row, 7) <= 0.0 || m_Grid.RealValue(row, 8) <= 0.0)
            return refuse("Invalid K factor for column RC design %d.");
        if (m_Grid.IntValue(row, 9) < 1)
            return refuse("Invalid number of tie legs for column RC design %d.");
        if (m_Grid.ChoiceIndex(row, 10) < 0)
            return refuse("Invalid tie size for column RC design %d.");
        // Any cover above 0 in the model's units: 0.75 in and 0.05 m are both real covers.
        if (m_Grid.RealValue(row, 11) <= 0.0)
            return refuse("Invalid concrete cover for column RC design %d.");
        if (m_Grid.ChoiceIndex(row, 12) < 0 || m_Grid.ChoiceIndex(row, 13) < 0)
            return refuse("Invalid start or end bar size for column RC design %d.");
        if (m_Grid.ChoiceIndex(row, 14) < 0)
            return refuse("Invalid bar layout specification for column RC design %d.");
        if (m_Grid.ChoiceIndex(row, 15) < 0)
            return refuse("Invalid confinement specified for column RC design %d.");
    }
    return std::nullopt;
}

// Writes back columns 2 to 15 in the order in which LoadRows filled them; a new column needs both
// sides changed and the spans in DataRows checked.
void kyColumnRcCriteriaTable::Commit()
{
    const int n = DataRows();
    std::vector<kyColRcCrit> criteria;
    for (int row = 1; row <= n; ++row) {
        kyColRcCrit c = RowRecord(*m_pCriteria, row);
        c.label = cut_text(m_Grid.Text(row, 2), kLabelChars);
        c.sway[0] = m_Grid.ChoiceIndex(row, 3);
        c.sway[1] = m_Grid.ChoiceIndex(row, 4);
        c.Lu[0] = m_Grid.RealValue(row, 5);
        c.Lu[1] = m_Grid.RealValue(row, 6);
        c.K[0] = m_Grid.RealValue(row, 7);
        c.K[1] = m_Grid.RealValue(row, 8);
        c.stirruplegs = static_cast<int>(m_Grid.IntValue(row, 9));
        c.stirrupBarIndex = m_Grid.ChoiceIndex(row, 10);
        c.cover = m_Grid.RealValue(row, 11);
        c.colBarStartIndex = m_Grid.ChoiceIndex(row, 12);
        c.colBarEndIndex = m_Grid.ChoiceIndex(row, 13);
        c.barLayout = m_Grid.ChoiceIndex(row, 14);
        c.confinement = m_Grid.ChoiceIndex(row, 15);
        criteria.push_back(c);
    }
    *m_pCriteria = std::move(criteria);
    FinishCommit(n);
}

const char* kyColumnRcCriteriaTable::NotValidMessage() const
{
    return "The current column RC design criteria is not valid.\nNo design criteria assignment takes place.";
}

// Plates.

kyTableDesc kyPlateRcCriteriaTable::Describe() const
{
    kyTableDesc d = Common(1171, "Concrete Plate Design Criteria", "RC Plate Design Criteria Table",
                           "Plate RC design criteria", "Assign active criteria to selected shells");
    // No column is a drop-down, so there are no defaults to set and the data rows can be counted
    // over one span, 2 to 6.
    d.columns = {IntColumn("Plate RC Id", 8),
                 TextColumn("Label", 20),
                 RealColumn(UnitHeader("Bottom Cover_x", m_pUnit, UC_DIMENSION), 10),
                 RealColumn(UnitHeader("Bottom Cover_y", m_pUnit, UC_DIMENSION), 10),
                 RealColumn(UnitHeader("Top Cover_x", m_pUnit, UC_DIMENSION), 10),
                 RealColumn(UnitHeader("Top Cover_y", m_pUnit, UC_DIMENSION), 10)};
    d.fillable = {3, 4, 5, 6};
    return d;
}

int kyPlateRcCriteriaTable::RecordCount() const
{
    return Count(m_pCriteria);
}

void kyPlateRcCriteriaTable::LoadRows()
{
    if (!m_pCriteria)
        return;
    int row = 0;
    for (const kyPlateRcCrit& c : *m_pCriteria) {
        ++row;
        m_Grid.SetInt(row, 1, row);
        m_Grid.SetLocked(row, 1, true);
        m_Grid.SetText(row, 2, c.label);
        m_Grid.SetNumber(row, 3, c.cover_x_bottom);
        m_Grid.SetNumber(row, 4, c.cover_y_bottom);
        m_Grid.SetNumber(row, 5, c.cover_x_top);
        m_Grid.SetNumber(row, 6, c.cover_y_top);
    }
}

std::optional<kyTableFailure> kyPlateRcCriteriaTable::Validate()
{
    // The same span is used in Commit; if the two differed, rows could be stored unchecked.
    const int n = CountDataRows(m_Grid, 2, 6);
    if (auto f = FindEmptyCell(m_Grid, n, 2, 6, "Plate RC design criteria"))
        return f;
    for (int row = 1; row <= n; ++row) {
        const std::string reason = IsValidLabel(m_Grid.Text(row, 2));
        if (!reason.empty())
            return kyTableFailure{row, 1, LabelRefusal("Plate RC design criteria", reason)};
        // All four covers must be above 0: 1.5, 1.5, 0, 1.5 is refused for its Top Cover_x.
        for (int col = 3; col <= 6; ++col)
            if (m_Grid.RealValue(row, col) <= 0.0)
                return kyTableFailure{row, 1,
                                      kyFormat("Invalid plate cover(s) for Plate RC design %d.", Id(m_Grid, row))};
    }
    return std::nullopt;
}

void kyPlateRcCriteriaTable::Commit()
{
    const int n = CountDataRows(m_Grid, 2, 6);
    std::vector<kyPlateRcCrit> criteria;
    for (int row = 1; row <= n; ++row) {
        kyPlateRcCrit c = RowRecord(*m_pCriteria, row);
        c.label = cut_text(m_Grid.Text(row, 2), kLabelChars);
        // Columns 3 to 6 run bottom x, bottom y, top x, top y, as in LoadRows; all are plain
        // numbers, so a swap would pass unnoticed.
        c.cover_x_bottom = m_Grid.RealValue(row, 3);
        c.cover_y_bottom = m_Grid.RealValue(row, 4);
        c.cover_x_top = m_Grid.RealValue(row, 5);
        c.cover_y_top = m_Grid.RealValue(row, 6);
        criteria.push_back(c);
    }
    *m_pCriteria = std::move(criteria);
    // Called after the list is replaced, so a valid m_nActiveCriteria is a row of the new list and
    // equals that record's number.
    FinishCommit(n);
}

const char* kyPlateRcCriteriaTable::NotValidMessage() const
{
    // Shown by Committed when the active row is no stored criteria.
    return "The current Plate RC design criteria is not valid.\nNo design criteria assignment takes place.";
}
