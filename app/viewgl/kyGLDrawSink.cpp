/*
 * Turns drawing calls into fixed-function OpenGL, either collected in a vertex batch while a
 * display list is being recorded or sent straight to GL and the kygl routines. The two routes
 * share one GL state, so calls that change it go through Library() or Flush() first, and pending
 * vertices are emitted under the state they were given in. Create comes before any list; NewList
 * and EndList enclose the recording, and CallList replays it and then draws the labels kept for
 * that slot. Highlighting works through stencil bits that Clear, CoverHighlight, DrawUncovered and
 * OverHighlight share, and SaveFrame and RestoreFrame copy the finished picture with its depths
 * and stencil.
 */
#include "app/viewgl/kyGLDrawSink.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <vector>

#include <algorithm>
#include <iterator>

#include "shared/gl/kyglContour.h"
#include "shared/gl/kyglFont.h"
#include "shared/gl/kyglGeometry.h"
#include "shared/gl/kyglSolids.h"
#include "shared/gl/kyglSymbols.h"

namespace {

void enable(GLenum cap, bool on)
{
    if (on)
        glEnable(cap);
    else
        glDisable(cap);
}

// N is deduced from both arguments, so a colour table of the wrong length does not compile.
template <std::size_t N> void to_table(kyglColor (&out)[N], const std::array<kyRGBA, N>& in)
{
    for (std::size_t i = 0; i < N; ++i)
        for (int k = 0; k < 4; ++k)
            out[i][k] = in[i][k];
}

} // namespace

// May be called again: names that already exist are kept. When GL gives no list names the textures
// are not made either, and the result is false. Needs a current GL context.
bool kyGLDrawSink::Create()
{
    if (m_nBase == 0)
        m_nBase = glGenLists(kDisplayListCount);
    // The four ramps (8 or 16 bands, colour or grey) are loaded once here: Mesa cannot keep a texture
    // image inside a display list, so the lists only bind the one they want.
    if (m_nBase != 0 && m_nContourTextures[0] == 0) {
        glGenTextures(4, m_nContourTextures);
        // The order has to match the index worked out in ContourTexture: 8 colour, 8 grey, 16
        // colour, 16 grey. For i = 3, 3 / 2 = 1 picks 16 bands and 3 % 2 = 1 picks grey.
        for (int i = 0; i < 4; ++i)
            create_texture1d(i / 2 ? 16 : 8, &m_nContourTextures[i], i % 2 != 0);
        glBindTexture(GL_TEXTURE_1D, 0);
    }
    return m_nBase != 0;
}

// The context that owns the lists and textures must be current. All names go back to zero, so
// Destroy can be repeated and Create can start afresh.
void kyGLDrawSink::Destroy()
{
    // With the sizes at zero RestoreFrame refuses, so the emptied buffers are not read.
    m_nFrameWidth = m_nFrameHeight = 0;
    m_FrameColors.clear();
    m_FrameDepths.clear();
    m_FrameStencil.clear();
    m_Labels.Release();
    m_Labels.ClearAll();
    if (m_nBase != 0)
        glDeleteLists(m_nBase, kDisplayListCount);
    m_nBase = 0;
    if (m_nContourTextures[0] != 0)
        glDeleteTextures(4, m_nContourTextures);
    std::fill(std::begin(m_nContourTextures), std::end(m_nContourTextures), 0u);
}

// Comes before GL calls made outside the batch. The remembered materials are dropped because the
// code that follows may set others, and Material would then wrongly skip a colour as already set.
void kyGLDrawSink::Library()
{
    Flush();
    m_bMaterialKnown[0] = m_bMaterialKnown[1] = false;
}

void kyGLDrawSink::NewList(DisplayListSlot slot)
{
    // Must precede glNewList, otherwise a run still pending from before would be compiled into the
    // new list.
    Library();
    glNewList(m_nBase + static_cast<unsigned>(slot), GL_COMPILE);
    m_bCompiling = true;
    // -1 stands for a width not known: the list has set none yet, and GL will use the one in force
    // when the list is called.
    m_fWidth = -1.0f;
    m_PushedWidths.clear();
    m_nSlot = static_cast<int>(slot);
    m_Labels.Clear(m_nSlot);
    m_ListState = kyGLLabels::State();
    m_nListLighting = -1;
    m_bListTexture = false;
}

