// The start-up splash window: shown over the main frame for 3500 ms, or until the first key or mouse button.
#pragma once

#include <wx/splash.h>

class CSplashWnd : public wxSplashScreen {
public:
    static constexpr int kTimeoutMs = 3500;

    explicit CSplashWnd(wxWindow* parent);
    ~CSplashWnd() override;

    // The picture: the program's name and what it does.
    static wxBitmap MakeBitmap();
};

// The open splash window; null when there is none.
extern CSplashWnd* g_pSplashWnd;
