// The worker's handlers for textures, samplers, sheets, surfaces, names,
// deferred releases, skin-pose buffers, immediate mode and the remaining
// device switches. Data blocks come through ReadDataBlock and are let go
// after the device call.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Utilities/ThreadSharedObject.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/threaded/ClientProxies.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"

namespace
{
// Records carry surfaces as untyped pointers, so the pointer is first given its base type and then
// exchanged for the back end's surface. The result can be null: RunDiscardContents tests for that,
// while the other handlers pass on what they get.
RenderSurfaceBase* WorkerRealSurface(void* record)
{
    return BackendSurfaceOf(static_cast<RenderSurfaceBase*>(record));
}

// Works out the block size for array uploads, whose records hold no total. With elementSize 1024
// and 3 elements, one face gives 3072 bytes and six faces give 18432, so elementSize counts a
// single face. A count of zero or less gives 0 instead of wrapping to a huge size. Each factor is
// widened before the multiplication, so the product is not formed in 32 bits.
size_t WorkerElementBytes(uint64_t elementSize, int32_t elementCount, int32_t faces)
{
    return (size_t)elementSize * (size_t)faces * (size_t)(elementCount > 0 ? elementCount : 0);
}
}

// Textures

bool GfxDeviceWorker::RunUploadTexture2D()
{
    // The record has to come first, as its size and the lowest bit of its upload flags tell
    // ReadDataBlock how to fetch the pixels. The pointer refers to that block, so EndDataBlock
    // must follow the device call. The other uploads keep the same order.
    const GfxUploadTexture2DRecord r = m_Reader.ReadRecord<GfxUploadTexture2DRecord>();
    const uint8_t* data = static_cast<const uint8_t*>(ReadDataBlock(r.dataSize, (r.uploadFlags & 1) != 0));
    m_RealDevice->UploadTexture2D(r.texture, r.dimension, data, r.dataSize, r.width, r.height, r.format, r.mipCount, r.uploadFlags, r.colorSpace);
    EndDataBlock();
    return true;
}

bool GfxDeviceWorker::RunUploadTextureSubData2D()
{
    const GfxUploadSubDataRecord r = m_Reader.ReadRecord<GfxUploadSubDataRecord>();
    // This record has no upload flags to take the second argument from, so it is fixed to false.
    const uint8_t* data = static_cast<const uint8_t*>(ReadDataBlock(r.dataSize, false));
    m_RealDevice->UploadTextureSubData2D(r.texture, data, r.dataSize, r.mipLevel, r.x, r.y, r.width, r.height, r.format, r.colorSpace);
    EndDataBlock();
    return true;
}

bool GfxDeviceWorker::RunUploadTextureCube()
{
    const GfxUploadCubeRecord r = m_Reader.ReadRecord<GfxUploadCubeRecord>();
    // The block is fetched by its total size; the size of one face is only passed on to the
    // device.
    const uint8_t* data = static_cast<const uint8_t*>(ReadDataBlock(r.dataSize, (r.uploadFlags & 1) != 0));
    m_RealDevice->UploadTextureCube(r.texture, data, r.dataSize, r.faceDataSize, r.size, r.format, r.mipCount, r.uploadFlags, r.colorSpace);
    EndDataBlock();
    return true;
}

bool GfxDeviceWorker::RunUploadTexture3D()
{
    const GfxUpload3DRecord r = m_Reader.ReadRecord<GfxUpload3DRecord>();
    const uint8_t* data = static_cast<const uint8_t*>(ReadDataBlock(r.dataSize, (r.uploadFlags & 1) != 0));
    m_RealDevice->UploadTexture3D(r.texture, data, r.dataSize, r.width, r.height, r.depth, r.format, r.mipCount, r.uploadFlags);
    EndDataBlock();
    return true;
}

