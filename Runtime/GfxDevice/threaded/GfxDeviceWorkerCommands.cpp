// The worker's handlers for state, matrices, viewports, buffers and draws:
// each reads its payload as the client wrote it and runs the operation on
// the back end with the client's records replaced by the real objects.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/threaded/ClientProxies.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/threaded/ThreadedVertexDeclaration.h"

namespace
{
// The record's 16 floats go to Get(i % 4, i / 4), so the first index runs fastest: m[6] lands at
// Get(2, 1) and m[12] at Get(0, 3).
Matrix4x4f WorkerMatrixOf(const GfxMatrixRecord& record)
{
    Matrix4x4f matrix;
    for (int i = 0; i < 16; ++i)
        matrix.Get(i % 4, i / 4) = record.m[i];
    return matrix;
}

// The cast is unchecked, so Record has to be the type whose address the client wrote. Null passes
// through, and the create and set handlers below test for it.
template<class Record>
Record* WorkerStateRecord(void* pointer)
{
    return static_cast<Record*>(pointer);
}

// Draw records carry the client's declaration pointer; it is resolved against the given device at
// the moment the draw is issued.
VertexDeclaration* WorkerDeclarationOf(GfxDevice& device, void* proxy)
{
    return ResolveThreadedVertexDeclaration(device, static_cast<VertexDeclaration*>(proxy));
}
}

bool GfxDeviceWorker::RunInvalidateState()
{
    m_RealDevice->InvalidateState();
    return true;
}

