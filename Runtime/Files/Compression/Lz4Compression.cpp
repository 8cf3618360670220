/*
 * Wraps the one-shot LZ4 block calls, checking sizes before they are cast to the library's int and
 * turning its results into a bool and a byte count.
 */
#include "Runtime/Files/Compression/Lz4Compression.h"
#include <lz4.h>

namespace
{
// The largest size the library's int parameters take.
const uint32_t kLz4MaxSize = 0x7FFFFFFE;
}

uint32_t Lz4Compressor::GetMaxCompressedSize(uint32_t sourceSize) const
{
    // Compared unsigned, before the cast, so a huge size cannot turn negative. A 1000-byte source
    // gives 1000 + 1000/255 + 16 = 1019.
    if (sourceSize > uint32_t(LZ4_MAX_INPUT_SIZE))
        return 0;
    return uint32_t(LZ4_compressBound(int(sourceSize)));
}

bool Lz4Compressor::Compress(const void* source, uint32_t sourceSize, void* destination, uint32_t& destinationSize, uint32_t) const
{
    if (sourceSize > kLz4MaxSize || destinationSize > kLz4MaxSize)
        return false;
    const int written = LZ4_compress_default(static_cast<const char*>(source), static_cast<char*>(destination), int(sourceSize), int(destinationSize));
    destinationSize = written > 0 ? uint32_t(written) : 0;
    return written > 0;
}

bool Lz4Decompressor::Decompress(const void* source, uint32_t& sourceSize, void* destination, uint32_t& destinationSize) const
{
    if (sourceSize > kLz4MaxSize || destinationSize > kLz4MaxSize)
        return false;
    // A malformed block gives a negative result, reported as 0 bytes.
    const int produced = LZ4_decompress_safe(static_cast<const char*>(source), static_cast<char*>(destination), int(sourceSize), int(destinationSize));
    destinationSize = produced > 0 ? uint32_t(produced) : 0;
    return produced > 0;
}
