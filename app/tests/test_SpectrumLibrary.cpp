// The spectrum library's working list: read from the user's copy or the program's, written only to the
// user's data folder through a temporary file, and its delete rules.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/analysis/kySpectrumLibrary.h"
#include "fem/solvers/CResponseSpectrumManager.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"

namespace {

class SpectrumLibrary : public testing::Test {
protected:
    kyTestFolder m_Folder;
    kyRecordingHost m_Host;
    kyScopedHost m_Scoped{m_Host};
    CResponseSpectrumManager m_Kept = CResponseSpectrumManager::Instance();
    std::filesystem::path m_Program, m_User;

    void SetUp() override
    {
        m_Program = m_Folder.path() / "program";
        m_User = m_Folder.path() / "user";
        std::filesystem::create_directories(m_Program);
        m_Host.programData = m_Program;
        m_Host.userData = m_User; // made by the first save
    }
    void TearDown() override { CResponseSpectrumManager::Instance() = m_Kept; }
};

} // namespace

// The library shipped with the program comes back byte for byte once written to the user's folder, and the
// program's copy is never written.
TEST_F(SpectrumLibrary, ShippedFileRoundTripsIntoTheUsersFolder)
{
    const std::filesystem::path shipped = std::filesystem::path(OSTREL_SOURCE_DIR) / "data" / "spectra.dat";
    std::filesystem::copy_file(shipped, m_Program / "spectra.dat");
    const std::string bytes = kyTestFolder::read(m_Program / "spectra.dat");

    kySpectrumLibrary lib;
    ASSERT_TRUE(lib.LoadFile());
    ASSERT_FALSE(lib.m_vecSpectra.empty());
    ASSERT_TRUE(lib.SaveFile());

    EXPECT_EQ(kyTestFolder::read(m_User / "spectra.dat"), bytes);
    EXPECT_EQ(kyTestFolder::read(m_Program / "spectra.dat"), bytes);
    // From now on the user's copy is the one read.
    EXPECT_EQ(SpectrumLibraryReadPath(), (m_User / "spectra.dat").string());
    EXPECT_TRUE(m_Host.messages.empty());
}

// A user folder that cannot be made (a file stands in its place, which even root cannot write into) fails
// the save: it is said, and the manager keeps what it had.
TEST_F(SpectrumLibrary, FailedSaveIsReportedAndLeavesTheManagerAsItWas)
{
    CResponseSpectrumManager::Instance().SetSpectra({{"Default", 0, {{0, 1}, {1, 1}}}});
    m_Folder.write("user", "not a folder");
    kySpectrumLibrary lib;
    lib.m_vecSpectra = {{"Default", 0, {{0, 1}, {1, 1}}}, {"Added", 0, {{0, 2}, {1, 2}}}};

    EXPECT_FALSE(lib.SaveFile());

    EXPECT_EQ(CResponseSpectrumManager::Instance().GetSpectra().size(), 1u);
    EXPECT_FALSE(m_Host.messages.empty());
    EXPECT_EQ(kyTestFolder::read(m_User), "not a folder");
}

TEST_F(SpectrumLibrary, MissingFileLeavesAnEmptyListAndSaysSo)
{
    kySpectrumLibrary lib;
    lib.m_vecSpectra = {{"stale", 0, {}}};
    EXPECT_FALSE(lib.LoadFile());
    EXPECT_TRUE(lib.m_vecSpectra.empty());
    ASSERT_EQ(m_Host.messages.size(), 1u);
}

TEST_F(SpectrumLibrary, TheFirstSpectrumStaysAndGeneratedOnesAreOnlyViewed)
{
    kySpectrumLibrary lib;
    lib.m_vecSpectra = {{"Default", 0, {}}, {"A", 0, {}}, {"UBC", 1, {}}, {"B", 0, {}}};
    EXPECT_TRUE(lib.IsReadOnly(0));
    EXPECT_FALSE(lib.IsReadOnly(1));
    EXPECT_TRUE(lib.IsReadOnly(2));

    EXPECT_TRUE(lib.DeleteSelected({0, 1, 3}));
    ASSERT_EQ(lib.m_vecSpectra.size(), 2u);
    EXPECT_EQ(lib.m_vecSpectra[0].label, "Default");
    EXPECT_EQ(lib.m_vecSpectra[1].label, "UBC");
    EXPECT_FALSE(lib.DeleteSelected({1}));
    const auto rows = lib.Rows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].points, "0");
}
