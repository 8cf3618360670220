// The client's resources: state objects, buffers, draws, textures, surface
// records and render targets. Each hands out a client-side record at once
// and either records its creation or makes the back-end object itself.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/VertexDeclaration.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/threaded/DisplayListPatches.h"
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"
#include "Runtime/Shaders/Passes/PreparedPrograms.h"
#include "Runtime/Shaders/Passes/SubProgram.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"

namespace
{
// Sizes the stack arrays that forwarded draws fill with translated streams. BackendStreams turns
// down a higher count, and its error text spells out the 4, so both must change together. Recorded
// draws do not pass through this limit.
enum { kMaxForwardedStreams = 4 };
// The stage of a program that links every stage.
enum { kLinkedProgramStage = 6 };

// The cast is unchecked. It holds for buffers that CreateBuffer handed out, which are
// ThreadedBuffer objects under their base type; a buffer made by the back end itself must not come
// through here.
ThreadedBuffer* AsProxy(GfxBuffer* buffer)
{
    return static_cast<ThreadedBuffer*>(buffer);
}

// Undoes the reinterpret_cast with which the state creation functions return their records. The
// state pointer a caller holds is really a client record, so it must not reach the back end as it
// is. Null stays null.
template<class Record>
const Record* AsStateRecord(const void* state)
{
    return static_cast<const Record*>(state);
}
}

// 2. Render-state objects: one client record per distinct descriptor.

template<class Record, class Map, class Descriptor>
Record* GfxDeviceClient::FindOrAddStateRecord(Map& map, const Descriptor& descriptor, bool& added)
{
    // Cleared first so that a hit and a failed allocation both report false. The callers create a
    // back-end state only when this comes back true.
    added = false;
    // The caller's descriptor lives at another address than the stored key, so the map has to
    // compare the descriptors pointed to, not the pointers.
    auto found = map.find(&descriptor);
    if (found != map.end())
        return static_cast<Record*>(found->second);
    // This is raw memory and no constructor runs, so a field added to a record type must also be
    // assigned below.
    Record* record = static_cast<Record*>(MallocWithLabel(sizeof(Record), 16, kMemGfxThread, kAllocateOptionNone, __FILE__, __LINE__));
    if (record == nullptr)
        return nullptr;
    record->descriptor = descriptor;
    record->backendState = nullptr;
    // The key points into the record, since the caller's descriptor may be gone after the call.
    // The record must therefore stay at its address, with its descriptor unchanged, for as long as
    // the map holds it.
    map.emplace(&record->descriptor, record);
    added = true;
    return record;
}

// Builds one creation function per state kind. A second request with an equal descriptor returns
// the same record and neither records nor calls the back end. Recording writes just the record's
// address, because the descriptor is stored inside it. Null is returned only when the record could
// not be allocated; with neither recording nor a real device the record comes back with a null
// backendState.
#define GFX_CLIENT_CREATE_STATE(Kind, Map) \
    const Device##Kind##State* GfxDeviceClient::Create##Kind##State(const Gfx##Kind##State& state) \
    { \
        bool added = false; \
        Client##Kind##StateRecord* record = FindOrAddStateRecord<Client##Kind##StateRecord>(Map, state, added); \
        if (record != nullptr && added) \
        { \
            if (m_Serialize) \
            { \
                WriteCommand(kGfxCommandCreate##Kind##State); \
                m_Writer.WritePointer(record); \
                m_Writer.Publish(); \
            } \
            else if (m_RealDevice != nullptr) \
                record->backendState = m_RealDevice->Create##Kind##State(state); \
        } \
        return reinterpret_cast<const Device##Kind##State*>(record); \
    }
GFX_CLIENT_CREATE_STATE(Blend, m_BlendStates)
GFX_CLIENT_CREATE_STATE(Depth, m_DepthStates)
GFX_CLIENT_CREATE_STATE(Stencil, m_StencilStates)
GFX_CLIENT_CREATE_STATE(Raster, m_RasterStates)
#undef GFX_CLIENT_CREATE_STATE

#define GFX_CLIENT_SET_STATE(Kind) \
    void GfxDeviceClient::Set##Kind##State(const Device##Kind##State* state) \
    { \
        const Client##Kind##StateRecord* record = AsStateRecord<Client##Kind##StateRecord>(state); \
        if (m_Serialize) \
        { \
            WriteCommand(kGfxCommandSet##Kind##State); \
            m_Writer.WritePointer(record); \
        } \
        else if (m_RealDevice != nullptr && record != nullptr) \
            m_RealDevice->Set##Kind##State(record->backendState); \
    }
GFX_CLIENT_SET_STATE(Blend)
GFX_CLIENT_SET_STATE(Depth)
GFX_CLIENT_SET_STATE(Raster)
#undef GFX_CLIENT_SET_STATE

void GfxDeviceClient::SetStencilState(const DeviceStencilState* state, int32_t stencilRef)
{
    // Written out apart from the macro because the reference value travels beside the state. It is
    // not part of the record, so one stencil state can be set with many reference values.
    const ClientStencilStateRecord* record = AsStateRecord<ClientStencilStateRecord>(state);
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandSetStencilState);
        m_Writer.WritePointer(record);
        m_Writer.WriteInt(stencilRef);
    }
    else if (m_RealDevice != nullptr && record != nullptr)
        m_RealDevice->SetStencilState(record->backendState, stencilRef);
}

