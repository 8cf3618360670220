/*
 * Passes graphics calls on in one of two ways: with m_Serialize set they are written through
 * m_Writer as commands for the worker, otherwise they go straight to m_RealDevice if there is one.
 * Many setters first update the client's own copy of the state, so it can be read back without
 * waiting. CreateClientGfxDevice builds the client with its streams and worker, lets the worker
 * start the back end and installs the result with SetRealDevice. What is written after a command
 * id must match its row in GFX_COMMANDS, in order and size. Calls that need the render thread to
 * finish wait on a semaphore of the worker.
 */
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/ThreadedDynamicVBO.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/SharedVertexDeclarations.h"
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"

namespace
{
// The client is built with placement new in labelled memory, so plain delete must not be used on
// it. It takes an explicit destructor call followed by FreeWithLabel with the same label, as in
// RefuseClient. A failed allocation gives null and runs no constructor.
GfxDeviceClient* NewClient(bool threaded, uint32_t flags)
{
    void* memory = MallocWithLabel(sizeof(GfxDeviceClient), 32, kMemGfxDevice, kAllocateOptionNone, __FILE__, __LINE__);
    return memory != nullptr ? new (memory) GfxDeviceClient(kMemGfxDevice, threaded, flags, kGfxLiveQueueSize) : nullptr;
}

// The map owns its records, which are released as raw memory without a destructor call. Clearing
// the map afterwards leaves no pointers to freed records behind.
template<class Map>
void FreeStateRecords(Map& map)
{
    for (auto& entry : map)
        FreeWithLabel(entry.second, kMemGfxThread);
    map.clear();
}

// The common way out when creation fails. It puts back the threading state that
// CreateClientGfxDevice has already set, and destroys the client if one was built. It always
// returns null, so callers can return its result directly.
GfxDevice* RefuseClient(GfxDeviceClient* client)
{
    SetGfxThreadingState(0);
    if (client != nullptr)
    {
        client->~GfxDeviceClient();
        FreeWithLabel(client, kMemGfxDevice);
    }
    return nullptr;
}
}

GfxDevice* CreateClientGfxDevice(int32_t renderer, uint32_t flags)
{
    // A direct device is the back end itself: no client, stream or worker is made, and the
    // threading state is left as it was.
    if (flags & kGfxClientDirect)
        return CreateBackendGfxDevice(renderer, (flags & kGfxClientBackendFlag) != 0);
    PrintToConsole("GfxDevice: creating device client; threaded=%i\n", (int)(flags & kGfxClientThreaded));
    SetGfxThreadingState(2 - (int32_t)(flags & kGfxClientThreaded));
    // The comparison is against kGfxClientNoWorker alone, so that flag together with
    // kGfxClientHeadless passes. A headless client needs no back end and returns before the worker
    // is used.
    if ((flags & (kGfxClientNoWorker | kGfxClientHeadless)) == kGfxClientNoWorker)
    {
        // Without a worker nothing could make the back end.
        ErrorString(FormatStringTemp("GfxDevice: flags 0x%x ask for a back end without the worker that makes it", flags).c_str());
        return RefuseClient(nullptr);
    }
    GfxDeviceClient* client = NewClient((flags & kGfxClientThreaded) != 0, flags);
    if (client == nullptr)
        return RefuseClient(nullptr);
    // The qualified call runs the base class version, which only sets the client's own count; the
    // override would also write a command or call a back end.
    if (flags & kGfxClientHeadless)
    {
        client->SetRenderer(kGfxRendererNull);
        client->GfxDevice::SetFramesInFlight(1);
        return client;
    }
    // True only if kGfxClientThreaded is set and kGfxClientWorkerWithoutThread is not. With both
    // set, calls are still serialized, but Startup is told not to start a thread.
    const bool startThread = (flags & (kGfxClientThreaded | kGfxClientWorkerWithoutThread)) == kGfxClientThreaded;
    // The two flags that make the constructor skip the worker have been dealt with above, so
    // GetWorker() is used without a check here.
    GfxDevice* backend = client->GetWorker()->Startup(renderer, startThread, (flags & kGfxClientBackendFlag) != 0);
    if (backend == nullptr)
        return RefuseClient(client);
    client->SetRealDevice(backend);
    // OnDeviceCreated runs between acquiring and releasing the API context, on the creating
    // thread. Back ends that are not a GfxThreadableDevice skip the call, but the context is
    // released either way.
    client->AcquireApiContext();
    if (GfxThreadableDevice* threadable = dynamic_cast<GfxThreadableDevice*>(backend))
        threadable->OnDeviceCreated(false);
    client->ReleaseApiContext();
    return client;
}

