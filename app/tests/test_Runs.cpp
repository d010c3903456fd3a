// The document's analysis runs on tiny models with closed-form answers: what the user sees, what the run
// leaves in the model afterwards, and the files beside the model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "fem/solvers/CModalCombination.h"
#include "fem/solvers/CResponseSpectrumManager.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"
#include "tools/kvsText.h"

namespace {

enum { UX, UY, UZ, RX, RY, RZ };
constexpr double g = 386.09; // in/s^2, the internal gravity

using RecordingFrame = kyFakeFrame;

// Section and material values of one consistent unit system.
struct Props {
    double E, nu, A, As, I, J;
};
constexpr Props kInch{2.9e7, 0.3, 10.0, 8.0, 100.0, 200.0};         // lb, in
constexpr Props kMetre{2.0e8, 0.3, 6.0e-3, 4.0e-3, 4.0e-5, 8.0e-5}; // N, m

class Runs : public testing::Test {
protected:
    kyTestFolder m_Folder;
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
    RecordingFrame m_Frame;
    std::unique_ptr<CMainDoc> m_Doc;
    // The spectrum library is shared by every document: each test leaves it as it found it.
    CResponseSpectrumManager m_Library = CResponseSpectrumManager::Instance();

    void SetUp() override
    {
        m_Host.userData = m_Folder.path();
        m_Doc = std::make_unique<CMainDoc>();
        m_Doc->SetFrame(&m_Frame);
        m_Doc->m_strPath = (m_Folder.path() / "model").string();
        m_Doc->m_Unit = kyUnit();
    }
    void TearDown() override { CResponseSpectrumManager::Instance() = m_Library; }

    // One material and section, one case "L1" and its combination "C1"; geometry added by the caller.
    void base(const Props& p, bool shear)
    {
        CMainDoc& d = *m_Doc;
        d.m_bShearDeformation = shear;
        kyMat mat(1);
        mat.E = p.E;
        mat.Poisson = p.nu;
        mat.Density = 0.0;
        kySect s(1);
        s.A = p.A;
        s.Ay = s.Az = p.As;
        s.Iz = s.Iy = p.I;
        s.J = p.J;
        d.m_Materials = {mat};
        d.m_Sections = {s};
        kyLoadCase lc(1);
        lc.label = "L1";
        d.m_LoadCases = {lc};
        d.m_CaseLoads.clear();
        d.OnAddMoreLoadCase();
        kyLoadComb c("C1");
        c.items = {kyLoadCombItem("L1", 1.0)};
        d.m_LoadCombs = {c};
        d.m_CombResults.clear();
        d.OnAddMoreLoadCombination();
    }

    // Cantilever along X, fixed at node 1, tip load P along Y at node 2.
    void cantilever(const Props& p, double L, double P, bool shear)
    {
        base(p, shear);
        m_Doc->m_Nodes = {node(1, 0.0), node(2, L)};
        m_Doc->m_Members = {member(1, 1, 2)};
        m_Doc->m_Supports = {support(1, "111111")};
        m_Doc->m_CaseLoads[0].ndLoads = {nodal(2, UY, P)};
    }

    // Column along Y with a tip weight W, base held, top free in X, Y and about Z: one sway mode in X.
    void weightedColumn(double L, double W)
    {
        base(kInch, false);
        m_Doc->m_Nodes = {node(1, 0, 0), node(2, 0, L)};
        m_Doc->m_Members = {member(1, 1, 2)};
        m_Doc->m_Supports = {support(1, "111111"), support(2, "002220")};
        m_Doc->m_CaseLoads[0].ndLoads = {nodal(2, UY, -W)};
        m_Doc->m_nGravityAxis = UY;
        m_Doc->m_nFrequencyComb = 0;
        m_Doc->m_bLoadsToMasses = 1;
        m_Doc->m_nModes = 2;
    }

