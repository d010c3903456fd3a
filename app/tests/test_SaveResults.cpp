// Results saved with a model come back when it is opened again, and only into the model they belong to.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/shell/CMainDoc.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace fs = std::filesystem;

namespace {

fs::path Example(const char* name)
{
    return fs::path(OSTREL_SOURCE_DIR) / "examples" / name;
}

void ExpectSameSixValues(const std::vector<kyResult6Val>& a, const std::vector<kyResult6Val>& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].number, b[i].number);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(a[i].values[k], b[i].values[k]) << "record " << a[i].number << " value " << k;
    }
}

} // namespace

TEST(SaveResults, SavedModelOpensWithEveryResultOfItsRuns)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    kyTestFolder folder;
    const std::string path = (folder.path() / "portal.kxm").string();
    fs::copy_file(Example("portal-frame.kxm"), path);

    CMainDoc solved;
    ASSERT_TRUE(solved.OnOpenDocument(path));
    solved.m_bSaveResults = 1;
    solved.RunFrequencyAnalysis({});
    solved.RunStaticAnalysis(false);
    ASSERT_TRUE(solved.HasStaticSolution());
    ASSERT_TRUE(solved.EigenSolution());
    ASSERT_TRUE(solved.OnSaveDocument(path));
    for (const char* ext : {".rst", ".dyn"})
        EXPECT_TRUE(fs::exists(folder.path() / (std::string("portal") + ext))) << ext;

    CMainDoc reopened;
    ASSERT_TRUE(reopened.OnOpenDocument(path));
    ASSERT_EQ(reopened.m_CombResults.size(), solved.m_CombResults.size());
    for (std::size_t c = 0; c < solved.m_CombResults.size(); ++c) {
        SCOPED_TRACE(c);
        const kyCombResult& a = solved.m_CombResults[c];
        const kyCombResult& b = reopened.m_CombResults[c];
        ExpectSameSixValues(a.displacements, b.displacements);
        ExpectSameSixValues(a.reactions, b.reactions);
        ASSERT_EQ(a.memberDiagrams.size(), b.memberDiagrams.size());
        for (std::size_t m = 0; m < a.memberDiagrams.size(); ++m) {
            ASSERT_EQ(a.memberDiagrams[m].stations.size(), b.memberDiagrams[m].stations.size());
            for (std::size_t s = 0; s < a.memberDiagrams[m].stations.size(); ++s)
                EXPECT_EQ(a.memberDiagrams[m].stations[s].Mz, b.memberDiagrams[m].stations[s].Mz);
        }
    }
    ASSERT_EQ(reopened.m_EigenResults.size(), solved.m_EigenResults.size());
    for (std::size_t m = 0; m < solved.m_EigenResults.size(); ++m) {
        EXPECT_EQ(reopened.m_EigenResults[m].eigenvalue, solved.m_EigenResults[m].eigenvalue);
        ExpectSameSixValues(solved.m_EigenResults[m].shape, reopened.m_EigenResults[m].shape);
    }

    // The same side files beside a model with one node more belong to another model: refused and said.
    reopened.m_Nodes.push_back(kyNd(99));
    {
        std::ofstream os(path, std::ios::binary);
        ASSERT_EQ(reopened.WriteModelFile(os), 1);
    }
    CMainDoc other;
    host.messages.clear();
    ASSERT_TRUE(other.OnOpenDocument(path));
    EXPECT_FALSE(other.HasStaticSolution());
    EXPECT_FALSE(other.EigenSolution());
    ASSERT_FALSE(host.messages.empty());
    EXPECT_NE(host.messages[0].text.find("portal.rst were not read"), std::string::npos) << host.messages[0].text;
}

// A reader made stricter must not refuse what the program wrote: every bundled model that solves, saved with its
// results, opens with them, every member diagram as it was.
TEST(SaveResults, EveryBundledModelSolvedAndSavedOpensWithItsResults)
{
    kyRecordingHost host;
    kyScopedHost scoped(host);
    kyTestFolder folder;
    int solvedModels = 0;
    for (const char* sub : {"examples", "tests/models", "tests/verification"})
        for (const fs::directory_entry& e : fs::directory_iterator(fs::path(OSTREL_SOURCE_DIR) / sub)) {
            if (e.path().extension() != ".kxm")
                continue;
            SCOPED_TRACE(e.path().string());
            const fs::path path = folder.path() / e.path().filename();
            fs::copy_file(e.path(), path, fs::copy_options::overwrite_existing);
            CMainDoc solved;
            ASSERT_TRUE(solved.OnOpenDocument(path.string()));
            solved.m_bSaveResults = 1;
            solved.RunStaticAnalysis(false);
            if (!solved.HasStaticSolution())
                continue; // a spectrum-only model, or one the check refuses: nothing to save
            ++solvedModels;
            ASSERT_TRUE(solved.OnSaveDocument(path.string()));
            host.messages.clear();
            CMainDoc reopened;
            ASSERT_TRUE(reopened.OnOpenDocument(path.string()));
            EXPECT_TRUE(reopened.HasStaticSolution());
            for (const auto& m : host.messages)
                EXPECT_EQ(m.text.find("were not read"), std::string::npos) << m.text;
            ASSERT_EQ(reopened.m_CombResults.size(), solved.m_CombResults.size());
            for (std::size_t c = 0; c < solved.m_CombResults.size(); ++c) {
                const auto& a = solved.m_CombResults[c].memberDiagrams;
                const auto& b = reopened.m_CombResults[c].memberDiagrams;
                ASSERT_EQ(a.size(), b.size());
                for (std::size_t m = 0; m < a.size(); ++m) {
                    ASSERT_EQ(a[m].stations.size(), b[m].stations.size());
                    for (std::size_t s = 0; s < a[m].stations.size(); ++s)
                        EXPECT_EQ(a[m].stations[s].position, b[m].stations[s].position);
                }
            }
        }
    EXPECT_GT(solvedModels, 20);
}
