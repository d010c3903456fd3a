// In-plane part of the four-node flat shell: the bilinear quadrilateral in the shell's local x-y plane,
// optionally enriched with four condensed bubble modes whose strains are shifted to a zero element average so
// that a distorted element still reproduces constant strain.
//
// Corners are in local coordinates (z ignored), numbered counter-clockwise; natural corners are (-1, -1),
// (1, -1), (1, 1), (-1, 1). Degrees of freedom: u, v of corner 1, then of corner 2, ... Strains (ex, ey, gxy).
// D = (D11, D12, D33) holds the thickness, so D times a strain is a resultant per unit length.
#pragma once

#include "tools/kyPoint.h"

// dN rows: dNi/dxi, dNi/deta. J = dN times the corner (x, y). A singular J gives infinite Jinv.
void GetMembraneJacobi(double J[2][2], double Jinv[2][2], double& detJ, double dN[2][4], const kyPoint corners[4],
                       double xi, double eta);
// Compatible strain matrix at (xi, eta).
void GetMembraneB(double B[3][8], double& detJ, const kyPoint corners[4], double xi, double eta);
// Strains of the bubble modes 1 - xi^2 and 1 - eta^2; columns: u of P1, v of P1, u of P2, v of P2.
void GetMembraneBI(double BI[3][4], double& detJ, const kyPoint corners[4], double xi, double eta);
// Element average of BI (zero for a parallelogram).
void GetBIC(double BIC[3][4], const kyPoint corners[4]);

void GetCompatibleK(double K[8][8], const double D[3], const kyPoint corners[4]);
// Blocks of the enriched stiffness, with the averaged bubble strains BI - BIC.
void GetIncompatibleKs(double Kcc[8][8], double Kci[8][4], double Kic[4][8], double Kii[4][4], const double D[3],
                       const kyPoint corners[4]);

// The bubble modes are condensed out when bIncompatible is set.
void ElemMembraneStiffness(double K[8][8], const double D[3], const kyPoint corners[4], bool bIncompatible);
// S: (Nx, Ny, Nxy) at the centre, then corners 1 to 4; f: nodal forces K d.
void ElemMembraneStresses(double S[5][3], double f[8], const double d[8], const kyPoint corners[4], const double D[3],
                          bool bIncompatible);
// Nodal forces of the free thermal strain alpha dT in both directions (compatible strains always).
void GetMembraneThermalForces(double f[8], const kyPoint corners[4], const double D[3], double alpha, double dT);