// Level 0's stream is allocated inside the initializer of m_Writer, which needs it at once.
// Members are initialized in the order the class declares them, not in the order written here, so
// m_Levels has to be declared before m_Writer. Serializing starts out equal to threaded.
GfxDeviceClient::GfxDeviceClient(MemoryLabel label, bool threaded, uint32_t flags, uint32_t liveQueueSize)
    : GfxDevice(label), m_Flags(flags), m_Worker(nullptr), m_RealDevice(nullptr), m_Threaded(threaded), m_Serialize(threaded),
      m_RecordingDepth(0), m_CurrentLevel(&m_Levels[0]), m_Writer(*(m_Levels[0].stream = NewWithLabel<ThreadedStreamBuffer>(kMemGfxThread)), false),
      m_Viewport(), m_ScissorRect(), m_ScissorEnabled(-1), m_ActiveColors(), m_ActiveDepth(nullptr), m_ActiveColorCount(1),
      m_RandomWriteTargetBound(false), m_ApiContextNesting(0), m_LastCPUFence(0), m_DeviceCacheKey(0), m_PresentCount(0),
      m_PresentPending(false), m_Wireframe(false), m_SRGBWrite(false), m_VertexDeclarations(nullptr)
{
    // Only a threaded client sets up the ring, with the size passed in. The stream object of level
    // 0 exists in both cases, because m_Writer and the worker are given it.
    if (threaded)
        m_Levels[0].stream->Create(ThreadedStreamBuffer::kModeRing, liveQueueSize, label);
    m_Levels[1].stream = NewWithLabel<ThreadedStreamBuffer>(kMemGfxThread);
    m_Levels[1].stream->Create(ThreadedStreamBuffer::kModeGrowable, 0, kMemUtility);
    m_BuiltinParamValues.GetWritableMatrix(kBuiltinMatrixView).SetIdentity();
    m_BuiltinParamValues.GetWritableMatrix(kBuiltinMatrixApiProjection).SetIdentity();
    m_BuiltinParamValues.GetWritableMatrix(kBuiltinMatrixViewProjection).SetIdentity();
    // Has to follow the creation of level 0's stream, which is handed to the worker. Either flag
    // leaves m_Worker null, which is why HasRenderThread tests for it.
    if ((flags & (kGfxClientNoWorker | kGfxClientHeadless)) == 0)
        m_Worker = CreateGfxDeviceWorker(4, m_Levels[0].stream);
    // These records stand for the back buffer from the start, but they get their back end surfaces
    // only in SetRealDevice.
    m_BackBufferColorSurface = NewSurfaceRecord(true, kMemNewDelete);
    m_BackBufferDepthSurface = NewSurfaceRecord(false, kMemNewDelete);
    m_BackBufferColorSurface->backBuffer = true;
    m_BackBufferDepthSurface->backBuffer = true;
    m_VertexDeclarations = AcquireSharedVertexDeclarations();
}

// The order matters: helpers are released while commands can still be written, Quit is the last
// command, and the streams are deleted only after the wait for it.
GfxDeviceClient::~GfxDeviceClient()
{
    ReleaseSharedVertexDeclarations(m_VertexDeclarations);
    m_VertexDeclarations = nullptr;
    ReleaseDeviceHelpers(*this);
    // Without a back end there is nothing to shut down, as after a failed Startup. Quit must be
    // published before the wait, or the client would wait for a command it has not handed over. If
    // the worker has no thread, WaitForCompletion returns at once.
    if (m_Threaded && m_RealDevice != nullptr)
    {
        WriteCommand(kGfxCommandQuit);
        m_Writer.Publish();
        WaitForCompletion();
    }
    // A recording still open lets go of the lists it called.
    ResetRecordingLevel();
    for (GfxRecordingLevel& level : m_Levels)
    {
        DeleteWithLabel(level.stream, kMemGfxThread);
        level.stream = nullptr;
    }
    m_CurrentLevel = nullptr;
    DestroyGfxDeviceWorker(m_Worker);
    m_Worker = nullptr;
    // Constant buffers still alive go with the back end; their handles here.
    for (const auto& entry : m_ConstantBuffers)
        DeleteWithLabel(entry.second, kMemGfxThread);
    m_ConstantBuffers.clear();
    // Freed with kMemNewDelete, the label both records were created with in the constructor.
    FreeWithLabel(m_BackBufferColorSurface, kMemNewDelete);
    FreeWithLabel(m_BackBufferDepthSurface, kMemNewDelete);
    FreeStateRecords(m_BlendStates);
    FreeStateRecords(m_DepthStates);
    FreeStateRecords(m_StencilStates);
    FreeStateRecords(m_RasterStates);
}

