// Triangle and convex meshes: their accessors, references and Bullet
// objects, and their creation from cooked data.
#include <cstring>
#include "Runtime/Physics/Library/MeshInternal.h"

namespace PhysicsLib
{
namespace
{
// The box starts inverted, minimum at the largest float and maximum at its negative, so the first
// vertex sets both corners. Without vertices it would stay inverted.
template<class T>
void LocalBoundsOf(T& mesh)
{
    mesh.localMinimum = btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT);
    mesh.localMaximum = -mesh.localMinimum;
    for (int i = 0; i < mesh.vertices.size(); ++i)
    {
        mesh.localMinimum.setMin(ToBullet(mesh.vertices[i]));
        mesh.localMaximum.setMax(ToBullet(mesh.vertices[i]));
    }
}

// fetch_sub returns the count before the decrement, so 1 means the last reference is gone.
// Acquire-release ordering lets the destructor see writes other threads made before dropping
// theirs. A caller without another reference must not touch the mesh afterwards.
template<class T>
void DropMeshReference(T& mesh)
{
    if (mesh.references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        DeleteObject(&mesh);
}
}

TriangleMeshImpl::~TriangleMeshImpl()
{
    // The Bullet shape points to the array interface without owning it, so both are deleted here,
    // the shape first.
    delete shape;
    delete arrays;
}

// Bullet reads the vertices and indices in place through these pointers, so neither array may be
// resized while the shape lives. Both must be non-empty, since the address of element 0 is taken.
TriangleMeshImpl* FinishTriangleMesh(TriangleMeshImpl* mesh)
{
    LocalBoundsOf(*mesh);
    btIndexedMesh part;
    part.m_numTriangles = mesh->indices.size() / 3;
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(&mesh->indices[0]);
    part.m_triangleIndexStride = 3 * sizeof(uint16_t);
    part.m_numVertices = mesh->vertices.size();
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(&mesh->vertices[0].x);
    part.m_vertexStride = sizeof(Vector3f);
    part.m_indexType = PHY_SHORT;
    part.m_vertexType = PHY_FLOAT;
    mesh->arrays = new btTriangleIndexVertexArray();
    // The index type is passed again because addIndexedMesh overwrites the one in the part, and
    // its default is 32-bit integers.
    mesh->arrays->addIndexedMesh(part, PHY_SHORT);
    // The BVH quantizes its nodes against the bounds handed in, which is why LocalBoundsOf has to
    // run first.
    mesh->shape = new btBvhTriangleMeshShape(mesh->arrays, true, mesh->localMinimum, mesh->localMaximum, true);
    return mesh;
}

ConvexMeshImpl* FinishConvexMesh(ConvexMeshImpl* mesh)
{
    LocalBoundsOf(*mesh);
    mesh->points.resize(mesh->vertices.size());
    for (int i = 0; i < mesh->vertices.size(); ++i)
        mesh->points[i] = ToBullet(mesh->vertices[i]);
    mesh->mass = ComputeSolidMass(mesh->vertices, mesh->triangles, btVector3(1, 1, 1));
    return mesh;
}

// Relaxed ordering is enough for an increment, because the caller must already hold something that
// keeps the mesh alive.
void AddMeshReference(const Geometry& geometry)
{
    if (geometry.type == kGeometryHeightField)
        Impl(*geometry.heightField).references.fetch_add(1, std::memory_order_relaxed);
    else if (geometry.type == kGeometryTriangleMesh)
        Impl(*geometry.triangleMesh).references.fetch_add(1, std::memory_order_relaxed);
    else if (geometry.type == kGeometryConvexMesh)
        Impl(*geometry.convexMesh).references.fetch_add(1, std::memory_order_relaxed);
}

void RemoveMeshReference(const Geometry& geometry)
{
    if (geometry.type == kGeometryHeightField)
        DropMeshReference(Impl(*geometry.heightField));
    else if (geometry.type == kGeometryTriangleMesh)
        DropMeshReference(Impl(*geometry.triangleMesh));
    else if (geometry.type == kGeometryConvexMesh)
        DropMeshReference(Impl(*geometry.convexMesh));
}

uint32_t TriangleMesh::getNbVertices() const { return static_cast<uint32_t>(Impl(*this).vertices.size()); }
const Vector3f* TriangleMesh::getVertices() const { return &Impl(*this).vertices[0]; }
uint32_t TriangleMesh::getNbTriangles() const { return static_cast<uint32_t>(Impl(*this).indices.size() / 3); }
const uint16_t* TriangleMesh::getTriangles() const { return &Impl(*this).indices[0]; }
const uint32_t* TriangleMesh::getTrianglesRemap() const { return &Impl(*this).remap[0]; }
uint32_t TriangleMesh::getReferenceCount() const { return Impl(*this).references.load(std::memory_order_relaxed); }
void TriangleMesh::release() { DropMeshReference(Impl(*this)); }

uint32_t ConvexMesh::getNbVertices() const { return static_cast<uint32_t>(Impl(*this).vertices.size()); }
const Vector3f* ConvexMesh::getVertices() const { return &Impl(*this).vertices[0]; }
uint32_t ConvexMesh::getNbTriangles() const { return static_cast<uint32_t>(Impl(*this).triangles.size() / 3); }
const uint16_t* ConvexMesh::getTriangles() const { return &Impl(*this).triangles[0]; }
uint32_t ConvexMesh::getReferenceCount() const { return Impl(*this).references.load(std::memory_order_relaxed); }
void ConvexMesh::release() { DropMeshReference(Impl(*this)); }

// The volume is returned as the mass, which amounts to a density of one. The inertia is written
// row by row, so row 1, column 2 lands in inertia[5].
void ConvexMesh::getMassInformation(float& mass, float inertia[9], Vector3f& centreOfMass) const
{
    const SolidMass& solid = Impl(*this).mass;
    mass = solid.volume;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            inertia[i * 3 + j] = solid.inertia[i][j];
    centreOfMass = FromBullet(solid.centre);
}

TriangleMesh* Physics::createTriangleMesh(InputStream& stream)
{
    TriangleMeshImpl* mesh = ReadCookedTriangles(stream);
    return mesh != nullptr ? FinishTriangleMesh(mesh) : nullptr;
}

ConvexMesh* Physics::createConvexMesh(InputStream& stream)
{
    ConvexMeshImpl* mesh = ReadCookedConvex(stream);
    return mesh != nullptr ? FinishConvexMesh(mesh) : nullptr;
}

HeightFieldImpl::~HeightFieldImpl()
{
    // References are counted on the field, not on its inner surface, so the surface is deleted
    // directly.
    DeleteObject(surface);
}

HeightField* Physics::createHeightField(const HeightFieldDesc& desc)
{
    // The product is taken in 64 bits because 65536 rows by 65536 columns would wrap to 0 in 32
    // bits and pass the size test.
    const uint64_t samples = uint64_t(desc.nbRows) * desc.nbColumns;
    // One cell needs two rows and two columns. The cap of 65536 samples keeps the highest vertex
    // index at 65535, the most a uint16_t can hold.
    if (desc.samples == nullptr || desc.nbRows < 2 || desc.nbColumns < 2 || samples > 65536 || desc.sampleStride < sizeof(HeightFieldSample))
    {
        ReportError(kErrorInvalidParameter, __FILE__, __LINE__, "Physics::createHeightField: invalid description.");
        return nullptr;
    }
    HeightFieldImpl* field = NewObject<HeightFieldImpl>("HeightField");
    TriangleMeshImpl* surface = NewObject<TriangleMeshImpl>("TriangleMesh");
    if (field == nullptr || surface == nullptr)
    {
        DeleteObject(surface);
        DeleteObject(field);
        return nullptr;
    }
    field->rows = desc.nbRows;
    field->columns = desc.nbColumns;
    field->surface = surface;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(desc.samples);
    for (uint32_t row = 0; row < desc.nbRows; ++row)
    {
        for (uint32_t column = 0; column < desc.nbColumns; ++column)
        {
            HeightFieldSample sample;
            // The stride is the caller's choice and may leave samples unaligned, so each one is
            // copied out instead of being read through a cast pointer.
            std::memcpy(&sample, bytes + size_t(row * desc.nbColumns + column) * desc.sampleStride, sizeof(sample));
            field->heights.push_back(sample.height);
            surface->vertices.push_back(Vector3f(float(row), float(sample.height), float(column)));
        }
    }
    uint32_t triangle = 0;
    for (uint32_t row = 0; row + 1 < desc.nbRows; ++row)
    {
        for (uint32_t column = 0; column + 1 < desc.nbColumns; ++column)
        {
            // In a 3 x 3 field, cell (1, 1) has a = 4, b = 7, c = 5 and d = 8, giving triangles 4,
            // 5, 7 and 7, 5, 8. Both wind so that their normals point towards +Y.
            const uint16_t a = uint16_t(row * desc.nbColumns + column), b = uint16_t(a + desc.nbColumns), c = uint16_t(a + 1), d = uint16_t(b + 1);
            const uint16_t corners[6] = {a, c, b, b, c, d};
            for (uint16_t corner : corners)
                surface->indices.push_back(corner);
            // No triangle is dropped here, so the remap is the identity: a cell's triangles are
            // twice its number and the one after.
            surface->remap.push_back(triangle++);
            surface->remap.push_back(triangle++);
        }
    }
    FinishTriangleMesh(surface);
    return field;
}

uint32_t HeightField::getNbRows() const { return Impl(*this).rows; }
uint32_t HeightField::getNbColumns() const { return Impl(*this).columns; }
uint32_t HeightField::getReferenceCount() const { return Impl(*this).references.load(std::memory_order_relaxed); }
void HeightField::release() { DropMeshReference(Impl(*this)); }

float HeightField::getHeight(uint32_t row, uint32_t column) const
{
    const HeightFieldImpl& self = Impl(*this);
    return row < self.rows && column < self.columns ? float(self.heights[int(row * self.columns + column)]) : 0.0f;
}

}
