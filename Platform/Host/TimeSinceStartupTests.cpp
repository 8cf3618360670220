/*
 * Checks the clock's zero point and the exchange of its source.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include "Platform/Host/TimeSinceStartup.h"

namespace
{
    double s_ManualSeconds = 0.0;
    double ManualClock() { return s_ManualSeconds; }
}

// Run in a process of its own, so that this is the clock's first call there.
TEST(TimeSinceStartupDeathTest, FirstCallAnswersZero)
{
    // This style runs the test program afresh for the child, so no earlier call in the parent has
    // already set the start.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(GetTimeSinceStartup() == 0.0 ? 0 : 1), ::testing::ExitedWithCode(0), "");
}

TEST(TimeSinceStartup, ReplacementClockIsReadUntilTheMonotonicClockIsRestored)
{
    const double before = GetTimeSinceStartup();
    EXPECT_EQ(nullptr, SetTimeSinceStartupSource(&ManualClock));
    s_ManualSeconds = 1234.5;
    EXPECT_EQ(1234.5, GetTimeSinceStartup());
    s_ManualSeconds = 0.25;
    EXPECT_EQ(0.25, GetTimeSinceStartup());
    EXPECT_EQ(&ManualClock, SetTimeSinceStartupSource(nullptr));
    const double after = GetTimeSinceStartup();
    // The start reading outlives the replacement, so the restored clock carries on from before;
    // the bound below would catch a leftover 1234.5.
    EXPECT_LE(before, after);
    EXPECT_LT(after, 1000.0);
}
