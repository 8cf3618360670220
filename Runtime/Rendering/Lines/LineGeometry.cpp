#include "Runtime/Rendering/Lines/LineGeometry.h"
#include "Runtime/Core/Utilities/CpuFeatures.h"
#include <immintrin.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include "Runtime/Core/Math/Gradient.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/CombinedAllocation.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Rendering/Lines/LineLanes.h"
#include "Runtime/Rendering/Lines/LineParameters.h"

namespace
{
constexpr float kLineDegenerateLengthSq = 0.000001f;
constexpr float kLineMinimumTotalLength = 0.000001f;
constexpr float kLineMinimumNormalComponent = 0.01f;
constexpr float kLinePi = 3.14159265358979323846f;

// matrix x (p, 1), all four components, the matrix's columns held in
// registers: the positions written cannot alias them for the compiler, so
// read through the matrix they would be loaded again for every point.
struct LinePointTransform
{
    explicit LinePointTransform(const Matrix4x4f& m)
        : c0(_mm_loadu_ps(&m.m_Data[0])), c1(_mm_loadu_ps(&m.m_Data[4])), c2(_mm_loadu_ps(&m.m_Data[8])), c3(_mm_loadu_ps(&m.m_Data[12]))
    {
    }

    void Apply(const Vector3f& p, Vector4f& out) const
    {
        __m128 r = _mm_mul_ps(c0, _mm_set1_ps(p.x));
        r = _mm_add_ps(r, _mm_mul_ps(c1, _mm_set1_ps(p.y)));
        r = _mm_add_ps(r, _mm_mul_ps(c2, _mm_set1_ps(p.z)));
        _mm_storeu_ps(&out.x, _mm_add_ps(r, c3));
    }

    __m128 c0, c1, c2, c3;
};

float LineLengthSq(const Vector4f& v)
{
    return Dot(v, v);
}

// Keeps the sign (+0 counts as positive) and lifts the magnitude to 0.01:
// a point at the camera's origin still gives a usable cross product.
float PushFromZero(float value)
{
    return std::fabs(value) >= kLineMinimumNormalComponent ? value : std::copysign(kLineMinimumNormalComponent, value);
}

// Polynomial arctangent of y / x over all four quadrants (error below
// 1e-5 radians): the builder needs single precision, not the library's.
float LineAtan2(float y, float x)
{
    const float ax = std::fabs(x);
    const float ay = std::fabs(y);
    const float big = ax > ay ? ax : ay;
    if (big == 0.0f)
        return 0.0f;
    const float r = (ax < ay ? ax : ay) / big;
    const float r2 = r * r;
    float a = r * (0.99997726f + r2 * (-0.33262347f + r2 * (0.19354346f + r2 * (-0.11643287f + r2 * (0.05265332f + r2 * -0.01172120f)))));
    if (ay > ax)
        a = 0.5f * kLinePi - a;
    if (x < 0.0f)
        a = kLinePi - a;
    return y < 0.0f ? -a : a;
}

// Polynomial sine and cosine for angles within [-pi, pi] (error near 1e-6):
// the half angle's series, doubled.
Vector2f LineCosSin(float angle)
{
    const float h = 0.5f * angle;
    const float h2 = h * h;
    const float s = h * (1.0f + h2 * (-1.0f / 6.0f + h2 * (1.0f / 120.0f + h2 * (-1.0f / 5040.0f + h2 * (1.0f / 362880.0f)))));
    const float c = 1.0f + h2 * (-0.5f + h2 * (1.0f / 24.0f + h2 * (-1.0f / 720.0f + h2 * (1.0f / 40320.0f + h2 * (-1.0f / 3628800.0f)))));
    return Vector2f(c * c - s * s, 2.0f * s * c);
}

// v turned by the angle whose cosine and sine are given.
Vector2f RotateLineVector(const Vector2f& v, const Vector2f& cosSin)
{
    return Vector2f(v.x * cosSin.x - v.y * cosSin.y, v.x * cosSin.y + v.y * cosSin.x);
}

Vector4f OffsetInPlane(const Vector4f& point, const Vector2f& offset)
{
    return Vector4f(point.x + offset.x, point.y + offset.y, point.z, point.w);
}

float ClampSlope(float slope)
{
    return slope < -100000.0f ? -100000.0f : (slope > 100000.0f ? 100000.0f : slope);
}

float Clamp01(float value)
{
    return value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
}

// A matrix's columns held in registers for a run of vertices.
struct LineVertexWriter
{
    explicit LineVertexWriter(const Matrix4x4f& m)
        : c0(_mm_loadu_ps(&m.m_Data[0])), c1(_mm_loadu_ps(&m.m_Data[4])), c2(_mm_loadu_ps(&m.m_Data[8])), c3(_mm_loadu_ps(&m.m_Data[12]))
    {
    }

    void Write(LineVertex*& cursor, const Vector4f& point, ColorRGBA32 color, float u, float v) const { Fill(*cursor++, point, color, u, v); }

    void Fill(LineVertex& vertex, const Vector4f& point, ColorRGBA32 color, float u, float v) const
    {
        __m128 r = _mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(point.x)), _mm_mul_ps(c1, _mm_set1_ps(point.y)));
        r = _mm_add_ps(r, _mm_add_ps(_mm_mul_ps(c2, _mm_set1_ps(point.z)), c3));
        _mm_storel_pi(reinterpret_cast<__m64*>(&vertex.position.x), r);
        _mm_store_ss(&vertex.position.z, _mm_movehl_ps(r, r));
        vertex.color = color;
        vertex.u = u;
        vertex.v = v;
    }

    // The z column's share of a position, c2 z + c3, for the vertices of one
    // emitted point: their offsets from it are in the XY plane only, so they
    // all share its z (and the sum, added last, is the one Fill computes).
    __m128 PlaneTerm(float z) const { return _mm_add_ps(_mm_mul_ps(c2, _mm_set1_ps(z)), c3); }

    // One vertex at (x, y) of the plane: position and colour in one 16-byte
    // store, u and v in one 8-byte store (the colour's bits ride in the
    // position's unused fourth lane).
    void WriteInPlane(LineVertex*& cursor, float x, float y, __m128 plane, __m128 colorLane, __m128 uLane, float v) const
    {
        __m128 head, tail;
        InPlane(x, y, plane, colorLane, uLane, v, head, tail);
        Store(cursor, head, tail);
    }

    // The two stores' registers of that vertex: (x, y, z, colour) and
    // (u, v), for a vertex written again and again.
    void InPlane(float x, float y, __m128 plane, __m128 colorLane, __m128 uLane, float v, __m128& head, __m128& tail) const
    {
        head = Head(x, y, plane, colorLane);
        tail = _mm_unpacklo_ps(uLane, _mm_set_ss(v));
    }

    // The first store's register, (x, y, z, colour).
    __m128 Head(float x, float y, __m128 plane, __m128 colorLane) const
    {
        const __m128 r = Transform(x, y, plane);
        // (z, z, colour, colour), then (x, y, z, colour).
        const __m128 zColor = _mm_shuffle_ps(r, colorLane, _MM_SHUFFLE(0, 0, 2, 2));
        return _mm_shuffle_ps(r, zColor, _MM_SHUFFLE(2, 0, 1, 0));
    }

    // The world position (x, y, z, -) of (x, y) of the plane.
    __m128 Transform(float x, float y, __m128 plane) const { return _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_set1_ps(x)), _mm_mul_ps(c1, _mm_set1_ps(y))), plane); }

    static void Store(LineVertex*& cursor, __m128 head, __m128 tail)
    {
        LineVertex& vertex = *cursor++;
        _mm_storeu_ps(&vertex.position.x, head);
        _mm_storel_pi(reinterpret_cast<__m64*>(&vertex.u), tail);
    }

    __m128 c0, c1, c2, c3;
};
static_assert(offsetof(LineVertex, color) == 12 && offsetof(LineVertex, v) == offsetof(LineVertex, u) + 4, "the in-plane write's two stores");

