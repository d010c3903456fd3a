// Solids of the model view in immediate mode: quads and triangles, boxes, bricks, prisms, thickened plates
// and the member shapes. They draw into the current context and display list; the shapes set their own
// materials, kyglQuad and kyglTriangle none; lighting and polygon mode are the caller's.
#pragma once

#include "tools/kyPoint.h"

// A colour table: RGBA materials, four floats each; every function names the entries it reads.
typedef float kyglColor[4];

void kyglQuad(kyPoint a, kyPoint b, kyPoint c, kyPoint d, double shrink);
void kyglTriangle(kyPoint a, kyPoint b, kyPoint c, double shrink);
// Points 0-3 one face, 4-7 the opposite one (k + 4 opposite k).
void kyglBox(const kyPoint pts[8], const kyglColor colors[], bool bOpenEnds, double shrink);
// Moves the caller's points toward their centroid when shrink is not 1.
void kyglBrick(kyPoint pts[8], const kyglColor colors[], double shrink);
// Two rings of count / 2 points, k + count / 2 opposite k.
void kyglCylinder(const kyPoint pts[], int count, const kyglColor colors[], bool bOpenEnds, double shrink);

void kyglChannel(const kyPoint pts[8], const kyglColor colors[], double shrink);
void kyglWideF(const kyPoint pts[12], const kyglColor colors[], double shrink);
void kyglWideT(const kyPoint pts[12], const kyglColor colors[], double shrink);
void kyglL(const kyPoint pts[6], const kyglColor colors[], double shrink);
void kygl2L(const kyPoint pts[12], const kyglColor colors[], double shrink);

// Corners of the axis-parallel box of sizes a (x), b (y), c (z) about the centre.
void BoxPts(kyPoint pts[8], kyPoint centre, double a, double b, double c);
// A shell thickened by t about its corners, along its local z (angle in radians).
void Shell4Pts(kyPoint pts[8], kyPoint p1, kyPoint p2, kyPoint p3, kyPoint p4, double angle, double t, double shrink);

// Member solids over the central fraction lengthFactor of the member; axes are local x, y, z.
void kyglRectBeam(kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double lengthFactor,
                  const kyglColor colors[], bool bOpenEnds);
void kyglChannelBeam(kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double c, double lengthFactor,
                     const kyglColor colors[]);
void kyglWideFBeam(kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double lengthFactor,
                   const kyglColor colors[]);
void kyglWideTBeam(kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double c, double lengthFactor,
                   const kyglColor colors[]);
void kyglLBeam(kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double c, double d,
               double lengthFactor, const kyglColor colors[]);
void kygl2LBeam(kyPoint p1, kyPoint p2, const kyPoint axes[3], double a, double b, double c, double d,
                double lengthFactor, const kyglColor colors[]);
// A 16-sided prism of radius r.
void kyglRoundBeam(kyPoint p1, kyPoint p2, double r, double lengthFactor, const kyglColor colors[], bool bOpenEnds);
