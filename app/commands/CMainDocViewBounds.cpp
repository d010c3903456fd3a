/*
 * Computes the box, parallel to the axes, that encloses the model after the camera's rotations,
 * and leaves its corners in m_ptBoxMin and m_ptBoxMax. Nodes and mesh points are turned and
 * gathered first. The grid points count only when these give no box or one without extent.
 */
#include <algorithm>

#include "app/shell/CMainDoc.h"

namespace {

constexpr double kDegree = 0.017453293;

struct kyBox {
    std::array<double, 3> lo{}, hi{};
    bool started = false;

    // Seeds both corners with a real point. Widening from the initial zeros would always draw the
    // origin into the box.
    void Start(const kyPoint& p)
    {
        lo = hi = {p.x, p.y, p.z};
        started = true;
    }
    void Widen(const kyPoint& p)
    {
        const double v[3] = {p.x, p.y, p.z};
        for (int i = 0; i < 3; ++i) {
            lo[i] = std::min(lo[i], v[i]);
            hi[i] = std::max(hi[i], v[i]);
        }
    }
    bool HasExtent() const { return lo[0] != hi[0] || lo[1] != hi[1] || lo[2] != hi[2]; }
};

} // namespace

void CMainDoc::CalcRotatedBoundingBox(double rotX, double rotY, double rotZ)
{
    // Z first, then Y, then X: the order in which the camera's rotations reach a point.
    const double ax = rotX * kDegree, ay = rotY * kDegree, az = rotZ * kDegree;
    auto turned = [&](double x, double y, double z) {
        kyPoint p(x, y, z);
        rotate(&p, 1, az, 2);
        rotate(&p, 1, ay, 1);
        rotate(&p, 1, ax, 0);
        return p;
    };
    kyBox box;
    for (const kyNd& n : m_Nodes) {
        const kyPoint p = turned(n.x, n.y, n.z);
        if (!box.started)
            box.Start(p);
        box.Widen(p);
    }
    for (const auto& [name, mp] : m_Mesh.points) {
        const kyPoint p = turned(mp.x, mp.y, mp.z);
        if (!box.started)
            box.Start(p);
        box.Widen(p);
    }
    // With all points on one spot, Start drops that spot and the grid alone sets the box. Without
    // grid points the spot, or zeros for an empty model, remains.
    if (!box.started || !box.HasExtent()) {
        bool first = true;
        for (const kyNd& g : m_GridPoints) {
            const kyPoint p = turned(g.x, g.y, g.z);
            if (first)
                box.Start(p);
            first = false;
            box.Widen(p);
        }
    }
    m_ptBoxMin = box.lo;
    m_ptBoxMax = box.hi;
}
