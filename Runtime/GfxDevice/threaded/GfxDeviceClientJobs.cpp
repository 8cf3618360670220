// The client's operations of the threaded kind beyond draws: geometry fill
// jobs, dynamic mesh batches, deferred releases, skin-pose buffers, the
// dynamic vertex buffer's frame end and GPU programs. They are recorded
// whenever a render thread exists and forwarded otherwise.
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"

// Fill jobs are the client's own, threaded or not: buffer jobs write the
// blocks its buffer writes hand out and chunk jobs its dynamic vertex buffer
// (staged, or the back end's), and ending them ends those writes and
// releases like any other caller's. So the job handles callers take from the
// client are the ones it ends. Waits and finishes still reach the back end,
// which ends whatever jobs of its own it runs. A threaded client builds a
// dynamic mesh batch itself the same way: its meshes' vertices and indices
// are read while the caller still holds them, and the chunk reaches the
// render thread as the client's dynamic buffer streams it; a recorded batch
// would leave pointers into the caller's meshes for the render thread to
// read later. The skinning records are laid out by a module that does not
// exist yet: the call carrying them is forwarded, and on a threaded client
// keeps the base behaviour.

void GfxDeviceClient::ScheduleBufferFillJobs(BufferFillFunction function, BufferFillJob* jobs, int32_t count)
{
    GfxDevice::ScheduleBufferFillJobs(function, jobs, count);
}

void GfxDeviceClient::ScheduleChunkFillJobs(ChunkFillFunction fill, ChunkCombineFunction combine, ChunkCompletionFunction completion, ChunkFillJob** jobs,
    int32_t count, GfxPrimitiveType topology, DynamicVBOChunkHandle* chunk, JobFence* fenceOut)
{
    GfxDevice::ScheduleChunkFillJobs(fill, combine, completion, jobs, count, topology, chunk, fenceOut);
}

void GfxDeviceClient::WaitBufferFillJob(uint32_t jobHandle)
{
    GfxDevice::WaitBufferFillJob(jobHandle);
    Handle(m_Threaded, kGfxCommandWaitBufferFillJob, [&](GfxCommandWriter& writer) { writer.WriteInt((int32_t)(jobHandle & 0xFFFFFFu)); },
        [&](GfxDevice& backend) { backend.WaitBufferFillJob(jobHandle); });
}

void GfxDeviceClient::FinishBufferFillJobs()
{
    GfxDevice::FinishBufferFillJobs();
    Handle(m_Threaded, kGfxCommandFinishBufferFillJobs, [](GfxCommandWriter&) {}, [](GfxDevice& backend) { backend.FinishBufferFillJobs(); });
}

bool GfxDeviceClient::BeginDynamicMeshBatch(const DynamicMeshBatchSetup& setup)
{
    if (m_Threaded)
        return GfxDevice::BeginDynamicMeshBatch(setup);
    return m_RealDevice != nullptr && m_RealDevice->BeginDynamicMeshBatch(setup);
}

void GfxDeviceClient::AppendDynamicMeshBatch(const DynamicMeshBatchItem& item)
{
    if (m_Threaded)
        GfxDevice::AppendDynamicMeshBatch(item);
    else if (m_RealDevice != nullptr)
        m_RealDevice->AppendDynamicMeshBatch(item);
}

void GfxDeviceClient::EndDynamicMeshBatch(int32_t transformType)
{
    if (m_Threaded)
        GfxDevice::EndDynamicMeshBatch(transformType);
    else if (m_RealDevice != nullptr)
        m_RealDevice->EndDynamicMeshBatch(transformType);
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
