// What the interactive program decides at start-up and in its main frame without a window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <sys/stat.h>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsStartup.h"
#include "app/shell/kvsVersion.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

// Each kept name misses the pattern in one respect: the number, the ending, the prefix or the
// case. The leftovers span the lowest number, 1, and the highest, 99, and use each of the four
// endings once. The returned count and the files on disk are checked apart, because a count of 4
// alone would not show that the right four went.
TEST(PurgeUnnamedLeftovers, RemovesExactlyTheFilesOfUnnamedModels)
{
    kyTestFolder folder;
    const char* const leftovers[] = {"_Unnamed1.htm", "_Unnamed1.uni", "_Unnamed7.log", "_Unnamed99_d.rtf"};
    const char* const kept[] = {
        "_Unnamed100.htm",   // beyond the numbers of a run
        "_Unnamed0.log",     // before them
        "_Unnamed01.log",    // another name for 1
        "_Unnamed1.htm.bak", // the user's copy
        "my_Unnamed1.htm",   // the user's file
        "_Unnamed1.kxm",     // a model the user saved under that name
        "_Unnamed12.rtf",    // not the report's rich text
        "_unnamed2.log",     // names are case-sensitive
    };
    for (const char* name : leftovers)
        folder.write(name, "x");
    for (const char* name : kept)
        folder.write(name, "x");
    // std::filesystem::remove also deletes an empty directory, so a purge that went by name alone
    // would take this one.
    std::filesystem::create_directory(folder.path() / "_Unnamed3.log"); // a folder is the user's
    // A named pipe is neither a folder nor a regular file, so leaving out directories is not
    // enough to keep it. The assertion stops the test here if the pipe cannot be made, since the
    // last check would then fail for the wrong reason.
    ASSERT_EQ(mkfifo((folder.path() / "_Unnamed4.log").c_str(), 0600), 0);

    EXPECT_EQ(PurgeUnnamedLeftovers(folder.path()), 4);
    for (const char* name : leftovers)
        EXPECT_FALSE(std::filesystem::exists(folder.path() / name)) << name;
    for (const char* name : kept)
        EXPECT_TRUE(std::filesystem::exists(folder.path() / name)) << name;
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "_Unnamed3.log"));
    EXPECT_TRUE(std::filesystem::exists(folder.path() / "_Unnamed4.log"));
}

