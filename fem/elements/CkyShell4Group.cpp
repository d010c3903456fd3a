/*
 * Turns flat four-corner shells into stiffness, load and stress terms of the global equation
 * system. The jobs share one pattern: build the local axes and corner coordinates of a shell, work
 * in them, and rotate between local and global unless the two coincide. Stiffness assembly runs on
 * threads and settles the drilling factor in the shared model first. Loads are added to the
 * combination's entry in m_LoadVectors, and stress recovery later reads displacements from that
 * same entry, so the system has to be solved in between. Recovery repeats the plate element choice
 * made for the stiffness.
 */
#include "fem/elements/CkyShell4Group.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "fem/elements/Shell4Bending.h"
#include "fem/elements/Shell4Membrane.h"
#include "fem/elements/kvsElementThreads.h"
#include "fem/model/CkyModelData.h"
#include "fem/model/kvsRecordLookup.h"
#include "fem/system/SkylineProfile.h"
#include "fem/system/kyGlobalSystem.h"
#include "fem/system/kyMatrix.h"
#include "fem/system/kySolutionData.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kvsPolygon.h"
#include "tools/kyException.h"
#include "tools/kyLocalAxes.h"

namespace {

using double128 = kvsDouble128NS::double128;

kyPoint point_of(const kyNd& n)
{
    return kyPoint(n.x, n.y, n.z);
}

// What every job needs of one shell: its corners, axes and the local corner coordinates.
struct ShellFrame {
    kyNd nodes[4];
    kyPoint axes[3];
    // The rows are the local axes: T times a global vector gives local components, and its
    // transpose goes back.
    double T[3][3];
    // True when local and global axes coincide, which lets callers skip the rotations.
    bool identity = false;
    kyPoint local[4];
};

void make_frame(ShellFrame& f, const CkyModelData& s, const kyShell4& shell)
{
    GatherElementNodes(f.nodes, s.m_Nodes, shell);
    CkyShell4Group::GetLocalAxis(f.axes, point_of(f.nodes[0]), point_of(f.nodes[1]), point_of(f.nodes[2]),
                                 point_of(f.nodes[3]), shell.angle);
    calc_cos(f.T, f.axes);
    // The axes are unit vectors, so three diagonal terms of exactly 1 leave nothing but round-off
    // elsewhere. A diagonal one bit short of 1 counts as rotated, which costs only the extra
    // products.
    f.identity = f.T[0][0] == 1.0 && f.T[1][1] == 1.0 && f.T[2][2] == 1.0;
    for (int i = 0; i < 4; ++i) {
        // With identity axes the local corners stay the global ones, offsets from the global
        // origin included, so corner 1 need not be at zero.
        f.local[i] = point_of(f.nodes[i]);
        if (!f.identity)
            transform_point(&f.local[i], f.T);
    }
}

struct ShellProperties {
    // Plane-stress terms of an isotropic plate: D11 (equal to D22), D12 and the shear term D33. Db
    // is laid out the same way.
    double Dm[3];
    double Db[3];
    double k;
    double t;
    kyMat material;
};

// For E = 30e6, nu = 0.2 and t = 0.2, Dm becomes 6.25e6, 1.25e6 and 2.5e6, Db[0] about 20833, and
// k about 2.083e6. The formulas divide by 1 - nu * nu and 1 + nu, so nu must stay away from 1 and
// -1.
void make_properties(ShellProperties& p, const CkyModelData& s, const kyShell4& shell)
{
    GetRecordById(p.material, s.m_Materials, shell.mat);
    kyThick thick;
    GetRecordById(thick, s.m_Thicknesses, shell.thickness);
    const double E = p.material.E;
    const double nu = p.material.Poisson;
    const double t = thick.fThick;
    p.t = t;
    // The cracking factor reduces bending only; membrane and transverse shear stiffness keep their
    // full values. With the option off, the shell's own factor is ignored.
    const double f = s.m_bCrackedSections ? shell.cracking : 1.0;
    const double m11 = E * t / (1.0 - nu * nu);
    p.Dm[0] = m11;
    p.Dm[1] = nu * m11;
    p.Dm[2] = (m11 - nu * m11) / 2.0;
    const double b11 = f * E * t * t * t / (12.0 * (1.0 - nu * nu));
    p.Db[0] = b11;
    p.Db[1] = nu * b11;
    p.Db[2] = (b11 - nu * b11) / 2.0;
    // Transverse shear stiffness per unit width, 5/6 G t with G = E / (2 (1 + nu)). Only the MITC4
    // plate uses it.
    p.k = E * t * 0.8333333333333334 * 0.5 / (nu + 1.0);
}

// The thin-plate rectangle serves only an unrotated rectangle; it then wants its corners from the origin. The
// global corners are tested as the local axes were, so that x surely runs along side 1-2: a rectangle seen only
// in local coordinates, by round-off, would be laid on its axes turned.
bool use_kirchhoff(kyPoint rect[4], const CkyModelData& s, const kyShell4& shell, const ShellFrame& f)
{
    // On every false return rect is left unset, so callers may read it only after true.
    if (!s.m_bKirchhoffPlate || shell.angle != 0.0)
        return false;
    const kyPoint g[4] = {point_of(f.nodes[0]), point_of(f.nodes[1]), point_of(f.nodes[2]), point_of(f.nodes[3])};
    if (!is_rectangle(g[0], g[1], g[2], g[3]) || !is_rectangle(f.local[0], f.local[1], f.local[2], f.local[3]))
        return false;
    // Side 1-2 gives the x length and side 1-4 the y length; only these two lengths reach the
    // thin-plate element, not the position of the shell.
    const double a = calc_distance(f.local[0], f.local[1]);
    const double b = calc_distance(f.local[0], f.local[3]);
    rect[0] = kyPoint(0.0, 0.0, 0.0);
    rect[1] = kyPoint(a, 0.0, 0.0);
    rect[2] = kyPoint(a, b, 0.0);
    rect[3] = kyPoint(0.0, b, 0.0);
    return true;
}

// ElemStresses makes the same choice through use_kirchhoff. Change both together, or the recovered
// plate forces no longer belong to the assembled stiffness.
void bending_stiffness(double Kb[12][12], const CkyModelData& s, const kyShell4& shell, const ShellFrame& f,
                       const ShellProperties& p)
{
    kyPoint rect[4];
    if (use_kirchhoff(rect, s, shell, f))
        ElemBendingStiffness(Kb, p.Db, rect);
    else
        MIT4BendingStiffness(Kb, p.Db, p.k, f.local);
}

// The model's factor of the drilling stiffness, put back to its default where it is out of range.
double drilling_factor(CkyModelData& s)
{
    // A reference, so the correction is written into the model itself.
    double& r = s.m_dDrillingFactor;
    // The negated test also catches NaN. A value too large is replaced, not clamped: 0.01 becomes
    // 1e-7, while 0.001 itself is kept.
    if (r > 0.001 || !(r > 0.0))
        r = 1e-7;
    return r;
}

std::vector<double128>& load_vector(CkyModelData& s, int comb)
{
    // The extra element exists because equation numbers start at 1 and index the vector directly.
    // The message counts combinations from 1, the argument from 0.
    if (comb < 0 || comb >= static_cast<int>(s.m_LoadVectors.size()) ||
        s.m_LoadVectors[static_cast<std::size_t>(comb)].size() != static_cast<std::size_t>(s.m_nEquations) + 1)
        throw kyException(kyFormat("The load vector of load combination %d has not been made", comb + 1));
    return s.m_LoadVectors[static_cast<std::size_t>(comb)];
}

// Binary search, so the records must be sorted by number. Several records of one shell come back
// as one half-open range; a shell without any gives two equal iterators.
template <typename T>
std::pair<typename std::vector<T>::const_iterator, typename std::vector<T>::const_iterator>
records_of(const std::vector<T>& records, int number)
{
    return std::equal_range(records.begin(), records.end(), T(number),
                            [](const T& a, const T& b) { return a.number < b.number; });
}

} // namespace

