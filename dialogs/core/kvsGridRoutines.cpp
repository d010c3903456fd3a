/*
 * Holds the work that spreadsheet dialogs share on a kyGridModel: adding and deleting rows,
 * validating cells, filling columns, exporting and printing. Row 0 carries the column headings and
 * data starts at row 1, column 1, which the loops and messages rely on. The Find functions only
 * look and return the first kyTableFailure, while the Check functions show such a failure through
 * ShowTableFailure and return false. Exports are built as one string by the HTML, text or
 * SpreadsheetML builders before ExportSpreadData hands it to ReplaceFile.
 */
#include "dialogs/core/kvsGridRoutines.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <sstream>

#include "app/shell/kvsReplaceFile.h"
#include "dialogs/core/kyDialogPort.h"
#include "rc/kyBarDatabase.h"
#include "tools/kvsPlainFile.h"
#include "tools/kvsText.h"

std::string IntRangeMessage(long low, long high)
{
    return kyFormat("Please enter an integer between %ld and %ld.", low, high);
}

std::string RealRangeMessage(double low, double high)
{
    return kyFormat("Please enter a number between %g and %g.", low, high);
}

// Returns the first new row, or 0 when the count is refused with a message. Numbering goes on from
// the last row's number: with 4 rows, the last numbered 7, a count of 2 adds rows 5 and 6, numbers
// them 8 and 9, and returns 5.
int AppendGridRows(kyGridModel& grid, kyDialogPort& port, long count, bool numbering)
{
    if (count < 1 || count > kMaxNewRows) {
        port.Message(IntRangeMessage(1, kMaxNewRows), kyMB_OK, kyMB_ICONWARNING);
        return 0;
    }
    kyGridFreeze freeze(grid);
    const int n = grid.Rows();
    const long next = n == 0 ? 1 : grid.IntValue(n, 1) + 1;
    grid.SetRowCount(n + static_cast<int>(count));
    if (numbering)
        for (long k = 0; k < count; ++k) {
            const int row = n + 1 + static_cast<int>(k);
            grid.SetInt(row, 1, next + k);
            grid.SetLocked(row, 1, true);
        }
    grid.SetActiveCell(n + 1, 1);
    grid.ShowCell(n, 3);
    return n + 1;
}

// Searching from the bottom makes blank rows between filled ones count: with text in rows 1 and 4
// of 10, the result is 4. A result of 0 means that these columns hold no text.
int CountDataRows(const kyGridModel& grid, int firstCol, int lastCol)
{
    for (int row = grid.Rows(); row >= 1; --row)
        for (int col = firstCol; col <= lastCol; ++col)
            if (!grid.Text(row, col).empty())
                return row;
    return 0;
}

// The failure points at column 1 of the row, not at the empty cell itself; the message names the
// empty column by its heading. A rowCount beyond the grid is cut to the rows there are.
std::optional<kyTableFailure> FindEmptyCell(const kyGridModel& grid, int rowCount, int firstCol, int lastCol,
                                            const std::string& entityWord)
{
    const int rows = std::min(rowCount, grid.Rows());
    for (int row = 1; row <= rows; ++row)
        for (int col = firstCol; col <= lastCol; ++col)
            if (grid.Text(row, col).empty())
                return kyTableFailure{row, 1,
                                      kyFormat("Invalid empty input for %s %d, %s", entityWord.c_str(),
                                               static_cast<int>(grid.IntValue(row, 1)), grid.Text(0, col).c_str())};
    return std::nullopt;
}

kyTableFailure CellRangeFailure(const kyGridModel& grid, int row, int col, const std::string& sentence,
                                const std::string& requirement)
{
    return kyTableFailure{
        row, col, kyFormat("%s\n%s must be %s.", sentence.c_str(), grid.Text(0, col).c_str(), requirement.c_str())};
}

