/*
 * Passive float pair whose arithmetic works per component, with compound operators changing the
 * left side in place and free functions returning new values.
 */
#pragma once

// Two-component float vector (texture coordinates, 2D positions and sizes).
struct Vector2f
{
    float x, y;

    constexpr Vector2f() : x(0.0f), y(0.0f) {}
    constexpr Vector2f(float inX, float inY) : x(inX), y(inY) {}

    // Indexes from x, relying on y lying right after it; i has to be 0 or 1, as nothing checks it.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Vector2f& operator+=(const Vector2f& v) { x += v.x; y += v.y; return *this; }
    Vector2f& operator-=(const Vector2f& v) { x -= v.x; y -= v.y; return *this; }
    Vector2f& operator*=(float s) { x *= s; y *= s; return *this; }
    Vector2f& operator/=(float s) { x /= s; y /= s; return *this; }

    // Exact comparison without tolerance: 0 equals -0, and a NaN component makes a vector unequal
    // even to itself.
    friend constexpr bool operator==(const Vector2f&, const Vector2f&) = default;
};

constexpr Vector2f operator+(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x + b.x, a.y + b.y); }
constexpr Vector2f operator-(const Vector2f& a, const Vector2f& b) { return Vector2f(a.x - b.x, a.y - b.y); }
constexpr Vector2f operator-(const Vector2f& v) { return Vector2f(-v.x, -v.y); }
constexpr Vector2f operator*(const Vector2f& v, float s) { return Vector2f(v.x * s, v.y * s); }
constexpr Vector2f operator*(float s, const Vector2f& v) { return Vector2f(v.x * s, v.y * s); }
constexpr Vector2f operator/(const Vector2f& v, float s) { return Vector2f(v.x / s, v.y / s); }

// Perpendicular vectors give 0; Dot(v, v) is the squared length.
constexpr float Dot(const Vector2f& a, const Vector2f& b) { return a.x * b.x + a.y * b.y; }
