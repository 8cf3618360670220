#include <gtest/gtest.h>
#include <cstdint>
#include <vector>
#include "Runtime/GfxDevice/opengles/GLTestSupport.h"
#include "Runtime/GfxDevice/Image/ETCDecompression.h"
#include "Runtime/GfxDevice/Image/MesaDecodeTestSupport.h"
#include "Runtime/GfxDevice/Image/TextureDecompression.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
using Pixels = std::vector<uint8_t>;

// A colour block's selector word giving pixel (x, y) selector (x + y) & 3.
uint64_t DiagonalSelectors()
{
    uint64_t selectors = 0;
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 4; ++y)
        {
            const uint32_t selector = uint32_t(x + y) & 3u, p = uint32_t(4 * x + y);
            selectors |= uint64_t(selector & 1u) << p | uint64_t(selector >> 1) << (p + 16);
        }
    return selectors;
}

Pixels DecodeBlock(void (*decode)(uint64_t, uint8_t*, int32_t, int32_t, int32_t), uint64_t block)
{
    Pixels pixels(4 * 4 * 4, 0xEE);
    decode(block, pixels.data(), 16, 4, 4);
    return pixels;
}

const uint8_t* At(const Pixels& pixels, int32_t x, int32_t y, int32_t width = 4)
{
    return pixels.data() + (y * width + x) * 4;
}

Pixels RandomBlocks(size_t bytes, uint32_t seed)
{
    Pixels data(bytes);
    for (uint8_t& byte : data)
    {
        seed = seed * 1664525u + 1013904223u;
        byte = uint8_t(seed >> 24);
    }
    return data;
}
}

TEST(ETCDecompression, BlockModesDecodeTheirEdgeCases)
{
    // Individual mode, base colours 0, codeword 0: +2, +8, -2, -8 clamped.
    const Pixels individual = DecodeBlock(DecodeETC2RGBBlock, DiagonalSelectors());
    const uint8_t expectedBySelector[4] = { 2, 8, 0, 0 };
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 4; ++y)
        {
            const uint8_t value = expectedBySelector[(x + y) & 3];
            EXPECT_EQ((Pixels(At(individual, x, y), At(individual, x, y) + 4)), (Pixels{ value, value, value, 255 })) << x << "," << y;
        }

    // R = 31 and dR = +1 overflow: a T-mode block whose first paint colour
    // has red 0b1101 (from bits 60-59 and 57-56), not the differential 255.
    const uint64_t tMode = uint64_t(0xF9) << 56 | uint64_t(1) << 33;
    const Pixels t = DecodeBlock(DecodeETC2RGBBlock, tMode);
    EXPECT_EQ((Pixels(At(t, 2, 3), At(t, 2, 3) + 4)), (Pixels{ 221, 0, 0, 255 }));

    // Punch-through with the opaque flag clear and every selector 2.
    const Pixels transparent = DecodeBlock(DecodeETC2RGBA1Block, 0xFFFF0000ull);
    EXPECT_EQ(transparent, Pixels(64, 0));
    // Opaque flag clear: selector 0 is the bare base colour (no +2).
    const Pixels bare = DecodeBlock(DecodeETC2RGBA1Block, 0);
    EXPECT_EQ((Pixels(At(bare, 1, 1), At(bare, 1, 1) + 4)), (Pixels{ 0, 0, 0, 255 }));

    // The colour-only routine leaves alpha alone.
    const Pixels colorOnly = DecodeBlock(DecodeETC2ColorBlock, DiagonalSelectors());
    EXPECT_EQ((Pixels(At(colorOnly, 0, 1), At(colorOnly, 0, 1) + 4)), (Pixels{ 8, 8, 8, 0xEE }));
}

TEST(ETCDecompression, EACAlphaClampsAndHonoursAZeroMultiplier)
{
    struct Case { uint64_t base, multiplier, row; uint8_t expected; };
    // Selector 7 of every pixel: row 0 gives +14, row 13 gives +9.
    const uint64_t allSevens = 0xFFFFFFFFFFFFull;
    const Case cases[] = { { 200, 15, 0, 255 }, { 200, 0, 0, 200 }, { 100, 3, 13, 127 }, { 10, 1, 1, 22 } };
    for (const Case& c : cases)
    {
        const Pixels pixels = DecodeBlock(DecodeEACAlphaBlock, c.base << 56 | c.multiplier << 52 | c.row << 48 | allSevens);
        for (int32_t i = 0; i < 16; ++i)
        {
            EXPECT_EQ(pixels[i * 4 + 3], c.expected) << c.base << " " << c.multiplier;
            EXPECT_EQ(pixels[i * 4], 0xEE);
        }
    }
    // Selector of pixel p at bits 47 - 3p: pixel (1, 0) is p = 4 (selector 3: -15).
    const Pixels one = DecodeBlock(DecodeEACAlphaBlock, uint64_t(100) << 56 | uint64_t(1) << 52 | uint64_t(3) << (45 - 12));
    EXPECT_EQ(At(one, 1, 0)[3], 85);
    EXPECT_EQ(At(one, 0, 1)[3], 97);
}

