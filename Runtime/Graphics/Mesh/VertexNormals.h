#pragma once
// Smooth vertex normals from positions and a triangle list: each triangle
// adds its unnormalised face normal (so larger triangles weigh more) to its
// three vertices, then every sum is normalised; unused vertices get (0, 0, 0).
#include <cstdint>
#include "Runtime/Graphics/Mesh/VertexData.h"

struct Vector3f;

void CalculateVertexNormals(StrideIterator<Vector3f> positions, const uint32_t* triangles, int32_t vertexCount, int32_t triangleCount, StrideIterator<Vector3f> normals);
