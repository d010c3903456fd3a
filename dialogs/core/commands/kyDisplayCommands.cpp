/*
 * Runs the commands that change how results and loads are drawn in a view. RunDisplayCommand picks
 * the handler; a handler with a form copies the view settings into it, shows it, and on OK copies
 * the answers back, marks the document modified, rebuilds display layers and repaints. The
 * shear/moment and load diagram forms can also apply their values while still open, so their
 * handlers keep a copy of the settings and restore it on cancel. The remaining commands flip one
 * setting without a form. All of them share the view's one settings object, so a value such as the
 * load combination carries over from one form to the next.
 */
#include "dialogs/core/commands/kyDisplayCommands.h"

#include <algorithm>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/view/CMainViewCore.h"
#include "app/view/kvsDisplayLayer.h"
#include "dialogs/core/forms/kyConcreteForms.h"
#include "dialogs/core/forms/kyDisplayForms.h"
#include "tools/kvsHost.h"

using namespace kvsCmd;

void kyDisplayCommandHost::Message(const std::string& text)
{
    GetHost().MessageBox(text, "Ostrel", kyMB_OK, kyMB_ICONINFORMATION, kyIDOK);
}

namespace {

// The context the Apply callbacks receive through an untyped pointer. It sits on the stack of the
// handler that shows the form, so it is valid only until that handler returns.
struct Preview {
    CMainViewCore& view;
    kyDisplayCommandHost& host;
};

// Used by both Apply and OK, so a preview and the final result cannot differ. It also turns the RC
// envelope off, while RcEnvelope turns it on again.
void TakeShearMoment(CViewSetting& v, int component, int combination, int values, int units, int mode, int center,
                     int scale)
{
    v.m_nDiagramItem = component;
    // No combinations leaves the shown one as it was.
    if (combination >= 0)
        v.m_nComb = combination;
    v.m_bDiagramValues = values;
    v.m_bDiagramUnits = units;
    v.m_nDiagramMode = mode;
    v.m_bCenterEndValues = center;
    v.m_nDiagramScale = scale;
    v.m_bRcEnvelopeShown = false;
}

// Called by the form while it is open. It changes the live view settings but does not mark the
// document modified, since the user may still cancel.
void ShearMomentApply(void* data, int component, int combination, int values, int units, int mode, int center,
                      int scale)
{
    auto& p = *static_cast<Preview*>(data);
    TakeShearMoment(p.view.m_ViewSetting, component, combination, values, units, mode, center, scale);
    p.view.BuildDisplayLists(DisplayLayer::All);
    p.host.Repaint();
}

// The types pointer must give access to seven values. The area size arrives as a percentage and is
// stored as a fraction, so 25 becomes 0.25; LoadDiagram multiplies by 100 when it fills the form.
void TakeLoadDiagram(CViewSetting& v, const std::vector<int>& cases, int units, int values, unsigned intervals,
                     double areaPercent, int transparency, int areaTransparency, const int* types, int scale)
{
    v.m_vLoadCaseShown = cases;
    v.m_bLoadUnits = units;
    v.m_bLoadValues = values;
    v.m_nLineLoadIntervals = static_cast<int>(intervals);
    v.m_dAreaLoadSize = areaPercent / 100.0;
    v.m_nLoadTransparency = transparency;
    v.m_nAreaLoadTransparency = areaTransparency;
    std::copy(types, types + 7, v.m_bLoadTypeShown.begin());
    v.m_nLoadScale = scale;
}

void LoadDiagramApply(void* context, std::vector<int>* cases, int units, int values, unsigned intervals,
                      double areaPercent, int transparency, int areaTransparency, int* types, int scale)
{
    auto& p = *static_cast<Preview*>(context);
    TakeLoadDiagram(p.view.m_ViewSetting, *cases, units, values, intervals, areaPercent, transparency, areaTransparency,
                    types, scale);
    // Only the load layer is rebuilt, because none of the values taken here belong to the result
    // diagrams.
    p.view.BuildDisplayLists(DisplayLayer::Loads);
    p.host.Repaint();
}

// The common ending after OK. The settings must already be written, because the display lists are
// rebuilt from the view here.
void Done(CMainViewCore& view, kyDisplayCommandHost& host, int layers)
{
    view.Doc().SetModifiedFlag(true);
    view.BuildDisplayLists(layers);
    host.Repaint();
}

void ShearMoment(CMainViewCore& view, kyDisplayCommandHost& host)
{
    CViewSetting& v = view.m_ViewSetting;
    // Copied before the form opens, as Apply writes straight into the view's settings and the
    // earlier values would otherwise be lost.
    const CViewSetting saved = v;
    Preview preview{view, host};
    kyShearMomentForm f;
    f.m_pfnApply = ShearMomentApply;
    f.m_pApplyData = &preview;
    f.m_pLoadCombs = &view.Doc().m_LoadCombs;
    f.m_nCombination = v.m_nComb;
    f.m_nComponent = v.m_nDiagramItem;
    f.m_nDiagramMode = v.m_nDiagramMode;
    f.m_bShowValues = v.m_bDiagramValues;
    f.m_bShowUnits = v.m_bDiagramUnits;
    f.m_bCenterValues = v.m_bCenterEndValues;
    f.m_nPlotScale = v.m_nDiagramScale;
    if (host.ShowForm(f) == kyIDOK) {
        // The values are taken from the form again even after an Apply, because the user may have
        // changed them since.
        TakeShearMoment(v, f.m_nComponent, f.m_nCombination, f.m_bShowValues, f.m_bShowUnits, f.m_nDiagramMode,
                        f.m_bCenterValues, f.m_nPlotScale);
        Done(view, host, DisplayLayer::All);
    } else if (f.m_bApplied) {
        // Cancel after an Apply puts back the whole settings object, including the combination and
        // the envelope flag the preview changed. Without an Apply nothing was touched, so no
        // rebuild is needed.
        v = saved;
        view.BuildDisplayLists(DisplayLayer::All);
        host.Repaint();
    }
}

void LoadDiagram(CMainViewCore& view, kyDisplayCommandHost& host)
{
    CViewSetting& v = view.m_ViewSetting;
    CMainDoc& doc = view.Doc();
    // An empty list is filled with one zero per load case, so three cases give 0, 0, 0. This
    // happens before the copy below, so the filled list is kept on cancel too.
    if (v.m_vLoadCaseShown.empty())
        v.m_vLoadCaseShown.assign(doc.m_LoadCases.size(), 0);
    const CViewSetting saved = v;
    Preview preview{view, host};
    kyLoadDiagramForm f;
    f.m_pfnApply = LoadDiagramApply;
    f.m_pApplyContext = &preview;
    f.m_pLoadCases = &doc.m_LoadCases;
    f.m_LoadCaseShown = v.m_vLoadCaseShown;
    std::copy(v.m_bLoadTypeShown.begin(), v.m_bLoadTypeShown.end(), f.m_bLoadTypeShown.begin());
    f.m_bShowUnits = v.m_bLoadUnits;
    f.m_bShowValues = v.m_bLoadValues;
    // Negative counts are raised to 0 before the cast, since -1 would otherwise turn into a huge
    // unsigned number.
    f.m_nLineLoadIntervals = static_cast<unsigned>(std::max(v.m_nLineLoadIntervals, 0));
    f.m_dAreaRendering = v.m_dAreaLoadSize * 100.0;
    f.m_nTransparency = v.m_nLoadTransparency;
    f.m_nAreaTransparency = v.m_nAreaLoadTransparency;
    f.m_nPlotScale = v.m_nLoadScale;
    if (host.ShowForm(f) == kyIDOK) {
        TakeLoadDiagram(v, f.m_LoadCaseShown, f.m_bShowUnits, f.m_bShowValues, f.m_nLineLoadIntervals,
                        f.m_dAreaRendering, f.m_nTransparency, f.m_nAreaTransparency, f.m_bLoadTypeShown.data(),
                        f.m_nPlotScale);
        doc.SetModifiedFlag(true);
        // The refresh goes through the document here, so its other views are told about the load
        // layer as well, where Done would rebuild this view alone.
        doc.UpdateAllViews(DisplayLayer::Loads);
        host.Repaint();
    } else if (f.m_bApplied) {
        v = saved;
        view.BuildDisplayLists(DisplayLayer::Loads);
        host.Repaint();
    }
}

// Mode, values, units, centre values and scale are the same settings the shear/moment form uses,
// so a change made here shows up there as well. There is no preview, so cancel has nothing to
// restore.
void RcEnvelope(CMainViewCore& view, kyDisplayCommandHost& host)
{
    CViewSetting& v = view.m_ViewSetting;
    kyBeamEnvelopDiagramForm f;
    f.m_nDiagram = v.m_nRcEnvelopeItem;
    f.m_nDiagramMode = v.m_nDiagramMode;
    f.m_bShowValues = v.m_bDiagramValues;
    f.m_bShowUnits = v.m_bDiagramUnits;
    f.m_bCenterValues = v.m_bCenterEndValues;
    f.m_nPlotScale = v.m_nDiagramScale;
    if (host.ShowForm(f) != kyIDOK)
        return;
    v.m_nRcEnvelopeItem = f.m_nDiagram;
    v.m_nDiagramMode = f.m_nDiagramMode;
    v.m_bDiagramValues = f.m_bShowValues;
    v.m_bDiagramUnits = f.m_bShowUnits;
    v.m_bCenterEndValues = f.m_bCenterValues;
    v.m_nDiagramScale = f.m_nPlotScale;
    v.m_bRcEnvelopeShown = true;
    Done(view, host, DisplayLayer::RcEnvelopes);
}

void Deflection(CMainViewCore& view, kyDisplayCommandHost& host)
{
    CViewSetting& v = view.m_ViewSetting;
    kyDeflectionForm f;
    f.m_pLoadCombs = &view.Doc().m_LoadCombs;
    f.m_nLoadComb = v.m_nComb;
    f.m_dMagnification = v.m_dDeflectionScale;
    f.m_nLocalDeflection = v.m_nLocalDeflection;
    f.m_bShowValues = v.m_bDeflectionValues;
    f.m_bShowUnits = v.m_bDeflectionUnits;
    f.m_bHideUndeformed = v.m_bHideUndeformed;
    f.m_bHideDeformed = v.m_bHideDeformed;
    if (host.ShowForm(f) != kyIDOK)
        return;
    // A negative number means that no combination was chosen, and the one shown before is kept.
    if (f.m_nLoadComb >= 0)
        v.m_nComb = f.m_nLoadComb;
    v.m_dDeflectionScale = f.m_dMagnification;
    v.m_nLocalDeflection = f.m_nLocalDeflection;
    v.m_bDeflectionValues = f.m_bShowValues;
    v.m_bDeflectionUnits = f.m_bShowUnits;
    v.m_bHideUndeformed = f.m_bHideUndeformed;
    v.m_bHideDeformed = f.m_bHideDeformed;
    // Deflection and mode shape exclude each other through this flag; ModeShape sets it to true.
    // Both forms share the two hide settings.
    v.m_bModeShape = false;
    Done(view, host, DisplayLayer::All);
}

void ModeShape(CMainViewCore& view, kyDisplayCommandHost& host)
{
    CViewSetting& v = view.m_ViewSetting;
    const CMainDoc& doc = view.Doc();
    if (!doc.EigenSolution()) {
        host.Message("No frequency analysis results.\nPlease run frequency analysis first.");
        return;
    }
    // The stored mode may come from an earlier run with more modes. With 6 results a stored mode
    // of 9 becomes 5, the last valid index. The corrected value stays even if the form is
    // cancelled.
    v.m_nMode = std::clamp(v.m_nMode, 0, static_cast<int>(doc.m_EigenResults.size()) - 1);
    kyModeShapeForm f;
    f.m_pEigenResults = &doc.m_EigenResults;
    f.m_nMode = v.m_nMode;
    f.m_dMagnification = v.m_dModeShapeScale;
    f.m_bHideUndeformed = v.m_bHideUndeformed;
    f.m_bHideDeformed = v.m_bHideDeformed;
    if (host.ShowForm(f) != kyIDOK)
        return;
    if (f.m_nMode >= 0)
        v.m_nMode = f.m_nMode;
    v.m_dModeShapeScale = f.m_dMagnification;
    v.m_bHideUndeformed = f.m_bHideUndeformed;
    v.m_bHideDeformed = f.m_bHideDeformed;
    v.m_bModeShape = true;
    Done(view, host, DisplayLayer::All);
}

void Contour(CMainViewCore& view, kyDisplayCommandHost& host)
{
    CViewSetting& v = view.m_ViewSetting;
    kyContourForm f;
    f.m_pLoadCombs = &view.Doc().m_LoadCombs;
    f.m_nLoadComb = v.m_nComb;
    f.m_nDisplayMode = v.m_nContourMode;
    f.m_nComponent = v.m_nContourItem;
    f.m_nModulation = v.m_nContourSign;
    f.m_nFace = v.m_nContourSurface;
    // The form holds a choice index while the view holds the number of colours: 8 colours map to 1
    // and anything else to 0. On OK, 1 gives 8 and any other choice gives 16.
    f.m_nColors = v.m_nContourColors == 8 ? 1 : 0;
    f.m_bGrayScale = v.m_nContourPalette;
    f.m_bSelectedOnly = v.m_bContourSelectedOnly;
    if (host.ShowForm(f) != kyIDOK)
        return;
    if (f.m_nLoadComb >= 0)
        v.m_nComb = f.m_nLoadComb;
    if (f.m_nComponent >= 0)
        v.m_nContourItem = f.m_nComponent;
    v.m_nContourMode = f.m_nDisplayMode;
    v.m_nContourSign = f.m_nModulation;
    v.m_nContourSurface = f.m_nFace;
    v.m_nContourColors = f.m_nColors == 1 ? 8 : 16;
    v.m_nContourPalette = f.m_bGrayScale;
    v.m_bContourSelectedOnly = f.m_bSelectedOnly;
    // Choosing a contour switches off the plate envelope display.
    v.m_bPlateEnvelopeShown = false;
    Done(view, host, DisplayLayer::All);
}

void Annotate(CMainViewCore& view, kyDisplayCommandHost& host)
{
    CViewSetting& v = view.m_ViewSetting;
    kyAnnotateForm f;
    f.m_nAnnotateMode = v.m_nAnnotateScope;
    f.m_bAnnotateItem = v.m_nAnnotate;
    if (host.ShowForm(f) != kyIDOK)
        return;
    // The scope and the item settings are copied as they are, and only the annotation layer has to
    // be rebuilt.
    v.m_nAnnotateScope = f.m_nAnnotateMode;
    v.m_nAnnotate = f.m_bAnnotateItem;
    Done(view, host, DisplayLayer::Annotations);
}

} // namespace

