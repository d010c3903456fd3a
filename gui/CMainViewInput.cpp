/*
 * Turns the canvas's mouse and key events and the input commands into selections, drawing, queries
 * and picks. In OnInputMouse a band in progress takes the event first; otherwise a left press
 * starts a band, an assign pick or a step of kyViewInput, depending on m_MouseMode. A band lives
 * in m_pTracker from press to release, and the nodes projected at the press are used at its end.
 * CMainViewInputWindow carries calls from kyViewInput back to the view, frame and dialogs, and
 * DrawInputOverlay paints the band and feedback.
 */
#include "gui/CMainViewInput.h"

#include <wx/app.h>
#include <wx/glcanvas.h>
#include <wx/utils.h>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/view/kyPicking.h"
#include "app/view/kyTypedCommand.h"
#include "dialogs/wx/CEntryDialogs.h"
#include "dialogs/wx/CResultsDlg.h"
#include "gui/CMainDocWx.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/CkvsResizableDlgBar.h"
#include "gui/kvsWxCommandIds.h"
#include "shared/gl/kyglTracker.h"
#include "shared/kyTracker.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

CMainFrame* main_frame()
{
    return wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
}

void show_error(const kyException& e)
{
    GetHost().MessageBox(e.what(), "Ostrel", kyMB_OK, kyMB_ICONERROR, kyIDOK);
}

// Modes whose feedback follows the pointer.
bool has_feedback(int mode)
{
    return (mode >= 8 && mode <= 10) || mode == 13 || mode == 14 || mode == 30;
}

} // namespace

CkvsCommandPane* CMainViewInputWindow::Pane()
{
    CMainFrame* frame = main_frame();
    return frame && frame->CommandBar() ? &frame->CommandBar()->Model() : nullptr;
}

void CMainViewInputWindow::AddHistoryLine(const std::string& line)
{
    m_View.AddHistoryLine(line);
}

void CMainViewInputWindow::SetMessageText(const std::string& text)
{
    m_View.SetMessageText(text);
}

void CMainViewInputWindow::SetCoordinateText(const std::string& text)
{
    // Field 2 is the third one, so the bar needs more than two fields; with fewer the text is
    // dropped.
    if (CMainFrame* frame = main_frame(); frame && frame->GetStatusBar() && frame->GetStatusBar()->GetFieldsCount() > 2)
        frame->SetStatusText(wxString::FromUTF8(text), 2);
}

// Queues the command instead of running it, so it starts on a later pass of the event loop and not
// inside the current mouse or key handler. The queue takes ownership of the new event.
void CMainViewInputWindow::PostCommand(int id)
{
    if (CMainFrame* frame = main_frame())
        frame->GetEventHandler()->QueueEvent(new wxCommandEvent(wxEVT_MENU, WxIdOf(id)));
}

void CMainViewInputWindow::ShowQuery(int code, int entity)
{
    CResultsDlg dlg(nullptr);
    dlg.m_nResultType = code;
    dlg.m_nEntityId = entity;
    dlg.m_pStruct = &m_View.Core()->Doc();
    dlg.DoModal();
}

void CMainViewInputWindow::Repaint()
{
    m_View.Repaint();
}

// Returns true with load and loadCase filled from the form on OK; on Cancel, or when the document
// is not a CMainDocWx, both stay as they were.
bool CMainViewInputWindow::AskAreaLoad(kyAreaload& load, int& loadCase)
{
    auto* doc = dynamic_cast<CMainDocWx*>(m_View.GetDocument());
    if (!doc)
        return false;
    // The document's form keeps the last values; only the case follows the document.
    kyAreaLoadForm& form = doc->m_dlgAreaLoad;
    form.m_pUnit = &doc->Model().m_Unit;
    form.m_pLoadCases = &doc->Model().m_LoadCases;
    form.m_nLoadCase = loadCase;
    CAreaLoadDlg dlg(main_frame(), form);
    if (dlg.DoModal() != kyIDOK)
        return false;
    load.coordinate_type = form.m_nSystem;
    load.direction = form.m_nDirection;
    load.distribution = form.m_nDistribution;
    load.value = form.m_dValue;
    loadCase = form.m_nLoadCase;
    return true;
}

