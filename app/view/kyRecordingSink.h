// A drawing sink that keeps every call: the lists by slot with the colour each vertex was given, and the
// calls of the paint pass in order. Tests read it; nothing is drawn.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "kyDrawSink.h"

struct kyDrawOp {
    enum Kind {
        Color,
        Begin,
        Vertex,
        End,
        PushLineWidth,
        PopLineAttributes,
        Lighting,
        CullBackFaces,
        Material,
        Quad,
        ShellPlate,
        Brick,
        Support,
        Spring,
        CoupledSpring,
        MultiDofConstraint,
        Release,
        Text,
        SetupState,
        Clear,
        SetTransform,
        AxisCube,
        PointSize,
        LineWidth,
        Blend,
        PolygonOffsetFill,
        PolygonOutline,
        DepthTest,
        CallList,
    };
    Kind kind;
    std::vector<kyPoint> points;
    std::array<double, 4> color{}; // the current colour when the call was made
    double lineWidth = 0.0;        // the width pushed last inside the list, 0 when none
    std::vector<double> values;    // sizes, shrink, angle, thickness, face colours
    std::string text;              // restraints, text, release flags
    bool flag = false;             // on/off, front/back
    int slot = -1;                 // CallList
};

struct kyRecordedSegment {
    kyPoint a, b;
    std::array<double, 4> color;
    double lineWidth;
};

struct kyRecordedPoint {
    kyPoint p;
    std::array<double, 4> color;
};

class kyRecordingSink : public kyDrawSink {
public:
    // The calls of each list as last compiled, and how often each slot was compiled since the last Reset.
    std::map<int, std::vector<kyDrawOp>> m_Lists;
    std::map<int, int> m_Compiles;
    // Calls made outside any list (the paint pass), in order.
    std::vector<kyDrawOp> m_Paint;

    void Reset();
    int Compiles(DisplayListSlot s) const;
    std::set<int> CompiledSlots() const;
    const std::vector<kyDrawOp>& List(DisplayListSlot s) const;
    // The segments of the GL_LINES blocks, and the points of the GL_POINTS blocks, of a list.
    std::vector<kyRecordedSegment> Segments(DisplayListSlot s) const;
    std::vector<kyRecordedPoint> Points(DisplayListSlot s) const;
    std::vector<kyDrawOp> Calls(DisplayListSlot s, kyDrawOp::Kind kind) const;
    // The slots the paint pass called, in order.
    std::vector<int> CalledLists() const;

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
    kyDrawOp& Add(kyDrawOp::Kind kind);

    int m_nCurrent = -1; // the list being compiled, -1 outside
    std::array<double, 4> m_Color{1.0, 1.0, 1.0, 1.0};
    std::vector<double> m_LineWidths;
};
