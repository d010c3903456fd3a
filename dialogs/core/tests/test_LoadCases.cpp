/*
 * Checks the load case table from opening to saving, and how loads and combinations follow the
 * edit. Open fills the grid from the cases, all edits go to the grid, and OK checks the rows
 * before it rewrites the cases. ApplyLoadCaseEdit then takes the old cases, the new ones and the
 * table's row origins, and rearranges loads, combination items and the current index to match.
 * Since OK overwrites the cases, a caller that needs the old ones must copy them first.
 */
#include <gtest/gtest.h>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/loads/kyLoadCaseTable.h"

namespace {

std::vector<kyLoadCase> Cases(std::initializer_list<std::pair<const char*, const char*>> labelsAndTypes)
{
    std::vector<kyLoadCase> cases;
    for (const auto& [label, type] : labelsAndTypes) {
        // The size is read before the case is added, so numbers run from 1 without gaps.
        cases.emplace_back(static_cast<int>(cases.size()) + 1);
        cases.back().label = label;
        cases.back().type = type;
    }
    return cases;
}

// Loads told apart by the node they load.
kyCaseLoad LoadOnNode(int node)
{
    kyCaseLoad l;
    l.ndLoads.emplace_back(node);
    return l;
}

// 0 stands for a case without node loads; the tests number their nodes from 1.
int NodeOf(const kyCaseLoad& l)
{
    return l.ndLoads.empty() ? 0 : l.ndLoads.front().number;
}

void SelectRows(kyGridModel& grid, int first, int last)
{
    // Without clearing, a second call would add to the earlier block and cut more rows than meant.
    grid.ClearSelection();
    grid.AddSelection({-1, first, -1, last});
}

} // namespace

TEST(LoadCases, TypeTextsShowAsTheirKindAndSaveAsShown)
{
    // The types cover a full word, a single letter, lower case, a text already in the shown form,
    // and "TEMP", which matches no kind and falls to Other.
    std::vector<kyLoadCase> cases =
        Cases({{"D1", "DEAD"}, {"L1", "L"}, {"L2", "live"}, {"T", "TEMP"}, {"W", "Wind-W"}, {"R", "r"}});
    kyLoadCaseTable t;
    t.m_pLoadCases = &cases;
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    EXPECT_EQ(port.caption, "Load Cases");
    EXPECT_EQ(t.m_Grid.Text(0, 1), "Case No");
    const char* shown[] = {"Dead-D", "Live-L", "Live-L", "Other", "Wind-W", "Rain-R"};
    for (int row = 1; row <= 6; ++row) {
        EXPECT_EQ(t.m_Grid.Text(row, 1), std::to_string(row));
        EXPECT_EQ(t.m_Grid.Text(row, 3), shown[row - 1]) << row;
    }
    EXPECT_TRUE(t.m_Grid.IsLocked(1, 2)) << "the first case's label is fixed";
    EXPECT_FALSE(t.m_Grid.IsLocked(2, 2));

    // OK saves what the grid shows, so "L" becomes "Live-L" and "TEMP" becomes "Other" even though
    // no cell was edited.
    ASSERT_TRUE(t.OK(port));
    ASSERT_EQ(cases.size(), 6u);
    EXPECT_EQ(cases[1].type, "Live-L");
    EXPECT_EQ(cases[3].type, "Other");
    EXPECT_EQ(cases[5].number, 6);
}

