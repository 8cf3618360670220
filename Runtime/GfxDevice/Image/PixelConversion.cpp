/*
 * Converts one pixel at a time between raw texture bytes and two colour types, ColorRGBA32 with
 * byte channels and ColorRGBAf with float channels, picking the layout by format number. The two
 * readers hand formats to each other: byte layouts are decoded as bytes and then widened, float
 * and half layouts are decoded as floats and then narrowed. The two writers work likewise and
 * share WriteToFloatPixel for the wide layouts. RGB9E5 is packed here by EncodeRGB9E5 and unpacked
 * by the inline DecodeRGB9E5. The pointers carry no length, so the caller must provide a whole
 * pixel for the format.
 */
#include <cmath>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/ColorUtility.h"
#include "Runtime/Core/Math/Half.h"
#include "Runtime/GfxDevice/Image/PixelAccess.h"
#include "Runtime/GfxDevice/Image/PixelConversionInline.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

const char* const kPixelReadFormatMessage =
    "Unsupported texture format - needs to be ARGB32, RGBA32, BGRA32, RGB24, Alpha8, RGBAFloat, RGBAHalf or one of supported compressed formats.";
const char* const kPixelWriteFormatMessage = "Unsupported texture format - needs to be ARGB32, RGBA32, RGB24, Alpha8 or one of float formats";

using namespace pixelconversion;

namespace
{
// The float and half layouts, which store float colours unclamped; false
// for any other format.
bool WriteToFloatPixel(uint8_t* p, const ColorRGBAf& c, int32_t format)
{
    // Failure is returned rather than reported, because the two writers that call this raise the
    // error themselves.
    switch (format)
    {
        // WriteFloats stores r, g, b, a in that order, so alpha is passed in the red place to land
        // first in memory. ReadPixelAsColor turns the order back.
        case kTexFormatARGBFloat: WriteFloats(p, ColorRGBAf(c.a, c.r, c.g, c.b), 4); return true;
        case kTexFormatRHalf: WriteHalves(p, c, 1); return true;
        case kTexFormatRGHalf: WriteHalves(p, c, 2); return true;
        case kTexFormatRGBAHalf: WriteHalves(p, c, 4); return true;
        case kTexFormatRFloat: WriteFloats(p, c, 1); return true;
        case kTexFormatRGFloat: WriteFloats(p, c, 2); return true;
        case kTexFormatRGBAFloat: WriteFloats(p, c, 4); return true;
        case kTexFormatRGBFloat: WriteFloats(p, c, 3); return true;
        default: return false;
    }
}
}

void ReadPixelAsColor32(const uint8_t* p, int32_t format, ColorRGBA32& out)
{
    // Narrow channels are widened so that full scale stays full scale: a 4-bit 15 becomes 15 * 17
    // = 255. Layouts without alpha read as opaque, and Alpha8 reads as white with the stored
    // alpha.
    switch (format)
    {
        case kTexFormatAlpha8: out = ReadAlpha8(p); return;
        case kTexFormatARGB4444: out = ReadARGB4444(p); return;
        case kTexFormatRGB24: out = ReadRGB24(p); return;
        case kTexFormatRGBA32: out = ReadRGBA32(p); return;
        case kTexFormatARGB32: out = ReadARGB32(p); return;
        case kTexFormatRGB565: out = ReadRGB565(p); return;
        case kTexFormatBGR24: out = ColorRGBA32(p[2], p[1], p[0], 255); return;
        case kTexFormatRGBA4444: out = ReadRGBA4444(p); return;
        case kTexFormatBGRA32: out = ReadBGRA32(p); return;
        case kTexFormatRGB9e5Float: out = DecodeRGB9E5ToColor32(p); return;
        default: break;
    }
    if (!IsFloatTextureFormat(format) && !IsHalfTextureFormat(format))
    {
        // out keeps its former value on this path, so a caller that may pass other formats has to
        // initialise it first.
        ErrorString(kPixelReadFormatMessage);
        return;
    }
    ColorRGBAf color;
    ReadPixelAsColor(p, format, color);
    ConvertColorRGBAToRGBA32(color, out);
}

