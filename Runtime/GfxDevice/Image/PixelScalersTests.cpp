#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Math/Half.h"
#include "Runtime/GfxDevice/Image/PixelConverters.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
using Bytes = std::vector<uint8_t>;

PixelRowJob ScaleJob(uint8_t* dst, const uint8_t* src, const uint8_t* src2, size_t count, uint32_t xStart, uint32_t xStep)
{
    PixelRowJob job{};
    job.dst = dst;
    job.src = src;
    job.src2 = src2;
    job.count = count;
    job.xStart = xStart;
    job.xStep = xStep;
    return job;
}
}

TEST(PixelScalers, PointScalersCopyRawPixelsAtFixedPointSteps)
{
    // Two three-byte source pixels stretched to four: columns 0, 0, 1, 1.
    const Bytes source = { 1, 2, 3, 4, 5, 6 };
    Bytes out(12 + 3, 0xEE);
    GetPixelConverter(kTexFormatRGB24, 0, kPixelPointScaler)(ScaleJob(out.data(), source.data(), nullptr, 4, 0x4000, 0x8000));
    EXPECT_EQ(out, (Bytes{ 1, 2, 3, 1, 2, 3, 4, 5, 6, 4, 5, 6, 0xEE, 0xEE, 0xEE }));
    EXPECT_EQ(GetPixelConverter(kTexFormatRGBAFloat, 0, kPixelPointScaler), nullptr);
}

TEST(PixelScalers, IntegerBilinearWeightsAtTheirOwnPrecision)
{
    struct Case { int32_t format; Bytes top, bottom; uint32_t xStart, yFraction; Bytes expected; };
    const Case cases[] = {
        // 8-bit channels, W = 256: a quarter across, half down.
        { kTexFormatAlpha8, { 0, 200 }, { 100, 100 }, 0x4000, 0x8000, { 75 } },
        // 5-6-5 with five-bit weights for all three channels: fx = 16 / 32.
        { kTexFormatRGB565, { 0x00, 0x00, 0xFF, 0xFF }, { 0x00, 0x00, 0xFF, 0xFF }, 0x8000, 0, { 0xEF, 0x7B } },
        // 4-4-4-4, W = 16: fx = 4 / 16 of the way from 0 to 15 gives 3.
        { kTexFormatRGBA4444, { 0x00, 0x00, 0xFF, 0xFF }, { 0x00, 0x00, 0xFF, 0xFF }, 0x4000, 0, { 0x33, 0x33 } },
        // At a whole column the right neighbour has no weight and is not read.
        { kTexFormatRGBA32, { 10, 20, 30, 40 }, { 50, 60, 70, 80 }, 0, 0x4000, { 20, 30, 40, 50 } },
        // Full-scale channels with both fractions: each channel rounds down
        // on its own at every step (fx = 64, fy = 192).
        { kTexFormatRGB24, { 255, 0, 255, 0, 255, 0 }, { 255, 255, 255, 255, 255, 255 }, 0x4000, 0xC000, { 239, 207, 239 } },
    };
    for (const Case& c : cases)
    {
        const PixelRowFunction scaler = GetPixelConverter(c.format, 0, kPixelBilinearScaler);
        ASSERT_NE(scaler, nullptr) << c.format;
        Bytes out(c.expected.size(), 0xEE);
        PixelRowJob job = ScaleJob(out.data(), c.top.data(), c.bottom.data(), 1, c.xStart, 0x10000);
        job.yFraction.integer = c.yFraction;
        scaler(job);
        EXPECT_EQ(out, c.expected) << c.format;
    }
    EXPECT_EQ(GetPixelConverter(kTexFormatR8, 0, kPixelBilinearScaler), nullptr);
}

TEST(PixelScalers, FloatBilinearBlendsInAFixedOrder)
{
    const float top[] = { 0.0f, 1.0f }, bottom[] = { 2.0f, 3.0f };
    float out[2] = { -1, -1 };
    PixelRowJob job = ScaleJob(reinterpret_cast<uint8_t*>(out), reinterpret_cast<const uint8_t*>(top), reinterpret_cast<const uint8_t*>(bottom), 1, 0x4000, 0);
    job.yFraction.real = 0.5f;
    GetFloatBilinearScaler(GetFloatFormatSlot(kTexFormatRFloat))(job);
    EXPECT_EQ(out[0], 1.25f);
    EXPECT_EQ(out[1], -1.0f);

    // Halves store truncated: 2/3 of the way between 1 and 2 is 0x3EAA, not
    // the rounded 0x3EAB.
    const uint16_t halfTop[] = { 0x3C00, 0x4000 };
    uint16_t halfOut = 0;
    job = ScaleJob(reinterpret_cast<uint8_t*>(&halfOut), reinterpret_cast<const uint8_t*>(halfTop), reinterpret_cast<const uint8_t*>(halfTop), 1, 0xAAAA, 0);
    job.yFraction.real = 0.0f;
    GetFloatBilinearScaler(GetFloatFormatSlot(kTexFormatRHalf))(job);
    const float fx = float(0xAAAA) * (1.0f / 65536.0f);
    EXPECT_EQ(halfOut, HalfConversion::FloatToHalf((1.0f - fx) * 1.0f + fx * 2.0f));
    EXPECT_EQ(halfOut, 0x3EAA);
}

TEST(PixelRowOperations, ClearRowsUnderAMaskAndSwapRows)
{
    Bytes row = { 0x12, 0x34, 0x56, 0x12, 0x34, 0x56, 0xEE };
    GetPixelClearRowFunction(3)(row.data(), 2, 0xABCDEF, 0x00FF00);
    EXPECT_EQ(row, (Bytes{ 0x12, 0xCD, 0x56, 0x12, 0xCD, 0x56, 0xEE }));
    EXPECT_EQ(GetPixelClearRowFunction(5), nullptr);

    Bytes a = { 1, 2, 3, 4, 9 }, b = { 5, 6, 7, 8, 9 };
    GetPixelSwapRowFunction(2)(a.data(), b.data(), 2);
    EXPECT_EQ(a, (Bytes{ 5, 6, 7, 8, 9 }));
    EXPECT_EQ(b, (Bytes{ 1, 2, 3, 4, 9 }));
}
