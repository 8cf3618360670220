// Clearing and swapping rows, for image clears and vertical flips.
#include <utility>
#include "Runtime/GfxDevice/Image/PixelConverters.h"
#include "Runtime/GfxDevice/Image/PixelRowAccess.h"

namespace
{
// Each pixel is read, merged and written back, so the bits outside writeMask survive: value
// 0xABCDEF under mask 0x00FF00 turns the word 0x563412 into 0x56CD12.
template <uint32_t Bytes>
void ClearRow(uint8_t* row, size_t count, uint32_t value, uint32_t writeMask)
{
    const uint32_t kept = ~writeMask;
    const uint32_t written = value & writeMask;
    for (size_t i = 0; i < count; ++i, row += Bytes)
        WritePixelWord<Bytes>(row, written | (ReadPixelWord<Bytes>(row) & kept));
}

template <uint32_t Bytes>
void SwapRows(uint8_t* a, uint8_t* b, size_t count)
{
    // Going byte by byte makes alignment and byte order irrelevant; count is in elements, so two
    // elements of 2 bytes take four swaps.
    for (size_t i = 0; i < count * Bytes; ++i)
        std::swap(a[i], b[i]);
}
}

PixelClearRowFunction GetPixelClearRowFunction(uint32_t bytesPerPixel)
{
    constexpr PixelClearRowFunction kClear[4] = { ClearRow<1>, ClearRow<2>, ClearRow<3>, ClearRow<4> };
    // Sizes 1 to 4 pick entries 0 to 3; any other size gives null, which the caller must test for.
    return bytesPerPixel >= 1 && bytesPerPixel <= 4 ? kClear[bytesPerPixel - 1] : nullptr;
}

PixelSwapRowFunction GetPixelSwapRowFunction(uint32_t elementBytes)
{
    constexpr PixelSwapRowFunction kSwap[4] = { SwapRows<1>, SwapRows<2>, SwapRows<3>, SwapRows<4> };
    return elementBytes >= 1 && elementBytes <= 4 ? kSwap[elementBytes - 1] : nullptr;
}