namespace {

// "Node 2" by the number in column 1, or "Node in row 2" when the rows go by position or column 1 holds no
// readable record number.
std::string RowName(const kyGridModel& grid, int row, const std::string& entityWord, bool rowsByPosition)
{
    // Type, text and readability are tested before IntValue is used, so a number that cannot be
    // read does not end up in a message as a record's name.
    const bool numbered =
        !rowsByPosition && grid.Type(row, 1) == kyCellType::Int && !grid.Text(row, 1).empty() && grid.Reads(row, 1);
    return numbered ? kyFormat("%s %ld", entityWord.c_str(), grid.IntValue(row, 1))
                    : kyFormat("%s in row %d", entityWord.c_str(), row);
}

// Why a cell's text was refused, after its quoted text.
const char* UnreadableReason(kyCellType type)
{
    switch (type) {
    case kyCellType::Real:
        return "is not a number";
    case kyCellType::Int:
        return "is not an integer from -2147483648 to 2147483647";
    default:
        return "is not an item of its list";
    }
}

// A cell's text in a message: quoted, and cut when it is long.
std::string QuotedCellText(const std::string& text)
{
    constexpr std::size_t kShownChars = 40;
    const std::string shown = cut_text(text, kShownChars);
    return "\"" + shown + (shown.size() < text.size() ? "...\"" : "\"");
}

} // namespace

// Goes through the grid's columns row by row, locked cells included, and stops at the first
// failure. The unread callback lets the caller exempt cells; it is asked only about cells that do
// not read, and an empty one exempts none.
std::optional<kyTableFailure> FindUnreadableCell(const kyGridModel& grid, int lastRow, const std::string& entityWord,
                                                 bool rowsByPosition, const std::function<bool(int, int)>& unread)
{
    const int rows = std::min(lastRow, grid.Rows());
    for (int row = 1; row <= rows; ++row)
        for (int col = 1; col <= grid.Cols(); ++col) {
            if (grid.Reads(row, col) || (unread && unread(row, col)))
                continue;
            const std::string name = RowName(grid, row, entityWord, rowsByPosition);
            return kyTableFailure{row, col,
                                  kyFormat("Invalid input for %s, %s: %s %s.", name.c_str(), grid.Text(0, col).c_str(),
                                           QuotedCellText(grid.Text(row, col)).c_str(),
                                           UnreadableReason(grid.Type(row, col)))};
        }
    return std::nullopt;
}

// Finds a value that was emptied in a row still in use. The first pass over a row looks for an
// unlocked Real or Int cell with text; a row without one is taken as blanked on purpose and
// skipped. The second pass reports the first empty cell whose held flag is set, unless its type is
// Text or the unread callback exempts it.
std::optional<kyTableFailure> FindClearedCell(const kyGridModel& grid, const std::string& entityWord,
                                              bool rowsByPosition, const std::function<bool(int, int)>& unread)
{
    for (int row = 1; row <= grid.Rows(); ++row) {
        bool kept = false;
        for (int col = 1; col <= grid.Cols() && !kept; ++col) {
            const kyCellType type = grid.Type(row, col);
            // Locked cells do not count, because a locked record number alone would make a blanked
            // row look as if it were still in use.
            kept = !grid.IsLocked(row, col) && (type == kyCellType::Real || type == kyCellType::Int) &&
                   !grid.Text(row, col).empty();
        }
        if (!kept)
            continue;
        for (int col = 1; col <= grid.Cols(); ++col) {
            const kyGridModel::Cell* cell = grid.CellAt(row, col);
            if (!cell->held || !cell->text.empty() || grid.Type(row, col) == kyCellType::Text ||
                (unread && unread(row, col)))
                continue;
            return kyTableFailure{row, col,
                                  kyFormat("Invalid empty input for %s, %s",
                                           RowName(grid, row, entityWord, rowsByPosition).c_str(),
                                           grid.Text(0, col).c_str())};
        }
    }
    return std::nullopt;
}

void ShowTableFailure(kyGridModel& grid, kyDialogPort& port, const kyTableFailure& failure)
{
    // The cell is made active and scrolled to before the message, so that it is already in view
    // while the user reads.
    grid.SetActiveCell(failure.row, failure.col);
    grid.ShowCell(failure.row, 0);
    port.Message(failure.message, kyMB_OK, kyMB_ICONWARNING);
}

