#pragma once
// The vector lanes the line builder works in: four floats on every build
// target, eight on AVX2 machines, with the loads, stores, transposes and
// choices its stages share, and the walk that hands slots to groups of
// lanes. Only the builder includes it: every helper keeps internal
// linkage, as it had beside the stages, so each is inlined into the
// baseline build and into the AVX2 copy alike.
#include <immintrin.h>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"

namespace
{
// Slots begin .. end - 1: group(i) works out slots i .. i + Lanes - 1,
// one(i) slot i alone with the same operations. The slots past the last
// full group go through one group moved back to end - Lanes (it writes the
// slots it shares with the group before it again, with the same values);
// one by one only when there are fewer than Lanes slots in all. Each is
// called from one place, so both are inlined.
template<int Lanes, typename Group, typename One>
void ForLineSlotsBy(int32_t begin, int32_t end, Group group, One one)
{
    if (end - begin < Lanes)
    {
        for (int32_t i = begin; i < end; ++i)
            one(i);
        return;
    }
    for (int32_t i = begin;; i += Lanes)
    {
        const int32_t start = std::min(i, end - Lanes);
        group(start);
        if (start + Lanes == end)
            break;
    }
}

// Each lane of ifSet where the mask is set, else of ifClear.
__m128 LineSelect(__m128 mask, __m128 ifSet, __m128 ifClear)
{
    return _mm_or_ps(_mm_and_ps(mask, ifSet), _mm_andnot_ps(mask, ifClear));
}

// The float lanes of a vector register: four (every build target) or eight
// (AVX2 machines), named by the compiler's plain vector types (__m128 and
// __m256 are the same with an aliasing attribute). The stages written for
// either use the compiler's vector operators, whose comparisons give lane
// masks of Bits. Lanes travel by reference: an eight-lane value passed by
// value out of the AVX functions would change the calling convention.
template<typename V>
struct LineLanes;
template<>
struct LineLanes<__v4sf>
{
    using Bits = __v4si;
    static constexpr int kCount = 4;
};
template<>
struct LineLanes<__v8sf>
{
    using Bits = __v8si;
    static constexpr int kCount = 8;
};

// (a < b ? a : b) and (a > b ? a : b) of each lane, NaN and signed zeros
// included, as minps and maxps are: the compiler's four-lane form of the
// choice is a compare and three masks.
void LineMinLanes(const __v4sf& a, const __v4sf& b, __v4sf& least)
{
    least = _mm_min_ps(a, b);
}

__attribute__((target("avx2"))) void LineMinLanes(const __v8sf& a, const __v8sf& b, __v8sf& least)
{
    least = _mm256_min_ps(a, b);
}

void LineMaxLanes(const __v4sf& a, const __v4sf& b, __v4sf& most)
{
    most = _mm_max_ps(a, b);
}

__attribute__((target("avx2"))) void LineMaxLanes(const __v8sf& a, const __v8sf& b, __v8sf& most)
{
    most = _mm256_max_ps(a, b);
}

template<typename V>
void LineAbsLanes(const V& v, V& magnitude)
{
    using Bits = typename LineLanes<V>::Bits;
    magnitude = V(Bits(v) & 0x7fffffff);
}

// The lane type a group is built for, as a value a generic lambda takes.
template<typename V>
struct LineLaneTag
{
    using Type = V;
};

// ForLineSlotsBy groups of V's lanes, group(LineLaneTag<lanes>, i); a run
// of fewer slots than eight takes groups of four.
template<typename V, typename Group, typename One>
void ForLineSlotsInLanes(int32_t begin, int32_t end, Group group, One one)
{
    constexpr int kLanes = LineLanes<V>::kCount;
    if (kLanes > 4 && end - begin >= kLanes)
        ForLineSlotsBy<kLanes>(begin, end, [&](int32_t i) { group(LineLaneTag<V>(), i); }, one);
    else
        ForLineSlotsBy<4>(begin, end, [&](int32_t i) { group(LineLaneTag<__v4sf>(), i); }, one);
}

// Consecutive 2D vectors from v split into x and y lanes, four or eight.
void LoadLineVectors(const Vector2f* v, __m128& x, __m128& y)
{
    const __m128 first = _mm_loadu_ps(&v[0].x), second = _mm_loadu_ps(&v[2].x);
    x = _mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0));
    y = _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
}

