/*
 * Paints one frame of the main view from display lists recorded earlier. Paint first corrects the
 * settings it depends on, then either restores the kept picture or draws the lists in a fixed
 * order: contours and lines, solids, loads, see-through parts, then texts and legend. The finished
 * picture is saved before the selection is drawn, so a change of selection alone needs no full
 * redraw. While the camera moves, the thinned surface loads replace the full ones and the labels
 * are left out.
 */
#include <algorithm>
#include <cmath>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsLabelTables.h"
#include "app/view/CMainViewCore.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

// Matrices are stored by columns: row r of column c is at c * 4 + r. The result is a times b, so a
// point is transformed by b first and by a second.
kyMatrix4 mul(const kyMatrix4& a, const kyMatrix4& b)
{
    kyMatrix4 r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row)
            for (int k = 0; k < 4; ++k)
                r[col * 4 + row] += a[k * 4 + row] * b[col * 4 + k];
    return r;
}

// A right-handed turn about axis 0, 1 or 2. The other two axes follow in cyclic order: for axis 2
// they are 0 and 1, and 90 degrees takes x to y.
kyMatrix4 turn(double degrees, int axis)
{
    const double a = degrees * kPi / 180.0, c = std::cos(a), s = std::sin(a);
    kyMatrix4 m{};
    m[0] = m[5] = m[10] = m[15] = 1.0;
    const int i = (axis + 1) % 3, j = (axis + 2) % 3;
    m[i * 4 + i] = c;
    m[j * 4 + j] = c;
    m[i * 4 + j] = s;
    m[j * 4 + i] = -s;
    return m;
}

} // namespace

// Tests the indexes itself, since it is const and cannot rely on Paint having clamped them. The
// force component is put before the combination's label only with a static solution and a diagram
// mode other than 2.
kyViewStatus CMainViewCore::StatusTexts() const
{
    kyViewStatus s;
    const int type = m_Doc.m_nModelType;
    s.modelType = type >= 0 && type < static_cast<int>(ModelTypeNames.size()) ? ModelTypeNames[type] : "";
    const int comb = m_ViewSetting.m_nComb;
    if (comb >= 0 && comb < static_cast<int>(m_Doc.m_LoadCombs.size())) {
        s.combination = m_Doc.m_LoadCombs[comb].label;
        const int item = m_ViewSetting.m_nDiagramItem;
        if (m_Doc.HasStaticSolution() && m_ViewSetting.m_nDiagramMode != 2 && item >= 0 &&
            item < static_cast<int>(ForceComponentNames.size()))
            s.combination = std::string(ForceComponentNames[item]) + " - " + s.combination;
    }
    // Either kind of solution counts as solved, while the component name above needs the static
    // one.
    s.solved = m_Doc.HasStaticSolution() || m_Doc.EigenSolution() ? "Solved" : "Not Solved";
    return s;
}

// Names the text lists that are dropped during movement. A slot not listed is drawn, so a new
// label list has to be added here to be left out.
bool CMainViewCore::DrawnWhileMoving(DisplayListSlot slot)
{
    using S = DisplayListSlot;
    switch (slot) {
    case S::NodeLabels:
    case S::MemberLabels:
    case S::ShellLabels:
    case S::BrickLabels:
    case S::MembraneResultantLabels:
    case S::BendingResultantLabels:
    case S::ReactionLabels:
    case S::Comments:
    case S::MeshLabels:
        return false;
    default:
        return true;
    }
}

