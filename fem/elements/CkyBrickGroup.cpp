/*
 * Computes stiffness, nodal loads and stresses of eight-node solid elements by 2 x 2 x 2 Gauss
 * integration, optionally with nine internal displacement modes that are condensed out within the
 * element. Each pass gathers an element's nodes and material, derives strain matrices from the
 * Jacobian of its mapping and sums over the integration points. Loads are added to a combination's
 * vector, and stress recovery later reads that same vector as displacements, so the system must be
 * solved in between. Stiffness and stresses must run under the same m_bIncompatibleModes setting,
 * because recovery rebuilds the modes instead of storing them.
 */
#include "fem/elements/CkyBrickGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "fem/elements/kvsElementThreads.h"
#include "fem/model/CkyModelData.h"
#include "fem/model/kvsRecordLookup.h"
#include "fem/system/SkylineProfile.h"
#include "fem/system/kyGlobalSystem.h"
#include "fem/system/kyMatrix.h"
#include "fem/system/kySolutionData.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

// Two points at plus and minus 0.57735 integrate polynomials up to the third degree exactly in
// each direction.
const double g = 1.0 / std::sqrt(3.0);
// The node order the elements must follow: four nodes around the face at zeta -1, then the four
// opposite them at zeta +1, so node i + 4 faces node i. Swapping the two faces turns the Jacobian
// determinant negative.
const double kNatural[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                               {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};

// The 2 x 2 x 2 Gauss points are the natural node positions scaled by g; every weight is 1.
void gauss_point(int p, double& xi, double& eta, double& zeta)
{
    xi = g * kNatural[p][0];
    eta = g * kNatural[p][1];
    zeta = g * kNatural[p][2];
}

void to_points(kyPoint out[8], const kyNd (&nodes)[8])
{
    for (int i = 0; i < 8; ++i)
        out[i] = kyPoint(nodes[i].x, nodes[i].y, nodes[i].z);
}

// The brick's node records, their points and its material.
void gather(kyNd (&gathered)[8], kyPoint nodes[8], kyMat& material, const CkyModelData& s, const kyBrick& brick)
{
    GatherElementNodes(gathered, s.m_Nodes, brick);
    to_points(nodes, gathered);
    GetRecordById(material, s.m_Materials, brick.mat);
}

// Strain rows of one three-column block from the Cartesian derivatives (dx, dy, dz) of its function.
template <int C> void fill_block(double B[6][C], int col, double dx, double dy, double dz)
{
    // Rows 0 to 2 are the normal strains in x, y and z; rows 3, 4 and 5 are the xy, yz and zx
    // shear strains in engineering form, the sum of two derivatives. GetD and the stress rows use
    // the same order.
    B[0][col] = dx;
    B[1][col + 1] = dy;
    B[2][col + 2] = dz;
    B[3][col] = dy;
    B[3][col + 1] = dx;
    B[4][col + 1] = dz;
    B[4][col + 2] = dy;
    B[5][col] = dz;
    B[5][col + 2] = dx;
}

// out (R x C) += w A^T D B, with A (6 x R) and B (6 x C).
template <int R, int C>
void add_triple(double out[R][C], const double A[6][R], const double D[6][6], const double B[6][C], double w)
{
    // Forming D B once keeps the cost down: the 24 x 24 case takes 4320 multiplications in place
    // of the 20736 for D's 36 terms in each entry. The result is added to out, so callers clear it
    // before their first integration point.
    double DB[6][C];
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < C; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 6; ++k)
                sum += D[i][k] * B[k][j];
            DB[i][j] = sum;
        }
    for (int i = 0; i < R; ++i)
        for (int j = 0; j < C; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 6; ++k)
                sum += A[k][i] * DB[k][j];
            out[i][j] += w * sum;
        }
}

template <int C> void zero(double (*a)[C], int rows)
{
    // C is deduced from the array type, so rows must be the first dimension: 24 for Kci but 9 for
    // Kic.
    std::fill(&a[0][0], &a[0][0] + rows * C, 0.0);
}

