/*
 * Serves the view's option commands from routed events: update events set an item's enabled and
 * checked state, menu events run the command. Capture, animation and the OpenGL text are done by
 * the view here, and the rest goes to RunViewOptionCommand through a display host. The animation
 * is made on first use; from then on its timer steps the state and repaints.
 */
#include "gui/CMainViewOptions.h"

#include <wx/app.h>
#include <wx/glcanvas.h>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "app/viewgl/kyViewCapture.h"
#include "dialogs/core/commands/kyViewOptionCommands.h"
#include "gui/CMainFrame.h"
#include "gui/CMainView.h"
#include "gui/CMainViewDisplay.h"
#include "gui/kvsWxCommandIds.h"
#include "shared/gl/kyglInfo.h"
#include "tools/kvsHost.h"

using namespace kvsCmd;

namespace {

bool IsOptionCommand(int id)
{
    return IsViewOptionCommand(id) || id == ID_capture || id == ID_animate || id == kOpenGLInformationId;
}

} // namespace

void CMainView::ToggleAnimation()
{
    // Made once and kept after a stop, so later toggles use the same timer and state.
    if (!m_pAnimation)
        m_pAnimation = std::make_unique<CMainViewAnimation>([this] {
            // A run rewrites the results the lists are built from: the animation waits for it to end.
            if (!m_pCore || !m_pAnimation || m_pCore->Doc().IsRunning())
                return;
            m_pAnimation->state.Tick(*m_pCore, GetHost());
            Repaint();
        });
    CMainViewAnimation& a = *m_pAnimation;
    if (a.state.IsRunning()) {
        a.Stop();
        a.state.Stop(*m_pCore);
        Repaint();
    } else {
        // The state's Start runs first, and its result is the timer's interval in milliseconds.
        a.Start(a.state.Start(*m_pCore, GetHost()));
    }
}

bool CMainView::IsAnimating() const
{
    return m_pAnimation && m_pAnimation->state.IsRunning();
}

// Gives what CaptureCurrentImage returns, or -1 without a core, before initialisation, during a
// paint or without a current context.
int CMainView::CaptureImage()
{
    if (!m_pCore || !m_bInitialised || m_bPainting || !MakeCurrent())
        return -1;
    // The picture read back is the one just drawn, before it reaches the screen.
    m_bPainting = true;
    auto* canvas = dynamic_cast<wxGLCanvas*>(Canvas());
    const wxSize size = canvas->GetClientSize();
    m_pCore->SetClientSize(size.x, size.y);
    m_pCore->Paint(m_Sink);
    const int index = CaptureCurrentImage(m_pCore->Doc());
    // A swap leaves the back buffer undefined, so the picture has to be read before this.
    canvas->SwapBuffers();
    m_bPainting = false;
    return index;
}

std::string CMainView::OpenGLInformation()
{
    return MakeCurrent() ? kyglInformationText() : std::string();
}

bool CMainView::RunOptionCommand(wxEvent& event)
{
    const int id = CommandIdOf(event.GetId());
    if (!IsOptionCommand(id) || !m_pCore)
        return false;
    if (event.GetEventType() == wxEVT_UPDATE_UI) {
        auto& ui = static_cast<wxUpdateUIEvent&>(event);
        ui.Enable(true);
        // A negative value leaves the item's mark alone; 0 clears it and 1 sets it.
        const int check = id == ID_animate ? int(IsAnimating()) : ViewOptionCheck(id, *m_pCore);
        if (check >= 0 && ui.IsCheckable())
            ui.Check(check != 0);
        return true;
    }
    if (event.GetEventType() != wxEVT_MENU)
        return false;
    auto* frame = wxTheApp ? dynamic_cast<CMainFrame*>(wxTheApp->GetTopWindow()) : nullptr;
    // A command already seen counts as handled; run twice, the animation would be switched on and
    // straight off again.
    if (frame && !frame->FirstRouting(event, "CMainView.options"))
        return true;
    if (id == ID_capture) {
        CaptureImage();
    } else if (id == ID_animate) {
        ToggleAnimation();
    } else if (id == kOpenGLInformationId) {
        const std::string info = OpenGLInformation();
        if (!info.empty())
            GetHost().MessageBox(info, "Ostrel", kyMB_OK, kyMB_ICONINFORMATION, kyIDOK);
    } else {
        CMainViewDisplayHost host(*this);
        RunViewOptionCommand(id, *m_pCore, host);
    }
    return true;
}
