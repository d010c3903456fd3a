// The fixed command table: what a slip in a 422-row literal list or in its reset-flag rule would break.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "app/shell/kvsCommandTable.h"

namespace {

// Read during dynamic initialisation, before main: the table must already be whole from another file.
const std::size_t kEarlyRowCount = CommandTable().size();

// Adding or removing a row means changing the count here, the counts by owner in the next test
// and, if the longest name is touched, the length as well.
TEST(CommandTable, HasEveryRowOnceWithUniqueNamesAndIdentifiers)
{
    EXPECT_EQ(kEarlyRowCount, 422u);
    ASSERT_EQ(g_CommandTable.size(), 422u);
    // Compares addresses: the function must hand out the global table itself and not a second copy
    // that could differ from it.
    EXPECT_EQ(&g_CommandTable, &CommandTable());
    std::set<std::string> names;
    std::set<int> ids;
    std::size_t longest = 0;
    for (const CommandEntry& row : g_CommandTable) {
        EXPECT_TRUE(names.insert(row.m_strName).second) << row.m_strName;
        EXPECT_TRUE(ids.insert(row.m_nID).second) << row.m_strName << " " << row.m_nID;
        longest = std::max(longest, row.m_strName.size());
        // The alias is checked like the name and may not be empty; a row without a shorter form
        // repeats its name there, as "save" does.
        for (const std::string& word : {row.m_strName, row.m_strAlias}) {
            ASSERT_FALSE(word.empty());
            // Words are lower case letters, digits and the five signs, so "z.5x", "pmx-" and "?"
            // pass while a capital or a space fails.
            for (char c : word)
                EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            std::string("+-.&?").find(c) != std::string::npos)
                    << word;
        }
    }
    EXPECT_EQ(longest, 31u);
    // The first and last rows are pinned because the order of the table is part of what is tested.
    EXPECT_EQ(g_CommandTable.front().m_strName, "command");
    EXPECT_EQ(g_CommandTable.back().m_strName, "commandlist");
}

TEST(CommandTable, OwnerKindAndResetCountsAreThoseOfTheMenus)
{
    // owner -> rows of kinds 1..4, rows with the reset flag
    struct Counts {
        // Indexed by kind - 1, as the kinds are numbered from 1.
        int kind[4] = {};
        int reset = 0;
        bool operator==(const Counts&) const = default;
    };
    // The figures add up to the whole table: 12 + 19 + 148 + 243 = 422 rows, and 5 + 1 + 17 + 204
    // = 227 with the reset flag. A new row has to be entered under its owner here and in the total
    // below.
    const std::map<std::string, Counts> expected = {
        {"CMainApp", {{8, 0, 0, 4}, 5}},
        {"CMainFrame", {{19, 0, 0, 0}, 1}},
        {"CMainView", {{125, 9, 14, 0}, 17}},
        {"CMainDoc", {{240, 0, 0, 3}, 204}},
    };
    std::map<std::string, Counts> counted;
    int reset = 0;
    for (const CommandEntry& row : g_CommandTable) {
        const int kind = static_cast<int>(row.m_nKind);
        // Stops the test before a kind outside 1..4 could index past the array.
        ASSERT_TRUE(kind >= 1 && kind <= 4) << row.m_strName;
        // Creates a zeroed entry when an owner is first met. A misspelt owner thus becomes an
        // extra entry and is caught by the size comparison after the loop.
        Counts& c = counted[row.m_strOwner];
        ++c.kind[kind - 1];
        // The flag adds 1 when set and 0 when not.
        c.reset += row.m_bResetPrompt;
        reset += row.m_bResetPrompt;
    }
    EXPECT_EQ(reset, 227);
    ASSERT_EQ(counted.size(), expected.size());
    for (const auto& [owner, counts] : expected) {
        const Counts& got = counted[owner];
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(got.kind[k], counts.kind[k]) << owner << " kind " << k + 1;
        EXPECT_EQ(got.reset, counts.reset) << owner;
    }
}

