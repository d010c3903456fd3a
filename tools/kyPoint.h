// The 3-D point and vector of the whole system.
#pragma once

struct kyPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    kyPoint() = default;
    kyPoint(double x_, double y_, double z_) : x(x_), y(y_), z(z_) {}

    kyPoint operator+() const { return *this; }
    kyPoint operator-() const { return kyPoint(-x, -y, -z); }
};

// Each component pair agrees within 5e-7 of its sum: two zeros are equal, 0 and 1e-20 are not.
bool operator==(const kyPoint& a, const kyPoint& b);

inline kyPoint operator+(const kyPoint& a, const kyPoint& b)
{
    return kyPoint(a.x + b.x, a.y + b.y, a.z + b.z);
}
inline kyPoint operator-(const kyPoint& a, const kyPoint& b)
{
    return kyPoint(a.x - b.x, a.y - b.y, a.z - b.z);
}
inline kyPoint operator*(double s, const kyPoint& p)
{
    return kyPoint(s * p.x, s * p.y, s * p.z);
}
inline kyPoint operator*(const kyPoint& p, double s)
{
    return kyPoint(s * p.x, s * p.y, s * p.z);
}
inline kyPoint operator/(const kyPoint& p, double s)
{
    return kyPoint(p.x / s, p.y / s, p.z / s);
}

double calc_distance(kyPoint a, kyPoint b);
double square_distance(kyPoint a, kyPoint b);
// Distance of p from the infinite line through a and b; |b - p| when a and b coincide.
double calc_distance(kyPoint p, kyPoint a, kyPoint b);
// Projects p onto the line a-b in the X-Y plane: t along a-b (not limited to [0, 1]) and foot.x, foot.y.
// foot.z is left as the caller set it and enters the returned 3-D distance from p to foot.
double calc_distance2(kyPoint& foot, double& t, kyPoint a, kyPoint b, kyPoint p);
// Distance of p from the segment a-b into d when the foot lies on the segment (ends included); otherwise
// false and d unchanged. A segment of zero length has its foot at a.
bool calc_distance3(double& d, kyPoint p, kyPoint a, kyPoint b);

// Angle between two vectors, 0 to pi; 0 when either is zero.
double calc_angle(kyPoint a, kyPoint b);
// Angle from a to b in the X-Y plane, -pi to pi, counter-clockwise positive; opposite vectors give +pi.
double CalcSignedAngle2D(const kyPoint& a, const kyPoint& b);

double dot(kyPoint a, kyPoint b);
void cross(kyPoint& out, kyPoint a, kyPoint b);
// (c - b) x (a - b), not scaled.
void normal(kyPoint& out, kyPoint a, kyPoint b, kyPoint c);
// To unit length; a zero vector is left as it is.
void normalize(kyPoint& v);

kyPoint add(kyPoint a, kyPoint b);
kyPoint subtract(kyPoint a, kyPoint b);
void subtract_points(kyPoint* pts, int n, kyPoint origin);
kyPoint scalePoint(const kyPoint& p, double s);
// out = a + t (b - a), any t.
void pt_interpolate(kyPoint& out, const kyPoint& a, const kyPoint& b, double t);
void extend_point(kyPoint* out, kyPoint base, kyPoint d, double t);
void extend_point(kyPoint* out, kyPoint base, kyPoint d1, kyPoint d2, double t1, double t2);

// Same direction (unit vectors equal as points are); false when either vector is zero.
bool is_parallel(kyPoint a, kyPoint b);
bool is_parallel_two_ways(kyPoint a, kyPoint b);

double clamp(double x, double lo, double hi);

// Direction-cosine matrix: row i is local axis i in global components; m x global = local.
void transform_point(kyPoint* p, const double m[3][3]);
void calc_cos(double m[3][3], const kyPoint axes[3]);
// T (n x n, by rows) repeats m along the diagonal in whole 3 x 3 blocks; everything else 0.
void cos_matrix(double* T, const double m[3][3], int n);
// out[0..lastRow] = A v, A by rows with lastColumn + 1 entries each. out must not overlap v.
void matrix_times_vector(double* out, const double* A, const double* v, int lastRow, int lastColumn);

// Right-handed rotation about a global axis through the origin (0 X, 1 Y, anything else Z), in place.
void rotate(kyPoint* pts, int n, double angle, int axis);
// Right-handed rotation about an axis through the origin; p itself when the axis is zero.
kyPoint arbitrary_rotate(kyPoint p, double angle, kyPoint axis);
