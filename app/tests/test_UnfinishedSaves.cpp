// A save killed before it ended leaves its temporary file beside the model; the next open of the model says so
// and lets the user remove it or keep it, and a batch run says so and keeps it. Nothing is removed silently.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/shell/CMainAppCore.h"
#include "app/shell/CMainDoc.h"
#include "app/shell/kvsReplaceFile.h"
#include "app/shell/kyUnfinishedSaves.h"
#include "testsupport/app/kyBatchModels.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace fs = std::filesystem;

namespace {

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

struct UnfinishedSaves : testing::Test {
    kyRecordingHost host;
    kyScopedHost scope{host};
    kyTestFolder folder;
    std::string path;

    void SetUp() override
    {
        path = (folder.path() / "frame.kxm").string();
        ASSERT_TRUE(batch_models::writeModel(*batch_models::cantilever(), path));
    }

    // A save of the model killed while it wrote: the write's own temporary file, under its own name.
    std::string killedSave()
    {
        const pid_t child = ::fork();
        if (child == 0) {
            ReplaceFile(path, false, [](std::ostream& os) {
                os << "[Node Block]\r\n1, 0, 0, 0\r\n";
                os.flush();
                std::raise(SIGKILL);
                return kyReplaceBody::Keep;
            });
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        const std::vector<std::string> left = FindReplaceLeftovers(path);
        EXPECT_EQ(left.size(), 1u);
        return left.empty() ? std::string() : left[0];
    }
};

} // namespace

// The user is asked at the open, naming the model and the leftover; Yes removes it, No and a host that answers as
// a run without a user keep it. The model opens either way, and files that only look alike are never touched.
TEST_F(UnfinishedSaves, TheNextOpenAsksAndOnlyYesRemovesIt)
{
    struct Case {
        const char* name;
        std::vector<int> answers; // empty: the answer of a run without a user
        bool removed;
    };
    const Case cases[] = {{"yes", {kyIDYES}, true}, {"no", {kyIDNO}, false}, {"no user", {}, false}};
    const std::vector<fs::path> alike = {path + ".Ab3dE", path + ".txt.Ab3dE9", folder.path() / "other.kxm.Ab3dE9"};
    for (const fs::path& p : alike)
        std::ofstream(p) << "keep";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string leftover = killedSave();
        ASSERT_FALSE(leftover.empty());
        host.messages.clear();
        host.answers.assign(c.answers.begin(), c.answers.end());
        CMainDoc doc;
        ASSERT_TRUE(doc.OnOpenDocument(path));
        ASSERT_EQ(host.messages.size(), 1u);
        const kyRecordingHost::Message& m = host.messages[0];
        EXPECT_EQ(m.buttons, kyMB_YESNO);
        EXPECT_TRUE(contains(m.text, "An unfinished save of " + path + " was found:\n" + leftover + "\n")) << m.text;
        EXPECT_TRUE(contains(m.text, "only copy of the last edits")) << m.text;
        EXPECT_TRUE(contains(m.text, "Remove it? No keeps it beside the model.")) << m.text;
        EXPECT_EQ(fs::exists(leftover), !c.removed);
        EXPECT_EQ(doc.m_Nodes.size(), batch_models::cantilever()->m_Nodes.size()); // the model, not the leftover
        std::error_code ec;
        fs::remove(leftover, ec);
    }
    for (const fs::path& p : alike)
        EXPECT_EQ(kyTestFolder::read(p), "keep") << p;

    // With no leftover, nothing is said.
    host.messages.clear();
    CMainDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    EXPECT_TRUE(host.messages.empty());
}

// A save still in progress (another program holds its file) is no leftover: it is neither named nor removed.
TEST_F(UnfinishedSaves, ASaveInProgressIsLeftAlone)
{
    const std::string busy = path + ".Busy01";
    std::ofstream(busy) << "being written";
    const int held = ::open(busy.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    host.answers = {kyIDYES};
    CMainDoc doc;
    ASSERT_TRUE(doc.OnOpenDocument(path));
    ::close(held);
    EXPECT_TRUE(host.messages.empty());
    EXPECT_EQ(kyTestFolder::read(busy), "being written");
}

// A batch run waits for nobody: the leftover is said on stderr and in the run's log, and kept.
TEST_F(UnfinishedSaves, ABatchRunSaysItAndKeepsIt)
{
    const std::string leftover = killedSave();
    ASSERT_FALSE(leftover.empty());
    CMainAppCore app;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(app.RunCommandLineBatch("/[batch] /[file] " + path));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(app.m_nExitCode, 0) << err;
    EXPECT_TRUE(fs::exists(leftover));
    const std::string said = "An unfinished save of " + path + " was found:\n" + leftover;
    EXPECT_TRUE(contains(err, "Ostrel: " + said)) << err;
    EXPECT_TRUE(contains(err, "It is kept beside the model.")) << err;
    const std::string log = kyTestFolder::read(folder.path() / "frame.log");
    EXPECT_TRUE(contains(log, said)) << log;
    EXPECT_TRUE(host.messages.empty()); // the batch run's own host said it
}
