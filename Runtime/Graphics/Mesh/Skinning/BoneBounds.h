#pragma once
// Bounds of a skinned mesh from its bones: each bone's box (in bone space,
// Mesh::GetCachedBonesBounds) transformed by that bone's matrix, all merged.
#include <cstddef>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/AABB.h"

class Matrix4x4f;

// False when boxes holds fewer than count boxes. Empty boxes (no vertex
// weighted to the bone) are skipped; with none left the result is the empty
// min/max box.
bool UnionOfBoneBoxes(const Matrix4x4f* matrices, const dynamic_array<MinMaxAABB>& boxes, size_t count, MinMaxAABB& out);
