// The numeric kernels of the skyline solvers, fast but with the arithmetic of the plain loops they replace
// (kept in SkylineReference.h): every sum is formed in the same order and every product and sum rounds as
// before, so the results are the same bits. Speed comes from order-free changes only: several columns of
// the factorization share each pass over an earlier column, several right-hand sides share each pass over
// the factor, and binary128 products and sums run in inline integer arithmetic.
#pragma once

#include <functional>

#include "qfloat128/double128.h"

class kyRunControl;

namespace kySkylineKernels {

using kvsDouble128NS::double128;

// Which vector width the 64-bit kernels run with on this machine; both widths give the same bits.
enum class Isa { portable, avx2 };
Isa DetectedIsa();
// Tests run every width the machine has; the run itself uses DetectedIsa().
void ForceIsa(Isa isa);
Isa ActiveIsa();

// The static factorization (columns 2..n, four partial sums in the 64-bit dot product); a long one shares each
// block of columns among threads, with the same bits. model, when not null,
// is polled for Escape and shown the percentage per column. A non-positive pivot at equation e throws int e,
// or with `tolerate` the factorization goes on and the result is 0; else 1.
int Factorize(kyRunControl* model, double* K, const int* maxa, int n, bool tolerate);
int Factorize(kyRunControl* model, double128* K, const int* maxa, int n, bool tolerate);

// Reduction, diagonal scaling and back-substitution of `count` load vectors at once with the static
// factors; each vector gets the bits it gets when solved alone. Long columns share the back-substitution's
// rows among threads, with the same bits.
void Substitute(const double* K, double128* const* V, int count, const int* maxa, int n);
void Substitute(const double128* K, double128* const* V, int count, const int* maxa, int n);
// Benchmarks run the plain loops of SkylineReference.h through these same entry points, to time a whole run
// both ways in one process.
void UseReference(bool on);
// Benchmarks time the shared static factorization with each thread holding its blocks until they are final, the
// earlier way, beside the blocks taken piece by piece.
void UseHeldBlocks(bool on);
// Tests let a thread with nothing else to do take the due block's step over from its holder at once (0 ns), so that
// the steps done twice over run on every path; a negative value restores the default.
void TakeOverAfter(long long nanoseconds);

// Tests share every substitution and factorization among this many threads, whatever its size; 0 restores the
// automatic choice.
void ForceThreads(int threads);
int ForcedThreads();
// The run's "SolverCPUs": no kernel takes more threads than this; 0 lets them take every processor.
void LimitThreads(int threads);

// The eigen solver's factorization (sequential dot products, its own multiplier and pivot tests, rows and
// messages), as DECOMP documents it.
void Decomp(kyRunControl* model, double* A, const int* MAXA, int NN, int ISH);
void Decomp(kyRunControl* model, double128* A, const int* MAXA, int NN, int ISH);

// The eigen solver's reduction and back-substitution of columns first..first+count-1 of the row-major
// matrix R (R[k][j], one-based), in place; each column as if solved alone.
void ReduceBackMany(const double* A, double** R, int first, int count, const int* MAXA, int NN);
void ReduceBackMany(const double128* A, double128** R, int first, int count, const int* MAXA, int NN);

// The packed upper triangle P (one-based, row by row) of R^T T for the NC columns of the row-major matrices
// R and T: P(j, i) = sum over k = 1..NN of R[k][i] T[k][j] for i >= j, each sum in the order of k.
void ProjectMany(double* const* R, double* const* T, double* P, int NN, int NC);
void ProjectMany(double128* const* R, double128* const* T, double128* P, int NN, int NC);

// R = R VEC, row by row: R[i][k] = sum over l = 1..NC of R[i][l] VEC[l][k], in the order of l. work holds
// NC + 1 terms.
void TimesMatrix(double** R, double* const* VEC, double* work, int NN, int NC);
void TimesMatrix(double128** R, double128* const* VEC, double128* work, int NN, int NC);

// work(from, to) over ranges covering [0, count) once, on the kernels' threads when `operations` (multiply-adds
// in all) are worth sharing; each range's work must be its own.
void ShareRanges(int count, double operations, const std::function<void(int, int)>& work);

// The 64-bit forward reduction's product L V, rounded to binary128 and then to double, as the active kernels
// form it (by error-free transformations where the processor has FMA).
double ReductionProduct(double l, const double128& v);

} // namespace kySkylineKernels
