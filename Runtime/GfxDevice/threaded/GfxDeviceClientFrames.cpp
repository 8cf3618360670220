// The client's frames, fences, statistics, immediate mode, contexts,
// plug-in events, stereo and display values, asynchronous uploads and the
// back-end queries asked while holding the API context.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/AtomicOperations.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"

namespace
{
// Pauses before a fence wait sleeps: a few microseconds.
const int32_t kFenceSpinCount = 256;
}

// Cached answers and things the client does alone.

bool GfxDeviceClient::GetSRGBWrite() { return m_SRGBWrite; }
bool GfxDeviceClient::GetWireframe() { return m_Wireframe; }
RectInt GfxDeviceClient::GetViewport() { return m_Viewport; }
RectInt GfxDeviceClient::GetScissorRect() { return m_ScissorRect; }
bool GfxDeviceClient::IsScissorEnabled() { return m_ScissorEnabled == 1; }
uint64_t GfxDeviceClient::GetDeviceCacheKey() { return m_DeviceCacheKey; }
void GfxDeviceClient::BeginNativePluginCall() {}
void GfxDeviceClient::EndNativePluginCall() {}
void GfxDeviceClient::RecreateLostResources() {}

void GfxDeviceClient::ClearVertexDeclarationCache()
{
    if (m_VertexDeclarations != nullptr)
        m_VertexDeclarations->MergePending();
}

void GfxDeviceClient::CopyDeviceStateFrom(GfxDevice& other)
{
    if (&other == this)
        return;
    GfxDevice::CopyDeviceStateFrom(other);
    for (RenderSurfaceBase*& color : m_ActiveColors)
        color = nullptr;
    m_ActiveDepth = nullptr;
    m_ActiveColorCount = 0;
    m_SRGBWrite = other.GetSRGBWrite();
}

void GfxDeviceClient::ReservedHook()
{
    if (GfxDevice* backend = GetBackendGfxDeviceUnchecked())
        backend->ReservedHook();
}

// Frames

void GfxDeviceClient::RecordPresent(int32_t vsyncInterval)
{
    // Only the first present since the last BeginFrame asks to be told when
    // it is on screen: the next BeginFrame waits once.
    const bool signal = !m_PresentPending;
    m_PresentPending = true;
    WriteCommand(kGfxCommandPresentFrameWithVSync);
    m_Writer.WriteRecord(GfxPresentRecord{ signal, {}, vsyncInterval, ++m_PresentCount });
    m_Writer.Publish();
}

void GfxDeviceClient::PresentFrame()
{
    SetPendingResolve(m_BackBufferColorSurface, kPendingResolveNone);
    SetPendingResolve(m_BackBufferDepthSurface, kPendingResolveNone);
    if (m_Serialize)
        RecordPresent(-1);
    else if (m_RealDevice != nullptr)
        m_RealDevice->PresentFrame();
}

void GfxDeviceClient::PresentFrameWithVSync(int32_t vsyncInterval)
{
    SetPendingResolve(m_BackBufferColorSurface, kPendingResolveNone);
    SetPendingResolve(m_BackBufferDepthSurface, kPendingResolveNone);
    if (m_Serialize)
        RecordPresent(vsyncInterval);
    else if (m_RealDevice != nullptr)
        m_RealDevice->PresentFrameWithVSync(vsyncInterval);
}

void GfxDeviceClient::FlushCommands()
{
    Handle(m_Serialize, kGfxCommandFlushCommands, [](GfxCommandWriter&) {}, [](GfxDevice& backend) { backend.FlushCommands(); });
}

// Fences are numbered by counting the fence commands on both sides; 0 is
// never a fence. Without a render thread there is nothing to wait for.

uint32_t GfxDeviceClient::InsertCPUFence()
{
    if (!m_Threaded)
        return 0;
    WriteCommand(kGfxCommandInsertCPUFence);
    m_Writer.Publish();
    m_LastFenceWritePosition = m_Writer.GetStream().GetWritePosition();
    m_LastCPUFence = GfxNextCPUFence(m_LastCPUFence);
    return m_LastCPUFence;
}

uint32_t GfxDeviceClient::GetNextCPUFence() { return m_Threaded ? GfxNextCPUFence(m_LastCPUFence) : 0; }