// 5. Textures, samplers, sheets and programs

void GfxDeviceClient::SetTextures(int32_t shaderStage, int32_t count, const GfxTextureParam* textures)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetTextures(shaderStage, count, textures);
        return;
    }
    // Must come before the command id is written. A negative count would become a huge byte size
    // when multiplied by sizeof, and a header without its bindings would put the reader of the
    // stream out of step. A count of 0 with null textures is valid and records the header alone.
    if (count < 0 || (count > 0 && textures == nullptr))
    {
        ErrorString("SetTextures: a negative count or missing bindings");
        return;
    }
    WriteCommand(kGfxCommandSetTextures);
    m_Writer.WriteRecord(GfxSetTexturesRecord{ shaderStage, count });
    if (count > 0)
        m_Writer.WriteBytes(textures, count * sizeof(GfxTextureParam), false);
}

void GfxDeviceClient::ApplySamplerSettings(TextureID texture, const GfxSamplerSettings& settings)
{
    // Recording starts as soon as either flag is set, unlike the state setters, which look at
    // m_Serialize alone. With m_Threaded set and m_Serialize clear, the settings still go through
    // the command stream.
    if (!m_Threaded && !m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->ApplySamplerSettings(texture, settings);
        return;
    }
    WriteCommand(kGfxCommandApplySamplerSettings);
    // The values are matched by position, so they must follow the field order of the record. The
    // empty braces zero the field between hasMipMap and colorSpace.
    m_Writer.WriteRecord(GfxSamplerSettingsRecord{ texture, settings.dimension, settings.filter, settings.wrap, settings.anisotropy, settings.mipBias,
        settings.hasMipMap, {}, settings.colorSpace, settings.compareMode });
    m_Writer.Publish();
}

// A sheet without properties sends nothing at all.
void GfxDeviceClient::ApplyPropertySheetCopy(const ShaderPropertySheet& sheet)
{
    if (sheet.GetPropertyCount() == 0)
        return;
    Handle(m_Serialize, kGfxCommandApplyPropertySheetCopy, [&](GfxCommandWriter& writer) {
        // The size goes ahead of the bytes so that the reader knows how much to take. The sheet is
        // serialized straight into the stream's memory and no pointer to the sheet is written,
        // which is the difference from the shared variant.
        const size_t size = sheet.GetSerializedSize();
        writer.WriteU64(size);
        if (void* target = writer.GetWritePointer(size, false))
            sheet.SerializeTo(target);
    }, [&](GfxDevice& backend) { backend.ApplyPropertySheetCopy(sheet); });
}

void GfxDeviceClient::ApplyPropertySheetShared(const ShaderPropertySheet& sheet)
{
    // Leaving here, before the Retain below, keeps the reference count of an empty sheet
    // untouched. For other sheets only a pointer is recorded, so the contents must not change
    // until the worker has applied them.
    if (sheet.GetPropertyCount() == 0)
        return;
    Handle(m_Serialize, kGfxCommandApplyPropertySheetShared, [&](GfxCommandWriter& writer) {
        // The worker drops this reference once it has applied the sheet.
        const_cast<ShaderPropertySheet&>(sheet).Retain();
        // Written after the Retain: once the worker can see the pointer it may drop a reference,
        // and that reference has to exist by then.
        writer.WritePointer(&sheet);
    }, [&](GfxDevice& backend) { backend.ApplyPropertySheetShared(sheet); });
}

