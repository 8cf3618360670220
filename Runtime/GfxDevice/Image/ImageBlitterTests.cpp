/*
 * Runs small blits, clears and flips on hand-written pixels and compares the resulting bytes with
 * worked-out values. A destination given no content starts as 0xEE filler, so a pixel that must
 * stay untouched, or a blit that must draw nothing, shows up as that filler. The fixture owns the
 * bytes and its image reference points into them, so what a call writes through the reference is
 * read back from the fixture. The tests share no state, and the expected bytes of 16-bit formats
 * are in little-endian order.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/Image/ImageBlitter.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Tests/Support/LogSink.h"

namespace
{
using Bytes = std::vector<uint8_t>;

// Pixels of one format with a given row pitch, and a reference onto them.
struct BlitterImage
{
    // Empty content asks for filler rows. Given content is taken as it is, so it must hold height
    // times rowBytes bytes, padding included.
    BlitterImage(uint32_t format, int32_t width, int32_t height, int32_t bytesPerPixel, Bytes content = {}, int32_t padding = 0)
        : rowBytes(width * bytesPerPixel + padding), pixels(content.empty() ? Bytes(size_t(rowBytes) * height, 0xEE) : std::move(content)),
          image(width, height, rowBytes, format, pixels.data())
    {
    }
    // The order of these three members matters: they are initialised as declared, pixels is sized
    // from rowBytes, and image takes the address of the storage in pixels. Resizing pixels later,
    // or copying the fixture, would leave image pointing at another buffer.
    int32_t rowBytes;
    Bytes pixels;
    ImageReference image;
};

Bytes BlitterFloatBytes(std::initializer_list<float> values)
{
    // The floats keep the host's byte order, so comparisons against these bytes are bit-exact,
    // with no tolerance.
    Bytes bytes(values.size() * 4);
    memcpy(bytes.data(), values.begin(), bytes.size());
    return bytes;
}
}

TEST(ImageBlitter, CopiesHonourEachSidesRowsAndTheCommonRegion)
{
    // Same format and size: rows copied across different row pitches.
    BlitterImage source(kTexFormatRGB24, 2, 2, 3, { 1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12, 0, 0 }, 2);
    // The source pitch is 8 bytes against 6 here; one straight copy of the block would carry the
    // zero padding into the second row.
    BlitterImage same(kTexFormatRGB24, 2, 2, 3);
    BlitImagePixels(source.image, same.image, kImageBlitCopy);
    EXPECT_EQ(same.pixels, (Bytes{ 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));

    // Mode 0 between sizes: only the common top-left region, converted.
    BlitterImage wide(kTexFormatARGB32, 3, 1, 4);
    // The common region is two pixels by one: each RGB triple gains an alpha of 255 in front, and
    // the third pixel keeps its filler.
    BlitImagePixels(source.image, wide.image, kImageBlitCopy);
    EXPECT_EQ(wide.pixels, (Bytes{ 255, 1, 2, 3, 255, 4, 5, 6, 0xEE, 0xEE, 0xEE, 0xEE }));
}

// Blending drops the fraction: 255 * 0x5555 / 0x10000 is 84.99 and gives 84, and the last sample,
// at 0xFFFF, gives 254 and not 255. From 4 to 2, each sample averages two neighbours: (0 + 100) /
// 2 = 50 and (200 + 40) / 2 = 120.
TEST(ImageBlitter, ScaledSamplingPositions)
{
    struct Case { int32_t mode; int32_t sw, sh; Bytes source; int32_t dw, dh; Bytes expected; };
    const Case cases[] = {
        // Point 2 -> 4: step 0x8000 from 0x4000: columns 0, 0, 1, 1.
        { kImageBlitPoint, 2, 1, { 10, 20 }, 4, 1, { 10, 10, 20, 20 } },
        // Bilinear 2 -> 4 samples at 0, 0x5555, 0xAAAA and 0xFFFF.
        { kImageBlitBilinear, 2, 1, { 0, 255 }, 4, 1, { 0, 84, 169, 254 } },
        // Bilinear 4 -> 2: step 0x20000 from 0x8000, centres at 0.5 and 2.5.
        { kImageBlitBilinear, 4, 1, { 0, 100, 200, 40 }, 2, 1, { 50, 120 } },
        // One pixel wide: a zero step across, rows blended down.
        { kImageBlitBilinear, 1, 2, { 0, 255 }, 1, 4, { 0, 84, 169, 254 } },
    };
    for (const Case& c : cases)
    {
        BlitterImage source(kTexFormatAlpha8, c.sw, c.sh, 1, c.source);
        BlitterImage destination(kTexFormatAlpha8, c.dw, c.dh, 1);
        BlitImagePixels(source.image, destination.image, c.mode);
        EXPECT_EQ(destination.pixels, c.expected) << "mode " << c.mode << " " << c.sw << "x" << c.sh;
    }
}

TEST(ImageBlitter, ScaledIntegerBlitsRunInTheirWorkingFormat)
{
    // 565 to ARGB4444: scaled in 5-6-5 with five-bit weights (red 0, 9, 20,
    // 30 of 31), then converted; in ARGB32 the second pixel would get 5.
    BlitterImage source(kTexFormatRGB565, 2, 1, 2, { 0x00, 0x00, 0x00, 0xF8 });
    BlitterImage destination(kTexFormatARGB4444, 4, 1, 2);
    BlitImagePixels(source.image, destination.image, kImageBlitBilinear);
    // Position 0x5555 has the five-bit weight 10, so red 31 becomes 31 * 10 / 32 = 9, and dropping
    // to four bits gives 4. In the same way 20 gives 10 and 30 gives 15.
    const uint8_t expectedRed[] = { 0, 4, 10, 15 };
    // The odd byte is the high half of the pixel: alpha nibble 15 above the red nibble.
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(uint32_t(destination.pixels[size_t(i) * 2 + 1]), 0xF0u | expectedRed[i]) << i;

    // RGB24 to BGRA32: preconverted to BGRA32, then scaled; alpha is opaque.
    BlitterImage rgb(kTexFormatRGB24, 2, 1, 3, { 0, 100, 200, 255, 0, 100 });
    BlitterImage bgra(kTexFormatBGRA32, 4, 1, 4);
    BlitImagePixels(rgb.image, bgra.image, kImageBlitBilinear);
    // Falling channels are cut the same way: blue from 200 to 100 is 166.67 a third of the way and
    // gives 166.
    EXPECT_EQ(bgra.pixels, (Bytes{ 200, 100, 0, 255, 166, 66, 84, 255, 133, 33, 169, 255, 100, 0, 254, 255 }));
}

TEST(ImageBlitter, FloatBlits)
{
    // Scaling between two float formats is refused with an error.
    {
        BlitterImage half(kTexFormatRGBAHalf, 2, 1, 8, Bytes(16, 0));
        BlitterImage floats(kTexFormatRGBAFloat, 4, 1, 16);
        // The capture has to exist before the blit that logs.
        LogCapture log;
        BlitImagePixels(half.image, floats.image, kImageBlitBilinear);
        EXPECT_TRUE(log.ExpectMessage("Bilinear floating-point blitter is not supported for different pixel formats", kLogTypeError));
        EXPECT_EQ(floats.pixels, Bytes(64, 0xEE));
    }
    // Float to ARGB32 scaled: bilinear in the float format, then to bytes,
    // point mode included.
    for (int32_t mode : { kImageBlitPoint, kImageBlitBilinear })
    {
        // Samples at 0, 1/3, 2/3 and 1 give bytes 0, 85, 170 and 255. Point sampling would give 0,
        // 0, 255, 255, so the shared expectation holds only if both modes blend.
        BlitterImage floats(kTexFormatRGBAFloat, 2, 1, 16, BlitterFloatBytes({ 0, 0, 0, 1, 1, 1, 1, 1 }));
        BlitterImage argb(kTexFormatARGB32, 4, 1, 4);
        BlitImagePixels(floats.image, argb.image, mode);
        EXPECT_EQ(argb.pixels, (Bytes{ 255, 0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255 })) << mode;
    }
    // Integer to float, scaled through a float scratch image.
    BlitterImage alpha(kTexFormatAlpha8, 2, 1, 1, { 0, 255 });
    BlitterImage rFloat(kTexFormatRFloat, 3, 1, 4);
    BlitImagePixels(alpha.image, rFloat.image, kImageBlitBilinear);
    // Alpha8 supplies no colour, so red is 0; zeros in place of the filler show that the blit did
    // draw.
    EXPECT_EQ(rFloat.pixels, BlitterFloatBytes({ 0, 0, 0 }));
    BlitterImage argbFloat(kTexFormatARGBFloat, 3, 1, 16);
    BlitImagePixels(alpha.image, argbFloat.image, kImageBlitBilinear);
    // Alpha comes first in each pixel. The middle sample is exactly 0.5 and the last a full 1,
    // without the loss of the integer blends.
    EXPECT_EQ(argbFloat.pixels, BlitterFloatBytes({ 0, 0, 0, 0, 0.5f, 0, 0, 0, 1, 0, 0, 0 }));
}

TEST(ImageBlitter, BlitsWithoutConvertersOrBeyondTheFixedPointRangeDrawNothing)
{
    BlitterImage r8(kTexFormatR8, 2, 2, 1, { 1, 2, 3, 4 });
    for (int32_t mode : { kImageBlitCopy, kImageBlitPoint, kImageBlitBilinear })
    {
        // Equal sizes suit the plain copy; a width of 3 against 2 forces the scaled path.
        BlitterImage rgba(kTexFormatRGBA32, mode == kImageBlitCopy ? 2 : 3, 2, 4);
        const Bytes before = rgba.pixels;
        BlitImagePixels(r8.image, rgba.image, mode);
        EXPECT_EQ(rgba.pixels, before) << mode;
        BlitterImage floats(kTexFormatRFloat, mode == kImageBlitCopy ? 2 : 3, 2, 4);
        BlitImagePixels(r8.image, floats.image, mode);
        EXPECT_EQ(floats.pixels, Bytes(floats.pixels.size(), 0xEE)) << mode;
    }
    // 40000 shifted left by 16 bits does not fit a signed 32-bit position. The unscaled copy below
    // has no such limit and takes the first two pixels.
    BlitterImage huge(kTexFormatAlpha8, 40000, 1, 1, Bytes(40000, 7));
    BlitterImage small(kTexFormatAlpha8, 2, 1, 1);
    BlitImagePixels(huge.image, small.image, kImageBlitBilinear);
    EXPECT_EQ(small.pixels, Bytes(2, 0xEE));
    BlitImagePixels(huge.image, small.image, kImageBlitCopy);
    EXPECT_EQ(small.pixels, Bytes(2, 7));
}

TEST(ImageBlitter, BlitAtClipsToTheDestination)
{
    BlitterImage source(kTexFormatAlpha8, 4, 2, 1, { 1, 2, 3, 4, 5, 6, 7, 8 });
    BlitterImage destination(kTexFormatAlpha8, 3, 3, 1, Bytes(9, 0));
    // At x = -2 the first two source columns fall outside, so 3, 4 and 7, 8 land in columns 0 and
    // 1 of the lower two rows.
    BlitImagePixelsAt(source.image, destination.image, -2, 1);
    EXPECT_EQ(destination.pixels, (Bytes{ 0, 0, 0, 3, 4, 0, 7, 8, 0 }));
    const Bytes before = destination.pixels;
    // Both offsets only just miss: x = 3 is the first column past the right edge, and -4 moves the
    // four-pixel source wholly off the left.
    BlitImagePixelsAt(source.image, destination.image, 3, 0);
    BlitImagePixelsAt(source.image, destination.image, -4, 0);
    EXPECT_EQ(destination.pixels, before);
}

TEST(ImageBlitter, ClearsUnderTheChannelMask)
{
    const uint8_t colour[4] = { 255, 128, 0, 77 };
    struct Case { uint32_t format; int32_t bytes; uint32_t mask; Bytes expected; };
    // In 565 the colour becomes red 31, green 128 >> 2 = 32 and blue 0, which is 0xFC00. With
    // alpha alone selected, 565 has nothing to write and keeps its bytes. In RGBA4444 the nibbles
    // are 15, 8, 0 and 77 >> 4 = 4, so 0xF804.
    const Case cases[] = {
        { kTexFormatRGB565, 2, 1, { 0x00, 0xFC } },
        { kTexFormatRGB565, 2, 2, { 0x34, 0x12 } },
        { kTexFormatARGB32, 4, 2, { 77, 0x12, 0x56, 0x78 } },
        { kTexFormatRGBA4444, 2, 3, { 0x04, 0xF8 } },
    };
    for (const Case& c : cases)
    {
        Bytes pixel = { 0x34, 0x12, 0x56, 0x78 };
        pixel.resize(size_t(c.bytes));
        BlitterImage image(c.format, 1, 1, c.bytes, pixel);
        ClearImagePixels(image.image, colour, c.mask);
        EXPECT_EQ(image.pixels, c.expected) << c.format << " mask " << c.mask;
    }
    BlitterImage floats(kTexFormatRGBAFloat, 1, 1, 16);
    LogCapture log;
    ClearImagePixels(floats.image, colour, 3);
    EXPECT_TRUE(log.ExpectMessage("Clearing float images not supported in player", kLogTypeError));
    EXPECT_EQ(floats.pixels, Bytes(16, 0xEE));
}

TEST(ImageBlitter, FlipsReverseTheRows)
{
    // With an odd height the middle row must stay in place.
    BlitterImage three(kTexFormatRGB24, 1, 3, 3, { 1, 2, 3, 4, 5, 6, 7, 8, 9 });
    FlipImagePixelsVertically(three.image);
    EXPECT_EQ(three.pixels, (Bytes{ 7, 8, 9, 4, 5, 6, 1, 2, 3 }));
    BlitterImage one(kTexFormatRGB24, 1, 1, 3, { 1, 2, 3 });
    FlipImagePixelsVertically(one.image);
    EXPECT_EQ(one.pixels, (Bytes{ 1, 2, 3 }));
    BlitterImage halves(kTexFormatRHalf, 2, 2, 2, { 1, 2, 3, 4, 5, 6, 7, 8 });
    FlipImagePixelsVertically(halves.image);
    EXPECT_EQ(halves.pixels, (Bytes{ 5, 6, 7, 8, 1, 2, 3, 4 }));
}
