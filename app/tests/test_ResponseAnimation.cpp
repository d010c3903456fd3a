// The response animation's factor tick by tick: its step from the profile's frame count, its swing for static
// displacements and for mode shapes, its start and stop.
#include <gtest/gtest.h>

#include <vector>

#include "app/tests/kyViewTesting.h"
#include "app/view/kyResponseAnimation.h"
#include "tools/kvsHost.h"

namespace {

// The step is 1 over the "AnimationFrames" value, held between 3 and 100 frames: 2 and -5 both
// count as 3 and give 1/3, and 250 counts as 100 and gives 0.01.
TEST(ResponseAnimation, StepIsOneOverTheFramesWithinThreeToAHundred)
{
    struct Case {
        int frames;
        double step;
    };
    for (const Case c : {Case{10, 0.1}, Case{2, 1.0 / 3}, Case{-5, 1.0 / 3}, Case{100, 0.01}, Case{250, 0.01}}) {
        SCOPED_TRACE(c.frames);
        kyRecordingHost host;
        host.WriteProfileInt("Preferences", "AnimationFrames", c.frames);
        EXPECT_DOUBLE_EQ(kyResponseAnimation::Step(host), c.step);
    }
    // With nothing written to the profile the step is that of 10 frames.
    kyRecordingHost unset;
    EXPECT_DOUBLE_EQ(kyResponseAnimation::Step(unset), 0.1);
}

TEST(ResponseAnimation, StaticShapesSwingFromZeroToOneAndModeShapesFromMinusOne)
{
    struct Case {
        bool modeShape;
        std::vector<double> factors; // after each tick, at a step of 1/4
    };
    // An end value shows twice, since the tick that would pass it is held there and the next one
    // moves back. Static shapes turn at 0 and mode shapes go on to -1, so their list needs more
    // ticks to show both turns.
    const Case cases[] = {
        {false, {0.25, 0.5, 0.75, 1.0, 1.0, 0.75, 0.5, 0.25, 0.0, 0.0, 0.25}},
        {true, {0.25, 0.5, 0.75, 1.0, 1.0, 0.75, 0.5, 0.25, 0.0, -0.25, -0.5, -0.75, -1.0, -1.0, -0.75}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modeShape);
        kyRecordingHost host;
        kyScopedHost scoped(host);
        // Four frames make the step 1/4, which binary floating point holds exactly, and 0.05
        // seconds is the 50 ms that Start returns below.
        host.WriteProfileInt("Preferences", "AnimationFrames", 4);
        host.WriteProfileString("Preferences", "AnimationDuration", "0.05");
        kyTestView t;
        t.view->m_ViewSetting.m_bModeShape = c.modeShape;
        kyResponseAnimation a;
        EXPECT_EQ(a.Start(*t.view, host), 50);
        EXPECT_TRUE(a.IsRunning());
        EXPECT_DOUBLE_EQ(t.view->m_dAnimationFactor, 0.0);
        // A tick that passes an end is held there and turns: 1 + 1/4 shows as 1, the next tick 3/4.
        std::vector<double> seen;
        for (std::size_t i = 0; i < c.factors.size(); ++i) {
            a.Tick(*t.view, host);
            seen.push_back(t.view->m_dAnimationFactor);
        }
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_NEAR(seen[i], c.factors[i], 1e-12) << "tick " << i + 1;
        // Stop leaves the factor at 1 wherever the swing was; the last ticks of both cases are
        // away from 1, so the check below shows a real reset.
        a.Stop(*t.view);
        EXPECT_FALSE(a.IsRunning());
        EXPECT_DOUBLE_EQ(t.view->m_dAnimationFactor, 1.0);
    }
}

TEST(ResponseAnimation, PeriodFromTheProfileTextAndItsDefault)
{
    struct Case {
        const char* text;
        int ms;
    };
    // The text is in seconds and the period in whole milliseconds, cut rather than rounded: 1.2345
    // gives 1234. An unset value, text that is no number and zero all give 200. The null text
    // stands for a profile without the entry.
    for (const Case c :
         {Case{nullptr, 200}, Case{"0.5", 500}, Case{"1.2345", 1234}, Case{"fast", 200}, Case{"0", 200}}) {
        SCOPED_TRACE(c.text ? c.text : "unset");
        kyRecordingHost host;
        kyScopedHost scoped(host);
        if (c.text)
            host.WriteProfileString("Preferences", "AnimationDuration", c.text);
        kyTestView t;
        kyResponseAnimation a;
        EXPECT_EQ(a.Start(*t.view, host), c.ms);
    }
}

} // namespace
