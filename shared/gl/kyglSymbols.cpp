/*
 * Draws the model's symbols at given points: supports, springs, releases, loads and axes. Support
 * kinds and curve points come from kyglGeometry, plates from kyglSolids and the axis letters from
 * kyglFont; small local helpers turn them into lines, spheres and boxes. Everything goes into the
 * current context, and sizes are in model units. Helpers that move the matrix restore it, and
 * thick lines put the width back to 1, but colours, materials and the lighting switch stay as the
 * last symbol left them.
 */
#include "shared/gl/kyglSymbols.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "shared/gl/kyglFont.h"
#include "shared/gl/kyglGeometry.h"
#include "tools/kyLocalAxes.h"

namespace {

void vertex(const kyPoint& p)
{
    glVertex3d(p.x, p.y, p.z);
}

void line(const kyPoint& a, const kyPoint& b)
{
    glBegin(GL_LINES);
    vertex(a);
    vertex(b);
    glEnd();
}

void thickLine(const kyPoint& a, const kyPoint& b, float width)
{
    // The width is set outside glBegin and glEnd, where OpenGL does not accept it, and goes back
    // to 1 for the lines that follow.
    glLineWidth(width);
    line(a, b);
    glLineWidth(1.0f);
}

void strip(const std::vector<kyPoint>& pts)
{
    glBegin(GL_LINE_STRIP);
    for (const kyPoint& p : pts)
        vertex(p);
    glEnd();
}

// A GLU quadric as the symbols draw them: filled, smooth normals, facing out.
class Quadric {
public:
    Quadric() : m_q(gluNewQuadric())
    {
        // gluNewQuadric returns null when memory runs out; the symbols then leave out their round
        // parts.
        if (m_q) {
            gluQuadricDrawStyle(m_q, GLU_FILL);
            gluQuadricNormals(m_q, GLU_SMOOTH);
            gluQuadricOrientation(m_q, GLU_OUTSIDE);
        }
    }
    ~Quadric()
    {
        if (m_q)
            gluDeleteQuadric(m_q);
    }
    // Not copyable, because two owners would delete the same quadric twice.
    Quadric(const Quadric&) = delete;
    Quadric& operator=(const Quadric&) = delete;
    GLUquadric* get() const { return m_q; }

private:
    GLUquadric* m_q;
};

void sphere(const Quadric& q, kyPoint at, double r)
{
    if (!q.get())
        return;
    glPushMatrix();
    glTranslated(at.x, at.y, at.z);
    gluSphere(q.get(), r, 25, 25);
    glPopMatrix();
}

void plate(kyPoint centre, double s, const kyglColor colors[])
{
    kyPoint pts[8];
    // A flat square in x and z, s / 12 thick in y.
    BoxPts(pts, centre, s, s / 12, s);
    kyglBox(pts, colors, false, 1.0);
}

// One line per restrained global axis, running from the point towards the negative side. A thick
// stretch at the point marks a held translation, a thick crossbar a held rotation. Codes other
// than '0', '1' and '2' give the thin line alone.
void lineSupport(kyPoint p, const std::string& restraint, double s)
{
    const kyPoint unit[3] = {kyPoint(1, 0, 0), kyPoint(0, 1, 0), kyPoint(0, 0, 1)};
    auto ch = [&](size_t i) { return i < restraint.size() ? restraint[i] : '0'; };
    auto held = [](char c) { return c == '1' || c == '2'; };
    for (int k = 0; k < 3; ++k) {
        const char t = ch(k), r = ch(k + 3);
        if (t == '0' && r == '0')
            continue;
        const kyPoint e = p - s * unit[k];
        // With s = 10 the mark sits 4 from the point, and the crossbar reaches 2 to each side of
        // it.
        const kyPoint m = p + 0.4 * (e - p);
        line(p, e);
        if (held(t))
            thickLine(m, p, 6.0f);
        if (held(r)) {
            kyPoint axes[3];
            MemberLocalAxes(axes, e, p, 0.0);
            thickLine(m + 0.2 * s * axes[1], m - 0.2 * s * axes[1], 6.0f);
        }
    }
}

void helix(double a, double b)
{
    strip(kyglHelixPts(a, b));
}

void spiral(double a)
{
    strip(kyglSpiralPts(a));
}

// Entries 0 to 2 are translations, drawn as helices along x, y and z; 3 to 5 are rotations, drawn
// as flat spirals across those axes. A zero stiffness draws nothing.
void springSymbols(const double k[6], kyPoint p, double a, double b)
{
    for (int i = 0; i < 6; ++i) {
        if (k[i] == 0.0) // a NaN is drawn
            continue;
        glPushMatrix();
        // Moving before turning makes the turns below act about p.
        glTranslated(p.x, p.y, p.z);
        switch (i) {
        case 0:
            // Takes the helix from +z to -x; the next case takes it to -y.
            glRotated(-90, 0, 1, 0);
            helix(a, b);
            break;
        case 1:
            glRotated(90, 1, 0, 0);
            helix(a, b);
            break;
        case 2:
            // Needs no turn: the shift puts the helix on the negative side like the other two.
            glTranslated(0, 0, -a);
            helix(a, b);
            break;
        case 3:
            glRotated(-90, 0, 1, 0);
            spiral(a);
            break;
        case 4:
            glRotated(-90, 1, 0, 0);
            spiral(a);
            break;
        default:
            spiral(a);
            break;
        }
        glPopMatrix();
    }
}

void releaseEnd(const std::string& flags, kyPoint mark, const kyPoint axes[3], double s, const Quadric& q)
{
    // Flags past the end of a short string count as not released.
    auto released = [&](size_t i) { return i < flags.size() && flags[i] == '1'; };
    // Only rotations, characters 3 to 5, are shown; "100000" draws nothing.
    if (!released(3) && !released(4) && !released(5))
        return;
    sphere(q, mark, s / 4);
    for (int k = 0; k < 3; ++k) {
        // Each released rotation gets a bar of length s along its local axis, sticking out s / 4
        // beyond the ball on both sides.
        if (released(3 + k))
            thickLine(mark + (s / 2) * axes[k], mark - (s / 2) * axes[k], 4.0f);
    }
}

} // namespace

