// The response spectrum combination: modal results combined over modes and directions, the inertia load
// cases, and the spectrum share of the load combinations, on hand-filled modal results.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "fem/solvers/CModalCombination.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/fem/kyRunHarness.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

using Model = std::unique_ptr<CkyStruct>;
constexpr double G = 386.09; // in/s^2, the internal units

// Independent of the library's rule: Der Kiureghian's correlation for equal damping.
double rho(double r, double z)
{
    // The value is the same for r and 1 / r, so either frequency may be the divisor. At r = 1 it
    // is 1 for any damping above zero; with z = 0 and r other than 1 it is 0.
    return 8 * z * z * (1 + r) * std::pow(r, 1.5) / (std::pow(1 - r * r, 2) + 4 * z * z * r * std::pow(1 + r, 2));
}

// Nodes 1 and 2, a support at each, no elements: the combination works on the stored results alone.
// One inertia combination per direction and mode; node 2 moves by disp[d][k] and support 1 reacts with
// react[d][k] (support 2 with half of it) in X.
Model modalModel(const std::vector<double>& eigen, const std::vector<std::array<double, 3>>& participation,
                 const std::array<std::vector<double>, 3>& disp)
{
    // Combination 0 is the user's C1, so the inertia combinations start at index 1, ordered by
    // direction and then by mode.
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_bInteractive = false;
    m->m_Nodes = {node(1, 0), node(2, 100)};
    kySupt s1(1), s2(2);
    m->m_Supports = {s1, s2};
    m->m_LoadCombs = {kyLoadComb("C1")};
    for (std::size_t k = 0; k < eigen.size(); ++k) {
        kyResponseSpectrumResult r;
        r.eigenvalue = eigen[k];
        std::copy(participation[k].begin(), participation[k].end(), r.participation);
        m->m_SpectrumResults.push_back(r);
    }
    // C1 needs its result record before the loop below. The loop appends one combination and one
    // result together, and index i means the same combination in both lists only if they are
    // equally long here.
    m->OnAddMoreLoadCombination();
    for (int d = 0; d < 3; ++d)
        for (std::size_t k = 0; k < disp[d].size(); ++k) {
            // Modes count from 1 in the label and from 0 in the arrays. A direction with an empty
            // list gets no combination at all.
            m->m_LoadCombs.emplace_back(CModalCombination::InertiaCombLabel(d, static_cast<int>(k) + 1));
            kyCombResult& r = m->m_CombResults.emplace_back();
            r.displacements = {kyResult6Val(1), kyResult6Val(2)};
            r.displacements[1].values[0] = disp[d][k];
            // A second component of twice the size and opposite sign shows that each component is
            // combined by itself and not copied from the first.
            r.displacements[1].values[4] = -2.0 * disp[d][k];
            r.reactions = {kyResult6Val(1), kyResult6Val(2)};
            r.reactions[0].values[0] = -disp[d][k];
            r.reactions[1].values[0] = -0.5 * disp[d][k];
        }
    return m;
}

class ModalCombination : public kyRunTest {};

double dispX(const CkyStruct& m)
{
    // Index 1 is node 2, the one that moves. at() throws when no displacements were stored, so a
    // missing result cannot pass as a value.
    return m.m_WorkResult.displacements.at(1).values[0];
}

TEST_F(ModalCombination, NoModalResultsGiveFalseAndChangeNothing)
{
    Model m = modalModel({}, {}, {});
    // A leftover value that the refused call must keep.
    m->m_SpectrumBaseShear.values[0] = 5.0;
    EXPECT_FALSE(m->GetResponseSpectrumResults());
    EXPECT_TRUE(m->m_WorkResult.displacements.empty());
    EXPECT_EQ(m->m_SpectrumBaseShear.values[0], 5.0);
}

