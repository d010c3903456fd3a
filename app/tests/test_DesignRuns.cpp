// The document's design runs: the commands that start them, what the user sees when they cannot run or
// fail, the checkpoint they always take, and the batch command over several models.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsCommandIds.h"
#include "testsupport/app/kyFakeFrame.h"
#include "testsupport/fem/kyDesignModels.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

using HintFrame = kyFakeFrame;

// Each test builds its documents as locals, so they are destroyed before the host and frame they
// report to. m_Host is declared before m_Scoped, which takes it at construction.
class DesignRuns : public testing::Test {
protected:
    kyTestFolder m_Folder;
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
    HintFrame m_Frame;

    // The concrete portal as a document beside its log, analysed.
    std::unique_ptr<CMainDoc> portal(const std::string& name, bool analysed = true)
    {
        // The bar databases are assigned separately after copy_input, and the load combinations
        // are added before the analysis runs. The messages and hints are cleared last, so a test
        // sees only what its own commands cause. With `analysed` false the document has its input
        // but no static results.
        auto d = std::make_unique<CMainDoc>();
        d->SetFrame(&m_Frame);
        d->m_strPath = (m_Folder.path() / name).string();
        const auto model = ConcretePortal();
        d->copy_input(*model);
        d->m_BarDatabases = model->m_BarDatabases;
        d->m_bInteractive = false;
        d->OnAddMoreLoadCombination();
        if (analysed)
            d->RunStaticAnalysis(false);
        m_Host.messages.clear();
        m_Frame.hints.clear();
        return d;
    }
    // Built in the same order as the portal and always analysed, so a steel run can start at once.
    std::unique_ptr<CMainDoc> steel_beam()
    {
        auto d = std::make_unique<CMainDoc>();
        d->SetFrame(&m_Frame);
        d->m_strPath = (m_Folder.path() / "beam").string();
        d->copy_input(*SteelBeam(-50.0, "W12"));
        d->m_bInteractive = false;
        d->OnAddMoreLoadCombination();
        d->RunStaticAnalysis(false);
        m_Host.messages.clear();
        m_Frame.hints.clear();
        return d;
    }
    std::vector<std::string> messages() const
    {
        // Only the texts are kept, in the order they were shown; the buttons are left out of the
        // comparison.
        std::vector<std::string> v;
        for (const auto& m : m_Host.messages)
            v.push_back(m.text);
        return v;
    }
};

TEST_F(DesignRuns, PerformDesignRunsTheEngineAndAlwaysTakesACheckpoint)
{
    auto d = portal("portal");
    // Counted after the fixture's own preparation, so the + 1 below belongs to the design run
    // alone.
    const std::size_t undo = d->UndoCount();
    EXPECT_TRUE(d->OnCmdMsg(kvsCmd::ID_rcrun));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(d->m_BmRcResults.size(), 1u);
    EXPECT_EQ(d->m_ColRcResults.size(), 2u);
    EXPECT_EQ(d->UndoCount(), undo + 1);
    EXPECT_EQ(m_Frame.hints, std::vector<int>{-1});
    // The log has to be closed by the end of the run; the next check reads the file from disk.
    EXPECT_FALSE(d->m_Log.is_open());
    EXPECT_NE(kyTestFolder::read(m_Folder.path() / "portal.log").find("\nSolving...\n"), std::string::npos);
}

