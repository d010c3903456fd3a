// The model view's drawing sink on OpenGL: lists are compiled into a block of display lists of the
// current context and drawn with the drawing library's symbols, solids and bitmap font.
#pragma once

#include "app/view/kyDrawSink.h"
#include "app/viewgl/kyGLLabels.h"
#include "app/viewgl/kyGLSupportBatch.h"
#include "app/viewgl/kyGLVertexBatch.h"

struct kyFont2d;

class kyGLDrawSink : public kyDrawSink {
public:
    kyGLDrawSink() = default;
    ~kyGLDrawSink() override = default;
    kyGLDrawSink(const kyGLDrawSink&) = delete;
    kyGLDrawSink& operator=(const kyGLDrawSink&) = delete;

    // Reserves the block of lists in the current context; false when none could be reserved.
    bool Create();
    // Deletes the block; the context that made it must be current.
    void Destroy();
    bool IsCreated() const { return m_nBase != 0; }
    // The font of texts and of the axis labels; null draws no text.
    void SetFont(const kyFont2d* font) { m_pFont = font; }
    // Off: every element goes to OpenGL as the drawing library draws it, one primitive at a time (the reference
    // that the batched lists are measured and compared against).
    void SetBatching(bool on) { m_bBatching = on; }

    KY_DRAW_SINK_CALLS(override)

private:
    bool Batching() const { return m_bBatching && m_bCompiling; }
    // Before any call that changes state or draws through the drawing library.
    void Flush()
    {
        m_Batch.Flush(m_fWidth);
        m_Supports.Flush();
    }
    // A run of the vertex batch begins: the supports kept go first.
    void StartRun(kyGLVertexBatch::Kind kind)
    {
        m_Supports.Flush();
        m_Batch.Start(kind);
    }
    // Before a drawing-library call, which may set the materials itself.
    void Library();
    // The corners less their shrink and the normal, as the library's quad has them.
    void BatchedQuad(const kyPoint (&corners)[4], double shrink);
    void BatchedContour3(const kyPoint& a, const kyPoint& b, const kyPoint& c, double va, double vb, double vc,
                         double upper, double lower);
    void BatchedContour4(double upper, double lower, const kyPoint (&p)[4], const double (&v)[4]);
    kyPoint BatchedForce(const kyPoint& point, const kyPoint& axis, double length, bool heads);
    kyPoint BatchedMoment(const kyPoint& point, const kyPoint& axis, double length);
    // A line at the width w (-1 the list's current one).
    void BatchedLine(const kyPoint& a, const kyPoint& b, float w);

    unsigned m_nBase = 0;
    kyGLVertexBatch m_Batch;
    kyGLSupportBatch m_Supports;
    bool m_bCompiling = false;
    // The line width in the list being compiled, -1 while it is the one the list inherits; the widths pushed.
    float m_fWidth = -1.0f;
    std::vector<float> m_PushedWidths;
    // Vertices since Begin, to drop an unpaired line end.
    int m_nBegun = 0;
    kyPrimitive m_Begun = kyPrimitive::Points;
    // The labels of the lists, and the state of the list being compiled that they depend on.
    kyGLLabels m_Labels;
    int m_nSlot = -1;
    kyGLLabels::State m_ListState;
    int m_nListLighting = -1;
    bool m_bListTexture = false;
    // The materials set last in the list being compiled (front, back), when known.
    kyRGBA m_Materials[2] = {};
    bool m_bMaterialKnown[2] = {false, false};
    // The contour ramps of 8 and 16 bands, each in colour and in grey.
    unsigned m_nContourTextures[4] = {};
    const kyFont2d* m_pFont = nullptr;
    bool m_bBatching = true;
    // A frame while the camera moves: the labels are not drawn.
    bool m_bQuick = false;
    // The stencil bits that the fragments drawn now set: the kinds of highlight they cover.
    unsigned m_nCovering = 0;
    // The picture kept by SaveFrame: colours, depths and cover marks, bottom row first.
    int m_nFrameWidth = 0, m_nFrameHeight = 0;
    std::vector<unsigned char> m_FrameColors;
    std::vector<float> m_FrameDepths;
    std::vector<unsigned char> m_FrameStencil;
};
