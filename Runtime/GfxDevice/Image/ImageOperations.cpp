/*
 * Computes mip chain sizes and works on raw pixel or block memory in place or between caller-owned
 * buffers. CreateMipMap walks a chain laid out level after level, using each finished level as the
 * source of the next, and relies on the same halving with a floor of 1 that the size functions
 * use. The padding functions fill what lies outside a valid area, while the decode vector and
 * barycentric helpers are plain arithmetic that touches no image.
 */
#include "Runtime/GfxDevice/Image/ImageOperations.h"
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Half.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/Image/ImageReference.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"

namespace
{
// One slice blended into another: halves through the exact widening and
// the truncating narrowing, floats directly, bytes with a shift.
void AverageSlices(uint8_t* target, const uint8_t* other, size_t bytes, int32_t format)
{
    if (IsHalfTextureFormat(format))
    {
        for (size_t i = 0; i + 2 <= bytes; i += 2)
        {
            uint16_t a, b;
            memcpy(&a, target + i, 2);
            memcpy(&b, other + i, 2);
            const uint16_t average = HalfConversion::FloatToHalf((half::ToFloat(a) + half::ToFloat(b)) * 0.5f);
            memcpy(target + i, &average, 2);
        }
    }
    else if (IsFloatTextureFormat(format))
    {
        for (size_t i = 0; i + 4 <= bytes; i += 4)
        {
            float a, b;
            memcpy(&a, target + i, 4);
            memcpy(&b, other + i, 4);
            const float average = (a + b) * 0.5f;
            memcpy(target + i, &average, 4);
        }
    }
    else
    {
        // The sum is taken in 32 bits, so 255 + 255 does not wrap; the shift rounds down, and 10
        // with 31 gives 20.
        for (size_t i = 0; i < bytes; ++i)
            target[i] = uint8_t((uint32_t(target[i]) + other[i]) >> 1);
    }
}

int32_t HighestBit(uint32_t value)
{
    // The -1 for zero turns into a mip count of 0 in CalculateMipMapCount3D.
    return value == 0 ? -1 : 31 - std::countl_zero(value);
}
}

int32_t CalculateMipMapCount3D(int32_t width, int32_t height, int32_t depth)
{
    // The 0 in the list keeps negative sides from becoming huge unsigned values. For 256 × 64 × 1
    // the highest bit is 8, giving 9 levels.
    return 1 + HighestBit(uint32_t(std::max({ width, height, depth, 0 })));
}

size_t CalculateMipMapsSize(int32_t width, int32_t height, int32_t format, int32_t mipCount)
{
    // Needed because the per-level size raises a side of 0 to 1 and would count bytes for an empty
    // image.
    if (width == 0 || height == 0)
        return 0;
    size_t total = 0;
    for (int32_t i = 0; i < mipCount; ++i)
        total += CalculateImageMipMapSize(width, height, format, i);
    return total;
}

size_t CalculateFullMipMapsSize(int32_t width, int32_t height, int32_t format)
{
    return CalculateMipMapsSize(width, height, format, CalculateMipMapCount3D(width, height, 1));
}

size_t CalculateImageMipMapSize(int32_t width, int32_t height, int32_t format, int32_t level)
{
    // The mask keeps the shift count below 32, where shifting a 32-bit value is defined.
    const uint32_t shift = uint32_t(level) & 31;
    // The shorter side stays at 1 while the longer one goes on halving: level 7 of 256 × 64 is 2 ×
    // 1.
    return CalculateImageSize(std::max(width >> shift, 1), std::max(height >> shift, 1), format);
}

