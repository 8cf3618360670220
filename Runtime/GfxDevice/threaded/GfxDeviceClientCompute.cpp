// The client's compute programs, compute buffers, random-write targets and
// draws without vertex buffers (serialize kind). Program handles are handed
// out at once; their back-end program is filled by whichever side runs the
// creating command.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

namespace
{
// Routes each compute call and buffer-less draw by m_Serialize: set, the call is written to the
// current stream as an id plus payload; clear, it runs on the back end at once, if there is one.
// The order of the writes is the payload's format, so whatever replays a command must read the
// fields in that order. Handle and RoundTrip run their lambdas before returning, which is why
// these can capture parameters by reference. Buffer ids pass unchanged on both routes, while
// program handles and index buffers are client objects and are translated before the back end sees
// them.
enum { kMaxForwardedConstantBuffers = 16 };

// A forwarded call carries at most 16 constant buffers.
bool CanForwardConstantBuffers(const GfxDevice* backend, int32_t count)
{
    // A client without a back end returns quietly here; only a count over the limit logs an error.
    if (backend == nullptr)
        return false;
    // 16 buffers pass and 17 are refused as a whole, with no partial call. Only the forwarding
    // branches ask, so a recorded command may carry more.
    if (count > kMaxForwardedConstantBuffers)
    {
        ErrorString("GfxDeviceClient: more than 16 compute constant buffers at once");
        return false;
    }
    return true;
}

// Only the forwarding paths may call this on the client's side. While serializing, the creating
// command may still be waiting in the stream and backendProgram not yet filled, so the recorders
// write the handle itself and leave the lookup to replay.
ComputeProgramHandle* BackendProgramOf(ComputeProgramHandle* program)
{
    return program != nullptr ? AsComputeProgramProxy(program)->backendProgram : nullptr;
}
}

void GfxDeviceClient::SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size, size_t offset)
{
    // Always streamed, also while a display list is recorded.
    Handle(m_Serialize, kGfxCommandSetComputeBufferData, [&](GfxCommandWriter& writer) {
        writer.WriteInt((int32_t)buffer);
        writer.WriteU64(offset);
        // Null data is recorded with length 0 whatever size says, so nothing is read through the
        // null pointer. The forwarding path passes data and size on as given.
        writer.WriteStreamedData(data, data != nullptr ? size : 0);
    }, [&](GfxDevice& backend) { backend.SetComputeBufferData(buffer, data, size, offset); });
}

void GfxDeviceClient::GetComputeBufferData(ComputeBufferID buffer, void* destination, size_t size, size_t offset)
{
    // The caller needs the bytes on return, so this waits for the command to complete. During a
    // display list recording the call is refused and destination stays as it was; with no return
    // value, the logged error is the only sign.
    RoundTrip(kGfxCommandGetComputeBufferData, [&](GfxCommandWriter& writer) {
        writer.WriteInt((int32_t)buffer);
        writer.WriteU64(size);
        // The bare address can be recorded because the client waits below until the command has
        // run, so the caller's memory outlives its use.
        writer.WritePointer(destination);
        writer.WriteU64(offset);
    }, [&](GfxDevice& backend) { backend.GetComputeBufferData(buffer, destination, size, offset); });
}

void GfxDeviceClient::SetComputeBufferCounterValue(ComputeBufferID buffer, uint32_t value)
{
    Handle(m_Serialize, kGfxCommandSetComputeBufferCounterValue, [&](GfxCommandWriter& writer) {
        writer.WriteInt((int32_t)buffer);
        // The cast keeps all 32 bits: a counter of 0xFFFFFFFF is written as -1 and gives the same
        // value when cast back to uint32_t.
        writer.WriteInt((int32_t)value);
    }, [&](GfxDevice& backend) { backend.SetComputeBufferCounterValue(buffer, value); });
}

void GfxDeviceClient::CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination, uint32_t destinationOffset)
{
    Handle(m_Serialize, kGfxCommandCopyComputeBufferCount, [&](GfxCommandWriter& writer) {
        writer.WriteInt((int32_t)source);
        writer.WriteInt((int32_t)destination);
        writer.WriteInt((int32_t)destinationOffset);
    }, [&](GfxDevice& backend) { backend.CopyComputeBufferCount(source, destination, destinationOffset); });
}

