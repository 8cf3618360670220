// Group behaviour on a queue without workers: nothing runs unless the test
// thread (or a helper thread it starts) runs it, so every order is exact.
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "Runtime/Core/Jobs/JobBatch.h"
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Threads/ThreadTestUtilities.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Fixture whose queue has no workers and a negative processor start, so no processor is assigned.
// gtest builds a new one for each test, so links or jobs left by one test cannot reach the next.
class JobQueueWithoutWorkers : public testing::Test
{
protected:
    JobQueueWithoutWorkers() : queue(0, 0, -1, "Test Jobs", "Test Worker") {}

    // Drains the queue and returns how many calls found something to do. This is not always the
    // number of jobs run: a link left in the FIFO by a group that has already finished also counts
    // as one.
    int RunEverything()
    {
        int ran = 0;
        while (queue.ExecuteOneJob())
            ++ran;
        return ran;
    }

    JobQueue queue;
};

// Appends its tag to a shared log; single-threaded here.
struct Recorder
{
    std::string log;
    // Compared with pthread_equal to show which thread ran the last recorded job.
    ThreadID lastThread{};
};

// Passed as userData by pointer, so it has to outlive the jobs that record it.
struct Tagged
{
    Recorder* recorder;
    char tag;
};

void RecordTag(void* userData)
{
    Tagged* tagged = static_cast<Tagged*>(userData);
    tagged->recorder->log += tagged->tag;
    tagged->recorder->lastThread = GetCurrentThreadID();
}

void RecordTagAt(void* userData, uint32_t)
{
    RecordTag(userData);
}

// Initial values are chosen so that a combine function that never ran cannot pass: -1 is no
// possible job count, and fenceDoneInCombine starts out as the wrong answer.
struct CombineProbe
{
    int jobsDone = 0;
    int combines = 0;
    int jobsSeenByCombine = -1;
    bool fenceDoneInCombine = true;
    ThreadID combineThread{};
    JobFence fence;
};

void CountJob(void* userData, uint32_t)
{
    ++static_cast<CombineProbe*>(userData)->jobsDone;
}

void CombineJobs(void* userData)
{
    CombineProbe* probe = static_cast<CombineProbe*>(userData);
    ++probe->combines;
    probe->jobsSeenByCombine = probe->jobsDone;
    // The fence can be read here because without workers no job starts before the scheduling call
    // has returned and filled it in.
    probe->fenceDoneInCombine = IsJobFenceDone(probe->fence);
    probe->combineThread = GetCurrentThreadID();
}

// Seven of the eight jobs run on the test thread and the eighth on a helper, so the combine
// function must report the helper's id. Inside the combine function the fence is still open, which
// shows that the group counts as finished only after combining.
TEST_F(JobQueueWithoutWorkers, CombineRunsOnceAfterAllJobsOnTheThreadThatFinishedTheLast)
{
    for (int32_t flags : { kJobFlagReadyAtOnce, kJobFlagQueued })
    {
        CombineProbe probe;
        queue.ScheduleParallelJobs(probe.fence, &CountJob, &probe, 8, &CombineJobs, flags);
        // One call runs one job in the queued round too: the call that takes the group off the
        // FIFO also runs one of its jobs, so seven calls give jobsDone 7.
        for (int i = 0; i < 7; ++i)
            ASSERT_TRUE(queue.ExecuteOneJob());
        EXPECT_EQ(7, probe.jobsDone);
        EXPECT_EQ(0, probe.combines);
        EXPECT_FALSE(IsJobFenceDone(probe.fence));

        ThreadID helper{};
        RunOnThreads(1, [&](int) {
            helper = GetCurrentThreadID();
            queue.ExecuteOneJob();
        });
        EXPECT_EQ(1, probe.combines) << flags;
        EXPECT_EQ(8, probe.jobsSeenByCombine);
        EXPECT_TRUE(pthread_equal(helper, probe.combineThread));
        EXPECT_FALSE(probe.fenceDoneInCombine);
        EXPECT_TRUE(IsJobFenceDone(probe.fence));
        EXPECT_EQ(0, RunEverything());
    }
}

