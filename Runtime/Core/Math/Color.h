#pragma once

#include <cstdint>

// Colour with float components, nominally 0-1 (values outside are allowed,
// e.g. for HDR colours).
struct ColorRGBAf
{
    float r, g, b, a;

    constexpr ColorRGBAf() : r(0.0f), g(0.0f), b(0.0f), a(0.0f) {}
    constexpr ColorRGBAf(float inR, float inG, float inB, float inA = 1.0f) : r(inR), g(inG), b(inB), a(inA) {}

    friend constexpr bool operator==(const ColorRGBAf&, const ColorRGBAf&) = default;
};

// Colour of four bytes in the order r, g, b, a (also its memory order).
struct ColorRGBA32
{
    uint8_t r, g, b, a;

    constexpr ColorRGBA32() : r(0), g(0), b(0), a(0) {}
    constexpr ColorRGBA32(uint8_t inR, uint8_t inG, uint8_t inB, uint8_t inA) : r(inR), g(inG), b(inB), a(inA) {}

    friend constexpr bool operator==(const ColorRGBA32&, const ColorRGBA32&) = default;
};

static_assert(sizeof(ColorRGBAf) == 16 && sizeof(ColorRGBA32) == 4, "colours are plain packed values");
