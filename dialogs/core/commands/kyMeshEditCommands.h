// The Edit menu's mesh edits: Split Members, Sub-Mesh Shell4s, Explode Selected Members at Nodes, Merge All
// Nodes & Elements, Remove All Orphaned Nodes and Reverse Node Order for Selected Elements. Each works on a
// copy of the model and puts it in place only when it completed; a failure is said and changes nothing.
#pragma once

#include <functional>
#include <memory>

#include "app/shell/kyCommandRegistry.h"
#include "dialogs/core/commands/kySelectionCommands.h"

class CMainDoc;
class CkyStruct;

// Divides every selected shell4 into m by n shells (sides 1-2 and 2-3) by the bilinear map of its corners:
// new nodes and shells are numbered above the highest, the shell keeps the cell at its node 1, and the new
// shells take copies of its spring and of its surface and thermal loads. Returns the number of new nodes.
// A corner node that is missing throws kyException; the model may then be part way.
int SubMeshSelectedShell4s(CkyStruct& model, int m, int n);

// Merge All Nodes & Elements, with both count messages; also run after a drawing is imported.
void MergeAllNodesAndElements(CMainDoc& doc, kySelectionCommandHost& host);

void AddMeshEditCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host);
