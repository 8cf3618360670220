/*
 * Expands one X-macro list several ways, so that the command ids, size checks, publish rules and
 * table entries cannot drift apart. The list yields the enum constants, a pair of static
 * assertions per command, the switch that gives a command's publish rule, and the rows of the
 * table behind GetGfxCommandTable and FindGfxCommand. An expansion picks the arguments it needs
 * and ignores the rest. A new command is therefore a single X line, and the compiler rejects it if
 * its id or name is already taken or its record has another size than the one listed.
 */
#pragma once
// The command table of the graphics command stream: every assigned id with
// its name, whether the writer publishes at the end of the command, and the
// record that leads its payload with that record's size. The writer and the
// reader are both laid out by this one list; ids missing from it are
// unassigned and never written.
#include "Runtime/GfxDevice/threaded/GfxCommandRecords.h"

// Tells whether the writer hands over what it has written once the command is complete. In the
// client, SetUserWindingFlip is a No command and simply returns after its payload, while Clear is
// a Yes command and ends with m_Writer.Publish(). The column does not publish by itself, so the
// code that writes a command has to agree with it.
enum GfxCommandPublish : int32_t
{
    // Also the answer of GfxCommandPublishOf for an id that is not in the list.
    kGfxPublishNo = 0,
    // The publish has to come after the last byte of the payload, as in Clear, where the record is
    // written first and Publish() is called after it.
    kGfxPublishYes = 1,
    // Published by the data-block rule.
    kGfxPublishData = 2
};

