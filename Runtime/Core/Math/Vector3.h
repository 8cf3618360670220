#pragma once

#include <cmath>

// Three-component float vector: positions, directions, scales and Euler angles.
// The space is left-handed: +X right, +Y up, +Z forward.
struct Vector3f
{
    float x, y, z;

    constexpr Vector3f() : x(0.0f), y(0.0f), z(0.0f) {}
    constexpr Vector3f(float inX, float inY, float inZ) : x(inX), y(inY), z(inZ) {}

    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }

    Vector3f& operator+=(const Vector3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3f& operator-=(const Vector3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3f& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    friend constexpr bool operator==(const Vector3f&, const Vector3f&) = default;
};

constexpr Vector3f operator+(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z); }
constexpr Vector3f operator-(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z); }
constexpr Vector3f operator-(const Vector3f& v) { return Vector3f(-v.x, -v.y, -v.z); }
constexpr Vector3f operator*(const Vector3f& v, float s) { return Vector3f(v.x * s, v.y * s, v.z * s); }
constexpr Vector3f operator*(float s, const Vector3f& v) { return Vector3f(v.x * s, v.y * s, v.z * s); }
constexpr Vector3f operator/(const Vector3f& v, float s) { return Vector3f(v.x / s, v.y / s, v.z / s); }

constexpr float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

constexpr Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

constexpr float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
inline float Magnitude(const Vector3f& v) { return std::sqrt(Dot(v, v)); }
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }

// A unit vector perpendicular to v (v must not be zero).
Vector3f OrthoNormalVector(const Vector3f& v);

// Moves current towards target by at most maxDelta.
Vector3f MoveTowards(const Vector3f& current, const Vector3f& target, float maxDelta);

// Turns the direction of current towards target by at most maxRadiansDelta and
// moves its length towards target's by at most maxMagnitudeDelta.
Vector3f RotateTowards(const Vector3f& current, const Vector3f& target, float maxRadiansDelta, float maxMagnitudeDelta);

// Spherical interpolation of direction and linear interpolation of length; t is not clamped.
Vector3f Slerp(const Vector3f& a, const Vector3f& b, float t);

// Normalizes without overflow or underflow by dividing through the dominant
// component first. Components of at most 1e-5 count as zero; an all-zero vector
// gives (0, 1, 0) with invLength 0.
Vector3f NormalizeRobust(const Vector3f& v, float& invLength);
