// Geometry gathered while a display list compiles and handed to OpenGL as one vertex array per run of like
// primitives: a software renderer pays for every glBegin, so thousands of small primitives cost far more than
// the same vertices in one draw. Nothing is reordered; a run ends at the first state change.
#pragma once

#include <vector>

#include "tools/kyPoint.h"

class kyGLVertexBatch {
public:
    enum class Kind { None, Points, Lines, Quads, Triangles };

    // Ends the run when it is of another kind; normals and texture coordinates go with Quads and Triangles.
    void Start(Kind kind);
    void Vertex(const kyPoint& p);
    void Normal(const kyPoint& n) { m_Normal = n; }
    void TexCoord(double s) { m_dTex = s; }
    // Drops the last vertex of the run (an unpaired line end, which OpenGL would ignore).
    void DropLast();
    // Draws the run into the current list and leaves the current normal and texture coordinate as the last
    // vertex had them, as drawing element by element would.
    void Flush();
    bool Empty() const { return m_Xyz.empty(); }

private:
    Kind m_Kind = Kind::None;
    std::vector<double> m_Xyz, m_Normals, m_Tex;
    kyPoint m_Normal;
    double m_dTex = 0.0;
};
