/*
 * Builds the display lists of the model view and keeps them in step with the document.
 * BuildDisplayLists takes a mask of layers, computes the displaced nodes, and has RunBuilders call
 * the builder of each layer asked for. The builders read the document, the view settings and
 * m_DeformedNodes, so the displaced nodes have to be made first. Errors are caught layer by layer
 * and reported once at the end, and a model error can start a repair followed by a rebuild. The
 * Draw functions are handed nodes and colours, so the same code draws the undeformed shadow and
 * the displaced model.
 */
#include <algorithm>
#include <cstring>
#include <exception>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandRows.h"
#include "app/shell/kvsLabelTables.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kyAnnotateCommands.h"
#include "app/view/kyListScope.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kvsConstants.h"
#include "tools/kvsHost.h"

namespace {

void show(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
}

const char* const kBuildFailed = "Error occurred in creating display lists.\nIn order to avoid losing data, you should "
                                 "undo the last operation, save the document and exit!";

// Bit 1 of the status takes an element out of the drawing in all the functions below that test it.
bool frozen(int status)
{
    return (status & 2) != 0;
}

// Takes finished points, so whatever could fail while gathering them has happened before Begin. An
// empty vector gives an empty block.
void emit(kyDrawSink& sink, kyPrimitive prim, const std::vector<kyPoint>& points)
{
    sink.Begin(prim);
    for (const kyPoint& p : points)
        sink.Vertex(p);
    sink.End();
}

kyPoint at(const kyNd& n)
{
    return kyPoint(n.x, n.y, n.z);
}

} // namespace

// The view keeps a reference to the document, which must outlive it. The window may be null:
// BuildDisplayLists then computes the displaced nodes but draws nothing.
CMainViewCore::CMainViewCore(CMainDoc& doc, kyViewWindow* window) : m_Doc(doc), m_pWindow(window)
{
    RegisterViewCommands(RunAnnotateCommand, AnnotateCommandChecked);
}

// Finds the name by an exact, case-sensitive comparison, and the position found is the index into
// the document's colours. An unknown name throws, so there is no invalid index for callers to
// check.
int CMainViewCore::ColorIndex(const char* name)
{
    for (std::size_t i = 0; i < ColorItemNames.size(); ++i)
        if (std::strcmp(ColorItemNames[i], name) == 0)
            return static_cast<int>(i);
    throw kyException(kyFormat("no colour named %s", name));
}

kyRGB CMainViewCore::ColorOf(int index) const
{
    COLORREF c = m_Doc.m_Colors[index];
    // A colour equal to entry 0 is inverted. With both at 0x000000 the complement has its low
    // three bytes at 255 and the result is white. Entry 0 itself therefore comes back inverted as
    // well.
    if (c == m_Doc.m_Colors[0])
        c = ~c;
    // A COLORREF holds red in the lowest byte, then green and blue. The top byte, which the
    // inversion also changes, is not read.
    return {(c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0};
}

kyRGBA CMainViewCore::ColorOf(int index, float alpha) const
{
    const kyRGB c = ColorOf(index);
    return {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), alpha};
}

// Takes a node number, not a position in the vector. The answer is as recent as the last
// MakeDeformedNodes.
kyPoint CMainViewCore::Displayed(int node) const
{
    kyNd n;
    GetRecordById(n, m_DeformedNodes, node);
    return at(n);
}

// Looks at the scale that belongs to the current kind of shape and not at whether a result exists.
// It can be true while the displaced nodes still equal the original ones.
bool CMainViewCore::DeformedShown() const
{
    const CViewSetting& v = m_ViewSetting;
    return (v.m_bModeShape ? v.m_dModeShapeScale : v.m_dDeflectionScale) != 0.0;
}

