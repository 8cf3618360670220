#pragma once
// The per-layout pixel readers and writers, inline so that the rectangle
// loops compile to one tight loop per format. Multi-byte words are
// little-endian.
#include <bit>
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Half.h"

namespace pixelconversion
{
constexpr float kByteToFloat = 0.003921569f;

inline uint32_t ReadWord16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
inline uint32_t ReadWord32(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24; }
inline void WriteWord16(uint8_t* p, uint32_t w)
{
    p[0] = uint8_t(w);
    p[1] = uint8_t(w >> 8);
}
inline void WriteWord32(uint8_t* p, uint32_t w)
{
    WriteWord16(p, w);
    WriteWord16(p + 2, w >> 16);
}
inline void WriteBytes(uint8_t* p, uint8_t a, uint8_t b, uint8_t c) { p[0] = a, p[1] = b, p[2] = c; }
inline void WriteBytes(uint8_t* p, uint8_t a, uint8_t b, uint8_t c, uint8_t d) { p[0] = a, p[1] = b, p[2] = c, p[3] = d; }

// A float to an n-bit step: negatives and NaN to 0, above 1 to the top.
inline uint32_t ToUnorm(float v, uint32_t top)
{
    if (!(v > 0.0f))
        return 0;
    return uint32_t((v < 1.0f ? v : 1.0f) * float(top) + 0.5f);
}
inline ColorRGBA32 ToByteColor(const ColorRGBAf& c)
{
    return ColorRGBA32(uint8_t(ToUnorm(c.r, 255)), uint8_t(ToUnorm(c.g, 255)), uint8_t(ToUnorm(c.b, 255)), uint8_t(ToUnorm(c.a, 255)));
}
inline ColorRGBAf ToFloatColor(const ColorRGBA32& c)
{
    return ColorRGBAf(c.r * kByteToFloat, c.g * kByteToFloat, c.b * kByteToFloat, c.a * kByteToFloat);
}

inline uint8_t Expand4(uint32_t v) { return uint8_t(v * 17); }
inline uint8_t Expand5(uint32_t v) { return uint8_t(v << 3 | v >> 2); }
inline uint8_t Expand6(uint32_t v) { return uint8_t(v << 2 | v >> 4); }

inline ColorRGBA32 ReadAlpha8(const uint8_t* p) { return ColorRGBA32(255, 255, 255, p[0]); }
inline ColorRGBA32 ReadRGB24(const uint8_t* p) { return ColorRGBA32(p[0], p[1], p[2], 255); }
inline ColorRGBA32 ReadRGBA32(const uint8_t* p) { return ColorRGBA32(p[0], p[1], p[2], p[3]); }
inline ColorRGBA32 ReadARGB32(const uint8_t* p) { return ColorRGBA32(p[1], p[2], p[3], p[0]); }
inline ColorRGBA32 ReadBGRA32(const uint8_t* p) { return ColorRGBA32(p[2], p[1], p[0], p[3]); }
inline ColorRGBA32 ReadRGB565(const uint8_t* p)
{
    const uint32_t w = ReadWord16(p);
    return ColorRGBA32(Expand5(w >> 11), Expand6((w >> 5) & 63), Expand5(w & 31), 255);
}
inline ColorRGBA32 ReadARGB4444(const uint8_t* p)
{
    const uint32_t w = ReadWord16(p);
    return ColorRGBA32(Expand4((w >> 8) & 15), Expand4((w >> 4) & 15), Expand4(w & 15), Expand4(w >> 12));
}
inline ColorRGBA32 ReadRGBA4444(const uint8_t* p)
{
    const uint32_t w = ReadWord16(p);
    return ColorRGBA32(Expand4(w >> 12), Expand4((w >> 8) & 15), Expand4((w >> 4) & 15), Expand4(w & 15));
}

// count leading channels r, g, b, a from the data; the rest read as 1.
inline ColorRGBAf ReadFloats(const uint8_t* p, int count)
{
    float v[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    std::memcpy(v, p, size_t(count) * sizeof(float));
    return ColorRGBAf(v[0], v[1], v[2], v[3]);
}
inline ColorRGBAf ReadHalves(const uint8_t* p, int count)
{
    float v[4] = { 1.0f, 1.0f, 1.0f, 1.0f };
    for (int i = 0; i < count; ++i)
        v[i] = half::ToFloat(uint16_t(ReadWord16(p + 2 * i)));
    return ColorRGBAf(v[0], v[1], v[2], v[3]);
}
inline void WriteFloats(uint8_t* p, const ColorRGBAf& c, int count)
{
    const float v[4] = { c.r, c.g, c.b, c.a };
    std::memcpy(p, v, size_t(count) * sizeof(float));
}
inline void WriteHalves(uint8_t* p, const ColorRGBAf& c, int count)
{
    const float v[4] = { c.r, c.g, c.b, c.a };
    for (int i = 0; i < count; ++i)
        WriteWord16(p + 2 * i, HalfConversion::FloatToHalf(v[i]));
}

inline ColorRGBAf DecodeRGB9E5(const uint8_t* p)
{
    const uint32_t w = ReadWord32(p);
    // 2^(exponent - 24): the bias 15 and the 9 mantissa bits.
    const float scale = std::bit_cast<float>(uint32_t((w >> 27) + 127 - 24) << 23);
    return ColorRGBAf(float(w & 0x1FF) * scale, float((w >> 9) & 0x1FF) * scale, float((w >> 18) & 0x1FF) * scale, 1.0f);
}

// Compressed formats whose blocks can be decoded one by one (ETC1, ETC2,
// ASTC).
inline bool IsRegionDecodableFormat(int32_t format) { return format == 34 || (format >= 45 && format <= 59); }
// Compressed formats decoded only as a whole image (PVRTC).
inline bool IsWholeImageDecodableFormat(int32_t format) { return format >= 30 && format <= 33; }

// A coordinate mapped into [0, size): clamped to the edge or wrapped.
inline int32_t AddressPixelCoordinate(int32_t v, int32_t size, bool clamp)
{
    if (size < 1)
        return 0;
    if (clamp)
        return v < 0 ? 0 : (v >= size ? size - 1 : v);
    const int32_t r = v % size;
    return r < 0 ? r + size : r;
}
}
