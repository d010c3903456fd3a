/*
 * Chooses a pixel format from the profile, makes and destroys the rendering context on a
 * kyglDevice, and passes OpenGL errors on to the host as messages. A view takes the format first,
 * then creates the context, because the driver text can come from either step: from the device if
 * it knows its renderer early, otherwise from glGetString once the context is current. The small
 * helper classes at the end pair an OpenGL begin call with its end call through scope.
 */
#include "shared/gl/kyglContext.h"

#include "tools/kvsHost.h"
#include "tools/kvsText.h"

kyglPixelFormat kyglWantedPixelFormat(int pixelIndex)
{
    kyglPixelFormat format;
    // Only the renderer and the depth bits change here; colour, stencil and double buffering keep
    // the defaults of the struct in both cases.
    if (pixelIndex != -1) {
        // The software renderer with the smallest depth buffer that still separates the model's faces.
        format.bSoftware = true;
        format.depthBits = 16;
    }
    return format;
}

bool kyglIsSoftwareRenderer(const std::string& renderer)
{
    return renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
}

std::string kyglDriverText(const std::string& renderer, int formatIndex)
{
    if (kyglIsSoftwareRenderer(renderer))
        return kyFormat("Generic (GEN).  Pixel Format = %d.", formatIndex);
    return kyFormat("Installable Client Driver (ICD).  Pixel Format = %d.", formatIndex);
}

const char* kyglErrorText(GLenum code)
{
    switch (code) {
    case GL_INVALID_ENUM:
        return "An unacceptable value is specified for an enumerated argument.";
    case GL_INVALID_VALUE:
        return "A numeric argument is out of range.";
    case GL_INVALID_OPERATION:
        return "The specified operation is not allowed in the current state.";
    case GL_STACK_OVERFLOW:
        return "This function would cause a stack overflow.";
    case GL_STACK_UNDERFLOW:
        return "This function would cause a stack underflow.";
    case GL_OUT_OF_MEMORY:
        return "Out of memory!";
    default:
        return nullptr;
    }
}

int kyglSetPixelFormat(std::string& driverText, kyglDevice& dc)
{
    // A missing profile entry reads as -1 and so asks for the installed driver.
    const kyglPixelFormat format = kyglWantedPixelFormat(GetHost().GetProfileInt("Display", "PixelIndex", -1));
    if (!dc.SetPixelFormat(format))
        return 0;
    const std::string renderer = dc.Renderer();
    if (!renderer.empty())
        driverText = kyglDriverText(renderer, dc.PixelFormatIndex());
    return 1;
}

int kyglCreateRC(kyglRC& rc, kyglDevice& dc, std::string* driverText)
{
    rc = dc.CreateContext();
    if (rc && dc.MakeCurrent(rc)) {
        if (driverText) {
            // glGetString answers only while a context is current, so this has to follow
            // MakeCurrent; a null answer is described as an empty renderer name.
            const GLubyte* renderer = glGetString(GL_RENDERER);
            *driverText =
                kyglDriverText(renderer ? reinterpret_cast<const char*>(renderer) : "", dc.PixelFormatIndex());
        }
        return 1;
    }
    GetHost().MessageBox("There seems to be a problem in your graphics driver.\nTo correct this, please try to run "
                         "the menu Help->Disable Hardware Acceleration.",
                         "Warning", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
    return 0;
}

void kyglDestroyRC(kyglRC& rc, kyglDevice& dc)
{
    // The release comes before the null test, so a call with a null rc still leaves no context
    // current.
    dc.ReleaseCurrent();
    if (rc) {
        dc.DeleteContext(rc);
        rc = nullptr;
    }
}

GLenum kyglCheckError()
{
    // glGetError clears the flag it returns, so a second call reports the next pending error and
    // not this one again.
    const GLenum code = glGetError();
    if (const char* text = kyglErrorText(code))
        GetHost().MessageBox(text, "OpenGL", kyMB_OK, kyMB_ICONWARNING, kyIDOK);
    return code;
}

kyglNewListHelper::kyglNewListHelper(GLuint list)
{
    glNewList(list, GL_COMPILE);
}
// Display lists do not nest, so this must run before another helper of the kind is constructed.
kyglNewListHelper::~kyglNewListHelper()
{
    glEndList();
}
kyglLineHelper::kyglLineHelper()
{
    glBegin(GL_LINES);
}
kyglLineHelper::~kyglLineHelper()
{
    glEnd();
}
kyglPointHelper::kyglPointHelper()
{
    glBegin(GL_POINTS);
}
kyglPointHelper::~kyglPointHelper()
{
    glEnd();
}
kyglAttriHelper::kyglAttriHelper(GLbitfield mask)
{
    glPushAttrib(mask);
}
// The attribute stack is last in, first out, so helpers have to end in the reverse order of their
// construction, as nested scopes do.
kyglAttriHelper::~kyglAttriHelper()
{
    glPopAttrib();
}
