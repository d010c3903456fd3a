/*
 * Builds the geometric stiffness of a member and carries stiffness and end forces between its
 * local and the global axes. Matrices are stored by rows, with six freedoms for end 1 followed by
 * six for end 2. AddGeometricTerm works on the local matrix, so it belongs before
 * StiffnessToGlobal.
 */
#include "fem/elements/kyFrameTransformation.h"

#include <algorithm>

void kyFrameTransformation::GeometricUnitTerms(double g[144], double L)
{
    std::fill(g, g + 144, 0.0);
    auto at = [g](int i, int j) -> double& { return g[i * 12 + j]; };
    at(0, 0) = at(6, 6) = 1.0;
    at(0, 6) = -1.0;
    at(1, 1) = at(2, 2) = at(7, 7) = at(8, 8) = 1.2;
    at(1, 7) = at(2, 8) = -1.2;
    at(1, 5) = at(1, 11) = at(4, 8) = at(8, 10) = L / 10.0;
    at(2, 4) = at(2, 10) = at(5, 7) = at(7, 11) = -L / 10.0;
    at(4, 4) = at(5, 5) = at(10, 10) = at(11, 11) = 2.0 * L * L / 15.0;
    at(4, 10) = at(5, 11) = -L * L / 30.0;
    // The assignments above fill only the upper triangle; this copies it below the diagonal.
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < i; ++j)
            at(i, j) = at(j, i);
}

void kyFrameTransformation::AddGeometricTerm(double k[144]) const
{
    // Leaving here also avoids dividing by the default length of 0 when no axial force was given.
    if (!HasGeometricTerm())
        return;
    double g[144];
    GeometricUnitTerms(g, m_Length);
    // A positive force raises the diagonal and so stiffens the member; a negative one softens it.
    const double scale = m_AxialForce / m_Length;
    for (int i = 0; i < 144; ++i)
        g[i] *= scale;
    for (int i = 0; i < 144; ++i)
        k[i] += g[i];
}

void kyFrameTransformation::StiffnessToGlobal(double out[144], const double k[144]) const
{
    if (IsGlobal()) {
        std::copy(k, k + 144, out);
        return;
    }
    double T[144];
    Rotation12(T);
    double kt[144];
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            double sum = 0.0;
            for (int a = 0; a < 12; ++a)
                sum += k[i * 12 + a] * T[a * 12 + j];
            kt[i * 12 + j] = sum;
        }
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            double sum = 0.0;
            for (int a = 0; a < 12; ++a)
                sum += T[a * 12 + i] * kt[a * 12 + j];
            out[i * 12 + j] = sum;
        }
}

// k must still be in local axes. The arguments 11, 11 are highest indices for a 12 x 12 product.
void kyFrameTransformation::EndForces(double f[12], const double k[144], const double u[12]) const
{
    double T[144];
    Rotation12(T);
    double local[12];
    matrix_times_vector(local, T, u, 11, 11);
    matrix_times_vector(f, k, local, 11, 11);
}

void kyFrameTransformation::EndToGlobal(double global[6], const double block[6][6], const double local[6])
{
    for (int i = 0; i < 6; ++i) {
        double sum = 0.0;
        // Reading block by columns applies its transpose, which is the inverse of a rotation.
        for (int a = 0; a < 6; ++a)
            sum += block[a][i] * local[a];
        global[i] = sum;
    }
}