void kyglSuptFix(kyPoint p, double size, const kyglColor colors[])
{
    // The plate is size / 12 thick, so lowering its centre by half of that puts its top face at
    // the point.
    plate(kyPoint(p.x, p.y - size / 24, p.z), size, colors);
}

// A pyramid with its tip at the point, standing on a plate. With s = 12 the base lies 6 below and
// reaches 4 to each side, and the plate fills the depth from 6 to 7. Entries 0 to 4 of the colours
// are read.
void kyglSuptPin(kyPoint p, double s, const kyglColor colors[])
{
    const double y = p.y - s / 2;
    const kyPoint b0(p.x - s / 3, y, p.z + s / 3), b1(p.x + s / 3, y, p.z + s / 3);
    const kyPoint b2(p.x - s / 3, y, p.z - s / 3), b3(p.x + s / 3, y, p.z - s / 3);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, colors[0]);
    glMaterialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, colors[3]);
    kyglTriangle(p, b0, b1, 1.0);
    kyglTriangle(p, b3, b2, 1.0);
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, colors[1]);
    glMaterialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, colors[4]);
    kyglTriangle(p, b1, b3, 1.0);
    kyglTriangle(p, b2, b0, 1.0);
    plate(kyPoint(p.x, y - s / 24, p.z), s, colors);
}

void kyglSuptRoller1(kyPoint p, double s, const kyglColor colors[])
{
    kyglSuptPin(p, s, colors);
    Quadric q;
    if (!q.get())
        return;
    for (const double x : {p.x - s / 4, p.x + s / 4}) {
        glPushMatrix();
        // The axis lies s / 2 + s / 6 below the point and the radius is s / 12, so the roller
        // touches the underside of the plate: for s = 12, centre at 8, top at 7. gluCylinder runs
        // along +z, hence the start at -s / 2. The front material is still entry 2, left by the
        // plate's end faces.
        glTranslated(x, p.y - s / 2 - s / 6, p.z - s / 2);
        gluCylinder(q.get(), s / 12, s / 12, s, 25, 25);
        gluDisk(q.get(), 0.0, s / 12, 25, 25);
        glPopMatrix();
    }
}

void kyglSuptRoller2(kyPoint p, double s, const kyglColor colors[])
{
    kyglSuptPin(p, s, colors);
    Quadric q;
    // The same depth as the cylinders, so the four balls also touch the plate.
    const double y = p.y - s / 2 - s / 6;
    for (const double dx : {-s / 6, s / 6}) {
        for (const double dz : {-s / 6, s / 6})
            sphere(q, kyPoint(p.x + dx, y, p.z + dz), s / 12);
    }
}

