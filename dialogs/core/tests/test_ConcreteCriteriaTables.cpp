// The concrete criteria tables: what each row must hold, what Apply rebuilds and what it leaves.
#include <gtest/gtest.h>

#include "dialogs/core/kyDialogPort.h"
#include "dialogs/core/tables/kyConcreteCriteriaTables.h"
#include "tools/kyUnit.h"

namespace {

// Bar k has number 3 + k, so a position and a bar number differ by 3: position 4 is #7 and
// position 5 is #8. Eight bars run from #3 to #10.
kyBarDatabase Bars(int count)
{
    kyBarDatabase db;
    db.name = "ASTM";
    for (int k = 0; k < count; ++k)
        db.bars.emplace_back(3 + k, 0.375 + 0.125 * k, 0.11 * (k + 1));
    return db;
}

// Two records numbered 1 and 2. The first keeps its default label, and the second gets one the
// test can recognise.
template <typename Record> std::vector<Record> Two(const char* second)
{
    Record a(1), b(2);
    b.label = second;
    return {a, b};
}

// What a table needs without a document: a scripted port with grid controls and a bar database.
// The criteria vectors are handed to the tables by pointer, so an accepted OK changes them
// directly.
struct Fixture {
    kyScriptedDialogPort port;
    kyBarDatabase bars = Bars(8);
    Fixture() { port.AddGridControls(); }
};

} // namespace

