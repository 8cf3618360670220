/*
 * Keeps the process's current device and the back end a render worker may register, and implements
 * the routines that work on any device through its interface. Callers reach the current device
 * through a plain pointer, while the back end, its thread and the threading state are atomics
 * shared between threads. Back-end lookups fall back to the current device when none is
 * registered. The helpers hang their dynamic VBO, default vertex buffers and buffer list on the
 * device, so these must be released while it still exists.
 */
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include <algorithm>
#include <atomic>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Threads/CurrentThread.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"
#include "Runtime/GfxDevice/ImmediateModeBatcher.h"
#include "Runtime/GfxDevice/GfxDeviceHooks.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/TextureIdRegistry.h"

namespace
{
GfxDevice* s_GfxDevice = nullptr;
std::atomic<GfxDevice*> s_BackendDevice{ nullptr };
std::atomic<ThreadID> s_BackendThread{ ThreadID() };
std::atomic<int32_t> s_ThreadingState{ 0 };
Mutex s_DynamicVBOMutex;

// The label and the address are read before the destructor runs, since neither can be asked of a
// dead object. The cast to void gives the start of the most derived object, which can differ from
// the base pointer and is the address to free.
void DestroyDeviceObject(GfxDevice* device)
{
    const MemoryLabel label = device->GetMemoryLabel();
    void* memory = dynamic_cast<void*>(device);
    device->~GfxDevice();
    FreeWithLabel(memory, label);
}

// Gives 1 for 0, 8 for 5 and 8 for 8. The second condition stops at the top bit; one more shift
// would give 0 and the loop would never end.
uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t power = 1;
    while (power < value && power < 0x80000000u)
        power <<= 1;
    return power;
}
}

GfxDevice& GetGfxDevice() { return *s_GfxDevice; }
GfxDevice* GetGfxDeviceUnchecked() { return s_GfxDevice; }

// Passing null leaves the texture-id map in place; DestroyGfxDevice takes it down later.
void SetGfxDevice(GfxDevice* device)
{
    s_GfxDevice = device;
    SetIGfxDevice(device);
    if (device != nullptr)
        TextureIdMap::Initialize();
}

void DestroyGfxDevice()
{
    if (s_GfxDevice != nullptr)
    {
        // The callbacks run while the device is still current, so they can delete their resources
        // through it. The pointer is then cleared before the destructor runs, so code called from
        // there finds no current device instead of a half-destroyed one.
        GetGfxDeviceResourceCallbacks().release.Invoke();
        GfxDevice* device = s_GfxDevice;
        SetGfxDevice(nullptr);
        DestroyDeviceObject(device);
    }
    // From here on the steps run even if no device was current.
    const GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    if (hooks.releaseShaderDeviceCaches != nullptr)
        hooks.releaseShaderDeviceCaches();
    TextureIdMap::Uninitialize();
    if (hooks.releaseRenderTextureRegistry != nullptr)
        hooks.releaseRenderTextureRegistry();
    if (hooks.releaseVertexDeclarations != nullptr)
        hooks.releaseVertexDeclarations();
}

GfxDevice& GetBackendGfxDevice() { return *GetBackendGfxDeviceUnchecked(); }

GfxDevice* GetBackendGfxDeviceUnchecked()
{
    GfxDevice* backend = s_BackendDevice.load(std::memory_order_acquire);
    return backend != nullptr ? backend : s_GfxDevice;
}

// The thread is stored before the device, and the device with release order, so a reader that sees
// the new device through an acquire load also sees its thread.
void SetBackendGfxDevice(GfxDevice* device)
{
    s_BackendThread.store(GetCurrentThreadID(), std::memory_order_relaxed);
    s_BackendDevice.store(device, std::memory_order_release);
}

// Moves ownership to the calling thread and leaves the registered device alone.
void ClaimBackendGfxDeviceThread()
{
    s_BackendThread.store(GetCurrentThreadID(), std::memory_order_release);
}

bool IsOnBackendGfxDeviceThread()
{
    return s_BackendDevice.load(std::memory_order_acquire) == nullptr
        || s_BackendThread.load(std::memory_order_acquire) == GetCurrentThreadID();
}

// The exchange hands the pointer to one caller, so two calls cannot both destroy it. Afterwards
// lookups fall back to the current device and IsOnBackendGfxDeviceThread is true on every thread.
void DestroyBackendGfxDevice()
{
    GfxDevice* backend = s_BackendDevice.exchange(nullptr, std::memory_order_acq_rel);
    if (backend != nullptr)
        DestroyDeviceObject(backend);
}

