// Command-line batch mode in the process: the words of the command line, the exit codes, and a host that
// never waits for anybody.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/shell/CMainAppCore.h"
#include "app/shell/kyProfileFile.h"
#include "fem/model/CkyStruct.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

TEST(ParseBatchCommandLine, WordsAndPath)
{
    struct Case {
        const char* line;
        kyBatchCommandLine want;
    };
    const Case cases[] = {
        {"", {}},
        {"/[file] a.kxm", {false, true, false, "a.kxm"}}, // not batch mode
        {"/[batch]", {true, false, false, ""}},
        {"/[batch] /[file] a.kxm", {true, true, false, "a.kxm"}},
        {"/[batch] /[freq] /[file] a.kxm", {true, true, true, "a.kxm"}},
        {"/[batch] /[freq]", {true, false, true, ""}},
        // The path runs to the end of the line: a word after it becomes part of it, and is no command.
        {"/[freq] /[file] dir/b c.kxm /[batch]", {false, true, true, "dir/b c.kxm /[batch]"}},
        {"/[batch] /[file] a.kxm /[freq]", {true, true, false, "a.kxm /[freq]"}},
        {"/[batch] /[file] /data/[freq]/model.kxm", {true, true, false, "/data/[freq]/model.kxm"}},
        {"/[file] /data/[batch]/model.kxm", {false, true, false, "/data/[batch]/model.kxm"}},
        {"/[batch] /[file] /data/[file]/m.kxm", {true, true, false, "/data/[file]/m.kxm"}},
        {"/[batch] /[file]   my model.kxm \t ", {true, true, false, "my model.kxm"}},
        {"/[batch] /[file]\ta.kxm\r\n", {true, true, false, "a.kxm"}},
        {"/[batch] /[file] \"a.kxm\"", {true, true, false, "\"a.kxm\""}},
        {"/[batch] /[file]", {true, true, false, ""}},
        {"/[batch]/[file]a.kxm", {true, true, false, "a.kxm"}},
        {"/[BATCH] /[File] a.kxm /[Freq]", {}}, // the words are case-sensitive
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const kyBatchCommandLine got = ParseBatchCommandLine(c.line);
        EXPECT_EQ(got.batch, c.want.batch);
        EXPECT_EQ(got.hasFile, c.want.hasFile);
        EXPECT_EQ(got.frequency, c.want.frequency);
        EXPECT_EQ(got.path, c.want.path);
    }
}

TEST(BatchHost, MessagesGoToStderrAndTheOpenLogAndNeverWait)
{
    kyTestFolder folder;
    std::ofstream log;
    kyBatchHost host(&log);

    testing::internal::CaptureStderr();
    EXPECT_EQ(host.MessageBox("before the log", "", kyMB_OK, kyMB_ICONNONE, kyIDOK), kyIDOK);
    log.open(folder.path() / "m.log");
    EXPECT_EQ(host.MessageBox("Continue?", "Ostrel", kyMB_YESNO, kyMB_ICONQUESTION, kyIDNO), kyIDNO);
    EXPECT_EQ(host.MessageBox("Continue?", "Ostrel", kyMB_YESNO, kyMB_ICONQUESTION, kyIDYES), kyIDYES);
    log.close();
    EXPECT_EQ(host.MessageBox("after the log", "Ostrel", kyMB_OK, kyMB_ICONNONE, kyIDOK), kyIDOK);
    const std::string err = testing::internal::GetCapturedStderr();

    EXPECT_EQ(err, "Ostrel: before the log\nOstrel: Continue?\nOstrel: Continue?\nOstrel: after the log\n");
    EXPECT_EQ(kyTestFolder::read(folder.path() / "m.log"), "Continue?\nContinue?\n");
}

struct BatchMode : testing::Test {
    kyRecordingHost host; // must see nothing: the batch run installs its own
    kyScopedHost scope{host};
    kyTestFolder folder;
    CMainAppCore app;

    std::string model(const char* name, batch_models::Doc doc)
    {
        const std::filesystem::path p = folder.path() / name;
        EXPECT_TRUE(batch_models::writeModel(*doc, p));
        return p.string();
    }
    // The exit code, with what the run wrote to stderr.
    int run(const std::string& line, std::string* err = nullptr)
    {
        testing::internal::CaptureStderr();
        EXPECT_TRUE(app.RunCommandLineBatch(line));
        const std::string text = testing::internal::GetCapturedStderr();
        if (err)
            *err = text;
        return app.m_nExitCode;
    }
};

TEST_F(BatchMode, NotAskedLeavesEverythingAlone)
{
    EXPECT_FALSE(app.RunCommandLineBatch(""));
    EXPECT_FALSE(app.RunCommandLineBatch("/[file] " + model("a.kxm", batch_models::cantilever())));
    EXPECT_EQ(app.m_nExitCode, 0);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "a.kxm.txt"));
}