// The last run is flushed while the list is still open, so that it lands inside. The materials are
// forgotten because GL_COMPILE only records them: the state outside the list has not changed.
void kyGLDrawSink::EndList()
{
    Flush();
    glEndList();
    m_bCompiling = false;
    m_bMaterialKnown[0] = m_bMaterialKnown[1] = false;
}

// The pending run is flushed before the change, so its vertices keep the old colour. The copy in
// m_ListState is for labels, which are drawn after the list and can no longer ask GL what the
// colour was at their place.
void kyGLDrawSink::Color(const kyRGB& c)
{
    Library();
    m_ListState.colorKnown = true;
    m_ListState.color = {static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]), 1.0f};
    glColor3dv(c.data());
}

void kyGLDrawSink::Color(const kyRGBA& c)
{
    Library();
    m_ListState.colorKnown = true;
    m_ListState.color = c;
    glColor4fv(c.data());
}

// Anything but Points is drawn as separate lines. The count restarts here because End judges each
// block by itself.
void kyGLDrawSink::Begin(kyPrimitive p)
{
    m_Begun = p;
    m_nBegun = 0;
    if (Batching()) {
        StartRun(p == kyPrimitive::Points ? kyGLVertexBatch::Kind::Points : kyGLVertexBatch::Kind::Lines);
        m_Batch.LineWidth(m_fWidth);
    } else
        glBegin(p == kyPrimitive::Points ? GL_POINTS : GL_LINES);
}

void kyGLDrawSink::Vertex(const kyPoint& p)
{
    ++m_nBegun;
    if (Batching())
        m_Batch.Vertex(p);
    else
        glVertex3d(p.x, p.y, p.z);
}

// A Lines block of three vertices leaves 3 % 2 = 1, so its third vertex is taken out of the batch;
// outside the batch glEnd ignores such a vertex by itself.
void kyGLDrawSink::End()
{
    if (!Batching()) {
        glEnd();
        return;
    }
    // Joined to the next block, an unpaired end would pair with its first vertex.
    if (m_Begun == kyPrimitive::Lines && m_nBegun % 2 != 0)
        m_Batch.DropLast();
}

// Goes through the GLU tessellator because GL_POLYGON is only defined for convex outlines. Fewer
// than three points draw nothing, though the pending run has been ended by then.
void kyGLDrawSink::Polygon(const std::vector<kyPoint>& points)
{
    Library();
    if (points.size() < 3)
        return;
    GLUtesselator* tess = gluNewTess();
    if (!tess)
        return;
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<_GLUfuncptr>(&glBegin));
    gluTessCallback(tess, GLU_TESS_VERTEX, reinterpret_cast<_GLUfuncptr>(&glVertex3dv));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<_GLUfuncptr>(&glEnd));
    // The tessellator keeps pointers to the coordinates until the polygon ends.
    std::vector<GLdouble> xyz;
    // The array is filled completely before the first address is handed over; a vector that grew
    // in between would move the coordinates away from under the tessellator.
    xyz.reserve(points.size() * 3);
    for (const kyPoint& p : points) {
        xyz.push_back(p.x);
        xyz.push_back(p.y);
        xyz.push_back(p.z);
    }
    gluTessBeginPolygon(tess, nullptr);
    gluTessBeginContour(tess);
    // The same triple serves as position and as the data passed back to glVertex3dv; point 2, for
    // example, starts at xyz[6].
    for (std::size_t i = 0; i < points.size(); ++i)
        gluTessVertex(tess, &xyz[3 * i], &xyz[3 * i]);
    gluTessEndContour(tess);
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
}

// m_PushedWidths runs parallel to GL's attribute stack, so each call needs its PopLineAttributes.
// GL_LINE_BIT also covers the stipple, which therefore comes back with the width.
void kyGLDrawSink::PushLineWidth(double width)
{
    Library();
    m_PushedWidths.push_back(m_fWidth);
    m_fWidth = static_cast<float>(width);
    glPushAttrib(GL_LINE_BIT);
    glLineWidth(static_cast<GLfloat>(width));
}

void kyGLDrawSink::PopLineAttributes()
{
    Library();
    // With no width remembered the result is -1, unknown, since what glPopAttrib brings back was
    // set outside this record.
    m_fWidth = m_PushedWidths.empty() ? -1.0f : m_PushedWidths.back();
    if (!m_PushedWidths.empty())
        m_PushedWidths.pop_back();
    glPopAttrib();
}

