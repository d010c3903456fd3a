// Steel Design > Design Result and the two Steel Tools calculators with their wx dialogs.
#pragma once

#include <functional>

class kyCommandRegistry;
class wxWindow;

// Replaces the windowless commands.
void AddSteelToolDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent);
