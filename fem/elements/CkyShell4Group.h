// The four-node shell group: flat shells of a membrane quadrilateral, a plate-bending element (thin-plate
// rectangle or MITC4) and a small fictitious stiffness for the rotation about the shell normal. Stiffness into
// the global matrix, surface loads, self weight and temperature into a combination's load vector, and the
// stress resultants of one shell from a solved combination.
#pragma once

#include "fem/elements/kyElementGroup.h"
#include "tools/kyElementRecords.h"
#include "tools/kyPoint.h"

class CkyModelData;
struct kySolutionData;

class CkyShell4Group final : public kyElementGroup {
public:
    explicit CkyShell4Group(CkyModelData* structure);

    // Unit local x, y, z of a shell with corners p1..p4 in order. A rectangle takes x along side 1-2; any other
    // quadrilateral takes z from its mid-side lines and x horizontal (global X when the normal is along global
    // Y). A nonzero angle (radians) then turns x and y about z.
    static void GetLocalAxis(kyPoint axes[3], const kyPoint& p1, const kyPoint& p2, const kyPoint& p3,
                             const kyPoint& p4, double angle);

    // Adds the stiffness of every active shell to the global matrix of the solution data.
    void ProcessStiffness(kySolutionData& data, int comb) override;
    // Surface loads, self weight and temperature of the combination into its load vector.
    void ProcessElemLoads(int comb) override;
    void ProcessStresses(int comb) override;
    // Resultants per unit length at the centre and corners 1 to 4 in the shell's local axes: membrane
    // (Nx, Ny, Nxy), bending (Mx, My, Mxy, Qx, Qy); nodal forces of the membrane (u, v per corner) and of the
    // plate (w, thx, thy per corner) from the element displacements.
    void ElemStresses(double membrane[5][3], double membraneNodal[8], double bending[5][5], double bendingNodal[12],
                      const kyShell4& shell, int comb);
    // The 24 x 24 stiffness of one shell in global axes, as ProcessStiffness assembles it.
    void ShellStiffness(double K[24][24], const kyShell4& shell);
    // K = R^T K R with R the block diagonal of eight T: each term the sum of the general product R^T (K R),
    // taken over the terms the blocks leave, in the same order, so with the same bits for finite K.
    static void RotateToGlobal(double K[24][24], const double T[3][3]);
    // u = R g for the same R, term by term as the general product.
    static void RotateVector(double u[24], const double g[24], const double T[3][3]);

private:
    // The local 24 x 24 matrix from the membrane and bending matrices, with the drilling terms.
    void ElemStiffness(double K[24][24], const double Km[8][8], const double Kb[12][12]);

    CkyModelData* m_pStruct;
};
