/*
 * Handles the byte block behind array and volume textures: allocating and freeing it, checking a
 * stored header, rebuilding mips and blitting out an image. The header check runs before
 * allocation, and the size it computes is the one the reader allocates. All functions work on
 * plain pointers and sizes, so the caller owns the block and must keep its dimensions in step with
 * it.
 */
#include "Runtime/Graphics/TextureArrays/TextureBlock.h"
#include <cstring>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture/Texture.h"

namespace
{
constexpr size_t kTextureBlockAlignment = 32;
}

uint8_t* AllocateTextureBlock(size_t size)
{
    return static_cast<uint8_t*>(MallocWithLabel(size, kTextureBlockAlignment, kMemTexture, kAllocateOptionMayFail));
}

// Clears the caller's pointer, so a repeated call does nothing. Other copies of the pointer are
// left dangling.
void FreeTextureBlock(uint8_t*& block)
{
    if (block != nullptr)
        FreeWithLabel(block, kMemTexture);
    block = nullptr;
}

const char* CheckStoredTextureBlockHeader(const StoredTextureBlockHeader& header, const TextureBlockLimits& limits,
    uint64_t (*computeSize)(const StoredTextureBlockHeader&), uint64_t& expectedSize)
{
    // Refusals before computeSize runs leave 0 here, later ones leave the computed size, so the
    // value counts only when null is returned.
    expectedSize = 0;
    if (header.width == 0 && header.height == 0 && header.depth == 0 && header.dataSize == 0 && header.byteCount == 0)
        return nullptr;
    // Sides, depth, format and mip count are checked first, so computeSize works on bounded values
    // only.
    if (header.width < 1 || header.height < 1 || header.width > limits.maxSide || header.height > limits.maxSide)
        return "its size is out of range";
    if (header.depth < 1 || header.depth > limits.maxDepth)
        return "its depth or count is out of range";
    if (!IsValidTextureFormat(header.format) || (!limits.allowCompressed && IsCompressedTextureFormat(header.format)))
        return "its format is invalid";
    // An array's slices do not lengthen the chain: 4x4 with 64 slices allows 3 levels, while a
    // 4x4x64 volume allows 7.
    const int32_t fullChain = CalculateMipMapCount3D(header.width, header.height, limits.depthInChain ? header.depth : 1);
    if (header.mipCount < 1 || header.mipCount > fullChain)
        return "its mip count is out of range";
    expectedSize = computeSize(header);
    if (expectedSize == 0 || expectedSize > uint64_t(INT32_MAX))
        return "its data is too large";
    if (uint64_t(header.dataSize) != expectedSize)
        return "its data size does not match its size, format and mip count";
    if (header.byteCount != 0 && header.byteCount != header.dataSize)
        return "its image data does not match its data size";
    return nullptr;
}

void ReportCorruptTextureBlock(const Texture& texture, const char* fault, const StoredTextureBlockHeader& header)
{
    // Prints the header as it was read, so a reader must call this before it resets the header.
    ErrorString(FormatStringTemp("Corrupt texture '%s': %s (%d x %d x %d, format %d, %d mips, data size %u, %u bytes of image data)", texture.GetName(), fault,
                    int(header.width), int(header.height), int(header.depth), int(header.format), int(header.mipCount), unsigned(header.dataSize),
                    unsigned(header.byteCount))
                    .c_str(),
        texture.GetInstanceID());
}

void RebuildTextureBlockMips(uint8_t* level0, int32_t width, int32_t height, int32_t depth, int32_t format, int32_t mipCount)
{
    if (level0 == nullptr || mipCount <= 1)
        return;
    // CreateMipMap writes down to the last level, so it may run in place only when the block holds
    // the full chain.
    if (mipCount >= CalculateMipMapCount3D(width, height, depth))
    {
        CreateMipMap(level0, width, height, depth, format);
        return;
    }
    // For 4x4x1 RGBA32 with mipCount 2 the levels take 64, 16 and 4 bytes: fullSize is 84 and
    // storedSize 80. The sums count whole pixels, so the format must be uncompressed.
    size_t fullSize = 0, storedSize = 0;
    const int32_t bytesPerPixel = GetBytesFromTextureFormat(format);
    for (int32_t level = 0, w = width, h = height, d = depth; level < CalculateMipMapCount3D(width, height, depth); ++level)
    {
        const size_t levelSize = size_t(w) * size_t(h) * size_t(d) * size_t(bytesPerPixel);
        fullSize += levelSize;
        if (level < mipCount)
            storedSize += levelSize;
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        d = d > 1 ? d / 2 : 1;
    }
    dynamic_array<uint8_t> scratch(kMemTempAlloc);
    scratch.resize_uninitialized(fullSize + size_t(kMaxBytesPerPixel));
    memcpy(scratch.data(), level0, size_t(width) * size_t(height) * size_t(depth) * size_t(bytesPerPixel));
    CreateMipMap(scratch.data(), width, height, depth, format);
    memcpy(level0, scratch.data(), storedSize);
}

bool ExtractTextureBlockImage(const uint8_t* block, int32_t width, int32_t height, int32_t format, ImageReference* destination, int32_t blitMode)
{
    if (block == nullptr || destination == nullptr)
        return false;
    // The cast is needed because ImageReference takes a mutable pointer; the block serves only as
    // the blit's source.
    const ImageReference source(width, height, GetRowBytesFromWidthAndFormat(width, format), uint32_t(format), const_cast<uint8_t*>(block));
    destination->BlitImage(source, blitMode);
    return true;
}
