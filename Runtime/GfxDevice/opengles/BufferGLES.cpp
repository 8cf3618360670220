/*
 * Maps a buffer description to a pool usage and keeps a device buffer supplied with a pooled data
 * buffer. The constructor fixes the usage kind, acquires storage and uploads initial data if
 * given; the destructor hands the data buffer back.
 */
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferPoolGLES.h"

int32_t GetBufferUsageKindGLES(int32_t target, int32_t mode)
{
    // Vertex modes 0 to 3 are usage kinds as they stand, while index modes 0 to 2 are offsets from
    // the static index kind. Modes outside those ranges fall back to the dynamic kind.
    if (target == kGfxBufferTargetVertex)
        return mode >= 0 && mode <= 3 ? mode : kDataBufferDynamicVertex;
    if (target == kGfxBufferTargetIndex)
        return mode >= 0 && mode <= 2 ? kDataBufferStaticIndex + mode : kDataBufferDynamicIndex;
    return kDataBufferStaticVertex;
}

BufferGLES::BufferGLES(const GfxBufferDesc& descriptor, const void* initialData)
    : usageKind(GetBufferUsageKindGLES(descriptor.target, descriptor.mode))
{
    desc = descriptor;
    EnsureDataBuffer(desc.size);
    if (initialData == nullptr)
        return;
    EnsureDataBuffer(desc.size);
    dataBuffer->Upload(0, desc.size, initialData);
}

BufferGLES::~BufferGLES()
{
    if (dataBuffer != nullptr)
        dataBuffer->Release();
}

void BufferGLES::EnsureDataBuffer(size_t size)
{
    if (dataBuffer != nullptr)
    {
        // A replacement starts without the old contents, so callers must write again whatever they
        // still need.
        if (dataBuffer->GetSize() < size || dataBuffer->IsInFlight())
        {
            dataBuffer->Release();
            dataBuffer = nullptr;
        }
        else
        {
            if (usageKind == kDataBufferStaticCopy)
                dataBuffer->EnsureSize(size);
            return;
        }
    }
    dataBuffer = DataBufferPoolGLES::Get().Acquire(size, usageKind, false);
    if (usageKind == kDataBufferStaticCopy)
        dataBuffer->Allocate(size, nullptr);
}

uint32_t GetBufferNameGLES(GfxBuffer* buffer)
{
    const BufferGLES* gles = static_cast<BufferGLES*>(buffer);
    return gles != nullptr && gles->dataBuffer != nullptr ? gles->dataBuffer->GetName() : 0;
}