// X(id, name, publish, leading record, record size)
#define GFX_COMMANDS(X) \
    X(10001, InvalidateState, kGfxPublishNo, GfxNoRecord, 0) \
    X(10002, SetFramesInFlight, kGfxPublishNo, GfxNoRecord, 0) \
    X(10003, Clear, kGfxPublishYes, GfxClearRecord, 28) \
    X(10004, SetUserWindingFlip, kGfxPublishNo, GfxNoRecord, 0) \
    X(10005, SetCullOverride, kGfxPublishNo, GfxNoRecord, 0) \
    X(10006, SetProjectionFlipY, kGfxPublishNo, GfxNoRecord, 0) \
    X(10007, BlendBarrier, kGfxPublishNo, GfxNoRecord, 0) \
    X(10008, CreateBlendState, kGfxPublishYes, GfxNoRecord, 0) \
    X(10009, CreateDepthState, kGfxPublishYes, GfxNoRecord, 0) \
    X(10010, CreateStencilState, kGfxPublishYes, GfxNoRecord, 0) \
    X(10011, CreateRasterState, kGfxPublishYes, GfxNoRecord, 0) \
    X(10012, SetBlendState, kGfxPublishNo, GfxNoRecord, 0) \
    X(10013, SetDepthState, kGfxPublishNo, GfxNoRecord, 0) \
    X(10014, SetStencilState, kGfxPublishNo, GfxNoRecord, 0) \
    X(10015, SetRasterState, kGfxPublishNo, GfxNoRecord, 0) \
    X(10016, SetSRGBWrite, kGfxPublishNo, GfxNoRecord, 0) \
    X(10017, SetWorldMatrix, kGfxPublishNo, GfxMatrixRecord, 64) \
    X(10018, SetViewMatrix, kGfxPublishNo, GfxMatrixRecord, 64) \
    X(10019, SetProjectionMatrix, kGfxPublishNo, GfxMatrixRecord, 64) \
    X(10020, UpdateViewProjectionMatrix, kGfxPublishNo, GfxNoRecord, 0) \
    X(10025, SetMirroredWinding, kGfxPublishNo, GfxNoRecord, 0) \
    X(10026, SetViewport, kGfxPublishNo, RectInt, 16) \
    X(10029, SetScissorRect, kGfxPublishNo, RectInt, 16) \
    X(10030, DisableScissor, kGfxPublishNo, GfxNoRecord, 0) \
    X(10031, SetTextures, kGfxPublishNo, GfxSetTexturesRecord, 8) \
    X(10032, ApplySamplerSettings, kGfxPublishYes, GfxSamplerSettingsRecord, 36) \
    X(10033, ApplyPropertySheetCopy, kGfxPublishNo, GfxNoRecord, 0) \
    X(10034, ApplyPropertySheetShared, kGfxPublishNo, GfxNoRecord, 0) \
    X(10035, SetShadersMainThread, kGfxPublishYes, GfxShadersRecord, 96) \
    X(10036, DestroySubProgram, kGfxPublishNo, GfxNoRecord, 0) \
    X(10037, UpdateConstantBuffer, kGfxPublishNo, GfxConstantBufferRecord, 24) \
    X(10039, FinishBufferFillJobs, kGfxPublishYes, GfxNoRecord, 0) \
    X(10040, WaitBufferFillJob, kGfxPublishNo, GfxNoRecord, 0) \
    X(10041, ScheduleBufferFillJobs, kGfxPublishYes, GfxNoRecord, 0) \
    X(10042, ScheduleChunkFillJobs, kGfxPublishYes, GfxNoRecord, 0) \
    X(10044, BeginDynamicMeshBatch, kGfxPublishNo, GfxBeginMeshBatchRecord, 48) \
    X(10045, AppendDynamicMeshBatch, kGfxPublishYes, GfxAppendMeshBatchRecord, 192) \
    X(10046, EndDynamicMeshBatch, kGfxPublishYes, GfxNoRecord, 0) \
    X(10047, CountPassSetup, kGfxPublishNo, GfxNoRecord, 0) \
    X(10048, ReleaseThreadShared, kGfxPublishNo, GfxNoRecord, 0) \
    X(10049, ReleaseThreadSharedTexture, kGfxPublishNo, GfxNoRecord, 0) \
    X(10050, ReleaseThreadSharedTempJob, kGfxPublishNo, GfxNoRecord, 0) \
    X(10051, CreateSkinPoseBuffer, kGfxPublishYes, GfxNoRecord, 0) \
    X(10052, DeleteSkinPoseBuffer, kGfxPublishYes, GfxNoRecord, 0) \
    X(10053, UpdateSkinPoseBuffer, kGfxPublishYes, GfxNoRecord, 0) \
    X(10054, SkinMeshOnGpu, kGfxPublishYes, GfxSkinMeshRecord, 56) \
    X(10055, CreateColorSurfaceObjects, kGfxPublishNo, GfxNoRecord, 0) \
    X(10056, CreateDepthSurfaceObjects, kGfxPublishNo, GfxNoRecord, 0) \
    X(10057, RetargetSurfaceTexture, kGfxPublishNo, GfxNoRecord, 0) \
    X(10058, DestroySurfaceObjects, kGfxPublishNo, GfxNoRecord, 0) \
    X(10059, DiscardContents, kGfxPublishNo, GfxNoRecord, 0) \
    X(10060, BindRenderTargets, kGfxPublishYes, RenderTargetSetup, 112) \
    X(10061, ResolveColorSurface, kGfxPublishNo, GfxNoRecord, 0) \
    X(10062, ResolveDepthIntoTexture, kGfxPublishNo, GfxPointerPairRecord, 16) \
    X(10063, SetBackBufferColorDepthSurface, kGfxPublishYes, GfxNoRecord, 0) \
    X(10064, SetSurfaceFlags, kGfxPublishNo, GfxSurfaceFlagsRecord, 16) \
    X(10065, GenerateSurfaceMips, kGfxPublishNo, GfxNoRecord, 0) \
    X(10066, RegisterNativeTexture, kGfxPublishYes, GfxNativeTextureRecord, 24) \
    X(10067, UnregisterNativeTexture, kGfxPublishNo, GfxNoRecord, 0) \
    X(10068, UploadTexture2D, kGfxPublishData, GfxUploadTexture2DRecord, 40) \
    X(10069, UploadTextureSubData2D, kGfxPublishData, GfxUploadSubDataRecord, 36) \
    X(10070, UploadTextureCube, kGfxPublishData, GfxUploadCubeRecord, 32) \
    X(10071, UploadTexture3D, kGfxPublishData, GfxUpload3DRecord, 32) \
    X(10072, UploadTexture2DArray, kGfxPublishData, GfxUpload2DArrayRecord, 48) \
    X(10073, UploadTextureCubeArray, kGfxPublishData, GfxUploadCubeArrayRecord, 40) \
    X(10074, DeleteTexture, kGfxPublishNo, GfxNoRecord, 0) \
    X(10075, CreateSparseTexture, kGfxPublishYes, GfxSparseTextureRecord, 32) \
    X(10076, UploadSparseTextureTile, kGfxPublishData, GfxSparseTileRecord, 24) \
    X(10077, CopyTexture, kGfxPublishNo, GfxCopyTextureRecord, 8) \
    X(10078, CopyTextureElement, kGfxPublishNo, GfxCopyTextureElementRecord, 32) \
    X(10079, CopyTextureRegion, kGfxPublishNo, GfxCopyTextureRegionRecord, 56) \
    X(10080, BeginFrame, kGfxPublishNo, GfxNoRecord, 0) \
    X(10081, EndFrame, kGfxPublishNo, GfxNoRecord, 0) \
    X(10082, PresentFrameWithVSync, kGfxPublishYes, GfxPresentRecord, 12) \
    X(10084, FlushCommands, kGfxPublishYes, GfxNoRecord, 0) \
    X(10085, FinishRendering, kGfxPublishYes, GfxNoRecord, 0) \
    X(10086, InsertCPUFence, kGfxPublishYes, GfxNoRecord, 0) \
    X(10087, ImmediateVertex, kGfxPublishYes, GfxVector3Record, 12) \
    X(10088, ImmediateNormal, kGfxPublishNo, GfxVector3Record, 12) \
    X(10089, ImmediateColor, kGfxPublishNo, GfxVector4Record, 16) \
    X(10090, ImmediateTexCoordAll, kGfxPublishNo, GfxVector3Record, 12) \
    X(10091, ImmediateTexCoord, kGfxPublishNo, GfxVector4Record, 16) \
    X(10092, ImmediateBegin, kGfxPublishYes, GfxTwoIntRecord, 8) \
    X(10093, ImmediateEnd, kGfxPublishYes, GfxNoRecord, 0) \
    X(10094, CaptureScreenshot, kGfxPublishYes, GfxScreenshotRecord, 32) \
    X(10095, ReadTargetIntoImage, kGfxPublishYes, GfxReadTargetRecord, 40) \
    X(10096, CopyTargetToSurface, kGfxPublishYes, GfxCopyTargetRecord, 32) \
    X(10097, SetActiveContext, kGfxPublishYes, GfxNoRecord, 0) \
    X(10098, ResetFrameStats, kGfxPublishNo, GfxNoRecord, 0) \
    X(10099, BeginFrameStats, kGfxPublishNo, GfxNoRecord, 0) \
    X(10100, EndFrameStats, kGfxPublishNo, GfxNoRecord, 0) \
    X(10101, SaveStats, kGfxPublishNo, GfxNoRecord, 0) \
    X(10102, RestoreStats, kGfxPublishNo, GfxNoRecord, 0) \
    X(10103, PullWorkerStats, kGfxPublishNo, GfxNoRecord, 0) \
    X(10104, SetGlobalDepthBias, kGfxPublishNo, GfxNoRecord, 0) \
    X(10105, SetWireframe, kGfxPublishNo, GfxNoRecord, 0) \
    X(10106, Quit, kGfxPublishYes, GfxNoRecord, 0) \
    X(10107, CreateBuffer, kGfxPublishYes, GfxNoRecord, 0) \
    X(10108, DeleteBuffer, kGfxPublishYes, GfxNoRecord, 0) \
    X(10109, UpdateBuffer, kGfxPublishData, GfxUpdateBufferRecord, 16) \
    X(10110, EndBufferWrite, kGfxPublishData, GfxEndBufferWriteRecord, 24) \
    X(10112, DrawIndexedStreams, kGfxPublishYes, GfxDrawIndexedRecord, 32) \
    X(10113, DrawIndexedStreamsIndirect, kGfxPublishYes, GfxDrawIndirectRecord, 40) \
    X(10114, DynamicChunkData, kGfxPublishYes, GfxChunkDataRecord, 40) \
    X(10115, DynamicChunkDraw, kGfxPublishYes, GfxChunkDrawRecord, 48) \
    X(10116, NotifyDynamicVBOFrameEnd, kGfxPublishYes, GfxNoRecord, 0) \
    X(10117, CallDisplayList, kGfxPublishYes, GfxNoRecord, 0) \
    X(10118, EndOfDisplayList, kGfxPublishNo, GfxNoRecord, 0) \
    X(10127, AllocateSurfaceRecord, kGfxPublishNo, GfxNoRecord, 0) \
    X(10128, AliasSurfaceObjects, kGfxPublishNo, GfxNoRecord, 0) \
    X(10129, FreeSurfaceRecord, kGfxPublishNo, GfxNoRecord, 0) \
    X(10130, WorkerTakesApiContext, kGfxPublishYes, GfxNoRecord, 0) \
    X(10131, WorkerGivesUpApiContext, kGfxPublishYes, GfxNoRecord, 0) \
    X(10141, BroadcastPluginDeviceEvent, kGfxPublishNo, GfxNoRecord, 0) \
    X(10142, RunPluginCallback, kGfxPublishNo, GfxNoRecord, 0) \
    X(10143, SetComputeBufferData, kGfxPublishData, GfxNoRecord, 0) \
    X(10144, GetComputeBufferData, kGfxPublishYes, GfxNoRecord, 0) \
    X(10145, SetComputeBufferCounterValue, kGfxPublishNo, GfxNoRecord, 0) \
    X(10146, CopyComputeBufferCount, kGfxPublishNo, GfxNoRecord, 0) \
    X(10147, BindWritableTexture, kGfxPublishNo, GfxNoRecord, 0) \
    X(10148, BindWritableBuffer, kGfxPublishNo, GfxNoRecord, 0) \
    X(10149, UnbindWritableTargets, kGfxPublishNo, GfxNoRecord, 0) \
    X(10150, CreateComputeProgram, kGfxPublishData, GfxNoRecord, 0) \
    X(10151, DestroyComputeProgram, kGfxPublishNo, GfxNoRecord, 0) \
    X(10152, BindComputeKernelResources, kGfxPublishYes, GfxKernelResourcesRecord, 40) \
    X(10153, CreateComputeConstantBuffers, kGfxPublishNo, GfxNoRecord, 0) \
    X(10154, DestroyComputeConstantBuffers, kGfxPublishNo, GfxNoRecord, 0) \
    X(10155, CreateComputeBuffer, kGfxPublishNo, GfxNoRecord, 0) \
    X(10156, DestroyComputeBuffer, kGfxPublishNo, GfxNoRecord, 0) \
    X(10157, UpdateComputeConstantBuffers, kGfxPublishData, GfxNoRecord, 0) \
    X(10158, SetComputeProgram, kGfxPublishNo, GfxNoRecord, 0) \
    X(10159, UpdateComputeResources, kGfxPublishNo, GfxNoRecord, 0) \
    X(10160, DispatchComputeProgram, kGfxPublishNo, GfxNoRecord, 0) \
    X(10161, DispatchComputeProgramIndirect, kGfxPublishNo, GfxNoRecord, 0) \
    X(10162, DrawWithoutVertexBuffers, kGfxPublishNo, GfxNoRecord, 0) \
    X(10163, DrawWithoutVertexBuffersIndirect, kGfxPublishNo, GfxNoRecord, 0) \
    X(10164, DrawIndexedWithoutVertexBuffers, kGfxPublishNo, GfxNoRecord, 0) \
    X(10165, DrawIndexedWithoutVertexBuffersIndirect, kGfxPublishNo, GfxNoRecord, 0) \
    X(10167, DestroyGpuProgram, kGfxPublishNo, GfxNoRecord, 0) \
    X(10168, SetStereoEye, kGfxPublishNo, GfxNoRecord, 0) \
    X(10169, DiscardDepthStencil, kGfxPublishNo, GfxNoRecord, 0) \
    X(10170, SetStereoRenderMode, kGfxPublishNo, GfxNoRecord, 0) \
    X(10171, ForwardToVRDevice, kGfxPublishNo, GfxTwoIntRecord, 8) \
    X(10175, CreateGpuProgram, kGfxPublishYes, GfxNoRecord, 0) \
    X(10176, SetTextureName, kGfxPublishNo, GfxTwoIntRecord, 8) \
    X(10177, SetRenderSurfaceName, kGfxPublishNo, GfxObjectNameRecord, 16) \
    X(10178, SetBufferName, kGfxPublishNo, GfxObjectNameRecord, 16) \
    X(10179, SetGpuProgramName, kGfxPublishNo, GfxObjectNameRecord, 16) \
    X(10180, SetActiveDisplay, kGfxPublishYes, GfxNoRecord, 0) \
    X(10181, ProcessAsyncResourceUploads, kGfxPublishYes, GfxNoRecord, 0) \
    X(10182, WaitForAsyncResourceUpload, kGfxPublishYes, GfxNoRecord, 0)

