/*
 * Checks the reading of a rebar text file and the lookup of a bar by its designation. A reading
 * test gives bLoadBarDatabase a path, a list of sets and a current index, and there are three
 * outcomes: true with both values replaced, false with one message when the file cannot be opened,
 * and a kyException when a record is bad. In the last two the caller's list and index must stay as
 * they were. A recording host collects the messages so that tests can count them. The last test
 * ties the shipped file to the criteria defaults, which pick bars by their position in it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <locale>
#include <string>
#include <unistd.h>
#include <vector>

#include "rc/CkyRcManager.h"
#include "testsupport/kyTestFolder.h"
#include "tools/kvsHost.h"
#include "tools/kyCriteriaRecords.h"
#include "tools/kyException.h"

namespace fs = std::filesystem;

namespace {

// Three US bars: the smallest file that has every kind of line.
const char* const kThreeBars = "1\n0\nUS 3\n3 0.375 0.11\n4 0.5 0.2\n5 0.625 0.31\n";

class RebarFile : public testing::Test {
protected:
    // Each call uses the same file name, so a loop over cases reads the text it has just written.
    // The path is returned as a string, ready for bLoadBarDatabase.
    std::string Write(const std::string& text) { return m_Folder.write("RcSections.ini", text).string(); }

    // The caller's sets before a read, so that a failed read can be seen to leave them alone.
    static std::vector<kyBarDatabase> Previous()
    {
        // The name and the single bar differ from what the tests write, so a leftover or a partly
        // replaced list shows at once.
        kyBarDatabase old;
        old.name = "Old";
        old.bars.emplace_back(6, 0.75, 0.44);
        return {old};
    }

    kyTestFolder m_Folder;
    // Must be declared before m_scoped, which is built from a reference to it; members are
    // destroyed in reverse order, so the host also outlives the scope.
    kyRecordingHost m_host;
    kyScopedHost m_scoped{m_host};
};

// Expects the list from Previous() and a current index of 7, the value the failure tests set
// before the read. A failed ASSERT here leaves this helper but not the calling test, so a loop
// goes on to its next case.
void ExpectUnchanged(const std::vector<kyBarDatabase>& databases, int current)
{
    // Fatal, because the next checks index the first set.
    ASSERT_EQ(databases.size(), 1u);
    EXPECT_EQ(databases[0].name, "Old");
    EXPECT_EQ(databases[0].bars.size(), 1u);
    EXPECT_EQ(current, 7);
}

} // namespace

TEST_F(RebarFile, ReadsThreeBarsWithEitherLineEnd)
{
    struct Case {
        const char* what;
        std::string text;
    };
    // The three texts hold the same data, so one expected table serves them. The last shows that
    // words after the numbers are passed over and that the final record needs no line end.
    const Case cases[] = {
        {"LF", kThreeBars},
        {"CR LF", "1\r\n0\r\nUS 3\r\n3 0.375 0.11\r\n4 0.5 0.2\r\n5 0.625 0.31\r\n"},
        {"no final line end, comments as written by the dialog",
         "1 // number of rebar databases\n0 // current database index (0-based)\n"
         "US 3 // database_name, number_of_bars\n3 0.375 0.11 //designation, bar_diameter(inch), bar_area(inch^2)\n"
         "4 0.5 0.2\n5 0.625 0.31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from an old set proves that a good read replaces the list: appending would give
        // two sets, not one.
        std::vector<kyBarDatabase> databases = Previous();
        int current = 7;
        ASSERT_TRUE(CkyRcManager::bLoadBarDatabase(databases, current, Write(c.text)));
        EXPECT_EQ(current, 0);
        ASSERT_EQ(databases.size(), 1u);
        EXPECT_EQ(databases[0].name, "US");
        ASSERT_EQ(databases[0].bars.size(), 3u);
        const kyBar expected[] = {{3, 0.375, 0.11}, {4, 0.5, 0.2}, {5, 0.625, 0.31}};
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(databases[0].bars[i].number, expected[i].number);
            EXPECT_DOUBLE_EQ(databases[0].bars[i].diameter, expected[i].diameter);
            EXPECT_DOUBLE_EQ(databases[0].bars[i].area, expected[i].area);
        }
    }
    EXPECT_TRUE(m_host.messages.empty());
}

// The file's second line is a zero-based index: with two sets, 1 selects "Metric". Each header's
// count tells how many bar lines follow before the next header, here one and then two.
TEST_F(RebarFile, SeveralSetsKeepTheirOrderAndTheCurrentIndex)
{
    std::vector<kyBarDatabase> databases;
    int current = -1;
    ASSERT_TRUE(CkyRcManager::bLoadBarDatabase(
        databases, current, Write("2\n1\nUS 1\n4 0.5 0.2\nMetric 2\n10 0.445 0.155\n15 0.63 0.31\n")));
    EXPECT_EQ(current, 1);
    ASSERT_EQ(databases.size(), 2u);
    EXPECT_EQ(databases[0].name, "US");
    EXPECT_EQ(databases[1].name, "Metric");
    ASSERT_EQ(databases[1].bars.size(), 2u);
    // Bar 15 is the last line of the last set, so a reader that lost step between the sets would
    // not find it here.
    EXPECT_EQ(databases[1].bars[1].number, 15);
}

// A comma-decimal desktop locale must not change how "0.375" reads.
TEST_F(RebarFile, NumbersReadInTheClassicLocale)
{
    // Changes just the decimal point; a reader that followed this locale would stop at the "." in
    // "0.375".
    struct CommaDecimal : std::numpunct<char> {
        char do_decimal_point() const override { return ','; }
    };
    // The new locale takes ownership of the facet, so there is no delete. The global locale is
    // shared by the whole process and must be put back before the test can return.
    const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::vector<kyBarDatabase> databases;
    int current = -1;
    bool ok = false;
    // An exception is caught here rather than left to end the test, because the next line still
    // has to restore the locale. The fatal check of ok waits until after that for the same reason.
    EXPECT_NO_THROW(ok = CkyRcManager::bLoadBarDatabase(databases, current, Write(kThreeBars)));
    std::locale::global(saved);
    ASSERT_TRUE(ok);
    ASSERT_EQ(databases.size(), 1u);
    EXPECT_DOUBLE_EQ(databases[0].bars[0].diameter, 0.375);
}

// With a set count of zero, an index line of 0 or -1 is accepted and current becomes -1 in either
// case. This is a successful read, so unlike a failed one it clears the caller's old sets.
TEST_F(RebarFile, NoSetsGiveAnEmptyListAndNoCurrentSet)
{
    for (const char* text : {"0\n0\n", "0\n-1\n", ""}) {
        SCOPED_TRACE(testing::Message() << '"' << text << '"');
        std::vector<kyBarDatabase> databases = Previous();
        int current = 7;
        EXPECT_TRUE(CkyRcManager::bLoadBarDatabase(databases, current, Write(text)));
        EXPECT_TRUE(databases.empty());
        EXPECT_EQ(current, -1);
    }
}

// Records are checked for form, range and number. With one set the only valid index is 0, so -1
// and 1 both fail. A count can fit an int and still be refused: 2147483647 sets are announced but
// the file holds one.
TEST_F(RebarFile, BadRecordsThrowAndLeaveTheSetsAlone)
{
    struct Case {
        const char* what;
        const char* text;
    };
    const Case cases[] = {
        {"header count not a number", "1\n0\nUS x\n3 0.375 0.11\n"},
        {"header without count", "1\n0\nUS\n"},
        {"empty header", "1\n0\n\n3 0.375 0.11\n"},
        {"bar without area", "1\n0\nUS 2\n3 0.375 0.11\n4 0.5\n"},
        {"bar diameter not a number", "1\n0\nUS 1\n3 abc 0.11\n"},
        {"bad last line", "1\n0\nUS 2\n3 0.375 0.11\n#4 0.5 0.2\n"},
        {"zero area", "1\n0\nUS 1\n3 0.375 0\n"},
        {"negative diameter", "1\n0\nUS 1\n3 -0.375 0.11\n"},
        {"fewer bars than announced", "1\n0\nUS 3\n3 0.375 0.11\n4 0.5 0.2\n"},
        {"fewer sets than announced", "2\n0\nUS 1\n3 0.375 0.11\n"},
        {"negative set count", "-1\n0\n"},
        {"set count beyond int", "99999999999\n0\nUS 1\n3 0.375 0.11\n"},
        {"set count more than the file holds", "2147483647\n0\nUS 1\n3 0.375 0.11\n"},
        {"negative bar count", "1\n0\nUS -2\n"},
        {"bar count more than the file holds", "1\n0\nUS 2000000000\n3 0.375 0.11\n"},
        {"bar count beyond int", "1\n0\nUS 99999999999\n3 0.375 0.11\n"},
        {"current index negative", "1\n-1\nUS 1\n3 0.375 0.11\n"},
        {"current index past the last set", "1\n1\nUS 1\n3 0.375 0.11\n"},
        {"current index huge", "1\n2147483647\nUS 1\n3 0.375 0.11\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<kyBarDatabase> databases = Previous();
        int current = 7;
        try {
            CkyRcManager::bLoadBarDatabase(databases, current, Write(c.text));
            // Records a failure without throwing, so the loop goes on. An exception of another
            // type is not caught below and fails the test.
            ADD_FAILURE() << "no exception";
        } catch (const kyException& e) {
            EXPECT_STREQ(e.what(), "RC input error");
        }
        // Stands after the try block so that it runs whether or not the read threw. Several cases
        // fail after good lines were read, such as a bad second bar, and those lines must not
        // reach the caller either.
        ExpectUnchanged(databases, current);
    }
    EXPECT_TRUE(m_host.messages.empty());
}

// A record is cut at 255 characters and a name at 127. The first header has 202 characters, so its
// count survives while its name is shortened. In the bar line, 12 characters and 300 blanks put "9
// 9 9" past the cut.
TEST_F(RebarFile, LongLinesAndNamesAreCut)
{
    const std::string longName(200, 'N');
    // The bar line runs past 255 characters; what follows the cut is not taken for another line.
    const std::string text = "1\n0\n" + longName + " 2\n3 0.375 0.11" + std::string(300, ' ') + "9 9 9\n4 0.5 0.2\n";
    std::vector<kyBarDatabase> databases;
    int current = -1;
    ASSERT_TRUE(CkyRcManager::bLoadBarDatabase(databases, current, Write(text)));
    ASSERT_EQ(databases.size(), 1u);
    EXPECT_EQ(databases[0].name, std::string(127, 'N'));
    ASSERT_EQ(databases[0].bars.size(), 2u);
    // The second bar is number 4, so the tail "9 9 9" was dropped and not read as a bar of its
    // own.
    EXPECT_EQ(databases[0].bars[1].number, 4);

    // A header whose count lies past the cut has lost it.
    std::vector<kyBarDatabase> kept = Previous();
    int keptCurrent = 7;
    // Here 300 letters fill the record before the count is reached, so this is a header without a
    // count and an input error, not a shortened name.
    EXPECT_THROW(CkyRcManager::bLoadBarDatabase(kept, keptCurrent,
                                                Write("1\n0\n" + std::string(300, 'N') + " 1\n3 0.375 0.11\n")),
                 kyException);
    ExpectUnchanged(kept, keptCurrent);
}

TEST_F(RebarFile, UnopenableFileShowsOneMessage)
{
    // The second path is the folder itself: it exists but cannot be read as a file, and gets the
    // same message as a missing one.
    for (const fs::path& path : {m_Folder.path() / "missing.ini", m_Folder.path()}) {
        SCOPED_TRACE(path.string());
        // The host lives for the whole test, so the first path's message would otherwise be
        // counted with the second's.
        m_host.messages.clear();
        std::vector<kyBarDatabase> databases = Previous();
        int current = 7;
        EXPECT_FALSE(CkyRcManager::bLoadBarDatabase(databases, current, path.string()));
        ASSERT_EQ(m_host.messages.size(), 1u);
        EXPECT_EQ(m_host.messages[0].text, "Error opening file " + path.string() + ".");
        EXPECT_EQ(m_host.messages[0].buttons, kyMB_OK);
        ExpectUnchanged(databases, current);
    }
}

// The result is a zero-based position in bars, not the bar number, and -1 means no match. The text
// must match as a whole: a missing "#", a leading zero or a blank at either end is enough to miss.
TEST(RebarFindBarIndex, MatchesTheDesignation)
{
    kyBarDatabase us;
    // Number 4 stands at positions 1 and 3, and "#4" must give 1, the first of them.
    us.bars = {{3, 0.375, 0.11}, {4, 0.5, 0.2}, {5, 0.625, 0.31}, {4, 0.5, 0.2}};
    struct Case {
        const char* name;
        int index;
    };
    // "#n" has no letters, so the case rule cannot change a match.
    const Case cases[] = {{"#3", 0}, {"#4", 1},   {"#5", 2},   {"#9", -1},  {"#99", -1},
                          {"4", -1}, {"#04", -1}, {" #4", -1}, {"#4 ", -1}, {"", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CkyRcManager::FindBarIndex(&us, c.name), c.index);
    }
    EXPECT_EQ(CkyRcManager::FindBarIndex(nullptr, "#4"), -1);
    EXPECT_EQ(CkyRcManager::FindBarIndex(&us, "#"), -1);
}

// The file shipped beside the program: ASTM A615 bars #3 to #18.
TEST(RebarShippedFile, HoldsTheAstmBarsTheCriteriaDefaultsExpect)
{
    // This test has no fixture, so it sets up its own host before the read.
    kyRecordingHost host;
    kyScopedHost scoped(host);
    std::vector<kyBarDatabase> databases;
    int current = -1;
    ASSERT_TRUE(CkyRcManager::bLoadBarDatabase(databases, current,
                                               (fs::path(OSTREL_SOURCE_DIR) / "data" / "RcSections.ini").string()));
    // The checks of size and index are fatal because the rest of the test indexes the list.
    ASSERT_EQ(databases.size(), 1u);
    ASSERT_EQ(current, 0);
    const kyBarDatabase& us = databases[0];
    EXPECT_EQ(us.name, "US");
    ASSERT_EQ(us.bars.size(), 11u);

    const int numbers[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 14, 18};
    // The size was asserted to be 11, the length of numbers, so numbers[i] stays in range.
    for (std::size_t i = 0; i < us.bars.size(); ++i) {
        SCOPED_TRACE(us.bars[i].number);
        EXPECT_EQ(us.bars[i].number, numbers[i]);
        // The table gives areas to the hundredth of a square inch, so #4 (0.20 against 0.196) is 2 % off the
        // circle of its diameter: compare within the rounding instead.
        const double d = us.bars[i].diameter;
        // For #8 the circle gives 0.7854 against 0.79 in the table, a difference of 0.0046 that
        // just fits the tolerance.
        EXPECT_NEAR(us.bars[i].area, M_PI * d * d / 4.0, 0.005);
        // Sizes #3 to #8 are n/8 inch.
        if (us.bars[i].number <= 8) {
            EXPECT_DOUBLE_EQ(d, us.bars[i].number / 8.0);
        }
    }
    const int n8 = CkyRcManager::FindBarIndex(&us, "#8");
    // Guards the indexing below against the -1 of a failed lookup.
    ASSERT_GE(n8, 0);
    EXPECT_DOUBLE_EQ(us.bars[n8].area, 0.79);

    // Default criteria: #3 stirrups and ties, #8 column bars.
    const kyColRcCrit column;
    const kyBmRcCrit beam;
    // The criteria hold positions, not bar numbers: #3 is at 0 and #8 at 5 in this file. Inserting
    // or reordering bars in the file would silently change the default bars, and these checks
    // would show it.
    EXPECT_EQ(us.bars[column.colBarStartIndex].number, 8);
    EXPECT_EQ(us.bars[column.colBarEndIndex].number, 8);
    EXPECT_EQ(us.bars[column.stirrupBarIndex].number, 3);
    EXPECT_EQ(us.bars[beam.stirrupBarIndex].number, 3);
}
