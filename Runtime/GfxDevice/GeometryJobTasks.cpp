/*
 * Runs caller-supplied fill functions on worker threads so that they write geometry straight into
 * mapped memory, and closes that memory once they are done. Buffer jobs map their ranges up front
 * and record them, with a fence, in the entry at their handle's index; waiting on a handle, an
 * index or everything ends such an entry. Chunk jobs share one reservation in the dynamic vertex
 * buffer: it is measured, reserved, split into pointers and then filled in parallel. One chunk can
 * be pending at a time, guarded by an atomic flag, so scheduling another finishes the previous one
 * first.
 */
#include "Runtime/GfxDevice/GeometryJobTasks.h"

#include <numeric>

#include "Runtime/Core/Jobs/JobBatch.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"

namespace
{
// A buffer fill job's function and its output record, freed by the job.
struct BufferFillCall
{
    BufferFillFunction function;
    BufferFillJobOutput* output;
};

void RunBufferFillCall(void* userData)
{
    BufferFillCall* call = static_cast<BufferFillCall*>(userData);
    call->function(call->output);
    DeleteWithLabel(call, kMemTempJobAlloc);
}

// A chunk's jobs: each runs fill on its record; the combine step runs once
// after all of them and frees this record.
struct ChunkFillCall
{
    ChunkFillFunction fill;
    ChunkCombineFunction combine;
    ChunkFillJob** jobs;
    int32_t count;
};

void RunChunkFillJob(void* userData, uint32_t index)
{
    ChunkFillCall* call = static_cast<ChunkFillCall*>(userData);
    // The parallel index runs over the whole array, gaps included, so null records are skipped
    // here just as the layout skips them.
    if (call->jobs[index] != nullptr)
        call->fill(call->jobs[index]);
}

void RunChunkCombine(void* userData)
{
    ChunkFillCall* call = static_cast<ChunkFillCall*>(userData);
    // The combine function gets the caller's array and full count, so it must expect the same null
    // records. The call record is freed with or without one.
    if (call->combine != nullptr)
        call->combine(call->jobs, call->count);
    DeleteWithLabel(call, kMemTempJobAlloc);
}

uint32_t RoundUpToMultiple(uint32_t value, uint32_t multiple)
{
    // Divides rather than masks because strides need not be powers of two: 36 rounded to 16 gives
    // 51 / 16 = 3, times 16 = 48. A multiple of 0 returns the value unchanged and avoids a
    // division by zero.
    return multiple == 0 ? value : (value + multiple - 1) / multiple * multiple;
}

void EnsureEntries(dynamic_array<GeometryJobTasks::Entry>& entries, size_t count)
{
    const size_t before = entries.size();
    if (count <= before)
        return;
    entries.resize_uninitialized(count);
    // The resize leaves the new entries as raw memory, and EndEntry would take garbage for buffers
    // and a fence. The bound is the size actually reached, not the requested count.
    for (size_t i = before; i < entries.size(); ++i)
        entries[i] = GeometryJobTasks::Entry{};
}
}

ChunkFillLayout LayOutChunkFillJobs(ChunkFillJob* const* jobs, int32_t count)
{
    ChunkFillLayout layout = { 0, 0, 0 };
    uint64_t bytes = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (jobs[i] == nullptr)
            continue;
        const ChunkFillJob& job = *jobs[i];
        // A zero stride leaves the other; equal strides give that stride.
        if (job.vertexStride != 0)
            layout.combinedStride = layout.combinedStride == 0 ? job.vertexStride : std::lcm(layout.combinedStride, job.vertexStride);
        // Strides 12 and 16 with 3 and 2 vertices: the first job ends at byte 36, the second
        // starts at 48 and ends at 80. ScheduleChunkFillJobs repeats this walk to place the
        // pointers, so both must round alike.
        bytes = RoundUpToMultiple(uint32_t(bytes), job.vertexStride) + uint64_t(job.vertexStride) * job.vertexCount;
        layout.indexCount += job.indexCount;
    }
    // Rounds up so the last job fits whole: 80 bytes at a combined stride of 48 give 127 / 48 = 2
    // vertices. With no stride at all the count stays 0.
    if (layout.combinedStride != 0)
        layout.vertexCount = uint32_t((bytes + layout.combinedStride - 1) / layout.combinedStride);
    return layout;
}

