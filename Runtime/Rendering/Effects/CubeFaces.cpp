/*
 * Two constant tables behind bounds-free lookups, one for rendering into a cube face and one for
 * sampling it, both indexed by the same face order; callers pass a face of 0 to 5 and a corner of
 * 0 to 3.
 */
#include "Runtime/Rendering/Effects/CubeFaces.h"

namespace
{
// The z row is the face's axis negated, as a view looks down negative z: for +X, the point (1, 0,
// 0) gets z = -1.
const CubeFaceBasis kFaceBases[kCubeFaceCount] = {
    { Vector3f(0, 0, -1), Vector3f(0, -1, 0), Vector3f(-1, 0, 0) },
    { Vector3f(0, 0, 1), Vector3f(0, -1, 0), Vector3f(1, 0, 0) },
    { Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0) },
    { Vector3f(1, 0, 0), Vector3f(0, 0, -1), Vector3f(0, 1, 0) },
    { Vector3f(1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, -1) },
    { Vector3f(-1, 0, 0), Vector3f(0, -1, 0), Vector3f(0, 0, 1) },
};

// The coordinate along the face's axis stays at 1 or -1 in all four corners. The directions are
// not unit length.
const Vector3f kFaceCorners[kCubeFaceCount][4] = {
    { Vector3f(1, 1, 1), Vector3f(1, 1, -1), Vector3f(1, -1, -1), Vector3f(1, -1, 1) },
    { Vector3f(-1, 1, -1), Vector3f(-1, 1, 1), Vector3f(-1, -1, 1), Vector3f(-1, -1, -1) },
    { Vector3f(-1, 1, -1), Vector3f(1, 1, -1), Vector3f(1, 1, 1), Vector3f(-1, 1, 1) },
    { Vector3f(-1, -1, 1), Vector3f(1, -1, 1), Vector3f(1, -1, -1), Vector3f(-1, -1, -1) },
    { Vector3f(-1, 1, 1), Vector3f(1, 1, 1), Vector3f(1, -1, 1), Vector3f(-1, -1, 1) },
    { Vector3f(1, 1, -1), Vector3f(-1, 1, -1), Vector3f(-1, -1, -1), Vector3f(1, -1, -1) },
};
}

const CubeFaceBasis& GetCubeFaceBasis(int32_t face)
{
    return kFaceBases[face];
}

const Vector3f& GetCubeFaceCornerDirection(int32_t face, int32_t corner)
{
    return kFaceCorners[face][corner];
}
