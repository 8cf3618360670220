#pragma once
// Culling of boxes and spheres against plane lists (frusta, shadow-caster
// volumes). Lists are tested one plane at a time, or, after being transposed
// once by PrepareOptimizedPlanes, four planes per step. Every test stops at the
// first plane that rejects.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Geometry/Plane.h"
#include "Runtime/Core/Math/Vector4.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__SSE__)
#include <xmmintrin.h>
#endif

enum { kFrustumPlaneCount = 6 };

// Four planes transposed for four-wide tests, with the normals' magnitudes
// (the box test's extent term) kept so no test takes them again per box.
struct PlaneBlock
{
    float x[4];
    float y[4];
    float z[4];
    float distance[4];
    float absX[4];
    float absY[4];
    float absZ[4];
};

// The number of blocks PrepareOptimizedPlanes writes for count planes.
constexpr int GetPlaneBlockCount(int count)
{
    return count > 0 ? (count + 3) / 4 : 0;
}

// Writes the planes transposed into GetPlaneBlockCount(count) blocks, the
// last one filled up by repeating the last plane; returns count rounded up to
// a multiple of 4 (0 for count ≤ 0).
int PrepareOptimizedPlanes(const Plane* planes, int count, PlaneBlock* out);

// False as soon as the whole box lies behind one plane; true for count ≤ 0.
// A box touching a plane from behind passes.
bool IntersectAABBPlaneBounds(const AABB& aabb, const Plane* planes, int count);
// The same test over the six frustum planes.
bool IntersectAABBFrustumFull(const AABB& aabb, const Plane planes[kFrustumPlaneCount]);
// The same test over the frustum planes whose bit is set (bit 0 = plane 0); a
// zero mask is true.
bool IntersectAABBFrustum(const AABB& aabb, const Plane planes[kFrustumPlaneCount], uint32_t planeMask);
// IntersectAABBPlaneBounds four planes at a time; paddedCount is what
// PrepareOptimizedPlanes returned. Inline: scene culling runs it over every
// node, and inlined into that loop the planes stay in registers.
inline bool IntersectAABBPlaneBoundsOptimized(const AABB& aabb, const PlaneBlock* blocks, int paddedCount);
// The same test for a paddedCount of 8 (five to eight planes, a camera
// frustum's six among them), the two blocks unrolled: no loop per box.
inline bool IntersectAABBTwoPlaneBlocks(const AABB& aabb, const PlaneBlock* blocks);
// False when the sphere (centre, radius) lies wholly behind a plane.
bool IntersectSpherePlaneBoundsOptimized(const Vector4f& sphere, const PlaneBlock* blocks, int paddedCount);

// How far the point lies behind the nearest plane it is behind (the one with
// the largest negative signed distance e): -e; 0 when it is in front of every
// plane.
float DistanceBehindNearestPlane(const Vector3f& point, const Plane* planes, int count);

namespace PlaneCullingLanes
{
// Four lanes in one register wherever the target has vector registers.
typedef float Float4 __attribute__((vector_size(16)));
typedef int32_t Int4 __attribute__((vector_size(16)));

inline Float4 Load(const float values[4])
{
    Float4 v;
    __builtin_memcpy(&v, values, sizeof(v));
    return v;
}

inline bool AnyLaneSet(Int4 mask)
{
#if defined(__SSE__)
    // One sign-bit gather where the target has it.
    return _mm_movemask_ps(reinterpret_cast<__m128>(mask)) != 0;
#else
    return (mask[0] | mask[1] | mask[2] | mask[3]) != 0;
#endif
}

// The value in lane number Lane of v, copied into all four lanes.
template<int Lane>
inline Float4 Spread(Float4 v)
{
#if defined(__SSE2__)
    // The integer shuffle leaves its source alone; the float one would need
    // a copy of it first.
    return reinterpret_cast<Float4>(_mm_shuffle_epi32(reinterpret_cast<__m128i>(v), Lane * 0x55));
#else
    return Float4{ v[Lane], v[Lane], v[Lane], v[Lane] };
#endif
}

// A box's centre and extent, each coordinate spread over four lanes.
struct BoxLanes
{
    Float4 cx, cy, cz, ex, ey, ez;

    // The six floats in two overlapping loads, {cx, cy, cz, ex} and
    // {cz, ex, ey, ez}, then one shuffle a coordinate.
    // Both loads read the box as a whole, so they rely on its six floats
    // lying back to back: centre at byte 0, extent at byte 12.
    explicit BoxLanes(const AABB& box)
    {
        static_assert(std::is_standard_layout_v<AABB> && sizeof(AABB) == 6 * sizeof(float), "an AABB is six floats");
        static_assert(offsetof(AABB, m_Center) == 0 && offsetof(AABB, m_Extent) == 3 * sizeof(float), "centre, then extent");
        const unsigned char* const bytes = reinterpret_cast<const unsigned char*>(&box);
        Float4 low, high;
        __builtin_memcpy(&low, bytes, sizeof(low));
        __builtin_memcpy(&high, bytes + 2 * sizeof(float), sizeof(high));
        cx = Spread<0>(low);
        cy = Spread<1>(low);
        cz = Spread<2>(low);
        ex = Spread<3>(low);
        ey = Spread<2>(high);
        ez = Spread<3>(high);
    }
};

// True when the box lies wholly behind one of the block's planes.
inline bool BehindAnyPlane(const BoxLanes& box, const PlaneBlock& block)
{
    // The same operations in the same order as the scalar test's
    // furthest-corner distance, so the two agree exactly.
    const Float4 distance = (Load(block.x) * box.cx + Load(block.y) * box.cy + Load(block.z) * box.cz + Load(block.distance))
        + (Load(block.absX) * box.ex + Load(block.absY) * box.ey + Load(block.absZ) * box.ez);
    return AnyLaneSet(distance < 0.0f);
}
}

inline bool IntersectAABBPlaneBoundsOptimized(const AABB& aabb, const PlaneBlock* blocks, int paddedCount)
{
    const PlaneCullingLanes::BoxLanes box(aabb);
    for (int block = 0; block < paddedCount / 4; ++block)
        if (PlaneCullingLanes::BehindAnyPlane(box, blocks[block]))
            return false;
    return true;
}

inline bool IntersectAABBTwoPlaneBlocks(const AABB& aabb, const PlaneBlock* blocks)
{
    const PlaneCullingLanes::BoxLanes box(aabb);
    return !PlaneCullingLanes::BehindAnyPlane(box, blocks[0]) && !PlaneCullingLanes::BehindAnyPlane(box, blocks[1]);
}