bool GfxDeviceWorker::RunSetFramesInFlight()
{
    m_RealDevice->SetFramesInFlight(m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunClear()
{
    const GfxClearRecord record = m_Reader.ReadRecord<GfxClearRecord>();
    // The color travels as four plain floats and is rebuilt in the same order, 0 to 3.
    m_RealDevice->Clear(record.clearFlags, ColorRGBAf(record.color[0], record.color[1], record.color[2], record.color[3]), record.depth, record.stencil);
    return true;
}

bool GfxDeviceWorker::RunSetUserWindingFlip()
{
    m_RealDevice->SetUserWindingFlip(m_Reader.ReadBool());
    return true;
}

bool GfxDeviceWorker::RunSetCullOverride()
{
    m_RealDevice->SetCullOverride(m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunSetProjectionFlipY()
{
    m_RealDevice->SetProjectionFlipY(m_Reader.ReadBool());
    return true;
}

bool GfxDeviceWorker::RunBlendBarrier()
{
    m_RealDevice->BlendBarrier();
    return true;
}

// State objects: the real state is written back into the client's record,
// where later set commands find it.
#define GFX_WORKER_STATE(Kind) \
    bool GfxDeviceWorker::RunCreate##Kind##State() \
    { \
        Client##Kind##StateRecord* record = WorkerStateRecord<Client##Kind##StateRecord>(m_Reader.ReadPointer()); \
        if (record != nullptr) \
            record->backendState = m_RealDevice->Create##Kind##State(record->descriptor); \
        return true; \
    }
// Each expansion defines one create handler. The pointer is taken from the stream before the null
// test, so a null record still uses up its payload. Creation has to run before a set command for
// the same record, since the set handlers pass on whatever backendState holds at that moment.
GFX_WORKER_STATE(Blend)
GFX_WORKER_STATE(Depth)
GFX_WORKER_STATE(Stencil)
GFX_WORKER_STATE(Raster)
#undef GFX_WORKER_STATE

#define GFX_WORKER_SET_STATE(Kind) \
    bool GfxDeviceWorker::RunSet##Kind##State() \
    { \
        const Client##Kind##StateRecord* record = WorkerStateRecord<Client##Kind##StateRecord>(m_Reader.ReadPointer()); \
        if (record != nullptr) \
            m_RealDevice->Set##Kind##State(record->backendState); \
        return true; \
    }
GFX_WORKER_SET_STATE(Blend)
GFX_WORKER_SET_STATE(Depth)
GFX_WORKER_SET_STATE(Raster)
#undef GFX_WORKER_SET_STATE

bool GfxDeviceWorker::RunSetStencilState()
{
    // Written out by hand because the stencil command carries a reference value behind the record
    // pointer, which the set macro has no place for.
    const ClientStencilStateRecord* record = WorkerStateRecord<ClientStencilStateRecord>(m_Reader.ReadPointer());
    // Read before the null test: skipping it for a null record would leave the integer in the
    // stream, to be taken for the start of the next command.
    const int32_t stencilRef = m_Reader.ReadInt();
    if (record != nullptr)
        m_RealDevice->SetStencilState(record->backendState, stencilRef);
    return true;
}

bool GfxDeviceWorker::RunSetSRGBWrite()
{
    m_RealDevice->SetSRGBWrite(m_Reader.ReadBool());
    return true;
}

bool GfxDeviceWorker::RunSetWireframe()
{
    m_RealDevice->SetWireframe(m_Reader.ReadBool());
    return true;
}

bool GfxDeviceWorker::RunSetMirroredWinding()
{
    m_RealDevice->SetMirroredWinding(m_Reader.ReadBool());
    return true;
}

bool GfxDeviceWorker::RunSetWorldMatrix()
{
    m_RealDevice->SetWorldMatrix(WorkerMatrixOf(m_Reader.ReadRecord<GfxMatrixRecord>()));
    return true;
}

bool GfxDeviceWorker::RunSetViewMatrix()
{
    m_RealDevice->SetViewMatrix(WorkerMatrixOf(m_Reader.ReadRecord<GfxMatrixRecord>()));
    return true;
}

bool GfxDeviceWorker::RunSetProjectionMatrix()
{
    m_RealDevice->SetProjectionMatrix(WorkerMatrixOf(m_Reader.ReadRecord<GfxMatrixRecord>()));
    return true;
}

bool GfxDeviceWorker::RunUpdateViewProjectionMatrix()
{
    // The view and projection handlers do not call this themselves; it is a command of its own.
    m_RealDevice->UpdateViewProjectionMatrix();
    return true;
}

bool GfxDeviceWorker::RunSetViewport()
{
    m_RealDevice->SetViewport(m_Reader.ReadRecord<RectInt>());
    return true;
}

bool GfxDeviceWorker::RunSetScissorRect()
{
    m_RealDevice->SetScissorRect(m_Reader.ReadRecord<RectInt>());
    return true;
}

bool GfxDeviceWorker::RunDisableScissor()
{
    m_RealDevice->DisableScissor();
    return true;
}

bool GfxDeviceWorker::RunSetGlobalDepthBias()
{
    // Both floats are read in separate statements because C++ does not fix the order in which call
    // arguments are evaluated; two reads inside the call could swap the biases.
    const float bias = m_Reader.ReadFloat();
    const float slopeBias = m_Reader.ReadFloat();
    m_RealDevice->SetGlobalDepthBias(bias, slopeBias);
    return true;
}

bool GfxDeviceWorker::RunUpdateConstantBuffer()
{
    const GfxConstantBufferRecord record = m_Reader.ReadRecord<GfxConstantBufferRecord>();
    // Inline bytes follow the record just when hasData is set. Without them the back end gets a
    // null pointer together with the size.
    const void* data = record.hasData ? m_Reader.ReadInlineData(record.size) : nullptr;
    m_RealDevice->UpdateConstantBuffer(record.bufferID, record.size, data);
    return true;
}

// Buffers: the proxy carries the real buffer once its creation has run.

bool GfxDeviceWorker::RunCreateBuffer()
{
    ThreadedBuffer* proxy = static_cast<ThreadedBuffer*>(m_Reader.ReadPointer());
    const bool hasData = m_Reader.ReadBool();
    const uint32_t flags = (uint32_t)m_Reader.ReadInt();
    // The stream holds no byte count here: the size comes from the proxy's description, so it has
    // to equal what the client wrote. Bit 0 of the flags goes to ReadDataBlock as its second
    // argument.
    const void* data = hasData ? ReadDataBlock(proxy->desc.size, (flags & 1) != 0) : nullptr;
    // Later updates, draws and the delete command find the real buffer through this field, so
    // creation has to come before them in the stream.
    proxy->realBuffer = m_RealDevice->CreateBuffer(proxy->desc, data, flags);
    // The block is ended after the back end has returned, because data points into it until then.
    // The call is made without a block as well.
    EndDataBlock();
    return true;
}

bool GfxDeviceWorker::RunUpdateBuffer()
{
    const GfxUpdateBufferRecord record = m_Reader.ReadRecord<GfxUpdateBufferRecord>();
    ThreadedBuffer* proxy = static_cast<ThreadedBuffer*>(const_cast<void*>(record.buffer));
    // As at creation, the length is the whole buffer's size from the proxy, and here bit 0 of the
    // mode selects how the block is read.
    const void* data = record.hasData ? ReadDataBlock(proxy->desc.size, (record.mode & 1) != 0) : nullptr;
    m_RealDevice->UpdateBuffer(proxy->realBuffer, data, record.mode);
    EndDataBlock();
    return true;
}

bool GfxDeviceWorker::RunEndBufferWrite()
{
    const GfxEndBufferWriteRecord record = m_Reader.ReadRecord<GfxEndBufferWriteRecord>();
    GfxBuffer* real = BackendBufferOf(static_cast<GfxBuffer*>(const_cast<void*>(record.buffer)));
    // The block is read before the range is checked, so a rejected write still uses up its bytes
    // and the next command starts in the right place.
    const void* data = ReadDataBlock(record.bytesWritten, false);
    const uint64_t bufferSize = real != nullptr ? real->desc.size : 0;
    // A null real buffer counts as size 0. For a buffer of 256 bytes, offset 192 with 64 bytes
    // ends at 256 and passes, while offset 200 with 64 bytes ends at 264 and is refused.
    if (record.offset > bufferSize || record.bytesWritten > bufferSize || record.offset + record.bytesWritten > bufferSize)
        ErrorString("Illegal offset/size in BeginBufferWrite()");
    else if (data != nullptr)
        if (void* target = m_RealDevice->BeginBufferWrite(real, record.offset, record.bytesWritten))
        {
            // The staged bytes go into the memory BeginBufferWrite handed out. EndBufferWrite is
            // reached just when that pointer was not null, so the two calls stay paired.
            memcpy(target, data, record.bytesWritten);
            m_RealDevice->EndBufferWrite(real, record.bytesWritten);
        }
    EndDataBlock();
    return true;
}

bool GfxDeviceWorker::RunDeleteBuffer()
{
    ThreadedBuffer* proxy = static_cast<ThreadedBuffer*>(m_Reader.ReadPointer());
    if (proxy == nullptr)
        return true;
    // The real buffer goes first because its address is kept in the proxy. The proxy is freed
    // here, on the worker, after the commands that were queued before this one have used it; no
    // later command may name it.
    if (proxy->realBuffer != nullptr)
        m_RealDevice->DeleteBuffer(proxy->realBuffer);
    DeleteWithLabel(proxy, kMemGfxThread);
    return true;
}

namespace
{
// Fills the first count entries of real and leaves the rest unset. The caller has to make sure
// that count fits the array.
void ResolveDrawStreams(const VertexStreamSource* streams, int32_t count, VertexStreamSource* real)
{
    for (int32_t i = 0; i < count; ++i)
        real[i] = { BackendBufferOf(streams[i].buffer), streams[i].stride };
}
}

// The vertex streams of a draw with their real buffers; false, with an
// error logged, for more than a device takes.
// Inline: both indexed draws read their streams through it on every replayed
// draw, and the call cost as much as the read.
inline bool GfxDeviceWorker::ReadDrawStreams(int32_t count, VertexStreamSource* real)
{
    // A negative count is treated as zero, so it cannot turn into a huge byte size below.
    const int32_t streamCount = count > 0 ? count : 0;
    const VertexStreamSource* streams = static_cast<const VertexStreamSource*>(
        streamCount > 0 ? m_Reader.GetReadPointer(streamCount * sizeof(VertexStreamSource), true) : nullptr);
    // The limit is tested after the read, so that the streams of a refused draw are taken off the
    // stream and the reader stands at what follows them.
    if (streamCount > kGfxWorkerMaxStreams || (streamCount > 0 && streams == nullptr))
    {
        ErrorString("GfxDeviceWorker: a draw with more vertex streams than a device takes is skipped");
        return false;
    }
    ResolveDrawStreams(streams, streamCount, real);
    return true;
}

// The shared end of both indexed paths: index buffer and declaration are still the client's here
// and are replaced in the call, while real already holds back-end buffers. drawCount is passed
// apart from the record because the piece-by-piece path clamps it.
inline void GfxDeviceWorker::IssueDrawIndexedStreams(const GfxDrawIndexedRecord& record, const VertexStreamSource* real, const DrawBuffersRange* ranges, int32_t drawCount)
{
    m_RealDevice->DrawIndexedStreams(BackendBufferOf(static_cast<GfxBuffer*>(const_cast<void*>(record.indexBuffer))), real, record.streamCount, ranges,
        drawCount, WorkerDeclarationOf(*m_RealDevice, const_cast<void*>(record.declaration)), record.channelMask);
}

bool GfxDeviceWorker::RunDrawIndexedStreams()
{
    // Fast path for a draw whose record, streams and ranges all lie below the
    // reader's limit, the case of nearly every draw: the counts read from the
    // record are checked against the bytes there once, where the pieces
    // would each take a bounded read. Counts out of range and draws that
    // wait for the writer or wrap take the piece-by-piece path below.
    uint32_t available = 0;
    // This looks ahead without consuming: until SkipRead8 runs, the fallback can read the same
    // record again from its start.
    const uint8_t* bytes = m_Reader.GetReadableInPlace8(available);
    if (available >= sizeof(GfxDrawIndexedRecord))
    {
        GfxDrawIndexedRecord record;
        memcpy(&record, bytes, sizeof(record));
        // The signs are tested before the counts are widened to unsigned; a count of -1 would
        // otherwise become an enormous size. The stream limit also protects the local array.
        if (record.streamCount >= 0 && record.streamCount <= kGfxWorkerMaxStreams && record.drawCount >= 0)
        {
            // 64-bit arithmetic keeps a large count from wrapping to a small size that would pass
            // the test against available.
            const uint64_t streamBytes = (uint64_t)record.streamCount * sizeof(VertexStreamSource);
            // The ranges alone are rounded up to a whole slot. Record and streams are added at
            // their plain sizes, which puts the ranges directly behind the streams.
            const uint64_t size = sizeof(GfxDrawIndexedRecord) + streamBytes + RoundUpToGfxSlot((uint64_t)record.drawCount * sizeof(DrawBuffersRange));
            if (size <= available)
            {
                // One step takes the reader past the whole draw. The narrowing loses nothing, as
                // size is at most the 32-bit available, and bytes still points at the record's
                // start for the reads below.
                m_Reader.SkipRead8((uint32_t)size);
                VertexStreamSource real[kGfxWorkerMaxStreams];
                ResolveDrawStreams(reinterpret_cast<const VertexStreamSource*>(bytes + sizeof(GfxDrawIndexedRecord)), record.streamCount, real);
                const uint8_t* ranges = bytes + sizeof(GfxDrawIndexedRecord) + streamBytes;
                // A draw without ranges passes null, the same as the piece-by-piece path does.
                IssueDrawIndexedStreams(record, real, record.drawCount > 0 ? reinterpret_cast<const DrawBuffersRange*>(ranges) : nullptr, record.drawCount);
                return true;
            }
        }
    }
    return ReadDrawIndexedStreamsPieceByPiece();
}

// Out of line so that the in-place path above saves no registers for it.
[[gnu::noinline]] bool GfxDeviceWorker::ReadDrawIndexedStreamsPieceByPiece()
{
    const GfxDrawIndexedRecord record = m_Reader.ReadRecord<GfxDrawIndexedRecord>();
    VertexStreamSource real[kGfxWorkerMaxStreams];
    // The result is kept instead of returning at once: the ranges lie behind the streams and have
    // to be read even for a draw that will be skipped.
    const bool streamsRead = ReadDrawStreams(record.streamCount, real);
    const int32_t drawCount = record.drawCount > 0 ? record.drawCount : 0;
    const DrawBuffersRange* ranges = static_cast<const DrawBuffersRange*>(
        drawCount > 0 ? m_Reader.GetReadPointer(drawCount * sizeof(DrawBuffersRange), false) : nullptr);
    // Zero ranges still reach the back end; a draw whose ranges could not be had is dropped, and
    // the handler returns true all the same.
    if (streamsRead && (drawCount == 0 || ranges != nullptr))
        IssueDrawIndexedStreams(record, real, ranges, drawCount);
    return true;
}

bool GfxDeviceWorker::RunDrawIndexedStreamsIndirect()
{
    const GfxDrawIndirectRecord record = m_Reader.ReadRecord<GfxDrawIndirectRecord>();
    VertexStreamSource real[kGfxWorkerMaxStreams];
    // No ranges follow the streams here. The four arguments are the primitive type, the id of a
    // compute buffer, and two values handed on as unsigned integers.
    if (ReadDrawStreams(record.streamCount, real))
        m_RealDevice->DrawIndexedStreamsIndirect(BackendBufferOf(static_cast<GfxBuffer*>(const_cast<void*>(record.indexBuffer))), real, record.streamCount,
            (GfxPrimitiveType)record.arguments[0], (ComputeBufferID)record.arguments[1], (uint32_t)record.arguments[2],
            WorkerDeclarationOf(*m_RealDevice, const_cast<void*>(record.declaration)), (uint32_t)record.arguments[3]);
    return true;
}

// Programs arrive prepared: each bound stage's program, its parameters and
// the values the client prepared, used in place.
bool GfxDeviceWorker::RunSetShadersMainThread()
{
    const GfxShadersRecord record = m_Reader.ReadRecord<GfxShadersRecord>();
    PreparedProgramStages stages;
    for (int32_t stage = 0; stage < kShaderStageCount; ++stage)
    {
        // An unbound stage has neither a size nor values in the stream, so nothing may be read for
        // it. With programs in stages 0 and 2, the payload holds two sizes, each followed by its
        // own values.
        if (record.programs[stage] == nullptr)
            continue;
        stages.programs[stage] = static_cast<GpuProgram*>(const_cast<void*>(record.programs[stage]));
        stages.parameters[stage] = static_cast<const GpuProgramParameters*>(record.parameters[stage]);
        const int32_t size = m_Reader.ReadInt();
        // A size of zero leaves the values null and no inline bytes are read.
        stages.values[stage] = size > 0 ? static_cast<const uint8_t*>(m_Reader.ReadInlineData((size_t)size)) : nullptr;
    }
    // The downcast is valid just behind this test. All stages have been read by now, so the error
    // branch leaves the stream in step too.
    if (m_RealDevice->IsThreadableBackend())
        static_cast<GfxThreadableDevice*>(m_RealDevice)->BindPreparedPrograms(stages);
    else
        ErrorString("GfxDeviceWorker: prepared programs reached a back end that cannot bind them");
    m_RealDevice->ClearMatrixDirtyBits();
    return true;
}

bool GfxDeviceWorker::RunDestroyGpuProgram()
{
    // Programs have no proxy in this command: the pointer in the stream is handed to the back end
    // as it is.
    m_RealDevice->DestroyGpuProgram(static_cast<GpuProgram*>(m_Reader.ReadPointer()));
    return true;
}

bool GfxDeviceWorker::RunCreateGpuProgram()
{
    // The handler reads no payload itself; ProcessProgramRequests does the work.
    ProcessProgramRequests();
    return true;
}
