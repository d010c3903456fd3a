// The forces and moments that the selected four-node shells pass to the selected nodes, about the mean point
// of those nodes, under the first load combination.
#pragma once

#include "kyPoint.h"

class CkyStruct;

struct kyShellGroupResultant {
    double totals[6] = {}; // Fx, Fy, Fz, Mx, My, Mz in global axes
    kyPoint location;      // the mean of the selected nodes
};

enum class kyShellGroupStatus { Done, NoResults, NoNodes };

// NoResults without static results, NoNodes without a selected node; a result of a shell that is no
// longer in the model throws kyException "error finding shell4 %ld".
kyShellGroupStatus CalcShell4GroupResultant(const CkyStruct& m, kyShellGroupResultant& out);

// The results grid code a command opens; -1 for other commands.
int ResultCodeOfCommand(int id);