// The buffer must already have room for the whole chain, as nothing here checks its size. Level 0
// is read but not changed.
void CreateMipMap(uint8_t* data, int32_t width, int32_t height, int32_t depth, int32_t format)
{
    if (width == 0 || height == 0)
    {
        char message[128];
        snprintf(message, sizeof(message), "Invalid width (%d) or height (%d) used for creating mipmaps.", width, height);
        WarningString(message);
        return;
    }
    const int32_t bpp = GetBytesFromTextureFormat(format);
    const int32_t levels = CalculateMipMapCount3D(width, height, depth);
    uint8_t* scratch = nullptr;
    int32_t w = width, h = height, d = depth;
    uint8_t* current = data;
    for (int32_t level = 0; level + 1 < levels; ++level)
    {
        const int32_t nw = std::max(w / 2, 1), nh = std::max(h / 2, 1), nd = std::max(d / 2, 1);
        const size_t sliceBytes = size_t(w) * size_t(h) * size_t(bpp);
        const size_t nextSliceBytes = size_t(nw) * size_t(nh) * size_t(bpp);
        // A level holds its d slices back to back, so the next one starts after the last of them.
        uint8_t* next = current + sliceBytes * size_t(d);
        // With a single slice left there is nothing to blend in depth, and a bilinear blit to half
        // size is enough.
        if (d < 2)
        {
            ImageReference target(nw, nh, nw * bpp, uint32_t(format), next);
            target.BlitImage(ImageReference(w, h, w * bpp, uint32_t(format), current), 2);
        }
        else if (IsPixelBearingTextureFormat(format))
        {
            // Allocated at the first volume level, whose halved slice is the largest one needed;
            // later levels reuse the block.
            if (scratch == nullptr)
                scratch = static_cast<uint8_t*>(MallocWithLabel(size_t(bpp) + nextSliceBytes, 16, kMemTempAlloc));
            // Slice j comes from slices 2j and 2j + 1: the first is shrunk straight into place,
            // the second into scratch, then both are averaged. With an odd depth the last slice is
            // not read, so depth 3 uses slices 0 and 1.
            for (int32_t j = 0; j < nd; ++j)
            {
                uint8_t* slice = next + nextSliceBytes * size_t(j);
                ImageReference target(nw, nh, nw * bpp, uint32_t(format), slice);
                target.BlitImage(ImageReference(w, h, w * bpp, uint32_t(format), current + sliceBytes * size_t(2 * j)), 2);
                ImageReference other(nw, nh, nw * bpp, uint32_t(format), scratch);
                other.BlitImage(ImageReference(w, h, w * bpp, uint32_t(format), current + sliceBytes * size_t(2 * j + 1)), 2);
                AverageSlices(slice, scratch, nextSliceBytes, format);
            }
        }
        current = next;
        w = nw;
        h = nh;
        d = nd;
    }
    if (scratch != nullptr)
        FreeWithLabel(scratch, kMemTempAlloc);
}

void PadCompressedImage(int32_t format, const uint8_t* source, int32_t sourceWidth, int32_t sourceHeight, uint8_t* destination, int32_t destinationWidth,
    int32_t destinationHeight, bool zeroFill)
{
    constexpr int32_t kASTCEdges[12] = { 4, 5, 6, 8, 10, 12, 4, 5, 6, 8, 10, 12 };
    // The table is indexed by format - 48 and repeats its six block edges for the second half of
    // the range; other formats use 4 × 4 blocks.
    const int32_t edge = format >= 48 && format <= 59 ? kASTCEdges[format - 48] : 4;
    const bool eightByteBlocks = format == 10 || format == 26 || format == 34 || format == 35 || format == 41 || format == 42 || format == 45 || format == 46;
    const size_t blockBytes = eightByteBlocks ? 8 : 16;
    // Rounds up to whole blocks: 7 pixels at edge 6 give (7 + 5) / 6 = 2.
    const auto blocks = [edge](int32_t pixels) { return size_t((pixels + edge - 1) / edge); };
    const size_t sourceRowBytes = blocks(sourceWidth) * blockBytes;
    const size_t destinationRowBytes = blocks(destinationWidth) * blockBytes;
    const size_t sourceRows = blocks(sourceHeight), destinationRows = blocks(destinationHeight);
    const size_t copied = std::min(sourceRowBytes, destinationRowBytes);
    // The destination needs at least as many block rows as the source. The copied width is limited
    // to the shorter row, but the row count is not limited.
    for (size_t row = 0; row < sourceRows; ++row)
    {
        memcpy(destination + row * destinationRowBytes, source + row * sourceRowBytes, copied);
        if (zeroFill)
            memset(destination + row * destinationRowBytes + copied, 0, destinationRowBytes - copied);
    }
    // Clears the block rows below the source; the loop above has cleared the ends of the rows it
    // copied.
    if (zeroFill && destinationRows > sourceRows)
        memset(destination + sourceRows * destinationRowBytes, 0, (destinationRows - sourceRows) * destinationRowBytes);
}

void PadImageBorder(const ImageReference& image, int32_t validWidth, int32_t validHeight)
{
    // At least one valid row and column must exist, since the edge pixel and the last valid row
    // are what gets repeated.
    if (image.GetImageData() == nullptr || validWidth < 1 || validHeight < 1 || validWidth > image.GetWidth() || validHeight > image.GetHeight())
        return;
    const size_t bpp = size_t(GetBytesFromTextureFormat(int32_t(image.GetFormat())));
    const auto repeatEdge = [&](uint8_t* row) {
        const uint8_t* edge = row + (size_t(validWidth) - 1) * bpp;
        for (int32_t x = validWidth; x < image.GetWidth(); ++x)
            memcpy(row + size_t(x) * bpp, edge, bpp);
    };
    // Columns are filled before rows, so the last valid row is already complete when it is copied
    // upwards in memory and the corner receives the corner pixel.
    for (int32_t y = 0; y < validHeight; ++y)
        repeatEdge(image.GetRowPtr(y));
    const uint8_t* lastValid = image.GetRowPtr(validHeight - 1);
    for (int32_t y = validHeight; y < image.GetHeight(); ++y)
        memcpy(image.GetRowPtr(y), lastValid, size_t(image.GetWidth()) * bpp);
}

