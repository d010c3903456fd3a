/*
 * Exercises CResponseSpectrumManager as a library of named spectra: interpolation, lookup, checks
 * against a model's spectrum, name proposals, and a binary file that must survive a round trip.
 * The fixture gives each test its own folder, a host that records messages, and an empty library
 * to fill through SetSpectra. File tests save spectra, inspect or damage the raw bytes with the
 * little-endian helpers, and load the result back. Failure tests look at the return value together
 * with what is left in the library or on disk and which messages were recorded.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <signal.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "fem/solvers/CResponseSpectrumManager.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsGeneralTools.h"
#include "tools/kvsHost.h"

namespace {

kySpectrum spectrum(const std::string& label, std::vector<kySpectrumDataPoint> points, int flag = 0)
{
    kySpectrum s;
    s.label = label;
    s.generated = flag;
    s.points = std::move(points);
    return s;
}

std::int32_t int32_at(const std::string& bytes, std::size_t offset)
{
    // Builds the value from the highest byte down, so the result does not depend on the host's
    // byte order. The cast to unsigned char matters: a plain char of 0xFF could sign-extend and
    // overwrite the bytes already gathered.
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i)
        u = u << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return static_cast<std::int32_t>(u);
}

void set_int32(std::string& bytes, std::size_t offset, std::int32_t v)
{
    // Lowest byte first, the mirror of int32_at. Going through uint32_t makes the shifts well
    // defined for negative values: -5 is stored as FB FF FF FF.
    for (int i = 0; i < 4; ++i)
        bytes[offset + i] = static_cast<char>(static_cast<std::uint32_t>(v) >> (8 * i) & 0xFF);
}

double double_at(const std::string& bytes, std::size_t offset)
{
    std::uint64_t u = 0;
    for (int i = 7; i >= 0; --i)
        u = u << 8 | static_cast<unsigned char>(bytes[offset + i]);
    double d;
    // memcpy carries the bit pattern over unchanged; reading the integer through a double pointer
    // would break the aliasing rules.
    std::memcpy(&d, &u, sizeof d);
    return d;
}

// ASCE 7-16 11.4.6 design spectrum, TL = 8 s.
double asce7(double T, double sds, double sd1)
{
    // With sds = 1.0 and sd1 = 0.6, t0 is 0.12 and ts is 0.6: T = 0 gives 0.4, the plateau gives
    // 1.0, T = 1 gives 0.6 and T = 10 gives 0.6 * 8 / 100 = 0.048. Neighbouring branches meet at
    // t0, ts and tl, so rounding at a corner does not matter.
    const double t0 = 0.2 * sd1 / sds, ts = sd1 / sds, tl = 8.0;
    if (T < t0)
        return sds * (0.4 + 0.6 * T / t0);
    if (T <= ts)
        return sds;
    if (T <= tl)
        return sd1 / T;
    return sd1 * tl / (T * T);
}

class SpectrumLibrary : public testing::Test {
protected:
    kyTestFolder m_Folder;
    kyRecordingHost m_Host;
    // Must stay below m_Host: members are built in order and destroyed in reverse, so the host
    // exists for as long as it is installed.
    kyScopedHost m_Scoped{m_Host};
    CResponseSpectrumManager m_Lib = CResponseSpectrumManager::Instance();

    // Two spectra of 2 and 3 points, saved; returns the file's bytes.
    std::string savedPair(const std::filesystem::path& file)
    {
        m_Lib.SetSpectra(
            {spectrum("Soft", {{0.1, 0.5}, {1.0, 0.2}}, 1), spectrum("Rock", {{0.0, 0.3}, {0.5, 0.75}, {2.0, 0.1}})});
        EXPECT_EQ(m_Lib.SaveFile(file.string()), 1);
        return kyTestFolder::read(file);
    }

    std::vector<std::string> folderEntries() const
    {
        // Directory order is unspecified, so callers compare against a single expected name.
        // Subfolders are listed by name too, but not entered.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(m_Folder.path()))
            names.push_back(e.path().filename().string());
        return names;
    }
};

} // namespace

TEST_F(SpectrumLibrary, InterpolatesAndHoldsTheEndValues)
{
    const kySpectrum s = spectrum("S", {{0.1, 0.5}, {1.0, 0.2}});
    struct Case {
        double period, expected;
    };
    // The period 0.325 lies a quarter of the way from 0.1 to 1.0, hence 0.5 - 0.25 * 0.3 = 0.425.
    // Periods outside the range, negative ones included, take the nearest end value.
    const Case cases[] = {{0.05, 0.5}, {0.1, 0.5}, {0.55, 0.35}, {0.325, 0.425}, {1.0, 0.2}, {2.0, 0.2}, {-1.0, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        EXPECT_NEAR(m_Lib.GetValue(s, c.period), c.expected, 1e-15);
    }
    // One point is not enough to interpolate: the result is 0 even at that point's own period, not
    // the held value 0.9.
    EXPECT_EQ(m_Lib.GetValue(spectrum("one", {{0.5, 0.9}}), 0.5), 0.0);
    EXPECT_EQ(m_Lib.GetValue(spectrum("none", {}), 0.5), 0.0);
    EXPECT_EQ(m_Lib.GetValue(s, std::numeric_limits<double>::quiet_NaN()), 0.0);

    m_Lib.SetSpectra({s});
    EXPECT_NEAR(m_Lib.GetValue(0, 0.55), 0.35, 1e-15);
    EXPECT_EQ(m_Lib.GetValue(-1, 0.55), 0.0);
    EXPECT_EQ(m_Lib.GetValue(1, 0.55), 0.0);
}

TEST_F(SpectrumLibrary, FindsByIndexAndNameIgnoringCase)
{
    // Two labels that differ only in case: the name search returns the first, while the second can
    // still be reached by its index.
    m_Lib.SetSpectra({spectrum("ABC", {{0.1, 0.5}, {1.0, 0.2}}), spectrum("abc", {{0.0, 1.0}, {1.0, 1.0}})});
    EXPECT_EQ(m_Lib.FindSpectrum("abc"), 0);
    EXPECT_EQ(m_Lib.FindSpectrum("xyz"), -1);

    kySpectrum out = spectrum("untouched", {});
    // Index 2 is one past the end. A failed lookup must leave the caller's spectrum unchanged,
    // which the label checked below shows.
    EXPECT_FALSE(m_Lib.FindSpectrum(out, 2));
    EXPECT_FALSE(m_Lib.FindSpectrum(out, -1));
    EXPECT_EQ(out.label, "untouched");
    EXPECT_TRUE(m_Lib.FindSpectrum(out, 1));
    EXPECT_EQ(out.label, "abc");
    EXPECT_EQ(out.points.size(), 2u);
}

TEST_F(SpectrumLibrary, ChecksAModelSpectrumAgainstTheLibrary)
{
    EXPECT_EQ(m_Lib.CheckSpectrum(spectrum("", {{0.1, 0.5}})), 0); // even for an empty library

    const std::vector<kySpectrumDataPoint> pts{{0.1, 0.5}, {0.5, 0.4}, {1.0, 0.2}};
    // The match sits second and carries flag 1, so the search has to go past the first entry and
    // the comparison has to ignore the flag.
    m_Lib.SetSpectra({spectrum("Other", pts), spectrum("Site D", pts, 1)});
    struct Case {
        const char* name;
        kySpectrum s;
        int expected;
    };
    // 1 means the library holds the same spectrum, -1 that the name is unknown or the data differ.
    // A relative period error of 4e-7 still passes, while 1.001 against 1.0 does not.
    const Case cases[] = {
        {"same, other case and flag", spectrum("site d", pts, 0), 1},
        {"within tolerance", spectrum("Site D", {{0.1, 0.5}, {0.5, 0.4}, {1.0 * (1 + 4e-7), 0.2}}), 1},
        {"third period differs", spectrum("Site D", {{0.1, 0.5}, {0.5, 0.4}, {1.001, 0.2}}), -1},
        {"value differs", spectrum("Site D", {{0.1, 0.5}, {0.5, 0.41}, {1.0, 0.2}}), -1},
        {"fewer points", spectrum("Site D", {{0.1, 0.5}, {0.5, 0.4}}), -1},
        {"unknown name", spectrum("Site E", pts), -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(m_Lib.CheckSpectrum(c.s), c.expected);
    }
}

TEST_F(SpectrumLibrary, ProposesUnusedNames)
{
    EXPECT_EQ(m_Lib.FindUniqueSpectrumName({}, "S"), "S");
    // "s_1" occupies S_1 because case is ignored, so the next free suffix is 2.
    EXPECT_EQ(m_Lib.FindUniqueSpectrumName({spectrum("S", {}), spectrum("s_1", {})}, "S"), "S_2");

    // The suffix must survive the label's length limit, or the saved name would collide.
    const std::string longName(kLabelChars, 'x');
    // The base gives up two characters to make room for "_1", which keeps the total at
    // kLabelChars.
    const std::string unique = m_Lib.FindUniqueSpectrumName({spectrum(longName, {})}, longName);
    EXPECT_EQ(unique, std::string(kLabelChars - 2, 'x') + "_1");

    // Takes T and T_1 to T_9999. With those gone the search gives up and returns an empty name,
    // which a caller has to check for.
    std::vector<kySpectrum> all{spectrum("T", {})};
    for (int i = 1; i < 10000; ++i)
        all.push_back(spectrum("T_" + std::to_string(i), {}));
    EXPECT_EQ(m_Lib.FindUniqueSpectrumName(all, "t"), "");
}

TEST_F(SpectrumLibrary, FileLayout)
{
    const std::string bytes = savedPair(m_Folder.path() / "spectra.dat");
    // A 4-byte count, then per spectrum a 264-byte header (256 of label, 4 of flag, 4 of point
    // count) and 16 bytes per point: 4 + 296 + 312 = 612.
    ASSERT_EQ(bytes.size(), 4u + (264 + 16 * 2) + (264 + 16 * 3));
    EXPECT_EQ(int32_at(bytes, 0), 2);
    // The length 10 is needed because the literal contains zeros; without it the string would end
    // after "S".
    EXPECT_EQ(bytes.substr(4, 10), std::string("S\0o\0f\0t\0\0\0", 10)); // UTF-16LE, zero-filled
    EXPECT_EQ(bytes.substr(4 + 8, 248), std::string(248, '\0'));
    EXPECT_EQ(int32_at(bytes, 4 + 256), 1);
    EXPECT_EQ(int32_at(bytes, 4 + 260), 2);
    EXPECT_EQ(double_at(bytes, 4 + 264), 0.1);
    EXPECT_EQ(double_at(bytes, 4 + 272), 0.5);
    EXPECT_EQ(double_at(bytes, 4 + 280), 1.0);
    // The second record starts at 4 + 264 + 32 = 300.
    EXPECT_EQ(int32_at(bytes, 300 + 260), 3);

    // Loads into a second object, so the values checked come from the file and not from what m_Lib
    // still holds.
    CResponseSpectrumManager back = CResponseSpectrumManager::Instance();
    ASSERT_EQ(back.LoadFile((m_Folder.path() / "spectra.dat").string()), 1);
    ASSERT_EQ(back.GetSpectra().size(), 2u);
    EXPECT_EQ(back.GetSpectra()[0].label, "Soft");
    EXPECT_EQ(back.GetSpectra()[0].generated, 1);
    EXPECT_EQ(back.GetSpectra()[1].points[1].acceleration, 0.75);
    EXPECT_TRUE(m_Host.messages.empty());
}

TEST_F(SpectrumLibrary, LabelsBeyondAsciiAndTheFieldSize)
{
    const auto file = m_Folder.path() / "labels.dat";
    // These characters take two, three and four bytes in UTF-8, and the last needs a surrogate
    // pair in UTF-16. The second label is longer than the field and comes back cut to kLabelChars.
    m_Lib.SetSpectra({spectrum("Zone \xC3\x9F \xE2\x82\xAC \xF0\x9F\x8C\x8B", {{0.0, 1.0}}),
                      spectrum(std::string(200, 'L'), {{0.0, 1.0}})});
    ASSERT_EQ(m_Lib.SaveFile(file.string()), 1);
    CResponseSpectrumManager back = CResponseSpectrumManager::Instance();
    ASSERT_EQ(back.LoadFile(file.string()), 1);
    EXPECT_EQ(back.GetSpectra()[0].label, m_Lib.GetSpectra()[0].label);
    EXPECT_EQ(back.GetSpectra()[1].label, std::string(kLabelChars, 'L'));

    // A label field with no terminating zero yields at most a label's worth of characters.
    std::string bytes = kyTestFolder::read(file);
    // 128 units of two bytes fill the first record's 256-byte label field completely, starting
    // just after the count.
    for (std::size_t i = 0; i < 128; ++i) {
        bytes[4 + 2 * i] = 'Q';
        bytes[4 + 2 * i + 1] = 0;
    }
    m_Folder.write("full.dat", bytes);
    ASSERT_EQ(back.LoadFile((m_Folder.path() / "full.dat").string()), 1);
    EXPECT_EQ(back.GetSpectra()[0].label, std::string(kLabelChars, 'Q'));
}

TEST_F(SpectrumLibrary, FailedLoadLeavesTheLibraryAsItWas)
{
    const std::string good = savedPair(m_Folder.path() / "good.dat");
    const std::size_t second = 4 + 264 + 32; // offset of the second record
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Entries 4, 7, 8 and 9 start as intact copies and are patched by position below, so inserting
    // or reordering cases means changing those indices.
    std::vector<Case> cases = {
        {"empty file", ""},
        {"too short for the count", good.substr(0, 3)},
        {"count 0", std::string(4, '\0')},
        {"count -1", "\xFF\xFF\xFF\xFF"},
        {"count beyond the file", good},
        {"ends inside a label", good.substr(0, 100)},
        {"ends before a point count", good.substr(0, second + 258)},
        {"point count 0", good},
        {"point count -5", good},
        {"point count beyond the file", good},
        {"ends inside the last points", good.substr(0, good.size() - 8)},
    };
    set_int32(cases[4].bytes, 0, 0x7FFFFFFF);
    // The damage is in the second record, after a first one that reads correctly. A loader that
    // stored spectra as it went would fail the check for "Kept".
    set_int32(cases[7].bytes, second + 260, 0);
    set_int32(cases[8].bytes, second + 260, -5);
    set_int32(cases[9].bytes, second + 260, 0x7FFFFFFF);

    const std::vector<kySpectrum> before{spectrum("Kept", {{0.2, 0.9}, {0.4, 0.8}})};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refilled for each case, so one case cannot hide or cause a failure in the next.
        m_Lib.SetSpectra(before);
        const auto file = m_Folder.write("bad.dat", c.bytes);
        EXPECT_EQ(m_Lib.LoadFile(file.string()), 0);
        ASSERT_EQ(m_Lib.GetSpectra().size(), 1u);
        EXPECT_EQ(m_Lib.GetSpectra()[0].label, "Kept");
        EXPECT_EQ(m_Lib.GetSpectra()[0].points.size(), 2u);
    }
    EXPECT_TRUE(m_Host.messages.empty()); // the caller reports these

    // Unlike damaged contents, a file that cannot be opened is reported by LoadFile itself.
    const std::string missing = (m_Folder.path() / "missing.dat").string();
    EXPECT_EQ(m_Lib.LoadFile(missing), 0);
    ASSERT_EQ(m_Host.messages.size(), 1u);
    EXPECT_EQ(m_Host.messages[0].text, "Error opening the spectra file " + missing);
    EXPECT_EQ(m_Host.messages[0].buttons, kyMB_OK);
    EXPECT_EQ(m_Lib.GetSpectra()[0].label, "Kept");
}

TEST_F(SpectrumLibrary, EmptyListSavesAZeroCountThatDoesNotLoad)
{
    const auto file = m_Folder.path() / "empty.dat";
    ASSERT_EQ(m_Lib.SaveFile(file.string()), 1);
    EXPECT_EQ(kyTestFolder::read(file), std::string(4, '\0'));
    m_Lib.SetSpectra({spectrum("Kept", {{0.0, 1.0}})});
    EXPECT_EQ(m_Lib.LoadFile(file.string()), 0);
    EXPECT_EQ(m_Lib.GetSpectra().size(), 1u);
}

TEST_F(SpectrumLibrary, SaveReplacesTheFileOnlyWhenFullyWritten)
{
    const auto file = m_Folder.path() / "spectra.dat";
    savedPair(file);
    m_Lib.SetSpectra({spectrum("New", {{0.0, 1.0}, {1.0, 0.5}})});
    ASSERT_EQ(m_Lib.SaveFile(file.string()), 1);
    // The new file is shorter than the 612 bytes it replaces, so a leftover tail of the old one
    // would show in the size.
    EXPECT_EQ(kyTestFolder::read(file).size(), 4u + 264 + 32);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"spectra.dat"}); // no temporary file left

    // A write that fails part way (file size limit) keeps the old file and reports.
    m_Lib.SetSpectra({spectrum("Big", std::vector<kySpectrumDataPoint>(4000, {1.0, 1.0}))});
    const std::string replaced = kyTestFolder::read(file);
    // Meant for a child process: the ignored signal and the lowered hard limit would otherwise
    // stay in force for the tests that follow. With SIGXFSZ ignored, an oversized write returns an
    // error instead of ending the process.
    auto saveUnderLimit = [&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // 1024 bytes against the 4 + 264 + 64000 that the big spectrum needs, so the write has to
        // fail part way.
        rlimit limit{1024, 1024};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // The parent cannot see messages recorded in the child, so they are checked here and the
        // verdict travels back as the exit code.
        kyRecordingHost host;
        kyScopedHost scoped(host);
        const int ok = m_Lib.SaveFile(file.string());
        const bool reported =
            host.messages.size() == 1 && host.messages[0].text == "Error writing the spectra file " + file.string();
        ::_exit(ok == 0 && reported ? 0 : 1);
    };
    EXPECT_EXIT(saveUnderLimit(), testing::ExitedWithCode(0), "");
    EXPECT_EQ(kyTestFolder::read(file), replaced);
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"spectra.dat"});
}

TEST_F(SpectrumLibrary, SaveFailuresAreReported)
{
    m_Lib.SetSpectra({spectrum("S", {{0.0, 1.0}})});

    const std::string noFolder = (m_Folder.path() / "absent" / "spectra.dat").string();
    EXPECT_EQ(m_Lib.SaveFile(noFolder), 0);

    // The target cannot be replaced (a folder of that name holding a file): nothing of it is lost.
    const auto blocked = m_Folder.path() / "blocked.dat";
    // Writing this file turns blocked.dat into a folder, so the final replacement fails although
    // the new data could be written beside it.
    m_Folder.write("blocked.dat/keep.txt", "keep");
    EXPECT_EQ(m_Lib.SaveFile(blocked.string()), 0);
    EXPECT_EQ(kyTestFolder::read(blocked / "keep.txt"), "keep");
    EXPECT_EQ(folderEntries(), std::vector<std::string>{"blocked.dat"});

    // The wording tells the two failures apart: the first could not be opened, the second could
    // not be put in place.
    ASSERT_EQ(m_Host.messages.size(), 2u);
    EXPECT_EQ(m_Host.messages[0].text, "Error opening the spectra file " + noFolder);
    EXPECT_EQ(m_Host.messages[1].text, "Error writing the spectra file " + blocked.string());
}

// The library shipped with the program: ASCE 7 design spectra that read back and save byte for byte.
TEST_F(SpectrumLibrary, ShippedLibrary)
{
    m_Host.userData = m_Folder.path() / "user"; // empty: the program's file is the one found
    const std::string path = GetSpectrumFileName();
    ASSERT_EQ(m_Lib.LoadFile(path), 1) << path;

    struct Case {
        const char* label;
        double sds, sd1;
    };
    const Case cases[] = {{"ASCE7_SDS0.25_SD1_0.10_TL8", 0.25, 0.10},
                          {"ASCE7_SDS0.50_SD1_0.20_TL8", 0.50, 0.20},
                          {"ASCE7_SDS1.00_SD1_0.60_TL8", 1.00, 0.60},
                          {"asce7_sds1.50_sd1_0.90_tl8", 1.50, 0.90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const int i = m_Lib.FindSpectrum(c.label);
        ASSERT_GE(i, 0);
        const double ts = c.sd1 / c.sds;
        // Covers both sides of each branch and the corners 0.2 * ts, ts and 8.0, where a chord
        // across a missing point would show.
        for (double T : {0.0, 0.1 * ts, 0.2 * ts, 0.5 * ts, ts, 0.7, 1.0, 1.37, 2.0, 3.3, 5.0, 7.9, 8.0, 9.1, 10.0}) {
            SCOPED_TRACE(T);
            const double exact = asce7(T, c.sds, c.sd1);
            const double sa = m_Lib.GetValue(i, T);
            EXPECT_NEAR(sa, exact, 1e-3 * exact + 1e-6);
            EXPECT_GE(sa, exact - 1e-6); // chords of the convex branches lie on the safe side
        }
        // The table ends at 10 s, so 20 s returns the 10 s value, sd1 * 8 / 100, rather than
        // following the formula down to sd1 * 8 / 400.
        EXPECT_NEAR(m_Lib.GetValue(i, 20.0), c.sd1 * 8.0 / 100.0, 1e-6); // held at the last point
        EXPECT_NEAR(m_Lib.GetValue(i, -1.0), 0.4 * c.sds, 1e-6);         // held at the first point
    }

    const auto copy = m_Folder.path() / "copy.dat";
    ASSERT_EQ(m_Lib.SaveFile(copy.string()), 1);
    EXPECT_EQ(kyTestFolder::read(copy), kyTestFolder::read(path));
}
