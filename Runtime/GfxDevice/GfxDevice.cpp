// The base behaviour of the device operations, apart from the matrices
// (GfxDeviceMatrices.cpp) and GPU program creation (GpuProgram.cpp).
#include "Runtime/GfxDevice/GfxDevice.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/DynamicMeshBatch.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ImmediateModeBatcher.h"
#include "Runtime/GfxDevice/TextureIdRegistry.h"
#include "Runtime/Player/Plugins/NativePlugins.h"

namespace
{
// AllocateTextureID adds one to the value it fetched, so the first ID handed out is 11.
std::atomic<uint32_t> s_TextureIDCounter{ 10 };
// Counts the same way from 0, so the first compute buffer ID is 1.
std::atomic<uint32_t> s_ComputeBufferIDCounter{ 0 };

// Fills the fields that color and depth surfaces have in common. It leaves colorSurface and
// backBuffer as AllocateSurfaceRecord set them, but overwrites the flags, so a failure flag has to
// be added after this call.
void FillSurfaceHead(RenderSurfaceBase& surface, TextureID texture, int32_t width, int32_t height, int32_t samples, int32_t depth, int32_t dimension, uint32_t flags)
{
    surface.textureID = texture;
    surface.width = width;
    surface.height = height;
    surface.depth = depth;
    surface.samples = samples;
    surface.flags = flags;
    surface.dimension = dimension;
}
}

GfxDevice::GfxDevice(MemoryLabel label)
    : m_MemoryLabel(label), m_WorldViewDirty(false), m_RenderTargetFlag(false), m_MipLevel(0), m_CubeFace(-1),
      m_DepthSlice(0), m_RenderTargetWord(0), m_StereoRenderMode(0), m_DefaultVertexBuffers(), m_GlobalDepthBias(0.0f),
      m_GlobalSlopeDepthBias(0.0f), m_UserStateValue(0), m_ProjectionFlip(false), m_UserWindingFlip(false),
      m_ForcedCullMode(-1), m_MatrixDirtyBits(0), m_Renderer(kGfxRendererNull), m_FramesInFlight(0), m_BackendModeWord(0),
      m_BackBufferColorSurface(nullptr), m_BackBufferDepthSurface(nullptr), m_AsyncRenderJobFences(label),
      m_DynamicVBO(nullptr), m_BufferListHead(nullptr), m_InsideFrame(false)
{
    m_WorldMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldViewMatrix.SetIdentity();
    // The head is a sentinel of a circular list: linked to itself it stands for an empty list, and
    // buffers can be linked in or out beside it without null tests for the ends.
    m_BufferListHead = NewWithLabel<GfxBuffer>(label);
    if (m_BufferListHead != nullptr)
    {
        m_BufferListHead->registryPrevious = m_BufferListHead;
        m_BufferListHead->registryNext = m_BufferListHead;
    }
    // Both helpers receive a device that is still being constructed, so their constructors may use
    // just what is set up by now. GeometryJobTasks reads the memory label, which the initializer
    // list has already stored.
    m_ImmediateBatcher = new (label, 16, __FILE__, __LINE__) ImmediateModeBatcher(*this);
    m_GeometryJobs = NewWithLabel<GeometryJobTasks>(label, *this);
}

GfxDevice::~GfxDevice()
{
    // No fill job may still write into device memory.
    GfxDevice::FinishBufferFillJobs();
    // Deleting the record finishes its jobs once more, which finds nothing left to unmap or
    // release after the call above.
    DeleteWithLabel(m_GeometryJobs, m_MemoryLabel);
    m_GeometryJobs = nullptr;
    DeleteWithLabel(m_ImmediateBatcher, m_MemoryLabel);
    m_ImmediateBatcher = nullptr;
    DeleteWithLabel(m_DynamicMeshBatch, m_MemoryLabel);
    m_DynamicMeshBatch = nullptr;
    // Comes after the geometry jobs are gone, because FinishChunk fetches the dynamic vertex
    // buffer to release a pending chunk into it.
    DestroyDeviceDynamicVBO(*this);
    DeleteWithLabel(m_BufferListHead, m_MemoryLabel);
    m_BufferListHead = nullptr;
}

