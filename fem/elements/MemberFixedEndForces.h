// Equivalent nodal loads of member loads in local axes for the end conditions the releases give. The
// result is 12 terms, end i then end j, each N, Vy, Vz, T, My, Mz, acting on the nodes in the sense of the
// load; every function adds into it.
#pragma once

#include <string>
#include <vector>

#include "tools/kyLoadRecords.h"
#include "tools/kyPropertyRecords.h"

using kyPtLoadIter = std::vector<kyPtLoad>::const_iterator;
using kyLnLoadIter = std::vector<kyLnLoad>::const_iterator;
using kyThermalLoadIter = std::vector<kyThermalLoad>::const_iterator;

// Loads arrive in local axes. A position outside the member throws kyException, and so does an axial load
// or torque on a member released in that direction at both ends.
void FEM_POINT(kyPtLoadIter first, kyPtLoadIter last, double L, const std::string& rel1, const std::string& rel2,
               double fem[12]);
void FEM_LINE(kyLnLoadIter first, kyLnLoadIter last, double L, const std::string& rel1, const std::string& rel2,
              double fem[12]);
// The restrained axial force A E alpha dT of each temperature change.
void FEM_THERMAL(kyThermalLoadIter first, kyThermalLoadIter last, double A, const kyMat& mat, double fem[12]);

// Concentrated loads: forces along y or z (direction 1, 2), moments about y or z (4, 5), axial force or
// torque (0, 3), at distance a from end i.
void _FEM_POINT1(double P, double a, double L, int direction, const std::string& rel1, const std::string& rel2,
                 double fem[12]);
void _FEM_POINT2(double M, double a, double L, int direction, const std::string& rel1, const std::string& rel2,
                 double fem[12]);
void _FEM_POINT3(double P, double a, double L, int direction, const std::string& rel1, const std::string& rel2,
                 double fem[12]);
// Linearly varying loads from w1 at x[0] to w2 at x[1], same directions as the concentrated ones.
void _FEM_LINE1(double w1, double w2, const double x[2], double L, int direction, const std::string& rel1,
                const std::string& rel2, double fem[12]);
void _FEM_LINE2(double w1, double w2, const double x[2], double L, int direction, const std::string& rel1,
                const std::string& rel2, double fem[12]);
void _FEM_LINE3(double w1, double w2, const double x[2], double L, int direction, const std::string& rel1,
                const std::string& rel2, double fem[12]);
