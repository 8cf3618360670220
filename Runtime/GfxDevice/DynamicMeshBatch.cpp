// The device's dynamic mesh batch: its base behaviour on the calling thread.
#include "Runtime/GfxDevice/DynamicMeshBatch.h"

#include "Runtime/Core/Utilities/AbsoluteTime.h"
#include "Runtime/GfxDevice/BatchIndices.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"

namespace
{
// Quads are written into the batch as triangles, so the chunk is reserved and drawn as triangles
// and its own quad conversion never runs.
GfxPrimitiveType DrawnBatchTopology(GfxPrimitiveType topology)
{
    return topology == kPrimitiveQuads ? kPrimitiveTriangles : topology;
}

// The indices an item takes after written indices of the batch.
uint64_t BatchItemIndexCount(GfxPrimitiveType topology, uint32_t count, bool first)
{
    // Only whole quads count: 10 indices make 2 quads, which take 12 triangle indices.
    if (topology == kPrimitiveQuads)
        return uint64_t(count / 4) * 6;
    // Joining strips takes extra indices: a strip of 5 needs 6 as the first item and 8 after
    // another one.
    if (topology == kPrimitiveTriangleStrip)
        return uint64_t(count) + (count & 1u) + (first ? 0u : 2u);
    return count;
}
}

uint32_t CountBatchPrimitives(GfxPrimitiveType topology, uint32_t indexCount)
{
    switch (topology)
    {
        case kPrimitiveTriangles:
        case kPrimitiveQuads: return indexCount / 3;
        // The comparison keeps the unsigned subtraction from wrapping when a strip has fewer than
        // 3 indices.
        case kPrimitiveTriangleStrip: return indexCount > 2 ? indexCount - 2 : 0;
        case kPrimitiveLines: return indexCount / 2;
        case kPrimitiveLineStrip: return indexCount > 1 ? indexCount - 1 : 0;
        default: return indexCount;
    }
}

// Allocates the batch state on first use and reuses it afterwards. When no chunk can be reserved
// it returns false and leaves the batch inactive, which turns the append and end calls into
// no-ops.
bool GfxDevice::BeginDynamicMeshBatch(const DynamicMeshBatchSetup& setup)
{
    if (m_DynamicMeshBatch == nullptr)
        m_DynamicMeshBatch = NewWithLabel<DynamicMeshBatchState>(m_MemoryLabel);
    DynamicMeshBatchState& batch = *m_DynamicMeshBatch;
    batch.startTicks = GetAbsoluteTicks();
    batch.setup = setup;
    // The caller counts quad indices but the chunk holds triangle indices, so room for 400 becomes
    // room for 600.
    if (setup.topology == kPrimitiveQuads)
        batch.setup.maxIndices = setup.maxIndices / 4 * 6;
    batch.vertexCount = 0;
    batch.indexCount = 0;
    batch.meshCount = 0;
    batch.active = GetDynamicVBO(*this).GetChunk(setup.stride, setup.maxVertices, batch.setup.maxIndices, DrawnBatchTopology(setup.topology), &batch.chunk);
    batch.vertexCursor = static_cast<uint8_t*>(batch.chunk.vertexPointer);
    batch.indexCursor = static_cast<uint16_t*>(batch.chunk.indexPointer);
    return batch.active;
}

void GfxDevice::AppendDynamicMeshBatch(const DynamicMeshBatchItem& item)
{
    DynamicMeshBatchState* batch = m_DynamicMeshBatch;
    const GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    if (batch == nullptr || !batch->active || hooks.transformBatchVertices == nullptr || batch->vertexCursor == nullptr || batch->indexCursor == nullptr)
        return;
    const DynamicMeshBatchSetup& setup = batch->setup;
    // A mesh past the room the batch reserved is left out rather than
    // written past the chunk.
    const uint64_t indices = BatchItemIndexCount(setup.topology, item.indexCount, batch->vertexCount == 0);
    // The sums are made in 64 bits, so large counts cannot wrap round and pass the check.
    if (uint64_t(batch->vertexCount) + item.vertexCount > setup.maxVertices || batch->indexCount + indices > setup.maxIndices)
        return;
    // The vertex count must still exclude this item here, because it is the base the item's
    // indices are moved to.
    const uint32_t written = AppendBatchIndices(batch->indexCursor, item.indices, item.indexCount, setup.topology, item.firstVertex, batch->vertexCount, batch->scratch);
    batch->indexCursor += written;
    batch->vertexCursor += size_t(hooks.transformBatchVertices(batch->vertexCursor, item, setup.channelMask)) * setup.stride;
    batch->vertexCount += item.vertexCount;
    batch->indexCount += written;
    ++batch->meshCount;
}

void GfxDevice::EndDynamicMeshBatch(int32_t transformType)
{
    DynamicMeshBatchState* batch = m_DynamicMeshBatch;
    if (batch == nullptr || !batch->active)
        return;
    batch->active = false;
    const DynamicMeshBatchSetup& setup = batch->setup;
    DynamicVBO& vbo = GetDynamicVBO(*this);
    // The release stores the counts really used in the chunk record, and the draw reads them from
    // there, so it has to come first.
    vbo.ReleaseChunk(batch->chunk, batch->vertexCount, batch->indexCount);
    // The vertices are already in world space, so the world matrix is identity; the transform type
    // is still passed for the winding.
    SetWorldMatrixWithWinding(Matrix4x4f::identity, uint32_t(transformType));
    vbo.DrawChunk(batch->chunk, setup.channelMask, setup.availableChannels, setup.declaration, nullptr, 0);
    batch->chunk = DynamicVBOChunkHandle();

    GfxDeviceStats::Counters& counters = m_Stats.counters;
    ++counters.dynamicBatches;
    counters.dynamicBatchedDrawCalls += int32_t(batch->meshCount);
    // The index count is that of the written triangles: 2 quads give 12 indices and count as 4
    // primitives.
    counters.dynamicBatchedPrimitives += int32_t(CountBatchPrimitives(DrawnBatchTopology(setup.topology), batch->indexCount));
    counters.dynamicBatchedVertices += int32_t(batch->vertexCount);
    counters.dynamicBatchingTicks += int64_t(GetAbsoluteTicks() - batch->startTicks);
}
