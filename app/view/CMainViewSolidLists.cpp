/*
 * Draws the members as solids extruded along their axes, with the centre lines beneath. The same
 * routine fills the model's own list and the highlight list of the selection; the pass mode
 * decides which members take part and in which colours. It first prepares units, section shapes
 * and face colours, then walks the members once for the plain and once for the selected colours.
 * Where a member's own deflection is shown, the straight axis is replaced by a curve of short
 * segments.
 */
#include <algorithm>
#include <cmath>

#include "app/shell/CMainDoc.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kyListScope.h"
#include "app/view/kyMemberDiagram.h"
#include "app/view/kySectionSolid.h"
#include "fem/elements/CkyBmGroup.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsConstants.h"

namespace {

// Bit 1 is separate from the selection in bit 0, so a status of 3 is both selected and frozen, and
// such a member is not extruded.
bool frozen(int status)
{
    return (status & 2) != 0;
}

kyPoint at(const kyNd& n)
{
    return kyPoint(n.x, n.y, n.z);
}

using kyFaces = std::array<kyRGBA, 6>;

// The three face colours, then the same darkened a tenth for the faces turned away.
kyFaces face_group(const std::array<kyRGBA, 3>& c)
{
    kyFaces g;
    for (int i = 0; i < 3; ++i) {
        g[i] = c[i];
        // Alpha is not darkened: 0.8 in a colour becomes 0.72, while the transparency stays the
        // same on both sides.
        g[i + 3] = {c[i][0] * 0.9f, c[i][1] * 0.9f, c[i][2] * 0.9f, c[i][3]};
    }
    return g;
}

kyFaces tinted(kyFaces g, float r, float gr, float b)
{
    for (kyRGBA& c : g) {
        c[0] *= r;
        c[1] *= gr;
        c[2] *= b;
    }
    return g;
}

} // namespace

void CMainViewCore::BuildMemberSolidList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::MemberSolids);
    DrawMemberSolids(sink);
}

