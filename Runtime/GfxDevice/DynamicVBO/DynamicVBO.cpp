/*
 * Reserves short-lived chunks of vertex and index memory, and draws them through the back end's
 * allocate, commit and draw calls. A caller reserves with GetChunk, writes through the handle's
 * pointers, gives the used counts to ReleaseChunk and then calls DrawChunk; the chunk record
 * carries layout and counts between these steps. Handles belong to one frame, and the main thread
 * and the render side keep separate frame numbers and chunk counters. Where quads are not native,
 * the release rewrites them as indexed triangles.
 */
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"

#include <algorithm>
#include <atomic>

#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Main-thread and render-side frame numbers and chunk counters.
std::atomic<uint32_t> s_MainThreadFrame{ 0 };
std::atomic<uint32_t> s_MainThreadChunkCounter{ 0 };
std::atomic<uint32_t> s_RenderSideFrame{ 0 };
std::atomic<uint32_t> s_RenderSideChunkCounter{ 0 };

bool DrawsQuadsAsTriangles(int32_t primitive)
{
    return primitive == kPrimitiveQuads && !GetGraphicsCaps().hasNativeQuads;
}
}

// The creating thread decides for good which pair of frame number and chunk counter this object
// uses.
DynamicVBO::DynamicVBO()
    : m_QuadScratch(kMemTempAlloc), m_LastReservationSucceeded(true), m_OwnedByRenderThread(!CurrentThreadIsMainThread())
{
}

DynamicVBO::~DynamicVBO() = default;

// Returns the number of the frame that ended. If that is 7, the main thread is now in frame 8, and
// AdvanceFrame(7) brings the render side to 8 as well.
uint32_t DynamicVBO::EndMainThreadFrame()
{
    s_MainThreadChunkCounter.store(0, std::memory_order_relaxed);
    return s_MainThreadFrame.fetch_add(1, std::memory_order_acq_rel);
}

void DynamicVBO::AdvanceFrame(uint32_t frameNumber)
{
    s_RenderSideChunkCounter.store(0, std::memory_order_relaxed);
    s_RenderSideFrame.store(frameNumber + 1, std::memory_order_release);
}

// Without a record GetChunk reports failure, and ReleaseChunk and DrawChunk return early.
DynamicVBOChunk* DynamicVBO::GetChunkRecord(const DynamicVBOChunkHandle&, bool)
{
    return nullptr;
}

uint32_t DynamicVBO::GetCurrentFrame() const
{
    const uint32_t frame = (m_OwnedByRenderThread ? s_RenderSideFrame : s_MainThreadFrame).load(std::memory_order_acquire);
    return frame & ~DynamicVBOChunkHandle::kRenderSideTag;
}

// The side tag is masked off on both sides of the comparison, so only the frame number counts. A
// handle goes stale as soon as its side moves to the next frame.
bool DynamicVBO::IsHandleCurrent(const DynamicVBOChunkHandle& handle) const
{
    return handle.chunkID != DynamicVBOChunkHandle::kInvalidChunkID && (handle.frameTag & ~DynamicVBOChunkHandle::kRenderSideTag) == GetCurrentFrame();
}

// Chunk numbers restart at 0 each frame and on each side, so a number identifies a chunk only
// together with the frame tag.
void DynamicVBO::NewChunkHandle(DynamicVBOChunkHandle& handle)
{
    std::atomic<uint32_t>& counter = m_OwnedByRenderThread ? s_RenderSideChunkCounter : s_MainThreadChunkCounter;
    handle.chunkID = counter.fetch_add(1, std::memory_order_relaxed);
    handle.frameTag = GetCurrentFrame() | (m_OwnedByRenderThread ? DynamicVBOChunkHandle::kRenderSideTag : 0u);
}

DynamicVBOChunkHandle DynamicVBO::MakeChunkHandle()
{
    DynamicVBOChunkHandle handle;
    NewChunkHandle(handle);
    return handle;
}