void UnpackNormalMapImage(const ImageReference& image)
{
    uint8_t* pixel = image.GetImageData();
    if (pixel == nullptr)
        return;
    // Pixels are walked as one continuous run without the row distance, so rows must be packed at
    // width × 4 bytes.
    const size_t count = size_t(image.GetWidth()) * size_t(image.GetHeight());
    for (size_t i = 0; i < count; ++i, pixel += 4)
    {
        // Both inputs are read before the writes below, which overwrite alpha.
        const uint8_t x = pixel[3], y = pixel[1];
        const float nx = 2.0f * x / 255.0f - 1.0f, ny = 2.0f * y / 255.0f - 1.0f;
        // A unit normal has z² = 1 - x² - y². Byte rounding can push this below zero, which is
        // stored as blue 0 instead of taking a root of a negative number.
        const float under = 1.0f - nx * nx - ny * ny;
        pixel[0] = x;
        // Z is scaled from 0..1 to 0..255 and truncated, unlike x and y, which keep their -1..1
        // encoding. For x = y = 128 the root is about 0.99998, so blue becomes 254.
        pixel[2] = under < 0.0f ? 0 : uint8_t(std::min(std::sqrt(under) * 255.0f, 255.0f));
        pixel[3] = 255;
    }
}

// Starts from the neutral vector (1, 1, 0, 0) and changes the components that the usage mode
// needs; unlisted modes return it unchanged.
Vector4f GetTextureDecodeValuesScaled(int32_t usageMode, bool linear, int32_t colorSpace, float intensity)
{
    // Follows colorSpace, whereas the linear flag selects the branches below; the two are
    // independent inputs.
    const float f = colorSpace == 1 ? GammaToLinearSpace(intensity) : intensity;
    Vector4f values(1.0f, 1.0f, 0.0f, 0.0f);
    switch (usageMode)
    {
        case 0:
            values.x = f;
            break;
        case 1:
        case 7:
            // Doubling comes before the conversion, which is not linear, so the order matters:
            // intensity 1 gives about 4.5948 when linear and 2 otherwise.
            values.x = linear ? GammaToLinearSpace(2.0f * intensity) : 2.0f * intensity;
            break;
        case 2:
        case 5:
            values.w = 1.0f;
            if (linear)
            {
                values.x = GammaToLinearSpace(intensity) * 34.493244f;
                values.y = 2.2f;
            }
            else
                values.x = 5.0f * f;
            break;
        case 4:
            values.x = 2.0f;
            values.z = -1.0f;
            break;
        default:
            break;
    }
    return values;
}

// Each weight is the area of the triangle with p in place of that corner, divided by the whole
// area. The triangle must have a non-zero area, or the divisions give no finite weights.
Vector3f TriangleBarycentric(const Vector3f& a, const Vector3f& b, const Vector3f& c, const Vector3f& p)
{
    const Vector3f n = Cross(b - a, c - a);
    const float ax = std::fabs(n.x), ay = std::fabs(n.y), az = std::fabs(n.z);
    // The two coordinates kept after dropping the normal's dominant axis.
    const auto project = [&](const Vector3f& v) -> std::pair<float, float> {
        // Dropping the largest normal component keeps the projected triangle from collapsing to a
        // line. Ties go to x, then y, and the choice is the same for the three areas.
        if (ax >= ay && ax >= az)
            return { v.y, v.z };
        if (ay >= ax && ay >= az)
            return { v.x, v.z };
        return { v.x, v.y };
    };
    const auto area = [&](const Vector3f& p0, const Vector3f& p1, const Vector3f& p2) {
        const auto [x0, y0] = project(p0);
        const auto [x1, y1] = project(p1);
        const auto [x2, y2] = project(p2);
        // Twice the signed area; the factor and the sign of the winding cancel in the divisions.
        return (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    };
    const float whole = area(a, b, c);
    const float wA = area(p, b, c) / whole;
    const float wB = area(a, p, c) / whole;
    // Taking the last weight as the remainder saves a third area and ties the sum to 1.
    return Vector3f(wA, wB, 1.0f - wA - wB);
}