// The thermal records of one element in a number-sorted list.
std::pair<std::vector<kyThermalLoad>::const_iterator, std::vector<kyThermalLoad>::const_iterator>
element_range(const std::vector<kyThermalLoad>& loads, int number)
{
    // Needs the list in ascending order of number. A brick may have several records, whose effects
    // add up; with none, both ends are equal and the caller's loop does not run.
    const auto lo = std::lower_bound(loads.begin(), loads.end(), number,
                                     [](const kyThermalLoad& a, int n) { return a.number < n; });
    auto hi = lo;
    while (hi != loads.end() && hi->number == number)
        ++hi;
    return {lo, hi};
}

// The case loads of a combination term; null when the label names no case.
const kyCaseLoad* case_of(const CkyModelData& s, const kyLoadCombItem& item, int& index)
{
    // The index is handed back as well, because the caller compares it with m_nSelfWeightCase.
    index = FindCaseIndex(s.m_LoadCases, item.caseLabel);
    if (index < 0 || index >= static_cast<int>(s.m_CaseLoads.size()))
        return nullptr;
    return &s.m_CaseLoads[static_cast<std::size_t>(index)];
}

} // namespace

double CkyBrickGroup::mat3_det(const double a[3][3])
{
    return a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) - a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
           a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
}

// The inverse is the transposed cofactor matrix over the determinant. A zero determinant is not
// caught here and yields infinities or NaN, which is why ProcessStiffness checks the determinants
// before it builds an element.
double CkyBrickGroup::mat3_inverse(double inv[3][3], double& det, const double a[3][3])
{
    det = mat3_det(a);
    inv[0][0] = (a[1][1] * a[2][2] - a[1][2] * a[2][1]) / det;
    inv[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) / det;
    inv[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) / det;
    inv[1][0] = (a[1][2] * a[2][0] - a[1][0] * a[2][2]) / det;
    inv[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) / det;
    inv[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) / det;
    inv[2][0] = (a[1][0] * a[2][1] - a[1][1] * a[2][0]) / det;
    inv[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) / det;
    inv[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) / det;
    return det;
}

// Evaluates the trilinear shape functions, their natural derivatives and the mapping at one point.
// Row r of J holds the derivatives of x, y and z along natural direction r. An axis-aligned box of
// 2 x 4 x 6 gives the diagonal 1, 2, 3 and detJ 6, an eighth of its volume of 48.
void CkyBrickGroup::GetJacobi(double N[8], double J[3][3], double Jinv[3][3], double& detJ, double dN[3][8],
                              const kyPoint nodes[8], double xi, double eta, double zeta)
{
    for (int i = 0; i < 8; ++i) {
        // Each factor is 2 at node i and 0 on the face opposite it, so N[i] is 8 / 8 = 1 at its
        // own node and 0 at the other seven.
        const double a = 1.0 + xi * kNatural[i][0];
        const double b = 1.0 + eta * kNatural[i][1];
        const double c = 1.0 + zeta * kNatural[i][2];
        N[i] = a * b * c / 8.0;
        dN[0][i] = kNatural[i][0] * b * c / 8.0;
        dN[1][i] = a * kNatural[i][1] * c / 8.0;
        dN[2][i] = a * b * kNatural[i][2] / 8.0;
    }
    for (int r = 0; r < 3; ++r) {
        J[r][0] = J[r][1] = J[r][2] = 0.0;
        for (int i = 0; i < 8; ++i) {
            J[r][0] += dN[r][i] * nodes[i].x;
            J[r][1] += dN[r][i] * nodes[i].y;
            J[r][2] += dN[r][i] * nodes[i].z;
        }
    }
    mat3_inverse(Jinv, detJ, J);
}

// Isotropic elasticity in three dimensions. Poisson's ratio must stay below 0.5, where the
// denominator reaches zero. For nu 0.25, a is 1.6 E, which gives 1.2 E on the diagonal, 0.4 E
// beside it and 0.4 E for shear, equal to E / (2 (1 + nu)).
void CkyBrickGroup::GetD(double D[6][6], double E, double nu)
{
    zero(D, 6);
    const double a = E / ((1.0 - 2.0 * nu) * (1.0 + nu));
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j)
            D[i][j] = i == j ? (1.0 - nu) * a : nu * a;
        D[i + 3][i + 3] = (0.5 - nu) * a;
    }
}

