#include "CkyBmGroup.h"

#include <cmath>

CkyBmGroup::CkyBmGroup(CkyStruct* structure) : m_pStruct(structure) {}

CkyBmGroup::~CkyBmGroup() {}

void CkyBmGroup::GetLocalAxis(kyPoint axes[3], const kyPoint& p1, const kyPoint& p2, double angle)
{
    kyPoint x = p2 - p1;
    const double tol = 5e-7 * calc_distance(p1, p2);
    kyPoint z(0.0, 0.0, 1.0);
    if (std::fabs(p2.x - p1.x) > tol || std::fabs(p2.z - p1.z) > tol)
        cross(z, x, kyPoint(0.0, 1.0, 0.0));
    kyPoint y;
    cross(y, z, x);
    if (angle != 0.0) {
        y = arbitrary_rotate(y, angle, x);
        z = arbitrary_rotate(z, angle, x);
    }
    axes[0] = x;
    axes[1] = y;
    axes[2] = z;
    for (int i = 0; i < 3; ++i)
        normalize(axes[i]);
}
