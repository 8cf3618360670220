// Compute buffers, counters, constant buffers and random-write targets of the
// OpenGL ES device.
#include "Runtime/GfxDevice/opengles/ComputeResourcesGLES.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/ComputeTypes.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferPoolGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"

namespace
{
// At 4 bytes per counter the shared buffer holds 256 slots, numbered 0 to 255.
enum : uint32_t { kComputeCounterSize = 4, kSharedCounterBufferSize = 1024 };
// Texture-buffer views read and write single floats; their textures sample
// with the device's default sampler.
enum : int32_t { kComputeViewFormatRow = 24, kComputeViewSampler = 4 };

// With its GL storage: shaders bind compute buffers before anything is
// written into them.
DataBufferGLES* AcquireComputeData(size_t size, int32_t usage, bool clear)
{
    DataBufferGLES* buffer = DataBufferPoolGLES::Get().Acquire(size, usage, clear);
    if (buffer != nullptr)
        buffer->EnsureSize(size);
    return buffer;
}

// Takes the pointer by reference and clears it, so a second release through the same variable does
// nothing.
void ReleaseComputeData(DataBufferGLES*& buffer)
{
    if (buffer != nullptr)
        buffer->Release();
    buffer = nullptr;
}

// The low half of a packed counter binding is the GL binding, the high half
// the byte offset; either negative means no counter.
bool UnpackCounterBinding(int64_t packed, int32_t& binding, int32_t& offset)
{
    // Packed 0x0000000800000002 gives binding 2 and offset 8, while all bits set gives -1 for
    // both. The shift is done on the unsigned value so that the sign is not dragged into it.
    binding = static_cast<int32_t>(static_cast<uint64_t>(packed) & 0xFFFFFFFFu);
    offset = static_cast<int32_t>(static_cast<uint64_t>(packed) >> 32);
    return binding >= 0 && offset >= 0;
}
}

ComputeResourcesGLES::ComputeResourcesGLES(GfxDeviceGLES& device)
    : m_Device(device), m_SharedCounters(nullptr), m_SlotOwners(), m_WritableTextures(), m_WritableBuffers(), m_HighestWritable(-1)
{
}

ComputeResourcesGLES::~ComputeResourcesGLES()
{
    // DestroyBuffer erases the map entry, so the loop takes the first one afresh instead of
    // holding an iterator. It may also delete view textures, which means the device has to be
    // usable still.
    while (!m_Buffers.empty())
        DestroyBuffer(m_Buffers.begin()->first);
    for (auto& entry : m_ConstantBuffers)
        ReleaseComputeData(entry.second);
    ReleaseComputeData(m_SharedCounters);
}

ComputeBufferGLES* ComputeResourcesGLES::Find(ComputeBufferID id)
{
    if (id == 0)
        return nullptr;
    const auto found = m_Buffers.find(id);
    return found != m_Buffers.end() ? found->second : nullptr;
}

void ComputeResourcesGLES::CreateBuffer(ComputeBufferID id, size_t count, size_t stride, uint32_t flags)
{
    // Without compute support, with id 0 or with an id already in use, the call is ignored
    // silently and an existing buffer keeps its contents.
    if (!GetGraphicsCaps().hasCompute || id == 0 || m_Buffers.count(id) != 0)
        return;
    // Counts and strides come from scripts: a size that does not fit is refused.
    if (stride != 0 && count > SIZE_MAX / stride)
    {
        // The test divides SIZE_MAX rather than multiplying, because the product itself could wrap
        // round to a small size and pass.
        ErrorString(Format("Compute buffer of %zu elements of %zu bytes is too large", count, stride).c_str());
        return;
    }
    ComputeBufferGLES* buffer = NewWithLabel<ComputeBufferGLES>(kMemGfxDevice);
    if (buffer == nullptr)
        return;
    *buffer = ComputeBufferGLES{ AcquireComputeData(count * stride, kDataBufferCompute, false), count, stride, flags, 0, nullptr, -1, 0, -1, 0, 0 };
    // Only append and counter buffers own a counter, cleared on creation. For the others
    // counterBuffer stays null, which SetCounterValue and BindCounter take as having no counter.
    if (flags & (kComputeBufferAppend | kComputeBufferCounter))
        buffer->counterBuffer = AcquireComputeData(kComputeCounterSize, kDataBufferCompute, true);
    m_Buffers[id] = buffer;
}

