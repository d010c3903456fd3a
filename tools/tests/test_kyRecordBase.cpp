#include <gtest/gtest.h>

#include "tools/kyRecordBase.h"

TEST(RecordBase, ToleranceComparisonOfDoubles)
{
    struct Case {
        double a, b, tol;
        bool relative, accurate;
    };
    const Case cases[] = {
        {0.0, 0.0, 0.0, true, true},
        {1.0, -1.0, 0.5, false, false}, // the sum is 0, so the relative test fails
        {0.0, 1e-9, 5e-7, false, true}, // near zero only the floored test accepts
        {1000.0, 1000.0004, 5e-7, true, true},
        {1000.0, 1000.002, 5e-7, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " vs " << c.b);
        EXPECT_EQ(is_equal(c.a, c.b, c.tol), c.relative);
        EXPECT_EQ(is_equal_accurate(c.a, c.b, c.tol), c.accurate);
    }
}
