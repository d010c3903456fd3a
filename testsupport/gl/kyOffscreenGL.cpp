/*
 * Renders into a memory buffer through OSMesa and turns OpenGL feedback into primitives that tests
 * can examine. The fixture sets the pixel format, creates the context and then fixes a pixel-scale
 * projection; Feedback relies on that projection to map window points back. The polygon and token
 * helpers work on the returned list alone and need no context.
 */
#include "testsupport/gl/kyOffscreenGL.h"

#include <GL/osmesa.h>

#include <cmath>

namespace {
// Half the depth of the view volume, shared by the projection and its inverse in ModelPoint, which
// must agree.
const double kDepth = 1000.0;
}

kyOSMesaDevice::kyOSMesaDevice(int width, int height)
    : m_Width(width), m_Height(height), m_Buffer(static_cast<size_t>(width) * height * 4, 0)
{
}

kyOSMesaDevice::~kyOSMesaDevice() = default;

bool kyOSMesaDevice::SetPixelFormat(const kyglPixelFormat& format)
{
    m_Format = format;
    m_bFormat = true;
    return true;
}

kyglRC kyOSMesaDevice::CreateContext()
{
    if (bFailCreate)
        return nullptr;
    // Name and value pairs closed by a zero. The depth and stencil sizes come from the stored
    // format, so SetPixelFormat has to run first.
    const int attribs[] = {OSMESA_FORMAT,      OSMESA_RGBA,           OSMESA_DEPTH_BITS,
                           m_Format.depthBits, OSMESA_STENCIL_BITS,   m_Format.stencilBits,
                           OSMESA_PROFILE,     OSMESA_COMPAT_PROFILE, 0};
    OSMesaContext ctx = OSMesaCreateContextAttribs(attribs, nullptr);
    if (ctx)
        ++contextsAlive;
    return ctx;
}

bool kyOSMesaDevice::MakeCurrent(kyglRC rc)
{
    if (bFailMakeCurrent)
        return false;
    // OSMesa draws straight into m_Buffer, which must keep its size and address while the context
    // is current.
    return OSMesaMakeCurrent(static_cast<OSMesaContext>(rc), m_Buffer.data(), GL_UNSIGNED_BYTE, m_Width, m_Height);
}

void kyOSMesaDevice::ReleaseCurrent()
{
    OSMesaMakeCurrent(nullptr, nullptr, GL_UNSIGNED_BYTE, 0, 0);
}

void kyOSMesaDevice::DeleteContext(kyglRC rc)
{
    OSMesaDestroyContext(static_cast<OSMesaContext>(rc));
    --contextsAlive;
}

kyOffscreenGL::kyOffscreenGL(int width, int height) : m_Device(width, height)
{
    std::string text;
    if (!kyglSetPixelFormat(text, m_Device) || !kyglCreateRC(m_rc, m_Device, &m_DriverText)) {
        // A context can exist even though the setup failed, so it is deleted here. The null handle
        // then makes IsCurrent false and the destructor skip its cleanup.
        if (m_rc)
            m_Device.DeleteContext(m_rc);
        m_rc = nullptr;
        return;
    }
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, width, 0, height, -kDepth, kDepth);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
}

kyOffscreenGL::~kyOffscreenGL()
{
    if (m_rc)
        kyglDestroyRC(m_rc, m_Device);
}

// Undoes the viewport and projection but not the modelview matrix, so points come back as that
// matrix left them. A window depth of 0.25 gives z = 500.
kyPoint kyOffscreenGL::ModelPoint(float x, float y, float z)
{
    // Window depth 0..1 runs from z = +kDepth to z = -kDepth.
    return kyPoint(x, y, (0.5 - z) * 2 * kDepth);
}

std::vector<kyFeedbackPrimitive> kyOffscreenGL::Feedback(const std::function<void()>& draw, bool bTexture)
{
    std::vector<GLfloat> buffer(1 << 20);
    // The buffer has to be registered before feedback mode is entered.
    glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), bTexture ? GL_3D_COLOR_TEXTURE : GL_3D, buffer.data());
    glRenderMode(GL_FEEDBACK);
    draw();
    // The count of floats written is negative if the buffer overflowed; the loop below then does
    // not run and the result is empty.
    const GLint n = glRenderMode(GL_RENDER);
    std::vector<kyFeedbackPrimitive> prims;
    // A vertex is x y z, then with texture the colour (RGBA) and the texture coordinate (s t r q).
    const int stride = bTexture ? 11 : 3;
    auto readVertex = [&](GLint& i, kyFeedbackPrimitive& p) {
        p.vertices.push_back(ModelPoint(buffer[i], buffer[i + 1], buffer[i + 2]));
        // After x y z and four colour values, s is at offset 7 and q at 10; the division undoes
        // the homogeneous scale.
        if (bTexture)
            p.texCoords.push_back(buffer[i + 7] / buffer[i + 10]);
        i += stride;
    };
    for (GLint i = 0; i < n;) {
        kyFeedbackPrimitive p;
        p.token = static_cast<GLenum>(buffer[i++]);
        int count = 0;
        switch (p.token) {
        case GL_POINT_TOKEN:
        case GL_BITMAP_TOKEN:
        case GL_DRAW_PIXEL_TOKEN:
        case GL_COPY_PIXEL_TOKEN:
            count = 1;
            break;
        case GL_LINE_TOKEN:
        case GL_LINE_RESET_TOKEN:
            count = 2;
            break;
        case GL_POLYGON_TOKEN:
            // A polygon stores its vertex count after the token, so a triangle without texture
            // takes 1 + 1 + 9 = 11 floats.
            count = static_cast<int>(buffer[i++]);
            break;
        case GL_PASS_THROUGH_TOKEN:
            // Steps over the marker's single value; the primitive is still recorded, without
            // vertices.
            ++i;
            break;
        default:
            i = n; // not a token: stop reading
            break;
        }
        for (int k = 0; k < count; ++k)
            readVertex(i, p);
        prims.push_back(std::move(p));
    }
    return prims;
}

std::vector<kyPoint> kyPolygonVertices(const std::vector<kyFeedbackPrimitive>& prims, double tol)
{
    std::vector<kyPoint> out;
    for (const kyFeedbackPrimitive& p : prims) {
        if (p.token != GL_POLYGON_TOKEN)
            continue;
        for (const kyPoint& v : p.vertices) {
            bool seen = false;
            // Vertices match when each coordinate differs by less than tol, so two triangles
            // sharing an edge give four points instead of six.
            for (const kyPoint& o : out)
                seen = seen || (std::fabs(o.x - v.x) < tol && std::fabs(o.y - v.y) < tol && std::fabs(o.z - v.z) < tol);
            if (!seen)
                out.push_back(v);
        }
    }
    return out;
}

int kyCountToken(const std::vector<kyFeedbackPrimitive>& prims, GLenum token)
{
    int n = 0;
    for (const kyFeedbackPrimitive& p : prims)
        n += p.token == token ? 1 : 0;
    return n;
}
