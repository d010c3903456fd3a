#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "fem/elements/CkyBmGroup.h"
#include "fem/model/CkyStruct.h"
#include "fem/system/kySolutionData.h"
#include "testsupport/fem/kySkylineTesting.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsHost.h"

namespace {

constexpr double kTol = 1e-12;

void expect_axes(const kyPoint axes[3], const kyPoint (&expected)[3])
{
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(axes[i].x, expected[i].x, kTol) << "axis " << i;
        EXPECT_NEAR(axes[i].y, expected[i].y, kTol) << "axis " << i;
        EXPECT_NEAR(axes[i].z, expected[i].z, kTol) << "axis " << i;
    }
}

TEST(CkyBmGroup, MemberAlongXHasZAlongGlobalZ)
{
    // z = x cross global Y = X cross Y = Z; y = z cross x = Y.
    kyPoint axes[3];
    CkyBmGroup::GetLocalAxis(axes, kyPoint(1.0, 2.0, 3.0), kyPoint(6.0, 2.0, 3.0), 0.0);
    expect_axes(axes, {kyPoint(1.0, 0.0, 0.0), kyPoint(0.0, 1.0, 0.0), kyPoint(0.0, 0.0, 1.0)});
}

TEST(CkyBmGroup, VerticalMemberTakesGlobalZ)
{
    // Along Y the cross product vanishes, so z is global Z and y = Z cross Y = -X.
    kyPoint axes[3];
    CkyBmGroup::GetLocalAxis(axes, kyPoint(0.0, 0.0, 0.0), kyPoint(0.0, 4.0, 0.0), 0.0);
    expect_axes(axes, {kyPoint(0.0, 1.0, 0.0), kyPoint(-1.0, 0.0, 0.0), kyPoint(0.0, 0.0, 1.0)});
}

TEST(CkyBmGroup, NinetyDegreeAngleTurnsYOntoZ)
{
    // Turning about X by +90 degrees takes Y to Z and Z to -Y.
    kyPoint axes[3];
    CkyBmGroup::GetLocalAxis(axes, kyPoint(0.0, 0.0, 0.0), kyPoint(3.0, 0.0, 0.0), std::numbers::pi / 2.0);
    expect_axes(axes, {kyPoint(1.0, 0.0, 0.0), kyPoint(0.0, 0.0, 1.0), kyPoint(0.0, -1.0, 0.0)});
}

constexpr double E = 29000.0;
constexpr double nu = 0.3;
constexpr double G = E / (2 * (1 + nu));
enum { Ni = 0, Vyi = 1, Vzi = 2, Ti = 3, Myi = 4, Mzi = 5, Nj = 6, Vyj = 7, Vzj = 8, Tj = 9, Myj = 10, Mzj = 11 };

kySect beam_section(double Ay = 1e12, double Az = 1e12)
{
    kySect s(1);
    s.A = 10.0;
    s.Ay = Ay;
    s.Az = Az;
    s.Iz = 200.0;
    s.Iy = 50.0;
    s.J = 5.0;
    return s;
}

// One member from node 1 to node 2 with its load case "DL" and combination "C1"; equations 1..12.
struct OneMember {
    CkyStruct model{kyNoFileInput};

    explicit OneMember(kyPoint pj, kySect s = beam_section(), double angle = 0.0)
    {
        model.m_Nodes = {node(1, 0, 0, 0), node(2, pj.x, pj.y, pj.z)};
        kyBm m = member(1, 1, 2);
        m.angle = angle;
        model.m_Members = {m};
        kyMat mat(1);
        mat.E = E;
        mat.Poisson = nu;
        mat.Density = 0.00049;
        mat.Alpha = 6.5e-6;
        model.m_Materials = {mat};
        model.m_Sections = {s};
        model.m_LoadCases = {kyLoadCase(1)};
        model.m_LoadCases[0].label = "DL";
        model.m_CaseLoads.resize(1);
        kyLoadComb c("C1");
        c.items = {kyLoadCombItem("DL", 1.0)};
        model.m_LoadCombs = {c};
        model.m_CombResults.resize(1);
        model.m_nEquations = 12;
        model.m_ppEquationNumbers = kyIntTable(6, 2, 1);
        for (int n = 1; n <= 2; ++n)
            for (int d = 1; d <= 6; ++d)
                model.m_ppEquationNumbers[d][n] = (n - 1) * 6 + d;
        model.m_LoadVectors = {std::vector<CkyStruct::double128>(13)};
    }

