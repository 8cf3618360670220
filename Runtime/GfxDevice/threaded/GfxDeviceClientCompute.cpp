// The client's compute programs, constant buffers, kernel bindings, compute
// buffers, random-write targets and draws without vertex buffers (serialize
// kind). Program and constant-buffer handles are handed out at once; their
// back-end object is filled by whichever side runs the creating command.
#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/threaded/ComputeSetPayload.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

namespace
{
enum { kMaxForwardedConstantBuffers = 16 };

// One call carries at most 16 constant buffers, forwarded or recorded.
bool ConstantBufferCountFits(int32_t count)
{
    if (count <= kMaxForwardedConstantBuffers)
        return true;
    ErrorString("GfxDeviceClient: more than 16 compute constant buffers at once");
    return false;
}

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
        writer.WriteStreamedData(data, data != nullptr ? size : 0);
    }, [&](GfxDevice& backend) { backend.SetComputeBufferData(buffer, data, size, offset); });
}

void GfxDeviceClient::GetComputeBufferData(ComputeBufferID buffer, void* destination, size_t size, size_t offset)
{
    RoundTrip(kGfxCommandGetComputeBufferData, [&](GfxCommandWriter& writer) {
        writer.WriteInt((int32_t)buffer);
        writer.WriteU64(size);
        writer.WritePointer(destination);
        writer.WriteU64(offset);
    }, [&](GfxDevice& backend) { backend.GetComputeBufferData(buffer, destination, size, offset); });
}

void GfxDeviceClient::SetComputeBufferCounterValue(ComputeBufferID buffer, uint32_t value)
{
    Handle(m_Serialize, kGfxCommandSetComputeBufferCounterValue, [&](GfxCommandWriter& writer) {
        writer.WriteInt((int32_t)buffer);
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
    m_RandomWriteTargetBound = true;
    Handle(m_Serialize, kGfxCommandBindWritableTexture, [&](GfxCommandWriter& writer) {
        writer.WriteInt(index);
        writer.WriteInt((int32_t)texture);
    }, [&](GfxDevice& backend) { backend.BindWritableTexture(index, texture); });
}

void GfxDeviceClient::BindWritableBuffer(int32_t index, ComputeBufferID buffer)
{
    m_RandomWriteTargetBound = true;
    Handle(m_Serialize, kGfxCommandBindWritableBuffer, [&](GfxCommandWriter& writer) {
        writer.WriteInt(index);
        writer.WriteInt((int32_t)buffer);
    }, [&](GfxDevice& backend) { backend.BindWritableBuffer(index, buffer); });
}

void GfxDeviceClient::UnbindWritableTargets()
{
    m_RandomWriteTargetBound = false;
    Handle(m_Serialize, kGfxCommandUnbindWritableTargets, [](GfxCommandWriter&) {}, [](GfxDevice& backend) { backend.UnbindWritableTargets(); });
}

bool GfxDeviceClient::HasWritableTarget() { return GetGraphicsCaps().hasCompute && m_RandomWriteTargetBound; }

ComputeProgramHandle* GfxDeviceClient::CreateComputeProgram(const uint8_t* code, size_t codeSize)
{
    ClientComputeProgramHandle* handle = NewWithLabel<ClientComputeProgramHandle>(kMemGfxThread);
    if (handle == nullptr)
        return nullptr;
    ComputeProgramHandle* program = reinterpret_cast<ComputeProgramHandle*>(handle);
    Handle(m_Serialize, kGfxCommandCreateComputeProgram, [&](GfxCommandWriter& writer) {
        writer.WritePointer(handle);
        writer.WriteStreamedData(code, code != nullptr ? codeSize : 0);
    }, [&](GfxDevice& backend) { handle->backendProgram = backend.CreateComputeProgram(code, codeSize); });
    return program;
}

void GfxDeviceClient::DestroyComputeProgram(ComputeProgramHandle* program)
{
    if (program == nullptr)
        return;
    if (m_Serialize)
    {
        // The worker destroys the back-end program and the handle.
        WriteCommand(kGfxCommandDestroyComputeProgram);
        m_Writer.WritePointer(program);
        return;
    }
    if (m_RealDevice != nullptr && BackendProgramOf(program) != nullptr)
        m_RealDevice->DestroyComputeProgram(BackendProgramOf(program));
    DeleteWithLabel(AsComputeProgramProxy(program), kMemGfxThread);
}

ClientConstantBufferHandle* GfxDeviceClient::FindConstantBufferHandle(ComputeBufferID id) const
{
    const auto found = m_ConstantBuffers.find(id);
    return found != m_ConstantBuffers.end() ? found->second : nullptr;
}

ClientConstantBufferHandle* GfxDeviceClient::TakeConstantBufferHandle(ComputeBufferID id)
{
    const auto found = m_ConstantBuffers.find(id);
    if (found == m_ConstantBuffers.end())
        return nullptr;
    ClientConstantBufferHandle* handle = found->second;
    m_ConstantBuffers.erase(found);
    return handle;
}

// The caller gets ids of the client's own, each naming a handle; the back
// end's buffer is filled into the handle by whichever side makes it, so an id
// works the same whether later calls are recorded or forwarded.
void GfxDeviceClient::CreateComputeConstantBuffers(int32_t count, const uint32_t* sizes, ComputeBufferID* idsOut)
{
    if (count <= 0 || sizes == nullptr || idsOut == nullptr)
        return;
    ComputeBufferID made[kMaxForwardedConstantBuffers] = {};
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandCreateComputeConstantBuffers);
        m_Writer.WriteInt(count);
    }
    else if (m_RealDevice == nullptr || !ConstantBufferCountFits(count))
    {
        std::fill(idsOut, idsOut + count, 0u);
        return;
    }
    else
        m_RealDevice->CreateComputeConstantBuffers(count, sizes, made);
    for (int32_t i = 0; i < count; ++i)
    {
        ClientConstantBufferHandle* handle = m_Serialize || made[i] != 0 ? NewWithLabel<ClientConstantBufferHandle>(kMemGfxThread) : nullptr;
        idsOut[i] = 0;
        if (handle != nullptr)
        {
            handle->backendBuffer = made[i];
            handle->size = sizes[i];
            idsOut[i] = CreateComputeBufferID();
            m_ConstantBuffers[idsOut[i]] = handle;
        }
        if (m_Serialize)
            m_Writer.WritePointer(handle);
    }
}

