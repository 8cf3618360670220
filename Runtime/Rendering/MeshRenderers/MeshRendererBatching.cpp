/*
 * Draws a batch of mesh render nodes with as few draw calls as it can. An instanced batch is
 * handed on whole. Otherwise each item's buffers are looked up first, then the list is walked
 * once: neighbouring static items become one draw of merged index ranges, neighbouring small
 * meshes are transformed to world space by fill jobs, and what remains goes through the node's own
 * draw callback. Groups hold only consecutive items, so the order of the batch is kept. The jobs
 * read mesh data after they are scheduled, which is why dynamic groups hold references on it.
 */
#include "Runtime/Rendering/MeshRenderers/MeshRendererBatching.h"

#include <algorithm>

#include "Runtime/Rendering/RenderLoops/MeshDraws.h"
#include "Runtime/Rendering/RenderLoops/ObjectMatrix.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/DynamicMeshBatch.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/Batching/InstancedDraws.h"
#include "Runtime/Graphics/Mesh/Batching/MeshBatching.h"
#include "Runtime/Graphics/Mesh/MeshBuffers.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Graphics/Mesh/RenderNodeMeshData.h"
#include "Runtime/Rendering/Renderers/RenderNodeQueue.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// One item of the run with its mesh's buffers for the pass's channels.
struct PreparedMeshItem
{
    uint32_t nodeIndex;
    uint32_t subMeshIndex;
    const RenderNode* node;
    const RenderNodeMeshData* record;
    const SubMesh* subMesh;
    MeshBuffers buffers;
    // The mesh's channels among the requested ones.
    uint32_t available;
    // Must be tested before record, subMesh, buffers or available are read: the items start as
    // uninitialized memory, and a failed preparation may leave those fields unset.
    bool prepared;
};

bool PrepareMeshItem(const RenderNode& node, uint32_t subMeshIndex, uint32_t channels, PreparedMeshItem& item)
{
    const RenderNodeMeshData* record = static_cast<const RenderNodeMeshData*>(node.customData);
    if (record == nullptr || record->sharedMesh == nullptr || record->sharedMesh->m_SubMeshes.empty())
        return false;
    const dynamic_array<SubMesh>& subMeshes = record->sharedMesh->m_SubMeshes;
    item.record = record;
    // An index past the end falls back to the last submesh: index 5 in a mesh of 3 gives submesh
    // 2. The size - 1 relies on the empty check above.
    item.subMesh = &subMeshes[std::min<size_t>(subMeshIndex, subMeshes.size() - 1)];
    item.available = record->sharedMesh->m_VertexData.GetChannelMask() & channels;
    return RenderNodeMeshData::GetMeshBuffers(*record, item.buffers, channels, false);
}

// Equal stream counts are established first, so one count bounds the loop for both. A shared
// buffer read with another stride counts as different.
bool HaveSameBuffers(const MeshBuffers& a, const MeshBuffers& b)
{
    if (a.indexBuffer != b.indexBuffer || a.vertexStreamCount != b.vertexStreamCount)
        return false;
    for (int32_t s = 0; s < a.vertexStreamCount; ++s)
    {
        if (a.vertexStreams[s].buffer != b.vertexStreams[s].buffer || a.vertexStreams[s].stride != b.vertexStreams[s].stride)
            return false;
    }
    return true;
}

bool IsStaticBatched(const PreparedMeshItem& item)
{
    return item.node->data.staticBatchSubMeshCount != 0;
}

// Index budgets count 3 more per strip.
uint32_t GroupIndexCount(const SubMesh& subMesh)
{
    // A strip of 10 indices counts as 13, a triangle list of 12 stays 12.
    return subMesh.indexCount + (subMesh.topology == kPrimitiveTriangleStrip ? 3u : 0u);
}