// What every vertex of one emitted point shares.
struct LinePointStyle
{
    const LineVertexWriter* writer;
    float halfWidth;
    // The writer's plane term of the point's z, its colour's bits and u,
    // each in lane 0.
    __m128 plane, colorLane, uLane;
};

inline __attribute__((always_inline)) void WriteLineStyled(LineVertex*& cursor, const LinePointStyle& style, const Vector4f& point, float v)
{
    style.writer->WriteInPlane(cursor, point.x, point.y, style.plane, style.colorLane, style.uLane, v);
}

inline __attribute__((always_inline)) void WriteLinePair(LineVertex*& cursor, const LinePointStyle& style, const Vector4f& first, const Vector4f& second)
{
    WriteLineStyled(cursor, style, first, 1.0f);
    WriteLineStyled(cursor, style, second, 0.0f);
}

// A rounded end: C + 2 pairs of a rim vertex and the centre, over the half
// circle from P + h n to P - h n.
void EmitLineCap(LineVertex*& cursor, const LinePointStyle& style, const Vector4f& point, const Vector2f& normal, int32_t capVertices, bool isStartCap)
{
    const bool flip = point.z > 0.0f ? isStartCap : !isStartCap;
    float step = kLinePi / float(capVertices + 1);
    if (flip)
        step = -step;
    const Vector2f turn = LineCosSin(step);
    Vector2f radius = normal * style.halfWidth;
    for (int32_t s = 0; s <= capVertices + 1; ++s)
    {
        const Vector4f rim = OffsetInPlane(point, radius);
        radius = RotateLineVector(radius, turn);
        const float rimV = float(s) / float(capVertices + 1);
        if (flip)
        {
            WriteLineStyled(cursor, style, point, 0.5f);
            WriteLineStyled(cursor, style, rim, rimV);
        }
        else
        {
            WriteLineStyled(cursor, style, rim, rimV);
            WriteLineStyled(cursor, style, point, 0.5f);
        }
    }
}

// The bend of each interior slot i: the turn d from normal i to normal i + 1
// (within [-pi, pi]) and the cosine and sine of its K-th part, the arc's
// step. Worked out for every slot before any vertex is written: each is a
// long chain of dependent polynomial steps, which the processor overlaps
// across slots here but not between the vertex writes of one bend. Kept
// as three arrays, so four bends are stored as they are worked out.
struct LineBends
{
    float* turns;
    float* cosines;
    float* sines;
};

// LineAtan2 and LineCosSin of each lane, operation for operation (the
// build contracts no multiply-add, so every lane is bit for bit the scalar
// result).
template<typename V>
void LineAtan2Lanes(const V& y, const V& x, V& angle)
{
    V ax, ay;
    LineAbsLanes(x, ax);
    LineAbsLanes(y, ay);
    V big, small;
    LineMaxLanes(ax, ay, big);
    LineMinLanes(ax, ay, small);
    const V r = small / big;
    const V r2 = r * r;
    V poly = 0.05265332f + r2 * -0.01172120f;
    poly = -0.11643287f + r2 * poly;
    poly = 0.19354346f + r2 * poly;
    poly = -0.33262347f + r2 * poly;
    poly = 0.99997726f + r2 * poly;
    V a = r * poly;
    a = ay > ax ? 0.5f * kLinePi - a : a;
    a = x < V{} ? kLinePi - a : a;
    a = y < V{} ? -a : a;
    angle = big == V{} ? V{} : a;
}

template<typename V>
void LineCosSinLanes(const V& angle, V& cosine, V& sine)
{
    const V h = 0.5f * angle;
    const V h2 = h * h;
    V s = -1.0f / 5040.0f + h2 * (1.0f / 362880.0f);
    s = 1.0f / 120.0f + h2 * s;
    s = -1.0f / 6.0f + h2 * s;
    s = h * (1.0f + h2 * s);
    V c = 1.0f / 40320.0f + h2 * (-1.0f / 3628800.0f);
    c = -1.0f / 720.0f + h2 * c;
    c = 1.0f / 24.0f + h2 * c;
    c = -0.5f + h2 * c;
    c = 1.0f + h2 * c;
    cosine = c * c - s * s;
    sine = 2.0f * s * c;
}

// Bends i .. i + lanes - 1 (bend i reads normals i and i + 1).
template<typename V>
void ComputeLineBendGroup(const LineBuildScratch& scratch, const LineBends& bends, float k, int32_t i)
{
    V ax, ay, bx, by;
    LoadLineVectors(&scratch.normals[i], ax, ay);
    LoadLineVectors(&scratch.normals[i + 1], bx, by);
    const V cross = ax * by - ay * bx;
    const V dot = ax * bx + ay * by;
    V turn, cosine, sine;
    LineAtan2Lanes(cross, dot, turn);
    const V step = turn / k;
    LineCosSinLanes(step, cosine, sine);
    StoreLineLanes(&bends.turns[i], turn);
    StoreLineLanes(&bends.cosines[i], cosine);
    StoreLineLanes(&bends.sines[i], sine);
}

// Bends a group of lanes at a time; one by one the same operations in the
// same order.
template<typename V>
void ComputeLineBends(const LineBuildScratch& scratch, const LineBends& bends)
{
    const float k = float(scratch.cornerCount);
    const int32_t end = scratch.pointCount - 1;
    auto one = [&](int32_t i) {
        const Vector2f& na = scratch.normals[i];
        const Vector2f& nb = scratch.normals[i + 1];
        const float d = LineAtan2(na.x * nb.y - na.y * nb.x, na.x * nb.x + na.y * nb.y);
        const Vector2f step = LineCosSin(d / k);
        bends.turns[i] = d;
        bends.cosines[i] = step.x;
        bends.sines[i] = step.y;
    };
    ForLineSlotsInLanes<V>(1, end, [&](auto lanes, int32_t i) { ComputeLineBendGroup<typename decltype(lanes)::Type>(scratch, bends, k, i); }, one);
}

