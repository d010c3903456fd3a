// Selection by rule and freezing on the model's records: bit 0 of status is selected, bit 1 frozen. Every
// rule but the connected-elements one leaves frozen records alone. Each returns what changed as the view's
// display-layer hint (0 when nothing matched), so that the command can refresh exactly those layers.
#pragma once

#include <vector>

#include "tools/kyPoint.h"

class CkyStruct;

namespace kySelectHint {
inline constexpr int kNodes = 0x1;
inline constexpr int kMembers = 0x2;
inline constexpr int kShell3s = 0x4;
inline constexpr int kShell4s = 0x8;
inline constexpr int kBricks = 0x10;
inline constexpr int kElements = kMembers | kShell4s | kBricks;
inline constexpr int kAnnotations = 0x40000;
inline constexpr int kResults = 0x3F80000;
inline constexpr int kResultsAndAnnotations = kResults | kAnnotations;
// Only the selection flags of the kinds beside it changed: the views draw the highlight again and build only
// the lists their settings make follow the selection.
inline constexpr int kSelection = 0x8000000;
inline constexpr int kWholeSelection = kSelection | kNodes | kMembers | kShell3s | kShell4s | kBricks;
inline constexpr int kAll = -1;
} // namespace kySelectHint

// 0 select, 1 unselect, 2 reverse.
void ApplySelectMode(int& status, int mode);

// From, From + Delta, ... up to To, then To itself (a Delta below 1 counts as 1); empty when From > To.
std::vector<int> SelectionIdList(long from, long to, long delta);

// Entity kinds of the id and property commands.
enum class kySelectKind { Nodes = 0, Members = 1, Shell4s = 3, Bricks = 4 };

// The mode on the unfrozen records of the kind whose number is in the sorted list; true when one matched.
bool SelectByIds(CkyStruct& model, kySelectKind kind, const std::vector<int>& sortedIds, int mode);

struct kySelectBox {
    kyPoint lo, hi;
    bool nodes = true, members = true, shells = true, bricks = true;
};
// Nodes inside the box, faces included, and elements with every node inside; the kinds that matched as hint bits.
// An element of a kind looked at that names a node the model lacks throws kyException naming it, and nothing
// is changed.
int SelectByBox(CkyStruct& model, const kySelectBox& box, int mode);

// Property lists of the property dialog, by its kind.
enum class kyPropertyKind {
    Sections = 0,
    Thicknesses = 1,
    Materials = 2,
    Orientations = 3,
    NamedSelections = 4,
    BeamCriteria = 5,
    ColumnCriteria = 6,
    PlateCriteria = 7,
    SteelCriteria = 8
};
// `positions` are the 1-based checked lines, ascending. The kinds that matched as hint bits.
int SelectByProperty(CkyStruct& model, kyPropertyKind kind, const std::vector<int>& positions, int mode);

// Members, shell4s and bricks flagged so, always selected; shell3s are not considered.
void SelectNonlinearMembers(CkyStruct& model, int nonlinearKind);
void SelectSelfWeightExcluded(CkyStruct& model);
void SelectInactive(CkyStruct& model);
// Members, shell4s and bricks of the ticked kinds with a selected node, frozen or not.
void SelectElementsOfSelectedNodes(CkyStruct& model, bool members, bool shells, bool bricks);

// The mode on the active, unfrozen members whose governing design ratio (the larger of the steel and concrete
// ones, 0 with neither) lies in [min, max]; true when one matched. Nothing changes when no member has a ratio.
bool SelectByUnityRatio(CkyStruct& model, double min, double max, int mode);

// The slab of one global plane (0 XZ, 1 YZ, 2 XY) at c, or of a storey level at its elevation about the
// model's vertical axis, both the merge tolerance thick each way and unbounded along the plane.
kySelectBox PlaneSlab(int plane, double c, double tolerance);
kySelectBox LevelSlab(const CkyStruct& model, double elevation);
// What lies in the box stays editable; everything else is frozen; nothing stays selected.
void FreezeAllExcept(CkyStruct& model, const kySelectBox& box);

// Every selected node, member, shell and brick becomes frozen and unselected; what hangs on them keeps its flags.
void FreezeSelection(CkyStruct& model);
// Every node, member, shell and brick is unfrozen; the selection stays as it was.
void ThawAll(CkyStruct& model);