// 1. Lifetime, state and jobs

void GfxDevice::InvalidateState()
{
    // Puts back the values the constructor gave these two fields, so both places must agree on
    // what the neutral state is.
    m_UserWindingFlip = false;
    m_ForcedCullMode = -1;
    if (m_ImmediateBatcher != nullptr)
        m_ImmediateBatcher->ResetCurrentVertex();
}

// A plug-in talks to the graphics API directly, so the state tracked here can't be relied on
// across its call. It is dropped on both sides of the call.
void GfxDevice::BeginNativePluginCall() { InvalidateState(); }
void GfxDevice::EndNativePluginCall() { InvalidateState(); }
int32_t GfxDevice::GetBackendFeatureLevel() { return 0; }
// The tier goes into the record returned by GetGraphicsCaps, not into a field of this device.
void GfxDevice::SetGraphicsTier(int32_t tier) { GetGraphicsCaps().activeTier = tier; }
void GfxDevice::SetFramesInFlight(int32_t count) { m_FramesInFlight = count; }
void GfxDevice::BlendBarrier() {}

int32_t GfxDevice::GetRenderJobCount()
{
    const GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    // A missing hook and a count of zero or less both end up as 1, so callers can divide work by
    // the result.
    const int32_t workers = hooks.renderJobWorkerCount != nullptr ? hooks.renderJobWorkerCount() : 0;
    return workers > 0 ? workers : 1;
}

int32_t GfxDevice::GetMinRenderJobItems() { return 128; }

// 2. Render-state switches

void GfxDevice::SetUserStateValue(int32_t value) { m_UserStateValue = value; }

// 5. Property sheets and programs

void GfxDevice::ApplyPropertySheetShared(const ShaderPropertySheet& sheet) { ApplyPropertySheetCopy(sheet); }
// The base device drops the data; a caller gets no sign that nothing was stored.
void GfxDevice::UpdateConstantBuffer(int32_t, size_t, const void*) {}

// 6. Buffers and draws

VertexDeclaration* GfxDevice::GetVertexDeclaration(const VertexChannelLayout&) { return nullptr; }
// The base device has no vertex declarations to offer, and its stream draws ignore their arguments
// and draw nothing.
void GfxDevice::DrawIndexedStreams(GfxBuffer*, const VertexStreamSource*, int32_t, const DrawBuffersRange*, int32_t, VertexDeclaration*, uint32_t) {}
void GfxDevice::DrawIndexedStreamsIndirect(GfxBuffer*, const VertexStreamSource*, int32_t, GfxPrimitiveType, ComputeBufferID, uint32_t, VertexDeclaration*, uint32_t) {}

// 7. Geometry jobs (GeometryJobTasks), dynamic batches and deferred
// releases. The dynamic mesh batcher is not part of this library yet: its
// calls are accepted and do nothing.

void GfxDevice::ScheduleBufferFillJobs(BufferFillFunction function, BufferFillJob* jobs, int32_t count)
{
    m_GeometryJobs->ScheduleBufferFillJobs(function, jobs, count);
}

void GfxDevice::ScheduleChunkFillJobs(ChunkFillFunction fill, ChunkCombineFunction combine, ChunkCompletionFunction completion, ChunkFillJob** jobs,
    int32_t count, GfxPrimitiveType topology, DynamicVBOChunkHandle* chunk, JobFence* fenceOut)
{
    // The completion callback has already run when this returns, so it must use the fence passed
    // to it and not the one stored through fenceOut below.
    const JobFence fence = m_GeometryJobs->ScheduleChunkFillJobs(fill, combine, completion, jobs, count, topology, chunk);
    if (fenceOut != nullptr)
        *fenceOut = fence;
}

void GfxDevice::WaitBufferFillJob(uint32_t jobHandle) { m_GeometryJobs->WaitBufferFillJob(jobHandle); }

void GfxDevice::FinishBufferFillJobs()
{
    // Without the helper no range is mapped and no chunk is pending, so there is nothing to
    // finish.
    if (m_GeometryJobs != nullptr)
        m_GeometryJobs->FinishBufferFillJobs();
}

