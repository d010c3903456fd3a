// The brick group: eight-node isoparametric solids with three translations per node, in global axes, with
// optional condensed bubble modes (shifted to a zero element average so that a distorted brick still passes
// the patch test). Stiffness assembly, self weight and temperature loads, and stresses at nine points.
//
// Natural node coordinates: 1 (-1,-1,-1), 2 (1,-1,-1), 3 (1,1,-1), 4 (-1,1,-1), 5..8 the same at zeta = +1.
// Element freedoms: u, v, w of node 1, then of node 2, ... Strains (ex, ey, ez, gxy, gyz, gzx).
#pragma once

#include "fem/elements/kyElementGroup.h"
#include "tools/kyElementRecords.h"
#include "tools/kyPoint.h"

class CkyModelData;
struct kySolutionData;
struct CkyBrickGroupTesting;

class CkyBrickGroup final : public kyElementGroup {
public:
    explicit CkyBrickGroup(CkyModelData* structure) : m_pStruct(structure) {}

    // Adds the stiffness of every active brick. Bricks with negative diagonal terms, or whose mapping folds
    // (a Jacobian determinant not above 0 at an integration point), are logged and then refused together.
    void ProcessStiffness(kySolutionData& data, int comb) override;
    // Self weight and temperature loads of the combination into its load vector.
    void ProcessElemLoads(int comb) override;
    void ProcessStresses(int comb) override;
    // Stresses at the centre, then nodes 1 to 8, from the solved displacements of the combination.
    void GetBrickStresses(double S[9][6], const kyBrick& brick, int comb);

private:
    friend struct CkyBrickGroupTesting;

    static void GetJacobi(double N[8], double J[3][3], double Jinv[3][3], double& detJ, double dN[3][8],
                          const kyPoint nodes[8], double xi, double eta, double zeta);
    static double mat3_det(const double a[3][3]);
    // The adjugate over the determinant; returns the determinant.
    static double mat3_inverse(double inv[3][3], double& det, const double a[3][3]);
    static void GetD(double D[6][6], double E, double nu);
    static void GetB(double B[6][24], double& detJ, const kyPoint nodes[8], double xi, double eta, double zeta);
    static void GetBI(double BI[6][9], double& detJ, const kyPoint nodes[8], double xi, double eta, double zeta);
    static void GetBIC(double BIC[6][9], const kyPoint nodes[8]);
    static void GetCompatibleK(double K[24][24], const double D[6][6], const kyPoint nodes[8]);
    static void GetIncompatibleKs(double Kcc[24][24], double Kci[24][9], double Kic[9][24], double Kii[9][9],
                                  const double D[6][6], const kyPoint nodes[8]);
    // Condenses the bubble modes when the model's incompatible option is on.
    void ElemStiffness(double K[24][24], const double D[6][6], const kyPoint nodes[8]) const;
    // q: force per unit volume.
    static void GetConsistentNodalForce(double f[8], double q, const kyPoint nodes[8]);
    // Nodal forces of a uniform temperature change dT (compatible strains whatever the option).
    void GetThermalForces(double f[24], const kyBrick& brick, double dT) const;

    CkyModelData* m_pStruct;
};
