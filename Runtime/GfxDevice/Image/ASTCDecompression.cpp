/*
 * Decodes LDR ASTC images through astcenc into a tightly packed temporary RGBA8 image, then copies
 * the part that fits into the caller's strided destination. DecompressASTC picks the decoder for
 * the square footprint, gets its context, which the first caller sets up, and decodes under that
 * decoder's lock; the copy runs outside it. The decoders are globals shared by all threads, and a
 * context, once made, is kept for later calls.
 */
#include "Runtime/GfxDevice/Image/ASTCDecompression.h"
#include <astcenc.h>
#include <algorithm>
#include <atomic>
#include <cstring>
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
// One decompress-only context per footprint, made on its first use under
// the set-up lock, its done flag tested before and after taking the lock. A
// context is not re-entrant: decoding on it holds its own lock.
struct FootprintDecoder
{
    explicit FootprintDecoder(int32_t size) : footprint(size) {}

    const int32_t footprint;
    // Means that set-up was tried, not that it worked: after a failure it is true while context
    // stays null, so later calls fail at once without a retry.
    std::atomic<bool> setUpDone{ false };
    astcenc_context* context = nullptr;
    Mutex decodeLock;
};

Mutex g_SetupLock;
FootprintDecoder g_Decoders[6] = { FootprintDecoder(4), FootprintDecoder(5), FootprintDecoder(6), FootprintDecoder(8), FootprintDecoder(10), FootprintDecoder(12) };

astcenc_context* GetContext(FootprintDecoder& decoder)
{
    if (decoder.setUpDone.load(std::memory_order_acquire))
        return decoder.context;
    ScopedMutexLock lock(g_SetupLock);
    // Tested again because another thread may have finished set-up while this one waited; relaxed
    // is enough since the lock already orders the accesses.
    if (!decoder.setUpDone.load(std::memory_order_relaxed))
    {
        astcenc_config config;
        if (astcenc_config_init(ASTCENC_PRF_LDR, decoder.footprint, decoder.footprint, 1, ASTCENC_PRE_FASTEST, ASTCENC_FLG_DECOMPRESS_ONLY, &config) != ASTCENC_SUCCESS
            || astcenc_context_alloc(&config, 1, &decoder.context) != ASTCENC_SUCCESS)
        {
            ReportASTCInternalError(__FILE__, __LINE__);
            decoder.context = nullptr;
        }
        // Stored last and with release, so a thread that reads true without the lock also sees the
        // final context pointer.
        decoder.setUpDone.store(true, std::memory_order_release);
    }
    return decoder.context;
}

FootprintDecoder* FindDecoder(int32_t blockWidth, int32_t blockHeight)
{
    if (blockWidth != blockHeight)
        return nullptr;
    for (FootprintDecoder& decoder : g_Decoders)
        if (decoder.footprint == blockWidth)
            return &decoder;
    return nullptr;
}

size_t BlockCount(int32_t size, int32_t footprint)
{
    // Rounds up so that a partly covered edge block counts: size 13 at footprint 4 gives 16 / 4 =
    // 4.
    return (size_t(size) + size_t(footprint) - 1) / size_t(footprint);
}
}

void ReportASTCInternalError(const char* file, int32_t line)
{
    PrintToConsole("ASTCenc: Internal error: File=%s Line=%d\n", file, line);
}

bool DecompressASTC(const uint8_t* source, int32_t width, int32_t height, int32_t destinationStride, int32_t rows,
    uint8_t* destination, int32_t blockWidth, int32_t blockHeight)
{
    if (width <= 0 || height <= 0)
        return false;
    FootprintDecoder* decoder = FindDecoder(blockWidth, blockHeight);
    if (decoder == nullptr)
        return false;
    astcenc_context* context = GetContext(*decoder);
    if (context == nullptr)
        return false;

    const size_t rowBytes = size_t(width) * 4;
    uint8_t* pixels = static_cast<uint8_t*>(MallocWithLabel(rowBytes * size_t(height), 16, kMemTempAlloc, kAllocateOptionNone, __FILE__, __LINE__));
    void* slices[1] = { pixels };
    astcenc_image image;
    image.dim_x = unsigned(width);
    image.dim_y = unsigned(height);
    image.dim_z = 1;
    image.data_type = ASTCENC_TYPE_U8;
    image.data = slices;
    const astcenc_swizzle swizzle = { ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A };
    // No source length is passed in, so the caller must supply at least this much: 13 x 7 at 4x4
    // is 4 * 2 * 16 = 128 bytes.
    const size_t sourceBytes = BlockCount(width, blockWidth) * BlockCount(height, blockHeight) * 16;
    {
        ScopedMutexLock lock(decoder->decodeLock);
        if (astcenc_decompress_image(context, source, sourceBytes, &image, &swizzle, 0) != ASTCENC_SUCCESS)
            ReportASTCInternalError(__FILE__, __LINE__);
        // Readies the context for its next image, so it must happen before the lock is released.
        astcenc_decompress_reset(context);
    }

    // A stride narrower than the image keeps each row inside its own span.
    const size_t copyBytes = std::min(rowBytes, size_t(std::max(destinationStride, 0)) * 4);
    const int32_t copyRows = std::min(rows, height);
    for (int32_t y = 0; y < copyRows; ++y)
        memcpy(destination + size_t(y) * size_t(destinationStride) * 4, pixels + size_t(y) * rowBytes, copyBytes);
    FreeWithLabel(pixels, kMemTempAlloc);
    return true;
}
