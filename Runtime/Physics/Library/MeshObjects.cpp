// Triangle and convex meshes: their accessors, references and Bullet
// objects, and their creation from cooked data.
#include "Runtime/Physics/Library/MeshInternal.h"

namespace PhysicsLib
{
namespace
{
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

template<class T>
void DropMeshReference(T& mesh)
{
    if (mesh.references.fetch_sub(1, std::memory_order_acq_rel) == 1)
        DeleteObject(&mesh);
}
}

TriangleMeshImpl::~TriangleMeshImpl()
{
    delete shape;
    delete arrays;
}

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
    mesh->arrays->addIndexedMesh(part, PHY_SHORT);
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

void AddMeshReference(const Geometry& geometry)
{
    if (geometry.type == kGeometryTriangleMesh)
        Impl(*geometry.triangleMesh).references.fetch_add(1, std::memory_order_relaxed);
    else if (geometry.type == kGeometryConvexMesh)
        Impl(*geometry.convexMesh).references.fetch_add(1, std::memory_order_relaxed);
}

void RemoveMeshReference(const Geometry& geometry)
{
    if (geometry.type == kGeometryTriangleMesh)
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

}
