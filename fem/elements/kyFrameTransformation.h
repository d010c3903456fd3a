// A member's frame transformation: the direction cosines of its local axes and the rotations built from them,
// which take its end freedoms, its stiffness and its end forces between local and global axes, and the
// geometric (P-delta) term that its axial force adds to the local stiffness. The beam and truss stiffness, the
// release condensation of member loads, the member loads, the end forces, the member diagrams and the design
// load check all go through it.
#pragma once

#include "tools/kyPoint.h"

class kyFrameTransformation {
public:
    // axialForce: the member's axial force from the previous iteration of a P-delta combination, 0 elsewhere;
    // length is needed only with it.
    explicit kyFrameTransformation(const kyPoint localAxes[3], double length = 0.0, double axialForce = 0.0)
        : m_Length(length), m_AxialForce(axialForce)
    {
        calc_cos(m_Cosines, localAxes);
    }

    // The local axes are the global ones.
    bool IsGlobal() const { return m_Cosines[0][0] == 1.0 && m_Cosines[1][1] == 1.0 && m_Cosines[2][2] == 1.0; }
    // T, 12 x 12 by rows: local = T global for both ends.
    void Rotation12(double T[144]) const { cos_matrix(T, m_Cosines, 12); }
    // One end's 6 x 6 block of T.
    void Rotation6(double block[6][6]) const { cos_matrix(&block[0][0], m_Cosines, 6); }

    bool HasGeometricTerm() const { return m_AxialForce != 0.0; }
    // k += (P / L) g, the consistent geometric stiffness; k unchanged without an axial force. Local, by rows.
    void AddGeometricTerm(double k[144]) const;
    // g: the geometric stiffness of a member of length L per unit of P / L.
    static void GeometricUnitTerms(double g[144], double L);

    // out = T^T k T, all 12 x 12 by rows; k itself for a member on the global axes.
    void StiffnessToGlobal(double out[144], const double k[144]) const;
    // f = k T u: both ends' forces in local axes from both ends' global displacements.
    void EndForces(double f[12], const double k[144], const double u[12]) const;
    // global = block^T local, one end's forces.
    static void EndToGlobal(double global[6], const double block[6][6], const double local[6]);

private:
    double m_Cosines[3][3];
    double m_Length;
    double m_AxialForce;
};
