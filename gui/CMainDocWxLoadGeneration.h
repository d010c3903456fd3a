// Loads > Generate Loads > Pattern Loads and Moving Loads with the program's table dialogs, and the two load
// conversions, on a wx document.
#pragma once

#include <functional>

class kyCommandRegistry;
class wxMenu;
class wxWindow;

void AddLoadGenerationDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent);
// Pattern Loads and Moving Loads into the Generate Loads menu.
void AppendLoadGeneratorItems(wxMenu& generate);
// The two conversions, at the end of the Loads menu.
void AppendLoadConversionItems(wxMenu& loads);
