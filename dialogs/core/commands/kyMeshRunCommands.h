// The auto-mesh model's file and generation commands (Save and Load Mesh Model, Generate Mesh From File)
// and Geometry > Generate > Circular Shell4s, which meshes a disc through the same mesher.
#pragma once

#include <functional>
#include <memory>

#include "app/shell/kyCommandRegistry.h"
#include "dialogs/core/commands/kyModelFileCommands.h"

void AddMeshRunCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kyFileCommandHost>()> host);
