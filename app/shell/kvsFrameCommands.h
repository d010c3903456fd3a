// The main frame's own commands that need no window: the help files, the web pages this version has none
// of, the command history as clipboard text, the graphics acceleration switch and the load-combination
// list of the toolbar.
#pragma once

#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"

class kyHost;

// The file a help command opens ("OstrelManual.pdf", "OstrelVerifications.pdf", "cmds.txt"); empty for
// any other id.
std::string HelpFileName(int commandId);
// Opens the help file of `commandId` from the program's data folder with the desktop's default
// application. A missing file says "Error opening the file <path>.", a file that no program of the desktop
// opens says so with its path; both return false.
bool OpenHelpFile(kyHost& host, int commandId);

// Technical Support and Check For Update open no web page: the program knows no address for them.
void RefuseWebPage(kyHost& host, const std::string& command);

// The history lines, each ending with a line feed; empty when there are none.
std::string CommandHistoryText(const std::vector<std::string>& lines);

// Whether the views draw through the accelerated pixel format ("Display"/"PixelIndex" = -1).
bool IsAccelerationOn(kyHost& host);
// Switches acceleration and the selection rectangle style that goes with it, and says that open graphics
// windows keep the old format until they are closed.
void ToggleAcceleration(kyHost& host);
// The menu text of the switch: what choosing it would do.
std::string AccelerationMenuText(kyHost& host);

// "LC %d: %s" for every combination, numbered from 1, in the model's order.
std::vector<std::string> LoadCombinationItems(const std::vector<kyLoadComb>& combs);
// Makes combination `index` the one the document's views show and marks the model modified; false (and
// nothing changed) for an index outside the model's combinations.
bool ChooseLoadCombination(CMainDoc& doc, int index);
