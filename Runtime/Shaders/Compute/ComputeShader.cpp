// ComputeShader: platform choice, stored values and bindings, and dispatch.
#include "Runtime/Shaders/Compute/ComputeShader.h"
#include <algorithm>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
bool IsGLRenderer(int32_t renderer)
{
    return renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES3x || renderer == kGfxRendererOpenGLCore;
}

// GL levels 1-4 are the embedded family, 5-12 the desktop one.
bool IsEmbeddedGLLevel(int32_t level)
{
    return level >= 1 && level <= 4;
}

// The bytes a value of the parameter takes in its buffer.
uint32_t ComputeParamByteSize(const ComputeShaderParam& param)
{
    // An arraySize of zero or less means the parameter is not an array, so it falls to the
    // single-value sizes below.
    const uint32_t arraySize = param.arraySize >= 1 ? static_cast<uint32_t>(param.arraySize) : 0;
    // Each matrix column takes a full 16-byte register whatever the row count: 4 columns in an
    // array of 3 give 16 * 4 * 3 = 192 bytes.
    if (param.rows >= 2)
        return 16u * static_cast<uint32_t>(param.columns) * (arraySize >= 1 ? arraySize : 1u);
    // Array elements are padded to 16 bytes each, so 5 floats count as 80, while a lone value of 3
    // columns takes just 12. The last element is counted in full too; BuildValueSlots trims what
    // passes the buffer's end.
    return arraySize >= 1 ? 16u * arraySize : 4u * static_cast<uint32_t>(param.columns);
}

// The per-kernel arrays in KernelState and PrepareDispatch hold kMaxComputeKernelResources
// entries. Loops over a declared list go through this cap, so entries past the sixteenth are
// ignored instead of written out of bounds.
template<class T>
int32_t ComputeResourceCount(const std::vector<T>& list)
{
    return static_cast<int32_t>(std::min<size_t>(list.size(), kMaxComputeKernelResources));
}
}

ComputeShader::ComputeShader(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_Chosen(-1), m_KernelCount(0), m_ValueSlotMask(0), m_BufferOffsets(), m_BufferSizes(), m_BufferIDs(), m_BufferCount(0),
      m_DirtyMask(0)
{
    // With m_BufferCount still 0 this builds a table of four free slots. SetValueParam probes
    // without checking for an empty table, so the table must exist before any value is set.
    BuildValueSlots(ComputeShaderPlatform{ kGfxRendererNull, 0, {}, {} });
}

ComputeShader::~ComputeShader()
{
    ReleaseDeviceObjects();
}

const TypeRecord* ComputeShader::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* ComputeShader::GetStaticTypeRecord()
{
    return &TypeRecords::ComputeShader;
}

void ComputeShader::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeAfterLoad(mode);
    ReleaseDeviceObjects();
    // The variants are rebuilt from m_Platforms alone, so any added earlier through
    // AddPlatformVariant are dropped by a load.
    m_Variants.clear();
    for (const ComputeShaderStoredPlatform& platform : m_Platforms)
        m_Variants.push_back(MakeComputeShaderPlatform(platform));
    // Must come before the programs are made: it sizes m_Kernels, and SetKernelProgram ignores an
    // index at or above m_KernelCount.
    SelectPlatform();
    GfxDevice* device = GetGfxDeviceUnchecked();
    for (uint32_t k = 0; k < m_KernelCount && device != nullptr; ++k)
    {
        const std::vector<uint8_t>& code = m_Variants[m_Chosen].kernels[k].code;
        // A kernel without code keeps a null program, and PrepareDispatch refuses it until
        // SetKernelProgram supplies one.
        if (!code.empty())
            SetKernelProgram(k, device->CreateComputeProgram(code.data(), code.size()));
    }
}

void ComputeShader::ReleaseDeviceObjects()
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    for (KernelState& state : m_Kernels)
        if (state.program != nullptr)
            device->DestroyComputeProgram(state.program);
    // Emptying the list and zeroing the counts lets this method run again without destroying
    // anything twice, as happens when AwakeAfterLoad calls it and then SelectPlatform does.
    m_Kernels.clear();
    m_ReflectedBuffers.buffers.clear();
    m_KernelCount = 0;
    if (m_BufferCount > 0)
        device->DestroyComputeConstantBuffers(m_BufferCount, m_BufferIDs);
    m_BufferCount = 0;
}

void ComputeShader::AddPlatformVariant(const ComputeShaderPlatform& variant)
{
    // Growing the vector can move its elements, which ends any reference FindPlatformVariant
    // returned earlier. m_Chosen is an index and stays valid.
    m_Variants.push_back(variant);
}