void kyGLDrawSink::Lighting(bool on)
{
    Library();
    m_nListLighting = on ? 1 : 0;
    enable(GL_LIGHTING, on);
}

void kyGLDrawSink::CullBackFaces(bool on)
{
    Library();
    enable(GL_CULL_FACE, on);
}

void kyGLDrawSink::Material(bool front, const kyRGBA& c)
{
    // The shells set the same two materials before each plate: only a change ends a run.
    const int k = front ? 0 : 1;
    if (Batching() && m_bMaterialKnown[k] && m_Materials[k] == c)
        return;
    // Flush and not Library: Library would forget the other side too, so setting front and back in
    // turn would end the run at each plate even with unchanged colours.
    Flush();
    glMaterialfv(front ? GL_FRONT : GL_BACK, GL_AMBIENT_AND_DIFFUSE, c.data());
    m_Materials[k] = c;
    m_bMaterialKnown[k] = true;
}

// Works on a copy, so the caller's corners stay as they are. The plate gets a single normal from
// its first three corners, even when the fourth lies out of their plane.
void kyGLDrawSink::BatchedQuad(const kyPoint (&corners)[4], double shrink)
{
    kyPoint p[4] = {corners[0], corners[1], corners[2], corners[3]};
    kyglShrink(p, 4, shrink);
    kyPoint n;
    normal(n, p[0], p[1], p[2]);
    StartRun(kyGLVertexBatch::Kind::Quads);
    m_Batch.Normal(n);
    for (const kyPoint& q : p)
        m_Batch.Vertex(q);
}

void kyGLDrawSink::Quad(const kyPoint (&c)[4], double shrink)
{
    if (Batching())
        return BatchedQuad(c, shrink);
    kyglQuad(c[0], c[1], c[2], c[3], shrink);
}

void kyGLDrawSink::ShellPlate(const kyPoint (&c)[4], double angle, double thickness, double shrink,
                              const std::array<kyRGBA, 6>& faces)
{
    Library();
    kyPoint pts[8];
    Shell4Pts(pts, c[0], c[1], c[2], c[3], angle, thickness, shrink);
    kyglColor table[6];
    to_table(table, faces);
    kyglBox(pts, table, false, 1.0);
}

void kyGLDrawSink::Brick(const kyPoint (&points)[8], const std::array<kyRGBA, 3>& faces, double shrink)
{
    Library();
    kyPoint pts[8];
    std::copy(points, points + 8, pts);
    kyglColor table[3];
    to_table(table, faces);
    kyglBrick(pts, table, shrink);
}

// Supports are collected in m_Supports, apart from the vertex batch, so the batch is flushed first
// to keep the drawing order. When Add refuses, the support is drawn by the library instead.
void kyGLDrawSink::Support(const kyPoint& p, const std::string& restraints, const std::array<int, 6>& suppressed,
                           double size, const std::array<kyRGBA, 3>& faces, const kyRGB& line)
{
    if (Batching()) {
        m_Batch.Flush(m_fWidth);
        if (m_Supports.Add(p, restraints, suppressed.data(), size, faces)) {
            // A collected support counts as having switched the lighting on and changed the
            // materials: later labels in the list are drawn as bitmaps, and the next Material call
            // is sent again.
            m_nListLighting = 1;
            m_bMaterialKnown[0] = m_bMaterialKnown[1] = false;
            return;
        }
    }
    Library();
    // The support solids colour their back faces from entries 3 and 4 as well; they take the front colours.
    kyglColor table[5];
    kyglColor front[3];
    to_table(front, faces);
    // The index i % 3 runs 0, 1, 2, 0, 1, which fills entries 3 and 4 from the first two colours.
    for (int i = 0; i < 5; ++i)
        std::copy(front[i % 3], front[i % 3] + 4, table[i]);
    kyglSupt(p, restraints, suppressed.data(), size, table, line[0], line[1], line[2]);
}

void kyGLDrawSink::Spring(const kySpring& spring, const kyPoint& p, double size, double size2)
{
    Library();
    kyglSpring(spring, p, size, size2);
}