void GfxDevice::WaitAsyncRenderJobs()
{
    // Waits from the newest fence to the oldest. The counter is unsigned, so it stops at 0 and
    // indexes with i - 1: three fences are waited on as 2, 1, 0.
    for (size_t i = m_AsyncRenderJobFences.size(); i > 0; --i)
        WaitForJobFence(m_AsyncRenderJobFences[i - 1]);
    // Drops the fences that were just waited on together with their storage, so a second call
    // finds an empty list.
    m_AsyncRenderJobFences.clear_dealloc();
    const GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    // Placed after the waits, so no job from the list is still running when the cache is cleared.
    // A missing hook counts as graphics jobs being off.
    if (hooks.graphicsJobsEnabled != nullptr && hooks.graphicsJobsEnabled())
        ClearVertexDeclarationCache();
}

void GfxDevice::CountPassSetup() { ++m_Stats.counters.passSetups; }

void GfxDevice::ReleaseThreadShared(ThreadSharedObject* object, int32_t memoryLabel)
{
    // The label comes in as a plain integer and is cast back to the enumeration, so it must be a
    // valid label value. The two variants below fix it to the texture and temporary job labels.
    object->Release(static_cast<MemoryLabel>(memoryLabel));
}

void GfxDevice::ReleaseThreadSharedTexture(ThreadSharedObject* object) { object->Release(kMemTexture); }
void GfxDevice::ReleaseThreadSharedTempJob(ThreadSharedObject* object) { object->Release(kMemTempJobAlloc); }

// 8. GPU skinning

GpuSkinPoseBuffer* GfxDevice::CreateSkinPoseBuffer() { return nullptr; }
// CreateSkinPoseBuffer returns null in the base device, so there is no pose buffer for this call
// or the next two to work on.
void GfxDevice::DeleteSkinPoseBuffer(GpuSkinPoseBuffer*) {}
void GfxDevice::UpdateSkinPoseBuffer(GpuSkinPoseBuffer*, const Matrix4x4f*, int32_t) {}
void GfxDevice::SkinMeshOnGpu(const GpuSkinningInfo&, GfxBuffer*, GpuSkinPoseBuffer*, GfxBuffer*) {}

// 9. Render surfaces and render targets

RenderSurfaceBase* GfxDevice::CreateRenderColorSurface(TextureID texture, int32_t width, int32_t height, int32_t samples, int32_t depth, int32_t dimension, int32_t format, uint32_t flags)
{
    RenderSurfaceBase* surface = AllocateSurfaceRecord(true);
    if (surface == nullptr)
        return nullptr;
    // Must come before the object creation, which receives nothing but the record and the format
    // and so has to find size, samples and flags in the record.
    FillSurfaceHead(*surface, texture, width, height, samples, depth, dimension, flags);
    // Null means that the record itself could not be allocated. If the API objects fail, the
    // record is still returned with a flag set, so callers have to test both, and a flagged
    // surface still needs destroying.
    if (!CreateColorSurfaceObjects(surface, format))
        surface->flags |= RenderSurfaceBase::kCreationFailedFlag;
    return surface;
}

RenderSurfaceBase* GfxDevice::CreateRenderDepthSurface(TextureID texture, int32_t width, int32_t height, int32_t samples, int32_t depth, int32_t dimension, int32_t depthFormat, uint32_t flags)
{
    // Passing false marks the record as a depth surface and asks for the depth record's size. The
    // remaining steps mirror the color version, including the flag on failure.
    RenderSurfaceBase* surface = AllocateSurfaceRecord(false);
    if (surface == nullptr)
        return nullptr;
    FillSurfaceHead(*surface, texture, width, height, samples, depth, dimension, flags);
    if (!CreateDepthSurfaceObjects(surface, depthFormat))
        surface->flags |= RenderSurfaceBase::kCreationFailedFlag;
    return surface;
}