    void release(const char* r1, const char* r2)
    {
        kyRels r(1);
        r.end1_Flag = r1;
        r.end2_Flag = r2;
        model.m_Releases = {r};
    }
    kyBmEx ex() const
    {
        kyBmEx e;
        CkyBmGroup::GetBeamEx(e, model.m_Members[0], model, 1);
        return e;
    }
    std::vector<double> local_stiffness(int comb = -1)
    {
        std::vector<double> k(144);
        CkyBmGroup(&model).ElemStiffness(k.data(), ex(), comb);
        return k;
    }
    // The assembled global matrix through the given solver's store.
    std::vector<double> global_stiffness(int solver)
    {
        model.m_nSolver = solver;
        kySolutionData data;
        data.memberLM = kyIntTable(1, 12, 1);
        for (int j = 1; j <= 12; ++j)
            data.memberLM[1][j] = j;
        // Full columns: the diagonal of column c at maxa[c], the term of row r at maxa[c] + c - r.
        MakeFullSkyline(data, 12);
        CkyBmGroup(&model).ProcessStiffness(data, -1);
        std::vector<double> K(144);
        for (int c = 1; c <= 12; ++c)
            for (int r = 1; r <= c; ++r) {
                double v = 0.0;
                if (solver == 2) {
                    v = GlobalSystem(model, data).Term(r, c);
                } else if (solver == 0) {
                    v = data.stiffness[static_cast<std::size_t>(data.maxa[c] + c - r)];
                } else {
                    v = static_cast<double>(data.stiffness128[static_cast<std::size_t>(data.maxa[c] + c - r)]);
                }
                K[(r - 1) * 12 + (c - 1)] = K[(c - 1) * 12 + (r - 1)] = v;
            }
        return K;
    }
    std::vector<double> end_forces()
    {
        std::vector<double> f(12);
        CkyBmGroup(&model).GetBeamEndForces(f.data(), model.m_Members[0], 0);
        return f;
    }
    kyCaseLoad& loads() { return model.m_CaseLoads[0]; }
    double load(int eq) const { return static_cast<double>(model.m_LoadVectors[0][static_cast<std::size_t>(eq)]); }
};

// Displacement at free DOFs a, b of the member fixed at end i under a unit force at a: the cantilever
// flexibility from the 2 x 2 block of the stiffness.
double tip_flexibility(const std::vector<double>& k, int a, int b, bool forceAtA)
{
    const double kaa = k[a * 12 + a], kab = k[a * 12 + b], kbb = k[b * 12 + b];
    const double det = kaa * kbb - kab * kab;
    return forceAtA ? kbb / det : kaa / det;
}

