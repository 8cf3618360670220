#pragma once
// A GL buffer object of the OpenGL ES back end, owned by the process-wide
// pool that recycles it. Frames are the pool's: a buffer is in flight while
// the GPU may still read what it held in its last used frame.
#include <cstddef>
#include <cstdint>

class DataBufferPoolGLES;

enum DataBufferUsageGLES : int32_t
{
    kDataBufferStaticVertex = 0,
    kDataBufferDynamicVertex = 1,
    kDataBufferStreamVertex = 2,
    kDataBufferStaticCopy = 3,
    kDataBufferStaticIndex = 4,
    kDataBufferDynamicIndex = 5,
    kDataBufferStreamIndex = 6,
    kDataBufferStaticOther = 7,
    kDataBufferConstant = 8,
    kDataBufferCompute = 9,
    kDataBufferTransformFeedback = 10,
    kDataBufferUsageCount = 11
};

// The buffer-target index every GL call of a usage goes through; usages
// outside 0-10 have none.
enum : int32_t { kNoDataBufferTarget = static_cast<int32_t>(0xDEADDEADu) };
int32_t GetDataBufferTargetIndex(int32_t usage);

class alignas(16) DataBufferGLES
{
public:
    // A usage outside 0-10 is reported here once; such a buffer then makes
    // no GL call at all.
    DataBufferGLES(DataBufferPoolGLES& pool, size_t size, int32_t usage, bool clear);
    ~DataBufferGLES();
    DataBufferGLES(const DataBufferGLES&) = delete;
    DataBufferGLES& operator=(const DataBufferGLES&) = delete;

    // Hands the buffer back to its pool.
    void Release();
    uint32_t Allocate(size_t size, const void* data);
    void EnsureSize(size_t size);
    void Upload(size_t offset, size_t size, const void* data);
    void MarkUpdated();
    // A draw or dispatch reads the buffer in the current frame. Inline, and
    // defined in DataBufferPoolGLES.h beside the frame it reads: every draw
    // stamps its buffers.
    inline void MarkUsed();
    // MarkUsed with the pool's current frame, read once by a caller that
    // stamps several buffers.
    void MarkUsedIn(uint32_t frame) { m_UsedFrame = frame; }
    void* Map(size_t offset, size_t length, uint32_t access);
    void FlushMapped(size_t offset, size_t length);
    void Unmap();
    void CopyFrom(DataBufferGLES& source, size_t sourceOffset, size_t destinationOffset, size_t size);
    bool IsInFlight() const;

    uint32_t GetName() const { return m_Name; }
    size_t GetSize() const { return m_Size; }
    int32_t GetUsage() const { return m_Usage; }
    uint32_t GetUsageHint() const { return m_UsageHint; }
    bool IsStorageAllocated() const { return m_StorageAllocated; }
    uint32_t GetAllocatedFrame() const { return m_AllocatedFrame; }
    uint32_t GetUpdatedFrame() const { return m_UpdatedFrame; }
    uint32_t GetUsedFrame() const { return m_UsedFrame; }

private:
    bool HasTarget() const;

    DataBufferPoolGLES* m_Pool;
    uint32_t m_Name;
    uint64_t m_Size;
    int32_t m_Usage;
    uint32_t m_UsageHint;
    bool m_StorageAllocated;
    bool m_ReadOnlyMapping;
    uint32_t m_AllocatedFrame;
    uint32_t m_UpdatedFrame;
    uint32_t m_UsedFrame;
};
