/*
 * Hands out per-frame chunks of vertex and index memory from two lists of device buffers, one for
 * each side. A chunk's record ties the steps together: Allocate stores the buffer in it,
 * CommitChunk the byte offset, and DrawBuffers turns both into stream and range values. A list's
 * cursor passes a chunk's bytes only at the commit, so one chunk has to be committed before the
 * next is reserved. AdvanceFrame rewinds the lists and drops records, while the buffers stay for
 * the next frame.
 */
#include "Runtime/GfxDevice/DynamicVBO/GenericDynamicVBO.h"

#include <algorithm>
#include <bit>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"

// The process-wide chunk records: two arrays for main-thread handles, chosen
// by the parity of their frame tag, and one for render-side handles.
struct DynamicVBORecordArrays
{
    dynamic_array<DynamicVBOChunk> mainThread[2] = { dynamic_array<DynamicVBOChunk>(kMemRenderer), dynamic_array<DynamicVBOChunk>(kMemRenderer) };
    dynamic_array<DynamicVBOChunk> renderSide{ kMemRenderer };

    // The render-side bit is tested before the parity: tag 0x8000002A goes to renderSide, tags 6
    // and 7 to mainThread[0] and mainThread[1].
    dynamic_array<DynamicVBOChunk>& Of(uint32_t frameTag) { return (frameTag & DynamicVBOChunkHandle::kRenderSideTag) != 0 ? renderSide : mainThread[frameTag & 1]; }
};

namespace
{
DynamicVBORecordArrays& GetDynamicVBORecordArrays()
{
    static DynamicVBORecordArrays s_Arrays;
    return s_Arrays;
}

uint32_t RoundUpToStride(uint32_t cursor, uint32_t stride)
{
    if (stride == 0)
        return cursor;
    // Computed in 64 bits, as the sum could wrap in 32. Cursor 120 with stride 16 gives 128.
    const uint64_t rounded = (uint64_t(cursor) + stride - 1) / stride * stride;
    return rounded > UINT32_MAX ? UINT32_MAX : uint32_t(rounded);
}

uint32_t CeilDivide(uint64_t bytes, uint32_t stride)
{
    // Rounds up, so that a start inside a vertex moves to the next whole one: 70 bytes at stride
    // 20 give 4.
    return stride == 0 ? 0 : uint32_t((bytes + stride - 1) / stride);
}
}

GenericDynamicVBO::GenericDynamicVBO(GfxDevice& device, BufferMode mode, uint32_t minimumVertexBufferSize, uint32_t minimumIndexBufferSize)
    : m_Device(device), m_Records(GetDynamicVBORecordArrays()), m_Mode(mode)
{
    m_Buffers[0].minimumSize = minimumVertexBufferSize;
    m_Buffers[1].minimumSize = minimumIndexBufferSize;
    for (BufferList& list : m_Buffers)
        list.buffers.reserve(8);
    m_Records.mainThread[0].reserve(64);
    m_Records.mainThread[1].reserve(64);
    m_Records.renderSide.reserve(64);
}

GenericDynamicVBO::~GenericDynamicVBO()
{
    for (BufferList& list : m_Buffers)
    {
        for (GfxBuffer* buffer : list.buffers)
        {
            // A slot stays null when its buffer could not be created.
            if (buffer != nullptr)
                m_Device.DeleteBuffer(buffer);
        }
        list.buffers.clear_dealloc();
    }
    m_Records.mainThread[0].clear_dealloc();
    m_Records.mainThread[1].clear_dealloc();
    m_Records.renderSide.clear_dealloc();
}

// The fetch without "create", inline for this file's own several fetches a
// chunk; an invalid id (all bits set) is never below the size.
inline DynamicVBOChunk* GenericDynamicVBO::FindChunkRecord(const DynamicVBOChunkHandle& handle) const
{
    dynamic_array<DynamicVBOChunk>& records = m_Records.Of(handle.frameTag);
    return handle.chunkID < records.size() ? &records[handle.chunkID] : nullptr;
}

