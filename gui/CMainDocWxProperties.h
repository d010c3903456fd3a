// The property commands of a wx document with the program's dialogs, and their Geometry, Edit and Loads
// menu items.
#pragma once

#include <functional>

class kyCommandRegistry;
class wxMenu;
class wxWindow;

void AddPropertyDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent);
void AppendGeometryPropertyItems(wxMenu& geometry);
void AppendEditPropertyItems(wxMenu& edit);
void AppendLoadsPropertyItems(wxMenu& loads);
