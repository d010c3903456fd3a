// The options the property commands give to every selected node or element; bit 0 of an entity's status is
// its selection. (The records keyed by an entity are merged by app/view/kyPickAssign.h.)
#pragma once

#include <string>

#include "tools/kyPropertyRecords.h"
#include "tools/kyResultRecords.h"

class CkyStruct;

// The release flags of the Moment Releases boxes. Torsion is held at one end at least: with both torsion boxes
// ticked only the start end is released, or the member would spin freely about its axis.
kyRels ReleaseTemplate(bool majorStart, bool majorEnd, bool minorStart, bool minorEnd, bool torsionStart,
                       bool torsionEnd);

// Element options on the selected elements, each of which loses its selection; the count changed.
// The angle is in radians, on members and/or on 3- and 4-node shells.
int SetSelectedElementAngles(CkyStruct& model, double radians, bool members, bool shells);
// 0 linear, 1 tension only, 2 compression only.
int SetSelectedMemberNonlinearity(CkyStruct& model, int nonlinearity);
// 0 active, 1 inactive; and 0 include, 1 exclude the self weight. Members, 4-node shells, bricks.
int SetSelectedInactive(CkyStruct& model, int inactive, bool members, bool shells, bool bricks);
int SetSelectedSelfWeightExcluded(CkyStruct& model, int excluded, bool members, bool shells, bool bricks);
// Bit 0 of each selected node's second status word.
int MarkSelectedDriftNodes(CkyStruct& model);
// The section number on every selected member that is not frozen; the selection stays.
int SetSelectedMembersSection(CkyStruct& model, int section);
// The selected nodes, in node order and unselected, tied on the degrees of freedom ("1" per tied X, Y, Z,
// OX, OY, OZ).
kyMasterSlave EqualConstraintOfSelectedNodes(CkyStruct& model, const std::string& dofs);