// Unlike the byte reader, this keeps the full range of the float and half layouts.
void ReadPixelAsColor(const uint8_t* p, int32_t format, ColorRGBAf& out)
{
    switch (format)
    {
        case kTexFormatAlpha8:
        case kTexFormatRGB24:
        case kTexFormatRGBA32:
        case kTexFormatARGB32:
        case kTexFormatBGR24:
        case kTexFormatBGRA32:
        {
            // These layouts all have their own case in ReadPixelAsColor32, so the two readers
            // cannot call each other endlessly. A format added here needs a case there too.
            ColorRGBA32 bytes;
            ReadPixelAsColor32(p, format, bytes);
            out = ToFloatColor(bytes);
            return;
        }
        case kTexFormatARGB4444:
        {
            // Alpha is in the top four bits. The word 0xF840 gives alpha 15/15 = 1, red 8/15,
            // green 4/15 and blue 0.
            const uint32_t w = ReadWord16(p);
            out = ColorRGBAf(float((w >> 8) & 15) / 15.0f, float((w >> 4) & 15) / 15.0f, float(w & 15) / 15.0f, float(w >> 12) / 15.0f);
            return;
        }
        case kTexFormatRGBA4444:
        {
            const uint32_t w = ReadWord16(p);
            out = ColorRGBAf(float(w >> 12) / 15.0f, float((w >> 8) & 15) / 15.0f, float((w >> 4) & 15) / 15.0f, float(w & 15) / 15.0f);
            return;
        }
        case kTexFormatRGB565:
        {
            // Dividing the raw field avoids the rounding of the byte route: a red of 1 gives 1/31,
            // about 0.0323, while widening to a byte first would give 8/255, about 0.0314.
            const uint32_t w = ReadWord16(p);
            out = ColorRGBAf(float(w >> 11) / 31.0f, float((w >> 5) & 63) / 63.0f, float(w & 31) / 31.0f, 1.0f);
            return;
        }
        case kTexFormatARGBFloat:
        {
            // ReadFloats names the values in memory order, so argb.r holds alpha, argb.g red,
            // argb.b green and argb.a blue.
            const ColorRGBAf argb = ReadFloats(p, 4);
            out = ColorRGBAf(argb.g, argb.b, argb.a, argb.r);
            return;
        }
        // Channels that the layout lacks come back as 1, so a lone red of 0.25 reads as (0.25, 1,
        // 1, 1).
        case kTexFormatRHalf: out = ReadHalves(p, 1); return;
        case kTexFormatRGHalf: out = ReadHalves(p, 2); return;
        case kTexFormatRGBAHalf: out = ReadHalves(p, 4); return;
        case kTexFormatRFloat: out = ReadFloats(p, 1); return;
        case kTexFormatRGFloat: out = ReadFloats(p, 2); return;
        case kTexFormatRGBAFloat: out = ReadFloats(p, 4); return;
        case kTexFormatRGBFloat: out = ReadFloats(p, 3); return;
        case kTexFormatRGB9e5Float: out = DecodeRGB9E5(p); return;
        default: ErrorString(kPixelReadFormatMessage); return;
    }
}

void WriteColor32ToPixel(uint8_t* p, const ColorRGBA32& c, int32_t format)
{
    // The packed layouts keep the high bits of each byte without rounding. This undoes the
    // widening of the reader exactly: a 4-bit 9 reads as 153, and 153 >> 4 is 9 again.
    switch (format)
    {
        case kTexFormatAlpha8: p[0] = c.a; return;
        case kTexFormatARGB4444: WriteWord16(p, uint32_t(c.a >> 4) << 12 | uint32_t(c.r >> 4) << 8 | uint32_t(c.g >> 4) << 4 | uint32_t(c.b >> 4)); return;
        case kTexFormatRGBA4444: WriteWord16(p, uint32_t(c.r >> 4) << 12 | uint32_t(c.g >> 4) << 8 | uint32_t(c.b >> 4) << 4 | uint32_t(c.a >> 4)); return;
        case kTexFormatRGB565: WriteWord16(p, uint32_t(c.r >> 3) << 11 | uint32_t(c.g >> 2) << 5 | uint32_t(c.b >> 3)); return;
        case kTexFormatRGB24: WriteBytes(p, c.r, c.g, c.b); return;
        case kTexFormatRGBA32: WriteBytes(p, c.r, c.g, c.b, c.a); return;
        case kTexFormatARGB32: WriteBytes(p, c.a, c.r, c.g, c.b); return;
        case kTexFormatBGR24: WriteBytes(p, c.b, c.g, c.r); return;
        case kTexFormatBGRA32: WriteBytes(p, c.b, c.g, c.r, c.a); return;
        case kPixelFormatABGR32: WriteBytes(p, c.a, c.b, c.g, c.r); return;
        default: break;
    }
    // 8-bit colours have no ARGB float layout (float colours do).
    if (format == kTexFormatARGBFloat || !WriteToFloatPixel(p, ToFloatColor(c), format))
        ErrorString(kPixelWriteFormatMessage);
}

