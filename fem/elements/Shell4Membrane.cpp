/*
 * Forms the in-plane stiffness, stress resultants and thermal nodal forces of a four-node
 * quadrilateral. Each integral is a sum over the 2 x 2 Gauss points, whose weights are 1, so detJ
 * alone scales a point's share. The strain matrices take their Cartesian derivatives from
 * GetMembraneJacobi; add_AtDC turns them into stiffness blocks. With the bubble modes switched on,
 * the blocks of GetIncompatibleKs are condensed to eight freedoms, and the stress recovery repeats
 * that condensation to get the bubble amplitudes back from the displacements. Nothing is kept
 * between calls.
 */
#include "fem/elements/Shell4Membrane.h"

#include <cmath>

#include "fem/system/kyMatrix.h"

namespace {

const double g = 1.0 / std::sqrt(3.0);
const double kGauss[4][2] = {{-g, -g}, {g, -g}, {g, g}, {-g, g}};
// Natural coordinates of the centre and then of corners 1 to 4, which fixes the row order of S in
// ElemMembraneStresses.
const double kStressPoints[5][2] = {{0.0, 0.0}, {-1.0, -1.0}, {1.0, -1.0}, {1.0, 1.0}, {-1.0, 1.0}};

// D[0] serves both normal directions and D[1] couples them, so only a material with equal
// stiffness along x and y fits. With D = (10, 3, 3.5) and e = (1, 0, 2) the result is (10, 3, 7).
void times_D(double s[3], const double D[3], const double e[3])
{
    s[0] = D[0] * e[0] + D[1] * e[1];
    s[1] = D[1] * e[0] + D[0] * e[1];
    s[2] = D[2] * e[2];
}

// out (rows x cols) += w A^T D C, with A 3 x rows and C 3 x cols, all row-major.
void add_AtDC(double* out, const double* A, int rows, const double* C, int cols, const double D[3], double w)
{
    for (int j = 0; j < cols; ++j) {
        // Column j of C is one strain vector; D is applied to it once and the product is reused
        // for every row of A.
        const double c[3] = {C[j], C[cols + j], C[2 * cols + j]};
        double dc[3];
        times_D(dc, D, c);
        for (int i = 0; i < rows; ++i)
            out[i * cols + j] += w * (A[i] * dc[0] + A[rows + i] * dc[1] + A[2 * rows + i] * dc[2]);
    }
}

// The bubble strains less their element average.
void corrected_BI(double BIt[3][4], double& detJ, const double BIC[3][4], const kyPoint corners[4], double xi,
                  double eta)
{
    GetMembraneBI(BIt, detJ, corners, xi, eta);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            BIt[i][j] -= BIC[i][j];
}

// K = Kcc - Kci Kii^-1 Kic, and Kii^-1 Kic for the recovery of the bubble amplitudes.
void condensed_K(double K[8][8], double KiiKic[4][8], const double D[3], const kyPoint corners[4])
{
    // The bubble freedoms carry no outside load, so their equations Kic d + Kii b = 0 give b =
    // -Kii^-1 Kic d. Putting this into the corner equations leaves the 8 x 8 matrix.
    double Kcc[8][8], Kci[8][4], Kic[4][8], Kii[4][4], KiiInv[4][4], KciKiiKic[8][8];
    GetIncompatibleKs(Kcc, Kci, Kic, Kii, D, corners);
    mat_inverse(&KiiInv[0][0], &Kii[0][0], 4);
    // The trailing arguments are highest indices, not counts: 3, 3, 7 multiplies a 4 x 4 by a 4 x
    // 8 matrix. mat_inverse above takes the plain size 4.
    mat_multiply(&KiiKic[0][0], &KiiInv[0][0], &Kic[0][0], 3, 3, 7);
    mat_multiply(&KciKiiKic[0][0], &Kci[0][0], &KiiKic[0][0], 7, 3, 7);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            K[i][j] = Kcc[i][j] - KciKiiKic[i][j];
}

// B is read by rows with cols entries each, so one routine serves both the 3 x 8 corner matrix and
// the 3 x 4 bubble matrix.
void strain_of(double e[3], const double* B, int cols, const double* d)
{
    for (int i = 0; i < 3; ++i) {
        e[i] = 0.0;
        for (int j = 0; j < cols; ++j)
            e[i] += B[i * cols + j] * d[j];
    }
}

} // namespace

