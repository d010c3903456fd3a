// Multi-DOF constraints made from the Geometry menu: inclined rollers toward a reference point, equal and
// generic constraints between two nodes, and the merge that gives every one of them to the model.
#pragma once

#include <string>
#include <vector>

#include "tools/kyElementRecords.h"
#include "tools/kyPoint.h"

class CkyStruct;

// "X", "Y", "Z", "OX", "OY", "OZ"; "?" outside 0 to 5.
const char* ConstraintDofName(int dof);
// Which constraint a new one replaces: nodes and DOFs in their order, so (a, X, b, X) is not (b, X, a, X).
std::string ConstraintIdentity(const kyMultiDofConstraint& c);
// The model's constraints without those that share an identity with a new one, then the new ones in order,
// all numbered 1..n.
void AddMultiDofConstraints(CkyStruct& model, const std::vector<kyMultiDofConstraint>& added);

// What the rollers of the selected nodes gave: the constraints, and what the user is told of the skipped nodes.
struct kyInclinedRollers {
    std::vector<kyMultiDofConstraint> constraints;
    std::string zeroDistanceMessage; // once, however many nodes lie on the point
    std::string skipMessage;         // the last node whose direction runs along a global axis of the plane
};

// Plane 0 XY, 1 YZ, 2 XZ. Each selected node may only move along the line through it and the point, within
// the plane: factor1 * Q1 = factor2 * Q2 on its own two DOFs of the plane. A node that gets one is unselected.
kyInclinedRollers InclinedRollersOfSelectedNodes(CkyStruct& model, kyPoint reference, int plane);

// One constraint per ticked DOF (X, Y, Z, OX, OY, OZ), both factors 1.
std::vector<kyMultiDofConstraint> EqualConstraints(int node1, int node2, const int (&dofs)[6]);

// The two node fields of the constraint dialogs: the smaller and larger number when exactly two nodes are
// selected, else 0 and 0.
void PresetConstraintNodes(const std::vector<kyNd>& nodes, unsigned& node1, unsigned& node2);