// Which side of slot i the arc of a bend of turn d lies on, times the
// half-width: the inner miter point is on the other.
float LineBendSide(float d, float z, float halfWidth)
{
    float side = d >= 0.0f ? -1.0f : 1.0f;
    if (z > 0.0f)
        side = -side;
    return side * halfWidth;
}

// A colour's bits in lane 0, as a vertex's first store carries them.
__m128 LineColorLane(const ColorRGBA32& color)
{
    int32_t bits;
    std::memcpy(&bits, &color, 4);
    return _mm_castsi128_ps(_mm_cvtsi32_si128(bits));
}

// The writer's columns by component, each in every lane.
template<typename V>
struct LineWriterLanes
{
    explicit LineWriterLanes(const LineVertexWriter& writer)
    {
        const __m128* columns[4] = { &writer.c0, &writer.c1, &writer.c2, &writer.c3 };
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 3; ++r)
                BroadcastLineLane((*columns[c])[r], m[c][r]);
    }

    // The plane term c2 z + c3 of each lane's z, by component.
    void Planes(const V& z, V& planeX, V& planeY, V& planeZ) const
    {
        planeX = m[2][0] * z + m[3][0];
        planeY = m[2][1] * z + m[3][1];
        planeZ = m[2][2] * z + m[3][2];
    }

    // The world positions x c0 + y c1 + plane of the lanes' points of the
    // plane, by component.
    void World(const V& x, const V& y, const V& planeX, const V& planeY, const V& planeZ, V& wx, V& wy, V& wz) const
    {
        wx = m[0][0] * x + m[1][0] * y + planeX;
        wy = m[0][1] * x + m[1][1] * y + planeY;
        wz = m[0][2] * x + m[1][2] * y + planeZ;
    }

    V m[4][3];
};

// What the builder reads of each emitted point k (slot first + k).
struct LinePointValues
{
    const float* us;
    const ColorRGBA32* colors;
    const float* halfWidths;
    int32_t first;

    // What every vertex of emitted point k shares.
    LinePointStyle Style(const LineVertexWriter& writer, const LineBuildScratch& scratch, int32_t k) const
    {
        return { &writer, halfWidths[k], writer.PlaneTerm(scratch.positions[first + k].z), LineColorLane(colors[k]), _mm_set_ss(us[k]) };
    }
};

// The inner vertex of the bend at interior slot i, the point offset by
// miter i - 1 times side h: the side, the position, whether it comes first
// in each pair (unless the side is negative) and its two stores' registers.
struct LineBendInner
{
    LineBendInner(const LinePointStyle& style, const LineBuildScratch& scratch, const LineBends& bends, int32_t i)
    {
        const Vector4f& point = scratch.positions[i];
        side = LineBendSide(bends.turns[i], point.z, style.halfWidth);
        position = OffsetInPlane(point, scratch.miters[i - 1] * side);
        first = !(side < 0.0f);
        style.writer->InPlane(position.x, position.y, style.plane, style.colorLane, style.uLane, first ? 1.0f : 0.0f, head, tail);
    }

    float side;
    Vector4f position;
    bool first;
    __m128 head, tail;
};

// Pair j of bends i .. i + lanes - 1 (see below), bendStride vertices
// apart. The first vertex of each is (fx, fy, fz, colour, u, 1), the second
// (sx, sy, sz, colour, u, 0): three rows of four a pair, each transposed
// out of the lanes and stored into its bend's place in the strip.
template<typename V>
void StoreLineBendPairs(LineVertex* pairs, size_t bendStride, const V& fx, const V& fy, const V& fz, const V& sx, const V& sy, const V& sz, const V& colorBits,
    const V& u)
{
    float* rows = &pairs->position.x;
    const size_t stride = bendStride * (sizeof(LineVertex) / sizeof(float));
    StoreLineRows(rows, stride, fx, fy, fz, colorBits);
    StoreLineRows(rows + 4, stride, u, V{} + 1.0f, sx, sy);
    StoreLineRows(rows + 8, stride, sz, colorBits, u, V{});
}
static_assert(offsetof(LineVertex, u) == 16 && sizeof(LineVertex) == 24, "a pair of vertices is three rows of four");

// A full bend's vertices: K + 1 pairs.
size_t LineBendVertexCount(int32_t k)
{
    return size_t(2 * (k + 1));
}

// The full bends of interior slots first + 1 on follow one another from
// bendPairs on: where slot i's starts (slot N - 1's place is their end).
LineVertex* LineBendPlace(LineVertex* bendPairs, int32_t i, int32_t first, int32_t k)
{
    return bendPairs + size_t(i - first - 1) * LineBendVertexCount(k);
}

// EmitLineCorner of slots i .. i + lanes - 1, lane for lane (see below).
template<typename V>
void EmitLineCornerLanes(const LineBuildScratch& scratch, const LineBends& bends, const LinePointValues& values, LineVertex* bendPairs,
    const LineWriterLanes<V>& writer, int32_t i)
{
    const int32_t k = scratch.cornerCount;
    const int32_t first = values.first;
    V px, py, pz, pw, d, halfWidth, colorBits, u, nx, ny, mx, my, c, s;
    LoadLineColumns(&scratch.positions[i], px, py, pz, pw);
    LoadLineLanes(&bends.turns[i], d);
    LoadLineLanes(&values.halfWidths[i - first], halfWidth);
    LoadLineLanes(&values.colors[i - first], colorBits);
    LoadLineLanes(&values.us[i - first], u);
    LoadLineVectors(&scratch.normals[i], nx, ny);
    LoadLineVectors(&scratch.miters[i - 1], mx, my);
    LoadLineLanes(&bends.cosines[i], c);
    LoadLineLanes(&bends.sines[i], s);
    // side: -1 where d >= 0, else 1, negated where z > 0.
    V side = d >= V{} ? V{} - 1.0f : V{} + 1.0f;
    side = pz > V{} ? -side : side;
    const V sh = side * halfWidth;
    const V twoSh = 2.0f * sh;
    const V innerX = px + mx * sh, innerY = py + my * sh;
    V planeX, planeY, planeZ, ix, iy, iz;
    writer.Planes(pz, planeX, planeY, planeZ);
    writer.World(innerX, innerY, planeX, planeY, planeZ, ix, iy, iz);
    // The arc vertex comes first where the side is negative.
    const auto arcFirst = sh < V{};
    const size_t bendStride = LineBendVertexCount(k);
    LineVertex* pairs = LineBendPlace(bendPairs, i, first, k);
    V rx = nx * twoSh, ry = ny * twoSh;
    for (int32_t j = 0;; ++j, pairs += 2)
    {
        V ax, ay, az;
        writer.World(V(innerX + rx), V(innerY + ry), planeX, planeY, planeZ, ax, ay, az);
        StoreLineBendPairs(pairs, bendStride, V(arcFirst ? ax : ix), V(arcFirst ? ay : iy), V(arcFirst ? az : iz), V(arcFirst ? ix : ax), V(arcFirst ? iy : ay),
            V(arcFirst ? iz : az), colorBits, u);
        if (j == k)
            break;
        const V turnedX = rx * c - ry * s;
        ry = rx * s + ry * c;
        rx = turnedX;
    }
}

