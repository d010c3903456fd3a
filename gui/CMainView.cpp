/*
 * Shows one model in a child window through an OpenGL canvas and turns mouse, keys and commands
 * into camera moves and edits. Canvas events come to the view, which offers them to the input
 * tools first and then drives CMainViewCore; the core builds display lists through BeginDrawing
 * and paints them from OnPaint. The context, sink and fonts are made late, by the first
 * MakeCurrent that finds the canvas exposed and on screen, so lists asked for earlier are marked
 * stale and built at a later paint. Menu and toolbar commands arrive through TryBefore. OnCreate
 * must come first, and drawing waits for OnInitialUpdate; closing cuts the link between canvas and
 * view, as either may be destroyed first.
 */
#include "gui/CMainView.h"

#include <wx/app.h>
#include <wx/dcclient.h>
#include <wx/glcanvas.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/shell/kvsCommandRows.h"
#include "dialogs/wx/CViewDialogs.h"
#include "gui/CChildFrame.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainDocWxSelection.h"
#include "gui/CMainFrame.h"
#include "gui/CMainViewAssign.h"
#include "gui/CMainViewInput.h"
#include "gui/CMainViewOptions.h"
#include "gui/CMainViewPrint.h"
#include "gui/CkvsResizableDlgBar.h"
#include "gui/kvsWxCommandIds.h"
#include "gui/kyglWxDevice.h"
#include "shared/gl/kyglContext.h"
#include "shared/gl/kyglFont.h"
#include "shared/kyTracker.h"
#include "tools/kvsHost.h"

// The document framework creates views from their class information, which calls the default
// constructor; whatever needs the document therefore waits for OnCreate.
wxIMPLEMENT_DYNAMIC_CLASS(CMainView, wxView);

namespace {

// Null without an application object, or while the top window is of another class; callers test
// the result before each use.
CMainFrame* main_frame()
{
    return wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
}

} // namespace

// The canvas hands its paint, size, mouse and key events to its view.
class CMainViewCanvas : public wxGLCanvas {
public:
    // wxWANTS_CHARS lets keys such as Enter and the arrows reach the canvas instead of serving
    // dialog navigation.
    CMainViewCanvas(wxWindow* parent, CMainView* view, const wxGLAttributes& attributes)
        : wxGLCanvas(parent, attributes, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxWANTS_CHARS | wxFULL_REPAINT_ON_RESIZE),
          m_pView(view)
    {
        // A paint handler must create a wxPaintDC even when nothing is drawn, or the area stays
        // invalid on some platforms. The exposed mark is set before OnPaint because MakeCurrent
        // refuses a canvas without it.
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxPaintDC dc(this);
            m_bExposed = true;
            if (m_pView)
                m_pView->OnPaint();
        });
        // Every paint draws everything: no erasing first.
        Bind(wxEVT_ERASE_BACKGROUND, [](wxEraseEvent&) {});
        Bind(wxEVT_SIZE, [this](wxSizeEvent& e) {
            if (m_pView)
                m_pView->OnSize(e.GetSize().x, e.GetSize().y);
            // Skipped so that the toolkit's own size handling still runs.
            e.Skip();
        });
        auto mouse = [this](wxMouseEvent& e) {
            if (m_pView)
                m_pView->OnMouse(e);
        };
        for (const auto& tag : {wxEVT_LEFT_DOWN, wxEVT_LEFT_UP, wxEVT_MIDDLE_DOWN, wxEVT_MIDDLE_UP, wxEVT_MOTION,
                                wxEVT_MOUSEWHEEL, wxEVT_RIGHT_DOWN})
            Bind(tag, mouse);
        // wxWidgets asserts when a window that captured the mouse loses it and has no handler for
        // this event, so an empty one is bound.
        Bind(wxEVT_MOUSE_CAPTURE_LOST, [](wxMouseCaptureLostEvent&) {});
        Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
            if (m_pView)
                m_pView->OnKey(e);
            else
                e.Skip();
        });
        m_RestTimer.Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (m_pView)
                m_pView->OnCameraRested();
        });
    }
    // A view that is still linked learns here that its canvas is going and drops its pointers.
    // OnClose and a failed OnCreate clear m_pView beforehand, so no call is made then.
    ~CMainViewCanvas() override
    {
        if (m_pView)
            m_pView->OnCanvasGone();
    }
    CMainView* m_pView;
    // The toolkit has painted it once: its window exists on the display.
    bool m_bExposed = false;
    // Restarted at each camera motion; when it runs out the camera has rested.
    wxTimer m_RestTimer;
};