void ComputeResourcesGLES::DestroyBuffer(ComputeBufferID id)
{
    ComputeBufferGLES* buffer = Find(id);
    if (buffer == nullptr)
        return;
    // Forgets the id in the random-write slots, so that a later buffer created under the same id
    // is not bound through an old slot.
    for (int32_t i = 0; i < kRandomWriteSlotCount; ++i)
        if (m_WritableBuffers[i] == id)
            m_WritableBuffers[i] = 0;
    if (buffer->view != 0)
        m_Device.DeleteTexture(buffer->view);
    ReleaseComputeData(buffer->dataBuffer);
    ReleaseComputeData(buffer->counterBuffer);
    // m_SlotOwners holds plain pointers, so the slot must be given up before the object is
    // deleted.
    ReleaseSharedSlot(*buffer);
    DeleteWithLabel(buffer, kMemGfxDevice);
    m_Buffers.erase(id);
}

void ComputeResourcesGLES::ReleaseSharedSlot(ComputeBufferGLES& buffer)
{
    // Ownership is recorded on both sides, in the buffer's sharedSlot and in m_SlotOwners, and
    // counts only when the two agree. A slot that has passed to another buffer is left alone. The
    // count in the slot is not saved here; a caller that needs it copies it first.
    if (buffer.sharedSlot >= 0 && m_SlotOwners[buffer.sharedSlot] == &buffer)
        m_SlotOwners[buffer.sharedSlot] = nullptr;
    buffer.sharedSlot = -1;
}

void ComputeResourcesGLES::SetData(ComputeBufferID id, const void* data, size_t size)
{
    ComputeBufferGLES* buffer = Find(id);
    if (buffer == nullptr || data == nullptr)
        return;
    // The GPU may still read the old contents: they get a new buffer rather
    // than being overwritten.
    if (buffer->dataBuffer == nullptr || buffer->dataBuffer->IsInFlight() || buffer->dataBuffer->GetSize() < size)
    {
        // The old data buffer goes back to the pool and the record takes the new one. Writing in
        // place, in the other branch, first settles the barrier for earlier GPU writes.
        ReleaseComputeData(buffer->dataBuffer);
        buffer->dataBuffer = AcquireComputeData(size, kDataBufferCompute, false);
        // A view left on the released buffer would read whatever the pool
        // hands it to next.
        AttachView(*buffer);
    }
    else
        m_Device.ResolveBarrierKind(buffer->lastGpuWriteEpoch, kBarrierBufferUpdate);
    buffer->dataBuffer->Upload(0, size, data);
    buffer->lastGpuWriteEpoch = m_Device.GetBarrierEpoch();
    m_Device.DeferBarrierKind(buffer->lastGpuWriteEpoch, kBarrierBufferUpdate);
}

void ComputeResourcesGLES::GetData(ComputeBufferID id, void* destination, size_t size)
{
    ComputeBufferGLES* buffer = Find(id);
    if (buffer == nullptr || buffer->dataBuffer == nullptr || destination == nullptr)
        return;
    // Shader writes must be made visible to buffer access before the mapping is read. The copy is
    // cut to the data buffer's size: asking for 256 bytes of a 64-byte buffer fills 64 and leaves
    // the rest of the destination untouched.
    m_Device.ResolveBarrierKind(buffer->lastGpuWriteEpoch, kBarrierBufferUpdate);
    const size_t copied = std::min(size, buffer->dataBuffer->GetSize());
    if (const void* mapped = buffer->dataBuffer->Map(0, copied, GL_MAP_READ_BIT))
        memcpy(destination, mapped, copied);
    buffer->dataBuffer->Unmap();
}

void ComputeResourcesGLES::SetCounterValue(ComputeBufferID id, uint32_t value)
{
    ComputeBufferGLES* buffer = Find(id);
    if (buffer == nullptr || buffer->counterBuffer == nullptr)
        return;
    // While a buffer owns a shared slot its live count is there, and BindCounter does not reload
    // it from the buffer's own counter. The value therefore goes to both places; slot 3, for
    // instance, is written at byte 12.
    buffer->counterBuffer->Upload(0, kComputeCounterSize, &value);
    if (buffer->sharedSlot >= 0 && m_SlotOwners[buffer->sharedSlot] == buffer)
        m_SharedCounters->Upload(static_cast<size_t>(buffer->sharedSlot) * kComputeCounterSize, kComputeCounterSize, &value);
}

