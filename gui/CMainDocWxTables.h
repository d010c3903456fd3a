// The model's tables on a wx document: the table commands of the Input Data and Geometry menus (and their
// typed words) with the program's dialogs. A locked model opens them read-only, so they are always enabled.
#pragma once

#include <string>

#include <functional>

class CkvsCommandPane;
class kyCommandRegistry;
class wxWindow;

bool IsTableDialogCommand(int commandId);
// Adds the table commands to a document's commands, shown with the program's dialogs over `parent()`.
void AddTableDialogs(kyCommandRegistry& commands, std::function<wxWindow*()> parent);
// The table command of a line typed into the command pane ("Command: nodedata", or an alias); 0 when the
// line names none.
int TypedTableCommand(const CkvsCommandPane& pane, const std::string& line);
