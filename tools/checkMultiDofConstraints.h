// Validation of multi-DOF constraints before they reach the analysis or leave the constraint table.
#pragma once

#include <string>
#include <vector>

#include "tools/kyElementRecords.h"

// Empty when every constraint is sound; otherwise the message of the first that is not, in vector order:
// a zero factor, the same freedom on both sides, a freedom outside 0 to 5, or a repeat of an earlier
// constraint written the same way round.
std::string checkMultiDofConstraints(const std::vector<kyMultiDofConstraint>& constraints);
