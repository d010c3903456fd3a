// The menu bar, the toolbars' drop-down menus and the toolbars, made from the command rows.
#pragma once

#include <string_view>

#include <wx/bmpbndl.h>
#include <wx/string.h>

class wxAuiToolBar;
class wxFileHistory;
class wxMenu;
class wxMenuBar;
class wxWindow;
struct kyCommandRow;
struct kyToolbarLayout;

// Every menu of the rows but the drop-down ones, in the rows' order; `history` fills the recent files.
wxMenuBar* BuildMenuBarFromRows(wxFileHistory* history);
// The drop-down menu `name` ("Annotate Nodes"), made anew for each showing.
wxMenu* BuildMenuFromRows(std::string_view name);
// "Save &As...\tCtrl+S".
wxString MenuLabel(const kyCommandRow& row);
// The button's tooltip: its menu text and key ("Static Analysis (F10)"), or its own tip.
wxString ToolTipOf(const kyCommandRow& row);
// The picture: the desktop theme's icon of that name, else the program's own drawing of it.
wxBitmapBundle ToolbarPicture(const kyCommandRow& row);
// A toolbar of its layout's buttons, the load-combination placeholder left out (the caller puts the box).
wxAuiToolBar* BuildToolbarFromRows(wxWindow* parent, const kyToolbarLayout& layout);
