// The results drawn along members: force diagrams with their filled lobes and labels, deflected members,
// and the concrete member envelopes and reinforcement.
#include <algorithm>
#include <cmath>
#include <optional>

#include "app/shell/CMainDoc.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kyListScope.h"
#include "app/view/kyMemberDiagram.h"
#include "fem/elements/CkyBmGroup.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsConstants.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

using S = DisplayListSlot;

// Bit 0 of a status word marks the element as selected. It is masked rather than compared because
// bit 1 is held in the same word: a status of 3 is both selected and hidden.
bool selected(int status)
{
    return (status & 1) != 0;
}

// Bit 1 takes the element out of the lists here, whatever bit 0 says.
bool hidden(int status)
{
    return (status & 2) != 0;
}

kyPoint at(const kyNd& n)
{
    return kyPoint(n.x, n.y, n.z);
}

// Force component 0..5: Vx, Vy, Vz, Mx, My, Mz.
double component(const kyVMD& s, int c)
{
    const double v[6] = {s.Fx, s.Fy, s.Fz, s.Mx, s.My, s.Mz};
    return v[c];
}

// The Lines primitive takes its vertices in separate pairs, so each inner point is sent twice:
// three points give 0-1 and 1-2. With fewer than two points the block is opened and closed empty.
void polyline(kyDrawSink& sink, const std::vector<kyPoint>& points)
{
    sink.Begin(kyPrimitive::Lines);
    for (std::size_t i = 1; i < points.size(); ++i) {
        sink.Vertex(points[i - 1]);
        sink.Vertex(points[i]);
    }
    sink.End();
}

// Placement flags of the view's font: below or above the point, and centred, starting or ending there.
constexpr int kBelow = 8, kAbove = 0x10;
// One flag of each row is or-ed together for a label: 18 is kAbove with kCentred, 10 is kBelow
// with kCentred.
constexpr int kStarting = 1, kCentred = 2, kEnding = 4;

} // namespace

// Clamps the combination index and writes it back to the view setting, so the stored choice
// changes when fewer results exist than before. With no results the index becomes 0 and null is
// returned. The pointer refers into m_CombResults, so it must not be kept across a change of that
// vector.
const kyCombResult* CMainViewCore::CurrentCombResult()
{
    const int n = static_cast<int>(m_Doc.m_CombResults.size());
    m_ViewSetting.m_nComb = n == 0 ? 0 : std::clamp(m_ViewSetting.m_nComb, 0, n - 1);
    return n == 0 ? nullptr : &m_Doc.m_CombResults[static_cast<std::size_t>(m_ViewSetting.m_nComb)];
}

