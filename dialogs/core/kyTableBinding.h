// One table dialog's logic over the grid: what it shows, how its rows are checked and how they become
// records. The wx table dialog (CkvsGridDialog) drives any binding; tests drive it through a
// kyScriptedDialogPort.
//
// To add a table:
//  1. Derive from kyTableBinding (tables/kyNodeTable.h is the pattern). Give it public pointers to the record
//     vectors it edits (m_pNodes, ...) and its own settings.
//  2. Describe() returns the caption string, columns (headers, relative widths, what each holds: TextColumn,
//     RealColumn, IntColumn, ComboColumn), the entity word that names a row in refusals, the fill-able columns,
//     the print title and any extra buttons and texts; register the caption in the string table.
//  3. RecordCount() is the number of records shown; LoadRows() fills one row per record after the grid is set
//     up (number in column 1, locked; reals with SetNumber so that unchanged values keep their precision).
//  4. Validate() returns the first failing row with its message, before anything changes (the helpers
//     FindEmptyCell and FindExistingRowsFailure do the shared steps); Commit() rebuilds the records. Every
//     number and choice cell has been read whole before Validate runs (FindUnreadableCell), so IntValue,
//     RealValue and ChoiceIndex give what the user typed.
//  5. For the wx dialog, derive a class from CkvsGridDialog and the binding (CNodeDataDlg in
//  dialogs/wx/CTableDialogs.h).
#pragma once

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dialogs/core/kvsGridRoutines.h"
#include "dialogs/core/kyGridModel.h"

class kyDialogPort;
struct kyUnit;

// A button of a table's own beside the shared ones (Round-off Coordinates, ...).
struct kyTableButton {
    int controlId;
    std::string label;
    std::function<void(kyDialogPort&)> action;
    // Set instead of action for a button that ends the dialog as OK does when it returns true.
    std::function<bool(kyDialogPort&)> finish = nullptr;
};

// A choice above the grid that picks what the grid shows (the load case of the load tables). `choose` gets
// the index picked and returns the index now shown: the old one when the rows shown were refused.
struct kyTableSelector {
    int controlId = 0;
    int labelId = 0;
    std::string label;
    std::vector<std::string> items;
    int selected = -1;
    std::function<int(kyDialogPort&, int)> choose;
};

// A list above the grid with its own button beside it (Apply to Selected Rows): the list's position (-1: none)
// is written to `selected` before any button runs. A button id of 0: the list alone.
struct kyTableChoice {
    int controlId = 0;
    int labelId = 0;
    std::string label;
    std::vector<std::string> items;
    int* selected = nullptr;
    kyTableButton button;
};

// A number field above the grid (a generator's ratio or step), read whole into `value` before any button runs;
// a text that is no number stops the button with the framework's message.
struct kyTableEdit {
    int controlId = 0;
    int labelId = 0;
    std::string label;
    double* value = nullptr;
    std::string unit;
};

// A check box of a table's own (Assign active section ...), bound to an int flag of the binding.
struct kyTableCheck {
    int controlId;
    std::string label;
    int* value;
};

struct kyTableDesc {
    int captionStringId = 0; // 0: the caption as it stands
    std::string caption;     // shown when the string is missing
    std::vector<kyGridColumn> columns;
    std::set<int> fillable;
    std::string printTitle;
    // Names a row in the refusal of a cell that does not read: "Node" gives "Node 2" (the number in column 1),
    // or "Node in row 2" when the rows are named by position. Empty: the caption.
    std::string entityWord;
    bool rowsByPosition = false;
    bool canAddRows = true;
    bool canCutRows = false;      // a "Cut Selected Rows" button
    bool numberNewRows = true;    // New Rows numbers column 1 (tables keyed by a typed id leave it empty)
    bool ownLocking = false;      // the binding disables its own controls in Opened instead of LockGridDialog
    bool listsAll = false;        // every record shows whatever the selection; show-selected only locks the fill
    bool ignoreDeleteKey = false; // the Delete key does nothing in the grid
    std::vector<kyTableCheck> checks;
    std::vector<kyTableButton> buttons;
    std::vector<std::pair<int, std::string>> texts; // static texts: control id, text
    std::optional<kyTableSelector> selector;
    std::vector<kyTableChoice> choices;
    std::vector<kyTableEdit> edits;
    std::string okLabel = "OK";
};

class kyTableBinding {
public:
    virtual ~kyTableBinding() = default;

