#include "fem/elements/Shell4Bending.h"

#include <cmath>

#include "fem/system/kyMatrix.h"

namespace {

const double g = 1.0 / std::sqrt(3.0);

// Curvatures (w,xx, w,yy, 2 w,xy) of the twelve polynomial terms at (x, y).
void kirchhoff_Q(double Q[3][12], double x, double y)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 12; ++j)
            Q[i][j] = 0.0;
    Q[0][3] = 2.0;
    Q[0][6] = 6.0 * x;
    Q[0][7] = 2.0 * y;
    Q[0][10] = 6.0 * x * y;
    Q[1][5] = 2.0;
    Q[1][8] = 2.0 * x;
    Q[1][9] = 6.0 * y;
    Q[1][11] = 6.0 * x * y;
    Q[2][4] = 2.0;
    Q[2][7] = 4.0 * x;
    Q[2][8] = 4.0 * y;
    Q[2][10] = 6.0 * x * x;
    Q[2][11] = 6.0 * y * y;
}

void times_Db(double m[3], const double Db[3], const double k[3])
{
    m[0] = Db[0] * k[0] + Db[1] * k[1];
    m[1] = Db[1] * k[0] + Db[0] * k[1];
    m[2] = Db[2] * k[2];
}

template <int R, int C> void times_vector(double out[R], const double (&A)[R][C], const double* v)
{
    for (int i = 0; i < R; ++i) {
        out[i] = 0.0;
        for (int j = 0; j < C; ++j)
            out[i] += A[i][j] * v[j];
    }
}

// The corners in the natural (r, s) coordinates of the MITC4 element.
const double kMitcCorners[4][2] = {{1.0, 1.0}, {-1.0, 1.0}, {-1.0, -1.0}, {1.0, -1.0}};

// Covariant shear strain along the edge a-b, as a row over the twelve freedoms: the slope of w from a to b plus
// the mean rotation of the edge's end points projected on it, halved as d/dr of the bilinear map is.
void add_edge_shear(double row[12], int a, int b, double w, const kyPoint corners[4])
{
    const double dx = (corners[a].x - corners[b].x) / 4.0;
    const double dy = (corners[a].y - corners[b].y) / 4.0;
    row[3 * a] += w * 0.5;
    row[3 * b] -= w * 0.5;
    for (const int n : {a, b}) {
        row[3 * n + 1] -= w * dy;
        row[3 * n + 2] += w * dx;
    }
}

} // namespace

void GetBendingA(double Ainv[12][12], const kyPoint corners[4])
{
    double A[12][12];
    for (int n = 0; n < 4; ++n) {
        const double x = corners[n].x;
        const double y = corners[n].y;
        const double w[12] = {1.0,       x,         y,         x * x,     x * y,         y * y,
                              x * x * x, x * x * y, x * y * y, y * y * y, x * x * x * y, x * y * y * y};
        const double wy[12] = {0.0, 0.0,   1.0,         0.0,         x,         2.0 * y,
                               0.0, x * x, 2.0 * x * y, 3.0 * y * y, x * x * x, 3.0 * x * y * y};
        const double mwx[12] = {0.0,          -1.0,   0.0, -2.0 * x,         -y,        0.0, -3.0 * x * x,
                                -2.0 * x * y, -y * y, 0.0, -3.0 * x * x * y, -y * y * y};
        for (int j = 0; j < 12; ++j) {
            A[3 * n][j] = w[j];
            A[3 * n + 1][j] = wy[j];
            A[3 * n + 2][j] = mwx[j];
        }
    }
    mat_inverse(&Ainv[0][0], &A[0][0], 12);
}

void ElemBendingStiffness(double K[12][12], const double Db[3], const kyPoint corners[4])
{
    const double a = calc_distance(corners[0], corners[1]);
    const double b = calc_distance(corners[0], corners[3]);
    const double xs[2] = {(1.0 - g) * a / 2.0, (1.0 + g) * a / 2.0};
    const double ys[2] = {(1.0 - g) * b / 2.0, (1.0 + g) * b / 2.0};
    const double weight = a * b / 4.0;

    // H = sum of weight Q^T Db Q over the coefficients, lower triangle.
    double H[12][12] = {};
    for (const double x : xs)
        for (const double y : ys) {
            double Q[3][12];
            kirchhoff_Q(Q, x, y);
            for (int j = 0; j < 12; ++j) {
                const double qj[3] = {Q[0][j], Q[1][j], Q[2][j]};
                double m[3];
                times_Db(m, Db, qj);
                for (int i = j; i < 12; ++i)
                    H[i][j] += weight * (Q[0][i] * m[0] + Q[1][i] * m[1] + Q[2][i] * m[2]);
            }
        }
    for (int i = 0; i < 12; ++i)
        for (int j = i + 1; j < 12; ++j)
            H[i][j] = H[j][i];

    double Ainv[12][12], HAinv[12][12];
    GetBendingA(Ainv, corners);
    mat_multiply(&HAinv[0][0], &H[0][0], &Ainv[0][0], 11, 11, 11);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j <= i; ++j) {
            double sum = 0.0;
            for (int m = 0; m < 12; ++m)
                sum += Ainv[m][i] * HAinv[m][j];
            K[i][j] = sum;
            K[j][i] = sum;
        }
}

