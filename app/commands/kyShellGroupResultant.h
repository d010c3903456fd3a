// The forces and moments that the selected four-node shells pass to the selected nodes, about the mean point
// of those nodes, under the first load combination.
#pragma once

#include <string>

#include "tools/kyPoint.h"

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

// Why the results grid of a code would have nothing to show: the model has none of the table's entities
// ("The model has no supports"), or the run that makes its results has not been made ("No static analysis
// results are available"). Empty when the table has something to show.
std::string NoResultTableReason(const CkyStruct& m, int code);