GeometryJobTasks::GeometryJobTasks(GfxDevice& device) : m_Device(&device), m_Handles(device.GetMemoryLabel()), m_Entries(device.GetMemoryLabel())
{
}

GeometryJobTasks::~GeometryJobTasks()
{
    FinishBufferFillJobs();
}

void* GeometryJobTasks::MapRange(GfxBuffer* buffer, uint32_t offset, uint32_t size, GfxBuffer*& remembered, int32_t& rememberedBytes)
{
    if (buffer == nullptr)
        return nullptr;
    void* pointer = m_Device->BeginBufferWrite(buffer, offset, size);
    // The buffer is remembered on success alone, which is how EndEntry knows which of the two
    // ranges it has to unmap.
    if (pointer != nullptr)
    {
        remembered = buffer;
        rememberedBytes = int32_t(size);
    }
    return pointer;
}

void GeometryJobTasks::ScheduleBufferFillJobs(BufferFillFunction function, BufferFillJob* jobs, int32_t count)
{
    if (function == nullptr || jobs == nullptr || count <= 0)
        return;
    EnsureEntries(m_Entries, 128);
    JobBatch batch(kJobFlagReadyAtOnce, 64);
    for (int32_t i = 0; i < count; ++i)
    {
        BufferFillJob& job = jobs[i];
        if (job.output == nullptr)
            continue;
        const uint32_t index = HandleAllocator::GetIndex(job.handle);
        EnsureEntries(m_Entries, size_t(index) + 1);
        // If the array could not grow far enough, the job is dropped before anything is mapped for
        // it.
        if (m_Entries.size() <= index)
            continue;
        Entry& entry = m_Entries[index];
        BufferFillJobOutput& output = *job.output;
        // The output record is complete before the job is scheduled. The sizes are the requested
        // ones even when a mapping failed, so a fill function must test the pointers.
        output.vertexPointer = MapRange(job.vertexBuffer, job.vertexOffset, job.vertexSize, entry.vertexBuffer, entry.vertexBytes);
        output.vertexSize = int32_t(job.vertexSize);
        output.indexPointer = MapRange(job.indexBuffer, job.indexOffset, job.indexSize, entry.indexBuffer, entry.indexBytes);
        output.indexSize = int32_t(job.indexSize);
        BufferFillCall* call = NewWithLabel<BufferFillCall>(kMemTempJobAlloc, BufferFillCall{ function, &output });
        // Without a call record no job runs, but mapped ranges stay in the entry and are still
        // unmapped when it is ended.
        if (call == nullptr)
            continue;
        batch.ScheduleJob(entry.fence, RunBufferFillCall, call);
    }
}

void GeometryJobTasks::EndEntry(Entry& entry)
{
    // A job that mapped nothing is still waited for: it may write into its
    // caller's output record.
    if (!entry.fence.IsEmpty())
        WaitForJobFence(entry.fence);
    if (entry.vertexBuffer == nullptr && entry.indexBuffer == nullptr)
        return;
    if (entry.vertexBuffer != nullptr)
        m_Device->EndBufferWrite(entry.vertexBuffer, size_t(entry.vertexBytes));
    if (entry.indexBuffer != nullptr)
        m_Device->EndBufferWrite(entry.indexBuffer, size_t(entry.indexBytes));
    // Forgetting the buffers makes a second end harmless, as when a handle is waited on and
    // FinishBufferFillJobs later walks the same entry.
    entry.vertexBuffer = nullptr;
    entry.indexBuffer = nullptr;
}

void GeometryJobTasks::WaitBufferFillJob(uint32_t handle)
{
    if (!m_Handles.IsValid(handle))
        return;
    // The index is worked out from the handle value alone, so it can still be read after the
    // handle is freed.
    m_Handles.Free(handle);
    WaitEntry(HandleAllocator::GetIndex(handle));
}

void GeometryJobTasks::WaitEntry(uint32_t index)
{
    if (index < m_Entries.size())
        EndEntry(m_Entries[index]);
}

void GeometryJobTasks::FinishBufferFillJobs()
{
    for (Entry& entry : m_Entries)
        EndEntry(entry);
    FinishChunk();
    m_Handles.FreeAll();
}

