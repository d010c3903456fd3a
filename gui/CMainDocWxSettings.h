// The Settings menu's units, colours and tools on a wx document, with the program's dialogs; and the menu's
// items for them.
#pragma once

#include <functional>

class kyCommandRegistry;
class wxWindow;

void AddSettingsDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent);
