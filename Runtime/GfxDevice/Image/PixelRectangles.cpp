/*
 * Reads and writes rectangles of pixels in tightly packed images, as float or as byte colours.
 * Reads pass through one template that checks the rectangle, tries the uncompressed formats in
 * place and otherwise decodes the compressed blocks under the rectangle into a temporary buffer.
 * Writes cover uncompressed formats only and go through a chain of refusals, whose last step does
 * the writing. Failures are logged and reported as false. The region decoder can also be called by
 * itself, and the buffer it returns then belongs to the caller.
 */
#include <algorithm>
#include <cstdio>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/Image/PixelAccess.h"
#include "Runtime/GfxDevice/Image/PixelConversionInline.h"
#include "Runtime/GfxDevice/Image/TextureDecompression.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

using namespace pixelconversion;

namespace
{
const char* const kRectangleSizeMessage = "Width and height must be positive";
const char* const kPartialDecodeMessage = "Cannot access pixel data of compressed texture formats which cannot be partially decompressed (such as Crunch).";

// The sums are made in 64 bits because x + rectWidth can pass the 32-bit limit, for example x =
// 2147483647 with width 1. A rectangle ending exactly on the edge is inside. Positive sizes are
// not tested here; the callers do that first.
bool RectangleInsideImage(int32_t width, int32_t height, int32_t x, int32_t y, int32_t rectWidth, int32_t rectHeight)
{
    return x >= 0 && y >= 0 && int64_t(x) + rectWidth <= width && int64_t(y) + rectHeight <= height;
}

// The size and bounds checks of the rectangle reads; each failed bounds
// test replaces the message, so the last that applies is logged.
bool CheckRectangleRead(int32_t width, int32_t height, int32_t x, int32_t y, int32_t rectWidth, int32_t rectHeight)
{
    // Tested before the bounds, because an empty or negative size could otherwise pass as lying
    // inside the image.
    if (rectWidth <= 0 || rectHeight <= 0)
    {
        ErrorString(kRectangleSizeMessage);
        return false;
    }
    if (RectangleInsideImage(width, height, x, y, rectWidth, rectHeight))
        return true;
    // One of the four tests below must hold once the rectangle is not inside. For a 64 × 64 image
    // with x = -1, y = 60 and an 8 × 8 rectangle, the text for x is written first and then
    // replaced by "60 + 8 > 64".
    char message[256] = "Texture rectangle is out of bounds";
    if (x < 0)
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", x);
    if (y < 0)
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d < 0)", y);
    if (int64_t(x) + rectWidth > width)
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", x, rectWidth, width);
    if (int64_t(y) + rectHeight > height)
        std::snprintf(message, sizeof(message), "Texture rectangle is out of bounds (%d + %d > %d)", y, rectHeight, height);
    ErrorString(message);
    return false;
}

// Walks the rectangle row by row and stores the results without gaps, rectWidth per row. Nothing
// is checked here, so the rectangle must already be known to lie inside the image. Bytes is the
// pixel size and must match what read consumes.
template<int32_t Bytes, class Out, class Reader>
void ReadRectangle(const uint8_t* data, int32_t width, int32_t x, int32_t y, int32_t rectWidth, int32_t rectHeight, Out* out, Reader read)
{
    // Image rows have no padding. With 4-byte pixels and width 16, the pixel at x = 2, y = 3
    // starts at 3 × 64 + 2 × 4 = 200. The products are made in size_t so that large images do not
    // overflow 32 bits.
    const size_t rowBytes = size_t(width) * Bytes;
    for (int32_t i = 0; i < rectHeight; ++i)
    {
        const uint8_t* row = data + size_t(y + i) * rowBytes + size_t(x) * Bytes;
        Out* target = out + size_t(i) * size_t(rectWidth);
        for (int32_t j = 0; j < rectWidth; ++j)
            target[j] = read(row + size_t(j) * Bytes);
    }
}

