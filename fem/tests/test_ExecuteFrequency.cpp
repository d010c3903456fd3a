// The frequency run end to end against closed-form periods: a tip weight on a column, a lumped-mass
// cantilever against Euler-Bernoulli, a two-storey shear frame with its participation and spectrum response.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/solvers/ModalResults.h"
#include "fem/system/kyIntTable.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/fem/kyRunHarness.h"
#include "testsupport/kyModelFixtures.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

constexpr double E = 2.9e7, A = 10.0, I = 100.0, g = 386.09;
enum { UX, UY, UZ, RX, RY, RZ };
using Model = std::unique_ptr<CkyStruct>;

kyNdLoad weight(int n, double w)
{
    kyNdLoad l(n);
    l.direction = UY;
    l.value = -w;
    return l;
}

// Columns and members along global Y or X with one material and section, load case "L1" in combination "C1",
// gravity along Y; shear deformation off so that the beam is Euler's.
Model base(std::vector<kyNd> nodes, std::vector<kyBm> members, std::vector<kySupt> supports,
           std::vector<kyNdLoad> loads)
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_bInteractive = false;
    m->m_bShearDeformation = 0;
    kyMat mat(1);
    mat.E = E;
    mat.Density = 0.0;
    m->m_Materials = {mat};
    m->m_Sections = {FrameSection(1, A, 8.0, I, 200.0)};
    m->m_Nodes = std::move(nodes);
    m->m_Members = std::move(members);
    m->m_Supports = std::move(supports);
    SetOneCase(*m);
    m->m_CaseLoads[0].ndLoads = std::move(loads);
    m->m_nGravityAxis = UY;
    m->m_nFrequencyComb = 0;
    return m;
}

// A column of height L along Y carrying W at its free top; the top moves in X and Y and turns about Z only.
// The base has no equation unless held by the penalty, whose finite stiffness would blur the closed form.
constexpr double L = 144.0, W = 5000.0;
Model tipWeightColumn(const char* baseFlags = "222222")
{
    return base({node(1, 0, 0), node(2, 0, L)}, {member(1, 1, 2)}, {support(1, baseFlags), support(2, "002220")},
                {weight(2, W)});
}

// Two nodes; node 1 has every freedom but Y (its gravity freedom), node 2 all six: equations 1..5, 6..11.
TEST(BuildMassVector, GravityLoadsAndAdditionalMasses)
{
    using kvsDouble128NS::double128;
    const std::vector<kyNd> nodes = {node(1, 0), node(2, 10)};
    kyIntTable eqs(6, 2, 1);
    int e = 0;
    for (int j = 1; j <= 2; ++j)
        for (int k = 1; k <= 6; ++k)
            eqs[k][j] = j == 1 && k == 2 ? 0 : ++e;
    std::vector<double128> load(static_cast<std::size_t>(e) + 1);
    load[7] = double128(772.18); // node 2, Y: upward, still a weight of 2 g
    load[1] = double128(500.0);  // node 1, X: across gravity, no mass
    kyNdLoad rotary(2), negative(1), missing(9);
    rotary.direction = RZ;
    rotary.value = 3.0;
    negative.direction = UZ;
    negative.value = -4.0;
    missing.direction = UX;

    std::vector<double> mass;
    std::vector<kyNdLoad> table = {kyNdLoad(99)};
    EXPECT_EQ(BuildMassVector(mass, table, {rotary, negative}, 1, nodes, e, eqs, load, UY), 5);
    const std::vector<double> want = {0, 0, 4, 0, 0, 0, 2, 2, 2, 0, 0, 3};
    ASSERT_EQ(mass.size(), want.size());
    for (std::size_t i = 1; i < want.size(); ++i)
        EXPECT_NEAR(mass[i], want[i], 1e-12) << i;
    // The table holds the converted masses only, by node and direction.
    ASSERT_EQ(table.size(), 3u);
    for (int d = 0; d < 3; ++d) {
        EXPECT_EQ(table[static_cast<std::size_t>(d)].number, 2);
        EXPECT_EQ(table[static_cast<std::size_t>(d)].direction, d);
    }

    std::vector<double128> wide;
    EXPECT_EQ(BuildMassVector(wide, table, {rotary}, 0, nodes, e, eqs, load, UY), 1);
    EXPECT_TRUE(table.empty());
    EXPECT_EQ(static_cast<double>(wide[11]), 3.0);
    EXPECT_EQ(thrown_by([&] { BuildMassVector(mass, table, {missing}, 1, nodes, e, eqs, load, UY); }),
              "error finding node 9");
}

