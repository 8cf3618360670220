#include "Runtime/GfxDevice/Image/PixelScalers.h"
#include <cstring>
#include "Runtime/Core/Math/Half.h"
#include "Runtime/GfxDevice/Image/PixelRowAccess.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

// The bilinear scalers read the source pixel after x0 only when it has a
// weight: the blitter lets x0 reach the last column with a zero fraction
// only, so no read passes the end of a source row.

namespace
{
template <uint32_t Bytes>
void ScalePointRow(const PixelRowJob& rowJob)
{
    const PixelRowJob job = rowJob;
    uint32_t x = job.xStart;
    uint8_t* dst = job.dst;
    for (size_t i = 0; i < job.count; ++i, x += job.xStep, dst += Bytes)
        memcpy(dst, job.src + size_t(x >> 16) * Bytes, Bytes);
}

// The channels of an integer pixel word as weighted together: K is log2 of
// the weight range W.
struct BilinearFields
{
    uint32_t bytes;
    uint32_t k;
    uint32_t count;
    uint32_t shift[4];
    uint32_t mask[4];
};

template <BilinearFields F>
void ScaleBilinearIntegerRow(const PixelRowJob& rowJob)
{
    const PixelRowJob job = rowJob;
    constexpr uint32_t kWeight = 1u << F.k;
    const uint32_t fy = job.yFraction.integer >> (16 - F.k);
    uint32_t x = job.xStart;
    uint8_t* dst = job.dst;
    for (size_t i = 0; i < job.count; ++i, x += job.xStep, dst += F.bytes)
    {
        const size_t x0 = x >> 16;
        const uint32_t fx = (x >> (16 - F.k)) & (kWeight - 1);
        const size_t x1 = x0 + (fx != 0 ? 1 : 0);
        const uint32_t a0 = ReadPixelWord<F.bytes>(job.src + x0 * F.bytes), a1 = ReadPixelWord<F.bytes>(job.src + x1 * F.bytes);
        const uint32_t b0 = ReadPixelWord<F.bytes>(job.src2 + x0 * F.bytes), b1 = ReadPixelWord<F.bytes>(job.src2 + x1 * F.bytes);
        uint32_t out = 0;
        if constexpr (F.k == 8)
        {
            // Byte channels two at a time, bytes 0 and 2 then 1 and 3, each
            // in a 16-bit lane: a weighted sum stays below 2^16, so the
            // lanes give exactly the channel-by-channel result.
            constexpr uint32_t kLanes = 0x00FF00FFu;
            const auto lerp = [](uint32_t a, uint32_t b, uint32_t f) { return ((a * (kWeight - f) + b * f) >> 8) & kLanes; };
            const auto blend = [&](uint32_t shift) {
                const auto lane = [shift](uint32_t word) { return (word >> shift) & kLanes; };
                return lerp(lerp(lane(a0), lane(a1), fx), lerp(lane(b0), lane(b1), fx), fy) << shift;
            };
            out = blend(0) | blend(8);
        }
        else
        {
            // Unrolled, the shifts and masks become constants.
#pragma GCC unroll 4
            for (uint32_t c = 0; c < F.count; ++c)
            {
                const auto field = [c](uint32_t word) { return (word >> F.shift[c]) & F.mask[c]; };
                const uint32_t top = (field(a0) * (kWeight - fx) + field(a1) * fx) >> F.k;
                const uint32_t bottom = (field(b0) * (kWeight - fx) + field(b1) * fx) >> F.k;
                out |= ((top * (kWeight - fy) + bottom * fy) >> F.k) << F.shift[c];
            }
        }
        WritePixelWord<F.bytes>(dst, out);
    }
}

constexpr BilinearFields kBytes1{ 1, 8, 1, { 0 }, { 0xFF } };
constexpr BilinearFields kBytes3{ 3, 8, 3, { 0, 8, 16 }, { 0xFF, 0xFF, 0xFF } };
constexpr BilinearFields kBytes4{ 4, 8, 4, { 0, 8, 16, 24 }, { 0xFF, 0xFF, 0xFF, 0xFF } };
// Green's six bits take the five-bit weights as well.
constexpr BilinearFields k565{ 2, 5, 3, { 0, 5, 11 }, { 0x1F, 0x3F, 0x1F } };
constexpr BilinearFields k4444{ 2, 4, 4, { 0, 4, 8, 12 }, { 0xF, 0xF, 0xF, 0xF } };

// Floats and halves, in the fixed order top, bottom, blend; halves are
// widened exactly and stored truncated.
template <uint32_t Components, bool Half>
void ScaleBilinearFloatRow(const PixelRowJob& rowJob)
{
    const PixelRowJob job = rowJob;
    constexpr uint32_t kBytes = Components * (Half ? 2 : 4);
    constexpr float kFixedToUnit = 1.0f / 65536.0f;
    const float fy = job.yFraction.real;
    uint32_t x = job.xStart;
    uint8_t* dst = job.dst;
    for (size_t i = 0; i < job.count; ++i, x += job.xStep, dst += kBytes)
    {
        const size_t x0 = x >> 16;
        const float fx = float(x & 0xFFFF) * kFixedToUnit;
        const size_t x1 = x0 + ((x & 0xFFFF) != 0 ? 1 : 0);
        for (uint32_t c = 0; c < Components; ++c)
        {
            const auto load = [c](const uint8_t* row, size_t column) {
                if constexpr (Half)
                    return half::ToFloat(ReadComponent<uint16_t>(row + column * kBytes, c));
                else
                    return ReadComponent<float>(row + column * kBytes, c);
            };
            const float top = (1.0f - fx) * load(job.src, x0) + fx * load(job.src, x1);
            const float bottom = (1.0f - fx) * load(job.src2, x0) + fx * load(job.src2, x1);
            const float value = (1.0f - fy) * top + fy * bottom;
            if constexpr (Half)
                WriteComponent<uint16_t>(dst, c, HalfConversion::FloatToHalf(value));
            else
                WriteComponent<float>(dst, c, value);
        }
    }
}

// By float slot: 18, 19, 23, 20, 6, 15, 16, 17.
constexpr PixelRowFunction kFloatBilinear[8] = { ScaleBilinearFloatRow<1, false>, ScaleBilinearFloatRow<2, false>, ScaleBilinearFloatRow<3, false>,
    ScaleBilinearFloatRow<4, false>, ScaleBilinearFloatRow<4, false>, ScaleBilinearFloatRow<1, true>, ScaleBilinearFloatRow<2, true>,
    ScaleBilinearFloatRow<4, true> };
}

