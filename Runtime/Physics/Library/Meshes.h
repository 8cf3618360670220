#pragma once
// Mesh data of the layer: triangle meshes and convex meshes,
// the streams cooking writes to and mesh creation reads from, and the
// descriptions cooking takes. Meshes are shared: each shape that uses one
// holds a reference, and release() drops the caller's; the mesh goes with
// its last reference.
#include <cstdint>
#include "Runtime/Core/Math/Vector3.h"

namespace PhysicsLib
{

class OutputStream
{
public:
    virtual ~OutputStream() {}
    // Returns the bytes taken.
    virtual uint32_t write(const void* source, uint32_t count) = 0;
};

class InputStream
{
public:
    virtual ~InputStream() {}
    // Returns the bytes copied; fewer than asked at the end of the data.
    virtual uint32_t read(void* destination, uint32_t count) = 0;
};

enum MeshFlag : uint32_t
{
    kMeshFlipNormals = 1,
    kMesh16BitIndices = 2
};

enum ConvexFlag : uint32_t
{
    kConvexComputeConvex = 1,
    kConvexInflate = 2
};

// Cooking input of a triangle mesh: points and 16-bit index triples.
struct TriangleMeshDesc
{
    const void* points = nullptr;
    uint32_t pointCount = 0;
    uint32_t pointStride = 12;
    const void* triangles = nullptr;
    uint32_t triangleCount = 0;
    uint32_t triangleStride = 6;
    uint32_t flags = kMesh16BitIndices;
    float convexEdgeThreshold = 0.001f;
};

// Cooking input of a convex mesh: a point cloud whose hull is computed.
struct ConvexMeshDesc
{
    const void* points = nullptr;
    uint32_t pointCount = 0;
    uint32_t pointStride = 12;
    uint32_t flags = kConvexComputeConvex;
    uint16_t vertexLimit = 256;
};

class TriangleMesh
{
public:
    uint32_t getNbVertices() const;
    const Vector3f* getVertices() const;
    uint32_t getNbTriangles() const;
    // Three 16-bit indices per triangle.
    const uint16_t* getTriangles() const;
    // For each triangle, its index among the cooked source's triangles
    // (degenerate source triangles were dropped).
    const uint32_t* getTrianglesRemap() const;
    uint32_t getReferenceCount() const;
    void release();

protected:
    TriangleMesh() = default;
    ~TriangleMesh() = default;
};

class ConvexMesh
{
public:
    uint32_t getNbVertices() const;
    const Vector3f* getVertices() const;
    // The hull's surface as triangles, wound outwards.
    uint32_t getNbTriangles() const;
    const uint16_t* getTriangles() const;
    // Mass properties at density 1: the volume, the centre of mass and the
    // inertia tensor about it.
    void getMassInformation(float& mass, float inertia[9], Vector3f& centreOfMass) const;
    uint32_t getReferenceCount() const;
    void release();

protected:
    ConvexMesh() = default;
    ~ConvexMesh() = default;
};

}
