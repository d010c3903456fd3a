// Batch runs and opens that meet odd files beside the model: results of an earlier run, a FIFO or a device
// where a companion or data file should be, a model named like its own companion, and a results file that
// cannot be written. The program runs as a child process with a watchdog alarm, so a run that blocks fails
// the test instead of hanging it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/shell/CMainAppCore.h"
#include "app/shell/CMainDoc.h"
#include "fem/solvers/CResponseSpectrumManager.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

namespace bm = batch_models;
namespace fs = std::filesystem;

// A child that has not ended by then has blocked.
constexpr unsigned kWatchdogSeconds = 30;

struct Outcome {
    int exitCode = -1; // -1 when killed
    int signal = 0;    // the signal that ended it
    std::string err;   // what it wrote to stderr
};

struct ChildLimits {
    long fileSizeLimit = -1;    // bytes; -1: none
    bool ignoreFileSize = true; // false: exceeding the limit kills the process (SIGXFSZ)
};

// The program with these arguments, without a display, its user data folder in the test's folder.
Outcome runOstrel(const fs::path& folder, const std::vector<std::string>& args, ChildLimits limits = {})
{
    const std::string exe = (GetProgramFolder() / "ostrel").string();
    const std::string dataHome = (folder / "xdg").string();
    std::vector<std::string> argv{exe};
    argv.insert(argv.end(), args.begin(), args.end());

    // stderr through a pipe: a file would fall under the child's file size limit.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeEnds[1], 2);
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        ::unsetenv("DISPLAY");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        if (limits.fileSizeLimit >= 0) {
            const rlimit r{static_cast<rlim_t>(limits.fileSizeLimit), static_cast<rlim_t>(limits.fileSizeLimit)};
            ::setrlimit(RLIMIT_FSIZE, &r);
        }
        ::signal(SIGXFSZ, limits.ignoreFileSize ? SIG_IGN : SIG_DFL);
        ::alarm(kWatchdogSeconds); // kept across exec
        std::vector<char*> cargv;
        for (std::string& a : argv)
            cargv.push_back(a.data());
        cargv.push_back(nullptr);
        ::execv(exe.c_str(), cargv.data());
        ::_exit(127);
    }
    Outcome o;
    ::close(pipeEnds[1]);
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;)
        if (n > 0)
            o.err.append(buffer, static_cast<std::size_t>(n));
        else if (errno != EINTR)
            break;
    ::close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return o;
    if (WIFEXITED(status))
        o.exitCode = WEXITSTATUS(status);
    else if (WIFSIGNALED(status))
        o.signal = WTERMSIG(status);
    return o;
}

// fn in a child process under the watchdog; its exit code, or -1 when it was killed (blocked).
int inChild(const std::function<int()>& fn)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(kWatchdogSeconds);
        ::_exit(fn());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

bool isFifo(const fs::path& p)
{
    std::error_code ec;
    return fs::is_fifo(p, ec);
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

const std::string kNotRegular = "\nIt is not a regular file.";

struct BadFiles : testing::Test {
    kyRecordingHost host;
    kyScopedHost scope{host};
    kyTestFolder folder;

    fs::path model(const std::string& name, bm::Doc doc = bm::cantilever())
    {
        const fs::path p = folder.path() / name;
        EXPECT_TRUE(bm::writeModel(*doc, p));
        return p;
    }
    fs::path fifo(const fs::path& p)
    {
        fs::create_directories(p.parent_path());
        fs::remove(p); // what an earlier run left
        EXPECT_EQ(::mkfifo(p.c_str(), 0600), 0) << p;
        return p;
    }
};

TEST_F(BadFiles, StaleResultsAreGoneAfterAFailedRead)
{
    // A node line that does not read: the read fails whatever else the file holds.
    const fs::path bad = folder.write("frame.kxm", "[VERSION Block]\r\nOstrel\r\n1800 2\r\n[Node Block]\r\n1 x\r\n"
                                                   "End [Node Block]\r\n");
    const fs::path results = bad.string() + ".txt";
    std::ofstream(results) << "1, [Number of load combinations]\n\nresults of an earlier model\n";

    CMainAppCore app;
    testing::internal::CaptureStderr();
    EXPECT_TRUE(app.RunCommandLineBatch("/[batch] /[file] " + bad.string()));
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.m_nExitCode, CMainAppCore::kExitOpenFailed);
    EXPECT_FALSE(fs::exists(results));
}

