#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

TEST(Host, HeadlessDefaultNeverBlocksAndAnswersNonInteractively)
{
    kyHost& h = GetHost();
    EXPECT_EQ(h.MessageBox("text", "caption", kyMB_YESNO, kyMB_ICONQUESTION, kyIDNO), kyIDNO);
    EXPECT_TRUE(h.AskYesNo("Continue?", true));
    EXPECT_FALSE(h.AskYesNo("Continue?", false));
    EXPECT_FALSE(h.PollEscape());
    EXPECT_FALSE(h.HasSolverWindow());
    EXPECT_EQ(h.GetProfileInt("Preferences", "LockModel", 0), 0);
    EXPECT_EQ(h.GetProfileString("Preferences", "Data Folder", "examples"), "examples");
}

TEST(Host, RecordingHostRecordsAndRestores)
{
    kyRecordingHost rec;
    {
        kyScopedHost scoped(rec);
        rec.answers = {kyIDYES};
        kyHost& h = GetHost();
        EXPECT_EQ(h.MessageBox("Do you want to abort the solution?", "", kyMB_YESNO, kyMB_ICONQUESTION, kyIDNO),
                  kyIDYES);
        EXPECT_EQ(h.MessageBox("second", "", kyMB_OK, kyMB_ICONNONE, kyIDOK), kyIDOK); // queue empty
        h.ListMessage0("ignored on an empty list", "");
        h.ListMessage("START CHECKING INPUT", "");
        h.ListMessage("Solving", "...");
        h.ListMessage0("Solving", "50%");
        h.StatusMessage("busy");
        h.WriteProfileInt("Preferences", "SolverCPUs", 4);
        EXPECT_EQ(h.GetProfileInt("Preferences", "SolverCPUs", 1), 4);
        rec.escapePresses = 1;
        EXPECT_TRUE(h.PollEscape());
        EXPECT_FALSE(h.PollEscape());
    }
    EXPECT_NE(&GetHost(), &rec);
    ASSERT_EQ(rec.messages.size(), 2u);
    EXPECT_EQ(rec.messages[0].answer, kyIDYES);
    ASSERT_EQ(rec.rows.size(), 2u);
    EXPECT_EQ(rec.rows[1].status, "50%");
    EXPECT_EQ(rec.statuses, std::vector<std::string>{"busy"});
}

TEST(Host, DataFilesAreLookedUpInTheUserFolderFirst)
{
    namespace fs = std::filesystem;
    const kyTestFolder folder;
    const fs::path& root = folder.path();
    fs::create_directories(root / "user");
    fs::create_directories(root / "program");
    std::ofstream(root / "program" / "a.dat") << "p";
    std::ofstream(root / "program" / "b.dat") << "p";
    std::ofstream(root / "user" / "b.dat") << "u";
    kyRecordingHost rec;
    rec.userData = root / "user";
    rec.programData = root / "program";
    kyScopedHost scoped(rec);
    EXPECT_EQ(FindDataFile("a.dat"), root / "program" / "a.dat");
    EXPECT_EQ(FindDataFile("b.dat"), root / "user" / "b.dat");
}

TEST(Host, ProgramFolderIsTheFolderOfTheExecutable)
{
    const auto folder = GetProgramFolder();
    EXPECT_TRUE(std::filesystem::exists(folder / "kvsTools_tests"));
}
