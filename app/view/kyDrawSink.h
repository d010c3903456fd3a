// What the model view draws into: its display lists are compiled through this interface and its paint
// pass replays them through it. The program's form draws with OpenGL through the drawing library; the
// recording form keeps every call so that tests read what a list holds. No OpenGL header is seen here.
#pragma once

#include <array>
#include <string>

#include "kvsDisplayLayer.h"
#include "kyPoint.h"
#include "kyPropertyRecords.h"

using kyRGB = std::array<double, 3>;
using kyRGBA = std::array<float, 4>;
// Column-major 4 x 4 matrix, as OpenGL keeps it.
using kyMatrix4 = std::array<double, 16>;

enum class kyPrimitive { Points, Lines };

class kyDrawSink {
public:
    virtual ~kyDrawSink() = default;

    // Compiling one list: everything between these two goes into the list of the slot, which loses its
    // old contents. A list begun and ended with nothing between is empty.
    virtual void NewList(DisplayListSlot slot) = 0;
    virtual void EndList() = 0;

    // Immediate geometry.
    virtual void Color(const kyRGB& c) = 0;
    virtual void Color(const kyRGBA& c) = 0;
    virtual void Begin(kyPrimitive p) = 0;
    virtual void Vertex(const kyPoint& p) = 0;
    virtual void End() = 0;
    // Saves the line attributes and sets the width in pixels; PopLineAttributes restores them.
    virtual void PushLineWidth(double width) = 0;
    virtual void PopLineAttributes() = 0;
    virtual void Lighting(bool on) = 0;
    virtual void CullBackFaces(bool on) = 0;
    // The lit colour of front or back faces.
    virtual void Material(bool front, const kyRGBA& c) = 0;

    // Symbols and solids of the drawing library.
    // A quadrilateral with its normal; each corner pulled toward the centroid to shrink times its distance.
    virtual void Quad(const kyPoint (&corners)[4], double shrink) = 0;
    // A shell plate of the thickness (model length) about its mid-surface, as a box of six lit faces.
    virtual void ShellPlate(const kyPoint (&corners)[4], double angle, double thickness, double shrink,
                            const std::array<kyRGBA, 6>& faces) = 0;
    // Eight points in the drawing library's order, six lit faces shrunk toward the centre.
    virtual void Brick(const kyPoint (&points)[8], const std::array<kyRGBA, 3>& faces, double shrink) = 0;
    virtual void Support(const kyPoint& p, const std::string& restraints, const std::array<int, 6>& suppressed,
                         double size, const std::array<kyRGBA, 3>& faces, const kyRGB& line) = 0;
    virtual void Spring(const kySpring& spring, const kyPoint& p, double size, double size2) = 0;
    virtual void CoupledSpring(const kyCoupledSpring& spring, const kyPoint& p, double size, double size2) = 0;
    virtual void MultiDofConstraint(const kyPoint& p, double size, const kyRGB& c) = 0;
    virtual void Release(const kyRels& releases, const kyPoint& end1, const kyPoint& end2, const kyPoint (&axes)[3],
                         double size) = 0;
    // Text in the view's bitmap font at the raster position of p (placement flags of the drawing library).
    virtual void Text(int flags, const kyPoint& p, const std::string& text) = 0;

    // The paint pass.
    // The fixed state of every paint (smoothing, blending, depth function, two-sided lighting).
    virtual void SetupState() = 0;
    virtual void Clear(const kyRGBA& background) = 0;
    virtual void SetTransform(const kyMatrix4& projection, const kyMatrix4& modelview,
                              const std::array<int, 4>& viewport) = 0;
    // The global axes triad of the size (in model units of the current transform) at the modelview origin.
    virtual void AxisCube(double size) = 0;
    virtual void PointSize(double size) = 0;
    virtual void LineWidth(double width) = 0;
    virtual void Blend(bool on) = 0;
    virtual void PolygonOffsetFill(bool on) = 0;
    virtual void PolygonOutline(bool on) = 0; // both faces as lines instead of filled
    virtual void DepthTest(bool on) = 0;
    virtual void CallList(DisplayListSlot slot) = 0;
};
