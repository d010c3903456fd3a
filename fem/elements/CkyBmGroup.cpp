/*
 * Builds the 12 by 12 stiffness of a beam in local axes and folds its end releases into both
 * matrix and load vector. GetBeamEx gathers a member's data into one kyBmEx, and Transformation
 * makes the frame that carries its axial force in a P-delta combination. ElemStiffness then takes
 * either the truss matrix or the elastic matrix with geometric term and release condensation.
 * CondenseReleasedLoads forms the same uncondensed matrix again, so both calls need the same
 * kyBmEx and frame. Model-wide options are read from the shared model at each call.
 */
#include "fem/elements/CkyBmGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "fem/elements/CkyBmGroupCondense.h"
#include "fem/model/CkyModelData.h"
#include "fem/model/kvsRecordLookup.h"
#include "tools/kyException.h"
#include "tools/kyLocalAxes.h"

// The model is borrowed, never freed here, and must outlive the group.
CkyBmGroup::CkyBmGroup(CkyModelData* structure) : m_pStruct(structure) {}

CkyBmGroup::~CkyBmGroup() {}

void CkyBmGroup::GetLocalAxis(kyPoint axes[3], const kyPoint& p1, const kyPoint& p2, double angle)
{
    MemberLocalAxes(axes, p1, p2, angle);
}

// With bLocalAxes at 0 the axes in ex are left as they were, so a caller that goes on to
// Transformation must ask for them.
void CkyBmGroup::GetBeamEx(kyBmEx& ex, const kyBm& member, const CkyModelData& model, int bLocalAxes)
{
    GatherElementNodes(ex.nodes, model.m_Nodes, member);
    ex.number = member.number;
    const kyPoint p1(ex.nodes[0].x, ex.nodes[0].y, ex.nodes[0].z);
    const kyPoint p2(ex.nodes[1].x, ex.nodes[1].y, ex.nodes[1].z);
    ex.length = calc_distance(p1, p2);
    ex.crackingFactor = member.cracking;
    ex.axialForce = member.axialForce;
    if (bLocalAxes)
        GetLocalAxis(ex.localAxes, p1, p2, member.angle);
    GetRecordById(ex.material, model.m_Materials, member.mat);
    GetRecordById(ex.section, model.m_Sections, member.sect);
    ex.releases = kyRels(member.number);
    FindRecordById(ex.releases, model.m_Releases, member.number, false);
    // Set again after the lookup so the record names this member whether or not a release was
    // found.
    ex.releases.number = member.number;
}

// An index outside the combination list, such as -1, counts as not P-delta.
bool CkyBmGroup::IsPDeltaComb(int comb) const
{
    return comb >= 0 && comb < static_cast<int>(m_pStruct->m_LoadCombs.size()) &&
           m_pStruct->m_LoadCombs[static_cast<std::size_t>(comb)].pDelta != 0;
}

void CkyBmGroup::ElemStiffness(double k[144], const kyBmEx& ex, const kyFrameTransformation& frame) const
{
    const std::string& r1 = ex.releases.end1_Flag;
    const std::string& r2 = ex.releases.end2_Flag;
    // Bending is released at both ends but torsion at only one, in either order. An axial force
    // rules out the shortcut, because the geometric term may add lateral stiffness that the truss
    // matrix has no place for.
    const bool truss = (r1 == "000111" && r2 == "000011") || (r1 == "000011" && r2 == "000111");
    if (truss && ex.axialForce == 0.0)
        TrussStiffness(k, ex);
    else
        BeamStiffness(k, ex, frame);
}

