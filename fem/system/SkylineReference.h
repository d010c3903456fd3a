// The plain loops of the skyline and eigen solvers' kernels, one operation at a time in the documented
// order. The fast kernels (SkylineKernels.h) must give the same bits; tests and benchmarks compare them.
#pragma once

#include "qfloat128/double128.h"

namespace kySkylineReference {

using kvsDouble128NS::double128;

// The static factorization; throws int e at a non-positive pivot unless tolerated (then returns 0).
int Factorize(double* K, const int* maxa, int n, bool tolerate);
int Factorize(double128* K, const int* maxa, int n, bool tolerate);

// Reduction, diagonal and back-substitution of one load vector with the static factors.
void Substitute(const double* K, double128* V, const int* maxa, int n);
void Substitute(const double128* K, double128* V, const int* maxa, int n);

// The eigen solver's DECOMP (without its messages) and ReduceBackSubstitute. The 64-bit reduction takes each
// row's terms off one by one from the top of its column, the 128-bit one takes off their sum from the row above up.
void Decomp(double* A, const int* MAXA, int NN, int ISH);
void Decomp(double128* A, const int* MAXA, int NN, int ISH);
void ReduceBack(const double* A, double* V, const int* MAXA, int NN);
void ReduceBack(const double128* A, double128* V, const int* MAXA, int NN);

// The subspace iteration's projection P(j, i) = sum over k of R[k][i] T[k][j] (i >= j, packed row by row,
// one-based) and its change of basis R = R VEC, each sum in the order of its index.
void Project(double* const* R, double* const* T, double* P, int NN, int NC);
void Project(double128* const* R, double128* const* T, double128* P, int NN, int NC);
void TimesMatrix(double** R, double* const* VEC, int NN, int NC);
void TimesMatrix(double128** R, double128* const* VEC, int NN, int NC);

} // namespace kySkylineReference