// Its vertices are one stream of a batchable layout, kept on the CPU side
// with its indices, and small enough for the requested channels.
bool IsDynamicBatchCandidate(const PreparedMeshItem& item, uint32_t channels)
{
    // prepared comes first because the tests after it read fields that only a prepared item has.
    if (!item.prepared || IsStaticBatched(item) || item.record->additionalSharedMesh != nullptr || (item.node->batchKey[0] & kBatchKeyDynamicBatchable) == 0)
        return false;
    const SubMesh& subMesh = *item.subMesh;
    if (subMesh.topology == kPrimitiveLineStrip || subMesh.vertexCount == 0 || subMesh.indexCount == 0)
        return false;
    const SharedMeshData& mesh = *item.record->sharedMesh;
    const VertexData& vertices = mesh.m_VertexData;
    uint32_t indexCount = 0;
    // Stream 0 holds every channel the mesh has when the two masks are equal.
    const bool oneStream = vertices.GetStream(0).channelMask == vertices.GetChannelMask();
    // The vertex range is summed in 64 bits: a firstVertex near the 32-bit limit would otherwise
    // wrap to a small number and pass the check.
    const bool cpuCopy = vertices.GetDataPtr() != nullptr && mesh.GetSubMeshIndices(subMesh, indexCount) != nullptr
        && uint64_t(subMesh.firstVertex) + subMesh.vertexCount <= vertices.GetVertexCount();
    return IsDynamicBatchEligible(subMesh.vertexCount, cpuCopy, channels, oneStream && IsDynamicBatchableLayout(vertices.GetChannels()));
}

// Static group: one draw of the merged ranges of the combined mesh.
void DrawStaticGroup(GfxDevice& device, const PreparedMeshItem* group, int32_t count, uint32_t channels)
{
    device.NotifyBatchMode(1);
    // One matrix serves the whole group, so the first item's transform places the submeshes of all
    // of them.
    SetupObjectMatrix(device, group[0].node->transform.worldMatrix, 0);
    dynamic_array<const SubMesh*> subMeshes(kMemTempAlloc);
    subMeshes.resize_uninitialized(size_t(count));
    for (int32_t i = 0; i < count; ++i)
        subMeshes[size_t(i)] = group[i].subMesh;
    // With tessellation strips need their triangle-list copy, otherwise
    // quads do.
    const int32_t listTopology = IsTessellationBound(device) ? kPrimitiveTriangleStrip : kPrimitiveQuads;
    dynamic_array<DrawBuffersRange> ranges(kMemTempAlloc);
    BuildStaticBatchRanges(subMeshes.data(), count, listTopology, ranges);
    const MeshBuffers& buffers = group[0].buffers;
    device.DrawIndexedStreams(buffers.indexBuffer, buffers.vertexStreams, buffers.vertexStreamCount, ranges.data(), int32_t(ranges.size()),
        buffers.vertexDeclaration, channels);
    // Mode 0 closes what the call at the top opened, so later draws are not counted to this batch.
    device.NotifyBatchMode(0);
}

// One mesh of a fill job.
struct MeshBatchFillMesh
{
    Matrix4x4f matrix;
    MeshVertexSource source;
    // Points into the mesh's shared data and owns nothing; the reference taken in DrawDynamicGroup
    // keeps it valid while jobs run.
    const uint16_t* indices;
    uint32_t indexCount;
    uint32_t firstVertex;
    uint32_t vertexCount;
};

// A fill job: the chunk's fields first, then its meshes. Its indices and
// vertices follow the previous job's in the chunk.
struct MeshBatchFillJob
{
    // Must stay the first member: the device passes jobs around as ChunkFillJob pointers, and
    // FillMeshBatchJob casts them back to the whole job.
    ChunkFillJob chunk;
    int32_t topology;
    // The number of vertices that earlier jobs of the chunk write, so index values continue across
    // jobs.
    uint32_t baseVertex;
    uint32_t channelMask;
    uint32_t meshCount;
    const MeshBatchFillMesh* meshes;
};