// Takes over the values the client answers for itself, so device must not be null. The casts rely
// on NewSurfaceRecord having made ClientSurfaceRecord objects for the back buffer.
void GfxDeviceClient::SetRealDevice(GfxDevice* device)
{
    m_RealDevice = device;
    m_Renderer = device->GetRenderer();
    m_FramesInFlight = device->GetFramesInFlight();
    m_BackendModeWord = device->GetBackendModeWord();
    m_DeviceCacheKey = (uint32_t)device->GetDeviceCacheKey();
    static_cast<ClientSurfaceRecord*>(m_BackBufferColorSurface)->backendSurface = device->GetBackBufferColorSurface();
    static_cast<ClientSurfaceRecord*>(m_BackBufferDepthSurface)->backendSurface = device->GetBackBufferDepthSurface();
}

// 1. Lifetime, state and jobs

void GfxDeviceClient::InvalidateState()
{
    GfxDevice::InvalidateState();
    m_WorldMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldViewMatrix.SetIdentity();
    m_BuiltinParamValues.GetWritableMatrix(kBuiltinMatrixView).SetIdentity();
    m_BuiltinParamValues.GetWritableMatrix(kBuiltinMatrixApiProjection).SetIdentity();
    m_BuiltinParamValues.GetWritableMatrix(kBuiltinMatrixViewProjection).SetIdentity();
    // World and view are both identity now, so the identity world-view matrix set above is already
    // their product and needs no recomputing.
    m_WorldViewDirty = false;
    if (m_Serialize)
        WriteCommand(kGfxCommandInvalidateState);
    else if (m_RealDevice != nullptr)
        m_RealDevice->InvalidateState();
}

// These queries call the back end directly on the calling thread and do not go through the stream,
// so they are not ordered against commands already written. Without a back end, as in a headless
// client, most fall back to the base class; this one gives 0.
int32_t GfxDeviceClient::GetBackendFeatureLevel() { return m_RealDevice != nullptr ? m_RealDevice->GetBackendFeatureLevel() : 0; }
int32_t GfxDeviceClient::GetRenderJobCount() { return m_RealDevice != nullptr ? m_RealDevice->GetRenderJobCount() : GfxDevice::GetRenderJobCount(); }
int32_t GfxDeviceClient::GetMinRenderJobItems() { return m_RealDevice != nullptr ? m_RealDevice->GetMinRenderJobItems() : GfxDevice::GetMinRenderJobItems(); }
bool GfxDeviceClient::IsRenderTargetSizeValid(int32_t width, int32_t height) { return m_RealDevice != nullptr ? m_RealDevice->IsRenderTargetSizeValid(width, height) : GfxDevice::IsRenderTargetSizeValid(width, height); }
bool GfxDeviceClient::ReservedFlagQuery() { return m_RealDevice != nullptr ? m_RealDevice->ReservedFlagQuery() : GfxDevice::ReservedFlagQuery(); }
int32_t GfxDeviceClient::GetDefaultRenderTextureFormat() { return m_RealDevice != nullptr ? m_RealDevice->GetDefaultRenderTextureFormat() : GfxDevice::GetDefaultRenderTextureFormat(); }
int32_t GfxDeviceClient::GetDefaultHDRRenderTextureFormat() { return m_RealDevice != nullptr ? m_RealDevice->GetDefaultHDRRenderTextureFormat() : GfxDevice::GetDefaultHDRRenderTextureFormat(); }
// A client without a back end counts as usable.
bool GfxDeviceClient::IsDeviceUsable() { return m_RealDevice == nullptr || m_RealDevice->IsDeviceUsable(); }
// A threaded client answers true without asking the back end.
bool GfxDeviceClient::PresentsAtLoopEnd() { return m_Threaded || (m_RealDevice != nullptr && m_RealDevice->PresentsAtLoopEnd()); }

