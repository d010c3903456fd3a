// Rating of section loads against a design surface whose curves share their axial-force levels.
#include <algorithm>
#include <cmath>

#include "rc/CkyRcManager.h"
#include "rc/RcGeometry.h"
#include "tools/kyException.h"

bool CkyRcManager::GetMxMy(std::vector<P_M>& contour, const std::vector<P_M_Int>& surface, double P)
{
    contour.clear();
    if (surface.empty())
        return false;
    const std::vector<P_M>& first = surface[0].points;
    std::size_t i = 0;
    while (i + 1 < first.size() && !(first[i].P <= P && P <= first[i + 1].P))
        ++i;
    if (i + 1 >= first.size())
        return false;
    const double span = first[i + 1].P - first[i].P;
    const double t = span != 0.0 ? (P - first[i].P) / span : 0.0;
    for (const P_M_Int& curve : surface) {
        // Every curve holds the levels of curve 0; a shorter one is no surface of this kind.
        if (curve.points.size() != first.size()) {
            contour.clear();
            return false;
        }
        const P_M& a = curve.points[i];
        const P_M& b = curve.points[i + 1];
        P_M p;
        p.c = a.c + (b.c - a.c) * t;
        p.et = a.et + (b.et - a.et) * t;
        p.P = a.P + (b.P - a.P) * t;
        p.Mx = a.Mx + (b.Mx - a.Mx) * t;
        p.My = a.My + (b.My - a.My) * t;
        contour.push_back(p);
    }
    return true;
}

bool CkyRcManager::CheckCapacity(double& ratio, const std::vector<P_M_Int>& surface, kySectionLoad& load)
{
    if (surface.empty() || surface[0].points.empty())
        return false;
    const double pt = surface[0].points.front().P, pc = surface[0].points.back().P;
    const double rp = load.P > 0.0 ? load.P / pc : load.P / pt;

    std::vector<P_M> contour;
    if (!GetMxMy(contour, surface, load.P)) {
        // Beyond the axial range: rated from the moment capacities at the largest axial force, at least 1.01.
        ratio = 99.9;
        load.withinCapacity = false;
        if (rp < 1.25) {
            const P_M& x7 = surface[0].keyPoints[kPM_MaxAxial];
            const P_M& y7 = surface[surface.size() / 4].keyPoints[kPM_MaxAxial];
            double r = rp;
            if (x7.Mx != 0.0)
                r = std::max(r, load.Mx / x7.Mx);
            if (y7.My != 0.0)
                r = std::max(r, load.My / y7.My);
            ratio = r <= 1.0 ? 1.01 : r;
        }
        return false;
    }

    std::vector<kyRcPoint> polygon;
    for (const P_M& p : contour)
        polygon.emplace_back(p.Mx, p.My);
    const bool inside = rc_in_polygon(polygon, kyRcPoint(load.Mx, load.My));
    double e = inside ? 0.0 : 99.9;
    const double m2 = load.Mx * load.Mx + load.My * load.My;
    if (m2 > 0.0) {
        // The contour along the load's direction: the farthest crossing of the ray from the origin, as the
        // load's multiple (the load itself lies at 1).
        double farthest = 0.0;
        const std::size_t n = polygon.size();
        for (std::size_t k = 0; k < n; ++k) {
            const kyRcPoint& r = polygon[k];
            const kyRcPoint& s = polygon[(k + 1) % n];
            const double w = (s.x - r.x) * load.My - (s.y - r.y) * load.Mx;
            if (w == 0.0)
                continue;
            const double m = (r.y * load.Mx - r.x * load.My) / w;
            // A ray through a vertex meets both of its edges at m = 0 and 1, give or take rounding.
            if (m < -1e-12 || m > 1.0 + 1e-12)
                continue;
            const double qx = r.x + (s.x - r.x) * m, qy = r.y + (s.y - r.y) * m;
            farthest = std::max(farthest, (qx * load.Mx + qy * load.My) / m2);
        }
        if (farthest > 0.0) {
            const double E = 1.0 / farthest;
            // An outside load short of a contour that leaves out the origin has no ratio along its direction.
            if (inside || E >= 1.0 - 1e-9)
                e = E;
        } else if (inside) {
            throw kyException(kyFormat("%s %d: no edge of the interaction contour at P = %.3f lies in the "
                                       "direction of its moments (%.3f, %.3f)",
                                       kySectionLoad::name(), load.id, load.P, load.Mx, load.My));
        }
    }
    ratio = std::max(rp, e);
    load.withinCapacity = ratio < 1.0;
    return load.withinCapacity;
}
