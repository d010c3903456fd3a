// A drawing sink that keeps every call: the lists by slot with the colour each vertex was given, and the
// calls of the paint pass in order. Tests read it; nothing is drawn.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "app/view/kyDrawSink.h"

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
        MemberSolid,
        Text,
        ContourTexture,
        Texture1D,
        Contour,
        SetupState,
        QuickFrame,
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
        Polygon,
        Force,
        Moment,
        LineForce,
        LineMoment,
        AreaForce,
        LocalAxes,
        CoverHighlight,
        DrawUncovered,
        OverHighlight,
        DepthWrite,
        SaveFrame,
        RestoreFrame,
    };
    Kind kind;
    std::vector<kyPoint> points;
    std::array<double, 4> color{}; // the current colour when the call was made
    double lineWidth = 0.0;        // the width pushed last inside the list, 0 when none
    std::vector<double> values;    // sizes, shrink, angle, thickness, face colours, load lengths; MemberSolid: 4 dims,
                                   // fraction, faces; contours: upper, lower, corner values
    std::string text;              // restraints, text, release flags
    bool flag = false;             // on/off, front/back
    int slot = -1;                 // CallList; the kyMemberShape of MemberSolid
    // What a load symbol or the local axes returned: tails, the label point or the tips.
    std::vector<kyPoint> returned;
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

    KY_DRAW_SINK_CALLS(override)

private:
    kyDrawOp& Add(kyDrawOp::Kind kind);

    int m_nCurrent = -1; // the list being compiled, -1 outside
    // The size of the frame kept, 0 x 0 when none.
    int m_nSavedWidth = 0, m_nSavedHeight = 0;
    std::array<double, 4> m_Color{1.0, 1.0, 1.0, 1.0};
    std::vector<double> m_LineWidths;
};