// Each member gets an outline that leaves the displayed start node, runs through the stations set
// off sideways by k times their value, and returns to the end node. The fill, the outline and the
// labels all work from that one list of points. The view switches are tested after the list scope
// is opened and before any member is looked at.
void CMainViewCore::BuildMemberForceDiagramList(kyDrawSink& sink)
{
    kyListScope list(sink, S::MemberDiagrams);
    const CViewSetting& v = m_ViewSetting;
    const kyCombResult* r = CurrentCombResult();
    // Mode 2 shows no diagrams at all; mode 1 keeps them for the selected members, which is tested
    // in the loop below.
    if (!r || r->memberDiagrams.empty() || v.m_nDiagramMode == 2)
        return;
    // The diagrams stand on the deflected members, so hiding the deflected shape hides them too.
    // With a deflection scale of zero the nodes are not moved by a static result and the switch
    // has no effect here.
    if (v.m_bHideDeformed && v.m_dDeflectionScale != 0.0)
        return;
    // The clamp keeps the index inside the six values that component() picks from. Items 0 to 2
    // are forces and 3 to 5 moments, which decides scale, sign, colour and unit below.
    const int item = std::clamp(v.m_nDiagramItem, 0, 5);
    const bool force = item <= 2;
    // Moments are drawn on the side opposite to their sign, on the tension face.
    const double k = PlotScaleFactor(v.m_nDiagramScale) * m_dAnimationFactor *
                     (force ? 1.0 / v.m_dForceScale : -1.0 / v.m_dMomentScale);
    // A force or moment scale of zero makes k infinite or not a number; the diagrams are then left
    // out rather than sent off with such coordinates.
    if (!std::isfinite(k))
        return;
    kyHost& host = GetHost();
    std::optional<float> alpha;
    // The optional stays empty when filling is switched off, and the loop then draws the outline
    // alone.
    if (host.GetProfileInt("Preferences", "FillMomentAndShearDiagrams", 1) != 0)
        alpha = DiagramFillAlpha(host.GetProfileString("Preferences", "MomentAndShearFillTransparency", "0.5"));
    const int colorIndex = ColorIndex(force ? "Shear-Diagram" : "Moment-Diagram");
    const kyRGB color = ColorOf(colorIndex);
    const kyUnit& units = m_Doc.m_Unit;
    const int category = force ? UC_FORCE : UC_MOMENT;
    auto text = [&](double value) {
        return DiagramValueText(units, category, value, m_Doc.m_dRoundOff, v.m_bDiagramUnits != 0);
    };
    // Tells whether the curve lies on the positive side of the offset direction, so that the label
    // goes to the outer side of it. Moments have a negative k: a moment of -5 is plotted towards
    // +dir and labelled above, a shear of -5 the other way.
    auto upper = [&](double value) { return (value > 0.0 && force) || (value < 0.0 && !force); };

    for (const kyBm& b : m_Doc.m_Members) {
        if (b.inactive || hidden(b.status) || (v.m_nDiagramMode == 1 && !selected(b.status)))
            continue;
        kyNd u[2], d[2];
        kyBmVMD diagram;
        // All lookups for the member are made before its first vertex, so a missing record cannot
        // break off in the middle of a block of vertices.
        kyNamingRecord("member", b.number, [&] {
            GatherElementNodes(u, m_Doc.m_Nodes, b);
            GatherElementNodes(d, m_DeformedNodes, b);
            GetRecordById(diagram, r->memberDiagrams, b.number);
        });
        kyPoint axes[3];
        // The axes come from the undeformed nodes while the base line runs between the displaced
        // ones. The offset direction therefore does not turn with the deflection scale or the
        // animation.
        CkyBmGroup::GetLocalAxis(axes, at(u[0]), at(u[1]), b.angle);
        // Vz and My are drawn along the third local axis, the other four components along the
        // second.
        const kyPoint dir = item == 2 || item == 4 ? axes[2] : axes[1];
        const kyPoint p1 = at(d[0]), p2 = at(d[1]);
        const std::vector<kyVMD>& st = diagram.stations;

        // The extra point at each end, with value zero, closes the outline onto the member. It
        // also shifts the indices: station i is points[i + 1], so three stations give five points.
        std::vector<kyDiagramPoint> points{{p1, 0.0}};
        std::size_t maxAt = 0, minAt = 0;
        for (std::size_t i = 0; i < st.size(); ++i) {
            const double value = component(st[i], item);
            kyPoint base;
            pt_interpolate(base, p1, p2, st[i].position);
            points.push_back({base + k * value * dir, value});
            // The strict comparisons keep the first of equal values. The label code relies on
            // this: a diagram of constant value leaves both indices at 0.
            if (value > component(st[maxAt], item))
                maxAt = i;
            if (value < component(st[minAt], item))
                minAt = i;
        }
        points.push_back({p2, 0.0});

        if (alpha) {
            sink.Color(ColorOf(colorIndex, *alpha));
            for (const std::vector<kyPoint>& lobe : DiagramLobes(points))
                sink.Polygon(lobe);
        }
        sink.Color(color);
        std::vector<kyPoint> line;
        for (const kyDiagramPoint& p : points)
            line.push_back(p.p);
        polyline(sink, line);

        if (!v.m_bDiagramValues || st.empty())
            continue;
        auto label = [&](int flags, const kyPoint& p, double value, bool unlessZero) {
            if (unlessZero && round_off(value, m_Doc.m_dRoundOff) == 0.0)
                return;
            sink.Text(flags, p, text(value));
        };
        // Neither index has moved, so all stations hold the same value and one label at mid-span
        // replaces the two end labels. For 5, 5, 5 a single 5 is written, unless it rounds to
        // zero.
        if (maxAt == 0 && minAt == 0) {
            const double value = component(st[0], item);
            label(upper(value) ? 18 : 10, (p1 + p2) / 2.0 + k * value * dir, value, true);
            continue;
        }
        const std::size_t last = st.size() - 1;
        const bool centred = v.m_bCenterEndValues != 0;
        const double first = component(st[0], item), end = component(st[last], item);
        // Unless end values are centred, the first label ends at its point and the last one starts
        // there, which keeps the two texts apart on a member running left to right. End values
        // that round to zero are not written.
        label((upper(first) ? kAbove : kBelow) | (centred ? kCentred : kEnding), points[1].p, first, true);
        label((upper(end) ? kAbove : kBelow) | (centred ? kCentred : kStarting), points[last + 1].p, end, true);
        // The ends have their labels already, so an extreme is written just when it lies between
        // them. For 0, 12, 0 the maximum is at station 1 and the minimum at 0, and 12 is the one
        // label added. An inner extreme is written even if it rounds to zero.
        for (const std::size_t i : {maxAt, minAt})
            if (i != 0 && i != last) {
                const double value = component(st[i], item);
                label((upper(value) ? kAbove : kBelow) | kCentred, points[i + 1].p, value, false);
            }
    }
}