bool GfxDeviceWorker::RunUploadTexture2DArray()
{
    const GfxUpload2DArrayRecord r = m_Reader.ReadRecord<GfxUpload2DArrayRecord>();
    // One face per element, so the block is elementSize times elementCount bytes.
    const uint8_t* data = static_cast<const uint8_t*>(ReadDataBlock(WorkerElementBytes(r.elementSize, r.elementCount, 1), (r.uploadFlags & 1) != 0));
    m_RealDevice->UploadTexture2DArray(r.texture, data, r.elementSize, r.elementCount, r.width, r.height, r.format, r.mipCount, r.uploadFlags, r.colorSpace);
    EndDataBlock();
    return true;
}

bool GfxDeviceWorker::RunUploadTextureCubeArray()
{
    const GfxUploadCubeArrayRecord r = m_Reader.ReadRecord<GfxUploadCubeArrayRecord>();
    // Six faces per element: 2 elements of 1024 bytes per face make a block of 12288 bytes.
    const uint8_t* data = static_cast<const uint8_t*>(ReadDataBlock(WorkerElementBytes(r.elementSize, r.elementCount, 6), (r.uploadFlags & 1) != 0));
    m_RealDevice->UploadTextureCubeArray(r.texture, data, r.elementSize, r.elementCount, r.size, r.format, r.mipCount, r.uploadFlags, r.colorSpace);
    EndDataBlock();
    return true;
}

bool GfxDeviceWorker::RunUploadSparseTextureTile()
{
    const GfxSparseTileRecord r = m_Reader.ReadRecord<GfxSparseTileRecord>();
    const int32_t* a = r.arguments;
    // The fifth argument is the byte count. Zero or a negative value becomes 0, no block is read
    // then, and the device is still called, with null data and size 0.
    const size_t size = a[4] > 0 ? (size_t)a[4] : 0;
    const uint8_t* data = size != 0 ? static_cast<const uint8_t*>(ReadDataBlock(size, false)) : nullptr;
    m_RealDevice->UploadSparseTextureTile((TextureID)a[0], a[1], a[2], a[3], data, size, a[5]);
    EndDataBlock();
    return true;
}

