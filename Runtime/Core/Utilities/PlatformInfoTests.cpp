#include <gtest/gtest.h>
#include <unistd.h>
#include "Runtime/Core/Utilities/AbsoluteTime.h"
#include "Runtime/Core/Utilities/ProcessorCount.h"

namespace
{
TEST(ProcessorCount, IsTheSystemsAnswerUnlessOverridden)
{
    EXPECT_EQ(sysconf(_SC_NPROCESSORS_ONLN), GetProcessorCount());
    SetProcessorCountOverride(200);
    EXPECT_EQ(200, GetProcessorCount());
    SetProcessorCountOverride(0);
    EXPECT_EQ(sysconf(_SC_NPROCESSORS_ONLN), GetProcessorCount());
}

struct TickCase
{
    uint64_t ticks;
    uint32_t numer, denom;
    uint64_t nanoseconds;
};

TEST(AbsoluteTime, TicksConvertByTheTimebase)
{
    const TickCase cases[] = {
        { 1000, 1, 1, 1000 },
        { 1000, 125, 3, 41666 },
        { 1000, 1, 0, 0 },
        // The product passes 64 bits before the division.
        { UINT64_MAX / 2, 4, 4, UINT64_MAX / 2 },
    };
    for (const TickCase& c : cases)
        EXPECT_EQ(c.nanoseconds, ConvertTicksToNanoseconds(c.ticks, c.numer, c.denom)) << c.ticks << " " << c.numer << "/" << c.denom;
    EXPECT_EQ(12345u, MachTicksToNanoseconds(12345));
    const uint64_t first = GetAbsoluteTicks();
    EXPECT_LE(first, GetAbsoluteTicks());
}
}
