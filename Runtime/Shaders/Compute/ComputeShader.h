#pragma once
// ComputeShader (class 72): for each graphics platform it was compiled for,
// the kernels (entry points) and the constant buffers they share; the values
// and bindings set on it until a dispatch, and the dispatch through the
// graphics device. Loaded from its stored platforms (ComputeShaderData.h),
// whose kernels carry the code the device makes their programs from.
#include <cstdint>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/ComputeTypes.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Shaders/Compute/ComputeShaderData.h"

struct ComputeProgramHandle;

enum
{
    kMaxComputeConstantBuffers = 16,
    kMaxComputeKernelResources = 16,
    // The renderer id meaning the current device's.
    kComputeRendererCurrentDevice = 23
};

// One value of a constant buffer. Rows of 2 or more make a matrix.
struct ComputeShaderParam
{
    int32_t nameID;
    int32_t byteOffset;
    int32_t arraySize;
    int32_t rows;
    int32_t columns;
};

struct ComputeShaderConstantBuffer
{
    int32_t nameID;
    int32_t byteSize;
    std::vector<ComputeShaderParam> params;
};

// A resource a kernel declares: its name's property id and binding point
// (textures: the texture unit, with its sampler index; buffers and
// random-write targets: the packed counter binding of ComputeTypes.h).
struct ComputeShaderResource
{
    int32_t nameID;
    int32_t bindPoint;
    int32_t sampler;
    int64_t counter;
};

struct ComputeShaderKernel
{
    // The program code the device makes the kernel's program from; empty
    // when the program is made elsewhere and handed in.
    std::vector<uint8_t> code;
    // Constant buffers the kernel uses: name and binding point.
    std::vector<ComputeShaderResource> constantBuffers;
    std::vector<ComputeShaderResource> textures;
    std::vector<ComputeShaderResource> buffers;
    std::vector<ComputeShaderResource> randomWrites;
};

struct ComputeShaderPlatform
{
    int32_t rendererID;
    // The GL context level for GL renderers, else 0.
    int32_t level;
    std::vector<ComputeShaderKernel> kernels;
    std::vector<ComputeShaderConstantBuffer> constantBuffers;
};

class ComputeShader : public NamedObject
{
public:
    ComputeShader(MemoryLabel label, ObjectCreationMode mode);
    ~ComputeShader() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // The stored platforms become the variants (their names interned), the
    // current device's is chosen and its kernels' programs are made from
    // their code.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    // Version 1: m_Platforms.
    DECLARE_OBJECT_SERIALIZE()

    std::vector<ComputeShaderStoredPlatform> m_Platforms;

    // The compiler's output for one platform. Variants are added before
    // SelectPlatform.
    void AddPlatformVariant(const ComputeShaderPlatform& variant);
    // A variant for the renderer (23: the current device's, with its GL
    // level) and level; an empty one is appended when none qualifies.
    ComputeShaderPlatform& FindPlatformVariant(int32_t rendererID, int32_t level);
    // Chooses the current device's variant and prepares one state per
    // kernel and the constant-buffer values (device buffers included).
    void SelectPlatform();
    // The device program of a kernel of the chosen variant (made from the
    // compiler's output, outside this class); the shader owns it after. The
    // device reflects the program into the kernel's state: its loose
    // uniforms, and the constant-buffer bindings and texture units the
    // program was given, which replace the declared ones.
    void SetKernelProgram(uint32_t kernel, ComputeProgramHandle* program);

    // Inline: command buffers set many values per dispatch, and a lookup
    // usually reads one slot of the value table.
    int32_t SetValueParam(int32_t nameID, uint32_t byteCount, const void* data)
    {
        if (data == nullptr)
            return 1;
        for (uint32_t i = (static_cast<uint32_t>(nameID) * kValueSlotHashFactor) & m_ValueSlotMask;; i = (i + 1) & m_ValueSlotMask)
        {
            // A free slot copies nothing and marks nothing, whatever the name.
            const ValueSlot& slot = m_ValueSlots[i];
            if (slot.nameID == nameID)
            {
                const uint32_t size = slot.byteSize < byteCount ? slot.byteSize : byteCount;
                if (size == 16)
                    memcpy(m_Values.data() + slot.blockOffset, data, 16);
                else
                    memcpy(m_Values.data() + slot.blockOffset, data, size);
                m_DirtyMask |= slot.dirtyBit;
                return 1;
            }
            if (slot.nameID == kEmptyValueSlot)
                break;
        }
        SetLooseUniforms(nameID, byteCount, data);
        return 1;
    }
    int32_t SetTextureParam(uint32_t kernel, int32_t nameID, TextureID texture, int32_t extra);
    int32_t SetBufferParam(uint32_t kernel, int32_t nameID, ComputeBufferID buffer);
    int32_t Dispatch(uint32_t kernel, uint32_t groupsX, uint32_t groupsY, uint32_t groupsZ);
    int32_t DispatchIndirect(uint32_t kernel, ComputeBufferID argsBuffer, uint32_t argsOffset);