// One pair of a bend: the inner vertex and the arc vertex at inner +
// radius, in the order the side fixes.
void WriteLineArcPair(LineVertex*& cursor, const LinePointStyle& style, const LineBendInner& inner, const Vector2f& radius)
{
    const Vector4f outer = OffsetInPlane(inner.position, radius);
    if (inner.first)
    {
        LineVertexWriter::Store(cursor, inner.head, inner.tail);
        WriteLineStyled(cursor, style, outer, 0.0f);
    }
    else
    {
        WriteLineStyled(cursor, style, outer, 1.0f);
        LineVertexWriter::Store(cursor, inner.head, inner.tail);
    }
}

// The rounded corner at interior slot i: K + 1 pairs of the inner miter
// point and an arc vertex around it, the radius normal i times 2 side h
// turned by the bend's step K times. At a loop's first slot (finalPairOnly)
// only the last pair, its radius turned by d at once: the closing point
// writes the whole arc.
void EmitLineCorner(LineVertex*& cursor, const LinePointStyle& style, const LineBuildScratch& scratch, const LineBends& bends, int32_t i, bool finalPairOnly)
{
    const LineBendInner inner(style, scratch, bends, i);
    if (finalPairOnly)
    {
        WriteLineArcPair(cursor, style, inner, RotateLineVector(scratch.normals[i], LineCosSin(bends.turns[i])) * (2.0f * inner.side));
        return;
    }
    const Vector2f turn(bends.cosines[i], bends.sines[i]);
    Vector2f radius = scratch.normals[i] * (2.0f * inner.side);
    for (int32_t j = 0;; ++j)
    {
        WriteLineArcPair(cursor, style, inner, radius);
        if (j == scratch.cornerCount)
            break;
        radius = RotateLineVector(radius, turn);
    }
}

// The corners of the interior slots first + 1 .. N - 2, straight into the
// strip from bendPairs on. The turn of the radius is a chain of dependent
// steps for one corner, so a group of lanes works out as many corners side
// by side (EmitLineCornerLanes, lane for lane the operations of
// EmitLineCorner: the writer's and OffsetInPlane's); the rest one by one
// through EmitLineCorner. Returns the end of the corners.
template<typename V>
LineVertex* EmitLineCorners(const LineBuildScratch& scratch, const LineBends& bends, const LinePointValues& values, LineVertex* bendPairs,
    const LineVertexWriter& writer)
{
    const int32_t k = scratch.cornerCount;
    const LineWriterLanes<V> wide(writer);
    auto one = [&](int32_t i) {
        LineVertex* cursor = LineBendPlace(bendPairs, i, values.first, k);
        EmitLineCorner(cursor, values.Style(writer, scratch, i - values.first), scratch, bends, i, false);
    };
    ForLineSlotsInLanes<V>(values.first + 1, scratch.pointCount - 1, [&](auto lanes, int32_t i) {
        using Lanes = typename decltype(lanes)::Type;
        // Four-lane groups on a wider path come only from a run of fewer
        // than eight slots (one or two groups): their columns are broadcast
        // there, not for every line.
        if constexpr (sizeof(Lanes) == sizeof(V))
            EmitLineCornerLanes<Lanes>(scratch, bends, values, bendPairs, wide, i);
        else
            EmitLineCornerLanes<Lanes>(scratch, bends, values, bendPairs, LineWriterLanes<Lanes>(writer), i);
    }, one);
    return LineBendPlace(bendPairs, scratch.pointCount - 1, values.first, k);
}

// A sharp joint: the miter, averaged with the neighbouring one where the
// half-width passes a short segment.
void EmitLineJoint(LineVertex*& cursor, const LinePointStyle& style, const LineBuildScratch& scratch, int32_t i)
{
    const int32_t n = scratch.pointCount;
    Vector2f miter = scratch.miters[i - 1];
    const float h = style.halfWidth;
    if (h > scratch.segmentLengths[i + 1] && i < n - 2)
        miter = (scratch.miters[i - 1] + scratch.miters[i]) * 0.5f;
    else if (i >= 2 && h > scratch.segmentLengths[i])
        miter = (scratch.miters[i - 2] + scratch.miters[i - 1]) * 0.5f;
    const Vector4f& point = scratch.positions[i];
    WriteLinePair(cursor, style, OffsetInPlane(point, miter * h), OffsetInPlane(point, miter * -h));
}

void EmitLineEnd(LineVertex*& cursor, const LinePointStyle& style, const LineBuildScratch& scratch, int32_t i)
{
    const int32_t n = scratch.pointCount;
    const Vector4f& point = scratch.positions[i];
    const Vector2f edge = scratch.normals[std::min(i + 1, n - 1)] * style.halfWidth;
    const bool caps = scratch.capCount >= 1;
    if (caps && i == 0)
        EmitLineCap(cursor, style, point, scratch.normals[i], scratch.capCount, true);
    WriteLinePair(cursor, style, OffsetInPlane(point, -edge), OffsetInPlane(point, edge));
    if (caps && i == n - 1)
        EmitLineCap(cursor, style, point, scratch.normals[i], scratch.capCount, false);
}
}

namespace
{
// Emitted point k by the general path: an end, a sharp joint or a loop's
// first bend.
void EmitLinePoint(LineVertex*& cursor, const LineVertexWriter& writer, const LineBuildScratch& scratch, const LineBends& bends, const LinePointValues& values,
    int32_t k)
{
    const int32_t i = values.first + k;
    const int32_t n = scratch.pointCount;
    const LinePointStyle style = values.Style(writer, scratch, k);
    if (!scratch.loop && (i == 0 || i == n - 1))
        EmitLineEnd(cursor, style, scratch, i);
    else if (scratch.cornerCount >= 1)
        EmitLineCorner(cursor, style, scratch, bends, i, true);
    else
        EmitLineJoint(cursor, style, scratch, i);
}
}

namespace
{
// Settings straight from data may not have passed the owner's consistency
// check yet: the count and the builder both keep them within [0, 90], so
// the builder never writes past what was reserved.
int32_t ClampLineExtraVertices(int32_t count)
{
    return std::clamp<int32_t>(count, 0, kMaxLineExtraVertices);
}
}

