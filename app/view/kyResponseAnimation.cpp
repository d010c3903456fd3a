/*
 * Swings the view's displacement factor back and forth while the animation runs. Start resets the
 * factor and gives the timer period, each Tick moves it and rebuilds the lists, and Stop puts it
 * back to 1.
 */
#include "app/view/kyResponseAnimation.h"

#include <algorithm>

#include "app/view/CMainViewCore.h"
#include "app/view/kvsDisplayLayer.h"
#include "tools/kvsHost.h"
#include "tools/kvsWholeNumber.h"

int kyResponseAnimation::Start(CMainViewCore& view, kyHost& host)
{
    double seconds = 0.2;
    const std::string text = host.GetProfileString("Preferences", "AnimationDuration", "0.2");
    // Unreadable, zero or negative text keeps 0.2 s, a period of 200 ms; the cap makes 100000 ms
    // the longest.
    if (const auto value = read_whole_real(text); value && *value > 0.0)
        seconds = std::min(*value, 100.0);
    view.m_dAnimationFactor = 0.0;
    m_bAnimationForward = true;
    m_bAnimating = true;
    // A period that rounds to nothing would keep the program busy drawing.
    return std::max(1, static_cast<int>(seconds * 1000));
}

void kyResponseAnimation::Stop(CMainViewCore& view)
{
    m_bAnimationForward = true;
    view.m_dAnimationFactor = 1.0;
    m_bAnimating = false;
    view.BuildDisplayLists(DisplayLayer::All);
}

double kyResponseAnimation::Step(kyHost& host)
{
    const int frames = std::clamp(host.GetProfileInt("Preferences", "AnimationFrames", 10), 3, 100);
    return 1.0 / frames;
}

void kyResponseAnimation::Tick(CMainViewCore& view, kyHost& host)
{
    const double step = Step(host);
    double& f = view.m_dAnimationFactor;
    f += m_bAnimationForward ? step : -step;
    const double low = view.m_ViewSetting.m_bModeShape ? -1.0 : 0.0;
    // An overshoot is cut to the end before turning. With steps of 0.25, 1.0 becomes 1.25, is cut
    // to 1.0, and falls to 0.75 next.
    if (f > 1.0) {
        f = 1.0;
        m_bAnimationForward = false;
    } else if (f < low) {
        f = low;
        m_bAnimationForward = true;
    }
    view.BuildDisplayLists(DisplayLayer::All);
}
