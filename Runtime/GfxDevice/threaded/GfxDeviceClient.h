#pragma once
// The device the engine talks to when its calls must be able to run on a
// render thread. Every operation is handled one of four ways: recorded as a
// command for the render thread's worker, forwarded to the back end on the
// calling thread, answered from the client's own copy of the state, or
// (later) run on the back end while it holds the API context. Threaded
// clients record, non-threaded ones forward, and a headless client has no
// back end at all.
#include <cstring>
#include <map>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/threaded/ClientProxies.h"
#include "Runtime/GfxDevice/threaded/GfxCommandStream.h"

class GfxDeviceWorker;
class ThreadedVertexDeclarationCache;

enum GfxClientCreationFlags : uint32_t
{
    kGfxClientThreaded = 0x01,
    kGfxClientBackendFlag = 0x02,
    kGfxClientDirect = 0x04,
    kGfxClientHeadless = 0x08,
    kGfxClientWorkerWithoutThread = 0x10,
    kGfxClientNoWorker = 0x20
};

// A device for the renderer under the flags: the back end itself (0x04), a
// headless client (0x08) or a client in front of a new back end. Null, with
// the threading state back at 0 and nothing left behind, when the back end
// cannot be made or the flags ask for a back end without a worker to make it.
GfxDevice* CreateClientGfxDevice(int32_t renderer, uint32_t flags);

// Where the client's recorders write: the live queue (level 0) or a display
// list's recording stream (level 1), with what that level has bound.
struct GfxRecordingLevel
{
    ThreadedStreamBuffer* stream = nullptr;
    int32_t userStateValue = 0;
    bool shadersSet = false;
    bool programBound[kShaderStageCount] = {};
};

template<size_t Size>
struct ClientDescriptorLess
{
    bool operator()(const void* a, const void* b) const { return memcmp(a, b, Size) < 0; }
};

class GfxDeviceClient : public GfxDevice
{
public:
    GfxDeviceClient(MemoryLabel label, bool threaded, uint32_t flags, uint32_t liveQueueSize);
    ~GfxDeviceClient() override;

    // Remembers the back end and takes its identity.
    void SetRealDevice(GfxDevice* device);
    GfxDevice* GetRealDevice() const { return m_RealDevice; }
    GfxDeviceWorker* GetWorker() const { return m_Worker; }
    bool IsThreaded() const { return m_Threaded; }
    bool IsSerializing() const { return m_Serialize; }
    ThreadedStreamBuffer& GetCurrentStream() { return *m_CurrentLevel->stream; }
    uint32_t GetCreationFlags() const { return m_Flags; }

    // 1. Lifetime, state and jobs
    void InvalidateState() override;
    void BeginNativePluginCall() override {}
    void EndNativePluginCall() override {}
    int32_t GetBackendFeatureLevel() override;
    void SetFramesInFlight(int32_t count) override;
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil) override;
    void SetProjectionFlipY(bool flip) override;
    void BlendBarrier() override;
    int32_t GetRenderJobCount() override;
    int32_t GetMinRenderJobItems() override;
    // 2. Render-state objects and switches
    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    void SetUserStateValue(int32_t value) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override { return m_SRGBWrite; }
    void SetUserWindingFlip(bool flip) override;
    void SetCullOverride(int32_t cullMode) override;
    void SetWireframe(bool wireframe) override;
    bool GetWireframe() override { return m_Wireframe; }
    // 3. Matrices
    void SetWorldMatrix(const Matrix4x4f& matrix) override;
    void SetViewMatrix(const Matrix4x4f& matrix) override;
    void SetProjectionMatrix(const Matrix4x4f& matrix) override;
    void UpdateViewProjectionMatrix() override;
    void SetMirroredWinding(bool mirrored) override;
    // 4. Viewport and scissor
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() override { return m_Viewport; }
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() override { return m_ScissorEnabled == 1; }
    int32_t GetScissorState() const { return m_ScissorEnabled; }
    RectInt GetScissorRect() override { return m_ScissorRect; }
    // 5. Textures, samplers, property sheets and programs
    void SetTextures(int32_t shaderStage, int32_t count, const GfxTextureParam* textures) override;
    void ApplySamplerSettings(TextureID texture, const GfxSamplerSettings& settings) override;
    void ApplyPropertySheetCopy(const ShaderPropertySheet& sheet) override;
    void SetShadersMainThread(const ShaderStageValues* stages, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties) override;
    bool HasProgramBound(int32_t shaderStage) override;
    void DestroySubProgram(Varnith::SubProgram* subProgram) override;
    void UpdateConstantBuffer(int32_t nameID, size_t size, const void* data) override;
    // 6. Buffers and draws
    GfxBuffer* CreateBuffer(const GfxBufferDesc& desc, const void* initialData, uint32_t flags) override;
    void UpdateBuffer(GfxBuffer* buffer, const void* data, uint32_t flags) override;
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout& layout) override;
    void DrawIndexedStreams(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration, uint32_t channelMask) override;
    // 9. Render surfaces and render targets
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    void DiscardContents(RenderSurfaceBase* surface) override;
    void ClearPendingResolveOnActiveTargets() override;
    void ClearPendingResolveOnSurface(RenderSurfaceBase* surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int32_t index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override { return m_ActiveDepth; }
    int32_t GetActiveRenderTargetCount() override { return m_ActiveColorCount; }
    int32_t GetCurrentTargetWidth() override;
    int32_t GetCurrentTargetHeight() override;
    bool IsCurrentTargetBackBuffer() override;
    size_t GetSurfaceRecordSize(bool) override { return sizeof(ClientSurfaceRecord); }
    RenderSurfaceBase* AllocateSurfaceRecord(bool colorSurface) override;
    void FreeSurfaceRecord(RenderSurfaceBase* surface) override;
    bool CreateColorSurfaceObjects(RenderSurfaceBase* surface, int32_t format) override;
    bool CreateDepthSurfaceObjects(RenderSurfaceBase* surface, int32_t depthFormat) override;
    void DestroySurfaceObjects(RenderSurfaceBase* surface) override;
    bool IsRenderTargetSizeValid(int32_t width, int32_t height) override;
    RenderSurfaceBase* UnwrapProxySurface(RenderSurfaceBase* surface) override { return BackendSurfaceOf(surface); }
    void BindRenderTargets(const RenderTargetSetup& setup) override;
    void PrepareDrawState() override;
    // 10. Textures
    void UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, size_t dataSize, int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t dataSize, int32_t mipLevel, int32_t x, int32_t y, int32_t width, int32_t height, int32_t format, int32_t colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, size_t dataSize, int32_t faceDataSize, int32_t size, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, size_t dataSize, int32_t width, int32_t height, int32_t depth, int32_t format, int32_t mipCount, uint32_t uploadFlags) override;
    void DeleteTexture(TextureID texture) override;
    // 11. Frame lifecycle and presentation
    bool PresentsAtLoopEnd() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsDeviceUsable() override;
    void FinishRendering() override;
    void AcquireApiContext() override {}
    void ReleaseApiContext() override {}
    // 13. Read-back and contexts
    bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba32) override;
    bool ReadTargetIntoImage(const RectInt& source, ImageReference& image, int32_t destinationX, int32_t destinationY) override;
    void CopyTargetToSurface(const RectInt& source, RenderSurfaceBase* destination, int32_t destinationX, int32_t destinationY) override;
    // 15. Depth bias, debug names
    void SetGlobalDepthBias(float bias, float slopeBias) override;
    void SetTextureName(TextureID texture, const char* name) override;
    void RecreateLostResources() override {}
    void WakeRenderWorker() override;
    int32_t GetDefaultRenderTextureFormat() override;
    int32_t GetDefaultHDRRenderTextureFormat() override;
    // 18. Stereo and cache key
    void SetStereoRenderMode(int32_t mode) override;
    uint64_t GetDeviceCacheKey() override { return m_DeviceCacheKey; }
    bool ReservedFlagQuery() override;
    bool AreGraphicsJobsDisabled() override;
    // 20. Device factories
    DynamicVBO* CreateDynamicVBO() override;

