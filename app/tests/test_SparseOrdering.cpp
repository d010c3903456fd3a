// Every bundled example and test model on the sparse solver: ordered on the graph of its nodes and factorised
// in independent parts on the threads, it gives the displacements and reactions of the ordering of the
// equations' graph factorised one supernode after another, to 1e-13, in every combination.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "fem/system/kySparseSolver.h"
#include "testsupport/fem/kyResultAgreement.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

namespace fs = std::filesystem;

// Solves each model once with both method flags off on one thread, then with the default method on
// one and on eight threads, and compares the two later runs with the first. The method is a global
// setting reached through SparseMethod(), so it has to be set before the analysis and put back
// afterwards.
class SparseOrdering : public testing::Test {
protected:
    kyTestFolder m_Folder;
    kyRecordingHost m_Host;
    // Declared after m_Host because members are built in order and destroyed in reverse, so the
    // host outlives the scope that refers to it.
    kyScopedHost m_Scoped{m_Host};

    // Restores the default method even when an exception leaves solved() before its own reset.
    void TearDown() override { SparseMethod() = kySparseMethod{}; }

    // The checks in here are EXPECT_ ones, since ASSERT_ needs a function returning void; after a
    // failed check the document is still returned.
    std::unique_ptr<CMainDoc> solved(const fs::path& file, kySparseMethod method, int threads)
    {
        m_Host.WriteProfileInt("Preferences", "SolverCPUs", threads);
        SparseMethod() = method;
        std::ifstream in(file, std::ios::binary);
        auto d = std::make_unique<CMainDoc>();
        EXPECT_NO_THROW(d->ReadModelFile(in));
        d->m_strPath = (m_Folder.path() / "model").string();
        d->ClearResult();
        d->m_nSolver = 2;
        d->RunStaticAnalysis(false);
        EXPECT_TRUE(d->HasStaticSolution());
        SparseMethod() = kySparseMethod{};
        return d;
    }
};

TEST_F(SparseOrdering, BundledModelsGiveTheResultsOfTheEquationsOrdering)
{
    std::vector<fs::path> files;
    for (const char* folder : {"examples", "tests/models"})
        for (const auto& entry : fs::directory_iterator(fs::path(OSTREL_SOURCE_DIR) / folder))
            if (entry.path().extension() == ".kxm")
                files.push_back(entry.path());
    // Without a minimum count, an empty list would let the loop below pass with nothing compared.
    ASSERT_GE(files.size(), 9u);
    for (const fs::path& file : files) {
        SCOPED_TRACE(file.filename().string());
        const auto before = solved(file, {false, false}, 1);
        for (const int threads : {1, 8}) {
            SCOPED_TRACE(threads);
            const auto now = solved(file, {}, threads);
            // Must stop the test on a mismatch, because the loop indexes both lists with the same
            // c.
            ASSERT_EQ(now->m_CombResults.size(), before->m_CombResults.size());
            for (std::size_t c = 0; c < now->m_CombResults.size(); ++c) {
                SCOPED_TRACE(c);
                // Starts from zero for each combination and is shared by both comparisons, so one
                // check covers displacements and reactions.
                int apart = 0;
                kyResultAgreement::compare6("displacement", now->m_CombResults[c].displacements,
                                            before->m_CombResults[c].displacements, 1e-13, apart);
                kyResultAgreement::compare6("reaction", now->m_CombResults[c].reactions,
                                            before->m_CombResults[c].reactions, 1e-13, apart);
                EXPECT_EQ(apart, 0);
            }
        }
    }
}

} // namespace