// picked and plane are written on OK alone, so after false the caller still has its old values.
bool CMainViewInputWindow::AskDiaphragm(bool& picked, int& plane)
{
    CDiaphragmDlg dlg(main_frame());
    if (dlg.DoModal() != kyIDOK)
        return false;
    picked = dlg.m_bGeneric != 0;
    plane = dlg.m_nPlane;
    return true;
}

// Made on first use, once there is a core. The window adapter comes first because kyViewInput is
// built on it; being declared later in the class, m_pInput is also destroyed before it.
kyViewInput* CMainView::Input()
{
    if (!m_pInput && m_pCore) {
        m_pInputWindow = std::make_unique<CMainViewInputWindow>(*this);
        m_pInput = std::make_unique<kyViewInput>(*m_pCore, *m_pInputWindow, m_MouseMode);
    }
    return m_pInput.get();
}

// Returns true when the event was used up here. False leaves it to the caller, as with pointer
// moves outside a band, which are looked at here and still passed on.
bool CMainView::OnInputMouse(wxMouseEvent& event)
{
    kyViewInput* input = Input();
    if (!input || !Canvas())
        return false;
    const wxEventType t = event.GetEventType();
    const int x = event.GetX(), y = event.GetY();
    // The rubber band of a select gesture takes every button and move until it ends.
    if (m_pTracker && m_pTracker->IsTracking()) {
        kyTrackEvent e = kyTrackEvent::Move;
        if (t == wxEVT_LEFT_UP)
            e = kyTrackEvent::LeftUp;
        else if (t == wxEVT_RIGHT_DOWN)
            e = kyTrackEvent::RightDown;
        else if (t != wxEVT_MOTION)
            return true;
        // The band is dragged over quick frames; the picture is drawn whole again when it ends.
        if (m_pTracker->Feed(e, x, y)) {
            m_pCore->SetCameraMoving(true);
            Repaint();
            return true;
        }
        m_pCore->SetCameraMoving(false);
        // The capture is given up before the selection work, which can end in an error box. wx
        // asserts on releasing a capture that is not held, hence the test.
        if (Canvas()->HasCapture())
            Canvas()->ReleaseMouse();
        // Moving the tracker out leaves m_pTracker null, so a repaint from here on draws no band
        // and events that arrive during an error box are not fed to it.
        const std::unique_ptr<kyTracker> tracker = std::move(m_pTracker);
        const kyTrackRect r = tracker->GetTrackRect();
        // A pick-assign reports what it picked before it assigns.
        const bool selecting = m_nTrackAssignMode == 0;
        // A selection that changed was drawn again by the views' update; only a band that changed nothing
        // still has to be wiped, and a click that changed nothing drew nothing.
        bool redraw = !selecting || r.left != r.right || r.top != r.bottom;
        try {
            int changed = 0;
            if (!selecting) {
                // EndAssignPick clears m_nTrackAssignMode, which is why selecting was worked out
                // before this call.
                EndAssignPick(tracker->Result() != 0, r);
            } else if (tracker->GetShape() == kyTracker::Shape::Line) {
                CPoint a, b;
                tracker->GetLinePoint(a, b);
                changed = LineSelectGesture(m_pCore->Doc(), m_Projected, tracker->Result() != 0, a, b, m_bTrackControl);
            } else {
                changed = SelectGesture(m_pCore->Doc(), m_Projected, tracker->Result() != 0,
                                        {r.left, r.top, r.right, r.bottom}, m_bTrackControl);
            }
            // A band of zero size, say left = right = 40 and top = bottom = 60, starts with redraw
            // false. With right = 90 it starts true, and turns false here if the selection
            // changed.
            if (selecting && changed != 0)
                redraw = false;
        } catch (const kyException& ex) {
            show_error(ex);
            redraw = true;
        }
        // What the gesture left selected, also when a damaged record stopped it part way.
        if (selecting)
            AddHistoryLine(SelectionCountsText(m_pCore->Doc()));
        m_Projected.clear();
        if (redraw)
            Repaint();
        return true;
    }
    // Modes up to 4 leave the left button to the caller; the higher ones use it here.
    if (t == wxEVT_LEFT_DOWN && m_MouseMode > 4) {
        Canvas()->SetFocus();
        try {
            if (input->RefusedInDeformedShape())
                return true;
            if (m_MouseMode == 5 || m_MouseMode == 15) {
                // Control is read at the press and kept, so letting go of the key during the drag
                // does not change how the selection is made.
                m_bTrackControl = wxGetKeyState(WXK_CONTROL);
                m_Projected = ProjectNodes(*m_pCore);
                const bool line = m_MouseMode == 15;
                const bool traditional = GetHost().GetProfileInt("Preferences", "UseTraditionalSelectionRectangle", 0);
                m_pTracker = std::make_unique<kyTracker>(line ? kyTracker::Shape::Line : kyTracker::Shape::Rectangle,
                                                         traditional && !line);
                // Begin is told whether another window already holds the mouse. When it refuses,
                // the tracker is dropped so that no later event is taken for part of a band.
                wxWindow* holder = wxWindow::GetCapture();
                if (!m_pTracker->Begin(CPoint(x, y), holder && holder != Canvas())) {
                    m_pTracker.reset();
                    return true;
                }
                if (!Canvas()->HasCapture())
                    Canvas()->CaptureMouse();
                return true;
            }
            if (BeginAssignPick(x, y))
                return true;
            input->OnLButtonDown(x, y);
        } catch (const kyException& ex) {
            show_error(ex);
        }
        SetModeCursor();
        return true;
    }
    if (t == wxEVT_RIGHT_DOWN) {
        if (input->OnRButtonDown()) {
            // PopupMenu does not take ownership, so the unique_ptr frees the menu after it closes.
            // The point goes from canvas to screen to frame coordinates because the frame shows
            // the menu.
            std::unique_ptr<wxMenu> menu(BuildViewContextMenu());
            if (CMainFrame* frame = main_frame())
                frame->PopupMenu(menu.get(), frame->ScreenToClient(Canvas()->ClientToScreen(wxPoint(x, y))));
        }
        SetModeCursor();
        return true;
    }
    if (t == wxEVT_MOTION && !event.MiddleIsDown() && !(event.LeftIsDown() && m_MouseMode <= 4)) {
        if (IsActiveView()) {
            try {
                input->OnMouseMove(x, y);
            } catch (const kyException&) {
                // A damaged record shows no coordinates; the next edit reports it.
            }
        }
        if (has_feedback(m_MouseMode) && GetHost().GetProfileInt("Preferences", "RubberBanding", 1) != 0)
            Repaint();
    }
    return false;
}

