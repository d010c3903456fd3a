/*
 * Pins the report selection record to its layout as a flat run of ints, and checks the value
 * behaviour of the envelope report settings. The first two tests copy a record into an int array
 * and compare it with the static tables flagFields and flagTexts, so record order and table order
 * cannot drift apart. The last test follows one settings object through defaults, self-assignment,
 * copy and move.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "tools/kyReport.h"

namespace {
// The record as it goes to a file: 54 ints in declaration order.
void asInts(const kyReport& r, int out[54])
{
    // The copy length is the record's size, not the array's, so a member added to kyReport needs
    // the 54 raised here and in both callers.
    std::memcpy(out, &r, sizeof r);
}
} // namespace

TEST(ReportSelections, NewRecordAndSelectAll)
{
    kyReport r;
    int v[54];
    asInts(r, v);
    for (int i = 0; i < kyReport::kFlagCount; ++i)
        EXPECT_EQ(v[i], 0) << kyReport::flagTexts[i];
    EXPECT_EQ(r.bSelectedOnly, 0);
    EXPECT_EQ(r.nTableWidth, 700);
    EXPECT_EQ(r.bHtml, 1);
    for (int choice : {r.bRcBeamFlexure, r.bRcColumnAxialFlexure, r.bRcShear, r.bRcSelectedOnly})
        EXPECT_EQ(choice, 1);

    // Both values leave their defaults first, so the checks below show that SelectAll sets them
    // back.
    r.bSelectedOnly = 1;
    r.nTableWidth = 1200;
    r.SelectAll();
    asInts(r, v);
    for (int i = 0; i < kyReport::kFlagCount; ++i)
        EXPECT_EQ(v[i], 1) << kyReport::flagTexts[i];
    EXPECT_EQ(r.bSelectedOnly, 0);
    EXPECT_EQ(r.nTableWidth, 700);
    EXPECT_EQ(r.bHtml, 0);
    EXPECT_EQ(r.bRcBeamFlexure + r.bRcColumnAxialFlexure + r.bRcShear, 3);
    EXPECT_EQ(r.bRcSelectedOnly, 0);
}

TEST(ReportSelections, FlagTableFollowsTheRecordLayout)
{
    // The dialog walks the flags by index; entry i must be the i-th int of the record.
    std::set<std::string> texts;
    for (int i = 0; i < kyReport::kFlagCount; ++i) {
        SCOPED_TRACE(i);
        kyReport r;
        // A fresh record each round leaves exactly one int at 1.
        r.*kyReport::flagFields[i] = 1;
        int v[54];
        asInts(r, v);
        for (int k = 0; k < kyReport::kFlagCount; ++k)
            EXPECT_EQ(v[k], k == i ? 1 : 0);
        ASSERT_NE(kyReport::flagTexts[i], nullptr);
        texts.insert(kyReport::flagTexts[i]);
    }
    // A set drops repeats, so the sizes agree only if all texts differ.
    EXPECT_EQ(texts.size(), static_cast<size_t>(kyReport::kFlagCount));
    EXPECT_STREQ(kyReport::flagTexts[0], "General Info");
    EXPECT_STREQ(kyReport::flagTexts[27], "Nodal Displacements");
    EXPECT_STREQ(kyReport::flagTexts[46], "Nodal Coupled Spring Reactions");
}

TEST(EnvelopeReport, DefaultsCopyAndMove)
{
    kyEnvelopeReport e;
    EXPECT_EQ(e.label, "Envelope");
    EXPECT_TRUE(e.combinations.empty());
    EXPECT_EQ(e.selectedOnly, 1);
    EXPECT_EQ(e.chartOne, 5);
    EXPECT_EQ(e.chartTwo, 1);

    e.label = "Gravity";
    e.combinations = {"1.4D", "1.2D+1.6L"};
    e.chartTwo = 3;
    const kyEnvelopeReport& alias = e;
    e = alias;
    EXPECT_EQ(e.label, "Gravity");
    EXPECT_EQ(e.combinations.size(), 2u);
    EXPECT_EQ(e.chartTwo, 3);

    kyEnvelopeReport copy(e);
    copy.combinations[0] = "0.9D+1.0W";
    EXPECT_EQ(e.combinations[0], "1.4D");

    kyEnvelopeReport moved(std::move(e));
    EXPECT_EQ(moved.combinations.size(), 2u);
    EXPECT_TRUE(e.combinations.empty());
}
