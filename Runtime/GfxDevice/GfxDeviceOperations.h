/*
 * Holds one list of graphics device operations as a macro, together with the enum that its last
 * column draws on. Code that includes it supplies two macros of its own, and each row then expands
 * into what that code needs, such as a declaration or a forwarding body. Signatures, order and
 * handling thus come from one place and cannot drift apart between users. Since position in the
 * list decides the table slot, inserting, moving or removing a row shifts the rows after it, and
 * code built against the old order must be rebuilt with it.
 */
#pragma once
// The graphics device's operations in their fixed table order. Every device,
// the threaded client and the command stream are laid out by this one list;
// the destructor pair takes the first two table slots, so the first entry
// below is slot 2.
//
// GFX_DEVICE_OPERATIONS(PURE, BASE) expands PURE(ret, name, params, handling)
// for an operation every concrete device implements and
// BASE(ret, name, params, handling) for one whose base behaviour lives in
// GfxDevice. No name is overloaded. The handling column says how the threaded
// device client treats the operation (GfxClientHandling below, without its
// prefix).
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The list names these without the prefix, so an expansion has to paste it on: Serialize becomes
// kGfxClientHandlingSerialize, and renaming an enumerator means changing its rows too. The first
// three differ in when they record. With a render thread present but the client not serializing, a
// Serialize row is forwarded, while Threaded and Either rows are recorded. With the client
// serializing, Serialize and Either rows are recorded. Cached suits queries such as GetViewport,
// answered without asking the back end; Forward and HandOver differ in whether the client holds
// the API context during the call.
enum GfxClientHandling : int32_t
{
    // Recorded while the client serializes, else forwarded.
    kGfxClientHandlingSerialize,
    // Recorded whenever a render thread exists, else forwarded.
    kGfxClientHandlingThreaded,
    // Recorded while threaded or serializing, forwarded only when neither.
    kGfxClientHandlingEither,
    // Answered or done by the client alone: never recorded, never forwarded.
    kGfxClientHandlingCached,
    // Always the back end's, on the calling thread.
    kGfxClientHandlingForward,
    // The back end's, asked while the client holds the API context.
    kGfxClientHandlingHandOver,
    // The GfxDevice base behaviour, unchanged.
    kGfxClientHandlingBase
};

