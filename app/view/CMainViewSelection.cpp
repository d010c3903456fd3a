/*
 * Draws the highlight of the selected nodes and elements from display lists of its own, so that a
 * change of selection can leave the model's lists alone. LayersOfSelectionChange turns an edit's
 * hint into the lists to build, BuildSelectionLists records the highlight, and DrawSelection plays
 * it over the picture already drawn. The drawing helpers take their orders from m_PassMode: Pass
 * reads it and tells which elements to draw and whether in plain or selected colours. FrameKey
 * collects the state that a kept picture depends on.
 */
#include <algorithm>

#include "app/commands/kySelectionOps.h"
#include "app/shell/CMainDoc.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kyListScope.h"

namespace {

// The commands below the view name its layers by their own numbers.
static_assert(kySelectHint::kSelection == DisplayLayer::Selection);
// A bit moved or added on one side alone stops the build here instead of rebuilding the wrong
// lists at run time.
static_assert(kySelectHint::kWholeSelection == (DisplayLayer::Selection | DisplayLayer::Nodes | DisplayLayer::Members |
                                                DisplayLayer::Shell3s | DisplayLayer::Shells | DisplayLayer::Bricks));
static_assert(kySelectHint::kAnnotations == DisplayLayer::Annotations &&
              kySelectHint::kResults == DisplayLayer::Results);

bool selected(int status)
{
    return (status & 1) != 0;
}

// Sets the pass mode of the drawing helpers for one block, then puts the one before back.
template <class Mode> class kyModeScope {
public:
    // m_Before is read from the mode before the body overwrites it. The destructor runs on every
    // way out of the block, an exception included, so scopes can nest.
    kyModeScope(Mode& mode, Mode now) : m_Mode(mode), m_Before(mode) { m_Mode = now; }
    ~kyModeScope() { m_Mode = m_Before; }
    kyModeScope(const kyModeScope&) = delete;
    kyModeScope& operator=(const kyModeScope&) = delete;

private:
    Mode& m_Mode;
    Mode m_Before;
};

} // namespace

void CMainViewCore::SetSelectionLayer(bool on)
{
    m_bSelectionLayer = on;
    m_PassMode = ListMode();
    // The pass mode was just set anew, so a picture kept from before must not serve again.
    m_bFrameKept = false;
}

int CMainViewCore::LayersOfSelectionChange(int mask) const
{
    namespace L = DisplayLayer;
    // All is -1 and therefore has the Selection bit set too. It is tested by itself, or a full
    // rebuild would be cut down to the few lists chosen below.
    if (mask == L::All || !(mask & L::Selection))
        return mask;
    constexpr int kinds = L::Nodes | L::Members | L::Shell3s | L::Shells | L::Bricks;
    const int others = mask & ~(L::Selection | kinds);
    // The reference: the lists of the kinds, every annotation and every result layer, as built before.
    if (!m_bSelectionLayer)
        return others | (mask & kinds) | L::Annotations | L::Results;
    const CViewSetting& v = m_ViewSetting;
    // The bits of the kinds are dropped in this mode. Selection with Nodes, 0x8000001, becomes
    // 0x8000000 when none of the settings below follows the selection; without the selection layer
    // it becomes 0x3FC0001, the nodes with annotations and results.
    int layers = others | L::Selection;
    if (v.m_nAnnotateScope == 1)
        layers |= L::Annotations;
    if (v.m_bContourSelectedOnly)
        layers |= L::ResultContours | L::RcPlateContours;
    if (v.m_nDiagramMode == 1)
        layers |= L::MemberDiagrams | L::RcEnvelopes;
    return layers;
}

// Gives 0 for plain colours, 1 for selected colours and -1 for an element to leave out. A loop
// over passes 0 and 1 never meets -1, which is how the element drops out.
int CMainViewCore::Pass(int status) const
{
    switch (m_PassMode) {
    case kyPassMode::BySelection:
        return selected(status) ? 1 : 0;
    case kyPassMode::Unselected:
        // Selected elements are drawn plain here too, since the highlight goes over them later.
        return 0;
    default:
        return selected(status) ? 1 : -1;
    }
}

