#pragma once
// Overlap tests between boxes and spheres. A sphere is (centre x, y, z,
// radius) in a Vector4f.
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector4.h"

// Strict: boxes whose faces only touch do not intersect.
bool IntersectAABBAABB(const AABB& a, const AABB& b);
// Inclusive: touching boxes intersect.
bool IntersectAABBAABBInclusive(const AABB& a, const AABB& b);
bool IntersectMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b);
// The overlap box when the two intersect; out is untouched otherwise.
bool IntersectionMinMaxAABB(const MinMaxAABB& a, const MinMaxAABB& b, MinMaxAABB& out);

bool IntersectAABBSphere(const AABB& aabb, const Vector4f& sphere);
// A box given in the space of matrix (local to world) against a world-space
// sphere. scaleKind is ClassifyScale(matrix). Skewed non-uniform matrices get
// a conservative answer (it may report an overlap that is not there, never
// miss one).
bool IntersectAABBSphereTransformed(const AABB& aabb, const Matrix4x4f& matrix, MatrixScaleClass scaleKind, const Vector4f& sphere);
