#pragma once
// The records compute work hands the graphics device: a program's loose
// uniform as its reflection describes it, and the resources of one dispatch.
#include <cstdint>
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
