/*
 * Checks the row functions, the lookup tables and the two-step pairs of the pixel converters
 * against bytes worked out by hand. Small helpers build a job for one row, run a function on it
 * and hand back the bytes it wrote, with a filler value showing which bytes stayed untouched. The
 * integer tests walk one shared list of format codes in both directions, so pairs are found
 * through the lookup instead of being named. The float tests reach their functions through slots,
 * since the float tables are not indexed by format code.
 */
#include <gtest/gtest.h>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/Image/PixelConverters.h"
#include "Runtime/GfxDevice/Image/TextureFormatBlitDescriptor.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// Describes a plain conversion of one row. The scaler fields stay zero, so a test that runs
// scalers has to set src2 and xStep itself.
PixelRowJob Job(uint8_t* dst, const uint8_t* src, size_t count)
{
    PixelRowJob job{};
    job.dst = dst;
    job.src = src;
    job.count = count;
    return job;
}

// Output starts as 0xEE, so a byte the function leaves alone is still 0xEE afterwards. outBytes
// may exceed what count pixels need, which lets a test look past the end of the row.
Bytes RunConverter(PixelRowFunction function, const Bytes& source, size_t count, size_t outBytes)
{
    Bytes out(outBytes, 0xEE);
    function(Job(out.data(), source.data(), count));
    return out;
}

// Stores the floats in memory order, the layout that the float row functions read.
Bytes FloatBytes(std::initializer_list<float> values)
{
    Bytes bytes(values.size() * 4);
    memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}

// Copies through memcpy because a byte vector may not be read through a float pointer; index
// counts floats, not pixels.
float FloatAt(const Bytes& bytes, size_t index)
{
    float value;
    memcpy(&value, bytes.data() + 4 * index, 4);
    return value;
}

// Joins the low byte first, so 0x01, 0x3C reads as 0x3C01.
uint16_t HalfAt(const Bytes& bytes, size_t index)
{
    return uint16_t(bytes[2 * index] | bytes[2 * index + 1] << 8);
}

// The eleven codes of the integer matrix. The loops below combine the list with itself, 121
// ordered pairs, and leave out or count those whose lookup gives null.
constexpr int32_t kIntegerList[] = { kTexFormatLuminance8, 1, 7, 3, 2, 5, 8, 1000, 13, 14, 4 };
}

TEST(PixelConverters, IntegerConversions)
{
    // One source pixel and the exact bytes it must become; the size of expected also sets the size
    // of the output row.
    struct Case { int32_t src, dst; Bytes in, expected; };
    // Packed 16-bit pixels are stored low byte first. In the first case A is dropped, 0x22 >> 3 =
    // 4, 0x33 >> 2 = 12 and 0x44 >> 3 = 8, so the word is 4 << 11 | 12 << 5 | 8 = 0x2188, bytes
    // 0x88, 0x21. White becomes luminance 254, not 255, because the truncated weights add up to 76
    // + 149 + 29.
    const Case cases[] = {
        { 5, 7, { 0x11, 0x22, 0x33, 0x44 }, { 0x88, 0x21 } },
        { 7, 3, { 0x1F, 0x00 }, { 0, 0, 255 } },
        { 7, kTexFormatLuminance8, { 0xFF, 0xFF }, { 254 } },
        { 5, kTexFormatLuminance8, { 0x00, 100, 0, 0 }, { 29 } },
        { kTexFormatLuminance8, 5, { 0x5A }, { 255, 0x5A, 0x5A, 0x5A } },
        { kTexFormatLuminance8, 2, { 0x5A }, { 0x55, 0xF5 } },
        { 1, 5, { 0x80 }, { 0x80, 0, 0, 0 } },
        { 5, 1, { 0x80, 1, 2, 3 }, { 0x80 } },
        // 4 bits to 5 and to 6: (v << 1) | (v >> 3) and (v << 2) | (v >> 2).
        { 2, 7, { 0x81, 0xFF }, { uint8_t((31 << 11 | 34 << 5 | 2) & 0xFF), uint8_t((31 << 11 | 34 << 5 | 2) >> 8) } },
        { 7, 5, { 0x41, 0x08 }, { 255, 8, 8, 8 } },
        { 13, 5, { 0x2F, 0x1E }, { 0xFF, 0x11, 0xEE, 0x22 } },
        { 5, 14, { 1, 2, 3, 4 }, { 4, 3, 2, 1 } },
        { 4, 1000, { 1, 2, 3, 4 }, { 4, 3, 2, 1 } },
        { 5, 8, { 1, 2, 3, 4 }, { 4, 3, 2 } },
    };
    for (const Case& c : cases)
    {
        const PixelRowFunction function = GetPixelConverter(c.src, c.dst, kPixelConverter);
        // ASSERT rather than EXPECT, since a null function would be called on the next line.
        ASSERT_NE(function, nullptr) << c.src << " -> " << c.dst;
        EXPECT_EQ(RunConverter(function, c.in, 1, c.expected.size()), c.expected) << c.src << " -> " << c.dst;
    }
}