void ComputeResourcesGLES::CopyCount(ComputeBufferID sourceID, ComputeBufferID destinationID, uint32_t destinationOffset)
{
    ComputeBufferGLES* source = Find(sourceID);
    ComputeBufferGLES* destination = Find(destinationID);
    // A negative counterBinding means BindCounter has not yet accepted a counter for the source,
    // and nothing is copied then.
    if (source == nullptr || destination == nullptr || destination->dataBuffer == nullptr || source->counterBinding < 0 || m_SharedCounters == nullptr)
        return;
    // The sum is made in 64 bits so that an offset near the top of the 32-bit range cannot wrap.
    // In a 16-byte destination offset 12 is accepted, as 12 + 4 is 16, and 13 is refused.
    if (static_cast<uint64_t>(destinationOffset) + kComputeCounterSize > destination->dataBuffer->GetSize())
    {
        ErrorString(Format("CopyCount: offset %u is past the end of the destination buffer", destinationOffset).c_str());
        return;
    }
    // The copy runs on the GPU straight away, so earlier writes to the source, its counter and the
    // destination are settled first.
    m_Device.ResolveBarrierKind(source->lastGpuWriteEpoch, kBarrierBufferUpdate);
    m_Device.ResolveBarrierKind(source->counterEpoch, kBarrierAtomicCounter);
    m_Device.ResolveBarrierKind(destination->lastGpuWriteEpoch, kBarrierBufferUpdate);
    // Chooses where the current count lives: the shared slot while the source owns one, otherwise
    // the source's own counter buffer.
    const bool ownsSlot = source->sharedSlot >= 0 && m_SlotOwners[source->sharedSlot] == source;
    if (ownsSlot)
        destination->dataBuffer->CopyFrom(*m_SharedCounters, static_cast<size_t>(source->sharedSlot) * kComputeCounterSize, destinationOffset, kComputeCounterSize);
    else if (source->counterBuffer != nullptr)
        destination->dataBuffer->CopyFrom(*source->counterBuffer, 0, destinationOffset, kComputeCounterSize);
}

void ComputeResourcesGLES::BindWritable(int32_t index, TextureID texture, ComputeBufferID buffer)
{
    // Indices come from command buffers: negative ones are refused as well.
    if (index < 0 || index >= kRandomWriteSlotCount)
    {
        WarningString("Random write target index out of bounds");
        return;
    }
    // Only records the ids; GL is touched later, in BindWritableForDraw. The highest index used so
    // far bounds the loops there and in UnbindWritable.
    m_HighestWritable = std::max(m_HighestWritable, index);
    m_WritableTextures[index] = texture;
    m_WritableBuffers[index] = buffer;
}

void ComputeResourcesGLES::UnbindWritable()
{
    for (int32_t i = 0; i <= m_HighestWritable; ++i)
    {
        m_WritableTextures[i] = 0;
        m_WritableBuffers[i] = 0;
    }
    m_HighestWritable = -1;
}

void ComputeResourcesGLES::BindWritableForDraw(const GpuProgramParameters* parameters)
{
    // Without parameters the limit is 0, so no buffer slot is bound, though textures still are. A
    // slot holding both ids binds the texture.
    const size_t programBuffers = parameters != nullptr ? parameters->GetBufferParams().size() : 0;
    for (int32_t i = 0; i <= m_HighestWritable; ++i)
    {
        if (m_WritableTextures[i] != 0)
            BindImage(i, m_WritableTextures[i]);
        else if (m_WritableBuffers[i] != 0 && static_cast<size_t>(i) < programBuffers)
        {
            // The counter of the storage block at this binding; texture
            // buffers listed before the blocks do not shift it.
            int64_t counter = kNoComputeCounter;
            // Declarations are matched by their binding, not by their place in the list. With no
            // match the buffer is bound without a counter.
            for (const GpuProgramParameters::BufferParameter& declared : parameters->GetBufferParams())
                if (declared.binding == i)
                    counter = PackComputeCounterBinding(declared.counterBinding, declared.counterOffset);
            // Passed as written and not as read, so that the buffer is stamped with the coming
            // write and later uses can wait for it.
            BindBuffer(m_WritableBuffers[i], static_cast<uint32_t>(i), counter, false, true);
        }
    }
}