TEST(LoadCases, BadRowsAreRefusedAndTheCasesStay)
{
    struct Case {
        const char* name;
        int row;
        const char* label;
        std::string messageStart;
        int activeRow;
    };
    // Labels are compared without regard to case, and the later row is blamed. The empty label is
    // an error here because row 3 below it is filled.
    const Case cases[] = {
        {"Live and LIVE", 3, "LIVE", "Duplicate label [LIVE] can not be used.", 3},
        {"label with a blank", 2, "Live 2", "Load case label can only ", 2},
        {"empty label above a filled row", 2, "", "Load case label cannot be empty.", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<kyLoadCase> model = Cases({{"Dead", "D"}, {"Live", "L"}, {"W", "W"}});
        kyLoadCaseTable t;
        t.m_pLoadCases = &model;
        kyScriptedDialogPort port;
        port.AddGridControls();
        t.Open(port);
        t.m_Grid.SetText(c.row, 2, c.label);
        EXPECT_FALSE(t.OK(port));
        EXPECT_EQ(port.LastMessage().rfind(c.messageStart, 0), 0u) << port.LastMessage();
        EXPECT_EQ(t.m_Grid.ActiveRow(), c.activeRow);
        // The edit reached only the grid; a refusal must come before anything is written to the
        // cases.
        EXPECT_EQ(model[1].label, "Live");
        EXPECT_EQ(model[2].label, "W");
    }
}

// An empty model shows its default case but gets it only from OK, with its load vector.
TEST(LoadCases, DefaultCaseOfAnEmptyModelComesOnlyWithOK)
{
    std::vector<kyLoadCase> model;
    kyLoadCaseTable t;
    t.m_pLoadCases = &model;
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    ASSERT_EQ(t.m_Grid.Rows(), 1);
    EXPECT_EQ(t.m_Grid.Text(1, 1), "1");
    EXPECT_EQ(t.m_Grid.Text(1, 2), "Default");
    EXPECT_EQ(t.m_Grid.Text(1, 3), "Dead-D");
    EXPECT_TRUE(model.empty()) << "Cancel must find the model as it was";

    ASSERT_TRUE(t.OK(port));
    ASSERT_EQ(model.size(), 1u);
    EXPECT_EQ(model[0].label, "Default");
    std::vector<kyCaseLoad> loads;
    std::vector<kyLoadComb> combs;
    int current = 3;
    // There are no old cases, so the row gets an empty load. Loads must match the cases in number,
    // and 3 is no valid index among one case, so current falls back to 0.
    ApplyLoadCaseEdit({}, model, t.RowOrigins(), loads, combs, current);
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_EQ(current, 0);
}

TEST(LoadCases, CuttingRowsKeepsTheFirstAndRenumbers)
{
    std::vector<kyLoadCase> model = Cases({{"D", "D"}, {"L", "L"}, {"W", "W"}, {"S", "S"}, {"E", "E"}});
    kyLoadCaseTable t;
    t.m_pLoadCases = &model;
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    // The block holds row 1 as well as row 2. The whole cut is refused, so row 2 stays too.
    SelectRows(t.m_Grid, 1, 2);
    t.CutRows(port);
    EXPECT_EQ(port.LastMessage(), "You may not delete the first load case");
    EXPECT_EQ(t.m_Grid.Rows(), 5);

    // L and W go, S moves up from row 4 to row 2, and column 1 is numbered again from 1 to 3.
    SelectRows(t.m_Grid, 2, 3);
    t.CutRows(port);
    ASSERT_EQ(t.m_Grid.Rows(), 3);
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(t.m_Grid.Text(row, 1), std::to_string(row));
    EXPECT_EQ(t.m_Grid.Text(2, 2), "S");
}

// Loads follow their row through cuts, renames and new rows; combination items follow renames.
TEST(LoadCases, LoadsAndCombinationItemsFollowTheirCase)
{
    const std::vector<kyLoadCase> old = Cases({{"D", "D"}, {"W1", "W"}, {"A", "L"}, {"B", "L"}, {"X", "E"}});
    std::vector<kyLoadCase> model = old;
    // Each load's node equals its old case number, so the node tells later which case the load
    // came from.
    std::vector<kyCaseLoad> loads = {LoadOnNode(1), LoadOnNode(2), LoadOnNode(3), LoadOnNode(4), LoadOnNode(5)};
    std::vector<kyLoadComb> combs(1, kyLoadComb("C1"));
    // "w1" is written unlike the case label "W1"; the item must still be found when the case is
    // renamed.
    combs[0].items = {{"w1", 1.2}, {"A", 1.0}, {"B", 0.5}, {"X", 2.0}};
    int current = 4;

    kyLoadCaseTable t;
    t.m_pLoadCases = &model;
    kyScriptedDialogPort port;
    port.AddGridControls();
    t.Open(port);
    SelectRows(t.m_Grid, 3, 3); // A goes
    t.CutRows(port);
    t.m_Grid.SetText(2, 2, "W2"); // renamed
    // After the cut, row 3 holds B and row 4 holds X. Once the labels are swapped, matching loads
    // by label would give each row the other's loads; only the row origins tell them apart.
    t.m_Grid.SetText(3, 2, "X");  // B and X swap labels
    t.m_Grid.SetText(4, 2, "B");
    t.m_nNewRows = 1;
    ASSERT_TRUE(t.NewRows(port));
    t.m_Grid.SetText(5, 2, "a"); // a new row of the removed case's label
    ASSERT_TRUE(t.OK(port));
    ASSERT_EQ(model.size(), 5u);

    ApplyLoadCaseEdit(old, model, t.RowOrigins(), loads, combs, current);
    ASSERT_EQ(loads.size(), 5u);
    // Rows 1 to 4 come from old cases 1, 2, 4 and 5. The new row "a" matches the removed A by
    // label, ignoring case, and so takes back the loads on node 3.
    const int nodes[] = {1, 2, 4, 5, 3};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(NodeOf(loads[i]), nodes[i]) << model[i].label;
    ASSERT_EQ(combs[0].items.size(), 4u);
    EXPECT_EQ(combs[0].items[0].caseLabel, "W2");
    EXPECT_EQ(combs[0].items[1].caseLabel, "A");
    // Both renames must be looked up against the old labels. Applied one after the other, B would
    // become X and then B again.
    EXPECT_EQ(combs[0].items[2].caseLabel, "X") << "the factor 0.5 stays with the loads of the old B";
    EXPECT_EQ(combs[0].items[3].caseLabel, "B");
    EXPECT_EQ(current, 4);
}

// Origins beyond the old cases and a load vector shorter than the cases must not be read.
TEST(LoadCases, CaseIndexesAreBoundsChecked)
{
    const std::vector<kyLoadCase> old = Cases({{"D", "D"}, {"L", "L"}, {"W", "W"}});
    const std::vector<kyLoadCase> now = Cases({{"D", "D"}, {"L", "L"}, {"N", "W"}});
    std::vector<kyCaseLoad> loads = {LoadOnNode(1)}; // left short by an earlier fault
    std::vector<kyLoadComb> combs;
    int current = 7;
    // Origin 0 has a load. Origin 1 is a valid old case, but the vector holds only one load, so it
    // gets an empty one. Origin 9 lies beyond the three old cases, and label N matches none of
    // them. Index 7 does not fit three cases and becomes 0.
    ApplyLoadCaseEdit(old, now, {0, 1, 9}, loads, combs, current);
    ASSERT_EQ(loads.size(), 3u);
    EXPECT_EQ(NodeOf(loads[0]), 1);
    EXPECT_EQ(NodeOf(loads[1]), 0);
    EXPECT_EQ(NodeOf(loads[2]), 0);
    EXPECT_EQ(current, 0);
}