// Empty cells are looked for first, in the given columns only. If there are none, the second scan
// tests whether cells can be read, across the whole width of the grid. At most one failure is
// shown per call.
bool CheckEmptyCells(kyGridModel& grid, kyDialogPort& port, int rowCount, int firstCol, int lastCol,
                     const std::string& entityWord)
{
    auto failure = FindEmptyCell(grid, rowCount, firstCol, lastCol, entityWord);
    if (!failure)
        failure = FindUnreadableCell(grid, rowCount, entityWord, false);
    if (failure) {
        ShowTableFailure(grid, port, *failure);
        return false;
    }
    return true;
}

// Load rows are named by their position, and their first seven columns must be filled. An empty
// cell is reported ahead of an unreadable one even when it lies further down, since the second
// scan starts only after the first has finished.
bool CheckEmptyLoadCells(kyGridModel& grid, kyDialogPort& port, int rowCount)
{
    const int rows = std::min(rowCount, grid.Rows());
    for (int row = 1; row <= rows; ++row)
        for (int col = 1; col <= 7; ++col)
            if (grid.Text(row, col).empty()) {
                ShowTableFailure(
                    grid, port,
                    {row, 1, kyFormat("Invalid empty input for %s %d, %s", "Loads", row, grid.Text(0, col).c_str())});
                return false;
            }
    if (auto failure = FindUnreadableCell(grid, rows, "Loads", true)) {
        ShowTableFailure(grid, port, *failure);
        return false;
    }
    return true;
}

// Compares column 2 without regard to case and reports the later row of a pair: "Wall" in row 2
// and "WALL" in row 5 give row 5. Each of the first rowCount rows is compared with the rows below
// it, even those past rowCount. Two blank labels match as well.
std::optional<kyTableFailure> FindDuplicateLabel(const kyGridModel& grid, int rowCount)
{
    for (int i = 1; i <= rowCount; ++i)
        for (int j = i + 1; j <= grid.Rows(); ++j)
            if (EqualNoCase(grid.Text(i, 2), grid.Text(j, 2)))
                return kyTableFailure{j, 1, kyFormat("Duplicate label [%s] can not be used.", grid.Text(j, 2).c_str())};
    return std::nullopt;
}

bool CheckDuplicateLabels(kyGridModel& grid, kyDialogPort& port, int rowCount)
{
    if (auto failure = FindDuplicateLabel(grid, rowCount)) {
        ShowTableFailure(grid, port, *failure);
        return false;
    }
    return true;
}

// Rows that are not wholly selected are saved, the grid is shortened, and the saved cells are
// written back from the top. With row 2 of 4 selected, the old rows 3 and 4 end up as 2 and 3. A
// row with only some cells selected is kept.
void DeleteSelectedRows(kyGridModel& grid, kyDialogPort& port)
{
    std::vector<std::vector<kyGridModel::Cell>> kept;
    bool anySelected = false;
    for (int row = 1; row <= grid.Rows(); ++row) {
        bool whole = grid.Cols() > 0;
        for (int col = 1; col <= grid.Cols() && whole; ++col)
            whole = grid.IsCellSelected(row, col);
        if (whole) {
            anySelected = true;
            continue;
        }
        std::vector<kyGridModel::Cell> cells;
        for (int col = 1; col <= grid.Cols(); ++col)
            cells.push_back(*grid.CellAt(row, col));
        kept.push_back(std::move(cells));
    }
    if (!anySelected) {
        port.Message("No rows are selected.\nYou must select all cells in a row or rows to be deleted.", kyMB_OK,
                     kyMB_ICONWARNING);
        return;
    }
    // The selection refers to positions, which are about to hold other rows; left in place, it
    // would mark rows the user did not pick.
    grid.ClearSelection();
    kyGridFreeze freeze(grid);
    // The saved copies must be complete before this, because shortening the grid gives up its last
    // rows.
    grid.SetRowCount(static_cast<int>(kept.size()));
    for (int row = 1; row <= grid.Rows(); ++row)
        for (int col = 1; col <= grid.Cols(); ++col) {
            kyGridModel::Cell& to = *grid.CellAt(row, col);
            const kyGridModel::Cell& from = kept[row - 1][col - 1];
            // The text and its value move; the type, lock and colours belong to the position.
            to.text = from.text;
            to.hasExact = from.hasExact;
            to.exact = from.exact;
            to.held = from.held;
        }
}

