/*
 * Checks the image operations on buffers small enough to work out by hand. Buffers are often
 * prefilled with 0xEE, so that a byte which should stay untouched shows up if it is written.
 * Expected values are mostly exact, as truncation and block rounding are part of what is pinned
 * down; a tolerance is used just where a gamma conversion may be involved.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/Core/Logging/LogType.h"
#include "Runtime/Core/Math/Half.h"
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Tests/Support/LogSink.h"

using Bytes = std::vector<uint8_t>;

TEST(ImageOperations, MipSizes)
{
    struct Count { int32_t w, h, d, expected; };
    // The largest side decides, wherever it stands: 3 × 5 has highest bit 2 and so 3 levels, and
    // depth 16 alone gives 5.
    for (const Count& c : { Count{ 0, 0, 0, 0 }, Count{ 1, 1, 1, 1 }, Count{ 1024, 1, 1, 11 }, Count{ 3, 5, 1, 3 }, Count{ 256, 64, 1, 9 }, Count{ 2, 2, 16, 5 } })
        EXPECT_EQ(CalculateMipMapCount3D(c.w, c.h, c.d), c.expected) << c.w << "x" << c.h << "x" << c.d;
    // 256 × 64 RGBA32: 65536 + 16384 + 4096 + 1024 + 256 + 64 + 16 + 8 + 4.
    EXPECT_EQ(CalculateFullMipMapsSize(256, 64, kTexFormatRGBA32), 87388u);
    // The first two terms of the sum above, 65536 + 16384.
    EXPECT_EQ(CalculateMipMapsSize(256, 64, kTexFormatRGBA32, 2), 81920u);
    EXPECT_EQ(CalculateMipMapsSize(0, 64, kTexFormatRGBA32, 2), 0u);
    // Level 3 of 8 × 8 is a single pixel, yet it still occupies one whole 8-byte block.
    EXPECT_EQ(CalculateImageMipMapSize(8, 8, kTexFormatDXT1, 3), 8u);
}

TEST(ImageOperations, CreateMipMapOfAVolumeBlendsSlicePairs)
{
    // 4 × 4 × 3 Alpha8: slices 10, 30 and 200; level 1 is 2 × 2 × 1 from the
    // first two slices only, level 2 is 1 × 1 × 1.
    Bytes chain(48 + 4 + 1, 0xEE);
    // Distinct slice values show which ones were blended: (10 + 30) / 2 = 20, while any share of
    // the 200 would raise the result.
    memset(chain.data(), 10, 16);
    memset(chain.data() + 16, 30, 16);
    memset(chain.data() + 32, 200, 16);
    CreateMipMap(chain.data(), 4, 4, 3, kTexFormatAlpha8);
    // Level 0 takes 48 bytes; the 4 bytes of level 1 and the 1 byte of level 2 follow.
    EXPECT_EQ(Bytes(chain.begin() + 48, chain.end()), (Bytes{ 20, 20, 20, 20, 20 }));

    // Halves average through exact widening and truncating narrowing.
    const uint16_t a = 0x3C00, b = 0x3C01;
    // 2 × 2 × 2 RHalf: slice 0 all 1.0, slice 1 all 1 + 2^-10.
    std::vector<uint16_t> volume(8 + 1 + 1, 0);
    for (size_t i = 0; i < 4; ++i)
        volume[i] = a, volume[4 + i] = b;
    CreateMipMap(reinterpret_cast<uint8_t*>(volume.data()), 2, 2, 2, kTexFormatRHalf);
    EXPECT_EQ(volume[8], HalfConversion::FloatToHalf((half::ToFloat(a) + half::ToFloat(b)) * 0.5f));
    // The halfway value truncates down where rounding would go up.
    EXPECT_EQ(volume[8], 0x3C00);
    // A 2 × 2 × 2 volume has two levels, so the spare element after level 1 must keep its initial
    // 0.
    EXPECT_EQ(volume[9], 0);
}

TEST(ImageOperations, CreateMipMapWarnsAboutAZeroSide)
{
    Bytes data(16, 0xEE);
    LogCapture log;
    CreateMipMap(data.data(), 0, 4, 1, kTexFormatRGBA32);
    EXPECT_TRUE(log.ExpectMessage("Invalid width (0) or height (4) used for creating mipmaps.", kLogTypeWarning));
    // The early return must come before any write.
    EXPECT_EQ(data, Bytes(16, 0xEE));
}

TEST(ImageOperations, PadCompressedImage)
{
    struct Case { int32_t format; int32_t sw, sh, dw, dh; size_t blockBytes; int32_t edge; };
    // In blocks, the first case puts 1 × 2 into 3 × 3 and the second 2 × 1 into 3 × 3, so both
    // have rows and columns to fill. The second also has sides that are not multiples of the block
    // edge.
    const Case cases[] = { { kTexFormatDXT1, 4, 8, 12, 12, 8, 4 }, { kTexFormatASTC_RGB_6x6, 7, 6, 13, 13, 16, 6 } };
    for (const Case& c : cases)
        for (bool zeroFill : { false, true })
        {
            const size_t sourceRow = size_t((c.sw + c.edge - 1) / c.edge) * c.blockBytes;
            const size_t sourceRows = size_t((c.sh + c.edge - 1) / c.edge);
            const size_t destinationRow = size_t((c.dw + c.edge - 1) / c.edge) * c.blockBytes;
            const size_t destinationRows = size_t((c.dh + c.edge - 1) / c.edge);
            Bytes source(sourceRow * sourceRows);
            // Source bytes run from 1 to at most 32 and so cannot be mistaken for either filler, 0
            // or 0xEE.
            for (size_t i = 0; i < source.size(); ++i)
                source[i] = uint8_t(i + 1);
            Bytes destination(destinationRow * destinationRows, 0xEE);
            PadCompressedImage(c.format, source.data(), c.sw, c.sh, destination.data(), c.dw, c.dh, zeroFill);
            for (size_t row = 0; row < destinationRows; ++row)
                for (size_t i = 0; i < destinationRow; ++i)
                {
                    const uint8_t filler = zeroFill ? 0 : 0xEE;
                    const uint8_t expected = row < sourceRows && i < sourceRow ? source[row * sourceRow + i] : filler;
                    ASSERT_EQ(destination[row * destinationRow + i], expected) << c.format << " row " << row << " byte " << i;
                }
        }
}

TEST(ImageOperations, PadImageBorderRepeatsTheEdges)
{
    Bytes pixels = { 1, 2, 0, 3, 4, 0, 0, 0, 0 };
    PadImageBorder(ImageReference(3, 3, 3, kTexFormatAlpha8, pixels.data()), 2, 2);
    // Column 2 repeats 2 and 4, then row 2 copies the finished row 3, 4, 4.
    EXPECT_EQ(pixels, (Bytes{ 1, 2, 2, 3, 4, 4, 3, 4, 4 }));
}

TEST(ImageOperations, UnpackNormalMapImage)
{
    // In the first pixel alpha 255 gives x = 1 and green 128 a y slightly above 0, so 1 - x² - y²
    // is just negative and blue must be 0.
    Bytes pixels = { 0, 128, 0, 255, 0, 128, 0, 128 };
    UnpackNormalMapImage(ImageReference(2, 1, 8, kTexFormatRGBA32, pixels.data()));
    EXPECT_EQ(Bytes(pixels.begin(), pixels.begin() + 4), (Bytes{ 255, 128, 0, 255 }));
    // x and y near the centre: a normal pointing out, blue near 255.
    EXPECT_EQ(pixels[4], 128);
    // About 254.996 before truncation, hence not 255.
    EXPECT_EQ(pixels[6], 254);
    EXPECT_EQ(pixels[7], 255);
}

TEST(ImageOperations, DecodeValuesScaled)
{
    struct Case { int32_t usage; bool linear; int32_t colorSpace; float intensity; Vector4f expected; };
    // Usage 9 stands for the unlisted modes, and usage 4 has to ignore its intensity of 3.
    const Case cases[] = {
        { 1, false, 0, 0.5f, { 1, 1, 0, 0 } }, { 2, false, 0, 0.5f, { 2.5f, 1, 0, 1 } }, { 0, false, 0, 0.5f, { 0.5f, 1, 0, 0 } },
        { 4, true, 1, 3.0f, { 2, 1, -1, 0 } }, { 9, true, 1, 3.0f, { 1, 1, 0, 0 } }, { 7, true, 0, 1.0f, { 4.5947938f, 1, 0, 0 } },
        { 5, true, 0, 1.0f, { 34.493244f, 2.2f, 0, 1 } }, { 0, false, 1, 1.0f, { 1, 1, 0, 0 } },
    };
    for (const Case& c : cases)
    {
        const Vector4f v = GetTextureDecodeValuesScaled(c.usage, c.linear, c.colorSpace, c.intensity);
        // X alone can pass through the gamma conversion; the other components are plain constants
        // and are compared exactly.
        EXPECT_NEAR(v.x, c.expected.x, 1e-5f) << c.usage;
        EXPECT_EQ(v.y, c.expected.y) << c.usage;
        EXPECT_EQ(v.z, c.expected.z) << c.usage;
        EXPECT_EQ(v.w, c.expected.w) << c.usage;
    }
}

TEST(ImageOperations, TriangleBarycentricForTrianglesFacingEachAxis)
{
    // The triangles lie in the planes x = 0, y = 0 and z = 0, so each one takes a different branch
    // of the projection.
    const Vector3f corners[3][3] = {
        { { 0, 0, 0 }, { 0, 4, 0 }, { 0, 0, 4 } },
        { { 0, 0, 0 }, { 4, 0, 0 }, { 0, 0, 4 } },
        { { 0, 0, 0 }, { 4, 0, 0 }, { 0, 4, 0 } },
    };
    for (const auto& t : corners)
    {
        const Vector3f p = t[0] * 0.25f + t[1] * 0.5f + t[2] * 0.25f;
        const Vector3f w = TriangleBarycentric(t[0], t[1], t[2], p);
        // Exact comparison works because the values are small binary fractions: the doubled areas
        // are 4 and 8 out of 16.
        EXPECT_EQ(w.x, 0.25f);
        EXPECT_EQ(w.y, 0.5f);
        EXPECT_EQ(w.z, 0.25f);
    }
}
