#pragma once
// The masks of outline tracing at one bit a pixel or corner: the alpha mask,
// its growth by the extrude and the corner mask. A row is whole 64-bit words
// and the bits past its width stay clear, so a row's words combine with
// shifts and ORs, 64 pixels an operation.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

struct ColorRGBA32;

class SpriteBitRows
{
public:
    SpriteBitRows();
    SpriteBitRows(const SpriteBitRows&) = delete;
    SpriteBitRows& operator=(const SpriteBitRows&) = delete;
    // width x height bits, not yet written (each builder below writes every
    // word); false, and an empty mask, when the memory could not be had.
    bool Resize(int32_t width, int32_t height);

    int32_t Width() const { return m_Width; }
    int32_t Height() const { return m_Height; }
    size_t Stride() const { return m_Stride; }
    uint64_t* Row(int32_t y) { return m_Words.data() + size_t(y) * m_Stride; }
    const uint64_t* Row(int32_t y) const { return m_Words.data() + size_t(y) * m_Stride; }
    bool Test(int32_t x, int32_t y) const { return ((Row(y)[size_t(x) >> 6] >> (x & 63)) & 1u) != 0; }
    void Clear(int32_t x, int32_t y) { Row(y)[size_t(x) >> 6] &= ~(uint64_t(1) << (x & 63)); }
    // Flips bits from..to - 1 of row y, the span clipped to the row.
    void ToggleSpan(int32_t y, int32_t from, int32_t to);
    // The first set bit at or after (x, y) in row-major order: false when
    // there is none.
    bool FindSet(int32_t& x, int32_t& y) const;

private:
    int32_t m_Width, m_Height;
    size_t m_Stride;
    dynamic_array<uint64_t> m_Words;
};

// Each returns false, its mask empty, when the memory could not be had.

// The instructions the alpha test runs on (both give the same mask).
enum class SpriteMaskPath
{
    kWidest,   // AVX2 where the CPU has it
    kBaseline, // the instruction set every build target has
};

// Pixel (x, y) is set where its alpha is above 0; pixels are w x h, rows
// bottom to top.
bool BuildSpritePixelMask(const ColorRGBA32* pixels, int32_t w, int32_t h, SpriteBitRows& mask, SpriteMaskPath path = SpriteMaskPath::kWidest);

// Every pixel within city-block distance extrude of a set pixel is set.
bool GrowSpritePixelMask(SpriteBitRows& mask, uint32_t extrude);

// Corner (x, y) of (w + 1) x (h + 1) is set when a pixel touching it is:
// the same bits in both masks (tracing's reference and working copies).
bool BuildSpriteCornerMasks(const SpriteBitRows& pixels, SpriteBitRows& reference, SpriteBitRows& working);