// The group keeps the pointer without owning it, so the model has to outlive the group.
CkyShell4Group::CkyShell4Group(CkyModelData* structure) : m_pStruct(structure) {}

void CkyShell4Group::GetLocalAxis(kyPoint axes[3], const kyPoint& p1, const kyPoint& p2, const kyPoint& p3,
                                  const kyPoint& p4, double angle)
{
    ShellLocalAxes(axes, p1, p2, p3, p4, angle);
}

void CkyShell4Group::ElemStiffness(double K[24][24], const double Km[8][8], const double Kb[12][12])
{
    for (int i = 0; i < 24; ++i)
        for (int j = 0; j < 24; ++j)
            K[i][j] = 0.0;
    // Membrane freedom i belongs to corner i / 2 and goes to slot 0 or 1 of its six. For example i
    // = 5, v of corner 3, lands in row 13.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 8; ++j)
            K[6 * (i / 2) + i % 2][6 * (j / 2) + j % 2] = Km[i][j];
    // Plate freedoms fill slots 2 to 4 of each corner. For example i = 7, thx of corner 3, lands
    // in row 6 * 2 + 2 + 1 = 15.
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            K[6 * (i / 3) + 2 + i % 3][6 * (j / 3) + 2 + j % 3] = Kb[i][j];
    // Finds the smallest of the 20 membrane and plate diagonal terms. Slot 5 is left out because
    // it is still zero here and would make the minimum zero.
    double d = 1e100;
    for (int n = 0; n < 4; ++n)
        for (int k = 0; k < 5; ++k)
            d = std::min(d, K[6 * n + k][6 * n + k]);
    // Without this term the row of the rotation about the normal would be all zeros, and a flat
    // plate with nothing else attached would give a singular matrix. Scaling by the softest term
    // keeps it small beside the real stiffness; being diagonal only, it couples no corners.
    const double r = drilling_factor(*m_pStruct);
    for (int n = 0; n < 4; ++n)
        K[6 * n + 5][6 * n + 5] = d * r;
}

