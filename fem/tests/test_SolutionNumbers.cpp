// Numbers too large for double precision: refused by the input check with the record named, or, when only
// their products overflow, the combination or the modes given up on and said. A stiff but sound model runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fem/model/CkyStruct.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

constexpr double E = 2.9e7, I = 100.0, L = 120.0, P = -1000.0, g = 386.09;
enum { UX, UY, UZ, RX, RY, RZ };
using Model = std::unique_ptr<CkyStruct>;

// Cantilever of length L along X fixed at node 1, load case L1 with a tip load P along Y, combination C1 of
// it; shear deformation and self weight off.
Model cantilever()
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_bInteractive = false;
    m->m_bShearDeformation = 0;
    m->m_dSelfWeightFactor = 0.0;
    kyMat mat(1);
    mat.E = E;
    mat.Density = 0.0;
    kySect s(1);
    s.A = 10.0;
    s.Ay = s.Az = 8.0;
    s.Iz = s.Iy = I;
    s.J = 200.0;
    m->m_Materials = {mat};
    m->m_Sections = {s};
    m->m_Nodes = {node(1, 0), node(2, L)};
    m->m_Members = {member(1, 1, 2)};
    kySupt fixed(1);
    fixed.dofFlags = "111111";
    m->m_Supports = {fixed};
    kyLoadCase lc(1);
    lc.label = "L1";
    m->m_LoadCases = {lc};
    m->OnAddMoreLoadCase();
    kyNdLoad tip(2);
    tip.direction = UY;
    tip.value = P;
    m->m_CaseLoads[0].ndLoads = {tip};
    kyLoadComb c("C1");
    c.items = {kyLoadCombItem("L1", 1.0)};
    m->m_LoadCombs = {c};
    m->OnAddMoreLoadCombination();
    m->m_nGravityAxis = UY;
    m->m_nFrequencyComb = 0;
    return m;
}

void addCombination(CkyStruct& m, const char* label, double factor)
{
    kyLoadComb c(label);
    c.items = {kyLoadCombItem("L1", factor)};
    m.m_LoadCombs.push_back(c);
    m.OnAddMoreLoadCombination();
}

double tipDeflection(const CkyStruct& m, int comb)
{
    return m.m_CombResults.at(static_cast<std::size_t>(comb)).displacements.at(1).values[UY];
}

class SolutionNumbers : public testing::Test {
protected:
    kyTestFolder m_Folder;
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
    std::string m_Log;

    // Runs the static or the frequency run with the solver window attached and a log, kept in m_Log.
    int run(CkyStruct& m, bool frequency = false)
    {
        const auto file = m_Folder.path() / "model.log";
        m.m_Log.open(file);
        m.set_solver_wnds();
        int result = -1;
        std::string error;
        try {
            result = frequency ? m.ExecuteFrequency(false) : m.ExecuteStatic();
        } catch (const kyException& e) {
            error = e.message;
        }
        m.m_Log.close();
        m.clear_solver_wnds();
        m_Log = kyTestFolder::read(file);
        if (!error.empty())
            throw kyException(error);
        return result;
    }
    bool hasRow(const std::string& message, const std::string& status) const
    {
        return std::any_of(m_Host.rows.begin(), m_Host.rows.end(),
                           [&](const kyRecordingHost::Row& r) { return r.message == message && r.status == status; });
    }
    bool logHas(const std::string& line) const { return m_Log.find("\n" + line + "\n") != std::string::npos; }
};

