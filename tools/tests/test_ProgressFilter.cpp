// The progress window shows only growing percentages, capped at 100.
#include <gtest/gtest.h>

#include <vector>

#include "tools/kvsProgressFilter.h"

// A negative answer means that nothing is to be shown. The cap comes before the comparison: 120
// after 100 counts as 100 again and is dropped.
TEST(ProgressFilter, ShowsOnlyGrowthAndCapsAt100)
{
    struct Case {
        const char* name;
        std::vector<int> reported, shown;
    };
    const Case cases[] = {
        {"out of order", {10, 8, 12}, {10, 12}},
        {"past the end", {150}, {100}},
        {"repeats and the end twice", {5, 5, 100, 120}, {5, 100}},
        {"nothing at or below the start", {0, -3, 1}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kyProgressFilter filter;
        std::vector<int> shown;
        for (int p : c.reported)
            if (const int s = filter.Accept(p); s >= 0)
                shown.push_back(s);
        EXPECT_EQ(shown, c.shown);
    }
}

// The same 40 is refused after 90 and accepted after Reset, so the last shown value is the state
// that Reset clears. The caption gets the capped value, 100 for 150.
TEST(ProgressFilter, ResetStartsANewRunAndTheCaptionNamesThePercentage)
{
    kyProgressFilter filter;
    EXPECT_EQ(filter.Accept(90), 90);
    EXPECT_EQ(filter.Accept(40), -1);
    filter.Reset();
    EXPECT_EQ(filter.Accept(40), 40);
    EXPECT_EQ(FactorizationCaption(filter.Accept(150)), "Sparse Matrix Factorization (100%)");
}