TEST(ETCDecompression, PartialBlocksStoreOnlyWhatFallsInsideTheDestination)
{
    const Pixels data = RandomBlocks(4 * 8, 7);
    Pixels full(8 * 8 * 4, 0);
    DecompressETC2RGB(full.data(), data.data(), 8, 8, 8, 8);

    // 6 × 6: the blocks write 4, 2 columns and 4, 2 rows; a guard behind
    // the destination stays untouched.
    Pixels cropped(6 * 6 * 4 + 64, 0xEE);
    DecompressETC2RGB(cropped.data(), data.data(), 6, 6, 6, 6);
    for (int32_t y = 0; y < 6; ++y)
        for (int32_t x = 0; x < 6; ++x)
            ASSERT_EQ((Pixels(At(cropped, x, y, 6), At(cropped, x, y, 6) + 4)), (Pixels(At(full, x, y, 8), At(full, x, y, 8) + 4))) << x << "," << y;
    EXPECT_EQ(Pixels(cropped.end() - 64, cropped.end()), Pixels(64, 0xEE));

    // An aligned source into a smaller destination is clipped, not overrun.
    Pixels small(4 * 4 * 4 + 64, 0xEE);
    DecompressETC2RGB(small.data(), data.data(), 8, 8, 4, 4);
    EXPECT_EQ(Pixels(small.begin(), small.begin() + 16), Pixels(At(full, 0, 0, 8), At(full, 0, 0, 8) + 16));
    EXPECT_EQ(Pixels(small.end() - 64, small.end()), Pixels(64, 0xEE));
}

TEST(ETCDecompression, DataSmallerThanItsBlocksIsRefused)
{
    // The image-size rule gives a 6 × 6 ETC image 18 bytes and a 10 × 6
    // RGBA8 one 60, short of their 4 and 6 whole blocks.
    struct Case { int32_t format, width, height; };
    const Case cases[] = { { kTexFormatETC_RGB4, 6, 6 }, { kTexFormatETC2_RGB, 6, 6 }, { kTexFormatETC2_RGBA1, 10, 6 }, { kTexFormatETC2_RGBA8, 10, 6 } };
    for (const Case& c : cases)
    {
        const Pixels data = RandomBlocks(CalculateImageSize(c.width, c.height, c.format), 3);
        Pixels pixels(size_t(c.width) * c.height * 4, 0xEE);
        EXPECT_FALSE(DecompressNativeTextureFormat(c.format, kTexFormatRGBA32, c.width, c.height, data.data(), c.width, c.height, pixels.data())) << c.format;
        EXPECT_EQ(pixels, Pixels(pixels.size(), 0xEE));
    }
    // Small images are padded to a whole block by the rule.
    const Pixels block = RandomBlocks(8, 4);
    Pixels pixels(2 * 2 * 4, 0);
    EXPECT_TRUE(DecompressNativeTextureFormat(kTexFormatETC2_RGB, kTexFormatRGBA32, 2, 2, block.data(), 2, 2, pixels.data()));
}

TEST(ETCDecompression, RandomBlocksMatchTheDriversDecode)
{
    HeadlessGLContext context;
    ASSERT_TRUE(context.IsReady());
    struct Case { int32_t format; GLenum internalFormat; void (*decode)(uint8_t*, const uint8_t*, int32_t, int32_t, int32_t, int32_t); };
    const Case cases[] = { { kTexFormatETC_RGB4, GL_COMPRESSED_RGB8_ETC2, DecompressETC2RGB }, { kTexFormatETC2_RGB, GL_COMPRESSED_RGB8_ETC2, DecompressETC2RGB },
        { kTexFormatETC2_RGBA1, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, DecompressETC2RGBA1 },
        { kTexFormatETC2_RGBA8, GL_COMPRESSED_RGBA8_ETC2_EAC, DecompressETC2RGBA8 } };
    const int32_t sizes[][2] = { { 16, 16 }, { 10, 6 } };
    uint32_t seed = 1;
    for (const Case& c : cases)
        for (const auto& size : sizes)
        {
            const size_t blocks = size_t((size[0] + 3) / 4) * size_t((size[1] + 3) / 4);
            const Pixels data = RandomBlocks(blocks * (c.format == kTexFormatETC2_RGBA8 ? 16 : 8), seed++);
            Pixels ours(size_t(size[0]) * size[1] * 4, 0);
            c.decode(ours.data(), data.data(), size[0], size[1], size[0], size[1]);
            if (CalculateImageSize(size[0], size[1], c.format) == data.size())
            {
                // Whole blocks: the format code reaches the same decoder.
                Pixels byCode(ours.size(), 0);
                ASSERT_TRUE(DecompressNativeTextureFormat(c.format, kTexFormatRGBA32, size[0], size[1], data.data(), size[0], size[1], byCode.data()));
                ASSERT_EQ(byCode, ours) << c.format;
            }
            const Pixels mesa = DecodeWithMesa(data, c.internalFormat, size[0], size[1], nullptr);
            ASSERT_EQ(ours.size(), mesa.size());
            for (size_t i = 0; i < ours.size(); ++i)
                ASSERT_EQ(ours[i], mesa[i]) << "format " << c.format << " size " << size[0] << "x" << size[1] << " pixel " << i / 4 << " channel " << i % 4;
        }
}
