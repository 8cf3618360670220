/*
 * Builds smooth normals in three passes over caller-owned arrays: clear, accumulate per triangle,
 * normalise.
 */
#include "Runtime/Graphics/Mesh/VertexNormals.h"
#include <cmath>
#include "Runtime/Core/Math/Vector3.h"

// Indices are used unchecked and must be below vertexCount. The normals must not share storage
// with the positions, which are still read after the clearing.
void CalculateVertexNormals(StrideIterator<Vector3f> positions, const uint32_t* triangles, int32_t vertexCount, int32_t triangleCount, StrideIterator<Vector3f> normals)
{
    for (int32_t i = 0; i < vertexCount; ++i)
        normals[i] = Vector3f(0.0f, 0.0f, 0.0f);
    for (int32_t t = 0; t < triangleCount; ++t)
    {
        const uint32_t i0 = triangles[3 * t], i1 = triangles[3 * t + 1], i2 = triangles[3 * t + 2];
        const Vector3f p0 = positions[i0];
        const Vector3f face = Cross(positions[i1] - p0, positions[i2] - p0);
        normals[i0] = normals[i0] + face;
        normals[i1] = normals[i1] + face;
        normals[i2] = normals[i2] + face;
    }
    for (int32_t i = 0; i < vertexCount; ++i)
    {
        const Vector3f n = normals[i];
        const float squared = n.x * n.x + n.y * n.y + n.z * n.z;
        // A zero sum has no direction, and dividing by its length would give NaNs.
        if (squared != 0.0f)
            normals[i] = n * (1.0f / std::sqrt(squared));
    }
}
