#pragma once
// Geometry fill jobs: worker threads write vertices and indices straight
// into memory the GPU will read. Either the caller's own buffers are mapped
// and one job fills each pair (ScheduleBufferFillJobs), or one chunk of the
// dynamic vertex buffer is carved up among a group of jobs that run in
// parallel (ScheduleChunkFillJobs). The device owns one GeometryJobTasks
// record that remembers what is mapped and which chunk is pending, and
// unmaps or releases them once the jobs are done.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/HandleAllocator.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"

class GfxDevice;
struct GfxBuffer;

// Written before a buffer fill job runs: where to write and how much.
struct BufferFillJobOutput
{
    void* vertexPointer;
    void* indexPointer;
    int32_t vertexSize;
    int32_t indexSize;
};

// The caller's description of one buffer fill job; handle comes from the
// device's geometry-job handles (GetGeometryJobHandles). The output record,
// and what the caller puts after it for the fill function, belong to the job
// until its fill has run: behind a render thread that is after the caller's
// own wait has returned.
struct BufferFillJob
{
    uint32_t handle;
    BufferFillJobOutput* output;
    GfxBuffer* vertexBuffer;
    uint32_t vertexOffset;
    uint32_t vertexSize;
    GfxBuffer* indexBuffer;
    uint32_t indexOffset;
    uint32_t indexSize;
};
static_assert(sizeof(BufferFillJob) == 48, "buffer fill job records are 48 bytes");

// One job of a chunk; the caller's own data follows these fields. The write
// pointers are set when the chunk is scheduled (null for a count of 0).
struct ChunkFillJob
{
    void* vertexPointer;
    void* indexPointer;
    uint32_t vertexCount;
    uint32_t indexCount;
    uint32_t vertexStride;
};

// Where each job of a chunk starts, and the chunk's size.
struct ChunkFillLayout
{
    uint32_t combinedStride;
    // Chunk vertices of the combined stride, and indices.
    uint32_t vertexCount;
    uint32_t indexCount;
};
// Lays the jobs out one after another, each at a multiple of its own stride,
// in a chunk whose stride is the least common multiple of theirs.
ChunkFillLayout LayOutChunkFillJobs(ChunkFillJob* const* jobs, int32_t count);

class GeometryJobTasks
{
public:
    explicit GeometryJobTasks(GfxDevice& device);
    ~GeometryJobTasks();
    GeometryJobTasks(const GeometryJobTasks&) = delete;
    GeometryJobTasks& operator=(const GeometryJobTasks&) = delete;

    HandleAllocator& GetHandles() { return m_Handles; }

    void ScheduleBufferFillJobs(BufferFillFunction function, BufferFillJob* jobs, int32_t count);
    JobFence ScheduleChunkFillJobs(ChunkFillFunction fill, ChunkCombineFunction combine, ChunkCompletionFunction completion, ChunkFillJob** jobs,
        int32_t count, GfxPrimitiveType topology, DynamicVBOChunkHandle* chunk);
    // A live handle is freed and its buffers unmapped once its job is done;
    // any other handle is ignored.
    void WaitBufferFillJob(uint32_t handle);
    // Ends the entry at index whoever keeps its handle: a threaded client
    // keeps its own handles and sends the render thread the index.
    void WaitEntry(uint32_t index);
    // Every entry ended, the chunk finished, every handle freed.
    void FinishBufferFillJobs();
    // Waits for the pending chunk's jobs and releases it with its counts;
    // once, however many paths ask.
    void FinishChunk();
    bool IsChunkPending() const { return m_ChunkPending.load(std::memory_order_acquire) != 0; }

    // What one handle has mapped, and its job.
    struct Entry
    {
        GfxBuffer* vertexBuffer;
        GfxBuffer* indexBuffer;
        int32_t vertexBytes;
        int32_t indexBytes;
        JobFence fence;
    };

private:
    void EndEntry(Entry& entry);
    // Maps one buffer range; null (and nothing remembered) on failure.
    void* MapRange(GfxBuffer* buffer, uint32_t offset, uint32_t size, GfxBuffer*& remembered, int32_t& rememberedBytes);

    GfxDevice* m_Device;
    HandleAllocator m_Handles;
    dynamic_array<Entry> m_Entries;
    DynamicVBOChunkHandle m_Chunk;
    uint32_t m_ChunkVertexCount = 0;
    uint32_t m_ChunkIndexCount = 0;
    std::atomic<int32_t> m_ChunkPending{ 0 };
    JobFence m_ChunkFence;
    Mutex m_Mutex;
};
