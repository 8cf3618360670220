// The client's operations of the threaded kind beyond draws: geometry fill
// jobs, dynamic mesh batches, deferred releases, skin-pose buffers, the
// dynamic vertex buffer's frame end and GPU programs. They are recorded
// whenever a render thread exists and forwarded otherwise.
#include <cstring>

#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/DynamicMeshBatch.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/threaded/ChunkHandleRecord.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedDynamicVBO.h"

// Fill jobs and dynamic mesh batches. Not threaded, fill jobs are the
// client's own: buffer jobs write the blocks its buffer writes hand out and
// chunk jobs its dynamic vertex buffer, and ending them ends those writes
// and releases like any other caller's. Threaded, they are recorded and run
// by the worker on the back end, after the call has returned:
// - a job's argument (a buffer job's output record and what follows it, a
//   chunk's job records, freed by its combine step) belongs to the job, and
//   what it reads of other memory the job keeps alive itself;
// - the chunk record the caller gets is a handle of the client's dynamic
//   buffer without memory; the chunk is the worker's, which its next chunk
//   draw draws;
// - a batch item's vertices and indices are kept alive by one reference on
//   their owner per item, which the worker drops once it has copied them;
// - the batch's figures are the back end's, which the worker's statistics
//   bring to the client.
// The skinning records are laid out by a module that does not exist yet:
// the call carrying them is forwarded, and on a threaded client keeps the
// base behaviour.

void GfxDeviceClient::ScheduleBufferFillJobs(BufferFillFunction function, BufferFillJob* jobs, int32_t count)
{
    if (!m_Threaded)
    {
        GfxDevice::ScheduleBufferFillJobs(function, jobs, count);
        return;
    }
    if (function == nullptr || jobs == nullptr || count <= 0)
        return;
    WriteCommand(kGfxCommandScheduleBufferFillJobs);
    m_Writer.WritePointer(reinterpret_cast<const void*>(function));
    m_Writer.WriteInt(count);
    // One record at a time: a long array never has to fit the ring whole.
    for (int32_t i = 0; i < count; ++i)
        m_Writer.WriteRecord(jobs[i]);
    m_Writer.Publish();
}

void GfxDeviceClient::ScheduleChunkFillJobs(ChunkFillFunction fill, ChunkCombineFunction combine, ChunkCompletionFunction completion, ChunkFillJob** jobs,
    int32_t count, GfxPrimitiveType topology, DynamicVBOChunkHandle* chunk, JobFence* fenceOut)
{
    if (!m_Threaded)
    {
        GfxDevice::ScheduleChunkFillJobs(fill, combine, completion, jobs, count, topology, chunk, fenceOut);
        return;
    }
    if (jobs == nullptr || count < 0)
        count = 0;
    // The jobs run on the render thread: the caller has no fence to wait on.
    if (fenceOut != nullptr)
        *fenceOut = JobFence();
    const ChunkFillLayout layout = LayOutChunkFillJobs(jobs, count);
    const DynamicVBOChunkHandle handle = static_cast<ThreadedDynamicVBO&>(GetDynamicVBO(*this)).MakeRenderThreadChunk(layout.vertexCount);
    if (chunk != nullptr)
        *chunk = handle;
    WriteCommand(kGfxCommandScheduleChunkFillJobs);
    m_Writer.WritePointer(reinterpret_cast<const void*>(fill));
    m_Writer.WritePointer(reinterpret_cast<const void*>(combine));
    m_Writer.WritePointer(reinterpret_cast<const void*>(completion));
    m_Writer.WriteInt(count);
    m_Writer.WritePointer(jobs);
    m_Writer.WriteInt(int32_t(topology));
    m_Writer.WriteRecord(ChunkHandleRecordOf(handle));
    m_Writer.Publish();
}

void GfxDeviceClient::WaitBufferFillJob(uint32_t jobHandle)
{
    if (!m_Threaded)
    {
        GfxDevice::WaitBufferFillJob(jobHandle);
        if (m_RealDevice != nullptr)
            m_RealDevice->WaitBufferFillJob(jobHandle);
        return;
    }
    // The handles are the client's: the worker is sent the entry's index,
    // once, while the handle is still live.
    HandleAllocator& handles = GetGeometryJobTasks().GetHandles();
    if (!handles.IsValid(jobHandle))
        return;
    handles.Free(jobHandle);
    WriteCommand(kGfxCommandWaitBufferFillJob);
    m_Writer.WriteInt(int32_t(HandleAllocator::GetIndex(jobHandle)));
}

