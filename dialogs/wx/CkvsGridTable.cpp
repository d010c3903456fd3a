/*
 * Answers wxGrid's questions about cells from the model and passes edits back to it. The grid
 * counts rows and columns from 0, the model from 1 with its row 0 holding the column headers, so
 * each cell access adds one to both indices. The size the grid sees is a cached one that changes
 * only in Sync(), so Sync() has to run after the model gains or loses rows or columns.
 */
#include "dialogs/wx/CkvsGridTable.h"

CkvsGridTable::~CkvsGridTable()
{
    // The map holds its own reference to each editor, and attributes hold theirs, so an editor
    // still in use outlives the table.
    for (auto& [list, editor] : m_Editors)
        editor->DecRef();
}

wxColour ColourOf(kyColor color)
{
    // The lowest byte is red: 0x0000FF gives red and 0xFF0000 gives blue.
    return wxColour(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

wxString CkvsGridTable::GetValue(int row, int col)
{
    return wxString::FromUTF8(m_Model.Text(row + 1, col + 1));
}

void CkvsGridTable::SetValue(int row, int col, const wxString& value)
{
    m_Model.SetText(row + 1, col + 1, value.utf8_string());
}

bool CkvsGridTable::IsEmptyCell(int row, int col)
{
    return m_Model.Text(row + 1, col + 1).empty();
}

wxString CkvsGridTable::GetColLabelValue(int col)
{
    return wxString::FromUTF8(m_Model.Text(0, col + 1));
}

wxString CkvsGridTable::GetRowLabelValue(int row)
{
    return wxString::Format("%d", row + 1);
}

wxGridCellAttr* CkvsGridTable::GetAttr(int row, int col, wxGridCellAttr::wxAttrKind)
{
    // The caller takes over the single reference a new attribute starts with.
    auto* attr = new wxGridCellAttr;
    const kyGridModel::Cell* cell = m_Model.CellAt(row + 1, col + 1);
    // Evenness is judged on the model's row number: grid row 1 is model row 2 and gets the tint. A
    // colour of the cell's own replaces it below.
    kyColor background = (row + 1) % 2 == 0 ? m_Model.m_crEvenRows : 0xFFFFFF;
    kyColor foreground = 0x000000;
    if (cell && cell->background != kNoColor)
        background = cell->background;
    if (cell && cell->foreground != kNoColor)
        foreground = cell->foreground;
    attr->SetBackgroundColour(ColourOf(background));
    attr->SetTextColour(ColourOf(foreground));
    attr->SetReadOnly(m_Model.IsLocked(row + 1, col + 1));
    if (const auto* items = m_Model.Choices(row + 1, col + 1)) {
        // The texts themselves are the key, so cells with equal lists share one editor. The
        // reference is to the map's slot, which the assignment below fills.
        wxGridCellChoiceEditor*& editor = m_Editors[*items];
        if (!editor) {
            wxArrayString choices;
            for (const std::string& item : *items)
                choices.Add(wxString::FromUTF8(item));
            editor = new wxGridCellChoiceEditor(choices, false);
        }
        // SetEditor() takes over one reference. Without this extra one, releasing the attribute
        // would destroy the editor that the map still points to.
        editor->IncRef();
        attr->SetEditor(editor);
    }
    return attr;
}

void CkvsGridTable::Sync()
{
    wxGrid* grid = GetView();
    const int rows = m_Model.Rows(), cols = m_Model.Cols();
    if (grid) {
        grid->BeginBatch();
        if (rows > m_nRows) {
            const int added = rows - m_nRows;
            // The count changes before the message goes out, so a GetNumberRows() call made while
            // the grid handles it gets the new number.
            m_nRows = rows;
            wxGridTableMessage msg(this, wxGRIDTABLE_NOTIFY_ROWS_APPENDED, added);
            grid->ProcessTableMessage(msg);
        } else if (rows < m_nRows) {
            const int removed = m_nRows - rows;
            m_nRows = rows;
            // Rows leave at the end: going from 10 to 7 reports position 7 and count 3, which are
            // the zero-based rows 7, 8 and 9.
            wxGridTableMessage msg(this, wxGRIDTABLE_NOTIFY_ROWS_DELETED, rows, removed);
            grid->ProcessTableMessage(msg);
        }
        if (cols > m_nCols) {
            const int added = cols - m_nCols;
            m_nCols = cols;
            wxGridTableMessage msg(this, wxGRIDTABLE_NOTIFY_COLS_APPENDED, added);
            grid->ProcessTableMessage(msg);
        } else if (cols < m_nCols) {
            const int removed = m_nCols - cols;
            m_nCols = cols;
            wxGridTableMessage msg(this, wxGRIDTABLE_NOTIFY_COLS_DELETED, cols, removed);
            grid->ProcessTableMessage(msg);
        }
        grid->EndBatch();
        grid->ForceRefresh();
    } else {
        // With no grid attached there is nobody to notify, and the counts alone are brought up to
        // date.
        m_nRows = rows;
        m_nCols = cols;
    }
}