void GfxDevice::DestroyRenderSurface(RenderSurfaceHandle& surface)
{
    // Back-buffer records belong to the device and may share API objects with another record, so
    // they are left alone and the caller's handle keeps its value.
    if (surface == nullptr || surface->backBuffer)
        return;
    // Render jobs may still be using the surface. The wait goes to the current device, which need
    // not be this one, and is skipped when there is none.
    if (GfxDevice* current = GetGfxDeviceUnchecked())
        current->WaitAsyncRenderJobs();
    // The API objects are reached through the record, so they have to go before its memory does.
    DestroySurfaceObjects(surface);
    FreeSurfaceRecord(surface);
    // The handle is passed by reference, so the caller's copy becomes null and destroying it again
    // returns at the first test.
    surface = nullptr;
}

void GfxDevice::ResolveDepthIntoTexture(RenderSurfaceBase*, TextureID) {}
void GfxDevice::ClearPendingResolveOnActiveTargets() {}
void GfxDevice::ClearPendingResolveOnSurface(RenderSurfaceBase*) {}

int32_t GfxDevice::GetActiveRenderTargets(RenderSurfaceBase** colors, RenderSurfaceBase** depth)
{
    // The colors array must have room for this many pointers. Slots beyond the count are not
    // written, while the depth pointer is always stored through.
    const int32_t count = GetActiveRenderTargetCount();
    for (int32_t i = 0; i < count; ++i)
        colors[i] = GetActiveRenderColorSurface(i);
    *depth = GetActiveRenderDepthSurface();
    return count;
}

int32_t GfxDevice::GetCurrentTargetWidth()
{
    const RenderSurfaceBase* surface = GetActiveRenderColorSurface(0);
    // Size is taken from color target 0. With no color surface bound, as in a depth-only pass, the
    // width is 0, and the height below follows the same rule.
    return surface != nullptr ? surface->width : 0;
}

int32_t GfxDevice::GetCurrentTargetHeight()
{
    const RenderSurfaceBase* surface = GetActiveRenderColorSurface(0);
    return surface != nullptr ? surface->height : 0;
}

bool GfxDevice::IsCurrentTargetBackBuffer()
{
    const RenderSurfaceBase* surface = GetActiveRenderColorSurface(0);
    // No color surface counts as not being the back buffer.
    return surface != nullptr && surface->backBuffer;
}

// Null until SetBackBufferColorDepthSurface has been given a color surface; the same goes for the
// depth record below.
RenderSurfaceBase* GfxDevice::GetBackBufferColorSurface() { return m_BackBufferColorSurface; }
RenderSurfaceBase* GfxDevice::GetBackBufferDepthSurface() { return m_BackBufferDepthSurface; }

void GfxDevice::SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // Pairs each device record with the surface given for it, so color and depth go through the
    // same steps. A null argument leaves its record as it was.
    RenderSurfaceBase** const records[] = { &m_BackBufferColorSurface, &m_BackBufferDepthSurface };
    const RenderSurfaceBase* const given[] = { color, depth };
    for (int i = 0; i < 2; ++i)
    {
        if (given[i] == nullptr)
            continue;
        // The record is allocated once and refilled by later calls, so a pointer from
        // GetBackBufferColorSurface stays good when the back buffer is replaced.
        if (*records[i] == nullptr)
            *records[i] = AllocateSurfaceRecord(given[i]->colorSurface);
        if (*records[i] == nullptr)
            continue;
        // Copies the whole record over the old one, backBuffer included, so the flag can't be set
        // until after this.
        AliasSurfaceObjects(*records[i], given[i]);
        (*records[i])->backBuffer = true;
    }
}

namespace
{
// A device without API objects of its own (the null device) adds nothing
// to the common part, which every record still holds.
size_t SurfaceRecordBytes(GfxDevice& device, bool colorSurface)
{
    // The allocation and the copy in AliasSurfaceObjects both take their size from here, so a copy
    // carries a device's own fields as well as the common ones.
    return std::max(device.GetSurfaceRecordSize(colorSurface), sizeof(RenderSurfaceBase));
}
}

