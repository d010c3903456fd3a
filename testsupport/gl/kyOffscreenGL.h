// OpenGL tests off screen: an OSMesa surface as a kyglDevice, and a fixture with a current compatibility
// context whose projection maps one model unit to one pixel, with a feedback recorder to see what was drawn.
#pragma once

#include <GL/gl.h>

#include <functional>
#include <string>
#include <vector>

#include "shared/gl/kyglContext.h"
#include "tools/kyPoint.h"

class kyOSMesaDevice : public kyglDevice {
public:
    kyOSMesaDevice(int width, int height);
    ~kyOSMesaDevice() override;
    kyOSMesaDevice(const kyOSMesaDevice&) = delete;
    kyOSMesaDevice& operator=(const kyOSMesaDevice&) = delete;

    bool SetPixelFormat(const kyglPixelFormat& format) override;
    int PixelFormatIndex() const override { return m_bFormat ? 1 : 0; }
    kyglRC CreateContext() override;
    bool MakeCurrent(kyglRC rc) override;
    void ReleaseCurrent() override;
    void DeleteContext(kyglRC rc) override;

    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    const kyglPixelFormat& Format() const { return m_Format; }
    // RGBA rows from the bottom.
    const unsigned char* Pixels() const { return m_Buffer.data(); }

    bool bFailCreate = false;      // CreateContext returns null
    bool bFailMakeCurrent = false; // MakeCurrent fails
    int contextsAlive = 0;

private:
    int m_Width, m_Height;
    std::vector<unsigned char> m_Buffer;
    kyglPixelFormat m_Format;
    bool m_bFormat = false;
};

// One primitive of the feedback buffer, in model coordinates of the fixture's projection.
struct kyFeedbackPrimitive {
    GLenum token; // GL_POINT_TOKEN, GL_LINE_TOKEN or GL_LINE_RESET_TOKEN, GL_POLYGON_TOKEN, GL_BITMAP_TOKEN ...
    std::vector<kyPoint> vertices;
    std::vector<float> texCoords; // s of each vertex, when recorded with texture coordinates
};

class kyOffscreenGL {
public:
    // A current context on a width x height surface; the projection maps x and y to pixels, z in +-1000.
    kyOffscreenGL(int width = 64, int height = 64);
    ~kyOffscreenGL();
    kyOffscreenGL(const kyOffscreenGL&) = delete;
    kyOffscreenGL& operator=(const kyOffscreenGL&) = delete;

    bool IsCurrent() const { return m_rc != nullptr; }
    kyOSMesaDevice& Device() { return m_Device; }
    const std::string& DriverText() const { return m_DriverText; }

    // What draw sends down the pipeline, with texture coordinates when bTexture.
    std::vector<kyFeedbackPrimitive> Feedback(const std::function<void()>& draw, bool bTexture = false);
    // Model point of a window point.
    static kyPoint ModelPoint(float x, float y, float z);

private:
    kyOSMesaDevice m_Device;
    kyglRC m_rc = nullptr;
    std::string m_DriverText;
};

// The distinct vertices of the polygons of a feedback record, in the order first met.
std::vector<kyPoint> kyPolygonVertices(const std::vector<kyFeedbackPrimitive>& prims, double tol = 1e-3);
// How many primitives of a token the record holds.
int kyCountToken(const std::vector<kyFeedbackPrimitive>& prims, GLenum token);
