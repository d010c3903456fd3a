// File > Advanced > Generate Calcyon Source Code: the options dialog with a class name made from the model's file
// name, then the C# source beside the model. The model is only read.
#pragma once

#include <functional>
#include <memory>

#include "app/shell/kyCommandRegistry.h"
#include "dialogs/core/commands/kySelectionCommands.h"

class CMainDoc;

void GenerateCalcyonSourceCode(CMainDoc& doc, kySelectionCommandHost& host);

void AddCodeGenCommand(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host);