void GfxDeviceClient::WaitOnCPUFence(uint32_t fence)
{
    if (!m_Threaded)
        return;
    if ((int32_t)(fence - m_LastCPUFence) > 0)
    {
        ErrorString("CPU fence is invalid or very old!");
        return;
    }
    if (!HasRenderThread())
        return;
    // A fence the worker is about to reach is caught by a short spin: going
    // to sleep and being woken costs more than the whole round trip. Only the
    // newest fence with nothing written after it is that close; before any
    // other the worker has commands to run, and spinning would only burn the
    // main thread's time.
    const bool aboutToBeReached = fence == m_LastCPUFence && m_Writer.GetStream().GetWritePosition() == m_LastFenceWritePosition;
    for (int32_t spin = 0; aboutToBeReached && spin < kFenceSpinCount && (int32_t)(fence - m_Worker->GetExecutedFences()) > 0; ++spin)
        CpuYield();
    while ((int32_t)(fence - m_Worker->GetExecutedFences()) > 0)
        m_Worker->GetFenceSemaphore().WaitForSignal();
}

// Statistics: the client keeps its own, the back end or the worker theirs.

void GfxDeviceClient::ResetFrameStats()
{
    GfxDevice::ResetFrameStats();
    Handle(m_Serialize, kGfxCommandResetFrameStats, [](GfxCommandWriter&) {}, [](GfxDevice& backend) { backend.ResetFrameStats(); });
}

void GfxDeviceClient::BeginFrameStats()
{
    SetPendingResolve(m_BackBufferColorSurface, kPendingResolveNone);
    SetPendingResolve(m_BackBufferDepthSurface, kPendingResolveNone);
    GfxDevice::BeginFrameStats();
    // Time spent waiting for ring space is not the main thread's own.
    Handle(m_Serialize, kGfxCommandBeginFrameStats, [](GfxCommandWriter& writer) { writer.GetStream().ResetWaitSeconds(); },
        [](GfxDevice& backend) { backend.BeginFrameStats(); });
}

void GfxDeviceClient::EndFrameStats()
{
    GfxDevice::EndFrameStats();
    Handle(m_Serialize, kGfxCommandEndFrameStats, [&](GfxCommandWriter& writer) { m_Stats.accumulatedTime -= (float)writer.GetStream().GetWriterWaitSeconds(); },
        [](GfxDevice& backend) { backend.EndFrameStats(); });
}

void GfxDeviceClient::SaveStats()
{
    GfxDevice::SaveStats();
    Handle(m_Serialize, kGfxCommandSaveStats, [](GfxCommandWriter&) {}, [](GfxDevice& backend) { backend.SaveStats(); });
}

void GfxDeviceClient::RestoreStats()
{
    GfxDevice::RestoreStats();
    Handle(m_Serialize, kGfxCommandRestoreStats, [](GfxCommandWriter&) {}, [](GfxDevice& backend) { backend.RestoreStats(); });
}

// The worker's copy is as of the previous pull: the command asks for the
// next one.
void GfxDeviceClient::PullWorkerStats()
{
    if (m_Threaded && m_Worker != nullptr)
        m_Worker->CopyStatsTo(m_Stats);
    Handle(m_Threaded, kGfxCommandPullWorkerStats, [](GfxCommandWriter&) {}, [&](GfxDevice& backend) { m_Stats.CopyAllFrom(backend.GetFrameStats()); });
}

// Immediate mode

void GfxDeviceClient::ImmediateVertex(float x, float y, float z)
{
    Handle(m_Serialize, kGfxCommandImmediateVertex, [&](GfxCommandWriter& writer) { writer.WriteRecord(GfxVector3Record{ x, y, z }); },
        [&](GfxDevice& backend) { backend.ImmediateVertex(x, y, z); });
}

void GfxDeviceClient::ImmediateNormal(float x, float y, float z)
{
    Handle(m_Serialize, kGfxCommandImmediateNormal, [&](GfxCommandWriter& writer) { writer.WriteRecord(GfxVector3Record{ x, y, z }); },
        [&](GfxDevice& backend) { backend.ImmediateNormal(x, y, z); });
}

void GfxDeviceClient::ImmediateColor(float r, float g, float b, float a)
{
    Handle(m_Serialize, kGfxCommandImmediateColor, [&](GfxCommandWriter& writer) { writer.WriteRecord(GfxVector4Record{ r, g, b, a }); },
        [&](GfxDevice& backend) { backend.ImmediateColor(r, g, b, a); });
}

