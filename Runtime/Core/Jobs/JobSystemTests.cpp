// The engine's job system as the shared test environment started it.
#include <gtest/gtest.h>
#include <atomic>
#include <pthread.h>
#include <string>
#include <vector>
#include "Runtime/Core/Jobs/BackgroundWorkerQueue.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Jobs/WorkSplitting.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Runtime/Core/Utilities/ProcessorCount.h"

namespace
{
TEST(JobSystem, MainQueueHasOneWorkerFewerThanTheProcessors)
{
    ASSERT_NE(nullptr, GetJobQueue());
    // The expected value comes from the same sizing function, so the test also holds on a machine
    // with one processor, where the count is 1 and not 0.
    EXPECT_EQ(ResolveJobWorkerCount(-1, GetProcessorCount()), GetWorkerThreadCount());
    EXPECT_STREQ("Tarvo Job System", GetJobQueue()->GetName());
    ASSERT_NE(nullptr, GetBackgroundWorkerQueue());
    EXPECT_EQ(16, GetBackgroundWorkerQueue()->GetJobQueue().GetWorkerCount());
}

// The job fills name before it signals ran, and the test reads name only after that signal, so the
// plain array needs no lock.
struct NameProbe
{
    char name[32] = {};
    Semaphore ran;
};

void ReadThreadName(void* userData)
{
    NameProbe* probe = static_cast<NameProbe*>(userData);
    // Asks for the name of whichever thread runs the job, which is why the test must not run it by
    // helping.
    pthread_getname_np(pthread_self(), probe->name, sizeof(probe->name));
    probe->ran.Signal();
}

struct NameCase
{
    JobQueue* queue;
    const char* expected;
};

TEST(JobSystem, WorkersCarryTheirNamesCutToWhatTheSystemTakes)
{
    const NameCase cases[] = {
        { GetJobQueue(), "Worker Thread" },
        // "BackgroundWorker" is one byte longer than a thread name may be.
        { &GetBackgroundWorkerQueue()->GetJobQueue(), "BackgroundWorke" },
    };
    for (const NameCase& c : cases)
    {
        NameProbe probe;
        JobFence fence;
        c.queue->ScheduleJob(fence, &ReadThreadName, &probe);
        // Not helping: a worker must run it.
        probe.ran.WaitForSignal();
        // The signal is sent from inside the job, which may still be returning when the test
        // wakes. Waiting for the fence makes sure the job is over before probe goes out of scope.
        c.queue->WaitForJobFence(fence);
        EXPECT_STREQ(c.expected, probe.name);
    }
}

// Each job adds only to its own slot of partial, and total is written by the combine step alone,
// so no field has to be atomic.
struct RangeSum
{
    const std::vector<uint32_t>* values;
    JobRange ranges[kMaxJobRangeCount];
    uint64_t partial[kMaxJobRangeCount] = {};
    uint64_t rangeCount = 0;
    uint64_t total = 0;
};

void SumRange(void* userData, uint32_t index)
{
    RangeSum* sum = static_cast<RangeSum*>(userData);
    // The job's index picks both the range it reads and the partial slot it writes.
    const JobRange& range = sum->ranges[index];
    for (uint64_t i = range.startIndex; i < range.startIndex + range.count; ++i)
        sum->partial[index] += (*sum->values)[i];
}

void CombineSums(void* userData)
{
    RangeSum* sum = static_cast<RangeSum*>(userData);
    // Only the first rangeCount slots belong to ranges that were made.
    for (uint64_t i = 0; i < sum->rangeCount; ++i)
        sum->total += sum->partial[i];
}

TEST(JobSystem, AParallelSplitCoversEveryItemOnce)
{
    std::vector<uint32_t> values(100000);
    uint64_t expected = 0;
    // Stores 3, 10, 17 and so on while summing them. No value is zero, so a single skipped or
    // doubled item changes the total.
    for (size_t i = 0; i < values.size(); ++i)
        expected += values[i] = (uint32_t)(i * 7 + 3);
    RangeSum sum;
    sum.values = &values;
    // With 3 workers this makes min(2 * 3 + 2, 100) = 8 ranges of 12500 items; from 7 workers on
    // it makes 16.
    sum.rangeCount = SplitWorkIntoJobRanges(sum.ranges, values.size(), 1000);
    ASSERT_GE(sum.rangeCount, 1u);
    JobFence fence;
    ScheduleParallelJobs(fence, &SumRange, &sum, (uint32_t)sum.rangeCount, &CombineSums);
    WaitForJobFence(fence);
    EXPECT_TRUE(fence.IsEmpty());
    EXPECT_EQ(expected, sum.total);
}

struct CallbackProbe
{
    std::atomic<int> calls{0};
    std::atomic<int> offMainThread{0};
};

void CountMainThreadCall(void* userData)
{
    CallbackProbe* probe = static_cast<CallbackProbe*>(userData);
    probe->calls++;
    // Counted here and asserted later by the test, so a call on the wrong thread is reported with
    // its probe.
    if (!CurrentThreadIsMainThread())
        probe->offMainThread++;
}

// Queues a second callback while the first is being executed, with the same probe as its argument.
void QueueAnotherCall(void* userData)
{
    GetBackgroundWorkerQueue()->QueueMainThreadCallback(&CountMainThreadCall, userData);
}

TEST(JobSystem, CallbacksQueuedFromSeveralThreadsAllRunOnTheMainThread)
{
    const int kThreads = 4;
    const int kCallsPerThread = 100;
    std::vector<CallbackProbe> probes(kThreads * kCallsPerThread);
    BackgroundWorkerQueue* background = GetBackgroundWorkerQueue();
    RunOnThreads(kThreads, [&](int thread) {
        // Every call has a probe of its own, thread 2's call 5 using number 205, so a lost call
        // and a doubled one cannot cancel out.
        for (int i = 0; i < kCallsPerThread; ++i)
            background->QueueMainThreadCallback(&CountMainThreadCall, &probes[thread * kCallsPerThread + i]);
    });
    CallbackProbe queuedMeanwhile;
    background->QueueMainThreadCallback(&QueueAnotherCall, &queuedMeanwhile);
    background->ExecuteMainThreadCallbacks();
    for (const CallbackProbe& probe : probes)
    {
        ASSERT_EQ(1, probe.calls.load());
        ASSERT_EQ(0, probe.offMainThread.load());
    }
    // One execute call was made so far, so it must also have run the callback that was queued
    // during it.
    EXPECT_EQ(1, queuedMeanwhile.calls.load());
    // A second pass must not repeat callbacks that already ran, so the count stays at 1.
    background->ExecuteMainThreadCallbacks();
    EXPECT_EQ(1, probes[0].calls.load());
}
}

namespace
{
void CountBackgroundJob(void* userData)
{
    (*static_cast<std::atomic<int>*>(userData))++;
}

// Destruction is one-way: run it in a fresh process.
TEST(JobSystemDeathTest, DestroyingLetsTheBackgroundQueueFinishAndJoinsEveryWorker)
{
    // The threadsafe style starts the test program again for the child instead of only forking.
    // Worker threads do not survive a fork, so a merely forked child would have queues without
    // workers.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child's memory is separate, so the result travels in its exit code: 0 only if all 50
    // jobs ran and both queues are gone.
    EXPECT_EXIT(
        {
            std::atomic<int> ran{0};
            for (int i = 0; i < 50; ++i)
            {
                // Nobody waits on these fences; finishing the jobs is left to DestroyJobSystem.
                JobFence fence;
                GetBackgroundWorkerQueue()->GetJobQueue().ScheduleJob(fence, &CountBackgroundJob, &ran, kJobFlagQueued);
            }
            DestroyJobSystem();
            const bool destroyed = GetJobQueue() == nullptr && GetBackgroundWorkerQueue() == nullptr && GetWorkerThreadCount() == 0;
            exit(ran.load() == 50 && destroyed ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
}
