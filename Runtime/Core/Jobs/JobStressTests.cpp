// Many threads scheduling groups that depend on each other on a queue with
// real workers; every job must run exactly once, whatever the interleaving.
#include <gtest/gtest.h>
#include <atomic>
#include <memory>
#include <vector>
#include "Runtime/Core/Jobs/JobBatch.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"

namespace
{
// Four threads of 400 rounds give 1600 rounds, each with its own Round and its own chain of
// fences.
const int kSchedulingThreads = 4;
const int kRoundsPerThread = 400;
const uint32_t kParallelJobs = 8;

// The counters are atomic because jobs of one round may run on different threads. The two Saw
// counters record order from inside a job: they rise only if the earlier step's result was already
// visible when the later step ran.
struct Round
{
    std::atomic<int> parallel{0};
    std::atomic<int> combines{0};
    std::atomic<int> combineSawAll{0};
    std::atomic<int> after{0};
    std::atomic<int> afterSawCombine{0};
    std::atomic<int> batched{0};
};

void ParallelStep(void* userData, uint32_t)
{
    static_cast<Round*>(userData)->parallel++;
}

void CombineStep(void* userData)
{
    Round* round = static_cast<Round*>(userData);
    round->combines++;
    // A combine that started before all 8 parallel calls had counted would leave combineSawAll at
    // 0, which the final loop reports.
    if (round->parallel == (int)kParallelJobs)
        round->combineSawAll++;
}

void AfterStep(void* userData)
{
    Round* round = static_cast<Round*>(userData);
    round->after++;
    if (round->combines == 1)
        round->afterSawCombine++;
}

void BatchedStep(void* userData)
{
    static_cast<Round*>(userData)->batched++;
}

TEST(JobQueueUnderLoad, EveryJobRunsOnceAndOldFencesStayDone)
{
    // Declared outside the queue's block, so the memory the jobs point into outlives the queue.
    std::unique_ptr<Round[]> rounds(new Round[kSchedulingThreads * kRoundsPerThread]);
    // Two slots per round, 3200 in all. Each thread writes only the slots of its own indices, so
    // the vector needs no lock.
    std::vector<JobFence> oldFences(kSchedulingThreads * kRoundsPerThread * 2);
    {
        JobQueue queue(3, 0x10000, -1, "Load Test Jobs", "Load Worker");
        RunOnThreads(kSchedulingThreads, [&](int thread) {
            for (int i = 0; i < kRoundsPerThread; ++i)
            {
                const int index = thread * kRoundsPerThread + i;
                Round* round = &rounds[index];
                const int32_t flags = (i & 1) ? kJobFlagQueued : kJobFlagReadyAtOnce;
                JobFence parallel, after, batched;
                queue.ScheduleParallelJobs(parallel, &ParallelStep, round, kParallelJobs, &CombineStep, flags);
                // The XOR flips the ReadyAtOnce bit, so the dependent job does not simply repeat
                // the flags of the group it waits for.
                queue.ScheduleJobDepends(after, &AfterStep, round, parallel, flags ^ kJobFlagReadyAtOnce);
                {
                    // The inner scope ends the batch before the wait below on the fence it filled.
                    JobBatch batch(0, JobBatch::kNeverFlush, &queue);
                    batch.ScheduleJob(batched, &BatchedStep, round, after);
                }
                // Copies are kept because waiting clears the fence passed in, and only batched is
                // waited on. It ends the chain, so its completion implies that of the other two.
                oldFences[index * 2] = parallel;
                oldFences[index * 2 + 1] = after;
                queue.WaitForJobFence(batched);
            }
        });
        // Checked while the queue is alive, since a fence that is not empty is answered by reading
        // its group.
        for (const JobFence& fence : oldFences)
            EXPECT_TRUE(IsJobFenceDone(fence));
    }
    for (int i = 0; i < kSchedulingThreads * kRoundsPerThread; ++i)
    {
        // The printed index tells thread and round apart: 805 is thread 2, round 5.
        const Round& round = rounds[i];
        ASSERT_EQ((int)kParallelJobs, round.parallel.load()) << i;
        ASSERT_EQ(1, round.combines.load()) << i;
        ASSERT_EQ(1, round.combineSawAll.load()) << i;
        ASSERT_EQ(1, round.after.load()) << i;
        ASSERT_EQ(1, round.afterSawCombine.load()) << i;
        ASSERT_EQ(1, round.batched.load()) << i;
    }
}

void CountAtomic(void* userData)
{
    (*static_cast<std::atomic<int>*>(userData))++;
}

TEST(JobQueueUnderLoad, StoppingWhenIdleRunsEverythingQueuedAndJoinsTheWorkers)
{
    std::atomic<int> ran{0};
    JobQueue queue(2, 0x10000, 0, "Drain Test Jobs", "Drain Worker");
    for (int i = 0; i < 500; ++i)
    {
        // The fence is dropped without a wait, so only the shutdown below can guarantee that all
        // 500 jobs ran before the count is read.
        JobFence fence;
        queue.ScheduleJob(fence, &CountAtomic, &ran, (i & 1) ? kJobFlagQueued : kJobFlagReadyAtOnce);
    }
    queue.Shutdown(JobQueue::kStopWhenIdle);
    EXPECT_EQ(500, ran.load());
    // Only the first call acts.
    queue.Shutdown(JobQueue::kStopNow);
}
}
