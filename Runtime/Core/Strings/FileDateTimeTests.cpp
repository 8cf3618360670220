/*
 * Checks how FileDateTime cuts a signed 64-bit count into its two fields, including values that
 * are negative or too wide.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Strings/FileDateTime.h"

TEST(FileDateTime, SplitsTheSecondsCount)
{
    struct Case { int64_t seconds; uint16_t high; uint32_t low; };
    // As a 64-bit value, -1 has every bit set, so both fields come out as all ones.
    const Case cases[] = {
        {0, 0, 0},
        {1700000000, 0, 1700000000u},
        {0x123456789ABCDEF0ll, 0x5678, 0x9ABCDEF0u}, // bits above 47 are dropped
        {-1, 0xFFFF, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
    {
        const FileDateTime time(c.seconds);
        EXPECT_EQ(c.high, time.highSeconds) << c.seconds;
        EXPECT_EQ(0, time.fraction) << c.seconds;
        EXPECT_EQ(c.low, time.lowSeconds) << c.seconds;
    }
    const FileDateTime none;
    EXPECT_EQ(0, none.highSeconds + none.fraction);
    EXPECT_EQ(0u, none.lowSeconds);
    static_assert(sizeof(FileDateTime) == 8, "highSeconds, fraction, lowSeconds");
}
