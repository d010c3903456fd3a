// The rebar file is read only when it is a regular file, and no line of it is read without bound.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "rc/CkyRcManager.h"
#include "tools/kvsHost.h"
#include "tools/kyException.h"

namespace fs = std::filesystem;

namespace {

// fn in a child process with a watchdog alarm: its exit code, or -1 when it did not end by itself.
int inChild(const std::function<int()>& fn)
{
    const pid_t child = ::fork();
    if (child == 0) {
        ::alarm(30);
        ::_exit(fn());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

struct RebarFileKinds : testing::Test {
    fs::path dir = fs::temp_directory_path() / ("ostrel_rebar_kinds_" + std::to_string(::getpid()));
    kyRecordingHost host;
    kyScopedHost scope{host};

    void SetUp() override
    {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(RebarFileKinds, AFifoOrADeviceIsSaidAndNotRead)
{
    const fs::path fifo = dir / "fifo.ini";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path zero = dir / "zero.ini";
    fs::create_symlink("/dev/zero", zero);
    for (const fs::path& p : {fifo, zero}) {
        SCOPED_TRACE(p.string());
        const int code = inChild([&] {
            std::vector<kyBarDatabase> sets;
            int current = 7;
            host.messages.clear();
            const bool read = CkyRcManager::bLoadBarDatabase(sets, current, p.string());
            return !read && current == 7 && host.messages.size() == 1 &&
                           host.messages[0].text == "Error opening file " + p.string() + ".\nIt is not a regular file."
                       ? 0
                       : 1;
        });
        EXPECT_EQ(code, 0) << "-1: blocked, 1: read or not said";
    }
}

// Lines past the record length are cut, as before; a line past the model file's line bound is no rebar
// file at all, and reading stops there.
TEST_F(RebarFileKinds, ALineBeyondTheBoundIsAnInputError)
{
    const fs::path p = dir / "RcSections.ini";
    std::ofstream(p, std::ios::binary) << "1\n0\nUS 1\n3 0.375 0.11" << std::string(3000, ' ') << "\n";
    std::vector<kyBarDatabase> sets;
    int current = -1;
    try {
        CkyRcManager::bLoadBarDatabase(sets, current, p.string());
        ADD_FAILURE() << "no exception";
    } catch (const kyException& e) {
        EXPECT_STREQ(e.what(), "RC input error");
    }
    EXPECT_TRUE(sets.empty());

    std::ofstream(p, std::ios::binary) << "1\n0\nUS 1\n3 0.375 0.11" << std::string(2000, ' ') << "\n";
    ASSERT_TRUE(CkyRcManager::bLoadBarDatabase(sets, current, p.string()));
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].bars.size(), 1u);
}

} // namespace
