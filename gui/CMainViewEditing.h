// The view's editing commands on the selection with the program's dialogs (loads, masses, fluid, Delete,
// orphaned nodes), the document's case-copy, self-weight and new-origin commands, and their menu items.
#pragma once

#include <functional>

class kyCommandRegistry;
class wxMenu;
class wxWindow;

void AddDocumentEditDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent);
// Loads > Nodal Loads ... Self Weights, after the load cases and combinations.
void AppendLoadItems(wxMenu& loads);
// Edit > Delete and Delete All Selected.
void AppendDeleteItems(wxMenu& edit);
// Settings > New Origin.
void AppendNewOriginItem(wxMenu& settings);
// View > Select by Properties > Orphaned Nodes.
void AppendOrphanedNodesItem(wxMenu& properties);
