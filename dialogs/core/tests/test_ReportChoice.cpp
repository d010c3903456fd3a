// The report contents choice without a window: the lists follow the record and the model's flags, the width
// is checked 300 to 3000, and nothing reaches the record before Store.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/core/results/kyReportChoice.h"

namespace {

// A record and a model of two cases and two combinations with few flags set. Those set sit at or
// near the ends of their lists, so a shift by one entry would show.
struct ReportChoice : ::testing::Test {
    std::vector<kyLoadCase> cases = std::vector<kyLoadCase>(2);
    std::vector<kyLoadComb> combs{kyLoadComb("DL"), kyLoadComb("DL+LL")};
    kyReport record;
    void SetUp() override
    {
        cases[0].label = "Dead";
        cases[1].label = "Live";
        cases[1].inReport = 1;
        combs[0].inReport = 1;
        record.bUnits = 1;               // general entry 1
        record.bNodalCoupledSprings = 1; // last geometry entry
        record.bThermalLoads = 1;        // last load entry
        record.bNodalDisplacements = 1;  // first output entry
        record.bSelectedOnly = 1;
        // Inside the allowed range, and different from every width the tests enter or the batch
        // selection sets, so a kept width can be told from a changed one.
        record.nTableWidth = 900;
        record.bHtml = 0;
        // An unusual value for a field that no list shows, used to prove that storing leaves it
        // alone.
        record.bRcShear = 7;
    }
};

} // namespace

// Opening must fill labels and ticks side by side, from the record for the fixed lists and from
// the model for cases and combinations.
TEST_F(ReportChoice, ListsFollowTheRecordAndTheModelsFlags)
{
    kyReportChoice c;
    c.Open(record, cases, combs);
    // In list order. The fixed lists hold 8 + 12 + 7 + 20 = 47 entries, one for each record flag;
    // the two lists of 2 grow with the model.
    const std::size_t sizes[] = {8, 12, 2, 7, 2, 20};
    for (int l = 0; l < kyReportChoice::kListCount; ++l) {
        // Asserted rather than expected, because the checks below index into these lists.
        ASSERT_EQ(c.labels[l].size(), sizes[l]) << l;
        ASSERT_EQ(c.ticked[l].size(), sizes[l]) << l;
    }
    EXPECT_EQ(c.labels[kyReportChoice::kGeneral][1], "Units");
    EXPECT_EQ(c.labels[kyReportChoice::kGeometry][11], "Nodal Coupled Springs");
    EXPECT_EQ(c.labels[kyReportChoice::kLoads][6], "Thermal Loads");
    EXPECT_EQ(c.labels[kyReportChoice::kOutput][0], "Nodal Displacements");
    EXPECT_EQ(c.labels[kyReportChoice::kOutput][19], "Nodal Coupled Spring Reactions");
    EXPECT_EQ(c.labels[kyReportChoice::kLoadCases], (std::vector<std::string>{"Dead", "Live"}));
    EXPECT_EQ(c.labels[kyReportChoice::kLoadCombs], (std::vector<std::string>{"DL", "DL+LL"}));
    EXPECT_EQ(c.ticked[kyReportChoice::kGeneral], (std::vector<bool>{0, 1, 0, 0, 0, 0, 0, 0}));
    EXPECT_TRUE(c.ticked[kyReportChoice::kGeometry][11]);
    EXPECT_TRUE(c.ticked[kyReportChoice::kLoads][6]);
    EXPECT_EQ(c.ticked[kyReportChoice::kLoadCases], (std::vector<bool>{0, 1}));
    EXPECT_EQ(c.ticked[kyReportChoice::kLoadCombs], (std::vector<bool>{1, 0}));
    EXPECT_EQ(c.selectedOnly, 1);
    EXPECT_EQ(c.tableWidth, 900u);
    EXPECT_EQ(c.textFormat, 0);
}