PixelRowFunction GetPointScaler(uint32_t bytesPerPixel)
{
    constexpr PixelRowFunction kPoint[4] = { ScalePointRow<1>, ScalePointRow<2>, ScalePointRow<3>, ScalePointRow<4> };
    return bytesPerPixel >= 1 && bytesPerPixel <= 4 ? kPoint[bytesPerPixel - 1] : nullptr;
}

PixelRowFunction GetIntegerBilinearScaler(int32_t format)
{
    switch (format)
    {
        case kTexFormatLuminance8:
        case kTexFormatAlpha8:
            return ScaleBilinearIntegerRow<kBytes1>;
        case kTexFormatRGB565:
            return ScaleBilinearIntegerRow<k565>;
        case kTexFormatRGB24:
        case kTexFormatBGR24:
            return ScaleBilinearIntegerRow<kBytes3>;
        case kTexFormatARGB4444:
        case kTexFormatRGBA4444:
            return ScaleBilinearIntegerRow<k4444>;
        case kTexFormatARGB32:
        case kTexFormatImageOnly:
        case kTexFormatBGRA32:
        case kTexFormatRGBA32:
            return ScaleBilinearIntegerRow<kBytes4>;
        default:
            return nullptr;
    }
}

PixelRowFunction GetFloatBilinearScaler(int32_t slot)
{
    return slot >= 0 && slot < 8 ? kFloatBilinear[slot] : nullptr;
}