// Covers the four mixes of queued and ready groups. Ready jobs come off a stack, newest first, so
// scheduling order alone would not give "aaaabc"; the dependencies must hold b back until all four
// a jobs are done, and c until b is.
TEST_F(JobQueueWithoutWorkers, AJobAfterAnUnstartedGroupRunsOnlyAfterThatGroup)
{
    for (int32_t firstFlags : { kJobFlagQueued, kJobFlagReadyAtOnce })
    {
        for (int32_t secondFlags : { kJobFlagQueued, kJobFlagReadyAtOnce })
        {
            Recorder recorder;
            Tagged first = { &recorder, 'a' };
            Tagged second = { &recorder, 'b' };
            Tagged third = { &recorder, 'c' };
            JobFence firstFence, secondFence, thirdFence;
            queue.ScheduleParallelJobs(firstFence, &RecordTagAt, &first, 4, nullptr, firstFlags);
            queue.ScheduleJobDepends(secondFence, &RecordTag, &second, firstFence, secondFlags);
            queue.ScheduleJobDepends(thirdFence, &RecordTag, &third, secondFence, secondFlags);
            RunEverything();
            EXPECT_EQ("aaaabc", recorder.log) << firstFlags << " then " << secondFlags;
            EXPECT_TRUE(IsJobFenceDone(firstFence));
            EXPECT_TRUE(IsJobFenceDone(thirdFence));
        }
    }
}

// In the queued round the wait runs the job but leaves the group's link behind, so draining
// afterwards returns 1 without running anything more. In the ready round there is no link and it
// returns 0.
TEST_F(JobQueueWithoutWorkers, WaitingOnAnUnstartedOneJobGroupRunsItOnTheWaitingThread)
{
    for (int32_t flags : { kJobFlagQueued, kJobFlagReadyAtOnce })
    {
        Recorder recorder;
        Tagged only = { &recorder, 'x' };
        JobFence fence;
        queue.ScheduleJob(fence, &RecordTag, &only, flags);
        // Without workers, a waiting thread that slept would never wake.
        queue.WaitForJobFence(fence);
        EXPECT_EQ("x", recorder.log);
        EXPECT_TRUE(pthread_equal(GetCurrentThreadID(), recorder.lastThread));
        EXPECT_TRUE(fence.IsEmpty());
        // The queued group's link has left the FIFO again.
        EXPECT_EQ(flags == kJobFlagQueued ? 1 : 0, RunEverything());
    }
}

// One of three jobs has run when the fence is reused. The second scheduling call runs the other
// two on this thread before it returns, giving "rrr", and the new job stays pending until the
// final wait adds n.
TEST_F(JobQueueWithoutWorkers, SchedulingIntoAFenceOfARunningGroupFinishesThatGroupFirst)
{
    Recorder recorder;
    Tagged running = { &recorder, 'r' };
    Tagged next = { &recorder, 'n' };
    JobFence fence;
    queue.ScheduleParallelJobs(fence, &RecordTagAt, &running, 3, nullptr);
    ASSERT_TRUE(queue.ExecuteOneJob());
    EXPECT_FALSE(IsJobFenceDone(fence));

    queue.ScheduleJob(fence, &RecordTag, &next);
    EXPECT_EQ("rrr", recorder.log);
    EXPECT_FALSE(IsJobFenceDone(fence));
    queue.WaitForJobFence(fence);
    EXPECT_EQ("rrrn", recorder.log);
}

// An array of zero entries creates no group and leaves the fence empty. The three letters are
// sorted before comparing because the order within a group is not part of what is tested.
TEST_F(JobQueueWithoutWorkers, JobArraysCallEachEntryWithoutAnIndex)
{
    Recorder recorder;
    Tagged tags[3] = { { &recorder, 'p' }, { &recorder, 'q' }, { &recorder, 's' } };
    const JobArrayEntry entries[3] = { { &RecordTag, &tags[0] }, { &RecordTag, &tags[1] }, { &RecordTag, &tags[2] } };
    JobFence fence;
    queue.ScheduleJobArray(fence, entries, 0);
    EXPECT_TRUE(fence.IsEmpty());
    queue.ScheduleJobArray(fence, entries, 3, kJobFlagQueued);
    queue.WaitForJobFence(fence);
    std::string sorted = recorder.log;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ("pqs", sorted);
}

void CountSingle(void* userData)
{
    ++*static_cast<int*>(userData);
}

