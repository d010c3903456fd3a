// Lowest eigenpairs of K phi = lambda M phi by subspace iteration, for a skyline stiffness (supports held by
// penalty) and a lumped diagonal mass, with error norms and a Sturm sequence count of the eigenvalues below a
// shift. Every kernel has a double and a double128 twin with the same steps.
//
// All arrays are one-based. The skyline term of row r in column c is A[maxa[c] + c - r]; maxa has n + 1
// pointers from 1. Packed triangles (AR, BR) hold the upper triangle row by row: (1,1), (1,2) .. (1,N), (2,2) ..
// Matrices (R, VEC) are row-pointer views addressed [row][column] from 1, as kyMatrixT::rows() gives them.
#pragma once

#include <cstddef>
#include <memory>

#include "fem/system/kyMatrix.h"
#include "qfloat128/double128.h"

class kyRunControl;

// to[0..count) = from[0..count), on the solver's threads when the array is large: its pages are then first
// touched by several threads at once instead of one.
void CopyShared(double* to, const double* from, std::size_t count);
void CopyShared(kvsDouble128NS::double128* to, const kvsDouble128NS::double128* from, std::size_t count);

// A copy of from[0..count) in memory of its own, made as CopyShared makes it.
template <typename T> struct kySharedCopy {
    struct Free {
        std::size_t count;
        void operator()(T* p) const { std::allocator<T>().deallocate(p, count); }
    };
    std::unique_ptr<T[], Free> values;
    kySharedCopy(const T* from, std::size_t count) : values(std::allocator<T>().allocate(count), Free{count})
    {
        CopyShared(values.get(), from, count);
    }
    const T* data() const { return values.get(); }
};

// rows x cols double128 matrix addressed from 1, all zero; empty when the memory cannot be had.
kyMatrixT<kvsDouble128NS::double128> alloc_matrix128(int rows, int cols);

// In-place L D L^T of a skyline matrix. ISH 0: a pivot not above 0 throws kyException "STIFFNESS MATRIX NOT
// POSITIVE DEFINITE IN DECOMP". ISH 1 (a shifted matrix for the Sturm count): negative pivots are kept and a
// zero pivot becomes -1e-16. A multiplier of 1e7 or more throws "STURM SEQUENCE CHECK FAILED IN DECOMP", as
// does a NaN multiplier or shifted pivot. The pivot test applies to a single equation too.
void DECOMP(kyRunControl* model, double* A, const int* MAXA, int NN, int ISH);
void DECOMP(kyRunControl* model, kvsDouble128NS::double128* A, const int* MAXA, int NN, int ISH);

// V = A^-1 V with A factorised by DECOMP.
void ReduceBackSubstitute(const double* A, double* V, const int* MAXA, int NN);
void ReduceBackSubstitute(const kvsDouble128NS::double128* A, kvsDouble128NS::double128* V, const int* MAXA, int NN);

// TT = B RR: B is a symmetric skyline matrix when NN < NWM, else a diagonal of NN terms.
void MatrixTimesVector(double* TT, const double* B, const double* RR, const int* MAXA, int NN, int NWM);
void MatrixTimesVector(kvsDouble128NS::double128* TT, const kvsDouble128NS::double128* B,
                       const kvsDouble128NS::double128* RR, const int* MAXA, int NN, int NWM);

// Generalized Jacobi on the packed N x N pair (A, B): EIGV the eigenvalues (unsorted), X the eigenvectors by
// columns scaled so that X^T B X = I. D is N terms of work. Throws kyException
// "MATRICES NOT POSITIVE DEFINITE IN JACOBI [1]" ([2], [3]) when the pair is not positive definite.
void JACOBI(double* A, double* B, double** X, double* EIGV, double* D, int N, int NNC, double RTOL, int NSMAX);
void JACOBI(kvsDouble128NS::double128* A, kvsDouble128NS::double128* B, kvsDouble128NS::double128** X,
            kvsDouble128NS::double128* EIGV, kvsDouble128NS::double128* D, int N, int NNC, double RTOL, int NSMAX);

// Shift just above the highest converged eigenvalue cluster and the number NEI of eigenvalues expected below
// it. NEIV (NC ints) receives the cluster counts. Throws kyException when no eigenvalue has converged.
void SturmSequenceCheck(const double* EIGV, const double* RTOLV, double* BUP, double* BLO, double* BUPC, int* NEIV,
                        int NC, int& NEI, double RTOL, double& SHIFT);
void SturmSequenceCheck(const kvsDouble128NS::double128* EIGV, const kvsDouble128NS::double128* RTOLV,
                        kvsDouble128NS::double128* BUP, kvsDouble128NS::double128* BLO, kvsDouble128NS::double128* BUPC,
                        int* NEIV, int NC, int& NEI, double RTOL, kvsDouble128NS::double128& SHIFT);

// The lowest NROOT eigenpairs: EIGV ascending, columns 1..NROOT of R the eigenvectors, M-normalised.
// Ksaved is never changed; K is factorised in place and holds the factorization on return, the shifted one
// after a Sturm check.
// Work: TT, W (NN each; Q is left alone); AR, BR (NNC); VEC (NC x NC); D, RTOLV, BUP, BLO, BUPC (NC).
// errorNorms[1..NROOT] receives |K phi - lambda M phi| / |K phi|. IFSS 1 asks for the Sturm check; it is cleared when
// the iteration stops at NITEM without converging. The run control, when given, gets the rows and is polled for abort.
void SubspaceIteration(kyRunControl* model, const double* Ksaved, double* K, const double* M, const int* MAXA,
                       double** R, double* EIGV, double* TT, double* W, double* AR, double* BR, double** VEC, double* D,
                       double* RTOLV, double* BUP, double* BLO, double* BUPC, double* Q, int NN, int NNM, int NWK,
                       int NWM, int NROOT, double RTOL, int NC, int NNC, int NITEM, int& IFSS, double* errorNorms);
void SubspaceIteration(kyRunControl* model, const kvsDouble128NS::double128* Ksaved, kvsDouble128NS::double128* K,
                       const kvsDouble128NS::double128* M, const int* MAXA, kvsDouble128NS::double128** R,
                       kvsDouble128NS::double128* EIGV, kvsDouble128NS::double128* TT, kvsDouble128NS::double128* W,
                       kvsDouble128NS::double128* AR, kvsDouble128NS::double128* BR, kvsDouble128NS::double128** VEC,
                       kvsDouble128NS::double128* D, kvsDouble128NS::double128* RTOLV, kvsDouble128NS::double128* BUP,
                       kvsDouble128NS::double128* BLO, kvsDouble128NS::double128* BUPC, kvsDouble128NS::double128* Q,
                       int NN, int NNM, int NWK, int NWM, int NROOT, double RTOL, int NC, int NNC, int NITEM, int& IFSS,
                       double* errorNorms);
