/*
 * Checks the processor count and the tick conversion against values worked out independently. The
 * expected count comes from the calling thread's affinity mask. The override is state shared by
 * the process, so the test that sets it also clears it.
 */
#include <gtest/gtest.h>
#include <sched.h>
#include <thread>
#include <unistd.h>
#include "Runtime/Core/Utilities/AbsoluteTime.h"
#include "Runtime/Core/Utilities/ProcessorCount.h"

namespace
{
int AllowedProcessorCount()
{
    cpu_set_t allowed;
    // EXPECT rather than ASSERT, since ASSERT returns without a value and this function returns an
    // int.
    EXPECT_EQ(0, sched_getaffinity(0, sizeof(allowed), &allowed));
    return CPU_COUNT(&allowed);
}

TEST(ProcessorCount, IsTheSystemsAnswerUnlessOverridden)
{
    EXPECT_EQ(AllowedProcessorCount(), GetProcessorCount());
    SetProcessorCountOverride(200);
    EXPECT_EQ(200, GetProcessorCount());
    SetProcessorCountOverride(0);
    EXPECT_EQ(AllowedProcessorCount(), GetProcessorCount());
}

// A thread pinned to one core counts one processor, however many are
// online (the count is asked on a thread of its own, so this test's thread
// keeps its processors).
TEST(ProcessorCount, CountsOnlyTheProcessorsTheCallerMayRunOn)
{
    int32_t pinnedCount = 0;
    std::thread pinned([&pinnedCount] {
        cpu_set_t allowed;
        ASSERT_EQ(0, sched_getaffinity(0, sizeof(allowed), &allowed));
        int first = 0;
        while (!CPU_ISSET(first, &allowed))
            ++first;
        CPU_ZERO(&allowed);
        CPU_SET(first, &allowed);
        ASSERT_EQ(0, sched_setaffinity(0, sizeof(allowed), &allowed));
        // GetProcessorCount could answer from its kept count and miss the pinning. If an ASSERT
        // above ends the lambda early, pinnedCount stays 0 and the check after the join fails.
        pinnedCount = QueryProcessorCount();
    });
    pinned.join();
    EXPECT_EQ(1, pinnedCount);
    EXPECT_EQ(AllowedProcessorCount(), QueryProcessorCount());
}

struct TickCase
{
    uint64_t ticks;
    uint32_t numer, denom;
    uint64_t nanoseconds;
};

TEST(AbsoluteTime, TicksConvertByTheTimebase)
{
    // Division truncates: 1000 * 125 / 3 is 41666. A zero denominator gives 0.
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
