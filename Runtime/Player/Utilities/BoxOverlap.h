#pragma once
// Four axis-aligned boxes tested at once against a list of boxes, for
// batched physics queries.
#include <cstddef>

// The four boxes as centres (x[4], y[4], z[4]) and half extents; each list
// entry is six floats: centre x, y, z, then half extent x, y, z. True at the
// first entry that one of the four overlaps (touching faces count); false
// when none does or the count is 0.
bool AnyBoxOverlaps4(const float centerX[4], const float centerY[4], const float centerZ[4], const float extentX[4], const float extentY[4],
    const float extentZ[4], const float* boxes, size_t count);