CMainView::CMainView() = default;

// If the canvas went first, OnCanvasGone has already cleared the context and the device, and
// ReleaseGL skips its context steps.
CMainView::~CMainView()
{
    m_pAnimation.reset();
    ReleaseGL();
}

// False means that no window was made: the document is of another class, there is no main frame,
// or the display has no fitting surface.
bool CMainView::OnCreate(wxDocument* doc, long)
{
    auto* model = dynamic_cast<CMainDocWx*>(doc);
    CMainFrame* parent = main_frame();
    if (!model || !parent)
        return false;
    m_pCore = std::make_unique<CMainViewCore>(model->Model(), this);
    const kyglPixelFormat format = kyglWantedPixelFormat(GetHost().GetProfileInt("Display", "PixelIndex", -1));
    auto* child = new CChildFrame(doc, this, parent);
    m_pCanvas = new CMainViewCanvas(child, this, kyglWxAttributes(format));
    m_pDevice = std::make_unique<kyglWxDevice>(*m_pCanvas);
    std::string driver;
    // No surface of the format: the window is not made.
    if (!kyglSetPixelFormat(driver, *m_pDevice)) {
        GetHost().MessageBox("The display offers no OpenGL surface for the model window.", "Ostrel", kyMB_OK,
                             kyMB_ICONERROR, kyIDOK);
        // The link is cut before the frame is destroyed: the framework discards a view whose
        // OnCreate failed, and the canvas's destructor would otherwise call into it. The device,
        // built on the canvas, goes before the canvas too.
        m_pCanvas->m_pView = nullptr;
        m_pCanvas = nullptr;
        m_pDevice.reset();
        child->Destroy();
        return false;
    }
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(m_pCanvas, 1, wxEXPAND);
    child->SetSizer(sizer);
    SetFrame(child);
    child->Show(true);
    OnChangeFilename();
    // Painted once the toolkit has made its window; the commands go to the window in front.
    ShowOnTop(false);
    Activate(true);
    // A further window on a model that is shown already starts with the first window's camera.
    for (wxView* v : doc->GetViewsVector())
        if (auto* other = dynamic_cast<CMainView*>(v); other && other != this && other->IsInitialised()) {
            // It searches for the initialised window again by itself and takes over its view
            // setting. For a model's first window the loop finds none, and the view stays
            // uninitialised until OnInitialUpdate is called from elsewhere.
            OnInitialUpdate();
            break;
        }
    return true;
}

// The client size is set before the camera is. With no other initialised window on the document,
// `first` stays null and InitViewSetting gets no setting to copy.
void CMainView::OnInitialUpdate()
{
    const CViewSetting* first = nullptr;
    if (wxDocument* doc = GetDocument())
        for (wxView* v : doc->GetViewsVector())
            if (auto* other = dynamic_cast<CMainView*>(v); other && other != this && other->IsInitialised()) {
                first = &other->Core()->m_ViewSetting;
                break;
            }
    if (m_pCanvas) {
        const wxSize size = m_pCanvas->GetClientSize();
        m_pCore->SetClientSize(size.x, size.y);
    }
    m_pCore->InitViewSetting(first);
    m_pCore->ApplyLinkedStartView();
    // Set before OnUpdate, which returns at once for an uninitialised view. The null hint then
    // stands for all layers.
    m_bInitialised = true;
    OnUpdate(nullptr, nullptr);
}

