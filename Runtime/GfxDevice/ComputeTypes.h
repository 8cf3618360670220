#pragma once
// The records compute work hands the graphics device: a program's loose
// uniform as its reflection describes it, and the resources of one dispatch.
#include <cstdint>
#include <vector>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// Base type 0 float, 1 int, any other uint; rows is the vector size (1-4);
// columns is 1 for vectors, 2-4 for matrices.
struct ComputeUniformDesc
{
    int32_t baseType;
    int32_t location;
    int32_t arraySize;
    int32_t rows;
    int32_t columns;
};

// A buffer binding value with bit 31 set reads the buffer as a texture on
// unit (value & 0xFFFF); bit 30 alone writes it as an image at unit
// (value & 0x3FFFFFFF); with both clear it is a storage-buffer binding.
enum : uint32_t
{
    kComputeBindingTexture = 0x80000000u,
    kComputeBindingImage = 0x40000000u,
    kComputeBindingNone = 0x7FFFFFFFu
};

// A packed counter binding: the GL atomic-counter binding in the low 32
// bits, the byte offset in the device's shared counter buffer in the high 32;
// a negative half means the buffer's counter is not used.
inline int64_t PackComputeCounterBinding(int32_t binding, int32_t byteOffset)
{
    return static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(byteOffset)) << 32) | static_cast<uint32_t>(binding));
}
enum : int64_t { kNoComputeCounter = -1 };

// Every list is `count` entries long; a count of 0 needs no arrays.
struct ComputeBufferSet
{
    // Textures the kernel samples.
    int32_t textureCount;
    const TextureID* textureIDs;
    const int32_t* textureDimensions;
    const int32_t* textureUnits;
    const int32_t* textureSamplers;
    // Buffers the kernel only reads.
    int32_t bufferCount;
    const ComputeBufferID* bufferIDs;
    const uint32_t* bufferBindings;
    const int64_t* bufferCounters;
    // Random-write targets: a negative binding is an image of the texture at
    // unit (binding & 0x7FFFFFFF), else the buffer is written there.
    int32_t targetCount;
    const ComputeBufferID* targetBufferIDs;
    const TextureID* targetTextureIDs;
    const int32_t* targetBindings;
    const int64_t* targetCounters;
};

// What a kernel's program reads, as the device reflects it from the linked
// program. Names are property ids.
struct ComputeKernelBinding
{
    int32_t nameID;
    int32_t binding;
};

// Textures: the unit, the sampler index and the dimension. Images: the unit
// (bit 30 marks a buffer image), no sampler (-1) and the extra value.
struct ComputeKernelTexture
{
    int32_t nameID;
    int32_t binding;
    int32_t sampler;
    int32_t flags;
};

struct ComputeKernelResources
{
    enum : int32_t { kConstantBufferKind = 4 };

    uint32_t threadGroupSize[3];
    // Constant-buffer bindings, with the kind of each in the parallel list.
    std::vector<ComputeKernelBinding> constantBuffers;
    std::vector<int32_t> constantBufferKinds;
    // {name, byte size} of each uniform block the program declares.
    std::vector<ComputeKernelBinding> constantBufferDecls;
    std::vector<ComputeKernelTexture> textures;
    std::vector<ComputeKernelTexture> images;
    std::vector<ComputeKernelBinding> buffers;
};

// A uniform by name: a loose one (location is its GL location) or a member
// of a uniform block (location is its byte offset). The array size is at
// least 1: it is the element count handed to GL.
struct ComputeUniform
{
    int32_t nameID;
    ComputeUniformDesc desc;
};

// The loose uniforms of a kernel's program.
struct ComputeUniformList
{
    std::vector<ComputeUniform> uniforms;
};

// The uniform blocks of a shader's kernels by name, each with its members as
// the first program that declared it laid them out.
struct ComputeConstantBufferList
{
    struct Entry
    {
        int32_t nameID;
        std::vector<ComputeUniform> uniforms;
    };
    std::vector<Entry> buffers;
};