uint32_t CalculateLineVertexCount(int32_t pointCount, bool loop, int32_t cornerVertices, int32_t capVertices)
{
    const int64_t n = pointCount;
    const int64_t k = ClampLineExtraVertices(cornerVertices);
    const int64_t c = ClampLineExtraVertices(capVertices);
    int64_t count = 2 * (n + (loop ? 1 : 0));
    count += loop ? 2 * k * n : 2 * k * (n - 2);
    if (c >= 1 && !loop)
        count += 4 * c + 8;
    return count > int64_t(UINT32_MAX) ? UINT32_MAX : uint32_t(count);
}

Vector2f ComputeMiterOffset(const Vector2f& a, const Vector2f& b)
{
    const float m1 = ClampSlope(a.x / -a.y);
    const float m2 = ClampSlope(-b.x / b.y);
    if (std::fabs(m1 - m2) < 0.00001f)
        return a;
    const float c1 = a.y - m1 * a.x;
    const float c2 = b.y - m2 * b.x;
    const float x = (c2 - c1) / (m1 - m2);
    const Vector2f meet(x, m1 * x + c1);
    const Vector2f diff = a - b;
    const Vector2f sum = a + b;
    const float weight = std::min(Clamp01(50.0f * Dot(diff, diff)), Clamp01(50.0f * Dot(sum, sum)));
    Vector2f result = a + (meet - a) * weight;
    const float lengthSq = Dot(result, result);
    if (lengthSq > 16.0f)
        result = result * (4.0f / std::sqrt(lengthSq));
    return result;
}

namespace
{
// ComputeMiterOffset of each lane, operation for operation. (A constant
// lane is 0 + c, exactly c.)
template<typename V>
void ComputeMiterOffsetLanes(const V& ax, const V& ay, const V& bx, const V& by, V& rx, V& ry)
{
    const V slopeLimit = V{} + 100000.0f, negativeSlopeLimit = V{} - 100000.0f;
    V m1, m2, slopeSize, apart, together;
    LineClampLanes(V(ax / -ay), negativeSlopeLimit, slopeLimit, m1);
    LineClampLanes(V(-bx / by), negativeSlopeLimit, slopeLimit, m2);
    const V slopes = m1 - m2;
    LineAbsLanes(slopes, slopeSize);
    const auto parallel = slopeSize < V{} + 0.00001f;
    const V c1 = ay - m1 * ax;
    const V c2 = by - m2 * bx;
    const V x = (c2 - c1) / slopes;
    const V y = m1 * x + c1;
    const V dx = ax - bx, dy = ay - by;
    const V sx = ax + bx, sy = ay + by;
    const V zero = V{}, one = V{} + 1.0f;
    LineClampLanes(V(50.0f * (dx * dx + dy * dy)), zero, one, apart);
    LineClampLanes(V(50.0f * (sx * sx + sy * sy)), zero, one, together);
    // std::min(apart, together): together when it is below apart (minps).
    V weight;
    LineMinLanes(together, apart, weight);
    V outX = ax + (x - ax) * weight;
    V outY = ay + (y - ay) * weight;
    const V lengthSq = outX * outX + outY * outY;
    // Few miters pass the limit: its square root and division, which queue
    // on the divider behind the slopes', are taken only when one of the
    // group does.
    const auto limited = lengthSq > V{} + 16.0f;
    if (AnyLineLane(limited))
    {
        V length;
        LineSqrtLanes(lengthSq, length);
        const V scale = 4.0f / length;
        outX = limited ? V(outX * scale) : outX;
        outY = limited ? V(outY * scale) : outY;
    }
    rx = parallel ? ax : outX;
    ry = parallel ? ay : outY;
}

// Miters i .. i + lanes - 1 (miter i reads normals i + 1 and i + 2).
template<typename V>
void ComputeLineMiterGroup(const LineBuildScratch& scratch, int32_t i)
{
    V ax, ay, bx, by, rx, ry;
    LoadLineVectors(&scratch.normals[i + 1], ax, ay);
    LoadLineVectors(&scratch.normals[i + 2], bx, by);
    ComputeMiterOffsetLanes(V(-ax), V(-ay), V(-bx), V(-by), rx, ry);
    StoreLineVectors(&scratch.miters[i], rx, ry);
}

// A direction along the generation z axis has no XY normal: the ribbon
// collapses there instead of turning into NaN.
Vector2f NormaliseLineNormal(const Vector2f& normal)
{
    const float lengthSq = Dot(normal, normal);
    return lengthSq > 0.0f ? normal / std::sqrt(lengthSq) : Vector2f();
}

// Square roots of the squared segment lengths and unit normals of slots
// i .. i + lanes - 1.
template<typename V>
void FinishLineLengthsAndNormalsOf(float* lengths, Vector2f* normals, int32_t i)
{
    V lengthSqs, roots, x, y, length;
    LoadLineLanes(&lengths[i], lengthSqs);
    LineSqrtLanes(lengthSqs, roots);
    StoreLineLanes(&lengths[i], roots);
    LoadLineVectors(&normals[i], x, y);
    const V lengthSq = x * x + y * y;
    LineSqrtLanes(lengthSq, length);
    const auto kept = lengthSq > V{};
    StoreLineVectors(&normals[i], kept ? V(x / length) : V{}, kept ? V(y / length) : V{});
}

// All slots' square roots and unit normals, a group of V's lanes at a time
// (a square root and two divisions a slot would queue on the one divider
// one by one), then four, the rest one by one with the same operations.
// Each works in place, so no group is moved back over slots done.
template<typename V>
void FinishLineLengthsAndNormals(float* lengths, Vector2f* normals, int32_t n)
{
    int32_t i = 0;
    for (; i + LineLanes<V>::kCount <= n; i += LineLanes<V>::kCount)
        FinishLineLengthsAndNormalsOf<V>(lengths, normals, i);
    for (; i + 4 <= n; i += 4)
        FinishLineLengthsAndNormalsOf<__v4sf>(lengths, normals, i);
    for (; i < n; ++i)
    {
        lengths[i] = std::sqrt(lengths[i]);
        normals[i] = NormaliseLineNormal(normals[i]);
    }
}
}