// Makes this window's context current and creates whatever is still lacking: first the context,
// then the sink, then the fonts. False means that nothing may be drawn now; a later call tries
// again from the step that failed.
bool CMainView::MakeCurrent()
{
    // A context can be made current only on a canvas whose window the display has made and shown.
    if (!m_pCanvas || !m_pDevice || !m_pCanvas->m_bExposed || !m_pCanvas->IsShownOnScreen())
        return false;
    if (!m_rc) {
        // The creating path goes on to the sink without a MakeCurrent of its own, so it counts on
        // kyglCreateRC leaving the new context current.
        if (!kyglCreateRC(m_rc, *m_pDevice))
            return false;
    } else if (!m_pDevice->MakeCurrent(m_rc)) {
        return false;
    }
    if (!m_Sink.IsCreated()) {
        if (!m_Sink.Create())
            return false;
        const std::string face = GetHost().GetProfileString("Preferences", "GraphicsFontName", "Arial");
        const int height = GetHost().GetProfileInt("Preferences", "GraphicsFontSize", 16);
        m_pFont3d = Font3dCreate(face, height, 0, 0);
        m_pFont2d = Font2dCreate(face, height, 0, 0);
        m_Sink.SetFont(m_pFont2d);
        // A new sink holds no lists yet, so the next paint has to build every layer.
        m_bListsStale = true;
    }
    return true;
}

// The sink is destroyed first and with its context current, since OpenGL deletes objects in the
// current context. The fonts follow, and the context itself comes last. The pointers are nulled so
// that a second call, as from the destructor after OnClose, does not free them again.
void CMainView::ReleaseGL()
{
    if (m_rc && m_pDevice && m_Sink.IsCreated() && m_pDevice->MakeCurrent(m_rc))
        m_Sink.Destroy();
    Font3dDelete(m_pFont3d);
    Font2dDelete(m_pFont2d);
    m_pFont3d = nullptr;
    m_pFont2d = nullptr;
    if (m_rc && m_pDevice)
        kyglDestroyRC(m_rc, *m_pDevice);
    m_rc = nullptr;
}

// Called from the canvas's destructor. Afterwards HasWindow is false, MakeCurrent fails and
// Repaint does nothing, so a view that outlives its window draws no more.
void CMainView::OnCanvasGone()
{
    // The frame went first: the context goes with it, its lists with the context; the font objects are ours.
    // Without a current context the list deletions are no-ops; the objects are freed either way.
    if (m_rc && m_pDevice)
        m_pDevice->MakeCurrent(m_rc);
    Font3dDelete(m_pFont3d);
    Font2dDelete(m_pFont2d);
    if (m_rc && m_pDevice)
        m_pDevice->DeleteContext(m_rc);
    m_rc = nullptr;
    m_pFont2d = nullptr;
    m_pFont3d = nullptr;
    // Dropped after DeleteContext, which is a call on the device itself.
    m_pDevice.reset();
    m_pCanvas = nullptr;
}

wxWindow* CMainView::Canvas()
{
    return m_pCanvas;
}

bool CMainView::HasWindow() const
{
    return m_pCanvas != nullptr;
}

// Null tells the caller that it cannot draw now. The stale mark left behind makes OnPaint rebuild
// all layers once it gets a context, so an update to a hidden or unexposed window is not lost.
kyDrawSink* CMainView::BeginDrawing()
{
    if (!MakeCurrent()) {
        m_bListsStale = true;
        return nullptr;
    }
    m_bListsStale = false;
    return &m_Sink;
}

// Nothing to finish here: the buffers are swapped in OnPaint, after the overlay.
void CMainView::EndDrawing() {}

// A hint of another class, or none, rebuilds every layer; a kyViewHint limits the work to its
// mask. With a mask of 0 the core is still called, but the window is not repainted.
void CMainView::OnUpdate(wxView*, wxObject* hint)
{
    if (!m_bInitialised || !m_pCore)
        return;
    const auto* h = dynamic_cast<const kyViewHint*>(hint);
    const int mask = h ? h->m_nMask : DisplayLayer::All;
    m_pCore->BuildDisplayLists(mask);
    if (mask != 0)
        Repaint();
}

void CMainView::Repaint()
{
    if (!m_pCanvas)
        return;
    // Outside a paint event the canvas is drawn at once; before its first paint the toolkit is asked for one.
    if (!m_pCanvas->m_bExposed)
        m_pCanvas->Refresh(false);
    else if (m_pCanvas->IsShownOnScreen())
        OnPaint();
}