JobFence GeometryJobTasks::ScheduleChunkFillJobs(ChunkFillFunction fill, ChunkCombineFunction combine, ChunkCompletionFunction completion,
    ChunkFillJob** jobs, int32_t count, GfxPrimitiveType topology, DynamicVBOChunkHandle* chunk)
{
    // m_Chunk, its counts and its fence describe a single chunk, so the previous one must be
    // released before they are overwritten.
    FinishChunk();
    if (jobs == nullptr || count < 0)
        count = 0;
    const ChunkFillLayout layout = LayOutChunkFillJobs(jobs, count);
    DynamicVBOChunkHandle handle;
    bool hasMemory = false;
    if (layout.vertexCount != 0 || layout.indexCount != 0)
    {
        hasMemory = GetDynamicVBO(*m_Device).GetChunk(layout.combinedStride, layout.vertexCount, layout.indexCount, topology, &handle);
        m_Chunk = handle;
    }
    if (chunk != nullptr)
        *chunk = handle;

    uint32_t byteOffset = 0;
    uint32_t indexOffset = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        if (jobs[i] == nullptr)
            continue;
        ChunkFillJob& job = *jobs[i];
        // Same rounding as in LayOutChunkFillJobs. Without memory the pointers end up null and the
        // offset no longer matters.
        if (hasMemory)
            byteOffset = RoundUpToMultiple(byteOffset, job.vertexStride);
        job.vertexPointer = job.vertexCount != 0 && handle.vertexPointer != nullptr ? static_cast<uint8_t*>(handle.vertexPointer) + byteOffset : nullptr;
        // indexOffset counts 16-bit indices, not bytes; the pointer type does the scaling.
        job.indexPointer = job.indexCount != 0 && handle.indexPointer != nullptr ? static_cast<uint16_t*>(handle.indexPointer) + indexOffset : nullptr;
        indexOffset += job.indexCount;
        byteOffset += job.vertexCount * job.vertexStride;
    }

    // Depends on the count and fill function, not on the reservation: if that failed, the jobs and
    // the combine step still run, with null pointers.
    if (count > 0 && fill != nullptr)
    {
        ChunkFillCall* call = NewWithLabel<ChunkFillCall>(kMemTempJobAlloc, ChunkFillCall{ fill, combine, jobs, count });
        if (call != nullptr)
            ScheduleParallelJobs(m_ChunkFence, RunChunkFillJob, call, uint32_t(count), RunChunkCombine);
    }
    if (hasMemory)
    {
        // The counts are stored before the flag is released, so the thread that takes the flag in
        // FinishChunk sees them together with the fence.
        m_ChunkVertexCount = layout.vertexCount;
        m_ChunkIndexCount = layout.indexCount;
        m_ChunkPending.store(1, std::memory_order_release);
    }
    // Called right here with the fence, so the fills may still be running.
    if (completion != nullptr)
        completion(m_ChunkFence);
    return m_ChunkFence;
}

void GeometryJobTasks::FinishChunk()
{
    const bool locked = m_Device->UsesLockedSubmission();
    // Every chunk reservation and draw asks, and mostly nothing is pending:
    // without the lock a pending flag read as 0 is the exchange that fails,
    // minus its locked instruction.
    if (!locked && !IsChunkPending())
        return;
    if (locked)
        m_Mutex.Lock();
    int32_t expected = 1;
    // One caller can turn 1 into 0, and that caller does the release. With the lock held, a losing
    // caller has also waited for the winner to finish; without it, it returns at once.
    if (m_ChunkPending.compare_exchange_strong(expected, 0, std::memory_order_acq_rel))
    {
        // The jobs write into the chunk's memory, so they must be done before it is handed back.
        WaitForJobFence(m_ChunkFence);
        DynamicVBO& vbo = GetDynamicVBO(*m_Device);
        if (IsDynamicVBOChunkValid(vbo, m_Chunk))
        {
            vbo.ReleaseChunk(m_Chunk, m_ChunkVertexCount, m_ChunkIndexCount);
            m_Chunk = DynamicVBOChunkHandle();
        }
        m_ChunkVertexCount = 0;
        m_ChunkIndexCount = 0;
    }
    if (locked)
        m_Mutex.Unlock();
}