// The mirror of ReadRectangle: colors is packed by rectWidth while the image is packed by width.
// Pixels outside the rectangle keep their bytes.
template<int32_t Bytes, class Writer>
void WriteRectangle(uint8_t* data, int32_t width, int32_t x, int32_t y, int32_t rectWidth, int32_t rectHeight, const ColorRGBAf* colors, Writer write)
{
    const size_t rowBytes = size_t(width) * Bytes;
    for (int32_t i = 0; i < rectHeight; ++i)
    {
        uint8_t* row = data + size_t(y + i) * rowBytes + size_t(x) * Bytes;
        const ColorRGBAf* source = colors + size_t(i) * size_t(rectWidth);
        for (int32_t j = 0; j < rectWidth; ++j)
            write(row + size_t(j) * Bytes, source[j]);
    }
}

// Turns the conversion with an output parameter into one that returns its result, so that it fits
// into the reader lambdas.
inline ColorRGBA32 FloatColorToBytes(const ColorRGBAf& color)
{
    ColorRGBA32 out;
    ConvertColorRGBAToRGBA32(color, out);
    return out;
}

// Divides each field by its own maximum, so the 5- and 6-bit values reach float without being
// rounded to bytes on the way: a green of 32 gives 32/63, about 0.508. RGB565 has no alpha, so it
// reads as 1.
inline ColorRGBAf ReadRGB565AsFloat(const uint8_t* p)
{
    const uint32_t w = ReadWord16(p);
    return ColorRGBAf(float(w >> 11) / 31.0f, float((w >> 5) & 63) / 63.0f, float(w & 31) / 31.0f, 1.0f);
}

// The uncompressed formats with a rectangle read; false for the others.
bool ReadUncompressedRectangle32(const uint8_t* d, int32_t w, int32_t format, int32_t x, int32_t y, int32_t rw, int32_t rh, ColorRGBA32* out)
{
    // Each case pairs a pixel size with the reader of the same format, and the two must be changed
    // together. False means only that the format has no case here; nothing has been read or
    // logged, and the caller goes on to the compressed formats.
    switch (format)
    {
        case kTexFormatAlpha8: ReadRectangle<1>(d, w, x, y, rw, rh, out, ReadAlpha8); return true;
        case kTexFormatRGB24: ReadRectangle<3>(d, w, x, y, rw, rh, out, ReadRGB24); return true;
        case kTexFormatRGBA32: ReadRectangle<4>(d, w, x, y, rw, rh, out, ReadRGBA32); return true;
        case kTexFormatARGB32: ReadRectangle<4>(d, w, x, y, rw, rh, out, ReadARGB32); return true;
        case kTexFormatRGB565: ReadRectangle<2>(d, w, x, y, rw, rh, out, ReadRGB565); return true;
        case kTexFormatBGRA32: ReadRectangle<4>(d, w, x, y, rw, rh, out, ReadBGRA32); return true;
        case kTexFormatRGBAHalf: ReadRectangle<8>(d, w, x, y, rw, rh, out, [](const uint8_t* p) { return FloatColorToBytes(ReadHalves(p, 4)); }); return true;
        case kTexFormatRGBAFloat: ReadRectangle<16>(d, w, x, y, rw, rh, out, [](const uint8_t* p) { return FloatColorToBytes(ReadFloats(p, 4)); }); return true;
        case kTexFormatRGB9e5Float: ReadRectangle<4>(d, w, x, y, rw, rh, out, DecodeRGB9E5ToColor32); return true;
        default: return false;
    }
}