void SetGfxThreadingState(int32_t state) { s_ThreadingState.store(state, std::memory_order_relaxed); }
int32_t GetGfxThreadingState() { return s_ThreadingState.load(std::memory_order_relaxed); }

// Once the VBO exists, callers take the first load and never touch the mutex.
DynamicVBO& GetDynamicVBO(GfxDevice& device)
{
    DynamicVBO* vbo = device.m_DynamicVBO.load(std::memory_order_acquire);
    if (vbo != nullptr)
        return *vbo;
    ScopedMutexLock lock(s_DynamicVBOMutex);
    // Another thread may have created the VBO while this one waited for the lock.
    vbo = device.m_DynamicVBO.load(std::memory_order_relaxed);
    if (vbo == nullptr)
    {
        vbo = device.CreateDynamicVBO();
        if (vbo != nullptr)
            vbo->SetGeometryJobTasks(device.m_GeometryJobs);
        // Stored after the geometry jobs are attached, so a thread that takes the path without the
        // lock never sees a VBO without them.
        device.m_DynamicVBO.store(vbo, std::memory_order_release);
    }
    return *vbo;
}

// The memory is freed under the device's label, so the device must still be alive. A later
// GetDynamicVBO would create a new one.
void DestroyDeviceDynamicVBO(GfxDevice& device)
{
    DynamicVBO* vbo = device.m_DynamicVBO.exchange(nullptr, std::memory_order_acq_rel);
    if (vbo == nullptr)
        return;
    void* memory = dynamic_cast<void*>(vbo);
    vbo->~DynamicVBO();
    FreeWithLabel(memory, device.GetMemoryLabel());
}