// Both limits are allowed values. A refused text, out of range or not a number, leaves the width
// at 900 and gives a message; an accepted one gives none.
TEST_F(ReportChoice, WidthIsCheckedThreeHundredToThreeThousand)
{
    const struct {
        const char* text;
        bool ok;
        unsigned width;
    } rows[] = {{"299", false, 900},  {"300", true, 300}, {"3000", true, 3000},
                {"3001", false, 900}, {"-5", false, 900}, {"wide", false, 900}};
    // Each row opens its own choice, so an accepted width does not become the starting width of
    // the next row.
    for (const auto& r : rows) {
        kyReportChoice c;
        c.Open(record, cases, combs);
        std::string message;
        EXPECT_EQ(c.ReadWidth(r.text, message), r.ok) << r.text;
        EXPECT_EQ(c.tableWidth, r.width) << r.text;
        EXPECT_EQ(message.empty(), r.ok) << r.text;
    }
    kyReportChoice c;
    c.Open(record, cases, combs);
    std::string message;
    c.ReadWidth("3001", message);
    EXPECT_EQ(message, "Please enter an integer between 300 and 3000.");
}

// Walks through clear, tick and store, and checks after each stage what has and has not changed.
TEST_F(ReportChoice, StoreWritesTheRecordAndTheFlagsAndClearAllLeavesTheOptions)
{
    const kyReport before = record;
    kyReportChoice c;
    c.Open(record, cases, combs);
    // Clears the ticks of all lists, but not the options beside them.
    c.SelectAll(false);
    // Until Store the record and the model's flags are untouched: that is Cancel.
    EXPECT_EQ(record.bUnits, 1);
    EXPECT_EQ(cases[1].inReport, 1);
    EXPECT_EQ(combs[0].inReport, 1);
    EXPECT_EQ(c.selectedOnly, 1);
    EXPECT_EQ(c.tableWidth, 900u);
    // One tick in a model list and one in the last record list, so both ways of storing are
    // exercised.
    c.ticked[kyReportChoice::kLoadCases][0] = true;
    c.ticked[kyReportChoice::kOutput][19] = true;
    c.Store(record, cases, combs);
    // flagFields holds pointers to the record's members in the order of the lists. The last output
    // entry is therefore number 8 + 12 + 7 + 19 = 46, the only flag left set.
    for (int k = 0; k < kyReport::kFlagCount; ++k)
        EXPECT_EQ(record.*kyReport::flagFields[k], k == 46 ? 1 : 0) << kyReport::flagTexts[k];
    EXPECT_EQ(cases[0].inReport, 1);
    EXPECT_EQ(cases[1].inReport, 0);
    EXPECT_EQ(combs[0].inReport, 0);
    EXPECT_EQ(combs[1].inReport, 0);
    EXPECT_EQ(record.bSelectedOnly, 1);
    EXPECT_EQ(record.nTableWidth, 900);
    EXPECT_EQ(record.bHtml, 0);
    EXPECT_EQ(record.bRcShear, before.bRcShear);
}

// The batch selection works on the record directly, with no choice opened. It replaces the
// fixture's own options, 900 wide and selected only, but leaves bRcShear at 7.
TEST_F(ReportChoice, BatchSelectionIsEverythingInPlainTextSevenHundredWide)
{
    kyReportChoice::SelectAllForBatchProcess(record, cases, combs);
    for (int k = 0; k < kyReport::kFlagCount; ++k)
        EXPECT_EQ(record.*kyReport::flagFields[k], 1) << kyReport::flagTexts[k];
    EXPECT_EQ(record.bSelectedOnly, 0);
    EXPECT_EQ(record.nTableWidth, 700);
    EXPECT_EQ(record.bHtml, 0);
    EXPECT_EQ(record.bRcShear, 7);
    for (const kyLoadCase& c : cases)
        EXPECT_EQ(c.inReport, 1) << c.label;
    for (const kyLoadComb& c : combs)
        EXPECT_EQ(c.inReport, 1) << c.label;
}
