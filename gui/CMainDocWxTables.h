// The model's tables on a wx document: the table commands of the Input Data and Geometry menus (and their
// typed words) with the program's dialogs. A locked model opens them read-only, so they are always enabled.
#pragma once

class CMainDocWx;
class wxWindow;

bool IsTableDialogCommand(int commandId);
// Runs the command's table over the document; false when the id is no table command.
bool RunTableDialogCommand(CMainDocWx& doc, wxWindow* parent, int commandId);
