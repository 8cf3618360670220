#pragma once
// Merging equal vertices, used when a collision mesh is taken from a mesh:
// one pass over a power-of-two hash table sized to the vertex count.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector3.h"

// The skin attributes of one vertex.
struct BoneWeights4
{
    float weight[4];
    int32_t boneIndex[4];
};

// Keeps the first of every group of positions that compare equal (+0 and -0
// included), shrinks the positions to the kept ones and rewrites the indices;
// remap receives, for every old vertex, its kept vertex. False when nothing
// merged: positions and indices stay as they were (remap is the identity);
// also false, with nothing changed, for more than 65536 positions, which
// 16-bit remap entries cannot number.
bool WeldVertices(dynamic_array<Vector3f>& positions, dynamic_array<uint16_t>& indices, dynamic_array<uint16_t>& remap);
// The same; with skin records (one per position, or none), two vertices also
// need weights within 1e-6 of each other and equal bone indices.
bool WeldVerticesWithSkin(dynamic_array<Vector3f>& positions, dynamic_array<BoneWeights4>& skin, dynamic_array<uint16_t>& indices,
    dynamic_array<uint16_t>& remap);
