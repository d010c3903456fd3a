// The model's own dialogs on a wx document: its tables (CMainDocWxTables.h), the data options, the general
// information and the vertical axis. Each edits the model in place on OK and tells the document what changed.
#pragma once

class CMainDocWx;

// Adds the dialogs' commands to the document's commands.
void AddDocumentDialogs(CMainDocWx& doc);