RenderSurfaceBase* GfxDevice::AllocateSurfaceRecord(bool colorSurface)
{
    const size_t size = SurfaceRecordBytes(*this, colorSurface);
    RenderSurfaceBase* surface = static_cast<RenderSurfaceBase*>(MallocWithLabel(size, 16, kMemGfxDevice, kAllocateOptionNone, __FILE__, __LINE__));
    if (surface == nullptr)
        return nullptr;
    // No constructor runs on this memory, so zeroing is what gives the fields their start values,
    // among them a false backBuffer. It covers the full size, including what a device adds behind
    // the common part.
    memset(static_cast<void*>(surface), 0, size);
    // One sample is the start value instead of the zero left above; the create functions overwrite
    // it with the requested count.
    surface->samples = 1;
    surface->colorSurface = colorSurface;
    return surface;
}

// Uses the same label as the allocation in AllocateSurfaceRecord; the two have to change together.
void GfxDevice::FreeSurfaceRecord(RenderSurfaceBase* surface) { FreeWithLabel(surface, kMemGfxDevice); }

void GfxDevice::AliasSurfaceObjects(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    // A shallow copy: both records then refer to the same API objects. DestroyRenderSurface skips
    // back-buffer records, so the shared objects are not destroyed through the copy.
    memcpy(static_cast<void*>(destination), source, SurfaceRecordBytes(*this, source->colorSurface));
}

void GfxDevice::RetargetSurfaceTexture(RenderSurfaceBase*, TextureID) {}

bool GfxDevice::IsRenderTargetSizeValid(int32_t width, int32_t height)
{
    const int32_t maximum = GetGraphicsCaps().maxRenderTextureSize;
    // The limit is inclusive: with a maximum of 4096, a side of 4096 passes and 4097 fails.
    return width <= maximum && height <= maximum;
}

void GfxDevice::SetSurfaceFlags(RenderSurfaceBase*, uint32_t) {}

// 10. Textures

TextureID AllocateTextureID() { return s_TextureIDCounter.fetch_add(1, std::memory_order_relaxed) + 1; }
// Goes through the free function, so devices and other callers draw from one atomic counter and
// don't receive the same ID.
TextureID GfxDevice::CreateTextureID() { return AllocateTextureID(); }
// IDs are not recycled; the counter just moves on.
void GfxDevice::FreeTextureID(TextureID) {}
// Records the pair in TextureIdMap, which is reached without a device, so the entry isn't tied to
// this one.
void GfxDevice::RegisterNativeTexture(TextureID texture, void* nativeTexture) { TextureIdMap::Update(texture, nativeTexture); }
void GfxDevice::UnregisterNativeTexture(TextureID texture) { TextureIdMap::Remove(texture); }
void GfxDevice::UploadTexture2DArray(TextureID, const uint8_t*, size_t, int32_t, int32_t, int32_t, int32_t, int32_t, uint32_t, int32_t) {}
void GfxDevice::UploadTextureCubeArray(TextureID, const uint8_t*, size_t, int32_t, int32_t, int32_t, int32_t, uint32_t, int32_t) {}
void GfxDevice::GenerateSurfaceMips(RenderSurfaceBase*) {}
void GfxDevice::CopyTexture(TextureID, TextureID) {}
void GfxDevice::CopyTextureElement(TextureID, int32_t, int32_t, TextureID, int32_t, int32_t) {}
void GfxDevice::CopyTextureRegion(TextureID, int32_t, int32_t, const RectInt&, TextureID, int32_t, int32_t, int32_t, int32_t) {}
SparseTextureInfo GfxDevice::CreateSparseTexture(TextureID, int32_t, int32_t, int32_t, int32_t) { return SparseTextureInfo{ 1, 1 }; }
void GfxDevice::UploadSparseTextureTile(TextureID, int32_t, int32_t, int32_t, const uint8_t*, size_t, int32_t) {}

// 11. Frame lifecycle, presentation, fences and API context

void GfxDevice::ClearVertexDeclarationCache() {}
// The sync argument is ignored and the frame is presented the ordinary way.
void GfxDevice::PresentFrameWithVSync(int32_t) { PresentFrame(); }
void GfxDevice::NotifyDynamicVBOFrameEnd(uint32_t frameNumber) { GetDynamicVBO(*this).AdvanceFrame(frameNumber); }
// The base device has nothing to recover, so it reports success.
bool GfxDevice::TryRecoverDevice() { return true; }
void GfxDevice::ReservedHook() {}
void GfxDevice::FlushCommands() {}
// The base device keeps no fences: inserting one and asking for the next both give 0, and waiting
// on any value returns at once.
uint32_t GfxDevice::InsertCPUFence() { return 0; }
uint32_t GfxDevice::GetNextCPUFence() { return 0; }
void GfxDevice::WaitOnCPUFence(uint32_t) {}
void GfxDevice::AcquireApiContext() {}
void GfxDevice::ReleaseApiContext() {}