void ComputeResourcesGLES::CreateConstantBuffers(int32_t count, const uint32_t* sizes, ComputeBufferID* idsOut)
{
    if (count <= 0 || sizes == nullptr || idsOut == nullptr)
        return;
    const bool compute = GetGraphicsCaps().hasCompute;
    for (int32_t i = 0; i < count; ++i)
    {
        // Ids are zeroed first, so without compute support the caller receives zeros, which
        // DestroyConstantBuffers skips.
        idsOut[i] = 0;
        if (!compute)
            continue;
        // The ids come from the device's compute buffer ids but live in a map of their own, so
        // Find does not see them and DestroyBuffer ignores them.
        idsOut[i] = m_Device.CreateComputeBufferID();
        m_ConstantBuffers[idsOut[i]] = AcquireComputeData(sizes[i], kDataBufferConstant, false);
    }
}

void ComputeResourcesGLES::DestroyConstantBuffers(int32_t count, const ComputeBufferID* ids)
{
    if (count <= 0 || ids == nullptr)
        return;
    for (int32_t i = 0; i < count; ++i)
    {
        const auto found = m_ConstantBuffers.find(ids[i]);
        if (ids[i] == 0 || found == m_ConstantBuffers.end())
            continue;
        ReleaseComputeData(found->second);
        m_ConstantBuffers.erase(found);
    }
}

void ComputeResourcesGLES::UpdateConstantBuffers(int32_t count, const ComputeBufferID* ids, uint32_t dirtyMask, const uint8_t* data, const uint32_t* sizes,
    const uint32_t* offsets, const int32_t* bindings)
{
    if (count <= 0 || ids == nullptr || bindings == nullptr)
        return;
    // The dirty mask has one bit per buffer, so the loop stops at 32, beyond which the shift would
    // be undefined. With mask 5, buffers 0 and 2 are uploaded, and the others are just bound again
    // with their present contents.
    for (int32_t i = 0; i < count && i < 32; ++i)
    {
        const auto found = m_ConstantBuffers.find(ids[i]);
        if (bindings[i] < 0 || found == m_ConstantBuffers.end())
            continue;
        if (bindings[i] >= kGLMaxUniformBufferBindings)
        {
            ErrorString(Format("Compute constant buffer binding %d is out of range", bindings[i]).c_str());
            continue;
        }
        // A reference into the map, so a replacement acquired below is stored for the next update
        // as well.
        DataBufferGLES*& buffer = found->second;
        if ((dirtyMask & (1u << i)) != 0 && data != nullptr)
        {
            // New contents go to another data buffer when the GPU may still be reading this one,
            // or when it is too small for them.
            if (buffer == nullptr || buffer->IsInFlight() || buffer->GetSize() < sizes[i])
            {
                ReleaseComputeData(buffer);
                buffer = AcquireComputeData(sizes[i], kDataBufferConstant, false);
            }
            buffer->Upload(0, sizes[i], data + offsets[i]);
        }
        if (buffer != nullptr)
        {
            buffer->MarkUsed();
            m_Device.GetFunctionTable().BindUniformBuffer(bindings[i], buffer->GetName());
        }
    }
}

void ComputeResourcesGLES::BindBuffer(ComputeBufferID id, uint32_t binding, int64_t counter, bool readUse, bool written)
{
    ComputeBufferGLES* buffer = Find(id);
    if (buffer == nullptr || buffer->dataBuffer == nullptr)
        return;
    GLFunctionTable& gl = m_Device.GetFunctionTable();
    // A plain number is a storage buffer binding, one with a texture or image flag goes through a
    // view, and kComputeBindingNone binds neither but still runs the barrier and counter steps
    // below.
    if (binding != kComputeBindingNone && (binding & (kComputeBindingTexture | kComputeBindingImage)) == 0)
    {
        if (binding >= static_cast<uint32_t>(kGLMaxStorageBufferBindings))
            ErrorString(Format("Compute buffer binding %u is out of range", binding).c_str());
        else
            gl.BindStorageBuffer(static_cast<int32_t>(binding), buffer->dataBuffer->GetName());
    }
    else if (binding != kComputeBindingNone && GetGraphicsCaps().gles.hasTextureBuffers)
        BindView(*buffer, binding);
    if (readUse)
    {
        buffer->dataBuffer->MarkUsed();
        // The read happens in work still to be issued, so the barrier is deferred rather than
        // resolved now. Indirect arguments are fetched by the command itself, not by a shader, and
        // need a barrier kind of their own.
        m_Device.DeferBarrierKind(buffer->lastGpuWriteEpoch, kBarrierShaderStorage);
        if (buffer->flags & kComputeBufferIndirectArguments)
            m_Device.DeferBarrierKind(buffer->lastGpuWriteEpoch, kBarrierCommand);
    }
    if (written)
    {
        // The write has not happened yet, so it is stamped one epoch ahead of the current one.
        // This follows the read step, whose barrier has to refer to the earlier write.
        buffer->lastGpuWriteEpoch = m_Device.GetBarrierEpoch() + 1;
        buffer->dataBuffer->MarkUpdated();
    }
    BindCounter(*buffer, counter);
}

