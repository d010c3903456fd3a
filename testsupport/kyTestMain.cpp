// The main of the test programs: the engine's clock stands still for every test, so that no test reads the
// real clock; a test that needs time to pass installs its own manual clock and moves it.
#include <gtest/gtest.h>

#include "testsupport/kyManualClock.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    kyManualClock stopped;
    kyScopedClock scoped(stopped);
    return RUN_ALL_TESTS();
}