TEST(PixelConverters, RowsOfIntegerPixelsConvertEachPixelAsAlone)
{
    // Seven pixels of distinct bytes: rows of three-byte pixels go four at a
    // time, then one by one.
    constexpr size_t kCount = 7;
    // The luminance code is answered here because it is known only to the converters and not to
    // the blit descriptors.
    const auto bytesPerPixel = [](int32_t format) { return format == kTexFormatLuminance8 ? 1u : GetTextureFormatBlitDescriptor(format).bytesPerPixel; };
    // Four bytes per pixel is the widest integer format; narrower formats use only the front of
    // the buffer. The step 0x11 is odd, so the 28 values differ even after wrapping at 256.
    Bytes source(4 * kCount);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(0x11 * i + 0x07);
    for (int32_t src : kIntegerList)
        for (int32_t dst : kIntegerList)
            if (PixelRowFunction function = GetPixelConverter(src, dst, kPixelConverter))
            {
                const size_t in = bytesPerPixel(src), out = bytesPerPixel(dst);
                Bytes alone;
                for (size_t i = 0; i < kCount; ++i)
                {
                    // A row of one pixel cannot enter a loop that takes four at a time, so these
                    // results come from the single-pixel path and serve as the reference for the
                    // whole row.
                    const Bytes pixel = RunConverter(function, Bytes(source.begin() + i * in, source.begin() + (i + 1) * in), 1, out);
                    alone.insert(alone.end(), pixel.begin(), pixel.end());
                }
                EXPECT_EQ(RunConverter(function, source, kCount, out * kCount), alone) << src << " -> " << dst;
            }
    // Channels moved as a whole word keep their values: RGB24 to ARGB32 and back.
    const Bytes rgb = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 };
    const Bytes argb = { 255, 1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255, 13, 14, 15 };
    EXPECT_EQ(RunConverter(GetPixelConverter(3, 5, kPixelConverter), rgb, 5, argb.size()), argb);
    EXPECT_EQ(RunConverter(GetPixelConverter(5, 3, kPixelConverter), argb, 5, rgb.size()), rgb);
}

TEST(PixelConverters, TheIntegerMatrixHoldsExactlyTheListedPairs)
{
    // Counts the pairs found, while the loop checks that each belongs to the hub or to the direct
    // list. Both checks are needed: the loop alone would miss a pair that has vanished.
    int32_t present = 0;
    for (int32_t src : kIntegerList)
        for (int32_t dst : kIntegerList)
            if (GetPixelConverter(src, dst, kPixelConverter) != nullptr)
            {
                ++present;
                // ARGB32 is the hub: every pair touches it or is one of the
                // few direct ones.
                const bool direct = (src == 7 && (dst == 3 || dst == 2 || dst == 8)) || (src == 3 && (dst == 7 || dst == 2))
                    || (src == 2 && (dst == 7 || dst == 3 || dst == 1000)) || (dst == 1000 && (src == 13 || src == 14 || src == 4))
                    || (src == kTexFormatLuminance8 && (dst == 7 || dst == 3 || dst == 2)) || (dst == kTexFormatLuminance8 && (src == 7 || src == 3 || src == 2));
                EXPECT_TRUE(src == 5 || dst == 5 || direct) << src << " -> " << dst;
            }
    // The direct list names 17 pairs, and code 5 with the ten other codes in both directions gives
    // 20 more, 37 in all.
    EXPECT_EQ(present, 37);
    EXPECT_EQ(GetPixelConverter(5, 1001, kPixelConverter) != nullptr, true);
    // Codes outside the matrix, a format paired with itself and an unknown kind all give null
    // instead of a function, so callers must test the result.
    EXPECT_EQ(GetPixelConverter(62, 5, kPixelConverter), nullptr);
    EXPECT_EQ(GetPixelConverter(5, 63, kPixelConverter), nullptr);
    EXPECT_EQ(GetPixelConverter(4, 4, kPixelConverter), nullptr);
    EXPECT_EQ(GetPixelConverter(5, 5, 7), nullptr);
}