class ExecuteFrequency : public kyRunTest {
protected:
    int run(CkyStruct& m, bool massesOnly = false)
    {
        m.set_solver_wnds();
        return m.ExecuteFrequency(massesOnly);
    }
};

double omega2(const CkyStruct& m, int mode)
{
    return m.m_EigenResults.at(static_cast<std::size_t>(mode)).eigenvalue;
}

TEST_F(ExecuteFrequency, TipWeightOnAColumnGivesTheClosedFormPeriods)
{
    const double mass = W / g;
    const double T = 2 * M_PI * std::sqrt(W * L * L * L / (3 * E * I * g));
    const double axial = E * A / L / mass;
    struct Case {
        const char* name;
        int solver;
        const char* baseFlags;
        double settlement;
        double tol;
    };
    const Case cases[] = {
        {"64-bit", 0, "222222", 0.0, 1e-6},
        {"128-bit", 1, "222222", 0.0, 1e-6},
        {"sparse setting runs the 128-bit path", 2, "222222", 0.0, 1e-6},
        // The penalty times the settlement sits in the load vector for the static solution; it is no weight.
        {"settlement of a penalty-held base in the gravity direction", 0, "111111", -0.5, 2e-4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Model m = tipWeightColumn(c.baseFlags);
        m->m_nSolver = c.solver;
        m->m_nModes = 2;
        m->m_Supports[0].displacement[UY] = c.settlement;
        ASSERT_EQ(run(*m), 1);
        ASSERT_EQ(m->m_EigenResults.size(), 2u);
        EXPECT_NEAR(2 * M_PI / std::sqrt(omega2(*m, 0)), T, c.tol * T);
        EXPECT_NEAR(omega2(*m, 1), axial, c.tol * axial);
        // The weight's mass on both translations of the top that have an equation, none anywhere else.
        ASSERT_EQ(m->m_LoadMasses.size(), 2u);
        for (const kyNdLoad& r : m->m_LoadMasses) {
            EXPECT_EQ(r.number, 2);
            EXPECT_NEAR(r.value, mass, 1e-12 * mass);
        }
        EXPECT_EQ(m->m_LoadMasses[0].direction, UX);
        EXPECT_EQ(m->m_LoadMasses[1].direction, UY);
        // The lateral mode moves the top along X only.
        const kyResult6Val& top = m->m_EigenResults[0].shape.at(1);
        EXPECT_EQ(top.number, 2);
        EXPECT_NEAR(std::fabs(top.values[UX]) * std::sqrt(mass), 1.0, 1e-6); // mass-normalised
        EXPECT_NEAR(top.values[UY], 0.0, 1e-6 * std::fabs(top.values[UX]));
        EXPECT_EQ(top.values[UZ], 0.0); // no equation
        EXPECT_TRUE(hasRow("total time spent on analysis 0 seconds", "Completed"));
        EXPECT_FALSE(m->m_bInternalUnits);
        EXPECT_EQ(m->m_CaseLoads[0].ndLoads[0].value, -W);
    }
}

TEST_F(ExecuteFrequency, MoreModesThanMassesAreCutForTheRunOnly)
{
    Model m = tipWeightColumn();
    m->m_nModes = 12;
    ASSERT_EQ(run(*m), 1);
    EXPECT_TRUE(hasRow("Number of eigen modes requested is greater than mass DOFs", "WARNING"));
    EXPECT_TRUE(hasRow("Number of mass degrees of freedom: 2", "OK"));
    EXPECT_TRUE(hasRow("Number of subspace iteration vectors used: 2", "OK"));
    EXPECT_EQ(m->m_EigenResults.size(), 2u);
    EXPECT_EQ(m->m_nModes, 12);
}

TEST_F(ExecuteFrequency, MassesOnlyAndNoMass)
{
    // The table of calculated masses: built, converted back to the user's units, no eigen solution.
    Model m = tipWeightColumn();
    m->m_Unit.SetConsistentMetric();
    m->m_EigenResults.resize(1);
    m->m_EigenResults[0].eigenvalue = 7.0;
    ASSERT_EQ(run(*m, true), 1);
    ASSERT_EQ(m->m_LoadMasses.size(), 2u);
    // N over 9.80665 m/s^2 gives kg, the consistent metric mass.
    EXPECT_NEAR(m->m_LoadMasses[0].value, W / 9.80665, 1e-4 * W / 9.80665);
    ASSERT_EQ(m->m_EigenResults.size(), 1u);
    EXPECT_EQ(m->m_EigenResults[0].eigenvalue, 7.0);

    // Loads across the gravity direction make no mass.
    Model none = tipWeightColumn();
    none->m_CaseLoads[0].ndLoads[0].direction = UX;
    EXPECT_EQ(run(*none), 0);
    EXPECT_TRUE(m_Host.rows.back().message.rfind("No masses are defined.\nNo gravity [Y-direction] loads in load "
                                                 "combination [C1] can be converted to masses.",
                                                 0) == 0);
    EXPECT_FALSE(none->m_bInternalUnits);
    EXPECT_TRUE(none->m_EigenResults.empty());
}

// With the P-delta flag the weight also compresses the column: the modes take the lateral stiffness of the
// iterated state, P alpha / (tan(alpha L) - alpha L) with alpha = sqrt(P / EI).
TEST_F(ExecuteFrequency, PDeltaMassCombinationIteratesFirst)
{
    const int n = 10;
    const double P = 4 * W;
    std::vector<kyNd> nodes;
    std::vector<kyBm> members;
    std::vector<kySupt> supports = {support(1, "222222")};
    for (int k = 0; k <= n; ++k) {
        nodes.push_back(node(k + 1, 0, L * k / n));
        if (k > 0) {
            members.push_back(member(k, k, k + 1));
            supports.push_back(support(k + 1, "002220"));
        }
    }
    Model m = base(nodes, members, supports, {weight(n + 1, P)});
    m->m_LoadCombs[0].pDelta = 1;
    ASSERT_EQ(run(*m), 1);
    EXPECT_TRUE(hasRow("************ Iteration 1 ************", "..."));
    EXPECT_TRUE(hasRow("************ Iteration 2 ************", "..."));
    EXPECT_TRUE(hasRow("FACTORIZATION", "OK"));
    EXPECT_TRUE(hasRow("total time spent on analysis 0 seconds", "Completed"));
    const double alpha = std::sqrt(P / (E * I));
    const double k = P * alpha / (std::tan(alpha * L) - alpha * L), linear = 3 * E * I / (L * L * L);
    ASSERT_LT(k, 0.98 * linear); // the effect is larger than the tolerance below
    ASSERT_EQ(m->m_EigenResults.size(), 1u);
    EXPECT_NEAR(omega2(*m, 0), k / (P / g), 1e-3 * k / (P / g));

    // Stopped before the axial forces settled: the modes are of the unconverged state, and never "Completed".
    m_Host.rows.clear();
    m->m_nMaxIterations = 1;
    ASSERT_EQ(run(*m), 1);
    EXPECT_TRUE(hasRow("Nonlinear analysis stopped at maximum iterations", "NOT SURE"));
    EXPECT_EQ(m_Host.rows.back().status, "NOT SURE");
    EXPECT_EQ(m->m_nMaxIterations, 1u);
}

// Ten members along X with uniform mass mbar lumped at the nodes (half at the tip), bending in the X-Y plane.
TEST_F(ExecuteFrequency, LumpedCantileverApproachesEulerBernoulli)
{
    const int n = 10;
    const double h = 120.0, length = n * h, wbar = 2.0; // weight per length
    std::vector<kyNd> nodes;
    std::vector<kyBm> members;
    std::vector<kySupt> supports = {support(1, "111111")};
    std::vector<kyNdLoad> loads;
    for (int k = 0; k <= n; ++k) {
        nodes.push_back(node(k + 1, k * h));
        if (k > 0) {
            members.push_back(member(k, k, k + 1));
            supports.push_back(support(k + 1, "002220"));
            loads.push_back(weight(k + 1, k == n ? wbar * h / 2 : wbar * h));
        }
    }
    for (const int solver : {0, 1}) {
        SCOPED_TRACE(solver);
        Model m = base(nodes, members, supports, loads);
        m->m_nSolver = solver;
        m->m_nModes = 3;
        ASSERT_EQ(run(*m), 1);
        ASSERT_EQ(m->m_EigenResults.size(), 3u);
        const double mbar = wbar / g, beta[3] = {1.875104, 4.694091, 7.854757}, tol[3] = {0.01, 0.02, 0.03};
        for (int i = 0; i < 3; ++i) {
            const double exact = beta[i] * beta[i] * std::sqrt(E * I / (mbar * std::pow(length, 4)));
            EXPECT_NEAR(std::sqrt(omega2(*m, i)), exact, tol[i] * exact) << "mode " << i + 1;
            EXPECT_LT(m->m_EigenResults[static_cast<std::size_t>(i)].errorMeasure, 1e-3);
        }
    }
}

// Storeys of height h on columns whose ends cannot turn (rigid beams): each storey is a spring 12 EI / h^3.
constexpr double H = 120.0, Wstorey = 20000.0;
Model twoStoreys()
{
    Model m = base({node(1, 0, 0), node(2, 0, H), node(3, 0, 2 * H)}, {member(1, 1, 2), member(2, 2, 3)},
                   {support(1, "222222"), support(2, "002222"), support(3, "002222")},
                   {weight(2, Wstorey), weight(3, Wstorey)});
    m->m_nModes = 2;
    return m;
}

TEST_F(ExecuteFrequency, TwoStoreyShearFrameModesParticipationAndSpectrumResponse)
{
    const double k = 12 * E * I / (H * H * H), mass = Wstorey / g, Sa = 0.4;
    const double golden = (1 + std::sqrt(5.0)) / 2;
    // Closed form: omega^2 = (3 -+ sqrt 5) / 2 k / m, shapes (1, golden) and (1, 1 - golden).
    const double w2[2] = {(3 - std::sqrt(5.0)) / 2 * k / mass, (3 + std::sqrt(5.0)) / 2 * k / mass};
    const double top[2] = {golden, 1 - golden};
    kySpectrum flat;
    flat.label = "flat";
    flat.points = {{0.0, Sa}, {100.0, Sa}};

    for (const int solver : {0, 1}) {
        SCOPED_TRACE(solver);
        Model m = twoStoreys();
        m->m_nSolver = solver;
        m->m_bResponseSpectrumRequested = 1;
        m->m_dDirectionFactor = {1.0, 0.0, 0.3};
        m->m_Spectra = {flat, flat, flat};
        ASSERT_EQ(run(*m), 1);
        ASSERT_EQ(m->m_EigenResults.size(), 2u);
        ASSERT_EQ(m->m_SpectrumResults.size(), 2u);
        EXPECT_TRUE(hasRow("Performing Response Spectrum Analysis", "..."));
        double sumX = 0.0;
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const kyResponseSpectrumResult& r = m->m_SpectrumResults[static_cast<std::size_t>(i)];
            EXPECT_NEAR(omega2(*m, i), w2[i], 1e-6 * w2[i]);
            EXPECT_NEAR(r.eigenvalue, w2[i], 1e-6 * w2[i]);
            // Effective mass over total mass: (sum m phi)^2 / (sum m phi^2) / (2 m).
            const double gamma = (1 + top[i]) / (1 + top[i] * top[i]);
            const double ratio = (1 + top[i]) * gamma / 2;
            EXPECT_NEAR(r.participation[0], ratio, 1e-6);
            EXPECT_EQ(r.participation[1], 0.0); // factor 0: not analysed
            EXPECT_EQ(r.participation[2], 0.0); // no Z freedom, no Z mass
            sumX += r.participation[0];

            // Floor displacements Sa g / omega^2 Gamma phi and inertia forces Sa g m Gamma phi, whatever the sign
            // of the mode.
            const std::vector<kyResult6Val>& u = r.modalDisplacements[0];
            const std::vector<kyResult6Val>& F = r.inertialForces[0];
            ASSERT_EQ(u.size(), 3u);
            ASSERT_EQ(F.size(), 3u);
            const double sign = u[1].values[UX] < 0 ? -1.0 : 1.0;
            for (int floor = 1; floor <= 2; ++floor) {
                const double phi = floor == 1 ? 1.0 : top[i];
                const double ue = Sa * g / w2[i] * gamma * phi, Fe = Sa * g * mass * gamma * phi;
                EXPECT_NEAR(sign * u[static_cast<std::size_t>(floor)].values[UX], ue, 1e-6 * std::fabs(ue));
                EXPECT_NEAR(sign * F[static_cast<std::size_t>(floor)].values[UX], Fe, 1e-5 * std::fabs(Fe));
            }
            for (double v : F[0].values)
                EXPECT_EQ(v, 0.0); // the base has no equation
            for (const kyResult6Val& v : r.modalDisplacements[1])
                EXPECT_EQ(v.values[UX], 0.0);
        }
        EXPECT_NEAR(sumX, 1.0, 1e-6);
        EXPECT_LE(sumX, 1.0 + 1e-9);
    }
}

