// The commands that give one property to the selection from the Geometry and Edit menus: supports, springs,
// coupled springs, moment releases, equal constraints, local angles, tension/compression only, self-weight
// exclusion, activation, story drift nodes and rigid links. Each shows its dialog through the host, writes
// the property into the model on OK and notifies the document; Cancel changes nothing.
#pragma once

#include <functional>
#include <memory>

#include "app/shell/kyCommandRegistry.h"
#include "dialogs/core/commands/kySelectionCommands.h"

// Equal constraints have no keyword and no menu item.
inline constexpr int ID_equalconstraints = 32832;

void AddPropertyCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host);
// Runs the command on the document; false when the id is none of these.
bool RunPropertyCommand(CMainDoc& doc, int commandId, kySelectionCommandHost& host);
