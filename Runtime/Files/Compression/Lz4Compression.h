#pragma once
// LZ4 block compression. Neither side streams: the LZ4 block format has no
// stream state here, so stream calls fail.
#include "Runtime/Files/Compression/Compression.h"

class Lz4Compressor : public ICompressor
{
public:
    uint32_t GetCompressionType() const override { return kCompressionLz4; }
    // 0 for sources LZ4 cannot take.
    uint32_t GetMaxCompressedSize(uint32_t sourceSize) const override;
    // Fails when the output does not fit the capacity; the level is ignored.
    bool Compress(const void* source, uint32_t sourceSize, void* destination, uint32_t& destinationSize, uint32_t level) const override;
    bool CreateStreamContext(void*&, uint32_t) const override { return false; }
    void ReleaseStreamContext(void*) const override {}
    bool CompressStream(void*, const void*, uint32_t&, void*, uint32_t&, bool) const override { return false; }
};

// Decodes both LZ4 types (2 and 3 share one block format).
class Lz4Decompressor : public IDecompressor
{
public:
    uint32_t GetCompressionType() const override { return kCompressionLz4; }
    // The source size is left as given.
    bool Decompress(const void* source, uint32_t& sourceSize, void* destination, uint32_t& destinationSize) const override;
    bool CreateStreamContext(void*&, uint64_t) const override { return false; }
    void ReleaseStreamContext(void*) const override {}
    bool DecompressStream(void*, const void*, uint32_t&, void*, uint32_t&, bool) const override { return false; }
};
