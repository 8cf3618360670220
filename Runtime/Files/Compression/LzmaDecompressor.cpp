#include "Runtime/Files/Compression/LzmaDecompressor.h"
#include <lzma.h>
#include <new>
#include "Runtime/Core/Memory/Memory.h"

namespace
{
const size_t kLzmaAlignment = 16;

void* LzmaAllocate(void*, size_t count, size_t size)
{
    if (size != 0 && count > SIZE_MAX / size)
        return nullptr;
    return MallocWithLabel(count * size, kLzmaAlignment, kMemFile, kAllocateOptionMayFail);
}

void LzmaFree(void*, void* pointer)
{
    FreeWithLabel(pointer, kMemFile);
}

const lzma_allocator kLzmaAllocator = { &LzmaAllocate, &LzmaFree, nullptr };

struct LzmaStreamContext
{
    lzma_stream stream;
    bool propertiesRead;
    uint64_t historyLimit;
};

// A raw decoder for filter id with the properties of the 5 bytes and a
// dictionary of at most historyLimit bytes; with LZMA1EXT, knownSize is the
// exact output size and an end marker right after the last byte is allowed.
bool StartDecoder(lzma_stream& stream, lzma_vli filterID, const uint8_t* properties, uint64_t historyLimit, uint64_t knownSize)
{
    lzma_filter filters[2] = { { filterID, nullptr }, { LZMA_VLI_UNKNOWN, nullptr } };
    if (lzma_properties_decode(&filters[0], &kLzmaAllocator, properties, LzmaDecompressor::kPropertiesSize) != LZMA_OK)
        return false;
    lzma_options_lzma* options = static_cast<lzma_options_lzma*>(filters[0].options);
    // The dictionary buffer is allocated at the claimed size: never above
    // the limit (nor below the library's least).
    if (options->dict_size > historyLimit)
        options->dict_size = uint32_t(historyLimit > LZMA_DICT_SIZE_MIN ? historyLimit : LZMA_DICT_SIZE_MIN);
    if (filterID == LZMA_FILTER_LZMA1EXT)
    {
        options->ext_flags = LZMA_LZMA1EXT_ALLOW_EOPM;
        options->ext_size_low = uint32_t(knownSize);
        options->ext_size_high = uint32_t(knownSize >> 32);
    }
    stream = LZMA_STREAM_INIT;
    stream.allocator = &kLzmaAllocator;
    const lzma_ret started = lzma_raw_decoder(&stream, filters);
    LzmaFree(nullptr, filters[0].options);
    return started == LZMA_OK;
}
}

bool LzmaDecompressor::Decompress(const void* source, uint32_t& sourceSize, void* destination, uint32_t& destinationSize) const
{
    if (sourceSize < kPropertiesSize)
        return false;
    const uint8_t* input = static_cast<const uint8_t*>(source);
    lzma_stream stream;
    if (!StartDecoder(stream, LZMA_FILTER_LZMA1EXT, input, destinationSize, destinationSize))
        return false;
    stream.next_in = input + kPropertiesSize;
    stream.avail_in = sourceSize - kPropertiesSize;
    stream.next_out = static_cast<uint8_t*>(destination);
    stream.avail_out = destinationSize;
    // Finishing makes input that ends before the output is full an error
    // instead of a wait for more.
    const lzma_ret result = lzma_code(&stream, LZMA_FINISH);
    const bool decoded = result == LZMA_STREAM_END;
    sourceSize = uint32_t(stream.total_in) + kPropertiesSize;
    destinationSize = uint32_t(stream.total_out);
    lzma_end(&stream);
    return decoded;
}

bool LzmaDecompressor::CreateStreamContext(void*& context, uint64_t historyLimit) const
{
    LzmaStreamContext* state = static_cast<LzmaStreamContext*>(context);
    if (state == nullptr)
    {
        void* memory = MallocWithLabel(sizeof(LzmaStreamContext), kLzmaAlignment, kMemFile, kAllocateOptionMayFail);
        if (memory == nullptr)
            return false;
        state = new (memory) LzmaStreamContext();
        context = state;
    }
    else if (state->propertiesRead)
        lzma_end(&state->stream);
    state->stream = LZMA_STREAM_INIT;
    state->propertiesRead = false;
    state->historyLimit = historyLimit;
    return true;
}

void LzmaDecompressor::ReleaseStreamContext(void* context) const
{
    LzmaStreamContext* state = static_cast<LzmaStreamContext*>(context);
    if (state == nullptr)
        return;
    if (state->propertiesRead)
        lzma_end(&state->stream);
    FreeWithLabel(state, kMemFile);
}

bool LzmaDecompressor::DecompressStream(void* context, const void* source, uint32_t& sourceSize, void* destination, uint32_t& destinationSize, bool) const
{
    LzmaStreamContext* state = static_cast<LzmaStreamContext*>(context);
    if (state == nullptr)
        return false;
    const uint8_t* input = static_cast<const uint8_t*>(source);
    uint32_t offered = sourceSize;
    uint32_t consumed = 0;
    if (!state->propertiesRead)
    {
        if (offered < kPropertiesSize)
            return false;
        if (!StartDecoder(state->stream, LZMA_FILTER_LZMA1, input, state->historyLimit, 0))
            return false;
        state->propertiesRead = true;
        consumed = kPropertiesSize;
    }
    lzma_stream& stream = state->stream;
    stream.next_in = input + consumed;
    stream.avail_in = offered - consumed;
    stream.next_out = static_cast<uint8_t*>(destination);
    stream.avail_out = destinationSize;
    const uint64_t inBefore = stream.total_in;
    const uint64_t outBefore = stream.total_out;
    const lzma_ret result = lzma_code(&stream, LZMA_RUN);
    // End of stream: the decoder met the end marker. A stream without data
    // left to decode reports no progress, which callers read as "needs more".
    if (result != LZMA_OK && result != LZMA_STREAM_END && result != LZMA_BUF_ERROR)
        return false;
    sourceSize = consumed + uint32_t(stream.total_in - inBefore);
    destinationSize = uint32_t(stream.total_out - outBefore);
    return true;
}
