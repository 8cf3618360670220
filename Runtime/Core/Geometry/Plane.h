#pragma once
// A plane by normal and distance. A point p is in front of it (kept, inside)
// when normal · p + distance ≥ 0.
#include "Runtime/Core/Math/Vector3.h"

struct Plane
{
    Vector3f normal;
    float distance;

    constexpr Plane() : normal(), distance(0.0f) {}
    constexpr Plane(const Vector3f& inNormal, float inDistance) : normal(inNormal), distance(inDistance) {}

    // Signed: negative behind the plane.
    float GetDistanceToPoint(const Vector3f& point) const { return Dot(normal, point) + distance; }
};