// Scales the widths in proportion so that they add up to target. Widths 1, 1, 1 with a target of
// 100 become 33 each, and the missing 1 goes to the first, giving 34, 33, 33. An empty list, or a
// total or target that is not positive, leaves the widths unchanged.
void FitColumnWidths(std::vector<int>& widths, int target)
{
    if (widths.empty())
        return;
    long total = 0;
    for (int w : widths)
        total += w;
    if (total <= 0 || target <= 0)
        return;
    long sum = 0;
    for (int& w : widths) {
        // Multiplying before dividing keeps the proportion. The division drops less than one unit
        // from each non-negative width, so a single pass of additions below makes up the loss.
        w = static_cast<int>(static_cast<long>(w) * target / total);
        sum += w;
    }
    const long remainder = target - sum;
    for (long i = 0; i < remainder && i < static_cast<long>(widths.size()); ++i)
        ++widths[i];
}

namespace {

std::string Trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const auto last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

} // namespace

// Copies the clicked cell's trimmed text down its column. Only the selection within that column
// matters: if it has selected cells, just those change, even when the clicked cell is not among
// them; otherwise the whole column does. A click on a heading, on a blank cell or in a column
// outside fillable does nothing.
void AutoFillColumn(kyGridModel& grid, kyDialogPort& port, const std::set<int>& fillable, int row, int col,
                    bool readOnly)
{
    if (readOnly || grid.Rows() == 0 || grid.Cols() == 0 || row <= 0 || col <= 0 || !fillable.count(col))
        return;
    const std::string text = Trim(grid.Text(row, col));
    if (text.empty())
        return;
    int selected = 0;
    for (int r = 1; r <= grid.Rows(); ++r)
        if (grid.IsCellSelected(r, col))
            ++selected;
    const char* which = selected > 0 ? "all selected cells" : "all cells";
    const std::string question =
        kyFormat("By right clicking on a cell, you are about to auto fill %s in the clicked column with the value "
                 "of the clicked cell (\"%s\").\nDo you want to continue?",
                 which, text.c_str());
    if (!port.AskYesNo(question, kyMB_ICONQUESTION))
        return;
    kyGridFreeze freeze(grid);
    for (int r = 1; r <= grid.Rows(); ++r)
        if (selected == 0 || grid.IsCellSelected(r, col))
            grid.SetText(r, col, text);
}

namespace {

std::string HtmlTable(const kyGridModel& grid, int firstRow, int lastRow, int firstCol, int lastCol)
{
    std::string html = "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\r\n<tr>";
    for (int col = firstCol; col <= lastCol; ++col)
        html += "<th>" + kvsHtmlEscape(grid.Text(0, col)) + "</th>";
    html += "</tr>\r\n";
    for (int row = firstRow; row <= lastRow; ++row) {
        html += "<tr>";
        for (int col = firstCol; col <= lastCol; ++col) {
            const std::string& t = grid.Text(row, col);
            // The no-break space gives an empty cell some content, without which some browsers
            // leave out its border.
            html += "<td>" + (t.empty() ? std::string("&nbsp;") : kvsHtmlEscape(t)) + "</td>";
        }
        html += "</tr>\r\n";
    }
    html += "</table>\r\n";
    return html;
}

} // namespace

std::string GridToHtml(const kyGridModel& grid, int firstRow, int lastRow, int firstCol, int lastCol,
                       const std::string& title)
{
    std::string html =
        "<html>\r\n<head><meta charset=\"utf-8\"><title>" + kvsHtmlEscape(title) + "</title></head>\r\n<body>\r\n";
    if (!title.empty())
        html += "<p>" + kvsHtmlEscape(title) + "</p>\r\n";
    html += HtmlTable(grid, firstRow, lastRow, firstCol, lastCol);
    html += "</body>\r\n</html>\r\n";
    return html;
}

// Row 0 is included, so the headings form the first line. Tabs stand between columns, with none
// after the last.
std::string GridToText(const kyGridModel& grid)
{
    std::string text;
    for (int row = 0; row <= grid.Rows(); ++row) {
        for (int col = 1; col <= grid.Cols(); ++col) {
            if (col > 1)
                text += '\t';
            text += grid.Text(row, col);
        }
        text += "\r\n";
    }
    return text;
}