// Draws each visible member as the curve that ComputeDeflectedMemberCurve makes from its stations.
// The members need the current combination's diagrams, a deflection scale other than zero and the
// local deflection switch; without these the function returns before drawing.
void CMainViewCore::BuildDeflectedShapeList(kyDrawSink& sink)
{
    kyListScope list(sink, S::Deflection);
    const CViewSetting& v = m_ViewSetting;
    const kyCombResult* r = CurrentCombResult();
    if (!r || r->memberDiagrams.empty() || v.m_dDeflectionScale == 0.0 || v.m_nLocalDeflection == 0)
        return;
    // A mode shape moves the nodes by the mode while the stations hold a combination's deflections: the
    // members are then drawn straight between the mode's nodes rather than bent by another result.
    if (v.m_bModeShape)
        return;
    const double scale = DeflectionScaleFactor(*this);
    const kyRGB color = ColorOf(ColorIndex("Deflection-Diagram"));
    sink.Color(color);
    for (const kyBm& b : m_Doc.m_Members) {
        if (b.inactive || hidden(b.status))
            continue;
        kyDeflectedCurve c;
        kyNamingRecord("member", b.number, [&] {
            kyBmVMD diagram;
            GetRecordById(diagram, r->memberDiagrams, b.number);
            c = ComputeDeflectedMemberCurve(*this, b, diagram.stations, scale);
        });
        polyline(sink, c.points);
        // The size is made signed before the subtraction, so an empty curve gives -2 instead of
        // wrapping round to a huge index. With seven points the result is 5, and a maximum at
        // index 0 or 5 gets no label.
        const int lastStation = static_cast<int>(c.points.size()) - 2;
        if (v.m_bDeflectionValues && c.maxIndex != 0 && c.maxIndex != lastStation)
            sink.Text(kBelow | kCentred, c.points[static_cast<std::size_t>(c.maxIndex)],
                      DiagramValueText(m_Doc.m_Unit, UC_TRANSLATIONAL_DISPLACEMENT, c.maxValue, m_Doc.m_dRoundOff,
                                       v.m_bDeflectionUnits != 0));
    }
}

// Picks the quantity and its plot factor, then lets DrawRcEnvelopeCurves draw the minimum and
// maximum curves in their own colours. The first combination is just the test that member results
// exist; the curves themselves are the same whichever combination is current.
void CMainViewCore::BuildRcEnvelopeList(kyDrawSink& sink)
{
    kyListScope list(sink, S::RcEnvelopes);
    const CViewSetting& v = m_ViewSetting;
    if (m_Doc.m_CombResults.empty() || m_Doc.m_CombResults[0].memberDiagrams.empty())
        return;
    const int kind = v.m_nRcEnvelopeItem;
    const double slider = PlotScaleFactor(v.m_nDiagramScale) * m_dAnimationFactor;
    const kyUnit& u = m_Doc.m_Unit;
    sink.PushLineWidth(2.0);
    const kyRGB lo = ColorOf(ColorIndex("Member Envelope Minimum"));
    const kyRGB hi = ColorOf(ColorIndex("Member Envelope Maximum"));
    switch (kind) {
    // Moments take a negative factor here as in the force diagrams, so an envelope lies on the
    // same side as the diagrams it encloses.
    case 0:
        DrawRcEnvelopeCurves(sink, lo, -slider / v.m_dMomentScale, 0, false);
        DrawRcEnvelopeCurves(sink, hi, -slider / v.m_dMomentScale, 0, true);
        break;
    case 1:
        DrawRcEnvelopeCurves(sink, lo, slider / v.m_dForceScale, 1, false);
        DrawRcEnvelopeCurves(sink, hi, slider / v.m_dForceScale, 1, true);
        break;
    case 2:
        // Steel areas have a plot scale of their own and do not follow the diagram slider, though
        // they still follow the animation.
        if (!m_Doc.m_BmRcResults.empty()) {
            DrawRcEnvelopeCurves(sink, lo, -m_dAnimationFactor / v.m_dAsScale, 2, false);
            DrawRcEnvelopeCurves(sink, hi, -m_dAnimationFactor / v.m_dAsScale, 2, true);
        }
        break;
    case 3:
        // Spacings are lengths and are plotted as such, after conversion from the dimension unit
        // to the model's length unit. With unit factors of 0.001 and 1, a spacing of 200 stands
        // 0.2 off the member, times the view's scale. There is one curve, with no minimum.
        if (!m_Doc.m_RcShearResults.empty())
            DrawRcEnvelopeCurves(sink, hi,
                                 UnitFactors[u.unitIndex[UC_DIMENSION]] / UnitFactors[u.unitIndex[UC_LENGTH]] *
                                     v.m_dShearReinfScale,
                                 3, true);
        break;
    default:
        break;
    }
    sink.PopLineAttributes();
}