// The in-lane shuffles leave the eight in the order 0 1 4 5 2 3 6 7, put
// back by 64-bit pairs.
__attribute__((target("avx2"))) void LoadLineVectors(const Vector2f* v, __m256& x, __m256& y)
{
    const __m256 first = _mm256_loadu_ps(&v[0].x), second = _mm256_loadu_ps(&v[4].x);
    const __m256 xs = _mm256_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)), ys = _mm256_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1));
    x = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(xs), _MM_SHUFFLE(3, 1, 2, 0)));
    y = _mm256_castpd_ps(_mm256_permute4x64_pd(_mm256_castps_pd(ys), _MM_SHUFFLE(3, 1, 2, 0)));
}

void StoreLineLanes(float* values, const __m128& v)
{
    _mm_storeu_ps(values, v);
}

__attribute__((target("avx2"))) void StoreLineLanes(float* values, const __m256& v)
{
    _mm256_storeu_ps(values, v);
}

// Row l of the lanes of a, b, c and d, (a[l], b[l], c[l], d[l]), to rows
// + l stride: four or eight rows of four floats.
void StoreLineRows(float* rows, size_t stride, const __m128& a, const __m128& b, const __m128& c, const __m128& d)
{
    __m128 row0 = a, row1 = b, row2 = c, row3 = d;
    _MM_TRANSPOSE4_PS(row0, row1, row2, row3);
    _mm_storeu_ps(rows, row0);
    _mm_storeu_ps(rows + stride, row1);
    _mm_storeu_ps(rows + 2 * stride, row2);
    _mm_storeu_ps(rows + 3 * stride, row3);
}

// The transpose works within each 16-byte half: result k holds row k in
// its first half and row k + 4 in its second.
__attribute__((target("avx2"))) void StoreLineRows(float* rows, size_t stride, const __m256& a, const __m256& b, const __m256& c, const __m256& d)
{
    const __m256 ab0 = _mm256_unpacklo_ps(a, b), ab1 = _mm256_unpackhi_ps(a, b);
    const __m256 cd0 = _mm256_unpacklo_ps(c, d), cd1 = _mm256_unpackhi_ps(c, d);
    const __m256 row0 = _mm256_shuffle_ps(ab0, cd0, _MM_SHUFFLE(1, 0, 1, 0)), row1 = _mm256_shuffle_ps(ab0, cd0, _MM_SHUFFLE(3, 2, 3, 2));
    const __m256 row2 = _mm256_shuffle_ps(ab1, cd1, _MM_SHUFFLE(1, 0, 1, 0)), row3 = _mm256_shuffle_ps(ab1, cd1, _MM_SHUFFLE(3, 2, 3, 2));
    float* const high = rows + 4 * stride;
    _mm_storeu_ps(rows, _mm256_castps256_ps128(row0));
    _mm_storeu_ps(rows + stride, _mm256_castps256_ps128(row1));
    _mm_storeu_ps(rows + 2 * stride, _mm256_castps256_ps128(row2));
    _mm_storeu_ps(rows + 3 * stride, _mm256_castps256_ps128(row3));
    _mm_storeu_ps(high, _mm256_extractf128_ps(row0, 1));
    _mm_storeu_ps(high + stride, _mm256_extractf128_ps(row1, 1));
    _mm_storeu_ps(high + 2 * stride, _mm256_extractf128_ps(row2, 1));
    _mm_storeu_ps(high + 3 * stride, _mm256_extractf128_ps(row3, 1));
}

// Four or eight consecutive floats (or 32-bit values' bits) as lanes.
void LoadLineLanes(const void* values, __m128& lanes)
{
    lanes = _mm_loadu_ps(static_cast<const float*>(values));
}

__attribute__((target("avx2"))) void LoadLineLanes(const void* values, __m256& lanes)
{
    lanes = _mm256_loadu_ps(static_cast<const float*>(values));
}