TEST_F(SolutionNumbers, InputCheckRefusesNumbersBeyondTheBoundNamingTheRecord)
{
    struct Case {
        const char* name;
        std::function<void(CkyStruct&)> edit;
        std::string finding;
    };
    const std::vector<Case> cases = {
        {"combination factor", [](CkyStruct& m) { addCombination(m, "C2", 1e308); },
         "Load combination 2 [C2]: factor of L1 1e+308 is too large to be analysed"},
        {"imposed displacement", [](CkyStruct& m) { m.m_Supports[0].displacement[UY] = -1e308; },
         "Support 1: imposed displacement Y -1e+308 is too large to be analysed"},
        {"nodal spring",
         [](CkyStruct& m) {
             kySpring s(2);
             s.K[RZ] = 1e101;
             m.m_NodalSprings = {s};
         },
         "Nodal spring 2: stiffness OZ 1e+101 is too large to be analysed"},
        {"not a number", [](CkyStruct& m) { m.m_Sections[0].Iz = std::nan(""); },
         "Section 1 [Default]: Iz nan is too large to be analysed"},
        // 1e100 feet are 1.2e101 inches.
        {"bound in internal units",
         [](CkyStruct& m) {
             m.m_Unit.SetEnglish();
             m.m_Nodes[1].x = 1e100;
         },
         "Node 2: X 1e+100 is too large to be analysed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Host.rows.clear();
        Model m = cantilever();
        c.edit(*m);
        EXPECT_EQ(run(*m), 0);
        EXPECT_TRUE(hasRow("Values too large to be analysed found", "NOT OK"));
        EXPECT_TRUE(logHas(c.finding)) << m_Log;
        EXPECT_TRUE(m->m_CombResults.empty() || m->m_CombResults[0].displacements.empty());
    }
}

// Each value within the bound, but their product overflows: the combination is given up on, said by number,
// and its results never pass for an answer; the sound combination beside it keeps its results.
TEST_F(SolutionNumbers, CombinationWhoseSolutionOverflowsIsNotSolved)
{
    struct Case {
        const char* name;
        std::function<Model()> build;
        int failed; // index of the combination given up on
        int sound;  // index of one solved, -1 if none
    };
    const std::vector<Case> cases = {
        // 1e100 times the load on a structure so soft that the tip moves 5.8e209 inches under the load alone.
        {"combination factor",
         [] {
             Model m = cantilever();
             m->m_Materials[0].E = 1e-203;
             addCombination(*m, "C2", 1e100);
             return m;
         },
         1, 0},
        // A stub 0.001 long with E and I of 1e100 has a shear stiffness 12 E I / L^3 of 1.2e210: moved 1e100,
        // its shear force overflows.
        {"imposed displacement",
         [] {
             Model m = cantilever();
             m->m_Nodes[1].x = 0.001;
             m->m_Materials[0].E = 1e100;
             m->m_Sections[0].Iz = m->m_Sections[0].Iy = 1e100;
             m->m_Supports[0].displacement[UY] = 1e100;
             return m;
         },
         0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_Host.rows.clear();
        Model m = c.build();
        ASSERT_EQ(run(*m), 1);
        const std::string title = kyFormat("LOAD COMBINATION %d: C%d", c.failed + 1, c.failed + 1);
        const std::string error = kyFormat("Error in solving load combination %d\n", c.failed + 1);
        EXPECT_TRUE(hasRow(title + " was not solved", "NOT OK"));
        EXPECT_NE(m_Log.find(error + "The solution holds numbers too large to be analysed"), std::string::npos)
            << m_Log;
        EXPECT_EQ(m_Host.rows.back().status, "NOT OK");
        const kyCombResult& r = m->m_CombResults.at(static_cast<std::size_t>(c.failed));
        EXPECT_TRUE(r.unsolved);
        EXPECT_TRUE(r.displacements.empty());
        EXPECT_TRUE(r.memberDiagrams.empty());
        EXPECT_FALSE(m->m_bInternalUnits);
        if (c.sound >= 0) {
            const double EI = m->m_Materials[0].E * I, want = P * L * L * L / (3 * EI);
            EXPECT_NEAR(tipDeflection(*m, c.sound), want, 1e-4 * std::abs(want));
        }
    }
}

// Masses are loads over g: each factor of the self weight within the bound, their product is not.
TEST_F(SolutionNumbers, MassesThatOverflowAreNoModes)
{
    Model m = cantilever();
    m->m_Materials[0].Density = 1e100;
    m->m_Sections[0].A = 1e100;
    m->m_dSelfWeightFactor = -1e100;
    m->m_LoadCombs[0].items[0].factor = 1e100;
    m->m_EigenResults.resize(1); // an earlier run's modes: the caller of a run that throws decides about them
    std::string error;
    try {
        run(*m, true);
    } catch (const kyException& e) {
        error = e.message;
    }
    EXPECT_EQ(error.rfind("Error in solving mass load combination\nThe masses of load combination [C1] hold numbers "
                          "too large to be analysed",
                          0),
              0u)
        << error;
    EXPECT_EQ(m->m_EigenResults.size(), 1u);
    EXPECT_TRUE(m->m_LoadMasses.empty());
    EXPECT_FALSE(m->m_bInternalUnits);
    EXPECT_EQ(m->m_Materials[0].Density, 1e100);
}

// What engineers do use: a 1e12 kip/in spring, a penalty-like stiff member, a tolerance of 1e-9; the tip
// deflection is that of the spring and the cantilever in parallel, the stiff member's end barely moves.
TEST_F(SolutionNumbers, StiffButSoundModelRuns)
{
    const double k = 1e15; // lb/in
    Model m = cantilever();
    m->m_dTolerance = 1e-9;
    kySpring spring(2);
    spring.K[UY] = k;
    m->m_NodalSprings = {spring};
    kyMat rigid(2);
    rigid.E = 1e15;
    rigid.Density = 0.0;
    m->m_Materials.push_back(rigid);
    m->m_Nodes.push_back(node(3, L, 12.0));
    kyBm link = member(2, 2, 3);
    link.mat = 2;
    m->m_Members.push_back(link);
    addCombination(*m, "C2", 1e6);

    ASSERT_EQ(run(*m), 1);
    EXPECT_EQ(m_Host.rows.back().status, "Completed");
    for (int comb : {0, 1}) {
        SCOPED_TRACE(comb);
        const double want = (comb ? 1e6 : 1.0) * P / (k + 3 * E * I / (L * L * L));
        EXPECT_NEAR(tipDeflection(*m, comb), want, 1e-4 * std::abs(want));
        EXPECT_NEAR(m->m_CombResults[static_cast<std::size_t>(comb)].displacements.at(2).values[UY], want,
                    1e-4 * std::abs(want));
    }
}

// The frequency run of a stiff model gives its modes: the cantilever stood up along Y under its tip weight,
// held along Y by a 1e12 kip/in spring. The first mode sways the tip mass on the bending stiffness, the
// second moves it on the spring.
TEST_F(SolutionNumbers, StiffButSoundModelHasModes)
{
    const double k = 1e15;
    Model m = cantilever();
    m->m_Nodes[1] = node(2, 0.0, L);
    kySpring spring(2);
    spring.K[UY] = k;
    m->m_NodalSprings = {spring};
    // Freedoms without equations rather than held by the penalty, whose finite stiffness would blur the modes.
    m->m_Supports[0].dofFlags = "222222";
    kySupt top(2);
    top.dofFlags = "002220";
    m->m_Supports.push_back(top);
    m->m_nModes = 2;
    // Modes 1e11 apart in stiffness: the 64-bit subspace iteration cannot keep them apart, the 128-bit can.
    m->m_nSolver = 1;
    ASSERT_EQ(run(*m, true), 1);
    ASSERT_EQ(m->m_EigenResults.size(), 2u);
    const double mass = -P / g, sway = 3 * E * I / (L * L * L) / mass, axial = (E * 10.0 / L + k) / mass;
    EXPECT_NEAR(m->m_EigenResults[0].eigenvalue, sway, 1e-6 * sway);
    EXPECT_NEAR(m->m_EigenResults[1].eigenvalue, axial, 1e-6 * axial);
}

} // namespace
