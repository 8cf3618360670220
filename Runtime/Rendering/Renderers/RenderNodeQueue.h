#pragma once
// RenderNodeQueue: the flat array of render nodes the draw loops consume,
// filled once per camera render or shadow pass from the visible scene nodes.
// Filling runs as parallel jobs over at most 16 ranges; each job calls, for
// every visible node, the prepare callback registered for the node's
// renderer type. What cannot be prepared in a job is deferred and finished
// on the calling thread; a combine job closes the gaps skipped nodes leave,
// so the finished queue is dense. Per-node variable data lives in the
// queue's pages and is released as a whole.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Jobs/WorkSplitting.h"
#include "Runtime/Core/Memory/PageAllocator.h"
#include "Runtime/Rendering/Renderers/LightProbeContext.h"
#include "Runtime/Graphics/RenderNode.h"
#include "Runtime/Rendering/Renderers/RendererScene.h"

class CullResults;
class JobBatch;
struct LODDataSet;
struct RenderNodeQueuePrepareData;

// One visible list: indices of scene nodes of one scene part.
struct RenderNodeVisibleList
{
    const int32_t* indices;
    int32_t count;
    int32_t tag;
};

// The cull's LOD data: the set a scene node's LOD data index names.
struct RenderNodeLODData
{
    const LODDataSet* sets;
    uint32_t count;
};

class RenderNodeQueue
{
public:
    explicit RenderNodeQueue(MemoryLabel label);
    // Cleanup, then every page and the node array freed.
    ~RenderNodeQueue();
    RenderNodeQueue(const RenderNodeQueue&) = delete;
    RenderNodeQueue& operator=(const RenderNodeQueue&) = delete;

    // Every node's clean-up callback, then its references (mesh data,
    // property sheet, materials) released once; the node array freed.
    void Cleanup();

    // Per-node data of size bytes from the cursor's pages (at least 32768
    // bytes each); null when the page allocator refuses a page.
    static void* AllocateNodeData(PageAllocationCursor& cursor, uint32_t size) { return cursor.Allocate(size); }

    RenderNode* GetNodes() { return m_Nodes.data(); }
    const RenderNode* GetNodes() const { return m_Nodes.data(); }
    int32_t GetNodeCount() const { return static_cast<int32_t>(m_Nodes.size()); }
    int32_t GetPreparedCount() const { return m_PreparedCount; }
    int32_t GetAppendedCount() const { return m_AppendedCount; }
    PageAllocator& GetAllocator() { return m_Allocator; }

    // The preparation's access: the array sized before the jobs write by
    // index, and the counts after them.
    dynamic_array<RenderNode>& GetNodeArrayInternal() { return m_Nodes; }
    void SetPreparedCountInternal(int32_t count) { m_PreparedCount = count; }
    void SetAppendedCountInternal(int32_t count) { m_AppendedCount = count; }

private:
    dynamic_array<RenderNode> m_Nodes;
    PageAllocator m_Allocator;
    int32_t m_PreparedCount;
    int32_t m_AppendedCount;
};

struct RenderNodeDeferredEntry
{
    int32_t listIndex;
    int32_t position;
};

// One preparation job's state; the argument of every prepare callback.
// A cache line of its own: the prepare jobs' contexts sit side by side, and
// each job writes its position, node index and cursor for every node, so a
// context sharing a line with its neighbour's would pass that line back and
// forth between the two jobs' processors.
struct alignas(64) RenderNodeQueuePrepareContext
{
    RenderNode* nodes;
    // The next node slot this job writes.
    int32_t nodeIndex;
    int32_t listIndex;
    // Index into the current visible list; callbacks advance it.
    int32_t position;
    PageAllocationCursor cursor;
    const int32_t* visibleIndices;
    // Position limit for this job in the current list.
    int32_t end;
    int32_t listTag;
    RendererScenePart scenePart;
    dynamic_array<RenderNodeDeferredEntry> deferred;
    RenderNodeQueuePrepareData* prepareData;