TEST(CkyBmGroupStiffness, CantileverFlexibilityIsEulerBernoulliOrTimoshenko)
{
    const double L = 120.0;
    const double Iz = 200.0, Iy = 50.0;
    struct Case {
        const char* name;
        double Ay, Az;
        int shearFlag;
        double shearY, shearZ; // L / (G As) added to the tip deflection
    };
    const Case cases[] = {
        {"huge shear areas", 1e12, 1e12, 1, 0.0, 0.0},
        {"Timoshenko", 2.0, 3.0, 1, L / (G * 2.0), L / (G * 3.0)},
        {"shear deformation off", 2.0, 3.0, 0, 0.0, 0.0},
        {"no shear area along y", 0.0, 3.0, 1, 0.0, L / (G * 3.0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OneMember one(kyPoint(L, 0, 0), beam_section(c.Ay, c.Az));
        one.model.m_bShearDeformation = c.shearFlag;
        const auto k = one.local_stiffness();
        const double dy = L * L * L / (3 * E * Iz) + c.shearY;
        const double dz = L * L * L / (3 * E * Iy) + c.shearZ;
        EXPECT_NEAR(tip_flexibility(k, Vyj, Mzj, true), dy, 1e-9 * dy);
        EXPECT_NEAR(tip_flexibility(k, Vzj, Myj, true), dz, 1e-9 * dz);
        // Bending alone under a tip moment: L / EI, shear or not.
        EXPECT_NEAR(tip_flexibility(k, Vyj, Mzj, false), L / (E * Iz), 1e-9 * L / (E * Iz));
        EXPECT_NEAR(tip_flexibility(k, Vzj, Myj, false), L / (E * Iy), 1e-9 * L / (E * Iy));
        EXPECT_NEAR(k[Nj * 12 + Nj], E * 10.0 / L, 1e-9);
        EXPECT_NEAR(k[Ni * 12 + Nj], -E * 10.0 / L, 1e-9);
        EXPECT_NEAR(k[Tj * 12 + Tj], G * 5.0 / L, 1e-9);
        // Euler-Bernoulli terms 12, 6, 4, 2 and the sign pattern of the x-z plane.
        if (c.shearY == 0.0 && c.shearZ == 0.0) {
            const double EIz = E * Iz, EIy = E * Iy;
            EXPECT_NEAR(k[Vyi * 12 + Mzi], 6 * EIz / (L * L), 1e-6);
            EXPECT_NEAR(k[Mzi * 12 + Mzj], 2 * EIz / L, 1e-6);
            EXPECT_NEAR(k[Vzi * 12 + Myi], -6 * EIy / (L * L), 1e-6);
            EXPECT_NEAR(k[Myi * 12 + Myi], 4 * EIy / L, 1e-6);
        }
    }
}

TEST(CkyBmGroupStiffness, CrackingFactorScalesBothBendingStiffnessesOnly)
{
    OneMember one(kyPoint(100, 0, 0));
    one.model.m_Members[0].cracking = 0.35;
    const auto uncracked = one.local_stiffness();
    one.model.m_bCrackedSections = 1;
    const auto cracked = one.local_stiffness();
    for (int t : {Vyi * 12 + Vyi, Mzi * 12 + Mzj, Vzi * 12 + Myi, Myj * 12 + Myj})
        EXPECT_NEAR(cracked[t], 0.35 * uncracked[t], 1e-9 * std::fabs(uncracked[t]));
    for (int t : {Ni * 12 + Ni, Ti * 12 + Tj})
        EXPECT_EQ(cracked[t], uncracked[t]);
}

TEST(CkyBmGroupStiffness, RotatedMemberIsSymmetricWithSixRigidBodyModes)
{
    const kyPoint pj(30.0, 40.0, 120.0);
    OneMember one(pj, beam_section(4.0, 5.0), 0.3);
    const auto K = one.global_stiffness(2);
    double scale = 0.0;
    for (double v : K)
        scale = std::max(scale, std::fabs(v));
    const kyPoint ends[2] = {kyPoint(0, 0, 0), pj};
    for (int mode = 0; mode < 6; ++mode) {
        double u[12] = {};
        for (int e = 0; e < 2; ++e) {
            if (mode < 3) {
                u[6 * e + mode] = 1.0;
            } else {
                // Small rotation about a global axis through the origin: u = theta x r.
                kyPoint theta;
                (mode == 3 ? theta.x : mode == 4 ? theta.y : theta.z) = 1.0;
                kyPoint t;
                cross(t, theta, ends[e]);
                u[6 * e + 0] = t.x;
                u[6 * e + 1] = t.y;
                u[6 * e + 2] = t.z;
                u[6 * e + mode] = 1.0;
            }
        }
        for (int i = 0; i < 12; ++i) {
            double f = 0.0;
            for (int j = 0; j < 12; ++j)
                f += K[i * 12 + j] * u[j];
            EXPECT_NEAR(f, 0.0, 1e-9 * scale * 130.0) << "mode " << mode << " row " << i;
        }
    }
    // Stretching along the member gives EA/L along its axis.
    const double L = calc_distance(ends[0], pj);
    const double d[3] = {pj.x / L, pj.y / L, pj.z / L};
    for (int i = 0; i < 3; ++i) {
        double f = 0.0;
        for (int j = 0; j < 3; ++j)
            f += K[(6 + i) * 12 + 6 + j] * d[j];
        EXPECT_NEAR(f, E * 10.0 / L * d[i], 1e-9 * E);
    }
    // The two skyline arrays hold the same matrix as the sparse store.
    for (int solver : {0, 1}) {
        const auto Ks = one.global_stiffness(solver);
        for (int i = 0; i < 144; ++i)
            EXPECT_NEAR(Ks[i], K[i], 1e-12 * scale) << "solver " << solver;
    }
}

TEST(CkyBmGroupStiffness, ReleasesCondenseToClosedForms)
{
    const double L = 100.0;
    const double EI = E * 200.0;
    OneMember one(kyPoint(L, 0, 0));
    one.release("000000", "000001");
    const auto k = one.local_stiffness();
    // Propped cantilever: 3EI/L^3, 3EI/L^2, 3EI/L; nothing left at the released rotation.
    EXPECT_NEAR(k[Vyj * 12 + Vyj], 3 * EI / (L * L * L), 1e-9 * EI / (L * L * L));
    EXPECT_NEAR(k[Vyi * 12 + Mzi], 3 * EI / (L * L), 1e-9 * EI / (L * L));
    EXPECT_NEAR(k[Mzi * 12 + Mzi], 3 * EI / L, 1e-9 * EI / L);
    for (int j = 0; j < 12; ++j) {
        EXPECT_EQ(k[Mzj * 12 + j], 0.0);
        EXPECT_EQ(k[j * 12 + Mzj], 0.0);
    }
    // The x-z plane is untouched.
    EXPECT_NEAR(k[Vzj * 12 + Vzj], 12 * E * 50.0 / (L * L * L), 1e-6);
}

TEST(CkyBmGroupStiffness, TrussMembersKeepTorsionOutsideTrussModels)
{
    OneMember one(kyPoint(0, 80.0, 0));
    one.release("000111", "000011");
    for (int type : {0, 2, 3}) {
        SCOPED_TRACE(type);
        one.model.m_nModelType = type;
        const auto k = one.local_stiffness();
        EXPECT_NEAR(k[Ni * 12 + Ni], E * 10.0 / 80.0, 1e-9);
        EXPECT_NEAR(k[Ti * 12 + Tj], type == 0 ? -G * 5.0 / 80.0 : 0.0, 1e-9);
        EXPECT_EQ(k[Vyi * 12 + Vyi], 0.0);
        EXPECT_EQ(k[Mzi * 12 + Mzi], 0.0);
    }
}

TEST(CkyBmGroupStiffness, MechanismReleasesThrowInsteadOfDividingByNothing)
{
    struct Case {
        const char* r1;
        const char* r2;
        double Ay; // small shear areas give the rotations a coupled stiffness of their own
    };
    const Case cases[] = {
        {"000100", "000100", 1e12}, // torsion free at both ends
        {"000111", "000111", 2.0},  // every rotation free at both ends
        {"111111", "111111", 1e12},
        {"010001", "010001", 1e12}, // a free transverse sway
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.r1) + " " + c.r2);
        OneMember one(kyPoint(90.0, 0, 0), beam_section(c.Ay, c.Ay));
        one.release(c.r1, c.r2);
        EXPECT_EQ(thrown_by([&] { one.local_stiffness(); }), "Singular matrix in routine ludcmp");
    }
    // Bending free at both ends is no mechanism: the member keeps axial force and torsion only.
    OneMember pinned(kyPoint(90.0, 0, 0), beam_section(2.0, 2.0));
    pinned.release("000011", "000011");
    const auto k = pinned.local_stiffness();
    EXPECT_NEAR(k[Ti * 12 + Ti], G * 5.0 / 90.0, 1e-9);
    for (int t : {Vyi * 12 + Vyi, Vyi * 12 + Vyj, Vzj * 12 + Vzj, Myi * 12 + Myi})
        EXPECT_NEAR(k[t], 0.0, 1e-9);
}

