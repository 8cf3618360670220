/*
 * Adds each of a clip matrix's first three rows to its last row, and subtracts it, to get
 * normalized planes.
 */
#include "Runtime/Rendering/Camera/ProjectionPlanes.h"

#include <cmath>

void ExtractProjectionPlanes(const Matrix4x4f& matrix, Plane planes[kProjectionPlaneCount])
{
    for (int32_t index = 0; index < kProjectionPlaneCount; ++index)
    {
        // Index 3 gives row 1 and sign -1, the top plane.
        const int row = index / 2;
        const float sign = (index & 1) == 0 ? 1.0f : -1.0f;
        const Vector3f normal(matrix.Get(3, 0) + sign * matrix.Get(row, 0), matrix.Get(3, 1) + sign * matrix.Get(row, 1),
            matrix.Get(3, 2) + sign * matrix.Get(row, 2));
        const float distance = matrix.Get(3, 3) + sign * matrix.Get(row, 3);
        const float length = std::sqrt(Dot(normal, normal));
        // A zero normal yields an all-zero plane instead of a division by zero.
        const float inverse = length > 0.0f ? 1.0f / length : 0.0f;
        planes[index] = Plane(normal * inverse, distance * inverse);
    }
}
