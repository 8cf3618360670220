// The worker's handlers for compute programs, constant buffers, kernel
// bindings and buffers, random-write targets and draws without vertex
// buffers. Program and constant-buffer handles are the client's: the worker
// fills and finally frees them.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/threaded/ClientProxies.h"
#include "Runtime/GfxDevice/threaded/ComputeSetPayload.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceWorker.h"

namespace
{
// Capacity of the four arrays in RunUpdateComputeConstantBuffers. Each entry also takes one bit of
// a 32-bit dirty mask, so the value cannot grow past 32, and the error message there spells out
// the number 16.
enum { kWorkerMaxConstantBuffers = 16 };

// The back end's program is looked up in the handle when the command runs, not when the client
// recorded it. The creation therefore has to come earlier in the stream. A null handle gives a
// null program.
ComputeProgramHandle* WorkerProgramOf(void* handle)
{
    return handle != nullptr ? static_cast<ClientComputeProgramHandle*>(handle)->backendProgram : nullptr;
}
}

bool GfxDeviceWorker::RunSetComputeBufferData()
{
    const ComputeBufferID buffer = (ComputeBufferID)m_Reader.ReadInt();
    const uint64_t offset = m_Reader.ReadU64();
    uint64_t length = 0;
    // The block brings its own length, which this call stores in length; the client sends no
    // separate size.
    const void* data = ReadStreamedBlock(length);
    // The back end takes length before offset, although the offset came first in the stream.
    m_RealDevice->SetComputeBufferData(buffer, data, length, offset);
    EndDataBlock();
    return true;
}