void CkyBmGroup::TrussStiffness(double k[144], const kyBmEx& ex) const
{
    std::fill(k, k + 144, 0.0);
    const double L = ex.length;
    const double EA = ex.material.E * ex.section.A / L;
    k[0 * 12 + 0] = k[6 * 12 + 6] = EA;
    k[0 * 12 + 6] = k[6 * 12 + 0] = -EA;
    // Model types 2 and 3 get no torsional stiffness here, which leaves those rows and columns
    // zero.
    if (m_pStruct->m_nModelType != 2 && m_pStruct->m_nModelType != 3) {
        const double G = ex.material.E / (2.0 * (1.0 + ex.material.Poisson));
        const double GJ = G * ex.section.J / L;
        k[3 * 12 + 3] = k[9 * 12 + 9] = GJ;
        k[3 * 12 + 9] = k[9 * 12 + 3] = -GJ;
    }
}

void CkyBmGroup::ElasticElemStiffness(double k[144], const kyBmEx& ex) const
{
    std::fill(k, k + 144, 0.0);
    auto at = [k](int i, int j) -> double& { return k[i * 12 + j]; };
    const double L = ex.length;
    const double L2 = L * L;
    const double E = ex.material.E;
    const double G = E / (2.0 * (1.0 + ex.material.Poisson));
    const kySect& s = ex.section;
    // Cracking reduces only the two bending inertias; area, torsion constant and shear areas keep
    // their full values.
    const double c = m_pStruct->m_bCrackedSections ? ex.crackingFactor : 1.0;
    const bool shear = m_pStruct->m_bShearDeformation != 0;
    // Ratio of bending to shear flexibility. It is 0 when shear deformation is off or the shear
    // area is not positive, which also avoids dividing by zero and gives the plain bending terms.
    const double phiY = (shear && s.Ay > 0.0) ? 12.0 * E * s.Iz * c / (G * s.Ay * L2) : 0.0;
    const double phiZ = (shear && s.Az > 0.0) ? 12.0 * E * s.Iy * c / (G * s.Az * L2) : 0.0;

    at(0, 0) = at(6, 6) = E * s.A / L;
    at(0, 6) = -E * s.A / L;
    at(3, 3) = at(9, 9) = G * s.J / L;
    at(3, 9) = -G * s.J / L;

    const double kz = E * s.Iz * c / L;
    const double ay = 1.0 + phiY;
    at(1, 1) = at(7, 7) = 12.0 * kz / (L2 * ay);
    at(1, 7) = -12.0 * kz / (L2 * ay);
    at(1, 5) = at(1, 11) = 6.0 * kz / (L * ay);
    at(5, 7) = at(7, 11) = -6.0 * kz / (L * ay);
    // With phiY = 0 this is 4 EI/L and the far-end term 2 EI/L. With phiY = 0.2 they become 4.2 /
    // 1.2 = 3.5 and 1.8 / 1.2 = 1.5.
    at(5, 5) = at(11, 11) = (4.0 + phiY) * kz / ay;
    at(5, 11) = (2.0 - phiY) * kz / ay;

    const double ky = E * s.Iy * c / L;
    const double az = 1.0 + phiZ;
    at(2, 2) = at(8, 8) = 12.0 * ky / (L2 * az);
    at(2, 8) = -12.0 * ky / (L2 * az);
    // Coupling signs are opposite to those of the x-y plane, because a positive rotation about
    // local y turns the x axis towards negative z.
    at(2, 4) = at(2, 10) = -6.0 * ky / (L * az);
    at(4, 8) = at(8, 10) = 6.0 * ky / (L * az);
    at(4, 4) = at(10, 10) = (4.0 + phiZ) * ky / az;
    at(4, 10) = (2.0 - phiZ) * ky / az;

    // Only the upper triangle is assigned above; this mirrors it.
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < i; ++j)
            at(i, j) = at(j, i);
}

kyFrameTransformation CkyBmGroup::Transformation(const kyBmEx& ex, int comb) const
{
    // Outside a P-delta combination the frame gets zero force, even if ex holds one.
    return kyFrameTransformation(ex.localAxes, ex.length, IsPDeltaComb(comb) ? ex.axialForce : 0.0);
}