void FillMeshBatchJob(ChunkFillJob* chunkJob)
{
    const MeshBatchFillJob& job = *reinterpret_cast<const MeshBatchFillJob*>(chunkJob);
    uint8_t* vertices = static_cast<uint8_t*>(job.chunk.vertexPointer);
    uint16_t* indices = static_cast<uint16_t*>(job.chunk.indexPointer);
    // Without both destination pointers the job writes nothing.
    if (vertices == nullptr || indices == nullptr)
        return;
    // Scratch space declared outside the loop, so the meshes of a job share it.
    dynamic_array<uint16_t> expanded(kMemTempAlloc);
    uint32_t baseVertex = job.baseVertex;
    for (uint32_t m = 0; m < job.meshCount; ++m)
    {
        const MeshBatchFillMesh& mesh = job.meshes[m];
        // The return value moves the write position to where the next mesh's indices begin.
        indices += AppendBatchIndices(indices, mesh.indices, mesh.indexCount, job.topology, mesh.firstVertex, baseVertex, expanded);
        vertices += size_t(TransformMeshVertices(vertices, mesh.matrix, mesh.source, mesh.firstVertex, mesh.vertexCount, job.channelMask)) * job.chunk.vertexStride;
        // Advances by the mesh's own vertex count: from base 0, meshes of 24 and 36 vertices leave
        // the next one at 60.
        baseVertex += mesh.vertexCount;
    }
}

// After the chunk's jobs: the job allocation goes (it starts with the
// pointer array).
void FreeMeshBatchJobs(ChunkFillJob** jobs, int32_t)
{
    FreeWithLabel(jobs, kMemTempJobAlloc);
}

// The chunk of group items [first, end) cut at jobEnds: one allocation of
// the pointers, the jobs and their meshes, freed when the jobs are done.
ChunkFillJob** BuildMeshBatchJobs(const PreparedMeshItem* group, const dynamic_array<int32_t>& jobEnds, int32_t first, int32_t topology, uint32_t stride,
    uint32_t channels)
{
    const size_t jobCount = jobEnds.size();
    // The ends are exclusive and the last one closes the chunk, so jobEnds must not be empty. With
    // first 10 and ends 74 and 100 there are 90 meshes, in jobs of 64 and 26.
    const size_t meshCount = size_t(jobEnds.back() - first);
    // Sizes are rounded up to 16 so that each part of the block starts aligned: three 8-byte
    // pointers take 24 bytes and reserve 32.
    const size_t pointerBytes = (jobCount * sizeof(ChunkFillJob*) + 15) & ~size_t(15);
    const size_t jobBytes = (jobCount * sizeof(MeshBatchFillJob) + 15) & ~size_t(15);
    uint8_t* block = static_cast<uint8_t*>(MallocWithLabel(pointerBytes + jobBytes + meshCount * sizeof(MeshBatchFillMesh), 16, kMemTempJobAlloc));
    if (block == nullptr)
        return nullptr;
    ChunkFillJob** pointers = reinterpret_cast<ChunkFillJob**>(block);
    MeshBatchFillJob* jobs = reinterpret_cast<MeshBatchFillJob*>(block + pointerBytes);
    MeshBatchFillMesh* meshes = reinterpret_cast<MeshBatchFillMesh*>(block + pointerBytes + jobBytes);
    int32_t item = first;
    uint32_t baseVertex = 0;
    for (size_t j = 0; j < jobCount; ++j)
    {
        MeshBatchFillJob& job = jobs[j];
        // Stores the current meshes position before the loop below advances it, so it marks the
        // job's first mesh. The chunk's counts start at 0 and are summed there.
        job = MeshBatchFillJob{ ChunkFillJob{ nullptr, nullptr, 0, 0, stride }, topology, baseVertex, channels, 0, meshes };
        for (; item < jobEnds[j]; ++item, ++meshes, ++job.meshCount)
        {
            const SubMesh& subMesh = *group[item].subMesh;
            const SharedMeshData& data = *group[item].record->sharedMesh;
            const VertexData& vertices = data.m_VertexData;
            MeshBatchFillMesh& mesh = *meshes;
            mesh.matrix = group[item].node->transform.worldMatrix;
            mesh.source = MeshVertexSource{ vertices.GetDataPtr() + vertices.GetStream(0).offset, vertices.GetStream(0).stride, vertices.GetChannels() };
            // Also writes mesh.indexCount, which the index sum below needs.
            mesh.indices = data.GetSubMeshIndices(subMesh, mesh.indexCount);
            mesh.firstVertex = subMesh.firstVertex;
            mesh.vertexCount = subMesh.vertexCount;
            job.chunk.vertexCount += subMesh.vertexCount;
            // The last argument is true only for the chunk's first mesh. It has to agree with the
            // item == first test in DrawDynamicGroup, or the counts reserved here would differ
            // from those budgeted there.
            job.chunk.indexCount += DynamicBatchIndexCount(GfxPrimitiveType(topology), mesh.indexCount, baseVertex == 0 && job.meshCount == 0);
        }
        baseVertex += job.chunk.vertexCount;
        pointers[j] = &job.chunk;
    }
    return pointers;
}

