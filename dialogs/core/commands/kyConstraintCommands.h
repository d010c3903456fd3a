// Geometry > Multi-DOF Constraints (inclined rollers, equal and generic constraints) and the local-axis
// commands of the Edit menu (match and align shell axes, 3-point member orientation). Each shows its dialog
// through the host and changes the model only on OK; Cancel changes nothing. The commands that take a point
// may get it from the view's point pick, after which they open again with it.
#pragma once

#include <functional>
#include <memory>

#include "app/shell/kyCommandRegistry.h"
#include "dialogs/core/commands/kySelectionCommands.h"

void AddConstraintCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host);
void AddLocalAxesCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host);