std::string GridToSpreadsheetML(const kyGridModel& grid)
{
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<?mso-application progid=\"Excel.Sheet\"?>\r\n"
                      "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
                      "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n"
                      "<Worksheet ss:Name=\"Sheet1\">\r\n<Table>\r\n";
    for (int row = 0; row <= grid.Rows(); ++row) {
        xml += "<Row>";
        for (int col = 1; col <= grid.Cols(); ++col) {
            const std::string& t = grid.Text(row, col);
            // A cell that reads wholly as a number is one, so that the sheet can compute with it.
            bool number = row > 0 && !t.empty();
            // The classic locale takes a point as the decimal mark whatever the user's settings.
            // "12.5" and "12.5 " are read to the end and become Number, while "12 ft" leaves
            // letters behind and stays String. Headings are excluded by the row test, even when
            // they look like numbers.
            if (number) {
                std::istringstream is(t);
                is.imbue(std::locale::classic());
                double v;
                number = static_cast<bool>(is >> v) && (is >> std::ws).eof();
            }
            xml += std::string("<Cell><Data ss:Type=\"") + (number ? "Number" : "String") + "\">" + kvsHtmlEscape(t) +
                   "</Data></Cell>";
        }
        xml += "</Row>\r\n";
    }
    xml += "</Table>\r\n</Worksheet>\r\n</Workbook>\r\n";
    return xml;
}

namespace {

// The file as it stands, when it is a regular file; empty otherwise.
std::string ReadExisting(const std::string& path)
{
    // With the error code, a path that does not exist gives false instead of throwing, so
    // appending to a new file simply starts from empty text.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::string();
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only ASCII letters change and the length stays the same, so a position found in the lowered text
// is valid in the original. ExportSpreadData depends on this when it inserts a table.
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}

} // namespace

// The content is finished in memory before ReplaceFile runs, because appending reads the very file
// that is to be replaced. Cancelling the file choice, or naming an extension that is not offered,
// ends the export before anything is written.
void ExportSpreadData(const kyGridModel& grid, kyDialogPort& port, bool append, const std::string& title)
{
    kyFileRequest request;
    request.title = "Export Spreadsheet Data";
    request.defaultExtension = "htm";
    request.initialName = "*.htm";
    request.filters = {{"HTML File (*.htm)", "*.htm"},
                       {"Tab Delimited Text File (*.txt)", "*.txt"},
                       {"Excel Book File (*.xls)", "*.xls"}};
    const auto chosen = port.ChooseFile(request);
    if (!chosen)
        return;
    std::string path = *chosen;
    // Lowering the extension lets "LOADS.HTM" pass as HTML; a name without an extension becomes an
    // .htm file.
    std::string ext = Lower(std::filesystem::path(path).extension().string());
    if (ext.empty()) {
        path += ".htm";
        ext = ".htm";
    }
    std::string content;
    if (ext == ".htm") {
        const std::string page = GridToHtml(grid, 1, grid.Rows(), 1, grid.Cols(), title);
        const std::string old = append ? ReadExisting(path) : std::string();
        // The last closing body tag marks where the new table goes, so that an appended page
        // remains one document. Old text without that tag gets a whole page added after it, and an
        // empty or missing file simply becomes the new page.
        const auto end = Lower(old).rfind("</body>");
        const std::string named = title.empty() ? std::string() : "<p>" + kvsHtmlEscape(title) + "</p>\r\n";
        if (old.empty())
            content = page;
        else if (end != std::string::npos)
            content = old.substr(0, end) + "<br>\r\n" + named + HtmlTable(grid, 1, grid.Rows(), 1, grid.Cols()) +
                      old.substr(end);
        else
            content = old + page;
    } else if (ext == ".txt") {
        content = (append ? ReadExisting(path) : std::string()) + (title.empty() ? std::string() : title + "\r\n") +
                  GridToText(grid);
    } else if (ext == ".xls") {
        content = GridToSpreadsheetML(grid);
    } else {
        port.Message("Invalid file format specified", kyMB_OK, kyMB_ICONWARNING);
        return;
    }
    const kyFileKind kind = FileKindOf(path);
    if (kind == kyFileKind::Folder || kind == kyFileKind::Other) {
        port.Message(kyFormat("%s is not a regular file; nothing was written.", path.c_str()), kyMB_OK,
                     kyMB_ICONWARNING);
        return;
    }
    const kyReplaceResult result = ReplaceFile(path, false, [&](std::ostream& os) {
        os << content;
        return os ? kyReplaceBody::Keep : kyReplaceBody::Failed;
    });
    if (result == kyReplaceResult::NotRegular)
        port.Message(kyFormat("%s is not a regular file; nothing was written.", path.c_str()), kyMB_OK,
                     kyMB_ICONWARNING);
    else if (result != kyReplaceResult::Replaced)
        port.Message(kyFormat("Error writing file %s; the file was left as it was.", path.c_str()), kyMB_OK,
                     kyMB_ICONWARNING);
}