// 12. Immediate mode, through the device's batcher (none after its helpers
// were released).

void GfxDevice::ImmediateVertex(float x, float y, float z)
{
    if (m_ImmediateBatcher != nullptr)
        m_ImmediateBatcher->Vertex(x, y, z);
}

void GfxDevice::ImmediateNormal(float x, float y, float z)
{
    if (m_ImmediateBatcher != nullptr)
        m_ImmediateBatcher->Normal(x, y, z);
}

void GfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    if (m_ImmediateBatcher != nullptr)
        m_ImmediateBatcher->Color(r, g, b, a);
}

void GfxDevice::ImmediateTexCoordAll(float x, float y, float z)
{
    if (m_ImmediateBatcher != nullptr)
        m_ImmediateBatcher->TexCoordAll(x, y, z);
}

void GfxDevice::ImmediateTexCoord(int32_t unit, float x, float y, float z)
{
    if (m_ImmediateBatcher != nullptr)
        m_ImmediateBatcher->TexCoord(unit, x, y, z);
}

void GfxDevice::ImmediateBegin(GfxPrimitiveType type, uint32_t channelMask)
{
    // Begin, End and the vertex calls are all forwarded in the order they arrive; without a
    // batcher each one is dropped on its own.
    if (m_ImmediateBatcher != nullptr)
        m_ImmediateBatcher->Begin(type, channelMask);
}

void GfxDevice::ImmediateEnd()
{
    if (m_ImmediateBatcher != nullptr)
        m_ImmediateBatcher->End();
}

// 13. Draw hooks and contexts

void GfxDevice::AfterDrawCall() {}
void GfxDevice::SetActiveContext(void*) {}

// 14. Statistics

void GfxDevice::ResetFrameStats() { m_Stats.ResetCounters(); }
void GfxDevice::BeginFrameStats() { m_Stats.BeginCollecting(); }
void GfxDevice::EndFrameStats() { m_Stats.EndCollecting(); }
// There is a single saved copy, so a second save replaces the first and save and restore pairs
// can't be nested.
void GfxDevice::SaveStats() { m_SavedStats.CopyAllFrom(m_Stats); }
// Overwrites the live statistics, so whatever was counted since the save is gone.
void GfxDevice::RestoreStats() { m_Stats.CopyAllFrom(m_SavedStats); }
void GfxDevice::PullWorkerStats() {}

// 15. Depth bias, debug names, formats and native handles

void GfxDevice::SetGlobalDepthBias(float bias, float slopeBias)
{
    // The values are just stored for GetGlobalDepthBias to read back; nothing is sent to the
    // graphics API here.
    m_GlobalDepthBias = bias;
    m_GlobalSlopeDepthBias = slopeBias;
}

void GfxDevice::GetGlobalDepthBias(float& bias, float& slopeBias)
{
    bias = m_GlobalDepthBias;
    slopeBias = m_GlobalSlopeDepthBias;
}

void GfxDevice::SetTextureName(TextureID, const char*) {}
void GfxDevice::SetRenderSurfaceName(RenderSurfaceBase*, const char*) {}
void GfxDevice::SetBufferName(GfxBuffer*, const char*) {}
void GfxDevice::SetGpuProgramName(GpuProgram*, const char*) {}
void GfxDevice::NotifyBatchMode(int32_t) {}
void GfxDevice::NotifyComputeDispatch(ComputeProgramHandle*, const ComputeKernelResources*, uint32_t, uint32_t, uint32_t) {}
void GfxDevice::WakeRenderWorker() {}
int32_t GfxDevice::GetDefaultRenderTextureFormat() { return 0; }
int32_t GfxDevice::GetDefaultHDRRenderTextureFormat() { return 2; }
// The base device has no native objects, so this and the pointer queries below return null, which
// callers have to expect.
void* GfxDevice::GetNativeDevice() { return nullptr; }
void* GfxDevice::GetNativeTexturePointer(TextureID) { return nullptr; }
void* GfxDevice::GetNativeVertexBufferPointer(GfxBuffer*) { return nullptr; }
void* GfxDevice::GetNativeIndexBufferPointer(GfxBuffer*) { return nullptr; }
void* GfxDevice::GetNativeComputeBufferPointer(ComputeBufferID) { return nullptr; }
// The base device has no proxy surfaces, so a surface unwraps to itself, null included.
RenderSurfaceBase* GfxDevice::UnwrapProxySurface(RenderSurfaceBase* surface) { return surface; }