void GfxDeviceClient::FinishBufferFillJobs()
{
    GfxDevice::FinishBufferFillJobs();
    Handle(m_Threaded, kGfxCommandFinishBufferFillJobs, [](GfxCommandWriter&) {}, [](GfxDevice& backend) { backend.FinishBufferFillJobs(); });
}

// Threaded, whether the render thread gets the batch's chunk is not known
// here: the batch counts as begun, and the worker ignores the items of a
// batch it could not begin (dropping their references all the same).
bool GfxDeviceClient::BeginDynamicMeshBatch(const DynamicMeshBatchSetup& setup)
{
    if (!m_Threaded)
    {
        if (m_RealDevice == nullptr)
            return false;
        DynamicMeshBatchSetup backendSetup = setup;
        backendSetup.declaration = BackendDeclaration(setup.declaration);
        return m_RealDevice->BeginDynamicMeshBatch(backendSetup);
    }
    WriteCommand(kGfxCommandBeginDynamicMeshBatch);
    m_Writer.WriteRecord(GfxBeginMeshBatchRecord{ int32_t(setup.topology), setup.channelMask, int32_t(setup.maxVertices), setup.availableChannels,
        setup.declaration, nullptr, setup.stride, int32_t(setup.maxIndices), 0 });
    return true;
}

void GfxDeviceClient::AppendDynamicMeshBatch(const DynamicMeshBatchItem& item)
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->AppendDynamicMeshBatch(item);
        return;
    }
    if (item.vertices.owner != nullptr)
        item.vertices.owner->Retain();
    GfxAppendMeshBatchRecord record = {};
    memcpy(record.matrix, item.matrix.m_Data, sizeof(record.matrix));
    record.vertices = item.vertices;
    record.firstVertex = int32_t(item.firstVertex);
    record.vertexCount = int32_t(item.vertexCount);
    record.indices = item.indices;
    record.indexCount = int32_t(item.indexCount);
    WriteCommand(kGfxCommandAppendDynamicMeshBatch);
    m_Writer.WriteRecord(record);
    m_Writer.Publish();
}

void GfxDeviceClient::EndDynamicMeshBatch(int32_t transformType)
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->EndDynamicMeshBatch(transformType);
        return;
    }
    WriteCommand(kGfxCommandEndDynamicMeshBatch);
    m_Writer.WriteInt(transformType);
    m_Writer.Publish();
    // The batch leaves the identity as world matrix; the client's copy too.
    SetWorldMatrixWithWinding(Matrix4x4f::identity, uint32_t(transformType));
}

void GfxDeviceClient::CountPassSetup()
{
    Handle(m_Threaded, kGfxCommandCountPassSetup, [](GfxCommandWriter&) {}, [](GfxDevice& backend) { backend.CountPassSetup(); });
}

// Deferred releases: the object is released once the render thread is past
// every command that may still use it. The label travels with the object.

void GfxDeviceClient::ReleaseThreadShared(ThreadSharedObject* object, int32_t memoryLabel)
{
    Handle(m_Threaded, kGfxCommandReleaseThreadShared, [&](GfxCommandWriter& writer) {
        writer.WritePointer(object);
        writer.WriteInt(memoryLabel);
    }, [&](GfxDevice& backend) { backend.ReleaseThreadShared(object, memoryLabel); });
}

void GfxDeviceClient::ReleaseThreadSharedTexture(ThreadSharedObject* object)
{
    Handle(m_Threaded, kGfxCommandReleaseThreadSharedTexture, [&](GfxCommandWriter& writer) { writer.WritePointer(object); },
        [&](GfxDevice& backend) { backend.ReleaseThreadSharedTexture(object); });
}

void GfxDeviceClient::ReleaseThreadSharedTempJob(ThreadSharedObject* object)
{
    Handle(m_Threaded, kGfxCommandReleaseThreadSharedTempJob, [&](GfxCommandWriter& writer) { writer.WritePointer(object); },
        [&](GfxDevice& backend) { backend.ReleaseThreadSharedTempJob(object); });
}

// Skin-pose buffers