void GfxDeviceClient::BindWritableTexture(int32_t index, TextureID texture)
{
    // Set when the call is made, not when the command runs, so HasWritableTarget answers for the
    // caller's position in the command order without waiting. The texture id is not looked at, so
    // binding id 0 sets it too.
    m_RandomWriteTargetBound = true;
    Handle(m_Serialize, kGfxCommandBindWritableTexture, [&](GfxCommandWriter& writer) {
        writer.WriteInt(index);
        writer.WriteInt((int32_t)texture);
    }, [&](GfxDevice& backend) { backend.BindWritableTexture(index, texture); });
}

void GfxDeviceClient::BindWritableBuffer(int32_t index, ComputeBufferID buffer)
{
    // Shares one flag with BindWritableTexture; neither records which index was bound.
    m_RandomWriteTargetBound = true;
    Handle(m_Serialize, kGfxCommandBindWritableBuffer, [&](GfxCommandWriter& writer) {
        writer.WriteInt(index);
        writer.WriteInt((int32_t)buffer);
    }, [&](GfxDevice& backend) { backend.BindWritableBuffer(index, buffer); });
}

void GfxDeviceClient::UnbindWritableTargets()
{
    // One call clears the flag for textures and buffers alike: after binds at indices 1 and 2, a
    // single unbind makes HasWritableTarget false.
    m_RandomWriteTargetBound = false;
    Handle(m_Serialize, kGfxCommandUnbindWritableTargets, [](GfxCommandWriter&) {}, [](GfxDevice& backend) { backend.UnbindWritableTargets(); });
}

// Answered from the client's own flag, with no round trip. Without compute support it is false
// even after a bind, since the bind methods set the flag without checking the caps.
bool GfxDeviceClient::HasWritableTarget() { return GetGraphicsCaps().hasCompute && m_RandomWriteTargetBound; }

// A non-null result means only that the handle exists. Whether the back end made the program is
// not known yet while serializing, and is not checked when forwarding.
ComputeProgramHandle* GfxDeviceClient::CreateComputeProgram(const uint8_t* code, size_t codeSize)
{
    ClientComputeProgramHandle* handle = NewWithLabel<ClientComputeProgramHandle>(kMemGfxThread);
    // Returns before anything is recorded, so no creating command ever carries a null handle.
    if (handle == nullptr)
        return nullptr;
    // Callers hold the handle under the back end's opaque type; AsComputeProgramProxy turns it
    // back wherever the client needs its fields.
    ComputeProgramHandle* program = reinterpret_cast<ComputeProgramHandle*>(handle);
    Handle(m_Serialize, kGfxCommandCreateComputeProgram, [&](GfxCommandWriter& writer) {
        // The handle's address tells the replaying side where to store the back-end program, so
        // the handle must stay alive at least until this command has run.
        writer.WritePointer(handle);
        writer.WriteStreamedData(code, code != nullptr ? codeSize : 0);
    }, [&](GfxDevice& backend) { handle->backendProgram = backend.CreateComputeProgram(code, codeSize); });
    return program;
}

void GfxDeviceClient::DestroyComputeProgram(ComputeProgramHandle* program)
{
    if (program == nullptr)
        return;
    // Commands recorded earlier still hold this pointer, so the handle cannot be deleted here.
    // Putting the destruction into the same stream places it after them.
    if (m_Serialize)
    {
        // The worker destroys the back-end program and the handle.
        WriteCommand(kGfxCommandDestroyComputeProgram);
        m_Writer.WritePointer(program);
        return;
    }
    // The back-end program goes first because its pointer is kept in the handle deleted below. The
    // handle is deleted even when there is no back end or no program was made.
    if (m_RealDevice != nullptr && BackendProgramOf(program) != nullptr)
        m_RealDevice->DestroyComputeProgram(BackendProgramOf(program));
    DeleteWithLabel(AsComputeProgramProxy(program), kMemGfxThread);
}

void GfxDeviceClient::CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, ComputeBufferID* idsOut)
{
    // Rejects the whole call before the stream is touched, so a recorded count is at least 1 and
    // matches the number of records after it.
    if (count <= 0 || sizes == nullptr || idsOut == nullptr)
        return;
    if (m_Serialize)
    {
        // The client names the buffers; the worker makes them under those ids.
        WriteCommand(kGfxCommandCreateComputeConstantBuffers);
        // The count leads so the reader knows how many pairs follow: two buffers of 64 and 256
        // bytes are written as 2, (first id, 64), (second id, 256).
        m_Writer.WriteInt(count);
        for (int32_t i = 0; i < count; ++i)
        {
            // Naming the buffer here lets the caller use the id in later commands straight away,
            // before the buffer itself has been made.
            idsOut[i] = CreateComputeBufferID();
            m_Writer.WriteRecord(GfxTwoIntRecord{ (int32_t)idsOut[i], (int32_t)sizes[i] });
        }
        return;
    }
    // When forwarding, the back end chooses the ids and fills idsOut. If the check refuses, idsOut
    // is not written.
    if (CanForwardConstantBuffers(m_RealDevice, count))
        m_RealDevice->CreateComputeConstantBuffers(count, sizes, idsOut);
}