void DynamicVBO::FinishPendingFills()
{
    if (m_GeometryJobs != nullptr)
        m_GeometryJobs->FinishChunk();
}

bool DynamicVBO::GetChunk(uint32_t stride, uint32_t maxVertices, uint32_t maxIndices, GfxPrimitiveType primitive, DynamicVBOChunkHandle* handle)
{
    // Geometry jobs may still be filling the previous chunk, so they are finished before anything
    // new is reserved.
    FinishPendingFills();
    // A handle from the current frame keeps its number and so asks for the same record again; a
    // stale or unused one gets a new number.
    if (!IsHandleCurrent(*handle))
        NewChunkHandle(*handle);
    handle->vertexPointer = nullptr;
    handle->indexPointer = nullptr;
    DynamicVBOChunk* record = GetChunkRecord(*handle, true);
    if (record == nullptr)
    {
        m_LastReservationSucceeded = false;
        return false;
    }
    record->indexed = maxIndices != 0 ? 1 : 0;
    record->vertexStride = stride;
    record->vertexCount = maxVertices;
    record->indexCount = maxIndices;
    record->primitiveType = primitive;

    size_t indexBytes = 0;
    if (DrawsQuadsAsTriangles(primitive))
    {
        // Quad indices stay on the CPU until the release turns them into
        // triangles.
        m_QuadScratch.resize_uninitialized(maxIndices);
        // Quads without indices get a null pointer here, and the release numbers their corners in
        // order.
        handle->indexPointer = maxIndices != 0 ? m_QuadScratch.data() : nullptr;
    }
    else
        indexBytes = size_t(maxIndices) * 2;

    bool succeeded = true;
    const size_t vertexBytes = size_t(stride) * maxVertices;
    // A size of zero skips the allocation and still counts as success, with the pointer left null.
    if (vertexBytes != 0)
    {
        handle->vertexPointer = AllocateVertices(vertexBytes, *handle);
        succeeded = handle->vertexPointer != nullptr;
    }
    if (succeeded && indexBytes != 0)
    {
        handle->indexPointer = AllocateIndices(indexBytes, *handle);
        succeeded = handle->indexPointer != nullptr;
    }
    if (!succeeded)
    {
        // The vertices may have been allocated before the indices failed, so the chunk is
        // committed with zero counts.
        CommitChunk(*handle, 0, 0);
        // Nothing of it is drawn, and a later release commits nothing more.
        record->vertexCount = 0;
        record->indexCount = 0;
        record->vertexBuffer = nullptr;
        record->indexBuffer = nullptr;
        handle->vertexPointer = nullptr;
        handle->indexPointer = nullptr;
    }
    m_LastReservationSucceeded = succeeded;
    return succeeded;
}

void DynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertices, uint32_t indices)
{
    DynamicVBOChunk* record = GetChunkRecord(handle, false);
    if (record == nullptr)
        return;
    // More than was reserved would end writes past the mapped range.
    record->vertexCount = std::min(vertices, record->vertexCount);
    record->indexCount = std::min(indices, record->indexCount);
    if (DrawsQuadsAsTriangles(record->primitiveType))
    {
        // The conversion allocates the chunk's index memory, so it must run before the commit.
        ConvertQuads(handle, *record);
        m_QuadScratch.clear_dealloc();
    }
    CommitChunk(handle, record->vertexCount, record->indexCount);
}

