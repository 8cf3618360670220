#pragma once
// The process-wide current device and the free routines of the device
// interface.
#include <cstdint>
#include "Runtime/GfxDevice/GfxDevice.h"

// The next id of the process-wide texture-id counter that every device's
// CreateTextureID draws from; textures made while no device is current take
// theirs here. Any thread.
TextureID AllocateTextureID();

// The current device (the client when rendering goes through one); null
// while none is current. The two entries are one.
GfxDevice& GetGfxDevice();
GfxDevice* GetGfxDeviceUnchecked();
// Makes a device current (the creator, and tests): installs it behind the
// object model's seam and prepares the texture-id registry. Null forgets the
// current device without destroying it.
void SetGfxDevice(GfxDevice* device);
// Runs the modules' release callbacks, destroys and frees (device label) the
// current device, forgets it, then releases the device-wide registries:
// shader device caches, texture ids and the render-texture code's.
void DestroyGfxDevice();

// The back end registered by a render worker, else the current device.
GfxDevice& GetBackendGfxDevice();
GfxDevice* GetBackendGfxDeviceUnchecked();
// Registers the back end, the calling thread as its thread.
void SetBackendGfxDevice(GfxDevice* device);
void ClaimBackendGfxDeviceThread();
// True without a registered back end, or on its thread.
bool IsOnBackendGfxDeviceThread();
void DestroyBackendGfxDevice();

// 1 while a threaded client runs, 2 for a non-threaded client, 0 otherwise.
void SetGfxThreadingState(int32_t state);
int32_t GetGfxThreadingState();

// The device's dynamic VBO, made on first use under a process-wide mutex.
DynamicVBO& GetDynamicVBO(GfxDevice& device);
void DestroyDeviceDynamicVBO(GfxDevice& device);

// A vertex buffer of default channel values for at least vertexCount
// vertices (0 served as 1): kind 0 colours and texture coordinates, kind 1
// normals and tangents (8-byte elements), kind 2 28-byte elements. Grown to
// the next power of two when too small. Null for another kind or when the
// device made no buffer.
GfxBuffer* GetDefaultVertexBuffer(GfxDevice& device, int32_t kind, int32_t vertexCount, int32_t* stride);

// Refuses a depth surface among the colours and a colour surface as depth
// (logged, nothing bound); else stores mip, face and slice and binds.
void SetRenderTargets(GfxDevice& device, const RenderTargetSetup& setup);
// A record of the source's kind aliasing it, given a new texture id.
RenderSurfaceBase* CreateAliasSurface(GfxDevice& device, TextureID textureID, const RenderSurfaceBase* source);

// The device's list of live buffers.
void RegisterGfxBuffer(GfxDevice& device, GfxBuffer* buffer);
void UnregisterGfxBuffer(GfxDevice& device, GfxBuffer* buffer);
GfxBuffer* GetGfxBufferListHead(GfxDevice& device);

// Deletes the default vertex buffers (device shut-down, API still usable).
void ReleaseDeviceHelpers(GfxDevice& device);
void WaitForGfxDeviceAsyncJobs();
// 4 re-uploads every texture (then runs the modules' rebuild callbacks), 2
// logs that shaders cannot be reloaded, 1 makes the back buffer active and
// re-creates every render texture.
void ReloadResourcesAfterContextLoss(uint32_t flags);

// Between top-left and bottom-left origin inside a target of that height.
RectInt FlipRectY(const RectInt& rect, int32_t targetHeight);
