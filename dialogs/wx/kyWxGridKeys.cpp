#include "dialogs/wx/kyWxGridKeys.h"

#include <wx/grid.h>

namespace {

bool IsMovingKey(int code)
{
    switch (code) {
    case WXK_UP:
    case WXK_DOWN:
    case WXK_LEFT:
    case WXK_RIGHT:
    case WXK_HOME:
    case WXK_END:
    case WXK_PAGEUP:
    case WXK_PAGEDOWN:
    case WXK_NUMPAD_UP:
    case WXK_NUMPAD_DOWN:
    case WXK_NUMPAD_LEFT:
    case WXK_NUMPAD_RIGHT:
    case WXK_NUMPAD_HOME:
    case WXK_NUMPAD_END:
    case WXK_NUMPAD_PAGEUP:
    case WXK_NUMPAD_PAGEDOWN:
    case WXK_TAB:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
        return true;
    default:
        return false;
    }
}

bool IsClearingKey(int code)
{
    return code == WXK_DELETE || code == WXK_BACK || code == WXK_NUMPAD_DELETE;
}

// The toolkit's text editor starts on Delete or Backspace with the cell's text less its first or last character,
// so that -0.6 quietly became 0.6: both clear a number or text cell instead, as a spreadsheet does, and the table's
// check of an emptied value then speaks. A list cell keeps its choice.
bool ClearCursorCell(wxGrid& grid)
{
    if (!grid.IsEditable() || grid.IsCellEditControlEnabled())
        return false;
    const int row = grid.GetGridCursorRow(), col = grid.GetGridCursorCol();
    if (row < 0 || row >= grid.GetNumberRows() || col < 0 || col >= grid.GetNumberCols() || grid.IsReadOnly(row, col))
        return false;
    wxGridCellEditor* editor = grid.GetCellEditor(row, col);
    const bool text = dynamic_cast<wxGridCellTextEditor*>(editor) != nullptr;
    if (editor)
        editor->DecRef();
    if (!text)
        return false;
    const wxString old = grid.GetCellValue(row, col);
    if (old.empty())
        return true;
    grid.SetCellValue(row, col, wxString());
    wxGridEvent changed(grid.GetId(), wxEVT_GRID_CELL_CHANGED, &grid, row, col);
    changed.SetString(old);
    grid.GetEventHandler()->ProcessEvent(changed);
    return true;
}

} // namespace

void GuardGridMovingKeys(wxGrid& grid)
{
    grid.Bind(wxEVT_KEY_DOWN, [&grid](wxKeyEvent& event) {
        if (IsClearingKey(event.GetKeyCode()) && !event.HasAnyModifiers()) {
            if (!ClearCursorCell(grid))
                event.Skip();
            return;
        }
        if (!IsMovingKey(event.GetKeyCode())) {
            event.Skip();
            return;
        }
        const int rows = grid.GetNumberRows(), cols = grid.GetNumberCols();
        if (rows <= 0 || cols <= 0) {
            if (event.GetKeyCode() == WXK_TAB)
                grid.Navigate(event.ShiftDown() ? wxNavigationKeyEvent::IsBackward : wxNavigationKeyEvent::IsForward);
            return;
        }
        const int row = grid.GetGridCursorRow(), col = grid.GetGridCursorCol();
        if (row < 0 || row >= rows || col < 0 || col >= cols) {
            grid.SetGridCursor(0, 0);
            return;
        }
        event.Skip();
    });
}