TEST_F(ModalCombination, TwoModesByEachMethodAgainstHandValues)
{
    // omega1 / omega2 = 0.5: rho = 0.018486 at 5 % damping.
    const double w1 = 10.0, w2 = 20.0, a1 = 3.0, a2 = -4.0;
    ASSERT_NEAR(rho(0.5, 0.05), 0.018486, 5e-7);
    // The modes have opposite signs, so the cross term lowers the result: 9 + 16 - 24 * 0.018486 =
    // 24.5563, whose root is about 4.9554 against 5 for SRSS.
    const double cqc = std::sqrt(a1 * a1 + a2 * a2 + 2 * rho(w1 / w2, 0.05) * a1 * a2);
    const double srss = 5.0;
    struct Case {
        const char* name;
        int method;
        double damping;
        double expected;
    };
    // Damping of zero or less leaves no correlation between the modes, hence 5; the absolute sum
    // is 3 + 4 = 7. An unknown method still returns true, with records of zeros.
    const Case cases[] = {
        {"CQC", 0, 0.05, cqc},
        {"CQC without damping is SRSS", 0, 0.0, srss},
        {"CQC with negative damping is SRSS", 0, -0.02, srss},
        {"SRSS", 1, 0.05, srss},
        {"absolute sum", 2, 0.05, 7.0},
        {"unknown method adds nothing", 3, 0.05, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The model stores eigenvalues, the squares of the circular frequencies, so 10 and 20 go
        // in as 100 and 400.
        Model m = modalModel({w1 * w1, w2 * w2}, {{0.6, 0, 0}, {0.35, 0, 0}}, {std::vector<double>{a1, a2}});
        m->m_dDirectionFactor = {1.0, 0.0, 0.0};
        m->m_nModalCombination = c.method;
        m->m_dDamping = c.damping;
        ASSERT_TRUE(m->GetResponseSpectrumResults());
        // The expected value is a magnitude: with the sign setting left alone, the larger mode
        // being negative does not show in the result.
        EXPECT_NEAR(dispX(*m), c.expected, 1e-12 * 7);
        EXPECT_NEAR(m->m_WorkResult.displacements[1].values[4], 2.0 * c.expected, 1e-12 * 14);
        // Support 1 reacts with -a, support 2 with -a/2: the base shear combines the totals -1.5 a per mode.
        EXPECT_NEAR(m->m_SpectrumBaseShear.values[0], 1.5 * c.expected, 1e-12 * 10);
        // The base shear is a total over the supports and carries -1 in place of a node number,
        // while the displacement records keep the numbers of their nodes.
        EXPECT_EQ(m->m_SpectrumBaseShear.number, -1);
        EXPECT_EQ(m->m_WorkResult.displacements[1].number, 2);
    }
}

TEST_F(ModalCombination, DirectionsSumWithTheirFactorsAndSignFollowsTheDominantMode)
{
    // X: modes 3 and -4 (mode 2 dominates in X); Z: modes 2 and 0 (mode 1 dominates in Z).
    const std::array<std::vector<double>, 3> disp = {std::vector<double>{3.0, -4.0}, std::vector<double>{},
                                                     std::vector<double>{2.0, 0.0}};
    struct Case {
        const char* name;
        int sign;
        double expected;
    };
    // SRSS gives 5 in X and 2 in Z. Without signs the sum is 5 + 0.6 = 5.6. With them X takes the
    // minus of -4 and Z the plus of 2, giving -5 + 0.6 = -4.4, so the sign is applied per
    // direction before the directions are summed.
    const Case cases[] = {
        {"signage off: magnitudes", 0, 5.0 + 0.3 * 2.0},
        {"signage on: X takes mode 2's sign", 1, -5.0 + 0.3 * 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The mode with participation 0.7 also has the larger displacement in its direction: mode
        // 2 in X, mode 1 in Z.
        Model m = modalModel({100.0, 400.0}, {{0.2, 0, 0.7}, {0.7, 0, 0.2}}, disp);
        m->m_nModalCombination = 1;
        m->m_bDominantModeSign = c.sign;
        m->m_dDirectionFactor = {1.0, 0.0, 0.3};
        ASSERT_TRUE(m->GetResponseSpectrumResults());
        EXPECT_NEAR(dispX(*m), c.expected, 1e-12);
    }
}

TEST_F(ModalCombination, MissingModeKeepsTheOthersPairedWithTheirOwnFrequencies)
{
    // Three modes, the inertia combination of mode 1 absent: modes 2 and 3 must combine with omega2, omega3.
    Model m =
        modalModel({25.0, 100.0, 900.0}, {{0.3, 0, 0}, {0.3, 0, 0}, {0.3, 0, 0}}, {std::vector<double>{1.0, 2.0, 3.0}});
    // The combination is looked up by its label, so renaming it makes mode 1 in X absent although
    // its result record is still there.
    m->m_LoadCombs[1].label = "renamed";
    m->m_dDirectionFactor = {1.0, 0.0, 0.0};
    ASSERT_TRUE(m->GetResponseSpectrumResults());
    // Method and damping are left at their defaults, which the expected value takes as CQC at 5 %.
    // The frequencies are 5, 10 and 30: the right pairing, 10 / 30, gives about 3.616, while
    // pairing the remaining modes with 5 and 10 would give about 3.636.
    EXPECT_NEAR(dispX(*m), std::sqrt(4.0 + 9.0 + 2 * rho(10.0 / 30.0, 0.05) * 6.0), 1e-12);
}

TEST_F(ModalCombination, MassParticipationIsListedAndTheCacheFollowsTheSettings)
{
    // X sums to 0.8999 and Z to 0.90. Both print as 0.900, yet X must warn and Z must pass, so the
    // comparison has to use the unrounded sum.
    Model m = modalModel({100.0, 400.0}, {{0.5, 0, 0.45}, {0.3999, 0, 0.45}}, {std::vector<double>{3.0, -4.0}});
    m->set_solver_wnds();
    m->m_dDirectionFactor = {1.0, 0.0, 0.3};
    m->m_nModalCombination = 1;
    ASSERT_TRUE(m->GetResponseSpectrumResults());
    EXPECT_TRUE(hasRow("Mass Participation Factor in X direction = 0.900 (must be greater than 0.90)", "WARNING"));
    EXPECT_TRUE(hasRow("Mass Participation Factor in Z direction = 0.900 (must be greater than 0.90)", "OK"));
    // Y has a zero factor and gets no row.
    EXPECT_EQ(m_Host.rows.size(), 2u);
    EXPECT_NEAR(dispX(*m), 5.0, 1e-12);

    // The same settings: the cached result stands and nothing is listed.
    ASSERT_TRUE(m->GetResponseSpectrumResults());
    EXPECT_EQ(m_Host.rows.size(), 2u);

    // A changed method, damping or direction factor must not be answered from the cache.
    struct Case {
        const char* name;
        std::function<void(CkyStruct&)> edit;
        double expected;
    };
    // The edits pile up on one model, so their order matters. The absolute sum gives 7, CQC
    // without damping gives 5, and the halved X factor then halves that 5 to 2.5. Z has a factor
    // but no inertia combinations, so it adds nothing.
    const Case cases[] = {
        {"method", [](CkyStruct& s) { s.m_nModalCombination = 2; }, 7.0},
        {"damping", [](CkyStruct& s) { s.m_nModalCombination = 0, s.m_dDamping = 0.0; }, 5.0},
        {"direction factor", [](CkyStruct& s) { s.m_dDirectionFactor[0] = 0.5; }, 2.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.edit(*m);
        ASSERT_TRUE(m->GetResponseSpectrumResults());
        EXPECT_NEAR(dispX(*m), c.expected, 1e-12);
    }
}

TEST_F(ModalCombination, AllFactorsZeroGiveZeroRecordsAndNoParticipationLine)
{
    Model m = modalModel({100.0}, {{1.0, 0, 0}}, {std::vector<double>{3.0}});
    // Set up as in the test that does expect participation rows, so that the empty list below is
    // due to the zero factors.
    m->set_solver_wnds();
    m->m_dDirectionFactor = {0.0, 0.0, 0.0};
    // Zero factors are not the same as no modal results: the call succeeds and writes a zero
    // record for both nodes.
    ASSERT_TRUE(m->GetResponseSpectrumResults());
    EXPECT_TRUE(m_Host.rows.empty());
    ASSERT_EQ(m->m_WorkResult.displacements.size(), 2u);
    EXPECT_EQ(dispX(*m), 0.0);
    EXPECT_EQ(m->m_SpectrumBaseShear.values[0], 0.0);
}

TEST_F(ModalCombination, SpectrumShareIsAddedByFactorButNeverToInertiaCombinations)
{
    Model m = modalModel({100.0}, {{1.0, 0, 0}}, {std::vector<double>{3.0}});
    m->m_dDirectionFactor = {1.0, 0.0, 0.0};
    // C1 (factor -1), an inertia-named user combination and a lower-case one (factor 2 each), C4 (factor 0).
    m->m_LoadCombs[0].responseSpectrumFactor = -1.0;
    for (const char* label : {"INERTIA_LOADCOMB_user", "inertia_loadcomb_user", "C4"}) {
        kyLoadComb c(label);
        // The factor of 2 on the inertia-named combination must have no effect; the lower-case
        // name shows that the prefix is matched with regard to case.
        c.responseSpectrumFactor = std::string(label) == "C4" ? 0.0 : 2.0;
        m->m_LoadCombs.push_back(c);
    }
    // Called again because three combinations were added since the model was made, and the loop
    // below writes to their results.
    m->OnAddMoreLoadCombination();
    // Index 1 is the inertia combination of mode 1. It is left out because its stored 3.0 is the
    // modal result that the share is computed from.
    for (std::size_t i : {0u, 2u, 3u, 4u}) {
        m->m_CombResults[i].displacements = {kyResult6Val(1), kyResult6Val(2)};
        m->m_CombResults[i].displacements[1].values[0] = 10.0;
    }
    m->CalcModalCombinationResult();
    // The share is 3, on top of the 10 in each record: 10 - 3 = 7 for C1, 10 unchanged for the
    // inertia name, 10 + 2 * 3 = 16 for the lower-case name and 10 for the zero factor. The 3.0 at
    // index 1 only keeps the indices aligned and is not compared.
    const double expected[] = {7.0, 3.0, 10.0, 16.0, 10.0};
    for (std::size_t i : {0u, 2u, 3u, 4u})
        EXPECT_NEAR(m->m_CombResults[i].displacements[1].values[0], expected[i], 1e-12) << m->m_LoadCombs[i].label;
    // Each call adds the share once more.
    m->AddResponseSpectrumResults();
    // The share is not remembered as applied: 7 - 3 = 4. A caller that wants it once must call
    // once per set of fresh results.
    EXPECT_NEAR(m->m_CombResults[0].displacements[1].values[0], 4.0, 1e-12);
}

TEST_F(ModalCombination, Predicates)
{
    Model m = modalModel({}, {}, {});
    EXPECT_FALSE(m->HasResponseSpectrumLoadCombination());
    m->m_LoadCombs[0].responseSpectrumFactor = 0.5;
    EXPECT_TRUE(m->HasResponseSpectrumLoadCombination());
    EXPECT_TRUE(m->IsResponseSpectrumLoadCombination(0));
    // Indices outside the list, here -1 and 1 with a single combination, answer false.
    EXPECT_FALSE(m->IsResponseSpectrumLoadCombination(-1));
    EXPECT_FALSE(m->IsResponseSpectrumLoadCombination(1));
    m->m_dDirectionFactor = {1.0, 0.0, 0.3};
    EXPECT_TRUE(m->IsPerformingSpectrumAnalysisInDirection(0));
    EXPECT_FALSE(m->IsPerformingSpectrumAnalysisInDirection(1));
}

TEST_F(ModalCombination, InertiaCasesAndCombinations)
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_LoadCases = {kyLoadCase(1)};
    m->m_LoadCombs = {kyLoadComb("C1")};
    m->OnAddMoreLoadCase();
    m->OnAddMoreLoadCombination();
    m->m_dDirectionFactor = {1.0, 0.0, 0.0};
    // Node 2 has mass in X only, node 3 in X and Z; forces elsewhere or at the tolerance are not applied.
    kyNdLoad mass2(2), mass3x(3), mass3z(3);
    // Node 3 has its Z mass in the second list, so both lists of masses must be looked at. The
    // other two masses keep the default direction, which the loads expected below show to be X.
    mass3z.direction = 2;
    m->m_Masses = {mass2, mass3x};
    m->m_LoadMasses = {mass3z};
    for (int k = 0; k < 3; ++k) {
        kyResponseSpectrumResult r;
        kyResult6Val f2(2), f3(3);
        f2.values[0] = 10.0 * (k + 1);
        f2.values[1] = 99.0;  // no mass in Y
        f3.values[0] = 1e-10; // not above the tolerance
        f3.values[2] = -5.0;
        // All of these are forces from excitation in X. The Z component on node 3 still belongs to
        // the X case, because the index here is the direction of excitation and not of the force.
        r.inertialForces[0] = {f2, f3};
        m->m_SpectrumResults.push_back(r);
    }
    // The second run must find the cases and combinations of the first by label and refill them.
    // Each size stays at 4, the user's own entry and three modes, where appending again would give
    // 7.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        m->ConvertInertiaForces();
        ASSERT_EQ(m->m_LoadCases.size(), 4u);
        ASSERT_EQ(m->m_LoadCombs.size(), 4u);
        ASSERT_EQ(m->m_CaseLoads.size(), 4u);
        ASSERT_EQ(m->m_CombResults.size(), 4u);
        for (int k = 1; k <= 3; ++k) {
            const kyLoadCase& lc = m->m_LoadCases[k];
            EXPECT_EQ(lc.label, "INERTIA_LOADCASE_X_MODE_" + std::to_string(k));
            EXPECT_EQ(lc.type, "Earthquake-E");
            EXPECT_EQ(lc.number, k + 1);
            const kyLoadComb& c = m->m_LoadCombs[k];
            EXPECT_EQ(c.label, "INERTIA_LOADCOMB_X_MODE_" + std::to_string(k));
            EXPECT_EQ(c.responseSpectrumFactor, 0.0);
            ASSERT_EQ(c.items.size(), 1u);
            EXPECT_EQ(c.items[0].caseLabel, lc.label);
            EXPECT_EQ(c.items[0].factor, 1.0);
            const std::vector<kyNdLoad>& loads = m->m_CaseLoads[k].ndLoads;
            // Of the six components on each node two loads remain: X on node 2 and Z on node 3.
            // The 99 in Y has no mass and the 1e-10 is below the tolerance.
            ASSERT_EQ(loads.size(), 2u);
            EXPECT_EQ(loads[0].number, 2);
            EXPECT_EQ(loads[0].direction, 0);
            EXPECT_EQ(loads[0].value, 10.0 * k);
            EXPECT_EQ(loads[1].number, 3);
            EXPECT_EQ(loads[1].direction, 2);
            EXPECT_EQ(loads[1].value, -5.0);
        }
        // Added after the checks of this run, so the next run finds two items and must bring them
        // back to one.
        m->m_LoadCombs[1].items.push_back(kyLoadCombItem("Default", 2.0)); // reset by the next run
    }
    // Fewer modes later: the cases of mode 3 stay, emptied.
    m->m_SpectrumResults.pop_back();
    // Entries are not removed, so the indices of later combinations do not shift; emptying the
    // loads keeps the old forces of mode 3 from being solved again.
    m->ConvertInertiaForces();
    EXPECT_EQ(m->m_LoadCases.size(), 4u);
    EXPECT_TRUE(m->m_CaseLoads[3].ndLoads.empty());
}

// The whole chain on a cantilever column carrying one lumped mass at its top: one mode, so the base shear
// is Sa W and the top moves by the spectral displacement Sa g / omega^2.
class SpectrumRun : public ModalCombination {
protected:
    // In numbers: base shear Sa W = 800, stiffness about 5034.7 and top displacement 800 / 5034.7,
    // about 0.1589. The period does not enter, because Sa is given directly.
    static constexpr double E = 2.9e7, I = 100.0, L = 120.0, W = 2000.0, Sa = 0.4;

    Model column()
    {
        auto m = std::make_unique<CkyStruct>(kyNoFileInput);
        m->m_bInteractive = false;
        // Shear deformation would soften the column, and k() holds for bending alone. The zero
        // density below likewise leaves the lumped mass as the column's whole weight.
        m->m_bShearDeformation = 0;
        kyMat mat(1);
        mat.E = E;
        mat.Density = 0.0;
        m->m_Materials = {mat};
        m->m_Sections = {FrameSection(1, 10.0, 8.0, I, 200.0)};
        m->m_Nodes = {node(1, 0, 0), node(2, 0, L)};
        m->m_Members = {member(1, 1, 2)};
        kySupt base(1);
        base.dofFlags = "111111";
        base.displacement[1] = 0.01; // a settlement, which no inertia combination may carry
        m->m_Supports = {base};
        kyLoadCase lc(1);
        lc.label = "L1";
        m->m_LoadCases = {lc};
        // Makes the record for the loads of L1 that m_CaseLoads[0] fills below.
        m->OnAddMoreLoadCase();
        kyNdLoad p(2);
        p.direction = 0;
        p.value = 100.0;
        m->m_CaseLoads[0].ndLoads = {p};
        // Two combinations with the same static load and opposite spectrum factors, so the share
        // can be seen both added and subtracted.
        for (double factor : {1.0, -1.0}) {
            kyLoadComb c(factor > 0 ? "C1" : "C2");
            c.items = {kyLoadCombItem("L1", 1.0)};
            c.responseSpectrumFactor = factor;
            m->m_LoadCombs.push_back(c);
        }
        m->OnAddMoreLoadCombination();
        m->m_dDirectionFactor = {1.0, 0.0, 0.0};
        kyNdLoad mass(2);
        mass.value = W / G;
        m->m_Masses = {mass};
        kyResponseSpectrumResult mode;
        // For a single degree of freedom omega^2 is stiffness over mass, about 971.9 here.
        mode.eigenvalue = k() / (W / G);
        mode.participation[0] = 1.0;
        kyResult6Val f(2);
        // The inertia force is mass times spectral acceleration; G cancels and leaves Sa W = 800
        // at the top.
        f.values[0] = W / G * Sa * G;
        mode.inertialForces[0] = {kyResult6Val(1), f};
        m->m_SpectrumResults = {mode};
        return m;
    }
    // Stiffness of a cantilever against a transverse force at its tip.
    static double k() { return 3.0 * E * I / (L * L * L); }

    // An exception from the solver is held back until the log is closed and then thrown anew with
    // the same message, so callers can still test its text. -1 stays as the result if the solver
    // never returns one.
    int run(CkyStruct& m)
    {
        m.m_Log.open(m_Folder.path() / "model.log");
        m.set_solver_wnds();
        int result = -1;
        std::string error;
        try {
            result = m.ExecuteStatic();
        } catch (const kyException& e) {
            error = e.message;
        }
        m.m_Log.close();
        if (!error.empty())
            throw kyException(error);
        return result;
    }
};

TEST_F(SpectrumRun, SingleModeBaseShearIsSaTimesWeight)
{
    Model m = column();
    // Must come before the run: it makes the inertia load case and combination whose static
    // solution is the modal response. Without it the run is refused, as the next test shows.
    m->ConvertInertiaForces();
    ASSERT_EQ(run(*m), 1);
    const double Sd = Sa * G / (k() / (W / G));
    EXPECT_NEAR(m->m_SpectrumBaseShear.values[0], Sa * W, 1e-4 * Sa * W);
    const kyResult6Val& top = m->m_WorkResult.displacements.at(1);
    EXPECT_NEAR(top.values[0], Sd, 1e-4 * Sd);
    // The settlement moves the static combinations, never the mode.
    const int inertia = FindCombIndex(m->m_LoadCombs, "INERTIA_LOADCOMB_X_MODE_1");
    ASSERT_GE(inertia, 0);
    EXPECT_NEAR(m->m_CombResults[inertia].displacements.at(1).values[1], 0.0, 1e-12);
    EXPECT_NEAR(top.values[1], 0.0, 1e-12);
    const double staticTop = 100.0 / k();
    // The static part is 100 / 5034.7, about 0.0199, so the top moves about 0.1788 in C1 and
    // -0.1390 in C2.
    EXPECT_NEAR(m->m_CombResults[0].displacements.at(1).values[0], staticTop + Sd, 1e-4 * Sd);
    EXPECT_NEAR(m->m_CombResults[1].displacements.at(1).values[0], staticTop - Sd, 1e-4 * Sd);
    EXPECT_NEAR(m->m_CombResults[0].displacements.at(1).values[1], 0.01, 1e-6);
    // Member end moment at the base: Sa W L from the spectrum on top of 100 L from the static load.
    const double M = std::fabs(m->m_WorkResult.memberEndForces.at(0).startForces.Mz);
    // m_WorkResult holds the spectrum part by itself: 800 * 120 = 96000, without the 12000 that
    // the static load causes in the combinations.
    EXPECT_NEAR(M, Sa * W * L, 1e-4 * Sa * W * L);
    const std::vector<kyVMD>& d = m->m_WorkResult.memberDiagrams.at(0).stations;
    ASSERT_FALSE(d.empty());
    // Stations are given as fractions of the member's length, from its start to its end.
    EXPECT_EQ(d.front().position, 0.0);
    EXPECT_EQ(d.back().position, 1.0);
}

TEST_F(SpectrumRun, SpectrumFactorWithoutModalResultsOrInertiaCombinationsIsRefusedBeforeSolving)
{
    const std::string text = "The model contains load combinations that have non-zero Response Spectrum Load Factor "
                             "and require Response Spectrum Analysis. You must run Response Spectrum Analysis which "
                             "will run Static Analysis automatically as well.";
    struct Case {
        const char* name;
        std::function<void(CkyStruct&)> edit;
    };
    // Neither case calls ConvertInertiaForces. The second keeps its modal results, which shows
    // that they are not enough without the inertia combinations.
    const Case cases[] = {
        {"no modal results", [](CkyStruct& s) { s.m_SpectrumResults.clear(); }},
        {"inertia forces never converted", [](CkyStruct&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The host is shared by the cases, so rows of the first would otherwise satisfy the checks
        // of the second.
        m_Host.rows.clear();
        Model m = column();
        c.edit(*m);
        EXPECT_EQ(thrown_by([&] { run(*m); }), text);
        EXPECT_TRUE(hasRow(text, "NOT OK"));
        // The missing heading shows that the refusal comes before the input check, and the empty
        // displacements that no solution was stored.
        EXPECT_FALSE(hasRow("START CHECKING INPUT", "..."));
        EXPECT_TRUE(m->m_CombResults[0].displacements.empty());
    }
}

} // namespace
