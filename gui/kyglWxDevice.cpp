#include "gui/kyglWxDevice.h"

#include <GL/glx.h>

#include <cstdlib>

#include <wx/utils.h>

wxGLAttributes kyglWxAttributes(const kyglPixelFormat& format)
{
    if (format.bSoftware)
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    wxGLAttributes attrs;
    attrs.PlatformDefaults().RGBA().MinRGBA(8, 8, 8, 0).Depth(format.depthBits).Stencil(format.stencilBits);
    if (format.bDoubleBuffer)
        attrs.DoubleBuffer();
    attrs.EndList();
    return attrs;
}

bool kyglWxDevice::SetPixelFormat(const kyglPixelFormat& format)
{
    wxGLAttributes attrs = kyglWxAttributes(format);
    return wxGLCanvas::IsDisplaySupported(attrs) && m_Canvas.GetGLXFBConfig() != nullptr;
}

int kyglWxDevice::PixelFormatIndex() const
{
    GLXFBConfig* config = m_Canvas.GetGLXFBConfig();
    int id = 0;
    if (config && wxGetX11Display())
        glXGetFBConfigAttrib(wxGetX11Display(), *config, GLX_FBCONFIG_ID, &id);
    return id;
}

kyglRC kyglWxDevice::CreateContext()
{
    wxGLContextAttrs attrs;
    // The platform defaults ask X for direct rendering; without them the choice is left unset.
    attrs.PlatformDefaults().CompatibilityProfile().EndList();
    auto* context = new wxGLContext(&m_Canvas, nullptr, &attrs);
    if (!context->IsOK()) {
        delete context;
        return nullptr;
    }
    return context;
}

bool kyglWxDevice::MakeCurrent(kyglRC rc)
{
    return rc && m_Canvas.IsShownOnScreen() && static_cast<wxGLContext*>(rc)->SetCurrent(m_Canvas);
}

void kyglWxDevice::ReleaseCurrent()
{
    if (wxGetX11Display())
        glXMakeCurrent(wxGetX11Display(), None, nullptr);
}

void kyglWxDevice::DeleteContext(kyglRC rc)
{
    delete static_cast<wxGLContext*>(rc);
}
