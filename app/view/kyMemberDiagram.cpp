#include "app/view/kyMemberDiagram.h"

#include <algorithm>
#include <cmath>

#include "app/shell/CMainDoc.h"
#include "app/view/CMainViewCore.h"
#include "fem/elements/CkyBmGroup.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsConstants.h"

double PlotScaleFactor(int slider)
{
    const int s = std::clamp(slider, 0, 100);
    if (s < 50)
        return 0.0198 * s + 0.1;
    if (s == 50)
        return 1.0;
    return 0.18 * s - 8.0;
}

kyDeflectedCurve ComputeDeflectedMemberCurve(const kyDeflectedCurveInput& in, const std::vector<kyVMD>& stations)
{
    kyPoint axes[3];
    CkyBmGroup::GetLocalAxis(axes, in.undeformed[0], in.undeformed[1], in.angle);
    const kyPoint& p1 = in.displayed[0];
    const kyPoint& p2 = in.displayed[1];
    const auto kind = static_cast<kyLocalDeflection>(in.kind);

    kyDeflectedCurve c;
    c.direction = kind == kyLocalDeflection::ZOnly ? axes[2] : axes[1];
    c.points.reserve(stations.size() + 2);
    c.positions.reserve(stations.size() + 2);
    c.points.push_back(p1);
    c.positions.push_back(0.0);
    for (std::size_t k = 0; k < stations.size(); ++k) {
        const kyVMD& s = stations[k];
        double value = 0.0;
        kyPoint offset;
        if (kind == kyLocalDeflection::YOnly) {
            value = s.Dy;
            offset = s.Dy * axes[1];
        } else if (kind == kyLocalDeflection::ZOnly) {
            value = s.Dz;
            offset = s.Dz * axes[2];
        } else {
            // The resultant along local y turned about the member by atan2(Dz, Dy): Dy along y, Dz along z.
            value = std::hypot(s.Dy, s.Dz);
            offset = s.Dy * axes[1] + s.Dz * axes[2];
            c.direction = axes[1];
            if (value > 0.0)
                c.direction = offset / value;
        }
        kyPoint base;
        pt_interpolate(base, p1, p2, s.position);
        c.points.push_back(base + in.scale * offset);
        c.positions.push_back(s.position);
        if (k == 0)
            c.maxValue = value;
        else if (std::fabs(value) > std::fabs(c.maxValue)) {
            c.maxValue = value;
            c.maxIndex = static_cast<int>(k) + 1;
        }
    }
    c.points.push_back(p2);
    c.positions.push_back(1.0);

    const int last = static_cast<int>(c.positions.size()) - 1;
    const double below = (1.0 - in.shrink) / 2.0;
    const double above = (1.0 + in.shrink) / 2.0;
    c.firstShrink = 0;
    for (int i = 0; i <= last && c.positions[static_cast<std::size_t>(i)] < below; ++i)
        c.firstShrink = i;
    c.lastShrink = last;
    for (int i = last; i >= 0 && c.positions[static_cast<std::size_t>(i)] > above; --i)
        c.lastShrink = i;
    return c;
}

kyDeflectedCurve ComputeDeflectedMemberCurve(const CMainViewCore& view, const kyBm& member,
                                             const std::vector<kyVMD>& stations, double scale)
{
    kyNd undeformed[2];
    kyNd displayed[2];
    GatherElementNodes(undeformed, view.Doc().m_Nodes, member);
    GatherElementNodes(displayed, view.m_DeformedNodes, member);
    kyDeflectedCurveInput in;
    for (int i = 0; i < 2; ++i) {
        in.undeformed[i] = kyPoint(undeformed[i].x, undeformed[i].y, undeformed[i].z);
        in.displayed[i] = kyPoint(displayed[i].x, displayed[i].y, displayed[i].z);
    }
    in.angle = member.angle;
    in.kind = view.m_ViewSetting.m_nLocalDeflection;
    in.scale = scale;
    in.shrink = view.m_ViewSetting.m_dMemberShrink;
    return ComputeDeflectedMemberCurve(in, stations);
}

double DeflectionScaleFactor(const CMainViewCore& view)
{
    const kyUnit& u = view.Doc().m_Unit;
    const double f = UnitFactors[u.unitIndex[UC_TRANSLATIONAL_DISPLACEMENT]] / UnitFactors[u.unitIndex[UC_LENGTH]];
    return f * view.m_ViewSetting.m_dDeflectionScale * view.m_dAnimationFactor;
}
