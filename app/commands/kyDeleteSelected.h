// Deleting the selected nodes and elements with the records that hang on them, by the 21 items of the delete
// lists (DependentGroupNames), and the orphaned-node selection. Loads of a case go only where the view shows
// that case and that kind of load, unless the item's head (the nodes, members, shells or bricks themselves) is
// ticked too.
#pragma once

#include <array>
#include <functional>

class CkyStruct;
class CMainDoc;
struct CViewSetting;

// Positions in the delete lists.
enum kyDeleteItem : int {
    kyDelNodes = 0,
    kyDelSupports = 1,
    kyDelNodalSprings = 2,
    kyDelNodalLoads = 3,
    kyDelMasses = 4,
    kyDelMembers = 5,
    kyDelPointLoads = 6,
    kyDelLineLoads = 7,
    kyDelMemberThermalLoads = 8,
    kyDelReleases = 9,
    kyDelLineSprings = 10,
    kyDelShells = 11,
    kyDelSurfaceLoads = 12,
    kyDelShell4ThermalLoads = 13,
    kyDelSurfaceSprings = 14,
    kyDelBricks = 15,
    kyDelBrickThermalLoads = 16,
    kyDelAreaLoads = 17,
    kyDelDiaphragms = 18,
    kyDelConstraints = 19,
    kyDelCoupledSprings = 20,
};

using kyDeleteItems = std::array<int, 21>; // nonzero: ticked

// The deletion itself, without clearing the selection or notifying. The view gives which load cases
// (m_vLoadCaseShown) and load kinds (m_bLoadTypeShown) are displayed and whether diaphragms are drawn.
void DeleteSelectedItems(CkyStruct& model, const kyDeleteItems& items, const CViewSetting& view);

// Runs a deletion on the document: afterwards nothing is selected and the views are rebuilt. A deletion that
// throws stops where it was; the model is then repaired, the error shown, and the edit still recorded (modified,
// undo checkpoint, results cleared, every list rebuilt), since part of the model may be gone.
void RunDeletion(CMainDoc& doc, const std::function<void()>& deletion);

// Clears every selection and selects each node that no member, shell or brick uses (hidden and inactive
// elements count); the views are updated, the model is not marked modified. The number of nodes selected.
int SelectOrphanedNodes(CMainDoc& doc);
