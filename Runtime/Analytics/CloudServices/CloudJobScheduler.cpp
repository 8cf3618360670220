#include "Runtime/Analytics/CloudServices/CloudJobScheduler.h"

#include <atomic>
#include "Runtime/Core/Jobs/JobQueue.h"
#include "Runtime/Core/Memory/Memory.h"

namespace TarvoEngine
{
namespace CloudWebService
{
namespace
{
// Below normal: halfway between the platform minimum and the normal level.
const int32_t kWorkerPriority = 1;
const uint64_t kWorkerTempAllocatorSize = 64 * 1024;
}

CloudJobScheduler::~CloudJobScheduler()
{
    Stop();
}

bool CloudJobScheduler::Start()
{
    if (running)
        return false;
    queue = NewWithLabel<JobQueue>(kMemCloudService, 1, kWorkerTempAllocatorSize, -1, "CloudJobScheduler", "Worker Thread");
    if (queue == nullptr)
        return false;
    queue->SetThreadPriority(kWorkerPriority);
    running = true;
    return true;
}

bool CloudJobScheduler::Stop()
{
    if (!running)
        return false;
    JobQueue* stopping = queue;
    // Posters that look after this point find no queue.
    std::atomic_ref<JobQueue*>(queue).store(nullptr, std::memory_order_release);
    stopping->Shutdown(JobQueue::kStopWhenIdle);
    DeleteWithLabel(stopping, kMemCloudService);
    running = false;
    return true;
}

bool CloudJobScheduler::ScheduleJob(CloudJobFunction function, void* userData)
{
    JobQueue* target = std::atomic_ref<JobQueue*>(queue).load(std::memory_order_acquire);
    if (target == nullptr)
        return false;
    // Queued groups are started oldest first; with one worker the jobs run
    // one at a time in posting order. Nobody waits on the fence.
    JobFence fence;
    target->ScheduleJob(fence, function, userData, kJobFlagQueued);
    return true;
}
} // namespace CloudWebService
} // namespace TarvoEngine