// Picks a sub-program per stage and notes in the current level which stages are bound. It then
// records the programs with their prepared values, prepares and binds them on a threadable back
// end, or forwards the arguments as they came. A null stages pointer means no program in any
// stage. The level is updated even without a real device, because HasProgramBound answers from it.
void GfxDeviceClient::SetShadersMainThread(const ShaderStageValues* stages, const ShaderPropertySheet* properties, const ShaderPropertySheet* globalProperties)
{
    Varnith::SubProgram* chosen[kShaderStageCount] = {};
    GfxShadersRecord record = {};
    GfxRecordingLevel& level = *m_CurrentLevel;
    level.shadersSet = true;
    // Clearing needs a pass of its own, because a linked program marks stages other than its own.
    // In a single loop, a linked program in slot 1 would set entries 1 and 2, and the turn of
    // stage 2 would clear entry 2 again.
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        level.programBound[stage] = false;
        chosen[stage] = stages != nullptr ? stages->subPrograms[stage] : nullptr;
    }
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        // A sub-program without a GPU program counts as an empty stage: its slots in the record
        // stay null, and the loop that writes the values skips it.
        GpuProgram* program = chosen[stage] != nullptr ? chosen[stage]->GetGpuProgram() : nullptr;
        if (program == nullptr)
            continue;
        record.programs[stage] = program;
        record.parameters[stage] = &chosen[stage]->GetParameters();
        // A linked program serves the vertex and the fragment stage.
        if (program->m_Stage == stage)
            level.programBound[stage] = true;
        if (program->m_Stage == kLinkedProgramStage)
            level.programBound[1] = level.programBound[2] = true;
    }
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandSetShadersMainThread);
        m_Writer.WriteRecord(record);
        dynamic_array<uint8_t> values(kMemTempAlloc);
        // While recording, the values a call refreshes are noted where they
        // land in the recording.
        dynamic_array<PreparedValueBinding> bindings(kMemTempAlloc);
        // Outside a recording this is null, so PrepareValues gets no list to fill and no patches
        // are added.
        dynamic_array<PreparedValueBinding>* recordedBindings = m_RecordingDepth != 0 ? &bindings : nullptr;
        for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
        {
            if (record.programs[stage] == nullptr)
                continue;
            // The arrays are shared by the stages, so each stage starts with empty ones; leftovers
            // must not be counted or patched as its own.
            values.clear();
            bindings.clear();
            PrepareValues(chosen[stage]->GetParameters(), properties, globalProperties, values, recordedBindings);
            // A count is written for each stage with a program, zero included. A reader that walks
            // the non-null programs of the record can thus tell where the values of each stage
            // begin.
            m_Writer.WriteInt((int32_t)values.size());
            if (values.empty())
                continue;
            if (void* target = m_Writer.GetWritePointer(values.size(), false))
            {
                memcpy(target, values.data(), values.size());
                // The write position is already past the reserved bytes, so their size is
                // subtracted to get back to their start. With a position of 1040 after 48 bytes of
                // values, the offset is 992.
                const uint64_t valuesOffset = m_Writer.GetStream().GetWritePosition() - values.size();
                // The offset ties each binding to its place in the recording. If the patches
                // cannot be added, the values could not be refreshed there, so the level is marked
                // as not reusable.
                if (recordedBindings != nullptr && !AddPreparedPatches(level.patches, bindings.data(), bindings.size(), values.data(), valuesOffset))
                    level.notReusable = true;
            }
        }
        m_Writer.Publish();
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    // This test is what allows the static_cast below. Such a back end takes values that are
    // already prepared, here on the calling thread; the buffer and the prepared stages live until
    // the bind has returned.
    if (m_RealDevice->IsThreadableBackend())
    {
        dynamic_array<uint8_t> buffer(kMemTempAlloc);
        PreparedProgramStages prepared;
        Varnith::PrepareProgramStages(chosen, properties, globalProperties, buffer, prepared);
        static_cast<GfxThreadableDevice*>(m_RealDevice)->BindPreparedPrograms(prepared);
    }
    else
        m_RealDevice->SetShadersMainThread(stages, properties, globalProperties);
    // Reached after either way of forwarding. The recording path has returned by now and leaves
    // the real device's bits alone.
    m_RealDevice->ClearMatrixDirtyBits();
}

