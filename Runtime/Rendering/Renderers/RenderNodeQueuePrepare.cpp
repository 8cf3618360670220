// Filling a render-node queue: the callback table, the prepare jobs, the
// combine job that compacts their output, and the deferred nodes prepared
// on the calling thread after the fence.
#include <new>
#include "Runtime/Rendering/Culling/CullResults.h"
#include "Runtime/Core/Jobs/JobBatch.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Objects/Modules/LightModule.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Renderers/BaseRenderer.h"
#include "Runtime/Rendering/Renderers/LODGroupManager.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"

namespace
{
// Null members are allowed: BuildRenderNodePrepareTable puts a default in place of a null prepare
// callback, a type without createUserData gets null user data, and a null destroyUserData is
// skipped.
struct RenderNodePrepareCallbacks
{
    RenderNodeCreateUserData createUserData;
    RenderNodeDestroyUserData destroyUserData;
    RenderNodePrepareCallback prepareMainThread;
    RenderNodePrepareCallback prepareJob;
};

// Zeroed before any registration; read-only once the renderer modules have
// started.
RenderNodePrepareCallbacks s_RenderNodePrepareCallbacks[kRendererTypeTableSize];

// Reads through entry.renderer without a test, so the entry must have a renderer.
uint32_t PrepareTypeOf(const RendererSceneEntry& entry)
{
    return entry.renderer->GetRendererType();
}

// Calls handle for every node of the run (the consecutive nodes of the
// first node's type, up to end) that is not removed.
template<class Handle>
void ForEachNodeOfRun(RenderNodeQueuePrepareContext& context, Handle handle)
{
    // Needs position below end and a node with a renderer; RunRenderNodeCallbacks has checked both
    // before it calls a table entry.
    const uint32_t type = PrepareTypeOf(context.GetCurrentSceneNode());
    while (context.position < context.end)
    {
        const RendererSceneEntry& entry = context.GetCurrentSceneNode();
        // A null renderer ends the run instead of being stepped over here; RunRenderNodeCallbacks
        // skips it and starts the next run behind it.
        if (entry.renderer == nullptr || PrepareTypeOf(entry) != type)
            break;
        if (!entry.IsRemoved())
            handle(entry);
        // Moves only after handle has run, because DeferCurrentNode takes no argument and depends
        // on position still naming this node. Removed nodes are consumed here too, without output.
        ++context.position;
    }
}

// The job default: every node of the run is deferred.
void DeferRenderNodeRun(RenderNodeQueuePrepareContext& context)
{
    ForEachNodeOfRun(context, [&context](const RendererSceneEntry&) { context.DeferCurrentNode(); });
}

// 0 for a node in no LOD group or outside the LOD data.
float SceneNodeLODFade(const RenderNodeLODData& lodData, const RendererSceneEntry& entry)
{
    // Group 0 means no group, so slot 0 of the mask and fade arrays is never read. With a
    // groupCount of 3, groups 1 and 2 have a fade and group 3 gets 0.
    const uint32_t group = entry.bits & kSceneEntryLODGroupMask;
    if (group == 0 || entry.lodMask == 0 || entry.lodDataIndex >= lodData.count)
        return 0.0f;
    const LODDataSet& set = lodData.sets[entry.lodDataIndex];
    if (set.activeLODMasks == nullptr || set.activeLODFades == nullptr || group >= set.groupCount)
        return 0.0f;
    return LODGroupManager::ComputeLODFade(entry.lodMask, set.activeLODMasks[group], set.activeLODFades[group]);
}

// The main-thread default: the renderer's own AppendRenderNode.
void AppendRenderNodeRun(RenderNodeQueuePrepareContext& context)
{
    ForEachNodeOfRun(context, [&context](const RendererSceneEntry& entry) {
        const float lodFade = SceneNodeLODFade(context.prepareData->lodData, entry);
        const RenderNodePrepareRecord record = { entry.renderer, lodFade, static_cast<uint32_t>(context.nodeIndex), &context.cursor };
        const int32_t written = entry.renderer->AppendRenderNode(context.nodes, record);
        // A result of -1 means no node was written, and the next renderer reuses the slot.
        // Otherwise the result is the index of the last node written: 5 moves nodeIndex to 6.
        if (written != -1)
            context.nodeIndex = written + 1;
    });
}

// One entry per type, then the default for types past the table.
typedef RenderNodePrepareCallback RenderNodePrepareTable[kRendererTypeTableSize + 1];

// Leaves no slot null, so RunRenderNodeCallbacks can call any of them untested. The defaults
// differ by thread: a job defers what it has no callback for, while the main-thread pass must
// write it, since nothing runs after it.
void BuildRenderNodePrepareTable(RenderNodePrepareTable& table, bool mainThread)
{
    for (uint32_t type = 0; type < kRendererTypeTableSize; ++type)
    {
        const RenderNodePrepareCallbacks& callbacks = s_RenderNodePrepareCallbacks[type];
        const RenderNodePrepareCallback registered = mainThread ? callbacks.prepareMainThread : callbacks.prepareJob;
        table[type] = registered != nullptr ? registered : (mainThread ? &AppendRenderNodeRun : &DeferRenderNodeRun);
    }
    table[kRendererTypeTableSize] = mainThread ? &AppendRenderNodeRun : &DeferRenderNodeRun;
}

// Leaves position and end alone. They count within the chosen list, so the caller has to set both
// before walking.
void SelectRenderNodeList(RenderNodeQueuePrepareContext& context, int32_t listIndex)
{
    const RenderNodeQueuePrepareData& data = *context.prepareData;
    context.listIndex = listIndex;
    context.visibleIndices = data.visibleLists[listIndex].indices;
    context.listTag = data.visibleLists[listIndex].tag;
    context.scenePart = data.sceneParts[listIndex];
}

// Calls the table entry of each run's type until position reaches end.
void RunRenderNodeCallbacks(RenderNodeQueuePrepareContext& context, const RenderNodePrepareTable& table)
{
    while (context.position < context.end)
    {
        const RendererSceneEntry& entry = context.GetCurrentSceneNode();
        if (entry.renderer == nullptr)
        {
            ++context.position;
            continue;
        }
        const uint32_t type = PrepareTypeOf(entry);
        const int32_t before = context.position;
        // Types at or above kRendererTypeTableSize share the extra last slot, which holds the
        // default.
        table[type < kRendererTypeTableSize ? type : kRendererTypeTableSize](context);
        // A callback that handled nothing would stall the walk.
        if (context.position == before)
            ++context.position;
    }
}

// Treats the visible lists as laid end to end and walks the part of each that falls in this job's
// range. With lists of 100 and 60 and a range of 50 from 90, the job takes positions 90 to 99 of
// the first list and 0 to 39 of the second.
void PrepareRenderNodeJob(void* userData, uint32_t jobIndex)
{
    RenderNodeQueuePrepareData& data = *static_cast<RenderNodeQueuePrepareData*>(userData);
    RenderNodePrepareTable table;
    BuildRenderNodePrepareTable(table, false);
    RenderNodeQueuePrepareContext& context = data.contexts[jobIndex];
    const int64_t start = static_cast<int64_t>(data.ranges[jobIndex].startIndex);
    const int64_t stop = start + static_cast<int64_t>(data.ranges[jobIndex].count);
    int64_t listStart = 0;
    for (int32_t list = 0; list < kScenePartCount; ++list)
    {
        const int64_t listCount = data.visibleLists[list].count;
        if (start < listStart + listCount && stop > listStart)
        {
            SelectRenderNodeList(context, list);
            context.position = static_cast<int32_t>((start > listStart ? start : listStart) - listStart);
            context.end = static_cast<int32_t>((listCount < stop - listStart ? listCount : stop - listStart));
            RunRenderNodeCallbacks(context, table);
        }
        listStart += listCount;
    }
}

// Each job wrote from its own startIndex, so a job that deferred or dropped nodes leaves a gap
// before the next range. Take starts 0, 4, 8 with 2, 4, 3 nodes written: slots 2 and 3 are filled
// from slots 10 and 9, the counts become 4, 4, 1, and the prepared count is 8 + 1 = 9.
void CombineRenderNodeJobs(void* userData)
{
    RenderNodeQueuePrepareData& data = *static_cast<RenderNodeQueuePrepareData*>(userData);
    RenderNode* nodes = data.queue->GetNodes();
    int64_t written[kMaxJobRangeCount];
    int64_t starts[kMaxJobRangeCount];
    const int32_t jobCount = data.jobCount;
    for (int32_t i = 0; i < jobCount; ++i)
    {
        starts[i] = static_cast<int64_t>(data.ranges[i].startIndex);
        // nodeIndex began at startIndex, so the difference is the number of nodes this job wrote.
        written[i] = data.contexts[i].nodeIndex - starts[i];
    }
    // Gaps after each job's nodes are filled from the end of the highest
    // jobs: the order across jobs is not kept.
    for (int32_t i = 0; i + 1 < jobCount; ++i)
    {
        while (starts[i] + written[i] < starts[i + 1])
        {
            int32_t from = jobCount - 1;
            while (from > i && written[from] == 0)
                --from;
            // No later job has nodes left, so the rest of this gap lies past the end and needs no
            // filling.
            if (from == i)
                break;
            --written[from];
            // The source slot is not cleared: it is either overwritten when its own job's gap is
            // filled or ends up past the prepared count.
            nodes[starts[i] + written[i]] = nodes[starts[from] + written[from]];
            ++written[i];
        }
    }
    int64_t prepared = 0;
    // Every range below the highest job that still has nodes is full by now, so that job's end is
    // the total. It stays 0 if no job wrote anything.
    for (int32_t i = jobCount - 1; i >= 0; --i)
    {
        if (written[i] != 0)
        {
            prepared = starts[i] + written[i];
            break;
        }
    }
    data.queue->SetPreparedCountInternal(static_cast<int32_t>(prepared));
}

// User data goes first, while the struct that holds the pointers is alive. A destroy callback also
// runs when its type has no create callback, and then receives null. The memory came from
// MallocWithLabel and placement new, hence the explicit destructor call and the free under the
// same label.
void DestroyRenderNodePrepareData(RenderNodeQueuePrepareData* data)
{
    for (uint32_t type = 0; type < kRendererTypeTableSize; ++type)
    {
        if (s_RenderNodePrepareCallbacks[type].destroyUserData != nullptr)
            s_RenderNodePrepareCallbacks[type].destroyUserData(data->userData[type]);
    }
    data->~RenderNodeQueuePrepareData();
    FreeWithLabel(data, kMemTempJobAlloc);
}
}