void CkyBrickGroup::GetB(double B[6][24], double& detJ, const kyPoint nodes[8], double xi, double eta, double zeta)
{
    double N[8], J[3][3], Jinv[3][3], dN[3][8];
    GetJacobi(N, J, Jinv, detJ, dN, nodes, xi, eta, zeta);
    zero(B, 6);
    for (int i = 0; i < 8; ++i) {
        double d[3];
        // The chain rule: the inverse Jacobian turns natural derivatives into derivatives by x, y
        // and z. Node i takes columns 3i to 3i + 2, the same order as the displacement and force
        // vectors.
        for (int r = 0; r < 3; ++r)
            d[r] = Jinv[r][0] * dN[0][i] + Jinv[r][1] * dN[1][i] + Jinv[r][2] * dN[2][i];
        fill_block<24>(B, 3 * i, d[0], d[1], d[2]);
    }
}

// Strain matrix of the nine internal modes: three functions, each with an x, y and z amplitude.
// All three functions vanish at the eight nodes, where every natural coordinate is 1 or -1, so the
// amplitudes belong to one element alone and can be eliminated there.
void CkyBrickGroup::GetBI(double BI[6][9], double& detJ, const kyPoint nodes[8], double xi, double eta, double zeta)
{
    double N[8], J[3][3], Jinv[3][3], dN[3][8];
    GetJacobi(N, J, Jinv, detJ, dN, nodes, xi, eta, zeta);
    zero(BI, 6);
    // Natural derivatives of 1 - xi^2, 1 - eta^2, 1 - zeta^2 are diagonal.
    const double natural[3] = {-2.0 * xi, -2.0 * eta, -2.0 * zeta};
    // Mode function m varies along natural direction m only, so a single column of the inverse
    // Jacobian is needed for each block.
    for (int m = 0; m < 3; ++m)
        fill_block<9>(BI, 3 * m, Jinv[0][m] * natural[m], Jinv[1][m] * natural[m], Jinv[2][m] * natural[m]);
}

// The volume average of BI. Once it is subtracted, the mode strains integrate to zero, so a
// constant stress does no work on them and a uniform strain state is reproduced even in a skewed
// brick. For a parallelepiped the average is already zero, as opposite Gauss points cancel.
void CkyBrickGroup::GetBIC(double BIC[6][9], const kyPoint nodes[8])
{
    zero(BIC, 6);
    double volume = 0.0;
    for (int p = 0; p < 8; ++p) {
        double xi, eta, zeta, detJ, BI[6][9];
        gauss_point(p, xi, eta, zeta);
        GetBI(BI, detJ, nodes, xi, eta, zeta);
        // With unit weights the determinants add up to the volume: eight times 6 is 48 for the box
        // of 2 x 4 x 6.
        volume += detJ;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 9; ++j)
                BIC[i][j] += detJ * BI[i][j];
    }
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 9; ++j)
            BIC[i][j] /= volume;
}

void CkyBrickGroup::GetCompatibleK(double K[24][24], const double D[6][6], const kyPoint nodes[8])
{
    zero(K, 24);
    for (int p = 0; p < 8; ++p) {
        double xi, eta, zeta, detJ, B[6][24];
        gauss_point(p, xi, eta, zeta);
        GetB(B, detJ, nodes, xi, eta, zeta);
        add_triple<24, 24>(K, B, D, B, detJ);
    }
}

// Splits the stiffness into blocks for the nodal freedoms (c) and the internal modes (i). The
// modes use BI less its average, and GetBrickStresses must apply the same correction to its
// strains.
void CkyBrickGroup::GetIncompatibleKs(double Kcc[24][24], double Kci[24][9], double Kic[9][24], double Kii[9][9],
                                      const double D[6][6], const kyPoint nodes[8])
{
    double BIC[6][9];
    GetBIC(BIC, nodes);
    zero(Kcc, 24);
    zero(Kci, 24);
    zero(Kic, 9);
    zero(Kii, 9);
    for (int p = 0; p < 8; ++p) {
        double xi, eta, zeta, detJ, B[6][24], BI[6][9];
        gauss_point(p, xi, eta, zeta);
        GetB(B, detJ, nodes, xi, eta, zeta);
        GetBI(BI, detJ, nodes, xi, eta, zeta);
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 9; ++j)
                BI[i][j] -= BIC[i][j];
        add_triple<24, 24>(Kcc, B, D, B, detJ);
        add_triple<24, 9>(Kci, B, D, BI, detJ);
        add_triple<9, 24>(Kic, BI, D, B, detJ);
        add_triple<9, 9>(Kii, BI, D, BI, detJ);
    }
}

