#pragma once
// One way to compress and decompress memory blocks whatever the algorithm.
// The type numbers are the ones archives store (six bits of a flags word).
// Objects keep no per-call state: Compress, Decompress and the size query may
// run on several threads at once; a stream context is used by one thread at
// a time.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Memory/MemoryLabels.h"

enum CompressionType : uint32_t
{
    kCompressionNone = 0,
    kCompressionLzma = 1,
    kCompressionLz4 = 2,
    kCompressionLz4HC = 3
};

class ICompressor
{
public:
    virtual ~ICompressor() {}
    virtual uint32_t GetCompressionType() const = 0;
    virtual uint32_t GetMaxCompressedSize(uint32_t sourceSize) const = 0;
    // destinationSize: capacity in, bytes written out.
    virtual bool Compress(const void* source, uint32_t sourceSize, void* destination, uint32_t& destinationSize, uint32_t level) const = 0;
    virtual bool CreateStreamContext(void*& context, uint32_t level) const = 0;
    virtual void ReleaseStreamContext(void* context) const = 0;
    // sourceSize: offered in, consumed out; destinationSize: capacity in,
    // produced out.
    virtual bool CompressStream(void* context, const void* source, uint32_t& sourceSize, void* destination, uint32_t& destinationSize, bool finish) const = 0;
};

class IDecompressor
{
public:
    virtual ~IDecompressor() {}
    virtual uint32_t GetCompressionType() const = 0;
    // sourceSize: offered in, consumed out; destinationSize: capacity in
    // (callers pass the exact uncompressed size), produced out.
    virtual bool Decompress(const void* source, uint32_t& sourceSize, void* destination, uint32_t& destinationSize) const = 0;
    // Creates the context when null, else resets it. historyLimit bounds the
    // bytes of history (dictionary) the decoder keeps, whatever the stream's
    // own header claims: a stream never needs more than its output, and one
    // that reaches further back than the limit fails to decode.
    virtual bool CreateStreamContext(void*& context, uint64_t historyLimit) const = 0;
    // Null is allowed.
    virtual void ReleaseStreamContext(void* context) const = 0;
    // Continues a stream; finish: the source holds the stream's last bytes.
    virtual bool DecompressStream(void* context, const void* source, uint32_t& sourceSize, void* destination, uint32_t& destinationSize, bool finish) const = 0;
};

// The most bytes that compressedSize stored bytes of a compression type can
// decode to, from the best ratio its encoders can reach (LZ4 extends a match
// by 255 bytes per stored byte; LZMA's range coder needs a little more than
// 0.02 bits per decision and 13 decisions per 273-byte repeat). Sizes read
// from a file are checked against it before they size a buffer. Type 0 and
// unknown types: compressedSize.
uint64_t GetMaxDecompressedSize(uint32_t type, uint64_t compressedSize);

// Owned by the caller: destroy with DestroyCompressor / DestroyDecompressor
// under the same label. Type 0 gives null silently; a type without an
// implementation here logs an error naming it and gives null.
ICompressor* CreateCompressor(uint32_t type, MemoryLabel label);
IDecompressor* CreateDecompressor(uint32_t type, MemoryLabel label);
void DestroyCompressor(ICompressor* compressor, MemoryLabel label);
void DestroyDecompressor(IDecompressor* decompressor, MemoryLabel label);
