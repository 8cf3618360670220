#pragma once

// An axis-aligned rectangle: its lower-left corner and its size.
struct Rectf
{
    float x, y, width, height;

    constexpr Rectf() : x(0.0f), y(0.0f), width(0.0f), height(0.0f) {}
    constexpr Rectf(float inX, float inY, float inWidth, float inHeight) : x(inX), y(inY), width(inWidth), height(inHeight) {}

    friend constexpr bool operator==(const Rectf&, const Rectf&) = default;
};