// Gives every listed command a constant whose value is its id: the row for 10003 becomes
// kGfxCommandClear = 10003. The ids are written out rather than counted, so inserting or removing
// a row does not renumber the others, and gaps such as 10021 to 10024 stay free. Two rows with the
// same name fail to compile here, because the enumerator would be defined twice.
enum GfxCommand : int32_t
{
// Pastes the name onto the prefix, so a row's name must be a valid piece of an identifier.
#define GFX_COMMAND_ENUM(id, name, publish, record, size) kGfxCommand##name = id,
    GFX_COMMANDS(GFX_COMMAND_ENUM)
#undef GFX_COMMAND_ENUM
};

// Checks a row's record against its size column at compile time. Clear's record holds 4 bytes of
// flags, 16 of color, 4 of depth and 4 of stencil, which makes the 28 in its row; a field added to
// the record without changing the row stops the build. The second check catches a record and a row
// that agree on a bad size: 30 and 30 would pass the first, but 30 % 4 is 2. The command's name is
// put in front of the message, so the failing row can be found.
#define GFX_COMMAND_RECORD_SIZE(id, name, publish, record, size) \
    static_assert(size == 0 || sizeof(record) == size, #name "'s payload record has the wrong size"); \
    static_assert(size == 0 || sizeof(record) % 4 == 0, #name "'s payload record is not a multiple of 4");
// A size of 0 skips both checks, but it does not mean that nothing follows the id.
// SetFramesInFlight is listed with 0 and the client still writes an int after it, and
// SetGlobalDepthBias is followed by two floats. Such loose values are not checked here, so the
// writing and the reading code must be kept in step by hand. The record type must still be
// complete even with size 0, because sizeof is applied to it either way.
GFX_COMMANDS(GFX_COMMAND_RECORD_SIZE)
#undef GFX_COMMAND_RECORD_SIZE

// Whether the writer publishes at the end of the command, folded at compile
// time for a known id.
constexpr GfxCommandPublish GfxCommandPublishOf(int32_t id)
{
    // The cases come straight from the list, so two rows with the same id fail to compile as a
    // duplicate case label. The enum would not catch that, since two enumerators may share a
    // value.
    switch (id)
    {
// Turns a row into one case: 10003 returns kGfxPublishYes and 10068 returns kGfxPublishData.
#define GFX_COMMAND_PUBLISH(id, name, publish, record, size) case id: return publish;
        GFX_COMMANDS(GFX_COMMAND_PUBLISH)
#undef GFX_COMMAND_PUBLISH
    }
    // Reached for ids without a row, such as 10021. The caller cannot tell this apart from a
    // listed command that does not publish; FindGfxCommand can, as it returns null for such an id.
    return kGfxPublishNo;
}

// The table as data, for the stream's own checks and for tests.
struct GfxCommandInfo
{
    // The first column of the row, equal to the matching GfxCommand constant.
    int32_t id;
    // The bare name from the row, made into a string literal, so it has no kGfxCommand prefix and
    // lives as long as the program. Error messages can print it directly.
    const char* name;
    // The same value that GfxCommandPublishOf gives for this id, since both are expanded from one
    // row.
    GfxCommandPublish publish;
    // Bytes of the leading record only, not of the whole payload. SetTextureName lists 8, for its
    // two ints, and the characters of the name come after them. It is 0 where the row names
    // GfxNoRecord.
    int32_t recordSize;
};

// Sets count to the number of rows and returns the first one. The table is static and constant, so
// the pointer stays valid and the caller must not free it. Rows stand in the order of the list,
// and because ids have gaps, an id minus 10001 is not an index into it: SetMirroredWinding is
// 10025 but sits at index 20.
const GfxCommandInfo* GetGfxCommandTable(int32_t& count);
// Null for an unassigned id.
const GfxCommandInfo* FindGfxCommand(int32_t id);