// With the modes switched on, the result is Kcc - Kci Kii^-1 Kic: the amplitudes carry no outside
// load, so they can be solved for and the element keeps its 24 nodal freedoms.
void CkyBrickGroup::ElemStiffness(double K[24][24], const double D[6][6], const kyPoint nodes[8]) const
{
    if (!m_pStruct->m_bIncompatibleModes) {
        GetCompatibleK(K, D, nodes);
        return;
    }
    double Kci[24][9], Kic[9][24], Kii[9][9], KiiInv[9][9], X[9][24];
    GetIncompatibleKs(K, Kci, Kic, Kii, D, nodes);
    mat_inverse(&KiiInv[0][0], &Kii[0][0], 9);
    // The last three arguments are highest indices, not sizes: 8, 8 and 23 stand for a 9 x 9
    // matrix times a 9 x 24 one. mat_inverse above takes the size itself.
    mat_multiply(&X[0][0], &KiiInv[0][0], &Kic[0][0], 8, 8, 23);
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 24; ++j) {
            double sum = 0.0;
            for (int k = 0; k < 9; ++k)
                sum += Kci[i][k] * X[k][j];
            K[i][j] -= sum;
        }
}

// Spreads a uniform body force q over the nodes by integrating the shape functions, which sum to
// 1, so the total is q times the volume. For q 2 and the box of volume 48, each node gets 12.
void CkyBrickGroup::GetConsistentNodalForce(double f[8], double q, const kyPoint nodes[8])
{
    std::fill(f, f + 8, 0.0);
    for (int p = 0; p < 8; ++p) {
        double xi, eta, zeta, N[8], J[3][3], Jinv[3][3], detJ, dN[3][8];
        gauss_point(p, xi, eta, zeta);
        GetJacobi(N, J, Jinv, detJ, dN, nodes, xi, eta, zeta);
        for (int i = 0; i < 8; ++i)
            f[i] += N[i] * detJ * q;
    }
}

// Nodal forces that would produce the free expansion for dT, which the caller has already
// multiplied by the combination factor. The internal modes need no share: this stress is constant
// over the element, and their corrected strains integrate to zero against it.
void CkyBrickGroup::GetThermalForces(double f[24], const kyBrick& brick, double dT) const
{
    const CkyModelData& s = *m_pStruct;
    kyNd gathered[8];
    kyPoint nodes[8];
    kyMat material;
    gather(gathered, nodes, material, s, brick);
    double D[6][6];
    GetD(D, material.E, material.Poisson);
    const double e = material.Alpha * dT;
    double sigma[6] = {};
    // Thermal strain has no shear part, so only the first three columns of D count. For nu 0.25
    // the normal stresses are (1.2 + 0.4 + 0.4) E e = 2 E e and the shear stresses zero.
    for (int i = 0; i < 6; ++i)
        sigma[i] = (D[i][0] + D[i][1] + D[i][2]) * e;
    std::fill(f, f + 24, 0.0);
    for (int p = 0; p < 8; ++p) {
        double xi, eta, zeta, detJ, B[6][24];
        gauss_point(p, xi, eta, zeta);
        GetB(B, detJ, nodes, xi, eta, zeta);
        for (int j = 0; j < 24; ++j) {
            double sum = 0.0;
            for (int i = 0; i < 6; ++i)
                sum += B[i][j] * sigma[i];
            f[j] += sum * detJ;
        }
    }
}