void ComputeResourcesGLES::BindView(ComputeBufferGLES& buffer, uint32_t binding)
{
    // The view is made at the first bind that needs it and then kept until DestroyBuffer.
    if (buffer.view == 0)
    {
        const TextureID view = m_Device.CreateTextureID();
        TextureRecordGLES* record = GetOrCreateTextureRecordGLES(view);
        if (record == nullptr)
            return;
        GLFunctionTable& gl = m_Device.GetFunctionTable();
        record->name = gl.GenTexture();
        record->target = GL_TEXTURE_BUFFER;
        record->formatIndex = kComputeViewFormatRow;
        record->imageFormat = gl.GetTranslation().GetFormat(kComputeViewFormatRow).internalFormat;
        // Must be set before AttachView, which finds the texture record through this id.
        buffer.view = view;
        AttachView(buffer);
    }
    const TextureRecordGLES* record = FindTextureRecordGLES(buffer.view);
    if (record == nullptr)
        return;
    // A texture binding carries its unit in the low 16 bits. For an image the mask drops the two
    // top bits and the rest is the unit.
    if (binding & kComputeBindingTexture)
    {
        m_Device.DeferBarrierKind(buffer.lastGpuWriteEpoch, kBarrierTextureFetch);
        m_Device.GetState().SetTexture(record->name, GL_TEXTURE_BUFFER, static_cast<int32_t>(binding & 0xFFFFu), kComputeViewSampler);
    }
    else
        BindImage(static_cast<int32_t>(binding & 0x3FFFFFFFu), buffer.view);
}

void ComputeResourcesGLES::AttachView(const ComputeBufferGLES& buffer)
{
    // A buffer texture refers to one particular GL buffer, so this has to run again whenever the
    // data buffer is replaced. Without a view it does nothing.
    const TextureRecordGLES* record = buffer.view != 0 ? FindTextureRecordGLES(buffer.view) : nullptr;
    if (record != nullptr && buffer.dataBuffer != nullptr)
        m_Device.GetFunctionTable().CreateBufferTexture(record->name, kComputeViewFormatRow, buffer.dataBuffer->GetName());
}

