/*
 * Compares four boxes with a packed list by the distance of their centres on each axis, and stops
 * at the first entry that one of them meets.
 */
#include "Runtime/Player/Utilities/BoxOverlap.h"
#include <cmath>

bool AnyBoxOverlaps4(const float centerX[4], const float centerY[4], const float centerZ[4], const float extentX[4], const float extentY[4],
    const float extentZ[4], const float* boxes, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        const float* box = boxes + i * 6;
        // Four lanes side by side, which the compiler vectorises.
        bool any = false;
        // Bitwise operators evaluate all three axes, so no short-circuit branch splits the lanes.
        for (int q = 0; q < 4; ++q)
            any |= (std::fabs(centerX[q] - box[0]) <= extentX[q] + box[3]) & (std::fabs(centerY[q] - box[1]) <= extentY[q] + box[4])
                & (std::fabs(centerZ[q] - box[2]) <= extentZ[q] + box[5]);
        if (any)
            return true;
    }
    return false;
}
