// The view's editing commands on the selection with the program's dialogs (loads, masses, fluid, Delete,
// orphaned nodes), the document's case-copy, self-weight and new-origin commands, and their menu items.
#pragma once

#include <functional>

class kyCommandRegistry;
class wxWindow;

void AddDocumentEditDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent);
