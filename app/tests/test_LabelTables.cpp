// The fixed label tables and the default colours: what a slip in a long literal list would break.
#include <gtest/gtest.h>

#include <array>
#include <set>
#include <string>
#include <vector>

#include "app/shell/CMainDoc.h"
#include "app/shell/kvsColorDefaults.h"
#include "app/shell/kvsLabelTables.h"

namespace {

// Read during dynamic initialisation, before main: only constant-initialised tables are safe here.
const std::string kEarlyColorName = ColorItemNames[48];

// COLORREF keeps red in the lowest byte, so Rgb(33, 40, 48) is 0x302821. The shifts bind tighter
// than the bitwise or, hence no parentheses.
constexpr COLORREF Rgb(int r, int g, int b)
{
    return COLORREF(r) | COLORREF(g) << 8 | COLORREF(b) << 16;
}

// Copies the table into strings so that comparisons look at the characters; comparing the const
// char* entries themselves would compare addresses.
template <std::size_t N> std::vector<std::string> Texts(const std::array<const char*, N>& table)
{
    return std::vector<std::string>(table.begin(), table.end());
}

// lb and kip each with in and ft, then N, kN, MT and Kgf each with mm, cm and m.
std::vector<std::string> SixteenUnits(const std::string& pattern)
{
    // The order is the rule being tested: 2 + 2 + 4 x 3 = 16 entries, with the Kgf ones at 13 to
    // 15.
    const std::vector<std::pair<std::string, std::vector<std::string>>> systems = {
        {"lb", {"in", "ft"}},      {"kip", {"in", "ft"}},     {"N", {"mm", "cm", "m"}},
        {"kN", {"mm", "cm", "m"}}, {"MT", {"mm", "cm", "m"}}, {"Kgf", {"mm", "cm", "m"}}};
    std::vector<std::string> out;
    for (const auto& [force, lengths] : systems)
        for (const auto& length : lengths) {
            std::string name;
            // F and L are placeholders and other characters are copied: "F/L^2" with kN and m
            // gives "kN/m^2".
            for (char c : pattern)
                name += c == 'F' ? force : c == 'L' ? length : std::string(1, c);
            out.push_back(name);
        }
    return out;
}

TEST(LabelTables, SixteenEntryUnitTablesFollowTheirRule)
{
    struct Case {
        const char* pattern;
        std::vector<std::string> table;
    };
    const Case cases[] = {
        {"F/L", Texts(ForcePerLengthUnitNames)},    {"F-L", Texts(MomentUnitNames)},
        {"F-L/L", Texts(MomentPerLengthUnitNames)}, {"F/L^2", Texts(PressureUnitNames)},
        {"F/L^3", Texts(DensityUnitNames)},
    };
    // Comparing whole vectors checks the length and the order as well as the texts; the pattern
    // printed on failure tells which table is wrong.
    for (const auto& c : cases)
        EXPECT_EQ(c.table, SixteenUnits(c.pattern)) << c.pattern;
}

TEST(LabelTables, RotationalStiffnessRadianHalfWritesKgNotKgf)
{
    const auto moments = SixteenUnits("F-L");
    // The table holds two runs of sixteen in the same unit order, radians at i and degrees at 16 +
    // i.
    for (int i = 0; i < 16; ++i) {
        std::string perRad = moments[i] + "/rad";
        // Indices 13 to 15 are the Kgf entries. Only their radian form drops the f, so the degree
        // check below uses the unchanged text.
        if (i >= 13)
            perRad.erase(2, 1); // "Kgf-mm" -> "Kg-mm"
        EXPECT_EQ(RotationalStiffnessUnitNames[i], perRad) << i;
        EXPECT_EQ(RotationalStiffnessUnitNames[16 + i], moments[i] + "/deg") << 16 + i;
    }
    EXPECT_STREQ(RotationalStiffnessUnitNames[13], "Kg-mm/rad");
    EXPECT_STREQ(RotationalStiffnessUnitNames[31], "Kgf-m/deg");
}

TEST(LabelTables, ColorNamesAreDistinctProfileKeysInDocumentOrder)
{
    EXPECT_EQ(ColorItemNames.size(), std::size_t(kColorCount));
    const std::set<std::string> distinct(ColorItemNames.begin(), ColorItemNames.end());
    // A set drops duplicates, so equal sizes mean that no name occurs twice. As profile keys, two
    // equal names would share one stored colour.
    EXPECT_EQ(distinct.size(), ColorItemNames.size());
    EXPECT_STREQ(ColorItemNames[0], "Background");
    // This string was copied from the table during dynamic initialisation, so the match shows that
    // the entry was already filled in then.
    EXPECT_EQ(kEarlyColorName, "Spreadsheet Alternate BackColor");
    EXPECT_STREQ(ColorItemNames[53], "Inactive Mesh");
}

TEST(LabelTables, IndicesStoredInViewSettingsNameTheirChoices)
{
    // Views store the index and not the text, so a row inserted or removed earlier in a table
    // would change what a stored number means. Each line pins one such position.
    EXPECT_STREQ(ContourModeNames[3], "None or Erase");            // a new view's m_nContourMode
    EXPECT_STREQ(DiagramScopeNames[2], "Erase existing diagrams"); // a new view's m_nDiagramMode
    EXPECT_STREQ(ForceComponentNames[5], "Mz");                    // a new view's m_nDiagramItem
    EXPECT_STREQ(AnnotateItemNames[19], "Comments");
    EXPECT_STREQ(AnnotateItemNames[34], "Mesh model point coordinates");
    EXPECT_STREQ(ContourItemNames[31], "Von Mises");
    EXPECT_STREQ(DependentGroupNames[20], "Nodal coupled springs");
}

TEST(LabelTables, IndentEntryKHoldsKTabs)
{
    // Entry k - 1 holds k tabs: the first has one tab and the eighth has eight.
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(IndentStrings[k - 1], std::string(k, '\t')) << k;
}

TEST(ColorDefaults, GeneralDefaultsInRedGreenBlueOrder)
{
    // Both flags start at 0 and are expected as 1, so the call has to write them.
    int white = 0, cue = 0;
    COLORREF colors[54] = {};
    CColorDataDlg::GetGeneralDefaults(white, cue, colors);
    EXPECT_EQ(white, 1);
    EXPECT_EQ(cue, 1);
    EXPECT_EQ(colors[0], Rgb(33, 40, 48));     // Background
    EXPECT_EQ(colors[3], Rgb(128, 0, 0));      // Selected-Node
    EXPECT_EQ(colors[47], Rgb(255, 255, 255)); // Legend
    EXPECT_EQ(colors[48], Rgb(232, 255, 255)); // the alternate row colour of every data grid
    EXPECT_EQ(colors[53], Rgb(128, 128, 128)); // Inactive Mesh
}

TEST(ColorDefaults, CaseDefaultsRepeatEveryThirtyCasesAndKeepTheSize)
{
    std::vector<COLORREF> none;
    // The vector's length is the number of cases wanted. An empty one must stay empty and not be
    // filled with the thirty base colours.
    CColorDataDlg::GetCaseDefaults(none);
    EXPECT_TRUE(none.empty());

    // Sixty-one is two full rounds of thirty plus one, so indices 30 and 60 both fall back on
    // entry 0. The filler has a non-zero top byte, which Rgb never produces here, so a compared
    // entry left unwritten cannot pass for a colour.
    std::vector<COLORREF> cases(61, 0xDEADBEEF);
    CColorDataDlg::GetCaseDefaults(cases);
    ASSERT_EQ(cases.size(), 61u);
    EXPECT_EQ(cases[0], Rgb(0, 255, 255));
    EXPECT_EQ(cases[29], Rgb(173, 216, 230));
    EXPECT_EQ(cases[30], cases[0]);
    EXPECT_EQ(cases[60], cases[0]);
    EXPECT_EQ(cases[47], Rgb(106, 90, 205)); // 47 mod 30 = 17
}

} // namespace
