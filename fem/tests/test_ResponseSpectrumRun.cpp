// The response spectrum chain end to end: modes from the weight of the mass combination, a library spectrum,
// inertia combinations, and the static run that adds the spectrum share, on a column with one tip weight.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "fem/model/CkyStruct.h"
#include "fem/solvers/CModalCombination.h"
#include "fem/solvers/CResponseSpectrumManager.h"
#include "testsupport/fem/kyModels.h"
#include "testsupport/fem/kyRunHarness.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace {

constexpr double E = 2.9e7, I = 100.0, L = 144.0, W = 5000.0, Sa = 0.5, g = 386.09;
enum { UX, UY, UZ, RX, RY, RZ };
using Model = std::unique_ptr<CkyStruct>;

// A column along Y, base held by the penalty (only such a support reports reactions), top free in X, Y and
// about Z. "C1" carries the weight and is the mass combination; "E" carries it too with the spectrum factor 1.
Model column()
{
    auto m = std::make_unique<CkyStruct>(kyNoFileInput);
    m->m_bInteractive = false;
    m->m_bShearDeformation = 0;
    kyMat mat(1);
    mat.E = E;
    mat.Density = 0.0;
    m->m_Materials = {mat};
    m->m_Sections = {FrameSection(1, 10.0, 8.0, I, 200.0)};
    m->m_Nodes = {node(1, 0, 0), node(2, 0, L)};
    m->m_Members = {member(1, 1, 2)};
    kySupt base(1), top(2);
    base.dofFlags = "111111";
    top.dofFlags = "002220";
    m->m_Supports = {base, top};
    kyLoadCase lc(1);
    lc.label = "L1";
    m->m_LoadCases = {lc};
    m->OnAddMoreLoadCase();
    kyNdLoad w(2);
    w.direction = UY;
    w.value = -W;
    m->m_CaseLoads[0].ndLoads = {w};
    kyLoadComb mass("C1"), quake("E");
    mass.items = quake.items = {kyLoadCombItem("L1", 1.0)};
    quake.responseSpectrumFactor = 1.0;
    m->m_LoadCombs = {mass, quake};
    m->OnAddMoreLoadCombination();
    m->m_nGravityAxis = UY;
    m->m_nFrequencyComb = 0;
    m->m_nModes = 2;
    return m;
}

class ResponseSpectrumRun : public kyRunTest {
protected:
    // The library is shared by every model: each test leaves it as it found it.
    CResponseSpectrumManager m_Saved = CResponseSpectrumManager::Instance();

    void TearDown() override { CResponseSpectrumManager::Instance() = m_Saved; }
};

TEST_F(ResponseSpectrumRun, FlatSpectrumOnATipWeightGivesSaTimesWeight)
{
    kySpectrum flat;
    flat.label = "Flat";
    flat.points = {{0.0, Sa}, {10.0, Sa}};
    CResponseSpectrumManager& library = CResponseSpectrumManager::Instance();
    library.SetSpectra({flat});
    const int index = library.FindSpectrum("FLAT");
    ASSERT_EQ(index, 0);

    Model m = column();
    m->m_bResponseSpectrumRequested = 1;
    m->m_dDirectionFactor = {1.0, 0.0, 0.0};
    m->m_nModalCombination = 0; // CQC
    m->m_nSpectrumIndex[UX] = index;
    ASSERT_TRUE(library.FindSpectrum(m->m_Spectra[UX], index));
    m->set_solver_wnds();
    ASSERT_EQ(m->ExecuteFrequency(false), 1);

    const double T = 2 * M_PI * std::sqrt(W * L * L * L / (3 * E * I * g));
    ASSERT_EQ(m->m_SpectrumResults.size(), 2u);
    const double w2 = m->m_SpectrumResults[0].eigenvalue;
    EXPECT_NEAR(2 * M_PI / std::sqrt(w2), T, 1e-4 * T); // the penalty's finite stiffness lengthens T a little
    EXPECT_NEAR(m->m_SpectrumResults[0].participation[UX], 1.0, 1e-6);
    EXPECT_NEAR(library.GetValue(index, T), Sa, 1e-12);

    m->ConvertInertiaForces();
    ASSERT_GE(FindCombIndex(m->m_LoadCombs, CModalCombination::InertiaCombLabel(UX, 1)), 0);
    ASSERT_EQ(runStatic(*m), 1);

    const double omega2 = 2 * M_PI / T * (2 * M_PI / T);
    const double Sd = Sa * g / omega2;
    EXPECT_NEAR(std::fabs(m->m_SpectrumBaseShear.values[UX]), Sa * W, 1e-4 * Sa * W);
    EXPECT_NEAR(std::fabs(m->m_SpectrumBaseShear.values[RZ]), Sa * W * L, 1e-4 * Sa * W * L);
    EXPECT_NEAR(std::fabs(m->m_SpectrumBaseShear.values[UY]), 0.0, 1e-6 * W);
    const kyResult6Val& tip = m->m_WorkResult.displacements.at(1);
    EXPECT_EQ(tip.number, 2);
    EXPECT_NEAR(std::fabs(tip.values[UX]), Sd, 1e-4 * Sd);

    // "E" is the weight plus the spectrum: the weight moves the top only along the column, bends it not.
    const int e = FindCombIndex(m->m_LoadCombs, "E");
    ASSERT_EQ(e, 1);
    const kyCombResult& r = m->m_CombResults[static_cast<std::size_t>(e)];
    EXPECT_NEAR(std::fabs(r.displacements.at(1).values[UX]), Sd, 1e-4 * Sd);
    const double M = std::fabs(r.memberEndForces.at(0).startForces.Mz);
    EXPECT_NEAR(M, Sa * W * L, 1e-4 * Sa * W * L);
    EXPECT_NEAR(std::fabs(m->m_CombResults[0].displacements.at(1).values[UX]), 0.0, 1e-9 * Sd);
}

TEST_F(ResponseSpectrumRun, StaticRunWithASpectrumFactorBeforeAnyFrequencyRunIsRefused)
{
    const std::string text = "The model contains load combinations that have non-zero Response Spectrum Load Factor "
                             "and require Response Spectrum Analysis. You must run Response Spectrum Analysis which "
                             "will run Static Analysis automatically as well.";
    Model m = column();
    EXPECT_EQ(thrown_by([&] { runStatic(*m); }), text);
    EXPECT_TRUE(m->m_CombResults.empty() || m->m_CombResults[1].displacements.empty());
}

} // namespace
