// The beam group: the members of a structure and the rule that gives each its local axes.
#pragma once

#include "kyPoint.h"

class CkyStruct;

class CkyBmGroup {
public:
    explicit CkyBmGroup(CkyStruct* structure);
    ~CkyBmGroup();

    // Local x from p1 to p2, z = x cross global Y (global Z for a member along Y), y = z cross x, then y and z
    // turned about x by angle; all three of unit length.
    static void GetLocalAxis(kyPoint axes[3], const kyPoint& p1, const kyPoint& p2, double angle);

private:
    CkyStruct* m_pStruct;
};
