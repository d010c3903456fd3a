// The model's tables on a wx document: the table commands of the Input Data and Geometry menus (and their
// typed words) with the program's dialogs. A locked model opens them read-only, so they are always enabled.
#pragma once

#include <string>

class CMainDocWx;
class CkvsCommandPane;
class wxWindow;

bool IsTableDialogCommand(int commandId);
// Runs the command's table over the document; false when the id is no table command.
bool RunTableDialogCommand(CMainDocWx& doc, wxWindow* parent, int commandId);
// The table command of a line typed into the command pane ("Command: nodedata", or an alias); 0 when the
// line names none.
int TypedTableCommand(const CkvsCommandPane& pane, const std::string& line);
