// In-place L D L^T factorization of a symmetric skyline matrix and the solution of a load vector with it,
// once on a double stiffness (solver setting 0) and once on a double128 one. Arrays are one-based:
// K[maxa[c]] is the diagonal of column c, K[maxa[c] + c - r] the term of row r above it.
#pragma once

#include "qfloat128/double128.h"

class kyRunControl;

enum { kSkylineFactorize = 1, kSkylineSolve = 2 };

// mode 1 factorises K in place (V unused); mode 2 replaces V (n + 1 terms, entry 0 unused) by the solution.
// model, when not null, gets the progress and is polled for Escape. A non-positive pivot at equation e is
// thrown as int e, or with `tolerate` recorded and the factorization goes on: then the result is 0, else 1.
int SkylineSolve(kyRunControl* model, double* K, kvsDouble128NS::double128* V, const int* maxa, int n, int comb,
                 int mode, bool tolerate);
int SkylineSolve(kyRunControl* model, kvsDouble128NS::double128* K, kvsDouble128NS::double128* V, const int* maxa,
                 int n, int comb, int mode, bool tolerate);

// Reduction and back-substitution of `count` load vectors in one pass over the factors; each vector gets
// the bits that mode 2 gives it alone.
void SkylineSolveMany(kyRunControl* model, const double* K, kvsDouble128NS::double128* const* V, int count,
                      const int* maxa, int n);
void SkylineSolveMany(kyRunControl* model, const kvsDouble128NS::double128* K, kvsDouble128NS::double128* const* V,
                      int count, const int* maxa, int n);