// ConvertUnits is for the runs; a test converts a model it already built.
struct kyUnitConverter : CkyStruct {
    static void convert(CkyStruct& m, const kyUnit& from, const kyUnit& to)
    {
        (m.*(&kyUnitConverter::ConvertUnits))(from, to);
    }
};
void convertUnits(CkyStruct& m, const kyUnit& from, const kyUnit& to)
{
    kyUnitConverter::convert(m, from, to);
}

// The same frame entered in feet: periods do not change, mode-shape and spectrum translations come back in feet.
TEST_F(ExecuteFrequency, AModelInFeetGetsItsModeShapesInFeet)
{
    kySpectrum flat;
    flat.label = "flat";
    flat.points = {{0.0, 0.4}, {100.0, 0.4}};
    const auto spectrumRun = [&](Model& m) {
        m->m_bResponseSpectrumRequested = 1;
        m->m_dDirectionFactor = {1.0, 0.0, 0.0};
        m->m_Spectra = {flat, flat, flat};
        ASSERT_EQ(run(*m), 1);
        ASSERT_EQ(m->m_EigenResults.size(), 2u);
        ASSERT_EQ(m->m_SpectrumResults.size(), 2u);
    };
    Model inches = twoStoreys();
    spectrumRun(inches);

    Model feet = twoStoreys();
    kyUnit ft;
    ft.unitIndex[UC_LENGTH] = 1;
    ft.unitIndex[UC_TRANSLATIONAL_DISPLACEMENT] = 1;
    convertUnits(*feet, kyUnit(), ft);
    feet->m_Unit = ft;
    spectrumRun(feet);
    EXPECT_NEAR(feet->m_Nodes[2].y, 2 * H / 12, 1e-12);

    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(omega2(*feet, static_cast<int>(i)), omega2(*inches, static_cast<int>(i)),
                    1e-9 * omega2(*inches, static_cast<int>(i)));
        const kyResult6Val& in = inches->m_EigenResults[i].shape.at(2);
        const kyResult6Val& f = feet->m_EigenResults[i].shape.at(2);
        ASSERT_NE(in.values[UX], 0.0);
        EXPECT_NEAR(f.values[UX], in.values[UX] / 12, 1e-9 * std::fabs(in.values[UX]));
        const double uIn = inches->m_SpectrumResults[i].modalDisplacements[0].at(2).values[UX];
        const double uFt = feet->m_SpectrumResults[i].modalDisplacements[0].at(2).values[UX];
        EXPECT_NEAR(uFt, uIn / 12, 1e-9 * std::fabs(uIn));
    }

    // There and back restores the shapes.
    const std::vector<kyEigenResult> before = feet->m_EigenResults;
    convertUnits(*feet, ft, kyUnit());
    EXPECT_NEAR(feet->m_EigenResults[0].shape[2].values[UX], 12 * before[0].shape[2].values[UX],
                1e-12 * std::fabs(12 * before[0].shape[2].values[UX]));
    convertUnits(*feet, kyUnit(), ft);
    for (std::size_t i = 0; i < 2; ++i)
        for (std::size_t n = 0; n < 3; ++n)
            for (int d = 0; d < 6; ++d) {
                const double v = before[i].shape[n].values[d];
                EXPECT_NEAR(feet->m_EigenResults[i].shape[n].values[d], v, 1e-12 * std::fabs(v));
            }
}