void kyglSupt(kyPoint p, const std::string& restraint, const int suppressed[6], double size, const kyglColor colors[],
              double red, double green, double blue)
{
    // The solids need lighting for their materials. The line form switches it off so that
    // glColor3d shows, and leaves it off, so the caller finds a different state depending on the
    // symbol.
    glEnable(GL_LIGHTING);
    switch (kyglChooseSupport(restraint, suppressed)) {
    case kyglSupportKind::Fixed:
        kyglSuptFix(p, size, colors);
        break;
    case kyglSupportKind::Pin:
        kyglSuptPin(p, size, colors);
        break;
    case kyglSupportKind::RollerCylinders:
        kyglSuptRoller1(p, size, colors);
        break;
    case kyglSupportKind::RollerBalls:
        kyglSuptRoller2(p, size, colors);
        break;
    case kyglSupportKind::Lines:
        glDisable(GL_LIGHTING);
        glColor3d(red, green, blue);
        lineSupport(p, restraint, size);
        break;
    }
}

void kyglMultiDofConstraint(kyPoint p, double s, double red, double green, double blue)
{
    glColor3d(red, green, blue);
    glLineWidth(2.0f);
    glBegin(GL_LINES);
    // Three lines of length 2 * s crossing at the point, one along each global axis.
    for (const kyPoint& e : {kyPoint(s, 0, 0), kyPoint(0, s, 0), kyPoint(0, 0, s)}) {
        vertex(p + e);
        vertex(p - e);
    }
    glEnd();
    glLineWidth(1.0f);
}

void kyglSpring(const kySpring& spring, kyPoint p, double a, double b)
{
    springSymbols(spring.K, p, a, b);
}

void kyglCoupledSpring(const kyCoupledSpring& spring, kyPoint p, double a, double b)
{
    // The diagonal of a symmetric 6 x 6 matrix kept as its upper triangle row by row: the rows
    // hold 6, 5, 4, 3, 2 and 1 terms, so the diagonal falls on 0, 6, 11, 15, 18 and 20. The
    // coupling terms are not drawn.
    const double k[6] = {spring.K[0], spring.K[6], spring.K[11], spring.K[15], spring.K[18], spring.K[20]};
    springSymbols(k, p, a, b);
}

void kyglRelease(const kyRels& release, kyPoint p1, kyPoint p2, const kyPoint axes[3], double size)
{
    kyPoint m1, m2;
    kyglReleaseMarks(m1, m2, p1, p2, size);
    Quadric q;
    releaseEnd(release.end1_Flag, m1, axes, size, q);
    releaseEnd(release.end2_Flag, m2, axes, size, q);
}

// The arrow ends at the head and its tail lies length * d behind it; the tail goes back to the
// caller even when no arrowhead is wanted.
void kyglForce(kyPoint& tail, kyPoint head, kyPoint d, double length, bool bHead)
{
    tail = head - length * d;
    line(head, tail);
    if (!bHead)
        return;
    kyPoint prev = head;
    for (int k = 1; k <= 4; ++k) {
        // Four pieces of 5 percent each, 1 to 4 pixels wide going away from the head, form the
        // arrowhead. On an arrow of length 10 it covers the first 2 units.
        const kyPoint q = head + 0.05 * k * (tail - head);
        thickLine(prev, q, static_cast<float>(k));
        prev = q;
    }
}

void kyglMoment(kyPoint& label, kyPoint centre, kyPoint d, double radius)
{
    kyPoint q[16];
    kyglMomentPts(q, centre, d, radius);
    glBegin(GL_LINE_STRIP);
    for (int i = 0; i <= 11; ++i)
        vertex(q[i]);
    glEnd();
    // The arc is thin up to 135 degrees, then narrows from 4 to 2 pixels as the arrowhead, ending
    // at 168.75.
    thickLine(q[11], q[12], 4.0f);
    thickLine(q[12], q[13], 3.0f);
    thickLine(q[13], q[14], 2.0f);
    // The last point, at 180 degrees, is not drawn; it places the label just past the tip.
    label = q[15];
}