// The float counterpart of ReadUncompressedRectangle32. Half, float and shared-exponent pixels
// keep their range here instead of being reduced to bytes.
bool ReadUncompressedRectangle(const uint8_t* d, int32_t w, int32_t format, int32_t x, int32_t y, int32_t rw, int32_t rh, ColorRGBAf* out)
{
    // Wraps a byte reader into a reader that returns floats. The inner lambda holds the function
    // pointer by value, so it stays valid after the outer one has returned.
    auto bytes = [](ColorRGBA32 (*read)(const uint8_t*)) { return [read](const uint8_t* p) { return ToFloatColor(read(p)); }; };
    switch (format)
    {
        case kTexFormatAlpha8: ReadRectangle<1>(d, w, x, y, rw, rh, out, bytes(ReadAlpha8)); return true;
        case kTexFormatRGB24: ReadRectangle<3>(d, w, x, y, rw, rh, out, bytes(ReadRGB24)); return true;
        case kTexFormatRGBA32: ReadRectangle<4>(d, w, x, y, rw, rh, out, bytes(ReadRGBA32)); return true;
        case kTexFormatARGB32: ReadRectangle<4>(d, w, x, y, rw, rh, out, bytes(ReadARGB32)); return true;
        case kTexFormatRGB565: ReadRectangle<2>(d, w, x, y, rw, rh, out, ReadRGB565AsFloat); return true;
        case kTexFormatBGRA32: ReadRectangle<4>(d, w, x, y, rw, rh, out, bytes(ReadBGRA32)); return true;
        case kTexFormatRGBAHalf: ReadRectangle<8>(d, w, x, y, rw, rh, out, [](const uint8_t* p) { return ReadHalves(p, 4); }); return true;
        case kTexFormatRGBAFloat: ReadRectangle<16>(d, w, x, y, rw, rh, out, [](const uint8_t* p) { return ReadFloats(p, 4); }); return true;
        case kTexFormatRGB9e5Float: ReadRectangle<4>(d, w, x, y, rw, rh, out, DecodeRGB9E5); return true;
        default: return false;
    }
}

// The overload is picked by the colour type of the output, while isFloat tells at run time what
// the decoder produced: four floats or four bytes per pixel.
void CopyRegionPixel(const uint8_t* decoded, bool isFloat, ColorRGBA32& out)
{
    out = isFloat ? FloatColorToBytes(ReadFloats(decoded, 4)) : ReadRGBA32(decoded);
}
// Float data passes through unchanged, so values above 1 from BC6H survive in this version.
void CopyRegionPixel(const uint8_t* decoded, bool isFloat, ColorRGBAf& out)
{
    out = isFloat ? ReadFloats(decoded, 4) : ToFloatColor(ReadRGBA32(decoded));
}

// Shared by both colour types: the checks, the uncompressed loops and the
// decoding of the blocks under the rectangle.
template<class Out, class UncompressedRead>
bool GetImagePixelsOf(const uint8_t* data, int32_t width, int32_t height, int32_t format, int32_t x, int32_t y, int32_t rectWidth, int32_t rectHeight,
    Out* out, UncompressedRead readUncompressed)
{
    // Everything below relies on a rectangle that lies inside the image. No pixel is written to
    // out before the last check has passed, so on false its contents are unchanged.
    if (!CheckRectangleRead(width, height, x, y, rectWidth, rectHeight))
        return false;
    // Uncompressed images are finished here, with no temporary buffer.
    if (readUncompressed(data, width, format, x, y, rectWidth, rectHeight, out))
        return true;
    if (!IsCompressedTextureFormat(format))
    {
        ErrorString(kPixelReadFormatMessage);
        return false;
    }
    // Some formats can be decoded only as a whole. They are accepted only when the rectangle is
    // the full image; a smaller part is refused even though decoding everything would contain it.
    const bool wholeImage = x == 0 && y == 0 && rectWidth == width && rectHeight == height;
    if (!IsRegionDecodableFormat(format) && !(IsWholeImageDecodableFormat(format) && wholeImage))
    {
        ErrorString(kPartialDecodeMessage);
        return false;
    }
    // The region is usually larger than the rectangle, since it grows to block borders. Its buffer
    // has to be freed on every path that follows.
    const DecompressedImageRegion region = DecompressImageRegion(data, width, height, format, x, y, rectWidth, rectHeight);
    if (region.buffer == nullptr)
    {
        ErrorString(kPartialDecodeMessage);
        return false;
    }
    const size_t pixelBytes = region.isFloat ? 16 : 4;
    for (int32_t i = 0; i < rectHeight; ++i)
    {
        // Moves from image coordinates to those of the region. With blocks of 4 and a 3 × 2
        // rectangle at x = 5, y = 6, the region starts at 4, 4 and is 4 wide, so the first pixel
        // has index (6 - 4) × 4 + (5 - 4) = 9.
        const uint8_t* row = region.buffer + (size_t(y + i - region.y0) * size_t(region.decodedWidth) + size_t(x - region.x0)) * pixelBytes;
        for (int32_t j = 0; j < rectWidth; ++j)
            CopyRegionPixel(row + size_t(j) * pixelBytes, region.isFloat, out[size_t(i) * size_t(rectWidth) + size_t(j)]);
    }
    // The label has to be the one the decoder allocated with.
    FreeWithLabel(region.buffer, kMemTempAlloc);
    return true;
}

