// Records that hang on nodes or elements follow their edits: each Select... marks (bit 0 of status) the
// records of a vector whose referenced nodes or elements are selected, each RemoveSelected... erases the
// marked records of one vector. Frozen bits play no part. The referenced vectors must be sorted by number,
// and a select must run before the nodes or elements it looks up are removed.
#pragma once

#include <vector>

#include "tools/kyElementRecords.h"
#include "tools/kyLoadRecords.h"
#include "tools/kyPropertyRecords.h"

// Marked when the one node or element its number names is selected.
void SelectSupportsOfSelectedNodes(std::vector<kySupt>& supports, const std::vector<kyNd>& nodes);
void SelectNodalSpringsOfSelectedNodes(std::vector<kySpring>& springs, const std::vector<kyNd>& nodes);
void SelectCoupledSpringsOfSelectedNodes(std::vector<kyCoupledSpring>& springs, const std::vector<kyNd>& nodes);
// Nodal loads of one load case, or the additional nodal masses.
void SelectNodalLoadsOfSelectedNodes(std::vector<kyNdLoad>& loads, const std::vector<kyNd>& nodes);
void SelectPointLoadsOfSelectedMembers(std::vector<kyPtLoad>& loads, const std::vector<kyBm>& members);
void SelectLineLoadsOfSelectedMembers(std::vector<kyLnLoad>& loads, const std::vector<kyBm>& members);
void SelectMemberThermalLoadsOfSelectedMembers(std::vector<kyThermalLoad>& loads, const std::vector<kyBm>& members);
void SelectReleasesOfSelectedMembers(std::vector<kyRels>& releases, const std::vector<kyBm>& members);
void SelectLineSpringsOfSelectedMembers(std::vector<kySpring>& springs, const std::vector<kyBm>& members);
void SelectShell3LoadsOfSelectedShell3s(std::vector<kyShellLoad>& loads, const std::vector<kyShell3>& shells);
void SelectShell4LoadsOfSelectedShell4s(std::vector<kyShellLoad>& loads, const std::vector<kyShell4>& shells);
void SelectShell4ThermalLoadsOfSelectedShell4s(std::vector<kyThermalLoad>& loads, const std::vector<kyShell4>& shells);
void SelectShell3SpringsOfSelectedShell3s(std::vector<kySpring>& springs, const std::vector<kyShell3>& shells);
void SelectShell4SpringsOfSelectedShell4s(std::vector<kySpring>& springs, const std::vector<kyShell4>& shells);
void SelectBrickThermalLoadsOfSelectedBricks(std::vector<kyThermalLoad>& loads, const std::vector<kyBrick>& bricks);

// Records on several nodes: "Touching" when any of them is selected, "Within" when all are (a node field
// left at -1 names no node, so such a record is never within).
void SelectDiaphragmsTouchingSelectedNodes(std::vector<kyDiaphragm>& diaphragms, const std::vector<kyNd>& nodes);
void SelectDiaphragmsWithinSelectedNodes(std::vector<kyDiaphragm>& diaphragms, const std::vector<kyNd>& nodes);
void SelectConstraintsTouchingSelectedNodes(std::vector<kyMultiDofConstraint>& constraints,
                                            const std::vector<kyNd>& nodes);
void SelectConstraintsWithinSelectedNodes(std::vector<kyMultiDofConstraint>& constraints,
                                          const std::vector<kyNd>& nodes);
void SelectAreaLoadsTouchingSelectedNodes(std::vector<kyAreaload>& loads, const std::vector<kyNd>& nodes);
void SelectAreaLoadsWithinSelectedNodes(std::vector<kyAreaload>& loads, const std::vector<kyNd>& nodes);

// Elements with at least one selected node, frozen or not.
void SelectMembersOfSelectedNodes(std::vector<kyBm>& members, const std::vector<kyNd>& nodes);
void SelectShell3sOfSelectedNodes(std::vector<kyShell3>& shells, const std::vector<kyNd>& nodes);
void SelectShell4sOfSelectedNodes(std::vector<kyShell4>& shells, const std::vector<kyNd>& nodes);
void SelectBricksOfSelectedNodes(std::vector<kyBrick>& bricks, const std::vector<kyNd>& nodes);

// The unmarked records in their order, then sorted by number; on a failed allocation the vector stays as it was.
void RemoveSelectedSupports(std::vector<kySupt>& records);
void RemoveSelectedDiaphragms(std::vector<kyDiaphragm>& records);
void RemoveSelectedConstraints(std::vector<kyMultiDofConstraint>& records);
void RemoveSelectedSprings(std::vector<kySpring>& records);
void RemoveSelectedCoupledSprings(std::vector<kyCoupledSpring>& records);
void RemoveSelectedNodalLoads(std::vector<kyNdLoad>& records);
void RemoveSelectedNodalLoads(std::vector<kyShellLoad>& records);
void RemoveSelectedAreaLoads(std::vector<kyAreaload>& records);
void RemoveSelectedPointLoads(std::vector<kyPtLoad>& records);
void RemoveSelectedLineLoads(std::vector<kyLnLoad>& records);
void RemoveSelectedThermalLoads(std::vector<kyThermalLoad>& records);
void RemoveSelectedReleases(std::vector<kyRels>& records);
void RemoveSelectedMembers(std::vector<kyBm>& records);
void RemoveSelectedShell3s(std::vector<kyShell3>& records);
void RemoveSelectedShell4s(std::vector<kyShell4>& records);
void RemoveSelectedBricks(std::vector<kyBrick>& records);
void RemoveSelectedNodes(std::vector<kyNd>& records);