bool GfxDeviceClient::HasProgramBound(int32_t shaderStage)
{
    // Answers from what SetShadersMainThread last noted in the current level, so it needs no round
    // trip while commands are still waiting. The range test comes first because it guards the
    // index; a stage out of range gives false.
    return shaderStage >= 0 && shaderStage < kShaderStageCount && m_CurrentLevel->programBound[shaderStage];
}

void GfxDeviceClient::DestroySubProgram(Varnith::SubProgram* subProgram)
{
    // When recorded, the deletion takes its place behind the commands already in the stream, which
    // may still use the sub-program.
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandDestroySubProgram);
        m_Writer.WritePointer(subProgram);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->DestroySubProgram(subProgram);
}

void GfxDeviceClient::UpdateConstantBuffer(int32_t nameID, size_t size, const void* data)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateConstantBuffer(nameID, size, data);
        return;
    }
    WriteCommand(kGfxCommandUpdateConstantBuffer);
    // The bool tells the reader whether data follows. With null data the size is still recorded,
    // but the header stands alone.
    m_Writer.WriteRecord(GfxConstantBufferRecord{ nameID, 0, size, data != nullptr, {} });
    if (data != nullptr)
        m_Writer.WriteInlineData(data, size);
}

// 6. Buffers and draws

GfxBuffer* GfxDeviceClient::CreateBuffer(const GfxBufferDesc& desc, const void* initialData, uint32_t flags)
{
    ThreadedBuffer* proxy = NewWithLabel<ThreadedBuffer>(kMemGfxThread);
    if (proxy == nullptr)
        return nullptr;
    proxy->desc = desc;
    // Registration comes before the paths part, so a proxy is known either way; DeleteBuffer
    // undoes it for both paths too.
    RegisterGfxBuffer(*this, proxy);
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            proxy->realBuffer = m_RealDevice->CreateBuffer(desc, initialData, flags);
        return proxy;
    }
    WriteCommand(kGfxCommandCreateBuffer);
    // The worker gets the proxy's address, through which it can reach the descriptor. While
    // recording, realBuffer is not filled in here, so the caller may hold a proxy whose back-end
    // buffer does not exist yet.
    m_Writer.WritePointer(proxy);
    m_Writer.WriteBool(initialData != nullptr);
    m_Writer.WriteInt((int32_t)flags);
    if (initialData != nullptr)
        RecordBufferData(initialData, desc.size, (flags & 1) != 0);
    m_Writer.Publish();
    return proxy;
}

void GfxDeviceClient::UpdateBuffer(GfxBuffer* buffer, const void* data, uint32_t flags)
{
    if (buffer == nullptr)
        return;
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateBuffer(BackendBufferOf(buffer), data, flags);
        return;
    }
    WriteCommand(kGfxCommandUpdateBuffer);
    m_Writer.WriteRecord(GfxUpdateBufferRecord{ buffer, flags, data != nullptr });
    // The length comes from the descriptor, not from the caller, so data must cover the whole
    // buffer: for a buffer of 4096 bytes, 4096 bytes are taken.
    if (data != nullptr)
        RecordBufferData(data, buffer->desc.size, (flags & 1) != 0);
    m_Writer.Publish();
}

void* GfxDeviceClient::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    if (buffer == nullptr)
        return nullptr;
    ThreadedBuffer* proxy = AsProxy(buffer);
    if (!m_Serialize)
        return m_RealDevice != nullptr ? m_RealDevice->BeginBufferWrite(proxy->realBuffer, offset, size) : nullptr;
    // Zero for both means the whole buffer: with a desc.size of 1024 the block gets 1024 bytes. A
    // size of 0 with a nonzero offset is not widened.
    if (offset == 0 && size == 0)
        size = proxy->desc.size;
    // The caller writes into a side block, because the back-end buffer may still be waiting for
    // its create command. The proxy has room for one block and owns it until EndBufferWrite, so
    // each begin needs its end before the next begin on the same buffer.
    proxy->writeBlock = MallocWithLabel(size, 32, kMemGfxThread, kAllocateOptionNone, __FILE__, __LINE__);
    // After a failed allocation the offset and size become 0, so EndBufferWrite turns down any
    // nonzero byte count instead of reading from null.
    proxy->writeOffset = proxy->writeBlock != nullptr ? offset : 0;
    proxy->writeSize = proxy->writeBlock != nullptr ? size : 0;
    return proxy->writeBlock;
}

