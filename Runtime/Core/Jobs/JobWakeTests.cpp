// A queue with more workers than the processors keeps one worker fewer than
// the processors awake, and a worker falling asleep never strands jobs that
// were scheduled meanwhile. The main thread only watches here (it does not
// help), so every job runs on a worker.
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <thread>
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Runtime/Core/Utilities/ProcessorCount.h"

namespace
{
typedef std::chrono::steady_clock WakeTestClock;

struct WakeTestProcessors
{
    explicit WakeTestProcessors(int32_t count) { SetProcessorCountOverride(count); }
    ~WakeTestProcessors() { SetProcessorCountOverride(0); }
};

template<class Done>
bool SpinWithin(std::chrono::milliseconds bound, Done done)
{
    const WakeTestClock::time_point end = WakeTestClock::now() + bound;
    while (!done())
        if (WakeTestClock::now() >= end)
            return false;
    return true;
}

struct WakeTestOverlap
{
    std::atomic<int> running{0};
    std::atomic<int> most{0};
    std::atomic<int> finished{0};
};

// Waits for a partner (bounded), then holds its worker a while so that any
// worker woken beyond the limit shows up as a third running job.
void OverlappingJob(void* userData, uint32_t)
{
    WakeTestOverlap& overlap = *static_cast<WakeTestOverlap*>(userData);
    const int now = ++overlap.running;
    int most = overlap.most.load();
    while (now > most && !overlap.most.compare_exchange_weak(most, now))
    {
    }
    SpinWithin(std::chrono::milliseconds(2000), [&] { return overlap.running.load() >= 2; });
    SpinWithin(std::chrono::milliseconds(20), [] { return false; });
    --overlap.running;
    ++overlap.finished;
}

TEST(JobQueueOnFewProcessors, KeepsOneWorkerFewerThanTheProcessorsAwake)
{
    WakeTestProcessors processors(3);
    JobQueue queue(6, 0x10000, -1, "Wake Test Jobs", "Wake Worker");
    WakeTestOverlap overlap;
    JobFence fence;
    queue.ScheduleParallelJobs(fence, &OverlappingJob, &overlap, 6, nullptr);
    EXPECT_TRUE(SpinWithin(std::chrono::milliseconds(10000), [&] { return overlap.finished.load() == 6; }));
    FinishWithin(10, "the overlapping jobs", [&] { queue.WaitForJobFence(fence); });
    EXPECT_EQ(2, overlap.most.load());
}

void CountWakeTestJob(void* userData, uint32_t)
{
    ++*static_cast<std::atomic<int>*>(userData);
}

TEST(JobQueueOnFewProcessors, JobsScheduledAsTheAwakeWorkerFallsAsleepStillRun)
{
    // One worker may be awake: a schedule that reads it awake wakes nobody,
    // so that worker must see the jobs before it sleeps. Pauses around the
    // workers' idle polling land schedules in that window.
    WakeTestProcessors processors(2);
    JobQueue queue(3, 0x10000, -1, "Wake Test Jobs", "Wake Worker");
    std::atomic<int> ran{0};
    for (int round = 0; round < 3000; ++round)
    {
        JobFence fence;
        queue.ScheduleParallelJobs(fence, &CountWakeTestJob, &ran, 2, nullptr);
        ASSERT_TRUE(SpinWithin(std::chrono::milliseconds(5000), [&] { return ran.load() == 2 * (round + 1); })) << "round " << round;
        queue.WaitForJobFence(fence);
        const WakeTestClock::time_point pauseEnd = WakeTestClock::now() + std::chrono::microseconds(round % 40);
        while (WakeTestClock::now() < pauseEnd)
        {
        }
    }
}
}
