#include <gtest/gtest.h>

#include "rc/CConcrete.h"

// beta1 of ACI 318 (22.2.2.4.3 in 318-14, 10.2.7.3 in earlier editions): 0.85 up to 4000 psi,
// 0.05 less for each 1000 psi above, not below 0.65.
TEST(ConcreteBeta1, FollowsAciTable)
{
    struct Case {
        double fc;
        double beta1;
    };
    const Case cases[] = {
        {2.5, 0.85}, {3.0, 0.85}, {4.0, 0.85}, {4.5, 0.825}, {5.0, 0.80},
        {6.0, 0.75}, {7.0, 0.70}, {8.0, 0.65}, {10.0, 0.65}, {15.0, 0.65},
    };
    for (int code = kAci318_99; code <= kAci318_14; ++code) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "code " << code << ", fc " << c.fc << " ksi");
            CConcrete concrete(code);
            concrete.SetFc(c.fc);
            EXPECT_NEAR(concrete.GetBeta(), c.beta1, 1e-12);
        }
    }
}

TEST(ConcreteBeta1, ZeroOutsideTheKnownEditions)
{
    for (int code : {-1, 6, 100}) {
        SCOPED_TRACE(code);
        CConcrete concrete(code);
        concrete.SetFc(4.0);
        EXPECT_EQ(concrete.GetBeta(), 0.0);
    }
}

TEST(ConcreteBase, DefaultsAndCopy)
{
    const CConcrete plain;
    EXPECT_EQ(plain.GetCode(), 0.0);
    EXPECT_EQ(plain.GetFc(), 3.5);
    EXPECT_EQ(plain.GetFy(), 50.0);
    EXPECT_EQ(plain.GetEs(), 29000.0);
    EXPECT_EQ(plain.GetMaxStrain(), 0.003);
    EXPECT_EQ(plain.GetRuptureStrain(), 0.2);
    EXPECT_EQ(plain.GetBarDatabase(), nullptr);
    EXPECT_EQ(plain.GetDesignFlag(), 0);

    // Design objects are built from the run's CConcrete, so a copy shares the rebar set, not a duplicate.
    kyBarDatabase bars;
    bars.bars.emplace_back(4, 0.5, 0.2);
    CConcrete run(kAci318_14);
    run.SetBarDatabase(&bars);
    run.SetFc(6.0);
    const CConcrete copy(run);
    EXPECT_EQ(copy.GetBarDatabase(), &bars);
    EXPECT_EQ(copy.GetCode(), 5.0);
    EXPECT_NEAR(copy.GetBeta(), 0.75, 1e-12);
}