namespace
{
size_t CountProjectorsToAppend(uint32_t flags)
{
    const RenderManager* manager = GetRenderManagerPtr();
    return (flags & kPrepareAppendProjectors) != 0 && manager != nullptr ? manager->GetProjectors().size() : 0;
}

// After the prepared nodes, one node per projector that covers any of them,
// in key order, from the first job's pages; the number appended.
int32_t AppendProjectorNodes(RenderNodeQueuePrepareData& data, int32_t first)
{
    ILightModule* lights = GetLightModule();
    const size_t capacity = CountProjectorsToAppend(data.flags);
    if (lights == nullptr || capacity == 0)
        return 0;
    RenderNodeQueue& queue = *data.queue;
    // Sized for the worst case of one node per projector; EndRenderNodeQueuePrepare trims the
    // array to the number really appended.
    queue.GetNodeArrayInternal().resize_uninitialized(static_cast<size_t>(first) + capacity);
    int32_t appended = 0;
    // The target index counts only nodes already appended, so a projector that adds none leaves no
    // hole. The jobs are done by now, which leaves the first context's cursor free for use here.
    for (const auto& [key, projector] : GetRenderManager().GetProjectors())
        appended += lights->AppendProjectorNode(key, static_cast<uint32_t>(first + appended), *projector, queue, data.contexts[0].cursor);
    return appended;
}
}