void kyGLDrawSink::CoupledSpring(const kyCoupledSpring& spring, const kyPoint& p, double size, double size2)
{
    Library();
    kyglCoupledSpring(spring, p, size, size2);
}

void kyGLDrawSink::MultiDofConstraint(const kyPoint& p, double size, const kyRGB& c)
{
    Library();
    kyglMultiDofConstraint(p, size, c[0], c[1], c[2]);
}

void kyGLDrawSink::Release(const kyRels& releases, const kyPoint& end1, const kyPoint& end2, const kyPoint (&axes)[3],
                           double size)
{
    Library();
    kyglRelease(releases, end1, end2, axes, size);
}

// How many dims count depends on the shape: one for Round, two for Rect and WideF, three for WideT
// and Channel, four for the angles. Only Rect and Round take note of hollow, and None draws
// nothing.
void kyGLDrawSink::MemberSolid(const kyPoint& a, const kyPoint& b, const kyPoint (&axes)[3],
                               const kyMemberSolidShape& section, double fraction, const std::array<kyRGBA, 6>& faces)
{
    Library();
    kyglColor table[6];
    to_table(table, faces);
    const auto& d = section.dims;
    switch (section.shape) {
    case kyMemberShape::Rect:
        kyglRectBeam(a, b, axes, d[0], d[1], fraction, table, section.hollow);
        break;
    case kyMemberShape::WideF:
        kyglWideFBeam(a, b, axes, d[0], d[1], fraction, table);
        break;
    case kyMemberShape::Round:
        kyglRoundBeam(a, b, d[0], fraction, table, section.hollow);
        break;
    case kyMemberShape::WideT:
        kyglWideTBeam(a, b, axes, d[0], d[1], d[2], fraction, table);
        break;
    case kyMemberShape::Channel:
        kyglChannelBeam(a, b, axes, d[0], d[1], d[2], fraction, table);
        break;
    case kyMemberShape::Angle:
        kyglLBeam(a, b, axes, d[0], d[1], d[2], d[3], fraction, table);
        break;
    case kyMemberShape::DoubleAngle:
        kygl2LBeam(a, b, axes, d[0], d[1], d[2], d[3], fraction, table);
        break;
    case kyMemberShape::None:
        break;
    }
}

void kyGLDrawSink::Text(int flags, const kyPoint& p, const std::string& text)
{
    // A label kept for the glyph texture is drawn after its list, so the run it interrupts goes on: ended
    // here, a list of loads with their values became one small draw per load.
    // A lit or textured label takes its colour from the lighting or the texture: the bitmaps draw those.
    if (Batching() && m_nListLighting != 1 && !m_bListTexture &&
        m_Labels.Add(m_nSlot, m_pFont, flags, p, text, m_ListState))
        return;
    // Reached when the label could not be kept. Without a font nothing is printed, but the run is
    // still ended.
    Library();
    if (m_pFont)
        Font2dPrintf(m_pFont, flags, p, text.c_str());
}

// The width is an argument of its own so that arrow heads can vary it from piece to piece without
// touching m_fWidth, which follows the list's current width.
void kyGLDrawSink::BatchedLine(const kyPoint& a, const kyPoint& b, float w)
{
    StartRun(kyGLVertexBatch::Kind::Lines);
    m_Batch.LineWidth(w);
    m_Batch.Vertex(a);
    m_Batch.Vertex(b);
}

kyPoint kyGLDrawSink::BatchedForce(const kyPoint& point, const kyPoint& axis, double length, bool heads)
{
    const kyPoint tail = point - length * axis;
    BatchedLine(point, tail, m_fWidth);
    if (!heads)
        return tail;
    // The head: four pieces toward the tail, one to four pixels wide; the library leaves the width at one.
    kyPoint prev = point;
    for (int k = 1; k <= 4; ++k) {
        const kyPoint q = point + 0.05 * k * (tail - point);
        BatchedLine(prev, q, static_cast<float>(k));
        prev = q;
    }
    // As a result, the second arrow of a LineForce and the line through its tails are one pixel
    // wide even if the first shaft was wider.
    m_fWidth = 1.0f;
    return tail;
}

