// File > Append File, Import from DXF and Export to DXF of a wx document, the auto-mesh file and generation
// commands and Circular Shell4s, with the program's dialogs and file choosers; and the File menu items.
#pragma once

#include <functional>

class kyCommandRegistry;
class wxWindow;

void AddModelFileDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent);
