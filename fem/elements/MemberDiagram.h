// Internal forces and deflections along one member from its loads, in closed form.
//
// Sign rules (local axes, loads already localised): the member is treated as simply supported, so end moments
// and end axial forces enter as point loads at the ends. Along the member dM3/ds = V2 and dV2/ds = w2 for a
// force w2 along y; N is positive in tension. Loads are given as fractions of L (distance type 0) or lengths.
#pragma once

#include <span>
#include <vector>

#include "tools/kyLoadRecords.h"
#include "tools/kyResultRecords.h"

// Appends one station per output position with x = s / L, the load contributions to the six forces and zero
// deflections. The positions are those of BREAK_POINTS for n segments.
void VMD(std::vector<kyVMD>& diagram, std::span<const kyPtLoad> ptLoads, std::span<const kyLnLoad> lnLoads, double L,
         int n);

// The six force contributions (N, V2, V3, T, M2, M3) at the distance s from the first node.
void VMD_X(double values[6], std::span<const kyPtLoad> ptLoads, std::span<const kyLnLoad> lnLoads, double L, double s);
void VMD_POINT(std::span<const kyPtLoad> ptLoads, double L, double s, double values[6]);
void VMD_LINE(std::span<const kyLnLoad> lnLoads, double L, double s, double values[6]);

// Formula routines; each adds to the shear V and moment M (or the single force F) given.
// A force P across the member at d.
void _VMD_POINT1(double P, double d, double s, double L, double& V, double& M);
// A concentrated moment C at d; k is +1 for a moment about z (V2, M3) and -1 about y (V3, M2).
void _VMD_POINT2(double C, double d, double s, double L, double k, double& V, double& M);
// An axial force or torque P at d.
void _VMD_POINT3(double P, double d, double s, double L, double& F);
// A force across the member varying linearly from w1 at x1 to w2 at x2 (lengths).
void _VMD_LINE1(double w1, double w2, double x1, double x2, double s, double L, double& V, double& M);
// A distributed moment varying linearly from w1 at x1 to w2 at x2; k as for _VMD_POINT2.
void _VMD_LINE2(double w1, double w2, double x1, double x2, double s, double L, double k, double& V, double& M);
// A distributed axial force or torque.
void _VMD_LINE3(double w1, double w2, double x1, double x2, double s, double L, double& F);

// Replaces stations by the sorted, distinct output distances for n equal segments, the load positions and,
// when a diagram is given, its moment and shear zero crossings and its peaks. Distances outside 0..L are
// dropped. Returns the number of stations.
int BREAK_POINTS(std::vector<double>& stations, std::span<const kyPtLoad> ptLoads, std::span<const kyLnLoad> lnLoads,
                 double L, int n, const std::vector<kyVMD>* diagram);

// Writes D2 and D3 of every station by the unit-load method: b = EIz (with M3), c = EIy (with M2), d and e the
// shear stiffnesses for V2 and V3 (0 leaves shear out). type 0 simply supported, 1 cantilever fixed at the
// second node, 2 cantilever fixed at the first node.
void deflection(std::vector<kyVMD>& diagram, double L, double b, double c, double d, double e, int type);