ComputeShaderPlatform& ComputeShader::FindPlatformVariant(int32_t rendererID, int32_t level)
{
    // For the current device the level passed in is replaced: by the GL level from the caps, or by
    // 0 for other renderers.
    if (rendererID == kComputeRendererCurrentDevice)
    {
        const GfxDevice* device = GetGfxDeviceUnchecked();
        rendererID = device != nullptr ? device->GetRenderer() : kGfxRendererNull;
        level = IsGLRenderer(rendererID) ? GetGraphicsCaps().gles.level : 0;
    }
    int32_t found = -1;
    if (IsGLRenderer(rendererID))
    {
        const bool embedded = IsEmbeddedGLLevel(level);
        for (size_t i = 0; i < m_Variants.size() && found < 0; ++i)
            if (m_Variants[i].rendererID == rendererID && m_Variants[i].level == level)
                found = static_cast<int32_t>(i);
        // Else the highest level of the same family still below the device's.
        int32_t best = -1;
        // Levels above the device's are never taken. On a level 8 device with variants at 3, 5, 7
        // and 9, the result is 7: 9 is too high and 3 belongs to the embedded family.
        for (size_t i = 0; i < m_Variants.size() && found < 0; ++i)
        {
            const ComputeShaderPlatform& v = m_Variants[i];
            const bool sameFamily = embedded ? IsEmbeddedGLLevel(v.level) : (v.level >= 5 && v.level <= 12);
            if (v.rendererID == rendererID && sameFamily && v.level < level && (best < 0 || v.level > m_Variants[best].level))
                best = static_cast<int32_t>(i);
        }
        if (found < 0)
            found = best;
    }
    else
    {
        // Other renderers ignore the level and take the first variant with their id.
        for (size_t i = 0; i < m_Variants.size() && found < 0; ++i)
            if (m_Variants[i].rendererID == rendererID)
                found = static_cast<int32_t>(i);
    }
    if (found < 0)
    {
        // The appended variant has no kernels, so each kernel index is then out of range at
        // dispatch. A repeated lookup finds this entry again instead of adding another. For a
        // non-GL renderer it would also win over a real variant added later, which is why variants
        // are added first.
        m_Variants.push_back(ComputeShaderPlatform{ rendererID, level, {}, {} });
        found = static_cast<int32_t>(m_Variants.size() - 1);
    }
    return m_Variants[found];
}

void ComputeShader::SelectPlatform()
{
    // The old buffers are released while m_BufferCount and m_BufferIDs still describe them; both
    // are overwritten below.
    ReleaseDeviceObjects();
    ComputeShaderPlatform& variant = FindPlatformVariant(kComputeRendererCurrentDevice, 0);
    // Taken after the lookup, which may have appended to m_Variants and moved it.
    m_Chosen = static_cast<int32_t>(&variant - m_Variants.data());
    m_KernelCount = static_cast<uint32_t>(variant.kernels.size());
    // Fresh states are zeroed: no program, no bound ids, and random-write flags that mean buffer.
    m_Kernels.assign(m_KernelCount, KernelState());
    m_BufferCount = static_cast<int32_t>(std::min<size_t>(variant.constantBuffers.size(), kMaxComputeConstantBuffers));
    // The buffers lie end to end in one value block, without padding between them: sizes 64 and 32
    // get offsets 0 and 64, and m_Values is 96 bytes long. A negative stored size counts as 0.
    uint32_t total = 0;
    for (int32_t i = 0; i < m_BufferCount; ++i)
    {
        m_BufferOffsets[i] = total;
        m_BufferSizes[i] = static_cast<uint32_t>(std::max(variant.constantBuffers[i].byteSize, 0));
        total += m_BufferSizes[i];
    }
    m_Values.assign(total, 0);
    m_DirtyMask = 0;
    // Needs the buffer count, offsets and sizes set just above.
    BuildValueSlots(variant);
    for (uint32_t k = 0; k < m_KernelCount; ++k)
    {
        KernelState& state = m_Kernels[k];
        // A binding of -1 marks a constant buffer the kernel does not use. ClearUploadedDirtyBits
        // relies on it, so entries without a matching name must keep it.
        std::fill(state.constantBufferBindings, state.constantBufferBindings + kMaxComputeConstantBuffers, -1);
        for (const ComputeShaderResource& used : variant.kernels[k].constantBuffers)
            for (int32_t i = 0; i < m_BufferCount; ++i)
                if (variant.constantBuffers[i].nameID == used.nameID)
                    state.constantBufferBindings[i] = used.bindPoint;
    }
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device != nullptr && m_BufferCount > 0)
        device->CreateComputeConstantBuffers(m_BufferCount, m_BufferSizes, m_BufferIDs);
}