// For a rectangle a by b with sides along x and y, J is diag(a/2, b/2) and detJ is ab/4 at every
// point. Corners numbered clockwise make detJ negative, which would turn the sign of every
// integral built on it.
void GetMembraneJacobi(double J[2][2], double Jinv[2][2], double& detJ, double dN[2][4], const kyPoint corners[4],
                       double xi, double eta)
{
    dN[0][0] = -(1.0 - eta) / 4.0;
    dN[0][1] = (1.0 - eta) / 4.0;
    dN[0][2] = (1.0 + eta) / 4.0;
    dN[0][3] = -(1.0 + eta) / 4.0;
    dN[1][0] = -(1.0 - xi) / 4.0;
    dN[1][1] = -(1.0 + xi) / 4.0;
    dN[1][2] = (1.0 + xi) / 4.0;
    dN[1][3] = (1.0 - xi) / 4.0;
    for (int i = 0; i < 2; ++i) {
        J[i][0] = 0.0;
        J[i][1] = 0.0;
        for (int n = 0; n < 4; ++n) {
            J[i][0] += dN[i][n] * corners[n].x;
            J[i][1] += dN[i][n] * corners[n].y;
        }
    }
    detJ = J[0][0] * J[1][1] - J[1][0] * J[0][1];
    Jinv[0][0] = J[1][1] / detJ;
    Jinv[0][1] = -J[0][1] / detJ;
    Jinv[1][0] = -J[1][0] / detJ;
    Jinv[1][1] = J[0][0] / detJ;
}

// The chain rule turns the natural derivatives into dN/dx and dN/dy; u uses the even columns and v
// the odd ones. The shear row holds dy under u and dx under v, since gxy = du/dy + dv/dx.
void GetMembraneB(double B[3][8], double& detJ, const kyPoint corners[4], double xi, double eta)
{
    double J[2][2], Jinv[2][2], dN[2][4];
    GetMembraneJacobi(J, Jinv, detJ, dN, corners, xi, eta);
    for (int n = 0; n < 4; ++n) {
        const double dx = Jinv[0][0] * dN[0][n] + Jinv[0][1] * dN[1][n];
        const double dy = Jinv[1][0] * dN[0][n] + Jinv[1][1] * dN[1][n];
        B[0][2 * n] = dx;
        B[0][2 * n + 1] = 0.0;
        B[1][2 * n] = 0.0;
        B[1][2 * n + 1] = dy;
        B[2][2 * n] = dy;
        B[2][2 * n + 1] = dx;
    }
}

void GetMembraneBI(double BI[3][4], double& detJ, const kyPoint corners[4], double xi, double eta)
{
    double J[2][2], Jinv[2][2], dN[2][4];
    GetMembraneJacobi(J, Jinv, detJ, dN, corners, xi, eta);
    // d(P1)/d(xi) = -2 xi, d(P2)/d(eta) = -2 eta, the cross derivatives vanish.
    const double p1x = Jinv[0][0] * (-2.0 * xi);
    const double p1y = Jinv[1][0] * (-2.0 * xi);
    const double p2x = Jinv[0][1] * (-2.0 * eta);
    const double p2y = Jinv[1][1] * (-2.0 * eta);
    // Columns follow the order u of P1, v of P1, u of P2, v of P2, and the bubble amplitudes in
    // ElemMembraneStresses use the same order.
    const double rows[3][4] = {{p1x, 0.0, p2x, 0.0}, {0.0, p1y, 0.0, p2y}, {p1y, p1x, p2y, p2x}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            BI[i][j] = rows[i][j];
}

// The average is weighted by detJ, so it is taken over true area. In a parallelogram detJ is
// constant and the strains are odd in xi and eta, so the four points cancel and the result is
// zero.
void GetBIC(double BIC[3][4], const kyPoint corners[4])
{
    double sum[3][4] = {};
    double area = 0.0;
    for (const auto& p : kGauss) {
        double BI[3][4], detJ;
        GetMembraneBI(BI, detJ, corners, p[0], p[1]);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 4; ++j)
                sum[i][j] += BI[i][j] * detJ;
        // With unit weights the four detJ add up to the area: a 2 by 1 rectangle gives 4 times 0.5
        // = 2.
        area += detJ;
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 4; ++j)
            BIC[i][j] = sum[i][j] / area;
}

void GetCompatibleK(double K[8][8], const double D[3], const kyPoint corners[4])
{
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            K[i][j] = 0.0;
    for (const auto& p : kGauss) {
        double B[3][8], detJ;
        GetMembraneB(B, detJ, corners, p[0], p[1]);
        add_AtDC(&K[0][0], &B[0][0], 8, &B[0][0], 8, D, detJ);
    }
}