// Starts from a fresh copy of the model's nodes, so repeated calls during an animation do not add
// up. Without a usable result the copy stays as it is, and the builders can draw from
// m_DeformedNodes in either case.
void CMainViewCore::MakeDeformedNodes()
{
    CViewSetting& v = m_ViewSetting;
    m_DeformedNodes = m_Doc.m_Nodes;
    const std::vector<kyResult6Val>* source = nullptr;
    double scale = 0.0;
    if (v.m_bModeShape) {
        scale = v.m_dModeShapeScale;
        if (scale != 0.0 && m_Doc.EigenSolution()) {
            // The stored mode is brought into range and written back, as is the combination in the
            // other branch, since results may have become fewer since it was chosen.
            v.m_nMode = std::clamp(v.m_nMode, 0, static_cast<int>(m_Doc.m_EigenResults.size()) - 1);
            source = &m_Doc.m_EigenResults[v.m_nMode].shape;
        }
    } else {
        scale = v.m_dDeflectionScale;
        if (scale != 0.0 && m_Doc.HasStaticSolution() && !m_Doc.m_CombResults.empty()) {
            v.m_nComb = std::clamp(v.m_nComb, 0, static_cast<int>(m_Doc.m_CombResults.size()) - 1);
            source = &m_Doc.m_CombResults[v.m_nComb].displacements;
        }
    }
    if (!source || source->empty())
        return;
    const kyUnit& u = m_Doc.m_Unit;
    // Displacements have a unit of their own and must be brought to the length unit of the
    // coordinates. With factors of 0.001 and 1, a displacement of 5 at scale 100 moves the node by
    // 0.5 when the animation factor is 1.
    const double f = UnitFactors[u.unitIndex[UC_TRANSLATIONAL_DISPLACEMENT]] / UnitFactors[u.unitIndex[UC_LENGTH]];
    const double k = f * scale * m_dAnimationFactor;
    for (kyNd& n : m_DeformedNodes) {
        kyResult6Val d;
        // Results are matched by node number, so their order need not be that of the nodes. Just
        // the first three values are used here, as shifts along x, y and z.
        GetRecordById(d, *source, n.number);
        n.x += d.values[0] * k;
        n.y += d.values[1] * k;
        n.z += d.values[2] * k;
    }
}

// The entry point for redrawing after a change. It narrows the mask, prepares the nodes, builds
// the lists, reports a failure and, if the model's records are at fault, starts the repair. The
// build counter goes up even when nothing is left to draw, and the repair step below relies on
// that counter.
void CMainViewCore::BuildDisplayLists(int mask)
{
    ++m_nBuilds;
    // Keeps the flags of the load cases that remain and switches new ones off.
    m_ViewSetting.m_vLoadCaseShown.resize(m_Doc.m_LoadCases.size(), 0);
    mask = LayersOfSelectionChange(mask);
    if (mask == 0)
        return;
    // A picture kept of the lists before serves no longer.
    if ((mask & ~DisplayLayer::Selection) != 0)
        ++m_nListBuilds;
    // Nothing is compiled without a combination; the toolbar box is emptied all the same rather than left
    // with the combinations of the model shown before.
    if (m_Doc.m_LoadCombs.empty()) {
        if (m_pWindow && m_pWindow->IsActiveView())
            m_pWindow->FillLoadCombinationBox();
        return;
    }
    kyBuildFailure failure;
    kyDrawSink* sink = m_pWindow ? m_pWindow->BeginDrawing() : nullptr;
    try {
        // Done even without a window, because the displaced nodes are also read outside the lists,
        // as by Displayed.
        MakeDeformedNodes();
        if (sink)
            RunBuilders(*sink, mask, failure);
    } catch (const kyException& e) {
        // An exception here comes from outside the guarded builders, for example from a node
        // without a displacement record; it is treated as a fault of the model.
        failure.text = e.message;
        failure.model = true;
    } catch (const std::exception&) {
        failure.text = kBuildFailed;
    }
    const bool modelError = failure.model;
    if (m_pWindow && m_pWindow->IsActiveView())
        m_pWindow->FillLoadCombinationBox();
    // Stands after the handlers, so that BeginDrawing is matched after a failure too.
    if (sink)
        m_pWindow->EndDrawing();
    // The same failure again while it is being mended, or at a redraw of the same model, was said already.
    const unsigned long state = m_Doc.StateSerial();
    // A message is held back when its text is the last one shown and either a repair is running or
    // the model state is unchanged. The same text after a further edit is shown again, and a
    // different text is shown at once.
    if (!failure.text.empty() && !(failure.text == m_strSaidFailure && (m_bRepairing || state == m_nSaidState))) {
        m_strSaidFailure = failure.text;
        m_nSaidState = state;
        show(failure.text);
    }
    // A record that names a missing one: the model's references are mended as Model Integrity mends them,
    // as an edit of its own that can be undone, and the lists are built again. The user's last edit stays.
    // A state the user undid or redid to is only reported: mending it would cut off the redo list, and as
    // every Undo would land on the damage again and mend it again, the user could never get past it.
    if (modelError && !m_bRepairing && !m_Doc.IsRestoredState()) {
        // Set before the repair because OnModelIntegrity may come back into BuildDisplayLists. The
        // nested call then reports a new failure but does not start a second repair.
        m_bRepairing = true;
        const int before = m_nBuilds;
        m_Doc.OnModelIntegrity();
        // An unchanged counter means the repair did not rebuild the lists itself, so it is done
        // here for all layers. If it has moved, a second build would be wasted.
        if (m_nBuilds == before)
            BuildDisplayLists(DisplayLayer::All);
        m_bRepairing = false;
    }
}

