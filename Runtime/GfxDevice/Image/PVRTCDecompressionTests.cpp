/*
 * Checks the PVRTC decoder first by its steps (block index, colour unpacking, interpolation) and
 * then by whole textures. The texture tests write 8-byte blocks into a buffer sized by
 * CalculateImageSize, decode it through DecompressNativeTextureFormat and compare pixels with
 * values worked out from the block colours. Several of them give a block the same colour as A and
 * B, so that the modulation drops out and just the placing and blending of blocks is tested.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/Image/PVRTCDecompression.h"
#include "Runtime/GfxDevice/Image/TextureDecompression.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
struct Rgba
{
    int32_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

// A 16-bit opaque colour word of 5-bit components; blue's bit 0 must stay 0
// for colour A (it is the mode flag there).
uint32_t OpaqueColor(int32_t r, int32_t g, int32_t b)
{
    // The components are not masked: one above 31 would spill into its neighbour's field, so
    // callers keep them within 0-31. Bit 15 marks the colour as opaque.
    return 0x8000u | uint32_t(r) << 10 | uint32_t(g) << 5 | uint32_t(b);
}

int32_t Widen5(int32_t value)
{
    // Repeats the top bits below the five, so that 0 stays 0 and 31 becomes 255; 20 gives 160 + 5
    // = 165.
    return (value << 3) | (value >> 2);
}

// index counts blocks, not bytes, and must lie inside data, since nothing checks it here.
void WriteBlock(std::vector<uint8_t>& data, size_t index, uint32_t modulation, uint32_t colors)
{
    const uint32_t words[2] = { modulation, colors };
    memcpy(data.data() + index * 8, words, 8);
}

Rgba PixelAt(const std::vector<uint8_t>& pixels, int32_t width, int32_t x, int32_t y)
{
    const uint8_t* p = pixels.data() + (size_t(y) * width + x) * 4;
    return { p[0], p[1], p[2], p[3] };
}

std::vector<uint8_t> Decode(int32_t format, int32_t width, int32_t height, const std::vector<uint8_t>& data)
{
    // The 0xCD fill makes a pixel the decoder leaves out show up in the comparisons. The call
    // below uses EXPECT_TRUE because gtest's fatal ASSERT macros need a function that returns
    // void; after a failure the caller still gets the pixels as they are.
    std::vector<uint8_t> pixels(size_t(width) * height * 4, 0xCD);
    EXPECT_TRUE(DecompressNativeTextureFormat(format, kTexFormatRGBA32, width, height, data.data(), width, height, pixels.data()));
    return pixels;
}
}

TEST(PVRTCDecompression, TwiddledBlockIndices)
{
    struct Case { uint32_t yBlocks, xBlocks, by, bx, index; };
    // y fills the even bits and x the odd ones for as many bits as the shorter side has; the rest
    // of the longer side's coordinate goes above them. In the 2 x 8 grid by 1 gives 1, the low bit
    // of bx 5 gives 2 and its other bits (2) shift up to 8, in all 11. With a side of one block
    // nothing is interleaved and the other coordinate is the index.
    const Case cases[] = { { 4, 4, 1, 0, 1 }, { 4, 4, 0, 1, 2 }, { 4, 4, 1, 1, 3 }, { 4, 4, 2, 0, 4 }, { 4, 4, 3, 3, 15 },
        { 2, 8, 1, 5, 11 }, { 8, 2, 5, 1, 11 }, { 1, 1, 3, 0, 3 }, { 1, 4, 0, 3, 3 } };
    for (const Case& c : cases)
        EXPECT_EQ(TwiddleBlockY(c.yBlocks, c.xBlocks, c.by) + TwiddleBlockX(c.yBlocks, c.xBlocks, c.bx), c.index)
            << c.yBlocks << "x" << c.xBlocks << " (" << c.by << ", " << c.bx << ")";
}

TEST(PVRTCDecompression, ColorUnpacking)
{
    struct Case { uint32_t colorWord; Rgba a, b; };
    // The last two rows reach the narrow blue fields. In 0x8010 the opaque A has four bits of
    // blue, 8, widened to 16 + 1 = 17. In 0x000F0008 the translucent A has three, binary 100,
    // widened to 10010 = 18, while B has four, 15, widened to 31.
    const Case cases[] = {
        { 0xFFFFFFFFu, { 31, 31, 31, 15 }, { 31, 31, 31, 15 } },
        { 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
        { 0x8010u, { 0, 0, 17, 15 }, { 0, 0, 0, 0 } },
        { 0x000F0008u, { 0, 0, 18, 0 }, { 0, 0, 31, 0 } },
    };
    for (const Case& c : cases)
    {
        const uint32_t block[2] = { 0, c.colorWord };
        int32_t colors[2][4];
        UnpackPVRTCColors(block, colors);
        EXPECT_EQ((Rgba{ colors[0][0], colors[0][1], colors[0][2], colors[0][3] }), c.a) << std::hex << c.colorWord;
        EXPECT_EQ((Rgba{ colors[1][0], colors[1][1], colors[1][2], colors[1][3] }), c.b) << std::hex << c.colorWord;
    }
}

TEST(PVRTCDecompression, Interpolation)
{
    const int32_t red[4] = { 31, 0, 0, 15 }, black[4] = { 0, 0, 0, 15 };
    int32_t minus[4], zero[4] = { 0, 0, 0, 0 }, out[4];
    for (int k = 0; k < 4; ++k)
        minus[k] = black[k] - red[k];
    InterpolatePVRTCColors4bpp(red, zero, red, zero, 0, 0, out);
    EXPECT_EQ((Rgba{ out[0], out[1], out[2], out[3] }), (Rgba{ 255, 0, 0, 255 }));
    // Halfway between the centres in both directions P weighs a quarter and the other three
    // corners are black: 31 / 4 = 7.75, which widens to 62 + 1 = 63. The 2-bit call reaches the
    // same point at u = 4, as its blocks are 8 pixels wide.
    InterpolatePVRTCColors4bpp(red, minus, black, zero, 2, 2, out);
    EXPECT_EQ(out[0], 63);
    EXPECT_EQ(out[3], 255);
    InterpolatePVRTCColors2bpp(red, minus, black, zero, 4, 2, out);
    EXPECT_EQ(out[0], 63);
    EXPECT_EQ(out[3], 255);
    const int32_t grey[4] = { 16, 16, 16, 8 };
    for (int32_t u = 0; u < 8; ++u)
        for (int32_t v = 0; v < 4; ++v)
        {
            // With no difference between the corners the offset must not matter: 16 widens to 128
            // + 4 = 132 and alpha 8 to 8 * 17 = 136.
            InterpolatePVRTCColors2bpp(grey, zero, grey, zero, u, v, out);
            ASSERT_EQ((Rgba{ out[0], out[1], out[2], out[3] }), (Rgba{ 132, 132, 132, 136 }));
            if (u < 4)
            {
                InterpolatePVRTCColors4bpp(grey, zero, grey, zero, u, v, out);
                ASSERT_EQ((Rgba{ out[0], out[1], out[2], out[3] }), (Rgba{ 132, 132, 132, 136 }));
            }
        }
}

TEST(PVRTCDecompression, UniformOpaqueBlocksDecodeToTheirColor)
{
    // Blue 8 is even, which leaves the mode flag clear, and below 16, so that the four bits colour
    // A stores widen back to exactly 8.
    const uint32_t color = OpaqueColor(20, 10, 8);
    for (int32_t format : { kTexFormatPVRTC_RGB2, kTexFormatPVRTC_RGBA4 })
    {
        std::vector<uint8_t> data(CalculateImageSize(16, 16, format));
        // Each block gets a different modulation word, and none of them may change the result.
        for (size_t i = 0; i < data.size() / 8; ++i)
            WriteBlock(data, i, 0x6C5A9336u * uint32_t(i + 1), color | color << 16);
        const std::vector<uint8_t> pixels = Decode(format, 16, 16, data);
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                ASSERT_EQ(PixelAt(pixels, 16, x, y), (Rgba{ Widen5(20), Widen5(10), Widen5(8), 255 })) << format << " at " << x << ", " << y;
    }
}

TEST(PVRTCDecompression, PunchThroughModulationClearsAlpha)
{
    // Colour A black, colour B white, mode flag set, every modulation value 2.
    const uint32_t colors = OpaqueColor(0, 0, 0) | 1u | OpaqueColor(31, 31, 31) << 16;
    std::vector<uint8_t> data(CalculateImageSize(8, 8, kTexFormatPVRTC_RGBA4));
    for (size_t i = 0; i < data.size() / 8; ++i)
        WriteBlock(data, i, 0xAAAAAAAAu, colors);
    const std::vector<uint8_t> pixels = Decode(kTexFormatPVRTC_RGBA4, 8, 8, data);
    // All blocks are alike, so each pixel is a plain mix of black and white. In this mode value 2
    // is the even mix, 255 * 4 / 8 = 127 after truncation, with alpha 0.
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 8; ++x)
            ASSERT_EQ(PixelAt(pixels, 8, x, y), (Rgba{ 127, 127, 127, 0 }));
    // Without the mode flag value 2 weighs 5/8 and keeps alpha.
    for (size_t i = 0; i < data.size() / 8; ++i)
        WriteBlock(data, i, 0xAAAAAAAAu, colors & ~1u);
    // 255 * 5 / 8 = 159.375 truncates to 159.
    EXPECT_EQ(PixelAt(Decode(kTexFormatPVRTC_RGBA4, 8, 8, data), 8, 3, 3), (Rgba{ 159, 159, 159, 255 }));
}

TEST(PVRTCDecompression, BlocksLandWhereTheTwiddleAddressesThem)
{
    struct Case { int32_t format, width, height; };
    const Case cases[] = { { kTexFormatPVRTC_RGB4, 32, 8 }, { kTexFormatPVRTC_RGB4, 8, 32 }, { kTexFormatPVRTC_RGBA2, 32, 8 },
        { kTexFormatPVRTC_RGB2, 16, 32 } };
    for (const Case& c : cases)
    {
        // Relies on the 2-bit formats being numbered below the 4-bit ones.
        const int32_t bw = c.format <= kTexFormatPVRTC_RGBA2 ? 8 : 4;
        const uint32_t xBlocks = uint32_t(std::max(2, c.width / bw)), yBlocks = uint32_t(std::max(2, c.height / 4));
        std::vector<uint8_t> data(CalculateImageSize(c.width, c.height, c.format));
        // Must hold before the writes below, which place blocks at indices up to xBlocks * yBlocks
        // - 1.
        ASSERT_EQ(data.size(), size_t(xBlocks) * yBlocks * 8);
        // Block (by, bx) gets red 2 * bx and green 2 * by.
        for (uint32_t by = 0; by < yBlocks; ++by)
            for (uint32_t bx = 0; bx < xBlocks; ++bx)
            {
                // No side here has more than 8 blocks, so the components reach 14 at most and fit
                // five bits, and no two blocks share a colour.
                const uint32_t color = OpaqueColor(int32_t(2 * bx), int32_t(2 * by), 0);
                WriteBlock(data, TwiddleBlockY(yBlocks, xBlocks, by) + TwiddleBlockX(yBlocks, xBlocks, bx), 0, color | color << 16);
            }
        const std::vector<uint8_t> pixels = Decode(c.format, c.width, c.height, data);
        for (uint32_t by = 0; by < yBlocks; ++by)
            for (uint32_t bx = 0; bx < xBlocks; ++bx)
            {
                // This pixel is at offset (0, 0) from the block's centre, where the neighbours
                // weigh nothing, so the block's own colour comes out unmixed. Block (1, 3) of a
                // 4-bit texture is read at (14, 6) and gives red 6, widened to 49.
                const Rgba centre = PixelAt(pixels, c.width, int32_t(bx) * bw + bw / 2, int32_t(by) * 4 + 2);
                EXPECT_EQ(centre, (Rgba{ Widen5(int32_t(2 * bx)), Widen5(int32_t(2 * by)), 0, 255 }))
                    << c.width << "x" << c.height << " block " << by << ", " << bx;
            }
    }
}

TEST(PVRTCDecompression, EdgePixelsWrapAroundTheTexture)
{
    const int32_t width = 16, height = 8;
    for (int32_t format : { kTexFormatPVRTC_RGB4, kTexFormatPVRTC_RGB2 })
    {
        const int32_t bw = format == kTexFormatPVRTC_RGB2 ? 8 : 4;
        const uint32_t xBlocks = uint32_t(std::max(2, width / bw)), yBlocks = 2;
        std::vector<uint8_t> data(CalculateImageSize(width, height, format));
        for (uint32_t by = 0; by < yBlocks; ++by)
            for (uint32_t bx = 0; bx < xBlocks; ++bx)
            {
                const uint32_t color = OpaqueColor(int32_t(4 * bx + 3), int32_t(12 * by + 2), 0);
                WriteBlock(data, TwiddleBlockY(yBlocks, xBlocks, by) + TwiddleBlockX(yBlocks, xBlocks, bx), 0, color | color << 16);
            }
        const std::vector<uint8_t> pixels = Decode(format, width, height, data);
        // Pixels above and left of the first block centres blend the last
        // row and column of blocks with the first ones.
        auto colorOf = [&](uint32_t by, uint32_t bx) { return std::vector<int32_t>{ int32_t(4 * bx + 3), int32_t(12 * by + 2), 0, 15 }; };
        for (int32_t y = 0; y < 2; ++y)
            for (int32_t x = 0; x < bw / 2; ++x)
            {
                // P is the last block of all and S the first: one step right or down from P wraps
                // to column or row 0.
                const std::vector<int32_t> p = colorOf(yBlocks - 1, xBlocks - 1), q = colorOf(yBlocks - 1, 0);
                const std::vector<int32_t> r = colorOf(0, xBlocks - 1), s = colorOf(0, 0);
                int32_t qMinusP[4], sMinusR[4], out[4];
                for (int k = 0; k < 4; ++k)
                {
                    qMinusP[k] = q[k] - p[k];
                    sMinusR[k] = s[k] - r[k];
                }
                // At 4 bits per pixel, pixel (0, 0) has u = v = 2, halfway: red is the mean of 15
                // and 3, 9, and green that of 14 and 2, 8.
                const int32_t u = x + bw / 2, v = y + 2;
                if (bw == 8)
                    InterpolatePVRTCColors2bpp(p.data(), qMinusP, r.data(), sMinusR, u, v, out);
                else
                    InterpolatePVRTCColors4bpp(p.data(), qMinusP, r.data(), sMinusR, u, v, out);
                EXPECT_EQ(PixelAt(pixels, width, x, y), (Rgba{ out[0], out[1], out[2], out[3] })) << format << " at " << x << ", " << y;
            }
    }
}

TEST(PVRTCDecompression, SizesThatAreNotPowersOfTwoAreRefused)
{
    // Sized for 100 x 100, which is more than the 64 x 48 call needs; in that one the height alone
    // is not a power of two.
    std::vector<uint8_t> data(CalculateImageSize(100, 100, kTexFormatPVRTC_RGBA4), 0x5A);
    std::vector<uint8_t> pixels(100 * 100 * 4, 0xCD);
    EXPECT_FALSE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGBA4, kTexFormatRGBA32, 100, 100, data.data(), 100, 100, pixels.data()));
    EXPECT_FALSE(DecompressNativeTextureFormat(kTexFormatPVRTC_RGB2, kTexFormatRGBA32, 64, 48, data.data(), 64, 48, pixels.data()));
    // Runs after both calls, so one pass shows that neither refusal wrote a byte.
    for (uint8_t byte : pixels)
        ASSERT_EQ(byte, 0xCD);
}
