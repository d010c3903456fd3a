// The model view's option commands on the menus: rendering, the mesh model, Redraw and Clear Annotations on
// the View menu, Capture Current Image, Graphic Scales, the OpenGL information box; and the response
// animation's timer.
#pragma once

#include <functional>

#include <wx/menu.h>
#include <wx/timer.h>

#include "app/view/kyResponseAnimation.h"

// The OpenGL information box: a command of its own, found under Help.
inline constexpr int kOpenGLInformationId = 33266;

// The animation of one view: its state and the timer that steps it.
class CMainViewAnimation : public wxTimer {
public:
    explicit CMainViewAnimation(std::function<void()> tick) : m_Tick(std::move(tick)) {}
    void Notify() override { m_Tick(); }
    kyResponseAnimation state;

private:
    std::function<void()> m_Tick;
};