// Of the 16 points, 0 to 11 form the open curve of 11 lines, 11 to 14 the head, narrowing from 4
// to 2 pixels, and 15 is returned as the place for the label.
kyPoint kyGLDrawSink::BatchedMoment(const kyPoint& point, const kyPoint& axis, double length)
{
    kyPoint q[16];
    kyglMomentPts(q, point, axis, length);
    for (int i = 0; i < 11; ++i)
        BatchedLine(q[i], q[i + 1], m_fWidth);
    BatchedLine(q[11], q[12], 4.0f);
    BatchedLine(q[12], q[13], 3.0f);
    BatchedLine(q[13], q[14], 2.0f);
    m_fWidth = 1.0f;
    return q[15];
}

kyPoint kyGLDrawSink::Force(const kyPoint& point, const kyPoint& axis, double length, bool heads)
{
    if (Batching())
        return BatchedForce(point, axis, length, heads);
    Library();
    kyPoint tail;
    kyglForce(tail, point, axis, length, heads);
    return tail;
}

kyPoint kyGLDrawSink::Moment(const kyPoint& point, const kyPoint& axis, double length)
{
    if (Batching())
        return BatchedMoment(point, axis, length);
    Library();
    kyPoint label;
    kyglMoment(label, point, axis, length);
    return label;
}

std::array<kyPoint, 2> kyGLDrawSink::LineForce(const kyPoint& start, const kyPoint& end, const kyPoint& axis,
                                               double length1, double length2, int count, bool heads)
{
    std::array<kyPoint, 2> tails;
    if (Batching()) {
        // There are count + 1 arrows, both ends included. With count 4 and lengths 2 and 6 they
        // are 2, 3, 4, 5 and 6 long. The test on count also keeps a count of zero from dividing;
        // the line through the tails is drawn even then.
        for (int i = 0; count >= 1 && i <= count; ++i)
            BatchedForce(start + (end - start) * (double(i) / count), axis, length1 + i * (length2 - length1) / count,
                         heads);
        tails = {start - length1 * axis, end - length2 * axis};
        BatchedLine(tails[0], tails[1], m_fWidth);
        return tails;
    }
    Library();
    kyglLnForce(tails[0], tails[1], start, end, axis, length1, length2, count, heads);
    return tails;
}

std::array<kyPoint, 2> kyGLDrawSink::LineMoment(const kyPoint& start, const kyPoint& end, const kyPoint& axis,
                                                double length1, double length2, int count)
{
    if (Batching()) {
        for (int i = 0; count >= 1 && i <= count; ++i)
            BatchedMoment(start + (end - start) * (double(i) / count), axis, length1 + i * (length2 - length1) / count);
        // The label points returned by BatchedMoment are not used here; the ends come from the two
        // lengths, as in LineForce.
        const std::array<kyPoint, 2> tails = {start - length1 * axis, end - length2 * axis};
        BatchedLine(tails[0], tails[1], m_fWidth);
        return tails;
    }
    Library();
    std::array<kyPoint, 2> tails;
    kyglLnMoment(tails[0], tails[1], start, end, axis, length1, length2, count);
    return tails;
}

std::array<kyPoint, 4> kyGLDrawSink::AreaForce(const kyPoint (&corners)[4], const kyPoint& axis, double length,
                                               bool heads)
{
    if (Batching()) {
        std::array<kyPoint, 4> tails;
        // All four arrows have the same length, so the tails are the corners shifted by one vector
        // and the loop through them repeats the outline of the area.
        for (int i = 0; i < 4; ++i)
            tails[i] = BatchedForce(corners[i], axis, length, heads);
        // The loop through the tails as four lines.
        for (int i = 0; i < 4; ++i)
            BatchedLine(tails[i], tails[(i + 1) % 4], m_fWidth);
        return tails;
    }
    Library();
    kyPoint tails[4];
    kyglAreaForce(tails, corners[0], corners[1], corners[2], corners[3], axis, length, heads);
    return {tails[0], tails[1], tails[2], tails[3]};
}

std::array<kyPoint, 3> kyGLDrawSink::LocalAxes(const kyPoint& origin, const kyPoint (&axes)[3], double length)
{
    Library();
    kyPoint tips[3];
    kyglLocalAxes(tips, origin, axes, length);
    return {tips[0], tips[1], tips[2]};
}

