// Plane geometry of column sections: polygon areas and centroids, point in polygon, inertias by grid
// integration, turning, cutting at a level, and bar rows to bars. Lengths in inches.
#pragma once

#include <array>
#include <vector>

#include "rc/kyBarDatabase.h"
#include "rc/kyConcreteSection.h"

// The value of pi of every concrete calculation.
inline constexpr double kRcPi = 3.141592654;

// Signed area, positive counter-clockwise, by a fan of triangles from the first point; the centroid of
// that area. Fewer than three points, or no area: 0 and (0, 0).
double rc_polygon_area(const kyRcPoint* pts, int n, kyRcPoint& centroid);
double rc_polygon_area(const std::vector<kyRcPoint>& pts, kyRcPoint& centroid);

// The outline's signed area less those of the openings with three or more points (given in the outline's
// orientation), and the centroid of that net area.
double rc_section_area(const std::vector<kyRcPoint>& outline,
                       const std::array<std::vector<kyRcPoint>, kRcOpeningCount>& openings, kyRcPoint& centroid);

void rc_polygon_bounds(const kyRcPoint* pts, int n, double& minX, double& minY, double& maxX, double& maxY);

// Crossing-number test over the closed polygon.
bool rc_in_polygon(const kyRcPoint* poly, int n, kyRcPoint p);
bool rc_in_polygon(const std::vector<kyRcPoint>& poly, kyRcPoint p);

// Exactly on one of the polygon's edges: the foot of the perpendicular lies within the edge at distance 0.
bool rc_on_polygon_edge(const std::vector<kyRcPoint>& poly, kyRcPoint p);

// Ix, Iy, Ixy about the net centroid by a 100 x 100 grid over the outline's bounding box.
std::array<double, 3> rc_grid_inertia(const std::vector<kyRcPoint>& outline,
                                      const std::array<std::vector<kyRcPoint>, kRcOpeningCount>& openings);

// Turns the points counter-clockwise by t about the origin; a cosine or sine below 5e-7 in size counts as 0.
void rc_rotate_points(std::vector<kyRcPoint>& pts, double t);

// The part of the closed polygon at or above y = level (Sutherland-Hodgman against one half-plane): each
// point at or above the level, each followed by the crossing of the edge that starts at it.
std::vector<kyRcPoint> rc_clip_above(const std::vector<kyRcPoint>& poly, double level);

// Rows to bars; of two bars closer than mergeDistance the later stays. Returns how many bars were merged
// because of their spacing, not counting exact duplicates such as the shared corner bars of rectangular rows.
int rc_expand_line_bars(const std::vector<kyLineBar>& rows, double mergeDistance, std::vector<kySingleBar>& bars);

// Smallest clear distance between two bars, 0 when negative or with fewer than two bars.
double rc_clear_spacing(const std::vector<kySingleBar>& bars, const kyBarDatabase& database);