void ComputeShader::BuildValueSlots(const ComputeShaderPlatform& variant)
{
    size_t params = 0;
    for (int32_t b = 0; b < m_BufferCount; ++b)
        params += variant.constantBuffers[b].params.size();
    // At least twice as many slots as parameters: 5 parameters need 10 and get 16, none get 4. The
    // power of two lets a mask replace the modulo, and the free slots are what end a probe.
    size_t size = 4;
    while (size < params * 2)
        size *= 2;
    m_ValueSlots.assign(size, ValueSlot{ kEmptyValueSlot, 0, 0, 0 });
    m_ValueSlotMask = static_cast<uint32_t>(size - 1);
    // One slot per name: the first parameter of that name in buffer order.
    // Offsets and sizes come from the compiler's output: a value past its
    // buffer is cut at the buffer's end.
    for (int32_t b = 0; b < m_BufferCount; ++b)
        for (const ComputeShaderParam& param : variant.constantBuffers[b].params)
        {
            // This id marks a free slot, so a parameter carrying it could not be told from an
            // empty entry.
            if (param.nameID == kEmptyValueSlot)
                continue;
            // Hash and step must match those in SetValueParam, or values stored here would not be
            // found there. The factor is odd, so consecutive ids start at different slots until
            // the table wraps.
            uint32_t i = (static_cast<uint32_t>(param.nameID) * kValueSlotHashFactor) & m_ValueSlotMask;
            while (m_ValueSlots[i].nameID != kEmptyValueSlot && m_ValueSlots[i].nameID != param.nameID)
                i = (i + 1) & m_ValueSlotMask;
            if (m_ValueSlots[i].nameID == param.nameID)
                continue;
            const uint32_t offset = static_cast<uint32_t>(std::max(param.byteOffset, 0));
            const uint32_t room = offset < m_BufferSizes[b] ? m_BufferSizes[b] - offset : 0;
            // A 64-byte matrix at offset 48 of a 64-byte buffer has room for 16 bytes and gets
            // byteSize 16. At offset 80 the offset is cut to 64 and the size to 0, so setting it
            // copies nothing. No write can therefore reach the next buffer's values.
            m_ValueSlots[i] = ValueSlot{ param.nameID, 1u << b, m_BufferOffsets[b] + std::min(offset, m_BufferSizes[b]), std::min(ComputeParamByteSize(param), room) };
        }
}

void ComputeShader::SetKernelProgram(uint32_t kernel, ComputeProgramHandle* program)
{
    if (kernel >= m_KernelCount)
        return;
    KernelState& state = m_Kernels[kernel];
    state.program = program;
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (program == nullptr || device == nullptr)
        return;
    // The device fills this kernel's resources and uniforms, while the list of reflected buffers
    // is shared by all kernels of the shader. TakeReflectedBindings reads the resources, so it has
    // to follow.
    device->BindComputeKernelResources(program, &state.resources, &m_ReflectedBuffers, &state.uniforms, false);
    TakeReflectedBindings(kernel);
}

void ComputeShader::TakeReflectedBindings(uint32_t kernel)
{
    // Reflection assigns the program's block bindings and texture units; a
    // name the device did not report keeps its declared binding.
    ComputeShaderPlatform& variant = m_Variants[m_Chosen];
    KernelState& state = m_Kernels[kernel];
    for (const ComputeKernelBinding& reflected : state.resources.constantBuffers)
        for (int32_t i = 0; i < m_BufferCount; ++i)
            if (variant.constantBuffers[i].nameID == reflected.nameID)
                state.constantBufferBindings[i] = reflected.binding;
    // Texture units are written into the chosen variant itself, where PrepareDispatch reads them
    // through KernelDescription. A reload makes the variants anew from m_Platforms and so brings
    // back the declared units.
    for (ComputeShaderResource& texture : variant.kernels[kernel].textures)
        for (const ComputeKernelTexture& reflected : state.resources.textures)
            if (reflected.nameID == texture.nameID)
                texture.bindPoint = reflected.binding;
}

const ComputeShaderKernel* ComputeShader::KernelDescription(uint32_t kernel) const
{
    return m_Chosen >= 0 && kernel < m_KernelCount ? &m_Variants[m_Chosen].kernels[kernel] : nullptr;
}

