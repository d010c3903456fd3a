// The Analysis menu's commands around their dialogs: what each dialog outcome stores, runs or refuses, the
// spectra the spectrum command adds to the user's library, and what an aborted run leaves in the model.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "fem/solvers/CResponseSpectrumManager.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

enum { UX, UY, UZ, RX, RY, RZ };

// A frame whose dialogs answer from scripts: each edits the values handed over and returns its outcome.
struct ScriptedFrame : kyFakeFrame {
    std::function<int(kyRunOptions&)> runOptions;
    std::function<int(kyFrequencyOptions&, bool)> frequency;
    std::function<int(kySpectrumOptions&, const std::vector<kySpectrum>&)> spectrum;
    int library = kyIDCANCEL;
    int dialogsShown = 0;

    int ShowAnalysisOptions(kyRunOptions& o) override { return ++dialogsShown, runOptions(o); }
    int ShowFrequencyOptions(kyFrequencyOptions& o, const std::vector<kyLoadComb>&, bool locked) override
    {
        return ++dialogsShown, frequency(o, locked);
    }
    int ShowSpectrumOptions(kySpectrumOptions& o, const std::vector<kySpectrum>& lib) override
    {
        return ++dialogsShown, spectrum(o, lib);
    }
    int ShowSpectraLibrary(const kyUnit&) override { return ++dialogsShown, library; }
};

class AnalysisCommands : public testing::Test {
protected:
    kyTestFolder m_Folder;
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
    ScriptedFrame m_Frame;
    std::unique_ptr<CMainDoc> m_Doc;
    CResponseSpectrumManager m_Kept = CResponseSpectrumManager::Instance();

    void SetUp() override
    {
        m_Host.userData = m_Folder.path() / "user";
        m_Host.programData = m_Folder.path() / "program";
        std::filesystem::create_directories(m_Host.programData);
        std::filesystem::copy_file(std::filesystem::path(OSTREL_SOURCE_DIR) / "data" / "RcSections.ini",
                                   m_Host.programData / "RcSections.ini",
                                   std::filesystem::copy_options::overwrite_existing);
        m_Doc = std::make_unique<CMainDoc>();
        m_Doc->SetFrame(&m_Frame);
        m_Doc->m_strPath = (m_Folder.path() / "model").string();
        m_Doc->m_Unit = kyUnit();
    }
    void TearDown() override { CResponseSpectrumManager::Instance() = m_Kept; }

    // Column along Y, base fixed, a weight W on top free in X: one sway mode; the load makes the mass.
    void column(double L = 144.0, double W = 5000.0)
    {
        CMainDoc& d = *m_Doc;
        kyMat mat(1);
        mat.E = 2.9e7;
        mat.Poisson = 0.3;
        mat.Density = 0.0;
        kySect s(1);
        s.A = 10.0;
        s.Ay = s.Az = 8.0;
        s.Iz = s.Iy = 100.0;
        s.J = 200.0;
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
        d.m_Nodes = {node(1, 0, 0), node(2, 0, L)};
        d.m_Members = {member(1, 1, 2)};
        d.m_Supports = {support(1, "111111"), support(2, "002220")};
        d.m_CaseLoads[0].ndLoads = {nodal(2, UY, -W)};
        d.m_nGravityAxis = UY;
        d.m_nFrequencyComb = 0;
        d.m_bLoadsToMasses = 1;
        d.m_nModes = 1;
        d.m_nIterationVectors = 8;
        d.m_nMaxSubspaceIterations = 18;
    }

    std::vector<std::string> messages() const
    {
        std::vector<std::string> v;
        for (const auto& m : m_Host.messages)
            v.push_back(m.text);
        return v;
    }
    void librarySpectra(const std::vector<kySpectrum>& spectra, const std::filesystem::path& file)
    {
        CResponseSpectrumManager::Instance().SetSpectra(spectra);
        ASSERT_EQ(CResponseSpectrumManager::Instance().SaveFile(file.string()), 1);
    }
};

const kySpectrum kFlat{"Flat", 0, {{0.0, 0.5}, {10.0, 0.5}}};

} // namespace