// This list has to match the cases of RunDisplayCommand; a command added to one needs adding to
// the other.
bool IsDisplayCommand(int id)
{
    switch (id) {
    case ID_momentshear:
    case ID_rcenvelopediagram:
    case ID_deflection:
    case ID_modeshape:
    case ID_loaddiagram:
    case ID_qcontour:
    case ID_qm_and_v:
    case ID_contour:
    case ID_annotate:
    case ID_showaxis:
    case ID_showlegend:
        return true;
    default:
        return false;
    }
}

// Gives 1 or 0 for the two commands that carry a check mark and -1 for an id that has none.
int DisplayCommandCheck(int id, const CMainViewCore& view)
{
    if (id == ID_showaxis)
        return view.m_ViewSetting.m_bGlobalAxes ? 1 : 0;
    if (id == ID_showlegend)
        return view.m_ViewSetting.m_bContourLegend ? 1 : 0;
    return -1;
}

// True means the id belongs here, even if the user cancelled the form or a mode shape was refused
// for lack of results.
bool RunDisplayCommand(int id, CMainViewCore& view, kyDisplayCommandHost& host)
{
    CViewSetting& v = view.m_ViewSetting;
    switch (id) {
    case ID_momentshear:
        ShearMoment(view, host);
        return true;
    case ID_rcenvelopediagram:
        RcEnvelope(view, host);
        return true;
    case ID_deflection:
        Deflection(view, host);
        return true;
    case ID_modeshape:
        ModeShape(view, host);
        return true;
    case ID_loaddiagram:
        LoadDiagram(view, host);
        return true;
    case ID_contour:
        Contour(view, host);
        return true;
    case ID_annotate:
        Annotate(view, host);
        return true;
    case ID_qcontour:
        // Switches between modes 3 and 1. Any mode other than 3 goes to 3 first, so 2 becomes 3
        // and then 1, and the starting mode 2 does not come back.
        v.m_nContourMode = v.m_nContourMode == 3 ? 1 : 3;
        view.BuildDisplayLists(DisplayLayer::ResultContours | DisplayLayer::RcPlateContours);
        host.Repaint();
        return true;
    case ID_showaxis:
    case ID_showlegend: {
        // The reference selects which of the two flags is flipped. A repaint is enough here, with
        // no display list rebuilt.
        bool& shown = id == ID_showaxis ? v.m_bGlobalAxes : v.m_bContourLegend;
        view.Doc().SetModifiedFlag(true);
        shown = !shown;
        host.Repaint();
        return true;
    }
    case ID_qm_and_v:
        // Mode 2 goes to 0 and every other mode to 2, so starting from 1 the sequence is 2, 0, 2.
        // Member diagrams and RC envelopes both read this mode, so both layers are rebuilt.
        v.m_nDiagramMode = v.m_nDiagramMode == 2 ? 0 : 2;
        view.BuildDisplayLists(DisplayLayer::MemberDiagrams | DisplayLayer::RcEnvelopes);
        host.Repaint();
        return true;
    default:
        return false;
    }
}
