// Rendering contexts for the views, the OpenGL error report and small scoped helpers for immediate mode.
// The surface a context draws on is a kyglDevice: a wxGLCanvas in the program, an off-screen buffer in tests.
#pragma once

#include <GL/gl.h>

#include <string>

// What a view asks of its surface.
struct kyglPixelFormat {
    bool bDoubleBuffer = true;
    bool bSoftware = false; // Mesa's software renderer instead of the installed driver
    int colorBits = 32;
    int depthBits = 24;
    int stencilBits = 8;
};

// "Display"/"PixelIndex" -1 asks for the installed driver, any other value for the software renderer
// (double-buffered, the smallest depth buffer of at least 16 bits).
kyglPixelFormat kyglWantedPixelFormat(int pixelIndex);
// llvmpipe and softpipe are Mesa's software renderers.
bool kyglIsSoftwareRenderer(const std::string& renderer);
// The driver description of a renderer (GL_RENDERER) and the surface's format number.
std::string kyglDriverText(const std::string& renderer, int formatIndex);
// The text of an OpenGL error code; nullptr for no error and for codes outside the table.
const char* kyglErrorText(GLenum code);

typedef void* kyglRC;

// A surface that can hold rendering contexts.
class kyglDevice {
public:
    virtual ~kyglDevice() = default;
    // Takes the format; false when the surface cannot offer it.
    virtual bool SetPixelFormat(const kyglPixelFormat& format) = 0;
    // The number of the format taken (0 when there is none).
    virtual int PixelFormatIndex() const = 0;
    // GL_RENDERER when the surface knows it before a context exists, else empty.
    virtual std::string Renderer() const { return {}; }
    virtual kyglRC CreateContext() = 0;
    virtual bool MakeCurrent(kyglRC rc) = 0;
    virtual void ReleaseCurrent() = 0;
    virtual void DeleteContext(kyglRC rc) = 0;
};

// Takes the format that the profile asks for; 1 when the surface took it, else 0 (no message). The driver
// text is filled when the surface knows its renderer already, else left empty for kyglCreateRC.
int kyglSetPixelFormat(std::string& driverText, kyglDevice& dc);
// Creates a context and makes it current: 1. Otherwise the host is told that the driver has a problem, and
// a context that was made but not made current stays in rc. With driverText, it receives the description of
// the renderer once the context is current.
int kyglCreateRC(kyglRC& rc, kyglDevice& dc, std::string* driverText = nullptr);
// Makes no context current, then deletes rc and sets it to null.
void kyglDestroyRC(kyglRC& rc, kyglDevice& dc);
// Takes the oldest pending OpenGL error and tells the host when it is one of the table; returns the code.
GLenum kyglCheckError();

// Scoped immediate-mode blocks; out of line so that only this library calls OpenGL.

// Display list recording for the lifetime of the object.
class kyglNewListHelper {
public:
    explicit kyglNewListHelper(GLuint list);
    ~kyglNewListHelper();
    kyglNewListHelper(const kyglNewListHelper&) = delete;
    kyglNewListHelper& operator=(const kyglNewListHelper&) { return *this; }
};

class kyglLineHelper {
public:
    kyglLineHelper();
    ~kyglLineHelper();
    kyglLineHelper(const kyglLineHelper&) = delete;
    kyglLineHelper& operator=(const kyglLineHelper&) { return *this; }
};

class kyglPointHelper {
public:
    kyglPointHelper();
    ~kyglPointHelper();
    kyglPointHelper(const kyglPointHelper&) = delete;
    kyglPointHelper& operator=(const kyglPointHelper&) { return *this; }
};

class kyglAttriHelper {
public:
    explicit kyglAttriHelper(GLbitfield mask);
    ~kyglAttriHelper();
    kyglAttriHelper(const kyglAttriHelper&) = delete;
    kyglAttriHelper& operator=(const kyglAttriHelper&) { return *this; }
};
