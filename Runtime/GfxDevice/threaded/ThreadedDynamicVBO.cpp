/*
 * Stages a chunk in main-thread arrays between GetChunk and ReleaseChunk, then writes its bytes
 * into the client's command stream and frees the arrays. The released counts outlive the staging,
 * because DrawChunk uses the vertex count to decide if a draw without ranges has anything to draw.
 * The expected order is therefore get, fill, release, draw. When the client is not threaded, the
 * staging and the counts stay unused and the back end's buffer gets the same calls.
 */
#include "Runtime/GfxDevice/threaded/ThreadedDynamicVBO.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/threaded/ChunkHandleRecord.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"

ThreadedDynamicVBO::ThreadedDynamicVBO(GfxDeviceClient& client)
    : m_Client(&client), m_VertexStaging(kMemTempAlloc), m_IndexStaging(kMemTempAlloc)
{
    UseMainThreadFrames();
}

DynamicVBO* ThreadedDynamicVBO::BackendVBO() const
{
    GfxDevice* backend = m_Client->GetRealDevice();
    return backend != nullptr ? &GetDynamicVBO(*backend) : nullptr;
}

void ThreadedDynamicVBO::FreeStaging()
{
    m_VertexStaging.clear_dealloc();
    m_IndexStaging.clear_dealloc();
}

bool ThreadedDynamicVBO::GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType primitive, DynamicVBOChunkHandle* handle)
{
    // The client's own fill jobs may still be filling a chunk.
    FinishPendingFills();
    if (!m_Client->IsThreaded())
    {
        DynamicVBO* backend = BackendVBO();
        if (backend != nullptr)
            return backend->GetChunk(stride, maxVertices, maxIndices, primitive, handle);
        handle->vertexPointer = nullptr;
        handle->indexPointer = nullptr;
        return false;
    }
    m_VertexStride = int32_t(stride);
    m_PrimitiveType = primitive;
    *handle = MakeChunkHandle();
    bool valid = true;
    if (maxVertices != 0)
    {
        m_VertexStaging.resize_uninitialized(size_t(stride) * maxVertices);
        // A resize that could not get its memory shows as a wrong size, and the handle then
        // carries a null pointer instead of a short buffer.
        handle->vertexPointer = m_VertexStaging.size() == size_t(stride) * maxVertices ? m_VertexStaging.data() : nullptr;
        valid = handle->vertexPointer != nullptr;
    }
    if (maxIndices != 0)
    {
        m_IndexStaging.resize_uninitialized(maxIndices);
        handle->indexPointer = m_IndexStaging.size() == maxIndices ? m_IndexStaging.data() : nullptr;
        valid = valid && handle->indexPointer != nullptr;
    }
    m_ChunkValid = valid;
    return valid;
}

void ThreadedDynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertices, uint32_t indices)
{
    if (!m_Client->IsThreaded())
    {
        if (DynamicVBO* backend = BackendVBO())
            backend->ReleaseChunk(handle, vertices, indices);
        return;
    }
    // More than was staged would stream bytes past the staging.
    if (m_VertexStride > 0)
        vertices = std::min<uint32_t>(vertices, uint32_t(m_VertexStaging.size() / size_t(m_VertexStride)));
    // With 900 indices staged, a release of 899 stays 899 and one of 950 becomes 900.
    indices = std::min<uint32_t>(indices, uint32_t(m_IndexStaging.size()));
    m_ReleasedVertexCount = int32_t(vertices);
    m_ReleasedIndexCount = int32_t(indices);
    m_ChunkValid = false;
    // An indexed chunk released without indices has nothing to draw, even if it has vertices. A
    // chunk that reserved no indices has empty index staging and passes with its vertices alone.
    if (vertices == 0 || (indices == 0 && !m_IndexStaging.empty()))
    {
        // Nothing reached the render thread, so a draw without ranges must
        // not draw the chunk released before.
        m_ReleasedVertexCount = 0;
        FreeStaging();
        return;
    }
    GfxCommandWriter& writer = m_Client->m_Writer;
    m_Client->WriteCommand(kGfxCommandDynamicChunkData);
    // The counts go first because they tell the reader how many bytes follow: 500 vertices of
    // stride 12 and 899 indices mean 6000 bytes, then 1798. Any change to this order or to these
    // sizes must be matched where the command is read.
    writer.WriteRecord(GfxChunkDataRecord{ m_VertexStride, int32_t(vertices), int32_t(indices), m_PrimitiveType, ChunkHandleRecordOf(handle) });
    writer.WriteBufferData(m_VertexStaging.data(), size_t(vertices) * size_t(m_VertexStride), false);
    if (indices != 0)
        writer.WriteBufferData(m_IndexStaging.data(), size_t(indices) * 2, false);
    writer.Publish();
    FreeStaging();
}

DynamicVBOChunkHandle ThreadedDynamicVBO::MakeRenderThreadChunk(uint32_t vertexCount)
{
    FreeStaging();
    m_ChunkValid = false;
    // Remembered as if a chunk had been released, so a following draw without ranges is sent for a
    // count above 0 and dropped for 0.
    m_ReleasedVertexCount = int32_t(vertexCount);
    m_ReleasedIndexCount = 0;
    return MakeChunkHandle();
}

void ThreadedDynamicVBO::DrawChunk(const DynamicVBOChunkHandle& handle, uint32_t wantedChannels, uint32_t availableChannels, VertexDeclaration* declaration,
    const DynamicVBOSubRange* subRanges, int32_t subRangeCount)
{
    FinishPendingFills();
    if (!m_Client->IsThreaded())
    {
        DynamicVBO* backend = BackendVBO();
        if (backend != nullptr)
            backend->DrawChunk(handle, wantedChannels, availableChannels, m_Client->BackendDeclaration(declaration), subRanges, subRangeCount);
        return;
    }
    m_Client->PrepareDrawState();
    if (subRanges == nullptr || subRangeCount <= 0)
    {
        if (m_ReleasedVertexCount == 0)
            return;
        // Null ranges with a positive count, or a negative count, become 0 here, so the record
        // does not announce ranges that are not written after it.
        subRangeCount = 0;
    }
    else if (subRanges[0].vertexCount == 0)
        return;
    GfxCommandWriter& writer = m_Client->m_Writer;
    m_Client->WriteCommand(kGfxCommandDynamicChunkDraw);
    writer.WriteRecord(GfxChunkDrawRecord{ wantedChannels, availableChannels, declaration, ChunkHandleRecordOf(handle), subRangeCount, 0 });
    if (subRangeCount > 0)
        writer.WriteBytes(subRanges, size_t(subRangeCount) * sizeof(DynamicVBOSubRange), false);
    writer.Publish();
}
