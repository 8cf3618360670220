/*
 * Checks the format rules against literal tables: each code's properties, image and upload sizes,
 * mip choice, decompression targets and warnings, and byte swapping. Tests that depend on the
 * device first set the fields they need through ScopedGraphicsCaps, because the functions read the
 * caps when called. Console output is read back through ConsoleCapture.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/Graphics/GraphicsTestSupport.h"
#include "Runtime/GfxDevice/Image/TextureDecompression.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Tests/Support/ConsoleCapture.h"

namespace
{
// Per code: bytes per pixel, block width, minimum decompress size, and the
// predicates as letters: C compressed, V valid, F float, H half, D HDR,
// A alpha, P pixel-bearing.
struct FormatRow
{
    int32_t code;
    int32_t bytes;
    int32_t blockWidth;
    int32_t minDecompress;
    // A missing letter is an expectation too: that predicate must then return false.
    const char* flags;
};

std::vector<FormatRow> FormatTable()
{
    std::vector<FormatRow> rows = {
        { 0, 0, 1, 1, "" }, { 1, 1, 1, 1, "VAP" }, { 2, 2, 1, 1, "VAP" }, { 3, 3, 1, 1, "VP" },
        { 4, 4, 1, 1, "VAP" }, { 5, 4, 1, 1, "VAP" }, { 6, 16, 1, 1, "VFDAP" }, { 7, 2, 1, 1, "VP" },
        { 8, 3, 1, 1, "VP" }, { 9, 2, 1, 1, "VA" }, { 10, 0, 4, 4, "CV" }, { 11, 0, 4, 4, "CVA" },
        { 12, 0, 4, 4, "CVA" }, { 13, 2, 1, 1, "VAP" }, { 14, 4, 1, 1, "VAP" }, { 15, 2, 1, 1, "VHDP" },
        { 16, 4, 1, 1, "VHDP" }, { 17, 8, 1, 1, "VHDAP" }, { 18, 4, 1, 1, "VFDP" }, { 19, 8, 1, 1, "VFDP" },
        { 20, 16, 1, 1, "VFDAP" }, { 21, 2, 1, 1, "VP" }, { 22, 4, 1, 1, "VDP" }, { 23, 12, 1, 1, "VFDP" },
        { 24, 0, 4, 4, "CVD" }, { 25, 0, 4, 4, "CVA" }, { 26, 0, 4, 4, "CV" }, { 27, 0, 4, 4, "CV" },
        { 28, 0, 4, 1, "C" }, { 29, 0, 4, 1, "C" }, { 30, 0, 1, 16, "CV" }, { 31, 0, 1, 16, "CVA" },
        { 32, 0, 1, 8, "CV" }, { 33, 0, 1, 8, "CVA" }, { 34, 0, 4, 4, "CV" }, { 35, 0, 4, 4, "CV" },
        { 36, 0, 4, 4, "CVA" }, { 37, 0, 1, 1, "" }, { 38, 0, 1, 1, "" }, { 39, 0, 1, 1, "" }, { 40, 0, 1, 1, "" },
        { 41, 0, 4, 4, "CV" }, { 42, 0, 4, 4, "CV" }, { 43, 0, 4, 4, "CV" }, { 44, 0, 4, 4, "CV" },
        { 45, 0, 4, 4, "CV" }, { 46, 0, 4, 4, "CVA" }, { 47, 0, 4, 4, "CVA" },
        { 60, 0, 1, 8, "V" }, { 61, 0, 1, 8, "VA" }, { 62, 2, 1, 1, "VP" }, { 63, 1, 1, 1, "VP" },
        { 1000, 4, 1, 1, "P" },
    };
    // The twelve ASTC codes differ only in alpha, which starts at 54. Their block width and
    // minimum size are 1, since neither mask for 4x4 blocks includes them.
    for (int32_t code = 48; code <= 59; ++code)
        rows.push_back({ code, 0, 1, 1, code >= 54 ? "CVA" : "CV" });
    return rows;
}

bool Has(const char* flags, char letter)
{
    return strchr(flags, letter) != nullptr;
}
}

TEST(TextureFormat, EveryCodeAnswersItsTableRow)
{
    const std::vector<FormatRow> rows = FormatTable();
    // Codes 0-63 and 1000: 53 rows written out plus the 12 ASTC rows added by the loop. A dropped
    // row would otherwise go unnoticed.
    ASSERT_EQ(rows.size(), 65u);
    for (const FormatRow& row : rows)
    {
        SCOPED_TRACE(row.code);
        // Used twice below: as the expected predicate and to force the uncompressed size to 0.
        const bool compressed = Has(row.flags, 'C');
        EXPECT_EQ(GetBytesFromTextureFormat(row.code), row.bytes);
        EXPECT_EQ(GetUncompressedBytesPerPixel(row.code), compressed ? 0 : row.bytes);
        EXPECT_EQ(IsCompressedTextureFormat(row.code), compressed);
        EXPECT_EQ(IsValidTextureFormat(row.code), Has(row.flags, 'V'));
        EXPECT_EQ(IsFloatTextureFormat(row.code), Has(row.flags, 'F'));
        EXPECT_EQ(IsHalfTextureFormat(row.code), Has(row.flags, 'H'));
        EXPECT_EQ(IsHDRTextureFormat(row.code), Has(row.flags, 'D'));
        EXPECT_EQ(HasAlphaTextureFormat(row.code), Has(row.flags, 'A'));
        EXPECT_EQ(IsPixelBearingTextureFormat(row.code), Has(row.flags, 'P'));
        EXPECT_EQ(GetTextureFormatBlockWidth(row.code), row.blockWidth);
        EXPECT_EQ(GetTextureFormatMinDecompressSize(row.code), row.minDecompress);
    }
}

TEST(TextureFormat, ImageSizes)
{
    struct Case { int32_t w, h, format; size_t size; };
    // Covers the minimum sizes (1x1 PVRTC is 32 bytes), the step to another block (ASTC 5x5 goes
    // from 16 bytes at 5x5 to 64 at 6x6), formats without a computable size, and sides that are
    // not positive. The last case is 2^36 bytes, which a 32-bit calculation would lose.
    const Case cases[] = {
        { 1, 1, kTexFormatDXT1, 8 }, { 5, 5, kTexFormatDXT5, 64 }, { 1, 1, kTexFormatPVRTC_RGB2, 32 },
        { 1, 1, kTexFormatPVRTC_RGBA4, 32 }, { 2, 2, kTexFormatETC_RGB4, 8 }, { 2, 2, kTexFormatETC2_RGBA8, 16 },
        { 5, 5, kTexFormatASTC_RGB_5x5, 16 }, { 6, 6, kTexFormatASTC_RGB_5x5, 64 }, { 13, 1, kTexFormatASTC_RGBA_12x12, 32 },
        { 3, 5, kTexFormatRG16Packed, 30 }, { 3, 2, kTexFormatRGB24, 18 }, { 2, 2, kTexFormatRGBAFloat, 64 },
        { 4, 4, kTexFormatDXT1Crunched, 0 }, { 4, 4, kTexFormatDXT5Crunched, 0 }, { 0, 4, kTexFormatRGBA32, 0 },
        { 4, -1, kTexFormatDXT1, 0 }, { 65536, 65536, kTexFormatRGBAFloat, size_t(65536) * 65536 * 16 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(CalculateImageSize(c.w, c.h, c.format), c.size) << c.w << "x" << c.h << " format " << c.format;
}

TEST(TextureFormat, UploadSizeFollowsTheDeviceSupport)
{
    struct Case { int32_t npot; bool compressedNeedsPot; int32_t size; bool mips; int32_t format; int32_t expected; };
    // Rows differ in few inputs to separate the rules. With level 1 and the power-of-two flag, 100
    // without mips becomes 128 for DXT1 but stays 100 for RGBA32, which needs mips to reach 128.
    // ETC at 30 gives 32 at every level, by block rounding alone at levels 1 and 2, while PVRTC
    // keeps 30. The last two rows reach the 2^30 limit, one with the power-of-two step and one
    // through block rounding only.
    const Case cases[] = {
        { 2, false, 100, false, kTexFormatDXT1, 100 }, { 0, false, 100, false, kTexFormatDXT1, 128 },
        { 1, true, 100, false, kTexFormatDXT1, 128 }, { 1, false, 100, false, kTexFormatDXT1, 100 },
        { 1, true, 100, true, kTexFormatRGBA32, 128 }, { 2, true, 100, true, kTexFormatRGBA32, 100 },
        { 1, true, 100, false, kTexFormatRGBA32, 100 },
        { 0, false, 30, false, kTexFormatETC_RGB4, 32 }, { 1, false, 30, false, kTexFormatETC_RGB4, 32 },
        { 2, false, 30, false, kTexFormatETC_RGB4, 32 }, { 2, false, 30, false, kTexFormatPVRTC_RGB4, 30 },
        { 0, false, 0x7FFFFFFF, false, kTexFormatDXT5, 1 << 30 }, { 2, false, 0x7FFFFFFE, false, kTexFormatETC2_RGB, 1 << 30 },
    };
    for (const Case& c : cases)
    {
        // The caps must be in place before the call, and each case sets both fields that the size
        // depends on.
        ScopedGraphicsCaps caps;
        caps->npotSupport = c.npot;
        caps->compressedTexturesNeedPowerOfTwo = c.compressedNeedsPot;
        EXPECT_EQ(GetUploadTextureSize(c.size, c.mips, c.format), c.expected) << c.size << " npot " << c.npot << " format " << c.format;
    }
    // Level 1 is the only one where the answer depends on mips.
    ScopedGraphicsCaps caps;
    caps->npotSupport = 1;
    EXPECT_TRUE(IsNPOTTextureAllowed(false));
    EXPECT_FALSE(IsNPOTTextureAllowed(true));
}

TEST(TextureFormat, MipLevelForSize)
{
    EXPECT_EQ(CalculateMipLevelForSize(1024, 512, 256, 256), 2);
    // Sizes that are not powers of two use the floor of their logs: 1000 gives 9 and 250 gives 7,
    // a difference of 2.
    EXPECT_EQ(CalculateMipLevelForSize(1000, 64, 250, 64), 2);
    // A larger target gives 6 - 8 = -2, which is raised to 0.
    EXPECT_EQ(CalculateMipLevelForSize(64, 64, 256, 256), 0);
    // The width alone would choose level 0; the height, 4 - 0, decides.
    EXPECT_EQ(CalculateMipLevelForSize(256, 16, 256, 1), 4);
}

TEST(TextureFormat, UnsupportedCompressedFormatsAndTheirTarget)
{
    ScopedGraphicsCaps caps;
    // Each flag the test relies on is set here, so the results do not hang on the defaults. RGBA32
    // is marked unsupported on purpose: it must still not count as an unsupported compressed
    // format, and it must still be the fallback target.
    caps->supportsTextureFormat[kTexFormatDXT1] = 1;
    caps->supportsTextureFormat[kTexFormatBC6H] = 0;
    caps->supportsTextureFormat[kTexFormatRGBAHalf] = 0;
    caps->supportsTextureFormat[kTexFormatRGBA32] = 0;
    EXPECT_FALSE(IsCompressedFormatUnsupported(kTexFormatDXT1));
    EXPECT_TRUE(IsCompressedFormatUnsupported(kTexFormatBC6H));
    EXPECT_FALSE(IsCompressedFormatUnsupported(kTexFormatRGBA32));
    EXPECT_EQ(GetDecompressionTargetFormat(kTexFormatBC6H), kTexFormatRGBA32);
    // Only this flag changes, so it alone accounts for the new BC6H target. BC7 below keeps RGBA32
    // even with half floats available.
    caps->supportsTextureFormat[kTexFormatRGBAHalf] = 1;
    EXPECT_EQ(GetDecompressionTargetFormat(kTexFormatBC6H), kTexFormatRGBAHalf);
    EXPECT_EQ(GetDecompressionTargetFormat(kTexFormatBC7), kTexFormatRGBA32);
}

TEST(TextureFormat, DecompressionWarningsGoToTheConsole)
{
    struct Case { int32_t format; const char* family; };
    // One code for each family name. Several sit at the edge of their range, such as 44 and 45,
    // where EAC passes to ETC2.
    const Case cases[] = { { 11, "DXT" }, { 31, "PVRTC" }, { 34, "ETC" }, { 36, "ATC" }, { 44, "EAC" }, { 45, "ETC2" },
        { 59, "ASTC" }, { 24, "BC6H/BC7" }, { 27, "BC4/BC5" }, { 28, "Crunch" } };
    for (const Case& c : cases)
    {
        // Created inside the loop so that the line count covers a single warning.
        ConsoleCapture console;
        PrintDecompressionWarning(c.format);
        ASSERT_EQ(console.Lines().size(), 1u);
        EXPECT_EQ(console.Text(), std::string("WARNING: ") + c.family + " texture format is not supported, decompressing texture\n");
    }
    ConsoleCapture console;
    // Code 60 belongs to no family range, so the message carries the number.
    PrintDecompressionWarning(60);
    EXPECT_EQ(console.Text(), "WARNING: Compressed texture format (60) is not supported, decompressing texture\n");
}

TEST(TextureFormat, DecompressionOfAFormatWithoutDecoderWritesNothing)
{
    uint8_t source[8] = {};
    // Uncompressed RGBA32 is in the list too: it must be refused rather than copied.
    for (int32_t format : { kTexFormatDXT1, kTexFormatBC7, kTexFormatATC_RGB4, kTexFormatRGBA32, kTexFormatDXT1Crunched })
    {
        uint8_t destination[64];
        // The fill is not zero, so a decoder that only cleared the 4 * 4 * 4 bytes would also be
        // caught.
        memset(destination, 0xAB, sizeof(destination));
        EXPECT_FALSE(DecompressNativeTextureFormat(format, kTexFormatRGBA32, 4, 4, source, 4, 4, destination));
        for (uint8_t byte : destination)
            ASSERT_EQ(byte, 0xAB);
    }
}

TEST(TextureFormat, ByteSwapTouchesOnlyWordFormats)
{
    // Eight different values, so that a swap of the wrong pair, or one that stops after the first
    // word, shows up.
    const uint8_t original[8] = { 1, 2, 3, 4, 5, 6, 7, 8 };
    struct Case { int32_t format; uint8_t expected[8]; };
    // RGBAFloat and RHalf also hold multi-byte components but must come back unchanged; ARGBFloat
    // is the only float format that is swapped.
    const Case cases[] = {
        { kTexFormatARGB4444, { 2, 1, 4, 3, 6, 5, 8, 7 } }, { kTexFormatRGB565, { 2, 1, 4, 3, 6, 5, 8, 7 } },
        { kTexFormatRGBA4444, { 2, 1, 4, 3, 6, 5, 8, 7 } }, { kTexFormatARGBFloat, { 4, 3, 2, 1, 8, 7, 6, 5 } },
        { kTexFormatRGBAFloat, { 1, 2, 3, 4, 5, 6, 7, 8 } }, { kTexFormatRHalf, { 1, 2, 3, 4, 5, 6, 7, 8 } },
        { kTexFormatRGBA32, { 1, 2, 3, 4, 5, 6, 7, 8 } },
    };
    for (const Case& c : cases)
    {
        uint8_t data[8];
        // The swap works in place, so each case starts from a new copy.
        memcpy(data, original, 8);
        ByteSwapTextureData(c.format, data, 8);
        EXPECT_EQ(0, memcmp(data, c.expected, 8)) << "format " << c.format;
    }
}
