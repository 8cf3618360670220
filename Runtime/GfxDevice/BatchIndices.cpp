#include "Runtime/GfxDevice/BatchIndices.h"

#include <emmintrin.h>
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

uint32_t CopyIndicesRebased(uint16_t* destination, const uint16_t* source, uint32_t count, uint32_t firstVertex, uint32_t baseVertex, bool strip)
{
    if (count == 0)
        return 0;
    uint16_t* out = destination;
    const uint16_t firstNew = uint16_t(source[0] - firstVertex + baseVertex);
    if (strip && baseVertex > 0)
    {
        // Degenerate triangles join this strip to the previous one.
        out[0] = destination[-1];
        out[1] = firstNew;
        out += 2;
    }
    // Eight indices a vector: rebasing is one 16-bit addition of the
    // difference, modulo 2^16 as the scalar step's narrowing is. A batch's
    // index copy is a large part of its cost, and this loop is not
    // vectorised for us at the build's optimisation level.
    const __m128i difference = _mm_set1_epi16(int16_t(uint16_t(baseVertex - firstVertex)));
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8)
    {
        const __m128i indices = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_add_epi16(indices, difference));
    }
    for (; i < count; ++i)
        out[i] = uint16_t(source[i] - firstVertex + baseVertex);
    out += count;
    if (strip && (count & 1u) != 0)
    {
        out[0] = out[-1];
        ++out;
    }
    return uint32_t(out - destination);
}

uint32_t ExpandQuadIndices(uint16_t* destination, const uint16_t* source, uint32_t count)
{
    const uint32_t quads = count / 4;
    for (uint32_t q = 0; q < quads; ++q, source += 4, destination += 6)
    {
        destination[0] = source[0];
        destination[1] = source[1];
        destination[2] = source[2];
        destination[3] = source[0];
        destination[4] = source[2];
        destination[5] = source[3];
    }
    return quads * 6;
}

uint32_t AppendBatchIndices(uint16_t* destination, const uint16_t* source, uint32_t count, int32_t topology, uint32_t firstVertex, uint32_t baseVertex,
    dynamic_array<uint16_t>& scratch)
{
    if (topology == kPrimitiveQuads)
    {
        scratch.resize_uninitialized(size_t(count / 4) * 6);
        count = ExpandQuadIndices(scratch.data(), source, count);
        source = scratch.data();
    }
    return CopyIndicesRebased(destination, source, count, firstVertex, baseVertex, topology == kPrimitiveTriangleStrip);
}
