#pragma once
// The graphics device's operations in their fixed table order. Every device,
// the threaded client and the command stream are laid out by this one list;
// the destructor pair takes the first two table slots, so the first entry
// below is slot 2.
//
// GFX_DEVICE_OPERATIONS(PURE, BASE) expands PURE(ret, name, params) for an
// operation every concrete device implements and BASE(ret, name, params) for
// one whose base behaviour lives in GfxDevice. No name is overloaded.
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

#define GFX_DEVICE_OPERATIONS(PURE, BASE) \
    /* 1. Lifetime, state and jobs */ \
    BASE(void, InvalidateState, ()) \
    BASE(void, BeginNativePluginCall, ()) \
    BASE(void, EndNativePluginCall, ()) \
    BASE(int32_t, GetBackendFeatureLevel, ()) \
    BASE(void, SetGraphicsTier, (int32_t tier)) \
    BASE(void, SetFramesInFlight, (int32_t count)) \
    PURE(void, Clear, (uint32_t clearFlags, const ColorRGBAf& color, float depth, int32_t stencil)) \
    BASE(void, SetProjectionFlipY, (bool flip)) \
    BASE(void, BlendBarrier, ()) \
    BASE(int32_t, GetRenderJobCount, ()) \
    BASE(int32_t, GetMinRenderJobItems, ()) \
    /* 2. Render-state objects and fixed-function switches */ \
    PURE(const DeviceBlendState*, CreateBlendState, (const GfxBlendState& state)) \
    PURE(const DeviceDepthState*, CreateDepthState, (const GfxDepthState& state)) \
    PURE(const DeviceStencilState*, CreateStencilState, (const GfxStencilState& state)) \
    PURE(const DeviceRasterState*, CreateRasterState, (const GfxRasterState& state)) \
    PURE(void, SetBlendState, (const DeviceBlendState* state)) \
    PURE(void, SetRasterState, (const DeviceRasterState* state)) \
    PURE(void, SetDepthState, (const DeviceDepthState* state)) \
    PURE(void, SetStencilState, (const DeviceStencilState* state, int32_t stencilRef)) \
    BASE(void, SetUserStateValue, (int32_t value)) \
    PURE(void, SetSRGBWrite, (bool enable)) \
    PURE(bool, GetSRGBWrite, ()) \
    PURE(void, SetUserWindingFlip, (bool flip)) \
    PURE(void, SetCullOverride, (int32_t cullMode)) \
    PURE(void, SetWireframe, (bool wireframe)) \
    PURE(bool, GetWireframe, ()) \
    /* 3. Matrices */ \
    BASE(void, SetWorldMatrixWithWinding, (const Matrix4x4f& matrix, uint32_t transformType)) \
    BASE(void, SetWorldMatrix, (const Matrix4x4f& matrix)) \
    BASE(void, SetViewMatrix, (const Matrix4x4f& matrix)) \
    BASE(void, SetProjectionMatrix, (const Matrix4x4f& matrix)) \
    BASE(void, UpdateViewProjectionMatrix, ()) \
    BASE(const Matrix4x4f&, GetWorldViewMatrix, ()) \
    BASE(const Matrix4x4f&, GetWorldMatrix, ()) \
    BASE(const Matrix4x4f&, GetViewMatrix, ()) \
    BASE(const Matrix4x4f&, GetProjectionMatrix, ()) \
    BASE(const Matrix4x4f&, GetApiProjectionMatrix, ()) \
    BASE(void, ToApiProjectionMatrix, (Matrix4x4f& matrix, bool glClipSpace, bool flip)) \
    PURE(void, SetMirroredWinding, (bool mirrored)) \
    /* 4. Viewport and scissor */ \
    PURE(void, SetViewport, (const RectInt& rect)) \
    PURE(RectInt, GetViewport, ()) \
    PURE(void, SetScissorRect, (const RectInt& rect)) \
    PURE(void, DisableScissor, ()) \
    PURE(bool, IsScissorEnabled, ()) \
    PURE(RectInt, GetScissorRect, ()) \
    /* 5. Textures, samplers, property sheets and programs */ \
    PURE(void, SetTextures, (int32_t shaderStage, int32_t count, const GfxTextureParam* textures)) \
    PURE(void, ApplySamplerSettings, (TextureID texture, const GfxSamplerSettings& settings)) \
    PURE(void, ApplyPropertySheetCopy, (const ShaderPropertySheet& sheet)) \
    BASE(void, ApplyPropertySheetShared, (const ShaderPropertySheet& sheet)) \
    BASE(GpuProgram*, CreateGpuProgram, (int32_t programType, const void* code, size_t codeSize, GpuProgramCreationRecord* record)) \
    PURE(void, SetShadersMainThread, (const ShaderStageValues* stages, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties)) \
    PURE(bool, HasProgramBound, (int32_t shaderStage)) \
    PURE(void, DestroySubProgram, (Varnith::SubProgram* subProgram)) \
    BASE(void, DestroyGpuProgram, (GpuProgram* program)) \
    BASE(void, UpdateConstantBuffer, (int32_t nameID, size_t size, const void* data)) \
    /* 6. Buffers and draws */ \
    PURE(GfxBuffer*, CreateBuffer, (const GfxBufferDesc& desc, const void* initialData, uint32_t flags)) \
    PURE(void, UpdateBuffer, (GfxBuffer* buffer, const void* data, uint32_t flags)) \
    PURE(void*, BeginBufferWrite, (GfxBuffer* buffer, size_t offset, size_t size)) \
    PURE(void, EndBufferWrite, (GfxBuffer* buffer, size_t bytesWritten)) \
    PURE(void, DeleteBuffer, (GfxBuffer* buffer)) \
    BASE(VertexDeclaration*, GetVertexDeclaration, (const VertexChannelLayout& layout)) \
    BASE(void, DrawIndexedStreams, (GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, const DrawBuffersRange* ranges, int32_t rangeCount, VertexDeclaration* declaration, uint32_t channelMask)) \
    BASE(void, DrawIndexedStreamsIndirect, (GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, GfxPrimitiveType topology, ComputeBufferID argsBuffer, uint32_t argsOffset, VertexDeclaration* declaration, uint32_t channelMask)) \
    /* 7. Geometry jobs, dynamic batches and deferred releases */ \
    BASE(void, ScheduleBufferFillJobs, (BufferFillFunction function, BufferFillJob* jobs, int32_t count)) \
    BASE(void, ScheduleChunkFillJobs, (ChunkFillFunction fill, ChunkCombineFunction combine, ChunkCompletionFunction completion, ChunkFillJob** jobs, int32_t count, GfxPrimitiveType topology, GeometryJobChunk* chunk, JobFence* fenceOut)) \
    BASE(void, WaitBufferFillJob, (uint32_t jobHandle)) \
    BASE(void, FinishBufferFillJobs, ()) \
    BASE(void, WaitAsyncRenderJobs, ()) \
    BASE(bool, BeginDynamicMeshBatch, (GfxPrimitiveType topology, uint32_t channelMask, int32_t maxVertices, int32_t maxIndices)) \
    BASE(void, AppendDynamicMeshBatch, (const DynamicMeshBatchItem& item)) \
    BASE(void, EndDynamicMeshBatch, ()) \
    BASE(void, CountPassSetup, ()) \
    BASE(void, ReleaseThreadShared, (ThreadSharedObject* object, int32_t memoryLabel)) \
    BASE(void, ReleaseThreadSharedTexture, (ThreadSharedObject* object)) \
    BASE(void, ReleaseThreadSharedTempJob, (ThreadSharedObject* object)) \
    /* 8. GPU skinning */ \
    BASE(GpuSkinPoseBuffer*, CreateSkinPoseBuffer, ()) \
    BASE(void, DeleteSkinPoseBuffer, (GpuSkinPoseBuffer* poseBuffer)) \
    BASE(void, UpdateSkinPoseBuffer, (GpuSkinPoseBuffer* poseBuffer, const Matrix4x4f* boneMatrices, int32_t boneCount)) \
    BASE(void, SkinMeshOnGpu, (const GpuSkinningInfo& info, GfxBuffer* source, GpuSkinPoseBuffer* poseBuffer, GfxBuffer* destination)) \
    /* 9. Render surfaces and render targets */ \
    BASE(RenderSurfaceBase*, CreateRenderColorSurface, (TextureID texture, int32_t width, int32_t height, int32_t samples, int32_t depth, int32_t dimension, int32_t format, uint32_t flags)) \
    BASE(RenderSurfaceBase*, CreateRenderDepthSurface, (TextureID texture, int32_t width, int32_t height, int32_t samples, int32_t depth, int32_t dimension, int32_t depthFormat, uint32_t flags)) \
    BASE(void, DestroyRenderSurface, (RenderSurfaceHandle& surface)) \
    PURE(void, ResolveColorSurface, (RenderSurfaceBase* source, RenderSurfaceBase* destination)) \
    BASE(void, ResolveDepthIntoTexture, (RenderSurfaceBase* depthSurface, TextureID texture)) \
    PURE(void, DiscardContents, (RenderSurfaceBase* surface)) \
    BASE(void, ClearPendingResolveOnActiveTargets, ()) \
    BASE(void, ClearPendingResolveOnSurface, (RenderSurfaceBase* surface)) \
    PURE(RenderSurfaceBase*, GetActiveRenderColorSurface, (int32_t index)) \
    PURE(RenderSurfaceBase*, GetActiveRenderDepthSurface, ()) \
    PURE(int32_t, GetActiveRenderTargetCount, ()) \
    BASE(int32_t, GetActiveRenderTargets, (RenderSurfaceBase** colors, RenderSurfaceBase** depth)) \
    BASE(int32_t, GetCurrentTargetWidth, ()) \
    BASE(int32_t, GetCurrentTargetHeight, ()) \
    BASE(bool, IsCurrentTargetBackBuffer, ()) \
    BASE(RenderSurfaceBase*, GetBackBufferColorSurface, ()) \
    BASE(RenderSurfaceBase*, GetBackBufferDepthSurface, ()) \
    BASE(void, SetBackBufferColorDepthSurface, (RenderSurfaceBase* color, RenderSurfaceBase* depth)) \
    PURE(size_t, GetSurfaceRecordSize, (bool colorSurface)) \
    BASE(RenderSurfaceBase*, AllocateSurfaceRecord, (bool colorSurface)) \
    BASE(void, FreeSurfaceRecord, (RenderSurfaceBase* surface)) \
    PURE(bool, CreateColorSurfaceObjects, (RenderSurfaceBase* surface, int32_t format)) \
    PURE(bool, CreateDepthSurfaceObjects, (RenderSurfaceBase* surface, int32_t depthFormat)) \
    PURE(void, DestroySurfaceObjects, (RenderSurfaceBase* surface)) \
    BASE(void, AliasSurfaceObjects, (RenderSurfaceBase* destination, const RenderSurfaceBase* source)) \
    BASE(void, RetargetSurfaceTexture, (RenderSurfaceBase* surface, TextureID previousTexture)) \
    BASE(bool, IsRenderTargetSizeValid, (int32_t width, int32_t height)) \
    BASE(void, SetSurfaceFlags, (RenderSurfaceBase* surface, uint32_t flags)) \
    /* 10. Textures */ \
    BASE(TextureID, CreateTextureID, ()) \
    BASE(void, FreeTextureID, (TextureID texture)) \
    BASE(void, RegisterNativeTexture, (TextureID texture, void* nativeTexture)) \
    BASE(void, UnregisterNativeTexture, (TextureID texture)) \
    PURE(void, UploadTexture2D, (TextureID texture, int32_t dimension, const uint8_t* data, size_t dataSize, int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace)) \
    PURE(void, UploadTextureSubData2D, (TextureID texture, const uint8_t* data, size_t dataSize, int32_t mipLevel, int32_t x, int32_t y, int32_t width, int32_t height, int32_t format, int32_t colorSpace)) \
    PURE(void, UploadTextureCube, (TextureID texture, const uint8_t* data, size_t dataSize, int32_t faceDataSize, int32_t size, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace)) \
    PURE(void, UploadTexture3D, (TextureID texture, const uint8_t* data, size_t dataSize, int32_t width, int32_t height, int32_t depth, int32_t format, int32_t mipCount, uint32_t uploadFlags)) \
    PURE(void, DeleteTexture, (TextureID texture)) \
    BASE(void, UploadTexture2DArray, (TextureID texture, const uint8_t* data, size_t elementSize, int32_t elementCount, int32_t width, int32_t height, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace)) \
    BASE(void, UploadTextureCubeArray, (TextureID texture, const uint8_t* data, size_t elementSize, int32_t elementCount, int32_t size, int32_t format, int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace)) \
    BASE(void, GenerateSurfaceMips, (RenderSurfaceBase* surface)) \
    BASE(void, CopyTexture, (TextureID source, TextureID destination)) \
    BASE(void, CopyTextureElement, (TextureID source, int32_t sourceElement, int32_t sourceMip, TextureID destination, int32_t destinationElement, int32_t destinationMip)) \
    BASE(void, CopyTextureRegion, (TextureID source, int32_t sourceElement, int32_t sourceMip, const RectInt& sourceRect, TextureID destination, int32_t destinationElement, int32_t destinationMip, int32_t destinationX, int32_t destinationY)) \
    BASE(SparseTextureInfo, CreateSparseTexture, (TextureID texture, int32_t width, int32_t height, int32_t format, int32_t mipCount)) \
    BASE(void, UploadSparseTextureTile, (TextureID texture, int32_t tileX, int32_t tileY, int32_t mip, const uint8_t* data, size_t dataSize, int32_t rowPitch)) \
    /* 11. Frame lifecycle, presentation, fences and API context */ \
    PURE(bool, PresentsAtLoopEnd, ()) \
    BASE(void, ClearVertexDeclarationCache, ()) \
    PURE(void, BeginFrame, ()) \
    PURE(void, EndFrame, ()) \
    PURE(void, PresentFrame, ()) \
    BASE(void, PresentFrameWithVSync, (int32_t vsyncInterval)) \
    BASE(void, NotifyDynamicVBOFrameEnd, (uint32_t frameNumber)) \
    PURE(bool, IsDeviceUsable, ()) \
    BASE(bool, TryRecoverDevice, ()) \
    BASE(void, ReservedHook, ()) \
    BASE(void, FlushCommands, ()) \
    PURE(void, FinishRendering, ()) \
    BASE(uint32_t, InsertCPUFence, ()) \
    BASE(uint32_t, GetNextCPUFence, ()) \
    BASE(void, WaitOnCPUFence, (uint32_t fence)) \
    BASE(void, AcquireApiContext, ()) \
    BASE(void, ReleaseApiContext, ()) \
    /* 12. Immediate mode */ \
    BASE(void, ImmediateVertex, (float x, float y, float z)) \
    BASE(void, ImmediateNormal, (float x, float y, float z)) \
    BASE(void, ImmediateColor, (float r, float g, float b, float a)) \
    BASE(void, ImmediateTexCoordAll, (float x, float y, float z)) \
    BASE(void, ImmediateTexCoord, (int32_t unit, float x, float y, float z)) \
    BASE(void, ImmediateBegin, (GfxPrimitiveType type, uint32_t channelMask)) \
    BASE(void, ImmediateEnd, ()) \
    /* 13. Read-back, draw hooks and contexts */ \
    PURE(bool, CaptureScreenshot, (int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba32)) \
    PURE(bool, ReadTargetIntoImage, (const RectInt& source, ImageReference& image, int32_t destinationX, int32_t destinationY)) \
    PURE(void, CopyTargetToSurface, (const RectInt& source, RenderSurfaceBase* destination, int32_t destinationX, int32_t destinationY)) \
    PURE(void, PrepareDrawState, ()) \
    BASE(void, AfterDrawCall, ()) \
    BASE(void, SetActiveContext, (void* context)) \
    /* 14. Statistics */ \
    BASE(void, ResetFrameStats, ()) \
    BASE(void, BeginFrameStats, ()) \
    BASE(void, EndFrameStats, ()) \
    BASE(void, SaveStats, ()) \
    BASE(void, RestoreStats, ()) \
    BASE(void, PullWorkerStats, ()) \
    /* 15. Depth bias, debug names, formats and native handles */ \
    BASE(void, SetGlobalDepthBias, (float bias, float slopeBias)) \
    BASE(void, GetGlobalDepthBias, (float& bias, float& slopeBias)) \
    BASE(void, SetTextureName, (TextureID texture, const char* name)) \
    BASE(void, SetRenderSurfaceName, (RenderSurfaceBase* surface, const char* name)) \
    BASE(void, SetBufferName, (GfxBuffer* buffer, const char* name)) \
    BASE(void, SetGpuProgramName, (GpuProgram* program, const char* name)) \
    BASE(void, NotifyBatchMode, (int32_t mode)) \
    BASE(void, NotifyComputeDispatch, (ComputeProgramHandle* program, const ComputeKernelResources* kernel, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ)) \
    PURE(void, RecreateLostResources, ()) \
    BASE(void, WakeRenderWorker, ()) \
    BASE(int32_t, GetDefaultRenderTextureFormat, ()) \
    BASE(int32_t, GetDefaultHDRRenderTextureFormat, ()) \
    BASE(void*, GetNativeDevice, ()) \
    BASE(void*, GetNativeTexturePointer, (TextureID texture)) \
    BASE(void*, GetNativeVertexBufferPointer, (GfxBuffer* buffer)) \
    BASE(void*, GetNativeIndexBufferPointer, (GfxBuffer* buffer)) \
    BASE(void*, GetNativeComputeBufferPointer, (ComputeBufferID buffer)) \
    BASE(RenderSurfaceBase*, UnwrapProxySurface, (RenderSurfaceBase* surface)) \
    /* 16. Native plug-in events */ \
    BASE(void, BroadcastPluginDeviceEvent, (int32_t event)) \
    BASE(void, RunPluginCallback, (PluginRenderEventFunction callback, int32_t eventID)) \
    /* 17. Compute and draws without vertex buffers */ \
    BASE(ComputeBufferID, CreateComputeBufferID, ()) \
    BASE(void, FreeComputeBufferID, (ComputeBufferID buffer)) \
    BASE(void, SetComputeBufferData, (ComputeBufferID buffer, const void* data, size_t size, size_t offset)) \
    BASE(void, GetComputeBufferData, (ComputeBufferID buffer, void* destination, size_t size, size_t offset)) \
    BASE(void, SetComputeBufferCounterValue, (ComputeBufferID buffer, uint32_t value)) \
    BASE(void, CopyComputeBufferCount, (ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset)) \
    BASE(void, BindWritableTexture, (int32_t index, TextureID texture)) \
    BASE(void, BindWritableBuffer, (int32_t index, ComputeBufferID buffer)) \
    BASE(void, UnbindWritableTargets, ()) \
    BASE(bool, HasWritableTarget, ()) \
    BASE(ComputeProgramHandle*, CreateComputeProgram, (const uint8_t* code, size_t codeSize)) \
    BASE(void, DestroyComputeProgram, (ComputeProgramHandle* program)) \
    BASE(void, BindComputeKernelResources, (ComputeProgramHandle* program, ComputeKernelResources* kernel)) \
    BASE(void, CreateComputeConstantBuffers, (int32_t count, const uint32_t* sizes, ComputeBufferID* idsOut)) \
    BASE(void, DestroyComputeConstantBuffers, (int32_t count, const ComputeBufferID* ids)) \
    BASE(void, CreateComputeBuffer, (ComputeBufferID buffer, size_t count, size_t stride, uint32_t flags)) \
    BASE(void, DestroyComputeBuffer, (ComputeBufferID buffer)) \
    BASE(void, SetComputeUniform, (ComputeProgramHandle* program, int32_t parameter, size_t size, const void* data)) \
    BASE(void, UpdateComputeConstantBuffers, (int32_t count, const ComputeBufferID* ids, const uint32_t* dirtyMasks, const uint8_t* data)) \
    BASE(void, UpdateComputeResources, (const ComputeBufferSet& resources)) \
    BASE(void, SetComputeProgram, (ComputeProgramHandle* program)) \
    BASE(void, DispatchComputeProgram, (ComputeProgramHandle* program, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ)) \
    BASE(void, DispatchComputeProgramIndirect, (ComputeProgramHandle* program, ComputeBufferID argsBuffer, uint32_t argsOffset)) \
    BASE(void, DrawWithoutVertexBuffers, (GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount)) \
    BASE(void, DrawWithoutVertexBuffersIndirect, (GfxPrimitiveType topology, ComputeBufferID argsBuffer, uint32_t argsOffset)) \
    BASE(void, DrawIndexedWithoutVertexBuffers, (GfxPrimitiveType topology, GfxBuffer* indexBuffer, int32_t indexCount, int32_t instanceCount, int32_t baseVertex)) \
    BASE(void, DrawIndexedWithoutVertexBuffersIndirect, (GfxPrimitiveType topology, GfxBuffer* indexBuffer, ComputeBufferID argsBuffer, uint32_t argsOffset)) \
    /* 18. Stereo, VR and displays */ \
    BASE(void, SetStereoEye, (int32_t eye)) \
    BASE(void, DiscardDepthStencil, (int32_t mode)) \
    BASE(void, SetStereoRenderMode, (int32_t mode)) \
    BASE(void, SetStereoScaleOffset, (float scaleX, float scaleY, float offsetX, float offsetY)) \
    BASE(void, ForwardToVRDevice, (int32_t a, int32_t b)) \
    BASE(bool, ReservedFlagQuery, ()) \
    BASE(uint64_t, GetDeviceCacheKey, ()) \
    BASE(int32_t, ReservedValueQuery, ()) \
    BASE(void, SetActiveDisplay, (int32_t displayIndex)) \
    /* 19. Asynchronous uploads, submission mode, state transfer and async commands */ \
    BASE(void, ProcessAsyncResourceUploads, (int32_t timeSliceMs, int32_t bufferSizeMB, uint32_t flags)) \
    BASE(void, WaitForAsyncResourceUpload, (uint32_t uploadFence, int32_t timeSliceMs, int32_t bufferSizeMB)) \
    BASE(bool, UsesLockedSubmission, ()) \
    BASE(bool, AreGraphicsJobsDisabled, ()) \
    BASE(void, SaveDeviceState, (GfxDeviceStateRecord& record)) \
    BASE(void, RestoreDeviceState, (const GfxDeviceStateRecord& record)) \
    BASE(void, CopyDeviceStateFrom, (GfxDevice& other)) \
    BASE(void, ExecuteAsync, (int32_t count, GfxDeviceAsyncFunction function, GfxDeviceAsyncCommandArgs** args, void* userData, const JobFence& dependency)) \
    BASE(RenderSurfaceBase*, AllocateHandleRecord, ()) \
    BASE(void, FillHandleRecord, (RenderSurfaceHandle& slot, RenderSurfaceBase* source, int32_t value)) \
    BASE(void, FreeHandleRecord, (RenderSurfaceHandle& slot)) \
    /* 20. Device factories */ \
    PURE(DynamicVBO*, CreateDynamicVBO, ()) \
    PURE(void, BindRenderTargets, (const RenderTargetSetup& setup))