// Reached from the canvas's paint event and directly from Repaint. m_bPainting keeps a repaint
// asked for during painting from starting a second one inside the first.
void CMainView::OnPaint()
{
    if (m_bPainting || !m_pCore || !m_bInitialised || !MakeCurrent())
        return;
    m_bPainting = true;
    if (m_bListsStale) {
        // Cleared before the build, so that a BeginDrawing that fails during it can set the mark
        // again.
        m_bListsStale = false;
        m_pCore->BuildDisplayLists(DisplayLayer::All);
    }
    const wxSize size = m_pCanvas->GetClientSize();
    m_pCore->SetClientSize(size.x, size.y);
    ShowStatus();
    m_pCore->Paint(m_Sink);
    // Drawn after the scene and before the swap, so the overlay lies over the model and both
    // appear together.
    DrawInputOverlay();
    kyglCheckError();
    m_pCanvas->SwapBuffers();
    m_bPainting = false;
}

// An unchanged size is ignored. Otherwise the core learns the new size now, and the drawing is
// left to the paint event that Refresh asks for.
void CMainView::OnSize(int width, int height)
{
    if (m_pCore && (width != m_pCore->ClientWidth() || height != m_pCore->ClientHeight())) {
        m_pCore->SetClientSize(width, height);
        if (m_pCanvas)
            m_pCanvas->Refresh(false);
    }
}

// Writes fields 1, 3 and 4 when the active child shows this view's document. The test compares
// documents, not views, so a second window on the same model writes them too; windows of other
// models leave the fields alone.
void CMainView::ShowStatus()
{
    CMainFrame* frame = main_frame();
    if (!frame || !frame->GetStatusBar())
        return;
    auto* active = dynamic_cast<CChildFrame*>(frame->GetActiveChild());
    if (!active || !active->GetView() || active->GetView()->GetDocument() != GetDocument())
        return;
    const kyViewStatus s = m_pCore->StatusTexts();
    frame->SetStatusText(wxString::FromUTF8(s.modelType), 1);
    frame->SetStatusText(wxString::FromUTF8(s.combination), 3);
    frame->SetStatusText(wxString::FromUTF8(s.solved), 4);
}

// Goes to field 0 whichever window is in front, unlike the texts of ShowStatus.
void CMainView::SetMessageText(const std::string& text)
{
    CMainFrame* frame = main_frame();
    if (frame && frame->GetStatusBar())
        frame->SetStatusText(wxString::FromUTF8(text), 0);
}

bool CMainView::IsActiveView() const
{
    wxDocument* doc = const_cast<CMainView*>(this)->GetDocument();
    return doc && doc->GetDocumentManager() && doc->GetDocumentManager()->GetCurrentView() == this;
}

void CMainView::FillLoadCombinationBox()
{
    if (CMainFrame* frame = main_frame())
        frame->FillLoadCombinationCombo(m_pCore->Doc().m_LoadCombs, m_pCore->m_ViewSetting.m_nComb);
}

void CMainView::AddHistoryLine(const std::string& line)
{
    if (CMainFrame* frame = main_frame(); frame && frame->CommandBar())
        frame->CommandBar()->Model().AddHistoryLine(line);
}

// Modes 0 to 4 are the camera modes set by RunViewCommand: zoom window, pan window, then real-time
// pan, zoom and rotate. Mode 5, set by Escape, has no case and keeps the arrow.
void CMainView::SetModeCursor()
{
    if (!m_pCanvas)
        return;
    wxStockCursor c = wxCURSOR_ARROW;
    switch (m_MouseMode) {
    case 0:
    case 3:
        c = wxCURSOR_MAGNIFIER;
        break;
    case 1:
    case 2:
        c = wxCURSOR_HAND;
        break;
    case 4:
        c = wxCURSOR_SIZING;
        break;
    case 8:
    case 9:
    case 10:
    case 11:
    case 13:
    case 14:
    case 30:
    case 31:
        c = wxCURSOR_CROSS;
        break;
    case 12:
        c = wxCURSOR_QUESTION_ARROW;
        break;
    default:
        // Modes 16 to 29 get the bullseye. 15 falls outside the range and keeps the arrow, while
        // 30 and 31 were caught by the cross cases above.
        if (m_MouseMode >= 16 && m_MouseMode <= 29)
            c = wxCURSOR_BULLSEYE;
        break;
    }
    m_pCanvas->SetCursor(wxCursor(c));
}