// Dynamic group: chunks of fill jobs transforming the meshes into world
// space, each drawn at the identity.
void DrawDynamicGroup(GfxDevice& device, const PreparedMeshItem* group, int32_t count, uint32_t channels)
{
    device.NotifyBatchMode(2);
    uint32_t stride = 0;
    // The first item's layout serves the whole group; ExtendDynamicGroup admits only items whose
    // extra channels and available channels match it.
    const ChannelLayout layout = BuildDynamicBatchLayout(group[0].record->sharedMesh->m_VertexData.GetChannels(), channels, &stride);
    MeshVertexFormat* format = GetMeshVertexFormatManager().GetMeshVertexFormat(layout);
    VertexDeclaration* declaration = format != nullptr ? format->GetVertexDeclaration(channels) : nullptr;
    const int32_t topology = group[0].subMesh->topology;
    const bool strip = topology == kPrimitiveTriangleStrip;
    const uint32_t jobIndexLimit = DynamicBatchIndexLimitPerJob(GetWorkerThreadCount());

    // Each distinct mesh data is held until the device has drawn the batch.
    dynamic_array<SharedMeshData*> held(kMemTempAlloc);
    for (int32_t i = 0; i < count; ++i)
    {
        SharedMeshData* data = group[i].record->sharedMesh;
        // Compares with the previous item only, so data in the order A, A, B, A is retained as A,
        // B, A. That is harmless, as held lists each reference and each is released once.
        if (i == 0 || data != group[i - 1].record->sharedMesh)
        {
            data->Retain();
            held.push_back(data);
        }
    }

    dynamic_array<int32_t> jobEnds(kMemTempAlloc);
    for (int32_t first = 0; first < count;)
    {
        // Jobs take meshes up to the per-job index limit or 64 meshes; the
        // chunk stops before 32000 indices. A strip stitches to the index
        // before it, so a strip chunk is one job.
        jobEnds.clear();
        uint32_t chunkIndices = 0;
        uint32_t jobIndices = 0;
        uint32_t jobMeshes = 0;
        int32_t item = first;
        for (; item < count; ++item)
        {
            // The first mesh of a chunk has nothing before it to stitch to, so it is counted
            // without the extra indices.
            const uint32_t indices = DynamicBatchIndexCount(GfxPrimitiveType(topology), group[item].subMesh->indexCount, item == first);
            // A chunk at 31900 indices refuses a mesh of 100, since reaching 32000 already counts
            // as full. The item > first test lets one mesh in regardless, so each pass makes
            // progress.
            if (item > first && chunkIndices + indices >= kDynamicBatchMaxIndices)
                break;
            // The index limit is tested before the mesh is added, so a job may pass it by the size
            // of its last mesh.
            if (jobMeshes == kDynamicBatchMaxMeshesPerJob || (!strip && jobIndices >= jobIndexLimit))
            {
                // A strip chunk cannot open a second job, so at 64 meshes the chunk itself ends
                // and the next one starts with this item.
                if (strip)
                    break;
                jobEnds.push_back(item);
                jobIndices = 0;
                jobMeshes = 0;
            }
            chunkIndices += indices;
            jobIndices += indices;
            ++jobMeshes;
        }
        // Closes the last job, so jobEnds has at least one entry when the jobs are built.
        jobEnds.push_back(item);
        ChunkFillJob** jobs = BuildMeshBatchJobs(group, jobEnds, first, topology, stride, channels);
        // Moves on before the null check, so a failed allocation skips this chunk and the loop
        // still ends.
        first = item;
        if (jobs == nullptr)
            continue;
        DynamicVBOChunkHandle chunk;
        // Quads are scheduled as triangles, while the fill jobs still carry the quad topology so
        // that they can convert the indices.
        device.ScheduleChunkFillJobs(&FillMeshBatchJob, &FreeMeshBatchJobs, nullptr, jobs, int32_t(jobEnds.size()),
            topology == kPrimitiveQuads ? kPrimitiveTriangles : GfxPrimitiveType(topology), &chunk, nullptr);
        if (const ShaderPropertySheet* sheet = group[0].node->data.customProperties)
            device.ApplyPropertySheetShared(*sheet);
        // The jobs have already applied each mesh's world matrix to its vertices; another matrix
        // here would move them twice.
        SetupObjectMatrix(device, Matrix4x4f::identity, 0);
        GetDynamicVBO(device).DrawChunk(chunk, channels, format != nullptr ? format->GetChannelMask() : 0, declaration, nullptr, 0);
    }
    device.NotifyBatchMode(0);
    // Gives back one reference for each Retain above, through the device and not directly, because
    // its draws may still be pending.
    for (SharedMeshData* data : held)
        device.ReleaseThreadShared(data, data->GetMemoryLabel());
}

