/*
 * Checks ASTC decoding through DecompressNativeTextureFormat against colours known in advance, a
 * sentinel-filled destination and Mesa's decoder, and from two threads at once. Constant-colour
 * blocks built by hand give exact expected pixels without an encoder, while the Mesa comparison
 * first encodes a generated image with astcenc to get blocks with varying content. That comparison
 * needs a working headless GL context and is skipped when Mesa's side returns no pixels.
 */
#include <gtest/gtest.h>
#include <astcenc.h>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>
#include "Runtime/GfxDevice/opengles/GLTestSupport.h"
#include "Runtime/GfxDevice/Image/MesaDecodeTestSupport.h"
#include "Runtime/GfxDevice/Image/TextureDecompression.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
// A void-extent block: one constant colour (16 bits per channel) for the
// whole block whatever its footprint.
std::vector<uint8_t> VoidExtentBlock(uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    std::vector<uint8_t> block = { 0xFC, 0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF };
    for (uint8_t channel : { r, g, b, a })
    {
        // Repeating the byte widens 8 bits to 16 exactly: 200 (0xC8) becomes 0xC8C8 = 200 * 257,
        // which narrows back to 200, so the tests can compare for equality. Two equal bytes also
        // make their order irrelevant.
        block.push_back(channel);
        block.push_back(channel);
    }
    return block;
}

std::vector<uint8_t> VoidExtentImage(int32_t format, int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b, uint8_t a)
{
    const std::vector<uint8_t> block = VoidExtentBlock(r, g, b, a);
    std::vector<uint8_t> data;
    for (size_t i = 0; i < CalculateImageSize(width, height, format) / 16; ++i)
        data.insert(data.end(), block.begin(), block.end());
    return data;
}

// A smooth colourful test image with some noise, RGBA32.
std::vector<uint8_t> TestImage(int32_t width, int32_t height)
{
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    // A fixed seed makes the noise, and so the whole image, the same on every run.
    uint32_t noise = 12345;
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            noise = noise * 1103515245u + 12345u;
            uint8_t* p = pixels.data() + (size_t(y) * width + x) * 4;
            // The ramps reach 255 at the last column and row, so both sizes must be at least 2 or
            // the division is by zero. At width 64, x = 50 gives 50 * 255 / 63 = 202.
            p[0] = uint8_t(x * 255 / (width - 1));
            p[1] = uint8_t(y * 255 / (height - 1));
            p[2] = uint8_t(((x + y) * 4 + (noise >> 28)) & 255);
            p[3] = uint8_t(255 - x * 2);
        }
    return pixels;
}

std::vector<uint8_t> EncodeWithCodec(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, int32_t footprint)
{
    astcenc_config config;
    astcenc_context* context = nullptr;
    // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and this function
    // returns a vector.
    EXPECT_EQ(astcenc_config_init(ASTCENC_PRF_LDR, footprint, footprint, 1, ASTCENC_PRE_FAST, 0, &config), ASTCENC_SUCCESS);
    EXPECT_EQ(astcenc_context_alloc(&config, 1, &context), ASTCENC_SUCCESS);
    void* slices[1] = { const_cast<uint8_t*>(pixels.data()) };
    astcenc_image image{ unsigned(width), unsigned(height), 1, ASTCENC_TYPE_U8, slices };
    const astcenc_swizzle swizzle = { ASTCENC_SWZ_R, ASTCENC_SWZ_G, ASTCENC_SWZ_B, ASTCENC_SWZ_A };
    // Whole blocks, rounded up, at 16 bytes each: 64 x 64 at footprint 8 is 8 * 8 * 16 = 1024
    // bytes.
    std::vector<uint8_t> data((width + footprint - 1) / footprint * ((height + footprint - 1) / footprint) * 16);
    EXPECT_EQ(astcenc_compress_image(context, &image, &swizzle, data.data(), data.size(), 0), ASTCENC_SUCCESS);
    astcenc_context_free(context);
    return data;
}
}

TEST(ASTCDecompression, VoidExtentBlocksOfEveryFootprintDecodeToTheirColor)
{
    // The loop relies on the ASTC formats having consecutive values between the two named here.
    for (int32_t format = kTexFormatASTC_RGB_4x4; format <= kTexFormatASTC_RGBA_12x12; ++format)
    {
        // Neither 13 nor 7 is a multiple of a tested footprint, so blocks at the right and bottom
        // edges are only partly used.
        const int32_t width = 13, height = 7;
        const std::vector<uint8_t> data = VoidExtentImage(format, width, height, 200, 100, 50, 180);
        std::vector<uint8_t> pixels(size_t(width) * height * 4, 0);
        ASSERT_TRUE(DecompressNativeTextureFormat(format, kTexFormatRGBA32, width, height, data.data(), width, height, pixels.data()));
        for (size_t i = 0; i < pixels.size(); i += 4)
            ASSERT_EQ((std::vector<uint8_t>(pixels.begin() + i, pixels.begin() + i + 4)), (std::vector<uint8_t>{ 200, 100, 50, 180 }))
                << "format " << format << " pixel " << i / 4;
    }
}

