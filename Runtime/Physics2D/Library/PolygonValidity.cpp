/*
 * Decides whether a point set can become a polygon by rebuilding its hull the way it would be
 * built and testing the result. IsValidPolygon passes the points through WeldPoints, then
 * WrapHull, then FanArea, and each stage needs the previous one's output. All working arrays hold
 * b2_maxPolygonVertices points on the stack, so the count check must come first.
 */
#include "Runtime/Physics2D/Library/PolygonValidity.h"

#include <cmath>
#include <box2d/b2_settings.h>

namespace
{
const float kValidityEpsilon = 1.1920929e-7f;
// The square of kValidityEpsilon, because it is compared with squared edge lengths.
const float kShortestHullEdgeSquared = 1.4210855e-14f;

// Twice the signed area of the fan about the reference point.
float FanArea(const b2Vec2* hull, int32 count, const b2Vec2& reference)
{
    // Counterclockwise hulls give a positive sum: the unit square about its corner (0,0) adds 0,
    // 0.5, 0.5 and 0, which is 1.
    float area = 0.0f;
    for (int32 i = 0; i < count; ++i)
        area += 0.5f * b2Cross(hull[i] - reference, hull[i + 1 < count ? i + 1 : 0] - reference);
    return area;
}

// Keeps the first point of each cluster, so the result depends on input order. A distance equal to
// the tolerance counts as distinct, and a NaN distance drops the point.
int32 WeldPoints(const b2Vec2* points, int32 count, float weldToleranceSquared, b2Vec2* kept)
{
    int32 keptCount = 0;
    for (int32 i = 0; i < count; ++i)
    {
        bool unique = true;
        for (int32 j = 0; j < keptCount && unique; ++j)
            unique = b2DistanceSquared(points[i], kept[j]) >= weldToleranceSquared;
        if (unique)
            kept[keptCount++] = points[i];
    }
    return keptCount;
}

// Gift wrapping from the rightmost point; 0 when the wrap does not close
// within the vertex limit.
int32 WrapHull(const b2Vec2* points, int32 count, b2Vec2* hull)
{
    // Ties on x go to the lower y, so the start is a true corner and the wrap can return to it.
    int32 start = 0;
    for (int32 i = 1; i < count; ++i)
        if (points[i].x > points[start].x || (points[i].x == points[start].x && points[i].y < points[start].y))
            start = i;
    int32 hullCount = 0;
    for (int32 current = start;;)
    {
        if (hullCount == b2_maxPolygonVertices)
            return 0;
        hull[hullCount] = points[current];
        int32 choice = 0;
        for (int32 j = 1; j < count; ++j)
        {
            // A candidate equal to the current point gives a zero edge vector, which no cross
            // product can rank, so the next point replaces it.
            if (choice == current)
            {
                choice = j;
                continue;
            }
            const b2Vec2 r = points[choice] - hull[hullCount];
            const b2Vec2 v = points[j] - hull[hullCount];
            const float c = b2Cross(r, v);
            // A negative cross product means j lies to the right of the candidate edge, so the
            // hull runs counterclockwise. On a collinear tie the farther point wins, which leaves
            // midpoints of straight edges out.
            if (c < 0.0f || (c == 0.0f && v.LengthSquared() > r.LengthSquared()))
                choice = j;
        }
        ++hullCount;
        current = choice;
        if (choice == start)
            return hullCount;
    }
}
}

bool IsValidPolygon(const b2Vec2* points, int32 count, float weldToleranceSquared)
{
    if (points == nullptr || count < 3 || count > b2_maxPolygonVertices)
        return false;
    b2Vec2 welded[b2_maxPolygonVertices];
    const int32 weldedCount = WeldPoints(points, count, weldToleranceSquared, welded);
    if (weldedCount < 3)
        return false;
    b2Vec2 hull[b2_maxPolygonVertices];
    const int32 hullCount = WrapHull(welded, weldedCount, hull);
    if (hullCount < 3)
        return false;
    b2Vec2 average(0.0f, 0.0f);
    for (int32 i = 0; i < hullCount; ++i)
    {
        if (b2DistanceSquared(hull[i], hull[i + 1 < hullCount ? i + 1 : 0]) <= kShortestHullEdgeSquared)
            return false;
        average += hull[i];
    }
    average *= 1.0f / static_cast<float>(hullCount);
    // The library forms its triangles from the first hull point: a polygon
    // must pass that area too, or the library's set-up aborts.
    const float aboutAverage = FanArea(hull, hullCount, average);
    const float aboutFirst = FanArea(hull, hullCount, hull[0]);
    // An infinite area would pass the epsilon comparison, hence the separate finite tests.
    return std::isfinite(aboutAverage) && aboutAverage > kValidityEpsilon && std::isfinite(aboutFirst) && aboutFirst > kValidityEpsilon;
}