TEST_F(AnalysisCommands, FrequencyDialogCancelStoresNothingOkStoresOnlyRunRuns)
{
    struct Case {
        const char* name;
        int answer;
        bool stored, analysed;
    };
    const Case cases[] = {
        {"Cancel", kyIDCANCEL, false, false},
        {"OK", kyIDOK, true, false},
        {"Run", 4, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        column();
        m_Doc->m_bLocked = 1;
        bool lockedSeen = false;
        m_Frame.frequency = [&](kyFrequencyOptions& o, bool locked) {
            lockedSeen = locked;
            o.m_nModes = 1;
            o.m_nVectors = 9;
            return c.answer;
        };
        m_Host.rows.push_back({"last run", ""});

        m_Doc->OnFrequencyAnalysis();

        EXPECT_TRUE(lockedSeen);
        EXPECT_EQ(m_Doc->m_nIterationVectors, c.stored ? 9 : 8);
        EXPECT_EQ(m_Doc->EigenSolution(), c.analysed) << (messages().empty() ? "" : messages().front());
        // Only a run starts with an empty solver window and writes the log.
        EXPECT_EQ(m_Host.rows.empty() || m_Host.rows[0].message != "last run", c.analysed);
        EXPECT_EQ(std::filesystem::exists(m_Doc->m_strPath + ".log"), c.analysed);
        EXPECT_EQ(m_Doc->IsModified(), c.answer != kyIDCANCEL);
    }
}

TEST_F(AnalysisCommands, AnalysisOptionsStoreDeriveTheFreedomsAndRunUnlessSpectraAreNeeded)
{
    column();
    m_Frame.runOptions = [](kyRunOptions& o) {
        o.m_nModelType = 3; // 2-D truss
        o.m_nSolver = 1;
        return kyIDOK;
    };
    m_Doc->OnAnalysisOptions();
    EXPECT_EQ(m_Doc->m_nModelType, 3);
    EXPECT_EQ(m_Doc->m_nSolver, 1);
    EXPECT_EQ(m_Doc->m_bSuppressedDof[UZ], 1);
    EXPECT_EQ(m_Frame.hints, std::vector<int>{66584576});
    EXPECT_FALSE(m_Doc->HasStaticSolution());

    m_Frame.runOptions = [](kyRunOptions& o) {
        o.m_nModelType = 0;
        return 4;
    };
    m_Doc->m_LoadCombs[0].responseSpectrumFactor = 1.0;
    m_Doc->OnAnalysisOptions();
    ASSERT_EQ(messages().size(), 1u);
    EXPECT_EQ(messages()[0].rfind("The model contains load combinations that have non-zero Response Spectrum", 0), 0u);
    EXPECT_EQ(m_Doc->m_nModelType, 0);
    EXPECT_FALSE(m_Doc->HasStaticSolution());

    m_Doc->m_LoadCombs[0].responseSpectrumFactor = 0.0;
    m_Host.messages.clear();
    m_Doc->OnAnalysisOptions();
    EXPECT_TRUE(messages().empty()) << messages().front();
    EXPECT_TRUE(m_Doc->HasStaticSolution());

    // Cancel changes nothing, not even the modified flag.
    m_Doc->SetModifiedFlag(false);
    m_Frame.runOptions = [](kyRunOptions& o) {
        o.m_nModelType = 6;
        return kyIDCANCEL;
    };
    m_Doc->OnAnalysisOptions();
    EXPECT_EQ(m_Doc->m_nModelType, 0);
    EXPECT_FALSE(m_Doc->IsModified());
}

TEST_F(AnalysisCommands, SpectrumCommandNeedsModesAndRefusesAnIndexPastTheLibrary)
{
    column();
    m_Frame.spectrum = [](kySpectrumOptions&, const std::vector<kySpectrum>&) { return 4; };
    m_Doc->OnResponseSpectrumAnalysis();
    EXPECT_EQ(messages(), std::vector<std::string>{
                              "You must perform Frequency Analysis before running Response Spectrum Analysis"});
    EXPECT_EQ(m_Frame.dialogsShown, 0);

    librarySpectra({kFlat}, m_Host.programData / "spectra.dat");
    m_Doc->m_Spectra = {kFlat, kFlat, kFlat};
    m_Frame.frequency = [](kyFrequencyOptions&, bool) { return 4; };
    m_Doc->OnFrequencyAnalysis();
    ASSERT_TRUE(m_Doc->EigenSolution());
    m_Host.messages.clear();

    m_Frame.spectrum = [](kySpectrumOptions& o, const std::vector<kySpectrum>& lib) {
        EXPECT_EQ(lib.size(), 1u);
        o.m_nSpectrumY = 5;
        return 4;
    };
    m_Doc->OnResponseSpectrumAnalysis();
    EXPECT_EQ(messages(), std::vector<std::string>{"Invalid spectrum was specified"});
    EXPECT_EQ(m_Doc->m_nSpectrumIndex[1], 5); // the dialog's values are stored
    EXPECT_FALSE(m_Doc->ResponseSpectrumSolution());
}

// One mass on a column: the base shear of its one mode is the library's spectral acceleration times the
// weight. OK stores the options and clears the spectrum results without analysing.
TEST_F(AnalysisCommands, SpectrumRunUsesTheChosenLibrarySpectrumAndOkOnlyStores)
{
    const double L = 144.0, W = 5000.0;
    column(L, W);
    const kySpectrum other{"Other", 0, {{0.0, 0.2}, {10.0, 0.2}}};
    librarySpectra({kFlat, other}, m_Host.programData / "spectra.dat");
    m_Doc->m_Spectra = {kFlat, kFlat, kFlat};
    m_Frame.frequency = [](kyFrequencyOptions&, bool) { return 4; };
    m_Doc->OnFrequencyAnalysis();
    ASSERT_TRUE(m_Doc->EigenSolution());

    m_Frame.spectrum = [](kySpectrumOptions& o, const std::vector<kySpectrum>&) {
        o.m_nSpectrumX = 1;
        o.m_dFactorX = 1.0;
        o.m_dFactorY = o.m_dFactorZ = 0.0;
        o.m_nMethod = 1;
        return 4;
    };
    const int shown = m_Frame.dialogsShown;
    m_Doc->OnResponseSpectrumAnalysis();
    EXPECT_TRUE(messages().empty()) << messages().front();
    // The spectrum run shows no frequency dialog of its own.
    EXPECT_EQ(m_Frame.dialogsShown, shown + 1);
    ASSERT_TRUE(m_Doc->ResponseSpectrumSolution());
    EXPECT_NEAR(std::fabs(m_Doc->m_SpectrumBaseShear.values[UX]), 0.2 * W, 1e-4 * 0.2 * W);
    EXPECT_EQ(m_Doc->m_Spectra[UX].label, "Other");
    EXPECT_EQ(m_Doc->m_Supports[0].dofFlags, "111111");

    m_Frame.spectrum = [](kySpectrumOptions& o, const std::vector<kySpectrum>&) {
        o.m_dDamping = 0.02;
        return kyIDOK;
    };
    m_Doc->OnResponseSpectrumAnalysis();
    EXPECT_EQ(m_Doc->m_dDamping, 0.02);
    EXPECT_FALSE(m_Doc->ResponseSpectrumSolution());
    EXPECT_EQ(m_Frame.hints.back(), 0);
}

// Spectra of the model that the library lacks go, on Yes, under names of their own into the user's copy of
// the library; the copy beside the program stays as shipped.
TEST_F(AnalysisCommands, MissingSpectraAreAddedToTheUsersLibraryUnderUniqueNames)
{
    column();
    const std::filesystem::path shipped = m_Host.programData / "spectra.dat";
    librarySpectra({kFlat}, shipped);
    const std::string before = kyTestFolder::read(shipped);
    m_Frame.frequency = [](kyFrequencyOptions&, bool) { return 4; };
    m_Doc->OnFrequencyAnalysis();
    ASSERT_TRUE(m_Doc->EigenSolution());
    kySpectrum own = kFlat; // same name, other points
    own.points[1].acceleration = 0.7;
    m_Doc->m_Spectra = {own, kFlat, own};
    m_Host.answers = {kyIDYES};
    std::vector<std::string> seen;
    m_Frame.spectrum = [&](kySpectrumOptions& o, const std::vector<kySpectrum>& lib) {
        for (const kySpectrum& s : lib)
            seen.push_back(s.label);
        EXPECT_EQ(o.m_nSpectrumX, 1);
        EXPECT_EQ(o.m_nSpectrumY, 0);
        EXPECT_EQ(o.m_nSpectrumZ, 2);
        return kyIDCANCEL;
    };

    m_Doc->OnResponseSpectrumAnalysis();

    ASSERT_FALSE(m_Host.messages.empty());
    EXPECT_EQ(m_Host.messages[0].buttons, kyMB_YESNO);
    EXPECT_EQ(seen, (std::vector<std::string>{"Flat", "Flat_1", "Flat_2"}));
    EXPECT_EQ(kyTestFolder::read(shipped), before);
    CResponseSpectrumManager& lib = CResponseSpectrumManager::Instance();
    ASSERT_EQ(lib.LoadFile((m_Host.userData / "spectra.dat").string()), 1);
    EXPECT_EQ(lib.GetSpectra().size(), 3u);
}

// Escape answered Yes stops a truss run: the user sees the abort, and the model keeps its own units,
// releases and loads, with no results.
TEST_F(AnalysisCommands, AbortedRunLeavesTheModelAsTheUserHadIt)
{
    CMainDoc& d = *m_Doc;
    d.m_Unit.SetConsistentMetric();
    column();
    // Two bars from supports at (0, 0) and (6, 0) meeting at (3, 4), loaded at the apex.
    d.m_Materials[0].E = 2.0e8;
    d.m_nModelType = 3;
    d.m_Nodes = {node(1, 0, 0), node(2, 3.0, 4.0), node(3, 6.0, 0)};
    d.m_Members = {member(1, 1, 2), member(2, 2, 3)};
    d.m_Supports = {support(1, "111111"), support(3, "111111")};
    d.m_CaseLoads[0].ndLoads = {nodal(2, UY, -10.0)};
    d.m_Releases = {release(1, "000000", "000001")};
    m_Host.escapePresses = 1;
    m_Host.answers = {kyIDYES};

    d.RunStaticAnalysis(false);

    EXPECT_NE(std::find(messages().begin(), messages().end(), "SOLUTION ABORTED!"), messages().end());
    ASSERT_FALSE(m_Host.rows.empty());
    EXPECT_EQ(m_Host.rows.back().message, "SOLUTION ABORTED!");
    EXPECT_FALSE(d.HasStaticSolution());
    EXPECT_FALSE(d.m_bInternalUnits);
    EXPECT_EQ(d.m_Nodes[1].y, 4.0);
    EXPECT_EQ(d.m_Materials[0].E, 2.0e8);
    ASSERT_EQ(d.m_Releases.size(), 1u);
    EXPECT_EQ(d.m_Releases[0].end2_Flag, "000001");
    ASSERT_EQ(d.m_CaseLoads[0].ndLoads.size(), 1u);
    EXPECT_EQ(d.m_CaseLoads[0].ndLoads[0].value, -10.0);

    // The next run starts with an empty list.
    m_Host.messages.clear();
    d.RunStaticAnalysis(false);
    EXPECT_TRUE(d.HasStaticSolution()) << (messages().empty() ? "" : messages().front());
    for (const auto& row : m_Host.rows)
        EXPECT_NE(row.message, "SOLUTION ABORTED!");
}

// A sparse run opens the progress window before the engine and closes it after, also when the log fails.
TEST_F(AnalysisCommands, SparseRunOpensAndClosesTheProgressWindow)
{
    column();
    m_Doc->m_nSolver = 2;
    m_Doc->RunStaticAnalysis(false);
    ASSERT_GE(m_Host.progressWindow.size(), 4u);
    EXPECT_EQ(m_Host.progressWindow.front(), "open");
    EXPECT_EQ(m_Host.progressWindow.back(), "close");
    // The factorisation shows itself between, up to 100.
    EXPECT_EQ(m_Host.progressWindow[1], "start");
    EXPECT_EQ(m_Host.progressWindow[m_Host.progressWindow.size() - 2], "100");

    m_Host.progressWindow.clear();
    m_Doc->m_strPath = (m_Folder.path() / "missing" / "model").string();
    m_Doc->RunStaticAnalysis(false);
    EXPECT_EQ(m_Host.progressWindow, (std::vector<std::string>{"open", "close"}));

    m_Host.progressWindow.clear();
    m_Doc->m_nSolver = 0;
    m_Doc->m_strPath = (m_Folder.path() / "model").string();
    m_Doc->RunStaticAnalysis(false);
    EXPECT_TRUE(m_Host.progressWindow.empty());
}

TEST_F(AnalysisCommands, LibraryDialogOkRecordsAnEdit)
{
    m_Doc->SetModifiedFlag(false);
    m_Doc->OnSpectraLibrary();
    EXPECT_FALSE(m_Doc->IsModified());
    m_Frame.library = kyIDOK;
    m_Doc->OnSpectraLibrary();
    EXPECT_TRUE(m_Doc->IsModified());
    EXPECT_EQ(m_Frame.hints, std::vector<int>{66584576});
}