// The input tools see the event first and may consume it. What is left moves the camera: the wheel
// and the middle button in any mode, the left button in modes 0 to 4.
void CMainView::OnMouse(wxMouseEvent& event)
{
    if (!m_pCore || !m_bInitialised)
        return;
    if (OnInputMouse(event))
        return;
    const wxEventType t = event.GetEventType();
    const int x = event.GetX(), y = event.GetY();
    if (t == wxEVT_MOUSEWHEEL) {
        CameraMoving();
        m_pCore->OnMouseWheel(event.GetWheelRotation(), x, y);
        return;
    }
    if (t == wxEVT_MIDDLE_DOWN) {
        m_pCore->BeginMiddlePan(x, y);
        // With the mouse captured, the release is still reported when the pointer has left the
        // canvas. HasCapture avoids a second capture while the left button already holds one.
        if (!m_pCanvas->HasCapture())
            m_pCanvas->CaptureMouse();
        return;
    }
    if (t == wxEVT_MIDDLE_UP) {
        // Moving the camera counts as a change to the model, so the document is marked as
        // modified, as it is after a left drag.
        if (m_pCore->IsMiddlePan())
            m_pCore->Doc().SetModifiedFlag(true);
        m_pCore->EndMiddlePan();
        if (m_pCanvas->HasCapture())
            m_pCanvas->ReleaseMouse();
        SetModeCursor();
        return;
    }
    if (t == wxEVT_MOTION) {
        if (m_pCore->IsMiddlePan() && event.MiddleIsDown()) {
            CameraMoving();
            m_pCore->MiddlePanMove(x, y);
        } else if (m_bDragging && event.LeftIsDown() && m_MouseMode >= 2 && m_MouseMode <= 4) {
            CameraMoving();
            m_pCore->RealTimeMove(m_MouseMode, x, y);
        }
        return;
    }
    if (t == wxEVT_LEFT_DOWN) {
        // A click brings the keyboard to the canvas, so that OnKey gets the arrows and Escape.
        m_pCanvas->SetFocus();
        if (m_MouseMode <= 4) {
            m_bDragging = true;
            m_DragStart = wxPoint(x, y);
            if (m_MouseMode >= 2)
                m_pCore->BeginRealTime(x, y);
            if (!m_pCanvas->HasCapture())
                m_pCanvas->CaptureMouse();
        }
        return;
    }
    // The mode is read again at the release. If Escape changed it to 5 during the drag, the
    // capture is given back, but there is no zoom, no pan and no modified mark.
    if (t == wxEVT_LEFT_UP && m_bDragging) {
        m_bDragging = false;
        if (m_pCanvas->HasCapture())
            m_pCanvas->ReleaseMouse();
        if (m_MouseMode == 0)
            m_pCore->ZoomWindow(m_DragStart.x, m_DragStart.y, x, y);
        else if (m_MouseMode == 1)
            m_pCore->PanWindow(m_DragStart.x, m_DragStart.y, x, y);
        if (m_MouseMode <= 4)
            m_pCore->Doc().SetModifiedFlag(true);
        return;
    }
    event.Skip();
}

// Each motion restarts the 250 ms one-shot timer. With moves at 0, 100 and 200 ms it fires at
// about 450 ms, so the core stays in its moving state throughout a steady drag.
void CMainView::CameraMoving()
{
    if (!m_pCanvas || !m_pCore)
        return;
    m_pCore->SetCameraMoving(true);
    m_pCanvas->m_RestTimer.StartOnce(250);
}

// The repaint after the flag is cleared replaces the last picture drawn while moving. If the flag
// is already off, there is nothing to redraw.
void CMainView::OnCameraRested()
{
    if (!m_pCore || !m_pCore->CameraMoving())
        return;
    m_pCore->SetCameraMoving(false);
    Repaint();
}