void GfxDeviceClient::EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten)
{
    if (buffer == nullptr)
        return;
    ThreadedBuffer* proxy = AsProxy(buffer);
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->EndBufferWrite(proxy->realBuffer, bytesWritten);
        return;
    }
    // With a block of 256 bytes, a report of 300 logs the error and records nothing, 256 records
    // the full block, and 0 drops the write silently. The block is released in all three cases.
    if (bytesWritten > proxy->writeSize)
        // More than the block holds would be read past its end.
        ErrorString("Illegal offset/size in BeginBufferWrite()");
    else if (bytesWritten != 0)
    {
        WriteCommand(kGfxCommandEndBufferWrite);
        m_Writer.WriteRecord(GfxEndBufferWriteRecord{ proxy, proxy->writeOffset, bytesWritten });
        RecordBufferData(proxy->writeBlock, bytesWritten, false);
    }
    // The block goes away as soon as its bytes have been recorded, so nothing may refer to it
    // later. Resetting the fields means that an end without a begin finds a size of 0 and records
    // nothing.
    FreeWithLabel(proxy->writeBlock, kMemGfxThread);
    proxy->writeBlock = nullptr;
    proxy->writeOffset = 0;
    proxy->writeSize = 0;
}

void GfxDeviceClient::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    UnregisterGfxBuffer(*this, buffer);
    if (m_Serialize)
    {
        // The worker deletes the back-end buffer and the proxy.
        WriteCommand(kGfxCommandDeleteBuffer);
        m_Writer.WritePointer(buffer);
        m_Writer.Publish();
        return;
    }
    // The back-end buffer goes first, because its pointer is read through the proxy that is
    // deleted next. A proxy that never got a back-end buffer is simply deleted.
    if (m_RealDevice != nullptr && BackendBufferOf(buffer) != nullptr)
        m_RealDevice->DeleteBuffer(BackendBufferOf(buffer));
    DeleteWithLabel(AsProxy(buffer), kMemGfxThread);
}

bool GfxDeviceClient::BackendStreams(const VertexStreamSource* streams, int32_t count, VertexStreamSource* backendStreams)
{
    // Must precede the loop, which would otherwise write past the caller's array. A draw with 5
    // streams is dropped whole, not cut to 4. Negative counts are turned away by the draw
    // functions, and a count of 0 succeeds.
    if (count > kMaxForwardedStreams)
    {
        ErrorString("GfxDeviceClient: a draw with more than 4 vertex streams");
        return false;
    }
    for (int32_t i = 0; i < count; ++i)
        backendStreams[i] = { BackendBufferOf(streams[i].buffer), streams[i].stride };
    return true;
}

VertexDeclaration* GfxDeviceClient::BackendDeclaration(VertexDeclaration* declaration)
{
    // Forwarded draws resolve the caller's declaration here, at the time of the draw. Recorded
    // draws write it unresolved.
    return m_RealDevice != nullptr ? ResolveThreadedVertexDeclaration(*m_RealDevice, declaration) : nullptr;
}

void GfxDeviceClient::WriteStreams(const VertexStreamSource* streams, int32_t count)
{
    // The streams are written with the client's buffer pointers, since the back-end buffers may
    // not exist yet. Nothing is written for a count of 0, so the header before it must carry the
    // count.
    if (count > 0)
        m_Writer.WriteBytes(streams, count * sizeof(VertexStreamSource), true);
}

