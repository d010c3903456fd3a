// Plate-bending part of the four-node flat shell: the thin-plate twelve-term rectangle and the thick-plate
// MITC4 quadrilateral (mixed-interpolated transverse shear).
//
// Degrees of freedom per corner, corners 1 to 4 in order: w, thx (rotation about local x), thy (rotation
// about local y); in thin-plate terms thx = dw/dy and thy = -dw/dx. Db = (Db11, Db12, Db33); curvatures
// (kx, ky, kxy) = (w,xx, w,yy, 2 w,xy); moments Db times curvature, so a positive moment wants bottom steel.
// Resultants per point: (Mx, My, Mxy, Qx, Qy), with Qx = dMx/dx + dMxy/dy and Qy = dMy/dy + dMxy/dx.
#pragma once

#include "tools/kyPoint.h"

// The thin-plate rectangle takes its corners as (0, 0), (a, 0), (a, b), (0, b).
// Ainv maps the twelve corner values to the polynomial coefficients.
void GetBendingA(double Ainv[12][12], const kyPoint corners[4]);
// Exactly symmetric.
void ElemBendingStiffness(double K[12][12], const double Db[3], const kyPoint corners[4]);
// At the centre, then corners 1 to 4.
void KirchoffBendingStresses(double S[5][5], const double d[12], const kyPoint corners[4], const double Db[3]);

// MITC4: any convex counter-clockwise quadrilateral. Bb gives the curvatures, Bs the Cartesian transverse shear
// strains (dw/dx + thy, dw/dy - thx) tied along the edges; detJ of the natural (r, s) map at (r, s).
void GetMIT4B(double Bb[3][12], double Bs[2][12], double& detJ, double r, double s, const kyPoint corners[4]);
// k: transverse shear stiffness per unit length.
void MIT4BendingStiffness(double K[12][12], const double Db[3], double k, const kyPoint corners[4]);
// At the centre, then corners 1 to 4.
void MIT4BendingStresses(double S[5][5], const double d[12], const kyPoint corners[4], const double Db[3], double k);