namespace
{
// Out of line, so that the fetch of a record that exists saves no registers.
[[gnu::noinline]] DynamicVBOChunk* AddChunkRecords(dynamic_array<DynamicVBOChunk>& records, uint32_t chunkID)
{
    // Growing may move the array, so record pointers fetched earlier must not be used afterwards.
    // Ids skipped on the way get default records.
    records.resize_initialized(size_t(chunkID) + 1);
    return &records[chunkID];
}
}

DynamicVBOChunk* GenericDynamicVBO::GetChunkRecord(const DynamicVBOChunkHandle& handle, bool create)
{
    if (DynamicVBOChunk* record = FindChunkRecord(handle))
        return record;
    // Without the check the invalid id would ask for 2^32 records.
    if (!create || handle.chunkID == DynamicVBOChunkHandle::kInvalidChunkID)
        return nullptr;
    return AddChunkRecords(m_Records.Of(handle.frameTag), handle.chunkID);
}

void GenericDynamicVBO::AdvanceFrame(uint32_t frameNumber)
{
    DynamicVBO::AdvanceFrame(frameNumber);
    // Only the ended frame's parity is cleared; the main thread's next frame has the other one and
    // may already have records.
    m_Records.mainThread[frameNumber & 1].clear();
    m_Records.renderSide.clear();
    for (BufferList& list : m_Buffers)
    {
        // -1 means that the list has no slot yet. Setting it to 0 then would make Allocate read a
        // slot that does not exist.
        if (list.current != -1)
            list.current = 0;
        list.cursor = 0;
    }
}

// Returns the current slot's buffer, made or replaced as needed, or null. The caller has already
// set current to an existing slot or to one past the last, which is added here.
GfxBuffer* GenericDynamicVBO::EnsureBuffer(BufferList& list, GfxBufferTarget target, size_t bytes)
{
    // For 300 bytes and a minimum of 256, a per-chunk buffer gets 300 bytes and a shared one 512.
    const size_t wanted = m_Mode == kBufferPerChunk ? std::max<size_t>(bytes, list.minimumSize) : std::bit_ceil(std::max<size_t>(bytes, list.minimumSize));
    if (size_t(list.current) == list.buffers.size())
        list.buffers.push_back(nullptr);
    GfxBuffer*& buffer = list.buffers[size_t(list.current)];
    // A shared buffer is replaced only when it is too small, a per-chunk one whenever its size
    // differs.
    if (buffer != nullptr && (buffer->desc.size < wanted || (m_Mode == kBufferPerChunk && buffer->desc.size != wanted)))
    {
        m_Device.DeleteBuffer(buffer);
        buffer = nullptr;
    }
    if (buffer == nullptr)
    {
        const GfxBufferDesc desc = { wanted, target, GfxBufferMode(m_Mode), 1 };
        buffer = m_Device.CreateBuffer(desc, nullptr, 0);
    }
    return buffer != nullptr && buffer->desc.size >= bytes ? buffer : nullptr;
}

// Places the chunk at the list's cursor and begins the write. The record has to exist and hold its
// stride by now, because the stride aligns the cursor on both sides.
void* GenericDynamicVBO::Allocate(BufferList& list, GfxBufferTarget target, size_t bytes, const DynamicVBOChunkHandle& handle, GfxBuffer* DynamicVBOChunk::*recordBuffer)
{
    DynamicVBOChunk* record = FindChunkRecord(handle);
    // Cursors and offsets are 32-bit.
    if (record == nullptr || bytes > UINT32_MAX)
        return nullptr;
    if (m_Mode == kBufferPerChunk)
    {
        ++list.current;
        list.cursor = 0;
    }
    else if (list.current == -1)
        list.current = 0;
    else
    {
        list.cursor = RoundUpToStride(list.cursor, record->vertexStride);
        const GfxBuffer* buffer = list.buffers[size_t(list.current)];
        // An exact fit counts as full: 160 + 96 in a 256-byte buffer moves on to the next slot.
        if (buffer == nullptr || uint64_t(list.cursor) + bytes >= buffer->desc.size)
        {
            ++list.current;
            list.cursor = 0;
        }
    }
    GfxBuffer* buffer = EnsureBuffer(list, target, bytes);
    record->*recordBuffer = buffer;
    void* pointer = buffer != nullptr ? m_Device.BeginBufferWrite(buffer, list.cursor, bytes) : nullptr;
    // Only a write that began is ended at the commit.
    if (pointer == nullptr)
        record->*recordBuffer = nullptr;
    return pointer;
}