// Keys that the input tools leave over act on the camera. They call RunViewCommand directly, not
// through TryBefore, so the frame's EchoCommand is not called for them.
void CMainView::OnKey(wxKeyEvent& event)
{
    if (OnInputKey(event))
        return;
    const bool ctrl = event.ControlDown();
    const int key = event.GetKeyCode();
    // Marked as moving before the command runs, so that any drawing it causes already counts as
    // motion.
    if (key == WXK_LEFT || key == WXK_RIGHT || key == WXK_UP || key == WXK_DOWN)
        CameraMoving();
    switch (key) {
    case WXK_LEFT:
        RunViewCommand(kvsCmd::ID_left);
        return;
    case WXK_RIGHT:
        RunViewCommand(kvsCmd::ID_right);
        return;
    case WXK_UP:
        // With Ctrl the vertical arrows zoom: Up goes in and Down goes out. Without it they pan
        // one step.
        RunViewCommand(ctrl ? kvsCmd::ID_z2x : kvsCmd::ID_up);
        return;
    case WXK_DOWN:
        RunViewCommand(ctrl ? kvsCmd::ID_z_point_5x : kvsCmd::ID_down);
        return;
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_SPACE:
        OnLineKey();
        return;
    case WXK_ESCAPE:
        // 5 lies above the camera modes tested with `<= 4`, so a left press no longer starts a
        // drag.
        m_MouseMode = 5;
        SetModeCursor();
        // Whatever the pane was asking for is given up.
        if (CMainFrame* frame = main_frame(); frame && frame->CommandBar())
            frame->CommandBar()->Model().SetPrompt(kCommandPrompt);
        return;
    default:
        event.Skip();
    }
}

// Must list the same ids as the switch in RunViewCommand. An id missing here would not get there
// from a menu; one missing there would be shown as enabled and do nothing.
bool CMainView::IsViewCommand(int id) const
{
    using namespace kvsCmd;
    switch (id) {
    case ID_zoom:
    case ID_zoomextent:
    case ID_zoomprevious:
    case ID_z2x:
    case ID_z_point_5x:
    case ID_zoomobject:
    case ID_namedview:
    case ID_pan:
    case ID_left:
    case ID_right:
    case ID_up:
    case ID_down:
    case ID_realtimepan:
    case ID_realtimezoom:
    case ID_realtimerotate:
    case ID_plus_x:
    case ID_minus_x:
    case ID_plus_y:
    case ID_minus_y:
    case ID_plus_z:
    case ID_minus_z:
    case ID_vfront:
    case ID_vback:
    case ID_vleft:
    case ID_vright:
    case ID_vtop:
    case ID_vbottom:
    case ID_isometric:
    case ID_restore:
    case ID_windownew:
        return true;
    default:
        return false;
    }
}

// Needs m_pCore. The five mode commands just store the mode that OnMouse acts on later; the others
// act at once. False means that the id is not a view command.
bool CMainView::RunViewCommand(int id)
{
    using namespace kvsCmd;
    CMainViewCore& c = *m_pCore;
    switch (id) {
    case ID_zoom:
        m_MouseMode = 0;
        break;
    case ID_pan:
        m_MouseMode = 1;
        break;
    case ID_realtimepan:
        m_MouseMode = 2;
        break;
    case ID_realtimezoom:
        m_MouseMode = 3;
        break;
    case ID_realtimerotate:
        m_MouseMode = 4;
        break;
    case ID_zoomextent:
        c.OnZoomExtent();
        break;
    case ID_zoomprevious:
        c.OnZoomPrevious();
        break;
    case ID_z2x:
        c.OnZoomIn();
        break;
    case ID_z_point_5x:
        c.OnZoomOut();
        break;
    case ID_left:
        c.OnPanStep(-1, 0);
        break;
    case ID_right:
        c.OnPanStep(1, 0);
        break;
    case ID_up:
        c.OnPanStep(0, 1);
        break;
    case ID_down:
        c.OnPanStep(0, -1);
        break;
    case ID_plus_x:
    case ID_minus_x:
    case ID_plus_y:
    case ID_minus_y:
    case ID_plus_z:
    case ID_minus_z: {
        // Relies on the six ids being consecutive, plus before minus, in the order x, y, z.
        // ID_minus_y gives k = 3: axis 3 / 2 = 1 and, as k is odd, direction -1.
        const int k = id - ID_plus_x;
        c.OnRotate(k / 2, k % 2 ? -1 : 1);
        break;
    }
    case ID_vfront:
    case ID_vback:
    case ID_vleft:
    case ID_vright:
    case ID_vtop:
    case ID_vbottom:
    case ID_isometric:
        // The ids from ID_vfront on must run in the order of kyPresetView, as the offset is used
        // as the enum value: ID_vfront gives 0.
        c.OnPresetView(static_cast<kyPresetView>(id - ID_vfront));
        break;
    case ID_restore:
        c.OnRestoreModel();
        break;
    case ID_zoomobject: {
        CZoomObjectDlg dlg(GetFrame());
        if (dlg.DoModal() == kyIDOK)
            c.OnZoomObject(static_cast<kyZoomObject>(dlg.m_nObjectType), dlg.m_nId);
        break;
    }
    case ID_namedview:
        if (RunNamedViews(c, GetFrame()))
            Repaint();
        break;
    case ID_windownew:
        if (wxDocument* doc = GetDocument(); doc && doc->GetDocumentTemplate())
            doc->GetDocumentTemplate()->CreateView(doc);
        break;
    default:
        return false;
    }
    // Reached by every command handled above, so the cursor matches a newly chosen mode.
    SetModeCursor();
    return true;
}