// Static items following first of its combined mesh that share its
// topology, buffers and channels, within the static index budget.
int32_t ExtendStaticGroup(const dynamic_array<PreparedMeshItem>& items, int32_t first)
{
    const PreparedMeshItem& head = items[size_t(first)];
    uint32_t indices = GroupIndexCount(*head.subMesh);
    int32_t end = first + 1;
    for (; end < int32_t(items.size()); ++end)
    {
        const PreparedMeshItem& item = items[size_t(end)];
        // The first item that fails a test ends the group, even if later ones would fit, since
        // skipping it would change the draw order.
        if (!item.prepared || !IsStaticBatched(item) || item.record->sharedMesh != head.record->sharedMesh || item.subMesh->topology != head.subMesh->topology
            || !HaveSameBuffers(item.buffers, head.buffers) || item.available != head.available || indices + GroupIndexCount(*item.subMesh) > kStaticBatchMaxIndices)
            break;
        indices += GroupIndexCount(*item.subMesh);
    }
    return end;
}

// Candidates following first of its topology and channels within the
// dynamic vertex and index budgets.
int32_t ExtendDynamicGroup(const dynamic_array<PreparedMeshItem>& items, int32_t first, uint32_t channels)
{
    const PreparedMeshItem& head = items[size_t(first)];
    const ChannelLayout& headLayout = head.record->sharedMesh->m_VertexData.GetChannels();
    uint32_t vertices = head.subMesh->vertexCount;
    uint32_t indices = GroupIndexCount(*head.subMesh);
    int32_t end = first + 1;
    for (; end < int32_t(items.size()); ++end)
    {
        const PreparedMeshItem& item = items[size_t(end)];
        // Both budgets may be met exactly here. The stricter per-chunk limit is applied when
        // DrawDynamicGroup cuts the group, so a group can become several draws.
        if (!IsDynamicBatchCandidate(item, channels) || item.subMesh->topology != head.subMesh->topology
            || vertices + item.subMesh->vertexCount > kDynamicBatchMaxTotalVertices || indices + GroupIndexCount(*item.subMesh) > kDynamicBatchMaxIndices
            || !HaveSameExtraChannels(headLayout, channels, item.record->sharedMesh->m_VertexData.GetChannels()) || item.available != head.available)
            break;
        vertices += item.subMesh->vertexCount;
        indices += GroupIndexCount(*item.subMesh);
    }
    return end;
}
}

