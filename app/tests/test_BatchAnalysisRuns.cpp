// File > Batch Run's analyses over every open model, what a frequency run changes in the model only while it
// runs, and the refusals of the runs that end before the engine starts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "fem/solvers/CResponseSpectrumManager.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/kyModelFixtures.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

namespace bm = batch_models;
using bm::UX;
using bm::UY;

const char* const kSpectrumRefusal =
    "The model contains load combinations that have non-zero Response Spectrum Load Factor and require Response "
    "Spectrum Analysis. You must run Response Spectrum Analysis which will run Static Analysis automatically as "
    "well.";

// A frame that counts the frequency dialogs it was asked to show; it never shows one.
struct CountingFrame : kyFakeFrame {
    int frequencyDialogs = 0;
    void UpdateAllViews(int) override {}
    int ShowFrequencyOptions(kyFrequencyOptions&, const std::vector<kyLoadComb>&, bool) override
    {
        ++frequencyDialogs;
        return kyIDCANCEL;
    }
};

// The model as the engine sees it at each Escape poll of a run.
struct WatchingHost : kyRecordingHost {
    const CMainDoc* doc = nullptr;
    std::vector<std::vector<kySupt>> supports;
    std::vector<std::vector<kyRels>> releases;
    bool PollEscape() override
    {
        if (doc && supports.size() < 3) {
            supports.push_back(doc->m_Supports);
            releases.push_back(doc->m_Releases);
        }
        return kyRecordingHost::PollEscape();
    }
};

class BatchAnalysisRuns : public testing::Test {
protected:
    kyTestFolder m_Folder;
    WatchingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
    CResponseSpectrumManager m_Kept = CResponseSpectrumManager::Instance();

    void SetUp() override
    {
        m_Host.userData = m_Folder.path() / "user";
        m_Host.programData = m_Folder.path() / "program";
        std::filesystem::create_directories(m_Host.programData);
        std::filesystem::copy_file(std::filesystem::path(OSTREL_SOURCE_DIR) / "data" / "RcSections.ini",
                                   m_Host.programData / "RcSections.ini");
    }
    void TearDown() override { CResponseSpectrumManager::Instance() = m_Kept; }

    bm::Doc place(bm::Doc d, const char* name)
    {
        d->m_strPath = (m_Folder.path() / name).string();
        return d;
    }
    std::vector<std::string> messages() const
    {
        std::vector<std::string> v;
        for (const auto& m : m_Host.messages)
            v.push_back(m.text);
        return v;
    }
};

// Two bars from supports at (0, 0) and (2a, 0) meet at (a, h), which carries a weight: a 2-D truss whose
// member has releases of the user's own.
bm::Doc truss()
{
    bm::Doc d = bm::bare("Two-bar truss with a weight at the apex");
    d->m_nModelType = 3;
    d->m_Nodes = {node(1, 0, 0), node(2, 60.0, 80.0), node(3, 120.0, 0)};
    d->m_Members = {member(1, 1, 2), member(2, 2, 3)};
    d->m_Supports = {support(1, "111111"), support(3, "110111")};
    d->m_Releases = {release(1, "000000", "000001")};
    d->m_CaseLoads[0].ndLoads = {nodal(2, UY, -1000.0)};
    d->m_bLoadsToMasses = 1;
    d->m_nModes = 1;
    d->m_nIterationVectors = 2;
    d->m_nMaxSubspaceIterations = 18;
    return d;
}

} // namespace

TEST_F(BatchAnalysisRuns, StaticBatchSolvesEveryModelAndSkipsOneThatNeedsTheSpectrumRun)
{
    bm::Doc beam = place(bm::cantilever(), "beam");
    bm::Doc spectral = place(bm::simpleBeam(), "spectral");
    spectral->m_LoadCombs[0].responseSpectrumFactor = 1.0;
    bm::Doc other = place(bm::simpleBeam(), "other");
    const std::size_t undo = beam->UndoCount();

    RunBatchAnalysis({beam.get(), spectral.get(), other.get()}, false);

    EXPECT_EQ(messages(), std::vector<std::string>{kSpectrumRefusal});
    ASSERT_TRUE(beam->HasStaticSolution());
    EXPECT_NEAR(beam->m_CombResults[0].displacements.at(1).values[UY], bm::cantileverTipDeflection(),
                1e-4 * std::fabs(bm::cantileverTipDeflection()));
    EXPECT_FALSE(spectral->HasStaticSolution());
    EXPECT_FALSE(std::filesystem::exists(spectral->m_strPath + ".log"));
    EXPECT_TRUE(other->HasStaticSolution());
    // Each run takes its checkpoint and leaves no solver window behind; the refused one had none.
    EXPECT_EQ(beam->UndoCount(), undo + 1);
    EXPECT_EQ(m_Host.solverWindowHides, 2);
}

