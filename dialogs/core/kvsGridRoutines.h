// The routines every spreadsheet dialog shares: add, count, check, delete, fill, print and export rows, make
// a dialog read-only and fit the column widths. They keep no state: each call gets the grid, the dialog's
// port, or both. Checks report only the first problem, make column 1 of its row the active cell and return
// false; the Find... forms return that problem without showing it, for the table bindings' validation.
#pragma once

#include <functional>
#include <initializer_list>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dialogs/core/kyGridModel.h"

class kyDialogPort;
struct kyBar;

inline constexpr long kMaxNewRows = 100000;

// The first problem a check found: its row and column and the message to show.
struct kyTableFailure {
    int row = 0;
    int col = 1;
    std::string message;
};

// Adds `count` rows; with numbering column 1 of each gets the next number (after the number in column 1 of
// the last row; 1 when there is none or it is not a number) and is locked. Column 1 of the first new row
// becomes active. A count outside 1 to 100000 is refused with the range message and adds nothing; returns
// the first new row, 0 when refused.
int AppendGridRows(kyGridModel& grid, kyDialogPort& port, long count, bool numbering);

// Last row in which some cell of columns first to last holds text (blanks count); 0 when none.
int CountDataRows(const kyGridModel& grid, int firstCol, int lastCol);

// The first cell of rows 1 to lastRow, row by row from the left, whose text is not what it holds
// (kyGridModel::Reads), named like an empty cell: "Invalid input for Node 2, X [ft]: \"abc\" is not a
// number." The row is named by the number in column 1, or by its position when column 1 holds no record
// number (rowsByPosition) or no readable one. The failing cell becomes the active one. Cells for which
// `unread` is true are not looked at.
std::optional<kyTableFailure> FindUnreadableCell(const kyGridModel& grid, int lastRow, const std::string& entityWord,
                                                 bool rowsByPosition,
                                                 const std::function<bool(int row, int col)>& unread = nullptr);
// The first empty cell of columns firstCol to lastCol of rows 1 to rowCount: "Invalid empty input for Node 3, Y
// [ft]" (the row named by the number in column 1).
std::optional<kyTableFailure> FindEmptyCell(const kyGridModel& grid, int rowCount, int firstCol, int lastCol,
                                            const std::string& entityWord);
// The first number or choice cell that held a record's value (kyGridModel::Cell::held) and is empty, in a row that
// still holds a number the user can edit (a row emptied of its numbers is one the table drops or refuses by its
// own rules): "Invalid empty input for Member 3, Local Angle (deg)". Rows are named as FindUnreadableCell names them.
std::optional<kyTableFailure> FindClearedCell(const kyGridModel& grid, const std::string& entityWord,
                                              bool rowsByPosition,
                                              const std::function<bool(int row, int col)>& unread = nullptr);
// A number outside what its column allows, said with the row, the column and the range: `sentence` (the
// table's own refusal of the row), then "<header> must be <requirement>." on a line of its own; the cell is made
// the active one.
kyTableFailure CellRangeFailure(const kyGridModel& grid, int row, int col, const std::string& sentence,
                                const std::string& requirement);
// The shown checks of a grid that is not a table binding's (whose OK reads every cell itself): the first empty
// cell of the columns, then the first cell of rows 1 to rowCount that does not read (FindUnreadableCell).
bool CheckEmptyCells(kyGridModel& grid, kyDialogPort& port, int rowCount, int firstCol, int lastCol,
                     const std::string& entityWord);
// Columns 1 to 7 of the load rows of the steel member calculators, named by the row index.
bool CheckEmptyLoadCells(kyGridModel& grid, kyDialogPort& port, int rowCount);
// Labels of column 2, compared without regard to case.
std::optional<kyTableFailure> FindDuplicateLabel(const kyGridModel& grid, int rowCount);
bool CheckDuplicateLabels(kyGridModel& grid, kyDialogPort& port, int rowCount);
// Shows a failure found by a Find... routine: the message, and column `col` of its row made active.
void ShowTableFailure(kyGridModel& grid, kyDialogPort& port, const kyTableFailure& failure);

// Removes the rows whose every cell is selected, moving the texts of the others up; types and locks stay
// with their positions. With no whole row selected it says so and leaves the grid.
void DeleteSelectedRows(kyGridModel& grid, kyDialogPort& port);

// Shares `target` column units among the columns in proportion to `widths` (changed in place); the
// remainder of the truncation goes one unit each to the first columns.
void FitColumnWidths(std::vector<int>& widths, int target);

// Right click on (row, col): after a question, the clicked cell's trimmed text goes into every cell of its
// column, or only into the selected ones when some are selected.
void AutoFillColumn(kyGridModel& grid, kyDialogPort& port, const std::set<int>& fillable, int row, int col,
                    bool readOnly);

// The selected block (the whole table when nothing is selected) to the printer the user chooses.
void PrintSpreadSelection(const kyGridModel& grid, kyDialogPort& port, const std::string& title);

// Save as .htm, .txt (tab between columns, CR LF after rows) or .xls (SpreadsheetML 2003); the extension
// decides, any other gives "Invalid file format specified". `append` adds .htm and .txt exports to an
// existing file. A replaced file is written beside itself and renamed; a failure leaves it and is reported.
// A `title` names the table in the page's <title> and on a line before it (.htm, .txt).
void ExportSpreadData(const kyGridModel& grid, kyDialogPort& port, bool append,
                      const std::string& title = std::string());
// The exported texts (headers first), for the export and for tests.
std::string GridToHtml(const kyGridModel& grid, int firstRow, int lastRow, int firstCol, int lastCol,
                       const std::string& title);
std::string GridToText(const kyGridModel& grid);
std::string GridToSpreadsheetML(const kyGridModel& grid);

// A locked model or a table of only selected entities: OK, the row count, New Rows and Cut Selected Rows
// disabled, Cancel reads "Close", and the reasons shown.
void LockGridDialog(kyDialogPort& port, bool showSelectedOnly, bool modelLocked);
// The same for a table that locks its own controls: they are disabled, Cancel reads "Close", and the lock is said.
void ShowTableLocked(kyDialogPort& port, std::initializer_list<int> controls);

// "#3\t#4\t..." of the bar sizes, in database order.
std::string FormatRebarSizeList(const std::vector<kyBar>& bars);

// The range messages of the dialogs' fields.
std::string IntRangeMessage(long low, long high);
std::string RealRangeMessage(double low, double high);
