/*
 * Clips convex polygons against planes and builds on that for two results: projected bounds of
 * clipped polygons, and the points of a frustum cut to a box and extruded against a direction.
 * ClipPolygonByPlane does the cutting and also reports the new points on the plane. For the
 * extrusion, the six frustum faces pass through the six planes of the box in turn, swapping
 * between two polygon sets, and every remaining point is then followed to where it leaves the box.
 * The working arrays there come from temporary memory, and running out ends the work with an empty
 * result.
 */
#include "Runtime/Core/Geometry/PolygonClipping.h"
#include <algorithm>
#include <cmath>
#include "Runtime/Core/Geometry/Ray.h"
#include "Runtime/Core/Math/Matrix4x4.h"

// Walks the edges and writes each crossing, then the edge's end if that is kept; points on the
// plane are kept. For x ≥ 0, the triangle (-1, 0, 0), (1, 0, 0), (1, 2, 0) becomes (0, 0, 0), (1,
// 0, 0), (1, 2, 0), (0, 1, 0), with two new points. An edge can write two points, so outPoints
// needs room for 2 × count. outCount restarts at 0, but newCount goes on from the caller's value,
// which must be set beforehand.
bool ClipPolygonByPlane(const Vector3f* points, int count, const Plane& plane, Vector3f* outPoints, int& outCount,
    Vector3f* newPoints, int& newCount)
{
    outCount = 0;
    if (count < 3)
        return false;
    bool startOutside = plane.GetDistanceToPoint(points[0]) < 0.0f;
    for (int j = 0; j < count; ++j)
    {
        const Vector3f& start = points[j];
        const Vector3f& end = points[j + 1 < count ? j + 1 : 0];
        const bool endOutside = plane.GetDistanceToPoint(end) < 0.0f;
        Vector3f crossing;
        if (startOutside != endOutside && IntersectSegmentPlane(start, end, plane, crossing))
        {
            outPoints[outCount++] = crossing;
            newPoints[newCount++] = crossing;
        }
        if (!endOutside)
            outPoints[outCount++] = end;
        startOutside = endOutside;
    }
    return outCount > 0;
}

// M × (p, 1) divided by its w; (0, 0, 0) for a w at most 1e-7 in size.
static Vector3f ProjectPoint(const Matrix4x4f& m, const Vector3f& p)
{
    const float w = m.Get(3, 0) * p.x + m.Get(3, 1) * p.y + m.Get(3, 2) * p.z + m.Get(3, 3);
    // Written as a negated comparison so that a w that is not a number also ends up here.
    if (!(std::fabs(w) > 1e-7f))
        return Vector3f(0.0f, 0.0f, 0.0f);
    return m.MultiplyPoint3(p) / w;
}

// The bounds passed in are grown, not reset, so earlier contents count too. At the end x and y are
// limited to the clip-space range -1..1, while z keeps its full extent.
void CalculateProjectedBoundsOfClippedPolygons(const Vector3f* points, const uint8_t* counts, int polygonCount, const Plane& plane,
    const Matrix4x4f& matrix, MinMaxAABB& bounds)
{
    enum { kMaxPolygonPoints = 255 };
    // A count is one byte, so a polygon has at most 255 points and these fixed arrays hold the
    // largest result.
    Vector3f clipped[2 * kMaxPolygonPoints];
    Vector3f cut[kMaxPolygonPoints];
    for (int polygon = 0; polygon < polygonCount; ++polygon)
    {
        const int count = counts[polygon];
        int clippedCount;
        // The cut points aren't used here; starting from 0 for each polygon keeps them within
        // their array.
        int cutCount = 0;
        if (ClipPolygonByPlane(points, count, plane, clipped, clippedCount, cut, cutCount))
        {
            for (int i = 0; i < clippedCount; ++i)
                bounds.Encapsulate(ProjectPoint(matrix, clipped[i]));
        }
        // Moves on even when the polygon was clipped away, or the next one would start at the
        // wrong point.
        points += count;
    }
    bounds.m_Min.x = std::max(bounds.m_Min.x, -1.0f);
    bounds.m_Min.y = std::max(bounds.m_Min.y, -1.0f);
    bounds.m_Max.x = std::min(bounds.m_Max.x, 1.0f);
    bounds.m_Max.y = std::min(bounds.m_Max.y, 1.0f);
}

namespace
{
    // Convex polygons packed one after another.
    struct PolygonSet
    {
        dynamic_array<Vector3f> points{ kMemTempAlloc };
        dynamic_array<int> counts{ kMemTempAlloc };
    };
}

// Sets the size, false when the memory could not be had.
template<class T>
static bool ResizeScratch(dynamic_array<T>& array, size_t size)
{
    array.resize_uninitialized(size);
    return array.size() == size;
}

template<class T>
static bool Append(dynamic_array<T>& array, const T* values, size_t count)
{
    const size_t offset = array.size();
    if (!ResizeScratch(array, offset + count))
        return false;
    std::copy(values, values + count, array.data() + offset);
    return true;
}

