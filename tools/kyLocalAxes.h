// The local axes of a member and of a four-node shell from their geometry alone: the element groups, the
// loads that are given in local directions and the drawings of the view all turn by the same axes.
#pragma once

#include "tools/kyPoint.h"

// x from the first end to the second; z is x cross global Y, or global Z for a member along global Y;
// y = z cross x; then y and z turned by the angle (radians) about x. Unit vectors.
void MemberLocalAxes(kyPoint axes[3], const kyPoint& p1, const kyPoint& p2, double angle);
// z normal to the two mid-side lines; x along the mid-side line from side 4-1 to side 2-3 of a rectangle,
// else global Y cross z (global X when z is along global Y); y = z cross x; then x and y turned by the angle
// (radians) about z. Unit vectors.
void ShellLocalAxes(kyPoint axes[3], const kyPoint& p1, const kyPoint& p2, const kyPoint& p3, const kyPoint& p4,
                    double angle);