void CkyShell4Group::ShellStiffness(double K[24][24], const kyShell4& shell)
{
    const CkyModelData& s = *m_pStruct;
    ShellFrame f;
    make_frame(f, s, shell);
    ShellProperties p;
    make_properties(p, s, shell);
    double Km[8][8], Kb[12][12];
    // Membrane and plate are computed apart and do not couple in local axes, since the shell is
    // flat. They mix only through the rotation to global axes.
    ElemMembraneStiffness(Km, p.Dm, f.local, s.m_bIncompatibleModes != 0);
    bending_stiffness(Kb, s, shell, f, p);
    ElemStiffness(K, Km, Kb);
    if (!f.identity)
        RotateToGlobal(K, f.T);
}

void CkyShell4Group::RotateToGlobal(double K[24][24], const double T[3][3])
{
    // The terms outside the blocks are products with zero: they would add only zeros of either sign to a
    // sum that starts at +0, which leaves every sum as it is.
    double KR[24][24];
    // First K R. Each group of three columns is one corner's translations or rotations and mixes
    // only within itself, so both passes together take 3456 products instead of the 27648 of full
    // 24 x 24 multiplications.
    for (int i = 0; i < 24; ++i)
        for (int b = 0; b < 24; b += 3)
            for (int c = 0; c < 3; ++c) {
                double sum = 0.0;
                for (int a = 0; a < 3; ++a)
                    sum += K[i][b + a] * T[a][c];
                KR[i][b + c] = sum;
            }
    // Then R^T times KR. K can be overwritten now because the first pass has read all of it.
    for (int p = 0; p < 24; p += 3)
        for (int q = 0; q < 3; ++q)
            for (int j = 0; j < 24; ++j) {
                double sum = 0.0;
                for (int a = 0; a < 3; ++a)
                    sum += T[a][q] * KR[p + a][j];
                K[p + q][j] = sum;
            }
}

// The two arrays must not overlap: u[p] is written while g[p] is still needed for the next two
// components of the same group.
void CkyShell4Group::RotateVector(double u[24], const double g[24], const double T[3][3])
{
    for (int p = 0; p < 24; p += 3)
        for (int q = 0; q < 3; ++q) {
            double sum = 0.0;
            for (int a = 0; a < 3; ++a)
                sum += T[q][a] * g[p + a];
            u[p + q] = sum;
        }
}