TEST(CkyBmGroupStiffness, GeometricStiffnessIsTheConsistentMatrixInPDeltaCombinations)
{
    const double L = 144.0;
    const double P = -25.0; // compression
    OneMember one(kyPoint(L, 0, 0));
    one.model.m_Members[0].axialForce = P;
    one.model.m_LoadCombs[0].pDelta = 1;
    std::vector<double> g(144, 0.0);
    CkyBmGroup(&one.model).Transformation(one.ex(), 0).AddGeometricTerm(g.data());
    const double q = P / L;
    struct Term {
        int i, j;
        double v;
    };
    const Term terms[] = {
        {Vyi, Vyi, 1.2 * q},         {Vyi, Mzi, q * L / 10},         {Vyi, Vyj, -1.2 * q},
        {Vyi, Mzj, q * L / 10},      {Mzi, Mzi, 2 * q * L * L / 15}, {Mzi, Vyj, -q * L / 10},
        {Mzi, Mzj, -q * L * L / 30}, {Vzi, Myi, -q * L / 10},        {Myi, Vzj, q * L / 10},
        {Myi, Myj, -q * L * L / 30}, {Myj, Myj, 2 * q * L * L / 15}, {Ti, Ti, 0.0},
    };
    for (const Term& t : terms) {
        EXPECT_NEAR(g[t.i * 12 + t.j], t.v, 1e-12 * std::fabs(q) * L * L) << t.i << "," << t.j;
        EXPECT_EQ(g[t.i * 12 + t.j], g[t.j * 12 + t.i]);
    }
    // Added only in a P-delta combination.
    const auto elastic = one.local_stiffness(-1);
    const auto withP = one.local_stiffness(0);
    EXPECT_NEAR(withP[Vyj * 12 + Vyj] - elastic[Vyj * 12 + Vyj], 1.2 * q, 1e-9);
    one.model.m_LoadCombs[0].pDelta = 0;
    EXPECT_EQ(one.local_stiffness(0), elastic);

    // A pinned strut keeps the string stiffness P/L sideways.
    one.model.m_LoadCombs[0].pDelta = 1;
    one.model.m_Members[0].axialForce = 30.0;
    one.release("000111", "000011");
    const auto strut = one.local_stiffness(0);
    EXPECT_NEAR(strut[Vyj * 12 + Vyj], 30.0 / L, 1e-9);
    EXPECT_NEAR(strut[Vzi * 12 + Vzj], -30.0 / L, 1e-9);
}