// Tests ranges of format codes, so it depends on their numbering: a new code placed inside a range
// is refused as well. Formats outside the ranges that have no write case end with the same
// message, but only after the size checks.
bool IsWriteRefusedCompressedFormat(int32_t format)
{
    return (format >= kTexFormatDXT1 && format <= kTexFormatDXT5) || (format >= kTexFormatBC6H && format <= kTexFormatATC_RGBA8) ||
        (format >= kTexFormatEAC_R && format <= kTexFormatASTC_RGBA_12x12);
}

// Writes the components a format has and drops the rest: Alpha8 keeps only a, RGB565 and RGB9e5
// lose it. False means that the format has no case and that data is untouched.
bool WriteUncompressedRectangle(uint8_t* d, int32_t w, int32_t format, int32_t x, int32_t y, int32_t rw, int32_t rh, const ColorRGBAf* colors)
{
    switch (format)
    {
        case kTexFormatAlpha8: WriteRectangle<1>(d, w, x, y, rw, rh, colors, [](uint8_t* p, const ColorRGBAf& c) { p[0] = uint8_t(ToUnorm(c.a, 255)); }); return true;
        case kTexFormatRGB24:
            WriteRectangle<3>(d, w, x, y, rw, rh, colors, [](uint8_t* p, const ColorRGBAf& c) { WriteBytes(p, uint8_t(ToUnorm(c.r, 255)), uint8_t(ToUnorm(c.g, 255)), uint8_t(ToUnorm(c.b, 255))); });
            return true;
        case kTexFormatRGBA32:
            WriteRectangle<4>(d, w, x, y, rw, rh, colors, [](uint8_t* p, const ColorRGBAf& c) { const ColorRGBA32 b = ToByteColor(c); WriteBytes(p, b.r, b.g, b.b, b.a); });
            return true;
        case kTexFormatARGB32:
            WriteRectangle<4>(d, w, x, y, rw, rh, colors, [](uint8_t* p, const ColorRGBAf& c) { const ColorRGBA32 b = ToByteColor(c); WriteBytes(p, b.a, b.r, b.g, b.b); });
            return true;
        case kTexFormatRGB565:
            // Each field is scaled to its own maximum before packing, so white gives 31 << 11 | 63
            // << 5 | 31 = 0xFFFF.
            WriteRectangle<2>(d, w, x, y, rw, rh, colors, [](uint8_t* p, const ColorRGBAf& c) { WriteWord16(p, ToUnorm(c.r, 31) << 11 | ToUnorm(c.g, 63) << 5 | ToUnorm(c.b, 31)); });
            return true;
        // For the half and float formats the last argument is the number of components, starting
        // at r. It must agree with the pixel size: 2 bytes per half, 4 per float.
        case kTexFormatRHalf: WriteRectangle<2>(d, w, x, y, rw, rh, colors, [](uint8_t* p, const ColorRGBAf& c) { WriteHalves(p, c, 1); }); return true;
        case kTexFormatRGHalf: WriteRectangle<4>(d, w, x, y, rw, rh, colors, [](uint8_t* p, const ColorRGBAf& c) { WriteHalves(p, c, 2); }); return true;
        case kTexFormatRGBAHalf: WriteRectangle<8>(d, w, x, y, rw, rh, colors, [](uint8_t* p, const ColorRGBAf& c) { WriteHalves(p, c, 4); }); return true;
        case kTexFormatRFloat: WriteRectangle<4>(d, w, x, y, rw, rh, colors, [](uint8_t* p, const ColorRGBAf& c) { WriteFloats(p, c, 1); }); return true;
        case kTexFormatRGFloat: WriteRectangle<8>(d, w, x, y, rw, rh, colors, [](uint8_t* p, const ColorRGBAf& c) { WriteFloats(p, c, 2); }); return true;
        case kTexFormatRGBAFloat: WriteRectangle<16>(d, w, x, y, rw, rh, colors, [](uint8_t* p, const ColorRGBAf& c) { WriteFloats(p, c, 4); }); return true;
        case kTexFormatRGB9e5Float: WriteRectangle<4>(d, w, x, y, rw, rh, colors, [](uint8_t* p, const ColorRGBAf& c) { WriteWord32(p, EncodeRGB9E5(c)); }); return true;
        default: return false;
    }
}
}

