/*
 * Builds the contact manifold of two convex polygons by separating axes and clipping, with both
 * radii counted as reach around the cores. The face with the greatest separation becomes the
 * reference, the other polygon's opposing edge is clipped to its sides, and the surviving points
 * form a face manifold. If none survive, the same two edges go to the corner test. The flip flag
 * runs through all of this, since results must be expressed in terms of fixtures A and B whichever
 * polygon gave the reference.
 */
#include "Runtime/Physics2D/Library/RoundedPolygonCollision.h"

#include <utility>
#include <box2d/b2_polygon_shape.h>

namespace
{
const float kRoundedCollisionEpsilon = 1.1920929e-7f;
// A face of B must beat A's by this before B becomes the reference.
const float kReferenceFaceTolerance = 0.0005f;

// The edge of polygon1 whose plane has polygon2 farthest in front.
float FindMaxSeparationRounded(int32* edgeIndex, const b2PolygonShape& polygon1, const b2Transform& xf1,
    const b2PolygonShape& polygon2, const b2Transform& xf2)
{
    // Carries polygon1 into polygon2's frame, so polygon2's vertices need no transform in the
    // inner loop.
    const b2Transform xf = b2MulT(xf2, xf1);
    int32 bestIndex = 0;
    float maxSeparation = -b2_maxFloat;
    for (int32 i = 0; i < polygon1.m_count; ++i)
    {
        const b2Vec2 normal = b2Mul(xf.q, polygon1.m_normals[i]);
        const b2Vec2 vertex = b2Mul(xf, polygon1.m_vertices[i]);
        float separation = b2_maxFloat;
        for (int32 j = 0; j < polygon2.m_count; ++j)
            separation = b2Min(separation, b2Dot(normal, polygon2.m_vertices[j] - vertex));
        // Each edge's value is its nearest vertex of polygon2, and the largest such value is the
        // best separating axis. It is negative when the cores overlap: boxes of half-width 1 with
        // centres 2.5 apart along x give 0.5, and 1.5 apart give -0.5.
        if (separation > maxSeparation)
        {
            maxSeparation = separation;
            bestIndex = i;
        }
    }
    *edgeIndex = bestIndex;
    return maxSeparation;
}

// The edge of polygon2 most anti-parallel to the reference edge, in world
// space, with its feature ids.
void FindIncidentEdgeRounded(b2ClipVertex edge[2], const b2PolygonShape& polygon1, const b2Transform& xf1, int32 edge1,
    const b2PolygonShape& polygon2, const b2Transform& xf2)
{
    // Rotated through world space into polygon2's frame, to be compared directly with its stored
    // normals.
    const b2Vec2 normal1 = b2MulT(xf2.q, b2Mul(xf1.q, polygon1.m_normals[edge1]));
    int32 index = 0;
    float minDot = b2_maxFloat;
    for (int32 i = 0; i < polygon2.m_count; ++i)
    {
        const float dot = b2Dot(normal1, polygon2.m_normals[i]);
        if (dot < minDot)
        {
            minDot = dot;
            index = i;
        }
    }
    const int32 indices[2] = { index, index + 1 < polygon2.m_count ? index + 1 : 0 };
    for (int32 k = 0; k < 2; ++k)
    {
        edge[k].v = b2Mul(xf2, polygon2.m_vertices[indices[k]]);
        // The ids treat the reference polygon as A for now; the caller swaps them when it is
        // really B. Stable ids let the solver match points between steps and reuse their impulses.
        edge[k].id.cf.indexA = static_cast<uint8>(edge1);
        edge[k].id.cf.indexB = static_cast<uint8>(indices[k]);
        edge[k].id.cf.typeA = b2ContactFeature::e_face;
        edge[k].id.cf.typeB = b2ContactFeature::e_vertex;
    }
}

// The nearest corners as one circles point, fixture A's in the local point.
void CollideRoundedCorners(b2Manifold* manifold, const b2ClipVertex incident[2], const b2Vec2 reference[2],
    const b2Vec2 referenceLocal[2], const b2Transform& incidentXf, float totalRadius, bool flip)
{
    float distances[2][2];
    for (int32 r = 0; r < 2; ++r)
        for (int32 i = 0; i < 2; ++i)
            distances[r][i] = b2DistanceSquared(incident[i].v, reference[r]);
    const float nearestToFirst = b2Min(distances[0][0], distances[0][1]);
    const float nearestToSecond = b2Min(distances[1][0], distances[1][1]);
    const int32 r = nearestToFirst < nearestToSecond ? 0 : 1;
    // Out of reach leaves pointCount at the zero already set by CollideRoundedPolygons2D, meaning
    // no contact.
    if (b2Min(distances[r][0], distances[r][1]) > totalRadius * totalRadius)
        return;
    const int32 i = distances[r][0] < distances[r][1] ? 0 : 1;
    b2Vec2 referencePoint = referenceLocal[r];
    // The incident corner was stored in world space, while the manifold wants it in its own
    // polygon's frame. The reference corner is already local.
    b2Vec2 incidentPoint = b2MulT(incidentXf, incident[i].v);
    if (flip)
        std::swap(referencePoint, incidentPoint);
    manifold->type = b2Manifold::e_circles;
    // A circles manifold takes its normal from the two centres, so the stored one is unused.
    manifold->localNormal.SetZero();
    manifold->localPoint = referencePoint;
    manifold->points[0].localPoint = incidentPoint;
    manifold->points[0].id.key = 0;
    manifold->pointCount = 1;
}
}