void GfxDeviceClient::ImmediateTexCoordAll(float x, float y, float z)
{
    Handle(m_Serialize, kGfxCommandImmediateTexCoordAll, [&](GfxCommandWriter& writer) { writer.WriteRecord(GfxVector3Record{ x, y, z }); },
        [&](GfxDevice& backend) { backend.ImmediateTexCoordAll(x, y, z); });
}

void GfxDeviceClient::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    Handle(m_Serialize, kGfxCommandImmediateTexCoord, [&](GfxCommandWriter& writer) {
        writer.WriteInt(unit);
        writer.WriteFloat(x);
        writer.WriteFloat(y);
        writer.WriteFloat(z);
    }, [&](GfxDevice& backend) { backend.ImmediateTexCoord(unit, x, y, z); });
}

void GfxDeviceClient::ImmediateBegin(GfxPrimitiveType type, uint32_t channelMask)
{
    Handle(m_Serialize, kGfxCommandImmediateBegin, [&](GfxCommandWriter& writer) { writer.WriteRecord(GfxTwoIntRecord{ type, (int32_t)channelMask }); },
        [&](GfxDevice& backend) { backend.ImmediateBegin(type, channelMask); });
}

void GfxDeviceClient::ImmediateEnd()
{
    PrepareDrawState();
    Handle(m_Serialize, kGfxCommandImmediateEnd, [](GfxCommandWriter&) {}, [](GfxDevice& backend) { backend.ImmediateEnd(); });
}

// Contexts and plug-in events

void GfxDeviceClient::SetActiveContext(void* context)
{
    RoundTrip(kGfxCommandSetActiveContext, [&](GfxCommandWriter& writer) {
        writer.WritePointer(context);
        writer.WritePointer(m_BackBufferColorSurface);
        writer.WritePointer(m_BackBufferDepthSurface);
    }, [&](GfxDevice& backend) {
        backend.SetActiveContext(context);
        static_cast<ClientSurfaceRecord*>(m_BackBufferColorSurface)->backendSurface = backend.GetBackBufferColorSurface();
        static_cast<ClientSurfaceRecord*>(m_BackBufferDepthSurface)->backendSurface = backend.GetBackBufferDepthSurface();
    });
}

void GfxDeviceClient::BroadcastPluginDeviceEvent(int32_t event)
{
    Handle(m_Serialize, kGfxCommandBroadcastPluginDeviceEvent, [&](GfxCommandWriter& writer) { writer.WriteInt(event); },
        [&](GfxDevice& backend) { backend.BroadcastPluginDeviceEvent(event); });
}

void GfxDeviceClient::RunPluginCallback(PluginRenderEventFunction callback, int32_t eventID)
{
    Handle(m_Serialize, kGfxCommandRunPluginCallback, [&](GfxCommandWriter& writer) {
        writer.WritePointer((const void*)callback);
        writer.WriteInt(eventID);
    }, [&](GfxDevice& backend) { backend.RunPluginCallback(callback, eventID); });
}

// Stereo, VR and displays

void GfxDeviceClient::SetStereoEye(int32_t eye)
{
    Handle(m_Serialize, kGfxCommandSetStereoEye, [&](GfxCommandWriter& writer) { writer.WriteInt(eye); }, [&](GfxDevice& backend) { backend.SetStereoEye(eye); });
}

void GfxDeviceClient::DiscardDepthStencil(int32_t mode)
{
    Handle(m_Serialize, kGfxCommandDiscardDepthStencil, [&](GfxCommandWriter& writer) { writer.WriteInt(mode); },
        [&](GfxDevice& backend) { backend.DiscardDepthStencil(mode); });
}

void GfxDeviceClient::ForwardToVRDevice(int32_t a, int32_t b)
{
    Handle(m_Serialize, kGfxCommandForwardToVRDevice, [&](GfxCommandWriter& writer) { writer.WriteRecord(GfxTwoIntRecord{ a, b }); },
        [&](GfxDevice& backend) { backend.ForwardToVRDevice(a, b); });
}

