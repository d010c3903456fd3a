// Settings > Tools > Calculator and Text Editor: the program the profile names ("Preferences"/"CalculatorPath",
// "TextEditorPath"), else the desktop's own, started with an argument vector so that no shell reads a path.
#pragma once

#include <string>
#include <vector>

#include "app/shell/kyCommandRegistry.h"

class kyHost;

enum class kyToolProgram { Calculator, TextEditor };

// The desktop's program for the tool from its desktop entries (XDG): the default application for plain
// text, else the first entry of the category "TextEditor" or "Calculator". Empty when there is none.
std::vector<std::string> DesktopToolArgv(kyToolProgram tool);
// The words of a desktop entry's Exec line with its field codes dropped (the tool opens no file).
std::vector<std::string> SplitDesktopExec(const std::string& exec);
// The profile's path as the whole program, else the desktop's; empty when there is neither.
std::vector<std::string> ToolProgramArgv(kyToolProgram tool, kyHost& host);
// Starts the tool; a tool that cannot be found or started is said, naming the profile key to set.
bool StartToolProgram(kyToolProgram tool, kyHost& host);

void AddToolProgramCommands(kyCommandRegistry& commands);