TEST_F(DesignRuns, WithoutResultsTheEngineSaysSoAndTheCheckpointIsStillTaken)
{
    struct Case {
        const char* name;
        int command;
        const char* message;
    };
    // Both rows use the unanalysed concrete portal, so the steel command too is stopped by the
    // missing results.
    const Case cases[] = {
        {"concrete", kvsCmd::ID_rcrun, "There are no static analysis results to perform concrete design!"},
        {"steel", kvsCmd::ID_srun, "There are no static analysis results to perform steel design!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = portal(c.name, false);
        const std::size_t undo = d->UndoCount();
        // The input is compared as text before and after, so a refused run that altered the model
        // would show even though a checkpoint is taken.
        const std::string before = InputText(*d);
        d->OnCmdMsg(c.command);
        EXPECT_EQ(messages(), std::vector<std::string>{c.message});
        EXPECT_EQ(InputText(*d), before);
        EXPECT_EQ(d->UndoCount(), undo + 1);
        EXPECT_EQ(m_Frame.hints, std::vector<int>{-1});
        // The host and frame are shared by both rows; without this the steel row would also find
        // the concrete message and a second hint.
        m_Host.messages.clear();
        m_Frame.hints.clear();
    }
}

TEST_F(DesignRuns, ALogThatCannotBeOpenedStopsEverything)
{
    auto d = portal("portal");
    // The folder `missing` is never created, so the log beside the model cannot be opened.
    d->m_strPath = (m_Folder.path() / "missing" / "portal").string();
    const std::size_t undo = d->UndoCount();
    d->RunConcreteDesign();
    ASSERT_EQ(m_Host.messages.size(), 1u);
    EXPECT_EQ(m_Host.messages[0].text,
              "Error opening file " + d->m_strPath + ".log\nMake sure you have rights to access the folder or file.");
    EXPECT_TRUE(d->m_BmRcResults.empty());
    // Unlike a run without results, this one stops before the checkpoint: no undo step and no
    // hint.
    EXPECT_EQ(d->UndoCount(), undo);
    EXPECT_TRUE(m_Frame.hints.empty());
}

TEST_F(DesignRuns, AFailureClearsTheResultsOfItsKindOnly)
{
    auto d = portal("portal");
    d->RunConcreteDesign();
    ASSERT_FALSE(d->m_BmRcResults.empty());
    // A steel result placed by hand stands for the other kind of design, and must survive the
    // failed concrete run.
    d->m_SteelResults.resize(1);
    // Escape in the column solver of the next run.
    m_Host.escapePresses = 1;
    // One answer is queued for the question whether to abort; yes ends the run.
    m_Host.answers = {kyIDYES};
    d->RunConcreteDesign();
    // Only the last message is compared, as others may come before it.
    EXPECT_EQ(messages().back(), "RC solution aborted");
    EXPECT_TRUE(d->m_BmRcResults.empty());
    EXPECT_TRUE(d->m_ColumnSections.empty());
    EXPECT_EQ(d->m_SteelResults.size(), 1u);
    // An aborted run must still hand the model back in user units.
    EXPECT_FALSE(d->m_bInternalUnits);
}

TEST_F(DesignRuns, EscapeInTheSteelRunLeavesUserUnitsAndNoSteelResults)
{
    auto d = steel_beam();
    EXPECT_TRUE(d->OnCmdMsg(kvsCmd::ID_srun));
    // The first run has to succeed, so that the empty results at the end prove the aborted run
    // cleared them.
    ASSERT_EQ(d->m_SteelResults.size(), 1u);
    // Taken after the successful run, so the comparison below covers the aborted run only. Values
    // left in internal units would change the text.
    const std::string before = InputText(*d);
    m_Host.escapePresses = 1;
    m_Host.answers = {kyIDYES};
    d->RunSteelDesign();
    // The question is recorded as a message too, which makes two: the question, then the outcome.
    EXPECT_EQ(messages(), (std::vector<std::string>{"Do you want to abort the solution?", "SOLUTION ABORTED!"}));
    EXPECT_FALSE(d->m_bInternalUnits);
    EXPECT_EQ(InputText(*d), before);
    EXPECT_TRUE(d->m_SteelResults.empty());
}

TEST_F(DesignRuns, TheBatchCommandRunsEveryModelAndHidesEachSolverWindow)
{
    auto a = portal("a");
    auto b = portal("b");
    // The batch gets plain pointers; `a` and `b` keep ownership and must outlive the call.
    RunBatchDesign({a.get(), b.get()}, true);
    EXPECT_EQ(a->m_BmRcResults.size(), 1u);
    EXPECT_EQ(b->m_BmRcResults.size(), 1u);
    // One hide for each of the two models, not one for the whole batch.
    EXPECT_EQ(m_Host.solverWindowHides, 2);
}

} // namespace