void CMainView::OnChangeFilename()
{
    // The document's title as it stands, " *" included; the framework would add a mark of its own.
    auto* doc = dynamic_cast<CMainDocWx*>(GetDocument());
    auto* child = dynamic_cast<wxAuiMDIChildFrame*>(GetFrame());
    if (doc && child)
        child->SetTitle(wxString::FromUTF8(doc->Model().GetTitle()));
}

// Points the frame's shared parts at this window: the command pane gets its model, and the
// combination box gets the model's list with this view's own choice selected. Deactivation changes
// nothing, so they keep the last window until another takes over.
void CMainView::OnActivateView(bool activate, wxView*, wxView*)
{
    auto* doc = dynamic_cast<CMainDocWx*>(GetDocument());
    CMainFrame* frame = main_frame();
    if (activate && doc && frame && frame->CommandBar())
        frame->CommandBar()->Model().AttachDocument(&doc->Model());
    if (activate && doc && frame && m_pCore)
        frame->FillLoadCombinationCombo(doc->Model().m_LoadCombs, m_pCore->m_ViewSetting.m_nComb);
    if (activate)
        ShowOnTop();
}

void CMainView::ShowOnTop(bool repaint)
{
    // A canvas has a window of its own on the display, which stays above the pages stacked over it: the
    // canvases of the other model windows in the same place are hidden while this one is in front. The
    // places are the pages' own within the notebook: a page has no place on the screen before the frame
    // reaches it, which a window manager may delay.
    wxWindow* mine = GetFrame();
    if (!m_pCanvas || !mine)
        return;
    // GetRect is relative to the parent, hence the test for a common parent below. Pages placed
    // side by side after a split do not intersect, so both canvases stay shown.
    const wxRect area = mine->GetRect();
    if (wxDocManager* manager = GetDocumentManager())
        for (wxDocument* d : manager->GetDocumentsVector())
            for (wxView* v : d->GetViewsVector())
                if (auto* other = dynamic_cast<CMainView*>(v); other && other != this && other->m_pCanvas &&
                                                               other->GetFrame() &&
                                                               other->GetFrame()->GetParent() == mine->GetParent() &&
                                                               other->GetFrame()->GetRect().Intersects(area))
                    other->m_pCanvas->Hide();
    if (!m_pCanvas->IsShown()) {
        m_pCanvas->Show();
        // Sizers pass over hidden windows, so a canvas that is shown again gets its present size
        // from a new layout.
        if (GetFrame())
            GetFrame()->Layout();
    }
    if (repaint)
        Repaint();
}

// Runs the command before returning, through TryBefore like one from a menu.
void CMainView::SendCommand(int id)
{
    wxCommandEvent command(wxEVT_MENU, WxIdOf(id));
    ProcessEvent(command);
}

// The command runs later from the event queue, after the current handler has returned. QueueEvent
// takes ownership of the event.
void CMainView::PostCommand(int id)
{
    QueueEvent(new wxCommandEvent(wxEVT_MENU, WxIdOf(id)));
}

