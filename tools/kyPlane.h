// A plane with its own right-handed axes, a circular arc through three points, and curves through points.
#pragma once

#include <vector>

#include "tools/kyPoint.h"

struct kyPlane {
    double d = 0.0; // the plane holds the points p with p . zAxis = d
    kyPoint xAxis{1.0, 0.0, 0.0};
    kyPoint yAxis{0.0, 1.0, 0.0};
    kyPoint zAxis{0.0, 0.0, 1.0};

    // The global X-Y plane.
    kyPlane() = default;
    // All fields 0, then bInit: a plane through points that define none stays all zero.
    kyPlane(const kyPoint& p1, const kyPoint& p2, const kyPoint& p3, double angle);

    // Local x from p1 towards p2, turned by angle (radians) about the normal; local z by the right-hand rule of
    // p1, p2, p3. Coincident or collinear points (sine of the angle at p2 within 5e-7) define no plane: false, and
    // the plane is left as it was.
    bool bInit(const kyPoint& p1, const kyPoint& p2, const kyPoint& p3, double angle);
    // Direction cosines: the axes in rows 0, 1, 2.
    void calc_cos(double m[3][3]) const;
    // Unsigned distance of p from the plane; infinite for a plane without a normal, so that no point lies in it.
    double distance(const kyPoint& p) const;
};

struct kyArc {
    kyPoint start;
    kyPoint middle; // on the arc between the ends
    kyPoint end;

    kyArc() = default;
    kyArc(const kyPoint& start_, const kyPoint& middle_, const kyPoint& end_)
        : start(start_), middle(middle_), end(end_)
    {
    }

    // Centre of the circle through the three points; not-a-number components when the points are coincident or
    // collinear (sine of the angle at start within 5e-7), which lie on no circle.
    kyPoint calculateCenter() const;
    // Replaces pts by a polyline of about n divisions: start, points between start and middle, middle, points
    // between middle and end, end; at least two divisions on each side. Where a side spans less than a half turn
    // its points are chord points pushed out onto the circle; a half turn or more is divided evenly in angle.
    // Points on no circle give the two straight chords.
    void calculateArcPoints(std::vector<kyPoint>& pts, int n) const;
};

// out = in with n / (m - 1) Catmull-Rom points inserted in each of the m - 1 segments; the end points repeat at the
// ends. Fewer than three points, or n < m - 1, leave the input as it is. out may be in itself.
void catmull_rom_interpolate(std::vector<kyPoint>& out, const std::vector<kyPoint>& in, int n);
void smooth_interpolate(std::vector<kyPoint>& out, const std::vector<kyPoint>& in, int n);

// Appends to out the Lagrange polynomial through in, parametrised by chord length, sampled at the input points
// and at n + 1 even steps (the input points alone when n < 1), samples within 5e-7 of one another once. An input
// point within 5e-7 of the one before it is passed over, as two equal parameters have no polynomial. No points
// give (0, 0, 0) when n >= 1. out may be in itself.
void lagrange_interpolate(std::vector<kyPoint>& out, const std::vector<kyPoint>& in, int n);
