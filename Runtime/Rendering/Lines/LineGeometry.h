#pragma once
// Line geometry: a polyline with a width curve, a colour gradient and a few
// shape settings becomes one triangle strip of LineVertex. The ribbon is
// widened in the XY plane of a generation space (camera space for
// camera-facing lines, the transform's space for transform-facing ones)
// and written through a matrix into world space. The builder touches no
// engine object and keeps no state, so geometry jobs run it on worker
// threads over records they hold references to.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"

class Gradient;
class LineParameters;
class Matrix4x4f;

// The generated vertex: world position, colour, one texture coordinate pair.
struct LineVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float u;
    float v;
};
static_assert(sizeof(LineVertex) == 24, "line vertices are 24 bytes");

// Position, colour and the first texture coordinate.
enum { kLineVertexChannelMask = 13 };

// The arrays one build needs, in one temporary block. pointCount (N) is n
// for an open line of n points and n + 3 for a loop.
struct LineBuildScratch
{
    Vector4f* positions;     // N, generation space, w kept
    float* segmentLengths;   // N
    Vector2f* normals;       // N, unit in the generation XY plane
    Vector2f* miters;        // N - 2
    int32_t cornerCount;
    int32_t capCount;
    int32_t pointCount;
    int32_t alignment;
    bool loop;
};

// Vertices GenerateLineStrip writes for n points (schedulers reserve this);
// UINT32_MAX when that does not fit.
uint32_t CalculateLineVertexCount(int32_t pointCount, bool loop, int32_t cornerVertices, int32_t capVertices);
// Lines of more vertices are not scheduled: their bytes would not fit the
// chunk's 32-bit offsets. A build's temporary block is 64 bytes a point
// with corner vertices (52 without), some 24 MB at this limit at K = 90.
enum : uint32_t { kMaxLineVertexCount = 1u << 26 };

enum class LineStripPath
{
    kWidest,   // the widest instruction set the CPU offers
    kBaseline, // the instruction set every build target has
};

// Fills positions, segment lengths, normals and miters from the points
// through matrix A (points to generation space); returns the total length,
// the sum of the segment lengths in slot order, at least 0.000001. Both
// paths fill the same bytes.
float PrepareLinePoints(LineBuildScratch& scratch, const Matrix4x4f& pointsToGeneration, const Vector3f* points, LineStripPath path = LineStripPath::kWidest);

// Where the tangents of the unit circle at a and b meet, falling back to a
// for nearly equal or opposite normals and kept within length 4.
Vector2f ComputeMiterOffset(const Vector2f& a, const Vector2f& b);

// Whether kWidest runs a wider instruction set than kBaseline on this CPU.
bool LineStripHasWiderPath();

// Writes the strip of a line and advances the cursor. Open line: count is
// the number of points. Loop: count is n + 1 while points holds the n
// points (the closing point is generated). count is at least 2. Both paths
// write the same bytes, but for the sign and payload of a NaN (from points
// that hold one).
void GenerateLineStrip(LineVertex*& cursor, const LineParameters& parameters, const Matrix4x4f& pointsToGeneration, const Matrix4x4f& generationToWorld,
    const Vector3f* points, int32_t count, bool loop, LineStripPath path = LineStripPath::kWidest);

// One vertex at matrix x (x, y, z, 1); advances the cursor.
void WriteLineVertex(LineVertex*& cursor, const Matrix4x4f& matrix, const Vector4f& point, ColorRGBA32 color, float u, float v);

// The gradient's colour at t in bytes (clamped, x 255, + 0.5, truncated).
ColorRGBA32 EvaluateGradientColor32(const Gradient& gradient, float t);