TEST_F(ExecuteFrequency, AnAssemblyErrorInALaterPassStopsTheRun)
{
    // A cantilever whose tip rests on a tension-only bar with next to no shear area: pulled, the bar is a truss
    // in the first pass and a beam with released end rotations, a mechanism, in the second.
    const double span = 120.0;
    Model m = base({node(1, 0), node(2, span), node(3, span, -span)}, {member(1, 1, 2), member(2, 2, 3)},
                   {support(1, "111111"), support(3, "111111")}, {weight(2, -1000.0)});
    m->m_bShearDeformation = 1;
    kySect bar = m->m_Sections[0];
    bar.number = 2;
    bar.Ay = bar.Az = 1e-12;
    m->m_Sections.push_back(bar);
    m->m_Members[1].sect = 2;
    m->m_Members[1].nonlinear = 1;
    kyRels r(2);
    r.end1_Flag = "000011";
    r.end2_Flag = "000111";
    m->m_Releases = {r};
    m->m_EigenResults.resize(1); // an earlier run's modes: the caller of a run that throws decides about them

    const std::string error = thrown_by([&] { run(*m); });
    EXPECT_EQ(error.rfind("Error in solving mass load combination\n", 0), 0u) << error;
    EXPECT_EQ(m->m_EigenResults.size(), 1u);
    EXPECT_FALSE(m->m_CombResults[0].unsolved);
    EXPECT_FALSE(m->m_bInternalUnits);
    EXPECT_FALSE(hasRow("Number of eigen modes to be solved for: 1", "OK"));
}

} // namespace