// Parameters sit in their own parentheses so that their commas do not split the macro arguments. A
// PURE that builds "virtual ret name params = 0;" turns the SetSRGBWrite row into "virtual void
// SetSRGBWrite(bool enable) = 0;". InvalidateState is row 1 in slot 2, so row n lands in slot n +
// 1 and GetBackendFeatureLevel, row 4, in slot 5. Group headings must remain block comments: the
// backslashes join the lines before comments are removed, so a // would swallow the remaining
// rows. A row added after BindRenderTargets needs a backslash on that line first.
#define GFX_DEVICE_OPERATIONS(PURE, BASE) \
    /* 1. Lifetime, state and jobs */ \
    BASE(void, InvalidateState, (), Serialize) \
    BASE(void, BeginNativePluginCall, (), Cached) \
    BASE(void, EndNativePluginCall, (), Cached) \
    BASE(int32_t, GetBackendFeatureLevel, (), Forward) \
    BASE(void, SetGraphicsTier, (int32_t tier), Base) \
    BASE(void, SetFramesInFlight, (int32_t count), Serialize) \
    PURE(void, Clear, (uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil), Serialize) \
    BASE(void, SetProjectionFlipY, (bool flip), Serialize) \
    BASE(void, BlendBarrier, (), Serialize) \
    BASE(int32_t, GetRenderJobCount, (), Forward) \
    BASE(int32_t, GetMinRenderJobItems, (), Forward) \
    /* 2. Render-state objects and fixed-function switches */ \
    PURE(const DeviceBlendState*, CreateBlendState, (const GfxBlendState& state), Serialize) \
    PURE(const DeviceDepthState*, CreateDepthState, (const GfxDepthState& state), Serialize) \
    PURE(const DeviceStencilState*, CreateStencilState, (const GfxStencilState& state), Serialize) \
    PURE(const DeviceRasterState*, CreateRasterState, (const GfxRasterState& state), Serialize) \
    PURE(void, SetBlendState, (const DeviceBlendState* state), Serialize) \
    PURE(void, SetRasterState, (const DeviceRasterState* state), Serialize) \
    PURE(void, SetDepthState, (const DeviceDepthState* state), Serialize) \
    PURE(void, SetStencilState, (const DeviceStencilState* state, int32_t stencilRef), Serialize) \
    BASE(void, SetUserStateValue, (int32_t value), Cached) \
    PURE(void, SetSRGBWrite, (bool enable), Serialize) \
    PURE(bool, GetSRGBWrite, (), Cached) \
    PURE(void, SetUserWindingFlip, (bool flip), Serialize) \
    PURE(void, SetCullOverride, (int32_t cullMode), Serialize) \
    PURE(void, SetWireframe, (bool wireframe), Serialize) \
    PURE(bool, GetWireframe, (), Cached) \
    /* 3. Matrices */ \
    BASE(void, SetWorldMatrixWithWinding, (const Matrix4x4f& matrix, uint32_t transformType), Base) \
    BASE(void, SetWorldMatrix, (const Matrix4x4f& matrix), Serialize) \
    BASE(void, SetViewMatrix, (const Matrix4x4f& matrix), Serialize) \
    BASE(void, SetProjectionMatrix, (const Matrix4x4f& matrix), Serialize) \
    BASE(void, UpdateViewProjectionMatrix, (), Serialize) \
    BASE(const Matrix4x4f&, GetWorldViewMatrix, (), Base) \
    BASE(const Matrix4x4f&, GetWorldMatrix, (), Base) \
    BASE(const Matrix4x4f&, GetViewMatrix, (), Base) \
    BASE(const Matrix4x4f&, GetProjectionMatrix, (), Base) \
    BASE(const Matrix4x4f&, GetApiProjectionMatrix, (), Base) \
    BASE(void, ToApiProjectionMatrix, (Matrix4x4f& matrix, bool glClipSpace, bool flip), Base) \
    PURE(void, SetMirroredWinding, (bool mirrored), Serialize) \
    /* 4. Viewport and scissor */ \
    PURE(void, SetViewport, (const RectInt& rect), Serialize) \
    PURE(RectInt, GetViewport, (), Cached) \
    PURE(void, SetScissorRect, (const RectInt& rect), Serialize) \
    PURE(void, DisableScissor, (), Serialize) \
    PURE(bool, IsScissorEnabled, (), Cached) \
    PURE(RectInt, GetScissorRect, (), Cached) \
    /* 5. Textures, samplers, property sheets and programs */ \
    PURE(void, SetTextures, (int32_t shaderStage, int32_t count, const GfxTextureParam* textures), Serialize) \
    PURE(void, ApplySamplerSettings, (TextureID texture, const GfxSamplerSettings& settings), Either) \
    PURE(void, ApplyPropertySheetCopy, (const ShaderPropertySheet& sheet), Serialize) \
    BASE(void, ApplyPropertySheetShared, (const ShaderPropertySheet& sheet), Serialize) \
    BASE(GpuProgram*, CreateGpuProgram, (int32_t programType, const void* code, size_t codeSize, GpuProgramCreationRecord* record), Threaded) \
    PURE(void, SetShadersMainThread, (const ShaderStageValues* stages, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties), Serialize) \
    PURE(bool, HasProgramBound, (int32_t shaderStage), Cached) \
    PURE(void, DestroySubProgram, (Varnith::SubProgram* subProgram), Serialize) \
    BASE(void, DestroyGpuProgram, (GpuProgram* program), Threaded) \
    BASE(void, UpdateConstantBuffer, (int32_t nameID, size_t size, const void* data), Serialize) \
    /* 6. Buffers and draws */ \
    PURE(GfxBuffer*, CreateBuffer, (const GfxBufferDesc& desc, const void* initialData, uint32_t flags), Serialize) \
    PURE(void, UpdateBuffer, (GfxBuffer* buffer, const void* data, uint32_t flags), Serialize) \
    PURE(void*, BeginBufferWrite, (GfxBuffer* buffer, size_t offset, size_t size), Serialize) \
    PURE(void, EndBufferWrite, (GfxBuffer* buffer, size_t bytesWritten), Serialize) \
    PURE(void, DeleteBuffer, (GfxBuffer* buffer), Serialize) \
    BASE(VertexDeclaration*, GetVertexDeclaration, (const VertexChannelLayout& layout), Cached) \
    BASE(void, DrawIndexedStreams, (GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration, uint32_t channelMask), Threaded) \
    BASE(void, DrawIndexedStreamsIndirect, (GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, GfxPrimitiveType topology, ComputeBufferID argsBuffer, uint32_t argsOffset, VertexDeclaration* declaration, uint32_t channelMask), Threaded) \
    /* 7. Geometry jobs, dynamic batches and deferred releases */ \
    BASE(void, ScheduleBufferFillJobs, (BufferFillFunction function, BufferFillJob* jobs, int32_t count), Threaded) \
    BASE(void, ScheduleChunkFillJobs, (ChunkFillFunction fill, ChunkCombineFunction combine, ChunkCompletionFunction completion, ChunkFillJob** jobs, int32_t count, GfxPrimitiveType topology, DynamicVBOChunkHandle* chunk, JobFence* fenceOut), Threaded) \
    BASE(void, WaitBufferFillJob, (uint32_t jobHandle), Threaded) \
    BASE(void, FinishBufferFillJobs, (), Threaded) \
    BASE(void, WaitAsyncRenderJobs, (), Base) \
    BASE(bool, BeginDynamicMeshBatch, (const DynamicMeshBatchSetup& setup), Threaded) \
    BASE(void, AppendDynamicMeshBatch, (const DynamicMeshBatchItem& item), Threaded) \
    BASE(void, EndDynamicMeshBatch, (int32_t transformType), Threaded) \
    BASE(void, CountPassSetup, (), Threaded) \
    BASE(void, ReleaseThreadShared, (ThreadSharedObject* object, int32_t memoryLabel), Threaded) \
    BASE(void, ReleaseThreadSharedTexture, (ThreadSharedObject* object), Threaded) \
    BASE(void, ReleaseThreadSharedTempJob, (ThreadSharedObject* object), Threaded) \
    /* 8. GPU skinning */ \
    BASE(GpuSkinPoseBuffer*, CreateSkinPoseBuffer, (), Threaded) \
    BASE(void, DeleteSkinPoseBuffer, (GpuSkinPoseBuffer* poseBuffer), Threaded) \
    BASE(void, UpdateSkinPoseBuffer, (GpuSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int32_t boneCount), Threaded) \
    BASE(void, SkinMeshOnGpu, (const GpuSkinningInfo& info, GfxBuffer* boneData, GpuSkinPoseBuffer* poseBuffer, GfxBuffer* destination), Threaded) \
    /* 9. Render surfaces and render targets */ \
    BASE(RenderSurfaceBase*, CreateRenderColorSurface, (TextureID texture, int32_t width, int32_t height, int32_t samples, int32_t depth, int32_t dimension, int32_t format, uint32_t flags), Base) \
    BASE(RenderSurfaceBase*, CreateRenderDepthSurface, (TextureID texture, int32_t width, int32_t height, int32_t samples, int32_t depth, int32_t dimension, int32_t depthFormat, uint32_t flags), Base) \
    BASE(void, DestroyRenderSurface, (RenderSurfaceHandle& surface), Base) \
    PURE(void, ResolveColorSurface, (RenderSurfaceBase* source, RenderSurfaceBase* destination), Serialize) \
    BASE(void, ResolveDepthIntoTexture, (RenderSurfaceBase* depthSurface, TextureID texture), Serialize) \
    PURE(void, DiscardContents, (RenderSurfaceBase* surface), Serialize) \
    BASE(void, ClearPendingResolveOnActiveTargets, (), Cached) \
    BASE(void, ClearPendingResolveOnSurface, (RenderSurfaceBase* surface), Cached) \
    PURE(RenderSurfaceBase*, GetActiveRenderColorSurface, (int32_t index), Cached) \
    PURE(RenderSurfaceBase*, GetActiveRenderDepthSurface, (), Cached) \
    PURE(int32_t, GetActiveRenderTargetCount, (), Cached) \
    BASE(int32_t, GetActiveRenderTargets, (RenderSurfaceBase** colors, RenderSurfaceBase** depth), Base) \
    BASE(int32_t, GetCurrentTargetWidth, (), Cached) \
    BASE(int32_t, GetCurrentTargetHeight, (), Cached) \
    BASE(bool, IsCurrentTargetBackBuffer, (), Cached) \
    BASE(RenderSurfaceBase*, GetBackBufferColorSurface, (), Base) \
    BASE(RenderSurfaceBase*, GetBackBufferDepthSurface, (), Base) \
    BASE(void, SetBackBufferColorDepthSurface, (RenderSurfaceBase* color, RenderSurfaceBase* depth), Serialize) \
    PURE(size_t, GetSurfaceRecordSize, (bool colorSurface), Cached) \
    BASE(RenderSurfaceBase*, AllocateSurfaceRecord, (bool colorSurface), Serialize) \
    BASE(void, FreeSurfaceRecord, (RenderSurfaceBase* surface), Serialize) \
    PURE(bool, CreateColorSurfaceObjects, (RenderSurfaceBase* surface, int32_t format), Serialize) \
    PURE(bool, CreateDepthSurfaceObjects, (RenderSurfaceBase* surface, int32_t depthFormat), Serialize) \
    PURE(void, DestroySurfaceObjects, (RenderSurfaceBase* surface), Serialize) \
    BASE(void, AliasSurfaceObjects, (RenderSurfaceBase* destination, const RenderSurfaceBase* source), Serialize) \
    BASE(void, RetargetSurfaceTexture, (RenderSurfaceBase* surface, TextureID previousTexture), Serialize) \
    BASE(bool, IsRenderTargetSizeValid, (int32_t width, int32_t height), Forward) \
    BASE(void, SetSurfaceFlags, (RenderSurfaceBase* surface, uint32_t flags), Serialize) \
    /* 10. Textures */ \
    BASE(TextureID, CreateTextureID, (), Base) \
    BASE(void, FreeTextureID, (TextureID texture), Base) \
    BASE(void, RegisterNativeTexture, (TextureID texture, void* nativeTexture), Serialize) \
    BASE(void, UnregisterNativeTexture, (TextureID texture), Serialize) \
    PURE(void, UploadTexture2D, (TextureID texture, int32_t dimension, const uint8_t* data, size_t dataSize, int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace), Either) \
    PURE(void, UploadTextureSubData2D, (TextureID texture, const uint8_t* data, size_t dataSize, int32_t mipLevel, int32_t x, int32_t y, int32_t width, int32_t height, int32_t format, int32_t colorSpace), Either) \
    PURE(void, UploadTextureCube, (TextureID texture, const uint8_t* data, size_t dataSize, int32_t faceDataSize, int32_t size, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace), Either) \
    PURE(void, UploadTexture3D, (TextureID texture, const uint8_t* data, size_t dataSize, int32_t width, int32_t height, int32_t depth, int32_t format, int32_t mipCount, uint32_t uploadFlags), Either) \
    PURE(void, DeleteTexture, (TextureID texture), Serialize) \
    BASE(void, UploadTexture2DArray, (TextureID texture, const uint8_t* data, size_t elementSize, int32_t elementCount, int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace), Either) \
    BASE(void, UploadTextureCubeArray, (TextureID texture, const uint8_t* data, size_t elementSize, int32_t elementCount, int32_t size, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace), Either) \
    BASE(void, GenerateSurfaceMips, (RenderSurfaceBase* surface), Serialize) \
    BASE(void, CopyTexture, (TextureID source, TextureID destination), Either) \
    BASE(void, CopyTextureElement, (TextureID source, int32_t sourceElement, int32_t sourceMip, TextureID destination, int32_t destinationElement, int32_t destinationMip), Either) \
    BASE(void, CopyTextureRegion, (TextureID source, int32_t sourceElement, int32_t sourceMip, const RectInt& sourceRect, TextureID destination, int32_t destinationElement, int32_t destinationMip, int32_t destinationX, int32_t destinationY), Either) \
    BASE(SparseTextureInfo, CreateSparseTexture, (TextureID texture, int32_t width, int32_t height, int32_t format, int32_t mipCount), Serialize) \
    BASE(void, UploadSparseTextureTile, (TextureID texture, int32_t tileX, int32_t tileY, int32_t mip, const uint8_t* data, size_t dataSize, int32_t rowPitch), Serialize) \
    /* 11. Frame lifecycle, presentation, fences and API context */ \
    PURE(bool, PresentsAtLoopEnd, (), Cached) \
    BASE(void, ClearVertexDeclarationCache, (), Cached) \
    PURE(void, BeginFrame, (), Serialize) \
    PURE(void, EndFrame, (), Serialize) \
    PURE(void, PresentFrame, (), Serialize) \
    BASE(void, PresentFrameWithVSync, (int32_t vsyncInterval), Serialize) \
    BASE(void, NotifyDynamicVBOFrameEnd, (uint32_t frameNumber), Threaded) \
    PURE(bool, IsDeviceUsable, (), Forward) \
    BASE(bool, TryRecoverDevice, (), HandOver) \
    BASE(void, ReservedHook, (), Forward) \
    BASE(void, FlushCommands, (), Serialize) \
    PURE(void, FinishRendering, (), Serialize) \
    BASE(uint32_t, InsertCPUFence, (), Threaded) \
    BASE(uint32_t, GetNextCPUFence, (), Threaded) \
    BASE(void, WaitOnCPUFence, (uint32_t fence), Threaded) \
    BASE(void, AcquireApiContext, (), Threaded) \
    BASE(void, ReleaseApiContext, (), Threaded) \
    /* 12. Immediate mode */ \
    BASE(void, ImmediateVertex, (float x, float y, float z), Serialize) \
    BASE(void, ImmediateNormal, (float x, float y, float z), Serialize) \
    BASE(void, ImmediateColor, (float r, float g, float b, float a), Serialize) \
    BASE(void, ImmediateTexCoordAll, (float x, float y, float z), Serialize) \
    BASE(void, ImmediateTexCoord, (int32_t unit, float x, float y, float z), Serialize) \
    BASE(void, ImmediateBegin, (GfxPrimitiveType type, uint32_t channelMask), Serialize) \
    BASE(void, ImmediateEnd, (), Serialize) \
    /* 13. Read-back, draw hooks and contexts */ \
    PURE(bool, CaptureScreenshot, (int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba32), Serialize) \
    PURE(bool, ReadTargetIntoImage, (const RectInt& source, ImageReference& image, int32_t destinationX, int32_t destinationY), Serialize) \
    PURE(void, CopyTargetToSurface, (const RectInt& source, RenderSurfaceBase* destination, int32_t destinationX, int32_t destinationY), Serialize) \
    PURE(void, PrepareDrawState, (), Cached) \
    BASE(void, AfterDrawCall, (), Base) \
    BASE(void, SetActiveContext, (void* context), Serialize) \
    /* 14. Statistics */ \
    BASE(void, ResetFrameStats, (), Serialize) \
    BASE(void, BeginFrameStats, (), Serialize) \
    BASE(void, EndFrameStats, (), Serialize) \
    BASE(void, SaveStats, (), Serialize) \
    BASE(void, RestoreStats, (), Serialize) \
    BASE(void, PullWorkerStats, (), Threaded) \
    /* 15. Depth bias, debug names, formats and native handles */ \
    BASE(void, SetGlobalDepthBias, (float bias, float slopeBias), Serialize) \
    BASE(void, GetGlobalDepthBias, (float& bias, float& slopeBias), Base) \
    BASE(void, SetTextureName, (TextureID texture, const char* name), Serialize) \
    BASE(void, SetRenderSurfaceName, (RenderSurfaceBase* surface, const char* name), Serialize) \
    BASE(void, SetBufferName, (GfxBuffer* buffer, const char* name), Serialize) \
    BASE(void, SetGpuProgramName, (GpuProgram* program, const char* name), Serialize) \
    BASE(void, NotifyBatchMode, (int32_t mode), Base) \
    BASE(void, NotifyComputeDispatch, (ComputeProgramHandle* program, const ComputeKernelResources* kernel, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ), Base) \
    PURE(void, RecreateLostResources, (), Cached) \
    BASE(void, WakeRenderWorker, (), Cached) \
    BASE(int32_t, GetDefaultRenderTextureFormat, (), Forward) \
    BASE(int32_t, GetDefaultHDRRenderTextureFormat, (), Forward) \
    BASE(void*, GetNativeDevice, (), HandOver) \
    BASE(void*, GetNativeTexturePointer, (TextureID texture), HandOver) \
    BASE(void*, GetNativeVertexBufferPointer, (GfxBuffer* buffer), HandOver) \
    BASE(void*, GetNativeIndexBufferPointer, (GfxBuffer* buffer), HandOver) \
    BASE(void*, GetNativeComputeBufferPointer, (ComputeBufferID buffer), HandOver) \
    BASE(RenderSurfaceBase*, UnwrapProxySurface, (RenderSurfaceBase* surface), Cached) \
    /* 16. Native plug-in events */ \
    BASE(void, BroadcastPluginDeviceEvent, (int32_t event), Serialize) \
    BASE(void, RunPluginCallback, (PluginRenderEventFunction callback, int32_t eventID), Serialize) \
    /* 17. Compute and draws without vertex buffers */ \
    BASE(ComputeBufferID, CreateComputeBufferID, (), Base) \
    BASE(void, FreeComputeBufferID, (ComputeBufferID buffer), Base) \
    BASE(void, SetComputeBufferData, (ComputeBufferID buffer, const void* data, size_t size, size_t offset), Serialize) \
    BASE(void, GetComputeBufferData, (ComputeBufferID buffer, void* destination, size_t size, size_t offset), Serialize) \
    BASE(void, SetComputeBufferCounterValue, (ComputeBufferID buffer, uint32_t value), Serialize) \
    BASE(void, CopyComputeBufferCount, (ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset), Serialize) \
    BASE(void, BindWritableTexture, (int32_t index, TextureID texture), Serialize) \
    BASE(void, BindWritableBuffer, (int32_t index, ComputeBufferID buffer), Serialize) \
    BASE(void, UnbindWritableTargets, (), Serialize) \
    BASE(bool, HasWritableTarget, (), Cached) \
    BASE(ComputeProgramHandle*, CreateComputeProgram, (const uint8_t* code, size_t codeSize), Serialize) \
    BASE(void, DestroyComputeProgram, (ComputeProgramHandle* program), Serialize) \
    BASE(void, BindComputeKernelResources, (ComputeProgramHandle* program, ComputeKernelResources* kernel, ComputeConstantBufferList* constantBuffers, ComputeUniformList* uniforms, bool update), Serialize) \
    BASE(void, CreateComputeConstantBuffers, (int32_t count, const uint32_t* sizes, ComputeBufferID* idsOut), Serialize) \
    BASE(void, DestroyComputeConstantBuffers, (int32_t count, const ComputeBufferID* ids), Serialize) \
    BASE(void, CreateComputeBuffer, (ComputeBufferID buffer, size_t count, size_t stride, uint32_t flags), Serialize) \
    BASE(void, DestroyComputeBuffer, (ComputeBufferID buffer), Serialize) \
    BASE(void, SetComputeUniform, (ComputeProgramHandle* program, const ComputeUniformDesc& uniform, size_t size, const void* data), Base) \
    BASE(void, UpdateComputeConstantBuffers, (int32_t count, const ComputeBufferID* ids, uint32_t dirtyMask, const uint8_t* data, const uint32_t* sizes, const uint32_t* offsets, const int32_t* bindings), Serialize) \
    BASE(void, UpdateComputeResources, (const ComputeBufferSet& resources), Serialize) \
    BASE(void, SetComputeProgram, (ComputeProgramHandle* program), Serialize) \
    BASE(void, DispatchComputeProgram, (ComputeProgramHandle* program, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ), Serialize) \
    BASE(void, DispatchComputeProgramIndirect, (ComputeProgramHandle* program, ComputeBufferID argsBuffer, uint32_t argsOffset), Serialize) \
    BASE(void, DrawWithoutVertexBuffers, (GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount), Serialize) \
    BASE(void, DrawWithoutVertexBuffersIndirect, (GfxPrimitiveType topology, ComputeBufferID argsBuffer, uint32_t argsOffset), Serialize) \
    BASE(void, DrawIndexedWithoutVertexBuffers, (GfxPrimitiveType topology, GfxBuffer* indexBuffer, int32_t indexCount, int32_t instanceCount, int32_t baseVertex), Serialize) \
    BASE(void, DrawIndexedWithoutVertexBuffersIndirect, (GfxPrimitiveType topology, GfxBuffer* indexBuffer, ComputeBufferID argsBuffer, uint32_t argsOffset), Serialize) \
    /* 18. Stereo, VR and displays */ \
    BASE(void, SetStereoEye, (int32_t eye), Serialize) \
    BASE(void, DiscardDepthStencil, (int32_t mode), Serialize) \
    BASE(void, SetStereoRenderMode, (int32_t mode), Serialize) \
    BASE(void, SetStereoScaleOffset, (float scaleX, float scaleY, float offsetX, float offsetY), Base) \
    BASE(void, ForwardToVRDevice, (int32_t a, int32_t b), Serialize) \
    BASE(bool, ReservedFlagQuery, (), Forward) \
    BASE(uint64_t, GetDeviceCacheKey, (), Cached) \
    BASE(int32_t, ReservedValueQuery, (), Base) \
    BASE(void, SetActiveDisplay, (int32_t displayIndex), Serialize) \
    /* 19. Asynchronous uploads, submission mode, state transfer and async commands */ \
    BASE(void, ProcessAsyncResourceUploads, (int32_t timeSliceMs, int32_t bufferSizeMB, uint32_t flags), Serialize) \
    BASE(void, WaitForAsyncResourceUpload, (uint32_t uploadFence, int32_t timeSliceMs, int32_t bufferSizeMB), Serialize) \
    BASE(bool, UsesLockedSubmission, (), Base) \
    BASE(bool, AreGraphicsJobsDisabled, (), Cached) \
    BASE(void, SaveDeviceState, (GfxDeviceStateRecord& record), Base) \
    BASE(void, RestoreDeviceState, (const GfxDeviceStateRecord& record), Base) \
    BASE(void, CopyDeviceStateFrom, (GfxDevice& other), Cached) \
    BASE(void, ExecuteAsync, (int32_t count, GfxDeviceAsyncFunction function, GfxDeviceAsyncCommandArgs** args, void* userData, const JobFence& dependency), Base) \
    BASE(RenderSurfaceBase*, AllocateHandleRecord, (), Cached) \
    BASE(void, FillHandleRecord, (RenderSurfaceHandle& slot, RenderSurfaceBase* source, int32_t value), Cached) \
    BASE(void, FreeHandleRecord, (RenderSurfaceHandle& slot), Cached) \
    /* 20. Device factories */ \
    PURE(DynamicVBO*, CreateDynamicVBO, (), Cached) \
    PURE(void, BindRenderTargets, (const RenderTargetSetup& setup), Serialize)