TEST_F(BatchMode, ExitCodes)
{
    const std::string beam = model("beam.kxm", batch_models::cantilever());
    const std::string modes = model("modes.kxm", batch_models::modalCantilever());
    std::string err;

    EXPECT_EQ(run("/[batch]"), -1);
    EXPECT_EQ(run("/[batch] /[freq]"), -1);

    EXPECT_EQ(run("/[batch] /[file] " + (folder.path() / "none.kxm").string(), &err), -2);
    EXPECT_NE(err.find("Error opening file " + (folder.path() / "none.kxm").string()), std::string::npos) << err;
    EXPECT_EQ(run("/[batch] /[file] \"" + beam + "\""), -2);
    EXPECT_EQ(run("/[batch] /[file] " + beam + " /[freq]"), -2);
    EXPECT_EQ(run("/[batch] /[file] "), -2);

    EXPECT_EQ(run("/[batch] /[file] " + beam), 0);
    EXPECT_EQ(kyTestFolder::read(beam + ".txt").rfind("1, [Number of load combinations]\n\n", 0), 0u);
    EXPECT_EQ(run("/[batch] /[freq] /[file]  " + modes + "  "), 0);
    EXPECT_EQ(kyTestFolder::read(modes + ".txt").rfind("3, [number of eigen values]\n\n", 0), 0u);
    // Loads across gravity only: no masses, no modes, nothing to write.
    const std::string plate = model("plate.kxm", batch_models::plate());
    EXPECT_EQ(run("/[batch] /[freq] /[file] " + plate, &err), -3);
    EXPECT_FALSE(std::filesystem::exists(plate + ".txt"));
    EXPECT_NE(err.find("No masses are defined."), std::string::npos) << err;

    // The results file cannot be created: a folder stands in its place.
    std::filesystem::remove(beam + ".txt");
    std::filesystem::create_directory(beam + ".txt");
    EXPECT_EQ(run("/[batch] /[file] " + beam), -3);

    EXPECT_TRUE(host.messages.empty());
}

// A model that cannot be solved: the run's messages reach stderr and the model's log, nothing waits for an
// answer, no results file remains.
TEST_F(BatchMode, UnsolvableModelReportsThroughStderrAndLog)
{
    batch_models::Doc d = batch_models::cantilever();
    d->m_Supports.clear();
    const std::string path = model("loose.kxm", std::move(d));
    std::ofstream(path + ".txt") << "old results";

    std::string err;
    EXPECT_EQ(run("/[batch] /[file] " + path, &err), -3);
    EXPECT_FALSE(std::filesystem::exists(path + ".txt"));
    EXPECT_EQ(err, "Ostrel: Invalid input, please check log file for details.\n");
    const std::string log = kyTestFolder::read(folder.path() / "loose.log");
    EXPECT_NE(log.find("No boundary conditions defined"), std::string::npos) << log;
    EXPECT_NE(log.find("\nInvalid input, please check log file for details.\n"), std::string::npos) << log;
    EXPECT_TRUE(host.messages.empty());
}

// A run killed while it wrote its results left them under the temporary name of the write; the next run of
// the model removes them, and nothing else: not the leftovers of other files, not names the writes never
// make, not a folder or a link, not the temporary file of a write still in progress.
TEST_F(BatchMode, TheNextRunRemovesTheResultsAKilledRunLeft)
{
    const std::string beam = model("beam.kxm", batch_models::cantilever());
    const std::string leftover = beam + ".txt.Ab3dE9";
    std::ofstream(leftover) << "1, [Number of load";
    const std::filesystem::path dir = folder.path();
    const std::vector<std::filesystem::path> others = {
        beam + ".txt.Ab3dE",             // five characters
        beam + ".txt.Ab3dE9x",           // seven
        beam + ".txt.Ab-dE9",            // not of the pattern
        beam + ".Ab3dE9",                // the model's own save
        dir / "other.kxm.txt.Ab3dE9",    // another model's results
        dir / "beam.kxm.txt.Xy3dE9.txt", // a name that only begins like one
    };
    for (const std::filesystem::path& p : others)
        std::ofstream(p) << "keep";
    std::filesystem::create_directory(beam + ".txt.Folder");
    std::filesystem::create_symlink(dir / "other.kxm.txt.Ab3dE9", beam + ".txt.Link01");
    // A write of another run in progress holds its file locked.
    const std::string busy = beam + ".txt.Busy01";
    std::ofstream(busy) << "being written";
    const int held = ::open(busy.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);

    EXPECT_EQ(run("/[batch] /[file] " + beam), 0);
    ::close(held);

    EXPECT_FALSE(std::filesystem::exists(leftover));
    EXPECT_EQ(kyTestFolder::read(beam + ".txt").rfind("1, [Number of load combinations]\n\n", 0), 0u);
    for (const std::filesystem::path& p : others)
        EXPECT_EQ(kyTestFolder::read(p), "keep") << p;
    EXPECT_TRUE(std::filesystem::is_directory(beam + ".txt.Folder"));
    EXPECT_TRUE(std::filesystem::is_symlink(beam + ".txt.Link01"));
    EXPECT_EQ(kyTestFolder::read(busy), "being written");
}

