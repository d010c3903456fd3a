// The Edit menu's coordinate edits of the selected nodes (Move, Rotate, Scale, Switch Coordinates) and its
// renumbering (Auto Number All Nodes, Re-Number Selected Nodes, Members, Shell4s, Bricks). Elements follow
// their nodes by number; nothing else is transformed. Rotate and Scale may take their base point from the
// view's point pick, after which the command opens again.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/shell/kyCommandRegistry.h"
#include "dialogs/core/commands/kySelectionCommands.h"
#include "tools/kyElementRecords.h"
#include "tools/kyPoint.h"

class CkyStruct;

// Each returns the number of selected nodes changed; unselected nodes and the selection stay.
int MoveSelectedNodes(CkyStruct& model, kyPoint delta);
// Right-handed about the global axis (0 X, 1 Y, else Z) through the base point.
int RotateSelectedNodes(CkyStruct& model, kyPoint base, int axis, double degrees);
int ScaleSelectedNodes(CkyStruct& model, kyPoint base, kyPoint scale);
int SwitchSelectedNodes(CkyStruct& model, int index);

// Every record of the kind with newNumber filled in: the selected ones shifted by `increment` (how 0) or
// numbered start, start + step, ... (how 1) in ascending order, the others keeping theirs. Throws kyException
// ("Negative numbers encountered..." or "Duplicate numbers encountered...") on a target below 1 or equal to an
// unselected record's number; the input is never changed.
std::vector<kyNd> RenumberSelectedNodes(const std::vector<kyNd>& records, int how, int increment, int start, int step);
std::vector<kyBm> RenumberSelectedMembers(const std::vector<kyBm>& records, int how, int increment, int start,
                                          int step);
std::vector<kyShell4> RenumberSelectedShell4s(const std::vector<kyShell4>& records, int how, int increment, int start,
                                              int step);
std::vector<kyBrick> RenumberSelectedBricks(const std::vector<kyBrick>& records, int how, int increment, int start,
                                            int step);
// All nodes numbered 1..N by their coordinates: by the first axis, ties by the second, then the third
// (0 x, 1 y, else z), coordinates within the model's merge tolerance counting as equal; full ties by ascending
// old number. Applies the numbers through the model.
void AutoNumberNodes(CkyStruct& model, int firstAxis, int thenAxis, int lastAxis);

// The active view waits for a point (into m_ptBasePoint); once one is picked the command `id` runs again.
void StartCommandPointPick(CMainDoc& doc, int id, kySelectionCommandHost& host);

void AddEditCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host);
