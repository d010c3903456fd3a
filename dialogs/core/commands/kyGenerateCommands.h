// The Geometry > Generate commands: rectangular and cylindrical frames, arcs of members, rectangular fields of
// shell4s, non-prismatic members, nodes at the drawing grid's points, and members, shell4s and bricks copied
// onto existing nodes. New records are numbered after the model's last numbers, placed by the dialog's
// rotation and insertion point, appended (never merged) and notified once.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "app/shell/kyCommandRegistry.h"
#include "dialogs/core/commands/kySelectionCommands.h"
#include "tools/kyPropertyRecords.h"

// One solid rectangular section per piece, numbered from firstNumber: width b, and a depth taken at the
// piece's middle that runs from the end depths dL and dR to dM over the fractions rL and rR of the length
// (type 0 linear, 1 parabolic, 2 straight steps).
std::vector<kySect> NonPrismaticSections(const std::vector<double>& lengths, int type, double dL, double dM, double dR,
                                         double rL, double rR, double b, int firstNumber);

// The section of a solid rectangle of width b and depth d (bending about z acts over d).
kySect SolidRectangleSection(int number, double b, double d);

void AddGenerateCommands(kyCommandRegistry& commands, std::function<std::unique_ptr<kySelectionCommandHost>()> host);