GpuSkinPoseBuffer* GfxDeviceClient::CreateSkinPoseBuffer()
{
    ThreadedGPUSkinPoseBuffer* proxy = NewWithLabel<ThreadedGPUSkinPoseBuffer>(kMemGfxThread);
    if (proxy == nullptr)
        return nullptr;
    Handle(m_Threaded, kGfxCommandCreateSkinPoseBuffer, [&](GfxCommandWriter& writer) { writer.WritePointer(proxy); },
        [&](GfxDevice& backend) { proxy->realBuffer = backend.CreateSkinPoseBuffer(); });
    return reinterpret_cast<GpuSkinPoseBuffer*>(proxy);
}

void GfxDeviceClient::DeleteSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer)
{
    if (poseBuffer == nullptr)
        return;
    ThreadedGPUSkinPoseBuffer* proxy = AsSkinPoseProxy(poseBuffer);
    if (m_Threaded)
    {
        // The worker deletes the back-end buffer and the proxy.
        WriteCommand(kGfxCommandDeleteSkinPoseBuffer);
        m_Writer.WritePointer(proxy);
        m_Writer.Publish();
        return;
    }
    if (m_RealDevice != nullptr && proxy->realBuffer != nullptr)
        m_RealDevice->DeleteSkinPoseBuffer(proxy->realBuffer);
    DeleteWithLabel(proxy, kMemGfxThread);
}

void GfxDeviceClient::UpdateSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int32_t boneCount)
{
    if (poseBuffer == nullptr)
        return;
    ThreadedGPUSkinPoseBuffer* proxy = AsSkinPoseProxy(poseBuffer);
    proxy->boneCount = boneCount;
    // The matrices must stay valid until the command has run.
    Handle(m_Threaded, kGfxCommandUpdateSkinPoseBuffer, [&](GfxCommandWriter& writer) {
        writer.WritePointer(proxy);
        writer.WritePointer(boneMatrices);
    }, [&](GfxDevice& backend) { backend.UpdateSkinPoseBuffer(proxy->realBuffer, boneMatrices, boneCount); });
}

void GfxDeviceClient::SkinMeshOnGpu(const GpuSkinningInfo& info, GfxBuffer* boneData, GpuSkinPoseBuffer* poseBuffer, GfxBuffer* destination)
{
    if (m_Threaded)
    {
        GfxDevice::SkinMeshOnGpu(info, boneData, poseBuffer, destination);
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    GpuSkinningInfo backendInfo = info;
    backendInfo.vertices.buffer = BackendBufferOf(info.vertices.buffer);
    m_RealDevice->SkinMeshOnGpu(backendInfo, BackendBufferOf(boneData), poseBuffer != nullptr ? AsSkinPoseProxy(poseBuffer)->realBuffer : nullptr,
        BackendBufferOf(destination));
}

void GfxDeviceClient::NotifyDynamicVBOFrameEnd(uint32_t frameNumber)
{
    Handle(m_Threaded, kGfxCommandNotifyDynamicVBOFrameEnd, [&](GfxCommandWriter& writer) { writer.WriteInt((int32_t)frameNumber); },
        [&](GfxDevice& backend) { backend.NotifyDynamicVBOFrameEnd(frameNumber); });
}

// GPU programs: made and destroyed by the back end's own thread. Called on
// that thread, or without a render thread, they go straight to it.

GpuProgram* GfxDeviceClient::CreateGpuProgram(int32_t programType, const void* code, size_t codeSize, GpuProgramCreationRecord* record)
{
    // Headless: no program.
    if (m_RealDevice == nullptr)
        return nullptr;
    if (!m_Threaded || !HasRenderThread() || IsOnBackendGfxDeviceThread())
        return m_RealDevice->CreateGpuProgram(programType, code, codeSize, record);
    // The request goes to the live queue even while a display list is
    // recorded, so its answer always comes.
    GpuProgramRequest* request = NewWithLabel<GpuProgramRequest>(kMemTempJobAlloc, programType, code, codeSize, record);
    if (request == nullptr)
        return nullptr;
    m_Worker->QueueProgramRequest(request);
    GfxCommandWriter live(*m_Levels[0].stream, false);
    live.WriteCommand(kGfxCommandCreateGpuProgram);
    live.Publish();
    request->done.WaitForSignal();
    GpuProgram* program = request->result;
    DeleteWithLabel(request, kMemTempJobAlloc);
    return program;
}

void GfxDeviceClient::DestroyGpuProgram(GpuProgram* program)
{
    if (m_Threaded && !IsOnBackendGfxDeviceThread())
    {
        WriteCommand(kGfxCommandDestroyGpuProgram);
        m_Writer.WritePointer(program);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->DestroyGpuProgram(program);
    else
        GfxDevice::DestroyGpuProgram(program);
}