namespace
{
// Slot i's squared segment length and unnormalised normal, its direction
// taken from a neighbour or the last valid one when degenerate.
void PrepareLineDirection(LineBuildScratch& scratch, int32_t i, Vector4f& lastValid)
{
    const int32_t n = scratch.pointCount;
    const Vector4f* p = scratch.positions;
    const int32_t j = std::max(i, 1);
    Vector4f dir = p[j - 1] - p[j];
    float lengthSq = LineLengthSq(dir);
    const bool unmeasured = scratch.loop ? (i <= 1 || i == n - 1) : i == 0;
    scratch.segmentLengths[i] = unmeasured ? 0.0f : lengthSq;

    if (lengthSq < kLineDegenerateLengthSq && j < n - 1)
    {
        dir = p[j] - p[j + 1];
        lengthSq = LineLengthSq(dir);
    }
    if (lengthSq < kLineDegenerateLengthSq)
        dir = lastValid;
    else
        lastValid = dir;

    if (scratch.alignment == kLineAlignmentTransform)
        scratch.normals[i] = Vector2f(dir.y, -dir.x);
    else
    {
        const float vx = PushFromZero(p[i].x);
        const float vy = PushFromZero(p[i].y);
        const float vz = PushFromZero(p[i].z);
        scratch.normals[i] = Vector2f(vy * dir.z - vz * dir.y, vz * dir.x - vx * dir.z);
    }
}

// PushFromZero of four lanes.
__m128 PushFromZerox4(__m128 value)
{
    const __m128 sign = _mm_set1_ps(-0.0f), least = _mm_set1_ps(kLineMinimumNormalComponent);
    const __m128 kept = _mm_cmpge_ps(_mm_andnot_ps(sign, value), least);
    return LineSelect(kept, value, _mm_or_ps(_mm_and_ps(value, sign), least));
}

// PrepareLineDirection of slots i .. i + 3, lane for lane the same
// operations, for slots that are measured and have a slot after them
// (2 <= i, i + 4 < N) when none of the four segments is degenerate: then
// none reaches for a neighbour and the last of them is the last valid
// direction. Returns false, having written nothing, when one is.
bool PrepareLineDirectionsx4(LineBuildScratch& scratch, int32_t i, Vector4f& lastValid)
{
    const float* p = &scratch.positions[i].x;
    const __m128 p0 = _mm_loadu_ps(p - 4), p1 = _mm_loadu_ps(p), p2 = _mm_loadu_ps(p + 4), p3 = _mm_loadu_ps(p + 8), p4 = _mm_loadu_ps(p + 12);
    const __m128 last = _mm_sub_ps(p3, p4);
    __m128 x = _mm_sub_ps(p0, p1), y = _mm_sub_ps(p1, p2), z = _mm_sub_ps(p2, p3), w = last;
    _MM_TRANSPOSE4_PS(x, y, z, w);
    // Dot's order: ((x x + y y) + z z) + w w.
    const __m128 lengthSq = _mm_add_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z)), _mm_mul_ps(w, w));
    if (_mm_movemask_ps(_mm_cmplt_ps(lengthSq, _mm_set1_ps(kLineDegenerateLengthSq))) != 0)
        return false;
    _mm_storeu_ps(&scratch.segmentLengths[i], lengthSq);
    _mm_storeu_ps(&lastValid.x, last);
    __m128 normalX, normalY;
    if (scratch.alignment == kLineAlignmentTransform)
    {
        normalX = y;
        normalY = _mm_xor_ps(x, _mm_set1_ps(-0.0f));
    }
    else
    {
        __m128 vx = p1, vy = p2, vz = p3, vw = p4;
        _MM_TRANSPOSE4_PS(vx, vy, vz, vw);
        vx = PushFromZerox4(vx);
        vy = PushFromZerox4(vy);
        vz = PushFromZerox4(vz);
        normalX = _mm_sub_ps(_mm_mul_ps(vy, z), _mm_mul_ps(vz, y));
        normalY = _mm_sub_ps(_mm_mul_ps(vz, x), _mm_mul_ps(vx, z));
    }
    _mm_storeu_ps(&scratch.normals[i].x, _mm_unpacklo_ps(normalX, normalY));
    _mm_storeu_ps(&scratch.normals[i + 2].x, _mm_unpackhi_ps(normalX, normalY));
    return true;
}

// Pairs of points through matrix m as LinePointTransform::Apply takes them
// one by one, the same operations in both halves of a register: a pair is
// one load of its six floats, spread by permutes, and one store. Runs while
// a pair's eight-float load stays within the points; returns how many it
// did.
__attribute__((target("avx2"))) int32_t TransformLinePointPairs(const Matrix4x4f& m, const Vector3f* points, Vector4f* out, int32_t count)
{
    // The matrix's floats have no 16-byte alignment: each column is an
    // unaligned load, copied into both halves.
    const __m128 m0 = _mm_loadu_ps(&m.m_Data[0]), m1 = _mm_loadu_ps(&m.m_Data[4]), m2 = _mm_loadu_ps(&m.m_Data[8]), m3 = _mm_loadu_ps(&m.m_Data[12]);
    const __m256 c0 = _mm256_set_m128(m0, m0), c1 = _mm256_set_m128(m1, m1), c2 = _mm256_set_m128(m2, m2), c3 = _mm256_set_m128(m3, m3);
    const __m256i xs = _mm256_setr_epi32(0, 0, 0, 0, 3, 3, 3, 3), ys = _mm256_setr_epi32(1, 1, 1, 1, 4, 4, 4, 4), zs = _mm256_setr_epi32(2, 2, 2, 2, 5, 5, 5, 5);
    int32_t i = 0;
    // Floats 3i .. 3i + 7 lie within the 3 count there are.
    for (; i + 3 <= count; i += 2)
    {
        const __m256 v = _mm256_loadu_ps(&points[i].x);
        __m256 r = _mm256_mul_ps(c0, _mm256_permutevar8x32_ps(v, xs));
        r = _mm256_add_ps(r, _mm256_mul_ps(c1, _mm256_permutevar8x32_ps(v, ys)));
        r = _mm256_add_ps(r, _mm256_mul_ps(c2, _mm256_permutevar8x32_ps(v, zs)));
        _mm256_storeu_ps(&out[i].x, _mm256_add_ps(r, c3));
    }
    return i;
}

// The count points through matrix m into generation space: pairs of them
// an instruction on the wider path, the rest one by one.
template<typename V>
void TransformLinePoints(const Matrix4x4f& m, const Vector3f* points, Vector4f* out, int32_t count)
{
    int32_t i = 0;
    if constexpr (sizeof(V) > sizeof(__m128))
        i = TransformLinePointPairs(m, points, out, count);
    const LinePointTransform transform(m);
    for (; i < count; ++i)
        transform.Apply(points[i], out[i]);
}