    uint32_t GetKernelCount() const { return m_KernelCount; }
    uint32_t GetDirtyMask() const { return m_DirtyMask; }
    const uint8_t* GetValues() const { return m_Values.data(); }
    // The bound id of random-write entry i of a kernel and whether it is a
    // texture (the top bit of its flag word).
    uint32_t GetRandomWriteID(uint32_t kernel, int32_t index) const { return m_Kernels[kernel].randomWriteIDs[index]; }
    bool IsRandomWriteTexture(uint32_t kernel, int32_t index) const { return (m_Kernels[kernel].randomWriteFlags[index] & 0x80000000u) != 0; }
    // What the device reflected of a kernel's program.
    const ComputeKernelResources& GetKernelResources(uint32_t kernel) const { return m_Kernels[kernel].resources; }
    const ComputeUniformList& GetKernelUniforms(uint32_t kernel) const { return m_Kernels[kernel].uniforms; }

private:
    struct KernelState
    {
        ComputeProgramHandle* program;
        int32_t constantBufferBindings[kMaxComputeConstantBuffers];
        TextureID textures[kMaxComputeKernelResources];
        int32_t textureExtras[kMaxComputeKernelResources];
        ComputeBufferID buffers[kMaxComputeKernelResources];
        uint32_t randomWriteIDs[kMaxComputeKernelResources];
        uint32_t randomWriteFlags[kMaxComputeKernelResources];
        int32_t randomWriteExtras[kMaxComputeKernelResources];
        ComputeKernelResources resources;
        // Loose uniforms, for devices without constant buffers.
        ComputeUniformList uniforms;
    };

    enum : int32_t { kEmptyValueSlot = INT32_MIN };
    enum : uint32_t { kValueSlotHashFactor = 0x9E3779B1u };
    // Where a constant value of a name goes in the value block. The slots
    // form an open-addressed table by name, a power of two long and at most
    // half full, so that a lookup usually reads one slot.
    struct ValueSlot
    {
        int32_t nameID;
        // The buffer's bit of the dirty mask.
        uint32_t dirtyBit;
        uint32_t blockOffset;
        uint32_t byteSize;
    };

    void BuildValueSlots(const ComputeShaderPlatform& variant);
    void SetLooseUniforms(int32_t nameID, uint32_t byteCount, const void* data);
    bool PrepareDispatch(uint32_t kernel);
    void ClearUploadedDirtyBits(uint32_t kernel);
    void TakeReflectedBindings(uint32_t kernel);
    const ComputeShaderKernel* KernelDescription(uint32_t kernel) const;
    void ReleaseDeviceObjects();

    std::vector<ComputeShaderPlatform> m_Variants;
    // Index of the chosen variant, -1 before SelectPlatform.
    int32_t m_Chosen;
    std::vector<KernelState> m_Kernels;
    // The uniform blocks the kernels' programs declare.
    ComputeConstantBufferList m_ReflectedBuffers;
    uint32_t m_KernelCount;
    std::vector<uint8_t> m_Values;
    // Never empty: a shader without values has free slots only.
    std::vector<ValueSlot> m_ValueSlots;
    uint32_t m_ValueSlotMask;
    uint32_t m_BufferOffsets[kMaxComputeConstantBuffers];
    uint32_t m_BufferSizes[kMaxComputeConstantBuffers];
    ComputeBufferID m_BufferIDs[kMaxComputeConstantBuffers];
    int32_t m_BufferCount;
    uint32_t m_DirtyMask;
};

// Copies the counter of an append or counter buffer (type flags with 2 or 4)
// into the destination at the offset; nothing for a missing buffer.
void CopyComputeBufferCounter(ComputeBufferID source, uint32_t sourceFlags, ComputeBufferID destination, uint32_t destinationOffset);

void RegisterComputeShaderClass();
