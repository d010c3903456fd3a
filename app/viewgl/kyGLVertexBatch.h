// Geometry gathered while a display list compiles and handed to OpenGL as one vertex array per run of like
// primitives: a software renderer pays for every glBegin and every change of line width, so thousands of small
// primitives cost far more than the same vertices in one draw. A run ends at the first state change; nothing
// is reordered but the lines of a run, which are drawn width by width (the inherited width first). A line that a
// run already holds is not drawn again: neighbouring shells share their edges and the arrows at their corners,
// and a second smoothed line over the first costs as much and only darkens its fringe.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

#include "tools/kyPoint.h"

class kyGLVertexBatch {
public:
    enum class Kind { None, Points, Lines, Quads, Triangles };

    // Ends the run when it is of another kind; normals and texture coordinates go with Quads and Triangles.
    void Start(Kind kind);
    void Vertex(const kyPoint& p);
    // The width of the lines that follow, -1 for the width the list inherits.
    void LineWidth(float width) { m_fLineWidth = width; }
    void Normal(const kyPoint& n) { m_Normal = n; }
    void TexCoord(double s) { m_dTex = s; }
    // Drops the last vertex of the run (an unpaired line end, which OpenGL would ignore).
    void DropLast();
    // Draws the run into the current list and leaves the current normal and texture coordinate as the last
    // vertex had them, as drawing element by element would; after lines of a width of their own the width is
    // set to widthAfter.
    void Flush(float widthAfter = 1.0f);
    bool Empty() const { return m_Xyz.empty() && m_Lines.empty(); }

private:
    // A line by its width and ends, the lesser end first, so that either direction is the same line.
    struct LineKey {
        std::array<double, 7> v;
        bool operator==(const LineKey& o) const { return v == o.v; }
    };
    // The lines a run holds, as a table of open addressing over their keys: a run may hold hundreds of
    // thousands, and a table of nodes costs an allocation for each and as many frees when the run ends.
    struct Slot {
        std::size_t hash = 0;
        std::uint32_t key = 0; // 1 + the key's index in m_Keys; 0 for a free slot
    };
    // False when the run holds the line already.
    bool Hold(const LineKey& key);

    Kind m_Kind = Kind::None;
    // The first end of a line until its second comes.
    kyPoint m_LineStart;
    bool m_bLineStarted = false;
    std::vector<LineKey> m_Keys;
    std::vector<Slot> m_Slots;
    std::vector<double> m_Xyz, m_Normals, m_Tex;
    std::map<float, std::vector<double>> m_Lines;
    float m_fLineWidth = -1.0f;
    kyPoint m_Normal;
    double m_dTex = 0.0;
};