void GfxDeviceClient::DestroyComputeConstantBuffers(int32_t count, const ComputeBufferID* ids)
{
    if (count <= 0 || ids == nullptr)
        return;
    if (m_Serialize)
    {
        // The worker destroys the back end's buffers and frees the handles.
        WriteCommand(kGfxCommandDestroyComputeConstantBuffers);
        m_Writer.WriteInt(count);
        for (int32_t i = 0; i < count; ++i)
            m_Writer.WritePointer(TakeConstantBufferHandle(ids[i]));
        return;
    }
    const bool forward = m_RealDevice != nullptr && ConstantBufferCountFits(count);
    ComputeBufferID backendIDs[kMaxForwardedConstantBuffers] = {};
    for (int32_t i = 0; i < count; ++i)
    {
        ClientConstantBufferHandle* handle = TakeConstantBufferHandle(ids[i]);
        if (handle != nullptr && i < kMaxForwardedConstantBuffers)
            backendIDs[i] = handle->backendBuffer;
        DeleteWithLabel(handle, kMemGfxThread);
    }
    if (forward)
        m_RealDevice->DestroyComputeConstantBuffers(count, backendIDs);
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
    if (buffer == 0)
        return;
    Handle(m_Serialize, kGfxCommandDestroyComputeBuffer, [&](GfxCommandWriter& writer) { writer.WriteInt((int32_t)buffer); },
        [&](GfxDevice& backend) { backend.DestroyComputeBuffer(buffer); });
}

void GfxDeviceClient::SetComputeProgram(ComputeProgramHandle* program)
{
    if (program == nullptr)
        return;
    Handle(m_Serialize, kGfxCommandSetComputeProgram, [&](GfxCommandWriter& writer) { writer.WritePointer(program); },
        [&](GfxDevice& backend) { backend.SetComputeProgram(BackendProgramOf(program)); });
}