// The combination number is unused, because the stiffness does not depend on the loads.
void CkyShell4Group::ProcessStiffness(kySolutionData& data, int)
{
    CkyModelData& s = *m_pStruct;
    const int n = static_cast<int>(s.m_Shell4s.size());
    kyGlobalSystem& system = GlobalSystem(s, data);
    const bool wide = system.Wide();
    // Set once here, so that the threads only read it.
    drilling_factor(s);
    AssembleElementsOnThreads<24>(
        s, system, data.shell4LM, n, 0,
        [&](int e, kyElementMatrix<24>& m) {
            // An inactive shell returns before m.K is filled; the second callback passes that
            // false on as its own answer.
            const kyShell4& shell = s.m_Shell4s[static_cast<std::size_t>(e)];
            if (shell.inactive)
                return false;
            ShellStiffness(m.K, shell);
            // The rotated matrix is symmetric only to its last bits. The 128-bit skyline has always taken its
            // lower part and the other forms their upper part; each keeps its own, so that results stay as
            // they were.
            if (wide)
                for (int i = 0; i < 24; ++i)
                    for (int j = 0; j < i; ++j)
                        std::swap(m.K[i][j], m.K[j][i]);
            return true;
        },
        [](int, kyElementMatrix<24>&, bool computed) { return computed; });
}

// Loads are added to whatever the vector already holds; nothing is cleared here, so a second call
// for the same combination would count them twice.
void CkyShell4Group::ProcessElemLoads(int comb)
{
    CkyModelData& s = *m_pStruct;
    std::vector<double128>& rhs = load_vector(s, comb);
    const kyLoadComb& combination = s.m_LoadCombs.at(static_cast<std::size_t>(comb));
    const kyIntTable& eqs = s.m_ppEquationNumbers;
    // The case of each item, found once rather than for every shell.
    std::vector<int> cases;
    // The list stays parallel to combination.items, so a case without a valid index keeps its
    // place and is skipped in the loops below.
    for (const kyLoadCombItem& item : combination.items)
        cases.push_back(FindCaseIndex(s.m_LoadCases, item.caseLabel));

    for (const kyShell4& shell : s.m_Shell4s) {
        // Not part of the structure: neither its weight nor its loads may reach the nodes.
        if (shell.inactive)
            continue;
        // Most shells of a large plate carry no load of their own: they need no frame either.
        bool loaded = false;
        // Only asks whether any case touches this shell, without summing. Zero-valued records
        // still count as a load here and are passed over later.
        for (const int c : cases) {
            if (c < 0 || c >= static_cast<int>(s.m_CaseLoads.size()))
                continue;
            const kyCaseLoad& loads = s.m_CaseLoads[static_cast<std::size_t>(c)];
            const auto [l0, l1] = records_of(loads.shell4Loads, shell.number);
            const auto [t0, t1] = records_of(loads.shell4ThermalLoads, shell.number);
            loaded = loaded || l0 != l1 || t0 != t1 ||
                     (c == s.m_nSelfWeightCase && s.m_dSelfWeightFactor != 0.0 && !shell.selfWeightExcluded);
        }
        if (!loaded)
            continue;
        ShellFrame f;
        make_frame(f, s, shell);
        // The absolute value drops any sign that comes from the order of the corners.
        const double A = std::fabs(area(f.local, 4));
        int node[4];
        for (int j = 0; j < 4; ++j)
            node[j] = GetNodeIndex(s.m_Nodes, f.nodes[j].number);
        // Local to global: the rows of T are the local axes, so a local vector v is T^T v.
        auto to_global = [&f](double g[3], const double l[3]) {
            for (int i = 0; i < 3; ++i)
                g[i] = f.T[0][i] * l[0] + f.T[1][i] * l[1] + f.T[2][i] * l[2];
        };

        for (std::size_t at = 0; at < cases.size(); ++at) {
            const kyLoadCombItem& item = combination.items[at];
            const int c = cases[at];
            if (c < 0 || c >= static_cast<int>(s.m_CaseLoads.size()))
                continue;
            const kyCaseLoad& loads = s.m_CaseLoads[static_cast<std::size_t>(c)];
            const double F = item.factor;
            // Force per unit area in global axes, collected from all surface loads of this item
            // and the self weight before being spread to the corners.
            double q[3] = {0.0, 0.0, 0.0};
            const auto [l0, l1] = records_of(loads.shell4Loads, shell.number);
            for (auto it = l0; it != l1; ++it) {
                // Comes before the direction check, so a zero load with a bad direction is passed
                // over without an exception.
                if (it->value == 0.0)
                    continue;
                // A direction out of range would drop the load without a word.
                if (it->direction < 0 || it->direction > 2)
                    throw kyException(kyFormat("Invalid direction %d of a surface load on shell %d in load case \"%s\"",
                                               it->direction, shell.number, item.caseLabel.c_str()));
                double v[3] = {0.0, 0.0, 0.0};
                v[it->direction] = it->value * F;
                // Type 0 means the direction is a local axis and has to be turned to global; any
                // other type is taken as global already.
                if (it->coordinate_type == 0) {
                    double g[3];
                    to_global(g, v);
                    std::copy(g, g + 3, v);
                }
                for (int i = 0; i < 3; ++i)
                    q[i] += v[i];
            }
            if (c == s.m_nSelfWeightCase && s.m_dSelfWeightFactor != 0.0 && !shell.selfWeightExcluded) {
                if (s.m_nGravityAxis < 0 || s.m_nGravityAxis > 2)
                    throw kyException(kyFormat("Invalid gravity direction %d", s.m_nGravityAxis));
                kyMat material;
                GetRecordById(material, s.m_Materials, shell.mat);
                kyThick thick;
                GetRecordById(thick, s.m_Thicknesses, shell.thickness);
                // No gravitational acceleration enters here, so density times the factor must
                // amount to a signed weight per volume. With density 25, thickness 0.2, self
                // weight factor -1 and combination factor 1.35, q is -6.75.
                q[s.m_nGravityAxis] += material.Density * thick.fThick * s.m_dSelfWeightFactor * F;
            }
            // Each corner gets a quarter of the total force whatever the shape, and no moments.
            // With A = 2 and q = -6.75 that is -3.375 per corner.
            for (int j = 0; j < 4; ++j)
                for (int d = 0; d < 3; ++d) {
                    // Rows 1 to 3 of the table are the translations. A number not above 0 means
                    // the freedom has no equation, and its share is dropped.
                    const int e = eqs[d + 1][node[j]];
                    if (e > 0 && q[d] != 0.0)
                        rhs[static_cast<std::size_t>(e)] += double128(A * q[d] * 0.25);
                }

            const auto [t0, t1] = records_of(loads.shell4ThermalLoads, shell.number);
            for (auto it = t0; it != t1; ++it) {
                if (it->temperature == 0.0)
                    continue;
                ShellProperties p;
                make_properties(p, s, shell);
                double fm[8];
                GetMembraneThermalForces(fm, f.local, p.Dm, p.material.Alpha, it->temperature * F);
                for (int j = 0; j < 4; ++j) {
                    // A uniform temperature change acts in the plane of the shell only, so the
                    // local normal component is zero.
                    const double l[3] = {fm[2 * j], fm[2 * j + 1], 0.0};
                    double g[3];
                    to_global(g, l);
                    for (int d = 0; d < 3; ++d) {
                        const int e = eqs[d + 1][node[j]];
                        if (e > 0)
                            rhs[static_cast<std::size_t>(e)] += double128(g[d]);
                    }
                }
            }
        }
    }
}

