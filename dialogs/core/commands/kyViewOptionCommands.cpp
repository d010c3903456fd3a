/*
 * Changes what one view displays. Each command edits the view's CViewSetting, directly or through
 * a form, marks the document as modified, and ends in Done, which rebuilds the affected display
 * lists and repaints; redraw goes straight to Done. Simple switches are driven by the kToggles
 * table, with Switch reading and Flip changing the setting behind an id, and the remaining
 * commands are dispatched by RunViewOptionCommand.
 */
#include "dialogs/core/commands/kyViewOptionCommands.h"

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kvsDisplayLayer.h"
#include "dialogs/core/commands/kyDisplayCommands.h"
#include "dialogs/core/forms/kyConcreteForms.h"
#include "dialogs/core/forms/kyScaleForms.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

using namespace kvsCmd;

namespace {

// The lists are rebuilt before the repaint, which would otherwise show the old ones. Callers store
// their settings first for the same reason.
void Done(CMainViewCore& view, kyDisplayCommandHost& host, int layers)
{
    view.BuildDisplayLists(layers);
    host.Repaint();
}

// The switch a toggle command flips, and the lists that show it.
struct Toggle {
    int id;
    int layers;
};
// A new toggle needs a row here and a case in both Switch and Flip; without the cases it would
// read and flip the unity check.
const Toggle kToggles[] = {
    {ID_renderdiaphragm, DisplayLayer::Diaphragms},
    {ID_viewmeshmodel, DisplayLayer::MeshModel | DisplayLayer::Annotations},
    {ID_showgrid, DisplayLayer::GridPoints},
    {ID_unity, DisplayLayer::RcColouring | DisplayLayer::UnityCheck},
};

const Toggle* FindToggle(int id)
{
    for (const Toggle& t : kToggles)
        if (t.id == id)
            return &t;
    return nullptr;
}

// The default branch stands for ID_unity, so call this only with an id that FindToggle knows. Flip
// has the same precondition.
int Switch(int id, const CViewSetting& v)
{
    switch (id) {
    case ID_renderdiaphragm:
        return v.m_bDiaphragmRender;
    case ID_viewmeshmodel:
        return v.m_bMeshModel;
    case ID_showgrid:
        return v.m_bDrawingGrid;
    default:
        return v.m_bUnityCheck;
    }
}

void Flip(int id, CViewSetting& v)
{
    switch (id) {
    case ID_renderdiaphragm:
        v.m_bDiaphragmRender = !v.m_bDiaphragmRender;
        break;
    case ID_viewmeshmodel:
        v.m_bMeshModel = !v.m_bMeshModel;
        break;
    case ID_showgrid:
        v.m_bDrawingGrid = !v.m_bDrawingGrid;
        break;
    default:
        v.m_bUnityCheck = !v.m_bUnityCheck;
    }
}

void RenderOptions(CMainViewCore& view, kyDisplayCommandHost& host)
{
    kyRenderForm f;
    f.Load(view.m_ViewSetting);
    if (host.ShowForm(f) != kyIDOK)
        return;
    view.Doc().SetModifiedFlag(true);
    f.Store(view.m_ViewSetting);
    Done(view, host, DisplayLayer::Elements);
}

void PlateEnvelopeContour(CMainViewCore& view, kyDisplayCommandHost& host)
{
    CViewSetting& v = view.m_ViewSetting;
    kyContourEnvelopForm f;
    f.m_nEnvelopeType = v.m_nPlateResult;
    f.m_nLocation = v.m_nPlateItem;
    f.m_nDisplayMode = v.m_nContourMode;
    // The form holds the colour count as a choice: 1 for 8 colours, 0 for 16. Any other stored
    // count, say 12, is shown as 0 and becomes 16 on OK.
    f.m_nColors = v.m_nContourColors == 8 ? 1 : 0;
    f.m_bGrayScale = v.m_nContourPalette;
    f.m_bSelectedOnly = v.m_bContourSelectedOnly;
    if (host.ShowForm(f) != kyIDOK)
        return;
    view.Doc().SetModifiedFlag(true);
    v.m_nPlateResult = f.m_nEnvelopeType;
    v.m_nPlateItem = f.m_nLocation;
    v.m_nContourMode = f.m_nDisplayMode;
    v.m_nContourColors = f.m_nColors == 1 ? 8 : 16;
    v.m_nContourPalette = f.m_bGrayScale;
    v.m_bContourSelectedOnly = f.m_bSelectedOnly;
    // Set only after OK, so cancelling the form does not bring up the envelope.
    v.m_bPlateEnvelopeShown = true;
    Done(view, host, DisplayLayer::All);
}

void GraphicScales(CMainViewCore& view, kyDisplayCommandHost& host)
{
    kyScaleForm f;
    f.m_pUnit = &view.Doc().m_Unit;
    f.Load(view.m_ViewSetting);
    if (host.ShowForm(f) != kyIDOK)
        return;
    f.Store(view.m_ViewSetting);
    Done(view, host, DisplayLayer::All);
    view.Doc().SetModifiedFlag(true);
    if (!f.m_bSaveDefaults)
        return;
    kyHost& profile = GetHost();
    // The keys are the bare indexes, "0" upward, so the order of the scales is part of the stored
    // format. %g keeps six significant digits: 0.123456789 is saved as 0.123457.
    for (int i = 0; i < CViewSetting::kScaleCount; ++i)
        profile.WriteProfileString("Scales", std::to_string(i), kyFormat("%g", f.Scale(i)));
    host.Message("It is a good idea to save units also at this time.\nTo do that, go to menu Setting | Units... ");
}

} // namespace

