// A member's frame transformation: the direction cosines of its local axes and the rotations built from them,
// which take its end freedoms, its stiffness and its end forces between local and global axes. The beam and
// truss stiffness, the member loads, the end forces and the member diagrams all go through it.
#pragma once

#include "tools/kyPoint.h"

class kyFrameTransformation {
public:
    explicit kyFrameTransformation(const kyPoint localAxes[3]) { calc_cos(m_Cosines, localAxes); }

    // The local axes are the global ones.
    bool IsGlobal() const { return m_Cosines[0][0] == 1.0 && m_Cosines[1][1] == 1.0 && m_Cosines[2][2] == 1.0; }
    // T, 12 x 12 by rows: local = T global for both ends.
    void Rotation12(double T[144]) const { cos_matrix(T, m_Cosines, 12); }
    // One end's 6 x 6 block of T.
    void Rotation6(double block[6][6]) const { cos_matrix(&block[0][0], m_Cosines, 6); }

    // out = T^T k T, all 12 x 12 by rows.
    static void StiffnessToGlobal(double out[144], const double k[144], const double T[144]);
    // global = block^T local, one end's forces.
    static void EndToGlobal(double global[6], const double block[6][6], const double local[6]);
    // local = T global, both ends' displacements.
    static void ToLocal(double local[12], const double T[144], const double global[12])
    {
        matrix_times_vector(local, T, global, 11, 11);
    }

private:
    double m_Cosines[3][3];
};