void CMainViewCore::DrawMemberSolids(kyDrawSink& sink)
{
    CViewSetting& v = m_ViewSetting;
    const int results = static_cast<int>(m_Doc.m_CombResults.size());
    // The clamped number is written back to the view's settings: with three results, 5 becomes 2.
    // The test for zero results comes first because std::clamp needs a lower bound no greater than
    // the upper one.
    v.m_nComb = results > 0 ? std::clamp(v.m_nComb, 0, results - 1) : 0;

    const kyUnit& u = m_Doc.m_Unit;
    const double length = UnitFactors[u.unitIndex[UC_LENGTH]];
    // Both factors are relative to the length unit. With unit factors of 1 for dimensions and 12
    // for lengths, f and g are both 1/12; with equal units f is 1.
    const double f = UnitFactors[u.unitIndex[UC_DIMENSION]] / length;
    const double g = 1.0 / length;
    kyAiscShapeList aisc;
    aisc.Load(m_Doc.m_Sections, g);

    // A transparency of 25 gives an alpha of 0.75.
    const float alpha = (100 - v.m_nMemberTransparency) / 100.0f;
    const bool cue = m_Doc.m_bUseMaterialColorCue != 0;
    // [pass][kySolidColors]
    kyFaces groups[2][3];
    for (int pass = 0; pass < 2; ++pass) {
        std::array<kyRGBA, 3> c;
        for (int i = 0; i < 3; ++i) {
            const std::string name =
                std::string(pass ? "Selected-" : "") + "Member Render Face-" + std::to_string(i + 1);
            c[i] = ColorOf(ColorIndex(name.c_str()), alpha);
        }
        const kyFaces plain = face_group(c);
        groups[pass][static_cast<int>(kySolidColors::Plain)] = plain;
        // With the cue on, Timber loses its blue and User keeps 0.7 of its red and green. With it
        // off the factors are 1 and the three groups are alike.
        groups[pass][static_cast<int>(kySolidColors::Timber)] = tinted(plain, 1.0f, 1.0f, cue ? 0.0f : 1.0f);
        groups[pass][static_cast<int>(kySolidColors::User)] = tinted(plain, cue ? 0.7f : 1.0f, cue ? 0.7f : 1.0f, 1.0f);
    }

    // The centre lines under the solids; the rigid links among them are the only thing drawn of a link.
    sink.Lighting(false);
    // The undeformed shadow follows no selection: the highlight leaves it out.
    if (!v.m_bHideUndeformed && m_PassMode != kyPassMode::Selected) {
        const kyRGB shadow = ColorOf(ColorIndex("Shadow"));
        DrawMemberLines(sink, m_Doc.m_Nodes, shadow, shadow);
    }
    // Hiding the deformed shape counts only at a scale other than zero; at zero these lines are
    // drawn all the same.
    if (!v.m_bHideDeformed || v.m_dDeflectionScale == 0.0)
        DrawMemberLines(sink, m_DeformedNodes, ColorOf(ColorIndex("Member")), ColorOf(ColorIndex("Selected-Member")));
    sink.Lighting(true);
    if (!v.m_bRender || v.m_dMemberShrink == 0.0)
        return;

    // A member's own deflection is shown: the solids bend along it, and the curve's ends leave out the part
    // that the member fraction shrinks away.
    const bool bent = v.m_nComb < results && !m_Doc.m_CombResults[v.m_nComb].memberDiagrams.empty() &&
                      v.m_dDeflectionScale != 0.0 && v.m_nLocalDeflection != 0;
    // With no results m_nComb is 0 and the first test above, 0 < 0, fails, so the empty result
    // vector is not indexed.
    const double scale = bent ? DeflectionScaleFactor(*this) : 0.0;
    // Plain members go first and selected ones after them. In the highlight's mode pass 0 draws
    // nothing.
    for (int pass = 0; pass < 2; ++pass)
        for (const kyBm& b : m_Doc.m_Members) {
            if (frozen(b.status) || Pass(b.status) != pass)
                continue;
            kyNd model[2], shown[2];
            kySect s;
            kyNamingRecord("member", b.number, [&] {
                GatherElementNodes(model, m_Doc.m_Nodes, b);
                GatherElementNodes(shown, m_DeformedNodes, b);
                GetRecordById(s, m_Doc.m_Sections, b.sect);
            });
            const kySectionSolid solid = SectionShape(s, aisc, f, g);
            if (solid.shape.shape == kyMemberShape::None)
                continue;
            // A member of no length has no axis to extrude along.
            if (at(model[0]) == at(model[1]))
                continue;
            kyPoint axes[3];
            // The axes come from the undeformed nodes while the path uses the displaced ones, so
            // the section keeps the orientation of the original member.
            CkyBmGroup::GetLocalAxis(axes, at(model[0]), at(model[1]), b.angle);
            std::vector<kyPoint> path = {at(shown[0]), at(shown[1])};
            int first = 0, last = 1;
            double fraction = v.m_dMemberShrink;
            if (bent) {
                kyBmVMD diagram;
                kyNamingRecord("member", b.number, [&] {
                    GetRecordById(diagram, m_Doc.m_CombResults[v.m_nComb].memberDiagrams, b.number);
                });
                kyDeflectedCurve curve = ComputeDeflectedMemberCurve(*this, b, diagram.stations, scale);
                if (curve.points.size() < 2)
                    continue;
                path = std::move(curve.points);
                const int end = static_cast<int>(path.size()) - 1;
                first = std::clamp(curve.firstShrink, 0, end);
                last = std::clamp(curve.lastShrink, first, end);
                // The shrinking is already done by first and last, and a second cut would open
                // gaps between the segments. For 11 points with ends 1 and 9, the segments from
                // point 1 to point 9 are drawn at full length.
                fraction = 1.0;
            }
            const kyFaces& faces = groups[pass][static_cast<int>(solid.colors)];
            // A station at an end repeats the end point: a segment of no length draws nothing.
            for (int i = first; i < last; ++i)
                if (!(path[i] == path[i + 1]))
                    sink.MemberSolid(path[i], path[i + 1], axes, solid.shape, fraction, faces);
        }
}