// With four-node shells each call moves one step through a cycle: off, rendered without thickness,
// rendered with thickness, off. Without them it only switches rendering and leaves the thickness
// flag as it was. The shrink check runs in every case, also when rendering goes off: 0, 0, 0
// becomes 0.8 for all three, while 0, 0.5, 0 is left alone.
void QuickRender(CViewSetting& v, bool hasShell4s)
{
    if (hasShell4s) {
        if (!v.m_bRender) {
            v.m_bRender = 1;
            v.m_bRenderThickness = 0;
        } else if (!v.m_bRenderThickness) {
            v.m_bRenderThickness = 1;
        } else {
            v.m_bRender = 0;
            v.m_bRenderThickness = 0;
        }
    } else {
        v.m_bRender = !v.m_bRender;
    }
    // Rendering with nothing shrunk would hide every edge behind its solid.
    if (v.m_dMemberShrink == 0.0 && v.m_dShellShrink == 0.0 && v.m_dBrickShrink == 0.0)
        v.m_dMemberShrink = v.m_dShellShrink = v.m_dBrickShrink = 0.8;
}

// The ids listed here must match the switch in RunViewOptionCommand; toggles are found through the
// table and need no case.
bool IsViewOptionCommand(int id)
{
    switch (id) {
    case ID_clearannotations:
    case ID_render:
    case ID_qrender:
    case ID_rcenvelopecontour:
    case ID_graphicscale:
    case ID_redraw:
        return true;
    default:
        return FindToggle(id) != nullptr;
    }
}

int ViewOptionCheck(int id, const CMainViewCore& view)
{
    // Gives 1 or 0 for a toggle's state and -1 for an id that has no state to show, such as
    // ID_redraw.
    return FindToggle(id) ? (Switch(id, view.m_ViewSetting) ? 1 : 0) : -1;
}

bool RunViewOptionCommand(int id, CMainViewCore& view, kyDisplayCommandHost& host)
{
    CViewSetting& v = view.m_ViewSetting;
    // Toggles are handled before the switch, and the row says which lists to rebuild.
    if (const Toggle* t = FindToggle(id)) {
        view.Doc().SetModifiedFlag(true);
        Flip(id, v);
        Done(view, host, t->layers);
        return true;
    }
    switch (id) {
    case ID_clearannotations:
        view.Doc().SetModifiedFlag(true);
        v.m_nAnnotate.fill(0);
        Done(view, host, DisplayLayer::Annotations);
        return true;
    case ID_render:
        RenderOptions(view, host);
        return true;
    case ID_qrender:
        view.Doc().SetModifiedFlag(true);
        // The flag is true when the model has at least one entry in m_Shell4s, which selects the
        // three-step cycle.
        QuickRender(v, !view.Doc().m_Shell4s.empty());
        Done(view, host, DisplayLayer::Elements);
        return true;
    case ID_rcenvelopecontour:
        PlateEnvelopeContour(view, host);
        return true;
    case ID_graphicscale:
        GraphicScales(view, host);
        return true;
    case ID_redraw:
        // Redraw changes no setting, so the document is not marked as modified.
        Done(view, host, DisplayLayer::All);
        return true;
    default:
        return false;
    }
}
