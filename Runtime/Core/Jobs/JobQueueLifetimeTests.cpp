// A queue's start-up and shut-down, observed through the memory manager: the
// constructor returns only once every worker holds its temporary stack, and
// shut-down hands back every group and job node, whatever the FIFO still held.
#include <gtest/gtest.h>
#include <functional>
#include "Runtime/Core/Jobs/JobBatch.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
TEST(JobQueueLifetime, ConstructionReturnsOnceEveryWorkerHasItsTemporaryStack)
{
    const int32_t kWorkers = 6;
    const uint64_t kStackSize = 0x8000;
    BaseAllocator* threadStacks = GetMemoryManager().GetAllocator(kMemTempAlloc);
    const uint64_t before = threadStacks->GetReservedBytes();
    {
        JobQueue queue(kWorkers, kStackSize, -1, "Start-up Jobs", "Start-up Worker");
        EXPECT_EQ(before + kWorkers * kStackSize, threadStacks->GetReservedBytes());
    }
    // Joined workers have given their stacks back.
    EXPECT_EQ(before, threadStacks->GetReservedBytes());
}

int32_t LiveJobBlocks()
{
    return GetMemoryManager().GetAllocator(kMemThread)->GetAllocationCount();
}

void Count(void* userData)
{
    ++*static_cast<int*>(userData);
}

void CountAt(void* userData, uint32_t)
{
    Count(userData);
}

struct LeftInFifo
{
    const char* name;
    // Leaves the queue with group links in its FIFO; returns the jobs that
    // must have run.
    std::function<int(JobQueue&, int&)> schedule;
};

TEST(JobQueueLifetime, ShutdownTakesBackGroupsWhoseLinksAreStillQueued)
{
    const LeftInFifo cases[] = {
        { "a queued group the waiting thread ran itself",
            [](JobQueue& queue, int& ran) {
                JobFence fence;
                queue.ScheduleJob(fence, &Count, &ran, kJobFlagQueued);
                queue.WaitForJobFence(fence);
                return 1;
            } },
        { "a queued group started as the dependency of a waited one",
            [](JobQueue& queue, int& ran) {
                JobFence first, second;
                queue.ScheduleParallelJobs(first, &CountAt, &ran, 3, nullptr, kJobFlagQueued);
                queue.ScheduleJobDepends(second, &Count, &ran, first, kJobFlagQueued);
                queue.WaitForJobFence(second);
                return 4;
            } },
        { "a batched group waited for before its flush",
            [](JobQueue& queue, int& ran) {
                JobFence fence;
                JobBatch batch(0, JobBatch::kNeverFlush, &queue);
                batch.ScheduleParallelJobs(fence, &CountAt, &ran, 2, &Count);
                queue.WaitForJobFence(fence);
                return 3;
            } },
        { "queued groups nobody started before the queue stopped",
            [](JobQueue& queue, int& ran) {
                JobFence first, second;
                queue.ScheduleParallelJobs(first, &CountAt, &ran, 4, &Count, kJobFlagQueued);
                queue.ScheduleJobDepends(second, &Count, &ran, first, kJobFlagQueued);
                return 0;
            } },
    };
    for (const LeftInFifo& leftInFifo : cases)
    {
        // Shutting a queue down empties the shared free lists, so every
        // group and node the next queue takes is a new block.
        JobQueue(0, 0, -1, "Emptying Jobs", "Emptying Worker");
        const int32_t before = LiveJobBlocks();
        int ran = 0;
        int expected;
        {
            JobQueue queue(0, 0, -1, "Lifetime Jobs", "Lifetime Worker");
            expected = leftInFifo.schedule(queue, ran);
        }
        EXPECT_EQ(before, LiveJobBlocks()) << leftInFifo.name;
        EXPECT_EQ(expected, ran) << leftInFifo.name;
    }
}
}