// Draws one curve for all members: kind 0 is moment, 1 shear, 2 steel area and 3 stirrup spacing.
// The values are first brought into a common list of position and value, so that plotting and
// labelling need not know which record they came from.
void CMainViewCore::DrawRcEnvelopeCurves(kyDrawSink& sink, const kyRGB& color, double k, int kind, bool maximum)
{
    const CViewSetting& v = m_ViewSetting;
    if (v.m_nDiagramMode == 2 || (v.m_bHideDeformed && v.m_dDeflectionScale != 0.0) || !std::isfinite(k))
        return;
    const kyUnit& units = m_Doc.m_Unit;
    const int category = kind == 0 ? UC_MOMENT : kind == 1 ? UC_FORCE : UC_DIMENSION;
    sink.Color(color);
    for (const kyBm& b : m_Doc.m_Members) {
        if (b.inactive || hidden(b.status) || b.rcExcluded || (v.m_nDiagramMode == 1 && !selected(b.status)))
            continue;
        // Members of class C, in either case of the letter, get no steel area curves; the other
        // kinds still include them.
        if (kind == 2 && CompareNoCase(b.rcClass, "C") == 0)
            continue;
        kyNd u[2], d[2];
        std::vector<std::pair<double, double>> st; // position, value
        kyNamingRecord("member", b.number, [&] {
            GatherElementNodes(u, m_Doc.m_Nodes, b);
            GatherElementNodes(d, m_DeformedNodes, b);
            if (kind == 0 || kind == 1) {
                kyMaxBmVMD e;
                GetRecordById(e, m_Doc.m_RcEnvelopes, b.number);
                const int c = kind == 0 ? 5 : 1;
                for (const kyMaxVMD& s : e.stations)
                    st.emplace_back(s.position, maximum ? s.max[c] : s.min[c]);
            } else if (kind == 2) {
                kyBmRcResult e;
                // A member without such a record is passed over quietly: st stays empty, the bare
                // line between its ends is drawn and no label follows.
                if (FindRecordById(e, m_Doc.m_BmRcResults, b.number, false))
                    for (const kyBmReinf& s : e.stations)
                        st.emplace_back(s.position, maximum ? s.bottomAs : -s.topAs);
            } else {
                kyRcShearResult e;
                GetRecordById(e, m_Doc.m_RcShearResults, b.number);
                for (const kyShearReinf& s : e.stations)
                    st.emplace_back(s.position, s.spacing);
            }
        });
        kyPoint axes[3];
        CkyBmGroup::GetLocalAxis(axes, at(u[0]), at(u[1]), b.angle);
        const kyPoint p1 = at(d[0]), p2 = at(d[1]);
        std::vector<kyPoint> points{p1};
        std::size_t extreme = 0;
        for (std::size_t i = 0; i < st.size(); ++i) {
            kyPoint base;
            pt_interpolate(base, p1, p2, st[i].first);
            points.push_back(base + k * st[i].second * axes[1]);
            // The first of equal extremes wins. The index counts stations, so the matching entry
            // of points is one further on.
            if (maximum ? st[i].second > st[extreme].second : st[i].second < st[extreme].second)
                extreme = i;
        }
        points.push_back(p2);
        polyline(sink, points);

        if (!v.m_bDiagramValues || st.empty())
            continue;
        auto text = [&](double value) {
            return DiagramValueText(units, category, value, m_Doc.m_dRoundOff, v.m_bDiagramUnits != 0,
                                    kind == 2 ? "^2" : "");
        };
        const std::size_t last = st.size() - 1;
        const double value = st[extreme].second;
        if (value != 0.0) {
            int flags = kCentred;
            // A label at an end of the member is made to run inwards. With five stations there are
            // seven points: extreme 0 gives 2 < 7 and the text starts there, extreme 4 gives 10
            // and the text ends there.
            if (!v.m_bCenterEndValues && (extreme == 0 || extreme == last))
                flags = 2 * (extreme + 1) < points.size() ? kStarting : kEnding;
            // Follows the sign of the plot factor: kinds 0 and 2 are plotted with a negative one,
            // so their negative values lie on the upper side. Spacings are labelled above in any
            // case.
            const bool above = (value < 0.0 && (kind == 0 || kind == 2)) || (value > 0.0 && kind == 1) || kind == 3;
            sink.Text(flags | (above ? kAbove : kBelow), points[extreme + 1], text(value));
        }
        // The spacing curve also shows its values at both ends, with the texts running inwards; a
        // zero is not written.
        if (kind == 3) {
            if (st[0].second != 0.0)
                sink.Text(kAbove | kStarting, points[1], text(st[0].second));
            if (st[last].second != 0.0)
                sink.Text(kAbove | kEnding, points[last + 1], text(st[last].second));
        }
    }
}