void CkyShell4Group::ProcessStresses(int comb)
{
    CkyModelData& s = *m_pStruct;
    std::vector<kyShellStress>& out = s.m_CombResults.at(static_cast<std::size_t>(comb)).shell4Stresses;
    const std::size_t n = s.m_Shell4s.size();
    // Sized before the threads start, so that each writes to its own element and the vector never
    // reallocates under them.
    out.assign(n, kyShellStress());
    // Each shell's stresses are its own: they are found on the threads, and what the run says comes after, in
    // the order of the shells, as from one thread.
    RecoverElementsOnThreads(
        s, n, 0,
        [&](std::size_t i) {
            const kyShell4& shell = s.m_Shell4s[i];
            kyShellStress& r = out[i];
            // Set before the inactive test, so an inactive shell still has a numbered entry with
            // no computed results, and results and shells keep the same index.
            r = kyShellStress(shell.number);
            if (shell.inactive)
                return;
            ElemStresses(r.membrane, &r.membraneNodal[0][0], r.plate, &r.plateNodal[0][0], shell, comb);
            kyThick thick;
            GetRecordById(thick, s.m_Thicknesses, shell.thickness);
            // Works from the resultants just stored in r, so it has to follow ElemStresses.
            r.GetStresses(thick.fThick);
        },
        [&](std::size_t i) { out.resize(i); });
}