void KirchoffBendingStresses(double S[5][5], const double d[12], const kyPoint corners[4], const double Db[3])
{
    double Ainv[12][12], c[12];
    GetBendingA(Ainv, corners);
    times_vector<12, 12>(c, Ainv, d);

    kyPoint points[5];
    points[0] = (corners[0] + corners[1] + corners[2] + corners[3]) / 4.0;
    for (int n = 0; n < 4; ++n)
        points[n + 1] = corners[n];

    const double twist = 2.0 * Db[1] + 4.0 * Db[2];
    const double twist3 = 6.0 * Db[1] + 12.0 * Db[2];
    for (int n = 0; n < 5; ++n) {
        const double x = points[n].x;
        const double y = points[n].y;
        double Q[3][12], k[3];
        kirchhoff_Q(Q, x, y);
        times_vector<3, 12>(k, Q, c);
        times_Db(S[n], Db, k);
        S[n][3] = 6.0 * Db[0] * c[6] + twist * c[8] + 6.0 * Db[0] * y * c[10] + twist3 * y * c[11];
        S[n][4] = twist * c[7] + 6.0 * Db[0] * c[9] + twist3 * x * c[10] + 6.0 * Db[0] * x * c[11];
    }
}

void GetMIT4B(double Bb[3][12], double Bs[2][12], double& detJ, double r, double s, const kyPoint corners[4])
{
    double dh[2][4];
    for (int n = 0; n < 4; ++n) {
        const double rn = kMitcCorners[n][0];
        const double sn = kMitcCorners[n][1];
        dh[0][n] = rn * (1.0 + sn * s) / 4.0;
        dh[1][n] = sn * (1.0 + rn * r) / 4.0;
    }
    double J[2][2] = {};
    for (int i = 0; i < 2; ++i)
        for (int n = 0; n < 4; ++n) {
            J[i][0] += dh[i][n] * corners[n].x;
            J[i][1] += dh[i][n] * corners[n].y;
        }
    detJ = J[0][0] * J[1][1] - J[1][0] * J[0][1];
    double Jinv[2][2];
    mat_inverse(&Jinv[0][0], &J[0][0], 2);

    for (int n = 0; n < 4; ++n) {
        const double hx = Jinv[0][0] * dh[0][n] + Jinv[0][1] * dh[1][n];
        const double hy = Jinv[1][0] * dh[0][n] + Jinv[1][1] * dh[1][n];
        const int c = 3 * n;
        Bb[0][c] = 0.0;
        Bb[0][c + 1] = 0.0;
        Bb[0][c + 2] = -hx;
        Bb[1][c] = 0.0;
        Bb[1][c + 1] = hy;
        Bb[1][c + 2] = 0.0;
        Bb[2][c] = 0.0;
        Bb[2][c + 1] = hx;
        Bb[2][c + 2] = -hy;
    }

    // Covariant shears tied at the edge mid-points: e_r on edges 1-2 (s = 1) and 4-3 (s = -1), e_s on edges
    // 1-4 (r = 1) and 2-3 (r = -1).
    double er[12] = {}, es[12] = {};
    add_edge_shear(er, 0, 1, (1.0 + s) / 2.0, corners);
    add_edge_shear(er, 3, 2, (1.0 - s) / 2.0, corners);
    add_edge_shear(es, 0, 3, (1.0 + r) / 2.0, corners);
    add_edge_shear(es, 1, 2, (1.0 - r) / 2.0, corners);
    // (e_r, e_s) = J (gxz, gyz) at the point itself. The direction of the element's mean r and s axes taken
    // with unsigned angles would flip the sign of a term whenever an axis points below local x, and the mean
    // directions alone would lose constant shear in a trapezoid.
    for (int j = 0; j < 12; ++j) {
        Bs[0][j] = Jinv[0][0] * er[j] + Jinv[0][1] * es[j];
        Bs[1][j] = Jinv[1][0] * er[j] + Jinv[1][1] * es[j];
    }
}

void MIT4BendingStiffness(double K[12][12], const double Db[3], double k, const kyPoint corners[4])
{
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            K[i][j] = 0.0;
    for (const double r : {-g, g})
        for (const double s : {-g, g}) {
            double Bb[3][12], Bs[2][12], detJ;
            GetMIT4B(Bb, Bs, detJ, r, s, corners);
            for (int j = 0; j < 12; ++j) {
                const double bj[3] = {Bb[0][j], Bb[1][j], Bb[2][j]};
                double m[3];
                times_Db(m, Db, bj);
                for (int i = 0; i < 12; ++i)
                    K[i][j] += detJ * (Bb[0][i] * m[0] + Bb[1][i] * m[1] + Bb[2][i] * m[2] +
                                       k * (Bs[0][i] * Bs[0][j] + Bs[1][i] * Bs[1][j]));
            }
        }
}

void MIT4BendingStresses(double S[5][5], const double d[12], const kyPoint corners[4], const double Db[3], double k)
{
    const double points[5][2] = {{0.0, 0.0}, {1.0, 1.0}, {-1.0, 1.0}, {-1.0, -1.0}, {1.0, -1.0}};
    for (int n = 0; n < 5; ++n) {
        double Bb[3][12], Bs[2][12], detJ, kappa[3], gamma[2];
        GetMIT4B(Bb, Bs, detJ, points[n][0], points[n][1], corners);
        times_vector<3, 12>(kappa, Bb, d);
        times_vector<2, 12>(gamma, Bs, d);
        times_Db(S[n], Db, kappa);
        // Moments are Db times w'' (the negative of the through-thickness integral of stress times z), so the
        // shears that balance them are -k gamma.
        S[n][3] = -k * gamma[0];
        S[n][4] = -k * gamma[1];
    }
}
