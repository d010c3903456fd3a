// The beam group: the members of a structure, their local axes, their stiffness in global axes, the
// equivalent nodal loads of their member loads and their end forces from a solved displacement vector.
#pragma once

#include <string>

#include "fem/elements/kyElementGroup.h"
#include "fem/elements/kyFrameTransformation.h"
#include "tools/kyPoint.h"
#include "tools/kyResultRecords.h"

class CkyModelData;
struct kySolutionData;

class CkyBmGroup final : public kyElementGroup {
public:
    explicit CkyBmGroup(CkyModelData* structure);
    ~CkyBmGroup() override;

    // Local x from p1 to p2, z = x cross global Y (global Z for a member along Y), y = z cross x, then y and z
    // turned about x by angle; all three of unit length.
    static void GetLocalAxis(kyPoint axes[3], const kyPoint& p1, const kyPoint& p2, double angle);
    // The member with its nodes, length, material, section and releases; local axes when bLocalAxes is set.
    // A missing node, material or section throws "error finding %s %ld".
    static void GetBeamEx(kyBmEx& ex, const kyBm& member, const CkyModelData& model, int bLocalAxes);
    static void GetBeamEx(kyBmEx& ex, const kyBm& member, const CkyModelData* model, int bLocalAxes)
    {
        GetBeamEx(ex, member, *model, bLocalAxes);
    }

    // The member's transformation, with its axial force as the geometric term in a P-delta combination.
    kyFrameTransformation Transformation(const kyBmEx& ex, int comb) const;
    // 12 x 12 local stiffness by rows; comb is the combination index, -1 outside a combination.
    void ElemStiffness(double k[144], const kyBmEx& ex, int comb) const
    {
        ElemStiffness(k, ex, Transformation(ex, comb));
    }
    void ElemStiffness(double k[144], const kyBmEx& ex, const kyFrameTransformation& frame) const;
    void TrussStiffness(double k[144], const kyBmEx& ex) const;
    // Elastic, plus the frame's geometric term, with the released freedoms condensed out.
    void BeamStiffness(double k[144], const kyBmEx& ex, const kyFrameTransformation& frame) const;
    void ElasticElemStiffness(double k[144], const kyBmEx& ex) const;
    // The term that static condensation of the released DOFs subtracts from k. Released DOFs that leave
    // the member a mechanism throw "Singular matrix in routine ludcmp".
    static void ReleaseStiffness(double correction[144], const double k[144], const std::string& rel1,
                                 const std::string& rel2);

    // Adds the stiffness of every active member to the global matrix; comb -1 for the linear phase.
    void ProcessStiffness(kySolutionData& data, int comb) override;
    // Fixed-end forces of the combination's member loads into its kyFEM vector, and their equivalent nodal
    // loads into its load vector.
    void ProcessElemLoads(int comb) override;
    void ProcessStresses(int comb) override;
    // Forces on the member's ends in local axes from the combination's displacements.
    void GetBeamEndForces(double f[12], kyBm member, int comb);

private:
    bool IsPDeltaComb(int comb) const;
    // Removes from fem what released DOFs cannot carry (shear releases, thermal strain against an axial
    // release), by the same condensation the stiffness uses.
    void CondenseReleasedLoads(double fem[12], const kyBmEx& ex, const kyFrameTransformation& frame) const;

    CkyModelData* m_pStruct;
};
