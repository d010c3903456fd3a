// View > Options > Comment: a text placed at a point of the model, drawn with the annotations and saved with
// the model.
#pragma once

#include <functional>
#include <memory>

#include "app/shell/kyCommandRegistry.h"
#include "dialogs/core/commands/kySelectionCommands.h"

// Opens the comment dialog through the host; on OK a text that is not blank joins the document's comments.
void RunCommentCommand(CMainDoc& doc, kySelectionCommandHost& host);
void AddCommentCommand(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host);