TEST(CkyBmGroupStiffness, EndForcesOfAnInclinedMemberCarryTheGeometricTermOfItsCombination)
{
    // In the XY plane at cos 0.6, sin 0.8: local y is (-0.8, 0.6, 0). End j moved by delta along local y.
    const double L = 100.0;
    const double P = 40.0;
    const double delta = 0.01;
    OneMember one(kyPoint(0.6 * L, 0.8 * L, 0.0));
    one.model.m_Members[0].axialForce = P;
    one.model.m_LoadVectors[0][7] = -0.8 * delta;
    one.model.m_LoadVectors[0][8] = 0.6 * delta;
    const double shear = 12.0 * E * 200.0 / (L * L * L);
    const double moment = 6.0 * E * 200.0 / (L * L);
    for (const int pDelta : {0, 1}) {
        SCOPED_TRACE(pDelta);
        one.model.m_LoadCombs[0].pDelta = pDelta;
        const auto f = one.end_forces();
        const double q = pDelta ? P / L : 0.0;
        EXPECT_NEAR(f[Vyj], (shear + 1.2 * q) * delta, 1e-9);
        EXPECT_NEAR(f[Vyi], -(shear + 1.2 * q) * delta, 1e-9);
        EXPECT_NEAR(f[Mzi], -(moment + q * L / 10.0) * delta, 1e-9);
        EXPECT_NEAR(f[Mzj], -(moment + q * L / 10.0) * delta, 1e-9);
        for (int i : {Ni, Vzi, Ti, Myi, Nj, Vzj, Tj, Myj})
            EXPECT_NEAR(f[i], 0.0, 1e-9) << i;
    }
}

