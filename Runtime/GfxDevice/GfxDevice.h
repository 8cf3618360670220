#pragma once
// The abstract graphics device: the one object through which every
// rendering path reaches the GPU. It keeps the device-independent state (the
// builtin shader values and matrices, frame statistics, render-target
// bookkeeping, default vertex buffers, the dynamic vertex buffer, the buffer
// registry) and declares its operations in the fixed table order of
// GfxDeviceOperations.h. One device is current per process.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDeviceOperations.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"
#include "Runtime/Objects/Modules/GfxDeviceModule.h"

class GfxDevice;
class ImmediateModeBatcher;
class GeometryJobTasks;
struct DynamicMeshBatchState;

// One record of ExecuteAsync: the device is stored into it before the
// function runs, and its completion operation runs after.
struct GfxDeviceAsyncCommandArgs
{
    GfxDevice* device = nullptr;

    virtual ~GfxDeviceAsyncCommandArgs() {}
    virtual void Complete() {}
};

// A projection's clip depth from -w..w to 0..w (w..0 reversed), as devices
// that do not draw in GL's clip space take it.
void ConvertClipDepthToZeroToOne(Matrix4x4f& matrix, bool reversedZ);

enum MatrixDirtyBits : uint32_t
{
    kViewMatrixChanged = 1u << 0,
    kProjectionMatrixChanged = 1u << 1
};

class GfxDevice : public IGfxDevice
{
public:
    explicit GfxDevice(MemoryLabel label = kMemGfxDevice);
    ~GfxDevice() override;
    GfxDevice(const GfxDevice&) = delete;
    GfxDevice& operator=(const GfxDevice&) = delete;

#define GFX_DEVICE_DECLARE_PURE(ret, name, params, handling) virtual ret name params = 0;
#define GFX_DEVICE_DECLARE_BASE(ret, name, params, handling) virtual ret name params;
    GFX_DEVICE_OPERATIONS(GFX_DEVICE_DECLARE_PURE, GFX_DEVICE_DECLARE_BASE)
#undef GFX_DEVICE_DECLARE_PURE
#undef GFX_DEVICE_DECLARE_BASE


    // Non-virtual state access.
    MemoryLabel GetMemoryLabel() const { return m_MemoryLabel; }
    GfxRendererID GetRenderer() const { return m_Renderer; }
    void SetRenderer(GfxRendererID renderer) { m_Renderer = renderer; }
    BuiltinShaderParamValues& GetBuiltinParamValues() { return m_BuiltinParamValues; }
    const BuiltinShaderParamValues& GetBuiltinParamValues() const { return m_BuiltinParamValues; }
    GfxDeviceStats& GetFrameStats() { return m_Stats; }
    const GfxDeviceStats& GetSavedStats() const { return m_SavedStats; }
    uint32_t GetMatrixDirtyBits() const { return m_MatrixDirtyBits; }
    void ClearMatrixDirtyBits() { m_MatrixDirtyBits = 0; }
    bool GetProjectionFlip() const { return m_ProjectionFlip; }
    bool GetUserWindingFlip() const { return m_UserWindingFlip; }
    int32_t GetForcedCullMode() const { return m_ForcedCullMode; }
    int32_t GetUserStateValue() const { return m_UserStateValue; }
    int32_t GetFramesInFlight() const { return m_FramesInFlight; }
    int32_t GetMipLevel() const { return m_MipLevel; }
    int32_t GetCubeFace() const { return m_CubeFace; }
    int32_t GetDepthSlice() const { return m_DepthSlice; }
    int32_t GetStereoRenderMode() const { return m_StereoRenderMode; }
    // Programs reach it through BindPreparedPrograms, not SetShadersMainThread.
    bool IsThreadableBackend() const { return m_ThreadableBackend; }
    // Between a back end's BeginFrame and its EndFrame.
    bool IsInsideFrame() const { return m_InsideFrame; }
    int32_t GetBackendModeWord() const { return m_BackendModeWord; }
    // The bytes all render textures hold on the device.
    int64_t GetRenderTextureMemory() const { return m_RenderTextureMemory; }
    // Null once the device's helpers are released.
    ImmediateModeBatcher* GetImmediateModeBatcher() const { return m_ImmediateBatcher; }
    // The fill-job bookkeeping; callers take buffer fill job handles from
    // its allocator.
    GeometryJobTasks& GetGeometryJobTasks() { return *m_GeometryJobs; }
    void AddRenderTextureMemory(int64_t bytes) { m_RenderTextureMemory += bytes; }

protected:
    friend DynamicVBO& GetDynamicVBO(GfxDevice& device);
    friend GfxBuffer* GetDefaultVertexBuffer(GfxDevice& device, int32_t kind, int32_t vertexCount, int32_t* stride);
    friend void SetRenderTargets(GfxDevice& device, const RenderTargetSetup& setup);
    friend void RegisterGfxBuffer(GfxDevice& device, GfxBuffer* buffer);
    friend void UnregisterGfxBuffer(GfxDevice& device, GfxBuffer* buffer);
    friend void ReleaseDeviceHelpers(GfxDevice& device);
    friend void DestroyDeviceDynamicVBO(GfxDevice& device);
    friend GfxBuffer* GetGfxBufferListHead(GfxDevice& device);

    MemoryLabel m_MemoryLabel;
    BuiltinShaderParamValues m_BuiltinParamValues;
    Matrix4x4f m_WorldMatrix;
    Matrix4x4f m_ProjectionMatrix;
    Matrix4x4f m_WorldViewMatrix;
    bool m_WorldViewDirty;
    GfxDeviceStats m_Stats;
    GfxDeviceStats m_SavedStats;
    bool m_RenderTargetFlag;
    int32_t m_MipLevel;
    int32_t m_CubeFace;
    int32_t m_DepthSlice;
    int32_t m_RenderTargetWord;
    int32_t m_StereoRenderMode;
    GfxBuffer* m_DefaultVertexBuffers[3];
    float m_GlobalDepthBias;
    float m_GlobalSlopeDepthBias;
    int32_t m_UserStateValue;
    bool m_ProjectionFlip;
    bool m_UserWindingFlip;
    int32_t m_ForcedCullMode;
    uint32_t m_MatrixDirtyBits;
    GfxRendererID m_Renderer;
    int32_t m_FramesInFlight;
    int32_t m_BackendModeWord;
    RenderSurfaceBase* m_BackBufferColorSurface;
    RenderSurfaceBase* m_BackBufferDepthSurface;
    dynamic_array<JobFence> m_AsyncRenderJobFences;
    std::atomic<DynamicVBO*> m_DynamicVBO;
    GfxBuffer* m_BufferListHead;
    bool m_ThreadableBackend = false;
    bool m_InsideFrame;
    int64_t m_RenderTextureMemory = 0;
    ImmediateModeBatcher* m_ImmediateBatcher = nullptr;
    GeometryJobTasks* m_GeometryJobs = nullptr;
    // Made by the first BeginDynamicMeshBatch.
    DynamicMeshBatchState* m_DynamicMeshBatch = nullptr;
};

// The base of the two back ends.
class GfxThreadableDevice : public GfxDevice
{
public:
    explicit GfxThreadableDevice(MemoryLabel label = kMemGfxDevice) : GfxDevice(label) { m_ThreadableBackend = true; }

    virtual void OnDeviceCreated(bool onRenderThread) = 0;
    virtual void BindPreparedPrograms(const PreparedProgramStages& stages) = 0;
};