TEST(PixelConverters, FloatsToAndFromTheHub)
{
    const int32_t rFloat = GetFloatFormatSlot(kTexFormatRFloat);
    struct Case { float in; Bytes expected; };
    // Results are in A, R, G, B order and only R comes from the input; the components RFloat lacks
    // become 255. Values are clamped, NaN counts as 0, and 1/510 lands on 0.5 after scaling by 255
    // and rounds up to 1.
    const Case toBytes[] = { { -0.5f, { 255, 0, 255, 255 } }, { std::nanf(""), { 255, 0, 255, 255 } }, { 2.0f, { 255, 255, 255, 255 } },
        { 1.0f / 510.0f, { 255, 1, 255, 255 } }, { -0.0f, { 255, 0, 255, 255 } } };
    for (const Case& c : toBytes)
        EXPECT_EQ(RunConverter(GetFloatToARGB32Converter(rFloat), FloatBytes({ c.in }), 1, 4), c.expected) << c.in;

    // Bytes to floats multiply by the single float 0x3B808081: for 3 that is
    // 0.011764707, one ulp above the nearest float to 3 / 255.
    Bytes argb(256 * 4, 0);
    // Only the R byte, at offset 1 of each ARGB32 pixel, varies, so float i of the result belongs
    // to byte value i.
    for (int32_t i = 0; i < 256; ++i)
        argb[size_t(i) * 4 + 1] = uint8_t(i);
    const Bytes floats = RunConverter(GetARGB32ToFloatConverter(rFloat), argb, 256, 256 * 4);
    EXPECT_EQ(std::bit_cast<uint32_t>(FloatAt(floats, 3)), std::bit_cast<uint32_t>(0.011764707f));
    int32_t differing = 0;
    for (int32_t i = 0; i < 256; ++i)
        differing += FloatAt(floats, size_t(i)) != float(i) / 255.0f;
    // Multiplying by a rounded 1/255 rounds twice where a division rounds once. The exact count of
    // 126 fails if a converter changes to dividing.
    EXPECT_EQ(differing, 126);

    // Only the destination's components are written.
    const Bytes rg = RunConverter(GetARGB32ToFloatConverter(GetFloatFormatSlot(kTexFormatRGFloat)), { 0, 255, 0, 7 }, 1, 12);
    EXPECT_EQ(FloatAt(rg, 0), 1.0f);
    EXPECT_EQ(FloatAt(rg, 1), 0.0f);
    EXPECT_EQ(Bytes(rg.begin() + 8, rg.end()), Bytes(4, 0xEE));
}

