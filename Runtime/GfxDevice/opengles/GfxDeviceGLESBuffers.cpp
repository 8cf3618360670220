// The device's buffers: creation, whole updates, and writes into a part of
// a buffer, mapped where the context maps ranges, else through a CPU copy.
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace
{
// Write, invalidate the buffer, flush explicitly, unsynchronised; the
// streaming form keeps the buffer, which is re-specified by a write from
// its start.
const uint32_t kDynamicWriteAccess = GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_UNSYNCHRONIZED_BIT;
const uint32_t kStreamWriteAccess = GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_UNSYNCHRONIZED_BIT;

// Returns null for a mode other than dynamic or streaming. Both mappings are unsynchronised, so GL
// does not wait for draws still reading the range, and the caller must not overwrite bytes in use.
void* MapBufferWrite(BufferGLES& buffer, size_t offset, size_t size)
{
    if (buffer.desc.mode == kGfxBufferModeDynamic)
    {
        // Covers only the end of this write: offset 64 with size 256 asks for 320 bytes.
        buffer.EnsureDataBuffer(offset + size);
        return buffer.dataBuffer != nullptr ? buffer.dataBuffer->Map(offset, size, kDynamicWriteAccess) : nullptr;
    }
    if (buffer.desc.mode != kGfxBufferModeStreaming)
        return nullptr;
    // A streaming write at offset 0 starts over with fresh storage of the full size; writes at
    // later offsets go into that same storage, keeping what was written before them.
    if (offset == 0)
    {
        buffer.EnsureDataBuffer(buffer.desc.size);
        if (buffer.dataBuffer != nullptr)
            buffer.dataBuffer->Allocate(buffer.desc.size, nullptr);
    }
    // A later offset relies on storage that already exists: offset 512 with size 256 needs at
    // least 768 bytes, else the write is refused.
    if (buffer.dataBuffer == nullptr || buffer.dataBuffer->GetSize() < offset + size)
        return nullptr;
    return buffer.dataBuffer->Map(offset, size, kStreamWriteAccess);
}
}

GfxBuffer* GfxDeviceGLES::CreateBuffer(const GfxBufferDesc& desc, const void* initialData, uint32_t)
{
    BufferGLES* buffer = NewWithLabel<BufferGLES>(kMemGfxDevice, desc, initialData);
    if (buffer != nullptr)
        RegisterGfxBuffer(*this, buffer);
    return buffer;
}

void GfxDeviceGLES::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    // Unregistering takes the buffer pointer, so it comes before the delete.
    UnregisterGfxBuffer(*this, buffer);
    DeleteWithLabel(static_cast<BufferGLES*>(buffer), kMemGfxDevice);
}

void GfxDeviceGLES::UpdateBuffer(GfxBuffer* buffer, const void* data, uint32_t)
{
    if (buffer == nullptr || data == nullptr)
        return;
    BufferGLES& gles = *static_cast<BufferGLES*>(buffer);
    // The whole buffer is replaced, so data must hold at least desc.size bytes.
    gles.EnsureDataBuffer(gles.desc.size);
    if (gles.dataBuffer != nullptr)
        gles.dataBuffer->Upload(0, gles.desc.size, data);
}

void* GfxDeviceGLES::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    // Rejecting a larger offset first keeps the subtractions below from wrapping around.
    if (buffer == nullptr || offset > buffer->desc.size)
        return nullptr;
    BufferGLES& gles = *static_cast<BufferGLES*>(buffer);
    // Size 0 means the rest of the buffer: offset 256 in 1024 bytes gives 768.
    if (size == 0)
        size = gles.desc.size - offset;
    // A write past the end would overrun the staging copy or the mapping.
    if (size > gles.desc.size - offset)
        return nullptr;
    if (GetGraphicsCaps().gles.hasMapBufferRange)
    {
        void* pointer = MapBufferWrite(gles, offset, size);
        // Tells EndBufferWrite whether to unmap or to upload the staging copy.
        gles.mappedWrite = pointer != nullptr;
        gles.writeOffset = offset;
        return pointer;
    }
    // Sized for the whole buffer, so the write offset indexes the copy and the GL buffer alike.
    gles.stagingCopy.resize_uninitialized(gles.desc.size);
    gles.writeOffset = offset;
    return gles.stagingCopy.data() + offset;
}

void GfxDeviceGLES::EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten)
{
    if (buffer == nullptr)
        return;
    BufferGLES& gles = *static_cast<BufferGLES*>(buffer);
    const size_t room = gles.desc.size > gles.writeOffset ? size_t(gles.desc.size - gles.writeOffset) : 0;
    // Clamped to the buffer's end: 512 bytes reported at offset 768 of 1024 become 256.
    const size_t bytes = bytesWritten < room ? bytesWritten : room;
    if (gles.mappedWrite)
    {
        if (gles.dataBuffer != nullptr)
        {
            // The mapping asks for explicit flushes, so unflushed bytes would be undefined to GL.
            // Offset 0 is the start of the mapped range, not of the buffer.
            if (GetGraphicsCaps().gles.hasMapBufferRange)
                gles.dataBuffer->FlushMapped(0, bytes);
            gles.dataBuffer->Unmap();
        }
        gles.mappedWrite = false;
        return;
    }
    // Also stops here when bytes were reported after a failed map and no staging copy is large
    // enough.
    if (gles.stagingCopy.size() < gles.writeOffset + bytes)
        return;
    gles.EnsureDataBuffer(size_t(gles.writeOffset) + bytes);
    if (gles.dataBuffer != nullptr)
        gles.dataBuffer->Upload(size_t(gles.writeOffset), bytes, gles.stagingCopy.data() + gles.writeOffset);
    // Other modes keep the copy's memory for their next write.
    if (gles.desc.mode == kGfxBufferModeImmutable)
    {
        gles.stagingCopy.clear_dealloc();
    }
}

void* GfxDeviceGLES::GetNativeVertexBufferPointer(GfxBuffer* buffer)
{
    const BufferGLES* gles = static_cast<const BufferGLES*>(buffer);
    // The pointer carries the GL buffer name as a number and must not be dereferenced.
    return gles != nullptr && gles->dataBuffer != nullptr ? reinterpret_cast<void*>(uintptr_t(gles->dataBuffer->GetName())) : nullptr;
}

void* GfxDeviceGLES::GetNativeIndexBufferPointer(GfxBuffer* buffer)
{
    return GetNativeVertexBufferPointer(buffer);
}

void GfxDeviceGLES::SetBufferName(GfxBuffer* buffer, const char* name)
{
    const BufferGLES* gles = static_cast<const BufferGLES*>(buffer);
    // The label goes on the GL object, so a name given before that object exists is dropped.
    if (gles != nullptr && gles->dataBuffer != nullptr && name != nullptr)
        m_Table.SetObjectLabel(kGLObjectBuffer, gles->dataBuffer->GetName(), name);
}
