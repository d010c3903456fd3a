/*
 * Checks the list of load combinations and the editor for a single one. The list works directly on
 * the caller's vector through a pointer, so each operation shows at once in combs. The editor
 * reads the cases and combinations through const pointers, shows one grid row per load case, and
 * leaves its result in m_comb when OK succeeds. Items refer to their case by label, and labels are
 * compared without regard to case throughout.
 */
#include <gtest/gtest.h>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/loads/kyLoadCombos.h"

namespace {

std::vector<kyLoadCase> Cases(std::initializer_list<const char*> labels)
{
    std::vector<kyLoadCase> cases;
    for (const char* label : labels) {
        cases.emplace_back(static_cast<int>(cases.size()) + 1);
        cases.back().label = label;
    }
    return cases;
}

kyLoadComb Comb(const char* label, std::vector<kyLoadCombItem> items = {})
{
    kyLoadComb c(label);
    c.items = std::move(items);
    return c;
}

} // namespace

TEST(LoadCombos, ListOperations)
{
    const std::vector<kyLoadCase> cases = Cases({"Default", "L"});
    std::vector<kyLoadComb> combs;
    kyLoadComboList list;
    list.m_pLoadCases = &cases;
    list.m_pLoadCombs = &combs;
    kyScriptedDialogPort port;

    // With no combinations, Open adds one that holds the first load case with factor 1.
    list.Open();
    ASSERT_EQ(combs.size(), 1u);
    EXPECT_EQ(list.Rows()[0], (std::vector<std::string>{"Default", "No", "No", "No", "No", "No"}));
    ASSERT_EQ(combs[0].items.size(), 1u);
    EXPECT_EQ(combs[0].items[0].caseLabel, "Default");
    EXPECT_EQ(combs[0].items[0].factor, 1.0);

    combs.push_back(Comb("Combination_1"));
    combs.push_back(Comb("combination_2"));
    // "combination_2" counts in spite of its small letter, so 3 is the first free number.
    EXPECT_EQ(list.ProposeLabel(), "Combination_3");

    combs.push_back(Comb("C1", {{"L", 1.6}}));
    combs.back().steelDesign = 1;
    EXPECT_TRUE(list.Copy(port, 3));
    EXPECT_EQ(combs.back().label, "C1_Copy");
    EXPECT_EQ(combs.back().items[0].factor, 1.6);
    EXPECT_EQ(list.Rows().back()[2], "Yes");
    // The second copy would be "C1_Copy" again; it is refused and the list stays at five.
    EXPECT_FALSE(list.Copy(port, 3));
    EXPECT_EQ(port.LastMessage(), "Load combination label already used.");
    EXPECT_EQ(combs.size(), 5u);

    // The second call finds both labels in use and adds nothing, so 5 + 2 gives 7.
    list.UnitCases();
    list.UnitCases();
    ASSERT_EQ(combs.size(), 7u);
    EXPECT_EQ(combs[5].label, "Comb_Default");
    EXPECT_EQ(combs[6].label, "Comb_L");
    ASSERT_EQ(combs[6].items.size(), 1u);
    EXPECT_EQ(combs[6].items[0].caseLabel, "L");

    port.messages.clear();
    // Index 0 is refused, but index 2 is still deleted, leaving 6. C1 then moves up into place 2.
    list.Delete(port, {0, 2});
    EXPECT_EQ(port.LastMessage(), "The first load combination may not be deleted.");
    ASSERT_EQ(combs.size(), 6u);
    EXPECT_EQ(combs[0].label, "Default");
    EXPECT_EQ(combs[1].label, "Combination_1");
    EXPECT_EQ(combs[2].label, "C1");
}

TEST(LoadCombos, SustainedReminderOnlyForTheFirstConcreteCombination)
{
    std::vector<kyLoadComb> combs = {Comb("Default")};
    kyLoadComboList list;
    list.m_pLoadCombs = &combs;
    kyScriptedDialogPort port;
    kyLoadComb c = Comb("C2");
    c.concreteDesign = 1;
    // -1 stores the combination as a new one. No concrete combination exists yet, so the reminder
    // comes; when C3 is stored, C2 is already there.
    list.Store(port, c, -1);
    ASSERT_EQ(port.messages.size(), 1u);
    EXPECT_NE(port.LastMessage().find("Beta-d"), std::string::npos);
    c.label = "C3";
    list.Store(port, c, -1);
    EXPECT_EQ(port.messages.size(), 1u);
    EXPECT_EQ(combs.size(), 3u);
}