bool GfxDeviceClient::AreGraphicsJobsDisabled()
{
    // A hook that is not installed counts as jobs being disabled.
    const GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    return hooks.graphicsJobsEnabled == nullptr || !hooks.graphicsJobsEnabled();
}

void GfxDeviceClient::SetFramesInFlight(int32_t count)
{
    GfxDevice::SetFramesInFlight(count);
    if (m_Serialize)
    {
        // The count follows as a loose int, although the table lists a record size of 0.
        WriteCommand(kGfxCommandSetFramesInFlight);
        m_Writer.WriteInt(count);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetFramesInFlight(count);
}

void GfxDeviceClient::Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil)
{
    // The pending resolve marks are kept only while stats are collected. The loop is bounded both
    // by the active count and by the array: with two active colors, slots 0 and 1 are marked.
    // Depth is marked once, even if depth and stencil are both cleared.
    if (IsCollectingStats())
    {
        if (clearFlags & kGfxClearColor)
            for (int32_t i = 0; i < m_ActiveColorCount && i < kMaxColorRenderTargets; ++i)
                SetPendingResolve(m_ActiveColors[i], kPendingResolveCleared);
        if (clearFlags & (kGfxClearDepth | kGfxClearStencil))
            SetPendingResolve(m_ActiveDepth, kPendingResolveCleared);
    }
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandClear);
        m_Writer.WriteRecord(GfxClearRecord{ clearFlags, { color.r, color.g, color.b, color.a }, depth, stencil });
        m_Writer.Publish();
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->Clear(clearFlags, color, depth, stencil);
}

void GfxDeviceClient::SetProjectionFlipY(bool flip)
{
    // Compared with the client's own flag, so a repeated value costs no command. This works only
    // because the own copy is updated on every change that gets past this line.
    if (flip == m_ProjectionFlip)
        return;
    UpdateOwnCopy([&] { GfxDevice::SetProjectionFlipY(flip); });
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandSetProjectionFlipY);
        m_Writer.WriteBool(flip);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetProjectionFlipY(flip);
}

void GfxDeviceClient::BlendBarrier()
{
    if (m_Serialize)
        WriteCommand(kGfxCommandBlendBarrier);
    else if (m_RealDevice != nullptr)
        m_RealDevice->BlendBarrier();
}

// 2. Switches

void GfxDeviceClient::SetUserStateValue(int32_t value)
{
    // Nothing is sent for this value: it is kept on the device and on the current recording level.
    m_UserStateValue = value;
    m_CurrentLevel->userStateValue = value;
}

void GfxDeviceClient::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandSetSRGBWrite);
        m_Writer.WriteBool(enable);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetSRGBWrite(enable);
}

void GfxDeviceClient::SetUserWindingFlip(bool flip)
{
    m_UserWindingFlip = flip;
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandSetUserWindingFlip);
        m_Writer.WriteBool(flip);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetUserWindingFlip(flip);
}

void GfxDeviceClient::SetCullOverride(int32_t cullMode)
{
    m_ForcedCullMode = cullMode;
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandSetCullOverride);
        m_Writer.WriteInt(cullMode);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetCullOverride(cullMode);
}

void GfxDeviceClient::SetWireframe(bool wireframe)
{
    m_Wireframe = wireframe;
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandSetWireframe);
        m_Writer.WriteBool(wireframe);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetWireframe(wireframe);
}

// 3. Matrices: the client keeps its own copy so that getters never ask the
// render thread.

namespace
{
// Copies the matrix bytes unchanged into a record that can be written whole. The assertion keeps
// memcpy from reading past the matrix if either type changes size.
GfxMatrixRecord MatrixRecord(const Matrix4x4f& matrix)
{
    GfxMatrixRecord record;
    static_assert(sizeof(record) == sizeof(Matrix4x4f), "a matrix record is the matrix");
    memcpy(&record, &matrix, sizeof(record));
    return record;
}
}

void GfxDeviceClient::SetWorldMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetWorldMatrix(matrix);
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandSetWorldMatrix);
        m_Writer.WriteRecord(MatrixRecord(matrix));
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetWorldMatrix(matrix);
}

