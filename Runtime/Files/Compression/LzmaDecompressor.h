#pragma once
// LZMA decoding. A block is the 5 property bytes followed by the compressed
// data; no size is stored, the caller gives the exact output size. Streams
// decode piece by piece through a context that reads the properties from
// the first 5 bytes it is fed. Streams with lc + lp > 4 are refused as
// unreadable. A whole block's dictionary is never larger than its output: a
// stream's distances stay inside what it has produced, so a dictionary of
// the output's size decodes every valid block the same as the one its
// header claims, and the header cannot make the decoder ask for more. A
// stream's dictionary is bounded by the history limit of its context.
#include "Runtime/Files/Compression/Compression.h"

class LzmaDecompressor : public IDecompressor
{
public:
    static const uint32_t kPropertiesSize = 5;

    uint32_t GetCompressionType() const override { return kCompressionLzma; }
    // Succeeds once the output is full (an end marker right after it is
    // taken too); sourceSize becomes the input taken. Input that ends
    // before the output is full fails.
    bool Decompress(const void* source, uint32_t& sourceSize, void* destination, uint32_t& destinationSize) const override;
    bool CreateStreamContext(void*& context, uint64_t historyLimit) const override;
    void ReleaseStreamContext(void* context) const override;
    // Decodes what the input and output allow; the first call needs at
    // least the 5 property bytes. The block's end is known to the caller
    // from its sizes, so finish changes nothing here.
    bool DecompressStream(void* context, const void* source, uint32_t& sourceSize, void* destination, uint32_t& destinationSize, bool finish) const override;
};
