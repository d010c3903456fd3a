// What a desktop's window manager tells the toolkit, on a test display that has none: it supports the
// frame-extents request and answers it. The toolkit then shows a top-level window only once the answer
// has come, as it does on a desktop, so that the windows made meanwhile are not yet on the screen.
// Left out where a window manager is running already; everything it set is removed at the end.
#pragma once

class kyWindowManagerStandIn {
public:
    kyWindowManagerStandIn();
    ~kyWindowManagerStandIn();
    kyWindowManagerStandIn(const kyWindowManagerStandIn&) = delete;
    kyWindowManagerStandIn& operator=(const kyWindowManagerStandIn&) = delete;

    // Whether it stands in (false where a window manager is running or there is no display).
    bool Active() const { return m_pDisplay != nullptr; }
    // Answers the requests that came since the last call; call it while the toolkit waits.
    void Answer();

private:
    void* m_pDisplay = nullptr;
    unsigned long m_nRoot = 0;
    unsigned long m_nCheck = 0;
};
