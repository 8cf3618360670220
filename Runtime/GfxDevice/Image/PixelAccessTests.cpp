/*
 * Tests pixel reads and writes on small images built in memory: single conversions, rectangles,
 * partial decoding of compressed data, bilinear samples and edge addressing. Uncompressed layouts
 * are checked against bytes and colours worked out by hand, compressed ones against a whole decode
 * of the same data. Calls that must be refused run while a LogCapture is alive, and the expected
 * message is checked after the call, along with the return value or the untouched output.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/PixelAccess.h"
#include "Runtime/GfxDevice/Image/TextureDecompression.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Tests/Support/LogSink.h"

namespace
{
// Puts the bytes together low byte first, so the expected words can be written as plain bit
// fields.
uint32_t Word16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Word32(const uint8_t* p) { return Word16(p) | Word16(p + 2) << 16; }

std::vector<uint8_t> RandomBytes(size_t count, uint32_t seed)
{
    // The standard fixes the sequence mt19937 gives for a seed, so a failing case has the same
    // bytes on the next run.
    std::mt19937 random(seed);
    std::vector<uint8_t> bytes(count);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    return bytes;
}

// An ASTC block of one colour (a void-extent block), 16 bits a channel.
void AppendTarvoVoidExtentBlock(std::vector<uint8_t>& data, uint8_t r, uint8_t g, uint8_t b)
{
    const uint8_t head[8] = { 0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    data.insert(data.end(), head, head + 8);
    for (uint8_t channel : { r, g, b, uint8_t(255) })
    {
        // The same byte twice makes a 16-bit value of channel * 257, which is the same fraction of
        // 65535 as channel is of 255; the decoder must therefore give back the exact byte.
        data.push_back(channel);
        data.push_back(channel);
    }
}

std::vector<ColorRGBA32> WholeDecode(const std::vector<uint8_t>& data, int32_t format, int32_t width, int32_t height)
{
    std::vector<ColorRGBA32> whole(size_t(width) * size_t(height));
    // The cast relies on ColorRGBA32 being four bytes in r, g, b, a order. This result is the
    // reference that the partial reads are compared with.
    EXPECT_TRUE(DecompressNativeTextureFormat(format, kTexFormatRGBA32, width, height, data.data(), width, height,
        reinterpret_cast<uint8_t*>(whole.data())));
    return whole;
}

void ExpectColorNear(const ColorRGBAf& expected, const ColorRGBAf& actual, float tolerance, const char* what)
{
    EXPECT_NEAR(expected.r, actual.r, tolerance) << what;
    EXPECT_NEAR(expected.g, actual.g, tolerance) << what;
    EXPECT_NEAR(expected.b, actual.b, tolerance) << what;
    EXPECT_NEAR(expected.a, actual.a, tolerance) << what;
}
}

TEST(PixelAccess, PixelsConvertToAndFromTheirStoredLayouts)
{
    LogCapture log;
    // Reads of 8-bit colours, channels the layout lacks reading as 255.
    struct Read
    {
        int32_t format;
        std::vector<uint8_t> bytes;
        ColorRGBA32 expected;
    };
    const Read reads[] = {
        { kTexFormatRGB24, { 10, 20, 30 }, { 10, 20, 30, 255 } },
        { kTexFormatAlpha8, { 7 }, { 255, 255, 255, 7 } },
        { kTexFormatARGB32, { 4, 1, 2, 3 }, { 1, 2, 3, 4 } },
        { kTexFormatBGRA32, { 3, 2, 1, 4 }, { 1, 2, 3, 4 } },
        // 4-bit fields times 17: a 0xF, r 0x8, g 0x1, b 0x0.
        { kTexFormatARGB4444, { 0x10, 0xF8 }, { 136, 17, 0, 255 } },
        { kTexFormatRGBA4444, { 0x0F, 0x81 }, { 136, 17, 0, 255 } },
        // 5- and 6-bit fields by their top bits repeated: r 1, g 1, b 31.
        { kTexFormatRGB565, { 0x3F, 0x08 }, { 8, 4, 255, 255 } },
    };
    for (const Read& c : reads)
    {
        ColorRGBA32 out;
        ReadPixelAsColor32(c.bytes.data(), c.format, out);
        EXPECT_EQ(c.expected, out) << c.format;
        ColorRGBA32 viaRectangle;
        // The two 4444 formats have a single-pixel layout but are left out here, because the
        // rectangle functions do not take them.
        if (c.format != kTexFormatARGB4444 && c.format != kTexFormatRGBA4444)
        {
            ASSERT_TRUE(GetImagePixels32(c.bytes.data(), 1, 1, c.format, 0, 0, 1, 1, &viaRectangle)) << c.format;
            EXPECT_EQ(c.expected, viaRectangle) << c.format;
        }
    }

    uint8_t word[16] = {};
    // Rounds to the nearest step: 0.5 * 31 = 15.5 gives 16 and 0.5 * 63 = 31.5 gives 32.
    WriteColorToPixel(word, ColorRGBAf(0.5f, 0.5f, 0.5f, 1.0f), kTexFormatRGB565);
    EXPECT_EQ(16u << 11 | 32u << 5 | 16u, Word16(word));
    // From 8-bit colours each field keeps the top four bits without rounding: a 0x20 gives 2, r
    // 0xFF gives F, g 0x84 gives 8 and b 0x0F gives 0.
    WriteColor32ToPixel(word, ColorRGBA32(0xFF, 0x84, 0x0F, 0x20), kTexFormatARGB4444);
    EXPECT_EQ(0x2F80u, Word16(word));

    // Halves: exact to float, truncated from float.
    const uint8_t halves[4] = { 0x00, 0x3C, 0x01, 0x00 };
    ColorRGBAf color;
    ReadPixelAsColor(halves, kTexFormatRGHalf, color);
    // 0x3C00 is 1 and 0x0001 is the smallest subnormal half, 2 to the power -24, which a reader
    // that flushed subnormals would turn into 0.
    EXPECT_EQ(ColorRGBAf(1.0f, std::ldexp(1.0f, -24), 1.0f, 1.0f), color);
    // The value lies three quarters of the way from 0x3C00 to 0x3C01, so rounding to nearest would
    // give 0x3C01.
    WriteColorToPixel(word, ColorRGBAf(1.0f + 0.75f / 1024.0f, 0, 0, 0), kTexFormatRHalf);
    EXPECT_EQ(0x3C00u, Word16(word));

    // The shared exponent both ways, with the exponent raised when the
    // largest channel would round to 512.
    WriteColorToPixel(word, ColorRGBAf(1.0f, 0.5f, 0.25f, 0.0f), kTexFormatRGB9e5Float);
    // With exponent 16 a mantissa counts steps of 1/256, so 1, 0.5 and 0.25 are stored as 256, 128
    // and 64. The alpha of 0 is lost and reads back as 1.
    EXPECT_EQ(256u | 128u << 9 | 64u << 18 | 16u << 27, Word32(word));
    EXPECT_EQ(ColorRGBA32(255, 128, 64, 255), DecodeRGB9E5ToColor32(word));
    ReadPixelAsColor(word, kTexFormatRGB9e5Float, color);
    EXPECT_EQ(ColorRGBAf(1.0f, 0.5f, 0.25f, 1.0f), color);
    // At exponent 16 the red would be 1.999 * 256 = 511.7, rounded to 512, one more than nine bits
    // hold. Exponent 17 has steps of 1/128, and 256 of them make 2.
    EXPECT_EQ(256u | 17u << 27, EncodeRGB9E5(ColorRGBAf(1.999f, 0.0f, 0.0f, 0.0f)));

    // A float pixel keeps any value; memory order a, r, g, b.
    const ColorRGBAf wide(0.25f, -2.0f, 7.5f, 0.5f);
    WriteColorToPixel(word, wide, kTexFormatARGBFloat);
    float first;
    std::memcpy(&first, word, sizeof(first));
    // The first float in memory is alpha, so a swapped channel order shows here even if the read
    // below undid the same swap.
    EXPECT_EQ(0.5f, first);
    ReadPixelAsColor(word, kTexFormatARGBFloat, color);
    EXPECT_EQ(wide, color);

    // NaN and negatives store 0, above 1 the top.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    WriteColorToPixel(word, ColorRGBAf(nan, -1.0f, 3.0f, 0.5f), kTexFormatRGBA32);
    // Alpha 0.5 * 255 = 127.5 rounds up to 128.
    EXPECT_EQ(std::vector<uint8_t>({ 0, 0, 255, 128 }), std::vector<uint8_t>(word, word + 4));

    // Formats without a layout log and leave the output untouched.
    ColorRGBA32 untouched(1, 2, 3, 4);
    ReadPixelAsColor32(word, kTexFormatR16, untouched);
    EXPECT_EQ(ColorRGBA32(1, 2, 3, 4), untouched);
    log.ExpectMessage(kPixelReadFormatMessage, kLogTypeError);
    // A fill that differs from zero makes a stray write visible in the check below.
    std::memset(word, 0xAB, sizeof(word));
    WriteColorToPixel(word, color, kTexFormatDXT1);
    EXPECT_EQ(0xABu, word[0]);
    log.ExpectMessage(kPixelWriteFormatMessage, kLogTypeError);
}

TEST(PixelAccess, RectangleWritesReadBackInEveryWritableFormat)
{
    struct Case
    {
        int32_t format;
        float tolerance;
    };
    // The tolerances follow the storage: zero where the test colours are held exactly, since they
    // are multiples of 1/255, and about half a step or more where they have to be rounded.
    const Case cases[] = { { kTexFormatAlpha8, 0.0f }, { kTexFormatRGB24, 0.0f }, { kTexFormatRGBA32, 0.0f }, { kTexFormatARGB32, 0.0f },
        { kTexFormatRGB565, 0.02f }, { kTexFormatRGBAHalf, 0.001f }, { kTexFormatRGBAFloat, 0.0f }, { kTexFormatRGB9e5Float, 0.002f } };
    const int32_t width = 5, height = 4;
    for (const Case& c : cases)
    {
        std::vector<uint8_t> data(CalculateImageSize(width, height, c.format), 0);
        std::vector<ColorRGBAf> colors;
        for (int32_t i = 0; i < 6; ++i)
            colors.push_back(ColorRGBAf(i * 51 / 255.0f, (255 - i * 34) / 255.0f, (i * 17 + 3) / 255.0f, (200 - i * 20) / 255.0f));
        // Six colours fill a 3 x 2 rectangle that ends at the image's right edge (2 + 3 = 5), so a
        // wrong row step would put the second row in the wrong place.
        ASSERT_TRUE(SetImagePixels(data.data(), width, height, c.format, 2, 1, 3, 2, 6, colors.data())) << c.format;
        std::vector<ColorRGBAf> back(6);
        ASSERT_TRUE(GetImagePixels(data.data(), width, height, c.format, 2, 1, 3, 2, back.data())) << c.format;
        for (size_t i = 0; i < colors.size(); ++i)
        {
            // Channels that the format does not store read back as 1, whatever was written.
            ColorRGBAf expected = colors[i];
            if (c.format == kTexFormatAlpha8)
                expected.r = expected.g = expected.b = 1.0f;
            if (c.format == kTexFormatRGB24 || c.format == kTexFormatRGB565 || c.format == kTexFormatRGB9e5Float)
                expected.a = 1.0f;
            ExpectColorNear(expected, back[i], c.tolerance + 1e-6f, "rectangle");
            // Element i is pixel (2 + i % 3, 1 + i / 3): single reads agree.
            const ColorRGBAf single = GetImagePixel(data.data(), width, height, c.format, true, 2 + int32_t(i) % 3, 1 + int32_t(i) / 3);
            ExpectColorNear(back[i], single, 1e-6f, "single pixel");
        }
        // Pixels outside the rectangle stay as they were.
        ColorRGBAf corner;
        ASSERT_TRUE(GetImagePixels(data.data(), width, height, c.format, 0, 0, 1, 1, &corner));
        // The data began as zeros, so the colour sum of an untouched pixel is 0, except in Alpha8,
        // where the three missing channels read as 1 each and are taken off again.
        EXPECT_EQ(0.0f, corner.r + corner.g + corner.b - (c.format == kTexFormatAlpha8 ? 3.0f : 0.0f)) << c.format;
    }
}

TEST(PixelAccess, RectangleRefusalsLogTheirMessageAndWriteNothing)
{
    std::vector<uint8_t> data(4 * 4 * 4, 9);
    // Compared after each refused write, so a check that came too late, after some pixels had been
    // stored, would be noticed.
    const std::vector<uint8_t> before = data;
    std::vector<ColorRGBAf> colors(32, ColorRGBAf(1, 0, 0, 1));
    std::vector<ColorRGBA32> out(32);
    struct Read
    {
        int32_t x, y, w, h;
        const char* message;
    };
    // Rows that break two rules also fix which one is reported. With x and y both negative it is
    // y, and a rectangle that starts at -1 and ends beyond the width is reported by its far end,
    // -1 + 6 = 5 > 4.
    const Read reads[] = {
        { -1, -2, 2, 2, "Texture rectangle is out of bounds (-2 < 0)" },
        { -1, 0, 6, 1, "Texture rectangle is out of bounds (-1 + 6 > 4)" },
        { 1, 2, 2, 3, "Texture rectangle is out of bounds (2 + 3 > 4)" },
        { 0, 0, 0, 2, "Width and height must be positive" },
    };
    for (const Read& c : reads)
    {
        LogCapture log;
        EXPECT_FALSE(GetImagePixels32(data.data(), 4, 4, kTexFormatRGBA32, c.x, c.y, c.w, c.h, out.data()));
        log.ExpectMessage(c.message, kLogTypeError);
    }
    struct Write
    {
        int32_t format, x, y, w, h, arraySize;
        const char* message;
    };
    // BGRA32 and ARGB4444 can be read pixel by pixel, and ARGB4444 written so too, yet rectangles
    // cannot be written in either. In the third row 2 * 2 pixels need four colours and get three.
    const Write writes[] = {
        { kTexFormatBGRA32, 0, 0, 2, 2, 4, kPixelWriteFormatMessage },
        { kTexFormatETC2_RGB, 0, 0, 2, 2, 4, kPixelWriteFormatMessage },
        { kTexFormatRGBA32, 0, 0, 2, 2, 3, "Array size must be at least width*height" },
        { kTexFormatRGBA32, 3, 0, 2, 2, 4, "Texture rectangle is out of bounds" },
        { kTexFormatRGBA32, 0, 0, 2, -1, 4, "Width and height must be positive" },
        { kTexFormatARGB4444, 0, 0, 2, 2, 4, kPixelWriteFormatMessage },
    };
    for (const Write& c : writes)
    {
        LogCapture log;
        EXPECT_FALSE(SetImagePixels(data.data(), 4, 4, c.format, c.x, c.y, c.w, c.h, c.arraySize, colors.data()));
        log.ExpectMessage(c.message, kLogTypeError);
        EXPECT_EQ(before, data) << c.message;
    }
}

TEST(PixelAccess, CompressedRectanglesDecodeOnlyTheirBlocksAndMatchAWholeDecode)
{
    struct Case
    {
        int32_t format, width, height;
        std::vector<uint8_t> data;
        int32_t x, y, w, h;
    };
    // ASTC 6 x 6: every block its own colour, so a misplaced block shows.
    std::vector<uint8_t> astc;
    // An 18 x 12 image has 3 x 2 blocks of 6 x 6 pixels, hence six. The factors keep each channel
    // within 0-255: the last block is (200, 100, 35).
    for (int32_t block = 0; block < 6; ++block)
        AppendTarvoVoidExtentBlock(astc, uint8_t(block * 40), uint8_t(250 - block * 30), uint8_t(block * 7));
    // The rectangles start and end inside blocks. The ASTC one covers columns 7 to 10, all in the
    // second block column, but rows 5 to 7, so it takes pixels from two block rows, with red 40
    // above and 160 below.
    std::vector<Case> cases = {
        { kTexFormatETC_RGB4, 16, 12, RandomBytes(CalculateImageSize(16, 12, kTexFormatETC_RGB4), 1), 5, 3, 7, 6 },
        { kTexFormatETC2_RGB, 16, 12, RandomBytes(CalculateImageSize(16, 12, kTexFormatETC2_RGB), 2), 9, 4, 1, 1 },
        { kTexFormatETC2_RGBA8, 16, 12, RandomBytes(CalculateImageSize(16, 12, kTexFormatETC2_RGBA8), 3), 3, 5, 12, 7 },
        { kTexFormatASTC_RGB_6x6, 18, 12, astc, 7, 5, 4, 3 },
    };
    for (const Case& c : cases)
    {
        const std::vector<ColorRGBA32> whole = WholeDecode(c.data, c.format, c.width, c.height);
        std::vector<ColorRGBA32> rectangle(size_t(c.w) * size_t(c.h));
        std::vector<ColorRGBAf> floats(rectangle.size());
        ASSERT_TRUE(GetImagePixels32(c.data.data(), c.width, c.height, c.format, c.x, c.y, c.w, c.h, rectangle.data())) << c.format;
        ASSERT_TRUE(GetImagePixels(c.data.data(), c.width, c.height, c.format, c.x, c.y, c.w, c.h, floats.data())) << c.format;
        for (int32_t i = 0; i < c.h; ++i)
        {
            for (int32_t j = 0; j < c.w; ++j)
            {
                const ColorRGBA32 expected = whole[size_t(c.y + i) * size_t(c.width) + size_t(c.x + j)];
                ASSERT_EQ(expected, rectangle[size_t(i) * size_t(c.w) + size_t(j)]) << c.format << " at " << j << ", " << i;
                // The float read must be the decoded byte divided by 255.
                ASSERT_FLOAT_EQ(expected.g / 255.0f, floats[size_t(i) * size_t(c.w) + size_t(j)].g);
            }
        }
        const ColorRGBAf single = GetImagePixel(c.data.data(), c.width, c.height, c.format, true, c.x, c.y);
        EXPECT_NEAR(whole[size_t(c.y) * size_t(c.width) + size_t(c.x)].r / 255.0f, single.r, 1e-6f) << c.format;
    }

    // Only the blocks under the rectangle are decoded: (5, 3) to (11, 8) of
    // 4 x 4 blocks is the region from (4, 0), 8 pixels wide; of 6 x 6 ASTC
    // blocks, (7, 5) to (10, 7) is the region from (6, 0), 6 wide.
    const DecompressedImageRegion etcRegion = DecompressImageRegion(cases[0].data.data(), 16, 12, kTexFormatETC_RGB4, 5, 3, 7, 6);
    ASSERT_NE(nullptr, etcRegion.buffer);
    EXPECT_EQ(4, etcRegion.x0);
    EXPECT_EQ(0, etcRegion.y0);
    EXPECT_EQ(8, etcRegion.decodedWidth);
    // The region's buffer belongs to the caller and is freed under the label it was allocated
    // with.
    FreeWithLabel(etcRegion.buffer, kMemTempAlloc);
    const DecompressedImageRegion astcRegion = DecompressImageRegion(astc.data(), 18, 12, kTexFormatASTC_RGB_6x6, 7, 5, 4, 3);
    ASSERT_NE(nullptr, astcRegion.buffer);
    EXPECT_EQ(6, astcRegion.x0);
    EXPECT_EQ(0, astcRegion.y0);
    EXPECT_EQ(6, astcRegion.decodedWidth);
    EXPECT_EQ(6, astcRegion.alignment);
    FreeWithLabel(astcRegion.buffer, kMemTempAlloc);
}

TEST(PixelAccess, FormatsWithoutPartialDecodingAreRefused)
{
    const std::vector<uint8_t> pvrtc = RandomBytes(CalculateImageSize(8, 8, kTexFormatPVRTC_RGB4), 4);
    std::vector<ColorRGBA32> out(64);
    // A PVRTC rectangle is accepted when it covers the whole image. A part of it is refused below,
    // because a pixel blends the colours of up to four blocks, which wrap around at the edges.
    EXPECT_TRUE(GetImagePixels32(pvrtc.data(), 8, 8, kTexFormatPVRTC_RGB4, 0, 0, 8, 8, out.data()));
    EXPECT_EQ(WholeDecode(pvrtc, kTexFormatPVRTC_RGB4, 8, 8), out);

    const char* const crunch = "Cannot access pixel data of compressed texture formats which cannot be partially decompressed (such as Crunch).";
    const std::vector<uint8_t> dxt(CalculateImageSize(8, 8, kTexFormatDXT1), 0x55);
    struct Case
    {
        int32_t format;
        const uint8_t* data;
    };
    // The formats alone decide the refusal, so the EAC_R case can borrow the DXT1 bytes.
    for (const Case& c : { Case{ kTexFormatPVRTC_RGB4, pvrtc.data() }, Case{ kTexFormatDXT1, dxt.data() }, Case{ kTexFormatEAC_R, dxt.data() } })
    {
        LogCapture log;
        EXPECT_FALSE(GetImagePixels32(c.data, 8, 8, c.format, 0, 0, 4, 4, out.data())) << c.format;
        log.ExpectMessage(crunch, kLogTypeError);
    }

    // Single pixels and samples of such formats read white.
    LogCapture log;
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), GetImagePixel(dxt.data(), 8, 8, kTexFormatDXT1, true, 2, 2));
    log.ExpectMessage(kPixelReadFormatMessage, kLogTypeError);
    // The DXT5 sample is turned down before any data is read, so these bytes need not be valid
    // DXT5.
    EXPECT_EQ(ColorRGBAf(1, 1, 1, 1), GetImagePixelBilinear(dxt.data(), 8, 8, kTexFormatDXT5, true, 0.3f, 0.3f));
    log.ExpectMessage(kPixelReadFormatMessage, kLogTypeError);
    std::vector<ColorRGBAf> floats(4);
    const std::vector<uint8_t> argb4444(32, 0);
    // ARGB4444 is not compressed, so this refusal logs the general read message rather than the
    // one about partial decoding.
    EXPECT_FALSE(GetImagePixels(argb4444.data(), 4, 4, kTexFormatARGB4444, 0, 0, 2, 2, floats.data()));
    log.ExpectMessage(kPixelReadFormatMessage, kLogTypeError);
}

TEST(PixelAccess, BilinearSamplesWeighTheFourNeighboursAndAddressByWrapMode)
{
    // A 4 x 2 float image whose red channel is 10 x + y.
    std::vector<float> pixels;
    for (int32_t y = 0; y < 2; ++y)
        for (int32_t x = 0; x < 4; ++x)
            pixels.insert(pixels.end(), { float(10 * x + y), 0.5f, 0.25f, 1.0f });
    const uint8_t* data = reinterpret_cast<const uint8_t*>(pixels.data());
    struct Case
    {
        bool clamp;
        float u, v, red;
    };
    // u is multiplied by the width 4 and v by the height 2. For (0.125, 0.25) both weights are
    // 0.5, and the mean of 0, 10, 1 and 11 is 5.5; for u = -0.5 columns -2 and -1 both clamp to 0.
    const Case cases[] = {
        { true, 0.0f, 0.0f, 0.0f },      // weights 1, 0, 0, 0
        { true, 1.0f, 0.0f, 30.0f },     // columns 4 and 5 both clamp to 3
        { false, 1.0f, 0.0f, 0.0f },     // column 4 wraps to 0
        { false, 0.875f, 0.0f, 15.0f },  // halfway between columns 3 and 0 (wrapped)
        { true, 0.125f, 0.25f, 5.5f },   // halfway in both directions
        { true, -0.5f, 0.0f, 0.0f },     // left of the image: the first column
    };
    for (const Case& c : cases)
    {
        const ColorRGBAf sample = GetImagePixelBilinear(data, 4, 2, kTexFormatRGBAFloat, c.clamp, c.u, c.v);
        EXPECT_FLOAT_EQ(c.red, sample.r) << c.u << ", " << c.v << " clamp " << c.clamp;
        // Green is the same in all pixels, so it stays 0.5 only if the four weights add up to 1.
        EXPECT_FLOAT_EQ(0.5f, sample.g);
    }

    // Compressed samples inside the image come from one 2 x 2 read, at the
    // edge from single pixels: both agree with the whole decode.
    std::vector<uint8_t> etc = RandomBytes(CalculateImageSize(8, 8, kTexFormatETC2_RGB), 5);
    const std::vector<ColorRGBA32> whole = WholeDecode(etc, kTexFormatETC2_RGB, 8, 8);
    // 5/8 and 3/8 of 8 fall exactly on pixel (5, 3), so its neighbours weigh nothing and the
    // sample equals one decoded pixel.
    EXPECT_FLOAT_EQ(whole[3 * 8 + 5].b / 255.0f, GetImagePixelBilinear(etc.data(), 8, 8, kTexFormatETC2_RGB, true, 5.0f / 8, 3.0f / 8).b);
    // Here the position is (8, 8), outside the image, and all four reads clamp to (7, 7).
    EXPECT_FLOAT_EQ(whole[7 * 8 + 7].b / 255.0f, GetImagePixelBilinear(etc.data(), 8, 8, kTexFormatETC2_RGB, true, 1.0f, 1.0f).b);
}

TEST(PixelAccess, SingleWritesAddressOutsideCoordinatesByClampOrRepeat)
{
    struct Case
    {
        bool clamp;
        int32_t x, y, expectedX, expectedY;
    };
    // The image is 4 x 2. Repeating takes x 5 to 1, x -1 to 3 and y -3 to 1; clamping takes them
    // to 3, 0 and 0.
    const Case cases[] = { { false, 5, 0, 1, 0 }, { true, 5, 0, 3, 0 }, { false, -1, -3, 3, 1 }, { true, -1, -3, 0, 0 } };
    for (const Case& c : cases)
    {
        std::vector<uint8_t> data(4 * 2 * 3, 0);
        // The row length of 12 bytes is 4 pixels of 3 bytes, without padding.
        SetImagePixel(ImageReference(4, 2, 12, kTexFormatRGB24, data.data()), c.x, c.y, c.clamp, ColorRGBAf(1, 1, 1, 1));
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < 4; ++x)
                EXPECT_EQ(x == c.expectedX && y == c.expectedY ? 255 : 0, data[size_t(y * 12 + x * 3)]) << c.x << ", " << c.y;
    }
}
