#pragma once
// Bounds of mesh positions: a running min and max with its gather over a
// sub-mesh's indices (in index order), and the running boxes shared by the
// bounds recalculation and by positions set into a fresh buffer a block at a
// time: both of those feed the same boxes in the same order, so both give
// the same bits.
#include <emmintrin.h>
#include <xmmintrin.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Vector3.h"

// Running min and max; comparisons with NaN fail, so NaN never enters.
// Written as selects rather than branches so that each component compiles
// to one min and one max instruction: bounds run over every vertex or
// index of a mesh on each edit.
struct PositionMinMax
{
    Vector3f min{ INFINITY, INFINITY, INFINITY };
    Vector3f max{ -INFINITY, -INFINITY, -INFINITY };
    bool any = false;

    void Add(const Vector3f& p)
    {
        min.x = p.x < min.x ? p.x : min.x;
        min.y = p.y < min.y ? p.y : min.y;
        min.z = p.z < min.z ? p.z : min.z;
        max.x = p.x > max.x ? p.x : max.x;
        max.y = p.y > max.y ? p.y : max.y;
        max.z = p.z > max.z ? p.z : max.z;
        any = true;
    }
    AABB ToAABB() const
    {
        if (!any || min.x > max.x || min.y > max.y || min.z > max.z)
            return AABB::zero;
        return AABB((min + max) * 0.5f, (max - min) * 0.5f);
    }
};

// The positions that count indices name, in index order, into bounds; an
// index at or past vertexCount is skipped. A submesh's bounds run over each
// of its indices on every index edit, and Add's six scalar selects cost
// several times the gather. minps and maxps are Add's selects on four
// lanes, and one running box in index order keeps Add's outcome for zeros
// of both signs and NaNs. Each position is read as its 12 bytes (8 and 4),
// never past the buffer.
inline void AddIndexedPositions(PositionMinMax& bounds, const uint8_t* positions, size_t stride, const uint16_t* indices, uint32_t count,
    uint32_t vertexCount)
{
    __m128 low = _mm_setr_ps(bounds.min.x, bounds.min.y, bounds.min.z, 0.0f);
    __m128 high = _mm_setr_ps(bounds.max.x, bounds.max.y, bounds.max.z, 0.0f);
    bool any = false;
    for (uint32_t i = 0; i < count; ++i)
    {
        if (indices[i] >= vertexCount)
            continue;
        const uint8_t* p = positions + size_t(indices[i]) * stride;
        const __m128 xy = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
        const __m128 a = _mm_movelh_ps(xy, _mm_load_ss(reinterpret_cast<const float*>(p + 8)));
        low = _mm_min_ps(a, low);
        high = _mm_max_ps(a, high);
        any = true;
    }
    if (!any)
        return;
    float lows[4], highs[4];
    _mm_storeu_ps(lows, low);
    _mm_storeu_ps(highs, high);
    bounds.min = Vector3f(lows[0], lows[1], lows[2]);
    bounds.max = Vector3f(highs[0], highs[1], highs[2]);
    bounds.any = true;
}

// The positions 0 .. count - 1 of one run, given in blocks in order. Every
// position but the last goes in as four floats (x, y, z and what follows,
// ignored): even indices into one running box, odd ones into another.
// minps and maxps keep the running value when the position is NaN, as the
// selects above. The last position, whose fourth float may lie past the
// buffer, goes in alone at the end.
class PositionBoundsRun
{
public:
    explicit PositionBoundsRun(uint32_t count) : m_Count(count) {}

    // Positions [first, first + n), the first at p, stride bytes apart;
    // first is even (every block but the last holds an even count), so each
    // position goes into the box of its index's parity.
    void AddBlock(const uint8_t* p, size_t stride, uint32_t first, uint32_t n)
    {
        const uint32_t end = first + n < m_Count ? first + n : m_Count - 1;
        // The boxes in locals for the loop: as members the compiler keeps
        // them in memory, a store and a reload on every position.
        __m128 min0 = m_Min0, max0 = m_Max0, min1 = m_Min1, max1 = m_Max1;
        uint32_t i = first;
        for (; i + 1 < end; i += 2, p += 2 * stride)
        {
            Take(min0, max0, p);
            Take(min1, max1, p + stride);
        }
        if (i < end)
            Take(min0, max0, p);
        m_Min0 = min0;
        m_Max0 = max0;
        m_Min1 = min1;
        m_Max1 = max1;
    }

    // The two boxes into bounds, then the last position.
    void Finish(PositionMinMax& bounds, const Vector3f& last) const
    {
        float lows[4], highs[4];
        _mm_storeu_ps(lows, _mm_min_ps(m_Min1, m_Min0));
        _mm_storeu_ps(highs, _mm_max_ps(m_Max1, m_Max0));
        for (int axis = 0; axis < 3; ++axis)
        {
            bounds.min[axis] = lows[axis] < bounds.min[axis] ? lows[axis] : bounds.min[axis];
            bounds.max[axis] = highs[axis] > bounds.max[axis] ? highs[axis] : bounds.max[axis];
        }
        bounds.Add(last);
    }

private:
    static void Take(__m128& low, __m128& high, const uint8_t* p)
    {
        const __m128 a = _mm_loadu_ps(reinterpret_cast<const float*>(p));
        low = _mm_min_ps(a, low);
        high = _mm_max_ps(a, high);
    }

    uint32_t m_Count;
    __m128 m_Min0 = _mm_set1_ps(INFINITY), m_Min1 = _mm_set1_ps(INFINITY);
    __m128 m_Max0 = _mm_set1_ps(-INFINITY), m_Max1 = _mm_set1_ps(-INFINITY);
};