void GfxDeviceClient::DestroyComputeConstantBuffers(int32_t count, const ComputeBufferID* ids)
{
    // Also protects the byte count below: a negative count would turn into a huge size_t when
    // multiplied by sizeof.
    if (count <= 0 || ids == nullptr)
        return;
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandDestroyComputeConstantBuffers);
        m_Writer.WriteInt(count);
        // The ids follow the count as one block, so 3 ids take 3 * sizeof(ComputeBufferID) bytes.
        m_Writer.WriteBytes(ids, count * sizeof(ComputeBufferID), false);
        return;
    }
    if (CanForwardConstantBuffers(m_RealDevice, count))
        m_RealDevice->DestroyComputeConstantBuffers(count, ids);
}

void GfxDeviceClient::CreateComputeBuffer(ComputeBufferID buffer, size_t count, size_t stride, uint32_t flags)
{
    Handle(m_Serialize, kGfxCommandCreateComputeBuffer, [&](GfxCommandWriter& writer) {
        writer.WriteInt((int32_t)buffer);
        writer.WriteU64(count);
        writer.WriteU64(stride);
        writer.WriteInt((int32_t)flags);
    }, [&](GfxDevice& backend) { backend.CreateComputeBuffer(buffer, count, stride, flags); });
}

void GfxDeviceClient::DestroyComputeBuffer(ComputeBufferID buffer)
{
    // Id 0 is treated as no buffer, so destroying it costs no command.
    if (buffer == 0)
        return;
    Handle(m_Serialize, kGfxCommandDestroyComputeBuffer, [&](GfxCommandWriter& writer) { writer.WriteInt((int32_t)buffer); },
        [&](GfxDevice& backend) { backend.DestroyComputeBuffer(buffer); });
}

void GfxDeviceClient::SetComputeProgram(ComputeProgramHandle* program)
{
    // Null is ignored, not passed on as an unbind: the program set before stays set.
    if (program == nullptr)
        return;
    Handle(m_Serialize, kGfxCommandSetComputeProgram, [&](GfxCommandWriter& writer) { writer.WritePointer(program); },
        [&](GfxDevice& backend) { backend.SetComputeProgram(BackendProgramOf(program)); });
}

void GfxDeviceClient::DispatchComputeProgram(ComputeProgramHandle* program, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ)
{
    if (program == nullptr)
        return;
    // The group counts are not checked here, so zeros are recorded or forwarded like any other
    // value.
    Handle(m_Serialize, kGfxCommandDispatchComputeProgram, [&](GfxCommandWriter& writer) {
        writer.WritePointer(program);
        writer.WriteInt((int32_t)groupsX);
        writer.WriteInt((int32_t)groupsY);
        writer.WriteInt((int32_t)groupsZ);
    }, [&](GfxDevice& backend) { backend.DispatchComputeProgram(BackendProgramOf(program), groupsX, groupsY, groupsZ); });
}

void GfxDeviceClient::DispatchComputeProgramIndirect(ComputeProgramHandle* program, ComputeBufferID argsBuffer, uint32_t argsOffset)
{
    if (program == nullptr)
        return;
    // The group counts come from argsBuffer at argsOffset, so the client never sees them and can
    // only pass the location on.
    Handle(m_Serialize, kGfxCommandDispatchComputeProgramIndirect, [&](GfxCommandWriter& writer) {
        writer.WritePointer(program);
        writer.WriteInt((int32_t)argsBuffer);
        writer.WriteInt((int32_t)argsOffset);
    }, [&](GfxDevice& backend) { backend.DispatchComputeProgramIndirect(BackendProgramOf(program), argsBuffer, argsOffset); });
}

// The kernel's binding tables and the resource set are laid out by the
// compute module, which does not exist yet: they are forwarded, and while
// recording keep the base behaviour.