void PrintSpreadSelection(const kyGridModel& grid, kyDialogPort& port, const std::string& title)
{
    // The print dialog that follows is where the user confirms, or cancels.
    int r1 = 1, r2 = grid.Rows(), c1 = 1, c2 = grid.Cols();
    if (!grid.Selection().empty()) {
        // The bounds start inverted, so the first selected cell sets all four. Selected cells at
        // row 2, column 3 and row 5, column 1 give rows 2 to 5 and columns 1 to 3; unselected
        // cells inside that rectangle are printed too.
        r1 = grid.Rows() + 1, r2 = 0, c1 = grid.Cols() + 1, c2 = 0;
        for (int row = 1; row <= grid.Rows(); ++row)
            for (int col = 1; col <= grid.Cols(); ++col)
                if (grid.IsCellSelected(row, col)) {
                    r1 = std::min(r1, row), r2 = std::max(r2, row);
                    c1 = std::min(c1, col), c2 = std::max(c2, col);
                }
    }
    port.PrintHtml("Ostrel", GridToHtml(grid, r1, r2, c1, c2, "Ostrel " + title));
}

void ShowTableLocked(kyDialogPort& port, std::initializer_list<int> controls)
{
    for (int id : controls)
        port.EnableItem(id, false);
    port.SetItemText(kyIDC_CANCEL, "Close");
    port.Message("The Model is locked.\nYou can not modify data in the spreadsheet.", kyMB_OK, kyMB_ICONINFORMATION);
}

// With both flags off the dialog is left untouched. Either one disables OK and the controls that
// add or cut rows, leaving Cancel, relabelled, as the way out.
void LockGridDialog(kyDialogPort& port, bool showSelectedOnly, bool modelLocked)
{
    if (!showSelectedOnly && !modelLocked)
        return;
    for (int id : {int(kyIDC_OK), int(kyIDC_ROW_COUNT), int(kyIDC_NEW_ROWS), int(kyIDC_CUT_ROWS)})
        port.EnableItem(id, false);
    port.SetItemText(kyIDC_CANCEL, "Close");
    std::string text;
    if (modelLocked) {
        text += "The Model is locked.\n";
        text += "You can not modify data in the spreadsheet.";
        text += "\nTo enable editting, unlock the model from Edit->Unlock Model";
        port.Message(text, kyMB_OK, kyMB_ICONINFORMATION);
    }
    if (showSelectedOnly) {
        if (!text.empty())
            text += "\n\n";
        text += "Only selected items will be displayed.\n";
        text += "You can not modify data in the spreadsheet.";
        text += "\nTo enable editting, turn off 'show only selected entities in spreadsheet' from Settings->Data "
                "Options.";
        port.Message(text, kyMB_OK, kyMB_ICONINFORMATION);
    }
}

// Sizes keep the order of bars, with tabs only between them: numbers 3, 4 and 5 give #3, #4 and #5
// with two tabs. No bars give an empty string.
std::string FormatRebarSizeList(const std::vector<kyBar>& bars)
{
    std::string list;
    for (const kyBar& bar : bars) {
        if (!list.empty())
            list += '\t';
        list += kyFormat("#%d", bar.number);
    }
    return list;
}