    // The caller's settings of every grid dialog.
    const kyUnit* m_pUnit = nullptr;
    kyColor m_crAltRowColor = 0xFFFFFF;
    int m_bShowSelectedOnly = 0;
    int m_bModelLocked = 0;
    long m_nNewRows = 1; // range-checked 1 to 100000 when used
    // Own.
    kyGridModel m_Grid;

    virtual kyTableDesc Describe() const = 0;
    // Number of records shown (all, or only the selected ones).
    virtual int RecordCount() const = 0;
    virtual void LoadRows() = 0;
    virtual std::optional<kyTableFailure> Validate() = 0;
    virtual void Commit() = 0;
    // Before Open builds anything: working copies of a table's own.
    virtual void Prepare() {}
    // After Open has filled the grid, and after Commit on OK: texts, locks and messages of a table's own.
    virtual void Opened(kyDialogPort& port) { (void)port; }
    virtual void Committed(kyDialogPort& port) { (void)port; }
    // A cell's text was changed by the user (a combo's choice included).
    virtual void CellChanged(kyDialogPort& port, int row, int col) { (void)port, (void)row, (void)col; }
    // New Rows added rows first to the last one.
    virtual void RowsAdded(int first) { (void)first; }
    // Asked before OK checks anything (a question to the user); false leaves the dialog open.
    virtual bool ConfirmOK(kyDialogPort& port) { return (void)port, true; }
    // A cell whose text this table does not read, so that the check of typed numbers leaves it alone.
    virtual bool Unread(int row, int col) const { return (void)row, (void)col, false; }

    bool ReadOnly() const { return m_bModelLocked != 0 || (m_bShowSelectedOnly != 0 && !m_bListsAll); }
    int OldRowCount() const { return m_nOldRowCount; }

    // The grid dialog's steps. Open: caption and button texts, read-only state, grid set-up, rows.
    void Open(kyDialogPort& port);
    // The grid part of Open again: read-only state, columns and rows from the records.
    void Refill(kyDialogPort& port);
    // New Rows with the count from the row-count field; false when the count is refused.
    virtual bool NewRows(kyDialogPort& port);
    void RightClick(kyDialogPort& port, int row, int col);
    void Print(kyDialogPort& port);
    void Save(kyDialogPort& port, bool appendSave);
    // Cut Selected Rows.
    virtual void CutRows(kyDialogPort& port);
    // OK: the first failure is shown and its cell made active (false, nothing changed), else the records are
    // rebuilt (true). The generators, which ask and refuse in steps of their own, replace it.
    virtual bool OK(kyDialogPort& port);

protected:
    // The first cell of the grid that does not read as what it holds (see FindUnreadableCell).
    std::optional<kyTableFailure> FindUnreadableRow() const;
    // The first number or choice of a record that the user emptied in a row that is still kept (FindClearedCell):
    // asked after Validate, whose own refusals of empty cells come first.
    std::optional<kyTableFailure> FindClearedRecordCell() const;

    int m_nOldRowCount = 0;
    bool m_bListsAll = false;
};

// The existing-rows check of the tables whose records cannot be removed here: fewer data rows than records
// names the first missing row and the last old row in `sentence` (two %s), followed by the two lines on
// deleting with the editing command, in `plural`.
std::optional<kyTableFailure> FindExistingRowsFailure(const kyGridModel& grid, int dataRows, int oldRows,
                                                      const char* sentence, const std::string& plural);

// Entity status of the "Normal\tSelected\tFrozen" column: the index from the flags, and back.
int StatusIndex(int status);
int StatusFromText(const std::string& text);
kyChoiceList StatusChoices();

// "%d: %s" of each record's label, position from 1.
template <typename T> kyChoiceList RecordChoices(const std::vector<T>* records);

// "X [ft]": a header with the label of the unit of a category (kyUnitCategory) of the table's system.
std::string UnitHeader(const char* header, const kyUnit* unit, int category);

// Degrees of the tables to radians and back.
inline constexpr double kDegreesPerRadian = 57.29577951;

template <typename T> kyChoiceList RecordChoices(const std::vector<T>* records)
{
    std::vector<std::string> items;
    if (records)
        for (std::size_t i = 0; i < records->size(); ++i)
            items.push_back(std::to_string(i + 1) + ": " + (*records)[i].label);
    return MakeChoiceList(std::move(items));
}
