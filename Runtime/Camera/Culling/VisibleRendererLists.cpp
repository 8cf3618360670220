/*
 * Gathers the visible renderers that need a will-render notification or have callbacks for their
 * kind. After scene culling, one job per scene part filters that part's visible indices into its
 * own array, and a combining job then appends the renderers to the cull results. The jobs share
 * one heap block, which the combining job frees.
 */
#include "Runtime/Camera/Culling/VisibleRendererLists.h"
#include <new>
#include "Runtime/Camera/Culling/CullResults.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Graphics/Renderer/BaseRenderer.h"

namespace
{
struct VisibleRendererListJobData
{
    CullResults* results;
    bool typeHasCallbacks[kRendererKindCount];
    // Per part: the visible indices kept, room for the part's count.
    int32_t* kept[kScenePartCount];
    int32_t keptCount[kScenePartCount];
};
}

static bool IsNodeNotified(const VisibleRendererListJobData& data, const RendererSceneEntry& node)
{
    if (node.renderer == nullptr)
        return false;
    if ((node.bits & kSceneEntryWillRenderObject) != 0)
        return true;
    const uint32_t type = node.renderer->GetRendererType();
    return type < kRendererKindCount && data.typeHasCallbacks[type];
}

static void CollectNotifiedRenderersJob(void* userData, uint32_t part)
{
    VisibleRendererListJobData& data = *static_cast<VisibleRendererListJobData*>(userData);
    const CullingIndexList& visible = data.results->output.visible[part];
    const RendererSceneEntry* nodes = data.results->sceneCullParameters.parts[part].nodes;
    int32_t kept = 0;
    // A part without an array records zero kept, so the combining job passes over it.
    if (data.kept[part] != nullptr)
    {
        for (int32_t i = 0; i < visible.count; ++i)
            if (IsNodeNotified(data, nodes[visible.indices[i]]))
                data.kept[part][kept++] = visible.indices[i];
    }
    data.keptCount[part] = kept;
}

static void FreeVisibleRendererListJobData(VisibleRendererListJobData* data)
{
    // The array pointers live inside the block, so they are freed before it.
    for (int32_t* kept : data->kept)
        if (kept != nullptr)
            FreeWithLabel(kept, kMemTempJobAlloc);
    FreeWithLabel(data, kMemTempJobAlloc);
}

static void CombineNotifiedRenderersJob(void* userData)
{
    VisibleRendererListJobData* data = static_cast<VisibleRendererListJobData*>(userData);
    CullResults& results = *data->results;
    // A single job does the appending, so the lists need no lock. Going through the parts in index
    // order makes the result independent of which part finished first.
    for (int32_t part = 0; part < kScenePartCount; ++part)
    {
        const RendererSceneEntry* nodes = results.sceneCullParameters.parts[part].nodes;
        for (int32_t i = 0; i < data->keptCount[part]; ++i)
        {
            const RendererSceneEntry& node = nodes[data->kept[part][i]];
            // The two tests are independent: one renderer can enter both lists.
            if ((node.bits & kSceneEntryWillRenderObject) != 0)
                results.willRenderObjectRenderers.push_back(node.renderer);
            const uint32_t type = node.renderer->GetRendererType();
            if (type < kRendererKindCount && data->typeHasCallbacks[type])
                results.visibleRenderersByType[type].push_back(node.renderer);
        }
    }
    FreeVisibleRendererListJobData(data);
}

void ScheduleVisibleRendererLists(CullResults& results)
{
    void* memory = MallocWithLabel(sizeof(VisibleRendererListJobData), alignof(VisibleRendererListJobData), kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__);
    if (memory == nullptr)
    {
        ErrorString("Culling could not allocate its visible-renderer list jobs");
        return;
    }
    // The empty parentheses zero the block. Parts that get no array below rely on their pointer
    // being null, both when collecting and when freeing.
    VisibleRendererListJobData* data = new (memory) VisibleRendererListJobData();
    data->results = &results;
    GlobalCallbacks& callbacks = GetGlobalCallbacks();
    // Callback arrays are unsynchronised, so their state is sampled here and the jobs read only
    // this copy. A callback registered later does not affect this cull.
    for (uint32_t type = 0; type < kRendererKindCount; ++type)
        data->typeHasCallbacks[type] = callbacks.rendererKindCulling[type].AnyRegistered();
    for (int32_t part = 0; part < kScenePartCount; ++part)
    {
        // The visible count is not known until culling has finished, so the array is sized for
        // every node of the part.
        const int32_t count = results.sceneCullParameters.parts[part].count;
        if (count > 0 && results.output.visible[part].indices != nullptr)
            data->kept[part] = static_cast<int32_t*>(MallocWithLabel(sizeof(int32_t) * static_cast<size_t>(count), 16, kMemTempJobAlloc, kAllocateOptionNone, __FILE__, __LINE__));
    }
    // Waits for the scene culling fence. The lists are complete only once visibleListFence is
    // done, and results must stay alive until then.
    ScheduleParallelJobsAfter(results.visibleListFence, &CollectNotifiedRenderersJob, data, kScenePartCount, results.sceneCullingFence, &CombineNotifiedRenderersJob);
}
