/*
 * Culls the scene parts in parallel and leaves one dense index list per part. The scheduler splits
 * a part into ranges, each range job writes its kept indices into its own stretch of the part's
 * output array, and a combine job then closes the gaps between the stretches. The scheduler
 * allocates one data block per part, and the combine job frees it as the last user.
 */
#include "Runtime/Rendering/Culling/SceneCullingJobs.h"
#include <cstring>
#include <new>
#include "Runtime/Rendering/Culling/SceneNodeCulling.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Jobs/WorkSplitting.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"

namespace
{
// The range jobs of one part share this block without a lock, because each writes only its own
// keptCounts entry and its own stretch of the output.
struct SceneCullingJobData
{
    const SceneCullingParameters* parameters;
    RendererScenePart part;
    CullingIndexList* output;
    JobRange ranges[kMaxJobRangeCount];
    int32_t keptCounts[kMaxJobRangeCount];
    uint64_t rangeCount;
};
}

static void CullSceneRangeJob(void* userData, uint32_t rangeIndex)
{
    SceneCullingJobData& data = *static_cast<SceneCullingJobData*>(userData);
    const SceneCullingParameters& parameters = *data.parameters;
    const JobRange& range = data.ranges[rangeIndex];
    const int32_t first = static_cast<int32_t>(range.startIndex);
    CullingIndexList list;
    // A range keeps at most as many indices as it has nodes, so starting at the offset of its
    // first node never reaches into the next range's stretch.
    list.indices = data.output->indices + first;
    CullNodeRangeVisibleAndWithinDistance(parameters, data.part.nodes, data.part.bounds, first, first + static_cast<int32_t>(range.count), list);
    if (parameters.customCull != nullptr)
        parameters.customCull(data.part.bounds, data.part.nodes, list, parameters.customCullUserData);
    data.keptCounts[rangeIndex] = list.count;
}

static void CombineSceneRangesJob(void* userData)
{
    SceneCullingJobData* data = static_cast<SceneCullingJobData*>(userData);
    int32_t* indices = data->output->indices;
    int32_t total = 0;
    for (uint64_t i = 0; i < data->rangeCount; ++i)
    {
        const int32_t start = static_cast<int32_t>(data->ranges[i].startIndex);
        const int32_t kept = data->keptCounts[i];
        // With ranges starting at 0, 300 and 600 that kept 100, 50 and 20, the second moves from
        // 300 to 100, the third from 600 to 150, and the total is 170. The total never passes the
        // start of the current range, so nothing unread is overwritten, but source and target can
        // overlap, hence memmove.
        if (start != total && kept > 0)
            std::memmove(indices + total, indices + start, sizeof(int32_t) * kept);
        total += kept;
    }
    data->output->count = total;
    FreeWithLabel(data, kMemTempJobAlloc);
}

void ScheduleSceneCullingJobs(JobFence& fence, JobFence dependency, const SceneCullingParameters& parameters, CullingOutput& output)
{
    fence = JobFence();
    uint32_t partsToCull = 0;
    for (int32_t p = 0; p < kScenePartCount; ++p)
    {
        output.visible[p].count = 0;
        if (parameters.parts[p].count > 0 && output.visible[p].indices != nullptr)
            ++partsToCull;
    }
    if (partsToCull == 0)
        return;
    BeginJobFenceList(fence, partsToCull);
    for (int32_t p = 0; p < kScenePartCount; ++p)
    {
        const RendererScenePart& part = parameters.parts[p];
        if (part.count <= 0 || output.visible[p].indices == nullptr)
            continue;
        void* memory = MallocWithLabel(sizeof(SceneCullingJobData), alignof(SceneCullingJobData), kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__);
        if (memory == nullptr)
        {
            ErrorString("Scene culling could not allocate its job data");
            continue;
        }
        SceneCullingJobData* data = new (memory) SceneCullingJobData();
        data->parameters = &parameters;
        data->part = part;
        data->output = &output.visible[p];
        data->rangeCount = SplitWorkIntoJobRanges(data->ranges, static_cast<uint64_t>(part.count), kSceneCullingMinNodesPerJob);
        ScheduleParallelJobsIntoList(fence, &CullSceneRangeJob, data, static_cast<uint32_t>(data->rangeCount), dependency, &CombineSceneRangesJob);
    }
    EndJobFenceList(fence);
}