void CkyBrickGroup::ProcessStiffness(kySolutionData& data, int)
{
    CkyModelData& s = *m_pStruct;
    kyGlobalSystem& system = GlobalSystem(s, data);
    const int n = static_cast<int>(s.m_Bricks.size());
    enum { kSound, kNegativeDiagonal, kFolded };
    // Faults are noted per brick and thrown after the loop, so the log can name every brick
    // concerned and not just the first.
    bool negative = false;
    bool folded = false;
    AssembleElementsOnThreads<24>(
        s, system, data.brickLM, n, -1,
        [&](int e, kyElementMatrix<24>& m) {
            const kyBrick& brick = s.m_Bricks[static_cast<std::size_t>(e)];
            if (brick.inactive)
                return false;
            kyNd gathered[8];
            kyPoint nodes[8];
            kyMat material;
            gather(gathered, nodes, material, s, brick);

            // A mapping that folds or collapses at an integration point gives a stiffness that may still look
            // sound on its diagonal while its results are meaningless. A brick turned inside out (all
            // determinants negative) is the case of negative diagonal terms.
            int positive = 0, negativeJ = 0;
            // Each point adds to one count at most; a zero, infinite or NaN determinant adds to
            // neither, so such a brick cannot reach 8.
            for (int q = 0; q < 8; ++q) {
                double xi, eta, zeta, N[8], J[3][3], Jinv[3][3], detJ, dN[3][8];
                gauss_point(q, xi, eta, zeta);
                GetJacobi(N, J, Jinv, detJ, dN, nodes, xi, eta, zeta);
                positive += detJ > 0.0 && std::isfinite(detJ);
                negativeJ += detJ < 0.0 && std::isfinite(detJ);
            }
            // Seven positive points and one negative count as folded. Eight negative ones pass, so
            // that the diagonal check below can report them with the advice to reverse the node
            // order.
            if (positive != 8 && negativeJ != 8) {
                m.note = kFolded;
                return false;
            }
            double D[6][6];
            GetD(D, material.E, material.Poisson);
            ElemStiffness(m.K, D, nodes);
            // One negative term is enough to mark the brick. Its matrix is still returned as
            // computed, but the exception after the loop ends the pass.
            for (int i = 0; i < 24; ++i)
                if (m.K[i][i] < 0.0)
                    m.note = kNegativeDiagonal;
            return true;
        },
        [&](int e, kyElementMatrix<24>& m, bool computed) {
            const int number = s.m_Bricks[static_cast<std::size_t>(e)].number;
            // The shared flags and the log are written in this callback only; the first one leaves
            // its finding in the element's own note.
            if (m.note == kFolded) {
                folded = true;
                if (s.m_Log.is_open())
                    s.m_Log << "Brick " << number << " has a Jacobian determinant that is not positive" << std::endl;
            } else if (m.note == kNegativeDiagonal) {
                negative = true;
                if (s.m_Log.is_open())
                    s.m_Log << "Brick " << number << " has negative diagonal stiffness" << std::endl;
            }
            return computed;
        });
    // When both kinds occur, the negative diagonal is the one thrown, and the folded bricks appear
    // in the log only.
    if (negative)
        throw kyException("Negative diagonal terms in brick stiffness.\nTry to correct this by reversing element "
                          "node ordering.\nSee log file for details.");
    if (folded)
        throw kyException("Distorted brick elements: the Jacobian determinant is not positive inside them.\nCheck "
                          "the node ordering and shape of the bricks.\nSee log file for details.");
}