void GfxDeviceClient::SetActiveDisplay(int32_t displayIndex)
{
    Handle(m_Serialize, kGfxCommandSetActiveDisplay, [&](GfxCommandWriter& writer) { writer.WriteInt(displayIndex); },
        [&](GfxDevice& backend) { backend.SetActiveDisplay(displayIndex); });
}

// Asynchronous uploads: recorded; the waiting loop runs on the render thread.

void GfxDeviceClient::ProcessAsyncResourceUploads(int32_t timeSliceMs, int32_t bufferSizeMB, uint32_t flags)
{
    Handle(m_Serialize, kGfxCommandProcessAsyncResourceUploads, [&](GfxCommandWriter& writer) {
        writer.WriteInt(timeSliceMs);
        writer.WriteInt(bufferSizeMB);
        writer.WriteInt((int32_t)flags);
    }, [&](GfxDevice& backend) { backend.ProcessAsyncResourceUploads(timeSliceMs, bufferSizeMB, flags); });
}

void GfxDeviceClient::WaitForAsyncResourceUpload(uint32_t uploadFence, int32_t timeSliceMs, int32_t bufferSizeMB)
{
    Handle(m_Serialize, kGfxCommandWaitForAsyncResourceUpload, [&](GfxCommandWriter& writer) {
        writer.WriteInt((int32_t)uploadFence);
        writer.WriteRecord(GfxTwoValueRecord{ (uint64_t)(int64_t)timeSliceMs, (uint64_t)(int64_t)bufferSizeMB });
        writer.WriteInt(0);
    }, [&](GfxDevice& backend) { backend.WaitForAsyncResourceUpload(uploadFence, timeSliceMs, bufferSizeMB); });
}

// Native handles and recovery: asked of the back end while the client holds
// its API context.

void* GfxDeviceClient::GetNativeDevice()
{
    return HandOver([](GfxDevice& backend) { return backend.GetNativeDevice(); });
}

void* GfxDeviceClient::GetNativeTexturePointer(TextureID texture)
{
    return HandOver([&](GfxDevice& backend) { return backend.GetNativeTexturePointer(texture); });
}

void* GfxDeviceClient::GetNativeVertexBufferPointer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return nullptr;
    return HandOver([&](GfxDevice& backend) { return backend.GetNativeVertexBufferPointer(BackendBufferOf(buffer)); });
}

void* GfxDeviceClient::GetNativeIndexBufferPointer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return nullptr;
    return HandOver([&](GfxDevice& backend) { return backend.GetNativeIndexBufferPointer(BackendBufferOf(buffer)); });
}

void* GfxDeviceClient::GetNativeComputeBufferPointer(ComputeBufferID buffer)
{
    if (buffer == 0)
        return nullptr;
    return HandOver([&](GfxDevice& backend) { return backend.GetNativeComputeBufferPointer(buffer); });
}

// A frame open when the device was lost is closed before recovering and
// opened again once recovered.
bool GfxDeviceClient::TryRecoverDevice()
{
    if (IsDeviceUsable())
        return true;
    FinishBufferFillJobs();
    const bool frameOpen = m_InsideFrame;
    if (frameOpen)
        EndFrame();
    const bool recovered = HandOver([](GfxDevice& backend) { return backend.TryRecoverDevice(); });
    if (frameOpen && recovered)
        BeginFrame();
    return recovered;
}

// The API-context hand-over: while the main thread holds the back end's
// context, serialize-kind operations go straight to the back end. Only a
// threaded client hands the context over, and only the outermost acquire
// and release wait for the render thread to give it up or take it back.

void GfxDeviceClient::AcquireApiContext()
{
    if (!m_Threaded || ++m_ApiContextNesting > 1)
        return;
    WriteCommand(kGfxCommandWorkerGivesUpApiContext);
    m_Writer.Publish();
    WaitForCompletion();
    if (m_RealDevice != nullptr)
    {
        m_RealDevice->AcquireApiContext();
        ClaimBackendGfxDeviceThread();
    }
    m_Serialize = false;
}

void GfxDeviceClient::ReleaseApiContext()
{
    if (!m_Threaded || m_ApiContextNesting == 0 || --m_ApiContextNesting > 0)
        return;
    if (m_RealDevice != nullptr)
        m_RealDevice->ReleaseApiContext();
    m_Serialize = true;
    WriteCommand(kGfxCommandWorkerTakesApiContext);
    m_Writer.Publish();
    WaitForCompletion();
}