// The results are written under another name and renamed when whole: a run killed by the file size limit
// while it writes them, or whose write fails midway, leaves no results file, not even the earlier one, and
// says why the write failed.
TEST_F(BadFiles, ARunStoppedWhileWritingLeavesNoResults)
{
    const fs::path p = model("modes.kxm", bm::modalCantilever()); // its static results take about 30 KB
    const fs::path results = p.string() + ".txt";
    const fs::path log = folder.path() / "modes.log"; // about 600 bytes

    struct Case {
        const char* what;
        ChildLimits limits;
        int signal, exitCode;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"killed while writing the results", {8192, false}, SIGXFSZ, -1, {}},
        // The size limit stands for a full disk: the message gives the system's reason.
        {"results write fails", {8192, true}, 0, 253, {"Error writing file " + results.string() + ": File too large"}},
        {"log and results writes fail",
         {100, true},
         0,
         253,
         {"Error writing file " + log.string() + ": File too large",
          "Error writing file " + results.string() + ": File too large"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(results) << "results of an earlier run\n";
        const Outcome o = runOstrel(folder.path(), {"/[batch]", "/[file]", p.string()}, c.limits);
        EXPECT_EQ(o.signal, c.signal);
        EXPECT_EQ(o.exitCode, c.exitCode);
        for (const std::string& s : c.said)
            EXPECT_TRUE(contains(o.err, s)) << o.err;
        EXPECT_FALSE(fs::exists(results));
    }
    // Where the log could be written, the results error is in it too.
    const Outcome o = runOstrel(folder.path(), {"/[batch]", "/[file]", p.string()}, {8192, true});
    EXPECT_TRUE(contains(kyTestFolder::read(log), "Error writing file " + results.string()));

    // A results name too long for the file system.
    const fs::path longName = model(std::string(248, 'm') + ".kxm");
    const Outcome tooLong = runOstrel(folder.path(), {"/[batch]", "/[file]", longName.string()});
    EXPECT_EQ(tooLong.exitCode, 253);
    EXPECT_TRUE(contains(tooLong.err, "Error writing file " + longName.string() + ".txt")) << tooLong.err;
}

// A FIFO (or a device) where the run looks for a file: said at once, naming it, and left as it was.
TEST_F(BadFiles, AFifoBesideTheModelOrInTheDataFolderIsSaidNotWaitedFor)
{
    const fs::path p = model("frame.kxm");
    const std::string base = (folder.path() / "frame").string();
    const fs::path userRebars = folder.path() / "xdg" / "ostrel" / "RcSections.ini";

    struct Case {
        std::string file;
        int exitCode;
        std::string said;
    };
    const std::vector<Case> cases = {
        {base + ".rst", 0, "Error opening file " + base + ".rst" + kNotRegular},
        {base + ".dyn", 0, "Error opening file " + base + ".dyn" + kNotRegular},
        {base + ".rcd", 0, "Error opening file " + base + ".rcd" + kNotRegular},
        {base + ".rsd", 0, "Error opening file " + base + ".rsd" + kNotRegular},
        {base + "_0.jpg", 0, "Error opening file " + base + "_0.jpg" + kNotRegular},
        {base + ".log", 253, "Error opening file " + base + ".log" + kNotRegular},
        {p.string() + ".txt", 253, "Error writing file " + p.string() + ".txt" + kNotRegular},
        {userRebars.string(), 0, "Error opening file " + userRebars.string() + "." + kNotRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fifo(c.file);
        const Outcome o = runOstrel(folder.path(), {"/[batch]", "/[file]", p.string()});
        EXPECT_EQ(o.signal, 0) << "blocked";
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
        EXPECT_TRUE(contains(o.err, c.said)) << o.err;
        EXPECT_TRUE(isFifo(c.file));
        fs::remove(c.file);
    }

    // A device as the user's rebar file: /dev/zero has no end of line and no end.
    fs::create_symlink("/dev/zero", userRebars);
    const Outcome o = runOstrel(folder.path(), {"/[batch]", "/[file]", p.string()});
    EXPECT_EQ(o.exitCode, 0) << o.err;
    EXPECT_TRUE(contains(o.err, "Error opening file " + userRebars.string() + "." + kNotRegular)) << o.err;
}

// The same files where the document opens a model, and the spectrum library.
TEST_F(BadFiles, AFifoDoesNotBlockOpeningAModelOrTheSpectrumLibrary)
{
    const fs::path p = model("frame.kxm");
    const std::string base = (folder.path() / "frame").string();
    for (const char* ext : {".rst", ".dyn", ".rcd", ".rsd", "_0.jpg"})
        fifo(base + ext);
    const int opened = inChild([&] {
        CMainDoc doc;
        host.messages.clear();
        if (!doc.OnOpenDocument(p.string()) || host.messages.size() != 5 || !doc.m_ViewImages.empty())
            return 1;
        for (const kyRecordingHost::Message& m : host.messages)
            if (!contains(m.text, kNotRegular))
                return 2;
        return 0;
    });
    EXPECT_EQ(opened, 0) << "-1: blocked, 1: not opened or not said, 2: another message";

    const fs::path spectra = fifo(folder.path() / "spectra.dat");
    const int loaded = inChild([&] {
        host.messages.clear();
        const bool refused = CResponseSpectrumManager::Instance().LoadFile(spectra.string()) == 0;
        return refused && host.messages.size() == 1 &&
                       host.messages[0].text == "Error opening the spectra file " + spectra.string() + kNotRegular
                   ? 0
                   : 1;
    });
    EXPECT_EQ(loaded, 0) << "-1: blocked, 1: not refused or not said";
}

// A save meets a FIFO where the model or a side file goes: it is said and stays a FIFO, never replaced.
TEST_F(BadFiles, ASaveLeavesAFifoInPlace)
{
    const fs::path p = model("frame.kxm");
    CMainDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(p.string()));
    doc.m_bSaveResults = 1;
    doc.RunStaticAnalysis(false);
    ASSERT_TRUE(doc.HasStaticSolution());

    const fs::path rst = fifo(folder.path() / "frame.rst");
    host.messages.clear();
    EXPECT_TRUE(doc.OnFileSave()); // only the steel results decide the save
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Error writing file " + rst.string() + kNotRegular);
    EXPECT_TRUE(isFifo(rst));

    const fs::path other = fifo(folder.path() / "other.kxm");
    host.messages.clear();
    EXPECT_FALSE(doc.OnFileSaveAs(other.string()));
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, "Error opening file " + other.string() + kNotRegular);
    EXPECT_TRUE(isFifo(other));
}