// The chosen argument comes back as typed, blanks included. A bracket word needs both its opening
// "/[" and its closing "]": "/[freq]" is skipped and leaves the empty path, while "/[x" is taken
// as a path, since an absolute path starts with a slash too.
TEST(StartupModelPath, TheFirstArgumentThatIsNoBracketWord)
{
    struct Case {
        std::vector<std::string> args;
        std::string want;
    };
    const Case cases[] = {
        {{}, ""},
        {{"frame.kxm"}, "frame.kxm"},
        {{"/home/a b/frame.kxm", "other.kxm"}, "/home/a b/frame.kxm"},
        {{"/[file]", "/data/frame.kxm"}, "/data/frame.kxm"}, // "/[file]" without "/[batch]" is no batch run
        {{"/[freq]"}, ""},
        {{"/[x"}, "/[x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartupModelPath(c.args), c.want);
}

// The warning icon replaces kyMB_ICONNONE only together with one of the four listed button sets.
// Button set 5 keeps no icon, and an icon that the caller did ask for passes through unchanged.
TEST(MessageBoxIcon, TheWarningIconWhereNoneWasAskedForTheFourButtonSets)
{
    struct Case {
        int buttons, icon, want;
    };
    const Case cases[] = {
        {kyMB_OK, kyMB_ICONNONE, kyMB_ICONWARNING},
        {kyMB_OKCANCEL, kyMB_ICONNONE, kyMB_ICONWARNING},
        {kyMB_YESNOCANCEL, kyMB_ICONNONE, kyMB_ICONWARNING},
        {kyMB_YESNO, kyMB_ICONNONE, kyMB_ICONWARNING},
        {5, kyMB_ICONNONE, kyMB_ICONNONE}, // retry/cancel
        {kyMB_YESNO, kyMB_ICONQUESTION, kyMB_ICONQUESTION},
        {kyMB_OK, kyMB_ICONERROR, kyMB_ICONERROR},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MessageBoxIcon(c.buttons, c.icon), c.want) << c.buttons << " " << c.icon;
}

TEST(AutoSavePeriodMs, MinutesTimesSixtyThousand)
{
    EXPECT_EQ(AutoSavePeriodMs(5), 300000);
    EXPECT_EQ(AutoSavePeriodMs(1), 60000);
    // Zero and negative minutes both give 0, so the result is never a negative period.
    EXPECT_EQ(AutoSavePeriodMs(0), 0);
    EXPECT_EQ(AutoSavePeriodMs(-3), 0);
    // 200 minutes is an ordinary product, 200 * 60000 = 12000000, and also the ceiling. The
    // 2000000 minutes below would give 120000000000, far past a 32-bit int, and come out at the
    // same ceiling.
    EXPECT_EQ(AutoSavePeriodMs(200), 12000000);
    // A hand-edited profile cannot make the period overflow.
    EXPECT_EQ(AutoSavePeriodMs(2000000), 12000000);
}

TEST(Preferences, AnUntouchedRoundTripKeepsEveryValueAndTheSolversMemoryLimit)
{
    kyHeadlessHost host;
    const kyPreferences read = ReadPreferences(host);
    EXPECT_EQ(read.oocMaxCore, 2000);
    EXPECT_EQ(read.oocMaxCore, kOocMaxCoreDefault);
    EXPECT_EQ(read.graphicsFontName, "Arial");
    EXPECT_DOUBLE_EQ(read.momentAndShearFillTransparency, 0.5);
    EXPECT_GE(read.solverCPUs, 1);

    // This first trip starts from the defaults, so it cannot tell a value that was carried through
    // from one that was set afresh. The second trip below, with 5000 and 0.25, can.
    WritePreferences(host, read);
    // The fallback of -1 differs from the expected value, so a key that was not written shows up
    // as a failure.
    EXPECT_EQ(host.GetProfileInt("Preferences", "OocMaxCore", -1), 2000);
    EXPECT_EQ(host.GetProfileString("Preferences", "AnimationDuration", ""), "0.2");
    EXPECT_EQ(ReadPreferences(host), read);

    host.WriteProfileInt("Preferences", "OocMaxCore", 5000);
    host.WriteProfileString("Preferences", "MomentAndShearFillTransparency", "0.25");
    const kyPreferences stored = ReadPreferences(host);
    WritePreferences(host, stored);
    EXPECT_EQ(host.GetProfileInt("Preferences", "OocMaxCore", -1), 5000);
    EXPECT_EQ(ReadPreferences(host), stored);
}

// The sources are added from the weakest to the strongest while the weaker ones stay in place, so
// each step proves precedence and not just presence. The test does not create the user folder or
// "/models", and both are still returned.
TEST(StartupDataFolder, TheProfilesFolderElseTheExamplesElseTheUsersDataFolder)
{
    kyTestFolder folder;
    kyRecordingHost host;
    host.programData = folder.path() / "program";
    host.userData = folder.path() / "user";
    EXPECT_EQ(StartupDataFolder(host), host.userData.string());
    std::filesystem::create_directories(host.programData / "examples");
    EXPECT_EQ(StartupDataFolder(host), (host.programData / "examples").string());
    host.WriteProfileString("Preferences", "Data Folder", "/models");
    EXPECT_EQ(StartupDataFolder(host), "/models");
}

TEST(ProgramIconFiles, BesideTheProgramElseInTheInstallsShareFolderSmallestFirst)
{
    kyTestFolder folder;
    const std::filesystem::path bin = folder.path() / "bin";
    std::filesystem::create_directories(bin);
    // With pictures in neither place the list is empty, which is a normal result and no error.
    EXPECT_TRUE(ProgramIconFiles(bin).empty());
    // An install: bin/ beside share/icons/hicolor; a size folder without the picture, or another picture, is
    // passed over.
    folder.write("share/icons/hicolor/48x48/apps/ostrel.png", "png");
    // Size 16 is written after size 48, so the expected order cannot come from the order of
    // creation.
    folder.write("share/icons/hicolor/16x16/apps/ostrel.png", "png");
    folder.write("share/icons/hicolor/32x32/apps/other.png", "png");
    // This makes a directory that bears the picture's name. It must not be listed, so the search
    // has to look at the kind of entry as well as its path.
    std::filesystem::create_directories(folder.path() / "share/icons/hicolor/64x64/apps/ostrel.png");
    const std::filesystem::path share = folder.path() / "share/icons/hicolor";
    EXPECT_EQ(ProgramIconFiles(bin),
              (std::vector<std::filesystem::path>{share / "16x16/apps/ostrel.png", share / "48x48/apps/ostrel.png"}));
    // The build tree's own pictures come first.
    folder.write("bin/icons/hicolor/256x256/apps/ostrel.png", "png");
    // Pictures beside the program replace those of the share folder and are not merged with them:
    // one path comes back although two installed sizes still exist.
    EXPECT_EQ(ProgramIconFiles(bin), std::vector<std::filesystem::path>{bin / "icons/hicolor/256x256/apps/ostrel.png"});
}

#ifdef OSTREL_ICON_PNGS
// The build made every size beside the test programs, which is where the program is.
TEST(ProgramIconFiles, TheBuildMakesEverySize)
{
    EXPECT_EQ(ProgramIconFiles(GetProgramFolder()).size(), 8u);
}
#endif

TEST(FileDialogFolder, TheModelsFolderElseTheDataFolder)
{
    kyTestFolder folder;
    std::filesystem::create_directories(folder.path() / "models");
    const std::string data = (folder.path() / "data").string();
    const struct {
        const char* name;
        std::string model;
        std::string expected;
    } cases[] = {
        {"named model", (folder.path() / "models" / "frame.kxm").string(), (folder.path() / "models").string()},
        {"unnamed model", "", data},
        {"model whose folder is gone", (folder.path() / "gone" / "frame.kxm").string(), data},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FileDialogFolder(c.model, data), c.expected);
    }
}

TEST(ProfileFilePath, TheXdgConfigFolder)
{
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The text is copied before the first setenv, which may invalidate the pointer that getenv
    // returned. Later on, old serves only to tell a variable that was unset from one that was set.
    const std::string kept = old ? old : "";
    setenv("XDG_CONFIG_HOME", "/cfg", 1);
    EXPECT_EQ(ProfileFilePath(), std::filesystem::path("/cfg/ostrel/ostrel.conf"));
    setenv("XDG_CONFIG_HOME", "relative", 1); // not absolute: ignored, as the XDG rules say
    // The fallback folder depends on the machine, so the test checks just the file name and that
    // the relative value was not used.
    EXPECT_EQ(ProfileFilePath().filename(), "ostrel.conf");
    EXPECT_NE(ProfileFilePath(), std::filesystem::path("relative/ostrel/ostrel.conf"));
    // The environment belongs to the whole process, so without this later tests in the same
    // program would still see the changed folder.
    if (old)
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

} // namespace

// The version the program shows is the CMake project's, read here from its project() line.
TEST(OstrelVersion, IsTheProjectVersionOfTheBuild)
{
    std::ifstream in(std::filesystem::path(OSTREL_SOURCE_DIR) / "CMakeLists.txt");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::smatch m;
    // Groups 1 and 2 are the first two numbers, group 3 is the optional third with its dot, and
    // group 4 is that third number alone. A file that could not be opened gives an empty text and
    // fails here too.
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(project\(Ostrel VERSION (\d+)\.(\d+)(\.(\d+))?)")));
    const std::string version = m[1].str() + "." + m[2].str();
    // A project line with 3.1 would give version "3.1" and build "3.1.0"; one with 3.1.4 would
    // give "3.1" and "3.1.4".
    const std::string build = version + "." + (m[4].matched ? m[4].str() : "0");
    EXPECT_EQ(OstrelVersion(), version);
    EXPECT_EQ(OstrelBuild(), build);
    EXPECT_EQ(OstrelVersionText(), "Version " + version + " (Build " + build + ")");
    EXPECT_EQ(std::string(OstrelProgramName()), "Ostrel " + version);
}
