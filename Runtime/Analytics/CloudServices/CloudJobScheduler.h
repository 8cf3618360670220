#pragma once
// The cloud services' one background thread: file work, request preparation
// and event bookkeeping run there as small jobs, one at a time, in the order
// they were posted, so that the main thread never waits for storage.
#include <cstdint>

class JobQueue;

namespace TarvoEngine
{
namespace CloudWebService
{
// A job is the pair (function, user data); the scheduler neither owns nor
// frees the user data: each poster says who releases it.
typedef void (*CloudJobFunction)(void* userData);

class ICloudJobScheduler
{
public:
    virtual bool Start() = 0;
    virtual bool Stop() = 0;
    // False, with nothing posted, when the scheduler is not running; the
    // poster then releases what it gave the job.
    virtual bool ScheduleJob(CloudJobFunction function, void* userData) = 0;
    virtual ~ICloudJobScheduler() {}
};

class CloudJobScheduler : public ICloudJobScheduler
{
public:
    CloudJobScheduler() = default;
    CloudJobScheduler(const CloudJobScheduler&) = delete;
    CloudJobScheduler& operator=(const CloudJobScheduler&) = delete;
    ~CloudJobScheduler() override;

    // One worker "Worker Thread" on the queue "CloudJobScheduler", below
    // normal priority. False when already running.
    bool Start() override;
    // Runs every job already posted, then joins the worker. False when not
    // running.
    bool Stop() override;
    bool ScheduleJob(CloudJobFunction function, void* userData) override;

    bool IsRunning() const { return running; }

private:
    bool running = false;
    JobQueue* queue = nullptr;
};
} // namespace CloudWebService
} // namespace TarvoEngine
