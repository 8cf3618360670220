// Convex hulls of point clouds and the exact mass properties of closed
// surfaces.
//
// Inflation keeps a hull within the vertex limit: it samples at most a
// quarter of the limit of the hull's vertices (each next one the farthest
// from those taken), takes their hull, moves each of its face planes out so
// that every source point lies behind it by the skin width (each face's
// vertices pushed along its normal) and takes the hull of the pushed points.
// While that hull still has too many vertices the sample is halved.
#include <LinearMath/btConvexHullComputer.h>
#include "Runtime/Physics/Library/MeshInternal.h"

namespace PhysicsLib
{
namespace
{
// The smallest sample inflation reduces to: a tetrahedron's worth.
const int kSmallestHullSample = 4;

bool ComputeRawHull(const btAlignedObjectArray<Vector3f>& points, btConvexHullComputer& hull)
{
    if (points.size() < 3)
        return false;
    hull.compute(&points[0].x, static_cast<int>(sizeof(Vector3f)), points.size(), 0.0f, 0.0f);
    return hull.vertices.size() >= 3 && hull.faces.size() >= 2;
}

// Walks each face's edge loop.
template<class Visit>
void ForEachHullFace(const btConvexHullComputer& hull, Visit visit)
{
    btAlignedObjectArray<int> loop;
    for (int f = 0; f < hull.faces.size(); ++f)
    {
        loop.resize(0);
        const btConvexHullComputer::Edge* first = &hull.edges[hull.faces[f]];
        const btConvexHullComputer::Edge* edge = first;
        do
        {
            loop.push_back(edge->getSourceVertex());
            edge = edge->getNextEdgeOfFace();
        } while (edge != first && loop.size() <= hull.vertices.size());
        visit(loop);
    }
}

// A face's outward unit normal (Newell's method over its loop).
btVector3 HullFaceNormal(const btConvexHullComputer& hull, const btAlignedObjectArray<int>& loop)
{
    btVector3 normal(0, 0, 0);
    for (int i = 0; i < loop.size(); ++i)
    {
        const btVector3& a = hull.vertices[loop[i]];
        const btVector3& b = hull.vertices[loop[(i + 1) % loop.size()]];
        normal += btVector3((a.y() - b.y()) * (a.z() + b.z()), (a.z() - b.z()) * (a.x() + b.x()), (a.x() - b.x()) * (a.y() + b.y()));
    }
    const float length = normal.length();
    return length > 0.0f ? normal / length : normal;
}

void CopyHull(const btConvexHullComputer& hull, btAlignedObjectArray<Vector3f>& vertices, btAlignedObjectArray<uint16_t>& triangles)
{
    vertices.resize(hull.vertices.size());
    for (int i = 0; i < hull.vertices.size(); ++i)
        vertices[i] = FromBullet(hull.vertices[i]);
    triangles.resize(0);
    ForEachHullFace(hull, [&](const btAlignedObjectArray<int>& loop) {
        for (int i = 1; i + 1 < loop.size(); ++i)
        {
            triangles.push_back(static_cast<uint16_t>(loop[0]));
            triangles.push_back(static_cast<uint16_t>(loop[i]));
            triangles.push_back(static_cast<uint16_t>(loop[i + 1]));
        }
    });
}

// Up to count of the points, each next one the farthest from those taken.
void SampleFarthest(const btAlignedObjectArray<btVector3>& points, int count, btAlignedObjectArray<Vector3f>& sample)
{
    sample.resize(0);
    btAlignedObjectArray<float> nearest;
    nearest.resize(points.size(), BT_LARGE_FLOAT);
    int next = 0;
    for (int i = 1; i < points.size(); ++i)
        if (points[i].x() > points[next].x())
            next = i;
    while (sample.size() < count && sample.size() < points.size())
    {
        sample.push_back(FromBullet(points[next]));
        int farthest = -1;
        for (int i = 0; i < points.size(); ++i)
        {
            nearest[i] = btMin(nearest[i], points[i].distance2(points[next]));
            if (nearest[i] > 0.0f && (farthest < 0 || nearest[i] > nearest[farthest]))
                farthest = i;
        }
        if (farthest < 0)
            break;
        next = farthest;
    }
}

bool InflateHull(const btConvexHullComputer& source, uint32_t vertexLimit, float skinWidth, btAlignedObjectArray<Vector3f>& vertices,
    btAlignedObjectArray<uint16_t>& triangles)
{
    btAlignedObjectArray<Vector3f> sample, pushed;
    for (int count = btMax(kSmallestHullSample, static_cast<int>(vertexLimit / 4)); count >= kSmallestHullSample; count /= 2)
    {
        SampleFarthest(source.vertices, count, sample);
        btConvexHullComputer reduced;
        if (!ComputeRawHull(sample, reduced))
            return false;
        pushed.resize(0);
        ForEachHullFace(reduced, [&](const btAlignedObjectArray<int>& loop) {
            const btVector3 normal = HullFaceNormal(reduced, loop);
            float offset = -BT_LARGE_FLOAT;
            const float plane = normal.dot(reduced.vertices[loop[0]]);
            for (int i = 0; i < source.vertices.size(); ++i)
                offset = btMax(offset, normal.dot(source.vertices[i]) - plane);
            offset = btMax(offset, 0.0f) + skinWidth;
            for (int i = 0; i < loop.size(); ++i)
                pushed.push_back(FromBullet(reduced.vertices[loop[i]] + normal * offset));
        });
        btConvexHullComputer inflated;
        if (!ComputeRawHull(pushed, inflated))
            return false;
        if (static_cast<uint32_t>(inflated.vertices.size()) <= vertexLimit)
        {
            CopyHull(inflated, vertices, triangles);
            return true;
        }
    }
    return false;
}
}

bool ComputeConvexHull(const btAlignedObjectArray<Vector3f>& points, uint32_t vertexLimit, bool inflate, float skinWidth,
    btAlignedObjectArray<Vector3f>& vertices, btAlignedObjectArray<uint16_t>& triangles)
{
    btConvexHullComputer hull;
    if (vertexLimit < static_cast<uint32_t>(kSmallestHullSample) || !ComputeRawHull(points, hull))
        return false;
    if (inflate)
    {
        if (!InflateHull(hull, vertexLimit, skinWidth, vertices, triangles))
            return false;
    }
    else
    {
        if (static_cast<uint32_t>(hull.vertices.size()) > vertexLimit)
            return false;
        CopyHull(hull, vertices, triangles);
    }
    return ComputeSolidMass(vertices, triangles, btVector3(1, 1, 1)).volume > 0.0f;
}

SolidMass ComputeSolidMass(const btAlignedObjectArray<Vector3f>& vertices, const btAlignedObjectArray<uint16_t>& triangles, const btVector3& scale)
{
    // Each triangle with the origin spans a tetrahedron; their signed
    // volumes, first moments and second moments add up to the solid's.
    float volume = 0.0f;
    btVector3 moment(0, 0, 0);
    btMatrix3x3 second(0, 0, 0, 0, 0, 0, 0, 0, 0);
    for (int t = 0; t + 2 < triangles.size(); t += 3)
    {
        const btVector3 a = ToBullet(vertices[triangles[t]]) * scale;
        const btVector3 b = ToBullet(vertices[triangles[t + 1]]) * scale;
        const btVector3 c = ToBullet(vertices[triangles[t + 2]]) * scale;
        const float determinant = a.dot(b.cross(c));
        volume += determinant / 6.0f;
        const btVector3 sum = a + b + c;
        moment += sum * (determinant / 24.0f);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                second[i][j] += determinant / 120.0f * (a[i] * a[j] + b[i] * b[j] + c[i] * c[j] + sum[i] * sum[j]);
    }
    SolidMass result;
    if (volume < 0.0f)
    {
        // The surface was wound inwards.
        volume = -volume;
        moment = -moment;
        second = second * -1.0f;
    }
    if (!(volume > 0.0f))
        return result;
    result.volume = volume;
    result.centre = moment / volume;
    btMatrix3x3 covariance = second;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            covariance[i][j] -= volume * result.centre[i] * result.centre[j];
    const float trace = covariance[0][0] + covariance[1][1] + covariance[2][2];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            result.inertia[i][j] = (i == j ? trace : 0.0f) - covariance[i][j];
    return result;
}

}
