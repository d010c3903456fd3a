// One property given to every selected node or element, as the property commands and the view's pick-assign
// give it. Records keyed by an entity (supports, springs, coupled springs, releases) are merged so that the
// new record replaces the entity's old one and every other entity keeps its own; bit 0 of an entity's status
// is its selection.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "tools/kyPropertyRecords.h"
#include "tools/kyResultRecords.h"

class CkyStruct;

// Replace-or-insert: `fresh` first, then the old records, stably sorted by number, the first of each number
// kept. The vector stays sorted by number.
template <typename Record> void ReplaceOrInsert(std::vector<Record>& records, std::vector<Record> fresh)
{
    fresh.insert(fresh.end(), records.begin(), records.end());
    std::stable_sort(fresh.begin(), fresh.end(), [](const Record& a, const Record& b) { return a.number < b.number; });
    fresh.erase(
        std::unique(fresh.begin(), fresh.end(), [](const Record& a, const Record& b) { return a.number == b.number; }),
        fresh.end());
    records = std::move(fresh);
}

// Each gives a copy of the template, numbered by the entity, to every selected entity of its kind, clears
// their selection and returns how many there were.
int AssignSupportToSelectedNodes(CkyStruct& model, const kySupt& templ);
int AssignSpringToSelectedNodes(CkyStruct& model, const kySpring& templ);
int AssignSpringToSelectedMembers(CkyStruct& model, const kySpring& templ);
int AssignSpringToSelectedShell3s(CkyStruct& model, const kySpring& templ);
int AssignSpringToSelectedShell4s(CkyStruct& model, const kySpring& templ);
int AssignCoupledSpringToSelectedNodes(CkyStruct& model, const kyCoupledSpring& templ);
int AssignReleaseToSelectedMembers(CkyStruct& model, const kyRels& templ);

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