TEST(PixelConverters, FloatAndHalfConversions)
{
    // The float matrix has no diagonal, so src and dst must be different formats here.
    const auto convert = [](int32_t src, int32_t dst, const Bytes& in, size_t outBytes) {
        return RunConverter(GetFloatPixelConverter(GetFloatFormatSlot(src), GetFloatFormatSlot(dst)), in, 1, outBytes);
    };
    struct HalfCase { float in; uint16_t expected; };
    // Rounding to nearest, ties away from zero; a NaN stays a NaN.
    const HalfCase halves[] = { { -0.0f, 0x0000 }, { 1.0f + 1.0f / 2048.0f, 0x3C01 }, { 65520.0f, 0x7C00 }, { 65504.0f, 0x7BFF },
        { std::bit_cast<float>(0x7F800001u), 0x7C01 } };
    for (const HalfCase& c : halves)
        EXPECT_EQ(HalfAt(convert(kTexFormatRFloat, kTexFormatRHalf, FloatBytes({ c.in }), 2), 0), c.expected) << c.in;

    // A NaN half then reads as a NaN, so as 0 in bytes, not as 255.
    const Bytes nanHalf = convert(kTexFormatRFloat, kTexFormatRHalf, FloatBytes({ std::bit_cast<float>(0x7F800001u) }), 2);
    EXPECT_EQ(RunConverter(GetFloatToARGB32Converter(GetFloatFormatSlot(kTexFormatRHalf)), nanHalf, 1, 4)[1], 0);

    // Halves widen exactly: every finite half to its value.
    for (uint32_t h = 0; h < 0x10000; ++h)
    {
        // Exponent 31 holds infinities and NaNs and is skipped. Exponent 0 means mantissa × 2^-24
        // without the hidden bit; for 0x3C00 the exponent is 15, giving 1024 × 2^-10 = 1.
        const uint32_t exponent = (h >> 10) & 31, mantissa = h & 0x3FF;
        if (exponent == 31)
            continue;
        const float magnitude = exponent == 0 ? std::ldexp(float(mantissa), -24) : std::ldexp(float(mantissa | 0x400), int(exponent) - 25);
        const float value = (h & 0x8000) ? -magnitude : magnitude;
        const Bytes out = convert(kTexFormatRHalf, kTexFormatRFloat, { uint8_t(h), uint8_t(h >> 8) }, 4);
        // Comparing bits instead of values also checks that 0x8000 widens to -0.0f, which would
        // compare equal to 0.0f.
        ASSERT_EQ(std::bit_cast<uint32_t>(FloatAt(out, 0)), std::bit_cast<uint32_t>(value)) << h;
    }

    // Missing components become 1; half to half keeps the bits.
    const Bytes wide = convert(kTexFormatRFloat, kTexFormatRGBAFloat, FloatBytes({ 0.25f }), 16);
    EXPECT_EQ((std::vector<float>{ FloatAt(wide, 0), FloatAt(wide, 1), FloatAt(wide, 2), FloatAt(wide, 3) }), (std::vector<float>{ 0.25f, 1, 1, 1 }));
    // 0x7E01 is a NaN whose payload must survive, which a detour through float need not guarantee.
    EXPECT_EQ(convert(kTexFormatRGHalf, kTexFormatRHalf, { 0x01, 0x7E, 0x00, 0x3C }, 2), (Bytes{ 0x01, 0x7E }));
    // 0x3800 is 0.5. It lands in the second float because alpha comes first in this layout.
    const Bytes argb = convert(kTexFormatRHalf, kTexFormatARGBFloat, { 0x00, 0x38 }, 16);
    EXPECT_EQ((std::vector<float>{ FloatAt(argb, 0), FloatAt(argb, 1), FloatAt(argb, 2), FloatAt(argb, 3) }), (std::vector<float>{ 1, 0.5f, 1, 1 }));
}