void kyGLDrawSink::ContourTexture(int bands, bool grey)
{
    Library();
    m_bListTexture = true;
    // Any band count other than 8 takes a 16-band ramp; 16 and grey give 2 + 1 = entry 3. The list
    // records only the texture's name, so the textures have to live as long as the lists.
    glBindTexture(GL_TEXTURE_1D, m_nContourTextures[(bands == 8 ? 0 : 2) + (grey ? 1 : 0)]);
    glEnable(GL_TEXTURE_1D);
}

void kyGLDrawSink::Texture1D(bool on)
{
    Library();
    m_bListTexture = on;
    enable(GL_TEXTURE_1D, on);
}

// The texture coordinate, not a colour, is interpolated over the triangle, which keeps the band
// edges sharp. Each coordinate is set before its vertex because a vertex takes the values current
// at that moment.
void kyGLDrawSink::BatchedContour3(const kyPoint& a, const kyPoint& b, const kyPoint& c, double va, double vb,
                                   double vc, double upper, double lower)
{
    kyPoint n;
    normal(n, a, b, c);
    StartRun(kyGLVertexBatch::Kind::Triangles);
    m_Batch.Normal(n);
    m_Batch.TexCoord(kyglContourCoord(va, upper, lower));
    m_Batch.Vertex(a);
    m_Batch.TexCoord(kyglContourCoord(vb, upper, lower));
    m_Batch.Vertex(b);
    m_Batch.TexCoord(kyglContourCoord(vc, upper, lower));
    m_Batch.Vertex(c);
}

void kyGLDrawSink::BatchedContour4(double upper, double lower, const kyPoint (&p)[4], const double (&v)[4])
{
    // The quad is cut along the diagonal between corners 1 and 3 or the one between 0 and 2,
    // depending on the values. Both cuts list the corners in the quad's own order, so the two
    // normals of a flat convex plate agree.
    if (kyglContourSplitsBD(v)) {
        BatchedContour3(p[0], p[1], p[3], v[0], v[1], v[3], upper, lower);
        BatchedContour3(p[1], p[2], p[3], v[1], v[2], v[3], upper, lower);
    } else {
        BatchedContour3(p[0], p[1], p[2], v[0], v[1], v[2], upper, lower);
        BatchedContour3(p[0], p[2], p[3], v[0], v[2], v[3], upper, lower);
    }
}

void kyGLDrawSink::Contour4(double upper, double lower, const kyPoint (&points)[4], const double (&values)[4])
{
    if (Batching())
        return BatchedContour4(upper, lower, points, values);
    drawcontour4(upper, lower, points, values);
}

void kyGLDrawSink::Contour8(double upper, double lower, const kyPoint (&points)[8], const double (&values)[8])
{
    if (!Batching())
        return drawcontour8(upper, lower, points, values);
    // Corners 0 to 3 are one face, 4 to 7 the opposite one, and corner i is joined to i + 4. Rows
    // one and two turn the same way, so their normals point in the same direction and not both
    // outward.
    static const int faces[6][4] = {{0, 1, 2, 3}, {4, 5, 6, 7}, {1, 2, 6, 5}, {0, 3, 7, 4}, {2, 3, 7, 6}, {0, 1, 5, 4}};
    for (const auto& f : faces) {
        const kyPoint p[4] = {points[f[0]], points[f[1]], points[f[2]], points[f[3]]};
        const double v[4] = {values[f[0]], values[f[1]], values[f[2]], values[f[3]]};
        BatchedContour4(upper, lower, p, v);
    }
}

void kyGLDrawSink::SetupState()
{
    Library();
    m_bQuick = false;
    glEnable(GL_POINT_SMOOTH);
    glEnable(GL_LINE_SMOOTH);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glHint(GL_LINE_SMOOTH_HINT, GL_NICEST);
    glLineWidth(1.0f);
    // GL_LEQUAL lets something drawn again at the same depth replace what is there; with GL_LESS a
    // second pass over the same faces would vanish.
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    // Full ambient light shows a lit face at no less than its own material colour, whichever way
    // it is turned.
    const GLfloat ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, ambient);
    // Without two-sided lighting the colour that Material sets for the back would have no effect.
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
}

// Besides the smoothing, a quick frame also leaves out the labels kept for the lists: CallList
// tests m_bQuick.
void kyGLDrawSink::QuickFrame(bool on)
{
    Library();
    m_bQuick = on;
    enable(GL_POINT_SMOOTH, !on);
    enable(GL_LINE_SMOOTH, !on);
}

