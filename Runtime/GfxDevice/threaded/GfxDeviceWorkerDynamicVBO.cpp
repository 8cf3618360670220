// The worker's side of the threaded dynamic vertex buffer: staged chunk
// bytes copied into a real chunk of the back end's buffer, and its draws.
// The bytes are always read, also when no chunk could be had, so the stream
// stays in step.
#include <cstring>

#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"

// Takes length bytes off the stream and leaves them in destination if there is one. A null
// destination still uses up the bytes. The copy is needed when the reader returns its own memory;
// a result equal to destination means the bytes are already in place.
void GfxDeviceWorker::ReadChunkBlock(void* destination, size_t length)
{
    const void* block = m_Reader.ReadBufferData(destination, length, false);
    // Inside a display list the block is read in place.
    if (destination != nullptr && block != nullptr && block != destination)
        memcpy(destination, block, length);
}

bool GfxDeviceWorker::RunDynamicChunkData()
{
    const GfxChunkDataRecord record = m_Reader.ReadRecord<GfxChunkDataRecord>();
    const bool sane = record.vertexStride > 0 && record.vertexCount > 0 && record.indexCount >= 0;
    if (!sane)
    {
        ErrorString("Gfx command stream: a dynamic chunk with a bad stride or count");
        return true;
    }
    // A reference to the member, not a copy: what is stored here is what RunDynamicChunkDraw draws
    // from later.
    DynamicVBOChunkHandle& chunk = m_LastDynamicChunk;
    chunk = DynamicVBOChunkHandle{ nullptr, nullptr, record.chunk.chunkID, record.chunk.frameTag };
    DynamicVBO* vbo = m_RealDevice->IsDeviceUsable() ? &GetDynamicVBO(*m_RealDevice) : nullptr;
    const bool obtained = vbo != nullptr &&
        vbo->GetChunk(uint32_t(record.vertexStride), uint32_t(record.vertexCount), uint32_t(record.indexCount), GfxPrimitiveType(record.primitiveType), &chunk);
    if (!obtained)
    {
        // A failed request may have touched the handle. Null pointers make both reads below
        // discard their bytes.
        chunk.vertexPointer = nullptr;
        chunk.indexPointer = nullptr;
    }
    ReadChunkBlock(chunk.vertexPointer, size_t(record.vertexCount) * size_t(record.vertexStride));
    // Indices take two bytes each, so 6 indices are 12 bytes. No index block is read for a count
    // of zero.
    if (record.indexCount != 0)
        ReadChunkBlock(chunk.indexPointer, size_t(record.indexCount) * 2);
    if (obtained)
        vbo->ReleaseChunk(chunk, uint32_t(record.vertexCount), uint32_t(record.indexCount));
    else
        chunk.chunkID = DynamicVBOChunkHandle::kInvalidChunkID;
    return true;
}

bool GfxDeviceWorker::RunDynamicChunkDraw()
{
    const GfxChunkDrawRecord record = m_Reader.ReadRecord<GfxChunkDrawRecord>();
    const int32_t rangeCount = record.rangeCount > 0 ? record.rangeCount : 0;
    // The ranges are read before the device and the chunk are tested, so a dropped draw leaves
    // none of them in the stream.
    const DynamicVBOSubRange* ranges = static_cast<const DynamicVBOSubRange*>(
        rangeCount > 0 ? m_Reader.GetReadPointer(size_t(rangeCount) * sizeof(DynamicVBOSubRange), false) : nullptr);
    if (rangeCount > 0 && ranges == nullptr)
        return true;
    if (!m_RealDevice->IsDeviceUsable() || m_LastDynamicChunk.chunkID == DynamicVBOChunkHandle::kInvalidChunkID)
        return true;
    VertexDeclaration* declaration = ResolveThreadedVertexDeclaration(*m_RealDevice, static_cast<VertexDeclaration*>(const_cast<void*>(record.declaration)));
    GetDynamicVBO(*m_RealDevice).DrawChunk(m_LastDynamicChunk, record.wantedChannels, record.availableChannels, declaration, ranges, rangeCount);
    return true;
}