// Replaces whatever the slot held by an empty list. This is needed where one layer has two forms,
// lines and solids, or the form no longer wanted would still be there to draw.
void CMainViewCore::EmptyList(kyDrawSink& sink, DisplayListSlot slot)
{
    sink.NewList(slot);
    sink.EndList();
}

// Each bit of the mask leads to one or more builders, each under its own guard. Lines and solids
// exclude each other, as do diagrams and envelopes; the selection comes last.
void CMainViewCore::RunBuilders(kyDrawSink& sink, int mask, kyBuildFailure& failure)
{
    // A list that cannot be built is left empty; the lists after it are built all the same, so that one
    // bad record does not blank the whole model. The first failure is the one reported.
    auto guarded = [&](auto&& build) {
        try {
            build();
        } catch (const kyException& e) {
            if (failure.text.empty())
                failure.text = e.message;
            // Set even if an earlier failure has supplied the text, so that a bad record is still
            // followed by the repair when another kind of error came first.
            failure.model = true;
        } catch (const std::exception&) {
            if (failure.text.empty())
                failure.text = kBuildFailed;
        }
    };
    namespace L = DisplayLayer;
    using S = DisplayListSlot;
    const CViewSetting& v = m_ViewSetting;
    const bool render = v.m_bRender != 0;
    auto on = [mask](int bit) { return (mask & bit) != 0; };

    if (on(L::GridPoints))
        guarded([&] { BuildGridPointList(sink); });
    if (on(L::Nodes))
        guarded([&] { BuildNodeList(sink); });
    if (on(L::Members)) {
        // A shrink factor of zero means no solids, and the lines are drawn instead even in render
        // mode. Whichever form is built, the slot of the other is emptied.
        if (render && v.m_dMemberShrink > 0.0) {
            guarded([&] { BuildMemberSolidList(sink); });
            EmptyList(sink, S::MemberLines);
        } else {
            guarded([&] { BuildMemberLineList(sink); });
            EmptyList(sink, S::MemberSolids);
        }
    }
    if (on(L::DrawPath))
        guarded([&] { BuildPathList(sink); });
    if (on(L::Shells)) {
        if (render && v.m_dShellShrink > 0.0) {
            guarded([&] { BuildShellSolidList(sink); });
            EmptyList(sink, S::ShellLines);
        } else {
            guarded([&] { BuildShellLineList(sink); });
            EmptyList(sink, S::ShellSolids);
        }
    }
    // Culling is wanted for the bricks alone. The guard catches a failing builder's exceptions, so
    // the line that switches it off again is reached.
    sink.CullBackFaces(true);
    if (on(L::Bricks)) {
        if (render && v.m_dBrickShrink != 0.0) {
            guarded([&] { BuildBrickSolidList(sink); });
            EmptyList(sink, S::BrickLines);
        } else {
            guarded([&] { BuildBrickLineList(sink); });
            EmptyList(sink, S::BrickSolids);
        }
    }
    sink.CullBackFaces(false);
    // A result layer whose switch is off keeps its old list; the paint pass does not call it.
    if (!v.m_bRcEnvelopeShown && on(L::MemberDiagrams))
        guarded([&] { BuildMemberForceDiagramList(sink); });
    if (on(L::Deflection))
        guarded([&] { BuildDeflectedShapeList(sink); });
    if (v.m_bRcEnvelopeShown && on(L::RcEnvelopes))
        guarded([&] { BuildRcEnvelopeList(sink); });
    if (!v.m_bPlateEnvelopeShown && on(L::ResultContours))
        guarded([&] { BuildContourList(sink); });
    if (v.m_bPlateEnvelopeShown && on(L::RcPlateContours))
        guarded([&] { BuildPlateRcContourList(sink); });
    if (on(L::NodalLoads))
        guarded([&] { BuildNodalLoadList(sink); });
    // Point and line loads have separate bits but share one list, so either bit rebuilds both.
    if (on(L::MemberPointLoads | L::MemberLineLoads))
        guarded([&] { BuildMemberLoadList(sink); });
    if (on(L::Releases))
        guarded([&] { BuildReleaseList(sink); });
    if (on(L::SurfaceLoads))
        guarded([&] { BuildShellLoadList(sink); });
    if (on(L::ThermalLoads))
        guarded([&] { BuildThermalLoadList(sink); });
    if (on(L::AreaLoads))
        guarded([&] { BuildAreaLoadList(sink); });
    if (on(L::Diaphragms))
        guarded([&] { BuildDiaphragmList(sink); });
    if (on(L::MeshModel))
        guarded([&] { BuildMeshModelList(sink); });
    // One bit covers nine lists. Each has its own guard, so a failure in the node texts does not
    // cost the reactions or the comments.
    if (on(L::Annotations)) {
        guarded([&] { BuildNodeAnnotationList(sink); });
        guarded([&] { BuildMemberAnnotationList(sink); });
        guarded([&] { BuildShellAnnotationList(sink); });
        guarded([&] { BuildBrickAnnotationList(sink); });
        guarded([&] { BuildMembraneResultantList(sink); });
        guarded([&] { BuildBendingResultantList(sink); });
        guarded([&] { BuildReactionList(sink); });
        guarded([&] { BuildCommentList(sink); });
        guarded([&] { BuildMeshAnnotationList(sink); });
    }
    if (on(L::Supports))
        guarded([&] { BuildSupportList(sink); });
    if (on(L::Constraints))
        guarded([&] { BuildConstraintList(sink); });
    if (on(L::Springs))
        guarded([&] { BuildSpringList(sink); });
    if (on(L::UnityCheck))
        guarded([&] { BuildUnityCheckList(sink); });
    if (on(L::RcColouring))
        guarded([&] { BuildRcCheckList(sink); });
    // The selection lists are rebuilt with nodes, members, shells and bricks too, not just for
    // their own bit, since they have to match the elements just drawn.
    if (on(L::Selection | L::Nodes | L::Members | L::Shells | L::Bricks))
        guarded([&] { BuildSelectionLists(sink); });
}

