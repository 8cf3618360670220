#pragma once
// Clipping of convex polygons by planes, and the point sets built from it for
// shadow casting: projected bounds of clipped polygons and the frustum
// clipped to bounds and extruded along the light direction.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Frustum.h"
#include "Runtime/Core/Geometry/Plane.h"

class Matrix4x4f;

// One Sutherland-Hodgman pass: keeps the part of the polygon in front of the
// plane. outPoints needs room for 2 × count points. Each intersection emitted
// is also appended to newPoints at newCount (room for count more), which
// collects the outline of the cut. False, with outCount 0, for fewer than 3
// points or when nothing is left.
bool ClipPolygonByPlane(const Vector3f* points, int count, const Plane& plane, Vector3f* outPoints, int& outCount,
    Vector3f* newPoints, int& newCount);

// Clips each polygon (points packed one polygon after another, counts[i]
// points in polygon i) by the plane, projects what is left through matrix
// (with the homogeneous divide; a w at most 1e-7 in size gives (0, 0, 0)) and
// grows bounds by every projected point. Finally x and y of bounds are
// clamped to [-1, 1]; z is not.
void CalculateProjectedBoundsOfClippedPolygons(const Vector3f* points, const uint8_t* counts, int polygonCount, const Plane& plane,
    const Matrix4x4f& matrix, MinMaxAABB& bounds);

// The frustum's part inside bounds, as points, each followed by the point
// where the ray from it against direction leaves bounds. out is replaced; it
// stays empty when the frustum misses bounds.
void ExtrudeFrustumInsideBounds(const Vector3f corners[kFrustumCornerCount], const Vector3f& direction, const MinMaxAABB& bounds,
    dynamic_array<Vector3f>& out);
