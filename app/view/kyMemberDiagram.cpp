/*
 * Turns member results into polylines, fill polygons, factors and label text that drawing code can
 * use. The view overload of the curve function collects nodes and settings, then leaves the
 * geometry to the overload that needs no view; its scale is in the same terms as the factor
 * computed from the view's units. Diagram points become closed lobes by cutting their sequence at
 * zero values. Nothing is stored between calls, so results depend on the arguments and, where
 * passed, the view's current state.
 */
#include "app/view/kyMemberDiagram.h"

#include <algorithm>
#include <cmath>

#include "app/shell/CMainDoc.h"
#include "app/view/CMainViewCore.h"
#include "fem/elements/CkyBmGroup.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsConstants.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsText.h"
#include "tools/kvsWholeNumber.h"
#include "tools/kyRecordBase.h"

double PlotScaleFactor(int slider)
{
    const int s = std::clamp(slider, 0, 100);
    if (s < 50)
        return 0.0198 * s + 0.1;
    if (s == 50)
        return 1.0;
    // Slider 75 gives 0.18 * 75 - 8 = 5.5.
    return 0.18 * s - 8.0;
}

// Stations must come in ascending position, because the shrink search stops at the first point
// that fails its test. With no stations the curve is the straight line between the displayed ends
// and the direction stays on a local axis.
kyDeflectedCurve ComputeDeflectedMemberCurve(const kyDeflectedCurveInput& in, const std::vector<kyVMD>& stations)
{
    kyPoint axes[3];
    // The axes come from the undeformed ends, so the offsets don't turn with the displaced member.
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
            // A zero resultant has no direction; keeping local y avoids dividing by zero.
            if (value > 0.0)
                c.direction = offset / value;
        }
        kyPoint base;
        pt_interpolate(base, p1, p2, s.position);
        c.points.push_back(base + in.scale * offset);
        c.positions.push_back(s.position);
        // The first station seeds the maximum with its sign but leaves the index at 0. Later ones
        // must be strictly larger in magnitude, so the earlier wins a tie: 0, -3, 2 gives -3 at
        // index 2, since point 0 is the member end.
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
    // Both indexes settle on the last point outside the central part, so the polyline between them
    // covers it. Shrink 0.8 gives limits 0.1 and 0.9; positions 0, 0.05, 0.5, 0.95, 1 then give
    // indexes 1 and 3.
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

std::vector<std::vector<kyPoint>> DiagramLobes(const std::vector<kyDiagramPoint>& points)
{
    std::vector<std::vector<kyPoint>> lobes;
    if (points.size() < 3)
        return lobes;
    std::vector<kyDiagramPoint> split;
    split.reserve(points.size() * 2);
    for (std::size_t k = 0; k < points.size(); ++k) {
        split.push_back(points[k]);
        if (k + 1 == points.size())
            break;
        const double a = points[k].value;
        const double b = points[k + 1].value;
        // Values 3 and -1 cross at 3 / (3 + 1) = 0.75 of the way. A pair containing a zero needs
        // no extra point, as that zero already cuts.
        if ((a > 0.0 && b < 0.0) || (a < 0.0 && b > 0.0)) {
            kyPoint zero;
            pt_interpolate(zero, points[k].p, points[k + 1].p, std::fabs(a) / (std::fabs(a) + std::fabs(b)));
            split.push_back({zero, 0.0});
        }
    }
    std::vector<kyPoint> run;
    for (const kyDiagramPoint& d : split) {
        run.push_back(d.p);
        // The exact comparison works because inserted crossings are stored as 0.0. Points after
        // the last zero are dropped, so a diagram must end on a base point to be filled
        // completely.
        if (d.value == 0.0) {
            if (run.size() >= 3)
                lobes.push_back(run);
            // The cutting point also starts the next lobe: 0, 3, -1, 0 yields two triangles
            // sharing the crossing.
            run.assign(1, d.p);
        }
    }
    return lobes;
}

std::optional<float> DiagramFillAlpha(const std::string& transparency)
{
    const double t = read_whole_real(transparency).value_or(0.5);
    if (is_equal(t, 1.0, 5e-7))
        return std::nullopt;
    return static_cast<float>(std::clamp(1.0 - t, 0.0, 1.0));
}

std::string DiagramValueText(const kyUnit& units, int category, double value, double roundOff, bool withUnit,
                             const char* suffix)
{
    int p = units.precision[category];
    if (p < 0 || p >= kNumberFormatCount)
        p = 2;
    // Formats 0 to 5 are fixed and later ones exponential, each with p % 6 + 1 decimals: 2 prints
    // three decimals, 8 the same with an exponent.
    std::string text = kyFormat(p < 6 ? "%.*f" : "%.*e", p % 6 + 1, round_off(value, roundOff));
    if (withUnit) {
        const int u = units.unitIndex[category];
        text += ' ';
        // An index outside the table adds no name, but the blank and suffix remain.
        text += u >= 0 && u < kUnitCount ? UnitNames[u] : "";
        text += suffix;
    }
    return text;
}
