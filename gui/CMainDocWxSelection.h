// The selection, named-selection and freeze commands of a wx document, with the program's dialogs; and the
// View menu's items for them.
#pragma once

#include <functional>

class CMainViewCore;
class kyCommandRegistry;
class wxMenu;
class wxWindow;

void AddSelectionDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent);
// View > Named Views: views added, renamed or removed stay so, Cancel or not; true when one was recalled
// into the view's camera (the document is then modified).
bool RunNamedViews(CMainViewCore& view, wxWindow* parent);
// Select by IDs, Select by Properties, Named Selections and Freeze, appended to the View menu.
void AppendSelectionMenus(wxMenu& view);
// Duplicate, Array, Mirror, Extrude, Revolve, Move, Rotate, Scale, Switch Coordinates and Re-Number, appended
// to the Edit menu.
void AppendEditMenus(wxMenu& edit);
// Geometry > Generate: frames, arcs, shell4s, non-prismatic members, nodes from the grid and elements by nodes.
void AppendGenerateMenu(wxMenu& geometry);
