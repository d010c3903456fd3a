// Loads > Generate Loads > Pattern Loads and Moving Loads with the program's table dialogs, and the two load
// conversions, on a wx document.
#pragma once

#include <functional>

class kyCommandRegistry;
class wxWindow;

void AddLoadGenerationDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent);