// Adds self-weight and thermal forces to the combination's vector, and returns without an error
// when there is no vector of the expected length. As the values are added, the vector must hold
// loads, not a solution, when this runs.
void CkyBrickGroup::ProcessElemLoads(int comb)
{
    CkyModelData& s = *m_pStruct;
    if (comb < 0 || comb >= static_cast<int>(s.m_LoadVectors.size()) || s.m_ppEquationNumbers.empty())
        return;
    std::vector<CkyModelData::double128>& v = s.m_LoadVectors[static_cast<std::size_t>(comb)];
    if (v.size() != static_cast<std::size_t>(s.m_nEquations) + 1)
        return;
    const kyLoadComb& combination = s.m_LoadCombs.at(static_cast<std::size_t>(comb));
    const int axis = s.m_nGravityAxis;

    // dof counts from 0 while the rows of the equation table start at 1. A freedom without a
    // positive equation number drops its load.
    auto add = [&](int index, int dof, double value) {
        const int e = s.m_ppEquationNumbers[dof + 1][index];
        if (e > 0)
            v[static_cast<std::size_t>(e)] += value;
    };

    for (const kyBrick& brick : s.m_Bricks) {
        // Not part of the structure: neither its weight nor its temperature may reach the nodes.
        if (brick.inactive)
            continue;
        kyNd gathered[8];
        GatherElementNodes(gathered, s.m_Nodes, brick);
        kyPoint nodes[8];
        to_points(nodes, gathered);
        // The sequence indices are looked up once per brick and reused by all items and load
        // records.
        int index[8];
        for (int i = 0; i < 8; ++i)
            index[i] = GetNodeIndex(s.m_Nodes, gathered[i].number);

        for (const kyLoadCombItem& item : combination.items) {
            int c = -1;
            const kyCaseLoad* loads = case_of(s, item, c);
            if (!loads)
                continue;
            // The gravity axis is checked because it becomes the dof given to add(), and only
            // translations 0 to 2 exist for a brick.
            if (c == s.m_nSelfWeightCase && s.m_dSelfWeightFactor != 0.0 && !brick.selfWeightExcluded && axis >= 0 &&
                axis <= 2) {
                kyMat material;
                GetRecordById(material, s.m_Materials, brick.mat);
                double f[8];
                // The body force is the weight density times both factors, whose signs decide
                // whether it acts along the axis or against it.
                GetConsistentNodalForce(f, material.Density * s.m_dSelfWeightFactor * item.factor, nodes);
                for (int i = 0; i < 8; ++i)
                    add(index[i], axis, f[i]);
            }
            const auto [t0, t1] = element_range(loads->brickThermalLoads, brick.number);
            // Each record is turned into forces on its own, which gives the same sum as adding the
            // temperatures first, since the forces are linear in dT.
            for (auto t = t0; t != t1; ++t) {
                if (t->temperature == 0.0)
                    continue;
                double f[24];
                GetThermalForces(f, brick, t->temperature * item.factor);
                for (int i = 0; i < 8; ++i)
                    for (int d = 0; d < 3; ++d)
                        add(index[i], d, f[3 * i + d]);
            }
        }
    }
}