void CMainViewCore::BuildGridPointList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::GridPoints);
    if (!m_ViewSetting.m_bDrawingGrid)
        return;
    std::vector<kyPoint> points;
    for (const kyNd& g : m_Doc.m_GridPoints)
        points.push_back(at(g));
    sink.Color(ColorOf(ColorIndex("Grid")));
    emit(sink, kyPrimitive::Points, points);
}

void CMainViewCore::BuildPathList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::DrawPath);
    const std::vector<kyNd>& e = m_Doc.m_EnteredNodes;
    std::vector<kyPoint> points;
    // Two polylines, points 1 to 4 and 5 on: the two faces of a brick being entered.
    for (std::size_t i = 1; i < std::min<std::size_t>(e.size(), 4); ++i) {
        points.push_back(at(e[i - 1]));
        points.push_back(at(e[i]));
    }
    // The fifth point alone has nothing to be joined to, so the second polyline begins with the
    // sixth. Four points give three segments, five still three, and eight give six.
    if (e.size() >= 6)
        for (std::size_t i = 5; i < e.size(); ++i) {
            points.push_back(at(e[i - 1]));
            points.push_back(at(e[i]));
        }
    sink.Color(ColorOf(ColorIndex("Rubber-Band")));
    emit(sink, kyPrimitive::Lines, points);
}

