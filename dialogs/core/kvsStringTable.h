// The dialogs' string table: captions and control texts by number, loaded into a dialog when it opens.
// Each group of dialogs registers its own strings with one kyStringTableEntries object in its source file,
// so adding a dialog never touches a shared list:
//     static const kyStringTableEntries s_Strings{{1170, "Node Data"}, {28006, "New Rows"}};
// A number registered twice keeps its first text and is reported on the debugger output.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

class kyDialogPort;

// Strings of the controls that every grid dialog has.
enum kyGridDialogString : int {
    kyIDS_NEW_ROWS = 28006,
    kyIDS_PRINT = 28005,
    kyIDS_SAVE = 28009,
    kyIDS_OK = 28001,
    kyIDS_CANCEL = 28002,
};

class kyStringTableEntries {
public:
    kyStringTableEntries(std::initializer_list<std::pair<int, const char*>> entries);
};

std::optional<std::string> LoadDlgString(int stringId);

// Caption from the string table; a missing string leaves it and writes
// "Error loading string in dialog [%s]: stringID = %d" to the debugger output.
bool LoadDlgCaption(kyDialogPort& dialog, int stringId);
// A control's text from the string table; a missing string or control is written to the debugger output.
bool LoadDlgItemText(kyDialogPort& dialog, int controlId, int stringId);
