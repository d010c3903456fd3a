// The Loads menu's generators and conversions: Pattern Loads and Moving Loads, whose tables add load cases,
// their loads and combinations, and Convert Local Loads to Global Loads and Convert Area Loads to Line Loads,
// which rewrite every case for good. Each ends with the general notice, which clears the results; a locked
// model runs none of them.
#pragma once

#include <functional>
#include <memory>

#include "app/shell/kyCommandRegistry.h"
#include "dialogs/core/commands/kyDataTableCommands.h"

class CMainDoc;

bool IsLoadGenerationCommand(int commandId);
// The plain table of the pattern or moving load command; null for any other id.
std::unique_ptr<kyTableBinding> MakeLoadGeneratorTable(int commandId);
// The tables are shown through a host of `host` (its MakeTable gives the program's dialogs); questions go to
// the program's host.
void AddLoadGenerationCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kyTableCommandHost>()> host);
// Runs the command on the document; false when the id is none of these.
bool RunLoadGenerationCommand(CMainDoc& doc, int commandId, kyTableCommandHost& host);
