#pragma once
#include <cstdint>

// An axis-aligned rectangle: its lower-left corner and its size.
struct Rectf
{
    float x, y, width, height;

    constexpr Rectf() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
    constexpr Rectf(float inX, float inY, float inWidth, float inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}

    friend constexpr bool operator==(const Rectf&, const Rectf&) = default;
};

// A rectangle of whole pixels.
struct RectInt
{
    int32_t x, y, width, height;
};

// Rounds both corners to the nearest pixel, so the far edge lands where the
// rounded float edge does: width = floor(x + width + 0.5) - floor(x + 0.5).
RectInt RoundRectfToRectInt(const Rectf& rect);
