// Static condensation helpers of the beam group.
#pragma once

#include <string>

namespace kvsBeamCondense {

// The released local DOFs (0..11) of the two end codes in ascending order; returns their count.
int ReleasedDofs(int r[12], const std::string& rel1, const std::string& rel2);
// inv (m x m by rows) = inverse of k restricted to the DOFs r. Throws "Singular matrix in routine ludcmp"
// when the released set is a mechanism of the member: a DOF without stiffness, or a condensed stiffness
// that is rounding noise beside the terms it came from.
void ReleasedInverse(double inv[144], const double k[144], const int r[12], int m);

} // namespace kvsBeamCondense
