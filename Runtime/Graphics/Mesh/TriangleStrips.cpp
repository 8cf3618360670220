/*
 * Turns 16-bit triangle strips into triangle lists with 16- or 32-bit indices. Counting and
 * writing share one degeneracy test, so the count gives the exact room the writer needs, and the
 * append function relies on that to size its array before filling it.
 */
#include "Runtime/Graphics/Mesh/TriangleStrips.h"

namespace
{
bool IsDegenerate(uint16_t a, uint16_t b, uint16_t c)
{
    return a == b || a == c || b == c;
}

template<class Index>
int32_t WriteStripTriangles(const uint16_t* strip, int32_t indexCount, Index* out)
{
    int32_t written = 0;
    for (int32_t k = 0; k + 2 < indexCount; ++k)
    {
        const uint16_t a = strip[k], b = strip[k + 1], c = strip[k + 2];
        if (IsDegenerate(a, b, c))
            continue;
        // Parity follows the strip position, not the triangles written, so dropped triangles still
        // count: 0 1 2 2 3 4 yields (0, 1, 2), then (3, 2, 4) from k = 3.
        out[written++] = (k & 1) == 0 ? a : b;
        out[written++] = (k & 1) == 0 ? b : a;
        out[written++] = c;
    }
    return written;
}
}

int32_t CountTrianglesInStrip(const uint16_t* strip, int32_t indexCount)
{
    int32_t count = 0;
    for (int32_t k = 0; k + 2 < indexCount; ++k)
        count += IsDegenerate(strip[k], strip[k + 1], strip[k + 2]) ? 0 : 1;
    return count;
}

int32_t StripToTriangleList(const uint16_t* strip, int32_t indexCount, uint16_t* trianglesOut)
{
    return WriteStripTriangles(strip, indexCount, trianglesOut);
}

int32_t StripToTriangleList32(const uint16_t* strip, int32_t indexCount, uint32_t* trianglesOut)
{
    return WriteStripTriangles(strip, indexCount, trianglesOut);
}

void AppendStripAsTriangleList(const uint16_t* strip, int32_t indexCount, dynamic_array<uint32_t>& triangles)
{
    const size_t start = triangles.size();
    triangles.resize_uninitialized(start + 3 * size_t(CountTrianglesInStrip(strip, indexCount)));
    if (triangles.size() > start)
        StripToTriangleList32(strip, indexCount, triangles.data() + start);
}