void CkyBmGroup::BeamStiffness(double k[144], const kyBmEx& ex, const kyFrameTransformation& frame) const
{
    ElasticElemStiffness(k, ex);
    // The geometric term must go in before the releases are condensed, since the condensation has
    // to act on the total stiffness.
    frame.AddGeometricTerm(k);
    double correction[144];
    ReleaseStiffness(correction, k, ex.releases.end1_Flag, ex.releases.end2_Flag);
    for (int i = 0; i < 144; ++i)
        k[i] -= correction[i];
}

void CkyBmGroup::ReleaseStiffness(double correction[144], const double k[144], const std::string& rel1,
                                  const std::string& rel2)
{
    std::fill(correction, correction + 144, 0.0);
    int r[12];
    const int m = kvsBeamCondense::ReleasedDofs(r, rel1, rel2);
    if (m == 0)
        return;
    double inv[144];
    // A failure to invert is not caught here and passes to the caller, unlike in
    // CondenseReleasedLoads. The inverse is packed m by m, so its row stride is m, not 12.
    kvsBeamCondense::ReleasedInverse(inv, k, r, m);
    // correction = K(:, r) Krr^-1 K(r, :)
    double left[12 * 12]; // K(:, r) Krr^-1, 12 x m
    for (int i = 0; i < 12; ++i)
        for (int b = 0; b < m; ++b) {
            double sum = 0.0;
            for (int a = 0; a < m; ++a)
                sum += k[i * 12 + r[a]] * inv[a * m + b];
            left[i * m + b] = sum;
        }
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            double sum = 0.0;
            for (int b = 0; b < m; ++b)
                sum += left[i * m + b] * k[r[b] * 12 + j];
            correction[i * 12 + j] = sum;
        }
    // The condensed matrix is symmetric; rounding would otherwise leave it slightly not so.
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < i; ++j) {
            const double v = 0.5 * (correction[i * 12 + j] + correction[j * 12 + i]);
            correction[i * 12 + j] = correction[j * 12 + i] = v;
        }
    // Released rows and columns of K - correction are exactly zero, not rounding noise.
    for (int a = 0; a < m; ++a)
        for (int j = 0; j < 12; ++j) {
            correction[r[a] * 12 + j] = k[r[a] * 12 + j];
            correction[j * 12 + r[a]] = k[j * 12 + r[a]];
        }
}

// Moves load off released directions: fem - K(:, r) Krr^-1 fem(r). For a uniform beam without
// shear or geometric terms and end moments 100 and -100, releasing the second gives y = -100 / 4 =
// -25 in units of L/EI, and the first becomes 100 - 2 * (-25) = 150.
void CkyBmGroup::CondenseReleasedLoads(double fem[12], const kyBmEx& ex, const kyFrameTransformation& frame) const
{
    int r[12];
    const int m = kvsBeamCondense::ReleasedDofs(r, ex.releases.end1_Flag, ex.releases.end2_Flag);
    bool residual = false;
    for (int a = 0; a < m; ++a)
        residual = residual || fem[r[a]] != 0.0;
    // Without load on a released direction there is nothing to move, so the matrix is not built.
    if (!residual)
        return;
    double k[144];
    ElasticElemStiffness(k, ex);
    frame.AddGeometricTerm(k);
    double inv[144];
    try {
        kvsBeamCondense::ReleasedInverse(inv, k, r, m);
    } catch (const kyException&) {
        return; // a mechanism: the stiffness pass reports it
    }
    // y is completed before fem is changed, because the next loop overwrites the released entries
    // that y is computed from.
    double y[12];
    for (int a = 0; a < m; ++a) {
        double sum = 0.0;
        for (int b = 0; b < m; ++b)
            sum += inv[a * m + b] * fem[r[b]];
        y[a] = sum;
    }
    for (int i = 0; i < 12; ++i) {
        double sum = 0.0;
        for (int a = 0; a < m; ++a)
            sum += k[i * 12 + r[a]] * y[a];
        fem[i] -= sum;
    }
    // The subtraction leaves these at zero only up to rounding; a released direction must carry
    // exactly none.
    for (int a = 0; a < m; ++a)
        fem[r[a]] = 0.0;
}