// Turns the record into an indexed triangle list, reading the scratch indices or, without them,
// counting vertices upwards. As the primitive type changes too, a second release does not convert
// again.
void DynamicVBO::ConvertQuads(DynamicVBOChunkHandle& handle, DynamicVBOChunk& record)
{
    uint32_t count = record.indexed ? record.indexCount : record.vertexCount;
    // Vertex numbers past the 16-bit range cannot be indexed.
    if (!record.indexed)
        count = std::min(count, 0x10000u);
    const uint32_t quads = count / 4;
    uint32_t written = 0;
    if (quads != 0)
    {
        // Each quad takes six 16-bit indices, which is 12 bytes.
        uint16_t* out = static_cast<uint16_t*>(AllocateIndices(size_t(quads) * 12, handle));
        handle.indexPointer = out;
        if (out != nullptr)
        {
            const uint16_t* source = record.indexed ? m_QuadScratch.data() : nullptr;
            for (uint32_t q = 0; q < quads; ++q, out += 6)
            {
                uint16_t corner[4];
                for (uint32_t k = 0; k < 4; ++k)
                    corner[k] = source != nullptr ? source[4 * q + k] : uint16_t(4 * q + k);
                // The two triangles share the diagonal from corner 0 to corner 2 and keep the
                // winding. Without source indices, quad 1 has corners 4, 5, 6, 7 and becomes 4, 5,
                // 6 and 4, 6, 7.
                out[0] = corner[0];
                out[1] = corner[1];
                out[2] = corner[2];
                out[3] = corner[0];
                out[4] = corner[2];
                out[5] = corner[3];
            }
            written = quads * 6;
        }
    }
    // This stays 0 when the index allocation failed, and DrawChunk then skips the chunk.
    record.indexCount = written;
    record.primitiveType = kPrimitiveTriangles;
    record.indexed = 1;
}

void DynamicVBO::DrawChunk(const DynamicVBOChunkHandle& handle, uint32_t wantedChannels, uint32_t availableChannels, VertexDeclaration* declaration,
    const DynamicVBOSubRange* subRanges, int32_t subRangeCount)
{
    FinishPendingFills();
    const DynamicVBOChunk* record = GetChunkRecord(handle, false);
    if (record == nullptr || record->vertexCount == 0 || (record->indexed && record->indexCount == 0))
        return;
    // Stands in for the caller's list when there are no sub-ranges, and covers everything the
    // release kept.
    const DynamicVBOSubRange whole = { record->vertexStride, 0, record->vertexCount, 0, record->indexCount };
    if (subRanges == nullptr || subRangeCount <= 0)
    {
        subRanges = &whole;
        subRangeCount = 1;
    }
    DrawBuffersRange stackRanges[kStackDrawRanges];
    dynamic_array<DrawBuffersRange> heapRanges(kMemTempAlloc);
    DrawBuffersRange* ranges = stackRanges;
    // Short lists stay on the stack; only longer ones take a temporary allocation, which lives
    // until the draw below has returned.
    if (subRangeCount > kStackDrawRanges)
    {
        heapRanges.resize_uninitialized(size_t(subRangeCount));
        ranges = heapRanges.data();
    }
    for (int32_t i = 0; i < subRangeCount; ++i)
    {
        const DynamicVBOSubRange& sub = subRanges[i];
        DrawBuffersRange& range = ranges[i];
        range = DrawBuffersRange{};
        range.topology = record->primitiveType;
        range.vertexCount = sub.vertexCount;
        if (record->indexed)
        {
            range.firstIndexByte = sub.firstIndexByte;
            range.indexCount = sub.indexCount;
            range.baseVertex = int32_t(sub.vertexByteOffset);
        }
        else
            range.firstVertex = sub.vertexByteOffset;
    }
    // The first sub-range's stride is used for the whole call, so all sub-ranges of one call must
    // share it.
    DrawBuffers(handle, wantedChannels, availableChannels, declaration, ranges, subRangeCount, subRanges[0].vertexStride);
}

bool IsDynamicVBOChunkValid(const DynamicVBO& vbo, const DynamicVBOChunkHandle& handle)
{
    return vbo.IsHandleCurrent(handle);
}

uint32_t AdvanceDynamicVBOFrame()
{
    return DynamicVBO::EndMainThreadFrame();
}

// Ends the main thread's frame first, then passes the number of the ended frame to the device.
void EndDynamicVBOFrame(GfxDevice& device)
{
    device.NotifyDynamicVBOFrameEnd(AdvanceDynamicVBOFrame());
}