TEST(CkyBmGroupStiffness, TensionOnlyMemberInCompressionDropsOut)
{
    kyRecordingHost host;
    kyScopedHost scope(host);
    OneMember one(kyPoint(60.0, 0, 0));
    one.model.set_solver_wnds();
    one.model.m_Members[0].nonlinear = 1;
    one.model.m_Members[0].axialForce = -3.0;
    one.model.m_CombResults[0].displacements = {kyResult6Val(1)};
    one.model.m_LoadCombs[0].pDelta = 0;
    one.model.m_nSolver = 2;
    kySolutionData data;
    data.memberLM = kyIntTable(1, 12, 1);
    CkyBmGroup(&one.model).ProcessStiffness(data, 0);
    for (double v : data.sparseMatrix.values)
        EXPECT_EQ(v, 0.0);
    EXPECT_EQ(one.model.m_Members[0].memberFlag, 1);
    EXPECT_EQ(one.model.m_bNonlinearFailed, 1);
    ASSERT_FALSE(host.rows.empty());
    EXPECT_EQ(host.rows.back().message, "Member 1 is ignored due to tension or compression only characteristics");

    OneMember zero(kyPoint(0, 0, 0));
    zero.model.m_nSolver = 2;
    EXPECT_EQ(thrown_by([&] { CkyBmGroup(&zero.model).ProcessStiffness(data, -1); }), "zero member length encountered");
}

TEST(CkyBmGroupLoads, ProjectedLoadActsPerProjectedLength)
{
    // A rafter rising 3 over a run of 4 (length 5) under 2 per horizontal unit downwards: total 8, not 10.
    OneMember one(kyPoint(4.0, 3.0, 0));
    kyLnLoad w(1);
    w.coordinate_type = 2;
    w.direction = 1;
    w.distance1 = 0;
    w.distance2 = 1;
    w.value1 = w.value2 = -2.0;
    one.loads().lnLoads = {w};
    CkyBmGroup(&one.model).ProcessElemLoads(0);
    EXPECT_NEAR(one.load(2) + one.load(8), -8.0, 1e-12);
    EXPECT_NEAR(one.load(1) + one.load(7), 0.0, 1e-12);
    // End moment wL^2/12 of the part normal to the member: 8/5 per unit length times cos = 4/5.
    EXPECT_NEAR(one.load(6), -8.0 / 5.0 * 0.8 * 25.0 / 12.0, 1e-12);
    // Given as global, the same number counts per member length.
    one.loads().lnLoads[0].coordinate_type = 1;
    std::fill(one.model.m_LoadVectors[0].begin(), one.model.m_LoadVectors[0].end(), 0);
    CkyBmGroup(&one.model).ProcessElemLoads(0);
    EXPECT_NEAR(one.load(2) + one.load(8), -10.0, 1e-12);
}