void CMainViewCore::BuildCommentList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::Comments);
    // Position of the comments switch in the view's annotation settings; it must agree with the
    // table those settings follow.
    constexpr int kCommentsItem = 19;
    if (m_Doc.m_Comments.empty() || !m_ViewSetting.m_nAnnotate[kCommentsItem])
        return;
    sink.Color(ColorOf(ColorIndex("Comments")));
    for (const CommentEntry& c : m_Doc.m_Comments) {
        // The comment's alignment (0 left, 1 right, 2 centre) in the font's placement flags.
        const int flags = c.alignment == 0 ? 1 : c.alignment == 1 ? 4 : 0;
        sink.Text(flags, kyPoint(c.x, c.y, c.z), c.text);
    }
}

void CMainViewCore::BuildNodeList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::Nodes);
    DrawNodes(sink);
}

// Two passes, ordinary nodes and then selected ones, so that each colour is set once and the
// selected points come later in the list. A node whose pass is neither 0 nor 1 is not drawn.
void CMainViewCore::DrawNodes(kyDrawSink& sink)
{
    const int colors[2] = {ColorIndex("Node"), ColorIndex("Selected-Node")};
    for (int pass = 0; pass < 2; ++pass) {
        std::vector<kyPoint> points;
        for (const kyNd& n : m_DeformedNodes)
            if (!frozen(n.status) && Pass(n.status) == pass)
                points.push_back(at(n));
        sink.Color(ColorOf(colors[pass]));
        emit(sink, kyPrimitive::Points, points);
    }
}

// Draws the members between the nodes it is given, so a caller chooses the original or the
// displaced position. c0 is for pass 0 and c1 for pass 1; passing one colour twice, as for the
// shadow, hides the difference.
void CMainViewCore::DrawMemberLines(kyDrawSink& sink, const std::vector<kyNd>& nodes, const kyRGB& c0, const kyRGB& c1)
{
    // Two families, ordinary members and rigid links, each gathered first so that no lookup fails inside
    // a block of vertices.
    std::vector<kyPoint> lines[2][2]; // [rigid][pass]
    for (const kyBm& b : m_Doc.m_Members) {
        if (frozen(b.status) || Pass(b.status) < 0)
            continue;
        kySect s;
        kyNd ends[2];
        kyNamingRecord("member", b.number, [&] {
            // The section is needed here for its label alone, which tells a rigid link from an
            // ordinary member.
            GetRecordById(s, m_Doc.m_Sections, b.sect);
            GatherElementNodes(ends, nodes, b);
        });
        const int pass = Pass(b.status);
        if (pass < 0)
            continue;
        // The label is compared without regard to case, and the result serves as the first index
        // of lines: 0 for members, 1 for rigid links.
        const bool rigid = CompareNoCase(s.label, "RIGID_LINK") == 0;
        auto& out = lines[rigid][pass];
        out.push_back(at(ends[0]));
        out.push_back(at(ends[1]));
    }
    for (int pass = 0; pass < 2; ++pass) {
        sink.Color(pass ? c1 : c0);
        emit(sink, kyPrimitive::Lines, lines[0][pass]);
    }
    for (int pass = 0; pass < 2; ++pass) {
        sink.Color(pass ? c1 : c0);
        // Rigid links have a line width of their own, set and taken back around each block so that
        // it does not carry over to what follows.
        sink.PushLineWidth(m_ViewSetting.m_dRigidLinkWidth);
        emit(sink, kyPrimitive::Lines, lines[1][pass]);
        sink.PopLineAttributes();
    }
}

// The undeformed members come first, as a shadow, when a displaced shape is shown beside them.
// With no displacement scale the shadow would coincide with the members and is left out.
void CMainViewCore::BuildMemberLineList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::MemberLines);
    const bool deformed = DeformedShown();
    if (deformed && !m_ViewSetting.m_bHideUndeformed) {
        const kyRGB shadow = ColorOf(ColorIndex("Shadow"));
        DrawMemberLines(sink, m_Doc.m_Nodes, shadow, shadow);
    }
    // Hiding the deformed shape counts just while there is one. At a scale of zero the members are
    // still drawn, or the switch would empty the view.
    if (m_ViewSetting.m_bHideDeformed && deformed)
        return;
    DrawMemberLines(sink, m_DeformedNodes, ColorOf(ColorIndex("Member")), ColorOf(ColorIndex("Selected-Member")));
}