// out must have room for rectWidth × rectHeight colours. They follow the row order of the image
// data, starting with row y.
bool GetImagePixels(const uint8_t* data, int32_t width, int32_t height, int32_t format, int32_t x, int32_t y, int32_t rectWidth, int32_t rectHeight,
    ColorRGBAf* out)
{
    return GetImagePixelsOf(data, width, height, format, x, y, rectWidth, rectHeight, out, ReadUncompressedRectangle);
}

// Same rules as GetImagePixels; float sources are converted to bytes, so their values outside 0 to
// 1 are not kept.
bool GetImagePixels32(const uint8_t* data, int32_t width, int32_t height, int32_t format, int32_t x, int32_t y, int32_t rectWidth, int32_t rectHeight,
    ColorRGBA32* out)
{
    return GetImagePixelsOf(data, width, height, format, x, y, rectWidth, rectHeight, out, ReadUncompressedRectangle32);
}

// arraySize counts colours, not bytes. More colours than the rectangle needs are accepted and the
// surplus is ignored.
bool SetImagePixels(uint8_t* data, int32_t width, int32_t height, int32_t format, int32_t x, int32_t y, int32_t rectWidth, int32_t rectHeight,
    int32_t arraySize, const ColorRGBAf* colors)
{
    // The first refusal that applies wins, and the order matters: the write is the condition of
    // the last branch, so it runs only once sizes, array length and bounds have passed. The
    // product of the sizes is made in 64 bits, since 65536 × 65536 would overflow 32.
    const char* refusal = nullptr;
    if (IsWriteRefusedCompressedFormat(format))
        refusal = kPixelWriteFormatMessage;
    else if (rectWidth <= 0 || rectHeight <= 0)
        refusal = kRectangleSizeMessage;
    else if (int64_t(arraySize) < int64_t(rectWidth) * rectHeight)
        refusal = "Array size must be at least width*height";
    else if (!RectangleInsideImage(width, height, x, y, rectWidth, rectHeight))
        refusal = "Texture rectangle is out of bounds";
    else if (!WriteUncompressedRectangle(data, width, format, x, y, rectWidth, rectHeight, colors))
        refusal = kPixelWriteFormatMessage;
    // No refusal means that the last condition has already written the pixels.
    if (refusal == nullptr)
        return true;
    ErrorString(refusal);
    return false;
}