void GfxDeviceClient::SetViewMatrix(const Matrix4x4f& matrix)
{
    // The base class call only refreshes the client's matrices. Running it through UpdateOwnCopy
    // keeps it apart from the command below, which carries the view matrix to the back end.
    UpdateOwnCopy([&] { GfxDevice::SetViewMatrix(matrix); });
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandSetViewMatrix);
        m_Writer.WriteRecord(MatrixRecord(matrix));
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetViewMatrix(matrix);
}

void GfxDeviceClient::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetProjectionMatrix(matrix);
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandSetProjectionMatrix);
        m_Writer.WriteRecord(MatrixRecord(matrix));
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetProjectionMatrix(matrix);
}

void GfxDeviceClient::UpdateViewProjectionMatrix()
{
    // API projection times view, as the back end computes it on replay, so
    // the main thread's copy is what gets drawn.
    GfxDevice::UpdateViewProjectionMatrix();
    // Set while a base class setter runs just to refresh the client's copy, as in SetViewMatrix
    // and SetProjectionFlipY. An update reached from there must stop here, since the setter sends
    // its own command and a second one would be added to the stream.
    if (m_UpdatingOwnCopy)
        return;
    if (m_Serialize)
        WriteCommand(kGfxCommandUpdateViewProjectionMatrix);
    else if (m_RealDevice != nullptr)
        m_RealDevice->UpdateViewProjectionMatrix();
}

void GfxDeviceClient::SetMirroredWinding(bool mirrored)
{
    // The client keeps no copy of this flag here; it is only passed on.
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandSetMirroredWinding);
        m_Writer.WriteBool(mirrored);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetMirroredWinding(mirrored);
}

// 4. Viewport and scissor

void GfxDeviceClient::SetViewport(const RectInt& rect)
{
    m_Viewport = rect;
    // A viewport may be played again, so its id goes straight to the
    // writer, together with the rectangle.
    if (m_Serialize)
        m_Writer.WriteCommandAndRecord(kGfxCommandSetViewport, rect);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetViewport(rect);
}

void GfxDeviceClient::SetScissorRect(const RectInt& rect)
{
    m_ScissorRect = rect;
    // Three states: -1 from the constructor until the first scissor call, then 1 for a set
    // rectangle and 0 after DisableScissor.
    m_ScissorEnabled = 1;
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandSetScissorRect);
        m_Writer.WriteRecord(rect);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetScissorRect(rect);
}

void GfxDeviceClient::DisableScissor()
{
    m_ScissorEnabled = 0;
    if (m_Serialize)
        WriteCommand(kGfxCommandDisableScissor);
    else if (m_RealDevice != nullptr)
        m_RealDevice->DisableScissor();
}

// 15, 18. Depth bias, names, stereo

void GfxDeviceClient::SetGlobalDepthBias(float bias, float slopeBias)
{
    m_GlobalDepthBias = bias;
    m_GlobalSlopeDepthBias = slopeBias;
    if (m_Serialize)
    {
        // Two loose floats follow, bias first and slope bias second, and they must be read back in
        // that order.
        WriteCommand(kGfxCommandSetGlobalDepthBias);
        m_Writer.WriteFloat(bias);
        m_Writer.WriteFloat(slopeBias);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetGlobalDepthBias(bias, slopeBias);
}

void GfxDeviceClient::SetTextureName(TextureID texture, const char* name)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetTextureName(texture, name);
        return;
    }
    // The record counts one byte more than strlen: for "Sky" it holds 4, while WriteStringBytes is
    // given 3. A null name is sent as an empty one, with 1 in the record and a length of 0.
    const size_t length = name != nullptr ? strlen(name) : 0;
    WriteCommand(kGfxCommandSetTextureName);
    m_Writer.WriteRecord(GfxTwoIntRecord{ (int32_t)texture, (int32_t)length + 1 });
    m_Writer.WriteStringBytes(name != nullptr ? name : "", length);
}

// Shared by the commands that name an object by pointer. The length is counted as in
// SetTextureName, but the record leads with the pointer instead of a texture id.
void GfxDeviceClient::WriteName(GfxCommand id, const void* object, const char* name)
{
    const size_t length = name != nullptr ? strlen(name) : 0;
    WriteCommand(id);
    m_Writer.WriteRecord(GfxObjectNameRecord{ object, (int32_t)length + 1, 0 });
    m_Writer.WriteStringBytes(name != nullptr ? name : "", length);
}