// 16. Native plug-in events

void GfxDevice::BroadcastPluginDeviceEvent(int32_t event)
{
    PluginsBroadcastDeviceEvent(event);
}

void GfxDevice::RunPluginCallback(PluginRenderEventFunction callback, int32_t eventID)
{
    BeginNativePluginCall();
    // Runs on the calling thread, between the two state resets, and without a null test, so a
    // callback must be given.
    callback(eventID);
    EndNativePluginCall();
}

// 17. Compute and draws without vertex buffers

ComputeBufferID GfxDevice::CreateComputeBufferID() { return s_ComputeBufferIDCounter.fetch_add(1, std::memory_order_relaxed) + 1; }
// As with texture IDs, nothing is recycled.
void GfxDevice::FreeComputeBufferID(ComputeBufferID) {}
void GfxDevice::SetComputeBufferData(ComputeBufferID, const void*, size_t, size_t) {}
// The destination is not written, so the caller's memory keeps whatever it held before.
void GfxDevice::GetComputeBufferData(ComputeBufferID, void*, size_t, size_t) {}
void GfxDevice::SetComputeBufferCounterValue(ComputeBufferID, uint32_t) {}
void GfxDevice::CopyComputeBufferCount(ComputeBufferID, ComputeBufferID, uint32_t) {}
void GfxDevice::BindWritableTexture(int32_t, TextureID) {}
void GfxDevice::BindWritableBuffer(int32_t, ComputeBufferID) {}
void GfxDevice::UnbindWritableTargets() {}
bool GfxDevice::HasWritableTarget() { return false; }
// Creation gives null, so the base device has no programs for the bind, uniform and dispatch calls
// below, which do nothing.
ComputeProgramHandle* GfxDevice::CreateComputeProgram(const uint8_t*, size_t) { return nullptr; }
void GfxDevice::DestroyComputeProgram(ComputeProgramHandle*) {}
void GfxDevice::BindComputeKernelResources(ComputeProgramHandle*, ComputeKernelResources*, ComputeConstantBufferList*, ComputeUniformList*, bool) {}
// Leaves the caller's ID array unwritten, so it must not be read as if it now held valid IDs.
void GfxDevice::CreateComputeConstantBuffers(int32_t, const uint32_t*, ComputeBufferID*) {}
void GfxDevice::DestroyComputeConstantBuffers(int32_t, const ComputeBufferID*) {}
void GfxDevice::CreateComputeBuffer(ComputeBufferID, size_t, size_t, uint32_t) {}
void GfxDevice::DestroyComputeBuffer(ComputeBufferID) {}
void GfxDevice::SetComputeUniform(ComputeProgramHandle*, const ComputeUniformDesc&, size_t, const void*) {}
void GfxDevice::UpdateComputeConstantBuffers(int32_t, const ComputeBufferID*, uint32_t, const uint8_t*, const uint32_t*, const uint32_t*, const int32_t*) {}
void GfxDevice::UpdateComputeResources(const ComputeBufferSet&) {}
void GfxDevice::SetComputeProgram(ComputeProgramHandle*) {}
void GfxDevice::DispatchComputeProgram(ComputeProgramHandle*, uint32_t, uint32_t, uint32_t) {}
void GfxDevice::DispatchComputeProgramIndirect(ComputeProgramHandle*, ComputeBufferID, uint32_t) {}
void GfxDevice::DrawWithoutVertexBuffers(GfxPrimitiveType, int32_t, int32_t) {}
void GfxDevice::DrawWithoutVertexBuffersIndirect(GfxPrimitiveType, ComputeBufferID, uint32_t) {}
void GfxDevice::DrawIndexedWithoutVertexBuffers(GfxPrimitiveType, GfxBuffer*, int32_t, int32_t, int32_t) {}
void GfxDevice::DrawIndexedWithoutVertexBuffersIndirect(GfxPrimitiveType, GfxBuffer*, ComputeBufferID, uint32_t) {}

