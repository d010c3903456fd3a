// The run log beside the model: a run that writes to it replaces the log of the run before, a run refused
// before it writes anything leaves that log as it was, and makes none where there was none.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "app/shell/CMainDoc.h"
#include "testsupport/fem/kyDesignModels.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

class RunLog : public testing::Test {
protected:
    kyTestFolder m_Folder;
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};

    // The concrete portal beside its log, not analysed.
    std::unique_ptr<CMainDoc> portal()
    {
        auto d = std::make_unique<CMainDoc>();
        d->m_strPath = (m_Folder.path() / "portal").string();
        const auto model = ConcretePortal();
        d->copy_input(*model);
        d->m_BarDatabases = model->m_BarDatabases;
        d->m_bInteractive = false;
        d->OnAddMoreLoadCombination();
        return d;
    }
    std::filesystem::path log() const { return m_Folder.path() / "portal.log"; }
};

const char* const kEarlierLog = "FINISHED CHECKING INPUT;  OK\nthe static run before\n";

struct Refusal {
    const char* name;
    std::function<void(CMainDoc&)> run;
};

const Refusal kRefusals[] = {
    {"concrete design without static results", [](CMainDoc& d) { d.RunConcreteDesign(); }},
    {"steel design without static results", [](CMainDoc& d) { d.RunSteelDesign(); }},
    {"response spectrum without modes", [](CMainDoc& d) { d.RunResponseSpectrumAnalysis(false); }},
};

TEST_F(RunLog, ARefusedRunLeavesTheLogOfTheRunBefore)
{
    for (const Refusal& r : kRefusals) {
        SCOPED_TRACE(r.name);
        auto d = portal();
        m_Folder.write("portal.log", kEarlierLog);
        m_Host.messages.clear();
        r.run(*d);
        ASSERT_EQ(m_Host.messages.size(), 1u); // the refusal
        EXPECT_EQ(kyTestFolder::read(log()), kEarlierLog);
        EXPECT_FALSE(d->m_Log.is_open());
        EXPECT_FALSE(d->m_Log.fail());

        // With no log before, the refused run leaves none.
        std::filesystem::remove(log());
        r.run(*d);
        EXPECT_FALSE(std::filesystem::exists(log()));
    }
}

TEST_F(RunLog, ARunThatWritesReplacesTheLogOfTheRunBefore)
{
    auto d = portal();
    m_Folder.write("portal.log", kEarlierLog);
    d->RunStaticAnalysis(false);
    ASSERT_TRUE(d->HasStaticSolution());
    const std::string analysis = kyTestFolder::read(log());
    EXPECT_EQ(analysis.find("the static run before"), std::string::npos);
    EXPECT_EQ(analysis.rfind("CHECKING MODEL CONSISTENCY", 0), 0u) << analysis;

    d->RunConcreteDesign();
    ASSERT_FALSE(d->m_BmRcResults.empty());
    const std::string design = kyTestFolder::read(log());
    EXPECT_NE(design, analysis);
    EXPECT_NE(design.find("\nSolving...\n"), std::string::npos);
    EXPECT_FALSE(d->m_Log.is_open());
}

} // namespace
