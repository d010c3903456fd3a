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

} // namespace

void GuardGridMovingKeys(wxGrid& grid)
{
    grid.Bind(wxEVT_KEY_DOWN, [&grid](wxKeyEvent& event) {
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
