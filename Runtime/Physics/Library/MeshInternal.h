#pragma once
// The layer's mesh objects over Bullet, the cooked format and the mesh
// queries. Only the layer's own sources include this header.
#include "Runtime/Physics/Library/LibraryInternal.h"
#include "Runtime/Physics/Library/Meshes.h"

namespace PhysicsLib
{

// A triangle mesh: its arrays, and Bullet's BVH shape over them that every
// shape using the mesh scales for itself.
struct TriangleMeshImpl final : TriangleMesh
{
    ~TriangleMeshImpl();
    btAlignedObjectArray<Vector3f> vertices;
    btAlignedObjectArray<uint16_t> indices;
    btAlignedObjectArray<uint32_t> remap;
    btVector3 localMinimum, localMaximum;
    btTriangleIndexVertexArray* arrays = nullptr;
    btBvhTriangleMeshShape* shape = nullptr;
    std::atomic<uint32_t> references{1};
};

// Mass properties of a solid at density 1: volume, centre and the inertia
// tensor about the centre.
struct SolidMass
{
    float volume = 0.0f;
    btVector3 centre = btVector3(0, 0, 0);
    btMatrix3x3 inertia = btMatrix3x3(0, 0, 0, 0, 0, 0, 0, 0, 0);
};

// A convex hull: vertices and its surface triangles (wound outwards).
// Shapes read the points through a point-cloud shape of their own scale.
struct ConvexMeshImpl final : ConvexMesh
{
    btAlignedObjectArray<Vector3f> vertices;
    btAlignedObjectArray<btVector3> points;  // the vertices in Bullet's form
    btAlignedObjectArray<uint16_t> triangles;
    btVector3 localMinimum, localMaximum;
    SolidMass mass;
    std::atomic<uint32_t> references{1};
};

// A height field keeps its surface as a triangle mesh of its own.
struct HeightFieldImpl final : HeightField
{
    ~HeightFieldImpl();
    uint32_t rows = 0, columns = 0;
    btAlignedObjectArray<int16_t> heights;
    TriangleMeshImpl* surface = nullptr;
    std::atomic<uint32_t> references{1};
};

inline TriangleMeshImpl& Impl(TriangleMesh& mesh) { return static_cast<TriangleMeshImpl&>(mesh); }
inline const TriangleMeshImpl& Impl(const TriangleMesh& mesh) { return static_cast<const TriangleMeshImpl&>(mesh); }
inline ConvexMeshImpl& Impl(ConvexMesh& mesh) { return static_cast<ConvexMeshImpl&>(mesh); }
inline const ConvexMeshImpl& Impl(const ConvexMesh& mesh) { return static_cast<const ConvexMeshImpl&>(mesh); }
inline HeightFieldImpl& Impl(HeightField& field) { return static_cast<HeightFieldImpl&>(field); }
inline const HeightFieldImpl& Impl(const HeightField& field) { return static_cast<const HeightFieldImpl&>(field); }

// Triangle meshes and height fields: surfaces of triangles, queried alike.
inline bool IsSurfaceGeometry(const Geometry& geometry)
{
    return geometry.type == kGeometryTriangleMesh || geometry.type == kGeometryHeightField;
}
inline const TriangleMeshImpl& SurfaceMesh(const Geometry& geometry)
{
    return geometry.type == kGeometryHeightField ? *Impl(*geometry.heightField).surface : Impl(*geometry.triangleMesh);
}
inline btVector3 SurfaceScale(const Geometry& geometry)
{
    return geometry.type == kGeometryHeightField ? btVector3(geometry.rowScale, geometry.heightScale, geometry.columnScale)
                                                 : ToBullet(geometry.meshScale);
}

// A shape's reference on the mesh of its geometry (nothing for primitives).
void AddMeshReference(const Geometry& geometry);
void RemoveMeshReference(const Geometry& geometry);

// Builds the mesh's Bullet objects once its arrays are filled.
TriangleMeshImpl* FinishTriangleMesh(TriangleMeshImpl* mesh);
ConvexMeshImpl* FinishConvexMesh(ConvexMeshImpl* mesh);

// The hull of a point cloud (ConvexHull.cpp). Without inflation, false when
// the hull has more than vertexLimit vertices; with it, the face planes move
// out by skinWidth and the hull is reduced to at most vertexLimit vertices.
// False for a flat or empty hull.
bool ComputeConvexHull(const btAlignedObjectArray<Vector3f>& points, uint32_t vertexLimit, bool inflate, float skinWidth,
    btAlignedObjectArray<Vector3f>& vertices, btAlignedObjectArray<uint16_t>& triangles);
// Exact mass properties of a closed surface scaled along its axes.
SolidMass ComputeSolidMass(const btAlignedObjectArray<Vector3f>& vertices, const btAlignedObjectArray<uint16_t>& triangles, const btVector3& scale);

// The cooked format (CookedFormat.cpp): header, then the arrays.
enum CookedKind : uint8_t
{
    kCookedTriangles = 0,
    kCookedConvex = 1
};
bool WriteCookedTriangles(OutputStream& stream, const TriangleMeshImpl& mesh, uint32_t sourceTriangles, uint8_t targetPlatform);
bool WriteCookedConvex(OutputStream& stream, const ConvexMeshImpl& mesh, uint8_t targetPlatform);
// Null (with an error) for data that is not a whole, valid mesh of the kind.
TriangleMeshImpl* ReadCookedTriangles(InputStream& stream);
ConvexMeshImpl* ReadCookedConvex(InputStream& stream);

// Queries against one shape of any geometry (MeshQueries.cpp). The target
// is a shape's Bullet shape with the geometry it was made from.
bool RaycastTarget(const btCollisionShape& target, const Geometry& geometry, const btTransform& pose, const btVector3& origin,
    const btVector3& direction, float maxDistance, uint32_t hitFlags, RaycastHit& hit);
bool SweepTarget(const btConvexShape& swept, const btTransform& start, const btVector3& direction, float distance,
    const btCollisionShape& target, const Geometry& geometry, const btTransform& targetPose, uint32_t hitFlags, SweepHit& hit);
bool OverlapTarget(const btConvexShape& query, const btTransform& queryPose, const btCollisionShape& target, const Geometry& geometry,
    const btTransform& targetPose);

}
