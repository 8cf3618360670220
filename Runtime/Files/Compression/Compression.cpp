/*
 * Turns a compression type number into an LZ4 or LZMA object, or into a limit on how far data of
 * that type can expand. Both factories treat type 0 as a silent null and any type they do not
 * handle as a logged error and null, so callers check the pointer before use. The destroy
 * functions need the label that the object was created with.
 */
#include "Runtime/Files/Compression/Compression.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Files/Compression/Lz4Compression.h"
#include "Runtime/Files/Compression/LzmaDecompressor.h"

namespace
{
const uint64_t kMaxLz4Ratio = 256;
const uint64_t kMaxLzmaRatio = 8192;

// Saturates instead of wrapping: with ratio 256 a size of 2^56 would multiply to 2^64 and wrap to
// 0, so UINT64_MAX is returned.
uint64_t Times(uint64_t size, uint64_t ratio)
{
    return size > UINT64_MAX / ratio ? UINT64_MAX : size * ratio;
}
}

uint64_t GetMaxDecompressedSize(uint32_t type, uint64_t compressedSize)
{
    switch (type)
    {
        case kCompressionLzma:
            return Times(compressedSize, kMaxLzmaRatio);
        case kCompressionLz4:
        case kCompressionLz4HC:
            return Times(compressedSize, kMaxLz4Ratio);
        default:
            return compressedSize;
    }
}

ICompressor* CreateCompressor(uint32_t type, MemoryLabel label)
{
    switch (type)
    {
        case kCompressionNone:
            return nullptr;
        case kCompressionLz4:
            return NewWithLabel<Lz4Compressor>(label);
        // LZ4HC lands here as well: it can be decompressed but not produced.
        default:
            ErrorString(FormatString("Compressing this format (%d) is not supported on this platform.", int(type)).c_str());
            return nullptr;
    }
}

IDecompressor* CreateDecompressor(uint32_t type, MemoryLabel label)
{
    switch (type)
    {
        case kCompressionNone:
            return nullptr;
        case kCompressionLzma:
            return NewWithLabel<LzmaDecompressor>(label);
        case kCompressionLz4:
        // Both LZ4 types share one decoder, since HC differs only in how hard the encoder searches
        // for matches.
        case kCompressionLz4HC:
            return NewWithLabel<Lz4Decompressor>(label);
        default:
            ErrorString(FormatString("Decompressing this format (%d) is not supported on this platform.", int(type)).c_str());
            return nullptr;
    }
}

void DestroyCompressor(ICompressor* compressor, MemoryLabel label)
{
    DeleteWithLabel(compressor, label);
}

void DestroyDecompressor(IDecompressor* decompressor, MemoryLabel label)
{
    DeleteWithLabel(decompressor, label);
}