TEST_F(BatchAnalysisRuns, FrequencyBatchRunsWithoutTheOptionsDialog)
{
    CountingFrame frame;
    bm::Doc first = place(bm::modalCantilever(), "first");
    bm::Doc second = place(bm::modalCantilever(), "second");
    first->SetFrame(&frame);
    second->SetFrame(&frame);
    second->m_nModes = 1;

    RunBatchAnalysis({first.get(), second.get()}, true);

    EXPECT_EQ(frame.frequencyDialogs, 0);
    EXPECT_TRUE(messages().empty()) << messages().front();
    ASSERT_TRUE(first->EigenSolution());
    ASSERT_TRUE(second->EigenSolution());
    EXPECT_EQ(first->m_EigenResults.size(), 3u);
    EXPECT_EQ(second->m_EigenResults.size(), 1u);
    const double f1 = bm::modalCantileverFrequency(0);
    EXPECT_NEAR(std::sqrt(first->m_EigenResults[0].eigenvalue) / (2 * 3.14159265358979323846), f1, 0.01 * f1);
    EXPECT_EQ(m_Host.solverWindowHides, 2);
}

// The engine sees restrained freedoms as "2" and every bar pinned; the user gets back what was entered.
TEST_F(BatchAnalysisRuns, TrussFrequencyRunFreesSupportsAndPinsBarsOnlyWhileItRuns)
{
    bm::Doc d = place(truss(), "truss");
    const std::vector<kySupt> supports = d->m_Supports;
    m_Host.doc = d.get();

    d->RunFrequencyAnalysis({});

    ASSERT_TRUE(d->EigenSolution()) << (messages().empty() ? "" : messages().front());
    ASSERT_FALSE(m_Host.supports.empty());
    const std::vector<kySupt>& during = m_Host.supports.front();
    ASSERT_EQ(during.size(), 2u);
    EXPECT_EQ(during[0].dofFlags, "222222");
    EXPECT_EQ(during[1].dofFlags, "220222");
    const std::vector<kyRels>& pinned = m_Host.releases.front();
    ASSERT_EQ(pinned.size(), 2u);
    for (const kyRels& r : pinned) {
        EXPECT_EQ(r.end1_Flag, "000111");
        EXPECT_EQ(r.end2_Flag, "000011");
    }
    ASSERT_EQ(d->m_Supports.size(), supports.size());
    for (std::size_t i = 0; i < supports.size(); ++i)
        EXPECT_EQ(d->m_Supports[i].dofFlags, supports[i].dofFlags);
    ASSERT_EQ(d->m_Releases.size(), 1u);
    EXPECT_EQ(d->m_Releases[0].end1_Flag, "000000");
    EXPECT_EQ(d->m_Releases[0].end2_Flag, "000001");
}

// Runs that cannot start say why and leave the model, its results and its undo stack alone.
TEST_F(BatchAnalysisRuns, RunsThatCannotStartSayWhy)
{
    bm::Doc d = place(bm::modalCantilever(), "no such folder/model");
    const std::string log = d->m_strPath + ".log";
    const std::string note = "\nMake sure you have rights to access the folder or file.";
    const std::size_t undo = d->UndoCount();

    d->RunFrequencyAnalysis({.bCheckPoint = true});
    EXPECT_EQ(messages(), std::vector<std::string>{"Error opening file " + log + note});
    EXPECT_FALSE(d->EigenSolution());
    EXPECT_EQ(d->UndoCount(), undo);

    // With modes but no spectrum library anywhere, the spectrum run stops before asking anything, after the
    // library's own word on the file.
    d = place(bm::modalCantilever(), "modes");
    d->RunFrequencyAnalysis({});
    ASSERT_TRUE(d->EigenSolution());
    m_Host.messages.clear();
    d->RunResponseSpectrumAnalysis(false);
    ASSERT_EQ(messages().size(), 2u);
    EXPECT_EQ(messages()[1].rfind("Error loading file ", 0), 0u) << messages()[1];
    EXPECT_NE(messages()[1].find("spectra.dat"), std::string::npos) << messages()[1];
    EXPECT_EQ(m_Host.messages[1].buttons, kyMB_OK);
    EXPECT_FALSE(d->ResponseSpectrumSolution());
}