void CMainViewCore::BuildSelectionLists(kyDrawSink& sink)
{
    using S = DisplayListSlot;
    const CViewSetting& v = m_ViewSetting;
    const bool render = v.m_bRender != 0;
    const bool on = m_bSelectionLayer;
    const bool memberLines = !(render && v.m_dMemberShrink > 0.0);
    const bool shellLines = !(render && v.m_dShellShrink > 0.0);
    const bool brickLines = !(render && v.m_dBrickShrink != 0.0);
    // Holds for all seven lists below and ends with the function.
    kyModeScope<kyPassMode> mode(m_PassMode, kyPassMode::Selected);
    {
        // The scope is opened before the test, so a list that is not wanted is still recorded,
        // with no drawing in it.
        kyListScope list(sink, S::SelectedShellLines);
        if (on && shellLines)
            DrawShellEdges(sink, m_DeformedNodes, ColorOf(ColorIndex("Shell")), ColorOf(ColorIndex("Selected-Shell")));
    }
    {
        kyListScope list(sink, S::SelectedBrickLines);
        if (on && brickLines)
            DrawBrickEdges(sink, m_DeformedNodes, ColorOf(ColorIndex("Brick")), ColorOf(ColorIndex("Selected-Brick")));
    }
    {
        kyListScope list(sink, S::SelectedNodes);
        if (on)
            DrawNodes(sink);
    }
    {
        kyListScope list(sink, S::SelectedMemberLines);
        if (on && memberLines && !(v.m_bHideDeformed && DeformedShown()))
            DrawMemberLines(sink, m_DeformedNodes, ColorOf(ColorIndex("Member")),
                            ColorOf(ColorIndex("Selected-Member")));
    }
    {
        kyListScope list(sink, S::SelectedMemberSolids);
        // DrawMemberSolids draws the centre lines as well, which is why the line list above stays
        // empty in this case.
        if (on && !memberLines)
            DrawMemberSolids(sink);
    }
    {
        kyListScope list(sink, S::SelectedShellSolids);
        if (on && !shellLines) {
            sink.Lighting(true);
            DrawShellSolids(sink);
        }
    }
    {
        kyListScope list(sink, S::SelectedBrickSolids);
        if (on && !brickLines) {
            sink.Lighting(true);
            DrawBrickSolids(sink);
        }
    }
}

void CMainViewCore::DrawSolids(kyDrawSink& sink, DisplayListSlot slot, const kyRGB& outline)
{
    sink.Lighting(true);
    // The list is played twice, filled and then as outlines. The depth offset of the fill keeps
    // the two from competing at equal depth.
    sink.PolygonOffsetFill(true);
    sink.CallList(slot);
    sink.PolygonOffsetFill(false);
    sink.Lighting(false);
    sink.Color(outline);
    sink.PolygonOutline(true);
    sink.CallList(slot);
    sink.PolygonOutline(false);
}

void CMainViewCore::DrawSelection(kyDrawSink& sink)
{
    using S = DisplayListSlot;
    const CViewSetting& v = m_ViewSetting;
    // In the states the model's lists were drawn in, and only where nothing drawn after a kind's own list
    // covers it: the nodes, members, loads and texts that were drawn over the selected elements stay over them.
    sink.SetTransform(m_ProjectionMatrix, m_ModelviewMatrix, m_Viewport);
    sink.DepthTest(true);
    sink.Blend(true);
    sink.Lighting(false);
    sink.LineWidth(1.0);
    sink.DrawUncovered(kShellLines);
    // The line lists are played without a test, because BuildSelectionLists leaves them empty
    // where solids take their place.
    sink.CallList(S::SelectedShellLines);
    sink.DrawUncovered(kBrickLines);
    sink.CallList(S::SelectedBrickLines);
    sink.PointSize(v.m_dNodeSize);
    sink.DrawUncovered(kNodes);
    sink.CallList(S::SelectedNodes);
    sink.LineWidth(v.m_dMemberWidth);
    sink.DrawUncovered(kMemberLines);
    sink.CallList(S::SelectedMemberLines);
    if (v.m_bRender) {
        const struct {
            S slot;
            kyHighlight kind;
            double fraction;
            kyRGB outline;
        } solids[3] = {{S::SelectedMemberSolids, kMemberSolids, v.m_dMemberShrink, {1, 0, 0}},
                       {S::SelectedShellSolids, kShellSolids, v.m_dShellShrink, {1, 1, 1}},
                       {S::SelectedBrickSolids, kBrickSolids, v.m_dBrickShrink, {1, 0, 0}}};
        for (const auto& s : solids)
            if (s.fraction > 0.0) {
                sink.DrawUncovered(s.kind);
                DrawSolids(sink, s.slot, s.outline);
            }
    }
    sink.DrawUncovered(-1);
    sink.Lighting(false);
    sink.OverHighlight(true);
    // These layers are blended, so they test depth without writing it; otherwise one could hide
    // another behind it. Writing must be switched on again for whatever is drawn next.
    sink.DepthWrite(false);
    DrawSeeThrough(sink);
    sink.DepthWrite(true);
    sink.OverHighlight(false);
    sink.Blend(false);
}

void CMainViewCore::DrawSeeThrough(kyDrawSink& sink)
{
    using S = DisplayListSlot;
    sink.PolygonOffsetFill(true);
    sink.CallList(S::AreaLoads);
    sink.CallList(S::Diaphragms);
    sink.CallList(S::MeshCurves);
    sink.PolygonOffsetFill(false);
}

CMainViewCore::kyFrameKey CMainViewCore::FrameKey() const
{
    kyFrameKey k;
    k.projection = m_ProjectionMatrix;
    k.modelview = m_ModelviewMatrix;
    k.width = m_nClientWidth;
    k.height = m_nClientHeight;
    k.settings = m_ViewSetting;
    k.colors.assign(m_Doc.m_Colors.begin(), m_Doc.m_Colors.end());
    k.colors.insert(k.colors.end(), m_Doc.m_LoadCaseColors.begin(), m_Doc.m_LoadCaseColors.end());
    // State that changes the picture without changing any field of the key must be added to it, or
    // two different pictures would compare equal.
    k.lists = m_nListBuilds;
    return k;
}