// n intervals give n + 1 arrows whose lengths change evenly: 2 to 6 with n = 4 gives 2, 3, 4, 5
// and 6. Below n = 1 there are no arrows, and no division by n.
void kyglLnForce(kyPoint& tail1, kyPoint& tail2, kyPoint start, kyPoint end, kyPoint d, double length1, double length2,
                 int n, bool bHead)
{
    kyPoint tail;
    for (int i = 0; n >= 1 && i <= n; ++i)
        kyglForce(tail, start + (end - start) * (double(i) / n), d, length1 + i * (length2 - length1) / n, bHead);
    // Worked out from the ends and not taken from the loop, so the closing line and the returned
    // tails are right without arrows too.
    tail1 = start - length1 * d;
    tail2 = end - length2 * d;
    line(tail1, tail2);
}

void kyglLnMoment(kyPoint& tail1, kyPoint& tail2, kyPoint start, kyPoint end, kyPoint d, double length1, double length2,
                  int n)
{
    kyPoint label;
    for (int i = 0; n >= 1 && i <= n; ++i)
        kyglMoment(label, start + (end - start) * (double(i) / n), d, length1 + i * (length2 - length1) / n);
    tail1 = start - length1 * d;
    tail2 = end - length2 * d;
    line(tail1, tail2);
}

void kyglAreaForce(kyPoint tails[4], kyPoint p1, kyPoint p2, kyPoint p3, kyPoint p4, kyPoint d, double length,
                   bool bHead)
{
    const kyPoint corners[4] = {p1, p2, p3, p4};
    for (int i = 0; i < 4; ++i)
        kyglForce(tails[i], corners[i], d, length, bHead);
    // Joins the four tails in corner order, so p1 to p4 must go round the area.
    glBegin(GL_LINE_LOOP);
    for (int i = 0; i < 4; ++i)
        vertex(tails[i]);
    glEnd();
}

void kyglLocalAxes(kyPoint tips[3], kyPoint origin, const kyPoint axes[3], double length)
{
    const double colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        // The tips are returned to the caller; the current colour is left at blue.
        tips[i] = origin + length * axes[i];
        glColor3dv(colours[i]);
        line(origin, tips[i]);
    }
}

void kyglAxisCube(double h, const kyFont2d* font)
{
    // Lines and letters take their colour from glColor3dv, which lighting would override.
    glDisable(GL_LIGHTING);
    const kyPoint o(-h, -h, -h);
    // The axes start at the cube's lowest corner and run 4 * h, so they stand out 2 * h beyond the
    // faces, with the letters another h further.
    const kyPoint ends[3] = {kyPoint(3 * h, -h, -h), kyPoint(-h, 3 * h, -h), kyPoint(-h, -h, 3 * h)};
    const kyPoint labels[3] = {kyPoint(4 * h, -h, -h), kyPoint(-h, 4 * h, -h), kyPoint(-h, -h, 4 * h)};
    const char* names[3] = {"X", "Y", "Z"};
    const double colours[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int i = 0; i < 3; ++i) {
        glColor3dv(colours[i]);
        line(o, ends[i]);
        // Flag 2 is none of the bits kyglLabelShift tests, so the letter is centred on its point
        // both ways.
        Font2dPrintf(font, 2, labels[i], names[i]);
    }

    glEnable(GL_LIGHTING);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    struct Face {
        float colour[4];
        double n[3];
        double v[4][3];
    };
    // Opposite faces share the colour of the axis they are square to. The corners run
    // counter-clockwise seen from outside, which makes the outside the front under OpenGL's
    // default; a reversed face would not show its GL_FRONT material outwards.
    const Face faces[6] = {
        {{1, 0, 0, 1}, {1, 0, 0}, {{h, h, h}, {h, -h, h}, {h, -h, -h}, {h, h, -h}}},
        {{1, 0, 0, 1}, {-1, 0, 0}, {{-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}}},
        {{0, 1, 0, 1}, {0, 1, 0}, {{h, h, h}, {h, h, -h}, {-h, h, -h}, {-h, h, h}}},
        {{0, 1, 0, 1}, {0, -1, 0}, {{h, -h, h}, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}}},
        {{0, 0, 1, 1}, {0, 0, 1}, {{h, h, h}, {-h, h, h}, {-h, -h, h}, {h, -h, h}}},
        {{0, 0, 1, 1}, {0, 0, -1}, {{-h, h, -h}, {h, h, -h}, {h, -h, -h}, {-h, -h, -h}}},
    };
    for (const Face& f : faces) {
        glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, f.colour);
        glNormal3dv(f.n);
        glBegin(GL_POLYGON);
        for (const auto& v : f.v)
            glVertex3dv(v);
        glEnd();
    }
}
