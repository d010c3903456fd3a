/*
 * Gathers the faces of fixed and pinned supports as triangles and quads, grouped by front and back
 * material, and draws each group from arrays. Add chooses the kind of support and builds its faces
 * through Triangle, Quad and Plate, which fill the groups that GroupOf finds. Nothing is drawn
 * until Flush, which then empties the groups. The last normal computed is carried along so that
 * Flush can leave it current.
 */
#include "app/viewgl/kyGLSupportBatch.h"

#include <GL/gl.h>

#include "shared/gl/kyglGeometry.h"
#include "shared/gl/kyglSolids.h"

namespace {

void append(std::vector<double>& out, const kyPoint& p)
{
    out.insert(out.end(), {p.x, p.y, p.z});
}

void draw(GLenum mode, const std::vector<double>& xyz, const std::vector<double>& normals)
{
    if (xyz.empty())
        return;
    // OpenGL reads the vectors during glDrawArrays, also while a display list compiles, so they
    // need only live until it returns.
    glVertexPointer(3, GL_DOUBLE, 0, xyz.data());
    glNormalPointer(GL_DOUBLE, 0, normals.data());
    glDrawArrays(mode, 0, static_cast<GLsizei>(xyz.size() / 3));
}

} // namespace

kyGLSupportBatch::Group& kyGLSupportBatch::GroupOf(const kyRGBA& front, const kyRGBA& back)
{
    for (Group& g : m_Groups)
        if (g.front == front && g.back == back)
            return g;
    // Growing the vector may move the groups, so a reference from an earlier call is dead after
    // this; Plate and Add finish with one group before they ask for the next.
    m_Groups.push_back(Group{front, back, {}, {}, {}, {}});
    return m_Groups.back();
}

// The faces as the library makes them, its shrink of one included, so that every vertex is the same.
void kyGLSupportBatch::Triangle(Group& g, kyPoint a, kyPoint b, kyPoint c)
{
    kyPoint p[3] = {a, b, c};
    kyglShrink(p, 3, 1.0);
    normal(m_LastNormal, p[0], p[1], p[2]);
    for (const kyPoint& q : p) {
        append(g.triangles, q);
        append(g.triangleNormals, m_LastNormal);
    }
}

void kyGLSupportBatch::Quad(Group& g, const kyPoint (&box)[8], int i, int j, int k, int l)
{
    kyPoint p[4] = {box[i], box[j], box[k], box[l]};
    kyglShrink(p, 4, 1.0);
    normal(m_LastNormal, p[0], p[1], p[2]);
    for (const kyPoint& q : p) {
        append(g.quads, q);
        append(g.quadNormals, m_LastNormal);
    }
}

void kyGLSupportBatch::Plate(const kyPoint& centre, double s, const std::array<kyRGBA, 3>& faces)
{
    kyPoint box[8];
    BoxPts(box, centre, s, s / 12, s);
    // The box's top and bottom keep the back material of its sides.
    Group& sides1 = GroupOf(faces[0], faces[0]);
    Quad(sides1, box, 1, 0, 4, 5);
    Quad(sides1, box, 3, 2, 6, 7);
    Group& sides2 = GroupOf(faces[1], faces[1]);
    Quad(sides2, box, 2, 1, 5, 6);
    Quad(sides2, box, 0, 3, 7, 4);
    Group& ends = GroupOf(faces[2], faces[1]);
    Quad(ends, box, 0, 1, 2, 3);
    Quad(ends, box, 7, 6, 5, 4);
}

bool kyGLSupportBatch::Add(const kyPoint& p, const std::string& restraints, const int suppressed[6], double size,
                           const std::array<kyRGBA, 3>& faces)
{
    const kyglSupportKind kind = kyglChooseSupport(restraints, suppressed);
    if (kind == kyglSupportKind::Fixed) {
        // The plate is size / 12 thick, so this centre puts its top at the point: for a size of 24
        // it is 2 thick and centred 1 below.
        Plate(kyPoint(p.x, p.y - size / 24, p.z), size, faces);
        return true;
    }
    if (kind != kyglSupportKind::Pin)
        return false;
    // A pyramid with its apex at the point, its open base closed by the plate. For a size of 12
    // the base lies 6 below and reaches 4 to each side in x and z. The corners run
    // counter-clockwise seen from outside, so the normals point outward.
    const double s = size, y = p.y - s / 2;
    const kyPoint b0(p.x - s / 3, y, p.z + s / 3), b1(p.x + s / 3, y, p.z + s / 3);
    const kyPoint b2(p.x - s / 3, y, p.z - s / 3), b3(p.x + s / 3, y, p.z - s / 3);
    Group& g1 = GroupOf(faces[0], faces[0]);
    Triangle(g1, p, b0, b1);
    Triangle(g1, p, b3, b2);
    Group& g2 = GroupOf(faces[1], faces[1]);
    Triangle(g2, p, b1, b3);
    Triangle(g2, p, b2, b0);
    Plate(kyPoint(p.x, y - s / 24, p.z), s, faces);
    return true;
}

void kyGLSupportBatch::Flush()
{
    if (m_Groups.empty())
        return;
    // The push below saves client array state only, so the lighting and the last materials stay
    // set on return.
    glEnable(GL_LIGHTING);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    for (const Group& g : m_Groups) {
        glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, g.front.data());
        glMaterialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, g.back.data());
        draw(GL_TRIANGLES, g.triangles, g.triangleNormals);
        draw(GL_QUADS, g.quads, g.quadNormals);
    }
    glPopClientAttrib();
    // The library's last face was the bottom of the last plate, in the last group's materials.
    glNormal3d(m_LastNormal.x, m_LastNormal.y, m_LastNormal.z);
    m_Groups.clear();
}
