/*
 * Collects the visible renderers that want a visibility callback, either by their own flag or
 * through callbacks registered for their type. Once scene culling is done, one split job per scene
 * part cuts the visible list into ranges, and range jobs copy the matching indices into a shared
 * array. A final combine job turns those indices into the lists in the cull results and frees the
 * job data. The range jobs need no locks because each writes to its own slots.
 */
#include "Runtime/Rendering/Culling/VisibleRendererLists.h"
#include <new>
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Jobs/WorkSplitting.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Rendering/Renderers/BaseRenderer.h"

namespace
{
struct VisibleRendererListJobData;

// One scene part's visible list cut into ranges, one batch job each; every
// range keeps its indices at its own offset in the part's kept array.
struct VisiblePartBatches
{
    VisibleRendererListJobData* data;
    int32_t part;
    uint64_t rangeCount;
    JobRange ranges[kMaxJobRangeCount];
    int32_t keptCount[kMaxJobRangeCount];
    JobFence fence;
};

struct VisibleRendererListJobData
{
    CullResults* results;
    // Read once when the jobs are scheduled, so the jobs do not touch the global callbacks.
    bool typeHasCallbacks[kRendererKindCount];
    // Per part: the visible indices kept, room for the part's count.
    int32_t* kept[kScenePartCount];
    VisiblePartBatches batches[kScenePartCount];
};

// Fewer renderers than this in a batch job cost more to schedule than to test.
constexpr uint64_t kVisibleRendererBatchMinimum = 500;
}

// The kind is compared with the count before it is used as an index, so a renderer of an unknown
// kind is notified only through its own flag.
static bool IsNodeNotified(const VisibleRendererListJobData& data, const RendererSceneEntry& node)
{
    if (node.renderer == nullptr)
        return false;
    if ((node.bits & kSceneEntryWillRenderObject) != 0)
        return true;
    const uint32_t type = node.renderer->GetRendererType();
    return type < kRendererKindCount && data.typeHasCallbacks[type];
}

static void CollectNotifiedRangeJob(void* userData, uint32_t rangeIndex)
{
    VisiblePartBatches& batches = *static_cast<VisiblePartBatches*>(userData);
    const VisibleRendererListJobData& data = *batches.data;
    const CullingIndexList& visible = data.results->output.visible[batches.part];
    const RendererSceneEntry* nodes = data.results->sceneCullParameters.parts[batches.part].nodes;
    const JobRange& range = batches.ranges[rangeIndex];
    // A range never keeps more indices than it tests, so writing from its own start cannot run
    // into the next range: one that starts at 500 and keeps three fills slots 500 to 502.
    int32_t* kept = data.kept[batches.part] + range.startIndex;
    int32_t count = 0;
    for (uint64_t i = range.startIndex; i < range.startIndex + range.count; ++i)
        if (IsNodeNotified(data, nodes[visible.indices[i]]))
            kept[count++] = visible.indices[i];
    batches.keptCount[rangeIndex] = count;
}

// Runs once the part's culling is done, so its visible count is known: one
// range is tested here, more go to batch jobs the combine job waits for.
static void SplitNotifiedRenderersJob(void* userData, uint32_t part)
{
    VisibleRendererListJobData& data = *static_cast<VisibleRendererListJobData*>(userData);
    VisiblePartBatches& batches = data.batches[part];
    batches.rangeCount = 0;
    // Null for a part without nodes or visible list, or when its allocation failed. The range
    // count of 0 set above makes the combine job skip it.
    if (data.kept[part] == nullptr)
        return;
    const int32_t visibleCount = data.results->output.visible[part].count;
    batches.rangeCount = SplitWorkIntoJobRanges(batches.ranges, static_cast<uint64_t>(visibleCount), kVisibleRendererBatchMinimum);
    if (batches.rangeCount == 1)
        CollectNotifiedRangeJob(&batches, 0);
    else if (batches.rangeCount > 1)
        ScheduleParallelJobs(batches.fence, &CollectNotifiedRangeJob, &batches, static_cast<uint32_t>(batches.rangeCount), nullptr);
}

static void FreeVisibleRendererListJobData(VisibleRendererListJobData* data)
{
    for (int32_t* kept : data->kept)
        if (kept != nullptr)
            FreeWithLabel(kept, kMemTempJobAlloc);
    FreeWithLabel(data, kMemTempJobAlloc);
}

// The only job that appends to the result lists. It goes by part, range and index, so their order
// does not depend on which batch finished first.
static void CombineNotifiedRenderersJob(void* userData)
{
    VisibleRendererListJobData* data = static_cast<VisibleRendererListJobData*>(userData);
    CullResults& results = *data->results;
    for (int32_t part = 0; part < kScenePartCount; ++part)
    {
        VisiblePartBatches& batches = data->batches[part];
        // The split jobs have ended by now, but the batches they scheduled may still be running;
        // keptCount is not valid before this wait.
        if (!batches.fence.IsEmpty())
            WaitForJobFence(batches.fence);
        const RendererSceneEntry* nodes = results.sceneCullParameters.parts[part].nodes;
        for (uint64_t r = 0; r < batches.rangeCount; ++r)
            for (int32_t i = 0; i < batches.keptCount[r]; ++i)
            {
                const RendererSceneEntry& node = nodes[data->kept[part][batches.ranges[r].startIndex + static_cast<uint64_t>(i)]];
                // The two checks are independent: a flagged renderer whose type has callbacks goes
                // into both lists.
                if ((node.bits & kSceneEntryWillRenderObject) != 0)
                    results.willRenderObjectRenderers.push_back(node.renderer);
                const uint32_t type = node.renderer->GetRendererType();
                if (type < kRendererKindCount && data->typeHasCallbacks[type])
                    results.visibleRenderersByType[type].push_back(node.renderer);
            }
    }
    FreeVisibleRendererListJobData(data);
}

// The jobs keep a pointer to the results, which must stay alive and in place until
// visibleListFence is done. If the job data cannot be allocated, nothing is scheduled and the
// lists get no entries.
void ScheduleVisibleRendererLists(CullResults& results)
{
    void* memory = MallocWithLabel(sizeof(VisibleRendererListJobData), alignof(VisibleRendererListJobData), kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
    {
        ErrorString("Culling could not allocate its visible-renderer list jobs");
        return;
    }
    // The parentheses zero the struct, so the kept pointers start as null; the split job and the
    // clean-up both test for that.
    VisibleRendererListJobData* data = new (memory) VisibleRendererListJobData();
    data->results = &results;
    for (int32_t part = 0; part < kScenePartCount; ++part)
    {
        data->batches[part].data = data;
        data->batches[part].part = part;
    }
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    for (uint32_t type = 0; type < kRendererKindCount; ++type)
        data->typeHasCallbacks[type] = callbacks.rendererKindCulling[type].AnyRegistered();
    for (int32_t part = 0; part < kScenePartCount; ++part)
    {
        // Culling has not finished here, so the visible count is unknown; the part's node count is
        // its upper bound.
        const int32_t count = results.sceneCullParameters.parts[part].count;
        if (count > 0 && results.output.visible[part].indices != nullptr)
            data->kept[part] = static_cast<int32_t*>(MallocWithLabel(sizeof(int32_t) * static_cast<size_t>(count), 16, kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__));
    }
    ScheduleParallelJobsAfter(results.visibleListFence, &SplitNotifiedRenderersJob, data, kScenePartCount, results.sceneCullingFence, &CombineNotifiedRenderersJob);
}
