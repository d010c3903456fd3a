// A picture that fills itself with a copy of part of the screen: a rectangle, the whole screen or one window.
// Where the display server does not let programs read the screen (Wayland) every capture returns 0.
#pragma once

#include <wx/gdicmn.h>

#include "shared/gl/kyglImage.h"

class wxWindow;

class CScreenImage : public kyImage {
public:
    // Nonzero when the copy succeeded; otherwise the picture is left empty.
    int CaptureRect(const wxRect& rect);
    int CaptureScreen();
    // 0, with the picture as it was, unless the window still exists; its frame is included.
    int CaptureWindow(const wxWindow* window);
};

// Whether the window is one of the program's live windows. The pointer is compared, never followed, so a
// destroyed window's pointer may be passed.
bool kyIsLiveWindow(const wxWindow* window);
