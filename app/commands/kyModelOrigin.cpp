/*
 * Translates the model by subtracting the new origin from each stored coordinate, so a point that
 * lay at the origin passed in ends at 0, 0, 0.
 */
#include "app/commands/kyModelOrigin.h"

#include "fem/model/CkyStruct.h"

namespace {

template <typename P> void Shift(P& p, const kyPoint& o)
{
    p.x -= o.x;
    p.y -= o.y;
    p.z -= o.z;
}

} // namespace

void MoveModelOrigin(CkyStruct& m, const kyPoint& origin)
{
    for (kyNd& n : m.m_Nodes)
        Shift(n, origin);
    for (auto& [name, p] : m.m_Mesh.points)
        Shift(p, origin);
    for (auto& [number, region] : m.m_Mesh.regions)
        for (kyMeshInternalPoint& p : region.internalPoints)
            Shift(p, origin);
}
