#pragma once
// The graphics device on OpenGL ES (and the desktop GL levels served by the
// same table). It runs on the thread that owns the GL context, reaches GL
// through its function table and state cache, keeps one record per native
// context it has been activated on, and tracks GPU writes so memory barriers
// are issued only after a real write.
#include <cstdint>
#include <type_traits>
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Runtime/GfxDevice/opengles/GlesDeviceState.h"
#include "Runtime/GfxDevice/opengles/VertexAttributesGLES.h"
#include "Runtime/GfxDevice/opengles/VertexDeclarationGLES.h"

class ComputeResourcesGLES;
class ContextMapGLES;
class FramebufferManagerGLES;
struct TextureRecordGLES;
struct TextureUploadDesc;

// Context levels: 1-4 OpenGL ES 2.0, 3.0, 3.1, 3.1 AEP; 5-12 OpenGL 3.2-4.5.
enum { kContextLevelCount = 13 };

// The level's name for logs (with " (no extensions)" under "-force-clamped").
const char* GetContextLevelName(int32_t level);

enum MemoryBarrierKind : int32_t
{
    kBarrierVertexAttribArray = 0,
    kBarrierElementArray = 1,
    kBarrierUniform = 2,
    kBarrierTextureFetch = 3,
    kBarrierShaderImageAccess = 4,
    kBarrierCommand = 5,
    kBarrierPixelBuffer = 6,
    kBarrierTextureUpdate = 7,
    kBarrierBufferUpdate = 8,
    kBarrierFramebuffer = 9,
    kBarrierTransformFeedback = 10,
    kBarrierAtomicCounter = 11,
    kBarrierShaderStorage = 12,
    kMemoryBarrierKindCount = 13
};

// Barrier bits relevant to the next draw, indirect draw or dispatch.
enum : uint32_t
{
    kDrawBarrierMask = 0x3C2F,
    kIndirectDrawBarrierMask = 0x3C6F,
    kDispatchBarrierMask = 0x382C
};

class GfxDeviceGLES final : public GfxThreadableDevice
{
public:
    GfxDeviceGLES();
    ~GfxDeviceGLES() override;

    // False when no GL context could be made current (the device is then
    // unusable and its creator destroys it).
    bool InitGLESDevice(int32_t level);

    // Lifetime and state.
    void InvalidateState() override;
    void BeginNativePluginCall() override;
    void EndNativePluginCall() override;
    int32_t GetBackendFeatureLevel() override;
    void Clear(uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil) override;
    void SetProjectionFlipY(bool flip) override;
    void BlendBarrier() override;

    // Render state.
    const DeviceBlendState* CreateBlendState(const GfxBlendState& state) override;
    const DeviceDepthState* CreateDepthState(const GfxDepthState& state) override;
    const DeviceStencilState* CreateStencilState(const GfxStencilState& state) override;
    const DeviceRasterState* CreateRasterState(const GfxRasterState& state) override;
    void SetBlendState(const DeviceBlendState* state) override;
    void SetRasterState(const DeviceRasterState* state) override;
    void SetDepthState(const DeviceDepthState* state) override;
    void SetStencilState(const DeviceStencilState* state, int32_t stencilRef) override;
    void SetSRGBWrite(bool enable) override;
    bool GetSRGBWrite() override;
    void SetUserWindingFlip(bool flip) override;
    void SetCullOverride(int32_t cullMode) override;
    void SetWireframe(bool wireframe) override;
    bool GetWireframe() override;
    void SetMirroredWinding(bool mirrored) override;
    void SetViewport(const RectInt& rect) override;
    RectInt GetViewport() override;
    void SetScissorRect(const RectInt& rect) override;
    void DisableScissor() override;
    bool IsScissorEnabled() override;
    RectInt GetScissorRect() override;

    // Programs and textures: binding comes with the program code.
    void SetTextures(int32_t shaderStage, int32_t count, const GfxTextureParam* textures) override;
    void ApplySamplerSettings(TextureID texture, const GfxSamplerSettings& settings) override;
    void ApplyPropertySheetCopy(const ShaderPropertySheet& sheet) override;
    void SetShadersMainThread(const ShaderStageValues* stages, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties) override;
    bool HasProgramBound(int32_t shaderStage) override;
    void DestroySubProgram(Varnith::SubProgram* subProgram) override;
    void DestroyGpuProgram(GpuProgram* program) override;
    void UpdateConstantBuffer(int32_t nameID, size_t size, const void* data) override;
    void SetWorldMatrix(const Matrix4x4f& matrix) override;

