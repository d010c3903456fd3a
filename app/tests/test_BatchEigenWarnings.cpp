// A batch run has no solver window: the frequency run's warnings must still reach stderr and the run's log,
// naming the modes that did not converge.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/shell/CMainAppCore.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

struct BatchEigenWarnings : testing::Test {
    kyRecordingHost host;
    kyScopedHost scope{host};
    kyTestFolder folder;
    CMainAppCore app;

    // stderr of the frequency batch run of the lumped cantilever with these settings, and its log.
    std::string run(int modes, int vectors, int iterations, std::string& log)
    {
        batch_models::Doc d = batch_models::modalCantilever();
        d->m_nModes = modes;
        d->m_nIterationVectors = vectors;
        d->m_nMaxSubspaceIterations = iterations;
        const std::filesystem::path p = folder.path() / "modes.kxm";
        EXPECT_TRUE(batch_models::writeModel(*d, p));
        testing::internal::CaptureStderr();
        EXPECT_TRUE(app.RunCommandLineBatch("/[batch] /[freq] /[file] " + p.string()));
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(app.m_nExitCode, 0) << err;
        log = kyTestFolder::read(folder.path() / "modes.log");
        return err;
    }
};

TEST_F(BatchEigenWarnings, StoppedIterationNamesTheOpenModes)
{
    std::string log;
    const std::string err = run(3, 8, 1, log);
    for (const std::string& text : {std::string("NO CONVERGENCE IN MAXIMUM NUMBER OF ITERATION PERMITTED"),
                                    std::string("MODES WITH AN ERROR MEASURE ABOVE THE TOLERANCE 0.001: ")}) {
        EXPECT_NE(err.find("Ostrel: WARNING: " + text), std::string::npos) << err;
        EXPECT_NE(log.find(text), std::string::npos) << log;
    }
}

TEST_F(BatchEigenWarnings, ConvergedRunWarnsOfNothing)
{
    std::string log;
    const std::string err = run(3, 8, 18, log);
    EXPECT_EQ(err.find("WARNING"), std::string::npos) << err;
    EXPECT_EQ(log.find("ERROR MEASURE ABOVE"), std::string::npos) << log;
}

// The options dialog proposes max(8, min(2n, n + 8)) vectors for n modes and refuses fewer than n.
TEST_F(BatchEigenWarnings, FewerVectorsThanModesTakeTheProposedCount)
{
    std::string log;
    const std::string err = run(12, 2, 18, log);
    const std::string row = "Number of iteration vectors 2 is less than the number of modes 12; 20 are used";
    EXPECT_NE(err.find("Ostrel: WARNING: " + row), std::string::npos) << err;
    EXPECT_NE(log.find(row), std::string::npos) << log;
}

} // namespace
