// The tessellation runs on GLU's tessellator: edge flags are asked for so
// that it emits independent triangles only, and every coordinate it is given
// or makes stays alive until the polygon ends.
//
// GLU is opened at run time with local symbols: linking it would bring the
// desktop GL dispatch library into the process, whose entry points the GL ES
// loader's lookup by name would then find.
#include "Runtime/Rendering/Sprites/SpriteTessellation.h"
#include <GL/glu.h>
#include <cmath>
#include <deque>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Utilities/RuntimeLibrary.h"

namespace
{
// The tessellator's entry points, resolved once; all null when GLU is
// missing.
struct GluTessellatorCalls
{
    // decltype does not evaluate its operand, so these lines take the signatures from the GLU
    // header without creating a link-time reference to the functions.
    decltype(&gluNewTess) newTess = nullptr;
    decltype(&gluDeleteTess) deleteTess = nullptr;
    decltype(&gluTessCallback) callback = nullptr;
    decltype(&gluTessProperty) property = nullptr;
    decltype(&gluTessNormal) normal = nullptr;
    decltype(&gluTessBeginPolygon) beginPolygon = nullptr;
    decltype(&gluTessBeginContour) beginContour = nullptr;
    decltype(&gluTessVertex) vertex = nullptr;
    decltype(&gluTessEndContour) endContour = nullptr;
    decltype(&gluTessEndPolygon) endPolygon = nullptr;

    // The table is used as a whole or not at all, since a tessellation needs all of these calls.
    bool IsComplete() const
    {
        return newTess != nullptr && deleteTess != nullptr && callback != nullptr && property != nullptr && normal != nullptr && beginPolygon != nullptr
            && beginContour != nullptr && vertex != nullptr && endContour != nullptr && endPolygon != nullptr;
    }
};

const GluTessellatorCalls& GetGluTessellatorCalls()
{
    // The initialiser runs once, on first use, so a missing library is looked up and logged a
    // single time. The handle is not closed here because the stored pointers lead into the
    // library.
    static const GluTessellatorCalls s_Calls = [] {
        GluTessellatorCalls calls;
        void* library = OpenRuntimeLibrary("libGLU.so.1");
        if (library != nullptr)
        {
            ResolveRuntimeCall(library, "gluNewTess", calls.newTess);
            ResolveRuntimeCall(library, "gluDeleteTess", calls.deleteTess);
            ResolveRuntimeCall(library, "gluTessCallback", calls.callback);
            ResolveRuntimeCall(library, "gluTessProperty", calls.property);
            ResolveRuntimeCall(library, "gluTessNormal", calls.normal);
            ResolveRuntimeCall(library, "gluTessBeginPolygon", calls.beginPolygon);
            ResolveRuntimeCall(library, "gluTessBeginContour", calls.beginContour);
            ResolveRuntimeCall(library, "gluTessVertex", calls.vertex);
            ResolveRuntimeCall(library, "gluTessEndContour", calls.endContour);
            ResolveRuntimeCall(library, "gluTessEndPolygon", calls.endPolygon);
        }
        if (!calls.IsComplete())
        {
            ErrorString("Sprite outline tessellation is unavailable: libGLU.so.1 could not be loaded");
            // Resets a partly filled table, because the caller tests newTess alone to learn
            // whether GLU is there.
            calls = GluTessellatorCalls();
        }
        return calls;
    }();
    return s_Calls;
}

struct TessellatorVertex
{
    GLdouble coords[3];
};

// Passed to GLU as the polygon's user pointer, which is how the callbacks below reach it without
// globals.
struct TessellatorOutput
{
    // A deque, because push_back leaves existing elements where they are. GLU holds pointers to
    // them until the polygon ends, and a growing array would move them.
    std::deque<TessellatorVertex, stl_allocator<TessellatorVertex, kMemSprites> > vertices;
    // Three entries per triangle, in the order GLU emits them, shared corners still repeated.
    dynamic_array<Vector2f> corners{ kMemSprites };
    bool failed = false;
};

// The primitive type can be ignored: with an edge flag callback registered it is GL_TRIANGLES.
void GLAPIENTRY TessellatorBegin(GLenum, void*)
{
}

// The vertex argument is the data pointer given with the input vertex, or the one the combine
// callback returned; both point to a TessellatorVertex.
void GLAPIENTRY TessellatorVertexOut(void* vertex, void* polygon)
{
    const TessellatorVertex& v = *static_cast<const TessellatorVertex*>(vertex);
    static_cast<TessellatorOutput*>(polygon)->corners.push_back(Vector2f(float(v.coords[0]), float(v.coords[1])));
}

// Registered only so that the output is plain triangles.
void GLAPIENTRY TessellatorEdgeFlag(GLboolean, void*)
{
}

// Called where contours cross or points coincide. The coordinates are copied into the deque
// because the array is GLU's, and the new element's address becomes the vertex data. The source
// vertices and weights are not needed, as a vertex carries nothing but its position.
void GLAPIENTRY TessellatorCombine(GLdouble coords[3], void*[4], GLfloat[4], void** out, void* polygon)
{
    TessellatorOutput& output = *static_cast<TessellatorOutput*>(polygon);
    output.vertices.push_back(TessellatorVertex{ { coords[0], coords[1], coords[2] } });
    *out = &output.vertices.back();
}

void GLAPIENTRY TessellatorError(GLenum, void* polygon)
{
    // Just recorded here; the result is thrown away once the polygon has ended.
    static_cast<TessellatorOutput*>(polygon)->failed = true;
}

// GLU takes callbacks as one untyped function pointer and calls them by the signature that belongs
// to the enum. The compiler cannot check the pairing, so function and enum must be kept matched by
// hand.
template<class Callback>
_GLUfuncptr TessellatorCallback(Callback callback)
{
    return reinterpret_cast<_GLUfuncptr>(callback);
}

float SpriteOutlinePointSegmentDistance(const SpriteOutlinePoint& p, const SpriteOutlinePoint& a, const SpriteOutlinePoint& b)
{
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float lengthSquared = dx * dx + dy * dy;
    float t = lengthSquared > 0.0f ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared : 0.0f;
    // Clamping measures to the segment, not the endless line. For a = (0, 0) and b = (10, 0), the
    // point (12, 0) gets t = 1 and distance 2, so the tip of a spike is not taken for a straight
    // point. Equal ends give t = 0, the distance to a.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    const float ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return std::sqrt(ex * ex + ey * ey);
}

// Drops the points lying on the segment between their neighbours (repeats
// included), around the whole closed list.
void DropStraightOutlinePoints(SpriteOutlinePoints& points)
{
    bool removed = true;
    // Removing a point gives its neighbours new neighbours, so passes repeat until one removes
    // nothing.
    while (removed && points.size() >= 3)
    {
        removed = false;
        for (size_t i = 0; i < points.size() && points.size() >= 3; ++i)
        {
            const size_t count = points.size();
            // Adding count before subtracting 1 keeps the unsigned index from wrapping at i = 0;
            // count is read again after each erase.
            if (SpriteOutlinePointSegmentDistance(points[i], points[(i + count - 1) % count], points[(i + 1) % count]) < 1e-4f)
            {
                points.erase(points.begin() + ptrdiff_t(i));
                removed = true;
                // Looks again at the point that moved into this place. At i = 0 the unsigned value
                // wraps and the loop's increment brings it back to 0.
                --i;
            }
        }
    }
}

// Writes one index per corner and a vertex just for new positions: two triangles sharing an edge
// give 6 indices and 4 vertices. On false the outputs are partly filled and the caller must clear
// them.
bool AppendDeduplicatedCorners(const dynamic_array<Vector2f>& corners, dynamic_array<Vector2f>& vertices, dynamic_array<uint16_t>& indices)
{
    for (const Vector2f& corner : corners)
    {
        size_t found = 0;
        while (found < vertices.size() && !(std::fabs(vertices[found].x - corner.x) <= 1e-5f && std::fabs(vertices[found].y - corner.y) <= 1e-5f))
            ++found;
        if (found == vertices.size())
        {
            // found is the index the new vertex would get, so 65536 vertices fit and the next one
            // fails.
            if (found > 0xFFFF)
                return false;
            vertices.push_back(corner);
        }
        indices.push_back(uint16_t(found));
    }
    return true;
}
}