bool CMainView::OnInputKey(wxKeyEvent& event)
{
    kyViewInput* input = Input();
    if (!input)
        return false;
    const int key = event.GetKeyCode();
    // Keys are swallowed during a band, so Delete cannot change the model while m_Projected is
    // waiting to be used.
    if (m_pTracker && m_pTracker->IsTracking()) {
        if (key == WXK_ESCAPE) {
            // Ends the band where it is, as a release there would.
            wxMouseEvent up(wxEVT_LEFT_UP);
            const kyTrackRect r = m_pTracker->GetTrackRect();
            up.SetPosition(wxPoint(r.right, r.bottom));
            OnInputMouse(up);
        }
        return true;
    }
    if (key == WXK_ESCAPE) {
        input->OnEscape();
        SetModeCursor();
        return true;
    }
    if (key == WXK_DELETE) {
        // Posted as a menu command, so the deletion does not run inside the key handler. On a
        // locked model the key is used up with no effect.
        if (!m_pCore->Doc().IsLocked())
            m_pInputWindow->PostCommand(kvsCmd::ID_delete);
        return true;
    }
    return false;
}

bool CMainView::RunInputCommand(wxEvent& event)
{
    const int id = CommandIdOf(event.GetId());
    kyViewInput* input = Input();
    if (!input || !kyViewInput::IsInputCommand(id))
        return false;
    // These six need an unlocked model: their items are greyed while it is locked, and a menu
    // event that still arrives is ignored. Other input commands stay available.
    const bool draws = id == kvsCmd::ID_node || id == kvsCmd::ID_member || id == kvsCmd::ID_shell ||
                       id == kvsCmd::ID_brick || id == kvsCmd::ID_areaload || id == kvsCmd::ID_diaphragm;
    if (event.GetEventType() == wxEVT_UPDATE_UI) {
        auto& ui = static_cast<wxUpdateUIEvent&>(event);
        ui.Enable(!(draws && m_pCore->Doc().IsLocked()));
        if (const int check = input->CheckOf(id); check >= 0 && ui.IsCheckable())
            ui.Check(check != 0);
        return true;
    }
    if (event.GetEventType() != wxEVT_MENU)
        return false;
    if (CMainFrame* frame = main_frame(); frame && !frame->FirstRouting(event, "CMainView.input"))
        return true;
    if (draws && m_pCore->Doc().IsLocked())
        return true;
    input->RunCommand(id);
    SetModeCursor();
    Repaint();
    return true;
}