TEST(LoadCombos, EditorBuildsItemsInCaseOrder)
{
    const std::vector<kyLoadCase> cases = Cases({"D", "L", "W"});
    const std::vector<kyLoadComb> combs = {Comb("Default"), Comb("C1")};
    kyLoadComboEditor e;
    e.m_pLoadCases = &cases;
    e.m_pLoadCombs = &combs;
    // This is the place of the combination being edited, so that its own label C1 does not count
    // as already used.
    e.m_nComb = 1;
    // The items are out of case order, differ in case from the labels, and include one whose case
    // does not exist.
    e.SetFrom(Comb("C1", {{"w", 0.5}, {"Gone", 3.0}, {"d", 1.0 / 3.0}}));
    e.Open();
    ASSERT_EQ(e.m_Grid.Rows(), 3);
    EXPECT_EQ(e.m_Grid.Text(1, 2), "0.333333");
    EXPECT_EQ(e.m_Grid.Text(2, 2), "0");
    EXPECT_EQ(e.m_Grid.Text(3, 2), "0.5");
    EXPECT_TRUE(e.m_Grid.IsLocked(2, 1));
    e.m_Grid.SetText(2, 2, " 1.6 ");
    e.m_Grid.SetText(3, 2, "");
    kyScriptedDialogPort port;
    ASSERT_TRUE(e.OK(port)) << port.LastMessage();
    ASSERT_EQ(e.m_comb.items.size(), 2u) << "the empty W row and the missing case give no item";
    EXPECT_EQ(e.m_comb.items[0].caseLabel, "D");
    // The cell shows 0.333333; reading that text back would lose digits, so the stored factor is
    // kept while the text is unchanged.
    EXPECT_EQ(e.m_comb.items[0].factor, 1.0 / 3.0) << "an untouched factor keeps its precision";
    EXPECT_EQ(e.m_comb.items[1].caseLabel, "L");
    EXPECT_EQ(e.m_comb.items[1].factor, 1.6);
}

TEST(LoadCombos, EditorRefusals)
{
    struct Case {
        const char* name;
        const char* label;
        const char* factor; // of case L
        double sustained;
        std::string message;
        int activeRow;
    };
    // A plain strtod would read 1.6 from "1.6x", 16 from "0x10" and accept "nan"; these must be
    // refused as a whole.
    const Case cases[] = {
        {"factor text", "C2", "1.6x", 0.0, "Invalid load factor [1.6x] for load case L (row 2).", 2},
        {"factor word", "C2", "abc", 0.0, "Invalid load factor [abc] for load case L (row 2).", 2},
        {"factor hex", "C2", "0x10", 0.0, "Invalid load factor [0x10] for load case L (row 2).", 2},
        {"factor nan", "C2", "nan", 0.0, "Invalid load factor [nan] for load case L (row 2).", 2},
        {"label of another combination", "c1", "1", 0.0, "Load combination label already used.", -1},
        {"negative sustained factor", "C2", "1", -0.5, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<kyLoadCase> cases3 = Cases({"D", "L", "W"});
        const std::vector<kyLoadComb> combs = {Comb("Default"), Comb("C1")};
        kyLoadComboEditor e;
        e.m_pLoadCases = &cases3;
        e.m_pLoadCombs = &combs;
        // No combination has been loaded into the editor, so it makes a new one, and "c1" clashes
        // with C1.
        e.Open();
        e.m_strLabel = c.label;
        e.m_dSustainedFactor = c.sustained;
        e.m_Grid.SetText(2, 2, c.factor);
        kyScriptedDialogPort port;
        EXPECT_FALSE(e.OK(port));
        ASSERT_EQ(port.messages.size(), 1u);
        if (!c.message.empty()) {
            EXPECT_EQ(port.LastMessage(), c.message);
        }
        // -1 means that no grid row was made active, as the error lies outside the grid.
        EXPECT_EQ(e.m_Grid.ActiveRow(), c.activeRow);
        EXPECT_TRUE(e.m_comb.items.empty());
    }
}