// Rebuilds the typed vertex description from the item's stored form and passes the rest on
// unchanged, returning the count that TransformMeshVertices reports.
uint32_t TransformBatchItemVertices(void* destination, const DynamicMeshBatchItem& item, uint32_t channelMask)
{
    return TransformMeshVertices(destination, item.matrix, GetBatchVertexDescription<MeshVertexSource>(item.vertices), item.firstVertex, item.vertexCount, channelMask);
}

// Tries the cheapest form for each item in turn: instancing for the whole batch, then a static
// group, then a dynamic group, then a single draw by callback.
void DrawMeshNodesBatched(const RenderNodeQueue& queue, const RenderNodeBatch& batch, uint32_t channels)
{
    if (batch.count == 0)
        return;
    GfxDevice& device = GetGfxDevice();
    const RenderNode* nodes = queue.GetNodes();
    if (batch.instancing != nullptr)
    {
        DrawInstancedNodes(device, *batch.instancing, nodes, batch.items, int32_t(batch.count));
        return;
    }
    // The first item's sheet is applied once, before any static or single draw of the batch.
    if (const ShaderPropertySheet* sheet = nodes[batch.items[0].nodeIndex].data.customProperties)
        device.ApplyPropertySheetShared(*sheet);
    // Done before the items are prepared, so the buffers are looked up for the same channel mask
    // that the draws use later.
    channels = FillChannelMaskGaps(channels);

    dynamic_array<PreparedMeshItem> items(kMemTempAlloc);
    items.resize_uninitialized(batch.count);
    for (uint32_t i = 0; i < batch.count; ++i)
    {
        PreparedMeshItem& item = items[i];
        item.nodeIndex = batch.items[i].nodeIndex;
        item.subMeshIndex = batch.items[i].subMeshIndex;
        item.node = &nodes[item.nodeIndex];
        item.prepared = PrepareMeshItem(*item.node, item.subMeshIndex, channels, item);
    }
    for (int32_t i = 0; i < int32_t(items.size());)
    {
        const PreparedMeshItem& item = items[size_t(i)];
        // An item without mesh data or buffers is passed over and draws nothing. It also ends any
        // group running up to it.
        if (!item.prepared)
        {
            ++i;
            continue;
        }
        if (IsStaticBatched(item))
        {
            const int32_t end = ExtendStaticGroup(items, i);
            DrawStaticGroup(device, &items[size_t(i)], end - i, channels);
            i = end;
            continue;
        }
        // A strip needs one index more: 31999 indices pass as a triangle list, but as a strip they
        // reach 32000 and go to the callback.
        const uint32_t stripExtra = item.subMesh->topology == kPrimitiveTriangleStrip ? 1u : 0u;
        if (batch.dynamicBatching && item.subMesh->indexCount + stripExtra < kDynamicBatchMaxIndices && IsDynamicBatchCandidate(item, channels))
        {
            const int32_t end = ExtendDynamicGroup(items, i, channels);
            // A group of one would save no draw call and still cost the vertex transform, so it
            // falls through to the callback below.
            if (end - i >= 2)
            {
                DrawDynamicGroup(device, &items[size_t(i)], end - i, channels);
                i = end;
                continue;
            }
        }
        if (item.node->drawCallback != nullptr)
        {
            // Set before the callback, which receives only the queue, indices and channels and no
            // matrix.
            SetupObjectMatrix(device, item.node->transform.worldMatrix, item.node->transform.transformType);
            item.node->drawCallback(queue, item.nodeIndex, channels, int32_t(item.subMeshIndex));
        }
        ++i;
    }
}