    // Buffers.
    GfxBuffer* CreateBuffer(const GfxBufferDesc& desc, const void* initialData, uint32_t flags) override;
    void UpdateBuffer(GfxBuffer* buffer, const void* data, uint32_t flags) override;
    void* BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size) override;
    void EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten) override;
    void DeleteBuffer(GfxBuffer* buffer) override;
    void* GetNativeVertexBufferPointer(GfxBuffer* buffer) override;
    void* GetNativeIndexBufferPointer(GfxBuffer* buffer) override;
    VertexDeclaration* GetVertexDeclaration(const VertexChannelLayout& layout) override;

    // Render surfaces and targets.
    void ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination) override;
    // The depth surface is the destination: the bound depth is blitted into it.
    void ResolveDepthIntoTexture(RenderSurfaceBase* depthSurface, TextureID texture) override;
    void DiscardContents(RenderSurfaceBase* surface) override;
    RenderSurfaceBase* GetActiveRenderColorSurface(int32_t index) override;
    RenderSurfaceBase* GetActiveRenderDepthSurface() override;
    int32_t GetActiveRenderTargetCount() override;
    size_t GetSurfaceRecordSize(bool colorSurface) override;
    bool CreateColorSurfaceObjects(RenderSurfaceBase* surface, int32_t format) override;
    bool CreateDepthSurfaceObjects(RenderSurfaceBase* surface, int32_t depthFormat) override;
    void DestroySurfaceObjects(RenderSurfaceBase* surface) override;
    void BindRenderTargets(const RenderTargetSetup& setup) override;
    void RetargetSurfaceTexture(RenderSurfaceBase* surface, TextureID previousTexture) override;
    void SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth) override;
    void GenerateSurfaceMips(RenderSurfaceBase* surface) override;
    void SetStereoEye(int32_t eye) override;
    void DiscardDepthStencil(int32_t mode) override;

    // Draws.
    void DrawIndexedStreams(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount,
        VertexDeclaration* declaration, uint32_t channelMask) override;
    void DrawWithoutVertexBuffers(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount) override;
    void DrawIndexedWithoutVertexBuffers(GfxPrimitiveType topology, GfxBuffer* indexBuffer, int32_t indexCount, int32_t instanceCount, int32_t firstIndex) override;
    // DrawIndexedStreams without its repeated-range fast path, which must
    // issue the same calls and counts; public for the tests that hold the
    // two together.
    void DrawIndexedStreamsGeneral(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, const DrawBuffersRange* ranges,
        int32_t rangeCount, const VertexDeclarationGLES& declaration, uint32_t channelMask);
    // Indirect draws take their arguments from a compute buffer; they count
    // no statistics.
    void DrawIndexedStreamsIndirect(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, GfxPrimitiveType topology,
        ComputeBufferID argsBuffer, uint32_t argsOffset, VertexDeclaration* declaration, uint32_t channelMask) override;
    void DrawWithoutVertexBuffersIndirect(GfxPrimitiveType topology, ComputeBufferID argsBuffer, uint32_t argsOffset) override;
    void DrawIndexedWithoutVertexBuffersIndirect(GfxPrimitiveType topology, GfxBuffer* indexBuffer, ComputeBufferID argsBuffer, uint32_t argsOffset) override;

    // Compute: only contexts whose caps report compute create anything.
    void CreateComputeBuffer(ComputeBufferID buffer, size_t count, size_t stride, uint32_t flags) override;
    void DestroyComputeBuffer(ComputeBufferID buffer) override;
    // Whole-buffer writes and reads: the offset must be 0.
    void SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size, size_t offset) override;
    void GetComputeBufferData(ComputeBufferID buffer, void* destination, size_t size, size_t offset) override;
    void SetComputeBufferCounterValue(ComputeBufferID buffer, uint32_t value) override;
    void CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset) override;
    // The GL buffer name.
    void* GetNativeComputeBufferPointer(ComputeBufferID buffer) override;
    void BindWritableTexture(int32_t index, TextureID texture) override;
    void BindWritableBuffer(int32_t index, ComputeBufferID buffer) override;
    void UnbindWritableTargets() override;
    bool HasWritableTarget() override;
    // The code is the GLSL source of one compute shader.
    ComputeProgramHandle* CreateComputeProgram(const uint8_t* code, size_t codeSize) override;
    void DestroyComputeProgram(ComputeProgramHandle* program) override;
    // Reads the program's thread-group size and its resources into the
    // kernel record and the two lists; with update, refreshes the bindings
    // of the entries already there by name.
    void BindComputeKernelResources(ComputeProgramHandle* program, ComputeKernelResources* kernel, ComputeConstantBufferList* constantBuffers,
        ComputeUniformList* uniforms, bool update) override;
    void CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, ComputeBufferID* idsOut) override;
    void DestroyComputeConstantBuffers(int32_t count, const ComputeBufferID* ids) override;
    void SetComputeUniform(ComputeProgramHandle* program, const ComputeUniformDesc& uniform, size_t size, const void* data) override;
    void UpdateComputeConstantBuffers(int32_t count, const ComputeBufferID* ids, uint32_t dirtyMask, const uint8_t* data, const uint32_t* sizes,
        const uint32_t* offsets, const int32_t* bindings) override;
    void UpdateComputeResources(const ComputeBufferSet& resources) override;
    void SetComputeProgram(ComputeProgramHandle* program) override;
    void DispatchComputeProgram(ComputeProgramHandle* program, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ) override;
    void DispatchComputeProgramIndirect(ComputeProgramHandle* program, ComputeBufferID argsBuffer, uint32_t argsOffset) override;
    ComputeResourcesGLES& GetComputeResources() { return *m_Compute; }

    // Textures.
    void UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, size_t dataSize, int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace) override;
    void UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t dataSize, int32_t mipLevel, int32_t x, int32_t y, int32_t width, int32_t height, int32_t format, int32_t colorSpace) override;
    void UploadTextureCube(TextureID texture, const uint8_t* data, size_t dataSize, int32_t faceDataSize, int32_t size, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace) override;
    void UploadTexture3D(TextureID texture, const uint8_t* data, size_t dataSize, int32_t width, int32_t height, int32_t depth, int32_t format, int32_t mipCount, uint32_t uploadFlags) override;
    void UploadTexture2DArray(TextureID texture, const uint8_t* data, size_t elementSize, int32_t elementCount, int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace) override;
    void UploadTextureCubeArray(TextureID texture, const uint8_t* data, size_t elementSize, int32_t elementCount, int32_t size, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace) override;
    void DeleteTexture(TextureID texture) override;
    SparseTextureInfo CreateSparseTexture(TextureID texture, int32_t width, int32_t height, int32_t format, int32_t mipCount) override;
    void UploadSparseTextureTile(TextureID texture, int32_t tileX, int32_t tileY, int32_t mip, const uint8_t* data, size_t dataSize, int32_t rowPitch) override;
    // Native textures: the handle is the GL texture name.
    void RegisterNativeTexture(TextureID texture, void* nativeTexture) override;
    void UnregisterNativeTexture(TextureID texture) override;
    void* GetNativeTexturePointer(TextureID texture) override;
    void CopyTexture(TextureID source, TextureID destination) override;
    void CopyTextureElement(TextureID source, int32_t sourceElement, int32_t sourceMip, TextureID destination, int32_t destinationElement, int32_t destinationMip) override;
    void CopyTextureRegion(TextureID source, int32_t sourceElement, int32_t sourceMip, const RectInt& sourceRect, TextureID destination, int32_t destinationElement,
        int32_t destinationMip, int32_t destinationX, int32_t destinationY) override;

    // Frames, presentation and the API context.
    bool PresentsAtLoopEnd() override;
    void BeginFrame() override;
    void EndFrame() override;
    void PresentFrame() override;
    bool IsDeviceUsable() override;
    bool TryRecoverDevice() override;
    void FlushCommands() override;
    void FinishRendering() override;
    void AcquireApiContext() override;
    void ReleaseApiContext() override;

    // Read-back and contexts.
    bool CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba32) override;
    bool ReadTargetIntoImage(const RectInt& source, ImageReference& image, int32_t destinationX, int32_t destinationY) override;
    void CopyTargetToSurface(const RectInt& source, RenderSurfaceBase* destination, int32_t destinationX, int32_t destinationY) override;
    void PrepareDrawState() override;
    // The native context handle as a pointer; 1 is the main context.
    void SetActiveContext(void* context) override;

    void RecreateLostResources() override;
    int32_t GetDefaultRenderTextureFormat() override;
    int32_t GetDefaultHDRRenderTextureFormat() override;
    DynamicVBO* CreateDynamicVBO() override;

    void OnDeviceCreated(bool onRenderThread) override;
    void BindPreparedPrograms(const PreparedProgramStages& stages) override;

    // GPU skinning through transform feedback.
    GpuSkinPoseBuffer* CreateSkinPoseBuffer() override;
    void DeleteSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer) override;
    void UpdateSkinPoseBuffer(GpuSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int32_t boneCount) override;
    void SkinMeshOnGpu(const GpuSkinningInfo& info, GfxBuffer* boneData, GpuSkinPoseBuffer* poseBuffer, GfxBuffer* destination) override;

    // Debug labels, where the context has them.
    void SetTextureName(TextureID texture, const char* name) override;
    void SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name) override;
    void SetBufferName(GfxBuffer* buffer, const char* name) override;
    void SetGpuProgramName(GpuProgram* program, const char* name) override;

    // ---- Back-end access ----
    GLFunctionTable& GetFunctionTable() { return m_Table; }
    GlesDeviceState& GetState() { return m_State; }
    VertexAttributeRequestGLES& GetVertexAttributeRequest() { return m_VertexAttributeRequest; }
    ContextMapGLES& GetContextMap() { return *m_ContextMap; }
    int32_t GetContextLevel() const { return m_Level; }
    // The back-buffer records of the context just activated.
    void PublishBackBuffer(RenderSurfaceBase* color, RenderSurfaceBase* depth);
    // Clears the bound target under forced write masks; the mask variants
    // stay bound until the caller's next state.
    void ClearWithMasks(bool color, bool depth, bool stencil, const float colorValue[4], int32_t stencilValue, float depthValue);
    // Surfaces whose mip chains are regenerated at the next target bind.
    void QueueMipRegeneration(RenderSurfaceBase* surface);
    void RegenerateQueuedMips();
    void ForgetMipRegeneration(RenderSurfaceBase* surface);

    // Memory barriers. A use of the kind by a resource written by the GPU
    // at writeEpoch issues the kind's barrier at once when the write is newer
    // than the kind's last barrier.
    void ResolveBarrierKind(uint64_t writeEpoch, MemoryBarrierKind kind);
    // The deferred form: the kind joins the barriers of the next draw or
    // dispatch.
    void DeferBarrierKind(uint64_t writeEpoch, MemoryBarrierKind kind);
    // One barrier for the pending kinds the coming work reads; then the
    // relevant mask returns to the draw mask. Inline: every draw asks, and
    // nearly always nothing is pending.
    void FlushPendingBarriers()
    {
        if (m_PendingBarriers != 0)
            IssuePendingBarriers();
    }
    void SetRelevantBarriers(uint32_t mask) { m_RelevantBarriers = mask; }
    // FlushPendingBarriers for work that writes resources stamped with the
    // epoch + 1: the counter then moves past that stamp even when nothing was
    // pending, so the first barrier after the work covers its writes and a
    // later read does not issue it again.
    void FlushPendingBarriersForWrites();
    uint64_t GetBarrierEpoch() const { return m_EpochCounter; }
    uint64_t GetLastBarrierEpoch(MemoryBarrierKind kind) const { return m_LastBarrierEpochs[kind]; }
    uint32_t GetPendingBarriers() const { return m_PendingBarriers; }
    uint32_t GetRelevantBarriers() const { return m_RelevantBarriers; }

