/*
 * Compares the resize with independent results: a convolution written out in double precision for
 * HDR shrinking, and direct stb calls for the byte formats. The bicubic blit is compared with the
 * same conversion and resize steps done by hand. Where nothing may be written, the destination is
 * filled with 0xEE first and must come back unchanged.
 */
#include <gtest/gtest.h>
#include <stb/stb_image_resize.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "Runtime/GfxDevice/Image/Image.h"
#include "Runtime/GfxDevice/Image/ImageResample.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
// Mitchell (B = C = 1/3) raised by 2/27 inside its support and renormalised.
double K6(double x)
{
    x = std::fabs(x);
    if (x >= 2.0)
        return 0.0;
    // The two cubic pieces meet at x = 1, where both give 1/18, and the outer one reaches 0 at x =
    // 2.
    const double m = x < 1.0 ? (16 + x * x * (21 * x - 36)) / 18 : (32 + x * (-60 + x * (36 - 7 * x))) / 18;
    // The support is 4 wide, so the lift adds 4 * 2/27 = 8/27 to an area of 1, and 27/35 brings
    // the total of 35/27 back to 1. The lift also exceeds the depth of Mitchell's negative lobe,
    // about 0.036, so no weight is negative.
    return (m + 2.0 / 27.0) * 27.0 / 35.0;
}

void FillBytes(Image& image, uint32_t seed)
{
    const size_t bytes = size_t(image.GetRowBytes()) * size_t(image.GetHeight());
    for (size_t i = 0; i < bytes; ++i)
    {
        // The seed wraps modulo 2^32, which gives the same bytes on each run. The top byte is
        // taken because the low bits of such a generator repeat after short periods.
        seed = seed * 1103515245u + 12345u;
        image.GetImageData()[i] = uint8_t(seed >> 24);
    }
}

std::vector<uint8_t> ImagePixels(const ImageReference& image)
{
    // Copies whole rows by stride, so row padding, if there is any, takes part in the comparison.
    // The image must carry pixels.
    return std::vector<uint8_t>(image.GetImageData(), image.GetImageData() + size_t(image.GetRowBytes()) * size_t(image.GetHeight()));
}

// The reference result for 4-channel byte images with alpha last. One filter serves both axes, so
// it matches ResampleImage only when both axes shrink or neither does.
std::vector<uint8_t> StbResize(const Image& source, int32_t width, int32_t height, stbir_filter filter)
{
    std::vector<uint8_t> out(size_t(width) * size_t(height) * 4);
    stbir_resize(source.GetImageData(), source.GetWidth(), source.GetHeight(), source.GetRowBytes(), out.data(), width, height, width * 4, STBIR_TYPE_UINT8, 4,
        3, STBIR_FLAG_ALPHA_PREMULTIPLIED, STBIR_EDGE_CLAMP, STBIR_EDGE_CLAMP, filter, filter, STBIR_COLORSPACE_LINEAR, nullptr);
    return out;
}
}

TEST(ImageResample, AnHDRShrinkConvolvesWithFilterSix)
{
    // One row of 12 RGBAFloat pixels to 4: a factor of 3, clamped at the edges.
    const int32_t sourceWidth = 12, destinationWidth = 4;
    Image source(sourceWidth, 1, kTexFormatRGBAFloat);
    std::vector<float> values(sourceWidth * 4);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = float((i * 37) % 11) * 0.25f;
    memcpy(source.GetImageData(), values.data(), values.size() * 4);
    Image destination(destinationWidth, 1, kTexFormatRGBAFloat);
    ResampleImage(source, destination, false);
    const double scale = double(sourceWidth) / destinationWidth;
    for (int32_t i = 0; i < destinationWidth; ++i)
        for (int32_t c = 0; c < 4; ++c)
        {
            // The centre of destination pixel i in source pixels: 0.5 * 3 = 1.5 for the first. The
            // filter reaches 2 * 3 = 6 to each side, so j runs from -6 to 9; the spare pixels at
            // the ends weigh 0.
            const double centre = (i + 0.5) * scale;
            double sum = 0.0, weights = 0.0;
            for (int32_t j = int32_t(std::floor(centre - 2 * scale)) - 1; j <= int32_t(std::ceil(centre + 2 * scale)) + 1; ++j)
            {
                const double w = K6((j + 0.5 - centre) / scale);
                // An index outside the row reads the nearest edge pixel but keeps its own weight,
                // which is what edge clamping means.
                sum += w * values[size_t(std::clamp(j, 0, sourceWidth - 1)) * 4 + size_t(c)];
                weights += w;
            }
            float result;
            memcpy(&result, destination.GetImageData() + (size_t(i) * 4 + size_t(c)) * 4, 4);
            // Dividing by the summed weights normalises the sampled filter, whose weights need not
            // add up to 1 at this spacing.
            EXPECT_NEAR(result, sum / weights, 1e-4) << i << " " << c;
        }
}

