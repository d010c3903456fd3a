/*
 * Draws solids face by face from corner arrays whose order fixes the faces. The member functions
 * get their corners from kyglGeometry and pass them to the matching shape function, which sets
 * materials and sends index quadruples through quad to kyglQuad. A current context is needed, and
 * the last materials set stay in force afterwards. Shrinking is per face, about the face's own
 * centre, except in kyglBrick, which shrinks the whole solid, and Shell4Pts, which shrinks the
 * plate's corners.
 */
#include "shared/gl/kyglSolids.h"

#include <GL/gl.h>

#include <vector>

#include "shared/gl/kyglGeometry.h"
#include "tools/kyLocalAxes.h"

namespace {

void vertex(const kyPoint& p)
{
    glVertex3d(p.x, p.y, p.z);
}

void front(const kyglColor& c)
{
    glMaterialfv(GL_FRONT, GL_AMBIENT_AND_DIFFUSE, c);
}

void back(const kyglColor& c)
{
    glMaterialfv(GL_BACK, GL_AMBIENT_AND_DIFFUSE, c);
}

// For open sections made of single sheets, which can be seen from either side.
void both(const kyglColor& c)
{
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE, c);
}

void quad(const kyPoint pts[], int i, int j, int k, int l, double shrink)
{
    kyglQuad(pts[i], pts[j], pts[k], pts[l], shrink);
}

// Opposite faces stand in pairs, so face f takes colour f / 2; the index order sets the winding
// and with it the normal.
const int kBoxQuads[6][4] = {{1, 0, 4, 5}, {3, 2, 6, 7}, {2, 1, 5, 6}, {0, 3, 7, 4}, {0, 1, 2, 3}, {7, 6, 5, 4}};

} // namespace

void kyglQuad(kyPoint a, kyPoint b, kyPoint c, kyPoint d, double shrink)
{
    kyPoint p[4] = {a, b, c, d};
    kyglShrink(p, 4, shrink);
    kyPoint n;
    // One normal from the first three corners serves the whole quad, even when the fourth lies out
    // of their plane.
    normal(n, p[0], p[1], p[2]);
    glNormal3d(n.x, n.y, n.z);
    glBegin(GL_QUADS);
    for (const kyPoint& q : p)
        vertex(q);
    glEnd();
}

void kyglTriangle(kyPoint a, kyPoint b, kyPoint c, double shrink)
{
    kyPoint p[3] = {a, b, c};
    kyglShrink(p, 3, shrink);
    kyPoint n;
    normal(n, p[0], p[1], p[2]);
    glNormal3d(n.x, n.y, n.z);
    glBegin(GL_TRIANGLES);
    for (const kyPoint& q : p)
        vertex(q);
    glEnd();
}

// Entries 0 to 2 colour the fronts of the three face pairs, 3 and 4 the backs of the side faces.
// Entry 2 is read only when the ends are closed, and the end faces keep entry 4 on their backs.
void kyglBox(const kyPoint pts[8], const kyglColor colors[], bool bOpenEnds, double shrink)
{
    front(colors[0]);
    back(colors[3]);
    quad(pts, 1, 0, 4, 5, shrink);
    quad(pts, 3, 2, 6, 7, shrink);
    front(colors[1]);
    back(colors[4]);
    quad(pts, 2, 1, 5, 6, shrink);
    quad(pts, 0, 3, 7, 4, shrink);
    if (bOpenEnds)
        return;
    front(colors[2]);
    quad(pts, 0, 1, 2, 3, shrink);
    quad(pts, 7, 6, 5, 4, shrink);
}

void kyglBrick(kyPoint pts[8], const kyglColor colors[], double shrink)
{
    kyglShrink(pts, 8, shrink);
    for (int f = 0; f < 6; ++f) {
        // Only even faces set a colour; the odd one after each is its opposite and keeps it. Back
        // materials are not touched.
        if (f % 2 == 0)
            front(colors[f / 2]);
        const int* q = kBoxQuads[f];
        // The points have been shrunk already, so 1.0 keeps the faces joined at their edges.
        quad(pts, q[0], q[1], q[2], q[3], 1.0);
    }
}