TEST(CkyBmGroupLoads, SelfWeightFollowsTheGravityAxis)
{
    OneMember one(kyPoint(0, 0, 50.0));
    one.model.m_nSelfWeightCase = 0;
    one.model.m_dSelfWeightFactor = -1.0;
    one.model.m_nGravityAxis = 1;
    one.model.m_LoadCombs[0].items[0].factor = 1.4;
    CkyBmGroup(&one.model).ProcessElemLoads(0);
    const double total = -0.00049 * 10.0 * 50.0 * 1.4;
    EXPECT_NEAR(one.load(2) + one.load(8), total, 1e-12);
    ASSERT_EQ(one.model.m_CombResults[0].fixedEndForces.size(), 1u);

    one.model.m_Sections[0].label = "rigid_link";
    std::fill(one.model.m_LoadVectors[0].begin(), one.model.m_LoadVectors[0].end(), 0);
    CkyBmGroup(&one.model).ProcessElemLoads(0);
    EXPECT_EQ(one.load(2) + one.load(8), 0.0);

    // A case outside the combination gives the member no record.
    one.model.m_LoadCombs[0].items[0].caseLabel = "LL";
    CkyBmGroup(&one.model).ProcessElemLoads(0);
    EXPECT_TRUE(one.model.m_CombResults[0].fixedEndForces.empty());
}

TEST(CkyBmGroupLoads, RestrainedThermalForceAndFreeExpansionAtAnAxialRelease)
{
    OneMember one(kyPoint(0, 100.0, 0));
    kyThermalLoad t(1);
    t.temperature = 40.0;
    one.loads().memberThermalLoads = {t};
    CkyBmGroup(&one.model).ProcessElemLoads(0);
    const double m = E * 10.0 * 6.5e-6 * 40.0;
    EXPECT_NEAR(one.load(2), -m, 1e-9); // pushes node 1 down the member axis (global Y)
    // With both ends held (no displacement), the member is in compression E A alpha dT.
    std::fill(one.model.m_LoadVectors[0].begin(), one.model.m_LoadVectors[0].end(), 0);
    const auto f = one.end_forces();
    EXPECT_NEAR(f[Ni], m, 1e-9);
    EXPECT_NEAR(f[Nj], -m, 1e-9);

    // Released axially at one end, it expands freely: no force, no nodal load.
    one.release("000000", "100000");
    std::fill(one.model.m_LoadVectors[0].begin(), one.model.m_LoadVectors[0].end(), 0);
    CkyBmGroup(&one.model).ProcessElemLoads(0);
    for (double v : one.model.m_CombResults[0].fixedEndForces.at(0).fixedEndForces[0])
        EXPECT_NEAR(v, 0.0, 1e-9);
    EXPECT_NEAR(one.load(2) + one.load(8), 0.0, 1e-9);
}

TEST(CkyBmGroupLoads, ShearReleaseSendsTheWholeShearToTheOtherEnd)
{
    // Guided end j (shear free, rotation held) under a uniform load: Vi = wL, Mi = wL^2/3, Mj = wL^2/6.
    const double L = 10.0, w = 3.0;
    OneMember one(kyPoint(L, 0, 0));
    one.release("000000", "010000");
    kyLnLoad q(1);
    q.direction = 1;
    q.distance1 = 0;
    q.distance2 = 1;
    q.value1 = q.value2 = w;
    one.loads().lnLoads = {q};
    CkyBmGroup(&one.model).ProcessElemLoads(0);
    const double* f = &one.model.m_CombResults[0].fixedEndForces.at(0).fixedEndForces[0][0];
    EXPECT_NEAR(f[Vyi], w * L, 1e-9);
    EXPECT_NEAR(f[Vyj], 0.0, 1e-9);
    EXPECT_NEAR(f[Mzi], w * L * L / 3, 1e-7);
    EXPECT_NEAR(f[Mzj], w * L * L / 6, 1e-7);
}

} // namespace
