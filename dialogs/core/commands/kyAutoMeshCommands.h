// Geometry > Auto-Mesh Shell4s: the commands that build the document's mesh model from the selected members
// and nodes (regions, holes, trees, internal points) and edit, delete, activate and clear it. Each edit works
// on a copy of the model and ends with the general change notice (hint -1), so it is one undo step.
#pragma once

#include <functional>
#include <memory>

#include "app/shell/kyCommandRegistry.h"
#include "dialogs/core/commands/kySelectionCommands.h"
#include "tools/kyMesh.h"
#include "tools/kyPoint.h"

// The number of the first mesh point, in point-map order, at the location (closer than 1e-100); -1 when none.
int FindMeshPointAt(const kyMesh& mesh, const kyPoint& at);
// The number of the first straight curve joining the two points in either order; -1 when none.
int FindStraightMeshCurve(const kyMesh& mesh, int point1, int point2);

// Enabled while the mesh model has a region: the edit, delete, activate and clear commands, and saving the
// mesh model to a file.
kyCommandUI OnUpdateMeshRegionCommands(const CMainDoc& doc);

void AddAutoMeshCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host);