void GfxDeviceClient::DispatchComputeProgram(ComputeProgramHandle* program, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ)
{
    if (program == nullptr)
        return;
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
    Handle(m_Serialize, kGfxCommandDispatchComputeProgramIndirect, [&](GfxCommandWriter& writer) {
        writer.WritePointer(program);
        writer.WriteInt((int32_t)argsBuffer);
        writer.WriteInt((int32_t)argsOffset);
    }, [&](GfxDevice& backend) { backend.DispatchComputeProgramIndirect(BackendProgramOf(program), argsBuffer, argsOffset); });
}

// The worker fills the caller's binding tables before it signals.
void GfxDeviceClient::BindComputeKernelResources(ComputeProgramHandle* program, ComputeKernelResources* kernel, ComputeConstantBufferList* constantBuffers,
    ComputeUniformList* uniforms, bool update)
{
    if (program == nullptr)
        return;
    RoundTrip(kGfxCommandBindComputeKernelResources, [&](GfxCommandWriter& writer) {
        writer.WriteRecord(GfxKernelResourcesRecord{ program, { (uint64_t)(uintptr_t)kernel, (uint64_t)(uintptr_t)constantBuffers, (uint64_t)(uintptr_t)uniforms }, update, {} });
    }, [&](GfxDevice& backend) { backend.BindComputeKernelResources(BackendProgramOf(program), kernel, constantBuffers, uniforms, update); });
}

// Each buffer travels as its handle with its size, offset and binding; the
// values block follows streamed, up to the end of the last dirty buffer.
void GfxDeviceClient::UpdateComputeConstantBuffers(int32_t count, const ComputeBufferID* ids, uint32_t dirtyMask, const uint8_t* data, const uint32_t* sizes,
    const uint32_t* offsets, const int32_t* bindings)
{
    if (count == 0)
        return;
    if (count < 0 || ids == nullptr || sizes == nullptr || offsets == nullptr || bindings == nullptr || !ConstantBufferCountFits(count))
        return;
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandUpdateComputeConstantBuffers);
        m_Writer.WriteInt(count);
        m_Writer.WriteInt((int32_t)dirtyMask);
        uint64_t length = 0;
        for (int32_t i = 0; i < count; ++i)
        {
            m_Writer.WritePointer(FindConstantBufferHandle(ids[i]));
            m_Writer.WriteInt((int32_t)sizes[i]);
            m_Writer.WriteInt((int32_t)offsets[i]);
            m_Writer.WriteInt(bindings[i]);
            if (data != nullptr && (dirtyMask & (1u << i)) != 0)
                length = std::max(length, (uint64_t)offsets[i] + sizes[i]);
        }
        m_Writer.WriteStreamedData(data, (size_t)length);
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    ComputeBufferID backendIDs[kMaxForwardedConstantBuffers];
    for (int32_t i = 0; i < count; ++i)
    {
        const ClientConstantBufferHandle* handle = FindConstantBufferHandle(ids[i]);
        backendIDs[i] = handle != nullptr ? handle->backendBuffer : 0;
    }
    m_RealDevice->UpdateComputeConstantBuffers(count, backendIDs, dirtyMask, data, sizes, offsets, bindings);
}

void GfxDeviceClient::UpdateComputeResources(const ComputeBufferSet& resources)
{
    Handle(m_Serialize, kGfxCommandUpdateComputeResources, [&](GfxCommandWriter& writer) { WriteComputeSetPayload(writer, resources); },
        [&](GfxDevice& backend) { backend.UpdateComputeResources(resources); });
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
        writer.WritePointer(indexBuffer);
        writer.WriteInt((int32_t)argsBuffer);
        writer.WriteInt((int32_t)argsOffset);
    }, [&](GfxDevice& backend) { backend.DrawIndexedWithoutVertexBuffersIndirect(topology, BackendBufferOf(indexBuffer), argsBuffer, argsOffset); });
}