    std::vector<std::string> messages() const
    {
        std::vector<std::string> v;
        for (const auto& m : m_Host.messages)
            v.push_back(m.text);
        return v;
    }
    bool shown(const std::string& text) const
    {
        const auto v = messages();
        return std::find(v.begin(), v.end(), text) != v.end();
    }
    std::filesystem::path logPath() const { return m_Doc->m_strPath + ".log"; }
};

// Every node, member and shell number that the loads refer to exists in the model.
void expectLoadsReferToExistingRecords(const CkyStruct& m)
{
    auto hasNode = [&](int n) {
        return std::any_of(m.m_Nodes.begin(), m.m_Nodes.end(), [n](const kyNd& r) { return r.number == n; });
    };
    auto hasMember = [&](int n) {
        return std::any_of(m.m_Members.begin(), m.m_Members.end(), [n](const kyBm& r) { return r.number == n; });
    };
    for (const kyCaseLoad& c : m.m_CaseLoads) {
        for (const kyNdLoad& l : c.ndLoads)
            EXPECT_TRUE(hasNode(l.number)) << "nodal load on node " << l.number;
        for (const kyPtLoad& l : c.ptLoads)
            EXPECT_TRUE(hasMember(l.number)) << "point load on member " << l.number;
        for (const kyLnLoad& l : c.lnLoads)
            EXPECT_TRUE(hasMember(l.number)) << "line load on member " << l.number;
        for (const kyAreaload& a : c.areaLoads)
            for (int n : {a.node1, a.node2, a.node3, a.node4})
                EXPECT_TRUE(hasNode(n)) << "area load corner " << n;
    }
    for (const kySupt& s : m.m_Supports)
        EXPECT_TRUE(hasNode(s.number)) << "support on node " << s.number;
}

TEST_F(Runs, CantileverTipDeflectionIsBendingPlusShearInTheUsersUnits)
{
    struct Case {
        const char* name;
        Props p;
        double L, P;
        bool consistentMetric;
    };
    const Case cases[] = {
        {"pound-inch", kInch, 120.0, 1000.0, false},
        {"newton-metre, converted for the engine and back", kMetre, 3.0, 10.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.consistentMetric)
            m_Doc->m_Unit.SetConsistentMetric();
        cantilever(c.p, c.L, c.P, true);
        const std::size_t undo = m_Doc->UndoCount();

        m_Doc->RunStaticAnalysis(true);

        EXPECT_TRUE(messages().empty()) << (messages().empty() ? "" : messages().front());
        ASSERT_TRUE(m_Doc->HasStaticSolution());
        const double G = c.p.E / (2.0 * (1.0 + c.p.nu));
        const double tip = c.P * c.L * c.L * c.L / (3.0 * c.p.E * c.p.I) + c.P * c.L / (G * c.p.As);
        const kyResult6Val& d = m_Doc->m_CombResults[0].displacements.at(1);
        EXPECT_EQ(d.number, 2);
        EXPECT_NEAR(d.values[UY], tip, 1e-4 * tip);
        EXPECT_NEAR(m_Doc->m_CombResults[0].reactions.at(0).values[UY], -c.P, 1e-6 * c.P);
        // The input is back exactly as entered, in the user's units.
        EXPECT_EQ(m_Doc->m_Nodes[1].x, c.L);
        EXPECT_EQ(m_Doc->m_Materials[0].E, c.p.E);
        EXPECT_EQ(m_Doc->m_CaseLoads[0].ndLoads.at(0).value, c.P);
        EXPECT_FALSE(m_Doc->m_bInternalUnits);

        EXPECT_EQ(m_Doc->UndoCount(), undo + 1);
        EXPECT_EQ(m_Frame.hints, std::vector<int>{-1});
        EXPECT_FALSE(m_Host.rows.empty());
        EXPECT_TRUE(std::filesystem::exists(logPath()));
        EXPECT_FALSE(m_Doc->m_Log.is_open());
        m_Frame.hints.clear();
        m_Host.messages.clear();
    }
}

TEST_F(Runs, BatchStaticRunTakesNoCheckpointAndStartsWithAnEmptySolverWindow)
{
    cantilever(kInch, 120.0, 1000.0, false);
    m_Host.rows.push_back({"left over", "OK"});
    const std::size_t undo = m_Doc->UndoCount();
    m_Doc->RunStaticAnalysis(false);
    EXPECT_EQ(m_Doc->UndoCount(), undo);
    ASSERT_FALSE(m_Host.rows.empty());
    EXPECT_NE(m_Host.rows.front().message, "left over");
    EXPECT_TRUE(m_Doc->HasStaticSolution());
}

TEST_F(Runs, AreaLoadIsCarriedByTheRunAndTheLoadsComeBackAsEntered)
{
    // A 4 x 6 ft floor of four beams in the XZ plane, Y up, fixed at nodes 1 and 4. Node 5 lies on node 2
    // and starts member 2, so that only the merge before the conversion closes the frame; it carries a load
    // and a vertical support, both on node 2 once merged.
    const double a = 48.0, b = 72.0, q = -0.5, P = -300.0;
    struct Case {
        const char* name;
        bool frequency;
    };
    const Case cases[] = {{"static", false}, {"frequency", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        m_Host.messages.clear();
        base(kInch, false);
        CMainDoc& d = *m_Doc;
        d.m_Nodes = {node(1, 0, 0, 0), node(2, a, 0, 0), node(3, a, 0, -b), node(4, 0, 0, -b), node(5, a, 0, 0)};
        d.m_Members = {member(1, 1, 2), member(2, 5, 3), member(3, 3, 4), member(4, 4, 1)};
        d.m_Supports = {support(1, "111111"), support(4, "111111"), support(5, "010000")};
        kyAreaload load(1);
        load.node1 = 1;
        load.node2 = 2;
        load.node3 = 3;
        load.node4 = 4;
        load.coordinate_type = 1;
        load.direction = UY;
        load.distribution = 0;
        load.value = q;
        d.m_CaseLoads[0].areaLoads = {load};
        d.m_CaseLoads[0].ndLoads = {nodal(5, UY, P)};
        d.m_nGravityAxis = UY;
        d.m_nFrequencyComb = 0;

        if (c.frequency) {
            d.RunFrequencyAnalysis({.bCheckPoint = true, .bMayShowOptions = true});
            EXPECT_TRUE(d.EigenSolution()) << (messages().empty() ? "" : messages().front());
        } else {
            d.RunStaticAnalysis(true);
            ASSERT_TRUE(d.HasStaticSolution()) << (messages().empty() ? "" : messages().front());
            double sum = 0.0;
            for (const kyResult6Val& r : d.m_CombResults[0].reactions)
                sum += r.values[UY];
            EXPECT_NEAR(sum, -(q * a * b + P), 1e-6 * std::fabs(q * a * b + P));
        }

        const kyCaseLoad& after = d.m_CaseLoads[0];
        ASSERT_EQ(after.areaLoads.size(), 1u);
        EXPECT_EQ(after.areaLoads[0].value, q);
        EXPECT_TRUE(after.lnLoads.empty());
        ASSERT_EQ(after.ndLoads.size(), 1u);
        EXPECT_EQ(after.ndLoads[0].value, P);
        EXPECT_EQ(d.m_Nodes.size(), 4u);
        ASSERT_EQ(d.m_Supports.size(), 3u);
        EXPECT_EQ(d.m_Supports[1].dofFlags, "010000");
        expectLoadsReferToExistingRecords(d);
    }
}

TEST_F(Runs, TrussRunUsesPinnedMembersAndKeepsTheUsersReleases)
{
    // Two bars from the supports at (0, 0) and (2a, 0) meet at (a, h), loaded by P downwards: each bar
    // carries P L / (2 h) in compression.
    const double a = 60.0, h = 80.0, P = 1000.0, Lbar = std::hypot(a, h);
    base(kInch, false);
    CMainDoc& d = *m_Doc;
    d.m_nModelType = 3; // 2-D truss
    d.m_Nodes = {node(1, 0, 0), node(2, a, h), node(3, 2 * a, 0)};
    d.m_Members = {member(1, 1, 2), member(2, 2, 3)};
    d.m_Supports = {support(1, "111111"), support(3, "111111")};
    kyRels mine(1);
    mine.end1_Flag = "000000";
    mine.end2_Flag = "000001";
    d.m_Releases = {mine};
    d.m_CaseLoads[0].ndLoads = {nodal(2, UY, -P)};

    d.RunStaticAnalysis(false);

    ASSERT_TRUE(d.HasStaticSolution()) << (messages().empty() ? "" : messages().front());
    const double N = P * Lbar / (2.0 * h);
    const kyBmEndVMD& f = d.m_CombResults[0].memberEndForces.at(0);
    EXPECT_NEAR(std::fabs(f.startForces.Fx), N, 1e-5 * N);
    EXPECT_NEAR(f.startForces.Mz, 0.0, 1e-6 * N * Lbar);
    ASSERT_EQ(d.m_Releases.size(), 1u);
    EXPECT_EQ(d.m_Releases[0].number, 1);
    EXPECT_EQ(d.m_Releases[0].end1_Flag, "000000");
    EXPECT_EQ(d.m_Releases[0].end2_Flag, "000001");
}

TEST_F(Runs, FailingStaticRunReportsAndLeavesTheInputAndNoResults)
{
    struct Case {
        const char* name;
        std::function<void(CMainDoc&)> spoil;
        std::string message;
    };
    const Case cases[] = {
        {"pinned only: free to spin about its axis", [](CMainDoc& d) { d.m_Supports = {support(1, "111000")}; },
         "Structure is unstable, See log file for details.\nIf you believe the model is correct, try the 128-bit "
         "floating point solver in Run | Analysis Options..."},
        {"member to a missing node", [](CMainDoc& d) { d.m_Members[0].node2 = 99; }, "error finding node 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        m_Host.messages.clear();
        cantilever(kInch, 120.0, 1000.0, false);
        c.spoil(*m_Doc);
        const std::vector<kyNd> nodes = m_Doc->m_Nodes;
        const std::vector<kyBm> members = m_Doc->m_Members;
        const std::vector<kySupt> supports = m_Doc->m_Supports;

        m_Doc->RunStaticAnalysis(true);

        EXPECT_TRUE(shown(c.message)) << (messages().empty() ? "nothing shown" : messages().front());
        EXPECT_FALSE(m_Doc->HasStaticSolution());
        EXPECT_FALSE(m_Doc->m_bInternalUnits);
        ASSERT_EQ(m_Doc->m_Nodes.size(), nodes.size());
        EXPECT_EQ(m_Doc->m_Nodes[1].x, nodes[1].x);
        ASSERT_EQ(m_Doc->m_Members.size(), members.size());
        EXPECT_EQ(m_Doc->m_Members[0].node2, members[0].node2);
        EXPECT_EQ(m_Doc->m_Supports.size(), supports.size());
        ASSERT_EQ(m_Doc->m_CaseLoads[0].ndLoads.size(), 1u);
        EXPECT_EQ(m_Doc->m_CaseLoads[0].ndLoads[0].value, 1000.0);
        EXPECT_EQ(m_Frame.hints, std::vector<int>{-1});
        EXPECT_FALSE(m_Doc->m_Log.is_open());
        m_Frame.hints.clear();
    }
}

TEST_F(Runs, AreaLoadOnAMissingNodeIsReportedWithItsCaseAndRemovedByTheRepair)
{
    cantilever(kInch, 120.0, 1000.0, false);
    kyAreaload load(1);
    load.node1 = 1;
    load.node2 = 2;
    load.node3 = 99;
    load.node4 = 1;
    load.value = -1.0;
    m_Doc->m_CaseLoads[0].areaLoads = {load};

    m_Doc->RunStaticAnalysis(false);

    ASSERT_FALSE(m_Host.messages.empty());
    EXPECT_NE(m_Host.messages.front().text.find("load case L1"), std::string::npos) << m_Host.messages.front().text;
    EXPECT_FALSE(m_Doc->HasStaticSolution());
    EXPECT_TRUE(m_Doc->m_CaseLoads[0].lnLoads.empty());
    EXPECT_TRUE(m_Doc->m_CaseLoads[0].areaLoads.empty());
    ASSERT_EQ(m_Doc->m_CaseLoads[0].ndLoads.size(), 1u);
    EXPECT_NE(kyTestFolder::read(logPath()).find("Removed area load 1 in load case L1"), std::string::npos);
}

// A failed run is repaired after the user's loads are back, or loads would come back on a record that the
// repair removed. A missing section stops the stiffness step; a material without stiffness fails the input
// check, whose repair drops the point load on a missing member.
TEST_F(Runs, FailedRunWithAreaLoadsLeavesNoLoadOnARemovedRecord)
{
    for (const bool section : {true, false}) {
        SCOPED_TRACE(section ? "missing section" : "failed input check");
        SetUp();
        m_Host.messages.clear();
        const double a = 48.0, b = 72.0;
        base(kInch, false);
        CMainDoc& d = *m_Doc;
        d.m_Nodes = {node(1, 0, 0, 0), node(2, a, 0, 0), node(3, a, 0, -b), node(4, 0, 0, -b)};
        d.m_Members = {member(1, 1, 2), member(2, 2, 3), member(3, 3, 4), member(4, 4, 1)};
        if (section)
            d.m_Members[1].sect = 7;
        else
            d.m_Materials[0].E = 0.0;
        d.m_Supports = {support(1, "111111"), support(2, "111111"), support(3, "111111"), support(4, "111111")};
        kyAreaload load(1);
        load.node1 = 1;
        load.node2 = 2;
        load.node3 = 3;
        load.node4 = 4;
        load.coordinate_type = 1;
        load.direction = UY;
        load.value = -0.5;
        d.m_CaseLoads[0].areaLoads = {load};
        kyPtLoad point(section ? 2 : 99);
        point.direction = UY;
        point.distance = 0.5;
        point.value = -100.0;
        d.m_CaseLoads[0].ptLoads = {point};

        d.RunStaticAnalysis(false);

        EXPECT_FALSE(m_Host.messages.empty());
        EXPECT_FALSE(d.HasStaticSolution());
        EXPECT_EQ(d.m_CaseLoads[0].areaLoads.size(), 1u);
        expectLoadsReferToExistingRecords(d);
    }
}

TEST_F(Runs, UnwritableLogStopsTheRunBeforeAnything)
{
    cantilever(kInch, 120.0, 1000.0, false);
    m_Doc->m_strPath = (m_Folder.path() / "no such folder" / "model").string();
    const std::size_t undo = m_Doc->UndoCount();

    m_Doc->RunStaticAnalysis(true);

    const std::string path = m_Doc->m_strPath + ".log";
    EXPECT_EQ(messages(), std::vector<std::string>{"Error opening file " + path +
                                                   "\nMake sure you have rights to access the folder or file."});
    EXPECT_FALSE(m_Doc->HasStaticSolution());
    EXPECT_EQ(m_Doc->UndoCount(), undo);
    EXPECT_TRUE(m_Frame.hints.empty());
    EXPECT_FALSE(m_Doc->m_Log.fail());
}

TEST_F(Runs, FrequencyOfATipWeightedCantileverAndTheSupportsComeBack)
{
    const double L = 144.0, W = 5000.0;
    weightedColumn(L, W);
    m_Doc->SetModifiedFlag(false);

    m_Doc->RunFrequencyAnalysis({.bMayShowOptions = true});

    ASSERT_TRUE(m_Doc->EigenSolution()) << (messages().empty() ? "" : messages().front());
    const double omega2 = 3.0 * kInch.E * kInch.I * g / (W * L * L * L);
    EXPECT_NEAR(m_Doc->m_EigenResults[0].eigenvalue, omega2, 1e-4 * omega2);
    EXPECT_EQ(m_Doc->m_Supports[0].dofFlags, "111111");
    EXPECT_EQ(m_Doc->m_Supports[1].dofFlags, "002220");
    EXPECT_TRUE(m_Doc->IsModified());
    EXPECT_EQ(m_Frame.hints, std::vector<int>{-1});
    EXPECT_TRUE(std::filesystem::exists(logPath()));
}

TEST_F(Runs, ResponseSpectrumRunNeedsModesFirst)
{
    weightedColumn(144.0, 5000.0);
    m_Doc->RunResponseSpectrumAnalysis(true);
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "You must perform Frequency Analysis before running Response Spectrum Analysis"});
    EXPECT_FALSE(m_Doc->ResponseSpectrumSolution());
}

// One mass on a column: the base shear of the single mode is the spectral acceleration times the weight.
TEST_F(Runs, ResponseSpectrumBaseShearIsSpectralAccelerationTimesWeight)
{
    const double L = 144.0, W = 5000.0;
    struct Case {
        const char* name;
        double modelSa, librarySa;
        bool inLibrary;
    };
    const Case cases[] = {
        {"spectrum from the library", 0.5, 0.5, true},
        // Answered No (the batch answer): the library stays as it is and the model's own spectrum is used.
        {"spectrum not in the library", 0.3, 0.5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        m_Host.messages.clear();
        kySpectrum lib{"Flat", 0, {{0.0, c.librarySa}, {10.0, c.librarySa}}};
        kySpectrum own{c.inLibrary ? "Flat" : "Own", 0, {{0.0, c.modelSa}, {10.0, c.modelSa}}};
        CResponseSpectrumManager& library = CResponseSpectrumManager::Instance();
        library.SetSpectra({lib});
        const std::filesystem::path file = m_Folder.path() / "spectra.dat";
        ASSERT_EQ(library.SaveFile(file.string()), 1);
        const std::string before = kyTestFolder::read(file);

        weightedColumn(L, W);
        m_Doc->m_Spectra = {own, own, own};
        m_Doc->m_dDirectionFactor = {1.0, 0.0, 0.0};
        m_Doc->m_nModalCombination = 1; // SRSS
        m_Doc->RunFrequencyAnalysis({.bCheckPoint = true, .bMayShowOptions = true});
        ASSERT_TRUE(m_Doc->EigenSolution());

        m_Doc->RunResponseSpectrumAnalysis(false);

        EXPECT_EQ(shown("Some spectra in the current file are not part of your spectra library. It is recommended "
                        "that you add these spectra to your spectra library before running the spectrum "
                        "analysis.\nDo you want to add these spectra to your spectra library?"),
                  !c.inLibrary);
        EXPECT_EQ(kyTestFolder::read(file), before);
        ASSERT_TRUE(m_Doc->ResponseSpectrumSolution());
        EXPECT_NEAR(std::fabs(m_Doc->m_SpectrumBaseShear.values[UX]), c.modelSa * W, 1e-4 * c.modelSa * W);
        EXPECT_NEAR(std::fabs(m_Doc->m_SpectrumBaseShear.values[RZ]), c.modelSa * W * L, 1e-4 * c.modelSa * W * L);
        const int inertia = FindCombIndex(m_Doc->m_LoadCombs, CModalCombination::InertiaCombLabel(UX, 1));
        ASSERT_GE(inertia, 0);
        EXPECT_FALSE(m_Doc->m_CombResults.at(static_cast<std::size_t>(inertia)).displacements.empty());
        EXPECT_EQ(m_Doc->m_Supports[0].dofFlags, "111111");
        EXPECT_EQ(m_Doc->m_Spectra[UX].points[0].acceleration, c.modelSa);
    }
}

} // namespace

// The Static Analysis command refuses a model that needs the spectrum analysis and keeps its results;
// the Frequency Analysis command runs the modes without the spectrum step.
TEST_F(Runs, AnalysisCommandsRefuseOrRunAsAsked)
{
    cantilever(kInch, 120.0, 1000.0, true);
    m_Doc->RunStaticAnalysis(false);
    ASSERT_TRUE(m_Doc->HasStaticSolution());
    const double tip = m_Doc->m_CombResults[0].displacements.at(1).values[UY];
    m_Doc->m_LoadCombs[0].responseSpectrumFactor = 1.0;
    m_Host.messages.clear();

    m_Doc->OnStaticAnalysis();

    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind("The model contains load combinations that have non-zero Response Spectrum", 0), 0u);
    ASSERT_TRUE(m_Doc->HasStaticSolution());
    EXPECT_EQ(m_Doc->m_CombResults[0].displacements.at(1).values[UY], tip);

    m_Doc->m_LoadCombs[0].responseSpectrumFactor = 0.0;
    m_Host.messages.clear();
    m_Doc->OnStaticAnalysis();
    EXPECT_TRUE(messages().empty()) << messages().front();
    EXPECT_TRUE(m_Doc->HasStaticSolution());

    m_Doc->m_bResponseSpectrumRequested = 1;
    m_Doc->m_Masses = {kyNdLoad(2)};
    m_Doc->m_Masses[0].direction = UY;
    m_Doc->m_Masses[0].value = 1.0;
    m_Doc->OnFrequencyAnalysis();
    EXPECT_EQ(m_Doc->m_bResponseSpectrumRequested, 0);
    EXPECT_TRUE(m_Doc->EigenSolution()) << (messages().empty() ? "" : messages().front());
    EXPECT_FALSE(m_Doc->ResponseSpectrumSolution());
}
