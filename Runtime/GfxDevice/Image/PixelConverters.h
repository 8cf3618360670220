#pragma once
// Row functions of the blitter: converters read `count` tightly packed
// pixels of one format and write `count` of another; scalers build one
// destination row from one or two source rows. Format 5 (ARGB32) is the hub
// through which integer and float formats meet. Code 1001 is an 8-bit
// luminance format known only here (one byte per pixel).
#include <array>
#include <cstddef>
#include <cstdint>

struct PixelRowJob
{
    uint8_t* dst;
    const uint8_t* src;
    const uint8_t* src2; // second source row, scalers only
    size_t count;
    uint32_t xStart; // 16.16 source x of the first destination pixel
    uint32_t xStep;  // 16.16 source step per destination pixel
    union
    {
        uint32_t integer; // 16-bit fraction from src towards src2
        float real;       // the same in [0, 1), float scalers
    } yFraction;
};

// Row functions work on a local copy of the job, so that their stores to the
// row cannot change (for the compiler) what their loops read.
using PixelRowFunction = void (*)(const PixelRowJob& job);

constexpr int32_t kTexFormatLuminance8 = 1001;

enum PixelConverterKind
{
    kPixelConverter = 0,
    kPixelPointScaler = 1,
    kPixelBilinearScaler = 2,
};

// kind 0: the integer converter for the pair (null when there is none);
// kind 1: the point scaler for srcFormat's pixel size; kind 2: the integer
// bilinear scaler of srcFormat (null when absent); any other kind: null.
PixelRowFunction GetPixelConverter(int32_t srcFormat, int32_t dstFormat, int32_t kind);

// The float list's slot of a float or half code, -1 for any other code.
int32_t GetFloatFormatSlot(int32_t format);
// Float tables by float slot; the float matrix has no diagonal.
PixelRowFunction GetFloatPixelConverter(int32_t srcSlot, int32_t dstSlot);
PixelRowFunction GetFloatToARGB32Converter(int32_t slot);
PixelRowFunction GetARGB32ToFloatConverter(int32_t slot);
PixelRowFunction GetFloatBilinearScaler(int32_t slot);

// Clear: every pixel = (value & writeMask) | (pixel & ~writeMask).
using PixelClearRowFunction = void (*)(uint8_t* row, size_t count, uint32_t value, uint32_t writeMask);
PixelClearRowFunction GetPixelClearRowFunction(uint32_t bytesPerPixel);
// Swaps `count` elements of 1 to 4 bytes between two rows.
using PixelSwapRowFunction = void (*)(uint8_t* a, uint8_t* b, size_t count);
PixelSwapRowFunction GetPixelSwapRowFunction(uint32_t elementBytes);

// A direct converter, or two through an ARGB32 row kept between calls.
struct PixelConverterPair
{
    PixelConverterPair() = default;
    PixelConverterPair(PixelConverterPair&& other) noexcept;
    PixelConverterPair& operator=(PixelConverterPair&& other) noexcept;
    ~PixelConverterPair();

    bool twoStep = false;
    PixelRowFunction first = nullptr;
    PixelRowFunction second = nullptr;
    uint8_t* buffer = nullptr;
    uint32_t bufferCapacity = 0;
    uint32_t bufferBytesPerPixel = 0;
};

PixelConverterPair MakePixelConverterPair(int32_t srcFormat, int32_t dstFormat);
void RunPixelConverterPair(PixelConverterPair& pair, const PixelRowJob& job);
// Grows the buffer to `count` pixels plus one zeroed pixel; never shrinks.
void ReservePixelConverterBuffer(PixelConverterPair& pair, size_t count);

// Per byte value i: trunc(i × 0.299), trunc(i × 0.587), trunc(i × 0.114), 0
// in single precision.
extern const std::array<std::array<uint8_t, 4>, 256> LuminanceWeightTable;
