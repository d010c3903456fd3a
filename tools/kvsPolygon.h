// Plane polygons (x and y only unless said otherwise), segments, boxes and the picking rectangle test.
// Polygons do not repeat their first vertex at the end.
#pragma once

#include <vector>

#include "tools/CPoint.h"
#include "tools/kyElementRecords.h"
#include "tools/kyPoint.h"

// Twice the signed area of the triangle, positive counter-clockwise.
double _area(kyPoint a, kyPoint b, kyPoint c);
// Signed area, positive counter-clockwise; 0 for fewer than three points.
double area(const kyPoint* pts, int n);

// Three times the triangle's centroid in out.x, out.y; out.z is not written.
void _centroid(kyPoint& out, kyPoint a, kyPoint b, kyPoint c);
// Centroid in out.x, out.y (out.z untouched); returns the signed area. A polygon without area (fewer than three
// points, or collinear ones) has no centroid: out is then the mean of its vertices, (0, 0) when there are none,
// and the area 0.
double centroid(kyPoint& out, const kyPoint* pts, int n);
// The same for all points; returns the area without sign.
double centroid(kyPoint& out, const std::vector<kyPoint>& pts);

// Crossing count with half-open edges: points on the boundary fall to one side (the unit square holds its top and
// right edges, not its bottom and left ones).
int inpolygon(const kyPoint* poly, int n, kyPoint p);
// 1 when p is within tol of an edge. The polygon lies in z = 0, so p.z adds to the distance. 0 when n < 1.
int onpolygon(const kyPoint* poly, int n, kyPoint p, double tol);

// 1 convex (either winding), -1 not convex, 0 when fewer than three points or all collinear.
int test_convex(const kyPoint* poly, int n);
// a, b, c, d in this order make four right angles, within 5e-7 of |ab|^2.
bool is_rectangle(kyPoint a, kyPoint b, kyPoint c, kyPoint d);

// p strictly on the inner side of face a, b, c: ((b - a) x (c - b)) . (p - b) < 0.
bool inward(kyPoint a, kyPoint b, kyPoint c, kyPoint p);
// Corners by bits: bit 0 along box[1] - box[0], bit 1 along box[2] - box[0], bit 2 along box[4] - box[0], the
// last pointing away from (box[1] - box[0]) x (box[2] - box[0]). Points on a face are outside.
bool inbox(const kyPoint box[8], kyPoint p);
// Every node strictly inside; true for n < 1.
bool inbox(const kyPoint box[8], const kyNd* nodes, int n);
// Axis-aligned box, faces included.
bool incube(kyPoint lo, kyPoint hi, kyPoint p);
// Every node inside; true for n < 1.
bool incube(kyPoint lo, kyPoint hi, const kyNd* nodes, int n);

// b lies on the segment a-c (true when any two of the points coincide).
bool colinear_segments(const kyPoint& a, const kyPoint& b, const kyPoint& c);
// Foot of the perpendicular from p on the line a-b and its parameter t (both always written); true when the foot
// is on the segment. A segment of zero length has its foot at a with t = 0.
bool perperdicularPtPointSegment(const kyPoint& p, const kyPoint& a, const kyPoint& b, double& t, kyPoint& foot);
// Closest points c1 = p1 + s (q1 - p1) and c2 = p2 + t (q2 - p2); returns |c1 - c2|^2.
double closestPtSegmentSegment(const kyPoint& p1, const kyPoint& q1, const kyPoint& p2, const kyPoint& q2, double& s,
                               double& t, kyPoint& c1, kyPoint& c2);
// 1 with the crossing point of segments (x1, y1)-(x2, y2) and (x3, y3)-(x4, y4); segments on one line give 1 with
// the midpoint of the first, overlapping or not. 0 with (0, 0) otherwise.
int line_intersect2d(double x1, double y1, double x2, double y2, double x3, double y3, double x4, double y4, double* x,
                     double* y);
// Some part of segment a-b (x, y) lies in the rectangle lo-hi, border included; lo.x <= hi.x, lo.y <= hi.y.
bool clipLine(CPoint lo, CPoint hi, kyPoint a, kyPoint b);