void GfxDeviceClient::DrawIndexedStreams(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, const DrawBuffersRange* ranges,
    int32_t rangeCount, VertexDeclaration* declaration, uint32_t channelMask)
{
    // Checked before either path because the counts are multiplied by sizeof below, where -1 would
    // become a huge size.
    if (streamCount < 0 || rangeCount < 0)
    {
        ErrorString("DrawIndexedStreams: negative stream or range count");
        return;
    }
    // A draw belongs in the display list being recorded, also when no render
    // thread exists: forwarded, it would run now with whatever the list had
    // not bound yet, and never again at its calls.
    if (RecordsEither())
    {
        // A draw may be played again, so its id goes straight to the writer,
        // together with the payload.
        m_Writer.WriteCommandRecordAndArrays(kGfxCommandDrawIndexedStreams, GfxDrawIndexedRecord{ indexBuffer, streamCount, rangeCount, declaration, channelMask, 0 }, streams,
            streamCount * sizeof(VertexStreamSource), ranges, rangeCount * sizeof(DrawBuffersRange));
        m_Writer.Publish();
        return;
    }
    // The array starts uninitialized and BackendStreams fills the first streamCount entries. The
    // draw sits behind its result, so it never sees entries from a rejected call.
    VertexStreamSource backendStreams[kMaxForwardedStreams];
    if (m_RealDevice != nullptr && BackendStreams(streams, streamCount, backendStreams))
        m_RealDevice->DrawIndexedStreams(BackendBufferOf(indexBuffer), backendStreams, streamCount, ranges, rangeCount, BackendDeclaration(declaration), channelMask);
}

void GfxDeviceClient::DrawIndexedStreamsIndirect(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int32_t streamCount, GfxPrimitiveType topology,
    ComputeBufferID argsBuffer, uint32_t argsOffset, VertexDeclaration* declaration, uint32_t channelMask)
{
    if (streamCount < 0)
    {
        ErrorString("DrawIndexedStreamsIndirect: negative stream count");
        return;
    }
    if (RecordsEither())
    {
        WriteCommand(kGfxCommandDrawIndexedStreamsIndirect);
        // The last four values travel as integers in a fixed order: topology, arguments buffer,
        // offset, channel mask. The casts keep the bits, so a mask of 0xFFFFFFFF travels as -1 and
        // must be turned back to unsigned when read.
        m_Writer.WriteRecord(GfxDrawIndirectRecord{ indexBuffer, streamCount, 0, declaration, { topology, (int32_t)argsBuffer, (int32_t)argsOffset, (int32_t)channelMask } });
        WriteStreams(streams, streamCount);
        m_Writer.Publish();
        return;
    }
    VertexStreamSource backendStreams[kMaxForwardedStreams];
    if (m_RealDevice != nullptr && BackendStreams(streams, streamCount, backendStreams))
        m_RealDevice->DrawIndexedStreamsIndirect(BackendBufferOf(indexBuffer), backendStreams, streamCount, topology, argsBuffer, argsOffset,
            BackendDeclaration(declaration), channelMask);
}

// 10. Textures: recorded whenever either flag is set.

void GfxDeviceClient::UploadTexture2D(TextureID texture, int32_t dimension, const uint8_t* data, size_t dataSize, int32_t width, int32_t height, int32_t format,
    int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace)
{
    if (!m_Threaded && !m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount, uploadFlags, colorSpace);
        return;
    }
    WriteCommand(kGfxCommandUploadTexture2D);
    m_Writer.WriteRecord(GfxUploadTexture2DRecord{ texture, dimension, (uint32_t)dataSize, width, height, format, mipCount, uploadFlags, colorSpace, 0 });
    // The lowest bit of uploadFlags is passed on separately because it affects how the data is
    // recorded; the record above keeps the full flags for the back end. Cube and 3D uploads do the
    // same.
    RecordBufferData(data, dataSize, (uploadFlags & 1) != 0);
}

void GfxDeviceClient::UploadTextureSubData2D(TextureID texture, const uint8_t* data, size_t dataSize, int32_t mipLevel, int32_t x, int32_t y, int32_t width,
    int32_t height, int32_t format, int32_t colorSpace)
{
    if (!m_Threaded && !m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTextureSubData2D(texture, data, dataSize, mipLevel, x, y, width, height, format, colorSpace);
        return;
    }
    WriteCommand(kGfxCommandUploadTextureSubData2D);
    m_Writer.WriteRecord(GfxUploadSubDataRecord{ texture, (uint32_t)dataSize, mipLevel, x, y, width, height, format, colorSpace });
    // There is no flags argument here, so the last value is fixed to false where the full uploads
    // pass a flag bit.
    RecordBufferData(data, dataSize, false);
}