// One clipping pass over every polygon; with keepCut the outline of the cut
// becomes one more polygon. False when memory ran out.
static bool ClipPolygonSet(const PolygonSet& in, const Plane& plane, bool keepCut, PolygonSet& out)
{
    dynamic_array<Vector3f> clipped(kMemTempAlloc);
    dynamic_array<Vector3f> cut(kMemTempAlloc);
    // Each edge contributes at most one intersection.
    if (!ResizeScratch(cut, in.points.size()))
        return false;
    // Set once for the whole pass: the clipper keeps adding to it, which gathers the crossings of
    // all polygons into one list.
    int cutCount = 0;
    size_t offset = 0;
    for (int count : in.counts)
    {
        int clippedCount;
        if (!ResizeScratch(clipped, 2 * static_cast<size_t>(count)))
            return false;
        if (ClipPolygonByPlane(in.points.data() + offset, count, plane, clipped.data(), clippedCount, cut.data(), cutCount))
        {
            if (!Append(out.points, clipped.data(), clippedCount) || !Append(out.counts, &clippedCount, 1))
                return false;
        }
        offset += count;
    }
    if (keepCut && cutCount > 0)
        return Append(out.points, cut.data(), cutCount) && Append(out.counts, &cutCount, 1);
    return true;
}

// The parameter s ≥ 0 where the ray p - s × direction leaves bounds (slab
// method); false when the ray does not pass through bounds.
static bool FindBoundsExit(const Vector3f& p, const Vector3f& direction, const MinMaxAABB& bounds, float& outExit)
{
    // Starting at 0 ignores whatever lies behind p. With direction (0, -1, 0) the ray runs up; for
    // p.y = 4 and bounds from 0 to 10 the y slab gives -4 and 6, so enter stays 0 and exit becomes
    // 6, at y = 10.
    float enter = 0.0f;
    float exit = 1e30f;
    for (int i = 0; i < 3; ++i)
    {
        const float rayDirection = -direction[i];
        // A ray parallel to this slab never crosses its sides: it misses if p is outside, and
        // otherwise the slab sets no limit. This also avoids dividing by nearly zero.
        if (std::fabs(rayDirection) <= 1e-10f)
        {
            if (p[i] < bounds.m_Min[i] || p[i] > bounds.m_Max[i])
                return false;
            continue;
        }
        const float t0 = (bounds.m_Min[i] - p[i]) / rayDirection;
        const float t1 = (bounds.m_Max[i] - p[i]) / rayDirection;
        enter = std::max(enter, std::min(t0, t1));
        exit = std::min(exit, std::max(t0, t1));
    }
    outExit = exit;
    return enter <= exit;
}

void ExtrudeFrustumInsideBounds(const Vector3f corners[kFrustumCornerCount], const Vector3f& direction, const MinMaxAABB& bounds,
    dynamic_array<Vector3f>& out)
{
    // Cleared before anything can fail, so the caller never sees points from an earlier call.
    out.clear();
    static const int kFaces[6][4] = { { 0, 1, 2, 3 }, { 7, 6, 5, 4 }, { 0, 3, 7, 4 }, { 1, 5, 6, 2 }, { 4, 5, 1, 0 }, { 6, 7, 3, 2 } };
    // Each pass reads one set and writes the other.
    PolygonSet sets[2];
    PolygonSet* polygons = &sets[0];
    PolygonSet* clipped = &sets[1];
    for (const auto& face : kFaces)
    {
        const Vector3f quad[4] = { corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]] };
        const int four = 4;
        if (!Append(polygons->points, quad, 4) || !Append(polygons->counts, &four, 1))
            return;
    }

    const Vector3f& lo = bounds.m_Min;
    const Vector3f& hi = bounds.m_Max;
    const Plane boundsPlanes[6] = {
        Plane(Vector3f(0.0f, 1.0f, 0.0f), -lo.y), Plane(Vector3f(0.0f, -1.0f, 0.0f), hi.y),
        Plane(Vector3f(1.0f, 0.0f, 0.0f), -lo.x), Plane(Vector3f(-1.0f, 0.0f, 0.0f), hi.x),
        Plane(Vector3f(0.0f, 0.0f, 1.0f), -lo.z), Plane(Vector3f(0.0f, 0.0f, -1.0f), hi.z)
    };
    for (int i = 0; i < 6; ++i)
    {
        clipped->points.clear();
        clipped->counts.clear();
        // The cut has to become a polygon because later planes must clip it as well. After the
        // last plane only the points matter, and the clipped polygons already contain each
        // crossing, so the cut would merely repeat them.
        if (!ClipPolygonSet(*polygons, boundsPlanes[i], i < 5, *clipped))
            return;
        std::swap(polygons, clipped);
    }
    // Each point adds itself and at most one exit point, so the pushes below fit the reserved
    // room. Points shared by faces are repeated: a frustum wholly inside the bounds has 6 × 4 = 24
    // points here and gives up to 48.
    if (polygons->points.empty() || !out.reserve(2 * polygons->points.size()))
        return;
    for (const Vector3f& p : polygons->points)
    {
        out.push_back(p);
        float exit;
        if (FindBoundsExit(p, direction, bounds, exit))
            out.push_back(p - direction * exit);
    }
}