private:
    void IssuePendingBarriers();
    // Where the bound program reads one of the six per-draw matrices:
    // a uniform location, or an offset in a constant buffer of the set.
    struct BuiltinMatrixBinding
    {
        bool present;
        bool arrayForm;
        int32_t location;
        int32_t constantBuffer;
    };
    enum { kBuiltinMatrixBindingCount = 6 };

    void ApplyWinding();
    // The shared start of every upload: the record (its GL texture made with
    // the dimension's target when missing) and the texture-update barrier
    // when the GPU wrote it since; null, logging, for a format outside the
    // GL format table or an extent that is not positive.
    TextureRecordGLES* PrepareTextureUpload(TextureID texture, int32_t dimension, int32_t format, int32_t width, int32_t height, int32_t depth);
    void UploadTextureOfDimension(TextureID texture, int32_t dimension, const TextureUploadDesc& desc);
    FramebufferManagerGLES& ActiveFramebuffers();
    void BindBuiltinMatrices(const GpuProgramParameters* parameters);
    void UploadBuiltinMatrix(int32_t slot, const Matrix4x4f& matrix);
    void CountRange(int32_t topology, uint32_t elements, uint32_t vertexCount, int32_t instances);
    void DrawRange(const GraphicsCaps& caps, GfxBuffer* indexBuffer, const DrawBuffersRange& range, int32_t baseVertex);
    void DrawRangesMovingAttributes(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, const DrawBuffersRange* ranges,
        int32_t rangeCount, const VertexDeclarationGLES& declaration, uint32_t channelMask);
    // The argument buffer's GL name (after the command barrier a GPU write
    // to it needs), or 0 when the id has no compute buffer.
    uint32_t IndirectArgumentsBuffer(ComputeBufferID argsBuffer);
    void StampDrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount);
    // Whether one of PrepareDrawState's tests has work, and PrepareDrawState
    // then; inline in the draws.
    bool IsDrawStatePending() const;
    void PrepareDrawStateForDraw();
    bool DrawRepeatedRange(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, const DrawBuffersRange& range,
        const VertexDeclarationGLES& declaration, uint32_t channelMask);

    ContextMapGLES* m_ContextMap;
    ComputeResourcesGLES* m_Compute;
    GLFunctionTable m_Table;
    GlesDeviceState m_State;
    // The raster state last asked for, before the global bias and the cull
    // override were applied to it.
    const RasterStateGLES* m_RequestedRaster;
    RectInt m_Viewport;
    RectInt m_Scissor;
    bool m_ScissorEnabled;
    bool m_MirroredWinding;
    bool m_SRGBRequested;
    bool m_SRGBApplied;
    bool m_MasterContextCreated;
    int32_t m_Level;
    uint64_t m_LastBarrierEpochs[kMemoryBarrierKindCount];
    uint64_t m_EpochCounter;
    uint32_t m_PendingBarriers;
    uint32_t m_RelevantBarriers;
    VertexDeclarationCacheGLES m_VertexDeclarations;
    VertexAttributeRequestGLES m_VertexAttributeRequest;
    BuiltinMatrixBinding m_BuiltinMatrices[kBuiltinMatrixBindingCount];
    dynamic_array<uint8_t> m_ParameterScratch;
    dynamic_array<RenderSurfaceBase*> m_MipRegeneration;
};