// Companions are named from the model's path without its extension: a model called like one of them is
// never overwritten, deleted or read as one.
TEST_F(BadFiles, AModelNamedLikeItsCompanionStaysAsItWas)
{
    struct Case {
        const char* name;
        int exitCode;
        bool said;
    };
    const Case cases[] = {
        {"frame.log", 253, true}, // the run's log would overwrite it: nothing runs
        {"frame.uni", 0, false},  // clearing the results would delete it
        {"frame.rst", 0, true},   // not read as its own static results
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path p = model(c.name);
        const std::string before = kyTestFolder::read(p);
        const Outcome o = runOstrel(folder.path(), {"/[batch]", "/[file]", p.string()});
        EXPECT_EQ(o.exitCode, c.exitCode) << o.err;
        EXPECT_EQ(contains(o.err, "The model file " + p.string() + " is named like one of its own companion files"),
                  c.said)
            << o.err;
        EXPECT_EQ(kyTestFolder::read(p), before);
        fs::remove(p);
    }

    // A save under such a name is refused before anything is written; with results off it would delete
    // the side files, with them on overwrite them.
    for (const char* name : {"frame.rst", "frame.dyn", "frame.rsd", "frame.log"})
        for (int saveResults : {0, 1}) {
            SCOPED_TRACE(std::string(name) + (saveResults ? " results on" : " results off"));
            const fs::path p = model(name);
            const std::string before = kyTestFolder::read(p);
            CMainDoc doc;
            ASSERT_TRUE(doc.OnOpenDocument(p.string()));
            doc.m_bSaveResults = saveResults;
            host.messages.clear();
            EXPECT_FALSE(doc.OnFileSave());
            ASSERT_EQ(host.messages.size(), 1u);
            EXPECT_TRUE(contains(host.messages[0].text, "The model file " + p.string() + " is named like"));
            EXPECT_EQ(kyTestFolder::read(p), before);
            // Saved elsewhere under a plain name, it is a model like any other.
            EXPECT_TRUE(doc.OnFileSaveAs((folder.path() / "plain.kxm").string()));
            EXPECT_EQ(kyTestFolder::read(p), before);
            fs::remove(p);
        }
}

// Words after "/[file]" belong to the path.
TEST_F(BadFiles, WordsInThePathAreNoCommands)
{
    const fs::path freqFolder = folder.path() / "[freq]";
    fs::create_directories(freqFolder);
    const fs::path p = freqFolder / "frame.kxm";
    ASSERT_TRUE(bm::writeModel(*bm::cantilever(), p));
    const Outcome statics = runOstrel(folder.path(), {"/[batch]", "/[file]", p.string()});
    EXPECT_EQ(statics.exitCode, 0) << statics.err;
    EXPECT_EQ(kyTestFolder::read(p.string() + ".txt").rfind("1, [Number of load combinations]\n\n", 0), 0u);

    const fs::path batchFolder = folder.path() / "[batch]";
    fs::create_directories(batchFolder);
    const fs::path q = batchFolder / "frame.kxm";
    ASSERT_TRUE(bm::writeModel(*bm::cantilever(), q));
    const Outcome notBatch = runOstrel(folder.path(), {"/[file]", q.string()});
    EXPECT_EQ(notBatch.exitCode, 2); // the interactive program, which cannot start without a display
    EXPECT_FALSE(fs::exists(q.string() + ".txt"));
    EXPECT_FALSE(fs::exists(batchFolder / "frame.log"));
}

} // namespace