// Reached from SetValueParam when the name has no slot. The value goes straight to the program of
// each kernel that reports the uniform; it is not kept in m_Values and sets no dirty bit.
void ComputeShader::SetLooseUniforms(int32_t nameID, uint32_t byteCount, const void* data)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    for (uint32_t k = 0; k < m_KernelCount && device != nullptr; ++k)
        for (const ComputeUniform& uniform : m_Kernels[k].uniforms.uniforms)
            if (uniform.nameID == nameID)
                device->SetComputeUniform(m_Kernels[k].program, uniform.desc, byteCount, data);
}

int32_t ComputeShader::SetTextureParam(uint32_t kernel, int32_t nameID, TextureID texture, int32_t extra)
{
    const ComputeShaderKernel* description = KernelDescription(kernel);
    if (description == nullptr)
        return 0;
    KernelState& state = m_Kernels[kernel];
    // Every texture entry of that name is set, since there is no break here, whereas the
    // random-write loop below stops at its first match. A name that matches nothing still returns
    // 1; 0 means a bad kernel index.
    for (int32_t i = 0; i < ComputeResourceCount(description->textures); ++i)
        if (description->textures[i].nameID == nameID)
        {
            state.textures[i] = texture;
            state.textureExtras[i] = extra;
        }
    for (int32_t i = 0; i < ComputeResourceCount(description->randomWrites); ++i)
        if (description->randomWrites[i].nameID == nameID)
        {
            state.randomWriteIDs[i] = texture;
            // Buffers and textures share randomWriteIDs, and the top flag bit tells which kind the
            // id is. SetBufferParam clears it, so the last call for a name decides.
            state.randomWriteFlags[i] |= 0x80000000u;
            state.randomWriteExtras[i] = extra;
            break;
        }
    return 1;
}

int32_t ComputeShader::SetBufferParam(uint32_t kernel, int32_t nameID, ComputeBufferID buffer)
{
    const ComputeShaderKernel* description = KernelDescription(kernel);
    if (description == nullptr)
    {
        ErrorString(Format("Kernel index (%i) out of range", static_cast<int>(kernel)).c_str(), GetInstanceID());
        return 0;
    }
    KernelState& state = m_Kernels[kernel];
    for (int32_t i = 0; i < ComputeResourceCount(description->buffers); ++i)
        if (description->buffers[i].nameID == nameID)
        {
            state.buffers[i] = buffer;
            break;
        }
    for (int32_t i = 0; i < ComputeResourceCount(description->randomWrites); ++i)
        if (description->randomWrites[i].nameID == nameID)
        {
            state.randomWriteIDs[i] = buffer;
            state.randomWriteFlags[i] &= ~0x80000000u;
            break;
        }
    return 1;
}