// Packed layouts are rounded straight from the float, not by way of bytes. A channel of 0.05 in 4
// bits gives 0.05 * 15 + 0.5 = 1.25, stored as 1; through a byte it would be 13, and 13 >> 4 is 0.
void WriteColorToPixel(uint8_t* p, const ColorRGBAf& c, int32_t format)
{
    switch (format)
    {
        case kTexFormatAlpha8: p[0] = uint8_t(ToUnorm(c.a, 255)); return;
        case kTexFormatARGB4444:
            WriteWord16(p, ToUnorm(c.a, 15) << 12 | ToUnorm(c.r, 15) << 8 | ToUnorm(c.g, 15) << 4 | ToUnorm(c.b, 15));
            return;
        case kTexFormatRGBA4444:
            WriteWord16(p, ToUnorm(c.r, 15) << 12 | ToUnorm(c.g, 15) << 8 | ToUnorm(c.b, 15) << 4 | ToUnorm(c.a, 15));
            return;
        case kTexFormatRGB565: WriteWord16(p, ToUnorm(c.r, 31) << 11 | ToUnorm(c.g, 63) << 5 | ToUnorm(c.b, 31)); return;
        case kTexFormatRGB24:
        case kTexFormatRGBA32:
        case kTexFormatARGB32:
        case kTexFormatBGR24:
        case kTexFormatBGRA32:
        case kPixelFormatABGR32: WriteColor32ToPixel(p, ToByteColor(c), format); return;
        case kTexFormatRGB9e5Float: WriteWord32(p, EncodeRGB9E5(c)); return;
        default:
            if (!WriteToFloatPixel(p, c, format))
                ErrorString(kPixelWriteFormatMessage);
            return;
    }
}

ColorRGBA32 DecodeRGB9E5ToColor32(const uint8_t* p)
{
    // The decoder supplies an alpha of 1, as the layout has none.
    ColorRGBA32 out;
    ConvertColorRGBAToRGBA32(DecodeRGB9E5(p), out);
    return out;
}

// All three channels share one exponent, which the largest channel decides; smaller ones lose
// precision. For (1, 0.5, 0.25) the exponent is 0 and the step 1/256, so the mantissas are 256,
// 128 and 64 and the stored exponent is 16.
uint32_t EncodeRGB9E5(const ColorRGBAf& color)
{
    // The largest value a 9-bit mantissa with exponent 31 (bias 15) holds.
    const float kMax = 65408.0f;
    // The test v > 0 is false for NaN as well, so NaN and negatives both become 0.
    auto clampChannel = [kMax](float v) { return v > 0.0f ? (v < kMax ? v : kMax) : 0.0f; };
    const float r = clampChannel(color.r), g = clampChannel(color.g), b = clampChannel(color.b);
    const float largest = std::fmax(r, std::fmax(g, b));
    uint32_t bits;
    std::memcpy(&bits, &largest, sizeof(bits));
    // floor(log2(largest)) from the exponent bits; zero and denormals fall to the floor of -16.
    int32_t exponent = int32_t((bits >> 23) & 0xFF) - 127;
    if (exponent < -16)
        exponent = -16;
    // Rounding can carry the largest mantissa past nine bits. For 1.999 the step is 1/256 and the
    // mantissa rounds to 512, which the mask below would turn into 0; with the exponent raised it
    // is 256 steps of 1/128, or 2. The clamp keeps the exponent from passing 31 here.
    if (int32_t(std::floor(largest / std::ldexp(1.0f, exponent - 8) + 0.5f)) == 512)
        ++exponent;
    const float scale = std::ldexp(1.0f, exponent - 8);
    auto mantissa = [scale](float v) { return uint32_t(std::floor(v / scale + 0.5f)) & 0x1FF; };
    // The exponent is stored plus 16, and DecodeRGB9E5 scales by 2^(stored - 24), which is the
    // same 2^(exponent - 8) used above.
    return mantissa(r) | mantissa(g) << 9 | mantissa(b) << 18 | uint32_t(exponent + 16) << 27;
}