// V: the lanes of the miters, lengths and normals.
template<typename V>
void PrepareLinePointsInLanes(LineBuildScratch& scratch, const Matrix4x4f& pointsToGeneration, const Vector3f* points)
{
    const int32_t n = scratch.pointCount;
    Vector4f* p = scratch.positions;
    if (scratch.loop)
    {
        const int32_t count = n - 3;
        TransformLinePoints<V>(pointsToGeneration, points, &p[1], count);
        p[0] = p[count];
        p[count + 1] = p[1];
        p[count + 2] = p[2];
    }
    else
        TransformLinePoints<V>(pointsToGeneration, points, p, n);

    // The directions, one by one where a segment may be degenerate (it then
    // takes a neighbour's or the last valid direction, a chain through the
    // line) and four at a time where none of four is; segment lengths and
    // normals leave here squared and unnormalised, their square roots and
    // divisions taken below.
    Vector4f lastValid(1.0f, 0.0f, 0.0f, 0.0f);
    int32_t slot = 0;
    for (; slot < std::min(n, 2); ++slot)
        PrepareLineDirection(scratch, slot, lastValid);
    for (; slot + 4 < n; slot += 4)
    {
        if (PrepareLineDirectionsx4(scratch, slot, lastValid))
            continue;
        for (int32_t lane = 0; lane < 4; ++lane)
            PrepareLineDirection(scratch, slot + lane, lastValid);
    }
    for (; slot < n; ++slot)
        PrepareLineDirection(scratch, slot, lastValid);
    FinishLineLengthsAndNormals<V>(scratch.segmentLengths, scratch.normals, n);
    // Miters a group of lanes at a time (each a chain of three divisions),
    // or one by one.
    auto one = [&](int32_t i) { scratch.miters[i] = ComputeMiterOffset(-scratch.normals[i + 1], -scratch.normals[i + 2]); };
    ForLineSlotsInLanes<V>(0, n - 2, [&](auto lanes, int32_t i) { ComputeLineMiterGroup<typename decltype(lanes)::Type>(scratch, i); }, one);
}
}

namespace
{
// The preparation alone compiled for AVX2 machines, as the strip's build is
// below (the same operations, eight lanes an instruction).
__attribute__((target("avx2"), flatten)) void PrepareLinePointsAvx2(LineBuildScratch& scratch, const Matrix4x4f& pointsToGeneration, const Vector3f* points)
{
    PrepareLinePointsInLanes<__v8sf>(scratch, pointsToGeneration, points);
}
}

float PrepareLinePoints(LineBuildScratch& scratch, const Matrix4x4f& pointsToGeneration, const Vector3f* points, LineStripPath path)
{
    if (path == LineStripPath::kWidest && CpuHasAvx2())
        PrepareLinePointsAvx2(scratch, pointsToGeneration, points);
    else
        PrepareLinePointsInLanes<__v4sf>(scratch, pointsToGeneration, points);
    // The strip's own build takes this sum from the end of its running
    // distances; callers that only prepare points get it here.
    float total = 0.0f;
    for (int32_t i = 0; i < scratch.pointCount; ++i)
        total += scratch.segmentLengths[i];
    return std::max(total, kLineMinimumTotalLength);
}

void WriteLineVertex(LineVertex*& cursor, const Matrix4x4f& matrix, const Vector4f& point, ColorRGBA32 color, float u, float v)
{
    LineVertexWriter(matrix).Write(cursor, point, color, u, v);
}

ColorRGBA32 EvaluateGradientColor32(const Gradient& gradient, float t)
{
    const float times[4] = { t, t, t, t };
    ColorRGBA32 colors[4];
    gradient.EvaluateColor32x4(times, colors);
    return colors[0];
}

namespace
{
// Whether every key of a list holds the same channel values (a list of
// fewer than two keys is not evaluated at all, so it is constant too).
// Equal keys blend to themselves at any t (from + f (to - from) with
// to == from; infinite keys give NaN at every t alike), and a NaN key
// compares unequal, leaving it to the general evaluation.
template<int ChannelCount>
bool LineKeysAreEqual(const Gradient& gradient, int count, float ColorRGBAf::* const (&channels)[ChannelCount])
{
    const ColorRGBAf& first = gradient.GetKey(0);
    for (int key = 1; key < count; ++key)
        for (int c = 0; c < ChannelCount; ++c)
            if (!(gradient.GetKey(key).*channels[c] == first.*channels[c]))
                return false;
    return true;
}

bool LineGradientIsConstant(const Gradient& gradient)
{
    static constexpr float ColorRGBAf::* kColorChannels[3] = { &ColorRGBAf::r, &ColorRGBAf::g, &ColorRGBAf::b };
    static constexpr float ColorRGBAf::* kAlphaChannel[1] = { &ColorRGBAf::a };
    const int colorCount = std::min<int>(gradient.GetNumColorKeys(), Gradient::kMaxKeys);
    const int alphaCount = std::min<int>(gradient.GetNumAlphaKeys(), Gradient::kMaxKeys);
    return LineKeysAreEqual(gradient, colorCount, kColorChannels) && LineKeysAreEqual(gradient, alphaCount, kAlphaChannel);
}

// value in the first padded entries (a multiple of four) of a padded
// per-point array, four a store.
template<typename T>
void FillLinePadded(T* values, size_t padded, T value)
{
    static_assert(sizeof(T) == 4, "four values a store");
    int32_t bits;
    std::memcpy(&bits, &value, 4);
    const __m128i lanes = _mm_set1_epi32(bits);
    for (size_t k = 0; k < padded; k += 4)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(&values[k]), lanes);
}

// The colours of the emitted points. Most lines carry one colour (the
// default gradient is white throughout): a gradient of equal keys is
// evaluated once for the whole line; any other four points at a time.
void EvaluateLineColors(const Gradient& gradient, const float* times, ColorRGBA32* colors, size_t padded)
{
    if (LineGradientIsConstant(gradient))
    {
        gradient.EvaluateColor32x4(times, colors);
        FillLinePadded(colors, padded, colors[0]);
        return;
    }
    for (size_t k = 0; k < padded; k += 4)
        gradient.EvaluateColor32x4(&times[k], &colors[k]);
}

// Each emitted point's clamped t and its u; the padding repeats the last
// point. The running distances are a chain of additions, taken first; the
// divisions by the total length (or by m - 1) then run four at a time
// instead of one after another.
void ComputeLinePointTimes(const float* segmentLengths, int32_t first, int32_t count, int32_t pointCount, size_t padded, int32_t mode, float* times, float* us)
{
    const bool byDistance = mode == kLineTextureStretch || mode == kLineTextureTile;
    float total = 0.0f;
    if (byDistance)
    {
        // The line's length is the sum of every slot's segment in slot order
        // (unmeasured slots hold 0), at least 0.000001; the emitted points'
        // distances are its partial sums, so one chain gives both.
        float distance = 0.0f;
        for (int32_t slot = 0; slot < first; ++slot)
            distance += segmentLengths[slot];
        for (int32_t k = 0; k < count; ++k)
        {
            distance += segmentLengths[first + k];
            times[k] = distance;
        }
        for (int32_t slot = first + count; slot < pointCount; ++slot)
            distance += segmentLengths[slot];
        total = std::max(distance, kLineMinimumTotalLength);
    }
    else
    {
        for (int32_t k = 0; k < count; ++k)
            times[k] = float(k);
    }
    for (size_t k = size_t(count); k < padded; ++k)
        times[k] = times[count - 1];
    const __m128 divisor = _mm_set1_ps(byDistance ? total : float(count - 1));
    const bool scaled = mode == kLineTextureTile || mode == kLineTextureRepeatPerSegment;
    const __m128 uScale = _mm_set1_ps(mode == kLineTextureTile ? total : float(count - 1));
    for (size_t k = 0; k < padded; k += 4)
    {
        const __m128 t = _mm_div_ps(_mm_loadu_ps(&times[k]), divisor);
        __m128 clamped;
        LineClampLanes(t, _mm_setzero_ps(), _mm_set1_ps(1.0f), clamped);
        _mm_storeu_ps(&times[k], clamped);
        _mm_storeu_ps(&us[k], scaled ? _mm_mul_ps(t, uScale) : t);
    }
}
}

