// The model's own dialogs on a wx document: its tables (CMainDocWxTables.h), the data options, the general
// information, the vertical axis and the report contents. Each edits the model in place on OK and tells the document
// what changed.
#pragma once

class CMainDocWx;

// Adds the dialogs' commands to the document's commands.
void AddDocumentDialogs(CMainDocWx& doc);
