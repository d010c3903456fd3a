// The model view's drawing sink on OpenGL: lists are compiled into a block of display lists of the
// current context and drawn with the drawing library's symbols, solids and bitmap font.
#pragma once

#include "app/view/kyDrawSink.h"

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

    KY_DRAW_SINK_CALLS(override)

private:
    unsigned m_nBase = 0;
    // The contour ramps of 8 and 16 bands, each in colour and in grey.
    unsigned m_nContourTextures[4] = {};
    const kyFont2d* m_pFont = nullptr;
};