// The toolkit's profile form as the interactive program writes it: groups, blanks around the "=", quoted
// values with escapes, escaped names, comments, nested groups that are other groups.
TEST(ProfileFile, ReadsOneGroupAsTheProgramWroteIt)
{
    kyTestFolder folder;
    const std::filesystem::path conf = folder.path() / "ostrel.conf";
    std::ofstream(conf) << "Top=1\n[Preferences]\nSolverCPUs = 3\r\nData\\ Folder=\"  /a \\\"b\\\"\\\\c  \"\n"
                           "; SolverCPUs=9\n# SolverCPUs=9\nnot an entry\nLockModel=0\nLockModel=1\n"
                           "[Preferences/Grid]\nSolverCPUs=7\n[Units]\nUnit0=2\n";
    const std::map<std::string, std::string> want = {
        {"SolverCPUs", "3"}, {"Data Folder", "  /a \"b\"\\c  "}, {"LockModel", "1"}};
    EXPECT_EQ(ReadProfileGroup(conf, "Preferences"), want);
    EXPECT_TRUE(ReadProfileGroup(folder.path() / "none.conf", "Preferences").empty());
}

// "SolverCPUs" of the interactive program's profile binds a batch run of either solver, and the log says how
// many threads ran; the profile is read, never written.
struct BatchProfile : BatchMode {
    std::string oldConfig;
    bool hadConfig = false;
    BatchProfile()
    {
        if (const char* old = std::getenv("XDG_CONFIG_HOME"))
            oldConfig = old, hadConfig = true;
        ::setenv("XDG_CONFIG_HOME", folder.path().c_str(), 1);
        std::filesystem::create_directories(folder.path() / "ostrel");
    }
    ~BatchProfile() override
    {
        if (hadConfig)
            ::setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
        else
            ::unsetenv("XDG_CONFIG_HOME");
    }
};

TEST_F(BatchProfile, SolverCPUsBindsBothSolversAndTheLogSaysSo)
{
    const int cpus = CkyStruct::GetNumberOfCPUs();
    const std::string many = std::to_string(cpus) + " thread" + (cpus == 1 ? "" : "s");
    const std::string outOf = " (out of " + std::to_string(cpus) + ")";
    struct Case {
        const char* name;
        const char* profile; // nullptr: no profile file
        int solver;
        std::string want;
    };
    const Case cases[] = {
        {"sparse, one thread", "[Preferences]\nSolverCPUs=1\n", 2, "Solver: 64-bit sparse, 1 thread" + outOf},
        {"skyline, one thread", "[Preferences]\nSolverCPUs=1\n", 0, "Solver: 64-bit skyline, up to 1 thread" + outOf},
        {"128-bit", "[Preferences]\nSolverCPUs = 1\n", 1, "Solver: 128-bit skyline, up to 1 thread" + outOf},
        {"no profile: every processor", nullptr, 2, "Solver: 64-bit sparse, " + many + outOf},
        {"another group's value", "[Units]\nSolverCPUs=1\n[Preferences/X]\nSolverCPUs=1\n", 2,
         "Solver: 64-bit sparse, " + many + outOf},
        {"more than there are", "[Preferences]\nSolverCPUs=100000\n", 2, "Solver: 64-bit sparse, " + many + outOf},
        {"none is one", "[Preferences]\nSolverCPUs=0\n", 2, "Solver: 64-bit sparse, 1 thread" + outOf},
    };
    const std::filesystem::path conf = folder.path() / "ostrel" / "ostrel.conf";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(conf);
        if (c.profile)
            std::ofstream(conf) << c.profile;
        batch_models::Doc d = batch_models::cantilever();
        d->m_nSolver = c.solver;
        const std::string path = model("beam.kxm", std::move(d));
        ASSERT_EQ(run("/[batch] /[file] " + path), 0);
        const std::string log = kyTestFolder::read(folder.path() / "beam.log");
        EXPECT_NE(log.find(c.want + "\n"), std::string::npos) << log;
        if (c.solver == 2) { // the rows of the solver window, which a batch run has not
            EXPECT_NE(log.find("\nPeak memory usage;  "), std::string::npos) << log;
        }
        if (c.profile)
            EXPECT_EQ(kyTestFolder::read(conf), c.profile);
        else
            EXPECT_FALSE(std::filesystem::exists(conf));
    }
}

} // namespace