// One value in every lane.
void BroadcastLineLane(float value, __m128& lanes)
{
    lanes = _mm_set1_ps(value);
}

__attribute__((target("avx2"))) void BroadcastLineLane(float value, __m256& lanes)
{
    lanes = _mm256_set1_ps(value);
}

// x, y, z and w of four or eight consecutive Vector4f, each in lanes.
void LoadLineColumns(const Vector4f* p, __m128& x, __m128& y, __m128& z, __m128& w)
{
    x = _mm_loadu_ps(&p[0].x);
    y = _mm_loadu_ps(&p[1].x);
    z = _mm_loadu_ps(&p[2].x);
    w = _mm_loadu_ps(&p[3].x);
    _MM_TRANSPOSE4_PS(x, y, z, w);
}

// Rows k and k + 4 share a register, so the transpose within each half
// leaves the lanes in slot order.
__attribute__((target("avx2"))) void LoadLineColumns(const Vector4f* p, __m256& x, __m256& y, __m256& z, __m256& w)
{
    const __m256 r0 = _mm256_loadu2_m128(&p[4].x, &p[0].x), r1 = _mm256_loadu2_m128(&p[5].x, &p[1].x);
    const __m256 r2 = _mm256_loadu2_m128(&p[6].x, &p[2].x), r3 = _mm256_loadu2_m128(&p[7].x, &p[3].x);
    const __m256 t0 = _mm256_unpacklo_ps(r0, r1), t1 = _mm256_unpackhi_ps(r0, r1);
    const __m256 t2 = _mm256_unpacklo_ps(r2, r3), t3 = _mm256_unpackhi_ps(r2, r3);
    x = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(1, 0, 1, 0));
    y = _mm256_shuffle_ps(t0, t2, _MM_SHUFFLE(3, 2, 3, 2));
    z = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(1, 0, 1, 0));
    w = _mm256_shuffle_ps(t1, t3, _MM_SHUFFLE(3, 2, 3, 2));
}

// value < low ? low : (value > high ? high : value), as ClampSlope and
// Clamp01 read, so a NaN lane stays NaN as there. minps and maxps are
// (a < b ? a : b) and (a > b ? a : b), NaN and signed zeros included, so
// min(high, value) is the inner choice, and with low <= high max(low, that)
// picks low exactly where value < low: two operations, not two selects.
template<typename V>
void LineClampLanes(const V& value, const V& low, const V& high, V& clamped)
{
    V inner;
    LineMinLanes(high, value, inner);
    LineMaxLanes(low, inner, clamped);
}

// Whether any lane of a comparison's mask is set.
bool AnyLineLane(const __v4si& mask)
{
    return _mm_movemask_ps(__m128(mask)) != 0;
}

__attribute__((target("avx2"))) bool AnyLineLane(const __v8si& mask)
{
    return _mm256_movemask_ps(__m256(mask)) != 0;
}

void LineSqrtLanes(const __v4sf& value, __v4sf& root)
{
    root = _mm_sqrt_ps(value);
}

__attribute__((target("avx2"))) void LineSqrtLanes(const __v8sf& value, __v8sf& root)
{
    root = _mm256_sqrt_ps(value);
}

// Lanes of x and y back to consecutive 2D vectors, four or eight.
void StoreLineVectors(Vector2f* v, const __m128& x, const __m128& y)
{
    _mm_storeu_ps(&v[0].x, _mm_unpacklo_ps(x, y));
    _mm_storeu_ps(&v[2].x, _mm_unpackhi_ps(x, y));
}

// The in-lane unpacks give vectors 0 1 4 5 and 2 3 6 7.
__attribute__((target("avx2"))) void StoreLineVectors(Vector2f* v, const __m256& x, const __m256& y)
{
    const __m256 low = _mm256_unpacklo_ps(x, y), high = _mm256_unpackhi_ps(x, y);
    _mm256_storeu_ps(&v[0].x, _mm256_permute2f128_ps(low, high, 0x20));
    _mm256_storeu_ps(&v[4].x, _mm256_permute2f128_ps(low, high, 0x31));
}
}