bool GfxDeviceWorker::RunSetComputeBufferCounterValue()
{
    const ComputeBufferID buffer = (ComputeBufferID)m_Reader.ReadInt();
    // The stream carries signed integers, and the cast restores the client's unsigned value:
    // 4294967295 arrives as -1 and is turned back.
    m_RealDevice->SetComputeBufferCounterValue(buffer, (uint32_t)m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunCopyComputeBufferCount()
{
    const ComputeBufferID source = (ComputeBufferID)m_Reader.ReadInt();
    const ComputeBufferID destination = (ComputeBufferID)m_Reader.ReadInt();
    // Source and destination are read into locals first, so the one read left inside the call
    // cannot run ahead of them.
    m_RealDevice->CopyComputeBufferCount(source, destination, (uint32_t)m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunBindWritableTexture()
{
    const int32_t index = m_Reader.ReadInt();
    m_RealDevice->BindWritableTexture(index, (TextureID)m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunBindWritableBuffer()
{
    const int32_t index = m_Reader.ReadInt();
    m_RealDevice->BindWritableBuffer(index, (ComputeBufferID)m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunUnbindWritableTargets()
{
    m_RealDevice->UnbindWritableTargets();
    return true;
}

// The program made from the streamed code is stored in the client's handle, where set, dispatch
// and kernel-binding commands find it later. The client gets no signal, so it cannot tell from
// this handler when the field is filled.
bool GfxDeviceWorker::RunCreateComputeProgram()
{
    ClientComputeProgramHandle* handle = static_cast<ClientComputeProgramHandle*>(m_Reader.ReadPointer());
    uint64_t length = 0;
    const void* code = ReadStreamedBlock(length);
    ComputeProgramHandle* program = m_RealDevice->CreateComputeProgram(static_cast<const uint8_t*>(code), length);
    if (handle != nullptr)
        handle->backendProgram = program;
    // Ended after creation, because the back end reads the code straight from the block.
    EndDataBlock();
    return true;
}

bool GfxDeviceWorker::RunDestroyComputeProgram()
{
    ClientComputeProgramHandle* handle = static_cast<ClientComputeProgramHandle*>(m_Reader.ReadPointer());
    if (handle == nullptr)
        return true;
    // A handle whose program was never made has nothing to destroy in the back end, but its own
    // memory still has to be freed.
    if (handle->backendProgram != nullptr)
        m_RealDevice->DestroyComputeProgram(handle->backendProgram);
    DeleteWithLabel(handle, kMemGfxThread);
    return true;
}

// The back end makes each buffer at the handle's size and the handle takes
// its id; destroying frees the handles the client let go of.
bool GfxDeviceWorker::RunCreateComputeConstantBuffers()
{
    const int32_t count = m_Reader.ReadInt();
    for (int32_t i = 0; i < count; ++i)
    {
        ClientConstantBufferHandle* handle = static_cast<ClientConstantBufferHandle*>(m_Reader.ReadPointer());
        // The pointer has already been taken from the stream, so skipping a null entry leaves the
        // next one in the right place.
        if (handle == nullptr)
            continue;
        const uint32_t size = handle->size;
        // Buffers are made one at a time because the call takes arrays, while each id belongs in a
        // separate handle. The back end writes the id directly into that handle.
        m_RealDevice->CreateComputeConstantBuffers(1, &size, &handle->backendBuffer);
    }
    return true;
}

bool GfxDeviceWorker::RunDestroyComputeConstantBuffers()
{
    const int32_t count = m_Reader.ReadInt();
    for (int32_t i = 0; i < count; ++i)
    {
        ClientConstantBufferHandle* handle = static_cast<ClientConstantBufferHandle*>(m_Reader.ReadPointer());
        if (handle == nullptr)
            continue;
        // An id of 0 means that the back end holds no buffer for this handle, so the handle alone
        // is freed.
        if (handle->backendBuffer != 0)
            m_RealDevice->DestroyComputeConstantBuffers(1, &handle->backendBuffer);
        // The id lives inside the handle, so the handle may go just after the back end has used
        // it. Later commands must not name it.
        DeleteWithLabel(handle, kMemGfxThread);
    }
    return true;
}

// The client waits until the caller's tables are filled.
bool GfxDeviceWorker::RunBindComputeKernelResources()
{
    const GfxKernelResourcesRecord record = m_Reader.ReadRecord<GfxKernelResourcesRecord>();
    // The three table entries are addresses in the caller's memory, in the order resources,
    // constant buffers, uniforms, and the back end is given them directly.
    m_RealDevice->BindComputeKernelResources(WorkerProgramOf(const_cast<void*>(record.program)), reinterpret_cast<ComputeKernelResources*>(record.tables[0]),
        reinterpret_cast<ComputeConstantBufferList*>(record.tables[1]), reinterpret_cast<ComputeUniformList*>(record.tables[2]), record.flag);
    // The signal has to stay behind the call: once woken, the caller may read its tables or let
    // them go.
    m_CompletionSemaphore.Signal();
    return true;
}

// Buffers arrive as handles with their size, offset and binding, the values
// block after them; a dirty buffer whose bytes lie outside the block is not
// written.
bool GfxDeviceWorker::RunUpdateComputeConstantBuffers()
{
    const int32_t count = m_Reader.ReadInt();
    uint32_t dirtyMask = (uint32_t)m_Reader.ReadInt();
    ComputeBufferID ids[kWorkerMaxConstantBuffers];
    uint32_t sizes[kWorkerMaxConstantBuffers], offsets[kWorkerMaxConstantBuffers];
    int32_t bindings[kWorkerMaxConstantBuffers];
    for (int32_t i = 0; i < count; ++i)
    {
        const ClientConstantBufferHandle* handle = static_cast<const ClientConstantBufferHandle*>(m_Reader.ReadPointer());
        const uint32_t size = (uint32_t)m_Reader.ReadInt();
        const uint32_t offset = (uint32_t)m_Reader.ReadInt();
        const int32_t binding = m_Reader.ReadInt();
        // Entries past the arrays are read but not stored. With a count of 20, all 20 groups of
        // four values leave the stream, 16 are kept, and the command is then refused as a whole.
        if (i >= kWorkerMaxConstantBuffers)
            continue;
        // A null handle becomes id 0, so the entry keeps its place and the later ones still match
        // their mask bits.
        ids[i] = handle != nullptr ? handle->backendBuffer : 0;
        sizes[i] = size;
        offsets[i] = offset;
        bindings[i] = binding;
    }
    uint64_t length = 0;
    // Read whatever the count was, since the block follows the entries even in a command that is
    // refused.
    const uint8_t* data = static_cast<const uint8_t*>(ReadStreamedBlock(length));
    if (count > kWorkerMaxConstantBuffers)
        ErrorString("GfxDeviceWorker: more than 16 compute constant buffers at once are not updated");
    else if (count > 0)
    {
        // Clean buffers are not checked, as their bytes are not used. In a block of 256 bytes,
        // offset 192 with size 64 ends at 256 and passes, while offset 224 ends at 288 and fails.
        // The sum is taken in 64 bits so that it cannot wrap.
        for (int32_t i = 0; i < count && data != nullptr; ++i)
            if ((dirtyMask & (1u << i)) != 0 && (uint64_t)offsets[i] + sizes[i] > length)
            {
                ErrorString("GfxDeviceWorker: compute constant-buffer values lie outside their block; the buffer is not written");
                // The dirty bit alone is dropped: a mask of 7 becomes 3 when entry 2 fails. The
                // entry itself is still passed on with its id and binding.
                dirtyMask &= ~(1u << i);
            }
        m_RealDevice->UpdateComputeConstantBuffers(count, ids, dirtyMask, data, sizes, offsets, bindings);
    }
    // Reached on the refused path as well, so a block that was read is also ended.
    EndDataBlock();
    return true;
}

bool GfxDeviceWorker::RunUpdateComputeResources()
{
    ComputeSetPayload payload;
    ReadComputeSetPayload(m_Reader, payload);
    // The set is a member of this handler's local payload, so it is gone once the handler returns.
    m_RealDevice->UpdateComputeResources(payload.set);
    return true;
}

bool GfxDeviceWorker::RunCreateComputeBuffer()
{
    // The id is chosen by the client and comes with the command, so nothing has to be sent back.
    // Constant buffers work the other way round: there the back end fills in the id.
    const ComputeBufferID buffer = (ComputeBufferID)m_Reader.ReadInt();
    const uint64_t count = m_Reader.ReadU64();
    const uint64_t stride = m_Reader.ReadU64();
    m_RealDevice->CreateComputeBuffer(buffer, count, stride, (uint32_t)m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunDestroyComputeBuffer()
{
    m_RealDevice->DestroyComputeBuffer((ComputeBufferID)m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunSetComputeProgram()
{
    m_RealDevice->SetComputeProgram(WorkerProgramOf(m_Reader.ReadPointer()));
    return true;
}

bool GfxDeviceWorker::RunDispatchComputeProgram()
{
    // The handle comes first in the payload, then the three counts in the order x, y, z; separate
    // statements keep that order.
    ComputeProgramHandle* program = WorkerProgramOf(m_Reader.ReadPointer());
    const uint32_t x = (uint32_t)m_Reader.ReadInt();
    const uint32_t y = (uint32_t)m_Reader.ReadInt();
    const uint32_t z = (uint32_t)m_Reader.ReadInt();
    m_RealDevice->DispatchComputeProgram(program, x, y, z);
    return true;
}

bool GfxDeviceWorker::RunDispatchComputeProgramIndirect()
{
    ComputeProgramHandle* program = WorkerProgramOf(m_Reader.ReadPointer());
    // The indirect form sends no counts. It names a compute buffer to take them from, and the last
    // integer is passed on unsigned.
    const ComputeBufferID args = (ComputeBufferID)m_Reader.ReadInt();
    m_RealDevice->DispatchComputeProgramIndirect(program, args, (uint32_t)m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunDrawWithoutVertexBuffers()
{
    const GfxPrimitiveType topology = (GfxPrimitiveType)m_Reader.ReadInt();
    const int32_t vertexCount = m_Reader.ReadInt();
    m_RealDevice->DrawWithoutVertexBuffers(topology, vertexCount, m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunDrawWithoutVertexBuffersIndirect()
{
    const GfxPrimitiveType topology = (GfxPrimitiveType)m_Reader.ReadInt();
    const ComputeBufferID args = (ComputeBufferID)m_Reader.ReadInt();
    m_RealDevice->DrawWithoutVertexBuffersIndirect(topology, args, (uint32_t)m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunDrawIndexedWithoutVertexBuffers()
{
    const GfxPrimitiveType topology = (GfxPrimitiveType)m_Reader.ReadInt();
    // The index buffer is the one proxy in this payload; streams and a declaration are absent, as
    // the draw has no vertex buffers.
    GfxBuffer* indices = BackendBufferOf(static_cast<GfxBuffer*>(m_Reader.ReadPointer()));
    const int32_t indexCount = m_Reader.ReadInt();
    const int32_t instanceCount = m_Reader.ReadInt();
    // The last integer is read inside the call, after the index and instance counts have been
    // fetched in stream order.
    m_RealDevice->DrawIndexedWithoutVertexBuffers(topology, indices, indexCount, instanceCount, m_Reader.ReadInt());
    return true;
}

bool GfxDeviceWorker::RunDrawIndexedWithoutVertexBuffersIndirect()
{
    const GfxPrimitiveType topology = (GfxPrimitiveType)m_Reader.ReadInt();
    GfxBuffer* indices = BackendBufferOf(static_cast<GfxBuffer*>(m_Reader.ReadPointer()));
    const ComputeBufferID args = (ComputeBufferID)m_Reader.ReadInt();
    m_RealDevice->DrawIndexedWithoutVertexBuffersIndirect(topology, indices, args, (uint32_t)m_Reader.ReadInt());
    return true;
}