// Replaces the whole entry of the type, so passing null for everything brings back the defaults.
// Types past the table are ignored and keep using the default slot.
void RegisterRenderNodePrepareCallbacks(uint32_t rendererType, RenderNodePrepareCallback prepareMainThread, RenderNodePrepareCallback prepareJob,
    RenderNodeCreateUserData createUserData, RenderNodeDestroyUserData destroyUserData)
{
    if (rendererType >= kRendererTypeTableSize)
        return;
    s_RenderNodePrepareCallbacks[rendererType] = RenderNodePrepareCallbacks{ createUserData, destroyUserData, prepareMainThread, prepareJob };
}

// Returns null when nothing is visible or memory runs out. Any other result must go to
// EndRenderNodeQueuePrepare, which waits for the jobs and frees it. The parts, lists and LOD data
// are copied as structs that hold pointers, so the arrays behind them must stay alive and
// unchanged until then.
RenderNodeQueuePrepareData* BeginRenderNodeQueuePrepare(RenderNodeQueue& queue, const RendererScenePart (&sceneParts)[kScenePartCount],
    const RenderNodeVisibleList (&visibleLists)[kScenePartCount], const RenderNodeLODData& lodData, uint32_t flags, JobBatch* batch)
{
    int64_t total = 0;
    for (const RenderNodeVisibleList& list : visibleLists)
        total += list.count > 0 ? list.count : 0;
    if (total == 0)
        return nullptr;
    dynamic_array<RenderNode>& nodes = queue.GetNodeArrayInternal();
    // Room for the projectors' nodes after the jobs' ones.
    if (!nodes.reserve(static_cast<size_t>(total) + CountProjectorsToAppend(flags)))
        return nullptr;
    void* memory = MallocWithLabel(sizeof(RenderNodeQueuePrepareData), alignof(RenderNodeQueuePrepareData), kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
        return nullptr;
    RenderNodeQueuePrepareData* data = new (memory) RenderNodeQueuePrepareData();
    for (uint32_t type = 0; type < kRendererTypeTableSize; ++type)
    {
        RenderNodeCreateUserData create = s_RenderNodePrepareCallbacks[type].createUserData;
        // User data is created here on the calling thread, before any job that could read it is
        // scheduled.
        data->userData[type] = create != nullptr ? create() : nullptr;
    }
    data->queue = &queue;
    for (int32_t i = 0; i < kScenePartCount; ++i)
    {
        data->sceneParts[i] = sceneParts[i];
        data->visibleLists[i] = visibleLists[i];
        // The total above counts a negative list as empty. PrepareRenderNodeJob adds these counts
        // up as offsets, so they must agree with that total.
        if (data->visibleLists[i].count < 0)
            data->visibleLists[i].count = 0;
    }
    // A null set array gets a count of 0, so the index test in SceneNodeLODFade turns every lookup
    // away.
    data->lodData = lodData.sets != nullptr ? lodData : RenderNodeLODData{ nullptr, 0 };
    data->flags = flags;
    // The jobs write by index.
    nodes.resize_uninitialized(static_cast<size_t>(total));
    data->jobCount = static_cast<int32_t>(SplitWorkIntoJobRanges(data->ranges, static_cast<uint64_t>(total), 128));
    data->lightProbeContext.Init();
    for (int32_t i = 0; i < data->jobCount; ++i)
    {
        RenderNodeQueuePrepareContext& context = data->contexts[i];
        // Taken after the resize, since growing the array could move it and leave the contexts
        // with a stale pointer.
        context.nodes = nodes.data();
        context.cursor = PageAllocationCursor(queue.GetAllocator());
        // Starting at the range's own first index keeps jobs out of each other's slots, as long as
        // a callback writes at most one node per visible entry.
        context.nodeIndex = static_cast<int32_t>(data->ranges[i].startIndex);
        context.position = 0;
        context.prepareData = data;
    }
    // Must be read before scheduling, because CombineRenderNodeJobs overwrites the prepared count.
    data->preparedCountAtBegin = queue.GetPreparedCount();
    if (batch != nullptr)
        batch->ScheduleParallelJobs(data->fence, &PrepareRenderNodeJob, data, static_cast<uint32_t>(data->jobCount), &CombineRenderNodeJobs);
    else
        ScheduleParallelJobs(data->fence, &PrepareRenderNodeJob, data, static_cast<uint32_t>(data->jobCount), &CombineRenderNodeJobs);
    return data;
}

// Accepts the null that BeginRenderNodeQueuePrepare may return and frees data otherwise, so data
// must not be used afterwards. The result tells whether the number of prepared nodes differs from
// before, not whether their contents do.
bool EndRenderNodeQueuePrepare(RenderNodeQueuePrepareData* data)
{
    if (data == nullptr)
        return false;
    WaitForJobFence(data->fence);
    RenderNodePrepareTable table;
    BuildRenderNodePrepareTable(table, true);
    RenderNodeQueue& queue = *data->queue;
    int32_t count = queue.GetPreparedCount();
    for (int32_t job = 0; job < data->jobCount; ++job)
    {
        RenderNodeQueuePrepareContext& context = data->contexts[job];
        // Each context continues where the previous one stopped, so deferred nodes follow the
        // combined ones without gaps.
        context.nodeIndex = count;
        for (const RenderNodeDeferredEntry& deferred : context.deferred)
        {
            SelectRenderNodeList(context, deferred.listIndex);
            context.position = deferred.position;
            // An end one past the position limits the callback to this single node, even if its
            // neighbours have the same type.
            context.end = deferred.position + 1;
            RunRenderNodeCallbacks(context, table);
        }
        count = context.nodeIndex;
    }
    queue.SetPreparedCountInternal(count);
    const int32_t appended = AppendProjectorNodes(*data, count);
    queue.SetAppendedCountInternal(appended);
    // Drops the unused tail. With 1000 prepared nodes, 3 projectors and 1 appended node, the array
    // shrinks from 1003 to 1001.
    queue.GetNodeArrayInternal().resize_uninitialized(static_cast<size_t>(count + appended));
    const bool changed = count != data->preparedCountAtBegin;
    DestroyRenderNodePrepareData(data);
    return changed;
}

// Passes no LOD data, so nodes written by the default path get a fade of 0.
bool PrepareRenderNodeQueue(RenderNodeQueue& queue, const RendererScenePart (&sceneParts)[kScenePartCount],
    const RenderNodeVisibleList (&visibleLists)[kScenePartCount], uint32_t flags)
{
    return EndRenderNodeQueuePrepare(BeginRenderNodeQueuePrepare(queue, sceneParts, visibleLists, RenderNodeLODData{ nullptr, 0 }, flags, nullptr));
}

// Runs both halves in one call, so it blocks until the jobs finish; results only has to outlive
// the call.
bool PrepareRenderNodeQueue(const CullResults& results, uint32_t flags, RenderNodeQueue& queue)
{
    RenderNodeVisibleList lists[kScenePartCount];
    for (int32_t p = 0; p < kScenePartCount; ++p)
        lists[p] = RenderNodeVisibleList{ results.output.visible[p].indices, results.output.visible[p].count, results.output.visible[p].tag };
    const RenderNodeLODData lodData = { results.sceneCullParameters.lodDataSets, results.sceneCullParameters.lodDataSetCount };
    return EndRenderNodeQueuePrepare(BeginRenderNodeQueuePrepare(queue, results.sceneCullParameters.parts, lists, lodData, flags, nullptr));
}