// With a threshold of 64, the first 63 groups stay in the batch and the queue finds nothing to
// run. The 64th hands all of them over at once; the next 16 stay below the threshold until the
// batch's destructor releases them, making 80.
TEST_F(JobQueueWithoutWorkers, ABatchHandsItsGroupsOverAtTheThresholdAndAtDestruction)
{
    int ran = 0;
    std::vector<JobFence> fences(80);
    {
        JobBatch batch(0, 64, &queue);
        for (int i = 0; i < 63; ++i)
            batch.ScheduleJob(fences[i], &CountSingle, &ran);
        EXPECT_FALSE(queue.ExecuteOneJob());
        batch.ScheduleJob(fences[63], &CountSingle, &ran);
        EXPECT_EQ(64, RunEverything());
        for (int i = 64; i < 80; ++i)
            batch.ScheduleJob(fences[i], &CountSingle, &ran);
        EXPECT_FALSE(queue.ExecuteOneJob());
    }
    EXPECT_EQ(16, RunEverything());
    EXPECT_EQ(80, ran);
    for (const JobFence& fence : fences)
        EXPECT_TRUE(IsJobFenceDone(fence));
}

// Waiting for the second group has to reach through its dependency: one job of the first plus four
// of the second gives 5, although neither group has been handed to the queue. Flushing then adds
// two links, which drain as two calls and leave the count at 5.
TEST_F(JobQueueWithoutWorkers, ABatchedGroupCanBeWaitedForBeforeItsBatchFlushes)
{
    int ran = 0;
    JobFence first, second;
    JobBatch batch(0, JobBatch::kNeverFlush, &queue);
    batch.ScheduleJob(first, &CountSingle, &ran);
    batch.ScheduleParallelJobs(second, [](void* data, uint32_t) { ++*static_cast<int*>(data); }, &ran, 4, nullptr, first);
    queue.WaitForJobFence(second);
    EXPECT_EQ(5, ran);
    batch.Flush();
    // The flushed links only release their groups.
    EXPECT_EQ(2, RunEverything());
    EXPECT_EQ(5, ran);
}

// One counter per listed group, so a group that finished short can be told from the others.
struct ListProbe
{
    int done[3] = {};
};

void CountListed(void* userData, uint32_t)
{
    ++*static_cast<int*>(userData);
}

// The groups have 2, 3 and 4 jobs, so they finish at different times. Stepping one call at a time
// stops at the first moment the list reports done, when all nine jobs must have run.
TEST_F(JobQueueWithoutWorkers, AFenceListIsDoneOnlyWhenEveryListedGroupIs)
{
    ListProbe probe;
    JobFence list;
    queue.BeginJobFenceList(list, 3);
    for (int i = 0; i < 3; ++i)
        queue.ScheduleParallelJobsIntoList(list, &CountListed, &probe.done[i], 2 + i, JobFence(), nullptr, kJobFlagQueued);
    queue.EndJobFenceList(list);
    ASSERT_FALSE(list.IsEmpty());
    while (!IsJobFenceDone(list))
        ASSERT_TRUE(queue.ExecuteOneJob());
    EXPECT_EQ(2, probe.done[0]);
    EXPECT_EQ(3, probe.done[1]);
    EXPECT_EQ(4, probe.done[2]);
    RunEverything();
}

// The list has room for one group, so the second is run to its end inside the scheduling call: its
// three jobs are counted before the list is even closed. The first group is checked only after the
// wait on the list.
TEST_F(JobQueueWithoutWorkers, AFullFenceListFinishesTheExtraGroupAtOnce)
{
    // Must exist before the overfull call, which logs the expected error.
    LogCapture log;
    ListProbe probe;
    JobFence list;
    queue.BeginJobFenceList(list, 1);
    queue.ScheduleParallelJobsIntoList(list, &CountListed, &probe.done[0], 2, JobFence(), nullptr);
    queue.ScheduleParallelJobsIntoList(list, &CountListed, &probe.done[1], 3, JobFence(), nullptr);
    log.ExpectMessage("Job fence list is full", kLogTypeError);
    EXPECT_EQ(3, probe.done[1]);
    queue.EndJobFenceList(list);
    queue.WaitForJobFence(list);
    EXPECT_EQ(2, probe.done[0]);

    // An empty list leaves an empty fence.
    queue.BeginJobFenceList(list, 4);
    queue.EndJobFenceList(list);
    EXPECT_TRUE(list.IsEmpty());
}
}
