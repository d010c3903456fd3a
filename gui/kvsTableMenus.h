// The menu items of the model's tables: the Geometry and Loads menus and the tables of Input Data.
#pragma once

class wxMenu;

wxMenu* BuildGeometryMenu();
wxMenu* BuildLoadsMenu();
// Nodes to Comments, in menu order.
void AppendInputDataTables(wxMenu* input);