void TessellateSpriteOutlines(const SpriteOutlinePaths& paths, dynamic_array<Vector2f>& vertices, dynamic_array<uint16_t>& indices, bool round)
{
    if (paths.empty())
        return;
    vertices.clear();
    indices.clear();
    const GluTessellatorCalls& glu = GetGluTessellatorCalls();
    GLUtesselator* tessellator = glu.newTess != nullptr ? glu.newTess() : nullptr;
    if (tessellator == nullptr)
        return;
    TessellatorOutput output;
    glu.callback(tessellator, GLU_TESS_BEGIN_DATA, TessellatorCallback(&TessellatorBegin));
    glu.callback(tessellator, GLU_TESS_VERTEX_DATA, TessellatorCallback(&TessellatorVertexOut));
    glu.callback(tessellator, GLU_TESS_EDGE_FLAG_DATA, TessellatorCallback(&TessellatorEdgeFlag));
    glu.callback(tessellator, GLU_TESS_COMBINE_DATA, TessellatorCallback(&TessellatorCombine));
    glu.callback(tessellator, GLU_TESS_ERROR_DATA, TessellatorCallback(&TessellatorError));
    // Loops add up their turns: a hole running against its outline sums to 0 and is cut out, while
    // two overlapping outlines of the same direction sum to 2 and stay filled.
    glu.property(tessellator, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_NONZERO);
    // Fixes the plane and its facing, so GLU does not derive a normal from the points and the
    // triangles come out counter-clockwise in x and y.
    glu.normal(tessellator, 0.0, 0.0, 1.0);
    glu.beginPolygon(tessellator, &output);
    for (const SpriteOutlinePath& path : paths)
    {
        SpriteOutlinePoints points = path.points;
        DropStraightOutlinePoints(points);
        if (points.size() < 3)
            continue;
        glu.beginContour(tessellator);
        for (const SpriteOutlinePoint& point : points)
        {
            // Stored first, then passed by the address of the stored copy, which has to stay valid
            // until endPolygon.
            output.vertices.push_back(TessellatorVertex{ { point.x, point.y, 0.0 } });
            glu.vertex(tessellator, output.vertices.back().coords, &output.vertices.back());
        }
        glu.endContour(tessellator);
    }
    glu.endPolygon(tessellator);
    glu.deleteTess(tessellator);

    // The merge runs last, on complete triangles alone.
    if (output.failed || output.corners.size() % 3 != 0 || !AppendDeduplicatedCorners(output.corners, vertices, indices))
    {
        vertices.clear();
        indices.clear();
        return;
    }
    // Rounding follows the merge, so vertices landing on the same pixel stay separate and the
    // indices remain right. Halves go up: 2.5 becomes 3 and -2.5 becomes -2.
    if (round)
        for (Vector2f& vertex : vertices)
        {
            vertex.x = std::floor(vertex.x + 0.5f);
            vertex.y = std::floor(vertex.y + 0.5f);
        }
}
