#include <gtest/gtest.h>

#include <chrono>

#include "testsupport/kyManualClock.h"
#include "tools/kvsClock.h"

TEST(Clock, SecondsSinceCountsWholeSecondsOnTheInstalledClock)
{
    kyInstalledClock c;
    const kyClock::time_point start = GetClock().Now();
    EXPECT_EQ(SecondsSince(start), 0);
    c.clock.advance(std::chrono::milliseconds(1999));
    EXPECT_EQ(SecondsSince(start), 1);
    c.clock.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(SecondsSince(start), 2);
}

TEST(Clock, ScopedClocksRestoreTheOneBefore)
{
    kyManualClock outer, inner;
    outer.advanceSeconds(10.0);
    kyScopedClock a(outer);
    {
        kyScopedClock b(inner);
        EXPECT_EQ(&GetClock(), &inner);
    }
    EXPECT_EQ(&GetClock(), &outer);
    EXPECT_EQ(GetClock().Now().time_since_epoch(), std::chrono::seconds(10));
}