void GfxDeviceClient::BindComputeKernelResources(ComputeProgramHandle* program, ComputeKernelResources* kernel)
{
    if (program == nullptr)
        return;
    // The base gets the client's handle as it stands, while the back end must get its own program.
    // Passing the handle to the back end would hand it an object of another type.
    if (m_Serialize)
        GfxDevice::BindComputeKernelResources(program, kernel);
    else if (m_RealDevice != nullptr)
        m_RealDevice->BindComputeKernelResources(BackendProgramOf(program), kernel);
}

void GfxDeviceClient::UpdateComputeConstantBuffers(int32_t count, const ComputeBufferID* ids, uint32_t dirtyMask, const uint8_t* data, const uint32_t* sizes,
    const uint32_t* offsets, const int32_t* bindings)
{
    // An empty update ends here on both routes, so neither the base nor the back end is called for
    // it.
    if (count == 0)
        return;
    if (m_Serialize)
        GfxDevice::UpdateComputeConstantBuffers(count, ids, dirtyMask, data, sizes, offsets, bindings);
    else if (m_RealDevice != nullptr)
        m_RealDevice->UpdateComputeConstantBuffers(count, ids, dirtyMask, data, sizes, offsets, bindings);
}

void GfxDeviceClient::UpdateComputeResources(const ComputeBufferSet& resources)
{
    if (m_Serialize)
        GfxDevice::UpdateComputeResources(resources);
    else if (m_RealDevice != nullptr)
        m_RealDevice->UpdateComputeResources(resources);
}

// Draws without vertex buffers

void GfxDeviceClient::DrawWithoutVertexBuffers(GfxPrimitiveType topology, int32_t vertexCount, int32_t instanceCount)
{
    Handle(m_Serialize, kGfxCommandDrawWithoutVertexBuffers, [&](GfxCommandWriter& writer) {
        writer.WriteInt(topology);
        writer.WriteInt(vertexCount);
        writer.WriteInt(instanceCount);
    }, [&](GfxDevice& backend) { backend.DrawWithoutVertexBuffers(topology, vertexCount, instanceCount); });
}

void GfxDeviceClient::DrawWithoutVertexBuffersIndirect(GfxPrimitiveType topology, ComputeBufferID argsBuffer, uint32_t argsOffset)
{
    Handle(m_Serialize, kGfxCommandDrawWithoutVertexBuffersIndirect, [&](GfxCommandWriter& writer) {
        writer.WriteInt(topology);
        writer.WriteInt((int32_t)argsBuffer);
        writer.WriteInt((int32_t)argsOffset);
    }, [&](GfxDevice& backend) { backend.DrawWithoutVertexBuffersIndirect(topology, argsBuffer, argsOffset); });
}

void GfxDeviceClient::DrawIndexedWithoutVertexBuffers(GfxPrimitiveType topology, GfxBuffer* indexBuffer, int32_t indexCount, int32_t instanceCount, int32_t baseVertex)
{
    Handle(m_Serialize, kGfxCommandDrawIndexedWithoutVertexBuffers, [&](GfxCommandWriter& writer) {
        writer.WriteInt(topology);
        // The client's own buffer object is recorded, unlike the forwarding path, which translates
        // it with BackendBufferOf first. Replay has to do that translation itself.
        writer.WritePointer(indexBuffer);
        writer.WriteInt(indexCount);
        writer.WriteInt(instanceCount);
        writer.WriteInt(baseVertex);
    }, [&](GfxDevice& backend) { backend.DrawIndexedWithoutVertexBuffers(topology, BackendBufferOf(indexBuffer), indexCount, instanceCount, baseVertex); });
}

void GfxDeviceClient::DrawIndexedWithoutVertexBuffersIndirect(GfxPrimitiveType topology, GfxBuffer* indexBuffer, ComputeBufferID argsBuffer, uint32_t argsOffset)
{
    Handle(m_Serialize, kGfxCommandDrawIndexedWithoutVertexBuffersIndirect, [&](GfxCommandWriter& writer) {
        writer.WriteInt(topology);
        // As in the direct indexed draw, this is the client's buffer object; argsBuffer next to it
        // is a plain id and needs no translation.
        writer.WritePointer(indexBuffer);
        writer.WriteInt((int32_t)argsBuffer);
        writer.WriteInt((int32_t)argsOffset);
    }, [&](GfxDevice& backend) { backend.DrawIndexedWithoutVertexBuffersIndirect(topology, BackendBufferOf(indexBuffer), argsBuffer, argsOffset); });
}
