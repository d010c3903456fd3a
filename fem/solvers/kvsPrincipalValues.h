// Principal values of stress and force states, shared by the result tables and the report: the plane
// state's von Mises value and the three-dimensional principal stresses by cyclic Jacobi rotations.
// (The plane principal values and the resultant themselves are Calc_Principal_Stress_2D and
// Calc_Result_Stress_2D.)
#pragma once

#include <vector>

struct kyCombResult;

// sqrt((s2^2 + (s1 - s2)^2 + s1^2) / 2) of the two principal values of a plane state.
double VonMises2D(double s1, double s2);
// sqrt(((s1 - s2)^2 + (s2 - s3)^2 + (s1 - s3)^2) / 2).
double VonMises3D(double s1, double s2, double s3);

// Eigenvalues d and eigenvectors (the columns of v) of the symmetric matrix a, whose strict upper triangle
// is destroyed. False when 50 sweeps did not converge (a state that is not finite): d and v are then not
// the answer, and the caller says kJacobiNotConverged in its own way. rotations, when given, counts them.
bool jacobi(double a[3][3], double d[3], double v[3][3], int* rotations = nullptr);
inline constexpr const char* kJacobiNotConverged = "Too many iterations in routine jacobi.";
// Sorts d descending and the columns of v with it; of equal values the later one is taken first.
void eigsrt(double d[3], double v[3][3]);

// S1 >= S2 >= S3 of a stress state, the directions of S1 and S3 and the von Mises stress.
struct kyPrincipalStress3D {
    double s[3] = {};
    double v1[3] = {};
    double v3[3] = {};
    double vonMises = 0.0;
    bool converged = true; // false: the values are not to be shown
};
kyPrincipalStress3D PrincipalStresses3D(double sx, double sy, double sz, double sxy, double syz, double sxz);

// The shells and bricks of a result some of whose principal values could not be found (a state too large to
// rotate): they show as no number, which the user must be told.
struct kyElementsWithoutPrincipalValues {
    std::vector<int> shells, bricks;
};
kyElementsWithoutPrincipalValues ElementsWithoutPrincipalValues(const kyCombResult& r);
