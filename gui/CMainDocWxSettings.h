// The Settings menu's units, colours and tools on a wx document, with the program's dialogs; and the menu's
// items for them.
#pragma once

#include <functional>

class kyCommandRegistry;
class wxMenu;
class wxWindow;

void AddSettingsDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent);
// Units & Precisions, Colors and the Tools submenu, appended to the Settings menu.
void AppendSettingsItems(wxMenu& settings);
// Geometry > Drawing Grid.
void AppendDrawingGridItem(wxMenu& geometry);