// For kind 2 and 5 vertices the need is 140 bytes, and the buffer is made for 8 vertices, 224
// bytes. Requests up to 8 then reuse it, and one for 9 replaces it with a buffer for 16. Growth
// deletes the old buffer, so callers must not keep the pointer across calls.
GfxBuffer* GetDefaultVertexBuffer(GfxDevice& device, int32_t kind, int32_t vertexCount, int32_t* stride)
{
    if (kind < 0 || kind > 2)
        return nullptr;
    const uint32_t count = static_cast<uint32_t>(std::max(vertexCount, 1));
    const int32_t elementSize = kind == 2 ? 28 : 8;
    if (stride != nullptr)
        *stride = elementSize;
    GfxBuffer*& slot = device.m_DefaultVertexBuffers[kind];
    if (slot != nullptr && slot->desc.size >= static_cast<size_t>(count) * static_cast<size_t>(elementSize))
        return slot;
    if (slot != nullptr)
    {
        device.DeleteBuffer(slot);
        // Cleared at once, because the allocation below can fail and return with the slot as it
        // stands.
        slot = nullptr;
    }

    // One element of default values, repeated.
    static const uint32_t kColorElement[2] = { 0xFFFFFFFFu, 0x00000000u };
    static const uint32_t kNormalElement[2] = { 0x00FF0000u, 0x000000FFu };
    // Seven floats make up the 28 bytes of a kind 2 element; the copy loop relies on the array and
    // elementSize agreeing.
    static const float kNormalTangentElement[7] = { 0.0f, 0.0f, -1.0f, 1.0f, 0.0f, 0.0f, -1.0f };
    const void* element = kind == 0 ? static_cast<const void*>(kColorElement)
        : kind == 1 ? static_cast<const void*>(kNormalElement) : static_cast<const void*>(kNormalTangentElement);
    const size_t vertices = NextPowerOfTwo(count);
    const size_t bytes = vertices * static_cast<size_t>(elementSize);
    uint8_t* data = static_cast<uint8_t*>(MallocWithLabel(bytes, 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
    if (data == nullptr)
        return nullptr;
    for (size_t i = 0; i < vertices; ++i)
        memcpy(data + i * static_cast<size_t>(elementSize), element, static_cast<size_t>(elementSize));
    const GfxBufferDesc desc = { bytes, kGfxBufferTargetVertex, kGfxBufferModeImmutable, elementSize };
    slot = device.CreateBuffer(desc, data, 0);
    FreeWithLabel(data, kMemTempAlloc);
    return slot;
}

// Every check comes before the first store, so a refused setup leaves the device's mip, face and
// slice unchanged. Null surfaces are accepted in both places.
void SetRenderTargets(GfxDevice& device, const RenderTargetSetup& setup)
{
    for (int32_t i = 0; i < setup.colorCount && i < kMaxColorRenderTargets; ++i)
    {
        if (setup.color[i] != nullptr && !setup.color[i]->colorSurface)
        {
            ErrorString("SetRenderTargets: Cannot set a depth surface as a color render target");
            return;
        }
    }
    if (setup.depth != nullptr && setup.depth->colorSurface)
    {
        ErrorString("SetRenderTargets: Cannot set a color surface as a depth render target");
        return;
    }
    device.m_MipLevel = setup.mipLevel;
    device.m_CubeFace = setup.cubeFace;
    device.m_DepthSlice = setup.depthSlice;
    device.BindRenderTargets(setup);
}

RenderSurfaceBase* CreateAliasSurface(GfxDevice& device, TextureID textureID, const RenderSurfaceBase* source)
{
    RenderSurfaceBase* surface = device.AllocateSurfaceRecord(source->colorSurface);
    if (surface == nullptr)
        return nullptr;
    device.AliasSurfaceObjects(surface, source);
    // Read after the aliasing, so the device is told the id the record held just before the new
    // one replaced it.
    const TextureID previous = surface->textureID;
    surface->textureID = textureID;
    device.RetargetSurfaceTexture(surface, previous);
    return surface;
}

// The list is a ring around a head that is not itself a live entry. With A listed, adding B gives
// head, B, A, head. An empty ring must have its head linked to itself, since the head's next link
// is followed unchecked. A buffer already listed is unlinked first and so moves to the front.
void RegisterGfxBuffer(GfxDevice& device, GfxBuffer* buffer)
{
    GfxBuffer* head = device.m_BufferListHead;
    if (head == nullptr || buffer == head)
        return;
    if (buffer->registryNext != nullptr)
        UnregisterGfxBuffer(device, buffer);
    buffer->registryPrevious = head;
    buffer->registryNext = head->registryNext;
    head->registryNext->registryPrevious = buffer;
    head->registryNext = buffer;
}

// A null next link marks a buffer as unlisted, so a repeated call does nothing. Clearing both
// links at the end keeps that mark true.
void UnregisterGfxBuffer(GfxDevice&, GfxBuffer* buffer)
{
    if (buffer->registryNext == nullptr)
        return;
    buffer->registryPrevious->registryNext = buffer->registryNext;
    buffer->registryNext->registryPrevious = buffer->registryPrevious;
    buffer->registryPrevious = nullptr;
    buffer->registryNext = nullptr;
}

GfxBuffer* GetGfxBufferListHead(GfxDevice& device)
{
    return device.m_BufferListHead;
}

void ReleaseDeviceHelpers(GfxDevice& device)
{
    // While the device is whole: no fill job may still write, and a pending
    // chunk is released into a buffer that still exists.
    if (device.m_GeometryJobs != nullptr)
        device.m_GeometryJobs->FinishBufferFillJobs();
    DeleteWithLabel(device.m_ImmediateBatcher, device.GetMemoryLabel());
    device.m_ImmediateBatcher = nullptr;
    for (GfxBuffer*& buffer : device.m_DefaultVertexBuffers)
    {
        if (buffer != nullptr)
            device.DeleteBuffer(buffer);
        buffer = nullptr;
    }
}

void WaitForGfxDeviceAsyncJobs()
{
    if (GfxDevice* device = GetGfxDeviceUnchecked())
        device->WaitAsyncRenderJobs();
}

// The flags are independent bits: 5 re-uploads textures, re-creates render textures and then runs
// the rebuild callbacks. Those come last so that they find both kinds already restored, and they
// run even without a re-upload hook.
void ReloadResourcesAfterContextLoss(uint32_t flags)
{
    const GfxDeviceHooks& hooks = GetGfxDeviceHooks();
    if ((flags & 4u) != 0 && hooks.reuploadAllTextures != nullptr)
        hooks.reuploadAllTextures();
    if ((flags & 2u) != 0)
        ErrorString("Cannot reload shaders on this platform");
    if ((flags & 1u) != 0 && hooks.recreateAllRenderTextures != nullptr)
        hooks.recreateAllRenderTextures();
    if ((flags & 4u) != 0)
        GetGfxDeviceResourceCallbacks().rebuild.Invoke();
}

// In a target 100 high, y 10 with height 30 becomes y 60 with height 30. With y 80 the edges are
// -10 and 20, so the result is cut to y 0, height 20. A negative height comes out positive,
// because the edges are sorted. Nothing is cut at the target's far edge.
RectInt FlipRectY(const RectInt& rect, int32_t targetHeight)
{
    const int32_t top = targetHeight - rect.y - rect.height;
    const int32_t bottom = targetHeight - rect.y;
    const int32_t y = std::max(0, std::min(top, bottom));
    const int32_t height = std::max(0, std::max(top, bottom) - y);
    return RectInt{ rect.x, y, rect.width, height };
}
