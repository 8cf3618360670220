#pragma once
// The six frustum planes of a clip matrix.
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Matrix4x4.h"

enum { kProjectionPlaneCount = 6 };

// Left (row 3 + row 0), right (row 3 - row 0), bottom (row 3 + row 1), top
// (row 3 - row 1), near (row 3 + row 2), far (row 3 - row 2), each divided
// by the length of its normal.
void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[kProjectionPlaneCount]);
