#pragma once
// The OpenGL ES back end's device buffer. It borrows its GL buffer from the
// data-buffer pool and trades it for another whenever the GPU may still read
// the old contents, so a CPU write never waits for the GPU.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class DataBufferGLES;

// The data-buffer usage of a descriptor's target and mode.
int32_t GetBufferUsageKindGLES(int32_t target, int32_t mode);
// The GL name of a device buffer's data buffer; 0 for none.
uint32_t GetBufferNameGLES(GfxBuffer* buffer);

struct BufferGLES : GfxBuffer
{
    BufferGLES(const GfxBufferDesc& descriptor, const void* initialData);
    ~BufferGLES();
    BufferGLES(const BufferGLES&) = delete;
    BufferGLES& operator=(const BufferGLES&) = delete;

    // Makes the data buffer able to take a write of the size now.
    void EnsureDataBuffer(size_t size);

    DataBufferGLES* dataBuffer = nullptr;
    int32_t usageKind = 0;
    dynamic_array<uint8_t> stagingCopy;
    bool mappedWrite = false;
    uint64_t writeOffset = 0;
};