// Works as DrawMemberLines does: the corners of a shell are looked up first, and the edges are
// sorted by pass and sent in two blocks.
void CMainViewCore::DrawShellEdges(kyDrawSink& sink, const std::vector<kyNd>& nodes, const kyRGB& c0, const kyRGB& c1)
{
    std::vector<kyPoint> lines[2];
    for (const kyShell4& s : m_Doc.m_Shell4s) {
        if (frozen(s.status))
            continue;
        const int pass = Pass(s.status);
        if (pass < 0)
            continue;
        kyNd c[4];
        kyNamingRecord("shell", s.number, [&] { GatherElementNodes(c, nodes, s); });
        auto& out = lines[pass];
        for (int i = 0; i < 4; ++i) {
            out.push_back(at(c[i]));
            // The remainder closes the outline: for i = 3 the next corner is 0. An edge between
            // two shells is sent once for each of them.
            out.push_back(at(c[(i + 1) % 4]));
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        sink.Color(pass ? c1 : c0);
        emit(sink, kyPrimitive::Lines, lines[pass]);
    }
}

void CMainViewCore::BuildShellLineList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::ShellLines);
    if (DeformedShown() && !m_ViewSetting.m_bHideUndeformed) {
        const kyRGB shadow = ColorOf(ColorIndex("Shadow"));
        DrawShellEdges(sink, m_Doc.m_Nodes, shadow, shadow);
    }
    DrawShellEdges(sink, m_DeformedNodes, ColorOf(ColorIndex("Shell")), ColorOf(ColorIndex("Selected-Shell")));
}

void CMainViewCore::DrawBrickEdges(kyDrawSink& sink, const std::vector<kyNd>& nodes, const kyRGB& c0, const kyRGB& c1)
{
    // Corner numbers from 1, as the model counts them: four edges of the first face, four of the
    // second, then the four that join them. One is taken off below to index the node array.
    static const int edges[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7},
                                     {7, 8}, {8, 5}, {2, 6}, {1, 5}, {4, 8}, {3, 7}};
    std::vector<kyPoint> lines[2];
    for (const kyBrick& b : m_Doc.m_Bricks) {
        if (frozen(b.status))
            continue;
        const int pass = Pass(b.status);
        if (pass < 0)
            continue;
        kyNd c[8];
        kyNamingRecord("brick", b.number, [&] { GatherElementNodes(c, nodes, b); });
        auto& out = lines[pass];
        for (const auto& e : edges) {
            out.push_back(at(c[e[0] - 1]));
            out.push_back(at(c[e[1] - 1]));
        }
    }
    for (int pass = 0; pass < 2; ++pass) {
        sink.Color(pass ? c1 : c0);
        emit(sink, kyPrimitive::Lines, lines[pass]);
    }
}

void CMainViewCore::BuildBrickLineList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::BrickLines);
    if (DeformedShown() && !m_ViewSetting.m_bHideUndeformed) {
        const kyRGB shadow = ColorOf(ColorIndex("Shadow"));
        DrawBrickEdges(sink, m_Doc.m_Nodes, shadow, shadow);
    }
    DrawBrickEdges(sink, m_DeformedNodes, ColorOf(ColorIndex("Brick")), ColorOf(ColorIndex("Selected-Brick")));
}

// The undeformed edges are drawn with lighting off so that they keep their plain shadow colour;
// lighting is switched on again for the faces. Here the shadow depends on its switch alone and not
// on DeformedShown.
void CMainViewCore::BuildShellSolidList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::ShellSolids);
    const CViewSetting& v = m_ViewSetting;
    sink.Lighting(false);
    if (!v.m_bHideUndeformed) {
        const kyRGB shadow = ColorOf(ColorIndex("Shadow"));
        DrawShellEdges(sink, m_Doc.m_Nodes, shadow, shadow);
    }
    sink.Lighting(true);
    DrawShellSolids(sink);
}