namespace
{
// V: the lanes of the stages that have a wider form.
template<typename V>
void BuildLineStrip(LineVertex*& cursor, const LineParameters& parameters, const Matrix4x4f& pointsToGeneration, const Matrix4x4f& generationToWorld,
    const Vector3f* points, int32_t count, bool loop)
{
    const int32_t n = loop ? count + 2 : count;
    if (count < 2)
        return;
    // Per emitted point: t, u and colour, worked out four at a time, so
    // the arrays are padded to a multiple of four.
    const size_t padded = (size_t(count) + 3) & ~size_t(3);
    LineBuildScratch scratch = {};
    float* times = nullptr;
    float* us = nullptr;
    ColorRGBA32* colors = nullptr;
    float* halfWidths = nullptr;
    // Arrays of one type share one reservation: each costs a fixed amount
    // to place, a visible share of a short line's build.
    // The bends (three floats a slot) are reserved and filled by the same
    // clamped count.
    scratch.cornerCount = ClampLineExtraVertices(parameters.numCornerVertices);
    const size_t bendFloats = scratch.cornerCount >= 1 ? size_t(n) * 3 : 0;
    CombinedAllocation allocation;
    allocation.Add(scratch.positions, size_t(n), 16);
    allocation.Add(scratch.segmentLengths, size_t(n) + 3 * padded + bendFloats);
    allocation.Add(scratch.normals, size_t(n) * 2 - 2);
    allocation.Add(colors, padded);
    void* block = allocation.Commit(kMemTempAlloc);
    if (block == nullptr)
        return;
    scratch.miters = scratch.normals + n;
    times = scratch.segmentLengths + n;
    us = times + padded;
    halfWidths = us + padded;
    LineBends bends = {};
    if (scratch.cornerCount >= 1)
    {
        bends.turns = halfWidths + padded;
        bends.cosines = bends.turns + n;
        bends.sines = bends.cosines + n;
    }
    scratch.capCount = ClampLineExtraVertices(parameters.numCapVertices);
    scratch.pointCount = n;
    scratch.alignment = parameters.alignment;
    scratch.loop = loop;
    PrepareLinePointsInLanes<V>(scratch, pointsToGeneration, points);
    // The bends need only the normals. Each is a chain of dependent steps,
    // as is the running distance below: worked out first, they overlap it.
    if (scratch.cornerCount >= 1)
        ComputeLineBends<V>(scratch, bends);

    // Emitted slots: 0 .. n - 1 open; 1 .. count for a loop (its points,
    // then the first again). Either way count points are emitted.
    const int32_t first = loop ? 1 : 0;
    ComputeLinePointTimes(scratch.segmentLengths, first, count, n, padded, parameters.textureMode, times, us);
    EvaluateLineColors(parameters.colorGradient, times, colors, padded);
    // A curve of one key (or none) has the same value at every t: it is read
    // once, not searched per point.
    if (parameters.widthCurve.GetKeyCount() <= 1)
        FillLinePadded(halfWidths, padded, parameters.widthCurve.EvaluateWithoutCache(0.0f) * parameters.widthMultiplier * 0.5f);
    else
    {
        for (int32_t k = 0; k < count; ++k)
            halfWidths[k] = parameters.widthCurve.EvaluateWithoutCache(times[k]) * parameters.widthMultiplier * 0.5f;
    }
    const LineVertexWriter writer(generationToWorld);

    // A local cursor: vertex stores cannot alias it, so it stays in a register
    // (the ends and joints, written out of line, advance a copy of it: taking
    // its own address would pin it to memory).
    LineVertex* out = cursor;
    const LinePointValues values = { us, colors, halfWidths, first };
    auto emitOutOfLine = [&](int32_t k) {
        LineVertex* outOfLine = out;
        EmitLinePoint(outOfLine, writer, scratch, bends, values, k);
        out = outOfLine;
    };
    if (scratch.cornerCount >= 1)
    {
        // Every point but an open line's ends bends; a loop's first bend
        // writes only its last pair.
        emitOutOfLine(0);
        // The full bends: slots first + 1 .. N - 2, written after it.
        out = EmitLineCorners<V>(scratch, bends, values, out, writer);
        if (!loop)
            emitOutOfLine(count - 1);
    }
    else
    {
        for (int32_t k = 0; k < count; ++k)
            emitOutOfLine(k);
    }
    cursor = out;
    FreeWithLabel(block, kMemTempAlloc);
}

// The same build with every call of this file inlined into it and compiled
// for AVX2 machines: the VEX three-operand forms drop the register copies
// the two-operand forms need before each shuffle and product of the arc and
// preparation stages, and the bends, long chains of dependent steps that
// the processor overlaps only as far as its window of instructions
// reaches, run eight lanes an instruction. No FMA is enabled and the
// build contracts no multiply-add, so every operation rounds as the
// baseline's and the vertices are bit for bit the same. The eight-lane
// templates carry no target of their own: they become AVX2 code only by
// being inlined here. Where they are not (an unoptimised build) they run
// as baseline code that calls the AVX2 leaves, so those take and give
// their lanes by reference.
__attribute__((target("avx2"), flatten)) void BuildLineStripAvx2(LineVertex*& cursor, const LineParameters& parameters,
    const Matrix4x4f& pointsToGeneration, const Matrix4x4f& generationToWorld, const Vector3f* points, int32_t count, bool loop)
{
    BuildLineStrip<__v8sf>(cursor, parameters, pointsToGeneration, generationToWorld, points, count, loop);
}
}

bool LineStripHasWiderPath()
{
    return CpuHasAvx2();
}

void GenerateLineStrip(LineVertex*& cursor, const LineParameters& parameters, const Matrix4x4f& pointsToGeneration, const Matrix4x4f& generationToWorld,
    const Vector3f* points, int32_t count, bool loop, LineStripPath path)
{
    if (path == LineStripPath::kWidest && CpuHasAvx2())
        BuildLineStripAvx2(cursor, parameters, pointsToGeneration, generationToWorld, points, count, loop);
    else
        BuildLineStrip<__v4sf>(cursor, parameters, pointsToGeneration, generationToWorld, points, count, loop);
}