void CollideRoundedPolygons2D(b2Manifold* manifold, const b2PolygonShape* polygonA, const b2Transform& xfA,
    const b2PolygonShape* polygonB, const b2Transform& xfB)
{
    // Set first so that each early return below reports no contact.
    manifold->pointCount = 0;
    const float totalRadius = polygonA->m_radius + polygonB->m_radius;
    int32 edgeA = 0;
    const float separationA = FindMaxSeparationRounded(&edgeA, *polygonA, xfA, *polygonB, xfB);
    // A gap along one face normal wider than both radii together already proves the polygons
    // apart, so the second search is skipped.
    if (separationA > totalRadius)
        return;
    int32 edgeB = 0;
    const float separationB = FindMaxSeparationRounded(&edgeB, *polygonB, xfB, *polygonA, xfA);
    if (separationB > totalRadius)
        return;

    // The bias towards A stops the reference switching back and forth when both faces are nearly
    // equal, which would change the contact ids. With separationA at 0.0100, B takes over only
    // above 0.0105.
    const bool flip = separationB > separationA + kReferenceFaceTolerance;
    const b2PolygonShape& polygon1 = flip ? *polygonB : *polygonA;
    const b2PolygonShape& polygon2 = flip ? *polygonA : *polygonB;
    const b2Transform& xf1 = flip ? xfB : xfA;
    const b2Transform& xf2 = flip ? xfA : xfB;
    const int32 edge1 = flip ? edgeB : edgeA;

    b2ClipVertex incident[2];
    FindIncidentEdgeRounded(incident, polygon1, xf1, edge1, polygon2, xf2);

    const int32 index1 = edge1;
    const int32 index2 = edge1 + 1 < polygon1.m_count ? edge1 + 1 : 0;
    const b2Vec2 referenceLocal[2] = { polygon1.m_vertices[index1], polygon1.m_vertices[index2] };
    b2Vec2 localTangent = referenceLocal[1] - referenceLocal[0];
    if (localTangent.Length() >= kRoundedCollisionEpsilon)
        localTangent.Normalize();
    // Turns the tangent clockwise: (1,0) becomes (0,-1), which points outward on a
    // counterclockwise polygon.
    const b2Vec2 localNormal = b2Cross(localTangent, 1.0f);
    const b2Vec2 tangent = b2Mul(xf1.q, localTangent);
    const b2Vec2 normal = b2Cross(tangent, 1.0f);
    const b2Vec2 reference[2] = { b2Mul(xf1, referenceLocal[0]), b2Mul(xf1, referenceLocal[1]) };

    // The side planes are not widened by the radius: what lies beyond them
    // meets at the round corners.
    b2ClipVertex clipped1[2];
    b2ClipVertex clipped2[2];
    // The first clip keeps what lies past the reference edge's start, the second what lies before
    // its end. Fewer than two points means the incident edge is wholly beyond a side, and clipped2
    // is then not read.
    const bool clippedBoth = b2ClipSegmentToLine(clipped1, incident, -tangent, -b2Dot(tangent, reference[0]), index1) >= 2
        && b2ClipSegmentToLine(clipped2, clipped1, tangent, b2Dot(tangent, reference[1]), index2) >= 2;
    if (clippedBoth)
    {
        manifold->localNormal = localNormal;
        manifold->localPoint = 0.5f * (referenceLocal[0] + referenceLocal[1]);
        const float frontOffset = b2Dot(normal, reference[0]);
        int32 count = 0;
        for (const b2ClipVertex& point : clipped2)
        {
            // Points are tested one by one, so a tilted edge can leave a single contact: with a
            // total radius of 0.02, points at 0.01 and 0.05 in front keep only the first.
            if (b2Dot(normal, point.v) - frontOffset > totalRadius)
                continue;
            b2ManifoldPoint& out = manifold->points[count++];
            // Face manifolds store their points in the incident polygon's frame, and the plane in
            // the reference polygon's.
            out.localPoint = b2MulT(xf2, point.v);
            out.id = point.id;
            if (flip)
            {
                std::swap(out.id.cf.indexA, out.id.cf.indexB);
                std::swap(out.id.cf.typeA, out.id.cf.typeB);
            }
        }
        manifold->type = flip ? b2Manifold::e_faceB : b2Manifold::e_faceA;
        manifold->pointCount = count;
        if (count > 0)
            return;
    }
    // Overwrites the type, normal and local point that an empty face manifold may have left
    // behind.
    CollideRoundedCorners(manifold, incident, reference, referenceLocal, xf2, totalRadius, flip);
}
