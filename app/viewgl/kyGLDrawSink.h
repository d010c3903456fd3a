// The model view's drawing sink on OpenGL: lists are compiled into a block of display lists of the
// current context and drawn with the drawing library's symbols, solids and bitmap font.
#pragma once

#include "kyDrawSink.h"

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

    void NewList(DisplayListSlot slot) override;
    void EndList() override;
    void Color(const kyRGB& c) override;
    void Color(const kyRGBA& c) override;
    void Begin(kyPrimitive p) override;
    void Vertex(const kyPoint& p) override;
    void End() override;
    void PushLineWidth(double width) override;
    void PopLineAttributes() override;
    void Lighting(bool on) override;
    void CullBackFaces(bool on) override;
    void Material(bool front, const kyRGBA& c) override;
    void Quad(const kyPoint (&corners)[4], double shrink) override;
    void ShellPlate(const kyPoint (&corners)[4], double angle, double thickness, double shrink,
                    const std::array<kyRGBA, 6>& faces) override;
    void Brick(const kyPoint (&points)[8], const std::array<kyRGBA, 3>& faces, double shrink) override;
    void Support(const kyPoint& p, const std::string& restraints, const std::array<int, 6>& suppressed, double size,
                 const std::array<kyRGBA, 3>& faces, const kyRGB& line) override;
    void Spring(const kySpring& spring, const kyPoint& p, double size, double size2) override;
    void CoupledSpring(const kyCoupledSpring& spring, const kyPoint& p, double size, double size2) override;
    void MultiDofConstraint(const kyPoint& p, double size, const kyRGB& c) override;
    void Release(const kyRels& releases, const kyPoint& end1, const kyPoint& end2, const kyPoint (&axes)[3],
                 double size) override;
    void Text(int flags, const kyPoint& p, const std::string& text) override;
    void SetupState() override;
    void Clear(const kyRGBA& background) override;
    void SetTransform(const kyMatrix4& projection, const kyMatrix4& modelview,
                      const std::array<int, 4>& viewport) override;
    void AxisCube(double size) override;
    void PointSize(double size) override;
    void LineWidth(double width) override;
    void Blend(bool on) override;
    void PolygonOffsetFill(bool on) override;
    void PolygonOutline(bool on) override;
    void DepthTest(bool on) override;
    void CallList(DisplayListSlot slot) override;

private:
    unsigned m_nBase = 0;
    const kyFont2d* m_pFont = nullptr;
};