bool GfxDeviceWorker::RunDeleteTexture()
{
    m_RealDevice->DeleteTexture((TextureID)m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunRegisterNativeTexture()
{
    const GfxNativeTextureRecord r = m_Reader.ReadRecord<GfxNativeTextureRecord>();
    // The handle travels as an integer and goes through uintptr_t to become a pointer again.
    m_RealDevice->RegisterNativeTexture(r.texture, (void*)(uintptr_t)r.nativeHandle);
    return true;
}

bool GfxDeviceWorker::RunUnregisterNativeTexture()
{
    m_RealDevice->UnregisterNativeTexture((TextureID)m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunCopyTexture()
{
    const GfxCopyTextureRecord r = m_Reader.ReadRecord<GfxCopyTextureRecord>();
    m_RealDevice->CopyTexture(r.source, r.destination);
    return true;
}

bool GfxDeviceWorker::RunCopyTextureElement()
{
    const GfxCopyTextureElementRecord r = m_Reader.ReadRecord<GfxCopyTextureElementRecord>();
    // The arguments are positional: a texture ID with two integers, then a second texture ID with
    // two more. The client has to store them in just this order.
    const int32_t* a = r.arguments;
    m_RealDevice->CopyTextureElement((TextureID)a[0], a[1], a[2], (TextureID)a[3], a[4], a[5]);
    return true;
}

bool GfxDeviceWorker::RunCopyTextureRegion()
{
    const GfxCopyTextureRegionRecord r = m_Reader.ReadRecord<GfxCopyTextureRegionRecord>();
    // Twelve positional arguments: texture ID and two integers, the four fields of the rectangle,
    // then the second texture ID and its four integers. A change to the order on the recording
    // side must be made here too.
    const int32_t* a = r.arguments;
    m_RealDevice->CopyTextureRegion((TextureID)a[0], a[1], a[2], RectInt{ a[3], a[4], a[5], a[6] }, (TextureID)a[7], a[8], a[9], a[10], a[11]);
    return true;
}

bool GfxDeviceWorker::RunSetTextures()
{
    const GfxSetTexturesRecord r = m_Reader.ReadRecord<GfxSetTexturesRecord>();
    // The parameters follow the record as one run, so a count of 3 takes three times
    // sizeof(GfxTextureParam) from the stream. With a count of zero or less nothing is taken, and
    // the device gets a null array with count 0.
    const GfxTextureParam* textures = static_cast<const GfxTextureParam*>(r.count > 0 ? m_Reader.GetReadPointer(r.count * sizeof(GfxTextureParam), false) : nullptr);
    m_RealDevice->SetTextures(r.shaderStage, r.count > 0 ? r.count : 0, textures);
    return true;
}

bool GfxDeviceWorker::RunApplySamplerSettings()
{
    const GfxSamplerSettingsRecord r = m_Reader.ReadRecord<GfxSamplerSettingsRecord>();
    // The record is flat, so the settings are rebuilt field by field. A new setting needs a line
    // here as well as a field in the record, or the device gets whatever the constructor left.
    GfxSamplerSettings settings;
    settings.dimension = r.dimension;
    settings.filter = r.filter;
    settings.wrap = r.wrap;
    settings.anisotropy = r.anisotropy;
    settings.mipBias = r.mipBias;
    settings.hasMipMap = r.hasMipMap;
    settings.colorSpace = r.colorSpace;
    settings.compareMode = r.compareMode;
    m_RealDevice->ApplySamplerSettings(r.texture, settings);
    return true;
}

// Sheets: a copy travels in line and is read in place; a shared sheet is
// the client's, retained until it has been applied here.

bool GfxDeviceWorker::RunApplyPropertySheetCopy()
{
    // The length comes ahead of the block and is needed to take it. Once ReadInlineData has run,
    // the block is behind the reader, so a sheet that fails to deserialize is skipped without
    // putting the next command out of step. The sheet built here is a local on the temporary
    // label, and the device has it only for the length of the call.
    const uint64_t size = m_Reader.ReadU64();
    void* block = const_cast<void*>(m_Reader.ReadInlineData(size));
    ShaderPropertySheet sheet(kMemTempAlloc);
    if (block != nullptr && sheet.DeserializeFrom(block, size))
        m_RealDevice->ApplyPropertySheetCopy(sheet);
    else
        ErrorString("GfxDeviceWorker: a property sheet copy whose layout does not add up is not applied");
    return true;
}

bool GfxDeviceWorker::RunApplyPropertySheetShared()
{
    ShaderPropertySheet* sheet = static_cast<ShaderPropertySheet*>(m_Reader.ReadPointer());
    if (sheet == nullptr)
        return true;
    m_RealDevice->ApplyPropertySheetShared(*sheet);
    // Released only after the device has applied it, since this may be the last reference. The
    // label is fetched from the sheet before Release is entered, while the sheet still exists.
    sheet->Release(sheet->GetMemoryLabel());
    return true;
}

bool GfxDeviceWorker::RunDestroySubProgram()
{
    // Passed on as recorded, with no proxy to resolve, unlike surfaces and buffers.
    m_RealDevice->DestroySubProgram(static_cast<Varnith::SubProgram*>(m_Reader.ReadPointer()));
    return true;
}

// Surfaces

bool GfxDeviceWorker::RunResolveColorSurface()
{
    // The source is read into a local first because C++ does not fix the order in which arguments
    // are evaluated. Two reads inside one call could swap source and destination. The other
    // handlers that read several values in a row do the same and leave at most the last read in
    // the call.
    RenderSurfaceBase* source = WorkerRealSurface(m_Reader.ReadPointer());
    m_RealDevice->ResolveColorSurface(source, WorkerRealSurface(m_Reader.ReadPointer()));
    return true;
}

bool GfxDeviceWorker::RunResolveDepthIntoTexture()
{
    const GfxPointerPairRecord r = m_Reader.ReadRecord<GfxPointerPairRecord>();
    // The second pointer of the pair is not an address but a texture ID stored in one, so it is
    // converted back through uintptr_t: a stored 7 means texture 7.
    m_RealDevice->ResolveDepthIntoTexture(WorkerRealSurface(const_cast<void*>(r.first)), (TextureID)(uintptr_t)r.second);
    return true;
}

bool GfxDeviceWorker::RunDiscardContents()
{
    // A discard for a surface that resolves to null is dropped; the pointer has been consumed
    // either way.
    if (RenderSurfaceBase* surface = WorkerRealSurface(m_Reader.ReadPointer()))
        m_RealDevice->DiscardContents(surface);
    return true;
}

bool GfxDeviceWorker::RunSetBackBufferColorDepthSurface()
{
    RenderSurfaceBase* color = WorkerRealSurface(m_Reader.ReadPointer());
    m_RealDevice->SetBackBufferColorDepthSurface(color, WorkerRealSurface(m_Reader.ReadPointer()));
    return true;
}

bool GfxDeviceWorker::RunAliasSurfaceObjects()
{
    RenderSurfaceBase* destination = WorkerRealSurface(m_Reader.ReadPointer());
    m_RealDevice->AliasSurfaceObjects(destination, WorkerRealSurface(m_Reader.ReadPointer()));
    return true;
}

// Brings the back end's surface up to date with the client's record. Both values are read before
// the null test, so an early return leaves the reader at the next command. The copy takes only the
// RenderSurfaceBase part of the record, and it comes before the device call so that the device
// sees the new fields. The previous texture ID travels separately, because the copy replaces the
// old contents of the surface.
bool GfxDeviceWorker::RunRetargetSurfaceTexture()
{
    ClientSurfaceRecord* record = static_cast<ClientSurfaceRecord*>(m_Reader.ReadPointer());
    const TextureID previous = (TextureID)m_Reader.ReadInt();
    if (record == nullptr || record->backendSurface == nullptr)
        return true;
    *record->backendSurface = static_cast<const RenderSurfaceBase&>(*record);
    m_RealDevice->RetargetSurfaceTexture(record->backendSurface, previous);
    return true;
}

bool GfxDeviceWorker::RunSetSurfaceFlags()
{
    const GfxSurfaceFlagsRecord r = m_Reader.ReadRecord<GfxSurfaceFlagsRecord>();
    m_RealDevice->SetSurfaceFlags(WorkerRealSurface(const_cast<void*>(r.surface)), r.flags);
    return true;
}

bool GfxDeviceWorker::RunGenerateSurfaceMips()
{
    m_RealDevice->GenerateSurfaceMips(WorkerRealSurface(m_Reader.ReadPointer()));
    return true;
}

bool GfxDeviceWorker::RunCopyTargetToSurface()
{
    const GfxCopyTargetRecord r = m_Reader.ReadRecord<GfxCopyTargetRecord>();
    m_RealDevice->CopyTargetToSurface(r.source, WorkerRealSurface(const_cast<void*>(r.destination)), r.destinationX, r.destinationY);
    return true;
}

// Names

bool GfxDeviceWorker::RunSetTextureName()
{
    const GfxTwoIntRecord r = m_Reader.ReadRecord<GfxTwoIntRecord>();
    // The length is the second integer of the record, and the characters follow it. Without a
    // string the name is left as it was.
    if (const char* name = m_Reader.ReadStringBytes(r.second))
        m_RealDevice->SetTextureName((TextureID)r.first, name);
    return true;
}

// Generates a naming handler. Resolve is pasted into the body as an expression, so it can use the
// local r, and it is evaluated only when a name was read. The Command part must match a handler
// declared in the class.
#define GFX_WORKER_NAME(Command, Call, Resolve) \
    bool GfxDeviceWorker::Run##Command() \
    { \
        const GfxObjectNameRecord r = m_Reader.ReadRecord<GfxObjectNameRecord>(); \
        if (const char* name = m_Reader.ReadStringBytes(r.length)) \
            m_RealDevice->Call(Resolve, name); \
        return true; \
    }
// Surfaces and buffers are recorded as client objects and have to be resolved; a GPU program is
// recorded as the back end's own pointer and only needs its type back.
GFX_WORKER_NAME(SetRenderSurfaceName, SetRenderSurfaceName, WorkerRealSurface(const_cast<void*>(r.object)))
GFX_WORKER_NAME(SetBufferName, SetBufferName, BackendBufferOf(static_cast<GfxBuffer*>(const_cast<void*>(r.object))))
GFX_WORKER_NAME(SetGpuProgramName, SetGpuProgramName, static_cast<GpuProgram*>(const_cast<void*>(r.object)))
#undef GFX_WORKER_NAME

// Pass counts and deferred releases

bool GfxDeviceWorker::RunCountPassSetup()
{
    m_RealDevice->CountPassSetup();
    return true;
}

bool GfxDeviceWorker::RunReleaseThreadShared()
{
    ThreadSharedObject* object = static_cast<ThreadSharedObject*>(m_Reader.ReadPointer());
    // Read before the null test, so that the label is consumed even when there is no object to
    // release.
    const int32_t label = m_Reader.ReadInt();
    if (object != nullptr)
        object->Release((MemoryLabel)label);
    return true;
}

bool GfxDeviceWorker::RunReleaseThreadSharedTexture()
{
    // The command itself implies the label here, so the stream holds only the pointer. The next
    // handler does the same with the temporary job label.
    if (ThreadSharedObject* object = static_cast<ThreadSharedObject*>(m_Reader.ReadPointer()))
        object->Release(kMemTexture);
    return true;
}

bool GfxDeviceWorker::RunReleaseThreadSharedTempJob()
{
    if (ThreadSharedObject* object = static_cast<ThreadSharedObject*>(m_Reader.ReadPointer()))
        object->Release(kMemTempJobAlloc);
    return true;
}

bool GfxDeviceWorker::RunNotifyDynamicVBOFrameEnd()
{
    m_RealDevice->NotifyDynamicVBOFrameEnd((uint32_t)m_Reader.ReadInt());
    return true;
}

// Skin-pose buffers: the proxy is the client's until its delete runs here.

bool GfxDeviceWorker::RunCreateSkinPoseBuffer()
{
    // Fills in the proxy that the client already holds. Updates and the delete find the real
    // buffer through it, so they have to come later in the stream than the creation.
    if (ThreadedGPUSkinPoseBuffer* proxy = static_cast<ThreadedGPUSkinPoseBuffer*>(m_Reader.ReadPointer()))
        proxy->realBuffer = m_RealDevice->CreateSkinPoseBuffer();
    return true;
}

// The real buffer goes first, because its pointer is kept in the proxy. The proxy is freed here
// and not when the client asks for the delete, since commands recorded earlier may still read it.
// A proxy without a real buffer is freed all the same.
bool GfxDeviceWorker::RunDeleteSkinPoseBuffer()
{
    ThreadedGPUSkinPoseBuffer* proxy = static_cast<ThreadedGPUSkinPoseBuffer*>(m_Reader.ReadPointer());
    if (proxy == nullptr)
        return true;
    if (proxy->realBuffer != nullptr)
        m_RealDevice->DeleteSkinPoseBuffer(proxy->realBuffer);
    DeleteWithLabel(proxy, kMemGfxThread);
    return true;
}

bool GfxDeviceWorker::RunUpdateSkinPoseBuffer()
{
    // Both pointers are consumed before the null test. The matrices are not in the stream, only
    // their address is, so the array must stay alive until this runs. The bone count is likewise
    // read from the proxy now, not when the command was recorded.
    ThreadedGPUSkinPoseBuffer* proxy = static_cast<ThreadedGPUSkinPoseBuffer*>(m_Reader.ReadPointer());
    const Matrix4x4f* matrices = static_cast<const Matrix4x4f*>(m_Reader.ReadPointer());
    if (proxy != nullptr)
        m_RealDevice->UpdateSkinPoseBuffer(proxy->realBuffer, matrices, proxy->boneCount);
    return true;
}

// Immediate mode

bool GfxDeviceWorker::RunImmediateVertex()
{
    const GfxVector3Record v = m_Reader.ReadRecord<GfxVector3Record>();
    m_RealDevice->ImmediateVertex(v.x, v.y, v.z);
    return true;
}

bool GfxDeviceWorker::RunImmediateNormal()
{
    const GfxVector3Record v = m_Reader.ReadRecord<GfxVector3Record>();
    m_RealDevice->ImmediateNormal(v.x, v.y, v.z);
    return true;
}

bool GfxDeviceWorker::RunImmediateColor()
{
    const GfxVector4Record v = m_Reader.ReadRecord<GfxVector4Record>();
    m_RealDevice->ImmediateColor(v.x, v.y, v.z, v.w);
    return true;
}

bool GfxDeviceWorker::RunImmediateTexCoordAll()
{
    const GfxVector3Record v = m_Reader.ReadRecord<GfxVector3Record>();
    m_RealDevice->ImmediateTexCoordAll(v.x, v.y, v.z);
    return true;
}

bool GfxDeviceWorker::RunImmediateTexCoord()
{
    // Unit, x and y are read in order into locals. The one read left inside the call has no other
    // read to race with.
    const int32_t unit = m_Reader.ReadInt();
    const float x = m_Reader.ReadFloat();
    const float y = m_Reader.ReadFloat();
    m_RealDevice->ImmediateTexCoord(unit, x, y, m_Reader.ReadFloat());
    return true;
}

bool GfxDeviceWorker::RunImmediateBegin()
{
    const GfxTwoIntRecord r = m_Reader.ReadRecord<GfxTwoIntRecord>();
    m_RealDevice->ImmediateBegin((GfxPrimitiveType)r.first, (uint32_t)r.second);
    return true;
}

bool GfxDeviceWorker::RunImmediateEnd()
{
    m_RealDevice->ImmediateEnd();
    return true;
}

// Plug-ins, stereo, displays and asynchronous uploads

bool GfxDeviceWorker::RunBroadcastPluginDeviceEvent()
{
    m_RealDevice->BroadcastPluginDeviceEvent(m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunRunPluginCallback()
{
    // The function pointer was recorded ahead of the event number, so it is read in a statement of
    // its own.
    PluginRenderEventFunction callback = (PluginRenderEventFunction)m_Reader.ReadPointer();
    m_RealDevice->RunPluginCallback(callback, m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunSetStereoEye()
{
    m_RealDevice->SetStereoEye(m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunDiscardDepthStencil()
{
    m_RealDevice->DiscardDepthStencil(m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunSetStereoRenderMode()
{
    m_RealDevice->SetStereoRenderMode(m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunForwardToVRDevice()
{
    const GfxTwoIntRecord r = m_Reader.ReadRecord<GfxTwoIntRecord>();
    m_RealDevice->ForwardToVRDevice(r.first, r.second);
    return true;
}

bool GfxDeviceWorker::RunSetActiveDisplay()
{
    m_RealDevice->SetActiveDisplay(m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunProcessAsyncResourceUploads()
{
    const int32_t timeSlice = m_Reader.ReadInt();
    const int32_t bufferSize = m_Reader.ReadInt();
    m_RealDevice->ProcessAsyncResourceUploads(timeSlice, bufferSize, (uint32_t)m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunWaitForAsyncResourceUpload()
{
    const uint32_t fence = (uint32_t)m_Reader.ReadInt();
    const GfxTwoValueRecord r = m_Reader.ReadRecord<GfxTwoValueRecord>();
    // This value is read and dropped: it was recorded with the command, and leaving it in the
    // stream would make the next command start at the wrong place.
    m_Reader.ReadInt();
    // The pair holds wide values that are narrowed through int64_t, so a sign-extended -1 comes
    // back as -1.
    m_RealDevice->WaitForAsyncResourceUpload(fence, (int32_t)(int64_t)r.first, (int32_t)(int64_t)r.second);
    return true;
}