void CMainViewCore::DrawShellSolids(kyDrawSink& sink)
{
    const CViewSetting& v = m_ViewSetting;
    // Transparency is a percentage: 0 gives an alpha of 1, 30 gives 0.7 and 100 gives 0.
    const float alpha = (100 - v.m_nShellTransparency) / 100.0f;
    std::array<kyRGBA, 6> groups[2];
    const char* names[2][3] = {
        {"Shell Render Face-1", "Shell Render Face-2", "Shell Render Face-3"},
        {"Selected-Shell Render Face-1", "Selected-Shell Render Face-2", "Selected-Shell Render Face-3"}};
    for (int g = 0; g < 2; ++g) {
        const kyRGBA f1 = ColorOf(ColorIndex(names[g][0]), alpha);
        const kyRGBA f2 = ColorOf(ColorIndex(names[g][1]), alpha);
        const kyRGBA f3 = ColorOf(ColorIndex(names[g][2]), alpha);
        // The three face colours appear twice, in the order 3, 2, 1. For a flat shell, entries 2
        // and 3 are used below, which are face colours 1 and 3.
        groups[g] = {f3, f2, f1, f3, f2, f1};
    }
    if (!v.m_bRender || v.m_dShellShrink == 0.0)
        return;
    const kyUnit& u = m_Doc.m_Unit;
    // Thicknesses are held in the dimension unit and have to be in the length unit of the
    // coordinates before a plate can be drawn from them.
    const double toLength = UnitFactors[u.unitIndex[UC_DIMENSION]] / UnitFactors[u.unitIndex[UC_LENGTH]];
    for (int pass = 0; pass < 2; ++pass)
        for (const kyShell4& s : m_Doc.m_Shell4s) {
            if (frozen(s.status) || Pass(s.status) != pass)
                continue;
            kyNd n[4];
            kyThick t;
            kyNamingRecord("shell", s.number, [&] {
                GatherElementNodes(n, m_DeformedNodes, s);
                // Looked up just when plates are drawn with their thickness, so a missing
                // thickness record does not stop the flat display.
                if (v.m_bRenderThickness)
                    GetRecordById(t, m_Doc.m_Thicknesses, s.thickness);
            });
            const kyPoint c[4] = {at(n[0]), at(n[1]), at(n[2]), at(n[3])};
            if (v.m_bRenderThickness) {
                sink.ShellPlate(c, s.angle, t.fThick * toLength, v.m_dShellShrink, groups[pass]);
            } else {
                sink.Material(true, groups[pass][2]);
                sink.Material(false, groups[pass][3]);
                sink.Quad(c, v.m_dShellShrink);
            }
        }
}

// Same order as for the shells: unlit shadow edges first, then lit solids from the displaced
// nodes.
void CMainViewCore::BuildBrickSolidList(kyDrawSink& sink)
{
    kyListScope list(sink, DisplayListSlot::BrickSolids);
    const CViewSetting& v = m_ViewSetting;
    sink.Lighting(false);
    if (!v.m_bHideUndeformed) {
        const kyRGB shadow = ColorOf(ColorIndex("Shadow"));
        DrawBrickEdges(sink, m_Doc.m_Nodes, shadow, shadow);
    }
    sink.Lighting(true);
    DrawBrickSolids(sink);
}

// Colours are gathered for both passes before any brick is drawn. The ordinary bricks are then
// drawn first and the selected ones after them.
void CMainViewCore::DrawBrickSolids(kyDrawSink& sink)
{
    const CViewSetting& v = m_ViewSetting;
    const float alpha = (100 - v.m_nBrickTransparency) / 100.0f;
    std::array<kyRGBA, 3> groups[2];
    for (int f = 0; f < 3; ++f) {
        // The loop counts from 0 and the colour names from 1. The selected set has the same names
        // with a prefix, so both sets must exist for all three faces or ColorIndex throws.
        const std::string face = "Brick Render Face-" + std::to_string(f + 1);
        groups[0][f] = ColorOf(ColorIndex(face.c_str()), alpha);
        groups[1][f] = ColorOf(ColorIndex(("Selected-" + face).c_str()), alpha);
    }
    if (!v.m_bRender || v.m_dBrickShrink == 0.0)
        return;
    for (int pass = 0; pass < 2; ++pass)
        for (const kyBrick& b : m_Doc.m_Bricks) {
            if (frozen(b.status) || Pass(b.status) != pass)
                continue;
            kyNd n[8];
            kyNamingRecord("brick", b.number, [&] { GatherElementNodes(n, m_DeformedNodes, b); });
            // The drawing library takes the top face first.
            const kyPoint p[8] = {at(n[4]), at(n[5]), at(n[6]), at(n[7]), at(n[0]), at(n[1]), at(n[2]), at(n[3])};
            sink.Brick(p, groups[pass], v.m_dBrickShrink);
        }
}
