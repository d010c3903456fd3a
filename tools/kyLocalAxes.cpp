/*
 * Builds the axes by cross products on unscaled vectors, turns two of them about the third when an
 * angle is given, and scales to unit length at the end.
 */
#include "tools/kyLocalAxes.h"

#include <cmath>

#include "tools/kvsPolygon.h"

void MemberLocalAxes(kyPoint axes[3], const kyPoint& p1, const kyPoint& p2, double angle)
{
    kyPoint x = p2 - p1;
    // The tolerance grows with the length: a member 10 long counts as vertical while its ends
    // differ by at most 5e-6 in both X and Z. Without this case x cross global Y would vanish.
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

void ShellLocalAxes(kyPoint axes[3], const kyPoint& p1, const kyPoint& p2, const kyPoint& p3, const kyPoint& p4,
                    double angle)
{
    const kyPoint m41 = (p1 + p4) / 2.0;
    const kyPoint m23 = (p2 + p3) / 2.0;
    const kyPoint m12 = (p1 + p2) / 2.0;
    const kyPoint m34 = (p3 + p4) / 2.0;
    kyPoint x, y, z;
    if (!is_rectangle(p1, p2, p3, p4)) {
        cross(z, m23 - m41, m34 - m12);
        normalize(z);
        // z must already be a unit vector here, since z.y is read as a cosine; 0.001 takes in
        // normals within about 2.6 degrees of global Y.
        if (std::fabs(z.y - 1.0) < 0.001 || std::fabs(z.y + 1.0) < 0.001)
            x = kyPoint(1.0, 0.0, 0.0);
        else
            cross(x, kyPoint(0.0, 1.0, 0.0), z);
    } else {
        x = m23 - m41;
        cross(z, x, m34 - m12);
    }
    cross(y, z, x);
    if (angle != 0.0) {
        x = arbitrary_rotate(x, angle, z);
        y = arbitrary_rotate(y, angle, z);
    }
    normalize(x);
    normalize(y);
    normalize(z);
    axes[0] = x;
    axes[1] = y;
    axes[2] = z;
}
