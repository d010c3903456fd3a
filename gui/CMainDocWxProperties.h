// The property commands of a wx document with the program's dialogs, and their Geometry, Edit and Loads
// menu items.
#pragma once

#include <functional>

class kyCommandRegistry;
class wxWindow;

void AddPropertyDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent);