// 18. Stereo, VR and displays

void GfxDevice::SetStereoEye(int32_t) {}
void GfxDevice::DiscardDepthStencil(int32_t) {}
void GfxDevice::SetStereoRenderMode(int32_t) {}

void GfxDevice::SetStereoScaleOffset(float scaleX, float scaleY, float offsetX, float offsetY)
{
    // Packs both pairs into one built-in shader vector: scale in the first two components, offset
    // in the last two.
    m_BuiltinParamValues.GetWritableVector(kBuiltinVectorStereoScaleOffset) = Vector4f(scaleX, scaleY, offsetX, offsetY);
}

void GfxDevice::ForwardToVRDevice(int32_t, int32_t) {}
bool GfxDevice::ReservedFlagQuery() { return true; }
uint64_t GfxDevice::GetDeviceCacheKey() { return 0; }
int32_t GfxDevice::ReservedValueQuery() { return 0; }
void GfxDevice::SetActiveDisplay(int32_t) {}

// 19. Asynchronous uploads, submission mode and async commands

void GfxDevice::ProcessAsyncResourceUploads(int32_t timeSliceMs, int32_t bufferSizeMB, uint32_t flags)
{
    const GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    // Without the hook no upload work is done here, and the caller isn't told.
    if (hooks.processAsyncUploads != nullptr)
        hooks.processAsyncUploads(*this, timeSliceMs, bufferSizeMB, flags);
}

void GfxDevice::WaitForAsyncResourceUpload(uint32_t uploadFence, int32_t timeSliceMs, int32_t bufferSizeMB)
{
    const GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    // Both hooks are needed: without the first nothing would move the uploads forward and the loop
    // could spin forever, without the second there is no way to see the end.
    if (hooks.processAsyncUploads == nullptr || hooks.isAsyncUploadDone == nullptr)
        return;
    // The calling thread does upload work itself until the fence is reached. A fence that is
    // already done costs one query and processes nothing.
    while (!hooks.isAsyncUploadDone(uploadFence))
        hooks.processAsyncUploads(*this, timeSliceMs, bufferSizeMB, 2);
}

// With false, GeometryJobTasks::FinishChunk works without its mutex and relies on the atomic
// exchange alone.
bool GfxDevice::UsesLockedSubmission() { return false; }
bool GfxDevice::AreGraphicsJobsDisabled() { return true; }

void GfxDevice::ExecuteAsync(int32_t count, GfxDeviceAsyncFunction function, GfxDeviceAsyncCommandArgs** args, void* userData, const JobFence& dependency)
{
    // The dependency is a const reference that still belongs to the caller, hence the wait that
    // keeps the fence.
    if (!dependency.IsEmpty())
        WaitForJobFenceKeep(dependency);
    for (int32_t i = 0; i < count; ++i)
    {
        // The device is stored first because the function receives the arguments and the user data
        // but no device of its own.
        args[i]->device = this;
        function(args[i], userData);
        // Despite the name, the commands run one after another on the calling thread. Each is
        // completed as soon as its function returns, and its arguments aren't touched again after
        // that.
        args[i]->Complete();
    }
}

RenderSurfaceBase* GfxDevice::AllocateHandleRecord() { return nullptr; }
// The handle is the surface pointer itself, with no separate record behind it, which is why
// AllocateHandleRecord returns null.
void GfxDevice::FillHandleRecord(RenderSurfaceHandle& slot, RenderSurfaceBase* source, int32_t) { slot = source; }
// Clears the slot without destroying the surface it pointed to, since the slot did not own it.
void GfxDevice::FreeHandleRecord(RenderSurfaceHandle& slot) { slot = nullptr; }
