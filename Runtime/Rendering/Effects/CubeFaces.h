#pragma once
// The six faces of a cube in the order +X, -X, +Y, -Y, +Z, -Z: the rows of
// the rotation a face's view uses, and the four corner directions a full-face
// quad samples a cube texture with.
#include <cstdint>
#include "Runtime/Core/Math/Vector3.h"

enum : int32_t { kCubeFaceCount = 6 };

struct CubeFaceBasis
{
    Vector3f x;
    Vector3f y;
    Vector3f z;
};

// The x, y and z rows of face i's view rotation; the point-light shadows
// share it.
const CubeFaceBasis& GetCubeFaceBasis(int32_t face);

// The direction sampled at corner c of face i, corners (0, 0), (1, 0),
// (1, 1), (0, 1) in this order.
const Vector3f& GetCubeFaceCornerDirection(int32_t face, int32_t corner);