bool CMainView::OnClose(bool deleteWindow)
{
    // Only the model's last window asks about its changes and closes it: closing one of several leaves the
    // model, its changes and its mark as they were.
    wxDocument* doc = GetDocument();
    const bool last = !doc || doc->GetViewsVector().size() <= 1;
    // Asked before anything is released: if the close is refused, the window must go on working.
    if (last && !wxView::OnClose(deleteWindow))
        return false;
    // Done while the canvas still exists, as the device works on it. The link is cut next, so that
    // the canvas's destructor does not call a view that may be gone.
    ReleaseGL();
    if (m_pCanvas)
        m_pCanvas->m_pView = nullptr;
    Activate(false);
    return true;
}

// Handles commands whose table row has a run function, a preset view or a drop-down menu; for
// others it returns false and TryBefore goes on. An update event just sets the enabled and checked
// state and runs nothing.
bool CMainView::RunRowCommand(wxEvent& event)
{
    const int id = CommandIdOf(event.GetId());
    const kyCommandRow* row = FindCommandDeclaration(id);
    const bool preset = PresetViewCommand(id, false) != 0;
    if (!row || (!row->run && !preset && !DropDownMenuOf(id)))
        return false;
    if (event.GetEventType() == wxEVT_UPDATE_UI) {
        auto& ui = static_cast<wxUpdateUIEvent&>(event);
        ui.Enable(true);
        if (row->checked)
            ui.Check(row->checked(*m_pCore, id));
        return true;
    }
    CMainFrame* frame = main_frame();
    // The same event can reach the view twice. The second time it is reported as handled without
    // running, since false would let later handlers take it.
    if (frame && !frame->FirstRouting(event, "CMainView.run"))
        return true;
    // The toolbar's view buttons run the view command of the side they show, which the history names.
    if (preset) {
        // The earlier call with false just tested whether the id is a preset button; here the
        // state of Ctrl takes part in choosing the command. That command is sent through the frame
        // and is routed from the start as an event of its own.
        wxCommandEvent command(wxEVT_MENU, WxIdOf(PresetViewCommand(id, wxGetKeyState(WXK_CONTROL))));
        if (frame)
            frame->GetEventHandler()->ProcessEvent(command);
        return true;
    }
    // A drop-down button shows its menu from the toolbar; a click on it alone does nothing more.
    if (row->run)
        row->run(*m_pCore, id, wxGetKeyState(WXK_CONTROL));
    return true;
}

// The echo comes first, even while the model is running. The handlers are then tried in a fixed
// order, and the first to return true ends the search. During a run all of them are passed over,
// and the event goes on to wxView, which offers it to the document.
bool CMainView::TryBefore(wxEvent& event)
{
    CMainFrame* frame = main_frame();
    if (frame)
        frame->EchoCommand("CMainView", event);
    const wxEventType type = event.GetEventType();
    if ((type == wxEVT_MENU || type == wxEVT_UPDATE_UI) && m_pCore) {
        const int id = CommandIdOf(event.GetId());
        if (!m_pCore->Doc().IsRunning() && RunPrintCommand(event))
            return true;
        if (!m_pCore->Doc().IsRunning() && RunRowCommand(event))
            return true;
        if (!m_pCore->Doc().IsRunning() &&
            (RunTypedInput(event) || RunInputCommand(event) || RunAssignCommand(event) || RunDisplayCommand(event) ||
             RunOptionCommand(event) || RunEditCommand(event)))
            return true;
        if (IsViewCommand(id) && !m_pCore->Doc().IsRunning()) {
            if (type == wxEVT_UPDATE_UI) {
                auto& ui = static_cast<wxUpdateUIEvent&>(event);
                ui.Enable(true);
                // The three real-time commands show the current mode: in mode 3 ID_realtimezoom is
                // checked and the other two are not.
                if (id == kvsCmd::ID_realtimepan || id == kvsCmd::ID_realtimezoom || id == kvsCmd::ID_realtimerotate)
                    ui.Check(m_MouseMode == (id == kvsCmd::ID_realtimepan ? 2 : id == kvsCmd::ID_realtimezoom ? 3 : 4));
                return true;
            }
            if (frame && !frame->FirstRouting(event, "CMainView.run"))
                return true;
            return RunViewCommand(id);
        }
    }
    return wxView::TryBefore(event);
}