TEST(PixelConverters, CountZeroWritesNothing)
{
    Bytes out(64, 0xEE);
    const Bytes in(64, 0x3C);
    std::vector<PixelRowFunction> functions;
    for (int32_t src : kIntegerList)
        for (int32_t dst : kIntegerList)
            if (PixelRowFunction f = GetPixelConverter(src, dst, kPixelConverter))
                functions.push_back(f);
    for (int32_t s = 0; s < 8; ++s)
    {
        functions.push_back(GetFloatToARGB32Converter(s));
        functions.push_back(GetARGB32ToFloatConverter(s));
        functions.push_back(GetFloatBilinearScaler(s));
        for (int32_t d = 0; d < 8; ++d)
            if (PixelRowFunction f = GetFloatPixelConverter(s, d))
                functions.push_back(f);
    }
    for (int32_t format : kIntegerList)
        if (PixelRowFunction f = GetPixelConverter(format, 0, kPixelBilinearScaler))
            functions.push_back(f);
    // 37 integer converters, three functions for each of the 8 float slots, 8 × 7 float pairs
    // without the diagonal, and one bilinear scaler for each of the 11 integer codes. The sum
    // shows that no lookup was silently skipped.
    EXPECT_EQ(functions.size(), 37u + 24u + 56u + 11u);
    for (PixelRowFunction f : functions)
    {
        // Scalers read two source rows and a step, so both are filled in; 0x10000 is one source
        // pixel per destination pixel.
        PixelRowJob job = Job(out.data(), in.data(), 0);
        job.src2 = in.data();
        job.xStep = 0x10000;
        f(job);
    }
    EXPECT_EQ(out, Bytes(64, 0xEE));
}

TEST(PixelConverters, ATwoStepPairGrowsItsBufferOnlyForLongerRows)
{
    // RGB565 has no direct converter to RGBA4444, so the row goes to ARGB32 first and from there
    // to the destination.
    PixelConverterPair pair = MakePixelConverterPair(kTexFormatRGB565, kTexFormatRGBA4444);
    ASSERT_TRUE(pair.twoStep);
    ASSERT_NE(pair.first, nullptr);
    ASSERT_NE(pair.second, nullptr);
    EXPECT_FALSE(MakePixelConverterPair(kTexFormatARGB32, kTexFormatRGB565).twoStep);

    // 565 white and pure blue to RGBA4444: R G B A nibbles from the top.
    const Bytes source = { 0xFF, 0xFF, 0x1F, 0x00, 0xFF, 0xFF, 0xFF, 0xFF };
    Bytes out(8, 0xEE);
    RunPixelConverterPair(pair, Job(out.data(), source.data(), 2));
    EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), (Bytes{ 0xFF, 0xFF, 0xFF, 0x00 }));
    EXPECT_EQ(Bytes(out.begin() + 4, out.end()), Bytes(4, 0xEE));
    // The capacity counts pixels, not bytes: two ARGB32 pixels fill bytes 0 to 7, and the zeroed
    // extra pixel follows at 8 to 11.
    const uint8_t* buffer = pair.buffer;
    EXPECT_EQ(pair.bufferCapacity, 2u);
    EXPECT_EQ(Bytes(buffer + 8, buffer + 12), Bytes(4, 0));
    // A shorter row reuses the buffer as it is, so neither its address nor its capacity may
    // change.
    RunPixelConverterPair(pair, Job(out.data(), source.data(), 1));
    EXPECT_EQ(pair.buffer, buffer);
    EXPECT_EQ(pair.bufferCapacity, 2u);
    RunPixelConverterPair(pair, Job(out.data(), source.data(), 4));
    EXPECT_EQ(pair.bufferCapacity, 4u);
    EXPECT_EQ(Bytes(out.begin(), out.end()), (Bytes{ 0xFF, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF, 0xFF }));

    // A format outside both lists yields a pair without functions.
    const PixelConverterPair none = MakePixelConverterPair(kTexFormatR8, kTexFormatARGB32);
    // twoStep is true here too, so it does not tell whether the pair can run; only the function
    // pointers do.
    EXPECT_TRUE(none.twoStep);
    EXPECT_EQ(none.first, nullptr);
}

TEST(PixelConverters, LuminanceWeightsTruncateSinglePrecisionProducts)
{
    // 255 × 0.299 = 76.245, 255 × 0.587 = 149.685 and 255 × 0.114 = 29.07, each cut to its whole
    // part. Rounding would give 150 for the second. An input of 1 loses all three weights.
    EXPECT_EQ((std::array<uint8_t, 4>{ 76, 149, 29, 0 }), LuminanceWeightTable[255]);
    EXPECT_EQ((std::array<uint8_t, 4>{ 29, 58, 11, 0 }), LuminanceWeightTable[100]);
    EXPECT_EQ((std::array<uint8_t, 4>{ 0, 0, 0, 0 }), LuminanceWeightTable[1]);
}
