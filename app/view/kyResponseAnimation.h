// The response animation of a view: the displayed displacements swing between 0 and 1 times their value
// (a mode shape between -1 and +1), one step a timer tick. The view owns the timer; this is its state.
#pragma once

class CMainViewCore;
class kyHost;

class kyResponseAnimation {
public:
    bool IsRunning() const { return m_bAnimating; }
    // Starts from the undeformed shape; the timer period in milliseconds ("Preferences"/"AnimationDuration").
    int Start(CMainViewCore& view, kyHost& host);
    // Back to the full displacements, every list rebuilt.
    void Stop(CMainViewCore& view);
    // One tick: the factor moves a step of 1 / "Preferences"/"AnimationFrames" (3 to 100) and turns at its ends.
    void Tick(CMainViewCore& view, kyHost& host);
    // The step of one tick.
    static double Step(kyHost& host);

private:
    bool m_bAnimating = false;
    bool m_bAnimationForward = true;
};