void ComputeResourcesGLES::BindCounter(ComputeBufferGLES& buffer, int64_t counter)
{
    int32_t binding = -1;
    int32_t offset = -1;
    // Buffers without a counter stop here, so whatever ends up in m_SlotOwners has a counterBuffer
    // to copy back to.
    if (!UnpackCounterBinding(counter, binding, offset) || buffer.counterBuffer == nullptr)
        return;
    // The offset must lie inside the shared buffer and on a 4-byte boundary: 1020 is the last one
    // accepted, while 6 and 1024 are refused.
    if (binding >= kGLMaxAtomicCounterBindings || offset >= static_cast<int32_t>(kSharedCounterBufferSize) || (offset % kComputeCounterSize) != 0)
    {
        ErrorString(Format("Compute buffer counter binding %d at offset %d is out of range", binding, offset).c_str());
        return;
    }
    buffer.counterBinding = binding;
    buffer.counterOffset = offset;
    if (m_SharedCounters == nullptr)
        m_SharedCounters = AcquireComputeData(kSharedCounterBufferSize, kDataBufferCompute, true);
    // Offset 12 gives slot 3, and slotOffset is 12 again.
    const int32_t slot = offset / static_cast<int32_t>(kComputeCounterSize);
    const size_t slotOffset = static_cast<size_t>(slot) * kComputeCounterSize;
    ComputeBufferGLES* owner = m_SlotOwners[slot];
    if (owner != nullptr && owner != &buffer)
    {
        // The slot's value is the other buffer's count: it goes home first.
        m_Device.ResolveBarrierKind(owner->counterEpoch, kBarrierAtomicCounter);
        // Must precede the copies below, which overwrite the slot with this buffer's count.
        owner->counterBuffer->CopyFrom(*m_SharedCounters, slotOffset, 0, kComputeCounterSize);
        owner->sharedSlot = -1;
        m_SlotOwners[slot] = nullptr;
    }
    // Brings the count into the slot, from the buffer's previous slot if it still owns one,
    // otherwise from its own counter buffer. Moving from slot 0 to slot 3 copies bytes 0 to 3 onto
    // 12 to 15. The two slots differ here, since this buffer does not own the target, so the copy
    // within one buffer does not overlap itself.
    if (owner != &buffer)
    {
        m_Device.ResolveBarrierKind(buffer.counterEpoch, kBarrierAtomicCounter);
        const bool ownsPrevious = buffer.sharedSlot >= 0 && m_SlotOwners[buffer.sharedSlot] == &buffer;
        if (ownsPrevious)
            m_SharedCounters->CopyFrom(*m_SharedCounters, static_cast<size_t>(buffer.sharedSlot) * kComputeCounterSize, slotOffset, kComputeCounterSize);
        else
            m_SharedCounters->CopyFrom(*buffer.counterBuffer, 0, slotOffset, kComputeCounterSize);
    }
    else
        m_Device.DeferBarrierKind(buffer.counterEpoch, kBarrierAtomicCounter);
    buffer.counterEpoch = m_Device.GetBarrierEpoch();
    // Frees the previous slot once its count has been copied out. It resets sharedSlot to -1, so
    // it has to run before the new slot is recorded.
    if (buffer.sharedSlot != slot)
        ReleaseSharedSlot(buffer);
    buffer.sharedSlot = slot;
    m_SlotOwners[slot] = &buffer;
    // The shared buffer is bound whole; the shader's declared counter offset selects the slot.
    m_Device.GetFunctionTable().BindAtomicCounterBuffer(binding, m_SharedCounters->GetName());
}

void ComputeResourcesGLES::BindImage(int32_t unit, TextureID texture)
{
    if (texture == 0)
        return;
    TextureRecordGLES* record = FindTextureRecordGLES(texture);
    if (record == nullptr || record->name == 0)
        return;
    // The barrier is requested for the previous write before the record is stamped with the coming
    // one; the other way round, the earlier epoch would be lost.
    m_Device.DeferBarrierKind(record->lastGpuWriteEpoch, kBarrierShaderImageAccess);
    record->lastGpuWriteEpoch = m_Device.GetBarrierEpoch() + 1;
    // Binds mip level 0 with its layers for writing only, in the format kept in the record.
    m_Device.GetFunctionTable().glBindImageTexture(static_cast<GLuint>(unit), record->name, 0, GL_TRUE, 0, GL_WRITE_ONLY, record->imageFormat);
}

void ComputeResourcesGLES::BindResources(const ComputeBufferSet& resources)
{
    GlesDeviceState& state = m_Device.GetState();
    for (int32_t i = 0; i < resources.textureCount; ++i)
    {
        // A zero id or one without a record is skipped, which leaves that unit's binding as it
        // was.
        const TextureRecordGLES* record = resources.textureIDs[i] != 0 ? FindTextureRecordGLES(resources.textureIDs[i]) : nullptr;
        if (record == nullptr)
            continue;
        m_Device.DeferBarrierKind(record->lastGpuWriteEpoch, kBarrierTextureFetch);
        const uint32_t target = m_Device.GetFunctionTable().GetTranslation().GetTarget(resources.textureDimensions[i]);
        state.SetTexture(record->name, target, resources.textureUnits[i], resources.textureSamplers[i]);
    }
    // Inputs are bound before targets, so a buffer used as both has its read barrier based on the
    // earlier write, before the target loop stamps the new one.
    for (int32_t i = 0; i < resources.bufferCount; ++i)
        BindBuffer(resources.bufferIDs[i], resources.bufferBindings[i], resources.bufferCounters[i], true, false);
    for (int32_t i = 0; i < resources.targetCount; ++i)
    {
        // The sign bit marks an image target and the lower 31 bits are its unit: 0x80000002 is
        // image unit 2. Other values are buffer bindings, bound as written together with their
        // counter.
        if (resources.targetBindings[i] < 0)
            BindImage(resources.targetBindings[i] & 0x7FFFFFFF, resources.targetTextureIDs[i]);
        else
            BindBuffer(resources.targetBufferIDs[i], static_cast<uint32_t>(resources.targetBindings[i]), resources.targetCounters[i], false, true);
    }
}