void kyglCylinder(const kyPoint pts[], int count, const kyglColor colors[], bool bOpenEnds, double shrink)
{
    const int n = count / 2;
    if (n < 2)
        return;
    front(colors[0]);
    back(colors[1]);
    for (int k = 0; k < n; ++k) {
        // Wraps the last side to the first point: with n = 16, k = 15 joins points 15, 0, 16 and
        // 31.
        const int k1 = (k + 1) % n;
        kyglQuad(pts[k], pts[k1], pts[n + k1], pts[n + k], shrink);
    }
    if (bOpenEnds)
        return;
    // The end faces are fans about the average of each ring; shrink does not apply to them.
    kyPoint c1, c2;
    for (int k = 0; k < n; ++k) {
        c1 = c1 + pts[k];
        c2 = c2 + pts[n + k];
    }
    c1 = c1 * (1.0 / n);
    c2 = c2 * (1.0 / n);

    kyPoint nrm;
    cross(nrm, pts[1] - pts[0], c1 - pts[0]);
    glNormal3d(nrm.x, nrm.y, nrm.z);
    glBegin(GL_TRIANGLE_FAN);
    vertex(c1);
    for (int k = 0; k < n; ++k)
        vertex(pts[k]);
    // Repeating the first ring point closes the fan with its n-th triangle.
    vertex(pts[0]);
    glEnd();

    // The factors are in the opposite order to the first end, so this normal points the other way.
    cross(nrm, c2 - pts[n], pts[n + 1] - pts[n]);
    glNormal3d(nrm.x, nrm.y, nrm.z);
    glBegin(GL_TRIANGLE_FAN);
    vertex(c2);
    vertex(pts[n]);
    // Runs the ring backwards to match that normal: n, 2n - 1, down to n again, which also closes
    // the fan.
    for (int k = 2 * n - 1; k >= n; --k)
        vertex(pts[k]);
    glEnd();
}

// Three sheets: the flanges 1-0 and 3-2, then the web 2-1. The side between 0 and 3 stays open.
void kyglChannel(const kyPoint pts[8], const kyglColor colors[], double shrink)
{
    both(colors[0]);
    quad(pts, 1, 0, 4, 5, shrink);
    quad(pts, 3, 2, 6, 7, shrink);
    both(colors[1]);
    quad(pts, 2, 1, 5, 6, shrink);
}

void kyglWideF(const kyPoint pts[12], const kyglColor colors[], double shrink)
{
    both(colors[0]);
    quad(pts, 3, 2, 8, 9, shrink);
    quad(pts, 1, 0, 6, 7, shrink);
    both(colors[1]);
    // The web joins the middles of the two flanges, points 4 and 5, to their partners 10 and 11 at
    // the far end.
    quad(pts, 4, 5, 11, 10, shrink);
}

// Uses the 12-point layout of the wide flange but leaves points 2, 3, 8 and 9 undrawn, as there is
// no lower flange.
void kyglWideT(const kyPoint pts[12], const kyglColor colors[], double shrink)
{
    both(colors[0]);
    quad(pts, 1, 0, 6, 7, shrink);
    both(colors[1]);
    quad(pts, 4, 5, 11, 10, shrink);
}

// Here k + 3 lies opposite k; both sheets share the heel edge 0-3.
void kyglL(const kyPoint pts[6], const kyglColor colors[], double shrink)
{
    both(colors[0]);
    quad(pts, 0, 3, 5, 2, shrink);
    both(colors[1]);
    quad(pts, 0, 1, 4, 3, shrink);
}

