/*
 * Checks the generation of standard load combinations from code tables, both directly through
 * GenerateStandardCombinations and through the picker that a user drives. Small helpers build load
 * cases, look rows up by name and flatten a combination into label and factor pairs, so that
 * results can be compared as plain lists. The direct tests pick one row at a time and compare its
 * factors and flags. The picker test keeps adding to one list of combinations, so its steps depend
 * on their order and on the counts left by the steps before.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/loads/kyStdLoadCombos.h"

namespace {

// Numbers the cases from 1 in the order given: the size is read before the case is added, so the
// first one gets 0 + 1.
std::vector<kyLoadCase> Cases(std::initializer_list<std::pair<const char*, const char*>> labelsAndTypes)
{
    std::vector<kyLoadCase> cases;
    for (const auto& [label, type] : labelsAndTypes) {
        cases.emplace_back(static_cast<int>(cases.size()) + 1);
        cases.back().label = label;
        cases.back().type = type;
    }
    return cases;
}

// Seven typed cases, two of them dead in other spellings, and one "Other".
std::vector<kyLoadCase> SevenTypes()
{
    // The dead cases stand first, ninth and tenth on purpose, so a result that lists DL, SD, CL
    // together shows grouping by type and not the order of the cases.
    return Cases({{"DL", "Dead-D"},
                  {"T", "Other"},
                  {"LL", "Live-L"},
                  {"RL", "RoofLive-Lr"},
                  {"SN", "Snow-S"},
                  {"WX", "Wind-W"},
                  {"EQ", "Earthquake-E"},
                  {"RN", "Rain-R"},
                  {"SD", "D"},
                  {"CL", "dead"}});
}

// Gives -1 for a name the table does not hold. Only() passes that to vector::at, where it becomes
// a huge index and throws, so a misspelt row name fails the test at once.
int Row(int code, const char* name)
{
    const kyStdCombTable& t = StdCombTable(code);
    for (int i = 0; i < t.count; ++i)
        if (std::string(t.rows[i].name) == name)
            return i;
    return -1;
}

std::vector<int> Only(int code, std::initializer_list<const char*> names)
{
    // One flag per table row, 0 for not selected; its length must match the table's count for the
    // generator to pair flags with rows.
    std::vector<int> selected(StdCombTable(code).count, 0);
    for (const char* n : names)
        selected.at(Row(code, n)) = 1;
    return selected;
}

std::vector<std::pair<std::string, double>> Items(const kyLoadComb& c)
{
    std::vector<std::pair<std::string, double>> v;
    for (const kyLoadCombItem& i : c.items)
        v.emplace_back(i.caseLabel, i.factor);
    return v;
}

using ItemList = std::vector<std::pair<std::string, double>>;

} // namespace

TEST(StdLoadCombos, EveryRowCarriesItsCodePrefix)
{
    for (int code = 0; code < kStdCombCodes; ++code) {
        const kyStdCombTable& t = StdCombTable(code);
        ASSERT_GT(t.count, 0);
        // With a start position of 0, rfind can only match at the very beginning, so this is a
        // test for a prefix and not for a substring.
        for (int i = 0; i < t.count; ++i)
            EXPECT_EQ(std::string(t.rows[i].name).rfind(t.prefix, 0), 0u) << t.rows[i].name;
    }
}

// Independent values: IBC 2015 Eq. 16-2 (1.2D + 1.6L + 0.5Lr) and Eq. 16-13 (D + 0.75(0.6W) + 0.75L + 0.75Lr).
TEST(StdLoadCombos, ComboItemsGroupedByTypeWithFlags)
{
    const std::vector<kyLoadCase> cases = SevenTypes();
    struct Case {
        int code;
        const char* row;
        ItemList items;
        int concrete, steel;
        double sustained;
    };
    // Items are expected in the order of the factor columns, and T appears nowhere because "Other"
    // has no column. For wind, 0.75 x 0.6 gives the 0.45, with the sign taken from the row.
    const Case table[] = {
        {2, "ACI-2014_Eq5_3_1_b_a", {{"DL", 1.2}, {"SD", 1.2}, {"CL", 1.2}, {"LL", 1.6}, {"RL", 0.5}}, 1, 0, 1.2},
        {1,
         "IBC-2015ASD_Eq16-13a",
         {{"DL", 1}, {"SD", 1}, {"CL", 1}, {"LL", 0.75}, {"RL", 0.75}, {"WX", 0.45}},
         0,
         0,
         0},
        {1,
         "IBC-2015ASD_Eq16-13f",
         {{"DL", 1}, {"SD", 1}, {"CL", 1}, {"LL", 0.75}, {"WX", -0.45}, {"RN", 0.75}},
         0,
         0,
         0},
        {0, "IBC-2015_Eq16-2a", {{"DL", 1.2}, {"SD", 1.2}, {"CL", 1.2}, {"LL", 1.6}, {"RL", 0.5}}, 0, 0, 0},
        {6, "AISC-LRFD93_A4-1", {{"DL", 1.4}, {"SD", 1.4}, {"CL", 1.4}}, 0, 1, 0},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.row);
        std::vector<kyLoadComb> combs;
        ASSERT_TRUE(GenerateStandardCombinations(cases, combs, StdCombTable(c.code), Only(c.code, {c.row}), 1));
        ASSERT_EQ(combs.size(), 1u);
        EXPECT_EQ(combs[0].label, c.row);
        EXPECT_EQ(Items(combs[0]), c.items);
        EXPECT_EQ(combs[0].pDelta, 1);
        EXPECT_EQ(combs[0].concreteDesign, c.concrete);
        EXPECT_EQ(combs[0].steelDesign, c.steel);
        EXPECT_EQ(combs[0].sustainedLoadFactor, c.sustained);
    }
}

TEST(StdLoadCombos, AsdEquation16_13TakesThreeQuartersOfRoofSnowAndRain)
{
    const kyStdCombTable& t = StdCombTable(1);
    for (const char* name : {"IBC-2015ASD_Eq16-13a", "IBC-2015ASD_Eq16-13b", "IBC-2015ASD_Eq16-13c",
                             "IBC-2015ASD_Eq16-13d", "IBC-2015ASD_Eq16-13e", "IBC-2015ASD_Eq16-13f"}) {
        SCOPED_TRACE(name);
        const double* f = t.rows[Row(1, name)].factors;
        // The factor columns run dead, live, Lr, S, W, then R at index 6.
        EXPECT_EQ(f[0], 1.0);
        EXPECT_EQ(f[1], 0.75);
        // The sum is 0.75 when one of the three is 0.75 and the others are 0; two loads taken
        // together would give 1.5.
        EXPECT_EQ(f[2] + f[3] + f[6], 0.75) << "one of Lr, S, R at 0.75";
        EXPECT_EQ(std::fabs(f[4]), 0.45);
    }
}

TEST(StdLoadCombos, RunsOfACodeAndTheirPrefixes)
{
    const std::vector<kyLoadCase> cases = Cases({{"D", "Dead-D"}, {"L", "Live-L"}, {"T", "TEMP"}});
    std::vector<kyLoadComb> combs(1, kyLoadComb("Default"));
    kyScriptedDialogPort port;
    kyStdComboPicker picker;
    picker.m_nCode = 1;
    picker.Open();
    picker.SelectAll();
    ASSERT_TRUE(GenerateFromPicker(port, picker, cases, combs));
    const std::size_t afterAsd = combs.size();
    EXPECT_EQ(afterAsd, 1u + 24u) << "every row has a dead factor";

    // The labels made by the first run are still in the list, so a second run under the same
    // prefix is refused and leaves the list as it was.
    EXPECT_FALSE(GenerateFromPicker(port, picker, cases, combs));
    EXPECT_EQ(port.LastMessage(),
              "Please rename or delete the existing standard load combinations before running this command.");
    EXPECT_EQ(combs.size(), afterAsd);

    picker.m_nCode = 0;
    picker.ResetCheckList();
    EXPECT_EQ(picker.m_Lines.size(), 36u);
    EXPECT_EQ(picker.m_Lines[Row(0, "IBC-2015_Eq16-3g")], "IBC-2015_Eq16-3g:  1.2D + 1.6Lr - 0.5W");
    picker.SelectAll();
    ASSERT_TRUE(GenerateFromPicker(port, picker, cases, combs)) << "IBC-2015ASD labels do not begin with IBC-2015_";
    EXPECT_EQ(combs.size(), afterAsd + 36u);
    // Each selected row gave one combination in table order, so the row index added to the old
    // size finds its combination.
    const kyLoadComb& c6a = combs[afterAsd + Row(0, "IBC-2015_Eq16-6a")];
    EXPECT_EQ(Items(c6a), (ItemList{{"D", 0.9}})) << "wind finds no case";

    picker.m_nCode = 7;
    picker.ResetCheckList();
    picker.ClearAll();
    ASSERT_TRUE(GenerateFromPicker(port, picker, cases, combs));
    EXPECT_EQ(combs.size(), afterAsd + 36u) << "nothing ticked adds nothing";
    // The lower case label still blocks the run, so the prefix is compared without regard to case,
    // and that happens even with no row ticked.
    combs.emplace_back("aisc-asd89_mine");
    EXPECT_FALSE(GenerateFromPicker(port, picker, cases, combs));
    EXPECT_EQ(port.LastMessage(), "Please rename or delete the existing standard AISC-ASD89 load combinations before "
                                  "running this command.");
}
