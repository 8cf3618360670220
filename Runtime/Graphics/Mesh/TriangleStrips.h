#pragma once
// Triangle strips as triangle lists. A strip's triangle at position k uses
// indices k, k + 1, k + 2 and is degenerate when two of them are equal;
// degenerate triangles are dropped and every odd triangle's winding is
// flipped back to (k + 1, k, k + 2).
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"

int32_t CountTrianglesInStrip(const uint16_t* strip, int32_t indexCount);
// Output room: 3 x CountTrianglesInStrip indices. Returns the indices written.
int32_t StripToTriangleList(const uint16_t* strip, int32_t indexCount, uint16_t* trianglesOut);
int32_t StripToTriangleList32(const uint16_t* strip, int32_t indexCount, uint32_t* trianglesOut);
// Two triangles (q0, q1, q2), (q0, q2, q3) per whole group of four
// indices; room for count / 4 * 6 indices. Returns the indices written.
template<class Index>
uint32_t QuadsToTriangleList(const uint16_t* quads, uint32_t count, Index* trianglesOut)
{
    Index* dest = trianglesOut;
    for (uint32_t q = 0; q + 3 < count; q += 4, dest += 6)
    {
        dest[0] = quads[q];
        dest[1] = quads[q + 1];
        dest[2] = quads[q + 2];
        dest[3] = quads[q];
        dest[4] = quads[q + 2];
        dest[5] = quads[q + 3];
    }
    return uint32_t(dest - trianglesOut);
}
// Grows the list by the strip's triangles, after those it holds.
void AppendStripAsTriangleList(const uint16_t* strip, int32_t indexCount, dynamic_array<uint32_t>& triangles);
