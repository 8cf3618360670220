#pragma once
// Frustum corners, sub-frustums for shadow cascades and bounding volumes of
// frusta.
#include "Runtime/Core/Math/Vector3.h"

class Matrix4x4f;

enum { kFrustumCornerCount = 8 };

// The eight corners of the clip-space cube (-1..1) brought into the space of
// clipToWorld (for example the inverse of projection × view). Order: near
// (-1,-1), (1,-1), (1,1), (-1,1), then far the same, in clip-space x, y. A
// corner whose homogeneous w is at most 1e-7 in size is (0, 0, 0).
void GetFrustumCorners(const Matrix4x4f& clipToWorld, Vector3f out[kFrustumCornerCount]);

// The part of the frustum between the fractions of the way from near to far
// (0 is the near plane, 1 the far plane).
void SplitFrustumCorners(const Vector3f corners[kFrustumCornerCount], Vector3f out[kFrustumCornerCount], float nearFraction, float farFraction);

// A sphere around the frustum: one through the far (or near) diagonal when it
// holds the other diagonal's ends, else the circumsphere of near corners 0
// and 3 and far corners 5 and 7.
void CalculateBoundingSphere(const Vector3f corners[kFrustumCornerCount], Vector3f& outCenter, float& outRadius);

// The sphere through four non-coplanar points, computed in double precision.
void CalculateCircumsphere(const Vector3f points[4], Vector3f& outCenter, float& outRadius);

// The apex (column 3) and the four far corners of the pyramid of a spot-light
// like matrix whose first three columns are its axes.
void CalculatePyramidPoints(const Matrix4x4f& matrix, float range, float cotangent, Vector3f out[5]);
