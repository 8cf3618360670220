/*
 * Checks that an image reference keeps its pixel pointer only when the format and both sizes allow
 * it, and that clipping yields a view into the same memory. The tests compare addresses, so each
 * buffer stays on the test's stack while its references are used.
 */
#include <gtest/gtest.h>
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

TEST(ImageReference, InitKeepsPixelsOnlyForPixelBearingFormatsAndSizes)
{
    uint8_t pixels[64] = {};
    struct Case { int32_t width, height, rowBytes; uint32_t format; bool keeps; };
    const Case cases[] = {
        { 4, 4, 16, kTexFormatRGBA32, true }, { 4, 4, 8, kTexFormatDXT1, false }, { 4, 4, 4, 1000, true }, { 4, 4, 4, 1001, false },
        { 0, 4, 16, kTexFormatRGBA32, false }, { 4, -1, 16, kTexFormatRGBA32, false }, { 4, 4, 16, 0, false }, { 2, 2, 2, kTexFormatR8, true },
    };
    for (const Case& c : cases)
    {
        const ImageReference image(c.width, c.height, c.rowBytes, c.format, pixels);
        EXPECT_EQ(image.GetImageData(), c.keeps ? pixels : nullptr) << c.format << " " << c.width << "x" << c.height;
        // The sizes and the format stay as given even when the pixels are dropped, -1 included.
        EXPECT_EQ(image.GetWidth(), c.width);
        EXPECT_EQ(image.GetHeight(), c.height);
        EXPECT_EQ(image.GetRowBytes(), c.rowBytes);
        EXPECT_EQ(image.GetFormat(), c.format);
    }
}

TEST(ImageReference, ClipImageClampsTheOriginAndTheSize)
{
    uint8_t pixels[8 * 8 * 4] = {};
    const ImageReference image(8, 8, 32, kTexFormatRGBA32, pixels);
    // The size is cut to what the clamped origin leaves: x -5 becomes 0 and leaves 8 of the 10
    // columns asked for, y 2 leaves 8 - 2 = 6 rows.
    const ImageReference clipped = image.ClipImage(-5, 2, 10, 100);
    EXPECT_EQ(clipped.GetWidth(), 8);
    EXPECT_EQ(clipped.GetHeight(), 6);
    EXPECT_EQ(clipped.GetRowBytes(), 32);
    EXPECT_EQ(clipped.GetImageData(), pixels + 2 * 32);
    const ImageReference inside = image.ClipImage(3, 1, 2, 2);
    // One row of 32 bytes plus three pixels of 4.
    EXPECT_EQ(inside.GetImageData(), pixels + 32 + 12);
    EXPECT_EQ(image.ClipImage(9, 0, 4, 4).GetImageData(), nullptr);
    const ImageReference empty = ImageReference(8, 8, 32, kTexFormatDXT1, pixels).ClipImage(0, 0, 4, 4);
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetFormat(), uint32_t(kTexFormatDXT1));
}