void CMainView::StartPointPick()
{
    m_MouseMode = ViewMouseMode::PointPick;
    SetModeCursor();
    SetMessageText("Please pick a point");
}

// Gathers the band and the mode's feedback into one kyglOverlay. The band is shown whatever the
// RubberBanding preference says; the feedback lines and snap marker need it non-zero, which is
// also the default.
void CMainView::DrawInputOverlay()
{
    if (!m_pCore)
        return;
    kyglOverlay o;
    if (m_pTracker && m_pTracker->BandShown()) {
        const kyTrackRect r = m_pTracker->GetTrackRect();
        o.band = true;
        o.bandIsLine = m_pTracker->GetShape() == kyTracker::Shape::Line;
        o.plain = m_pTracker->Traditional();
        o.x1 = r.left;
        o.y1 = r.top;
        o.x2 = r.right;
        o.y2 = r.bottom;
    }
    if (kyViewInput* input = Input(); input && GetHost().GetProfileInt("Preferences", "RubberBanding", 1) != 0) {
        const kyInputOverlay in = input->Overlay();
        for (const auto& [a, b] : in.lines)
            o.lines.push_back({a.x, a.y, b.x, b.y});
        if (in.snapMarker) {
            o.marker = true;
            o.markerX = in.snapMarker->x;
            o.markerY = in.snapMarker->y;
            o.markerSize = in.markerSize;
        }
    }
    kyglDrawOverlay(o, m_pCore->ClientWidth(), m_pCore->ClientHeight());
}

// The caller owns the returned menu. Items carry ids mapped by WxIdOf, the form the handlers
// expect when they call CommandIdOf.
wxMenu* BuildViewContextMenu()
{
    using namespace kvsCmd;
    auto* menu = new wxMenu;
    menu->Append(WxIdOf(ID_REPEAT_LAST_COMMAND), "Repeat Last Command\tEnter");
    menu->AppendSeparator();
    menu->Append(WxIdOf(ID_selectall), "Select &All");
    menu->Append(WxIdOf(ID_unselectall), "&Unselect All");
    menu->Append(WxIdOf(ID_selectflip), "&Flip Selection");
    menu->Append(WxIdOf(ID_freeze), "F&reeze");
    menu->Append(WxIdOf(ID_thaw), "&Thaw");
    menu->AppendSeparator();
    menu->Append(WxIdOf(ID_delete), "&Delete\tDel");
    menu->AppendSeparator();
    menu->Append(WxIdOf(ID_zoomextent), "Zoom &Extent");
    menu->Append(WxIdOf(ID_zoomprevious), "Zoom &Previous");
    return menu;
}
