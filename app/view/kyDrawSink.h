// What the model view draws into: its display lists are compiled through this interface and its paint
// pass replays them through it. The program's form draws with OpenGL through the drawing library; the
// recording form keeps every call so that tests read what a list holds. No OpenGL header is seen here.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "app/view/kvsDisplayLayer.h"
#include "app/view/kyMemberSolidShape.h"
#include "tools/kyPoint.h"
#include "tools/kyPropertyRecords.h"

using kyRGB = std::array<double, 3>;
using kyRGBA = std::array<float, 4>;
// Column-major 4 x 4 matrix, as OpenGL keeps it.
using kyMatrix4 = std::array<double, 16>;

enum class kyPrimitive { Points, Lines };

// Every call of a sink, listed once: the interface declares them pure (tail "= 0") and each sink declares
// them as its overrides (tail "override").
#define KY_DRAW_SINK_CALLS(tail)                                                                                       \
    /* Compiling one list: everything between these two goes into the list of the slot, which loses its old            \
       contents. A list begun and ended with nothing between is empty. */                                              \
    virtual void NewList(DisplayListSlot slot) tail;                                                                   \
    virtual void EndList() tail;                                                                                       \
                                                                                                                       \
    /* Immediate geometry. */                                                                                          \
    virtual void Color(const kyRGB& c) tail;                                                                           \
    virtual void Color(const kyRGBA& c) tail;                                                                          \
    virtual void Begin(kyPrimitive p) tail;                                                                            \
    virtual void Vertex(const kyPoint& p) tail;                                                                        \
    virtual void End() tail;                                                                                           \
    /* A filled planar polygon of any shape (concave too) in the current colour. */                                    \
    virtual void Polygon(const std::vector<kyPoint>& points) tail;                                                     \
    /* Saves the line attributes and sets the width in pixels; PopLineAttributes restores them. */                     \
    virtual void PushLineWidth(double width) tail;                                                                     \
    virtual void PopLineAttributes() tail;                                                                             \
    virtual void Lighting(bool on) tail;                                                                               \
    virtual void CullBackFaces(bool on) tail;                                                                          \
    /* The lit colour of front or back faces. */                                                                       \
    virtual void Material(bool front, const kyRGBA& c) tail;                                                           \
                                                                                                                       \
    /* Symbols and solids of the drawing library. */                                                                   \
    /* A quadrilateral with its normal; each corner pulled toward the centroid to shrink times its distance. */        \
    virtual void Quad(const kyPoint(&corners)[4], double shrink) tail;                                                 \
    /* A shell plate of the thickness (model length) about its mid-surface, as a box of six lit faces. */              \
    virtual void ShellPlate(const kyPoint(&corners)[4], double angle, double thickness, double shrink,                 \
                            const std::array<kyRGBA, 6>& faces) tail;                                                  \
    /* Eight points in the drawing library's order, six lit faces shrunk toward the centre. */                         \
    virtual void Brick(const kyPoint(&points)[8], const std::array<kyRGBA, 3>& faces, double shrink) tail;             \
    virtual void Support(const kyPoint& p, const std::string& restraints, const std::array<int, 6>& suppressed,        \
                         double size, const std::array<kyRGBA, 3>& faces, const kyRGB& line) tail;                     \
    virtual void Spring(const kySpring& spring, const kyPoint& p, double size, double size2) tail;                     \
    virtual void CoupledSpring(const kyCoupledSpring& spring, const kyPoint& p, double size, double size2) tail;       \
    virtual void MultiDofConstraint(const kyPoint& p, double size, const kyRGB& c) tail;                               \
    virtual void Release(const kyRels& releases, const kyPoint& end1, const kyPoint& end2, const kyPoint(&axes)[3],    \
                         double size) tail;                                                                            \
    /* A member's section solid from a to b along its local axes, over the central fraction of the segment. */         \
    virtual void MemberSolid(const kyPoint& a, const kyPoint& b, const kyPoint(&axes)[3],                              \
                             const kyMemberSolidShape& section, double fraction, const std::array<kyRGBA, 6>& faces)   \
        tail;                                                                                                          \
    /* Text in the view's bitmap font at the raster position of p (placement flags of the drawing library). */         \
    virtual void Text(int flags, const kyPoint& p, const std::string& text) tail;                                      \
    /* Loads. An arrow of the length along the axis ending at the point; returns its tail. */                          \
    virtual kyPoint Force(const kyPoint& point, const kyPoint& axis, double length, bool heads) tail;                  \
    /* A curved arrow about the axis at the point; returns a point of the symbol for its label. */                     \
    virtual kyPoint Moment(const kyPoint& point, const kyPoint& axis, double length) tail;                             \
    /* count + 1 arrows from start to end, their lengths from length1 to length2, the tails joined; returns the        \
       tails at start and end. */                                                                                      \
    virtual std::array<kyPoint, 2> LineForce(const kyPoint& start, const kyPoint& end, const kyPoint& axis,            \
                                             double length1, double length2, int count, bool heads) tail;              \
    virtual std::array<kyPoint, 2> LineMoment(const kyPoint& start, const kyPoint& end, const kyPoint& axis,           \
                                              double length1, double length2, int count) tail;                         \
    /* An arrow at each corner; returns the four tails. */                                                             \
    virtual std::array<kyPoint, 4> AreaForce(const kyPoint(&corners)[4], const kyPoint& axis, double length,           \
                                             bool heads) tail;                                                         \
    /* Three axis lines in red, green and blue from the origin; returns their tips. */                                 \
    virtual std::array<kyPoint, 3> LocalAxes(const kyPoint& origin, const kyPoint(&axes)[3], double length) tail;      \
                                                                                                                       \
    /* Contours. The band ramp (8 or 16 bands, grey or colour) loaded as the view's 1-D texture. */                    \
    virtual void ContourTexture(int bands, bool grey) tail;                                                            \
    virtual void Texture1D(bool on) tail;                                                                              \
    /* Coloured through the texture coordinate (v - lower) / (upper - lower) of each corner value v. */                \
    virtual void Contour4(double upper, double lower, const kyPoint(&points)[4], const double(&values)[4]) tail;       \
    /* The six faces of a brick, its corners in element order. */                                                      \
    virtual void Contour8(double upper, double lower, const kyPoint(&points)[8], const double(&values)[8]) tail;       \
                                                                                                                       \
    /* The paint pass. */                                                                                              \
    /* The fixed state of every paint (smoothing, blending, depth function, two-sided lighting). */                    \
    virtual void SetupState() tail;                                                                                    \
    /* A frame drawn while the camera moves: lines and points unsmoothed and the lists' texts left out, until          \
       turned off. */                                                                                                  \
    virtual void QuickFrame(bool on) tail;                                                                             \
    virtual void Clear(const kyRGBA& background) tail;                                                                 \
    virtual void SetTransform(const kyMatrix4& projection, const kyMatrix4& modelview,                                 \
                              const std::array<int, 4>& viewport) tail;                                                \
    /* The global axes triad of the size (in model units of the current transform) at the modelview origin. */         \
    virtual void AxisCube(double size) tail;                                                                           \
    virtual void PointSize(double size) tail;                                                                          \
    virtual void LineWidth(double width) tail;                                                                         \
    virtual void Blend(bool on) tail;                                                                                  \
    virtual void PolygonOffsetFill(bool on) tail;                                                                      \
    /* Both faces as lines instead of filled. */                                                                       \
    virtual void PolygonOutline(bool on) tail;                                                                         \
    virtual void DepthTest(bool on) tail;                                                                              \
    virtual void CallList(DisplayListSlot slot) tail;                                                                  \
    /* The highlight of the selection is drawn over the picture: what is drawn from here on covers the highlight of    \
       the kind (0 to 7), and of the kinds named before since Clear, as it was drawn over the kind's own list; -1      \
       ends the marking. */                                                                                            \
    virtual void CoverHighlight(int kind) tail;                                                                        \
    /* What is drawn from here on shows only where nothing covers the kind's highlight, and is the highlight; -1       \
       ends it. */                                                                                                     \
    virtual void DrawUncovered(int kind) tail;                                                                         \
    /* What is drawn while on shows only over the highlight drawn since the picture was cleared or put back. */        \
    virtual void OverHighlight(bool on) tail;                                                                          \
    virtual void DepthWrite(bool on) tail;                                                                             \
    /* Keeps the picture of the window drawn so far (colours, depths, overlay marks), so that it can be put back       \
       without drawing its lists again; false when none of that size is kept. */                                       \
    virtual void SaveFrame(int width, int height) tail;                                                                \
    virtual bool RestoreFrame(int width, int height) tail;

class kyDrawSink {
public:
    virtual ~kyDrawSink() = default;

    KY_DRAW_SINK_CALLS(= 0)
};