// Leaves the device with the kernel's program, constants and resources bound, ready for either
// kind of dispatch. On failure it logs an error and returns false before touching the device.
bool ComputeShader::PrepareDispatch(uint32_t kernel)
{
    if (!GetGraphicsCaps().hasCompute)
    {
        ErrorString("Platform does not support compute shaders", GetInstanceID());
        return false;
    }
    const ComputeShaderKernel* description = KernelDescription(kernel);
    if (description == nullptr)
    {
        ErrorString(Format("Kernel index (%i) out of range", static_cast<int>(kernel)).c_str(), GetInstanceID());
        return false;
    }
    KernelState& state = m_Kernels[kernel];
    if (state.program == nullptr)
    {
        ErrorString(Format("Kernel at index (%i) is invalid", static_cast<int>(kernel)).c_str(), GetInstanceID());
        return false;
    }
    GfxDevice& device = GetGfxDevice();
    device.SetComputeProgram(state.program);
    // The dirty mask is passed on but not cleared here; Dispatch and DispatchIndirect do that once
    // the dispatch has been issued.
    device.UpdateComputeConstantBuffers(m_BufferCount, m_BufferIDs, m_DirtyMask, m_Values.data(), m_BufferSizes, m_BufferOffsets, state.constantBufferBindings);

    int32_t textureDimensions[kMaxComputeKernelResources], textureUnits[kMaxComputeKernelResources], textureSamplers[kMaxComputeKernelResources];
    uint32_t bufferBindings[kMaxComputeKernelResources];
    int64_t bufferCounters[kMaxComputeKernelResources], targetCounters[kMaxComputeKernelResources];
    ComputeBufferID targetBuffers[kMaxComputeKernelResources];
    TextureID targetTextures[kMaxComputeKernelResources];
    int32_t targetBindings[kMaxComputeKernelResources];
    // The set only points at the local arrays and the kernel's state, so it has to be handed over
    // before this method returns.
    ComputeBufferSet set = {};
    set.textureCount = ComputeResourceCount(description->textures);
    for (int32_t i = 0; i < set.textureCount; ++i)
    {
        textureDimensions[i] = state.textureExtras[i];
        textureUnits[i] = description->textures[i].bindPoint;
        textureSamplers[i] = description->textures[i].sampler;
    }
    set.textureIDs = state.textures;
    set.textureDimensions = textureDimensions;
    set.textureUnits = textureUnits;
    set.textureSamplers = textureSamplers;
    set.bufferCount = ComputeResourceCount(description->buffers);
    for (int32_t i = 0; i < set.bufferCount; ++i)
    {
        bufferBindings[i] = static_cast<uint32_t>(description->buffers[i].bindPoint);
        bufferCounters[i] = description->buffers[i].counter;
    }
    set.bufferIDs = state.buffers;
    set.bufferBindings = bufferBindings;
    set.bufferCounters = bufferCounters;
    set.targetCount = ComputeResourceCount(description->randomWrites);
    for (int32_t i = 0; i < set.targetCount; ++i)
    {
        // Each target fills one of the two id arrays and puts 0 in the other. A texture at bind
        // point 2 gets the binding 0x80000002, a buffer there plain 2.
        const bool texture = (state.randomWriteFlags[i] & 0x80000000u) != 0;
        targetBuffers[i] = texture ? 0 : state.randomWriteIDs[i];
        targetTextures[i] = texture ? state.randomWriteIDs[i] : 0;
        // Images are asked for with the top bit of the binding set.
        targetBindings[i] = static_cast<int32_t>(static_cast<uint32_t>(description->randomWrites[i].bindPoint) | (texture ? 0x80000000u : 0u));
        targetCounters[i] = description->randomWrites[i].counter;
    }
    set.targetBufferIDs = targetBuffers;
    set.targetTextureIDs = targetTextures;
    set.targetBindings = targetBindings;
    set.targetCounters = targetCounters;
    device.UpdateComputeResources(set);
    return true;
}

int32_t ComputeShader::Dispatch(uint32_t kernel, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ)
{
    if (!PrepareDispatch(kernel))
        return 0;
    GfxDevice& device = GetGfxDevice();
    device.NotifyComputeDispatch(m_Kernels[kernel].program, &m_Kernels[kernel].resources, groupsX, groupsY, groupsZ);
    device.DispatchComputeProgram(m_Kernels[kernel].program, groupsX, groupsY, groupsZ);
    ClearUploadedDirtyBits(kernel);
    return 1;
}

int32_t ComputeShader::DispatchIndirect(uint32_t kernel, ComputeBufferID argsBuffer, uint32_t argsOffset)
{
    if (!PrepareDispatch(kernel))
        return 0;
    GfxDevice& device = GetGfxDevice();
    // The group counts are in the argument buffer and not known here, so zeros are reported.
    device.NotifyComputeDispatch(m_Kernels[kernel].program, &m_Kernels[kernel].resources, 0, 0, 0);
    device.DispatchComputeProgramIndirect(m_Kernels[kernel].program, argsBuffer, argsOffset);
    ClearUploadedDirtyBits(kernel);
    return 1;
}

// With buffers 0 and 2 dirty the mask is 5; a kernel that binds just buffer 0 leaves 4.
void ComputeShader::ClearUploadedDirtyBits(uint32_t kernel)
{
    // Buffers this kernel does not use stay dirty for the next kernel.
    for (int32_t b = 0; b < m_BufferCount; ++b)
        if (m_Kernels[kernel].constantBufferBindings[b] >= 0)
            m_DirtyMask &= ~(1u << b);
}

void CopyComputeBufferCounter(ComputeBufferID source, uint32_t sourceFlags, ComputeBufferID destination, uint32_t destinationOffset)
{
    GfxDevice* device = GetGfxDeviceUnchecked();
    if (device == nullptr || source == 0 || destination == 0 || (sourceFlags & 0x6u) == 0)
        return;
    device->CopyComputeBufferCount(source, destination, destinationOffset);
}

void RegisterComputeShaderClass()
{
    SetClassFactory(TypeRecords::ComputeShader, &ObjectFactoryOf<ComputeShader>, sizeof(ComputeShader));
}