    RenderNodeQueuePrepareContext();

    // The current visible entry is prepared later on the calling thread.
    void DeferCurrentNode() { deferred.push_back(RenderNodeDeferredEntry{ listIndex, position }); }
    const RendererSceneEntry& GetSceneNode(int32_t at) const { return scenePart.nodes[visibleIndices[at]]; }
    const RendererSceneEntry& GetCurrentSceneNode() const { return GetSceneNode(position); }
    // Per-node data from this job's cursor.
    void* AllocateNodeData(uint32_t size) { return RenderNodeQueue::AllocateNodeData(cursor, size); }
    // The frame's light-probe context and the type's user data.
    const LightProbeContext& GetLightProbeContext() const;
    void* GetUserData(uint32_t rendererType) const;
};

// Prepare flags.
enum RenderNodeQueuePrepareFlags : uint32_t
{
    kPrepareAppendProjectors = 1u << 0,
    kPrepareFillProbeData = 1u << 1
};

typedef void (*RenderNodePrepareCallback)(RenderNodeQueuePrepareContext& context);
typedef void* (*RenderNodeCreateUserData)();
typedef void (*RenderNodeDestroyUserData)(void* userData);

struct RenderNodeQueuePrepareData
{
    RenderNodeQueue* queue;
    int32_t preparedCountAtBegin;
    RendererScenePart sceneParts[kScenePartCount];
    RenderNodeVisibleList visibleLists[kScenePartCount];
    RenderNodeLODData lodData;
    int32_t jobCount;
    RenderNodeQueuePrepareContext contexts[kMaxJobRangeCount];
    JobFence fence;
    JobRange ranges[kMaxJobRangeCount];
    uint32_t flags;
    void* userData[kRendererTypeTableSize];
    LightProbeContext lightProbeContext;
};

// Inline: prepare callbacks ask for them once per node.
inline const LightProbeContext& RenderNodeQueuePrepareContext::GetLightProbeContext() const
{
    return prepareData->lightProbeContext;
}

inline void* RenderNodeQueuePrepareContext::GetUserData(uint32_t rendererType) const
{
    return rendererType < kRendererTypeTableSize ? prepareData->userData[rendererType] : nullptr;
}

// Stores the four functions of the type's table entry; renderer modules at
// start-up. Types from 16 on are refused.
void RegisterRenderNodePrepareCallbacks(uint32_t rendererType, RenderNodePrepareCallback prepareMainThread, RenderNodePrepareCallback prepareJob,
    RenderNodeCreateUserData createUserData, RenderNodeDestroyUserData destroyUserData);

// Starts the preparation jobs (into batch when given); null, changing
// nothing, when the lists hold no index (or memory ran out). The LOD data
// gives the fades of nodes the renderers' own AppendRenderNode writes.
RenderNodeQueuePrepareData* BeginRenderNodeQueuePrepare(RenderNodeQueue& queue, const RendererScenePart (&sceneParts)[kScenePartCount],
    const RenderNodeVisibleList (&visibleLists)[kScenePartCount], const RenderNodeLODData& lodData, uint32_t flags, JobBatch* batch);
// Waits, prepares the deferred nodes and frees the data; false for null,
// else whether the node count changed.
bool EndRenderNodeQueuePrepare(RenderNodeQueuePrepareData* prepareData);
// Begin then End, without LOD data (every node fully faded in).
bool PrepareRenderNodeQueue(RenderNodeQueue& queue, const RendererScenePart (&sceneParts)[kScenePartCount],
    const RenderNodeVisibleList (&visibleLists)[kScenePartCount], uint32_t flags);
// Begin then End over a camera's cull: its scene parts, visible lists and
// LOD data.
bool PrepareRenderNodeQueue(const CullResults& results, uint32_t flags, RenderNodeQueue& queue);