// Points the GL vertex attribute arrays at the streams of a draw
// (BindEveryVertexAttributeGLES). Inline, with the repeated request answered
// first: the draws of one mesh nearly always repeat the last request, which
// sets nothing. defaultVertexCount is the count, or a function giving it,
// called only when the attributes are really set (a repeated request never
// reads the default-value buffer).
template<class DefaultCount>
inline void BindVertexAttributesGLES(GfxDeviceGLES& device, uint32_t channelMask, const VertexDeclarationGLES& declaration, const VertexStreamSource* streams,
    int32_t firstVertex, int32_t streamCount, DefaultCount defaultVertexCount)
{
    const int32_t maximum = GetGraphicsCaps().gles.maxVertexAttributes;
    if (IsRepeatedVertexAttributeRequest(device.GetVertexAttributeRequest(), device.GetFunctionTable().GetVertexAttributeWrites(), channelMask, declaration,
            streams, firstVertex, streamCount, maximum))
        return;
    int32_t count;
    if constexpr (std::is_invocable_v<DefaultCount>)
        count = defaultVertexCount();
    else
        count = defaultVertexCount;
    BindEveryVertexAttributeGLES(device, channelMask, declaration, streams, firstVertex, streamCount, count, maximum);
}

// A device for the renderer (8, 11 or 17) initialised on the shell's main
// context; null when it could not be initialised.
GfxDeviceGLES* CreateGfxDeviceGLES(int32_t renderer);