// One row of every group and every exception to its group's reset rule.
TEST(CommandTable, RowsCarryTheirAliasOwnerKindIdentifierAndResetFlag)
{
    using K = CommandKind;
    // The columns are name, alias, owner, kind, identifier and reset flag. CommandEntry takes the
    // kind last, so the values are put in another order when the expected row is built below.
    const std::tuple<const char*, const char*, const char*, K, int, bool> rows[] = {
        {"command", "command", "CMainApp", K::Ordinary, 33207, false},
        {"convertinertiaforces", "convertinertiaforces", "CMainDoc", K::Ordinary, 33372, true},
        {"qm&v", "m&v", "CMainView", K::Ordinary, 32965, false},
        {"exit", "q", "CMainApp", K::Ordinary, 57665, false},
        {"breport", "breport", "CMainApp", K::Ordinary, 33312, true},
        {"bfrequency", "bfreq", "CMainApp", K::Run, 33313, true},
        {"save", "save", "CMainDoc", K::Ordinary, 57603, false},
        {"report", "report", "CMainDoc", K::Ordinary, 32952, true},
        {"envelopereport", "envreport", "CMainView", K::Ordinary, 33175, true},
        {"undo", "u", "CMainDoc", K::Ordinary, 57643, true},
        {"delete", "del", "CMainView", K::Ordinary, 32830, true},
        {"z.5x", "z.5x", "CMainView", K::Ordinary, 32800, false},
        {"-z", "-z", "CMainView", K::Ordinary, 32916, false},
        {"momentshear", "m&v", "CMainView", K::Ordinary, 32837, false},
        {"selectnode", "seln", "CMainDoc", K::Ordinary, 32883, false},
        {"freezeexcept", "freezeex", "CMainDoc", K::Ordinary, 33282, true},
        {"am11", "am11", "CMainView", K::Ordinary, 33421, false},
        {"grid", "grid", "CMainDoc", K::Ordinary, 32863, false},
        {"node", "n", "CMainView", K::Drawing, 32864, false},
        {"areaload", "aload", "CMainView", K::Drawing, 33235, false},
        {"nodalload", "nload", "CMainView", K::Ordinary, 32822, true},
        {"asupport", "asupport", "CMainView", K::PickAssign, 33331, false},
        {"run", "run", "CMainDoc", K::Run, 32783, true},
        {"pmx-", "pmx-", "CMainDoc", K::Ordinary, 33148, true},
        {"rcrun", "rcrun", "CMainDoc", K::Run, 33126, true},
        {"srun", "srun", "CMainDoc", K::Run, 33322, false},
        {"showgrid", "showgrid", "CMainView", K::Ordinary, 32881, false},
        {"clearcommandhistory", "clearcmdhistory", "CMainDoc", K::Ordinary, 33225, false},
        {"preference", "prefer", "CMainFrame", K::Ordinary, 32844, false},
        {"acceleration", "acceleration", "CMainFrame", K::Ordinary, 33299, true},
        {"commandlist", "?", "CMainFrame", K::Ordinary, 33209, false},
    };
    for (const auto& [name, alias, owner, kind, id, reset] : rows) {
        const CommandEntry* row = FindCommandRow(name);
        // Must be an ASSERT, as the row is dereferenced in the next check.
        ASSERT_NE(row, nullptr) << name;
        EXPECT_EQ(*row, (CommandEntry{name, alias, owner, id, reset, kind})) << name;
        // Compares pointers: both look-ups must end at the same row of the table, not merely at
        // equal ones.
        EXPECT_EQ(FindCommandRowById(id), row) << name;
    }
    EXPECT_EQ(FindCommandRow("M&V"), nullptr); // the table's look-up is exact; aliases are the pane's
    EXPECT_EQ(FindCommandRowById(33200), nullptr);
}

// Names and aliases are gathered from the whole table first, because an alias could equal the name
// of a row further down.
TEST(CommandTable, OnlyMomentShearAndFastMomentShearShareAnAliasAndNoAliasIsAnotherRowsName)
{
    std::map<std::string, std::vector<std::string>> byAlias;
    std::set<std::string> names;
    for (const CommandEntry& row : g_CommandTable) {
        names.insert(row.m_strName);
        // An alias equal to the row's own name adds no second word, so it is left out; otherwise
        // it would be reported as a clash with a name.
        if (row.m_strAlias != row.m_strName)
            byAlias[row.m_strAlias].push_back(row.m_strName);
    }
    for (const auto& [alias, owners] : byAlias) {
        EXPECT_FALSE(names.contains(alias)) << alias;
        // "m&v" is the one alias with two owners. They are compared as sets, so the order of the
        // two rows does not matter.
        if (alias == "m&v")
            EXPECT_EQ(std::set<std::string>(owners.begin(), owners.end()),
                      (std::set<std::string>{"qm&v", "momentshear"}));
        else
            EXPECT_EQ(owners.size(), 1u) << alias;
    }
}

// Signs that a C++ identifier cannot hold are spelt out in the constants: "qm&v" is ID_qm_and_v
// and "z.5x" is ID_z_point_5x. The numbers must stay those of the rows with these names.
TEST(CommandTable, NamedIdentifiersAreTheTablesNumbers)
{
    EXPECT_EQ(kvsCmd::ID_momentshear, 32837);
    EXPECT_EQ(kvsCmd::ID_qm_and_v, 32965);
    EXPECT_EQ(kvsCmd::ID_z_point_5x, 32800);
    EXPECT_EQ(kvsCmd::ID_plus_x, 32911);
    EXPECT_EQ(kvsCmd::ID_pmy_minus, 33150);
    EXPECT_EQ(kvsCmd::ID_commandlist, 33209);
    EXPECT_EQ(kvsCmd::ID_exit, 57665);
}

} // namespace
