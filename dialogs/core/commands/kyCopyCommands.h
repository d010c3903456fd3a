// The Edit menu's copies of the selection (Duplicate, Array, Mirror) and its sweeps (Extrude Nodes to Members,
// Members to Shell4s, Shell4s to Bricks; Revolve Members to Shell4s, Shell4s to Bricks). After its dialog's OK
// each works on a copy of the model, so that a failure on the way leaves the model as it was and is said.
#pragma once

#include <functional>
#include <memory>

#include "app/shell/kyCommandRegistry.h"
#include "dialogs/core/commands/kySelectionCommands.h"

void AddCopyCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host);
