#pragma once
// The one pool of GL buffer objects of the OpenGL ES back end. A released
// buffer waits in the pending list while the GPU may still read it, then
// joins the free list of its usage, where a request of a close size reuses
// it; buffers unused for long are evicted. Frame completion comes from
// fence syncs where the caps have them, else from a fixed latency of four
// frames. Only the thread that owns the GL context touches it.
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"

typedef struct __GLsync* GLsync;

class DataBufferPoolGLES
{
public:
    // The process's pool, made on first use.
    static DataBufferPoolGLES& Get();
    // Destroys the process's pool with every buffer it holds (the device's
    // destruction); a later Get makes a new one.
    static void Destroy();

    // The smallest free buffer of the usage that is at least the size and
    // less than 1.5 times it, else a new one. A reused buffer keeps its own
    // larger size: callers use theirs.
    DataBufferGLES* Acquire(size_t size, int32_t usage, bool clear);
    void Release(DataBufferGLES* buffer);
    // End of every frame: completes frames, frees pending buffers, evicts.
    void AdvanceFrame();

    uint32_t GetCurrentFrame() const { return m_CurrentFrame; }
    // The process's pool, or null before the first Get (no data buffer
    // exists then). Inline: a draw reads the frame once for all the buffers
    // it stamps, the pool being theirs.
    static const DataBufferPoolGLES* Peek() { return s_Pool; }
    uint32_t GetCompletedFrame() const { return m_CompletedFrame; }
    bool IsInFlight(uint32_t lastUse) const { return lastUse <= m_CurrentFrame && lastUse > m_CompletedFrame; }
    size_t GetPendingCount() const { return m_Pending.size(); }
    size_t GetFreeCount(int32_t usage) const;

    ~DataBufferPoolGLES();

private:
    static inline DataBufferPoolGLES* s_Pool = nullptr;

    DataBufferPoolGLES() = default;
    void CompleteFrames();
    void FreePending();
    void Evict();
    void AddFree(DataBufferGLES* buffer);
    static void DestroyBuffer(DataBufferGLES* buffer);

    struct Fence
    {
        GLsync sync;
        uint32_t frame;
    };
    typedef std::multimap<uint64_t, DataBufferGLES*, std::less<uint64_t>, stl_allocator<std::pair<const uint64_t, DataBufferGLES*>, kMemGfxDevice>> FreeList;

    uint32_t m_CurrentFrame = 4;
    std::vector<DataBufferGLES*, stl_allocator<DataBufferGLES*, kMemGfxDevice>> m_Pending;
    FreeList m_Free[kDataBufferUsageCount];
    std::list<Fence, stl_allocator<Fence, kMemGfxDevice>> m_Fences;
    uint32_t m_CompletedFrame = 0;
};

inline void DataBufferGLES::MarkUsed()
{
    m_UsedFrame = m_Pool->GetCurrentFrame();
}