void kyGLDrawSink::Clear(const kyRGBA& background)
{
    Library();
    glClearColor(background[0], background[1], background[2], background[3]);
    glClearStencil(0);
    // glClear obeys the stencil mask, which DrawUncovered narrows to the top bit; the lower bits
    // would otherwise survive. m_nCovering starts at zero with them.
    glStencilMask(0xFF);
    m_nCovering = 0;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// The matrices go to GL as they are, so they must be in its column-major order. The matrix mode is
// left at GL_MODELVIEW.
void kyGLDrawSink::SetTransform(const kyMatrix4& projection, const kyMatrix4& modelview,
                                const std::array<int, 4>& viewport)
{
    Library();
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(projection.data());
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixd(modelview.data());
}

void kyGLDrawSink::AxisCube(double size)
{
    Library();
    kyglAxisCube(size, m_pFont);
}

void kyGLDrawSink::PointSize(double size)
{
    Library();
    glPointSize(static_cast<GLfloat>(size));
}

void kyGLDrawSink::LineWidth(double width)
{
    Library();
    m_fWidth = static_cast<float>(width);
    glLineWidth(static_cast<GLfloat>(width));
}

void kyGLDrawSink::Blend(bool on)
{
    Library();
    enable(GL_BLEND, on);
    if (on)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

// Pushes filled faces slightly away from the eye, so that lines lying on them are not broken up by
// depth rounding.
void kyGLDrawSink::PolygonOffsetFill(bool on)
{
    Library();
    enable(GL_POLYGON_OFFSET_FILL, on);
    if (on)
        glPolygonOffset(1.0f, 1.0f);
}

void kyGLDrawSink::PolygonOutline(bool on)
{
    Library();
    glPolygonMode(GL_FRONT_AND_BACK, on ? GL_LINE : GL_FILL);
    // The outlines keep the depth of the faces under them, so that the highlight of a selected solid, filled
    // over its faces, covers the smoothed fringe of the outline drawn before in the unselected colour.
    glDepthMask(on ? GL_FALSE : GL_TRUE);
}

void kyGLDrawSink::DepthTest(bool on)
{
    Library();
    // Kept for the labels, which are drawn when the list is over and its depth test may have
    // changed again.
    m_ListState.depthTest = on ? 1 : 0;
    enable(GL_DEPTH_TEST, on);
}

void kyGLDrawSink::CallList(DisplayListSlot slot)
{
    Library();
    if (m_nBase == 0)
        return;
    const int s = static_cast<int>(slot);
    if (m_bQuick || !m_Labels.Has(s)) {
        glCallList(m_nBase + static_cast<unsigned>(slot));
        return;
    }
    // Both are read before the list runs, since the list may change them, and labels placed before
    // its first colour or depth setting have only the caller's to go by. Reading GL state can be
    // slow, so lists without labels skip it.
    std::array<float, 4> color{};
    glGetFloatv(GL_CURRENT_COLOR, color.data());
    const bool depth = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
    glCallList(m_nBase + static_cast<unsigned>(slot));
    m_Labels.Draw(s, m_pFont, color, depth);
}

// One stencil bit a kind: set wherever a fragment is drawn after the kind's own list; the top bit marks the
// highlight itself.
void kyGLDrawSink::CoverHighlight(int kind)
{
    Library();
    // A kind outside 0 to 7 ends the marking and opens the full stencil mask again.
    if (kind < 0 || kind > 7) {
        glStencilMask(0xFF);
        glDisable(GL_STENCIL_TEST);
        return;
    }
    // The bits add up until the next Clear: after kinds 0 and 1 the mask is 3, so a fragment drawn
    // then marks itself as lying over both. One that fails the depth test marks nothing.
    m_nCovering |= 1u << kind;
    glEnable(GL_STENCIL_TEST);
    glStencilFunc(GL_ALWAYS, 0xFF, 0xFF);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
    glStencilMask(m_nCovering);
}

void kyGLDrawSink::DrawUncovered(int kind)
{
    Library();
    if (kind < 0 || kind > 7) {
        glStencilMask(0xFF);
        glDisable(GL_STENCIL_TEST);
        glDepthRange(0.0, 1.0);
        return;
    }
    // Lines a hair nearer (a few thousandths of the model's size): the lists of the model drew a row of lines as one,
    // and Mesa's depths along a smoothed line differ from those of its pieces by tens of units of the buffer.
    glDepthRange(0.0, kind == 0 || kind == 1 || kind == 3 ? 1.0 - 1.0 / (1 << 16) : 1.0);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0x80);
    // For kinds 0 to 6 the reference masked by the kind's bit is 0, so only pixels with that bit
    // clear pass. With kind 2 the mask is 4: stencil 3 passes and 7 fails. The reference 0x80 is
    // also the value GL_REPLACE writes, and the stencil mask lets through just that bit.
    glStencilFunc(GL_EQUAL, 0x80, 1u << kind);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

// Limits drawing to pixels that carry the highlight's bit. The mask of 0 leaves the marks
// themselves unchanged.
void kyGLDrawSink::OverHighlight(bool on)
{
    Library();
    enable(GL_STENCIL_TEST, on);
    glStencilMask(on ? 0 : 0xFF);
    if (!on)
        return;
    glStencilFunc(GL_EQUAL, 0x80, 0x80);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void kyGLDrawSink::DepthWrite(bool on)
{
    Library();
    glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void kyGLDrawSink::SaveFrame(int width, int height)
{
    Library();
    // Cleared first and set only at the end, so that after an early return RestoreFrame finds no
    // picture to put back.
    m_nFrameWidth = m_nFrameHeight = 0;
    // Without a stencil buffer nothing marks what covers the highlight: every picture is drawn whole.
    GLint stencilBits = 0;
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    if (width <= 0 || height <= 0 || stencilBits < 8)
        return;
    const std::size_t n = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    m_FrameColors.resize(4 * n);
    m_FrameDepths.resize(n);
    m_FrameStencil.resize(n);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    // The default alignment of 4 would pad the stencil rows: at width 101 each would take 104
    // bytes and run past the end of its buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    glPixelStorei(GL_PACK_SKIP_ROWS, 0);
    glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_FrameColors.data());
    // Depths as floats: Mesa writes those back to the last bit, where the packed form comes back a unit off.
    glReadPixels(0, 0, width, height, GL_DEPTH_COMPONENT, GL_FLOAT, m_FrameDepths.data());
    glReadPixels(0, 0, width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, m_FrameStencil.data());
    glPopClientAttrib();
    m_nFrameWidth = width;
    m_nFrameHeight = height;
}

// The size must equal the saved one exactly. On false nothing has been drawn, and the caller has
// to produce the picture itself.
bool kyGLDrawSink::RestoreFrame(int width, int height)
{
    Library();
    if (width != m_nFrameWidth || height != m_nFrameHeight || width <= 0 || height <= 0)
        return false;
    // Brings back the settings changed below, including viewport, masks and matrix mode. The
    // matrices are not part of it and are pushed separately.
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
    glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
    // glDrawPixels sends its pixels through texturing, fog, blending and the tests like any other
    // fragments; each of these could alter or drop some.
    for (GLenum cap : {GL_BLEND, GL_LIGHTING, GL_TEXTURE_1D, GL_TEXTURE_2D, GL_ALPHA_TEST, GL_FOG, GL_STENCIL_TEST,
                       GL_DEPTH_TEST, GL_CULL_FACE, GL_DITHER, GL_SCISSOR_TEST})
        glDisable(cap);
    glPixelZoom(1.0f, 1.0f);
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    // With both matrices at identity, (-1, -1) is the lower left corner of the viewport, where the
    // rows read by SaveFrame begin.
    glRasterPos2f(-1.0f, -1.0f);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDrawPixels(width, height, GL_RGBA, GL_UNSIGNED_BYTE, m_FrameColors.data());
    // Depths are written only with the depth test on; every one passes.
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    // Stencil pixels are written through this mask; a narrower one left by a highlight pass would
    // restore only some of the bits.
    glStencilMask(0xFF);
    glDrawPixels(width, height, GL_DEPTH_COMPONENT, GL_FLOAT, m_FrameDepths.data());
    glDisable(GL_DEPTH_TEST);
    glDrawPixels(width, height, GL_STENCIL_INDEX, GL_UNSIGNED_BYTE, m_FrameStencil.data());
    // Each matrix has to be popped in its own mode; the mode in force before the call returns with
    // glPopAttrib.
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopClientAttrib();
    glPopAttrib();
    return true;
}