TEST(ASTCDecompression, RowsAreCopiedIntoTheDestinationStride)
{
    const std::vector<uint8_t> data = VoidExtentImage(kTexFormatASTC_RGBA_4x4, 4, 4, 9, 8, 7, 6);
    // A wider destination keeps its extra columns; fewer rows than the image
    // leave the rest alone.
    std::vector<uint8_t> pixels(6 * 4 * 4, 0xEE);
    // The buffer is 6 pixels wide and 4 rows high but only 3 rows are offered, so row 3 and
    // columns 4 and 5 must keep 0xEE.
    ASSERT_TRUE(DecompressNativeTextureFormat(kTexFormatASTC_RGBA_4x4, kTexFormatRGBA32, 4, 4, data.data(), 6, 3, pixels.data()));
    for (int32_t y = 0; y < 4; ++y)
        for (int32_t x = 0; x < 6; ++x)
        {
            const uint8_t* p = pixels.data() + (y * 6 + x) * 4;
            const bool written = y < 3 && x < 4;
            EXPECT_EQ(p[0], written ? 9 : 0xEE) << x << ", " << y;
        }
}

TEST(ASTCDecompression, CodecEncodedImagesDecodeLikeMesa)
{
    HeadlessGLContext context;
    ASSERT_TRUE(context.IsReady());
    const std::vector<uint8_t> source = TestImage(64, 64);
    struct Case { int32_t format; int32_t footprint; GLenum internalFormat; };
    const Case cases[] = { { kTexFormatASTC_RGBA_4x4, 4, GL_COMPRESSED_RGBA_ASTC_4x4_KHR }, { kTexFormatASTC_RGBA_8x8, 8, GL_COMPRESSED_RGBA_ASTC_8x8_KHR } };
    for (const Case& c : cases)
    {
        const std::vector<uint8_t> data = EncodeWithCodec(source, 64, 64, c.footprint);
        std::vector<uint8_t> ours(64 * 64 * 4);
        ASSERT_TRUE(DecompressNativeTextureFormat(c.format, kTexFormatRGBA32, 64, 64, data.data(), 64, 64, ours.data()));
        const std::vector<uint8_t> mesa = DecodeWithMesa(data, c.internalFormat, 64, 64, "GL_KHR_texture_compression_astc_ldr");
        // GTEST_SKIP leaves the whole test, so an empty result for the first case also drops the
        // second.
        if (mesa.empty())
            GTEST_SKIP() << "the driver does not decode ASTC";
        int32_t worst = 0;
        for (size_t i = 0; i < ours.size(); ++i)
            worst = std::max(worst, std::abs(int32_t(ours[i]) - int32_t(mesa[i])));
        EXPECT_LE(worst, 1) << "footprint " << c.footprint;
        // The decode is the image, not a constant: it stays near the source.
        EXPECT_NEAR(ours[(10 * 64 + 50) * 4], source[(10 * 64 + 50) * 4], 24);
    }
}

TEST(ASTCDecompression, TwoThreadsDecodeAtOnce)
{
    // Both images use the same 6x6 footprint, the case in which DecompressASTC has its callers
    // share one context and its lock.
    const std::vector<uint8_t> red = VoidExtentImage(kTexFormatASTC_RGB_6x6, 96, 96, 255, 0, 0, 255);
    const std::vector<uint8_t> blue = VoidExtentImage(kTexFormatASTC_RGB_6x6, 96, 96, 0, 0, 255, 255);
    bool redRight = true, blueRight = true;
    auto decode = [](const std::vector<uint8_t>& data, uint8_t r, uint8_t b, bool& right) {
        std::vector<uint8_t> pixels(96 * 96 * 4);
        for (int round = 0; round < 20; ++round)
        {
            // Wipes the previous round's pixels, so a decode that wrote nothing cannot pass on old
            // results.
            std::fill(pixels.begin(), pixels.end(), 0x11);
            right = right && DecompressNativeTextureFormat(kTexFormatASTC_RGB_6x6, kTexFormatRGBA32, 96, 96, data.data(), 96, 96, pixels.data());
            for (size_t i = 0; i < pixels.size(); i += 4)
                right = right && pixels[i] == r && pixels[i + 1] == 0 && pixels[i + 2] == b && pixels[i + 3] == 255;
        }
    };
    std::thread first([&] { decode(red, 255, 0, redRight); });
    std::thread second([&] { decode(blue, 0, 255, blueRight); });
    // The flags are read only after both joins; until then each belongs to one thread, so neither
    // needs a lock.
    first.join();
    second.join();
    EXPECT_TRUE(redRight);
    EXPECT_TRUE(blueRight);
}