TEST(ConcreteCriteriaTables, ColumnRowsAreCheckedInTheModelsUnits)
{
    struct Case {
        const char* name;
        bool metric;
        int col;
        const char* text;
        const char* refusal; // empty: accepted
    };
    // Limits differ by field: cover, K and tie legs must be above 0, while an unbraced length may
    // be 0 and is refused only when negative. Text that is no number, or no whole number for the
    // legs, gets a message naming the row and column.
    const Case cases[] = {
        {"cover below one inch", false, 11, "0.75", ""},
        {"cover in metres", true, 11, "0.04", ""},
        {"cover 0", false, 11, "0", "Invalid concrete cover for column RC design 2."},
        {"cover not a number", false, 11, "1.5x",
         "Invalid input for column RC design criteria 2, Cover to Tie [in]: \"1.5x\" is not a number."},
        {"Lux 0 is the member length", false, 5, "0", ""},
        {"Luy negative", false, 6, "-1", "Invalid unbraced length for column RC design 2."},
        {"Kx 0", false, 7, "0", "Invalid K factor for column RC design 2."},
        {"tie legs 0", false, 9, "0", "Invalid number of tie legs for column RC design 2."},
        {"tie legs not whole", false, 9, "2.5",
         "Invalid input for column RC design criteria 2, Tie Legs: \"2.5\" is not an integer from -2147483648 to "
         "2147483647."},
        {"label with a blank", false, 2, "Tied col", "Column RC design criteria label can only "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        kyUnit unit;
        if (c.metric)
            unit.SetMetric();
        std::vector<kyColRcCrit> criteria = Two<kyColRcCrit>("Second");
        // The table works on the caller's vector, so a copy is needed to show that a refusal wrote
        // nothing.
        const std::vector<kyColRcCrit> before = criteria;
        kyColumnRcCriteriaTable t;
        t.m_pUnit = &unit;
        t.m_pCriteria = &criteria;
        t.m_pBarDatabase = &f.bars;
        t.Open(f.port);
        t.m_Grid.SetText(2, c.col, c.text);
        const bool accepted = t.OK(f.port);
        EXPECT_EQ(accepted, *c.refusal == 0);
        if (*c.refusal) {
            // Finding the expected text at position 0 means the message starts with it, which lets
            // a case give just the opening of a long message.
            EXPECT_EQ(f.port.LastMessage().rfind(c.refusal, 0), 0u) << f.port.LastMessage();
            // A refusal moves the active cell to the offending row, so the user lands on the input
            // to correct.
            EXPECT_EQ(t.m_Grid.ActiveRow(), 2);
            EXPECT_EQ(criteria[1].label, before[1].label);
            EXPECT_EQ(criteria[1].cover, before[1].cover);
        } else {
            ASSERT_EQ(criteria.size(), 2u);
        }
    }
}

TEST(ConcreteCriteriaTables, ApplyRenumbersKeepsHiddenFieldsAndGivesNewRowsTheDefaults)
{
    Fixture f;
    std::vector<kyColRcCrit> criteria = Two<kyColRcCrit>("Second");
    criteria[1].number = 7; // renumbered by row
    // Cm has no column in the grid. Apply must carry it over from the old record, or editing any
    // other field would reset it.
    criteria[1].Cm[0] = 0.6, criteria[1].Cm[1] = 0.85;
    kyColumnRcCriteriaTable t;
    t.m_pCriteria = &criteria;
    t.m_pBarDatabase = &f.bars;
    t.Open(f.port);
    EXPECT_TRUE(t.m_Grid.IsLocked(1, 2)) << "the first criteria keeps its label";
    EXPECT_EQ(t.m_Grid.Text(1, 12), "#8") << "positions show as the database's bar numbers";
    ASSERT_TRUE(t.NewRows(f.port));
    EXPECT_EQ(t.m_Grid.Text(3, 1), "3");
    // A new row opens with its list columns filled in, while the typed columns are left for the
    // user and are entered next.
    for (auto [col, text] : {std::pair{3, "No"}, {12, "#7"}, {13, "#7"}, {14, "All Sides"}, {15, "Tied"}})
        EXPECT_EQ(t.m_Grid.Text(3, col), text) << "column " << col;
    for (auto [col, text] : {std::pair{2, "Third"}, {5, "120"}, {6, "0"}, {7, "1"}, {8, "1.2"}, {9, "4"}, {11, "1.5"}})
        t.m_Grid.SetText(3, col, text);
    t.m_Grid.SetActiveCell(3, 5);
    ASSERT_TRUE(t.OK(f.port)) << f.port.LastMessage();
    ASSERT_EQ(criteria.size(), 3u);
    EXPECT_EQ(criteria[1].number, 2);
    EXPECT_DOUBLE_EQ(criteria[1].Cm[0], 0.6);
    EXPECT_DOUBLE_EQ(criteria[1].Cm[1], 0.85);
    EXPECT_EQ(criteria[2].number, 3);
    EXPECT_EQ(criteria[2].confinement, 0);
    // "#7" goes back to its position in the database, 7 - 3 = 4, not to the bar number.
    EXPECT_EQ(criteria[2].colBarStartIndex, 4);
    EXPECT_DOUBLE_EQ(criteria[2].Lu[0], 120.0);
    // The new row has no old record to take hidden fields from, so Cm has the default of 1.0.
    EXPECT_DOUBLE_EQ(criteria[2].Cm[0], 1.0);
    // Counted from 1, like the rows: the active cell was in row 3.
    EXPECT_EQ(t.m_nActiveCriteria, 3);
}

TEST(ConcreteCriteriaTables, ClearingTrailingRowsDeletesAMiddleGapIsRefused)
{
    Fixture f;
    std::vector<kyBmRcCrit> criteria = Two<kyBmRcCrit>("B2");
    criteria.push_back(kyBmRcCrit(3));
    criteria[2].label = "B3";
    // A value the grid does not edit, used to check that row 2 keeps its own record when row 3 is
    // deleted.
    criteria[1].beamValues[2] = 4.5;
    kyBeamRcCriteriaTable t;
    t.m_pCriteria = &criteria;
    t.m_pBarDatabase = &f.bars;
    t.Open(f.port);
    // Row 2 is now blank between two filled rows. Closing the gap would silently renumber criteria
    // 3, which elements refer to by number, so OK asks for the label instead.
    for (int col : {2, 3, 5, 6})
        t.m_Grid.SetText(2, col, "");
    EXPECT_FALSE(t.OK(f.port));
    EXPECT_EQ(f.port.LastMessage(), "Invalid empty input for beam RC design criteria 2, Label");
    EXPECT_EQ(criteria.size(), 3u);

    // Opening again reloads the grid from the untouched vector, which undoes the blanked row.
    t.Open(f.port);
    for (int col : {2, 3, 5, 6})
        t.m_Grid.SetText(3, col, "");
    t.m_Grid.SetText(2, 6, "abc");
    EXPECT_FALSE(t.OK(f.port));
    EXPECT_EQ(f.port.LastMessage(), "Invalid input for beam RC design criteria 2, Top Cover: \"abc\" is not a number.");
    // After a refusal the grid keeps its contents, so one cell is corrected at a time: first it
    // must be a number, then above 0. The blank row 3 stays pending until OK succeeds.
    t.m_Grid.SetText(2, 6, "0");
    EXPECT_FALSE(t.OK(f.port));
    EXPECT_EQ(f.port.LastMessage(), "Invalid concrete cover(s) for beam RC design 2.");
    t.m_Grid.SetText(2, 6, "2");
    ASSERT_TRUE(t.OK(f.port));
    ASSERT_EQ(criteria.size(), 2u);
    EXPECT_DOUBLE_EQ(criteria[1].beamValues[2], 4.5);
    EXPECT_DOUBLE_EQ(criteria[1].topCover, 2.0);
}

TEST(ConcreteCriteriaTables, AssignOnARowPastTheTableAssignsNothing)
{
    Fixture f;
    std::vector<kyPlateRcCrit> criteria = Two<kyPlateRcCrit>("Slab");
    kyPlateRcCriteriaTable t;
    t.m_pCriteria = &criteria;
    t.Open(f.port);
    ASSERT_TRUE(t.NewRows(f.port));
    // The active cell is on the added row, which is never filled in. OK drops that row, so the
    // assignment has no criteria to point to: the table is accepted with two records and the
    // active criteria becomes -1.
    t.m_Grid.SetActiveCell(3, 2);
    t.m_bAssignToSelected = 1;
    ASSERT_TRUE(t.OK(f.port));
    EXPECT_EQ(criteria.size(), 2u);
    EXPECT_EQ(t.m_nActiveCriteria, -1);
    EXPECT_EQ(f.port.LastMessage(),
              "The current Plate RC design criteria is not valid.\nNo design criteria assignment takes place.");

    t.Open(f.port);
    t.m_Grid.SetText(2, 4, "0");
    EXPECT_FALSE(t.OK(f.port));
    EXPECT_EQ(f.port.LastMessage(), "Invalid plate cover(s) for Plate RC design 2.");
}

TEST(ConcreteCriteriaTables, ALockedModelOpensReadOnly)
{
    Fixture f;
    f.port.itemTexts[kyIDC_RC_ASSIGN] = "";
    std::vector<kyBmRcCrit> criteria = Two<kyBmRcCrit>("B2");
    kyBeamRcCriteriaTable t;
    t.m_pCriteria = &criteria;
    t.m_pBarDatabase = &f.bars;
    // Set before Open, because Open is what disables the buttons, renames Cancel and gives the
    // message.
    t.m_bModelLocked = 1;
    t.Open(f.port);
    EXPECT_FALSE(f.port.IsEnabled(kyIDC_OK));
    EXPECT_FALSE(f.port.IsEnabled(kyIDC_RC_ASSIGN));
    EXPECT_EQ(f.port.itemTexts[kyIDC_CANCEL], "Close");
    EXPECT_EQ(f.port.LastMessage(), "The Model is locked.\nYou can not modify data in the spreadsheet.");
    // The grid still takes the text from code, so the protection has to come from OK, which
    // refuses and leaves the stirrup legs at 2.
    t.m_Grid.SetText(2, 3, "4");
    EXPECT_FALSE(t.OK(f.port));
    EXPECT_EQ(criteria[1].stirrupLegs, 2);
}
