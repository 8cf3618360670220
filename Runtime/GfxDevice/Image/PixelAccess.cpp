/*
 * Reads and writes single texture pixels and takes bilinear samples, choosing a path by format.
 * Formats that can be decoded by region go through DecompressImageRegion and a temporary buffer;
 * other compressed formats log the read message and give white; the rest are read in place through
 * an ImageReference laid over the data. Coordinates are clamped or wrapped before an address is
 * formed, because the address helpers check nothing.
 */
#include "Runtime/GfxDevice/Image/PixelAccess.h"
#include <cmath>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/PixelConversionInline.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

using namespace pixelconversion;

namespace
{
constexpr ColorRGBAf kPixelAccessWhite(1.0f, 1.0f, 1.0f, 1.0f);

// Compressed formats that have no per-pixel read at all.
bool IsUnreadableCompressedFormat(int32_t format)
{
    // Compressed formats numbered 60 or above are not caught here and go on to the per-pixel path.
    return IsCompressedTextureFormat(format) && !IsRegionDecodableFormat(format) && format < 60;
}

uint8_t* PixelAddress(const ImageReference& image, int32_t x, int32_t y)
{
    return image.GetRowPtr(y) + int64_t(x) * GetBytesFromTextureFormat(image.GetFormat());
}

// The decoded pixel of a region at image position (x, y).
ColorRGBAf RegionPixel(const DecompressedImageRegion& region, int32_t x, int32_t y)
{
    // Rows are decodedWidth long, not as wide as the rectangle asked for. In a region from (4, 0)
    // that is 8 wide, pixel (5, 3) has index 3 * 8 + 1 = 25: byte 100 as RGBA32, byte 400 as
    // floats.
    const size_t index = size_t(y - region.y0) * size_t(region.decodedWidth) + size_t(x - region.x0);
    if (region.isFloat)
        return ReadFloats(region.buffer + index * 16, 4);
    return ToFloatColor(ReadRGBA32(region.buffer + index * 4));
}
}

void SetImagePixel(const ImageReference& image, int32_t x, int32_t y, bool clamp, const ColorRGBAf& color)
{
    if (image.GetImageData() == nullptr)
        return;
    x = AddressPixelCoordinate(x, image.GetWidth(), clamp);
    y = AddressPixelCoordinate(y, image.GetHeight(), clamp);
    WriteColorToPixel(PixelAddress(image, x, y), color, int32_t(image.GetFormat()));
}

ColorRGBAf GetImageReferencePixel(const ImageReference& image, int32_t x, int32_t y)
{
    // White is the answer for an image without data, and also for a format without a layout, as
    // ReadPixelAsColor then leaves color untouched.
    ColorRGBAf color = kPixelAccessWhite;
    if (image.GetImageData() != nullptr)
        ReadPixelAsColor(PixelAddress(image, x, y), int32_t(image.GetFormat()), color);
    return color;
}

ColorRGBAf GetImagePixel(const uint8_t* data, int32_t width, int32_t height, int32_t format, bool clamp, int32_t x, int32_t y)
{
    x = AddressPixelCoordinate(x, width, clamp);
    y = AddressPixelCoordinate(y, height, clamp);
    if (IsRegionDecodableFormat(format))
    {
        const DecompressedImageRegion region = DecompressImageRegion(data, width, height, format, x, y, 1, 1);
        if (region.buffer == nullptr)
            return kPixelAccessWhite;
        // The colour has to be taken out before the buffer is freed.
        const ColorRGBAf color = RegionPixel(region, x, y);
        FreeWithLabel(region.buffer, kMemTempAlloc);
        return color;
    }
    if (IsUnreadableCompressedFormat(format))
    {
        ErrorString(kPixelReadFormatMessage);
        return kPixelAccessWhite;
    }
    const ImageReference image(width, height, GetRowBytesFromWidthAndFormat(width, format), uint32_t(format), const_cast<uint8_t*>(data));
    return GetImageReferencePixel(image, x, y);
}

ColorRGBAf GetImagePixelBilinear(const uint8_t* data, int32_t width, int32_t height, int32_t format, bool clamp, float u, float v)
{
    const float fx = u * float(width), fy = v * float(height);
    // floor rather than a plain cast keeps the weights in [0, 1) left of the image: -0.4 gives
    // column -1 and weight 0.6.
    const float floorX = std::floor(fx), floorY = std::floor(fy);
    const int32_t ix = int32_t(floorX), iy = int32_t(floorY);
    const float tx = fx - floorX, ty = fy - floorY;
    ColorRGBAf p[4];
    const int32_t offsets[4][2] = { { 0, 0 }, { 1, 0 }, { 0, 1 }, { 1, 1 } };
    if (IsRegionDecodableFormat(format))
    {
        // One read covers all four pixels, in the row-major order of offsets. It needs them all
        // inside, as GetImagePixels refuses a rectangle that crosses the edge; otherwise each
        // pixel is addressed and decoded on its own.
        if (ix >= 0 && iy >= 0 && ix + 1 < width && iy + 1 < height)
        {
            if (!GetImagePixels(data, width, height, format, ix, iy, 2, 2, p))
                return kPixelAccessWhite;
        }
        else
        {
            for (int32_t i = 0; i < 4; ++i)
                p[i] = GetImagePixel(data, width, height, format, clamp, ix + offsets[i][0], iy + offsets[i][1]);
        }
    }
    else if (IsUnreadableCompressedFormat(format))
    {
        ErrorString(kPixelReadFormatMessage);
        return kPixelAccessWhite;
    }
    else
    {
        const ImageReference image(width, height, GetRowBytesFromWidthAndFormat(width, format), uint32_t(format), const_cast<uint8_t*>(data));
        for (int32_t i = 0; i < 4; ++i)
        {
            p[i] = GetImageReferencePixel(image, AddressPixelCoordinate(ix + offsets[i][0], width, clamp),
                AddressPixelCoordinate(iy + offsets[i][1], height, clamp));
        }
    }
    // a and b are the pixels of row iy, c and d those of the next row.
    auto lerp = [tx, ty](float a, float b, float c, float d) { return (a * (1.0f - tx) + b * tx) * (1.0f - ty) + (c * (1.0f - tx) + d * tx) * ty; };
    return ColorRGBAf(lerp(p[0].r, p[1].r, p[2].r, p[3].r), lerp(p[0].g, p[1].g, p[2].g, p[3].g), lerp(p[0].b, p[1].b, p[2].b, p[3].b),
        lerp(p[0].a, p[1].a, p[2].a, p[3].a));
}