// Row 0 of S is the stress at the centre and rows 1 to 8 are those at the nodes, in node order.
// The stresses are D times the strain from the displacements, less the part the thermal expansion
// accounts for.
void CkyBrickGroup::GetBrickStresses(double S[9][6], const kyBrick& brick, int comb)
{
    CkyModelData& s = *m_pStruct;
    kyNd gathered[8];
    kyPoint nodes[8];
    kyMat material;
    gather(gathered, nodes, material, s, brick);
    double D[6][6];
    GetD(D, material.E, material.Poisson);

    // Freedoms without an equation stay at zero displacement. The vector must already hold the
    // solution, not the loads.
    double d[24] = {};
    if (comb >= 0 && comb < static_cast<int>(s.m_LoadVectors.size()) && !s.m_ppEquationNumbers.empty()) {
        const std::vector<CkyModelData::double128>& v = s.m_LoadVectors[static_cast<std::size_t>(comb)];
        for (int i = 0; i < 8; ++i) {
            const int index = GetNodeIndex(s.m_Nodes, gathered[i].number);
            for (int k = 0; k < 3; ++k) {
                const int e = s.m_ppEquationNumbers[k + 1][index];
                if (e > 0 && static_cast<std::size_t>(e) < v.size())
                    d[3 * i + k] = static_cast<double>(v[static_cast<std::size_t>(e)]);
            }
        }
    }

    // The condensed amplitudes are not stored by ElemStiffness, so they are recovered from the
    // displacements by building the same blocks again.
    const bool incompatible = s.m_bIncompatibleModes != 0;
    double a[9] = {};
    double BIC[6][9];
    if (incompatible) {
        double Kcc[24][24], Kci[24][9], Kic[9][24], Kii[9][9], KiiInv[9][9];
        GetIncompatibleKs(Kcc, Kci, Kic, Kii, D, nodes);
        mat_inverse(&KiiInv[0][0], &Kii[0][0], 9);
        double r[9];
        for (int i = 0; i < 9; ++i) {
            r[i] = 0.0;
            for (int j = 0; j < 24; ++j)
                r[i] += Kic[i][j] * d[j];
        }
        // Equilibrium of the modes, Kic d + Kii x = 0, gives x = -Kii^-1 Kic d. Here a holds the
        // product without the minus sign, which is why the strains below subtract it.
        for (int i = 0; i < 9; ++i)
            for (int j = 0; j < 9; ++j)
                a[i] += KiiInv[i][j] * r[j];
        GetBIC(BIC, nodes);
    }

    // Strains are evaluated directly at the centre and at the corners, where the natural
    // coordinates are 1 or -1, and not extrapolated from the Gauss points.
    for (int p = 0; p < 9; ++p) {
        const double xi = p == 0 ? 0.0 : kNatural[p - 1][0];
        const double eta = p == 0 ? 0.0 : kNatural[p - 1][1];
        const double zeta = p == 0 ? 0.0 : kNatural[p - 1][2];
        double B[6][24], detJ;
        GetB(B, detJ, nodes, xi, eta, zeta);
        double strain[6];
        for (int i = 0; i < 6; ++i) {
            strain[i] = 0.0;
            for (int j = 0; j < 24; ++j)
                strain[i] += B[i][j] * d[j];
        }
        if (incompatible) {
            double BI[6][9];
            GetBI(BI, detJ, nodes, xi, eta, zeta);
            for (int i = 0; i < 6; ++i)
                for (int j = 0; j < 9; ++j)
                    strain[i] -= (BI[i][j] - BIC[i][j]) * a[j];
        }
        for (int i = 0; i < 6; ++i) {
            S[p][i] = 0.0;
            for (int j = 0; j < 6; ++j)
                S[p][i] += D[i][j] * strain[j];
        }
    }

    // Without a matching combination there are no temperatures to account for, and S keeps the
    // stresses from the displacements alone.
    if (comb < 0 || comb >= static_cast<int>(s.m_LoadCombs.size()))
        return;
    for (const kyLoadCombItem& item : s.m_LoadCombs[static_cast<std::size_t>(comb)].items) {
        int c = -1;
        const kyCaseLoad* loads = case_of(s, item, c);
        if (!loads)
            continue;
        const auto [t0, t1] = element_range(loads->brickThermalLoads, brick.number);
        for (auto t = t0; t != t1; ++t) {
            if (t->temperature == 0.0)
                continue;
            // Uses the same product of expansion, temperature and factor as the nodal forces, so
            // the two cancel in a brick free to expand. In a fully restrained one with nu 0.25,
            // the normal stresses become -2 E e, which is compression for a rise.
            const double e = material.Alpha * t->temperature * item.factor;
            for (int p = 0; p < 9; ++p)
                for (int i = 0; i < 6; ++i)
                    S[p][i] -= (D[i][0] + D[i][1] + D[i][2]) * e;
        }
    }
}

void CkyBrickGroup::ProcessStresses(int comb)
{
    CkyModelData& s = *m_pStruct;
    if (comb < 0 || comb >= static_cast<int>(s.m_CombResults.size()))
        throw kyException(kyFormat("Load combination %d has not been solved", comb + 1));
    const std::size_t n = s.m_Bricks.size();
    // Results are collected in a local vector with one slot per brick and moved into the
    // combination at the end. An inactive brick keeps its numbered record, so positions match
    // m_Bricks.
    std::vector<kyBrickStress> out(n);
    // Each brick's stresses are its own; a failure leaves the combination's stresses as they were.
    RecoverElementsOnThreads(
        s, n, -1,
        [&](std::size_t k) {
            const kyBrick& brick = s.m_Bricks[k];
            out[k] = kyBrickStress(brick.number);
            if (!brick.inactive)
                GetBrickStresses(out[k].stress, brick, comb);
        },
        [](std::size_t) {});
    s.m_CombResults[static_cast<std::size_t>(comb)].brickStresses = std::move(out);
}