// The legs along local z take entry 0, the two facing each other across the gap entry 1.
void kygl2L(const kyPoint pts[12], const kyglColor colors[], double shrink)
{
    both(colors[0]);
    quad(pts, 0, 1, 7, 6, shrink);
    quad(pts, 3, 9, 10, 4, shrink);
    both(colors[1]);
    quad(pts, 0, 6, 8, 2, shrink);
    quad(pts, 3, 9, 11, 5, shrink);
}

void BoxPts(kyPoint pts[8], kyPoint centre, double a, double b, double c)
{
    const double xy[4][2] = {{a / 2, b / 2}, {-a / 2, b / 2}, {-a / 2, -b / 2}, {a / 2, -b / 2}};
    for (int i = 0; i < 4; ++i) {
        // The face at +c / 2 comes first, in the same round as the rectangular member's corners,
        // so kyglBox can draw either.
        pts[i] = centre + kyPoint(xy[i][0], xy[i][1], c / 2);
        pts[i + 4] = centre + kyPoint(xy[i][0], xy[i][1], -c / 2);
    }
}

void Shell4Pts(kyPoint pts[8], kyPoint p1, kyPoint p2, kyPoint p3, kyPoint p4, double angle, double t, double shrink)
{
    kyPoint axes[3];
    // The axes come from the full corners, before shrinking; the thickness is not shrunk. With t =
    // 0.2 the faces lie 0.1 to each side.
    ShellLocalAxes(axes, p1, p2, p3, p4, angle);
    kyPoint corners[4] = {p1, p2, p3, p4};
    kyglShrink(corners, 4, shrink);
    for (int i = 0; i < 4; ++i) {
        pts[i] = corners[i] + (t / 2) * axes[2];
        pts[i + 4] = corners[i] - (t / 2) * axes[2];
    }
}

void kyglRectBeam(kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double lengthFactor,
                  const kyglColor colors[], bool bOpenEnds)
{
    kyPoint pts[8];
    kyglRectBeamPts(pts, p1, p2, axes, a, b, lengthFactor);
    // The shape is already shortened by lengthFactor, so its faces are drawn unshrunk.
    kyglBox(pts, colors, bOpenEnds, 1.0);
}

void kyglChannelBeam(kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double c, double lengthFactor,
                     const kyglColor colors[])
{
    kyPoint pts[8];
    kyglChannelBeamPts(pts, p1, p2, axes, a, b, c, lengthFactor);
    kyglChannel(pts, colors, 1.0);
}

void kyglWideFBeam(kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double lengthFactor,
                   const kyglColor colors[])
{
    kyPoint pts[12];
    kyglWideFBeamPts(pts, p1, p2, axes, a, b, lengthFactor);
    kyglWideF(pts, colors, 1.0);
}

void kyglWideTBeam(kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double c, double lengthFactor,
                   const kyglColor colors[])
{
    kyPoint pts[12];
    kyglWideTBeamPts(pts, p1, p2, axes, a, b, c, lengthFactor);
    kyglWideT(pts, colors, 1.0);
}

void kyglLBeam(kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double c, double d,
               double lengthFactor, const kyglColor colors[])
{
    kyPoint pts[6];
    kyglLBeamPts(pts, p1, p2, axes, a, b, c, d, lengthFactor);
    kyglL(pts, colors, 1.0);
}

void kygl2LBeam(kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double c, double d,
                double lengthFactor, const kyglColor colors[])
{
    kyPoint pts[12];
    kygl2LBeamPts(pts, p1, p2, axes, a, b, c, d, lengthFactor);
    kygl2L(pts, colors, 1.0);
}

void kyglRoundBeam(kyPoint p1, kyPoint p2, double r, double lengthFactor, const kyglColor colors[], bool bOpenEnds)
{
    kyPoint pts[32];
    kyglRoundBeamPts(pts, p1, p2, r, lengthFactor);
    // 32 is the total of both rings, 16 points each.
    kyglCylinder(pts, 32, colors, bOpenEnds, 1.0);
}
