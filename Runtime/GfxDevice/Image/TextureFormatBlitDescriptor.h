#pragma once
// What the blitter, clears and flips need to know of a pixel format: its
// size and the place of each channel. Integer formats pack their channels
// into one little-endian word; half and float formats hold one component
// per channel, a present channel giving its component index as its shift.
#include <cstdint>

struct TextureFormatBlitChannel
{
    uint32_t bits;
    uint32_t shift;
    uint32_t mask;
};

struct TextureFormatBlitDescriptor
{
    uint8_t isInteger;
    uint8_t isFloat;
    uint8_t isHalf;
    uint32_t bytesPerPixel;
    TextureFormatBlitChannel L, A, R, G, B;
};

// The record of a format code; every code without a record of its own gets
// the RGBA32 layout.
const TextureFormatBlitDescriptor& GetTextureFormatBlitDescriptor(int32_t format);

namespace blit_descriptor
{
constexpr TextureFormatBlitChannel kNone{ 0, 0, 0 };

constexpr TextureFormatBlitChannel Bits(uint32_t bits, uint32_t shift)
{
    return { bits, shift, ((1u << bits) - 1u) << shift };
}

constexpr TextureFormatBlitChannel Component(uint32_t index)
{
    return { 1, index, 1u << index };
}

constexpr TextureFormatBlitDescriptor Integer(uint32_t bytes, TextureFormatBlitChannel a, TextureFormatBlitChannel r, TextureFormatBlitChannel g, TextureFormatBlitChannel b)
{
    return { 1, 0, 0, bytes, kNone, a, r, g, b };
}

constexpr TextureFormatBlitDescriptor Float(bool half, uint32_t bytes, TextureFormatBlitChannel a, TextureFormatBlitChannel r, TextureFormatBlitChannel g, TextureFormatBlitChannel b)
{
    return { 0, uint8_t(half ? 0 : 1), uint8_t(half ? 1 : 0), bytes, kNone, a, r, g, b };
}

// The layout of a code, usable at compile time by the row converters.
constexpr TextureFormatBlitDescriptor Describe(int32_t format)
{
    switch (format)
    {
        case 1: return Integer(1, Bits(8, 0), kNone, kNone, kNone);
        case 2: return Integer(2, Bits(4, 12), Bits(4, 8), Bits(4, 4), Bits(4, 0));
        case 3: return Integer(3, kNone, Bits(8, 0), Bits(8, 8), Bits(8, 16));
        case 5: return Integer(4, Bits(8, 0), Bits(8, 8), Bits(8, 16), Bits(8, 24));
        case 7: return Integer(2, kNone, Bits(5, 11), Bits(6, 5), Bits(5, 0));
        case 8: return Integer(3, kNone, Bits(8, 16), Bits(8, 8), Bits(8, 0));
        case 13: return Integer(2, Bits(4, 0), Bits(4, 12), Bits(4, 8), Bits(4, 4));
        case 14: return Integer(4, Bits(8, 24), Bits(8, 16), Bits(8, 8), Bits(8, 0));
        case 62: return Integer(2, kNone, Bits(8, 8), Bits(8, 0), kNone);
        case 63: return Integer(1, kNone, Bits(8, 0), kNone, kNone);
        case 1000: return Integer(4, Bits(8, 0), Bits(8, 24), Bits(8, 16), Bits(8, 8));
        case 15: return Float(true, 2, kNone, Component(0), kNone, kNone);
        case 16: return Float(true, 4, kNone, Component(0), Component(1), kNone);
        case 17: return Float(true, 8, Component(3), Component(0), Component(1), Component(2));
        case 18: return Float(false, 4, kNone, Component(0), kNone, kNone);
        case 19: return Float(false, 8, kNone, Component(0), Component(1), kNone);
        case 23: return Float(false, 12, kNone, Component(0), Component(1), Component(2));
        case 20: return Float(false, 16, Component(3), Component(0), Component(1), Component(2));
        case 6: return Float(false, 16, Component(0), Component(1), Component(2), Component(3));
        default: return Integer(4, Bits(8, 24), Bits(8, 0), Bits(8, 8), Bits(8, 16));
    }
}
}
