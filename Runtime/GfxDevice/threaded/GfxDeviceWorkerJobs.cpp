// The worker's side of fill jobs and dynamic mesh batches: run on the back
// end as the client recorded them. Buffer proxies become the back end's
// buffers and declaration proxies its declarations; a chunk of fill jobs
// becomes the chunk the next chunk draw draws; a batch item's reference on
// its vertex owner is dropped once the item is copied, also when the batch
// could not be begun.
#include <cstring>

#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/DynamicMeshBatch.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/threaded/ClientProxies.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"

// Replays recorded geometry commands on m_RealDevice. Each handler reads its arguments from
// m_Reader in the order they were recorded, swaps client pointers for back-end ones where the
// device needs them, makes its device call and returns true, which marks the command as handled.
// Buffer fill jobs can be waited for one entry at a time or finished together, while a mesh batch
// is a begin, its appends and an end. The chunk handle made for chunk fill jobs stays in
// m_LastDynamicChunk after its handler returns.
bool GfxDeviceWorker::RunScheduleBufferFillJobs()
{
    const BufferFillFunction function = reinterpret_cast<BufferFillFunction>(m_Reader.ReadPointer());
    const int32_t count = m_Reader.ReadInt();
    // Refused before the conversion to size_t below, where -1 would turn into a huge element
    // count.
    if (count < 0)
    {
        ErrorString("Gfx command stream: buffer fill jobs with a negative count");
        return true;
    }
    dynamic_array<BufferFillJob> jobs(kMemTempAlloc);
    // Left uninitialized because the loop overwrites each element with a record from the stream.
    // The array dies when this handler returns, so the device can use these records only during
    // the call.
    jobs.resize_uninitialized(size_t(count));
    for (BufferFillJob& job : jobs)
    {
        job = m_Reader.ReadRecord<BufferFillJob>();
        job.vertexBuffer = BackendBufferOf(job.vertexBuffer);
        job.indexBuffer = BackendBufferOf(job.indexBuffer);
    }
    m_RealDevice->ScheduleBufferFillJobs(function, jobs.data(), count);
    return true;
}

bool GfxDeviceWorker::RunScheduleChunkFillJobs()
{
    const ChunkFillFunction fill = reinterpret_cast<ChunkFillFunction>(m_Reader.ReadPointer());
    const ChunkCombineFunction combine = reinterpret_cast<ChunkCombineFunction>(m_Reader.ReadPointer());
    const ChunkCompletionFunction completion = reinterpret_cast<ChunkCompletionFunction>(m_Reader.ReadPointer());
    const int32_t count = m_Reader.ReadInt();
    // Only the address of the job array travels in the stream, unlike the buffer fill jobs above,
    // so the array has to outlive the recording until this runs.
    ChunkFillJob** jobs = static_cast<ChunkFillJob**>(m_Reader.ReadPointer());
    const int32_t topology = m_Reader.ReadInt();
    const GfxChunkHandleRecord record = m_Reader.ReadRecord<GfxChunkHandleRecord>();
    // Keeps the chunk ID and frame tag from the record and starts with both pointers null. The
    // device gets the member's address, not a copy, so whatever it writes there is still in the
    // member afterwards.
    m_LastDynamicChunk = DynamicVBOChunkHandle{ nullptr, nullptr, record.chunkID, record.frameTag };
    m_RealDevice->ScheduleChunkFillJobs(fill, combine, completion, jobs, count, GfxPrimitiveType(topology), &m_LastDynamicChunk, nullptr);
    return true;
}

bool GfxDeviceWorker::RunWaitBufferFillJob()
{
    m_RealDevice->GetGeometryJobTasks().WaitEntry(uint32_t(m_Reader.ReadInt()));
    return true;
}

bool GfxDeviceWorker::RunFinishBufferFillJobs()
{
    m_RealDevice->FinishBufferFillJobs();
    return true;
}

bool GfxDeviceWorker::RunBeginDynamicMeshBatch()
{
    const GfxBeginMeshBatchRecord record = m_Reader.ReadRecord<GfxBeginMeshBatchRecord>();
    DynamicMeshBatchSetup setup;
    setup.channelMask = record.channelMask;
    setup.availableChannels = record.availableChannels;
    setup.stride = uint32_t(record.stride);
    setup.declaration = ResolveThreadedVertexDeclaration(*m_RealDevice, static_cast<VertexDeclaration*>(const_cast<void*>(record.declaration)));
    setup.maxVertices = uint32_t(record.maxVertices);
    setup.maxIndices = uint32_t(record.maxIndices);
    setup.topology = GfxPrimitiveType(record.topology);
    m_RealDevice->BeginDynamicMeshBatch(setup);
    return true;
}

bool GfxDeviceWorker::RunAppendDynamicMeshBatch()
{
    const GfxAppendMeshBatchRecord record = m_Reader.ReadRecord<GfxAppendMeshBatchRecord>();
    DynamicMeshBatchItem item;
    memcpy(item.matrix.m_Data, record.matrix, sizeof(record.matrix));
    item.vertices = record.vertices;
    item.firstVertex = uint32_t(record.firstVertex);
    item.vertexCount = uint32_t(record.vertexCount);
    item.indices = record.indices;
    item.indexCount = uint32_t(record.indexCount);
    m_RealDevice->AppendDynamicMeshBatch(item);
    // Vertices may come without an owner. Where there is one, it goes after the append, because
    // the item still refers to the vertices it keeps alive.
    if (ThreadSharedObject* owner = record.vertices.owner)
        owner->Release((MemoryLabel)record.vertices.ownerLabel);
    return true;
}

bool GfxDeviceWorker::RunEndDynamicMeshBatch()
{
    m_RealDevice->EndDynamicMeshBatch(m_Reader.ReadInt());
    return true;
}
