#pragma once
// Rays, segments and triangles: the picking and clipping primitives.
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"

struct Ray
{
    Vector3f origin;
    Vector3f direction;
};

// The ray parameter t of the plane crossing; false when the ray runs parallel
// to the plane (|normal · direction| ≤ 1e-6) or the crossing is not ahead
// (t ≤ 0).
bool IntersectRayPlane(const Ray& ray, const Plane& plane, float& outT);

// The point where the segment a-b crosses the plane; false when it runs
// parallel (as above) or the crossing lies outside the segment.
bool IntersectSegmentPlane(const Vector3f& a, const Vector3f& b, const Plane& plane, Vector3f& outPoint);

// Where the segment p0-p1 meets the line through q0 and q1. Only the parameter
// on p0-p1 is tested, with a tolerance of 1e-5 at both ends, and nothing is
// clamped; false for (nearly) parallel lines.
bool IntersectLineSegment2D(const Vector2f& p0, const Vector2f& p1, const Vector2f& q0, const Vector2f& q1, Vector2f& outPoint);

// Ray against triangle from either side; outT is the ray parameter of the hit
// (t ≥ 0). A ray in the triangle's plane misses.
bool IntersectRayTriangle(const Ray& ray, const Vector3f& a, const Vector3f& b, const Vector3f& c, float& outT);

float TriangleArea(const Vector3f& a, const Vector3f& b, const Vector3f& c);