void CMainViewCore::Paint(kyDrawSink& sink)
{
    using S = DisplayListSlot;
    CViewSetting& v = m_ViewSetting;
    const int combs = static_cast<int>(m_Doc.m_LoadCombs.size());
    // Corrections are written back to the settings, before the frame key is taken. With three
    // combinations, index 7 becomes 2; with none it becomes 0.
    v.m_nComb = combs > 0 ? std::clamp(v.m_nComb, 0, combs - 1) : 0;
    if (v.m_nContourColors != 8 && v.m_nContourColors != 16)
        v.m_nContourColors = 16;
    if (v.m_nContourSign > 4)
        v.m_nContourSign = 0;
    if (v.m_dMemberWidth == 0.0)
        v.m_dMemberWidth = 1.0;
    try {
        SetupProjection();
        sink.SetupState();
        const bool moving = m_bCameraMoving;
        // The same picture again, or one whose selection alone changed: the picture kept, and the highlight.
        const kyFrameKey key = FrameKey();
        // RestoreFrame comes last, so it is tried only for a matching key, and if it fails the
        // frame is drawn in full below.
        if (!moving && m_bSelectionLayer && m_bFrameKept && key == m_KeptFrame &&
            sink.RestoreFrame(m_nClientWidth, m_nClientHeight)) {
            DrawSelection(sink);
            return;
        }
        // Cleared before drawing starts, so an exception halfway leaves no picture marked as kept.
        if (!moving)
            m_bFrameKept = false;
        if (moving) {
            try {
                BuildMovingLists(sink);
            } catch (const kyException&) {
                // The damaged record was reported when the lists were built.
                EmptyList(sink, S::SurfaceLoadsMoving);
            }
            sink.QuickFrame(true);
        }
        // A COLORREF has red in its low byte: 0x00FF8000 gives red 0, green about 0.5 and blue 1.
        const COLORREF bg = m_Doc.m_Colors[0];
        sink.Clear({(bg & 0xFF) / 255.0f, ((bg >> 8) & 0xFF) / 255.0f, ((bg >> 16) & 0xFF) / 255.0f, 0.0f});
        // A window shrunk to nothing still counts as one pixel, which keeps the divisions below
        // defined.
        const int w = std::max(1, m_nClientWidth), h = std::max(1, m_nClientHeight);
        if (v.m_bGlobalAxes) {
            // The triad sits 60 pixels from the lower left at 12 pixels, whichever side is longer.
            sink.Lighting(true);
            // For 1200 by 600, r is 2, t is 1 and m is 600. The offset 60 / m is 0.1; across, 0.1
            // * 1 - 1 is -0.9, and up, 0.1 * 2 - 1 is -0.8, both about 60 pixels from the corner.
            const double r = w > h ? static_cast<double>(w) / h : 1.0;
            const double t = w > h ? 1.0 : static_cast<double>(h) / w;
            kyMatrix4 p{};
            p[0] = 2.0 / r;
            p[5] = 2.0 / t;
            p[10] = -1.0;
            p[12] = -1.0;
            p[13] = -1.0;
            p[15] = 1.0;
            const double m = std::min(w, h);
            kyMatrix4 mv{};
            mv[0] = mv[5] = mv[10] = mv[15] = 1.0;
            mv[12] = 60.0 / m;
            mv[13] = 60.0 / m;
            // The order matters: points turn about z, then y, then x, and are moved last, so the
            // triad turns in place instead of swinging round the corner.
            mv = mul(mv, turn(v.m_dRotX, 0));
            mv = mul(mv, turn(v.m_dRotY, 1));
            mv = mul(mv, turn(v.m_dRotZ, 2));
            sink.SetTransform(p, mv, {-1, -1, w + 2, h + 2});
            sink.AxisCube(12.0 / m);
        }
        // Replaces the triad's transform; everything from here on is drawn in the model's own
        // view.
        sink.SetTransform(m_ProjectionMatrix, m_ModelviewMatrix, m_Viewport);
        const bool render = v.m_bRender != 0;
        if (v.m_nContourMode != 3) {
            sink.Lighting(false);
            sink.Color(kyRGB{0.9, 0.9, 0.9});
            sink.CallList(v.m_bPlateEnvelopeShown ? S::RcPlateContours : S::ResultContours);
        }
        sink.Lighting(false);
        // Lines are left out when solids are rendered with a nonzero shrink, as DrawSolids is
        // given an outline colour for them. The same test governs bricks and members.
        if (!(render && v.m_dShellShrink != 0.0))
            sink.CallList(S::ShellLines);
        sink.CoverHighlight(kShellLines);
        if (!(render && v.m_dBrickShrink != 0.0))
            sink.CallList(S::BrickLines);
        sink.CoverHighlight(kBrickLines);
        sink.PointSize(2.0);
        sink.CallList(S::GridPoints);
        sink.PointSize(v.m_dNodeSize);
        sink.CallList(S::Nodes);
        sink.CoverHighlight(kNodes);
        sink.LineWidth(v.m_dMemberWidth);
        if (!(render && v.m_dMemberShrink != 0.0))
            sink.CallList(S::MemberLines);
        sink.CoverHighlight(kMemberLines);
        sink.CallList(S::DrawPath);
        sink.CallList(S::Releases);
        sink.CallList(S::Springs);
        // The member diagrams and the envelopes exclude each other through one flag.
        if (!v.m_bRcEnvelopeShown)
            sink.CallList(S::MemberDiagrams);
        sink.CallList(S::Deflection);
        if (v.m_bRcEnvelopeShown)
            sink.CallList(S::RcEnvelopes);
        sink.CallList(S::UnityCheck);
        sink.CallList(S::RcColouring);
        sink.Lighting(true);
        sink.CallList(S::Supports);
        sink.Blend(true);
        if (render) {
            struct Solid {
                S slot;
                kyHighlight kind;
                double fraction;
                kyRGB outline;
            };
            const Solid solids[3] = {{S::MemberSolids, kMemberSolids, v.m_dMemberShrink, {1, 0, 0}},
                                     {S::ShellSolids, kShellSolids, v.m_dShellShrink, {1, 1, 1}},
                                     {S::BrickSolids, kBrickSolids, v.m_dBrickShrink, {1, 0, 0}}};
            // In the same order as solids, since both are indexed by k.
            const int transparency[3] = {v.m_nMemberTransparency, v.m_nShellTransparency, v.m_nBrickTransparency};
            for (int k = 0; k < 3; ++k) {
                const Solid& s = solids[k];
                if (s.fraction > 0.0) {
                    // What shows through covers nothing: the highlight under it is drawn over it instead.
                    if (transparency[k] > 0)
                        sink.CoverHighlight(-1);
                    DrawSolids(sink, s.slot, s.outline);
                }
                sink.CoverHighlight(s.kind);
            }
        }
        sink.Lighting(false);
        if (v.m_nLoadTransparency > 0)
            sink.CoverHighlight(-1);
        sink.CallList(S::NodalLoads);
        sink.CallList(S::MemberLoads);
        // The thinned list was brought up to date before the frame was begun, so it can be called
        // here directly.
        sink.CallList(moving ? S::SurfaceLoadsMoving : S::SurfaceLoads);
        // The area loads and the diaphragms are see-through: they neither hide nor cover the highlight, which
        // draws them again over itself.
        sink.CoverHighlight(-1);
        // With depth writing off, the see-through parts do not hide what is drawn after them.
        sink.DepthWrite(false);
        DrawSeeThrough(sink);
        sink.DepthWrite(true);
        sink.CoverHighlight(kBrickSolids);
        sink.Color(kyRGB{1, 0, 0});
        sink.PolygonOutline(true);
        sink.CallList(S::AreaLoads);
        sink.PolygonOutline(false);
        sink.Blend(false);
        // Marks, labels and the legend lie over the model whatever their depth. The test is
        // switched on again before the frame is saved.
        sink.DepthTest(false);
        sink.Lighting(false);
        for (S s :
             {S::ThermalLoads, S::Constraints, S::NodeLabels, S::MemberLabels, S::ShellLabels, S::BrickLabels,
              S::MembraneResultantLabels, S::BendingResultantLabels, S::ReactionLabels, S::Comments, S::MeshLabels})
            if (!moving || DrawnWhileMoving(s))
                sink.CallList(s);
        if (v.m_bContourLegend) {
            sink.Color(kyRGB{0.9, 0.9, 0.9});
            if (v.m_bPlateEnvelopeShown)
                DrawPlateRcLegend(sink);
            else
                DrawResultLegend(sink);
        }
        sink.CoverHighlight(-1);
        sink.DepthTest(true);
        // Saved without the highlight, so that the early return above can restore it and draw a
        // different selection over it. Frames of a moving camera are not kept.
        if (!moving && m_bSelectionLayer) {
            sink.SaveFrame(m_nClientWidth, m_nClientHeight);
            m_KeptFrame = key;
            m_bFrameKept = true;
        }
        if (m_bSelectionLayer)
            DrawSelection(sink);
        if (moving)
            sink.QuickFrame(false);
    } catch (const kyException& e) {
        // A kyException from any step ends the frame here and is shown to the user instead of
        // leaving Paint.
        GetHost().MessageBox(e.message, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
    }
}