TEST(ImageResample, ByteFormatsUseMitchellToShrinkAndTheBSplineToEnlarge)
{
    Image source(16, 12, kTexFormatRGBA32);
    FillBytes(source, 9);
    // Both axes shrink here, 16 to 7 and 12 to 5, and both grow below, as StbResize needs.
    Image smaller(7, 5, kTexFormatRGBA32);
    ResampleImage(source, smaller, false);
    EXPECT_EQ(ImagePixels(smaller), StbResize(source, 7, 5, STBIR_FILTER_MITCHELL));
    Image larger(23, 19, kTexFormatRGBA32);
    ResampleImage(source, larger, false);
    EXPECT_EQ(ImagePixels(larger), StbResize(source, 23, 19, STBIR_FILTER_CUBICBSPLINE));

    // 565 is refused; so are two different formats.
    Image rgb565(4, 4, kTexFormatRGB565), rgb565Out(2, 2, kTexFormatRGB565);
    FillBytes(rgb565, 3);
    // Four pixels of two bytes each; the marker value shows any write.
    memset(rgb565Out.GetImageData(), 0xEE, 8);
    ResampleImage(rgb565, rgb565Out, false);
    EXPECT_EQ(ImagePixels(rgb565Out), std::vector<uint8_t>(8, 0xEE));
    ResampleImage(source, rgb565Out, false);
    EXPECT_EQ(ImagePixels(rgb565Out), std::vector<uint8_t>(8, 0xEE));
}

TEST(ImageResample, BicubicBlitsGoThroughTheirIntermediateFormat)
{
    // ARGB4444 both ways through ARGB32.
    Image source(8, 8, kTexFormatARGB4444);
    FillBytes(source, 5);
    Image destination(3, 5, kTexFormatARGB4444);
    destination.BlitImage(source, kImageBlitBicubic);
    Image wide(8, 8, kTexFormatARGB32), wideOut(3, 5, kTexFormatARGB32), expected(3, 5, kTexFormatARGB4444);
    // The expected result repeats the blit's three steps: widen, resize at full channel depth,
    // narrow. Resizing must come before narrowing for the bytes to agree.
    wide.BlitImage(source, kImageBlitCopy);
    ResampleImage(wide, wideOut, false);
    expected.BlitImage(wideOut, kImageBlitCopy);
    EXPECT_EQ(ImagePixels(destination), ImagePixels(expected));

    // RGBA32 into RGB24 keeps the source's format (the destination would
    // drop alpha) and converts afterwards.
    Image rgba(8, 8, kTexFormatRGBA32);
    FillBytes(rgba, 6);
    Image rgb(4, 4, kTexFormatRGB24), rgbaOut(4, 4, kTexFormatRGBA32), rgbExpected(4, 4, kTexFormatRGB24);
    rgb.BlitImage(rgba, kImageBlitBicubic);
    ResampleImage(rgba, rgbaOut, false);
    rgbExpected.BlitImage(rgbaOut, kImageBlitCopy);
    EXPECT_EQ(ImagePixels(rgb), ImagePixels(rgbExpected));

    // No intermediate format: the destination is left as it is.
    Image r8(4, 4, kTexFormatR8), r8Out(2, 2, kTexFormatR8);
    FillBytes(r8, 7);
    memset(r8Out.GetImageData(), 0xEE, 4);
    // R8 is neither a listed working format nor one of the 16-bit formats with a wider relative,
    // so the blit finds no format to work in.
    r8Out.BlitImage(r8, kImageBlitBicubic);
    EXPECT_EQ(ImagePixels(r8Out), std::vector<uint8_t>(4, 0xEE));
}
