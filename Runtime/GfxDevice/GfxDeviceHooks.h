#pragma once
// What the device asks of modules not built into this library. Each entry is
// null until its owner installs it; the device then keeps its base answer.
#include <cstdint>
#include "Runtime/Core/Callbacks/CallbackArray.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDevice;

struct GfxDeviceHooks
{
    // Player settings: graphics jobs asked for.
    bool (*graphicsJobsEnabled)() = nullptr;
    // Render loop: its job worker count when graphics jobs are on, else 0.
    int32_t (*renderJobWorkerCount)() = nullptr;
    // Texture and render-texture code after a context loss.
    void (*reuploadAllTextures)() = nullptr;
    void (*recreateAllRenderTextures)() = nullptr;
    // The asynchronous upload manager: one step, and whether a fence is done.
    void (*processAsyncUploads)(GfxDevice& device, int32_t timeSliceMs, int32_t bufferSizeMB, uint32_t mode) = nullptr;
    bool (*isAsyncUploadDone)(uint32_t uploadFence) = nullptr;
    // Device-wide registries released with the device.
    void (*releaseShaderDeviceCaches)() = nullptr;
    void (*releaseRenderTextureRegistry)() = nullptr;
    // The mesh code: every vertex format forgets the declarations it keeps,
    // which were the destroyed device's.
    void (*releaseVertexDeclarations)() = nullptr;
    // Render-texture code at device creation: its registry, and the back
    // buffer made the active target (mip 0, no cube face, slice 0).
    void (*createRenderTextureRegistry)() = nullptr;
    void (*setBackBufferActive)() = nullptr;
    // The shell, told that graphics are initialised.
    void (*gfxInited)() = nullptr;
    // The mesh code: appends the device's default streams for the channels
    // a draw wants but its vertices lack, sized for vertexCount vertices.
    void (*addDefaultVertexStreams)(GfxDevice& device, VertexStreamSource* streams, int32_t& streamCount, int32_t capacity, uint32_t vertexCount,
        uint32_t requested, uint32_t available) = nullptr;
    // The mesh code: writes the item's vertices at destination in a dynamic
    // mesh batch's packed vertex for channelMask, moved by its matrix;
    // returns the vertices written.
    uint32_t (*transformBatchVertices)(void* destination, const DynamicMeshBatchItem& item, uint32_t channelMask) = nullptr;
    // The back ends' program factories.
    GpuProgram* (*createGlslProgram)(int32_t programType, const void* code, size_t codeSize, GpuProgramCreationRecord* record) = nullptr;
    GpuProgram* (*createMetalProgram)(int32_t programType, const void* code, size_t codeSize, GpuProgramCreationRecord* record) = nullptr;
};

GfxDeviceHooks& GetGfxDeviceHooks();

// Modules' device resources: release runs before the current device is
// destroyed (their buffers still go to it), rebuild after a context loss has
// re-uploaded the textures. Callbacks stay registered for the process.
struct GfxDeviceResourceCallbacks
{
    CallbackArray<> release;
    CallbackArray<> rebuild;
};

GfxDeviceResourceCallbacks& GetGfxDeviceResourceCallbacks();

// The builtin default texture of each dimension (0 NONE … 6 cubearray); 0
// until the texture code fills them.
TextureID GetDefaultTextureForDimension(int32_t dimension);
void SetDefaultTextureForDimension(int32_t dimension, TextureID texture);
