// Adds a symmetric element matrix into the upper triangle of the global stiffness, either the sparse
// assembly store or the 64-bit skyline array.
#pragma once

#include "fem/system/kySolutionData.h"

// lv[1..count]: the element's 1-based equation numbers, 0 for a degree of freedom without an equation.
// ke: count x count by rows. With a store the terms go there and K, maxa are not used; without one they go
// to K at maxa[c] + c - r for row r <= column c.
void AssembleElementMatrix(kySparseStore* store, double* K, const int* maxa, const int* lv, const double* ke,
                           int count);