void CkyShell4Group::ElemStresses(double membrane[5][3], double membraneNodal[8], double bending[5][5],
                                  double bendingNodal[12], const kyShell4& shell, int comb)
{
    const CkyModelData& s = *m_pStruct;
    if (comb < 0 || comb >= static_cast<int>(s.m_LoadVectors.size()) ||
        s.m_LoadVectors[static_cast<std::size_t>(comb)].size() != static_cast<std::size_t>(s.m_nEquations) + 1)
        throw kyException(kyFormat("Load combination %d has not been solved", comb + 1));
    const std::vector<double128>& v = s.m_LoadVectors[static_cast<std::size_t>(comb)];
    ShellFrame f;
    make_frame(f, s, shell);
    ShellProperties p;
    make_properties(p, s, shell);

    double ug[24];
    for (int j = 0; j < 4; ++j) {
        const int node = GetNodeIndex(s.m_Nodes, f.nodes[j].number);
        for (int d = 0; d < 6; ++d) {
            const int e = s.m_ppEquationNumbers[d + 1][node];
            // A freedom without an equation counts as zero displacement. The vector must hold the
            // solved displacements by now, not the loads.
            ug[6 * j + d] = e > 0 ? static_cast<double>(v[static_cast<std::size_t>(e)]) : 0.0;
        }
    }
    double u[24];
    if (f.identity)
        std::copy(ug, ug + 24, u);
    else
        RotateVector(u, ug, f.T);
    // The six local freedoms of a corner split into u, v for the membrane and w, thx, thy for the
    // plate. The rotation about the normal is dropped and appears in neither set of nodal forces.
    double dm[8], db[12];
    for (int j = 0; j < 4; ++j) {
        dm[2 * j] = u[6 * j];
        dm[2 * j + 1] = u[6 * j + 1];
        for (int k = 0; k < 3; ++k)
            db[3 * j + k] = u[6 * j + 2 + k];
    }

    const bool incompatible = s.m_bIncompatibleModes != 0;
    // Gives resultants and nodal forces of the total strain, which the thermal loop below corrects
    // in place.
    ElemMembraneStresses(membrane, membraneNodal, dm, f.local, p.Dm, incompatible);

    // The resultants are those of the elastic strain: the free thermal strain is taken off, and so are the
    // equivalent thermal loads from the nodal forces, which then balance the element as it really is.
    const kyLoadComb& combination = s.m_LoadCombs.at(static_cast<std::size_t>(comb));
    for (const kyLoadCombItem& item : combination.items) {
        const int c = FindCaseIndex(s.m_LoadCases, item.caseLabel);
        if (c < 0 || c >= static_cast<int>(s.m_CaseLoads.size()))
            continue;
        const auto& thermal = s.m_CaseLoads[static_cast<std::size_t>(c)].shell4ThermalLoads;
        const auto [t0, t1] = records_of(thermal, shell.number);
        for (auto it = t0; it != t1; ++it) {
            if (it->temperature == 0.0)
                continue;
            // With Dm of 6.25e6 and 1.25e6, Alpha = 1e-5 and 20 degrees, e is 2e-4 and sx is 1500.
            // A fully held shell then ends at -1500, compression, and one that expands freely at
            // 0. Nxy needs no correction, as isotropic expansion causes no shear.
            const double e = p.material.Alpha * it->temperature * item.factor;
            const double sx = p.Dm[0] * e + p.Dm[1] * e;
            const double sy = p.Dm[1] * e + p.Dm[0] * e;
            for (int n = 0; n < 5; ++n) {
                membrane[n][0] -= sx;
                membrane[n][1] -= sy;
            }
            double fm[8];
            // Must use the same function, constants and factor as ProcessElemLoads, so that
            // exactly the forces added there are taken off here.
            GetMembraneThermalForces(fm, f.local, p.Dm, p.material.Alpha, it->temperature * item.factor);
            for (int i = 0; i < 8; ++i)
                membraneNodal[i] -= fm[i];
        }
    }

    // Plate nodal forces are found as Kb times the local displacements, so Kb is rebuilt here from
    // the same inputs as for assembly.
    double Kb[12][12];
    kyPoint rect[4];
    if (use_kirchhoff(rect, s, shell, f)) {
        KirchoffBendingStresses(bending, db, rect, p.Db);
        ElemBendingStiffness(Kb, p.Db, rect);
    } else {
        MIT4BendingStresses(bending, db, f.local, p.Db, p.k);
        MIT4BendingStiffness(Kb, p.Db, p.k, f.local);
    }
    for (int i = 0; i < 12; ++i) {
        bendingNodal[i] = 0.0;
        for (int j = 0; j < 12; ++j)
            bendingNodal[i] += Kb[i][j] * db[j];
    }
}
