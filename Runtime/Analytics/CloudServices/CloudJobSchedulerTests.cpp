#include <gtest/gtest.h>
#include <mutex>
#include <thread>
#include <vector>
#include "Runtime/Analytics/CloudServices/CloudJobScheduler.h"

using namespace TarvoEngine::CloudWebService;

namespace
{
struct Record
{
    std::mutex mutex;
    std::vector<int> order;
    std::thread::id worker;
};

struct Job
{
    Record* record;
    int number;
};

void RunJob(void* data)
{
    Job* job = static_cast<Job*>(data);
    std::lock_guard<std::mutex> lock(job->record->mutex);
    job->record->order.push_back(job->number);
    job->record->worker = std::this_thread::get_id();
}
} // namespace

TEST(CloudJobScheduler, StartsOnceStopsOnceAndRefusesJobsWhileStopped)
{
    CloudJobScheduler scheduler;
    Record record;
    Job job = { &record, 7 };
    EXPECT_FALSE(scheduler.ScheduleJob(&RunJob, &job)); // never started: nothing posted
    EXPECT_FALSE(scheduler.Stop());
    ASSERT_TRUE(scheduler.Start());
    EXPECT_FALSE(scheduler.Start()); // the first queue stays and still runs jobs
    EXPECT_TRUE(scheduler.ScheduleJob(&RunJob, &job));
    EXPECT_TRUE(scheduler.Stop());
    EXPECT_EQ(std::vector<int>{ 7 }, record.order);
    EXPECT_NE(std::this_thread::get_id(), record.worker);
    EXPECT_FALSE(scheduler.Stop());
    EXPECT_FALSE(scheduler.ScheduleJob(&RunJob, &job));
    EXPECT_EQ(1u, record.order.size());
}

TEST(CloudJobScheduler, JobsPostedBeforeStopAllRunInPostingOrder)
{
    CloudJobScheduler scheduler;
    ASSERT_TRUE(scheduler.Start());
    Record record;
    const int kJobs = 1000;
    std::vector<Job> jobs(kJobs);
    std::vector<int> expected;
    for (int i = 0; i < kJobs; ++i)
    {
        jobs[i] = { &record, i };
        expected.push_back(i);
        ASSERT_TRUE(scheduler.ScheduleJob(&RunJob, &jobs[i]));
    }
    ASSERT_TRUE(scheduler.Stop());
    EXPECT_EQ(expected, record.order);
}