private:
    // Writes a command into the current stream.
    GfxCommandWriter& Writer() { return m_Writer; }
    void WriteCommand(GfxCommand id) { m_Writer.WriteCommand(id); }
    void RecordBufferData(const void* data, size_t length, bool byReference) { m_Writer.WriteBufferData(data, length, byReference); }
    ClientSurfaceRecord* NewSurfaceRecord(bool colorSurface, MemoryLabel label);
    void CopySurfaceDescription(RenderSurfaceBase& destination, const RenderSurfaceBase& source);
    void SetPendingResolve(RenderSurfaceBase* surface, int32_t state);
    void MarkReplacedTargets(const RenderTargetSetup& setup);
    void CheckTargetDimensions();
    bool IsCollectingStats() const { return m_Stats.collecting; }
    int32_t TargetDimension(bool width);
    // Runs a base update of the client's own state; the base's nested calls
    // (the view-projection update) are not recorded, the back end repeats
    // them when it replays the outer command.
    template<class Update>
    void UpdateOwnCopy(Update update)
    {
        m_UpdatingOwnCopy = true;
        update();
        m_UpdatingOwnCopy = false;
    }
    template<class Record, class Map, class Descriptor>
    Record* FindOrAddStateRecord(Map& map, const Descriptor& descriptor, bool& added);

    template<size_t Size>
    using StateMap = std::map<const void*, void*, ClientDescriptorLess<Size>, stl_allocator<std::pair<const void* const, void*>, kMemGfxThread> >;

    uint32_t m_Flags;
    GfxDeviceWorker* m_Worker;
    GfxDevice* m_RealDevice;
    bool m_Threaded;
    bool m_Serialize;
    int32_t m_RecordingDepth;
    GfxRecordingLevel m_Levels[2];
    GfxRecordingLevel* m_CurrentLevel;
    GfxCommandWriter m_Writer;
    StateMap<sizeof(GfxBlendState)> m_BlendStates;
    StateMap<sizeof(GfxDepthState)> m_DepthStates;
    StateMap<sizeof(GfxStencilState)> m_StencilStates;
    StateMap<sizeof(GfxRasterState)> m_RasterStates;
    RectInt m_Viewport;
    RectInt m_ScissorRect;
    int32_t m_ScissorEnabled;
    RenderSurfaceBase* m_ActiveColors[kMaxColorRenderTargets];
    RenderSurfaceBase* m_ActiveDepth;
    int32_t m_ActiveColorCount;
    bool m_RandomWriteTargetBound;
    int32_t m_ApiContextNesting;
    uint32_t m_LastCPUFence;
    uint32_t m_DeviceCacheKey;
    int32_t m_PresentCount;
    bool m_PresentPending;
    bool m_Wireframe;
    bool m_SRGBWrite;
    bool m_UpdatingOwnCopy = false;
    ThreadedVertexDeclarationCache* m_VertexDeclarations;
};