void GfxDeviceClient::UploadTextureCube(TextureID texture, const uint8_t* data, size_t dataSize, int32_t faceDataSize, int32_t size, int32_t format,
    int32_t mipCount, uint32_t uploadFlags, int32_t colorSpace)
{
    if (!m_Threaded && !m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTextureCube(texture, data, dataSize, faceDataSize, size, format, mipCount, uploadFlags, colorSpace);
        return;
    }
    WriteCommand(kGfxCommandUploadTextureCube);
    // Both sizes travel: dataSize is the number of bytes recorded below, while faceDataSize is
    // only handed through.
    m_Writer.WriteRecord(GfxUploadCubeRecord{ texture, (uint32_t)dataSize, faceDataSize, size, format, mipCount, uploadFlags, colorSpace });
    RecordBufferData(data, dataSize, (uploadFlags & 1) != 0);
}

void GfxDeviceClient::UploadTexture3D(TextureID texture, const uint8_t* data, size_t dataSize, int32_t width, int32_t height, int32_t depth, int32_t format,
    int32_t mipCount, uint32_t uploadFlags)
{
    if (!m_Threaded && !m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTexture3D(texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags);
        return;
    }
    WriteCommand(kGfxCommandUploadTexture3D);
    // The header goes ahead of the pixels, as in the other uploads, so that the size is known
    // before the data is read.
    m_Writer.WriteRecord(GfxUpload3DRecord{ texture, (uint32_t)dataSize, width, height, depth, format, mipCount, uploadFlags });
    RecordBufferData(data, dataSize, (uploadFlags & 1) != 0);
}

void GfxDeviceClient::DeleteTexture(TextureID texture)
{
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandDeleteTexture);
        m_Writer.WriteInt((int32_t)texture);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->DeleteTexture(texture);
}

// 13. Read-back: round trips. The render thread's worker stores the answer
// into the slot before it signals; a slot it does not store keeps its
// starting value.

bool GfxDeviceClient::CaptureScreenshot(int32_t x, int32_t y, int32_t width, int32_t height, uint8_t* rgba32)
{
    // Starts as false, so a request that reaches no device reports failure. The record holds the
    // address of this local and the caller's pixel pointer, so RoundTrip must not return before
    // the worker is done with both.
    bool captured = false;
    RoundTrip(kGfxCommandCaptureScreenshot,
        [&](GfxCommandWriter& writer) { writer.WriteRecord(GfxScreenshotRecord{ x, y, width, height, rgba32, &captured }); },
        [&](GfxDevice& backend) { captured = backend.CaptureScreenshot(x, y, width, height, rgba32); });
    return captured;
}

bool GfxDeviceClient::ReadTargetIntoImage(const RectInt& source, ImageReference& image, int32_t destinationX, int32_t destinationY)
{
    bool read = false;
    RoundTrip(kGfxCommandReadTargetIntoImage, [&](GfxCommandWriter& writer) {
        // The image is passed by address and filled in place, which again relies on the wait. The
        // six integers are the source x, y, width and height, then the destination x and y.
        writer.WriteRecord(GfxReadTargetRecord{ &image, { source.x, source.y, source.width, source.height, destinationX, destinationY }, &read });
    }, [&](GfxDevice& backend) { read = backend.ReadTargetIntoImage(source, image, destinationX, destinationY); });
    return read;
}

void GfxDeviceClient::CopyTargetToSurface(const RectInt& source, RenderSurfaceBase* destination, int32_t destinationX, int32_t destinationY)
{
    if (!m_Serialize)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->CopyTargetToSurface(source, BackendSurfaceOf(destination), destinationX, destinationY);
        return;
    }
    WriteCommand(kGfxCommandCopyTargetToSurface);
    // The destination is recorded as the client's surface; only the forwarding path translates it
    // with BackendSurfaceOf. No answer comes back, so unlike the two reads above this does not
    // wait.
    m_Writer.WriteRecord(GfxCopyTargetRecord{ source, destination, destinationX, destinationY });
    m_Writer.Publish();
}