void GfxDeviceClient::SetBufferName(GfxBuffer* buffer, const char* name)
{
    // The stream carries the client's buffer pointer as it is, while the direct call has to
    // translate it with BackendBufferOf first.
    if (m_Serialize)
        WriteName(kGfxCommandSetBufferName, buffer, name);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetBufferName(BackendBufferOf(buffer), name);
}

void GfxDeviceClient::SetGpuProgramName(GpuProgram* program, const char* name)
{
    if (m_Serialize)
        WriteName(kGfxCommandSetGpuProgramName, program, name);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetGpuProgramName(program, name);
}

void GfxDeviceClient::SetStereoRenderMode(int32_t mode)
{
    // A repeated mode is dropped before anything is written.
    if (mode == m_StereoRenderMode)
        return;
    m_StereoRenderMode = mode;
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandSetStereoRenderMode);
        m_Writer.WriteInt(mode);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetStereoRenderMode(mode);
}

void GfxDeviceClient::WakeRenderWorker() { m_CurrentLevel->stream->WakeReader(); }

VertexDeclaration* GfxDeviceClient::GetVertexDeclaration(const VertexChannelLayout& layout)
{
    // The shared declarations are held from the end of the constructor to the start of the
    // destructor; outside that span the answer is null.
    return m_VertexDeclarations != nullptr ? m_VertexDeclarations->GetVertexDeclaration(layout) : nullptr;
}

// 11. Frames. The main thread records at most one present ahead of the
// render thread: a frame begun after a present waits until it has run.

void GfxDeviceClient::BeginFrame()
{
    m_InsideFrame = true;
    if (m_RealDevice != nullptr)
        m_DeviceCacheKey = (uint32_t)m_RealDevice->GetDeviceCacheKey();
    // Waits for the signal of the last present. The flag is cleared afterwards so that one present
    // is waited for once; a second BeginFrame without a new present would otherwise wait for a
    // signal that is not coming.
    if (m_Serialize && m_PresentPending && HasRenderThread())
    {
        m_Worker->GetPresentSemaphore().WaitForSignal();
        m_PresentPending = false;
    }
    if (m_Serialize)
        WriteCommand(kGfxCommandBeginFrame);
    else if (m_RealDevice != nullptr)
        m_RealDevice->BeginFrame();
}

void GfxDeviceClient::EndFrame()
{
    // An EndFrame without a matching BeginFrame does nothing, so a repeated call writes no second
    // command.
    if (!m_InsideFrame)
        return;
    m_InsideFrame = false;
    if (m_Serialize)
        WriteCommand(kGfxCommandEndFrame);
    else if (m_RealDevice != nullptr)
        m_RealDevice->EndFrame();
    // The cache is cleared at the end of a frame only if graphics jobs are disabled.
    if (AreGraphicsJobsDisabled())
        ClearVertexDeclarationCache();
}

void GfxDeviceClient::FinishRendering()
{
    // The empty lambda adds no payload after the id; the other one is the same operation as a
    // direct call on the back end.
    RoundTrip(kGfxCommandFinishRendering, [](GfxCommandWriter&) {}, [](GfxDevice& backend) { backend.FinishRendering(); });
}

bool GfxDeviceClient::HasRenderThread() const
{
    return m_Worker != nullptr && m_Worker->HasThread();
}

// The caller must have published a command that leads to the signal, as the destructor does with
// Quit. Without a render thread nobody would signal, so this returns at once instead of blocking.
void GfxDeviceClient::WaitForCompletion()
{
    if (HasRenderThread())
        m_Worker->GetCompletionSemaphore().WaitForSignal();
}

// True means the round trip is refused and the caller must give it up. At depth 0 nothing is being
// recorded and the wait may go ahead.
bool GfxDeviceClient::RefuseRoundTripWhileRecording(GfxCommand id)
{
    if (m_RecordingDepth == 0)
        return false;
    // Looked up only for the message; an id without a table row is reported as "A command".
    const GfxCommandInfo* info = FindGfxCommand(id);
    ErrorString(FormatStringTemp("%s cannot wait for the render thread while a display list is recorded", info != nullptr ? info->name : "A command").c_str());
    return true;
}

DynamicVBO* GfxDeviceClient::CreateDynamicVBO()
{
    // Makes a new object on each call and keeps no pointer to it here. It is allocated under the
    // device's own memory label and works through this client.
    return NewWithLabel<ThreadedDynamicVBO>(GetMemoryLabel(), *this);
}
