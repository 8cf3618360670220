#pragma once
// Mesh data of the layer: triangle meshes, convex meshes and height fields,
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

// One height sample: a signed height and its cell's two triangle materials
// (kept, not used: shapes have one material).
struct HeightFieldSample
{
    int16_t height = 0;
    uint8_t materialIndex0 = 0;
    uint8_t materialIndex1 = 0;
};

// Samples row by row; rows run along X, columns along Z, from the shape's
// origin. At least 2 x 2 and at most 65,536 samples.
struct HeightFieldDesc
{
    uint32_t nbRows = 0;
    uint32_t nbColumns = 0;
    const HeightFieldSample* samples = nullptr;
    uint32_t sampleStride = sizeof(HeightFieldSample);
    float thickness = -1.0f;
    float convexEdgeThreshold = 0.0f;
    uint32_t flags = 0;
};

// A height field: the surface over its samples, two triangles a cell
// (triangle 2 x (row x (columns - 1) + column) and the next), facing +Y.
class HeightField
{
public:
    uint32_t getNbRows() const;
    uint32_t getNbColumns() const;
    // The unscaled height of a sample; 0 outside the field.
    float getHeight(uint32_t row, uint32_t column) const;
    uint32_t getReferenceCount() const;
    void release();

protected:
    HeightField() = default;
    ~HeightField() = default;
};

}