void* GenericDynamicVBO::AllocateVertices(size_t bytes, DynamicVBOChunkHandle& handle)
{
    return Allocate(m_Buffers[0], kGfxBufferTargetVertex, bytes, handle, &DynamicVBOChunk::vertexBuffer);
}

void* GenericDynamicVBO::AllocateIndices(size_t bytes, DynamicVBOChunkHandle& handle)
{
    return Allocate(m_Buffers[1], kGfxBufferTargetIndex, bytes, handle, &DynamicVBOChunk::indexBuffer);
}

void GenericDynamicVBO::CommitChunk(const DynamicVBOChunkHandle& handle, uint32_t vertices, uint32_t indices)
{
    DynamicVBOChunk* record = FindChunkRecord(handle);
    if (record == nullptr)
        return;
    const uint64_t vertexBytes = uint64_t(record->vertexStride) * vertices;
    const uint64_t indexBytes = uint64_t(indices) * 2;
    // The cursor still stands at the chunk's start, so it is read before the written bytes are
    // added. Adding only those leaves reserved but unwritten room to the next chunk.
    record->vertexByteOffset = m_Buffers[0].cursor;
    m_Buffers[0].cursor = uint32_t(std::min<uint64_t>(m_Buffers[0].cursor + vertexBytes, UINT32_MAX));
    record->indexByteOffset = m_Buffers[1].cursor;
    m_Buffers[1].cursor = uint32_t(std::min<uint64_t>(m_Buffers[1].cursor + indexBytes, UINT32_MAX));
    if (record->vertexBuffer != nullptr)
        m_Device.EndBufferWrite(record->vertexBuffer, size_t(vertexBytes));
    if (record->indexBuffer != nullptr)
        m_Device.EndBufferWrite(record->indexBuffer, size_t(indexBytes));
}

// Rewrites the caller's ranges in place from chunk positions to buffer positions, so the same
// ranges cannot be passed a second time.
void GenericDynamicVBO::DrawBuffers(const DynamicVBOChunkHandle& handle, uint32_t wantedChannels, uint32_t availableChannels, VertexDeclaration* declaration,
    DrawBuffersRange* ranges, int32_t rangeCount, uint32_t vertexStride)
{
    const DynamicVBOChunk* record = FindChunkRecord(handle);
    if (record == nullptr)
        return;
    // The chunk's stream and at most the two default streams.
    VertexStreamSource streams[3] = { { record->vertexBuffer, vertexStride } };
    int32_t streamCount = 1;
    uint64_t largestVertex = 0;
    for (int32_t i = 0; i < rangeCount; ++i)
    {
        DrawBuffersRange& range = ranges[i];
        if (record->indexBuffer != nullptr)
        {
            range.firstIndexByte += record->indexByteOffset;
            // baseVertex arrives as a byte position and leaves as a vertex number: a chunk at byte
            // 60 and a range at byte 36 with stride 12 give 8. The index position stays in bytes.
            range.baseVertex = int32_t(CeilDivide(uint64_t(record->vertexByteOffset) + uint32_t(range.baseVertex), vertexStride));
        }
        else
            range.firstVertex = CeilDivide(uint64_t(record->vertexByteOffset) + range.firstVertex, vertexStride);
        // One past the highest vertex over all ranges, which is how far the default streams have
        // to reach.
        largestVertex = std::max(largestVertex, uint64_t(uint32_t(range.baseVertex)) + range.firstVertex + range.vertexCount);
    }
    const GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    if (hooks.addDefaultVertexStreams != nullptr)
        hooks.addDefaultVertexStreams(m_Device, streams, streamCount, 3, uint32_t(std::min<uint64_t>(largestVertex, UINT32_MAX)), wantedChannels, availableChannels);
    m_Device.DrawIndexedStreams(record->indexBuffer, streams, streamCount, ranges, rangeCount, declaration, wantedChannels);
}
