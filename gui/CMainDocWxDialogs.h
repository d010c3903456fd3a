// The model's own dialogs on a wx document: its tables (CMainDocWxTables.h), the data options and the
// general information. Each edits the model in place on OK and tells the document what changed.
#pragma once

class CMainDocWx;
class wxUpdateUIEvent;
class wxWindow;

// Runs the dialog of a command; false when the command has none here.
bool RunDocumentDialog(CMainDocWx& doc, wxWindow* parent, int commandId);
// Whether the command is one of these dialogs (they are always enabled; a locked model opens them read-only).
bool IsDocumentDialog(int commandId);