// Decodes the blocks that touch the rectangle, or the whole image for formats that allow nothing
// less. A null buffer reports failure; otherwise the caller owns the buffer and frees it with
// kMemTempAlloc. Pixel (x, y) of the image sits at (x - x0, y - y0) in a buffer of decodedWidth
// pixels per row.
DecompressedImageRegion DecompressImageRegion(const uint8_t* data, int32_t width, int32_t height, int32_t format, int32_t x, int32_t y,
    int32_t rectWidth, int32_t rectHeight)
{
    DecompressedImageRegion region = { nullptr, 1, 0, 0, 0, false };
    // BC6H holds values beyond 1 and is decoded to four floats per pixel; the other formats become
    // four bytes.
    const int32_t outputFormat = format == kTexFormatBC6H ? kTexFormatRGBAFloat : kTexFormatRGBA32;
    const int32_t outputBytes = GetBytesFromTextureFormat(outputFormat);
    region.isFloat = outputFormat == kTexFormatRGBAFloat;
    // The rectangle is ignored on this path: x0 and y0 stay 0 and the region is as wide as the
    // image, so the caller's index formula works unchanged.
    if (IsWholeImageDecodableFormat(format))
    {
        region.alignment = width;
        region.decodedWidth = width;
        region.buffer = static_cast<uint8_t*>(MallocWithLabel(CalculateImageSize(width, height, outputFormat), 16, kMemTempAlloc));
        if (!DecompressNativeTextureFormat(format, outputFormat, width, height, data, width, height, region.buffer))
        {
            // The null pointer is the only sign of failure, so it has to be set along with the
            // release.
            FreeWithLabel(region.buffer, kMemTempAlloc);
            region.buffer = nullptr;
        }
        return region;
    }
    // Block formats align to their blocks in both directions, so that every
    // strip starts on a block and holds exactly the texels asked for.
    const int32_t astcFootprint = GetASTCBlockFootprint(format);
    // One number serves as both width and height of a block, and as the step from strip to strip.
    const int32_t a = astcFootprint != 0 ? astcFootprint : GetTextureFormatBlockWidth(format);
    // Repeats part of the callers' checks because this function can be called directly. The buffer
    // is still null here, so the result reads as a failure.
    if (x < 0 || y < 0 || rectWidth <= 0 || rectHeight <= 0)
        return region;
    region.alignment = a;
    // Integer division moves the corner back to a block border. With a = 4, x = 5 and a width of
    // 6, x0 is 4 and the width becomes roundUp(11 - 4) = 8, covering texels 4 to 11.
    region.x0 = x / a * a;
    region.y0 = y / a * a;
    // Uses division rather than a bit mask because ASTC blocks can be 5, 6, 10 or 12 texels wide.
    // It expects a positive v, which the check above ensures.
    auto roundUp = [a](int32_t v) { return (v + a - 1) / a * a; };
    region.decodedWidth = roundUp(x + rectWidth - region.x0);
    const int32_t decodedHeight = roundUp(y + rectHeight - region.y0);
    const size_t dataSize = CalculateImageSize(width, height, format);
    // A strip is one row of blocks as wide as the region. Its blocks lie next to each other in the
    // data, so it can be decoded as a small image of its own.
    const size_t stripBytes = CalculateImageSize(region.decodedWidth, a, format);
    region.buffer = static_cast<uint8_t*>(MallocWithLabel(CalculateImageSize(region.decodedWidth, decodedHeight, outputFormat), 16, kMemTempAlloc));
    // Works one row of blocks at a time, because in an image wider than the region the next row of
    // blocks does not follow directly in the data.
    for (int32_t r = 0; r < decodedHeight; r += a)
    {
        // The bytes of all block rows above this strip. An image narrower than a block still
        // stores a full block per row, hence the max. For a DXT1 image 64 wide, with 8 bytes per 4
        // × 4 block, row 8 starts at 2 × 16 × 8 = 256.
        const size_t rowsBefore = region.y0 + r == 0 ? 0 : CalculateImageSize(std::max(width, a), region.y0 + r, format);
        // Adds the blocks to the left within the row; in the DXT1 example, x0 = 4 adds one block
        // and gives 264. The test below compares offset with dataSize first, so that the unsigned
        // dataSize - offset cannot wrap around.
        const size_t offset = rowsBefore + CalculateImageSize(region.x0, a, format);
        // Strips are stacked without gaps, so r rows of decodedWidth pixels lie before this one.
        uint8_t* strip = region.buffer + size_t(r) * size_t(region.decodedWidth) * size_t(outputBytes);
        // Data that does not hold the blocks asked for is not read past its end.
        if (offset > dataSize || stripBytes > dataSize - offset ||
            !DecompressNativeTextureFormat(format, outputFormat, region.decodedWidth, a, data + offset, region.decodedWidth, a, strip))
        {
            // One failing strip discards those already decoded; a partly filled region is not
            // returned.
            FreeWithLabel(region.buffer, kMemTempAlloc);
            region.buffer = nullptr;
            return region;
        }
    }
    return region;
}
