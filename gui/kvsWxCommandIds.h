// Command identifiers of the program and the window ids that carry them. The toolkit's menu ids stay below
// 32767, while the program's commands are numbered from 32768: they travel shifted down by kCommandIdShift,
// and the framework's own commands (New, Open, Undo, ...) as the toolkit's standard ids.
#pragma once

#include <wx/defs.h>

inline constexpr int kCommandIdShift = 20000;

// The window id of a program command, and back; 0 when there is none.
int WxIdOf(int commandId);
int CommandIdOf(int wxId);
// Whether a window id carries a command (a program command or one of the toolkit's standard commands, the
// recent files included), rather than naming a window of its own.
bool IsCommandWxId(int wxId);