void GetIncompatibleKs(double Kcc[8][8], double Kci[8][4], double Kic[4][8], double Kii[4][4], const double D[3],
                       const kyPoint corners[4])
{
    // The average must be known before the loop, as every bubble strain below is shifted by it.
    // The shifted strains integrate to zero, so a constant strain gives Kic d = 0 and leaves the
    // bubbles unexcited.
    double BIC[3][4];
    GetBIC(BIC, corners);
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            Kcc[i][j] = 0.0;
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 4; ++j)
            Kci[i][j] = Kic[j][i] = 0.0;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            Kii[i][j] = 0.0;
    for (const auto& p : kGauss) {
        double B[3][8], BIt[3][4], detJ;
        GetMembraneB(B, detJ, corners, p[0], p[1]);
        // Overwrites detJ with the same value, since both calls use the same point and corners.
        corrected_BI(BIt, detJ, BIC, corners, p[0], p[1]);
        add_AtDC(&Kcc[0][0], &B[0][0], 8, &B[0][0], 8, D, detJ);
        add_AtDC(&Kci[0][0], &B[0][0], 8, &BIt[0][0], 4, D, detJ);
        add_AtDC(&Kic[0][0], &BIt[0][0], 4, &B[0][0], 8, D, detJ);
        add_AtDC(&Kii[0][0], &BIt[0][0], 4, &BIt[0][0], 4, D, detJ);
    }
}

void ElemMembraneStiffness(double K[8][8], const double D[3], const kyPoint corners[4], bool bIncompatible)
{
    if (!bIncompatible) {
        GetCompatibleK(K, D, corners);
        return;
    }
    double KiiKic[4][8];
    condensed_K(K, KiiKic, D, corners);
}

void ElemMembraneStresses(double S[5][3], double f[8], const double d[8], const kyPoint corners[4], const double D[3],
                          bool bIncompatible)
{
    double K[8][8];
    double a[4] = {};
    double BIC[3][4] = {};
    if (bIncompatible) {
        double KiiKic[4][8];
        condensed_K(K, KiiKic, D, corners);
        // The strains below need the same average that the condensation used; another one would
        // not match the amplitudes.
        GetBIC(BIC, corners);
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 8; ++j)
                a[i] += KiiKic[i][j] * d[j];
    } else {
        GetCompatibleK(K, D, corners);
    }

    // Strains are evaluated directly at the centre and the corners, not extrapolated from the
    // Gauss points. At a corner detJ depends on the two edges meeting there, so they must not lie
    // in one line.
    for (int n = 0; n < 5; ++n) {
        const double xi = kStressPoints[n][0];
        const double eta = kStressPoints[n][1];
        double B[3][8], detJ, e[3];
        GetMembraneB(B, detJ, corners, xi, eta);
        strain_of(e, &B[0][0], 8, d);
        if (bIncompatible) {
            // The condensed equations give the bubble amplitudes as -a.
            double BIt[3][4], eI[3];
            corrected_BI(BIt, detJ, BIC, corners, xi, eta);
            strain_of(eI, &BIt[0][0], 4, a);
            for (int i = 0; i < 3; ++i)
                e[i] -= eI[i];
        }
        times_D(S[n], D, e);
    }

    // K is the condensed matrix when the bubbles are on, so these forces match the stiffness the
    // element gave to the system.
    for (int i = 0; i < 8; ++i) {
        f[i] = 0.0;
        for (int j = 0; j < 8; ++j)
            f[i] += K[i][j] * d[j];
    }
}

void GetMembraneThermalForces(double f[8], const kyPoint corners[4], const double D[3], double alpha, double dT)
{
    // Free expansion has no shear. With alpha = 1e-5 and dT = 30 both normal strains are 3e-4, and
    // each normal resultant is (D[0] + D[1]) times that.
    const double e[3] = {alpha * dT, alpha * dT, 0.0};
    double s[3];
    times_D(s, D, e);
    for (int i = 0; i < 8; ++i)
        f[i] = 0.0;
    for (const auto& p : kGauss) {
        double B[3][8], detJ;
        GetMembraneB(B, detJ, corners, p[0], p[1]);
        for (int i = 0; i < 8; ++i)
            f[i] += (B[0][i] * s[0] + B[1][i] * s[1] + B[2][i] * s[2]) * detJ;
    }
}
