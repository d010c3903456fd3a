// The wx side of the drawing library: a wxGLCanvas as the surface of rendering contexts.
#pragma once

#include <wx/glcanvas.h>

#include "shared/gl/kyglContext.h"

// The canvas attributes for a pixel format: RGBA, double buffer, depth and stencil. The software path
// asks Mesa for its own renderer, which takes effect for the first canvas of the process.
wxGLAttributes kyglWxAttributes(const kyglPixelFormat& format);

// Contexts of a canvas made with kyglWxAttributes. The canvas must be shown before a context is made
// current on it.
class kyglWxDevice : public kyglDevice {
public:
    explicit kyglWxDevice(wxGLCanvas& canvas) : m_Canvas(canvas) {}

    // The canvas took its format when it was made: true when the display offers it.
    bool SetPixelFormat(const kyglPixelFormat& format) override;
    // The GLX frame buffer configuration of the canvas.
    int PixelFormatIndex() const override;
    kyglRC CreateContext() override;
    bool MakeCurrent(kyglRC rc) override;
    void ReleaseCurrent() override;
    void DeleteContext(kyglRC rc) override;

private:
    wxGLCanvas& m_Canvas;
};
